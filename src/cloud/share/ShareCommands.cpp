/*
 * Runs the share command of one window from the menu click to the share dialog. The command checks
 * its preconditions, fetches the list of existing shares, saves the document to the cloud if
 * needed, and then either updates a same-named share or starts a new one. Replies come back
 * through two signals of the cloud manager, and m_shareFileName ties them together: while it is
 * set, a link or update reply opens the dialog, and once it is empty such replies are ignored. The
 * static flag s_bShowshareDlg blocks a second start and must be released on each way out after it
 * is set.
 */
#include "ShareCommands.h"

#include "AccountService.h"
#include "CloudFailure.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "JXCloudManager.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "ShareDlg.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QMessageBox>

// Static, so the block holds across the windows of the process, not just for one frame's command
// object.
bool ShareCommands::s_bShowshareDlg = false;

ShareCommands::ShareCommands(AppFrame& frame) : FrameCommands(frame)
{
    // The signals are connected once, here, so the manager has to exist by the time this object is
    // built. The reply's last argument is dropped because shareReplied() has no use for it.
    if (JXCloudManager* manager = cloud()) {
        connect(manager, &JXCloudManager::requestFinished, this,
                [this](uint kind, uint result, const QJsonDocument& reply, const QString&) {
                    shareReplied(kind, result, reply);
                });
        connect(manager, &JXCloudManager::shareStopped, this, &ShareCommands::shareStopped);
    }
}

JXCloudManager* ShareCommands::cloud() const
{
    return JXCloudManager::of(&frame());
}

// The window and the map view carry separate cursors, so both are set; either may be absent and is
// then skipped.
void ShareCommands::setCursors(Qt::CursorShape windowShape, Qt::CursorShape viewShape)
{
    if (QWidget* w = window())
        w->setCursor(windowShape);
    if (MdiView* view = frame().mdiView())
        view->setCursor(viewShape);
}

void ShareCommands::userShareDocument()
{
    MdiView* view = frame().mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    // These early returns come before the flag and the cursors are touched, so they have nothing
    // to undo.
    if (s_bShowshareDlg || !view || (doc && doc->saving)) {
        RuningLog::log(QStringLiteral("userShareDocument---s_bShowshareDlg || !m_view || m_isSaveBlock"));
        return;
    }
    if (!doc) {
        CustomMsgBox::showInformation(window(), tr("Share Document"), tr("No open document!"));
        return;
    }
    if (!doc->password.isEmpty()) {
        CustomMsgBox::showInformation(
            window(), tr("Notice"),
            tr("This file is encrypted, it is recommended to remove encryption and then share or publish."));
        return;
    }
    JXCloudManager* manager = cloud();
    if (!manager)
        return;
    if (JXVersion::s_svg.isEmpty()) {
        CustomMsgBox::showInformation(window(), tr("Share"),
                                      SensitiveData::missingText("svg", tr("Sharing needs the share service's address, "
                                                                           "and none is set up (endpoints.xml).")));
        return;
    }
    // Signing in may be cancelled or fail, so the login state is asked again instead of trusting
    // that the call returned.
    if (!manager->isLogin()) {
        AccountService::userSignIn(&frame());
        if (!manager->isLogin())
            return;
    }
    // The document can be closed during the waits below. The QPointer turns null then, and it is
    // tested after a wait before the document is used again.
    QPointer<JXDocument> guard(doc);
    s_bShowshareDlg = true;
    setCursors(Qt::WaitCursor, Qt::WaitCursor);
    m_shareFileName = doc->fileSaveName();
    // The name is later compared with the existing shares, so it gets the suffix in one form:
    // "Plan" becomes "Plan.rmfx", while "Plan.RMFX" stays as it is.
    if (!m_shareFileName.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        m_shareFileName += QStringLiteral(".rmfx");
    manager->addDocument(doc);
    // Emptied before the request, so that text found here after the wait can only come from
    // shareStopped() answering this request.
    m_listFailure.clear();
    manager->requestShareList(doc);
    manager->waitShareIdle();
    if (!guard) {
        s_bShowshareDlg = false;
        setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
        return;
    }
    // Without the list a same-named share cannot be told apart: nothing is
    // saved or uploaded, and the user learns why.
    if (!m_listFailure.isEmpty() || manager->isSharing()) {
        // An empty reason here means the manager was still sharing when the wait ended, which is
        // reported as a timeout.
        const QString reason = m_listFailure.isEmpty() ? CloudFailure::timedOut().describe(tr("share service"))
                                                       : m_listFailure;
        m_listFailure.clear();
        m_shareFileName.clear();
        s_bShowshareDlg = false;
        setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
        CustomMsgBox::showInformation(window(), tr("Share"),
                                      tr("The list of your shared maps could not be loaded, so nothing was shared.")
                                          + QLatin1Char('\n') + reason + QLatin1Char('\n') + tr("Please try again later."));
        return;
    }
    doc->savedForShare = true;
    // False when the save failed (it said why): a link to a copy that is not
    // in the cloud would be no use.
    auto saveFirst = [&] {
        // A document that is already in the cloud and unmodified needs no save and counts as
        // success; a document that has gone counts as failure.
        if (!guard || !(guard->remotePath.isEmpty() || guard->isModified()))
            return bool(guard);
        const bool saved =
            frame().commands<DocumentCommands>()->saveCloudFile(guard, false, false, true, QString(), false, 4);
        // The upload is waited for before any share request refers to the cloud copy. The document
        // may vanish meanwhile, hence the second look at guard in the result.
        if (guard)
            manager->waitIdle(guard);
        return saved && guard;
    };
    if (manager->hasShareFileNamed(m_shareFileName)) {
        const int answer = CustomMsgBox::showQuestionButtons(
            window(), tr("Share"), tr("You have shared a file with the same name before. Do you want to overwrite it?"),
            tr("Yes"), tr("No"), QString(), 1);
        if (answer == 1) {
            const bool saved = saveFirst();
            setCursors(Qt::WaitCursor, Qt::WaitCursor);
            if (saved) {
                // The update mode is switched on before the request and taken back if the manager
                // refuses it, so a refused update does not leave the mode on.
                manager->setShareUpdate(true);
                if (!manager->requestShareUpdate(m_shareFileName, guard))
                    manager->setShareUpdate(false);
                manager->waitShareIdle();
                manager->waitIdle(guard);
            }
        }
        setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
    } else if (saveFirst()) {
        // Nothing waits for the new share here: its link arrives later in shareReplied(), which is
        // why m_shareFileName must stay set after this method ends.
        shareDocument(guard, QString());
    } else {
        m_shareFileName.clear();
        setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
    }
    // The mark covers just this command's saves, so it is removed as soon as they are over.
    if (guard)
        guard->savedForShare = false;
    DataFormat::data_event2("Share", "SL049_Share_Success");
    DataFormat::data_eventShence("S_Share_Success", "shareSuccess");
    s_bShowshareDlg = false;
}

void ShareCommands::shareDocument(JXDocument* doc, const QString&)
{
    JXCloudManager* manager = cloud();
    // The order matters: requestRunning is read after the request was accepted, and a busy cursor
    // appears only if work is really under way. In the other cases the wait cursor set by the
    // command is removed.
    if (manager && doc && manager->requestPublicShare(doc) && doc->requestRunning)
        setCursors(Qt::BusyCursor, Qt::WaitCursor);
    else
        setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
}

void ShareCommands::saveShareFile(const QString& cloudPath)
{
    JXCloudManager* manager = cloud();
    MdiView* view = frame().mdiView();
    // Set before the request because shareReplied() drops replies while the name is empty; a
    // refused request clears it again. "maps/Plan.rmfx" gives "Plan.rmfx".
    m_shareFileName = QFileInfo(cloudPath).fileName();
    if (manager && manager->saveShareFile(cloudPath, view ? view->document() : nullptr))
        setCursors(Qt::WaitCursor, Qt::WaitCursor);
    else
        m_shareFileName.clear();
}

void ShareCommands::shareReplied(uint kind, uint result, const QJsonDocument& reply)
{
    const bool mine = kind == CAT_ShareList || kind == CAT_ShareSave || kind == CAT_ShareAuth || kind == CAT_SVGPost
        || kind == CAT_ShareLink || kind == CAT_ShareUpdate;
    if (!mine)
        return;
    if (result != CloudResultSuccess) {
        // The window's reply table tells the user; the command is released.
        s_bShowshareDlg = false;
        m_shareFileName.clear();
        return;
    }
    // Of the successful replies only the link and the update lead to the dialog; the other share
    // kinds are intermediate steps and pass through without effect.
    JXCloudManager* manager = cloud();
    // Only a share this command started opens the dialog.
    if (!manager || m_shareFileName.isEmpty())
        return;
    if (kind == CAT_ShareLink) {
        setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
        // A missing level in the JSON reads as an empty object, so a reply without data or link
        // ends as an empty string and in the message below. {"data":{"link":"x"}} gives "x".
        const QString link = reply.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("link")).toString();
        if (!link.isEmpty())
            showShareDialog(link, manager->shareFileBaseName());
        else
            CustomMsgBox::showInformation(window(), tr("Share"),
                                          tr("The map was uploaded, but the share service sent no link. Please try again."));
        // Cleared after the dialog has closed, since showShareDialog() puts the name in the window
        // title.
        m_shareFileName.clear();
    } else if (kind == CAT_ShareUpdate) {
        setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
        showShareDialog(manager->shareLinkOfCurrentFile(), manager->shareAddressOfCurrentFile());
        m_shareFileName.clear();
    }
}

void ShareCommands::shareStopped(int kind, const QString& reason)
{
    setCursors(Qt::ArrowCursor, Qt::ArrowCursor);
    // The list is the one request that userShareDocument() waits for and reports on itself, so the
    // reason is only stored and the flag and name are left for it to reset.
    if (kind == CAT_ShareList) {
        // The command that asked tells the user once its wait ends.
        m_listFailure = reason.isEmpty() ? tr("The share service did not answer.") : reason;
        return;
    }
    s_bShowshareDlg = false;
    m_shareFileName.clear();
    // A given reason is shown with the text for its kind; a failed save or authorisation without a
    // reason gets a general text. Kinds not named here just release the command.
    if (kind == CAT_ShareSave && !reason.isEmpty())
        CustomMsgBox::showInformation(window(), tr("Share"),
                                      tr("The share could not be renewed.") + QLatin1Char('\n') + reason);
    else if (kind == CAT_ShareAuth && !reason.isEmpty())
        CustomMsgBox::showInformation(window(), tr("Share"), tr("The map could not be shared.") + QLatin1Char('\n') + reason);
    else if (kind == CAT_ShareAuth || kind == CAT_ShareSave)
        CustomMsgBox::showInformation(window(), tr("Share"),
                                      tr("The shared map could not be written. Please try again."));
    else if (kind == CAT_ShareLink)
        CustomMsgBox::showInformation(window(), tr("Share"),
                                      tr("No share link was made: the share service gave no address for the map."));
}

void ShareCommands::showShareDialog(const QString& link, const QString& title)
{
    JXCloudManager* manager = cloud();
    MdiView* view = frame().mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    // The dialog has no parent widget and gets the main window separately. Its title is set after
    // construction, which ShareDlg passes on to its shadow frame.
    ShareDlg dialog(window(), nullptr);
    dialog.setWindowTitle(tr("Share: ") + m_shareFileName);
    dialog.setShareLink(link);
    dialog.setShareTitle(title);
    // Without a document the page count falls back to 1, which still gives embed code for the main
    // page.
    dialog.setSharePackage(manager ? manager->shareAddress() : QString(), doc ? doc->pageCount() : 1);
    dialog.exec();
}
