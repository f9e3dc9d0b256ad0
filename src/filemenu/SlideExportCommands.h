#pragma once
// The slides' export and print: the Slideshow ribbon's Export & Print group,
// the active deck to PowerPoint or PDF, and its print on the File menu's Print page.
#include <QList>

#include "AppFrame.h"

class QAction;
class JXPage;
class MdiView;

class SlideExportCommands : public FrameCommands
{
    Q_OBJECT
public:
    // Fills the Slideshow page's Export & Print group when the window makes it.
    explicit SlideExportCommands(AppFrame& frame);

    void fillExportPrintGroup(Qtitan::RibbonGroup* group);
    // Export and print are on while the page's slide show has slides.
    void updateActionStates(const ActionStateChange& change) override;

public slots:
    void exportPowerPoint();
    void slideExportPDF();
    void printSlideShow();
    void openExportedFile(const QString& path);

private:
    QList<QAction*> m_exportPrintActions;
    // The frame's canvas and its page (null without a document).
    MdiView* canvas() const { return frame().mdiView(); }
    JXPage* canvasPage() const;
    // The deck panel lists the active deck's slides, as the writers read them there.
    bool ensureSlideListInStep(JXPage* page);
};
