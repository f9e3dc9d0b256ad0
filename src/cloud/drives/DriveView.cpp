/*
 * Holds the state the drive views share around their web page: which file is to be saved, and
 * whether the start page still has to be loaded. A save first records its target and then starts
 * the wait for the page's call. File names reach the page as a script that the derived view
 * supplies.
 */
#include "DriveView.h"

#include <QTimer>

#include "DriveAccess.h"
#include "DriveFiles.h"
#include "JXDocument.h"

DriveView::DriveView(QWidget* parent, QWidget* mainWindow, int viewType, const QString& openAddress,
                     const QString& saveAddress)
    : CefBrowserBase(parent, mainWindow, viewType, openAddress), m_openAddress(openAddress), m_saveAddress(saveAddress)
{
}

JXDocument* DriveView::activeDocument() const
{
    return drivefiles::activeDocumentOf(this);
}

void DriveView::resetOpenState(const QString&, const QString& path, bool)
{
    if (!path.isEmpty())
        return;
    m_notifyBeforeUpload = false;
    if (m_startPageDue && !m_openAddress.isEmpty())
        loadUrl(m_openAddress);
    // Cleared even without an address, so only the first call with an empty path can load the
    // page.
    m_startPageDue = false;
}

void DriveView::keepSaveTarget(const QString& title, const QString& localPath, const QString& fileName,
                               const QString& entry, bool notify)
{
    // For an existing entry the target recorded earlier stays untouched.
    if (!entry.isEmpty())
        return;
    m_localPath = localPath;
    m_fileName = fileName;
    m_notifyBeforeUpload = notify;
    setWindowTitle(title);
}

void DriveView::watchSave(bool watchdog)
{
    // The flag must be cleared before the wait, or an earlier call would count as the answer. If
    // it is still false at the end, code 5 is reported; a view destroyed meanwhile drops the
    // timer.
    drive::pageCalled = false;
    if (watchdog)
        QTimer::singleShot(drive::replyWaitMs, this, [this] {
            if (!drive::pageCalled)
                emit uploadFinished(5, QString(), nullptr);
        });
}

void DriveView::sendFileNameToPage(const QString& name)
{
    setFocus(Qt::OtherFocusReason);
    // An empty name becomes "Mian Idea.rmfx". The JSON literal carries its own quotes and escapes,
    // so the script can use it as it is.
    const QString n = drivefiles::withSuffix(name.isEmpty() ? QStringLiteral("Mian Idea") : name);
    drivefiles::runPageScript(this, fileNameScript(QString::fromLatin1(drivefiles::jsonString(n))));
}

void DriveView::setFileNameAfterLoad()
{
    if (!placement())
        return;
    JXDocument* doc = activeDocument();
    sendFileNameToPage(doc ? doc->fileSaveName() : QString());
}
