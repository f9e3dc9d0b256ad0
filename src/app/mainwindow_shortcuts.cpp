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
        const char* id;
        std::function<void()> run;
    };
    const Key keys[] = {
        {"SwitchDoc", [this] { commands<DocumentCommands>()->switchDocument(); }},
        {"CloseDoc", [this] { commands<DocumentCommands>()->closeCurrentDoc(); }},
        {"CloseDocAll", [this] { commands<DocumentCommands>()->closeAllDoc(); }},
        {"SaveAll", [this] { commands<DocumentCommands>()->saveAllDoc(); }},
        {"SaveAs",
         [this] {
             if (m_parts->tabStrip)
                 m_parts->tabStrip->saveAs();
         }},
        // Commands of other folders that have no action of their own.
        {"CopyToSubTopic", {}}, {"MapZoomNormal", {}}, {"MapZoomPlus", {}}, {"MapZoomSubtract", {}},
        {"FontBold", {}}, {"FontItalic", {}}, {"FontUnderline", {}}, {"FontSizePlus", {}},
        {"FontSizeSubtract", {}}, {"FontColor", {}},
    };
    GCustomShortcut* table = GCustomShortcut::instance();
    CommandEntries* entries = m_parts->commandEntries;
    QSet<QKeySequence> carried = commands<ShortcutCommands>()->windowKeys();
    for (const Key& k : keys) {
        const QString id = QString::fromLatin1(k.id);
        // Other windows (full screen) run the command by its id.
        if (k.run && entries && !entries->hasCommand(id))
            entries->addCommand(id, this, k.run);
        if (!entries || !entries->hasCommand(id))
            continue;
        // Each key of the command from the key table, at its place in the
        // command's keys so a changed key follows.
        const QList<QKeySequence> bound = entries->keys(id);
        for (int index = 0; index < bound.size(); ++index) {
            if (carried.contains(bound.at(index)))
                continue;
            carried.insert(bound.at(index));
            auto* sc = new QShortcut(bound.at(index), this);
            sc->setContext(Qt::WindowShortcut);
            sc->setObjectName(id + QStringLiteral("-Key"));
            connect(sc, &QShortcut::activated, entries, [entries, id] { entries->run(id); });
            table->registerShortcut(sc, id, index);
        }
    }
    // Ctrl+Q quits as on every desktop; closing asks to save first.
    const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
    if (!carried.contains(quitKey)) {
        auto* quit = new QShortcut(quitKey, this);
        quit->setContext(Qt::WindowShortcut);
        quit->setObjectName(QStringLiteral("Quit-Key"));
        connect(quit, &QShortcut::activated, this, &MainWindow::closeTheParogram);
    }
}



