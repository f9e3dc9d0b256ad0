/*
 * Draws a dialog's shadow, card, title bar and close button, and turns mouse events into window
 * moves or a close request. hitStrip and closeSquare give the mouse areas, and zoneAt reduces them
 * to 0 for outside, 1 for the title bar and 2 for the close button. DialogFrameDrag keeps the zone
 * and the press point between events: hover updates the zone, press starts a drag, move follows
 * the pointer, and release reports whether the close button was pressed.
 */
#include "DialogFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "StyleEnv.h"

QRect DialogFrame::hitStrip(const QRect& rect) const
{
    QRect r = rect.adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    r.setHeight(titleBarHeight);
    return r;
}

// At scale 1 the icon is 16 wide and starts 31 left of the strip's right edge. Five pixels more on
// each side make a square of 26 that starts 36 left of that edge. paint works out its highlight
// with the same numbers, so change both together.
QRect DialogFrame::closeSquare(const QRect& rect) const
{
    const QRect r = hitStrip(rect);
    const double q = StyleEnv::S96();
    const int icon = int(16 * q);
    return QRect(int(int(r.right() - 31 * q) - 5 * q), int(int(r.top() + r.height() * 0.5 - icon * 0.5) - 5 * q),
                 int(icon + 10 * q), int(icon + 10 * q));
}

int DialogFrame::zoneAt(const QRect& rect, const QPoint& pos) const
{
    // Tested first, because the close square overlaps the title strip and would otherwise count as
    // zone 1.
    if (closeSquare(rect).contains(pos))
        return 2;
    return hitStrip(rect).contains(pos) ? 1 : 0;
}

void DialogFrame::paint(QPainter& painter, const QWidget* widget) const
{
    const QRect rect = widget->rect();
    const QPen savedPen = painter.pen();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    static const int alphas[10] = {40, 34, 28, 22, 16, 10, 7, 4, 1, 0};
    painter.setBrush(Qt::NoBrush);
    // Ten outlines form the shadow. The first lies at (9, 14) with alpha 40; each later one is a
    // pixel further out on every side and fainter, down to alpha 0. The larger top offset makes
    // the shadow fall downwards.
    for (int k = 0; k < 10; ++k) {
        painter.setPen(QColor(0, 0, 0, alphas[k]));
        painter.drawRoundedRect(QRect(9 - k, 14 - k, rect.width() - 20 + 2 * k, rect.height() - 20 + 2 * k),
                                cornerRadius, cornerRadius);
    }
    painter.setPen(Qt::transparent);

    // Painted after the shadow and covering its inner part; the bottom edge reaches 5 pixels lower
    // than the plain margin would put it.
    const QRect card = rect.adjusted(shadowMargin - 1, shadowMargin - 1, -shadowMargin, 5 - shadowMargin);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(cardPath, backgroundColor);

    QRect strip = card;
    strip.setHeight(titleBarHeight);
    QPainterPath stripPath;
    // The strip is traced clockwise from its lower left corner. arcTo takes the full box of the
    // circle, hence twice the radius, and counts angles counter-clockwise, so -90 turns clockwise.
    // Only the top corners are rounded; the bottom meets the card's body squarely. The + 1 is
    // there because QRect::right() and bottom() name the last pixel inside.
    const double d = 2 * cornerRadius;
    stripPath.moveTo(strip.left(), strip.bottom() + 1);
    stripPath.lineTo(strip.left(), strip.top() + cornerRadius);
    stripPath.arcTo(QRectF(strip.left(), strip.top(), d, d), 180, -90);
    stripPath.lineTo(strip.right() + 1 - cornerRadius, strip.top());
    stripPath.arcTo(QRectF(strip.right() + 1 - d, strip.top(), d, d), 90, -90);
    stripPath.lineTo(strip.right() + 1, strip.bottom() + 1);
    stripPath.closeSubpath();
    painter.fillPath(stripPath, titleColor);

    const double q = StyleEnv::S96();
    const int icon = int(16 * q);
    const QRect closeRect(int(strip.right() - 31 * q), int(strip.top() + strip.height() * 0.5 - icon * 0.5), icon, icon);
    const QRect highlight(int(closeRect.left() - 5 * q), int(closeRect.top() - 5 * q), int(icon + 10 * q),
                          int(icon + 10 * q));
    if (hoverZone == 2) {
        QPainterPath path;
        path.addRoundedRect(highlight, 2, 2);
        painter.fillPath(path, closeHoverColor);
    } else {
        painter.fillRect(highlight, titleColor);
    }
    const bool dark = StyleEnv::dark();
    const bool small = StyleEnv::isSmallImg();
    const double dpr = widget->devicePixelRatioF();
    // Pictures are scaled to device pixels but drawn into a rectangle in logical ones: at a ratio
    // of 2, a 32 pixel picture fills a 16 wide icon and stays sharp.
    const int side = int(icon * dpr);
    const QPixmap close(QStringLiteral(":/backstage/%1%2/backstage/1_close2.png")
                            .arg(dark ? "wimage" : "image", small ? "32" : ""));
    if (!close.isNull())
        painter.drawPixmap(closeRect, close.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    painter.setPen(savedPen);

    const QPixmap app(small ? QStringLiteral(":/skin/image32/icon.png") : QStringLiteral(":/skin/image/icon.png"));
    if (!app.isNull())
        painter.drawPixmap(QRect(int(strip.left() + 12 * q), int(strip.top() + (strip.height() - icon) * 0.5), icon, icon),
                           app.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QRect titleRect = strip;
    // The text starts after the 12 margin, the icon and a gap of 5, which is 33 from the strip's
    // left edge at scale 1.
    titleRect.setLeft(titleRect.left() + int(icon + 12 * q + 5 * q));
    QFont font = StyleEnv::menuFont();
    font.setWeight(75);
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(titleTextColor);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, widget->windowTitle());
    // Only the pen is put back; font, brush and render hints remain as set here for whatever the
    // caller draws next.
    painter.setPen(savedPen);
}

void DialogFrameDrag::hover(QWidget* dialog, const DialogFrame& frame, const QPoint& pos)
{
    hoverZone = frame.zoneAt(dialog->rect(), pos);
    if (hoverZone != 2)
        dialog->setCursor(Qt::ArrowCursor);
    // Repaints just the title strip, which is enough to show or remove the close highlight.
    dialog->update(frame.hitStrip(dialog->rect()));
}

void DialogFrameDrag::press(QWidget* dialog, const DialogFrame& frame, const QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !pressed && frame.hitStrip(dialog->rect()).contains(event->pos())) {
        pressed = true;
        pressPos = event->pos();
        // Takes the zone from the press point itself, so it is right even if no mouse move came
        // before.
        hover(dialog, frame, event->pos());
    }
}

void DialogFrameDrag::move(QWidget* dialog, const DialogFrame& frame, const QMouseEvent* event)
{
    // While pressed the zone stays that of the press, so a press on the close button never drags
    // the dialog.
    if (!pressed)
        hover(dialog, frame, event->pos());
    else if (hoverZone == 1)
        dialog->move(dialog->pos() + event->pos() - pressPos);
}

bool DialogFrameDrag::release(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed)
        return false;
    pressed = false;
    // True means that the press was on the close button; closing the dialog is left to the caller.
    return hoverZone == 2;
}
