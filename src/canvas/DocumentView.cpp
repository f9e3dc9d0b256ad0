// Documents on the canvas view: a file loaded into a new document, the
// document switch menu of full screen, the view's Save and the save question
// before a document closes.
#include "DocumentCommands.h"

#include "CustomMsgBox.h"
#include "BrainstormingBar.h"
#include "CustomRClickMenu.h"
#include "DocumentAutoSave.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXTool.h"
#include "MdiView.h"
#include "WindowForDocuments.h"
#include "WindowForward.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>

namespace {
// Loads map files into the canvas, moves the canvas between open documents and asks about changes
// before a document closes. finishOpenDocument() ties a new document to the view before reading
// the file, because the model asks its questions through the view, and takes it out again when
// loading fails. The switch menu mirrors JXView::s_documents row by row, so a chosen row is turned
// back into a document by its position. askSaveDocument() decides whether a document may close and
// shares the name check, the failure text and the release of other tabs with Save As.
const char* kRmfxFilter = "Halvex Ramiflow XML Files (*.rmfx)";
}

// A negative result means that no document was added: either loading did not start, or the new
// document was removed and the earlier one put back. Callers that need the cause pass a report.
int DocumentCommands::finishOpenDocument(const QString& path, const QString& secondPath, int tabIndex,
                                         unsigned loadFlags, JXDocument::LoadReport* report)
{
    // The report is reset first, so the early returns do not leave the values of an earlier load
    // in it.
    if (report)
        *report = JXDocument::LoadReport();
    MdiView* v = mdiView();
    if (!v || QFileInfo(path).suffix().compare(QLatin1String("rmfx"), Qt::CaseInsensitive) != 0) {
        if (report)
            report->problem = JXDocument::ProblemNotDocument;
        return -1;
    }
    // Remembered because newDocument() may make the new document the view's current one, and a
    // failed load has to find its way back.
    JXDocument* previous = v->m_document;
    // The qualified call runs the JXView version directly, even if MdiView overrides it.
    JXDocument* doc = v->JXView::newDocument(true, tabIndex);
    if (!doc)
        return -1;
    // The model asks its questions (password, newer version) through the view.
    doc->setView(v);
    const int result = doc->loadFromFile(path, loadFlags);
    // The report is copied now, since a failed load deletes the document that holds it.
    if (report)
        *report = doc->loadReport();
    // What was read of a damaged file is a new map: saving must never replace the file unasked.
    if (result == JXDocument::LoadRepaired) {
        doc->setFilePath(QString(), QString());
        // saveDocumentAs() opens its dialog in this folder as long as the document has no local
        // path.
        doc->originFolder = QFileInfo(path).absolutePath();
    }
    if (result < 0) {
        // The list and the view must let go of the document before it is deleted below, or they
        // would keep pointers to freed memory.
        JXView::s_documents.removeAll(doc);
        if (v->m_document == doc) {
            v->m_document = nullptr;
            v->m_page = nullptr;
        }
        delete doc;
        // If the view has already moved to another document, that one stays; otherwise the earlier
        // one returns. Its first step is to get the view back, then its page becomes active.
        if (v->m_document || previous) {
            if (!v->m_document)
                v->m_document = previous;
            if (v->m_document)
                v->m_document->setView(v);
            JXPage* first = v->m_document ? v->m_document->page() : nullptr;
            if (first)
                v->setActivePage(first, false, false);
        } else {
            // No document is left to show, so the page, the selection and the active shape are
            // cleared before the repaint below can use them.
            v->m_page = nullptr;
            v->m_selection = nullptr;
            if (v->m_tool)
                v->m_tool->clearActiveShape();
        }
        v->repaintView();
        return result;
    }
    if (!secondPath.isEmpty())
        doc->setFilePath(QString(), secondPath);
    v->showWelcomePage(false);
    v->setWindowTitle(doc->fileName());
    ++MdiView::s_newMapCounter;
    v->setActDocument(doc, true);
    v->setActiveTool(0);
    addDocumentTab(doc, tabIndex);
    if (v->m_page) {
        JXLayoutMindmap::extendPage(v->m_page);
        v->fitSceneToIdealSize();
    }
    v->scrollToMainTopic(v->m_page);
    v->updateFloatings();
    return result;
}

// ---- the document switch menu ---------------------------------------------------

void DocumentCommands::rebuildDocumentMenu()
{
    MdiView* v = mdiView();
    CustomRClickMenu* menu = v ? v->switchDocMenu() : nullptr;
    if (!menu)
        return;
    // The actions have the brainstorming bar as parent, so clear() takes them out of the menu
    // without deleting them. That is why the list is copied first and the actions are deleted by
    // hand.
    QObject* host = v->brainstormingBar();
    const auto old = menu->actions();
    menu->clear();
    for (QAction* a : old)
        if (a->parent() == host)
            a->deleteLater();
    // The rows must follow the order of s_documents, since switchDocument() uses the row number as
    // the document's index.
    for (JXDocument* doc : JXView::s_documents) {
        auto* act = new QAction(doc->fileName() + QStringLiteral(".rmfx"), host);
        act->setCheckable(true);
        act->setChecked(doc == v->m_document);
        menu->addAction(act);
    }
}

void DocumentCommands::switchDocument(QAction* act)
{
    MdiView* v = mdiView();
    CustomRClickMenu* menu = v ? v->switchDocMenu() : nullptr;
    if (!act || !menu || !v->m_tool)
        return;
    const auto actions = menu->actions();
    // With a different number of rows and documents the menu is out of date, and a row number
    // could point to the wrong map.
    if (actions.size() != JXView::s_documents.size())
        return;
    const int index = actions.indexOf(act);
    // The actions are in no exclusive group, so the other check marks are cleared by hand.
    for (QAction* a : actions)
        a->setChecked(a == act);
    v->m_cursorId = -1;
    v->setCursor(Qt::WaitCursor);
    JXDocument* doc = v->docByIndex(index);
    if (doc && doc != v->m_document)
        activateDocument(doc);
    // The wait cursor has to give way to the cursor of the current tool: kind 5 gives 19 and kind
    // 9 gives 23, while a kind not listed, such as 7, keeps 1.
    int id = 1;
    switch (v->m_tool->kind()) {
    case 5: id = 19; break;
    case 6: id = 20; break;
    case 8: id = 22; break;
    case 9: id = 23; break;
    case 10: id = 24; break;
    default: break;
    }
    v->setToolCursor(id);
    rebuildDocumentMenu();
}

// Moves on to the next open document and then rebuilds the menu, so that its check mark is on the
// new one.
void DocumentCommands::showSwitchDocMenu()
{
    MdiView* v = mdiView();
    if (!v)
        return;
    const QList<JXDocument*>& docs = JXView::s_documents;
    if (v->m_document && !docs.isEmpty()) {
        const int i = docs.indexOf(v->m_document);
        // The remainder wraps round: with three documents, index 2 leads to (2 + 1) % 3 = 0. A
        // current document that is not in the list has index -1 and also leads to 0. The test for
        // an empty list above prevents a division by zero.
        JXDocument* next = docs.value((i + 1) % docs.size());
        if (next) {
            v->setCursor(Qt::WaitCursor);
            activateDocument(next);
            v->m_cursorId = -1;
            v->setToolCursor(1);
        }
    }
    rebuildDocumentMenu();
}

// ---- saving from the view and the save question ---------------------------------------

void DocumentCommands::saveDocument()
{
    JXDocument* doc = mdiView() ? mdiView()->document() : nullptr;
    if (doc && doc->isModified())
        save(4);
}

// True means the document may close: it was saved, the user gave up the changes, or there was
// nothing to save. False keeps it open after a cancel or a failed save, while it is busy, or when
// there is no view.
bool DocumentCommands::askSaveDocument(JXDocument* doc)
{
    MdiView* v = mdiView();
    if (!doc)
        return true;
    if (!v || doc->busy)
        return false;
    // An empty name saves to the document's own file. The wait cursor is removed before the
    // failure message, so it does not cover the box.
    auto saveTo = [&](const QString& name) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = doc->save(name);
        QApplication::restoreOverrideCursor();
        if (!ok) {
            CustomMsgBox::showInformation(v, tr("Save"), saveFailedText(name.isEmpty() ? doc->localPath() : name));
            doc->setModified(true, false);
        }
        return ok;
    };
    QWidget* window = frame().frameWindow();
    if (doc->isModified()) {
        bringWindowForward(window);
        QString proposed = JXFilePathManager::dialogFolder(config().recentFileFolder());
        if (!doc->fileName().isEmpty())
            proposed += QLatin1Char('/') + doc->fileName() + QStringLiteral(".rmfx");
        const int answer = CustomMsgBox::showQuestionButtons(
                window, QStringLiteral("Ramiflow"),
                tr("Do you want to save %1?").arg(QLatin1Char('"') + doc->fileName() + QLatin1Char('"')),
                tr("Save"), tr("Don't Save"), tr("Cancel"), 1);
        // The user has given up the changes, so their backup goes too.
        if (answer == 2) {
            m_autoSave->dropBackup(doc);
            return true;
        }
        // Closing the box in another way also keeps the document open, but only the Cancel button
        // itself withdraws a requested quit.
        if (answer == 3 || answer < 1 || answer > 3) {
            if (answer == 3 && v->isQuitRequested()) {
                if (WindowForDocuments* host = frame().get<WindowForDocuments>())
                    host->sendUpgradeCancel();
                v->setQuitRequested(false);
            }
            return false;
        }
        // "Save": a local file saves in place, a cloud one uploads, a new one asks for a file.
        const bool local = !doc->filePath().isEmpty() && doc->remotePath.isEmpty();
        if (local)
            return saveTo(QString());
        if (!doc->remotePath.isEmpty())
            return saveCloudDocument(doc);
        QString filter;
        QString name = QFileDialog::getSaveFileName(v, tr("Save As"), proposed, QString::fromLatin1(kRmfxFilter),
                                                    &filter);
        // The name is checked (characters, length) as Save As does.
        if (!name.isEmpty())
            name = saveFileDialog(name, filter);
        // Covers both a cancelled dialog and a name the check gave up on; the document stays open.
        if (name.isEmpty())
            return false;
        if (!name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            name += QStringLiteral(".rmfx");
        if (!saveTo(name))
            return false;
        // Only a file that was written enters the recent list.
        config().recentFileManager().addSaveFileInfo(name, 1, QString());
        // This runs after the write, because it compares real paths and needs the file to exist.
        releaseFileOfOthers(window, tabStrip(), doc, name);
        return true;
    }
    const bool local = !doc->filePath().isEmpty() && doc->remotePath.isEmpty();
    // An unchanged document may still be the last copy of its map if the file has vanished. Yes
    // writes it again, and a failure keeps the document open; any other answer lets it close.
    if (local && !QFileInfo::exists(doc->filePath())) {
        const int r = CustomMsgBox::showQuestion(
                v, tr("Save"),
                doc->filePath() + QStringLiteral("\n\n")
                        + tr("The file does not exit. Do you still want to save it to this folder?"),
                QMessageBox::Yes, QMessageBox::No);
        // The box answers with the position of the button: 1 is "Yes".
        if (r == 1)
            return saveTo(QString());
    }
    return true;
}
