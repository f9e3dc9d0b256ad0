#pragma once
// The service's sign-in page in a web dialog. The page signs the user in and
// hands the account reply to its view, which closes the dialog. Google
// sign-in runs in the system browser through LoopbackSignIn.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include "WebFloatDialog.h"

class CefGeneralView;
class LoopbackSignIn;

class WebLoginDialog : public WebFloatDialog
{
    Q_OBJECT
public:
    explicit WebLoginDialog(QWidget* parent);
    ~WebLoginDialog() override;

    void showHomePage();
    static QUrl signInUrl();
    // Whether the system's pretty name hides the Home button (Ubuntu 20.04 and later).
    static bool hidesHomeFor(const QString& prettyName);

    CefGeneralView* view() const { return m_view; }
    bool isPageShown() const { return m_pageShown; }
    bool isLightStrip() const { return m_lightStrip; }
    // The strip's fill and width (device-independent) for the current state.
    QColor stripColor() const;
    int stripWidthUnits() const;

    // Google sign-in in the system browser (one loopback listener per dialog).
    LoopbackSignIn* loopback() const { return m_loopback; }
    // Starts listening for an attempt; false when no client id is set or no port binds.
    bool listenForGoogle();
    // The page script of the code hand-over ("getAccessToken").
    static QString accessTokenScript(const QString& code, const QString& redirectUri);

public slots:
    void hideTopButton(bool inBrowser);
    void googleLoginSuccess(const QVariant& reply);
    void setViewWidth();
    void qqLogin();

signals:
    // The code exchange answered with success: the page's hand-over script,
    // run before the account is applied.
    void accessTokenDispatched(const QString& script);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void exchangeFinished(const QByteArray& body);
    void exchangeFailed();
    void dispatchAccessToken();

    // The window the sign-in serves (an AppFrame).
    QPointer<QWidget> m_mainWindow;
    CefGeneralView* m_view = nullptr;
    LoopbackSignIn* m_loopback = nullptr;
    bool m_pageShown = false;
    bool m_lightStrip = false;
    int m_stripWidth = 280;
};
