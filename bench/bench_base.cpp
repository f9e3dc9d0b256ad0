// Figures for the base library: running-log appends, zip round trips, path lookups.
#include <benchmark/benchmark.h>

#include "JXFilePathManager.h"
#include "JXTemporaryDir.h"
#include "JXZip.h"
#include "RuningLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
// Keeps the configuration folder of the benchmark away from the user's.
struct BenchConfig
{
    // Holds the folder for as long as the struct lives, so a benchmark declares its BenchConfig
    // first and keeps it to the end.
    JXTemporaryDir dir;
    BenchConfig()
    {
        // The variable is set before reset(), so that paths asked for afterwards can come from
        // this folder. Each benchmark makes its own BenchConfig, which replaces the previous
        // folder's name.
        qputenv("RAMIFLOW_CONFIG_DIR", QFile::encodeName(dir.path()));
        JXFilePathManager::reset();
    }
};

// Writes `files` files of exactly `bytes` bytes, all with the same content. Even numbers go to the
// root and odd ones to images: 4 files give 0.xml, 2.xml, images/1.xml and images/3.xml.
void writeTree(const QString& root, int files, int bytes)
{
    QDir().mkpath(root + "/images");
    QByteArray data;
    data.reserve(bytes);
    // The number in the text jumps about to vary the content: topic 40 gets 1240 % 977 = 263.
    for (int i = 0; data.size() < bytes; ++i)
        data += "<topic id=\"" + QByteArray::number(i) + "\">Text " + QByteArray::number(i * 31 % 977) + "</topic>";
    // Cuts the last element wherever the size is reached, so the files need not be well-formed
    // XML.
    data.truncate(bytes);
    for (int i = 0; i < files; ++i) {
        QFile f(root + (i % 2 ? "/images/" : "/") + QString::number(i) + ".xml");
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
}
} // namespace

static void BM_RuningLogAppend(benchmark::State& state)
{
    BenchConfig config;
    const QString text = QStringLiteral("Open file /home/user/Documents/project plan.rmfx token=abcdef");
    for (auto _ : state)
        RuningLog::log(text);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuningLogAppend);

static void BM_RuningLogClear(benchmark::State& state)
{
    BenchConfig config;
    for (int i = 0; i < 20000; ++i)
        RuningLog::log(QStringLiteral("line %1 of the running log").arg(i));
    // A copy of the full log, taken once: clear() works on the file itself, so each iteration has
    // to put the same content back first.
    const QByteArray data = [] {
        QFile f(RuningLog::logFilePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(RuningLog::logFilePath());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
        // Closing flushes the data to the file before clear() is timed.
        f.close();
        state.ResumeTiming();
        RuningLog::clear(30, 512 * 1024);
    }
    // Counts the size of the log before clearing, not what is left of it.
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_RuningLogClear)->Unit(benchmark::kMillisecond);

static void BM_ZipRoundTrip(benchmark::State& state)
{
    BenchConfig config;
    JXTemporaryDir tmp;
    const QString src = tmp.path() + "/src";
    // 4 or 64 files of 64 KiB: 256 KiB or 4 MiB of input.
    const int files = int(state.range(0));
    const int bytes = 64 * 1024;
    writeTree(src, files, bytes);
    int round = 0;
    for (auto _ : state) {
        const QString archive = tmp.path() + "/a.zip";
        // A new folder for each round, so unpacking never meets the files of an earlier one.
        const QString dest = tmp.path() + "/out" + QString::number(round++);
        if (!JXZip::zip(archive, src) || !JXZip::unZip(archive, dest))
            state.SkipWithError("zip round trip failed");
        state.PauseTiming();
        // Removed with the timing paused, which keeps the disk from filling up with one tree per
        // round.
        QDir(dest).removeRecursively();
        state.ResumeTiming();
    }
    // iterations() is 64 bits wide and comes first, so the whole product is computed in 64 bits.
    state.SetBytesProcessed(state.iterations() * files * bytes);
}
BENCHMARK(BM_ZipRoundTrip)->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond);

static void BM_Zip(benchmark::State& state)
{
    BenchConfig config;
    JXTemporaryDir tmp;
    const QString src = tmp.path() + "/src";
    writeTree(src, 64, 64 * 1024);
    for (auto _ : state) {
        if (!JXZip::zip(tmp.path() + "/a.zip", src))
            state.SkipWithError("zip failed");
    }
    state.SetBytesProcessed(state.iterations() * 64 * 64 * 1024);
}
BENCHMARK(BM_Zip)->Unit(benchmark::kMillisecond);

static void BM_UnZip(benchmark::State& state)
{
    BenchConfig config;
    JXTemporaryDir tmp;
    const QString src = tmp.path() + "/src";
    writeTree(src, 64, 64 * 1024);
    // Packed once outside the loop; only unpacking is timed.
    JXZip::zip(tmp.path() + "/a.zip", src);
    for (auto _ : state) {
        // The target folder stays the same, so from the second iteration on it already holds the
        // files.
        if (!JXZip::unZip(tmp.path() + "/a.zip", tmp.path() + "/out"))
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * 64 * 64 * 1024);
}
BENCHMARK(BM_UnZip)->Unit(benchmark::kMillisecond);

static void BM_ConfigPath(benchmark::State& state)
{
    BenchConfig config;
    for (auto _ : state)
        benchmark::DoNotOptimize(JXFilePathManager::configPath(QStringLiteral("settings.xml")));
}
BENCHMARK(BM_ConfigPath);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the arguments it knows; any left over ends the program with 1
    // before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
