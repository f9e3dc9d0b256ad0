#pragma once
// The page thumbnails of the left dock: one cell per page of the active
// document, the active page's highlighted; click to switch, drag to move,
// double-click below the cells to add a page. Thumbnails are drawn from a
// copy of the page in a thread of their own, one page at a time; the copy is
// made on the window's thread in short slices between events, and begun
// again when the page changes meanwhile.
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QWidget>

#include <memory>

#include "JXDocXml.h"
#include "SlideSteps.h"

class CustomRClickMenu;
class JXDocument;
class JXPage;
class AppFrame;
class MdiView;
class QAction;
class QScrollBar;
class QThread;
class QTimer;

struct PageThumbItem
{
    JXPage* page = nullptr;
    int height = 0;
    bool isHovered = false;
    bool isSelected = false;
    QRect layoutRect;
    QRect displayRect;
    QString name;
    QPixmap thumbnail;
};

class PagePreview : public QWidget
{
    Q_OBJECT
public:
    explicit PagePreview(QWidget* mainWindow);
    ~PagePreview() override;

    // Size of a page's thumbnail and cell for page bounds `bounds`, with the
    // scales t (96 dpi) and s (screen).
    struct CellGeometry
    {
        double thumbWidth = 0;
        double thumbHeight = 0;
        double contentHeight = 0;
        int margin = 0;
        int cellHeight = 0;
        int cellWidth = 0;
    };
    static CellGeometry cellGeometry(const QSizeF& bounds, double t, double s);
    // A page's thumbnail picture: the page with its own background (colour,
    // picture or theme), on white where the picture keeps its ratio.
    static QImage pagePicture(JXPage* page, const QSize& size, int margin);
    // Strip and dock widths with and without the scroll bar.
    static int stripWidth(bool withScrollBar, double s);
    static int dockWidth(bool withScrollBar, double s);

    const QList<PageThumbItem*>& items() const { return m_items; }
    int currentIndex() const { return m_currentIndex; }
    double scrollY() const { return m_scrollY; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    bool isDragging() const { return m_isDragging; }
    // Bitmaps drawn and shown since the strip was made.
    int renderCount() const { return m_renders; }
    // True while a thumbnail is being drawn or waits to be.
    bool drawPending() const;
    // True while a page is being copied for its drawing, a slice at a time.
    bool copying() const { return m_copy != nullptr; }
    // The window's time a slice of a copy takes (4 ms).
    void setCopySliceNs(qint64 ns) { m_copySliceNs = ns; }
    // True while a redraw of the active page waits for the edits to pause.
    bool refreshPending() const;
    bool needsScrollBar() const;
    CustomRClickMenu* contextMenu();
    QAction* deleteAction() const { return m_deleteAction; }
    int itemAt(int y) const;

public slots:
    void rebuildPageItems();
    void refreshForPageChange(int detail);
    void refreshCurrentPage();
    // Asks for the active page's bitmap after a model change (drawn once edits pause).
    void refreshThumbnails();
    void updateHostWidth();
    void updateScrollBar();
    void closeSvgPreview();
    void timerTopFinished();
    void timerBottomFinished();
    void pageItemAnimation(QTimer* timer, bool isTop);
    void scrollValueChanged(int value);
    void addPageItem(bool isDobClicked);
    void addPageItem() { addPageItem(false); }
    void copyPage();
    void delPage();
    void changeCurPage(int index);
    void switchPos(int oldIndex, int newIndex);
    void refreshTopicData();

signals:
    // A page's new thumbnail is shown.
    void thumbnailDrawn(JXPage* page);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MdiView* view() const;
    JXDocument* document() const;
    void clearItems();
    // Lays out every cell from the top; renders the bitmaps of the pages in
    // `render` (all when null) and reuses the others'. False at a page with
    // empty bounds, where layout stops.
    bool layoutItems(const QSet<JXPage*>* render);
    // Asks for a new bitmap of the item's page; a blank one of the cell's size
    // stands in until it is drawn.
    void renderItem(PageThumbItem* item, const CellGeometry& g);
    // Starts copying the next waiting page; the copy is drawn in a thread of
    // its own.
    void drawNext();
    // Copies on for one slice of the window's time; the next slice follows
    // after the events that came meanwhile.
    void copySlice();
    // Drops the copy under way (the page changed); its page waits again.
    void dropCopy();
    void thumbnailReady(JXPage* page, quint64 stamp, const QImage& picture);
    void fitScrollRange();
    void ensureItemVisible(int i);
    void dragReorderStep();
    void swapWithPrevious();
    void swapWithNext();
    void startSlide(PageThumbItem* item, bool top);
    void stopSlides();
    int contentBottom() const;

    AppFrame* m_mainWindow = nullptr;
    QList<PageThumbItem*> m_items;
    double m_scrollY = 0;
    int m_currentIndex = -1;
    int m_hoverIndex = -1;
    int m_dragOffset = 0;
    QPoint m_pressPos;
    bool m_pressedOnItems = false;
    bool m_isSinglePage = false;
    bool m_isDragging = false;
    bool m_styling = false;
    int m_renders = 0;
    QScrollBar* m_scrollBar = nullptr;
    QTimer* m_refreshTimer = nullptr;
    CustomRClickMenu* m_contextMenu = nullptr;
    QAction* m_deleteAction = nullptr;
    QList<SlideStep> m_slides;
    // Pages waiting for a bitmap, and the request each one waits for: a
    // drawing of an older request is dropped.
    QList<JXPage*> m_toDraw;
    QHash<JXPage*, quint64> m_wanted;
    quint64 m_stamp = 0;
    // The page being copied, a slice at a time, for the drawing thread.
    std::unique_ptr<JXDocXml::PageCopyInSteps> m_copy;
    QTimer* m_copyTimer = nullptr;
    qint64 m_copySliceNs;
    QPointer<QThread> m_drawing;
};
