// The editing commands' own entries: Cut, Copy and Paste, the Topic group and
// the topic kinds of the Insert group, enabled to match the selection.
#include "EditCommands.h"

#include <QAction>

#include <algorithm>

#include "ActionManager.h"
#include "ClipbdManager.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "WidgetGalleryUndo.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXView.h"
#include "MdiView.h"
#include "SelectionState.h"

// Each block answers to its own bits of the change mask. A call with 0x1 alone refreshes Paste,
// and also Cut and Copy because 0x361F contains that bit, then returns at the 0x8000 test before
// the topic and picture entries.
void EditCommands::updateActionStates(const ActionStateChange& change)
{
    JXView* view = change.view;
    JXOpeObject* sel = view->m_selection;
    if (change.any(0x1) && m_actionPaste) {
        JXDocument* doc = view->m_document;
        ClipbdManager* clip = doc ? doc->clipboardManager() : nullptr;
        // The window's canvas pastes from the system clipboard, asked once per change.
        bool paste = false;
        if (clip && view == static_cast<JXView*>(this->view())) {
            // The answer is kept until the clipboard handler set up in fillClipboardGroup clears
            // m_pasteKnown. Other views ask afresh and leave the kept answer alone.
            if (!m_pasteKnown) {
                m_canPaste = clip->canPaste(view);
                m_pasteKnown = true;
            }
            paste = m_canPaste;
        } else {
            paste = clip && clip->canPaste(view);
        }
        m_actionPaste->setEnabled(paste);
    }
    if (change.any(0x20))
        followUndoSteps(view);
    if (change.any(0x361F)) {
        ActionStateChange::setEnabled(m_actionCut, sel && sel->type() != JXKind::Trace);
        ActionStateChange::setEnabled(m_actionCopy, sel && sel->type() != JXKind::Trace);
    }
    if (!change.any(0x8000))
        return;

    const SelectionState s(view);
    const TopicActions& a = m_topicActions;
    bool add = true;
    // With no selection add stays true here; the non-topic branch below can still withdraw it. In
    // a multiple selection the reference topic alone decides.
    if (sel) {
        JXMMShape* ref = s.multi ? s.multi->refMMShape() : nullptr;
        add = s.shape ? s.shape->isCanAddTopic() : (ref && ref->isCanAddTopic());
    }
    if (s.isTopic) {
        const bool before =
            (s.topic && s.topic->type() != JXKind::MainIdea) || (s.multi && !s.multi->isExistMainIdea());
        bool callout = before;
        bool boundary = false;
        if (s.shape) {
            boundary = s.shape->isCanAddBoundary();
        } else if (s.multi) {
            const QVector<JXMMShape*> all = s.multi->allMMShapes();
            // One topic that can take a boundary is enough to offer it, while one restricted kind
            // among the top topics, tested below, is enough to refuse both callout and boundary.
            boundary = std::any_of(all.begin(), all.end(), [](JXMMShape* t) { return t->isCanAddBoundary(); });
        }
        if (s.topic && !s.topic->objToCallout())
            ActionStateChange::setEnabled(a.parent, true);
        if (s.multi && s.multi->hasMMShape()) {
            const QVector<JXMMShape*> tops = s.multi->topMMShapes();
            if (std::any_of(tops.begin(), tops.end(), [](JXMMShape* t) { return SelectionState::isRestrictedKind(t); }))
                callout = boundary = false;
            if (JXMMShape* ref = s.multi->refMMShape())
                ActionStateChange::setEnabled(a.parent, !SelectionState::isRestrictedKind(ref));
        }
        if (SelectionState::isRestrictedKind(s.topic))
            callout = boundary = false;
        ActionStateChange::setEnabled(a.before, before);
        ActionStateChange::setEnabled(a.callout, callout);
        ActionStateChange::setEnabled(a.boundary, boundary);
        // Summary has no test of its own and follows the boundary result, including its refusal
        // for restricted kinds.
        ActionStateChange::setEnabled(a.summary, boundary);
    } else {
        JXPage* page = view->m_page;
        JXMMShape* mainIdea = page ? page->centerTopic() : nullptr;
        // New topics need a visible centre topic here, so a hidden one disables the add entries
        // even when the selected shape would accept a topic.
        if (!page || !mainIdea || mainIdea->isHidden())
            add = false;
        ActionStateChange::setEnabled(a.before, false);
        ActionStateChange::setEnabled(a.callout, s.shape ? s.shape->isBoundary() : (s.multi && s.multi->isBoundary()));
        ActionStateChange::setEnabled(a.boundary, false);
        ActionStateChange::setEnabled(a.summary, false);
    }
    for (QAction* topic : {a.topic.data(), a.topicItem.data(), a.subtopic.data(), a.multiple.data()})
        ActionStateChange::setEnabled(topic, add);

    // Stays enabled with nothing selected; a selection must be or contain a topic or a picture.
    bool picture = true;
    if (sel)
        picture = (s.shape && s.shape->isMMTopic()) || sel->type() == JXKind::Picture
                  || (s.multi && (s.multi->hasMMShape() || s.multi->hasImage()));
    ActionStateChange::setEnabled(a.picture, picture);
}

// The pop-up is refreshed before the early returns, so an open history also follows an undo that
// leaves nothing more to undo.
void EditCommands::followUndoSteps(JXView* view)
{
    JXDocument* doc = view->m_document;
    ActionManager* am = doc ? doc->actionManager() : nullptr;
    // An open history pop-up lists the steps as they change.
    if (m_undoMenu && m_undoMenu->isVisible())
        refreshUndoHistory(m_undoGalleryGroup, m_undoGallery, m_undoMenu);
    if (!am || !am->canUndo())
        return;
    // The first step of a document's editing is recorded once.
    const QStringList names = am->undoActionNames();
    // Undoing the second of two steps also leaves one name, but canRedo() is then true, so that
    // first step is not recorded again.
    if (names.size() != 1 || am->canRedo() || doc->suppressEvents)
        return;
    const QString& name = names.first();
    DataFormat::data_event2("Edit", "SL128_Edit_MindMap", name.toUtf8());
    DataFormat::data_eventShence("S_Edit_MindMap", "S_Edit", name);
    // The contains() test keeps a missing Typing entry from matching a step through the default
    // that value() returns.
    if (ActionManager::s_undoString.contains(JXUndoKind::Typing)
        && ActionManager::s_undoString.value(JXUndoKind::Typing) == name)
        DataFormat::data_eventShence("S_Edit_Text", "S_EditText", name);
    if (JXView::s_isFirstUse)
        DataFormat::data_event2("Edit", "SL142_Edit_First_New_Blank_MindMap", name.toUtf8());
}
