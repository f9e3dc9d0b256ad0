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
// title, title1, ... title199 until one is not taken; then title200.
QString freeCloudName(const QString& title, const QStringList& takenNames);
// The cloud path an opened file gets (kind 2 from its object path, kind 3 in
// the team folder), empty for other kinds.
QString cloudPathForOpened(const CommunityRequest& request, const QString& userName);
// File names of a folder list reply.
QStringList cloudListNames(const QByteArray& reply, bool* ok);
} // namespace community

// Fetches one item into a folder; one at a time. ended carries the HTTP
// status (0 without an answer) and, for 200, the written file.
class CommunityDownload : public QObject
{
    Q_OBJECT
public:
    explicit CommunityDownload(QObject* parent = nullptr);
    bool isRunning() const { return m_reply != nullptr; }
    // False when the item has no usable address or name (nothing starts).
    bool start(const CommunityFileItem& item, const QDir& target, bool homeMarket);
    // A download address a cloud service gave (a version of a cloud file):
    // only an accepted address on a service host of the endpoint table.
    bool startAddress(const QUrl& url, const QString& fileName, const QDir& target);
    // Time limit of one download.
    static int s_timeoutMs;

signals:
    void ended(int status, const QFileInfo& file, const QString& sentETag, const QString& receivedETag);

private:
    void finished();
    QNetworkAccessManager* m_net = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_target;
    QString m_sentETag;
};
