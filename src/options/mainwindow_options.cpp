/*
 * Passes the timeline width command to an Options page already made.
 */
#include "MainWindow.h"
#include "OptionPage.h"

void MainWindow::setTimelineTurningWidth()
{
    if (m_optionPage)
        m_optionPage->jumpToFormatPage();
}
