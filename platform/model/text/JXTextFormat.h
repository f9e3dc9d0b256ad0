#pragma once
// Character and paragraph format of a topic text (value type).
#include "JXColor.h"
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

class JXTextFormat
{
public:
    // text bits of setTextFormat masks
    enum Bits : unsigned {
        Size = 0x10, Family = 0x20, Weight = 0x40, Italic = 0x80, Underline = 0x100,
        StrikeOut = 0x200, TextColor = 0x400, Highlight = 0x800, Alignment = 0x2000,
        AllChar = 0xFFF0, CharBits = 0xFF8, ThemeReset = 0x5F0
    };

    QTextCharFormat charFormat;
    QTextCharFormat blockCharFormat;
    QTextBlockFormat blockFormat;
    int listStyle = 0;        // bullet 0..18
    JXColor textColor;
    QColor foreground;

    JXTextFormat();

    QString family() const { return charFormat.fontFamily(); }
    double pointSize() const;
    int weight() const;       // 50 normal, 75 bold (unset reads 50)
    bool italic() const { return charFormat.fontItalic(); }
    bool underline() const { return charFormat.underlineStyle() != QTextCharFormat::NoUnderline; }
    bool strikeOut() const { return charFormat.fontStrikeOut(); }
    QFont font() const;

    int getHAlign() const;    // 1 left, 2 right, 4 centre, 8 justify
    void setHAlign(int a);
    QTextListFormat toListFormat() const { return listFormatFromBullet(listStyle); }
    static QTextListFormat listFormatFromBullet(int bullet);
    static int bulletFromListFormat(const QTextListFormat& fmt);

    // copy the properties selected by mask (Bits) from o
    void merge(const JXTextFormat& o, unsigned mask);

    bool operator==(const JXTextFormat& o) const;
    bool operator!=(const JXTextFormat& o) const { return !(*this == o); }
};
