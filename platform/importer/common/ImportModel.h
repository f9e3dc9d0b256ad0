#pragma once
// The neutral map every reader fills before anything touches a document:
// a file is read and checked whole, then built in one pass.
#include "JXTaskInfo.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

struct ImpLink
{
    enum Kind { Web, File, Topic };
    Kind kind = Web;
    QString address;      // URL or file path
    QString targetId;     // foreign id of the target topic (Topic)
    QString name;
};

struct ImpResource
{
    QString name;         // file name shown
    QString suffix;       // "png", "jpg", ...
    QByteArray bytes;
};

struct ImpTopic
{
    QString id;                       // foreign id ("" = none)
    QString text;                     // plain text, or HTML when textIsHtml
    bool textIsHtml = false;
    QString noteHtml;                 // note as HTML
    QVector<ImpLink> links;
    QVector<QPair<QString, QString>> marks;   // (group, mark) of our built-in groups
    QStringList tags;                 // text marks
    QStringList resources;            // task resources (tags of the "resource" group)
    bool folded = false;
    int side = 0;                     // first level: 1 right, -1 left, 0 not given
    QColor textColor, fillColor, lineColor;
    QString fontFamily;
    double fontSize = 0;              // points, 0 = theme
    int bold = -1, italic = -1;       // -1 = theme
    int layoutCode = 0;               // 0 = inherit
    int numberingStyle = -1;          // numbering of the sub-topics: -1 = none given, else 0..8
    int numberingDepth = 1;           // levels below the topic that are numbered (200 = all)
    std::unique_ptr<ImpResource> picture;
    std::vector<std::unique_ptr<ImpResource>> attachments;
    bool hasTask = false;
    JXTaskInfo task;
    QPointF freePos;                  // floating topics: position relative to the main idea
    bool hasFreePos = false;
    std::vector<std::unique_ptr<ImpTopic>> children;
    std::vector<std::unique_ptr<ImpTopic>> callouts;
};

struct ImpRelation
{
    QString fromId, toId;
    QString title;
};

struct ImpBoundary
{
    bool summary = false;
    QStringList topicIds;             // spanned sibling topics (foreign ids)
    QString title;                    // boundary title
    std::unique_ptr<ImpTopic> summaryTopic;
};

struct ImpSheet
{
    QString name;
    std::unique_ptr<ImpTopic> root;
    std::vector<std::unique_ptr<ImpTopic>> floating;
    QVector<ImpRelation> relations;
    std::vector<std::unique_ptr<ImpBoundary>> boundaries;
    int layoutCode = 0;               // page layout, 0 = keep the document's
    QColor canvas = Qt::white;        // what the source shows topics without a fill on
};

struct ImpMap
{
    std::vector<std::unique_ptr<ImpSheet>> sheets;
    QStringList warnings;             // parts that had no home and were dropped
    int topicCount() const;
};

// Counts and limits while a reader builds the tree.
class ImpBudget
{
public:
    // false once the topic limit is passed
    bool addTopic() { return ++m_topics <= kLimit(); }
    int topics() const { return m_topics; }
    static int kLimit();
private:
    int m_topics = 0;
};
