/*
 * Keeps a cloud folder listing as a tree that owns its nodes. parseCloudFileList drops the old
 * tree, makes a root for the listed folder and sends each entry through insertNode, which finds
 * the parent by key and lets insertChild sort the node in. The root has to go in before the
 * entries, or they would find no parent and become roots themselves. Lookups go depth first, a
 * parent before its children, and return pointers that end with the next clear. Share records are
 * a separate flat list, freed together with the tree.
 */
#include "CloudFileTree.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

#include "RuningLog.h"

namespace {

// A closing slash adds an empty part: "ann/a/" counts 3, "ann/a" 2 and an empty text 1.
int keyPartCount(const QString& text)
{
    return text.count(QLatin1Char('/')) + 1;
}

// The key without every occurrence of its first segment.
QString keyWithoutOwner(const QString& key)
{
    // Without a slash indexOf gives -1 and left(-1) is the whole key, so the result would be
    // empty. keyMatches rejects such one-part keys beforehand.
    const QString first = key.left(key.indexOf(QLatin1Char('/')));
    QString out = key;
    if (!first.isEmpty())
        out.remove(first);
    return out;
}

// Seconds since 1970 as unsigned; an invalid time sorts last.
quint64 nodeSortSeconds(const QDateTime& time)
{
    // A time before 1970 is negative and wraps to a huge unsigned value, so it sorts near the end
    // too.
    return time.isValid() ? quint64(time.toSecsSinceEpoch()) : std::numeric_limits<quint64>::max();
}

QString jsonText(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

int jsonWholeInt(const QJsonValue& v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (d != double(qint64(d)) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return 0;
    return int(d);
}

void deleteNodes(QList<CloudFileNode*>& nodes)
{
    // qDeleteAll leaves the dead pointers in the list, hence the clear after it.
    qDeleteAll(nodes);
    nodes.clear();
}

// The first match wins, so a node hides equal ones deeper down or later in the list. A null entry
// is skipped.
template <typename Pred>
CloudFileNode* findPreOrder(const QList<CloudFileNode*>& level, const Pred& pred)
{
    for (CloudFileNode* node : level) {
        if (!node)
            continue;
        if (pred(node))
            return node;
        if (CloudFileNode* below = findPreOrder(node->children, pred))
            return below;
    }
    return nullptr;
}

int countTreeNodes(const QList<CloudFileNode*>& level)
{
    int n = 0;
    for (const CloudFileNode* node : level)
        n += node ? 1 + countTreeNodes(node->children) : 0;
    return n;
}

} // namespace

CloudFileNode::~CloudFileNode()
{
    deleteNodes(children);
}

// Takes ownership of the node. A repeated name deletes it at once, so the caller must not use the
// pointer afterwards.
void CloudFileNode::insertChild(CloudFileNode* node)
{
    if (!node)
        return;
    // The children are already folders first and sorted by time, so counts serve as positions.
    // With folders at 10 and 30 and files at 5 and 20, a new folder at 20 goes to index 1 and a
    // new file at 20 to 2 + 2 = 4, behind its equal.
    int folders = 0;
    int foldersBefore = 0;
    int filesBefore = 0;
    node->sortTime = nodeSortSeconds(node->lastModified);
    const quint64 at = node->sortTime;
    for (const CloudFileNode* child : qAsConst(children)) {
        // Files and folders share one set of names here, compared with case.
        if (child->name == node->name) {
            delete node;
            return;
        }
        const bool notLater = child->sortTime <= at;
        if (child->isFolder) {
            ++folders;
            if (node->isFolder && notLater)
                ++foldersBefore;
        } else if (!node->isFolder && notLater) {
            ++filesBefore;
        }
    }
    // Only a folder with an owner nickname hands its ownerName down; otherwise the node keeps its
    // own.
    if (!ownerNickName.isEmpty())
        node->ownerName = ownerName;
    children.insert(node->isFolder ? foldersBefore : folders + filesBefore, node);
}

CloudFileTree::~CloudFileTree()
{
    clear();
}

void CloudFileTree::clear()
{
    deleteNodes(roots);
    qDeleteAll(shareFiles);
    shareFiles.clear();
}

void CloudFileTree::insertNode(CloudFileNode* node)
{
    if (!node)
        return;
    // "ann/Personal/a/" splits with an empty last part, so the name is the part before it, "a".
    const QStringList parts = node->key.split(QLatin1Char('/'));
    node->name = parts.last();
    if (node->name.isEmpty() && parts.size() >= 2)
        node->name = parts.at(parts.size() - 2);
    // A folder's closing slash is cut along with its name: "ann/Personal/a/" loses 2 characters,
    // "ann/Personal/x.rmfx" loses 6, and both give the parent "ann/Personal/".
    const bool closed = node->key.endsWith(QLatin1Char('/')) && !node->name.isEmpty();
    const int cut = node->name.size() + (closed ? 1 : 0);
    // A one-part key is its own parent path, which keyMatches never accepts, so such a node
    // becomes a root.
    const QString parentPath = node->key.size() > node->name.size() ? node->key.left(node->key.size() - cut) : node->key;
    if (CloudFileNode* parent = findFolderByPath(parentPath))
        parent->insertChild(node);
    else
        roots.append(node);
}

bool CloudFileTree::keyMatches(const QString& key, const QString& path)
{
    if (keyPartCount(key) < 2 || keyPartCount(path) < 2)
        return false;
    // "ann/Personal/a/" and "bob/Personal/a/" match, as both reduce to "/Personal/a/".
    return key == path || keyWithoutOwner(key) == keyWithoutOwner(path);
}

CloudFileNode* CloudFileTree::folderBelow(CloudFileNode* node, const QString& path) const
{
    // A node with a one-part key ends the search of its whole branch.
    if (!node || keyPartCount(node->key) < 2 || keyPartCount(path) < 2)
        return nullptr;
    if (node->isFolder && keyMatches(node->key, path))
        return node;
    for (CloudFileNode* child : qAsConst(node->children))
        if (CloudFileNode* found = folderBelow(child, path))
            return found;
    return nullptr;
}

CloudFileNode* CloudFileTree::findFolderByPath(const QString& path) const
{
    for (CloudFileNode* root : roots) {
        if (!root)
            continue;
        if (keyMatches(root->key, path))
            return root;
        if (CloudFileNode* found = folderBelow(root, path))
            return found;
    }
    return nullptr;
}

CloudFileNode* CloudFileTree::nodeAtLevel(const QList<CloudFileNode*>& level, const QString& path) const
{
    for (CloudFileNode* node : level) {
        if (!node)
            continue;
        // A file key has no closing slash, so one is dropped from the path for comparing with
        // files. Folders are compared with the path as given and need the slash. The recursion
        // passes the unchanged path on.
        QString wanted = path;
        if (!node->isFolder) {
            if (path.isEmpty())
                return nullptr;
            if (wanted.endsWith(QLatin1Char('/')))
                wanted.chop(1);
        }
        if (keyPartCount(node->key) < 2 || keyPartCount(wanted) < 2)
            continue;
        if (keyMatches(node->key, wanted))
            return node;
        if (CloudFileNode* found = nodeAtLevel(node->children, path))
            return found;
    }
    return nullptr;
}

CloudFileNode* CloudFileTree::findNodeByPath(const QString& path) const
{
    return nodeAtLevel(roots, path);
}

CloudFileNode* CloudFileTree::findNodeByName(const QString& name) const
{
    return findPreOrder(roots, [&name](const CloudFileNode* n) { return n->name == name; });
}

CloudFileNode* CloudFileTree::findNodeById(int id) const
{
    // Ids default to -1, so a search for -1 returns the first node that was given none.
    return findPreOrder(roots, [id](const CloudFileNode* n) { return n->id == id; });
}

CloudFileNode* CloudFileTree::findFileInFolder(const QString& folderPath, const QString& fileName) const
{
    const CloudFileNode* folder = findNodeByPath(folderPath);
    if (!folder)
        return nullptr;
    QString bare = fileName;
    // Each ".rmfx" goes, wherever it stands in the name: "Plan.RMFX" also finds a child called
    // "Plan".
    bare.remove(QStringLiteral(".rmfx"), Qt::CaseInsensitive);
    for (CloudFileNode* child : folder->children)
        if (child && (child->name == fileName || child->name == bare))
            return child;
    return nullptr;
}

int CloudFileTree::nodeCount() const
{
    return countTreeNodes(roots);
}

void CloudFileTree::parseCloudFileList(const QJsonDocument& reply, const QString& owner)
{
    if (owner.isEmpty())
        return;
    const QJsonValue dataValue = reply.object().value(QStringLiteral("data"));
    // A null "data" leaves the old tree standing. A missing one is undefined rather than null and
    // goes on as an empty listing.
    if (dataValue.isNull())
        return;
    const QJsonObject data = dataValue.toObject();
    const QJsonValue files = data.value(QStringLiteral("files"));
    const QJsonValue folders = data.value(QStringLiteral("folders"));

    // A listing below a team folder keeps the team's name.
    QString label;
    // The name has to be copied before clear() deletes the nodes. "ann/Team/x/" splits into four
    // parts, and the second to last, "x", is looked up.
    const QStringList prefixParts = currentPrefix.split(QLatin1Char('/'));
    if (prefixParts.size() > 2)
        if (const CloudFileNode* named = findNodeByName(prefixParts.at(prefixParts.size() - 2)))
            label = named->teamName;

    // From here the old tree is gone: a first key of fewer than three parts leaves the tree empty
    // and currentPrefix unchanged.
    clear();

    QString listed;
    const QJsonArray folderList = folders.toArray();
    const QJsonArray fileList = files.toArray();
    if (folders.isArray() && !folderList.isEmpty()) {
        listed = jsonText(folderList.first().toObject(), "prefix");
        const QStringList parts = listed.split(QLatin1Char('/'));
        if (parts.size() < 3)
            return;
        // The listed folder is the parent of the first entry: "ann/Personal/a/" loses "a" and its
        // slash and gives "ann/Personal/".
        listed.chop(parts.at(parts.size() - 2).size() + 1);
    } else if (files.isArray() && !fileList.isEmpty()) {
        listed = jsonText(fileList.first().toObject(), "key");
        const QStringList parts = listed.split(QLatin1Char('/'));
        if (parts.size() < 3)
            return;
        listed.chop(parts.last().size());
    } else {
        // An empty listing names no folder, so the current one is kept, or the owner's Personal
        // folder when there is none yet.
        listed = currentPrefix.isEmpty() ? owner + QStringLiteral("/Personal/") : currentPrefix;
    }

    auto* root = new CloudFileNode;
    root->isFolder = true;
    root->key = listed;
    root->teamName = label;
    currentPrefix = listed;
    insertNode(root);

    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < folderList.size(); ++i) {
        auto* node = new CloudFileNode;
        node->isFolder = true;
        node->key = jsonText(folderList.at(i).toObject(), "prefix");
        node->ownerName = owner;
        node->teamName = label;
        // No time is read for folders. One more second for each keeps them in the service's order
        // when insertChild sorts by time.
        node->lastModified = now.addSecs(i);
        insertNode(node);
    }
    for (const QJsonValue& entry : fileList) {
        const QJsonObject o = entry.toObject();
        const QString key = jsonText(o, "key");
        // Files with another ending are left out of the tree. Without a slash the whole key is
        // tested, as -1 + 1 is 0.
        if (!key.mid(key.lastIndexOf(QLatin1Char('/')) + 1).endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            continue;
        auto* node = new CloudFileNode;
        node->key = key;
        node->ownerName = owner;
        node->teamName = label;
        node->size = jsonWholeInt(o.value(QStringLiteral("size")));
        // A text that does not parse gives an invalid time, which sorts the file last.
        node->lastModified = QDateTime::fromString(jsonText(o, "lastModified"), Qt::ISODateWithMs).toLocalTime();
        node->eTag = jsonText(o, "eTag");
        node->type = jsonText(o, "type");
        node->storageSize = jsonText(o, "storageSize");
        const QString publish = o.value(QStringLiteral("publish")).toString();
        node->isPublished = publish == QLatin1String("visible") || publish == QLatin1String("pass");
        if (node->isPublished) {
            node->workId = o.value(QStringLiteral("work_id")).toInt(0);
            // The price is read as a string: "9.90" means paid, while "0" or a text that is no
            // number does not.
            node->isPaid = jsonText(o, "price").toDouble() > 0;
        }
        insertNode(node);
    }
}

ShareFileRecord* CloudFileTree::findShareFileByName(const QString& path) const
{
    // Only the last suffix is dropped: "dir/a.b.rmfx" looks for the title "a.b".
    const QString base = QFileInfo(path).completeBaseName();
    for (ShareFileRecord* r : shareFiles)
        if (r && r->title == base)
            return r;
    RuningLog::log(QStringLiteral("findShareFileByName-----notfind"));
    return nullptr;
}

ShareFileRecord* CloudFileTree::findShareFileByPath(const QString& path) const
{
    for (ShareFileRecord* r : shareFiles)
        if (r && r->obj == path)
            return r;
    RuningLog::log(QStringLiteral("findShareFileByPath-----notfind"));
    return nullptr;
}

int CloudFileTree::findShareIDByName(const QString& name) const
{
    // Here the name is compared with the title as it stands; -1 means no record.
    for (const ShareFileRecord* r : shareFiles)
        if (r && r->title == name)
            return r->id;
    RuningLog::errorLog(QStringLiteral("findShareIDByName-----notfind"));
    return -1;
}

bool CloudFileTree::hasShareFileNamed(const QString& fileName) const
{
    for (const ShareFileRecord* r : shareFiles)
        if (r && r->title + QStringLiteral(".rmfx") == fileName)
            return true;
    return false;
}
