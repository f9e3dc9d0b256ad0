// Slide figures on a 30,000-topic page with a deck of 200 slides: a refresh
// tick with nothing changed, one slide's thumbnail, and opening the deck
// panel (with the thumbnails cached, and the very first time).
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>

#include "ActionManager.h"
#include "BenchMaps.h"
#include "JXSlideSheet.h"
#include "JXToggleDrill.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "SlideAction.h"
#include "SlidePreview.h"

namespace {

struct DeckWindow
{
    MainWindow window;
    MdiView& view = *window.mdiView();
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    JXSlideShow* deck = nullptr;

    explicit DeckWindow(int topics = 30000, int slides = 200)
    {
        doc = view.newDocument(QString());
        page = view.page();
        fillPage(page, topics);
        JXLayoutMindmap::reLayoutMindMap(page);
        deck = page->slideSheet().createSlideShow(page);
        deck->autoSlidePages();
        // deeper topics until the deck has its slides
        for (JXMMShape* t : page->getMMShapeAll(false)) {
            if (deck->count() >= slides)
                break;
            bool existed = false;
            deck->createSlidePageForTopic(t, existed, false);
        }
        window.resize(1600, 1000);
        window.show();
        window.activateWindow();
        window.createPreviewDock();
        doc->actionManager()->clear();
    }
    ~DeckWindow()
    {
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    SlidePreview* panel() const { return window.slidePreview(); }
};

// A refresh tick when the document did not change: no thumbnail is drawn.
void BM_RefreshTickUnchanged(benchmark::State& state)
{
    DeckWindow w;
    w.panel()->updateSlideList(w.page, 800, false, false, false);
    for (auto _ : state) {
        SlidePreview::slideRefreshPending = false;
        w.panel()->refreshTimeOut();
    }
    state.counters["slides"] = w.deck->count();
}
BENCHMARK(BM_RefreshTickUnchanged)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One changed slide: its preparation and its thumbnail.
void BM_OneSlideThumbnail(benchmark::State& state)
{
    DeckWindow w;
    JXSlidePage* slide = w.deck->getAt(w.deck->count() / 2);
    JXToggleDrill::stopAllToggleAndDrill(w.page, false, false);
    for (auto _ : state) {
        QVector<JXMMShape*> shapes;
        JXMMShape* root = slide->slideShapes(shapes);
        slide->dataCollection().toShapes(shapes);
        slide->onlyExpandFirstLevel(root, shapes);
        JXLayoutMindmap::reLayoutMindMap(root, true);
        slide->dataCollection().fromShapes(shapes);
        benchmark::DoNotOptimize(slide->updateSlideImage());
        slide->recoveryFirstLevelState(shapes);
    }
    SlideAction::recoverData();
}
BENCHMARK(BM_OneSlideThumbnail)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening the deck panel with the thumbnails cached.
void BM_OpenDeckPanelCached(benchmark::State& state)
{
    DeckWindow w;
    w.panel()->updateSlideList(w.page, 800, false, false, false);
    for (auto _ : state)
        w.panel()->updateSlideList(w.page, 800, false, false, false);
}
BENCHMARK(BM_OpenDeckPanelCached)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening the deck panel the first time: every thumbnail drawn.
void BM_OpenDeckPanelFirst(benchmark::State& state)
{
    DeckWindow w;
    for (auto _ : state)
        w.panel()->updateSlideList(w.page, 800, true, false, false);
}
BENCHMARK(BM_OpenDeckPanelFirst)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
