#pragma once
// The program-wide mark groups, kept in "marksheet.xml"; documents add
// groups of their own (JXDocument::markGroups).

#include <QDomElement>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QList>
#include <QStringList>

class JXDocument;
class JXMark;
class JXMarkData;
class JXPage;
class JXMarkGroup;

class JXMarkSheet
{
public:
    JXMarkSheet() = default;
    ~JXMarkSheet();
    JXMarkSheet(const JXMarkSheet&) = delete;
    JXMarkSheet& operator=(const JXMarkSheet&) = delete;

    static JXMarkSheet& getInstance();
    static bool s_isLoaded;
    // Caption pattern of new groups ("Group %1"); the program sets the translation.
    static QString s_groupNameFormat;

    // Reads configPath(fileName); a missing file gives the built-in groups, a
    // damaged one is moved aside to "<fileName>.bad". The fixed groups are
    // always present afterwards.
    bool load(const QString& fileName = QStringLiteral("marksheet.xml"));
    bool save(const QString& fileName = QStringLiteral("marksheet.xml"));
    // The built-in groups (priority, progress, flag, star, smiley, people,
    // arrow, symbol, resource).
    void createBuiltInGroups();
    static QString builtInDisplayName(const QString& group);

    // Empties the sheet; del deletes the groups (else the caller owns them).
    void clear(bool del = true);
    // Deletes pictures in configDir("Marks") that no mark of the sheet uses.
    void clearUserFolder();

    // Icon groups before text groups, otherwise in order.
    void order();
    int count() const { return m_groups.size(); }
    JXMarkGroup* groupAt(int i) const { return i >= 0 && i < m_groups.size() ? m_groups[i] : nullptr; }
    const QList<JXMarkGroup*>& markGroups() const { return m_groups; }
    QStringList groupNames() const;
    JXMarkGroup* groupByName(const QString& name) const;
    JXMarkData* markByName(const QString& group, const QString& mark) const;
    // Looks in the sheet, then in the document's own groups.
    JXMarkData* findMark(const QString& group, const QString& mark, const JXDocument* doc) const;

    // The document's own groups (none for null).
    static QList<JXMarkGroup*> documentGroups(const JXDocument* doc);
    // User groups, then the document's groups whose name is no user group.
    QList<JXMarkGroup*> docMarkGroupSheet(const JXDocument* doc) const;

    // Takes ownership; a name already used is made unique.
    void addMarkGroup(JXMarkGroup* group);
    // Removes and deletes the group.
    void removeMarkGroup(JXMarkGroup* group);
    bool markMoveUp(const QString& group, const QString& markName);
    bool markMoveDown(const QString& group, const QString& markName);

    bool isExistGroupDisplyName(const QString& text) const;
    QString validGroupDisplayName() const;
    QString validGroupName(const QString& wanted) const;

    // Fills this (empty) working copy for a manager dialog: copies of the
    // user groups of that kind (tag groups when isText), then copies of the
    // document's groups of that kind, flagged as document groups.
    void assignCustomGroup(JXMarkSheet& src, const JXDocument* doc, bool isText);
    // Takes over a manager's result: renamed, added and deleted groups and
    // marks, pictures and flags. Topics of the open documents that carried a
    // deleted mark lose it; renamed marks are renamed on the topics.
    // Raises view event 17 on the documents it changed.
    void modifyGroup(JXMarkSheet& working, const QStringList& namesAtStart);
    // Merges a document group of this sheet into its "resource" group.
    JXMarkGroup* mergeResource(JXMarkGroup* docGroup);
    // Turns a document group of this sheet into a user group.
    JXMarkGroup* copyDocumentGroup(JXMarkGroup* docGroup);

    // Forgets every mark's topic ids (before the active page's marks are counted again).
    void clearShapeIds();

    // The topic ids of the marks follow one page: the page the view shows.
    // Counts that page's marks again (null: every list empty).
    static void countShapeIds(JXPage* page);
    // Counts again when the shown page is not the counted one.
    static void ensureShapeIds();
    // The next ensureShapeIds counts again.
    static void invalidateShapeIds();
    static JXPage* countedPage();
    // A mark entered (added true) or left a page.
    static void markMoved(JXPage* page, JXMark* mark, bool added);

    // A mark as (group name, mark name).
    using MarkKey = QPair<QString, QString>;
    // Removes the marks in `removed` from the topics of every open document
    // and renames those in `renamed`; raises view event 17 once per view.
    static void applyToOpenDocuments(const QSet<MarkKey>& removed, const QHash<MarkKey, MarkKey>& renamed);

private:
    void ensureFixedGroups();
    QString keepPicture(const QString& path) const;

    QList<JXMarkGroup*> m_groups;
    QList<QDomElement> m_unknown; // unknown top-level elements of the file
};
