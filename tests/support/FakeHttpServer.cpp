#include "FakeHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Decodes a chunked body; false while incomplete. `consumed` is the bytes used.
bool dechunk(const QByteArray& data, int from, QByteArray* body, int* consumed)
{
    int pos = from;
    body->clear();
    for (;;) {
        const int lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const int size = data.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toInt(&ok, 16);
        if (!ok)
            return false;
        pos = lineEnd + 2;
        if (size == 0) {
            const int end = data.indexOf("\r\n", pos); // trailers end with an empty line
            if (end < 0)
                return false;
            *consumed = end + 2 - from;
            return true;
        }
        if (data.size() < pos + size + 2)
            return false;
        body->append(data.mid(pos, size));
        pos += size + 2;
    }
}
} // namespace

void FakeHttpServer::Server::incomingConnection(qintptr descriptor)
{
    if (!tls) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(FakeHttpServer::certificate());
    socket->setPrivateKey(FakeHttpServer::privateKey());
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    addPendingConnection(socket);
    socket->startServerEncryption();
}

FakeHttpServer::FakeHttpServer(QObject* parent) : FakeHttpServer(Http, parent) {}

FakeHttpServer::FakeHttpServer(Mode mode, QObject* parent) : QObject(parent), m_mode(mode)
{
    m_server.tls = mode == Https;
    m_fallback.status = 404;
    m_fallback.body = "not scripted";
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeHttpServer::~FakeHttpServer() { m_server.close(); }

QUrl FakeHttpServer::url(const QString& path) const
{
    QString p = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    const QString scheme = m_mode == Https ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(p));
}

void FakeHttpServer::reply(const QByteArray& method, const QByteArray& path, const Reply& reply)
{
    m_replies[method.toUpper() + ' ' + path].enqueue(reply);
}

void FakeHttpServer::reply(const QByteArray& method, const QByteArray& path, int status, const QByteArray& body,
                           const Headers& headers, int delayMs)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers = headers;
    r.delayMs = delayMs;
    reply(method, path, r);
}

void FakeHttpServer::clearReplies()
{
    m_replies.clear();
    m_heldReleased = false;
}

void FakeHttpServer::releaseHeld()
{
    m_heldReleased = true;
    const QList<std::function<void()>> held = std::move(m_held);
    m_held.clear();
    for (const auto& send : held)
        send();
}

bool FakeHttpServer::waitForRequests(int n, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_requests.size() < n && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_requests.size() >= n;
}

void FakeHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::onReadyRead(QTcpSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(socket->readAll());
    while (parseOne(socket, *it)) {
        it = m_buffers.find(socket);
        if (it == m_buffers.end())
            return;
    }
}

bool FakeHttpServer::parseOne(QTcpSocket* socket, QByteArray& buffer)
{
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const int q = request.target.indexOf('?');
    request.path = q < 0 ? request.target : request.target.left(q);
    request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (request.headers.contains(name))
            request.headers[name] += ", " + value;
        else
            request.headers.insert(name, value);
    }
    const int bodyStart = headerEnd + 4;
    int consumed = 0;
    if (request.header("transfer-encoding").toLower().contains("chunked")) {
        int used = 0;
        if (!dechunk(buffer, bodyStart, &request.body, &used))
            return false;
        consumed = bodyStart + used;
    } else {
        const int length = request.header("content-length").toInt();
        if (buffer.size() < bodyStart + length)
            return false;
        request.body = buffer.mid(bodyStart, length);
        consumed = bodyStart + length;
    }
    buffer.remove(0, consumed);

    m_requests.append(request);
    emit requestReceived(request);
    const Reply r = take(request);
    const bool keepAlive = request.header("connection").toLower() != "close";
    const bool withBody = request.method.toUpper() != "HEAD";
    if (r.held && !m_heldReleased) {
        m_held.append([this, guard = QPointer<QTcpSocket>(socket), r, keepAlive, withBody] {
            if (guard)
                send(guard, r, keepAlive, withBody);
        });
    } else if (r.delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(r.delayMs, this, [this, guard, r, keepAlive, withBody]() {
            if (guard)
                send(guard, r, keepAlive, withBody);
        });
    } else {
        send(socket, r, keepAlive, withBody);
    }
    return true;
}

FakeHttpServer::Reply FakeHttpServer::take(const Request& request)
{
    const QByteArray method = request.method.toUpper();
    const QByteArray keys[] = {method + ' ' + request.target, method + ' ' + request.path,
                               QByteArray("* ") + request.target, QByteArray("* ") + request.path};
    for (const QByteArray& key : keys) {
        auto it = m_replies.find(key);
        if (it == m_replies.end() || it->isEmpty())
            continue;
        return it->size() > 1 ? it->dequeue() : it->head();
    }
    return m_fallback;
}

void FakeHttpServer::send(QTcpSocket* socket, const Reply& reply, bool keepAlive, bool withBody)
{
    if (reply.status <= 0) {
        socket->abort();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    bool hasType = false;
    for (const auto& h : reply.headers) {
        if (h.first.toLower() == "content-length")
            continue;
        hasType = hasType || h.first.toLower() == "content-type";
        out += h.first + ": " + h.second + "\r\n";
    }
    if (!hasType && !reply.body.isEmpty())
        out += "Content-Type: application/octet-stream\r\n";
    if (reply.chunked)
        out += "Transfer-Encoding: chunked\r\n";
    else
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    if (withBody && reply.chunked) {
        constexpr int Chunk = 64 * 1024;
        for (int at = 0; at < reply.body.size(); at += Chunk) {
            const QByteArray part = reply.body.mid(at, Chunk);
            out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
        }
        out += "0\r\n\r\n";
    } else if (withBody) {
        out += reply.body;
    }
    socket->write(out);
    if (!keepAlive)
        socket->disconnectFromHost();
}
