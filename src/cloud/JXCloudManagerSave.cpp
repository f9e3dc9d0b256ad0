// Cloud file manager: saving documents to the cloud. The conflict check, the
// upload signature (or the document's cached one), the signed object-storage
// upload, then cover, version record and previews; and the share image form.
// The token travels only in the Authorization header.
#include "JXCloudManager.h"
#include "IssueReportForCanvas.h"

#include "AppFrame.h"
#include "CloudRequest.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "JXZip.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SensitiveData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <memory>

// Remembers, by document address, the second in which the last conflict check was made.
// saveCloudFile reads it to leave out a repeat within five seconds. The pointer is just a key here
// and is not followed.
QHash<const JXDocument*, quint64> JXCloudManager::s_lastETagCheck;

namespace {
// Marks a storage key that is already complete: uploadToOss puts no user or account name in front
// of a path that starts with it, and aliUploadFileFinished takes such a path for a team document.
const QString kCoopPrefix = QStringLiteral("000coopteam");
// uploadSVGImages writes this into the Content-Type header by hand, so the parts of the form must
// be separated by the same text or the receiver cannot split them.
const QByteArray kBoundary = QByteArrayLiteral("JXATA170414");

// Chooses the storage branch throughout: true means an OSS signature plus expiry time, false a
// ready-made S3 query string. The two keep their cached values in different fields of the
// document.
bool homeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

// Looks the pointer up without following it, so it may be asked about a document that has been
// deleted meanwhile. Null counts as not open. The cast is there because the list holds non-const
// pointers.
bool isOpen(const JXDocument* doc)
{
    return doc && JXView::s_documents.contains(const_cast<JXDocument*>(doc));
}

quint64 nowSeconds()
{
    return quint64(QDateTime::currentSecsSinceEpoch());
}

// Encodes "/", "+" and "=" too, which base64 signatures contain and a query would misread:
// "a+b/c=" becomes "a%2Bb%2Fc%3D". Encoding a value twice would spoil it, so ossQuery expects its
// values to come through here beforehand.
QString percent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A form value: percent-encoded, "/" kept, blanks as "+".
QByteArray formValue(const QString& text)
{
    // Blanks are left alone at first and replaced afterwards, when a real "+" has already become
    // "%2B". So "a b/c+d" gives "a+b/c%2Bd" and the two stay distinguishable.
    QByteArray out = QUrl::toPercentEncoding(text, " /");
    out.replace(' ', '+');
    return out;
}

// base + key with one "/" between them; the key's characters encoded.
QUrl objectUrl(const QString& base, const QString& key, const QString& query)
{
    QString joined = base;
    QString tail = key;
    // Three cases: slashes on both sides lose one, none on either side gains one, and a single
    // slash is left as it is.
    if (joined.endsWith(QLatin1Char('/')) && tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    else if (!joined.endsWith(QLatin1Char('/')) && !tail.startsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    QUrl url(joined, QUrl::StrictMode);
    // The key is taken literally, so a "%" in a map's name is sent as "%25" and not read as the
    // start of an escape.
    url.setPath(url.path(QUrl::FullyDecoded) + tail, QUrl::DecodedMode);
    // The query arrives already encoded. Tolerant mode keeps its escapes, where decoded mode would
    // encode their percent signs a second time and break the signature.
    url.setQuery(query, QUrl::TolerantMode);
    return url;
}

// Puts the two pairs in the order given and encodes just the access key id. A signature must
// already have gone through percent().
QString ossQuery(const QString& first, const QString& firstValue, const QString& second, const QString& secondValue)
{
    return QStringLiteral("OSSAccessKeyId=") + percent(SensitiveData::s_ossAccessKeyId) + QLatin1Char('&') + first
        + QLatin1Char('=') + firstValue + QLatin1Char('&') + second + QLatin1Char('=') + secondValue;
}

// The value of the last response header named exactly "ETag".
QString exactETag(const QNetworkReply* reply)
{
    // Stays empty if no header matches. The code that stores tags takes empty as "unknown" and
    // keeps the tag the document has.
    QString tag;
    for (const auto& pair : reply->rawHeaderPairs())
        if (pair.first == "ETag")
            tag = QString::fromUtf8(pair.second);
    return tag;
}

// "Upload path error.", and why when the storage address is missing or was refused.
QString uploadPathError(const char* key, const QString& address)
{
    const QString text = JXCloudManager::tr("Upload path error.");
    // With an address present the cause lies elsewhere, such as a closed document or an empty
    // remote path, so no hint about the setup is added.
    if (!address.isEmpty())
        return text;
    return text + QLatin1Char('\n')
        + SensitiveData::missingText(key, JXCloudManager::tr("No storage service is set up (endpoints.xml)."));
}

} // namespace

// Ties each kind of reply to the step that follows it. The methods that send requests do not call
// these steps themselves, so a kind left out here would get its answer and go no further in the
// save.
void JXCloudManager::registerSaveSteps()
{
    // Makes the pointer type known to Qt's meta-object system, which queued delivery of signals
    // such as uploadFinished relies on.
    qRegisterMetaType<JXDocument*>();
    // The outcome is not in the return value: checkObjectETag leaves it in m_conflictAnswer and
    // m_checkedETag, which saveCloudFile reads once requestObjectInfo has come back.
    setSuccessStep(CAT_ObjInfo, [this](const QJsonDocument& reply, JXDocument* doc, int) {
        checkObjectETag(reply, doc);
        return int(CloudResultHandled);
    });
    setSuccessStep(CAT_SaveFile, [this](const QJsonDocument& reply, JXDocument* doc, int saveType) {
        startSignedUpload(reply, doc, saveType);
        return int(CloudResultSuccess);
    });
    // The document passed in is ignored for both kinds, because startCoopUpload works on the one
    // in the active view.
    for (int kind : {int(CAT_SaveImage), int(CAT_SaveTeamFile)})
        setSuccessStep(kind, [this](const QJsonDocument& reply, JXDocument*, int) {
            startCoopUpload(reply);
            return int(CloudResultSuccess);
        });
    setSuccessStep(CAT_ObjVersion, [this](const QJsonDocument& reply, JXDocument* doc, int) {
        uploadVersionPreviews(reply, doc);
        return int(CloudResultNone);
    });
}

// Puts a document back to "changed, still to be saved to the cloud" and ends its saving state.
// Null or closed documents are ignored, so callers on failure paths can pass what they have.
void JXCloudManager::markUnsaved(JXDocument* doc)
{
    if (!isOpen(doc))
        return;
    doc->setModified(true, false);
    doc->cloudSaveMark = true;
    doc->saving = false;
}

// ---- A. personal save

bool JXCloudManager::requestObjectInfo(const QString& objectPath, JXDocument* doc)
{
    // Refuses while another request is running for the document. The caller treats false as a
    // failed check, not as "no conflict".
    if (runningFlag(doc) || JXVersion::s_cloud.isEmpty())
        return false;
    const QUrl url = CloudRequest::address(JXVersion::s_cloud,
                                           QStringLiteral("api/oss/") + percent(m_userInfo.userId)
                                               + QStringLiteral("/obj/info"),
                                           {{QStringLiteral("obj"), objectPath}});
    QNetworkReply* reply = sendRequest(CAT_ObjInfo, CloudRequest::build(url, CloudRequest::Content::Form,
                                                                         m_userInfo.token),
                                       Verb::Get, {}, doc);
    if (!reply)
        return false;
    // Waiting here lets the caller read m_conflictAnswer on its next line. True means the question
    // was sent; whether it was answered shows in m_conflictAnswer being no longer 0.
    waitReply(reply);
    return true;
}

// Runs the whole personal save: conflict check, target path, then an upload with the cached
// signature or a newly requested one. True says that the request or upload was carried through to
// an end, not that the file is stored; m_uploadSucceeded tells that. Several steps wait for
// replies while events go on, so the document may be closed in between and is tested again after
// each wait.
bool JXCloudManager::saveCloudFile(const QString& copy, const QString& folder, JXDocument* doc, bool skipETagCheck,
                                   int saveType)
{
    if (!isOpen(doc) || !isTokenValid())
        return false;
    if (doc->requestRunning) {
        RuningLog::log(QStringLiteral("saveCloudFile-----m_isOpeAsking = ") + QStringLiteral("doc true"));
        // The save that was asked for is dropped, so the document must also leave the list of
        // documents being saved.
        m_savingDocs.removeAll(doc);
        return false;
    }
    // These members carry results from reply handlers back to this method. Clearing them first
    // keeps the outcome of an earlier save from being taken for this one.
    m_failureShown = false;
    m_failureText.clear();
    m_uploadFailure = CloudFailure();
    m_checkFailure = CloudFailure();
    m_uploadSucceeded = false;
    // Values used here: 0 no answer yet, 1 keep both, 2 go ahead and overwrite, 3 cancel. -1 is
    // treated like cancel. Starting at 2 lets a save without a check pass.
    m_conflictAnswer = 2;
    // Starts with the document's own tag, so that storing it after the check changes nothing
    // unless checkObjectETag has put the server's tag here.
    m_checkedETag = doc->eTag();
    QString working = copy;
    // Taken before remotePath is replaced below; it is needed both for the way back on failure and
    // to decide whether the cached signature still fits.
    const QString oldRemote = doc->remotePath;
    // A save that does not end uploaded leaves the document where it was (a
    // cloud map stays one, and its next save tries the cloud again).
    struct KeepPlace
    {
        // Weak pointers, because this destructor runs after waits in which the manager or the
        // document may have been destroyed.
        QPointer<JXCloudManager> manager;
        QPointer<JXDocument> doc;
        QString local, remote, name;
        ~KeepPlace()
        {
            // Acts on every return from saveCloudFile after this point, so early returns need no
            // clean-up of the path and name. A successful upload keeps the new place.
            if (!manager || manager->m_uploadSucceeded || !doc || !JXView::s_documents.contains(doc.data()))
                return;
            doc->setFilePath(local, remote);
            doc->setFileName(name);
        }
    } keepPlace{this, doc, doc->localPath(), oldRemote, doc->fileName()};
    QWidget* parent = m_mainWindow ? m_mainWindow->frameWindow() : nullptr;
    if (JXVersion::s_cloud.isEmpty()) {
        m_failureShown = true;
        markUnsaved(doc);
        CustomMsgBox::showInformation(parent, tr("Save to Cloud"),
                                      tr("Failed to save file.") + QLatin1Char('\n')
                                          + SensitiveData::missingText("cloud", tr("No cloud service is set up "
                                                                                   "(endpoints.xml).")));
        return false;
    }

    // A document without a remote path has not been in the cloud, so there is no stored copy to
    // compare its tag with.
    if (!skipETagCheck && !oldRemote.isEmpty()) {
        const quint64 now = nowSeconds();
        const auto last = s_lastETagCheck.constFind(doc);
        // Last check at second 100: a save at 104 skips the question, one at 105 asks again. If
        // the clock was set back, the unsigned difference wraps to a huge number and the check is
        // made.
        if (last == s_lastETagCheck.constEnd() || now - *last >= 5) {
            // Set to 0 so that silence can be told from an answer; checkObjectETag replaces it as
            // soon as a good reply arrives.
            m_conflictAnswer = 0;
            // remotePath is kept without the user's root, while the service is asked with it,
            // hence the user name in front.
            if (!requestObjectInfo(m_userInfo.userName + oldRemote, doc))
                m_checkFailure = CloudFailure(CloudFailure::Kind::Other);
            // No copy there yet: nothing to compare with.
            if (m_conflictAnswer == 0 && m_checkFailure.kind() == CloudFailure::Kind::Status
                && m_checkFailure.status() == 404)
                m_conflictAnswer = 2;
            if (isOpen(doc) && m_conflictAnswer == 0) {
                // Without the check a newer copy from another device would be overwritten.
                m_failureShown = true;
                markUnsaved(doc);
                // The wait can end without a recorded failure; a general one then stands in, so
                // the message still has a reason to describe.
                const CloudFailure why = m_checkFailure.failed() ? m_checkFailure : CloudFailure(CloudFailure::Kind::Other);
                CustomMsgBox::showInformation(
                        m_mainWindow ? m_mainWindow->frameWindow() : nullptr, tr("Save to Cloud"),
                        tr("Failed to save file.") + QLatin1Char('\n')
                            + tr("Whether the cloud holds a newer copy could not be checked, so nothing was uploaded.")
                            + QLatin1Char('\n') + why.describe(tr("cloud service")) + QLatin1Char('\n')
                            + tr("The map stays open and marked as changed."));
                return false;
            }
            if (isOpen(doc) && m_conflictAnswer == 1) {
                // For "keep both", checkObjectETag has given the document a new name. The copy is
                // duplicated under that name because the target path below is built from the name
                // of the working file.
                working = QFileInfo(copy).absolutePath() + QLatin1Char('/') + QFileInfo(doc->filePath()).fileName();
                // QFile::copy does not overwrite, so a leftover of the same name would make the
                // copy fail and its old content would be uploaded.
                QFile::remove(working);
                QFile::copy(copy, working);
            }
        }
        // Leaving before the time is stored below means that the next save after a cancel asks
        // again.
        if (!isOpen(doc) || m_conflictAnswer == 3 || m_conflictAnswer == -1)
            return false;
        // Accepts the server copy the user has just decided about as known, so the next check does
        // not report that same copy as a new conflict.
        doc->setETag(m_checkedETag);
        // A later document at the same address starts unchecked.
        if (!s_lastETagCheck.contains(doc))
            connect(doc, &QObject::destroyed, this, [doc] { s_lastETagCheck.remove(doc); });
        // Stores the time from before the check, so the minutes a user spends on the question
        // count towards the five seconds.
        s_lastETagCheck.insert(doc, now);
    }

    // uploadToOss and uploadToS3 take the file from this member, not from a parameter, so it must
    // be set before either is called.
    m_localFilePath = working;
    m_localCopies.append(working);

    // The folder as the tree spells it, without the user's root.
    QString objectPath = folder;
    const QString root = m_userInfo.userName;
    // With root "u1", folder "u1/Personal/Work" becomes "/Personal/Work/" after the slash is
    // added. The upload methods put the root back in front.
    if (!root.isEmpty() && objectPath.startsWith(root))
        objectPath.remove(0, root.size());
    if (!objectPath.isEmpty() && !objectPath.endsWith(QLatin1Char('/')))
        objectPath += QLatin1Char('/');
    // Only the last suffix is dropped from the name, so "plan.v2.rmfx" stays "plan.v2.rmfx" and
    // does not shrink to "plan.rmfx".
    objectPath += QFileInfo(working).completeBaseName() + QStringLiteral(".rmfx");
    // A cached signature is only good for the path it was made for.
    const bool sameRemote = objectPath == oldRemote;
    // Set before the upload because the storage key is built from it. KeepPlace restores the old
    // value if the upload does not succeed.
    doc->remotePath = objectPath;

    const QStringList parts = objectPath.split(QLatin1Char('/'));
    // "/Personal/Work/plan.rmfx" splits into an empty part, "Personal", "Work" and "plan.rmfx", so
    // part 1 is the top folder. A path without a slash has no part 1 and ends the save here.
    if (parts.size() < 2)
        return false;
    // Inside its top folder: /Personal/folder/name.rmfx is sent as folder/name.rmfx.
    QString signedName = objectPath;
    const QString top = QLatin1Char('/') + parts.at(1) + QLatin1Char('/');
    if (signedName.startsWith(top))
        signedName.remove(0, top.size());

    DataFormat::data_event2("Save", "SL098_Save_Personal_Cloud");

    // Opened to prove that it can be read and to learn its size, which the signature request
    // carries. The upload opens it again by itself.
    QFile in(m_localFilePath);
    if (!in.open(QIODevice::ReadOnly)) {
        RuningLog::log(QStringLiteral("JXCloudManager::saveCloudFile m_localFilePath = ") + m_localFilePath);
        m_failureShown = true;
        CustomMsgBox::showInformation(m_mainWindow ? m_mainWindow->frameWindow() : nullptr, tr("Open"),
                                      tr("File error.") + QLatin1Char('\n') + m_localFilePath);
        return false;
    }
    const qint64 size = in.size();
    in.close();
    doc->saving = true;

    QPointer<JXDocument> guard(doc);
    // A changed password also needs a fresh request, since that request tells the service whether
    // the file is encrypted. startSignedUpload clears the flag.
    if (sameRemote && !doc->passwordChanged) {
        // This way sends no signature request, yet uploadToOss and aliUploadFileFinished decide by
        // requestKind, so it is set by hand.
        doc->requestKind = CAT_SaveFile;
        const qint64 now = qint64(nowSeconds());
        // Leaves more than 30 seconds for starting the upload. With expiry 1000 the signature is
        // used at 969 but no longer at 970.
        if (homeMarket() && !doc->ossSignature.isEmpty() && doc->ossExpires > now + 30) {
            // Tells aliUploadFileFinished to answer a refusal by emptying the cached values
            // quietly instead of showing an error.
            m_isCachedUpload = true;
            if (uploadToOss(QString::number(doc->ossExpires), doc->ossSignature, doc, saveType)) {
                waitIdle(doc);
                if (!guard || !isOpen(doc))
                    return false;
                // The signature doubles as the result: still there, the upload was accepted or its
                // failure has been handled; emptied, the storage refused it and the save goes on
                // to ask for a new one.
                if (!doc->ossSignature.isEmpty()) {
                    doc->saving = false;
                    return true;
                }
            }
            doc->ossSignature.clear();
        } else if (!homeMarket() && !doc->s3Query.isEmpty() && doc->s3Expires > now - 30) {
            // An expired query is asked for again, as in the home market.
            m_isCachedUpload = true;
            if (uploadToS3(doc->s3Query, doc, saveType)) {
                if (!guard || !isOpen(doc))
                    return false;
                if (!doc->s3Query.isEmpty()) {
                    doc->saving = false;
                    return true;
                }
            }
            doc->s3Query.clear();
        }
        // From here on the signature is fresh, so a refusal must reach the user and not be taken
        // for a stale cache.
        m_isCachedUpload = false;
    }

    // A 2048-byte map without a password at "/Personal/Work/my plan.rmfx" gives
    // "obj=Work/my+plan.rmfx&size=2048&platform=pc&encrypt=0".
    const QByteArray body = "obj=" + formValue(signedName) + "&size=" + QByteArray::number(size)
        + "&platform=pc&encrypt=" + (doc->password.isEmpty() ? "0" : "1");
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, CloudRequest::storageSegment() + percent(m_userInfo.userId));
    QNetworkReply* reply = sendRequest(CAT_SaveFile, CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token),
                                       Verb::Put, body, doc, saveType);
    if (!reply) {
        doc->saving = false;
        return false;
    }
    // The upload is part of this wait: the success step for CAT_SaveFile is startSignedUpload,
    // which sends the file with the new signature.
    waitReply(reply);
    if (guard && isOpen(doc))
        doc->saving = false;
    return true;
}

bool JXCloudManager::saveTeamFile(const QString& copy, const QString& folder, JXDocument* doc)
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    // The shortcut needs a team path, a stored signature and the document in the active view,
    // because saveCoopDocument takes its document from that view. Otherwise the save goes the
    // personal way with its conflict check.
    if (isOpen(doc) && !doc->coopPath.isEmpty() && !doc->ossSignature.isEmpty() && view && view->document() == doc)
        return saveCoopDocument(copy);
    return saveCloudFile(copy, folder, doc, false, JXDocument::SaveDefault);
}

bool JXCloudManager::saveCoopDocument(const QString& copy)
{
    m_opeAskType = CAT_SaveTeamFile;
    m_localFilePath = copy;
    // aliUploadFileFinished prefers a recorded failure over the status code, so one left from an
    // earlier save would be shown as the reason for this one.
    m_uploadFailure = CloudFailure();
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc)
        return false;
    // coopPath is a complete storage key; uploadToOss puts no name in front of it as long as
    // coopPath is set.
    doc->remotePath = doc->coopPath;
    return uploadToOss(QString::number(doc->ossExpires), doc->ossSignature, doc, JXDocument::SaveDefault);
}

// ---- C. conflict check

void JXCloudManager::checkObjectETag(const QJsonDocument& reply, JXDocument* doc)
{
    // Set before the first return, so a missing tag, or one equal to the document's, means "go
    // ahead".
    m_conflictAnswer = 2;
    const QString server = CloudRequest::dataOf(reply).toObject().value(QStringLiteral("eTag")).toString();
    if (server.isEmpty() || !isOpen(doc) || server == doc->eTag())
        return;
    const QString oldName = doc->fileName();
    const QString newName = keepBothName(oldName, QDateTime::currentDateTime());
    // The question box lets events run, and the document may be destroyed while it is open.
    QPointer<JXDocument> guard(doc);
    const int answer = CustomMsgBox::showQuestionButtons(
            m_mainWindow ? m_mainWindow->frameWindow() : nullptr, tr("Save"),
            tr("This file was modified on a different device. Do you want to overwrite it or keep them both?"),
            tr("Keep both"), tr("Overwrite"), tr("Cancel"), 1);
    if (!guard)
        return;
    // "Keep both" just renames the document here. The server's copy is left alone, and
    // saveCloudFile then uploads under the new name.
    if (answer == 1) {
        QString path = doc->filePath();
        const QString old = oldName + QStringLiteral(".rmfx");
        if (path.endsWith(old))
            path.chop(old.size());
        doc->setFilePath(QString(), path + newName + QStringLiteral(".rmfx"));
        doc->setFileName(newName);
    }
    // Noted for each answer, but saveCloudFile gives it to the document only if the save goes on,
    // so a cancel leaves the old tag in place.
    m_checkedETag = server;
    m_conflictAnswer = answer;
}

// ---- D. signature reply

void JXCloudManager::startSignedUpload(const QJsonDocument& reply, JXDocument* doc, int saveType)
{
    // Stores what the reply grants and uploads with it at once. Signature, expiry and cover values
    // stay on the document, where the next save and uploadCoverOf use them.
    const QJsonValue value = CloudRequest::dataOf(reply);
    if (value.isNull() || value.isUndefined() || !isOpen(doc)) {
        markUnsaved(doc);
        return;
    }
    const QJsonObject data = value.toObject();
    bool ok = false;
    doc->coverKey = data.value(QStringLiteral("img")).toString();
    // The signature in hand was requested with the present encryption flag, so later saves to the
    // same path may use the cached one again.
    doc->passwordChanged = false;
    if (homeMarket()) {
        // Encoded once here and stored in that form; ossQuery inserts it unchanged.
        doc->ossSignature = percent(data.value(QStringLiteral("sign")).toString());
        // Going through a variant accepts the time both as a JSON number and as a string of
        // digits.
        doc->ossExpires = data.value(QStringLiteral("exp")).toVariant().toLongLong();
        doc->coverSignature = percent(data.value(QStringLiteral("img_up_sign")).toString());
        ok = uploadToOss(QString::number(doc->ossExpires), doc->ossSignature, doc, saveType);
    } else {
        doc->s3Query = data.value(QStringLiteral("query")).toString();
        // No expiry is read from the reply on this branch; the query is taken to last 86400
        // seconds, which is 24 hours, from now.
        doc->s3Expires = QDateTime::currentSecsSinceEpoch() + 86400;
        // Left unencoded, unlike the OSS value above: uploadCoverOf uses it as the whole query of
        // the cover's address.
        doc->coverSignature = data.value(QStringLiteral("img_up_sign")).toString();
        ok = uploadToS3(doc->s3Query, doc, saveType);
    }
    // True covers failed uploads as well, since aliUploadFileFinished has already dealt with them.
    // False means that nothing was sent, so the failure is announced here.
    if (ok) {
        if (isOpen(doc))
            doc->saving = false;
    } else {
        emit requestFinished(uint(isOpen(doc) ? doc->requestKind : m_opeAskType), CloudResultHttpError, reply,
                             QString());
    }
}

// ---- E. the document upload

namespace {
// A storage upload; stalled for the wait limit, it ends as timed out.
QNetworkRequest bucketRequest(const QUrl& url, const QByteArray& contentType, bool foreign)
{
    QNetworkRequest request = foreign ? QNetworkRequest(url) : CloudRequest::build(url, CloudRequest::Content::Octet);
    // Set last so that it replaces the type chosen by build(). OSS includes the content type in
    // what is signed, so changing it can invalidate the signature.
    request.setRawHeader("Content-Type", contentType);
    // Counts time without any transfer, not the total, so a large map on a slow line is not cut
    // off while bytes still move.
    request.setTransferTimeout(JXCloudManager::s_waitLimitMs);
    return request;
}
} // namespace

// Sends a small side upload such as a cover or preview, without a progress window. The body is
// read while the request runs and must live until it finishes; callers ensure that by capturing
// the buffer in finish. True means sent, not stored.
bool JXCloudManager::putToBucket(const QUrl& url, const QByteArray& contentType, QIODevice* body, bool foreign,
                                 const std::function<void(QNetworkReply*)>& finish, bool wait,
                                 QPointer<QNetworkReply>* sent)
{
    if (!m_netManager || !url.isValid())
        return false;
    QNetworkReply* reply = m_netManager->put(bucketRequest(url, contentType, foreign), body);
    connect(reply, &QNetworkReply::finished, this, [reply, finish] {
        reply->deleteLater();
        if (finish)
            finish(reply);
    });
    // Handed out as a weak pointer because the reply deletes itself after finishing; a plain
    // pointer would dangle for a caller that looks at it later.
    if (sent)
        *sent = reply;
    if (wait)
        CloudRequest::waitFor(reply, s_waitLimitMs);
    return true;
}

// Sends the map itself with a progress window and waits for the end. finish receives the reply
// with its failure already sorted, so a cancel by the user can be told from a time-out. On false
// nothing was sent and finish is not called, so the caller must reset its own flags.
bool JXCloudManager::putDocument(const QUrl& url, const QByteArray& contentType, QIODevice* body, bool foreign,
                                 JXDocument* doc, const std::function<void(QNetworkReply*, const CloudFailure&)>& finish)
{
    if (!m_netManager || !url.isValid())
        return false;
    QNetworkReply* reply = m_netManager->put(bucketRequest(url, contentType, foreign), body);
    QWidget* parent = m_mainWindow ? m_mainWindow->frameWindow() : nullptr;
    const QString name = isOpen(doc) ? doc->fileSaveName() : QString();
    // Not modal: the map stays editable while it uploads (such edits keep it unsaved).
    QPointer<QProgressDialog> progress = new QProgressDialog(
        name.isEmpty() ? tr("Saving to the cloud...") : tr("Saving \"%1\" to the cloud...").arg(name), tr("Cancel"), 0,
        100, parent);
    // The window deletes itself on closing, which is why it is held by a QPointer.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setWindowTitle(tr("Save to Cloud"));
    progress->setWindowModality(Qt::NonModal);
    // Without these two the dialog would close or reset on reaching its maximum, while the service
    // still has to confirm the upload.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(s_uploadProgressDelayMs);
    progress->setValue(0);
    // A stalled transfer and a user's abort end in the same Qt error. This flag, shared by both
    // handlers, tells them apart.
    auto cancelled = std::make_shared<bool>(false);
    connect(progress, &QProgressDialog::canceled, reply, [reply, cancelled] {
        *cancelled = true;
        // abort() emits finished right away, so the flag has to be set before this call.
        reply->abort();
    });
    connect(reply, &QNetworkReply::uploadProgress, progress, [progress](qint64 sent, qint64 total) {
        // The total is -1 while the size is unknown and can be 0, which would divide by zero
        // below.
        if (!progress || total <= 0)
            return;
        if (sent < total) {
            // Multiplied before dividing to keep whole percents: 300 of 1200 bytes gives 25,
            // whereas dividing first would give 0.
            progress->setValue(int(sent * 100 / total));
            return;
        }
        // All sent: what is left is the service's answer.
        progress->setLabelText(tr("Waiting for the storage service to confirm the upload..."));
        // A range of 0 to 0 turns the bar into a busy indicator, as there is no measure for the
        // remaining wait.
        progress->setRange(0, 0);
    });
    connect(reply, &QNetworkReply::finished, this, [reply, finish, cancelled, progress] {
        reply->deleteLater();
        const CloudFailure failure = *cancelled ? CloudFailure::cancelled() : CloudFailure::of(reply);
        if (progress) {
            // Closing a progress window counts as its Cancel.
            progress->disconnect(reply);
            progress->close();
        }
        if (finish)
            finish(reply, failure);
    });
    // Bounded by the transfer time-out and by Cancel, not by the size of the map.
    CloudRequest::waitFor(reply, std::numeric_limits<int>::max());
    return true;
}

bool JXCloudManager::uploadToOss(const QString& expires, const QString& signature, JXDocument* doc, int saveType)
{
    // The timer belongs to the request before this one and must not fire during the upload, which
    // is bounded by its own stall limit.
    if (m_requestTimer)
        m_requestTimer->stop();
    QWidget* parent = m_mainWindow ? m_mainWindow->frameWindow() : nullptr;
    if (!isOpen(doc) || doc->remotePath.isEmpty() || SensitiveData::s_ossBucketUrl.isEmpty()) {
        m_failureShown = true;
        CustomMsgBox::showInformation(parent, tr("Upload"), uploadPathError("ossBucket", SensitiveData::s_ossBucketUrl));
        markUnsaved(doc);
        m_isCachedUpload = false;
        return false;
    }
    // Team keys are complete as they stand. Others get their root: user "u1" and
    // "/Personal/a.rmfx" give "u1/Personal/a.rmfx".
    QString object = doc->remotePath;
    if (!object.startsWith(kCoopPrefix) && doc->coopPath.isEmpty())
        object = (doc->requestKind == CAT_SaveTeamFile ? m_userInfo.accountName : m_userInfo.userName) + object;
    RuningLog::log(QStringLiteral("Upload file:") + object + m_localFilePath);
    // Holds off a second save of this document. Each way out has to clear it, or saveCloudFile
    // would turn away later saves.
    doc->requestRunning = true;
    const QUrl url = objectUrl(SensitiveData::s_ossBucketUrl, object,
                               ossQuery(QStringLiteral("Signature"), signature, QStringLiteral("Expires"), expires));
    // Can live on the stack because putDocument returns after the upload has ended; the file stays
    // open for as long as it is read.
    QFile file(m_localFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        doc->requestRunning = false;
        CustomMsgBox::showInformation(parent, tr("Open"), tr("File error.") + QLatin1Char('\n') + m_localFilePath);
        return false;
    }
    QPointer<JXDocument> guard(doc);
    const bool sent = putDocument(url, "application/octet-stream", &file, false, doc,
                                  [this, guard, saveType](QNetworkReply* reply, const CloudFailure& failure) {
                                      // Stored before the next call, since finishOssUpload and
                                      // aliUploadFileFinished read the failure from the member.
                                      m_uploadFailure = failure;
                                      finishOssUpload(reply, guard, saveType);
                                  });
    file.close();
    // finish did not run in this case, so the running flag is cleared here.
    if (!sent) {
        doc->requestRunning = false;
        return false;
    }
    if (guard && isOpen(guard))
        guard->saving = false;
    return true;
}

void JXCloudManager::finishOssUpload(QNetworkReply* reply, JXDocument* doc, int saveType)
{
    // A document closed during the upload is replaced by null, and the steps below then work
    // without one.
    if (isOpen(doc))
        doc->requestRunning = false;
    else
        doc = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200 && !m_uploadFailure.failed()) {
        aliUploadFileFinished(200, exactETag(reply), doc, false, saveType);
        return;
    }
    if (status == 200)
        m_uploadFailure = CloudFailure(CloudFailure::Kind::Other);
    const QJsonDocument json = QJsonDocument::fromJson(reply->readAll());
    if (!json.isObject()) {
        aliUploadFileFinished(uint(status), QString(), doc, false, saveType);
        return;
    }
    const QString remote = doc ? doc->remotePath : QString();
    const QString msg = json.object().value(QStringLiteral("msg")).toString();
    const QString space = json.object().value(QStringLiteral("space")).toString();
    if (!msg.isEmpty())
        emit uploadFinished(false, remote, msg == QLatin1String("file num is over limit"), doc, saveType);
    const bool noUser = m_mainWindow && (!isSignedIn() || liveUser().userId.isEmpty());
    emit uploadFinished(false, remote, !space.isEmpty() && noUser, doc, saveType);
}

bool JXCloudManager::uploadToS3(const QString& query, JXDocument* doc, int saveType)
{
    if (m_requestTimer)
        m_requestTimer->stop();
    // Shared with the finish handler, so the file stays open until the reply is done.
    auto file = std::make_shared<QFile>(m_localFilePath);
    if (!isOpen(doc) || doc->remotePath.isEmpty() || SensitiveData::s_s3BucketUrl.isEmpty()
        || !file->open(QIODevice::ReadOnly)) {
        m_failureShown = true;
        CustomMsgBox::showInformation(m_mainWindow ? m_mainWindow->frameWindow() : nullptr, tr("Upload"),
                                      uploadPathError("s3Bucket", SensitiveData::s_s3BucketUrl));
        m_isCachedUpload = false;
        return false;
    }
    const QUrl url = objectUrl(SensitiveData::s_s3BucketUrl, m_userInfo.userName + doc->remotePath, query);
    if (m_requestTimer) {
        m_requestTimer->setObjectName(documentHandle(doc));
        m_requestTimer->start(s_requestTimeoutMs);
    }
    doc->requestRunning = true;
    // Stays for the whole upload, because putDocument waits, and is taken back once right after
    // it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<JXDocument> guard(doc);
    const bool sent = putDocument(url, "application/octet-stream", file.get(), true, doc,
                                  [this, guard, saveType, file](QNetworkReply* reply, const CloudFailure& failure) {
                                      file->close();
                                      JXDocument* target = isOpen(guard) ? guard.data() : nullptr;
                                      if (target)
                                          target->requestRunning = false;
                                      if (m_requestTimer)
                                          m_requestTimer->stop();
                                      m_uploadFailure = failure;
                                      // A refused upload's tag names no stored copy.
                                      const bool ok = !failure.failed();
                                      const QString tag = exactETag(reply);
                                      // The tag is stored here, so aliUploadFileFinished below is
                                      // given an empty one, which it leaves alone.
                                      if (target && ok && !tag.isEmpty())
                                          target->setETag(tag);
                                      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                                      aliUploadFileFinished(ok ? 200 : uint(status), QString(), target, false, saveType);
                                  });
    QGuiApplication::restoreOverrideCursor();
    // Nothing was sent and no events ran, so the plain pointer still holds.
    if (!sent)
        doc->requestRunning = false;
    return sent;
}

// ---- F. the end of every document upload

void JXCloudManager::aliUploadFileFinished(uint retcode, const QString& eTag, JXDocument* doc, bool isLimit,
                                           int saveType)
{
    if (!isOpen(doc))
        doc = nullptr;
    if (retcode == 200) {
        // Makes KeepPlace in saveCloudFile leave the document at its new path.
        m_uploadSucceeded = true;
        if (doc && !eTag.isEmpty())
            doc->setETag(eTag);
        // With the document gone, the kind of the manager's own last request decides how the file
        // is listed.
        const int kind = doc ? doc->requestKind : m_opeAskType;
        const QString remote = doc ? doc->remotePath : QString();
        QString teamFolder;
        QString recentPath = remote;
        if (kind == CAT_SaveTeamFile) {
            const CloudFileNode* team = m_fileTree.findNodeById(m_currentTeamId);
            // Falls back to the account's "/Team/" folder if the tree has no node for the current
            // team.
            teamFolder = team ? team->key : m_userInfo.accountName + QStringLiteral("/Team/");
            recentPath = m_userInfo.accountName + remote;
        }
        if (JXDocument::s_config)
            JXDocument::s_config->recentFileManager().addOpenFileInfo(recentPath, kind == CAT_SaveTeamFile ? 3 : 2,
                                                                      teamFolder);
        // A closed document also has an empty path here and is therefore counted as a save-as.
        if (!remote.isEmpty()) {
            DataFormat::data_event2("Save", "SL138_Save_Cloud_Success", "PersonalCloud");
            DataFormat::data_eventShence("S_Save_Flie_Success", "S_Save_Method", "PersonalCloud");
        } else {
            DataFormat::data_event2("Save", "SL136_Save_As_Cloud_Success", "PersonalCloud");
            DataFormat::data_eventShence("S_Save_As_Flie_Success", "S_Save_Method", "PersonalCloud");
        }
        RuningLog::log(QStringLiteral("Oss upload file succeed."));
    } else {
        // Only a refusal by the storage asks for a fresh signature; a time-out,
        // a lost connection or a server error would only fail again.
        if (doc && m_isCachedUpload && m_uploadFailure.refused()) {
            // A cached signature was refused: the save asks for a fresh one.
            doc->ossSignature.clear();
            // Both storages' values are dropped together, so the cached branch in saveCloudFile
            // cannot be taken again with them.
            doc->ossExpires = 0;
            doc->s3Query.clear();
            doc->s3Expires = 0;
            // The flags are released without a message or signal, because saveCloudFile is still
            // running and needs to send its signature request next.
            m_isOpeAsking = false;
            m_isCachedUpload = false;
            doc->requestRunning = false;
            doc->saving = false;
            return;
        }
        const QString code = QString::number(retcode);
        QWidget* parent = m_mainWindow ? m_mainWindow->frameWindow() : nullptr;
        m_failureShown = true;
        // Without a sorted failure, the status code becomes the reason shown.
        const CloudFailure failure =
            m_uploadFailure.failed() ? m_uploadFailure : CloudFailure(CloudFailure::Kind::Status, int(retcode));
        const QString what = tr("Failed to save the file to the cloud.") + QLatin1Char('\n')
            + failure.describe(tr("storage service")) + QLatin1Char('\n')
            + tr("The map stays open and marked as changed.");
        if (homeMarket())
            CustomMsgBox::showInformationButtons(parent, tr("Save to Cloud"), what, tr("Ok"));
        else if (m_mainWindow)
            m_mainWindow->require<IssueReportForCanvas>()->showReportIssueBox(2, tr("Save to Cloud"), what);
        else   // the window is gone
            CustomMsgBox::showInformation(parent, tr("Save to Cloud"), what);
        RuningLog::errorLog(QStringLiteral("cloud file upload failed,info:") + code + QLatin1Char(' ')
                            + failure.describe(QStringLiteral("storage service")));
        if (doc) {
            // Only the local backup: the backup's own cloud copy would upload again.
            const bool uploading = doc->cloudUploading;
            doc->cloudUploading = true;
            doc->saveBackup(nullptr, false);
            // Puts back the earlier value rather than false, in case the flag was already set.
            doc->cloudUploading = uploading;
        }
    }
    // The message box and the backup may take a while with events running, so the document is
    // tested once more before its members are used.
    if (doc && !isOpen(doc))
        doc = nullptr;
    // Cleared before the signal below, so a slot that starts another request is not turned away.
    runningFlag(doc) = false;
    QString path = doc ? doc->remotePath : QString();
    // A team document remembers its complete key and is reported under a short path:
    // "000coopteam/x/plan.rmfx" goes out as "/Team/plan.rmfx".
    if (doc && (path.startsWith(kCoopPrefix) || !doc->coopPath.isEmpty())) {
        doc->coopPath = path;
        path = QStringLiteral("/Team/") + QFileInfo(path).fileName();
    }
    emit uploadFinished(retcode == 200, path, isLimit, doc, saveType);
}

// ---- G. signature refused

int JXCloudManager::parseUploadError(const QJsonDocument& reply, JXDocument* doc)
{
    if (!isOpen(doc))
        doc = nullptr;
    // Handles just refusals of a personal save's signature request; for other kinds it does
    // nothing and returns the same 0.
    if ((doc ? doc->requestKind : m_opeAskType) != CAT_SaveFile)
        return 0;
    // The document keeps its place: saveCloudFile puts it back where it was.
    if (doc)
        markUnsaved(doc);
    const QString remote = doc ? doc->remotePath : QString();
    const QString msg = reply.object().value(QStringLiteral("msg")).toString();
    const QString space = reply.object().value(QStringLiteral("space")).toString();
    if (!msg.isEmpty())
        emit uploadFinished(false, remote, msg == QLatin1String("file num is over limit"), doc,
                            JXDocument::SaveDefault);
    const bool noUser = m_mainWindow && (!isSignedIn() || liveUser().userId.isEmpty());
    emit uploadFinished(false, remote, !space.isEmpty() && noUser, doc, JXDocument::SaveDefault);
    RuningLog::log(QStringLiteral("File upload failed, but can access server."));
    return 0;
}

void JXCloudManager::updateUploadProgress(double percent)
{
    // The fraction is cut off, so 42.9 is reported as 42.
    emit uploadProgress(uint(m_opeAskType), qint64(percent));
}

void JXCloudManager::uploadFileFinished(quint16, const QString&)
{
}

// ---- H. team save reply

void JXCloudManager::startCoopUpload(const QJsonDocument& reply)
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc)
        return;
    const QJsonValue value = CloudRequest::dataOf(reply);
    if (value.isNull()) {
        doc->setModified(true, false);
        doc->cloudSaveMark = true;
        return;
    }
    const QJsonObject data = value.toObject();
    doc->coverKey = data.value(QStringLiteral("img")).toString();
    if (homeMarket()) {
        // The service chooses the key for a team file. It becomes the document's path before the
        // upload, which reads it from remotePath.
        const QString key = data.value(QStringLiteral("key")).toString();
        doc->ossSignature = percent(data.value(QStringLiteral("sign")).toString());
        doc->ossExpires = data.value(QStringLiteral("exp")).toVariant().toLongLong();
        doc->setFilePath(QString(), key);
        // The field is "img_sign" in this reply, while the personal reply calls it "img_up_sign".
        doc->coverSignature = percent(data.value(QStringLiteral("img_sign")).toString());
        doc->remotePath = key;
        uploadToOss(QString::number(doc->ossExpires), doc->ossSignature, doc, JXDocument::SaveDefault);
    } else {
        doc->s3Query = data.value(QStringLiteral("query")).toString();
        doc->s3Expires = QDateTime::currentSecsSinceEpoch() + 86400;
        doc->coverSignature = data.value(QStringLiteral("img_up_sign")).toString();
        uploadToS3(doc->s3Query, doc, JXDocument::SaveDefault);
    }
}

// ---- I. versions, previews and covers

bool JXCloudManager::recordVersion(JXDocument* doc, bool manual)
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXDocument* active = view ? view->document() : nullptr;
    // Versions are recorded in the home market alone; elsewhere the answer is false and no request
    // is made.
    if (!homeMarket() || !active || !m_netManager || JXVersion::s_cloud.isEmpty())
        return false;
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/") + percent(m_userInfo.userId)
                                                                   + QStringLiteral("/objver"));
    // Here the object is the complete key with the user's root, unlike the shortened name in
    // saveCloudFile's signature request.
    const QByteArray body = "obj=" + formValue(m_userInfo.userName + active->remotePath) + "&user_id="
        + formValue(m_userInfo.userId) + "&platform=PC&page_num=" + QByteArray::number(active->pageCount())
        + "&description=" + formValue(manual ? tr("Saved manually") : tr("Saved automatically"));
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token);
    request.setTransferTimeout(s_requestTimeoutMs);
    QNetworkReply* reply = m_netManager->post(request, body);
    QPointer<JXDocument> guard(doc);
    // The save does not wait for this. The document may be closed before the answer comes, hence
    // the weak pointer; uploadVersionPreviews then gets null and stops.
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard] {
        reply->deleteLater();
        uploadVersionPreviews(QJsonDocument::fromJson(reply->readAll()), guard);
    });
    return true;
}

bool JXCloudManager::recordCoopVersion()
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXDocument* active = view ? view->document() : nullptr;
    if (!homeMarket() || !active || JXVersion::s_cloud.isEmpty())
        return false;
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/") + percent(m_userInfo.userId)
                                                                   + QStringLiteral("/objver"));
    // A team path is already a complete key, so no user name goes in front.
    const QByteArray body = "obj=" + formValue(active->remotePath) + "&user_id=" + formValue(m_userInfo.userId)
        + "&platform=PC";
    return sendRequest(CAT_ObjVersion, CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token),
                       Verb::Post, body)
        != nullptr;
}

// Sends the first page as its own picture and the remaining pages as one zip, each under the key
// and signature from the reply. Both signatures share one expiry time. False means there was
// nothing to send or a file could not be read.
bool JXCloudManager::uploadVersionPreviews(const QJsonDocument& reply, JXDocument* doc)
{
    const QJsonValue value = CloudRequest::dataOf(reply);
    if (value.isNull() || value.isUndefined())
        return false;
    const QJsonObject data = value.toObject();
    const QString exp = QString::number(data.value(QStringLiteral("exp")).toVariant().toLongLong());
    const QString img = data.value(QStringLiteral("img")).toString();
    const QString imgSign = percent(data.value(QStringLiteral("img_up_sign")).toString());
    const QString zipKey = data.value(QStringLiteral("svg_zip")).toString();
    const QString zipSign = percent(data.value(QStringLiteral("zip_up_sign")).toString());
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    if (!isOpen(doc) || !view || doc->pageCount() < 1 || SensitiveData::s_ossBucketUrl.isEmpty())
        return false;
    // Pictures of the pages would show what the encryption hides.
    if (doc->isEncrypted())
        return false;
    doc->initSvgData();
    const QString folder = JXFilePathManager::templateFolder();
    const QString main = folder + QStringLiteral("main.png");
    doc->saveToPng(main, 0, false);
    JXDocument::addTemplateFileName(folder);
    QFile picture(main);
    if (!picture.open(QIODevice::ReadOnly))
        return false;
    // The bytes are copied into memory and kept alive by the finish handler, so the upload does
    // not depend on main.png, which the next version overwrites.
    auto mainBytes = std::make_shared<QBuffer>();
    mainBytes->setData(picture.readAll());
    picture.close();
    mainBytes->open(QIODevice::ReadOnly);
    // Lowered while pictures are made or sent. Each normal way out from here raises it again.
    doc->previewIdle = false;
    QPointer<JXDocument> guard(doc);
    QPointer<QNetworkReply> mainPut;
    putToBucket(objectUrl(SensitiveData::s_ossBucketUrl, img, ossQuery(QStringLiteral("Expires"), exp,
                                                                         QStringLiteral("Signature"), imgSign)),
                "application/octet-stream", mainBytes.get(), false,
                [this, mainBytes](QNetworkReply* reply) {
                    ++m_uploadCount;
                    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                    if (status != 200)
                        RuningLog::log(QStringLiteral("Uload history svg failed,status code:") + QString::number(status));
                },
                false, &mainPut);
    // Lets the remaining pages be drawn while the first picture is on its way, and waits just
    // before leaving. mainPut turns null once the reply has deleted itself, which counts as
    // finished.
    auto waitMain = [&] {
        if (mainPut && !mainPut->isFinished())
            CloudRequest::waitFor(mainPut, s_waitLimitMs);
    };
    // A single page is already covered by main.png, so no archive is made.
    if (doc->pageCount() == 1) {
        doc->previewIdle = true;
        waitMain();
        return true;
    }
    // Only this version's pages: an earlier map's pictures are cleared first.
    QDir pages(folder + QStringLiteral("svg/"));
    pages.removeRecursively();
    QDir().mkpath(pages.absolutePath());
    // Page 0 went out as main.png, so a map of three pages yields 1.png and 2.png here.
    for (int i = 1; guard && i < doc->pageCount(); ++i)
        doc->saveToPng(pages.filePath(QString::number(i) + QStringLiteral(".png")), i, false);
    if (!guard) {
        waitMain();
        return true;
    }
    const QString archive = folder + QLatin1Char('/') + doc->fileSaveName() + QStringLiteral(".zip");
    JXZip::zip(archive, pages.absolutePath());
    doc->previewIdle = true;
    waitMain();
    QFile zip(archive);
    if (!zip.open(QIODevice::ReadOnly))
        return false;
    auto zipBytes = std::make_shared<QBuffer>();
    zipBytes->setData(zip.readAll());
    zip.close();
    zipBytes->open(QIODevice::ReadOnly);
    if (guard)
        guard->previewIdle = false;
    // This one is waited for, up to the wait limit, unlike the first picture.
    putToBucket(objectUrl(SensitiveData::s_ossBucketUrl, zipKey, ossQuery(QStringLiteral("Expires"), exp,
                                                                            QStringLiteral("Signature"), zipSign)),
                "application/octet-stream", zipBytes.get(), false,
                [this, zipBytes, guard](QNetworkReply*) {
                    ++m_uploadCount;
                    if (guard)
                        guard->previewIdle = true;
                },
                true);
    return true;
}

// Draws the page into a small picture and sends it without waiting. Needs coverKey and
// coverSignature from an earlier signature reply. True means that the upload was started; its
// result is at most logged.
bool JXCloudManager::uploadCoverOf(JXDocument* doc, bool coop)
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    if (!view || !isOpen(doc) || !doc->page())
        return false;
    // A cover would show what the encryption hides.
    if (doc->isEncrypted())
        return false;
    QUrl url;
    if (homeMarket()) {
        if (SensitiveData::s_ossBucketUrl.isEmpty())
            return false;
        // The cover shares the document signature's expiry time. coverSignature is already encoded
        // on this branch.
        url = objectUrl(SensitiveData::s_ossBucketUrl, doc->coverKey,
                        ossQuery(QStringLiteral("Expires"), QString::number(doc->ossExpires), QStringLiteral("Signature"),
                                 doc->coverSignature));
    } else {
        if (SensitiveData::s_s3BucketUrl.isEmpty())
            return false;
        url = objectUrl(SensitiveData::s_s3BucketUrl, doc->coverKey, doc->coverSignature);
    }
    const QPixmap picture = doc->page()->toBitmap(Qt::white, QSize(200, 200), 80, 20, false);
    if (picture.isNull())
        return false;
    const QString folder = JXFilePathManager::templateFolder();
    JXDocument::addTemplateFileName(folder);
    const QString path = folder + QStringLiteral("cover.png");
    if (!picture.save(path, "png"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // The method returns while the upload is still running; the handler's copy of this pointer
    // keeps the bytes alive until then.
    auto bytes = std::make_shared<QBuffer>();
    bytes->setData(file.readAll());
    file.close();
    bytes->open(QIODevice::ReadOnly);
    return putToBucket(url, "image/png", bytes.get(), !homeMarket(),
                       [this, bytes, coop](QNetworkReply* reply) {
                           if (coop) {
                               // Team covers have their own counter, and their status is not
                               // logged.
                               ++m_coopUploadCount;
                               return;
                           }
                           ++m_uploadCount;
                           const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                           if (status != 200)
                               RuningLog::log(QStringLiteral("Uload cover image failed,status code:")
                                              + QString::number(status));
                       },
                       false);
}

bool JXCloudManager::uploadCover(JXDocument* doc)
{
    return uploadCoverOf(doc, false);
}

bool JXCloudManager::uploadActiveCover()
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    // Without a view this passes null, which uploadCoverOf turns down.
    return uploadCoverOf(view ? view->document() : nullptr, true);
}

// ---- J. the share image form

QHttpMultiPart* JXCloudManager::buildImageForm(const QString& key, const QString& fileName,
                                               const QByteArray& bytes) const
{
    // Builds the form from permissions fetched earlier into m_svgUploadInfo; OSS and S3 expect
    // different field names. The caller has to take over the returned form.
    const CloudServerStrings& info = m_svgUploadInfo;
    const QString mime = mimeTypeForSuffix(QFileInfo(fileName).suffix());
    CloudRequest::Pairs fields;
    if (homeMarket()) {
        fields = {{QStringLiteral("key"), key},
                  {QStringLiteral("OSSAccessKeyId"),
                   info.accessKeyId.isEmpty() ? SensitiveData::s_ossAccessKeyId : info.accessKeyId},
                  {QStringLiteral("policy"), info.policy},
                  {QStringLiteral("Signature"), info.signature}};
    } else {
        fields = {{QStringLiteral("Policy"), info.policy},
                  {QStringLiteral("Content-Type"), mime},
                  {QStringLiteral("X-Amz-Date"), info.amzDate},
                  {QStringLiteral("X-Amz-Credential"), info.amzCredential},
                  {QStringLiteral("X-Amz-Algorithm"), info.amzAlgorithm},
                  {QStringLiteral("X-Amz-Signature"), info.amzSignature},
                  {QStringLiteral("acl"), info.acl},
                  {QStringLiteral("key"), key}};
    }
    return CloudRequest::multipartForm(fields, fileName, mime, bytes);
}

bool JXCloudManager::uploadSVGImages(const QString& fileName, JXDocument* doc)
{
    // Only the one named file of the package's own folder.
    const QString name = QFileInfo(fileName).fileName();
    QFile file(JXDocument::svg_tempFolder + name);
    // True here means that there is nothing to upload, so a missing picture does not count as a
    // failure. False is kept for when no request can be made.
    if (name.isEmpty() || JXDocument::svg_tempFolder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = file.readAll();
    file.close();
    const CloudServerStrings& info = m_svgUploadInfo;
    QString key;
    if (!info.m_svgpath.isEmpty() && !info.m_svguri.isEmpty()) {
        key = info.m_svgpath + info.m_svguri + name;
    } else {
        // The key of the document's shared copy, from its share record.
        const QString shared = doc ? getCloudFileName(doc) : QString();
        // On S3 the key from a share record ends in "${filename}", a placeholder the storage
        // itself replaces with the name of the posted file; on OSS the name is written out.
        const ShareFileRecord* record = shared.isEmpty() ? nullptr : m_fileTree.findShareFileByPath(shared);
        if (shared.isEmpty())
            RuningLog::log(QStringLiteral("uploadSVGImages---getCloudFileName is empty"));
        else if (!record)
            RuningLog::log(QStringLiteral("findShareFileByPath not found"));
        else
            key = record->url + (homeMarket() ? name : QStringLiteral("${filename}"));
    }
    if (!m_netManager || info.host.isEmpty())
        return false;
    QHttpMultiPart* form = buildImageForm(key, name, bytes);
    QNetworkRequest request(QUrl(info.host));
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + kBoundary);
    // From here on a null document makes the manager's own request kind and flag be used instead
    // of the document's.
    if (!isOpen(doc))
        doc = nullptr;
    (doc ? doc->requestKind : m_opeAskType) = CAT_SVGPost;
    if (m_requestTimer) {
        m_requestTimer->stop();
        m_requestTimer->setObjectName(documentHandle(doc));
        m_requestTimer->start(s_requestTimeoutMs);
    }
    runningFlag(doc) = true;
    QNetworkReply* reply = m_netManager->post(request, form);
    // The form is read while the request runs, so it must outlive this method. As a child of the
    // reply it is deleted together with it.
    form->setParent(reply);
    // The handler connected below gets no arguments, so the reply carries the handle of its
    // document in its object name.
    reply->setObjectName(documentHandle(doc));
    connect(reply, &QNetworkReply::finished, this, &JXCloudManager::cloudRequestFinished);
    return true;
}
