#pragma once
#include <QDir>
#include <QString>

// Zip archives (libzip, zip64).
class JXZip
{
public:
    // Packs the files below `folder` (relative names, "/" separators, deflate);
    // "mimetype" goes first and stored, "[Content_Types].xml" first otherwise.
    // Writes through a temporary file; the old target stays on failure.
    static bool zip(const QString& target, const QString& folder);
    static bool zip(const QString& target, const QDir& folder);
    // Extracts the archive; refuses unsafe names, links and oversized entries.
    // On any failure nothing is left behind and false is returned.
    static bool unZip(const QString& archive, const QString& destination);
    // Entry names of an archive (empty on error).
    static QStringList entryNames(const QString& archive);

    // Why the last call on this thread failed ("" after success).
    static QString lastError();

    static const qint64 kMaxTotalSize = 4LL * 1024 * 1024 * 1024;
    static const int kMaxEntries = 100000;
    static const int kMaxRatio = 200;
};
