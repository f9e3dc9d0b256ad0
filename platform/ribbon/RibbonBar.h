#pragma once
// The ribbon: an optional title / quick-access row, the tab row with the
// system ("File") button and the corner buttons, and the current page.
#include <QHash>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QMenu;
class QLabel;
class QHBoxLayout;

namespace Qtitan {

class RibbonButton;
class RibbonPage;
class RibbonQuickAccessBar;
class RibbonSystemButton;
class RibbonBackstageView;
class RibbonTabRow;
class RibbonPagePopup;

class RibbonBar : public QWidget
{
    Q_OBJECT
public:
    enum QuickAccessBarPosition { QATopPosition = 1, QABottomPosition = 2 };
    Q_ENUM(QuickAccessBarPosition)

    explicit RibbonBar(QWidget* parent = nullptr);
    ~RibbonBar() override;

    // Pages (tabs).
    RibbonPage* addPage(const QString& text);
    void addPage(RibbonPage* page);
    RibbonPage* insertPage(int index, const QString& text);
    void insertPage(int index, RibbonPage* page);
    void removePage(RibbonPage* page);
    void removePage(int index);
    RibbonPage* getPage(int index) const;
    int getPageCount() const { return m_pages.size(); }
    int pageIndex(RibbonPage* page) const { return m_pages.indexOf(page); }
    int currentPageIndex() const { return m_current; }
    RibbonPage* currentPage() const { return getPage(m_current); }
    QRect tabRect(int index) const;           // in the bar's coordinates
    QWidget* tabBarWidget() const;

    // Corner buttons at the right of the tab row.
    QAction* addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style, QMenu* menu = nullptr);
    QAction* addAction(QAction* action, Qt::ToolButtonStyle style);
    using QWidget::addAction;
    RibbonButton* addCornerButton(QAction* action, Qt::ToolButtonStyle style, QMenu* menu = nullptr);
    QWidget* getLastWidget() const { return m_lastWidget; }
    // The buttons made for the actions whose what's-this is "actHelp",
    // "signin", "PdtCenter" and "AppDownload"; null before they exist.
    RibbonButton* actHelpBtn() const;
    RibbonButton* accountButton() const;
    RibbonButton* productBtn() const;
    RibbonButton* actDownloadApp() const;

    // System button.
    QAction* addSystemButton(const QString& text);
    QAction* addSystemButton(const QIcon& icon, const QString& text);
    RibbonSystemButton* getSystemButton() const { return m_systemButton; }

    // Quick-access bar.
    RibbonQuickAccessBar* quickAccessBar() const { return m_quickAccessBar; }
    void showQuickAccess(bool show = true);
    bool isQuickAccessVisible() const { return m_quickAccessVisible; }
    void setQuickAccessBarPosition(QuickAccessBarPosition position);
    QuickAccessBarPosition quickAccessBarPosition() const { return m_qatPosition; }

    // Minimised ribbon: tabs only; a tab click shows its page as a pop-up.
    void setMinimized(bool minimized);
    bool isMinimized() const { return m_minimized; }
    void setMinimizationEnabled(bool enabled) { m_minimizationEnabled = enabled; }
    bool isMinimizationEnabled() const { return m_minimizationEnabled; }
    bool isPagePopupVisible() const;

    // Title row with the window title beside the quick-access bar.
    void setFrameThemeEnabled(bool enable = true);
    bool isFrameThemeEnabled() const { return m_frameTheme; }
    void refreshFrame();

    void setBackstageView(RibbonBackstageView* view);
    RibbonBackstageView* backstageView() const;
    int backstageTop() const;                 // bottom of the tab row, in the window

    void switchPageByWheel(int delta);
    bool isPageEnabled(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static bool s_isViewEditing;              // a topic is being edited

public slots:
    void setCurrentPage(int index);
    void toggleMinimized() { setMinimized(!m_minimized); }

signals:
    void currentPageChanged(int index);
    void minimizationChanged(bool minimized);
    void ribbonFocus();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class RibbonTabRow;
    friend class RibbonPagePopup;
    void attachWindow();
    void updateLayout();
    void showPagePopup();
    void restorePopupPage();
    void updateHeader();
    RibbonButton* cornerButton(const QString& whatsThis) const;

    QList<RibbonPage*> m_pages;
    int m_current = -1;
    RibbonTabRow* m_tabRow = nullptr;
    QWidget* m_header = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_pageArea = nullptr;
    QWidget* m_bottomRow = nullptr;
    QHBoxLayout* m_bottomLayout = nullptr;
    QWidget* m_corner = nullptr;
    QHBoxLayout* m_cornerLayout = nullptr;
    RibbonButton* m_collapseButton = nullptr;
    RibbonSystemButton* m_systemButton = nullptr;
    RibbonQuickAccessBar* m_quickAccessBar = nullptr;
    QPointer<RibbonBackstageView> m_backstage;
    QPointer<QWidget> m_lastWidget;
    QPointer<RibbonPagePopup> m_popup;
    QPointer<QWidget> m_window;
    QList<QPointer<RibbonButton>> m_cornerButtons;
    QuickAccessBarPosition m_qatPosition = QATopPosition;
    bool m_quickAccessVisible = false;
    bool m_minimized = false;
    bool m_minimizationEnabled = true;
    bool m_frameTheme = false;
};

} // namespace Qtitan
