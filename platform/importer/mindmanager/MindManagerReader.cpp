/*
 * Reads a MindManager map into the importer's neutral ImpMap. The archive's Document.xml is parsed
 * to a node tree, and Reader walks it recursively from the central topic, turning child elements
 * into topic fields. Topics refer to each other by id, so links, boundaries and relationships are
 * stored as ids and not resolved here. Structural problems and exceeded limits fail the import,
 * while a missing picture or unknown icon just adds a warning. The finished sheet joins the map as
 * the last step.
 */
#include "MindManagerReader.h"

#include "ImportArchive.h"
#include "ImportLimits.h"
#include "ImportUtil.h"
#include "SafeXml.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

using namespace ImportLimits;

namespace {

// "ff336699" gives red 51, green 102, blue 153 and alpha 255. Text that is not eight hex digits,
// such as an absent attribute, gives an invalid colour.
QColor argb(const QString& text)
{
    // "ff336699": alpha first, no '#'
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok || text.size() != 8)
        return QColor();
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int((v >> 24) & 0xFF));
}

// Returns 0 for no date, which also covers unreadable text and times that are before 1970 or don't
// fit 32 bits. A text without an offset is taken as local time.
uint isoSeconds(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    // Second try with the date part alone, for texts whose time part Qt can't read; the result is
    // midnight.
    if (!dt.isValid())
        dt = QDateTime::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!dt.isValid())
        return 0;
    const qint64 s = dt.toSecsSinceEpoch();
    return s > 0 && s < 0xFFFFFFFFLL ? uint(s) : 0;
}

// State shared by the whole walk. The pointers are borrowed from read() and must outlive it;
// budget and autoId run on across the central topic and the floating ones, so limits hold for the
// map and made-up ids don't repeat.
struct Reader
{
    ImportArchive* archive;
    ImpMap* map;
    ImpSheet* sheet;
    ImpBudget budget;
    int autoId = 0;
    QString error;

    std::unique_ptr<ImpResource> resource(const QString& uri)
    {
        QString entry = uri;
        if (entry.startsWith(QLatin1String("mmarch://")))
            entry = entry.mid(9);
        else
            return nullptr;
        // Addresses are percent-encoded, so "a%20b.png" has to be decoded before the lookup.
        const QString found = archive->findEntry(QUrl::fromPercentEncoding(entry.toUtf8()));
        if (found.isEmpty()) {
            map->warnings.append(QStringLiteral("missing archive entry \"%1\"").arg(entry));
            return nullptr;
        }
        auto r = std::make_unique<ImpResource>();
        if (!archive->read(found, r->bytes, kMaxResourceBytes)) {
            map->warnings.append(archive->error());
            return nullptr;
        }
        r->name = QFileInfo(found).fileName();
        r->suffix = ImportUtil::pictureSuffix(found, r->bytes);
        return r;
    }

    // Fills the task fields from the attributes of a Task element. The order of the date steps
    // matters, since each builds on the values left by the one before.
    void readTask(const XmlNode* task, ImpTopic& t)
    {
        const QString prio = task->attr(QStringLiteral("TaskPriority"));
        if (prio.startsWith(QLatin1String("urn:mindjet:Prio"))) {
            // The number follows the 16 characters of the prefix: "urn:mindjet:Prio3" gives 3.
            // Text that is no number gives 0 and is ignored by the range test.
            const int p = prio.mid(16).toInt();
            if (p >= 1 && p <= 9)
                t.task.priority = p;
        }
        if (task->hasAttr(QStringLiteral("TaskPercentage"))) {
            // Limits the value to 0..100, which keeps progress within 0..1 and the mark within
            // 1..9.
            const double pct = qBound(0.0, task->attr(QStringLiteral("TaskPercentage")).toDouble(), 100.0);
            t.task.progress = pct / 100.0;
            // Nine marks in steps of 12.5 percent: 50 gives 1 + 4 = 5, and 30 gives 1 + 2 = 3.
            t.task.progressMark = 1 + qRound(pct / 12.5);
        }
        t.task.start = isoSeconds(task->attr(QStringLiteral("StartDate")));
        t.task.finish = isoSeconds(task->attr(QStringLiteral("DueDate")));
        // Must come before the day is added: a task that starts and is due on the same date
        // without times then lasts one full day.
        if (t.task.finish && t.task.start && t.task.finish < t.task.start)
            t.task.finish = t.task.start;
        // finish is exclusive. A due date with a time of day is already an exact end and gets no
        // extra day.
        if (t.task.finish && !task->attr(QStringLiteral("DueDate")).contains(QLatin1Char('T')))
            t.task.finish += 86400;   // a due day is included
        t.task.milestone = task->attr(QStringLiteral("Milestone")) == QLatin1String("true");
        for (const QString& r : task->attr(QStringLiteral("Resources")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!r.trimmed().isEmpty())
                t.resources.append(r.trimmed());
        // A date is what makes a task here; the missing end of a half-dated one is set a day away
        // below.
        t.task.isTask = t.task.start != 0 || t.task.finish != 0;
        // The test keeps the unsigned subtraction from wrapping and start from becoming 0, which
        // means no date.
        if (t.task.isTask && !t.task.start)
            t.task.start = t.task.finish > 86400 ? t.task.finish - 86400 : t.task.finish;
        if (t.task.isTask && !t.task.finish)
            t.task.finish = t.task.start + 86400;
        // Wider than isTask: priority, progress or resources alone are enough. Overwriting the
        // flag can't lose what a priority or progress icon set, because such an icon leaves
        // priority or progressMark above 0.
        t.hasTask = t.task.isTask || t.task.priority > 0 || t.task.progressMark > 0 || !t.resources.isEmpty();
    }

    // Reads one topic and, by recursion, its whole branch. Children are handled in file order, so
    // where an icon and the Task element set the same field the later one wins. False means a
    // limit was exceeded; error then holds the reason and the callers stop at once.
    bool topic(const XmlNode* n, ImpTopic& t, int depth)
    {
        // Also bounds the recursion, so a deeply nested file can't exhaust the stack.
        if (depth > kMaxTopicDepth) {
            error = QStringLiteral("The map nests topics deeper than %1 levels.").arg(kMaxTopicDepth);
            return false;
        }
        // Subtopics, callouts and floating topics all count against the same budget.
        if (!budget.addTopic()) {
            error = QStringLiteral("The map has more than %1 topics.").arg(kMaxTopics);
            return false;
        }
        t.id = n->attr(QStringLiteral("OId"));
        // XML 1.0 doesn't allow the character U+0001, so a made-up id can't equal an OId from the
        // file. The id is set before the children are read because a boundary copies it.
        if (t.id.isEmpty())
            t.id = QStringLiteral("\x01%1").arg(++autoId);
        for (const auto& kid : n->kids) {
            const XmlNode* k = kid.get();
            if (k->isText())
                continue;
            const QString& name = k->name;
            if (name == QLatin1String("Text")) {
                t.text = k->attr(QStringLiteral("PlainText"));
                if (const XmlNode* f = k->child(QStringLiteral("Font"))) {
                    t.fontFamily = f->attr(QStringLiteral("Name"));
                    t.fontSize = f->attr(QStringLiteral("Size")).toDouble();
                    // An absent attribute leaves the default alone, while one that is present and
                    // not "true" switches bold off.
                    if (f->hasAttr(QStringLiteral("Bold")))
                        t.bold = f->attr(QStringLiteral("Bold")) == QLatin1String("true");
                    if (f->hasAttr(QStringLiteral("Italic")))
                        t.italic = f->attr(QStringLiteral("Italic")) == QLatin1String("true");
                    t.textColor = argb(f->attr(QStringLiteral("Color")));
                }
            } else if (name == QLatin1String("SubTopics")) {
                for (const XmlNode* c : k->children(QStringLiteral("Topic"))) {
                    auto child = std::make_unique<ImpTopic>();
                    if (!topic(c, *child, depth + 1))
                        return false;
                    t.children.push_back(std::move(child));
                }
            } else if (name == QLatin1String("FloatingTopics") || name == QLatin1String("Callouts")) {
                // Callouts stay with their topic. Floating topics go to the sheet, however deep
                // the element that holds them.
                const bool callout = name == QLatin1String("Callouts");
                for (const XmlNode* c : k->children(QStringLiteral("Topic"))) {
                    auto child = std::make_unique<ImpTopic>();
                    if (!topic(c, *child, depth + 1))
                        return false;
                    if (callout)
                        t.callouts.push_back(std::move(child));
                    else
                        sheet->floating.push_back(std::move(child));
                }
            } else if (name == QLatin1String("NotesGroup")) {
                if (const XmlNode* x = k->child(QStringLiteral("NotesXhtmlData"))) {
                    // The formatted note is preferred; its plain preview text stands in when there
                    // is no markup.
                    if (const XmlNode* html = x->child(QStringLiteral("html")))
                        t.noteHtml = ImportUtil::bodyMarkup(html);
                    if (t.noteHtml.isEmpty())
                        t.noteHtml = ImportUtil::plainToHtml(x->attr(QStringLiteral("PreviewPlainText")));
                }
            } else if (name == QLatin1String("Hyperlink")) {
                const QString url = k->attr(QStringLiteral("Url"));
                ImpLink l;
                const int oid = url.indexOf(QLatin1String("#oid="));
                // A link inside the map names its target after "#oid=", so the id starts five
                // characters on.
                if (url.startsWith(QLatin1String("mj-map:")) && oid >= 0) {
                    l.kind = ImpLink::Topic;
                    l.targetId = url.mid(oid + 5);
                } else if (url.startsWith(QLatin1String("file:"))) {
                    l.kind = ImpLink::File;
                    l.address = QUrl(url).toLocalFile();
                } else if (QUrl(url).scheme().size() > 1) {
                    l.kind = ImpLink::Web;
                    l.address = url;
                } else {
                    l.kind = ImpLink::File;
                    l.address = url;
                }
                // A Hyperlink without an address adds nothing.
                if (!url.isEmpty())
                    t.links.append(l);
            } else if (name == QLatin1String("IconsGroup")) {
                for (const XmlNode* icons : k->children(QStringLiteral("Icons")))
                    for (const XmlNode* i : icons->children(QStringLiteral("Icon"))) {
                        const QString type = i->attr(QStringLiteral("IconType"));
                        const auto m = MindManagerReader::markForIcon(type);
                        // Priority and progress icons become task data instead of marks, so they
                        // end up in the same fields as the attributes of a Task element.
                        if (m.first == QLatin1String("priority")) {
                            t.hasTask = true;
                            t.task.priority = m.second.toInt();
                        } else if (m.first == QLatin1String("progress")) {
                            t.hasTask = true;
                            t.task.progressMark = m.second.toInt();
                            // Reverses the scale used in readTask(): mark 1 is 0, mark 3 is 0.25
                            // and mark 9 is 1.
                            t.task.progress = (t.task.progressMark - 1) / 8.0;
                        } else if (!m.first.isEmpty()) {
                            // The same mark is kept once, also when two different icons map to it.
                            if (!t.marks.contains(m))
                                t.marks.append(m);
                        } else if (!type.isEmpty()) {
                            map->warnings.append(QStringLiteral("icon \"%1\" has no matching mark").arg(type));
                        }
                    }
            } else if (name == QLatin1String("Task")) {
                readTask(k, t);
            } else if (name == QLatin1String("TextLabels")) {
                for (const XmlNode* l : k->children(QStringLiteral("TextLabel"))) {
                    const QString label = l->attr(QStringLiteral("TextLabelName"));
                    if (!label.trimmed().isEmpty())
                        t.tags.append(label);
                }
            } else if (name == QLatin1String("Image")) {
                // picture stays null when the resource can't be loaded; the topic itself is kept.
                if (const XmlNode* uri = k->find(QStringLiteral("Uri")))
                    t.picture = resource(uri->innerText().trimmed());
            } else if (name == QLatin1String("Color")) {
                t.fillColor = argb(k->attr(QStringLiteral("FillColor")));
                t.lineColor = argb(k->attr(QStringLiteral("LineColor")));
            } else if (name == QLatin1String("TopicViewGroup")) {
                if (const XmlNode* c = k->child(QStringLiteral("Collapsed")))
                    t.folded = c->attr(QStringLiteral("Collapsed")) == QLatin1String("true");
            } else if (name == QLatin1String("OneBoundary") || name == QLatin1String("Boundary")) {
                auto b = std::make_unique<ImpBoundary>();
                // The boundary names its topic by id, and the sheet owns it.
                b->topicIds.append(t.id);
                sheet->boundaries.push_back(std::move(b));
            } else if (name == QLatin1String("Offset") && depth > 0) {
                t.hasFreePos = true;
                t.freePos = QPointF(k->attr(QStringLiteral("CX")).toDouble(), k->attr(QStringLiteral("CY")).toDouble());
            }
        }
        return true;
    }
};

} // namespace

// Returns the mark group and the name within it. An empty pair means there is no match, which
// topic() turns into a warning.
QPair<QString, QString> MindManagerReader::markForIcon(const QString& type)
{
    if (!type.startsWith(QLatin1String("urn:mindjet:")))
        return {};
    const QString n = type.mid(12);
    // Priorities are computed from their number rather than listed: "Prio2" gives priority 2, and
    // numbers outside 1..9 give an empty pair.
    if (n.startsWith(QLatin1String("Prio"))) {
        const int p = n.mid(4).toInt();
        return p >= 1 && p <= 9 ? qMakePair(QStringLiteral("priority"), QString::number(p)) : QPair<QString, QString>();
    }
    // Keys are the type without its 12-character prefix. Progress values follow the nine-step
    // scale, so Prc25 is 3 because (3 - 1) / 8 is 0.25. Some icons have no exact counterpart and
    // share the nearest, such as the black flag shown as gray.
    static const QHash<QString, QPair<QString, QString>> table{
        {QStringLiteral("Prc00"), {QStringLiteral("progress"), QStringLiteral("1")}},
        {QStringLiteral("Prc0"), {QStringLiteral("progress"), QStringLiteral("1")}},
        {QStringLiteral("Prc25"), {QStringLiteral("progress"), QStringLiteral("3")}},
        {QStringLiteral("Prc50"), {QStringLiteral("progress"), QStringLiteral("5")}},
        {QStringLiteral("Prc75"), {QStringLiteral("progress"), QStringLiteral("7")}},
        {QStringLiteral("Prc100"), {QStringLiteral("progress"), QStringLiteral("9")}},
        {QStringLiteral("FlagRed"), {QStringLiteral("flag"), QStringLiteral("red")}},
        {QStringLiteral("FlagOrange"), {QStringLiteral("flag"), QStringLiteral("orange")}},
        {QStringLiteral("FlagYellow"), {QStringLiteral("flag"), QStringLiteral("yellow")}},
        {QStringLiteral("FlagGreen"), {QStringLiteral("flag"), QStringLiteral("green")}},
        {QStringLiteral("FlagBlue"), {QStringLiteral("flag"), QStringLiteral("blue")}},
        {QStringLiteral("FlagPurple"), {QStringLiteral("flag"), QStringLiteral("purple")}},
        {QStringLiteral("FlagBlack"), {QStringLiteral("flag"), QStringLiteral("gray")}},
        {QStringLiteral("SmileyHappy"), {QStringLiteral("smiley"), QStringLiteral("smile")}},
        {QStringLiteral("SmileyNeutral"), {QStringLiteral("smiley"), QStringLiteral("neutral")}},
        {QStringLiteral("SmileySad"), {QStringLiteral("smiley"), QStringLiteral("sad")}},
        {QStringLiteral("SmileyAngry"), {QStringLiteral("smiley"), QStringLiteral("angry")}},
        {QStringLiteral("SmileyScreaming"), {QStringLiteral("smiley"), QStringLiteral("surprise")}},
        {QStringLiteral("ArrowUp"), {QStringLiteral("arrow"), QStringLiteral("up")}},
        {QStringLiteral("ArrowDown"), {QStringLiteral("arrow"), QStringLiteral("down")}},
        {QStringLiteral("ArrowLeft"), {QStringLiteral("arrow"), QStringLiteral("left")}},
        {QStringLiteral("ArrowRight"), {QStringLiteral("arrow"), QStringLiteral("right")}},
        {QStringLiteral("QuestionMark"), {QStringLiteral("symbol"), QStringLiteral("question")}},
        {QStringLiteral("ExclamationMark"), {QStringLiteral("symbol"), QStringLiteral("warning")}},
        {QStringLiteral("ThumbsUp"), {QStringLiteral("symbol"), QStringLiteral("plus")}},
        {QStringLiteral("ThumbsDown"), {QStringLiteral("symbol"), QStringLiteral("minus")}},
        {QStringLiteral("Check"), {QStringLiteral("symbol"), QStringLiteral("check")}},
        {QStringLiteral("Stop"), {QStringLiteral("symbol"), QStringLiteral("cross")}},
    };
    return table.value(n);
}

// On failure no sheet is added to map, though warnings gathered up to then may remain in it. error
// may be null.
bool MindManagerReader::read(const QString& path, ImpMap& map, QString* error)
{
    ImportArchive archive;
    // Stores the reason and returns false, so each failing step can leave with a single return.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!archive.open(path))
        return fail(archive.error());
    const QString entry = archive.findEntry(QStringLiteral("Document.xml"));
    if (entry.isEmpty())
        return fail(QStringLiteral("The file is not a MindManager map (no Document.xml)."));
    QByteArray data;
    if (!archive.read(entry, data))
        return fail(archive.error());
    QString why;
    std::unique_ptr<XmlNode> root = SafeXml::parse(data, &why);
    if (!root)
        return fail(why);
    if (root->name != QLatin1String("Map"))
        return fail(QStringLiteral("The file is not a MindManager map."));
    // The central topic is the Topic inside OneTopic; without it there is nothing to hang the map
    // on.
    const XmlNode* one = root->child(QStringLiteral("OneTopic"));
    const XmlNode* central = one ? one->child(QStringLiteral("Topic")) : nullptr;
    if (!central)
        return fail(QStringLiteral("The map has no central topic."));
    auto sheet = std::make_unique<ImpSheet>();
    sheet->root = std::make_unique<ImpTopic>();
    // Reader gets a plain pointer to the sheet, so sheet has to keep ownership until all topics
    // are read.
    Reader r{&archive, &map, sheet.get()};
    if (!r.topic(central, *sheet->root, 0))
        return fail(r.error);
    // floating topics hang under the central topic or beside it
    if (const XmlNode* floats = root->child(QStringLiteral("FloatingTopics"))) {
        for (const XmlNode* c : floats->children(QStringLiteral("Topic"))) {
            auto child = std::make_unique<ImpTopic>();
            // Uses the same reader, so the topic count goes on. Depth 1 lets these topics keep
            // their Offset, which is skipped at depth 0.
            if (!r.topic(c, *child, 1))
                return fail(r.error);
            sheet->floating.push_back(std::move(child));
        }
    }
    if (const XmlNode* rels = root->child(QStringLiteral("Relationships"))) {
        for (const XmlNode* rel : rels->children(QStringLiteral("Relationship"))) {
            QString ends[2];
            for (const XmlNode* g : rel->children(QStringLiteral("ConnectionGroup"))) {
                // Index tells which end a connection describes, 0 or 1. A missing or unreadable
                // one counts as 0, and other numbers are ignored.
                const int index = g->attr(QStringLiteral("Index")).toInt();
                if (index < 0 || index > 1)
                    continue;
                if (const XmlNode* ref = g->find(QStringLiteral("ObjectReference")))
                    ends[index] = ref->attr(QStringLiteral("OIdRef"));
            }
            // A relationship needs both ends; whether the ids belong to topics of the sheet is not
            // checked here.
            if (!ends[0].isEmpty() && !ends[1].isEmpty())
                sheet->relations.append({ends[0], ends[1], QString()});
        }
    }
    // Comes last, since sheet is empty after the move.
    map.sheets.push_back(std::move(sheet));
    return true;
}
