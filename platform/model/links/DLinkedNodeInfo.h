/*
 * Holds the records for links between topics, with two notions of equality. The record's own ==
 * compares every field, while sameLink asks only whether both describe one link. LinkKey wraps a
 * record so that QSet and QHash use the looser test together with linkHash. registerLinkMetaTypes
 * has to run before a link record or linked-data record crosses a queued connection.
 */
#pragma once
// Topic-link records; the program's topic-link code reads and writes them.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace btdp {

struct DLinkedNodeInfo
{
    int linkClass = 1;        // 0 file link, else topic link
    qint64 fromID = 0;
    qint64 fromPageID = 0;
    qint64 fromFileID = 0;
    qint64 toID = 0;
    qint64 toPageID = 0;
    qint64 toFileID = 0;
    // The run covers startPos up to but not including endPos: 4 and 7 mark the characters 4, 5 and
    // 6.
    int startPos = 0;
    int endPos = 0;
    qint64 id = 0;
    QString userID;
    QString token;

    bool operator==(const DLinkedNodeInfo& o) const
    {
        return linkClass == o.linkClass && fromID == o.fromID && fromPageID == o.fromPageID
            && fromFileID == o.fromFileID && toID == o.toID && toPageID == o.toPageID
            && toFileID == o.toFileID && startPos == o.startPos && endPos == o.endPos
            && id == o.id && userID == o.userID && token == o.token;
    }
};

// The same link as the service stores it: id, userID and token do not count.
inline bool sameLink(const DLinkedNodeInfo& a, const DLinkedNodeInfo& b)
{
    return a.linkClass == b.linkClass && a.fromID == b.fromID && a.fromPageID == b.fromPageID
        && a.fromFileID == b.fromFileID && a.toID == b.toID && a.toPageID == b.toPageID
        && a.toFileID == b.toFileID && a.startPos == b.startPos && a.endPos == b.endPos;
}

// Each field mixed in here is one that sameLink compares, so equal links hash alike; keep to that
// when adding a field. Page ids, endPos and linkClass are left out, which only costs collisions
// that == settles. XOR cancels equal parts: startPos 3, both file ids 10 and topic ids 5 and 6
// give 3 ^ 5 ^ 6 = 0 with seed 0.
inline uint linkHash(const DLinkedNodeInfo& n, uint seed = 0)
{
    return seed ^ uint(n.startPos) ^ uint(quint64(n.toFileID) & 0xFFFFFFFFu) ^ uint(quint64(n.toID) & 0xFFFFFFFFu)
        ^ uint(quint64(n.fromFileID) & 0xFFFFFFFFu) ^ uint(quint64(n.fromID) & 0xFFFFFFFFu);
}

// A link as a set key (sameLink equality).
struct LinkKey
{
    DLinkedNodeInfo node;
    bool operator==(const LinkKey& o) const { return sameLink(node, o.node); }
};
inline uint qHash(const LinkKey& k, uint seed = 0) { return linkHash(k.node, seed); }

struct DoubleLinkedData
{
    int type = -1;            // 0 file, 1 topic
    QString fileName;
    QString pageName;
    qint64 fileID = 0;
    qint64 pageID = 0;
    qint64 shapeID = 0;
    QString text;
    QString keyword;
};

} // namespace btdp

using DLinkedData = btdp::DoubleLinkedData;

struct DLinkedIndex
{
    QString fileName;
    QString pageName;
    bool operator<(const DLinkedIndex& o) const
    {
        // The file name decides first; page names count only within one file. Both tests are
        // case-sensitive, as in ==, so order and equality agree.
        const int byFile = QString::compare(fileName, o.fileName, Qt::CaseSensitive);
        return byFile != 0 ? byFile < 0 : QString::compare(pageName, o.pageName, Qt::CaseSensitive) < 0;
    }
    bool operator==(const DLinkedIndex& o) const
    {
        return fileName == o.fileName && pageName == o.pageName;
    }
};

using DLinkedNodeInfo = btdp::DLinkedNodeInfo;

// The macro specialises a Qt template, so it has to stand outside namespace btdp.
Q_DECLARE_METATYPE(btdp::DLinkedNodeInfo)
Q_DECLARE_METATYPE(btdp::DoubleLinkedData)

namespace btdp {
// Registers the records under the names the queued signals use.
inline void registerLinkMetaTypes()
{
    qRegisterMetaType<btdp::DLinkedNodeInfo>("DLinkedNodeInfo");
    qRegisterMetaType<QList<btdp::DLinkedNodeInfo>>("QList<DLinkedNodeInfo>");
    qRegisterMetaType<btdp::DoubleLinkedData>("DLinkedData");
    qRegisterMetaType<QVector<btdp::DoubleLinkedData>>("QVector<DLinkedData>");
}
} // namespace btdp
