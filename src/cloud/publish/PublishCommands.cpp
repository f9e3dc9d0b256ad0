/*
 * Takes the active map through publishing: checks whether it may be published, looks up whether it
 * already is, shows the form, saves the map to the cloud and hands the rest to the publish client.
 * The client works asynchronously, so userPublishDocument() returns while requests are still open,
 * and the result comes back through one of four signals. Each handler first restores the cursors
 * that were changed when the requests started. The waits and the dialog can outlive the document,
 * which is why it is watched through a QPointer.
 */
#include "PublishCommands.h"

#include "CloudRequest.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "JXCloudManager.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiView.h"
#include "PublishNetWorkManager.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "UserPublishDialog.h"

#include <QFileInfo>
#include <QPointer>

// Shared by all windows. It is set before the dialog opens, so a cancelled or failed attempt
// leaves the name here too; a success clears it.
QString PublishCommands::s_lastPublishedName;

namespace {

QString publishGuidelinesPage()
{
    return SensitiveData::join(SensitiveData::s_com_community, QStringLiteral("community-guidelines.html"));
}

} // namespace

// The client is a child of the frame window, which it also uses to find its AppFrame. The
// connections are made once here, so a publish needs no wiring of its own.
PublishCommands::PublishCommands(AppFrame& frame) : FrameCommands(frame)
{
    m_publishManager = new PublishNetWorkManager(frame.frameWindow());
    connect(m_publishManager, &PublishNetWorkManager::publishFinish, this, &PublishCommands::showPublishMsg);
    connect(m_publishManager, &PublishNetWorkManager::netWorkError, this, &PublishCommands::publishNetworkError);
    // The reason arrives as finished, translated text and is shown as it is, unlike the codes of
    // netWorkError.
    connect(m_publishManager, &PublishNetWorkManager::publishStopped, this, [this](const QString& reason) {
        restoreCursors();
        CustomMsgBox::showInformation(window(), tr("Publish"),
                                      tr("The map could not be published.") + QLatin1Char('\n') + reason);
    });
    connect(m_publishManager, &PublishNetWorkManager::illegalWordError, this, &PublishCommands::publishIllegalWord);
}

// Window and view are tested separately, because a reply can arrive after the last map was closed.
void PublishCommands::restoreCursors()
{
    if (window())
        window()->setCursor(Qt::ArrowCursor);
    if (MdiView* view = frame().mdiView())
        view->setCursor(Qt::ArrowCursor);
}

// Answers from what the cloud manager already knows if it can; otherwise it lists the file's
// folder, waits for the listing and asks again.
bool PublishCommands::lookUpPublished(JXDocument* doc)
{
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    const QString path = doc->remotePath;
    const bool personal = path.startsWith(QLatin1String("/Personal/"));
    const bool team = path.startsWith(QLatin1String("/Team/"));
    // No listing is needed when the path is already known as published, and none is possible
    // without a cloud manager or outside the two cloud roots, as for a map never saved to the
    // cloud.
    if (!cloud || !(personal || team) || cloud->isPublishedByPath(path))
        return cloud && cloud->isPublishedByPath(path);
    QWidget* entry = frame().guideTarget(AppFrame::GuideTarget::Publish);
    // The entry stays disabled during the waits below, so the user cannot start a publish from it
    // meanwhile.
    if (entry)
        entry->setEnabled(false);
    // User "ann" with path "/Personal/Plans/a.rmfx" gives "ann/Personal/Plans/a.rmfx"; chopping
    // the 6 characters of "a.rmfx" leaves the folder "ann/Personal/Plans/".
    QString folder = cloud->userInfo().userName + path;
    folder.chop(QFileInfo(path).fileName().size());
    QPointer<JXDocument> guard(doc);
    // Work pending for this document has to end before the listing starts. The guard is tested
    // afterwards because the document may be gone by then.
    cloud->waitIdle(doc);
    if (guard && (team ? cloud->listTeamFolder(folder) : cloud->listPersonalFolder(folder)))
        cloud->waitIdle(nullptr);
    if (entry)
        entry->setEnabled(true);
    // A destroyed document gives false here, so the caller has to test its own guard to tell that
    // from "not published".
    return guard && cloud->isPublishedByPath(path);
}

void PublishCommands::userPublishDocument()
{
    MdiView* view = frame().mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc || doc->pageCount() == 0) {
        CustomMsgBox::showInformation(window(), tr("Publish document"), tr("No open document!"));
        return;
    }
    // The waits and the dialog below can let another call in. The flag covers look-up, dialog and
    // save, and each exit after it is set must clear it again.
    if (m_running) {
        RuningLog::log(QStringLiteral("userPublishDocument---a publish is running"));
        return;
    }
    if (!doc->password.isEmpty()) {
        CustomMsgBox::showInformation(
            window(), tr("Notice"),
            tr("This file is encrypted, it is recommended to remove encryption and then share or publish."));
        return;
    }
    if (doc->isCopyFromCommunity()) {
        const QString link = QStringLiteral("<a style=\"color: #00b050;\" href=\"%1\">%2</a>")
                                 .arg(publishGuidelinesPage().toHtmlEscaped(), tr("Community Guidelines"));
        CustomMsgBox::showInformationButtons(
            window(), tr("Notice"),
            tr("Publish failed. Your map has a high proportion of unoriginal content. Please respect originality "
               "and obey the ")
                + link + QStringLiteral("."),
            tr("OK"));
        return;
    }
    JXCloudManager* cloud = JXCloudManager::of(&frame());
    if (!cloud)
        return;
    // Tags, the policy and the publication itself all come from the gallery service.
    if (JXVersion::s_cloud.isEmpty()) {
        CustomMsgBox::showInformation(window(), tr("Publish"),
                                      SensitiveData::missingText("cloud", tr("Publishing needs the gallery service's "
                                                                             "address, and none is set up "
                                                                             "(endpoints.xml).")));
        return;
    }
    m_running = true;
    QPointer<JXDocument> guard(doc);
    // Marks the document only for the look-up. If the document is destroyed meanwhile there is
    // nothing left to reset, hence the plain return below.
    doc->publishPrepare = true;
    const bool isPublished = lookUpPublished(doc);
    if (!guard) {
        m_running = false;
        return;
    }
    const QString remote = doc->remotePath;
    const UserInfo user = cloud->userInfo();
    const QString workId = QString::number(cloud->workIdByPath(remote));
    // Compare before the next line stores the new name; the other way round, sameFile would be
    // true every time.
    const bool sameFile = doc->fileSaveName() == s_lastPublishedName;
    s_lastPublishedName = doc->fileSaveName();
    doc->publishPrepare = false;

    UserPublishDialog dialog(window(), user.userId, user.token, workId, user.userName + remote, isPublished, sameFile);
    dialog.setTitleText(doc->fileSaveName());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The guard catches a document destroyed while the dialog was open, the list one that is no
    // longer open but still exists. Both matter, as the save below uses the pointer.
    if (!accepted || !guard || !JXView::s_documents.contains(doc)) {
        m_running = false;
        return;
    }
    dialog.collectForm(m_publishManager);
    // Must stay set until the save's cloud work is done, so it is cleared after waitIdle(), and
    // after a failed save as well.
    doc->savedForShare = true;
    const bool isTeam = doc->remotePath.startsWith(QLatin1String("/Team/"));
    const bool saved = frame().commands<DocumentCommands>()->saveCloudFile(doc, isTeam, false, false, QString(), true,
                                                                           JXDocument::SaveDefault);
    if (guard) {
        cloud->waitIdle(doc);
        doc->savedForShare = false;
    }
    // Cleared before the result is tested, so that a failed save does not block the next attempt.
    m_running = false;
    if (!saved || !guard) {
        RuningLog::errorLog(QStringLiteral("userPublishDocument---the cloud save failed"));
        return;
    }
    window()->setCursor(Qt::BusyCursor);
    if (MdiView* v = frame().mdiView())
        v->setCursor(Qt::WaitCursor);
    // User and path are read again, so the client gets them as they stand after the save and not
    // as they were when the dialog opened.
    const UserInfo current = cloud->userInfo();
    m_publishManager->m_userInfo = current;
    m_publishManager->m_remotePath = doc->remotePath;
    // The package is written when the policy reply gives its address.
    m_publishManager->setPackageDocument(doc);
    if (isPublished) {
        const QString id = QString::number(cloud->workIdByPath(doc->remotePath));
        // The order matters: requestUpdatePolicy() drops any waiting update and marks the chain as
        // running, and updateWork() then finds it running and holds its request until the uploads
        // are done.
        m_publishManager->requestUpdatePolicy(current.userId, current.token, id);
        m_publishManager->updateWork(current.userId, current.token, id);
    } else {
        m_publishManager->requestPublishPolicy(current.userId, current.token);
    }
}

// Clears the kept description, tags and name only on success. After a failure they remain, so a
// second attempt with the same file reaches the dialog with sameFile true.
void PublishCommands::showPublishMsg(bool isPay)
{
    restoreCursors();
    CustomMsgBox::showInformation(
        window(), tr("Congratulations!"),
        isPay ? tr("Paid template needs to be reviewed before publishing. The review work will take a few days. Once "
                   "it's finished, your template will be shown in the Template Center.")
              : tr("Your file needs to be reviewed before publishing. The review work will take a few days. Once "
                   "it's finished, your template will be shown in the Template Center."));
    DataFormat::data_event2("Publish", "SL047_Publish_Success");
    DataFormat::data_eventShence("S_Publish_Success");
    UserPublishDialog::s_lastDescription.clear();
    UserPublishDialog::s_lastTags.clear();
    s_lastPublishedName.clear();
}

// The number may be an HTTP status, a code from CloudRequest::failureOf() or 0. One without a text
// of its own is shown as a missing connection.
void PublishCommands::publishNetworkError(int failure)
{
    restoreCursors();
    const QString text = CloudRequest::failureText(failure);
    showNetworkError(tr("Network"), text.isEmpty() ? CloudRequest::failureText(CloudRequest::FailNoConnection) : text);
}

// The word comes from the service's answer and is quoted so that the user can find it in the title
// or description.
void PublishCommands::publishIllegalWord(const QString& word)
{
    restoreCursors();
    CustomMsgBox::showInformation(window(), tr("Publish"),
                                  tr("The title and description contain sensitive words.") + QLatin1Char('\n')
                                      + QLatin1Char('"') + word + QLatin1Char('"') + QStringLiteral("\n\n")
                                      + tr("Please modify and then resubmit."));
}
