#pragma once
#include <QColor>
#include <QList>
#include <QPointF>
#include <QTimer>
#include <QWidget>

// Busy indicator: ten dots on a circle, the largest stepping clockwise one
// place per tick.
class Loading : public QWidget
{
    Q_OBJECT
public:
    explicit Loading(QWidget* parent = nullptr);

    QTimer* timer() { return &m_timer; }
    int interval() const { return m_interval; }
    int step() const { return m_step; }
    double orbitRadius() const { return m_radius; }
    const QList<double>& dotRadii() const { return m_dotRadii; }
    const QList<QPointF>& dotCentres() const { return m_dotCentres; }
    // Position of the largest dot in the next frame.
    int leadingPosition() const { return m_step % m_count; }
    // Radius drawn at position i in the next frame.
    double radiusAt(int position) const;

public slots:
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void computeGeometry();

    QColor m_colour = QColor(49, 177, 190, 255);
    int m_step = 0;
    int m_count = 10;
    int m_interval = 100;
    double m_minSize;
    double m_maxSize;
    double m_side = 0;
    double m_radius = 0;
    QTimer m_timer;
    QList<double> m_dotRadii;
    QList<QPointF> m_dotCentres;
    bool m_framePending = false;
};
