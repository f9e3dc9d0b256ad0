/*
 * Shows the active slide of the canvas's page, centred and fitted, and handles zooming, branch
 * toggles and the moving or resizing of notes. Zoom, hit code and note boxes live in the slide,
 * while the view keeps the transform from slide units to the scene, which the mouse code inverts.
 * Fitting sets the zoom that painting reads. Both lay out the slide's shapes for the moment and
 * restore their first-level state afterwards, so neither can rely on a layout left by the other.
 */
#include "JXSlideView.h"

#include "JXDocument.h"
#include "JXFloat.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXToggleDrill.h"
#include "JXView.h"
#include "MdiView.h"
#include "SlideFloatHover.h"
#include "SlidePreview.h"
#include "SlidesCommands.h"
#include "UnitUtil.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>
#include <algorithm>

namespace {

double viewK() { return UnitUtil::dpiScale(); }

} // namespace

JXSlideView::JXSlideView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent), m_frame(AppFrame::of(parent))
{
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &JXSlideView::horiScrollBarValueChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &JXSlideView::verScrollBarValueChanged);
}

SlidesCommands* JXSlideView::slides() const
{
    return m_frame ? m_frame->commands<SlidesCommands>() : nullptr;
}

// Looked up on each call rather than kept, so a change of page in the canvas is picked up at once.
// Null without a frame, canvas or page.
JXPage* JXSlideView::page() const
{
    MdiView* v = m_frame ? m_frame->mdiView() : nullptr;
    return v ? v->page() : nullptr;
}

JXSlidePage* JXSlideView::currentSlide() const
{
    JXPage* p = page();
    return p ? p->slideSheet().actSlidePage() : nullptr;
}

QRectF JXSlideView::slideOutline(const JXSlidePage* slide)
{
    return slide ? slide->paddedOutline() : QRectF();
}

// Centres rect in the view. With k = 1, zoom 2, a view 1000 wide and a rect at x = 50 with width
// 300, the shift is (1000 - 600) / 2 - 100 = 100. The left edge lands at 50 * 2 + 100 = 200 and
// the right edge at 800, leaving 200 on both sides.
void JXSlideView::buildTransform(const QRectF& rect, double zoom)
{
    const double k = viewK();
    const double w = width(), h = height();
    m_slideTransform.reset();
    // QTransform applies the later call to a point first, so points are scaled and then shifted;
    // the shift is therefore in scene units.
    m_slideTransform.translate((w - rect.width() * zoom * k) / 2 - rect.x() * zoom * k,
                               (h - rect.height() * zoom * k) / 2 - rect.y() * zoom * k);
    m_slideTransform.scale(zoom * k, zoom * k);
}

// Replaces whatever zoom the user chose with the one that fits the slide, then rebuilds the
// transform for hit testing.
void JXSlideView::fitActiveSlide()
{
    JXPage* p = page();
    JXSlidePage* slide = currentSlide();
    if (!p || !slide)
        return;
    JXToggleDrill::stopAllToggleAndDrill(p, false, false);
    QVector<JXMMShape*> shapes;
    JXMMShape* root = slide->shownShapes(shapes);
    if (!root)
        return;
    slide->dataCollection().toShapes(shapes);
    slide->onlyExpandFirstLevel(root, shapes);
    JXLayoutMindmap::reLayoutMindMap(root, false);
    MdiView* canvas = m_frame->mdiView();
    if (canvas && canvas->m_float) {
        canvas->m_float->genSlideToggleBtns(slide, shapes);
        canvas->m_float->genSlideStaticBtns(slide, shapes);
    }
    // Read back after the layout, before the outline is taken and the first-level state is
    // restored.
    slide->dataCollection().fromShapes(shapes);
    const QRectF rect = slideOutline(slide);
    QSizeF size = this->size();
    // A view that has almost no height yet would give a zoom near zero, so the canvas's height
    // stands in.
    if (size.height() < 10 && canvas)
        size.setHeight(canvas->height());
    // A fifth of the shorter side stays free. A 1000 x 600 view keeps 120, so an outline of 400 x
    // 120 gives zx = 880 / 400 = 2.2 and zy = 480 / 120 = 4; the smaller one fits both ways.
    // Dividing by viewK() offsets the factor that buildTransform multiplies in again.
    const double margin = std::min(size.width(), size.height()) * 0.2;
    const double zy = (size.height() - margin) / rect.height();
    const double zx = (size.width() - margin) / rect.width();
    slide->zoom = std::min(zx, zy) / viewK();
    // wheelEvent measures from this zoom how far the scene must grow.
    slide->fitZoom = slide->zoom;
    setSceneRect(0, 0, size.width(), size.height());
    m_relX = m_relY = 0.5;
    buildTransform(rect, slide->zoom);
    slide->recoveryFirstLevelState(shapes);
    viewport()->update();
}

void JXSlideView::applySlideZoom()
{
    if (JXSlidePage* slide = currentSlide())
        buildTransform(slideOutline(slide), slide->zoom);
}

void JXSlideView::updateViewport()
{
    viewport()->update();
}

// Keeps the view's middle as a fraction of the scene width: value 0 in a scene as wide as the view
// gives 0.5, the same as after a fit. An empty scene leaves the old fraction and avoids dividing
// by zero.
void JXSlideView::horiScrollBarValueChanged(int value)
{
    const QRectF r = sceneRect();
    if (r.width() > 0)
        m_relX = (value + width() / 2.0) / r.width();
}

void JXSlideView::verScrollBarValueChanged(int value)
{
    const QRectF r = sceneRect();
    if (r.height() > 0)
        m_relY = (value + height() / 2.0) / r.height();
}

void JXSlideView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    // The wheel step's hold on fitting ends with the next paint, so a later real resize fits
    // again.
    m_skipNextFit = false;
    JXPage* p = page();
    // A paint entered while a slide is being drawn stops here, so two passes never lay out the
    // same shapes at once.
    if (m_painting || !p)
        return;
    m_painting = true;
    QPainter painter(viewport());
    painter.setWorldTransform(viewportTransform());
    if (p->slideSheet().isVisible() || currentSlide())
        paintActiveSlide(&painter, p, 0);
    m_painting = false;
}

// Repeats the layout steps of fitActiveSlide, which restored the first-level state when it
// finished. The early returns come before the shapes are changed, so they have nothing to restore.
void JXSlideView::paintActiveSlide(QPainter* painter, JXPage* p, unsigned flags)
{
    if (JXView::s_isFullTravel)
        return;
    JXSlidePage* slide = p->slideSheet().actSlidePage();
    if (!slide)
        return;
    QVector<JXMMShape*> shapes;
    JXMMShape* root = slide->shownShapes(shapes);
    if (!root)
        return;
    JXToggleDrill::stopAllToggleAndDrill(p, false, false);
    slide->dataCollection().toShapes(shapes);
    slide->onlyExpandFirstLevel(root, shapes);
    JXLayoutMindmap::reLayoutMindMap(root, false);
    const QRectF rect = slideOutline(slide);
    const double zoom = slide->zoom;
    const unsigned f = flags | 0x4030;
    // The zoom is state of the page, not of the painter: it is set before updateDZMat and put back
    // to 1 once the branch is drawn.
    p->m_drawZoom = QPointF(zoom, zoom);
    p->updateDZMat(f);
    QRectF target(0, 0, width(), height());
    // With a zoomed scene the background starts at the scene point under the viewport's corner and
    // so follows scrolling.
    if (!(qFuzzyCompare(sceneRect().width(), double(width())) && qFuzzyCompare(sceneRect().height(), double(height()))))
        target = QRectF(mapToScene(0, 0), sceneRect().size());
    p->drawSlideBkgnd(painter, target, 0);
    const double k = viewK();
    // The same shift as in buildTransform, so that what is drawn matches what toSlide finds.
    // Rounding plus the half pixel moves the drawing by at most one pixel. A change to one formula
    // must be made in the other.
    const double tx = (width() - rect.width() * zoom * k) / 2 - rect.x() * zoom * k;
    const double ty = (height() - rect.height() * zoom * k) / 2 - rect.y() * zoom * k;
    painter->save();
    painter->translate(qRound(tx) + 0.5, qRound(ty) + 0.5);
    if (JXDocument* doc = p->document())
        if (doc->watermark.kind != 0) {
            painter->save();
            // True combines the matrix with the shift already set instead of replacing it.
            painter->setWorldTransform(p->m_dzMat, true);
            doc->watermark.draw(painter, nullptr, f, rect);
            painter->restore();
        }
    p->m_branchZoom = zoom;
    p->drawSlideBranch(painter, slide, flags | 0x6030);
    p->m_branchZoom = 1;
    p->m_drawZoom = QPointF(1, 1);
    painter->restore();
    slide->recoveryFirstLevelState(shapes);
}

void JXSlideView::resizeEvent(QResizeEvent* event)
{
    // A new scene rectangle can show or hide the scroll bars, which resizes the viewport. Fitting
    // then would undo the wheel zoom that caused it.
    if (!m_skipNextFit)
        fitActiveSlide();
    m_skipNextFit = false;
    QGraphicsView::resizeEvent(event);
}

void JXSlideView::wheelEvent(QWheelEvent* event)
{
    JXPage* p = page();
    if (event->modifiers() != Qt::ControlModifier) {
        event->ignore();
        QGraphicsView::wheelEvent(event);
        return;
    }
    JXSlidePage* slide = p ? p->slideSheet().actSlidePage() : nullptr;
    if (!slide)
        return;
    // A notch of 120 changes the zoom by 0.075. Steps that would leave 0.1 to 10 are dropped, not
    // clamped: at 0.12 a notch down would give 0.045 and does nothing.
    const double z = slide->zoom + event->angleDelta().y() / 1600.0;
    if (z < 0.1 || z > 10)
        return;
    m_skipNextFit = true;
    slide->zoom = z;
    const double W = width(), H = height();
    const double f = slide->fitZoom;
    // Above the fit zoom the scene grows to make room for scrolling. With fit 1, zoom 1.5 and W =
    // 1000, r is 0.5, the left edge -225 and the width 1496. At or below the fit zoom the scene
    // equals the view.
    if (z > f && f != 0) {
        const double r = (z - f) / f;
        setSceneRect(int(-0.45 * W * r), int(-0.45 * H * r), W + W * r - 4, H + H * r - 4);
    } else {
        setSceneRect(0, 0, W, H);
    }
    applySlideZoom();
    viewport()->update();
}

void JXSlideView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && slides())
        slides()->setSlideTitleShow(false, nullptr);
    QGraphicsView::keyPressEvent(event);
}

// Undoes the scrolling first, then buildTransform's mapping, so the transform must belong to the
// slide and zoom on screen. With the numbers given there, an unscrolled x of 200 gives (200 - 100)
// / 2 = 50.
QPointF JXSlideView::toSlide(const QPoint& pos) const
{
    const QPointF scenePt = viewportTransform().inverted().map(QPointF(pos));
    return m_slideTransform.inverted().map(scenePt);
}

void JXSlideView::setCursorByHit(int hit)
{
    if (hit >= 40000)
        viewport()->setCursor(Qt::SizeHorCursor);
    else if (hit >= 30000)
        viewport()->setCursor(Qt::ClosedHandCursor);
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

void JXSlideView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The press point stays put for the drag threshold, while the last point follows the cursor to
    // give each move's distance.
    if (event->button() == Qt::LeftButton)
        m_pressPoint = m_lastMove = event->pos();
    QGraphicsView::mousePressEvent(event);
}

void JXSlideView::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(Qt::ArrowCursor);
    JXSlidePage* slide = currentSlide();
    if (slide) {
        if (event->buttons() & Qt::LeftButton) {
            // A shake of up to 4 pixels, counted as horizontal plus vertical, moves nothing.
            // Hovering is not evaluated while the button is down, so the hit code stays on the
            // note that was grabbed.
            if ((event->pos() - m_pressPoint).manhattanLength() > 4 && slide->hitCode >= 30000) {
                moveOrResizeNote(slide, toSlide(event->pos()), toSlide(m_lastMove), 2);
                viewport()->update();
            }
            m_lastMove = event->pos();
        } else {
            hoverFloats(slide, toSlide(event->pos()));
        }
        setCursorByHit(slide->hitCode);
    }
    QGraphicsView::mouseMoveEvent(event);
}

void JXSlideView::visibleSlideArea(QPointF& topLeft, QPointF& bottomRight) const
{
    const double k = viewK();
    JXPage* p = page();
    const double z = p ? p->zoomFactor() : 1.0;
    // The left factor applies first, the same order as in toSlide.
    const QTransform toSlideUnits = viewportTransform().inverted() * m_slideTransform.inverted();
    topLeft = toSlideUnits.map(QPointF(2 * k, 2 * k));
    bottomRight = toSlideUnits.map(QPointF(width() - 22 * k + 4 * z, height() - 15 * k - 8 * z));
}

void JXSlideView::hoverFloats(JXSlidePage* slide, QPointF pt)
{
    const int old = slide->hitCode;
    const bool popupWasOpen = slide->hasPopup();
    QPointF a, b;
    visibleSlideArea(a, b);
    hoverSlideFloats(slide, pt, a, b);
    // An open popup repaints on every move, even when the hit code stays the same.
    if (slide->hitCode != old || slide->hasPopup() != popupWasOpen || slide->hasPopup())
        viewport()->update();
}

// Toggle buttons go first; only when none toggled are menu items, static buttons, notes and
// hyperlinks tried.
void JXSlideView::mouseReleaseEvent(QMouseEvent* event)
{
    JXPage* p = page();
    JXSlidePage* slide = currentSlide();
    if (event->button() == Qt::LeftButton && p && slide && slides()) {
        const QPointF pt = toSlide(event->pos());
        bool toggled = false;
        for (const JXFloatButton& b : slide->toggleButtons) {
            if (!b.containPt(pt, 2))
                continue;
            if (b.objToMMShape()) {
                slide->toggle(b.objectId);
                // The fit that follows lays the slide out anew, so the old code may no longer
                // match what is under the cursor.
                slide->hitCode = -1;
                fitActiveSlide();
                if (SlidePreview* panel = slides()->slidePreview()) {
                    // The thumbnail needs its own layout pass, because the fit has already
                    // restored the first-level state.
                    QVector<JXMMShape*> shapes;
                    if (JXMMShape* root = slide->shownShapes(shapes)) {
                        slide->dataCollection().toShapes(shapes);
                        slide->onlyExpandFirstLevel(root, shapes);
                        JXLayoutMindmap::reLayoutMindMap(root, false);
                        slide->updateSlideImage();
                        slide->recoveryFirstLevelState(shapes);
                    }
                    panel->refreshCurrentThumbnail(p);
                }
                if (p->document())
                    p->document()->setModified(true, false);
                toggled = true;
            }
            break;
        }
        if (!toggled) {
            MdiView* canvas = m_frame->mdiView();
            if (const int command = slide->menuCommand(slide->hitCode)) {
                // a list-menu item: the canvas opens it as its pending command
                if (canvas) {
                    canvas->m_floatButtonCode = command;
                    canvas->m_floatPressedObject = slide->floatMenu.topic;
                }
                // Cleared only after its topic went to the canvas. The hit code of -1 then keeps
                // the note step below from acting.
                slide->floatMenu.clear();
                slide->hitCode = -1;
            }
            const bool clicked = slide->clickedStaticBtn();
            // Dragging has already moved the box, so the release passes the same point twice: no
            // distance, just the final step.
            const bool moved = moveOrResizeNote(slide, pt, pt, 4);
            if ((clicked || moved) && p->document())
                p->document()->setModified(true, false);
            if (canvas && canvas->openClickedHyperlink()) {
                slides()->setSlideTitleShow(false, nullptr);
                return;
            }
            if (clicked)
                fitActiveSlide();
        }
        viewport()->update();
        setCursorByHit(slide->hitCode);
    }
    QGraphicsView::mouseReleaseEvent(event);
}

// Mode 2 is a step of a drag, mode 4 the release. Only a completed release returns true, which
// tells the caller to mark the document modified.
bool JXSlideView::moveOrResizeNote(JXSlidePage* slide, QPointF newPoint, QPointF oldPoint, int mode)
{
    if (!slide || (mode != 2 && mode != 4) || slide->hitCode < 30000)
        return false;
    const QPointF d = newPoint - oldPoint;
    const int hit = slide->hitCode;
    // The code carries the note's index: 30002 moves note 2, 40002 resizes it.
    const int n = hit >= 40000 ? hit - 40000 : hit - 30000;
    if (n < 0 || n >= slide->noteBoxes.size())
        return false;
    JXFloatNote& box = slide->noteBoxes[n];
    JXMMShape* topic = box.topic;
    if (!topic)
        return false;
    if (hit < 40000) {
        box.rect.translate(d);
        // The offset is kept relative to the topic's corner, while the map filled on release holds
        // the box's own position.
        topic->noteRef().offset = box.rect.topLeft() - topic->rect().topLeft();
        if (mode == 2)
            return false;
        JXSlideShow::s_notePosMap.insert(topic->id(), box.rect.topLeft());
        return true;
    }
    // The edge moves only when the cursor has reached it in the direction of travel. After the
    // width stopped at a limit, it waits for the cursor to come back.
    if (mode == 2 && !((d.x() > 0 && newPoint.x() >= box.rect.right()) || (d.x() < 0 && newPoint.x() <= box.rect.right())))
        return false;
    const double k = viewK();
    JXNote& note = topic->noteRef();
    const double base = note.width > 0 ? note.width : box.rect.width() - 3;
    // The width stays within 16 to 400 slide units: with k = 1, a base of 200 dragged by -190
    // gives 16, not 10.
    const double w = std::clamp(base * k + d.x() * k, 16 * k, 400 * k);
    QTextDocument doc;
    doc.setIndentWidth(40);
    doc.setHtml(topic->noteHtml());
    double used = w;
    // On release the note shrinks to its text: a width of 200 with an ideal width of 150 becomes
    // 150, and the box 153.
    if (mode == 4)
        used = std::min(w, doc.idealWidth());
    // Setting the width wraps the text again, so the height must be read after it.
    doc.setTextWidth(used + k);
    const double height = doc.size().height();
    box.rect.setWidth(used / k + 3);
    box.rect.setHeight(height / k + 15);
    note.widthSet = true;
    note.width = int(used / k);
    note.height = int(height / k);
    return mode == 4;
}
