/*
 * A white-on-grey label that turns wheel events into signals, leaving zooming and scrolling to its
 * owner.
 */
#include "ZoomLabel.h"

#include "JXVersion.h"

#include <QWheelEvent>

ZoomLabel::ZoomLabel(QWidget* parent)
    : QLabel(parent)
{
    QFont font = JXVersion::menuFont();
    font.setPointSize(20);
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background-color: rgb(70, 70, 70); color: rgb(255, 255, 255);"));
    setMargin(0);
}

void ZoomLabel::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() == Qt::ControlModifier) {
        // A usual wheel notch of 120 gives 0.1, turning the other way -0.1.
        emit zoomChange(event->angleDelta().y() / 1200.0);
        QWidget::wheelEvent(event);
        return;
    }
    emit scrollChange(event);
}
