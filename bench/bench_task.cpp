// The task page on a 30,000-topic page with 3,000 tasks (every tenth topic)
// and the Gantt chart shown: one duration edit through the panel, which
// stores the task with its undo step, lays the map out and rebuilds the chart.
#include <QMainWindow>
#include <benchmark/benchmark.h>

#include "GanttCommands.h"
#include "BenchMain.h"
#include "BenchMaps.h"

#include <QTest>

#include <memory>

#include "GanttGraphicsView.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "MdiView.h"
#include "TaskinFmtWidget.h"

namespace {

struct TaskWindow
{
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    JXDocument* doc = nullptr;
    QVector<JXMMShape*> tasks;
    TaskinFmtWidget* panel = nullptr;

    TaskWindow()
    {
        MdiView& view = *frame.mdiView();
        doc = view.newDocument(QString());
        fillPage(view.page(), 30000);
        tasks = makeTasks(view.page(), true, false);
        window.resize(1600, 1000);
        window.show();
        QTest::qWaitForWindowExposed(&window);
        frame.commands<GanttCommands>()->createGanttChart();
        QCoreApplication::processEvents();
        panel = frame.commands<GanttCommands>()->builtTaskPanel();
    }
    ~TaskWindow()
    {
        doc->setModified(false, false);
        frame.mdiView()->removeDocument(doc);
    }
};

std::unique_ptr<TaskWindow> g_window;

void BM_TaskPanelDurationEdit(benchmark::State& state)
{
    if (!g_window)
        g_window = std::make_unique<TaskWindow>();
    TaskWindow& w = *g_window;
    JXMMShape* t = w.tasks.at(w.tasks.size() / 2);
    w.frame.mdiView()->selectObject(t, false);
    w.panel->updateFromSelection(true);
    int k = 0;
    for (auto _ : state) {
        w.panel->durationEditChanged(2 + (++k % 3));
        w.frame.commands<GanttCommands>()->ganttGraphicsView()->viewport()->repaint();
    }
    state.counters["tasks"] = w.tasks.size();
}
BENCHMARK(BM_TaskPanelDurationEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] { g_window.reset(); });
}
