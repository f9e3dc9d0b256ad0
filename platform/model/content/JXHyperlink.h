/*
 * Defines a link record with several address forms, and a sheet that holds such links by raw
 * pointer in a fixed order. The sheet's copy constructor and assignment both run through assign
 * and its destructor through clear, so those two methods decide who owns the links.
 */
#pragma once
#include <QString>
#include <QVector>

class JXDocument;

class JXHyperlink
{
public:
    int id = 0;
    int type = 0;              // 0 unset, 1 page/topic, 2 file, 3 web, 4 folder, 5 cloud, 6 page/topic
    bool isDefault = false;
    QString name;
    QString description;
    QString address;
    QString subAddress;        // "<pageId>?<topicId>"
    QString relativePath;      // "../" = no relative form
    QString cloudRef;
    QString extraInfo;

    int hyperlinkType() const;
    // An empty string and a bare "../" both count as no relative form, so "../" gives false while
    // "../maps/a.rmfx" gives true.
    bool isRelativePath() const { return !relativePath.isEmpty() && relativePath != QLatin1String("../"); }
    QString linkedShapeName(JXDocument* doc) const;
    QString updateReleatPath(JXDocument* doc);
    QString addressReal(JXDocument* doc, bool = false) const;
    QString getWebPageUrl() const;
    void setType(int t) { type = t; }
    void setName(const QString& n) { name = n; }
    void setTarget(const QString& addr, const QString& sub) { address = addr; subAddress = sub; }
    // page and topic ids of a type 1/6 target (0 when absent)
    bool targetIds(uint& pageId, uint& topicId) const;
    bool operator==(const JXHyperlink& o) const;
};

class JXHyperlinkSheet
{
public:
    JXHyperlinkSheet() = default;
    JXHyperlinkSheet(const JXHyperlinkSheet& o) { assign(o); }
    JXHyperlinkSheet& operator=(const JXHyperlinkSheet& o) { assign(o); return *this; }
    ~JXHyperlinkSheet() { clear(); }

    int count() const { return m_links.size(); }
    // An index outside 0 to count() - 1 gives null, so the result has to be checked before use.
    JXHyperlink* getAt(int i) const { return i >= 0 && i < m_links.size() ? m_links[i] : nullptr; }
    int idToIndex(int id) const;
    JXHyperlink* autoAddHyperlink();           // null when 99 exist
    void append(JXHyperlink* link) { m_links.append(link); }
    bool deleteHyperlink(int i);
    void exchange(int i, int j);
    void assign(const JXHyperlinkSheet& o);
    void clear();
    bool operator==(const JXHyperlinkSheet& o) const;
private:
    // Holds pointers, so a plain member copy would make two sheets share the same links.
    QVector<JXHyperlink*> m_links;
};
