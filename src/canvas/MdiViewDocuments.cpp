// Canvas view: new and opened documents, the document switch menu and the
// save question before a document closes.
#include "MdiView.h"
#include "WindowForward.h"

#include "AppFrame.h"

#include "CustomMsgBox.h"
#include "BrainstormingBar.h"
#include "CustomRClickMenu.h"
#include "CloudForCanvas.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXSelectTool.h"
#include "DocumentAutoSave.h"
#include "DocumentCommands.h"
#include "QtitanRibbon.h"
#include "RibbonBar.h"
#include "UnitUtil.h"
#include "WindowForDocuments.h"
#include "PresentForCanvas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

namespace {
int g_newMapCounter = 1;

QString startFolder()
{
    return JXFilePathManager::dialogFolder(config().recentFileFolder());
}

const char* kRmfxFilter = "Halvex Ramiflow XML Files (*.rmfx)";
}

int MdiView::newMapCounter()
{
    return g_newMapCounter;
}

JXDocument* MdiView::newDocument(const QString& filePath)
{
    JXDocument* doc = JXView::newDocument(false, -1);
    showWelcomePage(false);
    setActDocument(doc, true);
    setActiveTool(0);
    if (!filePath.isEmpty()) {
        doc->setFileName(QFileInfo(filePath).completeBaseName());
        doc->namedFromFile = true;
        doc->setModified(true, false);
    } else {
        doc->setFileName(QStringLiteral("%1%2").arg(tr("Map")).arg(g_newMapCounter));
        ++g_newMapCounter;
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
    if (m_tool && m_tool->isToolOperating())
        return;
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
    if (report)
        *report = JXDocument::LoadReport();
    if (QFileInfo(path).suffix().compare(QLatin1String("rmfx"), Qt::CaseInsensitive) != 0) {
        if (report)
            report->problem = JXDocument::ProblemNotDocument;
        return -1;
    }
    JXDocument* previous = m_document;
    JXDocument* doc = JXView::newDocument(true, tabIndex);
    if (!doc)
        return -1;
    // The model asks its questions (password, newer version) through this view.
    doc->setView(this);
    const int result = doc->loadFromFile(path, loadFlags);
    if (report)
        *report = doc->loadReport();
    // What was read of a damaged file is a new map: saving must never replace the file unasked.
    if (result == JXDocument::LoadRepaired) {
        doc->setFilePath(QString(), QString());
        doc->originFolder = QFileInfo(path).absolutePath();
    }
    if (result < 0) {
        s_documents.removeAll(doc);
        if (m_document == doc) {
            m_document = nullptr;
            m_page = nullptr;
        }
        delete doc;
        if (m_document || previous) {
            if (!m_document)
                m_document = previous;
            if (m_document)
                m_document->setView(this);
            JXPage* first = m_document ? m_document->page() : nullptr;
            if (first)
                setActivePage(first, false, false);
        } else {
            m_page = nullptr;
            m_selection = nullptr;
            if (m_tool)
                m_tool->clearActiveShape();
        }
        repaintView();
        return result;
    }
    if (!secondPath.isEmpty())
        doc->setFilePath(QString(), secondPath);
    showWelcomePage(false);
    setWindowTitle(doc->fileName());
    ++g_newMapCounter;
    setActDocument(doc, true);
    setActiveTool(0);
    if (DocumentCommands* documents = this->documents())
        documents->addDocumentTab(doc, tabIndex);
    if (m_page) {
        JXLayoutMindmap::extendPage(m_page);
        fitSceneToIdealSize();
    }
    scrollToMainTopic(m_page);
    updateFloatings();
    return result;
}

void MdiView::rebuildDocumentMenu()
{
    if (!m_switchDocMenu)
        return;
    const auto old = m_switchDocMenu->actions();
    m_switchDocMenu->clear();
    for (QAction* a : old)
        if (a->parent() == static_cast<QObject*>(m_brainstormingBar))
            a->deleteLater();
    for (JXDocument* doc : s_documents) {
        auto* act = new QAction(doc->fileName() + QStringLiteral(".rmfx"), m_brainstormingBar);
        act->setCheckable(true);
        act->setChecked(doc == m_document);
        m_switchDocMenu->addAction(act);
    }
}

void MdiView::switchDocument(QAction* act)
{
    if (!act || !m_switchDocMenu || !m_tool)
        return;
    const auto actions = m_switchDocMenu->actions();
    if (actions.size() != s_documents.size())
        return;
    const int index = actions.indexOf(act);
    for (QAction* a : actions)
        a->setChecked(a == act);
    m_cursorId = -1;
    setCursor(Qt::WaitCursor);
    JXDocument* doc = docByIndex(index);
    if (doc && doc != m_document) {
        if (DocumentCommands* documents = this->documents())
            documents->activateDocument(doc);
        else
            setActDocument(doc, true);
    }
    int id = 1;
    switch (m_tool->kind()) {
    case 5: id = 19; break;
    case 6: id = 20; break;
    case 8: id = 22; break;
    case 9: id = 23; break;
    case 10: id = 24; break;
    default: break;
    }
    setToolCursor(id);
    rebuildDocumentMenu();
}

void MdiView::showSwitchDocMenu()
{
    if (m_document && !s_documents.isEmpty()) {
        const int i = s_documents.indexOf(m_document);
        JXDocument* next = s_documents.value((i + 1) % s_documents.size());
        if (next) {
            setCursor(Qt::WaitCursor);
            if (DocumentCommands* documents = this->documents())
                documents->activateDocument(next);
            else
                setActDocument(next, true);
            m_cursorId = -1;
            setToolCursor(1);
        }
    }
    rebuildDocumentMenu();
}

void MdiView::saveDocument()
{
    if (!m_document || !m_document->isModified())
        return;
    if (DocumentCommands* documents = this->documents()) {
        documents->save(4);
        return;
    }
    // Without the main window's save command: save to the document's file or ask for one.
    if (!m_document->filePath().isEmpty() && m_document->remotePath.isEmpty()) {
        if (!m_document->save(QString()))
            CustomMsgBox::showInformation(this, tr("Save"), DocumentCommands::saveFailedText(m_document->localPath()));
        return;
    }
    const QString proposed = (m_document->originFolder.isEmpty() ? startFolder() : m_document->originFolder) + QLatin1Char('/') + m_document->fileName() + QStringLiteral(".rmfx");
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, tr("Save As"), proposed, QString::fromLatin1(kRmfxFilter), &filter);
    if (name.isEmpty())
        return;
    if (!name.endsWith(QLatin1String(".rmfx")))
        name += QStringLiteral(".rmfx");
    if (m_document->save(name)) {
        config().recentFileManager().addSaveFileInfo(name, 1, QString());
        if (DocumentCommands* documents = this->documents())
            documents->updateDocumentTab(m_document);
        DocumentCommands::releaseFileOfOthers(this, m_frame ? m_frame->tabStrip() : nullptr, m_document, name);
    } else {
        CustomMsgBox::showInformation(this, tr("Save"), DocumentCommands::saveFailedText(name));
    }
}

bool MdiView::askSaveDocument(JXDocument* doc)
{
    if (!doc)
        return true;
    if (doc->busy)
        return false;
    auto saveTo = [&](const QString& name) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = doc->save(name);
        QApplication::restoreOverrideCursor();
        if (!ok) {
            CustomMsgBox::showInformation(this, tr("Save"),
                                          DocumentCommands::saveFailedText(name.isEmpty() ? doc->localPath() : name));
            doc->setModified(true, false);
        }
        return ok;
    };
    if (doc->isModified()) {
        if (m_frame)
            bringWindowForward(m_frame->frameWindow());
        QString proposed = startFolder();
        if (!doc->fileName().isEmpty())
            proposed += QLatin1Char('/') + doc->fileName() + QStringLiteral(".rmfx");
        const int answer = CustomMsgBox::showQuestionButtons(
                m_frame ? static_cast<QWidget*>(m_frame->frameWindow()) : this, QStringLiteral("Ramiflow"),
                tr("Do you want to save %1?").arg(QLatin1Char('"') + doc->fileName() + QLatin1Char('"')),
                tr("Save"), tr("Don't Save"), tr("Cancel"), 1);
        if (answer == 2) {
            if (DocumentAutoSave* save = autoSave()) {
                save->dropBackup(doc);
            } else {
                doc->backupPending = false;
                doc->removeAutoSaveFile(true);
            }
            return true;
        }
        if (answer == 3 || answer < 1 || answer > 3) {
            if (answer == 3 && m_quitRequested) {
                if (WindowForDocuments* host = m_frame ? m_frame->get<WindowForDocuments>() : nullptr)
                    host->sendUpgradeCancel();
                m_quitRequested = false;
            }
            return false;
        }
        // "Save": a local file saves in place, a cloud one uploads, a new one asks for a file.
        const bool local = !doc->filePath().isEmpty() && doc->remotePath.isEmpty();
        if (local)
            return saveTo(QString());
        if (!doc->remotePath.isEmpty())
            return documents() && documents()->saveCloudDocument(doc);
        QString filter;
        QString name = QFileDialog::getSaveFileName(this, tr("Save As"), proposed,
                                                    QString::fromLatin1(kRmfxFilter), &filter);
        // The main window checks the name (characters, length) as its Save As does.
        if (documents() && !name.isEmpty())
            name = documents()->saveFileDialog(name, filter);
        if (name.isEmpty())
            return false;
        if (!name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            name += QStringLiteral(".rmfx");
        if (!saveTo(name))
            return false;
        // Only a file that was written enters the recent list.
        config().recentFileManager().addSaveFileInfo(name, 1, QString());
        DocumentCommands::releaseFileOfOthers(m_frame ? static_cast<QWidget*>(m_frame->frameWindow()) : this,
                                              m_frame ? m_frame->tabStrip() : nullptr, doc, name);
        return true;
    }
    const bool local = !doc->filePath().isEmpty() && doc->remotePath.isEmpty();
    if (local && !QFileInfo::exists(doc->filePath())) {
        const int r = CustomMsgBox::showQuestion(
                this, tr("Save"),
                doc->filePath() + QStringLiteral("\n\n")
                        + tr("The file does not exit. Do you still want to save it to this folder?"),
                QMessageBox::Yes, QMessageBox::No);
        // The box answers with the position of the button: 1 is "Yes".
        if (r == 1)
            return saveTo(QString());
    }
    return true;
}

void MdiView::closeEvent(QCloseEvent* event)
{
    if (isFullScreen() && m_frame) {
        event->ignore();
        if (PresentForCanvas* present = m_frame->get<PresentForCanvas>())
            present->showNormalView();
        return;
    }
    if (askSaveDocument(m_document)) {
        CloudForCanvas* cloud = documents() ? documents()->cloudManager() : nullptr;
        if (cloud && m_document) {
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

bool MdiView::warnNewerVersion()
{
    DocumentCommands* documents = this->documents();
    return !documents || documents->warnNewerVersion();
}

bool MdiView::askDocumentPassword(QString filePath, QString* password)
{
    DocumentCommands* documents = this->documents();
    return documents && password && documents->askDocumentPassword(filePath, password);
}

// ---- auto-save: the window's documents run it ------------------------------

DocumentAutoSave* MdiView::autoSave() const
{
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
    static const QVector<BackupFileThread*> none;
    DocumentAutoSave* save = autoSave();
    return save ? save->backupThreads() : none;
}

QTimer* MdiView::autoSaveRetryTimer() const
{
    DocumentAutoSave* save = autoSave();
    return save ? save->autoSaveRetryTimer() : nullptr;
}
