#include "JXTextFormat.h"
#include "JXFormatUtil.h"

JXTextFormat::JXTextFormat()
{
    blockFormat.setAlignment(Qt::AlignHCenter);
}

double JXTextFormat::pointSize() const
{
    return charFormat.hasProperty(QTextFormat::FontPointSize) ? charFormat.fontPointSize() : 12.0;
}

int JXTextFormat::weight() const
{
    return charFormat.hasProperty(QTextFormat::FontWeight) ? charFormat.fontWeight() : 50;
}

QFont JXTextFormat::font() const
{
    QFont f = charFormat.font();
    if (!charFormat.hasProperty(QTextFormat::FontPointSize))
        f.setPointSizeF(12.0);
    return f;
}

int JXTextFormat::getHAlign() const
{
    const Qt::Alignment a = blockFormat.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        return 2;
    if (a & Qt::AlignHCenter)
        return 4;
    if (a & Qt::AlignJustify)
        return 8;
    return 1;
}

void JXTextFormat::setHAlign(int a)
{
    Qt::Alignment al = Qt::AlignLeft;
    if (a == 2) al = Qt::AlignRight;
    else if (a == 4) al = Qt::AlignHCenter;
    else if (a == 8) al = Qt::AlignJustify;
    blockFormat.setAlignment(al);
}

QTextListFormat JXTextFormat::listFormatFromBullet(int bullet)
{
    QTextListFormat f;
    static const QTextListFormat::Style styles[] = {
        QTextListFormat::ListDisc, QTextListFormat::ListDisc, QTextListFormat::ListCircle,
        QTextListFormat::ListSquare, QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha,
        QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
    if (bullet <= 0 || bullet > 18)
        return f;
    f.setStyle(styles[bullet <= 8 ? bullet : (bullet - 8) % 8 + 1]);
    f.setProperty(QTextFormat::UserProperty + 1, bullet);
    return f;
}

int JXTextFormat::bulletFromListFormat(const QTextListFormat& fmt)
{
    if (fmt.hasProperty(QTextFormat::UserProperty + 1))
        return fmt.intProperty(QTextFormat::UserProperty + 1);
    switch (fmt.style()) {
    case QTextListFormat::ListDisc: return 1;
    case QTextListFormat::ListCircle: return 2;
    case QTextListFormat::ListSquare: return 3;
    case QTextListFormat::ListDecimal: return 4;
    case QTextListFormat::ListLowerAlpha: return 5;
    case QTextListFormat::ListUpperAlpha: return 6;
    case QTextListFormat::ListLowerRoman: return 7;
    case QTextListFormat::ListUpperRoman: return 8;
    default: return 0;
    }
}

static void copyProp(QTextCharFormat& to, const QTextCharFormat& from, int prop)
{
    if (from.hasProperty(prop))
        to.setProperty(prop, from.property(prop));
    else
        to.clearProperty(prop);
}

void JXTextFormat::merge(const JXTextFormat& o, unsigned mask)
{
    if (mask & Size) copyProp(charFormat, o.charFormat, QTextFormat::FontPointSize);
    if (mask & Family) {
        copyProp(charFormat, o.charFormat, QTextFormat::FontFamily);
        copyProp(charFormat, o.charFormat, QTextFormat::FontFamilies);
    }
    if (mask & Weight) copyProp(charFormat, o.charFormat, QTextFormat::FontWeight);
    if (mask & Italic) copyProp(charFormat, o.charFormat, QTextFormat::FontItalic);
    if (mask & Underline) {
        copyProp(charFormat, o.charFormat, QTextFormat::TextUnderlineStyle);
        copyProp(charFormat, o.charFormat, QTextFormat::FontUnderline);
    }
    if (mask & StrikeOut) copyProp(charFormat, o.charFormat, QTextFormat::FontStrikeOut);
    if (mask & TextColor) {
        textColor = o.textColor;
        foreground = o.foreground;
        copyProp(charFormat, o.charFormat, QTextFormat::ForegroundBrush);
    }
    if (mask & Highlight) copyProp(charFormat, o.charFormat, QTextFormat::BackgroundBrush);
    if (mask & Alignment) {
        blockFormat.setAlignment(o.blockFormat.alignment());
        listStyle = o.listStyle;
    }
}

bool JXTextFormat::operator==(const JXTextFormat& o) const
{
    return charFormat == o.charFormat && blockCharFormat == o.blockCharFormat
        && blockFormat == o.blockFormat && listStyle == o.listStyle
        && jxSameColor(textColor, o.textColor) && foreground == o.foreground;
}
