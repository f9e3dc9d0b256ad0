#pragma once
// The window's ribbon entries as a user finds them: an action by its object
// name, else by its text (without the mnemonic and the blanks around it); a
// page or a group by its title.
#include <QAction>
#include <QWidget>

#include "AppFrame.h"
#include "QtitanRibbon.h"

namespace ribbonentries {
inline QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}
} // namespace ribbonentries

// Of several actions of one name, the one on the ribbon (a button or a
// button's menu) before one in another menu.
inline QAction* ribbonAction(const QObject* window, const QString& name)
{
    const QList<QAction*> all = window->findChildren<QAction*>();
    QList<QAction*> named;
    for (QAction* a : all)
        if (a->objectName() == name)
            named << a;
    if (named.isEmpty())
        for (QAction* a : all)
            if (ribbonentries::plain(a->text()) == name)
                named << a;
    for (QAction* a : named)
        for (QWidget* w : a->associatedWidgets())
            for (QWidget* p = w; p; p = p->parentWidget())
                if (qobject_cast<Qtitan::RibbonBar*>(p))
                    return a;
    return named.value(0);
}

inline QAction* ribbonAction(const AppFrame& frame, const QString& name)
{
    return ribbonAction(frame.frameWindow(), name);
}

inline Qtitan::RibbonPage* ribbonPage(const Qtitan::RibbonBar* bar, const QString& title)
{
    for (int i = 0; bar && i < bar->getPageCount(); ++i)
        if (Qtitan::RibbonPage* page = bar->getPage(i); page && ribbonentries::plain(page->title()) == title)
            return page;
    return nullptr;
}

inline Qtitan::RibbonGroup* ribbonGroup(const Qtitan::RibbonBar* bar, const QString& title)
{
    for (int i = 0; bar && i < bar->getPageCount(); ++i)
        if (Qtitan::RibbonPage* page = bar->getPage(i))
            for (Qtitan::RibbonGroup* group : page->groups())
                if (group && ribbonentries::plain(group->title()) == title)
                    return group;
    return nullptr;
}
