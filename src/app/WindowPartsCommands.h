#pragma once
// The window's own parts as the folders below it read them: its ribbon
// theme, the quick-access commands outline mode hides, the preview dock and
// the status bar's count button.
#include "AppFrame.h"
#include "PreviewDock.h"
#include "QuickAccessForOutline.h"
#include "SlideDockFrame.h"
#include "StatusCountForPages.h"
#include "WindowTheme.h"

class MainWindow;

class WindowPartsCommands : public FrameCommands,
                            public WindowTheme,
                            public QuickAccessForOutline,
                            public PreviewDock,
                            public SlideDockFrame,
                            public StatusCountForPages
{
    Q_OBJECT
public:
    using Provided = Provides<WindowTheme, QuickAccessForOutline, PreviewDock, SlideDockFrame, StatusCountForPages>;
    explicit WindowPartsCommands(AppFrame& frame) : FrameCommands(frame) {}

    int currentTheme() const override;
    void onThemeApplied(QObject* context, const std::function<void(int)>& slot) override;
    void hideQuickAccessActions() override;
    int outlineHiddenQuickAccess() const override;
    void showOutlineHiddenQuickAccess() override;
    void closeSlideDockWidget(bool show) override;
    void refreshSlideDock() override;
    void animateSlideDock(bool show, int width) override;
    int countWidth() const override;

private:
    MainWindow* mainWindow() const;
};
