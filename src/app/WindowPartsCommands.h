#pragma once
// The window's own parts as the folders below it use them: its ribbon
// theme, the quick-access commands outline mode hides, the preview dock, the
// status bar's count button, the format and marks pages of the side panel
// and the ribbon's password entries.
#include "AppFrame.h"
#include "EncryptActionsForCanvas.h"
#include "PreviewDock.h"
#include "QuickAccessForOutline.h"
#include "SidePanelForMarks.h"
#include "SidePanelsForFormat.h"
#include "SlideDockFrame.h"
#include "StatusCountForPages.h"
#include "WindowTheme.h"

class MainWindow;

class WindowPartsCommands : public FrameCommands,
                            public WindowTheme,
                            public QuickAccessForOutline,
                            public PreviewDock,
                            public SlideDockFrame,
                            public StatusCountForPages,
                            public SidePanelsForFormat,
                            public SidePanelForMarks,
                            public EncryptActionsForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<WindowTheme, QuickAccessForOutline, PreviewDock, SlideDockFrame, StatusCountForPages,
                              SidePanelsForFormat, SidePanelForMarks, EncryptActionsForCanvas>;
    explicit WindowPartsCommands(AppFrame& frame) : FrameCommands(frame) {}

    int currentTheme() const override;
    void onThemeApplied(QObject* context, const std::function<void(int)>& slot) override;
    void onSkinApplied(QObject* context, std::function<void()> slot) override;
    void hideQuickAccessActions() override;
    int outlineHiddenQuickAccess() const override;
    void showOutlineHiddenQuickAccess() override;
    void closeSlideDockWidget(bool show) override;
    void refreshSlideDock() override;
    void animateSlideDock(bool show, int width) override;
    int countWidth() const override;

    NewMapStyle* stylePanel(bool make) override;
    DKFontSettingPage* fontPanel(bool make) override;
    NewCanvasPage* pageStylePanel() const override;

    void initMarkPanel() override;
    void setSidePanelSinglePage(bool on) override;
    void closeDockWidget(bool show) override;

    void updateEncryptAction() override;

private:
    MainWindow* mainWindow() const;
};
