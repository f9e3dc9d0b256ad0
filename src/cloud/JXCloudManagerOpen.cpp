// Reading from the cloud: folder listings into the file tree, the object
// information before a save, the open record, and opening a cloud file
// through a signed storage address.
#include "JXCloudManager.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include "AppFrame.h"
#include "CloudRequest.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"

namespace {

// Decides between the two storage services: the value 4 selects the OSS bucket with its expiry and
// signature and lists with "cn", any other value selects the S3 bucket with a ready query and
// lists with "en".
bool isHomeOpen()
{
    return JXVersion::s_langPackingID == 4;
}

// The text without a leading prefix (only at its start).
QString stripLeading(const QString& text, const QString& prefix)
{
    return !prefix.isEmpty() && text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString lastSegment(const QString& path)
{
    // Without a "/" lastIndexOf gives -1, so the text is returned whole from position 0. A path
    // that ends in "/" gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// bucket + key, one "/" between, the key's segments percent-encoded.
QString bucketObjectUrl(const QString& bucket, const QString& key)
{
    // "/" is excluded from the encoding so that the folder structure survives: "/ann/Personal/a
    // b.rmfx" becomes "ann/Personal/a%20b.rmfx". Leading slashes go first, otherwise the key would
    // begin with an empty segment.
    QString path = key;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return SensitiveData::join(bucket, QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
}

// The value of the last header named exactly "ETag" (repeated ones arrive joined).
QString lastExactETag(const QNetworkReply* reply)
{
    // The comparison is case-sensitive, so a header spelled "Etag" is passed over. Without a match
    // the result is an empty string, which downloadFileFinished takes as no tag.
    QByteArray value;
    for (const auto& pair : reply->rawHeaderPairs())
        if (pair.first == "ETag")
            value = pair.second;
    // Repeated headers joined as "a", "b" are cut after the last comma and space, which leaves "b"
    // with its quotes.
    const int joined = value.lastIndexOf(", ");
    if (joined >= 0)
        value = value.mid(joined + 2);
    return QString::fromUtf8(value);
}

} // namespace

// Connects the reply kinds of this part to their handlers, and has to run before the first listing
// or open is sent. Both listing kinds fill the same file tree. The open kinds get only a signature
// in their reply, so their step starts a second request, the download itself.
void JXCloudManager::registerOpenSteps()
{
    setSuccessStep(CAT_PersonalList, [this](const QJsonDocument& reply, JXDocument*, int) {
        m_fileTree.parseCloudFileList(reply, cloudRoot());
        return int(CloudResultHandled);
    });
    setSuccessStep(CAT_TeamObjList, [this](const QJsonDocument& reply, JXDocument*, int) {
        m_fileTree.parseCloudFileList(reply, cloudRoot());
        return int(CloudResultHandled);
    });
    // The kind is captured by value, so a failure is reported under the kind that was asked for
    // and does not depend on m_opeAskType at that moment.
    for (int kind : {CAT_OpenPersonalFile, CAT_OpenPersonalFileTemp, CAT_OpenTeamFile})
        setSuccessStep(kind, [this, kind](const QJsonDocument& reply, JXDocument*, int) {
            startSignedDownload(reply, kind);
            return int(CloudResultNone);
        });
    // With a main window, each successful sign-in fetches the listing of the personal root, which
    // is what the empty path stands for.
    if (m_mainWindow)
        connect(this, &JXCloudManager::siginSuccess, this, [this] { requestUserCloudList(QString()); });
}

// A path that is not in the loaded tree counts as not published, so the answer depends on which
// folders have been listed.
bool JXCloudManager::isPublishedByPath(const QString& path) const
{
    const CloudFileNode* node = m_fileTree.findNodeByPath(path);
    return node && node->isPublished;
}

// Returns -1 for a path that is not in the loaded tree.
int JXCloudManager::workIdByPath(const QString& path) const
{
    const CloudFileNode* node = m_fileTree.findNodeByPath(path);
    return node ? node->workId : -1;
}

// The record is looked up by the save name of the current upload. Domain and uuid are joined
// without a separator, so the domain has to bring its own; no record gives an empty string.
QString JXCloudManager::shareLinkOfCurrentFile() const
{
    const ShareFileRecord* r = m_fileTree.findShareFileByName(m_svgUploadInfo.fileSaveName);
    return r ? r->domain + r->uuid : QString();
}

QString JXCloudManager::shareAddressOfCurrentFile() const
{
    const ShareFileRecord* r = m_fileTree.findShareFileByName(m_svgUploadInfo.fileSaveName);
    return r ? m_shareMsg + r->url + r->title : QString();
}

// ---- listings

QNetworkRequest JXCloudManager::personalListRequest(const QString& path) const
{
    // The order matters: the user name has to go first, because "/Personal/" is removed only at
    // the start. For the user "ann", "ann/Personal/docs/" becomes "/Personal/docs/" and then
    // "docs/". A path without the user name works as well.
    QString prefix = stripLeading(path, m_userInfo.userName);
    prefix = stripLeading(prefix, QStringLiteral("/Personal/"));
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/oss/") + m_userInfo.userId,
                                           {{QStringLiteral("prefix"), prefix},
                                            {QStringLiteral("pro"), JXVersion::productBrev()},
                                            {QStringLiteral("ver"), QString::fromLatin1(CloudRequest::kVersion)},
                                            {QStringLiteral("lang"), isHomeOpen() ? QStringLiteral("cn") : QStringLiteral("en")}});
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token);
    // Puts the size limit for this kind of reply on the request itself, so it also applies when
    // requestUserCloudList sends it without sendRequest.
    request.setAttribute(ReplyCap::Attribute, qint64(cloudReplyLimit(CAT_PersonalList)));
    return request;
}

bool JXCloudManager::listPersonalFolder(const QString& path)
{
    if (m_isOpeAsking || !m_netManager || JXVersion::s_cloud.isEmpty())
        return false;
    // The tree keeps the full path, while the request carries the shortened prefix.
    m_fileTree.currentPrefix = path;
    return sendRequest(CAT_PersonalList, personalListRequest(path), Verb::Get) != nullptr;
}

bool JXCloudManager::listTeamFolder(const QString& path)
{
    if (m_isOpeAsking || !m_netManager || JXVersion::s_cloud.isEmpty())
        return false;
    m_fileTree.currentPrefix = path;
    QString prefix;
    const QStringList parts = path.split(QLatin1Char('/'));
    // "ann/Team/7/docs/" splits into five parts, and removing "ann/Team/7/" leaves "docs/".
    // "ann/Team/7" has just three parts, so the prefix stays empty and the team's root is listed.
    // The team in the address comes from m_currentTeamId, not from the path.
    if (parts.size() > 3)
        prefix = stripLeading(path, parts.at(0) + QStringLiteral("/Team/") + parts.at(2) + QLatin1Char('/'));
    const QUrl url = CloudRequest::address(
        JXVersion::s_cloud,
        QStringLiteral("api/oss/%1/team/%2/obj/list").arg(m_userInfo.userId).arg(m_currentTeamId),
        {{QStringLiteral("prefix"), prefix}});
    return sendRequest(CAT_TeamObjList, CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token),
                       Verb::Get) != nullptr;
}

// Fetches a listing beside the normal operations: it neither tests nor sets m_isOpeAsking and does
// not touch the file tree. The result goes to m_userCloudList, and since the shared request timer
// is not used, the request needs its own timeout.
void JXCloudManager::requestUserCloudList(const QString& path)
{
    if (!m_isLogin || JXVersion::s_cloud.isEmpty())
        return;
    m_userCloudListPath = path;
    QNetworkRequest request = personalListRequest(path);
    request.setTransferTimeout(s_requestTimeoutMs);
    QNetworkReply* reply = netManager()->get(request);
    connect(reply, &QNetworkReply::finished, this, &JXCloudManager::userCloudListRequestFinished);
}

void JXCloudManager::userCloudListRequestFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // The old list is dropped before the reply is judged, so a failed request leaves an empty
    // string value instead of outdated entries. No signal is sent in that case.
    m_userCloudList = QJsonValue(QString());
    const CloudRequest::Verdict verdict = CloudRequest::judge(reply);
    if (verdict.status != 200 || !verdict.parsed || !verdict.success)
        return;
    m_userCloudList = verdict.data;
    emit userCloudFileListFinish();
}

// ---- the open record

void JXCloudManager::recordCloudFileOpen(const QString& objectPath)
{
    // Works in two steps, because the open record wants the object's number while the caller has
    // only its path: the first request reads the id, the second posts it. A failure in either step
    // ends quietly and does not disturb the open.
    if (JXVersion::s_cloud.isEmpty() || !m_isLogin)
        return;
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/oss/%1/obj/info").arg(m_userInfo.userId),
                                           {{QStringLiteral("obj"), objectPath}});
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Json, m_userInfo.token);
    request.setTransferTimeout(s_requestTimeoutMs);
    QNetworkReply* info = netManager()->get(request);
    connect(info, &QNetworkReply::finished, this, [this, info] {
        const CloudRequest::Verdict verdict = CloudRequest::judge(info);
        if (verdict.status != 200 || !verdict.ok())
            return;
        const QJsonValue id = verdict.data.toObject().value(QStringLiteral("info")).toObject().value(QStringLiteral("id"));
        if (!id.isDouble())
            return;
        const QUrl post = CloudRequest::address(
            JXVersion::s_cloud, CloudRequest::storageSegment() + m_userInfo.userId + QStringLiteral("/obj/openrecord"));
        QNetworkRequest record = CloudRequest::build(post, CloudRequest::Content::Form, m_userInfo.token);
        record.setTransferTimeout(s_requestTimeoutMs);
        // The id goes through qint64 because QString::number would write a large double in
        // exponent form, for example 12345678 as 1.23457e+07.
        QNetworkReply* done = netManager()->post(
            record, CloudRequest::formBody({{QStringLiteral("obj_id"), QString::number(qint64(id.toDouble()))}}));
        // The answer to the record is not read; the reply only has to be freed.
        connect(done, &QNetworkReply::finished, done, &QObject::deleteLater);
    });
}

// ---- opening

bool JXCloudManager::openPersonalFile(const QString& remotePath, const QString& localPath)
{
    // A running sign-in is the one operation that does not block opening a personal file;
    // openTeamFile makes no such exception.
    if (m_isOpeAsking && m_opeAskType != CAT_SignIn)
        return false;
    if (!m_netManager || JXVersion::s_cloud.isEmpty())
        return false;
    m_cloudPath = remotePath;
    m_localFilePath = localPath;
    // Without a local path the file goes to the template folder under its cloud name, is listed in
    // m_localCopies, and is requested as CAT_OpenPersonalFileTemp. With a path given, the download
    // replaces that file.
    if (localPath.isEmpty()) {
        m_localFilePath = JXFilePathManager::templateFolder() + lastSegment(remotePath);
        m_localCopies.append(m_localFilePath);
    }
    // The service gets the path below the personal folder: "/Personal/docs/a.rmfx" is sent as
    // "docs/a.rmfx". m_cloudPath keeps the full path, because the storage key is built from it
    // later.
    const QString object = stripLeading(remotePath, QStringLiteral("/Personal/"));
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, CloudRequest::storageSegment() + m_userInfo.userId
                                                                   + QStringLiteral("/obj"),
                                           {{QStringLiteral("obj"), object}});
    const int kind = localPath.isEmpty() ? CAT_OpenPersonalFileTemp : CAT_OpenPersonalFile;
    // Asks for the signature only. True therefore means that the request went out; the file itself
    // comes with the download that startSignedDownload begins, and its end is told by
    // downloadFinished.
    if (!sendRequest(kind, CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token), Verb::Get))
        return false;
    DataFormat::data_event2("Open", "SL097_Click_to_Open_Cloud_File", "Personal Cloud");
    return true;
}

bool JXCloudManager::openTeamFile(const QString& remotePath)
{
    if (m_isOpeAsking || !m_netManager || JXVersion::s_cloud.isEmpty())
        return false;
    m_cloudPath = remotePath;
    m_localFilePath = JXFilePathManager::templateFolder() + lastSegment(remotePath);
    m_localCopies.append(m_localFilePath);
    // "/Team/7/docs/a.rmfx" splits into "", "Team", "7", "docs" and "a.rmfx". Part 2 is sent as
    // the uuid, and the object is what remains after "/Team/7/", here "docs/a.rmfx". With three
    // parts or fewer there is no object to ask for.
    const QStringList parts = remotePath.split(QLatin1Char('/'));
    if (parts.size() <= 3)
        return false;
    const QString object =
        stripLeading(remotePath, QLatin1Char('/') + parts.at(1) + QLatin1Char('/') + parts.at(2) + QLatin1Char('/'));
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/oss/%1/team/obj").arg(m_userInfo.userId),
                                           {{QStringLiteral("uuid"), parts.at(2)}, {QStringLiteral("obj"), object}});
    return sendRequest(CAT_OpenTeamFile, CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token),
                       Verb::Get) != nullptr;
}

// For callers that do not know the kind: it takes the operation type current at the time of the
// call.
void JXCloudManager::startSignedDownload(const QJsonDocument& reply)
{
    startSignedDownload(reply, m_opeAskType);
}

void JXCloudManager::startSignedDownload(const QJsonDocument& reply, int kind)
{
    // A reply without the signature cannot start the download: the open failed.
    const QJsonValue dataValue = reply.object().value(QStringLiteral("data"));
    if (!dataValue.isObject()) {
        emit requestFinished(uint(kind), CloudResultFailed, reply, QString());
        return;
    }
    const QJsonObject data = dataValue.toObject();
    // A missing "exp" reads as 0 and missing texts read as empty, so an incomplete reply is not
    // caught here and shows up as a failed download.
    const bool started = isHomeOpen()
        ? downloadFromOss(qint64(data.value(QStringLiteral("exp")).toDouble()), data.value(QStringLiteral("sign")).toString())
        : downloadFromS3(data.value(QStringLiteral("query")).toString());
    // Without a started download no downloadFinished will follow, so the failure has to be
    // reported here or the open would stay without an answer.
    if (!started)
        emit requestFinished(uint(kind), CloudResultHttpError, QJsonDocument(), QString());
}

bool JXCloudManager::downloadFromOss(qint64 expires, const QString& signature)
{
    // The signature request must have released m_isOpeAsking before its success step runs,
    // otherwise the download it leads to is refused here. The same holds for downloadFromS3.
    if (m_isOpeAsking)
        return false;
    const QString base = SensitiveData::s_ossBucketUrl;
    // Key id and signature are percent-encoded because a signature may contain "+", "/" or "=",
    // and a bare "+" in a query can be read as a space. The expiry is plain digits.
    const QString address = bucketObjectUrl(base, cloudRoot() + m_cloudPath) + QStringLiteral("?OSSAccessKeyId=")
        + QString::fromLatin1(QUrl::toPercentEncoding(SensitiveData::s_ossAccessKeyId)) + QStringLiteral("&Expires=")
        + QString::number(expires) + QStringLiteral("&Signature=")
        + QString::fromLatin1(QUrl::toPercentEncoding(signature));
    return startDownload(address);
}

bool JXCloudManager::downloadFromS3(const QString& query)
{
    if (m_isOpeAsking)
        return false;
    // The query arrives complete from the service and is appended unchanged; encoding it again
    // would alter the signed values.
    return startDownload(bucketObjectUrl(SensitiveData::s_s3BucketUrl, cloudRoot() + m_cloudPath) + QLatin1Char('?')
                         + query);
}

// Prepares the target file, checks the address and sends the request. m_localFilePath and
// m_cloudPath must be set before the call. True means that the download is running and
// downloadFinished will report its end; false means that no request was sent.
bool JXCloudManager::startDownload(const QString& address)
{
    QWidget* window = m_mainWindow ? m_mainWindow->frameWindow() : nullptr;
    if (!m_netManager)
        return false;
    // A download left behind by a time-out ends here, unreported.
    if (QNetworkReply* old = m_downloadReply) {
        // Cleared before the abort, because abort() emits finished at once. downloadFileFinished
        // then finds a reply that is not the current one, frees it and leaves the new download's
        // state alone.
        m_downloadReply = nullptr;
        old->abort();
    }
    // The download goes to a temporary file that replaces the target only when
    // it arrived whole: a failed transfer never overwrites a good copy.
    delete m_download;
    m_download = new QSaveFile(m_localFilePath, this);
    if (m_localFilePath.isEmpty() || !m_download->open(QIODevice::WriteOnly)) {
        delete m_download;
        m_download = nullptr;
        CustomMsgBox::showInformation(window, tr("Open"), tr("Open file failed."));
        return false;
    }
    if (m_cloudPath.isEmpty()) {
        // Cancelling keeps the target file as it was. The object stays in m_download until the
        // next start deletes it.
        m_download->cancelWriting();
        CustomMsgBox::showInformation(window, tr("Open"),
                                      isHomeOpen() ? tr("File open failed! The cloud file path is empty.")
                                                   : tr("Cloud file path is empty."));
        return false;
    }
    const QString bucket = isHomeOpen() ? SensitiveData::s_ossBucketUrl : SensitiveData::s_s3BucketUrl;
    const QUrl url(address, QUrl::TolerantMode);
    // port() gives -1 when an address names no port, so both addresses must write it the same way:
    // ":443" on one side alone counts as a difference, even for https.
    const QUrl bucketUrl(bucket);
    // The object key cannot move the request off the bucket's host.
    if (bucket.isEmpty() || !url.isValid() || url.scheme() != bucketUrl.scheme()
        || url.host().compare(bucketUrl.host(), Qt::CaseInsensitive) != 0 || url.port() != bucketUrl.port()) {
        m_download->cancelWriting();
        RuningLog::errorLog(QStringLiteral("startDownload-----no usable storage address"));
        CustomMsgBox::showInformation(window, tr("Open"), tr("Open file failed."));
        return false;
    }
    m_requestTimer->stop();
    m_requestTimer->setObjectName(QString());
    m_requestTimer->start(s_requestTimeoutMs);
    // Held for the whole download, so other operations that test the flag wait until
    // downloadFileFinished clears it.
    m_isOpeAsking = true;
    // Stays false until the file has been committed, so an aborted or failed download cannot show
    // the result of an earlier one.
    m_lastDownloadOk = false;
    // Streamed to the file as it comes: no cap on its size.
    QNetworkRequest request(url);
    request.setAttribute(ReplyCap::Attribute, qint64(0));
    QNetworkReply* reply = m_netManager->get(request);
    m_downloadReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &JXCloudManager::downloadReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &JXCloudManager::updateDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &JXCloudManager::downloadFileFinished);
    return true;
}

void JXCloudManager::downloadReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    // Late data from a replaced download must not get into the new file, so the sender has to be
    // the current reply.
    if (reply && reply == m_downloadReply && m_download && m_download->isOpen())
        m_download->write(reply->readAll());
}

void JXCloudManager::updateDownloadProgress(qint64 received, qint64 total)
{
    Q_UNUSED(total)
    if (sender() != m_downloadReply)
        return;
    // A download that keeps receiving is never timed out.
    if (m_requestTimer) {
        m_requestTimer->stop();
        // Each progress signal allows another 20 seconds, so this limits the pause between two
        // signals and not the total time. The wait for the first one is s_requestTimeoutMs from
        // startDownload.
        m_requestTimer->start(20000);
    }
    emit downloadProgress(uint(m_opeAskType), received);
}

void JXCloudManager::downloadFileFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // Scheduled before the check, so a replaced reply is freed too. The deletion waits for the
    // event loop, which is why the headers can still be read at the end of this method.
    reply->deleteLater();
    if (reply != m_downloadReply)
        return;
    m_downloadReply = nullptr;
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (error == QNetworkReply::ContentNotFoundError)
        JXDocument::addTemplateFileName(m_localFilePath);
    // Released before downloadFinished is emitted, so that a receiver is not refused when it
    // starts the next cloud request.
    m_isOpeAsking = false;
    if (m_requestTimer)
        m_requestTimer->stop();
    bool ok = error == QNetworkReply::NoError && status == 200 && m_download && m_download->isOpen();
    if (m_download) {
        if (ok) {
            // Bytes that came after the last readyRead are still in the reply and must be written
            // before the commit. commit() fails if an earlier write failed, for example on a full
            // disk, and then the old target stays in place.
            m_download->write(reply->readAll());
            ok = m_download->commit();
        } else {
            m_download->cancelWriting();
        }
        delete m_download;
        m_download = nullptr;
    }

    m_lastDownloadOk = ok;
    // Copied to a local variable because receivers of the signals below may start another
    // operation and change m_opeAskType.
    const int kind = m_opeAskType;
    QString team;
    if (kind == CAT_OpenTeamFile) {
        const CloudFileNode* node = m_fileTree.findNodeById(m_currentTeamId);
        // Without a node or a team name, the recent-file entry falls back to the root followed by
        // "/Team/".
        team = node && !node->teamName.isEmpty() ? node->teamName : cloudRoot() + QStringLiteral("/Team/");
    }
    // Team files are remembered with the cloud root in front, personal files by their cloud path
    // alone.
    const QString recentPath = kind == CAT_OpenTeamFile ? cloudRoot() + m_cloudPath : m_cloudPath;
    if (ok) {
        if (JXDocument::s_config)
            JXDocument::s_config->recentFileManager().addOpenFileInfo(recentPath, kind == CAT_OpenTeamFile ? 3 : 2, team);
        DataFormat::data_event2("Open", "SL030_Open_Cloud_File_Success", "Personal Cloud");
        DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Click_Personal_Cloud");
    } else {
        RuningLog::errorLog(QStringLiteral("downloadFileFinished-----download failed, HTTP %1").arg(status));
    }
    // Emitted for failed downloads as well. The signal carries no result, so m_lastDownloadOk has
    // to be set before this point for receivers to tell the two apart.
    emit downloadFinished(uint(kind), m_localFilePath, m_cloudPath);

    // Only the document just opened from this download takes its ETag.
    MdiView* view = ok && m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    // Read after the signal, since its receivers may open the file and so change the current
    // document. The path comparison keeps the tag away from another document that happens to be in
    // front.
    if (doc && doc->remotePath == m_cloudPath) {
        const QString eTag = lastExactETag(reply);
        // An empty tag would wipe the one the document already has, so it is not stored.
        if (!eTag.isEmpty())
            doc->setETag(eTag);
    }
    m_opeAskType = 0;
}

QString JXCloudManager::getCloudFileName(const JXDocument* doc) const
{
    if (!doc) {
        RuningLog::errorLog(QStringLiteral("getCloudFileName doc is null"));
        return QString();
    }
    // The extension is compared without regard to case: "Plan" becomes "Plan.rmfx", while
    // "Plan.RMFX" is kept. For the user "ann" the result is "ann/Personal/Share/Plan.rmfx".
    QString name = doc->fileSaveName();
    if (!name.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        name += QStringLiteral(".rmfx");
    return m_userInfo.userName + QStringLiteral("/Personal/Share/") + name;
}
