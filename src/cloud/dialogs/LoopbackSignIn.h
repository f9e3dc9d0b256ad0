#pragma once
// A browser sign-in that comes back to the program: a listener on the
// loopback interface (a free port per attempt) takes one redirect carrying
// the attempt's random state, then closes. For Google the code is exchanged
// by the service, with the attempt's PKCE verifier and a time limit.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;

class LoopbackSignIn : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackSignIn(QObject* parent = nullptr);
    ~LoopbackSignIn() override;

    // Google sign-in's client id: the endpoint table's "googleClientId", else
    // the build setting; empty: not offered.
    static QString googleClientId();
    static QString s_googleClientId;
    // Time limit of the code exchange.
    static int s_exchangeTimeoutMs;

    // Starts an attempt (new state and verifier) and listens; false when no
    // port could be bound.
    bool listen();
    // What a sign-in says when listen() failed.
    static QString listenFailedText();
    void stop();
    quint16 port() const;
    QString state() const { return m_state; }
    QString verifier() const { return m_verifier; }
    QString redirectUri() const { return m_redirectUri; }
    QString authCode() const { return m_authCode; }
    static QString codeChallenge(const QString& verifier);
    // Google's authorization address of this attempt.
    QUrl googleAuthUrl() const;

    // The answer to a complete request head: the status, and the code when
    // the request is this attempt's redirect.
    struct Answer
    {
        int status = 404;
        QString code;
    };
    Answer answerFor(const QByteArray& head) const;
    static QByteArray successPage();
    static QByteArray httpResponse(int status, const QByteArray& body);

    // Drive sign-ins: their page exchanges the code itself. Every request is
    // answered with the success page; only a redirect with this attempt's
    // state and a code of the form given (a full-match pattern) counts.
    void setPageExchange(const QString& codePattern);
    bool pageExchange() const { return !m_codePattern.isEmpty(); }

signals:
    // The browser came back with this attempt's code (the listener is closed).
    void codeReceived(const QString& code);
    // The code exchange answered "success": the whole reply body.
    void exchanged(const QByteArray& body);
    // The exchange failed (no address, a network error, a time-out or a refusal).
    void exchangeFailed(const QString& reason);

private slots:
    // The listener's new connections; the code exchange's reply.
    void listenFinished();
    void halvexPostFinished();

private:
    void readRequest();
    void exchangeCode();

    QTcpServer* m_server = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_exchange;
    QString m_state;
    QString m_verifier;
    QString m_redirectUri;
    QString m_authCode;
    QString m_codePattern;
};
