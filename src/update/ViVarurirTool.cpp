/*
 * Asks the update service over HTTP whether a newer version exists and keeps the result in public
 * members. checkVersion() sends one GET, replyFinished() either records what went wrong or passes
 * the body to readAnswer(), and after a usable answer readDescriptionFile() adds the notes of the
 * file that answer names. Answer and description share readNotes(), so the description, read
 * second, replaces single values but appends to the lists. Both outcomes end in finish(), which
 * sets checkDone and emits finished.
 */
#include "ViVarurirTool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "CloudRequest.h"
#include "JXVersion.h"
#include "SharedNetwork.h"
#include "RuningLog.h"
#include "SensitiveData.h"

int ViVarurirTool::s_timeoutMs = 30000;

namespace {
// "1", 1 and true all mean yes.
bool flagOf(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    // toInt() gives 0 for a number that is not whole, so 1.5 means no.
    if (v.isDouble())
        return v.toInt() == 1;
    // A missing or null member arrives here as an empty string and means no.
    return v.toString().contains(QLatin1Char('1'));
}
qint64 numberOf(const QJsonValue& v)
{
    if (v.isDouble())
        return qint64(v.toDouble());
    // Text that is no whole number gives 0, and so does a missing member.
    return v.toString().trimmed().toLongLong();
}
} // namespace

// whatsNewVersion starts as the running version and stays so until some notes bring a "version"
// member.
ViVarurirTool::ViVarurirTool(QObject* parent)
    : QObject(parent)
    , whatsNewVersion(JXVersion::versionText())
{
}

ViVarurirTool::~ViVarurirTool()
{
    // Aborting makes the reply emit its finished signal, so replyFinished() can still run from
    // here, while the members exist.
    if (m_reply)
        m_reply->abort();
}

QList<QPair<QString, QString>> ViVarurirTool::checkParams()
{
    return {{QStringLiteral("pid"), QString::number(JXVersion::s_pid)},
            {QStringLiteral("version"), JXVersion::versionText()},
            {QStringLiteral("brand"), JXVersion::productName()},
            {QStringLiteral("name"), JXVersion::productName()},
            {QStringLiteral("vtid"), QString()},
            {QStringLiteral("email"), QString()},
            {QStringLiteral("platform"), QStringLiteral("linux")}};
}

bool ViVarurirTool::readAnswer(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return false;
    // Without a "result" object this is an empty one: both flags become false, the size 0, and the
    // answer still counts as read.
    const QJsonObject o = doc.object().value(QStringLiteral("result")).toObject();
    forceUpgrade = flagOf(o.value(QStringLiteral("forceupgrade")));
    needUpgrade = flagOf(o.value(QStringLiteral("needupgrade")));
    packageSize = qMax<qint64>(0, numberOf(o.value(QStringLiteral("packageSize"))));
    const QString version = o.value(QStringLiteral("upgradeVersion")).toString();
    if (!version.isEmpty())
        upgradeVersion = version;
    const QString path = o.value(QStringLiteral("path")).toString();
    if (!path.isEmpty()) {
        cfgPath = path;
        cfgPath.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    }
    // The service's answer may carry the notes itself.
    readNotes(o);
    return true;
}

bool ViVarurirTool::readDescription(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return false;
    readNotes(doc.object());
    return true;
}

void ViVarurirTool::readNotes(const QJsonObject& o)
{
    // Members that are absent keep their value, so a description may carry only part of the notes
    // without wiping what the answer brought.
    if (o.contains(QStringLiteral("whats_new_title")))
        whatsNewTitle = o.value(QStringLiteral("whats_new_title")).toString();
    if (o.contains(QStringLiteral("whats_new_content")))
        whatsNewContent = o.value(QStringLiteral("whats_new_content")).toString();
    if (o.contains(QStringLiteral("ig_force_limit")))
        igForceLimit = int(qMax<qint64>(0, numberOf(o.value(QStringLiteral("ig_force_limit")))));
    if (o.contains(QStringLiteral("version")))
        whatsNewVersion = o.value(QStringLiteral("version")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("whats_new_list")).toArray()) {
        const QJsonObject entry = v.toObject();
        // Title and content are appended together, an empty string standing in for a missing one,
        // so the same index in both lists means the same version.
        historyContents << entry.value(QStringLiteral("content")).toString();
        historyTitles << entry.value(QStringLiteral("title")).toString();
    }
    const QJsonObject extend = o.value(QStringLiteral("extend")).toObject();
    for (const QJsonValue& v : extend.value(QStringLiteral("features")).toArray()) {
        const QJsonObject entry = v.toObject();
        // The type must be the string "1"; a numeric 1 turns into an empty string and the entry is
        // skipped.
        if (entry.value(QStringLiteral("type")).toString() == QLatin1String("1"))
            featurePaths << entry.value(QStringLiteral("path")).toString();
    }
}

void ViVarurirTool::checkVersion()
{
    // One answered check per run; later calls keep its result. A check that
    // failed is asked again.
    if (m_reply || (checkDone && !checkFailed))
        return;
    checkDone = false;
    checkFailed = false;
    failureReason.clear();
    // readNotes() only appends, so without this a check repeated after a failure could list
    // entries twice.
    historyContents.clear();
    historyTitles.clear();
    featurePaths.clear();
    const QUrl service(SensitiveData::s_updateUrl);
    noService = SensitiveData::s_updateUrl.isEmpty() || !SensitiveData::isServiceUrl(service);
    if (noService) {
        // No update service: nothing new to report.
        needUpgrade = forceUpgrade = false;
        // Marked as failed so that the next call looks at the service address again. In this
        // branch finished is emitted before checkVersion() returns.
        checkFailed = true;
        finish();
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QUrl url = service;
    // Starts from the query already in the configured address, so its parameters are kept and the
    // check's own are added after them.
    QUrlQuery query(url);
    for (const auto& item : checkParams())
        query.addQueryItem(item.first, item.second);
    url.setQuery(query);
    QNetworkRequest request(url);
    // A redirect is not followed; its 3xx status reaches replyFinished() and is reported like any
    // status other than 200.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(s_timeoutMs);
    m_reply = m_network->get(request);
    ReplyCap::limit(m_reply, kMaxAnswer);
    connect(m_reply, &QNetworkReply::finished, this, &ViVarurirTool::replyFinished);
}

void ViVarurirTool::replyFinished()
{
    QNetworkReply* reply = m_reply;
    // Cleared first, because checkVersion() refuses to start while m_reply is set. The reply
    // itself goes through deleteLater() since its own signal is still being delivered.
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->read(kMaxAnswer);
    needUpgrade = forceUpgrade = false;
    checkFailed = false;
    // Transfer failures are tested before the status, which is 0 when no HTTP answer came.
    // readAnswer() runs last, so an error page never changes the stored results.
    const int failure = CloudRequest::transferFailureOf(reply);
    if (failure == CloudRequest::FailTooLarge)
        failureReason = tr("The update service's answer was larger than %1, so it was not read.")
                            .arg(QLocale().formattedDataSize(kMaxAnswer, 0));
    else if (failure == CloudRequest::FailTimedOut)
        failureReason = tr("The update service did not answer in time. Please check the network and try again.");
    else if (failure == CloudRequest::FailNoConnection || failure == CloudRequest::FailNoReply)
        failureReason = tr("Could not reach the update service. Please check the network and try again.");
    else if (status != 200)
        failureReason = tr("The update service answered with an error (HTTP status %1). Please try again later.")
                            .arg(status);
    else if (!readAnswer(body))
        failureReason = tr("The update service's answer could not be read. Please try again later.");
    // checkVersion() emptied the reason, so one that is still empty here means the answer was
    // read.
    if (!failureReason.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("update check: no usable answer (status %1)").arg(status));
        needUpgrade = forceUpgrade = false;
        checkFailed = true;
    } else {
        readDescriptionFile();
    }
    finish();
}

void ViVarurirTool::readDescriptionFile()
{
    if (cfgPath.isEmpty())
        return;
    QFile file(cfgPath);
    // A missing, oversized or unreadable description is passed over silently: the check still
    // succeeds with the notes of the answer.
    if (!file.exists() || file.size() > kMaxDescription || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(kMaxDescription);
    // Emitted before parsing, so listeners get the path even when the content turns out to be no
    // JSON object.
    emit descriptionRead(cfgPath);
    if (!readDescription(bytes))
        RuningLog::errorLog(QStringLiteral("update description is no JSON: %1").arg(cfgPath));
}

void ViVarurirTool::finish()
{
    // Stored after the results and before the signal: a thread that sees the atomic as true also
    // sees the plain members written before it. The signal's argument tells nothing about success;
    // checkFailed does.
    checkDone = true;
    emit finished(false);
}

void ViVarurirTool::downloadPackage()
{
    emit installNotSupported();
}

// Both arguments are ignored.
void ViVarurirTool::startInstallUpdate(QString, QString)
{
    emit installNotSupported();
}

// Nothing downloads, so nothing waits to be stopped.
void ViVarurirTool::stopDownload()
{
}
