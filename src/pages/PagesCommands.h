#pragma once
// The page list of the preview dock and the status bar's page bar, as the
// canvas asks them to follow its pages.
#include "AppFrame.h"
#include "PageListForCanvas.h"

class PagesCommands : public FrameCommands, public PageListForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<PageListForCanvas>;
    explicit PagesCommands(AppFrame& frame) : FrameCommands(frame) {}

    void refreshPageThumbnails() override;
    void revealCurrentPageTab() override;
};
