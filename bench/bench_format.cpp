// Style panel figures on a 30,000-topic page: the refresh of every section
// for a new selection, one format change on 1,000 selected topics, the fill,
// line and shadow dialogs (opening, a slider preview on 1,000 topics), the
// cost of painting gradient and pattern fills, and the mini toolbar's
// appearance after a selection.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "FormatCommands.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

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
#include "GalleryMenu.h"
#include "MapPainter.h"
#include "RibbonGallery.h"
#include "JXColor.h"
#include "JXTextFormat.h"
#include "MainWindow.h"
#include "PageStyleCommands.h"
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
            FillDialog dialog(AppFrame::of(&window), &window);
            dialog.setObject(topic);
            dialog.fitGradientBar();
            dialog.show();
        } else if (kind == 1) {
            LineDialog dialog(AppFrame::of(&window), &window);
            dialog.setTarget(topic);
            dialog.show();
        } else {
            ShadowDialog dialog(AppFrame::of(&window), &window);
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
    FillDialog fill(AppFrame::of(&window), &window);
    LineDialog line(AppFrame::of(&window), &window);
    ShadowDialog shadow(AppFrame::of(&window), &window);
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
// ---- Page Style: theme, layout and background on a 30,000-topic page -----

// A 30,000-topic page open in the window's own canvas, as a user has it.
struct WindowPage
{
    JXView* view = nullptr;
    JXDocument* doc = nullptr;
    JXPage* page = nullptr;
    explicit WindowPage(MainWindow& window, int n = 30000)
    {
        view = AppFrame::of(&window)->commands<PageStyleCommands>()->galleryView();
        doc = view->newDocument(false, -1);
        view->setActDocument(doc, false);
        view->addMainIdea();
        page = view->page();
        fillPage(page, n);
        JXLayoutMindmap::reLayoutMindMap(page);
        view->selectObject(page->centerTopic(true), false);
    }
    ~WindowPage() { view->removeDocument(doc); }
};

// The visible part of the page drawn once, as the canvas does after a change.
void paintVisible(WindowPage& map)
{
    static QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&screen);
    p.translate(960, 540);
    MapPainter::draw(&p, map.page, QRectF(-960, -540, 1920, 1080), 0, map.view);
}

// One change of the kind (0 theme, 1 layout, 2 background colour, 3 watermark preset)
// to the n-th of two values.
void applyPageStyle(WindowPage& map, int kind, int n)
{
    switch (kind) {
    case 0: map.view->changeTheme(n % 2 ? 42 : 43, false, true); break;
    case 1: map.view->setMapLayout(n % 2 ? 6 : 8, QStringLiteral("Map Layout")); break;
    case 2: map.view->setPageFillColor(JXColor(QColor(n % 2 ? Qt::yellow : Qt::cyan)), false); break;
    default: map.view->setWatermark(n % 2 ? QStringLiteral("DRAFT") : QStringLiteral("COPY"), n % 2, false); break;
    }
}

// Applying from a gallery click: the change with its relayout, then the first paint.
void BM_ApplyPageStyle(benchmark::State& state)
{
    MainWindow window;
    WindowPage map(window);
    const int kind = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        applyPageStyle(map, kind, ++n);
        paintVisible(map);
    }
    state.counters["undo_steps"] = map.doc->actionManager()->undoCount();
}
BENCHMARK(BM_ApplyPageStyle)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgNames({"theme0_layout1_colour2_watermark3"})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// Undoing that change, relayout and first paint included.
void BM_UndoPageStyle(benchmark::State& state)
{
    MainWindow window;
    WindowPage map(window);
    const int kind = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        applyPageStyle(map, kind, ++n);
        state.ResumeTiming();
        map.doc->actionManager()->undo(1);
        paintVisible(map);
    }
}
BENCHMARK(BM_UndoPageStyle)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgNames({"theme0_layout1_colour2_watermark3"})
    ->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening a Page Style drop-down: its show slot fills the gallery (theme
// pictures drawn once, then cached) and the menu appears.
void BM_GalleryPopup(benchmark::State& state)
{
    MainWindow window;
    WindowPage map(window);
    const int kind = int(state.range(0));
    PageStyleCommands& styles = *AppFrame::of(&window)->commands<PageStyleCommands>();
    GalleryMenu* menus[] = {styles.themeMenu(), styles.colorThemeMenu(), styles.textThemeMenu(), styles.watermarkMenu(),
                            styles.layoutGalleryMenu()};
    GalleryMenu* menu = menus[kind];
    for (auto _ : state) {
        menu->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        state.PauseTiming();
        menu->hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = menu->gallery() ? menu->gallery()->itemCount() : 0;
}
BENCHMARK(BM_GalleryPopup)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)
    ->ArgNames({"theme0_colour1_font2_watermark3_layout4"})->Unit(benchmark::kMillisecond)->Iterations(20);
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
    AppFrame::of(&window)->commands<FormatCommands>()->showShortBar(true);
    ShortcutBar* bar = AppFrame::of(&window)->commands<FormatCommands>()->miniToolbar();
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
