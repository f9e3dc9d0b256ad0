// Calls up from the file menu, import, export and options commands.
#include "WindowFrame.h"
#include "FrameParts.h"
#include "GanttCommands.h"
#include "FormatCommands.h"
#include "DocumentCommands.h"

#include "AccountService.h"
#include "CefBrowserBase.h"
#include "CefMarkdownDialog.h"
#include "ImportCommands.h"
#include "HelpCommands.h"
#include "JXCloudManager.h"
#include "NoteExportDialog.h"

// A frame without a cloud manager counts as not signed in. This is not the opposite of
// userSignedOut, which also asks for a stored user id: with no manager both return false.
bool WindowFrame::userSignedIn() const
{
    const JXCloudManager* cloud = JXCloudManager::of(this);
    return cloud && cloud->isLogin();
}

QString WindowFrame::userNickName() const
{
    const JXCloudManager* cloud = JXCloudManager::of(this);
    return cloud ? cloud->userInfo().nickName : QString();
}

void WindowFrame::exportActiveMapToNotes()
{
    NoteExport::exportActiveMap(this);
}

bool WindowFrame::canExportToNotes() const
{
    return CefYoudaoNoteDialog::isAvailable();
}

void WindowFrame::addNewDocumentTab(JXDocument* doc)
{
    commands<DocumentCommands>()->addDocumentTab(doc, -1);
}

void WindowFrame::prepareMarkdownPage()
{
    // Without the web engine there is no page to prepare. The dialog is fetched by the same call
    // as in importMarkdownPage, so the work done ahead can serve a later import.
    if (CefMarkdownDialog::webEngineAvailable())
        CefMarkdownDialog::reusable(frameWindow())->preparePage();
}

void WindowFrame::loadWebEngineAhead()
{
    CefBrowserBase::loadEngineAhead();
}

// Loads the file into the dialog, waits until the dialog closes and translates its outcome for the
// caller. MarkdownNoPage covers both a missing web engine and an outcome that the switch does not
// list; why is handed only to the engine test, so the second case adds no text to it.
AppFrame::MarkdownResult WindowFrame::importMarkdownPage(const QString& path, QString* why)
{
    if (!CefMarkdownDialog::webEngineAvailable(why))
        return MarkdownNoPage;
    CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(frameWindow());
    ImportCommands* imports = commands<ImportCommands>();
    // Joins the two halves of the import: the dialog delivers the parsed rows, ImportCommands
    // takes them in, and its progress callback reports back to the same dialog.
    const QMetaObject::Connection rows = QObject::connect(
        dialog, &CefMarkdownDialog::outputHtml, imports, [imports, dialog](QString, MdDataSheet& sheet, QString name, bool) {
            imports->importMarkdownRows(sheet, name, [dialog](int done, int total) { dialog->buildProgress(done, total); });
        });
    // Loading has to be started before exec, which does not return until the dialog is closed.
    dialog->loadMarkdownFile(path);
    dialog->exec();
    // The dialog outlives this call and is used again. If the connection stayed, the next import
    // would add another and its rows would be imported twice.
    QObject::disconnect(rows);
    switch (dialog->outcome()) {
    case CefMarkdownDialog::Imported:
        return MarkdownImported;
    case CefMarkdownDialog::Empty:
        return MarkdownEmpty;
    case CefMarkdownDialog::TimedOut:
        return MarkdownTimedOut;
    case CefMarkdownDialog::Canceled:
        return MarkdownCanceled;
    default:
        return MarkdownNoPage;
    }
}

// Writes userName only when someone is signed in; on a false result the caller's string is left as
// it was. A null pointer is allowed when just the answer matters.
bool WindowFrame::cloudUser(QString* userName) const
{
    const JXCloudManager* cloud = JXCloudManager::of(this);
    if (!cloud || !cloud->isLogin())
        return false;
    if (userName)
        *userName = cloud->userInfo().userName;
    return true;
}


void WindowFrame::hideGanttChart()
{
    if (commands<GanttCommands>()->isGanttShown())
        commands<GanttCommands>()->setGantToHide();
}



bool WindowFrame::hasCloudServices() const
{
    // Tells whether a manager exists, not whether anybody is signed in; userSignedIn answers that.
    return commands<DocumentCommands>()->cloudManager() != nullptr;
}

void WindowFrame::aboutRamiflow()
{
    commands<HelpCommands>()->aboutRamiflow();
}

void WindowFrame::showGuideWidget()
{
    commands<HelpCommands>()->showGuideWidget();
}

void WindowFrame::showFirstUseGuide()
{
    commands<HelpCommands>()->showFirstUseGuide();
}

void WindowFrame::guideClicked()
{
    commands<HelpCommands>()->guideClicked();
}

void WindowFrame::openUserCenter()
{
    // One command serves both states: the account details for a signed-in user, otherwise the
    // login dialog.
    if (commands<DocumentCommands>()->isSignedIn())
        AccountService::displayUserInfo(this, 0);
    else
        AccountService::loginAliCloud(this, LoginDialog::NormalLogin);
}

