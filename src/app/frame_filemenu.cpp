// Calls up from the file menu, import, export and options commands.
#include "MainWindow.h"

#include "CefMarkdownDialog.h"
#include "ImportCommands.h"
#include "NoteExportDialog.h"

bool MainWindow::userSignedIn() const
{
    return m_userSignedIn;
}

QString MainWindow::userNickName() const
{
    return m_userNickName;
}

void MainWindow::exportActiveMapToNotes()
{
    NoteExport::exportActiveMap(this);
}

bool MainWindow::canExportToNotes() const
{
    return CefYoudaoNoteDialog::isAvailable();
}

void MainWindow::addNewDocumentTab(JXDocument* doc)
{
    addDocumentTab(doc, -1);
}

void MainWindow::prepareMarkdownPage()
{
    if (CefMarkdownDialog::webEngineAvailable())
        CefMarkdownDialog::reusable(this)->preparePage();
}

AppFrame::MarkdownResult MainWindow::importMarkdownPage(const QString& path, QString* why)
{
    if (!CefMarkdownDialog::webEngineAvailable(why))
        return MarkdownNoPage;
    CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(this);
    const QMetaObject::Connection rows = connect(dialog, &CefMarkdownDialog::outputHtml,
                                                 commands<ImportCommands>(), &ImportCommands::importDataFromHtml);
    dialog->loadMarkdownFile(path);
    dialog->exec();
    disconnect(rows);
    switch (dialog->outcome()) {
    case CefMarkdownDialog::Imported:
        return MarkdownImported;
    case CefMarkdownDialog::Empty:
        return MarkdownEmpty;
    case CefMarkdownDialog::TimedOut:
        return MarkdownTimedOut;
    default:
        return MarkdownNoPage;
    }
}
