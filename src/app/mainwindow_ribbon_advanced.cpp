// Advanced page: the topic size, File, Gantt and Proofing groups.
#include "MainWindow.h"
#include "GanttCommands.h"

#include <QAction>
#include <QStackedWidget>

#include "CustomRClickMenu.h"
#include "FormatCommands.h"
#include "GCustomShortcut.h"
#include "UnitUtil.h"
#include "HomeIcons.h"
#include "PanelCall.h"

using namespace Qtitan;

namespace {

QString groupIcon(const QString& file)
{
    return (UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/")
                                       : QStringLiteral(":/home/image/home/"))
           + file;
}

QString proIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/pro/image32/pro/") : QStringLiteral(":/pro/image/pro/")) + file;
}

} // namespace

QList<RibbonGroup*> MainWindow::advancedDocumentGroups() const
{
    QList<RibbonGroup*> groups;
    for (RibbonGroup* g : {m_topicSizeGroup.data(), m_ganttGroup.data(), m_proofingGroup.data()})
        if (g)
            groups << g;
    return groups;
}

void MainWindow::createTopicSizeGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_topicmargin.png"))), tr("Topic"));
    if (!group)
        return;
    m_topicSizeGroup = group;
    group->setObjectName(largeHomeIcon(QStringLiteral("2_topicmargin.png")));
    group->setTitle(tr("Topic"));
    group->setControlsCentering(true);
    group->setEnabled(false);

    // Defaults live on the options page of the backstage.
    const auto jumpToOptions = [this] {
        if (QObject* options = panelcall::findByClass(this, byclass::OptionPage))
            panelcall::call(options, byname::OptionPage_jumpToBackstageOptionFmt);
    };
    const auto makeMenu = [this] {
        auto* menu = new CustomRClickMenu(this);
        menu->setDataAsShortcut(true);
        menu->setMinimumWidth(int(250 * UnitUtil::dpiScale96()));
        return menu;
    };

    CustomRClickMenu* marginMenu = makeMenu();
    marginMenu->setObjectName(QStringLiteral("topicMarginMenu"));
    m_topicMarginAction = new QAction(QIcon(homeIcon(QStringLiteral("2_topicmargin.png"))), tr("Topic Margins"), this);
    m_topicMarginAction->setObjectName(largeHomeIcon(QStringLiteral("2_topicmargin.png")) + QStringLiteral("-Action"));
    connect(m_topicMarginAction, &QAction::triggered, commands<FormatCommands>(), &FormatCommands::setTopicMargin);
    marginMenu->addAction(m_topicMarginAction);
    QAction* defaultMargins = marginMenu->addAction(tr("Set Default Margins"));
    connect(defaultMargins, &QAction::triggered, this, jumpToOptions);

    CustomRClickMenu* widthMenu = makeMenu();
    widthMenu->setObjectName(QStringLiteral("topicTextWidthMenu"));
    m_topicTextWidthAction = new QAction(QIcon(homeIcon(QStringLiteral("2_textWidth.png"))), tr("Topic Text Width"), this);
    m_topicTextWidthAction->setObjectName(largeHomeIcon(QStringLiteral("2_textWidth.png")) + QStringLiteral("-Action"));
    connect(m_topicTextWidthAction, &QAction::triggered, commands<FormatCommands>(), &FormatCommands::setTopicTextWidth);
    widthMenu->addAction(m_topicTextWidthAction);
    QAction* defaultWidth = widthMenu->addAction(tr("Set the default topic text width"));
    connect(defaultWidth, &QAction::triggered, this, jumpToOptions);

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

void MainWindow::createRecoveryEncryptGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_recovery.png"))), tr("File"));
    if (!group)
        return;
    m_fileGroup = group;
    group->setObjectName(QStringLiteral("groupFile"));
    group->setTitle(tr("File"));
    group->setControlsCentering(true);

    auto* recovery = new QAction(QIcon(homeIcon(QStringLiteral("2_recovery.png"))), tr("File Recovery"), this);
    recovery->setObjectName(QStringLiteral("File Recovery"));
    recovery->setToolTip(tr("Show the file recovery dialog."));
    connect(recovery, &QAction::triggered, this, &MainWindow::fileRecovery);
    group->addAction(recovery, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_recovery.png")));

    // The trailing blank is the label's own.
    m_encryptAction = new QAction(QIcon(proIcon(QStringLiteral("5_encrypt.png"))), tr("Encrypt File "), this);
    m_encryptAction->setObjectName(QStringLiteral("Encrypt File"));
    m_encryptAction->setToolTip(tr("Set your file password"));
    m_encryptAction->setEnabled(false);
    m_encryptAction->setWhatsThis(QStringLiteral("pageEncrypt"));
    connectCommand(m_encryptAction, SIGNAL(triggered()), "pageEncrypt()", QStringLiteral("pageEncrypt"));
    group->addAction(m_encryptAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     QStringLiteral(":/pro/image32/pro/5_encrypt.png"));

    // Shown in place of "Encrypt File " while the document has a password.
    m_changePasswordAction = new QAction(QIcon(proIcon(QStringLiteral("5_decrypt.png"))), tr("Change Password"), this);
    m_changePasswordAction->setObjectName(QStringLiteral("Change Password"));
    m_changePasswordAction->setToolTip(tr("Change your file password or remove encryption."));
    m_changePasswordAction->setEnabled(false);
    m_changePasswordAction->setWhatsThis(QStringLiteral("pageEncrypt"));
    connectCommand(m_changePasswordAction, SIGNAL(triggered()), "pageEncrypt()", QStringLiteral("pageEncrypt"));
    auto* passwordMenu = new CustomRClickMenu(this);
    passwordMenu->setObjectName(QStringLiteral("passwordMenu"));
    passwordMenu->setDataAsShortcut(true);
    QAction* change = passwordMenu->addAction(tr("Change Password"));
    change->setObjectName(QStringLiteral("Change Password Item"));
    connectCommand(change, SIGNAL(triggered()), "alterPassword()", QStringLiteral("alterPassword"));
    QAction* remove = passwordMenu->addAction(tr("Remove Encryption"));
    remove->setObjectName(QStringLiteral("Remove Encryption"));
    connectCommand(remove, SIGNAL(triggered()), "deletePassword()", QStringLiteral("deletePassword"));
    m_changePasswordAction->setMenu(passwordMenu);
}

void MainWindow::createGanttGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_gantt.png"))), tr("Gantt"));
    if (!group)
        return;
    m_ganttGroup = group;
    group->setObjectName(QStringLiteral("groupGantt"));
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

    m_ganttAction = new QAction(QIcon(homeIcon(QStringLiteral("2_gantt.png"))), tr("Gantt Chart"), this);
    m_ganttAction->setObjectName(QStringLiteral("Gantt Chart"));
    m_ganttAction->setToolTip(tr("Create a Gantt chart from the mind map."));
    m_ganttAction->setCheckable(true);
    m_ganttAction->setChecked(false);
    m_ganttAction->setEnabled(false);
    connect(m_ganttAction, &QAction::triggered, this,
            [this](bool) { commands<GanttCommands>()->createGanttChart(); });
    group->addAction(m_ganttAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_gantt.png")));

    m_ganttOptionAction =
        new QAction(QIcon(homeIcon(QStringLiteral("2_ganttoption.png"))), tr("Gantt Chart Option"), this);
    m_ganttOptionAction->setObjectName(QStringLiteral("Gantt Chart Option"));
    m_ganttOptionAction->setToolTip(tr("Open the Gantt chart setting dialogue and set the Gantt chart details such as "
                                       "start and finish date, time unit, etc."));
    m_ganttOptionAction->setEnabled(false);
    m_ganttOptionAction->setWhatsThis(QStringLiteral("showGanttOption"));
    connectCommand(m_ganttOptionAction, SIGNAL(triggered(bool)), "showGanttOption()",
                   QStringLiteral("showGanttOption"));
    group->addAction(m_ganttOptionAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_ganttoption.png")));

    m_ganttExportAction =
        new QAction(QIcon(homeIcon(QStringLiteral("2_exportgantt.png"))), tr("Export Gantt Chart"), this);
    m_ganttExportAction->setObjectName(QStringLiteral("Export Gantt Chart"));
    m_ganttExportAction->setToolTip(tr("Export Gantt chart to PDF format."));
    m_ganttExportAction->setEnabled(false);
    connect(m_ganttExportAction, &QAction::triggered, this,
            [this](bool) { commands<GanttCommands>()->clickedGanttExport(); });
    group->addAction(m_ganttExportAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_exportgantt.png")));
}

void MainWindow::createProofingGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(groupIcon(QStringLiteral("2_spelling.png"))), tr("Proofing"));
    if (!group)
        return;
    m_proofingGroup = group;
    group->setObjectName(QStringLiteral("groupProofing"));
    group->setTitle(tr("Proofing"));
    group->setControlsCentering(true);
    group->setEnabled(false);

    auto* spelling = new QAction(QIcon(homeIcon(QStringLiteral("2_spelling.png"))), tr("Spelling Check"), this);
    spelling->setObjectName(QStringLiteral("Spelling Check"));
    spelling->setToolTip(tr("Check the spelling of text. <br/>"));
    const QKeySequence key(Qt::Key_F7);
    spelling->setShortcut(key);
    spelling->setData(QStringLiteral("\t") + key.toString(QKeySequence::NativeText));
    GCustomShortcut::instance()->applyActionShortcut(spelling, QStringLiteral("ShowSpellCheck"));
    connectCommand(spelling, SIGNAL(triggered()), "startSpellCheck()", QStringLiteral("ShowSpellCheck"));
    // F7 works whichever ribbon page shows.
    addAction(spelling);
    group->addAction(spelling, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("2_spelling.png")));
}
