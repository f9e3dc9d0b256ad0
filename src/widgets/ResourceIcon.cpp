#include "ResourceIcon.h"

#include <QCoreApplication>
#include <QHash>

namespace
{
QHash<QString, QIcon>& icons()
{
    static QHash<QString, QIcon> cache;
    return cache;
}

bool s_cleanupRegistered = false;

// The icons hold pixmaps: they go with the application, not after it.
void dropIcons()
{
    icons().clear();
    s_cleanupRegistered = false;
}
} // namespace

QIcon resourceIcon(const QString& path)
{
    if (!path.startsWith(QLatin1String(":/")) || !QCoreApplication::instance())
        return QIcon(path);
    QHash<QString, QIcon>& cache = icons();
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    if (!s_cleanupRegistered) {
        qAddPostRoutine(dropIcons);
        s_cleanupRegistered = true;
    }
    return *cache.insert(path, QIcon(path));
}
