// Several topics at once from outline rows (the multiple-topics dialog).
#include "JXView.h"

#include "ActionManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "MapSides.h"
#include "MdData.h"
#include "JXPageState.h"
#include "JXUndoKind.h"

#include <QHash>

// Turns outline rows into topics below the active topic, as one undo step. The rows are first
// searched for text, so blank input returns 0 before anything is changed. One pass in row order
// then makes the topics, so a parent row must come before its children: an unknown parent id falls
// back to the active topic. The result is the number of topics made.
int JXView::insertMultiTopic(MdDataSheet& sheet)
{
    endEditing();
    JXMMShape* root = activeMMShape();
    if (!m_page || !root || !root->isCanAddTopic() || sheet.count() == 0)
        return 0;
    bool anyText = false;
    for (int i = 0; i < sheet.count() && !anyText; ++i)
        anyText = !sheet.getAt(i)->text.trimmed().isEmpty();
    if (!anyText)
        return 0;

    ActionManager::preUndoAction(m_page, JXUndoKind::InsertTopic);
    ActionManager::addChangedItem(root, JXUndoMask::Structure);
    MapSides::keepShown(root);
    if (root->isCollapsed())
        JXToggleDrill::toggle(root, false);

    // Row id -> the topic its children go under (a skipped row passes on its own parent).
    QHash<int, JXMMShape*> parentOf;
    QVector<JXItem*> added;
    JXMMShape* first = nullptr;
    for (int i = 0; i < sheet.count(); ++i) {
        const MdData* row = sheet.getAt(i);
        JXMMShape* parent = row->parentId > 0 ? parentOf.value(row->parentId, nullptr) : nullptr;
        if (!parent)
            parent = root;
        const QString text = row->text.trimmed();
        if (text.isEmpty()) {
            // For example, if row 1 is "A", row 2 below it is blank and row 3 below row 2 is "B",
            // row 2 is mapped to A's topic and B lands under A.
            parentOf.insert(row->id, parent);
            continue;
        }
        JXMMShape* t = parent->isCanAddTopic() ? parent->addSubTopic(nullptr, false, false) : nullptr;
        if (!t) {
            parentOf.insert(row->id, parent);
            continue;
        }
        if (t->text())
            t->text()->setPlainText(text);
        parentOf.insert(row->id, t);
        ActionManager::addAddedItem(t);
        added.append(t);
        if (!first && parent == root)
            first = t;
    }
    // Rows with text can still yield no topic when none could be added, and then the open step is
    // dropped.
    if (added.isEmpty()) {
        ActionManager::clearUndoAction();
        return 0;
    }
    selectObject(first ? first : added.first()->objToMMShape(), false);
    finishCommand(2, true);
    return added.size();
}
