/*
 * Paints a dialog's backdrop and title strip by hand: the close picture with its hover highlight,
 * then optionally the icon, the title and one of several backdrop shapes. Everything happens in
 * one paintEvent pass driven by member state, with measures multiplied by the 96-DPI scale q and
 * mostly truncated to whole units. Backdrop style 4 is painted first, under the close button;
 * styles 1 to 3 come last and need drawTitleArea.
 */
#include "DlgShadowWidget.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "StyleEnv.h"

namespace
{
// Rectangle path with four quarter-circle corners.
QPainterPath roundedPath(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Side band with rounded left corners: from the bottom-right corner up, along
// the top, down the left side and back along the bottom.
QPainterPath sideBandPath(const QRectF& r, double radius)
{
    QPainterPath path;
    const double d = 2 * radius;
    path.moveTo(r.right(), r.bottom());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.left() + radius, r.top());
    // arcTo counts degrees counter-clockwise from three o'clock, so 90 to 180 is the top-left
    // corner and, below, 180 to 270 the bottom-left one.
    path.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
    path.lineTo(r.left(), r.bottom() - radius);
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 180, 90);
    path.closeSubpath();
    return path;
}
}

DlgShadowWidget::DlgShadowWidget(int zone, bool showIcon, QWidget* parent)
    : QWidget(parent), showIconAndTitle(showIcon), hoverZone(zone)
{
    setObjectName(QStringLiteral("DlgShadow"));
    // Lets a style sheet background be drawn for this plain QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
}

DlgShadowWidget::~DlgShadowWidget() = default;

void DlgShadowWidget::setSideBand(bool shown, int width)
{
    Q_UNUSED(shown);
    // Kept unscaled; paintEvent multiplies it by q.
    sideBandWidth = width;
    update();
}

void DlgShadowWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const double q = StyleEnv::S96();
    const bool dark = StyleEnv::dark();
    QRect strip = rect();
    strip.setHeight(int(42 * q));

    QPainter painter(this);
    const QPen savedPen = painter.pen();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    if (backdropStyle == 4) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath band;
        band.addRoundedRect(strip, cornerRadius, cornerRadius);
        painter.fillPath(band, accentColor);
        // Only the top corners should look round, so the lower half is filled again as a plain
        // rectangle. QRect::bottom() is the last row inside, hence the + 1: at q = 1 the strip has
        // rows 0 to 41 and the fill covers 21 to 41.
        const int half = strip.top() + int(strip.height() * 0.5);
        painter.fillRect(QRect(strip.left(), half, strip.width(), strip.bottom() - half + 1), accentColor);
        painter.restore();
    }

    const int icon = int(16 * q);
    // At q = 1 in a widget 400 wide, right() is 399, so the picture sits at x 368, y 14 and is 16
    // square. The highlight starts 5 units further left and up and is 27 square.
    const QRect closeRect(int(strip.right() - 31 * q), int(strip.top() + strip.height() * 0.5 - icon * 0.5 + q), icon,
                          icon);
    const QRect highlight(int(closeRect.left() - 5 * q), int(closeRect.top() - 5 * q), int(icon + 11 * q),
                          int(icon + 11 * q));
    // Painted before the picture so that the cross stays on top.
    if (hoverZone == 2 && closeHoverColor.isValid()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(roundedPath(highlight, int(2 * q)), closeHoverColor);
        painter.restore();
    }

    const bool lightIcon = !dark || forceLightLook;
    QString folder = lightIcon ? QStringLiteral("image") : QStringLiteral("wimage");
    if (StyleEnv::isSmallImg())
        folder += QStringLiteral("32");
    const QPixmap close(QStringLiteral(":/backstage/%1/backstage/1_close2.png").arg(folder));
    // The pixmap is scaled to device pixels but drawn into a rectangle in logical units, which
    // keeps it sharp: a ratio of 2 puts 32 pixels into 16 units.
    if (!close.isNull())
        painter.drawPixmap(closeRect, close.scaled(int(icon * devicePixelRatioF()), int(icon * devicePixelRatioF()), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    painter.setPen(savedPen);

    // This return also skips backdrop styles 1 to 3 below.
    if (!drawTitleArea)
        return;
    if (showIconAndTitle) {
        const QPixmap app(StyleEnv::isSmallImg() ? QStringLiteral(":/skin/image32/icon.png")
                                                 : QStringLiteral(":/skin/image/icon.png"));
        if (!app.isNull())
            painter.drawPixmap(QRect(int(strip.left() + 12 * q), int(strip.top() + (strip.height() - icon) * 0.5), icon,
                                     icon),
                               app.scaled(int(icon * devicePixelRatioF()), int(icon * devicePixelRatioF()), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QRect titleRect = strip;
        // The text starts 5 units after the icon: at q = 1 the icon spans 12 to 28 and the title
        // begins at 33.
        titleRect.setLeft(titleRect.left() + int(icon + 12 * q + 5 * q));
        titleRect.setTop(titleRect.top() + int(-q));
        QFont font = StyleEnv::menuFont();
        font.setWeight(75);
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(QColor(dark ? "#e4e4e4" : "#3c3c3c"));
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
        painter.setPen(Qt::transparent);
    }
    if (backdropStyle == 1) {
        // Widths are rounded to the nearest unit, except near scale 2, where one is taken off: a
        // band of 150 gives 188 at 1.25 but 299 at 2.
        const int w = std::abs(q - 2) < 0.1 ? int(sideBandWidth * q - 1) : int(std::lround(sideBandWidth * q));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(sideBandPath(QRectF(0, 0, w, height() + 1), cornerRadius),
                         panelLight ? QColor(Qt::white) : accentColor);
        painter.restore();
    } else if (backdropStyle == 2) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(sideBandPath(QRectF(0, 0, int(sideBandWidth * q), int(582 * q)), cornerRadius),
                         QColor(244, 253, 250));
        painter.restore();
    } else if (backdropStyle == 3) {
        QPainterPath panel;
        // addRoundRect's roundness is a percentage of half the side.
        const double side = int(484 * q);
        // At q = 1 this is 4 * 484 / 200, a radius of 9.68.
        const double radius = int(4 * q) * side / 200.0;
        panel.addRoundedRect(QRectF(int(314 * q), int(40 * q), side, side), radius, radius);
        painter.fillPath(panel, QColor(244, 244, 244));
    }
}
