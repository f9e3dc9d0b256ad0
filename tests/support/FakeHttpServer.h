#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QTcpServer>
#include <QUrl>
#include <QVector>

#include <functional>

class QSslCertificate;
class QSslKey;
class QTcpSocket;

// A scripted HTTP/1.1 service on 127.0.0.1 for network tests.
//     FakeHttpServer server;                   // listens on a free port
//     server.reply("GET", "/api/info", 200, R"({"ok":true})", {{"Content-Type", "application/json"}});
//     manager.get(QNetworkRequest(server.url("/api/info")));
//     server.waitForRequests(1);
//     QCOMPARE(server.requests().at(0).header("authorization"), ...);
// Replies queued for one method and path are used in order; the last one repeats.
// The path may be given with or without its query; method "*" matches any method.
// Unscripted requests get 404.
// FakeHttpServer(FakeHttpServer::Https) speaks TLS with a built-in self-signed
// certificate; trustCertificate() makes the process's default TLS settings accept it.
class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    enum Mode { Http, Https };

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply
    {
        int status = 200;            // 0: close the connection without answering
        QByteArray body;
        Headers headers;
        int delayMs = 0;
        bool chunked = false;        // sent in chunks without a Content-Length
        bool held = false;           // kept back until releaseHeld()
    };

    struct Request
    {
        QByteArray method;
        QByteArray target;           // path with query, as sent
        QByteArray path;             // without the query
        QByteArray query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    explicit FakeHttpServer(QObject* parent = nullptr);
    explicit FakeHttpServer(Mode mode, QObject* parent = nullptr);
    ~FakeHttpServer() override;

    Mode mode() const { return m_mode; }
    static QSslCertificate certificate();
    static QSslKey privateKey();
    static void trustCertificate();

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path = QStringLiteral("/")) const;

    void reply(const QByteArray& method, const QByteArray& path, const Reply& reply);
    void reply(const QByteArray& method, const QByteArray& path, int status, const QByteArray& body,
               const Headers& headers = {}, int delayMs = 0);
    // Reply for anything not scripted (404 by default).
    void setFallback(const Reply& reply) { m_fallback = reply; }
    void clearReplies();
    // Sends the held replies, and from now on sends them at once (until clearReplies()).
    void releaseHeld();

    QVector<Request> requests() const { return m_requests; }
    int requestCount() const { return m_requests.size(); }
    void clearRequests() { m_requests.clear(); }
    // Waits (processing events) until at least n requests arrived.
    bool waitForRequests(int n, int timeoutMs = 5000);

signals:
    void requestReceived(const FakeHttpServer::Request& request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    bool parseOne(QTcpSocket* socket, QByteArray& buffer);
    Reply take(const Request& request);
    void send(QTcpSocket* socket, const Reply& reply, bool keepAlive, bool withBody);

    class Server : public QTcpServer
    {
    public:
        bool tls = false;
    protected:
        void incomingConnection(qintptr descriptor) override;
    };

    Mode m_mode = Http;
    Server m_server;
    QHash<QByteArray, QQueue<Reply>> m_replies;
    Reply m_fallback;
    QList<std::function<void()>> m_held;
    bool m_heldReleased = false;
    QVector<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
