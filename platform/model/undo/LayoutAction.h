#pragma once
// Generic undo step: snapshots of the page and of single items taken
// before a change; at close the "after" state is captured and only what
// changed is kept. Undo applies "before", redo applies "after".
#include "JXOpeAction.h"
#include "JXPageState.h"
#include <QPointer>
#include <QSet>
#include <QVector>

class JXPage;
class JXItem;
class JXObject;

class LayoutAction : public JXOpeAction
{
public:
    LayoutAction(JXPage* page, const QString& name);
    ~LayoutAction() override;

    JXPage* page() const { return m_page; }

    void backupRelayoutData(unsigned mask);
    void addChangedItem(JXItem* item, unsigned mask);
    void addAddedItem(JXItem* item);
    void addDeletedItem(JXItem* item);        // removes it from the page now
    void updateBackupItemParent(JXItem* item);
    void setIdeaTexts(const QStringList& texts) { m_ideaTexts = texts; }

    // capture the after state; false when nothing changed
    bool close();

    void execute() override;
    void unExecute() override;
    bool isEmpty() const override { return m_empty; }
    int contentEvent() const override { return m_contentEvent; }
    void setContentEvent(int e) { m_contentEvent = e; }

protected:
    void apply(const JXPageState& state, bool undo);

    JXPage* m_page;
    JXPageState m_before;
    JXPageState m_after;
    QVector<JXObject*> m_added;     // objects added by the step (owned while undone)
    QVector<JXObject*> m_deleted;   // objects removed by the step (owned while done)
    QVector<uint> m_addedParents;
    struct Placement { uint id; uint parentObjId; int index; };
    QVector<Placement> m_addedPlace, m_deletedPlace;
    QStringList m_ideaTexts;
    bool m_done = true;             // the change is applied
    bool m_closed = false;
    bool m_empty = false;
    int m_contentEvent = 4;
};
