/*
 * Passes dock events on as signals: enterDock goes out before the base handles a move,
 * dockSizeChange after it handled a resize, and a close event is refused.
 */
#include "DockWidget.h"

#include <QCloseEvent>
#include <QResizeEvent>

DockWidget::DockWidget(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    setBaseSize(150, 300);
    resize(150, 300);
}

void DockWidget::moveEvent(QMoveEvent* event)
{
    emit enterDock();
    QDockWidget::moveEvent(event);
}

void DockWidget::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    emit dockSizeChange(event->size());
}

void DockWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit closeDock();
}
