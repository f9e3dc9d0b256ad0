// Documents: saving a document into the personal or a team folder of the cloud.
// A copy is written into the template folder and handed to the cloud manager,
// whose upload ends in cloudUploadFinished.
#include "DocumentCommands.h"

#include <QFileInfo>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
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

namespace {
const char* const kUndoMark = "uploadUndoMark";

int undoCount(JXDocument* doc)
{
    return doc->actionManager() ? doc->actionManager()->undoCount() : 0;
}
} // namespace

void DocumentCommands::connectCloudUploads()
{
    if (!m_cloudManager || !mdiView())
        return;
    MdiView* view = mdiView();
    m_cloudManager->setUploader([view](JXDocument* doc, const QString& copy, const QString& remote) {
        return view->requestCloudUploadSign(doc, copy, remote) && view->uploadSignedFile(doc, copy);
    });
    connect(m_cloudManager, &JXCloudManager::uploadFinished, this, &DocumentCommands::cloudUploadFinished,
            Qt::UniqueConnection);
}

void DocumentCommands::saveCloudFile(JXDocument* doc, bool isTeam, bool isCurDir, bool isShare, const QString& fileName,
                               bool isPublish, int saveType)
{
    if (!doc || !mdiView() || !m_cloudManager) {
        window()->setCursor(Qt::ArrowCursor);
        if (mdiView())
            mdiView()->setCursor(Qt::ArrowCursor);
        return;
    }
    connectCloudUploads();
    JXCloudManager* cloud = m_cloudManager;
    cloud->addDocument(doc);
    QString name = fileName.isEmpty() ? doc->fileSaveName() : fileName;
    if (!name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        name += QStringLiteral(".rmfx");
    QString folder = isTeam ? cloud->teamCloudDir : cloud->personalCloudDir;
    const QString local = doc->filePath();
    const QString root = cloud->cloudRoot();
    QString localFolder = local;
    localFolder.remove(QFileInfo(local).fileName());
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
    if (isCurDir && cloud->findCloudFile(folder, name)) {
        const int answer = CustomMsgBox::showQuestion(window(), tr("Save to Cloud"),
                                                      tr("The file already exists. Do you want to replace it?"),
                                                      QMessageBox::Yes, QMessageBox::No);
        if (answer != 1) {
            cloud->removeDocument(doc);
            restoreCursors();
            return;
        }
    }
    const QString copy = JXFilePathManager::templatePath(name);
    if (copy.isEmpty() || !doc->saveTo(copy, false, false)) {
        RuningLog::errorLog(QStringLiteral("saveCloudFile--failed to save file to rmfx: ") + copy);
        cloud->removeDocument(doc);
        restoreCursors();
        return;
    }
    const bool wasModified = doc->isModified();
    const bool keptModified = doc->m_keepModified;
    doc->setModified(true, false);
    doc->m_keepModified = false;
    const bool started = isTeam ? cloud->saveTeamFile(copy, folder, doc)
                                : cloud->saveCloudFile(copy, folder, doc, false, saveType);
    if (started) {
        // Edits made while the upload runs keep the document unsaved afterwards.
        doc->setProperty(kUndoMark, undoCount(doc));
        doc->cloudUploading = true;
        if (!isTeam && frame().backstageView() && frame().backstageView()->isVisible())
            frame().backstageView()->close();
    } else {
        // Nothing will report back: the document is as it was before.
        cloud->removeDocument(doc);
        doc->setModified(wasModified, false);
        doc->m_keepModified = keptModified;
        if (cloud->isTokenValid())
            CustomMsgBox::showInformation(window(), tr("Save to Cloud"),
                                          tr("The upload did not start. Please try again later."));
    }
    m_isSaving = false;
    restoreCursors();
}

void DocumentCommands::cloudUploadFinished(JXDocument* doc, bool ok, const QString& remotePath)
{
    if (!m_cloudManager)
        return;
    m_cloudManager->removeDocument(doc);
    if (!doc || !JXView::s_documents.contains(doc))
        return;
    doc->cloudUploading = false;
    if (!ok) {
        // The document keeps its place and its unsaved changes.
        doc->m_keepModified = true;
        RuningLog::errorLog(QStringLiteral("Save failed: cloud upload"));
        CustomMsgBox::showInformation(window(), tr("Save to Cloud"), tr("Failed to save file."));
        return;
    }
    doc->setFilePath(QString(), remotePath);
    doc->setFileName(QFileInfo(remotePath).completeBaseName());
    if (!doc->m_keepModified && doc->property(kUndoMark).toInt() == undoCount(doc))
        doc->setModified(false, false);
    doc->m_keepModified = true;
    DataFormat::data_event2("Save", "SL138_Save_Cloud_Success", "Personal Cloud");
    DoubleLinkTextTool::getIns()->cloudSaved(doc, QString());
    if (tabStrip())
        tabStrip()->updateDocumentTab(doc, false);
    updateDocumentTab(doc);
    frame().refreshFileMenu();
}
