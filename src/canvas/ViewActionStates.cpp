// The View page's entries that follow the selection: Select Same Type,
// Focus On, and Drill Down / Drill Up.
#include "ViewCommands.h"

#include <QAction>

#include "JXMMShape.h"
#include "JXView.h"
#include "SelectionState.h"

void ViewCommands::updateActionStates(const ActionStateChange& change)
{
    if (!change.any(0x8000))
        return;
    const SelectionState s(change.view);
    if (m_selectSameTypeAction)
        m_selectSameTypeAction->setEnabled(s.selection != nullptr);
    if (m_focusAction)
        m_focusAction->setEnabled(s.isTopic);
    if (!m_drillAction)
        return;
    if (s.isTopic && s.topic && s.topic->canDrill()) {
        m_drillAction->setText(s.topic->isDrilled() ? tr("Drill Up") : tr("Drill Down"));
        m_drillAction->setEnabled(true);
    } else {
        m_drillAction->setEnabled(false);
    }
}
