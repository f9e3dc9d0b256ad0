// Mark and tag galleries of the Home page: their fill before they show, the
// clicks that toggle a mark or tag on the selected topics, More Marks, the
// tag manager command and the removal of one tag from the mark menu.
#include "MarkCommands.h"
#include "NoDocumentActions.h"
#include "SelectionState.h"

#include <QAction>
#include <QDockWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include "CustomBtn.h"
#include "HomeIcons.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "GroupMarkPage.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "TagDialog.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "DockWidget.h"
#include "TopicCommands.h"
#include "ContentIcons.h"
#include "OutlineForCanvas.h"
#include "WindowDocks.h"
#include "GalleriesForMarks.h"
#include "CommandEntries.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"

using namespace Qtitan;

namespace {

QFrame* tagMenuLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

// Falls back to 1.0 while the ratio is unset, since callers multiply picture sizes by it and a
// zero would give empty pixmaps.
double pixelRatio()
{
    return UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
}

// Builds the header text of a gallery group. The internal name stands in when there is no display
// name, and groups held by the document get a suffix that sets them apart.
QString galleryGroupCaption(const JXMarkGroup* group)
{
    QString caption = group->displayName.isEmpty() ? QString(group->name) : QString(group->displayName);
    if (group->m_isDocument)
        caption += MarkCommands::tr(" (Document)");
    return caption;
}

// Groups the mark gallery lists, in order: shown icon groups.
QList<JXMarkGroup*> shownIconGroups(const JXDocument* doc)
{
    // The order of this list matters: updateMarkMenuUI fills the gallery from it, and
    // itemClickedMark builds it again to turn an item's position back into a group. A filter or
    // sort added in only one of those places would resolve clicks to the wrong group.
    QList<JXMarkGroup*> out;
    for (JXMarkGroup* g : JXMarkSheet::getInstance().docMarkGroupSheet(doc))
        if (g && !g->m_isText && g->m_isShown)
            out << g;
    return out;
}

// Lists the tag groups in sheet order for both the fill and the click of the tag gallery. Unlike
// the icon list it ignores m_isShown, and it drops empty groups here, so the caller can count one
// header for each entry.
QList<JXMarkGroup*> nonEmptyTagGroups(const JXDocument* doc)
{
    QList<JXMarkGroup*> out;
    for (JXMarkGroup* g : JXMarkSheet::getInstance().docMarkGroupSheet(doc))
        if (g && g->m_isText && g->count() > 0)
            out << g;
    return out;
}

// The group and mark of a clicked gallery item: the item's flat position walks
// the groups the gallery shows (count + 1 items per non-empty group).
JXMarkGroup* groupOfItem(const QList<JXMarkGroup*>& groups, RibbonGalleryItem* item)
{
    // A missing item or owner gives index -1, which galleryGroupOfIndex answers with -1, so the
    // result is null and no list access takes place.
    RibbonGalleryGroup* owner = item ? item->group() : nullptr;
    const int flat = owner ? owner->indexOf(item) : -1;
    QList<int> counts;
    for (JXMarkGroup* g : groups)
        counts << g->count();
    const int at = MarkCommands::galleryGroupOfIndex(counts, flat);
    return at >= 0 ? groups.at(at) : nullptr;
}

} // namespace

MarkCommands::MarkCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("ShowIconLibrary"), this, &MarkCommands::addMark);
        entries->addCommand(QStringLiteral("TagManager"), this, &MarkCommands::tagManager);
        entries->addCommand(QStringLiteral("MarkManager"), this, &MarkCommands::markManager);
        // The Insert group's Mark button, with the mark gallery under it.
        entries->withGroup(QStringLiteral("home.insert.mark"), this, [this](Qtitan::RibbonGroup* insert) {
            // Must run before markGalleryMenu() is read below: createMarkAction also builds the
            // gallery menu, and the getter returns null until then.
            QAction* mark = createMarkAction();
            insert->addAction(mark, Qt::ToolButtonTextUnderIcon, markGalleryMenu(), QToolButton::MenuButtonPopup,
                              largeHomeIcon(QStringLiteral("1_mark.png")));
        });
    }
}

// Walks a running total of items, headers included. For counts {3, 0, 2} the totals are 4, 4 and
// 7: indexes 0 to 3 give group 0, 4 to 6 give group 2, and 7 gives -1. An empty group adds nothing
// and is never returned, but it keeps its place, so the result still indexes the caller's list.
int MarkCommands::galleryGroupOfIndex(const QList<int>& counts, int index)
{
    if (index < 0)
        return -1;
    int total = 0;
    for (int i = 0; i < counts.size(); ++i) {
        total += counts.at(i) > 0 ? counts.at(i) + 1 : 0;
        if (total > index)
            return i;
    }
    return -1;
}

int MarkCommands::markGalleryHeight(const QList<int>& counts)
{
    int height = 0;
    // Rounds up to rows of 14 marks, each 26 high, plus 24 for the header. Counts {15, 3} give (52
    // + 24) + (26 + 24) = 126.
    for (int n : counts)
        height += 26 * ((n + 13) / 14) + 24;
    return qMin(height, 600);
}

// Each tag row and each group header takes 24 units. With 20 rows, 6 groups, scale 1 and a screen
// 1080 high, the wanted 624 exceeds the limit of min(600, 980), so the height becomes 600 and the
// gallery widens from 272 to 290 with a scroll bar. The height returned is scaled, but the width
// is not.
MarkCommands::TagGallerySize MarkCommands::tagGallerySize(int rows, int groups, double scale, int screenHeight)
{
    TagGallerySize size;
    size.height = int((rows + groups) * 24 * scale);
    const int limit = qMin(int(600 * scale), screenHeight - int(100 * scale));
    if (size.height > limit) {
        size.height = limit;
        size.width = 290;
        size.scrollBar = true;
    }
    return size;
}

// Hands out the same menu object the Home page uses; null until createMarkTagGalleries has run.
QMenu* MarkCommands::contextMarkMenu() const
{
    return m_markGalleryMenu;
}

// Null until createTagGallery has run.
QMenu* MarkCommands::contextTagMenu() const
{
    return m_tagPopup;
}

QAction* MarkCommands::createMarkAction()
{
    auto* mark = new QAction(resourceIcon(homeIcon(QStringLiteral("1_mark.png"))), tr("Mark"), window());
    SkinIcon::set(mark, QStringLiteral(":/home/image32/home/1_mark.png"));
    mark->setToolTip(tr("Insert a mark to the selected topic."));
    // Checkable so that updateActionStates can show the button pressed while the marks page is
    // current.
    mark->setCheckable(true);
    TopicCommands::bindCommandKey(mark, QStringLiteral("ShowIconLibrary"));
    m_markAction = mark;
    // A shortcut works only through a widget that holds its action, so the window holds it as well
    // as the ribbon.
    window()->addAction(mark);
    connect(mark, &QAction::triggered, this, &MarkCommands::addMark);
    (new NoDocumentActions(frame(), this))->add(mark);
    // The mark gallery of the Home page (filled when it opens); the canvas keeps
    // its own mark pop-up.
    createMarkTagGalleries();
    return mark;
}

// Builds the tag menu empty; updateTagMenuUI fills it each time it is about to show. There is no
// guard as in createMarkTagGalleries: every call makes a new menu and points the members at it, so
// call it once per window.
GalleryMenu* MarkCommands::createTagGallery()
{
    const double s = UnitUtil::dpiScale96();
    m_tagPopup = new GalleryMenu(window(), 0);
    m_tagPopup->setObjectName(QStringLiteral("tagPopup"));
    connect(m_tagPopup, &QMenu::aboutToShow, this, &MarkCommands::updateTagMenuUI);
    m_tagGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_tagGroup->setSize(QSize(int(90 * s), int(24 * s)));

    m_tagGallery = new RibbonGallery;
    m_tagGallery->setObjectName(QStringLiteral("tagGallery"));
    m_tagGallery->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_tagGallery->setGalleryGroup(m_tagGroup);
    connect(m_tagGallery, &RibbonGallery::itemGalleryClick, m_tagPopup, &GalleryMenu::galleryClick);
    connect(m_tagGallery, &RibbonGallery::itemClicked, this, &MarkCommands::itemClickedTag);

    auto* manager = new CustomBtn(resourceIcon(homeIcon(QStringLiteral("1_tag.png"))), tr("Tag Manager..."), m_tagPopup);
    SkinIcon::set(manager, QStringLiteral(":/home/image32/home/1_tag.png"));
    connect(manager, &QAbstractButton::clicked, this, &MarkCommands::tagManager);
    // Qt emits released before clicked, so the menu's galleryClick runs ahead of tagManager.
    connect(manager, &QAbstractButton::released, m_tagPopup, &GalleryMenu::galleryClick);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_tagGallery);
    layout->addWidget(tagMenuLine(m_tagPopup));
    layout->addWidget(manager);
    m_tagPopup->setMenuLayout(layout, QSize());
    m_tagPopup->setGallery(m_tagGallery);
    return m_tagPopup;
}

void MarkCommands::createMarkTagGalleries()
{
    // Keeps a second call from building another menu and replacing the pointers; createMarkAction
    // calls this, and it is public as well.
    if (m_markGalleryMenu)
        return;
    const double s = UnitUtil::dpiScale96();

    // Mark gallery with More Marks and the mark group manager under it.
    m_homeMarkGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_homeMarkGroup->setSize(QSize(int(26 * s), int(26 * s)));
    m_markGalleryMenu = new GalleryMenu(window(), 0);
    m_markGalleryMenu->setObjectName(QStringLiteral("markGalleryMenu"));
    connect(m_markGalleryMenu, &QMenu::aboutToShow, this, &MarkCommands::updateMarkMenuUI);
    m_homeMarkGallery = new RibbonGallery;
    m_homeMarkGallery->setObjectName(QStringLiteral("homeMarkGallery"));
    m_homeMarkGallery->setGalleryGroup(m_homeMarkGroup);
    m_homeMarkGallery->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_homeMarkGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    connect(m_homeMarkGallery, &RibbonGallery::itemClicked, this, &MarkCommands::itemClickedMark);
    connect(m_homeMarkGallery, &RibbonGallery::itemGalleryClick, m_markGalleryMenu, &GalleryMenu::galleryClick);
    auto* more = new CustomBtn(tr("More Marks..."));
    more->setObjectName(QStringLiteral("moreMarksButton"));
    // Connected before moreMark because Qt runs slots in connection order: the menu is hidden
    // first, then the side panel opens. The manager button below relies on the same order.
    connect(more, &QPushButton::clicked, m_markGalleryMenu, &QMenu::hide);
    connect(more, &QPushButton::clicked, this, &MarkCommands::moreMark);
    auto* manager = new CustomBtn(QIcon(contentDockIcon(QStringLiteral("3_addiconground.png"))),
                                  tr("Mark Group Manager..."));
    SkinIcon::set(manager, QStringLiteral(":/dock/image32/dock/3_addiconground.png"));
    connect(manager, &QPushButton::clicked, m_markGalleryMenu, &QMenu::hide);
    connect(manager, &QPushButton::clicked, this, &MarkCommands::markManager);
    auto* markLayout = new QVBoxLayout;
    markLayout->setSpacing(1);
    // Takes up spare height above the gallery, which keeps the gallery and the buttons together at
    // the bottom.
    markLayout->addStretch();
    markLayout->addWidget(m_homeMarkGallery);
    markLayout->addSpacing(5);
    markLayout->addWidget(more);
    markLayout->addWidget(manager);
    m_markGalleryMenu->setMenuLayout(markLayout, QSize(), 0);
    m_markGalleryMenu->setGallery(m_homeMarkGallery);

    // The tag gallery is the Home page's (its menu runs updateTagMenuUI).
}

// Runs on every aboutToShow and rebuilds the whole gallery, so changed groups and a changed scale
// are picked up. Without a view, page or document it returns before clearing and leaves the old
// items.
void MarkCommands::updateMarkMenuUI()
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    JXDocument* doc = view ? view->document() : nullptr;
    if (!view || !view->page() || !doc || !m_homeMarkGallery || !m_homeMarkGroup)
        return;
    const double s = UnitUtil::dpiScale96();
    const double p = pixelRatio() * s;
    m_homeMarkGroup->clear();
    m_homeMarkGroup->setSize(QSize(int(26 * s), int(26 * s)));
    const QSize picture(int(20 * s), int(20 * s));
    // Picture is the size shown, scaled is the number of pixels drawn. From scale 1.2 up it is
    // simply double, so 1.25 gives 25 shown from 50 pixels. Below that it follows the pixel ratio:
    // scale 1 at ratio 2 gives 40 pixels. Note that p already contains s.
    const QSize scaled = s >= 1.2 ? picture * 2 : QSize(int(20 * s * p), int(20 * s * p));

    QList<int> counts;
    for (JXMarkGroup* group : shownIconGroups(doc)) {
        if (group->count() == 0)
            continue;
        // Counted only for groups that get a header, so the height worked out below matches the
        // items added.
        counts << group->count();
        m_homeMarkGroup->addSeparator(galleryGroupCaption(group));
        for (int i = 0; i < group->count(); ++i) {
            JXMarkData* mark = group->markAt(i);
            QPixmap pix = mark ? mark->pixmap() : QPixmap();
            if (pix.isNull())
                pix = QPixmap(scaled); // keeps the item count of the group for the click
            else
                pix = pix.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            pix.setDevicePixelRatio(pixelRatio());
            RibbonGalleryItem* item = m_homeMarkGroup->addItemFromMap(QString(), i, pix, picture, QColor());
            // The click handler finds the mark by this name within its group, so it must be the
            // internal name and not the displayed one.
            item->setBindName(mark ? QString(mark->name) : QString());
            if (mark)
                item->setToolTip(QString(mark->displayName).toHtmlEscaped());
        }
    }
    // The height is unscaled here. The width of 366 leaves room for the 14 columns of 26 (364)
    // that markGalleryHeight assumes, so a change to one needs a change to the other.
    const int height = markGalleryHeight(counts);
    m_homeMarkGallery->setBaseSize(int(366 * s), int(height * s));
    m_homeMarkGallery->setMinimumSize(int(366 * s), int(height * s));
    if (m_markGalleryMenu)
        m_markGalleryMenu->setGallerySize(366, height, 2);
}

// Draws each tag as a small picture with its text, and marks the ones the selected topic carries.
// Sizes multiplied by p are device pixels for drawing; sizes multiplied by s are for layout.
void MarkCommands::updateTagMenuUI()
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    JXDocument* doc = view ? view->document() : nullptr;
    if (!view || !view->page() || !m_tagGallery || !m_tagGroup || !doc)
        return;
    const double s = UnitUtil::dpiScale96();
    const double p = pixelRatio() * s;
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    m_tagGroup->clear();
    m_tagGroup->setSize(QSize(int(90 * s), int(24 * s)));
    const QSize chip(int(84 * p), int(18 * p));
    QFont font = JXVersion::menuFont();
    // Kept at 1 or more because Qt rejects a pixel size of zero or less.
    font.setPixelSize(qMax(1, int(12 * p)));

    JXOpeObject* selected = view->selection();
    // Zero stands for no selected topic and switches the highlight off below.
    const uint selectedId = selected && selected->objToMMShape() ? selected->id() : 0;

    int rows = 0;
    const QList<JXMarkGroup*> groups = nonEmptyTagGroups(doc);
    for (JXMarkGroup* group : groups) {
        m_tagGroup->addSeparator(galleryGroupCaption(group));
        for (int i = 0; i < group->count(); ++i) {
            JXMarkData* tag = group->markAt(i);
            if (!tag)
                continue;
            QPixmap pix(chip);
            // A new pixmap has undefined content, so it is filled before anything is drawn on it.
            pix.fill(QColor(dark ? "#2c2c2e" : "#ffffff"));
            QColor text(dark ? "#e4e4e4" : "#3c3c3c");
            QPainter painter(&pix);
            painter.setRenderHint(QPainter::Antialiasing);
            if (selectedId && tag->topicIds().contains(selectedId)) {
                // The highlight is light grey in both themes, so the dark theme needs dark text
                // here in place of its usual light one.
                text = dark ? QColor(34, 34, 35) : QColor("#3c3c3c");
                // An outline drawn on the full rectangle would fall outside the pixmap on the
                // right and bottom, hence the inset.
                const QRectF frame = QRectF(pix.rect()).adjusted(0, 0, -p, -p);
                painter.setPen(QColor("#d2d2d2"));
                painter.setBrush(QColor("#d2d2d2"));
                painter.drawRect(frame);
            }
            painter.setFont(font);
            painter.setPen(text);
            const QRectF area(3 * p + 0.5, 0.5, chip.width() - 4 * p, chip.height() - p);
            const QString label = tag->displayName.isEmpty() ? QString(tag->name) : QString(tag->displayName);
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(font).elidedText(label, Qt::ElideRight, int(area.width())));
            // Painting has to end before the pixmap is changed or handed on.
            painter.end();
            // Set after drawing: with the ratio set earlier, the painter would scale the
            // coordinates, which are in device pixels already.
            if (UnitUtil::s_pixelRatio > 1)
                pix.setDevicePixelRatio(UnitUtil::s_pixelRatio);
            RibbonGalleryItem* item = m_tagGroup->addItem(QString(), pix, QColor());
            item->setBindName(tag->name);
            item->setToolTip(label.toHtmlEscaped());
        }
        // Rounds up to rows of three, as three cells of 90 fit the width of 272; 7 tags take 3
        // rows.
        rows += (group->count() + 2) / 3;
    }

    int screenHeight = UnitUtil::s_screenSize.height();
    if (screenHeight <= 0)
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screenHeight = screen->size().height();
    // Each listed group has a header, so the list size serves as the header count.
    const TagGallerySize size = tagGallerySize(rows, groups.size(), s, screenHeight);
    m_tagGallery->setScrollBarPolicy(size.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_tagGallery->setFixedSize(int(size.width * s), size.height);
    if (m_tagPopup)
        m_tagPopup->setGallerySize(size.width, int(size.height / s), 1);
}

// Refreshes only the tag gallery. With isText false nothing happens, and the mark gallery catches
// up when it next opens.
void MarkCommands::updateMarkOrTagUI(bool isText)
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (view && view->page() && isText)
        updateTagMenuUI();
}

namespace {

// Toggles the mark of a gallery item on the selected topics.
bool toggleGalleryMark(JXView* view, const QList<JXMarkGroup*>& groups, RibbonGalleryItem* item, bool replaceInGroup)
{
    // The groups must be listed just as they were when the gallery was filled. The name check then
    // stops a click whose mark is no longer in the group found.
    JXMarkGroup* group = groupOfItem(groups, item);
    if (!group || !group->markByName(item->bindName()))
        return false;
    // Removal is tried first, and the mark is inserted only when removeSameMark reports false;
    // this is what makes a second click undo the first.
    if (!view->removeSameMark(group->name, item->bindName()))
        view->insertMark(group->name, item->bindName(), replaceInGroup);
    return true;
}

} // namespace

void MarkCommands::itemClickedMark(RibbonGalleryItem* item)
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (!item || !view || !view->page() || !view->selection())
        return;
    // Passes true for replaceInGroup, where tags pass false. The outline is refreshed afterwards
    // so that it sees the changed topics.
    toggleGalleryMark(view, shownIconGroups(view->document()), item, true);
    DataFormat::data_event2("Home", "Mark", "Add Mark");
    if (OutlineForCanvas* outline = frame().get<OutlineForCanvas>())
        outline->updateOutlineView(QStringLiteral("itemClickedMark"));
}

void MarkCommands::itemClickedTag(RibbonGalleryItem* item)
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (!item || !view || !view->page() || !view->selection())
        return;
    toggleGalleryMark(view, nonEmptyTagGroups(view->document()), item, false);
    DataFormat::data_event2("Home", "Tag", "Add Tag");
    if (OutlineForCanvas* outline = frame().get<OutlineForCanvas>())
        outline->updateOutlineView(QStringLiteral("itemClickedTag"));
}

void MarkCommands::moreMark()
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (!view || !view->page())
        return;
    frame().showSidePanelPage(2);
    DataFormat::data_event2("Home", "Mark", "More Marks");
}

// Shared by the Mark button and the ShowIconLibrary command. It closes the panel only if the marks
// page is really in view, and otherwise switches to that page.
void MarkCommands::addMark()
{
    MdiView* view = frame().mdiView();
    QStackedWidget* sideStack = frame().sidePanelStack();
    if (!view || !view->page() || !sideStack)
        return;
    WindowDocks* docks = frame().require<WindowDocks>();
    docks->setSidePanelSinglePage(false);
    QWidget* dock = sideStack;
    // Climbs from the stack to the dock widget around it, ending with null if there is none; the
    // test below then takes the show branch.
    while (dock && !qobject_cast<QDockWidget*>(dock))
        dock = dock->parentWidget();
    if (sideStack->currentIndex() == 2 && frame().isSidePanelOpen() && dock && dock->isVisible()) {
        docks->closeDockWidget(false);
    } else {
        frame().showSidePanelPage(2);
    }
    DataFormat::data_event2("Home", "Mark", "More Marks");
}

void MarkCommands::tagManager()
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (!view || !view->page())
        return;
    // Null when no mark menu is open, as when the command comes from the Home page; the manager
    // then gets an empty group name.
    JXMark* clicked = view->m_markUnderMouse;
    const QString group = clicked ? clicked->groupName() : QString();
    TagDialog::openManager(group, &frame());
    updateTagMenuUI();
    DataFormat::data_event2("Home", "Tag", "Tag Group Manager");
}

void MarkCommands::removeMarkMenuClicked(QAction* action)
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    JXMark* clicked = view ? view->m_markUnderMouse : nullptr;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    JXMarkGroup* group = clicked ? sheet.groupByName(clicked->groupName()) : nullptr;
    // Accepts only actions now in the remove menu. That menu is held by a QPointer, which turns
    // null when the menu is destroyed, so the test also covers a menu already gone.
    if (!group || !m_markMenu || !action || !m_tagRemoveMenu || !m_tagRemoveMenu->actions().contains(action))
        return;
    for (JXMarkGroup* g : sheet.docMarkGroupSheet(view->document())) {
        // All resource groups count as one here, so a resource is found even if it sits in a
        // different resource group from the clicked mark.
        const bool same = g->name == group->name || (group->m_isResource && g->m_isResource);
        if (!same)
            continue;
        // The action's object name carries the mark's name. The first match is removed and the
        // method returns at once, so the walk does not go on over a sheet that the removal may
        // have changed.
        if (JXMarkData* mark = g->markByName(action->objectName())) {
            view->removeMark(g->name, mark->name);
            return;
        }
    }
}

void MarkCommands::markManager()
{
    JXView* view = GalleriesForMarks::viewOf(&frame());
    if (!view || !view->page())
        return;
    // Called before page 2 is read, as the cast below needs a GroupMarkPage in that place; any
    // other widget or an empty place ends the method.
    frame().require<WindowDocks>()->initMarkPanel();
    QStackedWidget* side = frame().sidePanelStack();
    auto* panel = qobject_cast<GroupMarkPage*>(side ? side->widget(2) : nullptr);
    if (!panel)
        return;
    // a mark's own menu opens the manager on that mark's group
    JXMark* clicked = view->m_markUnderMouse;
    panel->iconGroupManager(clicked ? clicked->groupName() : QString());
}

void MarkCommands::updateActionStates(const ActionStateChange& change)
{
    // Skips changes without this flag, and calls that come before createMarkAction has made the
    // action.
    if (!change.any(0x8000) || !m_markAction)
        return;
    const SelectionState s(change.view);
    if (!s.isTopic) {
        m_markAction->setEnabled(false);
        return;
    }
    m_markAction->setEnabled(true);
    QStackedWidget* side = frame().sidePanelStack();
    // The setChecked call emits toggled but not triggered, so updating the button here does not
    // run addMark and close the panel.
    if (side && side->currentIndex() == 2)
        m_markAction->setChecked(true);
}
