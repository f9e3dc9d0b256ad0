// Page figures: a 30,000-topic page's thumbnail, switching between the pages
// of a 50-page document, and adding, moving and deleting a page with its
// undo step, all through the main window's page bar and page list.
#include <memory>
#include <QMainWindow>
#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>

#include <algorithm>
#include <ctime>

#include "ActionManager.h"
#include "BenchMaps.h"
#include "JXDocXml.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "DoubleLinkedDlg.h"
#include "LinkCommands.h"
#include "MdiView.h"
#include "PageBar.h"
#include "PageOps.h"
#include "PagePreview.h"
#include "PageWidgetBar.h"
#include "DockWidthAnimation.h"
#include "WindowDocks.h"

namespace {

// A shown main window holding a document of `pages` pages of `topics` topics
// each, with the page list open.
struct PagedWindow
{
    std::unique_ptr<QMainWindow> main = makeMainWindow();
    QMainWindow& window = *main;
    AppFrame& frame = *AppFrame::of(main.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = nullptr;

    PagedWindow(int pages, int topics)
    {
        doc = view.newDocument(QString());
        fillPage(view.page(), topics);
        JXLayoutMindmap::reLayoutMindMap(view.page());
        for (int i = 1; i < pages; ++i) {
            view.setActivePage(doc->createPage(-1), false, false);
            view.addMainIdea();
            fillPage(view.page(), topics);
            JXLayoutMindmap::reLayoutMindMap(view.page());
        }
        view.setActivePage(doc->pageByIndex(0), true, true);
        window.resize(1600, 1000);
        window.show();
        frame.get<WindowDocks>()->closeSlideDockWidget(true);
        while (DockWidthAnimation::isLocked())
            QApplication::processEvents();
        doc->actionManager()->clear();
    }
    ~PagedWindow()
    {
        view.setActDocument(nullptr, false);
        JXView::s_documents.removeAll(doc);
        delete doc;
    }
    PageBar* tabs() const { return frame.pageWidgetBar()->pageBar(); }
};

void waitForThumbnails(PagePreview* strip)
{
    while (strip->drawPending())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The active page's thumbnail on a 30,000-topic page (drawn after edits
// pause): the longest the window's thread is held at a time (the refresh
// call, then each pass of the event loop: copy slices, the drawing's
// arrival) until the new thumbnail shows, in the thread's CPU time. The
// drawing thread's time is not counted. worst_ms: the longest of all
// refreshes; total_ms: the window thread's time for the whole refresh.
void BM_LargePageThumbnail(benchmark::State& state)
{
    PagedWindow w(1, 30000);
    PagePreview* strip = w.frame.pagePreview();
    waitForThumbnails(strip);
    const int before = strip->renderCount();
    double total = 0, worst = 0;
    int passes = 0;
    for (auto _ : state) {
        double start = threadCpuMs();
        strip->refreshCurrentPage();
        double longest = threadCpuMs() - start;
        double spent = longest;
        while (strip->drawPending()) {
            start = threadCpuMs();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const double pass = threadCpuMs() - start;
            longest = std::max(longest, pass);
            spent += pass;
            ++passes;
        }
        total += spent;
        worst = std::max(worst, longest);
        state.SetIterationTime(longest / 1e3);
    }
    state.counters["topics"] = w.doc->page()->topicCount();
    state.counters["drawn"] = strip->renderCount() - before;
    state.counters["total_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    state.counters["worst_ms"] = worst;
    state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LargePageThumbnail)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// Of which the copy of the page the drawing thread draws.
void BM_LargePageCopy(benchmark::State& state)
{
    PagedWindow w(1, 30000);
    for (auto _ : state)
        benchmark::DoNotOptimize(JXDocXml::copyPage(w.doc->page()).xml.size());
}
BENCHMARK(BM_LargePageCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same refresh until the new thumbnail shows (GUI thread and drawing thread).
void BM_LargePageThumbnailShown(benchmark::State& state)
{
    PagedWindow w(1, 30000);
    PagePreview* strip = w.frame.pagePreview();
    waitForThumbnails(strip);
    for (auto _ : state) {
        strip->refreshCurrentPage();
        waitForThumbnails(strip);
    }
}
BENCHMARK(BM_LargePageThumbnailShown)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A click on another tab of a 50-page document: the undo record, the canvas,
// the tabs, the page list and the combo box.
void BM_SwitchPage(benchmark::State& state)
{
    PagedWindow w(50, 200);
    int i = 0;
    for (auto _ : state)
        w.tabs()->changeActivePage((++i * 7) % 50);
}
BENCHMARK(BM_SwitchPage)->Unit(benchmark::kMillisecond)->Iterations(50);

// Adding a page from the tab bar, then undoing it: two figures per step.
void BM_AddPageAndUndo(benchmark::State& state)
{
    PagedWindow w(50, 200);
    for (auto _ : state) {
        w.tabs()->addPageItem(false);
        w.doc->actionManager()->undo();
    }
}
BENCHMARK(BM_AddPageAndUndo)->Unit(benchmark::kMillisecond)->Iterations(20);

// Moving a page and undoing the move.
void BM_MovePageAndUndo(benchmark::State& state)
{
    PagedWindow w(50, 200);
    for (auto _ : state) {
        w.tabs()->movePagePos(3, 40);
        w.doc->actionManager()->undo();
    }
}
BENCHMARK(BM_MovePageAndUndo)->Unit(benchmark::kMillisecond)->Iterations(20);

// Deleting the active page and undoing the delete.
void BM_DeletePageAndUndo(benchmark::State& state)
{
    PagedWindow w(50, 200);
    w.tabs()->changeActivePage(10);
    for (auto _ : state) {
        w.tabs()->deletePage();
        w.doc->actionManager()->undo();
    }
}
BENCHMARK(BM_DeletePageAndUndo)->Unit(benchmark::kMillisecond)->Iterations(20);

// The topic-link search pop-up: 1,000 result rows replace its list (goal 200 ms).
void BM_LinkSearchRows(benchmark::State& state)
{
    PagedWindow w(1, 10);
    DoubleLinkedDlg* popup = w.frame.commands<LinkCommands>()->searchPopup(true);
    QVector<DLinkedData> rows;
    for (int i = 0; i < 1000; ++i) {
        DLinkedData d;
        d.type = i % 5 ? 1 : 0;
        d.fileName = QStringLiteral("Project plan %1").arg(i / 10);
        d.pageName = QStringLiteral("Sheet %1").arg(i % 7);
        d.shapeID = i + 1;
        d.text = QStringLiteral("Quarterly budget review, topic number %1 of the list").arg(i);
        d.keyword = QStringLiteral("budget");
        rows << d;
    }
    popup->show();
    for (auto _ : state) {
        popup->setQueryResult(false, rows, true);
        QApplication::processEvents();
    }
    popup->hide();
}
BENCHMARK(BM_LinkSearchRows)->Unit(benchmark::kMillisecond)->Iterations(10);

// Showing the search pop-up with 20 rows (goal 100 ms).
void BM_LinkSearchShow(benchmark::State& state)
{
    PagedWindow w(1, 10);
    DoubleLinkedDlg* popup = w.frame.commands<LinkCommands>()->searchPopup(true);
    QVector<DLinkedData> rows;
    for (int i = 0; i < 20; ++i) {
        DLinkedData d;
        d.type = 1;
        d.shapeID = i + 1;
        d.text = QStringLiteral("Topic %1").arg(i);
        rows << d;
    }
    popup->setQueryResult(false, rows, true);
    for (auto _ : state) {
        popup->show();
        QApplication::processEvents();
        popup->hide();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LinkSearchShow)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
