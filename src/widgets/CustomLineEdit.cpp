/*
 * Gives a QLineEdit the menu font and theme sheet, and lets takeRestyleEvent reapply the sheet;
 * events it does not take reach the base class.
 */
#include "CustomLineEdit.h"

#include "JXVersion.h"
#include "ThemeStyle.h"
#include "WidgetSkin.h"

CustomLineEdit::CustomLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(JXVersion::menuFont());
    // Polished once with its sheet when first shown.
    setStyleSheet(lineEditStyleSheet(0));
}

bool CustomLineEdit::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { WidgetSkin::restyleWith(this, lineEditStyleSheet(0)); }))
        return true;
    return QLineEdit::event(event);
}
