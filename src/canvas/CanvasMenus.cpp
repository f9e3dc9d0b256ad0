// Right-click menus of the canvas: the topic menu, the page menu and the menu
// of a topic's information icon, with the actions that live only in them.
// Entries of commands built elsewhere are the ribbon's own actions; where a
// command's slot is not there, the entry stays disabled.
#include "CanvasMenus.h"

#include <QAction>
#include <QShortcut>

#include "ClipbdManager.h"
#include "ContextEntriesForCanvas.h"
#include "CommandEntries.h"
#include "CustomRClickMenu.h"
#include "DocumentCommands.h"
#include "EditCommands.h"
#include "GCustomShortcut.h"
#include "GalleryMenu.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXSlideSheet.h"
#include "JXView.h"
#include "MdiView.h"
#include "OwningTopic.h"
#include "UnitUtil.h"
#include "ViewCommands.h"
#include "FormatForEditing.h"
#include "MarkMenusForCanvas.h"
#include "TopicContentForCanvas.h"
#include "SkinIcon.h"

namespace {

// The layout code of a top-level topic that brings the timeline width entry into the topic menu.
constexpr int kWindingTimeline = 18;

// The area is used twice in the resource path: home and x.png give ":/home/image32/home/x.png"
// when isSmallImg is true, otherwise ":/home/image/home/x.png".
QString iconOf(const QString& area, const QString& name)
{
    return QStringLiteral(":/%1/%2/%1/").arg(area, UnitUtil::isSmallImg() ? QStringLiteral("image32")
                                                                          : QStringLiteral("image"))
           + name;
}

} // namespace

// Looks a name up in three steps: an action of this class without the ownEntry mark, then the
// ribbon's action, then the marked one as a fallback. "Delete" is found in the first step, while
// "Comment" is marked and gives way to the ribbon's. The result is null when no step finds one, so
// callers must check it.
QAction* CanvasMenus::contextAction(const QString& name) const
{
    // An action without the property reads as false, so only those marked on purpose wait for the
    // ribbon.
    if (QAction* own = m_contextActions.value(name))
        if (own->property("ownEntry").toBool() == false)
            return own;
    if (QAction* ribbon = ribbonEntry(name))
        return ribbon;
    return m_contextActions.value(name);
}

// Maps a menu name to an action built by the edit and view commands or, through
// ContextEntriesForCanvas, by other parts of the window. Both command objects must exist when this
// is called. The tables are filled anew on each call, so an action the ribbon gets later is found
// as well.
QAction* CanvasMenus::ribbonEntry(const QString& name) const
{
    const EditCommands::TopicActions& topics = frame().commands<EditCommands>()->topicActions();
    ViewCommands* view = frame().commands<ViewCommands>();
    const std::pair<const char*, QAction*> near[] = {
        {"Topic", topics.topicItem},       {"Topic Before", topics.before},
        {"Parent Topic", topics.parent},   {"Floating Topic", topics.floating},
        {"Multiple Topics", topics.multiple},
        {"Subtopic", topics.subtopic},     {"Picture", topics.picture},
        {"Drill Down", view->drillAction()}, {"Select Same Type", view->selectSameTypeAction()},
    };
    // A matching name ends the search even if its action is still null; contextAction then turns
    // to its own fallback.
    for (const auto& [key, action] : near)
        if (name == QLatin1String(key))
            return action;
    using Entry = ContextEntriesForCanvas::Entry;
    // These are asked for by an enum value instead of by name, so the strings here must match the
    // ones the menus use.
    const std::pair<const char*, Entry> far[] = {
        {"Mark", Entry::Mark},       {"Tag", Entry::Tag},
        {"Comment", Entry::Comment}, {"Clipart", Entry::Clipart},
        {"Calcivo Formula", Entry::Formula}, {"Traverse Topic", Entry::TraverseTopic},
        {"Create Slide", Entry::CreateSlide},
    };
    ContextEntriesForCanvas* others = frame().get<ContextEntriesForCanvas>();
    for (const auto& [key, entry] : far)
        if (name == QLatin1String(key))
            return others ? others->contextEntry(entry) : nullptr;
    return nullptr;
}

// The ribbon's level menu as a sub-menu; the ribbon entry itself only opens it from its button.
QAction* CanvasMenus::displayLevelEntry() const
{
    CustomRClickMenu* levels = frame().commands<ViewCommands>()->displayLevelMenu();
    // The result can be null here; the add helpers of both menus skip it.
    return levels ? levels->menuAction() : contextAction(QStringLiteral("Display Level"));
}

QMenu* CanvasMenus::selectSubMenu() const
{
    // Null while the window has no Select group: the entry is then disabled.
    return frame().commands<ViewCommands>()->selectMenu();
}

// Makes the actions that are kept from one menu opening to the next and files them in
// m_contextActions by name. buildTopicContextMenu returns false until this has run.
void CanvasMenus::createTopicEditActions()
{
    // m_shapeMenu is set at the very end and marks the work as done; a second run would replace
    // the filed actions with new ones.
    if (m_shapeMenu)
        return;
    QWidget* window = this->window();
    // The key is the fixed name used for lookup, the text is what the user sees. The window is the
    // parent, so the actions outlive any clearing of a menu.
    auto make = [this, window](const QString& key, const QString& text, const QString& icon = QString()) {
        auto* a = icon.isEmpty() ? new QAction(text, window) : new QAction(QIcon(icon), text, window);
        m_contextActions.insert(key, a);
        return a;
    };

    // An entry of a command of another part of the program; left out while
    // the command table has no command of that id.
    CommandEntries* entries = frame().get<CommandEntries>();
    // On failure the action is taken out of the map before it is deleted, so that no lookup can
    // return a dead pointer. After false the caller must not touch the action again.
    auto wire = [this, entries](QAction* a, const QString& id) {
        if (entries && entries->bind(a, id))
            return true;
        m_contextActions.remove(m_contextActions.key(a));
        delete a;
        return false;
    };
    QAction* winding = make(QStringLiteral("Set Winding Timeline Width"), tr("Set Winding Timeline Width"));
    wire(winding, QStringLiteral("TimelineWidth"));

    QAction* select = make(QStringLiteral("Select Topics"), tr("Select Topics"),
                           iconOf(QStringLiteral("home"), QStringLiteral("4_select-all.png")));
    select->setToolTip(tr("Select topics by type."));
    SkinIcon::setReloadedInMenus(select, QStringLiteral(":/home/image32/home/4_select-all.png"));

    QAction* del = make(QStringLiteral("Delete"), tr("Delete"));
    // The key text goes into the action's data behind a tab, and the menus are told by
    // setDataAsShortcut to use it. No shortcut is set on the action itself.
    del->setData(QStringLiteral("\t") + QKeySequence(QKeySequence::Delete).toString(QKeySequence::NativeText));
    // This entry runs the slot of the command DeleteTopicAndSubtopics; the next one runs that of
    // DeleteSelection.
    connect(del, &QAction::triggered, frame().commands<EditCommands>(), &EditCommands::delTopicAndSubShape);

    QAction* delOnly = make(QStringLiteral("Delete Selected Topic"), tr("Delete Selected Topic"));
    delOnly->setData(QStringLiteral("\tShift+Del"));
    connect(delOnly, &QAction::triggered, frame().commands<EditCommands>(), &EditCommands::delCurrentShape);

    QAction* task = make(QStringLiteral("Add Task"), tr("Add Task"),
                         iconOf(QStringLiteral("home"), QStringLiteral("4_information.png")));
    SkinIcon::setReloadedInMenus(task, QStringLiteral(":/home/image32/home/4_information.png"));
    task->setData(QStringLiteral("\t") + GCustomShortcut::instance()->shortcutText(QStringLiteral("AddTask")));
    // Everything the task action needs is set before this call, as wire may delete it. A true
    // result also means that entries is not null.
    if (wire(task, QStringLiteral("AddTask"))) {
        // The action lives in a menu only: its key is bound on the window.
        auto* key = new QShortcut(entries->keys(QStringLiteral("AddTask")).value(0), window);
        // The key is the first one the command table lists for AddTask, or an empty sequence when
        // it lists none. It works anywhere in the window.
        key->setContext(Qt::WindowShortcut);
        entries->bind(key, QStringLiteral("AddTask"));
        GCustomShortcut::instance()->registerShortcut(key, QStringLiteral("AddTask"));
    }

    QAction* replace = make(QStringLiteral("Replace the image"), tr("Replace the image"),
                            QStringLiteral(":/home/image/home/1_picture.png"));
    SkinIcon::set(replace, QStringLiteral(":/home/image32/home/1_picture.png"));
    wire(replace, QStringLiteral("ReplaceImage"));

    // Filed under a name of its own, so "Subtopic" still leads to the ribbon's action. This one
    // carries its keys in the data and is used in the insert menu.
    QAction* sub = make(QStringLiteral("Subtopic (menu)"), tr("Subtopic"),
                        QStringLiteral(":/home/image/home/1_subtopic.png"));
    SkinIcon::setReloadedInMenus(sub, QStringLiteral(":/home/image32/home/1_subtopic.png"));
    sub->setData(QStringLiteral("\tTab, Ins, Ctrl+Enter"));
    connect(sub, &QAction::triggered, frame().commands<EditCommands>(), &EditCommands::addSubTopic);

    // Entries of commands other groups of the window build; used while the
    // ribbon has no action of that name, left out while the command is not there.
    struct Fallback
    {
        // The lookup name; it has to match the name in ribbonEntry for the ribbon's action to take
        // precedence.
        const char* key;
        // Marked for translation in the table and translated by tr when the action is made.
        const char* text;
        // The id under which wire looks for the command.
        const char* command;
    };
    const Fallback fallbacks[] = {
        {"Drill Down", QT_TR_NOOP("Drill Down"), "DrillOrNotDrill"},
        {"Comment", QT_TR_NOOP("Comment"), "AddComment"},
        {"Clipart", QT_TR_NOOP("Clipart"), "ShowClipartPanel"},
        {"Tag", QT_TR_NOOP("Tag"), "TagManager"},
    };
    for (const Fallback& f : fallbacks) {
        QAction* a = make(QLatin1String(f.key), tr(f.text));
        // The mark makes contextAction prefer the ribbon's action of the same name.
        a->setProperty("ownEntry", true);
        a->setWhatsThis(QLatin1String(f.command));
        // This has to stay the last step of the loop: without the command, the action no longer
        // exists afterwards.
        wire(a, QLatin1String(f.command));
    }
    MarkMenusForCanvas* marks = frame().get<MarkMenusForCanvas>();
    // Tag is looked up again because the loop may have deleted it.
    if (QAction* tag = m_contextActions.value(QStringLiteral("Tag")); tag && marks)
        tag->setMenu(marks->contextTagMenu());
    // The Mark entry opens its menu of marks; a click runs the mark library when there is one.
    QAction* mark = make(QStringLiteral("Mark"), tr("Mark"));
    // Mark is not passed through wire: it stays even when binding the command fails, since its
    // menu of marks is of use without it.
    mark->setProperty("ownEntry", true);
    if (entries)
        entries->bind(mark, QStringLiteral("ShowIconLibrary"));
    if (marks)
        mark->setMenu(marks->contextMarkMenu());

    // Has to follow the actions above, because the insert menu collects its entries by name and
    // "Subtopic (menu)" must be filed by then.
    m_insertMenu = createInsertMenu();
    m_shapeMenu = new CustomRClickMenu(window);
    m_shapeMenu->setObjectName(QStringLiteral("m_shapeMenu"));
    m_shapeMenu->setDataAsShortcut(true);
}

// Gathers its entries once through contextAction and leaves out names that have no action at that
// moment. The four kinds of shape at the end get actions made for this menu.
QMenu* CanvasMenus::createInsertMenu()
{
    auto* menu = new CustomRClickMenu(tr("Insert"), window());
    menu->setDataAsShortcut(true);
    for (const QString& name : {QStringLiteral("Topic"), QStringLiteral("Subtopic (menu)"),
                                QStringLiteral("Topic Before"), QStringLiteral("Parent Topic"),
                                QStringLiteral("Floating Topic"), QStringLiteral("Multiple Topics")})
        if (QAction* a = contextAction(name))
            menu->addAction(a);
    menu->addSeparator();
    EditCommands* edit = frame().commands<EditCommands>();
    // The page menu shows this relationship entry too.
    QAction* relationship = edit->createRelationshipAction(menu, false);
    // Filed without the ownEntry mark, so contextAction returns it at once. Until this has run,
    // the page menu has no relationship entry from here.
    m_contextActions.insert(QStringLiteral("Relationship"), relationship);
    menu->addAction(relationship);
    menu->addAction(edit->createCalloutAction(menu, false));
    menu->addAction(edit->createBoundaryAction(menu, false));
    menu->addAction(edit->createSummaryAction(menu, false));
    return menu;
}

// Called when the menu of a relationship is first built. The filled list serves as the mark that
// the entries exist, so each later opening reuses them.
void CanvasMenus::createLineStyleMenus()
{
    if (!m_lineStyleActions.isEmpty())
        return;
    struct LineStyle
    {
        const char* text;
        // A path below the dock folders for normal and for 32-pixel images; the same name must
        // exist in both.
        const char* icon;
        // Tells which of the format panel's menus the entry opens.
        FormatForEditing::LineMenu menu;
    };
    using Menu = FormatForEditing::LineMenu;
    const LineStyle styles[] = {
        {QT_TR_NOOP("Begin arrow type"), "1_beginarrow.png", Menu::BeginArrow},
        {QT_TR_NOOP("End arrow type"), "1_arrow.png", Menu::EndArrow},
        {QT_TR_NOOP("Text on path"), "textpath/textpath_up.png", Menu::TextPath},
        {QT_TR_NOOP("Line colors"), "1_lineclr.png", Menu::LineColor},
        {QT_TR_NOOP("Weight"), "1_weight.png", Menu::Weight},
        {QT_TR_NOOP("Dashes"), "1_dashes.png", Menu::Dashes},
    };
    FormatForEditing* format = frame().get<FormatForEditing>();
    for (const LineStyle& style : styles) {
        auto* a = new QAction(QIcon(QStringLiteral(":/dock/image/dock/") + QLatin1String(style.icon)), tr(style.text),
                              window());
        SkinIcon::set(a, QStringLiteral(":/dock/image32/dock/") + QLatin1String(style.icon));
        // The menus belong to the format panel; without it the entry is disabled.
        QMenu* menu = format ? format->formatPanelMenu(style.menu) : nullptr;
        a->setMenu(menu);
        a->setEnabled(menu != nullptr);
        m_lineStyleActions << a;
    }
}

// Does nothing once m_foldAllAction is set, so a repeated call neither builds second menus nor
// loses the first ones.
void CanvasMenus::rebuildContextMenus()
{
    if (m_foldAllAction)
        return;
    createFoldActions();
    createInfoIconMenu();
    if (MarkMenusForCanvas* marks = frame().get<MarkMenusForCanvas>())
        marks->createMarkMenus();
}

// Overwrites both pointers without looking at them, so callers must check first that
// m_foldAllAction is null. Whether the actions are enabled is decided by buildPageContextMenu at
// each opening.
void CanvasMenus::createFoldActions()
{
    m_foldAllAction = new QAction(tr("Fold All"), window());
    m_foldAllAction->setToolTip(tr("Fold all sub topics in the main branch."));
    connect(m_foldAllAction, &QAction::triggered, frame().commands<ViewCommands>(), &ViewCommands::foldAllSubTopics);
    m_unfoldAllAction = new QAction(tr("Unfold All"), window());
    m_unfoldAllAction->setToolTip(tr("Unfold all sub topics in the main branch."));
    connect(m_unfoldAllAction, &QAction::triggered, frame().commands<ViewCommands>(), &ViewCommands::unfoldAllSubTopics);
}

// The entries belong to the menu and act through the edit commands, which find out for themselves
// which icon is meant.
void CanvasMenus::createInfoIconMenu()
{
    m_infoIconMenu = new CustomRClickMenu(window());
    m_infoIconMenu->setObjectName(QStringLiteral("infoIconMenu"));
    QAction* editing = m_infoIconMenu->addAction(tr("Editing"));
    connect(editing, &QAction::triggered, frame().commands<EditCommands>(), &EditCommands::editingStaticInfo);
    QAction* remove = m_infoIconMenu->addAction(tr("Remove"));
    connect(remove, &QAction::triggered, frame().commands<EditCommands>(), &EditCommands::deleteStaticInfo);
    // The width follows the screen's scale: a factor of 1.5 gives 150. Fractions are cut off.
    m_infoIconMenu->setFixedWidth(int(100 * UnitUtil::dpiScale()));
}

// Fills the one kept menu anew for the current selection. On false there is nothing to show and
// the menu has not been touched, so it may still hold the entries of an earlier selection.
bool CanvasMenus::buildTopicContextMenu()
{
    MdiView* view = frame().mdiView();
    JXPage* page = view ? view->page() : nullptr;
    JXOpeObject* object = view ? view->selection() : nullptr;
    if (!view || !m_shapeMenu || !page || !object || object->type() == JXKind::Trace)
        return false;
    // QMenu::clear deletes only actions the menu itself owns; those made with the window as parent
    // survive and are added again below.
    m_shapeMenu->clear();
    auto add = [this](QAction* a) {
        if (a)
            m_shapeMenu->addAction(a);
    };
    // The action found may be the ribbon's own, in which case its state changes there as well.
    auto setEnabled = [this](const QString& name, bool on) {
        if (QAction* a = contextAction(name))
            a->setEnabled(on);
    };
    const int kind = object->type();
    // The owning topic can be set although the selection is no topic itself, so later steps test
    // the kind as well.
    JXMMShape* topic = owningTopic(object);
    JXMultiSel* multi = object->objToMultiSel();
    JXImage* image = object->objToImage();

    // The layout of the top-level topic counts, so the entry also appears for topics further down
    // in such a timeline.
    if (topic)
        if (JXMMShape* top = topic->topLevelMMShape2(false); top && top->layoutCode() == kWindingTimeline) {
            add(contextAction(QStringLiteral("Set Winding Timeline Width")));
            m_shapeMenu->addSeparator();
        }
    // A drilled topic is listed even if canDrill is false, so that the way back up stays open.
    if (topic && !page->slideSheet().isVisible() && (topic->isDrilled() || topic->canDrill())) {
        if (QAction* drill = contextAction(QStringLiteral("Drill Down"))) {
            // One action serves both directions, so its text is set at each opening.
            drill->setText(topic->isDrilled() ? tr("Drill Up") : tr("Drill Down"));
            add(drill);
            m_shapeMenu->addSeparator();
        }
    }

    EditCommands* edit = frame().commands<EditCommands>();
    add(edit->cutAction());
    // A branch connector cannot be copied; a relationship can.
    if (kind != JXKind::MMConnector) {
        add(edit->copyAction());
        // An image that stands outside a group gets no paste entry; grouped images and all other
        // kinds do.
        if (!(image && !image->isGrouped()))
            add(edit->pasteAction());
    }
    if (kind != JXKind::MainIdea)
        add(contextAction(QStringLiteral("Delete")));
    bool deletable = false;
    // One topic that has a parent and is not the main idea is enough. With the main idea and a
    // subtopic selected, the subtopic makes the entry appear.
    for (JXMMShape* t : view->allMMShapesActive())
        deletable = deletable || (t->type() != JXKind::MainIdea && t->parentShape());
    if (deletable && (JXKind::isTopic(kind) || multi))
        add(contextAction(QStringLiteral("Delete Selected Topic")));

    if (kind == JXKind::Relationship) {
        m_shapeMenu->addSeparator();
        // Must come before the loop, as the list is empty the first time.
        createLineStyleMenus();
        for (QAction* a : qAsConst(m_lineStyleActions))
            add(a);
    }
    if (kind == JXKind::Boundary || kind == JXKind::Summary) {
        m_shapeMenu->addSeparator();
        add(contextAction(QStringLiteral("Subtopic")));
    }

    // The actions are kept between openings, so the state left by the last selection is cleared
    // first and set again below only where it applies.
    setEnabled(QStringLiteral("Traverse Topic"), false);
    setEnabled(QStringLiteral("Create Slide"), false);
    setEnabled(QStringLiteral("Add Task"), false);

    // True for a single selected topic and for a multiple selection that holds at least one topic.
    const bool topics = (topic && JXKind::isTopic(object->type())) || (multi && !multi->allMMShapes().isEmpty());
    if (topics) {
        // Full screen leaves out Clipart, Traverse Topic and Create Slide.
        const bool full = view->isViewFullScreen();
        m_shapeMenu->addSeparator();
        if (m_insertMenu)
            m_shapeMenu->addMenu(m_insertMenu);
        QAction* select = contextAction(QStringLiteral("Select Topics"));
        if (select) {
            // Fetched at each opening, because the select menu may be missing at one time and
            // there at another.
            QMenu* selectMenu = selectSubMenu();
            select->setMenu(selectMenu);
            select->setEnabled(selectMenu != nullptr);
            add(select);
        }
        add(displayLevelEntry());
        setEnabled(QStringLiteral("Traverse Topic"), true);
        // Without an active topic, Create Slide and Add Task stay disabled, although Traverse
        // Topic is already enabled.
        if (JXMMShape* active = view->activeMMShape()) {
            setEnabled(QStringLiteral("Create Slide"), !active->hasSlide());
            const int layout = active->layoutCode();
            // A topic that has a task gets no second one, and layout codes 30, 31 and 32 take
            // none: 29 leaves the entry enabled, 31 disables it.
            setEnabled(QStringLiteral("Add Task"), !active->hasTask() && layout != 30 && layout != 31 && layout != 32);
        }
        m_shapeMenu->addSeparator();
        // The gallery under it works whatever became of the Mark command.
        MarkMenusForCanvas* marks = frame().get<MarkMenusForCanvas>();
        if (QAction* mark = contextAction(QStringLiteral("Mark"))) {
            // Mark can be the ribbon's action here, which did not get its menu in
            // createTopicEditActions. A menu it already has is kept.
            if (!mark->menu() && marks)
                mark->setMenu(marks->contextMarkMenu());
            mark->setEnabled(true);
        }
        if (QAction* tag = contextAction(QStringLiteral("Tag")); tag && !tag->menu() && marks)
            tag->setMenu(marks->contextTagMenu());
        add(contextAction(QStringLiteral("Mark")));
        add(contextAction(QStringLiteral("Tag")));
        add(contextAction(QStringLiteral("Add Task")));
        m_shapeMenu->addSeparator();
        add(contextAction(QStringLiteral("Calcivo Formula")));
        if (!full)
            add(contextAction(QStringLiteral("Clipart")));
        add(contextAction(QStringLiteral("Picture")));
        if (TopicContentForCanvas* content = frame().get<TopicContentForCanvas>())
            for (QAction* a : content->linkNoteActions())
                add(a);
        add(contextAction(QStringLiteral("Comment")));
        if (!full) {
            m_shapeMenu->addSeparator();
            add(contextAction(QStringLiteral("Traverse Topic")));
            add(contextAction(QStringLiteral("Create Slide")));
        }
    }

    if (image) {
        m_shapeMenu->addSeparator();
        // The preview entry needs a single image; the two entries after it do not depend on this.
        if (!multi) {
            // Made once and kept; a command that deleted it gets a new one here.
            CommandEntries* entries = frame().get<CommandEntries>();
            // Tried at each opening until the command exists; before that the entry is left out.
            if (!m_previewImageAction && entries && entries->hasCommand(QStringLiteral("PreviewImage"))) {
                m_previewImageAction = new QAction(tr("Preview Image"), window());
                m_previewImageAction->setObjectName(QStringLiteral("previewImageAction"));
                entries->bind(m_previewImageAction, QStringLiteral("PreviewImage"));
            }
            if (m_previewImageAction) {
                // The same action and command serve all images, so the text is set each time. A
                // formula is tested before a table.
                m_previewImageAction->setText(image->isFormula() ? tr("Edit Formula")
                                              : image->isTable() ? tr("Edit Table")
                                                                 : tr("Preview Image"));
                add(m_previewImageAction);
            }
        }
        if (!image->isGrouped())
            add(contextAction(QStringLiteral("Select Same Type")));
        add(contextAction(QStringLiteral("Replace the image")));
    }
    return true;
}

// Makes a new page menu at each opening, since some entries depend on full screen. Entries added
// by text belong to the menu and go with it, along with their connections; the others are kept
// actions.
void CanvasMenus::buildPageContextMenu()
{
    // Done before the check below, so that a call without a page leaves an empty menu and not
    // outdated entries.
    if (m_pageMenu)
        m_pageMenu->clear();
    MdiView* view = frame().mdiView();
    JXPage* page = view ? view->page() : nullptr;
    if (!view || !page)
        return;
    if (!m_foldAllAction)
        createFoldActions();
    // Both start enabled because the actions keep their state between openings; without a centre
    // topic they stay so.
    m_foldAllAction->setEnabled(true);
    m_unfoldAllAction->setEnabled(true);
    if (JXMMShape* root = page->centerTopic(true)) {
        // While the page is drilled into a topic, neither folding nor unfolding everything is
        // offered. A collapsed root turns off Fold All only.
        if (root->drilledTopicId() != 0) {
            m_foldAllAction->setEnabled(false);
            m_unfoldAllAction->setEnabled(false);
        } else if (root->isCollapsed()) {
            m_foldAllAction->setEnabled(false);
        }
    }

    // Pointers to the earlier page menu are invalid from here on.
    delete m_pageMenu;
    m_pageMenu = new CustomRClickMenu(window());
    m_pageMenu->setObjectName(QStringLiteral("pageContextMenu"));
    m_pageMenu->setDataAsShortcut(true);
    auto add = [this](QAction* a) {
        if (a)
            m_pageMenu->addAction(a);
    };
    const bool full = view->isViewFullScreen();
    // Kept in a variable because its enabled state is worked out at the end.
    QAction* paste = frame().commands<EditCommands>()->pasteAction();
    add(paste);
    m_pageMenu->addSeparator();
    add(contextAction(QStringLiteral("Topic")));
    add(contextAction(QStringLiteral("Multiple Topics")));
    add(contextAction(QStringLiteral("Relationship")));
    if (!full)
        add(contextAction(QStringLiteral("Clipart")));
    m_pageMenu->addSeparator();
    if (QAction* select = contextAction(QStringLiteral("Select Topics"))) {
        QMenu* selectMenu = selectSubMenu();
        // The topic menu uses this same action, so its sub-menu is brought up to date here too.
        select->setMenu(selectMenu);
        select->setEnabled(selectMenu != nullptr);
        add(select);
    }
    add(displayLevelEntry());
    add(m_foldAllAction);
    add(m_unfoldAllAction);
    if (full) {
        m_pageMenu->addSeparator();
        // The view supplies this menu, and the switch menu below; either is left out when the view
        // has none.
        if (CustomRClickMenu* trace = view->traceMenu()) {
            trace->setTitle(tr("Draw Trace"));
            m_pageMenu->addMenu(trace);
        }
        QAction* ideas = m_pageMenu->addAction(tr("Collect Ideas Window"));
        connect(ideas, &QAction::triggered, view, &MdiView::startProduceIdeas);
        add(view->displayTimerAction());
        m_pageMenu->addSeparator();
        if (CustomRClickMenu* switcher = view->switchDocMenu()) {
            switcher->setTitle(tr("Switch Document"));
            m_pageMenu->addMenu(switcher);
        }
        QAction* newDoc = m_pageMenu->addAction(tr("New Document"));
        // The lambda drops the checked flag that triggered sends. With the document commands as
        // context, the connection ends when they are destroyed.
        connect(newDoc, &QAction::triggered, frame().commands<DocumentCommands>(), [this] { frame().commands<DocumentCommands>()->newDrawing(); });
        QAction* openDoc = m_pageMenu->addAction(tr("Open Document"));
        connect(openDoc, &QAction::triggered, frame().commands<DocumentCommands>(), &DocumentCommands::open);
    }
    JXDocument* doc = view->document();
    if (paste) {
        ClipbdManager* clipboard = doc ? doc->clipboardManager() : nullptr;
        // Paste is disabled as well when the view has no document or the document has no clipboard
        // manager.
        paste->setEnabled(clipboard && clipboard->canPaste(view));
    }
}
