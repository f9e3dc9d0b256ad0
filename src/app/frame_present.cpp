// The window's side of the presentation: the full-screen command of the
// ribbon window and what the full-screen canvas needs of the frame.
#include "MainWindow.h"

#include "CommentWidget.h"
#include "FindReplaceWidget.h"
#include "PresentCommands.h"

void MainWindow::startFullScreen()
{
    commands<PresentCommands>()->startFullScreen(sender());
}

void MainWindow::showNormalView()
{
    commands<PresentCommands>()->showNormalView();
}

void MainWindow::redockCanvasView()
{
    commands<PresentCommands>()->redockCanvasView();
}

void MainWindow::fitCanvasForBrainstorming()
{
    fitToWindow(true);
}

// The floating panels that would stay behind the full-screen canvas.
void MainWindow::hideFloatingPanels(bool comments)
{
    if (QWidget* find = findReplaceWidget(); find && find->isVisible())
        find->hide();
    if (comments)
        if (QWidget* c = commentWidget(); c && c->isWindow() && c->isVisible())
            c->hide();
}
