#pragma once
// Replacing a file so that a crash or a kill at any moment leaves either the old
// or the new content: the bytes go to a temporary file beside the target
// (".<name>.<pid>.saving"), are synced, and the temporary file is renamed over
// the target. Leftovers of writers that were killed are removed by the next write
// into their folder.
#include <QByteArray>
#include <QString>

namespace SafeWrite {

bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The temporary file a process with this id uses for path.
QString temporaryPath(const QString& path, qint64 pid);
// Removes the temporary files of path left by processes that no longer run.
void removeLeftovers(const QString& path);
// Removes the temporary files of every file of the folder left by processes that no longer run.
void removeFolderLeftovers(const QString& folder);

} // namespace SafeWrite
