/*
 * Fetches one picture over the network, checks that it decodes and saves it in a temporary folder.
 * downloadUrl starts the request and returns at once; replyFinished runs when the reply ends, and
 * each reply it handles ends in one downloadError signal, with finished sent before it on success.
 * m_reply is both the running request and the busy mark, so it is cleared before a result is
 * announced.
 */
#include "PhotoDownloader.h"
#include "SharedNetwork.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QUuid>

#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"

PhotoDownloader::PhotoDownloader(QObject* parent)
    : QObject(parent), m_folder(QDir::tempPath() + QStringLiteral("/ramiflow-photos-XXXXXX"))
{
}

PhotoDownloader::~PhotoDownloader()
{
    if (m_reply)
        m_reply->abort();
}

bool PhotoDownloader::isAcceptedUrl(const QUrl& url)
{
    const QUrl storage(SensitiveData::s_photoStorageUrl);
    if (SensitiveData::s_photoStorageUrl.isEmpty() || !url.isValid() || !url.userInfo().isEmpty()
        || url.scheme().toLower() != QLatin1String("https"))
        return false;
    const QString host = url.host().toLower();
    const QString allowed = storage.host().toLower();
    // The dot stops hosts that merely end in the same letters: for a storage host h, "a.h" passes
    // and "ah" does not.
    return !allowed.isEmpty() && (host == allowed || host.endsWith(QLatin1Char('.') + allowed));
}

bool PhotoDownloader::downloadUrl(const QUrl& url)
{
    if (m_reply || (m_lastRequest.isValid() && m_lastRequest.elapsed() < 300))
        return false;
    // Restarted before the address check, so a refused address also begins the 300 ms wait.
    m_lastRequest.start();
    if (!isAcceptedUrl(url)) {
        RuningLog::errorLog(QStringLiteral("phone picture: address refused (host %1)").arg(url.host()));
        return false;
    }
    if (!m_network)
        m_network = sharedNetworkAccessManager();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30000);
    m_reply = m_network->get(request);
    ReplyCap::limit(m_reply, MaxBytes);
    connect(m_reply, &QNetworkReply::finished, this, &PhotoDownloader::replyFinished);
    return true;
}

void PhotoDownloader::replyFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // Deleted later, since this runs inside the reply's own signal and the reply is still read
    // below.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the general error, so that an oversized picture is reported as 413.
    if (ReplyCap::exceeded(reply)) {
        emit downloadError(413);
        return;
    }
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        RuningLog::errorLog(QStringLiteral("phone picture: download failed (%1)").arg(reply->errorString()));
        emit downloadError(status > 0 ? uint(status) : 20000u);
        return;
    }
    const QByteArray data = reply->readAll();
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    // Decodes the picture itself; a recognised header is not enough.
    if (format.isEmpty() || reader.read().isNull()) {
        RuningLog::errorLog(QStringLiteral("phone picture: the download is not a picture"));
        emit downloadError(415);
        return;
    }
    // The extension comes from the detected format, not from the address.
    const QString path = m_folder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.')
                                           + QString::fromLatin1(format));
    QSaveFile out(path);
    // QSaveFile puts the file under its final name only at commit, so a failed step leaves no
    // partial picture there.
    if (!m_folder.isValid() || !out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        RuningLog::errorLog(QStringLiteral("phone picture: cannot write %1").arg(path));
        emit downloadError(20000);
        return;
    }
    QString tag = QString::fromLatin1(reply->rawHeader("ETag"));
    tag.remove(QLatin1Char('"'));
    emit finished(QFileInfo(path), reply->url().toString(), tag);
    emit downloadError(10000);
}
