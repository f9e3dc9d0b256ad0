/*
 * Shared steps for writers that build a package folder and zip it. The expected path is pages,
 * then startPackage for an empty folder, writeFile for each part and zip at the end, with discard
 * after a failure. On the way outline flattens a page's topics into rows, and the other helpers
 * turn a single topic into plain values: text, links, marks, task fields, pictures and tables.
 * Nothing is remembered between calls; errors travel through the error pointer, which may be null.
 * The topic helpers answer a null topic with an empty result.
 */
#include "ExportPackage.h"

#include "ImportUtil.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTable.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "JXZip.h"
#include "MapPainter.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace ExportPackage {

// The old folder goes as a whole and is made anew, so no part of an earlier export can end up in
// the package. When the removal fails, some of the old files may already be gone, because
// removeRecursively carries on past what it cannot delete.
QString freshFolder(const QString& parent, const QString& name, QString* error)
{
    const QString path = QDir(parent).absoluteFilePath(name);
    QDir dir(path);
    if (dir.exists() && !dir.removeRecursively()) {
        if (error)
            *error = QStringLiteral("Cannot empty the folder \"%1\".").arg(path);
        return QString();
    }
    if (!QDir().mkpath(path)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder \"%1\".").arg(path);
        return QString();
    }
    return path;
}

QString startPackage(const QString& workingFolder, const QString& name, const QVector<JXPage*>& pages,
                     QString* outputFolder, QString* error)
{
    *outputFolder = QDir(workingFolder).absoluteFilePath(name);
    // outputFolder is already set at this point, so discard has to clear a folder left by an
    // earlier run; the caller would otherwise zip that one as the result.
    if (pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("The document has no page to export.");
        discard(*outputFolder);
        return QString();
    }
    const QString folder = freshFolder(workingFolder, name, error);
    // freshFolder can fail with old files still in place. This second attempt to remove them
    // leaves the error text as freshFolder filled it.
    if (folder.isEmpty())
        discard(*outputFolder);
    return folder;
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // The size comparison catches a short write, and only commit puts the new file in place. If
    // one of the three steps fails, QSaveFile drops its temporary file and an older file at path
    // stays as it was. The result of mkpath needs no check, since open fails without the folder.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

bool discard(const QString& folder)
{
    // QDir takes an empty string for the working directory, so without this test the "" of a
    // failed startPackage would empty that directory.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    return false;
}

bool zip(const QString& target, const QString& folder, QString* error)
{
    if (JXZip::zip(target, folder))
        return true;
    if (error)
        *error = JXZip::lastError();
    return false;
}

QVector<JXPage*> pages(const JXDocument* doc, bool allPages)
{
    QVector<JXPage*> out;
    if (!doc)
        return out;
    if (!allPages) {
        // Without an active page the first one stands in, so a caller asking for one page gets an
        // empty list only when the document offers neither.
        if (JXPage* p = doc->page())
            out.append(p);
        else if (JXPage* p = doc->firstPage())
            out.append(p);
        return out;
    }
    for (int i = 0; i < doc->pageCount(); ++i)
        out.append(doc->pageByIndex(i));
    return out;
}

namespace {
// Lists top and everything below it, parents before children. Children are pushed last to first
// because the stack hands back the newest entry: for A with children B and D, and C below B, the
// rows are A 0, B 1, C 2, D 1.
void appendTree(QVector<Row>& rows, JXMMShape* top)
{
    // iterative: deep maps must not exhaust the stack
    std::vector<Row> stack{{top, 0}};
    while (!stack.empty()) {
        const Row r = stack.back();
        stack.pop_back();
        rows.append(r);
        for (int i = r.topic->subShapeNum() - 1; i >= 0; --i)
            if (JXMMShape* c = r.topic->subShapeAt(i))
                stack.push_back({c, r.level + 1});
    }
}

QImage render(JXOpeObject* obj, JXPage* page, const QRectF& area, unsigned flags, int maxSide)
{
    const int margin = 20;
    const double side = std::max(area.width(), area.height()) + 2 * margin;
    if (area.isEmpty())
        return QImage();
    // The margin counts on both sides. With maxSide 4000, an area 3960 wide makes exactly 4000 and
    // is drawn at its own size, while 3970 makes 4010 and is fitted into the square of maxSide.
    if (side > maxSide)
        return obj->toImage(QColor(Qt::white), QSizeF(maxSide, maxSide), flags | MapPainter::FitSize, 96, 96, margin);
    Q_UNUSED(page);
    return obj->toImage(QColor(Qt::white), QSizeF(), flags, 96, 96, margin);
}

unsigned renderFlags(bool background, bool toggleIcons)
{
    unsigned f = MapPainter::Output | MapPainter::Quality;
    if (!background)
        f |= MapPainter::NoBackground;
    if (toggleIcons)
        f |= MapPainter::Toggles;
    return f;
}
} // namespace

QVector<Row> outline(const JXPage* page, bool withFloating)
{
    QVector<Row> rows;
    if (!page)
        return rows;
    JXMMShape* root = page->centerTopic(true);
    if (root)
        appendTree(rows, root);
    // The comparison with root keeps the main idea from being listed twice, and the type test
    // passes over other top shapes such as summary topics.
    if (withFloating)
        for (JXMMShape* t : page->topMMShapes())
            if (t != root && t->type() == JXKind::FloatingTopic)
                appendTree(rows, t);
    return rows;
}

QImage renderPage(JXPage* page, bool background, bool toggleIcons, int maxSide)
{
    if (!page)
        return QImage();
    MapPainter::ensureLaidOut(page);
    return render(page, page, JXLayoutMindmap::contentRect(page), renderFlags(background, toggleIcons), maxSide);
}

QImage renderBranch(JXMMShape* topic, bool background, bool toggleIcons, int maxSide)
{
    JXPage* page = topic ? topic->page() : nullptr;
    if (!page)
        return QImage();
    // Layout has to come first, as the area below is read from the topic's rectangles. A topic
    // without a branch rectangle is drawn with its own one.
    MapPainter::ensureLaidOut(page);
    const QRectF area = topic->m_branchRect.isNull() ? topic->rect() : topic->m_branchRect;
    return render(topic, page, area, renderFlags(background, toggleIcons) | MapPainter::WholeBranch, maxSide);
}

QByteArray toPng(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave part of a picture in the buffer; clearing it lets callers test for
    // failure with isEmpty alone.
    if (!image.save(&buffer, "PNG"))
        bytes.clear();
    return bytes;
}

QString text(const JXMMShape* topic)
{
    return topic && topic->text() ? topic->text()->plainText() : QString();
}

QString notePlain(const JXMMShape* topic)
{
    if (!topic || !topic->hasNote())
        return QString();
    const QString html = topic->noteHtml();
    // Text without a tag or an entity skips the conversion. The ampersand counts too, because a
    // note such as "a &amp; b" holds no tag but still needs decoding.
    if (!html.contains(QLatin1Char('<')) && !html.contains(QLatin1Char('&')))
        return html.trimmed();
    return ImportUtil::htmlToPlain(html).trimmed();
}

QString linkAddress(const JXHyperlink* link, JXDocument* doc)
{
    if (!link)
        return QString();
    switch (link->hyperlinkType()) {
    case 3: {
        const QString a = link->address.trimmed();
        const QUrl url(a);
        return url.scheme().isEmpty() ? QStringLiteral("http://") + a : a;
    }
    case 2:
    case 4: {
        const QString path = link->addressReal(doc, true);
        return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
    }
    default:
        return QString();
    }
}

QString linkLabel(const JXHyperlink* link, JXDocument* doc)
{
    if (!link)
        return QString();
    // The first filled text wins: description, then name, then the target's name for types 1 and
    // 6, and at last the raw address.
    if (!link->description.trimmed().isEmpty())
        return link->description.trimmed();
    if (!link->name.trimmed().isEmpty())
        return link->name.trimmed();
    const int type = link->hyperlinkType();
    if (type == 1 || type == 6)
        return link->linkedShapeName(doc);
    return link->address;
}

QStringList tagNames(const JXDocument* doc, const JXMMShape* topic, bool withResources)
{
    QStringList out;
    if (!topic)
        return out;
    for (JXMark* m : topic->marks()) {
        if (!m->isTextMark() || (!withResources && m->groupName() == QLatin1String("resource")))
            continue;
        QString shown = m->markName();
        // The mark's own name is only the fallback; the name to show comes from the document's
        // group of the same name. The loop does not stop at a hit, so with several such groups the
        // last one that knows the mark decides.
        if (doc)
            for (JXMarkGroup* g : doc->markGroups)
                if (QString(g->name) == m->groupName())
                    if (JXMarkData* d = g->markByName(m->markName()))
                        shown = d->displayName;
        out << shown;
    }
    return out;
}

QStringList markNames(const JXMMShape* topic)
{
    QStringList out;
    if (!topic)
        return out;
    // a task shows its priority and progress in words
    const bool task = topic->hasTask();
    for (JXMark* m : topic->marks()) {
        if (m->isTextMark()
            || (task && (m->groupName() == QLatin1String("priority") || m->groupName() == QLatin1String("progress"))))
            continue;
        QString group = JXMarkSheet::builtInDisplayName(m->groupName());
        if (group.isEmpty())
            group = m->groupName();
        out << group + QStringLiteral(": ") + m->markName();
    }
    return out;
}

QStringList taskTexts(const JXMMShape* topic)
{
    QStringList out;
    if (!topic || !topic->hasTask())
        return out;
    const JXTaskInfo t = topic->taskInfo();
    if (t.priority > 0)
        out << QStringLiteral("Priority %1").arg(t.priority);
    // progress is a fraction, so 0.5 is written as "50%". The test on progressMark lets a task
    // marked as not yet begun show "0%".
    if (t.progressMark > 0 || t.progress > 0)
        out << QStringLiteral("%1%").arg(qRound(t.progress * 100));
    const auto day = [](uint s) { return QDateTime::fromSecsSinceEpoch(s).date().toString(Qt::ISODate); };
    if (t.isTask && t.start)
        out << QStringLiteral("Start %1").arg(day(t.start));
    // The finish is treated as the first moment after the task, so one second is taken off before
    // the date is formed: a finish at midnight starting 3 June is shown as 2 June. A finish not
    // later than the start is used unchanged.
    if (t.isTask && t.finish)
        out << QStringLiteral("Finish %1").arg(day(t.finish > t.start ? t.finish - 1 : t.finish));
    if (!t.resources.isEmpty())
        out << t.resources.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QStringLiteral(", "));
    return out;
}

QVector<QPair<QByteArray, QString>> topicPictures(const JXMMShape* topic)
{
    QVector<QPair<QByteArray, QString>> out;
    if (!topic)
        return out;
    for (JXImage* img : topic->pictures()) {
        if (img->isTable())
            continue;
        QByteArray bytes = img->originalBytes();
        QString suffix = img->suffix().toLower();
        if (suffix == QLatin1String("jpeg"))
            suffix = QStringLiteral("jpg");
        // PNG, JPEG and GIF files are passed on byte for byte. Other formats, and pictures without
        // original bytes, are encoded again from the pixmap; if that gives nothing, the picture is
        // left out below.
        if (bytes.isEmpty() || (suffix != QLatin1String("png") && suffix != QLatin1String("jpg")
                                && suffix != QLatin1String("gif"))) {
            bytes = toPng(img->pixmap().toImage());
            suffix = QStringLiteral("png");
        }
        if (!bytes.isEmpty())
            out.append({bytes, suffix});
    }
    return out;
}

const TableCell* Table::cellAt(int row, int column) const
{
    // Spans are half open: a cell at row 1 with rowSpan 2 holds rows 1 and 2 but not 3. The
    // pointer leads into cells and lasts only until that vector changes.
    for (const TableCell& c : cells)
        if (row >= c.row && row < c.row + c.rowSpan && column >= c.column && column < c.column + c.columnSpan)
            return &c;
    return nullptr;
}

QStringList Table::lines() const
{
    QStringList out;
    // A merged cell's text appears once, in its first row. A row wholly covered from above still
    // gives an empty line, so the line count equals rows. Line breaks become spaces to keep one
    // line per row.
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        for (const TableCell& c : cells)
            if (c.row == r)
                texts << QString(c.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out << texts.join(QStringLiteral(" | "));
    }
    return out;
}

QVector<Table> topicTables(const JXMMShape* topic)
{
    QVector<Table> out;
    if (!topic)
        return out;
    for (JXImage* img : topic->pictures()) {
        const JXTable* t = img->getTable();
        if (!t)
            continue;
        Table table;
        table.rows = t->rows.size();
        for (int r = 0; r < t->rows.size(); ++r) {
            const QList<JXTableCell>& cells = t->rows.at(r).cells;
            table.columns = std::max(table.columns, int(cells.size()));
            for (int c = 0; c < cells.size(); ++c) {
                const JXTableCell& cell = cells.at(c);
                if (cell.covered || cell.rowSpan < 1 || cell.columnSpan < 1)
                    continue;
                TableCell head;
                head.text = cell.text;
                head.row = r;
                head.column = c;
                // Spans are cut at the table's edge: rowSpan 5 at row 2 of a table with 4 rows
                // becomes 2. Columns are cut at the length of the cell's own row, which may be
                // shorter than table.columns.
                head.rowSpan = std::min(cell.rowSpan, int(t->rows.size()) - r);
                head.columnSpan = std::min(cell.columnSpan, int(cells.size()) - c);
                table.cells.append(head);
            }
        }
        if (!table.cells.isEmpty())
            out.append(table);
    }
    return out;
}
}
