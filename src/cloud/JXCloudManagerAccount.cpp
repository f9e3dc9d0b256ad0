// The cloud manager's account picture, usage reports and proxy check.
#include "JXCloudManager.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QSysInfo>
#include <QTimer>

#include "CloudRequest.h"
#include "FirstNetworkRequest.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "ProxyCheck.h"
#include "RuningLog.h"
#include "SensitiveData.h"

// Loads the account picture, sends the usage report by one of two routes, and tests a proxy before
// the network manager uses it. The picture is tracked by m_pictureReply alone, so it can load
// while another cloud operation runs. sendUserInfo and checkProxy both hold m_isOpeAsking and
// refuse to start while it is set. sendThreadUserInfo serves the signed-out user and posts from
// m_workerThread through a network manager of its own. Both report routes end in
// userReportFinished with the HTTP status.
int JXCloudManager::s_pictureTimeoutMs = 10000;
int JXCloudManager::s_proxyCheckTimeoutMs = ProxyCheck::DefaultTimeoutMs;
int FirstNetworkRequest::s_timeoutMs = 30000;

namespace {
// A picture larger than this is not an avatar.
constexpr qint64 kAccountLargestAvatarBytes = 4 * 1024 * 1024;

// A request that ends by itself at the latest after ms.
void accountAbortAfter(QNetworkReply* reply, int ms)
{
    // The reply is the timer's context object, so deleting the reply also drops the pending call.
    // The transfer timeout covers a stalled connection; this timer limits the total time, even
    // when data keeps trickling in.
    QTimer::singleShot(ms, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
}
} // namespace

void JXCloudManager::updateAccountPicture()
{
    // The pointer is cleared before the abort because abort() emits finished at once. The handler
    // below then sees a reply that is no longer current and returns without reporting a picture.
    if (m_pictureReply) {
        QNetworkReply* old = m_pictureReply;
        m_pictureReply.clear();
        old->abort();
    }
    if (!m_isLogin) {
        emit accountPictureReady(QPixmap(), false);
        return;
    }
    // This is a reference into the configuration, so filling it from m_userInfo also changes the
    // stored address. An address already stored there wins over the one in m_userInfo.
    QString& cached = JXConfig::instance().avatarUrl;
    if (cached.isEmpty() && !m_userInfo.avatarUrl.isEmpty())
        cached = m_userInfo.avatarUrl;
    if (cached.isEmpty() || !SensitiveData::isAcceptedUrl(cached)) {
        emit accountPictureReady(QPixmap(), false);
        return;
    }
    QNetworkRequest request{QUrl(cached)};
    request.setTransferTimeout(s_pictureTimeoutMs);
    QNetworkReply* reply = netManager()->get(request);
    m_pictureReply = reply;
    accountAbortAfter(reply, s_pictureTimeoutMs);
    // The limit is 4194304 bytes. Going over it aborts the reply, which then finishes with an
    // error and is reported as no picture.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kAccountLargestAvatarBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A newer request (or a sign-out) took over.
        if (m_pictureReply != reply)
            return;
        m_pictureReply.clear();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QPixmap picture;
        // Data that does not decode leaves the pixmap null, so a reply with status 200 can still
        // be reported with false.
        if (status == 200 && reply->error() == QNetworkReply::NoError)
            picture.loadFromData(reply->readAll());
        if (picture.isNull())
            RuningLog::log(QStringLiteral("account picture: none (status %1)").arg(status));
        emit accountPictureReady(picture, !picture.isNull());
    });
}

// Everything the headers need comes in as arguments, so the worker can build its request without
// reading the manager's members from another thread.
QNetworkRequest JXCloudManager::userReportRequest(const QUrl& url, bool signedIn, int firstUseDay)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    request.setRawHeader("User-Agent", QSysInfo::prettyProductName().toUtf8());
    request.setRawHeader("First-Time-Use-Software", QByteArray::number(firstUseDay));
    request.setRawHeader("IsLogin", signedIn ? "true" : "false");
    request.setRawHeader("VERSION", QByteArray(CloudRequest::kVersion));
    request.setTransferTimeout(FirstNetworkRequest::s_timeoutMs);
    return request;
}

// Must run on the worker's own thread: the network manager belongs to the thread that creates it
// and has to be used there. It has no parent, so the finished handler deletes it together with the
// reply.
void FirstNetworkRequest::startSendInfoRequest()
{
    auto* manager = new QNetworkAccessManager;
    QNetworkReply* reply
        = manager->post(JXCloudManager::userReportRequest(m_url, m_signedIn, m_firstUseDay), QByteArray());
    accountAbortAfter(reply, s_timeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, manager, reply] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200)
            RuningLog::errorLog(QStringLiteral("Thread---senduserInfo error"));
        // A request ended by the timeout also arrives here, with status 0, so the manager is told
        // about failures too and can stop the thread.
        emit replyFinished(status);
        reply->deleteLater();
        manager->deleteLater();
    });
}

// Returns false without any signal when the report is not started. While m_worker is set a second
// call is refused; threadUserInfoFinished clears it.
bool JXCloudManager::sendThreadUserInfo()
{
    if (m_isLogin || m_worker || !m_mainWindow || JXVersion::s_cloud.isEmpty())
        return false;
    auto* worker = new FirstNetworkRequest(QUrl(SensitiveData::join(JXVersion::s_cloud, QStringLiteral("api/analysis"))), m_isLogin,
                                           m_userInfo.dayNumber1);
    m_worker = worker;
    worker->moveToThread(&m_workerThread);
    connect(this, &JXCloudManager::sendInfoThread, worker, &FirstNetworkRequest::startSendInfoRequest);
    connect(worker, &FirstNetworkRequest::replyFinished, this, &JXCloudManager::threadUserInfoFinished);
    m_workerThread.start(QThread::InheritPriority);
    // The worker lives on m_workerThread by now, so this signal is queued and startSendInfoRequest
    // runs there as soon as that thread's event loop is up.
    emit sendInfoThread();
    return true;
}

void JXCloudManager::threadUserInfoFinished(int status)
{
    m_workerThread.quit();
    if (m_worker) {
        // Destroyed on its own thread's last events, or here once the thread ended.
        m_worker->deleteLater();
        m_worker = nullptr;
    }
    emit userReportFinished(status);
}

// True means that the report was posted; its result follows through userReportFinished. A refusal
// returns false and emits nothing.
bool JXCloudManager::sendUserInfo()
{
    if (m_isOpeAsking) {
        RuningLog::errorLog(QStringLiteral("--------sendUserInfo------m_isOpeAsking"));
        return false;
    }
    if (!m_netManager || SensitiveData::s_viewerApi.isEmpty())
        return false;
    m_isOpeAsking = true;
    if (m_requestTimer)
        m_requestTimer->start(s_requestTimeoutMs);
    m_opeAskType = CAT_SendUserInfo;
    QNetworkReply* reply = m_netManager->post(
        userReportRequest(QUrl(SensitiveData::join(SensitiveData::s_viewerApi, QStringLiteral("api/analysis"))), m_isLogin, m_userInfo.dayNumber1),
        QByteArray());
    connect(reply, &QNetworkReply::finished, this, &JXCloudManager::parseSendUserInfo);
    return true;
}

void JXCloudManager::parseSendUserInfo()
{
    // The flag and the timer are released before the reply is looked at, so the manager is free
    // again on every path, and a receiver of userReportFinished may start the next operation.
    m_isOpeAsking = false;
    if (m_requestTimer)
        m_requestTimer->stop();
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    QJsonDocument::fromJson(reply->readAll());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        RuningLog::errorLog(QStringLiteral("parseSendUserInfo---senduserInfo error"));
    reply->deleteLater();
    emit userReportFinished(status);
}

bool JXCloudManager::checkProxy(const QNetworkProxy& proxy)
{
    // A running request keeps the manager: its reply is not lost to the check.
    if (m_isOpeAsking || !m_netManager)
        return false;
    m_isOpeAsking = true;
    m_opeAskType = CAT_ProxyCheck;
    m_isProxyOk = ProxyCheck::reaches(proxy, ProxyCheck::homePage(), s_proxyCheckTimeoutMs);
    m_isOpeAsking = false;
    // A proxy that fails the check is replaced by a direct connection; the proxy set before is not
    // restored.
    m_netManager->setProxy(m_isProxyOk ? proxy : QNetworkProxy(QNetworkProxy::NoProxy));
    return m_isProxyOk;
}
