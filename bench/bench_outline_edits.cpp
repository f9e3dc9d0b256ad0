// Outline edits on a 30,000-topic map: from the page's call to the map
// changed and its undo step recorded (the page's refresh is measured by
// bench_outline's tree JSON).
#include <QMainWindow>
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchMaps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include "ActionManager.h"
#include "CefOutlineView.h"
#include "JXDocument.h"
#include "JXText.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "MdiView.h"

namespace {

// Times four outline edits (text change, insert, move under a sibling, undo with redo) by passing
// JSON strings to a CefOutlineView, as the outline page would. The benchmarks share one lazily
// built window and document, so edits left by one are still there for the next. Insert and move
// therefore undo their work after each pass.
struct EditWindow
{
    // Declaration order matters: the two references are initialised from main, and view, declared
    // later, is destroyed before the window it was given.
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    JXDocument* doc = nullptr;
    std::unique_ptr<CefOutlineView> view;
    JXMMShape* topic = nullptr;
    JXMMShape* other = nullptr;

    EditWindow()
    {
        MdiView& canvas = *frame.mdiView();
        doc = canvas.newDocument(QString());
        fillPage(canvas.page(), 30000);
        JXLayoutMindmap::reLayoutMindMap(canvas.page());
        view = std::make_unique<CefOutlineView>(nullptr, &window, 17, QString());
        view->cefSetNotFirstOutline();
        JXMMShape* t = canvas.page()->centerTopic(true);
        // Walks down through the middle child to a leaf: of 5 children it takes index 2, of 2
        // children index 1.
        while (t->subShapeNum() > 0)
            t = t->subShapeAt(t->subShapeNum() / 2);
        topic = t;
        // Picks a sibling that is not the topic itself, since a topic cannot become its own child
        // in the move benchmark.
        other = t->parentShape()->subShapeAt(0) == t ? t->parentShape()->subShapeAt(1) : t->parentShape()->subShapeAt(0);
    }
    static QString json(const QJsonValue& v)
    {
        return QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
};

std::unique_ptr<EditWindow> g_window;

EditWindow& editWindow()
{
    // The library may call a benchmark function several times while settling its iteration count;
    // the 30,000-topic map is built only once.
    if (!g_window)
        g_window = std::make_unique<EditWindow>();
    return *g_window;
}

void BM_OutlineEditText(benchmark::State& state)
{
    EditWindow& w = editWindow();
    int n = 0;
    for (auto _ : state) {
        // The counter makes each text differ from the one before, so every pass is a real change.
        const QString text = QStringLiteral("<p>Edited %1</p>").arg(++n);
        w.view->cefChangeText(EditWindow::json(QJsonArray{QJsonObject{{"id", double(w.topic->id())}, {"text", text}}}));
    }
    state.counters["undoSteps"] = w.doc->actionManager()->undoCount();
}
BENCHMARK(BM_OutlineEditText)->Unit(benchmark::kMillisecond);

void BM_OutlineInsertTopic(benchmark::State& state)
{
    EditWindow& w = editWindow();
    for (auto _ : state) {
        w.view->cefInsertTopic(EditWindow::json(QJsonObject{{"targetId", double(w.topic->id())},
                                                            {"type", "next"},
                                                            {"newText", "<p>New</p>"}}));
        // Untimed undo removes the new topic, so the map does not grow with the iterations.
        state.PauseTiming();
        w.doc->actionManager()->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OutlineInsertTopic)->Unit(benchmark::kMillisecond);

void BM_OutlineIndent(benchmark::State& state)
{
    EditWindow& w = editWindow();
    for (auto _ : state) {
        w.view->cefMoveShape(EditWindow::json(QJsonArray{QJsonObject{
            {"dragIds", QJsonArray{double(w.topic->id())}}, {"targetId", double(w.other->id())}, {"mode", "child"}}}));
        // Without this undo, the next pass would move the topic under the parent it already has.
        state.PauseTiming();
        w.doc->actionManager()->undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OutlineIndent)->Unit(benchmark::kMillisecond);

void BM_OutlineUndoRedo(benchmark::State& state)
{
    EditWindow& w = editWindow();
    // Gives the first undo a step to take back; each undo and redo pair then ends where it began.
    w.view->cefChangeText(EditWindow::json(QJsonArray{QJsonObject{{"id", double(w.topic->id())}, {"text", "<p>x y</p>"}}}));
    for (auto _ : state) {
        w.view->cefUndo();
        w.view->cefRedo();
    }
}
BENCHMARK(BM_OutlineUndoRedo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Widgets must go while the QApplication exists; the global's own destructor would run only
    // after main returns.
    return runQtBenchmarks(argc, argv, [] { g_window.reset(); });
}
