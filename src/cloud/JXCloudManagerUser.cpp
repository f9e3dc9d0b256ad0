// The signed-in user: the record, the one signed-in state, the saved
// sign-in, the start-up token check and the user-info JSON for pages.
#include "JXCloudManager.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "AppFrame.h"
#include "CloudRequest.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "JXView.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"
#include "SignInRecord.h"

// In milliseconds, read anew for each refresh. A transfer that stalls this long is aborted, which
// still finishes the reply and so still leads to tokenChecked.
int JXCloudManager::s_refreshTimeoutMs = 30000;

// The static cast is unchecked: it holds only while the live CloudForCanvas is in fact a
// JXCloudManager. A null pointer passes through as null.
JXCloudManager* JXCloudManager::live()
{
    return static_cast<JXCloudManager*>(CloudForCanvas::live());
}

JXCloudManager* JXCloudManager::of(const AppFrame* frame)
{
    return frame ? static_cast<JXCloudManager*>(frame->get<CloudForCanvas>()) : nullptr;
}

// Created on first use and owned by this object. requestTeamFileNext reads m_netManager directly
// and returns false while none exists.
QNetworkAccessManager* JXCloudManager::netManager()
{
    if (!m_netManager)
        m_netManager = new CappedNetworkAccessManager(this);
    return m_netManager;
}

// Depends on the signed-in state and not on the name alone, because restoreSavedSignIn fills in
// the name before the token has been checked.
QString JXCloudManager::cloudRoot() const
{
    return m_isLogin ? m_userInfo.userName : QString();
}

// Gives "ann/Personal/" for the user "ann". The name is tested as well, since an empty one would
// yield "/Personal/".
QString JXCloudManager::personalRootFolder() const
{
    return m_isLogin && !m_userInfo.userName.isEmpty() ? m_userInfo.userName + QStringLiteral("/Personal/") : QString();
}

QString JXCloudManager::teamRootFolder() const
{
    return m_isLogin && !m_userInfo.userName.isEmpty() ? m_userInfo.userName + QStringLiteral("/Team/") : QString();
}

void JXCloudManager::resetCloudFolders()
{
    personalCloudDir = personalRootFolder();
    teamCloudDir = teamRootFolder();
}

// The only place in the code here that changes m_isLogin. The folders are reset on each call and
// before the signal, so listeners of loginChanged already see the new ones; the signal goes out
// only on a real change.
void JXCloudManager::setLogin(bool signedIn)
{
    const bool changed = m_isLogin != signedIn;
    m_isLogin = signedIn;
    resetCloudFolders();
    if (changed)
        emit loginChanged(signedIn);
}

// The counterpart of takeSaved: a field added to one needs its line in the other, or it is lost
// over a restart. The access token is stored under the name signInToken.
SignInRecord JXCloudManager::savedForm(const UserInfo& info)
{
    SignInRecord r;
    r.userId = info.userId;
    r.nickName = info.nickName;
    r.userName = info.userName;
    r.email = info.email;
    r.vtId = info.vtId;
    r.token = info.token;
    r.refreshToken = info.refreshToken;
    r.signInToken = info.accessToken;
    r.maxStorage = info.maxStorage;
    r.usedStorage = info.usedStorage;
    r.mobile = info.mobile;
    r.avatar = info.avatar;
    // Takes the last path segment without the query, so a path and query of "/img/a.png?v=2" give
    // "a.png".
    r.avatarFile = QFileInfo(QUrl(info.avatarUrl).path()).fileName();
    r.avatarUrl = info.avatarUrl;
    r.lastLoginType = info.lastLoginType;
    return r;
}

void JXCloudManager::takeSaved(const SignInRecord& saved, UserInfo& into)
{
    // An empty saved value leaves its field as it was.
    auto take = [](const QString& from, QString& to) {
        if (!from.isEmpty())
            to = from;
    };
    take(saved.userId, into.userId);
    take(saved.nickName, into.nickName);
    take(saved.userName, into.userName);
    take(saved.email, into.email);
    take(saved.vtId, into.vtId);
    take(saved.token, into.token);
    take(saved.refreshToken, into.refreshToken);
    take(saved.signInToken, into.accessToken);
    take(saved.avatar, into.avatar);
    take(saved.avatarUrl, into.avatarUrl);
    take(saved.lastLoginType, into.lastLoginType);
    // For the numbers zero plays the part of the empty string: it means nothing was saved and
    // leaves the field alone.
    if (saved.maxStorage > 0)
        into.maxStorage = saved.maxStorage;
    if (saved.usedStorage > 0)
        into.usedStorage = saved.usedStorage;
    if (saved.mobile != 0)
        into.mobile = saved.mobile;
}

// A failed save is only logged; the user stays signed in for this run.
void JXCloudManager::saveSignIn() const
{
    if (!savedForm(m_userInfo).save())
        RuningLog::errorLog(QStringLiteral("sign-in: the sign-in could not be saved"));
}

// The record is replaced first, because saveSignIn and setLogin both read it. siginSuccess is
// emitted on each call, while loginChanged stays silent if someone was signed in already.
void JXCloudManager::signIn(const UserInfo& info)
{
    m_userInfo = info;
    // Emptied so that theme ids and files gathered under an earlier user do not carry over to this
    // one.
    config().cloudThemeIds.clear();
    config().cloudThemeFiles.clear();
    saveSignIn();
    // The folders follow the new user even when the state itself stays.
    setLogin(true);
    emit siginSuccess();
}

void JXCloudManager::signOut()
{
    // Aborting still makes the reply finish, so the handler in refreshUserToken runs and reports
    // through tokenChecked, without a new token.
    if (m_refreshReply)
        m_refreshReply->abort();
    UserInfo& u = m_userInfo;
    // Both this flag and the name must be taken before the loop clears the fields: the flag
    // decides whether the saved record is touched, the name goes into the log line.
    const bool known = !u.userId.isEmpty() || !u.token.isEmpty();
    const QString user = u.userName;
    for (QString* field : {&u.token, &u.avatar, &u.avatarUrl, &u.nickName, &u.userName, &u.email, &u.vtId,
                           &u.accessToken})
        field->clear();
    u.expiresIn = 0;
    if (known) {
        // The saved sign-in is blanked and its tokens removed.
        if (!SignInRecord().save())
            RuningLog::log(QStringLiteral("sign out: the saved sign-in could not be cleared"));
        RuningLog::log(QStringLiteral("signed out ") + user);
    }
    // Done last, so that listeners of loginChanged find the fields already cleared.
    setLogin(false);
}

// Changes the name in memory and in the saved sign-in. It returns false, with nothing changed,
// when no one is signed in or the name is empty.
bool JXCloudManager::setNickName(const QString& nickName)
{
    if (!m_isLogin || nickName.isEmpty())
        return false;
    m_userInfo.nickName = nickName;
    saveSignIn();
    return true;
}

// Fills m_userInfo but signs no one in; checkTokenExpiry decides that afterwards. The result tells
// only whether the record could be read.
bool JXCloudManager::restoreSavedSignIn(const QString& path)
{
    SignInRecord saved;
    const bool read = SignInRecord::restore(saved, path);
    takeSaved(saved, m_userInfo);
    return read;
}

// Reads the "exp" claim without checking the signature. It returns -1 for text with no dot in it,
// 0 when the payload has no usable expiry, and otherwise the time in seconds. The caller ignores
// -1 but tries a refresh on 0.
qint64 JXCloudManager::tokenExpiry(const QString& token)
{
    // Empty parts are kept so that the payload stays at index 1 even if the part before it is
    // empty.
    const QStringList parts = token.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return -1;
    // The payload is base64url JSON, padded or not.
    const QByteArray payload = QByteArray::fromBase64(parts.at(1).toLatin1().trimmed(), QByteArray::Base64UrlEncoding);
    const QJsonDocument json = QJsonDocument::fromJson(payload);
    if (!json.isObject())
        return 0;
    const QJsonValue exp = json.object().value(QStringLiteral("exp"));
    if (!exp.isDouble())
        return 0;
    const double value = exp.toDouble();
    // The negated comparison also rejects NaN. The upper limit keeps the value within the whole
    // numbers a double holds exactly and well inside qint64.
    if (!(value > 0) || value > 9.0e15)
        return 0;
    return qint64(value);
}

// Decides at start-up whether the restored token still serves. A negative time means the system
// clock. One tokenChecked follows each call, either from here or from the refresh handler.
void JXCloudManager::checkTokenExpiry(qint64 now)
{
    bool pending = false;
    if (!m_userInfo.userName.isEmpty() && !m_userInfo.token.isEmpty()) {
        m_userInfo.accountName = m_userInfo.userName;
        const qint64 exp = tokenExpiry(m_userInfo.token);
        if (exp >= 0) {
            if (now < 0)
                now = QDateTime::currentSecsSinceEpoch();
            // 172800 seconds are two days. With now at 1000000, an expiry of 1172801 signs the
            // user in, while 1172800 or less asks for a new token first.
            if (now < exp && exp - now > 172800)
                setLogin(true);
            else
                pending = refreshUserToken();
        }
    }
    config().vtId = m_userInfo.vtId;
    // While a refresh is under way its handler emits the signal instead; emitting here too would
    // report the check twice.
    if (!pending)
        emit tokenChecked(m_isLogin, false);
}

// Asks the user service for a new token. True means a request is running and tokenChecked will
// follow; on false the caller has to report the result itself.
bool JXCloudManager::refreshUserToken()
{
    // A running reply blocks a second request, so there is at most one refresh at a time.
    if (m_isLogin || m_refreshReply || m_userInfo.userId.isEmpty() || m_userInfo.token.isEmpty())
        return false;
    const QString base = SensitiveData::s_cn_userapi;
    if (base.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("---refreshUserToken error: no user API address is set up"));
        return false;
    }
    const QUrl url(SensitiveData::join(base, QStringLiteral("api/user/"))
                       + QString::fromLatin1(QUrl::toPercentEncoding(m_userInfo.userId)) + QStringLiteral("/refresh"),
                   QUrl::StrictMode);
    if (!url.isValid())
        return false;
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token);
    request.setTransferTimeout(s_refreshTimeoutMs);
    QNetworkReply* reply = netManager()->post(request, QByteArray());
    m_refreshReply = reply;
    // Compared in the handler with the token held then, to notice a sign-out or another sign-in
    // during the request.
    const QString before = m_userInfo.token;
    connect(reply, &QNetworkReply::finished, this, [this, reply, before] {
        reply->deleteLater();
        // Cleared before any signal goes out, so a listener of tokenChecked may start another
        // refresh.
        m_refreshReply.clear();
        // A body that is not JSON reads as an empty object and ends as an empty token, which is
        // not accepted.
        const QJsonValue data = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("data"));
        const QString token = data.isObject() ? data.toObject().value(QStringLiteral("token")).toString() : QString();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool refreshed = false;
        if (status != 200)
            RuningLog::errorLog(QStringLiteral("---refreshUserToken error ") + QString::number(status));
        else if (!token.isEmpty() && token != QLatin1String("Expired token") && m_userInfo.token == before) {
            // Only for the user it was asked for (a sign-out or sign-in meanwhile wins).
            m_userInfo.token = token;
            // If the service sends the old token back, nothing is saved and no one is signed in.
            refreshed = token != before;
        }
        if (refreshed) {
            saveSignIn();
            setLogin(true);
        }
        // Emitted after failures as well, so whoever waits for the check gets an answer.
        emit tokenChecked(m_isLogin, refreshed);
    });
    return true;
}

// Builds the compact JSON handed to pages. The tokens are included only for a signed-in user and
// only when asked for; signed out, the argument has no effect.
QString JXCloudManager::buildUserInfoJson(bool withTokens) const
{
    const UserInfo& u = m_userInfo;
    const bool home = JXVersion::s_langPackingID == 4;
    QJsonObject o;
    o.insert(QStringLiteral("nick_name"), u.nickName);
    o.insert(QStringLiteral("lastLoginType"), u.lastLoginType);
    o.insert(QStringLiteral("isLangCHN"), home);
    o.insert(QStringLiteral("lang"), JXVersion::langBrev().toUpper());
    o.insert(QStringLiteral("aws"), !home);
    o.insert(QStringLiteral("version"), QStringLiteral("10.0.2"));
    o.insert(QStringLiteral("isNewUser"), JXView::s_isFirstUse);
    if (m_isLogin) {
        // Sent as the text "true" or "false", not as a JSON boolean like isLangCHN, so a page has
        // to compare strings.
        o.insert(QStringLiteral("islogin"), QStringLiteral("true"));
        o.insert(QStringLiteral("email"), u.userName);
        o.insert(QStringLiteral("user_id"), u.userId);
        o.insert(QStringLiteral("user_name"), u.userName);
        o.insert(QStringLiteral("mobile"), QString::number(u.mobile));
        o.insert(QStringLiteral("max_storage"), u.maxStorage);
        // The avatar address stands in when no avatar value is set.
        o.insert(QStringLiteral("avatar"), u.avatar.isEmpty() ? u.avatarUrl : u.avatar);
        o.insert(QStringLiteral("vt_id"), u.vtId);
        o.insert(QStringLiteral("expires_in"), u.expiresIn);
        if (withTokens) {
            o.insert(QStringLiteral("token"), u.token);
            o.insert(QStringLiteral("access_token"), u.accessToken);
        }
    } else {
        o.insert(QStringLiteral("islogin"), QStringLiteral("false"));
        // Signed out, the user name and mobile number are still passed on if the record is marked
        // as checked.
        if (u.checked) {
            o.insert(QStringLiteral("email"), u.userName);
            o.insert(QStringLiteral("mobile"), QString::number(u.mobile));
        }
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
