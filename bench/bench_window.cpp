// Steps in the main window on a 30,000-topic map (a root, 30 main topics,
// 990 subtopics each: 29,731 topics, so that the steps that add topics, about
// 30 a run, stay under the 30,000-object warning box over repetitions): each step is a real key, wheel or mouse event sent
// to the window, timed from the event until the window is idle again (no
// posted event, no due timer). Counters: median and worst step in ms.
#include <benchmark/benchmark.h>

#include "AppFrame.h"
#include "AppWindow.h"
#include "BenchMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "ImportCommands.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "MdiView.h"
#include "RibbonBar.h"

namespace {

QByteArray freeMindTree(int mainTopics, int perMain)
{
    QByteArray s = "<map version=\"1.0.1\">\n<node ID=\"root\" TEXT=\"Root\">\n";
    int id = 0;
    for (int a = 0; a < mainTopics; ++a) {
        s += "<node ID=\"n" + QByteArray::number(++id) + "\" TEXT=\"Main " + QByteArray::number(a) + "\" POSITION=\""
             + (a % 2 ? "left" : "right") + "\">\n";
        for (int b = 0; b < perMain; ++b)
            s += "<node ID=\"n" + QByteArray::number(++id) + "\" TEXT=\"Topic " + QByteArray::number(a) + "."
                 + QByteArray::number(b) + "\"/>\n";
        s += "</node>\n";
    }
    return s + "</node>\n</map>\n";
}

// Counts the events that are work: layout requests and the window's
// update requests are passes over what other events changed, and the
// ribbon's own events are no step's work.
struct EventCounter : QObject
{
    QWidget* ribbon = nullptr;
    int count = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::UpdateRequest)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!ribbon || !w || (w != ribbon && !ribbon->isAncestorOf(w)))
            ++count;
        return false;
    }
};
EventCounter* g_events = nullptr;

// Runs the event loop until nothing is pending: posted events, due timers
// and zero-time timers. False when it was still busy after 2 s.
bool settle()
{
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    QElapsedTimer guard;
    guard.start();
    int quiet = 0;
    while (quiet < 2) {
        const int before = g_events ? g_events->count : 0;
        QCoreApplication::sendPostedEvents();
        const bool any = d->processEvents(QEventLoop::AllEvents);
        if (any && (!g_events || g_events->count != before))
            quiet = 0;
        else
            ++quiet;
        if (guard.elapsed() > 2000)
            return false;
    }
    return true;
}

// The window with the large map open, made once for all steps.
struct Window
{
    QTemporaryDir dir;
    std::unique_ptr<QMainWindow> window;
    MdiView* view = nullptr;
    double loadMs = 0;
    int topics = 0;

    Window()
    {
        const QString path = dir.filePath(QStringLiteral("large.mm"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(freeMindTree(30, 990)) < 0)
            return;
        f.close();
        window = makeMainWindow();
        g_events = new EventCounter;
        g_events->ribbon = AppFrame::of(window.get())->ribbonBar();
        qApp->installEventFilter(g_events);
        window->resize(1600, 1000);
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
        view = AppFrame::of(window.get())->mdiView();
        QElapsedTimer t;
        t.start();
        AppFrame::of(window.get())->commands<ImportCommands>()->importForeignFile(path, QStringLiteral("mm"));
        settle();
        loadMs = t.nsecsElapsed() / 1e6;
        if (JXPage* p = page())
            p->forEachTopic([this](JXMMShape*) { ++topics; });
    }
    JXPage* page() const { return view ? view->page() : nullptr; }
    bool ready() const { return page() && topics >= 29700; }
    // Where keys go: the editor while a text is edited, else the canvas.
    QWidget* keyTarget() const
    {
        if (view->isEditting() && JXText::s_richEdit)
            return JXText::s_richEdit;
        return view;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(keyTarget(), k, m); }
    void select(JXMMShape* t)
    {
        if (view->isEditting())
            view->endEditing();
        view->selectObject(t, true);
        settle();
    }
    // A main topic in the middle, with its 1,000 subtopics.
    JXMMShape* mainTopic() const { return page()->centerTopic(true)->subShapeAt(15); }
    void wheel(int delta, Qt::KeyboardModifiers m)
    {
        QWidget* vp = view->viewport();
        const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
        QWheelEvent e(at, vp->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, m, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(vp, &e);
    }
};

Window* g_window = nullptr;

Window& theWindow()
{
    if (!g_window)
        g_window = new Window;
    return *g_window;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times `step` from its event to idle; `before` and `after` run untimed.
void runSteps(benchmark::State& state, const std::function<void(Window&)>& before,
              const std::function<void(Window&)>& step, const std::function<void(Window&)>& after = {})
{
    Window& w = theWindow();
    if (!w.ready()) {
        state.SkipWithError("the 30,000-topic map did not open");
        return;
    }
    std::vector<double> samples;
    bool busy = false;
    for (auto _ : state) {
        if (before)
            before(w);
        settle();
        QElapsedTimer t;
        t.start();
        step(w);
        busy |= !settle();
        const double ms = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
        if (after)
            after(w);
        settle();
    }
    state.counters["median_ms"] = median(samples);
    state.counters["worst_ms"] = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    state.counters["topics"] = w.topics;
    state.counters["load_ms"] = w.loadMs;
    if (busy)
        state.SkipWithError("the window did not become idle within 2 s");
}

// Editing a new subtopic: each typed character.
void BM_TypeCharacter(benchmark::State& state)
{
    bool started = false;
    runSteps(
        state,
        [&started](Window& w) {
            if (started)
                return;
            w.select(w.mainTopic());
            w.key(Qt::Key_Tab);
            started = true;
        },
        [](Window& w) { QTest::keyClick(w.keyTarget(), Qt::Key_A); });
    Window& w = theWindow();
    if (w.ready() && w.view->isEditting())
        w.key(Qt::Key_Escape);
    settle();
}
BENCHMARK(BM_TypeCharacter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Tab on a selected topic: a new subtopic, in editing.
void BM_Tab(benchmark::State& state)
{
    runSteps(
        state, [](Window& w) { w.select(w.mainTopic()); }, [](Window& w) { w.key(Qt::Key_Tab); },
        [](Window& w) { w.key(Qt::Key_Escape); });
}
BENCHMARK(BM_Tab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Enter while editing a typed text: the edit ends.
void BM_EnterEndsEditing(benchmark::State& state)
{
    runSteps(
        state,
        [](Window& w) {
            w.select(w.mainTopic());
            w.key(Qt::Key_Tab);
            settle();
            QTest::keyClicks(w.keyTarget(), QStringLiteral("word"));
        },
        [](Window& w) { w.key(Qt::Key_Return); });
}
BENCHMARK(BM_EnterEndsEditing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Enter on a selected topic: a new sibling, in editing.
void BM_EnterNewSibling(benchmark::State& state)
{
    runSteps(
        state, [](Window& w) { w.select(w.mainTopic()->subShapeAt(500)); }, [](Window& w) { w.key(Qt::Key_Return); },
        [](Window& w) { w.key(Qt::Key_Escape); });
}
BENCHMARK(BM_EnterNewSibling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Delete on a selected topic.
void BM_Delete(benchmark::State& state)
{
    runSteps(
        state, [](Window& w) { w.select(w.mainTopic()->subShapeAt(100)); }, [](Window& w) { w.key(Qt::Key_Delete); });
}
BENCHMARK(BM_Delete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Undo, then redo, of the step before (the deletes above and the new topics).
void BM_Undo(benchmark::State& state)
{
    runSteps(
        state, [](Window& w) { w.select(w.mainTopic()); },
        [](Window& w) { w.key(Qt::Key_Z, Qt::ControlModifier); });
}
BENCHMARK(BM_Undo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Redo(benchmark::State& state)
{
    runSteps(
        state, [](Window& w) { w.select(w.mainTopic()); },
        [](Window& w) { w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); });
}
BENCHMARK(BM_Redo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One wheel click, down then up.
void BM_ScrollStep(benchmark::State& state)
{
    int i = 0;
    runSteps(state, {}, [&i](Window& w) { w.wheel(i++ % 2 ? 120 : -120, Qt::NoModifier); });
}
BENCHMARK(BM_ScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One Ctrl+wheel click, in then out.
void BM_ZoomStep(benchmark::State& state)
{
    int i = 0;
    runSteps(state, {}, [&i](Window& w) { w.wheel(i++ % 2 ? -120 : 120, Qt::ControlModifier); });
}
BENCHMARK(BM_ZoomStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Down and Up between siblings.
void BM_SelectOther(benchmark::State& state)
{
    int i = 0;
    runSteps(
        state,
        [&i](Window& w) {
            if (i == 0)
                w.select(w.mainTopic()->subShapeAt(400));
        },
        [&i](Window& w) { w.key(i++ % 2 ? Qt::Key_Up : Qt::Key_Down); });
}
BENCHMARK(BM_SelectOther)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] {
        if (g_window && g_window->page())
            g_window->page()->document()->setModified(false, false);
        delete g_window;
    });
}
