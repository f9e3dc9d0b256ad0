// Canvas view: the navigation shortcuts (alive with the view), the tool
// shortcuts of the full-screen window, their slots and the priority keys.
#include "MdiView.h"

#include "CommandEntries.h"
#include "EditCommands.h"
#include "GCustomShortcut.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "QtitanRibbon.h"
#include "ShortcutCommands.h"
#include "ViewCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
// Uses the document's shared config when that pointer is set and the JXConfig singleton otherwise,
// so callers get a reference in both cases and need no null test.
JXConfig& viewConfig()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}
}

// Builds a shortcut owned by the view, ties it to the slot and records it in m_navShortcuts, the
// list through which setNavigationShortcutsEnabled reaches it later. With an empty id the shortcut
// is not registered in GCustomShortcut. keyIndex says which of the command's keys this one stands
// for.
QShortcut* MdiView::addNavShortcut(const QKeySequence& key, void (MdiView::*slot)(), const QString& id, int keyIndex)
{
    auto* sc = new QShortcut(key, this);
    // Window scope lets the key work whenever the view's window is active, even if another widget
    // in that window has the keyboard focus.
    sc->setContext(Qt::WindowShortcut);
    // The on/off switch only walks shortcuts that already exist, so one created while navigation
    // is off has to start disabled by itself.
    sc->setEnabled(!m_navShortcutsOff);
    connect(sc, &QShortcut::activated, this, slot);
    if (!id.isEmpty())
        GCustomShortcut::instance()->registerShortcut(sc, id, keyIndex);
    m_navShortcuts.append(sc);
    return sc;
}

// Keeps the state in a flag besides applying it to the list, so that shortcuts installed after
// this call start out the same way.
void MdiView::setNavigationShortcutsEnabled(bool on)
{
    m_navShortcutsOff = !on;
    for (QShortcut* sc : qAsConst(m_navShortcuts))
        sc->setEnabled(on);
}

void MdiView::installShortcuts()
{
    // A filled list means the keys are already installed. A second pass would put two shortcuts on
    // each key, and Qt runs neither of two ambiguous ones.
    if (!m_navShortcuts.isEmpty())
        return;
    // The arrow keys: the key table names them only as a kind ("Arrow").
    addNavShortcut(QKeySequence(Qt::Key_Up), &MdiView::selectTopicUp, QStringLiteral("SelectArrow"));
    // Within a family of keys only the first one carries the id, here Up with SelectArrow and
    // further down Shift+Up with SelectOther. The others pass none and so stay out of the
    // registration.
    addNavShortcut(QKeySequence(Qt::Key_Down), &MdiView::selectTopicDown);
    addNavShortcut(QKeySequence(Qt::Key_Left), &MdiView::selectTopicLeft);
    addNavShortcut(QKeySequence(Qt::Key_Right), &MdiView::selectTopicRight);
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::Key_End), &MdiView::selectMapEnd);
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Home), &MdiView::selectSameLevelHome);
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::Key_End), &MdiView::selectSameLevelEnd);
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Up), &MdiView::selectMultipleUp, QStringLiteral("SelectOther"));
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Down), &MdiView::selectMultipleDown);
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Up), &MdiView::selectNextLevelUp,
                   QStringLiteral("SelectLvOther"));
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down), &MdiView::selectNextLevelDown);
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Left), &MdiView::selectNextLevelLeft);
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Right), &MdiView::selectNextLevelRight);
    // Only left and right are fixed here. Moving a topic up or down comes from the table below, as
    // TopicMovePrior and TopicMoveNext.
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), &MdiView::moveTopicLeft);
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), &MdiView::moveTopicRight);

    // The commands the key table lists with their keys: each key of the
    // command, at its place in the command's keys.
    const struct
    {
        const char* id;
        // Zero-based place in the command's default key list. CopyTopicDown is listed with 0 and
        // with 1, so two shortcuts drive the same slot, while Delete is listed with 1 only and its
        // first key is not bound here.
        int index;
        void (MdiView::*slot)();
    } commands[] = {
        {"SelectLevelFirst", 0, &MdiView::selectTopicHome},   {"SelectLevelLast", 0, &MdiView::selectTopicEnd},
        {"SelectMainIdea", 0, &MdiView::selectMapHome},       {"SelectSameLevel", 0, &MdiView::selectSameLevelAll},
        {"SelectNextLevel", 0, &MdiView::selectNextLevelAll}, {"TopicMovePrior", 0, &MdiView::moveTopicUp},
        {"TopicMoveNext", 0, &MdiView::moveTopicDown},        {"TopicMoveTop", 0, &MdiView::moveTopicHome},
        {"TopicMoveBottom", 0, &MdiView::moveTopicEnd},       {"CopyTopicUp", 0, &MdiView::copySameShapeUp},
        {"CopyTopicDown", 0, &MdiView::copySameShapeDown},    {"CopyTopicDown", 1, &MdiView::copySameShapeDown},
        {"Delete", 1, &MdiView::backSpaceDeleteShape},        {"MapFoldCentered", 0, &MdiView::mainIdeaFocusOn},
        {"EditCursorBegin", 0, &MdiView::shiftSpaceStartEditing}, {"EditSelectAll", 0, &MdiView::keyF2StartEditing},
        {"AddSecWeight", 0, &MdiView::addSectorWeight},       {"MinusSecWeight", 0, &MdiView::reduceSectorWeight},
    };
    for (const auto& c : commands) {
        const QString id = QLatin1String(c.id);
        // None for a command of another edition (Select Next Level: home market).
        const QStringList keys = GCustomShortcut::defaultKeys(id);
        // Skips a place the command does not have: index 1 with a single key fails as 1 < 1, and
        // an empty list fails for index 0. The portable format reads key names the same way in
        // every interface language.
        if (c.index < keys.size())
            addNavShortcut(QKeySequence::fromString(keys.at(c.index), QKeySequence::PortableText), c.slot, id, c.index);
    }
    // Receiver is the main window (its text background colour command).
    auto* bk = new QShortcut(GCustomShortcut::instance()->commandKeys(QStringLiteral("HightTextCol")).value(0), this);
    // addNavShortcut accepts only a slot of the view, and this key runs a lambda. Context, enabled
    // state, registration and list entry are therefore repeated by hand and must be kept in step
    // with that method.
    bk->setContext(Qt::WindowShortcut);
    bk->setEnabled(!m_navShortcutsOff);
    connect(bk, &QShortcut::activated, this, [this] { runCommand(QStringLiteral("HightTextCol")); });
    GCustomShortcut::instance()->registerShortcut(bk, QStringLiteral("HightTextCol"), 0);
    m_navShortcuts.append(bk);
}

// ---- navigation slots ----------------------------------------------------------------

bool MdiView::navigationAllowed() const
{
    // The common guard of the navigation slots: false without a tool or while the tool is in the
    // middle of an operation, so that a key press cannot change the selection under it.
    return m_tool && !m_tool->isToolOperating();
}

// An arrow key has two jobs: it nudges a shape that can move freely, or else moves the selection
// to another shape. dx and dy count only for the nudge, key is passed on in both cases.
void MdiView::arrowSelect(int key, double dx, double dy)
{
    if (!navigationAllowed())
        return;
    JXSelectTool* t = selectTool();
    if (!t)
        return;
    // A missing selection, a grouped one and one that is not free to move all take the other
    // branch.
    if (m_selection && !m_selection->isGrouped() && m_selection->isFreeMovable()) {
        t->keyMoveShape(key, dx, dy);
    } else {
        // The named object lives until the end of the block and so spans the switch below. An
        // unnamed temporary would be destroyed before the switch starts.
        const SelectionStep step(this);
        t->switchShapeByArrowKey(key, false); // false: move the selection, not extend it
    }
}

// Vertical values grow downwards, so Up nudges by -5 and Down by 5.
void MdiView::selectTopicUp() { arrowSelect(Qt::Key_Up, 0, -5); }
void MdiView::selectTopicDown() { arrowSelect(Qt::Key_Down, 0, 5); }
void MdiView::selectTopicLeft() { arrowSelect(Qt::Key_Left, -5, 0); }
void MdiView::selectTopicRight() { arrowSelect(Qt::Key_Right, 5, 0); }

// Generates slots of one shape: guard, SelectionStep, then the call on the select tool if there is
// one. The call text is pasted behind "t->", so it must be a method of JXSelectTool with its
// arguments and without a semicolon.
#define NAV_SLOT(name, call)                  \
    void MdiView::name()                      \
    {                                         \
        if (!navigationAllowed())             \
            return;                           \
        const SelectionStep step(this);       \
        if (JXSelectTool* t = selectTool())   \
            t->call;                          \
    }

// The Qt key given here tells the tool a direction or a mode and need not be the key pressed.
// moveTopicHome passes Key_Home whatever key the table binds to TopicMoveTop.
NAV_SLOT(selectTopicHome, switchShapeByOtherKey(Qt::Key_Home))
NAV_SLOT(selectTopicEnd, switchShapeByOtherKey(Qt::Key_End))
NAV_SLOT(selectMapHome, keySelectMapFirstAndLast(Qt::Key_Home))
NAV_SLOT(selectMapEnd, keySelectMapFirstAndLast(Qt::Key_End))
NAV_SLOT(selectSameLevelHome, keyMultipleSelectSameLevel(Qt::Key_Home))
NAV_SLOT(selectSameLevelEnd, keyMultipleSelectSameLevel(Qt::Key_End))
NAV_SLOT(selectSameLevelAll, keyMultipleSelectSameLevel(Qt::Key_A))
NAV_SLOT(selectMultipleUp, keyMultipleProcessing(Qt::Key_Up))
NAV_SLOT(selectMultipleDown, keyMultipleProcessing(Qt::Key_Down))
NAV_SLOT(selectMultipleLeft, keyMultipleProcessing(Qt::Key_Left))
NAV_SLOT(selectMultipleRight, keyMultipleProcessing(Qt::Key_Right))
NAV_SLOT(selectNextLevelUp, keyMultipleSelectNextLevelAll(Qt::Key_Up))
NAV_SLOT(selectNextLevelDown, keyMultipleSelectNextLevelAll(Qt::Key_Down))
NAV_SLOT(selectNextLevelLeft, keyMultipleSelectNextLevelAll(Qt::Key_Left))
NAV_SLOT(selectNextLevelRight, keyMultipleSelectNextLevelAll(Qt::Key_Right))
NAV_SLOT(moveTopicUp, keyChangeTopicOrderInSuper(Qt::Key_Up))
NAV_SLOT(moveTopicDown, keyChangeTopicOrderInSuper(Qt::Key_Down))
NAV_SLOT(moveTopicLeft, keyChangeTopicOrderInSuper(Qt::Key_Left))
NAV_SLOT(moveTopicRight, keyChangeTopicOrderInSuper(Qt::Key_Right))
NAV_SLOT(moveTopicHome, keyChangeTopicOrderInSuper(Qt::Key_Home))
NAV_SLOT(moveTopicEnd, keyChangeTopicOrderInSuper(Qt::Key_End))
NAV_SLOT(backSpaceSelectShape, switchBackOrFrontSelected(true))
NAV_SLOT(shiftBackSpaceSelectShape, switchBackOrFrontSelected(false))
NAV_SLOT(mainIdeaFocusOn, collapseMainIdeaToCenter())
#undef NAV_SLOT

void MdiView::selectNextLevelAll()
{
    // Written out instead of using the macro because the selection is made by the view itself and
    // not by a call on the select tool.
    if (navigationAllowed())
        selectAllShapes(5);
}

void MdiView::backSpaceDeleteShape()
{
    if (!navigationAllowed())
        return;
    // Deletion goes through the window's Delete command, and the repaint sits in the same step
    // behind it so that it sees the result.
    runReportedRepaintStep([this] {
        runCommand(QStringLiteral("Delete"));
        repaintChanged();
    });
}

void MdiView::copySameShapeUp() { copySameShape(true); }
void MdiView::copySameShapeDown() { copySameShape(false); }

void MdiView::copySameShape(bool up)
{
    if (!navigationAllowed())
        return;
    // Taken before the wait cursor is set, as it decides what is put back at the end.
    const QCursor before = cursor();
    setCursor(Qt::WaitCursor);
    // Holds off a repeated key until the previous copy has finished. A press at 0 ms sets the
    // flag, a repeat at 10 ms copies nothing, and the timer clears the flag after about 30 ms.
    if (!m_operationInProgress) {
        m_operationInProgress = true;
        // With another operation kind nothing is copied, yet the timer below still starts, so the
        // flag set above is released in either case.
        if (m_tool->opeKind() == JXTool::OpeNone)
            if (JXSelectTool* t = selectTool())
                t->copySameShapeUpOrDown(up);
        // The view is the timer's context object, so Qt drops the call if the view is destroyed
        // first.
        QTimer::singleShot(30, this, &MdiView::copyOrPasteFinished);
    }
    // If the wait cursor was already showing on entry, restoring it would leave it on the view, so
    // the arrow is used instead.
    setCursor(before.shape() == Qt::WaitCursor ? QCursor(Qt::ArrowCursor) : before);
    if (JXVersion::isKoSpecialProcessing()) {
        endEditing();
        repaintChanged();
        armTextEditing();
    }
}

void MdiView::copyOrPasteFinishedLater()
{
    // Gives the same delayed finish as copySameShape but does not set m_operationInProgress
    // itself.
    QTimer::singleShot(30, this, &MdiView::copyOrPasteFinished);
}

void MdiView::copyOrPasteFinished()
{
    // Must come before the outline return: a flag left set there would make copySameShape skip its
    // later copies.
    m_operationInProgress = false;
    if (Qtitan::OfficeStyle::s_isOutlineMode)
        return;
    // While a text is edited the keyboard stays with the editor.
    if (isEditting() && JXText::s_richEdit)
        JXText::s_richEdit->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void MdiView::toggleLevelIndex(int index)
{
    // The window's command shows the level below the selected topic.
    if (m_frame)
        m_frame->commands<ViewCommands>()->expandChanged(index);
}

void MdiView::eachTimeExpandOneLevel()
{
    // sender() is valid only while a signal is calling this slot. A direct call finds no action
    // and changes nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    viewConfig().expandOneLevel = action->isChecked();
}

void MdiView::insertPriorityMark(int key)
{
    // Takes a Qt key code, not a number, and accepts the digits 1 to 9 only; 0 is refused.
    if (!m_tool || m_tool->isToolOperating() || key < Qt::Key_1 || key > Qt::Key_9)
        return;
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(QStringLiteral("priority"));
    // Digit codes are consecutive, so Key_1 gives place 0 and Key_3 gives 3 - 1 = 2, the third
    // mark. A missing group or mark inserts nothing.
    JXMarkData* mark = group ? group->markAt(key - Qt::Key_1) : nullptr;
    if (mark)
        insertMark(QStringLiteral("priority"), QString(mark->name), false);
}

// ---- tool table of the full-screen window ------------------------------------------------

void MdiView::runCommand(const QString& id)
{
    // Without a main window, or without its CommandEntries, the command is silently dropped.
    if (CommandEntries* entries = m_frame ? m_frame->get<CommandEntries>() : nullptr)
        entries->run(id);
}

QList<QAction*> MdiView::toolActions() const
{
    QList<QAction*> out;
    // An action deleted elsewhere leaves a null pointer in the list, which is passed over.
    for (const QPointer<QAction>& a : m_toolActions)
        if (a)
            out.append(a);
    return out;
}

void MdiView::addToolAction(QAction* action)
{
    // Adding the action to the view makes its keys work there but does not transfer ownership. The
    // second list lets isToolKeyTaken see those keys.
    addAction(action);
    m_toolActions.append(action);
}

// Looks at tool shortcuts and tool actions, not at the navigation keys. Test for an empty key
// before calling: a shortcut that lost its key holds the empty sequence and would match.
bool MdiView::isToolKeyTaken(const QKeySequence& key) const
{
    for (QShortcut* other : m_toolShortcuts)
        if (other->key() == key)
            return true;
    for (const QPointer<QAction>& a : m_toolActions)
        if (a && a->shortcuts().contains(key))
            return true;
    return false;
}

// Returns a shortcut in every case. One that loses its key in the checks below stays in the list
// with an empty sequence and cannot fire.
QShortcut* MdiView::addToolShortcut(const QKeySequence& key, std::function<void()> run, const QString& id)
{
    auto* sc = new QShortcut(key, this);
    sc->setContext(Qt::WindowShortcut);
    sc->setWhatsThis(id);
    // Calling an empty std::function throws, so the signal is connected only when there is
    // something to run.
    if (run)
        connect(sc, &QShortcut::activated, this, [run] { run(); });
    // Two shortcuts on one key run neither (Qt reports them ambiguous): the
    // first one registered keeps the key.
    if (!sc->key().isEmpty() && isToolKeyTaken(sc->key()))
        sc->setKey(QKeySequence());
    // The view is a window of its own while the table exists, so the main
    // window's actions (F8, Ctrl+K ...) do not reach it; only an action that
    // listens in every window would make the key ambiguous, and keeps it.
    if (!sc->key().isEmpty() && m_frame)
        for (QAction* action : m_frame->frameWindow()->actions())
            if (action->shortcutContext() == Qt::ApplicationShortcut && action->shortcut() == sc->key()) {
                sc->setKey(QKeySequence());
                break;
            }
    // Added only after the key checks, otherwise isToolKeyTaken would find this very shortcut and
    // take its key away.
    m_toolShortcuts.append(sc);
    return sc;
}

void MdiView::installToolShortcuts()
{
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    GCustomShortcut* table = GCustomShortcut::instance();
    // Ids served by addKeys, handed to addFullScreenKeys at the end.
    QSet<QString> done;
    // Every key of the command, from the one key table.
    const auto addKeys = [this, table, &done](const QString& id, const std::function<void()>& run) {
        // Marked before the keys are looked up, so a command without keys counts as handled too.
        done.insert(id);
        for (const QKeySequence& key : table->commandKeys(id))
            addToolShortcut(key, run, id);
    };

    // The full-screen window's own tools come first: they keep their keys
    // (Ctrl+Shift+R draws rectangles here, Ctrl+P is the pencil).
    const struct
    {
        const char* id;
        void (MdiView::*slot)();
    } tools[] = {
        {"LaserPointer", &MdiView::laserPenTool},        {"ColorPencil", &MdiView::colorPencilTool},
        {"FullDrawRect", &MdiView::drawRectangleTool},   {"FullDrawEllipes", &MdiView::drawEllipseTool},
        {"FullDrawArrow", &MdiView::drawArrowsTool},     {"FullEraser", &MdiView::clearTraces},
        {"EraseAllTraces", &MdiView::clearAllTraces},    {"Brainstorming", &MdiView::closeBrainstorming},
        {"ShowIdeaPanel", &MdiView::startProduceIdeas},  {"ShowTimerPanel", &MdiView::displayTimer},
        {"Save", &MdiView::saveDocument},                {"New", &MdiView::newDrawing},
        {"Open", &MdiView::openFileDialog},              {"SwitchDoc", &MdiView::showSwitchDocMenu},
    };
    // The slot pointer is copied into the lambda because the key fires long after this function
    // and its table are gone.
    for (const auto& t : tools)
        addKeys(QLatin1String(t.id), [this, slot = t.slot] { (this->*slot)(); });
    // Runs the same slot as Brainstorming. It comes after the table, so a tool that already holds
    // F11 keeps it.
    addToolShortcut(QKeySequence(Qt::Key_F11), [this] { closeBrainstorming(); });
    if (homeMarket) {
        void (MdiView::*levels[])() = {&MdiView::toggleLevel,  &MdiView::toggleLevel2, &MdiView::toggleLevel3,
                                       &MdiView::toggleLevel4, &MdiView::toggleLevel5, &MdiView::toggleLevel6,
                                       &MdiView::toggleLevel7, &MdiView::toggleLevel8, &MdiView::toggleLevel9,
                                       &MdiView::toggleLevel10};
        // Must stay in the order of the slots above: Alt+1 runs toggleLevel, and the last entry,
        // Alt+0, runs toggleLevel10.
        const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                            Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
        for (int i = 0; i < 10; ++i)
            addToolShortcut(QKeySequence(Qt::ALT | keys[i]), [this, slot = levels[i]] { (this->*slot)(); });
    }

    // Then the window's commands, from the key table.
    if (ShortcutCommands* keys = m_frame ? m_frame->commands<ShortcutCommands>() : nullptr)
        keys->addFullScreenKeys(this, done);
}
