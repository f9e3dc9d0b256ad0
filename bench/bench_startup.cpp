// Start-up cost of the whole program, started as a child process: CPU time
// (user + system), peak memory and the time from the start to the first paint
// of an empty window, and of a 30,000-topic FreeMind map opened from the
// command line. The program quits after that paint and prints its time
// (RAMIFLOW_EXIT_AFTER_SHOWN=1). Runs under the offscreen platform, and under
// an Xvfb of its own when Xvfb is installed.
// Targets: empty window <= 0.35 s CPU and <= 100 MB; the map <= 0.5 s and
// <= 130 MB, drawn <= 1 s after the start. A 5,000-line Markdown file named
// on the command line is imported through the Markdown page (no page loaded
// ahead by an earlier import): import_s is its map drawn, less the empty
// window's start (target 1.5 s).
#include <benchmark/benchmark.h>

#include "BenchMarkdown.h"
#include "BenchXvfb.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Root, 30 children, 1,000 grandchildren each: 30,031 topics.
QByteArray freeMindMap(int children = 30, int grandchildren = 1000)
{
    QByteArray xml = "<map version=\"1.0.1\">\n<node TEXT=\"Main topic\">\n";
    for (int c = 0; c < children; ++c) {
        xml += "<node TEXT=\"Branch " + QByteArray::number(c) + "\">\n";
        for (int g = 0; g < grandchildren; ++g)
            xml += "<node TEXT=\"Topic " + QByteArray::number(c) + "." + QByteArray::number(g) + "\"/>\n";
        xml += "</node>\n";
    }
    xml += "</node>\n</map>\n";
    return xml;
}

struct Run
{
    bool ok = false;
    double cpuSeconds = 0;
    double peakMB = 0;
    double paintedSeconds = -1;   // from the start to the first paint; < 0: not printed
};

// Starts the program with the given display and arguments, waits for it to quit
// (at most timeoutSec), and reads its resource use.
Run runProgram(const QString& display, const QStringList& arguments, const QString& home, int timeoutSec = 120)
{
    std::vector<std::string> args{RF_PROGRAM};
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    std::vector<std::string> env{"RAMIFLOW_EXIT_AFTER_SHOWN=1", "RAMIFLOW_SECRETS=file",
                                 "HOME=" + home.toStdString(), "RAMIFLOW_CONFIG_DIR=" + home.toStdString() + "/config",
                                 "XDG_RUNTIME_DIR=" + home.toStdString(), "PATH=/usr/bin:/bin"};
    // The web engine refuses to start as root with its sandbox.
    if (geteuid() == 0)
        env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    if (display.isEmpty())
        env.push_back("QT_QPA_PLATFORM=offscreen");
    else
        env.push_back("DISPLAY=" + display.toStdString());
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return Run();
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(out[1], STDOUT_FILENO);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        alarm(unsigned(timeoutSec));   // survives exec: a hung start ends
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    Run run;
    if (pid < 0) {
        close(out[0]);
        return run;
    }
    QByteArray printed;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            printed.append(buffer, int(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    const int at = printed.indexOf("painted_at_ms=");
    if (at >= 0) {
        const QByteArray value = printed.mid(at + 14, printed.indexOf('\n', at) - at - 14);
        bool ok = false;
        const qint64 paintedMs = value.toLongLong(&ok);
        if (ok)
            run.paintedSeconds = double(paintedMs - startedMs) / 1000.0;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMB = double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
    return run;
}

Xvfb& xvfb()
{
    static Xvfb server;
    return server;
}

enum class Start { Empty, Map, Markdown };

void measure(benchmark::State& state, bool underX, Start what)
{
    const bool withMap = what != Start::Empty;
    QString display;
    if (underX) {
        display = xvfb().display();
        if (display.isEmpty()) {
            state.SkipWithError("Xvfb not available");
            return;
        }
    }
    QTemporaryDir home;
    QStringList arguments;
    if (withMap) {
        const bool markdown = what == Start::Markdown;
        QFile map(home.filePath(markdown ? QStringLiteral("large.md") : QStringLiteral("large.mm")));
        if (!map.open(QIODevice::WriteOnly) || map.write(markdown ? markdownLines(5000) : freeMindMap()) < 0) {
            state.SkipWithError("cannot write the map");
            return;
        }
        map.close();
        arguments << map.fileName();
    }
    double cpu = 0, peak = 0, painted = 0, imported = 0;
    int runs = 0;
    for (auto _ : state) {
        // The empty window's start just before, for the import's own share.
        const Run empty = what == Start::Markdown ? runProgram(display, {}, home.path()) : Run();
        const Run run = runProgram(display, arguments, home.path());
        if (!run.ok || (what == Start::Markdown && !empty.ok)) {
            state.SkipWithError("the program did not start and quit cleanly");
            return;
        }
        // A run without its paint time is no start-up figure.
        if (run.paintedSeconds < 0 || (what == Start::Markdown && empty.paintedSeconds < 0)) {
            state.SkipWithError("the program printed no paint time");
            return;
        }
        if (what == Start::Markdown)
            imported = std::max(imported, run.paintedSeconds - empty.paintedSeconds);
        state.SetIterationTime(run.cpuSeconds);
        cpu += run.cpuSeconds;
        peak = std::max(peak, run.peakMB);
        painted = std::max(painted, run.paintedSeconds);
        ++runs;
    }
    if (runs) {
        state.counters["cpu_s"] = cpu / runs;
        state.counters["peak_MB"] = peak;
        state.counters["painted_s"] = painted;   // the slowest run
        if (what == Start::Markdown)
            state.counters["import_s"] = imported;   // the slowest run
    }
}

void BM_StartEmptyOffscreen(benchmark::State& state) { measure(state, false, Start::Empty); }
void BM_StartEmptyXvfb(benchmark::State& state) { measure(state, true, Start::Empty); }
void BM_OpenMap30kOffscreen(benchmark::State& state) { measure(state, false, Start::Map); }
void BM_OpenMap30kXvfb(benchmark::State& state) { measure(state, true, Start::Map); }
void BM_ImportMarkdown5kOffscreen(benchmark::State& state) { measure(state, false, Start::Markdown); }
void BM_ImportMarkdown5kXvfb(benchmark::State& state) { measure(state, true, Start::Markdown); }

} // namespace

// Iteration time is the child's CPU time.
BENCHMARK(BM_StartEmptyOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartEmptyXvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenMap30kOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenMap30kXvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportMarkdown5kOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportMarkdown5kXvfb)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
