// The model's change notices (view call-back 7) and what the view does on them.
#include "MdiView.h"

#include "AppFrame.h"

#include <QScrollBar>

#include "DoubleLinkTextTool.h"
#include "DoubleLinkedQueryDlg.h"

#include <QApplication>
#include <QMenu>
#include <QStackedWidget>
#include <QMetaObject>
#include <QTextEdit>

#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "CustomRClickMenu.h"
#include "GalleryMenu.h"
#include "JXText.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "DocumentCommands.h"
#include "LinksForCanvas.h"
#include "IdeaPanel.h"
#include "PreviewImageLabel.h"
#include "RibbonBar.h"
#include "UnitUtil.h"
#include "SlidesForCanvas.h"
#include "MarkMenusForCanvas.h"
#include "WindowForDocuments.h"
#include "FindPanelForCanvas.h"
#include "GanttForCanvas.h"
#include "PageListForCanvas.h"
#include "OutlineForCanvas.h"
#include "PageStyleForCanvas.h"
#include "TopicContentForCanvas.h"
#include "EncryptActionsForCanvas.h"
#include "FormatForCanvas.h"

namespace {

// Raises the four static flags that tell the lazily updated parts of the window that the content
// has moved on. They are shared by all MdiView instances and nothing here lowers them. Of the
// four, onViewEvent itself reads s_pagePreviewStale, in its tail, so a case that calls this also
// triggers a preview refresh.
void setChangeFlags()
{
    MdiView::s_contentChanged = true;
    MdiView::s_mapChanged = true;
    MdiView::s_pagePreviewStale = true;
    MdiView::s_slideRefreshPending = true;
}

} // namespace

// Returns false when the view cannot act on the event (no tool, no frame, or events suppressed)
// and true otherwise, also for a code without a case. What first and second mean depends on the
// code: a page point for SceneSizeChanged and ScrollRequest, a change kind for PagesChanged, the
// index of a slide show for the slide events. The function can be entered again from inside
// itself: EditingFinished runs finishTextEditing, which sends TextReplaced through here.
bool MdiView::onViewEvent(int code, int first, int second)
{
    // Anything but a move of the selection or the view may add or drop tasks.
    switch (code) {
    // A new code falls into the default branch and invalidates the task panel; add it to this list
    // only if it cannot change tasks. This switch runs before the check of s_suppressEvents, so
    // the task panel is invalidated even for events that are otherwise ignored, and m_frame has to
    // be tested here.
    case JXViewEvent::SelectionChanged:
    case JXViewEvent::MarkHover:
    case JXViewEvent::ViewReset:
    case JXViewEvent::SceneSizeChanged:
    case JXViewEvent::ScrollRequest:
    case JXViewEvent::PreviewStale:
    case JXViewEvent::MiniToolbarRefresh:
    case JXViewEvent::EditingStarted:
    case JXViewEvent::Probe:
        break;
    default:
        if (WindowForDocuments* host = m_frame ? m_frame->get<WindowForDocuments>() : nullptr)
            host->invalidateTaskPanel();
    }
    // Past this point m_tool and m_frame are set, which is why many cases below use them without a
    // test of their own.
    if (!m_tool || !m_frame || s_suppressEvents)
        return false;
    // A probe only asks whether the view would handle events now. It leaves before the cases and
    // the common tail, so it changes nothing.
    if (code == JXViewEvent::Probe)
        return true;

    switch (code) {
    case JXViewEvent::SelectionChanged:
        refreshSidePanels(JXViewEvent::SelectionChanged, NOPOS, NOPOS);
        refreshGantt(false);
        refreshActionStates(0xB61F);
        editNoteFinished(false, false);
        updateCountDisplay(nullptr);
        followSelection();
        break;
    case JXViewEvent::FormatChanged:
        setChangeFlags();
        refreshMiniToolbar();
        refreshSidePanels(JXViewEvent::FormatChanged, NOPOS, NOPOS);
        break;
    case JXViewEvent::ObjectsAdded:
    case JXViewEvent::ObjectsRemoved:
    case JXViewEvent::ContentChanged:
        setChangeFlags();
        // Done before the refreshes below, so that the panels and the chart are not rebuilt while
        // the document commands still hold pointers to removed objects.
        if (code == JXViewEvent::ObjectsRemoved)
            if (DocumentCommands* documents = this->documents())
                documents->dropStalePointers();
        // Added, removed and changed objects all reach the panel as ContentChanged, so the panel
        // cannot tell them apart.
        refreshSidePanels(JXViewEvent::ContentChanged, first, second);
        refreshGantt(true);
        clearSpaceMoveScrollData(5000, false);
        // Without a selection the status bar counts the page's topics.
        if (!m_selection)
            updateCountDisplay(nullptr);
        break;
    case JXViewEvent::MarkClicked:
        if (MarkMenusForCanvas* marks = m_frame ? m_frame->get<MarkMenusForCanvas>() : nullptr)
            marks->showMarkMenu();
        break;
    case JXViewEvent::MarksChanged:
        setChangeFlags();
        refreshSidePanels(JXViewEvent::MarksChanged, NOPOS, NOPOS);
        refreshGantt(true);
        if (m_document)
            m_document->setModified(true, false);
        break;
    case JXViewEvent::MarkHover:
        if (MarkMenusForCanvas* marks = m_frame ? m_frame->get<MarkMenusForCanvas>() : nullptr)
            marks->showMarkToolTip();
        break;
    case JXViewEvent::ModifiedChanged:
        if (m_document)
            armAutoSave(m_document);
        refreshActionStates(0x1);
        break;
    case JXViewEvent::DocumentClosed:
        if (m_noteEditor) {
            // The note is finished while m_noteEditor still points to its editor. The pointer is
            // dropped afterwards in either case, visible or not.
            if (m_noteEditor->isVisible())
                editNoteFinished(true, false);
            m_noteEditor = nullptr;
        }
        closeTransientEditors();
        // The event can arrive with m_document still set. Then only the cache is dropped; the
        // panels and the chart are refreshed here when no document is left.
        if (m_document) {
            clearCache();
        } else {
            refreshSidePanels(JXViewEvent::DocumentClosed, NOPOS, NOPOS);
            refreshGantt(true);
        }
        refreshActionStates(0x10823);
        emit shownPageChanged();
        break;
    case JXViewEvent::PagesChanged:
        if (m_noteEditor && m_noteEditor->isVisible())
            openNoteEditor(nullptr);
        closeTransientEditors();
        clearTempData();
        // The model reports the change kind in first; the new page is the active
        // one. A kind brings the page bar and the page list up to date.
        if (m_page && first != 0) {
            // When first is 0 these three bars stay as they are, but the rest of the case still
            // runs.
            m_frame->refreshPageBar();
            m_frame->refreshPreviewDock(first);
            refreshOutlinePageBar(true);
        }
        if (m_document) {
            if (FindPanelForCanvas* find = m_frame->get<FindPanelForCanvas>())
                find->clearFindHighlights();
            // The order matters: QGraphicsView derives the scroll bar ranges from the scene
            // rectangle, so the scene is fitted first and the scroll position restored after it.
            // The other way round, the position would be clamped to the range of the old page.
            clearCache();
            fitSceneToIdealSize();
            restorePageScroll();
            refreshSidePanels(JXViewEvent::PagesChanged, NOPOS, NOPOS);
            refreshGantt(true);
            if (PageStyleForCanvas* styles = m_frame->get<PageStyleForCanvas>())
                styles->updateRecentColorGalleries(false);
            refreshActionStates(0xFEDF);
            updateFloatings();
            // The topic-link pop-ups belong to the old page.
            if (LinksForCanvas* links = m_frame->get<LinksForCanvas>())
                links->hideSearchPopup();
            DoubleLinkedQueryDlg::hideShown();
            DoubleLinkTextTool::getIns()->pageShown();
        }
        if (!m_selection)
            updateCountDisplay(nullptr);
        if (OutlineForCanvas* outline = m_frame->get<OutlineForCanvas>())
            outline->updateOutlineView(QStringLiteral("eET_Page_Changed"));
        // Emitted after the panels above have been brought up to date, and also when there is no
        // document.
        emit shownPageChanged();
        break;
    case JXViewEvent::ViewReset:
        clearCache();
        fitSceneToIdealSize();
        restorePageScroll();
        m_tool->dropTransientState();
        updateFloatings();
        hideMiniToolbarWhileScrolling();
        refreshActionStates(0x4000);
        if (!m_selection)
            updateCountDisplay(nullptr);
        // An open text editor has to follow its text when the view is reset. A reset that arrives
        // while m_placingEditor is set is left out, so that placing the editor does not start
        // another placing.
        if (isEditting() && !m_placingEditor)
            followEditedText(true, QRectF(), QRectF(), QRectF());
        break;
    case JXViewEvent::PageFormatChanged:
        setChangeFlags();
        refreshActionStates(0x80);
        refreshActionStates(0x40);
        refreshMiniToolbar();
        break;
    case JXViewEvent::SceneSizeChanged:
        // While updates are suspended the event is dropped, not queued: neither the fit nor the
        // scroll is made up for here.
        if (!m_updatesSuspended) {
            clearCache();
            // The rectangle and the scroll values are taken before the fit, as the tests below
            // compare against them. Either difference is enough for a whole repaint: a scene
            // widened from 2000 to 2400 with the bars still at 300 repaints, and so does an
            // unchanged scene whose bar went from 300 to 340.
            const QRectF scene0 = scene()->sceneRect();
            const QPoint scroll0(horizontalScrollBar()->value(), verticalScrollBar()->value());
            fitSceneToIdealSize();
            // in a step, a page grown or shrunk at its top or left keeps what the
            // view shows in place (when the bars were not moved meanwhile)
            if (m_repaintReportedOnly
                && QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) == scroll0)
                keepPageContentInPlace();
            // the page moved within the scene: the selection stays in view, and
            // what the viewport shows is stale everywhere (a whole repaint only then:
            // it is the costly part of an edit in a large window)
            if (!centreOnPagePoint(first, second))
                followSelection();
            // (within a step that repaints what it reported, the step checks
            // whether the page's content moved in the view)
            if (!m_repaintReportedOnly
                && (scene()->sceneRect() != scene0
                    || QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) != scroll0))
                viewport()->update();
        }
        break;
    case JXViewEvent::ScrollRequest:
        // A usable page point wins. Without a page, or with NOPOS in either coordinate, the view
        // goes back to the page's stored scroll position.
        if (!centreOnPagePoint(first, second))
            restorePageScroll();
        hideMiniToolbarWhileScrolling();
        break;
    // Raises just the preview flag; the common tail acts on it within this same call.
    case JXViewEvent::PreviewStale:
        s_pagePreviewStale = true;
        break;
    case JXViewEvent::TasksChanged:
        refreshSidePanels(JXViewEvent::TasksChanged, NOPOS, NOPOS);
        refreshGantt(true);
        break;
    case JXViewEvent::MarkGroupsChanged:
    case JXViewEvent::TagsChanged:
        refreshSidePanels(code, NOPOS, NOPOS);
        refreshGantt(false);
        break;
    case JXViewEvent::EndEditing:
        // While the tool is in the middle of an operation the request is dropped and not repeated
        // later.
        if (!m_tool->isToolOperating())
            endEditing();
        break;
    case JXViewEvent::SlideChanged:
        // first names the slide show and second the slide. Changes in a show other than the active
        // one do not touch the slide panel.
        if (m_page && first == m_page->slideSheet().indexOf(m_page->slideSheet().actSlideShow()))
            if (SlidesForCanvas* slides = m_frame->get<SlidesForCanvas>())
                slides->updateSlideItem(first, second);
        break;
    case JXViewEvent::SlideDeckChanged:
        // The panel is rebuilt only for the active slide show, and second equal to 1 asks for the
        // dock to be shown. The action states below are refreshed for any show.
        if (m_page && first == m_page->slideSheet().indexOf(m_page->slideSheet().actSlideShow())) {
            const bool showDock = second == 1;
            m_frame->require<SlidesForCanvas>()->refreshSlidePanel(showDock);
        }
        refreshActionStates(0x2000);
        break;
    case JXViewEvent::MiniToolbarRefresh:
        refreshMiniToolbar();
        break;
    case JXViewEvent::ThemeApplied:
        setChangeFlags();
        refreshSidePanels(JXViewEvent::ThemeApplied, NOPOS, NOPOS);
        refreshGantt(false);
        break;
    case JXViewEvent::TextReplaced:
        setChangeFlags();
        refreshActionStates(0x2);
        refreshSidePanels(JXViewEvent::TextReplaced, NOPOS, NOPOS);
        refreshGantt(true);
        break;
    case JXViewEvent::PicturesChanged:
        setChangeFlags();
        refreshSidePanels(JXViewEvent::PicturesChanged, NOPOS, NOPOS);
        refreshGantt(false);
        break;
    case JXViewEvent::ShapeColorApplied:
    case JXViewEvent::PageStyleApplied:
        setChangeFlags();
        if (PageStyleForCanvas* styles = m_frame->get<PageStyleForCanvas>())
            styles->updateRecentColorGalleries(false);
        refreshActionStates(0x80);
        refreshSidePanels(code, NOPOS, NOPOS);
        break;
    case JXViewEvent::TextColorApplied:
        setChangeFlags();
        if (PageStyleForCanvas* styles = m_frame->get<PageStyleForCanvas>())
            styles->updateRecentColorGalleries(true);
        break;
    case JXViewEvent::BackgroundRemoved:
        setChangeFlags();
        refreshActionStates(0x80);
        break;
    case JXViewEvent::EditingStarted:
        // finishTextEditing takes the text from m_editedText, so it is recorded here, before
        // editing begins. The owner is scrolled into view first, so that the editor opens over a
        // topic already on screen.
        m_editedText = m_editText;
        if (m_editText && m_editText->owner())
            scrollPageRectIntoView(m_editText->owner()->rect());
        beginTextEditing(first, second);
        break;
    case JXViewEvent::EditingFinished:
        finishTextEditing(first, second);
        // The editor is hidden by now, so the focus goes back to the canvas and the keys reach it
        // again.
        setFocus(Qt::OtherFocusReason);
        break;
    case JXViewEvent::UndoStateChanged:
        if (m_tool)
            m_tool->updateScaleEdgeAreas(QVector<QRectF>());
        refreshActionStates(0x8020);
        if (auto* ideas = qobject_cast<IdeaPanel*>(m_ideaPanel.data()); ideas && first == 0 && isViewFullScreen())
            ideas->setIdeaSheet(m_document, 0);
        s_pagePreviewStale = true;
        // A second of 1 leaves s_contentChanged as it was, while the preview and map flags are
        // raised either way.
        if (second != 1)
            s_contentChanged = true;
        s_mapChanged = true;
        break;
    case JXViewEvent::ModifiedWithoutUndo:
        if (m_document)
            m_document->setModified(true, false);
        setChangeFlags();
        break;
    default:
        break;
    }

    // Common tail: the page preview re-reads the topics until it clears the flag.
    if (s_pagePreviewStale)
        refreshVisiblePagePreview();
    // In this mode these five codes hand the keyboard focus back to the canvas. EditingFinished
    // does so in its own case whatever the mode.
    if (JXVersion::isKoSpecialProcessing()
        && (code == JXViewEvent::ThemeApplied || code == JXViewEvent::TextReplaced
            || code == JXViewEvent::ShapeColorApplied || code == JXViewEvent::TextColorApplied
            || code == JXViewEvent::BackgroundRemoved))
        setFocus(Qt::OtherFocusReason);
    return true;
}

void MdiView::refreshSidePanels(int code, int first, int second)
{
    // The side panel takes the code alone; positions are not used by it.
    Q_UNUSED(first)
    Q_UNUSED(second)
    if (!m_frame)
        return;
    m_frame->updateSidePanel(code);
    m_frame->updateSidePanelButtons();
    // The marks in the idea panel follow the selection only in full screen and while the panel is
    // visible. qobject_cast gives null for a missing panel or one of another class, so both are
    // skipped.
    if (code == JXViewEvent::SelectionChanged && m_selection && isViewFullScreen())
        if (auto* ideas = qobject_cast<IdeaPanel*>(m_ideaPanel.data()); ideas && ideas->isVisible())
            ideas->updateMarkedIdeas();
}

void MdiView::refreshGantt(bool full)
{
    // Whole chart after an edit, only the current row after a selection.
    if (GanttForCanvas* gantt = m_frame ? m_frame->get<GanttForCanvas>() : nullptr)
        gantt->refreshGanttView(full);
}

void MdiView::refreshActionStates(unsigned mask)
{
    if (m_frame)
        m_frame->updateActionStates(int(mask));
}

void MdiView::refreshMiniToolbar()
{
    if (m_frame)
        if (FormatForCanvas* format = m_frame->get<FormatForCanvas>())
            format->updateMiniToolbar();
}

// The result tells whether the point was usable, not whether the view scrolled: a point already at
// the centre also gives true, and callers then skip their fallback.
bool MdiView::centreOnPagePoint(int x, int y)
{
    if (!m_page || x == NOPOS || y == NOPOS)
        return false;
    const QPointF ratio = m_page->scrollRatio();
    const QPointF centre = ratioToPagePoint(ratio.x(), ratio.y());
    const QPointF target(x, y);
    // The distance is the sum of the horizontal and vertical offsets, and small ones are ignored
    // so that rounding in the ratio does not make the view jitter. With the centre at (100.5,
    // 200.4), a target of (101, 201) is 1.1 away and stays put, while (102, 201) is 2.1 away and
    // scrolls.
    if ((centre - target).manhattanLength() > 1.8) {
        const QPointF scene = pageToScene(target);
        scrollToScenePoint(scene.x(), scene.y());
    }
    return true;
}

// A topic chosen with the keys, inserted, found or restored by undo comes into
// view; a selection made with the mouse is on screen already.
void MdiView::followSelection()
{
    // Any one of these conditions leaves the view where it is. Scrolling with a button held or a
    // tool at work would move the page under the pointer in the middle of a drag.
    if (!m_selection || m_selection->objToMultiSel() || isEditting() || QApplication::mouseButtons() != Qt::NoButton
        || (m_tool && m_tool->isToolOperating()))
        return;
    scrollPageRectIntoView(m_selection->rect());
}

// Shared by DocumentClosed and PagesChanged, which both leave the pop-up preview and the shown
// comment without their topic. It copes with a missing frame or component, so it can run at any
// stage of closing.
void MdiView::closeTransientEditors()
{
    if (PreviewImageLabel* preview = m_preview) {
        if (preview->isVisible()) {
            // The member is cleared before hide and close, so code that these calls set off no
            // longer finds the preview through m_preview.
            m_preview = nullptr;
            preview->hide();
            preview->close();
        }
    }
    if (m_frame) {
        if (TopicContentForCanvas* topics = m_frame->get<TopicContentForCanvas>())
            topics->updateShapeComment(nullptr, false, true);
        if (EncryptActionsForCanvas* encrypt = m_frame->get<EncryptActionsForCanvas>())
            encrypt->updateEncryptAction();
    }
    updateCountDisplay(nullptr);
}

void MdiView::refreshVisiblePagePreview()
{
    // The page previews are the first page of the left dock's stack.
    if (!m_frame || !m_frame->isPagePreviewShown())
        return;
    // When the previews are hidden this line is not reached and s_pagePreviewStale stays raised,
    // so the tail of onViewEvent tries again at each later event until the dock is shown.
    if (PageListForCanvas* pages = m_frame->get<PageListForCanvas>())
        pages->refreshPageThumbnails();
}

// ---- end of in-place editing --------------------------------------------------------

void MdiView::finishTextEditing(int textChanged, int second)
{
    // The editing state and the editor widget are put away before the test for a document and
    // page, so the editor disappears even when there is nothing left to write to.
    Qtitan::RibbonBar::s_isViewEditing = false;
    if (QTextEdit* editor = JXText::s_richEdit) {
        editor->hide();
        // The editor and its QTextDocument are separate objects with separate signals, so both are
        // blocked; blocking one would not silence the other. They are still blocked when this
        // function returns.
        editor->blockSignals(true);
        editor->document()->blockSignals(true);
        // The scale is cut to a whole number and kept at 1 or more: 1.75 gives a cursor 1 pixel
        // wide, 2.0 gives 2, and 0.5 would give 0 but is raised to 1.
        editor->setCursorWidth(qMax(1, int(UnitUtil::dpiScale())));
    }
    // The text is copied to a local before the member is cleared, because the label repair at the
    // end still needs it. The cast gives null if the text is gone, and that part is then skipped.
    auto* text = qobject_cast<JXText*>(m_editedText.data());
    m_editedText = nullptr;
    if (!m_document || !m_page)
        return;
    restoreEditZoom();

    // Sent as a nested event, after the zoom is restored, so the panels and the chart refresh with
    // the view back at its normal zoom.
    onViewEvent(JXViewEvent::TextReplaced, textChanged, second);
    if (JXTool* tool = m_tool) {
        if (m_selection && m_selection->objToMMShape())
            tool->processCrossShape(tool, QRectF());
        tool->dropTransientState();
    }
    // An edit that ended without a change does not mark the document as modified here.
    if (textChanged)
        m_document->setModified(true, false);

    if (text) {
        viewUpdateTool(sceneToPage(QRectF(visibleSceneRect())));
        JXItem* owner = text->owner();
        // The text is trimmed first, so a label of only spaces or line breaks counts as empty. The
        // owner must still be on the page, as a relationship already taken off it needs no new
        // layout.
        if (text->plainText().trimmed().isEmpty() && owner && owner->type() == JXKind::Relationship && m_page->isInPage(owner)) {
            // An emptied relationship label gets its placeholder back.
            text->setPlainText(JXTool::localString(7, "Label"));
            // The old size is discarded and the format applied again before the owner is laid out;
            // otherwise the layout could still use the measurements of the empty text.
            text->invalidateSize();
            text->setTextFormat(text->textFormat(), 0xFFF0);
            owner->layoutForShapeChanged();
        }
    }
    // Comes last so that the repaint also covers a label restored just above.
    repaintChanged();
}
