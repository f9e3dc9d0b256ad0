#pragma once
// The process memory guard of the canvas: the process's memory as the system
// reports it, the one memory question at a time, and the restart that the
// question's "Restart now" leaves for the close that finally ends the program.
#include <QString>
#include <QStringList>

class MemoryGuard
{
public:
    // Process memory in KB. Reader and process starter are replaceable (tests);
    // null restores the real ones (/proc/self/status, QProcess::startDetached).
    struct MemoryCounters
    {
        qint64 workingSetKB = 0;
        qint64 peakKB = 0;
    };
    using MemoryReader = bool (*)(MemoryCounters& counters);
    using ProcessStarter = bool (*)(const QString& program, const QStringList& arguments);
    static void setMemoryReader(MemoryReader reader);
    static void setProcessStarter(ProcessStarter starter);
    static bool readProcessMemory(MemoryCounters& counters);
    static bool isMemoryQuestionShown();
    static void setMemoryQuestionShown(bool shown);
    // "Restart now" was chosen; the restart runs when the program finally closes.
    static bool isRestartPending();
    static void setRestartPending(bool pending);
    static bool startPendingRestart();
};
