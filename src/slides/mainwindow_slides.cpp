// Main window: the Slideshow ribbon page, the slide deck panel in the preview
// dock, the slide view in the central area, and the slide export and print.
#include "MainWindow.h"

#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "ExportOptionsDialog.h"
#include "ExportRun.h"
#include "GCustomShortcut.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXSlideSheet.h"
#include "JXSlideView.h"
#include "JXTemporaryDir.h"
#include "JXZip.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "PDFExporter.h"
#include "PPTXExport.h"
#include "PagePreview.h"
#include "PrintPage.h"
#include "QtitanRibbon.h"
#include "SlideAction.h"
#include "SlidePreview.h"
#include "UnitUtil.h"
#include "docks/DockTitleBar.h"
#include "DockWidget.h"
#include "DockWidthAnimation.h"

#include <QApplication>
#include <QFileDialog>
#include <QShortcut>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace Qtitan;

namespace {

// Builds the Slide, Traverse and Export groups of the Slideshow ribbon page, runs their commands
// as window slots, animates the preview dock and exports or prints the active deck. The commands
// take the page from m_mdiView when they run and leave the editing to the panel in the preview
// dock. Slide mode swaps m_viewArea for m_slideView and is marked by the visible flag in the
// page's slide sheet. Both exports and the print command need an active deck, and they call
// ensureSlideListInStep() before the deck is output.
QString homeIcon(const QString& file, bool big)
{
    return (big ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/")) + file;
}

QString slideRibbonIcon(const QString& file, bool big)
{
    return (big ? QStringLiteral(":/slide/image32/slide/") : QStringLiteral(":/slide/image/slide/")) + file;
}

double ms96() { return UnitUtil::dpiScale96(); }

// The last (or documents) folder, with the document's name once it was saved.
QString slideExportStart(const JXDocument* doc, const QString& ext)
{
    const QString folder = ExportRun::startFolder();
    return doc->filePath().isEmpty() ? folder : ExportRun::proposedPath(doc, folder, ext);
}

} // namespace

// Gives null while m_slidePreview is unset or of another type, so callers test the result before
// using it.
SlidePreview* MainWindow::slidePreview() const
{
    return qobject_cast<SlidePreview*>(m_slidePreview);
}

// ---- ribbon ----------------------------------------------------------------------

void MainWindow::createSlideGroup()
{
    const bool small = UnitUtil::isSmallImg();
    RibbonGroup* group = m_slideshowPage->addGroup(QIcon(homeIcon(QStringLiteral("4_slide-editing.png"), small)), tr("Slide"));
    group->setObjectName(QStringLiteral("groupSlide"));
    auto add = [&](const QString& text, const QString& tip, const QString& icon, const char* key) {
        // The window owns the actions made here. The object name is first the translated text;
        // entries that need a name independent of the language get a fixed one after add()
        // returns.
        auto* a = new QAction(text, this);
        a->setObjectName(text);
        a->setToolTip(tip);
        a->setIcon(QIcon(homeIcon(icon, small)));
        // Preview and Remove All pass a null key: they get no shortcut and are not added to the
        // window.
        if (key) {
            GCustomShortcut::instance()->applyActionShortcut(a, QString::fromLatin1(key));
            // Its key works from every ribbon page, not only while this one shows.
            addAction(a);
        }
        group->addAction(a, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup, homeIcon(icon, true));
        return a;
    };
    QAction* preview = add(tr("Slide Preview"), tr("Show or hide the slide preview panel."), QStringLiteral("4_slide-editing.png"), nullptr);
    // slideUIShow() finds this action by exactly this name to check it, so the two strings have to
    // stay the same.
    preview->setObjectName(QStringLiteral("Slide Preview"));
    preview->setCheckable(true);
    connect(preview, &QAction::triggered, this, &MainWindow::slidePreviewRefresh);
    QAction* autoCreate = add(tr("Auto Create"), tr("Create slides automatically."), QStringLiteral("5_autocreate.png"), "CreateSlideAuto");
    connect(autoCreate, &QAction::triggered, this, &MainWindow::createSlideShowAuto);
    QAction* addSlide = add(tr("Add Slide"), tr("Add slide from topic."), QStringLiteral("5_addtopic.png"), "CreateSlidePage");
    addSlide->setObjectName(QStringLiteral("Add Slide"));
    connect(addSlide, &QAction::triggered, this, &MainWindow::createSlideFromTopic);
    QAction* removeAll = add(tr("Remove All"), tr("Delete the entire slideshow"), QStringLiteral("5_delall.png"), nullptr);
    removeAll->setObjectName(QStringLiteral("Remove All"));
    connect(removeAll, &QAction::triggered, this, &MainWindow::deleteAllSlideShow);
    QAction* start = add(tr("Start Slideshow"), tr("Start Slideshow."), QStringLiteral("4_play.png"), "DisplaySlide");
    // Also looked up by name in slideUIShow(), which enables it while the active deck has slides.
    start->setObjectName(QStringLiteral("Start Slideshow"));
    connect(start, &QAction::triggered, this, &MainWindow::playSlideShow);

    // These two actions are made without a place in the group. They belong to the window and can
    // be found there by object name.
    auto* traverse = new QAction(tr("Traverse Topic"), this);
    traverse->setObjectName(QStringLiteral("Traverse Topic"));
    connect(traverse, &QAction::triggered, this, &MainWindow::startTraverseCurrentTopic);
    auto* create = new QAction(tr("Create Slide"), this);
    create->setObjectName(QStringLiteral("Create Slide"));
    connect(create, &QAction::triggered, this, &MainWindow::createSlideFromTopic);
}

void MainWindow::createTraverseGroup()
{
    const bool small = UnitUtil::isSmallImg();
    RibbonGroup* group = m_slideshowPage->addGroup(QIcon(homeIcon(QStringLiteral("4_trave-topic.png"), small)), tr("Traverse"));
    group->setObjectName(QStringLiteral("groupTraverse"));
    group->setControlsCentering(true);
    auto* brainstorm = new QAction(tr("Brainstorming"), this);
    brainstorm->setObjectName(QStringLiteral("Brainstorming"));
    brainstorm->setToolTip(tr("Start brainstorming mode."));
    brainstorm->setIcon(QIcon(homeIcon(QStringLiteral("4_brainstorming.png"), small)));
    GCustomShortcut::instance()->applyActionShortcut(brainstorm, QStringLiteral("Brainstorming"));
    // Its key works from every ribbon page, not only while this group shows.
    addAction(brainstorm);
    // Starts out disabled, and a disabled action's key does nothing either, so brainstorming stays
    // out of reach until the action is enabled elsewhere.
    brainstorm->setEnabled(false);
    connect(brainstorm, &QAction::triggered, this, &MainWindow::startBrainStorming);
    group->addAction(brainstorm, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup,
                     homeIcon(QStringLiteral("4_brainstorming.png"), true));

    // Makes a button with a menu from two commands: one for the whole map, which is both the
    // button's own click and the first menu entry, and one that starts from the selection, which
    // is found in the menu. The slots are passed as member pointers and so are checked at compile
    // time.
    auto split = [&](const QString& text, const QString& tip, const QString& icon, const char* key, void (MainWindow::*slot)(),
                     const QString& fromText, const char* fromKey, void (MainWindow::*fromSlot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(text);
        a->setToolTip(tip);
        a->setIcon(QIcon(homeIcon(icon, small)));
        GCustomShortcut::instance()->applyActionShortcut(a, QString::fromLatin1(key));
        // Stores a tab and the first shortcut in the platform's notation; a shortcut Ctrl+T would
        // give a tab followed by Ctrl+T on Windows. The test matters because first() must not be
        // called on an empty list.
        if (!a->shortcuts().isEmpty())
            a->setData(QLatin1Char('\t') + a->shortcuts().first().toString(QKeySequence::NativeText));
        connect(a, &QAction::triggered, this, slot);
        auto* menu = new CustomRClickMenu(this);
        menu->setMinimumWidth(int(250 * ms96()));
        menu->setIconColumn(true);
        menu->addAction(a);
        auto* from = new QAction(fromText, this);
        from->setObjectName(fromText);
        GCustomShortcut::instance()->applyActionShortcut(from, QString::fromLatin1(fromKey));
        connect(from, &QAction::triggered, this, fromSlot);
        menu->addAction(from);
        // Both actions are added to the window as well, so that their keys work while the menu is
        // closed.
        addAction(a);
        addAction(from);
        group->addAction(a, Qt::ToolButtonTextUnderIcon, menu, QToolButton::MenuButtonPopup, homeIcon(icon, true));
    };
    split(tr("Traverse Topics"), tr("Traverse topics in full screen mode."), QStringLiteral("4_trave-topic.png"),
          "TravelTopic", &MainWindow::startTraverseTopicsPreview, tr("Traverse From Selected Topic"), "TravelCurTopic",
          &MainWindow::startTraverseCurrentTopic);
    split(tr("Traverse Branches"), tr("Traverse branches in full screen mode."), QStringLiteral("4_travebranch.png"),
          "TravelBranch", &MainWindow::startTravelBranchPreview, tr("Traverse From Selected Branch"), "TravelCurBranch",
          &MainWindow::startTravelCurrentBranch);

    // Full screen editing keeps its key.
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    // The key works whenever this window is the active one, whichever child widget has the focus.
    f11->setContext(Qt::WindowShortcut);
    connect(f11, &QShortcut::activated, this, &MainWindow::startFullScreen);
}

void MainWindow::createExportPrintGroup()
{
    const bool small = UnitUtil::isSmallImg();
    RibbonGroup* group = m_slideshowPage->addGroup(
        QIcon(homeIcon(QStringLiteral("5_exportppt.png"), UnitUtil::isSmallImgReal())), tr("Export"));
    group->setTitle(tr("Export &&& Print"));
    group->setObjectName(QStringLiteral(":/home/image32/home/5_exportppt.png"));
    // slideFolder selects between the two resource folders for both pictures. The action is
    // returned so that the caller can connect it in the same statement; these commands get no
    // shortcut.
    auto add = [&](const QString& text, const QString& tip, const QString& icon, bool slideFolder) {
        auto* a = new QAction(text, this);
        a->setObjectName(text);
        a->setToolTip(tip);
        const QString normal = slideFolder ? slideRibbonIcon(icon, small) : homeIcon(icon, small);
        a->setIcon(QIcon(normal));
        group->addAction(a, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup,
                         slideFolder ? slideRibbonIcon(icon, true) : homeIcon(icon, true));
        return a;
    };
    connect(add(tr("Export PPT"), tr("Export the slides to PowerPoint."), QStringLiteral("1_slideppt.png"), true),
            &QAction::triggered, this, &MainWindow::exportPowerPoint);
    connect(add(tr("Export PDF"), tr("Export the slides to PDF."), QStringLiteral("1_slidepdf.png"), true),
            &QAction::triggered, this, &MainWindow::slideExportPDF);
    connect(add(tr("Print Slides"), tr("Print the current slides."), QStringLiteral("5_print.png"), false),
            &QAction::triggered, this, &MainWindow::printSlideShow);
}

// ---- deck commands ----------------------------------------------------------------

void MainWindow::createSlideFromTopic()
{
    // Prepares the dock on the first call only. The counter goes up before any test, so a call
    // that ends early for want of a page or topic counts as the first one too.
    if (++m_slideAddCount == 1)
        slidePreviewRefresh();
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!page)
        return;
    DataFormat::data_event2("Slideshow", "SL080_Add_Slide");
    if (!m_mdiView->activeMMShape())
        return;
    // True opens the dock, despite the method's name. It is opened before the panel is looked up,
    // and without a panel the command ends there.
    closeSlideDockWidget(true);
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    // the panel answers true also when no slide could be made: only an
    // existing slide is reported as such
    JXSlideShow* deck = page->slideSheet().actSlideShow();
    // Records whether the topic was in the active deck before the call. Asked after
    // addSlidePage(), a slide made by this very call would count as existing and bring up the
    // message.
    const bool existed = deck && deck->isExsitslidePage(m_mdiView->activeMMShape());
    if (panel->addSlidePage(page, false) && existed)
        CustomMsgBox::showInformation(this, tr("Ramiflow Slides"), tr("The slide page already exists."), QMessageBox::Ok);
    // In slide mode the list is left alone. Otherwise combo and list are refilled, with 60 scaled
    // pixels taken off the canvas height: 900 at scale 1.5 leaves 900 - 90 = 810.
    if (!page->slideSheet().isVisible()) {
        panel->updateDeckCombo(page);
        panel->updateSlideList(page, m_mdiView->height() - int(60 * ms96()), false, true, true);
    }
    updateActionStates(0x2000);
}

void MainWindow::createSlideShowAuto()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!page)
        return;
    DataFormat::data_event2("Slideshow", "SL079_Auto_Create");
    // Refreshes in three cases: there is no dock yet, the dock is hidden, or it is open on the
    // page list. When the slide list is already up the refresh is skipped.
    if (!m_previewDock || !m_previewDock->isVisible() || isPagePreviewShown())
        slidePreviewRefresh();
    if (SlidePreview* panel = slidePreview())
        panel->createSlideAuto(page, true);
    closeSlideDockWidget(true);
}

void MainWindow::addNewSlide()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    SlidePreview* panel = slidePreview();
    if (!page || !panel)
        return;
    DataFormat::data_event2("Slideshow", "Add Slide");
    panel->addNewSlide();
    // A new slide can make the deck playable or change what is allowed for the selected topic, so
    // the ribbon's states are worked out again after the edit. The other deck edits below do the
    // same.
    updateActionStates(0x2000);
}

void MainWindow::deleteAllSlideShow()
{
    // The usage event is recorded even when there is no page or panel; just the deletion depends
    // on them.
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (page && slidePreview())
        slidePreview()->deleteSlide();
    DataFormat::data_event2("Slideshow", "Remove All");
}

void MainWindow::deleteCurrentSlideShow()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!page || !slidePreview())
        return;
    slidePreview()->deleteSlidePage();
    updateActionStates(0x2000);
}

void MainWindow::renameSlidePage()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!page || !slidePreview())
        return;
    DataFormat::data_event2("Slideshow", "Rename");
    slidePreview()->renameSlidePage();
    updateActionStates(0x2000);
}

void MainWindow::activeSlideChanged(int index)
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!page || !slidePreview())
        return;
    // The panel switches first and the action states follow, so that they are worked out from the
    // newly active deck.
    slidePreview()->activeSlideChanged(index);
    updateActionStates(0x2000);
}

// ---- dock ---------------------------------------------------------------------

void MainWindow::slideUIShow(bool index, int oldIdx)
{
    // Has to come first: the stack, the dock and the page list are used below without null tests.
    createPreviewDock();
    const int wanted = index ? 1 : 0;
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    SlidePreview* panel = slidePreview();
    const int visibleHeight = (m_mdiView ? m_mdiView->height() : height()) - int(60 * ms96());
    m_previewStack->setCurrentIndex(wanted);
    if (m_previewDock->isVisible()) {
        // Works as a toggle: oldIdx is the list shown before the switch above, so choosing the
        // same list again closes the dock. Page list showing, index false and oldIdx 0 give wanted
        // 0, and the dock closes. With oldIdx 1 it stays open and shows the pages.
        if (wanted == oldIdx)
            closeSlideDockWidget(false);
        if (wanted == 0) {
            m_pagePreview->rebuildPageItems();
        } else if (panel && page && !page->slideSheet().isVisible()) {
            panel->updateDeckCombo(page);
            panel->updateSlideList(page, visibleHeight, false, true, false);
        }
    } else if (wanted == 0) {
        closeSlideDockWidget(true);
        m_pagePreview->updateScrollBar();
    } else {
        QAction* start = findRibbonAction(QStringLiteral("Start Slideshow"));
        if (page) {
            if (QAction* a = findRibbonAction(QStringLiteral("Slide Preview")))
                a->setChecked(true);
            // While slide mode is on, the list belongs to the running view and is not rebuilt;
            // opening the dock and updating the buttons still happen.
            if (panel && !page->slideSheet().isVisible()) {
                panel->updateDeckCombo(page);
                panel->updateSlideList(page, visibleHeight, false, true, false);
            }
            JXSlideShow* deck = page->slideSheet().actSlideShow();
            // A deck without slides counts as not playable, the same as no deck at all.
            if (start)
                start->setEnabled(deck && deck->count() > 0);
            closeSlideDockWidget(true);
        } else if (start) {
            start->setEnabled(false);
        }
        if (panel)
            panel->updateButtonStates(m_mdiView ? m_mdiView->activeMMShape() : nullptr);
    }
    DataFormat::data_event2("Slideshow", "Slide Preview");
}

// Chooses the wider value when the list shown needs a scroll bar. The page list reports that
// itself; for slides it is worked out as count * 160 against the canvas height less 42, scaled. At
// scale 1 and height 1000 the limit is 958, so five slides (800) give 231 and six (960) give 239.
// The result is cut to whole pixels: 231 at scale 1.25 is 288.75 and becomes 288.
int MainWindow::previewDockTargetWidth() const
{
    const double s = ms96();
    bool scroll = false;
    if (m_previewStack && m_previewStack->currentIndex() == 0) {
        scroll = m_pagePreview && m_pagePreview->needsScrollBar();
    } else if (m_mdiView && m_mdiView->page()) {
        JXSlideShow* deck = m_mdiView->page()->slideSheet().actSlideShow();
        scroll = deck && deck->count() * 160 * s > m_mdiView->height() - 42 * s;
    }
    return int((scroll ? 239 : 231) * s);
}

void MainWindow::slideDockShowOrHide(bool isShow)
{
    if (!m_mdiView || !m_pagePreview || !m_previewDock || isDockAnimating())
        return;
    // Asking for the state the dock is already in must not start an animation, as it would run
    // from a width the dock does not have.
    if (isShow == m_previewDock->isVisible())
        return;
    const int width = previewDockTargetWidth();
    DockWidthAnimation* anim = isShow ? m_previewOpenAnim : m_previewCloseAnim;
    // The lock is set once all the early returns are past; set before them, it would stay on with
    // no animation running.
    DockWidthAnimation::setLocked(true);
    m_previewFrames = 0;
    // start() has no effect on a running animation, so it is stopped before the new range is set.
    anim->stop();
    anim->setDuration(400);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    if (isShow) {
        // An open Gantt view is closed before the dock opens, and its action is unchecked to
        // match.
        if (isGanttShown()) {
            closeGanttView();
            setGanttActionChecked(false);
        }
        m_previewTitleBar->dockOpen = true;
        // The dock has to be visible before the width grows from 0, or there would be nothing to
        // see. At scale 1 without a scroll bar it goes from 0 to 231 in 400 ms.
        m_previewDock->showNormal();
        anim->setStartValue(0);
        anim->setEndValue(width);
    } else {
        m_previewTitleBar->dockOpen = false;
        // Closing runs the same range backwards, from the computed target width rather than from
        // the dock's present width.
        anim->setStartValue(width);
        anim->setEndValue(0);
    }
    anim->start();
    // easingCurve() returns a copy, so the changed curve has to be set again to reach the
    // animation.
    QEasingCurve curve = anim->easingCurve();
    curve.setAmplitude(1);
    anim->setEasingCurve(curve);
}

// ---- slide mode ---------------------------------------------------------------

void MainWindow::showTopicSlide(int index, JXMMShape* topic)
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    // A map in full screen has no dock beside it to fill, so the request is dropped there, as it
    // is without a page or a topic.
    if (!page || !topic || m_mdiView->isViewFullScreen())
        return;
    JXSlideSheet& sheet = page->slideSheet();
    // Remembered before the sheet's active deck is changed, for the comparison that decides on the
    // rebuild.
    JXSlideShow* before = sheet.actSlideShow();
    JXSlideShow* deck = nullptr;
    // With a negative index the active deck is preferred if the topic occurs in it, which avoids
    // switching decks needlessly. If not, the topic's first deck is activated; if it has none,
    // nothing changes.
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
        // Translates from the topic's list of decks to the page's: index 0 for the topic may be
        // the third deck of the page, and the sheet then gets 2.
        sheet.setActiveIndex(sheet.indexOf(deck));
    }
    bool opened = false;
    if (!isSlidePreviewShown()) {
        createPreviewDock();
        m_previewStack->setCurrentIndex(1);
        closeSlideDockWidget(true);
        opened = true;
    }
    SlidePreview* panel = slidePreview();
    if (!panel)
        return;
    // The list is rebuilt when the deck changed or the dock was just opened. It comes before
    // selectSlideOfTopic(), since the slide to select must already be in the list.
    if ((before && before != deck) || opened) {
        panel->updateDeckCombo(page);
        panel->updateSlideList(page, m_mdiView->height() - int(60 * ms96()), false, true, true);
    }
    panel->selectSlideOfTopic(deck, topic);
    if (m_slideView)
        m_slideView->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setSlideTitleShow(bool show, JXSlideShow* deck)
{
    if (!m_mdiView)
        return;
    if (m_tabStrip) {
        m_tabStrip->setSlideTitleShow(show, deck);
        if (show)
            m_mdiView->clearRelationship();
    } else {
        showSlideView(false);
    }
}

void MainWindow::showSlideView(bool show)
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    if (!m_mdiView || !m_slideView || !page)
        return;
    // The flag goes up before the view is shown, so code that tests it during the switch already
    // finds slide mode on. fitActiveSlide() comes after show(), when the view has its place in the
    // layout.
    if (show) {
        page->slideSheet().visible = true;
        m_viewArea->hide();
        m_mdiView->selectObject(nullptr, true);
        m_slideView->show();
        m_slideView->fitActiveSlide();
        return;
    }
    // Makes leaving harmless when slide mode is not on, so callers need not test for it first.
    if (!m_slideView->isVisible())
        return;
    SlideAction::recoverData();
    page->slideSheet().visible = false;
    if (SlidePreview* panel = slidePreview())
        panel->setCurrentSlide(-1, page);
    page->extendPage();
    m_slideView->hide();
    m_viewArea->show();
    // In full screen the canvas is managed separately, so its floating parts, visibility and focus
    // are not touched here.
    if (!m_mdiView->isViewFullScreen()) {
        m_mdiView->updateFloatings();
        m_mdiView->show();
        setViewFocus();
    }
}

void MainWindow::updateSlideItem(int deckIndex, int slideIndex)
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    SlidePreview* panel = slidePreview();
    if (!page || !panel)
        return;
    JXSlideShow* deck = page->slideSheet().slideByIndex(deckIndex);
    // Changes to decks other than the active one are passed over, because the panel has no entry
    // for them.
    if (deck && deck == page->slideSheet().actSlideShow())
        panel->updateSlideName(deck, deck->getAt(slideIndex));
}

void MainWindow::refreshSlidePanel(bool openDock)
{
    // The dock is opened before the panel is fetched, and the reload is skipped if there is still
    // no panel.
    if (openDock)
        closeSlideDockWidget(true);
    if (SlidePreview* panel = slidePreview())
        panel->reloadFromModel();
}

void MainWindow::clearSlidePreviewDocument()
{
    // the closing document's page must not stay in the panel
    if (SlidePreview* panel = slidePreview()) {
        panel->updateSlideList(nullptr, 0, false, false, false);
        panel->updateDeckCombo(nullptr);
    }
    // The view is hidden directly instead of through showSlideView(false), which needs a page and
    // would still work on the one being closed.
    if (m_slideView && m_slideView->isVisible()) {
        m_slideView->hide();
        m_viewArea->show();
    }
}

void MainWindow::startBrainStorming()
{
    DataFormat::data_event2("Advanced", "Brainstorming");
    // Slide mode has to end first, because brainstorming works on the canvas that the slide view
    // covers. With a tab strip the strip is asked to end it; without one the view is switched
    // here.
    if (m_slideView && m_slideView->isVisible() && m_mdiView) {
        if (m_tabStrip)
            m_tabStrip->setSlideTitleShow(false, nullptr);
        else
            showSlideView(false);
    }
    // Starts from the event loop about 10 ms after this handler has returned, so the events caused
    // by leaving slide mode get a chance to be handled first.
    QTimer::singleShot(10, this, &MainWindow::startBrainstormingMode);
}

// ---- export and print ---------------------------------------------------------

bool MainWindow::ensureSlideListInStep(JXPage* page)
{
    // Rebuilds the panel's list when the slide list is hidden or its number of items differs from
    // the deck's: four items for five slides lead to a rebuild. True means it was rebuilt; false
    // means it already matched, or that there is no panel or deck. A page passed in must come from
    // m_mdiView, which is used without a test.
    SlidePreview* panel = slidePreview();
    JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!panel || !deck)
        return false;
    if (!isSlidePreviewShown() || panel->items().size() != deck->count()) {
        panel->updateSlideList(page, m_mdiView->height() - int(60 * ms96()), false, true, true);
        return true;
    }
    return false;
}

void MainWindow::exportPowerPoint()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    JXDocument* doc = page ? page->document() : nullptr;
    if (!doc)
        return;
    ExportRun::commitTyping(m_mdiView);
    DataFormat::data_event2("Slideshow", "SL082_Export_Slideshow_PPT");
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(this, tr("Export to PowerPoint"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    const QString start = slideExportStart(doc, QStringLiteral(".pptx"));
    const QString file = QFileDialog::getSaveFileName(this, tr("Export"), start, tr("PowerPoint Format") + QStringLiteral("(*.pptx)"));
    // A cancelled dialog returns an empty name; this comes before the folder is remembered and the
    // wait cursor is set, so cancelling leaves no trace.
    if (file.isEmpty())
        return;
    ExportRun::rememberFolder(file);
    setCursor(Qt::WaitCursor);
    ensureSlideListInStep(page);
    PPTXExport exporter(doc);
    // Without a configuration both options are off. The two bits tested here are the ones
    // slideExportPDF() reads as background and toggleIcons.
    const uint flags = JXDocument::s_config ? JXDocument::s_config->exportFlags : 0;
    exporter.setOptions(flags & 0x100000, flags & 0x200000);
    // The folder is deleted when temp goes out of scope, so temp has to live until the zip is
    // written. If it cannot be created, the second folder takes its place.
    QTemporaryDir temp;
    JXTemporaryDir fallback;
    const QString folder = temp.isValid() ? temp.path() : fallback.path();
    // A .pptx file is a zip package: the exporter writes its parts into a folder, which is then
    // packed into the chosen file. The && keeps a failed export from being packed.
    const bool ok = exporter.Export(folder, true, true) && JXZip::zip(file, QDir(exporter.outputFolder));
    setCursor(Qt::ArrowCursor);
    // a failed export neither writes nor opens the chosen file
    if (!ok) {
        CustomMsgBox::showWarning(this, tr("Export to PowerPoint"),
                                  tr("The slides could not be exported.") + QLatin1Char('\n')
                                      + CustomMsgBox::escaped(exporter.lastError()));
        return;
    }
    DataFormat::data_event2("Slideshow", "SL084_Export_Slideshow_Success");
    m_mdiView->openExternalUrl(QUrl::fromLocalFile(file), true);
}

void MainWindow::slideExportPDF()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    JXDocument* doc = page ? page->document() : nullptr;
    if (!doc || doc->pageCount() < 1)
        return;
    ExportRun::commitTyping(m_mdiView);
    DataFormat::data_event2("Slideshow", "SL083_Export_Slideshow_PDF");
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(this, tr("Export to PDF"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    const QString start = slideExportStart(doc, QStringLiteral(".pdf"));
    QString file = QFileDialog::getSaveFileName(this, tr("Export"), start, tr("Portable Document Format") + QStringLiteral("(*.pdf)"));
    if (file.isEmpty())
        return;
    // Adds the ending when the user left it out: "talk" becomes "talk.pdf", while "talk.PDF" is
    // kept because case is ignored.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    ExportRun::rememberFolder(file);
    setCursor(Qt::WaitCursor);
    ensureSlideListInStep(page);
    ExportDialog dialog(this, ExportDialog::SlidePdf, false);
    // Every way out after the wait cursor was set has to put the arrow back, this one included.
    if (dialog.exec() != QDialog::Accepted) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    int pageSize = 0;
    bool landscape = false;
    dialog.pageSizeAndOrientation(pageSize, landscape);
    const uint flags = JXDocument::s_config ? JXDocument::s_config->exportFlags : 0;
    JXDocument::PdfOptions options;
    // Starts at 0 so that a nonzero value afterwards can be taken as success; printToPdfFile() is
    // judged by this field alone.
    options.result = 0;
    options.exportNotPrint = 1;
    options.slides = 1;
    options.landscape = landscape;
    options.background = (flags & 0x100000) != 0;
    options.toggleIcons = (flags & 0x200000) != 0;
    options.allPages = (flags & 0x10000) != 0;
    options.watermarkRoom = 0;
    options.predefinedPaper = pageSize;
    options.onlyThisPage = 0;
    bool ok = false;
    if (auto* print = findChild<PrintPage*>(QString(), Qt::FindDirectChildrenOnly)) {
        print->printToPdfFile(file, options);
        ok = options.result != 0;
    }
    QString error;
    // Second way to the same file: if there is no print page or it reports no success, PDFExporter
    // writes the PDF with the same settings. The failure event concerns the first way and is
    // recorded even if this one succeeds. The error text shown later comes from this exporter.
    if (!ok) {
        DataFormat::data_event2("File", "Export", "Slide PDF Failed");
        PDFExporter exporter(doc, true);
        exporter.setOptions(pageSize, landscape, options.background, options.toggleIcons, options.allPages);
        ok = exporter.saveDocumentToPDF(file);
        error = exporter.errorString();
    }
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        CustomMsgBox::showWarning(this, tr("Export to PDF"),
                                  tr("The slides could not be exported.") + QLatin1Char('\n') + CustomMsgBox::escaped(error));
        return;
    }
    DataFormat::data_event2("Slideshow", "SL084_Export_Slideshow_Success");
    // The file name is captured by value because the lambda runs after this function has returned.
    // With the window as context, the call is dropped if the window is destroyed within those 200
    // ms.
    QTimer::singleShot(200, Qt::CoarseTimer, this, [this, file]() { openExportedFile(file); });
}

void MainWindow::openExportedFile(const QString& path)
{
    // The conditions are tested in order: the invitation appears only if the file could be opened
    // and the reminder is due.
    if (m_mdiView && m_mdiView->openExternalUrl(QUrl::fromLocalFile(path), true) && ExportRun::isRemindPeriodDue())
        ExportRun::showPublishInvitation(this);
}

void MainWindow::printSlideShow()
{
    JXPage* page = m_mdiView ? m_mdiView->page() : nullptr;
    auto* print = findChild<PrintPage*>(QString(), Qt::FindDirectChildrenOnly);
    if (!page || !print)
        return;
    ExportRun::commitTyping(m_mdiView);
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(this, tr("Print Ramiflow Slide"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    ensureSlideListInStep(page);
    // The print page is switched to slides before it is brought up, so that it opens with the deck
    // rather than the map.
    print->setSlidePrint(true);
    jumpToBackstagePrint();
}
