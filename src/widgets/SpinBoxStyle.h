#pragma once
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QAbstractSpinBox;
class QPainter;

// Colours and arrow pictures of the themed spin boxes.
struct SpinBoxStyle
{
    double radius = 6;
    QColor borderColor;
    QColor penColor;
    QColor backgroundColor;
    QColor hoverBackgroundColor;
    QColor hoverBorderColor;
    QColor hoverPenColor;
    QString textColor;
    QString disabledTextColor;
    QPixmap upPicture;
    QPixmap downPicture;
    QSize upSize;
    QSize downSize;

    SpinBoxStyle();
    void fill(bool dark);

    // Style sheet of a spin box class ("QSpinBox" or "QDoubleSpinBox").
    QString styleSheet(const QString& className) const;

    // Chooses the arrow pictures for the state of box.
    void chooseArrows(const QAbstractSpinBox* box, bool atMaximum, bool atMinimum, bool hovered,
                      const QPoint& hoverPos);
    // Paints frame, separator and arrows over the base painting.
    void paint(QAbstractSpinBox* box, bool atMaximum, bool atMinimum, bool hovered, const QPoint& hoverPos);

    // Rectangle of one part (edit field, arrows, frame) of box in its style.
    static QRect subControlRect(const QAbstractSpinBox* box, int control);

    // Skin code of the current skin: 10 dark, 8 light.
    static int currentSkinCode();
};
