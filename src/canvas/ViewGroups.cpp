// View page: the Select, Display and Zoom groups.
#include "ViewCommands.h"

#include <QAction>
#include <QShortcut>
#include <functional>

#include "CommandEntries.h"
#include "CustomRClickMenu.h"
#include "GCustomShortcut.h"
#include "HomeIcons.h"
#include "JXVersion.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"

using namespace Qtitan;

namespace {

// The leading tab matches the fixed texts used as action data elsewhere, such as "\tAlt+A".
// NativeText writes the key the way the platform shows it.
QString keyText(const QKeySequence& key)
{
    return QStringLiteral("\t") + key.toString(QKeySequence::NativeText);
}

// The action's keys from the key table (the user's, or a fixed command's own).
// The canvas and the window own the key handling,
// so the action's own shortcut stays local to its button.
void setKeys(QAction* action, const QString& id)
{
    action->setShortcutContext(Qt::WidgetShortcut);
    // The list starts empty, so an empty id clears both the action's shortcuts and its key text.
    // With an id, all keys of the command are set, but only the first one goes into the data as
    // text. The id itself is kept in whatsThis.
    QList<QKeySequence> applied;
    if (!id.isEmpty()) {
        action->setWhatsThis(id);
        applied = GCustomShortcut::instance()->commandKeys(id);
    }
    action->setShortcuts(applied);
    action->setData(applied.isEmpty() ? QString() : keyText(applied.first()));
}

// Window keys for an action: the action's own shortcut is local to its
// button (buttons of a page not shown take no keys), so the window carries
// them. The detached full-screen canvas has keys of its own.
void bindKeys(QWidget* window, QObject* context, QAction* action, const QString& id, std::function<void()> run = {})
{
    // The keys are copied from the action, so setKeys or setShortcut must have run before; an
    // action without shortcuts gets no window key.
    const QList<QKeySequence> keys = action->shortcuts();
    for (int i = 0; i < keys.size(); ++i) {
        auto* sc = new QShortcut(keys.at(i), window);
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(id + QStringLiteral("-Key"));
        // With run, the key calls the function directly and bypasses the action, including its
        // enabled state, so the function has to check its own conditions. Without it the key
        // triggers the action, and everything connected to that action follows, a menu's triggered
        // signal included.
        if (run)
            QObject::connect(sc, &QShortcut::activated, context, run);
        else
            QObject::connect(sc, &QShortcut::activated, action, &QAction::trigger);
        // The position i goes along because one command can have several keys. An empty id keeps
        // the shortcut out of the key table, as for the level keys.
        if (!id.isEmpty())
            GCustomShortcut::instance()->registerShortcut(sc, id, i);
    }
}

// The owner becomes the action's parent and deletes it. In this code that is the window, so an
// action lives on even when no group shows it.
QAction* makeViewAction(QObject* owner, const QString& icon, const QString& text, const QString& tip)
{
    auto* a = new QAction(resourceIcon(homeIcon(icon)), text, owner);
    a->setToolTip(tip);
    return a;
}

// The order is tied to the codes in selectCodeForIndex: these rows follow Select All and Select
// Same Type in the menu, and a null entry becomes a separator that still takes up a position. The
// texts are only marked here and translated by tr when the menu is built, so their context must
// stay the class name.
const char* const kSelectEntries[] = {
    QT_TRANSLATE_NOOP("ViewCommands", "Select Peers"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Peers"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Parents"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select Current Branches"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select Next Level"),
    nullptr,
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Topics"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Relationships"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Boundaries"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Summaries"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Summary Topics"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Floating Topics"),
    QT_TRANSLATE_NOOP("ViewCommands", "Select All Callouts"),
    nullptr,
    QT_TRANSLATE_NOOP("ViewCommands", "Invert Selection"),
};

} // namespace

// Positions count from the top of the menu, separators included. Select All Topics is the ninth
// action, index 8, and gives 6; Invert Selection at index 16 gives 13. An index outside the table
// gives 0, the code of Select All.
int ViewCommands::selectCodeForIndex(int index)
{
    // Menu entry -> JXView::selectAllShapes code; separators have none.
    static const int codes[] = {0, 100, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, 11, 12, -1, 13};
    if (index < 0 || index >= int(sizeof codes / sizeof *codes))
        return 0;
    return codes[index];
}

void ViewCommands::fillSelectGroup(RibbonGroup* group)
{
    // The menu doubles as the mark that the group is filled; a second call changes nothing.
    if (m_selectMenu)
        return;
    QWidget* window = this->window();
    group->setObjectName(QStringLiteral("groupSelect"));
    group->setControlsCentering(true);
    group->setTitle(tr("Select"));
    const bool homeMarket = JXVersion::s_langPackingID == 4;

    const QString sameTip = tr("Select all the same type of shapes of the current shape.");
    m_selectSameTypeAction = makeViewAction(window, QStringLiteral("4_selectsame.png"), tr("Select Same Type"),
                                        homeMarket ? sameTip : QStringLiteral("<b>(Alt+A)</b><br />") + sameTip);
    SkinIcon::setReloadedInMenus(m_selectSameTypeAction, largeHomeIcon(QStringLiteral("4_selectsame.png")));
    // With this pack the keys come from the key table. The others get only the text Alt+A as data
    // and no shortcut on the action, since the canvas handles that key itself.
    if (homeMarket) {
        setKeys(m_selectSameTypeAction, QStringLiteral("SelectSameType"));
    } else {
        m_selectSameTypeAction->setData(QStringLiteral("\tAlt+A"));
    }

    m_selectAllAction = makeViewAction(window, QStringLiteral("4_select-all.png"), tr("Select All"), tr("Select topics by type."));
    SkinIcon::setReloadedInMenus(m_selectAllAction, largeHomeIcon(QStringLiteral("4_select-all.png")));
    setKeys(m_selectAllAction, QStringLiteral("SelectAll"));

    m_selectMenu = new CustomRClickMenu(tr("Select"), window);
    m_selectMenu->setObjectName(QStringLiteral("selectMenu"));
    // This is why the key text is put into the data of the actions, both by setKeys and by the
    // fixed texts.
    m_selectMenu->setDataAsShortcut(true);
    // These two must come first and in this order: selectAll turns positions 0 and 1 into the
    // codes 0 and 100, and selectMenuToShow counts on Select Same Type being at 1.
    m_selectMenu->addAction(m_selectAllAction);
    m_selectMenu->addAction(m_selectSameTypeAction);
    // Rows count from 1 and include the separators, so row 1 is Select Peers and row 5 is Select
    // Next Level. Inserting a text above them moves the keys to another entry.
    int row = 0;
    for (const char* text : kSelectEntries) {
        ++row;
        if (!text) {
            m_selectMenu->addSeparator();
            continue;
        }
        QAction* a = m_selectMenu->addAction(tr(text));
        // The object name is the untranslated text, so it stays the same in every language.
        a->setObjectName(QString::fromLatin1(text));
        if (row == 1)
            setKeys(a, QStringLiteral("SelectSameLevel"));
        else if (row == 5 && homeMarket)
            setKeys(a, QStringLiteral("SelectNextLevel"));
    }
    // No function is passed, so the key triggers the action. The menu reports that trigger, and
    // selectAll finds the action at position 0.
    bindKeys(window, this, m_selectAllAction, QStringLiteral("SelectAll"));
    // Same-level and next-level selection keys belong to the canvas's own shortcuts.
    if (homeMarket) {
        bindKeys(window, this, m_selectSameTypeAction, QStringLiteral("SelectSameType"));
    }
    // The entries are enabled each time the menu opens, from the selection at that moment.
    connect(m_selectMenu, &QMenu::aboutToShow, this, &ViewCommands::selectMenuToShow);
    connect(m_selectMenu, &QMenu::triggered, this, qOverload<QAction*>(&ViewCommands::selectAll));

    group->addAction(m_selectSameTypeAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("4_selectsame.png")));
    group->addAction(m_selectAllAction, Qt::ToolButtonTextUnderIcon, m_selectMenu, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("4_select-all.png")));
    // Both buttons' actions are menu entries: QMenu reports their triggers
    // wherever they come from, so selectAll sees the menu as the sender.
}

void ViewCommands::fillDisplayGroup(RibbonGroup* group)
{
    // The level menu marks the group as filled, so the actions, window keys and hidden group below
    // are made only once.
    if (m_displayLevelMenu)
        return;
    QWidget* window = this->window();
    group->setObjectName(QStringLiteral("groupDisplay"));
    group->setControlsCentering(true);
    group->setTitle(tr("Display"));
    const bool homeMarket = JXVersion::s_langPackingID == 4;

    m_fullScreenAction = makeViewAction(window, QStringLiteral("4_full-screen.png"), tr("Full Screen"),
                                    tr("Editing the whole map in full screen mode."));
    SkinIcon::setReloadedInMenus(m_fullScreenAction, largeHomeIcon(QStringLiteral("4_full-screen.png")));
    setKeys(m_fullScreenAction, QStringLiteral("FullScreenEdit"));
    // The full screen is the window's: without it the button is left out.
    CommandEntries* entries = frame().get<CommandEntries>();
    // bind both connects the action and tells whether the command exists. A true result also means
    // entries is not null, which the block below relies on.
    const bool fullScreen = entries && entries->bind(m_fullScreenAction, QStringLiteral("FullScreenEdit"));
    if (fullScreen) {
        // F11 has its window key already; the command's keys get theirs here.
        const QList<QKeySequence> keys = entries->keys(QStringLiteral("FullScreenEdit"));
        for (int i = 0; i < keys.size(); ++i) {
            // These shortcuts are bound to the command by name, not to the button's action, so
            // they do not depend on the button.
            auto* fullScreenKey = new QShortcut(keys.at(i), window);
            fullScreenKey->setContext(Qt::WindowShortcut);
            entries->bind(fullScreenKey, QStringLiteral("FullScreenEdit"));
            GCustomShortcut::instance()->registerShortcut(fullScreenKey, QStringLiteral("FullScreenEdit"), i);
        }
    }

    m_focusAction = makeViewAction(window, QStringLiteral("4_focus-topic.png"), tr("Focus On"),
                               tr("Make the selected topic centered."));
    SkinIcon::setReloadedInMenus(m_focusAction, largeHomeIcon(QStringLiteral("4_focus-topic.png")));
    setKeys(m_focusAction, QStringLiteral("FocusOnTopic"));
    connect(m_focusAction, &QAction::triggered, this, &ViewCommands::focusTopic);
    // The key calls focusTopic directly, whatever the state of the button; the method returns by
    // itself when nothing is selected.
    bindKeys(window, this, m_focusAction, QStringLiteral("FocusOnTopic"), [this] { focusTopic(); });

    // The text is only the starting label: showOrstopDrill and updateActionStates switch it
    // between Drill Down and Drill Up.
    m_drillAction = makeViewAction(window, QStringLiteral("4_drill.png"), tr("Drill Down"),
                               tr("Drill down or drill up the select topic."));
    SkinIcon::setReloadedInMenus(m_drillAction, largeHomeIcon(QStringLiteral("4_drill.png")));
    setKeys(m_drillAction, QStringLiteral("DrillOrNotDrill"));
    connect(m_drillAction, &QAction::triggered, this, &ViewCommands::showOrstopDrill);
    // As with Focus On, the key bypasses the action. showOrstopDrill itself checks for a page, an
    // active topic and whether it can be drilled.
    bindKeys(window, this, m_drillAction, QStringLiteral("DrillOrNotDrill"), [this] { showOrstopDrill(); });

    const QString branchTip = tr("Display branch, one more layer at a time.");
    const bool packZero = JXVersion::s_langPackingID == 0;
    m_displayBranchAction = makeViewAction(window, QStringLiteral("4_branch.png"), tr("Display Branch"),
                                       packZero ? QStringLiteral("<b>(Alt+D)</b><br />") + branchTip : branchTip);
    SkinIcon::setReloadedInMenus(m_displayBranchAction, largeHomeIcon(QStringLiteral("4_branch.png")));
    // There are three cases. Pack 0 names Alt+D in the tip and gives the action no keys. Pack 4
    // takes the keys from the table and also gets window shortcuts below. The remaining packs set
    // the table's keys on the action, without window shortcuts.
    if (packZero)
        setKeys(m_displayBranchAction, QString());
    else
        setKeys(m_displayBranchAction, QStringLiteral("DisplayBranch"));
    connect(m_displayBranchAction, &QAction::triggered, this, &ViewCommands::showOrHideBranch);
    // Other packs take Alt+D (and Alt+A, Alt+digits) on the canvas's key release.
    if (homeMarket)
        bindKeys(window, this, m_displayBranchAction, QStringLiteral("DisplayBranch"), [this] { showOrHideBranch(); });

    m_displayLevelAction = makeViewAction(window, QStringLiteral("4_display-level.png"), tr("Display Level"),
                                      tr("The number of display layers of subtopics.<br /> <br />You can switch "
                                         "between different levels of topics,<br />and also expand all levels at once."));
    SkinIcon::setReloadedInMenus(m_displayLevelAction, largeHomeIcon(QStringLiteral("4_display-level.png")));

    m_displayLevelMenu = new CustomRClickMenu(tr("Display Level"), window);
    m_displayLevelMenu->setObjectName(QStringLiteral("displayLevelMenu"));
    m_displayLevelMenu->setIcon(m_displayLevelAction->icon());
    m_displayLevelMenu->setDataAsShortcut(true);
    m_displayLevelMenu->setMinimumWidth(int(250 * UnitUtil::dpiScale96()));
    // The loop index is also the argument of expandChanged. For i = 2 the entry is Level 3 with
    // Alt+3, and expandChanged(2) shows three levels. The last one, i = 9, is All Levels with
    // Alt+0. The entries must stay at the top of the menu, because the menu's handler uses their
    // position as this index.
    for (int i = 0; i < 10; ++i) {
        const QString text = i < 9 ? tr("Level %1").arg(i + 1) : tr("All Levels");
        auto* a = new QAction(text, window);
        a->setObjectName(i < 9 ? QStringLiteral("Level %1").arg(i + 1) : QStringLiteral("All Levels"));
        const int digit = i < 9 ? i + 1 : 0;
        a->setData(QStringLiteral("\tAlt+%1").arg(digit));
        if (homeMarket) {
            // The shortcut stays local to the action's widget. With a window-wide context it would
            // compete with the window shortcut bound below for the same key, and Qt treats such a
            // key as ambiguous.
            a->setShortcutContext(Qt::WidgetShortcut);
            // Qt numbers the digit keys in sequence, so adding the digit to Key_0 gives the right
            // key.
            a->setShortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + digit)));
        }
        // The index is captured by value, and the key goes straight to the int version of
        // expandChanged without passing through the menu. The empty id keeps these fixed keys out
        // of the key table.
        if (homeMarket)
            bindKeys(window, this, a, QString(), [this, i] { expandChanged(i); });
        m_levelActions << a;
        m_displayLevelMenu->addAction(a);
    }
    // The separator and Display Branch bring the menu to 12 actions. showOrHideLevelButton
    // subtracts 4 from that number to end at Level 9, so it must be adjusted when entries are
    // added here.
    m_displayLevelMenu->addSeparator();
    m_displayLevelMenu->addAction(m_displayBranchAction);
    // The menu reports the trigger of any of its actions. Display Branch therefore runs
    // showOrHideBranch through its own connection and reaches expandChanged as well.
    connect(m_displayLevelMenu, &QMenu::triggered, this, qOverload<QAction*>(&ViewCommands::expandChanged));
    connect(m_displayLevelMenu, &QMenu::aboutToShow, this, &ViewCommands::showOrHideLevelButton);

    const QList<QPair<QAction*, QString>> buttons = {
        {m_fullScreenAction, QStringLiteral("4_full-screen.png")}, {m_focusAction, QStringLiteral("4_focus-topic.png")},
        {m_drillAction, QStringLiteral("4_drill.png")}, {m_displayBranchAction, QStringLiteral("4_branch.png")}};
    for (const auto& b : buttons)
        if (b.first != m_fullScreenAction || fullScreen)
            group->addAction(b.first, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                             largeHomeIcon(b.second));
    // With InstantPopup a click opens the menu at once; the button's own action is connected to
    // nothing.
    group->addAction(m_displayLevelAction, Qt::ToolButtonTextUnderIcon, m_displayLevelMenu, QToolButton::InstantPopup,
                     largeHomeIcon(QStringLiteral("4_display-level.png")));

    // The level entries also sit, text only, in a group the page never shows.
    auto* detail = new RibbonGroup(group->ribbonPage(), tr("Detail"));
    detail->setObjectName(QStringLiteral("groupDetail"));
    // qAsConst keeps the range loop from detaching, and so copying, the shared list.
    for (QAction* a : qAsConst(m_levelActions))
        detail->addAction(a, Qt::ToolButtonTextOnly);
    detail->hide();
}

void ViewCommands::fillZoomGroup(RibbonGroup* group, QMenu* zoomMenu)
{
    // Call this once for a group: the actions are local and nothing records that the group is
    // filled, so a second call would add another set of buttons and keys.
    QWidget* window = this->window();
    group->setIcon(resourceIcon(groupHomeIcon(QStringLiteral("4_zoom.png"))));
    SkinIcon::set(group, QStringLiteral(":/home/image32/home/4_zoom.png"));
    group->setControlsCentering(true);
    group->setTitle(tr("Zoom"));

    QAction* zoom = makeViewAction(window, QStringLiteral("4_zoom.png"), tr("Zoom"),
                               tr("Open the zoom menu to specify the zoom level of the page. <br />"
                                  "                                you can also use the zoom control in the status "
                                  "bar at the bottom of the window to quickly zoom the document."));
    SkinIcon::setReloadedInMenus(zoom, largeHomeIcon(QStringLiteral("4_zoom.png")));
    // The button only opens the menu it was given; the zoom levels are handled by that menu's
    // owner.
    group->addAction(zoom, Qt::ToolButtonTextUnderIcon, zoomMenu, QToolButton::InstantPopup,
                     largeHomeIcon(QStringLiteral("4_zoom.png")));

    QAction* whole = makeViewAction(window, QStringLiteral("4_whole-page.png"), tr("Whole Page"),
                                tr("The map matches the size of the window."));
    SkinIcon::setReloadedInMenus(whole, largeHomeIcon(QStringLiteral("4_whole-page.png")));
    setKeys(whole, QStringLiteral("MapFitWholePage"));
    // Fitting the map to the window is the window's command.
    CommandEntries* entries = frame().get<CommandEntries>();
    // The order counts: setKeys has put the keys on the action, bind connects the action to the
    // command, and bindKeys then copies the keys to the window, where they trigger the action. If
    // the command does not exist, neither keys nor button are added.
    if (entries && entries->bind(whole, QStringLiteral("MapFitWholePage"))) {
        bindKeys(window, this, whole, QStringLiteral("MapFitWholePage"));
        group->addAction(whole, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                         largeHomeIcon(QStringLiteral("4_whole-page.png")));
    }

    QAction* width = makeViewAction(window, QStringLiteral("4_page-width.png"), tr("Page Width"),
                                tr("The map matches the width of the window."));
    SkinIcon::setReloadedInMenus(width, largeHomeIcon(QStringLiteral("4_page-width.png")));
    setKeys(width, QStringLiteral("MapFitPageWidth"));
    // The same steps as for Whole Page, tested separately, so either button can be present without
    // the other.
    if (entries && entries->bind(width, QStringLiteral("MapFitPageWidth"))) {
        bindKeys(window, this, width, QStringLiteral("MapFitPageWidth"));
        group->addAction(width, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                         largeHomeIcon(QStringLiteral("4_page-width.png")));
    }
}
