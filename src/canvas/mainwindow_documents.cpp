// Main window: opening documents, the document tab strip and the welcome page.
#include "MainWindow.h"

#include "CustomMsgBox.h"
#include "HugePages.h"
#include "InstanceFiles.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXVersion.h"
#include "DataFormat.h"
#include "OfficeStyle.h"
#include "PanelCall.h"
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
#include "PageBar.h"
#include "PageWidgetBar.h"
#include "JXCloudManager.h"
#include "MdiTitle.h"
#include "FileMenuCommands.h"
#include "ImportCommands.h"
#include "NewPage.h"
#include "UnitUtil.h"

namespace {
// The window title's document part: the name, with " *" while unsaved.
QString tabTitle(JXDocument* doc)
{
    // An unsaved "Plan" gives "Plan *"; refreshWindowTitle appends the product name after this
    // part.
    return doc->fileName() + (doc->isModified() ? QStringLiteral(" *") : QString());
}

// Other instances find open documents through the shared list (multi-instance mode only).
bool sharesDocumentList()
{
    // Without a configuration the answer is false, so callers leave the shared list alone.
    return JXDocument::s_config && JXDocument::s_config->multipleInstances;
}

// The reason a load failed, as the user reads it on the line below the message.
QString loadProblemText(JXDocument::LoadProblem problem)
{
    switch (problem) {
    case JXDocument::ProblemMissing:
        return MainWindow::tr("The file was not found.");
    case JXDocument::ProblemEmpty:
        return MainWindow::tr("The file is empty.");
    case JXDocument::ProblemNotDocument:
        return MainWindow::tr("The file is not a %1 document.").arg(JXVersion::productName());
    case JXDocument::ProblemDamaged:
        return MainWindow::tr("The file is damaged.");
    case JXDocument::ProblemNoPermission:
        return MainWindow::tr("You do not have permission to read the file.");
    case JXDocument::ProblemNewer:
        return MainWindow::tr("The file was made by a newer version of %1.").arg(JXVersion::productName());
    case JXDocument::ProblemNone:
        break;
    }
    // ProblemNone and values without a case end here; openDocumentFile drops the empty line from
    // its message.
    return QString();
}

// What was read of a damaged file, and that the file itself stays untouched.
QString repairedText(const QString& path, const JXDocument::LoadReport& report)
{
    // Only the path is escaped, since it comes from outside and ends up in message box text; the
    // translated sentences go in as they are.
    QString text = MainWindow::tr("The file \"%1\" is damaged.").arg(CustomMsgBox::escaped(path)) + QLatin1Char('\n');
    // A topicsSaved of 0 means there is no total to compare with, so the text names only what was
    // read: "40 of 52 topics" with a total, "40 topics" without one.
    if (report.topicsSaved > 0)
        text += MainWindow::tr("%1 of %2 topics could be read.").arg(report.topicsRead).arg(report.topicsSaved);
    else
        text += MainWindow::tr("%1 topics could be read.").arg(report.topicsRead);
    return text + QLatin1Char('\n')
        + MainWindow::tr("The map opens as a new document: save it under a new name to keep what was read.");
}
}

// Returns the index of the open document that holds path, or -1 when the caller has to load the
// file. With renameModifiedCopy, a modified document is first detached from the file and renamed,
// and -1 is returned although a match was found. An unmodified match is returned by its index in
// both modes.
int MainWindow::findOpenDocument(const QString& path, bool renameModifiedCopy)
{
    if (!m_mdiView)
        return -1;
    const int index = m_mdiView->isDocumentOpened(path);
    // The document found is the one that leaves its file, not whichever is active.
    JXDocument* open = index >= 0 ? m_mdiView->docByIndex(index) : nullptr;
    // A path that is not open also leaves here, with index still negative, because open is then
    // null.
    if (!renameModifiedCopy || !open || !m_mdiView->document() || !open->isModified())
        return index;
    // The modified copy keeps its content under a new name; the file opens again.
    QString base = open->fileName();
    // isOpenDocumentName strips the extension in the same way, so both sides of the name
    // comparison have the same form.
    base.remove(QStringLiteral(".rmfx"));
    QString candidate;
    // The first free number wins: with "Plan-1" already open, a modified "Plan.rmfx" becomes
    // "Plan-2". The loop ends because only finitely many documents are open.
    for (int n = 1;; ++n) {
        candidate = QStringLiteral("%1-%2").arg(base).arg(n);
        if (!isOpenDocumentName(candidate))
            break;
    }
    // The path is cleared before -1 goes back, so the renamed copy no longer claims the file that
    // the caller is about to load again.
    open->setFilePath(QString(), QString());
    open->setFileName(candidate);
    if (m_tabStrip)
        m_tabStrip->updateDocumentTab(open, true);
    updateDocumentTab(open);
    return -1;
}

// Compares names without their extension and with case, so "Plan.rmfx" and "Plan" count as the
// same name but "plan" does not.
bool MainWindow::isOpenDocumentName(const QString& name) const
{
    for (JXDocument* doc : JXView::s_documents) {
        QString other = doc->fileName();
        other.remove(QStringLiteral(".rmfx"));
        if (other == name)
            return true;
    }
    return false;
}

JXOpeObject* MainWindow::selectedObject() const
{
    return m_mdiView ? m_mdiView->selection() : nullptr;
}

// Opens path in this window and returns true when its document is open at the end, whether loaded
// now, repaired or already there. Maps of other programs are handed to ImportCommands, whose
// result is passed on. An already open file is only activated; otherwise finishOpenDocument loads
// it, and a negative result means failure.
bool MainWindow::openDocumentFile(const QString& path, bool isCloud, int tabIndex, bool isTemplate)
{
    if (!m_mdiView)
        return false;
    // This check comes before the cursors change and before any loading, so a refusal leaves
    // nothing to undo.
    if (m_mdiView->checkMemoryUsage(1200000)) {
        CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                      tr("It is detected that the program memory usage is too high. To prevent "
                                         "file abnormalities, please restart the software."));
        return false;
    }
    // a map of another program is imported into a new document
    const QString foreign = isCloud ? QString() : ImportCommands::importKindOf(path);
    // The isFile test lets a missing foreign file fall through to the normal load, which then
    // reports the failure to the user.
    if (!foreign.isEmpty() && QFileInfo(path).isFile())
        return foreign == QLatin1String("md") ? commands<ImportCommands>()->importOutlineFile(path, true)
                                                 : commands<ImportCommands>()->importForeignFile(path, foreign);
    setCursor(Qt::WaitCursor);
    m_mdiView->setCursor(Qt::WaitCursor);
    qInfo().noquote() << QStringLiteral("Opening file:%1").arg(path);
    // Both the window and the canvas were given the wait cursor, so both need resetting. Each
    // return below this point has to call this first, or the wait cursor stays.
    auto restoreCursors = [this] {
        unsetCursor();
        m_mdiView->setCursor(Qt::ArrowCursor);
    };

    // Passing isCloud means that a modified cloud document is renamed and its file loaded afresh,
    // while a modified local document is simply activated with its edits.
    const int open = findOpenDocument(path, isCloud);
    if (open >= 0) {
        activateDocument(m_mdiView->docByIndex(open));
        restoreCursors();
        if (sharesDocumentList())
            InstanceFiles::recordDocument(path, instanceId());
        return true;
    }
    // Lets pending paints and other events run before the blocking load. User input is held back
    // so that a click cannot start another open in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    JXDocument::LoadReport report;
    int result = 0;
    {
        // loaded and laid out, a map takes about 190 times its packed file
        const LoadHeap heap(isCloud ? 0 : std::size_t(QFileInfo(path).size()) * 190);
        // The inner block limits the life of heap to this call. A 2 MB local file asks for about
        // 380 MB; a cloud file passes 0.
        result = m_mdiView->finishOpenDocument(path, QString(), tabIndex, isTemplate ? 1u : 0u, &report);
    }
    if (result < 0) {
        // Only -1 and -4 are explained to the user here; the other negative results just return
        // false after the common cleanup.
        if (result == -1) {
            // only a file that is gone was moved or deleted
            const bool gone = report.problem == JXDocument::ProblemMissing || !QFileInfo::exists(path);
            QString text = gone ? tr("Open failed, the linked file are moved or deleted!")
                                : tr("\"%1\" could not be opened: it is not a %2 document, or it is damaged.")
                                      .arg(QFileInfo(path).fileName(), JXVersion::productName());
            QStringList lines{text, loadProblemText(report.problem), QDir::toNativeSeparators(path)};
            // An unknown reason gives an empty string, and removing it avoids a blank line between
            // the message and the path.
            lines.removeAll(QString());
            // Each line is escaped before the join, so the line breaks added below remain markup
            // while characters such as "<" in a file name do not.
            for (QString& line : lines)
                line = CustomMsgBox::escaped(line);
            CustomMsgBox::showInformationButtons(this, tr("Open File"), lines.join(QStringLiteral("<br/>")), tr("Ok"));
        } else if (result == -4) {
            CustomMsgBox::showInformationButtons(
                    this, tr("Open File"),
                    tr("File open failed! You don't currently have permission to access this file."), tr("Ok"));
        }
        restoreCursors();
        // If another document is still active it stays on screen; the welcome page appears only
        // when there is none.
        if (!m_mdiView->document())
            m_mdiView->showWelcomePage(true);
        return false;
    }
    restoreCursors();
    // A repaired load counts as success, but its document is a new one, so the tab and title are
    // refreshed before the message appears. The wait cursor is already gone by then.
    if (result == JXDocument::LoadRepaired) {
        if (JXDocument* doc = m_mdiView->document())
            updateDocumentTab(doc);
        CustomMsgBox::showInformationButtons(this, tr("Open File"), repairedText(path, report), tr("Ok"));
    }
    m_mdiView->setFocus(Qt::OtherFocusReason);
    // A repaired map is left out of the shared list because it no longer stands for the file at
    // path.
    if (sharesDocumentList() && result != JXDocument::LoadRepaired)
        InstanceFiles::recordDocument(path, instanceId());
    return true;
}

// Meant to be called once per document: a second call would connect modifiedChanged again and
// repeat the title work on each change. The lambda may keep the bare doc pointer because Qt drops
// the connection when either doc or the window is destroyed.
void MainWindow::addDocumentTab(JXDocument* doc, int index)
{
    if (!m_tabStrip || !doc)
        return;
    m_tabStrip->addDocument(doc, index);
    // A document added in the background gets a tab without taking the selection from the current
    // one.
    if (m_mdiView && m_mdiView->document() == doc)
        m_tabStrip->setCurrentDocument(doc);
    // Every edit, save and undo back to the saved state flips the unsaved mark of the title.
    // (a save under a new name renames its tab too).
    connect(doc, &JXDocument::modifiedChanged, this, [this, doc] { updateDocumentTab(doc); });
    refreshWindowTitle();
}

// Doc may be an inactive document: its tab is updated, while the window title is built from the
// active one.
void MainWindow::updateDocumentTab(JXDocument* doc)
{
    if (m_tabStrip)
        m_tabStrip->updateDocumentTab(doc, false);
    refreshWindowTitle();
}

void MainWindow::refreshWindowTitle()
{
    JXDocument* doc = m_mdiView ? m_mdiView->document() : nullptr;
    const QString product = JXVersion::productName();
    // The contains test compares pointers only, so a document already taken off the list is never
    // asked for its name and the title falls back to the product name. A listed, modified "Plan"
    // gives "Plan * - " followed by the product name.
    const QString title = doc && JXView::s_documents.contains(doc) ? tabTitle(doc) + QStringLiteral(" - ") + product : product;
    setWindowTitle(title);
    // The full-screen canvas is a window of its own, titled like this one.
    if (m_mdiView && m_mdiView->isWindow())
        m_mdiView->setWindowTitle(title);
}

// Switches the canvas first and the tab selection second, then rebuilds the document menu. A null
// doc is ignored here; activeDocChanged is the one that accepts null.
void MainWindow::activateDocument(JXDocument* doc)
{
    if (!m_mdiView || !doc)
        return;
    activeDocChanged(doc);
    if (m_tabStrip)
        m_tabStrip->setCurrentDocument(doc);
    m_mdiView->rebuildDocumentMenu();
}

// Brings the canvas, page bar, welcome page, slide previews, actions and title in line with doc.
// Null means that no document is left. Calling it again with the active document skips the view
// switch but still refreshes the rest, so repeated calls are harmless to the view position.
void MainWindow::activeDocChanged(JXDocument* doc)
{
    if (!m_mdiView)
        return;
    // Null always enters this block, even if no document was active before, so that the canvas and
    // page bar are cleared too.
    if (!doc || doc != m_mdiView->document()) {
        m_mdiView->setActDocument(doc, true);
        if (doc) {
            m_mdiView->setActiveTool(0);
            m_mdiView->fitSceneToIdealSize();
            m_mdiView->restorePageScroll();
        }
        if (m_mdiView->page())
            m_mdiView->onViewEvent(JXViewEvent::ViewReset, JXView::NOPOS, JXView::NOPOS);
        m_mdiView->repaintView();
        refreshPageBar();
        if (m_pageBar) {
            m_pageBar->pageBar()->ensureCurrentVisible();
            m_pageBar->updateMoveBtnState();
        }
    }
    if (doc) {
        // In full screen the welcome page is neither shown nor hidden; only the tab selection
        // follows the document.
        if (m_mdiView->isFullScreen()) {
            if (m_tabStrip)
                m_tabStrip->setCurrentDocument(doc);
        } else {
            hideWelcomePage();
        }
    } else if (!m_mdiView->isFullScreen()) {
        m_mdiView->showWelcomePage(true);
    }
    // The slide previews close for a page without slides, and with no page at all.
    JXPage* page = m_mdiView->page();
    int slides = 0;
    // The page test inside the condition makes the count 0 when there is no page. Null shows are
    // skipped: shows of 3 and 0 slides add up to 3 and keep the preview open.
    for (int i = 0; page && i < page->slideSheet().slideCount(); ++i)
        if (JXSlideShow* deck = page->slideSheet().slideByIndex(i))
            slides += deck->count();
    if (isSlidePreviewShown() && slides == 0)
        closeSlideDockWidget(false);
    updateActionStates(0xFFFF);
    refreshWindowTitle();
    m_mdiView->rebuildDocumentMenu();
}

// Returns true once doc is gone and false when it stays open, for instance because the user
// cancelled the save question. The caller must not use doc after a true result.
bool MainWindow::closeDocument(JXDocument* doc)
{
    if (!m_mdiView || !doc)
        return false;
    if (m_tabStrip && m_tabStrip->tabOf(doc)) {
        m_tabStrip->closeDocument(doc);
        // The tab strip may have kept or removed the document, so the list decides. Only the
        // pointer value is compared, which is fine even if the object no longer exists.
        return !JXView::s_documents.contains(doc);
    }
    // A document without a tab (made by another part of the program).
    if (!m_mdiView->askSaveDocument(doc))
        return false;
    // Done before removeDocument because the path is read from doc; 0 takes the place of this
    // instance's id.
    if (sharesDocumentList() && !doc->filePath().isEmpty())
        InstanceFiles::recordDocument(doc->filePath(), 0);
    // Has to be read before the removal, which changes what the canvas holds.
    const bool wasActive = m_mdiView->document() == doc;
    m_mdiView->removeDocument(doc);
    // Without a tab strip the first listed document takes over. An empty list yields null, which
    // leads activeDocChanged to the welcome page outside full screen.
    if (wasActive)
        activeDocChanged(m_tabStrip ? m_tabStrip->currentDocument() : JXView::s_documents.value(0));
    return true;
}

void MainWindow::closeCurrentDocument()
{
    if (m_mdiView && m_mdiView->document())
        closeDocument(m_mdiView->document());
}

bool MainWindow::closeAllDocuments()
{
    // Nothing to close counts as success, whereas saveAllDocuments reports false without a tab
    // strip.
    if (!m_tabStrip || m_tabStrip->count() == 0)
        return true;
    return m_tabStrip->closeTab(m_tabStrip->tabs().last(), true);
}

bool MainWindow::saveAllDocuments()
{
    return m_tabStrip ? m_tabStrip->saveAllDocuments() : false;
}

void MainWindow::makeExampleUntitled()
{
    JXDocument* doc = m_mdiView ? m_mdiView->document() : nullptr;
    if (!m_tabStrip || !doc)
        return;
    // The path is copied before it is cleared because the new name comes from it: "Plan.v2.rmfx"
    // becomes "Plan.v2". The document is then marked modified, so it shows as unsaved.
    const QString path = doc->filePath();
    doc->setFilePath(QString(), QString());
    doc->setFileName(QFileInfo(path).completeBaseName());
    doc->setModified(true, false);
    m_tabStrip->updateDocumentTab(doc, true);
}

bool MainWindow::isSignedIn() const
{
    return m_cloudManager && m_cloudManager->isSignedIn();
}

// Waits for a save or an upload to finish and returns true if it ran out of time. Kind 2 waits for
// this window's own save, kind 1 for the drive save, and other values for the upload of doc.
bool MainWindow::waitForCloudState(JXDocument* doc, int kind)
{
    if (kind == 2) {
        // Another Save still running: up to 2 s, then this one goes ahead.
        int round = 0;
        // Round reaches 40 only when all the waits were used up, and that is what the return value
        // reports.
        for (; round < 40 && m_isSaving; ++round)
            UnitUtil::timeDelay(50);
        m_isSaving = false;
        if (doc && JXView::s_documents.contains(doc))
            doc->m_uploading = false;
        return round == 40;
    }
    if (kind == 1) {
        // At most 85 waits of 100 ms, about 8.5 s, then one last look at the flag.
        for (int i = 0; i < 85; ++i) {
            if (!m_cloudManager || !m_cloudManager->isDriveSaving())
                return false;
            UnitUtil::timeDelay(100);
        }
        return m_cloudManager && m_cloudManager->isDriveSaving();
    }
    // The upload has ended when its flag is clear on two checks in a row.
    int clear = 0;
    for (int i = 0; i < 301; ++i) {
        // Looked up by pointer on each round before doc is read, so a document closed during the
        // wait ends it instead of being used.
        if (!doc || !JXView::s_documents.contains(doc))
            return false;
        // A set flag starts the count again. If nothing is uploading, the checks give 1 and 2 and
        // the wait ends after a single 100 ms delay; the limit is about 30 s.
        clear = doc->cloudUploading ? 0 : clear + 1;
        if (clear >= 2)
            return false;
        UnitUtil::timeDelay(100);
    }
    return true;
}

void MainWindow::hideWelcomePage()
{
    if (m_mdiView)
        m_mdiView->showWelcomePage(false);
}

void MainWindow::newMapDocument()
{
    newDrawing(true, false);
}

void MainWindow::openDocumentDialog()
{
    if (m_mdiView)
        m_mdiView->openFileDialog();
}

void MainWindow::newDrawing()
{
    newDrawing(true, false);
}

void MainWindow::newDrawing(bool isShowTest)
{
    newDrawing(isShowTest, false);
}

// The other overloads end up here. Makes an empty document beside the active one, gives it a tab
// and, for isOutline, switches to the outline afterwards.
void MainWindow::newDrawing(bool isShowTest, bool isOutline)
{
    if (!m_mdiView)
        return;
    if (qobject_cast<QAction*>(sender()) || sender() == m_tabStrip) {
        DataFormat::data_event2("New", "SL012_Quick_New");
        DataFormat::data_eventShence("S_New", "S_New_Type", "Quick_New");
    }
    // Read before newDocument changes the active document. With the active one at index 2 the new
    // tab goes to 3; with none active, -1 is passed.
    const int before = JXView::s_documents.indexOf(m_mdiView->document());
    hideWelcomePage();
    if (m_mdiView->isFullScreen())
        showNormalView();
    JXDocument* doc = m_mdiView->newDocument(QString());
    if (!Qtitan::OfficeStyle::s_isOutlineMode)
        m_mdiView->setFocus(Qt::OtherFocusReason);
    addDocumentTab(doc, before >= 0 ? before + 1 : -1);
    m_mdiView->rebuildDocumentMenu();
    if (isPagePreviewShown())
        refreshPreviewDock(0);
    if (m_backstageView && m_backstageView->isVisible())
        m_backstageView->close();
    DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "new");
    DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "new");
    if (NewPage* newPage = commands<FileMenuCommands>()->newPage())
        newPage->setPendingTemplateIndex(-1);
    if (!isOutline && JXView::s_isFirstUse) {
        // The first-use mark is cleared only if the guide call succeeded, so otherwise the guide
        // gets another chance with the next new map.
        if (panelcall::call(this, byname::MainWindow_showGuideWidget))
            JXView::s_isFirstUse = false;
    }
    if (isOutline) {
        DataFormat::data_event2("Outline", "SL171_Enter_Outline", "From_New");
        // Queued so that the switch runs from the event loop, after this method has finished its
        // own updates.
        QMetaObject::invokeMethod(this, [this] { turnToOutline(); }, Qt::QueuedConnection);
    }
    Q_UNUSED(isShowTest)
    updateActionStates(0xFFFF);
}

void MainWindow::open()
{
    // The File menu's Open page, when it lists places, is where the user picks the computer.
    QWidget* page = backstagePage(QStringLiteral("OpenToMenu"));
    // If the backstage, its page or the selectedRow method is absent, the file dialog below opens
    // directly.
    if (m_backstageView && page && panelcall::has(page, byname::RibbonBackstagePage_selectedRow)) {
        int row = 0;
        panelcall::callWith(page, byname::RibbonBackstagePage_selectedRow, Q_RETURN_ARG(int, row));
        // With the backstage closed, this call only opens it on the Open page and returns; the
        // file dialog needs a further call. The order of open and changePageActive depends on the
        // selected row.
        if (!m_backstageView->isVisible()) {
            updateBackstageMenu();
            m_backstageView->setActivePage(page);
            if (row < 4) {
                changePageActive(true);
                m_backstageView->open();
            } else {
                m_backstageView->open();
                changePageActive(true);
            }
            return;
        }
        // With the backstage already showing, the dialog appears only for rows 1 and 2 of the Open
        // page.
        if (m_backstageView->getActivePage() != page || (row != 1 && row != 2))
            return;
    }
    openFiles(QFileDialog::getOpenFileNames(this, tr("Open File"),
                                            JXFilePathManager::dialogFolder(config().recentFileFolder()),
                                            ImportCommands::openFilters()));
}

// Returns true if at least one file opened. A cancelled dialog arrives as an empty list and does
// nothing; when no file opens, the backstage stays as it was.
bool MainWindow::openFiles(const QStringList& files)
{
    if (files.isEmpty())
        return false;
    DataFormat::data_event2("Open", "SL133_Click_to_Open_Computer_File", "Click_to_Open");
    DataFormat::data_eventShence("S_Open", "S_Open_Method", "Click_Computer");
    bool any = false;
    for (const QString& file : files) {
        if (openDocumentFile(file, false, -1, false))
            any = true;
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        config().recentFileManager().addOpenFileInfo(file, 1, QString());
    }
    if (!any)
        return false;
    DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Click_to_Open");
    DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Click_Computer");
    if (m_backstageView && m_backstageView->isVisible())
        m_backstageView->close();
    DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Open");
    DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "open");
    updateActionStates(0xFFFF);
    return true;
}

void MainWindow::switchDocument()
{
    JXDocument* active = m_mdiView ? m_mdiView->document() : nullptr;
    if (!active || !m_tabStrip || m_mdiView->isFullScreen() || JXView::s_documents.isEmpty())
        return;
    const int i = JXView::s_documents.indexOf(active);
    // The remainder wraps from the last document to the first: with three documents, index 2 leads
    // to (2 + 1) % 3 = 0. The isEmpty test above rules out a division by zero.
    JXDocument* next = JXView::s_documents.value((i + 1) % JXView::s_documents.size());
    if (!next)
        return;
    setCursor(Qt::WaitCursor);
    // The canvas may have a cursor of its own, so it is kept and put back, while the window
    // returns to the plain arrow.
    const QCursor viewCursor = m_mdiView->cursor();
    m_mdiView->setCursor(Qt::WaitCursor);
    activeDocChanged(next);
    m_tabStrip->setCurrentDocument(next);
    m_mdiView->setCursor(viewCursor);
    setCursor(Qt::ArrowCursor);
}

void MainWindow::switchPage()
{
    JXDocument* doc = m_mdiView ? m_mdiView->document() : nullptr;
    if (!doc)
        return;
    // Past the last page the lookup gives null, and the switch wraps to page 0. A document without
    // pages gives null again and is left alone.
    JXPage* next = doc->pageByIndex(doc->activeIndex() + 1);
    if (!next)
        next = doc->pageByIndex(0);
    if (!next)
        return;
    // The page change is an undoable step of the document.
    doc->actionManager()->addUndoAction(new SwitchPageAction(doc), true);
    m_mdiView->setActivePage(next, true, true);
    m_mdiView->repaintView();
    refreshPageBar();
}

void MainWindow::clearDriveView(QObject* view)
{
    Q_UNUSED(view)
    setCursor(Qt::ArrowCursor);
    if (m_mdiView)
        m_mdiView->setCursor(Qt::ArrowCursor);
    // Clearing this mark is also what lets waitForCloudState end early for kind 1.
    if (m_cloudManager)
        m_cloudManager->setDriveSaving(false);
}
