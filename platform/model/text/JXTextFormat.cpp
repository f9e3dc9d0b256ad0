/*
 * Translates between small integer codes and Qt's text formats, and merges and compares whole
 * formats. A property missing from a Qt format means "not set", and that difference is kept: the
 * getters supply defaults for it, and merge copies the absence too. Both bullet conversions read
 * the same table, whose index is the bullet code.
 */
#include "JXTextFormat.h"
#include "JXFormatUtil.h"

namespace {
// One centred block format that every new text shares until it changes its own:
// a map of many topics holds one copy, not one per topic.
const QTextBlockFormat& centredBlock()
{
    // Built once on first use. Qt formats are implicitly shared, so copies point to the same data
    // until one of them is changed.
    static const QTextBlockFormat block = [] {
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        return f;
    }();
    return block;
}
} // namespace

// A new format is therefore centred, and getHAlign() returns 4 for it.
JXTextFormat::JXTextFormat() : blockFormat(centredBlock())
{
}

double JXTextFormat::pointSize() const
{
    // Qt reports 0 for a size that is not set, hence the test and the default of 12.
    return charFormat.hasProperty(QTextFormat::FontPointSize) ? charFormat.fontPointSize() : 12.0;
}

int JXTextFormat::weight() const
{
    return charFormat.hasProperty(QTextFormat::FontWeight) ? charFormat.fontWeight() : 50;
}

QFont JXTextFormat::font() const
{
    QFont f = charFormat.font();
    // Uses the same default as pointSize(), so that both agree on an unset size.
    if (!charFormat.hasProperty(QTextFormat::FontPointSize))
        f.setPointSizeF(12.0);
    return f;
}

// Returns 2 for right, 4 for centre, 8 for justify and 1 for anything else. Vertical flags are
// masked off first.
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

// Takes the codes getHAlign() returns; an unknown one gives left. The property is set even for
// left, which paragraphAlignment() relies on to tell it from unset.
void JXTextFormat::setHAlign(int a)
{
    Qt::Alignment al = Qt::AlignLeft;
    if (a == 2) al = Qt::AlignRight;
    else if (a == 4) al = Qt::AlignHCenter;
    else if (a == 8) al = Qt::AlignJustify;
    blockFormat.setAlignment(al);
}

namespace {
// The 19 bullet kinds: none, three signs, then numbers, upper and lower roman
// numerals, upper and lower letters, each as "1." "1)" "(1)".
struct BulletKind
{
    QTextListFormat::Style style;
    const char* prefix;
    const char* suffix;
};
// The position is the bullet code, and listFormatFromBullet stores it in formats, so reordering
// the rows would change the meaning of stored codes. After the signs at 1 to 3 come groups of
// three from 4 on: 8 is upper roman with ")".
const BulletKind kBullets[] = {
    {QTextListFormat::ListStyleUndefined, "", ""}, {QTextListFormat::ListDisc, "", ""},
    {QTextListFormat::ListCircle, "", ""},         {QTextListFormat::ListSquare, "", ""},
    {QTextListFormat::ListDecimal, "", "."},       {QTextListFormat::ListDecimal, "", ")"},
    {QTextListFormat::ListDecimal, "(", ")"},      {QTextListFormat::ListUpperRoman, "", "."},
    {QTextListFormat::ListUpperRoman, "", ")"},    {QTextListFormat::ListUpperRoman, "(", ")"},
    {QTextListFormat::ListLowerRoman, "", "."},    {QTextListFormat::ListLowerRoman, "", ")"},
    {QTextListFormat::ListLowerRoman, "(", ")"},   {QTextListFormat::ListUpperAlpha, "", "."},
    {QTextListFormat::ListUpperAlpha, "", ")"},    {QTextListFormat::ListUpperAlpha, "(", ")"},
    {QTextListFormat::ListLowerAlpha, "", "."},    {QTextListFormat::ListLowerAlpha, "", ")"},
    {QTextListFormat::ListLowerAlpha, "(", ")"},
};
constexpr int kBulletCount = int(sizeof(kBullets) / sizeof(kBullets[0]));
} // namespace

QTextListFormat JXTextFormat::listFormatFromBullet(int bullet)
{
    QTextListFormat f;
    // Code 0 and codes outside the table give an empty list format.
    if (bullet <= 0 || bullet >= kBulletCount)
        return f;
    const BulletKind& kind = kBullets[bullet];
    f.setStyle(kind.style);
    // Signs carry no prefix or suffix; an unset suffix would read as ".".
    if (bullet >= 4) {
        // For code 6 the prefix "(" and the suffix ")" give "(1)".
        f.setNumberPrefix(QLatin1String(kind.prefix));
        f.setNumberSuffix(QLatin1String(kind.suffix));
    }
    // Keeps the code itself, so that bulletFromListFormat can return it without comparing styles.
    f.setProperty(QTextFormat::UserProperty + 1, bullet);
    return f;
}

int JXTextFormat::bulletFromListFormat(const QTextListFormat& fmt)
{
    if (fmt.hasProperty(QTextFormat::UserProperty + 1))
        return fmt.intProperty(QTextFormat::UserProperty + 1);
    // A list read back from HTML: known by its style, prefix and suffix.
    const QString prefix = fmt.numberPrefix();
    // An unset suffix is read as ".", so a decimal list with neither prefix nor suffix gives 4.
    const QString suffix = fmt.hasProperty(QTextFormat::ListNumberSuffix) ? fmt.numberSuffix() : QStringLiteral(".");
    for (int i = 1; i < kBulletCount; ++i) {
        const BulletKind& kind = kBullets[i];
        if (kind.style != fmt.style())
            continue;
        // Signs match by style alone; numbers and letters need prefix and suffix to agree as well.
        if (i < 4 || (prefix == QLatin1String(kind.prefix) && suffix == QLatin1String(kind.suffix)))
            return i;
    }
    // With no exact match the first row of that style is taken: a decimal list with suffix "-"
    // gives 4. A style not in the table gives 0.
    for (int i = 1; i < kBulletCount; ++i)
        if (kBullets[i].style == fmt.style())
            return i;
    return 0;
}

// A property missing from the source is cleared in the target, so merging can also return a value
// to its default.
static void copyProp(QTextCharFormat& to, const QTextCharFormat& from, int prop)
{
    if (from.hasProperty(prop))
        to.setProperty(prop, from.property(prop));
    else
        to.clearProperty(prop);
}

// Changes only what the mask names. blockCharFormat is not touched by any bit.
void JXTextFormat::merge(const JXTextFormat& o, unsigned mask)
{
    if (mask & Size) copyProp(charFormat, o.charFormat, QTextFormat::FontPointSize);
    // Qt can keep the family under either property, so both are copied; otherwise an old name
    // could remain in one of them.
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
    // The colour is held in three places, which must change together.
    if (mask & TextColor) {
        textColor = o.textColor;
        foreground = o.foreground;
        copyProp(charFormat, o.charFormat, QTextFormat::ForegroundBrush);
    }
    if (mask & Highlight) copyProp(charFormat, o.charFormat, QTextFormat::BackgroundBrush);
    // Of the block format only the alignment is taken, and the list style comes with it.
    if (mask & Alignment) {
        blockFormat.setAlignment(o.blockFormat.alignment());
        listStyle = o.listStyle;
    }
}

// Includes blockCharFormat, so two formats can still differ after a merge with all bits set.
bool JXTextFormat::operator==(const JXTextFormat& o) const
{
    return charFormat == o.charFormat && blockCharFormat == o.blockCharFormat
        && blockFormat == o.blockFormat && listStyle == o.listStyle
        && jxSameColor(textColor, o.textColor) && foreground == o.foreground;
}
