#pragma once

class QWidget;

// A panel that floats over the map (find, spelling, comments, ideas): the
// mini toolbar keeps out of its way.
namespace HoverPanel
{
void mark(QWidget* panel);
bool isMarked(const QWidget* widget);
}
