#pragma once
// One page of the map full screen, fitted to the screen, zoomed in steps of
// 0.3 between 0.1 and 9.99 with a fading zoom percentage, a floating bar and
// a close command.
#include <QGraphicsView>
#include <QRectF>
#include <QTransform>

class AppFrame;
class HoverToolBar;
class JXPage;
class QTimer;
class QWheelEvent;
class ZoomFade;
class ZoomLabel;

class JXFullDisplayView : public QGraphicsView
{
    Q_OBJECT
public:
    JXFullDisplayView(QGraphicsScene* scene, QWidget* parent);

    // Shows the page fitted to the screen.
    void showPage(JXPage* page);

    JXPage* page() const { return m_page; }
    double rate() const { return m_rate; }
    void setRate(double rate) { m_rate = rate; }
    double baseScale() const { return m_baseScale; }
    double opacity() const;
    QRectF lastOutline() const { return m_lastOutline; }
    QTransform pageTransform() const { return m_transform; }
    HoverToolBar* bar() const { return m_bar; }
    ZoomLabel* zoomLabel() const { return m_zoomLabel; }
    QTimer* fadeTimer() const;
    QTimer* hideTimer() const;

public slots:
    void startUpdateEffect();
    void hideEffect();
    void zoomAdd();
    void zoomMinus();
    void fitViewPreview();
    void closeFullScreen();

private slots:
    void zoomChange(qreal rate);
    void scrollChange(QWheelEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool pageAlive() const;
    QRectF outline() const;
    void zoomTo(double rate);
    void setZoomedSceneRect();
    void updateTransform();

    AppFrame* m_frame = nullptr;
    HoverToolBar* m_bar = nullptr;
    ZoomLabel* m_zoomLabel = nullptr;
    ZoomFade* m_fade = nullptr;
    double m_baseScale = 1.0;
    double m_rate = 1.0;
    QRectF m_lastOutline;
    JXPage* m_page = nullptr;
    QTransform m_transform;
    bool m_closing = false;
};
