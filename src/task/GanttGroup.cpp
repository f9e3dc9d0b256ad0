// The Advanced page's Gantt group: the task panel, the chart, its options and its export.
#include "GanttCommands.h"

#include <QAction>
#include <QToolButton>

#include "CommandEntries.h"
#include "HomeIcons.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "ResourceIcon.h"

using namespace Qtitan;

// Builds the group's entries and keeps the three Gantt actions in members, so the getters and the
// state updates can reach them later. The actions are parented to the window, not to the group, so
// the window owns them and the command table may hold on to them.
void GanttCommands::fillGanttGroup(RibbonGroup* group)
{
    const QString groupIcon = groupHomeIcon(QStringLiteral("2_gantt.png"));
    group->setIcon(QIcon(groupIcon));
    group->setObjectName(QStringLiteral("groupGantt"));
    group->setProperty("collapsedIcon", groupIcon);
    group->setTitle(tr("Gantt"));
    group->setControlsCentering(true);
    // The group and its Gantt actions start off, the state of a window with no open document;
    // updateActionStates is declared to turn them on.
    group->setEnabled(false);
    CommandEntries* entries = frame().get<CommandEntries>();
    QWidget* window = this->window();

    auto* task = new QAction(QIcon(QStringLiteral(":/home/image32/home/4_information.png")), tr("Task"), window);
    task->setObjectName(QStringLiteral("Task"));
    task->setToolTip(tr("Show the task widget."));
    // The task page alone: the tab column hides until another page is chosen.
    connect(task, &QAction::triggered, this, [this] { frame().showSidePanelPage(4, true); });
    group->addAction(task, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("4_information.png")));

    m_ganttAction = new QAction(resourceIcon(homeIcon(QStringLiteral("2_gantt.png"))), tr("Gantt Chart"), window);
    m_ganttAction->setObjectName(QStringLiteral("Gantt Chart"));
    m_ganttAction->setToolTip(tr("Create a Gantt chart from the mind map."));
    m_ganttAction->setCheckable(true);
    m_ganttAction->setChecked(false);
    m_ganttAction->setEnabled(false);
    // QAction emits triggered for a user's click or shortcut but not for setChecked, so code that
    // merely syncs the check mark does not start createGanttChart.
    connect(m_ganttAction, &QAction::triggered, this, [this](bool) { createGanttChart(); });
    // The command id has no space while the object name above has one. They are separate keys, so
    // a lookup has to use the one it was registered under.
    entries->addCommand(QStringLiteral("GanttChart"), m_ganttAction);
    group->addAction(m_ganttAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_gantt.png")));

    m_ganttOptionAction = new QAction(resourceIcon(homeIcon(QStringLiteral("2_ganttoption.png"))), tr("Gantt Chart Option"), window);
    m_ganttOptionAction->setObjectName(QStringLiteral("Gantt Chart Option"));
    m_ganttOptionAction->setToolTip(tr("Open the Gantt chart setting dialogue and set the Gantt chart details such as "
                          "start and finish date, time unit, etc."));
    m_ganttOptionAction->setEnabled(false);
    m_ganttOptionAction->setWhatsThis(QStringLiteral("showGanttOption"));
    // This entry has no connect of its own as its neighbours do; it is tied to its command by id.
    // When the binding fails, the action still exists and m_ganttOptionAction is not null, but the
    // group does not show it.
    if (entries->bind(m_ganttOptionAction, QStringLiteral("showGanttOption")))
        group->addAction(m_ganttOptionAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                         largeHomeIcon(QStringLiteral("2_ganttoption.png")));

    m_ganttExportAction = new QAction(resourceIcon(homeIcon(QStringLiteral("2_exportgantt.png"))), tr("Export Gantt Chart"), window);
    m_ganttExportAction->setObjectName(QStringLiteral("Export Gantt Chart"));
    m_ganttExportAction->setToolTip(tr("Export Gantt chart to PDF format."));
    m_ganttExportAction->setEnabled(false);
    connect(m_ganttExportAction, &QAction::triggered, this, [this](bool) { clickedGanttExport(); });
    // Registered by hand because its triggered signal is connected directly, as for the chart
    // entry.
    entries->addCommand(QStringLiteral("ExportGantt"), m_ganttExportAction);
    group->addAction(m_ganttExportAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_exportgantt.png")));
}
