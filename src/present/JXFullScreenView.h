#pragma once
// Topic traversal: the active page full screen, one topic (or one branch) at a
// time, framed with a short eased animation and the rest under a veil. The map
// is drawn by the page drawing; the view's own scene stays empty. The floating
// layer of the canvas view (notes, comments, menus) stays live on the page.
#include <QGraphicsView>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QTransform>

#include "JXObjectRef.h"

class AppFrame;
class MdiView;
class JXFloat;
class JXMMShape;
class JXPage;
class QLabel;
class QSlider;
class QToolButton;

class JXFullScreenView : public QGraphicsView
{
    Q_OBJECT
public:
    JXFullScreenView(QGraphicsScene* scene, QWidget* parent);
    ~JXFullScreenView() override;

    // Starts a traversal of the canvas's active page; a null start topic means
    // the central topic. False when there is nothing to traverse.
    bool startTraverse(bool branchMode, JXMMShape* startTopic);
    // Drops what left the page after a model change.
    void checkReferences();

    // Animation steps for a frame centre moving d page units.
    static int stepsForDistance(double d);
    // The next Ctrl+wheel zoom percentage from percent a for a wheel delta.
    static int wheelZoomPercent(int a, int delta);
    // Dimming level (veil alpha) of a slider value 0..100.
    static int dimLevelForSlider(int value);
    // Colour of glow ring i (0..19), blue next to the frame.
    static QColor glowRingColor(int i);

    // state, read by the main window and tests
    JXPage* page() const;
    bool branchMode() const { return m_branchMode; }
    JXMMShape* currentTopic() const;
    JXMMShape* hoveredTopic() const;
    JXMMShape* returnPoint() const;
    JXMMShape* enteredRoot() const;
    double zoom() const { return m_zoom; }
    void setZoom(double z) { m_zoom = z; }
    QRectF targetRect() const { return m_targetRect; }
    int stepsTotal() const { return m_stepsTotal; }
    int stepsLeft() const { return m_stepsLeft; }
    bool isAnimating() const { return m_animationTimer.isActive(); }
    QTransform viewTransform() const { return m_viewTransform; }
    QLabel* bar() const { return m_bar; }
    QSlider* slider() const { return m_slider; }
    QToolButton* exitButton() const { return m_exitButton; }
    const QMap<unsigned, QPointF>& notePositions() const { return m_notePositions; }
    // Page point of a widget position.
    QPointF toPage(QPointF widgetPos) const;

public slots:
    void closeView();
    void lightValueChanged(int value);
    void processAnimation();
    void dropStalePointers();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    MdiView* canvas() const;
    JXFloat* floatLayer() const;
    bool pageAlive() const;
    void goToTopic(JXMMShape* topic, bool animate);
    void stepTo(JXMMShape* target, JXMMShape* from, bool jump);
    void stepNext();
    JXMMShape* travelNextTopic();
    JXMMShape* travelPreviousTopic();
    void frameCurrent(bool animate);
    void animationStep();
    void applyViewTransform();
    QRectF mapToView(const QRectF& pageRect) const;
    // The framed topics: the current one, or its visible branch in branch mode.
    QVector<JXMMShape*> framedTopics() const;
    void paintGlow(QPainter& p);
    void paintVeil(QPainter& p, double z);
    void hover(QPointF pagePt);
    void menuAnchorPoints(QPointF* a, QPointF* b) const;
    bool clickFloating(int hit);
    void releaseOnFloating(int hit, QPointF pagePt);
    void clickTopic(QPointF pagePt, Qt::MouseButton button);
    void writeBackNotes();

    AppFrame* m_frame = nullptr;
    QPointer<JXPage> m_page;
    bool m_branchMode = false;
    bool m_advanceOnRelease = false;
    bool m_dragged = false;
    bool m_noteFramed = false;
    double m_zoom = 3.0;
    double m_startZoom = 3.0;
    double m_currentZoom = 3.0;
    int m_stepsLeft = 0;
    int m_stepsTotal = 0;
    double m_zoomDelta = 0, m_widthDelta = 0, m_heightDelta = 0, m_centerXDelta = 0, m_centerYDelta = 0;
    QRectF m_targetRect;
    QRectF m_startRect;
    QRectF m_currentRect;
    QRectF m_hoverRect;
    QPoint m_pressPos;
    QPointF m_lastMousePos;
    // topics by id: a topic deleted or replaced (undo) reads as null
    JXObjectRefTo<JXMMShape> m_hoveredTopic;
    JXObjectRefTo<JXMMShape> m_currentTopic;
    QTransform m_viewTransform;
    QTimer m_animationTimer;
    QLabel* m_bar = nullptr;
    QSlider* m_slider = nullptr;
    QToolButton* m_exitButton = nullptr;
    JXObjectRefTo<JXMMShape> m_returnPoint;
    JXObjectRefTo<JXMMShape> m_enteredRoot;
    QMap<unsigned, QPointF> m_notePositions;
};
