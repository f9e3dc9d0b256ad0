#pragma once
// The slide deck panel of the left preview dock: a chooser of the page's
// decks, two rows of buttons and the thumbnails of the active deck's slides.
// Every change is pushed as an OpeSlideAction before the model changes.
#include <QByteArray>
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVector>

class CustomComboBox;
class CustomRClickMenu;
class JXItem;
class JXMMShape;
class JXPage;
class JXSlideShow;
class JXSlidePage;
class JXView;
class AppFrame;
class JXSlideView;
class QAction;
class QPropertyAnimation;
class QThread;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ScrollArea;
class SlideWidget;
class slideItem;

class SlidePreview : public QFrame
{
    Q_OBJECT
public:
    explicit SlidePreview(QWidget* parent = nullptr);
    ~SlidePreview() override;

    // Set by the document's view on every change; cleared by the commands
    // and by each refresh.
    static bool& slideRefreshPending;

    void setFrame(AppFrame* frame) { m_frame = frame; }
    JXPage* page() const;
    int currentIndex() const { return m_current; }
    QList<slideItem*> items() const { return m_items; }
    SlideWidget* slideList() const { return m_list; }
    CustomComboBox* deckChooser() const { return m_deckCombo; }
    QTimer* refreshTimer() const { return m_timer; }
    ScrollArea* scrollArea() const { return m_scroll; }
    QToolButton* button(const QString& tooltip) const;
    QAction* menuAction(const QString& text) const;

    void updateSlideList(JXPage* page, int visibleHeight, bool newImages, bool leaveSlideTitle, bool resizePanel);
    void updateDeckCombo(JXPage* page);
    void updateButtonStates(JXItem* selected);
    void setCurrentSlide(int index, JXPage* page = nullptr);
    void checkSlideItem(int index);
    void scrollToSlide(int index);
    void checkDeletedSlides();
    // Unless forced, slides whose drawing did not change keep their thumbnail.
    void refreshAllThumbnails(bool force = false);
    void refreshCurrentThumbnail(JXPage* page);
    void updateSlideName(JXSlideShow* deck, JXSlidePage* slide);
    void reloadFromModel();
    void selectSlideOfTopic(JXSlideShow* deck, JXMMShape* topic);
    void updatePanelWidth();
    void clearSlideItems();
    // Width the panel and the dock take for a deck of n slides.
    static int panelWidthFor(int slides, int panelHeight);
    // The scroll step of showNextPages/showPriorPages for -1 (0 when the list is shorter than a page).
    int pageDistance() const;
    // The main window wires the play commands once the show exists.
    void setPlayAvailable(bool on) { m_playAvailable = on; }
    bool isPlayAvailable() const { return m_playAvailable; }
    // Distance the last showNextPages/showPriorPages asked for.
    int lastScrollDistance() const { return m_lastDistance; }
    // Thumbnails are being drawn in the worker thread (or wait for it).
    bool isDrawingThumbnails() const { return m_worker || !m_waiting.isEmpty(); }

signals:
    void playRequested();
    // The worker thread delivered thumbnails and has nothing left to draw.
    void thumbnailsDrawn();

public slots:
    void activeSlideChanged(int index);
    void addNewSlide();
    void deleteSlide();
    bool addSlidePage(JXPage* page = nullptr, bool isInsert = true);
    void createSlideAuto(JXPage* page = nullptr, bool needSlideRefresh = false);
    void slideScrollVisible(bool isVisible);
    void refreshTimeOut();
    void refreshSlidePreview(bool isAuto = false);
    void startOrStopTimer(JXSlideShow* slide);
    void moveUp();
    void moveDown();
    void deleteSlidePage();
    void renameSlidePage();
    // Called by name from the main window: refresh all thumbnails now, and
    // rebuild the list for the canvas page.
    void refreshThumbnails();
    void updateSlideList(int visibleHeight);

private slots:
    void playSlideShow();
    void showPriorPages(int defDist = -1);
    void showNextPages(int defDist = -1);
    void pageItemPressed(QPoint pt);
    void pageItemClicked();
    void pageItemClicked2(int oldIdx, int newIdx);
    void rightClicked(bool isShowMenu = false);
    void pageNameChanged(slideItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TestSlidesPanel;
    JXView* canvas() const;
    JXSlideShow* activeDeck() const;
    bool pushUndo(const QString& caption);
    void markModified();
    void updateVerScrollBar(slideItem* item);
    // Animated scroll by d (-1: a page) down (direction 1) or up (-1).
    void scrollPages(int defDist, int direction);
    void renumberSlides(JXPage* page);
    void refreshSlideView(JXSlideShow* deck);
    void fitSlideView();
    void repaintCanvas();
    slideItem* newItem(int number, JXSlidePage* slide, const QPixmap& thumbnail);
    void moveItem(int from, int to);
    void createContextMenu();
    // The context menu's enabled states for a press on sender (null: an empty place).
    void updateMenuStates(slideItem* sender);
    int visibleListHeight() const;
    QToolButton* addButton(const QString& tip, const QString& icon, bool enabled, const QString& glyph);
    QIcon buttonIcon(const QString& icon, const QString& glyph);
    // Thumbnails: the slides are prepared and recorded here (a snapshot the
    // map's later edits cannot reach) and drawn in a worker thread. Unless
    // forced, a slide whose recording did not change is skipped.
    void queueThumbnails(const QVector<JXSlidePage*>& slides, bool checkToggle, bool force);
    void startThumbnailWorker();
    void takeDrawnThumbnails();
    // Item i lies in the visible part of the list.
    bool itemInView(int i) const;
    // Thumbnails left out while their items were scrolled away, drawn once in view.
    void drawStaleInView();
    struct ThumbnailJob
    {
        JXSlidePage* slide;
        uint topicId;
        QByteArray source;   // the recorded picture
    };

    // The slides' view and slide mode of the frame (nothing without a frame).
    JXSlideView* slideView() const;
    void setSlideTitleShow(bool show, JXSlideShow* deck);

    AppFrame* m_frame = nullptr;   // owns this widget
    QPointer<JXPage> m_page;   // reads null once its document closed
    QTimer* m_timer = nullptr;
    CustomComboBox* m_deckCombo = nullptr;
    QToolButton* m_newDeck = nullptr;
    QToolButton* m_auto = nullptr;
    QToolButton* m_addTopic = nullptr;
    QToolButton* m_rename = nullptr;
    QToolButton* m_deleteSelected = nullptr;
    QToolButton* m_deleteAll = nullptr;
    QToolButton* m_play = nullptr;
    CustomRClickMenu* m_menu = nullptr;
    QAction* m_menuPlay = nullptr;
    QAction* m_menuUp = nullptr;
    QAction* m_menuDown = nullptr;
    QAction* m_menuRename = nullptr;
    QAction* m_menuDelete = nullptr;
    QAction* m_menuDeleteAll = nullptr;
    ScrollArea* m_scroll = nullptr;
    QPropertyAnimation* m_scrollAnim = nullptr;
    SlideWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<slideItem*> m_items;
    int m_current = -1;
    int m_lastDistance = 0;
    bool m_playAvailable = false;
    QVector<ThumbnailJob> m_waiting;        // recorded, not handed to the worker yet
    QVector<ThumbnailJob> m_drawing;        // being drawn by the worker
    QVector<QImage> m_drawn;                // the worker's results, by m_drawing index
    QHash<const JXSlidePage*, QByteArray> m_latest;   // newest recording per slide
    QHash<const JXSlidePage*, QByteArray> m_contentKeys;   // JXSlidePage::contentKey of the last recording
    QSet<const JXSlidePage*> m_stale;       // out of view at the last refresh
    QThread* m_worker = nullptr;
};
