// The Clipboard group of the Home page.
#include "EditCommands.h"
#include "NoDocumentActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

#include "CustomRClickMenu.h"
#include "FormatForEditing.h"
#include "GCustomShortcut.h"
#include "MdiView.h"
#include "HomeIcons.h"
#include "QtitanRibbon.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "ResourceIcon.h"

using namespace Qtitan;

namespace {
// Menu text: a tab and the first key, for the shortcut column of the menus.
void setMenuKeyText(QAction* action)
{
    // A first key of Ctrl+C gives "\tCtrl+C"; an action without keys gets the bare tab.
    action->setData(QStringLiteral("\t") + action->shortcut().toString(QKeySequence::NativeText));
}
} // namespace

// Makes one action whose object name is also the command name its keys are looked up by. With
// withKeys the action carries its own window-wide keys; without it the action gets no keys here
// and is only registered under the command.
QAction* EditCommands::makeClipboardAction(QWidget* window, const QString& text, const QString& icon,
                                           bool withKeys, const QString& toolTip, const QString& command)
{
    auto* action = new QAction(icon.isEmpty() ? QIcon() : resourceIcon(homeIcon(icon)), text, window);
    action->setObjectName(command);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    if (withKeys) {
        action->setShortcuts(GCustomShortcut::instance()->commandKeys(command));
        action->setShortcutContext(Qt::WindowShortcut);
        // Qt finds an action's shortcut through the widgets the action was added to, so this ties
        // the keys to the window and not just to the ribbon or menu showing the action.
        window->addAction(action);
        // Reads the action's first shortcut, so it has to follow setShortcuts.
        setMenuKeyText(action);
    }
    // The custom-key table may replace the keys; the special paste is only recorded.
    if (!withKeys)
        GCustomShortcut::instance()->registerAction(action, command);
    else
        GCustomShortcut::instance()->applyActionShortcut(action, command);
    return action;
}

// Runs as the filler of the "home.clipboard" group and creates the Paste, Cut and Copy actions
// that updateActionStates later enables.
void EditCommands::fillClipboardGroup(RibbonGroup* group)
{
    group->setTitle(tr("Clipboard"));
    group->setObjectName(QStringLiteral("groupClipboard"));
    group->setControlsCentering(true);

    QWidget* window = this->window();
    m_actionPaste = makeClipboardAction(window, tr("Paste"), QStringLiteral("1_paste.png"), true,
                               tr("Insert clipboard contents."), QStringLiteral("Paste"));
    // Paste starts disabled, as do Cut and Copy below, until updateActionStates has looked at the
    // clipboard and the selection.
    m_actionPaste->setEnabled(false);
    connect(m_actionPaste, &QAction::triggered, this, &EditCommands::pasteSlot);
    noDocumentActions()->add(m_actionPaste);

    m_actionPasteSpecial = makeClipboardAction(window, tr("Paste Special..."), QString(), false, QString(),
                                      QStringLiteral("PasteSpecial"));
    // This action has no keys of its own to read, so the menu text comes from the shortcut table;
    // the key itself belongs to the QShortcut made at the end.
    m_actionPasteSpecial->setData(QStringLiteral("\t") + GCustomShortcut::instance()->shortcutText(QStringLiteral("PasteSpecial")));
    connect(m_actionPasteSpecial, &QAction::triggered, this, &EditCommands::pasteSpecial);

    auto* pasteMenu = new CustomRClickMenu(window);
    pasteMenu->setObjectName(QStringLiteral("pasteMenu"));
    pasteMenu->setDataAsShortcut(true);
    // The width follows the screen scale: a factor of 1.5 gives 375.
    pasteMenu->setMinimumWidth(int(250 * UnitUtil::dpiScale96()));
    pasteMenu->addAction(m_actionPaste);
    pasteMenu->addAction(m_actionPasteSpecial);
    // The button itself pastes; its arrow opens the menu with both paste entries.
    group->addAction(m_actionPaste, Qt::ToolButtonTextUnderIcon, pasteMenu, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_paste.png")));

    m_actionCut = makeClipboardAction(window, tr("Cut"), QStringLiteral("1_cut.png"), true,
                             tr("Cut the selection and put it on the clipboard."), QStringLiteral("Cut"));
    m_actionCut->setEnabled(false);
    connect(m_actionCut, &QAction::triggered, this, &EditCommands::cutSlot);
    group->addAction(m_actionCut, Qt::ToolButtonTextBesideIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_cut.png")));

    m_actionCopy = makeClipboardAction(window, tr("Copy"), QStringLiteral("1_copy.png"), true,
                              tr("Copy the selection and put in on the clipboard."), QStringLiteral("Copy"));
    m_actionCopy->setEnabled(false);
    connect(m_actionCopy, &QAction::triggered, this, &EditCommands::copySlot);
    group->addAction(m_actionCopy, Qt::ToolButtonTextBesideIcon, nullptr, QToolButton::MenuButtonPopup,
                     largeHomeIcon(QStringLiteral("1_copy.png")));

    // Format Painter and the recent text colour key.
    if (FormatForEditing* format = frame().get<FormatForEditing>())
        format->createFormatPainterEntries(group);

    // Paste follows what other programs put on the clipboard.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            // The kept answer is dropped before the update is requested. In the other order
            // updateActionStates would reuse the old answer and Paste would lag behind the
            // clipboard.
            m_pasteKnown = false;
            frame().updateActionStates(0x1);
        });

    // Paste special from the keyboard, while the canvas has the keys.
    MdiView* view = frame().mdiView();
    // Without a view or its input anchor at this moment no keyboard shortcut is made, and Paste
    // Special is reached through the menu.
    if (view && view->inputAnchor()) {
        // value(0) yields an empty key sequence when the command has no keys, so the shortcut is
        // still created and registered but no key triggers it.
        auto* special = new QShortcut(GCustomShortcut::instance()->commandKeys(QStringLiteral("PasteSpecial")).value(0),
                                      view->inputAnchor());
        // Limits the key to the moments when the anchor itself has the focus, so the same keys
        // pressed in another widget of the window do not open the dialog.
        special->setContext(Qt::WidgetShortcut);
        connect(special, &QShortcut::activated, this, &EditCommands::pasteSpecial);
        GCustomShortcut::instance()->registerShortcut(special, QStringLiteral("PasteSpecial"));
    }
}
