#pragma once
// The slide view of the central area: the current slide of the active deck,
// fitted with a margin, zoomed with Ctrl and the wheel, with its toggle
// buttons, static buttons and movable note boxes. Escape leaves slide mode.
#include <QGraphicsView>
#include <QPointer>
#include <QTransform>

class JXPage;
class JXSlidePage;
class AppFrame;
class SlidesCommands;

class JXSlideView : public QGraphicsView
{
    Q_OBJECT
public:
    JXSlideView(QGraphicsScene* scene, QWidget* parent);

    void fitActiveSlide();
    void updateViewport();
    // The slide outline grown to at least 400 x 272 (slide units).
    static QRectF slideOutline(const JXSlidePage* slide);
    QTransform slideTransform() const { return m_slideTransform; }
    JXPage* page() const;
    JXSlidePage* currentSlide() const;
    void paintActiveSlide(QPainter* painter, JXPage* page, unsigned flags);
    // Moves (30000 + n) or widens (40000 + n) note box n; mode 2 a drag step, 4 the release.
    bool moveOrResizeNote(JXSlidePage* slide, QPointF newPoint, QPointF oldPoint, int mode);
    void setFrame(AppFrame* frame) { m_frame = frame; }

public slots:
    void horiScrollBarValueChanged(int value);
    void verScrollBarValueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applySlideZoom();
    void buildTransform(const QRectF& rect, double zoom);
    QPointF toSlide(const QPoint& viewportPos) const;
    void setCursorByHit(int hit);
    // The viewport part given to the float menu, in slide units.
    void visibleSlideArea(QPointF& topLeft, QPointF& bottomRight) const;
    // Hover over the float layer: hit code and float menu.
    void hoverFloats(JXSlidePage* slide, QPointF pt);

    // The slides' commands of the frame (null without a frame).
    SlidesCommands* slides() const;

    AppFrame* m_frame = nullptr;   // owns this widget
    QTransform m_slideTransform;
    QPoint m_pressPoint;
    QPoint m_lastMove;
    double m_relX = 0.5;
    double m_relY = 0.5;
    bool m_painting = false;
    bool m_skipNextFit = false;
};
