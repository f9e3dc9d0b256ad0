// Model engine figures: document load and save, undo of a single edit.
// The layout and painting figures live in their own functions below.
#include <benchmark/benchmark.h>
#include "BenchMaps.h"
#include "BenchPaint.h"
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "ActionManager.h"
#include "TextTypingAction.h"
#include "TextFindResult.h"
#include "JXLayoutMindmap.h"
#include "JXView.h"
#include "JXToggleDrill.h"
#include "MapPainter.h"
#include "PageEngine.h"
#include "TextMetrics.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <memory>
#include <malloc.h>

static void BM_ModelSave(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument());
    QByteArray out;
    for (auto _ : state) {
        JXDocumentIO::saveBytes(doc.get(), out, false, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = out.size();
}
BENCHMARK(BM_ModelSave)->Unit(benchmark::kMillisecond);

static void BM_ModelLoad(benchmark::State& state)
{
    QByteArray bytes;
    {
        std::unique_ptr<JXDocument> doc(generatedDocument());
        JXDocumentIO::saveBytes(doc.get(), bytes, false, nullptr);
    }
    for (auto _ : state) {
        JXDocument doc(true);
        const int r = JXDocumentIO::loadBytes(&doc, bytes, QString(), nullptr);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ModelLoad)->Unit(benchmark::kMillisecond);

// Heap in use, in bytes. Resident size cannot show a document's cost: the
// heap keeps the pages freed by the benchmarks before and reuses them.
static double heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks) + double(mi.hblkhd);
}

// Memory of a 30,000-topic document beyond the empty program, in KB per topic:
// built in code, loaded from its file, and loaded then laid out.
static void BM_ModelMemoryPerTopic(benchmark::State& state)
{
    QByteArray bytes;
    {
        std::unique_ptr<JXDocument> doc(generatedDocument());
        JXDocumentIO::saveBytes(doc.get(), bytes, false, nullptr);
    }
    for (auto _ : state) {
        const double before = heapInUse();
        std::unique_ptr<JXDocument> doc(generatedDocument());
        const double built = heapInUse();
        int builtTopics = 0;
        for (JXPage* p : doc->pages())
            builtTopics += p->topicCount();
        doc.reset();
        const double between = heapInUse();
        std::unique_ptr<JXDocument> loaded(new JXDocument(true));
        JXDocumentIO::loadBytes(loaded.get(), bytes, QString(), nullptr);
        const double after = heapInUse();
        for (JXPage* p : loaded->pages())
            JXLayoutMindmap::placeAllShapes(p);
        const double laidOut = heapInUse();
        int loadedTopics = 0;
        for (JXPage* p : loaded->pages())
            loadedTopics += p->topicCount();
        if (builtTopics == 0 || loadedTopics != builtTopics) {
            state.SkipWithError("the loaded document lost topics");
            break;
        }
        state.counters["topics"] = loadedTopics;
        state.counters["KBPerTopicBuilt"] = (built - before) / 1024.0 / builtTopics;
        state.counters["KBPerTopicLoaded"] = (after - between) / 1024.0 / loadedTopics;
        state.counters["KBPerTopicLaidOut"] = (laidOut - between) / 1024.0 / loadedTopics;
    }
}
BENCHMARK(BM_ModelMemoryPerTopic)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_ModelUndoRedoSingleEdit(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument());
    JXMMShape* t = doc->pageByIndex(1)->centerTopic(true)->subShapeAt(3);
    doc->actionManager()->addUndoAction(new TextTypingAction(t, t->text()->htmlText(), 0, QStringLiteral("Typing")), true);
    t->text()->setPlainText(QStringLiteral("edited"));
    for (auto _ : state) {
        doc->actionManager()->undo(1);
        doc->actionManager()->redo(1);
    }
}
BENCHMARK(BM_ModelUndoRedoSingleEdit)->Unit(benchmark::kMicrosecond);

static void BM_ModelUndoRedoRecordEdit(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument());
    JXPage* p = doc->pageByIndex(1);
    JXMMShape* t = p->centerTopic(true)->subShapeAt(3);
    ActionManager::preUndoAction(p, QStringLiteral("Text Format"));
    ActionManager::addChangedItem(t, 0x2000);
    t->setNoteHtml(QStringLiteral("<p>changed note</p>"));
    ActionManager::addUndoAction();
    for (auto _ : state) {
        doc->actionManager()->undo(1);
        doc->actionManager()->redo(1);
    }
}
BENCHMARK(BM_ModelUndoRedoRecordEdit)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Layout, insert, paint and hit-test figures on one 30,000-topic page.

// First layout of a page nobody measured before (cold text cache).
static void BM_LayoutFirst(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TextMetrics::clearCache();
        auto* big = new LargePage(1); // document and main idea only
        fillPage(big->page, 30000);
        state.ResumeTiming();
        JXLayoutMindmap::reLayoutMindMap(big->page);
        state.PauseTiming();
        delete big;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

// Everything re-measured and placed again.
static void BM_LayoutFull(benchmark::State& state)
{
    LargePage big;
    for (auto _ : state)
        JXLayoutMindmap::placeAllShapes(big.page);
}
BENCHMARK(BM_LayoutFull)->Unit(benchmark::kMillisecond);

// One subtopic added deep in the tree and the page re-laid out.
static void BM_LayoutInsertOne(benchmark::State& state)
{
    LargePage big;
    JXMMShape* parent = big.deepTopic();
    for (auto _ : state) {
        JXMMShape* t = parent->addSubTopic(nullptr, false, false);
        t->text()->setPlainText(QStringLiteral("New topic"));
        JXLayoutMindmap::reLayoutMindMap(big.page);
        state.PauseTiming();
        big.page->remove(t, true);
        JXLayoutMindmap::reLayoutMindMap(big.page);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutInsertOne)->Unit(benchmark::kMillisecond);

// The insert command: undo record, layout, events.
static void BM_CommandInsertSubtopic(benchmark::State& state)
{
    LargePage big;
    JXMMShape* parent = big.deepTopic();
    for (auto _ : state) {
        state.PauseTiming();
        big.view.selectObject(parent, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(big.view.insertSubTopic());
        state.PauseTiming();
        big.doc->actionManager()->undo(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommandInsertSubtopic)->Unit(benchmark::kMillisecond);

// Undo of that command (the insert is repeated outside the timing).
static void BM_CommandUndoInsert(benchmark::State& state)
{
    LargePage big;
    JXMMShape* parent = big.deepTopic();
    for (auto _ : state) {
        state.PauseTiming();
        big.view.selectObject(parent, false);
        big.view.insertSubTopic();
        state.ResumeTiming();
        big.doc->actionManager()->undo(1);
    }
}
BENCHMARK(BM_CommandUndoInsert)->Unit(benchmark::kMillisecond);

// One 1920x1080 view at 100 %, centred on the main idea.
static void BM_Paint1080(benchmark::State& state)
{
    LargePage big;
    paintView1080(state, big);
}
BENCHMARK(BM_Paint1080)->Unit(benchmark::kMillisecond);

// The same view beside wide fans: 30 main topics of 997 subtopics each,
// whose branch lines cross the area in bundles.
static void BM_PaintFans1080(benchmark::State& state)
{
    BenchView view;
    JXDocument* doc = view.newDocument(false, -1);
    view.setActDocument(doc, false);
    JXPage* page = view.page();
    view.addMainIdea();
    JXMMShape* root = page->centerTopic(true);
    for (int i = 0; i < 30; ++i) {
        JXMMShape* m = root->addSubTopic(nullptr, false, false);
        for (int k = 0; k < 997; ++k)
            m->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic %1").arg(k));
    }
    JXLayoutMindmap::reLayoutMindMap(page);
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const QRectF area(root->rect().center() - QPointF(960, 540), QSizeF(1920, 1080));
    for (auto _ : state) {
        QPainter p(&img);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, page, area, 0, &view);
    }
    state.counters["drawn"] = MapPainter::lastVisited();
    state.counters["far_pieces"] = MapPainter::lastFarPieces();
    view.removeDocument(doc);
}
BENCHMARK(BM_PaintFans1080)->Unit(benchmark::kMillisecond);

static void BM_HitTest(benchmark::State& state)
{
    LargePage big;
    PageEngine* e = PageEngine::of(big.page);
    const QRectF r = big.deepTopic()->rect();
    const QPointF pts[] = {r.center(), r.topLeft() + QPointF(2, 2), r.center() + QPointF(0, 200), QPointF(1e5, 1e5)};
    size_t k = 0;
    for (auto _ : state) {
        const QPointF pt = pts[k++ % 4];
        JXMMShape* hit = nullptr;
        for (void* h : e->grid.at(pt, 6))
            if (JXMMShape* t = static_cast<JXOpeObject*>(h)->objToMMShape(); t && t->rect().contains(pt)) {
                hit = t;
                break;
            }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// Opening a 30,000-topic map: from the file's bytes to the first painted
// 1920x1080 view (load, first layout with a cold text cache, first paint),
// as the canvas does it. The three steps are reported as counters.
static void BM_Open30k(benchmark::State& state)
{
    static const QByteArray bytes = [] {
        QByteArray out;
        LargePage big;
        JXDocumentIO::saveBytes(big.doc, out, false, nullptr);
        return out;
    }();
    BenchView view;
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    double loadMs = 0, layoutMs = 0, paintMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        TextMetrics::clearCache();
        state.ResumeTiming();
        clock.start();
        JXDocument* doc = view.newDocument(true, -1);
        JXDocumentIO::loadBytes(doc, bytes, QString(), nullptr);
        loadMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        view.setActDocument(doc, false);
        layoutMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        {
            const QPointF c = view.page()->centerTopic(true)->rect().center();
            const QRectF area(c - QPointF(960, 540), QSizeF(1920, 1080));
            QPainter p(&img);
            p.translate(-area.topLeft());
            MapPainter::draw(&p, view.page(), area, 0, &view);
        }
        paintMs += clock.nsecsElapsed() / 1e6;
        state.PauseTiming();
        view.removeDocument(doc);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["loadMs"] = loadMs / n;
    state.counters["layoutMs"] = layoutMs / n;
    state.counters["paintMs"] = paintMs / n;
}
BENCHMARK(BM_Open30k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// Selection by kind on the 30,000-topic page: everything, inverted, peers of all.
static void BM_SelectByKind(benchmark::State& state)
{
    static LargePage big;
    const int code = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        big.view.selectAllShapes(0);   // a large selection to start from
        state.ResumeTiming();
        big.view.selectAllShapes(code);
    }
    state.counters["selected"] = double(big.view.selectedItems().size());
}
BENCHMARK(BM_SelectByKind)->Arg(0)->Arg(2)->Arg(13)->Arg(100)->Unit(benchmark::kMillisecond);

// Showing two levels, then all levels again, as one undo step each.
static void BM_DisplayLevels(benchmark::State& state)
{
    static LargePage big;
    for (auto _ : state) {
        JXToggleDrill::displayShapesByLevel(big.page, nullptr, 2, true);
        JXToggleDrill::displayShapesByLevel(big.page, nullptr, 10000, true);
    }
}
BENCHMARK(BM_DisplayLevels)->Unit(benchmark::kMillisecond);

// Drilling into a main topic's branch and back up.
static void BM_DrillDownAndUp(benchmark::State& state)
{
    static LargePage big;
    JXMMShape* topic = big.page->centerTopic(true)->subShapeAt(3);
    for (auto _ : state) {
        JXToggleDrill::drill(topic, false);
        JXToggleDrill::stopDrill(topic);
    }
}
BENCHMARK(BM_DrillDownAndUp)->Unit(benchmark::kMillisecond);

// Find panel figures: the live search of one keystroke over a 30,000-topic
// page (the page-wide text search plus the hidden-topic filter the panel
// runs), and a replace-all of a word found in 3,000 topics (one undo step).
static void BM_FindLiveSearch(benchmark::State& state)
{
    static LargePage big;
    const QString word = state.range(0) ? QStringLiteral("Topic") : QStringLiteral("Topic 29");
    size_t hits = 0;
    for (auto _ : state) {
        QVector<TextFindResult> local;
        big.page->findFromPlainTexts(word, local, 0);
        for (int k = local.size() - 1; k >= 0; --k) {
            JXItem* item = big.page->getItemByID(local[k].topicId);
            if (item && item->isHidden(false))
                local.remove(k);
        }
        hits = size_t(local.size());
        benchmark::DoNotOptimize(local.data());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_FindLiveSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_FindReplaceAll3000(benchmark::State& state)
{
    LargePage big;
    int n = 0;
    int planted = 0;
    big.page->forEachTopic([&n, &planted](JXMMShape* t) {
        if (++n % 10 == 0) {
            t->text()->setPlainText(t->text()->plainText() + QStringLiteral(" apple"));
            ++planted;
        }
    });
    JXLayoutMindmap::reLayoutMindMap(big.page);
    big.doc->actionManager()->clear();
    const auto occurrences = [&big](const QString& word) {
        int found = 0;
        big.page->forEachTopic([&](JXMMShape* t) { found += t->text()->plainText().count(word); });
        return found;
    };
    int replaced = 0;
    for (auto _ : state) {
        const int steps = big.doc->actionManager()->undoCount();
        const int result = big.view.replaceTextStr(QStringLiteral("apple"), QStringLiteral("pear"), 0, true);
        state.PauseTiming();
        replaced = occurrences(QStringLiteral("pear"));
        if (result != 5 || big.doc->actionManager()->undoCount() != steps + 1) {
            state.SkipWithError("replace-all did not make one undo step");
            break;
        }
        if (replaced != planted || occurrences(QStringLiteral("apple")) != 0) {
            state.SkipWithError("replace-all did not replace every planted word");
            break;
        }
        big.doc->actionManager()->undo(1);
        state.ResumeTiming();
    }
    state.counters["replaced"] = double(replaced);
}
BENCHMARK(BM_FindReplaceAll3000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
