/*
 * Asks the configured service for version news with one asynchronous GET and turns the JSON answer
 * into public fields. checkVersion() starts the request and replyFinished() ends it; both set
 * isFinished before emitting finished, so a listener may read the fields at once. The signal's
 * argument is false on success and failure alike, so the outcome must be taken from checkFailed,
 * noService and needUpgrade. Requests to download or install are answered with
 * installNotSupported.
 */
#include "ViVarurirTool.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "JXVersion.h"
#include "RuningLog.h"
#include "SensitiveData.h"

int ViVarurirTool::s_timeoutMs = 30000;

namespace {
// "1", 1 and true all mean yes.
bool flagOf(const QJsonValue& v)
{
    // A missing key reaches the last line as an empty string and means no. The number 2 is no, and
    // so is the text "true", as it holds no digit 1.
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toInt() == 1;
    return v.toString().contains(QLatin1Char('1'));
}
qint64 numberOf(const QJsonValue& v)
{
    // Text that isn't wholly a number gives 0: " 42 " is read as 42, "42 MB" as 0.
    if (v.isDouble())
        return qint64(v.toDouble());
    return v.toString().trimmed().toLongLong();
}
} // namespace

ViVarurirTool::ViVarurirTool(QObject* parent)
    : QObject(parent)
{
}

ViVarurirTool::~ViVarurirTool()
{
    // abort() can emit the reply's finished signal at once, so replyFinished() may still run here,
    // while the members exist.
    if (m_reply)
        m_reply->abort();
}

bool ViVarurirTool::readAnswer(const QByteArray& json)
{
    // Fields stay untouched when the answer is no JSON object. Otherwise missing keys reset them
    // to false, 0 or empty text.
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return false;
    QJsonObject o = doc.object();
    // The values may sit at the top level or inside a "data" object; with such an object the outer
    // level is ignored.
    if (o.value(QStringLiteral("data")).isObject())
        o = o.value(QStringLiteral("data")).toObject();
    needUpgrade = flagOf(o.value(QStringLiteral("needupgrade")));
    forceUpgrade = flagOf(o.value(QStringLiteral("forceupgrade")));
    packageSize = qMax<qint64>(0, numberOf(o.value(QStringLiteral("packageSize"))));
    forceLimit = uint(qMax<qint64>(0, numberOf(o.value(QStringLiteral("ig_force_limit")))));
    upgradeVersion = o.value(QStringLiteral("version")).toString();
    text1 = upgradeVersion;
    text2 = o.value(QStringLiteral("whats_new_title")).toString();
    text3 = o.value(QStringLiteral("whats_new_content")).toString();
    return true;
}

void ViVarurirTool::checkVersion()
{
    // Only one request runs at a time; a call during a check is dropped, and the running check's
    // signal serves both.
    if (m_reply)
        return;
    isFinished = false;
    checkFailed = false;
    const QUrl service(SensitiveData::s_updateUrl);
    noService = SensitiveData::s_updateUrl.isEmpty() || !SensitiveData::isServiceUrl(service);
    // Here finished is emitted before checkVersion() returns, so listeners must be connected
    // before the call.
    if (noService) {
        // No update service: nothing new to report.
        needUpgrade = forceUpgrade = false;
        checkFailed = true;
        isFinished = true;
        emit finished(false);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QUrl url = service;
    // Starting from the service's own query keeps its parameters: "?a=1" becomes
    // "?a=1&version=...&platform=linux".
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("version"), JXVersion::versionText());
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("linux"));
    url.setQuery(query);
    QNetworkRequest request(url);
    // Redirects are not followed, so a 302 arrives as the final status and fails the test for 200
    // in replyFinished().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(s_timeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &ViVarurirTool::replyFinished);
}

void ViVarurirTool::replyFinished()
{
    QNetworkReply* reply = m_reply;
    // Cleared before the signal goes out, so a listener can start the next check from its slot.
    // The reply is released with deleteLater() because this code runs inside its own signal.
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // At most 1 MiB is read; a longer JSON answer is cut off, fails to parse and counts as a
    // failed check.
    const QByteArray body = reply->read(1024 * 1024);
    needUpgrade = forceUpgrade = false;
    checkFailed = false;
    if (reply->error() != QNetworkReply::NoError || status != 200 || !readAnswer(body)) {
        RuningLog::errorLog(QStringLiteral("update check: no usable answer (status %1)").arg(status));
        needUpgrade = forceUpgrade = false;
        checkFailed = true;
    }
    isFinished = true;
    emit finished(false);
}

void ViVarurirTool::downloadPackage()
{
    emit installNotSupported();
}

void ViVarurirTool::startInstallUpdate(QString, QString)
{
    emit installNotSupported();
}

void ViVarurirTool::stopDownload()
{
}
