/*
 * Turns an XMind archive into an ImpMap of sheets, topics, boundaries, relations and warnings.
 * read() opens the archive, chooses the content part and passes its bytes to readJson or readXml,
 * which run XMindJson or XMindXml over the sheets in file order. Both walk the topic tree
 * recursively and lean on XMindCommon for limits, ids, resources, links, markers and ranges. One
 * such object serves the whole file, so its topic budget and id counter run on from sheet to
 * sheet. Passing a limit ends the import, while a missing picture or an unknown marker just adds a
 * warning.
 */
#include "XMindReader.h"

#include "ImportArchive.h"
#include "ImportLimits.h"
#include "ImportUtil.h"
#include "SafeXml.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <map>

using namespace ImportLimits;

namespace {

// "(0,2)" -> 0..2; "master" -> -1..-1
bool parseRange(const QString& range, int& a, int& b)
{
    // A range of "master" means the topic itself rather than some of its children; -1 tells
    // addRange so.
    if (range.trimmed() == QLatin1String("master")) {
        a = b = -1;
        return true;
    }
    // The pattern takes digits without a sign, so a negative result can come from "master" and
    // from nothing else.
    static const QRegularExpression re(QStringLiteral("^\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)\\s*$"));
    const auto m = re.match(range);
    if (!m.hasMatch())
        return false;
    a = m.captured(1).toInt();
    b = m.captured(2).toInt();
    // The ends may come in either order: "(3,1)" gives 1..3, which the upward loop in addRange
    // relies on.
    if (a > b)
        std::swap(a, b);
    return true;
}

// Our numbering styles: 1 "1, 2, 3", 2 "I, II, III", 3 "i, ii, iii",
// 4 "A, B, C", 5 "a, b, c", 6 "(1), (2), (3)", 7 circled, 8 Chinese.
int numberingStyle(const QString& format)
{
    // The order of the tests matters. A roman format that ends in "lowercase" must give 3, so
    // roman is tried before the endings, which would give 5. Zero means no numbering, and an
    // unknown format falls through to 1.
    const QString f = format.toLower();
    if (f.isEmpty() || f.endsWith(QLatin1String(".none")) || f == QLatin1String("none"))
        return 0;
    if (f.contains(QLatin1String("roman")))
        return f.contains(QLatin1String("lower")) ? 3 : 2;
    if (f.endsWith(QLatin1String("uppercase")))
        return 4;
    if (f.endsWith(QLatin1String("lowercase")))
        return 5;
    if (f.contains(QLatin1String("chinese")))
        return 8;
    if (f.contains(QLatin1String("circle")))
        return 7;
    return 1;
}

// numbering of a topic numbers its sub-topics; a depth given by the file
// numbers that many levels
void takeNumbering(ImpTopic& t, int style, const QString& depth)
{
    // Style 0 leaves the topic as it was, so a "none" format does not set a depth either.
    if (style <= 0)
        return;
    t.numberingStyle = style;
    bool ok = false;
    const int d = depth.toInt(&ok);
    // A missing, unreadable or non-positive depth counts as 1, depths 1 to 4 are kept, and larger
    // ones become 200. So "" gives 1, "3" gives 3 and "7" gives 200.
    t.numberingDepth = !ok || d < 1 ? 1 : d > 4 ? 200 : d;
}

} // namespace

// Shared part of both readers: resources, links, ranges, limits.
struct XMindCommon
{
    XMindReader* reader;
    // The archive and the map are borrowed, not owned. readJson and readXml must set both before
    // the first sheetFrom, because topic() reads pictures from one and adds warnings to the other.
    ImportArchive* archive;
    ImpMap* map;
    // Points to the sheet that sheetFrom is building, without owning it. It must be set before
    // topic() runs, since detached topics and boundaries go straight into it from any depth of the
    // tree.
    ImpSheet* sheet = nullptr;
    // Counts the topics of all sheets together, so the limit holds for the file and not for one
    // sheet.
    ImpBudget budget;
    // Not reset between sheets, so generated ids differ throughout the map.
    int autoId = 0;
    // Filled by enter(); readJson and readXml copy it into the reader's m_error when a sheet
    // fails.
    QString error;

    // Each topic() call passes here before it reads anything. The root has depth 0, and a refusal
    // makes every topic() above it return false, which also bounds the recursion.
    bool enter(int depth)
    {
        if (depth > kMaxTopicDepth) {
            error = QStringLiteral("The map nests topics deeper than %1 levels.").arg(kMaxTopicDepth);
            return false;
        }
        if (!budget.addTopic()) {
            error = QStringLiteral("The map has more than %1 topics.").arg(kMaxTopics);
            return false;
        }
        return true;
    }

    // Boundaries name their topics by id, so a topic without one gets a generated id. The leading
    // control character keeps it apart from the file's own ids, as XML 1.0 does not allow that
    // character in a document.
    QString ensureId(const QString& id)
    {
        return id.isEmpty() ? QStringLiteral("\x01%1").arg(++autoId) : id;
    }

    // "xap:attachments/a.png" -> bytes of that entry
    std::unique_ptr<ImpResource> resource(const QString& href, const QString& name = QString())
    {
        // A picture address outside the archive gives no resource and no warning.
        if (!href.startsWith(QLatin1String("xap:")))
            return nullptr;
        // Archive references are percent-encoded: "xap:attachments/a%20b.png" looks for the entry
        // "attachments/a b.png".
        const QString entry = QUrl::fromPercentEncoding(href.mid(4).toUtf8());
        const QString found = archive->findEntry(entry);
        if (found.isEmpty()) {
            // A missing entry costs the topic its picture or attachment, but the import goes on.
            map->warnings.append(QStringLiteral("missing archive entry \"%1\"").arg(entry));
            return nullptr;
        }
        auto r = std::make_unique<ImpResource>();
        // An entry that cannot be read within kMaxResourceBytes is likewise reported as a warning
        // and left out.
        if (!archive->read(found, r->bytes, kMaxResourceBytes)) {
            map->warnings.append(archive->error());
            return nullptr;
        }
        r->name = name.isEmpty() ? QFileInfo(found).fileName() : name;
        r->suffix = ImportUtil::pictureSuffix(found, r->bytes);
        return r;
    }

    // Sorts a topic's address into an attachment or a link. Call it after the topic's text is set,
    // because an attachment takes its name from that text.
    void applyHref(ImpTopic& t, const QString& href)
    {
        if (href.isEmpty())
            return;
        if (href.startsWith(QLatin1String("xap:"))) {
            QString name = t.textIsHtml ? ImportUtil::htmlToPlain(t.text) : t.text;
            // Keeps just the last path part of the title: "docs/a.pdf" names the attachment
            // "a.pdf". If nothing is left, resource() uses the file name of the archive entry.
            name = QFileInfo(name).fileName();
            if (auto r = resource(href, name.isEmpty() ? QString() : name))
                t.attachments.push_back(std::move(r));
            return;
        }
        ImpLink l;
        if (href.startsWith(QLatin1String("xmind:#"))) {
            l.kind = ImpLink::Topic;
            // The target is the id as the file writes it. It matches the topic's own id because
            // ensureId leaves ids from the file unchanged.
            l.targetId = href.mid(7);
        } else if (href.startsWith(QLatin1String("file:"))) {
            l.kind = ImpLink::File;
            l.address = QUrl(href).toLocalFile();
            // When QUrl yields no local path, the text after "file:" is kept, so the link does not
            // lose its address.
            if (l.address.isEmpty())
                l.address = href.mid(5);
        } else {
            // Whatever has none of the prefixes above is kept unchanged as a web link.
            l.kind = ImpLink::Web;
            l.address = href;
        }
        t.links.append(l);
    }

    // Routes a marker either into the task record or into the list of marks. A topic holds one
    // priority and one progress, so a later marker of the same family replaces the earlier one;
    // repeated marks of other kinds are dropped.
    void addMarker(ImpTopic& t, const QString& id)
    {
        const auto m = XMindReader::markForMarker(id);
        if (m.first.isEmpty()) {
            if (!id.isEmpty())
                map->warnings.append(QStringLiteral("marker \"%1\" has no matching mark").arg(id));
            return;
        }
        // priority and progress become the task record too
        if (m.first == QLatin1String("priority")) {
            t.hasTask = true;
            t.task.priority = m.second.toInt();
        } else if (m.first == QLatin1String("progress")) {
            t.hasTask = true;
            t.task.progressMark = m.second.toInt();
            // Maps the nine marks evenly onto 0..1: mark 1 gives 0, mark 5 gives 0.5 and mark 9
            // gives 1.
            t.task.progress = (t.task.progressMark - 1) / 8.0;
        } else if (!t.marks.contains(m)) {
            t.marks.append(m);
        }
    }

    // boundaries/summaries of a topic: ranges over its attached children
    void addRange(ImpTopic& owner, bool summary, const QString& range, const QString& title,
                  std::unique_ptr<ImpTopic> summaryTopic)
    {
        // Positions count the owner's attached children, so both topic() methods call this after
        // those children have been read. A range that cannot be parsed drops the boundary or
        // summary, along with its summary topic.
        int a = 0, b = 0;
        if (!parseRange(range, a, b))
            return;
        auto bd = std::make_unique<ImpBoundary>();
        bd->summary = summary;
        bd->title = title;
        if (a < 0) {
            bd->topicIds.append(owner.id);
        } else {
            // A range that runs past the last child is cut short: "(1,9)" over three children
            // takes the second and the third.
            for (int k = a; k <= b && k < int(owner.children.size()); ++k)
                bd->topicIds.append(owner.children[size_t(k)]->id);
        }
        // A boundary must cover at least one topic, so a range that starts past the last child
        // adds nothing.
        if (bd->topicIds.isEmpty())
            return;
        bd->summaryTopic = std::move(summaryTopic);
        sheet->boundaries.push_back(std::move(bd));
    }
};

// An unbalanced map gives the number of main topics on the right; the others
// go to the left.
static void sidesFromRightNumber(ImpTopic& root, const QString& rightNumber)
{
    // Text that is no number, or a negative one, leaves the sides untouched.
    bool ok = false;
    const int n = rightNumber.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return;
    // With four main topics and a right number of 2, the first two get side 1 and the last two get
    // side -1. A number at or above the child count puts them all on the right.
    for (size_t k = 0; k < root.children.size(); ++k)
        root.children[k]->side = int(k) < n ? 1 : -1;
}

// ---- XMind 2020 and later: content.json -------------------------------------

struct XMindJson : XMindCommon
{
    // Fills t from one topic object and calls itself for the topics below it. Qt gives empty
    // values for absent keys, so most fields need no test for presence. False means a limit was
    // passed, and every caller hands it upwards.
    bool topic(const QJsonObject& o, ImpTopic& t, int depth)
    {
        if (!enter(depth))
            return false;
        t.id = ensureId(o.value(QStringLiteral("id")).toString());
        t.text = o.value(QStringLiteral("title")).toString();
        t.folded = o.value(QStringLiteral("branch")).toString() == QLatin1String("folded");
        t.layoutCode = XMindReader::layoutForStructure(o.value(QStringLiteral("structureClass")).toString());
        const QJsonObject notes = o.value(QStringLiteral("notes")).toObject();
        const QString html = notes.value(QStringLiteral("realHTML")).toObject().value(QStringLiteral("content")).toString();
        const QString plain = notes.value(QStringLiteral("plain")).toObject().value(QStringLiteral("content")).toString();
        // The rich note wins over the plain one; the plain text is used when there is no HTML
        // content.
        t.noteHtml = !html.isEmpty() ? ImportUtil::cleanHtml(html) : ImportUtil::plainToHtml(plain);
        for (const QJsonValue& l : o.value(QStringLiteral("labels")).toArray())
            if (!l.toString().trimmed().isEmpty())
                t.tags.append(l.toString());
        for (const QJsonValue& m : o.value(QStringLiteral("markers")).toArray())
            addMarker(t, m.toObject().value(QStringLiteral("markerId")).toString());
        const QJsonObject image = o.value(QStringLiteral("image")).toObject();
        // The picture stays null when resource() finds nothing, so a lost image does not fail the
        // topic.
        if (!image.isEmpty())
            t.picture = resource(image.value(QStringLiteral("src")).toString());
        const QJsonObject numbering = o.value(QStringLiteral("numbering")).toObject();
        if (!numbering.isEmpty()) {
            const QJsonValue d = numbering.value(QStringLiteral("depth"));
            // The depth may be stored as a number or as text; both are brought to text for
            // takeNumbering.
            takeNumbering(t, numberingStyle(numbering.value(QStringLiteral("numberFormat")).toString()),
                          d.isDouble() ? QString::number(d.toInt()) : d.toString());
        }
        const QJsonObject pos = o.value(QStringLiteral("position")).toObject();
        if (!pos.isEmpty()) {
            // The flag tells a stored position of (0,0) from no position at all.
            t.hasFreePos = true;
            t.freePos = QPointF(pos.value(QStringLiteral("x")).toDouble(), pos.value(QStringLiteral("y")).toDouble());
        }
        const QJsonObject style = o.value(QStringLiteral("style")).toObject().value(QStringLiteral("properties")).toObject();
        t.fillColor = ImportUtil::parseColor(style.value(QStringLiteral("svg:fill")).toString());
        t.textColor = ImportUtil::parseColor(style.value(QStringLiteral("fo:color")).toString());
        t.lineColor = ImportUtil::parseColor(style.value(QStringLiteral("line-color")).toString());
        const QString family = style.value(QStringLiteral("fo:font-family")).toString();
        // The family name "NeverMind" is treated as if no font had been given.
        if (!family.isEmpty() && family != QLatin1String("NeverMind"))
            t.fontFamily = family;
        // Weight and slant are set only when the style names them, so "normal" (0) stays distinct
        // from "not stated", which keeps the model's default.
        if (style.contains(QStringLiteral("fo:font-weight")))
            t.bold = style.value(QStringLiteral("fo:font-weight")).toString() == QLatin1String("bold") ? 1 : 0;
        if (style.contains(QStringLiteral("fo:font-style")))
            t.italic = style.value(QStringLiteral("fo:font-style")).toString() == QLatin1String("italic") ? 1 : 0;
        // Sizes come as text such as "14pt", which gives 14. Text that is no number converts to 0
        // and is ignored.
        const double pt = style.value(QStringLiteral("fo:font-size")).toString().remove(QStringLiteral("pt")).toDouble();
        if (pt > 0)
            t.fontSize = pt;
        applyHref(t, o.value(QStringLiteral("href")).toString());

        const QJsonObject children = o.value(QStringLiteral("children")).toObject();
        // The attached children keep the file's order, as ranges and the right number both count
        // by position.
        for (const QJsonValue& c : children.value(QStringLiteral("attached")).toArray()) {
            auto child = std::make_unique<ImpTopic>();
            if (!topic(c.toObject(), *child, depth + 1))
                return false;
            t.children.push_back(std::move(child));
        }
        for (const QJsonValue& c : children.value(QStringLiteral("callout")).toArray()) {
            auto child = std::make_unique<ImpTopic>();
            if (!topic(c.toObject(), *child, depth + 1))
                return false;
            t.callouts.push_back(std::move(child));
        }
        for (const QJsonValue& c : children.value(QStringLiteral("detached")).toArray()) {
            auto child = std::make_unique<ImpTopic>();
            if (!topic(c.toObject(), *child, depth + 1))
                return false;
            // Detached topics belong to the sheet, not to t, however deep in the tree they were
            // found.
            sheet->floating.push_back(std::move(child));
        }
        // Summary topics are read first and parked by id until a summary below claims them.
        // std::map is used because it can hold move-only values. A topic that no summary claims is
        // discarded when this call ends.
        std::map<QString, std::unique_ptr<ImpTopic>> summaryTopics;
        for (const QJsonValue& c : children.value(QStringLiteral("summary")).toArray()) {
            auto child = std::make_unique<ImpTopic>();
            if (!topic(c.toObject(), *child, depth + 1))
                return false;
            const QString id = child->id;
            summaryTopics[id] = std::move(child);
        }
        for (const QJsonValue& v : o.value(QStringLiteral("boundaries")).toArray()) {
            const QJsonObject b = v.toObject();
            addRange(t, false, b.value(QStringLiteral("range")).toString(), b.value(QStringLiteral("title")).toString(), nullptr);
        }
        for (const QJsonValue& v : o.value(QStringLiteral("summaries")).toArray()) {
            const QJsonObject s = v.toObject();
            const QString tid = s.value(QStringLiteral("topicId")).toString();
            // The topic is moved out, so a second summary naming the same id gets none, as does
            // one with an unknown id.
            std::unique_ptr<ImpTopic> st = summaryTopics.count(tid) ? std::move(summaryTopics[tid]) : nullptr;
            addRange(t, true, s.value(QStringLiteral("range")).toString(), QString(), std::move(st));
        }
        return true;
    }

    // Builds one sheet and adds it to the map once it is complete; a sheet that breaks a limit
    // does not reach the map.
    bool sheetFrom(const QJsonObject& s)
    {
        auto sh = std::make_unique<ImpSheet>();
        sheet = sh.get();
        sh->name = s.value(QStringLiteral("title")).toString();
        const QJsonObject root = s.value(QStringLiteral("rootTopic")).toObject();
        if (root.isEmpty())
            return true;   // an empty sheet is skipped
        sh->root = std::make_unique<ImpTopic>();
        if (!topic(root, *sh->root, 0))
            return false;
        // The root's structure sets the layout of the whole sheet, so the code moves to the sheet
        // and the root goes back to 0, meaning no layout of its own.
        sh->layoutCode = sh->root->layoutCode;
        sh->root->layoutCode = 0;
        // Sides are set on the main topics, so this has to follow the topic() call that creates
        // them.
        for (const QJsonValue& e : root.value(QStringLiteral("extensions")).toArray()) {
            const QJsonObject ext = e.toObject();
            if (ext.value(QStringLiteral("provider")).toString() != QLatin1String("org.xmind.ui.map.unbalanced"))
                continue;
            // The content comes in two forms: a list of name and content pairs, or an object with
            // a "right-number" key. toArray() gives an empty list for the object form, so at most
            // one of the two branches acts.
            const QJsonValue content = ext.value(QStringLiteral("content"));
            for (const QJsonValue& c : content.toArray())
                if (c.toObject().value(QStringLiteral("name")).toString() == QLatin1String("right-number"))
                    sidesFromRightNumber(*sh->root, c.toObject().value(QStringLiteral("content")).toVariant().toString());
            if (content.isObject() && content.toObject().contains(QStringLiteral("right-number")))
                sidesFromRightNumber(*sh->root, content.toObject().value(QStringLiteral("right-number")).toVariant().toString());
        }
        // The end ids are stored as found; nothing here checks that such topics exist.
        for (const QJsonValue& v : s.value(QStringLiteral("relationships")).toArray()) {
            const QJsonObject r = v.toObject();
            sh->relations.append({r.value(QStringLiteral("end1Id")).toString(), r.value(QStringLiteral("end2Id")).toString(),
                                  r.value(QStringLiteral("title")).toString()});
        }
        map->sheets.push_back(std::move(sh));
        return true;
    }
};

// ---- XMind 8: content.xml -------------------------------------------------------

struct XMindXml : XMindCommon
{
    // An untitled sheet, topic or relation gets an empty title instead of failing.
    static QString title(const XmlNode* n)
    {
        const XmlNode* t = n->child(QStringLiteral("title"));
        return t ? t->innerText() : QString();
    }

    // Follows the same order as the JSON version: limit check, own fields, children, then ranges.
    // The text comes before applyHref and the children before addRange, because both depend on
    // them.
    bool topic(const XmlNode* n, ImpTopic& t, int depth)
    {
        if (!enter(depth))
            return false;
        t.id = ensureId(n->attr(QStringLiteral("id")));
        t.text = title(n);
        t.folded = n->attr(QStringLiteral("branch")) == QLatin1String("folded");
        t.layoutCode = XMindReader::layoutForStructure(n->attr(QStringLiteral("structure-class")));
        if (const XmlNode* notes = n->child(QStringLiteral("notes"))) {
            // The prefix is removed so that "<xhtml:p>" becomes "<p>" before the markup is
            // cleaned.
            if (const XmlNode* html = notes->child(QStringLiteral("html")))
                t.noteHtml = ImportUtil::cleanHtml(html->toMarkup(false).remove(QStringLiteral("xhtml:")));
            // The plain note steps in when there is no HTML note or when cleaning leaves it blank.
            if (t.noteHtml.trimmed().isEmpty())
                if (const XmlNode* plain = notes->child(QStringLiteral("plain")))
                    t.noteHtml = ImportUtil::plainToHtml(plain->innerText());
        }
        if (const XmlNode* labels = n->child(QStringLiteral("labels")))
            for (const XmlNode* l : labels->children(QStringLiteral("label")))
                if (!l->innerText().trimmed().isEmpty())
                    t.tags.append(l->innerText());
        if (const XmlNode* refs = n->child(QStringLiteral("marker-refs")))
            for (const XmlNode* m : refs->children(QStringLiteral("marker-ref")))
                addMarker(t, m->attr(QStringLiteral("marker-id")));
        if (const XmlNode* img = n->child(QStringLiteral("img")))
            t.picture = resource(img->attr(QStringLiteral("src")));
        if (const XmlNode* num = n->child(QStringLiteral("numbering")))
            takeNumbering(t, numberingStyle(num->attr(QStringLiteral("number-format"))),
                          num->attr(QStringLiteral("depth")));
        if (const XmlNode* pos = n->child(QStringLiteral("position"))) {
            t.hasFreePos = true;
            t.freePos = QPointF(pos->attr(QStringLiteral("x")).toDouble(), pos->attr(QStringLiteral("y")).toDouble());
        }
        // The namespaced attribute is preferred; a bare "href" serves as the fallback.
        applyHref(t, n->attr(QStringLiteral("xlink:href"), n->attr(QStringLiteral("href"))));

        std::map<QString, std::unique_ptr<ImpTopic>> summaryTopics;
        if (const XmlNode* children = n->child(QStringLiteral("children"))) {
            for (const XmlNode* group : children->children(QStringLiteral("topics"))) {
                // The group's type decides where its topics go. A topic of an unknown type is
                // still read and counted against the budget, then dropped.
                const QString type = group->attr(QStringLiteral("type"));
                for (const XmlNode* c : group->children(QStringLiteral("topic"))) {
                    auto child = std::make_unique<ImpTopic>();
                    if (!topic(c, *child, depth + 1))
                        return false;
                    if (type == QLatin1String("attached")) {
                        t.children.push_back(std::move(child));
                    } else if (type == QLatin1String("detached")) {
                        sheet->floating.push_back(std::move(child));
                    } else if (type == QLatin1String("callout")) {
                        t.callouts.push_back(std::move(child));
                    } else if (type == QLatin1String("summary")) {
                        const QString id = child->id;
                        summaryTopics[id] = std::move(child);
                    }
                }
            }
        }
        if (const XmlNode* bs = n->child(QStringLiteral("boundaries")))
            for (const XmlNode* b : bs->children(QStringLiteral("boundary")))
                addRange(t, false, b->attr(QStringLiteral("range")), title(b), nullptr);
        if (const XmlNode* ss = n->child(QStringLiteral("summaries")))
            for (const XmlNode* s : ss->children(QStringLiteral("summary"))) {
                const QString tid = s->attr(QStringLiteral("topic-id"));
                // As with JSON, claiming a summary topic empties its slot, so it ends up in one
                // place at most.
                std::unique_ptr<ImpTopic> st = summaryTopics.count(tid) ? std::move(summaryTopics[tid]) : nullptr;
                addRange(t, true, s->attr(QStringLiteral("range")), QString(), std::move(st));
            }
        return true;
    }

    bool sheetFrom(const XmlNode* s)
    {
        auto sh = std::make_unique<ImpSheet>();
        sheet = sh.get();
        sh->name = title(s);
        const XmlNode* root = s->child(QStringLiteral("topic"));
        // A sheet without a root topic is skipped and does not count as an error; read() fails
        // later if no sheet remains.
        if (!root)
            return true;
        sh->root = std::make_unique<ImpTopic>();
        if (!topic(root, *sh->root, 0))
            return false;
        // As in the JSON version, the root's layout is handed over to the sheet.
        sh->layoutCode = sh->root->layoutCode;
        sh->root->layoutCode = 0;
        // The sides are taken from the root's extension, after the main topics exist.
        if (const XmlNode* exts = root->child(QStringLiteral("extensions")))
            for (const XmlNode* ext : exts->children(QStringLiteral("extension")))
                if (ext->attr(QStringLiteral("provider")) == QLatin1String("org.xmind.ui.map.unbalanced"))
                    if (const XmlNode* content = ext->child(QStringLiteral("content")))
                        if (const XmlNode* right = content->child(QStringLiteral("right-number")))
                            sidesFromRightNumber(*sh->root, right->innerText());
        if (const XmlNode* rels = s->child(QStringLiteral("relationships")))
            for (const XmlNode* r : rels->children(QStringLiteral("relationship")))
                sh->relations.append({r->attr(QStringLiteral("end1")), r->attr(QStringLiteral("end2")), title(r)});
        map->sheets.push_back(std::move(sh));
        return true;
    }
};

XMindReader::XMindReader(QObject* parent) : QObject(parent)
{
}

// Matches the full class name exactly. Unknown classes give 0, just like an empty one, and classes
// without a layout of their own share a code: both the right-hand logic chart and the right-hand
// brace map give 6.
int XMindReader::layoutForStructure(const QString& s)
{
    if (s.isEmpty())
        return 0;
    static const QHash<QString, int> table{
        {QStringLiteral("org.xmind.ui.map"), 8},
        {QStringLiteral("org.xmind.ui.map.unbalanced"), 8},
        {QStringLiteral("org.xmind.ui.map.clockwise"), 8},
        {QStringLiteral("org.xmind.ui.map.anticlockwise"), 8},
        {QStringLiteral("org.xmind.ui.map.floating"), 8},
        {QStringLiteral("org.xmind.ui.logic.right"), 6},
        {QStringLiteral("org.xmind.ui.logic.left"), 7},
        {QStringLiteral("org.xmind.ui.brace.right"), 6},
        {QStringLiteral("org.xmind.ui.brace.left"), 7},
        {QStringLiteral("org.xmind.ui.org-chart.down"), 2},
        {QStringLiteral("org.xmind.ui.org-chart.up"), 1},
        {QStringLiteral("org.xmind.ui.tree.right"), 5},
        {QStringLiteral("org.xmind.ui.tree.left"), 4},
        {QStringLiteral("org.xmind.ui.treetable"), 3},
        {QStringLiteral("org.xmind.ui.spreadsheet"), 3},
        {QStringLiteral("org.xmind.ui.fishbone.leftHeaded"), 24},
        {QStringLiteral("org.xmind.ui.fishbone.rightHeaded"), 23},
        {QStringLiteral("org.xmind.ui.timeline.horizontal"), 17},
        {QStringLiteral("org.xmind.ui.timeline.horizontal.up"), 17},
        {QStringLiteral("org.xmind.ui.timeline.horizontal.down"), 17},
        {QStringLiteral("org.xmind.ui.timeline.vertical"), 19},
        {QStringLiteral("org.xmind.ui.matrix"), 35},
    };
    return table.value(s, 0);
}

// Splits the id at its first dash into family and rest, so "arrow-up-right" gives "arrow" and
// "up-right". Callers test the first part of the result for emptiness to learn that there is no
// match.
QPair<QString, QString> XMindReader::markForMarker(const QString& id)
{
    const int dash = id.indexOf(QLatin1Char('-'));
    if (dash <= 0)
        return {};
    const QString family = id.left(dash);
    const QString rest = id.mid(dash + 1);
    if (family == QLatin1String("priority")) {
        // Text that is no number converts to 0 and so falls outside 1..9.
        const int n = rest.toInt();
        return n >= 1 && n <= 9 ? qMakePair(family, QString::number(n)) : QPair<QString, QString>();
    }
    if (family == QLatin1String("task")) {
        static const QHash<QString, int> progress{
            {QStringLiteral("start"), 1}, {QStringLiteral("oct"), 2}, {QStringLiteral("quarter"), 3},
            {QStringLiteral("3oct"), 4}, {QStringLiteral("half"), 5}, {QStringLiteral("5oct"), 6},
            {QStringLiteral("3quar"), 7}, {QStringLiteral("7oct"), 8}, {QStringLiteral("done"), 9}};
        // A missing key yields 0, which is why the steps count from 1; "half" gives 5, and
        // addMarker turns that into a progress of 0.5.
        const int k = progress.value(rest);
        return k ? qMakePair(QStringLiteral("progress"), QString::number(k)) : QPair<QString, QString>();
    }
    static const QStringList colours{QStringLiteral("red"), QStringLiteral("orange"), QStringLiteral("yellow"),
                                     QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("purple"),
                                     QStringLiteral("gray")};
    if (family == QLatin1String("flag") || family == QLatin1String("star") || family == QLatin1String("people")) {
        // Black and dark gray have no mark of their own here and become gray; any other colour
        // outside the list is refused.
        QString c = rest == QLatin1String("dark-gray") || rest == QLatin1String("black") ? QStringLiteral("gray") : rest;
        return colours.contains(c) ? qMakePair(family, c) : QPair<QString, QString>();
    }
    if (family == QLatin1String("arrow")) {
        static const QStringList dirs{QStringLiteral("up"), QStringLiteral("up-right"), QStringLiteral("right"),
                                      QStringLiteral("down-right"), QStringLiteral("down"), QStringLiteral("down-left"),
                                      QStringLiteral("left"), QStringLiteral("up-left")};
        return dirs.contains(rest) ? qMakePair(family, rest) : QPair<QString, QString>();
    }
    // These are looked up by the whole id because the name may change on the way: "smiley-cry"
    // becomes ("smiley", "sad") and "other-exclam" becomes ("symbol", "warning").
    static const QHash<QString, QPair<QString, QString>> other{
        {QStringLiteral("smiley-smile"), {QStringLiteral("smiley"), QStringLiteral("smile")}},
        {QStringLiteral("smiley-laugh"), {QStringLiteral("smiley"), QStringLiteral("laugh")}},
        {QStringLiteral("smiley-angry"), {QStringLiteral("smiley"), QStringLiteral("angry")}},
        {QStringLiteral("smiley-cry"), {QStringLiteral("smiley"), QStringLiteral("sad")}},
        {QStringLiteral("smiley-surprise"), {QStringLiteral("smiley"), QStringLiteral("surprise")}},
        {QStringLiteral("smiley-boring"), {QStringLiteral("smiley"), QStringLiteral("neutral")}},
        {QStringLiteral("symbol-plus"), {QStringLiteral("symbol"), QStringLiteral("plus")}},
        {QStringLiteral("symbol-minus"), {QStringLiteral("symbol"), QStringLiteral("minus")}},
        {QStringLiteral("symbol-question"), {QStringLiteral("symbol"), QStringLiteral("question")}},
        {QStringLiteral("symbol-exclam"), {QStringLiteral("symbol"), QStringLiteral("warning")}},
        {QStringLiteral("symbol-info"), {QStringLiteral("symbol"), QStringLiteral("info")}},
        {QStringLiteral("symbol-wrong"), {QStringLiteral("symbol"), QStringLiteral("cross")}},
        {QStringLiteral("symbol-right"), {QStringLiteral("symbol"), QStringLiteral("check")}},
        {QStringLiteral("other-question"), {QStringLiteral("symbol"), QStringLiteral("question")}},
        {QStringLiteral("other-exclam"), {QStringLiteral("symbol"), QStringLiteral("warning")}},
        {QStringLiteral("other-clock"), {QStringLiteral("symbol"), QStringLiteral("clock")}},
        {QStringLiteral("other-lightbulb"), {QStringLiteral("symbol"), QStringLiteral("idea")}},
        {QStringLiteral("other-heart"), {QStringLiteral("symbol"), QStringLiteral("heart")}},
    };
    return other.value(id);
}

// Callers should use the map only on success: after a failure it may already hold the sheets read
// before the one that failed.
bool XMindReader::read(const QString& path, ImpMap& map)
{
    m_error.clear();
    ImportArchive archive;
    if (!archive.open(path)) {
        m_error = archive.error();
        return false;
    }
    // Lends the local archive to readJson and readXml. It is reset before returning, as the
    // archive ends with this call.
    m_archive = &archive;
    QByteArray data;
    bool ok = false;
    // When both parts are present, the JSON one is used and the XML one is not looked at.
    if (archive.contains(QStringLiteral("content.json"))) {
        ok = archive.read(QStringLiteral("content.json"), data) && readJson(data, map);
    } else if (archive.contains(QStringLiteral("content.xml"))) {
        ok = archive.read(QStringLiteral("content.xml"), data) && readXml(data, map);
    } else {
        m_error = QStringLiteral("The file is not an XMind map (no content part).");
    }
    // The parsers set their own message, so an empty one here means the entry itself could not be
    // read and the archive knows why.
    if (!ok && m_error.isEmpty())
        m_error = archive.error();
    // Empty sheets are skipped without an error, so a file made up of nothing else has to be
    // caught here.
    if (ok && map.sheets.empty()) {
        m_error = QStringLiteral("The file holds no sheet with a map.");
        ok = false;
    }
    m_archive = nullptr;
    return ok;
}

bool XMindReader::readJson(const QByteArray& data, ImpMap& map)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
    // Nesting beyond Qt's parser limit gets its own message, since the file need not be damaged in
    // that case.
    if (pe.error != QJsonParseError::NoError) {
        m_error = pe.error == QJsonParseError::DeepNesting
                      ? QStringLiteral("The map nests data too deeply.")
                      : QStringLiteral("The map content is damaged (%1 at offset %2).").arg(pe.errorString()).arg(pe.offset);
        return false;
    }
    if (!doc.isArray()) {
        m_error = QStringLiteral("The map content is not a list of sheets.");
        return false;
    }
    // One object for the whole file keeps the topic budget and the generated ids going across
    // sheets.
    XMindJson r;
    r.reader = this;
    r.archive = m_archive;
    r.map = &map;
    for (const QJsonValue& s : doc.array()) {
        // An array entry that is not an object turns into an empty one and is skipped like a sheet
        // without a root.
        if (!r.sheetFrom(s.toObject())) {
            m_error = r.error;
            return false;
        }
    }
    return true;
}

bool XMindReader::readXml(const QByteArray& data, ImpMap& map)
{
    // The parser writes its message straight into m_error, so a null root needs no further text
    // here.
    std::unique_ptr<XmlNode> root = SafeXml::parse(data, &m_error);
    if (!root)
        return false;
    // Well-formed XML with another root element is turned down before any sheet is read.
    if (root->name != QLatin1String("xmap-content")) {
        m_error = QStringLiteral("The file is not an XMind map.");
        return false;
    }
    XMindXml r;
    r.reader = this;
    r.archive = m_archive;
    r.map = &map;
    for (const XmlNode* s : root->children(QStringLiteral("sheet"))) {
        if (!r.sheetFrom(s)) {
            m_error = r.error;
            return false;
        }
    }
    return true;
}
