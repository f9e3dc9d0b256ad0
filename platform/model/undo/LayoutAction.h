#pragma once
// Generic undo step: snapshots of the page and of single items taken
// before a change; at close the "after" state is captured and only what
// changed is kept. Undo applies "before", redo applies "after".
// Objects are kept by id: a later step may replace an object with a copy
// (same id), and another may delete it.
#include "JXIdeaSheet.h"
#include "JXOpeAction.h"
#include "JXPageRef.h"
#include "JXPageState.h"
#include <QHash>
#include <QSet>
#include <QVector>
#include <memory>
#include <QStringList>
#include "JXMultiSel.h"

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
    // Ideas that leave the document's idea sheet with this step (their colours are kept for undo).
    void setIdeaTexts(const QStringList& texts);

    // capture the after state; false when nothing changed
    bool close();
    // The places of up to count more of the objects added so far, taken
    // ahead of close() by a large step made a piece at a time (nothing may
    // move them until it closes). Returns how many are left.
    int settleAdded(int count);

    void execute() override;
    void unExecute() override;
    bool isEmpty() const override { return m_empty; }
    int contentEvent() const override { return m_contentEvent; }
    void setContentEvent(int e) { m_contentEvent = e; }
    bool changesWholePage() const override { return m_wholePage; }
    void setChangesWholePage(bool on) { m_wholePage = on; }

protected:
    struct Placement
    {
        uint id = 0;
        uint parentObjId = 0;     // 0 = the page
        int index = -1;           // in the parent's children (z-order on the page)
        uint parentTopicId = 0;
        int subIndex = -1;
    };
    // Positions among siblings, each parent's read once: the placements of
    // many children of one parent cost their number, not its square. Children
    // met in their order are found just after the one before, without the index.
    struct SiblingIndex
    {
        QHash<const JXObject*, QHash<const JXObject*, int>> children;
        QHash<const JXObject*, QHash<uint, int>> subtopics;
        QHash<const JXObject*, int> lastChild;
        QHash<const JXObject*, int> lastSubtopic;
        // scans made in a parent before its index is built
        QHash<const JXObject*, int> childScans;
        QHash<const JXObject*, int> subtopicScans;
    };
    Placement placementOf(JXObject* o, SiblingIndex* siblings = nullptr) const;
    void detach(const Placement& p);
    void attachAll(const QVector<Placement>& list);
    void apply(const JXPageState& state);
    void restoreOrder(const QVector<uint>& order, uint centerId);
    void restoreSelection(const QVector<uint>& ids);
    QVector<uint> currentSelection() const;
    // The view showing the page lets go of the page's objects.
    void releaseView() const;

    // The document's layout options (timeline turn width, callouts in layout).
    struct DocOptions
    {
        int timelineTurnWidth = 0;
        bool calloutsInLayout = false;
        bool operator==(const DocOptions& o) const
        {
            return timelineTurnWidth == o.timelineTurnWidth && calloutsInLayout == o.calloutsInLayout;
        }
    };
    DocOptions docOptions() const;
    void applyDocOptions(const DocOptions& options);

    JXPageRef m_page;
    DocOptions m_docBefore;
    DocOptions m_docAfter;
    bool m_docChanged = false;
    JXPageState m_before;
    JXPageState m_after;
    QVector<uint> m_addedIds;
    QSet<uint> m_addedSet;
    QVector<Placement> m_added;
    int m_settled = 0;                          // of m_addedIds, placed in m_added
    std::unique_ptr<SiblingIndex> m_settling;   // settleAdded's, kept for close()
    QVector<Placement> m_deleted;
    QHash<uint, JXObject*> m_pool;  // objects off the page by id, owned by the step
    JXIdeaRemoval m_ideas;
    bool m_done = true;             // the change is applied
    bool m_closed = false;
    bool m_empty = false;
    bool m_hasOrder = false;
    bool m_wholePage = false;
    int m_contentEvent = JXViewEvent::ContentChanged;
};
