/*
 * Implements a topic as a node of a tree held by ids: each topic stores its parent's id and an
 * ordered list of sub-topic ids, and the page turns them into objects, so most walks end at once
 * for a topic that is on no page. Edits to the tree, the marks or the kind set dirty flags up the
 * parent chain, and the layout engine measures and places topics later. Branch formats are looked
 * up from the topic through its ancestors. Notes, links, tasks and similar extras sit in one block
 * allocated on first write access.
 */
#include "JXMMShape.h"
#include "JXCallout.h"
#include "JXMark.h"
#include "JXPage.h"
#include "JXDocument.h"
#include "JXText.h"
#include "JXHyperlink.h"
#include "JXAttachment.h"
#include "JXComment.h"
#include "JXTaskInfo.h"
#include "JXSlideSheet.h"
#include "ThemeStyle.h"
#include <algorithm>

// Topics without extras carry just a null pointer to this. The const readers test that pointer
// first, while the non-const accessors go through content() and create the block.
struct JXMMShape::Content
{
    JXNote note;
    JXHyperlinkSheet links;
    JXAttachmentSheet attachments;
    JXCommentSheet comments;
    JXTaskInfo task;
    JXSlideIDSheet slideIds;
    QList<btdp::DLinkedNodeInfo> beLinked;
};

// Must be set by whoever fills m_layoutExt: the pointer is untyped, so the topic cannot delete
// that data itself.
std::function<void(void*)> JXMMShape::s_layoutExtDeleter;

// a callout is made only as a JXCallout
static int plainTopicKind(int kind)
{
    // Falls back to SubTopic for callouts and for kinds that are not topics, so the constructor
    // never yields a plain topic of such a kind.
    return JXKind::isTopic(kind) && kind != JXKind::Callout ? kind : JXKind::SubTopic;
}

JXMMShape::JXMMShape(int kind) : JXShape(plainTopicKind(kind)), m_text(new JXText(this)) {}

bool JXMMShape::kindFits(int t) const
{
    // A kind fits exactly when the constructor would have kept it, so Callout is refused here.
    return plainTopicKind(t) == t;
}

JXMMShape::~JXMMShape()
{
    if (m_layoutExt && s_layoutExtDeleter)
        s_layoutExtDeleter(m_layoutExt);
    delete m_text;
    delete m_content;
}

JXCallout* JXMMShape::objToCallout()
{
    return nullptr;
}

JXTextFormat JXMMShape::getTextFormat() const
{
    return m_text->textFormat();
}

void JXMMShape::attachToPage(JXPage* page)
{
    JXObject::attachToPage(page);
}

JXMMShape* JXMMShape::parentShape() const
{
    // Parent id 0 marks a root. Null also comes back while the topic is on no page, so such a
    // topic looks like a root to level() and the traversal.
    return (m_parentId && m_page) ? m_page->getMMShapeByID(m_parentId) : nullptr;
}

JXMMShape* JXMMShape::subShapeAt(int i) const
{
    // An index out of range gives null instead of failing; travelNext() and travelRight() rely on
    // that for topics without sub-topics.
    return (i >= 0 && i < m_subIds.size() && m_page) ? m_page->getMMShapeByID(m_subIds[i]) : nullptr;
}

int JXMMShape::level() const
{
    int l = 0;
    for (JXMMShape* p = parentShape(); p; p = p->parentShape())
        ++l;
    return l;
}

int JXMMShape::levelIndexTheme() const
{
    // Kinds with a fixed theme slot come first; the rest go by depth. Depths 1, 2 and 3 map to
    // themselves, depth 5 is capped to 3, and a parentless topic of another kind shares slot 4
    // with floating topics.
    switch (m_type) {
    case JXKind::MainIdea: return 0;
    case JXKind::FloatingTopic: return 4;
    case JXKind::Callout: return 5;
    case JXKind::SummaryTopic: return 6;
    default: break;
    }
    const int l = level();
    return l <= 0 ? 4 : qMin(l, 3);
}

void JXMMShape::mmSubLevelShapes(QVector<JXMMShape*>& list, bool, bool, bool) const
{
    // Appends to whatever the list already holds and leaves callouts out; mmSubShapesWithCallout()
    // keeps them.
    list.reserve(list.size() + m_subIds.size());
    for (uint id : m_subIds)
        if (JXMMShape* s = m_page ? m_page->getMMShapeByID(id) : nullptr)
            if (s->m_type != JXKind::Callout)
                list.append(s);
}

QVector<JXMMShape*> JXMMShape::mmSubShapesWithCallout() const
{
    QVector<JXMMShape*> list;
    for (uint id : m_subIds)
        if (JXMMShape* s = m_page ? m_page->getMMShapeByID(id) : nullptr)
            list.append(s);
    return list;
}

void JXMMShape::allBranchShapes(QVector<JXMMShape*>& list, bool self, bool visibleOnly) const
{
    if (self)
        list.append(const_cast<JXMMShape*>(this));
    // Checked after the topic has added itself: a collapsed topic is still visible, only what lies
    // below it is not.
    if (visibleOnly && m_collapsed)
        return;
    for (uint id : m_subIds)
        if (JXMMShape* s = m_page ? m_page->getMMShapeByID(id) : nullptr)
            s->allBranchShapes(list, true, visibleOnly);
}

QVector<JXMMShape*> JXMMShape::allBranchShapes(bool self, bool visibleOnly) const
{
    QVector<JXMMShape*> list;
    allBranchShapes(list, self, visibleOnly);
    return list;
}

void JXMMShape::toggledShapes(QVector<JXMMShape*>& list, bool) const
{
    for (uint id : m_subIds)
        if (JXMMShape* s = m_page ? m_page->getMMShapeByID(id) : nullptr) {
            // Descends into collapsed topics as well, so nested folds are listed too, each after
            // the fold that contains it. The starting topic is not tested.
            if (s->m_collapsed)
                list.append(s);
            s->toggledShapes(list, false);
        }
}

void JXMMShape::preToggleShapes(QVector<JXMMShape*>& list) const
{
    for (uint id : m_subIds)
        if (JXMMShape* s = m_page ? m_page->getMMShapeByID(id) : nullptr)
            if (!s->m_collapsed && s->subShapeNum() > 0)
                list.append(s);
}

bool JXMMShape::isAncestorOf(const JXMMShape* other) const
{
    // Starts at the parent of other, so a topic does not count as its own ancestor.
    for (JXMMShape* p = other ? other->parentShape() : nullptr; p; p = p->parentShape())
        if (p == this)
            return true;
    return false;
}

JXMMShape* JXMMShape::addSubTopic(JXMMShape* reference, bool before, bool)
{
    if (!m_page)
        return nullptr;
    int kind = JXKind::SubTopic;
    if (m_type == JXKind::MainIdea)
        kind = JXKind::MainTopic;
    JXMMShape* t = new JXMMShape(kind);
    t->m_text->setPlainText(t->typeNameU());
    // The topic has to be on the page before it is linked, because links are stored as ids and
    // resolved through the page.
    m_page->addShape(t, true);
    int index = m_subIds.size();
    // With sub-topics 5, 8, 9 and reference 8, before gives index 1 and after gives 2. A reference
    // that is not a direct sub-topic leaves the new one at the end.
    if (reference) {
        const int r = m_subIds.indexOf(reference->id());
        if (r >= 0)
            index = before ? r : r + 1;
    }
    insertSubShape(t, index);
    return t;
}

void JXMMShape::insertSubShape(JXMMShape* child, int index)
{
    // An ancestor of this topic must not be passed as child: the parent chain would become a loop,
    // and walks such as level() run until they meet null.
    if (!child || child == this)
        return;
    if (JXMMShape* old = child->parentShape())
        old->detachSubShape(child);
    // Clamped after the detach, since a move within the same parent has just shortened the list.
    // Moving A of A, B, C to index 3 finds two entries left, so the index becomes 2 and A ends up
    // last.
    index = qBound(0, index, m_subIds.size());
    m_subIds.insert(index, child->id());
    child->m_parentId = m_id;
    markLayoutDirty();
}

void JXMMShape::detachSubShape(JXMMShape* child)
{
    if (!child)
        return;
    m_subIds.removeAll(child->id());
    // Cleared only while it still points here, so a link to another parent survives. The child
    // stays on the page as a root.
    if (child->m_parentId == m_id)
        child->m_parentId = 0;
    markLayoutDirty();
}

void JXMMShape::changeTopicType(JXMMShape* topic, int kind)
{
    if (!topic || !JXKind::isTopic(kind))
        return;
    if (kind == JXKind::MainIdea && topic->m_page) {
        JXPage* pg = topic->m_page;
        // The old centre has to be fetched before setCenterTopicId() replaces it; it then lives on
        // as a floating topic with its own branch.
        if (JXMMShape* old = pg->centerTopic(true))
            if (old != topic)
                old->setType(JXKind::FloatingTopic);
        // The main idea must be a root, so it leaves its parent before its branch is given new
        // kinds.
        if (JXMMShape* p = topic->parentShape())
            p->detachSubShape(topic);
        pg->setCenterTopicId(topic->id());
        // Kinds in the branch follow the new depth: direct sub-topics become main topics, deeper
        // ones sub-topics. Callouts, summary topics and other kinds stay as they are.
        for (JXMMShape* s : topic->allBranchShapes(false))
            if (s->m_type == JXKind::MainTopic || s->m_type == JXKind::SubTopic)
                s->setType(s->parentShape() == topic ? JXKind::MainTopic : JXKind::SubTopic);
    }
    topic->setType(kind);
    topic->calcLayout();
}

// Traversal: depth-first from the main idea in sub-topic order.
static JXMMShape* lastDescendant(JXMMShape* t)
{
    // Follows the last sub-topic down to a leaf. If an id does not resolve, the deepest topic
    // reached so far is the answer.
    while (t && t->subShapeNum() > 0) {
        JXMMShape* last = t->subShapeAt(t->subShapeNum() - 1);
        if (!last)
            break;
        t = last;
    }
    return t;
}

JXMMShape* JXMMShape::travelNext() const
{
    if (JXMMShape* first = subShapeAt(0))
        return first;
    return travelBranchNext();
}

JXMMShape* JXMMShape::travelBranchNext() const
{
    // From the root of a tree the branches start with its first one.
    if (!parentShape())
        return subShapeAt(0);
    // Climbs until some ancestor-or-self has a next sibling. With root R holding A (A1, A2) and B,
    // A2 has none, so the climb goes to A and returns B; from B it reaches R and returns null.
    const JXMMShape* t = this;
    while (t) {
        JXMMShape* p = t->parentShape();
        if (!p)
            return nullptr;
        const int i = p->m_subIds.indexOf(t->id());
        if (i + 1 < p->m_subIds.size())
            return p->subShapeAt(i + 1);
        t = p;
    }
    return nullptr;
}

JXMMShape* JXMMShape::travelPrevious() const
{
    JXMMShape* p = parentShape();
    if (!p)
        return nullptr;
    // Reverses travelNext(): the topic just before B in that tree is A2, the last descendant of
    // its previous sibling. A first sub-topic goes back to its parent.
    const int i = p->m_subIds.indexOf(id());
    if (i > 0)
        return lastDescendant(p->subShapeAt(i - 1));
    return p;
}

JXMMShape* JXMMShape::travelBranchPrevious() const
{
    JXMMShape* p = parentShape();
    if (!p)
        return nullptr;
    const int i = p->m_subIds.indexOf(id());
    // Stays on the sibling itself instead of descending, so B leads to A, not to A2.
    return i > 0 ? p->subShapeAt(i - 1) : p;
}

JXMMShape* JXMMShape::travelLeft() const { return parentShape(); }
JXMMShape* JXMMShape::travelRight() const { return subShapeAt(0); }

static void collectLevel(JXMMShape* t, int level, int want, QVector<JXMMShape*>& out)
{
    if (!t)
        return;
    // Nothing below a match can have the wanted depth, so the walk stops there. Matches are
    // appended in sub-topic order, which makes first and last meaningful to the callers.
    if (level == want) {
        out.append(t);
        return;
    }
    for (int i = 0; i < t->subShapeNum(); ++i)
        collectLevel(t->subShapeAt(i), level + 1, want, out);
}

JXMMShape* JXMMShape::levelFirstShape() const
{
    QVector<JXMMShape*> out;
    collectLevel(topLevelMMShape2(), 0, level(), out);
    return out.isEmpty() ? nullptr : out.first();
}

JXMMShape* JXMMShape::levelLastShape() const
{
    QVector<JXMMShape*> out;
    collectLevel(topLevelMMShape2(), 0, level(), out);
    return out.isEmpty() ? nullptr : out.last();
}

void JXMMShape::setLayout(int code, bool)
{
    setLayoutCode(code);
}

void JXMMShape::allowedLayouts(std::vector<int>& codes) const
{
    codes.clear();
    // One ancestor with a code from 30 to 32 leaves the list empty, meaning no layout may be
    // chosen here. The topic's own code is not looked at.
    for (JXMMShape* p = parentShape(); p; p = p->parentShape())
        if (p->m_layoutCode >= 30 && p->m_layoutCode <= 32)
            return;
    if (m_type == JXKind::MainIdea || m_type == JXKind::FloatingTopic) {
        for (int c = 1; c <= 24; ++c)
            codes.push_back(c);
        for (int c = 29; c <= 35; ++c)
            codes.push_back(c);
        return;
    }
    // Direct sub-topics of a root get 13 codes; deeper ones get 9, losing 1, 15, 16 and 22.
    if (level() == 1) {
        for (int c : {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 22})
            codes.push_back(c);
        return;
    }
    for (int c : {2, 3, 4, 5, 6, 7, 12, 13, 14})
        codes.push_back(c);
}

bool JXMMShape::canDrill() const
{
    return m_subIds.size() > 0 && m_type != JXKind::MainIdea;
}

bool JXMMShape::isHidden(bool ignoreTemp) const
{
    if (JXShape::isHidden(ignoreTemp))
        return true;
    // Begins at the parent because a collapsed topic hides its descendants but not itself.
    for (JXMMShape* p = parentShape(); p; p = p->parentShape())
        if (p->m_collapsed)
            return true;
    if (m_page) {
        JXMMShape* center = m_page->centerTopic(true);
        // The drill state is kept on the centre topic as an id. While it resolves, everything
        // outside the drilled branch is hidden, including the drilled topic's own ancestors; an id
        // that no longer resolves hides nothing.
        if (center && center->m_drilledTopicId) {
            JXMMShape* root = m_page->getMMShapeByID(center->m_drilledTopicId);
            if (root && root != this && !root->isAncestorOf(this))
                return true;
        }
    }
    return false;
}

bool JXMMShape::isFishHead() const
{
    return m_type == JXKind::MainIdea && (m_layoutCode == 23 || m_layoutCode == 24);
}

void JXMMShape::markLayoutDirty()
{
    for (JXMMShape* t = this; t; t = t->parentShape()) {
        // A dirty ancestor means those above it are dirty already, so the walk can end. The
        // starting topic is exempt: topics are born dirty, and a change to one linked under clean
        // parents must still reach them. Whoever clears the flag must not leave a clean topic
        // above a dirty one, or this shortcut stops too early.
        if (t->m_layoutDirty && t != this)
            break;
        t->m_layoutDirty = true;
    }
}

void JXMMShape::calcLayout()
{
    // Nothing is laid out here. Dropping the measured text size makes the next layout measure
    // again rather than reuse the old value.
    m_text->invalidateSize();
    markLayoutDirty();
}

QRectF JXMMShape::levelOutline(bool withSubtopics, bool) const
{
    if (!withSubtopics)
        return rect();
    // The extent stored by the layout is preferred; before one exists, the topic's rectangle is
    // united with those of its unfolded descendants.
    if (!m_branchRect.isNull())
        return m_branchRect;
    QRectF r = rect();
    for (JXMMShape* s : allBranchShapes(false, true))
        r |= s->rect();
    return r;
}

int JXMMShape::marginOrWidthIndexByType() const
{
    switch (m_type) {
    case JXKind::MainIdea: return 0;
    case JXKind::MainTopic: return 1;
    case JXKind::Callout: return 3;
    case JXKind::SummaryTopic: return 4;
    default: return 2;
    }
}

void JXMMShape::setImagePos(int pos, bool)
{
    // Clamped before narrowing to quint8: -1 becomes 0 instead of wrapping to 255, and 9 becomes
    // 4.
    m_imagePos = quint8(qBound(0, pos, 4));
    calcLayout();
}

JXColor JXMMShape::reflectBranchColor() const
{
    // The main idea has no connector of its own: its branches are drawn in
    // its first main topic's colour, whatever colour it holds itself.
    if (m_type == JXKind::MainIdea)
        if (const JXMMShape* first = subShapeAt(0)) {
            // as the painter draws it: the theme's look with the branch's own settings over it
            const QColor drawn = ThemeStyle::branchStyle(
                first, ThemeStyle::themeStyle(m_page, first->levelIndexTheme(), ThemeStyle::branchIndex(first))).color;
            if (drawn.isValid())
                return JXColor(drawn);
        }
    // The flag decides, not the stored colour, and the nearest topic that has it wins, starting
    // with this one.
    for (const JXMMShape* t = this; t; t = t->parentShape())
        if (t->m_branchFlags & OwnColor)
            return t->m_branchColor;
    // Otherwise the colour the connector is drawn in: the theme's for this branch.
    const QColor themed = ThemeStyle::topicStyle(this).branchColor;
    // The shape's own line colour is the last resort when the theme gives no valid colour.
    return themed.isValid() ? JXColor(themed) : shapeFormat().line.getColor();
}

JXColor JXMMShape::reflectBranchFill() const
{
    for (const JXMMShape* t = this; t; t = t->parentShape())
        if (t->m_branchFlags & OwnFill)
            return t->m_branchFill;
    const JXPaint fill = ThemeStyle::topicStyle(this).fill;
    // Only a solid theme fill has one colour to report; for other fill types the shape's own
    // format supplies it.
    return fill.type() == JXPaint::Solid ? fill.getSolidColor() : shapeFormat().fill.getSolidColor();
}

double JXMMShape::reflectBranchWeight() const
{
    for (const JXMMShape* t = this; t; t = t->parentShape())
        if (t->m_branchFlags & OwnWeight)
            return t->m_branchWeight;
    return shapeFormat().line.width;
}

int JXMMShape::reflectDash() const
{
    // Testing the flag lets an own value of 0 count: a topic set to dash 0 under a parent with
    // dash 3 reports 0.
    for (const JXMMShape* t = this; t; t = t->parentShape())
        if (t->m_branchFlags & OwnDash)
            return t->m_branchDash;
    return 0;
}

int JXMMShape::reflectArrow() const
{
    for (const JXMMShape* t = this; t; t = t->parentShape())
        if (t->m_branchFlags & OwnArrow)
            return t->m_branchArrow;
    return 0;
}

JXMMShape::Content& JXMMShape::content()
{
    // Merely asking through this allocates the block and makes hasContentExtras() true, so queries
    // should use the const readers.
    if (!m_content)
        m_content = new Content;
    return *m_content;
}

// Lets note() return a reference for topics without a block, without creating one.
static const JXNote kEmptyNote;

bool JXMMShape::hasNote() const { return m_content && !m_content->note.html.isEmpty(); }
const JXNote& JXMMShape::note() const { return m_content ? m_content->note : kEmptyNote; }
JXNote& JXMMShape::noteRef() { return content().note; }

void JXMMShape::setNoteHtml(const QString& html)
{
    QString clean = html;
    JXText::calcLegalXmlChar(clean, false);
    // Only the text is replaced; size, pinning and the other note settings stay. clearNote()
    // resets them all.
    content().note.html = clean;
}

void JXMMShape::clearNote()
{
    if (m_content)
        m_content->note = JXNote();
}

// The sheets are part of the topic's block: callers must not delete the pointers or keep them
// beyond the topic's life.
JXHyperlinkSheet* JXMMShape::hyperlinkSheet() { return &content().links; }
JXAttachmentSheet* JXMMShape::attachmentSheet() { return &content().attachments; }
JXCommentSheet* JXMMShape::commentSheet() { return &content().comments; }
bool JXMMShape::hasHyperlinks() const { return m_content && m_content->links.count() > 0; }
bool JXMMShape::hasAttachments() const { return m_content && m_content->attachments.count() > 0; }
bool JXMMShape::hasComments() const { return m_content && m_content->comments.count() > 0; }

JXTaskInfo JXMMShape::taskInfo() const { return m_content ? m_content->task : JXTaskInfo(); }

void JXMMShape::setTaskInfo(const JXTaskInfo& info)
{
    // An empty record for a topic without a block changes nothing, so none is allocated. If the
    // block exists, an empty record does overwrite the old one.
    if (!m_content && info.isEmpty())
        return;
    content().task = info;
}

bool JXMMShape::editTaskInfo(const std::function<void(JXTaskInfo&)>& change)
{
    // The callback works on the stored record itself, whereas taskInfo() hands out a copy whose
    // changes would be lost.
    if (!m_content || m_content->task.isEmpty())
        return false;
    change(m_content->task);
    return true;
}

bool JXMMShape::hasTask() const { return m_content && m_content->task.isTask; }

bool JXMMShape::subHasTask() const
{
    // Stops at the first task found: no list of the whole branch.
    for (uint id : m_subIds)
        if (JXMMShape* s = m_page ? m_page->getMMShapeByID(id) : nullptr)
            if (s->hasTask() || s->subHasTask())
                return true;
    return false;
}

JXSlideIDSheet& JXMMShape::slideIDSheet()
{
    JXSlideIDSheet& sheet = content().slideIds;
    // Rebuilt from the page's decks on every call, so the sheet behind an earlier reference
    // changes too. Off a page it comes back empty.
    sheet.clear();
    if (m_page) {
        const JXSlideSheet& ss = m_page->slideSheet();
        for (int i = 0; i < ss.slideCount(); ++i)
            if (ss.slideByIndex(i)->slidePageByShapeID(m_id))
                sheet.add(ss.slideByIndex(i));
    }
    return sheet;
}

bool JXMMShape::hasSlide() const
{
    if (!m_page)
        return false;
    // Makes the same test as slideIDSheet() but stops at the first hit and allocates nothing.
    const JXSlideSheet& ss = m_page->slideSheet();
    for (int i = 0; i < ss.slideCount(); ++i)
        if (ss.slideByIndex(i)->slidePageByShapeID(m_id))
            return true;
    return false;
}

QList<btdp::DLinkedNodeInfo>& JXMMShape::beDLinkedNodesRef() { return content().beLinked; }

QList<btdp::DLinkedNodeInfo> JXMMShape::beDLinkedNodes() const
{
    return m_content ? m_content->beLinked : QList<btdp::DLinkedNodeInfo>();
}

QVector<JXMark*> JXMMShape::marks() const
{
    QVector<JXMark*> out;
    for (JXObject* c : m_children)
        if (JXMark* m = c->objToMark())
            out.append(m);
    return out;
}

void JXMMShape::clearMarkDataFindFlags()
{
    for (JXObject* c : m_children)
        if (JXMark* m = c->objToMark())
            m->setFindHit(false);
}

JXMark* JXMMShape::findMark(const QString& group, const QString& name) const
{
    for (JXObject* c : m_children)
        if (JXMark* m = c->objToMark())
            if (m->groupName() == group && (name.isNull() || m->markName() == name))
                return m;
    return nullptr;
}

JXMark* JXMMShape::addMark(const QString& group, const QString& name)
{
    // Adding is idempotent: an existing match is returned without a new layout. With a null name,
    // any mark already in the group counts as that match.
    if (JXMark* m = findMark(group, name))
        return m;
    JXMark* m = new JXMark(group, name);
    appendChild(m, true);
    calcLayout();
    return m;
}

bool JXMMShape::removeMark(const QString& group, const QString& name, bool, bool)
{
    JXMark* m = findMark(group, name);
    if (!m)
        return false;
    removeChild(m, true);
    calcLayout();
    return true;
}

bool JXMMShape::removeMark(JXMark* mark, bool, bool, bool)
{
    // The child check keeps a mark belonging to another topic from being removed through this one.
    if (!mark || indexOfChild(mark) < 0)
        return false;
    removeChild(mark, true);
    calcLayout();
    return true;
}

bool JXMMShape::hasTextMark() const
{
    for (JXObject* c : m_children)
        if (JXMark* m = c->objToMark())
            if (m->isTextMark())
                return true;
    return false;
}

bool JXMMShape::isExistTextMark2(QList<JXMark*>& tags) const
{
    for (JXObject* c : m_children)
        if (JXMark* m = c->objToMark())
            if (m->isTextMark())
                tags.append(m);
    // Tests the whole list, including entries the caller put there, so pass it empty to learn
    // about this topic alone.
    return !tags.isEmpty();
}

void JXMMShape::reOrderMark()
{
    // icon marks before tags, keeping their order otherwise
    std::stable_sort(m_children.begin(), m_children.end(), [](JXObject* a, JXObject* b) {
        JXMark* ma = a->objToMark();
        JXMark* mb = b->objToMark();
        // Children that are not marks rank last. Picture, tag, icon 1, icon 2 becomes icon 1, icon
        // 2, tag, picture.
        const int ka = ma ? (ma->isTextMark() ? 1 : 0) : 2;
        const int kb = mb ? (mb->isTextMark() ? 1 : 0) : 2;
        return ka < kb;
    });
}
