// Commands without a ribbon entry of their own that take a custom key, the
// window shortcuts that carry such keys, and the window's commands' keys in
// the full-screen window.
#include "ShortcutCommands.h"

#include <algorithm>

#include <QAction>
#include <QHash>
#include <QSet>
#include <QShortcut>
#include <QWidget>

#include "CommandEntries.h"
#include "GCustomShortcut.h"
#include "JXVersion.h"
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

// The full-screen window's keys of the window's commands: the commands that
// run on a map (not its panels, modes or slide shows), on their keys, run as
// the window runs them. Keys the canvas handles itself (editing, selection,
// topics) stay with it; `done` holds the commands the window's own tools took.
void ShortcutCommands::addFullScreenKeys(MdiView* view, QSet<QString>& done)
{
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    GCustomShortcut* table = GCustomShortcut::instance();
    CommandEntries* entries = frame().get<CommandEntries>();
    const auto addKeys = [view, table, &done](const QString& id, const std::function<void()>& run) {
        done.insert(id);
        for (const QKeySequence& key : table->commandKeys(id))
            view->addToolShortcut(key, run, id);
    };
    static const QStringList fixedHere = {"AddCallout", "SelectAll", "SelectSameType", "Find", "FontBold",
                                          "FontItalic", "FontUnderline", "FontSizePlus", "FontSizeSubtract",
                                          "FontColor", "MapZoomPlus", "MapZoomSubtract"};
    static const QStringList canvasOwn = {
        "SelectArrow", "SelectLevelFirst", "SelectLevelLast", "SelectMainIdea", "SelectOther", "SelectLvOther",
        "SelectSameLevel", "SelectNextLevel", "TopicMovePrior", "TopicMoveNext", "TopicMoveTop", "TopicMoveBottom",
        "CopyTopicUp", "CopyTopicDown", "Delete", "DeleteSelect", "MapFoldCentered", "EditCursorBegin",
        "EditSelectAll", "AddSecWeight", "MinusSecWeight", "HightTextCol", "ShowOutlinePanel", "ActivationWindow",
        "AddTopic", "AddTopicBefore", "AddSubTopic", "AddParentTopic"};
    const auto runsHere = [entries](const QString& id) {
        return entries && entries->hasCommand(id) && !id.startsWith(QLatin1String("Show"))
               && !id.startsWith(QLatin1String("Travel")) && id != QLatin1String("FullScreenEdit")
               && id != QLatin1String("DisplaySlide");
    };
    const auto byId = [entries](const QString& id) { return [entries, id] { entries->run(id); }; };
    // A command whose keys an action of the window owns runs that one action
    // here too: a second shortcut on its key would be ambiguous wherever the
    // action also shows in this window (the mini toolbar's menus), and run neither.
    QHash<QString, QAction*> owned;  // by command id, gathered once
    const QList<QAction*> carried = frame().frameWindow()->actions();
    for (QObject* o : table->registeredObjects())
        if (auto* a = qobject_cast<QAction*>(o))
            if (a->shortcutContext() == Qt::WindowShortcut && !a->shortcuts().isEmpty() && carried.contains(a)
                && !owned.contains(a->whatsThis()))
                owned.insert(a->whatsThis(), a);
    const auto addCommand = [&](const QString& id) {
        if (QAction* a = owned.value(id)) {
            const QList<QKeySequence> keys = a->shortcuts();
            // the window's own tool keeps its key
            if (std::none_of(keys.cbegin(), keys.cend(), [view](const QKeySequence& k) { return view->isToolKeyTaken(k); })) {
                done.insert(id);
                view->addToolAction(a);
                return;
            }
        }
        addKeys(id, byId(id));
    };
    for (const QString& id : fixedHere)
        if (runsHere(id) && (id != QLatin1String("SelectSameType") || homeMarket))
            addCommand(id);
    const ShortcutTable& defaults = GCustomShortcut::builtInDefaults();
    const ShortcutTable current = table->currentTable();
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const QString& id = it.key();
        const ShortcutEntry& e = it.value();
        if (!e.canSet || done.contains(id) || canvasOwn.contains(id))
            continue;
        // Other editions show and hide branches on the canvas's Alt+D release.
        if (id == QLatin1String("DisplayBranch") && !homeMarket)
            continue;
        if (runsHere(id)) {
            addCommand(id);
            continue;
        }
        // A user's key of another command goes to the window's generic runner.
        const bool userKey = !(defaults.contains(id) && defaults.value(id).keys == e.keys);
        const QList<QKeySequence> keys = table->commandKeys(id);
        if (!userKey || keys.isEmpty())
            continue;
        QShortcut* sc = view->addToolShortcut(keys.first(), {}, id);
        connect(sc, &QShortcut::activated, this, &ShortcutCommands::shortcutActivated);
    }
}
