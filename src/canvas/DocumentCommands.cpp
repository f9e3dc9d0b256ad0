// Documents: opening, the document tab strip and the welcome page.
#include "DocumentCommands.h"
#include "HelpForCanvas.h"
#include "IssueReportForCanvas.h"

#include "CustomMsgBox.h"
#include "DocumentAutoSave.h"
#include "HugePages.h"
#include "InstanceFiles.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXVersion.h"
#include "DataFormat.h"
#include "OfficeStyle.h"
#include "QtitanRibbon.h"
#include "MdiView.h"
#include "JXViewEvent.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include "ActionManager.h"
#include "JXRecentFileManager.h"
#include "SwitchPageAction.h"
#include "CloudForCanvas.h"
#include "MdiTitle.h"
#include "UnitUtil.h"
#include "ImportsForCanvas.h"
#include "FileMenuForCanvas.h"
#include "WindowForDocuments.h"
#include "WindowDocks.h"
#include "PresentForCanvas.h"
#include "OutlineForCanvas.h"
#include "PageListForCanvas.h"
#include "CommandEntries.h"
#include "DriveAccess.h"
#include "PageEncryptDialog.h"
#include "UpdateForCanvas.h"

namespace {
// The window title's document part: the name, with " *" while unsaved.
QString tabTitle(JXDocument* doc)
{
    return doc->fileName() + (doc->isModified() ? QStringLiteral(" *") : QString());
}

// Other instances find open documents through the shared list (multi-instance mode only).
bool sharesDocumentList()
{
    // Without a configuration the answer is no, and the shared list is left alone.
    return JXDocument::s_config && JXDocument::s_config->multipleInstances;
}

// The reason a load failed, as the user reads it on the line below the message.
QString loadProblemText(const JXDocument::LoadReport& report)
{
    switch (report.problem) {
    case JXDocument::ProblemMissing:
        return DocumentCommands::tr("The file was not found.");
    case JXDocument::ProblemEmpty:
        return DocumentCommands::tr("The file is empty.");
    case JXDocument::ProblemNotDocument:
        return DocumentCommands::tr("The file is not a %1 document.").arg(JXVersion::productName());
    case JXDocument::ProblemDamaged:
        return DocumentCommands::tr("The file is damaged.");
    case JXDocument::ProblemNoPermission:
        return DocumentCommands::tr("You do not have permission to read the file.");
    case JXDocument::ProblemNewer:
        return DocumentCommands::tr("The file was made by a newer version of %1.").arg(JXVersion::productName());
    case JXDocument::ProblemUnsafeEntry:
        return DocumentCommands::tr("The file was refused: it holds an entry named \"%1\" that points outside the "
                                    "document, which is unsafe to open.")
                .arg(report.refusedEntry);
    case JXDocument::ProblemTooLarge:
        // The shift by 30 bits turns the byte limit into whole gigabytes.
        return DocumentCommands::tr("The file is too large to open: its content unpacks past the limit of %1 GB "
                                    "or %2 parts.")
            .arg(JXDocumentIO::kMaxTotal >> 30)
            .arg(JXDocumentIO::kMaxEntries);
    case JXDocument::ProblemNone:
        break;
    }
    // An empty text means that no reason is known. openDocumentFile then words its first line as a
    // guess and leaves the reason line out.
    return QString();
}

// What was read of a damaged file, and that the file itself stays untouched.
QString repairedText(const QString& path, const JXDocument::LoadReport& report)
{
    // The path is escaped so that characters such as "<" in a file name show as text and not as
    // markup.
    QString text = DocumentCommands::tr("The file \"%1\" is damaged.").arg(CustomMsgBox::escaped(path)) + QLatin1Char('\n');
    // With a saved topic count the user reads, for example, "12 of 40 topics"; with a count of 0
    // only the number read is given.
    if (report.topicsSaved > 0)
        text += DocumentCommands::tr("%1 of %2 topics could be read.").arg(report.topicsRead).arg(report.topicsSaved);
    else
        text += DocumentCommands::tr("%1 topics could be read.").arg(report.topicsRead);
    return text + QLatin1Char('\n')
        + DocumentCommands::tr("The map opens as a new document: save it under a new name to keep what was read.");
}
}

DocumentCommands::DocumentCommands(AppFrame& frame) : FrameCommands(frame)
{
    // Must be set before connectCloudOpens, which does nothing without a cloud manager. It stays
    // null when the frame has none, so later uses test it.
    m_cloudManager = frame.get<CloudForCanvas>();
    m_autoSave = new DocumentAutoSave(frame, this);
    connectCloudOpens();
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        // newDrawing has several overloads, and the lambda picks the one without arguments.
        entries->addCommand(QStringLiteral("New"), this, [this] { newDrawing(); });
        entries->addCommand(QStringLiteral("Open"), this, &DocumentCommands::open);
        entries->addCommand(QStringLiteral("Save"), this, [this] { save(); });
        entries->addCommand(QStringLiteral("SwitchPage"), this, &DocumentCommands::switchPage);
    }
}

// Returns the index of the open document, or -1 when the caller has to load the file. With
// renameModifiedCopy, a modified open copy is detached from its file and -1 is returned, so the
// file opens beside it and no edits are lost.
int DocumentCommands::findOpenDocument(const QString& path, bool renameModifiedCopy)
{
    if (!mdiView())
        return -1;
    const int index = mdiView()->isDocumentOpened(path);
    // The document found is the one that leaves its file, not whichever is active.
    JXDocument* open = index >= 0 ? mdiView()->docByIndex(index) : nullptr;
    if (!renameModifiedCopy || !open || !mdiView()->document() || !open->isModified())
        return index;
    // The modified copy keeps its content under a new name; the file opens again.
    QString base = open->fileName();
    // The number goes after the bare name: "Plan.rmfx" becomes "Plan-1", or "Plan-2" when a
    // "Plan-1" is already open.
    base.remove(QStringLiteral(".rmfx"));
    QString candidate;
    for (int n = 1;; ++n) {
        candidate = QStringLiteral("%1-%2").arg(base).arg(n);
        if (!isOpenDocumentName(candidate))
            break;
    }
    // Both paths are cleared, so the renamed copy no longer points at the file that is about to be
    // opened again.
    open->setFilePath(QString(), QString());
    open->setFileName(candidate);
    if (tabStrip())
        tabStrip()->updateDocumentTab(open, true);
    updateDocumentTab(open);
    return -1;
}

// Compares names without ".rmfx", so "Plan" and "Plan.rmfx" count as the same name. Upper and
// lower case are told apart.
bool DocumentCommands::isOpenDocumentName(const QString& name) const
{
    for (JXDocument* doc : JXView::s_documents) {
        QString other = doc->fileName();
        other.remove(QStringLiteral(".rmfx"));
        if (other == name)
            return true;
    }
    return false;
}

JXOpeObject* DocumentCommands::selectedObject() const
{
    return mdiView() ? mdiView()->selection() : nullptr;
}

// Opens one file and returns whether it ended up open. It tries in turn an import, a document that
// is already open, and a fresh load. Failures with result -1 or -4 are reported to the user here,
// so callers need not show a message for them.
bool DocumentCommands::openDocumentFile(const QString& path, bool isCloud, int tabIndex, bool isTemplate)
{
    if (!mdiView())
        return false;
    // Checked before anything changes, so a refusal leaves cursors and documents as they were.
    if (mdiView()->checkMemoryUsage(1200000)) {
        CustomMsgBox::showInformation(window(), QStringLiteral("Ramiflow"),
                                      tr("It is detected that the program memory usage is too high. To prevent "
                                         "file abnormalities, please restart the software."));
        return false;
    }
    // a map of another program is imported into a new document
    ImportsForCanvas* imports = isCloud ? nullptr : frame().get<ImportsForCanvas>();
    const QString foreign = imports ? imports->mapImportKind(path) : QString();
    // The import takes over completely and its result is returned. This happens before the wait
    // cursors are set, so there is nothing to restore. Cloud files never come this way, since
    // imports is null for them.
    if (!foreign.isEmpty() && QFileInfo(path).isFile())
        return foreign == QLatin1String("md") ? imports->importMarkdownOutline(path) : imports->importMapFile(path, foreign);
    window()->setCursor(Qt::WaitCursor);
    mdiView()->setCursor(Qt::WaitCursor);
    qInfo().noquote() << QStringLiteral("Opening file:%1").arg(path);
    auto restoreCursors = [this] {
        window()->unsetCursor();
        mdiView()->setCursor(Qt::ArrowCursor);
    };

    // isCloud doubles as the rename flag: a modified open copy steps aside for a cloud file, while
    // for a local file the open document is simply activated.
    const int open = findOpenDocument(path, isCloud);
    if (open >= 0) {
        activateDocument(mdiView()->docByIndex(open));
        restoreCursors();
        if (WindowForDocuments* host = sharesDocumentList() ? frame().get<WindowForDocuments>() : nullptr)
            InstanceFiles::recordDocument(path, host->windowInstanceId());
        return true;
    }
    // Lets waiting repaints through before the long load. User input is held back, so no second
    // command can start in between.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    JXDocument::LoadReport report;
    int result = 0;
    {
        // loaded and laid out, a map takes about 190 times its packed file
        const LoadHeap heap(isCloud ? 0 : std::size_t(QFileInfo(path).size()) * 190);
        // The inner block ends the life of LoadHeap right after the load, before a message box can
        // open. A local file of 2 MB gives it 2 x 190 = 380 MB; a cloud file gives it 0.
        result = mdiView()->finishOpenDocument(path, QString(), tabIndex, isTemplate ? 1u : 0u, &report);
    }
    if (result < 0) {
        // Only -1 and -4 bring up a message here; other negative results just restore the cursors
        // and return false.
        if (result == -1) {
            // only a file that is gone was moved or deleted; a folder is there
            const bool folder = QFileInfo(path).isDir();
            // A folder never counts as gone. A file does when the loader reported it missing or
            // when it no longer exists now.
            const bool gone = !folder && (report.problem == JXDocument::ProblemMissing || !QFileInfo::exists(path));
            // The reason, when known, is the line below; the first line only guesses without one.
            const QString reason = folder ? tr("It is a folder, not a %1 document.").arg(JXVersion::productName())
                                          : loadProblemText(report);
            const QString name = QFileInfo(path).fileName();
            QString text = gone ? tr("Open failed, the linked file are moved or deleted!")
                           : reason.isEmpty()
                                 ? tr("\"%1\" could not be opened: it is not a %2 document, or it is damaged.")
                                       .arg(name, JXVersion::productName())
                                 : tr("\"%1\" could not be opened.").arg(name);
            QStringList lines{text, reason, QDir::toNativeSeparators(path)};
            // Drops the reason line when there is no reason, as an empty string equals QString().
            lines.removeAll(QString());
            // Each line is escaped before the join, so names and paths stay plain text while the
            // "<br/>" between them still breaks the line.
            for (QString& line : lines)
                line = CustomMsgBox::escaped(line);
            // OK offers the issue report.
            frame().require<IssueReportForCanvas>()->showReportIssueBox(0, tr("Open File"),
                                                                      lines.join(QStringLiteral("<br/>")));
        } else if (result == -4) {
            CustomMsgBox::showInformationButtons(
                    window(), tr("Open File"),
                    tr("File open failed! You don't currently have permission to access this file."), tr("Ok"));
        }
        restoreCursors();
        // With no other document open the view would be left empty, so the welcome page returns.
        if (!mdiView()->document())
            mdiView()->showWelcomePage(true);
        return false;
    }
    restoreCursors();
    // The damaged file did load in part and counts as opened: the title is refreshed, a warning
    // tells how much was read, and the result is still true.
    if (result == JXDocument::LoadRepaired) {
        if (JXDocument* doc = mdiView()->document())
            updateDocumentTab(doc);
        CustomMsgBox::showWarning(window(), tr("Open File"), repairedText(path, report));
    }
    mdiView()->setFocus(Qt::OtherFocusReason);
    WindowForDocuments* host = frame().get<WindowForDocuments>();
    // A repaired map opens as a new document and no longer stands for the file at this path, so it
    // is not recorded under it.
    if (host && sharesDocumentList() && result != JXDocument::LoadRepaired)
        InstanceFiles::recordDocument(path, host->windowInstanceId());
    return true;
}

void DocumentCommands::addDocumentTab(JXDocument* doc, int index)
{
    if (!tabStrip() || !doc)
        return;
    // The tab is selected only if its document is the one in the view; a document added in the
    // background leaves the selection alone.
    tabStrip()->addDocument(doc, index);
    if (mdiView() && mdiView()->document() == doc)
        tabStrip()->setCurrentDocument(doc);
    // Every edit, save and undo back to the saved state flips the unsaved mark of the title.
    // (a save under a new name renames its tab too).
    connect(doc, &JXDocument::modifiedChanged, this, [this, doc] { updateDocumentTab(doc); });
    refreshWindowTitle();
}

void DocumentCommands::updateDocumentTab(JXDocument* doc)
{
    if (tabStrip())
        tabStrip()->updateDocumentTab(doc, false);
    refreshWindowTitle();
}

void DocumentCommands::refreshWindowTitle()
{
    JXDocument* doc = mdiView() ? mdiView()->document() : nullptr;
    const QString product = JXVersion::productName();
    // The document is looked up in the list before its name is read, since the view may still
    // point to one that is closing. An unsaved "Plan" gives "Plan * - " and the product name;
    // without a document the product name stands alone.
    const QString title = doc && JXView::s_documents.contains(doc) ? tabTitle(doc) + QStringLiteral(" - ") + product : product;
    window()->setWindowTitle(title);
    // The full-screen canvas is a window of its own, titled like this one.
    if (mdiView() && mdiView()->isWindow())
        mdiView()->setWindowTitle(title);
}

void DocumentCommands::activateDocument(JXDocument* doc)
{
    if (!mdiView() || !doc)
        return;
    // The view switches first, then the tab strip follows, so the strip selects a document the
    // view already shows.
    activeDocChanged(doc);
    if (tabStrip())
        tabStrip()->setCurrentDocument(doc);
    mdiView()->rebuildDocumentMenu();
}

// Brings the window in line with doc, where null means that no document is left. For the document
// already shown, the costly view work is skipped, but the welcome page, slide previews, action
// states, title and document menu are still refreshed.
void DocumentCommands::activeDocChanged(JXDocument* doc)
{
    if (!mdiView())
        return;
    if (!doc || doc != mdiView()->document()) {
        mdiView()->setActDocument(doc, true);
        if (doc) {
            // These steps need a document: the tool goes back to 0, then the scene is fitted and
            // the page's scroll position restored, in that order.
            mdiView()->setActiveTool(0);
            mdiView()->fitSceneToIdealSize();
            mdiView()->restorePageScroll();
        }
        // After a switch to null there may be no page to send the event to.
        if (mdiView()->page())
            mdiView()->onViewEvent(JXViewEvent::ViewReset, JXView::NOPOS, JXView::NOPOS);
        mdiView()->repaintView();
        frame().refreshPageBar();
        if (PageListForCanvas* pages = frame().get<PageListForCanvas>())
            pages->revealCurrentPageTab();
    }
    if (doc) {
        // In full screen the welcome page is neither hidden nor shown; only the tab selection
        // follows.
        if (mdiView()->isFullScreen()) {
            if (tabStrip())
                tabStrip()->setCurrentDocument(doc);
        } else {
            hideWelcomePage();
        }
    } else if (!mdiView()->isFullScreen()) {
        mdiView()->showWelcomePage(true);
    }
    // The slide previews close for a page without slides, and with no page at all.
    JXPage* page = mdiView()->page();
    // Adds up the slides of all decks on the page. The loop also stops for a null page, so the sum
    // stays 0 and the preview closes in that case too.
    int slides = 0;
    for (int i = 0; page && i < page->slideSheet().slideCount(); ++i)
        if (JXSlideShow* deck = page->slideSheet().slideByIndex(i))
            slides += deck->count();
    if (frame().isSlidePreviewShown() && slides == 0)
        frame().require<WindowDocks>()->closeSlideDockWidget(false);
    frame().updateActionStates(0xFFFF);
    refreshWindowTitle();
    mdiView()->rebuildDocumentMenu();
}

// Returns true only when the document is really gone. With a tab, the tab strip does the closing;
// without one, the steps are done here: ask, record, remove, then activate another document.
bool DocumentCommands::closeDocument(JXDocument* doc)
{
    if (!mdiView() || !doc)
        return false;
    if (tabStrip() && tabStrip()->tabOf(doc)) {
        tabStrip()->closeDocument(doc);
        // The strip gives no result that is used here, so the document list tells whether it was
        // closed. Only the address is compared, as the document may be deleted.
        return !JXView::s_documents.contains(doc);
    }
    // A document without a tab (made by another part of the program).
    if (!mdiView()->askSaveDocument(doc))
        return false;
    // The path has to be read before removeDocument. The entry is written with 0 in place of a
    // window id.
    if (sharesDocumentList() && !doc->filePath().isEmpty())
        InstanceFiles::recordDocument(doc->filePath(), 0);
    // Has to be read before the removal, after which the view no longer shows this document.
    const bool wasActive = mdiView()->document() == doc;
    mdiView()->removeDocument(doc);
    // value(0) gives null for an empty list, and activeDocChanged then shows the welcome page,
    // unless in full screen.
    if (wasActive)
        activeDocChanged(tabStrip() ? tabStrip()->currentDocument() : JXView::s_documents.value(0));
    return true;
}

void DocumentCommands::closeCurrentDocument()
{
    if (mdiView() && mdiView()->document())
        closeDocument(mdiView()->document());
}

bool DocumentCommands::closeAllDocuments()
{
    // Nothing to close counts as success.
    if (!tabStrip() || tabStrip()->count() == 0)
        return true;
    return tabStrip()->closeTab(tabStrip()->tabs().last(), true);
}

bool DocumentCommands::saveAllDocuments()
{
    // Without a tab strip nothing is saved, and the result says so.
    return tabStrip() ? tabStrip()->saveAllDocuments() : false;
}

void DocumentCommands::makeExampleUntitled()
{
    JXDocument* doc = mdiView() ? mdiView()->document() : nullptr;
    if (!tabStrip() || !doc)
        return;
    // Kept first, because the next line clears it and the name is derived from it. Only the last
    // extension goes: "Org.v2.rmfx" becomes "Org.v2".
    const QString path = doc->filePath();
    doc->setFilePath(QString(), QString());
    doc->setFileName(QFileInfo(path).completeBaseName());
    // Marked as changed because the document no longer has a file behind it.
    doc->setModified(true, false);
    tabStrip()->updateDocumentTab(doc, true);
}

bool DocumentCommands::isSignedIn() const
{
    return m_cloudManager && m_cloudManager->isLogin();
}

// Waits until a cloud activity has ended and returns true if it still seemed to run at the time
// limit. Kind 2 waits for another save, kind 1 for a drive save, and any other value for the
// upload of doc.
bool DocumentCommands::waitForCloudState(JXDocument* doc, int kind)
{
    if (kind == 2) {
        // Another Save still running: up to 2 s, then this one goes ahead.
        int round = 0;
        for (; round < 40 && m_isSaving; ++round)
            waitWithEvents(50);
        // Cleared even when the other save has not ended, so that the new save can go ahead.
        m_isSaving = false;
        if (doc && JXView::s_documents.contains(doc))
            doc->m_uploading = false;
        return round == 40;
    }
    if (kind == 1) {
        // At most 85 rounds of 100 ms, about 8.5 seconds, and then one last check.
        for (int i = 0; i < 85; ++i) {
            if (!m_cloudManager || !m_cloudManager->isDriveSaving())
                return false;
            waitWithEvents(100);
        }
        return m_cloudManager && m_cloudManager->isDriveSaving();
    }
    // The upload has ended when its flag is clear on two checks in a row.
    int clear = 0;
    for (int i = 0; i < 301; ++i) {
        // The document may be closed between two rounds, so it is looked up again each time before
        // its flag is read. A closed document has nothing left to wait for.
        if (!doc || !JXView::s_documents.contains(doc))
            return false;
        // A busy check sets the count back to 0. The sequence busy, clear, clear ends at the third
        // check, and an idle document needs two checks 100 ms apart.
        clear = doc->cloudUploading ? 0 : clear + 1;
        if (clear >= 2)
            return false;
        waitWithEvents(100);
    }
    // 301 rounds of 100 ms, about 30 seconds, passed without two clear checks in a row.
    return true;
}

void DocumentCommands::hideWelcomePage()
{
    if (mdiView())
        mdiView()->showWelcomePage(false);
}

void DocumentCommands::newMapDocument()
{
    newDrawing(true, false);
}

void DocumentCommands::openDocumentDialog()
{
    const QString path = QFileDialog::getOpenFileName(window(), tr("Open File"),
                                                      JXFilePathManager::dialogFolder(config().recentFileFolder()),
                                                      frame().require<ImportsForCanvas>()->documentOpenFilters());
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Added to the recent files before the open is tried, so a file that then fails is listed as
    // well.
    config().recentFileManager().addOpenFileInfo(path, 1, QString());
    mdiView()->cleanUpToolForNewDocument();
    openDocumentFile(path, false, -1, false);
    mdiView()->rebuildDocumentMenu();
}

// Returns true when nothing is left to save: the upload cleared the modified mark, the document
// was closed meanwhile, or its upload is to be skipped. The remote path alone decides the route,
// and a path that fits none sends nothing and goes straight to the check of the mark.
bool DocumentCommands::saveCloudDocument(JXDocument* doc)
{
    if (m_cloudManager)
        m_cloudManager->setBusy(false);
    doc->m_uploading = false;
    const QString remote = doc->remotePath;
    const bool drive = remote.contains(QLatin1String("GoogleDrive")) || remote.contains(QLatin1String("Dropbox"));
    const bool personal = remote.contains(QLatin1String("/Personal/"));
    const bool team = remote.startsWith(QLatin1String("/Team/"), Qt::CaseInsensitive);
    // A personal document with this flag counts as saved although nothing is sent, even while it
    // is still modified.
    if (personal && doc->cloudSkipUpload)
        return true;
    // Saved only when the upload really cleared the modified mark; otherwise
    // the user is offered a file on the computer.
    if (drive) {
        if (DriveAccess* drives = frame().commands<DriveAccess>())
            drives->saveDriveView(drive::driveNameOfPath(remote, false), false);
    } else if (personal || team) {
        saveCloudFile(doc, team);
        // Kind 3 selects the upload wait. Its result is not needed, because the modified mark
        // below decides.
        waitForCloudState(doc, 3);
    }
    // The document may have been closed during the save, so this test has to come before it is
    // read again.
    if (!JXView::s_documents.contains(doc))
        return true;
    if (!doc->isModified())
        return true;
    const int r = CustomMsgBox::showInformationButtons(
            window(), tr("Save"), tr("Failed to save the file to the Cloud, please save the file locally."),
            tr("Save As"), tr("Cancel"));
    // Choosing Save As starts the local save, yet the result stays false: it tells that the cloud
    // save did not succeed.
    if (r == 1)
        saveAs();
    return false;
}

// Returns true only when the user wants to open the document anyway. Answer 1 is Open and 3 is
// Cancel; the remaining path is Upgrade, which starts the update check and does not open the
// document.
bool DocumentCommands::warnNewerVersion()
{
    const int r = CustomMsgBox::showQuestionButtons(
            frame().frameWindow(), tr("Open Document"),
            tr("This document is created for a higher version, It may be wrong to open it. We recommend that you "
               "upgrade the software to the latest version."),
            tr("Open"), tr("Upgrade"), tr("Cancel"), 1);
    if (r == 1) {
        // The load goes on after the question, so the wait cursor is put back.
        frame().frameWindow()->setCursor(Qt::WaitCursor);
        return true;
    }
    if (r == 3)
        return false;
    frame().frameWindow()->setCursor(Qt::ArrowCursor);
    frame().require<UpdateForCanvas>()->checkForUpdate();
    return false;
}

bool DocumentCommands::askDocumentPassword(const QString& filePath, QString* password)
{
    // The typed text is tried on the file itself: only a password that
    // decrypts it is accepted.
    PageEncryptDialog dialog(frame().frameWindow(), PageEncryptDialog::documentNameFromPath(filePath),
                             [](const QString& typed) { return JXDocument::checkOpenPassword(typed); });
    // On cancel the caller's password is left as it was; it is written only after the dialog
    // accepted one.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *password = dialog.takeAcceptedPassword();
    return true;
}

// The plain form makes a map, not an outline, and allows the first-time hints.
void DocumentCommands::newDrawing()
{
    newDrawing(true, false);
}

void DocumentCommands::newDrawing(bool isShowTest)
{
    newDrawing(isShowTest, false);
}

// Makes a new document with its tab and brings the window back to editing: welcome page, full
// screen and file menu page all give way. isOutline switches to the outline view at the end;
// isShowTest allows the first-time hints of a map.
void DocumentCommands::newDrawing(bool isShowTest, bool isOutline)
{
    if (!mdiView())
        return;
    // sender() is set only while a signal is being handled, so a direct call from code is not
    // counted as a quick "New".
    if (qobject_cast<QAction*>(sender()) || sender() == tabStrip()) {
        DataFormat::data_event2("New", "SL012_Quick_New");
        DataFormat::data_eventShence("S_New", "S_New_Type", "Quick_New");
    }
    // Taken before the new document exists. With the active document at index 2 the new tab goes
    // to 3; with none active, indexOf gives -1 and -1 is passed on as the tab index.
    const int before = JXView::s_documents.indexOf(mdiView()->document());
    hideWelcomePage();
    if (mdiView()->isFullScreen())
        if (PresentForCanvas* present = frame().get<PresentForCanvas>())
            present->showNormalView();
    JXDocument* doc = mdiView()->newDocument(QString());
    // An outline gets its hints while the configuration says outlines were never used; a map gets
    // them when the caller allows it and the first-show flag is still set.
    addFirstMapHints(isOutline, isOutline ? !config().outlineUsed : isShowTest && JXView::s_isFirstShowTest);
    if (!Qtitan::OfficeStyle::s_isOutlineMode)
        mdiView()->setFocus(Qt::OtherFocusReason);
    addDocumentTab(doc, before >= 0 ? before + 1 : -1);
    mdiView()->rebuildDocumentMenu();
    if (frame().isPagePreviewShown())
        frame().refreshPreviewDock(0);
    if (frame().backstageView() && frame().backstageView()->isVisible())
        frame().backstageView()->close();
    DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "new");
    DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "new");
    frame().require<FileMenuForCanvas>()->clearPendingTemplate();
    // The guide belongs to the first map only. The flag is cleared even if there is no help object
    // to show it, and an outline leaves it set for the next map.
    if (!isOutline && JXView::s_isFirstUse) {
        if (HelpForCanvas* help = frame().get<HelpForCanvas>())
            help->showGuideWidget();
        JXView::s_isFirstUse = false;
    }
    if (isOutline) {
        DataFormat::data_event2("Outline", "SL171_Enter_Outline", "From_New");
        // Queued, so the switch runs once this method has returned and the tab, focus and action
        // states are settled. The call is dropped if this object goes away first.
        QMetaObject::invokeMethod(this, [this] {
            if (OutlineForCanvas* outline = frame().get<OutlineForCanvas>())
                outline->turnToOutline();
        }, Qt::QueuedConnection);
    }
    frame().updateActionStates(0xFFFF);
}

void DocumentCommands::open()
{
    // A cancelled dialog gives an empty list, which openFiles turns down without counting an
    // event.
    openFiles(QFileDialog::getOpenFileNames(window(), tr("Open File"),
                                            JXFilePathManager::dialogFolder(config().recentFileFolder()),
                                            frame().require<ImportsForCanvas>()->documentOpenFilters()));
}

bool DocumentCommands::openFiles(const QStringList& files)
{
    if (files.isEmpty())
        return false;
    DataFormat::data_event2("Open", "SL133_Click_to_Open_Computer_File", "Click_to_Open");
    DataFormat::data_eventShence("S_Open", "S_Open_Method", "Click_Computer");
    // One opened file is enough for success. Only then are the success events sent, the file menu
    // page closed and the action states refreshed.
    if (!openEachFile(files))
        return false;
    DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Click_to_Open");
    DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Click_Computer");
    if (frame().backstageView() && frame().backstageView()->isVisible())
        frame().backstageView()->close();
    DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Open");
    DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "open");
    frame().updateActionStates(0xFFFF);
    return true;
}

// Opens the files in order and returns whether any was opened. An import that finishes later
// interrupts the loop, and the remaining files are opened from its callback.
bool DocumentCommands::openEachFile(const QStringList& files)
{
    bool any = false;
    for (int i = 0; i < files.size(); ++i) {
        if (openDocumentFile(files[i], false, -1, false))
            any = true;
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Listed among the recent files whether or not it opened.
        config().recentFileManager().addOpenFileInfo(files[i], 1, QString());
        const QStringList rest = files.mid(i + 1);
        // After the last file there is nothing to postpone, so no import is asked for.
        ImportsForCanvas* imports = rest.isEmpty() ? nullptr : frame().get<ImportsForCanvas>();
        // For files a, b and c with an import pending after a, the callback gets b and c and this
        // call ends with true. The list is captured by value because the callback may run after
        // this method has returned. It refreshes the action states itself, since openFiles may be
        // done by then.
        if (imports && imports->afterPendingImport(this, [this, rest] {
                openEachFile(rest);
                frame().updateActionStates(0xFFFF);
            }))
            return true;
    }
    return any;
}

void DocumentCommands::switchDocument()
{
    JXDocument* active = mdiView() ? mdiView()->document() : nullptr;
    // The test for an empty list also keeps the remainder below from dividing by zero.
    if (!active || !tabStrip() || mdiView()->isFullScreen() || JXView::s_documents.isEmpty())
        return;
    const int i = JXView::s_documents.indexOf(active);
    // Wraps round at the end: with three documents and the last one active, (2 + 1) % 3 gives 0,
    // the first.
    JXDocument* next = JXView::s_documents.value((i + 1) % JXView::s_documents.size());
    if (!next)
        return;
    window()->setCursor(Qt::WaitCursor);
    // The view may show a tool's cursor, so it is remembered and put back, while the window
    // returns to the plain arrow.
    const QCursor viewCursor = mdiView()->cursor();
    mdiView()->setCursor(Qt::WaitCursor);
    activeDocChanged(next);
    tabStrip()->setCurrentDocument(next);
    mdiView()->setCursor(viewCursor);
    window()->setCursor(Qt::ArrowCursor);
}

void DocumentCommands::switchPage()
{
    JXDocument* doc = mdiView() ? mdiView()->document() : nullptr;
    if (!doc)
        return;
    // Past the last page the lookup gives null, and the switch starts again at page 0.
    JXPage* next = doc->pageByIndex(doc->activeIndex() + 1);
    if (!next)
        next = doc->pageByIndex(0);
    if (!next)
        return;
    // The page change is an undoable step of the document.
    doc->actionManager()->addUndoAction(new SwitchPageAction(doc), true);
    // Comes after the undo step is created, which is therefore built while the old page is still
    // active.
    mdiView()->setActivePage(next, true, true);
    mdiView()->repaintView();
    frame().refreshPageBar();
}

void DocumentCommands::clearDriveView(QObject* view)
{
    Q_UNUSED(view)
    window()->setCursor(Qt::ArrowCursor);
    if (mdiView())
        mdiView()->setCursor(Qt::ArrowCursor);
    // waitForCloudState with kind 1 polls the matching isDriveSaving, so this flag has to be reset
    // for that wait to end early.
    if (m_cloudManager)
        m_cloudManager->setDriveSaving(false);
}

// Like the two methods after it, this passes the call on and drops the result, for callers that
// need none.
void DocumentCommands::closeAllDoc()
{
    closeAllDocuments();
}

void DocumentCommands::closeCurrentDoc()
{
    closeCurrentDocument();
}

void DocumentCommands::saveAllDoc()
{
    saveAllDocuments();
}

void DocumentCommands::dropStalePointers()
{
    // The traversal view, the task panel and the slide player follow it.
    emit modelObjectsRemoved();
}
