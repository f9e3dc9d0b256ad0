// The legacy panels on the main window's canvas: the outline panel listing a
// 1,000-topic page, the format panel's menu builders with their marks, and a
// hover preview on 1,000 selected topics with the leave that takes it back.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "BenchMaps.h"

#include <QMainWindow>
#include <QTreeWidget>

#include <memory>

#include "AppFrame.h"
#include "AppWindow.h"
#include "FormatPage.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "MdiView.h"
#include "OutlinePage.h"
#include "RibbonGallery.h"

namespace {

// The members initialise in declaration order, and frame and canvas are references reached through
// main, so main has to stay first. The constructor body then sets page, which stays null until the
// new document exists.
struct LegacyWindow
{
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    AppFrame& frame = *AppFrame::of(main.get());
    MdiView& canvas = *frame.mdiView();
    JXPage* page = nullptr;

    explicit LegacyWindow(int topics)
    {
        canvas.newDocument(QString());
        page = canvas.page();
        fillPage(page, topics);
        JXLayoutMindmap::reLayoutMindMap(page);
    }
    // Walks the whole page on each call, so callers that need many topics keep the returned
    // vector.
    QVector<JXMMShape*> topics() const
    {
        QVector<JXMMShape*> all;
        page->forEachTopic([&all](JXMMShape* t) { all << t; });
        return all;
    }
};

void BM_OutlinePanelFill(benchmark::State& state)
{
    LegacyWindow w(int(state.range(0)));
    OutlinePage panel(w.main.get());
    for (auto _ : state)
        panel.fillFromPage();
    // Counted once after the timed loop; the iterator also visits nested items.
    int rows = 0;
    for (QTreeWidgetItemIterator it(panel.tree()); *it; ++it)
        ++rows;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OutlinePanelFill)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// 0 shape menu, 1 shadow menu, 2 weight menu, 3 thickness menu, 4 fill colour menu.
void BM_FormatMenuOpen(benchmark::State& state)
{
    LegacyWindow w(1000);
    FormatPage panel(w.main.get());
    // Index 500 needs a page of more than 500 topics. The selection is made once, so every pass
    // opens its menu for the same topic.
    w.canvas.selectObject(w.topics().at(500), false);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0: panel.showChangeShapeMenu(); break;
        case 1: panel.showShadowPopMenu(); break;
        case 2: panel.showBranchWeightMenu(); break;
        case 3: panel.showBranchStyleMenu(); break;
        default: panel.showFillColorPanel(); break;
        }
    }
}
BENCHMARK(BM_FormatMenuOpen)->DenseRange(0, 4)->ArgNames({"shape0_shadow1_weight2_thickness3_fill4"})
    ->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_FormatHoverLeaveThousand(benchmark::State& state)
{
    LegacyWindow w(30000);
    FormatPage panel(w.main.get());
    const QVector<JXMMShape*> all = w.topics();
    QVector<JXItem*> selected;
    // Spreads 1,000 picks evenly and skips index 0. With 30,000 topics, k = 0 gives 1, k = 1 gives
    // 30 and k = 999 gives 29970, so no topic is picked twice.
    for (int k = 0; k < 1000; ++k)
        selected << all.at(1 + k * (all.size() - 1) / 1000);
    w.canvas.selectItems(selected, false);
    panel.showBranchWeightMenu();
    Qtitan::RibbonGalleryItem* item = panel.branchWeight.group->item(8);
    // Each pass pairs a hover with its leave, so the reported time covers both.
    for (auto _ : state) {
        panel.branchLineWeightHover(item);
        panel.branchLineWeightLeave();
    }
}
BENCHMARK(BM_FormatHoverLeaveThousand)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

// The BENCHMARK macros register their functions during static initialisation, before main runs.
int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
