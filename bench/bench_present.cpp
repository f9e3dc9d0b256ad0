// Topic traversal on a 30,000-topic page: one step to the next topic (framing
// and the first painted frame) and one painted frame of the step's animation;
// the slide show on the same page: a step to the next slide, painted, and a
// step to a slide the show has not shown yet.
// Goal: each at most 16 ms.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchMaps.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>

#include <memory>

#include "AppWindow.h"
#include "JXFullScreenView.h"
#include "JXPlaySlideView.h"
#include "JXSlideSheet.h"
#include "MdiView.h"
#include "PresentCommands.h"

namespace {

struct TraverseWindow
{
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    JXFullScreenView* view = nullptr;

    TraverseWindow()
    {
        MdiView& canvas = *frame.mdiView();
        canvas.newDocument(QString());
        fillPage(canvas.page(), 30000);
        window->resize(1600, 1000);
        window->show();
        QTest::qWaitForWindowExposed(window.get());
        frame.commands<PresentCommands>()->startTraverseTopicsPreview();
        view = frame.commands<PresentCommands>()->fullScreenView();
        QTest::qWaitForWindowExposed(view);
    }
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }
};

std::unique_ptr<TraverseWindow> s_window;

TraverseWindow& traverseWindow()
{
    if (!s_window)
        s_window = std::make_unique<TraverseWindow>();
    return *s_window;
}

// A step: the next topic, framed, and painted once.
void BM_TraverseStep(benchmark::State& state)
{
    TraverseWindow& w = traverseWindow();
    int n = 0;
    for (auto _ : state) {
        w.key(++n % 500 == 0 ? Qt::Key_Home : Qt::Key_Space);
        w.view->viewport()->repaint();
    }
}
BENCHMARK(BM_TraverseStep)->Unit(benchmark::kMillisecond);

// A frame of the step animation, as the 80 ms timer paints it.
void BM_TraverseAnimationFrame(benchmark::State& state)
{
    TraverseWindow& w = traverseWindow();
    for (auto _ : state) {
        if (w.view->stepsLeft() <= 0) {
            state.PauseTiming();
            w.key(Qt::Key_Space);
            state.ResumeTiming();
        }
        w.view->processAnimation();
        w.view->viewport()->repaint();
    }
}
BENCHMARK(BM_TraverseAnimationFrame)->Unit(benchmark::kMillisecond);

JXPlaySlideView* startPlayer(TraverseWindow& w)
{
    w.view->closeView();
    JXPage* page = w.frame.mdiView()->page();
    if (!page->slideSheet().actSlideShow()) {
        JXSlideShow* deck = page->slideSheet().createSlideShow(page);
        JXMMShape* root = page->centerTopic(true);
        for (int i = 0; i < root->subShapeNum(); ++i) {
            bool existed = false;
            deck->createSlidePageForTopic(root->subShapeAt(i), existed, false);
        }
        deck->setActivePageIndex(0);
    }
    w.frame.commands<PresentCommands>()->startSlideShowPlayer(true);
    JXPlaySlideView* player = w.frame.commands<PresentCommands>()->slidePlayer();
    QTest::qWaitForWindowExposed(player);
    return player;
}

// A slide step: the next main topic's slide (its branch prepared) and painted.
void BM_SlideStep(benchmark::State& state)
{
    JXPlaySlideView* player = startPlayer(traverseWindow());
    for (auto _ : state) {
        if (player->index() < 0 || player->index() + 1 >= player->slides().size())
            player->firstPage();
        else
            player->nextPage();
        player->viewport()->repaint();
    }
    player->closeFullScreen();
}
BENCHMARK(BM_SlideStep)->Unit(benchmark::kMillisecond);

// A step to a slide not shown before in this show (its branch folded first).
void BM_SlideStepFirstVisit(benchmark::State& state)
{
    TraverseWindow& w = traverseWindow();
    JXPlaySlideView* player = startPlayer(w);
    for (auto _ : state) {
        state.PauseTiming();
        player->closeFullScreen();
        player = startPlayer(w);
        state.ResumeTiming();
        player->nextPage();
        player->viewport()->repaint();
    }
    player->closeFullScreen();
}
BENCHMARK(BM_SlideStepFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv, [] { s_window.reset(); });
}
