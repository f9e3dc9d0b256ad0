// Import and export speed: a 10,000-topic FreeMind map read, built and laid out;
// the 30,000-topic map written to the office formats, as picture and as PDF;
// large Markdown files imported through the window.
#include "AppFrame.h"
#include "MarkdownForCanvas.h"
#include "AppWindow.h"
#include "BenchMain.h"
#include "BenchMaps.h"
#include "BenchMarkdown.h"
#include "CefMarkdownDialog.h"
#include "CefMarkdownView.h"
#include "CustomMsgBox.h"
#include "ImportCommands.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "ExportPackage.h"
#include "FreeMindImporter.h"
#include "FreeMindReader.h"
#include "JXDocumentIO.h"
#include "JXLayoutMindmap.h"
#include "ImportBuilder.h"
#include "ImportModel.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "MapPainter.h"
#include "WordExport.h"
#include "XLSDataEngine.h"
#include "XLSXDataEngine.h"
#include "ImageExport.h"
#include "PDFExporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <memory>

namespace {

// 10 main topics, each with 10 children with 99 grandchildren spread
// below: 10 + 100 + 9,890 = 10,000 nodes under the root, with notes,
// icons and links on some of them.
QByteArray bigMap(int nodes)
{
    QByteArray s = "<map version=\"1.0.1\">\n<node ID=\"root\" TEXT=\"Root\">\n";
    int made = 0;
    int id = 0;
    for (int a = 0; a < 10 && made < nodes; ++a) {
        s += "<node ID=\"n" + QByteArray::number(++id) + "\" TEXT=\"Main " + QByteArray::number(a)
             + "\" POSITION=\"" + (a % 2 ? "left" : "right") + "\">\n";
        ++made;
        for (int b = 0; b < 10 && made < nodes; ++b) {
            s += "<node ID=\"n" + QByteArray::number(++id) + "\" TEXT=\"Topic " + QByteArray::number(a) + "." + QByteArray::number(b) + "\">\n";
            ++made;
            const int per = (nodes - 110 + 99) / 100;
            for (int c = 0; c < per && made < nodes; ++c) {
                ++id;
                ++made;
                s += "<node ID=\"n" + QByteArray::number(id) + "\" TEXT=\"Leaf " + QByteArray::number(id) + " &amp; more\"";
                if (c % 10 == 0)
                    s += " LINK=\"https://example.org/" + QByteArray::number(id) + "\"";
                s += ">";
                if (c % 7 == 0)
                    s += "<icon BUILTIN=\"full-2\"/>";
                if (c % 13 == 0)
                    s += "<richcontent TYPE=\"NOTE\"><html><head/><body><p>Note " + QByteArray::number(id) + "</p></body></html></richcontent>";
                s += "</node>\n";
            }
            s += "</node>\n";
        }
        s += "</node>\n";
    }
    return s + "</node>\n</map>\n";
}

void BM_FreeMindImport10k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.mm");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bigMap(10000));
    f.close();
    int topics = 0;
    for (auto _ : state) {
        auto* doc = new JXDocument(false);
        FreeMindImporter imp(doc);
        if (!imp.importFreeMindFile(path))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc->firstPage());
        state.PauseTiming();
        topics = 0;
        for (JXPage* p : doc->pages())
            topics += p->topicCount();
        delete doc;
        state.ResumeTiming();
    }
    state.counters["topics"] = topics;
}
BENCHMARK(BM_FreeMindImport10k)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FreeMindParse10k(benchmark::State& state)
{
    const QByteArray data = bigMap(10000);
    for (auto _ : state) {
        ImpMap map;
        QString error;
        benchmark::DoNotOptimize(FreeMindReader::read(data, map, &error));
    }
}
BENCHMARK(BM_FreeMindParse10k)->Unit(benchmark::kMillisecond);

// The map the start-up benchmark opens: root, 30 children, 1,000
// grandchildren each (30,031 topics, no ids).
QByteArray wideMap()
{
    QByteArray data = "<map version=\"1.0.1\">\n<node TEXT=\"Main topic\">\n";
    for (int c = 0; c < 30; ++c) {
        data += "<node TEXT=\"Branch " + QByteArray::number(c) + "\">\n";
        for (int g = 0; g < 1000; ++g)
            data += "<node TEXT=\"Topic " + QByteArray::number(c) + "." + QByteArray::number(g) + "\"/>\n";
        data += "</node>\n";
    }
    return data + "</node>\n</map>\n";
}

// Read and build (with the first layout), reported as counters.
void BM_FreeMindImportWide30k(benchmark::State& state)
{
    const QByteArray data = wideMap();
    double readMs = 0, buildMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        auto* doc = new JXDocument(false);
        ImpMap map;
        QString error;
        clock.start();
        if (!FreeMindReader::read(data, map, &error))
            state.SkipWithError("read failed");
        readMs += clock.nsecsElapsed() / 1e6;
        clock.start();
        ImportBuilder::fill(doc, std::move(map));
        buildMs += clock.nsecsElapsed() / 1e6;
        state.PauseTiming();
        delete doc;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["readMs"] = readMs / n;
    state.counters["buildMs"] = buildMs / n;
}
BENCHMARK(BM_FreeMindImportWide30k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same map in our own format: loaded and laid out, for comparison with
// the import above.
void BM_NativeOpenWide30k(benchmark::State& state)
{
    QByteArray bytes;
    {
        auto* doc = new JXDocument(false);
        ImpMap map;
        QString error;
        FreeMindReader::read(wideMap(), map, &error);
        ImportBuilder::fill(doc, std::move(map));
        JXDocumentIO::saveBytes(doc, bytes, false, &error);
        delete doc;
    }
    for (auto _ : state) {
        auto* doc = new JXDocument(false);
        if (JXDocumentIO::loadBytes(doc, bytes, QString(), nullptr) != JXDocument::LoadOk) {
            state.SkipWithError("load failed");
            delete doc;
            break;
        }
        JXLayoutMindmap::placeAllShapes(doc->firstPage());
        state.PauseTiming();
        delete doc;
        state.ResumeTiming();
    }
    state.counters["fileKB"] = bytes.size() / 1024.0;
}
BENCHMARK(BM_NativeOpenWide30k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Office exports of the 30,000-topic map (3 pages), laid out as the open
// document is; each iteration writes the package and zips it into a file.
std::unique_ptr<JXDocument> laidOutMap()
{
    std::unique_ptr<JXDocument> doc(generatedDocument());
    for (int i = 0; i < doc->pageCount(); ++i)
        MapPainter::ensureLaidOut(doc->pageByIndex(i));
    return doc;
}

void BM_ExportDocx30k(benchmark::State& state)
{
    const auto doc = laidOutMap();
    QTemporaryDir dir;
    for (auto _ : state) {
        WordExport w(doc.get(), true);
        w.thumbnail = state.range(0) != 0;
        QString error;
        if (!w.Export(dir.filePath("work"), true) || !ExportPackage::zip(dir.filePath("out.docx"), w.outputFolder, &error))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = QFileInfo(dir.filePath("out.docx")).size();
}
BENCHMARK(BM_ExportDocx30k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportXlsx30k(benchmark::State& state)
{
    const auto doc = laidOutMap();
    QTemporaryDir dir;
    for (auto _ : state) {
        XLSXDataEngine x(doc.get());
        x.setOptions(state.range(0) != 0, false, true);
        const QString work = dir.filePath(QStringLiteral("work%1").arg(state.iterations()));
        QString error;
        if (!x.exportData(work, true) || !ExportPackage::zip(dir.filePath("out.xlsx"), work, &error))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = QFileInfo(dir.filePath("out.xlsx")).size();
}
BENCHMARK(BM_ExportXlsx30k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportXls30k(benchmark::State& state)
{
    const auto doc = laidOutMap();
    QTemporaryDir dir;
    for (auto _ : state) {
        XLSDataEngine x(doc.get(), true);
        if (!x.exportData(dir.filePath("out.xls"), true))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_ExportXls30k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Export of the 30,000-topic page. PeakMB is the highest resident memory
// during the export above the memory before it (the kernel's high-water mark
// is reset first).
double statusMB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The largest resolution the image export allows (at most 3000 dpi) that
// keeps the picture of the page within the picture limit (200 megapixels).
int largestDpi(JXPage* page)
{
    int lo = 1, hi = 3000;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const QSize s = ImageExport::imageSize(page, QSizeF(), 0x40050, mid, mid, 40);
        if (s.isValid())
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void BM_ExportPicture30k(benchmark::State& state)
{
    const QString suffix = state.range(0) == 0 ? QStringLiteral("png") : QStringLiteral("jpg");
    LargePage big;
    QTemporaryDir dir;
    const int dpi = largestDpi(big.page);
    const QSize size = ImageExport::imageSize(big.page, QSizeF(), 0x40050, dpi, dpi, 40);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = statusMB("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        if (!ImageExport::exportImage(big.page, dir.filePath("map." + suffix), Qt::white, QSizeF(), 0x40050, dpi,
                                      dpi, 40))
            state.SkipWithError("export failed");
        peak = std::max(peak, statusMB("VmHWM:") - before);
    }
    state.counters["dpi"] = dpi;
    state.counters["megapixels"] = double(size.width()) * size.height() / 1e6;
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
    state.counters["PeakMB"] = peak;
    state.counters["FileMB"] = QFileInfo(dir.filePath("map." + suffix)).size() / 1048576.0;
}
BENCHMARK(BM_ExportPicture30k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPdf30k(benchmark::State& state)
{
    LargePage big;
    QTemporaryDir dir;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = statusMB("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        PDFExporter exporter(big.doc, false);
        exporter.setOptions(0, false, true, false, true);
        if (!exporter.saveDocumentToPDF(dir.filePath("map.pdf")))
            state.SkipWithError("export failed");
        peak = std::max(peak, statusMB("VmHWM:") - before);
    }
    state.counters["PeakMB"] = peak;
    state.counters["FileMB"] = QFileInfo(dir.filePath("map.pdf")).size() / 1048576.0;
}
BENCHMARK(BM_ExportPdf30k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The window of the Markdown imports, with its page loaded ahead (as File >
// Import does while the file is picked). Null when no web engine runs here.
QMainWindow* g_importWindow = nullptr;

QMainWindow* importWindow()
{
    if (!g_importWindow) {
        if (!CefMarkdownDialog::webEngineAvailable())
            return nullptr;
        g_importWindow = makeMainWindow().release();
        g_importWindow->resize(1600, 1000);
        g_importWindow->show();
        AppFrame::of(g_importWindow)->get<MarkdownForCanvas>()->prepareMarkdownPage();
        CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(g_importWindow);
        QElapsedTimer waited;
        waited.start();
        while (!dialog->isPageReady() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return g_importWindow;
}

// A Markdown file of 1, 2 or 5 MB (second arg) of list lines (first arg 0) or
// of mixed Markdown (1) imported as File > Import does: the page renders it,
// the rows become the new map's topics. stall_ms is the longest the window's
// event loop stayed away meanwhile (a timer of 10 ms that could not run),
// convert_stall_ms the longest before the map is built (the page's work and
// the reading of the rows), shown_ms the window's first drawing of the new map
// once the import has returned.
void BM_MarkdownFileImport(benchmark::State& state)
{
    const bool mixed = state.range(0) != 0;
    const int megabytes = int(state.range(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.md"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(markdownOfSize(megabytes << 20, mixed)) < 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    QMainWindow* window = importWindow();
    if (!window) {
        state.SkipWithError("no web engine");
        return;
    }
    AppFrame* frame = AppFrame::of(window);
    QElapsedTimer beat;
    qint64 last = 0;
    double stall = 0;
    double convertStall = 0;
    bool building = false;
    int topics = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = beat.nsecsElapsed();
        stall = std::max(stall, (now - last) / 1e6);
        if (!building)
            convertStall = std::max(convertStall, (now - last) / 1e6);
        last = now;
        // A failure's message is answered at once; the run then has no topics.
        if (auto* box = qobject_cast<CustomMsgBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    // The page's answer and the rows read from it, from the start.
    CefMarkdownView* view = CefMarkdownDialog::reusable(window)->view();
    double pageMs = 0, rowsMs = 0, endMs = 0, shownMs = 0;
    const QMetaObject::Connection answered =
        QObject::connect(view, &CefMarkdownView::htmlReceived, [&] { pageMs += beat.nsecsElapsed() / 1e6; });
    const QMetaObject::Connection read = QObject::connect(CefMarkdownDialog::reusable(window), &CefMarkdownDialog::outputHtml,
                                                         [&] {
                                                             rowsMs += beat.nsecsElapsed() / 1e6;
                                                             const qint64 now = beat.nsecsElapsed();
                                                             convertStall = std::max(convertStall, (now - last) / 1e6);
                                                             building = true;
                                                         });
    for (auto _ : state) {
        beat.start();
        last = 0;
        building = false;
        tick.start();
        const bool ok = frame->commands<ImportCommands>()->importOutlineFile(path, true);
        tick.stop();
        stall = std::max(stall, (beat.nsecsElapsed() - last) / 1e6);
        endMs += beat.nsecsElapsed() / 1e6;
        // the new map's first drawing and what else the import left to the event loop
        QElapsedTimer drawn;
        drawn.start();
        QCoreApplication::processEvents();
        shownMs += drawn.nsecsElapsed() / 1e6;
        state.PauseTiming();
        JXDocument* doc = frame->mdiView()->document();
        topics = ok && doc ? doc->firstPage()->topicCount() : 0;
        if (doc) {
            doc->setModified(false, false);
            frame->tabStrip()->closeDocument(doc);
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    QObject::disconnect(answered);
    QObject::disconnect(read);
    const double n = std::max<double>(1, state.iterations());
    state.counters["topics"] = topics;
    state.counters["stall_ms"] = stall;
    state.counters["convert_stall_ms"] = convertStall;
    state.counters["page_ms"] = pageMs / n;
    state.counters["rows_ms"] = (rowsMs - pageMs) / n;
    state.counters["map_ms"] = (endMs - rowsMs) / n;
    state.counters["shown_ms"] = shownMs / n;
}
BENCHMARK(BM_MarkdownFileImport)
    ->ArgsProduct({{0, 1}, {1, 2, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The engine refuses to start as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return runQtBenchmarks(argc, argv, [] {
        delete g_importWindow;
        g_importWindow = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}
