/*
 * Spins a picture about its centre in steps of 30 degrees, with a timer that starts on show and
 * stops on hide.
 */
#include "RotateWgt.h"

#include <QPainter>
#include <QTimer>

RotateWgt::RotateWgt(const QString& picturePath, QWidget* parent) : QWidget(parent)
{
    rotateTimer = new QTimer(this);
    connect(rotateTimer, &QTimer::timeout, this, &RotateWgt::onRotateTimer);
    picture = QPixmap(picturePath);
    // The size is in logical pixels: 48 pixels at a device pixel ratio of 2 give 24. A picture
    // that fails to load makes the widget 0 x 0.
    pictureWidth = picture.isNull() ? 0 : int(picture.width() / picture.devicePixelRatioF());
    pictureHeight = picture.isNull() ? 0 : int(picture.height() / picture.devicePixelRatioF());
    setFixedSize(pictureWidth, pictureHeight);
}

RotateWgt::~RotateWgt()
{
    rotateTimer->stop();
    delete rotateTimer;
}

bool RotateWgt::isTurning() const
{
    return rotateTimer->isActive();
}

void RotateWgt::onRotateTimer()
{
    angle += 30;
    if (angle >= 360)
        angle = 0;
    update();
}

void RotateWgt::paintEvent(QPaintEvent*)
{
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The origin moves to the centre first, because rotate() turns about the origin; the picture
    // is then drawn from minus half its size.
    painter.translate(pictureWidth / 2, pictureHeight / 2);
    painter.rotate(angle);
    painter.drawPixmap(QRect(-pictureWidth / 2, -pictureHeight / 2, pictureWidth, pictureHeight), picture);
    painter.resetTransform();
}

void RotateWgt::showEvent(QShowEvent*)
{
    if (!rotateTimer->isActive())
        rotateTimer->start(interval);
}

void RotateWgt::hideEvent(QHideEvent*)
{
    if (rotateTimer->isActive())
        rotateTimer->stop();
}
