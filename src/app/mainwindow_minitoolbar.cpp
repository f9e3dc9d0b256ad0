// Main window: the mini toolbar's life (option bit 0x20000) and its placement.
#include "MainWindow.h"

#include "JXConfig.h"
#include "JXTool.h"
#include "MdiView.h"
#include "NewMapStyle.h"
#include "OptNormalPage.h"
#include "OptionPage.h"
#include "OptionsCommands.h"
#include "ShortcutBar.h"
#include "CustomCheckBox.h"

// Creates, places and removes the shortcut bar that the map style panel holds. The panel and its
// bar are looked up again on each call, so a missing panel and a missing bar both come back as
// null. showShortBar does the switching, and setMiniToolbarVisible adds the options checkbox to
// it; updateMiniToolbar only moves, refreshes or hides a bar that already exists.
ShortcutBar* MainWindow::miniToolbar() const
{
    NewMapStyle* panel = mapStyle();
    return panel ? panel->shortcutBar() : nullptr;
}

void MainWindow::updateMiniToolbar()
{
    JXView* view = actionStateView();
    ShortcutBar* bar = miniToolbar();
    if (!view || !view->m_tool || !bar)
        return;
    const JXTool* tool = view->m_tool;
    if (tool->m_isDraggingFlag || tool->m_isResizingFlag || tool->m_isDrawingRelationFlag) {
        bar->hide();
        return;
    }
    bar->updatePosition(view->m_selection);
    // A change made elsewhere (the Style panel) shows in the bar at once.
    if (bar->isVisible())
        bar->refreshContents(view->m_selection);
}

void MainWindow::showShortBar(bool on)
{
    // The setting is stored before the panel is looked up, so the choice is kept even when there
    // is no panel to act on.
    config().showMiniToolbar = on;
    createSidePanels();
    NewMapStyle* panel = mapStyle();
    if (!panel)
        return;
    if (!on) {
        if (ShortcutBar* bar = panel->shortcutBar()) {
            bar->hide();
            bar->deleteLater();
            // deleteLater() destroys the bar only once control is back in the event loop; clearing
            // the pointer now makes miniToolbar() return null in the meantime.
            panel->setShortcutBar(nullptr);
        }
        return;
    }
    if (ShortcutBar* bar = panel->shortcutBar()) {
        bar->setSelection(m_mdiView ? m_mdiView->selection() : nullptr, true);
        return;
    }
    if (panel->createShortcutBar())
        updateActionStates(2);
}

void MainWindow::setMiniToolbarVisible(bool on)
{
    showShortBar(on);
    OptionPage* optionPage = commands<OptionsCommands>()->optionPage();
    if (OptNormalPage* general = optionPage ? optionPage->generalSection() : nullptr)
        if (QAbstractButton* box = general->miniToolbarBox())
            box->setChecked(on);
}
