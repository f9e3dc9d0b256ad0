/*
 * Turns each page of a document into a MindManager map: an XML tree plus picture files, zipped
 * into one file per page. Export names the files, builds every page's XML and pictures in memory,
 * and only then writes each set to a temporary folder and zips it. The XML comes from a recursive
 * walk over the topics that writes to one shared stream, so the order of the calls is the order of
 * the elements. Boundaries and callouts are looked up by topic id during the walk and must be
 * collected before it starts. Topic ids also tie hyperlinks, relationships and picture names
 * together.
 */
#include "MJExport.h"

#include "ExportPackage.h"
#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXMark.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "MindManagerReader.h"
#include "Ooxml.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamWriter>

namespace {
// Stock icons this writer knows; their marks come from the reader's table.
const char* const kIcons[] = {"FlagRed", "FlagOrange", "FlagYellow", "FlagGreen", "FlagBlue", "FlagPurple", "FlagBlack",
                              "SmileyHappy", "SmileyNeutral", "SmileySad", "SmileyAngry", "SmileyScreaming", "ArrowUp",
                              "ArrowDown", "ArrowLeft", "ArrowRight", "QuestionMark", "ExclamationMark", "ThumbsUp",
                              "ThumbsDown", "Check", "Stop"};

// The reader's icon table turned round, from a pair of mark group and mark name to the icon's
// type, and built on first use. An icon for which the reader has no mark is left out. Where two
// icons share a mark, the one that stands first in kIcons wins, so the order of that list matters.
const QHash<QPair<QString, QString>, QString>& iconsByMark()
{
    static const QHash<QPair<QString, QString>, QString> table = [] {
        QHash<QPair<QString, QString>, QString> t;
        for (const char* name : kIcons) {
            const QString type = QStringLiteral("urn:mindjet:") + QLatin1String(name);
            const auto mark = MindManagerReader::markForIcon(type);
            if (!mark.first.isEmpty() && !t.contains(mark))
                t.insert(mark, type);
        }
        return t;
    }();
    return table;
}

// The id by which other elements refer to a topic: topic 12 is T12. Hyperlinks and relationships
// build the same form by hand, so a change here has to be made there too.
QString oid(const JXMMShape* t) { return QStringLiteral("T%1").arg(t->id()); }

// Lives only during one documentXml call, since it holds references to that call's stream and file
// list.
struct Writer
{
    JXDocument* doc;
    JXPage* page;
    bool pictures;
    QXmlStreamWriter& x;
    // Path inside the package and the bytes to store there.
    QVector<QPair<QString, QByteArray>>& files;
    QHash<uint, bool> boundaries;   // topics with a boundary of their own
    QHash<uint, QVector<JXMMShape*>> callouts;   // by host topic

    void attr(const QString& name, const QString& value) { x.writeAttribute(name, Ooxml::clean(value)); }

    // Merges the task data with the topic's priority and progress marks. The task's own values
    // come first, and a mark counts only while the value is still 0 or less. Nothing is written
    // when neither source has anything to say.
    void task(JXMMShape* t)
    {
        JXTaskInfo info = t->hasTask() ? t->taskInfo() : JXTaskInfo();
        int priority = info.priority, progressMark = info.progressMark;
        double progress = info.progress;
        for (JXMark* m : t->marks()) {
            // The first mark that yields a positive number settles the value. A name that is not a
            // number reads as 0, so the next mark still gets its turn.
            if (m->groupName() == QLatin1String("priority") && priority <= 0)
                priority = m->markName().toInt();
            if (m->groupName() == QLatin1String("progress") && progressMark <= 0) {
                progressMark = m->markName().toInt();
                // Marks run from 1 to 9 in steps of an eighth: 1 is 0, 5 is 0.5 and 9 is 1.
                progress = (progressMark - 1) / 8.0;
            }
        }
        // Dates count only on a real task, and 0 means that a date is not set.
        const bool dated = info.isTask && (info.start || info.finish);
        if (priority <= 0 && progressMark <= 0 && progress <= 0 && !dated && info.resources.isEmpty())
            return;
        x.writeStartElement(QStringLiteral("ap:Task"));
        // Only 1 to 9 are written; a higher number leaves the attribute out.
        if (priority >= 1 && priority <= 9)
            attr(QStringLiteral("TaskPriority"), QStringLiteral("urn:mindjet:Prio%1").arg(priority));
        // Testing the mark as well lets mark 1 through, which stands for 0 percent and would
        // otherwise vanish. The fraction is written as a percentage: 0.375 becomes 37.5.
        if (progressMark > 0 || progress > 0)
            attr(QStringLiteral("TaskPercentage"), QString::number(qBound(0.0, progress, 1.0) * 100, 'g', 6));
        // Local time without a zone offset, which is how Qt writes a local time in ISO form.
        const auto stamp = [](uint s) { return QDateTime::fromSecsSinceEpoch(s).toString(Qt::ISODate); };
        if (dated && info.start)
            attr(QStringLiteral("StartDate"), stamp(info.start));
        if (dated && info.finish)
            attr(QStringLiteral("DueDate"), stamp(info.finish));
        if (!info.resources.isEmpty())
            attr(QStringLiteral("Resources"), info.resources.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QStringLiteral("; ")));
        x.writeEndElement();
    }

    void hyperlink(JXMMShape* t)
    {
        if (!t->hasHyperlinks())
            return;
        // a MindManager topic holds one hyperlink: the first one is written
        const JXHyperlink* l = t->hyperlinkSheet()->getAt(0);
        QString url;
        const int type = l ? l->hyperlinkType() : 0;
        if (type == 1 || type == 6) {
            uint pageId = 0, topicId = 0;
            // Types 1 and 6 point to a topic by id. Each page becomes a map of its own, so a
            // target on another page could not be found; such a link leaves url empty and no
            // element is written.
            if (l->targetIds(pageId, topicId) && page->getMMShapeByID(topicId))
                url = QStringLiteral("mj-map:///#oid=T%1").arg(topicId);
        } else {
            url = ExportPackage::linkAddress(l, doc);
        }
        if (url.isEmpty())
            return;
        x.writeStartElement(QStringLiteral("ap:Hyperlink"));
        attr(QStringLiteral("Url"), url);
        x.writeEndElement();
    }

    // Writes a table as XHTML inside the note. It relies on the xhtml prefix, which topic()
    // declares on the html element around it.
    void noteTable(const ExportPackage::Table& table)
    {
        x.writeStartElement(QStringLiteral("xhtml:table"));
        x.writeAttribute(QStringLiteral("border"), QStringLiteral("1"));
        for (int r = 0; r < table.rows; ++r) {
            x.writeStartElement(QStringLiteral("xhtml:tr"));
            // The cells come as one flat list, so each row picks those that start in it and keeps
            // their order. A row in which no cell starts still gets its element, so that row spans
            // from above count correctly.
            for (const ExportPackage::TableCell& c : table.cells) {
                if (c.row != r)
                    continue;
                x.writeStartElement(QStringLiteral("xhtml:td"));
                if (c.rowSpan > 1)
                    x.writeAttribute(QStringLiteral("rowspan"), QString::number(c.rowSpan));
                if (c.columnSpan > 1)
                    x.writeAttribute(QStringLiteral("colspan"), QString::number(c.columnSpan));
                // Line breaks become br elements between the lines, none before the first. Empty
                // text splits into one empty line and gives an empty cell.
                const QStringList lines = c.text.split(QLatin1Char('\n'));
                for (int i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        x.writeEmptyElement(QStringLiteral("xhtml:br"));
                    x.writeCharacters(Ooxml::clean(lines.at(i)));
                }
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }

    // Writes one topic with everything below it, calling itself for sub-topics, callouts and
    // floating topics. The root is handed down unchanged: it marks the one topic that carries the
    // floating topics and is the origin for their offsets.
    void topic(JXMMShape* t, JXMMShape* root)
    {
        x.writeStartElement(QStringLiteral("ap:Topic"));
        attr(QStringLiteral("OId"), oid(t));
        // sub-topics first, as MindManager writes them
        if (t->subShapeNum() > 0) {
            x.writeStartElement(QStringLiteral("ap:SubTopics"));
            for (int i = 0; i < t->subShapeNum(); ++i)
                if (JXMMShape* c = t->subShapeAt(i))
                    topic(c, root);
            x.writeEndElement();
        }
        // Callouts are found through the map and not among the children. They are full topics, so
        // they may have sub-topics and callouts of their own.
        const QVector<JXMMShape*> own = callouts.value(t->id());
        if (!own.isEmpty()) {
            x.writeStartElement(QStringLiteral("ap:Callouts"));
            for (JXMMShape* c : own)
                topic(c, root);
            x.writeEndElement();
        }
        // Floating topics have no parent on the page, but in the map they sit inside the main
        // topic. Writing them only at the root puts each in the file once.
        if (t == root) {
            QVector<JXMMShape*> floats;
            for (JXMMShape* f : page->topMMShapes())
                if (f != root && f->type() == JXKind::FloatingTopic)
                    floats.append(f);
            if (!floats.isEmpty()) {
                x.writeStartElement(QStringLiteral("ap:FloatingTopics"));
                for (JXMMShape* f : floats)
                    topic(f, root);
                x.writeEndElement();
            }
        }
        x.writeStartElement(QStringLiteral("ap:Text"));
        attr(QStringLiteral("PlainText"), ExportPackage::text(t));
        x.writeEndElement();
        if (t->type() == JXKind::FloatingTopic && root) {
            // The position is relative to the main topic: with the root at 400, 300 and the topic
            // at 550, 260 the offset is 150.00 and -40.00.
            const QPointF off = t->pos() - root->pos();
            x.writeStartElement(QStringLiteral("ap:Offset"));
            attr(QStringLiteral("CX"), QString::number(off.x(), 'f', 2));
            attr(QStringLiteral("CY"), QString::number(off.y(), 'f', 2));
            x.writeEndElement();
        }
        task(t);
        QStringList icons;
        for (JXMark* m : t->marks()) {
            // Priority and progress have already been written by task(); repeating them here would
            // give the topic the same information twice.
            if (m->isTextMark() || m->groupName() == QLatin1String("priority") || m->groupName() == QLatin1String("progress"))
                continue;
            const QString type = iconsByMark().value({m->groupName(), m->markName()});
            // A mark without a stock icon has an empty type and is dropped, and an icon is written
            // once even if several marks lead to it.
            if (!type.isEmpty() && !icons.contains(type))
                icons << type;
        }
        if (!icons.isEmpty()) {
            x.writeStartElement(QStringLiteral("ap:IconsGroup"));
            x.writeStartElement(QStringLiteral("ap:Icons"));
            for (const QString& type : icons) {
                x.writeStartElement(QStringLiteral("ap:Icon"));
                attr(QStringLiteral("xsi:type"), QStringLiteral("ap:StockIcon"));
                attr(QStringLiteral("IconType"), type);
                x.writeEndElement();
            }
            x.writeEndElement();
            x.writeEndElement();
        }
        // resources travel with the task
        const QStringList labels = ExportPackage::tagNames(doc, t, false);
        if (!labels.isEmpty()) {
            x.writeStartElement(QStringLiteral("ap:TextLabels"));
            for (const QString& label : labels) {
                x.writeStartElement(QStringLiteral("ap:TextLabel"));
                attr(QStringLiteral("TextLabelName"), label);
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        const QString note = ExportPackage::notePlain(t);
        const QVector<ExportPackage::Table> tables = ExportPackage::topicTables(t);
        if (!note.isEmpty() || !tables.isEmpty()) {
            // tables travel in the note: a MindManager topic holds no table
            QStringList preview;
            if (!note.isEmpty())
                preview << note;
            // The preview repeats in plain text what the XHTML below holds: the note first, then
            // the lines of each table.
            for (const ExportPackage::Table& table : tables)
                preview += table.lines();
            x.writeStartElement(QStringLiteral("ap:NotesGroup"));
            x.writeStartElement(QStringLiteral("ap:NotesXhtmlData"));
            attr(QStringLiteral("PreviewPlainText"), preview.join(QLatin1Char('\n')));
            x.writeStartElement(QStringLiteral("xhtml:html"));
            // The prefix is declared here, on the outermost element that uses it, and not on the
            // map's root like the others.
            x.writeAttribute(QStringLiteral("xmlns:xhtml"), QStringLiteral("http://www.w3.org/1999/xhtml"));
            x.writeStartElement(QStringLiteral("xhtml:body"));
            // The test is needed because splitting an empty note still yields one line, which
            // would put an empty paragraph before the tables. Blank lines within a note do stay as
            // empty paragraphs.
            if (!note.isEmpty())
                for (const QString& para : note.split(QLatin1Char('\n'))) {
                    x.writeStartElement(QStringLiteral("xhtml:p"));
                    x.writeCharacters(Ooxml::clean(para));
                    x.writeEndElement();
                }
            for (const ExportPackage::Table& table : tables)
                noteTable(table);
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
            x.writeEndElement();
        }
        hyperlink(t);
        if (pictures) {
            const auto pics = ExportPackage::topicPictures(t);
            if (!pics.isEmpty()) {
                // Only the first picture is written, so the topic id alone makes the name unique:
                // bin/T12.png. The same string goes into the file list and the address below, and
                // the two must match for the picture to be found.
                const QString name = QStringLiteral("bin/%1.%2").arg(oid(t), pics.first().second);
                files.append({name, pics.first().first});
                x.writeStartElement(QStringLiteral("ap:Image"));
                x.writeStartElement(QStringLiteral("ap:ImageData"));
                attr(QStringLiteral("ImageType"), pics.first().second == QLatin1String("jpg") ? QStringLiteral("urn:mindjet:JpegImage")
                                                  : pics.first().second == QLatin1String("gif") ? QStringLiteral("urn:mindjet:GifImage")
                                                                                                : QStringLiteral("urn:mindjet:PngImage"));
                x.writeStartElement(QStringLiteral("cor:Uri"));
                attr(QStringLiteral("xsi:type"), QStringLiteral("cor:Uri"));
                x.writeCharacters(QStringLiteral("mmarch://") + name);
                x.writeEndElement();
                x.writeEndElement();
                x.writeEndElement();
            }
        }
        // The collapsed state is written only where there are sub-topics to hide.
        if (t->isCollapsed() && t->subShapeNum() > 0) {
            x.writeStartElement(QStringLiteral("ap:TopicViewGroup"));
            attr(QStringLiteral("ViewIndex"), QStringLiteral("0"));
            x.writeStartElement(QStringLiteral("ap:Collapsed"));
            attr(QStringLiteral("Collapsed"), QStringLiteral("true"));
            x.writeEndElement();
            x.writeEndElement();
        }
        if (boundaries.contains(t->id())) {
            x.writeStartElement(QStringLiteral("ap:OneBoundary"));
            x.writeStartElement(QStringLiteral("ap:Boundary"));
            attr(QStringLiteral("BoundaryShape"), QStringLiteral("urn:mindjet:Rectangle"));
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
    }
};
} // namespace

MJExport::MJExport(JXDocument* document) : m_doc(document) {}

// One path per page, in page order, which Export relies on when it pairs paths with pages. The
// first page gets the given path and the others a name built from it. The list is empty without a
// document or pages.
QStringList MJExport::pagePaths(const QString& path) const
{
    QStringList out;
    const int count = m_doc ? m_doc->pageCount() : 0;
    if (count == 0)
        return out;
    out << path;
    const QFileInfo info(path);
    QString base = info.fileName();
    // Takes the five characters of the suffix off, so that it does not end up in the middle of the
    // other names.
    if (base.endsWith(QLatin1String(".mmap"), Qt::CaseInsensitive))
        base.chop(5);
    // Names are compared in lower case, since some file systems treat names that differ only in
    // case as one file. The first page's name is included from the start.
    QSet<QString> used{info.fileName().toLower()};
    for (int i = 1; i < count; ++i) {
        QString name = m_doc->pageByIndex(i)->nameToFile().trimmed();
        while (name.startsWith(QLatin1Char('.')))
            name.remove(0, 1);
        // Also catches a name made only of dots, which the loop above has emptied. The number
        // counts from 1, so index 2 gives "Page 3".
        if (name.isEmpty())
            name = QStringLiteral("Page %1").arg(i + 1);
        QString file = QStringLiteral("%1 - %2.mmap").arg(base, name);
        // Numbering starts at 2: with Plan.mmap as the path, later pages called Ideas and ideas
        // become "Plan - Ideas.mmap" and "Plan - ideas (2).mmap".
        for (int n = 2; used.contains(file.toLower()); ++n)
            file = QStringLiteral("%1 - %2 (%3).mmap").arg(base, name).arg(n);
        used.insert(file.toLower());
        out << info.dir().filePath(file);
    }
    return out;
}

// Makes the XML of one page and collects its pictures in files. Without a page or a main topic it
// fails with a message and leaves both outputs as they were; otherwise they are cleared first, so
// nothing is added to earlier content.
bool MJExport::documentXml(JXPage* page, bool embedPictures, QByteArray& xml,
                           QVector<QPair<QString, QByteArray>>& files)
{
    m_error.clear();
    JXMMShape* root = page ? page->centerTopic(true) : nullptr;
    if (!root) {
        m_error = page && !page->name().isEmpty()
            ? QStringLiteral("The page \"%1\" has no main topic to export.").arg(page->name())
            : QStringLiteral("The page has no main topic to export.");
        return false;
    }
    xml.clear();
    files.clear();
    QXmlStreamWriter x(&xml);
    x.setAutoFormatting(false);
    x.writeStartDocument(QStringLiteral("1.0"), false);
    x.writeStartElement(QStringLiteral("ap:Map"));
    // Element names are written with their prefix as plain text, so the stream does not know the
    // namespaces and they have to be declared by hand as attributes.
    x.writeAttribute(QStringLiteral("xmlns:ap"), QStringLiteral("http://schemas.mindjet.com/MindManager/Application/2003"));
    x.writeAttribute(QStringLiteral("xmlns:cor"), QStringLiteral("http://schemas.mindjet.com/MindManager/Core/2003"));
    x.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    x.writeAttribute(QStringLiteral("OId"), QStringLiteral("Map"));
    Writer w{m_doc, page, embedPictures, x, files, {}};
    for (JXBoundary* b : page->boundaries())
        if (b->type() == JXKind::Boundary && b->topicIds.size() == 1)
            w.boundaries.insert(b->topicIds.first(), true);
    // A single pass over the page collects the callouts by host, so the walk need not search for
    // them at every topic. A callout without a parent has no host to be written under and is
    // skipped.
    page->forEachTopic([&w](JXMMShape* t) {
        if (t->type() == JXKind::Callout && t->parentId())
            w.callouts[t->parentId()].append(t);
    });
    x.writeStartElement(QStringLiteral("ap:OneTopic"));
    w.topic(root, root);
    x.writeEndElement();
    QVector<JXRelatConnector*> rels;
    for (JXRelatConnector* r : page->relationships())
        if (page->getMMShapeByID(r->fromId) && page->getMMShapeByID(r->toId))
            rels.append(r);
    if (!rels.isEmpty()) {
        x.writeStartElement(QStringLiteral("ap:Relationships"));
        for (JXRelatConnector* r : rels) {
            x.writeStartElement(QStringLiteral("ap:Relationship"));
            x.writeAttribute(QStringLiteral("OId"), QStringLiteral("R%1").arg(r->id()));
            const uint ends[2] = {r->fromId, r->toId};
            // Index 0 is the start and 1 the end, so the order of the two ids carries the
            // direction.
            for (int i = 0; i < 2; ++i) {
                x.writeStartElement(QStringLiteral("ap:ConnectionGroup"));
                x.writeAttribute(QStringLiteral("Index"), QString::number(i));
                x.writeStartElement(QStringLiteral("ap:Connection"));
                x.writeStartElement(QStringLiteral("ap:ObjectReference"));
                x.writeAttribute(QStringLiteral("OIdRef"), QStringLiteral("T%1").arg(ends[i]));
                x.writeEndElement();
                x.writeEndElement();
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();
    // Stream errors are kept until asked for, so this one test covers all the writes above.
    if (x.hasError()) {
        m_error = QStringLiteral("The map could not be written.");
        return false;
    }
    return true;
}

// Returns false with the reason in the error text. A single page without a main topic fails the
// whole export, and it does so before any target is touched.
bool MJExport::Export(const QString& path, bool embedPictures)
{
    m_error.clear();
    const QStringList paths = pagePaths(path);
    // Also covers a missing document, so the loops below can use m_doc without a test.
    if (paths.isEmpty()) {
        m_error = QStringLiteral("The page has no main topic to export.");
        return false;
    }
    // every page is made before the first file is written
    QVector<QVector<QPair<QString, QByteArray>>> maps(paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        QByteArray xml;
        if (!documentXml(m_doc->pageByIndex(i), embedPictures, xml, maps[i]))
            return false;
        // Added after documentXml, because that call clears the list.
        maps[i].prepend({QStringLiteral("Document.xml"), xml});
    }
    for (int i = 0; i < paths.size(); ++i) {
        // A new folder for each page, removed at the end of its turn, keeps one page's pictures
        // out of the next page's file.
        QTemporaryDir temp;
        if (!temp.isValid()) {
            m_error = QStringLiteral("No temporary folder for the map.");
            return false;
        }
        for (const auto& f : maps.at(i))
            if (!ExportPackage::writeFile(temp.filePath(f.first), f.second, &m_error))
                return false;
        // The maps are written one after another, so a failure here leaves those of the earlier
        // pages in place.
        if (!ExportPackage::zip(paths.at(i), temp.path(), &m_error))
            return false;
    }
    return true;
}
