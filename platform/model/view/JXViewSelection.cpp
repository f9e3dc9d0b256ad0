// Selection, in-place editing and showing levels.
#include "JXView.h"

#include <QSet>

#include "ActionManager.h"
#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "TextTypingAction.h"
#include "JXLayoutMindmap.h"
#include "layout/TextMetrics.h"
#include "DoubleLinkTextTool.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <cmath>

// Flattens the selection to a plain list. The multi-selection case is tested first and hands over
// its items. An object that is neither a multi-selection nor an item gives an empty list, just as
// no selection does.
QVector<JXItem*> JXView::selectedItems() const
{
    QVector<JXItem*> out;
    if (!m_selection)
        return out;
    if (JXMultiSel* ms = m_selection->objToMultiSel())
        return ms->items();
    if (JXItem* it = m_selection->objToItem())
        out.append(it);
    return out;
}

// Replaces the selection. No item clears it, a single item is held directly, and two or more are
// wrapped in a JXMultiSel that this view creates and owns through m_ownMultiSel. With notify false
// the screen is still refreshed, but no event is raised and text editing is not armed.
void JXView::selectItems(const QVector<JXItem*>& items, bool notify)
{
    JXOpeObject* before = m_selection;
    // Taken before the old wrapper is deleted below, because both the comparison and the repaint
    // area need the former items.
    const QVector<JXItem*> old = selectedItems();
    JXMultiSel* oldMulti = m_ownMultiSel;
    if (items.isEmpty()) {
        m_selection = nullptr;
    } else if (items.size() == 1) {
        m_selection = items.first();
    } else {
        auto* ms = new JXMultiSel(m_page, false);
        ms->addSubObjs(items);
        ms->setRefItem(items.last());
        m_selection = ms;
        m_ownMultiSel = ms;
    }
    // The old wrapper goes only once m_selection points elsewhere. If the new selection has no
    // item or one, m_ownMultiSel still names the old wrapper and must be reset. If a new wrapper
    // was just made, the inner test leaves it in place.
    if (oldMulti && m_selection != oldMulti) {
        if (m_ownMultiSel == oldMulti)
            m_ownMultiSel = nullptr;
        delete oldMulti;
    }
    // Two or more items get a new wrapper on each call, so there the pointers prove nothing and
    // only the lists count. Selecting A, B again is no change, while B, A is one, since the
    // comparison respects order.
    const bool changed = old != items || (before != m_selection && items.size() <= 1);
    if (changed) {
        // one repaint request for all: a large selection is not asked item by item
        QRectF area;
        // The former items are included so that those dropped from the selection are repainted
        // too, not just the new ones.
        for (JXItem* it : old)
            area |= it->rect().adjusted(-6, -6, 6, 6);
        for (JXItem* it : items)
            area |= it->rect().adjusted(-6, -6, 6, 6);
        if (!area.isNull())
            viewUpdateTool(area);
    }
    if (notify && changed) {
        // Raised after the selection is complete and the old wrapper is gone, so a listener that
        // calls selectedItems() sees the new state.
        raiseEvent(JXViewEvent::SelectionChanged);
        if (activeMMShape())
            armTextEditing();
    }
}

// Drops the view's references to page objects without a repaint request or a selection event of
// its own. m_selection is cleared first because it may point to the wrapper deleted next.
void JXView::forgetObjects()
{
    m_selection = nullptr;
    delete m_ownMultiSel;
    m_ownMultiSel = nullptr;
    m_clickedObject = nullptr;
    m_floatPressedObject = nullptr;
    if (m_tool)
        m_tool->forgetObjects();
    // m_ownTool may also be the active tool, which has been told already.
    if (m_ownTool && m_ownTool != m_tool)
        m_ownTool->forgetObjects();
    clearTempData();
}

void JXView::selectObject(JXOpeObject* obj, bool notify)
{
    if (!obj) {
        selectItems({}, notify);
        return;
    }
    if (JXMultiSel* ms = obj->objToMultiSel()) {
        selectItems(ms->items(), notify);
        if (m_selection && m_selection->objToMultiSel() && ms->refItem())
            m_selection->objToMultiSel()->setRefItem(ms->refItem());
        return;
    }
    if (JXItem* it = obj->objToItem())
        selectItems({it}, notify);
}

bool JXView::isEditting() const
{
    return m_editText != nullptr;
}

// Finds the topic that a command should act on: the reference topic of a multi-selection, the
// selected topic itself, or the topic that directly holds the selected item, such as a picture. An
// item whose parent is not a topic gives null.
JXMMShape* JXView::activeMMShape() const
{
    if (!m_selection)
        return nullptr;
    if (JXMultiSel* ms = m_selection->objToMultiSel())
        return ms->refMMShape();
    if (JXMMShape* t = m_selection->objToMMShape())
        return t;
    if (JXItem* it = m_selection->objToItem())
        if (JXItem* p = it->itemParent())
            return p->objToMMShape();
    return nullptr;
}

// Counts only topics that are selected themselves. Unlike activeMMShape(), a selected picture does
// not stand for the topic around it.
QVector<JXMMShape*> JXView::allMMShapesActive() const
{
    QVector<JXMMShape*> out;
    for (JXItem* it : selectedItems())
        if (JXMMShape* t = it->objToMMShape())
            out.append(t);
    return out;
}

// Takes topics only, the same set as code 6 of selectAllShapes(). Code 0 adds the boundaries,
// summaries, relationships and pictures of the page.
void JXView::selectAll()
{
    if (!m_page)
        return;
    QVector<JXItem*> items;
    for (JXMMShape* t : m_page->getMMShapeAll(true))
        items.append(t);
    selectItems(items, true);
}

// Gathers the new selection in out and applies it once at the end. Codes 1 to 5 start from the
// selected topics, 13 and 100 from all selected items, and the others from the page alone. An
// unknown code leaves the selection as it is, but a known code that finds nothing clears it.
void JXView::selectAllShapes(int code)
{
    if (!m_page)
        return;
    const QVector<JXMMShape*> topics = m_page->getMMShapeAll(true);
    const QVector<JXItem*> current = selectedItems();
    QVector<JXMMShape*> sel = allMMShapesActive();
    QVector<JXItem*> out;
    QSet<JXItem*> taken;   // a large map: no linear look-ups per topic
    // Skips null and repeats and keeps the order of discovery. The last item added therefore
    // becomes the reference item in selectItems().
    auto add = [&out, &taken](JXItem* it) {
        if (it && !taken.contains(it)) {
            taken.insert(it);
            out.append(it);
        }
    };
    auto levelOf = [](const JXMMShape* t) { return t->level(); };
    switch (code) {
    case 0:
    case 6:
        // each topic and page object once: no look-ups needed
        out.reserve(topics.size());
        for (JXMMShape* t : topics)
            out.append(t);
        if (code == 0)
            for (int k = 0; k < m_page->childCount(); ++k) {
                JXObject* o = m_page->childAt(k);
                if (o && (o->type() == JXKind::Boundary || o->type() == JXKind::Summary || o->type() == JXKind::Relationship || o->type() == JXKind::Picture || o->type() == JXKind::Clipart))
                    if (JXItem* it = o->objToItem())
                        out.append(it);
            }
        break;
    case 1: // peers: siblings of the selection
        // The selected topic is among its own peers, and a topic without a parent adds nothing.
        // Two selected siblings walk the same parent twice, which add() absorbs.
        for (JXMMShape* t : sel)
            if (JXMMShape* p = t->parentShape())
                for (int k = 0; k < p->subShapeNum(); ++k)
                    add(p->subShapeAt(k));
        break;
    case 2: { // all peers: every topic of the same level under the same root
        QSet<QPair<int, JXMMShape*>> wanted;
        // Level and root are matched as a pair. With a level 2 topic under root A and a level 3
        // topic under root B selected, a level 2 topic under B is not taken. Collecting the pairs
        // first needs just one pass over the topics.
        for (JXMMShape* t : sel)
            wanted.insert({levelOf(t), t->topLevelMMShape2()});
        if (!wanted.isEmpty())
            for (JXMMShape* o : topics)
                if (wanted.contains({levelOf(o), o->topLevelMMShape2()}))
                    add(o);
        break;
    }
    case 3: // all parents
        // The starting topic itself is left out, unless it is also an ancestor of another selected
        // topic.
        for (JXMMShape* t : sel)
            for (JXMMShape* p = t->parentShape(); p; p = p->parentShape())
                add(p);
        break;
    case 4: // current branches
        for (JXMMShape* t : sel)
            for (JXMMShape* d : t->allBranchShapes(true, true))
                add(d);
        break;
    case 5: // next level
        // A collapsed topic is passed over, as its subtopics are not on show.
        for (JXMMShape* t : sel)
            if (!t->isCollapsed())
                for (int k = 0; k < t->subShapeNum(); ++k)
                    add(t->subShapeAt(k));
        break;
    case 7:
    case 8:
    case 9: {
        const int type = code == 7 ? JXKind::Relationship : code == 8 ? JXKind::Boundary : JXKind::Summary;
        for (int k = 0; k < m_page->childCount(); ++k)
            if (JXObject* o = m_page->childAt(k); o && o->type() == type)
                add(o->objToItem());
        break;
    }
    case 10:
    case 11:
    case 12: {
        const int type = code == 10 ? JXKind::SummaryTopic : code == 11 ? JXKind::FloatingTopic : JXKind::Callout;
        for (JXMMShape* t : topics)
            if (t->type() == type)
                add(t);
        break;
    }
    case 13: { // invert
        // Only topics are inverted. A selected picture drops out, but unselected pictures are not
        // brought in. If all listed topics were selected, the result is empty and the selection is
        // cleared.
        const QSet<JXItem*> selected(current.begin(), current.end());
        for (JXMMShape* t : topics)
            if (!selected.contains(t))
                add(t);
        break;
    }
    case 100: { // same type as the selection
        QSet<int> types;
        for (JXItem* it : current)
            types.insert(it->type());
        for (JXMMShape* t : topics)
            if (types.contains(t->type()))
                add(t);
        for (int k = 0; k < m_page->childCount(); ++k)
            if (JXObject* o = m_page->childAt(k); o && !o->objToMMShape() && types.contains(o->type()))
                add(o->objToItem());
        break;
    }
    default:
        return;
    }
    selectItems(out, true);
}

// Chooses what to select once items are deleted: the next surviving sibling of the first topic in
// the list, then the nearest earlier one, then the parent. It must run while the items are still
// in the tree. With siblings A, B, C, D and B, C being deleted, C is skipped and D is returned; if
// D goes too, the answer is A.
JXOpeObject* JXView::selectNextForDelete(QVector<JXItem*> items)
{
    JXMMShape* first = nullptr;
    for (JXItem* it : items)
        if ((first = it->objToMMShape()))
            break;
    if (!first)
        return nullptr;
    JXMMShape* p = first->parentShape();
    if (!p)
        return m_page ? m_page->centerTopic(false) : nullptr;
    // Relies on subIds() and subShapeAt() sharing one order. If the id is not found, i is -1: the
    // forward loop then covers all siblings and the backward one does not run.
    const int i = p->subIds().indexOf(first->id());
    // A topic also counts as deleted when one of its ancestors is in the list, since the branch
    // goes with it.
    auto deleted = [&items](JXMMShape* t) {
        for (JXItem* it : items)
            if (JXMMShape* d = it->objToMMShape())
                if (d == t || d->isAncestorOf(t))
                    return true;
        return false;
    };
    for (int k = i + 1; k < p->subShapeNum(); ++k)
        if (JXMMShape* s = p->subShapeAt(k); s && !deleted(s))
            return s;
    for (int k = i - 1; k >= 0; --k)
        if (JXMMShape* s = p->subShapeAt(k); s && !deleted(s))
            return s;
    return deleted(p) ? nullptr : p;
}

void JXView::expandLevelChanged(int index)
{
    if (!m_page)
        return;
    // 0-8: that many levels, 9: all levels. The Display Branch entry of the
    // level menu (11) runs its own step-by-step command: nothing to add here,
    // showing all levels would undo the level that command just set.
    if (index < 0 || index > 9)
        return;
    // An edit in progress is closed before the undo step for the level opens, so typed text does
    // not end up inside that step.
    endEditing();
    // Index 0 shows 1 level and index 8 shows 9. Index 9 uses a number that serves as no limit.
    const int level = index <= 8 ? index + 1 : 10000;
    ActionManager::preUndoAction(m_page, JXUndoKind::DisplayLevel);
    ActionManager::backupLayoutData(3);
    JXToggleDrill::displayShapesByLevel(m_page, nullptr, level, false);
    finishCommand(JXViewEvent::ContentChanged, false);
}

void JXView::clearRelationship()
{
    if (m_ownTool)
        m_ownTool->clearRelationship();
}

// ---------------------------------------------------------------------------
// In-place editing

namespace {
// Typing steps newer than this belong to the edit in progress (one shared
// editor: one edit at a time).
quint64 s_editTypingMark = 0;
}

void JXView::fillEditor(JXText* text)
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed || !text || !m_page)
        return;
    // Signals of the editor and its document are held back so that filling does not pass for
    // typing. The former states are restored at the end, not simply switched off, in case a caller
    // had already blocked them.
    const bool blocked = ed->blockSignals(true);
    const bool docBlocked = ed->document()->blockSignals(true);
    const double zoom = m_page->zoomFactor();
    QString html = text->htmlText();
    JXText::zoomHtml(html, zoom);
    QFont f = text->displayFont();
    // A font sized in pixels reports -1 here and is left alone. Otherwise 12 points at zoom 1.5
    // become 18.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * zoom);
    ed->document()->setDefaultFont(f);
    ed->setFont(f);
    // Filling keeps the caret's format, which is still the previously edited
    // text's (its colour and size): start from none.
    {
        QTextCursor fresh = ed->textCursor();
        fresh.clearSelection();
        fresh.setCharFormat(QTextCharFormat());
        ed->setTextCursor(fresh);
    }
    // A plain text is laid out as the map measures it: lines without
    // paragraph spacing.
    if (TextMetrics::isPlainHtml(text->htmlText()))
        ed->setPlainText(text->plainText());
    else
        ed->setHtml(html);
    // Alignment must follow the filling, which replaces the paragraphs. Merging changes only the
    // alignment and keeps their other properties.
    QTextCursor all(ed->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat aligned;
    aligned.setAlignment(text->paragraphAlignment());
    all.mergeBlockFormat(aligned);
    ed->document()->setModified(false);
    QTextCursor c = ed->textCursor();
    c.movePosition(QTextCursor::End);
    ed->setTextCursor(c);
    ed->document()->blockSignals(docBlocked);
    ed->blockSignals(blocked);
}

// The ratio is relative to the zoom the editor already shows: going from 1.5 to 3 passes 2, not 3.
// Ratios of zero or below, and those practically equal to 1, are ignored.
void JXView::rescaleEditor(double ratio)
{
    QTextEdit* ed = JXText::s_richEdit;
    if (!ed || !m_editText || ratio <= 0 || std::abs(ratio - 1) < 1e-6)
        return;
    // Same text at the new zoom; caret and undo state stay.
    const bool blocked = ed->blockSignals(true);
    const bool docBlocked = ed->document()->blockSignals(true);
    const bool undo = ed->document()->isUndoRedoEnabled();
    ed->document()->setUndoRedoEnabled(false);
    const int caret = ed->textCursor().position();
    QString html = ed->toHtml();
    JXText::zoomHtml(html, ratio);
    QFont f = ed->document()->defaultFont();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * ratio);
    ed->document()->setDefaultFont(f);
    ed->setFont(f);
    ed->setHtml(html);
    QTextCursor c = ed->textCursor();
    // setHtml() resets the caret. The character count includes the closing paragraph mark, so
    // "hello" counts 6 and its last valid position is 5.
    c.setPosition(qBound(0, caret, ed->document()->characterCount() - 1));
    ed->setTextCursor(c);
    ed->document()->setUndoRedoEnabled(undo);
    ed->document()->blockSignals(docBlocked);
    ed->blockSignals(blocked);
}

bool JXView::startTextEdit(JXText* text, QPointF clickPt)
{
    if (!text || !m_page)
        return false;
    if (m_editText && m_editText != text)
        engineEndEditing();
    // The mark is taken only when a different text is opened. A repeated call for the same text
    // keeps it, so earlier typing still folds into the one step.
    if (m_editText != text)
        s_editTypingMark = TextTypingAction::lastSerial();
    m_editText = text;
    if (QTextEdit* ed = JXText::s_richEdit) {
        // A fresh editor document: its undo history starts with this edit.
        const bool undo = ed->document()->isUndoRedoEnabled();
        // Switching undo off empties the editor's history, so steps from a previous text cannot be
        // replayed here. It comes back on only after filling, which therefore is no step itself.
        ed->document()->setUndoRedoEnabled(false);
        fillEditor(text);
        ed->document()->setUndoRedoEnabled(undo);
    }
    if (m_tool)
        m_tool->prepareTextEdit(text);
    // isNull() is also true for a point at exactly 0, 0, which is then reported as no position.
    const bool noPoint = clickPt.isNull();
    raiseEvent(JXViewEvent::EditingStarted, noPoint ? NOPOS : qRound(clickPt.x()), noPoint ? NOPOS : qRound(clickPt.y()));
    if (JXItem* owner = text->owner())
        viewUpdateTool(owner->rect());
    return true;
}

// Closes the current edit: typing steps are folded, altered text is stored as a command, and
// EditingFinished is raised even if nothing changed. Without an open edit it does nothing.
void JXView::engineEndEditing()
{
    JXText* text = m_editText;
    if (!text)
        return;
    DoubleLinkTextTool::getIns()->endedEditing();
    // The characters typed in this edit are one step from now on.
    if (m_document && m_document->actionManager())
        m_document->actionManager()->foldTyping(text, s_editTypingMark);
    bool changed = false;
    if (QTextEdit* ed = JXText::s_richEdit) {
        QString html = ed->toHtml();
        if (m_page && m_page->zoomFactor() > 0)
            JXText::zoomHtml(html, 1.0 / m_page->zoomFactor());
        // Compare by plain text and stored form: the editor rewrites HTML.
        const bool samePlain = ed->toPlainText() == text->plainText();
        if (!samePlain && m_page) {
            JXItem* owner = text->owner();
            // The undo step opens and the owner is registered before the text is written, while
            // the old state is still there to record.
            ActionManager::preUndoAction(m_page, JXUndoKind::Typing);
            if (owner)
                ActionManager::addChangedItem(owner, 0x12);
            if (JXText::isPlainDocument(ed->document(), text))
                text->setPlainText(ed->toPlainText());
            else
                text->setHtmlText(html);
            if (JXMMShape* t = owner ? owner->objToMMShape() : nullptr)
                t->calcLayout();
            // Cleared before the command finishes, so that anything it triggers finds isEditting()
            // false and a nested call of this method returns at once.
            m_editText = nullptr;
            changed = finishCommand(JXViewEvent::ContentChanged, false);
        }
    }
    m_editText = nullptr;
    raiseEvent(JXViewEvent::EditingFinished, changed ? 1 : 0, NOPOS);
    if (JXItem* owner = text->owner())
        viewUpdateTool(owner->rect().adjusted(-20, -20, 20, 20));
}
