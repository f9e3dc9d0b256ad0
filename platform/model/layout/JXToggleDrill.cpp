/*
 * Folds and unfolds topic branches and drills into one branch of a page, normally as undoable
 * steps. Such a step opens an undo record unless one is already running, adds the topics to it,
 * changes their flags, then lets close lay out the page and finish or discard the record. The
 * drill state is kept in two places, a flag on the drilled topic and ids on the main idea, so both
 * have to change together. Slide preparation takes a separate path without a record of its own and
 * runs the layout directly.
 */
#include "JXToggleDrill.h"
#include "SlideAction.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"
#include "LayoutAction.h"
#include "MapSides.h"
#include "PageEngine.h"

namespace {

constexpr unsigned kToggleMask = 0x2003;

// Opens a record when none is open; returns true when it did.
bool open(JXPage* page, int kind)
{
    // A record that is already running belongs to an outer command, which also has to end it.
    // False also comes back when there is no document, so callers test s_undoAction before adding
    // items to it.
    if (ActionManager::s_undoAction || !page || !page->document())
        return false;
    ActionManager::preUndoAction(page, kind);
    return true;
}

// Ends what open began. With opened false the caller keeps its record and just the layout is
// brought up to date; with opened true the record is dropped if nothing changed, otherwise
// finished.
void close(JXPage* page, bool opened, bool changed)
{
    if (!opened) {
        if (changed)
            JXLayoutMindmap::reLayoutMindMap(page);
        return;
    }
    if (!changed) {
        ActionManager::clearUndoAction();
        return;
    }
    JXView* view = page->document() ? page->document()->view() : nullptr;
    // finishCommand works through the view, so it is used when the view is showing this page. For
    // another page, or without a view, the layout, the content event and the storing of the record
    // are done here by hand.
    if (view && view->page() == page) {
        view->finishCommand(JXViewEvent::ContentChanged, false);
    } else {
        JXLayoutMindmap::reLayoutMindMap(page);
        if (ActionManager::s_undoAction)
            ActionManager::s_undoAction->setContentEvent(JXViewEvent::ContentChanged);
        ActionManager::addUndoAction();
    }
}

// Drilling in and out is a way of looking at the map: a saved map stays
// saved (the step can still be undone).
class KeepSavedState
{
public:
    // Create it before open and before the first change, since it notes the modified state at that
    // moment. As a local it is destroyed when the function returns, after close has run. A
    // document that was already modified stays so.
    explicit KeepSavedState(JXPage* page)
        : m_doc(page ? page->document() : nullptr), m_saved(m_doc && !m_doc->isModified())
    {
    }
    ~KeepSavedState()
    {
        if (m_saved && m_doc->isModified())
            m_doc->setModified(false);
    }
    // A copy would run the destructor's reset a second time, at another moment.
    KeepSavedState(const KeepSavedState&) = delete;
    KeepSavedState& operator=(const KeepSavedState&) = delete;

private:
    JXDocument* m_doc;
    bool m_saved;
};

// Returns true when the flag really changed, which callers pass on to close. A topic without
// children can't be folded, but one still marked as folded can be unfolded. Recording and
// keepShown come before the flag changes, while the old state is still there.
bool setCollapsed(JXMMShape* t, bool c)
{
    if (!t || t->isCollapsed() == c || (c && t->subShapeNum() == 0))
        return false;
    if (ActionManager::s_undoAction)
        ActionManager::addChangedItem(t, kToggleMask);
    // the branch changes its height: other main topics stay where they are
    MapSides::keepShown(t);
    t->setCollapsed(c);
    return true;
}

JXMMShape* mainIdea(JXPage* page)
{
    return page ? page->centerTopic(true) : nullptr;
}

// A folded branch keeps no hidden object selected: a hidden topic gives its
// selection to the nearest shown topic above it; with nothing left, the
// fallback is selected.
void keepSelectionShown(JXPage* page, JXMMShape* fallback)
{
    JXView* view = page && page->document() ? page->document()->view() : nullptr;
    if (!view || view->page() != page)
        return;
    const QVector<JXItem*> items = view->selectedItems();
    QVector<JXItem*> keep;
    bool moved = false;
    for (JXItem* it : items) {
        JXMMShape* t = it->objToMMShape();
        // Items that are neither topics nor relationships are kept without asking whether they are
        // hidden.
        if (!(t || it->type() == JXKind::Relationship) || !it->isHidden(true)) {
            if (!keep.contains(it))
                keep.append(it);
            continue;
        }
        moved = true;
        // A hidden relationship has no topic to climb from, so t is null and it simply drops out.
        // Several hidden topics can end at the same ancestor, hence the duplicate check below.
        while (t && t->isHidden(true))
            t = t->parentShape();
        if (t && !keep.contains(t))
            keep.append(t);
    }
    if (keep.isEmpty() && fallback && !fallback->isHidden(true))
        keep.append(fallback);
    // When nothing was hidden the selection is left alone, even if it was empty and the fallback
    // went into the list.
    if (moved)
        view->selectItems(keep, true);
}

} // namespace

void JXToggleDrill::toggle(JXMMShape* topic, bool collapse)
{
    if (!topic || !topic->page())
        return;
    const bool opened = open(topic->page(), collapse ? 32 : 33);
    const bool changed = setCollapsed(topic, collapse);
    if (changed && collapse)
        keepSelectionShown(topic->page(), topic);
    close(topic->page(), opened, changed);
}

void JXToggleDrill::stopToggle(JXMMShape* topic)
{
    toggle(topic, false);
}

void JXToggleDrill::drill(JXMMShape* topic, bool)
{
    if (!topic || !topic->page() || !topic->canDrill())
        return;
    JXPage* page = topic->page();
    JXMMShape* c = mainIdea(page);
    if (!c || c->drilledTopicId() == topic->id())
        return;
    // Has to precede open and outlive close, so that the modified mark set by this step is taken
    // back.
    const KeepSavedState saved(page);
    const bool opened = open(page, 34);
    // One topic is drilled at a time: a drill from inside a drilled branch moves the flag.
    JXMMShape* before = c->drilledTopicId() ? page->getMMShapeByID(c->drilledTopicId()) : nullptr;
    // The main idea, the new topic and the previously drilled one all change, so all are recorded
    // before the first flag is touched.
    if (ActionManager::s_undoAction) {
        ActionManager::addChangedItem(c, kToggleMask);
        ActionManager::addChangedItem(topic, kToggleMask);
        if (before)
            ActionManager::addChangedItem(before, kToggleMask);
    }
    if (before)
        before->setDrilled(false);
    topic->setDrilled(true);
    c->setDrilledTopicId(topic->id());
    c->setRedirectId(topic->id());
    c->markLayoutDirty();
    topic->markLayoutDirty();
    PageEngine::invalidate(page);
    close(page, opened, true);
}

// Goes up one level. With main idea A, child B and grandchild C drilled, the first call drills B
// if it can be drilled, and the next finds A as the parent and clears both ids. The argument just
// serves to find the page.
void JXToggleDrill::stopDrill(JXMMShape* topic)
{
    JXPage* page = topic ? topic->page() : nullptr;
    JXMMShape* c = mainIdea(page);
    if (!c || !c->drilledTopicId())
        return;
    JXMMShape* drilled = page->getMMShapeByID(c->drilledTopicId());
    const KeepSavedState saved(page);
    const bool opened = open(page, 35);
    if (ActionManager::s_undoAction) {
        ActionManager::addChangedItem(c, kToggleMask);
        if (drilled)
            ActionManager::addChangedItem(drilled, kToggleMask);
    }
    // One level up: the drilled topic's parent, unless that is the main idea.
    JXMMShape* up = drilled ? drilled->parentShape() : nullptr;
    if (drilled)
        drilled->setDrilled(false);
    if (up && up != c && up->canDrill()) {
        if (ActionManager::s_undoAction)
            ActionManager::addChangedItem(up, kToggleMask);
        up->setDrilled(true);
        c->setDrilledTopicId(up->id());
        c->setRedirectId(up->id());
    } else {
        c->setDrilledTopicId(0);
        c->setRedirectId(0);
    }
    c->markLayoutDirty();
    PageEngine::invalidate(page);
    close(page, opened, true);
}

// Leaves the drilled view completely, however deep it is, where stopDrill would stop at the
// parent.
void JXToggleDrill::stopDrillIn(JXMMShape* topic)
{
    JXPage* page = topic ? topic->page() : nullptr;
    JXMMShape* c = mainIdea(page);
    if (!c || !c->drilledTopicId())
        return;
    const KeepSavedState saved(page);
    const bool opened = open(page, 35);
    if (ActionManager::s_undoAction)
        ActionManager::addChangedItem(c, kToggleMask);
    if (JXMMShape* d = page->getMMShapeByID(c->drilledTopicId())) {
        if (ActionManager::s_undoAction)
            ActionManager::addChangedItem(d, kToggleMask);
        d->setDrilled(false);
    }
    c->setDrilledTopicId(0);
    c->setRedirectId(0);
    c->markLayoutDirty();
    PageEngine::invalidate(page);
    close(page, opened, true);
}

void JXToggleDrill::displayShapesByLevel(JXPage* page, JXMMShape* topic, int level, bool undo)
{
    if (!page)
        return;
    if (!topic)
        topic = mainIdea(page);
    if (!topic)
        return;
    // With undo false no record is opened here, and close still lays out the page after a change.
    // Changes still go into a record that a caller has open.
    const bool opened = undo && open(page, 56);
    bool changed = false;
    // Topics at depth < level (below topic) are expanded, the rest collapsed.
    std::vector<std::pair<JXMMShape*, int>> stack{{topic, 0}};
    while (!stack.empty()) {
        auto [t, depth] = stack.back();
        stack.pop_back();
        // With level 1 the starting topic (depth 0) is expanded and its children (depth 1) are
        // folded; level 0 folds the starting topic too. The value 10000 expands the whole branch.
        const bool collapse = level != 10000 && depth >= level;
        // setCollapsed stands first in the condition so that it still runs once changed is true.
        if (t->subShapeNum() > 0)
            changed = setCollapsed(t, collapse) || changed;
        // Children are visited below folded topics as well, so their own state is right when the
        // branch is opened later.
        for (int k = 0; k < t->subShapeNum(); ++k)
            if (JXMMShape* c = t->subShapeAt(k))
                stack.push_back({c, depth + 1});
    }
    if (changed)
        keepSelectionShown(page, topic);
    close(page, opened, changed);
}

// Makes a topic reachable: its ancestors are unfolded and a drill is ended if the topic lies
// outside the drilled branch. The topic's own fold state is left as it is.
bool JXToggleDrill::recursiveStopToggleAndDrill(JXPage* page, JXMMShape* topic)
{
    if (!page || !topic)
        return false;
    bool changed = false;
    const bool opened = open(page, 33);
    for (JXMMShape* p = topic->parentShape(); p; p = p->parentShape())
        changed = setCollapsed(p, false) || changed;
    JXMMShape* c = mainIdea(page);
    if (c && c->drilledTopicId()) {
        JXMMShape* d = page->getMMShapeByID(c->drilledTopicId());
        // A drill on the topic itself or on one of its ancestors already shows it, so it stays.
        if (d && d != topic && !d->isAncestorOf(topic)) {
            if (ActionManager::s_undoAction) {
                ActionManager::addChangedItem(c, kToggleMask);
                ActionManager::addChangedItem(d, kToggleMask);
            }
            d->setDrilled(false);
            c->setDrilledTopicId(0);
            c->setRedirectId(0);
            c->markLayoutDirty();
            PageEngine::invalidate(page);
            changed = true;
        }
    }
    close(page, opened, changed);
    return changed;
}

void JXToggleDrill::stopToggleAndDrillShape(JXPage* page, JXMMShape* topic)
{
    if (!page || !topic)
        return;
    recursiveStopToggleAndDrill(page, topic);
    // The call above handles the ancestors; this one unfolds the topic itself.
    toggle(topic, false);
}

void JXToggleDrill::stopAllToggleAndDrill(JXPage* page, bool, bool)
{
    if (!page)
        return;
    // Slide preparation: no undo step, no modified mark. The page's own
    // states come back with SlideAction::recoverData after the series.
    const auto topics = page->getMMShapeAll(false);
    JXMMShape* main = mainIdea(page);
    bool folded = main && main->drilledTopicId();
    for (int i = 0; i < topics.size() && !folded; ++i)
        folded = topics[i]->isCollapsed();
    // Must come before the flags change, or the unfolded state would be saved. An existing save is
    // kept, so a repeated call doesn't replace the page's original states.
    if (folded && !SlideAction::isSaved(page))
        SlideAction::saveData(page);
    bool changed = false;
    for (JXMMShape* t : topics)
        if (t->isCollapsed()) {
            // Sets the flag directly instead of through the helper above, which would add the
            // topic to a running undo record.
            t->setCollapsed(false);
            changed = true;
        }
    if (JXMMShape* c = mainIdea(page))
        if (c->drilledTopicId()) {
            if (JXMMShape* d = page->getMMShapeByID(c->drilledTopicId()))
                d->setDrilled(false);
            c->setDrilledTopicId(0);
            c->setRedirectId(0);
            c->markLayoutDirty();
            changed = true;
        }
    if (changed) {
        PageEngine::invalidate(page);
        JXLayoutMindmap::reLayoutMindMap(page);
    }
}
