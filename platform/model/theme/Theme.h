#pragma once
// A theme: colour theme + text theme + shape theme + effect theme + rainbow
// mode + line effect + background. Themes resolve their parts through the
// theme manager.

#include "ThemeRecords.h"
#include <QDomElement>
#include <QString>
#include <QVector>

class Theme
{
public:
    uint id = 0;
    uint colorId = 1;
    uint textId = 41;
    uint shapeId = 41;
    uint effectId = 41;
    int rainbow = 0;         // 0 off, 1 rainbow, 2 symmetrical, 3 alternate
    int effectIndex = 0;     // 0 normal, 1 hand-drawn
    int background = 1;      // 1, or 100 + picture number
    QString tag;
    QDomElement raw;

    QString name() const { return m_name; }
    void setName(const QString& n) { m_name = n; }
    ThemeEffect* effectTheme() const;
    ThemeColor* colorTheme() const;
    ThemeShape* shpTheme() const;
    ThemeText* textTheme() const;
    JXTextFormat defaultTextFormat() const;
    uint effectRecordId() const { return effectId; }
    bool isCustom() const { return id > 10000; }

private:
    QString m_name;
};

class Themes
{
public:
    int count() const { return m_list.size(); }
    Theme* themeAt(int i) { return i >= 0 && i < m_list.size() ? &m_list[i] : nullptr; }
    Theme* themeByID(uint id);
    int indexOfId(uint id) const;
    void append(const Theme& t);
    bool remove(int i);
    bool removeById(uint id);   // custom ids (> 10000) only
    void clear() { m_list.clear(); }
    void assign(const Themes& o) { m_list = o.m_list; }
    bool parse(const QString& path);
    bool save(const QString& path) const;
    bool mergeXml(const QString& folder, const QString& tag);
    Theme* defaultTheme() { return m_list.isEmpty() ? nullptr : &m_list[0]; }
    int effectUsedCount(uint id) const;
    int shapeUsedCount(uint id) const;
    int textUsedCount(uint id) const;
    static uint s_themeMaxID;

private:
    QVector<Theme> m_list;
};
