#pragma once
// The backstage ("File" view): a column of entries at the left and the page
// of the active entry, covering the window below the ribbon's tab row.
#include <QIcon>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace Qtitan {

class RibbonBar;
class RibbonButton;
class RibbonBackstageMenu;

class RibbonBackstagePage : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonBackstagePage(QWidget* parent = nullptr);
};

class RibbonBackstageView : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonBackstageView(RibbonBar* ribbonBar);
    ~RibbonBackstageView() override;

    RibbonBar* ribbonBar() const;

    // An entry for a page; its action carries the page's object name and title.
    QAction* addPage(QWidget* page, const QIcon& icon = QIcon());
    // A command entry (no page).
    QAction* addAction(const QIcon& icon, const QString& text);
    using QWidget::addAction;
    QAction* addSeparator();
    void removePage(QWidget* page);
    QAction* actionForPage(QWidget* page) const;
    QList<QWidget*> pages() const;

    void setActivePage(QWidget* page);
    QWidget* getActivePage() const { return m_active; }
    void setActionIcon(QWidget* page, const QIcon& icon);

    // Buttons shown in the ribbon's top-right corner.
    RibbonButton* addRightTopBtns(QAction* action, Qt::ToolButtonStyle style, QMenu* menu = nullptr);
    QList<RibbonButton*> rightTopButtons() const;

    void setBtnStatus(int status);       // state of the New entry's menu arrow
    int btnStatus() const { return m_btnStatus; }
    // Width of the entry column; the pages get the rest.
    int menuWidth() const;
    int pageWidth() const { return qMax(0, width() - menuWidth()); }
    void changeBackMenuIcon();
    void menuUpdate();
    QRect menuRect() const;
    QRect entryRect(QAction* action) const;   // in the view's coordinates

public slots:
    void open();
    void close();

signals:
    void aboutToOpen();
    void aboutToShow();
    void aboutToHide();
    void actionClicked();
    void actionTriggered(QAction* action);
    void actionClickToShowMenu();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void actionEvent(QActionEvent* e) override;

private:
    friend class RibbonBackstageMenu;
    void updateGeometryFromWindow();
    void layoutPages();
    void activateEntry(QAction* action);

    QPointer<RibbonBar> m_bar;
    RibbonBackstageMenu* m_menu = nullptr;
    QList<QPointer<QAction>> m_entries;
    QHash<QAction*, QPointer<QWidget>> m_pages;
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_window;
    QList<QPointer<RibbonButton>> m_rightTop;
    int m_btnStatus = 0;
};

} // namespace Qtitan
