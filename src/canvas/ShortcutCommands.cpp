// Commands without a ribbon entry of their own that take a custom key, and
// the window shortcuts that carry such keys.
#include "ShortcutCommands.h"

#include <algorithm>

#include <QAction>
#include <QSet>
#include <QShortcut>
#include <QWidget>

#include "CommandEntries.h"
#include "GCustomShortcut.h"
#include "MdiView.h"

namespace {

// Commands without a ribbon entry of their own that take a custom key; their
// owners add them to the command table.
const char* const kCommands[] = {
    "ExportPicture", "ExportPDF", "ExportHtml", "ExportSVG", "ExportWord", "ExportExcel", "ExportPPT",
    "ExportMDManager", "ExportEverNote", "ExportYouDaoNote", "FindTag", "FindNoteComment", "SwitchPage",
    "SelectReverse", "TravelCurTopic", "TravelCurBranch", "CreateSlideAuto", "CreateSlidePage",
    "CreateCustomTheme", "MarkManager", "ShowGanttPanel", "ShowFormatPanel", "InsertLatexFormula", "DeleteSelect",
};

} // namespace

QStringList shortcutCommandIds()
{
    QStringList ids;
    for (const char* id : kCommands)
        ids << QLatin1String(id);
    return ids;
}

bool ShortcutCommands::takesShortcutCommand(const QString& id) const
{
    for (const char* c : kCommands)
        if (id == QLatin1String(c))
            return true;
    return false;
}

void ShortcutCommands::shortcutActivated()
{
    if (auto* shortcut = qobject_cast<QShortcut*>(sender()))
        runShortcutCommand(shortcut->whatsThis());
}

void ShortcutCommands::runShortcutCommand(const QString& id)
{
    // Keys restored to their defaults in this run: the old custom keys do nothing any more.
    if (GCustomShortcut::instance()->resetMarker() == QLatin1String("resetCustomShort") || !takesShortcutCommand(id))
        return;
    if (id == QLatin1String("SelectReverse")) {
        if (MdiView* view = frame().mdiView())
            view->selectAllShapes(13);
        return;
    }
    // A command whose part of the program is not built in is logged.
    CommandEntries* entries = frame().get<CommandEntries>();
    if (!entries || !entries->run(id))
        qWarning("The command %s is not in this program.", qPrintable(id));
}

QSet<QKeySequence> ShortcutCommands::windowKeys() const
{
    // Two window shortcuts on one key run neither, even if one is only
    // disabled for now: the key stays with its first owner.
    QWidget* window = this->window();
    QSet<QKeySequence> keys;
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (!s->key().isEmpty() && s->context() != Qt::WidgetShortcut && s->parentWidget()
            && s->parentWidget()->window() == window)
            keys.insert(s->key());
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->shortcutContext() == Qt::WidgetShortcut || a->shortcuts().isEmpty())
            continue;
        const QList<QWidget*> widgets = a->associatedWidgets();
        if (std::any_of(widgets.cbegin(), widgets.cend(), [window](QWidget* w) { return w->window() == window; }))
            for (const QKeySequence& key : a->shortcuts())
                keys.insert(key);
    }
    return keys;
}

void ShortcutCommands::createCommandShortcuts()
{
    static const QStringList drawingTools = {"LaserPointer", "ColorPencil", "FullDrawRect", "FullDrawEllipes",
                                             "FullDrawArrow", "FullEraser",  "EraseAllTraces"};
    GCustomShortcut* table = GCustomShortcut::instance();
    const ShortcutTable current = table->currentTable();
    QSet<QKeySequence> carried = windowKeys();
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const QString& id = it.key();
        const ShortcutEntry& e = it.value();
        if (!e.canSet || !e.enabled || e.tmpAction || e.keys.isEmpty() || e.keys.first().isEmpty())
            continue;
        if (drawingTools.contains(id) || (id == QLatin1String("SelectSameType") && !GCustomShortcut::isHomeMarket()))
            continue;
        if (table->isRegistered(id) || id == QLatin1String("ActivationWindow") || e.conflict || e.hotConflict
            || !takesShortcutCommand(id))
            continue;
        const QKeySequence key = QKeySequence::fromString(e.keys.first(), QKeySequence::PortableText);
        if (carried.contains(key))
            continue;
        carried.insert(key);
        auto* sc = new QShortcut(key, window());
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(id + QStringLiteral("-Key"));
        connect(sc, &QShortcut::activated, this, &ShortcutCommands::shortcutActivated);
        table->registerShortcut(sc, id, 0);
        table->setResetMarker(QString());
    }
}
