// Steps in the main window on a 30,000-topic map (a root, 30 main topics,
// 990 subtopics each: 29,731 topics, so that the steps that add topics, about
// 30 a run, stay under the 30,000-object warning box over repetitions): each step is a real key, wheel or mouse event sent
// to the window, timed from the event until the window is idle again (no
// posted event, no due timer), and checked for its work afterwards (the
// topics added or removed, the selection, the edited text, the scroll
// position, the zoom): a step that did not do it errors. Counters: median
// and worst step in ms.
// The first Find runs first, each time on a fresh window (the first of them
// also the first of the process).
// Run plainly, it starts an Xvfb of its own at 1920x1080 and runs itself
// twice, in a full-screen window there (the figures of record) and under the
// offscreen platform (which clamps the window to 800x600 and paints nothing
// to a screen), and prints both side by side. With QT_QPA_PLATFORM set it
// runs once, on that platform.
#include <benchmark/benchmark.h>

#include "AppFrame.h"
#include "AppWindow.h"
#include "BenchMain.h"
#include "BenchXvfb.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "FindCommands.h"
#include "CustomLineEdit.h"
#include "FindReplaceWidget.h"
#include "ImportCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "MdiView.h"
#include "RibbonBar.h"
#include "TableView.h"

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
        // the program's settings, as main() sets them (the mini toolbar reads them)
        JXDocument::s_config = &JXConfig::instance();
        window = makeMainWindow();
        g_events = new EventCounter;
        g_events->ribbon = AppFrame::of(window.get())->ribbonBar();
        qApp->installEventFilter(g_events);
        window->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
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
    // Each character to where keys go then (the first one starts the editing).
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(keyTarget(), c.toLatin1());
    }
    void select(JXMMShape* t)
    {
        if (view->isEditting())
            view->endEditing();
        view->selectObject(t, true);
        settle();
    }
    // A main topic in the middle, with its 1,000 subtopics.
    JXMMShape* mainTopic() const { return page()->centerTopic(true)->subShapeAt(15); }
    // A left click (press and release) in the middle of a topic.
    void click(JXMMShape* t)
    {
        const QPoint at = view->pageToViewport(t->rect().center());
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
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

void closeWindow()
{
    if (g_window && g_window->page())
        g_window->page()->document()->setModified(false, false);
    delete g_window;
    g_window = nullptr;
    settle();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times `step` from its event to idle; `before`, `check` and `after` run
// untimed. `check` tells what the step failed to do (empty when it did it).
void runSteps(benchmark::State& state, const std::function<void(Window&)>& before,
              const std::function<void(Window&)>& step, const std::function<void(Window&)>& after = {},
              const std::function<QString(Window&)>& check = {})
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
        const QString failed = check ? check(w) : QString();
        if (!failed.isEmpty()) {
            state.SkipWithError(failed.toUtf8().constData());
            break;
        }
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

// The first Find on a fresh window: Ctrl+F on the map, a word typed into the
// panel's find box (one character a step) and Enter, which selects the first
// topic found. The step's time is the longest of these; the counters give
// each part's median (open_ms, type_ms the slowest character, enter_ms).
void BM_FirstFind(benchmark::State& state)
{
    std::vector<double> samples, opens, types, enters;
    for (auto _ : state) {
        closeWindow();
        Window& w = theWindow();
        if (!w.ready()) {
            state.SkipWithError("the 30,000-topic map did not open");
            return;
        }
        w.select(w.page()->centerTopic(true));
        settle();
        QElapsedTimer t;
        t.start();
        w.key(Qt::Key_F, Qt::ControlModifier);
        if (!settle()) {
            state.SkipWithError("the window did not become idle within 2 s");
            return;
        }
        const double open = t.nsecsElapsed() / 1e6;
        FindReplaceWidget* panel = AppFrame::of(w.window.get())->commands<FindCommands>()->findReplaceWidget();
        if (!panel || !panel->isVisible()) {
            state.SkipWithError("Ctrl+F did not open the find panel");
            return;
        }
        double type = 0;
        for (const QChar c : QStringLiteral("Topic 12.34")) {
            t.restart();
            QTest::keyClicks(panel->findEdit(), QString(c));
            settle();
            type = std::max(type, t.nsecsElapsed() / 1e6);
        }
        // the completer's list closes as a user's Escape would close it
        if (QWidget* popup = panel->completerPopup(); popup && popup->isVisible())
            popup->hide();
        settle();
        t.restart();
        QTest::keyClick(panel->findEdit(), Qt::Key_Return);
        settle();
        const double enter = t.nsecsElapsed() / 1e6;
        JXMMShape* found = w.view->activeMMShape();
        if (!found || !found->plainText().contains(QStringLiteral("Topic 12.34"))) {
            state.SkipWithError("Enter did not select a topic found");
            return;
        }
        const double step = std::max({open, type, enter});
        state.SetIterationTime(step / 1000);
        samples.push_back(step);
        opens.push_back(open);
        types.push_back(type);
        enters.push_back(enter);
    }
    closeWindow();
    state.counters["median_ms"] = median(samples);
    state.counters["worst_ms"] = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    state.counters["open_ms"] = median(opens);
    state.counters["type_ms"] = median(types);
    state.counters["enter_ms"] = median(enters);
}
BENCHMARK(BM_FirstFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The text in the shared editor, or a null text when nothing is edited.
QString editedText(const Window& w)
{
    if (!w.view->isEditting() || !JXText::s_richEdit)
        return QString();
    return JXText::s_richEdit->toPlainText();
}

// Editing a new subtopic: each typed character.
void BM_TypeCharacter(benchmark::State& state)
{
    bool started = false;
    QString before;
    runSteps(
        state,
        [&](Window& w) {
            if (!started) {
                w.select(w.mainTopic());
                w.key(Qt::Key_Tab);
                settle();
                // the first key starts editing the new topic
                QTest::keyClick(w.keyTarget(), Qt::Key_A);
                started = true;
            }
            settle();
            before = editedText(w);
        },
        [](Window& w) { QTest::keyClick(w.keyTarget(), Qt::Key_A); }, {},
        [&before](Window& w) {
            if (before.isNull())
                return QStringLiteral("Tab and a key did not start editing a new subtopic");
            return editedText(w) == before + QLatin1Char('a') ? QString()
                                                              : QStringLiteral("the key did not type its character");
        });
    Window& w = theWindow();
    if (w.ready() && w.view->isEditting())
        w.key(Qt::Key_Escape);
    settle();
}
BENCHMARK(BM_TypeCharacter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Whether `parent` has `count` subtopics and the `index`-th (the last for
// -1) is the one selected.
QString selectsNewTopic(Window& w, JXMMShape* parent, int count, int index, const char* what)
{
    if (parent->subShapeNum() != count)
        return QStringLiteral("%1 did not add a topic").arg(QLatin1String(what));
    if (w.view->activeMMShape() != parent->subShapeAt(index < 0 ? count - 1 : index))
        return QStringLiteral("%1 did not select the new topic").arg(QLatin1String(what));
    return QString();
}

// Tab on a selected topic: a new subtopic, selected for typing.
void BM_Tab(benchmark::State& state)
{
    int children = 0;
    runSteps(
        state,
        [&children](Window& w) {
            w.select(w.mainTopic());
            children = w.mainTopic()->subShapeNum();
        },
        [](Window& w) { w.key(Qt::Key_Tab); }, [](Window& w) { w.key(Qt::Key_Escape); },
        [&children](Window& w) { return selectsNewTopic(w, w.mainTopic(), children + 1, -1, "Tab"); });
}
BENCHMARK(BM_Tab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Enter while editing a typed text: the edit ends, the topic holds the text.
void BM_EnterEndsEditing(benchmark::State& state)
{
    JXMMShape* added = nullptr;
    bool typing = false;
    runSteps(
        state,
        [&](Window& w) {
            w.select(w.mainTopic());
            w.key(Qt::Key_Tab);
            settle();
            added = w.view->activeMMShape();
            w.type(QStringLiteral("word"));
            settle();
            typing = w.view->isEditting();
        },
        [](Window& w) { w.key(Qt::Key_Return); }, {},
        [&](Window& w) {
            if (!added || added->parentShape() != w.mainTopic() || !typing)
                return QStringLiteral("Tab and typing did not start editing a new subtopic");
            if (w.view->isEditting())
                return QStringLiteral("Enter did not end the editing");
            return added->plainText() == QLatin1String("word") ? QString()
                                                               : QStringLiteral("the topic lost the typed text");
        });
}
BENCHMARK(BM_EnterEndsEditing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Enter on a selected topic: a new sibling below it, selected for typing.
void BM_EnterNewSibling(benchmark::State& state)
{
    int children = 0;
    runSteps(
        state,
        [&children](Window& w) {
            w.select(w.mainTopic()->subShapeAt(500));
            children = w.mainTopic()->subShapeNum();
        },
        [](Window& w) { w.key(Qt::Key_Return); }, [](Window& w) { w.key(Qt::Key_Escape); },
        [&children](Window& w) { return selectsNewTopic(w, w.mainTopic(), children + 1, 501, "Enter"); });
}
BENCHMARK(BM_EnterNewSibling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Delete on a selected topic.
void BM_Delete(benchmark::State& state)
{
    int children = 0, topics = 0;
    JXMMShape* doomed = nullptr;
    runSteps(
        state,
        [&](Window& w) {
            doomed = w.mainTopic()->subShapeAt(100);
            w.select(doomed);
            children = w.mainTopic()->subShapeNum();
            topics = w.page()->getMMShapeAll(true).size();
        },
        [](Window& w) { w.key(Qt::Key_Delete); }, {},
        [&](Window& w) {
            JXMMShape* main = w.mainTopic();
            if (main->subShapeNum() != children - 1 || w.page()->getMMShapeAll(true).size() != topics - 1)
                return QStringLiteral("Delete did not remove the topic");
            for (int k = 0; k < main->subShapeNum(); ++k)
                if (main->subShapeAt(k) == doomed)
                    return QStringLiteral("Delete removed another topic");
            return QString();
        });
}
BENCHMARK(BM_Delete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Undo and redo of a delete: each step deletes a subtopic of the middle main
// topic first (untimed, with the Delete key), and checks that the undo put it
// back or that the redo took it away again.
struct LeafDelete
{
    int children = -1; // the main topic's subtopics before the delete
    QString text;      // the deleted subtopic's
    bool deleted = false;

    void run(Window& w)
    {
        JXMMShape* main = w.mainTopic();
        children = main->subShapeNum();
        JXMMShape* leaf = main->subShapeAt(100);
        text = leaf->text()->plainText();
        w.select(leaf);
        w.key(Qt::Key_Delete);
        settle();
        deleted = main->subShapeNum() == children - 1;
    }
    bool isBack(Window& w) const
    {
        JXMMShape* main = w.mainTopic();
        return main->subShapeNum() == children && main->subShapeAt(100)->text()->plainText() == text;
    }
    bool isGone(Window& w) const
    {
        JXMMShape* main = w.mainTopic();
        return main->subShapeNum() == children - 1 && main->subShapeAt(100)->text()->plainText() != text;
    }
};

void undoKey(Window& w) { w.key(Qt::Key_Z, Qt::ControlModifier); }

void BM_Undo(benchmark::State& state)
{
    LeafDelete edit;
    runSteps(
        state,
        [&edit](Window& w) {
            edit.run(w);
            w.select(w.mainTopic());
        },
        undoKey, {},
        [&edit](Window& w) {
            if (!edit.deleted)
                return QStringLiteral("the delete before the undo did not happen");
            return edit.isBack(w) ? QString() : QStringLiteral("the undo did not bring the subtopic back");
        });
}
BENCHMARK(BM_Undo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Each redo is undone again afterwards: the map stays as it was.
void BM_Redo(benchmark::State& state)
{
    LeafDelete edit;
    bool undone = false;
    runSteps(
        state,
        [&](Window& w) {
            edit.run(w);
            w.select(w.mainTopic());
            undoKey(w);
            settle();
            undone = edit.deleted && edit.isBack(w);
        },
        [](Window& w) { w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }, undoKey,
        [&](Window& w) {
            if (!undone)
                return QStringLiteral("the delete and its undo before the redo did not happen");
            return edit.isGone(w) ? QString() : QStringLiteral("the redo did not delete the subtopic again");
        });
}
BENCHMARK(BM_Redo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One wheel click, down then up.
void BM_ScrollStep(benchmark::State& state)
{
    int i = 0, before = 0;
    runSteps(
        state, [&before](Window& w) { before = w.view->verticalScrollBar()->value(); },
        [&i](Window& w) { w.wheel(i++ % 2 ? 120 : -120, Qt::NoModifier); }, {},
        [&](Window& w) {
            const int now = w.view->verticalScrollBar()->value();
            return (i % 2 ? now > before : now < before) ? QString() : QStringLiteral("the wheel did not scroll");
        });
}
BENCHMARK(BM_ScrollStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One Ctrl+wheel click, in then out.
void BM_ZoomStep(benchmark::State& state)
{
    int i = 0;
    double before = 0;
    runSteps(
        state, [&before](Window& w) { before = w.page()->zoomFactor(); },
        [&i](Window& w) { w.wheel(i++ % 2 ? -120 : 120, Qt::ControlModifier); }, {},
        [&](Window& w) {
            const double now = w.page()->zoomFactor();
            return (i % 2 ? now > before : now < before) ? QString() : QStringLiteral("Ctrl+wheel did not zoom");
        });
}
BENCHMARK(BM_ZoomStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A step's set-up that selects the main topic's 401st subtopic before the first step.
std::function<void(Window&)> selectFirstTime(const int& step)
{
    return [&step](Window& w) {
        if (step == 0)
            w.select(w.mainTopic()->subShapeAt(400));
    };
}

// Down and Up between siblings.
void BM_SelectOther(benchmark::State& state)
{
    int i = 0;
    runSteps(
        state,
        selectFirstTime(i),
        [&i](Window& w) { w.key(i++ % 2 ? Qt::Key_Up : Qt::Key_Down); }, {},
        [&i](Window& w) {
            JXMMShape* wanted = w.mainTopic()->subShapeAt(i % 2 ? 401 : 400);
            return w.view->activeMMShape() == wanted && w.view->selectedItems().size() == 1
                       ? QString()
                       : QStringLiteral("the key did not select the sibling");
        });
}
BENCHMARK(BM_SelectOther)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Ctrl+A on the map, from one selected topic: every topic is selected.
void BM_SelectAll(benchmark::State& state)
{
    int topics = 0;
    runSteps(
        state,
        [&topics](Window& w) {
            w.select(w.mainTopic()->subShapeAt(400));
            topics = w.page()->getMMShapeAll(true).size();
        },
        [](Window& w) { w.key(Qt::Key_A, Qt::ControlModifier); }, {},
        [&topics](Window& w) {
            const int selected = w.view->selectedItems().size();
            return selected == topics ? QString()
                                      : QStringLiteral("Ctrl+A selected %1 of %2 topics").arg(selected).arg(topics);
        });
}
BENCHMARK(BM_SelectAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A click (press and release) on a topic selects it: the fourth sibling below
// the selected topic and back (the mini toolbar above a topic covers its
// upper neighbour).
void BM_ClickSelect(benchmark::State& state)
{
    int i = 0;
    runSteps(
        state,
        selectFirstTime(i),
        [&i](Window& w) { w.click(w.mainTopic()->subShapeAt(i++ % 2 ? 400 : 404)); }, {},
        [&i](Window& w) {
            JXMMShape* wanted = w.mainTopic()->subShapeAt(i % 2 ? 404 : 400);
            return w.view->activeMMShape() == wanted && !w.view->isEditting()
                       ? QString()
                       : QStringLiteral("the click did not select the topic");
        });
}
BENCHMARK(BM_ClickSelect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

namespace {

const QSize kScreen(1920, 1080);

struct Figures
{
    QString error;
    double median = 0, worst = 0;
};

// Runs this program again on `platform` (its console output shown as it
// comes) and reads back its figures per benchmark.
QMap<QString, Figures> runOn(const QString& platform, const QString& display, const QStringList& arguments,
                             QStringList& order)
{
    QMap<QString, Figures> figures;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("figures.json"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList(arguments) << QStringLiteral("--benchmark_out=") + out
                                       << QStringLiteral("--benchmark_out_format=json"));
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit)
        return figures;
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return figures;
    const QJsonArray list = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("benchmarks")).toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject b = v.toObject();
        const QString name = b.value(QStringLiteral("name")).toString();
        if (!order.contains(name))
            order << name;
        Figures& fig = figures[name];
        if (b.value(QStringLiteral("error_occurred")).toBool())
            fig.error = b.value(QStringLiteral("error_message")).toString();
        fig.median = b.value(QStringLiteral("median_ms")).toDouble();
        fig.worst = b.value(QStringLiteral("worst_ms")).toDouble();
    }
    return figures;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

QString cell(const QMap<QString, Figures>& all, const QString& name)
{
    if (!all.contains(name))
        return QStringLiteral("-");
    const Figures& f = all[name];
    if (!f.error.isEmpty())
        return QStringLiteral("(%1)").arg(f.error);
    return QStringLiteral("%1 / %2").arg(f.median, 0, 'f', 1).arg(f.worst, 0, 'f', 1);
}

int runBoth(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const QString loadBefore = loadAverage();
    QMap<QString, Figures> underX;
    QStringList names;
    QString display;
    {
        Xvfb server(kScreen);
        display = server.display();
        if (display.isEmpty()) {
            std::fprintf(stderr, "bench_window: Xvfb is not installed or did not start; offscreen only\n");
        } else {
            std::printf("== Xvfb %s %dx%d (xcb)\n", qPrintable(display), kScreen.width(), kScreen.height());
            std::fflush(stdout);
            underX = runOn(QStringLiteral("xcb"), display, arguments, names);
        }
    }
    std::printf("== offscreen\n");
    std::fflush(stdout);
    const QMap<QString, Figures> offscreen = runOn(QStringLiteral("offscreen"), QString(), arguments, names);

    std::printf("\nStep ms, median / worst; load %s before, %s after\n", qPrintable(loadBefore),
                qPrintable(loadAverage()));
    std::printf("%-20s %-22s %s\n", "", display.isEmpty() ? "Xvfb (none)" : "Xvfb 1920x1080", "offscreen");
    for (const QString& n : qAsConst(names)) {
        const QString step = n.section(QLatin1Char('/'), 0, 0).mid(3);
        std::printf("%-20s %-22s %s\n", qPrintable(step), qPrintable(cell(underX, n)), qPrintable(cell(offscreen, n)));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return runBoth(argc, argv);
    return runQtBenchmarks(argc, argv, closeWindow);
}
