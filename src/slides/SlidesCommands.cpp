// The Slideshow ribbon's Slide group, the slide deck panel in the preview
// dock and the slide view in the central area.
#include "SlidesCommands.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GCustomShortcut.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXSlideView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "PagePreview.h"
#include "QtitanRibbon.h"
#include "SlideAction.h"
#include "SlidePreview.h"
#include "SlideshowIcons.h"
#include "UnitUtil.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"
#include "WindowDocks.h"
#include "CommandEntries.h"
#include "ResourceIcon.h"

#include <QGraphicsScene>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

using namespace Qtitan;

namespace {

// Runs the commands that create, delete, rename and select slides, shows the slide list in the
// preview dock and swaps the canvas area for the slide view. The commands look up the page with
// canvasPage() and the panel with slidePreview() when they run, and give up when what they need is
// missing. The panel holds a page of its own, so followCanvasPage() brings it in step before
// commands that act on the panel's page. The active deck and the visible flag live in the page's
// slide sheet. createSlideView() connects page changes and closing documents to the panel;
// fillSlideGroup() creates the actions that updateActionStates() enables.
double ms96() { return UnitUtil::dpiScale96(); }

} // namespace

SlidesCommands::SlidesCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Without a command table nothing is registered here. The member actions are set in
    // fillSlideGroup() and stay null until it has run, which is why the code using them tests for
    // null first.
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("CreateSlideAuto"), this, &SlidesCommands::createSlideShowAuto);
        entries->addCommand(QStringLiteral("CreateSlidePage"), this, &SlidesCommands::createSlideFromTopic);
        entries->withGroup(QStringLiteral("slideshow.slide"), this, [this](RibbonGroup* g) { fillSlideGroup(g); });
    }
}

JXPage* SlidesCommands::canvasPage() const
{
    return canvas() ? canvas()->page() : nullptr;
}

// The canvas and the tab strip have to exist when this runs, because the connections are made here
// and skipped for a missing one. Without them the panel would not follow page changes or let go of
// a closing document.
JXSlideView* SlidesCommands::createSlideView(QWidget* parent)
{
    m_slideScene = new QGraphicsScene(window());
    m_slideScene->setObjectName(QStringLiteral("slideScene"));
    m_slideView = new JXSlideView(m_slideScene, window());
    m_slideView->setParent(parent);
    m_slideView->setObjectName(QStringLiteral("slideArea"));
    // An explicitly hidden child stays hidden when its parent is shown, so the view does not
    // appear with the central area; showSlideView(true) brings it up.
    m_slideView->hide();
    // The deck panel, its commands and their undo steps follow the shown document.
    if (canvas())
        connect(canvas(), &MdiView::shownPageChanged, this, &SlidesCommands::followCanvasPage);
    if (frame().tabStrip())
        connect(frame().tabStrip(), &MdiTitle::docClose, this, &SlidesCommands::documentClosing);
    return m_slideView;
}

QStackedWidget* SlidesCommands::previewStack() const
{
    // The cast gives null when the dock holds something other than a stack, so callers need one
    // null test for both the missing dock and the wrong content.
    DockWidget* dock = frame().previewDock();
    return dock ? qobject_cast<QStackedWidget*>(dock->widget()) : nullptr;
}

void SlidesCommands::openSlideDock(bool show)
{
    // The argument is the wanted state: true opens the dock and false closes it, whatever the
    // called method's name suggests.
    frame().require<WindowDocks>()->closeSlideDockWidget(show);
}

void SlidesCommands::refreshSlideDock()
{
    frame().require<WindowDocks>()->refreshSlideDock();
}

SlidePreview* SlidesCommands::slidePreview() const
{
    // Finds the panel by its type rather than by its stack index. Without a stack the loop
    // condition fails at once and the result is null.
    QStackedWidget* stack = previewStack();
    for (int i = 0; stack && i < stack->count(); ++i)
        if (auto* panel = qobject_cast<SlidePreview*>(stack->widget(i)))
            return panel;
    return nullptr;
}

// ---- ribbon ----------------------------------------------------------------------

void SlidesCommands::fillSlideGroup(RibbonGroup* group)
{
    const bool small = UnitUtil::isSmallImg();
    group->setIcon(resourceIcon(slideshowIcon(QStringLiteral("4_slide-editing.png"), small)));
    group->setTitle(tr("Slide"));
    group->setObjectName(QStringLiteral("groupSlide"));
    auto add = [&](const QString& text, const QString& tip, const QString& icon, const char* key) {
        // The window is the parent, so it owns the actions and they outlive this call. Entries
        // given a null key get no shortcut and are not added to the window.
        auto* a = new QAction(text, window());
        a->setObjectName(text);
        a->setToolTip(tip);
        a->setIcon(resourceIcon(slideshowIcon(icon, small)));
        if (key) {
            GCustomShortcut::instance()->applyActionShortcut(a, QString::fromLatin1(key));
            // Its key works from every ribbon page, not only while this one shows.
            window()->addAction(a);
        }
        group->addAction(a, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup, slideshowIcon(icon, true));
        return a;
    };
    QAction* preview = add(tr("Slide Preview"), tr("Show or hide the slide preview panel."), QStringLiteral("4_slide-editing.png"), nullptr);
    // add() names an action after its translated text. This fixed name replaces that one, so the
    // action can be found in any interface language.
    preview->setObjectName(QStringLiteral("Slide Preview"));
    preview->setCheckable(true);
    connect(preview, &QAction::triggered, this, [this] { refreshSlideDock(); });
    m_previewAction = preview;
    QAction* autoCreate = add(tr("Auto Create"), tr("Create slides automatically."), QStringLiteral("5_autocreate.png"), "CreateSlideAuto");
    connect(autoCreate, &QAction::triggered, this, &SlidesCommands::createSlideShowAuto);
    QAction* addSlide = add(tr("Add Slide"), tr("Add slide from topic."), QStringLiteral("5_addtopic.png"), "CreateSlidePage");
    addSlide->setObjectName(QStringLiteral("Add Slide"));
    connect(addSlide, &QAction::triggered, this, &SlidesCommands::createSlideFromTopic);
    m_addSlideAction = addSlide;
    QAction* removeAll = add(tr("Remove All"), tr("Delete the entire slideshow"), QStringLiteral("5_delall.png"), nullptr);
    removeAll->setObjectName(QStringLiteral("Remove All"));
    connect(removeAll, &QAction::triggered, this, &SlidesCommands::deleteAllSlideShow);
    m_removeAllAction = removeAll;
    QAction* start = add(tr("Start Slideshow"), tr("Start Slideshow."), QStringLiteral("4_play.png"), "DisplaySlide");
    start->setObjectName(QStringLiteral("Start Slideshow"));
    connect(start, &QAction::triggered, this, &SlidesCommands::playRequested);
    m_startAction = start;

    // Traverse Topic and Create Slide are not put in the group; other code gets them through
    // traverseAction() and createSlideAction().
    auto* traverse = new QAction(tr("Traverse Topic"), window());
    traverse->setObjectName(QStringLiteral("Traverse Topic"));
    connect(traverse, &QAction::triggered, this, &SlidesCommands::traverseTopicRequested);
    m_traverseAction = traverse;
    auto* create = new QAction(tr("Create Slide"), window());
    create->setObjectName(QStringLiteral("Create Slide"));
    connect(create, &QAction::triggered, this, &SlidesCommands::createSlideFromTopic);
    m_createSlideAction = create;
}

// ---- deck commands ----------------------------------------------------------------

void SlidesCommands::createSlideFromTopic()
{
    // The dock refresh runs on the first call in this window and not again, as the counter passes
    // 1. It counts calls, not slides made, so a first call without a page uses it up too.
    if (++m_slideAddCount == 1)
        refreshSlideDock();
    JXPage* page = canvasPage();
    if (!page)
        return;
    DataFormat::data_event2("Slideshow", "SL080_Add_Slide");
    if (!canvas()->activeMMShape())
        return;
    openSlideDock(true);
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    // the panel answers true also when no slide could be made: only an
    // existing slide is reported as such
    JXSlideShow* deck = page->slideSheet().actSlideShow();
    // Has to be read before addSlidePage(): afterwards a slide made just now would also be found
    // in the deck, and the message would appear for new slides.
    const bool existed = deck && deck->isExsitslidePage(canvas()->activeMMShape());
    if (panel->addSlidePage(page, false) && existed)
        CustomMsgBox::showInformation(window(), tr("Ramiflow Slides"), tr("The slide page already exists."), QMessageBox::Ok);
    // While slide mode is on, the combo and the list are left as they are. Otherwise the list gets
    // the canvas height less 60 scaled pixels: 800 at scale 1.25 gives 800 - 75 = 725.
    if (!page->slideSheet().isVisible()) {
        panel->updateDeckCombo(page);
        panel->updateSlideList(page, canvas()->height() - int(60 * ms96()), false, true, true);
    }
    frame().updateActionStates(0x2000);
}

void SlidesCommands::createSlideShowAuto()
{
    JXPage* page = canvasPage();
    if (!page)
        return;
    DataFormat::data_event2("Slideshow", "SL079_Auto_Create");
    if (!frame().isSlidePreviewShown())
        refreshSlideDock();
    if (SlidePreview* panel = slidePreview())
        panel->createSlideAuto(page, true);
    openSlideDock(true);
}

void SlidesCommands::addNewSlide()
{
    // addNewSlide() on the panel takes no page, so the panel must hold the canvas's page first;
    // otherwise the slide could go to the page it showed before.
    followCanvasPage();
    JXPage* page = canvasPage();
    SlidePreview* panel = slidePreview();
    if (!page || !panel)
        return;
    DataFormat::data_event2("Slideshow", "Add Slide");
    panel->addNewSlide();
    // Asks for a new look at the enabled states, since the deck's slide count has an effect on
    // Start Slideshow and its topics on Add Slide. updateActionStates() below reacts to this same
    // flag.
    frame().updateActionStates(0x2000);
}

void SlidesCommands::deleteAllSlideShow()
{
    followCanvasPage();
    JXPage* page = canvasPage();
    if (page && slidePreview())
        slidePreview()->deleteSlide();
    DataFormat::data_event2("Slideshow", "Remove All");
}

void SlidesCommands::deleteCurrentSlideShow()
{
    followCanvasPage();
    JXPage* page = canvasPage();
    if (!page || !slidePreview())
        return;
    slidePreview()->deleteSlidePage();
    frame().updateActionStates(0x2000);
}

void SlidesCommands::renameSlidePage()
{
    followCanvasPage();
    JXPage* page = canvasPage();
    if (!page || !slidePreview())
        return;
    DataFormat::data_event2("Slideshow", "Rename");
    slidePreview()->renameSlidePage();
    frame().updateActionStates(0x2000);
}

void SlidesCommands::activeSlideChanged(int index)
{
    followCanvasPage();
    JXPage* page = canvasPage();
    if (!page || !slidePreview())
        return;
    slidePreview()->activeSlideChanged(index);
    frame().updateActionStates(0x2000);
}

// ---- dock ---------------------------------------------------------------------

void SlidesCommands::slideUIShow(bool index, int oldIdx)
{
    QStackedWidget* stack = previewStack();
    if (!stack)
        return;
    // oldIdx is the list shown before the call. The caller has to pass it, because the stack is
    // switched below before the two are compared.
    const int wanted = index ? 1 : 0;
    JXPage* page = canvasPage();
    SlidePreview* panel = slidePreview();
    const int visibleHeight = (canvas() ? canvas()->height() : window()->height()) - int(60 * ms96());
    stack->setCurrentIndex(wanted);
    if (frame().isPagePreviewShown() || frame().isSlidePreviewShown()) {
        // Asking for the list that is already showing closes the dock: with the slide list up,
        // index true and oldIdx 1 give wanted 1, equal to oldIdx. Asking for the other list keeps
        // the dock open and refills it.
        if (wanted == oldIdx)
            openSlideDock(false);
        if (wanted == 0) {
            frame().pagePreview()->rebuildPageItems();
        } else if (panel && page && !page->slideSheet().isVisible()) {
            panel->updateDeckCombo(page);
            panel->updateSlideList(page, visibleHeight, false, true, false);
        }
    } else if (wanted == 0) {
        openSlideDock(true);
        frame().pagePreview()->updateScrollBar();
    } else {
        QAction* start = m_startAction;
        if (page) {
            if (m_previewAction)
                m_previewAction->setChecked(true);
            if (panel && !page->slideSheet().isVisible()) {
                panel->updateDeckCombo(page);
                panel->updateSlideList(page, visibleHeight, false, true, false);
            }
            JXSlideShow* deck = page->slideSheet().actSlideShow();
            if (start)
                start->setEnabled(deck && deck->count() > 0);
            openSlideDock(true);
        } else if (start) {
            // Without a page the dock stays closed and there is nothing to play.
            start->setEnabled(false);
        }
        if (panel)
            panel->updateButtonStates(canvas() ? canvas()->activeMMShape() : nullptr);
    }
    DataFormat::data_event2("Slideshow", "Slide Preview");
}

// The slide list needs a scroll bar when count * 160 exceeds the canvas height less 42, both
// scaled. At scale 1 and height 800 the limit is 758: four slides (640) give width 231, five (800)
// give 239. At scale 1.5 the widths are cut to 346 and 358.
int SlidesCommands::previewDockTargetWidth() const
{
    const double s = ms96();
    bool scroll = false;
    QStackedWidget* stack = previewStack();
    if (stack && stack->currentIndex() == 0) {
        scroll = frame().pagePreview() && frame().pagePreview()->needsScrollBar();
    } else if (canvas() && canvas()->page()) {
        JXSlideShow* deck = canvas()->page()->slideSheet().actSlideShow();
        scroll = deck && deck->count() * 160 * s > canvas()->height() - 42 * s;
    }
    return int((scroll ? 239 : 231) * s);
}

void SlidesCommands::slideDockShowOrHide(bool isShow)
{
    DockWidget* dock = frame().previewDock();
    // previewStack() is null when there is no dock, so this test also covers the use of dock
    // below. A request that arrives while the animation lock is set is dropped, not queued.
    if (!canvas() || !frame().pagePreview() || !previewStack() || DockWidthAnimation::isLocked())
        return;
    if (isShow == dock->isVisible())
        return;
    frame().require<WindowDocks>()->animateSlideDock(isShow, previewDockTargetWidth());
}

// ---- slide mode ---------------------------------------------------------------

void SlidesCommands::showTopicSlide(int index, JXMMShape* topic)
{
    JXPage* page = canvasPage();
    if (!page || !topic || canvas()->isViewFullScreen())
        return;
    JXSlideSheet& sheet = page->slideSheet();
    // Kept before the active deck may change below, to tell later whether the list has to be
    // rebuilt.
    JXSlideShow* before = sheet.actSlideShow();
    JXSlideShow* deck = nullptr;
    // A negative index means no particular deck: the active one is kept if the topic has a slide
    // in it, otherwise the topic's first deck becomes active. A topic without slides leaves
    // everything unchanged.
    if (index < 0) {
        deck = sheet.actSlideShow();
        if (!deck || !topic->slideIDSheet().isExistSlide(deck)) {
            deck = topic->slideByIndex(0);
            if (!deck)
                return;
            sheet.setActiveSlide(deck);
        }
    } else {
        deck = topic->slideByIndex(index);
        if (!deck)
            return;
        // index counts the topic's own decks, while the sheet counts the page's. A topic's second
        // deck (index 1) may be the page's fourth, and then index 3 is set here.
        sheet.setActiveIndex(sheet.indexOf(deck));
    }
    bool opened = false;
    if (!frame().isSlidePreviewShown()) {
        if (QStackedWidget* stack = previewStack())
            stack->setCurrentIndex(1);
        openSlideDock(true);
        opened = true;
    }
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    // With the same deck in a dock that was already open the list still fits, and moving the
    // selection is enough.
    if ((before && before != deck) || opened) {
        panel->updateDeckCombo(page);
        panel->updateSlideList(page, canvas()->height() - int(60 * ms96()), false, true, true);
    }
    panel->selectSlideOfTopic(deck, topic);
    if (m_slideView)
        m_slideView->setFocus(Qt::OtherFocusReason);
}

void SlidesCommands::setSlideTitleShow(bool show, JXSlideShow* deck)
{
    if (!canvas())
        return;
    if (frame().tabStrip()) {
        frame().tabStrip()->setSlideTitleShow(show, deck);
        if (show)
            canvas()->clearRelationship();
    } else {
        showSlideView(false);
    }
}

// Entering sets the page's visible flag, which stops the other methods from rebuilding the list,
// and then swaps the widgets. Leaving does nothing if the slide view is not visible; otherwise it
// restores the canvas and takes the current slide off the panel. In full screen the canvas's
// floating parts and focus are left alone.
void SlidesCommands::showSlideView(bool show)
{
    JXPage* page = canvasPage();
    if (!canvas() || !m_slideView || !page)
        return;
    if (show) {
        page->slideSheet().visible = true;
        frame().viewArea()->hide();
        canvas()->selectObject(nullptr, true);
        m_slideView->show();
        m_slideView->fitActiveSlide();
        return;
    }
    if (!m_slideView->isVisible())
        return;
    SlideAction::recoverData();
    page->slideSheet().visible = false;
    if (SlidePreview* panel = slidePreview())
        panel->setCurrentSlide(-1, page);
    page->extendPage();
    m_slideView->hide();
    frame().viewArea()->show();
    if (!canvas()->isViewFullScreen()) {
        canvas()->updateFloatings();
        canvas()->show();
        frame().setViewFocus();
    }
}

void SlidesCommands::updateSlideItem(int deckIndex, int slideIndex)
{
    JXPage* page = canvasPage();
    SlidePreview* panel = slidePreview();
    if (!page || !panel)
        return;
    JXSlideShow* deck = page->slideSheet().slideByIndex(deckIndex);
    // The panel lists the active deck, so a change in another deck has no entry to update.
    if (deck && deck == page->slideSheet().actSlideShow())
        panel->updateSlideName(deck, deck->getAt(slideIndex));
}

void SlidesCommands::refreshSlideList(int height)
{
    if (SlidePreview* slides = slidePreview())
        slides->updateSlideList(height);
}

void SlidesCommands::refreshSlidePanel(bool openDock)
{
    if (openDock)
        openSlideDock(true);
    if (SlidePreview* panel = slidePreview())
        panel->reloadFromModel();
}

// Hides the slide view directly because showSlideView(false) returns early without a page, and
// otherwise works on the page still shown.
void SlidesCommands::clearSlidePreviewDocument()
{
    if (SlidePreview* panel = slidePreview()) {
        panel->updateSlideList(nullptr, 0, false, false, false);
        panel->updateDeckCombo(nullptr);
    }
    if (m_slideView && m_slideView->isVisible()) {
        m_slideView->hide();
        frame().viewArea()->show();
    }
}

void SlidesCommands::documentClosing(JXDocument* doc)
{
    // a background tab closing leaves the shown document's list alone
    SlidePreview* panel = slidePreview();
    // The panel's page is checked apart from the canvas's document, as the two can differ until
    // followCanvasPage() has run.
    const bool listed = panel && panel->page() && panel->page()->document() == doc;
    const bool shown = canvas() && canvas()->document() == doc;
    if (listed || shown)
        clearSlidePreviewDocument();
}

void SlidesCommands::showCanvasPage()
{
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    JXPage* page = canvasPage();
    // slide mode belongs to the page it was started on
    JXPage* before = panel->page();
    if (before && before != page && before->slideSheet().isVisible()) {
        // The old page's flag is cleared here because showSlideView() works on the canvas's page,
        // which is already the new one. Left set, it would keep the list from being rebuilt when
        // the user returns to that page.
        before->slideSheet().visible = false;
        if (JXSlideShow* deck = before->slideSheet().actSlideShow())
            deck->setActivePageIndex(-1);
        setSlideTitleShow(false);
    }
    const int height = (canvas() ? canvas()->height() : window()->height()) - int(60 * ms96());
    panel->updateDeckCombo(page);
    panel->updateSlideList(page, height, false, false, false);
    // A page implies a canvas, so canvas() needs no test of its own here.
    if (page)
        panel->updateButtonStates(canvas()->activeMMShape());
}

void SlidesCommands::followCanvasPage()
{
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    JXPage* page = canvasPage();
    // The second test catches a panel whose enabled state does not fit. With a page, a disabled
    // panel gives true == true; without one, an enabled panel gives false == false. Both lead to a
    // rebuild.
    if (panel->page() != page || panel->testAttribute(Qt::WA_ForceDisabled) == (page != nullptr))
        showCanvasPage();
}

void SlidesCommands::updateActionStates(const ActionStateChange& change)
{
    // change.view is used without a null test below, so a change carrying this flag must come with
    // a view.
    if (!change.any(0x2000))
        return;
    JXPage* page = change.view->m_page;
    JXMMShape* topic = change.view->activeMMShape();
    JXSlideShow* show = page ? page->slideSheet().actSlideShow() : nullptr;
    if (m_removeAllAction)
        m_removeAllAction->setEnabled(show != nullptr);
    if (m_startAction)
        m_startAction->setEnabled(show && show->count() > 0);
    if (m_addSlideAction)
        m_addSlideAction->setEnabled(topic && !topic->objToCallout() && (!page || !show || !show->isExsitslidePage(topic)));
}
