#pragma once
// A web page of the service (cloud documents, gallery, cloud open and save
// pages, sign-in, account centre). Only addresses of the endpoint table's
// hosts load, and only those pages see the program's web bridge.
#include <QByteArray>
#include <QPointer>
#include <QString>

#include "CefBrowserBase.h"

class MainWindow;
struct SignInRecord;

class CefGeneralView : public CefBrowserBase
{
    Q_OBJECT
public:
    // type: 1 sign-in, 2 cloud documents / cloud save, 3 gallery, 4 cloud open, 9 account centre.
    CefGeneralView(QWidget* parent, MainWindow* owner, int type, const QString& address);
    ~CefGeneralView() override;

    // Hands the document's save name to the page (cloud save page).
    void sendFileNameToPage(const QString& fileName);
    // Runs the script only while the page is one of the service's.
    void runJavaScript(const QString& script);

    // Refuses addresses outside the endpoint table's hosts.
    void loadUrl(const QString& address);
    // Loads the view's own kept address again (nothing before the browser exists).
    void reloadPageUrl();

    // Fills `into` from the account JSON of a sign-in reply; false when the
    // text is no JSON object or names no user (id and token).
    static bool parseSignInReply(const QByteArray& json, SignInRecord& into, QString* loginType = nullptr);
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
    // Applies an account reply (bytes in the variant) and emits closeSignInDialog.
    bool applySignInReply(const QVariant& reply);
    // The page asks for a sign-in: once while pending, 500 ms later, when shown.
    void userLogin();
    // Analytics the page asks for: "action@label".
    void track(const QByteArray& data);
    // The page hands back user data; only "nick_name" is taken.
    void updateJsUserInfo(const QByteArray& data);
    // false: the hosting sign-in dialog runs the Google sign-in.
    void googleLogin(bool inBrowser);

protected:
    bool acceptsNavigation(const QUrl& url, bool mainFrame) const override;

private:
    QPointer<MainWindow> m_owner;
    CefBridge* bridge() const { return m_bridge; }
};
