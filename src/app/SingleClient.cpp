/*
 * Decides at construction whether this start passes its arguments to a running instance or listens
 * itself, then turns what later starts send into signals. Sending blocks: sendMessage connects,
 * writes and disconnects without needing an event loop. Receiving is event-driven:
 * localSocketConnect enters each connection in m_pending, take collects its bytes, and finish
 * hands the whole text to handleMessage once the peer has disconnected. The disconnect is
 * therefore the end-of-message mark, and no length or terminator is sent. handedOver is settled by
 * the time the constructor returns.
 */
#include "SingleClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include "InstanceFiles.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "RuningLog.h"

namespace {
// Limit for the unprocessed bytes of one connection: 65536 bytes still pass, 65537 drop the
// connection.
constexpr int MaxMessageBytes = 64 * 1024;
}

// Ends in one of three states: handedOver set and no server, listening under m_name, or, in
// multi-instance mode with another instance answering, neither of the two. In that last state only
// listenForWindow makes this instance reachable.
SingleClient::SingleClient(bool skipGuard, QObject* parent, const QStringList& arguments, const QString& name,
                           int multiInstance)
    : QObject(parent), m_name(name.isEmpty() ? serverName() : name)
{
    if (skipGuard)
        return;
    if (multiInstance < 0) {
        JXConfig& config = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
        m_multi = config.multipleInstances;
    } else {
        m_multi = multiInstance != 0;
    }
    // Both sources carry the program at index 0, which handOverText skips.
    const QStringList args = arguments.isEmpty() ? QCoreApplication::arguments() : arguments;
    bool answered = false;
    if (!m_multi) {
        // Without arguments the text is empty, and the connection alone then counts as delivered;
        // the receiver reports it as startOpen with an empty path.
        if (sendMessage(m_name, handOverText(args))) {
            handedOver = true;
            return;
        }
    } else {
        // "connect" only probes: the running instance takes no action on it.
        answered = sendMessage(m_name, QStringLiteral("connect"));
        if (answered) {
            // Slashes are unified before the lookup because the document map is searched by the
            // exact UTF-8 bytes of the path.
            QString path = handOverText(args);
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // One document already open in a window: that window takes the request.
            const quint64 windowId =
                path.contains(QLatin1Char('\n')) ? 0 : InstanceFiles::readDocumentMap().value(path.toUtf8(), 0);
            if (windowId != 0) {
                // The owner selects the document's tab when its window is activated.
                QFile::remove(InstanceFiles::switchFilePath());
                // The record has to be on disk before the window is contacted, since contacting it
                // is what triggers the activation.
                InstanceFiles::writeSwitchRecord(path, windowId);
                if (sendMessage(windowServerName(windowId), QString())) {
                    handedOver = true;
                    return;
                }
            }
        }
    }
    // With no instance answering, the document map can only describe windows of an earlier run.
    // Single-instance mode gets here too when the hand-over failed, as answered is then still
    // false.
    if (!answered)
        QFile::remove(InstanceFiles::documentMapPath());
    // Also clears the record written above when the window's server did not answer, so that no
    // later activation acts on it.
    QFile::remove(InstanceFiles::switchFilePath());
    // Another instance holds the common name: this one is reached through its window server.
    if (answered)
        return;
    server = new QLocalServer(this);
    listenOn(server, m_name, true);
}

bool SingleClient::listenOn(QLocalServer* s, const QString& name, bool removeStale)
{
    // Must be set before listen, which applies it when the socket is created: only the same user
    // may connect.
    s->setSocketOptions(QLocalServer::UserAccessOption);
    connect(s, &QLocalServer::newConnection, this, &SingleClient::localSocketConnect);
    if (s->listen(name))
        return true;
    // Nobody answered above, so the name is a stale leftover of a crash.
    if (removeStale && s->serverError() == QAbstractSocket::AddressInUseError) {
        // Removes the leftover socket file; without this, listen would keep failing with the
        // address in use.
        QLocalServer::removeServer(name);
        return s->listen(name);
    }
    return false;
}

bool SingleClient::listenForWindow(quint64 windowId)
{
    if (!m_multi || windowId == 0)
        return false;
    // The old server goes first, so a second call with the same id does not collide with its own
    // socket.
    delete m_windowServer;
    m_windowServer = new QLocalServer(this);
    return listenOn(m_windowServer, windowServerName(windowId), true);
}

QString SingleClient::windowServerName(quint64 windowId)
{
    // Built from serverName(), not m_name, so another process can work out the same name from a
    // window id alone: id 7 gives the common name plus "-w7".
    return serverName() + QStringLiteral("-w") + QString::number(windowId);
}

SingleClient::~SingleClient()
{
    // A start that handed over or only probed has no server here and so leaves the running
    // instance's name alone.
    if (server) {
        server->close();
        QLocalServer::removeServer(m_name);
    }
    if (m_windowServer) {
        // Read before close, which clears the server's name.
        const QString windowName = m_windowServer->serverName();
        m_windowServer->close();
        QLocalServer::removeServer(windowName);
    }
}

QString SingleClient::serverName(const QString& configFolder)
{
    const QString folder = configFolder.isEmpty() ? JXFilePathManager::configPath() : configFolder;
    // Two spellings of one folder (a link, "..", a trailing "/") are one instance.
    QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist yet; the cleaned absolute path
    // then stands in, with links unresolved.
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256);
    // Only 16 of the 64 hex digits are used. The user id keeps two users with the same folder path
    // apart.
    return JXVersion::productName() + QLatin1Char('-') + QString::number(uint(getuid())) + QLatin1Char('-')
        + QString::fromLatin1(hash.toHex().left(16));
}

QString SingleClient::handOverText(const QStringList& arguments, const QString& folder)
{
    // Every argument after the program, one a line, in the order given.
    QStringList lines;
    // With folder "/home/u" and arguments {program, "a.rmfx", "-x"}, the result is
    // "/home/u/a.rmfx" and "-x" on two lines, provided a.rmfx is a file there. Words that are no
    // file, such as "New Version", stay as given.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg.isEmpty() || QDir::isAbsolutePath(arg)) {
            lines << arg;
            continue;
        }
        const QFileInfo info(QDir(folder.isEmpty() ? QDir::currentPath() : folder), arg);
        lines << (info.isFile() ? QDir::cleanPath(info.absoluteFilePath()) : arg);
    }
    return lines.join(QLatin1Char('\n'));
}

bool SingleClient::isOpenablePath(const QString& path)
{
    if (!path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool SingleClient::isAcceptedPath(const QString& path)
{
    if (!path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive) && importKind(path).isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString SingleClient::importKind(const QString& path)
{
    // The dot is part of the comparison, so at most one kind fits and the order is free: "a.html"
    // does not match "htm".
    static const char* const kinds[] = {"mmap", "xmind", "tspx", "mm", "docx", "md", "opml", "html", "htm"};
    for (const char* kind : kinds)
        if (path.endsWith(QLatin1Char('.') + QLatin1String(kind), Qt::CaseSensitive))
            return QLatin1String(kind);
    return QString();
}

// True means the bytes were written to the socket, not that the receiver acted on them. connectMs
// limits the connecting only; each wait for writing has its own limit of 30 seconds.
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
    // Closing tells the receiver that the text is complete. A slow close is cut off after a second
    // by abort and does not change the result.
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
    // Both servers share this slot, so the sender tells which one was contacted.
    auto* from = qobject_cast<QLocalServer*>(sender());
    if (!from)
        from = server;
    if (!from)
        return;
    // Several connections may be waiting behind one signal, so the queue is emptied.
    while (QLocalSocket* socket = from->nextPendingConnection()) {
        // The mark travels with the socket until finish, where it decides whether the window is
        // activated.
        if (from == m_windowServer)
            socket->setProperty("rfWindowServer", true);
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

// May run many times for one connection, as a message can arrive in pieces; they are joined in
// m_pending.
void SingleClient::take(QLocalSocket* socket)
{
    if (!m_pending.contains(socket))
        return;
    QByteArray& data = m_pending[socket];
    data += socket->readAll();
    if (data.size() > MaxMessageBytes) {
        RuningLog::log(QStringLiteral("singleApp: message too long, dropped"));
        // Forgotten before abort, because abort can emit disconnected, and finish must then find
        // nothing to handle.
        m_pending.remove(socket);
        m_kept.remove(socket);
        socket->abort();
        socket->deleteLater();
        emit messageHandled();
        return;
    }
    // "connect" only holds the connection open.
    if (data.trimmed() == "connect") {
        // The probe text is cleared so that a real message sent later on the same connection
        // starts empty.
        data.clear();
        m_kept.insert(socket);
    }
}

// Safe to reach twice for one socket, by the queued call and by the disconnected signal: the entry
// is taken out of m_pending, so the second call returns at once.
void SingleClient::finish(QLocalSocket* socket)
{
    if (!m_pending.contains(socket))
        return;
    // Fetches bytes that came in with the disconnect. This can exceed the limit and drop the
    // socket, hence the second check.
    take(socket);
    if (!m_pending.contains(socket))
        return;
    const QByteArray data = m_pending.take(socket);
    const bool kept = m_kept.remove(socket);
    socket->deleteLater();
    // A held probe that sent nothing more is no request, whereas an empty message from any other
    // connection is a plain activation.
    if (!kept || !data.trimmed().isEmpty())
        handleMessage(QString::fromUtf8(data).trimmed(), socket->property("rfWindowServer").toBool());
    emit messageHandled();
}

void SingleClient::handleMessage(const QString& text, bool fromWindowServer)
{
    // The window is brought forward in single-instance mode, and in
    // multi-instance mode when the request came to this window's own server.
    const bool activate = !m_multi || fromWindowServer;
    if (text == QLatin1String("connect"))
        return;
    if (text == QLatin1String("quit")) {
        emit autoQuit();
        return;
    }
    // Passed on before the path check, which would reject both as not being files.
    if (text.isEmpty() || text == QLatin1String("New Version")) {
        emit startOpen(text, activate);
        return;
    }
    // Several files, one a line: each opens, in the order given.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString path = line.trimmed();
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!isAcceptedPath(path)) {
            RuningLog::log(QStringLiteral("singleApp: ignored request"));
            continue;
        }
        emit startOpen(path, activate);
    }
}
