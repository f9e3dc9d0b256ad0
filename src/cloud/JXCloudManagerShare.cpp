// Cloud file manager: share links and shared map packages. The share list,
// the upload credentials of a new, updated or renewed share, the package
// (SVG pages, page pictures, config.json) written into a folder of its own,
// its upload file by file and the share-link request. The token travels only
// in the Authorization header; form values are percent-encoded.
#include "JXCloudManager.h"

#include "AppFrame.h"
#include "CloudRequest.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SensitiveData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

// State of a package that is still being written. buildSharePackage creates it,
// writeSharePackageStep advances it one file per call, and finishSharePackage takes it over. It is
// held by shared_ptr, so a step that stops the share can reset m_packageWork and still use its own
// copy until it returns.
struct JXCloudManager::SharePackageWork
{
    // Guarded pointer, because the document can be closed between two steps; every step checks it
    // again.
    QPointer<JXDocument> doc;
    QString folder;
    // Kind reported through shareStopped if config.json or the file list fails. It is stored here
    // because requestKind of the document is set to 0 while the package is written.
    int kind = CAT_ShareAuth;
    // Pages as they stood when the package began. A page deleted since then reads as null and is
    // skipped, and a page added later is not included.
    QList<QPointer<JXPage>> pages;
    // One entry per written page with its title, SVG name and picture name; finishSharePackage
    // saves it as config.json.
    QJsonArray index;
    // Counts files, not pages: step / 2 is the page index and step % 2 picks SVG or picture.
    int step = 0;
};

namespace {

// Selects between two variants of the service. The request paths, the field names of the
// credentials and the "cloud" value of the link request all depend on it, so a change for one
// variant has to be made in each of these places.
bool shareHomeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

// Looks the pointer up among the open documents without dereferencing it, so a pointer to a closed
// document may be passed. Null gives false. The const_cast only serves the lookup in a list of
// non-const pointers.
bool shareDocOpen(const JXDocument* doc)
{
    return doc && JXView::s_documents.contains(const_cast<JXDocument*>(doc));
}

// A form value: percent-encoded, "/" kept, blanks as "+".
QByteArray shareFormValue(const QString& text)
{
    // Blanks are left alone here and replaced afterwards. A real plus sign is already "%2B" by
    // then and can't be confused with a blank: "a b/c+d" becomes "a+b/c%2Bd".
    QByteArray out = QUrl::toPercentEncoding(text, " /");
    out.replace(' ', '+');
    return out;
}

// Unlike shareFormValue this also encodes "/", so the text stays a single path segment: "a/b"
// becomes "a%2Fb".
QString sharePathPart(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// What is wrong with the upload credentials of a share answer; empty when they can be used.
QString credentialsProblem(const QJsonDocument& reply)
{
    const QJsonObject data = CloudRequest::dataOf(reply).toObject();
    // The same choice of key as for info.host in buildSharePackage. The two must agree, or the
    // address checked here would not be the one the files are sent to.
    const QString host = data.value(shareHomeMarket() ? QStringLiteral("host") : QStringLiteral("action")).toString();
    if (host.isEmpty())
        return JXCloudManager::tr("The share service's answer carried no upload credentials.");
    if (!SensitiveData::isAcceptedUrl(host))
        return JXCloudManager::tr("The upload address \"%1\" of the share service was refused: %2")
            .arg(host, SensitiveData::refusalReason(host));
    return QString();
}

} // namespace

void JXCloudManager::registerShareSteps()
{
    // Kinds 30, 31 and 32 passed the dispatcher: the next step of the share.
    for (int kind : {int(CAT_ShareAuth), int(CAT_SVGPost), int(CAT_ShareLink)})
        setSuccessStep(kind, [this](const QJsonDocument& reply, JXDocument* doc, int) {
            processSVGShare(reply, doc);
            return int(CloudResultNone);
        });
    // A failed step ends the chain: its package goes.
    connect(this, &JXCloudManager::requestFinished, this, [this](uint kind, uint result) {
        // Success is left out on purpose, because the package folder must survive from one
        // successful upload to the next.
        if (result != CloudResultSuccess && (kind == CAT_ShareAuth || kind == CAT_SVGPost || kind == CAT_ShareLink)) {
            m_isShareUpdate = false;
            removeSharePackage();
        }
    });
}

void JXCloudManager::removeSharePackage()
{
    // Dropping the work comes first, also when no folder exists yet; writeSharePackageStep returns
    // at once when it finds none.
    m_packageWork.reset();
    // This check must stay ahead of the removal: a QDir made from an empty path means the current
    // directory, which would otherwise be deleted with its contents.
    if (m_sharePackageFolder.isEmpty())
        return;
    QDir(m_sharePackageFolder).removeRecursively();
    // The static folder name is shared by all documents, so it is cleared only while it still
    // names this package.
    if (JXDocument::svg_tempFolder == m_sharePackageFolder)
        JXDocument::svg_tempFolder.clear();
    m_sharePackageFolder.clear();
}

// ---- A, B, C: the share list

void JXCloudManager::requestShareList(JXDocument* doc)
{
    // A list request is dropped without a signal while another operation of the manager is
    // running.
    if (m_isOpeAsking || !m_shareManager || JXVersion::s_svg.isEmpty())
        return;
    m_isSharing = true;
    m_shareTimer->stop();
    m_shareTimer->start(s_requestTimeoutMs);
    // The reply itself does not say what was asked. shareReplyFinish reads the kind from this
    // member, which therefore has to be set for each request sent through m_shareManager.
    m_shareAskType = CAT_ShareList;
    const QUrl url = CloudRequest::address(JXVersion::s_svg, sharePathPart(m_userInfo.userId) + QStringLiteral("/share"));
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token);
    request.setTransferTimeout(s_requestTimeoutMs);
    QNetworkReply* reply = m_shareManager->get(request);
    // The document travels as a handle in the object name, not as a pointer, so that
    // shareReplyFinish can resolve it again after the wait, during which the document may have
    // been closed.
    reply->setObjectName(documentHandle(shareDocOpen(doc) ? doc : nullptr));
    m_shareReply = reply;
    connect(reply, &QNetworkReply::finished, this, &JXCloudManager::shareReplyFinish);
}

// Common end of requestShareList and saveShareFile. It rejects in order a transport failure, an
// answer that is not JSON and an answer whose status is not success, each with shareStopped and
// the kind asked for. Only then is the answer handed to the list parser or to processSVGShare.
void JXCloudManager::shareReplyFinish()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    // A reply after a newer share request (its time-out passed) is dropped.
    if (m_shareReply && m_shareReply != reply) {
        // Only the old reply is released. The timer, m_isSharing and m_shareAskType now belong to
        // the newer request and must not be touched.
        reply->deleteLater();
        return;
    }
    m_shareReply = nullptr;
    m_isSharing = false;
    if (m_shareTimer)
        m_shareTimer->stop();
    JXDocument* doc = documentOfHandle(reply->objectName());
    // Deletion waits for the event loop, so the reply can still be read for the rest of this
    // method.
    reply->deleteLater();
    // The kind is copied and the member cleared before any signal goes out, so a receiver that
    // starts a new share request does not have its own kind overwritten afterwards.
    const int kind = m_shareAskType;
    m_shareAskType = 0;
    const CloudFailure failure = CloudFailure::of(reply);
    if (failure.failed()) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        RuningLog::errorLog(QStringLiteral("shareReplyFinish-----") + QString::number(status));
        emit shareStopped(kind, failure.describe(tr("share service")));
        return;
    }
    CloudRequest::Verdict verdict;
    verdict.body = reply->readAll();
    CloudRequest::parseEnvelope(verdict);
    if (!verdict.parsed) {
        RuningLog::errorLog(QStringLiteral("shareReplyFinish-----the answer is not JSON"));
        emit shareStopped(kind, CloudFailure::unreadable().describe(tr("share service")));
        return;
    }
    if (!verdict.success) {
        RuningLog::errorLog(QStringLiteral("----shareReplyFinish-status!=success"));
        const QString msg = verdict.json.object().value(QStringLiteral("msg")).toString();
        emit shareStopped(kind, msg.isEmpty() ? tr("The share service refused the request.")
                                              : tr("The share service refused the request: %1").arg(msg));
        return;
    }
    if (kind == CAT_ShareList) {
        parseShareList(verdict.json);
        m_shareMsg = verdict.json.object().value(QStringLiteral("msg")).toString();
    } else if (kind == CAT_ShareSave) {
        processSVGShare(verdict.json, doc);
    }
}

void JXCloudManager::parseShareList(const QJsonDocument& reply)
{
    const QJsonValue data = reply.object().value(QStringLiteral("data"));
    // An answer without data keeps the list already held, whereas an empty array goes on and
    // empties it.
    if (data.isNull() || data.isUndefined())
        return;
    // The file tree owns the records. Any ShareFileRecord pointer kept from before this call is
    // invalid from here on.
    qDeleteAll(m_fileTree.shareFiles);
    m_fileTree.shareFiles.clear();
    for (const QJsonValue& item : data.toArray()) {
        const QJsonObject object = item.toObject();
        if (!object.isEmpty())
            parseShareItem(object);
    }
}

void JXCloudManager::parseShareItem(const QJsonObject& item)
{
    QString title = item.value(QStringLiteral("title")).toString();
    const QString obj = item.value(QStringLiteral("obj")).toString();
    // Only the last path segment counts, in any letter case: "Share/Plan.RMFX" passes,
    // "Plan.rmfx/notes" does not. Splitting an empty text still yields one empty segment, so
    // constLast has something to return.
    if (title.isEmpty() || !obj.split(QLatin1Char('/')).constLast().endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        return;
    // Only the leading prefix goes: a title may hold "Share/" further on.
    if (title.startsWith(QLatin1String("Share/")))
        title.remove(0, 6);
    auto* record = new ShareFileRecord;
    record->title = title;
    record->url = item.value(QStringLiteral("url")).toString();
    record->like = item.value(QStringLiteral("like")).toInt();
    record->report = item.value(QStringLiteral("report")).toInt();
    record->pv = item.value(QStringLiteral("pv")).toInt();
    record->id = item.value(QStringLiteral("id")).toInt();
    record->exp = item.value(QStringLiteral("exp")).toInt();
    record->uuid = item.value(QStringLiteral("uuid")).toString();
    const QJsonValue updated = item.value(QStringLiteral("updated_at"));
    // The field is accepted as text or as a number; text that is not a whole number counts as 0.
    const qint64 seconds = updated.isString() ? updated.toString().toLongLong() : qint64(updated.toDouble());
    record->updatedAt = QDateTime::currentDateTime().addSecs(seconds);
    record->allowDownload = item.value(QStringLiteral("allow_download")).toBool();
    record->obj = obj;
    record->domain = item.value(QStringLiteral("domain")).toString();
    // Ownership passes to the tree here; parseShareList deletes the record when the next list
    // arrives.
    m_fileTree.shareFiles.append(record);
}

// ---- D, E, F: upload credentials

bool JXCloudManager::requestPublicShare(JXDocument* doc)
{
    if (!shareDocOpen(doc))
        doc = nullptr;
    // A stale busy mark (not one of the document uploads) does not block the share.
    const int running = doc ? doc->requestKind : m_opeAskType;
    if (running != CAT_SaveFile && running != CAT_SaveTeamFile)
        runningFlag(doc) = false;
    if (JXVersion::s_svg.isEmpty())
        return true;
    const QString path = sharePathPart(m_userInfo.userId)
        + (shareHomeMarket() ? QStringLiteral("/public") : QStringLiteral("/aws/public"));
    const QUrl url = CloudRequest::address(JXVersion::s_svg, path);
    sendRequest(CAT_ShareAuth, CloudRequest::build(url, CloudRequest::Content::Json, m_userInfo.token), Verb::Get, {},
                doc);
    return true;
}

// Asks for the credentials of an existing share, which is found by name in the list last loaded. A
// name that is not in that list, or a document that is not open, gives false before anything is
// sent.
bool JXCloudManager::requestShareUpdate(const QString& fileName, JXDocument* doc)
{
    // The folder and only the last suffix are dropped before the lookup: "dir/Plan.v2.rmfx" is
    // searched as "Plan.v2".
    const int id = m_fileTree.findShareIDByName(QFileInfo(fileName).completeBaseName());
    if (id == -1 || !shareDocOpen(doc))
        return false;
    const QString uid = sharePathPart(m_userInfo.userId);
    const QString sid = QString::number(id);
    QUrl url;
    if (shareHomeMarket())
        url = CloudRequest::address(JXVersion::s_svg, uid + QStringLiteral("/share/") + sid + QStringLiteral("/auth/"),
                                    {{QStringLiteral("share_id"), sid}});
    else if (!SensitiveData::s_com_userapi.isEmpty())
        url = CloudRequest::address(SensitiveData::s_com_userapi, QStringLiteral("api/user/") + uid
                                        + QStringLiteral("/share/") + sid + QStringLiteral("/aws/auth"));
    // Also reached when neither branch above set an address, as a default QUrl is empty.
    if (url.isEmpty())
        return false;
    if (doc->requestKind != CAT_SaveFile && doc->requestKind != CAT_SaveTeamFile)
        doc->requestRunning = false;
    if (!sendRequest(CAT_ShareAuth, CloudRequest::build(url, CloudRequest::Content::Json, m_userInfo.token),
                     Verb::Get, {}, doc))
        return false;

    // The page count of the share, in every build; its answer is not read.
    if (m_netManager && !SensitiveData::s_cn_userapi.isEmpty()) {
        // This request goes past sendRequest and leaves the busy marks of the document alone. Its
        // failure does not change the result, which depends on the credentials request alone.
        const QUrl pages = CloudRequest::address(SensitiveData::s_cn_userapi, QStringLiteral("api/user/") + uid
                                                     + QStringLiteral("/share/") + sid);
        QNetworkRequest put = CloudRequest::build(pages, CloudRequest::Content::Form, m_userInfo.token);
        put.setTransferTimeout(s_requestTimeoutMs);
        QNetworkReply* sent = m_netManager->put(put, "page_num=" + QByteArray::number(doc->pageCount()));
        // The reply releases itself, since no other code here holds on to it.
        connect(sent, &QNetworkReply::finished, sent, &QObject::deleteLater);
    }
    return true;
}

// Fetches fresh credentials for a share already in the list, but over m_shareManager, so the
// answer arrives in shareReplyFinish instead of the dispatcher. The request kind is set to 0 on
// the way, which makes processSVGShare take its default branch and start a new package.
bool JXCloudManager::saveShareFile(const QString& cloudPath, JXDocument* doc)
{
    const int id = m_fileTree.findShareIDByName(QFileInfo(cloudPath).completeBaseName());
    if (id == -1) {
        RuningLog::errorLog(QStringLiteral("JXCloudManager::saveShareFile findShareIDByName == -1"));
        return false;
    }
    if (!m_shareManager || JXVersion::s_svg.isEmpty())
        return false;
    if (!shareDocOpen(doc))
        doc = nullptr;
    m_isSharing = true;
    m_shareTimer->stop();
    m_shareTimer->start(s_requestTimeoutMs);
    (doc ? doc->requestKind : m_opeAskType) = 0;
    m_shareAskType = CAT_ShareSave;
    const QString path = sharePathPart(m_userInfo.userId) + QStringLiteral("/share/") + QString::number(id)
        + (shareHomeMarket() ? QStringLiteral("/auth") : QStringLiteral("/aws/auth"));
    QNetworkRequest request = CloudRequest::build(CloudRequest::address(JXVersion::s_svg, path),
                                                  CloudRequest::Content::Json, m_userInfo.token);
    request.setTransferTimeout(s_requestTimeoutMs);
    QNetworkReply* reply = m_shareManager->get(request);
    reply->setObjectName(documentHandle(doc));
    m_shareReply = reply;
    connect(reply, &QNetworkReply::finished, this, &JXCloudManager::shareReplyFinish);
    return true;
}

// ---- G: the step machine

bool JXCloudManager::processSVGShare(const QJsonDocument& reply, JXDocument* doc)
{
    if (!m_mainWindow || !m_mainWindow->mdiView()) {
        RuningLog::errorLog(QStringLiteral("JXCloudManager::processSVGShare---no main"));
        return false;
    }
    if (!shareDocOpen(doc)) {
        RuningLog::errorLog(QStringLiteral("processSVGShare------doc is null"));
        setArrowCursors();
        return false;
    }
    CloudServerStrings& info = m_svgUploadInfo;
    switch (doc->requestKind) {
    case CAT_ShareLink:
        // The marks are cleared before the signal, so its receivers already find the document
        // idle.
        doc->requestKind = 0;
        doc->requestRunning = false;
        removeSharePackage();
        emit requestFinished(CAT_ShareLink, CloudResultSuccess, reply, QString());
        return true;
    case CAT_SVGPost:
        doc->requestKind = 0;
        doc->requestRunning = false;
        // finishSharePackage sent the file at index 0, so each answer moves to the next. With
        // three files the index goes 1, 2 and then 3, which is past the end and means that all are
        // uploaded.
        ++info.uploadIndex;
        if (info.uploadIndex >= 0 && info.uploadIndex < info.uploadFiles.size()) {
            uploadSVGImages(info.uploadFiles.at(info.uploadIndex), doc);
            return false;
        }
        // An updated share keeps its link, so the chain ends here and reports CAT_ShareUpdate; a
        // new one still needs requestShareLink.
        if (m_isShareUpdate) {
            m_isShareUpdate = false;
            removeSharePackage();
            emit requestFinished(CAT_ShareUpdate, CloudResultSuccess, QJsonDocument(), QString());
        } else {
            requestShareLink(doc);
        }
        return false;
    default:
        break;
    }
    // Never upload from an earlier or empty list: a package that was not
    // written stops the share here.
    info.uploadFiles.clear();
    info.uploadIndex = -1;
    // Taken before anything resets requestKind. The 0 left by saveShareFile falls into the
    // CAT_ShareSave case.
    const int kind = doc->requestKind == CAT_ShareAuth ? int(CAT_ShareAuth) : int(CAT_ShareSave);
    const QString problem = credentialsProblem(reply);
    if (!problem.isEmpty()) {
        stopSharePackage(doc, kind, problem);
        return false;
    }
    if (!buildSharePackage(reply, doc)) {
        stopSharePackage(doc, kind);
        return false;
    }
    return true;
}

// Common exit for a share that fails or is abandoned. The document may be null or closed, and its
// marks are touched only while it is open. State and folder are cleaned up before shareStopped is
// emitted, so a receiver can start a new share.
void JXCloudManager::stopSharePackage(JXDocument* doc, int kind, const QString& reason)
{
    if (shareDocOpen(doc)) {
        doc->requestKind = 0;
        doc->requestRunning = false;
    }
    m_isShareUpdate = false;
    removeSharePackage();
    setArrowCursors();
    RuningLog::errorLog(QStringLiteral("processSVGShare------the share stopped: ") + reason);
    emit shareStopped(kind, reason);
}

// ---- H: the package

bool JXCloudManager::buildSharePackage(const QJsonDocument& reply, JXDocument* doc)
{
    if (!doc)
        return false;
    const QJsonObject data = CloudRequest::dataOf(reply).toObject();
    CloudServerStrings& info = m_svgUploadInfo;
    info.fileSaveName = doc->fileSaveName();
    info.m_svgpath = data.value(QStringLiteral("path")).toString();
    info.m_svguri = data.value(QStringLiteral("uri")).toString();
    if (shareHomeMarket()) {
        info.policy = data.value(QStringLiteral("policy")).toString();
        info.host = data.value(QStringLiteral("host")).toString();
        info.accessKeyId = data.value(QStringLiteral("id")).toString();
        info.signature = data.value(QStringLiteral("sign")).toString();
    } else {
        info.policy = data.value(QStringLiteral("Policy")).toString();
        info.host = data.value(QStringLiteral("action")).toString();
        info.amzSignature = data.value(QStringLiteral("X-Amz-Signature")).toString();
        info.amzCredential = data.value(QStringLiteral("X-Amz-Credential")).toString();
        info.amzAlgorithm = data.value(QStringLiteral("X-Amz-Algorithm")).toString();
        info.amzDate = data.value(QStringLiteral("X-Amz-Date")).toString();
        info.acl = data.value(QStringLiteral("acl")).toString();
    }
    // Only one slash is inserted, between host and path; path and uri are joined as they come, so
    // "a/" and "b" end in "/a/b".
    JXDocument::svg_url = info.host + QLatin1Char('/') + info.m_svgpath + info.m_svguri;

    // A folder of its own per package: exactly its files are uploaded.
    removeSharePackage();
    const QString base = JXFilePathManager::templateFolder();
    // QTemporaryDir does not create missing parent folders, so the base has to exist first.
    QDir().mkpath(base);
    QTemporaryDir made(base + QStringLiteral("share-XXXXXX"));
    if (!made.isValid())
        return false;
    // The local object is destroyed when this method returns, long before the pages are written.
    // Without this line the folder would go with it; removeSharePackage deletes it instead.
    made.setAutoRemove(false);
    // The closing slash is needed because the later steps append file names directly to this text.
    const QString folder = made.path() + QLatin1Char('/');
    m_sharePackageFolder = folder;
    JXDocument::svg_tempFolder = folder;
    JXDocument::addTemplateFileName(folder);

    auto work = std::make_shared<SharePackageWork>();
    work->doc = doc;
    work->folder = folder;
    // Must be read before requestKind is reset further down.
    work->kind = doc->requestKind == CAT_ShareAuth ? int(CAT_ShareAuth) : int(CAT_ShareSave);
    for (int i = 0; i < doc->pageCount(); ++i)
        work->pages.append(doc->pageByIndex(i));
    doc->initSvgData();
    // The document counts as busy until its first upload is sent.
    doc->requestKind = 0;
    // finishSharePackage lifts this mark just before it sends the first file.
    doc->requestRunning = true;
    m_packageWork = work;
    // Writing one file per turn of the event loop lets the window handle input in between, which
    // is also why each step has to check document and pages again.
    QTimer::singleShot(0, this, &JXCloudManager::writeSharePackageStep);
    return true;
}

// One file of the package per call: even steps the SVG of a page, odd steps its picture.
void JXCloudManager::writeSharePackageStep()
{
    const std::shared_ptr<SharePackageWork> work = m_packageWork;
    if (!work)
        return;
    JXDocument* doc = work->doc;
    if (!shareDocOpen(doc)) {
        // Closed by the user: the share ends without a message.
        stopSharePackage(nullptr, CAT_None);
        return;
    }
    // With three pages, steps 0 to 5 write the files: step 4 is the SVG of page index 2 and step 5
    // its picture. Step 6 gives index 3 and finishes the package.
    const int i = work->step / 2;
    if (i >= work->pages.size()) {
        finishSharePackage();
        return;
    }
    JXPage* page = work->pages.at(i);
    // A page deleted or taken out of the document meanwhile is skipped. The step still counts on,
    // so the other pages keep the numbers in their file names.
    if (page && doc->indexOf(page) >= 0) {
        if (work->step % 2 == 0) {
            QJsonObject entry;
            entry.insert(QStringLiteral("title"), page->nameToFile());
            const QString svgName = i == 0 ? QStringLiteral("main.svg") : QStringLiteral("page%1.svg").arg(i);
            entry.insert(QStringLiteral("svg"), svgName);
            // Must follow the same rule as pictureName in the odd step, or config.json would point
            // to a picture that does not exist.
            entry.insert(QStringLiteral("thumb"),
                         i == 0 ? QStringLiteral("thumb.png") : page->nameToFile() + QStringLiteral(".png"));
            work->index.append(entry);
            doc->saveToSvg(work->folder + svgName, true, false, false, page, false);
        } else {
            const QPixmap picture = page->toBitmap(QColor(Qt::white), QSize(400, 282), 80, 20, false);
            const QString pictureName = i == 0 ? QStringLiteral("thumb.png") : page->nameToFile() + QStringLiteral(".png");
            if (!picture.isNull())
                picture.save(work->folder + pictureName, "PNG");
        }
    }
    // Counted for skipped pages too; otherwise the chain would stay on the same page forever.
    ++work->step;
    QTimer::singleShot(0, this, &JXCloudManager::writeSharePackageStep);
}

// Writes config.json, lists the folder and sends the first file. The remaining files follow from
// processSVGShare, one for each upload answer.
void JXCloudManager::finishSharePackage()
{
    const std::shared_ptr<SharePackageWork> work = m_packageWork;
    m_packageWork.reset();
    JXDocument* doc = work ? work->doc.data() : nullptr;
    if (!work || !shareDocOpen(doc))
        return;
    QFile config(work->folder + QStringLiteral("config.json"));
    if (!config.open(QIODevice::WriteOnly)
        || config.write(QJsonDocument(work->index).toJson(QJsonDocument::Indented)) < 0) {
        stopSharePackage(doc, work->kind);
        return;
    }
    // Closing flushes the file, so its full content is on disk before the upload can read it.
    config.close();
    CloudServerStrings& info = m_svgUploadInfo;
    doc->requestKind = 0;
    doc->requestRunning = false;
    // Whatever lies in the folder is uploaded, config.json included, so nothing else may be
    // written there. Sorted by name, a package of one page gives config.json, main.svg, thumb.png.
    info.uploadFiles = QDir(work->folder).entryList(QDir::Files, QDir::Name);
    if (info.uploadFiles.isEmpty()) {
        stopSharePackage(doc, work->kind);
        return;
    }
    info.uploadIndex = 0;
    uploadSVGImages(info.uploadFiles.at(0), doc);
}

// ---- I: the share link

bool JXCloudManager::requestShareLink(JXDocument* doc)
{
    CloudServerStrings& info = m_svgUploadInfo;
    if (info.m_svgpath.isEmpty() || info.m_svguri.isEmpty()) {
        RuningLog::errorLog(
            QStringLiteral("uploadSVGImages--m_svgUploadInfo.m_svgpath.isEmpty() || m_svgUploadInfo.m_svguri.isEmpty()"));
        setArrowCursors();
        emit shareStopped(CAT_ShareLink, QString());
        return true;
    }
    if (!shareDocOpen(doc))
        doc = nullptr;
    // The expiry is an absolute time in UTC seconds, not a duration.
    const quint64 exp = quint64(QDateTime::currentDateTimeUtc().addDays(kShareLinkDays).toSecsSinceEpoch());
    QString obj;
    if (doc && !doc->remotePath.isEmpty()) {
        // Only the leading folder goes.
        obj = doc->remotePath;
        if (obj.startsWith(QLatin1String("/Personal/")))
            obj.remove(0, 10);
    } else {
        // A document without a remote path is filed under "Share/": both "A" and "A.rmfx" give
        // "Share/A.rmfx". parseShareItem relies on the suffix when the share comes back in the
        // list.
        obj = QStringLiteral("Share/") + info.fileSaveName;
        if (!info.fileSaveName.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            obj += QStringLiteral(".rmfx");
    }
    // Only a trailing suffix goes from the title.
    if (info.fileSaveName.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        info.fileSaveName.chop(5);
    const QString& title = info.fileSaveName;
    // Each free text goes through shareFormValue, so an "&" or "=" in a title or nickname can't
    // start a new field.
    QByteArray body = "title=" + shareFormValue(title) + "&url=" + shareFormValue(info.m_svgpath + info.m_svguri)
        + "&author=" + shareFormValue(m_userInfo.nickName) + "&obj=" + shareFormValue(obj)
        + "&exp=" + QByteArray::number(exp) + "&download=1"
        + "&cloud=" + (shareHomeMarket() ? QByteArrayLiteral("oss") : QByteArrayLiteral("aws"));
    if (doc)
        body += "&page_num=" + QByteArray::number(doc->pageCount());
    const QUrl url = CloudRequest::address(JXVersion::s_svg, sharePathPart(m_userInfo.userId) + QStringLiteral("/share"));
    if (url.isEmpty())
        return true;
    // The busy mark is kept per document, or in the manager when there is none; the one that
    // applies is released before the link request is sent.
    if (doc)
        doc->requestRunning = false;
    else
        m_isOpeAsking = false;
    sendRequest(CAT_ShareLink, CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token), Verb::Post,
                body, doc);
    return true;
}
