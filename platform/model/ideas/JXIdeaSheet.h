#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class JXIdeaGroup
{
public:
    QString colorName;
    QStringList ideas;
    bool isEmpty() const { return ideas.isEmpty(); }
    int count() const { return ideas.size(); }
    QString ideaStrAt(int i) const { return i >= 0 && i < ideas.size() ? ideas[i] : QString(); }
    bool operator==(const JXIdeaGroup& o) const { return colorName == o.colorName && ideas == o.ideas; }
};

class JXIdeaSheet
{
public:
    static const QStringList s_colorNames;
    int count() const { return m_groups.size(); }
    JXIdeaGroup* groupAt(int i) { return i >= 0 && i < m_groups.size() ? &m_groups[i] : nullptr; }
    const JXIdeaGroup* groupAt(int i) const { return i >= 0 && i < m_groups.size() ? &m_groups[i] : nullptr; }
    JXIdeaGroup* groupByColor(const QString& name);
    // Colour of colour group i of the configured list; the first default
    // colour for an index the list does not cover.
    QString clrName(int i) const;
    // Colour of the group holding the idea; empty when no group holds it.
    QString colorOf(const QString& text) const;
    void addIdea(const QString& colour, const QString& text);
    void renameIdea(const QString& oldText, const QString& newText);
    void removeIdea(const QString& text);
    bool containsIdea(const QString& text) const;
    // Puts an idea at `index` of the group of `colour`; a missing group is
    // made at position `group` (both clamped to what exists).
    void insertIdea(const QString& colour, int group, int index, const QString& text);
    void clear() { m_groups.clear(); }
    bool operator==(const JXIdeaSheet& o) const { return m_groups == o.m_groups; }
private:
    QVector<JXIdeaGroup> m_groups;
};

// Ideas that leave a sheet with one undo step and the places they had there,
// so that undo puts each back into its colour group at its position.
class JXIdeaRemoval
{
public:
    JXIdeaRemoval() = default;
    // Where `texts` stand in `sheet` when removed one after another as
    // removeIdea does; texts the sheet does not hold are left out.
    JXIdeaRemoval(const JXIdeaSheet& sheet, const QStringList& texts);
    bool isEmpty() const { return m_places.isEmpty(); }
    QStringList texts() const;
    void removeFrom(JXIdeaSheet& sheet) const;
    void restoreTo(JXIdeaSheet& sheet) const;

private:
    struct Place
    {
        QString colour;
        int group;
        int index;
        QString text;
    };
    QVector<Place> m_places;
};
