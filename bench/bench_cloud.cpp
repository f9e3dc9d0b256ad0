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
#include <QVBoxLayout>

#include <unistd.h>

#include "CefBrowserBase.h"
#include "CefViewHandler.h"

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
