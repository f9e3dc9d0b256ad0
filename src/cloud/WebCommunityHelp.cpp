/*
 * Turns JSON requests from a web page into cloud file items, builds their signed addresses, reads
 * the names of cached templates and downloads files on a worker thread. CommunityRequest::parse
 * fills the item; DownloadManager holds it briefly, asks by signal whether the map is already
 * open, and otherwise launches a ThreadRequest. That object writes the file on the worker thread
 * and reports back through a queued signal, which threadDownloadFinished turns into finished and
 * downloadError. m_request marks the running download and is changed on the manager's side, not by
 * the worker.
 */
#include "WebCommunityHelp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include "DataFormat.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "SharedNetwork.h"
#include "RuningLog.h"
#include "SensitiveData.h"

namespace {

const QString kCommunityRmfx = QStringLiteral(".rmfx");
// The functions for cached names expect the form "Map&PublishID=7&ETag=abc.rmfx" and cut it at
// these marks.
const QString kCommunityPublish = QStringLiteral("&PublishID=");
const QString kCommunityETag = QStringLiteral("&ETag=");
// Larger answers are no map file.
const qint64 kCommunityMaxBytes = 256ll * 1024 * 1024;

// Takes out each occurrence in either letter case, not just one at the end: "a.rmfx.RMFX" becomes
// "a".
QString withoutRmfxEnd(QString name)
{
    return name.remove(kCommunityRmfx, Qt::CaseInsensitive);
}

// Gives the id as plain decimal text, whether it came as a number or as a string; "0" stands for
// no usable id. A double is exact for whole numbers up to 2^53, so larger ids keep all their
// digits only when sent as strings.
QString requestIdText(const QJsonValue& v)
{
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    const QString text = v.toString();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("0");
}

} // namespace

// Reduces a name to its last path part, with backslashes counted as separators: "..\a/b.rmfx"
// gives "b.rmfx". The result is empty for "x/", "." or "..", and callers must be ready for that.
QString community::plainFileName(const QString& name)
{
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = plain.mid(plain.lastIndexOf(QLatin1Char('/')) + 1);
    QString out;
    for (const QChar c : plain)
        if (c.unicode() >= 0x20 && c != QChar(0x7f))
            out += c;
    out = out.trimmed();
    if (out == QLatin1String(".") || out == QLatin1String(".."))
        return {};
    return out;
}

// Builds the local name. With no file name, the path "/u/Personal/My%20Map.rmfx" and id "7", it
// gives "My Map&PublishID=7.rmfx"; with id "0" it gives "My Map.rmfx".
QString CommunityRequest::targetFileName(const QString& fileName, const QString& objectPath, const QString& id)
{
    QString name = fileName;
    if (name.isEmpty())
        name = QUrl::fromPercentEncoding(QFileInfo(objectPath).fileName().toUtf8());
    // Done after the decoding above, because a decoded "%2F" brings in a new separator.
    name = community::plainFileName(name);
    if (id != QLatin1String("0"))
        name = withoutRmfxEnd(name) + kCommunityPublish + id;
    if (!name.endsWith(kCommunityRmfx, Qt::CaseInsensitive))
        name += kCommunityRmfx;
    return name;
}

// Writes to out only on success. An unknown type is no failure: the item then keeps its default
// kind.
bool CommunityRequest::parse(const QByteArray& json, bool homeMarket, CommunityRequest* out)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        RuningLog::errorLog(QStringLiteral("-------WebCommunityHelp::parseCommunityFileOperate error = ")
                            + (doc.isObject() ? error.errorString() : QStringLiteral("not an object")));
        return false;
    }
    const QJsonObject o = doc.object();
    CommunityRequest r;
    const QString type = o.value(QStringLiteral("type")).toString();
    CommunityFileItem& item = r.item;
    // The empty entry lets a request without a type use the path as well.
    static const QStringList withPath{"open", "rClickShare", "rClickShareHover", "publish", "exportPdf",
                                      "exportImg", "download", ""};
    if (homeMarket) {
        item.objectPath = o.value(QStringLiteral("obj")).toString();
        // Accepts a number or numeric text; other values become "0".
        item.expires = QString::number(o.value(QStringLiteral("exp")).toVariant().toLongLong());
        item.signature = o.value(QStringLiteral("sign")).toString();
        item.uploadExpires = QString::number(o.value(QStringLiteral("uexp")).toVariant().toLongLong());
        item.uploadSignature =
            QString::fromLatin1(QUrl::toPercentEncoding(o.value(QStringLiteral("usign")).toString()));
        r.cloneType = o.value(QStringLiteral("clonetype")).toString();
    } else if (type == QLatin1String("clone")) {
        // The slash is added because signedAddress refuses a path that does not start with one.
        item.objectPath = QLatin1Char('/') + o.value(QStringLiteral("obj")).toString();
        item.signature = QUrl::fromPercentEncoding(o.value(QStringLiteral("sign")).toString().toUtf8());
        item.query = item.signature;
        r.cloneType = o.value(QStringLiteral("clonetype")).toString();
    } else if (withPath.contains(type)) {
        item.objectPath = QUrl::fromPercentEncoding(o.value(QStringLiteral("path")).toString().toUtf8());
        item.signature = o.value(QStringLiteral("query")).toString();
        item.query = item.signature;
    }
    item.publishId = o.contains(QStringLiteral("id")) ? requestIdText(o.value(QStringLiteral("id"))) : QStringLiteral("0");
    item.fileName = targetFileName(o.value(QStringLiteral("fileName")).toString(), item.objectPath, item.publishId);
    if (type == QLatin1String("clone"))
        item.kind = 1;
    else if (type == QLatin1String("open"))
        item.kind = 2;
    else if (type == QLatin1String("openTeamFile"))
        item.kind = 3;
    else if (type == QLatin1String("download"))
        item.kind = 4;
    // Publishing and the right-click actions need the map opened first, so they become kind 2 and
    // the request remembers what is to follow.
    if (type == QLatin1String("publish")) {
        r.publishAfterOpen = true;
        item.kind = 2;
    } else if (QStringList{"rClickShare", "rClickShareHover", "publishHover", "exportPdf", "exportImg"}.contains(type)) {
        r.pendingAction = type;
        item.kind = 2;
    }
    *out = r;
    return true;
}

// Returns an empty address on refusal, which startNextDownload reports as error 0. The address is
// put together as text and then compared with the bucket's own address.
QUrl community::signedAddress(const CommunityFileItem& item, bool homeMarket)
{
    const QString base = homeMarket ? SensitiveData::s_ossBucketUrl : SensitiveData::s_s3BucketUrl;
    if (base.isEmpty() || item.objectPath.isEmpty() || !item.objectPath.startsWith(QLatin1Char('/')))
        return {};
    QString address;
    if (homeMarket) {
        // Skips the path's slash when the base already ends in one, so "b/" and "/u/a" give
        // "b/u/a".
        address = base + item.objectPath.mid(base.endsWith(QLatin1Char('/')) ? 1 : 0)
                  + QStringLiteral("?OSSAccessKeyId=") + SensitiveData::s_ossAccessKeyId
                  + QStringLiteral("&Expires=") + item.expires + QStringLiteral("&Signature=") + item.signature;
    } else {
        QString root = base;
        while (root.endsWith(QLatin1Char('/')))
            root.chop(1);
        address = root + item.objectPath + QLatin1Char('?') + item.signature;
    }
    const QUrl url(address, QUrl::TolerantMode);
    const QUrl bucket(base);
    // The object path cannot move the request to another host, port or scheme.
    if (!url.isValid() || url.host().compare(bucket.host(), Qt::CaseInsensitive) != 0
        || url.scheme() != bucket.scheme() || url.port() != bucket.port() || !url.userInfo().isEmpty()
        || !SensitiveData::isAcceptedUrl(url.toString(QUrl::FullyEncoded)))
        return {};
    return url;
}

// The user id is reduced to a single path part, so the folder stays inside the template cache. A
// folder that cannot be made is only logged, and the returned QDir may then not exist.
QDir community::templateCache(const QString& userId)
{
    const QString path = JXFilePathManager::configDir(QStringLiteral("templatecache")) + QLatin1Char('/')
                         + plainFileName(userId);
    if (!QDir().mkpath(path))
        RuningLog::errorLog(QStringLiteral("----WebCommunityHelp::getDownLoadTemplatePath-------mkpath error ,path = ")
                            + path);
    return QDir(path);
}

// Returns everything after the mark, so the tag must be the last part before the extension:
// "Map&PublishID=7&ETag=abc.rmfx" gives "abc".
QString community::cachedETag(const QString& fileName)
{
    const QString bare = withoutRmfxEnd(fileName);
    const int at = bare.indexOf(kCommunityETag);
    return at < 0 ? QString() : bare.mid(at + kCommunityETag.size());
}

QString community::cachedTitle(const QString& fileName)
{
    const QString bare = withoutRmfxEnd(fileName);
    const int at = bare.indexOf(QStringLiteral("&PublishID"));
    return at < 0 ? bare : bare.left(at);
}

QFileInfo community::findCachedTemplate(const QDir& folder, const QString& publishId)
{
    const QString wanted = kCommunityPublish + publishId;
    // Unsorted: when several files carry the same id, the first one listed is returned.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& f : files) {
        const QString name = f.fileName();
        const int from = name.indexOf(QStringLiteral("&PublishID"));
        if (from < 0)
            continue;
        const int to = name.indexOf(kCommunityETag, from);
        // Compares the whole part between the marks, so a search for id 1 does not find
        // "&PublishID=12".
        if (name.mid(from, to < 0 ? -1 : to - from) == wanted)
            return f;
    }
    return {};
}

QString community::freeCloudName(const QString& title, const QStringList& takenNames)
{
    // Counts on until a name is free (at most one more than the names taken).
    QString candidate = title;
    // Each try starts from the title again: with "A.rmfx" and "A1.rmfx" taken the result is "A2",
    // not "A11".
    for (int i = 1; takenNames.contains(candidate + kCommunityRmfx); ++i)
        candidate = title + QString::number(i);
    return candidate;
}

QString community::cloudPathForOpened(const CommunityRequest& request, const QString& userName)
{
    const CommunityFileItem& item = request.item;
    if (item.kind == 2) {
        // Only the leading user folder goes ("/u/Personal/u.rmfx" keeps its name).
        const QString path = item.objectPath;
        // For user "u", "/u/Personal/a.rmfx" becomes "/Personal/a.rmfx". The slash required after
        // the name leaves "/u2/Personal/a.rmfx" as it is.
        const QString root = path.startsWith(QLatin1Char('/')) ? QLatin1Char('/') + userName : userName;
        if (!userName.isEmpty() && path.startsWith(root + QLatin1Char('/')))
            return path.mid(root.size());
        return path;
    }
    if (item.kind == 3)
        return QStringLiteral("/Team/") + item.fileName;
    return {};
}

// ok must not be null. It separates an unreadable reply from an empty list: an object without
// "data" or "files" gives no names but sets ok to true.
QStringList community::cloudListNames(const QByteArray& reply, bool* ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    if (!*ok) {
        RuningLog::errorLog(QStringLiteral("---------getCloudFileListFinish--------------jsonError =")
                            + error.errorString());
        return {};
    }
    QStringList names;
    const QJsonValue data = doc.object().value(QStringLiteral("data"));
    // The last path part is taken before decoding, so an encoded slash stays part of the name.
    for (const QJsonValue& f : data.toObject().value(QStringLiteral("files")).toArray())
        names << QUrl::fromPercentEncoding(
            QFileInfo(f.toObject().value(QStringLiteral("key")).toString()).fileName().toUtf8());
    return names;
}

ThreadRequest::ThreadRequest(const QUrl& url, const QString& fileName, const QString& eTag, int timeoutMs)
    : m_url(url), m_fileName(fileName), m_eTag(eTag), m_timeoutMs(timeoutMs)
{
}

void ThreadRequest::startDownload(const QString& folder)
{
    m_target = QDir(folder).filePath(m_fileName);
    // Made here and not in the constructor, because the network manager has to belong to the
    // worker thread, where this slot runs.
    m_net = new QNetworkAccessManager(this);
    QNetworkRequest request(m_url);
    // A redirect is not followed; its 3xx status ends the request as a failure, so the request
    // stays on the address that was checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Limits the time without any data moving, not the length of the whole download.
    request.setTransferTimeout(m_timeoutMs);
    // Lets the server answer 304 when the copy with this tag is still current; that status reaches
    // the caller through downloadError and nothing is written.
    if (!m_eTag.isEmpty())
        request.setRawHeader("If-None-Match", m_eTag.toLocal8Bit());
    m_reply = m_net->get(request);
    ReplyCap::limit(m_reply, kCommunityMaxBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &ThreadRequest::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &ThreadRequest::finished);
}

void ThreadRequest::readAvailable()
{
    if (!m_reply || m_writeFailed)
        return;
    // The body of another status is read and thrown away, so an error page does not end up in the
    // map file.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        m_reply->readAll();
        return;
    }
    // Written as it comes; a file already there is replaced only by a complete new one.
    if (!m_file) {
        m_file = new QSaveFile(m_target, this);
        if (!m_file->open(QIODevice::WriteOnly)) {
            m_writeFailed = true;
            return;
        }
    }
    if (m_file->write(m_reply->readAll()) < 0)
        m_writeFailed = true;
}

// Settles the file and reports one result: 200 after a complete write, NotWritable when the disk
// failed, 0 for a transfer that broke after a 200 header, and otherwise the HTTP status.
void ThreadRequest::finished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString received;
    for (const auto& header : reply->rawHeaderPairs())
        if (header.first == "ETag")
            received = QString::fromUtf8(header.second);
    int result = status;
    if (status != 200 || reply->error() != QNetworkReply::NoError) {
        if (m_file)
            m_file->cancelWriting();
        // Must not stay 200, which threadDownloadFinished takes as success.
        result = status == 200 ? 0 : status;
    } else {
        // Fetches data that is still buffered; m_reply has to be set until this call is done.
        readAvailable();
        if (!m_file && !m_writeFailed) {
            // An empty body: an empty file.
            m_file = new QSaveFile(m_target, this);
            m_writeFailed = !m_file->open(QIODevice::WriteOnly);
        }
        if (m_writeFailed || !m_file->commit()) {
            RuningLog::errorLog(QStringLiteral("DownloadManager: the file could not be written"));
            result = int(DownloadManager::NotWritable);
        }
    }
    // Destroying the QSaveFile drops its temporary data if it was not committed.
    delete m_file;
    m_file = nullptr;
    m_reply = nullptr;
    reply->deleteLater();
    // Sends both tags: the one the request was made with, then the one the server returned.
    emit replyFinished(result, m_target, m_eTag, received);
}

int DownloadManager::s_timeoutMs = 120000;

DownloadManager::DownloadManager(QObject* parent) : QObject(parent) {}

DownloadManager::~DownloadManager()
{
    if (!m_thread)
        return;
    // A running request is abandoned on its own thread before the thread stops.
    if (ThreadRequest* request = m_request) {
        m_request = nullptr;
        // The request lives on the worker thread and must be deleted there. The blocking call
        // waits for that, and would deadlock if made from the worker thread itself.
        QMetaObject::invokeMethod(request, [request] { delete request; }, Qt::BlockingQueuedConnection);
    }
    m_thread->quit();
    // The thread is a child of this object, and a QThread must not be destroyed while it runs.
    m_thread->wait();
}

void DownloadManager::enqueueItems(const QList<CommunityFileItem>& items)
{
    if (!items.isEmpty())
        enqueueItem(items.constFirst());
}

void DownloadManager::enqueueItem(const CommunityFileItem& item)
{
    // Replaces what was waiting, so the latest item wins. The timer lets the caller return before
    // the first signal is sent.
    m_queue = {item};
    QTimer::singleShot(1, this, &DownloadManager::startNextDownload);
}

void DownloadManager::startNextDownload()
{
    if (m_queue.isEmpty()) {
        emit downloadError(QueueEmpty);
        return;
    }
    const CommunityFileItem item = m_queue.takeFirst();
    m_queue.clear();
    // The dropped item sends no signal, so its sender hears nothing; the running download goes on.
    if (m_request) {
        RuningLog::errorLog(QStringLiteral("DownloadManager: a download is running; the item was dropped"));
        return;
    }
    if (item.kind != 1)
        DataFormat::data_event2("Open", "SL097_Click_to_Open_Cloud_File", "Personal Cloud");
    // An item of kind 4 is fetched even if the map is open, so the question is skipped for it.
    if (item.kind != 4) {
        m_alreadyOpen = false;
        const int at = item.objectPath.indexOf(QStringLiteral("/Personal/"));
        if (at >= 0) {
            // The answer is read from m_alreadyOpen right after the emit, so the receiver must set
            // it during the signal, over a direct connection. "/u/Personal/a.rmfx" is asked about
            // as "/Personal/a.rmfx".
            emit judgeOpened(item.objectPath.mid(at));
            if (m_alreadyOpen) {
                m_alreadyOpen = false;
                emit downloadError(Done);
                return;
            }
        }
    }
    const QUrl url = community::signedAddress(item, m_homeMarket);
    const QString name = community::plainFileName(item.fileName);
    if (url.isEmpty() || name.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("DownloadManager: no usable address or file name"));
        emit downloadError(0);
        return;
    }
    launch(url, name, item.eTag);
}

// Starts at once, past the queue and the question about open maps. False means that no signal will
// follow; a running download is a reason for it too.
bool DownloadManager::startAddress(const QUrl& url, const QString& fileName)
{
    const QString name = community::plainFileName(fileName);
    if (m_request || name.isEmpty() || !url.userInfo().isEmpty() || !SensitiveData::isServiceUrl(url)) {
        RuningLog::errorLog(QStringLiteral("DownloadManager: address refused (host %1)").arg(url.host()));
        return false;
    }
    launch(url, name, QString());
    return true;
}

void DownloadManager::launch(const QUrl& url, const QString& name, const QString& eTag)
{
    // The thread is started with the first download and kept for later ones until the destructor
    // stops it.
    if (!m_thread) {
        m_thread = new QThread(this);
        m_thread->setObjectName(QStringLiteral("DownloadManager"));
        m_thread->start();
    }
    // Made without a parent, since Qt does not move an object that has one to another thread.
    m_request = new ThreadRequest(url, name, eTag, s_timeoutMs);
    m_request->moveToThread(m_thread);
    connect(this, &DownloadManager::startDownloadThread, m_request, &ThreadRequest::startDownload,
            Qt::QueuedConnection);
    connect(m_request, &ThreadRequest::replyFinished, this, &DownloadManager::threadDownloadFinished,
            Qt::QueuedConnection);
    // A queued signal, so that startDownload runs on the worker thread and not here.
    emit startDownloadThread(m_targetDir.absolutePath());
    // The call already queued is still delivered; without this, the signal for a later download
    // would reach this request again.
    disconnect(this, &DownloadManager::startDownloadThread, m_request, nullptr);
}

void DownloadManager::threadDownloadFinished(int status, const QString& filePath, const QString& tag,
                                             const QString& eTag)
{
    if (ThreadRequest* request = qobject_cast<ThreadRequest*>(sender())) {
        // A late result from a request that is no longer the current one must not end the running
        // download.
        if (request != m_request)
            return;
        request->deleteLater();
    }
    // Cleared before the signals, so that a receiver can start the next download from its slot.
    m_request = nullptr;
    if (status == 200) {
        emit finished(QFileInfo(filePath), tag, eTag);
        emit downloadError(Done);
        return;
    }
    emit downloadError(uint(status));
}
