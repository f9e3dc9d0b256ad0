// Advanced page: the topic size, File, Gantt and Proofing groups.
#include "MainWindow.h"
#include "FrameParts.h"
#include "CommandEntries.h"
#include "GanttCommands.h"

#include <QAction>
#include <QStackedWidget>

#include "CustomRClickMenu.h"
#include "FormatCommands.h"
#include "GCustomShortcut.h"
#include "UnitUtil.h"
#include "HomeIcons.h"
#include "OptionsCommands.h"
#include "OptionsCommands.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// Picks the folder by screen setting: "2_gantt.png" becomes ":/home/image32/home/2_gantt.png" when
// isSmallImgReal() holds and ":/home/image/home/2_gantt.png" otherwise.
QString groupIcon(const QString& file)
{
    return (UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/")
                                       : QStringLiteral(":/home/image/home/"))
           + file;
}

// Works like groupIcon() for the "pro" resources but asks isSmallImg(), a different test, so the
// two can choose different sizes on the same screen.
QString proIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/pro/image32/pro/") : QStringLiteral(":/pro/image/pro/")) + file;
}

} // namespace

// Gathers the groups that the create methods below stored, skipping those that are null. The File
// group is not among them, so it keeps its state when a caller switches the others.
QList<RibbonGroup*> MainWindow::advancedDocumentGroups() const
{
    QList<RibbonGroup*> groups;
    for (RibbonGroup* g : {m_parts->topicSizeGroup.data(), m_parts->ganttGroup.data(), m_parts->proofingGroup.data()})
        if (g)
            groups << g;
    return groups;
}

// Adds two buttons, margins and text width, that do nothing but open a menu. In each menu the
// first entry runs a FormatCommands method on the map and the second leads to the options page
// where the default is set. The group pointer is stored early so that advancedDocumentGroups() can
// return it.
void MainWindow::createTopicSizeGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_topicmargin.png"))), tr("Topic"));
    if (!group)
        return;
    m_parts->topicSizeGroup = group;
    SkinIcon::set(group, largeHomeIcon(QStringLiteral("2_topicmargin.png")));
    group->setTitle(tr("Topic"));
    group->setControlsCentering(true);
    // The whole group starts disabled, and nothing in this method enables it; that is left to
    // whoever uses the stored group.
    group->setEnabled(false);

    // Defaults live on the options page of the backstage.
    const auto jumpToOptions = [this] {
        // OptionsCommands is looked up at the moment of the click, so it need not exist while the
        // ribbon is being built, and without it the entry does nothing.
        if (OptionsCommands* options = commands<OptionsCommands>())
            options->openFormatOptions();
    };
    const auto makeMenu = [this] {
        auto* menu = new CustomRClickMenu(this);
        menu->setDataAsShortcut(true);
        // The width follows the display scale and the cast drops the fraction: 250 at a scale of
        // 1, 312 at 1.25 (from 312.5), 375 at 1.5.
        menu->setMinimumWidth(int(250 * UnitUtil::dpiScale96()));
        return menu;
    };

    CustomRClickMenu* marginMenu = makeMenu();
    marginMenu->setObjectName(QStringLiteral("topicMarginMenu"));
    m_parts->topicMarginAction = new QAction(QIcon(homeIcon(QStringLiteral("2_topicmargin.png"))), tr("Topic Margins"), this);
    SkinIcon::setReloadedInMenus(m_parts->topicMarginAction, largeHomeIcon(QStringLiteral("2_topicmargin.png")));
    // The receiver is fetched now, not at the click, so FormatCommands has to exist before this
    // group is built or the connection is not made.
    connect(m_parts->topicMarginAction, &QAction::triggered, commands<FormatCommands>(), &FormatCommands::setTopicMargin);
    marginMenu->addAction(m_parts->topicMarginAction);
    QAction* defaultMargins = marginMenu->addAction(tr("Set Default Margins"));
    connect(defaultMargins, &QAction::triggered, this, jumpToOptions);

    CustomRClickMenu* widthMenu = makeMenu();
    widthMenu->setObjectName(QStringLiteral("topicTextWidthMenu"));
    m_parts->topicTextWidthAction = new QAction(QIcon(homeIcon(QStringLiteral("2_textWidth.png"))), tr("Topic Text Width"), this);
    SkinIcon::setReloadedInMenus(m_parts->topicTextWidthAction, largeHomeIcon(QStringLiteral("2_textWidth.png")));
    connect(m_parts->topicTextWidthAction, &QAction::triggered, commands<FormatCommands>(), &FormatCommands::setTopicTextWidth);
    widthMenu->addAction(m_parts->topicTextWidthAction);
    QAction* defaultWidth = widthMenu->addAction(tr("Set the default topic text width"));
    connect(defaultWidth, &QAction::triggered, this, jumpToOptions);

    // A second action with the same text as topicMarginAction. This one is the ribbon button and
    // has no handler, because InstantPopup opens the menu on a press; the one in the menu does the
    // work.
    auto* margins = new QAction(QIcon(homeIcon(QStringLiteral("2_topicmargin.png"))), tr("Topic Margins"), this);
    margins->setObjectName(QStringLiteral("Topic Margins Button"));
    margins->setToolTip(tr("Setting the Topic Margins"));
    group->addAction(margins, Qt::ToolButtonTextUnderIcon, marginMenu, QToolButton::InstantPopup,
                     largeHomeIcon(QStringLiteral("2_topicmargin.png")));

    auto* width = new QAction(QIcon(homeIcon(QStringLiteral("2_textWidth.png"))), tr("Topic Text Width"), this);
    width->setObjectName(QStringLiteral("Topic Text Width Button"));
    width->setToolTip(tr("Set Topic Text Width"));
    group->addAction(width, Qt::ToolButtonTextUnderIcon, widthMenu, QToolButton::InstantPopup,
                     largeHomeIcon(QStringLiteral("2_textWidth.png")));
}

// Builds the File group with recovery and the encryption actions. The group is not disabled as the
// other three on this page are, since recovery needs no action state of its own; the two
// encryption actions are disabled one by one instead.
void MainWindow::createRecoveryEncryptGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_recovery.png"))), tr("File"));
    if (!group)
        return;
    m_parts->fileGroup = group;
    group->setObjectName(QStringLiteral("groupFile"));
    group->setTitle(tr("File"));
    group->setControlsCentering(true);
    CommandEntries* entries = m_parts->commandEntries;

    auto* recovery = new QAction(QIcon(homeIcon(QStringLiteral("2_recovery.png"))), tr("File Recovery"), this);
    recovery->setObjectName(QStringLiteral("File Recovery"));
    recovery->setToolTip(tr("Show the file recovery dialog."));
    connect(recovery, &QAction::triggered, this, &MainWindow::fileRecovery);
    group->addAction(recovery, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_recovery.png")));

    // The trailing blank is the label's own.
    m_parts->encryptAction = new QAction(QIcon(proIcon(QStringLiteral("5_encrypt.png"))), tr("Encrypt File "), this);
    m_parts->encryptAction->setObjectName(QStringLiteral("Encrypt File"));
    m_parts->encryptAction->setToolTip(tr("Set your file password"));
    m_parts->encryptAction->setEnabled(false);
    m_parts->encryptAction->setWhatsThis(QStringLiteral("pageEncrypt"));
    // The button is added only when the command name can be bound. If that fails the action still
    // exists in m_parts, so a pointer that is not null does not prove there is a button for it.
    if (entries->bind(m_parts->encryptAction, QStringLiteral("pageEncrypt")))
        group->addAction(m_parts->encryptAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                         QStringLiteral(":/pro/image32/pro/5_encrypt.png"));

    // Shown in place of "Encrypt File " while the document has a password.
    m_parts->changePasswordAction = new QAction(QIcon(proIcon(QStringLiteral("5_decrypt.png"))), tr("Change Password"), this);
    m_parts->changePasswordAction->setObjectName(QStringLiteral("Change Password"));
    m_parts->changePasswordAction->setToolTip(tr("Change your file password or remove encryption."));
    m_parts->changePasswordAction->setEnabled(false);
    m_parts->changePasswordAction->setWhatsThis(QStringLiteral("pageEncrypt"));
    // Bound to the same command name as encryptAction, so both buttons stand for one command. The
    // result is not tested because this method does not add the action to the group.
    entries->bind(m_parts->changePasswordAction, QStringLiteral("pageEncrypt"));
    auto* passwordMenu = new CustomRClickMenu(this);
    passwordMenu->setObjectName(QStringLiteral("passwordMenu"));
    passwordMenu->setDataAsShortcut(true);
    QAction* change = passwordMenu->addAction(tr("Change Password"));
    change->setObjectName(QStringLiteral("Change Password Item"));
    // The menu entries have command names of their own, so "alterPassword" and "deletePassword"
    // must be in the table under exactly these strings for the binding to find them.
    entries->bind(change, QStringLiteral("alterPassword"));
    QAction* remove = passwordMenu->addAction(tr("Remove Encryption"));
    remove->setObjectName(QStringLiteral("Remove Encryption"));
    entries->bind(remove, QStringLiteral("deletePassword"));
    m_parts->changePasswordAction->setMenu(passwordMenu);
}

// Adds four buttons in two ways. Task, the chart and the export connect their own handlers, and
// the last two are then entered in the table as commands; the option button works the other way
// round and takes its behaviour from a command already known there. That is why only the option
// button depends on a successful bind.
void MainWindow::createGanttGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_gantt.png"))), tr("Gantt"));
    if (!group)
        return;
    m_parts->ganttGroup = group;
    group->setObjectName(QStringLiteral("groupGantt"));
    // The property holds the path as a string, not a loaded icon, so whoever reads it has to build
    // the icon from it.
    group->setProperty("collapsedIcon", groupIcon(QStringLiteral("2_gantt.png")));
    group->setTitle(tr("Gantt"));
    group->setControlsCentering(true);
    group->setEnabled(false);

    auto* task = new QAction(QIcon(QStringLiteral(":/home/image32/home/4_information.png")), tr("Task"), this);
    task->setObjectName(QStringLiteral("Task"));
    task->setToolTip(tr("Show the task widget."));
    // The task page alone: the tab column hides until another page is chosen.
    connect(task, &QAction::triggered, this, [this] { showSidePanelPage(4, true); });
    group->addAction(task, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("4_information.png")));

    m_parts->ganttAction = new QAction(QIcon(homeIcon(QStringLiteral("2_gantt.png"))), tr("Gantt Chart"), this);
    m_parts->ganttAction->setObjectName(QStringLiteral("Gantt Chart"));
    m_parts->ganttAction->setToolTip(tr("Create a Gantt chart from the mind map."));
    m_parts->ganttAction->setCheckable(true);
    m_parts->ganttAction->setChecked(false);
    // Disabled on its own besides the group, so enabling the group does not make it usable; it
    // needs its own setEnabled(true). The Task action has no such setting and simply follows the
    // group.
    m_parts->ganttAction->setEnabled(false);
    // A click flips the check mark before triggered is sent, and the new state is dropped here, so
    // checking and unchecking both call createGanttChart(). GanttCommands is looked up at the
    // click and must exist by then.
    connect(m_parts->ganttAction, &QAction::triggered, this,
            [this](bool) { commands<GanttCommands>()->createGanttChart(); });
    m_parts->commandEntries->addCommand(QStringLiteral("GanttChart"), m_parts->ganttAction);
    group->addAction(m_parts->ganttAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_gantt.png")));

    m_parts->ganttOptionAction =
        new QAction(QIcon(homeIcon(QStringLiteral("2_ganttoption.png"))), tr("Gantt Chart Option"), this);
    m_parts->ganttOptionAction->setObjectName(QStringLiteral("Gantt Chart Option"));
    m_parts->ganttOptionAction->setToolTip(tr("Open the Gantt chart setting dialogue and set the Gantt chart details such as "
                                       "start and finish date, time unit, etc."));
    m_parts->ganttOptionAction->setEnabled(false);
    m_parts->ganttOptionAction->setWhatsThis(QStringLiteral("showGanttOption"));
    // When the name cannot be bound the button is left out and the others are still added, but
    // ganttOptionAction stays set in m_parts.
    if (m_parts->commandEntries->bind(m_parts->ganttOptionAction, QStringLiteral("showGanttOption")))
        group->addAction(m_parts->ganttOptionAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                         largeHomeIcon(QStringLiteral("2_ganttoption.png")));

    m_parts->ganttExportAction =
        new QAction(QIcon(homeIcon(QStringLiteral("2_exportgantt.png"))), tr("Export Gantt Chart"), this);
    m_parts->ganttExportAction->setObjectName(QStringLiteral("Export Gantt Chart"));
    m_parts->ganttExportAction->setToolTip(tr("Export Gantt chart to PDF format."));
    m_parts->ganttExportAction->setEnabled(false);
    connect(m_parts->ganttExportAction, &QAction::triggered, this,
            [this](bool) { commands<GanttCommands>()->clickedGanttExport(); });
    // Entered in the table so that code which knows only the name "ExportGantt" reaches this same
    // action, with its enabled state, instead of a second copy.
    m_parts->commandEntries->addCommand(QStringLiteral("ExportGantt"), m_parts->ganttExportAction);
    group->addAction(m_parts->ganttExportAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_exportgantt.png")));
}

// Adds the spelling button and its key. The group is stored and disabled before the command is
// bound, so it exists even when the button does not.
void MainWindow::createProofingGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_spelling.png"))), tr("Proofing"));
    if (!group)
        return;
    m_parts->proofingGroup = group;
    group->setObjectName(QStringLiteral("groupProofing"));
    group->setTitle(tr("Proofing"));
    group->setControlsCentering(true);
    group->setEnabled(false);

    auto* spelling = new QAction(QIcon(homeIcon(QStringLiteral("2_spelling.png"))), tr("Spelling Check"), this);
    spelling->setObjectName(QStringLiteral("Spelling Check"));
    spelling->setToolTip(tr("Check the spelling of text. <br/>"));
    const QKeySequence key(Qt::Key_F7);
    spelling->setShortcut(key);
    // The text is a tab followed by the key's name, "\tF7" for the default. It is a separate
    // string, so changing the shortcut later does not change it by itself.
    spelling->setData(QStringLiteral("\t") + key.toString(QKeySequence::NativeText));
    // Must come after the default key and text are set; in the other order F7 would overwrite
    // whatever this call had put on the action.
    GCustomShortcut::instance()->applyActionShortcut(spelling, QStringLiteral("ShowSpellCheck"));
    // On failure the method ends with an empty group on the page. The action is then not added to
    // the window either, so its key has no effect.
    if (!m_parts->commandEntries->bind(spelling, QStringLiteral("ShowSpellCheck")))
        return;
    // F7 works whichever ribbon page shows.
    addAction(spelling);
    group->addAction(spelling, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_spelling.png")));
}
