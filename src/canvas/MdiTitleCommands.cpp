// Commands of the document tab strip: adding, selecting and closing tabs,
// saving all documents, Save As choices, copies and the tab context menu.
#include "MdiTitle.h"

#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "InstanceFiles.h"
#include "CloudForCanvas.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "DocumentCommands.h"
#include "DriveAccess.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "FileMenuForCanvas.h"
#include "OutlineForCanvas.h"
#include "TopicContentForCanvas.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// A case-sensitive match anywhere in the path is enough. saveAllDocuments() asks this before it
// looks for the "/Personal/" and "/Team/" folders, so a path that holds a drive name takes the
// drive route.
bool isDrivePath(const QString& remote)
{
    return remote.contains(QLatin1String("GoogleDrive")) || remote.contains(QLatin1String("Dropbox"));
}

// Positive whole number (the numbered copies "_backup2", "_3").
bool isPositiveNumber(const QString& text)
{
    // toInt() reports failure for empty text and for text with other characters in it, so "" and
    // "_3" give false; "0" parses but fails the test for a positive value.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n > 0;
}

} // namespace

// ---- adding and selecting ----------------------------------------------------

MdiButton* MdiTitle::tabOf(JXDocument* doc) const
{
    for (MdiButton* t : m_tabs)
        if (t->document == doc)
            return t;
    return nullptr;
}

// The position is only valid until the next insert, removal or reorder of the tabs; -1 means that
// the document has no tab.
int MdiTitle::indexOf(JXDocument* doc) const
{
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i]->document == doc)
            return i;
    return -1;
}

JXDocument* MdiTitle::currentDocument() const
{
    // The index is checked on both sides because it is -1 when the strip is empty. closeTab()
    // relies on the null result to announce that no document is left.
    return m_current >= 0 && m_current < m_tabs.size() ? m_tabs[m_current]->document : nullptr;
}

// Makes the tab, brings the open-document list into the same order, then chooses the current tab
// and scrolls to it. A document that already has a tab is ignored, so it never gets a second one.
void MdiTitle::addDocument(JXDocument* doc, int index)
{
    if (!doc || !m_view || tabOf(doc))
        return;
    int pos;
    // An index from 0 to the number of tabs is taken as it is, the upper end meaning append.
    // Otherwise the tab goes to the right of the current one: with three tabs and m_current 0 it
    // lands at 1.
    if (index >= 0 && index <= m_tabs.size())
        pos = index;
    else if (m_appendAtEnd || m_current < 0 || m_current >= m_tabs.size())
        pos = m_tabs.size();
    else
        pos = m_current + 1;
    auto* tab = new MdiButton;
    tab->encrypted = !doc->password.isEmpty();
    tab->document = doc;
    tab->title = MdiButton::elidedTitle(doc);
    tab->filePath = doc->filePath();
    m_tabs.insert(pos, tab);
    // The open-document list (Ctrl+Tab, the switch menu) keeps the tabs' order.
    const int at = JXView::s_documents.indexOf(doc);
    // The move needs equal lengths: only then is pos sure to be a valid index in the document list
    // as well.
    if (at >= 0 && at != pos && JXView::s_documents.size() == m_tabs.size())
        JXView::s_documents.move(at, pos);
    // A document deleted elsewhere takes its tab with it.
    connect(doc, &QObject::destroyed, this, &MdiTitle::forgetDocument, Qt::UniqueConnection);
    // The modified dot follows the document.
    connect(doc, &JXDocument::modifiedChanged, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
    // The new tab becomes current, except when appending at the end: then the view's document
    // stays current. Its index is read from the document list, which works because that list
    // follows the order of the tabs.
    m_current = pos;
    if (m_appendAtEnd)
        m_current = JXView::s_documents.indexOf(m_view->document());
    for (MdiButton* t : m_tabs)
        t->checked = false;
    relayoutTabs();
    if (m_current >= 0 && m_current < m_tabs.size()) {
        MdiButton* cur = m_tabs[m_current];
        cur->checked = true;
        // m_offset is zero or negative, and adding it to a layout position gives the position on
        // the strip. For a last tab in an overflowing run the right edges are aligned: width 800
        // and run 1000 give -200. Any other tab that would reach into the right reserve moves the
        // run left by its own width.
        if (width() < tabRunWidth() && m_current == m_tabs.size() - 1)
            m_offset = width() - tabRunWidth();
        else if (cur->layoutRect.right() + 1 + m_offset + int(m_rightReserve * UnitUtil::dpiScale()) >= width())
            m_offset -= cur->width;
        if (m_offset > 0)
            m_offset = 0;
    }
    updateMoveBtnState();
    update();
}

// QObject emits destroyed() from its own destructor, when the JXDocument part is already gone. The
// pointer is therefore only compared here and never followed.
void MdiTitle::forgetDocument(QObject* doc)
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (static_cast<QObject*>(m_tabs[i]->document) != doc)
            continue;
        if (m_contextDoc == static_cast<QObject*>(m_tabs[i]->document))
            m_contextDoc = nullptr;
        delete m_tabs.takeAt(i);
        // Keeps the index on the same tab when one to its left goes: current 2 becomes 1 after tab
        // 0 is removed. When the last tab was current, the one before it takes over, and removing
        // the only tab gives -1.
        if (i < m_current || m_current >= m_tabs.size())
            --m_current;
        relayoutTabs();
        return;
    }
}

// Moves the mark and scrolls the tab into view. It emits no docChanged() itself, so calling it
// does not announce a switch of document. A document without a tab changes nothing.
void MdiTitle::setCurrentDocument(JXDocument* doc)
{
    const int i = indexOf(doc);
    if (i < 0)
        return;
    m_current = i;
    for (MdiButton* t : m_tabs)
        t->checked = t == m_tabs[i];
    keepActiveTabVisible();
    update();
}

// The tab keeps its own copies of the title and path, so this has to be called after a rename or a
// save under another name.
void MdiTitle::updateDocumentTab(JXDocument* doc, bool select)
{
    MdiButton* tab = tabOf(doc);
    if (!tab)
        return;
    tab->title = MdiButton::elidedTitle(doc);
    tab->filePath = doc->filePath();
    // The new title is laid out before the tab is selected, because selecting it also scrolls the
    // strip to it.
    relayoutTabs();
    if (select)
        setCurrentDocument(doc);
    if (Qtitan::OfficeStyle::s_isOutlineMode && m_view && doc == m_view->document() && m_frame)
        if (OutlineForCanvas* outline = m_frame->get<OutlineForCanvas>())
            outline->refreshOutlineDocumentTab();
}

void MdiTitle::setTabEncrypted(int index, bool encrypted)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    // addDocument() sets this flag from the password once; later changes have to come through
    // here. contextMenuEvent() reads it to disable the encrypt entry.
    m_tabs[index]->encrypted = encrypted;
    relayoutTabs();
}

// ---- closing ---------------------------------------------------------------------

bool MdiTitle::closeDocument(JXDocument* doc)
{
    // The result says that a tab was found for the document. The user may still have kept it open,
    // since the answer of closeTab() is not passed on.
    for (int i = m_tabs.size() - 1; i >= 0; --i)
        if (m_tabs[i]->document == doc) {
            closeTab(m_tabs[i], false);
            return true;
        }
    return false;
}

void MdiTitle::closeDoc()
{
    if (MdiButton* tab = tabOf(m_contextDoc))
        closeTab(tab, false);
    relayoutTabs();
}

void MdiTitle::closeDocAll()
{
    // With closeAll set, closeTab() goes through all tabs whichever one it is given. The last tab
    // therefore serves as well when the context document has none.
    MdiButton* tab = tabOf(m_contextDoc);
    if (!tab && !m_tabs.isEmpty())
        tab = m_tabs.last();
    if (tab)
        closeTab(tab, true);
    relayoutTabs();
}

DocumentCommands* MdiTitle::documents() const
{
    return m_frame ? m_frame->commands<DocumentCommands>() : nullptr;
}

// Bounded waits for the document's transfers; false when the user keeps it open.
bool MdiTitle::waitCloudTransfers(JXDocument* doc, bool closeAll)
{
    // The steps run in order: wait for a running save or upload, ask the user if it does not end,
    // wait for queued uploads, then take the document out of the cloud manager. Without a cloud
    // manager there is nothing to wait for and the close may go on.
    DocumentCommands* documents = this->documents();
    CloudForCanvas* cloud = documents ? documents->cloudManager() : nullptr;
    if (!cloud)
        return true;
    bool timedOut = false;
    if (doc->cloudUploading || cloud->isDriveSaving()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        timedOut = documents->waitForCloudState(doc, cloud->isDriveSaving() ? 1 : 0);
        QApplication::restoreOverrideCursor();
    }
    // The flag to look at is passed as a member pointer. When all tabs close, one open document
    // with the flag set is enough; otherwise only this document counts.
    auto anyFlag = [&](bool JXDocument::*flag) {
        if (!closeAll)
            return bool(doc->*flag);
        for (JXDocument* d : JXView::s_documents)
            if (d->*flag)
                return true;
        return false;
    };
    // Polls at most 301 times with a 50 ms wait, about 15 seconds. If the flag still differs after
    // that, timedOut leads to the question below instead of an endless wait.
    auto pause = [&](bool JXDocument::*flag, bool wanted) {
        for (int i = 0; i < 301 && anyFlag(flag) != wanted; ++i)
            waitWithEvents(50);
        if (anyFlag(flag) != wanted)
            timedOut = true;
    };
    pause(&JXDocument::cloudSaving, false);
    // The last upload is done unless one was started and never finished.
    if (doc->cloudUploading || doc->cloudSaving)
        pause(&JXDocument::lastUploadDone, true);
    if (timedOut || doc->cloudUploading || doc->cloudSaving) {
        // A transfer still running: closing now would lose it.
        const int answer = CustomMsgBox::showQuestionButtons(
                m_frame->frameWindow(), tr("Close"),
                tr("\"%1\" is still being saved to the cloud. Keep it open until the upload ends, or close it "
                   "anyway and drop the upload?")
                        .arg(CustomMsgBox::escaped(doc->fileName())),
                tr("Keep Open"), tr("Close Anyway"), QString(), 1);
        // Answers are button numbers counted from 1, so 2 is "Close Anyway". Every other result
        // keeps the document open.
        if (answer != 2)
            return false;
        // The transfers are cancelled before the flags are cleared, so the document does not go on
        // looking busy once the user has dropped the upload.
        cloud->cancelTransfers(doc);
        doc->cloudUploading = doc->cloudSaving = false;
    }
    if (doc->remotePath.contains(QLatin1String("/Personal/")))
        cloud->waitPendingUploads(false);
    else if (doc->remotePath.contains(QLatin1String("/Team/")))
        cloud->waitPendingUploads(true);
    // Reached only when the close goes ahead. The cloud manager lets go of the document here,
    // before closeTab() removes it from the view.
    cloud->removeDocument(doc);
    cloud->clearBusyFlags();
    return true;
}

// Closes one tab or, with closeAll, every tab from the last to the first. It returns false when
// the user stops it and also after a single tab has closed; true means that the loop ran to its
// end or that no close could start.
bool MdiTitle::closeTab(MdiButton* tab, bool closeAll)
{
    if (!m_view || m_closing)
        return true;
    // Events are processed while a close is under way, so a second close request can arrive in the
    // middle. This flag turns it away, and each way out of the loop has to reset it.
    m_closing = true;
    for (int i = m_tabs.size() - 1; i >= 0; --i) {
        // Going backwards keeps the unvisited indexes valid after a removal. Events handled during
        // a pass can remove further tabs, so the index is checked again.
        if (i >= m_tabs.size())
            continue;
        MdiButton* t = m_tabs[i];
        if (!closeAll && t != tab)
            continue;
        JXDocument* doc = t->document;
        if (!doc)
            continue;
        // Shared way out when the user keeps a document open. Tabs closed in earlier passes stay
        // closed.
        auto stop = [&]() {
            m_closing = false;
            for (MdiButton* b : m_tabs)
                b->hovered = b->closeHovered = false;
            update();
            return false;
        };
        // Both questions come before any change to the tab, so a refusal leaves it and its
        // document as they were.
        if (!m_view->askSaveDocument(doc))
            return stop();
        if (!waitCloudTransfers(doc, closeAll))
            return stop();
        // Read now because doc is not to be used after removeDocument().
        const QString path = doc->filePath();
        // The clip-art libraries of the document close with it (the panel follows docClose).
        emit docClose(doc);
        if (m_contextDoc == doc)
            m_contextDoc = nullptr;
        // Cut before the document goes: if its destruction reaches forgetDocument(), no tab
        // matches. Otherwise that slot would delete this tab, which is still used and deleted
        // below.
        t->document = nullptr;
        m_view->removeDocument(doc);

        // Looked up again, because the tabs may have changed since the pass began and i may no
        // longer be this tab's index.
        const int closed = m_tabs.indexOf(t);
        const bool wasCurrent = closed == m_current;
        m_tabs.removeAt(closed);
        delete t;
        if (wasCurrent) {
            // The index stays as it is, so the right neighbour becomes current. Only when the last
            // tab closed does it step back: with three tabs, 2 becomes 1.
            if (m_current >= m_tabs.size())
                m_current = m_tabs.size() - 1;
            relayoutTabs();
            const int run = tabRunWidth();
            // Closes the gap at the right end while the run is still wider than the strip: width
            // 800, run 900 and offset -200 would end at 700, so the offset becomes -100.
            if (run + m_offset < width() && run >= width())
                m_offset = width() - run;
            emit docChanged(currentDocument());
        } else {
            relayoutTabs();
            // Here a run narrower than the strip also resets the scroll: run 600 in width 800
            // gives the smaller of 0 and 200, which is 0.
            if (tabRunWidth() + m_offset < width())
                m_offset = qMin(0, width() - tabRunWidth());
            if (closed < m_current)
                --m_current;
        }
        relayoutTabs();
        if (!m_tabs.isEmpty())
            m_current = qBound(0, m_current, m_tabs.size() - 1);
        else
            m_current = -1;
        // A document that was never saved has no path and so no entry to take out.
        if (config().multipleInstances && !path.isEmpty())
            removeFromInstanceList(path);
        if (!closeAll) {
            m_closing = false;
            update();
            return false;
        }
        update();
        // Lets the strip repaint between two documents when all are closing. This can also change
        // the list of tabs, hence the check at the start of each pass.
        QApplication::processEvents();
    }
    m_closing = false;
    return true;
}

void MdiTitle::removeFromInstanceList(const QString& path)
{
    InstanceFiles::recordDocument(path, 0);
}

// ---- saving --------------------------------------------------------------------------

void MdiTitle::saveFailed(QWidget* parent, JXDocument* doc)
{
    CustomMsgBox::showInformation(parent, tr("Save"), DocumentCommands::saveFailedText(doc->localPath()));
    // Marked as modified again, so the document still counts as unsaved after the failed write.
    doc->setModified(true, false);
}

// A document with a local file and no remote path is written directly, modified or not. A modified
// cloud document goes to its drive or cloud client, and all others go through the save question.
// One failure does not stop the rest; it only makes the result false.
bool MdiTitle::saveAllDocuments()
{
    if (!m_view)
        return false;
    bool allSaved = true;
    for (int i = m_tabs.size() - 1; i >= 0; --i) {
        if (i >= m_tabs.size())
            continue;
        JXDocument* doc = m_tabs[i]->document;
        if (!doc)
            continue;
        if (!doc->localPath().isEmpty() && doc->remotePath.isEmpty()) {
            if (!doc->save(QString())) {
                saveFailed(this, doc);
                allSaved = false;
            }
        } else if (doc->isModified() && !doc->remotePath.isEmpty()) {
            bool started = false;
            DriveAccess* drives = m_frame ? m_frame->commands<DriveAccess>() : nullptr;
            if (isDrivePath(doc->remotePath)) {
                // The drive save works on the active document.
                if (drives && m_view) {
                    m_view->setActDocument(doc, true);
                    drives->saveDriveView(drive::driveNameOfPath(doc->remotePath, false), false);
                    started = true;
                }
            }
            else if (doc->remotePath.contains(QLatin1String("/Personal/"))
                     || doc->remotePath.startsWith(QLatin1String("/Team/"), Qt::CaseInsensitive))
                if (DocumentCommands* documents = this->documents()) {
                    documents->saveCloudFile(doc, doc->remotePath.startsWith(QLatin1String("/Team/"), Qt::CaseInsensitive));
                    started = true;
                }
            // Without a cloud client the document is still offered a file on the computer.
            if (!started && !m_view->askSaveDocument(doc))
                allSaved = false;
        } else {
            if (!m_view->askSaveDocument(doc))
                allSaved = false;
            relayoutTabs();
        }
        // This applies to each route: a cloud save that has started but not yet cleared the
        // modified mark counts as not saved.
        if (doc->isModified())
            allSaved = false;
        // Saving can give the document another name or path, so the tab reads both again.
        updateDocumentTab(doc, false);
    }
    update();
    return allSaved;
}

void MdiTitle::saveAs()
{
    if (!m_view || JXView::s_documents.isEmpty())
        return;
    // Without a cloud service there is only the computer to save on.
    const QString cloud =
        JXVersion::s_langPackingID == 4 ? SensitiveData::s_cn_saveOnly : SensitiveData::s_com_saveOnly;
    if (cloud.isEmpty()) {
        saveAsLocal();
        return;
    }
    const int r = CustomMsgBox::showInformationButtons(this, tr("Save As"),
                                                       tr("You can save on the personal cloud or on the computer."),
                                                       tr("Personal Cloud"), tr("Computer"), tr("Cancel"));
    // 1 is the cloud button and 2 the computer; Cancel or any other result does nothing.
    if (r == 1)
        saveAsCloud();
    else if (r == 2)
        saveAsLocal();
}

void MdiTitle::saveAsCloud()
{
    if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
        fileMenu->showFileMenuSaveAs(1);
}

// The Save As page's drive rows: Dropbox 2, Google Drive 3.
void MdiTitle::saveAsGGDrive()
{
    if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
        fileMenu->showFileMenuSaveAs(3);
}

void MdiTitle::saveAsDropbox()
{
    if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
        fileMenu->showFileMenuSaveAs(2);
}

void MdiTitle::saveAsLocal()
{
    if (DocumentCommands* documents = this->documents())
        documents->saveAs();
    relayoutTabs();
}

// ---- copies ------------------------------------------------------------------------------

QString MdiTitle::copyTarget(const QString& folder, const QString& name, int& copyCount)
{
    // copyCount belongs to the tab and goes up with each name tried, so the next copy continues
    // the numbering. An empty result means no folder, or 10000 names that were all taken.
    if (folder.isEmpty())
        return QString();
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QString suffix = tr("_backup");
    // The document name is outside input: one plain file-name segment inside the folder.
    const QString base = JXFilePathManager::sanitizeFileName(name);
    for (int guard = 0; guard < 10000; ++guard) {
        QString target;
        // With the English suffix, "Plan" gives "Plan_backup.rmfx" first and "Plan_backup2.rmfx"
        // next.
        if (!base.contains(suffix)) {
            ++copyCount;
            target = dir + base + suffix + (copyCount == 1 ? QString() : QString::number(copyCount))
                + QStringLiteral(".rmfx");
        } else {
            // Two readings of the tail are needed: "Plan_backup2" has its number right after the
            // suffix, while "Plan_backup_3" has it after the last underscore.
            const int at = base.lastIndexOf(suffix);
            const QString afterSuffix = base.mid(at + suffix.size());
            const QString afterUnderscore = base.mid(base.lastIndexOf(QLatin1Char('_')) + 1);
            if (!base.endsWith(suffix) && !isPositiveNumber(afterSuffix) && !isPositiveNumber(afterUnderscore)
                && copyCount == 0) {
                // The suffix occurs in the name but does not mark a copy: "Plan_backup_old"
                // becomes "Plan_backup_old_backup.rmfx" at first.
                target = dir + base + suffix + QStringLiteral(".rmfx");
                ++copyCount;
            } else {
                // A copy of a copy is numbered from 2: "Plan_backup" with a count of 0 gives
                // "Plan_backup_2.rmfx", then "Plan_backup_3.rmfx".
                target = dir + base + QLatin1Char('_') + QString::number(copyCount + 2) + QStringLiteral(".rmfx");
                ++copyCount;
            }
        }
        // A file left by an earlier session is never taken for the new copy.
        if (!QFileInfo::exists(target))
            return target;
    }
    return QString();
}

void MdiTitle::copyDocument()
{
    MdiButton* tab = tabOf(m_contextDoc);
    if (!tab || !m_view)
        return;
    JXDocument* doc = tab->document;
    m_view->setCursor(Qt::WaitCursor);
    if (m_frame)
        m_frame->frameWindow()->setCursor(Qt::WaitCursor);
    // The view and the window each carry their own wait cursor, so every way out from here on has
    // to call this.
    auto restore = [this]() {
        if (m_frame)
            m_frame->frameWindow()->unsetCursor();
        m_view->setCursor(Qt::ArrowCursor);
    };
    const QString target = copyTarget(JXFilePathManager::templateFolder(), doc->fileName(), tab->copyCount);
    if (target.isEmpty()) {
        restore();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok;
    // The file itself is copied only when it holds the current content. With unsaved changes, no
    // local file or a personal cloud document, the content is written from memory.
    if (!doc->isModified() && !doc->localPath().isEmpty()
        && !doc->remotePath.startsWith(QLatin1String("/Personal/")))
        ok = QFile::copy(doc->localPath(), target);
    else
        ok = doc->saveToJXMM(target, false, false);   // the source keeps its own file and state
    QApplication::restoreOverrideCursor();
    if (!ok) {
        restore();
        CustomMsgBox::showInformation(this, tr("Create a Copy of This File"), DocumentCommands::saveFailedText(target));
        return;
    }
    JXDocument::addTemplateFileName(target);
    const bool namedFromFile = doc->namedFromFile || !doc->filePath().isEmpty();
    const int at = m_view->indexOfDoc(doc) + 1;
    if (documents() && documents()->openDocumentFile(target, false, at, false)) {
        JXDocument* copy = m_view->document();
        // Only a document other than the source is changed below. If the opening did not switch
        // the view, the source would otherwise lose its path.
        if (copy && copy != doc) {
            // The name is read before the path is cleared and set again afterwards. The copy is
            // then an unsaved document with a name, no longer tied to the file in the template
            // folder.
            const QString name = copy->fileName();
            copy->setFilePath(QString(), QString());
            copy->setFileName(name);
            copy->setModified(true, false);
            copy->namedFromFile = namedFromFile;
            updateDocumentTab(copy, true);
        }
    }
    restore();
}

// ---- context menu and its clipboard and folder commands -----------------------------------------

CustomRClickMenu* MdiTitle::ensureContextMenu()
{
    // The menu is built once and kept. Its enabled states are therefore set each time it opens, in
    // contextMenuEvent() and showMdiMenu().
    if (m_menu)
        return m_menu;
    m_menu = new CustomRClickMenu(this);
    m_menu->setObjectName(QStringLiteral("mdiTitleMenu"));
    m_menu->addAction(tr("Close"), this, &MdiTitle::closeDoc);
    m_menu->addAction(tr("Close All"), this, &MdiTitle::closeDocAll);
    m_menu->addSeparator();
    m_saveAsMenu = new CustomRClickMenu(tr("Save As"), m_menu);
    m_saveAsMenu->addAction(tr("Save to Cloud"), this, &MdiTitle::saveAsCloud);
    m_saveAsMenu->addAction(tr("Save to Computer"), this, &MdiTitle::saveAsLocal);
    if (JXVersion::s_langPackingID != 4) {
        m_dropboxAction = m_saveAsMenu->addAction(tr("Save to Dropbox"), this, &MdiTitle::saveAsDropbox);
    }
    m_menu->addMenu(m_saveAsMenu);
    m_menu->addAction(tr("Create a Copy of This File"), this, &MdiTitle::copyDocument);
    m_encryptAction = m_menu->addAction(tr("Encrypt File"));
    m_encryptAction->setObjectName(QStringLiteral("EncryptFile"));
    connect(m_encryptAction, &QAction::triggered, this,
            [this] { m_frame->require<TopicContentForCanvas>()->pageEncrypt(); });
    m_menu->addSeparator();
    m_openDirAction = m_menu->addAction(tr("Open the File Directory"), this, &MdiTitle::openFileDir);
    m_menu->addAction(tr("Copy the File Name to Clipboard"), this, &MdiTitle::copyName);
    m_copyPathAction = m_menu->addAction(tr("Copy the File Path to Clipboard"), this, &MdiTitle::copyPath);
    connect(m_menu, &QMenu::aboutToShow, this, &MdiTitle::showMdiMenu);
    return m_menu;
}

void MdiTitle::showMdiMenu()
{
    if (!m_menu)
        return;
    // ensureContextMenu() adds ten actions, with the two separators and the submenu counted. A
    // menu with more entries than that keeps its enabled states.
    if (m_menu->actions().size() > 10)
        return;
    const bool hasPath = m_contextDoc && !m_contextDoc->filePath().isEmpty();
    for (QAction* a : {m_openDirAction, m_copyPathAction})
        if (a)
            a->setEnabled(hasPath);
}

void MdiTitle::contextMenuEvent(QContextMenuEvent* event)
{
    // Layout positions are unscrolled, so the offset is added: a last tab ending at 900 with
    // offset -200 ends at 700 on the strip. A click beyond that, in slide mode or during a drag
    // goes to the base class.
    if (m_slideMode || m_dragging || m_tabs.isEmpty()
        || event->pos().x() > m_tabs.last()->layoutRect.right() + m_offset) {
        QWidget::contextMenuEvent(event);
        return;
    }
    ensureContextMenu();
    if (m_encryptAction) {
        const bool encrypted = m_current >= 0 && m_current < m_tabs.size() && m_tabs[m_current]->encrypted;
        m_encryptAction->setEnabled(!encrypted);
    }
    // exec() returns after the menu has closed, so the repaint shows what the chosen command did
    // to the tabs.
    m_menu->exec(event->globalPos());
    update();
}

void MdiTitle::copyName()
{
    if (m_contextDoc)
        QApplication::clipboard()->setText(m_contextDoc->fileName() + QStringLiteral(".rmfx"));
}

void MdiTitle::copyPath()
{
    // The plain path in the system's own form (not the tool tip's wrapped lines).
    if (m_contextDoc && !m_contextDoc->filePath().isEmpty() && m_current >= 0)
        QApplication::clipboard()->setText(QDir::toNativeSeparators(m_contextDoc->filePath()));
}

void MdiTitle::openFileDir()
{
    if (!m_contextDoc || m_contextDoc->filePath().isEmpty())
        return;
    const QString path = m_contextDoc->filePath();
    const bool home = JXVersion::s_langPackingID == 4;
    // The remote path is tested first, since such a document is found through the Open page. With
    // packing ID 4 the two drive branches are skipped and the local folder opens.
    if (m_contextDoc->remotePath.startsWith(QLatin1String("/Personal/"))) {
        if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
            fileMenu->showFileMenuOpen(2);
    } else if (!home && path.contains(QLatin1String("/GoogleDrive/"))) {
        // The Open page's drive rows: Dropbox 3, Google Drive 4.
        if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
            fileMenu->showFileMenuOpen(4);
    } else if (!home && path.contains(QLatin1String("/Dropbox/"))) {
        if (FileMenuForCanvas* fileMenu = m_frame ? m_frame->get<FileMenuForCanvas>() : nullptr)
            fileMenu->showFileMenuOpen(3);
    } else {
        // The folder as a URL: no command line is built from the path.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }
}
