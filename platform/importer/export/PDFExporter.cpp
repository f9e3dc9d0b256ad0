#include "PDFExporter.h"

#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "MapPainter.h"
#include "UnitUtil.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <poppler-qt5.h>

namespace {

constexpr double kMargin = 40;       // page units around the content
constexpr double kPaperMargin = 48;  // room left on fixed paper, 96 dpi pixels

struct Sheet
{
    JXPage* page = nullptr;
    JXMMShape* branch = nullptr;  // slide: only this branch
    QRectF area;                  // page units
};

} // namespace

PDFExporter::PDFExporter(JXDocument* doc, bool slides)
    : m_doc(doc), m_slides(slides)
{
}

void PDFExporter::setOptions(int pageSizeIndex, bool landscape, bool background, bool toggleIcons, bool allPages)
{
    m_pageSize = (pageSizeIndex > 0 && pageSizeIndex <= UnitUtil::preDefinedPageCount()) ? pageSizeIndex : 0;
    m_landscape = landscape;
    m_background = background;
    m_toggles = toggleIcons;
    m_allPages = allPages;
}

QList<JXPage*> PDFExporter::pagesToWrite(bool allPages) const
{
    QList<JXPage*> pages;
    if (!m_doc)
        return pages;
    if (allPages && !m_slides) {
        for (int i = 0; i < m_doc->pageCount(); ++i)
            pages << m_doc->pageByIndex(i);
    } else if (JXPage* p = m_doc->page()) {
        pages << p;
    }
    return pages;
}

bool PDFExporter::writePdf(QIODevice* out, const QList<JXPage*>& pages)
{
    QVector<Sheet> sheets;
    for (JXPage* page : pages) {
        MapPainter::ensureLaidOut(page);
        if (m_slides) {
            const JXSlideShow* deck = page->slideSheet().actSlideShow();
            for (int i = 0; deck && i < deck->count(); ++i) {
                JXMMShape* t = deck->getAt(i)->refMMShape();
                if (!t)
                    continue;
                const QRectF r = t->m_branchRect.isNull() ? t->rect() : t->m_branchRect;
                if (!r.isEmpty())
                    sheets.append({page, t, r.adjusted(-kMargin, -kMargin, kMargin, kMargin)});
            }
            continue;
        }
        const QRectF r = JXLayoutMindmap::contentRect(page);
        if (!r.isEmpty())
            sheets.append({page, nullptr, r.adjusted(-kMargin, -kMargin, kMargin, kMargin)});
    }
    if (sheets.isEmpty()) {
        m_error = m_slides ? tr("The page has no slides to export.") : tr("The document has nothing to export.");
        return false;
    }

    QPdfWriter writer(out);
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
            scale = std::min({2.0, room.width() / area.width(), room.height() / area.height()});
        } else {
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
    for (int i = 0; i < sheets.size(); ++i) {
        const Sheet& s = sheets[i];
        QSizeF paper;
        double scale = 1;
        layoutOf(s.area, paper, scale);
        const QPageSize size(QSizeF(paper.width() * 0.75, paper.height() * 0.75), QPageSize::Point,
                             QString(), QPageSize::ExactMatch);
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
        painter.save();
        const QSizeF drawn(s.area.width() * scale, s.area.height() * scale);
        painter.translate((paper.width() - drawn.width()) / 2, (paper.height() - drawn.height()) / 2);
        painter.scale(scale, scale);
        painter.translate(-s.area.topLeft());
        painter.setClipRect(s.area);
        MapPainter::draw(&painter, s.page, s.area, flags | (s.branch ? MapPainter::WholeBranch : 0u), nullptr,
                         s.branch);
        painter.restore();
    }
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
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        if (!writePdf(&buf, pagesToWrite(allPages && !encapsulated)))
            return false;
    }
    std::unique_ptr<Poppler::Document> doc(Poppler::Document::loadFromData(pdf));
    if (!doc || doc->isLocked() || doc->numPages() < 1) {
        m_error = tr("The PostScript could not be made.");
        return false;
    }
    const int count = encapsulated ? 1 : doc->numPages();
    QList<int> list;
    for (int i = 1; i <= count; ++i)
        list << i;
    QSizeF paper;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Poppler::Page> page(doc->page(i));
        if (page)
            paper = paper.expandedTo(page->pageSizeF());
    }

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    std::unique_ptr<Poppler::PSConverter> conv(doc->psConverter());
    conv->setOutputDevice(&file);
    conv->setPageList(list);
    conv->setPaperWidth(qCeil(paper.width()));
    conv->setPaperHeight(qCeil(paper.height()));
    conv->setTitle(m_doc->fileSaveName());
    conv->setPSOptions(encapsulated ? Poppler::PSConverter::PrintToEPS : Poppler::PSConverter::PSOptions());
    if (!conv->convert() || file.size() == 0) {
        file.cancelWriting();
        m_error = tr("The PostScript could not be made.");
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
