/*
 * Shows a gradient as a strip with one pointed mark per stop and turns mouse and key input into
 * changes of those stops. A mark passes its press up to the bar, which finds the mark again by its
 * outline; the bar's press, move and release handlers then select, add, drag or delete, linked by
 * m_dragState. A stop's place is kept as the mark's pixel centre, and percentages are derived from
 * it. After an insertion or a drag step, placeMark restores the left-to-right order that colorAt
 * and addMarkAfterSelected rely on.
 */
#include "GradientBar.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "UnitUtil.h"

namespace {
// Sizes at scale 1, shared by all bars and marks; the GradientBar constructor overwrites them with
// scaled values.
int g_barHeight = 26;
int g_markWidth = 12;
double g_halfMark = 6;
}

int GradientBar::barHeight() { return g_barHeight; }
int GradientBar::markWidth() { return g_markWidth; }
double GradientBar::halfMark() { return g_halfMark; }

// ---- HoverMark

HoverMark::HoverMark(QWidget* bar) : QWidget(bar)
{
    // The outline is a box with a point at the bottom centre. At scale 1 it is 12 wide and 26
    // high, with straight sides down to 19. It is built once, from the sizes in force at that
    // moment.
    const double s = UnitUtil::dpiScale96();
    const int w = g_markWidth, h = g_barHeight;
    resize(w, h);
    shape.moveTo(0, 0);
    shape.lineTo(w, 0);
    shape.lineTo(w, h - 7 * s);
    shape.lineTo(w / 2.0, h);
    shape.lineTo(0, h - 7 * s);
    shape.closeSubpath();
}

// px is the centre of the mark, while move() needs its left edge, so half a mark is taken off.
// With a half width of 6, px 160.5 puts the widget at 154 and x keeps the fraction.
void HoverMark::setPosition(double px, double py)
{
    x = px;
    y = py;
    move(int(px - g_halfMark), int(py));
}

void HoverMark::enterEvent(QEvent*)
{
    hovered = true;
    update();
    const int barW = parentWidget() ? parentWidget()->width() : 320;
    // The centre travels over the bar width less one mark, hence the two subtractions; a bar no
    // wider than a mark gives 0 instead of a division by zero.
    const int percent = barW > g_markWidth ? int((x - g_halfMark) * 100 / (barW - g_markWidth)) : 0;
    const QColor c = colour.qColor();
    setToolTip(QStringLiteral("%1%2%3%4%5%6%7%8")
                   .arg(tr("Position: "))
                   .arg(percent)
                   .arg(QStringLiteral("<br />red "))
                   .arg(c.red())
                   .arg(QStringLiteral("<br />green "))
                   .arg(c.green())
                   .arg(QStringLiteral("<br />blue "))
                   .arg(c.blue()));
    emit enterMark();
}

void HoverMark::leaveEvent(QEvent*)
{
    hovered = false;
    update();
    emit leaveMark();
}

void HoverMark::mousePressEvent(QMouseEvent* event)
{
    emit makeClicked(this);
    event->ignore();   // the bar handles the press at the same point
}

void HoverMark::paintEvent(QPaintEvent*)
{
    if (!markVisible)
        return;
    const double s = UnitUtil::dpiScale96();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // One opacity is applied to outline, frame and fill alike, so the whole mark fades while it is
    // dragged off the bar.
    auto withAlpha = [this](QColor c) {
        c.setAlpha(opacity);
        return c;
    };
    p.setPen(withAlpha(QColor(150, 150, 150)));
    if (!isSelected)
        p.drawPath(shape);
    p.fillRect(QRectF(1, 1, g_markWidth - 2, g_barHeight - 7 * s), withAlpha(Qt::white));
    QColor c = colour.qColor();
    c.setAlpha(opacity);
    p.fillRect(QRectF(2, 2, g_markWidth - 4, g_barHeight - 8 * s), c);
    if (isSelected || hovered) {
        // Hovering wins over selection: a hovered mark gets the lighter orange, a selected one
        // without the pointer the darker.
        const QColor edge = (hovered || !isSelected) ? QColor(255, 160, 0) : QColor(255, 110, 0);
        p.setPen(QPen(withAlpha(edge), 2));
        p.drawPath(shape);
    }
}

// ---- GradientBar

GradientBar::GradientBar(bool blendRgb, QWidget* parent) : QFrame(parent), m_blendRgb(blendRgb)
{
    const double s = UnitUtil::dpiScale96();
    // These must be set before any mark is made, as HoverMark takes its size and outline from
    // them. A scale of 1.5 gives height 39, width 18 and half width 9.
    g_barHeight = int(26 * s);
    g_markWidth = int(12 * s);
    g_halfMark = g_markWidth * 0.5;
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    resize(320, g_barHeight);
    setFixedHeight(g_barHeight);
    setFixedWidth(320);
}

double GradientBar::xOfPosition(double t) const
{
    // Keeps the whole mark inside the bar at both ends. With width 320 and marks of 12, t = 0.5
    // gives 308 * 0.5 + 6 = 160; values outside 0 to 1 are clamped.
    return (m_barWidth - g_markWidth) * qBound(0.0, t, 1.0) + g_halfMark;
}

// Inverse of xOfPosition, rounded to a whole percent: x = 160 gives 154 * 100 / 308 = 50. A null
// mark means the selected one, and without a selection the result is 0.
int GradientBar::percentOf(const HoverMark* mark) const
{
    if (!mark)
        mark = m_selected;
    if (!mark || m_barWidth <= g_markWidth)
        return 0;
    const double p = (mark->x - g_halfMark) * 100 / (m_barWidth - g_markWidth);
    return qBound(0, int(std::floor(p + 0.5)), 100);
}

// Replaces all marks, so pointers from marks() or selectedMark() are dead afterwards. The stops
// are taken in the given order without sorting, and the first becomes selected; an empty list
// leaves no selection. No signal is emitted.
void GradientBar::setStops(const GradientStops& stops)
{
    const bool visible = !m_blank;
    qDeleteAll(m_marks);
    m_marks.clear();
    m_selected = nullptr;
    for (const JXGradientStop& stop : stops) {
        auto* m = new HoverMark(this);
        m->setPosition(xOfPosition(stop.pos), 0);
        m->colour = stop.color;
        m->markVisible = visible;
        // A child widget created after its parent is on screen stays hidden until shown
        // explicitly.
        m->show();
        for (HoverMark* o : m_marks)
            o->isSelected = false;
        m_marks.append(m);
    }
    if (!m_marks.isEmpty()) {
        m_selected = m_marks.first();
        m_selected->raise();
        m_selected->isSelected = true;
    }
    update();
}

// Positions pass through percentOf, so they come back in steps of 0.01: a stop set at 0.333 is
// returned as 0.33.
GradientStops GradientBar::stops() const
{
    GradientStops out;
    for (HoverMark* m : m_marks)
        out.append(JXGradientStop{float(percentOf(m) / 100.0), m->colour});
    return out;
}

int GradientBar::selectedIndex() const
{
    return m_selected ? m_marks.indexOf(m_selected) : -1;
}

void GradientBar::setSelectedColor(const JXColor& colour)
{
    if (!m_selected)
        return;
    m_selected->colour = colour;
    m_selected->update();
    // The bar needs its own repaint because its gradient is drawn from the marks' colours.
    update();
}

void GradientBar::setMarksVisible(bool visible)
{
    for (HoverMark* m : m_marks) {
        m->markVisible = visible;
        m->update();
    }
}

void GradientBar::setBlank(bool blank)
{
    // The flag is stored as well as applied, since setStops and insertMark read it to decide
    // whether new marks are painted.
    m_blank = blank;
    setMarksVisible(!blank);
    update();
}

// Moves the mark to its sorted place in the list, or adds it if it is new, and makes it the
// selected one. Its x must already be final, because the order is taken from it.
void GradientBar::placeMark(HoverMark* mark)
{
    m_marks.removeAll(mark);
    for (HoverMark* o : m_marks) {
        if (std::abs(o->x - mark->x) <= 1e-12) {
            // Two marks on the same x would have no defined order, so this one shifts by a pixel:
            // dropped on a mark at 100 it goes to 101, but to the left if that mark stands at 100
            // percent.
            mark->setPosition(percentOf(o) == 100 ? mark->x - 1 : mark->x + 1, 0);
            break;
        }
    }
    int at = m_marks.size();
    for (int i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i]->x > mark->x) {
            at = i;
            break;
        }
    }
    m_marks.insert(at, mark);
    m_selected = mark;
}

// Clears the flag of the other marks only; the caller sets m_selected and the flag of the mark
// itself.
void GradientBar::selectOnly(HoverMark* mark)
{
    for (HoverMark* o : m_marks)
        if (o != mark) {
            o->isSelected = false;
            o->update();
        }
}

// Returns null, changing nothing, when the bar is full or x is too far right: from 308 on for
// width 320 and marks of 12.
HoverMark* GradientBar::insertMark(double x, const JXColor& colour, bool deselectOthers)
{
    if (m_marks.size() >= kMaxMarks || x >= m_barWidth - g_markWidth)
        return nullptr;
    auto* m = new HoverMark(this);
    m->setPosition(std::trunc(x), 0);
    m->colour = colour;
    m->markVisible = !m_blank;
    m->show();
    m_selected = m;
    m->raise();
    m->isSelected = true;
    // Must precede the call on the paint: it settles the list index and may nudge x, and both
    // index and percentage are handed over.
    placeMark(m);
    if (m_ownerPaint)
        m_ownerPaint->insertColorAt(selectedIndex(), colour, float(percentOf(m) / 100.0));
    if (deselectOthers)
        selectOnly(m);
    update();
    emit markAdd(m);
    return m;
}

// Colour for a new stop at pixel x. Outside the marks the nearest end colour is used; between two
// marks the result depends on m_blendRgb.
JXColor GradientBar::colorAt(double x) const
{
    if (m_marks.isEmpty())
        return JXColor();
    if (x > m_marks.last()->x) {
        JXColor c = m_marks.last()->colour;
        c.modifyTint(0);
        return c;
    }
    if (x < m_marks.first()->x) {
        JXColor c = m_marks.first()->colour;
        c.modifyTint(0);
        return c;
    }
    for (int i = 0; i + 1 < m_marks.size(); ++i) {
        const HoverMark* a = m_marks[i];
        const HoverMark* b = m_marks[i + 1];
        if (a->x < x && x < b->x) {
            if (m_blendRgb) {
                const int xi = int(a->x), xj = int(b->x), xx = int(x);
                const int span = std::abs(xi - xj);
                // Marks less than a pixel apart can truncate to the same integer, which would make
                // mix divide by zero.
                if (span == 0)
                    return a->colour;
                const QColor ca = a->colour.qColor(), cb = b->colour.qColor();
                auto mix = [&](int va, int vb) {
                    // Each side is weighted by the distance to the opposite mark. With marks at
                    // 100 and 200 and reds of 0 and 200, x = 125 gives 0 * 75 / 100 + 200 * 25 /
                    // 100 = 50.
                    return va * std::abs(xx - xj) / span + vb * std::abs(xx - xi) / span;
                };
                JXColor c;
                c.setColor(mix(ca.red(), cb.red()), mix(ca.green(), cb.green()), mix(ca.blue(), cb.blue()), 255);
                return c;
            }
            JXColor c = a->colour;
            // The tint is the plain mean of both neighbours, wherever x lies between them.
            c.modifyTint(int((a->colour.tint() + b->colour.tint()) * 0.5));
            return c;
        }
    }
    return m_marks.first()->colour;
}

JXColor GradientBar::blendColors(const JXColor& a, const JXColor& b) const
{
    if (m_blendRgb) {
        const QColor ca = a.qColor(), cb = b.qColor();
        JXColor c;
        c.setColor(int((ca.red() + cb.red()) * 0.5), int((ca.green() + cb.green()) * 0.5),
                   int((ca.blue() + cb.blue()) * 0.5), 255);
        return c;
    }
    JXColor c = a;
    c.modifyTint(int((a.tint() + b.tint()) * 0.5));
    return c;
}

// Adds a stop midway between the selected mark and its right neighbour, or its left neighbour if
// the last mark is selected.
void GradientBar::addMarkAfterSelected()
{
    if (!m_selected || m_marks.size() >= kMaxMarks || m_marks.size() < 2)
        return;
    const int i = selectedIndex();
    int first = i, second = i + 1;
    if (i == 0) {
        first = 0;
        second = 1;
    } else if (i == m_marks.size() - 1) {
        first = i - 1;
        second = i;
    }
    const HoverMark* a = m_marks[first];
    const HoverMark* b = m_marks[second];
    const double x = (a->x + b->x) / 2;
    // Refuses a gap that is too tight. With marks of 12 the limit is 4: neighbours at 100 and 106
    // have their middle 3 away and are refused, 100 and 110 have it 5 away and pass.
    if (std::abs(x - std::trunc(m_selected->x)) <= g_markWidth / 3)
        return;
    insertMark(x, blendColors(a->colour, b->colour), true);
}

HoverMark* GradientBar::markAt(const QPointF& p) const
{
    auto contains = [p](const HoverMark* m) {
        // The outline is in the mark's own coordinates, so the point is shifted by the mark's left
        // edge: for x = 160, a point at 158 becomes 4.
        return m->shape.contains(QPointF(p.x() - m->x + g_halfMark, p.y()));
    };
    // The selected mark is raised above the others, so it is asked first where marks overlap.
    if (m_selected && contains(m_selected))
        return m_selected;
    HoverMark* hit = nullptr;
    for (int i = m_marks.size() - 1; i >= 0; --i)
        if (contains(m_marks[i]))
            hit = m_marks[i];
    return hit;
}

// Tolerates some vertical drift during a drag: with height 26, y from -7 to 30 still counts as on
// the bar.
bool GradientBar::onBar(int y) const
{
    return -(g_barHeight / 3) < y && y < g_barHeight + g_barHeight / 5;
}

void GradientBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    m_pressed = true;
    m_dragState = 0;
    const QPointF p = event->localPos();
    HoverMark* hit = markAt(p);
    m_selected = hit;
    if (!hit) {
        // A press within 4 pixels of a mark is taken as a near miss and adds no stop.
        const bool nearMark = markAt(p - QPointF(4, 0)) || markAt(p + QPointF(4, 0));
        if (!nearMark && m_marks.size() < kMaxMarks) {
            const double x = qBound(std::ceil(g_halfMark), std::trunc(p.x()), std::trunc(m_barWidth - g_halfMark));
            // The other marks are left alone here because selectOnly runs below for a hit and a
            // new mark alike.
            insertMark(x, colorAt(x), false);
        }
    }
    if (m_selected) {
        m_selected->raise();
        m_selected->isSelected = true;
        m_selected->update();
        selectOnly(m_selected);
        emit markSelected(m_selected);
    }
    update();
}

void GradientBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selected || !m_pressed)
        return;
    const QPoint p = event->pos();
    // Fading shows that the mark has left the zone in which a release keeps it.
    m_selected->opacity = onBar(p.y()) ? 255 : 100;
    m_selected->update();
    if (m_dragState == 0) {
        m_dragState = 2;
        m_selected->raise();
        m_selected->isSelected = true;
    }
    // Stricter than onBar: the mark follows only while the pointer is within the bar's height and
    // the centre's range, 6 to 314 for width 320. Elsewhere it stays at its last place.
    if (m_dragState == 2 && p.y() >= 0 && p.y() <= g_barHeight && p.x() >= g_halfMark
        && p.x() <= m_barWidth - g_halfMark)
        moveSelectedMark(p.x());
}

void GradientBar::moveSelectedMark(int x)
{
    if (!m_selected)
        return;
    m_selected->setPosition(x, 0);
    m_selected->update();
    // Dragging past a neighbour changes the order, so the list is re-sorted at each step; the
    // percentage is emitted afterwards to include a nudge.
    placeMark(m_selected);
    update();
    emit markMoved(percentOf(m_selected));
}

void GradientBar::removeMark(HoverMark* mark)
{
    deleteMark(m_marks.indexOf(mark));
}

void GradientBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    if (m_selected) {
        if (m_dragState == 1) {
            m_selected->isSelected = false;
            m_selected->update();
        } else if (m_dragState == 0) {
            m_selected->raise();
            m_selected->isSelected = true;
            m_selected->update();
        } else {
            HoverMark* dragged = m_selected;
            if (onBar(event->pos().y())) {
                // A drag that ends on the bar keeps the stop; markMoved has already reported its
                // positions.
                emit markReleased();
            } else if (m_marks.size() == 2) {
                // The last two stops cannot be dragged away, so the faded mark is made opaque
                // again.
                dragged->opacity = 255;
                dragged->update();
            } else {
                bool under = false;
                for (HoverMark* m : m_marks)
                    if (m != dragged && m->geometry().contains(event->pos()))
                        under = true;
                if (!under)
                    removeMark(dragged);
            }
            // Removal may have switched m_selected to another mark, so it is read afresh rather
            // than through dragged, which may be deleted by now.
            if (m_selected && m_marks.contains(m_selected))
                placeMark(m_selected);
        }
    }
    m_dragState = 1;
    update();
}

// Ignores an invalid index, including the -1 removeMark passes for an unknown mark, and keeps at
// least two stops.
void GradientBar::deleteMark(int index)
{
    if (index < 0 || index >= m_marks.size() || m_marks.size() <= 2)
        return;
    HoverMark* gone = m_marks.takeAt(index);
    // After takeAt the right neighbour has moved into index, so it becomes selected; removing the
    // last mark selects the first. This comes before the delete and the signal, so that slots
    // never see a dead selection.
    m_selected = index < m_marks.size() ? m_marks[index] : m_marks.first();
    delete gone;
    emit markDelete();
    m_selected->raise();
    m_selected->isSelected = true;
    m_selected->update();
    update();
    emit markSelected(m_selected);
}

void GradientBar::setBarWidth(double w)
{
    if (w < 100 * UnitUtil::dpiScale96())
        return;
    // Scales each centre so that its percentage stays: going from 320 to 628 with marks of 12, x =
    // 160 becomes 616 / 308 * 154 + 6 = 314, still 50 percent. m_barWidth must keep the old width
    // until the loop is done.
    for (HoverMark* m : m_marks)
        m->setPosition((w - g_markWidth) / (m_barWidth - g_markWidth) * (m->x - g_halfMark) + g_halfMark, 0);
    m_barWidth = w;
    setFixedWidth(int(w));
    update();
}

void GradientBar::keyReleaseEvent(QKeyEvent* event)
{
    if (m_selected && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        // The step is one pixel, not one percent, which is about 3 pixels at width 320.
        m_selected->setPosition(m_selected->x + (event->key() == Qt::Key_Left ? -1 : 1), 0);
        m_selected->update();
        event->accept();
        return;
    }
    QFrame::keyReleaseEvent(event);
}

void GradientBar::paintEvent(QPaintEvent*)
{
    const double s = UnitUtil::dpiScale96();
    QPainter p(this);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(QRectF(g_halfMark, 2, width() - g_markWidth, height() - 9 * s));
    QLinearGradient g(0, 0, width(), 0);
    const double span = width() - g_markWidth;
    if (m_blank) {
        g.setColorAt(0, QColor(235, 235, 235));
        g.setColorAt(1, QColor(235, 235, 235));
    } else {
        for (HoverMark* m : m_marks)
            g.setColorAt(qBound(0.0, span > 0 ? (m->x - g_halfMark) / span : 0.0, 1.0), m->colour.qColor());
    }
    p.setPen(Qt::transparent);
    p.fillRect(QRectF(g_markWidth * 0.5 + 2, 4, width() - g_markWidth - 3, height() - (10 * s + 2)), g);
}
