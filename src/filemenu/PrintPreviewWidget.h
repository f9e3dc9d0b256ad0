#pragma once
// Print preview that zooms with Ctrl and the mouse wheel.
#include <QPrintPreviewWidget>

class PrintPreviewWidget : public QPrintPreviewWidget
{
    Q_OBJECT
public:
    explicit PrintPreviewWidget(QPrinter* printer, QWidget* parent = nullptr);

    // The zoom in percent after a Ctrl+wheel step from zoom z (10..200, stopping at 100
    // on the way through); z itself when the step goes nowhere.
    static int wheelZoom(int z, int step);

signals:
    void zoomFactorChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_wheelCount = 0;
};
