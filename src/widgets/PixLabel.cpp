/*
 * Shows a picture in a label, resized first when UnitUtil reports scaling and set unchanged
 * otherwise.
 */
#include "PixLabel.h"

#include "UnitUtil.h"

PixLabel::PixLabel(QWidget* parent)
    : QLabel(parent)
{
}

void PixLabel::setScaledPixmap(const QPixmap& picture, int width, int height)
{
    QPixmap shown = picture;
    if (UnitUtil::isScale() && !picture.isNull()) {
        QSize size(width, height);
        if (width == 0 || height == 0) {
            // With no size given, half the picture's pixels times the scale: 200 at scale 1.5
            // gives 150.
            const double s = UnitUtil::dpiScale96();
            size = QSize(int(picture.width() / 2.0 * s), int(picture.height() / 2.0 * s));
        }
        shown = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    setPixmap(shown);
}
