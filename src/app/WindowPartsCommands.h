#pragma once
// What the window's own parts do for the folders below it: the format and
// marks pages of the side panel, and the ribbon's password entries.
#include "AppFrame.h"
#include "EncryptActionsForCanvas.h"
#include "SidePanelForMarks.h"
#include "SidePanelsForFormat.h"

class MainWindow;

class WindowPartsCommands : public FrameCommands,
                            public SidePanelsForFormat,
                            public SidePanelForMarks,
                            public EncryptActionsForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<SidePanelsForFormat, SidePanelForMarks, EncryptActionsForCanvas>;
    explicit WindowPartsCommands(AppFrame& frame) : FrameCommands(frame) {}

    NewMapStyle* stylePanel(bool make) override;
    DKFontSettingPage* fontPanel(bool make) override;
    NewCanvasPage* pageStylePanel() const override;

    void initMarkPanel() override;
    void setSidePanelSinglePage(bool on) override;
    void closeDockWidget(bool show) override;

    void updateEncryptAction() override;

private:
    MainWindow& mainWindow() const;
};
