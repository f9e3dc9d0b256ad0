/*
 * Paints a separator whose form is chosen by kind at paint time: one solid line through the middle
 * for 0 and 1, six dashed pieces for 3. Other values paint no line.
 */
#include "Line.h"

#include <QPainter>
#include <cstdlib>

#include "UnitUtil.h"
#include "StyleEnv.h"

Line::Line(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, 300, 1);
    setFocusPolicy(Qt::NoFocus);
}

int Line::centreOf(int length)
{
    // A side shorter than two scaled pixels puts the line at 0. Otherwise a length of 10 gives 6.
    if (2 * UnitUtil::dpiScale() > length)
        return 0;
    return int(length / 2.0 + 1);
}

QColor Line::fadeColour(int i, bool dark)
{
    const int g = dark ? 255 : 0;
    // Integer division gives the alphas 38, 31, 23, 16, 8 and 0 for segments 0 to 5, so the last
    // one is invisible.
    const int a1 = 38, a2 = 0;
    // Every channel runs c1 + |c2 - c1| * i / 5; grey stays, alpha falls.
    const int alpha = a1 - std::abs(a2 - a1) * i / 5;
    return QColor(g, g, g, alpha);
}

void Line::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QPen pen(colour);
    pen.setWidth(penWidth);
    const int x = centreOf(width());
    const int y = centreOf(height());
    const bool dark = StyleEnv::dark();
    if (kind == 0 || kind == 1) {
        // The dark skin overrides the colour member, and the object name picks between two greys.
        if (dark)
            pen.setColor(QColor(objectName() == QLatin1String("MenuLine") ? "#3b3d3e" : "#414344"));
        painter.setPen(pen);
        if (kind == 0)
            painter.drawLine(0, y, width(), y);
        else
            painter.drawLine(x, 0, x, height());
    } else if (kind == 3) {
        pen.setStyle(Qt::DashLine);
        // A width of 300 gives six pieces of 50; a remainder of up to five pixels stays unpainted
        // at the right.
        const int segment = width() / 6;
        for (int i = 0; i < 6; ++i) {
            pen.setColor(fadeColour(i, dark));
            painter.setPen(pen);
            painter.drawLine(i * segment, y, (i + 1) * segment, y);
        }
    }
    painter.end();
    QWidget::paintEvent(event);
}
