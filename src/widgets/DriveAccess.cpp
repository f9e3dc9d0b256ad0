/*
 * Holds the process-wide drive flags, the box texts and the helpers that wait for a reply or read
 * a drive name from a path. replyPending must be set before the wait starts and is cleared by code
 * that the event loop runs during it.
 */
#include "DriveAccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace drive {

bool pageCalled = false;
bool replyPending = false;
bool driveQuickBusy = false;
int replyWaitMs = 15000;

QStringList& messages()
{
    static QStringList texts{QStringLiteral("Open"),
                             QStringLiteral("Save"),
                             QStringLiteral("C disk temporary path has no permission."),
                             QStringLiteral("File error.\n"),
                             QStringLiteral("File not found.\n"),
                             QStringLiteral("System disk has no permission.")};
    return texts;
}

// Returns true at once if nothing is pending. Handlers run inside the wait, so the caller's state
// may change before it returns.
bool waitForDriveReply(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // A steady tick wakes the wait when nothing else arrives.
    QTimer tick;
    // processEvents may block until an event arrives; this 20 ms tick keeps the time limit
    // checked.
    tick.start(20);
    for (qint64 rounds = 0; clock.elapsed() < milliseconds && rounds < 15000000; ++rounds) {
        if (!replyPending)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    if (!replyPending)
        return true;
    replyPending = false;
    return false;
}

QString driveNameOfPath(const QString& path, bool strict)
{
    const QString google = strict ? QStringLiteral("#$#/GoogleDrive/") : QStringLiteral("GoogleDrive");
    const QString dropbox = strict ? QStringLiteral("#$#/Dropbox/") : QStringLiteral("Dropbox");
    if (path.contains(google))
        return QStringLiteral("GoogleDrive");
    if (path.contains(dropbox))
        return QStringLiteral("Dropbox");
    return QString();
}

} // namespace drive
