#pragma once
#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QString>

// The icon of a picture path. Pictures in the program's resources (":/...")
// never change, so each is decoded once and its icon shared by every window.
QIcon resourceIcon(const QString& path);

// A process-wide cache of what is made from the program's own pictures, by
// key. It is emptied with the application: the pixmaps it holds must not
// outlive it. Null (no cache) without an application.
template <typename T>
QHash<QString, T>* applicationCache()
{
    static QHash<QString, T> cache;
    static bool emptiedWithApp = false;
    if (!QCoreApplication::instance())
        return nullptr;
    if (!emptiedWithApp) {
        emptiedWithApp = true;
        qAddPostRoutine([] {
            cache.clear();
            emptiedWithApp = false;
        });
    }
    return &cache;
}
