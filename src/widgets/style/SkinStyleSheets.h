#pragma once
#include <QString>

// Program-wide UI font family; the main window stores the menu font's family
// here while it is built. Empty before.
extern QString uiFontFamily;
// uiFontFamily, or the menu font's family while it is still empty (an empty
// family would void the style-sheet rules that name it).
QString styleFontFamily();

// Shared style sheets of a skin (font family uiFontFamily, sizes scaled to
// the screen). The forms without an argument use the current skin.
QString skinLineEditStyleSheet();
QString skinLineEditStyleSheet(bool dark);
QString skinSpinBoxStyleSheet();
QString skinSpinBoxStyleSheet(bool dark);
QString skinDoubleSpinBoxStyleSheet();
QString skinDoubleSpinBoxStyleSheet(bool dark);
QString skinComboBoxStyleSheet();
QString skinComboBoxStyleSheet(bool dark);
QString skinLabelStyleSheet();
QString skinLabelStyleSheet(bool dark);
QString verticalScrollBarSheet();
QString verticalScrollBarSheet(bool dark);
QString horizontalScrollBarSheet();
QString horizontalScrollBarSheet(bool dark);

// Style sheet of a list, table or tree widget (selector) with its header and
// tool tips. An empty background takes the skin's default.
QString commonItemViewStyleSheet(const QString& selector, bool light, const QString& borderWidth = "1",
                                 const QString& background = QString(), bool raisedDark = true);
