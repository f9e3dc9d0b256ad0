// Gantt chart and task table of the current page: showing and hiding them above the map,
// exporting it to PDF, the task commands and the dates picked in the task calendars.
#include "GanttCommands.h"
#include "MarkCommands.h"
#include "TaskinFmtWidget.h"
#include "ViewCommands.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include "CustomCalendarWidget.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GanttOptionWidget.h"
#include "GanttChartModel.h"
#include "GanttGraphicsView.h"
#include "GanttPdfExport.h"
#include "GtTreeWidget.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXView.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "OptionsForTask.h"
#include "MarkCommands.h"
#include "WindowDocks.h"

// Runs the Gantt chart and its task table as one splitter, built hidden on first need and put
// first in the central area when shown. Showing, closing and exporting act on the page of the
// window's current view, while edits to tasks go through the task side panel and are then drawn by
// a refresh. Ribbon actions follow the splitter's visibility and whether the page has tasks, an
// answer that is remembered for the main view. The refresh switch set here is static, so it is
// shared by all instances, and showing the chart turns it on again.
void GanttCommands::setGanttRefreshEnabled(bool on)
{
    s_ganttRefreshEnabled = on;
}
#include "CommandEntries.h"

// Without a CommandEntries object nothing is registered, and ribbonAction() then finds no action
// either.
GanttCommands::GanttCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("showGanttOption"), this, &GanttCommands::showGanttOption);
        entries->addCommand(QStringLiteral("AddTask"), this, &GanttCommands::insertTask);
        entries->addCommand(QStringLiteral("ShowGanttPanel"), this, &GanttCommands::createGanttChart);
        entries->withGroup(QStringLiteral("advanced.gantt"), this,
                           [this](Qtitan::RibbonGroup* group) { fillGanttGroup(group); });
    }
}

QString GanttCommands::ganttPdfPath(const QString& chosen)
{
    return chosen.endsWith(QLatin1String(".pdf")) ? chosen : chosen + QStringLiteral(".pdf");
}

// Builds the scene, chart, table and splitter once; later calls return at once, so any method may
// call it before using these members.
void GanttCommands::createGanttArea()
{
    if (m_ganttSplitter)
        return;
    m_ganttSplitter = new QSplitter(Qt::Horizontal, window());
    m_ganttSplitter->setObjectName(QStringLiteral("ganttSplitter"));
    const double s = UnitUtil::dpiScale96();
    // The scene size grows with the screen scale: at 1.5 it is 750 by 600.
    m_ganttScene = new QGraphicsScene(0, 0, 500 * s, 400 * s, window());
    m_ganttChart = new GanttGraphicsView(m_ganttScene, window());
    m_ganttChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ganttTable = new GtTreeWidget(window());
    m_ganttTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The chart is given its table before any signal is connected, so handlers run with both in
    // place.
    m_ganttChart->setTaskTable(m_ganttTable);
    m_ganttSplitter->addWidget(m_ganttTable);
    m_ganttSplitter->addWidget(m_ganttChart);
    const GanttStretch stretch = ganttInitialStretch(s);
    m_ganttSplitter->setStretchFactor(0, stretch.table);
    m_ganttSplitter->setStretchFactor(1, stretch.chart);
    // Has to follow the creation of both widgets, because applyGanttStyles() skips those that are
    // still null.
    applyGanttStyles();
    m_ganttSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_ganttChart, &GanttGraphicsView::closeView, this, &GanttCommands::closeGanttView);
    connect(m_ganttChart, &GanttGraphicsView::sceneRectUpdated, this, &GanttCommands::adjustGanttSplitter);
    connect(m_ganttChart, &GanttGraphicsView::taskPanelRefresh, this, &GanttCommands::refreshGanttTaskPanel);
    // Starts hidden, so that the first createGanttChart() takes the showing branch and not the
    // hiding one.
    m_ganttSplitter->hide();
}

GanttGraphicsView* GanttCommands::ganttGraphicsView()
{
    createGanttArea();
    return m_ganttChart;
}

QSplitter* GanttCommands::ganttSplitter()
{
    createGanttArea();
    return m_ganttSplitter;
}

void GanttCommands::applyGanttStyles()
{
    if (m_ganttChart)
        m_ganttChart->applyThemeStyle();
    if (m_ganttTable)
        m_ganttTable->applyThemeStyle(QString());
}

// Updates just the mark columns of the given topics when they all have rows, and falls back to a
// full refresh otherwise. Does nothing while the chart is hidden, since showing it refreshes it
// anyway.
void GanttCommands::updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName)
{
    if (!m_ganttChart || !isGanttShown())
        return;
    // A topic that became a task by the mark needs rows rebuilt.
    for (JXMMShape* t : topics) {
        // A topic with task data but no row in the model cannot be updated in place. The full
        // refresh covers the remaining topics too, hence the return.
        if (m_ganttChart->model() && !m_ganttChart->model()->rowByTopicId(t->id()) && !t->taskInfo().isEmpty()) {
            refreshGanttView(true);
            return;
        }
    }
    for (JXMMShape* t : topics)
        m_ganttChart->updateTaskMarkColumns(t, groupName);
    m_ganttChart->viewport()->update();
}

void GanttCommands::refreshGanttTaskPanel()
{
    if (TaskinFmtWidget* panel = taskPanel())
        panel->updateFromSelection(false);
}

// Tests the explicit hidden flag, not real visibility, so the chart still counts as shown while
// the window around it is not on screen.
bool GanttCommands::isGanttShown() const
{
    return m_ganttSplitter && !m_ganttSplitter->isHidden();
}

// With full set, the whole chart is refreshed; without it, only the current topic's row is brought
// into view and selected. The partial way needs a model and a main view, and does nothing if
// either is null.
void GanttCommands::refreshGanttView(bool full)
{
    if (!m_ganttChart || !isGanttShown())
        return;
    // The chart of the last closed document goes with it.
    const JXView* view = frame().actionStateView();
    if (!view || !view->m_document || !view->m_page) {
        m_ganttSplitter->hide();
        setGanttActionChecked(false);
        return;
    }
    if (full) {
        m_ganttChart->refreshGantt();
        return;
    }
    GanttChartModel* model = m_ganttChart->model();
    MdiView* mdi = frame().mdiView();
    if (!model || !mdi)
        return;
    model->setCurrentTopic(mdi->activeMMShape());
    m_ganttChart->scrollToCurrentRow();
    m_ganttChart->selectCurrentTreeItem();
    m_ganttChart->viewport()->update();
}

// Works as a toggle: a shown chart is hidden and the method ends there. Otherwise the chart is
// shown, sized, refreshed and its ribbon action checked.
void GanttCommands::createGanttChart()
{
    DataFormat::data_event2("Ganttchart", "SL087_Ganttchart");
    JXView* view = frame().actionStateView();
    if (!view || !view->m_page)
        return;
    createGanttArea();
    QSplitter* central = frame().centralSplitter();
    // Inserted only while the splitter is not yet in the central area, so later toggles keep its
    // place.
    if (central && central->indexOf(m_ganttSplitter) < 0)
        central->insertWidget(0, m_ganttSplitter);
    if (!m_ganttSplitter->isHidden()) {
        m_ganttSplitter->hide();
        setGanttActionChecked(false);
        return;
    }
    m_ganttSplitter->show();
    // A chart squeezed to nothing gets half of the central area.
    if (central) {
        QList<int> sizes = central->sizes();
        const int at = central->indexOf(m_ganttSplitter);
        int total = 0;
        for (int v : sizes)
            total += v;
        // Applies only below a quarter of the total and when there is a neighbour to take space
        // from, which also keeps the divisor above zero. Sizes 100, 900 and 200 total 1200: 100 is
        // under 300, so the chart gets 600 and the two others 300 each.
        if (at >= 0 && sizes.size() > 1 && sizes.at(at) < total / 4) {
            const int rest = (total - total / 2) / (sizes.size() - 1);
            for (int& v : sizes)
                v = rest;
            sizes[at] = total / 2;
            central->setSizes(sizes);
        }
    }
    // Turned on before the refresh below, as it may have been switched off through
    // setGanttRefreshEnabled().
    s_ganttRefreshEnabled = true;
    m_ganttChart->refreshGantt();
    setGanttActionChecked(true);
    refreshExportAction(view);
    frame().require<WindowDocks>()->closeSlideDockWidget(false);
    QStackedWidget* side = frame().sidePanelStack();
    const bool taskPageShown = frame().isSidePanelOpen() && side && side->currentIndex() == 4;
    // Skipped when the side panel is already open at index 4, so that page is not requested a
    // second time.
    if (!taskPageShown)
        frame().commands<ViewCommands>()->taskInft();
}

void GanttCommands::closeGanttView()
{
    JXView* view = frame().actionStateView();
    if (!view || !view->m_page)
        return;
    if (m_ganttSplitter)
        m_ganttSplitter->hide();
    setGanttActionChecked(false);
}

void GanttCommands::clickedGanttExport()
{
    DataFormat::data_event2("Ganttchart", "SL088_Export_Ganttchart");
    // The table must exist before the export connects to it, even if the chart was never shown.
    createGanttArea();
    JXView* view = frame().actionStateView();
    JXDocument* doc = view ? view->m_document : nullptr;
    if (!doc || !view->m_page || !view->m_page->hasTaskInPage())
        return;

    QString start = JXConfig::instance().recentFileFolder();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = doc->fileSaveName();
    // A document without a save name leaves just the folder as the dialog's starting point.
    if (!name.isEmpty())
        start += QLatin1Char('/') + name + QStringLiteral(".pdf");
    const QString chosen =
        QFileDialog::getSaveFileName(window(), tr("Export"), start, tr("PDF Format") + QStringLiteral("(*.pdf)"));
    if (chosen.isEmpty())
        return;
    JXConfig::instance().recentFileManager().setRecentFileFolder(chosen);
    // A name typed without the extension gets it here: "plan" becomes "plan.pdf", while "plan.pdf"
    // stays as it is.
    const QString path = ganttPdfPath(chosen);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    GanttPdfExport exporter(doc);
    // A direct connection runs the table's slot inside the emit, so it has finished before the
    // exporter continues. The connection ends with the local exporter.
    connect(&exporter, &GanttPdfExport::getHideList, m_ganttTable, &GtTreeWidget::showOrHideList,
            Qt::DirectConnection);
    const bool written = exporter.exportGannt(path);
    // Restored before the message box or the opened file, so neither appears under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // A file that was not written is reported, not opened.
    if (!written) {
        CustomMsgBox::showInformation(window(), tr("Export"),
                                      tr("The Gantt chart could not be exported.") + QLatin1Char('\n')
                                          + CustomMsgBox::escaped(exporter.errorString()));
        return;
    }
    if (MdiView* mdi = frame().mdiView())
        mdi->openExternalUrl(QUrl::fromLocalFile(path), true);
    DataFormat::data_event2("Ganttchart", "SL089_Export_Ganttchart_Success");
}

void GanttCommands::startDateClicked(const QDate& date)
{
    taskDateClicked(true, date);
}

void GanttCommands::endDateClicked(const QDate& date)
{
    taskDateClicked(false, date);
}

// Returns false when there is no built task panel, as the removal is done by that panel. The panel
// is pointed at the topic before the delete call.
bool GanttCommands::removeTopicTask(JXMMShape* topic)
{
    TaskinFmtWidget* panel = builtTaskPanel();
    if (!panel)
        return false;
    panel->updateFromSelection(topic, false);
    panel->deleteTaskBtn(topic);
    return true;
}

bool GanttCommands::hasTaskPanel()
{
    return builtTaskPanel() != nullptr;
}

// Without a built panel the value is dropped silently. The panel is pointed at the topic first, so
// the duration is meant for that topic and not for the one it showed before.
void GanttCommands::setTopicTaskDuration(JXMMShape* topic, double value)
{
    if (TaskinFmtWidget* panel = builtTaskPanel()) {
        panel->updateFromSelection(topic, false);
        panel->durationEditChanged(value);
    }
}

// Shared end of both calendar clicks. The calendar is hidden first, then the date goes to the
// start or finish editor; the refresh and the return of focus happen even if no panel or selection
// took the date.
void GanttCommands::taskDateClicked(bool start, const QDate& date)
{
    if (QWidget* calendar = frame().commands<MarkCommands>()->taskCalendar(start))
        calendar->hide();
    // The task panel's date editors take the day, with their undo step.
    JXView* view = frame().actionStateView();
    if (TaskinFmtWidget* panel = taskPanel(); panel && view && view->m_selection) {
        // Called for its effect only: it runs initPage() on a panel whose contents are not built
        // yet.
        builtTaskPanel();
        panel->updateFromSelection(false);
        if (start)
            panel->startDateEditChanged(date);
        else
            panel->finishDateEditChanged(date);
    }
    refreshGanttView(true);
    frame().setViewFocus();
}

void GanttCommands::showGanttOption()
{
    createGanttArea();
    GanttOptionWidget dialog(ganttGraphicsView(), window());
    dialog.exec();
    DataFormat::data_event2("Advanced", "Gantt Chart Option");
}

GanttCommands::GanttStretch GanttCommands::ganttInitialStretch(double s96)
{
    return {int(4 * s96), int(2 * s96), int(3 * s96)};
}

// Chooses new factors when one side is narrower than 500 scaled pixels. The table is tested first,
// so it wins when both are narrow. At scale 1, a table of 450 gives 8 and 2, and a table of 600
// with a chart of 400 gives 3 and 5. If both are wide enough it returns false and leaves out
// untouched.
bool GanttCommands::ganttAdjustedStretch(int tableWidth, int chartWidth, double s96, GanttStretch* out)
{
    if (tableWidth < 500 * s96) {
        *out = {int(8 * s96), int(2 * s96), 0};
        return true;
    }
    if (chartWidth < 500 * s96) {
        *out = {int(3 * s96), int(5 * s96), 0};
        return true;
    }
    return false;
}

void GanttCommands::adjustGanttSplitter()
{
    // The task table comes first; without it there is nothing to balance.
    if (!m_ganttSplitter || m_ganttSplitter->count() < 2)
        return;
    GanttStretch s;
    // The factors are set only on a true result; otherwise s holds nothing usable and the current
    // factors stay.
    if (ganttAdjustedStretch(m_ganttSplitter->widget(0)->width(), m_ganttSplitter->widget(1)->width(),
                             UnitUtil::dpiScale96(), &s)) {
        m_ganttSplitter->setStretchFactor(0, s.table);
        m_ganttSplitter->setStretchFactor(1, s.chart);
    }
}

// May return a panel whose contents are not built; callers that need its editors go through
// builtTaskPanel().
TaskinFmtWidget* GanttCommands::taskPanel() const
{
    return frame().get<TaskinFmtWidget>();
}

// Returns a panel only if its contents are built, trying initPage() once when they are not. Null
// therefore means either no panel or a failed build.
TaskinFmtWidget* GanttCommands::builtTaskPanel()
{
    TaskinFmtWidget* panel = taskPanel();
    // Contents that could not be built are tried again at the next use.
    if (panel && !panel->isBuilt())
        panel->initPage();
    return panel && panel->isBuilt() ? panel : nullptr;
}

void GanttCommands::insertTask()
{
    JXView* view = frame().actionStateView();
    // The selection is tested first, so a command without one does not cause the panel to be
    // built.
    TaskinFmtWidget* panel = view && view->selection() ? builtTaskPanel() : nullptr;
    if (!panel)
        return;
    panel->updateFromSelection(view->selection(), true);
    panel->addTaskBtn();
}

// Looks the action up by its id on every call and gives null when there is no command table, so
// callers must check the result.
QAction* GanttCommands::ribbonAction(const char* id) const
{
    CommandEntries* entries = frame().get<CommandEntries>();
    return entries ? entries->action(QLatin1String(id)) : nullptr;
}

// Remembers the answer for the main view's page, sparing a new hasTaskInPage() call at each state
// update. Another page asks again, but a task added to or removed from the same page does not, so
// such changes have to go through refreshExportAction().
bool GanttCommands::pageHasTasks(const JXView* view)
{
    JXPage* page = view ? view->m_page : nullptr;
    if (!page)
        return false;
    // Other views ask their page directly and leave the remembered answer of the main view alone.
    if (view != static_cast<JXView*>(frame().mdiView()))
        return page->hasTaskInPage();
    if (!m_taskKnown || m_taskPage != page) {
        m_hasTask = page->hasTaskInPage();
        m_taskPage = page;
        m_taskKnown = true;
    }
    return m_hasTask;
}

// Export needs an open document and a task on the page. The document is tested first, so the page
// is not asked when none is open.
void GanttCommands::updateExportAction(JXView* view)
{
    const bool open = ActionStateChange{view}.documentOpen();
    ActionStateChange::setEnabled(m_ganttExportAction, open && pageHasTasks(view));
}

// The order matters: the remembered task state is invalidated before the update reads it, or the
// action could keep an outdated state.
void GanttCommands::refreshExportAction(JXView* view)
{
    invalidateTaskState();
    updateExportAction(view);
}

void GanttCommands::setGanttActionChecked(bool checked)
{
    if (QAction* a = ribbonAction("GanttChart"))
        a->setChecked(checked);
}

void GanttCommands::refreshGanttOption()
{
    // The options page is built and filled by the options subsystem.
    if (OptionsForTask* options = frame().get<OptionsForTask>())
        options->showDefaultDateFormat(qMax(0, DataFormat::s_defDateFmt));
}

void GanttCommands::setGantToHide()
{
    // Unlike isGanttShown(), this asks for real visibility, so a chart in a window that is not on
    // screen is left as it is. It also does nothing when the ribbon action cannot be found.
    if (m_ganttSplitter && m_ganttSplitter->isVisible() && ribbonAction("GanttChart")) {
        m_ganttSplitter->hide();
        setGanttActionChecked(false);
    }
}

void GanttCommands::updateActionStates(const ActionStateChange& change)
{
    if (change.any(0x1)) {
        const bool open = change.documentOpen();
        ActionStateChange::setEnabled(m_ganttAction, open);
        ActionStateChange::setEnabled(m_ganttOptionAction, open);
        updateExportAction(change.view);
        // A hidden chart is skipped here, because createGanttChart() refreshes it in full when it
        // is shown again.
        if (m_ganttChart && isGanttShown())
            m_ganttChart->refreshIfPageChanged();
    }
}
