#include "GanttPdfExport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <functional>

#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"

QVector<QString> GanttPdfExport::s_titleString = {
    QStringLiteral("Task"),     QStringLiteral("Start"),     QStringLiteral("Finish"),
    QStringLiteral("Duration"), QStringLiteral("Progress"),  QStringLiteral("Priority"),
    QStringLiteral("Resources"), QStringLiteral("Milestone"), QStringLiteral("Level")};

namespace {

qint64 dayOf(uint secs)
{
    return QDateTime::fromSecsSinceEpoch(qint64(secs)).date().toJulianDay();
}

// Last day a task covers: its finish is exclusive.
qint64 lastDayOf(const GanttPdfExport::Row& r)
{
    return dayOf(r.finish > r.start ? r.finish - 1 : r.start);
}

QString dateText(uint secs)
{
    return secs ? QDateTime::fromSecsSinceEpoch(qint64(secs)).date().toString(Qt::ISODate) : QString();
}

QString rowName(const JXMMShape* t)
{
    QString name = t->plainText().simplified();
    return name.isEmpty() ? t->typeNameU() : name;
}

} // namespace

GanttPdfExport::GanttPdfExport(JXDocument* doc, QObject* parent)
    : QObject(parent), m_doc(doc)
{
}

QVector<GanttPdfExport::Row> GanttPdfExport::taskRows(const JXPage* page)
{
    QVector<Row> rows;
    if (!page)
        return rows;
    QSet<uint> seen;
    std::function<void(const JXMMShape*, int)> walk = [&](const JXMMShape* t, int depth) {
        seen.insert(t->id());
        if (t->hasTask()) {
            const JXTaskInfo info = t->taskInfo();
            Row r;
            r.topicId = t->id();
            r.name = rowName(t);
            r.depth = depth;
            r.start = info.start;
            r.finish = info.finish;
            r.progress = qBound(0.0, info.progress, 1.0);
            r.milestone = info.milestone;
            rows << r;
        }
        for (const JXMMShape* sub : t->mmSubShapesWithCallout())
            if (sub && !seen.contains(sub->id()))
                walk(sub, depth + 1);
    };
    // The Gantt chart's order: the page's top topics as they lie, each branch
    // depth-first with its callouts, so that the chart's list of shown rows lines up.
    for (JXItem* item : page->topShapesAll()) {
        const JXMMShape* t = item ? item->objToMMShape() : nullptr;
        if (t && t->type() != JXKind::Callout && !seen.contains(t->id()))
            walk(t, 0);
    }
    return rows;
}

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
    if (!any) {
        range.firstDay = QDate::currentDate().toJulianDay();
        range.days = 7;
        return range;
    }
    range.firstDay = first - 1;
    range.days = int(qMin<qint64>(last - first + 3, 3660));
    return range;
}

void GanttPdfExport::paintChart(QPainter& p, const QRectF& rect, const QVector<Row>& rows, const Range& range,
                                const QString& title)
{
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, Qt::white);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const QColor grid(0xd8, 0xd8, 0xd8), text(0x33, 0x33, 0x33), head(0xf2, 0xf4, 0xf7);
    const QColor bar(0x3d, 0x8f, 0xe0), done(0x1f, 0x5f, 0xa8), milestone(0xe0, 0x53, 0x3d);

    double top = rect.top();
    if (!title.isEmpty()) {
        QFont bold = font;
        bold.setBold(true);
        bold.setPixelSize(14);
        p.setFont(bold);
        p.setPen(text);
        p.drawText(QRectF(rect.left() + 4, top, rect.width() - 8, 28), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setFont(font);
        top += 30;
    }

    // Table columns: name, start, finish, progress.
    const double tableW = qMin(rect.width() * 0.45, 460.0);
    const double cols[] = {tableW * 0.46, tableW * 0.2, tableW * 0.2, tableW * 0.14};
    const QVector<QString>& titles = GanttPdfExport::s_titleString;
    const QString heads[] = {titles.value(0), titles.value(1), titles.value(2), titles.value(4)};
    const QRectF header(rect.left(), top, rect.width(), kHeaderHeight);
    p.fillRect(header, head);
    p.setPen(text);
    double x = rect.left();
    for (int c = 0; c < 4; ++c) {
        p.drawText(QRectF(x + 4, top, cols[c] - 8, kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter, heads[c]);
        x += cols[c];
    }

    // Day scale: month above, day numbers below when they fit.
    const double chartX = rect.left() + tableW;
    const double chartW = rect.right() - chartX;
    const int days = qMax(1, range.days);
    const double dayW = chartW / days;
    const double half = kHeaderHeight / 2;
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

    // Rows.
    double y = top + kHeaderHeight;
    for (int i = 0; i < rows.size(); ++i, y += kRowHeight) {
        const Row& r = rows.at(i);
        const QRectF line(rect.left(), y, rect.width(), kRowHeight);
        if (i % 2)
            p.fillRect(line, QColor(0xfa, 0xfa, 0xfa));
        // Weekends on the chart side.
        for (int d = 0; d < days; ++d) {
            if (QDate::fromJulianDay(range.firstDay + d).dayOfWeek() >= 6)
                p.fillRect(QRectF(chartX + d * dayW, y, dayW, kRowHeight), QColor(0xf0, 0xf0, 0xf0));
        }
        p.setPen(text);
        x = rect.left();
        const QString cells[] = {r.name, dateText(r.start), dateText(r.finish > r.start ? r.finish - 1 : r.finish),
                                 QString::number(qRound(r.progress * 100)) + QLatin1Char('%')};
        for (int c = 0; c < 4; ++c) {
            const double indent = c == 0 ? 4 + 12 * qMin(r.depth, 8) : 4;
            const QString shown = p.fontMetrics().elidedText(cells[c], Qt::ElideRight, int(cols[c] - indent - 4));
            p.drawText(QRectF(x + indent, y, cols[c] - indent - 4, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       shown);
            x += cols[c];
        }
        if (r.start) {
            const double bx = chartX + (dayOf(r.start) - range.firstDay) * dayW;
            if (r.milestone) {
                const QPointF c(bx + dayW / 2, y + kRowHeight / 2);
                const double s = kRowHeight * 0.3;
                const QPointF diamond[] = {c + QPointF(0, -s), c + QPointF(s, 0), c + QPointF(0, s), c + QPointF(-s, 0)};
                p.setPen(Qt::NoPen);
                p.setBrush(milestone);
                p.drawPolygon(diamond, 4);
            } else {
                const double bw = (lastDayOf(r) - dayOf(r.start) + 1) * dayW;
                const QRectF b(bx, y + 5, bw, kRowHeight - 10);
                p.fillRect(b, bar);
                p.fillRect(QRectF(b.left(), b.top(), b.width() * r.progress, b.height()), done);
            }
        }
        p.setPen(grid);
        p.drawLine(QPointF(rect.left(), y + kRowHeight), QPointF(rect.right(), y + kRowHeight));
    }
    p.setPen(grid);
    p.drawLine(QPointF(chartX, top), QPointF(chartX, y));
    p.drawLine(QPointF(rect.left(), top + kHeaderHeight), QPointF(rect.right(), top + kHeaderHeight));
    p.restore();
}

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
    emit getHideList(shown);
    QVector<Row> rows;
    // A list that does not match the rows one to one hides nothing.
    if (shown.size() != all.size())
        shown.clear();
    for (int i = 0; i < all.size(); ++i)
        if (i >= shown.size() || shown.at(i))
            rows << all.at(i);
    const Range range = dayRange(rows);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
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
        const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
        const QString title = m_doc->fileSaveName().isEmpty() ? page->name() : m_doc->fileSaveName();
        const int perPage = qMax(1, int((area.height() - 30 - kHeaderHeight) / kRowHeight));
        const int pages = qMax(1, (rows.size() + perPage - 1) / perPage);
        for (int n = 0; n < pages; ++n) {
            if (n > 0)
                writer.newPage();
            const QString heading = pages > 1 ? QStringLiteral("%1 (%2/%3)").arg(title).arg(n + 1).arg(pages) : title;
            paintChart(painter, area, rows.mid(n * perPage, perPage), range, heading);
        }
        painter.end();
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
