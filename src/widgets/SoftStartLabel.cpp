/*
 * Applies the skin's label style sheet when the label is shown or when its style changes during a
 * theme switch.
 */
#include "SoftStartLabel.h"

#include "SkinStyleSheets.h"
#include "Widgets3Skin.h"

#include <QEvent>

namespace {
bool g_softStartRestyling = false;
}

SoftStartLabel::SoftStartLabel(QWidget* parent)
    : QLabel(parent)
{
    setText(QString());
}

QString SoftStartLabel::labelStyleSheet()
{
    return skinLabelStyleSheet();
}

bool SoftStartLabel::event(QEvent* e)
{
    if (e->type() == QEvent::Show || (e->type() == QEvent::StyleChange && w3skin::isThemeSwitch())) {
        // setStyleSheet() can send another StyleChange at once; the flag, shared by all these
        // labels, stops that nested event from restyling again.
        if (!g_softStartRestyling) {
            g_softStartRestyling = true;
            setStyleSheet(labelStyleSheet());
            g_softStartRestyling = false;
        }
        return true;
    }
    return QLabel::event(e);
}
