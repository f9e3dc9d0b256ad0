/*
 * Finds the canvas interface on a widget by a cross-cast, null without one.
 */
#include "CanvasViewHost.h"

#include <QWidget>

CanvasViewHost* CanvasViewHost::fromWidget(QWidget* widget)
{
    return dynamic_cast<CanvasViewHost*>(widget);
}
