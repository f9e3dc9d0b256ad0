// Main window: window shortcuts of commands without an action of their own,
// generic shortcuts of user-keyed commands, and the small slots behind them.
#include "MainWindow.h"
#include "FrameParts.h"
#include "OutlineCommands.h"

#include "FormatCommands.h"
#include "DKFontSettingPage.h"
#include "EditCommands.h"
#include "DocumentCommands.h"

#include "CommandEntries.h"
#include "GCustomShortcut.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "RibbonStatusBar.h"
#include "ShortcutCommands.h"
#include "ViewCommands.h"

#include <QAction>
#include <QShortcut>

void MainWindow::createDocumentShortcuts()
{
    struct Key
    {
        QKeySequence key;
        const char* id;
        int index;
        std::function<void()> run;
    };
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), "SwitchDoc", 0, [this] { commands<DocumentCommands>()->switchDocument(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), "CopyToSubTopic", 0, [this] { commands<EditCommands>()->copyInsertSlot(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F4), "CloseDoc", 0, [this] { commands<DocumentCommands>()->closeCurrentDoc(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_W), "CloseDoc", 1, [this] { commands<DocumentCommands>()->closeCurrentDoc(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4), "CloseDocAll", 0, [this] { commands<DocumentCommands>()->closeAllDoc(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "SaveAll", 0, [this] { commands<DocumentCommands>()->saveAllDoc(); }},
        {QKeySequence(Qt::Key_F12), "SaveAs", 0,
         [this] {
             if (m_parts->tabStrip)
                 m_parts->tabStrip->saveAs();
         }},
        {QKeySequence(Qt::CTRL | Qt::Key_0), "MapZoomNormal", 0, [this] { commands<ViewCommands>()->zoomToHundred(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), "MapZoomPlus", 0, [this] { commands<ViewCommands>()->zoomPlus(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), "MapZoomPlus", 0, [this] { commands<ViewCommands>()->zoomPlus(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), "MapZoomSubtract", 0, [this] { commands<ViewCommands>()->zoomMinus(); }},
        {QKeySequence(QKeySequence::Bold), "FontBold", 0, [this] { commands<FormatCommands>()->shortCutTextBold(); }},
        {QKeySequence(QKeySequence::Italic), "FontItalic", 0, [this] { commands<FormatCommands>()->shortCutTextItalic(); }},
        {QKeySequence(QKeySequence::Underline), "FontUnderline", 0, [this] { commands<FormatCommands>()->shortCutTextUnderline(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), "FontSizePlus", 0, [this] { commands<FormatCommands>()->shortCutPlusFontSize(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma), "FontSizeSubtract", 0,
         [this] { commands<FormatCommands>()->shortCutReduceFontSize(); }},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), "FontColor", 0, [this] { commands<FormatCommands>()->recentFontColorClicked(); }},
    };
    GCustomShortcut* table = GCustomShortcut::instance();
    CommandEntries* entries = m_parts->commandEntries;
    for (const Key& k : keys) {
        const QString id = QString::fromLatin1(k.id);
        // Other windows (full screen) run the command by its id.
        if (entries && !entries->hasCommand(id))
            entries->addCommand(id, this, k.run);
        QString custom;
        const QKeySequence bound = table->customKey(id, k.index, &custom)
            ? QKeySequence::fromString(custom, QKeySequence::PortableText)
            : k.key;
        if (!bound.isEmpty() && commands<ShortcutCommands>()->windowCarriesKey(bound))
            continue;
        auto* sc = new QShortcut(k.key, this);
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(id + QStringLiteral("-Key"));
        const std::function<void()> run = k.run;
        connect(sc, &QShortcut::activated, this, [run] { run(); });
        table->registerShortcut(sc, id, k.index);
    }
    // Ctrl+Q quits as on every desktop; closing asks to save first.
    const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
    if (!commands<ShortcutCommands>()->windowCarriesKey(quitKey)) {
        auto* quit = new QShortcut(quitKey, this);
        quit->setContext(Qt::WindowShortcut);
        quit->setObjectName(QStringLiteral("Quit-Key"));
        connect(quit, &QShortcut::activated, this, &MainWindow::closeTheParogram);
    }
}



