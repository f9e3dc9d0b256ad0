// The main window's entry to the mark group manager (ribbon mark menus).
#include "GroupMarkPage.h"
#include "JXMark.h"
#include "JXView.h"
#include "MainWindow.h"

void MainWindow::markManager()
{
    JXView* view = styleView();
    if (!view || !view->page())
        return;
    initMarkPanel();
    auto* panel = qobject_cast<GroupMarkPage*>(m_markPage);
    if (!panel)
        return;
    // a mark's own menu opens the manager on that mark's group
    JXMark* clicked = view->m_markUnderMouse;
    panel->iconGroupManager(clicked ? clicked->groupName() : QString());
}
