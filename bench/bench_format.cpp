// Style panel figures on a 30,000-topic page: the refresh of every section
// for a new selection, one format change on 1,000 selected topics, the fill,
// line and shadow dialogs (opening, a slider preview on 1,000 topics) and the
// cost of painting gradient and pattern fills.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include "ActionManager.h"
#include "BenchMaps.h"
#include "BenchPaint.h"
#include "DKFontSettingPage.h"
#include "FillDialog.h"
#include "GradientWidget.h"
#include "LineDialog.h"
#include "LineStylePage.h"
#include "ShadowDialog.h"
#include "SolidFormat.h"
#include "CustomComboBox.h"
#include "CustomDoubSpinBox.h"
#include "CustomSlider.h"
#include <QRadioButton>
#include "JXColor.h"
#include "JXTextFormat.h"
#include "MainWindow.h"
#include "NewMapStyle.h"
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

// Building and loading a fill (0), line (1) or shadow (2) dialog for the
// selected topic: what the first "More Options..." costs.
void BM_OpenFormatDialog(benchmark::State& state)
{
    MainWindow window;
    LargePage map;
    window.setActionStateView(&map.view);
    JXMMShape* topic = map.deepTopic();
    map.view.selectObject(topic, false);
    const int kind = int(state.range(0));
    for (auto _ : state) {
        if (kind == 0) {
            FillDialog dialog(&window, &window);
            dialog.setObject(topic);
            dialog.fitGradientBar();
            dialog.show();
        } else if (kind == 1) {
            LineDialog dialog(&window, &window);
            dialog.setTarget(topic);
            dialog.show();
        } else {
            ShadowDialog dialog(&window, &window);
            dialog.setTarget(topic);
            dialog.show();
        }
    }
}
BENCHMARK(BM_OpenFormatDialog)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"fill0_line1_shadow2"})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// One slider step of a dialog previewed on 1,000 selected topics: fill
// transparency (0), line width (1), shadow size (2).
void BM_DialogPreviewThousand(benchmark::State& state)
{
    MainWindow window;
    LargePage map;
    window.setActionStateView(&map.view);
    selectThousand(map);
    JXItem* target = map.view.selectedItems().value(0);
    FillDialog fill(&window, &window);
    LineDialog line(&window, &window);
    ShadowDialog shadow(&window, &window);
    fill.setObject(target);
    line.setTarget(target);
    shadow.setTarget(target);
    fill.radios()[1]->click();
    line.page()->modeButtons()[1]->click();
    emit shadow.page()->presetCombo()->activated(1);
    const int kind = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (kind == 0)
            fill.solid()->transSlider()->setValue(n % 2 ? 30 : 40);
        else if (kind == 1)
            line.page()->solidPanel()->lineStylePage()->widthBox()->setValue(n % 2 ? 3 : 4);
        else
            shadow.page()->slider(ShadowPage::Size)->setValue(n % 2 ? 120 : 130);
    }
    state.counters["previewing"] = map.view.isPreviewing() ? 1 : 0;
    map.view.hoverLeave(0, false);
}
BENCHMARK(BM_DialogPreviewThousand)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"fill0_line1_shadow2"})
    ->Unit(benchmark::kMillisecond)->Iterations(20);

// A 1920x1080 view of the 30,000-topic page where every topic has the theme
// fill (0), a three-stop linear gradient (1), a radial gradient (2) or a
// pattern (3).
void BM_PaintFill1080(benchmark::State& state)
{
    LargePage big;
    const int kind = int(state.range(0));
    if (kind > 0) {
        const JXColor base(QColor(60, 120, 200));
        JXPaint paint = kind == 3 ? FillDialog::startPattern(base) : FillDialog::startGradient(base);
        if (kind == 2)
            paint.setType(JXPaint::Radial);
        big.page->forEachTopic([&paint](JXMMShape* t) { t->setFillFormat(paint, 500); });
    }
    paintView1080(state, big);
}
BENCHMARK(BM_PaintFill1080)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgNames({"plain0_linear1_radial2_pattern3"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
