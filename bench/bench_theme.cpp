// Custom theme figures: opening the theme editor, one change shown in its
// preview, saving a theme with its thumbnails, and opening the theme list
// of 100 themes.
#include <benchmark/benchmark.h>

#include "AppWindow.h"
#include "BenchMain.h"

#include "CustomThemeDialog.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXThemeView.h"
#include "ManageThemesDialog.h"
#include "ThemeManager.h"
#include "rf_paths.h"

#include <QImage>
#include <QMainWindow>
#include <QPainter>

namespace {

// Builds the main window on the first call and returns the same one on later calls, so its
// construction falls outside the figures only where the first call comes before the timed loop.
QMainWindow* window()
{
    static QMainWindow* w = [] {
        // Set before makeMainWindow() runs, so that code run while the window is built already
        // sees this directory.
        qputenv("RAMIFLOW_DATA_DIR", QByteArray(RF_BINARY_DIR "/data"));
        return makeMainWindow().release();
    }();
    return w;
}

// Returns the first main topic in the order the preview page lists its topics, or null when it has
// none.
JXShape* mainTopic(CustomThemeDialog& d)
{
    for (JXMMShape* t : d.previewPage()->getMMShapeAll(false))
        if (t->type() == JXKind::MainTopic)
            return t;
    return nullptr;
}

void BM_OpenEditor(benchmark::State& state)
{
    // The dialog lives for one pass, so its destruction is timed along with its construction.
    for (auto _ : state) {
        CustomThemeDialog d(window(), true, nullptr);
        benchmark::DoNotOptimize(d.previewPage());
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

// A fill change on every main topic, laid out and painted in the preview.
void BM_ChangeShownInPreview(benchmark::State& state)
{
    CustomThemeDialog d(window(), true, nullptr);
    d.resize(1190, 700);
    JXShape* t = mainTopic(d);
    d.previewView()->setSelection({t});
    QImage target(d.previewView()->size(), QImage::Format_ARGB32);
    int i = 0;
    for (auto _ : state) {
        JXShapeFormat f;
        // The hue moves 37 degrees a pass (0, 37, 74, ... and 10 at i = 10) and repeats only after
        // 360 passes, so each of the 50 iterations sets a new colour.
        f.fill.setSolidColor(JXColor(QColor::fromHsv((i++ * 37) % 360, 200, 200)));
        d.setFormat(f, 501, true);
        // Declared inside the loop so that it ends with each pass: an image takes only one active
        // painter at a time.
        QPainter p(&target);
        d.previewView()->viewport()->render(&p);
    }
}
BENCHMARK(BM_ChangeShownInPreview)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SaveTheme(benchmark::State& state)
{
    for (auto _ : state) {
        // Opening the dialog and editing the theme stay untimed. The dialog's destructor runs
        // after ResumeTiming(), so it counts with the save.
        state.PauseTiming();
        CustomThemeDialog d(window(), true, nullptr);
        d.previewView()->setSelection({mainTopic(d)});
        d.noShapeFill();
        state.ResumeTiming();
        d.accepted();
    }
}
BENCHMARK(BM_SaveTheme)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenListOf100(benchmark::State& state)
{
    ThemeManager& m = ThemeManager::instance();
    {
        // Saved through the dialog so that there are thumbnail files to copy; the last theme in
        // the list is then taken as the one just saved.
        CustomThemeDialog d(window(), true, nullptr);
        d.accepted();
    }
    const uint first = uint(m.customThemes.themeAt(m.customThemes.count() - 1)->id);
    const QString icon = ManageThemesDialog::thumbnailPath(first, false);
    const QString big = ManageThemesDialog::thumbnailPath(first, true);
    // Tops the list up to 100, counting the themes already there: with 21 present it adds 79, with
    // 100 or more none. The counter below therefore reports the real number.
    while (m.customThemes.count() < 100) {
        Theme t;
        const uint id = m.addCustomTheme(t)->id;
        // Each added theme gets copies named after its own id. QFile::copy() does not overwrite,
        // so an existing file of that name stays.
        QFile::copy(icon, QFileInfo(icon).absolutePath() + QStringLiteral("/theme_%1.jpg").arg(id));
        QFile::copy(big, QFileInfo(big).absolutePath() + QStringLiteral("/theme_%1.jpg").arg(id));
    }
    for (auto _ : state) {
        ManageThemesDialog list(window());
        benchmark::DoNotOptimize(list.table());
    }
    state.counters["themes"] = m.customThemes.count();
}
BENCHMARK(BM_OpenListOf100)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Frees the window that window() released from its unique_ptr. The static pointer there keeps
    // the old address, so nothing may use window() afterwards.
    return runQtBenchmarks(argc, argv, [] { delete window(); });
}
