/*
 * Receives the browser's answer to a sign-in on a loopback port and, for the Google account
 * sign-in, trades the code for the account data. listen() must come first: it makes the state, the
 * verifier and the redirect address that googleAuthUrl() puts into the browser's address.
 * readRequest() collects a request and answerFor() judges it; an accepted code closes the listener
 * and goes out through codeReceived. exchangeCode() then posts it to the viewer service and
 * halvexPostFinished() reports the result. In a page exchange that last step is left to whoever
 * receives the code.
 */
#include "LoopbackSignIn.h"

#include "CloudRequest.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "RandomToken.h"
#include "RuningLog.h"
#include "SensitiveData.h"

#ifndef RF_GOOGLE_CLIENT_ID
#define RF_GOOGLE_CLIENT_ID ""
#endif

QString LoopbackSignIn::s_googleClientId = QStringLiteral(RF_GOOGLE_CLIENT_ID);
// Milliseconds without any data moving, not a limit on the whole exchange: 30000 allows 30 seconds
// of silence.
int LoopbackSignIn::s_exchangeTimeoutMs = 30000;

namespace {
// In bytes, 16384. It applies to a head whose closing blank line has not arrived yet.
constexpr int kMaxRequestHead = 16 * 1024;
}

LoopbackSignIn::LoopbackSignIn(QObject* parent) : QObject(parent) {}

QString LoopbackSignIn::googleClientId()
{
    // An id from SensitiveData takes precedence over the one built into the program.
    return SensitiveData::s_googleClientId.isEmpty() ? s_googleClientId : SensitiveData::s_googleClientId;
}

LoopbackSignIn::~LoopbackSignIn() = default;

QString LoopbackSignIn::codeChallenge(const QString& verifier)
{
    // The S256 form of PKCE: the 32-byte SHA-256 digest becomes 43 base64url characters, as the
    // one padding sign is left off. The verifier must be plain ASCII for toLatin1() to keep it
    // whole.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

quint16 LoopbackSignIn::port() const
{
    // 0 stands for not listening, which is also the case after stop().
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

bool LoopbackSignIn::listen()
{
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &LoopbackSignIn::listenFinished);
    }
    // Renewed at each call, even while the server is still listening. The port then stays the
    // same, but an address handed out earlier carries an old state and its redirect is refused.
    m_state = randomUrlToken(24);
    m_verifier = randomUrlToken(48);
    m_authCode.clear();
    // A free port per attempt: nothing else takes this attempt's redirect.
    if (!m_server->isListening() && !m_server->listen(QHostAddress::LocalHost, 0)) {
        RuningLog::errorLog(QStringLiteral("browser sign-in: no loopback port could be bound (%1)")
                                .arg(m_server->errorString()));
        // With an empty state answerFor() accepts no request.
        m_state.clear();
        return false;
    }
    m_redirectUri = QStringLiteral("http://localhost:%1").arg(m_server->serverPort());
    return true;
}

void LoopbackSignIn::stop()
{
    // Ends only the listening. Connections already accepted stay open, so readRequest() can call
    // this while its page is still being sent, and the server object is kept for the next
    // listen().
    if (m_server && m_server->isListening())
        m_server->close();
}

QUrl LoopbackSignIn::googleAuthUrl() const
{
    QUrl url(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("client_id"), googleClientId());
    q.addQueryItem(QStringLiteral("scope"), QStringLiteral("email profile"));
    q.addQueryItem(QStringLiteral("state"), m_state);
    q.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    q.addQueryItem(QStringLiteral("redirect_uri"), m_redirectUri);
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    // Only the hash of the verifier goes through the browser; the verifier itself follows in
    // exchangeCode(), where it proves that both steps belong together.
    q.addQueryItem(QStringLiteral("code_challenge"), codeChallenge(m_verifier));
    q.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    url.setQuery(q);
    return url;
}

void LoopbackSignIn::listenFinished()
{
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, &LoopbackSignIn::readRequest);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

LoopbackSignIn::Answer LoopbackSignIn::answerFor(const QByteArray& head) const
{
    Answer a;
    const int lineEnd = head.indexOf("\r\n");
    // A line such as GET /?state=ab&code=xy HTTP/1.1 splits into exactly three parts; mid(2) below
    // then leaves state=ab&code=xy for the query.
    const QList<QByteArray> line = head.left(lineEnd).split(' ');
    if (line.size() != 3 || !line.at(2).startsWith("HTTP/1.")) {
        a.status = 400;
        return a;
    }
    // Other requests a browser makes, such as for an icon, leave with the Answer's initial status
    // and do not use up the attempt.
    if (line.at(0) != "GET" || !line.at(1).startsWith("/?"))
        return a;
    const QUrlQuery query(QString::fromLatin1(line.at(1).mid(2)));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // Kept percent-encoded because exchangeCode() puts it into the form body unchanged: a slash
    // sent as %2F goes on as %2F. In a page exchange the receiver gets it decoded.
    QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyEncoded);
    if (pageExchange()) {
        code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        // Anchored, so the whole code must fit the pattern and not just a part of it. A code that
        // does not fit is emptied and refused by the next check.
        const QRegularExpression form(QRegularExpression::anchoredPattern(m_codePattern));
        if (!form.match(code).hasMatch())
            code.clear();
    }
    // The test for an empty m_state is needed because a request without a state would otherwise
    // equal one that is already spent.
    if (m_state.isEmpty() || state != m_state || code.isEmpty()) {
        a.status = 400;
        return a;
    }
    a.status = 200;
    a.code = code;
    return a;
}

QByteArray LoopbackSignIn::successPage()
{
    QByteArray logo;
    QBuffer buffer(&logo);
    buffer.open(QIODevice::WriteOnly);
    QPixmap(QStringLiteral(":/skin/image/icon.png")).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(&buffer, "PNG");
    // The logo is embedded in the page, since the listener closes after the redirect and could not
    // serve it as a second request.
    QByteArray page = "<center><img src='data:image/png;base64," + logo.toBase64()
                      + "' width=\"50\" height=\"50\"></center><h2><center>Login successfully!</center></h2>\r\n";
    page += "<h3><center>" + tr("Please close the window and return to Ramiflow.").toUtf8() + "</center></h3>\r\n";
    return page;
}

QByteArray LoopbackSignIn::httpResponse(int status, const QByteArray& body)
{
    const QByteArray reason = status == 200 ? "OK" : status == 400 ? "Bad Request" : "Not Found";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    out += "Server: nginx\r\nContent-Type: text/html;charset=utf-8\r\nConnection: close\r\n";
    // Counted in bytes after the conversion to UTF-8, so translated text with multi-byte
    // characters is not cut short.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return out + body;
}

void LoopbackSignIn::readRequest()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
    // A request can arrive in several pieces; the earlier ones wait in the socket's own property,
    // so parallel connections do not mix. The end is searched for in the joined text, as the blank
    // line itself may be split.
    QByteArray head = socket->property("rfHead").toByteArray() + socket->readAll();
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxRequestHead) {
            socket->write(httpResponse(400, QByteArray()));
            socket->disconnectFromHost();
        } else {
            socket->setProperty("rfHead", head);
        }
        return;
    }
    // The two extra bytes keep the line break of the last header line, so answerFor() finds the
    // end of the request line even when no headers follow it.
    const Answer a = answerFor(head.left(end + 2));
    socket->setProperty("rfHead", QVariant());
    // Bytes that arrive later on this socket must not be answered a second time.
    disconnect(socket, &QTcpSocket::readyRead, this, &LoopbackSignIn::readRequest);
    // A drive sign-in answers every request with the same page.
    const bool page = a.status == 200 || pageExchange();
    socket->write(page ? httpResponse(200, successPage()) : httpResponse(a.status, QByteArray()));
    // Qt closes the connection only after the written answer has gone out.
    socket->disconnectFromHost();
    if (a.status != 200)
        return;
    // One redirect per attempt: the state is spent and the listener closes.
    m_authCode = a.code;
    m_state.clear();
    stop();
    // Sent after stop(), so a receiver already finds port() at 0.
    emit codeReceived(m_authCode);
    if (!pageExchange())
        exchangeCode();
}

void LoopbackSignIn::setPageExchange(const QString& codePattern)
{
    m_codePattern = codePattern;
}

QString LoopbackSignIn::listenFailedText()
{
    return tr("The sign-in could not open a port on this computer (127.0.0.1) to receive the browser's answer. "
              "Please try again.");
}

void LoopbackSignIn::exchangeCode()
{
    const QString base = SensitiveData::s_viewerApi;
    if (base.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("Google sign-in: no viewer service address is set up"));
        emit exchangeFailed(QStringLiteral("no viewer service address"));
        return;
    }
    QNetworkRequest request = CloudRequest::buildForeign(QUrl(SensitiveData::join(base, QStringLiteral("public/api/google/pc"))),
                                                         CloudRequest::Content::Form);
    request.setTransferTimeout(s_exchangeTimeoutMs);
    const QByteArray body = "code=" + m_authCode.toUtf8() + "&redirect_uri=" + m_redirectUri.toUtf8()
                            + "&code_verifier=" + m_verifier.toUtf8();
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    // An exchange still running is ended first. abort() makes its reply finish, so
    // halvexPostFinished() handles it as a failure.
    if (m_exchange)
        m_exchange->abort();
    m_exchange = m_network->post(request, body);
    connect(m_exchange, &QNetworkReply::finished, this, &LoopbackSignIn::halvexPostFinished);
}

void LoopbackSignIn::halvexPostFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // Deleted later and not at once, because the reply is still emitting the signal that led here.
    reply->deleteLater();
    const QByteArray answer = reply->readAll();
    const QJsonDocument doc = QJsonDocument::fromJson(answer);
    // Both must hold: a transfer without error and a status of "success" in the JSON. An answer
    // that is not JSON parses to an empty object and so counts as refused.
    if (reply->error() == QNetworkReply::NoError
        && doc.object().value(QStringLiteral("status")).toString() == QLatin1String("success")) {
        emit exchanged(answer);
        return;
    }
    // Qt reports a transfer timeout as a cancelled operation, hence the first case. A clean
    // transfer whose status is not "success" ends as "refused".
    const QString reason = reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("timed out")
                           : reply->error() != QNetworkReply::NoError              ? reply->errorString()
                                                                                   : QStringLiteral("refused");
    RuningLog::errorLog(QStringLiteral("Google sign-in: the code exchange failed (%1)").arg(reason));
    emit exchangeFailed(reason);
}
