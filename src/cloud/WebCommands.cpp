/*
 * Connects the frame with its web views: it creates them on demand, passes sign-in changes on to
 * them and hands the Markdown page's rows to the import commands. The views are optional, so
 * without an engine, a side panel or an accepted address the methods do nothing or return null or
 * NoPage. importMarkdownPage is the one that blocks: rows arrive by signal while its dialog runs,
 * and the dialog's outcome becomes the result.
 */
#include "WebCommands.h"
#include "AccountForCloud.h"

#include <QStackedWidget>

#include "AccountService.h"
#include "CefBrowserBase.h"
#include "CefGeneralView.h"
#include "CefMarkdownDialog.h"
#include "ImportCommands.h"
#include "JXVersion.h"
#include "NoteExportDialog.h"
#include "WebPhotoPage.h"

void WebCommands::createWebPhotoPage()
{
    QStackedWidget* stack = frame().sidePanelStack();
    // m_webPhotoPage is a QPointer and turns null if the page is destroyed, after which a page can
    // be made again.
    if (JXVersion::s_langPackingID != 4 || m_webPhotoPage || !stack)
        return;
    auto* page = new WebPhotoPage(window());
    m_webPhotoPage = page;
    stack->insertWidget(5, page);
    if (AccountForCloud* account = frame().get<AccountForCloud>())
        account->onUserLogin(page, [page](bool) { page->updateLoginState(); });
    connect(page, &WebPhotoPage::signIn, this, [this] { AccountService::signinCloudClicked(&frame()); });
    // Sets the first state here, without waiting for a sign-in event.
    page->updateLoginState();
}

WebPhotoPage* WebCommands::webPhotoPage() const
{
    return m_webPhotoPage;
}

void WebCommands::prepareMarkdownPage()
{
    if (CefMarkdownDialog::webEngineAvailable())
        CefMarkdownDialog::reusable(frame().frameWindow())->preparePage();
}

void WebCommands::loadWebEngineAhead()
{
    CefBrowserBase::loadEngineAhead();
}

MarkdownForImport::Result WebCommands::importMarkdownPage(const QString& path, QString* why)
{
    ImportCommands* imports = frame().commands<ImportCommands>();
    if (!CefMarkdownDialog::webEngineAvailable(why) || !imports)
        return NoPage;
    CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(frame().frameWindow());
    // Connected before the file is loaded, so that no rows are missed.
    const QMetaObject::Connection rows = connect(
        dialog, &CefMarkdownDialog::outputHtml, imports, [imports, dialog](QString, MdDataSheet& sheet, QString name, bool) {
            imports->importMarkdownRows(sheet, name, [dialog](int done, int total) { dialog->buildProgress(done, total); });
        });
    dialog->loadMarkdownFile(path);
    dialog->exec();
    // The dialog is reused; a connection left in place would import the rows of the next file
    // twice.
    disconnect(rows);
    switch (dialog->outcome()) {
    case CefMarkdownDialog::Imported:
        return Imported;
    case CefMarkdownDialog::Empty:
        return Empty;
    case CefMarkdownDialog::TimedOut:
        return TimedOut;
    case CefMarkdownDialog::Canceled:
        return Canceled;
    default:
        return NoPage;
    }
}

void WebCommands::exportActiveMapToNotes()
{
    NoteExport::exportActiveMap(&frame());
}

bool WebCommands::canExportToNotes() const
{
    return CefYoudaoNoteDialog::isAvailable();
}

QWidget* WebCommands::makeWebView(int type, const QString& address)
{
    if (!CefGeneralView::isAllowedAddress(address))
        return nullptr;
    auto* view = new CefGeneralView(window(), window(), type, address);
    // Without the account commands the view is still returned, but it is not refreshed on sign-in.
    if (AccountForCloud* account = frame().get<AccountForCloud>())
        account->onUserLogin(view, [view](bool signedIn) { view->refresh(signedIn); });
    return view;
}
