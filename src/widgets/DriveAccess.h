#pragma once
// Dropbox and Google Drive as the layers below the web views see them: the
// process-wide drive state and the drive commands object (found with
// AppFrame::commands<DriveAccess>()).
#include <QString>
#include <QStringList>

#include "AppFrame.h"

class JXDocument;
class QWidget;

namespace drive {

// Texts of the drive boxes: 0 "Open", 1 "Save", 2 "C disk temporary path has
// no permission.", 3 "File error.\n", 4 "File not found.\n", 5 "System disk
// has no permission." (translated when the drive commands are made).
QStringList& messages();
// Set by every page request that reaches a drive view; cleared before a save
// through a view waits on the page.
extern bool pageCalled;
// A drive request that a caller waits for is in flight.
extern bool replyPending;
// A drive file is being opened or saved: new quick transfers and saves wait.
extern bool driveQuickBusy;
// How long a transfer that a caller waits for may take (15 s).
extern int replyWaitMs;

// Waits (processing events) until replyPending clears; false when the time
// ran out, which clears the flag.
bool waitForDriveReply(int milliseconds);

// "GoogleDrive" or "Dropbox" for a drive entry ("#$#/GoogleDrive/...",
// "#$#/Dropbox/..."; strict) or a path naming the drive (not strict), else "".
QString driveNameOfPath(const QString& path, bool strict);

} // namespace drive

// The drive commands: saving to and opening from the drives, their views on
// the File pages and the token hand-over.
class DriveAccess : public FrameCommands
{
    Q_OBJECT
public:
    explicit DriveAccess(AppFrame& frame) : FrameCommands(frame) {}

    // Saves the active document to a drive ("GoogleDrive", "Dropbox"):
    // saveAs asks the drive's page for the place, else back to its entry.
    virtual void saveDriveView(const QString& driveName, bool saveAs) = 0;
    // The Open page's Dropbox view (made once with parent; null in the
    // home-market pack or without a drive page address).
    virtual QWidget* dropboxOpenView(QWidget* parent) = 0;
    // The Save As page's Dropbox view and the Google Drive view (made once).
    virtual QWidget* dropboxSaveView(QWidget* parent) = 0;
    virtual QWidget* googleDriveView() = 0;
    // A File page shows a drive's place: the Dropbox open page is loaded
    // once; the one Google Drive view moves into container on its open or
    // save page.
    virtual void showDriveLocation(const QString& driveName, QWidget* container, bool open) = 0;
    // Downloads a recent drive entry with the saved token (driveQuickBusy
    // set by the caller): the local copy, or "" when the drive refused it
    // (a Dropbox entry then waits while the user signs in again on the page).
    virtual QString downloadDriveFile(const QString& fullPath, const QString& driveName) = 0;
    // A drive file was opened from its page: the page's message goes.
    virtual void driveFileOpened(const QString& remotePath) = 0;
    // Ends a waiting drive call: the busy flag and the cursors.
    virtual void waitJSCallFinished() = 0;
    // Forgets both drive tokens and their views' state (sign-out).
    virtual void resetDrives() = 0;

signals:
    // A drive page's download ended (code 0: fileName is the local copy of remotePath).
    void driveDownloadFinished(int replyCode, QString fileName, QString remotePath);
};
