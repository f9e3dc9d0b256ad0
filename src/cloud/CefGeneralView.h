#pragma once
// A web page of the service (cloud documents, gallery, cloud open and save
// pages, sign-in, account centre). Only addresses of the endpoint table's
// hosts load, and only those pages see the program's web bridge.
#include <QByteArray>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

#include "CefBrowserBase.h"
#include "CloudPageView.h"

class DownloadManager;
class JXDocument;
class AppFrame;
class JXCloudManager;
class LoopbackSignIn;
struct CommunityRequest;
struct UserInfo;

class CefGeneralView : public CefBrowserBase, public CloudPageView
{
    Q_OBJECT
public:
    // type: 1 sign-in, 2 cloud documents / cloud save, 3 gallery, 4 cloud open, 9 account centre.
    // owner: the window (an AppFrame) the page works for.
    CefGeneralView(QWidget* parent, QWidget* owner, int type, const QString& address);
    ~CefGeneralView() override;

    // Hands the document's save name to the page (cloud save page): cut,
    // cleaned of path and shell characters, ".rmfx" once; empty: nothing.
    void sendFileNameToPage(const QString& fileName) override;
    QWidget* pageWidget() override { return this; }
    QString pageFileName() const { return m_pageFileName; }
    // The last team upload request of the page (its bytes as sent).
    QVariant teamUploadData() const { return m_teamUploadData; }
    // The name as the page gets it (empty when nothing is left of it).
    static QString pageNameOf(const QString& fileName);
    // Asks the page to list its root folder again.
    void refreshCloudFolder();
    // A cloud save of the document ended: the page lists the saved folder again.
    void refreshAfterCloudSave(const QString& fileName, bool succeeded, const QString& remotePath);
    // The page's folder of a saved remote path: its folder below "/Personal/" ("a/" for "/Personal/a/b.rmfx").
    static QString savedFolderOf(const QString& remotePath);
    // The remote path of a page's upload request as the cloud folder (below
    // the user's root) and the file name; false for a path that is no plain
    // "/folder/.../name" (empty parts, "." or "..").
    static bool splitUploadPath(const QString& remotePath, QString* folder, QString* fileName);
    // While one community operation runs, the pages' next requests are dropped.
    static bool s_communityBusy;
    // Runs the script only while the page is one of the service's.
    void runJavaScript(const QString& script);

    // Refuses addresses outside the endpoint table's hosts.
    void loadUrl(const QString& address);
    // Loads the view's own kept address again (nothing before the browser exists).
    void reloadPageUrl();

    // What an account reply gives besides the user record.
    struct SignInExtras
    {
        QString loginType;         // "login_type" of the page's reply
        QString googleAccessToken; // "googleAccessToken", or "google_more"."access_token"
    };
    // Fills `into` from the account JSON of a sign-in reply (a code-exchange
    // reply holds it in "data"); false, `into` unchanged, when the text is no
    // JSON object or names no user (id and token).
    static bool parseSignInReply(const QByteArray& json, UserInfo& into, SignInExtras* extras = nullptr);
    // The success event and method recorded for a login kind; false: none.
    static bool signInSuccessEvent(const QString& kind, const char** event, const char** method);
    // The three scripts that hand the user-info JSON to the page.
    static QStringList userInfoScripts(const QString& json);
    // The Google sign-in of the view itself (null before the first one).
    LoopbackSignIn* googleSignIn() const { return m_google; }
    // The login kind derived from a user name ("wx..." weixin, "gg..." google, ...).
    static QString loginKindOf(const QString& userName);
    // The text as a JavaScript single-quoted string's content.
    static QString jsSingleQuoted(const QString& text);
    // While a sign-in dialog is on screen, pages' requests to sign in are dropped.
    static bool s_signInDialogShown;

signals:
    void viewFinished();
    void isLoadViewErro();
    // The page tracked the QQ or Weibo sign-in.
    void qqLoginClick();
    // A sign-in reply was applied; the dialog holding the view closes.
    void closeSignInDialog();
    void cefGoogleLogin(bool inBrowser);

public slots:
    // Loads the page's own address again after a sign-in or sign-out.
    void refresh(bool signedIn);
    // Stores the page's three layout values ("a@b@c").
    void updateLayout(const QString& layout);
    void viewLoadFinish();
    void cefViewLoadErro();
    // Passes the user record to the page's script.
    void sendUserInfo();
    // The sign-in page's account JSON after a successful sign-in.
    void signInSuccess(const QByteArray& reply);
    // Applies a Google code-exchange reply (bytes in the variant): signs in
    // and emits closeSignInDialog, or tells the user it failed.
    bool applySignInReply(const QVariant& reply);
    // The page asks for a sign-in: once while pending, 500 ms later, when shown.
    void userLogin();
    // Analytics the page asks for: "action@label".
    void track(const QByteArray& data);
    // The page hands back user data; only "nick_name" is taken.
    void updateJsUserInfo(const QByteArray& data);
    // true: the view's own Google sign-in in the system browser; false: the
    // hosting sign-in dialog runs it.
    void googleLogin(bool inBrowser);
    // After each page load: the active document's name to the page.
    void setFileNameAfterLoad();
    // "1": the page's right-hand New button, else the centre one.
    void newCloudFile(const QString& data);
    // The page changed the cloud files: the other cloud views list them again.
    void cloudFileUpdate();
    // Saves the active document into the personal cloud at the page's path.
    void cloudFileUpload(const QByteArray& data);
    // The page's team upload request, kept as it came (the team save itself
    // runs from the window's Save As page).
    void cloudTeamUpload(const QByteArray& data);
    // A community, template or cloud file request of the page (JSON).
    void communityFileOperate(const QByteArray& data);

protected:
    bool acceptsNavigation(const QUrl& url, bool mainFrame) const override;

private:
    void communityDownloaded(const QFileInfo& file, const QString& sentETag, const QString& eTag);
    void communityDownloadError(uint code);
    void judgeOpened(const QString& cloudPath);
    void openCommunityFile(const QFileInfo& file, const QString& eTag);
    bool activateIfOpen(const QString& cloudPath);
    void runFollowUp(bool alreadyOpen);
    void saveClonedTemplate(JXDocument* doc);
    void notBuilt(const QString& command);
    void unlockPage();
    void endCommunityOperation();

    // The owner as a frame; null once it is gone.
    AppFrame* owner() const;
    // The cloud manager holding the user (the owner's, else the program's).
    JXCloudManager* cloud() const;
    bool applyAccount(const QByteArray& json, QString* kind);
    void startGoogleSignIn();
    void googleExchanged(const QByteArray& body);

    QPointer<QWidget> m_owner;
    QString m_pageFileName;
    QVariant m_cloudUploadData;
    QVariant m_teamUploadData;
    std::unique_ptr<CommunityRequest> m_community;
    DownloadManager* m_download = nullptr;
    bool m_awaitingDownload = false;
    LoopbackSignIn* m_google = nullptr;
    CefBridge* bridge() const { return m_bridge; }
};
