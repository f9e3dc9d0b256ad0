// The window's own action states: its quick-access commands, its pages and
// the groups it makes, its status bar's zoom and its docks. Each commands
// object keeps its own actions current: the refresh passes the change on.
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "TaskinFmtWidget.h"

#include "DKFontSettingPage.h"
#include "FormatCommands.h"
#include "TopicCommands.h"

#include <QAction>
#include <QGraphicsView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>

#include "ActionManager.h"
#include "CanvasViewHost.h"
#include "CommandsRegistry.h"
#include "DockWidget.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXView.h"
#include "MdiView.h"
#include "MenuStyleButton.h"
#include "SelectionState.h"
#include "SidePanelPages.h"

using namespace Qtitan;

namespace {

// The parts of a refresh that need the view's page.
constexpr int kPageParts = 0x1000 | 0x2 | 0x4000 | 0x20 | 0x80 | 0x40 | 0x8000;

} // namespace

// A view set through setActionStateView wins. Otherwise the first graphics view whose host has a
// canvas view is looked up among the child widgets and remembered.
JXView* MainWindow::actionStateView() const
{
    if (m_parts->stateView)
        return m_parts->stateView;
    if (!m_parts->canvasWidget) {
        const QList<QGraphicsView*> views = findChildren<QGraphicsView*>();
        for (QGraphicsView* v : views)
            if (CanvasViewHost* host = CanvasViewHost::fromWidget(v)) {
                if (host->canvasJXView()) {
                    m_parts->canvasWidget = v;
                    break;
                }
            }
    }
    // The widget is remembered, not its view, so the host is asked for the current view at each
    // call.
    CanvasViewHost* host = m_parts->canvasWidget ? CanvasViewHost::fromWidget(m_parts->canvasWidget) : nullptr;
    return host ? host->canvasJXView() : nullptr;
}

// Passing null goes back to the view found among the window's widgets.
void MainWindow::setActionStateView(JXView* view)
{
    m_parts->stateView = view;
}

// Each bit of mask asks for one part of the refresh. The commands objects get the change first,
// then the window updates its own actions from the same change.
void MainWindow::updateActionStates(int mask)
{
    // Nothing to bring up to date once the commands objects are gone.
    if (!m_commands || m_commands->closed)
        return;
    JXView* view = actionStateView();
    if (!view)
        return;
    JXPage* page = view->m_page;
    if (mask & 0x2000)
        createPreviewDock();
    // Without a page the refresh stops after the slides.
    const bool stopped = (mask & 0x2000) && !page;
    // Example: without a page, mask 0x2021 is cut to 0x2001. A mask lacking 0x2000 is passed on
    // uncut even without a page, so the parts further down must check the page themselves.
    const ActionStateChange change{view, stopped ? mask & ~kPageParts : mask};
    // Entries that are not FrameCommands fail the cast and are skipped.
    for (CommandsRegistry::Entry& e : m_commands->entries)
        if (auto* owner = qobject_cast<FrameCommands*>(e.object.data()))
            owner->updateActionStates(change);
    updateOwnActionStates(change);
}

// Runs through the parts in a fixed order. The 0x1 part comes first because the 0x2000 part may
// switch the slideshow page off again and end the refresh.
void MainWindow::updateOwnActionStates(const ActionStateChange& change)
{
    JXView* view = change.view;
    JXDocument* doc = view->m_document;
    JXPage* page = view->m_page;
    JXOpeObject* sel = view->m_selection;

    if (change.any(0x1)) {
        const bool modified = doc && doc->isModified();
        ActionStateChange::setEnabled(m_parts->actionSave, modified);
        // The mark goes from -1 to 0 at the first modification seen, so later refreshes do not
        // restart the timer while the mark stays there.
        if (modified && m_parts->firstModifyMark == -1) {
            m_parts->firstModifyMark = 0;
            restartBubbleTimer();
        }
        const bool open = change.documentOpen();
        for (RibbonPage* p : {m_parts->homePage, m_parts->pageStylePage, m_parts->viewPage, m_parts->slideshowPage})
            if (p)
                p->setEnabled(open);
        for (RibbonGroup* g : advancedDocumentGroups())
            g->setEnabled(open);
        for (QAction* a : {m_parts->actionPrint, m_parts->actionExport})
            ActionStateChange::setEnabled(a, open);
        // Without a document the task page's buttons go off with the commands.
        if (!open)
            if (auto* tasks = qobject_cast<TaskinFmtWidget*>(m_parts->taskPanel))
                tasks->setTaskButtonsEnabled(false);
        if (m_parts->rightDock)
            m_parts->rightDock->setEnabled(open);
        if (m_parts->taskPanel)
            m_parts->taskPanel->setEnabled(open);
    }

    // An open document may have no page: the 0x1 part above then enabled the slideshow page, and
    // this takes it back.
    if (change.any(0x2000) && !page) {
        if (m_parts->slideshowPage)
            m_parts->slideshowPage->setEnabled(false);
        return;
    }

    // Applies only while sidePage is outside 0 to 2; within that range the side panel is not
    // switched to follow the selection.
    if (change.any(0x1000) && sel && m_parts->sideStack && (m_parts->sidePage < 0 || m_parts->sidePage > 2)) {
        const int shown = m_parts->sideStack->currentIndex();
        const int type = sel->type();
        JXMultiSel* multi = sel->objToMultiSel();
        // With a stack page other than 0 or 1 showing, selecting a boundary, summary or
        // relationship brings up the shape format. With 0 or 1 showing, selecting a topic, or
        // several objects that include one, acts like a click on the current dock button.
        if (shown != 0 && shown != 1) {
            // commands may give null, hence the test before the call.
            if (sel->objToBoundary() || type == JXKind::Summary || type == JXKind::Relationship)
                if (FormatCommands* format = commands<FormatCommands>())
                    format->styleShapeFormatDialog();
        } else if ((type >= JXKind::MainIdea && type <= JXKind::FloatingTopic) || (multi && multi->hasMMShape())) {
            clickedDockButton(m_parts->sidePage);
        }
    }

    // A font box that is not visible is left as it is.
    if (change.any(0x2) && sel && m_parts->fontPage && m_parts->fontPage->isFontBoxVisible())
        m_parts->fontPage->refreshControls();

    if (change.any(0x4000) && page) {
        // Rounds to the nearest whole percent: a factor of 0.667 gives 67, and 0.333 gives 33.
        const int percent = int(std::floor(page->zoomFactor() * 100.0 + 0.5));
        if (m_parts->zoomSlider) {
            // Signals are held back so that setting the value is not taken for the user's input,
            // which would send the rounded percent back as a new zoom.
            const QSignalBlocker block(m_parts->zoomSlider);
            m_parts->zoomSlider->setValue(percent);
        }
        if (m_parts->zoomField) {
            const QSignalBlocker block(m_parts->zoomField);
            m_parts->zoomField->setValue(percent);
        }
        if (m_parts->zoomButton)
            m_parts->zoomButton->setText(QStringLiteral("%1%").arg(percent));
    }

    if (change.any(0x20)) {
        // Without a document the manager is null, and both undo and redo are disabled.
        ActionManager* am = doc ? doc->actionManager() : nullptr;
        ActionStateChange::setEnabled(m_parts->actionUndo, am && am->canUndo());
        ActionStateChange::setEnabled(m_parts->actionRedo, am && am->canRedo());
    }

    // A hidden panel is not refreshed. This part reloads the whole panel and its margins, while
    // 0x40 below sets the margins only.
    if (change.any(0x80) && page && m_parts->pageFormatPanel && !m_parts->pageFormatPanel->isHidden())
        if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel)) {
            pageStyle->updateFromPage();
            pageStyle->setPageMargins(page->hSpacing(), page->vSpacing());
        }

    if (change.any(0x40) && page && m_parts->pageFormatPanel && !m_parts->pageFormatPanel->isHidden())
        if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
            pageStyle->setPageMargins(page->hSpacing(), page->vSpacing());

    if (change.any(0x8000))
        updateTopicActions(view);
}

// Only switches the task fields off, for a topic of a restricted kind; for any other selection it
// leaves them untouched.
void MainWindow::updateTopicActions(JXView* view)
{
    const SelectionState s(view);
    if (s.isTopic && SelectionState::isRestrictedKind(s.topic))
        if (auto* tasks = qobject_cast<TaskinFmtWidget*>(m_parts->taskPanel))
            tasks->setTopicFieldsEnabled(false);
}

// Keeps one of two actions in the file group: "change password" when the document has a password,
// "encrypt" otherwise. It may be called repeatedly, since an action is added or removed only if
// the group's present content calls for it.
void MainWindow::updateEncryptAction()
{
    TopicCommands* topics = commands<TopicCommands>();
    RibbonGroup* panels = fileGroup();
    if (!topics || !panels)
        return;
    JXView* view = actionStateView();
    JXDocument* doc = view ? view->m_document : nullptr;
    QAction* encrypt = topics->encryptAction();
    QAction* change = topics->changePasswordAction();
    // Without a document the group offers "Encrypt File" (disabled), never a password change.
    const bool hasPassword = doc && !doc->password.isEmpty();
    // Example: once a password is set, encrypt is taken out and change is added; clearing the
    // password swaps them back.
    QAction* remove = hasPassword ? encrypt : change;
    QAction* add = hasPassword ? change : encrypt;
    const QString iconPath = hasPassword ? QStringLiteral(":/pro/image32/pro/5_decrypt.png")
                                         : QStringLiteral(":/pro/image32/pro/5_encrypt.png");
    if (remove && panels->actions().contains(remove))
        panels->removeAction(remove);
    if (add) {
        // The icon is set even when the action is already in the group.
        add->setIcon(QIcon(iconPath));
        if (!panels->actions().contains(add))
            // The button opens the action's own menu ("Change Password" has one).
            panels->addAction(add, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup, iconPath);
    }
}

// Sets the state both ways: the two tabs go off for a relationship, boundary or summary and come
// back on with the next call for another selection. The size check covers a window with fewer side
// tabs.
void MainWindow::updateSidePanelButtons()
{
    const SelectionState s(actionStateView());
    const bool disable = s.isRelationship || s.isBoundaryOrSummary;
    // Tabs 2 and 3 are "Mark" and "Clipart".
    for (int i = 2; i <= 3 && i < m_parts->sideTabs.size(); ++i)
        if (m_parts->sideTabs.at(i))
            m_parts->sideTabs.at(i)->setEnabled(!disable);
}
