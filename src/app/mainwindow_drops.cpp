// The window's drag and drop: files dropped on the window open as documents.
#include "MainWindow.h"
#include "PageStyleCommands.h"

#include <QDropEvent>

#include "DocumentCommands.h"

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    commands<DocumentCommands>()->dragEnter(event);
    RibbonWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!commands<DocumentCommands>()->dropFiles(event)) {
        RibbonWindow::dropEvent(event);
        return;
    }
    bringForward();
    setFocus(Qt::OtherFocusReason);
}
