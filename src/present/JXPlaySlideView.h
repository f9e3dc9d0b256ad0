#pragma once
// The full-screen slide show: plays the active deck of the active page, slide
// by slide, drawing each slide's branch itself with its own zoom. A floating
// bar steps and zooms; an end screen follows the last slide.
#include <QGraphicsView>
#include <QPicture>
#include <QPoint>
#include <QSet>
#include <QTransform>
#include <QVector>

class HoverToolBar;
class JXDocument;
class JXMMShape;
class JXPage;
class JXSlidePage;
class JXSlideShow;
class AppFrame;
class MdiView;
class QGraphicsOpacityEffect;
class QTimer;
class QToolButton;
class ZoomLabel;

class JXPlaySlideView : public QGraphicsView
{
    Q_OBJECT
public:
    JXPlaySlideView(QGraphicsScene* scene, QWidget* parent);

    // Binds the document's active page and deck and shows a slide.
    void startShow(JXDocument* document, bool fromFirst);
    void updateIcons();

    // state, read by the main window and tests
    int index() const { return m_index; }
    bool isEndScreen() const { return m_endScreen; }
    double zoom() const { return m_zoom; }
    double fitZoom() const { return m_fitZoom; }
    double labelOpacity() const;
    JXSlidePage* currentSlide() const { return m_current; }
    const QVector<JXSlidePage*>& slides() const { return m_slides; }
    HoverToolBar* bar() const { return m_bar; }
    ZoomLabel* zoomLabel() const { return m_zoomLabel; }
    QToolButton* button(int i) const;   // previous, next, zoom in, zoom out, fit, exit
    QTimer* effectTimer() const;
    QTimer* hideTimer() const;
    QTransform slideTransform() const { return m_slideTransform; }
    // Slide (page) point of a widget position.
    QPointF toSlide(QPointF widgetPos) const;

signals:
    void hideView();
    void formCurrent();
    void fromFirst();

public slots:
    void autoPlayPage();
    void startAutoPlay();
    void startUpdateEffect();
    void hideEffect();
    void fromFirstPage();
    void currentPage();
    void prevPage();
    void nextPage();
    void firstPage();
    void lastPage();
    void zoomAdd();
    void zoomMinus();
    void fitViewPreview();
    void closeFullScreen();
    void zoomChange(double rate);
    // Forgets the page, deck and slides the model removed.
    void dropStalePointers();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    MdiView* canvas() const;
    bool slideAlive() const;
    // The current slide's branch prepared for drawing (its topic, null when gone).
    JXMMShape* prepareBranch(QVector<JXMMShape*>& shapes);
    void layoutSlide(bool keepZoom);
    void updateTransform();
    // Zoom within 0.1..9.99 with the label; nothing on the end screen.
    void zoomTo(double zoom);
    void setZoomedSceneRect();
    QRectF paddedOutline(const QVector<JXMMShape*>& shapes) const;
    void updateNavButtons(int i);
    void showZoomLabel();
    void hideZoomLabel();
    void applyNotePositions();
    void showLevel();
    void hover(QPointF pt);
    bool release(QPointF pt);
    bool dragPopup(JXSlidePage* slide, QPointF point, QPointF previous, bool release);
    void prepareAgain();
    // Records the prepared branch; paint plays it back until the slide changes.
    void recordBranch();
    // Gives the topics back the states they had before the show's slides
    // were prepared (the last prepared first).
    void giveBackBranchStates();
    // The map's note pins as they were when the show started.
    void giveBackNotePins();
    // Corners of the window part given to the float menu (slide coordinates).
    void menuAnchorPoints(QPointF& a, QPointF& b) const;

    AppFrame* m_frame = nullptr;
    HoverToolBar* m_bar = nullptr;
    QToolButton* m_buttons[6] = {};
    ZoomLabel* m_zoomLabel = nullptr;
    QTimer* m_autoPlayTimer = nullptr;
    double m_fitZoom = 1.0;
    double m_zoom = 1.0;
    QPoint m_pressPos;
    QPoint m_lastPos;
    int m_index = 0;
    int m_level = -1;
    bool m_autoPlaying = false;
    bool m_endScreen = false;
    bool m_pressed = false;
    bool m_panning = false;
    QTransform m_slideTransform;
    JXSlideShow* m_deck = nullptr;
    JXPage* m_page = nullptr;
    JXSlidePage* m_current = nullptr;
    QVector<JXSlidePage*> m_slides;
    QPicture m_branchPicture;   // the current slide's branch, page units
    // Slides whose branch states stay on the topics while the show runs (a
    // step back to one of them lays nothing out again), in the order first prepared.
    QVector<JXSlidePage*> m_prepared;
    // Topics whose note the map kept pinned when the show started: notes the
    // show pins or unpins get their own state back when it ends.
    QSet<uint> m_pinnedBefore;
    class ZoomFade* m_fade = nullptr;
};
