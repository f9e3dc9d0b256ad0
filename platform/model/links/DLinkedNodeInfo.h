#pragma once
// Topic-link records; the program's topic-link code reads and writes them.
#include <QMetaType>
#include <QString>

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
        return fileName != o.fileName ? fileName < o.fileName : pageName < o.pageName;
    }
    bool operator==(const DLinkedIndex& o) const
    {
        return fileName == o.fileName && pageName == o.pageName;
    }
};
