/*
 * Shows a document's pages as a vertical strip of thumbnails that can be clicked, scrolled and
 * dragged into a new order. A thumbnail request is stamped and queued, the live page is copied in
 * short slices on the event loop, a thread draws the copy, and the picture is accepted only if its
 * stamp is still the latest. One page at a time goes through this path, and drawNext moves on to
 * the next. Model changes drop a copy under way and restart a delay. A drag reorders just the
 * records here; the document's order changes on release.
 */
#include "PagePreview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "CustomRClickMenu.h"
#include "DockWidget.h"
#include "JXDocXml.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "MapPainter.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "OwnThreadDrawing.h"
#include "PageOps.h"
#include "RibbonBackstageView.h"
#include "UnitUtil.h"
#include "style/StyleParams.h"
#include "style/ThemeStyle.h"
#include "WindowTheme.h"
#include "DockWidthAnimation.h"
#include "WindowDocks.h"

using Qtitan::OfficeStyle;

namespace {

// The first set of flags measures a page for its cell; the second chooses the picture area and
// what is drawn in it.
constexpr unsigned kBoundsFlags = 79;
constexpr unsigned kBitmapFlags = 80;
// Edits are drawn into the active thumbnail once they pause this long.
constexpr int kRefreshDelayMs = 300;
// The window's time a slice of a page copy takes (the slice stops at the
// first object after it): a quarter of a 16 ms frame, room for the events
// between slices.
constexpr qint64 kCopySliceNs = 4 * 1000 * 1000;

double t96()
{
    return UnitUtil::dpiScale96();
}

double sScreen()
{
    return UnitUtil::dpiScale();
}

} // namespace

PagePreview::PagePreview(QWidget* mainWindow)
    : QWidget(mainWindow), m_mainWindow(AppFrame::ofWindow(mainWindow)), m_copySliceNs(kCopySliceNs)
{
    setObjectName(QStringLiteral("pagePreview"));
    // Without a frame or view the scroll bar and timers are not created, which is why several
    // methods test them for null.
    if (!m_mainWindow || !m_mainWindow->mdiView())
        return;
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFixedWidth(int(231 * t96()));
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &PagePreview::scrollValueChanged);
    m_refreshTimer = new QTimer(this);
    // Single shot, and started again on each change, so it fires once after the last edit of a
    // burst.
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(kRefreshDelayMs);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] {
        refreshTopicData();
        // A copy dropped for the edits goes on now, redrawn or not.
        drawNext();
    });
    m_copyTimer = new QTimer(this);
    m_copyTimer->setSingleShot(true);
    // Zero means the next turn of the event loop: input and painting get their chance between two
    // slices.
    m_copyTimer->setInterval(0);
    connect(m_copyTimer, &QTimer::timeout, this, &PagePreview::copySlice);
}

PagePreview::~PagePreview()
{
    // Slides hold pointers to rectangles inside the items, so they have to end before the items
    // are deleted.
    stopSlides();
    clearItems();
    // The drawing owns its page copy; it only has to end before the program does.
    if (m_drawing)
        m_drawing->wait();
}

MdiView* PagePreview::view() const
{
    return m_mainWindow ? m_mainWindow->mdiView() : nullptr;
}

JXDocument* PagePreview::document() const
{
    MdiView* v = view();
    return v ? v->document() : nullptr;
}

void PagePreview::clearItems()
{
    // Callers stop the slides first, because a running slide points into the records freed here.
    qDeleteAll(m_items);
    m_items.clear();
}

// ---- geometry

PagePreview::CellGeometry PagePreview::cellGeometry(const QSizeF& bounds, double t, double s)
{
    // Sizes one cell; t scales the thumbnail, s the margin. The bounds must not be empty, as the
    // ratios divide by their sides. With t = s = 1 the thumbnail is 210 wide, so a 420 x 210 map
    // gives a height of 105, raised to a content height of 160. The margin is the smaller of 18
    // and 18.69, cut to 18, and the cell becomes 220 x 170.
    CellGeometry g;
    const double W = bounds.width();
    const double H = bounds.height();
    const double A = 231 * t - 10 * t - 10 * t - t;
    if (W > H) {
        g.thumbWidth = A;
        g.thumbHeight = A * H / W;
    } else {
        g.thumbHeight = A / (W / H);
        g.thumbWidth = A;
        // A tall map is capped in height but keeps the full width: 100 x 400 would need 840 and
        // gets 320. pagePicture then fits the map inside.
        if (g.thumbHeight > 320 * t)
            g.thumbHeight = 320 * t;
    }
    g.contentHeight = qMax(160 * t, g.thumbHeight);
    const double A2 = 231 * s - 20 * s - s;
    // A map smaller than the thumbnail gets a wide margin so that it is not blown up to fill it:
    // 100 units in 210 gives 55 + 25 = 80. A larger one gets at most 20 and at least 6, times s.
    const double mx = A2 > W ? (A2 - W) * 0.5 + 25 * s : qMax(6 * s, 20 * s - W / A2);
    const double ch = g.contentHeight;
    const double my = ch > H ? (ch - H) * 0.5 + 25 * s : qMax(6 * s, 20 * s - H / ch);
    g.margin = int(qMin(mx, my));
    g.cellHeight = int(10 * t + g.contentHeight);
    g.cellWidth = int(10 * t + g.thumbWidth);
    return g;
}

int PagePreview::stripWidth(bool withScrollBar, double s)
{
    // With the bar and s = 1 this is 231 + 16 - 8 = 239, the same as dockWidth.
    return withScrollBar ? int(231 * s + 16 * s - 8) : int(231 * s);
}

int PagePreview::dockWidth(bool withScrollBar, double s)
{
    return withScrollBar ? int(231 * s + 8 * s) : int(231 * s);
}

int PagePreview::contentBottom() const
{
    // In strip coordinates, without the scroll offset; 0 when there are no items.
    return m_items.isEmpty() ? 0 : m_items.last()->displayRect.bottom();
}

bool PagePreview::needsScrollBar() const
{
    return !m_items.isEmpty() && m_items.last()->layoutRect.bottom() + 5 * sScreen() > height();
}

int PagePreview::itemAt(int y) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect& r = m_items[i]->layoutRect;
        // m_scrollY is zero or negative and turns strip positions into widget positions. A cell at
        // 5 with height 170 has bottom 174, so 5 to 173 hit it. Positions in the gap before the
        // next cell at 177 give -1.
        if (m_scrollY + r.top() <= y && y < m_scrollY + r.bottom())
            return i;
    }
    return -1;
}

QImage PagePreview::pagePicture(JXPage* page, const QSize& size, int margin)
{
    if (!page || size.isEmpty())
        return QImage();
    // Runs in the drawing thread on a page of a private document, so it lays out and reads that
    // page without touching the live one. It returns a QImage because a QPixmap belongs to the
    // window's thread.
    MapPainter::ensureLaidOut(page);
    QRectF area = MapPainter::pictureArea(page, page, kBitmapFlags);
    if (area.isEmpty())
        return QImage();
    // The map with its margin, centred; the page around it (its background
    // picture or colour too) fills the rest of the thumbnail.
    area.adjust(-margin, -margin, margin, margin);
    // The smaller ratio makes the whole area fit. For a 210 x 160 picture and a 456 x 246 area it
    // is 0.46, and about 456 x 347 units are shown, with some 51 extra above and below.
    const double scale = std::min(size.width() / area.width(), size.height() / area.height());
    const QSizeF shown(size.width() / scale, size.height() / scale);
    const QRectF visible(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.scale(scale, scale);
    // Comes after the scale, so the shift is in page units and puts the corner of the visible part
    // at pixel 0, 0.
    p.translate(-visible.topLeft());
    MapPainter::draw(&p, page, visible, kBitmapFlags | MapPainter::FitSize, nullptr);
    // The painter has to let go of the picture before it is returned.
    p.end();
    return picture;
}

void PagePreview::renderItem(PageThumbItem* item, const CellGeometry& g)
{
    const QSize size(int(g.thumbWidth), int(g.contentHeight));
    // Only a change of size replaces the bitmap with a white one; otherwise the old picture stays
    // on screen until the new one is ready.
    if (item->thumbnail.size() != size) {
        item->thumbnail = QPixmap(size);
        item->thumbnail.fill(Qt::white);
    }
    // A new stamp outdates a drawing of this page that is already running. The page is queued once
    // however often it is asked for, and the latest stamp counts.
    m_wanted.insert(item->page, ++m_stamp);
    if (!m_toDraw.contains(item->page))
        m_toDraw.append(item->page);
    drawNext();
}

bool PagePreview::drawPending() const
{
    // Covers all three stages: queued, being copied, and being drawn in the thread.
    return m_drawing || m_copy || !m_toDraw.isEmpty();
}

void PagePreview::drawNext()
{
    // Keeps the work to one page at a time. The end of a drawing calls this again, so the queue
    // goes on by itself.
    if (m_drawing || m_copy)
        return;
    while (!m_toDraw.isEmpty()) {
        JXPage* page = m_toDraw.takeFirst();
        JXDocument* doc = document();
        // A queued pointer may belong to a page deleted since, so it is looked up in the document
        // before it is used. A page whose request was answered in the meantime has no entry in
        // m_wanted and is skipped.
        if (!doc || doc->indexOf(page) < 0 || !m_wanted.contains(page))
            continue;
        // An empty outline gives no cell size to draw for; the request stays in m_wanted but
        // leaves the queue.
        if (page->getOutline2(kBoundsFlags).isEmpty())
            continue;
        // Copied from the next turn of the event loop on, a slice a turn.
        m_copy = std::make_unique<JXDocXml::PageCopyInSteps>(page);
        m_copyTimer->start();
        return;
    }
}

void PagePreview::dropCopy()
{
    if (m_copyTimer)
        m_copyTimer->stop();
    if (!m_copy)
        return;
    // Read before the reset destroys the copy. The page goes to the front of the queue and keeps
    // its request, so it is the first to be copied when drawNext runs again.
    JXPage* page = m_copy->page();
    m_copy.reset();
    if (page && !m_toDraw.contains(page))
        m_toDraw.prepend(page);
}

void PagePreview::copySlice()
{
    if (!m_copy)
        return;
    JXPage* page = m_copy->page();
    JXDocument* doc = document();
    // Tested on every slice, because events handled between slices can delete the page or switch
    // the document.
    if (!page || !doc || doc->indexOf(page) < 0 || !m_wanted.contains(page)) {
        m_copy.reset();
        drawNext();
        return;
    }
    // More continues the same copy on the next turn, Lost begins the page again from the start,
    // and Done falls through to the drawing.
    switch (m_copy->writeFor(m_copySliceNs)) {
    case JXDocXml::PageCopyInSteps::More:
        m_copyTimer->start();
        return;
    case JXDocXml::PageCopyInSteps::Lost:
        m_copy = std::make_unique<JXDocXml::PageCopyInSteps>(page);
        m_copyTimer->start();
        return;
    case JXDocXml::PageCopyInSteps::Done:
        break;
    }
    // The thread draws the copy: edits go on on the live page meanwhile.
    auto copy = std::make_shared<const JXDocXml::PageCopy>(m_copy->take());
    // Released before the drawing starts, since drawNext takes a remaining m_copy as work under
    // way.
    m_copy.reset();
    // The sizes are read from the live page here and passed by value, so the thread needs nothing
    // from it.
    const CellGeometry g = cellGeometry(page->getOutline2(kBoundsFlags).size(), t96(), sScreen());
    const QSize size(int(g.thumbWidth), int(g.contentHeight));
    const int margin = g.margin;
    // No edit came while it was copied: the copy answers the latest request.
    const quint64 stamp = m_wanted.value(page);
    // The page may be deleted while the thread draws; the pointer then turns null and the picture
    // is dropped.
    QPointer<JXPage> alive(page);
    // The first function holds its data by value and builds its own document, so it stays clear of
    // the widget. The second takes the picture and works on the widget's members.
    m_drawing = drawInOwnThreadLater(
        this,
        [copy, size, margin] {
            JXDocument doc(true);
            JXPage* drawn = JXDocXml::pageFromCopy(*copy, &doc, false);
            if (!drawn)
                return QImage();
            doc.insertPage(drawn, -1);
            return pagePicture(drawn, size, margin);
        },
        [this, alive, stamp](const QImage& picture) {
            // Cleared first, or the drawNext below would see a drawing still running and return.
            m_drawing = nullptr;
            if (alive)
                thumbnailReady(alive, stamp, picture);
            drawNext();
        });
}

void PagePreview::thumbnailReady(JXPage* page, quint64 stamp, const QImage& picture)
{
    // Edited again (or gone) while it was drawn: a newer drawing follows.
    if (m_wanted.value(page) != stamp || picture.isNull())
        return;
    // The request is answered, so a leftover queue entry for this page will be skipped. The item
    // is then searched by page, because a rebuild may have replaced the records since the drawing
    // began.
    m_wanted.remove(page);
    for (PageThumbItem* item : qAsConst(m_items))
        if (item->page == page) {
            item->thumbnail = QPixmap::fromImage(picture);
            ++m_renders;
            update();
            emit thumbnailDrawn(page);
            return;
        }
}

bool PagePreview::layoutItems(const QSet<JXPage*>* render)
{
    // Places the cells from top to bottom and requests the bitmaps that are needed. A null set
    // asks for all pages; an empty set asks for just those without a bitmap. The result is false
    // at the first page with empty bounds, and from that item on the old rectangles stay.
    const double t = t96();
    int y = int(5 * t);
    for (PageThumbItem* item : qAsConst(m_items)) {
        const QRectF bounds = item->page->getOutline2(kBoundsFlags);
        if (bounds.isEmpty())
            return false;
        const CellGeometry g = cellGeometry(bounds.size(), t, sScreen());
        item->height = g.cellHeight;
        item->layoutRect = QRect(int(5 * t), y, g.cellWidth, g.cellHeight);
        // Puts the item straight into its place, dropping whatever distance a slide had left.
        item->displayRect = item->layoutRect;
        // With t = 1 and cells 170 high, the tops run 5, 177, 349: a gap of 2 between cells.
        y = int(2 * t + g.cellHeight + y);
        if (!render || render->contains(item->page) || item->thumbnail.isNull()) {
            renderItem(item, g);
            item->name = item->page->name();
        }
    }
    return true;
}

void PagePreview::fitScrollRange()
{
    if (!m_scrollBar || m_items.isEmpty())
        return;
    const double t = t96();
    const int bottom = int(contentBottom() + 5 * t);
    m_scrollBar->setFixedHeight(int(height() - 2 * t));
    // Ten cells of 170 end at 1722, plus 5 is 1727, so a widget 600 high scrolls up to 1127. When
    // everything fits this is negative, and setting the minimum to 0 afterwards lifts the maximum
    // back to 0. The order of the two calls matters.
    m_scrollBar->setMaximum(bottom - height());
    m_scrollBar->setMinimum(0);
    m_scrollBar->setPageStep(bottom / m_items.size());
}

// ---- refreshes

void PagePreview::rebuildPageItems()
{
    // Replaces all records with new ones in document order. It is the fallback for changes that
    // cannot be applied to the existing records.
    JXDocument* doc = document();
    if (!m_mainWindow)
        return;
    if (!doc || doc->pageCount() == 0 || !doc->pageByIndex(doc->activeIndex())) {
        // No map shown: no thumbnails, and no records of pages that are gone
        // (a new page at a freed address must not take an old bitmap).
        stopSlides();
        dropCopy();
        m_toDraw.clear();
        m_wanted.clear();
        clearItems();
        m_currentIndex = -1;
        m_scrollY = 0;
        fitScrollRange();
        updateScrollBar();
        update();
        return;
    }
    // Must come before clearItems, as the slides point into the records.
    stopSlides();
    // Bitmaps of pages still in the document are kept; only new pages and the
    // active one (when it changed) are drawn again.
    QHash<JXPage*, QPixmap> kept;
    for (PageThumbItem* item : qAsConst(m_items))
        if (doc->indexOf(item->page) >= 0)
            kept.insert(item->page, item->thumbnail);
    m_currentIndex = doc->activeIndex();
    clearItems();
    // Requests for pages no longer in the document go, so that a later page at the same address
    // cannot inherit one. The queue needs no such pass because drawNext checks its entries.
    for (auto it = m_wanted.begin(); it != m_wanted.end();)
        it = doc->indexOf(it.key()) < 0 ? m_wanted.erase(it) : std::next(it);
    for (JXPage* page : doc->pages()) {
        auto* item = new PageThumbItem;
        item->page = page;
        item->thumbnail = kept.value(page);
        item->name = page->name();
        m_items.append(item);
    }
    QSet<JXPage*> render;
    // The active page is drawn again only if edits are outstanding. New pages have a null bitmap
    // here, and layoutItems requests those by itself.
    if (MdiView::s_pagePreviewStale)
        render.insert(doc->page());
    const bool complete = layoutItems(&render);
    // Stays set when the layout stopped early, so a later refresh tries again.
    if (MdiView::s_pagePreviewStale && complete)
        MdiView::s_pagePreviewStale = false;
    fitScrollRange();
    if (m_currentIndex >= 0 && m_currentIndex < m_items.size())
        m_items[m_currentIndex]->isSelected = true;
    updateScrollBar();
    update();
}

void PagePreview::refreshForPageChange(int detail)
{
    // Details 3 and 4 keep the set of pages and are handled on the existing records: 4 moves the
    // selection, 3 follows a new order. Everything else rebuilds.
    if (detail != 3 && detail != 4) {
        rebuildPageItems();
        return;
    }
    JXDocument* doc = document();
    if (!doc || m_items.size() != doc->pageCount())
        return;
    m_currentIndex = doc->activeIndex();
    if (m_currentIndex < 0 || m_currentIndex >= m_items.size() || !m_mainWindow)
        return;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->isSelected = false;
    if (detail == 4) {
        m_items[m_currentIndex]->isSelected = true;
        ensureItemVisible(m_currentIndex);
        update();
        return;
    }
    // Order changed: the records follow the pages; their bitmaps stay.
    for (int i = 0; i < doc->pageCount(); ++i) {
        // Positions before i are already settled, so the search starts at i. Records A B C with
        // document order C A B go to C B A, then to C A B.
        JXPage* page = doc->pageByIndex(i);
        for (int j = i; j < m_items.size(); ++j)
            if (m_items[j]->page == page) {
                m_items.swapItemsAt(i, j);
                break;
            }
    }
    // Equal counts do not prove equal pages; if a record found no match, the strip is rebuilt.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i]->page != doc->pageByIndex(i)) {
            rebuildPageItems();
            return;
        }
    m_items[m_currentIndex]->isSelected = true;
    // An empty set, not null: the cells are placed anew without redrawing bitmaps that exist.
    QSet<JXPage*> none;
    layoutItems(&none);
    update();
}

void PagePreview::refreshCurrentPage()
{
    JXDocument* doc = document();
    // With fewer pages than records, some record points to a page that is gone, and layoutItems
    // would read it.
    if (!doc || doc->pageCount() == 0 || doc->pageCount() < m_items.size())
        return;
    m_currentIndex = doc->activeIndex();
    QSet<JXPage*> render;
    if (JXPage* active = doc->page())
        render.insert(active);
    for (PageThumbItem* item : qAsConst(m_items))
        item->isSelected = false;
    // The drawing shows the page as it is now.
    if (layoutItems(&render))
        MdiView::s_pagePreviewStale = false;
    fitScrollRange();
    if (m_currentIndex >= 0 && m_currentIndex < m_items.size())
        m_items[m_currentIndex]->isSelected = true;
    updateScrollBar();
    update();
}

bool PagePreview::refreshPending() const
{
    return m_refreshTimer && m_refreshTimer->isActive();
}

void PagePreview::refreshThumbnails()
{
    // Called on every model change: a copy under way is out of date, and the
    // page is drawn once the edits pause.
    dropCopy();
    // Starting a running timer restarts it, so edits at 0, 100 and 200 ms lead to one refresh at
    // 500. While hidden nothing is started; the Show event comes back here if edits are
    // outstanding.
    if (m_refreshTimer && isVisible())
        m_refreshTimer->start();
}

void PagePreview::refreshTopicData()
{
    // The returns below leave the flag set, so what cannot be drawn now, because the strip is
    // hidden or covered or the window is minimized, is still due later.
    if (!MdiView::s_pagePreviewStale)
        return;
    MdiView* v = view();
    if (!isVisible() || !v || !v->page() || !m_mainWindow)
        return;
    if (m_mainWindow->backstageView() && m_mainWindow->backstageView()->isVisible())
        return;
    if (m_mainWindow->frameWindow()->isMinimized())
        return;
    refreshCurrentPage();
    MdiView::s_pagePreviewStale = false;
}

void PagePreview::updateScrollBar()
{
    if (m_items.isEmpty() || !m_scrollBar)
        return;
    const double s = sScreen();
    // While a width animation holds the lock, neither the width nor the bar is touched.
    if (m_mainWindow->isPagePreviewShown() && !DockWidthAnimation::isLocked()) {
        if (needsScrollBar()) {
            setFixedWidth(stripWidth(true, s));
            m_scrollBar->show();
            m_scrollBar->raise();
            m_scrollBar->move(int(227 * s), 0);
        } else {
            setFixedWidth(stripWidth(false, s));
            m_scrollBar->hide();
        }
    }
    // Used to disable Delete Page when just one page is left.
    m_isSinglePage = m_items.size() == 1;
    update();
}

void PagePreview::updateHostWidth()
{
    if (!m_mainWindow || !m_mainWindow->isPagePreviewShown() || m_items.isEmpty())
        return;
    // The dock is fixed to the width that goes with the strip, with or without the bar.
    if (QWidget* dock = m_mainWindow->previewDock())
        dock->setFixedWidth(dockWidth(needsScrollBar(), sScreen()));
    update();
}

// ---- page edits

void PagePreview::addPageItem(bool isDobClicked)
{
    // A double click appends at the end, the menu adds behind the current page. With the last
    // argument false addPage sends no added-page notice, so the strip rebuilds itself here.
    if (!pageops::addPage(view(), m_currentIndex, isDobClicked, false))
        return;
    rebuildPageItems();
    if (!DockWidthAnimation::isLocked() && m_mainWindow->isPagePreviewShown())
        updateHostWidth();
    update();
}

void PagePreview::copyPage()
{
    pageops::copyPage(view(), m_currentIndex, false);
}

void PagePreview::delPage()
{
    if (m_items.size() < 2)
        return;
    pageops::deletePage(view(), m_currentIndex, this);
}

void PagePreview::changeCurPage(int index)
{
    pageops::switchPage(view(), index, false);
}

void PagePreview::switchPos(int oldIndex, int newIndex)
{
    // The step that carries a drag over to the document. Equal positions change nothing, so a
    // plain click can pass through here.
    pageops::movePage(view(), oldIndex, newIndex);
    updateScrollBar();
}

void PagePreview::closeSvgPreview()
{
    if (WindowDocks* dock = m_mainWindow ? m_mainWindow->get<WindowDocks>() : nullptr)
        dock->closeSlideDockWidget(false);
}

// ---- scrolling

void PagePreview::scrollValueChanged(int value)
{
    // The bar counts down from the top as a positive value, while m_scrollY is what gets added to
    // the cells, hence the sign.
    m_scrollY = -value;
    if (m_scrollBar && m_scrollBar->value() != value)
        m_scrollBar->setValue(value);
    update();
}

void PagePreview::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() != 0 && !m_items.isEmpty() && m_scrollBar) {
        const double bottom = contentBottom() + 5 * sScreen();
        // One wheel notch is 120, so it scrolls a fifth of an average cell: 1727 / 10 * 0.2 is
        // about 35 pixels.
        m_scrollY += bottom / m_items.size() * (event->angleDelta().y() / 600.0);
        m_scrollBar->setValue(int(-m_scrollY));
        // The bar limits its own value and sends no signal when it is already at an end. Without
        // this, m_scrollY would keep running past the first or last cell.
        if (m_scrollBar->value() == m_scrollBar->minimum())
            m_scrollY = 0;
        else if (m_scrollBar->value() == m_scrollBar->maximum())
            m_scrollY = -(bottom - height());
        update();
    }
    QWidget::wheelEvent(event);
}

void PagePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_scrollBar || m_items.isEmpty())
        return;
    m_scrollBar->setFixedHeight(height());
    m_scrollBar->setMinimum(0);
    m_scrollBar->setMaximum(int(contentBottom() + 5 * sScreen()) - height());
    m_scrollY = 0;
    if (m_mainWindow->isPagePreviewShown()) {
        updateScrollBar();
        if (!DockWidthAnimation::isLocked())
            updateHostWidth();
    }
}

void PagePreview::ensureItemVisible(int i)
{
    if (i < 0 || i >= m_items.size())
        return;
    const PageThumbItem* item = m_items[i];
    // Top and bottom of the cell in widget coordinates.
    const double T = m_scrollY + item->displayRect.top();
    const double B = m_scrollY + item->displayRect.bottom();
    const int h = height();
    // A cell above or across the upper edge is aligned at the top, one below or across the lower
    // edge at the bottom. In a widget 600 high, a cell from 693 to 862 with no scroll gives 600 -
    // 862 = -262. A cell that spans both edges takes the first branch.
    if ((T <= 0 && 0 <= B) || B <= 0)
        m_scrollY = -item->layoutRect.top();
    else if ((T <= h && h <= B) || T >= h)
        m_scrollY = h - item->layoutRect.bottom();
    if (m_scrollBar) {
        // Blocked so that scrollValueChanged does not overwrite the offset just computed with the
        // bar's limited value.
        const QSignalBlocker block(m_scrollBar);
        m_scrollBar->setValue(int(-m_scrollY));
    }
    update();
}

// ---- dragging

void PagePreview::startSlide(PageThumbItem* item, bool top)
{
    // The slide keeps pointers to both rectangles of the item, so the item must outlive it or
    // stopSlides must run first.
    QTimer* timer = slidesteps::start(this, m_slides, &item->displayRect, &item->layoutRect);
    connect(timer, &QTimer::timeout, this, top ? &PagePreview::timerTopFinished : &PagePreview::timerBottomFinished);
}

void PagePreview::stopSlides()
{
    slidesteps::stopAll(m_slides);
}

void PagePreview::swapWithPrevious()
{
    PageThumbItem* dragged = m_items[m_currentIndex];
    PageThumbItem* previous = m_items[m_currentIndex - 1];
    // The neighbour takes its new place by the dragged cell's height. The dragged item keeps its
    // own layoutRect, because m_dragOffset is measured from the press and is added to that
    // rectangle. Callers make sure a previous item exists.
    previous->layoutRect.translate(0, dragged->height);
    m_items.swapItemsAt(m_currentIndex, m_currentIndex - 1);
    --m_currentIndex;
    startSlide(previous, true);
}

void PagePreview::swapWithNext()
{
    PageThumbItem* dragged = m_items[m_currentIndex];
    PageThumbItem* next = m_items[m_currentIndex + 1];
    // The mirror of swapWithPrevious: the neighbour moves up, and the dragged item's layoutRect
    // again stays where the drag began.
    next->layoutRect.translate(0, -dragged->height);
    m_items.swapItemsAt(m_currentIndex, m_currentIndex + 1);
    ++m_currentIndex;
    startSlide(next, false);
}

void PagePreview::dragReorderStep()
{
    const int count = m_items.size();
    const int c = m_currentIndex;
    if (c < 0 || c >= count)
        return;
    const double s = sScreen();
    const PageThumbItem* dragged = m_items[c];
    // Edges of the dragged cell as it is now under the mouse, with the bottom drawn in a little.
    const int T = dragged->layoutRect.top() + m_dragOffset;
    const int B = int(dragged->layoutRect.bottom() + m_dragOffset - 10 * s);
    auto mid = [](const PageThumbItem* r) { return int(r->layoutRect.top() + r->height * 0.5); };
    // At most one swap per mouse move, once an edge passes a neighbour's middle. With s = 1 and
    // cells 170 high at 5, 177 and 349, the middle one swaps up at an offset of -87. The neighbour
    // then sits at 175 with its middle at 260, and the dragged bottom is at 249, so it does not
    // swap straight back.
    if (c > 0 && c < count - 1) {
        const PageThumbItem* p = m_items[c - 1];
        const PageThumbItem* n = m_items[c + 1];
        if (T <= mid(p) && (p->layoutRect.top() < T || p->layoutRect.bottom() - 10 * s >= B))
            swapWithPrevious();
        else if (B >= mid(n))
            swapWithNext();
    } else if (c == 0 && count >= 2) {
        if (B >= mid(m_items[1]))
            swapWithNext();
    } else if (c == count - 1 && count >= 2) {
        const PageThumbItem* p = m_items[c - 1];
        if (p->layoutRect.top() < T && T <= mid(p))
            swapWithPrevious();
    }
}

void PagePreview::pageItemAnimation(QTimer* timer, bool isTop)
{
    // The slide distance is the height of the dragged cell, the same amount the neighbour's
    // layoutRect was moved by; 0 if there is no valid current item.
    const int h = m_currentIndex >= 0 && m_currentIndex < m_items.size() ? m_items[m_currentIndex]->height : 0;
    // A neighbour passed on the way up slides down, hence +1 for the top case.
    slidesteps::tick(m_slides, timer, h, QPoint(0, isTop ? 1 : -1));
    update();
}

void PagePreview::timerTopFinished()
{
    // Several slides can run at once, and sender() tells which timer fired. This works only when
    // called through the signal.
    pageItemAnimation(qobject_cast<QTimer*>(sender()), true);
}

void PagePreview::timerBottomFinished()
{
    pageItemAnimation(qobject_cast<QTimer*>(sender()), false);
}

// ---- mouse

void PagePreview::mousePressEvent(QMouseEvent* event)
{
    // A right press in the middle of a drag must not change the current item.
    if (m_dragOffset != 0 && event->button() == Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int y = event->pos().y();
    if (m_items.isEmpty() || y > m_items.last()->displayRect.bottom() || y < m_items.first()->displayRect.top())
        return;
    for (PageThumbItem* item : qAsConst(m_items))
        item->isSelected = false;
    m_pressPos = event->pos();
    // Remembered for the move events: the drag offset follows the mouse only if the press was on
    // the cells.
    m_pressedOnItems = y <= m_items.last()->layoutRect.bottom();
    if (m_deleteAction)
        m_deleteAction->setEnabled(!m_isSinglePage);
    const int hit = itemAt(y);
    if (hit >= 0) {
        m_currentIndex = hit;
        m_items[hit]->isSelected = true;
        // The page is switched on press already, so the document's active index marks where a drag
        // began. A press on the page already shown does nothing.
        changeCurPage(hit);
    }
    update();
    QWidget::mousePressEvent(event);
}

void PagePreview::mouseMoveEvent(QMouseEvent* event)
{
    for (PageThumbItem* item : qAsConst(m_items))
        item->isHovered = false;
    m_hoverIndex = itemAt(event->pos().y());
    if (m_hoverIndex >= 0)
        m_items[m_hoverIndex]->isHovered = !(event->buttons() & Qt::LeftButton);
    // Small movements within a click do not count as a drag; the limit is 4 pixels times the
    // scale, both directions added.
    if ((event->buttons() & Qt::LeftButton) && (event->pos() - m_pressPos).manhattanLength() > 4 * sScreen()) {
        if (m_pressedOnItems)
            m_dragOffset = event->pos().y() - m_pressPos.y();
        // Also keeps the context menu closed until the left button is released.
        m_isDragging = true;
        dragReorderStep();
    }
    update();
    QWidget::mouseMoveEvent(event);
}

void PagePreview::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragOffset = 0;
    m_pressedOnItems = false;
    // Ends the slides before switchPos, which can lead to new rectangles or a rebuild.
    stopSlides();
    if (event->button() == Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_isDragging = false;
    JXDocument* doc = document();
    // The page became active on press, so this is the start of the drag and m_currentIndex is its
    // end. Pressed at 1 and dropped at 3, it becomes switchPos(1, 3).
    const int a = doc ? doc->activeIndex() : -1;
    if (a < 0 || a >= m_items.size() || !m_mainWindow)
        return;
    for (PageThumbItem* item : qAsConst(m_items))
        item->isSelected = false;
    if (event->button() == Qt::LeftButton && !(event->buttons() & Qt::LeftButton) && m_currentIndex >= 0
        && m_currentIndex < m_items.size()) {
        m_items[m_currentIndex]->isSelected = true;
        switchPos(a, m_currentIndex);
        // Checked again, since the move can refresh the strip and replace the records and the
        // index.
        if (m_currentIndex >= 0 && m_currentIndex < m_items.size())
            m_items[m_currentIndex]->isSelected = true;
    }
    update();
    QWidget::mouseReleaseEvent(event);
}

void PagePreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_mainWindow)
        return;
    if (!m_items.isEmpty()) {
        // Below the last cell a double click adds a page at the end; on the cells it closes the
        // preview.
        if (event->pos().y() > m_items.last()->layoutRect.bottom())
            addPageItem(true);
        else
            m_mainWindow->require<WindowDocks>()->closeSlideDockWidget(false);
    }
    QWidget::mouseDoubleClickEvent(event);
}

void PagePreview::leaveEvent(QEvent* event)
{
    if (!m_items.isEmpty()) {
        if (m_hoverIndex >= 0 && m_hoverIndex < m_items.size())
            m_items[m_hoverIndex]->isHovered = false;
        update();
        QWidget::leaveEvent(event);
    }
}

// ---- menu, style and painting

CustomRClickMenu* PagePreview::contextMenu()
{
    // Built on first use and kept, so m_deleteAction stays null until then.
    if (m_contextMenu)
        return m_contextMenu;
    m_contextMenu = new CustomRClickMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("pagePreviewMenu"));
    connect(m_contextMenu->addAction(tr("Add Page")), &QAction::triggered, this, [this]() { addPageItem(false); });
    connect(m_contextMenu->addAction(tr("Copy Page")), &QAction::triggered, this, &PagePreview::copyPage);
    m_contextMenu->addSeparator();
    m_deleteAction = m_contextMenu->addAction(tr("Delete Page"));
    connect(m_deleteAction, &QAction::triggered, this, &PagePreview::delPage);
    connect(m_contextMenu->addAction(QCoreApplication::translate("QObject", "Close preview box")), &QAction::triggered,
            this, &PagePreview::closeSvgPreview);
    m_deleteAction->setEnabled(!m_isSinglePage);
    return m_contextMenu;
}

void PagePreview::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_isDragging)
        return;
    if (!m_items.isEmpty() && event->pos().y() < m_items.last()->layoutRect.bottom() + 5 * sScreen()) {
        contextMenu();
        // The menu is reused, so the state of Delete Page is brought up to date before each popup.
        m_deleteAction->setEnabled(!m_isSinglePage);
        m_contextMenu->popup(event->globalPos());
    }
    QWidget::contextMenuEvent(event);
}

bool PagePreview::event(QEvent* event)
{
    const bool restyle = event->type() == QEvent::Show
                         || (event->type() == QEvent::StyleChange && OfficeStyle::s_isThemeSwitch);
    if (restyle && m_scrollBar) {
        // Setting a style sheet can send style events back here; the flag stops the recursion.
        if (!m_styling) {
            m_styling = true;
            m_scrollBar->setStyleSheet(scrollBarStyleSheet(ScrollBarStyleParams(18)));
            m_styling = false;
        }
        // Shown with edits pending: draw them.
        if (event->type() == QEvent::Show && MdiView::s_pagePreviewStale)
            refreshThumbnails();
        // Ends the handling here, so QWidget::event does not see these events.
        return true;
    }
    return QWidget::event(event);
}

void PagePreview::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    JXDocument* doc = document();
    // While the records and the document's pages differ in number, no cells are painted; the next
    // refresh brings them together.
    if (!doc || doc->pageCount() == 0 || !doc->page() || m_items.size() != doc->pageCount() || m_currentIndex < 0
        || m_currentIndex >= m_items.size())
        return;
    const double t = t96();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    QPainter p(this);
    const QColor border = dark ? QColor(QStringLiteral("#353738")) : QColor(QStringLiteral("#e6e6e6"));
    p.setPen(border);
    p.fillRect(QRectF(t, t, width() - 2 * t, height() - 2 * t),
               dark ? QColor(QStringLiteral("#1f1f21")) : QColor(250, 250, 252));
    for (int i = 0; i < m_items.size(); ++i) {
        // The current item is left for last, so that it lies over its neighbours while it is
        // dragged.
        if (i == m_currentIndex)
            continue;
        const PageThumbItem* item = m_items[i];
        const int x = item->displayRect.left();
        const double y = m_scrollY + item->displayRect.top();
        if (item->isHovered)
            p.fillRect(item->displayRect.translated(0, int(m_scrollY)),
                       dark ? QColor(59, 59, 59) : QColor(QStringLiteral("#efefef")));
        // The cell is 10 * t larger than its bitmap, which leaves a frame of 5 * t for the hover
        // or selection colour.
        p.drawPixmap(int(5 * t + x), int(5 * t + y), item->thumbnail);
    }
    const PageThumbItem* current = m_items[m_currentIndex];
    const int x = current->displayRect.left();
    // The drag offset applies to this item alone; the others move through their displayRect.
    const double y = m_scrollY + current->displayRect.top() + m_dragOffset;
    const WindowTheme* theme = current->isSelected ? m_mainWindow->get<WindowTheme>() : nullptr;
    if (current->isSelected)
        p.fillRect(QRect(x, int(y), current->displayRect.width(), current->displayRect.height()),
                   theme && theme->currentTheme() == 10 ? QColor(50, 51, 52) : QColor(QStringLiteral("#d2d2d2")));
    p.drawPixmap(int(5 * t + x), int(5 * t + y), current->thumbnail);
    p.setPen(border);
    p.drawLine(0, 0, int(width() - t), 0);
    p.setPen(dark ? QColor(QStringLiteral("#1f1f21")) : QColor(QStringLiteral("#ffffff")));
    p.drawLine(int(width() - t), 0, int(width() - t), int(height() - t));
}
