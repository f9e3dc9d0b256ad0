/*
 * Gathers eleven narrow interfaces of the main window in one command object, so a caller can hold
 * just the interface it needs without knowing MainWindow. The object is built on an AppFrame
 * through FrameCommands and names what it offers in Provided. The class declares no data members
 * of its own, and the private mainWindow() is its route to the concrete window. MainWindow is only
 * forward declared, so including this header does not pull in the window's full definition.
 */
#pragma once
// The window's own parts as the folders below it use them: its ribbon
// theme, the quick-access commands outline mode hides, the side panel and the
// preview dock, the status bar's count button, the side panel's format pages,
// the ribbon's password entries, its account button, the File menu's close,
// the installation's usage identity and whether the window is closing.
#include "AppFrame.h"
#include "BackstageForServices.h"
#include "ContextEntriesForCanvas.h"
#include "EncryptActionsForCanvas.h"
#include "QuickAccessForOutline.h"
#include "SidePanelsForFormat.h"
#include "StatusCountForPages.h"
#include "UsageIdentityForServices.h"
#include "WindowAccountButton.h"
#include "WindowClosingForUpdate.h"
#include "WindowDocks.h"
#include "WindowTheme.h"

class MainWindow;

// FrameCommands has to stay the first base: with Q_OBJECT and multiple inheritance, moc expects
// the QObject side first. An interface added to this list must also be added to Provided, which
// repeats every base except FrameCommands.
class WindowPartsCommands : public FrameCommands,
                            public WindowTheme,
                            public QuickAccessForOutline,
                            public WindowDocks,
                            public StatusCountForPages,
                            public SidePanelsForFormat,
                            public EncryptActionsForCanvas,
                            public ContextEntriesForCanvas,
                            public WindowAccountButton,
                            public BackstageForServices,
                            public UsageIdentityForServices,
                            public WindowClosingForUpdate
{
    Q_OBJECT
public:
    using Provided = Provides<WindowTheme, QuickAccessForOutline, WindowDocks, StatusCountForPages,
                              SidePanelsForFormat, EncryptActionsForCanvas, ContextEntriesForCanvas, WindowAccountButton,
                              BackstageForServices, UsageIdentityForServices, WindowClosingForUpdate>;
    explicit WindowPartsCommands(AppFrame& frame) : FrameCommands(frame) {}

    int currentTheme() const override;
    // The theme slot receives an int, while the skin slot below receives nothing and has to ask
    // for any state it needs.
    void onThemeApplied(QObject* context, const std::function<void(int)>& slot) override;
    void onSkinApplied(QObject* context, std::function<void()> slot) override;
    void hideQuickAccessActions() override;
    int outlineHiddenQuickAccess() const override;
    void showOutlineHiddenQuickAccess() override;
    void closeSlideDockWidget(bool show) override;
    void refreshSlideDock() override;
    void animateSlideDock(bool show, int width) override;
    int countWidth() const override;

    // The style and font pages take a make flag and are not const; pageStylePanel() is a const
    // query without such a flag.
    NewMapStyle* stylePanel(bool make) override;
    DKFontSettingPage* fontPanel(bool make) override;
    NewCanvasPage* pageStylePanel() const override;

    void initMarkPanel() override;
    void setSidePanelSinglePage(bool on) override;
    void closeDockWidget(bool show) override;

    void updateEncryptAction() override;
    QAction* contextEntry(Entry entry) const override;

    void styleAccountButton() override;
    QAction* signInAction() const override;
    QMenu* accountMenu() const override;
    QAction* myAccountAction() const override;
    QPixmap pictureAvatar(const QPixmap& picture, int radius) const override;
    QPixmap initialAvatar(int radius, const QString& nickName, const QString& fontFamily) const override;
    void hideBackstage() override;

    QString usageDistinctId() const override;
    QString usagePropertyId() const override;

    bool isWindowClosing() const override;

private:
    MainWindow* mainWindow() const;
};
