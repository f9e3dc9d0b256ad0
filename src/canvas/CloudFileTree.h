#pragma once
// The cloud file tree: the folders and files of the user's personal and team
// cloud as the listing replies give them. The tree owns its nodes.
#include <QDateTime>
#include <QList>
#include <QString>

struct CloudFileNode
{
    bool isFolder = false;
    int id = -1;
    qint64 size = 0;
    QString ownerName;
    QString ownerNickName;
    QString name;
    QString teamName;
    QString teamKind;
    QString key;
    QDateTime lastModified;
    bool isPublished = false;
    int workId = 0;
    bool isPaid = false;
    QString eTag;
    QString type;
    QString storageSize;
    QList<CloudFileNode*> children;

    CloudFileNode() = default;
    CloudFileNode(const CloudFileNode&) = delete;
    CloudFileNode& operator=(const CloudFileNode&) = delete;
    ~CloudFileNode();
    // Sorted insert: folders first, each group oldest first; a second node of
    // a name is discarded. Takes ownership.
    void insertChild(CloudFileNode* node);
};

class CloudFileTree
{
public:
    CloudFileTree() = default;
    CloudFileTree(const CloudFileTree&) = delete;
    CloudFileTree& operator=(const CloudFileTree&) = delete;
    ~CloudFileTree() { clear(); }

    // Deletes every node; currentPrefix stays.
    void clear();
    // Takes ownership: below the folder its key names, else as a root.
    void insertNode(CloudFileNode* node);
    CloudFileNode* findFolderByPath(const QString& path) const;
    // The first node in pre-order with the id.
    CloudFileNode* findNodeById(int id) const;
    // Keys equal, or equal once each loses its own first segment.
    static bool keyMatches(const QString& key, const QString& path);

    QList<CloudFileNode*> roots;
    QString currentPrefix;
};
