#pragma once
#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

// Flat button with four separately rounded corners; two or more side by side
// form a segmented switch.
class FilletToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit FilletToolButton(QWidget* parent = nullptr);

    void setColors(const QColor& normal, const QColor& selected);
    void setRadii(double topLeft, double bottomLeft, double topRight, double bottomRight);
    void setPixmaps(const QString& normalPath, const QString& selectedPath, const QSize& size);
    // 0 normal, any other value selected.
    void setPreviewMode(int state);
    int previewModeState() const { return previewMode; }
    // The outline that is filled.
    QPainterPath outlinePath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double topLeftRadius = 0, bottomLeftRadius = 0, topRightRadius = 0, bottomRightRadius = 0;
    QColor normalColor, selectedColor;
    QPixmap normalPixmap, selectedPixmap;
    QSize pixmapSize;
    int previewMode = 0;
};
