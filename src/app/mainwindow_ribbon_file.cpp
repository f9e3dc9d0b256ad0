// The Save and Save As commands.
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"

using namespace Qtitan;

namespace {

// Prefers the settings object set on the document class and falls back to the shared instance. It
// returns a reference, so changes made through it reach the object itself.
JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

// Why a chosen file name is refused; empty when it is accepted.
QString refusedFileName(const QString& baseName)
{
    // The caret is not the first character in the brackets, so it stands for itself. Moved to the
    // front it would turn the test round and refuse almost every name.
    if (baseName.contains(QRegularExpression(QStringLiteral("[$%^#&]"))))
        return QCoreApplication::translate("MainWindow", "These characters are not supported in file names:")
            + QStringLiteral("\n($ % ^ # & ? * : \" < > | \\ /)");
    // The limit itself is still accepted: with 80, a name of 80 characters passes and one of 81 is
    // refused. The caller strips the extension first, so it does not count.
    const int limit = JXVersion::s_langPackingID == 4 ? 80 : 200;
    if (baseName.size() > limit)
        return QCoreApplication::translate("MainWindow", "The file name cannot exceed %1 characters.").arg(limit);
    return QString();
}

} // namespace

// Saves the current document to its own file, or hands over to saveDocumentAs when it has no file
// yet or the user does not want the missing one recreated. An unmodified document is left alone.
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
    // Tested after the edit has been ended, because the text just typed may be the only change.
    if (!doc->isModified())
        return;
    // The message boxes and file dialogs below keep handling events, so a second Save could arrive
    // while one is open. Each way out from here on has to clear the flag, or later saves would
    // return at once.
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
        // Closing the box counts like "No": both lead to Save As, where the user can still cancel.
        if (answer != 1) {   // 1: the first button, "Yes"; 2 "No"; -1 closed
            saveDocumentAs(doc);
            m_isSaving = false;
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = doc->save(QString());
    // Restored before the result is looked at, so the failure message does not appear under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (ok) {
        DataFormat::data_event2("Save", "SL137_Save_Computer_Success");
        DataFormat::data_eventShence("S_Save_Flie_Success", "S_Save_Method", "Computer");
    } else {
        CustomMsgBox::showInformation(this, tr("Save"),
                                      tr("Save failed. You do not have enough access privileges to create the file."));
        // Keeps the document marked as changed after a failure. Otherwise the next Save would stop
        // at the isModified test.
        doc->setModified(true);
    }
    updateDocumentTab(doc);
    updateBackstageMenu();
    m_isSaving = false;
}

// Asks for a file name, writes the document there and returns true only if the write succeeded. A
// null document, a cancelled dialog and a failed write all give false.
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
    // Suggests the file's present name, or the document's save name if it has no file: the folder
    // "/docs" and the name "Plan" give "/docs/Plan".
    if (!doc->fileSaveName().isEmpty()) {
        const QString name = QFileInfo(doc->localPath()).fileName();
        start += QLatin1Char('/') + (name.isEmpty() ? doc->fileSaveName() : name);
    }
    const QString filter = tr("Ramiflow Files (*.rmfx)");
    QString path = QFileDialog::getSaveFileName(this, tr("Save As"), start, filter);
    // The same question again until the name is accepted or the user gives up.
    while (!path.isEmpty()) {
        // Only the last extension is removed before the check: "a.b.rmfx" is tested as "a.b".
        const QString refused = refusedFileName(QFileInfo(path).completeBaseName());
        if (refused.isEmpty())
            break;
        CustomMsgBox::showInformation(this, tr("Save As"), refused);
        path = QFileDialog::getSaveFileName(this, tr("Save As"), QFileInfo(path).completeBaseName(), filter);
    }
    if (path.isEmpty())
        return false;
    // The comparison ignores case, so "Plan.RMFX" stays as it is, while "Plan" becomes "Plan.rmfx"
    // and "Plan.txt" becomes "Plan.txt.rmfx".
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
