// Calls up from the file menu, import, export and options commands.
#include "MainWindow.h"
#include "FrameParts.h"
#include "GanttCommands.h"
#include "UpdateCommands.h"
#include "FormatCommands.h"
#include "DocumentCommands.h"

#include "AccountService.h"
#include "CefGeneralView.h"
#include "CefMarkdownDialog.h"
#include "ImportCommands.h"
#include "JXCloudManager.h"
#include "NoteExportDialog.h"
#include "SignInRecord.h"

bool MainWindow::userSignedIn() const
{
    return m_parts->userSignedIn;
}

QString MainWindow::userNickName() const
{
    return m_parts->userNickName;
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
    commands<DocumentCommands>()->addDocumentTab(doc, -1);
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

JXView* MainWindow::commandView() const
{
    return ribbonView();
}

bool MainWindow::cloudUser(QString* userName) const
{
    if (!JXCloudManager::isSignedIn())
        return false;
    if (userName)
        *userName = SignInRecord::current().userName;
    return true;
}

bool MainWindow::confirmReplaceFile(const QString& answer, const QString& path)
{
    return commands<DocumentCommands>()->mayReplaceFile(answer, path);
}

void MainWindow::hideGanttChart()
{
    if (isGanttShown())
        commands<GanttCommands>()->setGantToHide();
}

QWidget* MainWindow::makeWebView(int type, const QString& address)
{
    if (!CefGeneralView::isAllowedAddress(address))
        return nullptr;
    auto* view = new CefGeneralView(this, this, type, address);
    connect(this, &MainWindow::userLogin, view, &CefGeneralView::refresh);
    return view;
}

void MainWindow::signIn()
{
    startSignIn();
}

void MainWindow::setMiniToolbarOption(bool on)
{
    commands<FormatCommands>()->showShortBar(on);
}

bool MainWindow::hasCloudServices() const
{
    return commands<DocumentCommands>()->cloudManager() != nullptr;
}

void MainWindow::openUserCenter()
{
    if (commands<DocumentCommands>()->isSignedIn())
        AccountService::displayUserInfo(this, 0);
    else
        AccountService::loginAliCloud(this, 0);
}

