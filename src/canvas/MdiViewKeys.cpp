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
#include "CanvasCommand.h"
#include "FormatForCanvas.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

using Command = CanvasCommand;

namespace {
JXConfig& viewConfig()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}
}

QShortcut* MdiView::addNavShortcut(const QKeySequence& key, void (MdiView::*slot)(), const QString& id, int keyIndex)
{
    auto* sc = new QShortcut(key, this);
    sc->setContext(Qt::WindowShortcut);
    sc->setEnabled(!m_navShortcutsOff);
    connect(sc, &QShortcut::activated, this, slot);
    if (!id.isEmpty())
        GCustomShortcut::instance()->registerShortcut(sc, id, keyIndex);
    m_navShortcuts.append(sc);
    return sc;
}

void MdiView::setNavigationShortcutsEnabled(bool on)
{
    m_navShortcutsOff = !on;
    for (QShortcut* sc : qAsConst(m_navShortcuts))
        sc->setEnabled(on);
}

void MdiView::installShortcuts()
{
    if (!m_navShortcuts.isEmpty())
        return;
    const QString none;
    addNavShortcut(QKeySequence(Qt::Key_Up), &MdiView::selectTopicUp, QStringLiteral("SelectArrow"));
    addNavShortcut(QKeySequence(Qt::Key_Down), &MdiView::selectTopicDown);
    addNavShortcut(QKeySequence(Qt::Key_Left), &MdiView::selectTopicLeft);
    addNavShortcut(QKeySequence(Qt::Key_Right), &MdiView::selectTopicRight);
    addNavShortcut(QKeySequence(Qt::Key_Home), &MdiView::selectTopicHome, QStringLiteral("SelectLevelFirst"));
    addNavShortcut(QKeySequence(Qt::Key_End), &MdiView::selectTopicEnd, QStringLiteral("SelectLevelLast"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), &MdiView::selectMapHome, QStringLiteral("SelectMainIdea"));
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
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &MdiView::selectSameLevelAll,
                   QStringLiteral("SelectSameLevel"));
    if (JXVersion::s_langPackingID == 4)
        addNavShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), &MdiView::selectNextLevelAll,
                       QStringLiteral("SelectNextLevel"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), &MdiView::moveTopicUp, QStringLiteral("TopicMovePrior"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), &MdiView::moveTopicDown,
                   QStringLiteral("TopicMoveNext"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), &MdiView::moveTopicLeft);
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right), &MdiView::moveTopicRight);
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Home), &MdiView::moveTopicHome,
                   QStringLiteral("TopicMoveTop"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End), &MdiView::moveTopicEnd,
                   QStringLiteral("TopicMoveBottom"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up), &MdiView::copySameShapeUp, QStringLiteral("CopyTopicUp"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down), &MdiView::copySameShapeDown,
                   QStringLiteral("CopyTopicDown"), 0);
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), &MdiView::copySameShapeDown, QStringLiteral("CopyTopicDown"), 1);
    addNavShortcut(QKeySequence(Qt::Key_Backspace), &MdiView::backSpaceDeleteShape, QStringLiteral("Delete"));
    addNavShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3), &MdiView::mainIdeaFocusOn, QStringLiteral("MapFoldCentered"));
    addNavShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Space), &MdiView::shiftSpaceStartEditing,
                   QStringLiteral("EditCursorBegin"));
    addNavShortcut(QKeySequence(Qt::Key_F2), &MdiView::keyF2StartEditing, QStringLiteral("EditSelectAll"));
    addNavShortcut(QKeySequence(Qt::ALT | Qt::Key_Period), &MdiView::addSectorWeight, QStringLiteral("AddSecWeight"));
    addNavShortcut(QKeySequence(Qt::ALT | Qt::Key_Comma), &MdiView::reduceSectorWeight, QStringLiteral("MinusSecWeight"));
    // Receiver is the main window (its text background colour command).
    auto* bk = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), this);
    bk->setContext(Qt::WindowShortcut);
    bk->setEnabled(!m_navShortcutsOff);
    connect(bk, &QShortcut::activated, this, [this] { runFrameCommand(Command::RecentHighlightColor); });
    GCustomShortcut::instance()->registerShortcut(bk, QStringLiteral("HightTextCol"), 0);
    m_navShortcuts.append(bk);
}

// ---- navigation slots ----------------------------------------------------------------

bool MdiView::navigationAllowed() const
{
    return m_tool && !m_tool->isToolOperating();
}

void MdiView::arrowSelect(int key, double dx, double dy)
{
    if (!navigationAllowed())
        return;
    JXSelectTool* t = selectTool();
    if (!t)
        return;
    if (m_selection && !m_selection->isGrouped() && m_selection->isFreeMovable()) {
        t->keyMoveShape(key, dx, dy);
    } else {
        const SelectionStep step(this);
        t->switchShapeByArrowKey(key, false); // false: move the selection, not extend it
    }
}

void MdiView::selectTopicUp() { arrowSelect(Qt::Key_Up, 0, -5); }
void MdiView::selectTopicDown() { arrowSelect(Qt::Key_Down, 0, 5); }
void MdiView::selectTopicLeft() { arrowSelect(Qt::Key_Left, -5, 0); }
void MdiView::selectTopicRight() { arrowSelect(Qt::Key_Right, 5, 0); }

#define NAV_SLOT(name, call)                  \
    void MdiView::name()                      \
    {                                         \
        if (!navigationAllowed())             \
            return;                           \
        const SelectionStep step(this);       \
        if (JXSelectTool* t = selectTool())   \
            t->call;                          \
    }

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
    if (navigationAllowed())
        selectAllShapes(5);
}

void MdiView::backSpaceDeleteShape()
{
    if (!navigationAllowed())
        return;
    runReportedRepaintStep([this] {
        callMain(Command::DeleteTopicAndSubtopics);
        repaintChanged();
    });
}

void MdiView::copySameShapeUp() { copySameShape(true); }
void MdiView::copySameShapeDown() { copySameShape(false); }

void MdiView::copySameShape(bool up)
{
    if (!navigationAllowed())
        return;
    const QCursor before = cursor();
    setCursor(Qt::WaitCursor);
    if (!m_operationInProgress) {
        m_operationInProgress = true;
        if (m_tool->opeKind() == JXTool::OpeNone)
            if (JXSelectTool* t = selectTool())
                t->copySameShapeUpOrDown(up);
        QTimer::singleShot(30, this, &MdiView::copyOrPasteFinished);
    }
    setCursor(before.shape() == Qt::WaitCursor ? QCursor(Qt::ArrowCursor) : before);
    if (JXVersion::isKoSpecialProcessing()) {
        endEditing();
        repaintChanged();
        armTextEditing();
    }
}

void MdiView::copyOrPasteFinishedLater()
{
    QTimer::singleShot(30, this, &MdiView::copyOrPasteFinished);
}

void MdiView::copyOrPasteFinished()
{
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
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    viewConfig().expandOneLevel = action->isChecked();
}

void MdiView::insertPriorityMark(int key)
{
    if (!m_tool || m_tool->isToolOperating() || key < Qt::Key_1 || key > Qt::Key_9)
        return;
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(QStringLiteral("priority"));
    JXMarkData* mark = group ? group->markAt(key - Qt::Key_1) : nullptr;
    if (mark)
        insertMark(QStringLiteral("priority"), QString(mark->name), false);
}

// ---- tool table of the full-screen window ------------------------------------------------

void MdiView::runFrameCommand(Command command, const std::function<void()>& fallback)
{
    if (!(m_frame && runCanvasCommand(*m_frame, command)) && fallback)
        fallback();
}

QShortcut* MdiView::addToolShortcut(const QKeySequence& key, std::function<void()> run, const QString& id)
{
    auto* sc = new QShortcut(key, this);
    sc->setContext(Qt::WindowShortcut);
    connect(sc, &QShortcut::activated, this, [run] { run(); });
    if (!id.isEmpty())
        GCustomShortcut::instance()->applyKey(sc, id, 0);
    // Two shortcuts on one key run neither (Qt reports them ambiguous): the
    // first one registered keeps the key.
    if (!sc->key().isEmpty())
        for (QShortcut* other : qAsConst(m_toolShortcuts))
            if (other->key() == sc->key()) {
                sc->setKey(QKeySequence());
                break;
            }
    // The view is a window of its own while the table exists, so the main
    // window's actions (F8, Ctrl+K ...) do not reach it; only an action that
    // listens in every window would make the key ambiguous, and keeps it.
    if (!sc->key().isEmpty() && m_frame)
        for (QAction* action : m_frame->frameWindow()->actions())
            if (action->shortcutContext() == Qt::ApplicationShortcut && action->shortcut() == sc->key()) {
                sc->setKey(QKeySequence());
                break;
            }
    m_toolShortcuts.append(sc);
    return sc;
}

void MdiView::installToolShortcuts()
{
    const bool homeMarket = JXVersion::s_langPackingID == 4;
    auto view = [this](void (MdiView::*slot)()) { return [this, slot] { (this->*slot)(); }; };
    auto main = [this](Command command, std::function<void()> fallback = {}) {
        return [this, command, fallback] { runFrameCommand(command, fallback); };
    };
    // Model commands stand in for window commands the window does not offer.
    auto model = [this](std::function<void()> f) {
        return [this, f] {
            if (m_page && m_tool && !m_tool->isToolOperating()) {
                f();
                repaintChanged();
            }
        };
    };
    auto zoomBy = [this](int step) {
        return [this, step] {
            if (!m_page)
                return;
            const int f = qRound(m_page->zoomFactor() * 100);
            const int h = step == 0 ? 100 : qBound(10, f + step, 400);
            zoom(h * 0.01, false);
            if (m_frame && m_frame->zoomSlider()) {
                const QSignalBlocker block(m_frame->zoomSlider());
                m_frame->zoomSlider()->setValue(h);
            }
        };
    };

    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), view(&MdiView::laserPenTool), QStringLiteral("LaserPointer"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), view(&MdiView::colorPencilTool), QStringLiteral("ColorPencil"));
    // Ctrl+Shift+R is also the straight relationship's key below; the
    // rectangle pen, registered first, keeps it.
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), view(&MdiView::drawRectangleTool),
                    QStringLiteral("FullDrawRect"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), view(&MdiView::drawEllipseTool),
                    QStringLiteral("FullDrawEllipes"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), view(&MdiView::drawArrowsTool),
                    QStringLiteral("FullDrawArrow"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), view(&MdiView::clearTraces), QStringLiteral("FullEraser"));
    addToolShortcut(QKeySequence(Qt::Key_E), view(&MdiView::clearAllTraces), QStringLiteral("EraseAllTraces"));
    addToolShortcut(QKeySequence(Qt::Key_F8), view(&MdiView::closeBrainstorming));
    addToolShortcut(QKeySequence(Qt::Key_F11), view(&MdiView::closeBrainstorming));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9), view(&MdiView::startProduceIdeas), QStringLiteral("ShowIdeaPanel"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), view(&MdiView::displayTimer), QStringLiteral("ShowTimerPanel"));
    addToolShortcut(QKeySequence(QKeySequence::Save), view(&MdiView::saveDocument));
    addToolShortcut(QKeySequence(QKeySequence::New), view(&MdiView::newDrawing));
    addToolShortcut(QKeySequence(QKeySequence::Open), view(&MdiView::openFileDialog));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), view(&MdiView::showSwitchDocMenu));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), main(Command::FormatPainter), QStringLiteral("FormatBrush"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), main(Command::RecentFontColor));
    const auto callout = main(Command::AddCallout, model([this] { insertCallout(); }));
    addToolShortcut(QKeySequence(Qt::ALT | Qt::KeypadModifier | Qt::Key_Enter), callout);
    addToolShortcut(QKeySequence(Qt::ALT | Qt::Key_Return), callout);
    addToolShortcut(QKeySequence(Qt::ALT | Qt::Key_F), main(Command::AddFloating, model([this] { insertFloatingAlone(); })),
                    QStringLiteral("AddFloating"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), main(Command::AddMultipleTopics), QStringLiteral("AddMutipleTopic"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_R),
                    main(Command::AddRelationship, model([this] { insertRelationship(true); })),
                    QStringLiteral("AddRelationship"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                    main(Command::AddStraightRelationship),
                    QStringLiteral("AddRelatStraight"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), main(Command::AddBoundary, model([this] { insertBoundary(false); })),
                    QStringLiteral("AddBoundary"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
                    main(Command::AddSummary, model([this] { insertBoundary(true); })), QStringLiteral("AddSummary"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), main(Command::InsertHyperlink), QStringLiteral("AddHyperlink"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), main(Command::InsertAttachment), QStringLiteral("AddAttachment"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), main(Command::EditNote), QStringLiteral("AddNote"));
    addToolShortcut(QKeySequence(QKeySequence::Find), main(Command::Find), QStringLiteral("Find"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), main(Command::AddFormula), QStringLiteral("AddFormula"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), main(Command::AddPicture), QStringLiteral("AddPicture"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), main(Command::AddComment), QStringLiteral("AddComment"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), main(Command::DefaultNumbering), QStringLiteral("AddNumber"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), main(Command::SelectAll, model([this] { selectAll(); })));
    if (homeMarket)
        addToolShortcut(QKeySequence(Qt::ALT | Qt::Key_A), main(Command::SelectSameType));
    addToolShortcut(QKeySequence(Qt::ALT | Qt::Key_F3), main(Command::FitToWidth), QStringLiteral("MapFitPageWidth"));
    addToolShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F3), main(Command::FitToWindow), QStringLiteral("MapFitWholePage"));
    addToolShortcut(QKeySequence(Qt::Key_F3), main(Command::FocusTopic), QStringLiteral("FocusOnTopic"));
    addToolShortcut(QKeySequence(Qt::Key_F4), main(Command::Drill), QStringLiteral("DrillOrNotDrill"));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), main(Command::ZoomIn, zoomBy(10)));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), main(Command::ZoomIn, zoomBy(10)));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), main(Command::ZoomOut, zoomBy(-10)));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), main(Command::ZoomTo100, zoomBy(0)));
    addToolShortcut(QKeySequence(QKeySequence::Bold), main(Command::Bold));
    addToolShortcut(QKeySequence(QKeySequence::Italic), main(Command::Italic));
    addToolShortcut(QKeySequence(QKeySequence::Underline), main(Command::Underline));
    auto fontSize = [this](bool larger) {
        return [this, larger] {
            if (FormatForCanvas* format = m_frame ? m_frame->get<FormatForCanvas>() : nullptr)
                format->stepFontSize(larger);
        };
    };
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period), fontSize(true));
    addToolShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma), fontSize(false));
    if (homeMarket) {
        addToolShortcut(QKeySequence(Qt::ALT | Qt::Key_D), main(Command::ShowOrHideBranch), QStringLiteral("DisplayBranch"));
        void (MdiView::*levels[])() = {&MdiView::toggleLevel,  &MdiView::toggleLevel2, &MdiView::toggleLevel3,
                                       &MdiView::toggleLevel4, &MdiView::toggleLevel5, &MdiView::toggleLevel6,
                                       &MdiView::toggleLevel7, &MdiView::toggleLevel8, &MdiView::toggleLevel9,
                                       &MdiView::toggleLevel10};
        const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                            Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
        for (int i = 0; i < 10; ++i)
            addToolShortcut(QKeySequence(Qt::ALT | keys[i]), view(levels[i]));
    }

    // User keys of commands that have no built-in key here.
    static const QStringList builtIn = {
        "SelectArrow", "SelectLevelFirst", "SelectLevelLast", "SelectMainIdea", "SelectOther", "SelectLvOther",
        "SelectSameLevel", "SelectNextLevel", "TopicMovePrior", "TopicMoveNext", "TopicMoveTop", "TopicMoveBottom",
        "CopyTopicUp", "CopyTopicDown", "Delete", "DeleteSelect", "MapFoldCentered", "EditCursorBegin",
        "EditSelectAll", "AddSecWeight", "MinusSecWeight", "HightTextCol", "LaserPointer", "ColorPencil",
        "FullDrawRect", "FullDrawEllipes", "FullDrawArrow", "FullEraser", "EraseAllTraces", "ShowIdeaPanel",
        "ShowTimerPanel", "FormatBrush", "AddFloating", "AddMutipleTopic", "AddRelationship", "AddRelatStraight",
        "AddBoundary", "AddSummary", "AddHyperlink", "AddAttachment", "AddNote", "Find", "AddFormula", "AddPicture",
        "AddComment", "AddNumber", "MapFitPageWidth", "MapFitWholePage", "FocusOnTopic", "DrillOrNotDrill",
        "DisplayBranch", "ShowOutlinePanel"};
    const ShortcutTable& defaults = GCustomShortcut::builtInDefaults();
    const ShortcutTable current = GCustomShortcut::instance()->currentTable();
    // The other commands of the window that run on a map (not its panels,
    // modes or slide shows), on their keys, run by id.
    CommandEntries* entries = m_frame ? m_frame->get<CommandEntries>() : nullptr;
    const auto runsHere = [entries](const QString& id) {
        return entries && entries->hasCommand(id) && !id.startsWith(QLatin1String("Show"))
               && !id.startsWith(QLatin1String("Travel")) && id != QLatin1String("FullScreenEdit")
               && id != QLatin1String("Brainstorming") && id != QLatin1String("DisplaySlide");
    };
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        const ShortcutEntry& e = it.value();
        if (e.keys.isEmpty() || e.keys.first().isEmpty() || !e.canSet || e.conflict || e.hotConflict
            || it.key() == QLatin1String("ActivationWindow") || builtIn.contains(it.key()))
            continue;
        const bool userKey = !(defaults.contains(it.key()) && defaults.value(it.key()).keys == e.keys);
        const QKeySequence key = QKeySequence::fromString(e.keys.first(), QKeySequence::PortableText);
        if (!userKey) {
            if (!runsHere(it.key()))
                continue;
            const auto taken = std::find_if(m_toolShortcuts.cbegin(), m_toolShortcuts.cend(),
                                            [&key](const QShortcut* s) { return s->key() == key; });
            if (taken != m_toolShortcuts.cend())
                continue;
        }
        auto* sc = new QShortcut(key, this);
        sc->setContext(Qt::WindowShortcut);
        sc->setWhatsThis(it.key());
        const QString id = it.key();
        if (runsHere(id))
            connect(sc, &QShortcut::activated, entries, [entries, id] { entries->run(id); });
        else if (m_frame)
            connect(sc, &QShortcut::activated, m_frame->commands<ShortcutCommands>(),
                    &ShortcutCommands::shortcutActivated);
        m_toolShortcuts.append(sc);
    }
}
