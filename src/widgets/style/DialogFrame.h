#pragma once
#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

// The painted frame shared by the colour and font dialogs: soft shadow, card,
// title strip with application icon, title and close button.
struct DialogFrame
{
    int shadowMargin = 10;
    int cornerRadius = 6;
    int titleBarHeight = 42;
    QColor backgroundColor;
    QColor titleColor;
    QColor closeHoverColor;
    QColor titleTextColor;
    int hoverZone = 0;

    // Title strip used for hit-testing: rect shrunk by the margin, strip height.
    QRect hitStrip(const QRect& rect) const;
    // Close square within the hit strip.
    QRect closeSquare(const QRect& rect) const;
    // Zone of a point: 2 close button, 1 title strip, 0 elsewhere.
    int zoneAt(const QRect& rect, const QPoint& pos) const;
    void paint(QPainter& painter, const QWidget* widget) const;
};

class QMouseEvent;

// Title-strip dragging and the close square of a framed dialog.
struct DialogFrameDrag
{
    int hoverZone = 0;
    bool pressed = false;
    QPoint pressPos;

    void hover(QWidget* dialog, const DialogFrame& frame, const QPoint& pos);
    void press(QWidget* dialog, const DialogFrame& frame, const QMouseEvent* event);
    void move(QWidget* dialog, const DialogFrame& frame, const QMouseEvent* event);
    // True when a press on the close square ends there: the caller closes.
    bool release(const QMouseEvent* event);
};
