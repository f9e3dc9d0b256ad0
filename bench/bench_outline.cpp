// Outline mode on a 30,000-topic page: the tree JSON, the first rows shown by
// the outline page after switching (web engine, offscreen), the switch back
// to the map, and the memory the outline adds.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchMaps.h"
#include "BenchWeb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>
#include <unistd.h>

#include "CefOutlineView.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "OutlineWidget.h"
#include "SensitiveData.h"

namespace {

struct OutlineWindow
{
    MainWindow window;
    JXDocument* doc = nullptr;

    OutlineWindow()
    {
        // The outline page as built, beside this program.
        const QString here = QCoreApplication::applicationDirPath();
        QDir().mkpath(here + QStringLiteral("/outline"));
        for (const char* f : {"index.html", "render.js", "outline.js", "outline.css", "edit.js", "edit.css", "purify.min.js"}) {
            QFile::remove(here + QStringLiteral("/outline/") + QLatin1String(f));
            QFile::copy(here + QStringLiteral("/../outline/") + QLatin1String(f),
                        here + QStringLiteral("/outline/") + QLatin1String(f));
        }
        // Windows start as the program's do: raster, no OpenGL.
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        MdiView& view = *window.mdiView();
        doc = view.newDocument(QString());
        fillPage(view.page(), 30000);
        JXLayoutMindmap::reLayoutMindMap(view.page());
        SensitiveData::s_outLinerUrl = QStringLiteral("/outline/index.html");
        window.resize(1400, 900);
        window.show();
        QTest::qWaitForWindowExposed(&window);
    }
};

std::unique_ptr<OutlineWindow> g_window;

OutlineWindow& outlineWindow()
{
    if (!g_window)
        g_window = std::make_unique<OutlineWindow>();
    return *g_window;
}

// Waits until the page shows topic rows; the answers may come after a
// wait gave up, so they write to shared state, never to this frame.
bool waitForRows(CefOutlineView* view, const QElapsedTimer& timer)
{
    auto shown = std::make_shared<bool>(false);
    while (!*shown && timer.elapsed() < 60000) {
        auto answered = std::make_shared<bool>(false);
        view->runJavaScript(QStringLiteral("document.querySelectorAll('.topic').length"),
                            [shown, answered](const QVariant& v) {
                                *shown = *shown || v.toInt() > 0;
                                *answered = true;
                            });
        runUntil([&] { return *answered || *shown; }, 1000);
    }
    return *shown;
}

void BM_OutlineTreeJson(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    CefOutlineView view(nullptr, &w.window, 17, QString());
    JXPage* page = w.window.mdiView()->page();
    int bytes = 0;
    for (auto _ : state) {
        CefOutlineView::PictureCache cache;
        const QByteArray json = view.treeJsonText(page, cache);
        bytes = json.size();
        benchmark::DoNotOptimize(json.constData());
    }
    state.counters["jsonKiB"] = bytes / 1024;
}
BENCHMARK(BM_OutlineTreeJson)->Unit(benchmark::kMillisecond);

// From the Outliner command to the page showing its rows.
void BM_OutlineFirstRows(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    const qint64 before = residentKiB();
    const qint64 beforeTree = memoryTreeKiB();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.window.turnToOutline();
        CefOutlineView* view = w.window.outlineWidget()->outlineView();
        const bool shown = waitForRows(view, timer);
        state.SetIterationTime(timer.elapsed() / 1000.0);
        if (!shown) {
            qWarning("outline page: first load %d, script %d characters, browser %d", int(view->isFirstLoad()),
                     int(view->lastTreeScript().size()), int(view->webView() != nullptr));
            state.SkipWithError("the outline page showed no rows");
        }
        state.counters["addedMiB"] = (residentKiB() - before) / 1024.0;
        // With the engine's helper processes (proportional memory).
        state.counters["addedAllMiB"] = (memoryTreeKiB() - beforeTree) / 1024.0;
        w.window.changeMapMode();
    }
}
BENCHMARK(BM_OutlineFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Entering again with the page loaded: the tree built, sent, parsed and its
// first rows shown.
void BM_OutlineReenterFirstRows(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    for (auto _ : state) {
        w.window.turnToOutline();
        CefOutlineView* view = w.window.outlineWidget()->outlineView();
        // The whole tree is in the page (a large tree's first rows go ahead of it).
        runUntil([&] { return !view->isFirstLoad() && view->lastTreeScript().size() > 1000000; }, 60000);
        auto cleared = std::make_shared<bool>(false);
        view->runJavaScript(QStringLiteral("document.getElementById('outline').textContent = ''; 0"),
                            [cleared](const QVariant&) { *cleared = true; });
        runUntil([&] { return *cleared; }, 10000);
        w.window.changeMapMode();
        QElapsedTimer timer;
        timer.start();
        w.window.turnToOutline();
        const bool shown = waitForRows(view, timer);
        state.SetIterationTime(timer.elapsed() / 1000.0);
        if (!shown)
            state.SkipWithError("the outline page showed no rows");
        w.window.changeMapMode();
    }
}
BENCHMARK(BM_OutlineReenterFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_OutlineSwitchBack(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.window.turnToOutline();
        state.ResumeTiming();
        w.window.changeMapMode();
    }
}
BENCHMARK(BM_OutlineSwitchBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return runQtBenchmarks(argc, argv, [] { g_window.reset(); });
}
