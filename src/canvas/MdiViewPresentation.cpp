// Canvas view: full-screen and brainstorming mode as the view takes part in
// it (its window, the zoom and scroll of the documents, the document switch
// menu's host); brainstorming builds the bar, its menus and the panels.
#include "MdiView.h"

#include "AppFrame.h"

#include "BrainstormForCanvas.h"
#include "BrainstormingBar.h"
#include "CustomRClickMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXTool.h"
#include "PresentForCanvas.h"
#include "UsageTimerPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

// Carries the view through a full-screen run and back. startBrainstorming ends an edit, saves the
// zoom and scroll ratio of the open documents, lets brainstorming set itself up and turns the view
// into a frameless full-screen window; closeBrainstorming puts the saved values back, matching
// them to s_documents by index. The bar's parts come from BrainstormForCanvas, reached through the
// frame, so without a frame the forwarding methods do nothing. The document switch menu outlives a
// bar: it is moved to the next one before the old one is deleted.
BrainstormForCanvas* MdiView::brainstorm() const
{
    return m_frame ? m_frame->get<BrainstormForCanvas>() : nullptr;
}

// ---- the bar and the panels, built by brainstorming ------------------------------------

void MdiView::buildBrainstormingBar()
{
    if (BrainstormForCanvas* b = brainstorm())
        b->buildBrainstormingBar(this);
}

void MdiView::adoptBrainstormingBar(BrainstormingBar* bar)
{
    // Adopting the bar already in use has to stop here, since the delete below would destroy it.
    if (!bar || bar == m_brainstormingBar)
        return;
    BrainstormingBar* host = m_brainstormingBar;
    m_brainstormingBar = bar;
    // Moved before the old bar is deleted, as a widget deletes its children. The window flags are
    // passed along because setParent without them drops the window type a menu needs.
    if (m_switchDocMenu)
        m_switchDocMenu->setParent(bar, m_switchDocMenu->windowFlags());
    delete host;
}

void MdiView::refreshPageMenu()
{
    if (BrainstormForCanvas* b = brainstorm())
        b->refreshPageMenu(this);
}

void MdiView::startProduceIdeas()
{
    if (BrainstormForCanvas* b = brainstorm())
        b->startProduceIdeas(this);
}

void MdiView::displayTimer()
{
    if (BrainstormForCanvas* b = brainstorm())
        b->displayTimer(this);
}

void MdiView::updateTimerLabel()
{
    if (BrainstormForCanvas* b = brainstorm())
        b->updateTimerLabel(this);
}

namespace {
BrainstormForCanvas::BarParts barPartsOf(const MdiView* view, BrainstormForCanvas* brainstorm)
{
    // Without brainstorming the getters read a default BarParts, and the label and time getters
    // test the panel before they use it.
    return brainstorm ? brainstorm->barParts(view) : BrainstormForCanvas::BarParts();
}
}

CustomRClickMenu* MdiView::traceMenu() const { return barPartsOf(this, brainstorm()).traceMenu; }
CustomRClickMenu* MdiView::moreMenu() const { return barPartsOf(this, brainstorm()).moreMenu; }
CustomRClickMenu* MdiView::pageMenu() const { return barPartsOf(this, brainstorm()).pageMenu; }
StyleButton* MdiView::pageButton() const { return barPartsOf(this, brainstorm()).pageButton; }
Qtitan::RibbonGallery* MdiView::penGallery() const { return barPartsOf(this, brainstorm()).penGallery; }
QAction* MdiView::displayTimerAction() const { return barPartsOf(this, brainstorm()).displayTimerAction; }

QFrame* MdiView::timerPanel() const
{
    return barPartsOf(this, brainstorm()).timerPanel;
}

QLabel* MdiView::todayLabel() const
{
    UsageTimerPanel* panel = barPartsOf(this, brainstorm()).timerPanel;
    return panel ? panel->todayLabel() : nullptr;
}

QLabel* MdiView::elapsedLabel() const
{
    UsageTimerPanel* panel = barPartsOf(this, brainstorm()).timerPanel;
    return panel ? panel->elapsedLabel() : nullptr;
}

int MdiView::elapsedSeconds() const
{
    UsageTimerPanel* panel = barPartsOf(this, brainstorm()).timerPanel;
    return panel ? panel->elapsedSeconds() : 0;
}

// ---- start and end -------------------------------------------------------------------------

void MdiView::startBrainstorming(bool isOnlyFullScreen)
{
    if (m_page && m_tool) {
        endEditing();
        commitPendingInput();
    }
    if (m_noteEditor) {
        m_noteEditor->hide();
        m_noteEditor->deleteLater();
        m_noteEditor = nullptr;
    }
    m_savedZooms.clear();
    m_savedScrolls.clear();
    // Both lists follow the order of s_documents. A document without a page adds no entry, so the
    // lists can be shorter than s_documents; closeBrainstorming compares the counts before it uses
    // them.
    for (JXDocument* doc : s_documents)
        if (JXPage* p = doc->page()) {
            m_savedZooms.append(p->zoomFactor());
            m_savedScrolls.append(p->scrollRatio());
        }
    m_onlyFullScreen = isOnlyFullScreen;
    if (BrainstormForCanvas* b = brainstorm())
        b->startBrainstorming(this, isOnlyFullScreen);
    if (!m_frame)
        return;
    // The screen under the middle of the main window's top edge (without a
    // window manager the full-screen state alone does not size the window).
    const QRect mw = m_frame->frameWindow()->frameGeometry();
    // With a frame from x 0 to 1919 and its top at 0 the point is (959, 0). screenAt gives null
    // when the point lies on no screen, and the primary screen is taken instead.
    QScreen* screen = QGuiApplication::screenAt(QPoint((mw.left() + mw.right()) / 2, mw.top()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    buildBrainstormingBar();
    // Changing the window flags hides a widget, so showFullScreen has to follow.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    showFullScreen();
    if (m_brainstormingBar && config().brainstormBarExpanded)
        m_brainstormingBar->raise();
}

void MdiView::closeBrainstorming()
{
    // The document of the frame's current view counts first, and the view's own when the frame has
    // no view. A document with no pages left keeps the view in full screen.
    JXDocument* doc = m_frame && m_frame->mdiView() ? m_frame->mdiView()->document() : m_document;
    if ((doc && doc->pageCount() == 0) || !isViewFullScreen())
        return;
    if (m_tool && m_page) {
        m_tool->resetState();
        m_tool->setMode(JXTool::ModeSelect);
        setCursor(Qt::ArrowCursor);
        m_cursorId = 1;
    }
    if (m_noteEditor) {
        m_noteEditor->hide();
        m_noteEditor->deleteLater();
        m_noteEditor = nullptr;
    }
    // Each run starts with a new panel built from the settings.
    delete m_ideaPanel.data();
    if (isViewFullScreen()) {
        if (PresentForCanvas* present = m_frame ? m_frame->get<PresentForCanvas>() : nullptr)
            present->redockCanvasView();
        // Skipped when the number of documents no longer matches the saved zooms, as an index
        // could then pair a zoom with another document.
        if (!s_documents.isEmpty() && s_documents.size() == m_savedZooms.size()) {
            for (int i = 0; i < s_documents.size(); ++i) {
                JXPage* p = s_documents.at(i)->page();
                if (!p || i >= m_savedScrolls.size())
                    continue;
                // The page on show goes through zoom and restorePageScroll so that the view itself
                // follows; the others just take the values.
                if (p == m_page) {
                    zoom(m_savedZooms.at(i), false);
                    p->setScrollRatioValue(m_savedScrolls.at(i));
                    restorePageScroll();
                } else {
                    p->setZoomFactor(m_savedZooms.at(i));
                    p->setScrollRatioValue(m_savedScrolls.at(i));
                }
            }
        }
        m_savedZooms.clear();
        m_savedScrolls.clear();
        showNormal();
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFocus(Qt::OtherFocusReason);
    }
    // Brainstorming writes its options back and takes down the timer and the bar's menus.
    if (BrainstormForCanvas* b = brainstorm())
        b->closeBrainstorming(this);
    makeSwitchDocHost();
    qDeleteAll(m_toolShortcuts);
    m_toolShortcuts.clear();
    // An action may have been destroyed meanwhile, and its QPointer is then null.
    for (const QPointer<QAction>& a : qAsConst(m_toolActions))
        if (a)
            removeAction(a);
    m_toolActions.clear();
}

void MdiView::makeSwitchDocHost()
{
    // A hidden bar keeps the document switch menu between two runs.
    BrainstormingBar* old = m_brainstormingBar;
    auto* host = new BrainstormingBar(width(), this);
    host->hide();
    if (m_switchDocMenu)
        m_switchDocMenu->setParent(host, m_switchDocMenu->windowFlags());
    m_brainstormingBar = host;
    // Deleted last, when the menu has moved out and the member points to the new host.
    delete old;
    rebuildDocumentMenu();
}
