#pragma once
// Undo history of one document, and the pending-record protocol:
//   preUndoAction(page, kind) ... backupLayoutData(mask) / addChangedItem(...)
//   ... the change ... addUndoAction()  (or clearUndoAction())
// Prepared actions are pushed with addUndoAction(action, true).
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <deque>
#include <memory>

#include "JXUndoKind.h"

class JXDocument;
class JXPage;
class JXText;
class JXItem;
class JXOpeAction;
class LayoutAction;
class CompoundAction;

class ActionManager
{
public:
    explicit ActionManager(JXDocument* doc);
    ~ActionManager();

    JXDocument* document() const { return m_doc; }

    void addUndoAction(JXOpeAction* action, bool clearRedo);
    bool undo(int n = 1);
    bool redo(int n = 1);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    // The step an undo takes back next, and the one a redo does again next.
    const JXOpeAction* nextUndo() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }
    const JXOpeAction* nextRedo() const { return m_redo.empty() ? nullptr : m_redo.front().get(); }
    QStringList undoActionNames() const;
    QStringList redoActionNames() const;
    void clear();
    int undoLevels() const;
    // The steps recorded from beginGroup to the matching endGroup are kept
    // as one step (nested pairs belong to the outermost one). An empty
    // group records nothing, a group of one step that step.
    void beginGroup(const QString& name = QString());
    void endGroup();
    bool inGroup() const { return m_groupDepth > 0; }
    bool isRestoring() const { return m_restoring; }
    // Folds the typing steps into text made after step number `after`
    // (TextTypingAction::serial) that lie on top of the history into the
    // oldest of them: one step takes the text back to what it was before.
    // The number of steps removed.
    int foldTyping(const JXText* text, quint64 after);

    static QMap<int, QString> s_undoString;
    static QString undoName(int kind);

    // pending record
    static LayoutAction* s_undoAction;
    static void preUndoAction(JXPage* page, int kind);
    static void preUndoAction(JXPage* page, const QString& name);
    // backupLayoutData mask of a structural edit: structure, layout and selection.
    static constexpr unsigned StructureMask = 0x80003;
    static void backupLayoutData(unsigned mask, bool = false);
    static void backupLayoutWithShape(unsigned mask, JXItem* item, unsigned itemMask);
    static void addChangedItem(JXItem* item, unsigned mask);
    static void addChangedItems(const QVector<JXItem*>& items, unsigned mask);
    static void addAddedItem(JXItem* item);
    static void addAddedItems(const QVector<JXItem*>& items);
    static void addDeletedItem(JXItem* item);
    static void addDeletedItems(const QVector<JXItem*>& items);
    static void updateBackupItemParent(JXItem* item);
    static void backupIdeaWidgetData(const QStringList& texts);
    static bool addUndoAction();
    static void clearUndoAction();

private:
    void notifyAfter(JXOpeAction* action, bool byUndo);
    void trim();
    void closeGroup();
    void closeOpenGroup();

    JXDocument* m_doc;
    std::deque<std::unique_ptr<JXOpeAction>> m_undo;   // back = most recent
    std::deque<std::unique_ptr<JXOpeAction>> m_redo;
    bool m_restoring = false;
    std::unique_ptr<CompoundAction> m_group;
    QString m_groupName;
    int m_groupDepth = 0;
};

// beginGroup for the lifetime of the guard.
class UndoGroup
{
public:
    explicit UndoGroup(ActionManager* manager, const QString& name = QString()) : m_manager(manager)
    {
        if (m_manager)
            m_manager->beginGroup(name);
    }
    ~UndoGroup()
    {
        if (m_manager)
            m_manager->endGroup();
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    ActionManager* m_manager;
};
