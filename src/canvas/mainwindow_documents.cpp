// Main window: opening documents, the document tab strip and the welcome page.
#include "MainWindow.h"

#include "CustomMsgBox.h"
#include "InstanceFiles.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "MdiView.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QTabBar>

namespace {
// Tab data: the document pointer, so tabs stay right when the list reorders.
JXDocument* tabDocument(QTabBar* bar, int index)
{
    return index >= 0 && bar ? static_cast<JXDocument*>(bar->tabData(index).value<void*>()) : nullptr;
}

int tabOf(QTabBar* bar, JXDocument* doc)
{
    if (!bar)
        return -1;
    for (int i = 0; i < bar->count(); ++i)
        if (tabDocument(bar, i) == doc)
            return i;
    return -1;
}

QString tabTitle(JXDocument* doc)
{
    return doc->fileName() + (doc->isModified() ? QStringLiteral(" *") : QString());
}

// Other instances find open documents through the shared list (multi-instance mode only).
bool sharesDocumentList()
{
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
    return QString();
}

// What was read of a damaged file, and that the file itself stays untouched.
QString repairedText(const QString& path, const JXDocument::LoadReport& report)
{
    QString text = MainWindow::tr("The file \"%1\" is damaged.").arg(CustomMsgBox::escaped(path)) + QLatin1Char('\n');
    if (report.topicsSaved > 0)
        text += MainWindow::tr("%1 of %2 topics could be read.").arg(report.topicsRead).arg(report.topicsSaved);
    else
        text += MainWindow::tr("%1 topics could be read.").arg(report.topicsRead);
    return text + QLatin1Char('\n')
        + MainWindow::tr("The map opens as a new document: save it under a new name to keep what was read.");
}
}

int MainWindow::findOpenDocument(const QString& path, bool renameModifiedCopy)
{
    if (!m_mdiView)
        return -1;
    const int index = m_mdiView->isDocumentOpened(path);
    JXDocument* active = m_mdiView->document();
    if (!renameModifiedCopy || index == -1 || !active || !active->isModified())
        return index;
    // The modified active copy leaves the file under a new name; the file opens again.
    QString base = active->fileName();
    if (base.endsWith(QLatin1String(".rmfx")))
        base.chop(5);
    QString candidate;
    for (int n = 1;; ++n) {
        candidate = QStringLiteral("%1-%2").arg(base).arg(n);
        bool used = false;
        for (JXDocument* d : JXView::s_documents) {
            QString other = d->fileName();
            if (other.endsWith(QLatin1String(".rmfx")))
                other.chop(5);
            if (other == candidate) {
                used = true;
                break;
            }
        }
        if (!used)
            break;
    }
    active->setFilePath(QString(), QString());
    active->setFileName(candidate);
    updateDocumentTab(active);
    return -1;
}

bool MainWindow::openDocumentFile(const QString& path, bool isCloud, int tabIndex, bool isTemplate)
{
    if (!m_mdiView)
        return false;
    if (m_mdiView->checkMemoryUsage(1200000)) {
        CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                      tr("It is detected that the program memory usage is too high. To prevent "
                                         "file abnormalities, please restart the software."));
        return false;
    }
    setCursor(Qt::WaitCursor);
    m_mdiView->setCursor(Qt::WaitCursor);
    qInfo().noquote() << QStringLiteral("Opening file:%1").arg(path);
    auto restoreCursors = [this] {
        unsetCursor();
        m_mdiView->setCursor(Qt::ArrowCursor);
    };

    const int open = findOpenDocument(path, isCloud);
    if (open >= 0) {
        activateDocument(m_mdiView->docByIndex(open));
        restoreCursors();
        if (sharesDocumentList())
            InstanceFiles::recordDocument(path, quint64(winId()));
        return true;
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    JXDocument::LoadReport report;
    const int result = m_mdiView->finishOpenDocument(path, QString(), tabIndex, isTemplate ? 1u : 0u, &report);
    if (result < 0) {
        if (result == -1) {
            QString text = tr("Open failed, the linked file are moved or deleted!");
            const QString reason = loadProblemText(report.problem);
            if (!reason.isEmpty())
                text += QLatin1Char('\n') + reason;
            CustomMsgBox::showInformationButtons(this, tr("Open File"), text, tr("Ok"));
        } else if (result == -4) {
            CustomMsgBox::showInformationButtons(
                    this, tr("Open File"),
                    tr("File open failed! You don't currently have permission to access this file."), tr("Ok"));
        }
        restoreCursors();
        if (!m_mdiView->document())
            m_mdiView->showWelcomePage(true);
        return false;
    }
    restoreCursors();
    if (result == JXDocument::LoadRepaired) {
        if (JXDocument* doc = m_mdiView->document())
            updateDocumentTab(doc);
        CustomMsgBox::showInformationButtons(this, tr("Open File"), repairedText(path, report), tr("Ok"));
    }
    m_mdiView->setFocus(Qt::OtherFocusReason);
    if (sharesDocumentList() && result != JXDocument::LoadRepaired)
        InstanceFiles::recordDocument(path, quint64(winId()));
    return true;
}

void MainWindow::addDocumentTab(JXDocument* doc, int index)
{
    if (!m_tabStrip || !doc)
        return;
    m_syncingTabs = true;
    int at = tabOf(m_tabStrip, doc);
    if (at < 0) {
        const int pos = index < 0 || index > m_tabStrip->count() ? m_tabStrip->count() : index;
        at = m_tabStrip->insertTab(pos, tabTitle(doc));
        m_tabStrip->setTabData(at, QVariant::fromValue<void*>(doc));
        // Every edit, save and undo back to the saved state flips the unsaved mark.
        connect(doc, &JXDocument::modifiedChanged, this, [this, doc] { updateDocumentTab(doc); });
    }
    m_tabStrip->setTabToolTip(at, doc->filePath());
    if (m_mdiView && m_mdiView->document() == doc)
        m_tabStrip->setCurrentIndex(at);
    m_tabStrip->show();
    m_syncingTabs = false;
    refreshWindowTitle();
}

void MainWindow::updateDocumentTab(JXDocument* doc)
{
    const int at = tabOf(m_tabStrip, doc);
    if (at < 0)
        return;
    m_tabStrip->setTabText(at, tabTitle(doc));
    m_tabStrip->setTabToolTip(at, doc->filePath());
    refreshWindowTitle();
}

void MainWindow::refreshWindowTitle()
{
    JXDocument* doc = m_mdiView ? m_mdiView->document() : nullptr;
    const QString product = JXVersion::productName();
    setWindowTitle(doc && JXView::s_documents.contains(doc) ? tabTitle(doc) + QStringLiteral(" - ") + product : product);
}

void MainWindow::removeDocumentTab(JXDocument* doc)
{
    const int at = tabOf(m_tabStrip, doc);
    if (at < 0)
        return;
    disconnect(doc, &JXDocument::modifiedChanged, this, nullptr);
    m_syncingTabs = true;
    m_tabStrip->removeTab(at);
    m_syncingTabs = false;
    if (m_tabStrip->count() == 0)
        m_tabStrip->hide();
    refreshWindowTitle();
}

void MainWindow::syncDocumentTabs()
{
    if (!m_tabStrip || !m_mdiView)
        return;
    // Drop tabs of documents that are gone, refresh the rest, select the active one.
    m_syncingTabs = true;
    for (int i = m_tabStrip->count() - 1; i >= 0; --i) {
        JXDocument* d = tabDocument(m_tabStrip, i);
        if (!JXView::s_documents.contains(d))
            m_tabStrip->removeTab(i);
        else
            m_tabStrip->setTabText(i, tabTitle(d));
    }
    const int cur = tabOf(m_tabStrip, m_mdiView->document());
    if (cur >= 0)
        m_tabStrip->setCurrentIndex(cur);
    m_tabStrip->setVisible(m_tabStrip->count() > 0);
    m_syncingTabs = false;
    refreshWindowTitle();
}

void MainWindow::activateDocument(JXDocument* doc)
{
    if (!m_mdiView || !doc)
        return;
    if (m_mdiView->document() != doc) {
        m_mdiView->setActDocument(doc, true);
        m_mdiView->setActiveTool(0);
        m_mdiView->fitSceneToIdealSize();
        m_mdiView->restorePageScroll();
    }
    hideWelcomePage();
    const int at = tabOf(m_tabStrip, doc);
    if (at >= 0 && m_tabStrip->currentIndex() != at) {
        m_syncingTabs = true;
        m_tabStrip->setCurrentIndex(at);
        m_syncingTabs = false;
    }
    refreshWindowTitle();
    m_mdiView->rebuildDocumentMenu();
}

bool MainWindow::closeDocument(JXDocument* doc)
{
    if (!m_mdiView || !doc)
        return false;
    if (!m_mdiView->askSaveDocument(doc))
        return false;
    const bool wasActive = m_mdiView->document() == doc;
    int index = JXView::s_documents.indexOf(doc);
    if (sharesDocumentList() && !doc->filePath().isEmpty())
        InstanceFiles::recordDocument(doc->filePath(), 0);
    removeDocumentTab(doc);
    m_mdiView->removeDocument(doc);
    if (wasActive) {
        if (!JXView::s_documents.isEmpty()) {
            index = qBound(0, index, JXView::s_documents.size() - 1);
            // a neighbouring tab becomes active
            JXDocument* next = nullptr;
            const int cur = m_tabStrip ? m_tabStrip->currentIndex() : -1;
            next = tabDocument(m_tabStrip, cur);
            if (!next)
                next = JXView::s_documents.value(index);
            activateDocument(next);
        } else {
            m_mdiView->setActDocument(nullptr, false);
            m_mdiView->showWelcomePage(true);
        }
    }
    syncDocumentTabs();
    m_mdiView->rebuildDocumentMenu();
    return true;
}

void MainWindow::documentTabChanged(int index)
{
    if (m_syncingTabs)
        return;
    if (JXDocument* doc = tabDocument(m_tabStrip, index))
        activateDocument(doc);
}

void MainWindow::documentTabCloseRequested(int index)
{
    if (JXDocument* doc = tabDocument(m_tabStrip, index))
        closeDocument(doc);
}

void MainWindow::hideWelcomePage()
{
    if (m_mdiView)
        m_mdiView->showWelcomePage(false);
}

void MainWindow::newMapDocument()
{
    if (!m_mdiView)
        return;
    hideWelcomePage();
    m_mdiView->newDrawing();
}

void MainWindow::openDocumentDialog()
{
    if (m_mdiView)
        m_mdiView->openFileDialog();
}

void MainWindow::newDrawing()
{
    newMapDocument();
}

void MainWindow::open()
{
    openDocumentDialog();
}
