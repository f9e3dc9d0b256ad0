/*
 * Keeps an object's picture path, and a flag for menu reloading, as dynamic properties of the
 * QObject itself, so they live and die with it. The getters accept null; the setters need an
 * object.
 */
#include "SkinIcon.h"

#include <QObject>
#include <QVariant>

namespace
{
constexpr const char* kPathKey = "rf_skinIcon";
constexpr const char* kMenuKey = "rf_skinIconInMenus";
}

namespace SkinIcon
{
void set(QObject* object, const QString& image32Path)
{
    object->setProperty(kPathKey, image32Path);
}

void setReloadedInMenus(QObject* object, const QString& image32Path)
{
    set(object, image32Path);
    object->setProperty(kMenuKey, true);
}

QString path(const QObject* object)
{
    return object ? object->property(kPathKey).toString() : QString();
}

bool reloadedInMenus(const QObject* object)
{
    return object && object->property(kMenuKey).toBool();
}
}
