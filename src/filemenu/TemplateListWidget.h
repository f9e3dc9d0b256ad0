#pragma once
// The card list of the New page: one card per row in icon mode; a single
// click opens the card 250 ms after its release, a double click at once.
#include <QList>
#include <QListWidget>
#include <QScrollArea>

class AppFrame;
class QButtonGroup;
class QTimer;
class TemplateItem;

class TemplateListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit TemplateListWidget(QWidget* parent);

    void addTemplateItem(TemplateItem* card);
    void removeItemAt(int index);
    void clearItems();
    TemplateItem* currentItem() const { return itemAt(m_currentIndex); }
    TemplateItem* itemAt(int index) const;
    int cardCount() const { return m_cards.size(); }
    QList<TemplateItem*> cards() const { return m_cards; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }
    QTimer* clickTimer() const { return m_clickTimer; }

    static constexpr int ClickDelay = 250;

signals:
    void templateItemClicked(int index);
    void templateItemDoubleClicked(int index, int type = 0);
    void templateMenuRequested(int index);

public slots:
    void releasedTemplatesItem();
    void doubleClickedTemplatesItem();
    void onceClickToDo();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void openCurrent();
    void uncheckAll();
    bool isGalleryCard(int index) const;

    QTimer* m_clickTimer = nullptr;
    AppFrame* m_frame = nullptr;   // when the list is a child of the main window
    QList<TemplateItem*> m_cards;
    int m_currentIndex = -1;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    bool m_inDoubleClick = false;
    bool m_doubleClicked = false;

    static QButtonGroup* s_group;
};

// The New page's scroll area; reports every resize.
class StartPageArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit StartPageArea(QWidget* parent = nullptr);

signals:
    void sigSizeEvent();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
