/*
 * Talks to the cloud service about links between topics: file ids, the search index, link records
 * and the download of a linked file. Requests go out through one network manager, and the handlers
 * turn the JSON answers into signals. Since the link and index calls need a numeric file id,
 * object paths are first looked up and the ids kept in m_fileIds; page queries wait in m_pending
 * until their id is known. Context that a handler needs travels on the reply itself, as properties
 * or object name, or in maps keyed by the reply.
 */
#include "DoubleLinkedCore.h"

#include "CloudRequest.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include "DownloadNames.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"

namespace {

const char* kAppendProperty = "rfAppendPage";
const char* kForUiProperty = "rfForUi";
const char* kSearchProperty = "rfSearch";
const char* kPageProperty = "rfPageId";
const char* kObjectProperty = "rfObjectKey";

// Accepts an id sent either as a JSON string or as a number, so "42" and 42 both give 42. Text
// that is no number, and values of other types, give 0. The string form keeps all 64 bits, while a
// number passes through a double and is exact only up to 2^53.
qint64 idFrom(const QJsonValue& v)
{
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? n : 0;
    }
    return qint64(v.toDouble());
}

// Keeps only whole, non-negative numbers: 7 stays 7, while -3, 2.5, a missing value and the string
// "7" all become 0.
int positionFrom(const QJsonValue& v)
{
    const double d = v.toDouble(-1);
    return v.isDouble() && d >= 0 && d == double(int(d)) ? int(d) : 0;
}

qint64 decimal(const QString& text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

// Milliseconds without transfer progress before a request is aborted. It also bounds how long
// blockQueryFileID can hold its caller, since that waits for the reply to finish.
int DoubleLinkedCore::s_timeoutMs = 30000;

DoubleLinkedCore::DoubleLinkedCore(QObject* parent) : QObject(parent)
{
    btdp::registerLinkMetaTypes();
}

QNetworkAccessManager* DoubleLinkedCore::manager()
{
    // Made on the first request, on the worker's thread: an idle window starts no network code.
    if (!m_manager)
        m_manager = new CappedNetworkAccessManager(this);
    return m_manager;
}

// Classifies an answer in order: HTTP status, then JSON, then the service's own success flag. The
// body is read here and is gone from the reply afterwards, so call it once per reply. json is
// filled for NotSuccess as well as Good, but left alone for the two earlier failures. With no HTTP
// response at all the status is 0, which counts as HttpError.
DoubleLinkedCore::Envelope DoubleLinkedCore::readEnvelope(QNetworkReply* reply, QJsonDocument* json, int* httpStatus)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (httpStatus)
        *httpStatus = status;
    if (status != 200)
        return Envelope::HttpError;
    CloudRequest::Verdict verdict;
    verdict.body = reply->readAll();
    CloudRequest::parseEnvelope(verdict);
    if (!verdict.parsed)
        return Envelope::NotJson;
    if (json)
        *json = verdict.json;
    return verdict.success ? Envelope::Good : Envelope::NotSuccess;
}

// Reports a failure under errType with a code that tells the cases apart: the HTTP status itself,
// -1000 for an unreadable body, -2000 for a refusal by the service. A 404 with errType 3 is
// emitted as (3, 404).
bool DoubleLinkedCore::readGoodEnvelope(QNetworkReply* reply, int errType, QJsonDocument* json)
{
    int status = 0;
    switch (readEnvelope(reply, json, &status)) {
    case Envelope::HttpError:
        emit sigNetworkErr(errType, status);
        return false;
    case Envelope::NotJson:
        emit sigNetworkErr(errType, -1000);
        return false;
    case Envelope::NotSuccess:
        emit sigNetworkErr(errType, -2000);
        return false;
    case Envelope::Good:
        break;
    }
    return true;
}

// The list queries report under type 1 and fold an unreadable body and a refusal into code 0,
// unlike readGoodEnvelope with its negative codes.
bool DoubleLinkedCore::readListEnvelope(QNetworkReply* reply, QJsonDocument* json)
{
    int status = 0;
    const Envelope e = readEnvelope(reply, json, &status);
    if (e == Envelope::Good)
        return true;
    emit sigNetworkErr(1, e == Envelope::HttpError ? status : 0);
    return false;
}

// Works only inside a slot invoked by a reply's signal, because it relies on sender(); called in
// another way it returns null and the handlers leave at once. Deletion is deferred to the event
// loop, so the handler can still read the body and properties.
QNetworkReply* DoubleLinkedCore::finishedReply()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (reply)
        reply->deleteLater();
    return reply;
}

// With a handler, that handler must release the reply, which finishedReply does; without one the
// reply deletes itself and its outcome goes unreported. Callers attach properties and map entries
// after this returns, which works because finished arrives later, from the event loop. The body is
// used for Post only.
QNetworkReply* DoubleLinkedCore::send(Verb verb, const QNetworkRequest& request, void (DoubleLinkedCore::*done)(),
                                      const QByteArray& body)
{
    QNetworkAccessManager* m = manager();
    QNetworkReply* reply = verb == Verb::Get    ? m->get(request)
                         : verb == Verb::Post   ? m->post(request, body)
                                                : m->deleteResource(request);
    if (done)
        connect(reply, &QNetworkReply::finished, this, done);
    else
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return reply;
}

QString DoubleLinkedCore::linkPath(const QString& userID, const QString& tail)
{
    return QStringLiteral("api/user/") + userID + QStringLiteral("/reciprocal_link/") + tail;
}

// Encodes the UTF-8 bytes, and "~" too, which Qt would otherwise leave as it is: "a+b~" becomes
// "a%2Bb%7E".
QString DoubleLinkedCore::percentEncoded(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(QByteArray(), QByteArray("~")));
}

// Takes the last path segment without its extension: "docs/Plan.rmfx" gives "Plan". A path ending
// in a slash gives an empty name, which getRecentFileFinished skips.
QString DoubleLinkedCore::recentFileName(const QString& objectPath)
{
    QString name = objectPath.section(QLatin1Char('/'), -1);
    name.remove(QStringLiteral(".rmfx"), Qt::CaseSensitive);
    return name;
}

// Gives the local path for a download, or an empty string when nothing may be written. The last
// segment must come through safeDownloadName unchanged; a name that would need altering is refused
// rather than repaired.
QString DoubleLinkedCore::downloadTarget(const QString& folder, const QString& path)
{
    const QString last = path.section(QLatin1Char('/'), -1);
    const QString name = safeDownloadName(last);
    if (name.isEmpty() || name != last)
        return QString();
    // The folder has to exist before its canonical path is taken, as canonicalFilePath returns an
    // empty string for a missing one. The final comparison then requires the target to lie
    // directly in that folder.
    QDir().mkpath(folder);
    const QString parent = QFileInfo(folder).canonicalFilePath();
    if (parent.isEmpty())
        return QString();
    const QString target = QDir(parent).filePath(name);
    return QFileInfo(target).absolutePath() == parent ? target : QString();
}

// Builds the request for a service path. With xhr the token is handed to CloudRequest::build;
// otherwise the header is added here. Any content type other than "application/json" is treated as
// a form.
QNetworkRequest DoubleLinkedCore::request(const QString& path, const QUrlQuery& query, const QString& token,
                                          const QByteArray& contentType, bool xhr) const
{
    QUrl url(SensitiveData::join(JXVersion::s_cloud, path));
    if (!query.isEmpty())
        url.setQuery(query);
    const CloudRequest::Content content = contentType == "application/json" ? CloudRequest::Content::Json
                                                                             : CloudRequest::Content::Form;
    // The token travels in the Authorization header only, never in the address.
    const QString bearer = token.isEmpty() ? QString() : token;
    QNetworkRequest r = xhr ? CloudRequest::build(url, content, bearer) : CloudRequest::buildForeign(url, content);
    if (!xhr && !bearer.isNull())
        r.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    r.setTransferTimeout(s_timeoutMs);
    return r;
}

// Starts the lookup of a cloud object's file id. The object path is remembered under the reply,
// and the done handler must take it out of m_lookups again, or the map keeps a pointer to a
// deleted reply.
QNetworkReply* DoubleLinkedCore::sendFileInfo(const QString& cloudObj, const QString& userID, const QString& token,
                                              void (DoubleLinkedCore::*done)())
{
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("obj"), percentEncoded(cloudObj));
    QNetworkReply* reply = send(
        Verb::Get, request(QStringLiteral("api/oss/") + userID + QStringLiteral("/obj/info"), q, token, "application/json", true),
        done);
    m_lookups.insert(reply, cloudObj);
    return reply;
}

// Reads data.info.id. A missing level reads as an empty object, so absent, zero, negative and
// non-numeric ids all end as an empty string, which callers treat as a failed lookup.
QString DoubleLinkedCore::fileIdOf(const QJsonDocument& json)
{
    const QJsonValue id = json.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("info")).toObject().value(
        QStringLiteral("id"));
    const qint64 n = idFrom(id);
    return n > 0 ? QString::number(n) : QString();
}

// ---- file ids -------------------------------------------------------------------------

void DoubleLinkedCore::queryFileID(const QString& cloudObj, const QString& userID, const QString& token)
{
    m_userID = userID;
    sendFileInfo(cloudObj, userID, token.isEmpty() ? m_token : token, &DoubleLinkedCore::queryFileIDFinished);
}

// Returns the file id synchronously, from m_fileIds if known, else by running a nested event loop
// until the reply finishes. Other slots of this thread can run during that wait, so callers must
// not count on members staying unchanged across the call. A failed lookup returns an empty string.
QString DoubleLinkedCore::blockQueryFileID(const QString& cloudObj, const QString& userID, const QString& token)
{
    if (m_fileIds.contains(cloudObj))
        return m_fileIds.value(cloudObj);
    m_userID = userID;
    QNetworkReply* reply =
        sendFileInfo(cloudObj, userID, token.isEmpty() ? m_token : token, &DoubleLinkedCore::queryFileIDFinished);
    QEventLoop loop;
    // Connected after the handler that send attached. Qt calls slots in connection order, so
    // queryFileIDFinished has stored the id before the loop quits and the value is ready to read
    // below.
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (reply->isRunning())
        loop.exec();   // bounded by the request's time-out
    return m_fileIds.value(cloudObj);
}

// Ends both the plain and the blocking lookup. Success stores the id and restarts the page queries
// waiting for it; failure drops those queries for this object only.
void DoubleLinkedCore::queryFileIDFinished()
{
    QNetworkReply* reply = finishedReply();
    if (!reply)
        return;
    const QString key = m_lookups.take(reply);
    QJsonDocument json;
    const QString id = readEnvelope(reply, &json, nullptr) == Envelope::Good ? fileIdOf(json) : QString();
    if (id.isEmpty()) {
        // A failed lookup is not remembered: the next request asks again.
        dropPendingQueries(key);
        return;
    }
    m_fileIds.insert(key, id);
    resumePendingQueries();
}

void DoubleLinkedCore::resumePendingQueries()
{
    // The list is copied and cleared first because entries are put back while looping: those whose
    // file is still unknown keep waiting for their own lookup. With the id now cached,
    // getPageDLinkedNodes uses the stored user and token, so empty strings are enough here.
    const QList<QPair<QString, QString>> pending = m_pending;
    m_pending.clear();
    for (const auto& p : pending) {
        if (m_fileIds.contains(p.first))
            getPageDLinkedNodes(QString(), QString(), p.first, p.second);
        else
            m_pending.append(p);
    }
}

void DoubleLinkedCore::dropPendingQueries(const QString& cloudObj)
{
    // Walks backwards so that a removal does not shift entries still to be checked.
    for (int i = m_pending.size() - 1; i >= 0; --i)
        if (m_pending.at(i).first == cloudObj)
            m_pending.removeAt(i);
}

void DoubleLinkedCore::slotQueryFileID(JXDocument* doc, const QString& cloudObj, const QString& userID,
                                       const QString& token)
{
    emit sigGetFileID(doc, blockQueryFileID(cloudObj, userID, token));
}

// Emits in every case: a failed lookup gives an empty string, which decimal turns into 0.
void DoubleLinkedCore::getTargetFileID(const QString& userID, const QString& cloudObj, const QString& token)
{
    const QString id = blockQueryFileID(cloudObj, userID, token);
    emit sigiNewFileID(decimal(id));
}

// Looks up both ends one after the other and emits either both signals or none, so a receiver
// never gets a source id without its target id.
void DoubleLinkedCore::getTargetFileID2(const QString& userID, const QString& token, const QString& fromCloudObj,
                                        const QString& toCloudObj)
{
    const QString from = blockQueryFileID(fromCloudObj, userID, token);
    const QString to = blockQueryFileID(toCloudObj, userID, token);
    if (from.isEmpty() || to.isEmpty())
        return;
    emit sigiNewFileID(decimal(from));
    emit sigiNewToFileID(decimal(to));
}

// ---- search index ---------------------------------------------------------------------

void DoubleLinkedCore::sendDLinkedJson(const QJsonDocument& docJson, const QString& cloudObj, const QString& userID,
                                       const QString& token)
{
    m_userID = userID;
    m_token = token;
    QNetworkReply* reply = sendFileInfo(cloudObj, userID, token, &DoubleLinkedCore::realSendDLinkedJson);
    m_uploads.insert(reply, docJson);
}

// Second step of the upload. Both maps are emptied of this reply before any early return, so a
// failed lookup leaves nothing behind; the document is then dropped without a signal.
void DoubleLinkedCore::realSendDLinkedJson()
{
    QNetworkReply* reply = finishedReply();
    if (!reply)
        return;
    const QString key = m_lookups.take(reply);
    const QJsonDocument doc = m_uploads.take(reply);
    QJsonDocument json;
    const QString fileId = readEnvelope(reply, &json, nullptr) == Envelope::Good ? fileIdOf(json) : QString();
    if (fileId.isEmpty() || doc.isNull())
        return;
    QJsonArray pages;
    for (const QJsonValue& v : doc.object().value(QStringLiteral("data")).toArray()) {
        QJsonObject page = v.toObject();
        page.insert(QStringLiteral("fileID"), fileId);
        // The file id makes a page's index key unique across files: file 42 with indexID "7"
        // becomes "42_7". deleteEsPageInfo builds its key the same way, so the two formats must
        // change together.
        page.insert(QStringLiteral("indexID"), fileId + QLatin1Char('_') + page.value(QStringLiteral("indexID")).toString());
        pages.append(page);
    }
    QJsonObject root;
    root.insert(QStringLiteral("data"), pages);
    m_fileIds.insert(key, fileId);
    saveEsObj(m_userID, m_token, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

void DoubleLinkedCore::saveEsObj(const QString& userID, const QString& token, const QByteArray& body)
{
    send(Verb::Post, request(linkPath(userID, QStringLiteral("save_esobj")), QUrlQuery(), token, "application/json"),
         nullptr, body);
}

// May block while the file id is looked up. The key joins file id and page id with an underscore,
// matching the entries that realSendDLinkedJson writes.
void DoubleLinkedCore::deleteEsPageInfo(const QString& userID, const QString& token, const QString& cloudObj,
                                        const QString& pageID)
{
    const QString fileId = blockQueryFileID(cloudObj, userID, token);
    if (fileId.isEmpty())
        return;   // nothing of an unknown file is in the index
    deleteEsPageInfoReal(userID, token, fileId + QLatin1Char('_') + pageID);
}

void DoubleLinkedCore::deleteEsPageInfoReal(const QString& userID, const QString& token, const QString& indexs)
{
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("del_ids"), percentEncoded(indexs));
    send(Verb::Delete, request(linkPath(userID, QStringLiteral("del_esobj")), q, token, "application/x-www-form-urlencoded"));
}

// ---- keyword search and recent files ---------------------------------------------------

void DoubleLinkedCore::queryKeyword(const QString& userID, const QString& token, const QString& keyword, uint index)
{
    if (index == 1)
        ++m_searchSeq;   // a new search: answers of older ones are dropped
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("search"), percentEncoded(keyword));
    q.addQueryItem(QStringLiteral("page"), QString::number(index));
    q.addQueryItem(QStringLiteral("page_size"), QStringLiteral("10"));
    QNetworkReply* reply = send(Verb::Get, request(linkPath(userID, QStringLiteral("get_esobj")), q, token,
                                                   "application/json", true),
                                &DoubleLinkedCore::queryHandle);
    // If m_searchSeq goes from 4 to 5 while an answer is under way, that reply still carries 4 and
    // queryHandle ignores it. The append flag is false for page 1, so the receiver can tell a
    // fresh list from a continuation.
    reply->setProperty(kAppendProperty, index != 1);
    reply->setProperty(kSearchProperty, m_searchSeq);
}

void DoubleLinkedCore::queryHandle()
{
    QNetworkReply* reply = finishedReply();
    if (!reply)
        return;
    // Tested before the envelope is read, so an outdated search reports no error either.
    if (reply->property(kSearchProperty).toULongLong() != m_searchSeq)
        return;
    QJsonDocument json;
    if (!readListEnvelope(reply, &json))
        return;
    QVector<DLinkedData> rows;
    for (const QJsonValue& v : json.object().value(QStringLiteral("data")).toArray()) {
        const QJsonObject hit = v.toObject();
        const QString fileName = hit.value(QStringLiteral("fileName")).toString();
        const qint64 fileId = decimal(hit.value(QStringLiteral("fileID")).toString());
        // Each hit gives a file row (type 0) if it has a name, followed by one topic row (type 1)
        // per matching shape. A named file with two shapes therefore adds three rows, in that
        // order.
        if (!fileName.isEmpty()) {
            DLinkedData file;
            file.type = 0;
            file.fileID = fileId;
            file.text = fileName;
            rows.append(file);
        }
        const QJsonObject page = hit.value(QStringLiteral("page")).toObject();
        for (const QJsonValue& s : page.value(QStringLiteral("shapes")).toArray()) {
            const QJsonObject shape = s.toObject();
            DLinkedData topic;
            topic.type = 1;
            topic.fileName = fileName;
            topic.pageName = page.value(QStringLiteral("pageName")).toString();
            topic.fileID = fileId;
            topic.pageID = idFrom(page.value(QStringLiteral("PageID")));
            topic.shapeID = idFrom(shape.value(QStringLiteral("ID")));
            topic.text = shape.value(QStringLiteral("text")).toString();
            topic.keyword = topic.text;
            rows.append(topic);
        }
    }
    emit sigQueryResult(rows, reply->property(kAppendProperty).toBool());
}

void DoubleLinkedCore::getRecentFile(const QString& userID, const QString& token)
{
    send(Verb::Get, request(QStringLiteral("api/oss/") + userID + QStringLiteral("/obj/openrecord"), QUrlQuery(), token,
                            "application/json"),
         &DoubleLinkedCore::getRecentFileFinished);
}

void DoubleLinkedCore::getRecentFileFinished()
{
    QNetworkReply* reply = finishedReply();
    if (!reply)
        return;
    QJsonDocument json;
    if (!readListEnvelope(reply, &json))
        return;
    QVector<DLinkedData> rows;
    for (const QJsonValue& v : json.object().value(QStringLiteral("data")).toArray()) {
        const QJsonObject file = v.toObject();
        const QString name = recentFileName(file.value(QStringLiteral("obj")).toObject().value(QStringLiteral("obj")).toString());
        if (name.isEmpty())
            continue;
        DLinkedData row;
        row.type = 0;
        row.fileID = idFrom(file.value(QStringLiteral("obj_id")));
        row.fileName = name;
        row.text = name;
        rows.append(row);
    }
    emit sigGetRecentFiles(rows);
}

// ---- links ----------------------------------------------------------------------------

QUrlQuery DoubleLinkedCore::linkItems(const DLinkedNodeInfo& n)
{
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("class"), n.linkClass == 0 ? QStringLiteral("C1") : QStringLiteral("C2"));
    q.addQueryItem(QStringLiteral("fromID"), QString::number(n.fromID));
    q.addQueryItem(QStringLiteral("fromPageID"), QString::number(n.fromPageID));
    q.addQueryItem(QStringLiteral("fromFileID"), QString::number(n.fromFileID));
    q.addQueryItem(QStringLiteral("toID"), QString::number(n.toID));
    q.addQueryItem(QStringLiteral("toPageID"), QString::number(n.toPageID));
    q.addQueryItem(QStringLiteral("toFileID"), QString::number(n.toFileID));
    q.addQueryItem(QStringLiteral("startPos"), QString::number(n.startPos));
    q.addQueryItem(QStringLiteral("endPos"), QString::number(n.endPos));
    return q;
}

// User and token come from the node itself, so they must be filled in before a link is saved.
QNetworkRequest DoubleLinkedCore::saveLinkRequest(const DLinkedNodeInfo& n) const
{
    return request(linkPath(n.userID, QStringLiteral("save_link")), linkItems(n), n.token,
                   "application/x-www-form-urlencoded");
}

void DoubleLinkedCore::createNewDLinkNode(const QString& userID, const QString& cloudObj, const QString& token,
                                          const DLinkedNodeInfo& nodeInfo)
{
    Q_UNUSED(userID)
    Q_UNUSED(cloudObj)
    Q_UNUSED(token)
    QNetworkReply* reply = manager()->post(saveLinkRequest(nodeInfo), QByteArray());
    // Only a good answer emits the new link's id; failures stay silent. The reply is released here
    // because this request bypasses send.
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        reply->deleteLater();
        QJsonDocument json;
        if (readEnvelope(reply, &json, nullptr) == Envelope::Good)
            emit sigNewNodeID(idFrom(json.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("id"))));
    });
}

void DoubleLinkedCore::createNewDLinkNode2(const QString& userID, const QString& token, const QString& fromCloudObj,
                                           const QString& toCloudObj, const DLinkedNodeInfo& nodeInfo)
{
    Q_UNUSED(userID)
    Q_UNUSED(token)
    Q_UNUSED(fromCloudObj)
    Q_UNUSED(toCloudObj)
    send(Verb::Post, saveLinkRequest(nodeInfo));
}

void DoubleLinkedCore::modifyDLinkedNode(const QString& userID, const QString& token, const QString& nodeID,
                                         const DLinkedNodeInfo& nodeInfo)
{
    send(Verb::Post, request(linkPath(userID, QStringLiteral("change_link/") + nodeID), linkItems(nodeInfo), token,
                             "application/x-www-form-urlencoded"));
}

void DoubleLinkedCore::deleteDLinkedNode(const QString& userID, const QString& token, const QString& nodeID)
{
    send(Verb::Delete, request(linkPath(userID, QStringLiteral("del_link/") + nodeID), QUrlQuery(), token,
                               "application/x-www-form-urlencoded"));
}

// Runs in two passes when the file id is unknown: the query is parked in m_pending, a lookup
// starts, and resumePendingQueries calls back here once the id is stored. Two queries for one file
// start two lookups; the first success serves both, and the second finds nothing waiting.
void DoubleLinkedCore::getPageDLinkedNodes(const QString& userID, const QString& token, const QString& objKey,
                                           const QString& pageID)
{
    if (!m_fileIds.contains(objKey)) {
        // The second pass has no user or token of its own, so both are kept here for the request
        // it sends.
        m_userID = userID;
        m_token = token;
        m_pending.append({objKey, pageID});
        queryFileID(objKey, userID, token);
        return;
    }
    const QString fileId = m_fileIds.value(objKey);
    if (fileId.isEmpty()) {
        emit sigNetworkErr(9, -3000);
        return;
    }
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("page_id"), pageID);
    q.addQueryItem(QStringLiteral("file_id"), fileId);
    QNetworkReply* reply = send(Verb::Get, request(linkPath(m_userID, QStringLiteral("get_link")), q, m_token,
                                                   "application/json"),
                                &DoubleLinkedCore::pageNodesHandle);
    // File id, page and object key ride on the reply so that pageNodesHandle can return them with
    // the nodes, even when answers for several pages overlap.
    reply->setObjectName(fileId);
    reply->setProperty(kPageProperty, pageID);
    reply->setProperty(kObjectProperty, objKey);
}

void DoubleLinkedCore::pageNodesHandle()
{
    QNetworkReply* reply = finishedReply();
    if (!reply)
        return;
    QJsonDocument json;
    if (!readGoodEnvelope(reply, 0, &json))
        return;
    QList<DLinkedNodeInfo> nodes;
    for (const QJsonValue& v : json.object().value(QStringLiteral("data")).toArray()) {
        const QJsonObject o = v.toObject();
        DLinkedNodeInfo n;
        n.id = idFrom(o.value(QStringLiteral("id")));
        n.linkClass = o.value(QStringLiteral("class")).toString() == QLatin1String("C1") ? 0 : 1;
        n.fromID = idFrom(o.value(QStringLiteral("from_id")));
        n.fromPageID = idFrom(o.value(QStringLiteral("from_page_id")));
        n.fromFileID = idFrom(o.value(QStringLiteral("from_file_id")));
        n.toID = idFrom(o.value(QStringLiteral("to_id")));
        n.toPageID = idFrom(o.value(QStringLiteral("to_page_id")));
        n.toFileID = idFrom(o.value(QStringLiteral("to_file_id")));
        n.startPos = positionFrom(o.value(QStringLiteral("start_pos")));
        n.endPos = positionFrom(o.value(QStringLiteral("end_pos")));
        nodes.append(n);
    }
    emit sigGetPageDLineNodesFinished(decimal(reply->objectName()), nodes, reply->property(kPageProperty).toString(),
                                      reply->property(kObjectProperty).toString());
}

// Repeats the "shapes[]" item once per key, which is how the list is passed in the query string.
// forUI is kept on the reply and decides which signals carry the result or the error.
void DoubleLinkedCore::getDLinkedShapeInfo(const QString& userID, const QString& token, const QStringList& shapes,
                                           bool forUI)
{
    QUrlQuery q;
    for (const QString& key : shapes)
        q.addQueryItem(QStringLiteral("shapes[]"), percentEncoded(key));
    QNetworkReply* reply = send(Verb::Get, request(linkPath(userID, QStringLiteral("get_shapes")), q, token,
                                                   "application/json"),
                                &DoubleLinkedCore::getDLinkedShapeInfoFinished);
    reply->setProperty(kForUiProperty, forUI);
}

void DoubleLinkedCore::getDLinkedShapeInfoFinished()
{
    QNetworkReply* reply = finishedReply();
    if (!reply)
        return;
    const bool forUi = reply->property(kForUiProperty).toBool();
    QJsonDocument json;
    int status = 0;
    const Envelope e = readEnvelope(reply, &json, &status);
    // The two audiences get different codes: the UI gets type 9 with the HTTP status, -1000 or
    // -2000, while the text side gets type 0 with the HTTP status, or 200 when the transfer worked
    // but the content did not.
    if (e != Envelope::Good) {
        if (forUi)
            emit sigNetworkErr(9, e == Envelope::HttpError ? status : e == Envelope::NotJson ? -1000 : -2000);
        else
            emit sigNetworkErr(0, e == Envelope::HttpError ? status : 200);
        return;
    }
    const QJsonObject data = json.object().value(QStringLiteral("data")).toObject();
    QStringList keys = data.keys();
    // Text order makes the rows come out the same each time, though not numerically: "10#1#1"
    // sorts before "9#1#1".
    std::sort(keys.begin(), keys.end());
    QVector<DLinkedData> rows;
    for (const QString& key : keys) {
        // A key holds file, page and shape id: "42#7#130" gives 42, 7 and 130. value() returns an
        // empty string for a missing part, so a short key yields 0 there instead of failing.
        const QStringList parts = key.split(QLatin1Char('#'));
        const QJsonObject o = data.value(key).toObject();
        DLinkedData row;
        row.fileID = decimal(parts.value(0));
        row.pageID = decimal(parts.value(1));
        row.shapeID = decimal(parts.value(2));
        row.fileName = o.value(QStringLiteral("fileName")).toString();
        row.pageName = o.value(QStringLiteral("pageName")).toString();
        row.text = o.value(QStringLiteral("text")).toString();
        rows.append(row);
    }
    if (forUi)
        emit sigSendShapeInfoToUI(rows);
    else
        emit sigSendShapeInfoToText(rows);
}

// ---- following a link ------------------------------------------------------------------

void DoubleLinkedCore::openTargetFile(const QString& userID, const QString& token, const QString& fileID,
                                      const QString& idStr)
{
    QNetworkReply* reply = send(Verb::Get, request(QStringLiteral("api/oss/") + userID + QStringLiteral("/obj/") + fileID,
                                                   QUrlQuery(), token, "application/json", true),
                                &DoubleLinkedCore::getDownLoadInfo);
    reply->setObjectName(idStr);
}

// Emits expiry, signature, path and the caller's idStr, the same four values that startDownload
// takes. Failures are reported under type 3.
void DoubleLinkedCore::getDownLoadInfo()
{
    QNetworkReply* reply = finishedReply();
    if (!reply)
        return;
    QJsonDocument json;
    if (!readGoodEnvelope(reply, 3, &json))
        return;
    const QJsonObject data = json.object().value(QStringLiteral("data")).toObject();
    emit sigGetFileInfo(data.value(QStringLiteral("exp")).toDouble(), data.value(QStringLiteral("sign")).toString(),
                        data.value(QStringLiteral("path")).toString(), reply->objectName());
}

void DoubleLinkedCore::startDownload(double exp, const QString& sign, const QString& path, const QString& idStr)
{
    QString address;
    if (JXVersion::s_langPackingID == 4) {
        // Here the query is assembled from expiry and signature, and the signature is encoded
        // because characters such as "+" would change meaning in a query. Casting the expiry to an
        // integer matters: as a double, 1700000000 would print as "1.7e+09". In the other branch
        // sign is already the complete query string.
        address = SensitiveData::join(SensitiveData::s_ossBucketUrl, path) + QStringLiteral("?OSSAccessKeyId=") + SensitiveData::s_ossAccessKeyId
            + QStringLiteral("&Expires=") + QString::number(exp > 0 ? quint64(exp) : 0) + QStringLiteral("&Signature=")
            + percentEncoded(sign);
    } else {
        address = SensitiveData::join(SensitiveData::s_s3BucketUrl, path) + QLatin1Char('?') + sign;
    }
    QNetworkRequest r{QUrl(address, QUrl::TolerantMode)};
    r.setTransferTimeout(s_timeoutMs);
    // Streamed to the file as it comes: no cap on its size.
    r.setAttribute(ReplyCap::Attribute, qint64(0));
    QNetworkReply* reply = manager()->get(r);
    reply->setObjectName(idStr + QStringLiteral("#$#") + path);
    // Written beside the target and renamed when complete.
    const QString local = downloadTarget(JXFilePathManager::templateFolder(), path);
    // The reply owns the file object, so both go together, and a file that was never committed is
    // discarded with it. Without an accepted target out is null and the download runs without
    // writing.
    QSaveFile* out = local.isEmpty() ? nullptr : new QSaveFile(local, reply);
    connect(reply, &QNetworkReply::readyRead, this, [reply, out]() {
        // Read before the checks, so that data which will not be written is still drained from the
        // reply's buffer. The file is opened on the first chunk of a 200 answer, so an error page
        // never opens it.
        const QByteArray chunk = reply->readAll();
        if (!out || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt() != 200)
            return;
        if (!out->isOpen() && !out->open(QIODevice::WriteOnly))
            return;
        out->write(chunk);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, out, path]() {
        reply->deleteLater();
        fetchTarget(reply, path, out);
    });
}

// Completes a download: writes what readyRead has not yet taken, commits the file and emits
// sigDownloadFinished, whether or not the transfer worked.
void DoubleLinkedCore::fetchTarget(QNetworkReply* reply, const QString& path, QSaveFile* out)
{
    const uint status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();
    const QString local = out ? out->fileName() : QString();
    if (status == 200 && out) {
        const QByteArray rest = reply->readAll();
        // The order matters: the file is opened here if no chunk came before, as with an empty
        // body, and the reply's error is checked before commit, so a transfer that broke off does
        // not replace an existing target.
        const bool written = (out->isOpen() || out->open(QIODevice::WriteOnly)) && out->write(rest) == rest.size()
            && reply->error() == QNetworkReply::NoError && out->commit();
        if (!written)
            RuningLog::errorLog(QStringLiteral("Topic link: the linked file could not be written"));
    } else if (out && out->isOpen()) {
        out->cancelWriting();
    }
    // Repeated headers arrive joined by ", ": the last one counts.
    QString eTag;
    for (const QNetworkReply::RawHeaderPair& h : reply->rawHeaderPairs())
        if (h.first == "ETag")
            eTag = QString::fromUtf8(h.second).section(QStringLiteral(", "), -1);
    const QString name = reply->objectName();
    const int cut = name.indexOf(QStringLiteral("#$#"));
    // A 200 without a local path is reported as status 0, so it does not pass for success. The
    // object name is cut at the first marker: "5#$#a/b.rmfx" gives back the id "5".
    emit sigDownloadFinished(local.isEmpty() && status == 200 ? 0 : status, local, eTag,
                             cut < 0 ? name : name.left(cut), path);
}
