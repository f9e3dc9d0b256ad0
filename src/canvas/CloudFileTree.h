#pragma once
// What the cloud service last listed: one tree of folder and file nodes and
// the user's share records. Each listing replaces the whole tree; pointers
// into it stay valid until the next clear.
#include <QDateTime>
#include <QList>
#include <QString>

class QJsonDocument;

struct CloudFileNode
{
    CloudFileNode() = default;
    CloudFileNode(const CloudFileNode&) = delete;
    CloudFileNode& operator=(const CloudFileNode&) = delete;
    ~CloudFileNode();

    bool isFolder = false;
    int id = -1;            // the team id of a team's folder
    qint64 size = 0;
    QString ownerName;
    QString ownerNickName;  // a team folder's owner
    QString name;           // last key segment (a folder's before its "/")
    QString teamName;
    QString teamKind;
    QString key;            // full object key; folders end with "/"
    QDateTime lastModified;
    bool isPublished = false;
    int workId = 0;
    bool isPaid = false;
    QString eTag;
    QString type;
    QString storageSize;
    QList<CloudFileNode*> children;
    // lastModified as sorted (unsigned seconds), taken when the node enters a folder.
    quint64 sortTime = 0;

    // Folders first, each group oldest first; a repeated name is discarded.
    void insertChild(CloudFileNode* node);
};

struct ShareFileRecord
{
    bool allowDownload = true;
    int id = 0;
    QString uuid;
    QString url;
    QString obj;
    QString domain;
    int like = 0;
    int report = 0;
    int pv = 0;
    QString title;          // without its "Share/" prefix
    int exp = 0;
    QDateTime updatedAt;
};

class CloudFileTree
{
public:
    CloudFileTree() = default;
    CloudFileTree(const CloudFileTree&) = delete;
    CloudFileTree& operator=(const CloudFileTree&) = delete;
    ~CloudFileTree();

    QString currentPrefix;
    QList<ShareFileRecord*> shareFiles;
    QList<CloudFileNode*> roots;

    // Deletes the nodes and share records; currentPrefix stays.
    void clear();
    // Takes the node (key, isFolder and lastModified set) into its parent folder, or the roots.
    void insertNode(CloudFileNode* node);

    // Keys match when equal, or equal once each loses its owner segment.
    static bool keyMatches(const QString& key, const QString& path);
    CloudFileNode* findFolderByPath(const QString& path) const;
    CloudFileNode* findNodeByPath(const QString& path) const;
    CloudFileNode* findNodeByName(const QString& name) const;
    CloudFileNode* findNodeById(int id) const;
    // A direct child named fileName, or fileName without ".rmfx" (any case).
    CloudFileNode* findFileInFolder(const QString& folderPath, const QString& fileName) const;

    // Rebuilds the tree from a folder listing, owner as the owner of its keys.
    void parseCloudFileList(const QJsonDocument& reply, const QString& owner);

    // Share records: by the base name of a path, by object key, the id by title.
    ShareFileRecord* findShareFileByName(const QString& path) const;
    ShareFileRecord* findShareFileByPath(const QString& path) const;
    int findShareIDByName(const QString& name) const;
    bool hasShareFileNamed(const QString& fileName) const;

    // Every node, pre-order.
    int nodeCount() const;

private:
    CloudFileNode* folderBelow(CloudFileNode* node, const QString& path) const;
    CloudFileNode* nodeAtLevel(const QList<CloudFileNode*>& level, const QString& path) const;
};
