/*
 * Drives a note export through a web view and, separately, fetches the link code of a cloud file.
 * The export dialog starts on the authorisation page and watches each address change; reaching the
 * home site makes it load the local export page under a time limit. Once that page has loaded, it
 * is told to get a token or create the note, asks for the data through initData and reports back
 * to exportYXNoteSuccess. The token and the note store address are kept both in the dialog and in
 * the configuration, so a later dialog can start with them.
 */
#include "YinxiangNoteDialog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>
#include <QVBoxLayout>

#include "CefGeneralView.h"
#include "CustomMsgBox.h"
#include "ExportRun.h"
#include "HyperLinkPage.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "SensitiveData.h"

namespace {
// Prefers the document's shared configuration and falls back to the singleton. Reading and writing
// the credentials both go through here, so they use the same choice.
JXConfig& yxNoteConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }
// A single-quoted JavaScript string literal of the text.
QString yxNoteLiteral(const QString& text) { return QLatin1Char('\'') + CefGeneralView::jsSingleQuoted(text) + QLatin1Char('\''); }
} // namespace

// Milliseconds the export page may take to load, so 8 seconds; the value is read each time
// judgeUrl starts the timer.
int CefYinxiangNoteDialog::s_waitMs = 8000;

CefYinxiangNoteView::CefYinxiangNoteView(QWidget* parent, QWidget* placement, const QString& address)
    : CefBrowserBase(parent, placement, 12, address)
{
}

void CefYinxiangNoteView::cefLoadFininsh()
{
    emit loadFininsh();
}

void CefYinxiangNoteView::cefUrlChange(const QString& url)
{
    emit urlChange(url);
}

void CefYinxiangNoteView::cefInitYXNoteData()
{
    emit initYXnoteData();
}

void CefYinxiangNoteView::cefExportYXNoteSuccess(const QString& ok, const QString& text)
{
    emit exportYXNoteSuccess(ok, text);
}

CefYinxiangNoteDialog::CefYinxiangNoteDialog(QWidget* mainWindow, const QString& authorizeAddress)
    : QDialog(mainWindow), m_mainWindow(mainWindow)
{
    setWindowTitle(tr("Export to Evernote"));
    resize(900, 640);
    m_view = new CefYinxiangNoteView(this, this, authorizeAddress);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CefYinxiangNoteDialog::waitedTooLong);
    m_token = yxNoteConfig().noteServiceToken;
    m_noteStoreURL = yxNoteConfig().noteStoreUrl;
    connect(m_view, &CefYinxiangNoteView::urlChange, this, &CefYinxiangNoteDialog::judgeUrl);
    // The connection is kept so that initRequest can cut it after the export has started; later
    // load notifications then no longer reach it.
    m_loadConnection = connect(m_view, &CefYinxiangNoteView::loadFininsh, this, &CefYinxiangNoteDialog::initRequest);
    connect(m_view, &CefYinxiangNoteView::initYXnoteData, this, &CefYinxiangNoteDialog::initData);
    connect(m_view, &CefYinxiangNoteView::exportYXNoteSuccess, this, &CefYinxiangNoteDialog::exportYXNoteSuccess);
}

void CefYinxiangNoteDialog::setNote(const QString& title, const QString& content, const QJsonArray& resources)
{
    m_title = title;
    m_content = content;
    m_resources = resources;
}

QUrl CefYinxiangNoteDialog::exportPage()
{
    // The folder and the relative path are joined without a separator, so the folder string has to
    // end with one.
    QUrl page = QUrl::fromLocalFile(JXFilePathManager::appConfigDir() + QStringLiteral("ExpMediate/DX/YXNote/index.html"));
    // Packing id 4 makes the address end in "index.html?cn"; other ids leave it without a query.
    if (JXVersion::s_langPackingID == 4)
        page.setQuery(QStringLiteral("cn"));
    return page;
}

// Recognises the end of the authorisation by the host alone, ignoring case. The full address is
// stored before the export page replaces it, because dataScripts hands it on as window.obj.url.
void CefYinxiangNoteDialog::judgeUrl(const QString& urlStr)
{
    const QUrl url(urlStr);
    const QString site = QUrl(SensitiveData::s_homeCnPage).host();
    // An empty configured host must not count as a match: local file addresses have an empty host
    // too, so the export page itself would trigger another load.
    if (site.isEmpty() || url.host().compare(site, Qt::CaseInsensitive) != 0)
        return;
    m_redirectUrl = urlStr;
    m_view->loadUrl(exportPage().toString(QUrl::FullyEncoded));
    m_timer->start(s_waitMs);
}

QUrl CefYinxiangNoteDialog::getRedirectUrl() const
{
    return QUrl(m_redirectUrl);
}

// Runs on each finished load until the export page is the current one, then starts the export
// once. An empty token leads to getToken, a saved one directly to createNote.
void CefYinxiangNoteDialog::initRequest()
{
    // The authorisation pages load first: only the export page gets the request.
    const QUrl page = exportPage();
    // Queries are removed on both sides, so "index.html?cn" and "index.html" count as the same
    // page.
    if (m_started || m_view->currentUrl().adjusted(QUrl::RemoveQuery) != page.adjusted(QUrl::RemoveQuery))
        return;
    m_timer->stop();
    m_started = true;
    m_view->runJavaScript(m_token.isEmpty() ? QStringLiteral("getToken();") : QStringLiteral("createNote();"));
    disconnect(m_loadConnection);
}

// Builds one assignment or call per value, with each value passed as a quoted literal. The scripts
// rely on names the page must already have, such as list, BASE64 and window.obj, which is why they
// run only when the page asks for its data.
QStringList CefYinxiangNoteDialog::dataScripts() const
{
    QStringList scripts;
    for (const QJsonValue& r : m_resources)
        scripts << QStringLiteral("list.push(%1);").arg(yxNoteLiteral(r.toString()));
    // Base64 turns the UTF-8 bytes of the content into plain ASCII, so line breaks, quotes and
    // non-Latin characters in the note cannot disturb the script; the page decodes it again.
    scripts << QStringLiteral("tmpText = %1; text = BASE64.decode(tmpText);")
                       .arg(yxNoteLiteral(QString::fromLatin1(m_content.toUtf8().toBase64())));
    scripts << QStringLiteral("window.title = %1;").arg(yxNoteLiteral(m_title));
    scripts << QStringLiteral("window.token = %1;").arg(yxNoteLiteral(m_token));
    scripts << QStringLiteral("window.noteStoreURL = %1;").arg(yxNoteLiteral(m_noteStoreURL));
    scripts << QStringLiteral("window.obj.url = %1;").arg(yxNoteLiteral(m_redirectUrl));
    return scripts;
}

void CefYinxiangNoteDialog::initData()
{
    for (const QString& script : dataScripts())
        m_view->runJavaScript(script);
}

// Updates the copy dataScripts reads as well as the configuration the next dialog reads in its
// constructor; an empty string clears both.
void CefYinxiangNoteDialog::setToken(const QString& str)
{
    m_token = str;
    yxNoteConfig().noteServiceToken = str;
}

void CefYinxiangNoteDialog::setNoteStoreURL(const QString& str)
{
    m_noteStoreURL = str;
    yxNoteConfig().noteStoreUrl = str;
}

// The result arrives as text, and only exactly "true" is success. Failures one to three raise the
// counter from 0 to 3 and keep the dialog open; the fourth finds 3 and closes it. Authorisation
// failures count as well.
void CefYinxiangNoteDialog::exportYXNoteSuccess(const QString& ok, const QString& errStr)
{
    m_timer->stop();
    const QString title = tr("Error");
    if (ok == QLatin1String("true")) {
        reject();
        // The main window is held by a QPointer, so this passes null if the window has been
        // destroyed meanwhile.
        ExportRun::showPublishInvitation(m_mainWindow.data());
        return;
    }
    if (m_retryCount == 3) {
        CustomMsgBox::showQuestion(this, title, tr("Failed to create."), QMessageBox::Ok);
        reject();
        return;
    }
    ++m_retryCount;
    // Text that is no JSON object gives an empty object, whose errorCode reads as 0, so it ends in
    // the general message below.
    const QJsonObject error = QJsonDocument::fromJson(errStr.toUtf8()).object();
    if (error.value(QStringLiteral("errorCode")).toInt() == 9
        && error.value(QStringLiteral("parameter")).toString() == QLatin1String("authenticationToken")) {
        // Every saved credential goes: the next export authorises again.
        setToken(QString());
        setNoteStoreURL(QString());
        CustomMsgBox::showQuestion(this, title,
                                   tr("Authorization is required. You need to sign in to your Evernote Account."),
                                   QMessageBox::Ok);
        m_started = false;
        m_view->runJavaScript(QStringLiteral("getToken()"));
        return;
    }
    CustomMsgBox::showQuestion(nullptr, title, tr("Failed to create."), QMessageBox::Ok);
}

// Reached when the timer started in judgeUrl runs out before initRequest or a reported result
// stops it.
void CefYinxiangNoteDialog::waitedTooLong()
{
    RuningLog::errorLog(QStringLiteral("note export: the export page did not load in time"));
    CustomMsgBox::showQuestion(this, tr("Error"), tr("Failed to create."), QMessageBox::Ok);
    reject();
}

HyperLinkToCloud::HyperLinkToCloud(HyperLinkPage* page, QWidget* parent) : CustomDialog(parent), m_page(page)
{
    setWindowTitle(tr("Cloud File"));
}

void HyperLinkToCloud::watchReply(QNetworkReply* reply)
{
    connect(reply, &QNetworkReply::finished, this, &HyperLinkToCloud::setlinkRequestFinish);
}

// Takes the reply from sender(), so it works only when called through the signal connected in
// watchReply; a direct call finds no reply and returns.
void HyperLinkToCloud::setlinkRequestFinish()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // Deletion waits for the event loop, so the status and the body can still be read below.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject root = QJsonDocument::fromJson(reply->readAll()).object();
    // A reply without an HTTP answer has status 0 and ends here too: the dialog stays open and the
    // hyperlink page is left unchanged.
    if (status != 200)
        return;
    // An answer of {"data":{"code":"abc"}} gives "abc"; a missing level gives an empty string.
    m_code = root.value(QStringLiteral("data")).toObject().value(QStringLiteral("code")).toString();
    // The page may have been destroyed while the request ran, which the QPointer shows as null.
    // Code and path are set before the signal, so its receivers find both in place.
    if (m_page) {
        m_page->cloudLinkCode = m_code;
        m_page->cloudFilePath = m_path;
        emit m_page->cloudFileOK();
    }
    accept();
}
