#pragma once
// A group of marks (icons) or tags (text marks).

#include "MarkText.h"

#include <QDomElement>
#include <QList>
#include <QStringList>

class JXMarkData;

class JXMarkGroup
{
public:
    explicit JXMarkGroup(bool isTextGroup = false);
    ~JXMarkGroup();
    JXMarkGroup(const JXMarkGroup&) = delete;
    JXMarkGroup& operator=(const JXMarkGroup&) = delete;

    bool m_isLeading = false;  // offered in the Gantt resources menu
    bool m_isResource = false; // the "resource" tag group
    bool m_isText = false;     // tags instead of icons
    bool m_isDocument = false; // comes with a document
    bool m_isShown = true;     // shown in the mark gallery
    bool m_isMerge = false;    // a document group merged into "resource"
    bool m_isMutex = false;    // one mark of the group per topic ("Mutex")

    MarkText name;        // key, unique in a sheet
    MarkText displayName; // caption

    // priority, progress and resource: never deleted, marks fixed.
    bool isFixGroup() const;
    bool isTextGroup() const { return m_isText; }
    bool isExclusive() const { return m_isMutex; }

    int count() const { return m_marks.size(); }
    JXMarkData* markAt(int i) const { return i >= 0 && i < m_marks.size() ? m_marks[i] : nullptr; }
    JXMarkData* markByName(const QString& name) const;
    JXMarkData* markByDisplayName(const QString& displayName) const;
    int indexOf(const JXMarkData* mark) const { return m_marks.indexOf(const_cast<JXMarkData*>(mark)); }
    const QList<JXMarkData*>& marks() const { return m_marks; }

    void clear();
    // Removes and deletes the mark.
    void removeMarkData(JXMarkData* mark);
    // `wanted` when no mark has that name, else wanted + "1", "2", ...
    QString getValidName(const QString& wanted) const;
    // A new mark at the end; null when the name is taken.
    JXMarkData* createMarkData(const QString& name);
    // Removes the mark with that display name (a mark with no display name
    // is matched by its name).
    void deleteDatabyDisName(const QString& displayName);
    bool moveMark(int from, int to);
    // Takes ownership of a mark made elsewhere.
    void appendMark(JXMarkData* mark);
    // Ids of topics carrying marks of the group are forgotten.
    void clearShapeIds();

    // Deep copy; the copy remembers this group's name as its origin.
    JXMarkGroup* clone() const;
    // The group this one was copied from (assignCustomGroup), else its own name.
    QString originName() const { return m_origin.isEmpty() ? QString(name) : m_origin; }
    void setOriginName(const QString& n) { m_origin = n; }

    QDomElement toXml(QDomDocument& doc) const;
    static JXMarkGroup* fromXml(const QDomElement& e);

private:
    QList<JXMarkData*> m_marks;
    QString m_origin;
    QDomElement m_keep;
};
