/*
 * Runs a publish or an update as a chain of asynchronous steps: fetch an upload policy, write the
 * map's pages to a temporary folder, encode the pictures on pool threads, post the files one by
 * one, then send the closing request. Each reply starts the next step, with m_target carrying the
 * address, the signed fields, the file list and the position in it. User, path, form values and
 * document have to be set before the policy is requested. endChain() returns the shared state to
 * idle, and m_packageSerial makes late picture results harmless. Hot tags and work information are
 * single requests outside the chain.
 */
#include "PublishNetWorkManager.h"

#include "AppFrame.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXImage.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SensitiveData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThreadPool>

namespace {

// Gives 0 when no HTTP answer came, for example after a lost connection, because an unset
// attribute converts to 0.
int publishReplyStatus(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

// The parent has to be the frame's window, as the AppFrame is looked up from it. The result may be
// null and is tested where it is used.
PublishNetWorkManager::PublishNetWorkManager(QObject* parent)
    : QObject(parent), m_mainWindow(AppFrame::ofWindow(parent)), m_netManager(new QNetworkAccessManager(this))
{
}

PublishNetWorkManager::~PublishNetWorkManager() = default;

// Chooses between two upload services. The policy path, the names read from the policy reply and
// the upload form all depend on it, so a change to one branch needs the matching change in the
// others.
bool PublishNetWorkManager::homeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

QString PublishNetWorkManager::langText()
{
    return JXVersion::langBrev().toUpper();
}

// Six significant digits without trailing zeros: 4.50 becomes "4.5", 10.0 becomes "10" and
// 1234.567 becomes "1234.57".
QString PublishNetWorkManager::priceText(double price)
{
    return QString::number(price, 'g', 6);
}

// Ends with a slash so that file names can be appended directly. Empty means that there is no
// package, which uploadFile() tests for.
QString PublishNetWorkManager::packageFolder() const
{
    return m_packageDir ? m_packageDir->path() + QLatin1Char('/') : QString();
}

// The slot is called with no argument and finds its reply through sender(). A timeout aborts the
// request, which also emits finished, so the slot runs in that case too.
void PublishNetWorkManager::get(const QUrl& url, CloudRequest::Content content, const QString& token,
                                void (PublishNetWorkManager::*done)())
{
    QNetworkRequest request = CloudRequest::build(url, content, token);
    request.setTransferTimeout(kRequestTimeoutMs);
    connect(m_netManager->get(request), &QNetworkReply::finished, this, done);
}

// Works only inside a slot called by a reply's signal. On a direct call sender() is no reply; the
// error is then already reported here and the caller just returns.
QNetworkReply* PublishNetWorkManager::senderReply()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        emit netWorkError(0);
    return reply;
}

// On false the verdict is left untouched and the error has been emitted, so callers must return
// without reading it.
bool PublishNetWorkManager::senderVerdict(CloudRequest::Verdict* verdict)
{
    QNetworkReply* reply = senderReply();
    if (reply)
        *verdict = CloudRequest::judge(reply);
    return reply;
}

// ---- hot tags and a work's information

void PublishNetWorkManager::requestHotTags()
{
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/tag/hot"),
                                           {{QStringLiteral("count"), QStringLiteral("20")},
                                            {QStringLiteral("lang"), langText()}});
    if (url.isEmpty()) {
        // No gallery service set up: the entry works without hot tags.
        RuningLog::log(QStringLiteral("hot tags: no cloud service address"));
        // An empty list is still an answer, so a receiver waiting for tags is not left without
        // one.
        emit hotTag({});
        return;
    }
    get(url, CloudRequest::Content::Form, QString(), &PublishNetWorkManager::onHotTagsReply);
}

void PublishNetWorkManager::onHotTagsReply()
{
    CloudRequest::Verdict v;
    if (!senderVerdict(&v))
        return;
    // There is no return here: a bad status is reported and hotTag() still follows, with an empty
    // list if the answer could not be used.
    if (v.status != 200)
        emit netWorkError(v.status);
    QStringList tags;
    if (!v.parsed)
        RuningLog::errorLog(QStringLiteral("---parseHotTag----parse-jsonError"));
    else if (!v.success)
        RuningLog::errorLog(QStringLiteral("---parseHotTag-----status != success"));
    else
        for (const QJsonValue& tag : v.data.toArray())
            tags.append(tag.toString());
    emit hotTag(tags);
}

void PublishNetWorkManager::requestWorkInfo(const QString& userId, const QString& token, const QString& workId,
                                            const QString& obj)
{
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/%1/work/info").arg(userId),
                                           {{QStringLiteral("work_id"), workId}, {QStringLiteral("obj"), obj}});
    // Ends silently: neither publishInfo() nor an error is emitted, so the receiver must not
    // depend on an answer.
    if (url.isEmpty())
        return;
    get(url, CloudRequest::Content::Form, token, &PublishNetWorkManager::onWorkInfoReply);
}

// Answers that cannot be used are only logged. publishInfo() is emitted for a parsed, successful
// reply alone, so the form keeps what it had.
void PublishNetWorkManager::onWorkInfoReply()
{
    CloudRequest::Verdict v;
    if (!senderVerdict(&v))
        return;
    if (!v.parsed) {
        RuningLog::errorLog(QStringLiteral("---parsePublishInfo----parse-jsonError"));
        return;
    }
    if (!v.success) {
        RuningLog::errorLog(QStringLiteral("---parsePublishInfo-----status != success"));
        return;
    }
    const QJsonObject data = v.data.toObject();
    QStringList tags;
    for (const QJsonValue& tag : data.value(QStringLiteral("tags")).toArray())
        tags.append(tag.toString());
    const QJsonValue price = data.value(QStringLiteral("price"));
    // The two flags count as set for any number but 0; a missing one reads as 0 and so as false.
    // The price is expected as text: "4.5" gives 4.5, while a value that is not a string gives 0.
    emit publishInfo(data.value(QStringLiteral("title")).toString(),
                     data.value(QStringLiteral("description")).toString(),
                     data.value(QStringLiteral("allow_copy")).toDouble() != 0,
                     data.value(QStringLiteral("member_free")).toDouble() != 0, tags,
                     price.isString() ? price.toString().toDouble() : 0.0);
}

// ---- the package

void PublishNetWorkManager::setPackageDocument(JXDocument* d)
{
    // endChain() does not clear this, so the document stays set for the next chain until another
    // one is given.
    m_packageDoc = d;
}

// Does in one blocking call what the chain spreads over several steps. An unnamed document returns
// true without a package, so true alone does not mean that there are files to upload.
bool PublishNetWorkManager::buildPackage(JXDocument* d)
{
    QVector<PackageImage> images;
    if (!writePackage(d, &images))
        return false;
    if (d->fileSaveName().isEmpty())
        return true;
    // The pictures are encoded side by side (PNG encoding is most of the package's time).
    QThreadPool pool;
    // Each task captures its own copy of the image and path, so it does not depend on the loop
    // variable.
    for (const PackageImage& picture : qAsConst(images))
        pool.start([picture] { JXImage::saveImageToFile(picture.image, picture.path); });
    // finishPackage() lists the folder, so all pictures must be on disk first.
    pool.waitForDone();
    return finishPackage();
}

// Writes the SVG files, outline and config at once, but only collects the pictures for the caller
// to encode. m_packageDir is set at the very end, so a failure leaves an earlier package in place.
// An unnamed document returns true with no folder made, which callers have to check.
bool PublishNetWorkManager::writePackage(JXDocument* d, QVector<PackageImage>* images)
{
    if (!d)
        return false;
    // With host H, path "p/" and uri "u/" this gives "H/p/u/". uploadFile() builds its keys from
    // the same path and uri, so the two must stay in step.
    JXDocument::svg_url = m_target.host + QLatin1Char('/') + m_target.m_svgpath + m_target.m_svguri;
    if (d->fileSaveName().isEmpty())
        return true;
    // A private folder per package: only this package's files are uploaded.
    QString base = JXFilePathManager::templateFolder();
    if (base.isEmpty() || !QDir().mkpath(base))
        base = QDir::tempPath() + QLatin1Char('/');
    // The X's are replaced by a unique ending. Until the move at the end the folder belongs to
    // this local pointer, so an early return removes it from disk.
    auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("publish-XXXXXX"));
    if (!dir->isValid()) {
        RuningLog::errorLog(QStringLiteral("buildPackage---no package folder"));
        return false;
    }
    const QString folder = dir->path() + QLatin1Char('/');
    // A static member shared by all documents, which is why endChain() compares it before clearing
    // it.
    JXDocument::svg_tempFolder = folder;
    d->initSvgData();
    QJsonArray entries;
    const QVector<JXPage*>& pages = d->pages();
    for (int i = 0; i < pages.size(); ++i) {
        JXPage* page = pages.at(i);
        // Three pages give "main.svg", "page1.svg" and "page2.svg". The first page's picture is
        // "thumb.png"; later ones are named after their page.
        const QString svgName = i == 0 ? QStringLiteral("main.svg") : QStringLiteral("page%1.svg").arg(i);
        d->saveToSvg(folder + svgName, true, true, false, page, false);
        const QImage image = page->publishImage(80);
        const QString imageName = i == 0 ? QStringLiteral("thumb.png") : page->nameToFile() + QStringLiteral(".png");
        if (!image.isNull())
            images->append({image, folder + imageName});
        QJsonObject entry;
        entry.insert(QStringLiteral("svg"), svgName);
        entry.insert(QStringLiteral("title"), page->name());
        entry.insert(QStringLiteral("thumb"), imageName);
        entries.append(entry);
    }
    d->publishTopicOutlineForAllPages(folder + QStringLiteral("outline.json"));
    // QSaveFile puts the file under its final name only on commit(), so a half-written config.json
    // never appears in the folder.
    QSaveFile config(folder + QStringLiteral("config.json"));
    if (!config.open(QIODevice::WriteOnly)) {
        RuningLog::errorLog(QStringLiteral("buildPackage---config.json cannot be written"));
        return false;
    }
    config.write(QJsonDocument(entries).toJson(QJsonDocument::Indented));
    if (!config.commit())
        return false;
    m_packageSaveName = d->fileSaveName();
    // Replacing the pointer also deletes the folder of an earlier package, if one was still held.
    m_packageDir = std::move(dir);
    return true;
}

// Turns the finished folder into the upload list. Call it only when every file is written, because
// a file added later would not be uploaded.
bool PublishNetWorkManager::finishPackage()
{
    if (!m_packageDir)
        return false;
    m_target.fileSaveName = m_packageSaveName;
    // Sorted by name, so a one-page map is sent as config.json, main.svg, outline.json, thumb.png.
    m_target.uploadFiles = QDir(packageFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (m_target.uploadFiles.isEmpty())
        return false;
    // Moves the index from -1, nothing to upload, to the first file.
    m_target.uploadIndex = 0;
    return true;
}

// Returns at once. The last task to finish reports back with the serial number given here, which
// tells this package from earlier ones.
void PublishNetWorkManager::writeImagesInBackground(const QVector<PackageImage>& images)
{
    const int serial = ++m_packageSerial;
    // Without pictures no task would run and nothing would report back, so the next step is called
    // directly.
    if (images.isEmpty()) {
        onPackageImagesWritten(serial);
        return;
    }
    // Lives until the last picture is written; the connection ends with the client.
    auto* notifier = new PublishPackageNotifier;
    // Queued because written() is emitted on a pool thread, while the slot changes chain state and
    // starts requests on the client's own thread.
    connect(notifier, &PublishPackageNotifier::written, this, &PublishNetWorkManager::onPackageImagesWritten,
            Qt::QueuedConnection);
    // Counts the pictures still to be written. With three, the tasks take it to 2, 1 and 0 in
    // whatever order they finish, and only the one reaching 0 reports. The shared pointer keeps
    // the counter alive until the last task is gone.
    auto left = std::make_shared<QAtomicInt>(images.size());
    for (const PackageImage& picture : images)
        QThreadPool::globalInstance()->start([picture, left, notifier, serial] {
            JXImage::saveImageToFile(picture.image, picture.path);
            if (!left->deref()) {
                emit notifier->written(serial);
                // deleteLater() may be called from a pool thread; the object is then deleted in
                // the thread it belongs to.
                notifier->deleteLater();
            }
        });
}

void PublishNetWorkManager::onPackageImagesWritten(int serial)
{
    // endChain() raises the serial. If package 4 is being encoded when its chain ends, the serial
    // becomes 5 and the late report for 4 is dropped here.
    if (serial != m_packageSerial || !m_chainRunning)
        return;
    if (!finishPackage()) {
        RuningLog::errorLog(QStringLiteral("publish package not written"));
        // The state is reset before the signal, as a receiver may show a message or start another
        // publish from it.
        endChain();
        emit netWorkError(0);
        return;
    }
    uploadNext();
}

// ---- policy and uploads

void PublishNetWorkManager::requestPublishPolicy(const QString& userId, const QString& token)
{
    // Decides how the uploads end: uploadNext() then calls postPublish() and does not look for a
    // waiting update.
    m_updateMode = false;
    m_pendingUpdate.clear();
    const QString path = homeMarket() ? QStringLiteral("api/user/%1/publish") : QStringLiteral("api/user/%1/aws/publish");
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, path.arg(userId));
    if (url.isEmpty()) {
        emit netWorkError(0);
        return;
    }
    // Has to be set before the reply comes, because onPackageImagesWritten() ignores its result
    // when no chain is running.
    m_chainRunning = true;
    get(url, CloudRequest::Content::Json, token, &PublishNetWorkManager::onPolicyReply);
}

// Call this before updateWork(): it clears the waiting update, and it sets the two flags that make
// updateWork() wait for the uploads.
void PublishNetWorkManager::requestUpdatePolicy(const QString& userId, const QString& token, const QString& workId)
{
    m_updateMode = true;
    m_pendingUpdate.clear();
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/%1/publish/%2").arg(userId, workId));
    if (url.isEmpty()) {
        emit netWorkError(0);
        return;
    }
    m_chainRunning = true;
    get(url, CloudRequest::Content::Json, token, &PublishNetWorkManager::onPolicyReply);
}

// Serves both publish and update; m_updateMode matters again only once the uploads are done.
void PublishNetWorkManager::onPolicyReply()
{
    CloudRequest::Verdict v;
    if (!senderVerdict(&v))
        return;
    if (v.error != QNetworkReply::NoError || v.status != 200 || !v.parsed) {
        RuningLog::errorLog(QStringLiteral("publish policy refused: %1").arg(v.status));
        endChain();
        emit netWorkError(CloudRequest::failureOf(v));
        return;
    }
    const QJsonObject data = v.data.toObject();
    // A missing key gives an empty string, not an error. Of these values only the host is checked
    // below.
    auto text = [&data](const char* key) { return data.value(QLatin1String(key)).toString(); };
    CloudServerStrings& t = m_target;
    if (homeMarket()) {
        // The two services name their fields differently, also in upper and lower case. Fields of
        // the other service are left as they were, and uploadFile() reads only those of the branch
        // taken here.
        t.host = text("host");
        t.accessKeyId = text("id");
        t.m_svgpath = text("path");
        t.m_svguri = text("uri");
        t.policy = text("policy");
        t.signature = text("sign");
    } else {
        t.policy = text("Policy");
        t.host = text("action");
        t.amzSignature = text("X-Amz-Signature");
        t.amzCredential = text("X-Amz-Credential");
        t.amzAlgorithm = text("X-Amz-Algorithm");
        t.amzDate = text("X-Amz-Date");
        t.acl = text("acl");
        t.m_svgpath = text("path");
        t.m_svguri = text("uri");
    }
    // Checked before anything is written or sent, since the map's files will be posted to this
    // address.
    if (!SensitiveData::isAcceptedUrl(t.host)) {
        RuningLog::errorLog(QStringLiteral("publish policy without an upload address"));
        endChain();
        emit publishStopped(t.host.isEmpty()
                                ? tr("The gallery service's answer carried no upload address.")
                                : tr("The upload address \"%1\" of the gallery service was refused: %2")
                                      .arg(t.host, SensitiveData::refusalReason(t.host)));
        return;
    }
    // The package is written now that its address is known; its pictures are
    // encoded off the window's thread and the uploads start when they are done.
    t.uploadIndex = -1;
    t.uploadFiles.clear();
    if (m_packageDoc) {
        QVector<PackageImage> images;
        // The name is tested as well, because writePackage() returns true for an unnamed document
        // without making a package.
        if (!writePackage(m_packageDoc, &images) || m_packageDoc->fileSaveName().isEmpty()) {
            RuningLog::errorLog(QStringLiteral("publish package not written"));
            endChain();
            emit netWorkError(0);
            return;
        }
        // The chain goes on in onPackageImagesWritten(), so uploadNext() must not be reached from
        // here.
        writeImagesInBackground(images);
        return;
    }
    // Without a document the index is still -1, so nothing is uploaded and the closing request
    // follows directly.
    uploadNext();
}

// Sends one file per call, and the reply of each upload calls it again. With three files the index
// runs through 0, 1 and 2; at 3 the list is used up and the closing request is sent.
void PublishNetWorkManager::uploadNext()
{
    const int i = m_target.uploadIndex;
    if (i < 0 || i >= m_target.uploadFiles.size()) {
        if (!m_updateMode)
            postPublish();
        else if (!m_pendingUpdate.isEmpty())
            sendUpdate();
        else
            m_chainRunning = false; // uploads done; updateWork sends at once
        return;
    }
    // Advanced before the upload starts, so that the reply finds the next file; i still names the
    // current one.
    ++m_target.uploadIndex;
    if (!uploadFile(m_target.uploadFiles.at(i))) {
        RuningLog::errorLog(QStringLiteral("publish upload stopped: ") + m_target.uploadFiles.at(i));
        // Clears the file list, so the log line above has to read the name first.
        endChain();
        emit netWorkError(0);
    }
}

// True means only that the upload has started; its result comes in onUploadReply(). False means
// that nothing was sent and no reply will follow, so the caller has to end the chain.
bool PublishNetWorkManager::uploadFile(const QString& name)
{
    QFile file(packageFolder() + name);
    if (name.isEmpty() || packageFolder().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const CloudServerStrings& t = m_target;
    // Path "p/", uri "u/" and "main.svg" give the key "p/u/main.svg".
    const QString key = t.m_svgpath + t.m_svguri + name;
    const QString mime = mimeTypeForSuffix(QFileInfo(name).suffix());
    CloudRequest::Pairs fields;
    if (homeMarket()) {
        fields = {{QStringLiteral("key"), key},
                  {QStringLiteral("OSSAccessKeyId"), t.accessKeyId},
                  {QStringLiteral("policy"), t.policy},
                  {QStringLiteral("Signature"), t.signature}};
    } else {
        // S3 checks these fields against the signed policy, so the values go back exactly as the
        // policy reply gave them.
        fields = {{QStringLiteral("Policy"), t.policy},
                  {QStringLiteral("Content-Type"), mime},
                  {QStringLiteral("X-Amz-Algorithm"), t.amzAlgorithm},
                  {QStringLiteral("X-Amz-Credential"), t.amzCredential},
                  {QStringLiteral("X-Amz-Date"), t.amzDate},
                  {QStringLiteral("X-Amz-Signature"), t.amzSignature},
                  {QStringLiteral("acl"), t.acl},
                  {QStringLiteral("key"), key}};
    }
    QHttpMultiPart* form = CloudRequest::multipartForm(fields, name, mime, bytes);
    QNetworkRequest request(QUrl(t.host));
    request.setRawHeader("Content-Type", CloudRequest::contentType(CloudRequest::Content::Multipart));
    request.setTransferTimeout(kRequestTimeoutMs);
    QNetworkReply* reply = m_netManager->post(request, form);
    // The form must live as long as the request reads from it. As a child of the reply it is
    // deleted together with it.
    form->setParent(reply);
    connect(reply, &QNetworkReply::finished, this, &PublishNetWorkManager::onUploadReply);
    return true;
}

void PublishNetWorkManager::onUploadReply()
{
    QNetworkReply* reply = senderReply();
    if (!reply)
        return;
    // Deferred, because this slot runs from the reply's own signal and still reads from the reply
    // below.
    reply->deleteLater();
    // Any status from 200 to 299 counts, for example 204 for an empty answer. With no HTTP answer
    // the status is 0 and the upload counts as failed.
    const int status = publishReplyStatus(reply);
    // Every file must arrive: a failed upload ends the chain before the publish.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        RuningLog::errorLog(QStringLiteral("publish upload failed: %1").arg(status));
        endChain();
        emit netWorkError(status);
        return;
    }
    uploadNext();
}

// ---- publish and update

QString PublishNetWorkManager::objectPath() const
{
    // User "ann" with remote path "/Team/a.rmfx" gives "ann/Team/a.rmfx". Without a remote path, a
    // file saved as "Plan" becomes "ann/Personal/Plan.rmfx".
    if (!m_remotePath.isEmpty())
        return m_userInfo.userName + m_remotePath;
    QString name = m_target.fileSaveName;
    if (!name.endsWith(QLatin1String(".rmfx")))
        name += QStringLiteral(".rmfx");
    return m_userInfo.userName + QStringLiteral("/Personal/") + name;
}

CloudRequest::Pairs PublishNetWorkManager::publishFields() const
{
    // One setting fills two fields, "download" and "copy", so they cannot differ.
    const QString copy = m_allowCopy ? QStringLiteral("1") : QStringLiteral("0");
    CloudRequest::Pairs fields = {
        {QStringLiteral("title"), m_title},
        {QStringLiteral("author"), m_userInfo.nickName},
        {QStringLiteral("url"), m_target.m_svgpath + m_target.m_svguri},
        {QStringLiteral("description"), m_description},
        {QStringLiteral("price"), priceText(m_price)},
        {QStringLiteral("obj"), objectPath()},
        {QStringLiteral("exp"), QString::number(2147483647)},
        {QStringLiteral("download"), copy},
        {QStringLiteral("id"), m_userInfo.userId},
        {QStringLiteral("copy"), copy},
        {QStringLiteral("member_free"), m_memberFree ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("lang"), langText()},
    };
    // One pair per tag under the same key: two tags send "tag[]" twice.
    for (const QString& tag : m_tags)
        fields.append({QStringLiteral("tag[]"), tag});
    // page_num is left out when there is no frame or no open map.
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    if (view && view->document())
        fields.append({QStringLiteral("page_num"), QString::number(view->document()->pageCount())});
    return fields;
}

// The last step of a new publish, reached from uploadNext() when no files are left.
void PublishNetWorkManager::postPublish()
{
    const QUrl url = CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/user/%1/publish").arg(m_userInfo.userId));
    if (url.isEmpty()) {
        endChain();
        emit netWorkError(0);
        return;
    }
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, m_userInfo.token);
    request.setTransferTimeout(kRequestTimeoutMs);
    QNetworkReply* reply = m_netManager->post(request, CloudRequest::formBody(publishFields()));
    // The lambda carries the reply and the publish flag, so onPublishReply() does not need
    // sender() and can serve updates too.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onPublishReply(reply, true); });
}

void PublishNetWorkManager::updateWork(const QString& userId, const QString& token, const QString& workId)
{
    // sendUpdate() reads these by position: user id, token, work id.
    m_pendingUpdate = QStringList{userId, token, workId};
    // The update goes only after every file of the update's package arrived.
    if (!(m_updateMode && m_chainRunning))
        sendUpdate();
}

void PublishNetWorkManager::sendUpdate()
{
    // Copied and cleared first, so the same update cannot go out twice. An empty list fails the
    // size test and nothing is sent.
    const QStringList pending = m_pendingUpdate;
    m_pendingUpdate.clear();
    if (pending.size() != 3)
        return;
    CloudRequest::Pairs fields = {
        {QStringLiteral("title"), m_title},
        {QStringLiteral("description"), m_description},
        {QStringLiteral("price"), priceText(m_price)},
        {QStringLiteral("copy"), m_allowCopy ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("member_free"), m_memberFree ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("lang"), langText()},
    };
    for (const QString& tag : m_tags)
        fields.append({QStringLiteral("tag[]"), tag});
    const QUrl url = CloudRequest::address(JXVersion::s_cloud,
                                           QStringLiteral("api/user/%1/work/%2").arg(pending.at(0), pending.at(2)), fields);
    if (url.isEmpty()) {
        endChain();
        emit netWorkError(0);
        return;
    }
    // Set here as well, since updateWork() may send without a policy request before it. endChain()
    // clears it when the reply arrives.
    m_chainRunning = true;
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Json, pending.at(1));
    request.setTransferTimeout(kRequestTimeoutMs);
    QNetworkReply* reply = m_netManager->put(request, '?' + CloudRequest::formBody(fields));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onPublishReply(reply, false); });
}

void PublishNetWorkManager::onPublishReply(QNetworkReply* reply, bool publish)
{
    // Keeps this path out of the next publish: unless a new one is set, objectPath() falls back to
    // the Personal folder. An update leaves it alone.
    if (publish)
        m_remotePath.clear();
    const CloudRequest::Verdict v = CloudRequest::judge(reply);
    // Runs before the signals, so receivers find the client idle. The price is not reset by it and
    // can still be read below.
    endChain();
    // The service refuses a title or description with this status. The word stays empty if the
    // answer carries no JSON.
    if (v.status == 422) {
        QString word;
        if (!v.json.isNull())
            word = v.json.object().value(QStringLiteral("word")).toString();
        emit illegalWordError(word);
    } else if (v.status == 200 && v.error == QNetworkReply::NoError) {
        emit publishFinish(m_price > 0);
    } else {
        emit netWorkError(v.status);
    }
}

// Brings the client back to idle after success or failure: picture results still on their way
// become outdated, a waiting update is dropped and the package folder is deleted.
void PublishNetWorkManager::endChain()
{
    m_chainRunning = false;
    ++m_packageSerial;
    m_pendingUpdate.clear();
    m_target.uploadIndex = -1;
    m_target.uploadFiles.clear();
    // Another package may have set the shared folder since, so it is cleared only if it is still
    // this one. This has to come before the reset, after which packageFolder() is empty.
    if (m_packageDir && JXDocument::svg_tempFolder == packageFolder())
        JXDocument::svg_tempFolder.clear();
    // Destroying the QTemporaryDir removes the folder and its files from disk.
    m_packageDir.reset();
}
