// The idea panel holding 1,000 idea cards: adding one idea, building the
// drag of a selection, recolouring one card, and collecting the ideas into
// the map as one undo step.
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QTest>

#include <chrono>
#include <memory>

#include "ActionManager.h"
#include "AppWindow.h"
#include "DragWidget.h"
#include "IdeaTotalFrame.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXIdeaSheet.h"
#include "JXPage.h"
#include "MdiView.h"
#include "PresentCommands.h"
#include "UnitUtil.h"

namespace {

constexpr int kIdeas = 1000;

// The shared setting of these benchmarks: a shown main window with one document in brainstorming
// mode and its idea panel filled. Members are initialised in the order they are declared, so
// `window` has to stay ahead of the references taken from it.
struct IdeaWindow
{
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = nullptr;
    IdeaTotalFrame* panel = nullptr;

    IdeaWindow()
    {
        JXDocument::s_config = &JXConfig::instance();
        doc = view.newDocument(QString());
        window->resize(1600, 1000);
        window->show();
        QTest::qWaitForWindowExposed(window.get());
        frame.commands<PresentCommands>()->startBrainstormingMode();
        // The mode change may need event-loop turns, so the panel is fetched only after this wait.
        QTest::qWaitFor([this] { return view.isViewFullScreen(); });
        panel = qobject_cast<IdeaTotalFrame*>(view.ideaPanel());
        fill();
    }
    // Six colour groups of ideas, the panel refilled from the sheet.
    void fill()
    {
        // Ideas go round the colours: with six, ideas 0, 6 and 12 share the first one. The
        // remainder needs at least one configured colour.
        const int groups = JXConfig::instance().ideaColors.size();
        for (int i = 0; i < kIdeas; ++i)
            doc->ideaSheet().addIdea(doc->ideaSheet().clrName(i % groups), QStringLiteral("idea number %1").arg(i));
        panel->setIdeaSheet(doc, 0);
    }
    DragWidget* cards() const { return panel->cardArea(); }
    // The layout the panel runs on a resize.
    int layout() { return cards()->layoutIdeaLabels(int(panel->width() - 18 * UnitUtil::dpiScale()), true); }
};

IdeaWindow& ideaWindow()
{
    // Built at the first call, when the application already exists, and shared by all benchmarks
    // here. It is a pointer that is not deleted, so no widget destructor runs at exit after the
    // application has gone. Since state carries over, each benchmark has to put back the cards it
    // changes.
    static IdeaWindow* w = new IdeaWindow;
    return *w;
}

void BM_AddIdea(benchmark::State& state)
{
    IdeaWindow& w = ideaWindow();
    int n = 0;
    for (auto _ : state) {
        // The rising number keeps each text unique, so the removal by text below finds just this
        // card.
        const QString text = QStringLiteral("new idea %1").arg(n++);
        benchmark::DoNotOptimize(w.cards()->addIdeaLabel(text, n % 6));
        state.PauseTiming();
        // Taken out while the timing is paused, so each addition starts from the same number of
        // cards.
        w.cards()->removeIdeaLabels({text});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddIdea)->Unit(benchmark::kMillisecond);

void BM_DragTextOfSelection(benchmark::State& state)
{
    IdeaWindow& w = ideaWindow();
    const QList<IdeaLabel*>& cards = w.cards()->cards();
    // Selects cards 0, 10, 20 and so on: 100 of the 1,000, among them card 500, from which the
    // drag starts.
    for (int i = 0; i < cards.size(); i += 10)
        cards.at(i)->setSelected(true);
    for (auto _ : state) {
        const QString text = w.cards()->dragText(cards.at(500));
        // The caller owns the returned data; the unique_ptr frees it in each iteration.
        std::unique_ptr<QMimeData> data(DragWidget::ideaMimeData(text));
        benchmark::DoNotOptimize(data.get());
    }
    // The selection would otherwise remain for the benchmarks that follow in the same window.
    w.cards()->clearSelection();
}
BENCHMARK(BM_DragTextOfSelection)->Unit(benchmark::kMillisecond);

void BM_RecolourCard(benchmark::State& state)
{
    IdeaWindow& w = ideaWindow();
    IdeaLabel* card = w.cards()->cards().at(500);
    const QString a = card->colorName();
    const QString b = QStringLiteral("#123456");
    bool flip = false;
    for (auto _ : state) {
        // The text is passed back unchanged, so only the colour differs. The flip makes every
        // iteration a real change: b first, then a, then b again.
        card->setIdea(flip ? a : b, card->fullText());
        w.layout();
        flip = !flip;
    }
    // After an odd number of iterations the card still has colour b, so the original is set again.
    card->setIdea(a, card->fullText());
}
BENCHMARK(BM_RecolourCard)->Unit(benchmark::kMillisecond);

void BM_LayoutCards(benchmark::State& state)
{
    IdeaWindow& w = ideaWindow();
    // Nothing changes between the calls: this is the cost of a layout alone, to compare with
    // BM_RecolourCard.
    for (auto _ : state)
        benchmark::DoNotOptimize(w.layout());
}
BENCHMARK(BM_LayoutCards)->Unit(benchmark::kMillisecond);

// A drop of every idea on empty page space: 1,000 topics in one undo step,
// and the ideas leave the panel.
void BM_CollectIdeasIntoMap(benchmark::State& state)
{
    IdeaWindow& w = ideaWindow();
    QWidget* target = w.view.viewport();
    const QPoint at(target->width() - 100, target->height() - 100);
    double removal = 0, entering = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QStringList texts;
        for (IdeaLabel* c : w.cards()->cards())
            texts << c->fullText();
        // One idea per line. The data has to outlive both events below, which hold only a pointer
        // to it.
        std::unique_ptr<QMimeData> data(DragWidget::ideaMimeData(texts.join(QLatin1Char('\n'))));
        // The undo count before the drop, against which the check after it is made.
        const int steps = w.doc->actionManager()->undoCount();
        state.ResumeTiming();
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        const auto started = std::chrono::steady_clock::now();
        // sendEvent() returns only after the target has handled the event, so the clock readings
        // around it enclose the whole handling. The enter event comes before the drop, as in a
        // real drag.
        QApplication::sendEvent(target, &enter);
        const auto entered = std::chrono::steady_clock::now();
        entering += std::chrono::duration<double, std::milli>(entered - started).count();
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        const auto dropped = std::chrono::steady_clock::now();
        // Called directly, since the events are made by hand and no drag source is running that
        // could remove its cards.
        w.panel->removeDroppedIdeas(texts);
        removal += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - dropped).count();
        state.PauseTiming();
        if (w.doc->actionManager()->undoCount() != steps + 1)
            state.SkipWithError("the drop was not one undo step");
        // Undo takes the topics off the map, and the sheet is emptied before fill() adds its 1,000
        // ideas, so neither map nor panel grows from one iteration to the next.
        w.doc->actionManager()->undo();
        w.doc->ideaSheet().clear();
        w.fill();
        state.ResumeTiming();
    }
    // The shares of the drag's entry (preview topics) and of the panel's
    // removal of the dropped cards, per drop.
    state.counters["enter_ms"] = entering / double(state.iterations());
    // A mean: 50 ms summed over the 5 iterations is reported as 10.
    state.counters["panel_ms"] = removal / double(state.iterations());
}
BENCHMARK(BM_CollectIdeasIntoMap)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
