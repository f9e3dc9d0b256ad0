#pragma once
// Association of the document type with the program for the desktop
// (freedesktop.org): a .desktop entry and a shared-mime-info package below
// the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
#include <QString>

namespace FileAssociation {

QString mimeType();                         // "application/x-ramiflow"
// One Exec argument in double quotes, escaped for the Exec key.
QString quoteExecArgument(const QString& argument);
QString desktopEntry(const QString& programPath, const QString& openText);
QString mimePackage();
QString dataHome();
// True when the program folder is the bin folder of an installation that carries
// its own desktop entry.
bool installedBeside(const QString& programFolder);

// Writes the two files where their content differs; true when all written
// (or already in place). changed tells whether something was written.
bool registerAssociation(const QString& programPath, const QString& openText, const QString& dataFolder = QString(),
                         bool* changed = nullptr);

} // namespace FileAssociation
