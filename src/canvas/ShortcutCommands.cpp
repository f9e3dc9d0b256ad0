// Commands without a ribbon slot of their own that take a custom key, and
// the window shortcuts that carry such keys.
#include "ShortcutCommands.h"

#include <QAction>
#include <QShortcut>
#include <QWidget>

#include "GCustomShortcut.h"
#include "MdiView.h"
#include "PanelCall.h"

namespace {

struct ShortcutCommand
{
    const char* id;
    const char* slot;   // a command slot; null for the view's inverse selection
    int format;         // the export format, -1 for a slot without argument
    int findTab;        // the find panel's tab to show afterwards, -1 none
};

const ShortcutCommand kCommands[] = {
    {"ExportPicture", "exportFormat", 0, -1},
    {"ExportPDF", "exportFormat", 1, -1},
    {"ExportHtml", "exportFormat", 4, -1},
    {"ExportSVG", "exportFormat", 5, -1},
    {"ExportWord", "exportFormat", 6, -1},
    {"ExportExcel", "exportFormat", 7, -1},
    {"ExportPPT", "exportFormat", 8, -1},
    {"ExportMDManager", "exportFormat", 9, -1},
    {"ExportEverNote", "exportFormat", 13, -1},
    {"ExportYouDaoNote", "exportFormat", 14, -1},
    {"FindTag", "showFindReplaceWidget", -1, 1},
    {"FindNoteComment", "showFindReplaceWidget", -1, 2},
    {"SwitchPage", "switchPage", -1, -1},
    {"SelectReverse", nullptr, -1, -1},
    {"TravelCurTopic", "startTraverseCurrentTopic", -1, -1},
    {"TravelCurBranch", "startTravelCurrentBranch", -1, -1},
    {"CreateSlideAuto", "createSlideShowAuto", -1, -1},
    {"CreateSlidePage", "createSlideFromTopic", -1, -1},
    {"CreateCustomTheme", "extractDocumentTheme", -1, -1},
    {"MarkManager", "markManager", -1, -1},
    {"ShowGanttPanel", "createGanttChart", -1, -1},
    {"ShowFormatPanel", "styleShapeFormatDialog", -1, -1},
    {"InsertLatexFormula", "addFormula", -1, -1},
    {"DeleteSelect", "delCurrentShape", -1, -1},
};

} // namespace

std::vector<std::pair<const char*, int>> shortcutCommandSlots()
{
    std::vector<std::pair<const char*, int>> list;
    for (const ShortcutCommand& c : kCommands)
        if (c.slot)
            list.emplace_back(c.slot, c.format >= 0 ? 1 : 0);
    return list;
}

bool ShortcutCommands::takesShortcutCommand(const QString& id) const
{
    for (const ShortcutCommand& c : kCommands)
        if (id == QLatin1String(c.id))
            return true;
    return false;
}

void ShortcutCommands::shortcutActivated()
{
    auto* shortcut = qobject_cast<QShortcut*>(sender());
    if (!shortcut)
        return;
    QString id = shortcut->whatsThis();
    // Keys restored to their defaults in this run: the old custom keys do nothing any more.
    if (GCustomShortcut::instance()->resetMarker() == QLatin1String("resetCustomShort"))
        id.clear();
    for (const ShortcutCommand& c : kCommands) {
        if (id != QLatin1String(c.id))
            continue;
        if (!c.slot) {
            if (MdiView* view = frame().mdiView())
                view->selectAllShapes(13);
            return;
        }
        // Commands of parts of the program that are not built in are logged.
        QObject* receiver = frame().commandReceiver(QByteArray(c.slot).append(c.format >= 0 ? "(int)" : "()"));
        if (!receiver)
            receiver = window();
        if (c.format >= 0) {
            if (panelcall::has(receiver, c.slot, 1))
                QMetaObject::invokeMethod(receiver, c.slot, Q_ARG(int, c.format));
            else
                panelcall::reportMissing(receiver, c.slot, 1);
            return;
        }
        panelcall::call(receiver, c.slot);
        if (c.findTab >= 0) {
            if (auto* panel = qobject_cast<QWidget*>(panelcall::findByClass(window(), byclass::FindReplaceWidget))) {
                panelcall::call(panel, byname::FindReplaceWidget_setCurrentTab, c.findTab);
                panel->repaint();
            }
        }
        return;
    }
}

bool ShortcutCommands::windowCarriesKey(const QKeySequence& key) const
{
    // Two window shortcuts on one key run neither: the key stays with its first owner.
    QWidget* window = this->window();
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == key && s->context() != Qt::WidgetShortcut && s->parentWidget()
            && s->parentWidget()->window() == window)
            return true;
    for (QAction* a : window->findChildren<QAction*>()) {
        if (!a->isEnabled() || a->shortcutContext() == Qt::WidgetShortcut || !a->shortcuts().contains(key))
            continue;
        for (QWidget* w : a->associatedWidgets())
            if (w->window() == window)
                return true;
    }
    return false;
}

void ShortcutCommands::createCommandShortcuts()
{
    static const QStringList drawingTools = {"LaserPointer", "ColorPencil", "FullDrawRect", "FullDrawEllipes",
                                             "FullDrawArrow", "FullEraser",  "EraseAllTraces"};
    GCustomShortcut* table = GCustomShortcut::instance();
    const ShortcutTable current = table->currentTable();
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
        if (windowCarriesKey(key))
            continue;
        auto* sc = new QShortcut(key, window());
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(id + QStringLiteral("-Key"));
        connect(sc, &QShortcut::activated, this, &ShortcutCommands::shortcutActivated);
        table->registerShortcut(sc, id, 0);
        table->setResetMarker(QString());
    }
}
