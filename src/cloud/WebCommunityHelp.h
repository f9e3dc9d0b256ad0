#pragma once
// File operations that the community, template and cloud document pages ask
// for: the page's JSON request, the signed storage address of its file, the
// per-user template cache and a free name for a cloned template. Page input
// never picks a local folder: names are reduced to one plain file name and
// addresses stay on the configured storage host.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QSaveFile;
class QThread;
#include <QNetworkReply>

// One file of storage to fetch.
struct CommunityFileItem
{
    int kind = 0; // 1 clone, 2 open, 3 team file, 4 download
    QString objectPath;
    QString expires;
    QString signature;
    QString uploadExpires;
    QString uploadSignature;
    QString query;
    QString fileName;
    QString eTag;
    QString publishId = QStringLiteral("0");
};

// A parsed page request.
struct CommunityRequest
{
    CommunityFileItem item;
    // Follow-up after opening: "rClickShare", "rClickShareHover", "publishHover", "exportPdf", "exportImg".
    QString pendingAction;
    QString cloneType;
    bool publishAfterOpen = false;
    int kind() const { return item.kind; }

    // False for a text that is no JSON object.
    static bool parse(const QByteArray& json, bool homeMarket, CommunityRequest* out);
    // The name a request's file gets: "fileName" or the object's file name,
    // "&PublishID=<id>" for published files, ".rmfx" once; one plain name.
    static QString targetFileName(const QString& fileName, const QString& objectPath, const QString& id);
};

namespace community {
// The signed address of the item on the storage host; empty when the page's
// values would leave that host or no storage host is configured.
QUrl signedAddress(const CommunityFileItem& item, bool homeMarket);
// Reduces a page-given name to one plain file name (no folders, no control
// characters); empty when nothing usable is left.
QString plainFileName(const QString& name);
// The template cache of a user (created when missing).
QDir templateCache(const QString& userId);
// Parts of a cached template's name "title&PublishID=id&ETag=tag.rmfx".
QString cachedETag(const QString& fileName);
QString cachedTitle(const QString& fileName);
// The first file of the folder cached for the published id, or an empty info.
QFileInfo findCachedTemplate(const QDir& folder, const QString& publishId);
// title, title1, title2, ... until one is not taken.
QString freeCloudName(const QString& title, const QStringList& takenNames);
// The cloud path an opened file gets (kind 2: its object path without the
// leading user folder; kind 3 in the team folder), empty for other kinds.
QString cloudPathForOpened(const CommunityRequest& request, const QString& userName);
// File names of a folder list reply.
QStringList cloudListNames(const QByteArray& reply, bool* ok);
} // namespace community

// One signed download on the download manager's worker thread: the GET, the
// body written as it comes and replacing the target only when complete.
class ThreadRequest : public QObject
{
    Q_OBJECT
public:
    ThreadRequest(const QUrl& url, const QString& fileName, const QString& eTag, int timeoutMs);

public slots:
    // folder: where the file goes.
    void startDownload(const QString& folder);

signals:
    // status: the HTTP status (0 without an answer), 40000 when the target
    // could not be written; tag: the ETag sent; eTag: the one received.
    void replyFinished(int status, QString filePath, QString tag, QString eTag);

private:
    void readAvailable();
    void finished();

    QUrl m_url;
    QString m_fileName;
    QString m_eTag;
    QString m_target;
    int m_timeoutMs = 0;
    bool m_writeFailed = false;
    QNetworkAccessManager* m_net = nullptr;
    QNetworkReply* m_reply = nullptr;
    QSaveFile* m_file = nullptr;
};

// Fetches one signed storage item at a time into a folder, on a worker
// thread of its own. The queue holds at most one item; every enqueue
// replaces it and the download starts from the event loop. Results come as
// downloadError codes: the HTTP status of a failed answer (0 without one),
// 10000 when done (after finished) or when the file is already open, 30000
// for a start with an empty queue, 40000 when the target cannot be written.
// Direct downloads of a plain address are PhotoDownloader's.
class DownloadManager : public QObject
{
    Q_OBJECT
public:
    enum Code : uint { Done = 10000, NoReply = 20000, QueueEmpty = 30000, NotWritable = 40000 };

    explicit DownloadManager(QObject* parent = nullptr);
    ~DownloadManager() override;
    bool isRunning() const { return m_request != nullptr; }
    // Where the next signed download is written.
    void setTargetDir(const QDir& dir) { m_targetDir = dir; }
    QDir targetDir() const { return m_targetDir; }
    void setHomeMarket(bool homeMarket) { m_homeMarket = homeMarket; }
    // Only the list's first item is queued.
    void enqueueItems(const QList<CommunityFileItem>& items);
    void enqueueItem(const CommunityFileItem& item);
    bool hasQueuedItem() const { return !m_queue.isEmpty(); }
    // Called by a judgeOpened receiver: the file is open, nothing is downloaded.
    void setAlreadyOpen(bool open) { m_alreadyOpen = open; }
    // A download address a cloud service gave (a version of a cloud file),
    // written to the target folder under fileName: only an address on a
    // service host of the endpoint table. False when refused or busy.
    bool startAddress(const QUrl& url, const QString& fileName);
    // Time limit of one download.
    static int s_timeoutMs;

signals:
    // The cloud path ("/Personal/...") of the item about to download.
    void judgeOpened(QString path);
    void finished(QFileInfo file, QString sentETag, QString eTag);
    void downloadError(uint code);
    void startDownloadThread(QString folder);

public slots:
    void startNextDownload();

private:
    void threadDownloadFinished(int status, const QString& filePath, const QString& tag, const QString& eTag);
    void launch(const QUrl& url, const QString& name, const QString& eTag);

    QList<CommunityFileItem> m_queue;
    QDir m_targetDir;
    bool m_homeMarket = false;
    bool m_alreadyOpen = false;
    ThreadRequest* m_request = nullptr;
    QThread* m_thread = nullptr;
};
