#pragma once
// Skin state of the ribbon kit as read by the widgets of this folder.
#include "OfficeStyle.h"

namespace w3skin {
inline bool isDark() { return Qtitan::OfficeStyle::s_isOffice2013Dark; }
inline bool isThemeSwitch() { return Qtitan::OfficeStyle::s_isThemeSwitch; }
} // namespace w3skin
