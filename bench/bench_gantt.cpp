// The Gantt chart on a 30,000-topic page with 3,000 tasks (every tenth topic,
// a chain of links every fifth task): a full refresh after a task change, a
// painted frame while scrolling and while zooming the time scale, and a moved
// task with its successors; the task table scrolled frame by frame, and a bar
// dragged with the mouse (preview frames and the committing release). Opening
// the chart on a page where all 30,000 topics are tasks: the time until the
// window is idle again and the longest single hold of its event loop.
#include <QElapsedTimer>
#include <QMainWindow>
#include <benchmark/benchmark.h>

#include "GanttCommands.h"
#include "BenchMain.h"
#include "BenchMaps.h"

#include <QScrollBar>
#include <QTest>

#include <memory>

#include "GanttChartModel.h"
#include "GanttGraphicsView.h"
#include "GtTreeWidget.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "MdiView.h"
#include "ActionManager.h"
#include "JXDocument.h"

namespace {

struct GanttWindow
{
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    JXDocument* doc = nullptr;
    GanttGraphicsView* chart = nullptr;
    QVector<JXMMShape*> tasks;

    GanttWindow()
    {
        MdiView& view = *frame.mdiView();
        doc = view.newDocument(QString());
        fillPage(view.page(), 30000);
        tasks = makeTasks(view.page(), false, true);
        // Links from each fifth task to a later-starting one.
        for (int k = 0; k + 1 < tasks.size(); k += 5) {
            JXTaskInfo a = tasks[k]->taskInfo();
            const JXTaskInfo b = tasks[k + 1]->taskInfo();
            if (b.start >= a.finish) {
                a.successors << tasks[k + 1]->id();
                tasks[k]->setTaskInfo(a);
            }
        }
        window.resize(1600, 1000);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        frame.commands<GanttCommands>()->createGanttChart();
        chart = frame.commands<GanttCommands>()->ganttGraphicsView();
        QCoreApplication::processEvents();
    }
    ~GanttWindow()
    {
        doc->setModified(false, false);
        frame.mdiView()->removeDocument(doc);
    }
};

std::unique_ptr<GanttWindow> g_window;

GanttWindow& ganttWindow()
{
    if (!g_window)
        g_window = std::make_unique<GanttWindow>();
    return *g_window;
}

void BM_GanttRefreshAfterTaskChange(benchmark::State& state)
{
    GanttWindow& w = ganttWindow();
    JXMMShape* t = w.tasks.at(w.tasks.size() / 2);
    int k = 0;
    for (auto _ : state) {
        JXTaskInfo info = t->taskInfo();
        info.progress = (++k % 10) / 10.0;
        t->setTaskInfo(info);
        w.chart->refreshGantt();
        w.chart->viewport()->repaint();
    }
    state.counters["rows"] = w.chart->model()->rows().size();
}
BENCHMARK(BM_GanttRefreshAfterTaskChange)->Unit(benchmark::kMillisecond);

void BM_GanttPaintWhileScrolling(benchmark::State& state)
{
    GanttWindow& w = ganttWindow();
    QScrollBar* h = w.chart->horizontalScrollBar();
    QScrollBar* v = w.chart->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        ++step;
        h->setValue((step * 37) % qMax(1, h->maximum()));
        v->setValue((step * 97) % qMax(1, v->maximum()));
        w.chart->viewport()->repaint();
    }
}
BENCHMARK(BM_GanttPaintWhileScrolling)->Unit(benchmark::kMillisecond);

void BM_GanttPaintWhileZooming(benchmark::State& state)
{
    GanttWindow& w = ganttWindow();
    int step = 0;
    for (auto _ : state) {
        if (step++ % 4 < 2)
            w.chart->increaseScale(1);
        else
            w.chart->reduceScale(-1);
        w.chart->viewport()->repaint();
    }
}
BENCHMARK(BM_GanttPaintWhileZooming)->Unit(benchmark::kMillisecond);

// A task moved one week back and forth, its successors pushed, with undo.
void BM_GanttMoveTask(benchmark::State& state)
{
    GanttWindow& w = ganttWindow();
    w.chart->refreshGantt();
    GanttChartModel* model = w.chart->model();
    GanttTaskRow* row = model->rowByTopicId(w.tasks.at(0)->id());
    const uint start = row->start;
    int step = 0;
    for (auto _ : state) {
        const uint to = start + (step++ % 2 ? 0u : 7u * 86400u);
        row->moveTask(model->xOfTime(to), true);
        w.chart->viewport()->repaint();
    }
}
BENCHMARK(BM_GanttMoveTask)->Unit(benchmark::kMillisecond);

// One frame of the task table scrolled by the user: table and chart repaint.
void BM_GanttTableScrollFrame(benchmark::State& state)
{
    GanttWindow& w = ganttWindow();
    w.chart->refreshGantt();
    GtTreeWidget* table = w.frame.commands<GanttCommands>()->ganttTaskTable();
    QCoreApplication::processEvents();
    QScrollBar* v = table->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        ++step;
        v->setValue((step * 97) % qMax(1, v->maximum()));
        table->viewport()->repaint();
        w.chart->viewport()->repaint();
    }
    // Rows whose cells the scrolling made.
    state.counters["made_rows"] = table->tableModel()->madeItems().size();
}
BENCHMARK(BM_GanttTableScrollFrame)->Unit(benchmark::kMillisecond);

struct BarDrag
{
    GanttWindow& w;
    GanttTaskRow* row = nullptr;
    QPoint from;
    explicit BarDrag(GanttWindow& window) : w(window)
    {
        w.chart->refreshGantt();
        // A leaf task without successors: the drag moves it and reschedules its summaries.
        GanttChartModel* m = w.chart->model();
        int n = 0;
        for (; m->visibleRowAt(n); ++n) {
            GanttTaskRow* r = m->visibleRowAt(n);
            if (!r->summary && r->successorIds.isEmpty() && r->width > 12) {
                row = r;
                break;
            }
        }
        if (!row)
            row = m->visibleRowAt(0);
        w.chart->verticalScrollBar()->setValue(int(row->topY - 200));
        w.chart->horizontalScrollBar()->setValue(int(row->leftX) - 100);
        from = QPoint(int(row->leftX + row->width / 2) - w.chart->hScroll(), int(row->topY - w.chart->vScroll() + 8));
    }
    void send(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, p, w.chart->viewport()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w.chart->viewport(), &e);
    }
};

// A frame of a bar drag: the bar follows the pointer and the chart repaints.
void BM_GanttDragPreviewFrame(benchmark::State& state)
{
    BarDrag d(ganttWindow());
    d.send(QEvent::MouseButtonPress, d.from, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint p = d.from + QPoint(10 + (step++ % 40), 0);
        d.send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        d.w.chart->viewport()->repaint();
    }
    d.send(QEvent::MouseButtonRelease, d.from, Qt::LeftButton, Qt::NoButton);
    d.w.doc->actionManager()->undo();
}
BENCHMARK(BM_GanttDragPreviewFrame)->Unit(benchmark::kMillisecond);

// The release that commits a bar drag (one undo step, successors pushed).
void BM_GanttDragCommit(benchmark::State& state)
{
    BarDrag d(ganttWindow());
    const double day = d.w.chart->model()->xOfTime(d.row->start + 86400) - d.row->leftX;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPoint from(int(d.row->leftX + d.row->width / 2) - d.w.chart->hScroll(), d.from.y());
        const QPoint to = from + QPoint(int((step++ % 2 ? -7 : 7) * day), 0);
        d.send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        d.send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        state.ResumeTiming();
        d.send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
}
BENCHMARK(BM_GanttDragCommit)->Unit(benchmark::kMillisecond);

// A page where every one of 30,000 topics is a task (summaries down five levels).
struct OpenWindow
{
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    AppFrame& frame = *AppFrame::of(main.get());
    JXDocument* doc = nullptr;

    OpenWindow()
    {
        MdiView& view = *frame.mdiView();
        doc = view.newDocument(QString());
        fillPage(view.page(), 30000);
        const QDate first(2026, 1, 5);
        int k = 0;
        view.page()->forEachTopic([&](JXMMShape* t) {
            JXTaskInfo info;
            info.isTask = true;
            info.start = uint(QDateTime(first.addDays(k % 200), QTime(0, 0)).toSecsSinceEpoch());
            info.finish = info.start + 86400 * (1 + k % 5);
            info.progress = (k % 10) / 10.0;
            t->setTaskInfo(info);
            ++k;
        });
        main->resize(1920, 1080);
        main->show();
        QTest::qWaitForWindowExposed(main.get());
    }
    ~OpenWindow()
    {
        doc->setModified(false, false);
        frame.mdiView()->removeDocument(doc);
    }
};

std::unique_ptr<OpenWindow> g_open;

// Events until none are left; the longest single pass in ms.
double drainEvents()
{
    double longest = 0;
    QElapsedTimer t;
    for (int quiet = 0; quiet < 3;) {
        t.start();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double ms = t.nsecsElapsed() / 1e6;
        longest = qMax(longest, ms);
        quiet = ms < 1 ? quiet + 1 : 0;
    }
    return longest;
}

void BM_GanttOpen30000Tasks(benchmark::State& state)
{
    if (!g_open)
        g_open = std::make_unique<OpenWindow>();
    OpenWindow& w = *g_open;
    auto* gantt = w.frame.commands<GanttCommands>();
    drainEvents();
    double longest = 0;
    double opening = 0;
    double first = -1;
    double later = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        gantt->createGanttChart();
        const double open = t.nsecsElapsed() / 1e6;
        const double rest = drainEvents();
        if (first < 0)
            first = qMax(open, rest);
        else
            later = qMax(later, qMax(open, rest));
        longest = qMax(longest, qMax(open, rest));
        opening = qMax(opening, open);
        state.PauseTiming();
        gantt->createGanttChart();
        drainEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = gantt->ganttGraphicsView()->model()->rows().size();
    state.counters["longest_hold_ms"] = longest;
    // The first open builds the chart's and the task page's widgets too.
    state.counters["first_open_hold_ms"] = first;
    state.counters["later_open_hold_ms"] = later;
    state.counters["open_call_ms"] = opening;
}
BENCHMARK(BM_GanttOpen30000Tasks)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] {
        g_window.reset();
        g_open.reset();
    });
}
