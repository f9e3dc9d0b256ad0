// The window's Gantt options command.
#include "MainWindow.h"

#include "DataFormat.h"
#include "GanttOptionWidget.h"

// Runs the modal Gantt options dialog, creating the Gantt area first because the dialog takes its
// view.
void MainWindow::showGanttOption()
{
    createGanttArea();
    GanttOptionWidget dialog(ganttGraphicsView(), this);
    dialog.exec();
    DataFormat::data_event2("Advanced", "Gantt Chart Option");
}
