/*
 * Paints a rounded strip once, in the constructor, and copies that pixmap on each repaint. The
 * last tool widget is treated apart: collapseTools and expandTools move it to a new place, while
 * the others are only hidden or shown.
 */
#include "BrainstormingBar.h"

#include "HoverToolBar.h"
#include "JXPath.h"
#include "UnitUtil.h"

#include <QPainter>

BrainstormingBar::BrainstormingBar(double width, QWidget* parent)
    : QFrame(parent)
{
    // A child of the full-screen canvas, so it stays above it.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    const double s = UnitUtil::dpiScale96();
    const QColor color = HoverToolBar::stripColorForSkin();
    // At least 1 by 1, as a painter cannot draw on a null pixmap. At scale 1 the pixmap is 40 high
    // and the shape 36.
    m_strip = QPixmap(qMax(1, int(width)), qMax(1, int(40 * s)));
    m_strip.fill(Qt::transparent);
    QPainter p(&m_strip);
    p.setRenderHint(QPainter::Antialiasing);
    JXPath path;
    path.addRect(QRectF(0, 0, width, int(36 * s)));
    path.setCornerRound(int(2 * s));
    p.setPen(QPen(color, s));
    p.setBrush(color);
    p.drawPath(path.toPainterPath());
}

void BrainstormingBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_strip);
    painter.end();
    QFrame::paintEvent(event);
}

void BrainstormingBar::collapseTools(int width)
{
    const double d = UnitUtil::dpiScale();
    resize(width, height());
    // Stops before the last widget; with an empty list the test is 1 < 0 and nothing runs.
    for (int i = 0; i + 1 < m_tools.size(); ++i)
        m_tools.at(i)->hide();
    if (!m_tools.isEmpty())
        m_tools.last()->move(int(10 * d), int(3 * d));
    hide();
}

void BrainstormingBar::expandTools(int width)
{
    const double d = UnitUtil::dpiScale();
    resize(width, height());
    for (QWidget* w : qAsConst(m_tools))
        w->show();
    if (!m_tools.isEmpty())
        m_tools.last()->move(int(245 * d), int(3 * d));
    show();
}
