#pragma once
// Picture of the print set-up: the drawing page laid over the printer sheets.
#include <QSizeF>
#include <QWidget>

class JXPage;

class PrintZoomView : public QWidget
{
    Q_OBJECT
public:
    explicit PrintZoomView(QWidget* parent = nullptr);

    void setMainWindow(QWidget* window) { m_mainWindow = window; update(); }
    void setHorizontalSheets(int n);
    void setVerticalSheets(int n);
    void setAdjustMode(bool on);
    // Repaints only for factors up to 5000.
    void setZoom(double factor);
    // orientation 1 turns the paper; paper in centimetres.
    void setPaper(int orientation, const QSizeF& paperCm, JXPage* page);

    double zoom() const { return m_zoom; }
    bool isAdjustMode() const { return m_adjust; }
    QSizeF paperPixels() const { return m_paper; }
    QSizeF pageSize() const { return m_pageSize; }
    // Sheets the zoomed page needs ("Adjust to"), or the chosen N x M ("Fit to").
    QSize sheets() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_mainWindow = nullptr;
    int m_orientation = 0;
    int m_across = 1;
    int m_down = 1;
    QSizeF m_paper;      // pixels
    QSizeF m_pageSize;   // page units
    double m_zoom = 1.0;
    bool m_adjust = true;
};
