/*
 * Paints the label's text in a colour chosen by the skin and turns a left release into a signal.
 * The hover handlers change only the widget's font and cursor; painting then picks up the
 * underline through font().
 */
#include "LinkLabel.h"

#include "JXVersion.h"
#include "Widgets3Skin.h"

#include <QMouseEvent>
#include <QPainter>

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
    , m_font(JXVersion::menuFont())
{
    setFont(m_font);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : LinkLabel(parent)
{
    setText(text);
}

void LinkLabel::setColors(const QColor& light, const QColor& dark)
{
    m_lightColor = light;
    m_darkColor = dark;
    update();
}

QColor LinkLabel::currentTextColor() const
{
    // The skin is asked on each call, so a skin change shows with the next repaint.
    return w3skin::isDark() ? m_darkColor : m_lightColor;
}

void LinkLabel::paintEvent(QPaintEvent*)
{
    // QLabel's own painting is not called, so the text follows a default QTextOption and not the
    // label's alignment.
    QPainter painter(this);
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(currentTextColor());
        painter.drawText(QRectF(rect()), text(), QTextOption());
    }
    if (pixmap() && !pixmap()->isNull())
        painter.drawPixmap(0, 0, *pixmap());
}

void LinkLabel::enterEvent(QEvent* event)
{
    if (m_clickable && m_hoverEffect) {
        if (m_underlineOnHover) {
            QFont f = font();
            f.setUnderline(true);
            setFont(f);
        }
        setCursor(Qt::PointingHandCursor);
    }
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    // The reset is unconditional, so the underline also goes if m_clickable was switched off
    // during the hover.
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_clickable)
        emit released();
}
