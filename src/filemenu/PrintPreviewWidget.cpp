/*
 * Turns Ctrl+wheel into zoom steps for the print preview. The filter on the inner view's viewport
 * hands such an event to wheelEvent(), which counts events, asks wheelZoom() for the next
 * percentage, applies it and then emits zoomFactorChanged(). A wheel without Ctrl goes on to the
 * view and scrolls as usual.
 */
#include "PrintPreviewWidget.h"

#include <QGraphicsView>
#include <QWheelEvent>
#include <QtMath>

PrintPreviewWidget::PrintPreviewWidget(QPrinter* printer, QWidget* parent)
    : QPrintPreviewWidget(printer, parent)
{
    // The page view inside takes the wheel first: Ctrl+wheel comes here instead.
    if (auto* view = findChild<QGraphicsView*>())
        view->viewport()->installEventFilter(this);
}

bool PrintPreviewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() == Qt::ControlModifier) {
            wheelEvent(wheel);
            return true;
        }
    }
    return QPrintPreviewWidget::eventFilter(watched, event);
}

int PrintPreviewWidget::wheelZoom(int z, int step)
{
    if ((z <= 10 && step < 0) || (z >= 200 && step > 0))
        return z;
    int n = z + step;
    // From 95 a step of 10 would give 105, so it stops at 100; from 100 neither test holds and the
    // next step gives 110.
    if ((z < 100 && n > 100) || (z > 100 && n < 100))
        n = 100;
    return qBound(10, n, 200);
}

void PrintPreviewWidget::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() != Qt::ControlModifier) {
        event->ignore();
        QWidget::wheelEvent(event);
        return;
    }
    // Wheels send pairs of events per notch here: act on every second one.
    if (++m_wheelCount < 2) {
        event->accept();
        return;
    }
    m_wheelCount = 0;
    // A common notch reports 120, which makes a step of 10 percent.
    const int step = event->angleDelta().y() / 12;
    const int z = qRound(zoomFactor() * 100);
    const int n = wheelZoom(z, step);
    if (n == z && step != 0 && (z <= 10 || z >= 200)) {
        event->accept();
        return;
    }
    setZoomFactor(n / 100.0);
    event->accept();
    emit zoomFactorChanged();
}
