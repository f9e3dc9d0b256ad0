/*
 * Shows account, cloud and community pages and connects them with the program's sign-in, user data
 * and analytics. Addresses are checked before loading, and the page on display is checked again
 * before any script runs in it. Sign-in replies, from the page through signInSuccess or from the
 * browser through googleExchanged and applySignInReply, meet in applyAccount, which parses them
 * and signs the cloud manager in. In the other direction sendUserInfo passes the manager's account
 * to the page as scripts. The owner window and the manager may be missing, so methods look them up
 * when needed and test them.
 */
#include "CefGeneralView.h"
#include "WindowForward.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include "AccountService.h"
#include "CefBridge.h"
#include "CefViewHandler.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXView.h"
#include "LoopbackSignIn.h"
#include "AppFrame.h"
#include "RuningLog.h"
#include "WebCommunityHelp.h"
#include "WebViewPlugin.h"

// One flag for all views, so a request from a second page is ignored while it is set.
bool CefGeneralView::s_signInDialogShown = false;

CefGeneralView::CefGeneralView(QWidget* parent, QWidget* owner, int type, const QString& address)
    : CefBrowserBase(parent, owner, type, QString()), m_owner(owner)
{
    setObjectName(QStringLiteral("cefGeneralView"));
    loadUrl(address);
    // The cloud document pages list the folder a finished cloud save went to.
    if ((type == 2 || type == 4) && JXCloudManager::of(this->owner()))
        connect(JXCloudManager::of(this->owner()), &JXCloudManager::uploadFinished, this,
                [this](bool ok, const QString& remotePath, bool, JXDocument* doc, int) {
                    // The pointer is looked up among the open documents before it is used, since
                    // the document may have been closed while the upload ran.
                    if (doc && JXView::s_documents.contains(doc))
                        // The saved name: the window may rename the document after this.
                        refreshAfterCloudSave(ok && !remotePath.isEmpty() ? QFileInfo(remotePath).fileName()
                                                                          : doc->fileSaveName(),
                                              ok, remotePath);
                });
}

CefGeneralView::~CefGeneralView() = default;

// Looked up on each call and null once the window is gone or when it belongs to no AppFrame.
AppFrame* CefGeneralView::owner() const
{
    return AppFrame::ofWindow(m_owner.data());
}

// A data: address is let through in a subframe; as the main page it has to pass isAllowedUrl like
// any other.
bool CefGeneralView::acceptsNavigation(const QUrl& url, bool mainFrame) const
{
    return isAllowedUrl(url) || (!mainFrame && url.scheme() == QLatin1String("data"));
}

// A refused address leaves the current page in place. The log gets only the host, because the rest
// of an address can carry account data; a malformed address logs an empty host.
void CefGeneralView::loadUrl(const QString& address)
{
    if (!isAllowedAddress(address)) {
        RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)")
                                .arg(QUrl(address, QUrl::StrictMode).host()));
        return;
    }
    CefBrowserBase::loadUrl(address);
}


// Tests the address the view shows now, not the one once asked for: after a navigation elsewhere,
// scripts with user data are silently dropped.
void CefGeneralView::runJavaScript(const QString& script)
{
    if (webView() && isAllowedUrl(webView()->url()))
        CefBrowserBase::runJavaScript(script);
}

void CefGeneralView::refresh(bool signedIn)
{
    Q_UNUSED(signedIn)
    home();
}

// Needs exactly three parts: "a@b@c" is stored, while "a@b" leaves the earlier texts as they were.
void CefGeneralView::updateLayout(const QString& layout)
{
    const QStringList parts = layout.split(QLatin1Char('@'));
    if (parts.size() == 3)
        config().webLayoutTexts = parts;
}

void CefGeneralView::viewLoadFinish()
{
    emit viewFinished();
}

void CefGeneralView::cefViewLoadErro()
{
    emit isLoadViewErro();
}

// Loads the view's own address again, which may differ from where the user has navigated since.
void CefGeneralView::reloadPageUrl()
{
    if (webView() && !address().isEmpty())
        webView()->load(QUrl(address()));
}

QString CefGeneralView::jsSingleQuoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QChar(0x2028) || c == QChar(0x2029))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The order counts: the second script reads window.userData, which the first one sets. The first
// and third hand over the JSON as text, not as an object.
QStringList CefGeneralView::userInfoScripts(const QString& json)
{
    const QString quoted = jsSingleQuoted(json);
    return {QStringLiteral("window.userData = '%1';").arg(quoted), QStringLiteral("app.userInfo = window.userData"),
            QStringLiteral("app.$store.commit('initUserInfo', '%1')").arg(quoted)};
}

// Falls back to the live manager when the window has none of its own; the result can still be
// null.
JXCloudManager* CefGeneralView::cloud() const
{
    AppFrame* frame = owner();
    JXCloudManager* cloud = JXCloudManager::of(frame);
    return cloud ? cloud : JXCloudManager::live();
}

// The view type decides whether the JSON includes the token. For type 0 the program takes over the
// nick name from the same JSON before the page gets it.
void CefGeneralView::sendUserInfo()
{
    if (!webView() || !cloud())
        return;
    const QString json = cloud()->buildUserInfoJson(sendsToken(viewType()));
    if (json.isEmpty())
        return;
    if (viewType() == 0)
        updateJsUserInfo(json.toUtf8());
    for (const QString& script : userInfoScripts(json))
        runJavaScript(script);
}

// Prefixes are tried in table order and the first match wins, ahead of the test for '@'. So "wx12"
// gives "weixin", "a@b" gives "email" and "555" gives "phone".
QString CefGeneralView::loginKindOf(const QString& userName)
{
    static const char* const prefixes[][2] = {{"wx", "weixin"}, {"qq", "qq"}, {"wb", "weibo"},
                                              {"fb", "facebook"}, {"t", "twitter"}, {"gg", "google"}};
    for (const auto& p : prefixes)
        if (userName.startsWith(QLatin1String(p[0])))
            return QString::fromLatin1(p[1]);
    return userName.contains(QLatin1Char('@')) ? QStringLiteral("email") : QStringLiteral("phone");
}

// A JSON number or text as decimal text ("" when missing).
static QString idText(const QJsonValue& v)
{
    // Going through qint64 keeps all digits of a large id: 1234567890 printed as a double would
    // read "1.23457e+09".
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return v.toString();
}

// Reads an account reply, either flat or wrapped in "data". It fails on broken JSON and on a
// missing user id or token; other missing fields become empty or zero.
bool CefGeneralView::parseSignInReply(const QByteArray& json, UserInfo& into, SignInExtras* extras)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    QJsonObject o = doc.object();
    // The code exchange wraps the account in "data".
    const bool wrapped = !o.contains(QStringLiteral("token")) && o.value(QStringLiteral("data")).isObject();
    if (wrapped)
        o = o.value(QStringLiteral("data")).toObject();
    // Work goes on in a copy that is assigned only at the end, so a failed reply leaves the
    // caller's account untouched and fields not read here keep their values.
    UserInfo r = into;
    r.token = o.value(QStringLiteral("token")).toString();
    r.userId = idText(o.value(QStringLiteral("user_id")));
    if (r.userId.isEmpty() || r.token.isEmpty())
        return false;
    const QJsonObject vt = o.value(QStringLiteral("vt_info")).toObject();
    r.accessToken = vt.value(QStringLiteral("access_token")).toString();
    r.refreshToken = vt.value(QStringLiteral("refresh_token")).toString();
    r.expiresIn = vt.value(QStringLiteral("expires_in")).toInt();
    r.vtId = idText(vt.value(QStringLiteral("vt_id")));
    r.email = o.value(QStringLiteral("email")).toString();
    r.userName = o.value(QStringLiteral("user_name")).toString();
    r.accountName = r.userName;
    r.nickName = o.value(QStringLiteral("nick_name")).toString();
    const QJsonValue mobile = o.value(QStringLiteral("mobile"));
    // The number may come as a JSON number or as text; text that is no number gives 0.
    r.mobile = mobile.isDouble() ? qint64(mobile.toDouble()) : mobile.toString().toLongLong();
    r.avatar = o.value(QStringLiteral("avatar")).toString();
    r.avatarUrl = o.value(QStringLiteral("avatar_url")).toString();
    // Both sizes are divided by 1024 * 1024, but only the used one keeps its fraction: 1572864
    // becomes 1.5 here and 1 as the maximum. A negative maximum becomes 0.
    r.usedStorage = double(qRound64(o.value(QStringLiteral("used_storage")).toDouble())) / 1048576.0;
    r.maxStorage = qMax<qint64>(0, qint64(o.value(QStringLiteral("max_storage")).toDouble()) / 1048576);
    r.lastLoginType = o.value(QStringLiteral("lastLoginType")).toString();
    const QJsonValue checked = o.value(QStringLiteral("checked"));
    // Accepts true or a number other than 0; a text such as "1" counts as false.
    r.checked = checked.isBool() ? checked.toBool() : checked.toDouble() != 0;
    into = r;
    if (extras) {
        // A wrapped reply reports no login type, so signInSuccess derives it from the user name.
        extras->loginType = wrapped ? QString() : o.value(QStringLiteral("login_type")).toString();
        const QJsonValue more = o.value(QStringLiteral("google_more"));
        extras->googleAccessToken = more.isObject() ? more.toObject().value(QStringLiteral("access_token")).toString()
                                                    : o.value(QStringLiteral("googleAccessToken")).toString();
    }
    return true;
}

// Starts from the manager's present account so that fields the reply does not cover survive. The
// configuration is filled before signIn, and the dialog is told to close only after it. On failure
// nothing is changed and kind is not written.
bool CefGeneralView::applyAccount(const QByteArray& json, QString* kind)
{
    JXCloudManager* manager = cloud();
    if (!manager)
        return false;
    UserInfo info = manager->userInfo();
    SignInExtras extras;
    if (!parseSignInReply(json, info, &extras)) {
        RuningLog::errorLog(QStringLiteral("sign-in: the account reply could not be read"));
        return false;
    }
    config().googleAccessToken = extras.googleAccessToken;
    config().avatarUrl = info.avatarUrl;
    if (kind)
        *kind = extras.loginType;
    manager->signIn(info);
    emit closeSignInDialog();
    return true;
}

// Looks up the analytics names for a login kind; several kinds can share one event, as "phone" and
// "mobile_code" do. On false the output pointers are left alone; on true they point to static text
// that needs no freeing. "google" has no row, as applySignInReply names its event itself.
bool CefGeneralView::signInSuccessEvent(const QString& kind, const char** event, const char** method)
{
    static const char* const rows[][3] = {
        {"weixin", "SL112_Wechat_Login_Success", "wechat"},
        {"qq", "SL113_QQ_Login_Success", "QQ"},
        {"weibo", "SL114_Weibo_Login_Success", "Weibo"},
        {"twitter", "SL117_Twitter_Login_Success", "Twitter"},
        {"facebook", "SL118_Facebook_Login_Success", "Facebook"},
        {"mobile_code", "SL115_PhoneQuick_Login_Success", "PhoneQuick"},
        {"phone", "SL115_PhoneQuick_Login_Success", "PhoneQuick"},
        {"mobile_pw", "SL119_Account_Login_Success", "Account"},
        {"email_pw", "SL119_Account_Login_Success", "Account"},
        {"email", "SL119_Account_Login_Success", "Account"},
    };
    for (const auto& row : rows) {
        if (kind == QLatin1String(row[0])) {
            *event = row[1];
            *method = row[2];
            return true;
        }
    }
    return false;
}

// The reply is the JSON of the exchange as bytes in a variant. A reply that cannot be applied
// shows a message and returns the view to its home page; the result tells the caller whether the
// account was taken.
bool CefGeneralView::applySignInReply(const QVariant& reply)
{
    const bool ok = applyAccount(reply.toByteArray(), nullptr);
    if (!ok) {
        CustomMsgBox::showInformation(this, tr("Login In"), tr("Login failed, please login again."));
        home();
    }
    DataFormat::data_event2("Signin", "SL116_Google_Login_Success");
    // The account button names the user once the manager's requests (the
    // personal list of the sign-in) have ended.
    if (owner()) {
        if (JXCloudManager* manager = cloud()) {
            manager->waitIdle(nullptr);
            if (JXCloudManager::isSignedIn()) {
                AccountService::restyleAccountButton(owner());
                manager->waitIdle(nullptr);
            }
        }
        setCursor(Qt::ArrowCursor);
    }
    return ok;
}

// Ignored without an owner window. A reply without a login type gets one from the user name:
// "wb12" gives "weibo", which selects SL114_Weibo_Login_Success and the method "Weibo".
void CefGeneralView::signInSuccess(const QByteArray& reply)
{
    if (!owner())
        return;
    QString kind;
    if (!applyAccount(reply, &kind)) {
        kind.clear();
        CustomMsgBox::showInformation(this, tr("Login In"), tr("Failed to login , please try again."));
        reloadPageUrl();
    }
    if (kind.isEmpty() && cloud())
        kind = loginKindOf(cloud()->userInfo().userName);
    const char* event = nullptr;
    const char* method = nullptr;
    if (signInSuccessEvent(kind, &event, &method)) {
        DataFormat::data_event2("Signin", event);
        DataFormat::data_eventShence("S_Signin_Success", "S_Signin_Method", method);
    }
}

void CefGeneralView::userLogin()
{
    if (!isVisible() || s_signInDialogShown || !owner())
        return;
    // Set before the delay, so repeated calls from the page within the 500 ms start a single
    // sign-in.
    s_signInDialogShown = true;
    QPointer<QWidget> window = m_owner;
    // The timer is bound to the window and the callback uses only the window, so this view may be
    // destroyed in the meantime.
    QTimer::singleShot(500, window, [window] {
        if (AppFrame* frame = AppFrame::ofWindow(window.data()))
            AccountService::signinCloudClicked(frame);
    });
}

namespace {
// What a page's analytics name records; the value of "name@value" where a column says so.
enum class Sh { None, Fixed, Value, Name };
// A row can cause up to two records. event and eventValue count only with a category; key, value
// and fixed only with shence, and fixed only with Sh::Fixed.
struct TrackRow
{
    const char* name;
    const char* category; // data_event2; null: none
    const char* event;
    bool eventValue;
    const char* shence;   // data_eventShence; null: none
    const char* key;
    Sh value;
    const char* fixed;
};
// Names are compared byte for byte with what the page sends, so an odd spelling such as "Serach"
// is part of the interface and must not be tidied on one side alone.
const TrackRow kTrackRows[] = {
    {"Sign_In", "Signin", "SL003_Sign_In", false, nullptr, nullptr, Sh::None, nullptr},
    {"Sign_Up", "Signin", "SL004_Sign_Up", false, "S_Click_Register", nullptr, Sh::None, nullptr},
    {"Wechat_Login", "Signin", "SL005_Wechat_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed, "wechat"},
    {"QQ_Login", "Signin", "SL006_QQ_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed, "QQ"},
    {"Weibo_Login", "Signin", "SL007_Weibo_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed, "weibo"},
    {"Google_Login", "Signin", "SL091_Google_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed, "Google"},
    {"Twitter_Login", "Signin", "SL092_Twitter_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed, "Twitter"},
    {"Facebook_Login", "Signin", "SL093_Facebook_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed, "Facebook"},
    {"PhoneQuick_Login", "Signin", "SL111_PhoneQuick_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed,
     "phone quick"},
    {"Click_Sign_Up", "Signin", "SL008_Click_Sign_Up", false, nullptr, nullptr, Sh::None, nullptr},
    {"Account_Login", "Signin", "SL010_Account_Login", false, "S_Signin", "S_Signin_Method", Sh::Fixed, "account"},
    {"Account_Login_Success", "Signin", "SL011_Account_Login_Success", false, nullptr, nullptr, Sh::None, nullptr},
    {"Serach", "Community", "SL102_Serach", true, nullptr, nullptr, Sh::None, nullptr},
    {"Column", "Community", "SL103_Column", true, nullptr, nullptr, Sh::None, nullptr},
    {"Category", "Community", "SL104_Category", true, nullptr, nullptr, Sh::None, nullptr},
    {"Search_Success", "Community", "SL105_Search_Success", false, nullptr, nullptr, Sh::None, nullptr},
    {"Preview_Page", "Community", "SL106_Preview_Page", true, "S_Preview_Page", "S_Templates_Type", Sh::Value, nullptr},
    {"Clone", "Community", "SL107_Clone", true, "S_Clone", "S_Templates_Type", Sh::Value, nullptr},
    {"Community_Pay_Success", "Community", "SL108_Community_Pay_Success", false, nullptr, nullptr, Sh::None, nullptr},
    {"S_Up_Map", nullptr, nullptr, false, "S_Up_Map", "S_Templates_Type", Sh::Value, nullptr},
    {"S_Share_Map", nullptr, nullptr, false, "S_Share_Map", "S_Templates_Type", Sh::Value, nullptr},
    {"S_Send_Comment", nullptr, nullptr, false, "S_Send_Comment", "S_Templates_Type", Sh::Value, nullptr},
    {"S_Collect_Map", nullptr, nullptr, false, "S_Collect_Map", "S_Templates_Type", Sh::Value, nullptr},
    {"S_Column_Page", nullptr, nullptr, false, "S_Column_Page", "S_Column_Name", Sh::Value, nullptr},
    {"S_Category_1", nullptr, nullptr, false, "S_Category_Page", nullptr, Sh::Name, nullptr},
    {"S_Category_2", nullptr, nullptr, false, "S_Category_Page", nullptr, Sh::Name, nullptr},
    {"S_HomePage", nullptr, nullptr, false, "S_HomePage", "SHomePage", Sh::None, nullptr},
    {"S_Follow_Creator", nullptr, nullptr, false, "S_Follow_Creator", "SFollowCreator", Sh::None, nullptr},
};
} // namespace

// Splits "name@value" and records the matching row. "Clone@free" sends SL107_Clone with "free" and
// then S_Clone with S_Templates_Type "free". A missing value is empty, text after a second '@' is
// dropped and an unknown name records nothing.
void CefGeneralView::track(const QByteArray& data)
{
    const QList<QByteArray> parts = data.split('@');
    const QByteArray name = parts.value(0);
    const QByteArray value = parts.value(1);
    for (const TrackRow& row : kTrackRows) {
        if (name != row.name)
            continue;
        if (row.category)
            DataFormat::data_event2(row.category, row.event, row.eventValue ? DataFormat::Text(value) : nullptr);
        if (row.shence) {
            switch (row.value) {
            case Sh::None: DataFormat::data_eventShence(row.shence, row.key); break;
            case Sh::Fixed: DataFormat::data_eventShence(row.shence, row.key, row.fixed); break;
            case Sh::Value: DataFormat::data_eventShence(row.shence, row.key, value); break;
            // Here the page's own name serves as the key, which keeps S_Category_1 and
            // S_Category_2 apart under their shared event.
            case Sh::Name: DataFormat::data_eventShence(row.shence, name, value); break;
            }
        }
        // Both logins raise the same signal, so a receiver cannot tell from it which one was
        // clicked.
        if (name == "QQ_Login" || name == "Weibo_Login")
            emit qqLoginClick();
        return;
    }
}

// Takes only the nick name from the JSON, and only while signed in. The account button is restyled
// only when setNickName returns true.
void CefGeneralView::updateJsUserInfo(const QByteArray& data)
{
    JXCloudManager* manager = cloud();
    if (!manager || !manager->isLogin() || data.isEmpty())
        return;
    const QJsonObject o = QJsonDocument::fromJson(data).object();
    if (manager->setNickName(o.value(QStringLiteral("nick_name")).toString()) && owner())
        AccountService::restyleAccountButton(owner());
}

void CefGeneralView::googleLogin(bool inBrowser)
{
    if (!inBrowser) {
        // The hosting sign-in dialog runs the Google sign-in.
        emit cefGoogleLogin(false);
        return;
    }
    startGoogleSignIn();
}

// Runs the Google sign-in in the system browser; the outcome comes back later through the signals
// of m_google.
void CefGeneralView::startGoogleSignIn()
{
    if (LoopbackSignIn::googleClientId().isEmpty()) {
        CustomMsgBox::showInformation(this, tr("Account Login"), tr("Google sign-in is not available in this build."));
        return;
    }
    // Created once and reused, so its signals are connected a single time; connecting on every
    // attempt would handle one reply several times.
    if (!m_google) {
        m_google = new LoopbackSignIn(this);
        connect(m_google, &LoopbackSignIn::exchanged, this, &CefGeneralView::googleExchanged);
        connect(m_google, &LoopbackSignIn::exchangeFailed, this, [this] {
            CustomMsgBox::showInformation(this, tr("Login In"), tr("Login failed, please login again."));
        });
    }
    // Listening has to succeed before the browser opens, otherwise the reply would have nowhere to
    // arrive.
    if (!m_google->listen()) {
        CustomMsgBox::showInformation(this, tr("Login In"), tr("Login failed, please login again."));
        return;
    }
    QDesktopServices::openUrl(m_google->googleAuthUrl());
}

// Tells the page first, then signs the program in with the same body, whose "data" wrapper
// parseSignInReply removes. The window is brought forward in either case, because the user was
// last in the browser.
void CefGeneralView::googleExchanged(const QByteArray& body)
{
    const QJsonObject data = QJsonDocument::fromJson(body).object().value(QStringLiteral("data")).toObject();
    // Compact JSON is a valid JavaScript expression, so the account goes in as an object without
    // quoting; a body without "data" sends an empty object.
    runJavaScript(QStringLiteral("app.$bus.$emit(\"signInSuccess\",")
                  + QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)) + QLatin1Char(')'));
    const bool ok = applySignInReply(QVariant(body));
    if (AppFrame* frame = owner()) {
        bringWindowForward(frame->frameWindow());
        if (ok)
            AccountService::restyleAccountButton(frame);
    }
    setCursor(Qt::ArrowCursor);
}
