// Web views: the first page of the run (the web engine loads on demand) and
// later pages, from show to the page's load end.
#include "AppFrame.h"
#include "AppWindow.h"
#include "BenchMain.h"
#include "BenchMarkdown.h"
#include "BenchMaps.h"
#include "ShareDlg.h"
#include "BenchWeb.h"
#include "BenchMaps.h"
#include "PublishNetWorkManager.h"
#include "UserPublishDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QProcess>
#include <QtTest/QTest>

#include <cstdio>
#include <memory>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "CefBrowserBase.h"
#include "CefMarkdownDialog.h"
#include "CefMarkdownView.h"
#include "CefViewHandler.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "NoteExportDialog.h"
#include "NpsDialog.h"
#include "SensitiveData.h"
#include "WebLoginDialog.h"
#include "CefMessagePushDlg.h"
#include "LoginDialog.h"
#include "RegistDialog.h"
#include "TeamDialogs.h"
#include "WebPhotoPage.h"
#include "WebCommands.h"
#include "WebUserCenterDialog.h"
#include "JXDocument.h"
#include "CloudFileTree.h"
#include <QJsonDocument>
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"

#include <QBuffer>
#include <algorithm>
#include <QImage>
#include <QTemporaryDir>

namespace {

QString g_folder;

QString pageAddress()
{
    if (g_folder.isEmpty()) {
        g_folder = QCoreApplication::applicationDirPath()
                   + QStringLiteral("/Config/bench-web-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(g_folder);
        QFile file(g_folder + QStringLiteral("/page.html"));
        if (file.open(QIODevice::WriteOnly))
            file.write("<!DOCTYPE html><html><body><h1>Page</h1><p>text</p></body></html>");
    }
    return QUrl::fromLocalFile(g_folder + QStringLiteral("/page.html")).toString();
}

// Shows one outline-type view of the local page; true when it loaded.
bool showOnePage(benchmark::State& state)
{
    // Windows as the program makes them: raster, no OpenGL.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QWidget window;
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    auto* view = new CefBrowserBase(&window, &window, 17, pageAddress());
    layout->addWidget(view);
    QElapsedTimer clock;
    clock.start();
    window.show();
    if (!view->client())
        return false;
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(view->client(), &CefViewHandler::cefLoadFinished, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!loaded)
        return false;
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    return true;
}

// The first run (one iteration) includes loading the web engine; the second
// shows how long a later page takes.
void BM_WebPage(benchmark::State& state)
{
    for (auto _ : state) {
        if (!showOnePage(state)) {
            state.SkipWithError("the page did not load");
            break;
        }
    }
}
BENCHMARK(BM_WebPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WebPage)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Memory of the program with the engine's helper processes (proportional
// memory): before any web view, with one page shown, and after the last
// view closed, with the time until the page's share went back (at most a
// minute: what stays is the engine, kept for the run).
void BM_WebViewMemoryReturns(benchmark::State& state)
{
    for (auto _ : state) {
        const qint64 before = memoryTreeKiB();
        const qint64 anonBefore = memoryTreeKiB("Anonymous");
        qint64 shown = 0;
        qint64 anonShown = 0;
        {
            QWidget window;
            window.resize(800, 600);
            auto* layout = new QVBoxLayout(&window);
            auto* view = new CefBrowserBase(&window, &window, 17, pageAddress());
            layout->addWidget(view);
            window.show();
            bool loaded = false;
            if (view->client())
                QObject::connect(view->client(), &CefViewHandler::cefLoadFinished, [&] { loaded = true; });
            if (!runUntil([&] { return loaded; }, 30000)) {
                state.SkipWithError("the page did not load");
                break;
            }
            shown = memoryTreeKiB();
            anonShown = memoryTreeKiB("Anonymous");
        }
        QElapsedTimer clock;
        clock.start();
        // Back when the page's renderer has gone (its share is most of the
        // page's memory); the engine's library and zygote stay for the run.
        QElapsedTimer sampled;
        sampled.start();
        const bool returned = runUntil([&] {
            if (sampled.elapsed() < 250)
                return false;
            sampled.restart();
            return !memoryByKindKiB().contains("renderer");
        }, 60000);
        if (!returned) {
            QStringList kept;
            const QHash<QByteArray, qint64> kinds = memoryByKindKiB();
            for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
                kept << QStringLiteral("%1 %2 MiB").arg(QString::fromLatin1(it.key())).arg(it.value() / 1024);
            const QString why = QStringLiteral("the page's renderer was still there after 60 s (now %1)")
                                    .arg(kept.join(QStringLiteral(", ")));
            state.SkipWithError(why.toUtf8().constData());
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["before_MiB"] = before / 1024.0;
        state.counters["shown_MiB"] = shown / 1024.0;
        state.counters["closed_MiB"] = memoryTreeKiB() / 1024.0;
        // Memory no file backs (the engine's library pages are shared and can be dropped).
        state.counters["anon_before_MiB"] = anonBefore / 1024.0;
        state.counters["anon_shown_MiB"] = anonShown / 1024.0;
        state.counters["anon_closed_MiB"] = memoryTreeKiB("Anonymous") / 1024.0;
    }
}
BENCHMARK(BM_WebViewMemoryReturns)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window the dialog benchmarks open their dialogs on; service
// addresses point at a loopback port nobody answers (error pages).
QMainWindow* g_dialogWindow = nullptr;

QMainWindow* dialogWindow()
{
    QMainWindow*& window = g_dialogWindow;
    if (!window) {
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        JXVersion::s_accountURL = QStringLiteral("http://127.0.0.1:9/");
        SensitiveData::s_noteServiceUrl = QStringLiteral("http://127.0.0.1:9");
        SensitiveData::s_photoPageUrl = QStringLiteral("http://127.0.0.1:9/photo");
        SensitiveData::s_surveyUrl = QStringLiteral("http://127.0.0.1:9");
        window = makeMainWindow().release();
        window->resize(1200, 800);
        window->show();
    }
    return window;
}

// Closes that window while the application lives: the phone page it keeps
// holds a web page, which must go before the engine does.
void closeDialogWindow()
{
    delete g_dialogWindow;
    g_dialogWindow = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct DialogOpening
{
    double openMs = 0;  // building and showing it, with the events that follow at once
    double stallMs = 0; // the longest the window's event loop stayed away
    bool started = false; // each shown browser was made and its page started
};

// Opens one service dialog (0 sign-in, 1 account centre, 2 note export, 3
// phone picture page: side panel page 5, made at its first opening and kept,
// 4 the satisfaction survey, non-modal as the window shows it, 5 message centre)
// and runs the window's event loop until each of its browsers is made and has
// started its page (at most 5 s), then closes it. openMs < 0: nothing opened;
// started false: no browser shown, or one did not start its page in time.
DialogOpening openServiceDialog(QMainWindow* window, int kind)
{
    DialogOpening result;
    QElapsedTimer clock;
    clock.start();
    QWidget* dialog = nullptr;
    switch (kind) {
    case 0: dialog = new WebLoginDialog(window); break;
    case 1: dialog = new WebUserCenterDialog(2, window); break;
    case 2: dialog = new CefYoudaoNoteDialog(window, window); break;
    case 4: {
        auto* survey = new NpsDialog(window, window, NpsIdentity());
        survey->setModal(false);
        dialog = survey;
        break;
    }
    case 5: dialog = new CefMessagePushDlg(window); break;
    default: break;
    }
    if (dialog) {
        dialog->show();
    } else if (kind == 3) {
        // The phone page as a user reaches it: side panel page 5 (home
        // market) of a window with a map, showing its transfer page.
        static bool mapOpen = false;
        if (!mapOpen) {
            mapOpen = true;
            AppFrame::of(window)->mdiView()->newDocument(QString());
            QCoreApplication::processEvents();
            clock.restart();
        }
        const int language = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 4;
        AppFrame::of(window)->showSidePanelPage(5, true);
        JXVersion::s_langPackingID = language;
        if (WebPhotoPage* page = AppFrame::of(window)->commands<WebCommands>()->webPhotoPage()) {
            page->stack()->setCurrentIndex(1);
            dialog = page;
        }
    }
    if (!dialog) {
        result.openMs = -1;
        return result;
    }
    // A page has started once the engine reports its load start; the side
    // panel's kept page did at an earlier opening and still has its address.
    const auto views = dialog->findChildren<CefBrowserBase*>();
    QSet<CefBrowserBase*> started;
    for (CefBrowserBase* v : views)
        if (v->hasBrowserHost() && v->currentUrl().isValid())
            started.insert(v);
    QObject watch;
    QSet<CefViewHandler*> watched;
    const auto watchClients = [&] {
        for (CefBrowserBase* v : views)
            if (v->client() && !watched.contains(v->client())) {
                watched.insert(v->client());
                QObject::connect(v->client(), &CefViewHandler::cefLoadStarted, &watch, [&started, v] { started.insert(v); });
            }
    };
    watchClients();
    QCoreApplication::processEvents();
    result.openMs = clock.nsecsElapsed() / 1e6;
    QElapsedTimer beat;
    beat.start();
    qint64 last = 0;
    result.stallMs = result.openMs;
    auto ready = [&] {
        int shown = 0;
        for (CefBrowserBase* v : views) {
            if (!v->isVisible())
                continue;
            ++shown;
            if (!v->hasBrowserHost() || !started.contains(v))
                return false;
        }
        return shown > 0;
    };
    while (beat.elapsed() < 5000 && !ready()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        watchClients();
        const qint64 now = beat.nsecsElapsed();
        result.stallMs = std::max(result.stallMs, double(now - last) / 1e6);
        last = now;
    }
    result.started = ready();
    if (qobject_cast<WebPhotoPage*>(dialog)) {
        // The page stays in the side panel, as in the program.
        AppFrame::of(window)->showSidePanelPage(1, false);
    } else {
        dialog->hide();
        delete dialog;
    }
    QCoreApplication::processEvents();
    return result;
}

const char kFirstDialogArg[] = "--first-dialog=";
const char kFirstDialogChildVariable[] = "RAMIFLOW_BENCH_FIRST_DIALOG";

// How long opening a service dialog holds the window once the engine runs
// (the first iteration of the process's first kind starts it), and, as the
// counter stall_ms, the longest the window stays blocked until its browser
// is made and has started its page; first_open_ms is the first iteration's
// open time. Arg as openServiceDialog.
void BM_WebDialogOpens(benchmark::State& state)
{
    QMainWindow* window = dialogWindow();
    double longest = 0;
    double first = -1;
    for (auto _ : state) {
        const DialogOpening opening = openServiceDialog(window, int(state.range(0)));
        if (opening.openMs < 0) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        if (!opening.started) {
            state.SkipWithError("the dialog's browser did not start its page");
            break;
        }
        state.SetIterationTime(opening.openMs / 1e3);
        longest = std::max(longest, opening.stallMs);
        if (first < 0)
            first = opening.openMs;
    }
    state.counters["stall_ms"] = longest;
    state.counters["first_open_ms"] = first;
}
BENCHMARK(BM_WebDialogOpens)->DenseRange(0, 5)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first web dialog of a run: each iteration starts this program afresh
// (kFirstDialogArg), which shows the main window, lets it settle and opens
// one dialog of the kind; the time is the longest block of the window's
// event loop from the click until the dialog's browser has started its
// page (the engine starts inside it). Counters: the worst block and how
// long building and showing the dialog took.
void BM_FirstWebDialogOpens(benchmark::State& state)
{
    double worst = 0;
    double open = 0;
    static QTemporaryDir firstDialogConfig;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A configuration of its own, kept from one child to the next as a
        // user's is (the engine's profile folder exists after the first).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("RAMIFLOW_CONFIG_DIR"), firstDialogConfig.path());
        environment.insert(QString::fromLatin1(kFirstDialogChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kFirstDialogArg) + QString::number(state.range(0))});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            child.kill();
            child.waitForFinished();
            state.SkipWithError("the child did not open the dialog and start its page");
            break;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2) {
            state.SkipWithError("the child reported no figures");
            break;
        }
        const double stall = figures.at(0).toDouble();
        state.SetIterationTime(stall / 1e3);
        worst = std::max(worst, stall);
        open = std::max(open, figures.at(1).toDouble());
    }
    state.counters["worst_stall_ms"] = worst;
    state.counters["open_ms"] = open;
}
BENCHMARK(BM_FirstWebDialogOpens)->DenseRange(0, 5)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The child of BM_FirstWebDialogOpens: prints "stall open" in ms.
int firstDialogChild(int kind)
{
    QMainWindow* window = dialogWindow();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    // Start-up work after the first paint is not the dialog's.
    runUntil([] { return false; }, 1500);
    const DialogOpening opening = openServiceDialog(window, kind);
    closeDialogWindow();
    if (opening.openMs < 0)
        return 1;
    if (!opening.started) {
        std::fprintf(stderr, "the dialog's browser did not start its page\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", opening.stallMs, opening.openMs);
    return 0;
}
QString writeMarkdownFile(const QTemporaryDir& dir, int lines)
{
    const QString path = dir.filePath(QStringLiteral("big.md"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(markdownLines(lines)) < 0)
        return {};
    return path;
}

// One import through the dialog; the page's load end, the rows and the end in
// ms from the start of exec. False when the page did not render the file.
struct ImportTimes
{
    double loaded = 0;
    double end = 0;
    int rows = 0;
};
bool importOnce(CefMarkdownDialog& dialog, const QString& path, ImportTimes& times)
{
    QElapsedTimer clock;
    const QMetaObject::Connection load = QObject::connect(dialog.view(), &CefMarkdownView::loadFinished, &dialog,
                                                          [&] { times.loaded += clock.nsecsElapsed() / 1e6; });
    const QMetaObject::Connection rows =
        QObject::connect(&dialog, &CefMarkdownDialog::outputHtml, &dialog,
                         [&](QString, MdDataSheet& sheet, QString, bool) { times.rows = sheet.count(); });
    dialog.loadMarkdownFile(path);
    clock.start();
    dialog.exec();
    times.end = clock.nsecsElapsed() / 1e6;
    QObject::disconnect(load);
    QObject::disconnect(rows);
    return dialog.outcome() == CefMarkdownDialog::Imported;
}

// A 5,000-line file from the hand-over to the page to the rows (render and
// rows), each with a page of its own. Second arg 0: the first import of a run
// (page load included; the first iteration also starts the web engine);
// 1: a page loaded ahead (File > Import loads it while the file is picked).
void BM_MarkdownImport(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeMarkdownFile(dir, int(state.range(0)));
    const bool prepared = state.range(1) != 0;
    QWidget window;
    ImportTimes times;
    for (auto _ : state) {
        CefMarkdownDialog dialog(&window, &window);
        if (prepared) {
            dialog.preparePage();
            QElapsedTimer waited;
            waited.start();
            while (!dialog.isPageReady() && waited.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (path.isEmpty() || (prepared && !dialog.isPageReady()) || !importOnce(dialog, path, times)) {
            state.SkipWithError("the page did not render the file");
            break;
        }
        state.SetIterationTime(times.end / 1e3);
    }
    state.counters["rows"] = times.rows;
    if (!prepared)
        state.counters["page_loaded_ms"] = times.loaded / qMax<double>(1, state.iterations());
}
BENCHMARK(BM_MarkdownImport)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A file of about 2 MB.
BENCHMARK(BM_MarkdownImport)->Args({50000, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Later imports of the run: the window's dialog keeps its loaded page.
void BM_MarkdownImportAgain(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeMarkdownFile(dir, int(state.range(0)));
    QWidget window;
    CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(&window);
    ImportTimes times;
    if (path.isEmpty() || !importOnce(*dialog, path, times)) {
        state.SkipWithError("the page did not render the file");
        return;
    }
    for (auto _ : state) {
        if (!importOnce(*dialog, path, times)) {
            state.SkipWithError("the page did not render the file");
            break;
        }
        state.SetIterationTime(times.end / 1e3);
    }
    state.counters["rows"] = times.rows;
}
BENCHMARK(BM_MarkdownImportAgain)->Arg(5000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The rows alone from the page's HTML of a 5,000-line file (the program's share).
QString renderedHtml(int lines)
{
    QString html;
    for (int i = 0; i < lines / 20; ++i)
        html += QStringLiteral("<h1>Section %1</h1>\n<h2>Part</h2>\n<ul>\n<li>item <strong>%1</strong> with "
                               "<a href=\"https://example.org/%1\">a link</a></li>\n<li>two</li>\n</ul>\n"
                               "<p>A paragraph with <em>emphasis</em>, <code>code</code> and "
                               "<span class=\"editormd-tex\">x^2</span> inline.</p>\n"
                               "<pre><code>int main() { return 0; }\n</code></pre>\n"
                               "<table><thead><tr><th>a</th></tr></thead><tbody><tr><td>1</td></tr></tbody></table>\n"
                               "<p class=\"editormd-tex\">\\frac{a}{b}</p>\n<blockquote>\n<p>a quote</p>\n</blockquote>\n")
                    .arg(i);
    return html;
}

void BM_MarkdownRows(benchmark::State& state)
{
    const QString html = renderedHtml(int(state.range(0)));
    CefMarkdownView view(nullptr, nullptr, 13, QString());
    for (auto _ : state) {
        view.cefExportToMap(html);
        benchmark::DoNotOptimize(view.rows().count());
    }
    state.counters["rows"] = view.rows().count();
}
BENCHMARK(BM_MarkdownRows)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The rows of a file of range(0) lines become the new map's topics (one undo
// step, laid out once), in one go or (range(1)) as the import builds them:
// topic texts made ahead, then in pieces. longest_piece_ms is the longest time
// between two of the build's pauses.
void BM_MarkdownRowsToMap(benchmark::State& state)
{
    CefMarkdownView rows(nullptr, nullptr, 13, QString());
    rows.cefExportToMap(renderedHtml(int(state.range(0))));
    const bool pieces = state.range(1) != 0;
    if (pieces)
        JXView::prepareMarkdownTexts(rows.rows());
    int topics = 0;
    double longest = 0;
    QElapsedTimer clock;
    const JXView::BuildPause pause = [&](int done, int total) {
        longest = std::max(longest, clock.nsecsElapsed() / 1e6);
        clock.restart();
    };
    for (auto _ : state) {
        state.PauseTiming();
        JXView view;
        JXDocument* doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        view.addMainIdea();
        state.ResumeTiming();
        clock.start();
        topics = view.insertMarkdownData(rows.rows(), false, true, false, pieces ? pause : JXView::BuildPause());
        longest = std::max(longest, clock.nsecsElapsed() / 1e6);
        state.PauseTiming();
        view.removeDocument(doc);
        state.ResumeTiming();
    }
    state.counters["topics"] = topics;
    state.counters["longest_piece_ms"] = longest;
}
BENCHMARK(BM_MarkdownRowsToMap)->Args({5000, 0})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// An edited formula becomes the topic's picture (one undo step each).
void BM_FormulaPicture(benchmark::State& state)
{
    QImage image(240, 60, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString data = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    JXView view;
    JXDocument* doc = view.newDocument(false, -1);
    view.setActDocument(doc, false);
    view.addMainIdea();
    JXMMShape* root = view.page()->centerTopic(true);
    view.selectObject(root, false);
    view.insertMathFormula(QStringLiteral("x^2"), data, QStringLiteral("png"), true);
    int i = 0;
    for (auto _ : state) {
        view.selectObject(root, false);
        view.insertMathFormula(QStringLiteral("x^%1").arg(++i), data, QStringLiteral("png"), false);
    }
    view.removeDocument(doc);
}
BENCHMARK(BM_FormulaPicture)->Unit(benchmark::kMillisecond);

// The publish dialog, from the call to its first exposed frame.
void BM_PublishDialogOpens(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        UserPublishDialog dialog(nullptr, QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("7"),
                                 QStringLiteral("jdoe/Personal/Plan.rmfx"), false, false);
        dialog.setTitleText(QStringLiteral("Plan"));
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            state.SkipWithError("dialog not shown");
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_PublishDialogOpens)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Writing the publish package of a three-page map (SVG pages, pictures,
// outline and page list) on the window's thread.
void BM_PublishPackage(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument(int(state.range(0))));
    doc->setFileName(QStringLiteral("Plan"));
    for (auto _ : state) {
        PublishNetWorkManager client;
        QElapsedTimer timer;
        timer.start();
        const bool ok = client.buildPackage(doc.get());
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!ok || client.m_target.uploadFiles.size() < 8)
            state.SkipWithError("package not written");
    }
}
BENCHMARK(BM_PublishPackage)->Arg(30)->Arg(300)->Arg(3000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// The native account dialogs: from construction until the shown dialog has
// been painted once (the window's frame made before, as in the program).
std::unique_ptr<QMainWindow> g_accountWindow;

QMainWindow* accountDialogWindow()
{
    if (!g_accountWindow)
        g_accountWindow = makeMainWindow();
    return g_accountWindow.get();
}

template <class Make>
void openAccountDialog(benchmark::State& state, Make make)
{
    AppFrame* frame = AppFrame::of(accountDialogWindow());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QDialog> dialog = make(frame);
        dialog->show();
        dialog->repaint();
        QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        dialog->hide();
    }
}

void BM_LegacyLoginDialogOpen(benchmark::State& state)
{
    openAccountDialog(state, [](AppFrame* frame) { return std::make_unique<LoginDialog>(frame, false); });
}
BENCHMARK(BM_LegacyLoginDialogOpen)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LegacyTeamDialogOpen(benchmark::State& state)
{
    openAccountDialog(state, [](AppFrame*) { return std::make_unique<FindTeamJoinDialog>("a@b.c", "1", "T"); });
}
BENCHMARK(BM_LegacyTeamDialogOpen)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LegacySignUpDialogOpen(benchmark::State& state)
{
    openAccountDialog(state, [](AppFrame*) { return std::make_unique<RegistDialog>(); });
}
BENCHMARK(BM_LegacySignUpDialogOpen)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The engine refuses to start as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A child of BM_FirstWebDialogOpens opens its dialog and nothing else:
    // a program started below it never runs the benchmarks again.
    const bool child = qEnvironmentVariableIsSet(kFirstDialogChildVariable);
    for (int i = 1; i < argc; ++i)
        if (child && std::strncmp(argv[i], kFirstDialogArg, std::strlen(kFirstDialogArg)) == 0) {
            const int kind = std::atoi(argv[i] + std::strlen(kFirstDialogArg));
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            return firstDialogChild(kind);
        }
    if (child)
        return 2;
    return runQtBenchmarks(argc, argv, [] {
        closeDialogWindow();
        g_accountWindow.reset();
        if (!g_folder.isEmpty())
            QDir(g_folder).removeRecursively();
        QDir().rmdir(QCoreApplication::applicationDirPath() + QStringLiteral("/Config"));
    });
}

// A folder listing of n files (and 20 folders) from the reply's bytes to the
// filled cloud file tree; the goal is 1,000 files within 200 ms.
static void BM_CloudTreeListing(benchmark::State& state)
{
    const int files = int(state.range(0));
    QByteArray body = R"({"status":"success","data":{"folders":[)";
    for (int i = 0; i < 20; ++i)
        body += (i ? "," : "") + QByteArray(R"({"prefix":"jdoe/Personal/Docs/F)") + QByteArray::number(i) + "/\"}";
    body += R"(],"files":[)";
    for (int i = 0; i < files; ++i)
        body += (i ? "," : "") + QByteArray(R"({"key":"jdoe/Personal/Docs/Plan )") + QByteArray::number(i)
                + R"(.rmfx","lastModified":"2024-05-01T10:)" + QByteArray::number(10 + i % 50)
                + R"(:00Z","eTag":"e","size":1234,"publish":"pass","price":"1","work_id":7})";
    body += "]}}";
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CloudFileTree tree;
        tree.currentPrefix = QStringLiteral("jdoe/Personal/Docs/");
        tree.parseCloudFileList(QJsonDocument::fromJson(body), QStringLiteral("jdoe"));
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (tree.nodeCount() != files + 21)
            state.SkipWithError("listing not parsed");
    }
}
BENCHMARK(BM_CloudTreeListing)->Arg(1000)->Arg(10000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A version list from its array to the drawn list of a scrolled page: goal
// 1,000 versions within 200 ms.
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include "HistoryPage.h"
void BM_HistoryListFill(benchmark::State& state)
{
    const int count = int(state.range(0));
    QJsonArray versions;
    for (int i = 0; i < count; ++i)
        versions.append(QJsonObject{{QStringLiteral("id"), i},
                                    {QStringLiteral("created_at"), QStringLiteral("2026-01-%1 10:%2:00").arg(1 + i % 28).arg(i % 60)},
                                    {QStringLiteral("description"), QStringLiteral("Saved manually %1").arg(i)}});
    QScrollArea area;
    area.resize(360, 720);
    area.setWidgetResizable(true);
    auto* list = new HistoryList(nullptr);
    area.setWidget(list);
    area.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list->setVersions(versions);
        area.grab();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (list->items().size() != count)
            state.SkipWithError("versions not listed");
    }
}
BENCHMARK(BM_HistoryListFill)->Arg(1000)->Arg(10000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
// ---- share packages
// Writing the share package of a map of n topics on 3 pages on the window's
// thread, one file per event-loop turn as the share does: the figure is the
// longest turn (one page's SVG or its 400 x 282 picture); the whole package
// takes about three times the SVG and picture turns together.
static void BM_SharePackageWrite(benchmark::State& state)
{
    std::unique_ptr<JXDocument> doc(generatedDocument(int(state.range(0))));
    QTemporaryDir dir;
    JXDocument::svg_tempFolder = dir.path() + QLatin1Char('/');
    JXDocument::svg_url = QStringLiteral("https://bucket.example/share/42/abc/");
    doc->initSvgData();
    for (auto _ : state) {
        qint64 longest = 0;
        QElapsedTimer timer;
        for (int i = 0; i < doc->pageCount(); ++i) {
            JXPage* page = doc->pageByIndex(i);
            const QString svg = i == 0 ? QStringLiteral("main.svg") : QStringLiteral("page%1.svg").arg(i);
            timer.start();
            doc->saveToSvg(JXDocument::svg_tempFolder + svg, true, false, false, page, false);
            longest = std::max(longest, timer.nsecsElapsed());
            timer.start();
            page->toBitmap(QColor(Qt::white), QSize(400, 282), 80, 20, false)
                .save(JXDocument::svg_tempFolder + QStringLiteral("p%1.png").arg(i), "PNG");
            longest = std::max(longest, timer.nsecsElapsed());
        }
        state.SetIterationTime(longest / 1e9);
    }
    JXDocument::svg_tempFolder.clear();
    JXDocument::svg_url.clear();
}
BENCHMARK(BM_SharePackageWrite)->Arg(30)->Arg(300)->Arg(3000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The share dialog from construction to its first paint, with a link and a
// three-page package (the QR code of the link is made on the way).
static void BM_ShareDialogOpens(benchmark::State& state)
{
    JXVersion::s_langPackingID = int(state.range(0));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ShareDlg dialog(nullptr);
        dialog.setWindowTitle(QStringLiteral("Share: Plan.rmfx"));
        dialog.setShareLink(QStringLiteral("https://share.example/s/8f3a2c"));
        dialog.setShareTitle(QStringLiteral("Plan"));
        dialog.setSharePackage(QStringLiteral("share/42/abc/"), 3);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            state.SkipWithError("dialog not shown");
        QCoreApplication::processEvents();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    JXVersion::s_langPackingID = 1;
}
BENCHMARK(BM_ShareDialogOpens)->Arg(1)->Arg(4)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
