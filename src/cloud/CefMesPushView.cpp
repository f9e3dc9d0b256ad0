/*
 * Connects the message centre's page with the push library, its dialog and the sign-in. Outward,
 * the library's stored JSON is fetched, parsed, written again and run in the page as a script.
 * Inward, the signals that CefViewHandler wires up for view type 15 arrive at the slots, which
 * change the library's state, close the dialog or open an address. The dialog is set after
 * construction and may be gone later, so the slots that need it test it first.
 */
#include "CefMesPushView.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <cstring>

#include "AccountService.h"
#include "AppFrame.h"
#include "CefGeneralView.h"
#include "CefMessagePushDlg.h"
#include "DataFormat.h"
#include "PushLibrary.h"
#include "RuningLog.h"

namespace {

const char kPushEvent[] = "vtp_p_s_m";
constexpr int kPushFirstBuffer = 2048;

// The zero-terminated text of a buffer (all of it when no zero comes).
QByteArray pushBufferText(const QByteArray& buffer)
{
    // The JSON parser takes bytes after the value for an error, so the zero padding must go first:
    // 300 bytes of text in a 2048-byte buffer come out as 300 bytes.
    const int end = buffer.indexOf('\0');
    return end < 0 ? buffer : buffer.left(end);
}

} // namespace

CefMesPushView::CefMesPushView(QWidget* parent, QWidget* mainWindow, const QString& address)
    : CefBrowserBase(parent, mainWindow, 15, address), m_mainWindow(mainWindow)
{
}

CefMessagePushDlg* CefMesPushView::dialog() const
{
    return m_dialog;
}

void CefMesPushView::setDialog(CefMessagePushDlg* dialog)
{
    m_dialog = dialog;
}

QByteArray CefMesPushView::queryNotificationList(int extra)
{
    PushLibrary* library = PushLibrary::instance();
    if (!library)
        return {};
    QByteArray buffer(kPushFirstBuffer, '\0');
    const int needed = library->queryNotifications(QByteArray(), buffer.data(), buffer.size());
    // A list that needs 5000 bytes is asked for again with 5000 + extra; the extra bytes take up
    // some growth between the two calls.
    if (needed > kPushFirstBuffer) {
        buffer = QByteArray(needed + extra, '\0');
        library->queryNotifications(QByteArray(), buffer.data(), buffer.size());
    }
    return pushBufferText(buffer);
}

QString CefMesPushView::listScript(const QByteArray& list)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(list, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull()) {
        // Empty input fails to parse as well, but having no list is an ordinary state and is not
        // logged.
        if (!list.isEmpty())
            RuningLog::errorLog(QStringLiteral("message centre: the notification list is no JSON: ")
                                + error.errorString());
        return {};
    }
    // Written again by the JSON writer: the page gets one value, never code.
    QString json = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    // JSON allows these two line separators raw inside a string, while JavaScript before ES2019
    // ends the line there and the script would not parse.
    json.replace(QChar(0x2028), QStringLiteral("\\u2028")).replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return QStringLiteral("app.$store.dispatch(\"setPcAct\",") + json + QLatin1Char(')');
}

bool CefMesPushView::isOpenableUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host, its recipient is the path: "mailto:" alone is refused. Web
    // addresses are tested for a host instead.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void CefMesPushView::sendNotificationList(int extra)
{
    const QString script = listScript(queryNotificationList(extra));
    if (!script.isEmpty())
        runJavaScript(script);
}

void CefMesPushView::rejectDlg()
{
    if (m_dialog)
        m_dialog->reject();
}

void CefMesPushView::cefVtMsgSetRead(QString id)
{
    if (id.isEmpty())
        return;
    if (PushLibrary* library = PushLibrary::instance())
        library->clearNotificationUnreadStateById(id.toLatin1());
    // The event goes out even when there was no library to clear the state.
    DataFormat::data_eventPush(kPushEvent, "show", id);
}

void CefMesPushView::cefVtListDelById(QString id)
{
    if (id.isEmpty())
        return;
    if (PushLibrary* library = PushLibrary::instance())
        library->deleteNotificationById(id.toLatin1());
}

void CefMesPushView::signInSuccess(QByteArray data)
{
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isObject())
        return;
    // The value must be the text "true"; a JSON boolean true leaves the dialog open.
    const QJsonValue value = doc.object().value(QStringLiteral("islogin"));
    if (value.isString() && value.toString() == QLatin1String("true") && m_dialog)
        m_dialog->accept();
}

void CefMesPushView::loadFinished()
{
    emit cefLoadFinished();
}

void CefMesPushView::cefVtDbPushMsg()
{
    if (!m_dialog)
        return;
    sendNotificationList(256);
    DataFormat::data_eventPush(kPushEvent, "query_event");
}

void CefMesPushView::cefClickPush(QString id)
{
    DataFormat::data_eventPush(kPushEvent, "click", id.toLatin1());
}

void CefMesPushView::cefClickAllRead()
{
    if (PushLibrary* library = PushLibrary::instance())
        library->clearAllNotificationUnreadState();
    DataFormat::data_eventPush(kPushEvent, "click_all_read");
}

void CefMesPushView::userLogin()
{
    if (!isVisible() || CefGeneralView::s_signInDialogShown || !AppFrame::ofWindow(m_mainWindow.data()))
        return;
    // Set before the delay, so a second request within the 500 ms stops at the test above and
    // starts no second sign-in.
    CefGeneralView::s_signInDialogShown = true;
    // The main window is the timer's context, not this view: the sign-in still starts when the
    // message centre has closed meanwhile, and is dropped when the main window is gone.
    QPointer<QWidget> window = m_mainWindow;
    QTimer::singleShot(500, window, [window] {
        if (AppFrame* frame = AppFrame::ofWindow(window.data()))
            AccountService::signinCloudClicked(frame);
    });
}

void CefMesPushView::cefVTClientFunction(QString json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject request = doc.object();
    // A missing key reads as an empty text, so incomplete requests end here too.
    if (request.value(QStringLiteral("mode")).toString() != QLatin1String("h5_to_app")
        || request.value(QStringLiteral("action")).toString() != QLatin1String("VT_APP_OPEN_BROWSER"))
        return;
    // Strict parsing makes a malformed address invalid instead of repairing it, and isOpenableUrl
    // then refuses it.
    const QUrl url(request.value(QStringLiteral("params")).toObject().value(QStringLiteral("url")).toString(),
                   QUrl::StrictMode);
    if (!isOpenableUrl(url)) {
        RuningLog::log(QStringLiteral("message centre: an address of the page was not opened"));
        return;
    }
    QDesktopServices::openUrl(url);
}
