// The window's side of the presentation: the full-screen command of the
// ribbon window and what the full-screen canvas needs of the frame. Once the
// commands objects are gone (the window closing) the forwards do nothing.
#include "MainWindow.h"
#include "WindowFrame.h"

#include "CommentWidget.h"
#include "FindReplaceWidget.h"
#include "PresentCommands.h"

void MainWindow::startFullScreen()
{
    if (PresentCommands* present = commands<PresentCommands>())
        present->startFullScreen(sender());
}

void WindowFrame::showNormalView()
{
    if (PresentCommands* present = commands<PresentCommands>())
        present->showNormalView();
}

void WindowFrame::redockCanvasView()
{
    if (PresentCommands* present = commands<PresentCommands>())
        present->redockCanvasView();
}

void WindowFrame::fitCanvasForBrainstorming()
{
    w.fitToWindow(true);
}

// The floating panels that would stay behind the full-screen canvas.
void WindowFrame::hideFloatingPanels(bool comments)
{
    if (QWidget* find = findPanel(); find && find->isVisible())
        find->hide();
    if (comments)
        if (QWidget* c = commentWidget(); c && c->isWindow() && c->isVisible())
            c->hide();
}
