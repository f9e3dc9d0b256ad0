// Find and replace over topic texts, notes, comments and tags.
#include "JXView.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "LayoutAction.h"
#include "TextFindResult.h"

namespace {

// Hits of a page; hiddenLeft counts matches left out as hidden.
void collectHits(JXPage* page, const QString& text, unsigned flags, QVector<TextFindResult>& hits, int& hiddenLeft)
{
    // Hits are addressed by index later on, so the order of topicsInFindOrder is the order in
    // which findTextStr and replaceTextStr step through the map.
    for (JXMMShape* t : page->topicsInFindOrder()) {
        const bool hidden = t->isHidden(false);
        QVector<TextFindResult> own;
        t->findFromPlainTexts(text, own, flags);
        // Rich texts are searched only when flag 4 or 8 is set. A visible topic is searched with
        // 16 added, a hidden one with the caller's flags as they are, and a true result counts as
        // matches left out.
        if (flags & (4 | 8))
            if (t->findFromRichTexts(text, own, flags | (hidden ? 0u : 16u)))
                ++hiddenLeft;
        if (own.isEmpty())
            continue;
        // Without flag 16 all hits of a hidden topic are dropped together and add one to the
        // count, however many there are. The count therefore serves as a test for zero, not as a
        // number of hits.
        if (hidden && !(flags & 16)) {
            ++hiddenLeft;
            continue;
        }
        hits += own;
    }
}

} // namespace

// Returns 1 after going to a hit, 2 when the step wrapped from the last hit to the first, 3 when
// the only matches were left out as hidden, and 0 when there is nothing to go to. The hits are
// kept for repeated calls with the same text and flags. A null target asks for the next hit; a
// target that is set asks for that topic.
int JXView::findTextStr(QString text, unsigned flags, bool mapChanged, TextFindResult target)
{
    if (!m_document || !m_page || text.isEmpty())
        return 0;
    static int s_hiddenLeft = 0;
    // Empty results are searched again: a caller may have dropped them.
    if (text != lastFindText || flags != lastFindFlags || mapChanged || findResults.isEmpty()) {
        lastFindText = text;
        lastFindFlags = flags;
        findResults.clear();
        findPages.clear();
        findIndex = 0;
        s_hiddenLeft = 0;
        QVector<JXPage*> pages;
        if (flags & 32)
            pages = m_document->pages();
        else
            pages.append(m_page);
        for (JXPage* p : pages) {
            const int before = findResults.size();
            collectHits(p, text, flags, findResults, s_hiddenLeft);
            if (findResults.size() > before)
                findPages.append(p);
        }
    }
    if (findResults.isEmpty())
        return s_hiddenLeft > 0 ? 3 : 0;
    int next = -1;
    bool wrapped = false;
    if (!target.isNull()) {
        next = findResults.indexOf(target);
        if (next < 0)
            for (int i = 0; i < findResults.size(); ++i)
                if (findResults[i].topicId == target.topicId && findResults[i].pageId == target.pageId)
                    next = i;
        if (next < 0) {
            // A target outside the list (a topic picked by name): go there when it exists.
            JXPage* page = m_document->pageByID(target.pageId);
            if (!page || !page->getMMShapeByID(target.topicId))
                return 0;
            // No hit is current now, so findIndex returns to 0. The next plain search starts at
            // the first hit, and replaceTextStr searches again instead of replacing a stale one.
            findIndex = 0;
            gotoFindShape(target.pageId, target.topicId, flags, false);
            return 1;
        }
    } else {
        // With three hits, the first three calls leave findIndex at 1, 2 and 3. The fourth finds 3
        // >= 3, takes index 0 and returns 2.
        if (findIndex >= findResults.size()) {
            next = 0;
            wrapped = true;
        } else {
            next = findIndex; // findIndex is 1-based: the next hit's 0-based index
        }
    }
    findIndex = next + 1;
    const TextFindResult& hit = findResults[next];
    gotoFindShape(hit.pageId, hit.topicId, flags, false);
    return wrapped ? 2 : 1;
}

void JXView::gotoFindShape(uint pageId, uint topicId, unsigned, bool)
{
    if (!m_document)
        return;
    JXPage* page = m_document->pageByID(pageId);
    if (!page)
        return;
    // The page has to be active before the selection and the scrolling below, which act on the
    // view's current page.
    if (page != m_page)
        setActivePage(page, true, true);
    JXMMShape* t = page->getMMShapeByID(topicId);
    if (!t)
        return;
    // A folded topic is opened first, so that the selection and the centre point belong to a topic
    // that is shown.
    if (t->isHidden(false))
        JXToggleDrill::recursiveStopToggleAndDrill(page, t);
    selectObject(t, true);
    scrollToPt(t->rect().center(), true);
}

// Returns 6 after a single replacement and 5 after replacing all; 0 and 3 mean the same as in
// findTextStr. Only the topic's own text is changed.
int JXView::replaceTextStr(QString find, QString replace, unsigned flags, bool all)
{
    if (!m_document || !m_page || find.isEmpty())
        return 0;
    const bool whole = flags & 1, cs = flags & 2;
    if (!all) {
        // A single replacement needs a current hit for the same text and flags. Otherwise a fresh
        // search makes the first hit current, and that hit is replaced in this same call.
        if (findIndex <= 0 || findIndex > findResults.size() || find != lastFindText || flags != lastFindFlags) {
            const int r = findTextStr(find, flags, true, TextFindResult());
            if (r == 0 || r == 3)
                return r;
        }
        const TextFindResult hit = findResults.value(findIndex - 1);
        JXPage* page = m_document->pageByID(hit.pageId);
        JXMMShape* t = page ? page->getMMShapeByID(hit.topicId) : nullptr;
        // The hit may point to a topic that is gone, or may lie in a note or tag and not in the
        // topic text. This test comes before preUndoAction, so no step is begun then.
        if (!t || !t->text() || t->text()->countOccurrences(find, whole, cs) == 0)
            return 0;
        ActionManager::preUndoAction(page, JXUndoKind::ReplaceText);
        ActionManager::addChangedItem(t, 0x12);
        t->text()->replaceTextStr(find, replace, whole, cs, false);
        t->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(page);
        if (ActionManager::s_undoAction)
            ActionManager::s_undoAction->setContentEvent(JXViewEvent::TextReplaced);
        ActionManager::addUndoAction();
        repaintChanged();
        // move on: the list is rebuilt without the replaced hit
        const int keep = findIndex - 1;
        findTextStr(find, flags, true, TextFindResult());
        if (!findResults.isEmpty()) {
            // The new list is shorter, so the old index now names the following hit. Replacing hit
            // 2 of 3 gives keep = 1, the second of the two left; replacing hit 3 gives 2 % 2 = 0,
            // the first.
            findIndex = keep % findResults.size();
            const TextFindResult& n = findResults[findIndex];
            findIndex += 1;
            gotoFindShape(n.pageId, n.topicId, flags, false);
        }
        return 6;
    }
    QVector<JXPage*> pages;
    if (flags & 32)
        pages = m_document->pages();
    else
        pages.append(m_page);
    int replaced = 0, hiddenLeft = 0;
    for (JXPage* page : pages) {
        // The targets are gathered before anything changes, so a page without matches gets no undo
        // step, and a page with matches gets one step for all its topics.
        QVector<JXMMShape*> targets;
        const Qt::CaseSensitivity sense = cs ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (JXMMShape* t : page->topicsInFindOrder()) {
            // the cheap test first, the exact count only for candidates
            if (!t->text() || !t->text()->plainText().contains(find, sense)
                || t->text()->countOccurrences(find, whole, cs) == 0)
                continue;
            if (t->isHidden(false) && !(flags & 16)) {
                ++hiddenLeft;
                continue;
            }
            targets.append(t);
        }
        if (targets.isEmpty())
            continue;
        ActionManager::preUndoAction(page, JXUndoKind::ReplaceText);
        for (JXMMShape* t : targets)
            ActionManager::addChangedItem(t, 0x12);
        // replaceTextStr re-measures the topic it changed
        for (JXMMShape* t : targets)
            replaced += t->text()->replaceTextStr(find, replace, whole, cs, false);
        JXLayoutMindmap::reLayoutMindMap(page);
        if (ActionManager::s_undoAction)
            ActionManager::s_undoAction->setContentEvent(JXViewEvent::TextReplaced);
        ActionManager::addUndoAction();
    }
    // The stored hits no longer fit the texts. An empty list makes findTextStr search again even
    // when text and flags are the same.
    findResults.clear();
    findIndex = 0;
    if (replaced > 0) {
        repaintChanged();
        return 5;
    }
    return hiddenLeft > 0 ? 3 : 0;
}
