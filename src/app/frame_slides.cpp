// The window's side of the slides and the presentation: the view area and
// the full-screen command of the ribbon window.
#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"

#include "PresentCommands.h"

#include <QStackedWidget>

QStackedWidget* WindowFrame::viewArea() const
{
    return m_parts.viewArea;
}

void MainWindow::startFullScreen()
{
    if (PresentCommands* present = commands<PresentCommands>())
        present->startFullScreen(sender());
}
