#pragma once
#include <QColor>
#include <QDialog>

class QLabel;

// The main window's painted tooltip: a dark rounded box with white,
// word-wrapped text that never takes the focus.
class ToolTipWgt : public QDialog
{
    Q_OBJECT
public:
    explicit ToolTipWgt(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setAnchor(const QPoint& point, int anchorHeight = 0);
    void setXOffset(int offset) { xOffset = offset; }
    void setYGap(int gap) { yGap = gap; }
    // Position of the tooltip for the anchor, kept on the desktop.
    QPoint computePosition() const;
    void moveToAnchor();
    // Shows text at point (setText, setAnchor, show, moveToAnchor, raise).
    void showAt(const QPoint& point, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUi();

    QLabel* label = nullptr;
    int anchorX = 0;
    int anchorY = 0;
    int anchorHeight = 0;
    int xOffset = 0;
    int yGap = 10;
    int radius;
    QColor fillColor = QColor(34, 34, 34);
    QColor borderColor = QColor(34, 34, 34);
};
