// The topic outline of a publish package ("outline.json").
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

// Works depth first: a child's whole subtree is finished before it goes into the array. level
// counts from 0 at a top topic.
QJsonObject outlineTopicEntry(const JXMMShape* topic, int level)
{
    QJsonArray children;
    for (int i = 0; i < topic->subShapeNum(); ++i)
        if (const JXMMShape* sub = topic->subShapeAt(i))
            children.append(outlineTopicEntry(sub, level + 1));
    QJsonObject entry;
    // JSON numbers are read as doubles, which hold whole ids exactly up to 2^53.
    entry.insert(QStringLiteral("id"), double(topic->id()));
    entry.insert(QStringLiteral("text"), topic->plainText());
    entry.insert(QStringLiteral("level"), level);
    entry.insert(QStringLiteral("children"), children);
    return entry;
}

bool writeOutlineFile(const QString& path, const QJsonArray& pages)
{
    if (path.isEmpty())
        return false;
    QJsonObject root;
    root.insert(QStringLiteral("pages"), pages);
    // QSaveFile writes to a temporary file and replaces path only in commit(). A failed write
    // makes commit() return false, so an older outline survives and the caller still learns of it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

} // namespace

QJsonObject JXPage::topicOutline() const
{
    QJsonArray topics;
    for (const JXMMShape* top : topMMShapes())
        topics.append(outlineTopicEntry(top, 0));
    QJsonObject page;
    page.insert(QStringLiteral("id"), double(id()));
    page.insert(QStringLiteral("name"), name());
    page.insert(QStringLiteral("topics"), topics);
    return page;
}

// Wraps the one page in an array, so the file has the same shape as the one for all pages.
bool JXPage::publishTopicOutline(const QString& path) const
{
    return writeOutlineFile(path, QJsonArray{topicOutline()});
}

// Pages keep the order of m_pages; without pages the file holds an empty array.
bool JXDocument::publishTopicOutlineForAllPages(const QString& path) const
{
    QJsonArray pages;
    for (const JXPage* page : m_pages)
        pages.append(page->topicOutline());
    return writeOutlineFile(path, pages);
}
