// Outline mode on a 30,000-topic page: the tree JSON, the first rows shown by
// the outline page after switching (web engine, offscreen), the switch back
// to the map, and the memory the outline adds. BM_OutlineKeyUnderX: from the
// F10 key in the main window to the page's first rows, in a process and an
// Xvfb (1920x1080) of its own per run: the first entry starts the
// web engine, the second comes back after the map (targets 1.5 s and 0.3 s).
// BM_OutlineStepsUnderX: F10 after the start, Tab, its undo, 60 wheel
// notches and a find of a far row in the outline, each from its event until
// the window is idle (median and worst over three runs).
#include <QMainWindow>
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchMaps.h"
#include "BenchWeb.h"
#include "BenchXvfb.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

#include "CefOutlineView.h"
#include "JXImage.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "OutlineCommands.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "OutlineWidget.h"
#include "SensitiveData.h"

namespace {

// The outline page as built, beside this program.
void copyOutlinePage()
{
    const QString here = QCoreApplication::applicationDirPath();
    QDir().mkpath(here + QStringLiteral("/outline"));
    for (const char* f : {"index.html", "render.js", "outline.js", "outline.css", "edit.js", "edit.css", "purify.min.js"}) {
        QFile::remove(here + QStringLiteral("/outline/") + QLatin1String(f));
        QFile::copy(here + QStringLiteral("/../outline/") + QLatin1String(f),
                    here + QStringLiteral("/outline/") + QLatin1String(f));
    }
    SensitiveData::s_outLinerUrl = QStringLiteral("/outline/index.html");
}

struct OutlineWindow
{
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    JXDocument* doc = nullptr;

    OutlineWindow()
    {
        copyOutlinePage();
        // Windows start as the program's do: raster, no OpenGL.
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        MdiView& view = *frame.mdiView();
        doc = view.newDocument(QString());
        // BENCH_OUTLINE_TOPICS: another map size, for BM_OutlineFirstRows (the
        // engine's own cost with a small map).
        const int topics = qEnvironmentVariableIntValue("BENCH_OUTLINE_TOPICS");
        fillPage(view.page(), topics > 0 ? topics : 30000);
        JXLayoutMindmap::reLayoutMindMap(view.page());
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
    JXPage* page = w.frame.mdiView()->page();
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

// Topic rows the page has made so far (-1 when it did not answer).
int shownRows(CefOutlineView* view)
{
    auto rows = std::make_shared<int>(-1);
    view->runJavaScript(QStringLiteral("document.querySelectorAll('.topic').length"),
                        [rows](const QVariant& v) { *rows = v.toInt(); });
    runUntil([&] { return *rows >= 0; }, 10000);
    return *rows;
}

// The page's script heap in use and its element count.
QVariantMap pageFigures(CefOutlineView* view)
{
    auto figures = std::make_shared<QVariantMap>();
    auto answered = std::make_shared<bool>(false);
    view->runJavaScript(QStringLiteral("({ jsHeap: performance.memory ? performance.memory.usedJSHeapSize : 0,"
                                       " elements: document.getElementsByTagName('*').length })"),
                        [figures, answered](const QVariant& v) {
                            *figures = v.toMap();
                            *answered = true;
                        });
    runUntil([&] { return *answered; }, 10000);
    return *figures;
}

// Waits until the whole tree is in the page and the page has made the rows
// it makes without scrolling.
bool waitForWholeTree(CefOutlineView* view, int topics)
{
    QElapsedTimer timer;
    timer.start();
    int rows = -1;
    while (timer.elapsed() < 60000) {
        if (view->lastTreeTopics() >= topics) {
            const int now = shownRows(view);
            if (now > 0 && now == rows)
                return true;
            rows = now;
        }
        runUntil([] { return false; }, 200);
    }
    return false;
}

// A value the page sets later (window.<name>), polled until it is set.
QVariant pageResult(CefOutlineView* view, const QString& name, int timeoutMs)
{
    auto result = std::make_shared<QVariant>();
    QElapsedTimer timer;
    timer.start();
    while (!result->isValid() && timer.elapsed() < timeoutMs) {
        auto answered = std::make_shared<bool>(false);
        view->runJavaScript(QStringLiteral("window.%1 === null ? undefined : window.%1").arg(name),
                            [result, answered](const QVariant& v) {
                                if (v.isValid())
                                    *result = v;
                                *answered = true;
                            });
        runUntil([&] { return *answered; }, 1000);
        if (!result->isValid())
            runUntil([] { return false; }, 20);
    }
    return *result;
}

// Scrolls through the whole outline as a user would, two screens a step
// with a frame drawn between steps, until a row shows at the end.
bool scrollToTheEnd(CefOutlineView* view, int topics)
{
    Q_UNUSED(topics);
    view->runJavaScript(QStringLiteral(
        "window.scrolledThrough = null; (function () {"
        " var s = document.scrollingElement;"
        " function shown() { var e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);"
        "   return !!(e && e.closest && e.closest('.topic')); }"
        " function step() {"
        "   if (s.scrollTop + innerHeight >= s.scrollHeight - 1 && shown()) { window.scrolledThrough = true; return; }"
        "   s.scrollTop += 2 * innerHeight;"
        "   requestAnimationFrame(function () { requestAnimationFrame(step); }); }"
        " step(); })()"));
    return pageResult(view, QStringLiteral("scrolledThrough"), 300000).toBool();
}

// Time from setting the scroll position to a place of the outline (0..1)
// until the window shows a row there and a frame has been drawn with it,
// measured in the page.
double farJumpMs(CefOutlineView* view, double at)
{
    view->runJavaScript(QStringLiteral(
        "window.jumpMs = null; (function () {"
        " var s = document.scrollingElement, start = performance.now();"
        " s.scrollTop = %1 * (s.scrollHeight - innerHeight);"
        " function shown() { var e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);"
        "   return !!(e && e.closest && e.closest('.topic')); }"
        " (function check() {"
        "   if (shown()) requestAnimationFrame(function () { window.jumpMs = performance.now() - start; });"
        "   else requestAnimationFrame(check); })(); })()")
                            .arg(at));
    const QVariant ms = pageResult(view, QStringLiteral("jumpMs"), 60000);
    return ms.isValid() ? ms.toDouble() : -1;
}

// The memory the outline adds after scrolling through it (also by process,
// and after BENCH_IDLE_MS of the page left alone).
void endFigures(benchmark::State& state, qint64 beforeTree, const QHash<QByteArray, qint64>& beforeKinds)
{
    state.counters["endAllMiB"] = (memoryTreeKiB() - beforeTree) / 1024.0;
    const QHash<QByteArray, qint64> kinds = memoryByKindKiB();
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        state.counters["end_" + it.key().toStdString() + "MiB"] = (it.value() - beforeKinds.value(it.key())) / 1024.0;
    if (const int idle = qEnvironmentVariableIntValue("BENCH_IDLE_MS"); idle > 0) {
        runUntil([] { return false; }, idle);
        state.counters["endIdleAllMiB"] = (memoryTreeKiB() - beforeTree) / 1024.0;
    }
}

// The memory of each kind of process ("program", "renderer", "zygote", ...)
// more than before, as counters "<prefix><kind>MiB". "Anonymous" leaves out
// the engine's library pages, whose proportional share depends on what else
// on the machine maps them.
void countByKind(benchmark::State& state, const std::string& prefix, const QHash<QByteArray, qint64>& before,
                 const QByteArray& field)
{
    const QHash<QByteArray, qint64> now = memoryByKindKiB(field);
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        state.counters[prefix + it.key().toStdString() + "MiB"] = (it.value() - before.value(it.key())) / 1024.0;
}

// The proportional memory of this process and its helpers as if nothing
// else on the machine mapped the same library pages (other programs using
// the web engine lower the plain figure by sharing them): their private
// memory plus each file page they map counted once. -1 where page frame
// numbers cannot be read (they need root).
qint64 memoryAloneKiB()
{
    QSet<quint64> filePages;
    qint64 anonymous = 0;
    for (qint64 pid : processTree()) {
        anonymous += rollupKiB(pid, "Pss_Anon");
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        QFile pagemap(QStringLiteral("/proc/%1/pagemap").arg(pid));
        if (!maps.open(QIODevice::ReadOnly) || !pagemap.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() < 6 || !f.at(5).startsWith('/') || f.at(5).startsWith("/dev/"))
                continue;
            const QList<QByteArray> range = f.at(0).split('-');
            const quint64 start = range.value(0).toULongLong(nullptr, 16) / 4096;
            const quint64 end = range.value(1).toULongLong(nullptr, 16) / 4096;
            if (end <= start || !pagemap.seek(qint64(start * 8)))
                continue;
            const QByteArray entries = pagemap.read(qint64((end - start) * 8));
            for (int i = 0; i + 8 <= entries.size(); i += 8) {
                quint64 e;
                memcpy(&e, entries.constData() + i, 8);
                // Present, a file page, and its frame number.
                if ((e >> 63) & 1 && (e >> 61) & 1) {
                    const quint64 frame = e & ((quint64(1) << 55) - 1);
                    if (frame == 0)
                        return -1;
                    filePages.insert(frame);
                }
            }
        }
    }
    return anonymous + filePages.size() * 4;
}

// From the Outliner command to the page showing its rows. The memory the
// outline adds is measured at its first rows, with the whole tree in the page
// (also by process: "program", the engine's "renderer", "zygote", ...) and
// after scrolling to its end, every row made.
void BM_OutlineFirstRows(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    const qint64 before = residentKiB();
    const qint64 beforeTree = memoryTreeKiB();
    const QHash<QByteArray, qint64> beforeKinds = memoryByKindKiB();
    const qint64 beforeAnon = memoryTreeKiB("Anonymous");
    const QHash<QByteArray, qint64> beforeAnonKinds = memoryByKindKiB("Anonymous");
    const qint64 beforeAlone = memoryAloneKiB();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = w.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        const bool shown = waitForRows(view, timer);
        state.SetIterationTime(timer.elapsed() / 1000.0);
        if (!shown) {
            qWarning("outline page: first load %d, script %d characters, browser %d", int(view->isFirstLoad()),
                     view->lastTreeScriptSize(), int(view->webView() != nullptr));
            state.SkipWithError("the outline page showed no rows");
        }
        state.counters["addedMiB"] = (residentKiB() - before) / 1024.0;
        // With the engine's helper processes (proportional memory).
        state.counters["addedAllMiB"] = (memoryTreeKiB() - beforeTree) / 1024.0;
        const int topics = w.frame.mdiView()->page()->topicCount();
        if (shown && waitForWholeTree(view, topics)) {
            state.counters["wholeAllMiB"] = (memoryTreeKiB() - beforeTree) / 1024.0;
            if (const qint64 alone = memoryAloneKiB(); alone >= 0 && beforeAlone >= 0)
                state.counters["wholeAloneMiB"] = (alone - beforeAlone) / 1024.0;
            countByKind(state, "whole_", beforeKinds, "Pss");
            state.counters["whole_anonMiB"] = (memoryTreeKiB("Anonymous") - beforeAnon) / 1024.0;
            countByKind(state, "whole_anon_", beforeAnonKinds, "Anonymous");
            // BENCH_IDLE_MS: the same after the page has been left alone that long
            // (the script engine's memory reducer runs after some seconds idle).
            if (const int idle = qEnvironmentVariableIntValue("BENCH_IDLE_MS"); idle > 0) {
                runUntil([] { return false; }, idle);
                state.counters["idleAllMiB"] = (memoryTreeKiB() - beforeTree) / 1024.0;
                state.counters["idle_anonMiB"] = (memoryTreeKiB("Anonymous") - beforeAnon) / 1024.0;
            }
            const QVariantMap page = pageFigures(view);
            state.counters["whole_jsHeapMiB"] = page.value(QStringLiteral("jsHeap")).toDouble() / (1024.0 * 1024.0);
            state.counters["whole_elements"] = page.value(QStringLiteral("elements")).toDouble();
            if (scrollToTheEnd(view, topics))
                endFigures(state, beforeTree, beforeKinds);
            view->runJavaScript(QStringLiteral("document.scrollingElement.scrollTop = 0"));
        }
        w.frame.commands<OutlineCommands>()->changeMapMode();
    }
}
BENCHMARK(BM_OutlineFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A scroll-bar jump on the whole outline: from the top to the middle
// (argument 50) or the end (100) until rows show there.
void BM_OutlineFarJump(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    w.frame.commands<OutlineCommands>()->turnToOutline();
    CefOutlineView* view = w.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
    const int topics = w.frame.mdiView()->page()->topicCount();
    if (!waitForWholeTree(view, topics)) {
        state.SkipWithError("the outline page did not get the whole tree");
        w.frame.commands<OutlineCommands>()->changeMapMode();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (farJumpMs(view, 0) < 0) {
            state.SkipWithError("no rows at the top");
            break;
        }
        state.ResumeTiming();
        const double ms = farJumpMs(view, state.range(0) / 100.0);
        if (ms < 0) {
            state.SkipWithError("no rows after the jump");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["rowsMade"] = shownRows(view);
    w.frame.commands<OutlineCommands>()->changeMapMode();
}
BENCHMARK(BM_OutlineFarJump)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Entering again with the page loaded: the tree built, sent, parsed and its
// first rows shown.
void BM_OutlineReenterFirstRows(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    for (auto _ : state) {
        w.frame.commands<OutlineCommands>()->turnToOutline();
        CefOutlineView* view = w.frame.commands<OutlineCommands>()->outlineWidget()->outlineView();
        // The whole tree is in the page (a large tree's first rows go ahead of it).
        runUntil([&] { return !view->isFirstLoad() && view->lastTreeScriptSize() > 1000000; }, 60000);
        auto cleared = std::make_shared<bool>(false);
        view->runJavaScript(QStringLiteral("document.getElementById('outline').textContent = ''; 0"),
                            [cleared](const QVariant&) { *cleared = true; });
        runUntil([&] { return *cleared; }, 10000);
        w.frame.commands<OutlineCommands>()->changeMapMode();
        QElapsedTimer timer;
        timer.start();
        w.frame.commands<OutlineCommands>()->turnToOutline();
        const bool shown = waitForRows(view, timer);
        state.SetIterationTime(timer.elapsed() / 1000.0);
        if (!shown)
            state.SkipWithError("the outline page showed no rows");
        w.frame.commands<OutlineCommands>()->changeMapMode();
    }
}
BENCHMARK(BM_OutlineReenterFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_OutlineSwitchBack(benchmark::State& state)
{
    OutlineWindow& w = outlineWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.frame.commands<OutlineCommands>()->turnToOutline();
        state.ResumeTiming();
        w.frame.commands<OutlineCommands>()->changeMapMode();
    }
}
BENCHMARK(BM_OutlineSwitchBack)->Unit(benchmark::kMillisecond);

// Milliseconds from the timer's start until the outline page shows rows made
// after marking (rows marked data-old do not count); -1 after a minute.
qint64 msUntilNewRows(AppFrame& frame, const QElapsedTimer& timer)
{
    struct Poll
    {
        bool asking = false;
        qint64 shownAt = -1;
    };
    auto poll = std::make_shared<Poll>();
    runUntil([&] {
        OutlineWidget* outline = frame.commands<OutlineCommands>()->outlineWidget();
        CefOutlineView* view = outline ? outline->outlineView() : nullptr;
        if (poll->shownAt < 0 && !poll->asking && view && view->webView()) {
            poll->asking = true;
            view->runJavaScript(QStringLiteral("document.querySelector('#outline .topic:not([data-old])') !== null"),
                                [poll, &timer](const QVariant& v) {
                                    poll->asking = false;
                                    if (v.toBool() && poll->shownAt < 0)
                                        poll->shownAt = timer.elapsed();
                                });
        }
        return poll->shownAt >= 0;
    }, 60000);
    return poll->shownAt;
}

// A child run's program: set up as the program starts (no OpenGL driver,
// raster widgets), with the main window holding a page of the given topics.
struct ChildWindow
{
    static int& withoutGl(int& argc)
    {
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
        return argc;
    }
    ChildWindow(int& argc, char** argv, int topics) : app(withoutGl(argc), argv)
    {
        QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        copyOutlinePage();
        main = makeMainWindow();
        frame = AppFrame::of(main.get());
        view = frame->mdiView();
        view->newDocument(QString());
        fillPage(view->page(), topics);
    }
    QApplication app;
    std::unique_ptr<QMainWindow> main;
    AppFrame* frame = nullptr;
    MdiView* view = nullptr;
};

// One run of BM_OutlineKeyUnderX in this process (under an Xvfb of its own): the main
// window at the screen's size with a page of the given topics, F10, the first
// rows, F10 back to the map and F10 again. Prints the two times.
int outlineKeyRun(int argc, char** argv, int topics)
{
    ChildWindow child(argc, argv, topics);
    std::unique_ptr<QMainWindow>& main = child.main;
    AppFrame& frame = *child.frame;
    MdiView& view = *child.view;
    // BENCH_OUTLINE_PICTURES=n: a 400x300 picture on every n-th topic.
    if (const int every = qEnvironmentVariableIntValue("BENCH_OUTLINE_PICTURES")) {
        int n = 0;
        view.page()->forEachTopic([&](JXMMShape* t) {
            if (n++ % every)
                return;
            auto* picture = new JXImage;
            QImage image(400, 300, QImage::Format_RGB32);
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x)
                    image.setPixel(x, y, qRgb((x * n) & 255, (y * 3) & 255, (x ^ y) & 255));
            picture->setBitmap(QPixmap::fromImage(image), "png");
            picture->setSize(QSizeF(200, 150));
            t->appendChild(picture, true);
        });
    }
    JXLayoutMindmap::reLayoutMindMap(view.page());
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get())) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }
    // The map drawn and the window's start-up work done.
    runUntil([] { return false; }, 1500);

    auto press = [&] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main.get(), Qt::Key_F10);
    };
    QElapsedTimer timer;
    timer.start();
    press();
    const qint64 first = msUntilNewRows(frame, timer);
    OutlineWidget* outline = frame.commands<OutlineCommands>()->outlineWidget();
    if (first < 0 || !outline) {
        std::fprintf(stderr, "no rows after the first F10\n");
        return 1;
    }
    // The whole tree in, then the rows shown so far marked as old.
    CefOutlineView* page = outline->outlineView();
    const int count = view.page()->topicCount();
    runUntil([&] { return page->lastTreeTopics() >= count; }, 60000);
    runUntil([] { return false; }, 1000);
    auto marked = std::make_shared<bool>(false);
    page->runJavaScript(QStringLiteral("document.querySelectorAll('#outline .topic')"
                                       ".forEach(function (t) { t.dataset.old = '1'; }); true"),
                        [marked](const QVariant&) { *marked = true; });
    runUntil([&] { return *marked; }, 10000);
    press();
    runUntil([&] { return !outline->isVisible(); }, 10000);
    runUntil([] { return false; }, 1000);
    timer.restart();
    press();
    const qint64 second = outline->isVisible() || runUntil([&] { return outline->isVisible(); }, 10000)
                              ? msUntilNewRows(frame, timer)
                              : -1;
    std::printf("outline_first_ms=%lld outline_second_ms=%lld\n", static_cast<long long>(first),
                static_cast<long long>(second));
    std::fflush(stdout);
    return second < 0 ? 1 : 0;
}

// The machine's load over the last minute.
double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

// The environment of a benchmark's child run on that X server, with a home of its own.
QProcessEnvironment childUnderX(const Xvfb& server, const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("RAMIFLOW_CONFIG_DIR"), home.path() + QStringLiteral("/config"));
    return env;
}

// From F10 to the outline's first rows in the main window under X (xcb,
// 1920x1080), each run a program and an X server of its own: iteration time
// and first_ms the first entry (the web engine started by it), second_ms
// the entry after going back to the map.
void BM_OutlineKeyUnderX(benchmark::State& state)
{
    double first = 0, second = 0, worstFirst = 0, worstSecond = 0, load = 0;
    int runs = 0;
    for (auto _ : state) {
        const Xvfb server(QSize(1920, 1080));
        if (server.display().isEmpty()) {
            state.SkipWithError("Xvfb not available");
            return;
        }
        QTemporaryDir home;
        QProcess run;
        run.setProcessEnvironment(childUnderX(server, home));
        run.setProcessChannelMode(QProcess::SeparateChannels);
        load += loadAverage();
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--outline-key-run=%1").arg(state.range(0))});
        const bool ended = run.waitForFinished(180000);
        const QByteArray out = run.readAllStandardOutput();
        const int at = out.indexOf("outline_first_ms=");
        const int next = out.indexOf("outline_second_ms=");
        if (!ended || run.exitCode() != 0 || at < 0 || next < 0) {
            if (!ended)
                run.kill();
            state.SkipWithError(("the run failed: " + run.readAllStandardError().right(400)).constData());
            return;
        }
        const double f = out.mid(at + 17, next - at - 18).toDouble();
        const double s = out.mid(next + 18).trimmed().toDouble();
        state.SetIterationTime(f / 1000.0);
        first += f;
        second += s;
        worstFirst = std::max(worstFirst, f);
        worstSecond = std::max(worstSecond, s);
        ++runs;
    }
    if (runs) {
        state.counters["first_ms"] = first / runs;
        state.counters["second_ms"] = second / runs;
        state.counters["worst_first_ms"] = worstFirst;
        state.counters["worst_second_ms"] = worstSecond;
        state.counters["load"] = load / runs;
    }
}
BENCHMARK(BM_OutlineKeyUnderX)->Arg(1460)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);


// ---- steps in the outline, each from its event until the window is idle ---------------

// Asks the page a value and runs the event loop until it answers (invalid
// after timeoutMs).
QVariant askPage(CefOutlineView* view, const QString& script, int timeoutMs = 10000)
{
    struct Answer
    {
        bool done = false;
        QVariant value;
    };
    auto answer = std::make_shared<Answer>();
    view->runJavaScript(script, [answer](const QVariant& v) {
        answer->value = v;
        answer->done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!answer->done && t.elapsed() < timeoutMs) {
        QCoreApplication::sendPostedEvents();
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return answer->value;
}

// Runs the event loop until the page's expression is true; false after timeoutMs.
bool waitForPage(CefOutlineView* view, const QString& expression, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (askPage(view, QStringLiteral("!!(%1)").arg(expression), timeoutMs).toBool())
            return true;
    }
    return false;
}

// Nothing left to do here (posted events, due timers) for two rounds.
void settleHere()
{
    QElapsedTimer t;
    t.start();
    int quiet = 0;
    while (quiet < 2 && t.elapsed() < 2000) {
        QCoreApplication::sendPostedEvents();
        quiet = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    }
}

// The window idle: this side settled, then the page has drawn a frame and
// run the tasks queued before it, then this side settled again.
void waitIdle(CefOutlineView* view)
{
    settleHere();
    askPage(view, QStringLiteral("window.__idle = false; requestAnimationFrame(function () {"
                                 " setTimeout(function () { window.__idle = true; }, 0); }); 0"));
    waitForPage(view, QStringLiteral("window.__idle"), 20000);
    settleHere();
}

QWidget* keyTarget(QWidget* fallback)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : fallback;
}

struct StepTimes
{
    std::map<std::string, std::vector<double>> ms;
    void add(const std::string& step, double v) { ms[step].push_back(v); }
};

// One run of BM_OutlineStepsUnderX (in an Xvfb of its own): F10 after the
// start, then Tab and its undo, 60 wheel notches and finds of far rows in
// the outline of a 30,000-topic map, each from its event until the window is
// idle. Prints "step=ms" lines.
int outlineStepsRun(int argc, char** argv, int topics)
{
    ChildWindow child(argc, argv, topics);
    std::unique_ptr<QMainWindow>& main = child.main;
    AppFrame& frame = *child.frame;
    MdiView& canvas = *child.view;
    JXLayoutMindmap::reLayoutMindMap(canvas.page());
    main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get())) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }
    runUntil([] { return false; }, 1500);
    StepTimes times;
    QElapsedTimer timer;

    // F10 after the start: until the first rows are shown and the window is idle.
    timer.start();
    QTest::keyClick(keyTarget(main.get()), Qt::Key_F10);
    OutlineWidget* outline = nullptr;
    runUntil([&] {
        outline = frame.commands<OutlineCommands>()->outlineWidget();
        return outline && outline->outlineView() && outline->outlineView()->webView();
    }, 60000);
    CefOutlineView* view = outline ? outline->outlineView() : nullptr;
    if (!view || !waitForPage(view, QStringLiteral("document.querySelector('#outline .topic')"), 60000)) {
        std::fprintf(stderr, "no rows after F10\n");
        return 1;
    }
    waitIdle(view);
    times.add("first_show", timer.nsecsElapsed() / 1e6);
    const int count = canvas.page()->topicCount();
    runUntil([&] { return view->lastTreeTopics() >= count; }, 60000);
    waitIdle(view);
    runUntil([] { return false; }, 1000);
    waitIdle(view);

    // The page's focus: its rows, not the find bar.
    auto focusPage = [&] {
        view->focusBrowser();
        askPage(view, QStringLiteral("document.getElementById('outline').focus(); 0"));
        settleHere();
    };
    focusPage();

    // Tab on a row in the window with a row above it, then Ctrl+Z.
    const QVariant picked = askPage(view, QStringLiteral(
        "(function () { var R = window.OutlineRender.rows(), all = document.querySelectorAll('#outline .topic');"
        " for (var i = 0; i < all.length; ++i) { var id = Number(all[i].dataset.id), info = R.info(id);"
        "   var r = all[i].getBoundingClientRect();"
        "   if (info && info.parent && info.index > 0 && r.top > 200 && r.bottom < innerHeight - 100) {"
        "     all[i].querySelector(':scope > .row').click();"
        "     return [id, info.parent.id, info.parent.subs[info.index - 1].id]; } }"
        " return null; })()"));
    const QVariantList ids = picked.toList();
    if (ids.size() != 3) {
        std::fprintf(stderr, "no row to indent\n");
        return 1;
    }
    const QString topic = ids.at(0).toString(), parent = ids.at(1).toString(), above = ids.at(2).toString();
    const QString parentIs = QStringLiteral("(function () { var i = window.OutlineRender.rows().info(%1);"
                                            " return i && i.parent && i.parent.id === %2; })()")
                                 .arg(topic);
    waitIdle(view);
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        QTest::keyClick(keyTarget(main.get()), Qt::Key_Tab);
        if (!waitForPage(view, parentIs.arg(above), 30000)) {
            std::fprintf(stderr, "Tab did not indent the row\n");
            return 1;
        }
        waitIdle(view);
        times.add("tab", timer.nsecsElapsed() / 1e6);
        timer.restart();
        QTest::keyClick(keyTarget(main.get()), Qt::Key_Z, Qt::ControlModifier);
        if (!waitForPage(view, parentIs.arg(parent), 30000)) {
            std::fprintf(stderr, "Ctrl+Z did not undo the indent\n");
            return 1;
        }
        waitIdle(view);
        times.add("undo", timer.nsecsElapsed() / 1e6);
    }

    // 60 wheel notches down from the top.
    QWidget* surface = keyTarget(main.get());
    for (int i = 0; i < 5; ++i) {
        askPage(view, QStringLiteral("document.scrollingElement.scrollTop = 0; 0"));
        waitIdle(view);
        // Frames drawn since the scroll position last changed.
        askPage(view, QStringLiteral("(function () { var last = -1; window.__still = -1; (function frame() {"
                                     " var top = document.scrollingElement.scrollTop;"
                                     " if (top !== last) { last = top; window.__still = 0; } else ++window.__still;"
                                     " if (window.__still < 1000) requestAnimationFrame(frame); })(); })(); 0"));
        const QPointF at(surface->width() / 2.0, surface->height() / 2.0);
        timer.restart();
        for (int n = 0; n < 60; ++n) {
            QWheelEvent e(at, surface->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(surface, &e);
        }
        // The scrolling over (a frame drawn without a change) and a row in the
        // middle of the window.
        if (!waitForPage(view, QStringLiteral("window.__still >= 1 && document.scrollingElement.scrollTop > 0 &&"
                                              " (function () { var e = document.elementFromPoint(innerWidth / 2, innerHeight / 2);"
                                              " return e && e.closest && e.closest('.topic'); })()"), 30000)) {
            std::fprintf(stderr, "no rows after the wheel\n");
            return 1;
        }
        waitIdle(view);
        times.add("wheel60", timer.nsecsElapsed() / 1e6);
    }

    // Finds of rows far away: the text in the find bar, then Enter.
    askPage(view, QStringLiteral("document.scrollingElement.scrollTop = 0; 0"));
    waitIdle(view);
    QTest::keyClick(keyTarget(main.get()), Qt::Key_F, Qt::ControlModifier);
    if (!waitForPage(view, QStringLiteral("document.activeElement && document.activeElement.placeholder === 'Find'"), 10000)) {
        std::fprintf(stderr, "no find bar\n");
        return 1;
    }
    // Texts no other topic's text holds (five digits of 30,000), by turns near
    // the end and near the start.
    const int targets[] = {count - 10, 10003, count - 5000, 12000, count - 2000};
    for (int target : targets) {
        const QString text = QStringLiteral("Topic %1").arg(target);
        askPage(view, QStringLiteral("document.activeElement.value = '%1'; 0").arg(text));
        waitIdle(view);
        timer.restart();
        QTest::keyClick(keyTarget(main.get()), Qt::Key_Return);
        const QString found = QStringLiteral(
            "(function () { var s = window.DataManager.selection(); if (s.length !== 1) return false;"
            " var el = document.querySelector('#outline .topic[data-id=\"' + s[0] + '\"]');"
            " if (!el || window.OutlineRender.plainText(el.outlineTopic) !== '%1') return false;"
            " var r = el.getBoundingClientRect(); return r.top >= 0 && r.top < innerHeight; })()")
                                  .arg(text);
        if (!waitForPage(view, found, 30000)) {
            std::fprintf(stderr, "the find did not show %s\n", qPrintable(text));
            return 1;
        }
        waitIdle(view);
        times.add("find", timer.nsecsElapsed() / 1e6);
    }

    for (const auto& step : times.ms)
        for (double v : step.second)
            std::printf("%s=%.1f\n", step.first.c_str(), v);
    std::fflush(stdout);
    return 0;
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The outline's steps on a 30,000-topic map in the main window under X
// (xcb, 1920x1080), each run a program and an X server of its own: the
// first F10 after the start, Tab, its undo, 60 wheel notches and a find of
// a far row, each from its event until the window is idle. Counters:
// <step>_median_ms and <step>_worst_ms over all runs, and the load.
void BM_OutlineStepsUnderX(benchmark::State& state)
{
    std::map<std::string, std::vector<double>> all;
    double load = 0;
    int runs = 0;
    for (auto _ : state) {
        const Xvfb server(QSize(1920, 1080));
        if (server.display().isEmpty()) {
            state.SkipWithError("Xvfb not available");
            return;
        }
        QTemporaryDir home;
        QProcess run;
        run.setProcessEnvironment(childUnderX(server, home));
        run.setProcessChannelMode(QProcess::SeparateChannels);
        load += loadAverage();
        QElapsedTimer whole;
        whole.start();
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--outline-steps-run=%1").arg(state.range(0))});
        const bool ended = run.waitForFinished(600000);
        const QByteArray out = run.readAllStandardOutput();
        if (!ended || run.exitCode() != 0) {
            if (!ended)
                run.kill();
            state.SkipWithError(("the run failed: " + run.readAllStandardError().right(400)).constData());
            return;
        }
        for (const QByteArray& line : out.split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0)
                all[line.left(eq).toStdString()].push_back(line.mid(eq + 1).toDouble());
        }
        state.SetIterationTime(whole.elapsed() / 1000.0);
        ++runs;
    }
    for (const auto& step : all) {
        state.counters[step.first + "_median_ms"] = medianOf(step.second);
        state.counters[step.first + "_worst_ms"] = *std::max_element(step.second.begin(), step.second.end());
    }
    if (runs)
        state.counters["load"] = load / runs;
}
BENCHMARK(BM_OutlineStepsUnderX)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--outline-key-run=", 18) == 0)
            return outlineKeyRun(argc, argv, std::atoi(argv[i] + 18));
        else if (std::strncmp(argv[i], "--outline-steps-run=", 20) == 0)
            return outlineStepsRun(argc, argv, std::atoi(argv[i] + 20));
    return runQtBenchmarks(argc, argv, [] { g_window.reset(); });
}
