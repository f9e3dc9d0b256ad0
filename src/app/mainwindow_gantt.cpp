// Gantt chart and task table of the current page: showing and hiding them above the map,
// exporting it to PDF and the finish date picked in the task panel.
#include "MainWindow.h"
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
#include "PanelCall.h"

// Appends the suffix unless the name already ends in it: "plan.pdf" comes back unchanged,
// "plan.v2" becomes "plan.v2.pdf".
QString MainWindow::ganttPdfPath(const QString& chosen)
{
    return chosen.endsWith(QLatin1String(".pdf")) ? chosen : chosen + QStringLiteral(".pdf");
}

// Builds the splitter, chart and table once; m_ganttSplitter is the guard, so methods needing
// these widgets can call this first at no cost. The window is the parent of the new objects and so
// owns them.
void MainWindow::createGanttArea()
{
    if (m_ganttSplitter)
        return;
    m_ganttSplitter = new QSplitter(Qt::Horizontal, this);
    m_ganttSplitter->setObjectName(QStringLiteral("ganttSplitter"));
    const double s = UnitUtil::dpiScale96();
    // The scene size follows the screen scale: at a scale of 1.5 it is 750 by 600.
    m_ganttScene = new QGraphicsScene(0, 0, 500 * s, 400 * s, this);
    m_ganttChart = new GanttGraphicsView(m_ganttScene, this);
    m_ganttChart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ganttTable = new GtTreeWidget(this);
    m_ganttTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ganttChart->setTaskTable(m_ganttTable);
    // The table goes in first, so it is index 0 and the chart index 1 for the stretch factors
    // below.
    m_ganttSplitter->addWidget(m_ganttTable);
    m_ganttSplitter->addWidget(m_ganttChart);
    const GanttStretch stretch = ganttInitialStretch(s);
    m_ganttSplitter->setStretchFactor(0, stretch.table);
    m_ganttSplitter->setStretchFactor(1, stretch.chart);
    applyGanttStyles();
    m_ganttSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_ganttChart, &GanttGraphicsView::closeView, this, &MainWindow::closeGanttView);
    // The explicit hide matters: QSplitter shows a widget inserted into a visible splitter unless
    // it was hidden by a call. Without it, the first createGanttChart could find the area already
    // shown and close it.
    m_ganttSplitter->hide();
}

// Builds the area on first use, so callers get a chart even if the Gantt view was never opened.
GanttGraphicsView* MainWindow::ganttGraphicsView()
{
    createGanttArea();
    return m_ganttChart;
}

QSplitter* MainWindow::ganttSplitter()
{
    createGanttArea();
    return m_ganttSplitter;
}

void MainWindow::applyGanttStyles()
{
    if (m_ganttChart)
        m_ganttChart->applyThemeStyle();
    if (m_ganttTable)
        m_ganttTable->applyThemeStyle(QString());
}

void MainWindow::updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName)
{
    if (!m_ganttChart || !isGanttShown())
        return;
    // A topic that became a task by the mark needs rows rebuilt.
    for (JXMMShape* t : topics) {
        // A topic with task info but no row in the model cannot be updated in place. One full
        // refresh covers the whole list, hence the return.
        if (m_ganttChart->model() && !m_ganttChart->model()->rowByTopicId(t->id()) && !t->taskInfo().isEmpty()) {
            refreshGanttView(true);
            return;
        }
    }
    for (JXMMShape* t : topics)
        m_ganttChart->updateTaskMarkColumns(t, groupName);
    m_ganttChart->viewport()->update();
}

void MainWindow::refreshGanttTaskPanel()
{
    if (TaskinFmtWidget* panel = taskPanel())
        panel->updateFromSelection(false);
}

// Asks isHidden, not isVisible, so the answer depends on the splitter's own state and stays true
// while a parent is hidden.
bool MainWindow::isGanttShown() const
{
    return m_ganttSplitter && !m_ganttSplitter->isHidden();
}

// With full set, the chart is rebuilt; otherwise only the current row follows the map's active
// topic. Does nothing while the area is hidden.
void MainWindow::refreshGanttView(bool full)
{
    if (!m_ganttChart || !isGanttShown())
        return;
    // The chart of the last closed document goes with it.
    const JXView* view = actionStateView();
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
    if (!model || !m_mdiView)
        return;
    // The model learns the current topic first, before the chart is asked to scroll to the current
    // row and select it.
    model->setCurrentTopic(m_mdiView->activeMMShape());
    m_ganttChart->scrollToCurrentRow();
    m_ganttChart->selectCurrentTreeItem();
    m_ganttChart->viewport()->update();
}

// Works as a toggle: a call while the area is shown hides it and unchecks the action. Without a
// page nothing changes.
void MainWindow::createGanttChart()
{
    DataFormat::data_event2("Ganttchart", "SL087_Ganttchart");
    JXView* view = actionStateView();
    if (!view || !view->m_page)
        return;
    createGanttArea();
    // Inserted only when not yet in the central splitter, at index 0 so that it comes before the
    // other panes.
    if (m_splitter && m_splitter->indexOf(m_ganttSplitter) < 0)
        m_splitter->insertWidget(0, m_ganttSplitter);
    if (!m_ganttSplitter->isHidden()) {
        m_ganttSplitter->hide();
        setGanttActionChecked(false);
        return;
    }
    m_ganttSplitter->show();
    // A chart squeezed to nothing gets half of the central area.
    if (m_splitter) {
        QList<int> sizes = m_splitter->sizes();
        const int at = m_splitter->indexOf(m_ganttSplitter);
        int total = 0;
        for (int v : sizes)
            total += v;
        // With sizes 0, 600 and 200 the total is 800, and 0 is below 200, so the chart gets 400
        // and the other two 200 each. The others share equally whatever their sizes were. The
        // check for more than one pane also keeps the division from being by zero.
        if (at >= 0 && sizes.size() > 1 && sizes.at(at) < total / 4) {
            const int rest = (total - total / 2) / (sizes.size() - 1);
            for (int& v : sizes)
                v = rest;
            sizes[at] = total / 2;
            m_splitter->setSizes(sizes);
        }
    }
    s_ganttRefreshEnabled = true;
    m_ganttChart->refreshGantt();
    setGanttActionChecked(true);
    if (m_ganttExportAction)
        m_ganttExportAction->setEnabled(view->m_page->hasTaskInPage());
    closeSlideDockWidget(false);
    // A closed side panel counts as not showing the task page, even if the stack still stands at
    // index 4.
    const bool taskPageShown = m_sidePanelOpen && m_sideStack && m_sideStack->currentIndex() == 4;
    if (!taskPageShown)
        commands<ViewCommands>()->taskInft();
}

void MainWindow::closeGanttView()
{
    JXView* view = actionStateView();
    if (!view || !view->m_page)
        return;
    if (m_ganttSplitter)
        m_ganttSplitter->hide();
    setGanttActionChecked(false);
}

void MainWindow::clickedGanttExport()
{
    DataFormat::data_event2("Ganttchart", "SL088_Export_Ganttchart");
    // The export can run before the chart was ever opened, and the connection below needs
    // m_ganttTable to exist.
    createGanttArea();
    JXView* view = actionStateView();
    JXDocument* doc = view ? view->m_document : nullptr;
    if (!doc || !view->m_page || !view->m_page->hasTaskInPage())
        return;

    QString start = JXConfig::instance().recentFileFolder();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = doc->fileSaveName();
    // Without a save name the dialog starts with the folder alone.
    if (!name.isEmpty())
        start += QLatin1Char('/') + name + QStringLiteral(".pdf");
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export"), start, tr("PDF Format") + QStringLiteral("(*.pdf)"));
    if (chosen.isEmpty())
        return;
    JXConfig::instance().recentFileManager().setRecentFileFolder(chosen);
    const QString path = ganttPdfPath(chosen);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    GanttPdfExport exporter(doc);
    // The direct connection runs the table's slot inside the exporter's emit, so it has finished
    // before the export goes on. The exporter is a local object, and the connection ends with it.
    connect(&exporter, &GanttPdfExport::getHideList, m_ganttTable, &GtTreeWidget::showOrHideList,
            Qt::DirectConnection);
    const bool written = exporter.exportGannt(path);
    // Override cursors stack, so this pairs with the set above on both outcomes, before a message
    // box can open.
    QApplication::restoreOverrideCursor();
    // A file that was not written is reported, not opened.
    if (!written) {
        CustomMsgBox::showInformation(this, tr("Export"),
                                      tr("The Gantt chart could not be exported.") + QLatin1Char('\n')
                                          + CustomMsgBox::escaped(exporter.errorString()));
        return;
    }
    if (m_mdiView)
        m_mdiView->openExternalUrl(QUrl::fromLocalFile(path), true);
    DataFormat::data_event2("Ganttchart", "SL089_Export_Ganttchart_Success");
}

void MainWindow::startDateClicked(const QDate& date)
{
    taskDateClicked(true, date);
}

void MainWindow::endDateClicked(const QDate& date)
{
    taskDateClicked(false, date);
}

// Shared by both calendars; start selects which calendar is hidden and which date editor takes the
// day. With no selection the date is dropped, but the chart is still refreshed and focus returns
// to the view.
void MainWindow::taskDateClicked(bool start, const QDate& date)
{
    if (QWidget* calendar = taskCalendar(start))
        calendar->hide();
    // The task panel's date editors take the day, with their undo step.
    JXView* view = actionStateView();
    if (m_taskPanel && view && view->m_selection) {
        initTaskPanel();
        if (TaskinFmtWidget* panel = taskPanel()) {
            // The panel is synced to the selection before the date goes in, so the new day is
            // applied on top of the selected topic's values.
            panel->updateFromSelection(false);
            if (start)
                panel->startDateEditChanged(date);
            else
                panel->finishDateEditChanged(date);
        }
    }
    refreshGanttView(true);
    setViewFocus();
}

#include "mainwindow_gantt.moc"
