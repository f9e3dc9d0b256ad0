// Style panel figures on a 30,000-topic page: the refresh of every section
// for a new selection, one format change on 1,000 selected topics, and the
// mini toolbar's appearance after a selection.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "ActionManager.h"
#include "BenchMaps.h"
#include "DKFontSettingPage.h"
#include "JXColor.h"
#include "JXTextFormat.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "NewMapStyle.h"
#include "ShortcutBar.h"
#include "UnitUtil.h"

namespace {

QVector<JXMMShape*> topicsOf(JXPage* page)
{
    QVector<JXMMShape*> all;
    page->forEachTopic([&all](JXMMShape* t) { all << t; });
    return all;
}

// 1,000 topics spread over the page, selected.
void selectThousand(LargePage& map)
{
    const QVector<JXMMShape*> all = topicsOf(map.page);
    QVector<JXItem*> selected;
    for (int k = 0; k < 1000; ++k)
        selected << all.at(1 + k * (all.size() - 1) / 1000);
    map.view.selectItems(selected, false);
}

// Selecting 100 different topics in turn: the panel picks the page and
// refreshes every section for each (figure per selection).
void BM_RefreshForSelection(benchmark::State& state)
{
    MainWindow window;
    LargePage map;
    window.setActionStateView(&map.view);
    NewMapStyle* style = window.mapStyle();
    const QVector<JXMMShape*> all = topicsOf(map.page);
    const int stride = all.size() / 100;
    int i = 0;
    for (auto _ : state) {
        JXMMShape* t = all.at((i++ % 100) * stride);
        map.view.selectObject(t, false);
        style->updateForSelection(map.view.selection(), true);
        window.fontSettingPage()->refreshControls();
    }
    state.counters["topics"] = all.size();
}
BENCHMARK(BM_RefreshForSelection)->Unit(benchmark::kMillisecond)->Iterations(100);

// One change on 1,000 selected topics, relayout included, one undo step each.
void BM_ChangeThousandTopics(benchmark::State& state)
{
    MainWindow window;
    LargePage map;
    window.setActionStateView(&map.view);
    selectThousand(map);
    const int kind = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        ++n;
        switch (kind) {
        case 0: map.view.setFillColor(JXColor(QColor(n % 2 ? Qt::red : Qt::blue)), false); break;
        case 1: map.view.setLineFmtWeight(UnitUtil::unitToPixel(n % 2 ? 3.0 : 1.0, 10), false); break;
        default: {
            JXTextFormat f;
            f.charFormat.setFontPointSize(n % 2 ? 14 : 12);
            map.view.setTextFormat(f, JXTextFormat::Size, false, false);
            break;
        }
        }
    }
    state.counters["undo_steps"] = map.doc->actionManager()->undoCount();
}
BENCHMARK(BM_ChangeThousandTopics)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"fill0_line1_font2"})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// A hover preview on 1,000 topics and the leave that takes it back.
void BM_HoverPreviewAndLeave(benchmark::State& state)
{
    MainWindow window;
    LargePage map;
    window.setActionStateView(&map.view);
    selectThousand(map);
    for (auto _ : state) {
        map.view.setFillColor(JXColor(QColor(Qt::green)), true);
        map.view.hoverLeave(128, false);
    }
    state.counters["previewing_after"] = map.view.isPreviewing() ? 1 : 0;
}
BENCHMARK(BM_HoverPreviewAndLeave)->Unit(benchmark::kMillisecond)->Iterations(10);

// A selection on the canvas of a shown window until the mini toolbar stands
// next to it: style panel, action states, bar page and placement (figure per
// selection of a topic in sight; a topic out of sight scrolls the view, and the
// bar waits for the scrolling to pause). Afterwards the bar is hidden with
// nothing selected: its active timers are counted.
void BM_MiniToolbarAfterSelection(benchmark::State& state)
{
    MainWindow window;
    window.resize(1600, 1000);
    window.show();
    QApplication::processEvents();
    MdiView* view = window.mdiView();
    view->newDocument(QString());
    fillPage(view->page(), 30000);
    JXLayoutMindmap::reLayoutMindMap(view->page());
    window.showShortBar(true);
    ShortcutBar* bar = window.miniToolbar();
    JXMMShape* root = view->page()->centerTopic(true);
    view->selectObject(root, true);
    for (int k = 0; k < 10; ++k)
        QApplication::processEvents();
    QVector<JXMMShape*> inSight;
    const QRect viewport(QPoint(0, 0), view->viewport()->size());
    view->page()->forEachTopic([&](JXMMShape* t) {
        if (inSight.size() < 50 && viewport.contains(view->pageRectToViewport(t->getOperateOutline(false)).toRect()))
            inSight << t;
    });
    int shown = 0;
    double barMs = 0;
    int i = 0;
    for (auto _ : state) {
        JXMMShape* t = inSight.at(i++ % inSight.size());
        view->selectObject(nullptr, true);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        view->selectObject(t, true);
        while (!bar->isVisible() && timer.elapsed() < 1000)
            QApplication::processEvents();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        shown += bar->isVisible() ? 1 : 0;
        // The bar's own share: page, swatches and placement for that selection.
        QElapsedTimer own;
        own.start();
        bar->setSelection(view->selection(), true);
        barMs += own.nsecsElapsed() / 1e6;
    }
    view->selectObject(nullptr, true);
    QApplication::processEvents();
    int activeTimers = 0;
    for (QTimer* timer : bar->findChildren<QTimer*>())
        activeTimers += timer->isActive() ? 1 : 0;
    state.counters["topics_in_sight"] = inSight.size();
    state.counters["shown"] = shown;
    state.counters["bar_ms"] = barMs / std::max<qint64>(1, state.iterations());
    state.counters["hidden"] = bar->isVisible() ? 0 : 1;
    state.counters["hidden_bar_timers"] = activeTimers;
    view->page()->document()->setModified(false, false);
}
BENCHMARK(BM_MiniToolbarAfterSelection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
