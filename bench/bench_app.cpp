// Main-window figures: the spelling panel scanning a 10,000-topic page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>

#include "AppFrame.h"
#include "AppWindow.h"
#include "BenchMain.h"
#include "BenchMaps.h"
#include "SpellCheckWidget.h"

namespace {
// Whole page, every word correct: the full scan with its event-loop turns.
void BM_SpellScanPage(benchmark::State& state)
{
    const auto mainWindow = makeMainWindow();
    QMainWindow& window = *mainWindow;
    JXDocument* doc = generatedDocument(30000);
    JXPage* page = doc->pageByIndex(0);
    int topics = 0;
    page->forEachTopic([&topics](JXMMShape*) { ++topics; });
    qint64 longestTurn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* panel = new SpellCheckWidget(&window);
        panel->setPage(page);
        if (!panel->hasDictionary()) {
            state.SkipWithError("no en_US dictionary installed");
            delete panel;
            break;
        }
        // The longest stretch without an event-loop turn.
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longestTurn = qMax(longestTurn, sinceTurn.restart());
        });
        probe.start(0);
        state.ResumeTiming();
        panel->startSpell(QString());
        state.PauseTiming();
        probe.stop();
        delete panel;
        state.ResumeTiming();
    }
    state.counters["topics"] = topics;
    state.counters["longest_ms_without_events"] = double(longestTurn);
    delete doc;
}
BENCHMARK(BM_SpellScanPage)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
