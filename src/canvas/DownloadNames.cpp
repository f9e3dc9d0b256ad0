/*
 * Cuts an outside name down to its last path component, and finds a free path for a name by trying
 * numbered variants.
 */
#include "DownloadNames.h"

#include <QDir>
#include <QFileInfo>

QString safeDownloadName(const QString& name)
{
    QString base = name;
    // Turned first so that fileName() also cuts at backslashes: "a\b.txt" gives "b.txt".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = QFileInfo(base).fileName().trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..") || base.contains(QLatin1Char('/')))
        return QString();
    for (const QChar c : base)
        if (c.unicode() < 0x20)
            return QString();
    return base;
}

QString uniquePathIn(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name);
    const QFileInfo info(name);
    // Only the last suffix is split off, so "a.tar.gz" clashes into "a.tar-1.gz".
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
    return path;
}
