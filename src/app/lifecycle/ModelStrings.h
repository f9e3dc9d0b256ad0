#pragma once
// Texts of the Dropbox and Google Drive open and save operations and of the
// image export, filled in the interface language by the main window.
#include <QString>
#include <QVector>

extern QVector<QString> driveOperationStrings;
