#include "WebLoginDialog.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "CefGeneralView.h"
#include "CustomDialog.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "CloudRequest.h"
#include "RandomToken.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

#ifndef RF_GOOGLE_CLIENT_ID
#define RF_GOOGLE_CLIENT_ID ""
#endif

quint16 WebLoginDialog::s_loopbackPort = 12345;
int WebLoginDialog::s_exchangeTimeoutMs = 30000;
QString WebLoginDialog::s_googleClientId = QStringLiteral(RF_GOOGLE_CLIENT_ID);

namespace {
constexpr int kMaxRequestHead = 16 * 1024;

QString jsString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}
} // namespace

WebLoginDialog::WebLoginDialog(QWidget* parent) : WebFloatDialog(parent, true)
{
    if (AppFrame::ofWindow(parent))
        m_mainWindow = parent;
    if (!m_mainWindow)
        return;
    if (hidesHomeFor(QSysInfo::prettyProductName()))
        setHomeShown(false);
    const double d = UnitUtil::dpiScale();
    setFixedSize(int(640 * d), int(502 * d));
    setTitle(tr("Account Login"));
    m_view = new CefGeneralView(this, m_mainWindow, 1, signInUrl().toString(QUrl::FullyEncoded));
    connect(this, &WebFloatDialog::homeClick, m_view, &CefBrowserBase::home);
    connect(this, &WebFloatDialog::refreshClick, m_view, qOverload<>(&CefBrowserBase::refresh));
    connect(m_view, &CefGeneralView::qqLoginClick, this, &WebLoginDialog::qqLogin);
    connect(m_view, &CefGeneralView::closeSignInDialog, this, &WebLoginDialog::accept);
    connect(m_view, &CefGeneralView::cefGoogleLogin, this, &WebLoginDialog::hideTopButton);
    connect(m_view, &CefGeneralView::viewFinished, this, &WebLoginDialog::setViewWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, int(30 * d), 0, 0);
    layout->addWidget(m_view);
}

WebLoginDialog::~WebLoginDialog() = default;

bool WebLoginDialog::hidesHomeFor(const QString& prettyName)
{
    const QStringList parts = prettyName.split(QLatin1Char(' '));
    if (parts.size() < 2 || !parts.contains(QStringLiteral("Ubuntu"), Qt::CaseInsensitive))
        return false;
    bool ok = false;
    const double version = parts.at(1).toDouble(&ok);
    return (ok && version >= 20.04) || parts.contains(QStringLiteral("20.04"));
}

void WebLoginDialog::showHomePage()
{
    if (m_view)
        m_view->home();
}

QUrl WebLoginDialog::signInUrl()
{
    const QString base = JXVersion::s_accountURL + QStringLiteral("rflogin.html");
    RuningLog::log(QStringLiteral("---------------- url ") + base);
    const QString platform = UnitUtil::isMac() ? QStringLiteral("mac")
                             : UnitUtil::isLinux() ? QStringLiteral("linux")
                                                   : QStringLiteral("win");
    QString text = base + QStringLiteral("?platform=") + platform + QStringLiteral("&pid=")
                   + QString::number(JXVersion::s_pid) + QStringLiteral("&lang=") + JXVersion::langBrev()
                   + QStringLiteral("&product=ramif-pc");
    const QString channel = JXVersion::ADChannel(config().adChannel);
    if (!channel.isEmpty())
        text += QStringLiteral("&channel=") + channel;
    text += QStringLiteral("&system=") + QSysInfo::prettyProductName();
    text += QStringLiteral("&version=%1").arg(QStringLiteral("10.0.2"));
    return QUrl(text, QUrl::TolerantMode);
}

QColor WebLoginDialog::stripColor() const
{
    return m_pageShown && !m_lightStrip ? QColor(20, 175, 120) : QColor(Qt::white);
}

int WebLoginDialog::stripWidthUnits() const
{
    if (m_pageShown)
        return m_stripWidth + 5;
    const QString lang = JXVersion::langBrev();
    const bool wide = lang == QLatin1String("cn") || lang == QLatin1String("ch") || lang == QLatin1String("ko");
    return wide ? m_stripWidth : m_stripWidth - 5;
}

void WebLoginDialog::setViewWidth()
{
    DataFormat::data_eventShence("S_Open_Signin_Success");
    m_stripWidth = 275;
    m_pageShown = true;
    m_lightStrip = false;
    update();
    if (WebShadowFrame* frame = shadowFrame()) {
        frame->setLeftPanel(true, m_stripWidth + 6);
        frame->setPanelColor(QColor(20, 175, 120));
        frame->setPanelLight(false);
    }
}

void WebLoginDialog::qqLogin()
{
    m_lightStrip = true;
    if (WebShadowFrame* frame = shadowFrame()) {
        frame->setPanelColor(QColor(255, 255, 255));
        frame->setPanelLight(true);
    }
    update();
}

void WebLoginDialog::paintEvent(QPaintEvent* event)
{
    WebFloatDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, int(stripWidthUnits() * UnitUtil::dpiScale96()), height() + 1), stripColor());
}

void WebLoginDialog::showEvent(QShowEvent* event)
{
    CefGeneralView::s_signInDialogShown = true;
    WebFloatDialog::showEvent(event);
}

// ---- Google sign-in

QString WebLoginDialog::codeChallenge(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

quint16 WebLoginDialog::listeningPort() const
{
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

bool WebLoginDialog::listenForGoogle()
{
    if (s_googleClientId.isEmpty())
        return false;
    if (!m_server)
        m_server = new QTcpServer(this);
    m_state = randomUrlToken(24);
    m_verifier = randomUrlToken(48);
    m_authCode.clear();
    if (!m_server->isListening() && !m_server->listen(QHostAddress::LocalHost, s_loopbackPort)) {
        RuningLog::errorLog(QStringLiteral("Google sign-in: the loopback port cannot be bound (%1)")
                                .arg(m_server->errorString()));
        return false;
    }
    m_redirectUri = QStringLiteral("http://localhost:%1").arg(m_server->serverPort());
    connect(m_server, &QTcpServer::newConnection, this, &WebLoginDialog::listenFinished, Qt::UniqueConnection);
    return true;
}

QUrl WebLoginDialog::googleAuthUrl() const
{
    QUrl url(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("client_id"), s_googleClientId);
    q.addQueryItem(QStringLiteral("scope"), QStringLiteral("email profile"));
    q.addQueryItem(QStringLiteral("state"), m_state);
    q.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    q.addQueryItem(QStringLiteral("redirect_uri"), m_redirectUri);
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    q.addQueryItem(QStringLiteral("code_challenge"), codeChallenge(m_verifier));
    q.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    url.setQuery(q);
    return url;
}

void WebLoginDialog::hideTopButton(bool inBrowser)
{
    Q_UNUSED(inBrowser)
    if (!m_view)
        return;
    if (s_googleClientId.isEmpty()) {
        CustomMsgBox::showInformation(this, tr("Account Login"),
                                      tr("Google sign-in is not available in this build."));
        return;
    }
    disconnect(this, &WebFloatDialog::homeClick, m_view, &CefBrowserBase::home);
    disconnect(this, &WebFloatDialog::refreshClick, m_view, qOverload<>(&CefBrowserBase::refresh));
    if (!listenForGoogle()) {
        CustomMsgBox::showInformation(this, tr("Account Login"),
                                      tr("Google sign-in cannot wait for the browser: port %1 is in use.")
                                          .arg(s_loopbackPort));
        return;
    }
    QDesktopServices::openUrl(googleAuthUrl());
}

void WebLoginDialog::listenFinished()
{
    if (sender() != m_server)
        return;
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, &WebLoginDialog::readLoopbackRequest);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

WebLoginDialog::LoopbackAnswer WebLoginDialog::answerFor(const QByteArray& head) const
{
    LoopbackAnswer a;
    const int lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> line = head.left(lineEnd).split(' ');
    if (line.size() != 3 || !line.at(2).startsWith("HTTP/1.")) {
        a.status = 400;
        return a;
    }
    if (line.at(0) != "GET" || !line.at(1).startsWith("/?"))
        return a;
    const QUrlQuery query(QString::fromLatin1(line.at(1).mid(2)));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyEncoded);
    if (m_state.isEmpty() || state != m_state || code.isEmpty()) {
        a.status = 400;
        return a;
    }
    a.status = 200;
    a.code = code;
    return a;
}

QByteArray WebLoginDialog::successPage()
{
    QByteArray logo;
    QBuffer buffer(&logo);
    buffer.open(QIODevice::WriteOnly);
    QPixmap(QStringLiteral(":/skin/image/icon.png")).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(&buffer, "PNG");
    QByteArray page = "<center><img src='data:image/png;base64," + logo.toBase64()
                      + "' width=\"50\" height=\"50\"></center><h2><center>Login successfully!</center></h2>\r\n";
    page += "<h3><center>" + tr("Please close the window and return to Ramiflow.").toUtf8() + "</center></h3>\r\n";
    return page;
}

QByteArray WebLoginDialog::httpResponse(int status, const QByteArray& body)
{
    const QByteArray reason = status == 200 ? "OK" : status == 400 ? "Bad Request" : "Not Found";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    out += "Server: nginx\r\nContent-Type: text/html;charset=utf-8\r\nConnection: close\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return out + body;
}

void WebLoginDialog::readLoopbackRequest()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket)
        return;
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
    const LoopbackAnswer a = answerFor(head.left(end + 2));
    socket->setProperty("rfHead", QVariant());
    disconnect(socket, &QTcpSocket::readyRead, this, &WebLoginDialog::readLoopbackRequest);
    socket->write(httpResponse(a.status, a.status == 200 ? successPage() : QByteArray()));
    socket->disconnectFromHost();
    if (a.status != 200)
        return;
    // One redirect per attempt: the state is spent and the listener closes.
    m_authCode = a.code;
    m_state.clear();
    stopListening();
    exchangeGoogleCode();
}

void WebLoginDialog::stopListening()
{
    if (m_server && m_server->isListening())
        m_server->close();
}

void WebLoginDialog::exchangeGoogleCode()
{
    const QString base = SensitiveData::s_viewerApi;
    if (base.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("Google sign-in: no viewer service address is set up"));
        return;
    }
    QNetworkRequest request = CloudRequest::buildForeign(QUrl(base + QStringLiteral("/public/api/google/pc")),
                                                         CloudRequest::Content::Form);
    // A silent service ends the exchange instead of leaving the sign-in waiting.
    request.setTransferTimeout(s_exchangeTimeoutMs);
    const QByteArray body = "code=" + m_authCode.toUtf8() + "&redirect_uri=" + m_redirectUri.toUtf8()
                            + "&code_verifier=" + m_verifier.toUtf8();
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_network->post(request, body);
    connect(reply, &QNetworkReply::finished, this, &WebLoginDialog::halvexPostFinished);
}

void WebLoginDialog::halvexPostFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.object().value(QStringLiteral("status")).toString() != QLatin1String("success")) {
        RuningLog::errorLog(QStringLiteral("Google sign-in: the code exchange failed (%1)").arg(reply->errorString()));
        return;
    }
    dispatchAccessToken();
    googleLoginSuccess(QVariant(body));
}

QString WebLoginDialog::accessTokenScript(const QString& code, const QString& redirectUri)
{
    return QStringLiteral("app.$store.dispatch(") + jsString(QStringLiteral("getAccessToken"))
           + QStringLiteral(",{code:") + jsString(code) + QStringLiteral(",redirect_uri:") + jsString(redirectUri)
           + QStringLiteral("})");
}

void WebLoginDialog::dispatchAccessToken()
{
    const QString script = accessTokenScript(m_authCode, m_redirectUri);
    if (m_view)
        m_view->runJavaScript(script);
    emit accessTokenDispatched(script);
}

void WebLoginDialog::googleLoginSuccess(const QVariant& reply)
{
    if (m_view)
        m_view->applySignInReply(reply);
    if (AppFrame* frame = AppFrame::ofWindow(m_mainWindow.data()))
        frame->frameActivated();
}
