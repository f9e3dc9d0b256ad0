/*
 * Tags a widget through a dynamic property; a null widget counts as unmarked.
 */
#include "HoverPanel.h"

#include <QVariant>
#include <QWidget>

namespace
{
constexpr const char* kKey = "rf_hoverPanel";
}

namespace HoverPanel
{
void mark(QWidget* panel)
{
    panel->setProperty(kKey, true);
}

bool isMarked(const QWidget* widget)
{
    return widget && widget->property(kKey).toBool();
}
}
