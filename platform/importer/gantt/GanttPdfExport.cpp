/*
 * Collects the tasks of a page as rows and paints them as a table with a day chart beside it,
 * spread over the pages of a PDF. The export gathers the rows, lets a signal's receiver choose
 * which are shown, works out one day range for them and then paints each page with its slice of
 * the rows. Since the range is shared, all pages cover the same days. Times are in seconds and
 * zero means no date; for drawing they become Julian day numbers, so bars cover whole days.
 */
#include "GanttPdfExport.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <functional>

#include "DataFormat.h"
#include "JXDocument.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"
#include "MapPainter.h"

// The first seven titles must stay in the order of cellTexts and of the column numbers in
// paintChart, which draws no more than those seven.
QVector<QString> GanttPdfExport::s_titleString = {
    QStringLiteral("Task"),     QStringLiteral("Start"),     QStringLiteral("Finish"),
    QStringLiteral("Duration"), QStringLiteral("Progress"),  QStringLiteral("Priority"),
    QStringLiteral("Resources"), QStringLiteral("Milestone"), QStringLiteral("Level")};

namespace {

// The calendar day in local time, as a running number. Differences between two results count days
// and are not disturbed by hours lost or gained at a clock change.
qint64 dayOf(uint secs)
{
    return QDateTime::fromSecsSinceEpoch(qint64(secs)).date().toJulianDay();
}

// Last day a task covers: its finish is exclusive.
qint64 lastDayOf(const GanttPdfExport::Row& r)
{
    // A finish at midnight belongs to the day before: a task that ends as Friday begins has
    // Thursday as its last day. If the finish is not after the start, the start day counts, so a
    // bar is at least one day wide.
    return dayOf(r.finish > r.start ? r.finish - 1 : r.start);
}

QString dateText(uint secs)
{
    return secs ? QDateTime::fromSecsSinceEpoch(qint64(secs)).date().toString(Qt::ISODate) : QString();
}

QString rowName(const JXMMShape* t)
{
    // simplified turns line breaks into spaces, so the name fits the single line of a row.
    QString name = t->plainText().simplified();
    return name.isEmpty() ? t->typeNameU() : name;
}

} // namespace

GanttPdfExport::GanttPdfExport(JXDocument* doc, QObject* parent)
    : QObject(parent), m_doc(doc)
{
}

// Works in two passes: a walk over the topics that appends a row per task, then a backward pass
// that sets the progress of summaries. Rows refer to their parent by index, with -1 for none.
QVector<GanttPdfExport::Row> GanttPdfExport::taskRows(const JXPage* page)
{
    QVector<Row> rows;
    if (!page)
        return rows;
    // Keeps a topic that can be reached in two ways from getting two rows, and ends the walk if
    // topics refer back to each other.
    QSet<uint> seen;
    // parent is the row of the nearest ancestor with a task, while depth counts all topic levels.
    // If A and C have tasks but B between them has none, C gets depth 2 and A as its parent.
    std::function<void(const JXMMShape*, int, int)> walk = [&](const JXMMShape* t, int depth, int parent) {
        seen.insert(t->id());
        if (t->hasTask()) {
            const JXTaskInfo info = t->taskInfo();
            Row r;
            r.topicId = t->id();
            r.name = rowName(t);
            r.depth = depth;
            r.start = info.start;
            r.finish = info.finish;
            // The limits matter later: paintChart multiplies the bar's width by this value.
            r.progress = qBound(0.0, info.progress, 1.0);
            r.milestone = info.milestone;
            r.durationSecs = info.duration;
            r.durationUnit = info.durationUnit;
            r.priority = info.priority;
            r.resources = info.resources;
            r.successors = info.successors;
            r.parent = parent;
            if (parent >= 0)
                rows[parent].summary = true;
            // Taken before the append, so it is the index of the new row. The parameter is this
            // call's own copy, so the topic's siblings keep the old parent.
            parent = rows.size();
            rows << r;
        }
        for (const JXMMShape* sub : t->mmSubShapesWithCallout())
            if (sub && !seen.contains(sub->id()))
                walk(sub, depth + 1, parent);
    };
    // The Gantt chart's order: the page's top topics as they lie, each branch
    // depth-first with its callouts, so that the chart's list of shown rows lines up.
    for (JXItem* item : page->topShapesAll()) {
        const JXMMShape* t = item ? item->objToMMShape() : nullptr;
        // A callout is not started from here; it is reached through the topic it belongs to.
        if (t && t->type() != JXKind::Callout && !seen.contains(t->id()))
            walk(t, 0, -1);
    }
    // A summary shows the average of its task children, the deepest first.
    QVector<double> sum(rows.size(), 0.0);
    QVector<int> count(rows.size(), 0);
    // A parent is always appended before its children and so has the smaller index. Going
    // backwards, the average of a row is complete before it is passed on to its own parent.
    // Children at 0.5 and 1.0 give 0.75, whatever their durations.
    for (int i = rows.size() - 1; i >= 0; --i) {
        Row& r = rows[i];
        // This replaces the progress stored in the summary's own task.
        if (r.summary && count.at(i) > 0)
            r.progress = sum.at(i) / count.at(i);
        if (r.parent >= 0) {
            sum[r.parent] += r.progress;
            ++count[r.parent];
        }
    }
    return rows;
}

// Gives one text per column, in the order of the titles. paintChart uses the same texts to measure
// and to draw.
QStringList GanttPdfExport::cellTexts(const JXDocument* doc, const Row& r)
{
    const double duration = JXTaskInfo::getDurationValue(doc, r.durationSecs, r.durationUnit);
    // The finish shown is the last day covered, in agreement with the bar: a task ending at
    // midnight as 5 March begins shows 4 March. Without a start the duration stays empty, and so
    // does a priority of 0.
    return {r.name,
            dateText(r.start),
            dateText(r.finish > r.start ? r.finish - 1 : r.finish),
            r.start ? DataFormat::formatNumber(duration, 3, 1, 1) + JXGanttSettings::getNameByMinorUnit(r.durationUnit, false)
                    : QString(),
            DataFormat::formatNumber(r.progress * 100, 0, 1, 1) + QLatin1Char('%'),
            r.priority > 0 ? QString::number(r.priority) : QString(),
            r.resources};
}

// Spans all rows that have a start, with one free day on either side. For tasks from day 100 to
// day 104 it starts at 99 and has 7 days, up to 105.
GanttPdfExport::Range GanttPdfExport::dayRange(const QVector<Row>& rows)
{
    qint64 first = 0, last = 0;
    bool any = false;
    for (const Row& r : rows) {
        if (!r.start)
            continue;
        const qint64 a = dayOf(r.start);
        const qint64 b = lastDayOf(r);
        first = any ? qMin(first, a) : a;
        last = any ? qMax(last, b) : b;
        any = true;
    }
    Range range;
    // Without a dated task the chart shows a week from today, so there is still a scale to draw.
    if (!any) {
        range.firstDay = QDate::currentDate().toJulianDay();
        range.days = 7;
        return range;
    }
    range.firstDay = first - 1;
    // The cap of about ten years bounds the loops over days in paintChart. Bars beyond it are cut
    // off by the clip rectangle there.
    range.days = int(qMin<qint64>(last - first + 3, 3660));
    return range;
}

namespace {

// Sizes the column arrays in paintChart and must not exceed the number of texts cellTexts returns.
constexpr int kColumns = 7;   // task, start, finish, duration, progress, priority, resources

// Priorities count from 1 and marks from 0, so priority 1 takes the first mark. A null pixmap
// makes paintChart write the number instead.
QPixmap priorityPixmap(int priority)
{
    JXMarkGroup* g = JXMarkSheet::getInstance().groupAt(0);
    JXMarkData* m = g && priority > 0 ? g->markAt(priority - 1) : nullptr;
    return m ? m->pixmap() : QPixmap();
}

// Finish-to-start link: out of the bar's end, into the successor's start.
void drawLink(QPainter& p, const QPointF& from, const QPointF& to, double rowGap)
{
    const double step = 5;
    QPolygonF line;
    line << from << QPointF(from.x() + step, from.y());
    // With room for a short stub at both ends the line turns once and drops straight to the
    // successor. Otherwise it runs back between the rows: from x 100 to x 108 it goes out to 105,
    // half a row up or down, back to 103 and then into the start.
    if (to.x() >= from.x() + 2 * step) {
        line << QPointF(from.x() + step, to.y());
    } else {
        const double between = from.y() + (to.y() > from.y() ? rowGap : -rowGap);
        line << QPointF(from.x() + step, between) << QPointF(to.x() - step, between) << QPointF(to.x() - step, to.y());
    }
    line << to;
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    // The tip lies on the successor's start and points to the right.
    const QPointF head[] = {to, to + QPointF(-4, -2.5), to + QPointF(-4, 2.5)};
    p.setBrush(p.pen().color());
    p.drawPolygon(head, 3);
}

} // namespace

// Paints from the back to the front: row background, weekends, texts and bars, then the links.
// Only the rows passed in are known here, so a link needs both of its tasks in the same call. The
// painter's state is saved and restored.
void GanttPdfExport::paintChart(QPainter& p, const QRectF& rect, const QVector<Row>& rows, const Range& range,
                                const QString& title, const JXDocument* doc)
{
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, Qt::white);
    QFont font = MapPainter::keepsText(&p) ? MapPainter::searchableFont(p.font()) : p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const QColor grid(0xd8, 0xd8, 0xd8), text(0x33, 0x33, 0x33), head(0xf2, 0xf4, 0xf7);
    const QColor bar(0x3d, 0x8f, 0xe0), done(0x1f, 0x5f, 0xa8), milestone(0xe0, 0x53, 0x3d);
    const QColor summaryBar(0x55, 0x5b, 0x66), link(0x60, 0x66, 0x70);

    // Upper edge of the next band; a title moves it down by 30.
    double top = rect.top();
    if (!title.isEmpty()) {
        QFont heading = font;
        heading.setBold(true);
        heading.setPixelSize(14);
        p.setFont(heading);
        p.setPen(text);
        p.drawText(QRectF(rect.left() + 4, top, rect.width() - 8, 28), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setFont(font);
        top += 30;
    }

    // Columns as wide as their title and texts, so that every text is whole.
    // A table that would leave the chart less than its share of the page is
    // set in a smaller font; only below the smallest one do texts give way.
    const double pad = 10;
    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const Row& r : rows)
        cells << cellTexts(doc, r);
    QString heads[kColumns];
    for (int c = 0; c < kColumns; ++c)
        heads[c] = GanttPdfExport::s_titleString.value(c);
    double cols[kColumns];
    double tableW = 0;
    // Fills cols and tableW for the given font and is called again when the font shrinks. Summary
    // rows are measured in bold because they are drawn in bold.
    auto measure = [&](const QFont& f) {
        QFont b = f;
        b.setBold(true);
        const QFontMetricsF fm(f, p.device()), boldFm(b, p.device());
        for (int c = 0; c < kColumns; ++c)
            cols[c] = fm.horizontalAdvance(heads[c]) + pad;
        for (int i = 0; i < rows.size(); ++i) {
            const QFontMetricsF& rowFm = rows.at(i).summary ? boldFm : fm;
            for (int c = 0; c < kColumns; ++c) {
                // 12 units per level, for eight levels at most. The drawing below uses the same
                // formula; if they differed, names would be cut or columns too wide.
                const double indent = c == 0 ? 12 * qMin(rows.at(i).depth, 8) : 0;
                // The priority column holds an icon, so it is measured by the row height and not
                // by its text.
                const double w = c == 5 ? kRowHeight : rowFm.horizontalAdvance(cells.at(i).at(c));
                cols[c] = qMax(cols[c], w + indent + pad);
            }
        }
        cols[0] = qMax(90.0, cols[0]);
        tableW = 0;
        for (double w : cols)
            tableW += w;
    };
    // The table may take three quarters of the width, which leaves a quarter for the chart.
    const double maxTable = rect.width() * 0.75;
    measure(font);
    if (tableW > maxTable) {
        // Scaled in proportion and rounded down: a table of 700 where 600 are allowed gives 9
        // instead of 11. Padding and indents do not shrink with the font, so the widths are
        // measured again and may still be too large.
        font.setPixelSize(qMax(6, int(11 * maxTable / tableW)));
        p.setFont(font);
        measure(font);
    }
    // Only the task name and the resources give way, in proportion to their widths; the other
    // columns stay whole. With 300 and 100 for these two, 250 for the others and a limit of 500,
    // they get 187.5 and 62.5.
    if (tableW > maxTable) {
        const double fixed = tableW - cols[0] - cols[6];
        const double room = qMax(60.0, maxTable - fixed);
        const double share = cols[0] / (cols[0] + cols[6]);
        cols[0] = room * share;
        cols[6] = room - cols[0];
        tableW = fixed + room;
    }
    const QFontMetricsF fm(p.font(), p.device());

    const QRectF header(rect.left(), top, rect.width(), kHeaderHeight);
    p.fillRect(header, head);
    p.setPen(text);
    double x = rect.left();
    for (int c = 0; c < kColumns; ++c) {
        const Qt::Alignment align = (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        // The extra unit keeps rounding from shortening a text that just fits its column.
        const QString shown = fm.elidedText(heads[c], Qt::ElideRight, cols[c] - pad + 1);
        p.drawText(QRectF(x + pad / 2, top, cols[c] - pad, kHeaderHeight), align | Qt::TextDontClip, shown);
        x += cols[c];
    }

    // Day scale: month above, day numbers below when they fit.
    const double chartX = rect.left() + tableW;
    const double chartW = rect.right() - chartX;
    // Keeps the division below from having a zero divisor.
    const int days = qMax(1, range.days);
    const double dayW = chartW / days;
    const double half = kHeaderHeight / 2;
    // No month has this number, so the first day always gets a month label, even in the middle of
    // a month.
    int lastMonth = -1;
    for (int d = 0; d < days; ++d) {
        const QDate date = QDate::fromJulianDay(range.firstDay + d);
        const double dx = chartX + d * dayW;
        if (date.month() != lastMonth) {
            lastMonth = date.month();
            p.setPen(grid);
            p.drawLine(QPointF(dx, top), QPointF(dx, top + half));
            p.setPen(text);
            p.drawText(QRectF(dx + 3, top, qMax(60.0, dayW), half), Qt::AlignLeft | Qt::AlignVCenter,
                       date.toString(QStringLiteral("yyyy-MM")));
        }
        if (dayW >= 14) {
            p.setPen(text);
            p.drawText(QRectF(dx, top + half, dayW, half), Qt::AlignCenter, QString::number(date.day()));
        }
    }

    // Rows; where each bar begins and ends, for the links.
    QHash<uint, QPair<QPointF, QPointF>> ends;
    double y = top + kHeaderHeight;
    for (int i = 0; i < rows.size(); ++i, y += kRowHeight) {
        const Row& r = rows.at(i);
        const QRectF line(rect.left(), y, rect.width(), kRowHeight);
        // The stripe comes first, or it would cover the weekend shading and the texts.
        if (i % 2)
            p.fillRect(line, QColor(0xfa, 0xfa, 0xfa));
        // Weekends on the chart side.
        for (int d = 0; d < days; ++d) {
            // Days 6 and 7 are Saturday and Sunday.
            if (QDate::fromJulianDay(range.firstDay + d).dayOfWeek() >= 6)
                p.fillRect(QRectF(chartX + d * dayW, y, dayW, kRowHeight), QColor(0xf0, 0xf0, 0xf0));
        }
        p.setPen(text);
        x = rect.left();
        // Based on the font after any shrinking, so the texts suit the measured columns.
        QFont rowFont = font;
        rowFont.setBold(r.summary);
        p.setFont(rowFont);
        const QFontMetricsF rowFm(rowFont, p.device());
        for (int c = 0; c < kColumns; ++c) {
            const double indent = c == 0 ? 12 * qMin(r.depth, 8) : 0;
            const QRectF cell(x + pad / 2 + indent, y, cols[c] - pad - indent, kRowHeight);
            if (c == 5) {
                const QPixmap icon = priorityPixmap(r.priority);
                const double side = kRowHeight - 8;
                if (!icon.isNull())
                    p.drawPixmap(QRectF(cell.center().x() - side / 2, y + 4, side, side), icon, QRectF(icon.rect()));
                else
                    p.drawText(cell, Qt::AlignCenter, cells.at(i).at(c));
            } else {
                const Qt::Alignment align = (c == 0 || c == 6 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
                const QString shown = rowFm.elidedText(cells.at(i).at(c), Qt::ElideRight, cell.width() + 1);
                p.drawText(cell, align | Qt::TextDontClip, shown);
            }
            x += cols[c];
        }
        p.setFont(font);
        // A row without a start keeps its texts but gets no bar and no entry in ends, so links to
        // it are left out as well.
        if (r.start) {
            const double bx = chartX + (dayOf(r.start) - range.firstDay) * dayW;
            const double mid = y + kRowHeight / 2;
            if (r.milestone) {
                // Centred in the start day. The entry in ends holds the left and right tips, so
                // links touch the diamond itself.
                const QPointF c(bx + dayW / 2, mid);
                const double s = kRowHeight * 0.3;
                const QPointF diamond[] = {c + QPointF(0, -s), c + QPointF(s, 0), c + QPointF(0, s), c + QPointF(-s, 0)};
                p.setPen(Qt::NoPen);
                p.setBrush(milestone);
                p.drawPolygon(diamond, 4);
                ends.insert(r.topicId, qMakePair(c - QPointF(s, 0), c + QPointF(s, 0)));
            } else {
                // Both days are included, hence the 1: Monday to Wednesday is three days wide.
                const double bw = (lastDayOf(r) - dayOf(r.start) + 1) * dayW;
                if (r.summary) {
                    const QRectF b(bx, y + 7, bw, kRowHeight - 14);
                    p.fillRect(b, summaryBar);
                    p.fillRect(QRectF(b.left(), b.top(), b.width() * r.progress, b.height()), done);
                } else {
                    const QRectF b(bx, y + 5, bw, kRowHeight - 10);
                    p.fillRect(b, bar);
                    p.fillRect(QRectF(b.left(), b.top(), b.width() * r.progress, b.height()), done);
                }
                ends.insert(r.topicId, qMakePair(QPointF(bx, mid), QPointF(bx + bw, mid)));
            }
        }
        p.setPen(grid);
        p.drawLine(QPointF(rect.left(), y + kRowHeight), QPointF(rect.right(), y + kRowHeight));
    }
    // The links wait until all rows are painted. A successor may stand further down, and a later
    // row's background would cover lines drawn earlier.
    p.setPen(QPen(link, 0.8));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Row& r : rows) {
        const auto from = ends.constFind(r.topicId);
        if (from == ends.constEnd())
            continue;
        // A successor that is hidden, undated or on another page of the PDF has no entry and is
        // passed over.
        for (uint id : r.successors) {
            const auto to = ends.constFind(id);
            if (to != ends.constEnd())
                drawLink(p, from->second, to->first, kRowHeight / 2);
        }
    }
    p.setPen(grid);
    p.drawLine(QPointF(chartX, top), QPointF(chartX, y));
    p.drawLine(QPointF(rect.left(), top + kHeaderHeight), QPointF(rect.right(), top + kHeaderHeight));
    p.restore();
}

// Returns false with the reason in m_error. The file at path is replaced only by the commit at the
// end.
bool GanttPdfExport::exportGannt(const QString& path)
{
    m_error.clear();
    JXPage* page = m_doc ? m_doc->page() : nullptr;
    if (!page) {
        m_error = tr("The document has no page.");
        return false;
    }
    QVector<Row> all = taskRows(page);
    QList<bool> shown;
    // A directly connected slot fills the list before emit returns. Despite the signal's name,
    // true means that the row is shown; with no receiver the list stays empty and all rows are
    // kept.
    emit getHideList(shown);
    QVector<Row> rows;
    // A list that does not match the rows one to one hides nothing.
    if (shown.size() != all.size())
        shown.clear();
    for (int i = 0; i < all.size(); ++i)
        if (i >= shown.size() || shown.at(i))
            rows << all.at(i);
    // Computed from the shown rows only, so hidden tasks do not stretch the scale, and before
    // paging, so all pages share it.
    const Range range = dayRange(rows);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    {
        // The block ends the painter and the writer before the file is committed, because the PDF
        // is complete only once painting has ended.
        QPdfWriter writer(&file);
        // At 72 dots per inch one painter unit is one point, so the sizes in paintChart are points
        // and match the area taken from the page layout.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(24, 24, 24, 24),
                                         QPageLayout::Point));
        writer.setTitle(m_doc->fileSaveName());
        writer.setCreator(QStringLiteral("Ramiflow"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            m_error = tr("The PDF could not be started.");
            file.cancelWriting();
            return false;
        }
        // Starts at zero because the painter's origin already lies inside the page margins.
        const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
        const QString title = m_doc->fileSaveName().isEmpty() ? page->name() : m_doc->fileSaveName();
        // The 30 is the title height that paintChart uses and has to change with it. At least one
        // row goes on a page, so the division below is always possible.
        const int perPage = qMax(1, int((area.height() - 30 - kHeaderHeight) / kRowHeight));
        // Rounds up: 45 rows at 20 per page need 3 pages. An empty list still gives one page with
        // header and scale.
        const int pages = qMax(1, (rows.size() + perPage - 1) / perPage);
        for (int n = 0; n < pages; ++n) {
            // The first page already exists once the painter has begun.
            if (n > 0)
                writer.newPage();
            const QString heading = pages > 1 ? QStringLiteral("%1 (%2/%3)").arg(title).arg(n + 1).arg(pages) : title;
            paintChart(painter, area, rows.mid(n * perPage, perPage), range, heading, m_doc);
        }
        painter.end();
    }
    // If this fails, a file that was already at path keeps its former content.
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
