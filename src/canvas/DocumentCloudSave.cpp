// Documents: saving a document into the personal or a team folder of the cloud.
// A copy is written into the template folder and handed to the cloud manager,
// whose upload ends in uploadFileFinished.
#include "DocumentCommands.h"
#include "AccountForCanvas.h"

#include <QFileInfo>
#include <QPointer>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "CloudForCanvas.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"
#include "JXConfig.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "RuningLog.h"
#include "ActionManager.h"
#include "DoubleLinkTextTool.h"
#include "FileMenuForCanvas.h"

namespace {
const char* const kUndoMark = "uploadUndoMark";
const char* const kModifiedMark = "uploadWasModified";

int undoCount(JXDocument* doc)
{
    return doc->actionManager() ? doc->actionManager()->undoCount() : 0;
}
} // namespace

void DocumentCommands::connectCloudUploads()
{
    if (!m_cloudManager || !mdiView())
        return;
    connect(m_cloudManager, &CloudForCanvas::uploadFinished, this, &DocumentCommands::uploadFileFinished,
            Qt::UniqueConnection);
}

bool DocumentCommands::saveCloudFile(JXDocument* doc, bool isTeam, bool isCurDir, bool isShare, const QString& fileName,
                               bool isPublish, int saveType, bool skipCheck)
{
    if (!doc || !mdiView() || !m_cloudManager) {
        window()->setCursor(Qt::ArrowCursor);
        if (mdiView())
            mdiView()->setCursor(Qt::ArrowCursor);
        return false;
    }
    connectCloudUploads();
    CloudForCanvas* cloud = m_cloudManager;
    cloud->addDocument(doc);
    QString name = fileName.isEmpty() ? doc->fileSaveName() : fileName;
    if (!name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        name += QStringLiteral(".rmfx");
    QString folder = cloud->saveFolder(isTeam);
    const QString local = doc->filePath();
    const QString root = cloud->cloudRoot();
    // The folder part: only the trailing name goes ("/Personal/A/Personal/x.rmfx" keeps its folders).
    QString localFolder = local;
    localFolder.chop(QFileInfo(local).fileName().size());
    if (!isCurDir && folder.contains(root)) {
        folder = root + localFolder;
        if (isShare && !local.startsWith(QLatin1String("/Personal/")))
            folder = root + QStringLiteral("/Personal/") + QStringLiteral("Share/");
        else if (isPublish && doc->remotePath.isEmpty())
            folder = root + QStringLiteral("/Personal/");
    }
    if (folder.isEmpty())
        folder = root + localFolder;

    window()->setCursor(Qt::WaitCursor);
    const QCursor viewCursor = mdiView()->cursor();
    mdiView()->setCursor(Qt::WaitCursor);
    auto restoreCursors = [this, viewCursor] {
        window()->setCursor(Qt::ArrowCursor);
        mdiView()->setCursor(viewCursor.shape() == Qt::WaitCursor ? QCursor(Qt::ArrowCursor) : viewCursor);
    };
    // One plain file name: a name from a page or a cloud list never leaves the template folder.
    name = QFileInfo(name.trimmed()).fileName();
    if (isCurDir && !skipCheck && cloud->findCloudFile(folder, name)) {
        const int answer = CustomMsgBox::showQuestion(window(), tr("Save to Cloud"),
                                                      tr("The file already exists. Do you want to replace it?"),
                                                      QMessageBox::Yes, QMessageBox::No);
        if (answer != 1) {
            cloud->removeDocument(doc);
            restoreCursors();
            return false;
        }
    }
    const QString copy = JXFilePathManager::templatePath(name);
    if (copy.isEmpty() || !doc->saveTo(copy, false, false)) {
        RuningLog::errorLog(QStringLiteral("saveCloudFile--failed to save file to rmfx: ") + copy);
        cloud->removeDocument(doc);
        restoreCursors();
        return false;
    }
    const bool wasModified = doc->isModified();
    const bool keptModified = doc->m_keepModified;
    doc->setModified(true, false);
    doc->m_keepModified = false;
    // Edits made while the upload runs keep the document unsaved afterwards.
    doc->setProperty(kUndoMark, undoCount(doc));
    doc->setProperty(kModifiedMark, wasModified);
    doc->cloudUploading = true;
    QPointer<JXDocument> guard(doc);
    m_lastCloudSaveOk = false;
    // The whole upload runs inside the call; its end comes through uploadFileFinished.
    const bool done = isTeam ? cloud->saveTeamFile(copy, folder, doc)
                             : cloud->saveCloudFile(copy, folder, doc, skipCheck, saveType);
    if (!guard || !JXView::s_documents.contains(doc)) {
        m_isSaving = false;
        return false;
    }
    if (done && !doc->cloudUploading) {
        if (!isTeam && frame().backstageView() && frame().backstageView()->isVisible())
            frame().backstageView()->close();
    } else if (doc->cloudUploading) {
        // Nothing reported back (refused, cancelled, or the service did not
        // answer): the document is as it was before.
        doc->cloudUploading = false;
        doc->setProperty(kUndoMark, QVariant());
        cloud->removeDocument(doc);
        doc->setModified(wasModified, false);
        doc->m_keepModified = keptModified;
        const int answer = cloud->conflictAnswer();
        if (done && !cloud->failureShown())
            CustomMsgBox::showInformation(window(), tr("Save to Cloud"),
                                          cloud->lastFailureText().isEmpty()
                                              ? tr("Failed to save file.")
                                              : tr("Failed to save file.") + QLatin1Char('\n')
                                                    + cloud->lastFailureText());
        else if (cloud->isTokenValid() && answer != 3 && answer != -1 && !cloud->failureShown())
            CustomMsgBox::showInformation(window(), tr("Save to Cloud"),
                                          tr("The upload did not start. Please try again later."));
    }
    m_isSaving = false;
    restoreCursors();
    return done && m_lastCloudSaveOk;
}

void DocumentCommands::uploadFileFinished(bool ok, const QString& remotePath, bool isNumLimit, JXDocument* doc,
                                           int saveType)
{
    if (!m_cloudManager)
        return;
    if (AccountForCanvas* account = frame().get<AccountForCanvas>())
        account->showUploadResult(ok, doc, isNumLimit);
    m_cloudManager->removeDocument(doc);
    const bool quiet = m_cloudManager->isCachedUpload();
    m_cloudManager->clearCachedUpload();
    // Only saves started here (the auto-save handles its own).
    if (!doc || !JXView::s_documents.contains(doc) || !doc->property(kUndoMark).isValid())
        return;
    // A refused upload may report twice; the first report decides the message.
    const bool first = doc->cloudUploading;
    doc->cloudUploading = false;
    if (first)
        m_lastCloudSaveOk = ok;
    doc->cloudSaveMark = true;
    if (!ok) {
        // The document keeps its place and its unsaved changes.
        doc->m_keepModified = true;
        doc->setModified(true, false);
        if (!first)
            return;
        doc->setProperty(kUndoMark, QVariant());
        RuningLog::errorLog(QStringLiteral("Save failed: cloud upload"));
        if (!quiet && !m_cloudManager->failureShown()) {
            QString text = isNumLimit ? tr("Your cloud storage is full. Failed to save file.") : tr("Failed to save file.");
            if (!m_cloudManager->lastFailureText().isEmpty())
                text += QLatin1Char('\n') + m_cloudManager->lastFailureText();
            CustomMsgBox::showInformation(window(), tr("Save to Cloud"), text);
        }
        return;
    }
    doc->setFilePath(QString(), remotePath);
    doc->setFileName(QFileInfo(remotePath).completeBaseName());
    const bool edited = doc->property(kUndoMark).toInt() != undoCount(doc);
    if (doc->savedForShare)
        // Saved only to be shared or published: the map is as changed as it was.
        doc->setModified(doc->property(kModifiedMark).toBool() || edited, false);
    else if (!doc->m_keepModified && !edited)
        doc->setModified(false, false);
    doc->setProperty(kUndoMark, QVariant());
    doc->setProperty(kModifiedMark, QVariant());
    doc->m_keepModified = true;
    DoubleLinkTextTool::getIns()->cloudSaved(doc, QString());
    if (tabStrip())
        tabStrip()->updateDocumentTab(doc, false);
    updateDocumentTab(doc);
    if (FileMenuForCanvas* fileMenu = frame().get<FileMenuForCanvas>())
        fileMenu->refreshFileMenu();
    // Cover and version record of a personal save; the team's next step for a team save.
    if (!doc->coopPath.isEmpty()) {
        m_cloudManager->setUploadCount(true, 1);
        m_cloudManager->requestTeamFileNext();
        m_cloudManager->recordCoopVersion();
        m_cloudManager->uploadActiveCover();
    } else {
        if (frame().backstageView())
            frame().backstageView()->close();
        m_cloudManager->setUploadCount(false, 1);
        m_cloudManager->uploadCover(doc);
        const bool versionFlag = JXDocument::s_config && bool(JXDocument::s_config->autoSaveHistory);
        if (saveType == JXDocument::SaveManualVersion || (saveType == JXDocument::SaveAutoCloud && versionFlag))
            m_cloudManager->recordVersion(doc, true);
    }
}
