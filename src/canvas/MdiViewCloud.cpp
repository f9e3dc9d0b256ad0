// Canvas view: the cloud auto-save of documents opened from the cloud. The
// backup copy is uploaded over the cloud object when the object's entity tag
// is still the document's; otherwise the user chooses overwrite, keep both or
// cancel. The token goes only into the Authorization header; no request
// address is logged.
#include "MdiView.h"

#include "AppFrame.h"

#include "CustomMsgBox.h"
#include "JXCloudManager.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "SensitiveData.h"
#include "SignInRecord.h"
#include "DoubleLinkTextTool.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

// Uploads the local copy of a cloud document in steps that block their caller while an event loop
// keeps turning, each network wait being limited to s_cloudTimeoutMs milliseconds. saveCloudCopy
// drives it: it compares entity tags, settles which local file to send, obtains a signature for
// the object's name and size, and puts the file into the bucket. The signature, its expiry and the
// object path pass between steps in fields of the document, so signing must come before the
// upload. A document can be closed during a wait, which is why membership of s_documents is tested
// between steps.
int MdiView::s_cloudTimeoutMs = 60000;

namespace {

// Language pack 4 selects the OSS addresses, reply fields and signature form; other packs get the
// AWS ones. The signing and upload steps must take the same branch, because each fills or reads
// different document fields.
bool homeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

// Used for calls to the cloud service. The file upload builds a plain request instead, since its
// permission is the signature in the query.
QNetworkRequest authorised(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + SignInRecord::current().token.toUtf8());
    return request;
}

// Failures collapse into an empty object: an aborted or unfinished reply, a body that is not a
// JSON object, or one without a "data" object. Callers therefore test the field they need for
// emptiness. Reading drains the reply, so a second call on the same reply would find nothing.
QJsonObject replyData(QNetworkReply* reply)
{
    if (!reply || reply->isRunning() || reply->error() == QNetworkReply::OperationCanceledError)
        return {};
    const QJsonDocument json = QJsonDocument::fromJson(reply->readAll());
    return json.isObject() ? json.object().value(QStringLiteral("data")).toObject() : QJsonObject();
}

// Leaves one slash at the seam when neither side doubles its own: "b/" with "/k", "b" with "k" and
// "b/" with "k" all give "b/k".
QString joinKey(const QString& base, const QString& key)
{
    if (base.endsWith(QLatin1Char('/')) && key.startsWith(QLatin1Char('/')))
        return base + key.mid(1);
    if (!base.endsWith(QLatin1Char('/')) && !key.startsWith(QLatin1Char('/')))
        return base + QLatin1Char('/') + key;
    return base + key;
}

} // namespace

// Waits for the reply (or the time-out) in a local loop; a reply still running is aborted.
QNetworkReply* MdiView::waitCloudReply(JXDocument* doc, QNetworkAccessManager* manager, QNetworkReply* reply)
{
    // Lets the cloud manager know the running reply before the wait begins; the document may be
    // null for a request that belongs to none.
    if (JXCloudManager* cloud = documents() ? documents()->cloudManager() : nullptr)
        cloud->trackReply(doc, reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(s_cloudTimeoutMs);
    // A reply that has already finished will not emit the signal again, so entering the loop then
    // would last until the time-out. User input is held back during the wait, but timers, sockets
    // and queued calls still run and can change the view's documents.
    if (reply->isRunning())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->isRunning())
        reply->abort();
    // Deletion is deferred so that the caller can still read the returned reply. It must be read
    // at once and the pointer not kept, as both objects go when control returns to the event loop.
    reply->deleteLater();
    manager->deleteLater();
    return reply;
}

// An empty string means the tag could not be learned, whatever the cause, and saveCloudCopy then
// gives up.
QString MdiView::fetchRemoteETag(JXDocument* doc)
{
    if (!doc || !s_documents.contains(doc) || !m_frame || JXVersion::s_cloud.isEmpty())
        return QString();
    const SignInRecord& user = SignInRecord::current();
    const QByteArray object = QUrl::toPercentEncoding(user.objectRoot + doc->filePath());
    // The user id is filled in before the object is appended. The encoded object is full of
    // percent signs, and a space written as "%20" would otherwise be taken by arg() for a place
    // marker.
    const QString url = JXVersion::s_cloud
        + (homeMarket() ? QStringLiteral("api/user/%1/etag?obj=") : QStringLiteral("api/aws/%1/obj/info?obj="))
                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(user.userId)))
        + QString::fromLatin1(object);
    auto* manager = new QNetworkAccessManager;
    QNetworkReply* reply = waitCloudReply(doc, manager, manager->get(authorised(QUrl(url, QUrl::StrictMode))));
    return replyData(reply).value(homeMarket() ? QStringLiteral("etag") : QStringLiteral("eTag")).toString();
}

// Fills the document's object path and signature fields for uploadSignedFile. An empty remotePath
// puts the file beside the document's current cloud object, under the local file's base name.
bool MdiView::requestCloudUploadSign(JXDocument* doc, const QString& file, const QString& remotePath)
{
    if (!doc || !s_documents.contains(doc) || !m_frame || JXVersion::s_cloud.isEmpty())
        return false;
    const SignInRecord& user = SignInRecord::current();
    if (remotePath.isEmpty()) {
        QString folder = doc->filePath();
        // Everything up to the last slash is the folder: "/Personal/Plan.rmfx" with a local
        // "Plan-PC-1700000000.rmfx" gives "/Personal/Plan-PC-1700000000.rmfx". The object root is
        // added here and cut off again below, so remoteObjectPath stays relative to it.
        folder = user.objectRoot + folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
        doc->remoteObjectPath = folder.mid(user.objectRoot.size()) + QFileInfo(file).completeBaseName()
            + QStringLiteral(".rmfx");
    } else {
        doc->remoteObjectPath = remotePath;
    }
    const QStringList parts = doc->remoteObjectPath.split(QLatin1Char('/'));
    // A path without a slash has no second part, and the next step reads part 1.
    if (parts.size() < 2)
        return false;
    QString objectName = doc->remoteObjectPath;
    // The service gets the name without its top folder: "/Personal/Work/Plan.rmfx" is sent as
    // "Work/Plan.rmfx".
    objectName.remove(QLatin1Char('/') + parts.at(1) + QLatin1Char('/'));
    QFile in(file);
    // Opened only to prove the file readable and to learn its size, which is part of the signing
    // request.
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = in.size();
    in.close();

    QNetworkRequest request = authorised(QUrl(JXVersion::s_cloud
                                                  + (homeMarket() ? QStringLiteral("api/oss/") : QStringLiteral("api/aws/"))
                                                  + QString::fromLatin1(QUrl::toPercentEncoding(user.userId)),
                                              QUrl::StrictMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    // Form encoding: spaces are spared by the percent encoding and then become plus signs, while a
    // real plus is already "%2B". "My Map+1" is sent as "My+Map%2B1".
    QByteArray name = QUrl::toPercentEncoding(objectName, " ");
    name.replace(' ', '+');
    const QByteArray body = "obj=" + name + "&size=" + QByteArray::number(size) + "&platform=pc&encrypt="
        + (doc->password.isEmpty() ? "0" : "1");
    auto* manager = new QNetworkAccessManager;
    QNetworkReply* reply = waitCloudReply(doc, manager, manager->put(request, body));
    // The document may have been closed during the wait; its pointer is only looked up here, and
    // the fields below may be written only if it is still listed.
    if (!s_documents.contains(doc))
        return false;
    const QJsonObject data = replyData(reply);
    if (homeMarket()) {
        // The signature becomes a query value in the upload address, where a raw plus or slash
        // could change its meaning, so it is stored encoded. The other branch receives a whole
        // query string and stores it unchanged.
        doc->uploadSign = QString::fromLatin1(QUrl::toPercentEncoding(data.value(QStringLiteral("sign")).toString()));
        doc->uploadSignExpires = data.value(QStringLiteral("exp")).toVariant().toLongLong();
        doc->imageObject = data.value(QStringLiteral("img")).toString();
        doc->imageUploadSign =
                QString::fromLatin1(QUrl::toPercentEncoding(data.value(QStringLiteral("img_up_sign")).toString()));
        return !doc->uploadSign.isEmpty();
    }
    doc->uploadQuery = data.value(QStringLiteral("query")).toString();
    // The expiry is reckoned locally as one day, 86400 seconds, from now.
    doc->uploadQueryExpires = QDateTime::currentSecsSinceEpoch() + 86400;
    doc->imageObject = data.value(QStringLiteral("img")).toString();
    doc->imageUploadSign = data.value(QStringLiteral("img_up_sign")).toString();
    return !doc->uploadQuery.isEmpty();
}

// Needs a successful requestCloudUploadSign for the same file first, as the object path and the
// signature come from it. Only status 200 counts as success.
bool MdiView::uploadSignedFile(JXDocument* doc, const QString& file)
{
    if (!doc || !s_documents.contains(doc) || !m_frame)
        return false;
    const QString key = SignInRecord::current().objectRoot + doc->remoteObjectPath;
    QString url;
    if (homeMarket()) {
        if (SensitiveData::s_ossBucketUrl.isEmpty() || SensitiveData::s_ossAccessKeyId.isEmpty())
            return false;
        url = joinKey(SensitiveData::s_ossBucketUrl, key) + QStringLiteral("?OSSAccessKeyId=")
            + SensitiveData::s_ossAccessKeyId + QStringLiteral("&Signature=") + doc->uploadSign
            + QStringLiteral("&Expires=") + QString::number(doc->uploadSignExpires);
    } else {
        if (SensitiveData::s_s3BucketUrl.isEmpty())
            return false;
        url = joinKey(SensitiveData::s_s3BucketUrl, key) + QLatin1Char('?') + doc->uploadQuery;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    if (homeMarket())
        request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    auto* manager = new QNetworkAccessManager;
    // The body is streamed from the file, so it must stay open until the wait has returned; by
    // then the reply has finished or been aborted.
    QNetworkReply* reply = waitCloudReply(doc, manager, manager->put(request, &in));
    in.close();
    if (!s_documents.contains(doc) || !m_frame || reply->isRunning() || reply->error() != QNetworkReply::NoError
        || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return false;
    // Recording the tag of the object just written makes the next save compare against this upload
    // instead of the previous version.
    if (reply->hasRawHeader("ETag"))
        doc->setETag(QString::fromUtf8(reply->rawHeader("ETag")));
    if (MdiTitle* strip = m_frame->tabStrip())
        strip->updateDocumentTab(doc, false);
    return true;
}

// Gives the name for "keep both". An earlier stamp is replaced, not stacked: "Plan-PC-1700000000"
// at 1700000100 becomes "Plan-PC-1700000100". The suffix counts only if the last ten characters
// are a positive number and "-PC-" does not start the name.
QString MdiView::keepBothName(const QString& name, qint64 seconds)
{
    if (name.isEmpty())
        return QString();
    QString base = name;
    bool ok = false;
    const qint64 stamp = name.right(10).toLongLong(&ok);
    const int pc = name.indexOf(QLatin1String("-PC-"), 1);
    if (ok && stamp > 0 && pc > 0)
        base = name.left(pc);
    // A base of up to 50 characters is kept whole; a longer one is cut to 38, which with "-PC-"
    // and a ten-digit stamp makes 52.
    if (base.size() > 50)
        base = base.left(38);
    return base + QStringLiteral("-PC-") + QString::number(seconds);
}

void MdiView::autoSaveCloudNotifySlot(JXDocument* doc)
{
    // The answer travels back in this static path. Clearing it first makes every early return, and
    // Cancel, read as "do not upload".
    JXDocument::s_autoSaveCloudActDocLocalPath.clear();
    if (!doc || !s_documents.contains(doc) || !m_frame || m_cloudShutdown)
        return;
    const QString name = doc->fileName();
    const QString newName = keepBothName(name, QDateTime::currentSecsSinceEpoch());
    const int answer = CustomMsgBox::showQuestionButtons(
            m_frame->frameWindow(), tr("Save"),
            tr("The file \"%1\" was modified on a different device. Do you want to overwrite it or keep them both?")
                    .arg(CustomMsgBox::escaped(name)),
            tr("Keep both"), tr("Overwrite"), tr("Cancel"), 1);
    QString target;
    // Keeping both renames the open document itself, so it must still be listed after the dialog.
    // Overwriting uses only the name read before the dialog.
    if (answer == 1 && s_documents.contains(doc)) {
        QString path = doc->filePath();
        // Taking the file name off leaves the folder: "/Personal/Plan.rmfx" becomes "/Personal/",
        // to which the new name is added. The signing step later derives its folder from this
        // path.
        path.remove(name + QStringLiteral(".rmfx"));
        doc->setFilePath(QString(), path + newName + QStringLiteral(".rmfx"));
        doc->setFileName(newName);
        // Names come from the cloud: one plain file name inside the working folder.
        target = JXFilePathManager::templatePath(newName + QStringLiteral(".rmfx"));
    } else if (answer == 2) {
        target = JXFilePathManager::templatePath(name + QStringLiteral(".rmfx"));
    }
    JXDocument::s_autoSaveCloudActDocLocalPath = target;
}

// Returns true only when the upload went through. The tests, the question and the network steps
// run on the view's thread, whichever thread calls.
bool MdiView::saveCloudCopy(JXDocument* doc, QString localFile)
{
    if (QThread::currentThread() != thread()) {
        // From the backup thread: the whole upload runs on the GUI thread while
        // this thread waits; at shutdown nothing is started.
        if (m_cloudShutdown)
            return false;
        bool result = false;
        // The captured references stay valid because the caller is blocked until the lambda ends.
        // A blocking call within one thread would deadlock, which the thread test above rules out.
        QMetaObject::invokeMethod(
                this, [&]() { result = saveCloudCopy(doc, localFile); }, Qt::BlockingQueuedConnection);
        return result;
    }
    if (!doc || !s_documents.contains(doc) || m_cloudShutdown || !SignInRecord::current().isValid())
        return false;
    // One cloud save of a document at a time (the network waits let events run).
    if (doc->cloudUploading)
        return false;
    doc->cloudUploading = true;
    doc->lastUploadDone = false;
    // Resets the flags on whichever return is taken. The guarded pointer becomes null if the
    // document is deleted during a wait. lastUploadDone is set after a failure too, so it means
    // the attempt is over, not that it succeeded.
    struct Done
    {
        QPointer<JXDocument> doc;
        ~Done()
        {
            if (doc) {
                doc->cloudUploading = false;
                doc->lastUploadDone = true;
            }
        }
    } done{doc};

    QString remote = fetchRemoteETag(doc);
    if (remote.isEmpty() || !s_documents.contains(doc))
        return false;
    QString target;
    if (doc->eTag() == remote) {
        target = JXFilePathManager::templatePath(doc->fileName() + QStringLiteral(".rmfx"));
    } else {
        // A mismatch is confirmed by a second request before the user is disturbed. If that one
        // brings no tag, target stays empty and the save ends without a question.
        remote = fetchRemoteETag(doc);
        if (!remote.isEmpty() && doc->eTag() == remote) {
            target = JXFilePathManager::templatePath(doc->fileName() + QStringLiteral(".rmfx"));
        } else if (!remote.isEmpty()) {
            // Runs the question here on the GUI thread (the connection is direct).
            emit autoSaveCloudNotifySignal(doc);
            target = JXDocument::s_autoSaveCloudActDocLocalPath;
        }
    }
    if (target.isEmpty() || !s_documents.contains(doc))
        return false;
    // QFile::copy does not replace an existing file, so the target is removed first. When both
    // paths name the same file, that removal would destroy the source, hence the comparison.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(localFile).absoluteFilePath()) {
        QFile::remove(target);
        if (!QFile::copy(localFile, target))
            return false;
    }
    if (!requestCloudUploadSign(doc, target) || !uploadSignedFile(doc, target))
        return false;
    // The document's new topic links and its search index go to the service.
    DoubleLinkTextTool::getIns()->cloudSaved(doc, QString());
    return true;
}

// On failure url and name are left as they were, so the caller sees its own initial values.
void MdiView::resolveCloudLink(const QString& code, QString* url, QString* name)
{
    if (JXVersion::s_cloud.isEmpty() || !url || !name)
        return;
    const QString userId = m_frame ? SignInRecord::current().userId : QString();
    const QUrl address(JXVersion::s_cloud
                           + QStringLiteral("api/oss/%1/obj/link?code=")
                                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(userId)))
                           + QString::fromLatin1(QUrl::toPercentEncoding(code)),
                       QUrl::StrictMode);
    auto* manager = new QNetworkAccessManager;
    QNetworkReply* reply = waitCloudReply(nullptr, manager, manager->get(authorised(address)));
    // Without an HTTP answer, as after a time-out, the attribute is missing and converts to 0,
    // which also ends here.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    const QJsonObject data = replyData(reply);
    *url = data.value(QStringLiteral("url")).toString();
    *name = data.value(QStringLiteral("name")).toString();
}
