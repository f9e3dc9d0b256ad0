#pragma once
// Right-click menus of the canvas: the topic menu, the page menu and the menu
// of a topic's information icon, with the actions that live only in them.
#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "CustomRClickMenu.h"

class QAction;
class QMenu;

class CanvasMenus : public FrameCommands
{
    Q_OBJECT
public:
    explicit CanvasMenus(AppFrame& frame) : FrameCommands(frame) {}

    CustomRClickMenu* topicContextMenu() const { return m_shapeMenu; }
    CustomRClickMenu* pageContextMenu() const { return m_pageMenu; }
    CustomRClickMenu* infoIconMenu() const { return m_infoIconMenu; }
    // The Insert sub-menu of the topic menu (the mini toolbar shows it too).
    QMenu* insertMenu() const { return m_insertMenu; }
    QAction* previewImageAction() const { return m_previewImageAction; }
    QAction* foldAllAction() const { return m_foldAllAction; }
    QAction* unfoldAllAction() const { return m_unfoldAllAction; }
    // Fills the topic menu for the selection; false when it has none to show.
    bool buildTopicContextMenu();
    void buildPageContextMenu();
    void createTopicEditActions();
    void rebuildContextMenus();
    // A new Insert menu of the topic kinds (the topic menu's, or one for another owner).
    QMenu* createInsertMenu();
    // The right click at the page point (CanvasMenusShow.cpp): the object there
    // is selected and its menu, or the page's, opens at the pointer.
    void execContextMenu(QPointF pagePoint);

private:
    void createLineStyleMenus();
    void createFoldActions();
    void createInfoIconMenu();
    QAction* contextAction(const QString& name) const;
    // The owner's own action for the entry of that key, when it has one.
    QAction* ribbonEntry(const QString& name) const;
    QAction* displayLevelEntry() const;
    // The Select menu of the View page as a sub-menu (null when there is none).
    QMenu* selectSubMenu() const;

    CustomRClickMenu* m_shapeMenu = nullptr;
    QMenu* m_insertMenu = nullptr;
    QPointer<CustomRClickMenu> m_pageMenu;
    CustomRClickMenu* m_infoIconMenu = nullptr;
    QPointer<QAction> m_foldAllAction;
    QPointer<QAction> m_unfoldAllAction;
    QPointer<QAction> m_previewImageAction;
    QList<QAction*> m_lineStyleActions;
    QHash<QString, QAction*> m_contextActions;
};
