#include "CefGeneralView.h"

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
#include "AppFrame.h"
#include "RuningLog.h"
#include "SignInRecord.h"
#include "WebCommunityHelp.h"
#include "WebViewPlugin.h"

bool CefGeneralView::s_signInDialogShown = false;

CefGeneralView::CefGeneralView(QWidget* parent, QWidget* owner, int type, const QString& address)
    : CefBrowserBase(parent, owner, type, QString()), m_owner(owner)
{
    setObjectName(QStringLiteral("cefGeneralView"));
    loadUrl(address);
    // The cloud document pages list the folder a finished cloud save went to.
    if ((type == 2 || type == 4) && this->owner() && this->owner()->cloudService())
        connect(this->owner()->cloudService(), &JXCloudManager::uploadFinished, this,
                [this](JXDocument* doc, bool ok, const QString& remotePath) {
                    if (doc && JXView::s_documents.contains(doc))
                        refreshAfterCloudSave(doc->fileSaveName(), ok, remotePath);
                });
}

CefGeneralView::~CefGeneralView() = default;

AppFrame* CefGeneralView::owner() const
{
    return AppFrame::ofWindow(m_owner.data());
}

bool CefGeneralView::acceptsNavigation(const QUrl& url, bool mainFrame) const
{
    return isAllowedUrl(url) || (!mainFrame && url.scheme() == QLatin1String("data"));
}

void CefGeneralView::loadUrl(const QString& address)
{
    if (!isAllowedAddress(address)) {
        RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)")
                                .arg(QUrl(address, QUrl::StrictMode).host()));
        return;
    }
    CefBrowserBase::loadUrl(address);
}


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

void CefGeneralView::sendUserInfo()
{
    if (!webView() || !client())
        return;
    const QString json = client()->userInfoJson(sendsToken(viewType()));
    if (json.isEmpty())
        return;
    const QString quoted = jsSingleQuoted(json);
    runJavaScript(QStringLiteral("window.userData = '%1';").arg(quoted));
    runJavaScript(QStringLiteral("app.userInfo = window.userData"));
    runJavaScript(QStringLiteral("app.$store.commit('initUserInfo', '%1')").arg(quoted));
}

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
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return v.toString();
}

bool CefGeneralView::parseSignInReply(const QByteArray& json, SignInRecord& into, QString* loginType)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    QJsonObject o = doc.object();
    // The code exchange wraps the account in "data".
    if (!o.contains(QStringLiteral("token")) && o.value(QStringLiteral("data")).isObject())
        o = o.value(QStringLiteral("data")).toObject();
    SignInRecord r;
    r.token = o.value(QStringLiteral("token")).toString();
    r.userId = idText(o.value(QStringLiteral("user_id")));
    if (r.userId.isEmpty() || r.token.isEmpty())
        return false;
    const QJsonObject vt = o.value(QStringLiteral("vt_info")).toObject();
    r.vtId = idText(vt.value(QStringLiteral("vt_id")));
    r.refreshToken = vt.value(QStringLiteral("refresh_token")).toString();
    r.signInToken = vt.value(QStringLiteral("access_token")).toString();
    r.email = o.value(QStringLiteral("email")).toString();
    r.userName = o.value(QStringLiteral("user_name")).toString();
    r.nickName = o.value(QStringLiteral("nick_name")).toString();
    const QJsonValue mobile = o.value(QStringLiteral("mobile"));
    r.mobile = mobile.isDouble() ? qint64(mobile.toDouble()) : mobile.toString().toLongLong();
    r.avatar = o.value(QStringLiteral("avatar")).toString();
    r.avatarUrl = o.value(QStringLiteral("avatar_url")).toString();
    r.usedStorage = double(qRound64(o.value(QStringLiteral("used_storage")).toDouble())) / 1048576.0;
    r.maxStorage = qMax<qint64>(0, qint64(o.value(QStringLiteral("max_storage")).toDouble()) / 1048576);
    r.lastLoginType = o.value(QStringLiteral("lastLoginType")).toString();
    r.objectRoot = into.objectRoot;
    into = r;
    if (loginType)
        *loginType = o.value(QStringLiteral("login_type")).toString();
    return true;
}

bool CefGeneralView::applySignInReply(const QVariant& reply)
{
    SignInRecord& record = SignInRecord::current();
    QString kind;
    if (!parseSignInReply(reply.toByteArray(), record, &kind)) {
        RuningLog::errorLog(QStringLiteral("sign-in: the account reply could not be read"));
        return false;
    }
    if (!record.save())
        RuningLog::errorLog(QStringLiteral("sign-in: the sign-in could not be saved"));
    if (kind.isEmpty())
        kind = loginKindOf(record.userName);
    DataFormat::data_eventShence("S_Signin_Success", "S_Signin_Method", kind.toUtf8().constData());
    emit closeSignInDialog();
    // A page outside the sign-in dialog signed the user in: the window follows.
    if (!s_signInDialogShown && owner())
        AccountService::accountSignedIn(owner());
    return true;
}

void CefGeneralView::signInSuccess(const QByteArray& reply)
{
    if (!owner())
        return;
    if (!applySignInReply(QVariant(reply))) {
        CustomMsgBox::showInformation(this, tr("Login In"), tr("Failed to login , please try again."));
        reloadPageUrl();
    }
}

void CefGeneralView::userLogin()
{
    if (!isVisible() || s_signInDialogShown || !owner())
        return;
    s_signInDialogShown = true;
    QPointer<QWidget> window = m_owner;
    QTimer::singleShot(500, window, [window] {
        if (AppFrame* frame = AppFrame::ofWindow(window.data()))
            AccountService::signinCloudClicked(frame);
    });
}

void CefGeneralView::track(const QByteArray& data)
{
    const QList<QByteArray> parts = data.split('@');
    const QByteArray action = parts.value(0);
    if (action.isEmpty())
        return;
    if (action == "QQ_Login" || action == "Weibo_Login")
        emit qqLoginClick();
    DataFormat::data_eventShence(action.constData(), parts.size() > 1 ? "label" : nullptr,
                                 parts.size() > 1 ? parts.at(1).constData() : nullptr);
}

void CefGeneralView::updateJsUserInfo(const QByteArray& data)
{
    const QJsonObject o = QJsonDocument::fromJson(data).object();
    if (!o.contains(QStringLiteral("nick_name")) || !JXCloudManager::isSignedIn())
        return;
    SignInRecord& record = SignInRecord::current();
    record.nickName = o.value(QStringLiteral("nick_name")).toString();
    if (!record.save())
        RuningLog::errorLog(QStringLiteral("sign-in: the nick name could not be saved"));
    if (owner())
        AccountService::accountSignedIn(owner());
}

void CefGeneralView::googleLogin(bool inBrowser)
{
    // Both forms run in the system browser through the hosting sign-in dialog.
    emit cefGoogleLogin(inBrowser);
}
