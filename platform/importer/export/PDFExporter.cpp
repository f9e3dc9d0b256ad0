/*
 * Draws whole pages, or the branches behind a page's slides, into a PDF, and gets PostScript by
 * converting such a PDF. Both save functions choose the pages with pagesToWrite() and pass them to
 * writePdf(), which first collects a list of sheets and then paints each on a PDF page of its own
 * or all on a single one. Paper size, background and toggles come from setOptions(). Targets are
 * QSaveFiles, committed only after all steps succeed, and a failure leaves its message in m_error.
 */
#include "PDFExporter.h"

#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "MapPainter.h"
#include "PostScriptFile.h"
#include "UnitUtil.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <memory>

namespace {

constexpr double kMargin = 40;       // page units around the content
constexpr double kPaperMargin = 48;  // room left on fixed paper, 96 dpi pixels
constexpr double kTitleHeight = 56;  // a slide's name above its branch, page units
constexpr double kStackGap = 40;     // between pages drawn one below another

// One unit of output. Without a branch it stands for the whole page and has no title.
struct Sheet
{
    JXPage* page = nullptr;
    JXMMShape* branch = nullptr;  // slide: only this branch
    QRectF area;                  // page units
    QString title;                // drawn above the area, inside it
};

// Used both to measure a title in writePdf() and to draw it, so the width reserved matches the
// text. The size is in pixels, which are page units under the scaled painter.
QFont titleFont()
{
    QFont font;
    font.setPixelSize(26);
    font.setBold(true);
    return MapPainter::searchableFont(font);
}

// The band above the branch, as wide as the sheet (which is made wide enough).
void drawTitle(QPainter& p, const QRectF& area, const QString& title)
{
    p.setFont(titleFont());
    p.setPen(QColor(0x33, 0x33, 0x33));
    // With a title the area starts 96 units above the branch (40 margin + 56 title). The band
    // covers 20 to 76 of these, leaving 20 free above and below.
    const QRectF band(area.left() + kMargin, area.top() + kMargin / 2, area.width() - 2 * kMargin, kTitleHeight);
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, title);
}

} // namespace

PDFExporter::PDFExporter(JXDocument* doc, bool slides)
    : m_doc(doc), m_slides(slides)
{
}

void PDFExporter::setOptions(int pageSizeIndex, bool landscape, bool background, bool toggleIcons, bool allPages)
{
    // Sizes count from 1. Zero, and any index outside the predefined list, means paper cut to the
    // content.
    m_pageSize = (pageSizeIndex > 0 && pageSizeIndex <= UnitUtil::preDefinedPageCount()) ? pageSizeIndex : 0;
    m_landscape = landscape;
    m_background = background;
    m_toggles = toggleIcons;
    m_allPages = allPages;
}

QList<JXPage*> PDFExporter::pagesToWrite(bool allPages) const
{
    QList<JXPage*> pages;
    // An empty list makes writePdf() stop with an error before it uses m_doc.
    if (!m_doc)
        return pages;
    // Slides come from the current page alone, even when all pages are asked for.
    if (allPages && !m_slides) {
        for (int i = 0; i < m_doc->pageCount(); ++i)
            pages << m_doc->pageByIndex(i);
    } else if (JXPage* p = m_doc->page()) {
        pages << p;
    }
    return pages;
}

// Writes to an open device that the caller owns, and leaves closing, committing or cancelling to
// the caller. With onePage the sheets are stacked on one PDF page.
bool PDFExporter::writePdf(QIODevice* out, const QList<JXPage*>& pages, bool onePage)
{
    QVector<Sheet> sheets;
    for (JXPage* page : pages) {
        // Must come first: the branch and content rectangles read below are results of the layout.
        MapPainter::ensureLaidOut(page);
        if (m_slides) {
            const JXSlideShow* deck = page->slideSheet().actSlideShow();
            // A page without an active slide show adds no sheets; the loop condition covers the
            // null deck.
            for (int i = 0; deck && i < deck->count(); ++i) {
                JXMMShape* t = deck->getAt(i)->refMMShape();
                if (!t)
                    continue;
                // A topic with no branch rectangle is shown by its own rectangle.
                const QRectF r = t->m_branchRect.isNull() ? t->rect() : t->m_branchRect;
                if (r.isEmpty())
                    continue;
                QString title = deck->getAt(i)->name().simplified();
                // An unnamed slide takes the first line of its topic's text; if that is empty too,
                // no title band is added.
                if (title.isEmpty())
                    title = t->plainText().section(QLatin1Char('\n'), 0, 0).simplified();
                QRectF area = r.adjusted(-kMargin, -kMargin, kMargin, kMargin);
                if (!title.isEmpty()) {
                    area.setTop(area.top() - kTitleHeight);
                    const double wide = QFontMetricsF(titleFont()).horizontalAdvance(title) + 2 * kMargin;
                    // Widens both sides equally so the branch stays centred: a title needing 580
                    // over an area of 380 adds 100 left and right.
                    if (wide > area.width())
                        area.adjust(-(wide - area.width()) / 2, 0, (wide - area.width()) / 2, 0);
                }
                sheets.append({page, t, area, title});
            }
            continue;
        }
        const QRectF r = JXLayoutMindmap::contentRect(page);
        if (!r.isEmpty())
            sheets.append({page, nullptr, r.adjusted(-kMargin, -kMargin, kMargin, kMargin), QString()});
    }
    // Tested before the writer exists, so nothing has reached the device yet.
    if (sheets.isEmpty()) {
        m_error = m_slides ? tr("The page has no slides to export.") : tr("The document has nothing to export.");
        return false;
    }
    // One PDF page for all: the sheets one below another, each at its place
    // in a common area (offsets from that area's top left).
    QVector<QPointF> offsets(sheets.size());
    QRectF whole;
    // Heights of 300 and 200 give offsets 0 and 340. After the loop y is 580, and taking off the
    // gap behind the last sheet leaves a height of 540.
    if (onePage) {
        double y = 0, width = 0;
        for (int i = 0; i < sheets.size(); ++i) {
            offsets[i] = QPointF(0, y);
            y += sheets[i].area.height() + kStackGap;
            width = std::max(width, sheets[i].area.width());
        }
        whole = QRectF(0, 0, width, y - kStackGap);
    }

    QPdfWriter writer(out);
    // One painter unit is then one 96 dpi pixel, the unit of the paper sizes below; a factor of
    // 0.75 turns it into points.
    writer.setResolution(96);
    writer.setCreator(QStringLiteral("Ramiflow"));
    writer.setTitle(m_doc->fileSaveName());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));

    // Paper of each sheet in 96 dpi pixels, and the scale that fits the content.
    auto layoutOf = [this](const QRectF& area, QSizeF& paper, double& scale) {
        if (m_pageSize > 0) {
            paper = UnitUtil::preDefinedPage(m_pageSize - 1).second;
            if (m_landscape)
                paper.transpose();
            const QSizeF room(paper.width() - 2 * kPaperMargin, paper.height() - 2 * kPaperMargin);
            // The tighter direction decides, and small content grows to at most twice its size.
            // With room for 700 x 1000, an area of 1400 x 500 gets min(2, 0.5, 2) = 0.5.
            scale = std::min({2.0, room.width() / area.width(), room.height() / area.height()});
        } else {
            // Here the paper follows the content, which is never enlarged. It shrinks only when a
            // side exceeds the largest page allowed: a side twice that long gives scale 0.5.
            const double maxPx = kMaxPagePoints / 0.75;
            scale = std::min({1.0, maxPx / area.width(), maxPx / area.height()});
            paper = QSizeF(area.width() * scale, area.height() * scale);
        }
    };

    unsigned flags = MapPainter::Output | MapPainter::Quality;
    if (!m_background)
        flags |= MapPainter::NoBackground;
    if (m_toggles)
        flags |= MapPainter::Toggles;

    QPainter painter;
    QSizeF paper;
    double scale = 1;
    for (int i = 0; i < sheets.size(); ++i) {
        const Sheet& s = sheets[i];
        // Later sheets of a stack start no page. They rely on the centring and scale the first
        // sheet left on the painter outside its save() and restore(), and add just their own
        // offset.
        if (onePage && i > 0) {
            painter.save();
            painter.translate(-s.area.topLeft() + offsets[i]);
            MapPainter::draw(&painter, s.page, s.area, flags, nullptr);
            painter.restore();
            continue;
        }
        layoutOf(onePage ? whole : s.area, paper, scale);
        // ExactMatch keeps the computed size; a looser match could snap to a standard paper of
        // nearly the same size.
        const QPageSize size(QSizeF(paper.width() * 0.75, paper.height() * 0.75), QPageSize::Point,
                             QString(), QPageSize::ExactMatch);
        // The size must be in place before begin() or newPage(), since each of them starts a page
        // with the layout then set.
        writer.setPageSize(size);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (i == 0) {
            if (!painter.begin(&writer)) {
                m_error = tr("The PDF could not be started.");
                return false;
            }
        } else if (!writer.newPage()) {
            m_error = tr("The PDF could not be written.");
            return false;
        }
        const QRectF area = onePage ? whole : s.area;
        const QSizeF drawn(area.width() * scale, area.height() * scale);
        if (onePage) {
            // the stacked pages share the painter's scale; each is placed below
            painter.translate((paper.width() - drawn.width()) / 2, (paper.height() - drawn.height()) / 2);
            painter.scale(scale, scale);
            painter.save();
            painter.translate(-s.area.topLeft());
            MapPainter::draw(&painter, s.page, s.area, flags, nullptr);
            painter.restore();
            continue;
        }
        painter.save();
        // These steps apply to a point from the last to the first: the area's corner moves to the
        // origin, the result is scaled, and then centred on the paper.
        painter.translate((paper.width() - drawn.width()) / 2, (paper.height() - drawn.height()) / 2);
        painter.scale(scale, scale);
        painter.translate(-s.area.topLeft());
        // Set after the transformations, so the clip is in page units and cuts off whatever the
        // drawing puts outside this sheet.
        painter.setClipRect(s.area);
        MapPainter::draw(&painter, s.page, s.area, flags | (s.branch ? MapPainter::WholeBranch : 0u), nullptr,
                         s.branch);
        // Drawn after the map, so the background does not cover it.
        if (!s.title.isEmpty())
            drawTitle(painter, s.area, s.title);
        painter.restore();
    }
    // Ending the painter completes the PDF, so its failure counts as a failed write.
    if (!painter.end()) {
        m_error = tr("The PDF could not be written.");
        return false;
    }
    return true;
}

bool PDFExporter::saveDocumentToPDF(const QString& target)
{
    m_error.clear();
    const QList<JXPage*> pages = pagesToWrite(m_allPages);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // writePdf() has set the message. Its writer is gone once it returns, so the commit below sees
    // finished output.
    if (!writePdf(&file, pages)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool PDFExporter::saveDocumentToPS(const QString& target, bool encapsulated, bool allPages)
{
    m_error.clear();
    QByteArray pdf;
    {
        // The PDF is made in memory before the target is opened. The block closes the buffer
        // before its bytes are read.
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        // EPS is one page: all pages are drawn one below another on it
        if (!writePdf(&buf, pagesToWrite(allPages), encapsulated))
            return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // An empty result counts as a failure too. A message from the converter is kept, and the
    // general one fills in only when there is none.
    if (!PostScriptFile::fromPdf(pdf, &file, encapsulated, m_doc->fileSaveName(), &m_error) || file.size() == 0) {
        file.cancelWriting();
        if (m_error.isEmpty())
            m_error = tr("The PostScript could not be made.");
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
