// The service page's file requests: the document name, new and uploaded
// cloud documents, refreshes of the other cloud pages, and the community and
// template operations (open, clone, download, follow-up commands).
#include "CefGeneralView.h"
#include "PublishCommands.h"
#include "AccountForCloud.h"
#include "HelpForCloud.h"
#include "DocumentCommands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QStackedWidget>

#include "CloudRequest.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "ExportCommands.h"
#include "FileMenuCommands.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "OpenPage.h"
#include "QtitanRibbon.h"
#include "RuningLog.h"
#include "SaveAsPage.h"
#include "TableWidget.h"
#include "WebCommunityHelp.h"

// Carries out what the service page asks of the program: it passes names and refreshes to the page
// as scripts, and turns the page's upload and community requests into document commands. A
// community request is parsed into m_community, goes to the download manager and comes back
// through one of its signals; the file is then opened or reported as failed, and a follow-up
// command may run. The static busy flag spans that whole path across all views, so each way out
// must clear it, normally through endCommunityOperation. Saving a cloned template to the cloud
// goes on after the flag is cleared.
bool CefGeneralView::s_communityBusy = false;

namespace {

const QString kViewRmfx = QStringLiteral(".rmfx");
const char kPageMessageDestroy[] = "app.$message.destroy()";
const char kPageUnlock[] = "app.$store.commit('setPcLockStatus',false);";

// Selects how a community request is parsed and which market the download manager works with; both
// must get the same answer for one request.
bool isHomeServers()
{
    return JXVersion::s_langPackingID == 4;
}

// Null when the owner is gone, has no document area or shows no document, so callers need only
// test the result.
JXDocument* activeDocOf(AppFrame* owner)
{
    return owner && owner->mdiView() ? owner->mdiView()->document() : nullptr;
}

// The test ignores case: "a.RMFX" stays as it is, while "a" becomes "a.rmfx".
QString withRmfxEnd(QString name)
{
    if (!name.endsWith(kViewRmfx, Qt::CaseInsensitive))
        name += kViewRmfx;
    return name;
}

// The location a File page's list shows as selected.
QString selectedLocationText(TableWidget* table)
{
    const QTableWidgetItem* item = table ? table->currentItem() : nullptr;
    return item ? item->text() : QString();
}

} // namespace

QString CefGeneralView::pageNameOf(const QString& fileName)
{
    // The limit cuts the raw name before cleaning and before the ending is added, so the result
    // can be up to five characters longer than the limit.
    const int limit = (JXVersion::s_langPackingID == 4 || JXVersion::s_langID == 3 || JXVersion::s_langID == 5) ? 30 : 200;
    static const QString removed = QStringLiteral("/\\:\"*<>?|$%^#&+");
    QString name;
    // Control characters and the listed ones are dropped, not replaced: "a/b" gives "ab.rmfx". A
    // name made only of such characters ends up empty and gets no ending, which tells the caller
    // to send nothing.
    for (const QChar c : fileName.left(limit))
        if (c.unicode() >= 0x20 && !removed.contains(c))
            name += c;
    return name.isEmpty() ? QString() : withRmfxEnd(name);
}

void CefGeneralView::sendFileNameToPage(const QString& fileName)
{
    // The view takes the focus even when the name turns out empty and nothing is sent.
    setFocus(Qt::OtherFocusReason);
    const QString name = pageNameOf(fileName);
    if (name.isEmpty())
        return;
    // Reached only with a usable name; otherwise the member, the bridge and the page all keep the
    // previous one.
    m_pageFileName = name;
    bridge()->setFileName(name);
    // The name stands in a double-quoted script string without escaping. This relies on pageNameOf
    // having removed double quotes, backslashes and control characters; allowing any of them there
    // would break the script.
    runJavaScript(QStringLiteral("app.$store.commit(\"pcFileName\",\"%1\")").arg(name));
}

void CefGeneralView::setFileNameAfterLoad()
{
    if (!owner())
        return;
    // Without an active document an empty name goes on, and sendFileNameToPage then leaves the
    // last name in place.
    JXDocument* doc = activeDocOf(owner());
    sendFileNameToPage(doc ? doc->fileSaveName() : QString());
}

void CefGeneralView::newCloudFile(const QString& data)
{
    if (!owner())
        return;
    const bool right = data == QLatin1String("1");
    DataFormat::data_event2("New", "SL126_Quick_New_Cloudfile", right ? "New_on_Right" : "New_on_Center");
    DataFormat::data_eventShence("S_New", "S_New_Type", right ? "Quick_New_Cloudfile_Right" : "Quick_New_Cloudfile_Center");
    owner()->commands<DocumentCommands>()->newDrawing(true, false);
}

void CefGeneralView::refreshCloudFolder()
{
    // The empty prefix stands for the root folder. The page's spinner is hidden only once the
    // listing has succeeded.
    runJavaScript(QStringLiteral("app.$store.dispatch(\"getFolderData\", {recursion: false, prefix: \"\", force: "
                                 "true}).then(()=>{app.$spin.hide();},(e)=>{console.log(JSON.parse(e))})"));
}

QString CefGeneralView::savedFolderOf(const QString& remotePath)
{
    // Only the leading personal folder goes: "/Personal/a/Personal/b.rmfx" lists "a/Personal/".
    static const QString personal = QStringLiteral("/Personal/");
    // The slash is put back after the cut so that a file directly in the root still matches the
    // prefix: "/Personal/b.rmfx" gives "/Personal/", and then an empty folder, which the page
    // lists as its root.
    QString folder = remotePath.left(remotePath.lastIndexOf(QLatin1Char('/'))) + QLatin1Char('/');
    if (folder.startsWith(personal))
        folder.remove(0, personal.size());
    return folder;
}

void CefGeneralView::refreshAfterCloudSave(const QString& fileName, bool succeeded, const QString& remotePath)
{
    // The name is taken over even when the save failed or the page can no longer be reached.
    // Unlike sendFileNameToPage, this path does no cleaning and only makes sure of the ending.
    m_pageFileName = withRmfxEnd(fileName);
    bridge()->setFileName(m_pageFileName);
    if (!owner() || !webView())
        return;
    // After a failed save the folder is not listed again, but the spinner still has to go.
    if (!succeeded) {
        runJavaScript(QStringLiteral("app.$spin.hide();"));
        return;
    }
    const QString folder = savedFolderOf(remotePath);
    // jsSingleQuoted prepares text for single quotes, while the prefix stands in double quotes
    // here, so double quotes are escaped in addition.
    runJavaScript(QStringLiteral("app.$store.dispatch(\"getFolderData\", {recursion: false, prefix: \"%1\", force: "
                                 "true}).then(()=>{app.$spin.hide();},(e)=>{console.log(JSON.parse(e))})")
                      .arg(jsSingleQuoted(folder).replace(QLatin1Char('"'), QStringLiteral("\\\""))));
}

// The visible cloud view is taken as the one where the change was made, and the other two are
// refreshed. When none of the three qualifies, nothing is refreshed.
void CefGeneralView::cloudFileUpdate()
{
    if (!owner())
        return;
    FileMenuCommands* fileMenu = owner()->commands<FileMenuCommands>();
    QWidget* documents = fileMenu->cloudDocumentsView();
    QWidget* openOnly = fileMenu->openPage() ? fileMenu->openPage()->personalCloudView() : nullptr;
    CloudPageView* savePage = fileMenu->saveAsPage() ? fileMenu->saveAsPage()->personalCloudView() : nullptr;
    QWidget* saveOnly = savePage ? savePage->pageWidget() : nullptr;
    // Compared with the text of the selected location, so the entry in the File page's list must
    // carry the same translation, or the open and save pages never match.
    const QString personal = tr("Personal Cloud");
    QList<QWidget*> views;
    if (documents && documents->isVisible())
        views = {openOnly, saveOnly};
    else if (openOnly && openOnly->isVisible()
             && selectedLocationText(owner()->commands<FileMenuCommands>()->openPage()->locationTable()) == personal)
        views = {documents, saveOnly};
    else if (saveOnly && saveOnly->isVisible()
             && selectedLocationText(owner()->commands<FileMenuCommands>()->saveAsPage()->locationTable()) == personal)
        views = {documents, openOnly};
    // The cast skips null entries, as for a page not yet created, and widgets of another class.
    for (QWidget* w : views)
        if (auto* view = qobject_cast<CefGeneralView*>(w))
            view->refreshCloudFolder();
}

// "/Personal/a/b.rmfx" and "/a/b.rmfx" both give folder "/Personal/a/" and name "b.rmfx";
// "/b.rmfx" gives "/Personal/". On false both outputs stay untouched, because every part is
// checked before the first is written.
bool CefGeneralView::splitUploadPath(const QString& remotePath, QString* folder, QString* fileName)
{
    if (!remotePath.startsWith(QLatin1Char('/')))
        return false;
    // The leading slash yields an empty first part, which must be removed before the loop, since
    // the loop refuses empty parts. A lone "/" still leaves one empty part and is refused.
    QStringList parts = remotePath.split(QLatin1Char('/'));
    parts.removeFirst();
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QLatin1Char('\\')))
            return false;
    *fileName = parts.takeLast();
    // Only one leading "Personal" goes, so a subfolder of the same name survives. value(0) gives
    // an empty string when the path held just a file name.
    if (parts.value(0) == QLatin1String("Personal"))
        parts.removeFirst();
    *folder = QStringLiteral("/Personal/") + (parts.isEmpty() ? QString() : parts.join(QLatin1Char('/')) + QLatin1Char('/'));
    return true;
}

void CefGeneralView::cloudFileUpload(const QByteArray& data)
{
    DataFormat::data_event2("Save", "SL101_Click_to_Save_File_Cloud");
    DataFormat::data_eventShence("S_Save", "S_Save_Method", "Personal_Cloud");
    m_cloudUploadData = data;
    // Null for a missing owner too, so the check on doc also covers the later use of owner() for
    // the save.
    JXDocument* doc = activeDocOf(owner());
    JXCloudManager* cloud = JXCloudManager::of(owner());
    if (!doc || !cloud || data.isEmpty())
        return;
    QString folder, name;
    // A name that plainFileName would alter is refused rather than corrected, so the document is
    // never stored under a name other than the one the page sent.
    if (!splitUploadPath(QString::fromUtf8(data), &folder, &name) || community::plainFileName(name) != name) {
        RuningLog::errorLog(QStringLiteral("cloudFileUpload--the page's path was refused"));
        runJavaScript(QString::fromLatin1(kPageMessageDestroy));
        runJavaScript(QStringLiteral("app.$message.error('%1')").arg(jsSingleQuoted(tr("Failed to save file to rmfx"))));
        return;
    }
    // The window's cloud save writes the copy and uploads it into the chosen folder.
    cloud->personalCloudDir = cloud->cloudRoot() + folder;
    // The page chose the place: no replace question, no conflict check.
    const bool stored = owner()->commands<DocumentCommands>()->saveCloudFile(doc, false, true, false, name, false,
                                                                             JXDocument::SaveDefault, true);
    // Only failure is reported to the page here; the page's older message is taken down first so
    // that the error replaces it.
    if (!stored) {
        RuningLog::errorLog(QStringLiteral("cloudFileUpload--failed to save file to rmfx: ") + name);
        runJavaScript(QString::fromLatin1(kPageMessageDestroy));
        runJavaScript(QStringLiteral("app.$message.error('%1')").arg(jsSingleQuoted(tr("Failed to save file to rmfx"))));
    }
}

void CefGeneralView::cloudTeamUpload(const QByteArray& data)
{
    m_teamUploadData = data;
    RuningLog::log(QStringLiteral("cloudTeamUpload: the page's team upload request was kept"));
}

void CefGeneralView::unlockPage()
{
    runJavaScript(QString::fromLatin1(kPageMessageDestroy));
    runJavaScript(QString::fromLatin1(kPageUnlock));
}

// Undoes the wait cursors, the page lock and the busy flag. m_community is kept until the next
// request replaces it, so handlers may still find it set afterwards. The flag is static: a way out
// that skips this call would block community requests in every view.
void CefGeneralView::endCommunityOperation()
{
    unsetCursor();
    if (owner() && owner()->mdiView())
        owner()->mdiView()->setCursor(Qt::ArrowCursor);
    unlockPage();
    s_communityBusy = false;
}

void CefGeneralView::communityFileOperate(const QByteArray& data)
{
    if (s_communityBusy || !owner())
        return;
    auto request = std::make_unique<CommunityRequest>();
    // A request that cannot be parsed or has kind 0 returns before the busy flag is set, so there
    // is nothing to undo.
    if (!CommunityRequest::parse(data, isHomeServers(), request.get()))
        return;
    const int kind = request->kind();
    if (kind == 0)
        return;
    const UserInfo& user = JXCloudManager::liveUser();
    const QDir cache = community::templateCache(user.userId);
    m_community = std::move(request);
    // A reference into m_community: the name and tag set below go to the download manager and are
    // read again when its signals arrive.
    CommunityFileItem& item = m_community->item;
    QDir target;
    if (kind == 2 || kind == 3) {
        target = QDir(JXFilePathManager::templateFolder());
    } else if (kind == 4) {
        // A recent folder below "/Personal/" is a cloud location, not a local directory, so the
        // dialog starts in Documents instead.
        QString start = config().recentFileFolder();
        if (start.isEmpty() || start.startsWith(QStringLiteral("/Personal/")))
            start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Set before the dialog, which runs its own event loop. Another request let in meanwhile
        // would replace m_community and leave item dangling.
        s_communityBusy = true;
        const QString chosen = QFileDialog::getSaveFileName(
            m_owner, tr("Save As"), start + QLatin1Char('/') + item.fileName,
            tr("Halvex Ramiflow XML Files (*.rmfx)"));
        if (chosen.isEmpty()) {
            endCommunityOperation();
            return;
        }
        const QFileInfo place(withRmfxEnd(chosen));
        item.fileName = place.fileName();
        target = place.dir();
        config().recentFileManager().setRecentFileFolder(place.absoluteFilePath());
    } else {
        target = cache;
        // A cached copy lends its name and entity tag to the request. If the server answers 304,
        // communityDownloadError opens that copy.
        const QFileInfo cached = community::findCachedTemplate(cache, item.publishId);
        if (cached.exists()) {
            item.fileName = cached.fileName();
            item.eTag = community::cachedETag(cached.fileName());
        }
    }
    // Created once and kept, so the signals are connected a single time; connecting on each
    // request would run the handlers repeatedly.
    if (!m_download) {
        m_download = new DownloadManager(this);
        connect(m_download, &DownloadManager::judgeOpened, this, &CefGeneralView::judgeOpened);
        connect(m_download, &DownloadManager::finished, this, &CefGeneralView::communityDownloaded);
        connect(m_download, &DownloadManager::downloadError, this, &CefGeneralView::communityDownloadError);
    }
    s_communityBusy = true;
    // Lets just one of the finished and error signals end the request; whichever handler comes
    // first clears it, and a later signal is ignored.
    m_awaitingDownload = true;
    m_download->setHomeMarket(isHomeServers());
    m_download->setTargetDir(target);
    m_download->enqueueItem(item);
    setCursor(Qt::WaitCursor);
    if (owner()->mdiView())
        owner()->mdiView()->setCursor(Qt::WaitCursor);
}

// The answer goes back through setAlreadyOpen, not a return value. The request then ends with the
// Done code in communityDownloadError.
void CefGeneralView::judgeOpened(const QString& cloudPath)
{
    if (m_community && activateIfOpen(cloudPath))
        m_download->setAlreadyOpen(true);
}

void CefGeneralView::communityDownloadError(uint code)
{
    if (!m_awaitingDownload)
        return;
    m_awaitingDownload = false;
    if (!m_community) {
        s_communityBusy = false;
        return;
    }
    // Done without a download: the file was already open.
    if (code == DownloadManager::Done) {
        endCommunityOperation();
        return;
    }
    // A cached template still current answers 304: the cached copy opens.
    const QFileInfo cached(community::templateCache(JXCloudManager::liveUser().userId).filePath(m_community->item.fileName));
    // All four conditions are needed: without a tag or a file on disk, a 304 leaves nothing to
    // open and is reported like any other error.
    if (m_community->kind() == 1 && code == 304 && !m_community->item.eTag.isEmpty() && cached.exists()) {
        openCommunityFile(cached, m_community->item.eTag);
        return;
    }
    // Cleans up before the message box, which blocks; otherwise the wait cursor and the busy flag
    // would last until the user closes it.
    endCommunityOperation();
    CustomMsgBox::showInformation(this, tr("Download Error"), tr("Failed to download the file. status code %1").arg(code));
}

void CefGeneralView::communityDownloaded(const QFileInfo& file, const QString& sentETag, const QString& eTag)
{
    if (!m_awaitingDownload)
        return;
    m_awaitingDownload = false;
    if (!m_community) {
        s_communityBusy = false;
        return;
    }
    const int kind = m_community->kind();
    QFileInfo opened = file;
    // The transfer ended but left no file. The finished signal brings no status code, so the
    // message shows a fixed 200.
    if (!opened.exists()) {
        endCommunityOperation();
        CustomMsgBox::showInformation(this, tr("Download Error"), tr("Failed to download the file. status code %1").arg(200));
        return;
    }
    // The cache name carries the entity tag the copy was fetched with.
    if (kind == 1 && community::cachedETag(file.fileName()) != eTag) {
        QString path = file.absoluteFilePath();
        // Cuts an older tag off before the new one is added: "Plan&ETag=old.rmfx" with the new tag
        // abc becomes "Plan&ETag=abc.rmfx". A name without a tag only loses its ending first.
        const int at = path.indexOf(QStringLiteral("&ETag="));
        if (at >= 0)
            path = path.left(at);
        path.remove(kViewRmfx, Qt::CaseInsensitive);
        path += QStringLiteral("&ETag=") + community::plainFileName(eTag).remove(QLatin1Char('"')) + kViewRmfx;
        // QFile::rename does not overwrite, so a file already at that path has to go first. If the
        // rename fails, the download is opened under the name it has.
        QFile::remove(path);
        if (QFile::rename(file.absoluteFilePath(), path))
            opened = QFileInfo(path);
    }
    Q_UNUSED(sentETag)
    DataFormat::data_event2("Open", "SL030_Open_Cloud_File_Success", "Personal Cloud");
    DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Click_Personal_Cloud");
    openCommunityFile(opened, eTag);
}

bool CefGeneralView::activateIfOpen(const QString& cloudPath)
{
    // A negative index means no open document has this path, and the download goes on.
    if (!owner() || !owner()->mdiView() || owner()->commands<DocumentCommands>()->findOpenDocument(cloudPath, false) < 0)
        return false;
    if (owner()->backstageView())
        owner()->backstageView()->close();
    owner()->commands<DocumentCommands>()->openDocumentFile(cloudPath, true, -1, false);
    // Must run here, because a file that is already open never reaches openCommunityFile, where
    // the follow-up otherwise starts.
    runFollowUp(true);
    return true;
}

void CefGeneralView::openCommunityFile(const QFileInfo& file, const QString& eTag)
{
    const int kind = m_community->kind();
    // Kind 4 only stores the file where the user chose, so it is done without opening anything.
    if (kind == 4 || !owner()) {
        endCommunityOperation();
        return;
    }
    const QString cloneType = m_community->cloneType;
    if (owner()->commands<DocumentCommands>()->openDocumentFile(file.absoluteFilePath(), false, -1, kind == 1)) {
        // The gallery's preview of the opened template closes.
        if (AccountForCloud* account = owner()->get<AccountForCloud>())
            account->hideStorePreview();
        if (owner()->backstageView())
            owner()->backstageView()->close();
        if (kind == 1)
            DataFormat::data_event2("Community", "SL110_Use_Template_Success", cloneType.toUtf8().constData());
        DataFormat::data_eventShence("S_Clone_Success", "S_Templates_Type", cloneType.toUtf8().constData());
        if (HelpForCloud* help = owner()->get<HelpForCloud>())
            help->showFirstUseGuide();
        // Relies on openDocumentFile having made the new document the active one; the ids and tags
        // below go to whichever document is active.
        JXDocument* doc = activeDocOf(owner());
        if (doc) {
            const CommunityFileItem& item = m_community->item;
            // A publish id of "0" counts as none.
            doc->setRemoteFileID(item.publishId == QLatin1String("0") ? QString() : item.publishId);
            doc->ossExpires = item.uploadExpires.toLongLong();
            // Path and signature are set as a pair; without a signature the document keeps the
            // values it has.
            if (!item.uploadSignature.isEmpty()) {
                doc->coopPath = item.objectPath;
                doc->ossSignature = item.uploadSignature;
            }
            if (!eTag.isEmpty())
                doc->setETag(eTag);
            const UserInfo& user = JXCloudManager::liveUser();
            const QString cloudPath = community::cloudPathForOpened(*m_community, user.userName);
            // An empty result leaves the document on its local path, with no cloud entry in the
            // recent files.
            if (!cloudPath.isEmpty()) {
                doc->setFilePath(QString(), cloudPath);
                doc->setActId(user.userId);
                owner()->commands<DocumentCommands>()->updateDocumentTab(doc);
                config().recentFileManager().addOpenFileInfo(cloudPath, 2, QString());
            }
            if (kind == 1)
                saveClonedTemplate(doc);
        }
        // Comes after the ids, path and tag are set, so that publishing or sharing starts from a
        // document that already has them.
        runFollowUp(false);
    }
    // Also reached when opening failed, so the page is unlocked either way.
    endCommunityOperation();
}

void CefGeneralView::runFollowUp(bool alreadyOpen)
{
    if (!m_community || !owner())
        return;
    // Copied because the member is cleared before the command runs. Together with resetting
    // publishAfterOpen, this keeps a second call for the same request from repeating the command.
    const QString action = m_community->pendingAction;
    if (m_community->publishAfterOpen) {
        DataFormat::data_event2("Publish", "SL045_Publish", "Publish_from_Cloud2");
        DataFormat::data_eventShence("S_Publish", "S_Publish_Method", "From_Cloud_Right");
        m_community->publishAfterOpen = false;
        owner()->commands<PublishCommands>()->userPublishDocument();
    }
    m_community->pendingAction.clear();
    if (action == QLatin1String("rClickShare") || action == QLatin1String("rClickShareHover")) {
        const bool hover = action == QLatin1String("rClickShareHover");
        DataFormat::data_event2("Share", "SL048_Share", hover ? "Share_from_Cloud1" : "Share_from_Cloud2");
        DataFormat::data_eventShence("S_Share", "S_Share_Method", hover ? "From_Cloud_Floating" : "From_Cloud_Right");
        owner()->commands<ExportCommands>()->exportFormat(3);
    } else if (action == QLatin1String("exportPdf") || action == QLatin1String("exportImg")) {
        const bool pdf = action == QLatin1String("exportPdf");
        DataFormat::data_event2("Export", pdf ? "SL053_Export_PDF" : "SL052_Export_Graphics", "Cloud_File_Right");
        DataFormat::data_eventShence("S_Export", "S_Export_Type", pdf ? "PDF Mindmap" : "Graphics");
        owner()->commands<ExportCommands>()->exportFormat(pdf ? 1 : 0);
    } else if (action == QLatin1String("publishHover")) {
        // Only records the event; publishing itself depends on publishAfterOpen above.
        DataFormat::data_event2("Publish", "SL045_Publish", "Publish_from_Cloud1");
        DataFormat::data_eventShence("S_Publish", "S_Publish_Method",
                                     alreadyOpen ? "From_Cloud_Floating" : "From_cloud_Floating");
    }
}

void CefGeneralView::notBuilt(const QString& command)
{
    RuningLog::log(QStringLiteral("community: %1 asked for, not available").arg(command));
    CustomMsgBox::showInformation(m_owner, command,
                                  tr("The file is open. Sharing and publishing are not available in this version."));
}

// Lists the cloud root first and saves in the reply, so that the copy gets a name not yet taken
// there. Without a sign-in the clone simply stays unsaved in the cloud.
void CefGeneralView::saveClonedTemplate(JXDocument* doc)
{
    JXCloudManager* cloud = JXCloudManager::of(owner());
    if (!cloud || !cloud->isLogin() || JXVersion::s_cloud.isEmpty())
        return;
    // The root folder's names, on the manager's request path.
    QNetworkRequest request = cloud->personalListRequest(QString());
    // After 15 seconds Qt aborts the request, but finished is still emitted, so the handler runs
    // and releases the reply.
    request.setTransferTimeout(15000);
    QNetworkReply* reply = cloud->netManager()->get(request);
    // Read now, not in the handler: the busy flag is cleared before the reply comes, and a new
    // request may have replaced m_community by then.
    const QString title = community::cachedTitle(m_community->item.fileName);
    QPointer<JXDocument> target(doc);
    connect(reply, &QNetworkReply::finished, this, [this, reply, title, target] {
        reply->deleteLater();
        bool ok = false;
        const QStringList names = community::cloudListNames(reply->readAll(), &ok);
        // The user may have closed the document or the window meanwhile. The pointer covers a
        // deleted document, the list one that still exists but is no longer open.
        if (!ok || !target || !owner() || !JXView::s_documents.contains(target))
            return;
        const QString name = community::freeCloudName(title, names) + kViewRmfx;
        target->setFilePath(QString(), QStringLiteral("/Personal/") + name);
        owner()->commands<DocumentCommands>()->updateDocumentTab(target);
        // Set back to the root, since an earlier cloudFileUpload may have left a subfolder here
        // and the copy would land there, not at the path just given to the document.
        if (JXCloudManager* cloud = JXCloudManager::of(owner()))
            cloud->personalCloudDir = cloud->cloudRoot() + QStringLiteral("/Personal/");
        owner()->commands<DocumentCommands>()->saveCloudFile(target, false, true, false, name, false, JXDocument::SaveDefault);
    });
}
