// Gantt rows: collection in table order, the tree of rows, collapse, links
// and the propagation of moves.
#include "GanttChartModel.h"

#include "ActionManager.h"
#include "GanttGraphicsView.h"
#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXTool.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "TaskAction.h"
#include "UnitUtil.h"

// While this is false, Gantt refreshes are meant to hold still; pushTaskUndo switches it off for
// the length of one undo push and then restores it.
bool s_ganttRefreshEnabled = true;
bool s_ganttFirstAutoScale = true;

GanttChartModel::GanttChartModel(MdiView* view, GanttGraphicsView* chart, AppFrame* window)
    : m_view(view), m_chart(chart), m_window(window)
{
}

GanttChartModel::~GanttChartModel()
{
    clearRows();
}

JXDocument* GanttChartModel::document() const
{
    return m_view ? m_view->document() : nullptr;
}

JXPage* GanttChartModel::page() const
{
    return m_view ? m_view->page() : nullptr;
}

// m_rows owns the row objects, while m_byId and m_current only point at them. All of them are
// emptied together, so no lookup can reach a deleted row.
void GanttChartModel::clearRows()
{
    m_laidOut.clear();
    qDeleteAll(m_rows);
    m_rows.clear();
    m_byId.clear();
    m_current = nullptr;
    visibleRows = 0;
}

// n counts visible rows only, from 0. With rows A, B (hidden) and C, n = 1 gives C. A negative n
// or one past the end gives null.
GanttTaskRow* GanttChartModel::visibleRowAt(int n) const
{
    if (n < 0)
        return nullptr;
    for (GanttTaskRow* r : m_rows) {
        if (!r->isVisible())
            continue;
        if (n-- == 0)
            return r;
    }
    return nullptr;
}

GanttTaskRow* GanttChartModel::rowAtPoint(int x, int y, bool onBarOnly, int vScroll, int hScroll) const
{
    const double s = UnitUtil::dpiScale96();
    const int step = int(32 * s);
    if (step <= 0)
        return nullptr;
    // The first row begins 40 scaled units plus 2 pixels down the content, and vScroll turns the
    // view position into a content position. At scale 1 with no scrolling, y = 110 gives 68, and
    // 68 / 32 picks visible row 2, the third one.
    const int pos = int(vScroll + y - 40 * s - 2);
    if (pos < 0)
        return nullptr;
    GanttTaskRow* row = visibleRowAt(pos / step);
    if (!row || !onBarOnly)
        return row;
    // Bar edges are kept in content coordinates, so the horizontal scroll is added before
    // comparing. Two scaled units of slack on either side make very narrow bars easier to hit.
    const int cx = x + hScroll;
    if (cx < row->leftX - 2 * s || cx > row->rightX + 2 * s)
        return nullptr;
    return row;
}

JXMMShape* GanttChartModel::topicById(uint id) const
{
    JXPage* p = page();
    return p && id ? p->getMMShapeByID(id) : nullptr;
}

// Passing null clears the current row and each highlight. A topic that has no row also leaves
// m_current null, because no row matches its id.
void GanttChartModel::setCurrentTopic(JXOpeObject* object)
{
    m_current = nullptr;
    if (!object) {
        for (GanttTaskRow* r : m_rows)
            r->highlighted = false;
        return;
    }
    JXMMShape* topic = object->objToMMShape();
    if (!topic)
        return;
    for (GanttTaskRow* r : m_rows) {
        r->highlighted = r->topicId == topic->id();
        if (r->highlighted)
            m_current = r;
    }
}

// ---------------------------------------------------------------- rows

void GanttChartModel::rebuildRows()
{
    const int previous = m_rows.size();
    clearRows();
    JXPage* p = page();
    if (!p)
        return;
    // Room for as many rows as last time.
    m_byId.reserve(previous);
    QVector<GanttTaskRow*> open;
    for (JXItem* item : p->topShapesAll()) {
        if (!item || item->type() == JXKind::Callout)
            continue;
        if (JXMMShape* topic = item->objToMMShape())
            collectRows(topic, open);
    }
}

// Depth-first over sub-topics and callouts; every task met is a task
// descendant of the task rows still open above it.
void GanttChartModel::collectRows(JXMMShape* topic, QVector<GanttTaskRow*>& open)
{
    // A task topic that can be reached by two routes gets one row, at the place where it is met
    // first.
    if (!topic || m_byId.contains(topic->id()))
        return;
    GanttTaskRow* row = nullptr;
    if (topic->hasTask()) {
        row = new GanttTaskRow(this, topic);
        for (GanttTaskRow* a : open)
            a->taskDescendants.append(row->topicId);
        // clearRows dropped m_current, so the current row is found again here from the view's
        // active topic.
        if (m_view && m_view->activeMMShape() == topic) {
            row->highlighted = true;
            m_current = row;
        }
        m_rows.append(row);
        // The id is registered before the sub-topics are walked, so meeting this topic again
        // further down ends at the check above.
        m_byId.insert(row->topicId, row);
        open.append(row);
    }
    for (JXMMShape* sub : topic->mmSubShapesWithCallout())
        collectRows(sub, open);
    // The open list works as a stack: it must leave this call as it came in, or later siblings
    // would be recorded as descendants of this row.
    if (row)
        open.removeLast();
}

// Gives the topic under which this one is shown in the table, which differs from parentId for
// callouts and summary topics held by a boundary. Returns 0 when there is no parent, and the plain
// parent id when no boundary or reference topic is found.
uint GanttChartModel::ganttParentId(const JXMMShape* topic) const
{
    if (!topic)
        return 0;
    const uint pid = topic->parentId();
    if (topic->type() != JXKind::Callout && topic->type() != JXKind::SummaryTopic)
        return pid;
    JXPage* p = page();
    if (!pid || !p)
        return pid;
    JXObject* holder = p->objectByID(pid);
    JXBoundary* boundary = holder ? holder->objToBoundary() : nullptr;
    JXMMShape* ref = boundary ? boundary->referenceTopic() : nullptr;
    if (!ref)
        return pid;
    // A boundary around a single topic puts its holder's child below that reference topic. Around
    // several topics the child becomes their sibling, under the reference topic's parent: topics 7
    // and 8 with reference 7 under parent 3 give 3. If the reference topic has no parent, the last
    // topic in the boundary is taken, here 8.
    if (boundary->topicIds.size() == 1)
        return ref->id();
    if (ref->parentId())
        return ref->parentId();
    return boundary->topicIds.last();
}

// Lists the ancestors from nearest to farthest, without the row itself. It follows the
// ganttParentId links that appendSubtree sets, so buildTree must have run first. A parent chain
// that loops is cut at the first repeated row.
QVector<GanttTaskRow*> GanttChartModel::ancestorsOf(const GanttTaskRow* row) const
{
    QVector<GanttTaskRow*> out;
    for (GanttTaskRow* r = row ? rowByTopicId(row->ganttParentId) : nullptr; r; r = rowByTopicId(r->ganttParentId)) {
        if (out.contains(r))
            break;
        out.append(r);
    }
    return out;
}

bool GanttChartModel::isAncestor(const GanttTaskRow* ancestor, const GanttTaskRow* row) const
{
    return ancestor && row && ancestor->taskDescendants.contains(row->topicId);
}

// Turns the flat list from rebuildRows into a tree and reorders m_rows so that each row directly
// precedes its subtree. The depths of all rows must be known before appendSubtree runs, since it
// picks children by depth.
void GanttChartModel::buildTree()
{
    JXPage* p = page();
    // Depth: ancestors (through the Gantt parent chain) that have rows. Each
    // topic's count (itself included) is kept for the rows below it.
    QHash<uint, int> rowsUpTo;
    rowsUpTo.reserve(m_rows.size());
    QVector<uint> chain;
    for (GanttTaskRow* r : m_rows) {
        r->depth = 0;
        chain.clear();
        uint id = ganttParentId(r->topic);
        int above = 0;
        bool loop = false;
        while (id) {
            // A topic already counted for an earlier row ends the walk, so siblings don't climb
            // the same chain again.
            auto known = rowsUpTo.constFind(id);
            if (known != rowsUpTo.constEnd()) {
                above = *known;
                break;
            }
            if (chain.contains(id)) {
                loop = true;
                break;
            }
            chain.append(id);
            JXMMShape* t = p ? p->getMMShapeByID(id) : nullptr;
            id = t ? ganttParentId(t) : 0;
        }
        if (loop) {
            // A parent chain that comes back on itself counts each topic once.
            QSet<uint> seen(chain.begin(), chain.end());
            for (uint c : seen)
                r->depth += m_byId.contains(c) ? 1 : 0;
        } else {
            // The chain runs from nearest to farthest, so it is counted backwards from the top. If
            // C lies under B under A and only A and C have rows, A gets 1, B gets 1 and C gets 2.
            // A task directly under C then has depth 2.
            for (int i = chain.size() - 1; i >= 0; --i) {
                above += m_byId.contains(chain.at(i)) ? 1 : 0;
                rowsUpTo.insert(chain.at(i), above);
            }
            r->depth = above;
        }
        // A row with at least one task below it is a summary, whose dates come from those tasks.
        r->summary = !r->taskDescendants.isEmpty();
        // Zero also marks the row as not yet placed, which appendSubtree relies on.
        r->ganttParentId = 0;
        r->lastTaskChildId = 0;
        r->taskChildren.clear();
    }
    QList<GanttTaskRow*> ordered;
    const QList<GanttTaskRow*> before = m_rows;
    for (GanttTaskRow* r : before)
        if (r->depth == 0)
            appendSubtree(r, ordered);
    m_laidOut.clear();
    // Each row is placed once at most: as many placed as there are means all were.
    const QSet<GanttTaskRow*> reached =
        ordered.size() == before.size() ? QSet<GanttTaskRow*>() : QSet<GanttTaskRow*>(ordered.begin(), ordered.end());
    // Rows that no depth 0 row leads to are dropped. Each is taken out of m_byId and m_current
    // before it is deleted, so neither keeps a dangling pointer.
    for (GanttTaskRow* r : before) {
        if (ordered.size() != before.size() && !reached.contains(r)) {
            m_byId.remove(r->topicId);
            if (m_current == r)
                m_current = nullptr;
            delete r;
        }
    }
    m_rows = ordered;
}

// Places a row and then its subtree, depth first. taskDescendants holds all levels, so only rows
// exactly one level deeper count as children; deeper ones are placed by the recursive calls.
void GanttChartModel::appendSubtree(GanttTaskRow* row, QList<GanttTaskRow*>& out)
{
    out.append(row);
    for (uint d : row->taskDescendants) {
        GanttTaskRow* c = rowByTopicId(d);
        // A ganttParentId that is already set means the row was placed under another parent, and
        // the first parent keeps it.
        if (!c || c->depth != row->depth + 1 || c->ganttParentId)
            continue;
        c->ganttParentId = row->topicId;
        row->lastTaskChildId = c->topicId;
        row->taskChildren.append(c->topicId);
        appendSubtree(c, out);
    }
}

void GanttChartModel::applyCollapse()
{
    m_laidOut.clear();
    // An open row only frees rows it hid before: none to free, nothing to do.
    QSet<uint> hiders;
    for (const GanttTaskRow* r : qAsConst(m_rows))
        if (r->hiddenBy)
            hiders.insert(r->hiddenBy);
    // Going from the bottom up lets inner rows claim their descendants first. With A over B over C
    // and both A and B collapsed, B hides C and A then hides only B. Opening A later frees B,
    // while C stays hidden by B.
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        GanttTaskRow* r = m_rows.at(i);
        if (!r->collapsed && !hiders.contains(r->topicId))
            continue;
        for (uint d : r->taskDescendants) {
            GanttTaskRow* c = rowByTopicId(d);
            if (!c)
                continue;
            if (r->collapsed && c->hiddenBy == 0)
                c->hiddenBy = r->topicId;
            else if (!r->collapsed && c->hiddenBy == r->topicId)
                c->hiddenBy = 0;
        }
    }
}

void GanttChartModel::setCollapsed(uint topicId, bool collapsed)
{
    GanttTaskRow* r = rowByTopicId(topicId);
    if (!r)
        return;
    r->collapsed = collapsed;
    // The state is also written to the topic, because the row objects are thrown away at the next
    // rebuild. The task info is a local copy and has to be set back to take effect.
    if (r->topic) {
        JXTaskInfo info = r->topic->taskInfo();
        if (!info.isEmpty()) {
            info.collapsed = collapsed;
            r->topic->setTaskInfo(info);
        }
    }
    for (uint d : r->taskDescendants) {
        GanttTaskRow* c = rowByTopicId(d);
        if (!c)
            continue;
        // hiddenBy names the single row that hides this one. Collapsing leaves rows alone that
        // something else hides, and opening frees only those this row had hidden, so nested
        // collapsed rows stay closed.
        if (collapsed && c->hiddenBy == 0)
            c->hiddenBy = topicId;
        else if (!collapsed && c->hiddenBy == topicId)
            c->hiddenBy = 0;
    }
    layoutBars();
}

// The order matters: the tree needs the rows, summaries are recomputed from the tree, and links
// are checked against the dates only after these have been moved to working days. Bars come last,
// once span and scale are settled.
void GanttChartModel::relayoutAll(int viewWidth)
{
    if (!m_window)
        return;
    rebuildRows();
    buildTree();
    normalizeToWorkdays();
    rebuildPredecessors();
    applyCollapse();
    computeSpan();
    computeWidth();
    // The bars are laid out once, for the scale and span chosen first.
    autoScaleSpan();
    const double s = UnitUtil::dpiScale96();
    if (viewWidth > 0 && chartWidth <= viewWidth + 30 * s)
        fillViewSpan(viewWidth, minorUnit());
    layoutBars();
}

// ---------------------------------------------------------------- links

void GanttChartModel::insertInTableOrder(QVector<uint>& list, uint id) const
{
    const int at = m_rows.indexOf(rowByTopicId(id));
    for (int i = 0; i < list.size(); ++i) {
        const int other = m_rows.indexOf(rowByTopicId(list.at(i)));
        if (at >= 0 && other > at) {
            list.insert(i, id);
            return;
        }
    }
    list.append(id);
}

// Successor lists are the stored side of a link; predecessor lists are derived from them here.
// Since the outer loop runs in table order, each predecessor list comes out in table order too.
void GanttChartModel::rebuildPredecessors()
{
    JXPage* p = page();
    if (!p)
        return;
    for (GanttTaskRow* r : m_rows)
        r->predecessorIds.clear();
    for (GanttTaskRow* q : m_rows) {
        bool changed = false;
        // Runs backwards so that removing an entry doesn't shift those still to be checked.
        for (int i = q->successorIds.size() - 1; i >= 0; --i) {
            const uint id = q->successorIds.at(i);
            GanttTaskRow* s = rowByTopicId(id);
            // A link is dropped if its successor starts before this row finishes, if its topic is
            // no longer on the page, or if it points at the row itself. Starting exactly at the
            // finish is allowed. A topic that exists but has no row keeps its link.
            if ((s && s->start < q->finish) || !p->getMMShapeByID(id) || id == q->topicId) {
                q->successorIds.removeAt(i);
                changed = true;
                continue;
            }
            if (s)
                s->predecessorIds.append(q->topicId);
        }
        if (changed)
            q->storeSuccessors();
    }
}

// Both lists run from nearest to farthest, so the first match is the closest shared ancestor. The
// rows themselves don't count. Null means they share none.
GanttTaskRow* GanttChartModel::commonAncestor(const GanttTaskRow* a, const GanttTaskRow* b) const
{
    const QVector<GanttTaskRow*> bs = ancestorsOf(b);
    for (GanttTaskRow* r : ancestorsOf(a))
        if (bs.contains(r))
            return r;
    return nullptr;
}

// The walk starts at the second argument and follows links forward, asking whether they arrive at
// the first. With links B to C and C to A, leadsTo(A, B) is true, so a new link from A to B would
// close a ring.
bool GanttChartModel::leadsTo(GanttTaskRow* from, GanttTaskRow* to)
{
    QSet<quint64> seen;
    return leadsToImpl(from, to, seen);
}

// Rows already judged for this query are not walked again: the answer for
// them is already part of the result.
bool GanttChartModel::leadsToImpl(GanttTaskRow* a, GanttTaskRow* b, QSet<quint64>& seen)
{
    if (!a || !b || seen.contains(b->topicId))
        return false;
    seen.insert(b->topicId);
    const GanttTaskRow* c = commonAncestor(a, b);
    // Summaries of a below the shared ancestor stand for a as well: a link into one of them can
    // move a, just as a link into one of its descendants can change its span.
    QVector<GanttTaskRow*> aAncestors;
    for (GanttTaskRow* p : ancestorsOf(a)) {
        if (p == c)
            break;
        aAncestors.append(p);
    }
    for (uint sid : b->successorIds) {
        GanttTaskRow* s = rowByTopicId(sid);
        if (!s)
            continue;
        if (s == a || aAncestors.contains(s) || a->taskDescendants.contains(sid))
            return true;
        const GanttTaskRow* c2 = commonAncestor(b, s);
        // Moving s can change the span of the summaries around it, and these push their own
        // successors, so their links are followed too, up to the ancestor shared with b.
        for (GanttTaskRow* p : ancestorsOf(s)) {
            if (p == c2)
                break;
            if (leadsToImpl(a, p, seen))
                return true;
        }
        if (leadsToImpl(a, s, seen))
            return true;
        // Moving a summary carries its descendants along, so links leaving them belong to the walk
        // as well.
        for (uint d : s->taskDescendants)
            if (leadsToImpl(a, rowByTopicId(d), seen))
                return true;
    }
    return false;
}

// Links a to b, so that b follows a, and returns false with nothing changed when the link is
// refused. Null rows, a row linked to itself, existing links, links between a summary and its own
// descendants and links that would close a ring are all refused.
bool GanttChartModel::addLink(GanttTaskRow* a, GanttTaskRow* b)
{
    if (!a || !b || a == b || a->successorIds.contains(b->topicId))
        return false;
    const GanttTaskRow* c = commonAncestor(a, b);
    // The link moves b, and with it the summaries around b, so a ring through one of those counts
    // as well. Ancestors shared with a are left out.
    for (GanttTaskRow* p : ancestorsOf(b)) {
        if (p == c)
            break;
        if (leadsTo(a, p))
            return false;
    }
    for (uint d : b->taskDescendants)
        if (leadsTo(a, rowByTopicId(d)))
            return false;
    // The walk begins with b's successors, so without any it could only answer false.
    if (!b->successorIds.isEmpty() && leadsTo(a, b))
        return false;
    if (isAncestor(b, a) || a->taskDescendants.contains(b->topicId))
        return false;
    JXDocument* doc = document();
    JXPage* p = page();
    if (!doc || !p)
        return false;
    // The undo entry goes in before either list is touched. Only a's successors are stored, as b's
    // predecessors can be derived from them again.
    pushTaskUndo();
    insertInTableOrder(a->successorIds, b->topicId);
    a->storeSuccessors();
    insertInTableOrder(b->predecessorIds, a->topicId);
    return true;
}

void GanttChartModel::pushTaskUndo()
{
    JXDocument* doc = document();
    if (!doc || !page())
        return;
    // The undo entry's own notices must not rebuild the rows being edited.
    const bool enabled = s_ganttRefreshEnabled;
    s_ganttRefreshEnabled = false;
    doc->actionManager()->addUndoAction(new TaskAction(page(), JXTool::s_localString.value(17)), true);
    // Restores the earlier value instead of setting true, so a caller that had already switched
    // refreshing off keeps it off.
    s_ganttRefreshEnabled = enabled;
}

void GanttChartModel::clearLinkHighlight()
{
    if (!m_current)
        return;
    for (uint id : m_current->successorIds)
        if (GanttTaskRow* r = rowByTopicId(id); r && r->highlighted) {
            r->highlighted = false;
            break;
        }
    for (uint id : m_current->predecessorIds)
        if (GanttTaskRow* r = rowByTopicId(id); r && r->highlighted) {
            r->highlighted = false;
            break;
        }
}

// ---------------------------------------------------------------- moves

GanttBatch::GanttBatch(GanttChartModel* model) : m_model(model)
{
    ++m_model->m_batch;
}

GanttBatch::~GanttBatch()
{
    if (--m_model->m_batch == 0 && m_model->m_relayoutPending) {
        m_model->m_relayoutPending = false;
        m_model->relayout();
    }
}

void GanttChartModel::relayoutAfterMove()
{
    if (m_batch > 0)
        m_relayoutPending = true;
    else
        relayout();
}

// Hidden rows keep their old geometry. Otherwise the bar is split by progress: a width of 200 at
// progress 0.25 gives 50 done and 150 remaining.
void GanttChartModel::placeBar(GanttTaskRow* row) const
{
    if (!row || !row->isVisible())
        return;
    row->leftX = barStartX(row);
    row->rightX = barEndX(row);
    row->width = row->rightX - row->leftX;
    row->progressWidth = row->width * row->progress;
    row->restWidth = row->width - row->progressWidth;
}

// Moves s to the end of p if it starts earlier, then carries the push along s's own links. Returns
// false if nothing had to move, which also ends the chain there. The recursion relies on links
// forming no ring, which addLink checks for the links it makes.
bool GanttChartModel::pushSuccessor(GanttTaskRow* p, GanttTaskRow* s)
{
    if (!p || !s || p->finish <= s->start)
        return false;
    GanttBatch batch(this);
    const double x = p->milestone ? xOfTime(p->finish) : p->rightX;
    if (s->milestone)
        s->anchorMilestone(p->finish);
    // The start is kept from before the move, because updateAncestors needs it to shift the
    // children of s when s is a summary.
    const uint old = s->start;
    s->moveStart(x, nullptr, false);
    updateAncestors(s, old);
    for (uint id : s->successorIds)
        pushSuccessor(s, rowByTopicId(id));
    return true;
}

// Carries the descendants along after a summary has moved; a is the summary's start before that
// move. Each child keeps its distance from the summary in working days rather than calendar days.
void GanttChartModel::shiftChildren(GanttTaskRow* summary, uint a)
{
    if (!summary)
        return;
    GanttBatch batch(this);
    JXDocument* doc = document();
    for (uint id : summary->taskDescendants) {
        GanttTaskRow* c = rowByTopicId(id);
        if (!c)
            continue;
        const double d0 = JXTaskInfo::totalWorkDays(doc, a, c->start, c->durationUnit);
        const uint before = uint(qint64(c->start) + qint64(summary->start) - qint64(a));
        uint t = before;
        bool moved = false;
        // A start that falls on a day off goes forward to the next working day. The limit of seven
        // steps ends the search even if none is found.
        if (JXTaskInfo::isHaveWorkDay(doc))
            for (int i = 0; i < 7 && !isWorkingDay(t); ++i) {
                t = addDays(t, 1);
                moved = true;
            }
        // The surplus over the old distance is taken off again. With weekends off and whole days
        // counted, a summary moves from Thursday to Monday and its child from Monday to Friday.
        // The distance was 2 working days and is now 4, so the child goes back 2 days to
        // Wednesday.
        double l = JXTaskInfo::totalWorkDays(doc, summary->start, t, c->durationUnit) - d0;
        if (moved && l > 0)
            l += daysOffAround(before);
        t = uint(qint64(double(t) - l * 86400));
        if (c->milestone)
            c->anchorMilestone(t);
        c->moveStart(xOfTime(t), summary, false);
    }
    // Links are handled in a second pass because a child's successor may itself be a child that
    // the first pass had not moved yet.
    for (uint id : summary->taskDescendants) {
        GanttTaskRow* c = rowByTopicId(id);
        if (!c)
            break;
        for (uint sid : c->successorIds) {
            GanttTaskRow* t = rowByTopicId(sid);
            if (t && t->start < c->finish)
                t->moveTask(c->rightX, false);
        }
    }
}

// Call this after a row has moved, with the start it had before. Its children are shifted first,
// since the ancestors' spans are then worked out from the descendants' new dates.
void GanttChartModel::updateAncestors(GanttTaskRow* row, uint oldStart)
{
    if (!row)
        return;
    GanttBatch batch(this);
    if (row->summary)
        shiftChildren(row, oldStart);
    for (GanttTaskRow* p : ancestorsOf(row))
        recomputeSummary(p, true);
}

// A summary spans from the earliest start to the latest finish of its descendants: children
// running 3 to 5 and 4 to 9 give 3 to 9. Zero stands for no date found yet, so without any dated
// descendant the old span stays. With push set, successors that now overlap are moved on.
void GanttChartModel::recomputeSummary(GanttTaskRow* summary, bool push)
{
    if (!summary)
        return;
    uint start = 0;
    uint finish = 0;
    for (uint id : summary->taskDescendants) {
        GanttTaskRow* c = rowByTopicId(id);
        if (!c)
            continue;
        if (!start || c->start < start)
            start = c->start;
        if (c->finish > finish)
            finish = c->finish;
    }
    if (start && finish && summary->topic) {
        summary->setSpan(start, finish, true);
        summary->setDurationSecs(JXTaskInfo::durationSecs(document(), start, finish, summary->durationUnit));
        summary->leftX = int(xOfTime(start));
        summary->rightX = int(xOfTime(finish));
        summary->width = summary->rightX - summary->leftX;
        summary->progressWidth = summary->width * summary->progress;
        summary->restWidth = summary->width - summary->progressWidth;
    }
    if (push)
        for (uint id : summary->successorIds)
            pushSuccessor(summary, rowByTopicId(id));
}

void GanttChartModel::normalizeToWorkdays()
{
    for (GanttTaskRow* r : m_rows) {
        const uint a = workdayStart(r->start);
        const uint b = nextWorkdayFinish(r->finish);
        if (a != r->start) {
            // The finish moves by the same amount as the start before it is adjusted itself: a
            // start moved by two days moves the finish by two days, and nextWorkdayFinish is
            // applied to that result.
            const uint shifted = uint(qint64(r->finish) + qint64(a) - qint64(r->start));
            r->setSpan(a, nextWorkdayFinish(shifted), true);
            // The later finish may now overlap a successor. Such links are removed here instead of
            // pushing the successor, from the back so the indexes stay valid.
            for (int i = r->successorIds.size() - 1; i >= 0; --i) {
                GanttTaskRow* s = rowByTopicId(r->successorIds.at(i));
                if (s && s->start < r->finish)
                    r->removeSuccessorAt(i);
            }
        } else if (b != r->finish) {
            r->setFinish(b, true);
        }
    }
    // Parents precede their children in m_rows, so going backwards settles inner summaries before
    // the outer ones that read their dates. No successors are pushed here.
    for (int i = m_rows.size() - 1; i >= 0; --i)
        if (m_rows.at(i)->summary)
            recomputeSummary(m_rows.at(i), false);
}
