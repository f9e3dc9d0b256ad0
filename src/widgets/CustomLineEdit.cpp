#include "CustomLineEdit.h"

#include "JXVersion.h"
#include "ThemeStyle.h"
#include "WidgetSkin.h"

CustomLineEdit::CustomLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setFont(JXVersion::menuFont());
}

bool CustomLineEdit::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { setStyleSheet(lineEditStyleSheet(0)); }))
        return true;
    return QLineEdit::event(event);
}
