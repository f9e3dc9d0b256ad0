#pragma once
#include <QColor>
#include <QWidget>

// Separator: horizontal (0), vertical (1) or a short dashed line fading out
// to the right (3), in skin colours.
class Line : public QWidget
{
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    int kind = 3;
    QColor colour = QColor(224, 224, 224);
    int penWidth = 1;

    // Centre coordinate of a line across a side of this length.
    static int centreOf(int length);
    // Colour of segment i (0..5) of the fading line.
    static QColor fadeColour(int i, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
};
