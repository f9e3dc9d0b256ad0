#pragma once
#include <QColor>
#include <QColorDialog>
#include <QList>
#include <QPoint>

#include "DialogFrame.h"

class QPushButton;

// QColorDialog in the program's frameless look: painted card with a soft
// shadow, title strip, application icon and close button; dragged by its
// title strip; every child control restyled for the skin.
class CustomColorDialog : public QColorDialog
{
    Q_OBJECT
public:
    explicit CustomColorDialog(const QColor& initial = Qt::white, QWidget* parent = nullptr);
    ~CustomColorDialog() override;

    // Translates "Pick Screen Color" and styles every push button: the
    // button named "cancelQss" secondary, all others primary.
    void retranslateAndStyle();
    // Colours and style sheet of the current skin; runs at every show.
    void applySkin();

    QList<QPushButton*> pushButtons() const { return buttons; }
    int currentHoverZone() const { return drag.hoverZone; }
    int titleBarHeight() const { return titleBarHeightPx; }
    QRect closeSquare() const { return frame().closeSquare(rect()); }

signals:
    void closeClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void restyle();
    QSize fittedSize(int w, int h) const;
    DialogFrame frame() const;
    void updateHoverZone(const QPoint& pos);

    QList<QPushButton*> buttons;
    int shadowMargin = 10;
    int cornerRadius = 6;
    int titleBarHeightPx = 42;
    QColor backgroundColor = QColor(250, 250, 250);
    QColor titleColor = QColor(224, 224, 224);
    QColor closeHoverColor = QColor(200, 200, 200);
    DialogFrameDrag drag;
};
