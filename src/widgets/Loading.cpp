/*
 * Animates a ring of dots by shifting fixed radii around fixed centres. refresh marks a frame as
 * due, and paintEvent draws it and advances the step. The constructor connects the timer but does
 * not start it.
 */
#include "Loading.h"

#include <QPainter>
#include <QtMath>

#include "UnitUtil.h"

Loading::Loading(QWidget* parent) : QWidget(parent)
{
    const double d = UnitUtil::dpiScale();
    m_minSize = 2 * d;
    m_maxSize = 12 * d;
    connect(&m_timer, &QTimer::timeout, this, &Loading::refresh);
    computeGeometry();
}

void Loading::computeGeometry()
{
    m_side = qMin(width(), height());
    const double c = m_side / 2;
    m_radius = c - m_maxSize / 2;
    m_dotRadii.clear();
    m_dotCentres.clear();
    for (int i = 0; i < m_count; ++i) {
        // Diameters fall evenly from m_maxSize to m_minSize: at scale 1 the radii run 6, 5.44 and
        // so on down to 1.
        m_dotRadii.append(m_maxSize / 2 - i * ((m_maxSize - m_minSize) / (m_count - 1)) / 2);
        // Position 0 lies at the right; the negative angle puts position 1 below it, so numbering
        // runs clockwise.
        const double angle = qDegreesToRadians(-(i * 36.0));
        m_dotCentres.append(QPointF(c + m_radius * qCos(angle), c - m_radius * qSin(angle)));
    }
}

double Loading::radiusAt(int position) const
{
    // Adding m_count keeps the index non-negative: at step 3, position 3 gets the largest dot,
    // position 2 the next and position 4 the smallest.
    return m_dotRadii.value((m_step + m_count - position) % m_count);
}

void Loading::refresh()
{
    m_framePending = true;
    update();
}

void Loading::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    computeGeometry();
}

void Loading::paintEvent(QPaintEvent* event)
{
    if (!m_framePending)
        return;
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_colour);
    painter.setBrush(m_colour);
    for (int i = 0; i < m_count; ++i) {
        const double r = radiusAt(i);
        painter.drawEllipse(m_dotCentres.at(i), r, r);
    }
    ++m_step;
    m_framePending = false;
}
