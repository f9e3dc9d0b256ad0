// Slide figures on a 30,000-topic page with a deck of 200 slides: a refresh
// tick with nothing changed, after an edit a slide in view shows and after one
// none shows, one slide's thumbnail, and opening the deck
// panel (with the thumbnails cached, and the very first time).
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QMainWindow>
#include <QPicture>

#include "ActionManager.h"
#include "AppWindow.h"
#include "BenchMaps.h"
#include "JXSlideSheet.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "MdiView.h"
#include "SlideAction.h"
#include "SlidePreview.h"
#include "SlidesCommands.h"
#include "DockWidthAnimation.h"

namespace {

struct DeckWindow
{
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    MdiView& view = *frame.mdiView();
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
        window->resize(1600, 1000);
        window->show();
        window->activateWindow();
        frame.commands<SlidesCommands>()->slideUIShow(true, 0);
        while (DockWidthAnimation::isLocked())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        doc->actionManager()->clear();
    }
    ~DeckWindow()
    {
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    SlidePreview* panel() const { return frame.commands<SlidesCommands>()->slidePreview(); }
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

// The preparation of one slide's branch, as the panel does it.
struct Prepared
{
    JXSlidePage* slide;
    QVector<JXMMShape*> shapes;
    explicit Prepared(JXSlidePage* s) : slide(s)
    {
        JXMMShape* root = slide->slideShapes(shapes);
        slide->dataCollection().toShapes(shapes);
        slide->onlyExpandFirstLevel(root, shapes);
        JXLayoutMindmap::reLayoutMindMap(root, false);
        slide->dataCollection().fromShapes(shapes);
    }
    ~Prepared() { slide->recoveryFirstLevelState(shapes); }
};

// One changed slide drawn at once: its preparation and its thumbnail.
void BM_OneSlideThumbnail(benchmark::State& state)
{
    DeckWindow w;
    JXSlidePage* slide = w.deck->getAt(w.deck->count() / 2);
    JXToggleDrill::stopAllToggleAndDrill(w.page, false, false);
    for (auto _ : state) {
        Prepared prep(slide);
        benchmark::DoNotOptimize(slide->updateSlideImage());
    }
    SlideAction::recoverData();
}
BENCHMARK(BM_OneSlideThumbnail)->Unit(benchmark::kMillisecond)->Iterations(20);

// The GUI thread's share of one changed slide: preparing and recording it.
void BM_OneSlideSnapshot(benchmark::State& state)
{
    DeckWindow w;
    JXSlidePage* slide = w.deck->getAt(w.deck->count() / 2);
    JXToggleDrill::stopAllToggleAndDrill(w.page, false, false);
    for (auto _ : state) {
        Prepared prep(slide);
        benchmark::DoNotOptimize(slide->thumbnailPicture());
    }
    SlideAction::recoverData();
}
BENCHMARK(BM_OneSlideSnapshot)->Unit(benchmark::kMillisecond)->Iterations(20);

// The worker's share: drawing the recorded picture into the thumbnail.
void BM_OneSlideDrawInWorker(benchmark::State& state)
{
    DeckWindow w;
    JXSlidePage* slide = w.deck->getAt(w.deck->count() / 2);
    JXToggleDrill::stopAllToggleAndDrill(w.page, false, false);
    QPicture picture;
    {
        Prepared prep(slide);
        picture = slide->thumbnailPicture();
    }
    SlideAction::recoverData();
    for (auto _ : state)
        benchmark::DoNotOptimize(JXSlidePage::drawThumbnail(picture, 1.0));
}
BENCHMARK(BM_OneSlideDrawInWorker)->Unit(benchmark::kMillisecond)->Iterations(20);

// Refresh ticks, each after an edit of the topic's text.
void tickAfterEdits(benchmark::State& state, DeckWindow& w, JXMMShape* topic)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::processEvents();
        topic->text()->setPlainText(QStringLiteral("Changed %1").arg(++n));
        topic->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(w.page);
        SlidePreview::slideRefreshPending = true;
        state.ResumeTiming();
        w.panel()->refreshAllThumbnails();
    }
}

// A refresh tick after one topic changed: the GUI thread's part (the slides
// in view prepared and recorded, the changed ones handed to the worker).
void BM_RefreshTickOneChanged(benchmark::State& state)
{
    DeckWindow w;
    w.panel()->updateSlideList(w.page, 800, false, false, false);
    // a slide in view (and the main idea's, which shows it): the list draws only what it shows
    tickAfterEdits(state, w, w.deck->getAt(2)->refMMShape());
    state.counters["slides"] = w.deck->count();
}
BENCHMARK(BM_RefreshTickOneChanged)->Unit(benchmark::kMillisecond)->Iterations(10);

// A refresh tick after an edit below the folds of every slide in view (most
// edits of a large map): nothing to prepare or draw.
void BM_RefreshTickUnshownChanged(benchmark::State& state)
{
    DeckWindow w;
    w.panel()->updateSlideList(w.page, 800, false, false, false);
    JXMMShape* topic = w.page->centerTopic(true);
    while (topic->subShapeNum() > 0)
        topic = topic->subShapeAt(topic->subShapeNum() - 1);
    tickAfterEdits(state, w, topic);
}
BENCHMARK(BM_RefreshTickUnshownChanged)->Unit(benchmark::kMillisecond)->Iterations(10);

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
