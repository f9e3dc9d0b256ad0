#include "WebShadowFrame.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "WindowTranslucency.h"

WebShadowFrame::WebShadowFrame(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_margin(qMax(4, int(10 * UnitUtil::dpiScale()))), m_radius(8 * UnitUtil::dpiScale())
{
    WindowTranslucency::setTranslucent(this);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void WebShadowFrame::setCardSize(int width, int height)
{
    resize(width + 2 * m_margin, height + 2 * m_margin);
}

void WebShadowFrame::setLeftPanel(bool shown, int width)
{
    m_panelShown = shown;
    m_panelWidth = width;
    update();
}

void WebShadowFrame::setPanelColor(const QColor& color)
{
    m_panelColor = color;
    update();
}

void WebShadowFrame::setPanelLight(bool light)
{
    m_panelLight = light;
    update();
}

void WebShadowFrame::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = QRectF(rect()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
    // Rings growing outwards, each fainter: about the look of a blurred edge.
    // Only the rings' pixels are drawn, whatever the window's size.
    painter.setBrush(Qt::NoBrush);
    for (int i = m_margin; i > 0; --i) {
        const double fade = 1.0 - double(i) / (m_margin + 1);
        painter.setPen(QPen(QColor(0, 0, 0, int(40 * fade * fade)), 1.0));
        painter.drawRoundedRect(card.adjusted(-i + 0.5, -i + 2.5, i - 0.5, qMin(i, m_margin - 2) - 0.5), m_radius + i,
                                m_radius + i);
    }
    painter.setPen(Qt::NoPen);
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    painter.setBrush(dark ? QColor(44, 44, 46) : QColor(255, 255, 255));
    painter.drawRoundedRect(card, m_radius, m_radius);
    if (m_panelShown && m_panelWidth > 0) {
        QPainterPath shape;
        shape.addRoundedRect(card, m_radius, m_radius);
        painter.setClipPath(shape);
        painter.fillRect(QRectF(card.left(), card.top(), m_panelWidth * UnitUtil::dpiScale96(), card.height()),
                         panelColor());
    }
}
