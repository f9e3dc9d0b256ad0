#include "CloudFileTree.h"

#include <QStringList>

#include <limits>

namespace {
quint64 sortTime(const QDateTime& time)
{
    return time.isValid() ? quint64(time.toSecsSinceEpoch()) : std::numeric_limits<quint64>::max();
}

QString withoutFirstSegment(const QString& key)
{
    const int slash = key.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : key.mid(slash);
}

CloudFileNode* searchFolder(CloudFileNode* node, const QString& path)
{
    if (node->key.split(QLatin1Char('/')).size() < 2 || path.split(QLatin1Char('/')).size() < 2)
        return nullptr;
    if (node->isFolder && CloudFileTree::keyMatches(node->key, path))
        return node;
    for (CloudFileNode* child : qAsConst(node->children))
        if (CloudFileNode* found = searchFolder(child, path))
            return found;
    return nullptr;
}
CloudFileNode* searchId(CloudFileNode* node, int id)
{
    if (node->id == id)
        return node;
    for (CloudFileNode* child : qAsConst(node->children))
        if (CloudFileNode* found = searchId(child, id))
            return found;
    return nullptr;
}
} // namespace

CloudFileNode::~CloudFileNode()
{
    qDeleteAll(children);
}

void CloudFileNode::insertChild(CloudFileNode* node)
{
    if (!node)
        return;
    int folders = 0;
    int foldersBefore = 0;
    int filesBefore = 0;
    const quint64 time = sortTime(node->lastModified);
    for (const CloudFileNode* child : qAsConst(children)) {
        if (child->name == node->name) {
            delete node;
            return;
        }
        const bool notLater = sortTime(child->lastModified) <= time;
        if (child->isFolder) {
            ++folders;
            if (node->isFolder && notLater)
                ++foldersBefore;
        } else if (!node->isFolder && notLater) {
            ++filesBefore;
        }
    }
    if (!ownerNickName.isEmpty())
        node->ownerName = ownerName;
    children.insert(node->isFolder ? foldersBefore : folders + filesBefore, node);
}

void CloudFileTree::clear()
{
    qDeleteAll(roots);
    roots.clear();
}

bool CloudFileTree::keyMatches(const QString& key, const QString& path)
{
    if (key.split(QLatin1Char('/')).size() < 2 || path.split(QLatin1Char('/')).size() < 2)
        return false;
    return key == path || withoutFirstSegment(key) == withoutFirstSegment(path);
}

void CloudFileTree::insertNode(CloudFileNode* node)
{
    if (!node)
        return;
    const QStringList parts = node->key.split(QLatin1Char('/'));
    node->name = parts.last();
    const bool folderKey = node->name.isEmpty() && parts.size() >= 2;
    if (folderKey)
        node->name = parts.at(parts.size() - 2);
    const int cut = node->name.size() + (folderKey ? 1 : 0);
    const QString parent = node->key.size() > node->name.size() ? node->key.left(node->key.size() - cut) : node->key;
    if (CloudFileNode* folder = findFolderByPath(parent))
        folder->insertChild(node);
    else
        roots.append(node);
}

CloudFileNode* CloudFileTree::findFolderByPath(const QString& path) const
{
    for (CloudFileNode* root : roots) {
        if (keyMatches(root->key, path))
            return root;
        if (CloudFileNode* found = searchFolder(root, path))
            return found;
    }
    return nullptr;
}

CloudFileNode* CloudFileTree::findNodeById(int id) const
{
    for (CloudFileNode* root : roots)
        if (CloudFileNode* found = searchId(root, id))
            return found;
    return nullptr;
}
