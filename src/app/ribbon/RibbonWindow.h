#pragma once
// The ribbon frame of the main window: the minimise action, the corner
// buttons with their hover menus, the skin switch, the ribbon font sizes and
// the background around the central area. Help entries whose web page is
// not set up are disabled with a tip; the account entries wait for the
// account commands to wire them.
#include <QEvent>
#include <QPointer>

#include "QtitanRibbon.h"

class HoveShowMenu;
class QAction;
class QMenu;

// Posted to the frame at construction; carries the ribbon theme of that
// moment (-1 without a ribbon style) so that the system button is styled
// once the window is complete.
class SetupStyleEvent : public QEvent
{
public:
    explicit SetupStyleEvent(int theme) : QEvent(eventType()), m_theme(theme) {}
    int theme() const { return m_theme; }
    static QEvent::Type eventType();

private:
    int m_theme;
};

class RibbonWindow : public Qtitan::RibbonMainWindow
{
    Q_OBJECT
public:
    explicit RibbonWindow(QWidget* parent = nullptr);
    ~RibbonWindow() override;

    int currentTheme() const;
    void applyTheme(int theme);
    void updateSystemButtonStyle(int theme);

    QAction* minimizeAction() const { return m_actionRibbonMinimize; }
    QAction* publishAction() const { return m_actionPublish; }
    QAction* shareAction() const { return m_actionShare; }
    QAction* signInAction() const { return m_actionSignIn; }
    HoveShowMenu* helpMenu() const { return m_helpMenu; }
    HoveShowMenu* accountMenu() const { return m_accountMenu; }
    QAction* myAccountAction() const { return m_myAccountAction; }
    int defaultRibbonFontSize() const { return m_defaultFontSize; }

    // The corner share and publish buttons, for the beginner's guide.
    static QPointer<QWidget> s_shareButton;
    static QPointer<QWidget> s_publishButton;

signals:
    void themeChanged(Qtitan::OfficeStyle::Theme theme);

public slots:
    // Gives the ribbon the font size of a Ribbon Font Size entry (its data).
    void optionsFont(QAction* act);
    virtual void options(QAction* act);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    void moveEvent(QMoveEvent* event) override;

    virtual void moveOutlineGuide() {}
    // The Help menu's Shortcuts: the shortcut table, saved when accepted.
    virtual void showShortCut();

protected slots:
    virtual void ribbonFontChanged(QAction*) {}
    // Forgets the signed-in user: the saved record and its tokens.
    virtual void userSignOut();
    virtual void startFullScreen() {}

    void includingAnimation(bool on);
    void maximizeToggle();
    void minimizationChanged(bool minimized);
    void setDPIToggled(bool on);
    void showQuickAccessCustomizeMenu(QMenu* menu);
    void switchQuickAccessBarPosition();
    void frameTheme(bool on);

protected:
    // Set by the main window when it builds them.
    QPointer<HoveShowMenu> m_productMenu;
    QPointer<HoveShowMenu> m_appDownloadMenu;
    QPointer<QWidget> m_miniProgramQrPanel;
    QPointer<QWidget> m_appQrPanel;
    QAction* m_actionDpi = nullptr;

    void initRightTopsBtnMenu();

public:
    // A page below the configured home site; empty without one.
    static QString helpSiteUrl(const QString& path);

private:
    void createCornerButtons();
    void helpMenuAboutToShow();
    void popUpAtButton(QWidget* button, QMenu* menu);
    void placeQrPanels(QWidget* button);

    HoveShowMenu* m_accountMenu = nullptr;
    QAction* m_myAccountAction = nullptr;
    HoveShowMenu* m_helpMenu = nullptr;
    QAction* m_actionRibbonMinimize = nullptr;
    QAction* m_actionPublish = nullptr;
    QAction* m_actionShare = nullptr;
    QAction* m_actionSignIn = nullptr;
    int m_defaultFontSize = 9;
    Qtitan::RibbonStyle* m_ribbonStyle = nullptr;
};
