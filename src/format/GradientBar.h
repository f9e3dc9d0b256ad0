/*
 * Divides the strip into a bar that makes the decisions and child widgets that each hold one
 * stop's pixel place, colour and paint flags. Stops enter through setStops and leave through stops
 * as positions from 0 to 1, while inserting, dragging and resizing work in pixels. Edits by mouse
 * are reported through the bar's signals, and inserted stops also go to the paint set with
 * setOwnerPaint.
 */
#pragma once
// The stop strip of the gradient panel: one HoverMark per gradient stop.
// Click a marker to select it, click the strip to add a stop, drag a marker
// sideways to move it and away from the strip to delete it.
#include <QFrame>
#include <QPainterPath>
#include <QPointer>

#include "PanelLook.h"

class GradientWidget;

class HoverMark : public QWidget
{
    Q_OBJECT
public:
    explicit HoverMark(QWidget* bar);
    bool markVisible = true;
    bool isSelected = false;
    bool hovered = false;
    // Centre of the mark in bar pixels; a double, so that resizing keeps the fraction the widget's
    // whole-pixel position loses.
    double x = 0;
    double y = 0;
    JXColor colour;
    QPainterPath shape;
    int opacity = 255;
    void setPosition(double px, double py);

signals:
    void enterMark();
    void leaveMark();
    void makeClicked(HoverMark* mark);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class GradientBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxMarks = 20;
    GradientBar(bool blendRgb, QWidget* parent = nullptr);

    static int barHeight();
    static int markWidth();
    static double halfMark();

    // The pointer is only borrowed and must outlive its use here; with null, insertMark skips the
    // paint.
    void setOwnerPaint(JXPaint* paint) { m_ownerPaint = paint; }
    void setStops(const GradientStops& stops);
    GradientStops stops() const;
    int selectedIndex() const;
    HoverMark* selectedMark() const { return m_selected; }
    const QList<HoverMark*>& marks() const { return m_marks; }
    int percentOf(const HoverMark* mark = nullptr) const;
    double xOfPosition(double t) const;
    void setSelectedColor(const JXColor& colour);
    void addMarkAfterSelected();
    void deleteMark(int index);
    void moveSelectedMark(int x);
    void setBarWidth(double width);
    double barWidth() const { return m_barWidth; }
    void setMarksVisible(bool visible);
    // A blank bar shows a flat light grey strip without markers; its stops stay.
    void setBlank(bool blank);
    bool isBlank() const { return m_blank; }
    JXColor colorAt(double x) const;
    JXColor blendColors(const JXColor& a, const JXColor& b) const;
    HoverMark* markAt(const QPointF& p) const;

signals:
    void markAdd(HoverMark* mark);
    void markDelete();
    void markMoved(int percent);
    void markSelected(HoverMark* mark);
    void markReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    HoverMark* insertMark(double x, const JXColor& colour, bool deselectOthers);
    void placeMark(HoverMark* mark);
    void selectOnly(HoverMark* mark);
    bool onBar(int y) const;
    void removeMark(HoverMark* mark);

    JXPaint* m_ownerPaint = nullptr;
    // True mixes red, green and blue of two neighbours; false keeps the left colour and averages
    // the tints.
    bool m_blendRgb = true;
    bool m_pressed = false;
    double m_barWidth = 320;
    // 1 when idle, 0 after a press without movement, 2 during a drag.
    int m_dragState = 1;
    // Null when there are no stops, or after a press that neither hits nor adds a mark.
    HoverMark* m_selected = nullptr;
    QList<HoverMark*> m_marks;
    bool m_blank = false;
};
