// The frame's side of the calls that lower folders make to widgets and
// commands of the folders above them.
#include "MainWindow.h"

#include "FormulaCommands.h"
#include "GanttChartModel.h"
#include "IdeaTotalFrame.h"
#include "NoteDialog.h"
#include "PageBar.h"
#include "PagePreview.h"
#include "PageWidgetBar.h"

void MainWindow::refreshPageThumbnails()
{
    if (PagePreview* panel = pagePreview())
        panel->refreshThumbnails();
}

void MainWindow::revealCurrentPageTab()
{
    if (PageWidgetBar* bar = pageWidgetBar()) {
        bar->pageBar()->ensureCurrentVisible();
        bar->updateMoveBtnState();
    }
}

IdeaPanel* MainWindow::makeIdeaPanel(MdiView* view)
{
    return new IdeaTotalFrame(view, this);
}

NoteEditor* MainWindow::makeNoteEditor(const QString& html, QWidget* parent)
{
    return new NoteDialog(html, this, parent);
}

void MainWindow::showNoteFormulaEditor(QWidget* note, int fontSize)
{
    commands<FormulaCommands>()->showNoteFormulaEditor(note, fontSize);
}

void MainWindow::setGanttRefreshEnabled(bool on)
{
    s_ganttRefreshEnabled = on;
}
