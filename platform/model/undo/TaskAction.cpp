/*
 * Captures the task records of a page's topics with the document's Gantt settings, and exchanges
 * both on undo and redo.
 */
#include "TaskAction.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"

TaskAction::TaskAction(JXPage* page, const QString& name) : JXOpeAction(name), m_page(page)
{
    if (page && page->document()) {
        setDocument(page->document());
        m_gantt = page->document()->gantt;
    }
    m_tasks = capture();
}

QHash<uint, JXTaskInfo> TaskAction::capture() const
{
    QHash<uint, JXTaskInfo> out;
    if (m_page)
        m_page->forEachTopic([&](JXMMShape* t) {
            const JXTaskInfo info = t->taskInfo();
            // Only filled records are stored; a topic missing from the map counts as having none.
            if (!info.isEmpty())
                out.insert(t->id(), info);
        });
    return out;
}

void TaskAction::swap()
{
    if (!m_page)
        return;
    const QHash<uint, JXTaskInfo> cur = capture();
    m_page->forEachTopic([&](JXMMShape* t) {
        const auto it = m_tasks.constFind(t->id());
        // A topic that got its first task after the capture is therefore emptied on undo, and redo
        // refills it from cur.
        const JXTaskInfo want = it != m_tasks.constEnd() ? it.value() : JXTaskInfo();
        if (!(t->taskInfo() == want))
            t->setTaskInfo(want);
    });
    m_tasks = cur;
    if (JXDocument* d = m_page->document())
        std::swap(d->gantt, m_gantt);
}
