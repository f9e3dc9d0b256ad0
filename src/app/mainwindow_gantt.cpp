// Gantt chart of the current page: showing and hiding it above the map,
// exporting it to PDF and the finish date picked in the task panel.
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include "CustomCalendarWidget.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GanttPdfExport.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXView.h"
#include "MdiView.h"
#include "UnitUtil.h"
#include "PanelCall.h"

// The chart of the page's tasks: table and bars, with a close button.
class GanttChartPane : public QWidget
{
    Q_OBJECT
public:
    explicit GanttChartPane(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ganttChart"));
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("ganttClose"));
        m_close->setText(QStringLiteral("\u2715"));
        m_close->setToolTip(tr("Close"));
        m_close->setAutoRaise(true);
        connect(m_close, &QToolButton::clicked, this, &GanttChartPane::closeView);
    }

    void setPage(const JXPage* page)
    {
        m_rows = GanttPdfExport::taskRows(page);
        m_range = GanttPdfExport::dayRange(m_rows);
        setMinimumSize(int(720 * UnitUtil::dpiScale96()),
                       int(GanttPdfExport::kHeaderHeight + (m_rows.size() + 1) * GanttPdfExport::kRowHeight));
        update();
    }
    int rowCount() const { return m_rows.size(); }

public slots:
    // The export asks which rows the chart shows: all of them here.
    void showOrHideList(QList<bool>& shown)
    {
        shown.clear();
        for (int i = 0; i < m_rows.size(); ++i)
            shown << true;
    }

signals:
    void closeView();

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        GanttPdfExport::paintChart(p, QRectF(rect()), m_rows, m_range, QString());
    }
    void resizeEvent(QResizeEvent*) override
    {
        const int side = int(GanttPdfExport::kHeaderHeight / 2);
        m_close->setGeometry(width() - side - 4, 2, side, side);
    }

private:
    QToolButton* m_close = nullptr;
    QVector<GanttPdfExport::Row> m_rows;
    GanttPdfExport::Range m_range;
};

QString MainWindow::ganttPdfPath(const QString& chosen)
{
    return chosen.endsWith(QLatin1String(".pdf")) ? chosen : chosen + QStringLiteral(".pdf");
}

void MainWindow::createGanttArea()
{
    if (m_ganttSplitter)
        return;
    m_ganttSplitter = new QSplitter(Qt::Horizontal, this);
    m_ganttSplitter->setObjectName(QStringLiteral("ganttSplitter"));
    auto* scroll = new QScrollArea(m_ganttSplitter);
    scroll->setObjectName(QStringLiteral("ganttScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_ganttChart = new GanttChartPane(scroll);
    scroll->setWidget(m_ganttChart);
    m_ganttSplitter->addWidget(scroll);
    m_ganttSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_ganttChart, &GanttChartPane::closeView, this, &MainWindow::closeGanttView);
    m_ganttSplitter->hide();
}

QSplitter* MainWindow::ganttSplitter()
{
    createGanttArea();
    return m_ganttSplitter;
}

bool MainWindow::isGanttShown() const
{
    return m_ganttSplitter && !m_ganttSplitter->isHidden();
}

void MainWindow::refreshGanttArea()
{
    if (!m_ganttChart || !m_ganttSplitter || m_ganttSplitter->isHidden())
        return;
    JXView* view = actionStateView();
    m_ganttChart->setPage(view ? view->m_page : nullptr);
}

void MainWindow::createGanttChart()
{
    DataFormat::data_event2("Ganttchart", "SL087_Ganttchart");
    JXView* view = actionStateView();
    if (!view || !view->m_page)
        return;
    createGanttArea();
    if (m_splitter && m_splitter->indexOf(m_ganttSplitter) < 0)
        m_splitter->insertWidget(0, m_ganttSplitter);
    if (!m_ganttSplitter->isHidden()) {
        m_ganttSplitter->hide();
        setGanttActionChecked(false);
        return;
    }
    m_ganttSplitter->show();
    refreshGanttArea();
    setGanttActionChecked(true);
    if (m_ganttExportAction)
        m_ganttExportAction->setEnabled(view->m_page->hasTaskInPage());
    closeSlideDockWidget(false);
    const bool taskPageShown = m_sidePanelOpen && m_sideStack && m_sideStack->currentIndex() == 4;
    if (!taskPageShown && !panelcall::call(this, byname::MainWindow_taskInft))
        showSidePanelPage(4, true);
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
    createGanttArea();
    JXView* view = actionStateView();
    JXDocument* doc = view ? view->m_document : nullptr;
    if (!doc || !view->m_page || !view->m_page->hasTaskInPage())
        return;

    QString start = JXConfig::instance().recentFileFolder();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = doc->fileSaveName();
    if (!name.isEmpty())
        start += QLatin1Char('/') + name + QStringLiteral(".pdf");
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export"), start, tr("PDF Format") + QStringLiteral("(*.pdf)"));
    if (chosen.isEmpty())
        return;
    JXConfig::instance().recentFileManager().setRecentFileFolder(chosen);
    const QString path = ganttPdfPath(chosen);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    GanttPdfExport exporter(doc);
    connect(&exporter, &GanttPdfExport::getHideList, m_ganttChart, &GanttChartPane::showOrHideList,
            Qt::DirectConnection);
    const bool written = exporter.exportGannt(path);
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

void MainWindow::taskDateClicked(bool start, const QDate& date)
{
    if (QWidget* calendar = taskCalendar(start))
        calendar->hide();
    bool taken = false;
    if (m_taskPanel) {
        initTaskPanel();
        JXView* view = actionStateView();
        if (view && view->m_selection) {
            panelcall::call(m_taskPanel, byname::TaskinFmtWidget_updateFromSelection, false);
            taken = panelcall::callWith(m_taskPanel, start ? byname::TaskinFmtWidget_startDateEditChanged : byname::TaskinFmtWidget_finishDateEditChanged,
                                        Q_ARG(QDate, date));
        }
    }
    // Without the panel's date editors the date goes to the selected topic's task directly.
    if (!taken)
        applyTaskDate(start, date);
    refreshGanttArea();
    setViewFocus();
}

#include "mainwindow_gantt.moc"
