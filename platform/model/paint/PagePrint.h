#pragma once
// Printing a page: tiling its content (or a selection) over printer sheets
// and drawing one sheet or one slide. The paper chosen for a page is kept
// with its print set-up (carried-along fields, stored in the document).
#include <QRectF>
#include <QSizeF>

class JXPage;
class JXPrintConfig;
class JXSlidePage;
class QPainter;

class PagePrint
{
public:
    // Sheets a content extent needs at one sheet's extent: one more once it
    // passes a whole number of sheets by a hundredth.
    static int sheetCount(double extent, double sheet);

    // Paper of a page in its own unit (1 mm, 5 inch, 10 point, 0 pixel); A4 when unset or unreadable.
    static QSizeF paperSize(const JXPage* page);
    static int paperUnit(const JXPage* page);
    static void setPaper(JXPage* page, const QSizeF& size, int unit);

    // Drawing scale of the print drawing under way; 1.0 outside one.
    static double printZoom();
    static void setPrintZoom(double zoom);

    // Content rectangle of the selection on the page: mode 3 the selected branches, 4 the selected topics.
    static QRectF getOutlineItem(const JXPage* page, unsigned flags, int mode);
    // Toggle icons shown (true) or hidden in the print drawings until recovery.
    static void adjustMMConnector(JXPage* page, bool showToggles);
    static void recoveryMMConnector(JXPage* page, bool showToggles);

    // Tiles the content (or a non-empty selection) over sheets: the counts (>= 1), one sheet's
    // extent in page units at scale 1 and the base scale S (page units to that extent).
    static double calcPrintSheet(JXPage* page, int& across, int& down, double& sheetW, double& sheetH,
                                 const JXPrintConfig& config, QRectF selection);
    // Draws sheet (col, row) on a painter already scaled by the device factor x scale; the
    // stretches are the room the paper has beyond one sheet per direction (>= 1). With centre
    // the content sits in the middle of its sheets.
    static void drawPrint(JXPage* page, QPainter* p, int col, int row, double scale, int across, int down,
                          double stretchX, double stretchY, const JXPrintConfig& config, int printMode, bool centre);
    // Draws one slide's branch fitted into the painter's device, below a band
    // of `top` painter units kept for its title.
    static void drawSlidePrint(JXPage* page, QPainter* p, JXSlidePage* slide, double sx, double sy, double stretchX,
                               double stretchY, const JXPrintConfig& config, double top = 0);
};
