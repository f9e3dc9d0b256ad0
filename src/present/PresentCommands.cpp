// The topic traversal commands, the slide show player and the Slideshow
// ribbon's Traverse group.
#include "PresentCommands.h"

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GCustomShortcut.h"
#include "JXFullScreenView.h"
#include "JXPlaySlideView.h"
#include "JXSlideSheet.h"
#include "JXPage.h"
#include "MdiView.h"
#include "PresentWindow.h"
#include "QtitanRibbon.h"
#include "SlidesCommands.h"
#include "SlideshowIcons.h"
#include "UnitUtil.h"
#include "DocumentCommands.h"
#include "CommandEntries.h"
#include "ResourceIcon.h"

#include <QAction>
#include <QGraphicsScene>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

using namespace Qtitan;

namespace {

double ms96() { return UnitUtil::dpiScale96(); }

} // namespace

// Gives null both when there is no canvas and when the canvas shows no page, so the slide show
// methods need only one test.
JXPage* PresentCommands::canvasPage() const
{
    return canvas() ? canvas()->page() : nullptr;
}

// Wires outside requests to the slots below. Each provider is looked up and tested first, so a
// frame without one of them skips that wiring and keeps the rest.
PresentCommands::PresentCommands(AppFrame& frame) : FrameCommands(frame)
{
    // The Slideshow group's commands that the presentation runs.
    if (SlidesCommands* slides = frame.commands<SlidesCommands>()) {
        connect(slides, &SlidesCommands::playRequested, this, &PresentCommands::playSlideShow);
        connect(slides, &SlidesCommands::traverseTopicRequested, this, &PresentCommands::startTraverseCurrentTopic);
    }
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("TravelCurTopic"), this, &PresentCommands::startTraverseCurrentTopic);
        entries->addCommand(QStringLiteral("TravelCurBranch"), this, &PresentCommands::startTravelCurrentBranch);
        entries->withGroup(QStringLiteral("slideshow.traverse"), this, [this](RibbonGroup* g) { fillTraverseGroup(g); });
    }
    // The traversal view and the slide player forget what the model removed.
    if (DocumentCommands* documents = frame.commands<DocumentCommands>())
        connect(documents, &DocumentCommands::modelObjectsRemoved, this, [this] {
            // Tests that the view exists, not that it is visible: a closed view is kept for reuse
            // and could otherwise hold pointers to deleted objects until its next start.
            if (m_fullScreenView)
                m_fullScreenView->dropStalePointers();
            if (m_slidePlayer)
                m_slidePlayer->dropStalePointers();
        });
}

// Shared end of the four traverse commands: branchMode picks branches over topics, and
// fromSelection picks the canvas's active shape as the start. Without a page it does nothing.
void PresentCommands::startTraverse(bool branchMode, bool fromSelection)
{
    if (!canvas() || !canvas()->page())
        return;
    // Made on first use and kept for later runs. The window is the parent of both scene and view,
    // so Qt deletes them with it.
    if (!m_fullScreenView)
        m_fullScreenView = new JXFullScreenView(new QGraphicsScene(window()), window());
    m_fullScreenView->startTraverse(branchMode, fromSelection ? canvas()->activeMMShape() : nullptr);
}

void PresentCommands::startTraverseTopicsPreview()
{
    if (!canvas() || !canvas()->page())
        return;
    // sender() is null on a direct call, and the cast also gives null for a sender that is no
    // action. Then no event is recorded, but the traversal still starts.
    if (auto* action = qobject_cast<QAction*>(sender())) {
        if (action->whatsThis() == QLatin1String("Traverse Topics Bottom"))
            DataFormat::data_event2("Slideshow", "Traverse Topics", "Bottom Pos");
        else if (action->whatsThis() == QLatin1String("TravelTopic"))
            DataFormat::data_event2("Slideshow", "Traverse Topics", "Slide Pos");
    }
    startTraverse(false, false);
}

void PresentCommands::startTraverseCurrentTopic()
{
    if (!canvas() || !canvas()->page())
        return;
    startTraverse(false, true);
    DataFormat::data_event2("Slideshow", "Traverse Topics", "Traverse from Selected Topics");
}

void PresentCommands::startTravelBranchPreview()
{
    if (!canvas() || !canvas()->page())
        return;
    startTraverse(true, false);
    DataFormat::data_event2("Slideshow", "Traverse Branches");
}

void PresentCommands::startTravelCurrentBranch()
{
    if (!canvas() || !canvas()->page())
        return;
    startTraverse(true, true);
    DataFormat::data_event2("Slideshow", "Traverse Branches", "Traverse from Selected Branches");
}

// Closes only the topic traversal; the slide player has closePlaySlideView for that. The canvas
// floatings are refreshed even if the view was not showing.
void PresentCommands::closeFullScreen()
{
    if (m_fullScreenView && m_fullScreenView->isVisible())
        m_fullScreenView->closeView();
    if (canvas())
        canvas()->updateFloatings();
}

bool PresentCommands::presentationTakesKeyboard()
{
    // The traversal view wins if both are visible. The casts give the branches a common type,
    // which pointers to two different view classes lack.
    QWidget* shown = m_fullScreenView && m_fullScreenView->isVisible() ? static_cast<QWidget*>(m_fullScreenView)
                     : m_slidePlayer && m_slidePlayer->isVisible()   ? static_cast<QWidget*>(m_slidePlayer)
                                                                     : nullptr;
    if (!shown)
        return false;
    presentwindow::takeFocus(shown);
    return true;
}

// Returns false, leaving the player untouched, when there is no page, no active deck or a deck
// without slides. True means the player was started and shown.
bool PresentCommands::startSlideShowPlayer(bool fromFirst)
{
    JXPage* page = canvasPage();
    JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!deck || deck->count() == 0)
        return false;
    if (!m_slidePlayer) {
        // The connection belongs in this block because the player is reused: connecting on each
        // start would run closePlaySlideView three times per hide request after three starts.
        m_slidePlayer = new JXPlaySlideView(new QGraphicsScene(window()), window());
        connect(m_slidePlayer, &JXPlaySlideView::hideView, this, &PresentCommands::closePlaySlideView);
    }
    // The deck is bound before the window appears, so the first paint already has its slide.
    // Activation and focus come after showing, since a hidden window cannot take them, and the
    // player needs focus for its key handling. canvas() is not null here, as the page came from
    // it.
    m_slidePlayer->startShow(canvas()->document(), fromFirst);
    m_slidePlayer->showFullScreen();
    m_slidePlayer->activateWindow();
    m_slidePlayer->setFocus(Qt::OtherFocusReason);
    return true;
}

void PresentCommands::playSlideShow()
{
    JXPage* page = canvasPage();
    if (!page || !page->slideSheet().actSlideShow())
        return;
    DataFormat::data_event2("Slideshow", "SL081_Play_Slides");
    startSlideShowPlayer(false);
}

// Answers the player's hideView signal. The player is hidden, not deleted, so the next start finds
// it again.
void PresentCommands::closePlaySlideView()
{
    if (m_slidePlayer && m_slidePlayer->isVisible())
        m_slidePlayer->hide();
    if (canvas())
        canvas()->updateFloatings();
}

// ---- ribbon ----------------------------------------------------------------------

void PresentCommands::updateActionStates(const ActionStateChange& change)
{
    // The action is null until fillTraverseGroup has made it; changes that come earlier pass
    // without effect.
    if (change.any(0x1) && m_brainstormAction)
        m_brainstormAction->setEnabled(change.documentOpen());
}

void PresentCommands::fillTraverseGroup(RibbonGroup* group)
{
    const bool small = UnitUtil::isSmallImg();
    group->setIcon(resourceIcon(slideshowIcon(QStringLiteral("4_trave-topic.png"), small)));
    group->setTitle(tr("Traverse"));
    group->setObjectName(QStringLiteral("groupTraverse"));
    group->setControlsCentering(true);
    auto* brainstorm = new QAction(tr("Brainstorming"), window());
    brainstorm->setObjectName(QStringLiteral("Brainstorming"));
    brainstorm->setToolTip(tr("Start brainstorming mode."));
    brainstorm->setIcon(resourceIcon(slideshowIcon(QStringLiteral("4_brainstorming.png"), small)));
    GCustomShortcut::instance()->applyActionShortcut(brainstorm, QStringLiteral("Brainstorming"));
    // Its key works from every ribbon page, not only while this group shows.
    window()->addAction(brainstorm);
    // Starts disabled; updateActionStates enables it once a change reports an open document.
    brainstorm->setEnabled(false);
    m_brainstormAction = brainstorm;
    connect(brainstorm, &QAction::triggered, this, &PresentCommands::startBrainStorming);
    group->addAction(brainstorm, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup,
                     slideshowIcon(QStringLiteral("4_brainstorming.png"), true));

    // Builds one split button: the main action, a menu repeating it, and a second action that
    // starts from the selection. It runs only inside this function, so capturing group and small
    // by reference is enough.
    auto split = [&](const QString& text, const QString& tip, const QString& icon, const char* key, void (PresentCommands::*slot)(),
                     const QString& fromText, const char* fromKey, void (PresentCommands::*fromSlot)()) {
        auto* a = new QAction(text, window());
        a->setObjectName(text);
        a->setToolTip(tip);
        a->setIcon(resourceIcon(slideshowIcon(icon, small)));
        GCustomShortcut::instance()->applyActionShortcut(a, QString::fromLatin1(key));
        // Must follow applyActionShortcut, which supplies the shortcuts. A first shortcut of
        // Ctrl+T gives a tab followed by "Ctrl+T" on Windows; without a shortcut the data stays
        // unset.
        if (!a->shortcuts().isEmpty())
            a->setData(QLatin1Char('\t') + a->shortcuts().first().toString(QKeySequence::NativeText));
        connect(a, &QAction::triggered, this, slot);
        auto* menu = new CustomRClickMenu(window());
        // Scaled with the display and cut to whole pixels: a factor of 1.25 gives 312.5, so 312.
        menu->setMinimumWidth(int(250 * ms96()));
        menu->setIconColumn(true);
        menu->addAction(a);
        auto* from = new QAction(fromText, window());
        from->setObjectName(fromText);
        GCustomShortcut::instance()->applyActionShortcut(from, QString::fromLatin1(fromKey));
        connect(from, &QAction::triggered, this, fromSlot);
        menu->addAction(from);
        // An action's shortcut works only through a widget that holds the action. Adding both to
        // the window keeps their keys working while the menu is closed.
        window()->addAction(a);
        window()->addAction(from);
        // With MenuButtonPopup a click on the button triggers the main action, and only the arrow
        // opens the menu.
        group->addAction(a, Qt::ToolButtonTextUnderIcon, menu, QToolButton::MenuButtonPopup, slideshowIcon(icon, true));
    };
    split(tr("Traverse Topics"), tr("Traverse topics in full screen mode."), QStringLiteral("4_trave-topic.png"),
          "TravelTopic", &PresentCommands::startTraverseTopicsPreview, tr("Traverse From Selected Topic"), "TravelCurTopic",
          &PresentCommands::startTraverseCurrentTopic);
    split(tr("Traverse Branches"), tr("Traverse branches in full screen mode."), QStringLiteral("4_travebranch.png"),
          "TravelBranch", &PresentCommands::startTravelBranchPreview, tr("Traverse From Selected Branch"), "TravelCurBranch",
          &PresentCommands::startTravelCurrentBranch);

    // Full screen editing keeps its key.
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), window());
    f11->setContext(Qt::WindowShortcut);
    // The signal carries no argument, so the lambda supplies the null that startFullScreen takes.
    connect(f11, &QShortcut::activated, this, [this] { startFullScreen(nullptr); });
}

void PresentCommands::startBrainStorming()
{
    DataFormat::data_event2("Advanced", "Brainstorming");
    leaveSlideTitleMode();
    // Starts from the event loop 10 ms later, after this handler has returned and slide title mode
    // has been left. With this object as context, the call is dropped if the object is destroyed
    // first.
    QTimer::singleShot(10, this, &PresentCommands::startBrainstormingMode);
}
