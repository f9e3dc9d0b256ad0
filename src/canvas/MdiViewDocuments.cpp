// Canvas view: new documents; opening, switching and the save question are the
// document commands', which act on this view.
#include "MdiView.h"

#include "AppFrame.h"

#include "CloudForCanvas.h"
#include "DocumentAutoSave.h"
#include "DocumentCommands.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXSelectTool.h"
#include "PresentForCanvas.h"
#include "QtitanRibbon.h"
#include "RibbonBar.h"
#include "UnitUtil.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>

// Creates maps and passes the view's document, closing and auto-save calls on to the window's
// document commands. newDocument builds and activates the document, and newDrawing adds the tab
// and menu entry around it. The forwarding methods look their target up on each call and fall back
// to a fixed answer when there is none, chosen so that closing is refused but opening is not held
// up by the version warning. closeEvent joins the parts: it asks about saving, waits for uploads,
// then lets the widget close.
int MdiView::s_newMapCounter = 1;

// With a path the document only takes its name and counts as modified; it gets no main topic here.
// Without one it becomes a numbered map with a main topic, fitted and scrolled into view.
JXDocument* MdiView::newDocument(const QString& filePath)
{
    JXDocument* doc = JXView::newDocument(false, -1);
    showWelcomePage(false);
    // Must precede the rest: the main topic, the page layout and the scrolling below work on the
    // view's active document and page.
    setActDocument(doc, true);
    setActiveTool(0);
    if (!filePath.isEmpty()) {
        // Only the last extension is dropped, so "plan.v2.rmfx" gives "plan.v2".
        doc->setFileName(QFileInfo(filePath).completeBaseName());
        doc->namedFromFile = true;
        doc->setModified(true, false);
    } else {
        // With the counter at 1 and an untranslated word, the name is "Map1".
        doc->setFileName(QStringLiteral("%1%2").arg(tr("Map")).arg(s_newMapCounter));
        ++s_newMapCounter;
        addMainIdea();
        if (m_page)
            JXLayoutMindmap::extendPage(m_page);
        // The first map opens centred on its main topic.
        fitSceneToIdealSize();
        scrollToMainTopic(m_page);
        // The main topic is selected without a selection event: the panels,
        // the ribbon and the count display follow it here.
        if (m_selection)
            onViewEvent(JXViewEvent::SelectionChanged, NOPOS, NOPOS);
    }
    if (UnitUtil::s_usedMemory > 1000000)
        checkMemory(1300000);
    repaintView();
    return doc;
}

// An active eraser is put away so that it does not carry over to the new map; other tools stay as
// they are.
void MdiView::cleanUpToolForNewDocument()
{
    if (!m_tool)
        return;
    if (m_tool->kind() == JXTool::ModeEraser) {
        setActiveTool(0);
        setToolCursor(1);
    }
    viewUpdateClient(true);
    repaintChanged();
}

void MdiView::newDrawing()
{
    // A new map would change the page under a tool that is in the middle of an operation, so the
    // request is dropped.
    if (m_tool && m_tool->isToolOperating())
        return;
    // The empty path selects the numbered map with a main topic.
    JXDocument* doc = newDocument(QString());
    setFocus(Qt::OtherFocusReason);
    cleanUpToolForNewDocument();
    if (DocumentCommands* documents = this->documents()) {
        documents->hideWelcomePage();
        documents->addDocumentTab(doc, -1);
    }
    rebuildDocumentMenu();
}

void MdiView::openFileDialog()
{
    if (DocumentCommands* documents = this->documents())
        documents->openDocumentDialog();
}

int MdiView::finishOpenDocument(const QString& path, const QString& secondPath, int tabIndex, unsigned loadFlags,
                                JXDocument::LoadReport* report)
{
    DocumentCommands* documents = this->documents();
    // -1 stands for "no document commands" here.
    return documents ? documents->finishOpenDocument(path, secondPath, tabIndex, loadFlags, report) : -1;
}

void MdiView::rebuildDocumentMenu()
{
    if (DocumentCommands* documents = this->documents())
        documents->rebuildDocumentMenu();
}

void MdiView::switchDocument(QAction* act)
{
    if (DocumentCommands* documents = this->documents())
        documents->switchDocument(act);
}

void MdiView::showSwitchDocMenu()
{
    if (DocumentCommands* documents = this->documents())
        documents->showSwitchDocMenu();
}

void MdiView::saveDocument()
{
    if (DocumentCommands* documents = this->documents())
        documents->saveDocument();
}

// True means the caller may go on. That holds for a null document; without document commands a
// real document gives false, so closeEvent keeps the view open.
bool MdiView::askSaveDocument(JXDocument* doc)
{
    DocumentCommands* documents = this->documents();
    return !doc || (documents && documents->askSaveDocument(doc));
}

void MdiView::closeEvent(QCloseEvent* event)
{
    // Closing a full-screen view only returns it to the normal view; the document stays open and
    // no save question is asked.
    if (isFullScreen() && m_frame) {
        event->ignore();
        if (PresentForCanvas* present = m_frame->get<PresentForCanvas>())
            present->showNormalView();
        return;
    }
    if (askSaveDocument(m_document)) {
        CloudForCanvas* cloud = documents() ? documents()->cloudManager() : nullptr;
        if (cloud && m_document) {
            // Uploads are waited for before the document is taken out of the cloud manager below.
            // The folder in the remote path picks which kind to wait for, and a document in
            // neither folder is not waited for.
            if (m_document->remotePath.contains(QLatin1String("/Personal/")))
                cloud->waitPendingUploads(false);
            else if (m_document->remotePath.contains(QLatin1String("/Team/")))
                cloud->waitPendingUploads(true);
            cloud->removeDocument(m_document);
            cloud->clearBusyFlags();
        }
        Qtitan::RibbonBar::s_isViewEditing = false;
        QWidget::closeEvent(event);
    } else {
        event->ignore();
    }
}

// True lets the caller go on, and is also the answer when there is nobody to ask.
bool MdiView::warnNewerVersion()
{
    DocumentCommands* documents = this->documents();
    return !documents || documents->warnNewerVersion();
}

// Without document commands or a place for the password the answer is false, as if none had been
// given.
bool MdiView::askDocumentPassword(QString filePath, QString* password)
{
    DocumentCommands* documents = this->documents();
    return documents && password && documents->askDocumentPassword(filePath, password);
}

// ---- auto-save: the window's documents run it ------------------------------

DocumentAutoSave* MdiView::autoSave() const
{
    // Null when the window has no document commands; the methods below then do nothing or return
    // an empty result.
    DocumentCommands* documents = this->documents();
    return documents ? documents->autoSave() : nullptr;
}

void MdiView::armAutoSave(JXDocument* doc)
{
    if (DocumentAutoSave* save = autoSave())
        save->armAutoSave(doc);
}

void MdiView::stopAutoSave(JXDocument* doc, bool remove)
{
    if (DocumentAutoSave* save = autoSave())
        save->stopAutoSave(doc, remove);
}

void MdiView::autoSaveTimeOut()
{
    // sender() is set only while a signal is being delivered, so this has to run as the slot of a
    // timer. Another kind of sender is passed on as null.
    if (DocumentAutoSave* save = autoSave())
        save->autoSaveTimeOut(qobject_cast<QTimer*>(sender()));
}

void MdiView::autoSaveDocument(JXDocument* doc, QTimer* timer)
{
    if (DocumentAutoSave* save = autoSave())
        save->autoSaveDocument(doc, timer);
}

const QVector<BackupFileThread*>& MdiView::backupThreads() const
{
    // Static because a reference is returned: it must outlive the call when there is no auto-save
    // object.
    static const QVector<BackupFileThread*> none;
    DocumentAutoSave* save = autoSave();
    return save ? save->backupThreads() : none;
}

QTimer* MdiView::autoSaveRetryTimer() const
{
    DocumentAutoSave* save = autoSave();
    return save ? save->autoSaveRetryTimer() : nullptr;
}
