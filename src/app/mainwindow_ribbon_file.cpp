// The Save command and the backstage's own slots: opening, closing and the
// reaction to an entry becoming active.
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include "CustomMsgBox.h"
#include "DockWidget.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "status/TipWidget.h"

using namespace Qtitan;

namespace {

JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

QString pageName(QWidget* page)
{
    return page ? page->objectName() : QString();
}

// Why a chosen file name is refused; empty when it is accepted.
QString refusedFileName(const QString& baseName)
{
    if (baseName.contains(QRegularExpression(QStringLiteral("[$%^#&]"))))
        return QCoreApplication::translate("MainWindow", "These characters are not supported in file names:")
            + QStringLiteral("\n($ % ^ # & ? * : \" < > | \\ /)");
    const int limit = JXVersion::s_langPackingID == 4 ? 80 : 200;
    if (baseName.size() > limit)
        return QCoreApplication::translate("MainWindow", "The file name cannot exceed %1 characters.").arg(limit);
    return QString();
}

} // namespace

void MainWindow::save(int saveType)
{
    Q_UNUSED(saveType)
    DataFormat::data_event2("Save", "SL139_Click_to_Save");
    restartBubbleTimer();
    JXView* view = ribbonView();
    JXDocument* doc = ribbonDocument();
    if (view && view->isEditting())
        view->endEditing();   // the text being typed is part of what is saved
    if (m_isSaving)
        return;
    if (!doc) {
        updateBackstageMenu();
        CustomMsgBox::showInformation(this, tr("Save"), tr("No document!"));
        return;
    }
    if (!doc->isModified())
        return;
    m_isSaving = true;
    // A never-saved document, and a cloud one (no cloud client here), get a file on the computer.
    if (doc->localPath().isEmpty()) {
        saveDocumentAs(doc);
        m_isSaving = false;
        return;
    }
    DataFormat::data_eventShence("S_Save", "S_Save_Method", "computer");
    if (!QFileInfo::exists(doc->localPath())) {
        const int answer = CustomMsgBox::showQuestion(
            this, tr("Save"),
            doc->localPath() + QStringLiteral("\n\n")
                + tr("The file does not exit. Do you still want to save it to this folder?"),
            QMessageBox::Yes, QMessageBox::No);
        if (answer != 1) {   // 1: the first button, "Yes"; 2 "No"; -1 closed
            saveDocumentAs(doc);
            m_isSaving = false;
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = doc->save(QString());
    QApplication::restoreOverrideCursor();
    if (ok) {
        DataFormat::data_event2("Save", "SL137_Save_Computer_Success");
        DataFormat::data_eventShence("S_Save_Flie_Success", "S_Save_Method", "Computer");
    } else {
        CustomMsgBox::showInformation(this, tr("Save"),
                                      tr("Save failed. You do not have enough access privileges to create the file."));
        doc->setModified(true);
    }
    updateDocumentTab(doc);
    updateBackstageMenu();
    m_isSaving = false;
}

bool MainWindow::saveDocumentAs(JXDocument* doc)
{
    if (!doc)
        return false;
    // The document's own folder first, then the last folder used, then the documents folder.
    QString start = doc->localPath().isEmpty() ? doc->originFolder : QFileInfo(doc->localPath()).absolutePath();
    if (start.isEmpty())
        start = config().recentFileFolder();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!doc->fileSaveName().isEmpty()) {
        const QString name = QFileInfo(doc->localPath()).fileName();
        start += QLatin1Char('/') + (name.isEmpty() ? doc->fileSaveName() : name);
    }
    const QString filter = tr("Ramiflow Files (*.rmfx)");
    QString path = QFileDialog::getSaveFileName(this, tr("Save As"), start, filter);
    // The same question again until the name is accepted or the user gives up.
    while (!path.isEmpty()) {
        const QString refused = refusedFileName(QFileInfo(path).completeBaseName());
        if (refused.isEmpty())
            break;
        CustomMsgBox::showInformation(this, tr("Save As"), refused);
        path = QFileDialog::getSaveFileName(this, tr("Save As"), QFileInfo(path).completeBaseName(), filter);
    }
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        path += QStringLiteral(".rmfx");
    DataFormat::data_event2("Save", "SL134_Click_to_Save_File_computer");
    config().recentFileManager().addSaveFileInfo(path, 1, QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = doc->saveToJXMM(path, false, true);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        CustomMsgBox::showInformation(this, tr("Save As"),
                                      tr("Save failed. You do not have enough access privileges to create the file."));
        return false;
    }
    DataFormat::data_event2("Save", "SL135_Save_As_Computer_Success");
    DataFormat::data_eventShence("S_Save_As_Flie_Success", "S_Save_Method", "computer");
    updateDocumentTab(doc);
    updateBackstageMenu();
    if (m_backstageView)
        m_backstageView->close();
    return true;
}

void MainWindow::jumpToExamplePage()
{
    updateBackstageMenu();
    if (m_backstageView)
        if (QWidget* page = backstagePage(QStringLiteral("NewToMenu")))
            m_backstageView->setActivePage(page);
}

void MainWindow::showBackstage()
{
    if (QWidget* dock = previewDock()) {
        m_slidePreviewWasVisible = dock->isVisible();
        dock->hide();
    } else {
        m_slidePreviewWasVisible = false;
    }
    if (RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr)
        bar->setEnabled(false);
    if (QAction* minimize = minimizeAction())
        minimize->setEnabled(false);
    OfficeStyle::s_isShowBackstage = true;
    updateBackstageMenu();
    if (m_unsavedBubble && m_unsavedBubble->isVisible())
        m_unsavedBubble->hide();
    styleAccountButton();
    updateColorBarVisibility();
}

void MainWindow::hideBackstage()
{
    if ((m_backstageView && m_backstageView->isVisible()) || !isVisible())
        return;
    if (m_slidePreviewWasVisible)
        if (QWidget* dock = previewDock())
            dock->show();
    m_slidePreviewWasVisible = false;
    OfficeStyle::s_isShowBackstage = false;
    if (RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr)
        bar->setEnabled(true);
    if (QAction* minimize = minimizeAction())
        minimize->setEnabled(true);
    styleAccountButton();
    updateColorBarVisibility();
}

void MainWindow::changePageActive()
{
    changePageActive(true);
}

void MainWindow::changePageActive(bool isTabClick)
{
    Q_UNUSED(isTabClick)
    QWidget* page = m_backstageView ? m_backstageView->getActivePage() : nullptr;
    if (!page)
        return;
    JXDocument* doc = ribbonDocument();
    const QString name = pageName(page);
    if (name == QLatin1String("OpenToMenu")) {
        DataFormat::data_event2("Open", "SL027_Open");
    } else if (name == QLatin1String("SaveToMenu")) {
        if (doc) {
            // The Save entry has no page of its own: it saves and goes back to the map.
            m_backstageView->setActivePage(nullptr);
            m_backstageView->close();
            save(4);
            DataFormat::data_event2("Save", "SL031_Save");
        }
    } else if (name == QLatin1String("SaveAsToMenu")) {
        DataFormat::data_event2("Save", "SL032_Save_As");
        // No cloud or drive places here: Save As asks for a file on the computer,
        // once the File menu that is being opened shows.
        if (doc)
            QTimer::singleShot(0, this, [this]() {
                if (JXDocument* active = ribbonDocument(); active && saveDocumentAs(active))
                    m_backstageView->setActivePage(nullptr);
            });
    } else if (name == QLatin1String("PrintToMenu")) {
        DataFormat::data_event2("Print", "SL067_Print");
    } else if (name == QLatin1String("ImportToMenu")) {
        DataFormat::data_event2("Import", "SL036_Import");
    } else if (name == QLatin1String("ExportToMenu")) {
        DataFormat::data_event2("Export", "SL051_Export");
    } else if (name == QLatin1String("QuitToMenu")) {
        m_backstageView->setActivePage(nullptr);
        m_backstageView->close();
        close();
        DataFormat::data_event2("File", "Software Exit");
    }
    if (RibbonBar* bar = ribbonBar()) {
        bar->update();
        bar->refreshFrame();
    }
}
