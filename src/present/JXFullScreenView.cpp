/*
 * Walks through a map full screen, framing one topic or branch at a time and dimming the rest.
 * Keys, wheel and clicks pick a target, the step methods settle moves between separate trees, and
 * frameCurrent() turns the target into a rectangle and zoom that a timer eases towards. Painting,
 * hit testing and pop-up placement all go through the resulting view transform. Pop-ups and their
 * hit codes live in the canvas's float layer, shared with the normal view. A traversal begins with
 * startTraverse() and ends with closeView(), which resets the travelling flags and writes moved
 * notes back.
 */
#include "JXFullScreenView.h"

#include "ColorUtil.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPath.h"
#include "JXToggleDrill.h"
#include "JXView.h"
#include "AppFrame.h"
#include "MapPainter.h"
#include "MdiView.h"
#include "PresentWindow.h"
#include "SlideAction.h"
#include "UnitUtil.h"
#include "Widgets3Skin.h"
#include "SkinIcon.h"

#include <QMainWindow>
#include <QApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// With 5 to 13 steps per move, a move settles after roughly 0.4 to 1.04 seconds.
constexpr int kAnimationMs = 80;

int dimLevel()
{
    // The level is used as the veil's alpha, from 0 for none to 255 for opaque; without a
    // configuration it is the middle value.
    return JXDocument::s_config ? JXDocument::s_config->travelDimLevel : 128;
}

QSize screenSize()
{
    return presentwindow::screenGeometry().size();
}

// A bar picture from the view folders; the skin and scale choose the folder.
QPixmap barPixmap(const QString& name, bool small)
{
    const QString folder = w3skin::isDark() ? (small ? QStringLiteral(":/view/wimage32/view/") : QStringLiteral(":/view/wimage/view/"))
                                                  : (small ? QStringLiteral(":/view/image32/view/") : QStringLiteral(":/view/image/view/"));
    QPixmap pm(folder + name);
    // Without the ratio Qt would draw the picture at its raw pixel size on a scaled display. A
    // ratio that is zero or negative falls back to 1.
    pm.setDevicePixelRatio(UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0);
    return pm;
}

// Two topics belong to the same tree when their roots are equal. Null gives null, so callers may
// pass a topic that is not set.
JXMMShape* rootOf(JXMMShape* t)
{
    return t ? t->topLevelMMShape2(false) : nullptr;
}

} // namespace

JXFullScreenView::JXFullScreenView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    m_frame = AppFrame::of(parent);
    // Without a frame nothing else is built. canvas() is then null and startTraverse() returns
    // false before it touches the bar.
    if (!m_frame)
        return;
    presentwindow::setUp(this, scene);
    const double s96 = UnitUtil::dpiScale96();
    connect(&m_animationTimer, &QTimer::timeout, this, &JXFullScreenView::processAnimation);

    const int H = screenSize().height();
    auto px = [s96](double v) { return int(v * s96); };
    m_bar = new QLabel(this);
    m_bar->setObjectName(QStringLiteral("traverseBar"));
    m_bar->setGeometry(0, H - px(36), px(155), px(36));

    auto* icon = new QLabel(m_bar);
    icon->setGeometry(px(5), px(3), px(30), px(30));
    icon->setToolTip(tr("Brightness adjustment"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(barPixmap(QStringLiteral("brightness.png"), UnitUtil::isSmallImgReal()));

    m_slider = new QSlider(Qt::Horizontal, m_bar);
    m_slider->setObjectName(QStringLiteral("traverseDimSlider"));
    m_slider->setGeometry(px(35), px(3), px(80), px(30));
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_slider->setRange(0, 100);
    // The slider shows brightness, the reverse of the dim level: 128 gives 100 - 50 = 50. It is
    // set before the signal is connected, because the way back turns 50 into 127 and would change
    // the stored level just by opening the view.
    m_slider->setValue(100 - dimLevel() * 100 / 255);
    const double s = s96;
    // The negative margins let the handle reach 4 units beyond the 2 unit groove on both sides.
    // That makes it 10 by 10, and the radius of 5 turns it into a circle.
    m_slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{border:0px; height:%1px;} "
                                           "QSlider::sub-page:horizontal{background:rgb(100, 100, 100);}    "
                                           "QSlider::add-page:horizontal{background:rgb(150, 150, 150);}    "
                                           "QSlider::handle:horizontal{background:rgb(150, 180, 255); width:%2px; "
                                           "border-radius:%3px; margin:%4px 0px %5px 0px;} "
                                           "QSlider::handle:horizontal:hover{background:rgb(90, 130, 255);}")
                                .arg(2 * s)
                                .arg(10 * s)
                                .arg(5 * s)
                                .arg(-4 * s)
                                .arg(-4 * s));
    connect(m_slider, &QSlider::valueChanged, this, &JXFullScreenView::lightValueChanged);

    m_exitButton = new QToolButton(m_bar);
    m_exitButton->setGeometry(px(120), px(3), px(30), px(30));
    m_exitButton->setAutoRaise(true);
    m_exitButton->setIcon(QIcon(barPixmap(QStringLiteral("3_exit.png"), UnitUtil::isSmallImg())));
    SkinIcon::set(m_exitButton, QStringLiteral(":/view/image32/view/3_exit.png"));
    m_exitButton->setToolTip(tr("Exit traversal mode"));
    m_exitButton->setIconSize(QSize(16, 16));
    connect(m_exitButton, &QToolButton::clicked, this, &JXFullScreenView::closeView);
}

JXFullScreenView::~JXFullScreenView()
{
    m_notePositions.clear();
    m_animationTimer.stop();
}

// ---- helpers ------------------------------------------------------------------------

int JXFullScreenView::stepsForDistance(double d)
{
    // Distances are in page units. Longer moves get more steps but far from in proportion, so they
    // run faster: 60 units take 7 steps and 1000 take 13.
    if (d < 50)
        return 5;
    if (d < 120)
        return 7;
    if (d < 180)
        return 9;
    if (d < 250)
        return 11;
    return 13;
}

int JXFullScreenView::wheelZoomPercent(int a, int delta)
{
    // A usual wheel notch of 120 changes the zoom by 15 points. At the limits the old value comes
    // back unchanged, which tells wheelEvent() that there is nothing to do.
    const int b = delta / 8;
    if ((a <= 10 && b < 0) || (a >= 800 && b > 0))
        return a;
    const int n = a + b;
    // A step that would cross 300 percent stops there first: 290 plus 15 gives 300, and the next
    // notch goes on to 315.
    if ((a < 300 && n > 300) || (a > 300 && n < 300))
        return 300;
    return qBound(10, n, 800);
}

int JXFullScreenView::dimLevelForSlider(int value)
{
    // Slider 0 gives 255, 50 gives 127 and 100 gives 0.
    return qBound(0, int(255 - value * 2.55), 255);
}

QColor JXFullScreenView::glowRingColor(int i)
{
    if (i < 6)
        return QColor(5, 55, 255);
    // The integer divisions make the colour brighten slowly at first and then faster. Ring 6 gives
    // x = 0 and keeps the base blue, ring 7 gives x = 1 and (10, 60, 255), and ring 19 gives x =
    // 49, where both channels hit their caps.
    const int j = i - 5;
    const int x = (j * (j / 2)) / 2;
    return QColor(std::min(qRound(5.2 * x + 5), 250), std::min(qRound(4.5 * x + 55), 255), 255);
}

MdiView* JXFullScreenView::canvas() const
{
    return m_frame ? m_frame->mdiView() : nullptr;
}

JXFloat* JXFullScreenView::floatLayer() const
{
    // Null when there is no canvas, so callers test the result before using any pop-up state.
    MdiView* v = canvas();
    return v ? v->m_float : nullptr;
}

JXPage* JXFullScreenView::page() const
{
    return m_page;
}

JXMMShape* JXFullScreenView::currentTopic() const
{
    return m_currentTopic;
}

JXMMShape* JXFullScreenView::hoveredTopic() const
{
    return m_hoveredTopic;
}

JXMMShape* JXFullScreenView::returnPoint() const
{
    return m_returnPoint;
}

JXMMShape* JXFullScreenView::enteredRoot() const
{
    return m_enteredRoot;
}

// The page must belong to the document the canvas shows now, so a canvas that has switched to
// another document also counts as the page being gone.
bool JXFullScreenView::pageAlive() const
{
    MdiView* v = canvas();
    return v && m_page && v->document() && v->document()->pages().contains(m_page);
}

QPointF JXFullScreenView::toPage(QPointF widgetPos) const
{
    // Undoes the two painting transforms in reverse order: the viewport's own first, then the
    // page's.
    const QPointF scenePt = viewportTransform().inverted().map(widgetPos);
    return m_viewTransform.inverted().map(scenePt);
}

QRectF JXFullScreenView::mapToView(const QRectF& r) const
{
    // Two corners are enough because the view transform only scales and moves; with a rotation
    // this would no longer hold.
    return QRectF(m_viewTransform.map(r.topLeft()), m_viewTransform.map(r.bottomRight()));
}

// ---- starting and stepping ------------------------------------------------------------

bool JXFullScreenView::startTraverse(bool branchMode, JXMMShape* startTopic)
{
    MdiView* v = canvas();
    JXPage* page = v ? v->page() : nullptr;
    if (!page)
        return false;
    // The start topic first: the flags are set only for a traversal that runs.
    JXMMShape* center = page->centerTopic(false);
    // A start topic from another page is ignored and the page's central topic is used in its
    // place.
    JXMMShape* topic = startTopic && page->isInPage(startTopic) ? startTopic : center;
    if (!topic)
        return false;
    // In branch mode a start inside the central tree climbs to its main topic, so the first frame
    // holds that whole branch. If the climb finds none, the centre is used.
    if (branchMode && topic != center && center && rootOf(topic) == center) {
        while (topic && topic->type() != JXKind::MainTopic)
            topic = topic->superMMShape();
        if (!topic)
            topic = center;
    }

    JXView::s_isFullTravel = true;
    m_page = page;
    v->m_travelling = true;
    v->selectObject(nullptr, true);
    m_currentTopic = topic;

    m_bar->setStyleSheet(w3skin::isDark() ? QStringLiteral("QLabel{background-color: rgb(74, 76, 77);}")
                                                : QStringLiteral("QLabel{background-color: rgb(227, 227, 227);}"));
    m_notePositions.clear();
    m_hoverRect = QRectF();
    m_branchMode = branchMode;
    m_hoveredTopic = m_returnPoint = m_enteredRoot = nullptr;
    m_lastMousePos = QPointF();
    m_noteFramed = false;

    JXToggleDrill::stopAllToggleAndDrill(page, true, false);
    v->updateFloatings();

    goToTopic(topic, false);
    // The first frame appears without animation, so the current values are set equal to the
    // target. Otherwise the first animated step would start from an older zoom and rectangle.
    m_currentZoom = m_zoom;
    m_currentRect = m_targetRect;
    showFullScreen();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    return true;
}

void JXFullScreenView::goToTopic(JXMMShape* topic, bool animate)
{
    if (!topic || !canvas())
        return;
    // A new move starts from the previous target even if that was not reached yet. Without
    // animation the step count is cleared, which makes applyViewTransform() use the target at
    // once.
    if (animate) {
        m_currentZoom = m_zoom;
        m_currentRect = m_targetRect;
    } else {
        m_stepsLeft = 0;
    }
    m_currentTopic = topic;
    m_hoverRect = QRectF();
    frameCurrent(animate);
    viewport()->update();
}

JXMMShape* JXFullScreenView::travelNextTopic()
{
    // Only looks up the neighbour and does not move to it. If the current topic has left the page
    // it is cleared, so callers that need a fallback have to save it beforehand.
    if (m_currentTopic && m_page && m_page->isInPage(m_currentTopic))
        return m_branchMode ? m_currentTopic->travelBranchNext() : m_currentTopic->travelNext();
    m_currentTopic = nullptr;
    return nullptr;
}

JXMMShape* JXFullScreenView::travelPreviousTopic()
{
    if (m_currentTopic && m_page && m_page->isInPage(m_currentTopic))
        return m_branchMode ? m_currentTopic->travelBranchPrevious() : m_currentTopic->travelPrevious();
    m_currentTopic = nullptr;
    return nullptr;
}

void JXFullScreenView::stepTo(JXMMShape* target, JXMMShape* from, bool jump)
{
    if (target && from) {
        JXMMShape* targetRoot = rootOf(target);
        JXMMShape* fromRoot = rootOf(from);
        if (targetRoot != fromRoot) {
            // A jump into another tree lands on its root and remembers where it came from. Going
            // from a topic in tree A to B and then to C keeps the A topic as return point with C
            // as entered root; jumping back into A clears both and lands on A's root.
            if (jump) {
                target = targetRoot;
                m_enteredRoot = targetRoot;
                if (!m_returnPoint)
                    m_returnPoint = from;
                else if (targetRoot == rootOf(m_returnPoint))
                    m_returnPoint = m_enteredRoot = nullptr;
            } else {
                if (fromRoot == m_enteredRoot) {
                    if (m_returnPoint)
                        m_currentTopic = m_returnPoint;
                    target = travelNextTopic();
                }
                m_returnPoint = m_enteredRoot = nullptr;
            }
        }
    }
    // With no target the starting topic is framed again, so the view never ends up without a topic
    // at the end of the map.
    goToTopic(target ? target : from, true);
}

void JXFullScreenView::stepNext()
{
    // Saved first, because travelNextTopic() can clear the current topic and both the tree
    // comparison and the fallback need it.
    JXMMShape* old = m_currentTopic;
    JXMMShape* next = travelNextTopic();
    if (next && old && rootOf(next) != rootOf(old)) {
        // The step leaves a tree that was jumped into. The lookup is repeated from the return
        // point, so the walk goes on after the topic where the jump began and not with the tree
        // that happens to follow.
        if (rootOf(old) == m_enteredRoot) {
            if (m_returnPoint)
                m_currentTopic = m_returnPoint;
            next = travelNextTopic();
        }
        m_returnPoint = m_enteredRoot = nullptr;
    } else if (!next && old && m_enteredRoot && rootOf(old) == m_enteredRoot && m_returnPoint) {
        // Past the end of a tree jumped into: on after the topic it was entered from.
        m_currentTopic = m_returnPoint;
        next = travelNextTopic();
        if (!next)
            m_currentTopic = old;
        m_returnPoint = m_enteredRoot = nullptr;
    }
    goToTopic(next ? next : old, true);
}

// ---- framing and animation ----------------------------------------------------------------

QVector<JXMMShape*> JXFullScreenView::framedTopics() const
{
    QVector<JXMMShape*> list;
    if (!m_currentTopic)
        return list;
    // Only branch mode frames several topics, and even there the main idea stands alone. Hidden
    // topics are left out of a branch, so the list can be empty.
    if (!m_branchMode || m_currentTopic->type() == JXKind::MainIdea) {
        list.append(m_currentTopic);
        return list;
    }
    for (JXMMShape* t : m_currentTopic->allBranchShapes(true, false))
        if (t && !t->isHidden(false))
            list.append(t);
    return list;
}

void JXFullScreenView::frameCurrent(bool animate)
{
    JXFloat* f = floatLayer();
    if (!f || !m_currentTopic || !m_page || !m_page->isInPage(m_currentTopic))
        return;
    const double s = UnitUtil::dpiScale();
    const QSize screen = screenSize();
    // The start values are taken before target and zoom are overwritten below; the animation
    // deltas are measured from them.
    m_startRect = m_targetRect;
    m_startZoom = m_currentZoom;

    // A hover note that would not fit beside the frame widens the frame.
    auto withHoverNote = [&](JXMMShape* t, QRectF r) {
        const QRectF n = f->hoverNote.rect;
        // A note that is empty or belongs to another topic leaves the frame as it is.
        if (f->hoverNote.topic != t || n.isEmpty())
            return r;
        const QRectF u = n | r;
        if (u.width() * m_startZoom * s > screen.width() - 10 * s || u.height() * m_startZoom * s > screen.height() - 10 * s) {
            // Remembered so that the frame can shrink again: mouseMoveEvent() reframes once the
            // pointer goes to a different topic.
            m_noteFramed = true;
            return u;
        }
        return r;
    };

    QRectF r;
    const QVector<JXMMShape*> topics = framedTopics();
    // A single topic takes its extra note outline if it has one and considers the hover note only
    // otherwise. A branch first joins all its topics with their extra notes and then lets the one
    // topic that owns the hover note widen the result.
    if (!m_branchMode) {
        r = m_currentTopic->getOperateOutline(true);
        const QRectF e = f->extraNoteOutline(m_currentTopic);
        r = e.isEmpty() ? withHoverNote(m_currentTopic, r) : (r | e);
    } else {
        for (JXMMShape* t : topics)
            r |= t->getOperateOutline(true) | f->extraNoteOutline(t);
        if (m_currentTopic->type() != JXKind::MainIdea)
            for (JXMMShape* t : topics)
                if (f->hoverNote.topic == t && !f->hoverNote.rect.isEmpty()) {
                    r = withHoverNote(t, r);
                    break;
                }
    }
    // With nothing measurable the former target and zoom stay in force, which also avoids dividing
    // by a zero width or height below.
    if (r.size().isEmpty())
        return;
    m_targetRect = r;
    if (scene())
        scene()->setSceneRect(0, 0, width(), height());

    const double w = width() / s, h = height() / s;
    double z = m_zoom;
    // Small topics are enlarged to 12 percent of the view height. On a 1920 by 1080 view at scale
    // 1, a topic 40 high at zoom 1 goes to 129.6 / 40 = 3.24.
    if (r.height() * z < 0.12 * h)
        z = 0.12 * h / r.height();
    const double margin = width() ? height() * 80.0 / width() : 1;
    // Checked last so that fitting wins over enlarging. If that topic is 800 wide, 3.24 would need
    // 2592 units, so the zoom drops to 1840 / 800 = 2.3. The height margin is 80 in the view's
    // proportions, here 45.
    if (r.width() * z > w - 80 || r.height() * z > h - margin)
        z = std::min((w - 80) / r.width(), (h - margin) / r.height());
    // The adjusted zoom is kept and is the starting value for the next topic.
    m_zoom = z;
    applyViewTransform();

    if (animate) {
        const QPointF d = r.center() - m_startRect.center();
        // The longer axis decides the number of steps: a centre that moves by (30, 200) takes 11.
        m_stepsTotal = m_stepsLeft = stepsForDistance(std::max(std::abs(d.x()), std::abs(d.y())));
        m_zoomDelta = m_zoom - m_startZoom;
        m_widthDelta = r.width() - m_startRect.width();
        m_heightDelta = r.height() - m_startRect.height();
        m_centerXDelta = d.x();
        m_centerYDelta = d.y();
        m_animationTimer.start(kAnimationMs);
        // The first step runs at once, so the view reacts to the input without waiting for the
        // timer.
        animationStep();
    }
}

void JXFullScreenView::animationStep()
{
    m_stepsLeft -= 1;
    const double t = m_stepsTotal ? double(m_stepsTotal - m_stepsLeft) / m_stepsTotal : 1.0;
    // Cubic easing that starts fast and slows down. With 5 steps the first covers 48.8 percent of
    // the way, the second reaches 78.4 percent, and the last gives exactly 1.
    const double e = 1 + std::pow(std::min(1.0, t) - 1, 3);
    m_currentZoom = m_startZoom + m_zoomDelta * e;
    // Size and centre are eased separately, so the frame glides in a straight line while it grows
    // or shrinks.
    QRectF r(0, 0, m_startRect.width() + m_widthDelta * e, m_startRect.height() + m_heightDelta * e);
    r.moveCenter(m_startRect.center() + QPointF(m_centerXDelta * e, m_centerYDelta * e));
    m_currentRect = r;
    applyViewTransform();
    viewport()->update();
}

void JXFullScreenView::processAnimation()
{
    if (m_stepsLeft > 0) {
        animationStep();
        return;
    }
    // Reached one tick after the last step. The exact target replaces the eased values, and the
    // shapes are placed only now instead of on every step.
    m_animationTimer.stop();
    m_currentZoom = m_zoom;
    m_currentRect = m_targetRect;
    m_stepsLeft = 0;
    applyViewTransform();
    if (m_page)
        m_page->placeAllShapes();
    viewport()->update();
}

void JXFullScreenView::applyViewTransform()
{
    // A step count of zero means that the view rests, so the target is used; during a move the
    // eased values are.
    const bool still = m_stepsLeft <= 0;
    const QRectF r = still ? m_targetRect : m_currentRect;
    const double z = still ? m_zoom : m_currentZoom;
    const double k = UnitUtil::dpiScale() * z;
    // Puts the centre of r on the centre of the widget. With x = 100, width 200, k = 2 and a
    // widget 1000 wide, the offset is 300 - 200 = 100, so the edges land on 300 and 700.
    m_viewTransform = QTransform(k, 0, 0, k, (width() - r.width() * k) / 2 - r.x() * k, (height() - r.height() * k) / 2 - r.y() * k);
}

// ---- painting ---------------------------------------------------------------------------

void JXFullScreenView::paintEvent(QPaintEvent* e)
{
    QGraphicsView::paintEvent(e);
    MdiView* v = canvas();
    // Also proves that v is not null, which the rest of this method relies on.
    if (!pageAlive()) {
        m_page = nullptr;
        return;
    }
    QPainter p(viewport());
    p.setWorldTransform(viewportTransform());
    const double z = m_stepsLeft <= 0 ? m_zoom : m_currentZoom;
    const QRectF visible = m_viewTransform.inverted().mapRect(QRectF(0, 0, viewport()->width(), viewport()->height()));
    // Only the map is drawn in page units. The restore matters because the glow and the hover
    // outline below use coordinates already mapped to the view.
    p.save();
    p.setTransform(m_viewTransform, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    MapPainter::draw(&p, m_page, visible, MapPainter::Output, v);
    p.restore();

    p.setRenderHint(QPainter::Antialiasing);
    if (!m_hoverRect.isEmpty() || !m_targetRect.isEmpty()) {
        // The glow marks the frame while the dimming is weak. From level 2 the veil is painted
        // too, so levels 2 to 59 show both.
        if (dimLevel() < 60 && !m_targetRect.isEmpty())
            paintGlow(p);
        if (!m_hoverRect.isEmpty() && m_hoverRect != m_targetRect) {
            const QRectF h = mapToView(m_hoverRect.adjusted(0, 0, 1, 1)).adjusted(-5 * z, -5 * z, 4 * z, 4 * z);
            QPen pen(ColorUtil::s_selectMMShape, int(3 * z));
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(h);
        }
    }
    JXFloat* f = v->m_float;
    if (!f)
        return;
    // The float buttons are painted before the veil, which therefore dims them wherever it has no
    // opening.
    p.save();
    p.setTransform(m_viewTransform, true);
    f->drawAllFloatButton(&p, nullptr);
    p.restore();
    if (dimLevel() > 1)
        paintVeil(p, z);
}

void JXFullScreenView::paintGlow(QPainter& p)
{
    const double s = UnitUtil::dpiScale();
    // The rectangle reaches 34 pixels beyond the frame at the left and top and 32 at the right and
    // bottom. Ring 0 is inset by 20 and ring 19 by 1, so the rings are drawn from the inside out.
    const QRectF g = mapToView(m_targetRect.adjusted(0, 0, 1, 1)).adjusted(-12, -12, 10, 10).adjusted(-22, -22, 22, 22);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 20; ++i) {
        p.setPen(QPen(glowRingColor(i), 1));
        const double in = 20 - i;
        const QRectF ring = g.adjusted(in, in, -in, -in);
        // The outer six rings have rounded corners, which softens the edge of the glow.
        if (i < 14)
            p.drawRect(ring);
        else
            p.drawRoundedRect(ring, 2 * s, 2 * s);
    }
}

void JXFullScreenView::paintVeil(QPainter& p, double z)
{
    JXFloat* f = floatLayer();
    const double s = UnitUtil::dpiScale();
    QRectF c;
    QRectF x;
    if (m_currentTopic && f) {
        const QVector<JXMMShape*> topics = framedTopics();
        for (JXMMShape* t : topics)
            c |= t->getOperateOutline(true) | f->extraNoteOutline(t);
        // The pop-up is looked for at the framed topic with the hover note, or at the current
        // topic if none has it.
        JXMMShape* owner = m_currentTopic;
        for (JXMMShape* t : topics)
            if (f->hoverNote.topic == t) {
                owner = t;
                break;
            }
        // At most one pop-up gets an opening of its own: an open menu comes before the comment
        // pop-up, and that before the hover note.
        if (f->floatingMenu.isOpen() && f->floatingMenu.topic == owner)
            x = f->floatingMenu.rect;
        else if (f->commentPopup.isOpen() && f->commentPopup.topic == owner)
            x = f->commentPopup.rect.adjusted(-0.5, -0.5, 0, 0.8);
        else if (f->hoverNote.topic == owner && !f->isInStaticTips(f->hoverNote))
            x = f->hoverNote.rect.adjusted(-0.5, 0, 0.5, 1.7);
        c = mapToView(c.adjusted(0, 0, 1, 1));
        x = mapToView(x);
        if (!x.isEmpty())
            x.adjust(0, 0, 1, 1);
    } else {
        // Without a current topic the opening follows the rectangle being animated.
        const QRectF shown = m_stepsLeft <= 0 ? m_targetRect : m_currentRect;
        c = mapToView(shown).adjusted(-0.5, -0.5, 2, 2);
    }
    double radius = 4 * s;
    if (m_currentTopic) {
        // The opening takes the topic's own corner radius at the present zoom: 6 at zoom 2 and
        // scale 1 gives 12. A topic with square corners gets the small default.
        const double k = m_currentTopic->getLineFormat().cornerRadius * z * s;
        if (k > 0)
            radius = k;
    }
    JXPath veil;
    // Covers the whole widget and cuts the openings out, so they stay untouched while everything
    // else gets the dark colour with the dim level as alpha.
    veil.addRect(QRectF(rect()));
    JXPath cut;
    cut.addRect(c);
    cut.setCornerRound(radius);
    veil.subtract(cut);
    if (!x.isEmpty()) {
        JXPath extra;
        extra.addRect(x);
        veil.subtract(extra);
    }
    p.fillPath(veil.toPainterPath(), QColor(20, 20, 20, dimLevel()));
}

// ---- brightness, closing and references ----------------------------------------------------

void JXFullScreenView::lightValueChanged(int value)
{
    // The level lives only in the configuration and painting reads it from there, so the repaint
    // is all that is needed to show a change.
    if (JXDocument::s_config)
        JXDocument::s_config->travelDimLevel = dimLevelForSlider(value);
    viewport()->update();
}

void JXFullScreenView::closeView()
{
    JXView::s_isFullTravel = false;
    m_animationTimer.stop();
    m_stepsLeft = 0;
    MdiView* v = canvas();
    if (v) {
        v->clearDirty();
        v->m_travelling = false;
        v->clearCache();
    }
    // Runs only while the page still exists, since writeBackNotes() and extendPage() use it
    // without a check of their own.
    if (v && pageAlive()) {
        SlideAction::recoverData();
        writeBackNotes();
        v->updateFloatings();
        m_page->extendPage();
    }
    if (v) {
        v->show();
        v->viewport()->update();
    }
    hide();
    if (m_frame)
        m_frame->frameWindow()->activateWindow();
}

void JXFullScreenView::writeBackNotes()
{
    for (auto it = m_notePositions.cbegin(); it != m_notePositions.cend(); ++it)
        if (JXMMShape* t = m_page->getMMShapeByID(it.key()))
            t->noteRef().offset = it.value() - t->topLeft();
    // Emptied so that a second close cannot apply old positions again.
    m_notePositions.clear();
}

void JXFullScreenView::checkReferences()
{
    // The return point and the entered root only mean something as a pair, so losing one drops the
    // other as well.
    MdiView* v = canvas();
    if (!v) {
        m_hoveredTopic = m_currentTopic = nullptr;
        return;
    }
    if (!pageAlive()) {
        m_page = nullptr;
        m_hoveredTopic = m_currentTopic = m_returnPoint = m_enteredRoot = nullptr;
        return;
    }
    // the topics are held by id: one that left the page reads as null
    if (!m_returnPoint || !m_enteredRoot)
        m_returnPoint = m_enteredRoot = nullptr;
}

void JXFullScreenView::dropStalePointers()
{
    checkReferences();
}

// ---- keys and wheel ----------------------------------------------------------------------------

bool JXFullScreenView::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Handled before the base class sees the event, so Escape closes the view without reaching
        // keyPressEvent().
        if (k->key() == Qt::Key_Escape) {
            closeView();
            return true;
        }
        // Tab and Backtab step through the map; they never move the focus.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    // The view takes the focus when the pointer enters, because stepping by key depends on having
    // it.
    if (e->type() == QEvent::Enter)
        presentwindow::takeFocus(this);
    return QGraphicsView::event(e);
}

void JXFullScreenView::keyPressEvent(QKeyEvent* e)
{
    // Saved because a failed lookup clears the current topic; the step methods then fall back to
    // this one.
    JXMMShape* old = m_currentTopic;
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        stepNext();
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        stepTo(travelPreviousTopic(), old, false);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (old && m_page && m_page->isInPage(old)) {
            // The direction may have no neighbour, which leaves the current topic null for a
            // moment; stepTo() then returns to the old one. A neighbour in another tree counts as
            // a jump and leads to its root.
            m_currentTopic = e->key() == Qt::Key_Left ? old->travelLeft() : old->travelRight();
            stepTo(m_currentTopic, old, true);
        }
        break;
    case Qt::Key_Home:
        // Home and End go straight to the ends of the topic's level and leave the return point as
        // it is.
        if (old && m_page && m_page->isInPage(old))
            goToTopic(old->levelFirstShape(), true);
        break;
    case Qt::Key_End:
        if (old && m_page && m_page->isInPage(old))
            goToTopic(old->levelLastShape(), true);
        break;
    case Qt::Key_Escape:
    case Qt::Key_F5:
        closeView();
        return;
    default:
        break;
    }
    // Tab and Backtab are steps here, not focus moves.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        e->accept();
        return;
    }
    QGraphicsView::keyPressEvent(e);
}

void JXFullScreenView::wheelEvent(QWheelEvent* e)
{
    e->accept();
    const int delta = e->angleDelta().y();
    if (e->modifiers() == Qt::ControlModifier || (e->buttons() & Qt::RightButton)) {
        const int a = qRound(m_zoom * 100);
        const int n = wheelZoomPercent(a, delta);
        if (n == a)
            return;
        // frameCurrent() treats this zoom as a wish and may still change it to keep the topic
        // large enough and inside the view.
        m_zoom = n / 100.0;
        frameCurrent(false);
        viewport()->update();
        return;
    }
    // Tiny movements up to 10 are ignored, and a larger one makes a single step however big it is.
    // Wheel steps count as jumps when they reach another tree.
    if (delta > 10)
        stepTo(travelPreviousTopic(), m_currentTopic, true);
    else if (delta < -10)
        stepTo(travelNextTopic(), m_currentTopic, true);
}

// ---- mouse and floating pop-ups ---------------------------------------------------------------------

void JXFullScreenView::menuAnchorPoints(QPointF* a, QPointF* b) const
{
    const double s = UnitUtil::dpiScale();
    // Without a page the factor is 0, and only the fixed distances to the view's edges remain.
    const double k = m_page ? m_page->zoomFactor() : 0;
    *a = toPage(QPointF(2 * s, 2 * s));
    *b = toPage(QPointF(width() - 22 * s + 4 * k, height() - 15 * s - 8 * k));
}

void JXFullScreenView::mousePressEvent(QMouseEvent* e)
{
    // A press only resets the state. What it means is decided on release, when it is known whether
    // the pointer was dragged.
    m_dragged = false;
    m_pressPos = e->pos();
    m_advanceOnRelease = false;
    e->accept();
}

void JXFullScreenView::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    JXFloat* f = floatLayer();
    // Ignored during a move, because the page is sliding under the pointer and any hit would be
    // out of date.
    if (m_stepsLeft > 0 || !m_page || !f || !pageAlive())
        return;
    const QPointF pos = e->pos();
    // The last position is not updated here, so slow movement adds up: from x = 100, the points
    // 101 and 102 are skipped and 103 is handled.
    if (std::abs(pos.x() - m_lastMousePos.x()) <= 2 && std::abs(pos.y() - m_lastMousePos.y()) <= 2)
        return;
    m_hoverRect = QRectF();
    const QPointF pagePt = toPage(pos);
    if (e->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        // More than 4 pixels in total, such as 3 across and 2 down, makes it a drag, and the
        // release will then not change the topic.
        if ((e->pos() - m_pressPos).manhattanLength() > 4)
            m_dragged = true;
        if (f->hitCode >= 30000 && (e->buttons() & Qt::LeftButton)) {
            // The last argument is false while the button is down; releaseOnFloating() passes true
            // to finish the drag.
            f->dragPinnedNote(f->hitCode, toPage(m_lastMousePos), pagePt, false);
            viewport()->update();
        }
        presentwindow::setHitCursor(viewport(), f->hitCode);
        m_lastMousePos = pos;
        return;
    }
    // hover() changes the hit code, so the old one is kept to repaint only on a change.
    const int before = f->hitCode;
    hover(pagePt);
    if (f->hitCode <= 0) {
        JXMMShape* topic = nullptr;
        for (JXOpeObject* o : m_page->getObjectsAt(pagePt))
            if ((topic = o->objToMMShape()))
                break;
        m_hoverRect = topic ? topic->getOperateOutline(true) : QRectF();
        if (topic != m_hoveredTopic) {
            m_hoveredTopic = topic;
            // The frame had been widened for the former topic's note, so it is computed again
            // before the flag is cleared.
            if (m_noteFramed)
                frameCurrent(false);
            m_noteFramed = false;
            viewport()->update();
        } else if (f->hitCode != before) {
            viewport()->update();
        }
    } else if (f->hitCode != before) {
        viewport()->update();
    }
    presentwindow::setHitCursor(viewport(), f->hitCode);
    m_lastMousePos = pos;
}

void JXFullScreenView::hover(QPointF pagePt)
{
    // Used without a null check; mouseMoveEvent() has already made sure that the layer exists.
    JXFloat* f = floatLayer();
    const int previous = f->hitCode;
    QPointF a, b;
    menuAnchorPoints(&a, &b);
    const int h = f->pickHoverHit(pagePt);
    if (h == -1) {
        f->updateFloatMenus(a, b);
        // Picked again because updating the menus may have put something under the pointer.
        f->pickHoverHit(pagePt);
    } else if (h >= 1000 && (h != previous || f->floatingMenu.codes.isEmpty())) {
        f->updateFloatMenus(a, b);
    }
    const QVector<JXMMShape*> topics = framedTopics();
    bool changed = false;
    for (JXMMShape* t : topics) {
        const int old = t->staticFloatHit;
        // A hit on a topic's static button opens the menus for that topic and ends the search. The
        // repaint is already requested here, so the flag is reset to avoid a second one.
        if (t->pickStaticFloatButton(pagePt) >= 0) {
            f->updateFloatMenus(a, b, t);
            frameCurrent(false);
            viewport()->update();
            changed = false;
            break;
        }
        changed = changed || old != t->staticFloatHit;
    }
    if (changed) {
        if (m_noteFramed)
            frameCurrent(false);
        viewport()->update();
    }
    // Pop-ups of topics outside the frame close.
    auto outside = [&topics](JXMMShape* t) { return t && !topics.contains(t); };
    if (outside(f->hoverNote.topic) || outside(f->commentPopup.topic) || outside(f->floatingMenu.topic)) {
        f->hitCode = h;
        f->hoverNote.clear();
        f->commentPopup.clear();
        f->floatingMenu.clear();
    }
}

// Acts on the hit code and returns true when the document has to be marked as modified. Codes 50
// to 999 are menu entries, 2 pins the hover note, and 20000 to 29999 close a pinned note.
bool JXFullScreenView::clickFloating(int hit)
{
    JXFloat* f = floatLayer();
    MdiView* v = canvas();
    if (!f || !v || !v->page())
        return false;
    if (hit >= 50 && hit <= 999) {
        if (!f->floatingMenu.topic)
            return false;
        // The code carries the entry's index, so 53 asks for entry 3. The command and its topic
        // are stored on the canvas before the menus are cleared.
        const int code = f->menuCommand(hit - 50);
        if (code > 0) {
            v->m_floatButtonCode = code;
            v->m_floatPressedObject = f->floatingMenu.topic;
        }
        f->clearFloatingMenus();
        f->hitCode = f->secondHitCode = -1;
        return false;
    }
    if (hit == 2)
        return f->pinHoverNote();
    if (hit >= 20000 && hit < 30000) {
        // 20004 stands for pinned note 4; an index past the end gives no topic and is ignored. The
        // topic is read before the note is closed, as the index may no longer fit afterwards.
        const int i = hit - 20000;
        JXMMShape* t = i < f->pinnedNotes.size() ? f->pinnedNotes[i].topic : nullptr;
        if (!t || !f->closePinnedNote(i))
            return false;
        // A closed note's pop-up opens beside its topic again.
        m_notePositions.remove(t->id());
        viewport()->update();
        return true;
    }
    return false;
}

void JXFullScreenView::releaseOnFloating(int hit, QPointF pagePt)
{
    JXFloat* f = floatLayer();
    MdiView* v = canvas();
    bool changed = clickFloating(hit);
    // Start and end are the same point: this call moves nothing further and only completes the
    // drag.
    if (hit >= 30000 && f->dragPinnedNote(hit, pagePt, pagePt, true)) {
        changed = true;
        const int i = hit - 30000;
        // Code 30002 stands for note 2. Its place is kept by topic id until writeBackNotes() turns
        // it into an offset when the view closes.
        if (i < f->pinnedNotes.size() && f->pinnedNotes[i].topic)
            m_notePositions.insert(f->pinnedNotes[i].topic->id(), f->pinnedNotes[i].rect.topLeft());
    }
    if (changed && v->document())
        v->document()->setModified(true, false);
    if (v->openClickedHyperlink()) {
        // A map of our own was opened: the traversal ends.
        closeView();
        return;
    }
    // A released pinned note always reframes. Pinning or closing one does so only if the hover
    // note has not already widened the frame.
    if (hit >= 30000)
        frameCurrent(true);
    else if ((hit >= 20000 || hit == 2) && !m_noteFramed)
        frameCurrent(true);
    presentwindow::setHitCursor(viewport(), hit);
    viewport()->update();
}

void JXFullScreenView::clickTopic(QPointF pagePt, Qt::MouseButton button)
{
    JXMMShape* topic = nullptr;
    for (JXOpeObject* o : m_page->getObjectsAt(pagePt))
        if ((topic = o->objToMMShape()))
            break;
    // A click on a topic goes there with any button. On empty ground only the left button acts,
    // and it advances to the next topic.
    if (topic) {
        m_hoveredTopic = topic;
        m_hoverRect = QRectF();
        stepTo(topic, m_currentTopic, true);
    } else if (button == Qt::LeftButton) {
        m_advanceOnRelease = true;
        stepTo(travelNextTopic(), m_currentTopic, true);
        m_advanceOnRelease = false;
    }
}

void JXFullScreenView::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    MdiView* v = canvas();
    if (m_stepsLeft > 0 || !m_page || !v || !pageAlive()) {
        m_dragged = false;
        return;
    }
    const QPointF pagePt = toPage(e->pos());
    if (JXFloat* f = v->m_float) {
        const int hit = f->hitCode;
        // Codes from 2 up belong to pop-ups and end the handling here. Code 1 only dismisses the
        // hover note, and the release then still counts as a click on whatever lies below.
        if (hit >= 2) {
            releaseOnFloating(hit, pagePt);
            m_dragged = false;
            return;
        }
        if (hit == 1) {
            f->hoverNote.clear();
            f->hitCode = -1;
        }
    }
    if (!m_dragged)
        clickTopic(pagePt, e->button());
    m_dragged = false;
}

void JXFullScreenView::showEvent(QShowEvent* e)
{
    QGraphicsView::showEvent(e);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() > 1 && m_frame) {
        // The middle of the main window's top edge decides the screen. A window at x = 1800 that
        // is 600 wide gives 2100, which picks the second of two screens 1920 wide.
        const QPoint top = m_frame->frameWindow()->mapToGlobal(QPoint(m_frame->frameWindow()->width() / 2, 0));
        for (QScreen* s : screens)
            if (s->geometry().contains(top)) {
                setGeometry(s->geometry());
                break;
            }
    }
    applyViewTransform();
}

void JXFullScreenView::resizeEvent(QResizeEvent* e)
{
    QGraphicsView::resizeEvent(e);
    // A resize can arrive while there is no bar, for instance when the view was built without a
    // frame.
    if (m_bar)
        m_bar->move(0, height() - m_bar->height());
    // Keeping the scene as large as the view leaves nothing to scroll, so the page moves only
    // through the view transform.
    if (scene())
        scene()->setSceneRect(0, 0, width(), height());
    applyViewTransform();
}
