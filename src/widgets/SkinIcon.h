#pragma once
#include <QString>

class QObject;

// The picture an object shows, kept as its resource path in the normal-size
// light folder ("image32"); the skin code loads the skin's variant of it.
namespace SkinIcon
{
void set(QObject* object, const QString& image32Path);
// A menu entry whose icon context menus reload for the skin at every show.
void setReloadedInMenus(QObject* object, const QString& image32Path);
QString path(const QObject* object);
bool reloadedInMenus(const QObject* object);
}
