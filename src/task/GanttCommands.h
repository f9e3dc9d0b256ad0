#pragma once
// The Gantt chart and task table above the map, the task commands and the
// task dates picked in the canvas's calendars.
#include <QVector>

#include "AppFrame.h"
#include "GanttForCanvas.h"
#include "GanttViewForGantt.h"
#include "TaskPanelForMarks.h"

class QAction;
class QDate;
class QGraphicsScene;
class QSplitter;
class GanttGraphicsView;
class GtTreeWidget;
class JXMMShape;
class JXPage;
class JXView;
class TaskinFmtWidget;
namespace Qtitan {
class RibbonGroup;
}

class GanttCommands : public FrameCommands, public GanttForCanvas, public TaskPanelForMarks, public GanttViewForGantt
{
    Q_OBJECT
public:
    using Provided = Provides<GanttForCanvas, TaskPanelForMarks, GanttViewForGantt>;
    // Adds its commands to the window's command table; fills the Advanced
    // page's Gantt group when the window makes it.
    explicit GanttCommands(AppFrame& frame);
    // The Gantt group's Gantt Chart (checked while the chart shows), its
    // options and Export Gantt Chart.
    QAction* ganttAction() const { return m_ganttAction; }
    QAction* ganttOptionAction() const { return m_ganttOptionAction; }
    QAction* ganttExportAction() const { return m_ganttExportAction; }
    // The group's entries are on while a document is open, Export Gantt Chart
    // only when its page has tasks; a switch of document or page rebuilds the
    // shown chart.
    void updateActionStates(const ActionStateChange& change) override;
    // The page's tasks may have changed: looked for again on the next refresh.
    void invalidateTaskState() { m_taskKnown = false; }
    // Tasks were added or removed in the view: Export Gantt Chart follows at once.
    void refreshExportAction(JXView* view);

    // The chart's refresh off while a panel changes task data, and on again.
    void setGanttRefreshEnabled(bool on) override;

    // Stretch factors of the task table, the chart and the splitter handle.
    struct GanttStretch
    {
        int table = 0;
        int chart = 0;
        int handle = 0;
    };
    static GanttStretch ganttInitialStretch(double s96);
    // New stretch factors for the given widths; false when they stay.
    static bool ganttAdjustedStretch(int tableWidth, int chartWidth, double s96, GanttStretch* out);
    // The export's file: ".pdf" added unless the chosen name ends with it.
    static QString ganttPdfPath(const QString& chosen);

    void createGanttArea();
    QSplitter* ganttSplitter();
    QSplitter* ganttSplitterIfBuilt() const { return m_ganttSplitter; }
    GanttGraphicsView* ganttGraphicsView();
    bool isGanttShown() const override;
    // The task page with its contents built, or null when they cannot be.
    TaskinFmtWidget* builtTaskPanel();
    // The task table beside the chart and the chart, when the Gantt area exists.
    GtTreeWidget* ganttTaskTable() const { return m_ganttTable; }
    GanttGraphicsView* ganttChartIfBuilt() const { return m_ganttChart; }
    // The task panel follows a task edit made in the table or the chart.
    void refreshGanttTaskPanel();
    // Table and chart styles of the current skin.
    void applyGanttStyles();
    // The task table's mark columns after a "progress", "priority" or "resource" mark changed on topics.
    void updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName) override;
    // Table and chart widths of the Gantt area kept usable (called on each new chart size).
    void adjustGanttSplitter();
    // The ribbon's Gantt Chart entry.
    void setGanttActionChecked(bool checked);
    // The Options page's date format after the Gantt options changed it.
    void refreshGanttOption();
    // A date picked in a task calendar: the task panel takes it when it can.
    void taskDateClicked(bool start, const QDate& date);

public slots:
    // "Add Task" (Alt+G): the selected topics become tasks.
    void insertTask();
    // "Gantt Chart Option": the options dialog of the document's Gantt chart.
    void showGanttOption();
    void createGanttChart();
    // Whole chart anew (full) or only the current row's highlight; nothing while hidden.
    void refreshGanttView(bool full) override;
    void startDateClicked(const QDate& date) override;
    void endDateClicked(const QDate& date) override;
    // The task panel's part of the mark menu (false, nothing done, when it cannot be built).
    bool removeTopicTask(JXMMShape* topic) override;
    bool hasTaskPanel() override;
    void setTopicTaskDuration(JXMMShape* topic, double value) override;
    void closeGanttView();
    void clickedGanttExport();
    // Hides a shown chart (coming back to the document already shown).
    void setGantToHide();

private:
    void fillGanttGroup(Qtitan::RibbonGroup* group);
    QAction* m_ganttAction = nullptr;
    QAction* m_ganttOptionAction = nullptr;
    QAction* m_ganttExportAction = nullptr;
    void updateExportAction(JXView* view);
    // Whether the view's page has tasks; kept for the window's canvas between
    // refreshes, looked for again on another page or after invalidateTaskState.
    bool pageHasTasks(const JXView* view);
    const JXPage* m_taskPage = nullptr;
    bool m_taskKnown = false;
    bool m_hasTask = false;
    TaskinFmtWidget* taskPanel() const;
    // The Advanced page's Gantt entries, by command id.
    QAction* ribbonAction(const char* id) const;

    QSplitter* m_ganttSplitter = nullptr;
    QGraphicsScene* m_ganttScene = nullptr;
    GanttGraphicsView* m_ganttChart = nullptr;
    GtTreeWidget* m_ganttTable = nullptr;
};
