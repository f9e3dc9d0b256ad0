// Task walks and resource tags of a topic.
#include "JXMMShape.h"

#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXTaskInfo.h"

QVector<JXMMShape*> JXMMShape::subTaskListShapes() const
{
    QVector<JXMMShape*> out;
    for (JXMMShape* s : allBranchShapes(false))
        if (s->hasTask())
            out.append(s);
    return out;
}

// A mark that is already a child is left as it is, which also avoids a needless layout. The mark
// keeps its name and only takes on the given group.
void JXMMShape::addMarkToChild(JXMark* mark, const QString& group)
{
    if (!mark || indexOfChild(mark) >= 0)
        return;
    mark->updateMarkData(group, mark->markName());
    appendChild(mark, true);
    calcLayout();
}

// Brings the topic's resource marks in line with the resource text. Names are trimmed and repeats
// dropped, so "A; B;A" asks for two marks.
void JXMMShape::updateResoursesMark()
{
    static const QString kGroup = QStringLiteral("resource");
    QStringList names;
    for (const QString& part : taskInfo().resources.split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty() && !names.contains(part.trimmed()))
            names << part.trimmed();
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(kGroup);
    // Mark names of the wanted resources, created in the group when missing.
    QStringList wanted;
    for (const QString& name : names) {
        JXMarkData* data = nullptr;
        if (group) {
            for (JXMarkData* m : group->marks())
                if (QString(m->displayName).trimmed() == name)
                    data = m;
            if (!data)
                data = group->createMarkData(name);
        }
        // Resources are matched by display name, but marks on the topic are compared by data name,
        // so the list holds the latter. Without the group, the resource name itself serves.
        wanted << (data ? QString(data->name) : name);
    }
    bool changed = false;
    for (JXMark* m : marks())
        if (m->groupName() == kGroup && !wanted.contains(m->markName())) {
            removeMark(m, false, false, false);
            changed = true;
        }
    for (const QString& name : wanted)
        if (!findMark(kGroup, name)) {
            if (JXMark* m = addMark(kGroup, name))
                m->setTextMark(true);
            changed = true;
        }
    // Order and layout are redone once after all removals and additions, and not at all when the
    // marks already matched.
    if (changed) {
        reOrderMark();
        calcLayout();
    }
}
