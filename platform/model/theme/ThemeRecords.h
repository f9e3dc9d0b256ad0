#pragma once
// Theme records: colour, text, shape and effect themes, and the theme that
// combines them. Each record keeps the XML element it was read from, so
// attributes and children we do not know are written back unchanged.

#include "JXColor.h"
#include <QColor>
#include <QDomElement>
#include <QFont>
#include <QString>
#include <QVector>
#include <array>

class JXPaint;
class JXShapeFormat;
class JXTextFormat;

// Theme levels: 0 main idea, 1 main topic, 2 subtopic, 3 deeper subtopics,
// 4 floating, 5 callout, 6 summary topic, 7 relationship, 8 boundary,
// 9 summary bracket.
namespace ThemeLevel {
enum : int { MainIdea = 0, MainTopic, SubTopic, DeepTopic, Floating, Callout, SummaryTopic,
             Relationship, Boundary, Summary, Count };
}

struct ShapeStyle
{
    int shape = 2;        // topic shape (1-based gallery item)
    int connector = 0;    // connector style 0-9, 11
    double thickness = 0; // taper
};

class ThemeColor
{
public:
    quint16 id = 0;
    QString name;
    // 0 page background, 1 text, 2 main idea, 3 lines, 4-9 branch accents
    std::array<QColor, 10> colors;
    QDomElement raw;

    static QVector<QColor> standardColors();       // the 12 standard panel colours
    QColor getColorByPos(int col, int row) const;   // col 0-11, row 0-6
    int panelColorIndex(const QColor& c) const;     // -1 or 0-95
    QColor accent(int branchIndex) const;           // rainbow / branch colour

    void applyFillFmt(JXPaint& paint) const;        // recolours theme-slot colours
    void applyShapeFmt(JXShapeFormat& fmt, int rainbowIndex, bool cover) const;
    void applyTextFmt(JXTextFormat& fmt, int level, bool cover) const;
};

class ThemeColors
{
public:
    int count() const { return m_list.size(); }
    ThemeColor* clrThemeAt(int i) { return i >= 0 && i < m_list.size() ? &m_list[i] : nullptr; }
    ThemeColor& operator[](int i) { return m_list[i]; }
    ThemeColor* clrThemeByID(int id);
    static ThemeColor* clrThemeByID(ThemeColors& list, int id) { return list.clrThemeByID(id); }
    void append(const ThemeColor& c) { m_list.append(c); }
    void clear() { m_list.clear(); }
    void assign(const ThemeColors& o) { m_list = o.m_list; }
    bool parse(const QString& path);
    bool save(const QString& path) const;
    static QVector<QColor> s_colorPool;   // the colour strip

private:
    QVector<ThemeColor> m_list;
};

class ThemeText
{
public:
    struct Level { QString family; double size = 12; int flags = 0; }; // 1 bold 2 italic 4 underline 8 condensed
    uint id = 0;
    QString name;
    QString family;
    std::array<Level, ThemeLevel::Count> levels;
    QString tag;
    QDomElement raw;

    QFont font(int level) const;
    void applyTextFmt(JXTextFormat& fmt, int kind, int level, bool cover) const;

private:
    // The font last made for each level, with what it was made from: every
    // topic of a level asks for the same one.
    struct MadeFont { QString family; double size = 0; int flags = -1; QFont font; };
    mutable std::array<MadeFont, ThemeLevel::Count> m_made;
};

class ThemeTexts
{
public:
    int count() const { return m_list.size(); }
    ThemeText* textThemeAt(int i) { return i >= 0 && i < m_list.size() ? &m_list[i] : nullptr; }
    ThemeText& operator[](int i) { return m_list[i]; }
    ThemeText* byID(uint id);
    void append(const ThemeText& t) { m_list.append(t); }
    void clear() { m_list.clear(); }
    void assign(const ThemeTexts& o) { m_list = o.m_list; }
    bool remove(int i);
    bool parse(const QString& path);
    bool save(const QString& path) const;
    bool mergeXml(const QString& folder, const QString& tag);

private:
    QVector<ThemeText> m_list;
};

class ThemeShape
{
public:
    uint id = 0;
    std::array<ShapeStyle, ThemeLevel::Count> levels;
    QString tag;
    QDomElement raw;
    void applyShapeTheme(ShapeStyle& style, int kindCode, int kindValue, int level) const;
};

class ThemeShapes
{
public:
    int count() const { return m_list.size(); }
    ThemeShape* at(int i) { return i >= 0 && i < m_list.size() ? &m_list[i] : nullptr; }
    ThemeShape* byID(uint id);
    void append(const ThemeShape& s) { m_list.append(s); }
    void clear() { m_list.clear(); }
    void assign(const ThemeShapes& o) { m_list = o.m_list; }
    bool remove(int i);
    bool parse(const QString& path);
    bool save(const QString& path) const;
    bool mergeXml(const QString& folder);

private:
    QVector<ThemeShape> m_list;
};

class ThemeEffect
{
public:
    struct Level {
        int fillMode = 0;      // 0 solid, 1 light tint, 2 none, 3 gradient
        double lineWidth = 1;
        double cornerRadius = 6;
        int shadow = 0;        // shadow preset
        int lineMode = 0;      // 0 accent, 1 none
        // What a custom theme fixes for the level; invalid or negative =
        // taken from the colour theme and the defaults.
        QColor fillColor, lineColor, branchColor, textColor;
        int lineDash = 0;
        double branchWidth = 0;
        int branchDash = -1;
        int branchArrow = -1;
    };
    uint id = 0;
    QColor background = Qt::white;   // invalid = use the colour theme's background
    std::array<Level, ThemeLevel::Count> levels;
    QString tag;
    QDomElement raw;

    void applyPageFmt(JXShapeFormat& fmt, bool cover) const;
    void applyShapeFmt(JXShapeFormat& fmt, int kindCode, int kindValue, int level, bool cover) const;
};

class ThemeEffects
{
public:
    int count() const { return m_list.size(); }
    ThemeEffect* at(int i) { return i >= 0 && i < m_list.size() ? &m_list[i] : nullptr; }
    ThemeEffect* byID(uint id);
    void append(const ThemeEffect& e) { m_list.append(e); }
    void clear() { m_list.clear(); }
    void assign(const ThemeEffects& o) { m_list = o.m_list; }
    bool remove(int i);
    bool parse(const QString& path);
    bool save(const QString& path) const;
    bool mergeXml(const QString& folder);

private:
    QVector<ThemeEffect> m_list;
};
