#pragma once
// What the full-screen presentation windows (traversal and slide show) share.
#include <QPixmap>
#include <QRect>

class QGraphicsScene;
class QGraphicsView;
class QWidget;

namespace presentwindow {

// A frameless top-level window over the primary screen, its scene white.
void setUp(QGraphicsView* view, QGraphicsScene* scene);
// The window becomes the active one and takes the keyboard.
void takeFocus(QWidget* window);
// The primary screen's geometry.
QRect screenGeometry();
// Closed hand over a pinned note's title (30000 + i), horizontal resize over
// its right edge (40000 + i), else the arrow.
void setHitCursor(QWidget* viewport, int hit);

} // namespace presentwindow
