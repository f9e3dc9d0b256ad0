#pragma once
#include <QIcon>
#include <QString>

// The icon of a picture path. Pictures in the program's resources (":/...")
// never change, so each is decoded once and its icon shared by every window.
QIcon resourceIcon(const QString& path);
