// Main-window figures: the spelling panel scanning a 10,000-topic page; the
// update page opening with three large feature pictures; the network
// diagnostics window opening.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QImage>

#include "AppFrame.h"
#include "AppWindow.h"
#include "BenchMain.h"
#include "BenchMaps.h"
#include "SpellCheckWidget.h"
#include "UpgradeMsgBox.h"
#include "DiagnosticsCommands.h"
#include "TestNetworkDialog.h"

namespace {
// Whole page, every word correct: the full scan with its event-loop turns.
void BM_SpellScanPage(benchmark::State& state)
{
    const auto mainWindow = makeMainWindow();
    QMainWindow& window = *mainWindow;
    JXDocument* doc = generatedDocument(30000);
    // Page 0 holds a third of the 30,000 topics, so the loop below should count 10,000.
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
            // The panel goes before the break, so no panel is left holding the page when the
            // document is deleted.
            delete panel;
            break;
        }
        // The longest stretch without an event-loop turn.
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            // restart() returns the milliseconds since the previous timeout and starts the next
            // stretch. Timeouts at 0, 4 and 30 ms give stretches of 0, 4 and 26, so 26 is kept.
            longestTurn = qMax(longestTurn, sinceTurn.restart());
        });
        // An interval of 0 fires on each turn of the event loop once pending events are handled,
        // so a late timeout means the loop was held up.
        probe.start(0);
        state.ResumeTiming();
        // The probe can fire only while this call itself runs the event loop.
        panel->startSpell(QString());
        state.PauseTiming();
        // Stopped with the timing paused, so neither the probe nor deleting the panel counts
        // towards the scan.
        probe.stop();
        delete panel;
        state.ResumeTiming();
    }
    state.counters["topics"] = topics;
    state.counters["longest_ms_without_events"] = double(longestTurn);
    delete doc;
}
BENCHMARK(BM_SpellScanPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the call to the page's first event-loop turn on screen.
void BM_UpdatePageOpen(benchmark::State& state)
{
    QTemporaryDir folder;
    QStringList pictures;
    for (int i = 0; i < 3; ++i) {
        QImage image(1220, 2000, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 100, 160, 220));
        const QString path = folder.filePath(QStringLiteral("feature%1.png").arg(i));
        // The .png suffix selects the format; the files last until `folder` goes out of scope at
        // the end of the benchmark.
        image.save(path);
        pictures << path;
    }
    const auto mainWindow = makeMainWindow();
    mainWindow->show();
    QString notes;
    for (int i = 0; i < 40; ++i)
        notes += QStringLiteral("Line %1 of what is new\n").arg(i);
    const QStringList titles{QStringLiteral("10.0.1"), QStringLiteral("10.0.0")};
    const QStringList contents{notes, notes};
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double openMs = 0;
        // Queued before the call below because execPage blocks until the page closes. The shot
        // runs on the first turn of the page's own event loop, takes the time and closes the page,
        // which lets the call return.
        QTimer::singleShot(0, [&] {
            openMs = clock.nsecsElapsed() / 1e6;
            if (QWidget* page = QApplication::activeModalWidget())
                page->close();
        });
        clock.start();
        UpgradeMsgBox::execPage(mainWindow.get(), 0, QStringLiteral("10.1.0"), QStringLiteral("New"), notes, titles,
                                contents, pictures);
        // openMs was written through the lambda's reference while execPage ran. The benchmark's
        // own time also includes closing the page; this counter does not.
        worst = qMax(worst, openMs);
    }
    state.counters["worst_open_ms"] = worst;
}
BENCHMARK(BM_UpdatePageOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// From Ctrl+F10's command to the diagnostics window's first event-loop turn
// (its first probe starts later; nothing is configured, so none is sent).
void BM_DiagnosticsOpen(benchmark::State& state)
{
    const auto mainWindow = makeMainWindow();
    mainWindow->show();
    // Looked up once, outside the loop, so the measured time holds only the command itself.
    auto* diagnostics = AppFrame::of(mainWindow.get())->commands<DiagnosticsCommands>();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double openMs = 0;
        // The same arrangement as in BM_UpdatePageOpen: without a close from inside the modal loop
        // the command would not return.
        QTimer::singleShot(0, [&] {
            openMs = clock.nsecsElapsed() / 1e6;
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        clock.start();
        diagnostics->showNetworkDiagnostics();
        worst = qMax(worst, openMs);
    }
    state.counters["worst_open_ms"] = worst;
}
BENCHMARK(BM_DiagnosticsOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
