/*
 * Returns references to two function-local static colour sets, built on first use; a reference
 * kept across a skin change still points to the old skin's set.
 */
#include "SkinColors.h"

#include "OfficeStyle.h"

const SkinColors& skinColors(bool dark)
{
    static const SkinColors light{QColor(0xff, 0xff, 0xff), QColor(0x3c, 0x3c, 0x3c), QColor(0xa0, 0xa0, 0xa0),
                                  QColor(0x4a, 0x4a, 0x50), QColor(227, 227, 227)};
    static const SkinColors darkSkin{QColor(0x2c, 0x2c, 0x2e), QColor(0xe4, 0xe4, 0xe4), QColor(0x7a, 0x7a, 0x7e),
                                     QColor(0xd4, 0xd4, 0xd8), QColor(74, 76, 77)};
    return dark ? darkSkin : light;
}

const SkinColors& skinColors()
{
    return skinColors(Qtitan::OfficeStyle::s_isOffice2013Dark);
}
