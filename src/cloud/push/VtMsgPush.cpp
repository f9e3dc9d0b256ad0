/*
 * Connects a push library that calls back through plain functions to one Qt object. The
 * constructor registers itself in g_pushClient, starts the library and asks for a token; the
 * call-backs look that pointer up under a mutex and queue their work to the client's thread.
 * requestToken binds either the account's token or one fetched over the network, where it waits in
 * a nested event loop, and refreshToken repeats this when the user id changes. The destructor
 * unregisters first and releases the library last.
 */
#include "VtMsgPush.h"

#include "AccountApiToken.h"
#include "CloudRequest.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "PushLibrary.h"
#include "RuningLog.h"
#include "SharedNetwork.h"
#include "UserInfo.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace {
QMutex g_pushClientMutex;
VtMsgPush* g_pushClient = nullptr;

bool pushHomeMarket() { return JXVersion::s_langPackingID == 4; }
} // namespace

// The library's call-backs, possibly on its own thread: each posts its work
// to the client's thread, so the work runs there in call order.
struct VtMsgPushCallbacks
{
    template <class Work>
    static void post(Work work)
    {
        // The lock is held until the event is queued, so the destructor cannot clear the pointer
        // and go on in between. Qt drops queued work whose receiver is destroyed.
        QMutexLocker lock(&g_pushClientMutex);
        if (VtMsgPush* client = g_pushClient)
            QMetaObject::invokeMethod(client, [client, work] { work(client); }, Qt::QueuedConnection);
    }
    static void log(const char* text)
    {
        // Copied before posting, since the library's buffer need not outlive the call; null
        // becomes an empty text.
        const QString t = QString::fromUtf8(text ? text : "");
        post([t](VtMsgPush* c) { c->onPushLog(t); });
    }
    static void message(const char* json)
    {
        const QString t = QString::fromUtf8(json ? json : "");
        post([t](VtMsgPush* c) { c->onPushMessage(t); });
    }
    static void tokenRequest()
    {
        post([](VtMsgPush* c) { c->onTokenRequest(); });
    }
    static int event(const char* event, const char* action, const char* value, int number)
    {
        return DataFormat::data_eventPush(event, action, value, number);
    }
};

VtMsgPush::VtMsgPush(QWidget* mainWindow, const QString& clientSign)
    : QObject(mainWindow), m_mainWindow(mainWindow)
{
    PushLibrary* library = PushLibrary::instance();
    if (!mainWindow || !library)
        return;
    m_library = library;
    {
        // Registered before initSDK so that call-backs during the start find the client. The lock
        // ends first: QMutex is not recursive here, and a call-back on this thread would block in
        // post.
        QMutexLocker lock(&g_pushClientMutex);
        g_pushClient = this;
    }
    setUserId(JXCloudManager::liveUser().vtId);
    const QByteArray language = languageCode().toLatin1();
    m_dataFolder = JXFilePathManager::configDir(QStringLiteral("DataPush")).toUtf8();
    m_clientSign = clientSign.toLatin1();
    m_library->setLoggerDelegate(&VtMsgPushCallbacks::log);
    m_library->setQuilletDelegate(&VtMsgPushCallbacks::event);
    m_library->initSDK("Ramiflow", JXVersion::s_pid, m_clientSign.constData(), language.constData(),
                       CloudRequest::kVersion, m_dataFolder.constData(), &VtMsgPushCallbacks::message, 0, 0,
                       &VtMsgPushCallbacks::tokenRequest);
    // This may run the event loop for up to WaitMs, so the window, and this child with it, can be
    // gone when the constructor returns; the creator must check.
    requestToken(false);
}

VtMsgPush::~VtMsgPush()
{
    {
        QMutexLocker lock(&g_pushClientMutex);
        if (g_pushClient == this)
            g_pushClient = nullptr;
    }
    if (!m_library)
        return;
    m_library->unbindToken();
    m_library->releaseSDK();
}

QString VtMsgPush::languageCode(int langId)
{
    static const char* const codes[] = {"en-us", "fr-fr", "de-de", "ja-jp", "zh-cn", "zh-tw",
                                        "es-es", "it-it", "pt-br", "ru-ru", "ko-kr"};
    if (langId < 0 || langId >= int(sizeof(codes) / sizeof(codes[0])))
        return QString();
    return QLatin1String(codes[langId]);
}

QString VtMsgPush::languageCode() { return languageCode(JXVersion::s_langID); }

bool VtMsgPush::setUserId(const QString& idText)
{
    bool ok = false;
    int id = idText.toInt(&ok);
    if (!ok)
        id = 0;
    if (id == m_userId)
        return false;
    m_userId = (pushHomeMarket() || !JXCloudManager::isSignedIn()) ? 0 : id;
    return true;
}

void VtMsgPush::requestToken(bool force)
{
    if (!m_library)
        return;
    if (m_userId == 0 || force) {
        requestClientToken();
        return;
    }
    m_token = JXCloudManager::liveUser().accessToken;
    m_library->bindToken(m_userId, m_token.toLatin1().constData());
    m_library->queryNotificationUnreadCount();
}

void VtMsgPush::requestClientToken()
{
    const AccountApiToken::Settings settings = AccountApiToken::settings();
    if (!settings.isComplete()) {
        RuningLog::log(QStringLiteral("MsgPush: no account API set up, not bound"));
        return;
    }
    QNetworkReply* reply = sharedNetworkAccessManager()->post(AccountApiToken::request(settings),
                                                              AccountApiToken::body(m_token, settings.appSecret));
    // Not tied to the wait below: an answer after the time limit still binds its token. With this
    // as context, the connection ends with the client.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { getRequData(reply); });
    if (m_waiting)
        return; // an outer wait is running; this reply is handled when it comes
    m_waiting = true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(WaitMs);
    // Closing the window can delete the client during the wait; m_waiting may be written only if
    // the client still exists.
    const QPointer<VtMsgPush> alive(this);
    loop.exec();
    if (alive)
        m_waiting = false;
}

void VtMsgPush::getRequData(QNetworkReply* reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    const AccountApiToken::Answer answer = AccountApiToken::read(reply);
    // An unparsed answer keeps the old token; a parsed one without a token clears m_token and
    // binds nothing.
    if (!answer.parsed || !m_library)
        return;
    m_token = answer.accessToken;
    if (m_token.isEmpty())
        return;
    m_library->bindToken(m_userId, m_token.toLatin1().constData());
    m_library->queryNotificationUnreadCount();
}

void VtMsgPush::refreshToken(bool signedIn)
{
    Q_UNUSED(signedIn)
    if (!m_library)
        return;
    const QString id = pushHomeMarket() ? QString() : JXCloudManager::liveUser().vtId;
    // The flag is not used; the id decides. Going from id 7 to an empty id stores 0, drops the old
    // binding and asks for a client token; the same id again changes nothing.
    if (!setUserId(id))
        return;
    m_library->unbindToken();
    requestToken(false);
}

void VtMsgPush::onPushMessage(const QString& json)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    bool ok = false;
    // pop_type is read as text: "2" gives 2, while a JSON number or a missing field gives 0.
    const int pop = o.value(QStringLiteral("pop_type")).toString().toInt(&ok);
    // Set before the signal, because a receiver reads lastPopType() in its slot.
    m_lastPopType = ok ? pop : 0;
    emit vuRedeMsg(json);
    DataFormat::data_eventPush("vtp_p_s_m", "obtain", o.value(QStringLiteral("nid")).toString().toLatin1(), 0);
}

void VtMsgPush::onTokenRequest() { requestToken(true); }

QString VtMsgPush::redactedLog(const QString& text)
{
    // Bearer values and long runs of token characters (tokens, signatures).
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)\\S+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression run(QStringLiteral("[A-Za-z0-9+/=_.-]{24,}"));
    QString t = text;
    // This pass also hides short values: "Bearer abc" becomes "Bearer ***", though "abc" is below
    // the 24 characters the second pattern needs.
    t.replace(bearer, QStringLiteral("\\1***"));
    t.replace(run, QStringLiteral("***"));
    return t;
}

void VtMsgPush::onPushLog(const QString& text) { RuningLog::log(QStringLiteral("MsgPush log") + redactedLog(text)); }

bool VtMsgPush::listHasUnreadPopup(const QByteArray& listJson)
{
    const QJsonArray list = QJsonDocument::fromJson(listJson).array();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        bool popOk = false, readOk = false;
        const int pop = o.value(QStringLiteral("pop_type")).toString().toInt(&popOk);
        const int read = o.value(QStringLiteral("is_read")).toString().toInt(&readOk);
        // Both fields must be numbers written as text. "3" and "0" match; an entry without is_read
        // does not, although toInt gives 0 for it.
        if (popOk && readOk && pop == 3 && read == 0)
            return true;
    }
    return false;
}

bool VtMsgPush::hasUnreadPopup() const
{
    if (!m_library)
        return false;
    QVector<char> buffer(2048, 0);
    int needed = m_library->queryNotifications(QByteArray(), buffer.data(), buffer.size());
    if (needed > buffer.size()) {
        buffer = QVector<char>(needed + 512, 0);
        needed = m_library->queryNotifications(QByteArray(), buffer.data(), buffer.size());
    }
    // A negative result counts as 0 and one above the buffer is clipped, so the copy stays inside
    // it; an empty text then means no pop-up.
    const int length = qBound(0, needed, buffer.size());
    QByteArray text(buffer.constData(), length);
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return listHasUnreadPopup(text);
}
