#pragma once
// The service's sign-in page in a web dialog. The page signs the user in and
// hands the account reply to its view, which closes the dialog. Google
// sign-in runs in the system browser: a listener on the loopback interface
// takes the redirect (one request with this attempt's random state), and the
// service exchanges the code, with the attempt's PKCE verifier.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include "WebFloatDialog.h"

class CefGeneralView;
class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class QTcpSocket;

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

    // Google sign-in. The client id is a build setting; empty: not offered.
    static QString s_googleClientId;
    // Port of the loopback listener (12345; tests use 0 for any free port).
    static quint16 s_loopbackPort;
    // The longest wait for the service's answer to the code exchange (30000 ms).
    static int s_exchangeTimeoutMs;
    // Starts listening for this attempt (new state and verifier); false when
    // the port cannot be bound or no client id is set.
    bool listenForGoogle();
    // The browser address of this attempt.
    QUrl googleAuthUrl() const;
    QString attemptState() const { return m_state; }
    QString codeVerifier() const { return m_verifier; }
    static QString codeChallenge(const QString& verifier);
    quint16 listeningPort() const;
    QString authCode() const { return m_authCode; }
    QString redirectUri() const { return m_redirectUri; }
    // The page script of the code hand-over ("getAccessToken").
    static QString accessTokenScript(const QString& code, const QString& redirectUri);
    // The loopback answer for a complete request head: the status line, and
    // the code when the request is this attempt's redirect.
    struct LoopbackAnswer
    {
        int status = 404;
        QString code;
    };
    LoopbackAnswer answerFor(const QByteArray& head) const;
    static QByteArray successPage();
    static QByteArray httpResponse(int status, const QByteArray& body);

public slots:
    void hideTopButton(bool inBrowser);
    void googleLoginSuccess(const QVariant& reply);
    void listenFinished();
    void halvexPostFinished();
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
    void readLoopbackRequest();
    void exchangeGoogleCode();
    void dispatchAccessToken();
    void stopListening();

    // The window the sign-in serves (an AppFrame).
    QPointer<QWidget> m_mainWindow;
    CefGeneralView* m_view = nullptr;
    QTcpServer* m_server = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    bool m_pageShown = false;
    bool m_lightStrip = false;
    int m_stripWidth = 280;
    QString m_authCode;
    QString m_redirectUri;
    QString m_state;
    QString m_verifier;
};
