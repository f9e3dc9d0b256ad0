/*
 * Paints a rounded card with a soft shadow, and optionally a coloured band at its left. The
 * setters store the state and ask for a repaint; painting stretches a small cached tile to the
 * window's size, or draws the card directly when the window is too small for that. The tile
 * depends on the skin, so it is made again when the dark flag changes.
 */
#include "WebShadowFrame.h"

#include <QPainter>
#include <qdrawutil.h>

#include <cmath>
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
    // Showing the frame must not take the focus from the dialog it belongs to, and mouse events
    // are passed through it.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void WebShadowFrame::setCardSize(int width, int height)
{
    // The margin counts on both sides: with a margin of 10, a card of 640 by 502 needs a window of
    // 660 by 522.
    resize(width + 2 * m_margin, height + 2 * m_margin);
}

void WebShadowFrame::setLeftPanel(bool shown, int width, int top)
{
    m_panelShown = shown;
    m_panelWidth = width;
    m_panelTop = top;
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

// The card with its shadow at a given size, drawn at full cost.
static void paintCard(QPainter& painter, const QSize& size, int margin, double radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(QPoint(0, 0), size).adjusted(margin, margin, -margin, -margin);
    // Rings growing outwards, each fainter: about the look of a blurred edge.
    painter.setBrush(Qt::NoBrush);
    for (int i = margin; i > 0; --i) {
        // With a margin of 10 the ring next to the card (i = 1) gets alpha 33 and the outermost (i
        // = 10) gets 0, so the shadow runs out before the window's edge.
        const double fade = 1.0 - double(i) / (margin + 1);
        painter.setPen(QPen(QColor(0, 0, 0, int(40 * fade * fade)), 1.0));
        // The top edge is moved 2 pixels down, which makes the shadow look as if it falls
        // downwards. The limit of margin - 2 keeps the lower edge of the outer rings inside the
        // window.
        painter.drawRoundedRect(card.adjusted(-i + 0.5, -i + 2.5, i - 0.5, qMin(i, margin - 2) - 0.5), radius + i,
                                radius + i);
    }
    painter.setPen(Qt::NoPen);
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    painter.setBrush(dark ? QColor(44, 44, 46) : QColor(255, 255, 255));
    painter.drawRoundedRect(card, radius, radius);
}

int WebShadowFrame::cornerSize() const
{
    // Every ring's curve and the shadow's downward offset lie within it.
    return m_margin + int(std::ceil(m_radius)) + 4;
}

QPixmap WebShadowFrame::cornerTile()
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const int k = cornerSize();
    // The tile is two corners and one pixel between them; that pixel is what gets stretched. A
    // margin of 10 and a radius of 8 give a corner of 22 and a tile of 45 by 45.
    if (m_tile.isNull() || m_tileDark != dark || m_tile.width() != 2 * k + 1) {
        QImage tile(2 * k + 1, 2 * k + 1, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter painter(&tile);
        paintCard(painter, tile.size(), m_margin, m_radius);
        painter.end();
        m_tile = QPixmap::fromImage(tile);
        m_tileDark = dark;
    }
    return m_tile;
}

void WebShadowFrame::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const int k = cornerSize();
    // Two corners would meet or overlap at this size, leaving no straight edge to stretch.
    if (width() <= 2 * k || height() <= 2 * k) {
        paintCard(painter, size(), m_margin, m_radius);
    } else {
        // A large card is a small one stretched along its straight edges:
        // only the corners cost antialiased drawing, once.
        qDrawBorderPixmap(&painter, rect(), QMargins(k, k, k, k), cornerTile());
    }
    if (m_panelShown && m_panelWidth > 0) {
        const QRectF card = QRectF(rect()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(card, m_radius, m_radius);
        QPainterPath band;
        const double top = m_panelTop * UnitUtil::dpiScale96();
        band.addRect(QRectF(card.left(), card.top() + top, m_panelWidth * UnitUtil::dpiScale96(), card.height() - top));
        // Intersecting with the card's outline lets the band follow the rounded corners instead of
        // sticking out of them.
        painter.fillPath(shape.intersected(band), panelColor());
    }
}
