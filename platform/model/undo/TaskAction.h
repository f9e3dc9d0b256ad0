#pragma once
#include "JXOpeAction.h"
#include "JXTaskInfo.h"
#include <QHash>
#include "JXPageRef.h"

class JXPage;

// Every task record of a page and the document's Gantt settings; swap.
class TaskAction : public JXOpeAction
{
public:
    TaskAction(JXPage* page, const QString& name);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    int contentEvent() const override { return JXViewEvent::TasksChanged; }
private:
    void swap();
    QHash<uint, JXTaskInfo> capture() const;
    JXPageRef m_page;
    QHash<uint, JXTaskInfo> m_tasks;
    JXGanttSettings m_gantt;
};
