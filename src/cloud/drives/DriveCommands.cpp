/*
 * Runs the main window's commands for the Dropbox and Google Drive views: it creates the views on
 * demand, saves the active document to a drive and fetches drive files for opening. A save first
 * writes a local copy where needed, then tries a direct upload with the stored token and turns to
 * the drive's page when that yields nothing. The uploads end in saveDriveFile, which updates the
 * document, the recent files and the windows. drive::driveQuickBusy marks a running save, while
 * m_uploading and m_keepModified on the document carry its state across the event loops that run
 * meanwhile.
 */
#include "DriveCommands.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>

#include "CefDropbox.h"
#include "CefGoogleDrive.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "DriveFiles.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "RibbonBackstageView.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "FileMenuForCanvas.h"

namespace {
// With packing id 4 none of the view functions creates a view, so callers have to accept null
// views.
bool drivesOffered()
{
    return JXVersion::s_langPackingID != 4;
}

// Waits in a local loop until the view reports the end of its upload.
template <class View>
void waitForDriveUpload(View* view)
{
    // The view must not be null, and the wait has to begin before the upload ends, because a
    // signal sent earlier would be missed. The loop also quits when the view is destroyed;
    // otherwise it would never return. saveDriveFile was connected when the view was created, so
    // it has already run when uploadFinished ends this loop.
    QEventLoop loop;
    QObject::connect(view, &View::uploadFinished, &loop, &QEventLoop::quit);
    QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

DriveCommands::DriveCommands(AppFrame& frame) : DriveAccess(frame)
{
    // The numbers CefGoogleDrive passes to drivefiles::showBox fit the positions in this list: 1
    // and 4 are "Save" and "File not found.". Keep the order and add new texts at the end.
    QStringList& m = drive::messages();
    m = QStringList{tr("Open"), tr("Save"), tr("C disk temporary path has no permission."), tr("File error.\n"),
         tr("File not found.\n"), tr("System disk has no permission.")};
}

DriveCommands::~DriveCommands() = default;

CefDropbox* DriveCommands::dropboxOpen() const
{
    return m_dropboxOpen;
}

CefDropbox* DriveCommands::dropboxSave() const
{
    return m_dropboxSave;
}

CefGoogleDrive* DriveCommands::googleDrive() const
{
    return m_googleDrive;
}

// Null when no canvas view is active; the callers test for it.
JXDocument* DriveCommands::activeDocument() const
{
    JXView* view = frame().canvasJXView();
    return view ? view->document() : nullptr;
}

// The picture is 210 wide and its height follows the page: an outline of 400 by 300 gives 10 + 300
// * 200 / 400 = 160. The height is kept between 20 and 2000 so that very flat or very tall maps
// still give a usable bitmap, and 175 is used when the outline has no width, which also avoids a
// division by zero.
QPixmap DriveCommands::thumbnailOf(JXDocument* doc)
{
    JXPage* page = doc ? doc->page() : nullptr;
    // A picture of an encrypted map would show what the encryption hides.
    if (!page || doc->isEncrypted())
        return QPixmap();
    const QRectF outline = page->pageRect();
    const int height = outline.width() > 0 ? 10 + int(outline.height() * 200 / outline.width()) : 175;
    return page->toBitmap(Qt::white, QSize(210, qBound(20, height, 2000)), 79, 10, false);
}

// ---- the views

QWidget* DriveCommands::dropboxOpenView(QWidget* parent)
{
    // Returns the existing view on later calls, so the connections are made once per view. The
    // result is null when drives are not offered or no page address is set up.
    if (m_dropboxOpen || !drivesOffered() || CefDropbox::openPageAddress().isEmpty())
        return m_dropboxOpen;
    m_dropboxOpen = new CefDropbox(parent, window());
    // Kept by the page that holds it; not closed with a click.
    m_dropboxOpen->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(m_dropboxOpen, &CefDropbox::downloadFinished, this, &DriveAccess::driveDownloadFinished);
    connect(m_dropboxOpen, &CefDropbox::refreshToken, this, &DriveCommands::refreshDriveToken);
    return m_dropboxOpen;
}

QWidget* DriveCommands::dropboxSaveView(QWidget* parent)
{
    // Unlike the open view, this one loads its page at once and also connects startUploadFile, so
    // that the document is written just before the page's upload reads it.
    if (m_dropboxSave || !drivesOffered() || CefDropbox::savePageAddress().isEmpty())
        return m_dropboxSave;
    m_dropboxSave = new CefDropbox(parent, window());
    m_dropboxSave->setAttribute(Qt::WA_DeleteOnClose, false);
    m_dropboxSave->loadUrl(CefDropbox::savePageAddress());
    connect(m_dropboxSave, &CefDropbox::uploadFinished, this, &DriveCommands::saveDriveFile);
    connect(m_dropboxSave, &CefDropbox::refreshToken, this, &DriveCommands::refreshDriveToken);
    connect(m_dropboxSave, &CefDropbox::startUploadFile, this, &DriveCommands::startSaveDriveFile);
    return m_dropboxSave;
}

QWidget* DriveCommands::googleDriveView()
{
    createGoogleDriveView();
    return m_googleDrive;
}

// Dropbox has separate views for opening and saving, so there is nothing to move. Google Drive has
// one view for both: it is moved into the container that asks for it and its page is switched
// between open and save.
void DriveCommands::showDriveLocation(const QString& driveName, QWidget* container, bool open)
{
    if (driveName == QLatin1String("Dropbox")) {
        if (open && m_dropboxOpen)
            m_dropboxOpen->resetOpenState(driveName, QString(), false);
        return;
    }
    createGoogleDriveView();
    if (!m_googleDrive || !container)
        return;
    // setParent hides a widget, hence the show() at the end, which is needed even if the view was
    // visible in its former container.
    if (m_googleDrive->parentWidget() != container) {
        m_googleDrive->setParent(container);
        if (QLayout* layout = container->layout())
            layout->addWidget(m_googleDrive);
    }
    // The page is loaded again just when the mode changes, so the user's place in it survives
    // repeated calls. m_googleOpenMode must match the loaded page; createGoogleDriveView loads the
    // save page, which is the state false.
    if (open != m_googleOpenMode) {
        m_googleOpenMode = open;
        m_googleDrive->loadUrl(open ? CefGoogleDrive::openPageAddress() : CefGoogleDrive::savePageAddress());
    }
    m_googleDrive->show();
}

// Does nothing when the view exists, so callers can ask for it freely, but they must still test
// m_googleDrive afterwards. The view starts hidden, since showDriveLocation places it later.
void DriveCommands::createGoogleDriveView()
{
    if (m_googleDrive || !drivesOffered() || CefGoogleDrive::savePageAddress().isEmpty())
        return;
    m_googleDrive = new CefGoogleDrive(window(), window());
    m_googleDrive->hide();
    m_googleDrive->setToken(config().googleDriveToken);
    m_googleDrive->loadUrl(CefGoogleDrive::savePageAddress());
    connect(m_googleDrive, &CefGoogleDrive::uploadFinished, this, &DriveCommands::saveDriveFile);
    connect(m_googleDrive, &CefGoogleDrive::refreshToken, this, &DriveCommands::refreshDriveToken);
    connect(m_googleDrive, &CefGoogleDrive::startUploadFile, this, &DriveCommands::startSaveDriveFile);
    connect(m_googleDrive, &CefGoogleDrive::saveGoogleRoot, this, &DriveCommands::saveGoogleRootFolder);
    connect(m_googleDrive, &CefGoogleDrive::downloadFinished, this, &DriveAccess::driveDownloadFinished);
}

// ---- saving

QString DriveCommands::driveCopyPath(JXDocument* doc, const QString& name, bool* fresh) const
{
    // Chooses the file to upload and writes nothing itself. The document's own file serves when it
    // is unmodified, exists on disk and has no remote path; otherwise fresh is set and a path in
    // the template folder is returned, which the caller has to fill with saveTo. The folder may or
    // may not end in a slash: "/tmp/t" and "/tmp/t/" lead to the same path.
    QString local = doc->localPath();
    *fresh = doc->isModified() || local.isEmpty() || !doc->remotePath.isEmpty() || !QFileInfo::exists(local);
    if (*fresh) {
        const QString folder = JXFilePathManager::templateFolder();
        local = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/"))
                + drivefiles::withSuffix(name.isEmpty() ? doc->fileSaveName() : name);
        JXDocument::addTemplateFileName(local);
    }
    return local;
}

// Returns at once while another save is running. Save As just prepares the page and leaves the
// rest to the user; a plain save uploads directly and falls back to the page.
void DriveCommands::saveDriveView(const QString& driveName, bool saveAs)
{
    if (drive::driveQuickBusy)
        return;
    JXDocument* doc = activeDocument();
    if (!doc || !doc->page() || driveName.isEmpty())
        return;
    const QString name = drivefiles::withSuffix(doc->fileSaveName());
    // Read before the copy is written, so that the flag can be put back afterwards: until the
    // upload succeeds the document still counts as it did before.
    const bool modified = doc->isModified();
    bool fresh = false;
    const QString local = driveCopyPath(doc, name, &fresh);
    // Stays empty for a document that does not come from a drive. For Google Drive an empty entry
    // makes uploadFile return at once, and the save goes on through the page.
    const QString remote = drive::driveNameOfPath(doc->remotePath, true).isEmpty() ? QString() : doc->remotePath;
    const bool google = driveName == QLatin1String("GoogleDrive");
    if (saveAs) {
        createGoogleDriveView();
        if (google && m_googleDrive) {
            // The file is not written yet. The notify argument is true, so the view sends
            // startUploadFile when the page uploads, and startSaveDriveFile writes the document
            // then. The fallback further down passes false because its copy is already on disk.
            m_googleDrive->sendSaveNameToPage(driveName, local, name, QString(), true, false, thumbnailOf(doc));
            m_googleDrive->setToken(config().googleDriveToken);
        } else if (!google && m_dropboxSave) {
            m_dropboxSave->prepareSave(driveName, local, name, QString(), true, false);
        }
        return;
    }
    if (fresh) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool written = doc->saveTo(local, false, false);
        QApplication::restoreOverrideCursor();
        if (!written) {
            RuningLog::errorLog(QStringLiteral("saveDriveView--failed to save file to rmfx: ") + local);
            window()->setCursor(Qt::ArrowCursor);
            return;
        }
    }
    doc->setModified(modified, false);
    // saveDriveFile clears the modified flag of a document passed to it just while m_keepModified
    // is still false, so it has to be reset before the upload starts.
    doc->m_keepModified = false;
    doc->m_uploading = true;
    // Set before the upload, because its wait runs events and a second save command could arrive
    // in the meantime.
    drive::driveQuickBusy = true;
    QString reply;
    if (google) {
        reply = CefGoogleDrive::uploadFile(config().googleDriveToken, local, remote, window(), thumbnailOf(doc));
        if (!reply.isEmpty())
            DataFormat::data_event2("Cloud", "Google Drive", "Save File");
    } else {
        reply = CefDropbox::uploadFile(config().dropboxToken, local, remote, window());
        if (!reply.isEmpty())
            DataFormat::data_event2("Cloud", "Dropbox", "Save File");
    }
    // saveDriveFile and waitJSCallFinished clear driveQuickBusy. If it is already false here, this
    // save has been ended during the wait, and an empty reply is then no reason to upload again
    // through the page.
    if (!reply.isEmpty() || !drive::driveQuickBusy) {
        saveDriveFile(0, reply, doc);
    } else {
        // The saved token was refused: the page signs the user in again and uploads.
        frame().commands<DocumentCommands>()->endSaving();
        window()->setCursor(Qt::WaitCursor);
        createGoogleDriveView();
        const QString entry = remote + QStringLiteral("#@#") + local;
        // The drive's place on the Save As page, where its page signs the user in.
        if (FileMenuForCanvas* fileMenu = frame().get<FileMenuForCanvas>())
            fileMenu->showFileMenuSaveAs(google ? 3 : 2);
        if (google && m_googleDrive) {
            DataFormat::data_event2("Cloud", "Google Drive", "Save File (Reacquire token)");
            m_googleDrive->setFocus();
            m_googleDrive->sendSaveNameToPage(driveName, local, name, entry, false, true, thumbnailOf(doc));
            m_googleDrive->setToken(config().googleDriveToken);
            // On this path saveDriveFile is called by the view's uploadFinished signal and not
            // from here. Waiting keeps saveDriveView from returning, and from clearing the busy
            // state, before the page is done.
            waitForDriveUpload(m_googleDrive.data());
        } else if (!google && m_dropboxSave) {
            DataFormat::data_event2("Cloud", "Dropbox", "Save File (Reacquire token)");
            m_dropboxSave->setFocus();
            m_dropboxSave->prepareSave(driveName, local, name, entry, false, true);
            waitForDriveUpload(m_dropboxSave.data());
        } else {
            // Without a view nobody can sign in again, so the save is reported as failed with code
            // 1.
            saveDriveFile(1, remote, doc);
        }
        window()->setCursor(Qt::ArrowCursor);
    }
    waitJSCallFinished();
}

void DriveCommands::saveDropboxDriveSlot()
{
    saveDriveView(QStringLiteral("Dropbox"), true);
}

void DriveCommands::saveGoogleDriveSlot()
{
    saveDriveView(QStringLiteral("GoogleDrive"), true);
}

// Ends a save, whether it came from the page or from a direct upload. Code 0 records success, code
// 1 logs and shows the failure, and other codes just clear the states, as their cause was handled
// where it arose. Page uploads pass no document, and the active one is taken.
void DriveCommands::saveDriveFile(int replyCode, QString remotePath, JXDocument* curDoc)
{
    frame().commands<DocumentCommands>()->endSaving();
    drive::driveQuickBusy = false;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    window()->setCursor(Qt::ArrowCursor);
    JXDocument* doc = curDoc ? curDoc : activeDocument();
    // The document may have been closed while the upload ran. The pointer is looked up in the list
    // of open documents before it is used, and dropped when it is not there.
    if (doc && !JXView::s_documents.contains(doc))
        doc = nullptr;
    const bool dropbox = remotePath.contains(QLatin1String("Dropbox"));
    if (dropbox && m_dropboxSave)
        m_dropboxSave->runJavaScript(QStringLiteral("app.loadDropboxData(app.path); app.$Message.destroy();"));
    if (replyCode == 0) {
        // Read here and reset at the end of this method, so a Save As has to set m_isDriveSaveAs
        // before each call.
        const char* event = m_isDriveSaveAs ? "SL136_Save_As_Cloud_Success" : "SL138_Save_Cloud_Success";
        if (dropbox) {
            DataFormat::data_event2("Save", event, "Dropbox");
            DataFormat::data_eventShence("S_Save_Flie_Success", "S_Save_Method", "Dropbox");
        } else if (remotePath.contains(QLatin1String("GoogleDrive"))) {
            DataFormat::data_event2("Save", event, "Google Drive");
        }
        // An empty path: the view has already reported this upload with its entry.
        if (!remotePath.isEmpty())
            config().recentFileManager().addSaveFileInfo(remotePath, 0, QString());
        if (doc) {
            if (!remotePath.isEmpty())
                doc->setFilePath(QString(), remotePath);
            // A document that was passed in keeps its modified flag if m_keepModified has been set
            // since the upload began; for a page upload without a document the flag is cleared
            // regardless.
            if (!curDoc || !doc->m_keepModified)
                doc->setModified(false, false);
            if (MdiTitle* tabs = frame().tabStrip())
                tabs->updateDocumentTab(doc, false);
            if (Qtitan::RibbonBackstageView* backstage = frame().backstageView())
                backstage->close();
        }
        if (dropbox && m_dropboxOpen)
            m_dropboxOpen->runJavaScript(QStringLiteral("app.loadDropboxData(app.path);"));
    } else if (replyCode == 1) {
        RuningLog::errorLog(QStringLiteral("Save failed: ") + remotePath);
        CustomMsgBox::showInformation(window(), tr("Save File"), tr("Failed to save file."));
    }
    // Runs after success and failure alike, so a failed upload does not leave the document marked
    // as uploading.
    if (doc) {
        doc->m_keepModified = true;
        doc->m_uploading = false;
    }
    if (JXCloudManager* cloud = JXCloudManager::of(&frame()))
        cloud->clearBusyFlags();
    m_isDriveSaveAs = false;
}

// Called by the view's startUploadFile signal right before it reads the file, so the copy has to
// be complete on return. The document stays marked as modified until saveDriveFile learns that the
// upload succeeded.
void DriveCommands::startSaveDriveFile(QString localPath, QString, QString, JXDocument* doc)
{
    if (!doc || localPath.isEmpty() || !JXView::s_documents.contains(doc))
        return;
    if (doc->saveTo(localPath, false, false)) {
        doc->setModified(true, false);
        doc->m_keepModified = false;
        doc->m_uploading = true;
    } else {
        RuningLog::errorLog(QStringLiteral("saveDriveView--failed to save file to rmfx: ") + localPath);
        window()->setCursor(Qt::ArrowCursor);
    }
}

// Saves the active document to the root of the user's Drive under the name chosen in the page. It
// uploads directly and, unlike saveDriveView, has no fallback to the page: an empty reply while
// driveQuickBusy is still set is reported as a failure.
void DriveCommands::saveGoogleRootFolder(QString fileName, QString token, QString)
{
    DataFormat::data_event2("Save", "SL099_Click_to_Save_Google_Drive");
    JXDocument* doc = activeDocument();
    if (!doc || !doc->page())
        return;
    // The page names the file: only its plain name is used.
    const QString name = drivefiles::plainName(drivefiles::withSuffix(fileName.trimmed()));
    if (name.isEmpty())
        return;
    bool fresh = false;
    QString local = driveCopyPath(doc, name, &fresh);
    // uploadFile names the Drive file after the local file. If the document's own file could be
    // used but the page gave another name, a copy under that name is needed: with "Plan.rmfx" on
    // disk and "Budget.rmfx" from the page, a new "Budget.rmfx" is written to the template folder.
    if (!fresh && drivefiles::withSuffix(doc->fileSaveName()) != name) {
        const QString folder = JXFilePathManager::templateFolder();
        local = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
        JXDocument::addTemplateFileName(local);
        fresh = true;
    }
    if (fresh) {
        window()->setCursor(Qt::ArrowCursor);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool written = doc->saveTo(local, false, false);
        QApplication::restoreOverrideCursor();
        if (!written) {
            RuningLog::errorLog(QStringLiteral("saveDriveView--failed to save file to rmfx: ") + local);
            return;
        }
    }
    doc->setModified(true, false);
    doc->m_keepModified = false;
    doc->m_uploading = true;
    drive::driveQuickBusy = true;
    // Without "#$#" uploadFile finds neither a parent nor a file id, so it creates a new file,
    // which Drive puts in the root folder. An existing file of the same name is not replaced.
    const QString remote = QStringLiteral("/GoogleDrive/") + name;
    const QString reply = CefGoogleDrive::uploadFile(token.isEmpty() ? config().googleDriveToken : token, local,
                                                     remote, window(), thumbnailOf(doc));
    // Must precede saveDriveFile, which picks the event name by this flag and then resets it.
    m_isDriveSaveAs = true;
    saveDriveFile(!reply.isEmpty() || !drive::driveQuickBusy ? 0 : 1, reply, doc);
}

// ---- tokens and sign-outs

void DriveCommands::refreshDriveToken(QString token, QString driveName, bool, uint opeType)
{
    // Two words arrive in place of a token. "cancle" has to match the sender's spelling; it takes
    // back the wait cursor and leaves the stored tokens alone. "quit", tested further down, signs
    // the user out.
    if (token == QLatin1String("cancle")) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    }
    window()->setCursor(Qt::ArrowCursor);
    // The type selects the usage event and nothing else. Which token changes depends on the drive
    // name: the Google view's transfers send types 1 and 2 with an empty name, so they are counted
    // but store nothing.
    switch (opeType) {
    case 1:
        DataFormat::data_event2("Open", "SL131_Click_to_Open_Google_Drive_File", "Google Drive");
        break;
    case 2:
        DataFormat::data_event2("Cloud", "Google Drive", "Save File");
        break;
    case 3:
        DataFormat::data_event2("Open", "SL132_Click_to_Open_Dropbox_File", "Dropbox");
        DataFormat::data_eventShence("S_Open", "S_Open_Method", "Click_Dropbox");
        break;
    case 4:
        DataFormat::data_event2("Cloud", "Dropbox", "Save File");
        break;
    default:
        break;
    }
    const bool quit = token == QLatin1String("quit");
    if (driveName == QLatin1String("GoogleDrive")) {
        const QString stored = config().googleDriveToken;
        config().googleDriveToken = quit ? QString() : token;
        if (quit) {
            userExitGoogle();
        } else if (!token.isEmpty() && ((token.size() > 20 && stored.isEmpty()) || (token.isEmpty() && !stored.isEmpty()))) {
            createGoogleDriveView();
            if (m_googleDrive) {
                m_googleDrive->setToken(token);
                m_googleDrive->refresh();
            }
        }
    } else if (driveName == QLatin1String("Dropbox")) {
        config().dropboxToken = quit ? QString() : token;
        if (quit) {
            // Both views start a new authorization.
            for (CefDropbox* view : {m_dropboxOpen.data(), m_dropboxSave.data()})
                if (view) {
                    view->refresh();
                    view->jsCallDropBox(SensitiveData::s_dropboxAppKey);
                }
        }
    }
    window()->setCursor(Qt::ArrowCursor);
}

void DriveCommands::userExitDropbox()
{
    config().dropboxToken.clear();
}

// Google's token is held both in the configuration and in the view, and both have to be cleared,
// or the view would go on holding the old one. Dropbox needs just the configuration.
void DriveCommands::userExitGoogle()
{
    createGoogleDriveView();
    config().googleDriveToken.clear();
    if (m_googleDrive)
        m_googleDrive->setToken(QString());
}

// The tokens are cleared before the views reload. Views that were not created yet are left that
// way, which is why userExitGoogle, which would create one, is not called here.
void DriveCommands::resetDrives()
{
    userExitDropbox();
    config().googleDriveToken.clear();
    if (m_googleDrive)
        m_googleDrive->setToken(QString());
    // The casts give the three pointers one common type, which the list in the loop requires.
    for (CefBrowserBase* view : {static_cast<CefBrowserBase*>(m_dropboxOpen.data()),
                                 static_cast<CefBrowserBase*>(m_dropboxSave.data()),
                                 static_cast<CefBrowserBase*>(m_googleDrive.data())})
        if (view)
            view->refresh();
}

// Does not wait: it clears the saving state, the busy flag and one level of override cursor.
// saveDriveView calls it last, so the window is released even on paths where saveDriveFile did not
// run.
void DriveCommands::waitJSCallFinished()
{
    frame().commands<DocumentCommands>()->endSaving();
    drive::driveQuickBusy = false;
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    window()->setCursor(Qt::ArrowCursor);
}

// ---- opening

QString DriveCommands::downloadDriveFile(const QString& fullPath, const QString& driveName)
{
    // Fetches a drive file with the stored token and returns its local path, or an empty string on
    // failure or for another drive name. The caller must have set driveQuickBusy, since the quick
    // open returns nothing without it.
    if (driveName == QLatin1String("GoogleDrive")) {
        const QString local = CefGoogleDrive::openFileQuick(config().googleDriveToken, fullPath, window());
        if (local.isEmpty())
            DataFormat::data_event2("Open", "SL131_Click_to_Open_Google_Drive_File", "Google Drive (Reacquire token)");
        return local;
    }
    if (driveName != QLatin1String("Dropbox"))
        return QString();
    const QString result = CefDropbox::openFileQuick(config().dropboxToken, fullPath, window());
    // Dropbox returns the local path and the entry in one string:
    // "/tmp/Roadmap.rmfx#@##$#/Dropbox/Plans/Roadmap.rmfx" splits at "#@#" into two parts, and the
    // first is the file to open. Another number of parts counts as a failure.
    const QStringList parts = result.split(QStringLiteral("#@#"));
    if (!result.isEmpty() && parts.size() == 2)
        return parts.at(0);
    DataFormat::data_event2("Open", "SL132_Click_to_Open_Dropbox_File", "Dropbox (Reacquire token)");
    return QString();
}

// Removes the message that the Dropbox page may still show once its file is open; for entries of
// other drives nothing happens.
void DriveCommands::driveFileOpened(const QString& remotePath)
{
    if (m_dropboxOpen && remotePath.contains(QLatin1String("Dropbox")))
        m_dropboxOpen->runJavaScript(QStringLiteral("app.$Message.destroy();"));
}
