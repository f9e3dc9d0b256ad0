#pragma once
// One mark (icon) or tag (text) of a mark group.

#include "MarkText.h"

#include <QDomElement>
#include <QList>
#include <QPixmap>

class JXMarkGroup;

class JXMarkData
{
public:
    JXMarkData(JXMarkGroup* group, const QString& name);

    MarkText name;        // key inside the group
    MarkText displayName; // label shown
    // Picture: ":/marks/..." resource, a path relative to the configuration
    // folder ("Marks/x.png") or an absolute path. Empty for tags.
    MarkText path;
    double percent = 0;   // progress fraction (progress group)
    // Ids of the topics of the active page that carry this mark (see
    // topicIds(), which first brings them up to date).
    QList<uint> shapeIds;

    QString groupName() const;
    JXMarkGroup* group() const { return m_group; }
    const QList<uint>& topicIds() const;
    int shapeCount() const { return topicIds().size(); }
    void addShapeId(uint id);
    void removeShapeId(uint id);

    // The icon (64 x 64); a tag renders its display name.
    QPixmap pixmap() const;
    // The absolute file (or resource) path of the picture.
    QString filePath() const;
    static QString resolvePath(const QString& path);

    // Deep copy; the copy remembers this mark's name as its origin.
    JXMarkData* clone(JXMarkGroup* group) const;
    QString originName() const { return m_origin.isEmpty() ? QString(name) : m_origin; }

    // Element form shared by "marksheet.xml" and documents; unknown
    // attributes and children are kept.
    QDomElement toXml(QDomDocument& doc) const;
    static JXMarkData* fromXml(JXMarkGroup* group, const QDomElement& e);

    static constexpr int PixmapSize = 64;

private:
    friend class JXMarkGroup;
    JXMarkGroup* m_group;
    QDomElement m_keep;
    QString m_origin;
    mutable QPixmap m_cache;
    mutable QString m_cacheKey;
};
