// Saving the active document into one of the Save As page's recent folders.
#include "FileMenuCommands.h"
#include "DocumentCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocBtnItem.h"
#include "ExportCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "OpenPage.h"
#include "RibbonBackstageView.h"
#include "SaveAsPage.h"

namespace {

// Extensions the save dialog's filters write; only these are taken off a typed name.
bool isKnownSuffix(const QString& suffix)
{
    // Written in lower case and without the dot, as QFileInfo::suffix gives it. A name such as
    // "Plan v1.2" has the suffix "2", which is not listed, so the name keeps its ".2".
    static const QStringList known = {"rmfx", "html", "pdf", "bmp", "dib", "jpg", "jpeg", "png",
                                      "tiff", "svg", "docx", "xlsx", "pptx", "mmap"};
    return known.contains(suffix.toLower());
}

// Returns the text to show the user, or an empty string when the name is accepted. The name comes
// without folder and known extension, so neither counts towards the length.
QString refusedName(const QString& baseName)
{
    // Inside the brackets $ and ^ are plain characters; ^ would negate the set if it stood first.
    if (baseName.contains(QRegularExpression(QStringLiteral("[$%^#&]"))))
        return QCoreApplication::translate("FileMenuCommands", "These characters are not supported in file names:")
            + QStringLiteral("\n($ % ^ # & ? * : \" < > | \\ /)");
    // A name of exactly the limit passes: with 200, a name of 200 UTF-16 units is accepted and one
    // of 201 is refused.
    const int limit = JXVersion::s_langPackingID == 4 ? 80 : 200;
    if (baseName.size() > limit)
        return QCoreApplication::translate("FileMenuCommands", "The file name cannot exceed %1 characters.").arg(limit);
    return QString();
}

} // namespace

// The accepted answer's folder, "/" and the name without a known extension;
// empty when the user gave up. A refused name is asked for again.
QString FileMenuCommands::acceptedSaveName(QString answer, const QString& filters, QString* selectedFilter)
{
    // An empty answer means the dialog was cancelled. The loop therefore ends either with an
    // accepted name or when the user gives up.
    while (!answer.isEmpty()) {
        const QFileInfo info(answer);
        QString name = info.fileName();
        // The extra 1 is the dot: "Plan.pdf" loses four characters and becomes "Plan".
        if (isKnownSuffix(info.suffix()))
            name.chop(info.suffix().size() + 1);
        const QString refused = refusedName(name);
        if (refused.isEmpty())
            return info.absolutePath() + QLatin1Char('/') + name;
        CustomMsgBox::showInformation(window(), tr("Save As"), refused);
        // The dialog opens again on the refused path, so the user can correct the name instead of
        // typing it anew.
        answer = QFileDialog::getSaveFileName(window(), tr("Save As"), answer, filters, selectedFilter);
    }
    return QString();
}

// Works as a slot of the folder items: sender() tells which one was clicked, and its place in
// folderItems() gives the row.
void FileMenuCommands::saveRecentFolderClicked()
{
    JXView* view = commandView();
    JXDocument* doc = view ? view->m_document : nullptr;
    if (!doc || !m_saveAsPage)
        return;
    const QList<DocBtnItem*> items = m_saveAsPage->folderItems();
    int row = items.indexOf(qobject_cast<DocBtnItem*>(sender()));
    // A sender that is no listed DocBtnItem, or a direct call without one, gives -1; the list is
    // then filled again and the first row used.
    if (row < 0) {
        m_saveAsPage->fillRecentFolders();
        row = 0;
    }
    DataFormat::data_event2("File", "Save", "Computer Recent Folders");
    const QVector<RecFileInfo> folders = config().recentFileManager().getRecentFolder();
    if (folders.isEmpty() || row > folders.size())
        return;
    const int e = OpenPage::entryForRow(folders, row);
    QString start = folders.at(e).path;
    if (!doc->fileSaveName().isEmpty())
        start += QLatin1Char('/') + doc->fileSaveName();

    // Qt expects the filters of a file dialog to be separated by two semicolons.
    const QString filters = SaveAsPage::saveFilters().join(QStringLiteral(";;"));
    QString selected;
    const QString answer = QFileDialog::getSaveFileName(window(), tr("Save As"), start, filters, &selected);
    QString path = acceptedSaveName(answer, filters, &selected);
    if (path.isEmpty())
        return;
    DataFormat::data_event2("Save", "SL134_Click_to_Save_File_computer");
    DataFormat::data_eventShence("S_Save", "S_Save_Method", "computer");
    QCoreApplication::processEvents();
    window()->setCursor(Qt::WaitCursor);
    if (selected.endsWith(QLatin1String("(*.rmfx)"))) {
        // acceptedSaveName has taken one known extension off. The test still matters for
        // "Plan.rmfx.rmfx", which arrives as "Plan.rmfx" and must not get a second one.
        if (!path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            path += QStringLiteral(".rmfx");
        // The path may now differ from the name the dialog returned, such as "Plan" against
        // "Plan.rmfx". A refusal leaves the File menu open and the document untouched.
        if (!frame().commands<DocumentCommands>()->mayReplaceFile(answer, path)) {
            window()->unsetCursor();
            return;
        }
        if (doc->save(path)) {
            DataFormat::data_event2("Save", "SL135_Save_As_Computer_Success");
            DataFormat::data_eventShence("S_Save_As_Flie_Success", "S_Save_Method", "computer");
            // Set only after a successful save, so a failed one leaves the document's own path as
            // it was.
            doc->setFilePath(path, QString());
            if (MdiTitle* tabs = frame().tabStrip()) {
                tabs->updateDocumentTab(doc, true);
                tabs->setCurrentDocument(doc);
            }
            // Only a file that was written joins the recent list.
            config().recentFileManager().addSaveFileInfo(path, 1, QString());
            // Another open document of that file now points nowhere and keeps its changes.
            DocumentCommands::releaseFileOfOthers(window(), frame().tabStrip(), doc, path);
        } else {
            CustomMsgBox::showInformation(window(), tr("Save As"), DocumentCommands::saveFailedText(path));
        }
    } else {
        // Other filters export a copy: this branch changes neither the document's path nor the
        // recent list.
        frame().commands<ExportCommands>()->exportDocumentAs(DocumentCommands::withTypedExtension(path, answer, selected),
                                                             selected);
    }
    window()->unsetCursor();
    if (Qtitan::RibbonBackstageView* backstage = frame().backstageView())
        backstage->close();
}
