// Canvas view: scroll bars and the page's scroll ratio, painting, resizing,
// centring on the main topic and zooming at the cursor.
#include "MdiView.h"

#include "AppFrame.h"


#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "MapPainter.h"
#include "OfficeStyle.h"
#include "PreviewImageLabel.h"
#include "QtitanRibbon.h"
#include "RibbonBackstageView.h"
#include "StyleParams.h"
#include "../widgets/style/ThemeStyle.h"
#include "UnitUtil.h"
#include "FormatForCanvas.h"
#include "FindPanelForCanvas.h"

#include <QAction>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace {
int g_spaceMoveCount = 0;
// Measures the time between two unforced calls of clearSpaceMoveScrollData. Like the other
// variables here it belongs to the file, so the views share it.
QElapsedTimer g_spaceMoveCheck;
// Scene size before the latest zoomAtCursor; 0 means that none has run yet.
double g_prevSceneW = 0;
double g_prevSceneH = 0;
}

// ---- scroll bars and the page's ratio -------------------------------------------

void MdiView::storeScrollRatio(bool horizontal)
{
    if (!scene() || !m_page)
        return;
    // A scroll by the user ends the edit. Code that scrolls on its own account sets the flag
    // first, so that the edit goes on.
    if (!m_keepEditingOnScroll) {
        endEditing();
        commitPendingInput();
    }
    // One axis is stored per call: a horizontal move leaves the vertical ratio alone, and the
    // other way round.
    if (storeCentreRatio(horizontal, !horizontal))
        hideMiniToolbarWhileScrolling();
}

bool MdiView::storeCentreRatio(bool horizontal, bool vertical)
{
    if (!scene() || !m_page)
        return false;
    const QRectF sr = scene()->sceneRect();
    if (sr.width() <= 0 || sr.height() <= 0)
        return false;
    // The ratio says which point of the scene lies in the middle of the viewport. A middle at x
    // 1000 in a scene 2000 wide stores 0.5, which restorePageScroll turns back into 1000.
    const QPointF c = mapToScene(QPoint(qRound(viewport()->width() * 0.5), qRound(viewport()->height() * 0.5)));
    // Starts from the stored ratio, so an axis that was not asked for keeps its value.
    QPointF ratio = m_page->scrollRatio();
    if (horizontal)
        ratio.setX(c.x() / sr.width());
    if (vertical)
        ratio.setY(c.y() / sr.height());
    m_page->setScrollRatioValue(ratio);
    return true;
}

void MdiView::horiScrollBarMoved()
{
    storeScrollRatio(true);
}

void MdiView::verScrollBarMoved()
{
    storeScrollRatio(false);
}

void MdiView::horiScrollBarValueChanged()
{
    // m_scrollSync is set while code moves the bars. Without the test such a move would count as
    // scrolling by the user, end the edit and overwrite the ratio being restored.
    if (!m_scrollSync)
        horiScrollBarMoved();
}

void MdiView::verScrollBarValueChanged()
{
    if (!m_scrollSync)
        verScrollBarMoved();
    // The product is cut to a whole number: a scale of 1.25 gives a step of 37.
    verticalScrollBar()->setSingleStep(int(30 * UnitUtil::dpiScale96()));
}

QPoint MdiView::pageToViewport(QPointF pagePoint)
{
    return mapFromScene(JXView::pageToScene(pagePoint));
}

void MdiView::scrollToScenePoint(double x, double y)
{
    if (width() < 2 || height() < 2 || !scene() || !m_page)
        return;
    const QRectF sr = scene()->sceneRect();
    // An empty scene would divide by zero, so the ratio stays as it is and just the bars are
    // moved. The ratio is stored first because centreScrollBarsOn corrects it when a bar cannot
    // reach the point.
    if (sr.width() > 0 && sr.height() > 0)
        m_page->setScrollRatioValue(QPointF(x / sr.width(), y / sr.height()));
    centreScrollBarsOn(x, y);
}

void MdiView::restorePageScroll()
{
    if (width() <= 1 || height() <= 1 || !scene() || !m_page)
        return;
    // The ratio is applied to the scene as it is now, so a caller that changes the scene size has
    // to do so before calling this.
    const QRectF sr = scene()->sceneRect();
    const QPointF r = m_page->scrollRatio();
    const double x = sr.width() * r.x();
    const double y = sr.height() * r.y();
    centreScrollBarsOn(x, y);
}

void MdiView::centreScrollBarsOn(double x, double y)
{
    // A bar's value is the left or top edge shown, half a viewport before the middle: x 1000 in a
    // viewport 800 wide asks for 600.
    const int h = qRound(x - viewport()->width() * 0.5);
    const int v = qRound(y - viewport()->height() * 0.5);
    m_scrollSync = true;
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
    // A clamped bar shows another point: store what is really shown.
    const bool keep = m_keepEditingOnScroll;
    // The slots below are called directly, past the m_scrollSync test, and would end an edit
    // without this flag.
    m_keepEditingOnScroll = true;
    // If 600 was asked for but the bar ends at 500, the middle shown is 900 rather than 1000, and
    // in a scene 2000 wide the ratio is corrected from 0.5 to 0.45.
    if (horizontalScrollBar()->value() != h)
        horiScrollBarMoved();
    if (verticalScrollBar()->value() != v)
        verScrollBarMoved();
    // Put back to the earlier value rather than to false, as a caller may have set the flag for a
    // longer stretch.
    m_keepEditingOnScroll = keep;
    m_scrollSync = false;
}

namespace {
// How far [lo, hi] must move to lie inside [viewLo + margin, viewHi - margin];
// nothing when it is wholly shown already. A span longer than the view shows
// its start.
double followShift(double lo, double hi, double viewLo, double viewHi, double margin)
{
    if (lo >= viewLo && hi <= viewHi)
        return 0;
    const double room = viewHi - viewLo - 2 * margin;
    // A span that does not fit between the margins moves only if its start is out of view or
    // inside the far margin; otherwise it would jump while the user reads along it.
    if (hi - lo > room) {
        if (lo >= viewLo && lo < viewHi - margin)
            return 0;
        return lo - (viewLo + qMax(0.0, margin));
    }
    // With a view from 100 to 900 and a margin of 40, a span from 20 to 200 gives 20 - 140 = -120,
    // and one from 700 to 950 gives 950 - 860 = 90.
    if (lo < viewLo + margin)
        return lo - (viewLo + margin);
    return hi - (viewHi - margin);
}
} // namespace

bool MdiView::scrollPageRectIntoView(const QRectF& pageRect)
{
    if (!m_page || !scene() || !pageRect.isValid() || viewport()->width() < 2 || viewport()->height() < 2)
        return false;
    // A topic just added may lie beyond the scene the view knows of.
    fitSceneToIdealSize();
    const QRectF target = JXView::pageToScene(pageRect);
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    // A quarter of the shorter side is the most a margin may take, so the two margins leave at
    // least half the view. A view 800 by 120 at scale 1 gets 30 instead of 40.
    const double margin = qMin(40 * UnitUtil::dpiScale(), qMin(shown.width(), shown.height()) / 4);
    const int dx = qRound(followShift(target.left(), target.right(), shown.left(), shown.right(), margin));
    const int dy = qRound(followShift(target.top(), target.bottom(), shown.top(), shown.bottom(), margin));
    if (dx == 0 && dy == 0)
        return false;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // Kept to find out whether the bars really moved. A bar at its end ignores the shift, and then
    // no ratio is stored for it and the result can be false.
    const int oldH = h->value();
    const int oldV = v->value();
    const bool keep = m_keepEditingOnScroll;
    m_scrollSync = true;
    h->setValue(oldH + dx);
    v->setValue(oldV + dy);
    m_scrollSync = false;
    // The page remembers where it is shown; an edit in progress goes on.
    m_keepEditingOnScroll = true;
    if (h->value() != oldH)
        horiScrollBarMoved();
    if (v->value() != oldV)
        verScrollBarMoved();
    m_keepEditingOnScroll = keep;
    return h->value() != oldH || v->value() != oldV;
}

void MdiView::fitSceneToIdealSize()
{
    if (!scene())
        return;
    const QSize ideal = sceneIdealSize();
    if (ideal.isEmpty())
        return;
    const QRectF sr = scene()->sceneRect();
    if (std::abs(ideal.width() - qRound(sr.width())) > 5 || std::abs(ideal.height() - qRound(sr.height())) > 5) {
        const int m = int(16 * UnitUtil::dpiScale());
        // A new scene rectangle changes the range of the bars and can move them, which must not
        // pass for scrolling by the user.
        m_scrollSync = true;
        scene()->setSceneRect(0, 0, ideal.width() - m, ideal.height() - m);
        m_scrollSync = false;
    }
}

void MdiView::hideMiniToolbarWhileScrolling()
{
    if (!m_frame || !m_selection)
        return;
    FormatForCanvas* format = m_frame->get<FormatForCanvas>();
    QWidget* mini = format ? format->miniToolbarWidget() : nullptr;
    if (!mini)
        return;
    mini->hide();
    // Made at the first scroll and used again afterwards; the view owns it as its parent.
    if (!m_miniToolbarTimer) {
        m_miniToolbarTimer = new QTimer(this);
        m_miniToolbarTimer->setInterval(100);
        connect(m_miniToolbarTimer, &QTimer::timeout, this, [this] {
            // Waits until scrolling has been quiet for 400 ms. After a last scroll at 1000 ms the
            // ticks at 1100, 1200 and 1300 return here, and the one at 1400 stops the timer and
            // lets the toolbar be updated.
            if (QDateTime::currentMSecsSinceEpoch() - m_lastScrollMs < 400)
                return;
            m_miniToolbarTimer->stop();
            if (m_frame)
                if (FormatForCanvas* format = m_frame->get<FormatForCanvas>())
                    format->updateMiniToolbar();
        });
    }
    m_lastScrollMs = QDateTime::currentMSecsSinceEpoch();
    m_miniToolbarTimer->start();
}

void MdiView::clearSpaceMoveScrollData(int ms, bool isForced)
{
    if (!m_tool)
        return;
    if (!isForced) {
        if (!m_tool->m_spaceMoveMode)
            return;
        // Each unforced call restarts the clock, so what counts is the gap since the call before
        // and not the time since the mode began. With ms 200, calls at 0, 150 and 300 keep the
        // mode, and one at 600 ends it. The very first call starts the clock and counts as 0.
        const qint64 elapsed = g_spaceMoveCheck.isValid() ? g_spaceMoveCheck.restart() : (g_spaceMoveCheck.start(), 0);
        if (elapsed <= ms)
            return;
    }
    g_spaceMoveCount = 0;
    m_tool->m_spaceMoveDistance = 0;
    m_tool->m_spaceMoveMode = false;
}

void MdiView::hiddenScrollbar()
{
    JXConfig* cfg = JXDocument::s_config ? JXDocument::s_config : &JXConfig::instance();
    // Run from a menu action, the option is changed first, and a checked action means hidden bars.
    // Called in another way, the option is just applied.
    if (auto* act = qobject_cast<QAction*>(sender()))
        cfg->showScrollBars = !act->isChecked();
    const Qt::ScrollBarPolicy policy = cfg->showScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void MdiView::updateScrollerCol()
{
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (!v || !h)
        return;
    ScrollBarStyleParams vp(18);
    ScrollBarStyleParams hp(19);
    const QString bg = Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("rgb(25, 25, 25)")
                                                               : QStringLiteral("rgb(255, 255, 255)");
    vp.backgroundColor = bg;
    hp.backgroundColor = bg;
    v->setStyleSheet(scrollBarStyleSheet(vp));
    h->setStyleSheet(scrollBarStyleSheet(hp));
}

// ---- painting and resizing ------------------------------------------------------

namespace {

// True when the paint hides every pixel under it.
bool coversPixels(const JXPaint& fill)
{
    switch (fill.type()) {
    case JXPaint::Solid:
        return fill.getSolidColor().qColor().alpha() == 255;
    case JXPaint::Linear:
    case JXPaint::Radial:
    case JXPaint::Rectangular:
    case JXPaint::PathGradient:
        // One translucent stop is enough to let old pixels through. A gradient without stops
        // paints nothing to rely on and counts as not covering.
        for (const JXGradientStop& stop : fill.stops())
            if (stop.color.qColor().alpha() < 255)
                return false;
        return fill.stopCount() > 0;
    default:
        return false;
    }
}

} // namespace

void MdiView::paintEvent(QPaintEvent* event)
{
    bool covered = false;
    if (m_frame)
        if (auto* rb = m_frame->ribbonBar())
            if (QWidget* bs = rb->backstageView())
                covered = bs->isVisible();
    // m_painting stops a paint that starts while another is running: such a call returns without
    // opening a second painter. In the other cases the exposed part still has to be filled,
    // because the viewport keeps its old pixels.
    if (m_painting || Qtitan::OfficeStyle::s_isOutlineMode || JXView::s_isFullTravel || !m_page || covered) {
        // No page drawn: the plain background, as a widget that paints part
        // of itself gets.
        if (!m_painting) {
            QPainter painter(viewport());
            painter.fillRect(event->rect(), viewport()->palette().brush(viewport()->backgroundRole()));
        }
        return;
    }
    m_painting = true;
    {
        // The painter lives in its own block so that it has ended before the base class paints. A
        // device can have just one active painter.
        QPainter painter(viewport());
        const int mode = m_page->displayMode();
        const bool surroundMode = mode == 1 || mode == 2 || mode == 5;
        const JXPaint fill = m_page->getFillFormat();
        // The viewport keeps its old pixels: under a fill they show through
        // (a transparent colour), the page lies on white. A translucent
        // colour is laid once over all of it, not again for each part drawn.
        int drawFlags = 0;
        if (!fill.isNone() && !coversPixels(fill)) {
            painter.fillRect(event->rect(), Qt::white);
            if (fill.type() == JXPaint::Solid) {
                painter.fillRect(event->rect(), fill.getSolidColor().qColor());
                drawFlags = MapPainter::NoBackground;
            }
        }
        // A translucent solid colour has been laid already and would come out darker if filled
        // again, hence the test of drawFlags.
        if (drawFlags == 0 && (fill.type() != 0 || m_page->hasBackground() || surroundMode)) {
            const QPoint o = pageToViewport(m_page->pageRect().topLeft());
            const double z = m_page->zoomFactor() * UnitUtil::dpiScale();
            const QSizeF px(m_page->pageRect().width() * z, m_page->pageRect().height() * z);
            // A page smaller than the viewport on either axis leaves a margin around it, so the
            // fill is spread over the viewport and not just over the page.
            if (px.width() < viewport()->width() || px.height() < viewport()->height()) {
                QTransform t;
                t.translate(o.x(), o.y());
                t.scale(z, z);
                const QRectF rect(0, 0, viewport()->width(), viewport()->height());
                if (!m_page->hasBackground() && !surroundMode) {
                    if (!(fill.type() == 7 && fill.placement() == 1)) {
                        painter.save();
                        fill.fillRect(rect, &painter, QTransform());
                        painter.restore();
                    }
                }
            }
        }
        painter.setWorldTransform(viewportTransform());
        // A scroll exposes a strip, and moves the small input anchor: each
        // part is drawn on its own, not the box around them.
        const QRegion& region = event->region();
        // Up to eight parts are drawn one by one. A more broken region falls back to its bounding
        // box, where one larger draw replaces many small ones.
        if (region.rectCount() > 1 && region.rectCount() <= 8) {
            for (const QRect& r : region)
                JXView::draw(&painter, drawFlags, viewportRectToPage(r));
        } else {
            JXView::draw(&painter, drawFlags, viewportRectToPage(event->rect()));
        }
    }
    autoScrollAtEdge();
    QGraphicsView::paintEvent(event);
    m_painting = false;
    // Memory check after the paint, never inside it (it may show a box).
    const int painted = m_page->objectCount();
    // With 40 objects the check is due at the 11th count. With 8 objects a quarter is 2, but the
    // first condition still waits for 4. The counter is cleared before the check is posted, so the
    // next paint does not post another.
    if (m_page->m_renderCount > 3 && m_page->m_renderCount > painted / 4) {
        m_page->m_renderCount = 0;
        QPointer<MdiView> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->checkMemory(1100000);
        });
    }
}

void MdiView::resizeEvent(QResizeEvent* event)
{
    // The guard lets a single resize pass without ending the edit, and is cleared straight after.
    if (!m_resizeGuard) {
        commitPendingInput();
        endEditing();
    }
    m_resizeGuard = false;
    QGraphicsView::resizeEvent(event);
    if (m_page) {
        // The scene is fitted before the scroll is restored; in the old scene the bars could
        // clamp, and the clamped spot would be stored as the page's ratio.
        fitSceneToIdealSize();
        restorePageScroll();
    }
    // The null rectangles say that no earlier place is known, which makes followEditedText place
    // the editor anew.
    if (isEditting() && !m_placingEditor)
        followEditedText(true, QRectF(), QRectF(), QRectF());
    if (m_frame) {
        if (FindPanelForCanvas* find = m_frame->get<FindPanelForCanvas>())
            find->updateHoverWidgetPos();
        if (FormatForCanvas* format = m_frame->get<FormatForCanvas>())
            format->updateMiniToolbar();
    }
    if (m_preview && m_preview->isVisible())
        m_preview->resize(size());
    emit resized();
}

// ---- centring ---------------------------------------------------------------------

void MdiView::scrollToMainTopic(JXPage* page)
{
    if (!page)
        return;
    // A map just opened or laid out may be larger than the scene the view
    // knows of: scrolling within the old scene would clamp and keep that spot.
    if (page == m_page)
        fitSceneToIdealSize();
    JXMMShape* t = page->centerTopic(true);
    // Climbs to the topic without a parent. A parent id that the page cannot find ends the climb
    // at the topic reached so far.
    while (t && t->parentId() != 0) {
        JXMMShape* p = page->getMMShapeByID(t->parentId());
        if (!p)
            break;
        t = p;
    }
    QPointF target;
    if (!t) {
        target = page->getOutline2(0x4F).center();
    } else {
        if (t->isHidden())
            return;
        const double s = UnitUtil::dpiScale();
        const double m = 16 * s;
        // The inverse of the zoom, so A times z is the visible size in page units. A viewport 1000
        // wide at scale 1 gives an A of 900, which at zoom 0.5 covers 1800 units of the page.
        const double z = 1.0 / page->zoomFactor();
        const QSizeF A(viewport()->width() / s - 100, viewport()->height() / s - 100);
        const double X = t->pos().x(), Y = t->pos().y();
        const double W = t->size().width(), H = t->size().height();
        const QRectF B = t->getOutline2(0);
        const QRectF O = t->levelOutline(true, false);
        // The part of the map that can be shown: its own extent, or the visible size when the map
        // is larger. The cases below use half of it to put the main topic near an edge of the
        // view.
        const double hh = std::min(O.height(), A.height() * z);
        const double ww = std::min(O.width(), A.width() * z);
        // A layout set on the topic itself goes before the page's layout.
        const int kind = t->layoutCode() ? t->layoutCode() : page->layoutCode();
        double tx = O.center().x(), ty = O.center().y();
        switch (kind) {
        case 1: case 12:
            // Puts the topic near the lower end of the shown span. With both heights 40, hh 600, m
            // 16 and Y 100 the middle is -172, and the span ends at 128.
            ty = B.height() - H / 2 - hh / 2 + m / 2 + Y;
            break;
        case 2: case 3: case 19:
            // Puts the topic at the upper end of the shown span. With H 40, Y 100 and hh 600 the
            // middle is 380, and the span starts at 80.
            ty = hh / 2 - H / 2 + Y;
            break;
        case 4: case 13:
            tx = m / 2 + (B.width() - W / 2 - ww / 2) + X;
            ty = kind == 13 ? B.height() - H / 2 - hh / 2 + m / 2 + Y : hh / 2 - H / 2 + Y;
            break;
        case 5: case 14:
            tx = ww / 2 - W / 2 + X;
            ty = kind == 14 ? B.height() - H / 2 - hh / 2 + m / 2 + Y : hh / 2 - H / 2 + Y;
            break;
        case 6: case 17: case 18: case 24:
            tx = ww / 2 - W / 2 + X + (kind == 24 ? 50 : 0);
            ty = Y;
            if (kind == 17)
                ty = Y + 100;
            else if (kind == 18)
                ty = O.height() > A.height() * z ? (A.height() * z) / 2 - H / 2 + Y : O.center().y();
            break;
        case 7: case 23:
            tx = B.width() - W / 2 - ww / 2 + m / 2 + X - (kind == 23 ? 50 : 0);
            ty = Y;
            break;
        case 8: case 9: case 11: case 22:
            // Each axis is decided alone: the middle of the map where it fits, the topic's
            // position where it does not.
            tx = A.width() * z > O.width() ? O.center().x() : X;
            ty = A.height() * z > O.height() ? O.center().y() : Y;
            break;
        case 30: case 31: case 32:
            tx = X;
            ty = Y;
            break;
        default: {
            // The whole map when it fits, else the main topic in that direction.
            const QPointF c = page->getOutline2(0x4F).center();
            const QPointF own = t->rect().center();
            tx = A.width() * z >= O.width() ? c.x() : own.x();
            ty = A.height() * z >= O.height() ? c.y() : own.y();
            break;
        }
        }
        // The visible idea panel takes room, so the map is shown further right. A panel 300 wide
        // at scale and zoom 1 moves the target 150 - 30 = 120 to the left.
        if (isViewFullScreen() && m_ideaPanel && m_ideaPanel->isVisible())
            tx -= m_ideaPanel->width() / s * 0.5 * z - 30;
        target = QPointF(tx, ty);
    }
    // For a page that is not on show no bar is moved; its ratio is stored, measured from the
    // corner of the page rectangle.
    if (page == m_page) {
        JXView::scrollToPt(target, true);
    } else {
        const QRectF pr = page->pageRect();
        if (pr.width() > 0 && pr.height() > 0)
            page->setScrollRatioValue(QPointF((target.x() - pr.left()) / pr.width(),
                                              (target.y() - pr.top()) / pr.height()));
    }
}

// ---- zoom at the cursor --------------------------------------------------------------

void MdiView::zoomAtCursor(int stepPercent, bool flag)
{
    if (!m_page || !scene())
        return;
    const int current = qRound(m_page->zoomFactor() * 100);
    if ((current <= 10 && stepPercent < 0) || (current >= 400 && stepPercent >= 1))
        return;
    int target = current + stepPercent;
    // A step never jumps over 100 %: 95 plus 10 stops at 100, and so does 110 minus 20. Starting
    // from 100 itself the step is taken in full, within 10 to 400.
    if ((current < 100 && target > 100) || (current > 100 && target < 100))
        target = 100;
    else
        target = qBound(10, target, 400);

    const double s = UnitUtil::dpiScale();
    const QPoint c = viewport()->mapFromGlobal(QCursor::pos());
    // Positive when the cursor is left of the middle, negative when it is right of it; dy works
    // the same way with above and below.
    const int dx = viewport()->width() / 2 - c.x();
    const int dy = viewport()->height() / 2 - c.y();
    const double z = m_page->zoomFactor();
    const QSizeF S = scene()->sceneRect().size();
    double offX = 0, offY = 0;
    if (S.width() > 0 && S.height() > 0) {
        // The first zoom has no earlier scene size to compare with and uses fixed amounts in place
        // of the growth.
        if (g_prevSceneW == 0 || g_prevSceneH == 0) {
            offX = (195 * s / S.width()) * (dx / z);
            offY = (145 * s / S.height()) * (dy / z);
        } else {
            offX = ((S.width() - g_prevSceneW) * 0.56 / S.width()) * (dx / z);
            offY = ((S.height() - g_prevSceneH) * 0.56 / S.height()) * (dy / z);
        }
    }
    // Taken before the zoom, so that the second half of the method measures the growth this zoom
    // caused.
    g_prevSceneW = S.width();
    g_prevSceneH = S.height();

    JXView::zoom(target * 0.01, flag);

    const double z2 = m_page ? m_page->zoomFactor() : z;
    const QSizeF S2 = scene()->sceneRect().size();
    const QPoint c2 = viewport()->mapFromGlobal(QCursor::pos());
    const int dx2 = viewport()->width() / 2 - c2.x();
    const int dy2 = viewport()->height() / 2 - c2.y();
    // The middle moves toward the cursor in proportion to the growth. A scene growing from 2000 to
    // 2400 with the cursor 100 px left of the middle at zoom 1 gives 400 * 0.56 / 2400 * 100,
    // about 9.3, which is taken off p.x.
    const double ax = S2.width() > 0 ? ((S2.width() - g_prevSceneW) * 0.56 / S2.width()) * (dx2 / z2) : 0;
    const double ay = S2.height() > 0 ? ((S2.height() - g_prevSceneH) * 0.56 / S2.height()) * (dy2 / z2) : 0;
    QPointF p = scrollPreviewRate();
    // A negative correction is not used itself; the distance worked out before the zoom is added
    // in its place.
    p.setX(ax < 0 ? p.x() + std::abs(offX) : p.x() - ax);
    p.setY(ay < 0 ? p.y() + std::abs(offY) : p.y() - ay);
    JXView::scrollToPt(p, true);
    if (m_frame && m_frame->zoomSlider()) {
        // Moving the slider to the new value must not send its own change signal, as the zoom is
        // already done.
        QSignalBlocker block(m_frame->zoomSlider());
        m_frame->zoomSlider()->setValue(target);
    }
}
