/*
 * Keeps the state of a memory warning in file-level variables and reads the process's memory
 * figures from /proc/self/status. A replacement reader or starter, once set, is used instead of
 * the built-in one. A requested restart is only recorded at first; the application's aboutToQuit
 * signal later runs startPendingRestart, which launches the same executable again.
 */
#include "MemoryGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace {

bool s_memoryQuestionShown = false;
bool s_restartPending = false;
MemoryGuard::MemoryReader s_memoryReader = nullptr;
MemoryGuard::ProcessStarter s_processStarter = nullptr;

// "VmRSS:   123456 kB" -> 123456; -1 when the line is not there.
qint64 statusValueKB(const QByteArray& status, const char* key)
{
    // The colon is part of the prefix, so a key cannot match a longer field name that merely
    // begins with it.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        QByteArray value = line.mid(prefix.size()).trimmed();
        const int space = value.indexOf(' ');
        if (space > 0)
            value.truncate(space);
        bool ok = false;
        const qint64 kb = value.toLongLong(&ok);
        return ok ? kb : -1;
    }
    return -1;
}

bool readProcStatus(MemoryGuard::MemoryCounters& counters)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray status = file.readAll();
    const qint64 rss = statusValueKB(status, "VmRSS");
    const qint64 hwm = statusValueKB(status, "VmHWM");
    // Without a resident size the read fails and counters stays untouched. A missing peak is
    // tolerated: the current size stands in for it.
    if (rss < 0)
        return false;
    counters.workingSetKB = rss;
    counters.peakKB = hwm < 0 ? rss : hwm;
    return true;
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace

void MemoryGuard::setMemoryReader(MemoryReader reader)
{
    s_memoryReader = reader;
}

void MemoryGuard::setProcessStarter(ProcessStarter starter)
{
    s_processStarter = starter;
}

bool MemoryGuard::readProcessMemory(MemoryCounters& counters)
{
    return s_memoryReader ? s_memoryReader(counters) : readProcStatus(counters);
}

bool MemoryGuard::isMemoryQuestionShown()
{
    return s_memoryQuestionShown;
}

bool MemoryGuard::isRestartPending()
{
    return s_restartPending;
}

void MemoryGuard::setRestartPending(bool pending)
{
    s_restartPending = pending;
    static bool hooked = false;
    // The connection is made once, and only when an application object exists; a call made too
    // early leaves hooked false, so a later one can still connect. Taking the request back needs
    // no disconnect, because startPendingRestart checks the flag.
    if (pending && !hooked && QCoreApplication::instance()) {
        // The restart runs from the close that finally ends the program.
        hooked = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         QCoreApplication::instance(), [] { MemoryGuard::startPendingRestart(); });
    }
}

bool MemoryGuard::startPendingRestart()
{
    if (!s_restartPending)
        return false;
    // Cleared before the launch, so one request gives at most one attempt, even when the start
    // fails.
    s_restartPending = false;
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        return false;
    const QStringList arguments{QStringLiteral("RecentOpenFile")};
    return s_processStarter ? s_processStarter(program, arguments) : startDetached(program, arguments);
}

void MemoryGuard::setMemoryQuestionShown(bool shown)
{
    s_memoryQuestionShown = shown;
}
