#include "SingleClient.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include "JXVersion.h"
#include "RuningLog.h"

namespace {
constexpr int MaxMessageBytes = 64 * 1024;
}

SingleClient::SingleClient(bool skipGuard, QObject* parent, const QStringList& arguments, const QString& name)
    : QObject(parent), m_name(name.isEmpty() ? serverName() : name)
{
    if (skipGuard)
        return;
    const QStringList args = arguments.isEmpty() ? QCoreApplication::arguments() : arguments;
    if (sendMessage(m_name, handOverText(args))) {
        handedOver = true;
        return;
    }
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleClient::localSocketConnect);
    if (!server->listen(m_name)) {
        // Nobody answered above, so the name is a stale leftover of a crash.
        if (server->serverError() == QAbstractSocket::AddressInUseError) {
            QLocalServer::removeServer(m_name);
            server->listen(m_name);
        }
    }
}

SingleClient::~SingleClient()
{
    if (server) {
        server->close();
        QLocalServer::removeServer(m_name);
    }
}

QString SingleClient::serverName()
{
    return JXVersion::productName() + QLatin1Char('-') + QString::number(uint(getuid()));
}

QString SingleClient::handOverText(const QStringList& arguments)
{
    return arguments.size() >= 2 ? arguments.last() : QString();
}

bool SingleClient::isOpenablePath(const QString& path)
{
    if (!path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool SingleClient::sendMessage(const QString& name, const QString& text, int connectMs)
{
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    if (!socket.waitForConnected(connectMs))
        return false;
    const QByteArray bytes = text.toUtf8();
    bool ok = true;
    if (!bytes.isEmpty()) {
        ok = socket.write(bytes) == bytes.size();
        socket.flush();
        while (ok && socket.bytesToWrite() > 0)
            ok = socket.waitForBytesWritten(30000);
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    socket.abort();
    return ok;
}

void SingleClient::sendUpgradeMessage(const QString& text)
{
    if (!text.isEmpty())
        sendMessage(QStringLiteral("Ramiflow Upgrade"), text);
}

bool SingleClient::isListening() const
{
    return server && server->isListening();
}

void SingleClient::localSocketConnect()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, &SingleClient::slotRecvData);
        connect(socket, &QLocalSocket::disconnected, this, &SingleClient::slotDisconnected);
        // The peer may have written and left before we got here.
        if (socket->state() == QLocalSocket::UnconnectedState)
            QMetaObject::invokeMethod(this, [this, socket] { finish(socket); }, Qt::QueuedConnection);
        else if (socket->bytesAvailable() > 0)
            take(socket);
    }
}

void SingleClient::slotRecvData()
{
    if (auto* socket = qobject_cast<QLocalSocket*>(sender()))
        take(socket);
}

void SingleClient::slotDisconnected()
{
    if (auto* socket = qobject_cast<QLocalSocket*>(sender()))
        finish(socket);
}

void SingleClient::take(QLocalSocket* socket)
{
    if (!m_pending.contains(socket))
        return;
    QByteArray& data = m_pending[socket];
    data += socket->readAll();
    if (data.size() > MaxMessageBytes) {
        RuningLog::log(QStringLiteral("singleApp: message too long, dropped"));
        m_pending.remove(socket);
        m_kept.remove(socket);
        socket->abort();
        socket->deleteLater();
        return;
    }
    // "connect" only holds the connection open.
    if (data.trimmed() == "connect") {
        data.clear();
        m_kept.insert(socket);
    }
}

void SingleClient::finish(QLocalSocket* socket)
{
    if (!m_pending.contains(socket))
        return;
    take(socket);
    if (!m_pending.contains(socket))
        return;
    const QByteArray data = m_pending.take(socket);
    const bool kept = m_kept.remove(socket);
    socket->deleteLater();
    if (kept && data.trimmed().isEmpty())
        return;
    handleMessage(QString::fromUtf8(data).trimmed());
}

void SingleClient::handleMessage(const QString& text)
{
    if (text == QLatin1String("connect"))
        return;
    if (text == QLatin1String("quit")) {
        emit autoQuit();
        return;
    }
    if (text.isEmpty()) {
        emit startOpen(QString(), true);
        return;
    }
    QString path = text;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!isOpenablePath(path)) {
        RuningLog::log(QStringLiteral("singleApp: ignored request"));
        return;
    }
    emit startOpen(path, true);
}
