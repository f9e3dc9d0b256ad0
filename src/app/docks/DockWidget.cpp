/*
 * Lets QDockWidget handle each resize first, then emits dockSizeChange with the new size.
 */
#include "DockWidget.h"

#include <QResizeEvent>

DockWidget::DockWidget(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
}

void DockWidget::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    emit dockSizeChange(event->size());
}
