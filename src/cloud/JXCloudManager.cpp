/*
 * Sends cloud requests, tracks which are running and turns their replies into requestFinished
 * signals. A request belongs to a scope, either one document or the null scope, and sendRequest
 * marks that scope busy and gives the reply a tag and a serial number. dispatch uses both to find
 * the scope again and to drop stale replies, then reads the answer and passes successes to the
 * step registered for the kind. Time-outs release the busy flags, and the wait methods poll those
 * flags while events run. Sharing has its own flag, timer and network manager, so it does not
 * occupy a scope.
 */
#include "JXCloudManager.h"

#include "AppFrame.h"
#include "CloudRequest.h"
#include "DriveAccess.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXView.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SharedNetwork.h"
#include "UnitUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

// Milliseconds until a request's busy flag is released; the share timer uses the same limit.
int JXCloudManager::s_requestTimeoutMs = 30000;
int JXCloudManager::s_waitLimitMs = 60000;
int JXCloudManager::s_uploadProgressDelayMs = 1000;

namespace {
// Separates the document handle from the save type in a reply's object name: handle 1234 with save
// type 2 gives "1234@For@SaveType@2".
const QString kSaveTypeMarker = QStringLiteral("@For@SaveType@");

// Runs the event loop for about ms milliseconds (0: one round).
void runEvents(int ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    waitWithEvents(ms);
}
} // namespace

JXCloudManager::JXCloudManager(QObject* parent) : CloudForCanvas(parent)
{
    setObjectName(QStringLiteral("cloudManager"));
    enterLive();
    registerTeamSteps();
    registerSaveSteps();
    m_mainWindow = parent ? AppFrame::ofWindow(parent) : nullptr;
    registerOpenSteps();
    registerShareSteps();
    // Without a main window the steps are registered but there are no network managers or timers.
    // sendRequest and beginShareRequest test for these and refuse.
    if (!m_mainWindow)
        return;
    // The window's manager is the first one made with it.
    if (!m_mainWindow->get<CloudForCanvas>())
        m_mainWindow->provide<CloudForCanvas>(this);
    m_netManager = new CappedNetworkAccessManager(this);
    // This manager has one fixed reply limit, while requests through m_netManager get theirs one
    // by one in sendRequest.
    m_shareManager = new CappedNetworkAccessManager(this, cloudReplyLimit(CAT_ShareList));
    m_requestTimer = new QTimer(this);
    m_shareTimer = new QTimer(this);
    connect(m_requestTimer, &QTimer::timeout, this, &JXCloudManager::requestTimedOut);
    connect(m_shareTimer, &QTimer::timeout, this, &JXCloudManager::replyShareTimeOut);
    m_downloadFile = new QFile(parent);
}

JXCloudManager::~JXCloudManager()
{
    leaveLive();
    if (m_downloadFile) {
        m_downloadFile->close();
        delete m_downloadFile;
    }
    // A later manager of the same window was never provided and must not withdraw the first one.
    if (m_mainWindow && m_mainWindow->get<CloudForCanvas>() == this)
        m_mainWindow->provide<CloudForCanvas>(nullptr);
    m_mainWindow = nullptr;
    removeSharePackage();
    for (const QString& path : qAsConst(m_localCopies)) {
        if (!QFile::exists(path))
            continue;
        QFile::remove(path);
        // rmdir removes only an empty folder, so one that still holds other files stays.
        QDir().rmdir(QFileInfo(path).absolutePath());
    }
    // The thread must have ended before its QThread member is destroyed, so quit is followed by
    // wait.
    m_workerThread.quit();
    m_workerThread.wait();
}

// Returns a reference, so callers both read and set the flag of the scope. Each document has its
// own; a null document stands for requests tied to none, which share m_isOpeAsking.
bool& JXCloudManager::runningFlag(JXDocument* doc)
{
    return doc ? doc->requestRunning : m_isOpeAsking;
}

// The handle is the document's address written as a decimal number; null gives an empty string,
// which documentOfHandle turns back into null.
QString JXCloudManager::documentHandle(const JXDocument* doc)
{
    return doc ? QString::number(quintptr(doc)) : QString();
}

JXDocument* JXCloudManager::documentOfHandle(const QString& handle)
{
    bool ok = false;
    const quintptr value = handle.toULongLong(&ok);
    if (!ok || value == 0)
        return nullptr;
    // The number is only compared with the addresses of listed documents and never used as a
    // pointer itself. A document closed since the request was sent therefore gives null.
    for (JXDocument* doc : qAsConst(JXView::s_documents))
        if (quintptr(doc) == value)
            return doc;
    return nullptr;
}

// ---- request frame

QNetworkReply* JXCloudManager::sendRequest(int kind, const QNetworkRequest& request, Verb verb,
                                           const QByteArray& body, JXDocument* doc, int saveType)
{
    // Returns null when the manager has no network access or the scope is busy, so callers must
    // test the result.
    if (!m_netManager)
        return nullptr;
    bool& running = runningFlag(doc);
    const int runningKind = doc ? doc->requestKind : m_opeAskType;
    const bool signedOpen = kind == CAT_OpenPersonalFile || kind == CAT_OpenPersonalFileTemp;
    // One request per scope, with one exception: opening a personal file may start while the
    // running request is the sign-in.
    if (running && (!signedOpen || runningKind != CAT_SignIn))
        return nullptr;
    // All scopes share this timer. A new request restarts it and puts its own document's handle in
    // the name, which requestTimedOut reads to release the right flag.
    m_requestTimer->stop();
    m_requestTimer->setObjectName(documentHandle(doc));
    m_requestTimer->start(s_requestTimeoutMs);
    running = true;
    (doc ? doc->requestKind : m_opeAskType) = kind;

    // The request is const, so the reply limit for this kind goes on a copy.
    QNetworkRequest capped(request);
    capped.setAttribute(ReplyCap::Attribute, qint64(cloudReplyLimit(kind)));
    QNetworkReply* reply = nullptr;
    switch (verb) {
    case Verb::Get: reply = m_netManager->get(capped); break;
    case Verb::Post: reply = m_netManager->post(capped, body); break;
    case Verb::Put: reply = m_netManager->put(capped, body); break;
    case Verb::Delete: reply = m_netManager->deleteResource(capped); break;
    }
    QString tag = documentHandle(doc);
    // A negative save type adds no marker, and dispatch then assumes SaveDefault.
    if (saveType >= 0)
        tag += kSaveTypeMarker + QString::number(saveType);
    reply->setObjectName(tag);
    // Serials come from one counter for all scopes, so no two requests share one. The scope
    // remembers its latest: if request 7 times out and request 8 follows in the same scope, the
    // late reply to 7 no longer matches and is dropped.
    const quint64 serial = ++m_nextSerial;
    m_scopeSerials.insert(doc, serial);
    m_tickets.insert(reply, Ticket{kind, serial});
    // Removes the ticket of a reply deleted before it finished. The pointer serves only as a key
    // here and is not read.
    connect(reply, &QObject::destroyed, this, [this, reply] { m_tickets.remove(reply); });
    connect(reply, &QNetworkReply::finished, this, &JXCloudManager::cloudRequestFinished);
    return reply;
}

bool JXCloudManager::waitReply(QNetworkReply* reply)
{
    return CloudRequest::waitFor(reply, s_waitLimitMs);
}

// The share request may be sent only when this returns true; false means that another share is
// running or there is no timer.
bool JXCloudManager::beginShareRequest(int kind)
{
    if (!m_shareTimer || m_isSharing)
        return false;
    m_shareTimer->stop();
    m_shareTimer->start(s_requestTimeoutMs);
    m_isSharing = true;
    m_shareAskType = kind;
    return true;
}

// Sets what happens on success of a kind, replacing any earlier step. An empty step removes it,
// and the kind falls back to its default result.
void JXCloudManager::setSuccessStep(int kind, SuccessStep step)
{
    if (step)
        m_successSteps.insert(kind, std::move(step));
    else
        m_successSteps.remove(kind);
}

// ---- dispatcher

void JXCloudManager::cloudRequestFinished()
{
    if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
        dispatch(reply);
}

void JXCloudManager::dispatch(QNetworkReply* reply)
{
    // Asked before take, which returns a default ticket for an unknown reply and so could not tell
    // the two apart.
    const bool known = m_tickets.contains(reply);
    const Ticket ticket = m_tickets.take(reply);

    // The tag: the document handle, optionally followed by the save type.
    const QString name = reply->objectName();
    JXDocument* doc = nullptr;
    int saveType = JXDocument::SaveDefault;
    if (name.contains(kSaveTypeMarker)) {
        const QStringList parts = name.split(kSaveTypeMarker);
        // A tag that does not split into exactly a handle and a save type names no scope, so the
        // reply is dropped.
        if (parts.size() != 2) {
            reply->deleteLater();
            return;
        }
        doc = documentOfHandle(parts.at(0));
        saveType = parts.at(1).toInt();
    } else {
        // If the document has closed, doc is null and the serial is compared with that of the null
        // scope. As serials are unique, it does not match, and the reply is dropped below.
        doc = documentOfHandle(name);
    }

    // A reply whose scope started another request meanwhile (after its
    // time-out) is stale: the running request keeps its flag.
    if (known && m_scopeSerials.value(doc) != ticket.serial) {
        RuningLog::log(QStringLiteral("cloudRequestFinished-----stale reply of kind %1 dropped").arg(ticket.kind));
        reply->deleteLater();
        return;
    }
    // A reply without a ticket takes the kind last recorded for its scope.
    const int kind = known ? ticket.kind : (doc ? doc->requestKind : m_opeAskType);

    // Cleared before any step or signal, so that a receiver can send the next request in this
    // scope at once.
    runningFlag(doc) = false;
    if (m_requestTimer)
        m_requestTimer->stop();

    // Reads as 0 when no HTTP answer arrived; the tests for 0 below rely on this.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Deletion waits until control is back in the event loop, so the reply can still be read
    // below.
    reply->deleteLater();

    // The proxy check only records its result and emits no signal.
    if (kind == CAT_ProxyCheck) {
        m_isProxyOk = status == 200 && error == QNetworkReply::NoError;
        return;
    }
    if (ReplyCap::exceeded(reply)) {
        // Cut off unread: the kind fails with what the user is told.
        m_failureText = ReplyCap::message(ReplyCap::capOf(reply));
        RuningLog::errorLog(QStringLiteral("cloudRequestFinished-----the answer of kind %1 passed its %2 bytes")
                                .arg(kind)
                                .arg(ReplyCap::capOf(reply)));
        if (kind == CAT_SaveFile)
            markUnsaved(doc);
        if (kind == CAT_ObjInfo)
            m_checkFailure = CloudFailure(CloudFailure::Kind::TooLarge, status, m_failureText);
        emit requestFinished(uint(kind), CloudResultFailed, QJsonDocument(), m_failureText);
        closeDownloadFile();
        return;
    }

    QJsonDocument json;
    bool failed = false;
    bool parsed = false;
    QString why; // what the user is told of a failure
    if (kind != CAT_None) {
        const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
        if (kind == CAT_SVGPost) {
            // This kind is not answered with a JSON envelope; status 204 alone means success.
            if (status == 204) {
                routeSuccessReply(kind, QJsonDocument(), doc, saveType);
            } else {
                RuningLog::errorLog(QStringLiteral("cloudRequestFinished-----CAT_SVGPost-----HttpStatusCodeAttribute!=204"));
                failed = true;
                // Another 2xx status would not read as a failure, so it is reported as
                // FailRefused: 200 becomes FailRefused, while 403 stays 403.
                why = CloudRequest::failureText(status >= 200 && status <= 299 ? int(CloudRequest::FailRefused) : status);
            }
        } else if (kind == CAT_InstallOpen) {
            if (error == QNetworkReply::NoError && JXDocument::s_config)
                JXDocument::s_config->reportedVersion = QString::fromLatin1(CloudRequest::kVersion);
        } else {
            // The remaining kinds answer with a JSON envelope. This branch reports its own
            // outcome, and parsed keeps the status test further down from signalling a second
            // time.
            parsed = true;
            CloudRequest::Verdict verdict;
            verdict.status = status;
            verdict.error = error;
            verdict.body = body;
            CloudRequest::parseEnvelope(verdict);
            json = verdict.json;
            why = CloudRequest::failureText(CloudRequest::failureOf(verdict), verdict.msg);
            const CloudFailure transfer = CloudFailure::of(reply);
            // A failure of the transfer itself takes precedence over what the envelope says.
            noteSaveFailure(kind, transfer.failed() ? transfer : CloudFailure::of(verdict));
            // Two cases follow. If the server answered with a status and a body, its JSON goes out
            // with CloudResultHttpError; otherwise the request counts as cancelled or unreachable.
            if (error != QNetworkReply::NoError) {
                QT_WARNING_PUSH
                QT_WARNING_DISABLE_DEPRECATED
                const bool accessible = m_netManager
                    && m_netManager->networkAccessible() != QNetworkAccessManager::NotAccessible;
                QT_WARNING_POP
                if (status != 0 && !body.isEmpty() && accessible) {
                    RuningLog::errorLog(QStringLiteral("cloudRequestFinished-----RequestErr"));
                    if (!verdict.parsed) {
                        failed = true;
                    } else if (!verdict.success && parseUploadError(json, doc) == 1) {
                        return;
                    } else {
                        emit requestFinished(uint(kind), CloudResultHttpError, json, why);
                        closeDownloadFile();
                    }
                } else {
                    RuningLog::log(QStringLiteral("cloudRequestFinished-----The network is not currently accessible"));
                    const bool cancelled = reply->errorString() == QLatin1String("Operation canceled");
                    emit requestFinished(uint(kind), cancelled ? CloudResultCancelled : CloudResultUnreachable, json, why);
                    closeDownloadFile();
                }
            } else if (!verdict.parsed) {
                RuningLog::errorLog(QStringLiteral("cloudRequestFinished-----parseError"));
                failed = true;
            } else if (verdict.success) {
                routeSuccessReply(kind, json, doc, saveType);
            } else {
                // A result of 1 ends the handling here, without a further signal from this method.
                if (parseUploadError(json, doc) == 1)
                    return;
                RuningLog::errorLog(QStringLiteral("cloudRequestFinished-----status != success"));
                failed = true;
            }
        }
    }

    // For kinds without an envelope: no HTTP status means no answer came, and CloudResultNoReply
    // goes out instead of CloudResultFailed.
    if (!parsed && status == 0) {
        RuningLog::errorLog(QStringLiteral("cloudRequestFinished-----OperationCanceledError StatusCode") + QLatin1Char('0'));
        emit requestFinished(uint(kind), CloudResultNoReply, json, QString());
        closeDownloadFile();
        return;
    }
    // Refusals of these two kinds end without a signal at this point; for CAT_ObjInfo the failure
    // has been kept in m_checkFailure.
    if (!failed || kind == CAT_ObjVersion || kind == CAT_ObjInfo)
        return;
    RuningLog::errorLog(QStringLiteral("cloudRequestFinished-----ServerErr"));
    emit requestFinished(uint(kind), CloudResultFailed, json, why);
    closeDownloadFile();
}

// Keeps the cause for later use: a failed save as text for the user, a failed object check as the
// whole CloudFailure. Other kinds and successes leave both members unchanged.
void JXCloudManager::noteSaveFailure(int kind, const CloudFailure& failure)
{
    if (!failure.failed())
        return;
    if (kind == CAT_SaveFile)
        m_failureText = failure.describe(tr("cloud service"));
    else if (kind == CAT_ObjInfo)
        m_checkFailure = failure;
}

void JXCloudManager::routeSuccessReply(int kind, const QJsonDocument& reply, JXDocument* doc, int saveType)
{
    // The default result applies only when no step is registered; otherwise the step's return
    // value replaces it. CloudResultNone suppresses the signal, so a step can end quietly.
    int result = cloudSuccessResult(kind);
    const auto step = m_successSteps.constFind(kind);
    if (step != m_successSteps.constEnd())
        result = (*step)(reply, doc, saveType);
    if (result != CloudResultNone)
        emit requestFinished(uint(kind), uint(result), reply, QString());
}

void JXCloudManager::closeDownloadFile()
{
    // A file still open at this point belongs to a download that did not complete, so it is
    // deleted and not just closed.
    if (!m_downloadFile || !m_downloadFile->isOpen())
        return;
    m_downloadFile->close();
    m_downloadFile->remove();
}

// ---- time-outs

void JXCloudManager::setArrowCursors()
{
    if (!m_mainWindow)
        return;
    if (QMainWindow* window = m_mainWindow->frameWindow())
        window->setCursor(Qt::ArrowCursor);
    if (MdiView* view = m_mainWindow->mdiView())
        view->viewport()->setCursor(Qt::ArrowCursor);
}

// Releases the busy flags but does not abort the reply. If it arrives later and its scope has sent
// nothing since, dispatch still handles it.
void JXCloudManager::requestTimedOut()
{
    auto* timer = qobject_cast<QTimer*>(sender());
    // Called directly rather than by a timer, there is no sender, and the request timer stands in.
    if (!timer)
        timer = m_requestTimer;
    QString handle;
    if (timer) {
        handle = timer->objectName();
        // The name is cleared so that a second call does not release the same document again.
        timer->setObjectName(QString());
    }
    if (m_requestTimer)
        m_requestTimer->stop();
    setArrowCursors();
    // The document may have closed since the request was sent, hence the lookup by handle.
    if (JXDocument* doc = documentOfHandle(handle))
        doc->requestRunning = false;
    m_isOpeAsking = false;
    RuningLog::log(QStringLiteral("requestTimedOut---timeOut"));
}

void JXCloudManager::replyShareTimeOut()
{
    if (!m_mainWindow)
        return;
    RuningLog::log(QStringLiteral("replyShareTimeOut---timeOut"));
    // The reply ends as timed out, and its handler says so.
    if (QNetworkReply* reply = m_shareReply) {
        // abort emits finished at once, so the reply's handler runs within this call. If it has
        // cleared or replaced m_shareReply, the state is no longer this method's to reset.
        reply->abort();
        if (m_shareReply != reply)
            return;
    }
    m_isSharing = false;
    m_shareTimer->stop();
    setArrowCursors();
}

void JXCloudManager::requestThreadFinished()
{
    delete m_worker;
    m_worker = nullptr;
    m_workerThread.quit();
    m_isOpeAsking = false;
}

void JXCloudManager::viewInvalidate()
{
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    view->updateFloatings();
    view->repaintView();
}

// ---- wait loops and flags

namespace {

// Runs events while the flag reads set; returns at its third clear reading in
// a row, after about 30 s, or when gone() says the owner of the flag went.
void waitWhileRunning(const std::function<bool()>& running, const std::function<bool()>& gone = {})
{
    int idle = 0;
    // With 100 ms for each busy reading, 301 rounds come to about 30 s.
    for (int step = 0; step < 301; ++step) {
        if (gone && gone())
            return;
        if (running()) {
            idle = 0;
            runEvents(100);
            continue;
        }
        // One clear reading is not enough, because a finished request may be followed directly by
        // another. The first runs 10 ms of events and the second one round; a flag set again in
        // between starts the count anew.
        if (idle == 2)
            return;
        ++idle;
        runEvents(idle == 1 ? 10 : 0);
    }
}

} // namespace

void JXCloudManager::waitIdle(JXDocument* doc)
{
    if (!doc) {
        waitWhileRunning([this] { return m_isOpeAsking; });
        return;
    }
    // The document can be deleted while events run; the guarded pointer then ends the wait.
    QPointer<JXDocument> guard(doc);
    waitWhileRunning([guard] { return guard && guard->requestRunning; }, [guard] { return guard.isNull(); });
}

void JXCloudManager::waitShareIdle()
{
    waitWhileRunning([this] { return m_isSharing; });
}

// Waits about 5 s at most (51 rounds of 100 ms) while the counter is 1, or 1 to 2 for coop
// uploads. Zero or the bound itself ends the wait early, and the counter is back at 0 afterwards
// in each case.
void JXCloudManager::waitPendingUploads(bool coop)
{
    const int bound = coop ? 3 : 2;
    int& counter = coop ? m_coopUploadCount : m_uploadCount;
    for (int i = 0; i < 51 && counter > 0 && counter < bound; ++i)
        runEvents(100);
    counter = 0;
}

// Frees the null scope and the active document only. Replies still running are not aborted, and
// other documents keep their flags.
void JXCloudManager::clearBusyFlags()
{
    m_isOpeAsking = false;
    MdiView* view = m_mainWindow ? m_mainWindow->mdiView() : nullptr;
    if (JXDocument* doc = view ? view->document() : nullptr) {
        doc->requestRunning = false;
        doc->cloudUploading = false;
    }
}

void JXCloudManager::clearCloudData()
{
    m_fileTree.clear();
    m_teamMembers.clear();
}

QString JXCloudManager::shareFileBaseName() const
{
    QString name = m_svgUploadInfo.fileSaveName;
    // Removes the ending wherever it occurs and in any letter case: "plan.RMFX" gives "plan".
    name.remove(QStringLiteral(".rmfx"), Qt::CaseInsensitive);
    return name;
}

QString JXCloudManager::shareAddress() const
{
    return m_svgUploadInfo.m_svgpath + m_svgUploadInfo.m_svguri;
}

// ---- the canvas's cloud saves

void JXCloudManager::addDocument(JXDocument* doc)
{
    if (doc && !m_documents.contains(doc))
        m_documents.append(doc);
}

// Only forgets the document and its replies; cancelTransfers is what aborts them.
void JXCloudManager::removeDocument(JXDocument* doc)
{
    m_documents.removeAll(doc);
    m_replies.remove(doc);
}

void JXCloudManager::trackReply(JXDocument* doc, QNetworkReply* reply)
{
    // A document can have several replies at once. Entries whose reply has been deleted are erased
    // first, so the table does not grow with each save.
    if (!doc || !reply)
        return;
    // Forget finished requests of this document.
    for (auto it = m_replies.find(doc); it != m_replies.end() && it.key() == doc;)
        it = it.value() ? std::next(it) : m_replies.erase(it);
    m_replies.insert(doc, reply);
}

void JXCloudManager::cancelTransfers(JXDocument* doc)
{
    // The replies are copied and taken out of the table before any abort, because abort emits
    // finished at once and a handler may change the table during the loop. The signal at the end
    // is sent even when nothing was running.
    const auto replies = m_replies.values(doc);
    m_replies.remove(doc);
    for (const QPointer<QNetworkReply>& r : replies)
        if (r && r->isRunning())
            r->abort();
    emit transfersCancelled(doc);
}

// Looks only at the local sign-in data; the server is not asked whether it still accepts the
// token.
bool JXCloudManager::isTokenValid() const
{
    return m_isLogin && !m_userInfo.userId.isEmpty() && !m_userInfo.token.isEmpty();
}

// Searches the file tree as last loaded, without a request, so a folder not in it gives false. The
// .rmfx ending does not matter: "plan" finds "plan.rmfx" and the reverse. Apart from the ending,
// letter case counts, so "Plan" does not find "plan.rmfx".
bool JXCloudManager::findCloudFile(const QString& folder, const QString& name) const
{
    const CloudFileNode* listed = m_fileTree.findNodeByPath(folder);
    if (!listed)
        return false;
    QString bare = name;
    if (bare.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        bare.chop(5);
    for (const CloudFileNode* child : listed->children) {
        QString other = child->name;
        if (other.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            other.chop(5);
        if (child->name == name || other == bare)
            return true;
    }
    return false;
}

bool JXCloudManager::isDriveSaving() const
{
    // The flag lives outside this class, so all managers see the same value.
    return drive::driveQuickBusy;
}

void JXCloudManager::setDriveSaving(bool saving)
{
    drive::driveQuickBusy = saving;
}
