#pragma once
// Fatal-signal handler: writes a text backtrace to the crash folder and
// starts the program again with the recovery argument.
#include <QString>
#include <QStringList>
#include <atomic>

class CrashHandler
{
public:
    // Argument that marks a start after a crash.
    static const char* recoveryArgument();
    // dumpFolder gets the Dump_ files; restart false only writes the file.
    static bool install(const QString& dumpFolder, const QString& programPath, bool restart);
    static void uninstall();
    // "Dump_yyyy_MM_dd_hh_mm_ss.txt" for seconds since the epoch (already local).
    static QString dumpFileName(long long localSeconds);
    // Formats into buf without allocating; returns the length.
    static int formatDumpName(long long localSeconds, char* buf, int size);
    static bool isRecoveryStart(const QStringList& arguments);
    // Arguments without the recovery argument.
    static QStringList withoutRecovery(const QStringList& arguments);

    // Set once a crash is being handled; view events are then ignored.
    static std::atomic<bool> s_crashHandled;
    // Flag of the canvas that makes it ignore model events (set on a crash).
    static bool* s_eventSuppression;
    // Sets crash-handled and the event suppression; false when already set.
    static bool markCrashHandled();
};
