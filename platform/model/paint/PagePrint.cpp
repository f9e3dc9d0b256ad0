// Printing a page: tiling its content over printer sheets and drawing one sheet.
#include "JXDocument.h"
#include "JXItem.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXPrintConfig.h"
#include "JXSlideSheet.h"
#include "JXView.h"
#include "MapPainter.h"
#include "PagePrint.h"
#include "UnitUtil.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace {

constexpr double kContentMargin = 10;   // page units around the printed content
constexpr double kSlideMargin = 40;

// Nothing in this file resets the value after a print, so whoever calls setPrintZoom has to put
// 1.0 back. Each thread has its own copy and cannot disturb a print on another one.
thread_local double s_printZoom = 1.0;
// Only the presence of a key counts; the stored bool is not read. Keys are bare page pointers, so
// recoveryMMConnector has to run on the same thread and before the page is deleted, or the entry
// stays behind.
thread_local QHash<const JXPage*, bool> s_toggles;  // pages drawn with toggle icons

// The selected items of the page's view, when the selection lies on this page.
QVector<JXItem*> selectedItems(const JXPage* page)
{
    QVector<JXItem*> items;
    JXDocument* doc = page->document();
    JXView* view = doc ? doc->view() : nullptr;
    JXOpeObject* sel = view ? view->selection() : nullptr;
    if (!sel)
        return items;
    if (JXMultiSel* ms = sel->objToMultiSel())
        items = ms->items();
    else if (JXItem* it = sel->objToItem())
        items.append(it);
    // Filters the local list, so the view's selection itself stays as it is. An empty result means
    // that nothing on this page is selected.
    items.erase(std::remove_if(items.begin(), items.end(), [page](JXItem* it) { return !page->isInPage(it); }),
                items.end());
    return items;
}

QRectF printArea(JXPage* page, const QRectF& selection)
{
    QRectF r = selection.isEmpty() ? JXLayoutMindmap::contentRect(page) : selection;
    // A zero width or height already counts as empty. A blank page thus becomes 1 x 1 and, with
    // the margins, 21 x 21, which gives the tiling a positive extent to divide.
    if (r.isEmpty())
        r = QRectF(r.topLeft(), QSizeF(1, 1));
    return r.adjusted(-kContentMargin, -kContentMargin, kContentMargin, kContentMargin);
}

// Printable paper of the page's set-up in 96 dpi pixels.
QSizeF printablePaper(const JXPage* page, const JXPrintConfig& config)
{
    const QSizeF paper = PagePrint::paperSize(page);
    const int unit = PagePrint::paperUnit(page);
    double w = UnitUtil::unitToPixel(paper.width(), unit);
    double h = UnitUtil::unitToPixel(paper.height(), unit);
    // Turns the paper when its shape disagrees with the set-up: 210 x 297 with portrait off
    // becomes 297 x 210. This has to come before the margins, which belong to the turned sheet: 0
    // and 2 narrow it, 1 and 3 shorten it.
    if (config.portrait != (w <= h))
        std::swap(w, h);
    w -= UnitUtil::unitToPixel(config.margins[0] + config.margins[2], 1);
    h -= UnitUtil::unitToPixel(config.margins[1] + config.margins[3], 1);
    // Margins wider than the paper would leave a negative size; one pixel keeps the sheet usable
    // as a divisor in sheetCount.
    return QSizeF(std::max(w, 1.0), std::max(h, 1.0));
}

} // namespace

int PagePrint::sheetCount(double extent, double sheet)
{
    if (!(sheet > 0) || !(extent > 0))
        return 1;
    // Adds 0.99 and rounds down: 2.005 sheets give 2.995 and stay at 2, while 2.02 give 3.01 and
    // take a third. A sliver under a hundredth of a sheet would give 0, hence the lower bound.
    return std::max(1, int(std::floor(extent / sheet + 0.49 + 0.5)));
}

QSizeF PagePrint::paperSize(const JXPage* page)
{
    if (!page)
        return QSizeF(210, 297);
    bool okW = false, okH = false;
    const double w = page->printConfig.extra.value(QStringLiteral("paperWidth")).toDouble(&okW);
    const double h = page->printConfig.extra.value(QStringLiteral("paperHeight")).toDouble(&okH);
    // One bad value discards both, so a stored width is never paired with a default height. The
    // negated comparisons also reject NaN.
    if (!okW || !okH || !(w > 0) || !(h > 0) || w > 1e6 || h > 1e6)
        return QSizeF(210, 297);
    return QSizeF(w, h);
}

int PagePrint::paperUnit(const JXPage* page)
{
    if (!page || !page->printConfig.extra.contains(QStringLiteral("paperWidth")))
        return 1;
    const int unit = page->printConfig.extra.value(QStringLiteral("paperUnit")).toInt();
    return (unit == 0 || unit == 1 || unit == 5 || unit == 10) ? unit : 1;
}

void PagePrint::setPaper(JXPage* page, const QSizeF& size, int unit)
{
    if (!page)
        return;
    QMap<QString, QString>& extra = page->printConfig.extra;
    // Sizes are stored unchecked; paperSize does the range check on reading. The width key must be
    // written along with the unit, because paperUnit ignores a unit without it.
    extra.insert(QStringLiteral("paperWidth"), QString::number(size.width(), 'g', 10));
    extra.insert(QStringLiteral("paperHeight"), QString::number(size.height(), 'g', 10));
    extra.insert(QStringLiteral("paperUnit"), QString::number(unit));
}

double PagePrint::printZoom()
{
    return s_printZoom;
}

void PagePrint::setPrintZoom(double zoom)
{
    s_printZoom = zoom;
}

QRectF PagePrint::getOutlineItem(const JXPage* page, unsigned flags, int mode)
{
    QRectF r;
    if (!page)
        return r;
    for (JXItem* it : selectedItems(page)) {
        JXMMShape* t = it->objToMMShape();
        // The flags have no effect on a branch rectangle, only on outlines. Items that are not
        // topics, and topics without a branch rectangle, fall back to their outline even in mode
        // 3.
        if (mode == 3 && t && !t->m_branchRect.isNull())
            r |= t->m_branchRect;
        else
            r |= it->getOutline2(flags);
    }
    return r;
}

void PagePrint::adjustMMConnector(JXPage* page, bool showToggles)
{
    if (showToggles)
        s_toggles.insert(page, true);
    else
        s_toggles.remove(page);
}

void PagePrint::recoveryMMConnector(JXPage* page, bool)
{
    s_toggles.remove(page);
}

double PagePrint::calcPrintSheet(JXPage* page, int& across, int& down, double& sheetW, double& sheetH,
                                 const JXPrintConfig& config, QRectF selection)
{
    across = down = 1;
    sheetW = sheetH = 0;
    if (!page)
        return 1.0;
    // Must precede printArea, which measures the laid-out content.
    MapPainter::ensureLaidOut(page);
    const QRectF r = printArea(page, selection);
    if (config.fitToSheets) {
        // The content is divided, not scaled: 1000 units over 2 sheets make tiles of 500, and
        // config.zoom plays no part.
        across = qBound(1, int(config.sheetsAcross), 100);
        down = qBound(1, int(config.sheetsDown), 100);
        sheetW = r.width() / across;
        sheetH = r.height() / down;
        return 1.0;
    }
    const QSizeF paper = printablePaper(page, config);
    sheetW = paper.width();
    sheetH = paper.height();
    // Percent to factor, 0.01 to 50. At 50 %, 2000 units take 1000 pixels; on a 700 pixel sheet
    // that is 1.43, plus 0.99 is 2.42, so 2 sheets.
    const double s = qBound(1, config.zoom, 5000) / 100.0;
    across = sheetCount(r.width() * s, sheetW);
    down = sheetCount(r.height() * s, sheetH);
    return s;
}

void PagePrint::drawPrint(JXPage* page, QPainter* p, int col, int row, double scale, int across, int down,
                          double stretchX, double stretchY, const JXPrintConfig& config, int printMode, bool centre)
{
    if (!page || !p || !(scale > 0) || across < 1 || down < 1)
        return;
    const bool selectionOnly = printMode == 3 || printMode == 4;
    const QRectF selection = selectionOnly ? getOutlineItem(page, 79, printMode) : QRectF();
    int a = 1, d = 1;
    double sw = 0, sh = 0;
    // Called again only for the sheet extent; a and d are not used. The placement below follows
    // the caller's across and down, which therefore have to come from the same config and
    // selection.
    calcPrintSheet(page, a, d, sw, sh, config, selection);
    const QRectF content = printArea(page, selection);

    // One sheet's tile and the paper's room on a sheet, in page units. A single sheet in a
    // direction shows its whole room; several show one tile each, in the middle of the room
    // when centred, so the extra room is shared alike by both sides.
    const double tileW = sw / scale, tileH = sh / scale;
    const double roomW = tileW * std::max(1.0, stretchX), roomH = tileH * std::max(1.0, stretchY);
    const double partW = across == 1 ? roomW : tileW;
    const double partH = down == 1 ? roomH : tileH;
    QPointF origin = content.topLeft();
    // The shift may be negative, since sheetCount tolerates a small excess: 1002.5 units on two
    // tiles of 500 move the origin 1.25 to the right, and each side loses 1.25 of its 10 unit
    // margin.
    if (centre)
        origin -= QPointF((partW * across - content.width()) / 2, (partH * down - content.height()) / 2);
    const QRectF part(origin + QPointF(col * partW, row * partH), QSizeF(partW, partH));
    const QPointF inset = centre ? QPointF((roomW - partW) / 2, (roomH - partH) / 2) : QPointF();

    unsigned flags = MapPainter::Output | MapPainter::Quality | MapPainter::Watermark;
    if (!config.background)
        flags |= MapPainter::NoBackground;
    if (s_toggles.contains(page))
        flags |= MapPainter::Toggles;
    JXMultiSel only(page);
    if (selectionOnly) {
        const QVector<JXItem*> items = selectedItems(page);
        // Without this an empty selection would go on with the whole content's area, as printArea
        // falls back to it. Leaving before save() keeps the painter's state stack balanced.
        if (items.isEmpty())
            return;
        only.addSubObjs(items);
        if (printMode == 3)
            flags |= MapPainter::WholeBranch;
    }

    p->save();
    // Brings the tile's corner to the inset while coordinates stay page units, so the clip set
    // next can use the same rectangle. The clip keeps neighbouring tiles' content out of the extra
    // room.
    p->translate(inset - part.topLeft());
    p->setClipRect(part, Qt::IntersectClip);
    MapPainter::draw(p, page, part, flags, nullptr, selectionOnly ? &only : nullptr);
    p->restore();
}

void PagePrint::drawSlidePrint(JXPage* page, QPainter* p, JXSlidePage* slide, double sx, double sy, double stretchX,
                               double stretchY, const JXPrintConfig& config, double top)
{
    JXMMShape* topic = slide ? slide->refMMShape() : nullptr;
    if (!page || !p || !topic || !p->device())
        return;
    MapPainter::ensureLaidOut(page);
    QRectF area = topic->m_branchRect.isNull() ? topic->rect() : topic->m_branchRect;
    area.adjust(-kSlideMargin, -kSlideMargin, kSlideMargin, kSlideMargin);
    // The device's printable area in painter units.
    QRectF room = p->transform().inverted().mapRect(QRectF(0, 0, p->device()->width(), p->device()->height()));
    // The title band takes at most half the height, so the branch always keeps the other half.
    room.setTop(room.top() + std::clamp(top, 0.0, room.height() / 2));
    double k = std::min(room.width() / area.width(), room.height() / area.height());
    const double cap = std::max(sx * std::max(1.0, stretchX), sy * std::max(1.0, stretchY));
    // Limits enlargement of small branches. With room 800 x 600 and area 480 x 200 the fit is
    // 1.67; a cap of 1.5 at slide zoom 1 reduces it to 1.5. A cap of zero or less leaves the plain
    // fit.
    if (cap > 0)
        k = std::min(k, cap * slide->zoom);
    if (!(k > 0))
        return;
    unsigned flags = MapPainter::Output | MapPainter::Quality | MapPainter::WholeBranch;
    if (!config.background)
        flags |= MapPainter::NoBackground;
    if (s_toggles.contains(page))
        flags |= MapPainter::Toggles;
    p->save();
    p->translate(room.left() + (room.width() - area.width() * k) / 2, room.top() + (room.height() - area.height() * k) / 2);
    p->scale(k, k);
    // Qt applies the last call first: the area's corner goes to the origin, is scaled by k, then
    // moved to the centred position.
    p->translate(-area.topLeft());
    p->setClipRect(area, Qt::IntersectClip);
    MapPainter::draw(p, page, area, flags, nullptr, topic);
    p->restore();
}
