#pragma once
// The slides' export and print: the Slideshow ribbon's Export & Print group,
// the active deck to PowerPoint or PDF, and its print on the File menu's Print page.
#include "AppFrame.h"

class JXPage;
class MdiView;

class SlideExportCommands : public FrameCommands
{
    Q_OBJECT
public:
    // Fills the Slideshow page's Export & Print group when the window makes it.
    explicit SlideExportCommands(AppFrame& frame);

    void fillExportPrintGroup(Qtitan::RibbonGroup* group);

public slots:
    void exportPowerPoint();
    void slideExportPDF();
    void printSlideShow();
    void openExportedFile(const QString& path);

private:
    // The frame's canvas and its page (null without a document).
    MdiView* canvas() const { return frame().mdiView(); }
    JXPage* canvasPage() const;
    // The deck panel lists the active deck's slides, as the writers read them there.
    bool ensureSlideListInStep(JXPage* page);
};
