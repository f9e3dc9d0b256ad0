/*
 * Fills an outline with individually rounded corners and centres a picture on it, choosing both
 * colour and picture by the preview mode. The setters store scaled values and request a repaint;
 * outlinePath builds the shape from the stored radii and the current size. The base paintEvent is
 * not called, so the tool button's own text, icon and frame do not appear.
 */
#include "FilletToolButton.h"

#include <QPainter>
#include <QPainterPath>

#include "StyleEnv.h"
#include "ThemeStyle.h"

FilletToolButton::FilletToolButton(QWidget* parent) : QToolButton(parent) {}

void FilletToolButton::setColors(const QColor& normal, const QColor& selected)
{
    normalColor = normal;
    selectedColor = selected;
    update();
}

// The order is left side first, then right. Fractions are dropped before scaling, so 4.9 counts as
// 4.
void FilletToolButton::setRadii(double topLeft, double bottomLeft, double topRight, double bottomRight)
{
    topLeftRadius = StyleEnv::px(int(topLeft));
    bottomLeftRadius = StyleEnv::px(int(bottomLeft));
    topRightRadius = StyleEnv::px(int(topRight));
    bottomRightRadius = StyleEnv::px(int(bottomRight));
    update();
}

void FilletToolButton::setPixmaps(const QString& normalPath, const QString& selectedPath, const QSize& size)
{
    pixmapSize = StyleEnv::pxSize(size);
    normalPixmap = loadScaledPixmap(normalPath);
    selectedPixmap = loadScaledPixmap(selectedPath);
    update();
}

void FilletToolButton::setPreviewMode(int state)
{
    previewMode = state;
    update();
}

// Qt measures arc angles counter-clockwise from three o'clock, so on this course each corner
// sweeps +90 degrees. With radius 6 and height 30, the left line ends at y 24 and the arc leads
// from there to (6, 30).
QPainterPath FilletToolButton::outlinePath() const
{
    // As a QRectF, bottom() is top plus height; QRect::bottom() would be one less and leave a
    // strip unfilled.
    const QRectF r = rect();
    QPainterPath path;
    // Down the left side, along the bottom, up the right side, back along the top.
    path.moveTo(r.left(), r.top() + topLeftRadius);
    path.lineTo(r.left(), r.bottom() - bottomLeftRadius);
    // With radius 0 the line before has already reached the corner, so no arc is needed.
    if (bottomLeftRadius > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeftRadius, 2 * bottomLeftRadius, 2 * bottomLeftRadius), 180,
                   90);
    path.lineTo(r.right() - bottomRightRadius, r.bottom());
    if (bottomRightRadius > 0)
        path.arcTo(QRectF(r.right() - 2 * bottomRightRadius, r.bottom() - 2 * bottomRightRadius, 2 * bottomRightRadius,
                          2 * bottomRightRadius),
                   270, 90);
    path.lineTo(r.right(), r.top() + topRightRadius);
    if (topRightRadius > 0)
        path.arcTo(QRectF(r.right() - 2 * topRightRadius, r.top(), 2 * topRightRadius, 2 * topRightRadius), 0, 90);
    path.lineTo(r.left() + topLeftRadius, r.top());
    if (topLeftRadius > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * topLeftRadius, 2 * topLeftRadius), 90, 90);
    path.closeSubpath();
    return path;
}

void FilletToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.fillPath(outlinePath(), previewMode != 0 ? selectedColor : normalColor);
    const QPixmap& pm = previewMode != 0 ? selectedPixmap : normalPixmap;
    if (!pm.isNull())
        painter.drawPixmap(QRect((width() - pixmapSize.width()) / 2, (height() - pixmapSize.height()) / 2,
                                 pixmapSize.width(), pixmapSize.height()),
                           pm);
}
