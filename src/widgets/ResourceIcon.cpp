/*
 * Icons for paths starting with ":/" are loaded once and shared; other paths, or calls without an
 * application, load afresh.
 */
#include "ResourceIcon.h"

QIcon resourceIcon(const QString& path)
{
    QHash<QString, QIcon>* cache = path.startsWith(QLatin1String(":/")) ? applicationCache<QIcon>() : nullptr;
    if (!cache)
        return QIcon(path);
    auto it = cache->constFind(path);
    if (it != cache->constEnd())
        return *it;
    return *cache->insert(path, QIcon(path));
}
