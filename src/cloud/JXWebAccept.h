#pragma once
// An older page bridge object: a page's jsCall slots become signals of the
// object, or answer with a stored value. Every slot first asks for the
// calling page's address and does nothing unless it is a trusted origin (an
// endpoint-table host or one of the program's local page folders). Nothing in
// the program creates it; the embedded browser's handler took its place.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class JXWebAccept : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant variant READ variant WRITE setVariant)
public:
    // pageUrl gives the address of the page that calls, asked in every slot.
    explicit JXWebAccept(std::function<QUrl()> pageUrl, QObject* parent = nullptr);

    QVariant variant() const { return m_variant; }
    void setVariant(const QVariant& value);
    void setUserInfo(const QVariant& info) { m_userInfo = info; }
    void setLoadText(const QString& text) { m_loadText = text; }

    // Whether a page at url may use this object.
    static bool isTrustedOrigin(const QUrl& url);
    // A layout value the record takes: at most 64 characters, no "@" (the
    // separator of the joined answer) and no control characters.
    static bool isLayoutValue(const QString& text);

signals:
    void sendUserInfo(bool isRunJs = true);
    void updateUserInfo(QVariant data);
    void openUrl(QVariant variant);
    void userSignOut();
    void communityFileOperate(QVariant value);
    void cloudFileUpload(QVariant value);
    void TeamFileUpload(QVariant value);
    void userLogin();
    void updateData();
    void photoFileOperate(QVariant value);
    void loginViewShow();
    void cloudFileNewFile(QVariant value);
    void clearWebCache(QVariant value);
    void webSignInClick(QVariant type);
    void webSignInThirdClick(QVariant variant);
    void webSignInGoogle();
    void webSignInSuccess(QVariant variant);
    void webSignUpJumpPage();
    void webSignUpClick(QVariant variant, QVariant describe);
    void webSignUpSuccess(QVariant variant);
    void webSignUpActions(QVariant variant);

public slots:
    void jsCallUserInfo();
    void jsCallUpdateUserInfo(const QVariant& data);
    void jsCallOpenUrl(const QVariant& value);
    void jsCallUserSignOut();
    void jsCallUserLogin();
    QVariant jsCallLoadFinished();
    void jsCallUpdateData();
    QVariant jsCallLoadFinishedToWebLayout();
    void jsCallUpdateLayout(const QVariant& layoutMode, const QVariant& second, const QVariant& third);
    void jsCallCommunityFileOperate(const QVariant& value);
    void jsCallTeamFileOperate(const QVariant& value);
    void jsCallCloudFileUpload(const QVariant& data);
    void jsCallTeamFileUpload(const QVariant& data);
    QVariant getWebUserInfo();
    void jsCallPhotoFileOperate(const QVariant& value);
    void jsCallLoginClick(const QVariant& type);
    void jsCallThirdLoginClick(const QVariant& type);
    void jsCallPcOpenBrowserToLoginGoogle();
    void jsCallUpload(const QVariant& value);
    void jsCallToPageSignup();
    void jsCallSignUpClick(const QVariant& type, const QVariant& describe);
    void jsCallSignUpSuccess(const QVariant& type);
    void jsCallTrack(const QVariant& type);
    void jsCallViewShow();
    void jsCallNewCloudFile(const QVariant& value);
    void jsCallWebVersion(const QVariant& value);

private:
    // True when the calling page is trusted; logs and refuses otherwise.
    bool trusted(const char* slot) const;

    QVariant m_userInfo;
    QString m_loadText;
    QVariant m_variant;
    std::function<QUrl()> m_pageUrl;
};
