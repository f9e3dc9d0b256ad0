// The frame's side of the calls that lower folders make to widgets and
// commands of the folders above them.
#include "WindowFrame.h"

#include "FormulaCommands.h"
#include "GanttChartModel.h"
#include "IdeaTotalFrame.h"
#include "NoteDialog.h"
#include "PageBar.h"
#include "PagePreview.h"
#include "PageWidgetBar.h"

void WindowFrame::refreshPageThumbnails()
{
    // Without a preview panel there are no thumbnails to refresh, so the call does nothing.
    if (PagePreview* panel = pagePreview())
        panel->refreshThumbnails();
}

void WindowFrame::revealCurrentPageTab()
{
    if (PageWidgetBar* bar = pageWidgetBar()) {
        // The current tab is brought into view first, so that the move buttons are updated for the
        // position the bar ends up in.
        bar->pageBar()->ensureCurrentVisible();
        bar->updateMoveBtnState();
    }
}

IdeaPanel* WindowFrame::makeIdeaPanel(MdiView* view)
{
    return new IdeaTotalFrame(view, this);
}

NoteEditor* WindowFrame::makeNoteEditor(const QString& html, QWidget* parent)
{
    return new NoteDialog(html, this, parent);
}

void WindowFrame::showNoteFormulaEditor(QWidget* note, int fontSize)
{
    commands<FormulaCommands>()->showNoteFormulaEditor(note, fontSize);
}

void WindowFrame::setGanttRefreshEnabled(bool on)
{
    // Only stores the switch. Turning it on again does not itself make up for refreshes skipped in
    // the meantime.
    s_ganttRefreshEnabled = on;
}
