// The Home page's Mode group: the map, or the outline of the active document.
#include "OutlineCommands.h"

#include <QAction>
#include <QMainWindow>

#include "CommandEntries.h"
#include "DataFormat.h"
#include "GCustomShortcut.h"
#include "OfficeStyle.h"
#include "QtitanRibbon.h"
#include "TopicCommands.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

using namespace Qtitan;

OutlineCommands::OutlineCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>())
        entries->withGroup(QStringLiteral("home.mode"), this, [this](RibbonGroup* group) { fillModeGroup(group); });
}

void OutlineCommands::fillModeGroup(RibbonGroup* group)
{
    group->setTitle(tr("Mode"));
    group->setObjectName(QStringLiteral("groupMode"));
    group->setControlsCentering(true);

    QWidget* window = this->window();
    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/")
                                                  : QStringLiteral(":/home/image/home/");
    auto* mindMap = new QAction(QIcon(folder + QStringLiteral("2_out_ramiFlow.png")), tr("MindMap"), window);
    mindMap->setToolTip(tr("Switch to mindmap mode"));
    SkinIcon::set(mindMap, QStringLiteral(":/home/image32/home/2_out_ramiFlow.png"));
    mindMap->setCheckable(true);
    mindMap->setChecked(true);
    // The outline switch's keys lead back to the map too.
    mindMap->setData(GCustomShortcut::instance()->keysText(QStringLiteral("OutlineSwitch")));
    // The map is the normal mode: a click never unchecks it.
    connect(mindMap, &QAction::triggered, mindMap, [mindMap]() { mindMap->setChecked(true); });
    group->addAction(mindMap, Qt::ToolButtonTextUnderIcon, nullptr,
                     QStringLiteral(":/home/image32/home/2_out_ramiFlow.png"));

    auto* outliner = new QAction(QIcon(folder + QStringLiteral("2_outline.png")), tr("Outliner"), window);
    outliner->setToolTip(tr("Switch to outline mode"));
    SkinIcon::set(outliner, QStringLiteral(":/home/image32/home/2_outline.png"));
    TopicCommands::bindCommandKey(outliner, QStringLiteral("OutlineSwitch"));
    // Queued: the first outline makes the window's web view, which must not
    // happen inside the key or mouse event that asked for it.
    connect(
        outliner, &QAction::triggered, this,
        [this]() {
            // Its keys go back to the map while the outline shows.
            if (OfficeStyle::s_isOutlineMode) {
                changeMapMode();
                return;
            }
            DataFormat::data_event2("Outline", "SL171_Enter_Outline", "From_Ribbon");
            turnToOutline();
        },
        Qt::QueuedConnection);
    group->addAction(outliner, Qt::ToolButtonTextUnderIcon, nullptr, QStringLiteral(":/home/image32/home/2_outline.png"));
}
