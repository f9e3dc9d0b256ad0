// Mark commands of the view: put a mark on the selected topics, remove the
// clicked mark. Each change is one undo step "Insert Mark".
#include "JXView.h"

#include "ActionManager.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXTaskInfo.h"

namespace {
// Puts marks on topics, takes them off again, and keeps a topic's task fields in step with its
// "priority" and "progress" marks. A command first ends editing and the preview, then opens an
// undo step, records each topic before altering it, and closes with finishCommand. removeSameMark
// and removeMark choose the topics and the undo kind, while removeMarkFrom does the removing for
// both. The commands share m_markUnderMouse, which must be cleared when its mark is removed, or it
// would point to a mark the topic no longer has.
constexpr int kUndoInsertMark = 26;
constexpr int kUndoDeleteMark = 27;
constexpr unsigned kMarkMask = JXUndoMask::Marks | JXUndoMask::Geometry;

// Task fields that follow the marks of the "priority" and "progress" groups.
void syncTaskFromMark(JXMMShape* topic, const QString& group, int index)
{
    if (group != QLatin1String("priority") && group != QLatin1String("progress"))
        return;
    JXTaskInfo info = topic->taskInfo();
    if (group == QLatin1String("priority")) {
        // Task values count from one, which leaves 0 to mean that no mark is set, the value
        // clearTaskOfMark writes back. The group's first mark has index 0 and so gives priority 1.
        info.priority = index + 1;
    } else {
        info.progressMark = index + 1;
        info.progress = JXTaskInfo::percentOfIndex(index);
    }
    // The edits above were made on a local copy, so they reach the topic only through this call.
    topic->setTaskInfo(info);
}

bool isTaskGroup(const QString& group)
{
    return group == QLatin1String("priority") || group == QLatin1String("progress");
}

// Task fields a removed "priority" or "progress" mark had set.
void clearTaskOfMark(JXMMShape* topic, const QString& group)
{
    if (!isTaskGroup(group))
        return;
    JXTaskInfo info = topic->taskInfo();
    if (group == QLatin1String("priority")) {
        info.priority = 0;
    } else {
        info.progressMark = 0;
        info.progress = 0;
    }
    topic->setTaskInfo(info);
}
} // namespace

bool JXView::removeSameMark(const QString& group, const QString& mark)
{
    // Only when every selected topic carries the mark: a click on it then
    // takes it off, otherwise the caller puts it on the rest.
    if (!m_page || group.isEmpty() || mark.isEmpty())
        return false;
    const QVector<JXMMShape*> topics = allMMShapesActive();
    if (topics.isEmpty())
        return false;
    // One topic without the mark ends the command before an undo step is opened, so the caller can
    // go on to insert with nothing to undo first.
    for (JXMMShape* t : topics)
        if (!t->findMark(group, mark))
            return false;
    return removeMarkFrom(topics, group, mark, kUndoInsertMark);
}

bool JXView::removeMark(const QString& group, const QString& mark)
{
    if (!m_page || group.isEmpty())
        return false;
    return removeMarkFrom(allMMShapesActive(), group, mark, kUndoDeleteMark);
}

bool JXView::removeMarkFrom(const QVector<JXMMShape*>& topics, const QString& group, const QString& mark, int undoKind)
{
    endEditing();
    endPreview(true);
    // The marks are gathered before the undo step is opened, so a selection in which no topic has
    // the mark returns without leaving an empty step behind.
    QVector<QPair<JXMMShape*, JXMark*>> gone;
    for (JXMMShape* t : topics)
        if (JXMark* m = t->findMark(group, mark))
            gone.append({t, m});
    if (gone.isEmpty())
        return false;
    ActionManager::preUndoAction(m_page, undoKind);
    for (const auto& entry : gone) {
        ActionManager::addChangedItem(entry.first, kMarkMask);
        if (entry.second == m_markUnderMouse)
            m_markUnderMouse = nullptr;
        entry.first->removeMark(entry.second, false, false, false);
        clearTaskOfMark(entry.first, group);
    }
    return finishCommand(JXViewEvent::MarksChanged, false, true, isTaskGroup(group) ? JXViewEvent::TasksChanged : 0);
}

bool JXView::insertMark(const QString& group, const QString& mark, bool replaceInGroup)
{
    endEditing();
    endPreview(true);
    if (!m_page || group.isEmpty() || mark.isEmpty())
        return false;
    const QVector<JXMMShape*> topics = allMMShapesActive();
    if (topics.isEmpty())
        return false;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    JXMarkGroup* markGroup = sheet.groupByName(group);
    // Groups known to the shared sheet come first, and the document's own groups are searched only
    // when the sheet has none of that name. The loop has no break, so the last match is kept.
    if (!markGroup)
        for (JXMarkGroup* g : JXMarkSheet::documentGroups(m_document))
            if (g->name == group)
                markGroup = g;
    JXMarkData* data = sheet.findMark(group, mark, m_document);
    const bool exclusive = replaceInGroup || (markGroup && markGroup->isExclusive());
    // The index is -1 when the group or the mark's data is not found. The mark is still added
    // then, but the task fields are left alone.
    const int index = (markGroup && data) ? markGroup->indexOf(data) : -1;

    ActionManager::preUndoAction(m_page, kUndoInsertMark);
    bool changed = false;
    for (JXMMShape* t : topics) {
        ActionManager::addChangedItem(t, kMarkMask);
        if (exclusive)
            for (JXMark* m : t->marks())
                if (m->groupName() == group && m->markName() != mark) {
                    if (m == m_markUnderMouse)
                        m_markUnderMouse = nullptr;
                    t->removeMark(m, false, false, false);
                    changed = true;
                }
        // A topic that already has the mark is not given a second one, and this part does not
        // count as a change.
        if (!t->findMark(group, mark)) {
            JXMark* added = t->addMark(group, mark);
            if (data && added)
                added->setTextMark(data->group() ? data->group()->isTextGroup() : false);
            changed = true;
        }
        if (index >= 0) {
            // The task fields can differ from a mark that is already there. Comparing before and
            // after makes such a correction count as a change even when no mark was added.
            const JXTaskInfo before = t->taskInfo();
            syncTaskFromMark(t, group, index);
            if (!(before == t->taskInfo()))
                changed = true;
        }
        t->reOrderMark();
    }
    // The topics were recorded before it was known whether anything would change, so the open step
    // has to be dropped here.
    if (!changed) {
        ActionManager::clearUndoAction();
        return false;
    }
    const bool task = group == QLatin1String("priority") || group == QLatin1String("progress");
    return finishCommand(JXViewEvent::MarksChanged, false, true, task ? JXViewEvent::TasksChanged : 0);
}

bool JXView::removeShapeMark(bool all)
{
    endEditing();
    endPreview(true);
    JXMark* mark = m_markUnderMouse;
    if (!m_page || !mark)
        return false;
    JXMMShape* topic = activeMMShape();
    // The remembered mark must be a child of the active topic, since that is the topic recorded
    // and changed below.
    if (!topic || topic->indexOfChild(mark) < 0)
        return false;
    const QString group = mark->groupName();
    ActionManager::preUndoAction(m_page, kUndoInsertMark);
    ActionManager::addChangedItem(topic, kMarkMask);
    m_markUnderMouse = nullptr;
    // The marks are listed first, so the topic's own list is not altered while it is being walked.
    QVector<JXMark*> gone;
    if (all) {
        for (JXMark* m : topic->marks())
            if (m->groupName() == group)
                gone.append(m);
    } else {
        gone.append(mark);
    }
    for (JXMark* m : gone)
        topic->removeMark(m, false, false, false);
    clearTaskOfMark(topic, group);
    return finishCommand(JXViewEvent::MarksChanged, false, true, isTaskGroup(group) ? JXViewEvent::TasksChanged : 0);
}
