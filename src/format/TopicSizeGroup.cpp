// The Advanced page's Topic group: the topic margins and text width, with
// their defaults on the options page.
#include "FormatCommands.h"

#include <QAction>
#include <QToolButton>

#include "CustomRClickMenu.h"
#include "HomeIcons.h"
#include "OptionsForFormat.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"

using namespace Qtitan;

// Builds two drop-down buttons, each with a menu of two entries: the first opens the dialog
// through setTopicMargin() or setTopicTextWidth(), the second leads to the options page. The two
// dialog actions are kept as members, while the button actions are local and serve only to show
// the menus.
void FormatCommands::fillTopicSizeGroup(RibbonGroup* group)
{
    group->setIcon(resourceIcon(groupHomeIcon(QStringLiteral("2_topicmargin.png"))));
    SkinIcon::set(group, largeHomeIcon(QStringLiteral("2_topicmargin.png")));
    group->setTitle(tr("Topic"));
    group->setControlsCentering(true);
    // The group starts disabled, and nothing in this method enables it.
    group->setEnabled(false);

    // The window becomes the Qt parent of the menus and actions, so it owns them, and their
    // lifetime does not depend on the group.
    QWidget* window = this->window();
    // Defaults live on the options page of the backstage.
    const auto jumpToOptions = [this] {
        // Looked up at each click and not while the group is being built, so the entry does
        // nothing if no OptionsForFormat is available at that moment.
        if (OptionsForFormat* options = frame().get<OptionsForFormat>())
            options->openFormatOptions();
    };
    const auto makeMenu = [window] {
        auto* menu = new CustomRClickMenu(window);
        menu->setDataAsShortcut(true);
        menu->setMinimumWidth(int(250 * UnitUtil::dpiScale96()));
        return menu;
    };

    CustomRClickMenu* marginMenu = makeMenu();
    marginMenu->setObjectName(QStringLiteral("topicMarginMenu"));
    m_topicMarginAction = new QAction(resourceIcon(homeIcon(QStringLiteral("2_topicmargin.png"))), tr("Topic Margins"), window);
    m_topicMarginAction->setObjectName(QStringLiteral("Topic Margins"));
    SkinIcon::setReloadedInMenus(m_topicMarginAction, largeHomeIcon(QStringLiteral("2_topicmargin.png")));
    connect(m_topicMarginAction, &QAction::triggered, this, &FormatCommands::setTopicMargin);
    marginMenu->addAction(m_topicMarginAction);
    QAction* defaultMargins = marginMenu->addAction(tr("Set Default Margins"));
    connect(defaultMargins, &QAction::triggered, this, jumpToOptions);

    CustomRClickMenu* widthMenu = makeMenu();
    widthMenu->setObjectName(QStringLiteral("topicTextWidthMenu"));
    m_topicTextWidthAction = new QAction(resourceIcon(homeIcon(QStringLiteral("2_textWidth.png"))), tr("Topic Text Width"), window);
    m_topicTextWidthAction->setObjectName(QStringLiteral("Topic Text Width"));
    SkinIcon::setReloadedInMenus(m_topicTextWidthAction, largeHomeIcon(QStringLiteral("2_textWidth.png")));
    connect(m_topicTextWidthAction, &QAction::triggered, this, &FormatCommands::setTopicTextWidth);
    widthMenu->addAction(m_topicTextWidthAction);
    QAction* defaultWidth = widthMenu->addAction(tr("Set the default topic text width"));
    connect(defaultWidth, &QAction::triggered, this, jumpToOptions);

    auto* margins = new QAction(resourceIcon(homeIcon(QStringLiteral("2_topicmargin.png"))), tr("Topic Margins"), window);
    // The object name differs from that of the menu entry with the same caption, so a lookup by
    // name can tell the two apart.
    margins->setObjectName(QStringLiteral("Topic Margins Button"));
    margins->setToolTip(tr("Setting the Topic Margins"));
    // With InstantPopup a press opens the menu and Qt does not trigger the button's own action,
    // which is why that action has no handler.
    group->addAction(margins, Qt::ToolButtonTextUnderIcon, marginMenu, QToolButton::InstantPopup,
                     largeHomeIcon(QStringLiteral("2_topicmargin.png")));

    auto* width = new QAction(resourceIcon(homeIcon(QStringLiteral("2_textWidth.png"))), tr("Topic Text Width"), window);
    width->setObjectName(QStringLiteral("Topic Text Width Button"));
    width->setToolTip(tr("Set Topic Text Width"));
    group->addAction(width, Qt::ToolButtonTextUnderIcon, widthMenu, QToolButton::InstantPopup,
                     largeHomeIcon(QStringLiteral("2_textWidth.png")));
}
