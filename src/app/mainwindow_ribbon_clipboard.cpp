// The Clipboard group of the Home page.
#include "MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

#include "CustomRClickMenu.h"
#include "FormatCommands.h"
#include "GCustomShortcut.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "HomeIcons.h"

using namespace Qtitan;

namespace {
// Picks the folder by image size: "1_cut.png" becomes ":/home/image32/home/1_cut.png" when
// isSmallImg() is true and ":/home/image/home/1_cut.png" otherwise.
QString iconPath(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/"))
        + file;
}

// Menu text: a tab and the first key, for the shortcut column of the menus.
void setMenuKeyText(QAction* action)
{
    // Ctrl+V is stored as a tab followed by "Ctrl+V". NativeText follows the platform, so the text
    // can look different on macOS. The shortcut must be set before this is called.
    action->setData(QStringLiteral("\t") + action->shortcut().toString(QKeySequence::NativeText));
}
} // namespace

// Makes the clipboard actions, puts them in a new ribbon group and connects the keys that have no
// button. The canvas view should exist before this runs, since the key for Paste Special is
// attached to its input widget and left out without one.
void MainWindow::createClipboardGroup(RibbonPage* page)
{
    if (!page)
        return;
    RibbonGroup* group = page->addGroup(QIcon(), tr("Clipboard"));
    group->setObjectName(QStringLiteral("groupClipboard"));
    group->setControlsCentering(true);

    // Shared recipe for the actions of the group. The command name serves both as object name and
    // as key in the custom-shortcut table. An empty icon, tip or key skips that part.
    auto makeAction = [this](const QString& text, const QString& icon, const QKeySequence& key,
                             const QString& toolTip, const QString& command) {
        auto* action = new QAction(icon.isEmpty() ? QIcon() : QIcon(iconPath(icon)), text, this);
        action->setObjectName(command);
        if (!toolTip.isEmpty())
            action->setToolTip(toolTip);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
            // A shortcut works only through a widget that holds the action. Adding it to the
            // window keeps the key alive while another ribbon page is shown.
            addAction(action);
            setMenuKeyText(action);
        }
        // The custom-key table may replace the keys; the special paste is only recorded.
        if (key.isEmpty())
            GCustomShortcut::instance()->registerAction(action, command);
        else
            GCustomShortcut::instance()->applyActionShortcut(action, command);
        return action;
    };

    m_actionPaste = makeAction(tr("Paste"), QStringLiteral("1_paste.png"), QKeySequence(Qt::CTRL + Qt::Key_V),
                               tr("Insert clipboard contents."), QStringLiteral("Paste"));
    m_actionPaste->setEnabled(false);
    connect(m_actionPaste, &QAction::triggered, this, &MainWindow::pasteSlot);

    m_actionPasteSpecial = makeAction(tr("Paste Special..."), QString(), QKeySequence(), QString(),
                                      QStringLiteral("PasteSpecial"));
    // The key text is written by hand because this action has no shortcut of its own. The key is
    // served by the QShortcut at the end of this function; setting it on the action as well could
    // make the key ambiguous, and Qt would then trigger neither normally.
    m_actionPasteSpecial->setData(QStringLiteral("\tCtrl+Alt+V"));
    connect(m_actionPasteSpecial, &QAction::triggered, this, &MainWindow::pasteSpecial);

    auto* pasteMenu = new CustomRClickMenu(this);
    pasteMenu->setObjectName(QStringLiteral("pasteMenu"));
    // Tells the menu to take the shortcut column from the action data, which is why both actions
    // carry a text starting with a tab.
    pasteMenu->setDataAsShortcut(true);
    // The width grows with the screen scale: at a factor of 1.5 it is 375 pixels.
    pasteMenu->setMinimumWidth(int(250 * UnitUtil::dpiScale96()));
    pasteMenu->addAction(m_actionPaste);
    pasteMenu->addAction(m_actionPasteSpecial);
    group->addAction(m_actionPaste, Qt::ToolButtonTextUnderIcon, pasteMenu, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_paste.png")));

    m_actionCut = makeAction(tr("Cut"), QStringLiteral("1_cut.png"), QKeySequence(Qt::CTRL + Qt::Key_X),
                             tr("Cut the selection and put it on the clipboard."), QStringLiteral("Cut"));
    m_actionCut->setEnabled(false);
    connect(m_actionCut, &QAction::triggered, this, &MainWindow::cutSlot);
    group->addAction(m_actionCut, Qt::ToolButtonTextBesideIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_cut.png")));

    m_actionCopy = makeAction(tr("Copy"), QStringLiteral("1_copy.png"), QKeySequence(Qt::CTRL + Qt::Key_C),
                              tr("Copy the selection and put in on the clipboard."), QStringLiteral("Copy"));
    m_actionCopy->setEnabled(false);
    connect(m_actionCopy, &QAction::triggered, this, &MainWindow::copySlot);
    group->addAction(m_actionCopy, Qt::ToolButtonTextBesideIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_copy.png")));

    auto* formatPainter = commands<FormatCommands>();
    // The window is the parent of this action, but FormatCommands keeps the pointer and handles
    // the click, so further use goes through formatPainterAction().
    formatPainter->setFormatPainterAction(makeAction(tr("Format Painter"), QStringLiteral("1_format.png"),
                                       QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_C),
                                       tr("Copy formatting from one place and apply to another."),
                                       QStringLiteral("FormatBrush")));
    formatPainter->formatPainterAction()->setEnabled(false);
    connect(formatPainter->formatPainterAction(), &QAction::triggered, formatPainter, &FormatCommands::formatPainterSlot);
    group->addAction(formatPainter->formatPainterAction(), Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_format.png")));

    // The most recent text colour, on a key of its own (no button).
    auto* recentColor = new QAction(tr("Text Recent Color"), this);
    recentColor->setObjectName(QStringLiteral("FontColor"));
    recentColor->setWhatsThis(QStringLiteral("FontColor"));
    recentColor->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_D));
    recentColor->setShortcutContext(Qt::WindowShortcut);
    // With no button or menu holding this action, the window is the only widget that can make its
    // key work.
    addAction(recentColor);
    connect(recentColor, &QAction::triggered, commands<FormatCommands>(), &FormatCommands::recentFontColorClicked);

    // Paste follows what other programs put on the clipboard.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { updateActionStates(0x100001); });

    // Paste special from the keyboard, while the canvas has the keys.
    if (m_mdiView && m_mdiView->inputAnchor()) {
        auto* special = new QShortcut(QKeySequence(Qt::CTRL + Qt::ALT + Qt::Key_V), m_mdiView->inputAnchor());
        // The key fires only while the input widget itself has the focus, so pressing it in
        // another field does not paste into the map.
        special->setContext(Qt::WidgetShortcut);
        connect(special, &QShortcut::activated, this, &MainWindow::pasteSpecial);
        // Registered under the same name as the menu action above, so both belong to one command
        // in the table.
        GCustomShortcut::instance()->registerShortcut(special, QStringLiteral("PasteSpecial"));
    }
}
