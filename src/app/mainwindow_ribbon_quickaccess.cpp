/*
 * Builds the quick access bar and keeps three things in step: the buttons shown, the configured
 * list of command names and the window shortcuts that stand in for hidden buttons. A fixed table
 * supplies six commands, whose names link them to the shortcut table and to the command entries
 * that run them; Export and Import are built apart with their own handlers. Buttons can also be
 * hidden for a while, remembered in a bit mask without touching the configured list. The bar must
 * be created first, because the other methods work on the actions made then.
 */
#include "MainWindow.h"
#include "FrameParts.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "EditCommands.h"
#include "ExportCommands.h"
#include "ShareCommands.h"
#include "GalleryItemUndo.h"
#include "GalleryMenu.h"
#include "CommandEntries.h"
#include "GCustomShortcut.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXView.h"
#include "RuningLog.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetGalleryUndo.h"
#include "SkinIcon.h"

using namespace Qtitan;

// Static, so the windows share it: it holds the button from the latest showQuickAccessExport call
// and turns null by itself when that widget is destroyed.
QPointer<QWidget> MainWindow::s_quickExportButton;

namespace {

// The area numbers go to themeIcon for the picture and to imageFolder for the matching path.
constexpr int HomeArea = 0;
constexpr int BackstageArea = 2;

// One row per command. createQuickAccess pairs the rows with its list of action members by
// position, so a row added or moved here needs the same change there.
struct QuickCommand
{
    const char* name;
    const char* text;
    const char* icon;
    int area;
    // Null means that no tooltip is set, and QAction then falls back to its text, as for Undo.
    const char* toolTip;
    // The state right after creation: Undo, Redo, Save and Print start disabled, New and Open
    // enabled.
    bool enabled;
    int outlineBit;
};

// Undo, Redo, New, Open, Save, Print; the command table runs them by name.
const QuickCommand kCommands[] = {
    {"Undo", QT_TRANSLATE_NOOP("MainWindow", "Undo"), "2_undo.png", HomeArea, nullptr,
     false, 1},
    {"Redo", QT_TRANSLATE_NOOP("MainWindow", "Redo"), "2_redo.png", HomeArea,
     QT_TRANSLATE_NOOP("MainWindow", "Redo the previously undone action."), false, 2},
    {"New", QT_TRANSLATE_NOOP("MainWindow", "New"), "2_newAdd.png", HomeArea,
     QT_TRANSLATE_NOOP("MainWindow", "Create a new document."), true, 4},
    {"Open", QT_TRANSLATE_NOOP("MainWindow", "Open"), "1_open.png", HomeArea,
     QT_TRANSLATE_NOOP("MainWindow", "Open an existing document."), true, 8},
    {"Save", QT_TRANSLATE_NOOP("MainWindow", "Save"), "2_save.png", HomeArea,
     QT_TRANSLATE_NOOP("MainWindow", "Save the active document."), false, 0},
    {"Print", QT_TRANSLATE_NOOP("MainWindow", "Print"), "2_print.png", HomeArea,
     QT_TRANSLATE_NOOP("MainWindow", "Print the active document."), false, 32},
};

// The command's keys, from the shortcut table.
QList<QKeySequence> commandKeys(const QuickCommand& c)
{
    return GCustomShortcut::instance()->commandKeys(QString::fromLatin1(c.name));
}

// Returns null for a name outside the table. showQuickAction uses this to tell the table's
// commands from Export and Import.
const QuickCommand* findCommand(const QString& name)
{
    for (const QuickCommand& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Gives the image32 folder used for the recorded icon path. Any area other than the backstage one
// counts as home, so a new area needs a case here.
QString imageFolder(int area)
{
    return area == BackstageArea ? QStringLiteral(":/backstage/image32/backstage/")
                                 : QStringLiteral(":/home/image32/home/");
}

} // namespace

void MainWindow::createQuickAccessBar()
{
    createQuickAccess();
}

// Finds a bar action by its command name. Actions that do not exist are skipped, and an unknown
// name gives null, so callers have to test the result.
QAction* MainWindow::quickAccessAction(const QString& name) const
{
    const QList<QAction*> all = {m_parts->actionUndo, m_parts->actionRedo, m_parts->actionNew,    m_parts->actionOpen,
                                 m_parts->actionSave, m_parts->actionPrint, m_parts->actionExport, m_parts->actionImport};
    for (QAction* a : all)
        if (a && RibbonQuickAccessBar::commandName(a) == name)
            return a;
    return nullptr;
}

// Creates the table's commands, applies the configured visibility, then adds Export and Import and
// two window shortcuts. If the ribbon has no quick access bar it stops before creating anything,
// the shortcuts included.
void MainWindow::createQuickAccess()
{
    RibbonQuickAccessBar* bar = ribbonBar()->quickAccessBar();
    if (!bar)
        return;
    bar->setSeparatorText(tr("Customize Quick Access Toolbar"));
    m_parts->actionCustomize = bar->actionCustomizeButton();
    if (m_parts->actionCustomize)
        m_parts->actionCustomize->setToolTip(tr("Customize quick access toolbar."));
    connect(bar, &RibbonQuickAccessBar::showQuickAction, this, &MainWindow::showQuickAction);
    RuningLog::log(QStringLiteral("CURRENT_PATH=") + QCoreApplication::applicationDirPath());

    // Same order as the rows of kCommands: index i takes row i, and both loops run over these six.
    // A mismatch would put a command into the wrong member.
    QAction** commandActions[] = {&m_parts->actionUndo, &m_parts->actionRedo, &m_parts->actionNew, &m_parts->actionOpen, &m_parts->actionSave, &m_parts->actionPrint};
    for (int i = 0; i < 6; ++i) {
        const QuickCommand& c = kCommands[i];
        QAction* a = bar->addAction(themeIcon(c.area, QString::fromLatin1(c.icon)), tr(c.text));
        *commandActions[i] = a;
        SkinIcon::set(a, imageFolder(c.area) + QString::fromLatin1(c.icon));
        if (c.toolTip)
            a->setToolTip(tr(c.toolTip));
        a->setEnabled(c.enabled);
        const QString name = QString::fromLatin1(c.name);
        // The data holds the menu key text; the bar lists the command by its name.
        RibbonQuickAccessBar::setCommandName(a, name);
        a->setShortcuts(commandKeys(c));
        a->setShortcutContext(Qt::WindowShortcut);
        // A key changed in the shortcut table reaches the button at once.
        GCustomShortcut::instance()->applyActionShortcut(a, name);
        m_parts->commandEntries->bind(a, name);
    }

    // Undo history drop-down.
    m_parts->actionUndo->setMenu(commands<EditCommands>()->undoHistoryMenu());

    // Visibility from the configured list; a hidden command keeps its key
    // through a window shortcut (showQuickAction makes it).
    for (int i = 0; i < 6; ++i) {
        QAction* a = *commandActions[i];
        const QString name = RibbonQuickAccessBar::commandName(a);
        if (config().quickAccessCommands.contains(name)) {
            bar->setActionVisible(a, true);
        } else {
            bar->setActionVisible(a, false);
            config().quickAccessCommands.append(name);
            showQuickAction(name);
        }
    }

    // Has to come before fillQuickExportMenu, which returns without doing anything while the menu
    // does not exist.
    createQuickExport(bar);
    fillQuickExportMenu();

    m_parts->actionImport = bar->addAction(themeIcon(BackstageArea, QStringLiteral("15_import.png")), tr("Import"));
    SkinIcon::set(m_parts->actionImport, QStringLiteral(":/backstage/image32/backstage/15_import.png"));
    m_parts->actionImport->setToolTip(tr("Import the active document."));
    m_parts->actionImport->setData(QStringLiteral("Import"));
    connect(m_parts->actionImport, &QAction::triggered, this, &MainWindow::jumpToBackstageImport);
    bar->setActionVisible(m_parts->actionImport, config().quickAccessCommands.contains(QStringLiteral("Import")));

    ribbonBar()->showQuickAccess(true);

    // value(0) gives an empty key sequence if the table has no key for this command. The shortcut
    // then exists without a key, where at(0) would fail on the empty list.
    auto* copyLog = new QShortcut(GCustomShortcut::instance()->commandKeys(QStringLiteral("CopyRunningLog")).value(0), this);
    copyLog->setObjectName(QStringLiteral("CopyRunningLog"));
    copyLog->setContext(Qt::WindowShortcut);
    connect(copyLog, &QShortcut::activated, this, &MainWindow::copyRuningLog);
    // This key is written out here and does not come from the shortcut table.
    auto* glass = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Alt+F11")), this);
    glass->setObjectName(QStringLiteral("ChangeFuzzyglassColor"));
    glass->setContext(Qt::WindowShortcut);
    connect(glass, &QShortcut::activated, this, &MainWindow::changeFuzzyglassColor);
}

// Creates the Export button, disabled at first, and its still empty menu. The entries are added by
// fillQuickExportMenu, and a click on the button goes to toggleQuickExportMenu.
void MainWindow::createQuickExport(RibbonQuickAccessBar* bar)
{
    const QString icon = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/2_export.png")
                                                    : QStringLiteral(":/home/image/home/2_export.png");
    m_parts->actionExport = bar->addAction(QIcon(icon), tr("Export"));
    m_parts->actionExport->setEnabled(false);
    SkinIcon::set(m_parts->actionExport, QStringLiteral(":/home/image32/home/2_export.png"));

    m_parts->quickExportMenu = new CustomRClickMenu(this, 30, 9);
    m_parts->quickExportMenu->setObjectName(QStringLiteral("quickExportMenu"));
    m_parts->quickExportMenu->setIconColumn(true);
    m_parts->quickExportMenu->setLargeItems(true);   // the two-line Publish and Share entries
    connect(m_parts->quickExportMenu, &QMenu::aboutToShow, this,
            []() { DataFormat::data_event2("Export", "SL050_Export_dropdown"); });
    m_parts->actionExport->setMenu(m_parts->quickExportMenu);
    m_parts->actionExport->setData(QStringLiteral("Export"));
    connect(m_parts->actionExport, &QAction::triggered, this, &MainWindow::toggleQuickExportMenu);
    bar->setActionVisible(m_parts->actionExport, config().quickAccessCommands.contains(QStringLiteral("Export")));
}

// The place of the menu from the window's corner: a window at (100, 50) with a scale of 1 gives
// (397, 76). At 1.5 the offsets become 445.5 and 39, so the result is (545, 89) after cutting to
// whole pixels.
QPoint MainWindow::quickExportMenuPos() const
{
    const int x = pos().x();
    const int y = pos().y();
    const double d = UnitUtil::dpiScale();
    // Left of the screen both offsets are measured from x, the vertical one too.
    if (x < 0)
        return QPoint(int((297 - x) * d + x), int((26 - x) * d + y));
    return QPoint(int(x + 297 * d), int(y + 26 * d));
}

// A second click closes the menu. popup returns at once instead of waiting for a choice, so the
// entries act through their own handlers.
void MainWindow::toggleQuickExportMenu()
{
    if (!m_parts->quickExportMenu)
        return;
    if (m_parts->quickExportMenu->isVisible())
        m_parts->quickExportMenu->hide();
    else
        m_parts->quickExportMenu->popup(quickExportMenuPos());
}

void MainWindow::fillQuickExportMenu()
{
    if (!m_parts->quickExportMenu)
        return;
    // Emptying the menu first lets the method run again without doubling the entries.
    m_parts->quickExportMenu->clear();
    const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/")
                                                      : QStringLiteral(":/home/image/home/");
    // Adds an entry that sends its usage events and then starts the export. The outer function may
    // use the local folder by reference because it is called only within this method, but the
    // click handler runs later and so copies the index and the events.
    auto exportEntry = [&](const QString& text, const char* icon, int index, std::function<void()> events) {
        QAction* a = m_parts->quickExportMenu->addAction(QIcon(folder + QLatin1String(icon)), text);
        SkinIcon::setReloadedInMenus(a, QStringLiteral(":/home/image32/home/") + QLatin1String(icon));
        connect(a, &QAction::triggered, this, [this, index, events]() {
            events();
            commands<ExportCommands>()->exportFormat(index);
        });
    };
    // The index is what exportFormat receives, not the place in the menu: PDF comes first with 1
    // and Graphics second with 0.
    exportEntry(tr("PDF"), "2_outPdf.png", 1, []() {
        DataFormat::data_event2("Export", "SL053_Export_PDF", "Quick_Export");
        DataFormat::data_eventShence("S_Export", "S_Export_Type", "PDF Mindmap", "S_Export_Method", "Quick_Export");
    });
    exportEntry(tr("Graphics"), "2_outPic.png", 0, []() {
        DataFormat::data_event2("Export", "SL052_Export_Graphics", "Quick_Export");
        DataFormat::data_eventShence("S_Export", "S_Export_Type", "Graphics", "S_Export_Method", "Quick_Export");
    });
    QAction* more = m_parts->quickExportMenu->addAction(tr("More formats"));
    connect(more, &QAction::triggered, this, &MainWindow::jumpToBackstageExport);
    m_parts->quickExportMenu->addSeparator();
    // The line break splits the text into a title and a description, which is what the large items
    // of this menu are for.
    exportEntry(tr("Publish\nPublish the map to the community to share your knowledge with the world."),
                "2_publish.png", 2, []() {
                    DataFormat::data_event2("Publish", "SL045_Publish", "Publish_from_Export");
                    DataFormat::data_eventShence("S_Publish", "S_Publish_Method", "On_Left");
                });
    exportEntry(tr("Share\nShare the map to Facebook and Twitter, etc."), "2_share.png", 3, []() {
        DataFormat::data_event2("Share", "SL048_Share", "Share_from_Export");
        DataFormat::data_eventShence("S_Share", "S_Share_Method", "On_Left");
    });
}

// Switches a name in the configured list: present is removed, absent is appended. Two calls
// restore the membership but may move the name to the end.
void MainWindow::quickDb(const QString& name)
{
    // A reference, so the change lands in the settings directly.
    QStringList& shown = config().quickAccessCommands;
    const int at = shown.indexOf(name);
    if (at >= 0)
        shown.removeAt(at);
    else
        shown.append(name);
}

void MainWindow::showQuickAction(const QString& name)
{
    if (const QuickCommand* c = findCommand(name)) {
        quickDb(name);
        // Tested after the switch, so a missing name means that the command has just been hidden.
        if (!config().quickAccessCommands.contains(name)) {
            // Off the bar: the key keeps working through a window shortcut (a custom key replaces it);
            // the further keys of the command get plain shortcuts of the same name.
            const QList<QKeySequence> keys = commandKeys(*c);
            for (int i = 0; i < keys.size(); ++i) {
                auto* shortcut = new QShortcut(keys.at(i), this);
                shortcut->setContext(Qt::WindowShortcut);
                m_parts->commandEntries->bind(shortcut, name);
                // The first key is registered with the shortcut table, so a change there can reach
                // it. The further ones are not.
                if (i == 0)
                    GCustomShortcut::instance()->registerShortcut(shortcut, name, 0);
                // The name is how the loop at the end finds the shortcuts that belong to a
                // command.
                shortcut->setObjectName(name);
                m_parts->quickShortcuts.append(shortcut);
            }
            // Leaves before the loop below, which would delete the shortcuts just made.
            return;
        }
    } else if (name == QLatin1String("Export") || name == QLatin1String("Import")) {
        quickDb(name);
        return;
    }
    // Back on the bar: its button has the keys again, so the window shortcuts go.
    for (int i = m_parts->quickShortcuts.size() - 1; i >= 0; --i)
        if (m_parts->quickShortcuts.at(i) && m_parts->quickShortcuts.at(i)->objectName() == name)
            delete m_parts->quickShortcuts.takeAt(i);
}

// Hides the buttons that are visible now and notes each one in the mask. Those the user had
// already hidden get no bit and so stay hidden afterwards. With just Undo and Print showing, the
// mask becomes 1 + 32 = 33. The configured list is not changed.
void MainWindow::hideQuickAccessActions()
{
    RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr;
    if (!bar)
        return;
    // Save is not in this list, so its button is left as it is. Each bit must stay the same as in
    // showOutlineHiddenQuickAccess.
    const QList<QPair<QAction*, int>> commands = {{m_parts->actionUndo, 1},   {m_parts->actionRedo, 2},   {m_parts->actionNew, 4},
                                                  {m_parts->actionOpen, 8},   {m_parts->actionPrint, 32}, {m_parts->actionExport, 64},
                                                  {m_parts->actionImport, 128}};
    for (const auto& c : commands) {
        if (c.first && bar->isActionVisible(c.first)) {
            bar->setActionVisible(c.first, false);
            // Bits are added to the mask, so a second call while the buttons are hidden keeps what
            // the first one noted.
            m_parts->outlineQuickAccessMask |= c.second;
        }
    }
    if (m_parts->actionCustomize)
        m_parts->actionCustomize->setVisible(false);
}

// Undoes hideQuickAccessActions: a mask of 33 brings back Undo and Print and leaves the others
// alone.
void MainWindow::showOutlineHiddenQuickAccess()
{
    RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr;
    if (!bar)
        return;
    const QList<QPair<QAction*, int>> commands = {{m_parts->actionUndo, 1},   {m_parts->actionRedo, 2},   {m_parts->actionNew, 4},
                                                  {m_parts->actionOpen, 8},   {m_parts->actionPrint, 32}, {m_parts->actionExport, 64},
                                                  {m_parts->actionImport, 128}};
    for (const auto& c : commands)
        if (c.first && (m_parts->outlineQuickAccessMask & c.second))
            bar->setActionVisible(c.first, true);
    // Cleared after use, so a further call without a new hiding brings no button back.
    m_parts->outlineQuickAccessMask = 0;
    if (m_parts->actionCustomize)
        m_parts->actionCustomize->setVisible(true);
}

// Makes sure that the Save button is on the bar and returns its widget. The result is null if
// there is no bar or no Save action, so callers have to test it.
QWidget* MainWindow::showQuickAccessSave()
{
    RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr;
    if (!bar || !m_parts->actionSave)
        return nullptr;
    if (!bar->isActionVisible(m_parts->actionSave)) {
        bar->setActionVisible(m_parts->actionSave, true);
        // The button can be hidden while its name is still listed, so the name is checked first to
        // avoid a double entry.
        if (!config().quickAccessCommands.contains(QStringLiteral("Save")))
            config().quickAccessCommands.append(QStringLiteral("Save"));
        for (int i = 0; i < m_parts->quickShortcuts.size(); ++i) {
            if (m_parts->quickShortcuts.at(i)->objectName() == QLatin1String("Save")) {
                delete m_parts->quickShortcuts.takeAt(i);
                break;
            }
        }
    }
    return bar->widgetForAction(m_parts->actionSave);
}

// The counterpart for Export. It leaves the widget in s_quickExportButton instead of returning it,
// and has no shortcut to remove because showQuickAction makes none for Export.
void MainWindow::showQuickAccessExport()
{
    RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr;
    if (!bar || !m_parts->actionExport)
        return;
    if (!bar->isActionVisible(m_parts->actionExport)) {
        bar->setActionVisible(m_parts->actionExport, true);
        if (!config().quickAccessCommands.contains(QStringLiteral("Export")))
            config().quickAccessCommands.append(QStringLiteral("Export"));
    }
    // Set even if the button was visible already, so the pointer refers to this window's button
    // after the call.
    s_quickExportButton = bar->widgetForAction(m_parts->actionExport);
}
