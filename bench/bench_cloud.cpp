// Web views: the first page of the run (the web engine loads on demand) and
// later pages, from show to the page's load end.
#include "BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <unistd.h>

#include "CefBrowserBase.h"
#include "CefViewHandler.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "NoteExportDialog.h"
#include "SensitiveData.h"
#include "WebLoginDialog.h"
#include "WebPhotoPage.h"
#include "WebUserCenterDialog.h"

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

// How long opening a service dialog holds the window: building it, showing
// it and the events that follow at once (its page loads afterwards). The
// first run of a kind includes loading the web engine. Arg: 0 sign-in,
// 1 account centre, 2 note export, 3 phone picture page.
void BM_WebDialogOpens(benchmark::State& state)
{
    static MainWindow* window = nullptr;
    if (!window) {
        // A loopback address nobody answers: the page shows its error page.
        JXVersion::s_accountURL = QStringLiteral("http://127.0.0.1:9/");
        SensitiveData::s_noteServiceUrl = QStringLiteral("http://127.0.0.1:9");
        SensitiveData::s_photoPageUrl = QStringLiteral("http://127.0.0.1:9/photo");
        window = new MainWindow;
        window->resize(1200, 800);
        window->show();
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QWidget* dialog = nullptr;
        switch (state.range(0)) {
        case 0: dialog = new WebLoginDialog(window); break;
        case 1: dialog = new WebUserCenterDialog(2, window); break;
        case 2: dialog = new CefYoudaoNoteDialog(window, window); break;
        default: dialog = new WebPhotoPage(window); break;
        }
        if (auto* page = qobject_cast<WebPhotoPage*>(dialog))
            page->stack()->setCurrentIndex(1);
        dialog->show();
        QCoreApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        dialog->hide();
        delete dialog;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_WebDialogOpens)->DenseRange(0, 3)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The engine refuses to start as root with its sandbox on.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return runQtBenchmarks(argc, argv, [] {
        if (!g_folder.isEmpty())
            QDir(g_folder).removeRecursively();
        QDir().rmdir(QCoreApplication::applicationDirPath() + QStringLiteral("/Config"));
    });
}
