/*
 * Keeps each card as a ready pixmap, which adjustCardSize() draws again when the text or colour
 * changes. paintEvent() copies that pixmap and adds what changes often: the selection or hover
 * frame and the part of the host's rubber band that crosses the card. For this reason
 * setSelected() and setHovered() only ask for a repaint.
 */
#include "IdeaLabel.h"

#include "ColorUtil.h"
#include "JXMath.h"
#include "JXPath.h"
#include "JXVersion.h"
#include "UnitUtil.h"

#include <QPainter>

IdeaLabel::IdeaLabel(QWidget* parent)
    : QLabel(parent)
{
    const double d = UnitUtil::dpiScale();
    setText(QString());
    QFont f = JXVersion::menuFont();
    f.setPointSize(10);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(true);
    setFixedHeight(int(30 * d));
    setMargin(int(16 * d));
}

QColor IdeaLabel::textColorFor(const QColor& c)
{
    // All three channels must be below 100 for light text: (90, 90, 90) gets it, while (0, 0, 200)
    // gets the dark one.
    if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
        return QColor(230, 230, 230);
    return QColor(50, 50, 50);
}

void IdeaLabel::setIdea(const QString& colorName, const QString& text)
{
    m_color = QColor(colorName);
    m_ideaText = text;
    setText(text);
    setToolTip(text);
    // The label text must be set before this call, because the card's width now comes from
    // sizeHint().
    adjustCardSize(false);
}

void IdeaLabel::setIdeaText(const QString& text)
{
    // The label text stays as it was, so fullText() still returns the whole idea when a shortened
    // form is shown.
    m_ideaText = text;
    adjustCardSize(true);
}

void IdeaLabel::setSelected(bool selected)
{
    m_selected = selected;
    if (selected)
        m_hovered = false;
    update();
}

void IdeaLabel::setHovered(bool hovered)
{
    m_hovered = hovered;
    update();
}

void IdeaLabel::adjustCardSize(bool keepWidth)
{
    if (m_ideaText.isEmpty())
        m_ideaText = text();
    const double d = UnitUtil::dpiScale();
    // The card is drawn in device pixels. With d = 1 and r = 2, a 30 high label gives a 60 pixel
    // pixmap and k = 2.
    const double r = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    const double k = d * r;
    const int h = int(height() * r);
    const int w = int((keepWidth ? width() : sizeHint().width()) * r);
    // Outside these limits the previous card stays in place.
    if (w > 1000 * d * r || h > 200 * d * r || w <= 0 || h <= 0)
        return;

    QPixmap card(w, h);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, k));
    painter.setBrush(m_color);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * r);
    painter.setFont(f);

    const QRectF rect(3 * k, 3 * k, w - 6 * k, h - 6 * k);
    JXPath path;
    path.addRect(rect);
    path.setCornerRound(h / 2.0);
    painter.drawPath(path.toPainterPath());

    painter.setPen(textColorFor(m_color));
    painter.drawText(rect.adjusted(0, -k, 0, 0), Qt::AlignCenter, m_ideaText);
    painter.end();
    // Set only after painting, since the sizes and font above already contain r; set earlier, it
    // would scale them twice.
    card.setDevicePixelRatio(r);
    m_card = card;
    update();
}

void IdeaLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_card.isNull())
        painter.drawPixmap(0, 0, m_card);

    const double d = UnitUtil::dpiScale();
    if (m_selected || m_hovered) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_selected ? ColorUtil::s_selectMMRefShape : ColorUtil::s_hoverMMShape, 2 * d));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(d, d, width() - 2 * d, height() - 2 * d), 2 * d, 2 * d);
        painter.restore();
    }

    // The idea panel's rubber band shows through the cards it crosses.
    auto* host = dynamic_cast<IdeaCardHost*>(parentWidget());
    if (!host)
        return;
    const QPoint a = host->ideaBandStart();
    const QPoint b = host->ideaBandEnd();
    if (a.isNull() || b.isNull())
        return;
    // A band may be dragged in any direction, so it is normalized before being clipped in parent
    // coordinates and moved into the card's own. For an 80 x 30 card at (100, 50), a band from
    // (60, 40) to (140, 70) becomes (0, 0) to (40, 20). Only its right and bottom edges get lines,
    // as the others lie on or beyond the card's border.
    QRectF band = JXMath::jxNormalizeRect(QRectF(a, b)).intersected(QRectF(geometry()));
    if (band.isEmpty())
        return;
    band.translate(-pos());
    const QColor blue(80, 150, 225);
    painter.fillRect(band, QColor(80, 150, 225, 65));
    painter.setPen(QPen(blue, d));
    if (band.left() > 0)
        painter.drawLine(band.topLeft(), band.bottomLeft());
    if (band.right() < width())
        painter.drawLine(band.topRight(), band.bottomRight());
    if (band.top() > 0)
        painter.drawLine(band.topLeft(), band.topRight());
    if (band.bottom() < height())
        painter.drawLine(band.bottomLeft(), band.bottomRight());
}
