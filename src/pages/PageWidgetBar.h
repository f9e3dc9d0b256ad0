#pragma once
// The page bar of a status bar: preview button, page combo box, add-page
// button, the tab strip and its two scroll buttons.
#include <QWidget>

class CustomComboBox;
class Line;
class AppFrame;
class PageBar;
class QToolButton;

class PageWidgetBar : public QWidget
{
    Q_OBJECT
public:
    PageWidgetBar(QWidget* parent, bool outline);

    PageBar* pageBar() const { return m_pageBar; }
    QToolButton* previewButton() const { return m_previewButton; }
    CustomComboBox* pageComboBox() const { return m_pageComboBox; }
    QToolButton* addButton() const { return m_addButton; }
    QToolButton* leftButton() const { return m_leftButton; }
    QToolButton* rightButton() const { return m_rightButton; }
    QList<Line*> separators() const { return m_separators; }

    // Width for a window of `windowWidth` whose count button is `countWidth` wide.
    static int containerWidth(int windowWidth, int countWidth, double s);
    // Sets the container's width from the main window's width. The width is
    // a wish, not a minimum: the window may still be made narrower.
    void fitWidth();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void switchPagePre();

public slots:
    void leftBtnClicked();
    void rightBtnClicked();
    void updateMoveBtnState();
    void updatePagesComBox();
    void indexClickChanged(int index);
    void updateBarWidth();
    void updateSeparatorColors();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createPageComboBox();
    Line* addSeparator();

    AppFrame* m_mainWindow = nullptr;
    bool m_isOutline = false;
    int m_width = 1;
    PageBar* m_pageBar = nullptr;
    QToolButton* m_previewButton = nullptr;
    CustomComboBox* m_pageComboBox = nullptr;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_leftButton = nullptr;
    QToolButton* m_rightButton = nullptr;
    QList<Line*> m_separators;
};
