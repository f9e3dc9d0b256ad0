/*
 * Receives the calls that a web page makes into the program and passes them on as Qt signals. Each
 * slot first asks for the address of the page now shown and does nothing for a page that is not
 * accepted, apart from logging the refusal and, where a value is expected, returning an empty one.
 * Most slots then only emit a signal, so the work is done by whoever is connected. The layout
 * texts are the exception: they are checked and kept in the configuration, and later handed back
 * to the page as one string.
 */
#include "JXWebAccept.h"

#include "CefBrowserBase.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "RuningLog.h"

namespace {
// Prefers the configuration set for documents and falls back to the shared instance. Reading and
// writing the layout texts both go through here, so they use the same choice.
JXConfig& webAcceptConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }
} // namespace

// Takes a function instead of a fixed address, because the page can navigate during this object's
// life.
JXWebAccept::JXWebAccept(std::function<QUrl()> pageUrl, QObject* parent) : QObject(parent), m_pageUrl(std::move(pageUrl))
{
}

void JXWebAccept::setVariant(const QVariant& value)
{
    if (m_variant != value)
        m_variant = value;
}

// Either test is enough: an address on the allowed list or a local page.
bool JXWebAccept::isTrustedOrigin(const QUrl& url)
{
    return CefBrowserBase::isAllowedUrl(url) || CefBrowserBase::isLocalPage(url);
}

// The three texts are later joined with "@", so a text containing one would shift the parts: "a@b"
// would read as two values. Up to 64 characters are accepted, and an empty text passes.
bool JXWebAccept::isLayoutValue(const QString& text)
{
    if (text.size() > 64 || text.contains(QLatin1Char('@')))
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// Asks for the page address on each call, so the answer follows navigation. Without a page
// function an empty address is tested. The log gets only the slot and the host, which keeps paths
// and queries out of it.
bool JXWebAccept::trusted(const char* slot) const
{
    const QUrl page = m_pageUrl ? m_pageUrl() : QUrl();
    if (isTrustedOrigin(page))
        return true;
    RuningLog::errorLog(QStringLiteral("web bridge: %1 refused for a page of host \"%2\"")
                            .arg(QLatin1String(slot), page.host()));
    return false;
}

void JXWebAccept::jsCallUserInfo()
{
    if (trusted("jsCallUserInfo"))
        emit sendUserInfo(true);
}

void JXWebAccept::jsCallUpdateUserInfo(const QVariant& data)
{
    if (trusted("jsCallUpdateUserInfo"))
        emit updateUserInfo(data);
}

void JXWebAccept::jsCallOpenUrl(const QVariant& value)
{
    if (trusted("jsCallOpenUrl"))
        emit openUrl(value);
}

void JXWebAccept::jsCallUserSignOut()
{
    if (trusted("jsCallUserSignOut"))
        emit userSignOut();
}

void JXWebAccept::jsCallUserLogin()
{
    if (trusted("jsCallUserLogin"))
        emit userLogin();
}

// A refused page gets an empty string, not an invalid value, so the result is text either way.
QVariant JXWebAccept::jsCallLoadFinished()
{
    if (!trusted("jsCallLoadFinished"))
        return QVariant(QString());
    return QVariant(m_loadText);
}

void JXWebAccept::jsCallUpdateData()
{
    if (trusted("jsCallUpdateData"))
        emit updateData();
}

QVariant JXWebAccept::jsCallLoadFinishedToWebLayout()
{
    if (!trusted("jsCallLoadFinishedToWebLayout"))
        return QVariant(QString());
    const QStringList& v = webAcceptConfig().webLayoutTexts;
    // Missing entries read as empty strings, so the result has two separators in any case: "@@"
    // when nothing is stored, "a@b@" for "a", "b" and an empty third text.
    return QVariant(v.value(0) + QLatin1Char('@') + v.value(1) + QLatin1Char('@') + v.value(2));
}

void JXWebAccept::jsCallUpdateLayout(const QVariant& layoutMode, const QVariant& second, const QVariant& third)
{
    if (!trusted("jsCallUpdateLayout"))
        return;
    const QStringList texts{layoutMode.toString(), second.toString(), third.toString()};
    // All three texts are checked before anything is stored, so one bad value leaves the earlier
    // layout whole.
    for (const QString& t : texts) {
        if (!isLayoutValue(t)) {
            RuningLog::errorLog(QStringLiteral("web bridge: layout values refused"));
            return;
        }
    }
    webAcceptConfig().webLayoutTexts = texts;
}

void JXWebAccept::jsCallCommunityFileOperate(const QVariant& value)
{
    if (trusted("jsCallCommunityFileOperate"))
        emit communityFileOperate(value);
}

void JXWebAccept::jsCallTeamFileOperate(const QVariant& value)
{
    // Team files go the same way as community files.
    if (trusted("jsCallTeamFileOperate"))
        emit communityFileOperate(value);
}

void JXWebAccept::jsCallCloudFileUpload(const QVariant& data)
{
    if (trusted("jsCallCloudFileUpload"))
        emit cloudFileUpload(data);
}

void JXWebAccept::jsCallTeamFileUpload(const QVariant& data)
{
    if (trusted("jsCallTeamFileUpload"))
        emit TeamFileUpload(data);
}

// Unlike the two load-finished slots, a refusal here gives an invalid value rather than an empty
// string.
QVariant JXWebAccept::getWebUserInfo()
{
    if (!trusted("getWebUserInfo"))
        return QVariant();
    return m_userInfo;
}

void JXWebAccept::jsCallPhotoFileOperate(const QVariant& value)
{
    if (trusted("jsCallPhotoFileOperate"))
        emit photoFileOperate(value);
}

void JXWebAccept::jsCallLoginClick(const QVariant& type)
{
    if (trusted("jsCallLoginClick"))
        emit webSignInClick(type);
}

void JXWebAccept::jsCallThirdLoginClick(const QVariant& type)
{
    if (trusted("jsCallThirdLoginClick"))
        emit webSignInThirdClick(type);
}

void JXWebAccept::jsCallPcOpenBrowserToLoginGoogle()
{
    if (trusted("jsCallPcOpenBrowserToLoginGoogle"))
        emit webSignInGoogle();
}

void JXWebAccept::jsCallUpload(const QVariant& value)
{
    if (!trusted("jsCallUpload"))
        return;
    // The value is kept in m_variant before the signal goes out. The signal is emitted even when
    // the page sends the same value again, because only the assignment is skipped then.
    setVariant(value);
    emit webSignInSuccess(m_variant);
}

void JXWebAccept::jsCallToPageSignup()
{
    if (trusted("jsCallToPageSignup"))
        emit webSignUpJumpPage();
}

void JXWebAccept::jsCallSignUpClick(const QVariant& type, const QVariant& describe)
{
    if (trusted("jsCallSignUpClick"))
        emit webSignUpClick(type, describe);
}

void JXWebAccept::jsCallSignUpSuccess(const QVariant& type)
{
    if (trusted("jsCallSignUpSuccess"))
        emit webSignUpSuccess(type);
}

void JXWebAccept::jsCallTrack(const QVariant& type)
{
    if (trusted("jsCallTrack"))
        emit webSignUpActions(type);
}

void JXWebAccept::jsCallViewShow()
{
    if (trusted("jsCallViewShow"))
        emit loginViewShow();
}

void JXWebAccept::jsCallNewCloudFile(const QVariant& value)
{
    if (trusted("jsCallNewCloudFile"))
        emit cloudFileNewFile(value);
}

void JXWebAccept::jsCallWebVersion(const QVariant& value)
{
    if (trusted("jsCallWebVersion"))
        emit clearWebCache(value);
}
