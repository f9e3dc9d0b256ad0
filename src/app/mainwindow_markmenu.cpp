// The task commands of the window: the task panel made on use and Add Task.
#include "MainWindow.h"

#include "JXView.h"
#include "TaskinFmtWidget.h"

TaskinFmtWidget* MainWindow::builtTaskPanel()
{
    initTaskPanel();
    auto* panel = qobject_cast<TaskinFmtWidget*>(m_taskPanel);
    return panel && panel->isBuilt() ? panel : nullptr;
}

void MainWindow::insertTask()
{
    JXView* view = actionStateView();
    TaskinFmtWidget* panel = view && view->selection() ? builtTaskPanel() : nullptr;
    if (!panel)
        return;
    panel->updateFromSelection(view->selection(), true);
    panel->addTaskBtn();
}
