/*
 * Keeps the keys of the program's commands and puts them on the actions and shortcuts that carry
 * them. m_currentTable is read from shortcuts.xml or, failing that, filled with defaults built
 * from kCommands. An object is tied to its command by the id stored in its whatsThis() text when
 * it registers; setCommandKey(), setEntry() and reapplyAll() find it again through that id. An
 * entry that is fixed or marked as clashing is not applied, and the object keeps the key it has.
 * Registration reads the table, so the table has to be loaded before.
 */
#include "GCustomShortcut.h"
#include "GenericShortcutCommands.h"
#include "AppFrame.h"
#include "GlobalShortcut.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QKeySequence>
#include <QSaveFile>
#include <QShortcut>
#include <QTextStream>
#include <QVariant>
#include <QWidget>

namespace {

GCustomShortcut* g_instance = nullptr;
// The hot key of the first GCustomShortcut built; a second one leaves it alone, and it goes back
// to null when its owner is destroyed.
GlobalShortcut* g_hotKey = nullptr;

const QString kSeparator = QStringLiteral("Separator");
const QString kActivation = QStringLiteral("ActivationWindow");
// The place in the key list a registered shortcut carries.
const char* const kIndexProperty = "shortcutKeyIndex";

// The fallback is returned when the property was never set. Callers choose it: 0 treats such a
// shortcut as the first key, while -1 lets reapplyAll() tell that no place is known.
int keyIndexOf(const QShortcut* s, int fallback)
{
    const QVariant v = s->property(kIndexProperty);
    return v.isValid() ? v.toInt() : fallback;
}

// Each value is a bit of its own, so a row can combine them: LaserPointer has Fixed | Temporary =
// 3, and a test with & finds either one.
enum Flag {
    Fixed = 1,       // the user may not change the keys
    Temporary = 2,   // a command of a temporary mode
    HomeOnly = 4,    // home-market edition only
    HomeSettable = 8,// settable only in the home-market edition
    NoDefault = 16,  // a display row without a default entry
    Group = 32,      // a group title
};

// The id links a row to the objects that register under it and is also the tag name in
// shortcuts.xml. It must therefore be a valid XML name, and renaming it cuts the command off from
// the keys a user has saved.
struct Command
{
    const char* id;
    const char* name;
    const char* keys; // ';' between keys, "" for none
    int flags;
};

// The order of the rows is the order of the display table, with each Group row opening a section.
// The same key may stand in several rows, as "Enter" does for AddTopic and OutlineNewIdea. Texts
// such as "Arrow" or "Ctrl+1,2,3...." describe a set of keys to the reader, and their rows are
// Fixed. The "QObject" context must match the one buildDisplayTable() translates with, or the
// names stay untranslated.
const Command kCommands[] = {
    {"Separator", QT_TRANSLATE_NOOP("QObject", "Common Operation"), "", Group},
    {"ActivationWindow", QT_TRANSLATE_NOOP("QObject", "Activate Window (Hotkey)"), "Ctrl+Shift+M", NoDefault},
    {"New", QT_TRANSLATE_NOOP("QObject", "Create Document"), "Ctrl+N", 0},
    {"Open", QT_TRANSLATE_NOOP("QObject", "Open"), "Ctrl+O", 0},
    {"Save", QT_TRANSLATE_NOOP("QObject", "Save"), "Ctrl+S", 0},
    {"SaveAs", QT_TRANSLATE_NOOP("QObject", "Save As"), "F12", 0},
    {"SaveAll", QT_TRANSLATE_NOOP("QObject", "Save All"), "Ctrl+Shift+S", Fixed},
    {"CloseDoc", QT_TRANSLATE_NOOP("QObject", "Close Document"), "Ctrl+W;Ctrl+F4", 0},
    {"CloseDocAll", QT_TRANSLATE_NOOP("QObject", "Close All Documents"), "Ctrl+Shift+F4", 0},
    {"SwitchDoc", QT_TRANSLATE_NOOP("QObject", "Switch Document"), "Ctrl+Tab", Fixed},
    {"SwitchPage", QT_TRANSLATE_NOOP("QObject", "Switch Page"), "", 0},
    {"Print", QT_TRANSLATE_NOOP("QObject", "Print"), "Ctrl+P", 0},
    {"Undo", QT_TRANSLATE_NOOP("QObject", "Undo"), "Ctrl+Z;Alt+Backspace", Fixed},
    {"Redo", QT_TRANSLATE_NOOP("QObject", "Redo"), "Ctrl+Y;Alt+Shift+Backspace;Ctrl+Shift+Z", Fixed},
    {"Copy", QT_TRANSLATE_NOOP("QObject", "Copy"), "Ctrl+C", Fixed},
    {"Cut", QT_TRANSLATE_NOOP("QObject", "Cut"), "Ctrl+X", Fixed},
    {"Paste", QT_TRANSLATE_NOOP("QObject", "Paste"), "Ctrl+V", Fixed},
    {"PasteSpecial", QT_TRANSLATE_NOOP("QObject", "Paste Special"), "Ctrl+Alt+V", Fixed},
    {"Delete", QT_TRANSLATE_NOOP("QObject", "Delete"), "Del;Backspace", Fixed},
    {"DeleteSelect", QT_TRANSLATE_NOOP("QObject", "Delete Selected Topic"), "Shift+Del", 0},
    {"FormatBrush", QT_TRANSLATE_NOOP("QObject", "Format Brush"), "Ctrl+Shift+C", 0},
    {"Find", QT_TRANSLATE_NOOP("QObject", "Find"), "Ctrl+F", Fixed},
    {"FindTag", QT_TRANSLATE_NOOP("QObject", "Find Tag"), "", 0},
    {"FindNoteComment", QT_TRANSLATE_NOOP("QObject", "Find Note or Comment"), "", 0},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Add Topic and Related Elements"), "", Group},
    {"AddSubTopic", QT_TRANSLATE_NOOP("QObject", "Add Subtopic"), "Tab;Ins;Ctrl+Enter", Fixed},
    {"AddTopic", QT_TRANSLATE_NOOP("QObject", "Add Sibling Topic (After)"), "Enter", Fixed},
    {"AddTopicBefore", QT_TRANSLATE_NOOP("QObject", "Add Sibling Topic (Before)"), "Shift+Enter", Fixed},
    {"AddParentTopic", QT_TRANSLATE_NOOP("QObject", "Add Parent Topic"), "Shift+Ins", 0},
    {"AddCallout", QT_TRANSLATE_NOOP("QObject", "Add Callout"), "Alt+Enter", Fixed},
    {"AddFloating", QT_TRANSLATE_NOOP("QObject", "Add Floating Topic"), "Alt+F", 0},
    {"AddMutipleTopic", QT_TRANSLATE_NOOP("QObject", "Add Multiple Topics"), "Ctrl+M", 0},
    {"AddRelationship", QT_TRANSLATE_NOOP("QObject", "Add Relationship"), "Ctrl+R", 0},
    {"AddRelatStraight", QT_TRANSLATE_NOOP("QObject", "Add Relationship (straight line)"), "Ctrl+Shift+R", 0},
    {"AddBoundary", QT_TRANSLATE_NOOP("QObject", "Add Boundary"), "Ctrl+Shift+B", 0},
    {"AddSummary", QT_TRANSLATE_NOOP("QObject", "Add Summary"), "Ctrl+]", 0},
    {"AddFormula", QT_TRANSLATE_NOOP("QObject", "Insert Formula"), "Ctrl+Shift+L", 0},
    {"InsertLatexFormula", QT_TRANSLATE_NOOP("QObject", "Insert LateX"), "", HomeOnly},
    {"AddPicture", QT_TRANSLATE_NOOP("QObject", "Insert Picture"), "Ctrl+Shift+P", 0},
    {"AddTable", QT_TRANSLATE_NOOP("QObject", "Insert Table"), "Ctrl+Shift+J", 0},
    {"PriorityMark", QT_TRANSLATE_NOOP("QObject", "Insert Priority Mark"), "Ctrl+1,2,3....", Fixed},
    {"AddHyperlink", QT_TRANSLATE_NOOP("QObject", "Add Hyperlink"), "Ctrl+K", 0},
    {"AddAttachment", QT_TRANSLATE_NOOP("QObject", "Add Attachment"), "Ctrl+H", 0},
    {"AddNote", QT_TRANSLATE_NOOP("QObject", "Add Note"), "Ctrl+T", 0},
    {"AddComment", QT_TRANSLATE_NOOP("QObject", "Add Comment"), "Ctrl+Shift+T", 0},
    {"AddNumber", QT_TRANSLATE_NOOP("QObject", "Add Number"), "Ctrl+Shift+U", 0},
    {"AddTask", QT_TRANSLATE_NOOP("QObject", "Add Task"), "Alt+G", 0},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Topic Selecting and Topic Operations"), "", Group},
    {"SelectAll", QT_TRANSLATE_NOOP("QObject", "Select All"), "Ctrl+A", Fixed},
    {"SelectSameType", QT_TRANSLATE_NOOP("QObject", "Select Same Type"), "Alt+A", HomeSettable},
    {"SelectOther", QT_TRANSLATE_NOOP("QObject", "Select More Topics"), "Shift+Arrow", Fixed},
    {"SelectLvOther", QT_TRANSLATE_NOOP("QObject", "Select More Levels"), "Shift+Alt+Arrow", Fixed},
    {"SelectSameLevel", QT_TRANSLATE_NOOP("QObject", "Select Same Level"), "Ctrl+Shift+A", 0},
    {"SelectNextLevel", QT_TRANSLATE_NOOP("QObject", "Select Next Level"), "Ctrl+Alt+A", HomeOnly},
    {"SelectArrow", QT_TRANSLATE_NOOP("QObject", "Select Topic"), "Arrow", Fixed},
    {"SelectLevelFirst", QT_TRANSLATE_NOOP("QObject", "Select First Topic in the Same Level"), "Home", Fixed},
    {"SelectLevelLast", QT_TRANSLATE_NOOP("QObject", "Select Last Topic in the Same Level"), "End", Fixed},
    {"SelectMainIdea", QT_TRANSLATE_NOOP("QObject", "Select Main Idea"), "Ctrl+Home", 0},
    {"SelectReverse", QT_TRANSLATE_NOOP("QObject", "Invert Selection"), "", 0},
    {"TopicMovePrior", QT_TRANSLATE_NOOP("QObject", "Move up Topic"), "Ctrl+Shift+Up", 0},
    {"TopicMoveNext", QT_TRANSLATE_NOOP("QObject", "Move down Topic"), "Ctrl+Shift+Down", 0},
    {"TopicMoveTop", QT_TRANSLATE_NOOP("QObject", "Move Topic to Top"), "Ctrl+Shift+Home", 0},
    {"TopicMoveBottom", QT_TRANSLATE_NOOP("QObject", "Move Topic to Bottom"), "Ctrl+Shift+End", 0},
    {"CopyTopicUp", QT_TRANSLATE_NOOP("QObject", "Copy Topic Up"), "Ctrl+Alt+Up", 0},
    {"CopyTopicDown", QT_TRANSLATE_NOOP("QObject", "Copy Topic Down"), "Ctrl+Alt+Down;Ctrl+D", 0},
    {"CopyToSubTopic", QT_TRANSLATE_NOOP("QObject", "Copy to Sub Topic"), "Ctrl+Ins", 0},
    {"AddSecWeight", QT_TRANSLATE_NOOP("QObject", "Increase Sector Width"), "Alt+.", 0},
    {"MinusSecWeight", QT_TRANSLATE_NOOP("QObject", "Decrease Sector Width"), "Alt+,", 0},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Text Editing and Font Settings"), "", Group},
    {"EditSelectAll", QT_TRANSLATE_NOOP("QObject", "Edit Topic Text"), "F2", Fixed},
    {"EditCursorBegin", QT_TRANSLATE_NOOP("QObject", "Move Cursor to Beginning of Topic Text and Edit"), "Shift+Space", Fixed},
    {"EditCursorEnd", QT_TRANSLATE_NOOP("QObject", "Move Cursor to End of Topic Text and Edit"), "Space", Fixed},
    {"EditNewLine", QT_TRANSLATE_NOOP("QObject", "Wrap Text"), "Ctrl+Enter;Shift+Enter;Alt+Enter", Fixed},
    {"EditMoveBegin", QT_TRANSLATE_NOOP("QObject", "Move Cursor to Beginning of Topic Text"), "Ctrl+Left", Fixed},
    {"EditMoveEnd", QT_TRANSLATE_NOOP("QObject", "Move Cursor to End of Topic Text"), "Ctrl+Right", Fixed},
    {"FontBold", QT_TRANSLATE_NOOP("QObject", "Bold"), "Ctrl+B", Fixed},
    {"FontItalic", QT_TRANSLATE_NOOP("QObject", "Italic"), "Ctrl+I", Fixed},
    {"FontUnderline", QT_TRANSLATE_NOOP("QObject", "Underline"), "Ctrl+U", Fixed},
    {"FontSizePlus", QT_TRANSLATE_NOOP("QObject", "Increase Font Size"), "Ctrl+Shift+.", Fixed},
    {"FontSizeSubtract", QT_TRANSLATE_NOOP("QObject", "Decrease Font Size"), "Ctrl+Shift+,", Fixed},
    {"FontColor", QT_TRANSLATE_NOOP("QObject", "Set Font Color"), "Ctrl+Shift+D", Fixed},
    {"HightTextCol", QT_TRANSLATE_NOOP("QObject", "Highlight text"), "Ctrl+Alt+D", 0},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Outliner"), "", Group},
    {"OutlineSwitch", QT_TRANSLATE_NOOP("QObject", "Switch between mind map and outline"), "Ctrl+Shift+M;F10", Fixed},
    {"OutlineNewIdea", QT_TRANSLATE_NOOP("QObject", "Add Topic"), "Enter", Fixed},
    {"OutlineInden", QT_TRANSLATE_NOOP("QObject", "Increase Indent"), "Tab", Fixed},
    {"OutlineUndoInden", QT_TRANSLATE_NOOP("QObject", "Decrease Indent"), "Shift+Tab", Fixed},
    {"OutlineDelIndea", QT_TRANSLATE_NOOP("QObject", "Delete Selected Topic"), "Shift+Del", Fixed},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Slideshow"), "", Group},
    {"TravelTopic", QT_TRANSLATE_NOOP("QObject", "Traverse Topics"), "F5", 0},
    {"TravelCurTopic", QT_TRANSLATE_NOOP("QObject", "Traverse From Selected Topic"), "", 0},
    {"TravelBranch", QT_TRANSLATE_NOOP("QObject", "Traverse Branches"), "Shift+F5", 0},
    {"TravelCurBranch", QT_TRANSLATE_NOOP("QObject", "Traverse From Selected Branch"), "", 0},
    {"DisplaySlide", QT_TRANSLATE_NOOP("QObject", "Play Slideshow"), "Ctrl+Shift+F5", 0},
    {"CreateSlideAuto", QT_TRANSLATE_NOOP("QObject", "Create Slides Automatically"), "", 0},
    {"CreateSlidePage", QT_TRANSLATE_NOOP("QObject", "Create a Slide Page"), "", 0},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Map Viewing"), "", Group},
    {"ShowLevel", QT_TRANSLATE_NOOP("QObject", "Show Different Levels"), "Alt+1,2,3....", Fixed},
    {"ShowAllLevel", QT_TRANSLATE_NOOP("QObject", "Show All Levels"), "Alt+0", Fixed},
    {"DisplayBranch", QT_TRANSLATE_NOOP("QObject", "Display Branch"), "Alt+D", 0},
    {"FocusOnTopic", QT_TRANSLATE_NOOP("QObject", "Focus on Topic"), "F3", 0},
    {"DrillOrNotDrill", QT_TRANSLATE_NOOP("QObject", "Drill Down / Drill Up"), "F4", 0},
    {"MapFitPageWidth", QT_TRANSLATE_NOOP("QObject", "Page Width"), "Alt+F3", 0},
    {"MapFitWholePage", QT_TRANSLATE_NOOP("QObject", "Whole Page"), "Shift+Alt+F3", 0},
    {"MapFoldCentered", QT_TRANSLATE_NOOP("QObject", "Fold"), "Ctrl+F3", 0},
    {"MapZoomNormal", QT_TRANSLATE_NOOP("QObject", "Fit Map to 100% Zoom"), "Ctrl+0", 0},
    {"MapZoomPlus", QT_TRANSLATE_NOOP("QObject", "Zoom In"), "Ctrl++;Ctrl+=", Fixed},
    {"MapZoomSubtract", QT_TRANSLATE_NOOP("QObject", "Zoom Out"), "Ctrl+-", Fixed},
    {"ScrollMapVer", QT_TRANSLATE_NOOP("QObject", "Vertical Scrolling"), "PageUp;PageDown", Fixed},
    {"ScrollMapHor", QT_TRANSLATE_NOOP("QObject", "Horizontal Scrolling"), "Ctrl+PageUp;Ctrl+PageDown", Fixed},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Full-Screen Mode"), "", Group},
    {"Brainstorming", QT_TRANSLATE_NOOP("QObject", "Start brainstorming"), "F8", 0},
    {"FullScreenEdit", QT_TRANSLATE_NOOP("QObject", "Enter Full-Screen Mode"), "Ctrl+F5", 0},
    {"LaserPointer", QT_TRANSLATE_NOOP("QObject", "Laser Pen (Full Screen)"), "Ctrl+L", Fixed | Temporary},
    {"ColorPencil", QT_TRANSLATE_NOOP("QObject", "Color pencil (Full Screen)"), "Ctrl+P", Fixed | Temporary},
    {"FullDrawRect", QT_TRANSLATE_NOOP("QObject", "Draw Rectangle (Full Screen)"), "Ctrl+Shift+R", Temporary},
    {"FullDrawEllipes", QT_TRANSLATE_NOOP("QObject", "Draw Ellipes (Full Screen)"), "Ctrl+Shift+E", Temporary},
    {"FullDrawArrow", QT_TRANSLATE_NOOP("QObject", "Draw Arrow (Full Screen)"), "Ctrl+Shift+W", Temporary},
    {"FullEraser", QT_TRANSLATE_NOOP("QObject", "Eraser (Full Screen)"), "Ctrl+E", Temporary},
    {"EraseAllTraces", QT_TRANSLATE_NOOP("QObject", "Erase All Traces (Full Screen)"), "E", Temporary},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Display Function Panel"), "", Group},
    {"CreateCustomTheme", QT_TRANSLATE_NOOP("QObject", "Create Custom Theme"), "", 0},
    {"MarkManager", QT_TRANSLATE_NOOP("QObject", "Open Mark Manager"), "", 0},
    {"TagManager", QT_TRANSLATE_NOOP("QObject", "Open Tag Manager"), "Ctrl+G", 0},
    {"ShowClipartPanel", QT_TRANSLATE_NOOP("QObject", "Display Clipart Panel"), "Ctrl+Shift+I", 0},
    {"ShowFormatPanel", QT_TRANSLATE_NOOP("QObject", "Display Format panel"), "F6", 0},
    {"ShowSpellCheck", QT_TRANSLATE_NOOP("QObject", "Display Spell Check panel"), "F7", 0},
    {"ShowIconLibrary", QT_TRANSLATE_NOOP("QObject", "Display Mark Panel"), "F9", 0},
    {"ShowTaskPanel", QT_TRANSLATE_NOOP("QObject", "Display Task Panel"), "", NoDefault},
    {"ShowGanttPanel", QT_TRANSLATE_NOOP("QObject", "Display Gantt Panel"), "", 0},
    {"ShowIdeaPanel", QT_TRANSLATE_NOOP("QObject", "Display Idea Panel (Brainstorming Mode)"), "Ctrl+F9", Temporary},
    {"ShowTimerPanel", QT_TRANSLATE_NOOP("QObject", "Display Timer Panel (Brainstorming Mode)"), "Ctrl+F10", Temporary},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Exporting"), "", Group},
    {"ExportPicture", QT_TRANSLATE_NOOP("QObject", "Export to Picture"), "", 0},
    {"ExportPDF", QT_TRANSLATE_NOOP("QObject", "Export to PDF"), "", 0},
    {"ExportHtml", QT_TRANSLATE_NOOP("QObject", "Export to Html"), "", 0},
    {"ExportSVG", QT_TRANSLATE_NOOP("QObject", "Export to SVG"), "", 0},
    {"ExportWord", QT_TRANSLATE_NOOP("QObject", "Export to Word"), "", 0},
    {"ExportPPT", QT_TRANSLATE_NOOP("QObject", "Export to PPT"), "", 0},
    {"ExportExcel", QT_TRANSLATE_NOOP("QObject", "Export to Excel"), "", 0},
    {"ExportMDManager", QT_TRANSLATE_NOOP("QObject", "Export to MindManager"), "", 0},
    {"ExportYouDaoNote", QT_TRANSLATE_NOOP("QObject", "Export to Youdao Note"), "", 0},

    {"Separator", QT_TRANSLATE_NOOP("QObject", "Other"), "", Group},
    {"QuitOpration", QT_TRANSLATE_NOOP("QObject", "Cancel Operation or Close Dialog"), "Esc", Fixed},
    {"HelpDoc", QT_TRANSLATE_NOOP("QObject", "Show Help Document"), "F1", 0},
    {"CopyRunningLog", QT_TRANSLATE_NOOP("QObject", "Copy software running log to pasteboard"), "Ctrl+Shift+F12", Fixed},
};

// A plain split, without the repair splitStoredKeys() makes, so a default key on the ';' key
// itself cannot be written in kCommands.
QStringList splitKeys(const char* keys)
{
    // Keep empty parts: no key is one empty text.
    return QString::fromLatin1(keys).split(QLatin1Char(';'));
}

// PortableText reads the same spelling on each platform and in each language, which lets the table
// and the file hold plain text. An empty text gives an empty sequence, and setting that takes the
// key away from an object.
QKeySequence sequenceOf(const QString& text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// The gate for putting table keys on objects. A fixed command fails it as well as a clashing one,
// so its actions keep the keys they were created with. A switched-off entry passes, because its
// objects must still be given the empty key.
bool usable(const ShortcutEntry* e)
{
    return e && e->canSet && !e->conflict && !e->hotConflict;
}

// Strips every `word` and then every `symbol` from the key and reads the rest
// as a decimal number in [1, last].
bool digitAfter(QString key, const QString& word, const QString& symbol, int last)
{
    if (key.startsWith(word))
        key.remove(word);
    if (key.startsWith(symbol))
        key.remove(symbol);
    bool ok = false;
    const int n = key.toInt(&ok, 10);
    return ok && n >= 1 && n <= last;
}

// A missing attribute is an empty text, which does not parse and so counts as off, as does each
// number other than 1.
bool attrOne(const QDomElement& e, const char* name)
{
    bool ok = false;
    return e.attribute(QLatin1String(name)).toInt(&ok, 10) == 1 && ok;
}

// Every default entry of this edition, ActivationWindow aside.
void fillDefaults(ShortcutTable& table)
{
    // Read once here, so the rows left out and the rows made settable below agree on the edition.
    const bool home = GCustomShortcut::isHomeMarket();
    table[kSeparator] = ShortcutEntry(kSeparator, false, false);
    for (const Command& c : kCommands) {
        if (c.flags & (Group | NoDefault))
            continue;
        if ((c.flags & HomeOnly) && !home)
            continue;
        bool canSet = !(c.flags & Fixed);
        // This overrides the line before: SelectSameType can be changed in the home-market edition
        // and is fixed in others, though its default key is there in both.
        if (c.flags & HomeSettable)
            canSet = home;
        // splitKeys() returns at least one text, so an entry made here has a first key, perhaps an
        // empty one. "Ctrl+W;Ctrl+F4" becomes two keys, and their places are the indexes that
        // registerShortcut() takes.
        ShortcutEntry e(splitKeys(c.keys), canSet);
        e.tmpAction = c.flags & Temporary;
        table[QString::fromLatin1(c.id)] = e;
    }
    // These two entries have no row in kCommands, so they get no display row and displayName()
    // returns their bare id.
    table[QStringLiteral("CopyOperation")] = ShortcutEntry(QString(), true, false);
    table[QStringLiteral("ShowOutlinePanel")] =
        ShortcutEntry(QStringList{QStringLiteral("Ctrl+Shift+M"), QStringLiteral("F10")}, false);
}

// Keys are stored joined by ';'; a key on the ';' key itself ("Ctrl+;")
// shows up as a part ending in '+' followed by an empty part.
QStringList splitStoredKeys(const QString& value)
{
    // For "Ctrl+;;F5" the parts are "Ctrl+", "" and "F5". The first ends in '+' and an empty part
    // follows, so they join to "Ctrl+;", and the result is "Ctrl+;" and "F5". "Ctrl++;Ctrl+="
    // stays two keys, since the part after "Ctrl++" is not empty.
    const QStringList parts = value.split(QLatin1Char(';'));
    QStringList keys;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i).endsWith(QLatin1Char('+')) && i + 1 < parts.size() && parts.at(i + 1).isEmpty()) {
            keys << parts.at(i) + QLatin1Char(';');
            // The empty part belongs to the key just rebuilt; without this step it would be added
            // as a further, empty key and shift the places of the keys after it.
            ++i;
        } else {
            keys << parts.at(i);
        }
    }
    return keys;
}

// An empty argument means the shortcuts.xml of the configuration folder, for loading and saving
// alike. The result can still be empty, so both callers test it.
QString tablePath(const QString& path)
{
    return path.isEmpty() ? JXFilePathManager::configPath(QStringLiteral("shortcuts.xml")) : path;
}

} // namespace

// ---- ShortcutEntry

ShortcutEntry::ShortcutEntry(const QString& key, bool set, bool tmp)
    : canSet(set), tmpAction(tmp), keys(QStringList{key})
{
}

// tmpAction keeps its default here; fillDefaults() sets it afterwards from the row's flags.
ShortcutEntry::ShortcutEntry(const QStringList& k, bool set)
    : canSet(set), keys(k)
{
}

// Qt writes the main key as "Return" while the tables say "Enter", so "Shift+Return" is looked up
// as "Shift+Enter" and finds AddTopicBefore. Only the argument is rewritten, so keys in an entry
// have to use "Enter". The rest is an exact, case-sensitive comparison of texts.
bool ShortcutEntry::containsKey(const QString& key) const
{
    QString k = key;
    k.replace(QLatin1String("Return"), QLatin1String("Enter"));
    return keys.contains(k);
}

// The order of the keys counts too: the same two keys the other way round make a different entry,
// since the first key is the one shown.
bool ShortcutEntry::operator==(const ShortcutEntry& o) const
{
    return canSet == o.canSet && enabled == o.enabled && tmpAction == o.tmpAction && conflict == o.conflict
        && hotConflict == o.hotConflict && keys == o.keys;
}

// ---- GCustomShortcut

GCustomShortcut::GCustomShortcut(QObject* parent)
    : QObject(parent)
{
    // The hot key is a child of the given parent and not of this object, so it does not go by
    // itself when this object is deleted; the destructor has to see to it.
    m_hotKey = new GlobalShortcut(parent);
    if (!g_hotKey)
        g_hotKey = m_hotKey;
    connect(m_hotKey, &GlobalShortcut::activated, this, &GCustomShortcut::hotKeyActivated);
    // Names are translated at this point, so a translator installed later does not change them
    // until the display table is built again.
    buildDisplayTable();
}

GCustomShortcut::~GCustomShortcut()
{
    // Cleared before the hot key is released, so that globalHotKey() cannot hand out an object
    // about to be deleted.
    if (g_hotKey == m_hotKey)
        g_hotKey = nullptr;
    // With a parent the hot key ends with it; its registration goes now.
    if (m_hotKey) {
        // deleteLater() waits for the event loop, so without this call the key would stay
        // registered until then, and an instance created in the meantime could find it taken.
        m_hotKey->unsetShortcut();
        if (!m_hotKey->parent())
            delete m_hotKey.data();
        else
            m_hotKey->deleteLater();
    }
    // The application can delete this object as its child; clearing the pointer here keeps
    // instance() and existing() from returning a dead one.
    if (g_instance == this)
        g_instance = nullptr;
}

// g_instance is set before the file is loaded, so a call made during loading gets this object and
// does not start a second one. The application object is the parent and should exist by then.
GCustomShortcut* GCustomShortcut::instance()
{
    if (!g_instance) {
        g_instance = new GCustomShortcut(QCoreApplication::instance());
        g_instance->loadFromFile();
    }
    return g_instance;
}

// Returns null when there is no instance yet, unlike instance(), which would create one and read
// the file.
GCustomShortcut* GCustomShortcut::existing()
{
    return g_instance;
}

// Deleting null does nothing, so this may be called without an instance. Objects registered with
// the old instance are forgotten and must register again with the next one.
void GCustomShortcut::resetInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

GlobalShortcut* GCustomShortcut::hotKey() const
{
    return m_hotKey.data();
}

GlobalShortcut* GCustomShortcut::globalHotKey()
{
    return g_hotKey;
}

// Compared anew on each call, while builtInDefaults() and the display table keep the answer they
// were built with. The id must therefore be set before either is built.
bool GCustomShortcut::isHomeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

// Built on the first call and kept unchanged. ActivationWindow is added by hand because its row is
// marked NoDefault and fillDefaults() passes over it.
const ShortcutTable& GCustomShortcut::builtInDefaults()
{
    static const ShortcutTable table = [] {
        ShortcutTable t;
        fillDefaults(t);
        t[kActivation] = ShortcutEntry(QStringLiteral("Ctrl+Shift+M"), true, false);
        return t;
    }();
    return table;
}

// Group titles and NoDefault rows are kept, since this table is for showing. The title rows all
// carry the id "Separator", so an id is not unique here.
void GCustomShortcut::buildDisplayTable()
{
    const bool home = isHomeMarket();
    m_displayTable.clear();
    for (const Command& c : kCommands) {
        if ((c.flags & HomeOnly) && !home)
            continue;
        m_displayTable.append({QString::fromLatin1(c.id), QCoreApplication::translate("QObject", c.name)});
    }
}

void GCustomShortcut::hotKeyActivated()
{
    emit hotKeyPress();
}

// ---- registration

void GCustomShortcut::registerAction(QAction* action, const QString& id)
{
    if (!action)
        return;
    // Such an action shows the key text in its data but gets no key from here, and isRegistered()
    // does not count it. That way a menu entry can name a key that another object handles.
    m_displayActions.append(action);
    action->setWhatsThis(id);
}

// A switched-off entry turns each of its keys into an empty sequence, which removes the old ones.
// The data holds a tab and the first key for display: CloseDoc gets both "Ctrl+W" and "Ctrl+F4",
// and its data is "\tCtrl+W".
void GCustomShortcut::applyActionKeys(QAction* action, const ShortcutEntry& e)
{
    QList<QKeySequence> seqs;
    for (const QString& k : e.keys)
        seqs << sequenceOf(e.enabled ? k : QString());
    if (seqs.size() == 1)
        action->setShortcut(seqs.first());
    else
        action->setShortcuts(seqs);
    action->setData(QStringLiteral("\t") + action->shortcut().toString(QKeySequence::PortableText));
}

// The action is recorded even when its entry is absent or not usable; it then keeps the key it
// came with, and a later setCommandKey() can still find it.
void GCustomShortcut::applyActionShortcut(QAction* action, const QString& id)
{
    if (!action)
        return;
    action->setWhatsThis(id);
    m_registeredObjects.append(action);
    const ShortcutEntry* e = entry(id);
    if (usable(e))
        applyActionKeys(action, *e);
}

// A QShortcut is given one key of the entry here, so a command with two keys registers two
// shortcuts: for CloseDoc, index 0 gets "Ctrl+W" and index 1 gets "Ctrl+F4". The index is stored
// on the object because later changes must know which key is its own.
void GCustomShortcut::registerShortcut(QShortcut* shortcut, const QString& id, int index)
{
    if (!shortcut)
        return;
    shortcut->setWhatsThis(id);
    shortcut->setProperty(kIndexProperty, index);
    m_registeredObjects.append(shortcut);
    bindShortcut(shortcut, id, index);
}

// When customKey() refuses, because the command is fixed, clashing or unknown or the index is out
// of range, the shortcut keeps its present key and the display texts stay as they are.
void GCustomShortcut::bindShortcut(QShortcut* shortcut, const QString& id, int index)
{
    QString key;
    if (!shortcut || !customKey(id, index, &key))
        return;
    shortcut->setKey(sequenceOf(key));
    updateDisplayActions(id, key);
}

// Sets the key without recording the shortcut, so later changes do not reach it and the caller has
// to apply them. True also covers a switched-off command, whose shortcut has then been emptied;
// false means the key was not touched.
bool GCustomShortcut::applyKey(QShortcut* shortcut, const QString& id, int index)
{
    QString key;
    if (!shortcut || !customKey(id, index, &key))
        return false;
    shortcut->setKey(sequenceOf(key));
    return true;
}

void GCustomShortcut::updateDisplayActions(const QString& id, const QString& keyText)
{
    for (const QPointer<QAction>& a : qAsConst(m_displayActions))
        if (a && a->whatsThis() == id)
            a->setData(QStringLiteral("\t") + keyText);
}

// An object deleted since it registered has become null in the list; both casts then give null and
// it is passed over.
bool GCustomShortcut::isRegistered(const QString& id) const
{
    for (const QPointer<QObject>& o : m_registeredObjects) {
        if (auto* a = qobject_cast<QAction*>(o.data())) {
            if (a->whatsThis() == id)
                return true;
        } else if (auto* s = qobject_cast<QShortcut*>(o.data())) {
            if (s->whatsThis() == id)
                return true;
        }
    }
    return false;
}

QVector<QObject*> GCustomShortcut::registeredObjects() const
{
    QVector<QObject*> out;
    for (const QPointer<QObject>& o : m_registeredObjects)
        if (o)
            out.append(o.data());
    return out;
}

// ---- operations

int GCustomShortcut::setCommandKey(const QString& id, const QString& key, bool enabled)
{
    // The new entry replaces the old one whole: alternative keys are dropped and canSet becomes
    // true. CloseDoc set to "Ctrl+Q" loses "Ctrl+F4" as well as "Ctrl+W".
    ShortcutEntry e(key, true, false);
    e.enabled = enabled;
    // A refused key is still stored, with its flag, so that the wish can be shown and explained by
    // conflictReason(). The return comes before the loop below, so the objects go on working with
    // their former key.
    if (keyInUse(id, key)) {
        e.conflict = true;
        m_currentTable[id] = e;
        return KeyInUse;
    }
    if (GlobalShortcut::isTakenBySystem(key)) {
        e.hotConflict = true;
        m_currentTable[id] = e;
        return KeyTakenBySystem;
    }
    // Stored before the objects are touched, because registerShortcut() further down reads the
    // entry back from the table.
    m_currentTable[id] = e;
    const QString text = enabled ? key : QString();
    bool carried = false;
    for (const QPointer<QObject>& o : qAsConst(m_registeredObjects)) {
        if (auto* a = qobject_cast<QAction*>(o.data())) {
            if (a->whatsThis() != id)
                continue;
            // Set even when the key is switched off: what matters is that the command has an
            // object, so that no generic shortcut is made beside it.
            carried = true;
            a->setShortcut(sequenceOf(text));
            a->setData(QStringLiteral("\t") + a->shortcut().toString(QKeySequence::PortableText));
        } else if (auto* s = qobject_cast<QShortcut*>(o.data())) {
            if (s->whatsThis() != id)
                continue;
            carried = true;
            // The entry now has one key: shortcuts of alternative keys go empty
            // rather than all landing on the same key (Qt would run none).
            s->setKey(sequenceOf(keyIndexOf(s, 0) == 0 ? text : QString()));
        }
    }
    updateDisplayActions(id, key);
    // A command nobody carries gets a generic shortcut on the main window, run
    // by the commands its frame provides for them. A window without a frame
    // runs none: a shortcut there would only swallow the key.
    QWidget* window = JXDocument::s_mainWindow;
    if (carried || !enabled || !window)
        return KeyApplied;
    AppFrame* frame = AppFrame::of(window);
    GenericShortcutCommands* generic = frame ? frame->get<GenericShortcutCommands>() : nullptr;
    if (generic && generic->takesShortcutCommand(id)) {
        auto* sc = new QShortcut(sequenceOf(text), window);
        // Works while the main window is the active one, so the key does not fire from another
        // window of the program.
        sc->setContext(Qt::WindowShortcut);
        // Looked up when it runs: the commands go before the window does.
        connect(sc, &QShortcut::activated, window, [window, id] {
            if (AppFrame* f = AppFrame::of(window))
                if (GenericShortcutCommands* g = f->get<GenericShortcutCommands>())
                    g->runShortcutCommand(id);
        });
        // From here on the shortcut counts as carrying the command, so the next setCommandKey()
        // changes its key and does not create a second one.
        registerShortcut(sc, id, 0);
        m_resetMarker.clear();
    }
    return KeyApplied;
}

void GCustomShortcut::reapplyAll()
{
    // Holds the id of each shortcut handled so far, repeats included, so count(id) tells how many
    // of a command's shortcuts came before this one.
    QStringList seen;
    for (const QPointer<QObject>& o : qAsConst(m_registeredObjects)) {
        if (!o)
            continue;
        auto* a = qobject_cast<QAction*>(o.data());
        auto* s = qobject_cast<QShortcut*>(o.data());
        const QString id = a ? a->whatsThis() : s ? s->whatsThis() : QString();
        const ShortcutEntry* e = entry(id);
        // An object whose entry is missing, fixed or clashing keeps its key, and it is not counted
        // in seen either.
        if (!usable(e))
            continue;
        if (a) {
            applyActionKeys(a, *e);
            continue;
        }
        if (!s)
            continue;
        const int n = seen.count(id);
        QString key;
        // With a stored place the key at that place is used, and value() gives an empty text when
        // the entry has fewer keys. Without one, the order of registration decides: two CloseDoc
        // shortcuts in a row get "Ctrl+W" (n = 0) and "Ctrl+F4" (n = 1). A later one that does not
        // directly follow its own kind gets an empty key.
        const int index = keyIndexOf(s, -1);
        if (index >= 0)
            key = e->keys.value(index);
        else if (n == 0)
            key = e->keys.value(0);
        else if (!seen.isEmpty() && seen.last() == id && n < e->keys.size())
            key = e->keys.at(n);
        if (!e->enabled)
            key.clear();
        seen.append(id);
        s->setKey(sequenceOf(key));
        updateDisplayActions(id, key);
    }
}

// Leaves canSet out of the test, so fixed commands have a text too, unlike with usable(). Empty
// keys are stepped over, so the result can be the second key when the first is empty.
QString GCustomShortcut::shortcutText(const QString& id) const
{
    const ShortcutEntry* e = entry(id);
    if (!e || e->conflict || e->hotConflict || !e->enabled)
        return QString();
    for (const QString& k : e->keys)
        if (!k.isEmpty())
            return k;
    return QString();
}

// Applies the same conditions as shortcutText() but lists all keys: by default Redo gives "Ctrl+Y,
// Alt+Shift+Backspace, Ctrl+Shift+Z".
QString GCustomShortcut::keysText(const QString& id) const
{
    const ShortcutEntry* e = entry(id);
    if (!e || e->conflict || e->hotConflict || !e->enabled)
        return QString();
    QStringList keys;
    for (const QString& k : e->keys)
        if (!k.isEmpty())
            keys << k;
    return keys.join(QStringLiteral(", "));
}

// The stored key as it is, even when the entry is switched off or clashing; shortcutText() is the
// one to use for a key that works.
QString GCustomShortcut::firstShortcutKey(const QString& id) const
{
    const ShortcutEntry* e = entry(id);
    return e ? e->keys.value(0) : QString();
}

// Reads kCommands directly, so a user's changes do not matter and ActivationWindow is found
// despite NoDefault. A command without a key gives a list with one empty text, while an unknown id
// or one not in this edition gives an empty list.
QStringList GCustomShortcut::defaultKeys(const QString& id)
{
    for (const Command& c : kCommands)
        if (id == QLatin1String(c.id) && !(c.flags & Group) && (!(c.flags & HomeOnly) || isHomeMarket()))
            return splitKeys(c.keys);
    return {};
}

QList<QKeySequence> GCustomShortcut::commandKeys(const QString& id) const
{
    const ShortcutEntry* e = entry(id);
    if (!e || e->conflict || e->hotConflict)
        return {};
    // The switch counts for settable commands alone, so a fixed command cannot be turned off
    // through the file.
    if (e->canSet && !e->enabled)
        return {};
    // Fixed keys are the program's, whatever an old file says.
    const QStringList texts = e->canSet ? e->keys : defaultKeys(id);
    QList<QKeySequence> keys;
    const auto add = [&keys](const QString& text) {
        const QKeySequence key = sequenceOf(text);
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    };
    for (const QString& k : texts) {
        // Qt has separate keys for Return on the main block and Enter on the keypad, so both are
        // bound. "Shift+Enter" loses its last 5 characters, leaving "Shift+", and becomes
        // "Shift+Return", which is placed before the original.
        if (k.endsWith(QLatin1String("Enter")))
            add(k.left(k.size() - 5) + QStringLiteral("Return"));
        add(k);
    }
    return keys;
}

// False leaves *key untouched, so a caller can tell "do not change the object" from the empty text
// that a switched-off command yields with true. key may be null when just the answer is wanted.
bool GCustomShortcut::customKey(const QString& id, int index, QString* key) const
{
    const ShortcutEntry* e = entry(id);
    if (!usable(e) || index < 0 || index >= e->keys.size())
        return false;
    if (key)
        *key = e->enabled ? e->keys.at(index) : QString();
    return true;
}

// Needs a QAction that carries the command; a QShortcut does not count. The first key alone is
// compared, so "Shift+Del" followed by another key still counts as unchanged.
bool GCustomShortcut::deleteSelectKeyChanged() const
{
    const QString id = QStringLiteral("DeleteSelect");
    bool carried = false;
    for (const QPointer<QObject>& o : m_registeredObjects)
        if (auto* a = qobject_cast<QAction*>(o.data()))
            carried = carried || a->whatsThis() == id;
    const ShortcutEntry* e = entry(id);
    if (!carried || !e || e->keys.isEmpty())
        return false;
    return e->keys.first() != QLatin1String("Shift+Del");
}

bool GCustomShortcut::keyInUse(const QString& id, const QString& key) const
{
    const ShortcutTable copy = m_currentTable;
    return keyInUse(id, key, copy);
}

// An empty key clashes with nothing, so many commands can go without one. The command's own entry
// is left out, but others count whatever their flags: a switched-off, fixed or temporary-mode
// command still holds its keys. Giving New the key "Ctrl+O" is refused because of Open.
bool GCustomShortcut::keyInUse(const QString& id, const QString& key, const ShortcutTable& table)
{
    if (key.isEmpty())
        return false;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        if (it.key() != id && it.value().containsKey(key))
            return true;
    return isReservedKey(key);
}

// "Ctrl+5" leaves "5", which lies in 1 to 8, so it is reserved, while "Ctrl+9" is not; with Alt
// the range goes up to 9. "Ctrl+Shift+5" leaves "Shift+5", which is no number, and stays free. The
// two symbols are the macOS signs for Command and Option.
bool GCustomShortcut::isReservedKey(const QString& key)
{
    static const QString ctrl = QStringLiteral("Ctrl+");
    static const QString command = QStringLiteral("\u2318");
    static const QString alt = QStringLiteral("Alt+");
    static const QString option = QStringLiteral("\u2325");
    if (key.startsWith(ctrl) || key.startsWith(command))
        return digitAfter(key, ctrl, command, 8);
    if (key.startsWith(alt) || key.startsWith(option))
        return digitAfter(key, alt, option, 9);
    return false;
}

QString GCustomShortcut::conflictReason(const QString& id, const ShortcutTable& table) const
{
    const auto it = table.constFind(id);
    // Without a first key there is nothing to name in the message, so the result is empty even if
    // a flag is set.
    if (it == table.constEnd() || it->keys.isEmpty() || it->keys.first().isEmpty())
        return QString();
    const QString key = it->keys.first();
    // Looks for the clash afresh in the given table, because the flag alone does not say which
    // command holds the key. The inner break lists a command once even if it shares several keys,
    // and a reserved number key is named if no command is found.
    if (it->conflict) {
        QStringList others;
        for (auto other = table.cbegin(); other != table.cend(); ++other)
            if (other.key() != id && other.key() != kSeparator)
                for (const QString& k : it->keys)
                    if (!k.isEmpty() && other->containsKey(k)) {
                        others.append(displayName(other.key()));
                        break;
                    }
        if (!others.isEmpty())
            return tr("%1 is the key of: %2.").arg(key, others.join(QStringLiteral(", ")));
        if (isReservedKey(key))
            return tr("%1 is kept for priority and level marks.").arg(key);
        // The flag can be older than the table: once the other command has given up the key there
        // is no reason left to show.
        return QString();
    }
    // The program's own hot key also counts as taken, so it is told apart here, before the message
    // that puts the key down to another program.
    if (it->hotConflict && id != kActivation && GlobalShortcut::isOwnHotKey(QKeySequence::fromString(key, QKeySequence::PortableText)))
        return tr("%1 is the key of: %2.").arg(key, displayName(kActivation));
    if (it->hotConflict)
        return tr("%1 is held by another program, such as the window manager,\nso it never reaches this window. "
                  "Give the command another key,\nor free the key in that program.")
            .arg(key);
    return QString();
}

QString GCustomShortcut::displayName(const QString& id) const
{
    for (const DisplayRow& row : m_displayTable)
        if (row.first == id)
            return row.second;
    return id;
}

// Brings the flags up to date after other entries or the system have changed. A clash between
// commands is tested again where the flag is already set, but a new one is not raised here;
// setCommandKey() does that. Fixed entries and entries without a first key keep their flags.
void GCustomShortcut::refreshConflicts(ShortcutTable& table)
{
    for (auto it = table.begin(); it != table.end(); ++it) {
        ShortcutEntry& e = it.value();
        if (e.keys.isEmpty() || e.keys.first().isEmpty())
            continue;
        const QString& first = e.keys.first();
        // The registered hot key belongs to this program, so its own command must not be marked as
        // blocked by it.
        if (it.key() == kActivation && GlobalShortcut::isOwnHotKey(sequenceOf(first)))
            continue;
        if (!e.canSet)
            continue;
        if (GlobalShortcut::isTakenBySystem(first)) {
            e.hotConflict = true;
        } else if (e.conflict) {
            // Starts from no clash and looks for another command with one of this entry's keys. If
            // none is left and the first key is not a reserved number key, the flag is cleared and
            // the entry can be applied again.
            bool clash = false;
            for (auto other = table.cbegin(); other != table.cend() && !clash; ++other) {
                if (other.key() == it.key())
                    continue;
                for (const QString& k : e.keys)
                    if (!k.isEmpty() && other.value().keys.contains(k)) {
                        clash = true;
                        break;
                    }
            }
            e.conflict = clash || isReservedKey(first);
        } else {
            e.hotConflict = false;
        }
    }
}

void GCustomShortcut::initDefaults(ShortcutTable& table, bool reset, bool registerHotKey)
{
    m_defaultTable[kSeparator] = ShortcutEntry(kSeparator, false, false);
    // With reset the activation entry goes into m_defaultTable, since fillDefaults() does not
    // supply it and the table is copied from there. An empty table that is not reset gets it
    // directly, before the loop below adds the remaining defaults.
    if (table.isEmpty() || reset) {
        const ShortcutEntry activation(QStringLiteral("Ctrl+Shift+M"), true, false);
        table[kActivation] = activation;
        if (reset) {
            table.clear();
            m_defaultTable[kActivation] = activation;
        }
    }
    fillDefaults(m_defaultTable);
    if (reset) {
        table = m_defaultTable;
    } else {
        // Adds what the table lacks and leaves present entries alone, so a user's keys survive
        // while a command new to the table gets its default.
        for (auto it = m_defaultTable.cbegin(); it != m_defaultTable.cend(); ++it)
            if (!table.contains(it.key()))
                table.insert(it.key(), it.value());
    }
    // The hot key follows the table; a switched-off one is not registered.
    if (!m_hotKey || !registerHotKey)
        return;
    // The old key is released first in each case, so a switched-off entry ends with no hot key
    // registered.
    m_hotKey->unsetShortcut();
    const ShortcutEntry activation = table.value(kActivation);
    if (!activation.keys.isEmpty() && activation.enabled)
        m_hotKey->setShortcut(activation.keys.first());
}

// ---- tables

const ShortcutEntry* GCustomShortcut::entry(const QString& id) const
{
    // The pointer leads into m_currentTable itself and must not be kept across a change to the
    // table. Null means the id is unknown, which usable() accepts.
    auto it = m_currentTable.constFind(id);
    return it == m_currentTable.constEnd() ? nullptr : &it.value();
}

// Stores the entry as given without looking for clashes, unlike setCommandKey(); a caller who
// needs that test makes it first. An entry with a conflict flag is stored but does not reach the
// objects.
void GCustomShortcut::setEntry(const QString& id, const ShortcutEntry& e)
{
    m_currentTable.insert(id, e);
    pushEntry(id);
}

void GCustomShortcut::pushEntry(const QString& id)
{
    const ShortcutEntry* e = entry(id);
    if (!usable(e))
        return;
    for (const QPointer<QObject>& o : qAsConst(m_registeredObjects)) {
        if (auto* a = qobject_cast<QAction*>(o.data())) {
            if (a->whatsThis() == id)
                applyActionKeys(a, *e);
        } else if (auto* s = qobject_cast<QShortcut*>(o.data())) {
            if (s->whatsThis() != id)
                continue;
            const int index = keyIndexOf(s, 0);
            // A place beyond the end gives an empty key: when CloseDoc shrinks from two keys to
            // one, the shortcut at index 1 is emptied and "Ctrl+F4" stops working.
            const QString key = index < e->keys.size() && e->enabled ? e->keys.at(index) : QString();
            s->setKey(sequenceOf(key));
        }
    }
    updateDisplayActions(id, shortcutText(id));
}

// ---- shortcuts.xml

void GCustomShortcut::loadFromFile(const QString& givenPath)
{
    const QString path = tablePath(givenPath);
    QFile file(path);
    // Opening is a test for a readable file; the parser gets the path and opens it itself, which
    // is why the file is closed again below. A first start without a file ends here with the
    // defaults.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        initDefaults(true);
        return;
    }
    file.close();
    m_currentTable.clear();
    QDomDocument doc;
    if (JXFilePathManager::loadXmlFile(doc, path)) {
        const QDomElement root = doc.firstChildElement(QStringLiteral("Shortcuts"));
        for (QDomElement el = root.firstChildElement(); !el.isNull(); el = el.nextSiblingElement()) {
            // The tag name is the command id, and a repeated tag replaces the earlier entry.
            // Unknown ids are kept too, and saveToFile() writes them back.
            const QString id = el.tagName();
            if (id.isEmpty())
                continue;
            ShortcutEntry e;
            // A missing "V" gives one empty key, and a missing flag reads as off, so an element
            // without "Enabled" is switched off and one without "CanSet" is fixed.
            e.keys = splitStoredKeys(el.attribute(QStringLiteral("V")));
            e.enabled = attrOne(el, "Enabled");
            e.canSet = attrOne(el, "CanSet");
            e.conflict = attrOne(el, "Conflict");
            e.hotConflict = attrOne(el, "HotConflict");
            e.tmpAction = attrOne(el, "TmpAction");
            m_currentTable.insert(id, e);
        }
    }
    // Covers a file that cannot be parsed, has another root or holds no elements. One entry is
    // enough to count as loaded, and commands the file lacks are not filled in at this point.
    if (m_currentTable.isEmpty())
        initDefaults(true);
}

bool GCustomShortcut::saveToFile(const QString& givenPath) const
{
    const QString path = tablePath(givenPath);
    // An empty table is not written, so saving before loading cannot wipe the keys in the file.
    if (path.isEmpty() || m_currentTable.isEmpty())
        return false;
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("Shortcuts"));
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("10.0.2"));
    doc.appendChild(root);
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (auto it = m_currentTable.cbegin(); it != m_currentTable.cend(); ++it) {
        // An empty id makes no element; the null one returned has an empty tag name and is left
        // out.
        QDomElement el = doc.createElement(it.key());
        if (el.tagName().isEmpty())
            continue;
        const ShortcutEntry& e = it.value();
        // The counterpart of splitStoredKeys(): "Ctrl+;" and "F5" are written as "Ctrl+;;F5" and
        // come back as the same two keys.
        el.setAttribute(QStringLiteral("V"), e.keys.join(QLatin1Char(';')));
        el.setAttribute(QStringLiteral("Enabled"), flag(e.enabled));
        el.setAttribute(QStringLiteral("CanSet"), flag(e.canSet));
        el.setAttribute(QStringLiteral("Conflict"), flag(e.conflict));
        el.setAttribute(QStringLiteral("HotConflict"), flag(e.hotConflict));
        el.setAttribute(QStringLiteral("TmpAction"), flag(e.tmpAction));
        root.appendChild(el);
    }
    // Written beside the old file and renamed over it: a failed write keeps it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    // Must agree with the encoding named in the XML declaration above, or the file would be read
    // back wrongly.
    out.setCodec("UTF-8");
    doc.save(out, 4, QDomNode::EncodingFromDocument);
    // The stream has a buffer of its own; text still in it at commit() would be missing from the
    // file.
    out.flush();
    return file.commit();
}
