// Documents, pages, zoom, coordinates and repaint requests of the view.
#include "JXView.h"
#include "JXFloat.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "LayoutAction.h"
#include "MapPainter.h"
#include "PageEngine.h"
#include "TextMetrics.h"
#include "UnitUtil.h"

#include <QDir>
#include <QPainter>

// Keeps the view's document, page and tool in step and converts between page and scene coordinates
// for painting and scrolling. Switching a document or page ends editing, preview and selection
// before m_document or m_page changes, then lays the new page out. Areas to repaint gather in the
// page's dirty rect and in m_extraDirtyRect until draw() has painted or clearDirty() empties them.
// A command on the page ends in finishCommand(), which pushes the undo step and raises its events
// only if the push succeeded. setActDocument() and setActiveTool() create the view's own tool on
// first need.
JXSelectTool* JXView::selectTool() const
{
    return m_ownTool;
}

JXDocument* JXView::newDocument(bool fromFile, int tabIndex)
{
    auto* doc = new JXDocument(false);
    // the constructor appended it; put it where the tab asks
    s_documents.removeAll(doc);
    // The index counts the list without the new document: with three others open, 0 puts it first
    // and 3 last, while -1 or 4 also append.
    if (tabIndex < 0 || tabIndex > s_documents.size())
        s_documents.append(doc);
    else
        s_documents.insert(tabIndex, doc);
    doc->setView(this);
    if (!fromFile)
        doc->createPage(-1);
    return doc;
}

// Null leaves the view without a document. DocumentClosed is then raised whatever notify says; for
// a real document, notify decides whether the events and the repaint follow.
void JXView::setActDocument(JXDocument* doc, bool notify)
{
    if (isEditting())
        engineEndEditing();
    endPreview(true);
    selectItems({}, false);
    if (m_tool)
        m_tool->resetState();
    m_document = doc;
    m_page = doc ? doc->page() : nullptr;
    if (!m_page && doc && doc->pageCount() > 0) {
        doc->setActivePage(0);
        m_page = doc->page();
    }
    if (doc)
        doc->setView(this);
    if (!m_tool) {
        if (!m_ownTool)
            m_ownTool = new JXSelectTool(this);
        m_tool = m_ownTool;
    }
    // The count starts afresh here, or the next setActivePage() would compare with the former
    // document: going from 2 pages to 5 would look like PageAdded.
    m_lastPageCount = doc ? doc->pageCount() : -1;
    if (m_page)
        MapPainter::ensureLaidOut(m_page);
    if (m_float)   // >>> floating layer: the pinned notes of the shown page
        m_float->updateStaticFloatBtns(m_page, false);
    if (!doc) {
        raiseEvent(JXViewEvent::DocumentClosed);
        repaintView();
        return;
    }
    if (notify) {
        raiseEvent(JXViewEvent::PagesChanged, JXViewEvent::DocumentSwitched, doc->activeIndex());
        raiseEvent(JXViewEvent::ViewReset);
        repaintView();
    }
}

// An index outside the list gives null from docByIndex(), so the view is emptied and
// DocumentClosed is raised.
void JXView::setActDocument(int index)
{
    setActDocument(docByIndex(index), true);
}

// Deletes the document, so the view's own pointers to it and its pages are dropped first. No other
// document is made active here; if the active one goes, m_document and m_page are left null for a
// later setActDocument().
void JXView::removeDocument(JXDocument* doc)
{
    if (!doc)
        return;
    stopAutoSave(doc, true);
    const bool active = doc == m_document;
    if (active) {
        if (isEditting())
            engineEndEditing();
        endPreview(false);
        selectItems({}, false);
        if (m_tool)
            m_tool->resetState();
        m_document = nullptr;
        m_page = nullptr;
    }
    if (s_copiedPage && doc->indexOf(s_copiedPage) >= 0)
        s_copiedPage = nullptr;
    s_documents.removeAll(doc);
    delete doc;
    raiseEvent(JXViewEvent::DocumentClosed);
}

int JXView::isDocumentOpened(QString path) const
{
    // Backslashes become slashes and dot parts are resolved, so a\b\..\c and a/c match. Letter
    // case still counts.
    const QString want = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (want.isEmpty())
        return -1;
    for (int i = 0; i < s_documents.size(); ++i) {
        JXDocument* d = s_documents[i];
        const QString local = QDir::cleanPath(d->filePath().replace(QLatin1Char('\\'), QLatin1Char('/')));
        const QString remote = QDir::cleanPath(QString(d->remotePath).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if ((!local.isEmpty() && local == want) || (!remote.isEmpty() && remote == want))
            return i;
    }
    return -1;
}

int JXView::indexOfDoc(JXDocument* doc) const
{
    return s_documents.indexOf(doc);
}

JXDocument* JXView::docByIndex(int i) const
{
    return i >= 0 && i < s_documents.size() ? s_documents[i] : nullptr;
}

void JXView::addMainIdea()
{
    if (!m_page || m_page->centerTopic(true))
        return;
    auto* t = static_cast<JXMMShape*>(m_page->createObjectByType(JXKind::MainIdea, true));
    if (!t)
        return;
    if (t->type() != JXKind::MainIdea)
        t->setType(JXKind::MainIdea);
    t->text()->setPlainText(JXTool::localString(1, "Main Idea"));
    if (!m_page->isInPage(t))
        m_page->addShape(t, true);
    m_page->setCenterTopicId(t->id());
    // The size depends on the text, so it is measured after the text is set. A 120 by 40 topic
    // then gets its pin at (-60, -20), half its size from the page's (0, 0).
    const QSizeF s = measureTopicSize(t);
    t->setSize(s);
    t->setPin(QPointF(-s.width() / 2, -s.height() / 2));
    t->markLayoutDirty();
    JXLayoutMindmap::reLayoutMindMap(m_page);
    selectObject(t, false);
}

void JXView::setActivePage(JXPage* page, bool refresh, bool notify)
{
    if (!m_document || !page || m_document->indexOf(page) < 0)
        return;
    if (isEditting())
        engineEndEditing();
    endPreview(true);
    selectItems({}, false);
    findIndex = 0;
    findResults.clear();
    findPages.clear();
    m_document->setCurPage(page);
    m_page = page;
    if (m_tool)
        m_tool->resetState();
    MapPainter::ensureLaidOut(page);
    if (m_float)   // >>> floating layer: the pinned notes of the shown page
        m_float->updateStaticFloatBtns(page, false);
    if (refresh) {
        raiseEvent(JXViewEvent::ScrollRequest);
        repaintView();
    }
    if (notify) {
        // The detail comes from comparing with the count last stored: 3 then and 4 now is
        // PageAdded, 2 now is PageRemoved, an equal count is PageSwitched. With notify false the
        // stored count stays, so the difference shows up in the next notified call.
        const int count = m_document->pageCount();
        int detail = JXViewEvent::PageSwitched;
        if (m_lastPageCount >= 0 && count > m_lastPageCount)
            detail = JXViewEvent::PageAdded;
        else if (m_lastPageCount >= 0 && count < m_lastPageCount)
            detail = JXViewEvent::PageRemoved;
        m_lastPageCount = count;
        raiseEvent(JXViewEvent::PagesChanged, detail, m_document->indexOf(page));
    }
}

void JXView::setActiveTool(int type)
{
    if (!m_tool) {
        if (!m_ownTool)
            m_ownTool = new JXSelectTool(this);
        m_tool = m_ownTool;
    }
    int mode = JXTool::ModeSelect;
    switch (type) {
    case JXTool::eRelationship: mode = JXTool::ModeRelationship; break;
    case JXTool::eFloating: mode = JXTool::ModeAddFloating; break;
    case JXTool::eFormatPainter: mode = JXTool::ModeFormatPainter; break;
    default: break;
    }
    m_tool->resetOperation();
    m_tool->setMode(mode);
    // The painter copies from the stored source; the selection stands in only
    // when none was stored, a multiple selection by its reference item.
    if (type == JXTool::eFormatPainter && !m_formatPainterSource && m_selection) {
        JXMultiSel* multi = m_selection->objToMultiSel();
        m_formatPainterSource = multi ? multi->refItem() : m_selection;
    }
    setToolCursor(m_tool->cursorAt(m_lastMousePagePt, 0));
}

void JXView::zoom(double factor, bool fromFit)
{
    if (!m_page)
        return;
    factor = qBound(0.1, factor, 10.0);
    // Read before the zoom changes, so that the page point the view was scrolled to can be brought
    // back afterwards.
    const QPointF centre = fromFit ? m_page->pageRect().center() : scrollPreviewRate();
    const double before = m_page->zoomFactor();
    m_page->setZoomFactor(factor);
    // Uses the factor the page now holds, not the argument: from 1.0 to 1.5 the editor is rescaled
    // by 1.5.
    rescaleEditor(m_page->zoomFactor() / before);
    m_page->m_cornerK = factor < 0.4 ? 1 : 0;
    clearCache();
    raiseEvent(JXViewEvent::ViewReset);
    raiseEvent(JXViewEvent::SceneSizeChanged);
    scrollToPt(fromFit ? m_page->getOutline2(0x4F).center() : centre, true);
    repaintView();
}

QSize JXView::sceneIdealSize()
{
    if (!m_page)
        return QSize();
    const double scale = m_page->zoomFactor() * UnitUtil::dpiScale();
    QRectF pr = m_page->pageRect();
    if (pr.isNull()) {
        JXLayoutMindmap::extendPage(m_page);
        pr = m_page->pageRect();
    }
    const QRect vis = visibleSceneRect();
    const int extra = int(16 * UnitUtil::dpiScale());
    // Each side takes the larger of page and view. At scale 1.5 an 800 by 600 page in a 1000 by
    // 1000 view gives 1200 by 1000, plus the extra of 16 times the DPI scale.
    const int w = std::max(int(std::ceil(pr.width() * scale)), vis.width()) + extra;
    const int h = std::max(int(std::ceil(pr.height() * scale)), vis.height()) + extra;
    return QSize(w, h);
}

// Scene = page origin + (page point - page top-left) x drawScale. The page's
// top-left sits at scene (0, 0), but a page narrower or lower than the view is
// centred in it (the scene is never smaller than the view).
static QPointF pageSceneOrigin(const JXView* view)
{
    JXPage* page = view->page();
    if (!page)
        return QPointF();
    const double s = page->zoomFactor() * UnitUtil::dpiScale();
    const QSizeF scaled = page->pageRect().size() * s;
    const QSize shown = const_cast<JXView*>(view)->visibleSceneRect().size();
    // Half the spare room goes to the left and top: a view 1000 wide and a page scaled to 601 give
    // floor(199.5) = 199. A page larger than the view gives 0.
    return QPointF(std::floor(qMax(0.0, (shown.width() - scaled.width()) / 2)),
                   std::floor(qMax(0.0, (shown.height() - scaled.height()) / 2)));
}

// Without a page the point comes back unchanged. With page left -400, scale 2 and origin 10, x =
// -300 becomes 10 + 100 x 2 = 210, and sceneToPage() turns 210 back into -300.
QPointF JXView::pageToScene(QPointF p) const
{
    if (!m_page)
        return p;
    const double s = m_page->zoomFactor() * UnitUtil::dpiScale();
    return pageSceneOrigin(this) + (p - m_page->pageRect().topLeft()) * s;
}

QRectF JXView::pageToScene(QRectF r) const
{
    return QRectF(pageToScene(r.topLeft()), pageToScene(r.bottomRight()));
}

QPointF JXView::sceneToPage(QPointF p) const
{
    if (!m_page)
        return p;
    const double s = m_page->zoomFactor() * UnitUtil::dpiScale();
    return (p - pageSceneOrigin(this)) / s + m_page->pageRect().topLeft();
}

QRectF JXView::sceneToPage(QRectF r) const
{
    return QRectF(sceneToPage(r.topLeft()), sceneToPage(r.bottomRight()));
}

void JXView::draw(QPainter* painter, int flags, QRectF pageRect)
{
    if (!m_page || !painter || s_isFullTravel)
        return;
    if (isOutlineMode())
        return;
    const double s = m_page->zoomFactor() * UnitUtil::dpiScale();
    painter->save();
    QTransform t = painter->worldTransform();
    const QPointF origin = pageSceneOrigin(this);
    // The same mapping as pageToScene(), on top of the painter's own transform. Translate comes
    // before scale so that the offset counts in scene units.
    t.translate(origin.x() - m_page->pageRect().left() * s, origin.y() - m_page->pageRect().top() * s);
    t.scale(s, s);
    painter->setWorldTransform(t);
    // The margin is 2 scene units on each side, hence the division: at scale 0.5 it is 4 page
    // units.
    const QRectF clip = pageRect.adjusted(-2 / s, -2 / s, 2 / s, 2 / s);
    painter->setClipRect(clip, Qt::IntersectClip);
    MapPainter::draw(painter, m_page, clip, unsigned(flags), this);
    painter->restore();
    ++m_page->m_renderCount;
    m_page->clearDirtyRect();
    m_extraDirtyRect = QRectF();
}

void JXView::clearCache()
{
    m_pagePicture = QPixmap();
}

void JXView::clearTempData()
{
    if (m_tool)
        m_tool->dropTransientState();
    m_dropTarget = nullptr;
    m_dropAttachParent = nullptr;
    m_markUnderMouse = nullptr;
    if (m_float)   // >>> floating layer
        m_float->clearFloatingMenus();
}

void JXView::clearDirty()
{
    if (m_page)
        m_page->clearDirtyRect();
    m_extraDirtyRect = QRectF();
}

void JXView::updateFloatings()
{
    if (m_float)   // >>> floating layer: pinned notes of the page's topics
        m_float->updateStaticFloatBtns(m_page, false);
    if (m_page)
        viewUpdate(m_page->pageRect());
}

void JXView::updateFloatingsAsNeed()
{
    if (m_page && !m_page->dirtyRect().isNull())
        repaintChanged();
}

void JXView::viewUpdate(QRectF pageRect)
{
    // United with what is already pending, so that several requests before one paint are all
    // covered.
    m_extraDirtyRect |= pageRect;
    repaintChanged();
}

void JXView::viewUpdateTool(QRectF pageRect)
{
    viewUpdate(pageRect.adjusted(-4, -4, 4, 4));
}

void JXView::viewUpdateClient(bool full)
{
    if (full)
        repaintView();
    else
        repaintChanged();
}

void JXView::updateOperatingCpts(bool)
{
    if (m_selection)
        viewUpdateTool(shownRect(m_selection).adjusted(-10, -10, 10, 10));
}

void JXView::scrollToPt(QPointF pagePt, bool notify)
{
    JXPage* page = m_page;
    if (!page)
        return;
    // The view centres the point first: a ratio stored before would make the
    // point look centred already, and a clamped scroll stores what it reached.
    const QPointF before = page->scrollRatio();
    bool viewMoved = false;
    if (notify) {
        const bool queued = isInEventBatch();
        raiseEvent(JXViewEvent::ScrollRequest, qRound(pagePt.x()), qRound(pagePt.y()));
        // Inside an event batch the request is handled later, so the ratio must stay untouched for
        // the view to see the point as not yet centred. A switched page or a changed ratio means a
        // handler has already acted.
        viewMoved = queued || m_page != page || page->scrollRatio() != before;
    }
    const QRectF pr = page->pageRect();
    // When no handler moved the view, the point is stored as a share of the page rect, the inverse
    // of scrollPreviewRate(). On a page from -500 to 500, x = 0 gives 0.5. An empty rect is left
    // out because it would divide by zero.
    if (!viewMoved && pr.width() > 0 && pr.height() > 0)
        page->setScrollRatioValue(QPointF((pagePt.x() - pr.left()) / pr.width(), (pagePt.y() - pr.top()) / pr.height()));
}

QPointF JXView::scrollPreviewRate() const
{
    if (!m_page)
        return QPointF();
    const QRectF pr = m_page->pageRect();
    const QPointF r = m_page->scrollRatio();
    return QPointF(pr.left() + pr.width() * r.x(), pr.top() + pr.height() * r.y());
}

void JXView::notifyRepaint(bool full)
{
    if (full)
        repaintView();
    else
        repaintChanged();
}

// Ends a command whose undo step was opened through ActionManager. The optional layout runs before
// the push so that its changes come within the step. Without a page or a pushed step it returns
// false and raises no events of its own, which lets insertClipart() pass the result straight on.
bool JXView::finishCommand(int contentEvent, bool selectionChanged, bool relayout, int extraEvent)
{
    if (!m_page) {
        ActionManager::clearUndoAction();
        return false;
    }
    if (relayout)
        JXLayoutMindmap::reLayoutMindMap(m_page);
    if (ActionManager::s_undoAction)
        ActionManager::s_undoAction->setContentEvent(contentEvent);
    m_inOwnPush = true;
    const bool pushed = ActionManager::addUndoAction();
    m_inOwnPush = false;
    if (!pushed)
        return false;
    // the hover frame goes with the objects removed, not at the next mouse move
    if (contentEvent == JXViewEvent::ObjectsRemoved && m_tool && m_tool->hoveredObject()
        && !m_page->isInPage(m_tool->hoveredObject())) {
        viewUpdateTool(m_tool->hoveredObject()->rect().adjusted(-16, -16, 16, 16));
        m_tool->setHoveredObject(nullptr);
    }
    if (extraEvent)
        raiseEvent(extraEvent);
    if (selectionChanged)
        raiseEvent(JXViewEvent::SelectionChanged);
    // a layout inside the command may have changed the page before the last one
    const bool resized = m_page->takeRectChange();
    if (JXLayoutMindmap::lastExtendChanged() || resized)
        raiseEvent(JXViewEvent::SceneSizeChanged);
    repaintChanged();
    return true;
}

// ---- object references ------------------------------------------------------------------

JXObjectRef& JXObjectRef::operator=(JXOpeObject* object)
{
    // The reference keeps the page and the id, not the object pointer; an object without a page
    // gives an empty reference with id 0.
    JXPage* page = object ? object->page() : nullptr;
    m_page = page;
    m_id = page ? object->id() : 0;
    return *this;
}

JXOpeObject* JXObjectRef::get() const
{
    auto* page = static_cast<JXPage*>(m_page.data());
    if (!page || !m_id)
        return nullptr;
    // The id is looked up again on each call, so an object the page no longer finds gives null
    // instead of a stale pointer.
    JXObject* object = page->objectByID(m_id);
    return object ? object->objToOpeObject() : nullptr;
}
