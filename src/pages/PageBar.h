#pragma once
// The page tab strip of a status bar: one painted tab per page, with hit
// testing, drag reordering with a slide animation, horizontal scrolling, the
// in-place name editor and the context menu.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "SlideSteps.h"

class CustomLineEdit;
class CustomRClickMenu;
class JXDocument;
class AppFrame;
class MdiView;
class QAction;
class QTimer;

struct PageTabItem
{
    int width = 0;
    QString fullName;
    QString displayName;
    QRect layoutRect;    // place in the strip, without the scroll offset
    QRect displayRect;   // where it is painted (moves during a slide)
    bool isHovered = false;
    bool isSelected = false;
    bool isUnderMouse = false;
};

class PageBar : public QWidget
{
    Q_OBJECT
public:
    PageBar(QWidget* parent, AppFrame* mainWindow);
    ~PageBar() override;

    // Widest painted name, and the width from which the full name is a tool tip.
    static constexpr int kNameWidth = 140;
    static constexpr int kToolTipWidth = 120;
    static constexpr int kSlideMs = slidesteps::kIntervalMs;

    // The text painted for a name of the given font: elided at the right end
    // when wider than `maxWidth` by at least a pixel.
    static QString displayNameFor(const QString& name, const QFont& font, int maxWidth);
    // Separator colour and current tab background for the skin and ribbon theme.
    static QColor separatorColor(bool dark);
    static QColor currentTabBackground(int ribbonTheme);

    void refreshItems();
    void ensureCurrentVisible();
    int contentRight() const;

    const QList<PageTabItem*>& items() const { return m_items; }
    int currentIndex() const { return m_currentIndex; }
    int scrollOffset() const { return m_scrollOffset; }
    int dragOffset() const { return m_dragOffset; }
    bool isDragging() const { return m_isDragging; }
    int runningSlides() const { return m_slides.size(); }
    CustomLineEdit* nameEditor() const { return m_nameEditor; }
    // The context menu, built on first use.
    CustomRClickMenu* contextMenu();
    QAction* deleteAction() const { return m_deleteAction; }
    int tabAt(int x) const;

signals:
    void updateState();
    void renameFinished();

public slots:
    void moveLeft();
    void moveRight();
    void startEditPageItem();
    void addPageItem(bool isDbClick);
    void addPageItem() { addPageItem(false); }
    void editItemFinished();
    void copyPage();
    void deletePage();
    void movePagePos(int oldIdx, int newIdx);
    void changeActivePage(int index);
    void pageItemAnimation(QTimer* timer, bool isLeft);
    void timerLeftFinished();
    void timerRightFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MdiView* view() const;
    JXDocument* document() const;
    int pageCount() const;
    bool noteEditorShown() const;
    void clearItems();
    void updateSinglePageFlag();
    void dragReorderStep();
    void autoScrollWhileDragging();
    void swapWithPrevious();
    void swapWithNext();
    void startSlide(PageTabItem* item, bool left);
    void stopSlides();
    void scrollActiveIntoView(int a);
    void adjustOffsetOnResize(int d);

    AppFrame* m_mainWindow = nullptr;
    QList<PageTabItem*> m_items;
    int m_scrollOffset = 0;
    int m_currentIndex = -1;
    int m_hoverIndex = -1;
    int m_dragOffset = 0;
    QPoint m_pressPos;
    int m_lastWidth = 0;
    bool m_isSinglePage = false;
    bool m_pressedOnTabs = false;
    bool m_isDragging = false;
    CustomLineEdit* m_nameEditor = nullptr;
    CustomRClickMenu* m_contextMenu = nullptr;
    QAction* m_deleteAction = nullptr;
    QList<SlideStep> m_slides;
};
