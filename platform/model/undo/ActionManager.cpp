/*
 * Keeps a document's undo and redo steps and the one record that is being built, which is shared
 * by the whole program. An edit opens the record with preUndoAction, fills it through the backup
 * and add helpers, and closes it with the static addUndoAction, which hands it to the manager of
 * the record's document. The helpers do nothing while no record is open. A finished step goes to
 * the end of m_undo or, between beginGroup and endGroup, into a compound step. Undo and redo move
 * steps between the end of m_undo and the front of m_redo.
 */
#include "ActionManager.h"
#include "CompoundAction.h"
#include "LayoutAction.h"
#include "TextTypingAction.h"
#include "JXOpeAction.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"
#include "JXConfig.h"
#include "RuningLog.h"

QMap<int, QString> ActionManager::s_undoString;
LayoutAction* ActionManager::s_undoAction = nullptr;

// The first serial is 1, so 0 can serve as a bound that lies before every step.
quint64 JXOpeAction::nextSerial()
{
    static quint64 serials = 0;
    return ++serials;
}

ActionManager::ActionManager(JXDocument* doc) : m_doc(doc) {}

ActionManager::~ActionManager()
{
    // The open record may belong to another document, and then it has to outlive this manager.
    if (s_undoAction && s_undoAction->document() == m_doc) {
        delete s_undoAction;
        s_undoAction = nullptr;
    }
}

void ActionManager::clear()
{
    m_group.reset();
    // newest first: a step may hold objects an older step refers to
    while (!m_redo.empty())
        m_redo.pop_front();
    while (!m_undo.empty())
        m_undo.pop_back();
}

// A missing configuration or a limit of zero or less gives 100, so the result is always at least
// 1.
int ActionManager::undoLevels() const
{
    const int n = JXDocument::s_config ? JXDocument::s_config->undoLevels : 100;
    return n > 0 ? n : 100;
}

void ActionManager::trim()
{
    while (int(m_undo.size()) > undoLevels())
        m_undo.pop_front();
}

// Tells the document about a new step (byUndo false) or a finished undo or redo (byUndo true).
// Only the latter also raises the selection and scene size events and repaints the view.
void ActionManager::notifyAfter(JXOpeAction* action, bool byUndo)
{
    m_doc->setModified(true, byUndo);
    if (action)
        for (int e : action->contentEvents())
            m_doc->raiseEvent(e);
    m_doc->raiseEvent(JXViewEvent::UndoStateChanged, 0, 0);
    if (byUndo) {
        if (action && action->changesSelection())
            m_doc->raiseEvent(JXViewEvent::SelectionChanged);
        m_doc->raiseEvent(JXViewEvent::SceneSizeChanged);
        if (JXView* v = m_doc->view()) {
            // Set before repaintView so that this repaint already covers the whole page.
            if (action && action->changesWholePage())
                v->m_fullRepaintPending = true;
            v->repaintView();
        }
    }
}

// Takes ownership of the action. Inside a group it joins the compound step, which is created with
// the first action, so a group without actions leaves nothing behind.
void ActionManager::addUndoAction(JXOpeAction* action, bool clearRedo)
{
    if (!action)
        return;
    action->setDocument(m_doc);
    if (m_groupDepth > 0) {
        if (!m_group) {
            m_group = std::make_unique<CompoundAction>(m_groupName);
            m_group->setDocument(m_doc);
        }
        m_group->append(action);
    } else {
        m_undo.emplace_back(action);
    }
    if (clearRedo)
        m_redo.clear();
    // The limit is at least 1 and trimming starts with the oldest step, so a step just put on
    // m_undo is still alive for notifyAfter.
    trim();
    notifyAfter(action, false);
}

// Groups nest: only the outermost call sets the name, and only its matching endGroup stores the
// step.
void ActionManager::beginGroup(const QString& name)
{
    if (m_groupDepth++ == 0)
        m_groupName = name;
}

void ActionManager::endGroup()
{
    if (m_groupDepth <= 0)
        return;
    if (--m_groupDepth == 0)
        closeGroup();
}

void ActionManager::closeGroup()
{
    std::unique_ptr<CompoundAction> group = std::move(m_group);
    if (!group)
        return;
    // If takeOnly hands out a single step, that step is stored directly under its own name;
    // otherwise the compound step is stored.
    if (std::unique_ptr<JXOpeAction> only = group->takeOnly())
        m_undo.push_back(std::move(only));
    else
        m_undo.push_back(std::move(group));
    trim();
    m_doc->raiseEvent(JXViewEvent::UndoStateChanged, 0, 0);
}

// Ends a group at whatever depth it is, so that undo and redo work on complete steps. It is logged
// because a beginGroup still lacks its endGroup.
void ActionManager::closeOpenGroup()
{
    if (m_groupDepth <= 0)
        return;
    RuningLog::errorLog(QStringLiteral("undo group still open: ") + m_groupName);
    m_groupDepth = 0;
    closeGroup();
}

// True if the step is typing in the text that is being edited right now. The view must not be
// null, but the action may be.
static bool editsEditedText(JXOpeAction* a, JXView* v)
{
    auto* typing = a && a->isTypingAction() ? dynamic_cast<TextTypingAction*>(a) : nullptr;
    return typing && v->isEditting() && typing->editsText(v->m_editText);
}

bool ActionManager::undo(int n)
{
    closeOpenGroup();
    if (m_undo.empty() || n <= 0)
        return false;
    // Typing steps of the text being edited undo inside the edit. A preview
    // ends first: it keeps the objects it changed.
    if (JXView* v = m_doc->view()) {
        v->endPreview(true);
        // Editing stays open only for a single step that belongs to the edited text; undoing
        // several steps ends it first.
        if (!(n == 1 && editsEditedText(m_undo.back().get(), v)))
            v->endEditing();
    }
    // A record still open for this document becomes the newest step, and so the first one undone
    // below.
    if (s_undoAction && s_undoAction->document() == m_doc)
        addUndoAction();
    m_restoring = true;
    JXOpeAction* last = nullptr;
    // Stops early when n exceeds the number of steps. With steps A, B, C, undo(2) reverts C and
    // then B, leaving A in m_undo and B, C in m_redo, so redo starts with B.
    for (int i = 0; i < n && !m_undo.empty(); ++i) {
        std::unique_ptr<JXOpeAction> a = std::move(m_undo.back());
        m_undo.pop_back();
        a->unExecute();
        // Stays valid after the loop because the step itself moves into m_redo.
        last = a.get();
        m_redo.push_front(std::move(a));
    }
    m_restoring = false;
    notifyAfter(last, true);
    return true;
}

bool ActionManager::redo(int n)
{
    closeOpenGroup();
    if (m_redo.empty() || n <= 0)
        return false;
    if (JXView* v = m_doc->view()) {
        v->endPreview(true);
        if (!(n == 1 && editsEditedText(m_redo.front().get(), v)))
            v->endEditing();
    }
    m_restoring = true;
    JXOpeAction* last = nullptr;
    for (int i = 0; i < n && !m_redo.empty(); ++i) {
        std::unique_ptr<JXOpeAction> a = std::move(m_redo.front());
        m_redo.pop_front();
        a->execute();
        last = a.get();
        m_undo.push_back(std::move(a));
    }
    trim();
    m_restoring = false;
    notifyAfter(last, true);
    return true;
}

// Merges the latest typing steps on one text into a single undo step. Only an unbroken run at the
// end of m_undo counts: the first step of another kind, for another text, or with a serial not
// above after stops the search. Returns the number of steps removed.
int ActionManager::foldTyping(const JXText* text, quint64 after)
{
    size_t first = m_undo.size();
    while (first > 0) {
        JXOpeAction* a = m_undo[first - 1].get();
        auto* typing = a->isTypingAction() ? dynamic_cast<TextTypingAction*>(a) : nullptr;
        if (!typing || typing->serial() <= after || !typing->editsText(text))
            break;
        --first;
    }
    // The oldest step holds the text from before the first change; swapping
    // it back restores that text, and redo restores the newest.
    int removed = 0;
    // Keeps the oldest step of the run. With five steps of which the last three match, first is 2,
    // so two are removed and three remain. A run of one or none removes nothing.
    while (m_undo.size() > first + 1) {
        m_undo.pop_back();
        ++removed;
    }
    return removed;
}

QStringList ActionManager::undoActionNames() const
{
    QStringList out;
    // Read backwards because the newest step is at the end; m_redo already has the next step in
    // front.
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
        out << (*it)->name();
    return out;
}

QStringList ActionManager::redoActionNames() const
{
    QStringList out;
    for (const auto& a : m_redo)
        out << a->name();
    return out;
}

QString ActionManager::undoName(int kind)
{
    return s_undoString.value(kind, QStringLiteral("Unknow"));
}

void ActionManager::preUndoAction(JXPage* page, int kind)
{
    preUndoAction(page, undoName(kind));
}

void ActionManager::preUndoAction(JXPage* page, const QString& name)
{
    // Records do not nest: an open one is stored as its own step before the new one starts.
    if (s_undoAction) {
        RuningLog::errorLog(QStringLiteral("undo record opened while another was open: ") + s_undoAction->name());
        addUndoAction();
    }
    // Without a page or document no record is opened, and the helper calls that follow are
    // ignored.
    if (!page || !page->document())
        return;
    s_undoAction = new LayoutAction(page, name);
}

void ActionManager::backupLayoutData(unsigned mask, bool)
{
    if (s_undoAction)
        s_undoAction->backupRelayoutData(mask);
}

void ActionManager::backupLayoutWithShape(unsigned mask, JXItem* item, unsigned itemMask)
{
    if (!s_undoAction)
        return;
    s_undoAction->backupRelayoutData(mask);
    s_undoAction->addChangedItem(item, itemMask);
}

void ActionManager::addChangedItem(JXItem* item, unsigned mask)
{
    if (s_undoAction)
        s_undoAction->addChangedItem(item, mask);
}

void ActionManager::addChangedItems(const QVector<JXItem*>& items, unsigned mask)
{
    for (JXItem* i : items)
        addChangedItem(i, mask);
}

void ActionManager::addAddedItem(JXItem* item)
{
    if (s_undoAction)
        s_undoAction->addAddedItem(item);
}

void ActionManager::addAddedItems(const QVector<JXItem*>& items)
{
    for (JXItem* i : items)
        addAddedItem(i);
}

void ActionManager::addDeletedItem(JXItem* item)
{
    if (s_undoAction)
        s_undoAction->addDeletedItem(item);
}

void ActionManager::addDeletedItems(const QVector<JXItem*>& items)
{
    for (JXItem* i : items)
        addDeletedItem(i);
}

void ActionManager::updateBackupItemParent(JXItem* item)
{
    if (s_undoAction)
        s_undoAction->updateBackupItemParent(item);
}

void ActionManager::backupIdeaWidgetData(const QStringList& texts)
{
    if (s_undoAction)
        s_undoAction->setIdeaTexts(texts);
}

bool ActionManager::addUndoAction()
{
    LayoutAction* a = s_undoAction;
    if (!a)
        return false;
    // Cleared before the step is added, so that code reacting to the events raised below finds no
    // open record.
    s_undoAction = nullptr;
    JXDocument* doc = a->document();
    // When close() returns false or the document is gone, the record is deleted and no step is
    // added; the redo list stays as it was.
    if (!doc || !a->close()) {
        delete a;
        return false;
    }
    doc->actionManager()->addUndoAction(a, true);
    return true;
}

// Discards the open record without adding a step; harmless when none is open.
void ActionManager::clearUndoAction()
{
    delete s_undoAction;
    s_undoAction = nullptr;
}
