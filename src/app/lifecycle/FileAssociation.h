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

// An installed entry ("applications/ramiflow.desktop") in one of the system's data
// folders (not the user's own).
bool installedInSystem();

// The entry a copy run from its build folder writes: its own name, so that it never
// hides an installed program's entry.
QString buildEntryName(); // "ramiflow-build.desktop"

// Writes the build copy's entry, the file type and the icons where their content
// differs; true when all written (or already in place). changed tells whether
// something was written. With installed set (an installed program exists), writes
// nothing and takes the build copy's entries away instead.
bool registerAssociation(const QString& programPath, const QString& openText, const QString& dataFolder = QString(),
                         bool* changed = nullptr, bool installed = false);

// Removes an entry under the installed entry's name that a build copy wrote into
// the user's data folder (it hides the installed one); true when one was removed.
bool removeShadowingEntry(const QString& dataFolder = QString());

} // namespace FileAssociation
