/*
 * Turns a parsed ImpMap into pages of a JXDocument. fillPages picks or creates a page for a sheet
 * and runs a PageBuilder on it: build makes the shapes, layOut places them. Within build the
 * topics come first, because boundaries, relations and links refer to them by the file's ids, and
 * links are resolved last. The rvalue form of fill gives up parsed topics as they are turned into
 * shapes, so code running after that step must not read them again.
 */
#include "ImportBuilder.h"
#include "ImportUtil.h"

#include "JXAttachment.h"
#include "JXBoundary.h"
#include "JXCallout.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "JXTextFormat.h"

#if __has_include("JXLayoutMindmap.h")
#include "JXLayoutMindmap.h"
#include "PageEngine.h"
// Without the layout header, layOut merely stacks the floating topics that have no position.
#define RF_IMPORT_HAVE_LAYOUT 1
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <utility>
#include <vector>

namespace {

// Links wait here until all topics of the sheet exist, since a link may point to a topic that is
// made later.
struct Pending
{
    JXMMShape* topic;
    QVector<ImpLink> links;   // the source topic may be gone when links are resolved
};

// Serves one sheet: build runs once, then layOut, which works from m_root, m_floating and
// m_unplaced as build left them.
class PageBuilder
{
public:
    PageBuilder(JXDocument* doc, JXPage* page) : m_doc(doc), m_page(page) {}

    // Makes the sheet's objects; layOut then places them (the sheet may be
    // gone by then).
    // A sheet the builder may consume lets go of each topic once it is made:
    // the made topics take the memory of the parsed ones.
    int build(const ImpSheet& sheet, ImpSheet* consumed = nullptr);
    void layOut();

private:
#ifdef RF_IMPORT_HAVE_LAYOUT
    void moveFloatingAside();
#endif
    JXMMShape* makeTopic(int kind, const ImpTopic& src);
    void fillTopic(JXMMShape* t, const ImpTopic& src);
    // consumed: src itself when its descendants may be let go once made
    void addBranch(JXMMShape* parent, const ImpTopic& src, ImpTopic* consumed = nullptr);
    void addCallouts(JXMMShape* host, const ImpTopic& src);
    void resolveLinks();
    void addTag(JXMMShape* t, const QString& group, const QString& tag);
    void addAttachment(JXMMShape* t, const ImpResource& res);
    JXMMShape* byId(const QString& id);

    JXDocument* m_doc;
    JXPage* m_page;
    // Topics by the file's ids, made on the first look-up (most maps need none).
    QHash<QString, JXMMShape*> m_byId;
    // Id and topic pairs in the order made, held until the first byId call moves them into m_byId.
    std::vector<std::pair<QString, JXMMShape*>> m_made;
    bool m_byIdBuilt = false;
    QVector<Pending> m_withLinks;
    // Background of the source sheet. fillTopic reads it, so build sets it before the first topic.
    QColor m_canvas;
    JXMMShape* m_root = nullptr;
    // All floating topics, with or without a position; m_unplaced is a subset of it.
    QVector<JXMMShape*> m_floating;
    QVector<JXMMShape*> m_unplaced;   // floating topics without a position
    // Counts the fillTopic calls, so callouts and summary topics are included.
    int m_count = 0;
    // Least contrast between text and canvas at which the canvas colour is taken as the topic's
    // fill.
    static constexpr double kReadable = 2.0;
};

// The first call moves m_made into the hash and drops the list; from then on fillTopic inserts
// straight into the hash. For a repeated id the topic made last is found, for an unknown id the
// result is null.
JXMMShape* PageBuilder::byId(const QString& id)
{
    if (!m_byIdBuilt) {
        m_byIdBuilt = true;
        m_byId.reserve(int(m_made.size()));
        for (const auto& made : m_made)
            m_byId.insert(made.first, made.second);
        m_made = std::vector<std::pair<QString, JXMMShape*>>();
    }
    return m_byId.value(id);
}

JXMMShape* PageBuilder::makeTopic(int kind, const ImpTopic& src)
{
    JXMMShape* t = kind == JXKind::Callout ? new JXCallout() : new JXMMShape(kind);
    m_page->addShape(t, true);
    fillTopic(t, src);
    return t;
}

// Also fills topics that already exist, such as the page's centre topic or a new summary topic.
// Apart from the text, what the source leaves unset is not touched.
void PageBuilder::fillTopic(JXMMShape* t, const ImpTopic& src)
{
    ++m_count;
    if (!src.id.isEmpty()) {
        // Summary topics are made after look-ups have begun, so they have to go into the hash
        // directly to be found.
        if (m_byIdBuilt)
            m_byId.insert(src.id, t);
        else
            m_made.emplace_back(src.id, t);
    }
    if (src.textIsHtml)
        t->text()->setHtmlText(src.text);
    else
        t->text()->setPlainText(src.text);

    // character format
    JXTextFormat fmt;
    // Gathers one bit for each attribute that the source gives. If none is given, neither the text
    // format nor the custom bit is touched.
    unsigned mask = 0;
    if (!src.fontFamily.isEmpty()) {
        fmt.charFormat.setFontFamily(src.fontFamily);
        mask |= JXTextFormat::Family;
    }
    if (src.fontSize > 0) {
        fmt.charFormat.setFontPointSize(src.fontSize);
        mask |= JXTextFormat::Size;
    }
    // Negative means that the source says nothing; 0 is an explicit normal weight and is applied.
    // Italic works the same way.
    if (src.bold >= 0) {
        fmt.charFormat.setFontWeight(src.bold ? QFont::Bold : QFont::Normal);
        mask |= JXTextFormat::Weight;
    }
    if (src.italic >= 0) {
        fmt.charFormat.setFontItalic(src.italic != 0);
        mask |= JXTextFormat::Italic;
    }
    if (src.textColor.isValid()) {
        fmt.textColor = JXColor(src.textColor);
        fmt.foreground = src.textColor;
        fmt.charFormat.setForeground(src.textColor);
        mask |= JXTextFormat::TextColor;
    }
    if (mask) {
        t->text()->setTextFormat(fmt, mask);
        t->setCustomFormatBits(t->customFormatBits() | JXShape::CustomText);
    }
    // A text colour without a fill was chosen for the source's canvas: the
    // topic keeps that look rather than the theme's fill (unless the text
    // would vanish on it).
    QColor fill = src.fillColor;
    // A contrast of 1.6 leaves the fill to the theme, one of 4.5 takes the canvas colour. A fill
    // given by the source is used as it is.
    if (!fill.isValid() && src.textColor.isValid() && m_canvas.isValid()
        && ImportUtil::contrast(src.textColor, m_canvas) >= kReadable)
        fill = m_canvas;
    if (fill.isValid()) {
        t->shapeFormatRef().fill.setSolidColor(JXColor(fill));
        t->setCustomFormatBits(t->customFormatBits() | JXShape::CustomFill);
    }
    if (src.lineColor.isValid())
        t->setBranchColor(JXColor(src.lineColor));

    if (!src.noteHtml.isEmpty())
        t->setNoteHtml(src.noteHtml);
    // Kept for resolveLinks, because the targets may not exist yet.
    if (!src.links.isEmpty())
        m_withLinks.append({t, src.links});
    for (const auto& m : src.marks)
        t->addMark(m.first, m.second);
    for (const QString& tag : src.tags)
        addTag(t, ImportBuilder::tagGroupName(), tag);
    if (src.hasTask) {
        // A copy, as the source is const. The resources are joined into one string here, for
        // example "A;B", and are added as tags below even when there is no task.
        JXTaskInfo task = src.task;
        if (!src.resources.isEmpty())
            task.resources = src.resources.join(QLatin1Char(';'));
        t->setTaskInfo(task);
        if (task.priority > 0)
            t->addMark(QStringLiteral("priority"), QString::number(task.priority));
        if (task.progressMark > 0)
            t->addMark(QStringLiteral("progress"), QString::number(task.progressMark));
    }
    for (const QString& r : src.resources)
        addTag(t, QStringLiteral("resource"), r);
    if (src.picture && !src.picture->bytes.isEmpty()) {
        auto* img = new JXImage(JXKind::Picture);
        img->setImageData(src.picture->bytes, src.picture->suffix);
        t->appendChild(img, true);
        // The size is read after the image data is set; an empty one is not applied.
        const QSizeF s = img->getResetSize();
        if (!s.isEmpty())
            img->setSize(s);
    }
    for (const auto& a : src.attachments)
        addAttachment(t, *a);
    if (src.layoutCode > 0)
        t->setLayoutCode(src.layoutCode);
    // The style is held within 1 to 8. A depth of 200 or more is stored as 200, others within 1 to
    // 4: 7 becomes 4 and 0 becomes 1.
    if (src.numberingStyle > 0)
        t->setNumbering(qBound(1, src.numberingStyle, 8),
                        src.numberingDepth >= 200 ? 200 : qBound(1, src.numberingDepth, 4));
    // Needs the source's children still in place, so addBranch must not take them before the topic
    // is filled.
    if (src.folded && !src.children.empty())
        t->setCollapsed(true);
    if (src.side != 0)
        t->setMapSide(src.side);
    t->calcLayout();
}

// Topics with the same tag share one mark data entry: " Red " is trimmed to "Red", the first topic
// creates the entry, and the next one finds it by display name and adds its own id.
void PageBuilder::addTag(JXMMShape* t, const QString& groupName, const QString& tag)
{
    const QString text = tag.trimmed();
    if (text.isEmpty())
        return;
    JXMarkGroup* group = nullptr;
    for (JXMarkGroup* g : m_doc->markGroups)
        if (QString(g->name) == groupName)
            group = g;
    // Made on first use and then found by its name, so later topics and sheets of the same
    // document share it.
    if (!group) {
        group = new JXMarkGroup(true);
        group->name = groupName;
        group->displayName = groupName == QLatin1String("resource") ? QStringLiteral("Resource")
                                                                     : QStringLiteral("Imported Tags");
        group->m_isDocument = true;
        group->m_isResource = groupName == QLatin1String("resource");
        m_doc->markGroups.append(group);
    }
    JXMarkData* data = group->markByDisplayName(text);
    if (!data) {
        // The internal name comes from getValidName and may differ from the tag's text, so the
        // text is kept as the display name and the mark is added by data->name.
        data = group->createMarkData(group->getValidName(text));
        if (!data)
            return;
        data->displayName = text;
    }
    data->addShapeId(t->id());
    if (JXMark* m = t->addMark(groupName, QString(data->name)))
        m->setTextMark(true);
}

// Writes the bytes to the "attachments" folder below the document's working folder. Without a
// working folder or without bytes nothing is attached.
void PageBuilder::addAttachment(JXMMShape* t, const ImpResource& res)
{
    const QString base = m_doc->workingFolder();
    if (base.isEmpty() || res.bytes.isEmpty())
        return;
    const QString folder = base + QStringLiteral("/attachments");
    QDir().mkpath(folder);
    const QString clean = JXAttachment::sanitizeFileName(res.name);
    const QFileInfo fi(clean);
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QString target = QDir(folder).filePath(clean);
    // Looks for an unused file name: if "plan.pdf" exists, "plan-1.pdf" is tried, then
    // "plan-2.pdf". Existing files are not overwritten.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = QDir(folder).filePath(fi.completeBaseName() + QLatin1Char('-') + QString::number(n) + suffix);
    QFile f(target);
    // A file that cannot be opened or is written short gets no attachment entry.
    if (!f.open(QIODevice::WriteOnly) || f.write(res.bytes) != res.bytes.size())
        return;
    f.close();
    auto* a = new JXAttachment;
    // The entry shows the name from the source, while path holds the cleaned and possibly numbered
    // file.
    a->name = res.name;
    a->path = target;
    t->attachmentSheet()->appendAttachment(a);
}

// Builds everything below parent, but not the topic src itself, which the caller has already made.
// With consumed set, the children are moved out of the source and freed along the way; otherwise
// the source is just read.
void PageBuilder::addBranch(JXMMShape* parent, const ImpTopic& src, ImpTopic* consumed)
{
    // iterative: imported trees can be deep
    struct Step {
        JXMMShape* parent;
        const ImpTopic* src;
        // Keeps the object behind src alive; null when the sheet keeps the ownership.
        std::unique_ptr<ImpTopic> owned;   // a consumed topic, let go once made
    };
    // Last in, first out: children A, B, C are pushed as C, B, A, so A and its whole subtree are
    // made before B.
    std::vector<Step> stack;
    // mine: the same topic when its children may be taken
    auto pushChildren = [&stack](JXMMShape* made, const ImpTopic& from, ImpTopic* mine) {
        if (mine) {
            for (auto it = mine->children.rbegin(); it != mine->children.rend(); ++it) {
                // Taken before the move, which leaves *it null.
                const ImpTopic* raw = it->get();
                stack.push_back({made, raw, std::move(*it)});
            }
            return;
        }
        for (auto it = from.children.rbegin(); it != from.children.rend(); ++it)
            stack.push_back({made, it->get(), nullptr});
    };
    pushChildren(parent, src, consumed);
    while (!stack.empty()) {
        Step s = std::move(stack.back());
        stack.pop_back();
        // Children of the main idea become main topics; those deeper down, and those below
        // floating or summary topics, become sub topics.
        const int kind = s.parent->type() == JXKind::MainIdea ? JXKind::MainTopic : JXKind::SubTopic;
        JXMMShape* t = makeTopic(kind, *s.src);
        s.parent->insertSubShape(t, s.parent->subShapeNum());
        addCallouts(t, *s.src);
        // Has to come after makeTopic and addCallouts have read the source, since it may move the
        // children away. s.owned is null for a source that is just read, so its descendants are
        // treated alike. A consumed topic is freed when s goes out of scope.
        pushChildren(t, *s.src, s.owned.get());
    }
}

// A callout is tied to its host by the parent id, not through insertSubShape as children are.
void PageBuilder::addCallouts(JXMMShape* host, const ImpTopic& src)
{
    for (const auto& c : src.callouts) {
        JXMMShape* t = makeTopic(JXKind::Callout, *c);
        t->setParentId(host->id());
    }
}

// Runs once all topics exist, so forward links and links to summary topics find their target.
void PageBuilder::resolveLinks()
{
    for (const Pending& p : m_withLinks) {
        for (const ImpLink& l : p.links) {
            JXHyperlink* h = p.topic->hyperlinkSheet()->autoAddHyperlink();
            // Without a new hyperlink the topic's remaining links are dropped, and the next topic
            // goes on.
            if (!h)
                break;
            h->name = l.name;
            switch (l.kind) {
            case ImpLink::Topic: {
                // The address is page id and topic id, "3?12" for topic 12 on page 3. An unknown
                // target gives "3?None", so the link is kept without a topic.
                JXMMShape* target = byId(l.targetId);
                h->type = 1;
                h->address = QString();
                h->subAddress = target ? QStringLiteral("%1?%2").arg(m_page->id()).arg(target->id())
                                       : QStringLiteral("%1?None").arg(m_page->id());
                if (h->name.isEmpty() && target)
                    h->name = target->text()->plainText();
                break;
            }
            case ImpLink::File:
                // The type depends on the disk at import time: 4 for an existing folder, 2 for
                // everything else, including paths that do not exist.
                h->type = QFileInfo(l.address).isDir() ? 4 : 2;
                h->address = l.address;
                break;
            case ImpLink::Web:
                h->type = 3;
                h->address = l.address;
                break;
            }
        }
    }
}

// Returns the number of topics filled. When the sheet may be consumed, just the branch below its
// root is taken apart; floating and summary branches are read and stay with the sheet.
int PageBuilder::build(const ImpSheet& sheet, ImpSheet* consumed)
{
    m_canvas = sheet.canvas;
    if (!sheet.name.isEmpty())
        m_page->setName(sheet.name);
    if (sheet.layoutCode > 0)
        m_page->setLayoutCodeValue(sheet.layoutCode);

    // A centre topic that the page already has is filled in place, so a new page does not end up
    // with two. Otherwise a main idea is made and registered as the centre.
    JXMMShape* root = m_page->centerTopic(true);
    if (root && sheet.root) {
        fillTopic(root, *sheet.root);
    } else if (sheet.root) {
        root = makeTopic(JXKind::MainIdea, *sheet.root);
        m_page->setCenterTopicId(root->id());
    }
    if (root && sheet.root) {
        addCallouts(root, *sheet.root);
        // Children are taken only when consumed is the very sheet being read. Afterwards the
        // children of sheet.root are null pointers, so the steps below work with ids and must not
        // walk that tree.
        addBranch(root, *sheet.root, consumed == &sheet ? consumed->root.get() : nullptr);
    }

    m_root = root;
    for (const auto& f : sheet.floating) {
        JXMMShape* t = makeTopic(JXKind::FloatingTopic, *f);
        m_floating.append(t);
        if (f->hasFreePos)
            t->setPin(f->freePos);
        else
            m_unplaced.append(t);
        addCallouts(t, *f);
        addBranch(t, *f);
    }

    // Ids without a topic are left out, and a boundary with none left is skipped. A summary also
    // needs a parent, so one on a centre or floating topic is skipped.
    for (const auto& b : sheet.boundaries) {
        QVector<JXMMShape*> spanned;
        for (const QString& id : b->topicIds)
            if (JXMMShape* t = byId(id))
                spanned.append(t);
        if (spanned.isEmpty())
            continue;
        JXMMShape* parent = spanned.first()->parentShape();
        if (b->summary && !parent)
            continue;
        auto* bd = new JXBoundary(b->summary ? JXKind::Summary : JXKind::Boundary);
        if (parent) {
            // a contiguous range of siblings under the first topic's parent
            int lo = INT_MAX, hi = -1;
            // Topics under another parent are ignored. Those found at positions 1 and 3 give lo =
            // 1 and hi = 3, so the sibling at 2 is enclosed as well.
            for (JXMMShape* t : spanned) {
                if (t->parentShape() != parent)
                    continue;
                const int k = parent->subIds().indexOf(t->id());
                lo = qMin(lo, k);
                hi = qMax(hi, k);
            }
            // If a topic is not listed in subIds, lo is -1 and the test on k ends the loop at once
            // instead of indexing out of range.
            for (int k = lo; k >= 0 && k <= hi; ++k)
                bd->topicIds.append(parent->subIds()[k]);
        } else {
            // A topic without a parent has no siblings to span, so the boundary holds the first
            // topic alone.
            bd->topicIds.append(spanned.first()->id());
        }
        if (!b->title.isEmpty())
            bd->text()->setPlainText(b->title);
        m_page->addShape(bd, true);
        if (b->summary) {
            // The summary's own topic comes from the boundary and is filled in place, then gets
            // its branch like other topics.
            if (JXMMShape* st = bd->addSummaryTopic(false)) {
                if (b->summaryTopic) {
                    fillTopic(st, *b->summaryTopic);
                    addBranch(st, *b->summaryTopic);
                }
            }
        }
        if (parent)
            parent->markLayoutDirty();
    }

    // A relation needs two different topics that were found; others are skipped.
    for (const ImpRelation& r : sheet.relations) {
        JXMMShape* from = byId(r.fromId);
        JXMMShape* to = byId(r.toId);
        if (!from || !to || from == to)
            continue;
        auto* rel = new JXRelatConnector();
        rel->fromId = from->id();
        rel->toId = to->id();
        if (!r.title.isEmpty())
            rel->text()->setPlainText(r.title);
        m_page->addShape(rel, true);
    }
    resolveLinks();
    // only the sheet's ids point here: no need to keep them through the layout
    m_byId = QHash<QString, JXMMShape*>();
    m_made = std::vector<std::pair<QString, JXMMShape*>>();
    m_withLinks = QVector<Pending>();
    return m_count;
}

// Must not reach for the sheet: in the consuming case it has been freed by now. What it needs was
// recorded by build.
void PageBuilder::layOut()
{
    JXMMShape* root = m_root;
#ifdef RF_IMPORT_HAVE_LAYOUT
    // Goes first, because the branch rectangles read below come from the layout.
    m_page->placeAllShapes();
    if (!m_unplaced.isEmpty() && root) {
        // floating topics without a position go below the map, one under another
        QRectF area = root->m_branchRect.isNull() ? root->rect() : root->m_branchRect;
        // With the map ending at y = 400 the first topic goes to 480. A branch 30 high counts as
        // 60, so the next one goes to 480 + 60 + 40 = 580.
        double y = area.bottom() + 80;
        for (JXMMShape* t : m_unplaced) {
            t->setPin(QPointF(area.left(), y));
            t->markLayoutDirty();
            y += qMax(60.0, t->m_branchRect.height()) + 40;
        }
        // The new positions have to reach the branch rectangles before moveFloatingAside compares
        // them.
        JXLayoutMindmap::reLayoutMindMap(m_page);
    }
    moveFloatingAside();
    m_page->extendPage();
#else
    Q_UNUSED(root);
    // No measured sizes here, so a fixed step is used: y = 300, 420, 540 and so on.
    double y = 300;
    for (JXMMShape* t : m_unplaced) {
        t->setPin(QPointF(0, y));
        y += 120;
    }
#endif
}

#ifdef RF_IMPORT_HAVE_LAYOUT
// A floating branch that covers other content goes to the nearest free place,
// as a new floating topic does; one after another, each seeing those before.
void PageBuilder::moveFloatingAside()
{
    constexpr double margin = 20;   // that of a new floating topic
    for (JXMMShape* f : m_floating) {
        PageEngine* e = PageEngine::of(m_page);
        const QRectF branch = f->m_branchRect.isNull() ? f->rect() : f->m_branchRect;
        // Leaves out the topic's own tree, which would otherwise count as content in its way.
        auto own = [f](const JXOpeObject* o) { return PageEngine::treeRootOf(o) == f; };
        if (e->isAreaFree(branch, own))
            continue;
        const QPointF spot = e->freeSpotNear(branch.center(), branch.size(), margin, own);
        // The search found no better place, so the topic stays.
        if (spot == branch.center())
            continue;
        // spot is a centre for the whole branch while the pin belongs to the topic, so the topic
        // moves by the difference: centre (100, 50) to spot (100, 170) takes a topic at (80, 50)
        // to (80, 170).
        f->setPin(f->pos() + (spot - branch.center()));
        f->markLayoutDirty();
        // Done inside the loop, so that the next floating topic is checked against the new place.
        JXLayoutMindmap::reLayoutMindMap(m_page);
    }
}
#endif

// Empty means no topics, or a lone centre topic without children whatever its text; build then
// refills that topic.
bool isEmptyPage(JXPage* page)
{
    int topics = 0;
    page->forEachTopic([&](JXMMShape*) { ++topics; });
    if (topics == 0)
        return true;
    JXMMShape* c = page->centerTopic(true);
    return topics == 1 && c && c->subShapeNum() == 0;
}

} // namespace

namespace {

// Each sheet is built, let go when the map is the builder's, then laid out:
// the layout's memory takes the place of the parsed topics.
int fillPages(JXDocument* doc, const ImpMap& map, ImpMap* owned)
{
    if (!doc)
        return 0;
    // The former value is put back at the end instead of false, so a caller that had already
    // suppressed events keeps that state. A new early return in between would leave events off.
    const bool quiet = doc->suppressEvents;
    doc->suppressEvents = true;
    int count = 0;
    int firstActive = -1;
    for (size_t i = 0; i < map.sheets.size(); ++i) {
        JXPage* page = nullptr;
        // Just the first sheet may take over the document's first page, and only if that is empty;
        // all others get a new page.
        if (i == 0 && doc->pageCount() > 0 && isEmptyPage(doc->firstPage()))
            page = doc->firstPage();
        else
            page = doc->createPage(-1);
        // A sheet whose page cannot be made is skipped and the rest go on.
        if (!page)
            continue;
        // The first page filled becomes the active one, whether it was reused or created.
        if (firstActive < 0)
            firstActive = doc->indexOf(page);
        PageBuilder builder(doc, page);
        count += builder.build(*map.sheets[i], owned ? owned->sheets[i].get() : nullptr);
        // After build, which still reads the sheet, and before layOut, which does not.
        if (owned)
            owned->sheets[i].reset();
        builder.layOut();
    }
    if (firstActive >= 0)
        doc->setActivePage(firstActive);
    doc->suppressEvents = quiet;
    doc->setModified(true, false);
    return count;
}

} // namespace

int ImportBuilder::fill(JXDocument* doc, const ImpMap& map)
{
    return fillPages(doc, map, nullptr);
}

int ImportBuilder::fill(JXDocument* doc, ImpMap&& map)
{
    // The same map is passed for reading and for consuming, which makes the identity test in build
    // hold. The caller's map has no sheets afterwards.
    const int count = fillPages(doc, map, &map);
    map.sheets.clear();
    return count;
}
