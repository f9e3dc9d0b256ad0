/*
 * Draws a scaled picture of how a page spreads over sheets of paper, with a legend below it. The
 * setters only store mode, zoom, sheet counts and sizes and ask for a repaint; paintEvent() works
 * out the whole geometry from that state each time. Until setPaper() has supplied the sizes, just
 * the frame and the legend appear, and without a main window nothing is painted. In adjust mode
 * the zoom determines the number of sheets through sheets(), while in fit mode the given number of
 * sheets determines the size of the page.
 */
#include "PrintZoomView.h"

#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "PagePrint.h"
#include "JXVersion.h"
#include "MapPainter.h"
#include "UnitUtil.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace {

// kFrame fills the background, kBoundary draws the sheet edges, and kHatch marks paper that the
// page does not cover.
const QColor kFrame(150, 150, 150);
const QColor kBoundary(160, 160, 160);
const QColor kHatch(150, 240, 100);

void fillHatched(QPainter& p, const QRectF& r)
{
    // The pattern brush leaves its gaps transparent, so white goes down first.
    p.fillRect(r, Qt::white);
    p.fillRect(r, QBrush(kHatch, Qt::BDiagPattern));
}

// A folded corner: a white triangle with a dashed diagonal, its cut-off corner hatched.
void foldedCorner(QPainter& p, const QPointF& corner, bool right, double s)
{
    const double leg = 22 * s, side = 23 * s;
    // Mirrors the shape horizontally, so the same offsets serve a left and a right corner.
    const double dx = right ? -1 : 1;
    QPolygonF cut;
    cut << corner << corner + QPointF(dx * leg, 0) << corner + QPointF(0, leg);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(cut);
    p.setBrush(QBrush(kHatch, Qt::BDiagPattern));
    p.drawPolygon(cut);
    // With s = 1 and a left corner at (0, 0), the cut-off triangle has legs of 22 and the flap has
    // its points at a (1, 23), b (23, 23) and c (23, 1). The dashed fold runs from a to c.
    const QPointF a = corner + QPointF(dx * 1, side), b = corner + QPointF(dx * side, side),
                  c = corner + QPointF(dx * side, 1);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF() << a << b << c);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBoundary, 1, Qt::DashLine));
    p.drawLine(a, c);
    p.setPen(Qt::black);
    p.drawLine(a, b);
    p.drawLine(b, c);
}

} // namespace

PrintZoomView::PrintZoomView(QWidget* parent)
    : QWidget(parent)
{
    const double s = UnitUtil::dpiScale96();
    resize(int(310 * s), int(250 * s));
}

void PrintZoomView::setHorizontalSheets(int n)
{
    // At least one sheet, because paintEvent() divides by the width of all sheets together.
    m_across = std::max(1, n);
    update();
}

void PrintZoomView::setVerticalSheets(int n)
{
    m_down = std::max(1, n);
    update();
}

void PrintZoomView::setAdjustMode(bool on)
{
    m_adjust = on;
    update();
}

// Takes a factor, not a percentage: 1.5 stands for 150 %. A factor above 5000 is stored but
// triggers no repaint, and paintEvent() refuses to draw the sheets for it.
void PrintZoomView::setZoom(double factor)
{
    m_zoom = factor;
    if (factor <= 5000)
        update();
}

void PrintZoomView::setPaper(int orientation, const QSizeF& paperCm, JXPage* page)
{
    if (!page)
        return;
    m_orientation = orientation;
    const double w = UnitUtil::unitToPixel(paperCm.width(), QStringLiteral("cm"));
    const double h = UnitUtil::unitToPixel(paperCm.height(), QStringLiteral("cm"));
    m_paper = orientation == 1 ? QSizeF(h, w) : QSizeF(w, h);
    MapPainter::ensureLaidOut(page);
    m_pageSize = JXLayoutMindmap::contentRect(page).adjusted(-10, -10, 10, 10).size();
    update();
}

// Fit mode returns the counts that were set. Adjust mode derives them for each axis from the
// zoomed page length and the paper length, so both sizes must be in the same unit and set
// beforehand.
QSize PrintZoomView::sheets() const
{
    if (!m_adjust)
        return QSize(m_across, m_down);
    return QSize(PagePrint::sheetCount(m_pageSize.width() * m_zoom, m_paper.width()),
                 PagePrint::sheetCount(m_pageSize.height() * m_zoom, m_paper.height()));
}

void PrintZoomView::paintEvent(QPaintEvent*)
{
    if (!m_mainWindow)
        return;
    const double s = UnitUtil::dpiScale96();
    QPainter p(this);
    p.fillRect(rect(), kFrame);
    p.setPen(Qt::black);
    // Leaves 10 units free at the top and sides and 34 at the bottom for the legend. At scale 1, a
    // 310 x 250 widget gives an area of 290 x 206.
    const QRectF area(10 * s, 10 * s, width() - 20 * s, height() - 44 * s);
    QFont font = JXVersion::menuFont();
    font.setPointSize(8);
    p.setFont(font);

    // Legend.
    p.fillRect(QRectF(40 * s, height() - 19 * s, 22 * s, 12 * s), Qt::white);
    p.drawText(QRectF(70 * s, height() - 21 * s, 100 * s, 16 * s), Qt::AlignLeft | Qt::AlignVCenter, tr("Drawing Page"));
    fillHatched(p, QRectF(180 * s, height() - 19 * s, 22 * s, 12 * s));
    p.drawText(QRectF(210 * s, height() - 21 * s, 180 * s, 16 * s), Qt::AlignLeft | Qt::AlignVCenter, tr("Print Paper"));

    // Everything below divides by these sizes. Writing the test as !(m_zoom > 0) also catches a
    // NaN.
    if (m_paper.width() <= 0 || m_paper.height() <= 0 || m_pageSize.width() <= 0 || m_pageSize.height() <= 0
        || !(m_zoom > 0) || m_zoom > 5000)
        return;
    const QSize n = sheets();
    QSizeF sheet, page;
    if (m_adjust) {
        // One scale k serves paper and page, so their proportion stays true. For two 800 x 1000
        // sheets side by side and a 1200 x 600 page at zoom 1, k = min(290 / 1600, 206 / 1000) =
        // 0.18125, which draws the page 217.5 wide. The std::max keeps a page larger than its
        // sheets inside the area.
        const double pw = m_pageSize.width() * m_zoom, ph = m_pageSize.height() * m_zoom;
        const double k = std::min(area.width() / std::max(pw, n.width() * m_paper.width()),
                                  area.height() / std::max(ph, n.height() * m_paper.height()));
        sheet = m_paper * k;
        page = QSizeF(pw * k, ph * k);
    } else {
        // Here the sheets alone set the scale, and the page is then enlarged or reduced to touch
        // the block on its tighter axis. The same two sheets form a 290 x 181.25 block, and a 1200
        // x 600 page becomes 290 x 145. The zoom plays no part.
        const double k = std::min(area.width() / (n.width() * m_paper.width()),
                                  area.height() / (n.height() * m_paper.height()));
        sheet = m_paper * k;
        const QSizeF block(sheet.width() * n.width(), sheet.height() * n.height());
        const double f = std::min(block.width() / m_pageSize.width(), block.height() / m_pageSize.height());
        page = m_pageSize * f;
    }
    const QSizeF blockSize(sheet.width() * n.width(), sheet.height() * n.height());
    const QRectF block(QPointF(qRound(area.left() + (area.width() - blockSize.width()) / 2),
                               qRound(area.top() + (area.height() - blockSize.height()) / 2)),
                       blockSize);
    // The page is centred on the block in both modes. In adjust mode it can be the larger one and
    // reach past the block's edges.
    const QRectF pageRect = m_adjust
        ? QRectF(block.center() - QPointF(page.width() / 2, page.height() / 2), page)
        : QRectF(block.topLeft() + QPointF((blockSize.width() - page.width()) / 2, (blockSize.height() - page.height()) / 2),
                 page);
    // Up to 3 pixels of difference on both axes counts as full cover. No hatching would be visible
    // then, so a folded corner drawn at the end shows the paper instead.
    const bool matches = std::abs(block.width() - page.width()) <= 3 && std::abs(block.height() - page.height()) <= 3;
    if (!matches)
        fillHatched(p, block);
    p.fillRect(pageRect, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(pageRect);

    // Sheet boundaries: dashed over the page, solid over the paper beyond it.
    const QPen dashed(kBoundary, 1, Qt::DashLine), solid(kBoundary, 1, Qt::SolidLine);
    // Only inner edges are drawn, so a single sheet skips both loops. An edge beside the page gets
    // a solid line over the full block height; one that crosses the page is dashed over it and
    // solid below it.
    for (int i = 1; i < n.width(); ++i) {
        const double x = block.left() + i * sheet.width();
        if (x < pageRect.right() - 1) {
            p.setPen(dashed);
            p.drawLine(QPointF(x, std::max(block.top(), pageRect.top()) + 1), QPointF(x, pageRect.bottom() - 1));
        }
        p.setPen(solid);
        if (x >= pageRect.right() - 1 || x <= pageRect.left() + 1)
            p.drawLine(QPointF(x, block.top() + 1), QPointF(x, block.bottom() - 1));
        else if (pageRect.bottom() < block.bottom() - 1)
            p.drawLine(QPointF(x, pageRect.bottom()), QPointF(x, block.bottom() - 1));
    }
    // The same rule with the axes swapped: the solid remainder lies to the right of the page.
    for (int j = 1; j < n.height(); ++j) {
        const double y = block.top() + j * sheet.height();
        if (y < pageRect.bottom() - 1) {
            p.setPen(dashed);
            p.drawLine(QPointF(std::max(block.left(), pageRect.left()) + 1, y), QPointF(pageRect.right() - 1, y));
        }
        p.setPen(solid);
        if (y >= pageRect.bottom() - 1 || y <= pageRect.top() + 1)
            p.drawLine(QPointF(block.left() + 1, y), QPointF(block.right() - 1, y));
        else if (pageRect.right() < block.right() - 1)
            p.drawLine(QPointF(pageRect.right(), y), QPointF(block.right() - 1, y));
    }
    // With one sheet the loops draw nothing, so where the page overhangs the sheet by more than a
    // pixel, the sheet's edge is dashed across the page here.
    if (n.width() == 1 && n.height() == 1 && m_adjust) {
        p.setPen(dashed);
        if (page.width() > sheet.width() + 1)
            p.drawLine(QPointF(block.right(), block.top() + 1), QPointF(block.right(), pageRect.bottom() - 1));
        if (page.height() > sheet.height() + 1)
            p.drawLine(QPointF(block.left() + 1, block.bottom()), QPointF(pageRect.right() - 1, block.bottom()));
    }
    // Drawn last, so that neither the white page nor the sheet lines cover the fold. The corner
    // differs by mode: top left when adjusting, top right when fitting.
    if (matches) {
        if (m_adjust)
            foldedCorner(p, block.topLeft(), false, s);
        else
            foldedCorner(p, pageRect.topRight(), true, s);
    }
}
