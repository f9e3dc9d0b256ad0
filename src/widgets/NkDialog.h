#pragma once
#include <QColor>
#include <QDialog>

// Frameless dialog base painted as a rounded panel with a thin border.
class NkDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NkDialog(QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& c) { backgroundColor = c; update(); }
    void setBorderColor(const QColor& c) { borderColor = c; update(); }
    void setRadius(int r) { radius = r; update(); }
    // true: a frameless tool window that never takes the focus.
    void setNoFocusToolWindow(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

    int radius = 8;
    QColor backgroundColor;
    QColor borderColor;
};
