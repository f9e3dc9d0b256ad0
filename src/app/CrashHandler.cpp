/*
 * Turns a fatal signal into a text backtrace file and, if asked, a restart of the program. install
 * prepares everything the handler will need in fixed global buffers, because allocating memory or
 * asking for the time zone is not allowed inside a signal handler. When a signal arrives,
 * onFatalSignal claims the crash through markCrashHandled, builds the file name with the append
 * helpers, writes the dump and then either replaces the process or lets the signal's default
 * action end it.
 */
#include "CrashHandler.h"

#include <QDir>

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

std::atomic<bool> CrashHandler::s_crashHandled{false};
bool* CrashHandler::s_eventSuppression = nullptr;

bool CrashHandler::markCrashHandled()
{
    if (s_eventSuppression)
        *s_eventSuppression = true;
    // exchange returns the old value, so exactly one caller gets true even when several threads
    // crash together.
    return !s_crashHandled.exchange(true);
}

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
char g_folder[1024];
char g_program[1024];
bool g_restart = false;
long g_utcOffset = 0;

// Appends at len and moves it on. Text that does not fit is cut, and one byte is always kept for
// the closing zero.
void appendText(char* buf, int size, int& len, const char* text)
{
    while (*text && len < size - 1)
        buf[len++] = *text++;
    buf[len] = 0;
}

// Collects the digits lowest first, pads with zeros up to width and copies them out backwards: 5
// with width 2 gives "05". The sign is dropped.
void appendNumber(char* buf, int size, int& len, long long value, int width)
{
    char digits[24];
    int n = 0;
    if (value < 0)
        value = -value;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value && n < 20);
    while (n < width && n < 20)
        digits[n++] = '0';
    while (n > 0 && len < size - 1)
        buf[len++] = digits[--n];
    buf[len] = 0;
}

void writeAll(int fd, const char* text, size_t n)
{
    // write may take only part of the text, so the rest is sent again until all is out or an error
    // occurs.
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0)
            return;
        text += w;
        n -= size_t(w);
    }
}

void onFatalSignal(int sig)
{
    // A further crash, perhaps in the handler itself, writes no second dump and goes to the
    // default action.
    if (!CrashHandler::markCrashHandled()) {
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    char path[1200];
    int len = 0;
    appendText(path, sizeof path, len, g_folder);
    appendText(path, sizeof path, len, "/");
    len += CrashHandler::formatDumpName(static_cast<long long>(time(nullptr)) + g_utcOffset, path + len,
                                        int(sizeof path) - len);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char line[64];
        int n = 0;
        appendText(line, sizeof line, n, "signal ");
        appendNumber(line, sizeof line, n, sig, 1);
        appendText(line, sizeof line, n, "\n");
        writeAll(fd, line, size_t(n));
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    if (g_restart && g_program[0]) {
        // The signal being handled is blocked here and execv keeps the mask, so without this the
        // new program would start with it blocked.
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        for (int s : kSignals)
            signal(s, SIG_DFL);
        char* const argv[] = {g_program, const_cast<char*>(CrashHandler::recoveryArgument()), nullptr};
        // Returns only on failure; control then falls through to the default action.
        execv(g_program, argv);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

// Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Years are counted from 1 March here, which puts the leap day last. Day 0 gives year 1969,
    // doy 306 and mp 10, hence 1 January; the last line then moves the year on to 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

} // namespace

const char* CrashHandler::recoveryArgument()
{
    return "--crash-recovery";
}

int CrashHandler::formatDumpName(long long t, char* buf, int size)
{
    long long days = t / 86400;
    long long rest = t % 86400;
    // Division rounds towards zero, so times before 1970 need a correction: -1 becomes day -1 with
    // 86399 seconds, which is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    long long y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    int len = 0;
    buf[0] = 0;
    appendText(buf, size, len, "Dump_");
    appendNumber(buf, size, len, y, 4);
    appendText(buf, size, len, "_");
    appendNumber(buf, size, len, m, 2);
    appendText(buf, size, len, "_");
    appendNumber(buf, size, len, d, 2);
    appendText(buf, size, len, "_");
    appendNumber(buf, size, len, rest / 3600, 2);
    appendText(buf, size, len, "_");
    appendNumber(buf, size, len, rest / 60 % 60, 2);
    appendText(buf, size, len, "_");
    appendNumber(buf, size, len, rest % 60, 2);
    appendText(buf, size, len, ".txt");
    return len;
}

QString CrashHandler::dumpFileName(long long localSeconds)
{
    char buf[64];
    formatDumpName(localSeconds, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

bool CrashHandler::isRecoveryStart(const QStringList& arguments)
{
    return arguments.contains(QLatin1String(recoveryArgument()));
}

QStringList CrashHandler::withoutRecovery(const QStringList& arguments)
{
    QStringList out = arguments;
    out.removeAll(QLatin1String(recoveryArgument()));
    return out;
}

bool CrashHandler::install(const QString& dumpFolder, const QString& programPath, bool restart)
{
    const QByteArray folder = QDir::cleanPath(dumpFolder).toLocal8Bit();
    const QByteArray program = programPath.toLocal8Bit();
    // Both strings must fit with their closing zero. A refusal comes before any global is changed,
    // so an earlier install stays intact.
    if (folder.size() >= int(sizeof g_folder) || program.size() >= int(sizeof g_program)
        || !QDir::isAbsolutePath(programPath))
        return false;
    QDir().mkpath(dumpFolder);
    std::memcpy(g_folder, folder.constData(), size_t(folder.size()) + 1);
    std::memcpy(g_program, program.constData(), size_t(program.size()) + 1);
    g_restart = restart;
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    // The offset is fixed at this moment and added to the time of the crash.
    g_utcOffset = local.tm_gmtoff;
    // The first call loads the unwinder; do it now, not inside the handler.
    void* frames[2];
    backtrace(frames, 2);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    // The handler is connected last, when all it reads is in place.
    for (int s : kSignals)
        sigaction(s, &sa, nullptr);
    return true;
}

void CrashHandler::uninstall()
{
    for (int s : kSignals)
        signal(s, SIG_DFL);
}
