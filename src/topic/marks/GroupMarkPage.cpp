/*
 * Shows the program's mark groups in a side panel, either as a tree of groups, marks and carrying
 * topics or as two tile galleries, and turns clicks into marks put on or taken off the selected
 * topic. Both views are built from the shared mark sheet, which is called to order first, for the
 * document of the remembered page. A right click stores the row and its name, which the menu
 * handlers and the rename code then use. Deletions take marks off the topics under undo steps
 * before their data leaves the sheet. Collapse lists and the hide state are kept per document, so
 * a rebuilt tree can look as it did.
 */
#include "GroupMarkPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include "ActionManager.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GroupMarkDialog.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "JXView.h"
#include "JXViewEvent.h"
#include "Line.h"
#include "AppFrame.h"
#include "MarkTreeWidget.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "ScrollArea.h"
#include "SkinStyleSheets.h"
#include "TagDialog.h"
#include "TaskAction.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "GalleriesForMarks.h"
#include "TaskPanelForMarks.h"
#include "SkinIcon.h"


namespace {

constexpr int kDeleteMarkUndo = 27;
constexpr int kNoPos = 2100000000;

// Tells by key whether a change in the group may concern the Gantt columns; toggleMark uses this
// test for clicks in the icon gallery and the tree.
bool isTaskGroupName(const QString& name)
{
    return name == QLatin1String("priority") || name == QLatin1String("progress")
        || name == QLatin1String("resource");
}

bool isDark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

QString dockIcon(const QString& name)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/"))
        + name;
}

// Keeps the name lists free of duplicates and empty entries. itemExpanded takes out one match per
// call, so a name held twice would stay recorded as collapsed after its row was opened.
void appendOnce(QStringList& list, const QString& name)
{
    if (!name.isEmpty() && !list.contains(name))
        list << name;
}

// The cast is not checked at run time. It holds because fillTree creates the rows of the tree as
// MarkTreeItem; a plain QTreeWidgetItem added to the tree would break the callers.
MarkTreeItem* asMarkItem(QTreeWidgetItem* item)
{
    return static_cast<MarkTreeItem*>(item);
}

// Key of a row in the collapsed lists: a mark row is told apart from the
// same-named marks of other groups.
QString markKey(const QString& group, const QString& mark)
{
    // The control character keeps pairs apart that plain joining would mix up: group "ab" with
    // mark "c" and group "a" with mark "bc" would both become "abc".
    return group + QChar(0x1f) + mark;
}

// Mark rows get the combined key, group rows their own name. Topic rows are given no name by
// fillTree, so their key is empty and appendOnce refuses it.
QString rowKey(QTreeWidgetItem* item)
{
    MarkTreeItem* row = asMarkItem(item);
    if (row->isMark && item->parent())
        return markKey(asMarkItem(item->parent())->name, row->name);
    return row->name;
}

} // namespace

// Without a parent the page is placed in the frame's window, if there is a frame. No widgets are
// made here; initPage does that, so many methods test markTree or viewStack before they work.
GroupMarkPage::GroupMarkPage(AppFrame* appFrame, QWidget* parent)
    : QWidget(parent ? parent : (appFrame ? appFrame->frameWindow() : nullptr))
    , appFrame(appFrame)
{
    setObjectName(QStringLiteral("GroupMarkPage"));
}

// Asked anew at each call because the active view can change between two events. The result can be
// null, and callers have to test it.
JXView* GroupMarkPage::activeView() const
{
    return GalleriesForMarks::viewOf(appFrame);
}

// Follows the remembered page and not the active view, so the two can belong to different
// documents until the page is set again.
JXDocument* GroupMarkPage::pageDocument() const
{
    return m_page ? m_page->document() : nullptr;
}

// Index 0 of the stack is the tree and index 1 the galleries, as added in initUi. Before initUi
// has run the answer is false.
bool GroupMarkPage::isListView() const
{
    return viewStack && viewStack->currentIndex() == 0;
}

// Can be called repeatedly: markTree doubles as the sign that the widgets exist. The applied dark
// state is noted so that changeEvent can tell a real switch from other style changes.
void GroupMarkPage::initPage()
{
    if (markTree)
        return;
    initUi();
    const bool dark = isDark();
    m_darkApplied = dark;
    updateTreeStyle(commonItemViewStyleSheet(QStringLiteral("QTreeWidget"), !dark, QStringLiteral("0"),
                                             dark ? QStringLiteral("#1f1f21") : QStringLiteral("#ffffff")));
}

void GroupMarkPage::initUi()
{
    if (markTree)
        return;
    const double s = UnitUtil::dpiScale96();

    groupMenu = new CustomRClickMenu(this);
    groupMenu->setIconColumn(true);
    markMenu = new CustomRClickMenu(this);
    markMenu->setIconColumn(true);
    // Entries are enabled or disabled just before a menu opens, from the row stored by setMenuRow.
    connect(groupMenu, &QMenu::aboutToShow, this, &GroupMarkPage::showGroupMenu);
    connect(markMenu, &QMenu::aboutToShow, this, &GroupMarkPage::showMarkMenu);
    // showGroupMenu addresses these entries by position: 0 adds a mark, 1 renames, 2 deletes. A
    // new entry in between needs the indices there changed too.
    groupMenu->addAction(tr("Add Icon Mark"), this, &GroupMarkPage::addMark);
    groupMenu->addAction(tr("Rename"), this, &GroupMarkPage::renameGroup);
    groupMenu->addAction(QIcon(dockIcon(QStringLiteral("2_del.png"))), tr("Delete"), this, &GroupMarkPage::deleteGroup);
    // showMarkMenu addresses these entries by position, and separators count as actions: 0 add, 1
    // delete from topic, 2 separator, 3 up, 4 down, 5 separator, 6 rename, 7 delete.
    markMenu->addAction(tr("Add to Topic"), this, &GroupMarkPage::addToTopic);
    markMenu->addAction(tr("Delete From Topic"), this, &GroupMarkPage::delFromTopic);
    markMenu->addSeparator();
    markMenu->addAction(tr("Move Up"), this, &GroupMarkPage::markMoveUp);
    markMenu->addAction(tr("Move Down"), this, &GroupMarkPage::markMoveDown);
    markMenu->addSeparator();
    markMenu->addAction(tr("Rename"), this, &GroupMarkPage::renameMark);
    markMenu->addAction(QIcon(dockIcon(QStringLiteral("2_del.png"))), tr("Delete"), this, &GroupMarkPage::deleteMark);

    setFont(JXVersion::menuFont());

    markTree = new MarkTreeWidget(this);
    connect(markTree, &QTreeWidget::itemClicked, this, &GroupMarkPage::markItemClicked);
    connect(markTree, &QTreeWidget::itemCollapsed, this, &GroupMarkPage::itemCollapsed);
    connect(markTree, &QTreeWidget::itemExpanded, this, &GroupMarkPage::itemExpanded);
    connect(markTree, &MarkTreeWidget::markClicked, this, &GroupMarkPage::setViewFocus);
    connect(markTree, &MarkTreeWidget::markRightMenu, this, &GroupMarkPage::rightMenu);
    // QTreeWidget sends itemChanged for changes made in code as well as for finished edits, so
    // code that sets row texts blocks the tree's signals when itemDataChanged must not run.
    connect(markTree, &QTreeWidget::itemChanged, this, &GroupMarkPage::itemDataChanged);
    // a click elsewhere (the canvas, another panel) ends a rename
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null widget means nothing in the program has the focus now, as when the user switches
        // to another program, and the edit stays open. The editor is a child of the tree, so focus
        // moving into it does not end the rename.
        if (markTree && markTree->renameItem && now && now != markTree && !markTree->isAncestorOf(now))
            finishRename();
    });

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(int(4 * s));
    tools->addStretch();
    // Buttons appear in the toolbar in the order of these calls, since each one is added to the
    // layout at once.
    auto makeButton = [&](const QString& icon, const QString& tip, bool checkable) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setFixedSize(int(23 * s), int(23 * s));
        SkinIcon::set(b, QStringLiteral(":/dock/image32/dock/") + icon);
        b->setIcon(QIcon(dockIcon(icon)));
        b->setToolTip(tip);
        b->setCheckable(checkable);
        tools->addWidget(b);
        return b;
    };
    listViewButton = makeButton(QStringLiteral("3_treeview.png"), tr("Icon list view."), true);
    tileViewButton = makeButton(QStringLiteral("3_tableview.png"), tr("Icon tile view."), true);
    QToolButton* markManager = makeButton(QStringLiteral("3_addiconground.png"), tr("Mark manager."), false);
    QToolButton* tagManager = makeButton(QStringLiteral("3_addtextground.png"), tr("Tag manager."), false);
    hideUnusedButton = makeButton(QStringLiteral("3_hideorshow.png"), tr("Hide unused marks."), true);
    auto* views = new QButtonGroup(this);
    views->setExclusive(true);
    views->addButton(listViewButton);
    views->addButton(tileViewButton);
    // The saved mode and the stack index run opposite ways: mode 1 is the list, which is page 0,
    // and other values give the tiles, page 1. iconTextView and iconNoTextView write the same 1
    // and 0.
    const int mode = JXConfig::instance().markPanelViewMode;
    (mode == 1 ? listViewButton : tileViewButton)->setChecked(true);
    connect(listViewButton, &QToolButton::clicked, this, &GroupMarkPage::iconTextView);
    connect(tileViewButton, &QToolButton::clicked, this, &GroupMarkPage::iconNoTextView);
    connect(markManager, &QToolButton::clicked, this, [this] { iconGroupManager(QString()); });
    connect(tagManager, &QToolButton::clicked, this, [this] { tagGroupManager(QString()); });
    // The clicked signal carries the new checked state, which becomes the hide argument.
    connect(hideUnusedButton, &QToolButton::clicked, this, &GroupMarkPage::showOrHideMark);

    auto* line = new Line(this);
    line->setMinimumSize(int(180 * s), int(s));

    iconGalleryGroup = RibbonGalleryGroup::createGalleryGroup(this);
    iconGalleryGroup->setSize(QSize(int(23 * s), int(23 * s)));
    // Made without a parent; adding it to the layout of galleryHolder below gives it one, and with
    // that an owner.
    m_iconGallery = new RibbonGallery;
    m_iconGallery->setObjectName(QStringLiteral("markPanelIconGallery"));
    m_iconGallery->setGalleryGroup(iconGalleryGroup);
    // The galleries do not scroll themselves. applyGalleryHeights makes them as tall as their
    // content, and the ScrollArea around both does the scrolling.
    m_iconGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_iconGallery->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_iconGallery->setLabelsVisible(true);
    m_iconGallery->setBorderVisible(false);
    connect(m_iconGallery, &RibbonGallery::itemClicked, this, &GroupMarkPage::itemClickedMark);
    textGalleryGroup = RibbonGalleryGroup::createGalleryGroup(this);
    textGalleryGroup->setSize(QSize(int(23 * s), int(23 * s)));
    m_textGallery = new RibbonGallery;
    m_textGallery->setObjectName(QStringLiteral("markPanelTextGallery"));
    m_textGallery->setGalleryGroup(textGalleryGroup);
    m_textGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textGallery->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_textGallery->setLabelsVisible(true);
    m_textGallery->setBorderVisible(false);
    connect(m_textGallery, &RibbonGallery::itemClicked, this, &GroupMarkPage::itemClickedTextMark);

    viewStack = new QStackedWidget(this);
    viewStack->resize(int(226 * s), viewStack->height());
    auto* treePage = new QWidget;
    auto* treeLayout = new QVBoxLayout(treePage);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(int(6 * s));
    treeLayout->addWidget(markTree);
    viewStack->addWidget(treePage);
    auto* scroll = new ScrollArea;
    scroll->setContentsMargins(0, 0, 0, 0);
    galleryHolder = new QWidget;
    galleryHolder->setObjectName(QStringLiteral("markGalleryHolder"));
    auto* galleryLayout = new QVBoxLayout(galleryHolder);
    galleryLayout->setContentsMargins(int(15 * s), 0, int(10 * s), 0);
    galleryLayout->setSpacing(0);
    galleryLayout->addWidget(m_iconGallery);
    galleryLayout->addWidget(m_textGallery);
    galleryLayout->addStretch();
    scroll->setWidget(galleryHolder);
    viewStack->addWidget(scroll);
    viewStack->setCurrentIndex(mode == 1 ? 0 : 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, int(10 * s));
    layout->setSpacing(int(2 * s));
    layout->addLayout(tools);
    layout->addWidget(line);
    layout->addWidget(viewStack);
}

// Adds the open and closed branch arrows to the given style. The folder depends on theme and image
// size: light with small images keeps /image32/, light with large ones takes /image/, and the dark
// theme uses /wimage32/ or /wimage/.
void GroupMarkPage::updateTreeStyle(const QString& styleSheet)
{
    if (!markTree)
        return;
    QString folder = QStringLiteral("/image32/");
    if (isDark())
        folder = UnitUtil::isSmallImg() ? QStringLiteral("/wimage32/") : QStringLiteral("/wimage/");
    else if (!UnitUtil::isSmallImg())
        folder = QStringLiteral("/image/");
    const QString open = QStringLiteral(":/skin") + folder + QStringLiteral("branch-open.png");
    const QString closed = QStringLiteral(":/skin") + folder + QStringLiteral("branch-closed.png");
    // arg is applied to the literal with the branch rules alone, before the strings are joined, so
    // a percent sign in the passed style sheet is left as it is.
    markTree->setStyleSheet(
        styleSheet
        + QStringLiteral("QTreeView::branch:has-children:!has-siblings:closed,"
                         "QTreeView::branch:closed:has-children:has-siblings"
                         "{border-image: none; image: url(%1);}"
                         "QTreeView::branch:open:has-children:!has-siblings,"
                         "QTreeView::branch:open:has-children:has-siblings"
                         "{border-image: none; image: url(%2);}")
              .arg(closed, open));
}

// Column 0 takes the width that is left after 70 scaled pixels, and column 1 with the topic count
// gets 20 of those. At scale 1 a tree 226 wide gives 156 and 20.
void GroupMarkPage::updateColumnWidths()
{
    if (!markTree)
        return;
    markTree->setColumnWidth(0, int(markTree->width() - 70 * UnitUtil::dpiScale()));
    markTree->setColumnWidth(1, int(20 * UnitUtil::dpiScale()));
}

void GroupMarkPage::clearAll()
{
    if (markTree) {
        // Clearing the tree deletes its rows, so the pointer to the row under edit has to go
        // first.
        markTree->renameItem = nullptr;
        markTree->clear();
    }
    if (iconGalleryGroup)
        iconGalleryGroup->clear();
    if (textGalleryGroup)
        textGalleryGroup->clear();
    // The page stays disabled until setDocument or fillTree is given a page while a view is
    // active.
    setEnabled(false);
}

// Reads the state from the rows themselves, top down. Rows without children are left out, as there
// is nothing to fold in them.
QStringList GroupMarkPage::collapsedRowNames() const
{
    QStringList out;
    if (!markTree)
        return out;
    // A std::function and not auto, because the lambda calls itself by name.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (!item->isExpanded() && item->childCount() > 0)
            appendOnce(out, rowKey(item));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < markTree->topLevelItemCount(); ++i)
        walk(markTree->topLevelItem(i));
    return out;
}

// Copies the two collapse lists and the hide flag under the document's pointer. fillTree reads
// them back when it is asked to restore; without a document nothing is stored.
void GroupMarkPage::storeState()
{
    JXDocument* doc = pageDocument();
    if (!doc)
        return;
    collapsedByDocument[doc] = collapsedNames;
    hiddenModeCollapsedByDocument[doc] = hiddenModeCollapsedNames;
    hideUnusedByDocument[doc] = hideUnused;
}

void GroupMarkPage::setDocument(bool rebuildGalleries)
{
    JXView* view = activeView();
    setDocument(view ? view->page() : nullptr, rebuildGalleries);
}

void GroupMarkPage::setDocument(JXPage* page, bool rebuildGalleries)
{
    // The page is remembered even if the widgets do not exist yet, so handlers that run later find
    // it.
    m_page = page;
    if (!appFrame || !markTree)
        return;
    if (!page || !activeView()) {
        clearAll();
        return;
    }
    setEnabled(true);
    if (isListView()) {
        // The folded rows have to be read before fillTree deletes them; with false as second
        // argument it applies this list instead of the stored one.
        collapsedNames = collapsedRowNames();
        fillTree(page, false);
    } else if (rebuildGalleries) {
        fillGalleries();
    }
}

QString GroupMarkPage::groupCaption(const JXMarkGroup* group) const
{
    QString caption = group->displayName;
    if (group->m_isDocument)
        caption += tr(" (Document)");
    return caption;
}

// Kinds without a case give a null picture, which fillTree tests before it sets an icon.
QPixmap GroupMarkPage::topicIcon(int kind) const
{
    switch (kind) {
    case 27: return themePixmap(3, QStringLiteral("2_firstlevel.png"));
    case 28: return themePixmap(3, QStringLiteral("2_childlevel.png"));
    case 30: return themePixmap(3, QStringLiteral("2_floating.png"));
    case 31: return themePixmap(3, QStringLiteral("2_summary.png"));
    case 32: return themePixmap(3, QStringLiteral("2_callout.png"));
    default: return QPixmap();
    }
}

// Rebuilds the tree from the sheet: group rows, mark rows below them, and a row for each carrying
// topic found on the page. With restoreState the lists and the hide flag come from the document's
// stored state, otherwise the current members apply. In tile view it stops after remembering the
// page and enabling the panel.
void GroupMarkPage::fillTree(JXPage* page, bool restoreState)
{
    if (markTree)
        markTree->renameItem = nullptr;
    m_page = page;
    if (!appFrame || !markTree)
        return;
    JXDocument* doc = pageDocument();
    if (!page || !doc || !activeView()) {
        clearAll();
        return;
    }
    setEnabled(true);
    if (!isListView())
        return;
    if (restoreState) {
        collapsedNames = collapsedByDocument.value(doc);
        hiddenModeCollapsedNames = hiddenModeCollapsedByDocument.value(doc);
        hideUnused = hideUnusedByDocument.value(doc, false);
    }
    // A document met for the first time starts mostly folded. While documentKnown is false, mark
    // rows and the groups from the third on are noted as collapsed, so with four groups the first
    // two stay open.
    if (!knownDocuments.contains(doc)) {
        documentKnown = false;
        knownDocuments << doc;
    }

    markTree->clear();
    // Setting texts and folding rows would otherwise run itemDataChanged, itemCollapsed and
    // itemExpanded, which would change the very lists this method is working from.
    const QSignalBlocker blocker(markTree);
    // On the way out of hide mode, rows noted as folded there join the normal list, so they stay
    // folded once the unused marks are back.
    if (leavingHideMode && !hideUnused && !restoreState) {
        for (const QString& n : qAsConst(hiddenModeCollapsedNames))
            appendOnce(collapsedNames, n);
        hiddenModeCollapsedNames.clear();
    }

    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    sheet.order();
    const QList<JXMarkGroup*> groups = sheet.docMarkGroupSheet(doc);
    QList<MarkTreeItem*> markRows;
    for (int i = 0; i < groups.size(); ++i) {
        JXMarkGroup* group = groups[i];
        auto* groupRow = new MarkTreeItem(markTree);
        groupRow->setText(0, groupCaption(group));
        groupRow->name = group->name;
        if (!documentKnown && i >= 2)
            appendOnce(collapsedNames, group->name);
        bool anyMark = false;
        for (JXMarkData* mark : group->marks()) {
            const int count = mark->shapeCount();
            // Skipped marks do not set anyMark, so a group whose marks are all unused loses its
            // row at the end of the loop.
            if (count <= 0 && hideUnused)
                continue;
            anyMark = true;
            auto* markRow = new MarkTreeItem(groupRow);
            markRow->isMark = true;
            markRow->name = mark->name;
            markRow->setText(0, mark->displayName);
            markRow->setIcon(0, QIcon(mark->pixmap()));
            markRows << markRow;
            // A mark without topics is noted here as well, because its row has no children and
            // collapsedRowNames would not report it.
            if (!documentKnown || count == 0)
                appendOnce(collapsedNames, markKey(group->name, mark->name));
            if (count > 0) {
                markRow->setText(1, QStringLiteral("(%1)").arg(count));
                markRow->setTextAlignment(1, Qt::AlignCenter);
                for (uint id : mark->topicIds()) {
                    // Ids that are not on this page get no row. The number in brackets comes from
                    // shapeCount, so it can be higher than the number of rows below the mark.
                    JXMMShape* topic = page->getMMShapeByID(id);
                    if (!topic)
                        continue;
                    auto* topicRow = new MarkTreeItem(markRow);
                    topicRow->shapeId = id;
                    const QString text = topic->plainText();
                    // A topic without text is shown by its id, for example "12 No text", so that
                    // the row can still be told apart and clicked.
                    topicRow->setText(0, text.isEmpty() ? QString::number(id) + tr(" No text") : text);
                    const QPixmap icon = topicIcon(topic->type());
                    if (!icon.isNull())
                        topicRow->setIcon(0, QIcon(icon));
                }
            }
        }
        // Deleting the item also takes it out of the tree. No mark row was made for this group, so
        // markRows holds no pointer into it.
        if (hideUnused && !anyMark)
            delete groupRow;
    }

    if (markTree->topLevelItemCount() > 0) {
        // Everything is opened first and the noted rows are folded afterwards, so a row missing
        // from the lists ends up open.
        markTree->expandAll();
        // In hide mode just the mark rows are folded and the groups stay open. An empty list
        // stands for no noted state and folds all mark rows.
        if (hideUnused) {
            for (MarkTreeItem* row : qAsConst(markRows))
                if (row->treeWidget() && (hiddenModeCollapsedNames.isEmpty() || hiddenModeCollapsedNames.contains(rowKey(row))))
                    row->setExpanded(false);
        } else {
            std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
                if (collapsedNames.contains(rowKey(item)))
                    item->setExpanded(false);
                for (int c = 0; c < item->childCount(); ++c)
                    walk(item->child(c));
            };
            for (int t = 0; t < markTree->topLevelItemCount(); ++t)
                walk(markTree->topLevelItem(t));
        }
    }
    // A fill in hide mode does not show the unused marks, so the first-time folding stays in force
    // until a full fill has noted those rows too.
    if (!hideUnused)
        documentKnown = true;
    leavingHideMode = false;
    storeState();
}

// A topic has a row under each of its marks, so the search goes through the whole tree and does
// not stop at the first hit. Signals are blocked because a changed text would otherwise reach
// itemDataChanged as if it had been edited.
void GroupMarkPage::updateTopicText(JXObject* topic)
{
    if (!markTree || !topic)
        return;
    JXItem* item = topic->objToItem();
    if (!item)
        return;
    const QString text = item->plainText();
    const QSignalBlocker blocker(markTree);
    QTreeWidgetItemIterator it(markTree);
    for (; *it; ++it)
        if (asMarkItem(*it)->shapeId == topic->id())
            (*it)->setText(0, text);
}

// Refreshes the row texts of the selected object; its marks are not read again.
void GroupMarkPage::showSelectionMarks()
{
    JXView* view = activeView();
    if (view && view->m_selection)
        updateTopicText(view->m_selection);
}

// Forgets the page when the active document does not list it, or when there is no active document.
// The pointer is merely compared and not followed, so the check also works for a page that no
// longer exists.
void GroupMarkPage::clearRememberedMark()
{
    JXView* view = activeView();
    JXDocument* doc = view ? view->document() : nullptr;
    if (m_page && (!doc || !doc->pages().contains(m_page)))
        m_page = nullptr;
}

void GroupMarkPage::restoreTree()
{
    JXView* view = activeView();
    fillTree(view ? view->page() : nullptr, true);
}

void GroupMarkPage::relayout()
{
    updateColumnWidths();
    fitGalleries(width() - int(21 * UnitUtil::dpiScale96()));
}

// In hide mode the name goes into both lists, so the row is still folded when the unused marks
// come back. itemExpanded takes it out of both in the same way.
void GroupMarkPage::itemCollapsed(QTreeWidgetItem* item)
{
    if (!appFrame || !m_page || !activeView())
        return;
    const QString name = rowKey(item);
    if (hideUnused)
        appendOnce(hiddenModeCollapsedNames, name);
    appendOnce(collapsedNames, name);
    storeState();
}

void GroupMarkPage::itemExpanded(QTreeWidgetItem* item)
{
    if (!appFrame || !m_page || !activeView())
        return;
    const QString name = rowKey(item);
    if (hideUnused)
        hiddenModeCollapsedNames.removeOne(name);
    collapsedNames.removeOne(name);
    storeState();
}

void GroupMarkPage::showOrHideMark(bool hide)
{
    DataFormat::data_event2("NavigationBar", "Mark", "Hide Unused Mark", 0);
    if (!m_page) {
        // The click has already toggled the button, so it is set back to the state that is really
        // in force.
        if (hideUnusedButton)
            hideUnusedButton->setChecked(hideUnused);
        return;
    }
    if (hide) {
        // The folding in force at this moment becomes the starting state of hide mode. If nothing
        // is folded the list is empty, and fillTree then folds all mark rows.
        hiddenModeCollapsedNames = collapsedRowNames();
        leavingHideMode = false;
        hideUnusedButton->setChecked(true);
    } else {
        hideUnusedButton->setChecked(false);
        // Read and cleared by the next fillTree, which merges the hide mode list into the normal
        // one.
        leavingHideMode = true;
    }
    // Has to be set before the rebuild, since fillTree and the galleries both read it to choose
    // the marks.
    hideUnused = hide;
    setDocument(m_page, true);
    // In tile view fillTree does not run and storeState is not reached, so the flag is stored here
    // for the document.
    if (JXDocument* doc = pageDocument())
        hideUnusedByDocument[doc] = hideUnused;
}

void GroupMarkPage::iconTextView()
{
    DataFormat::data_event2("NavigationBar", "Mark", "Icon List View", 0);
    if (!viewStack)
        return;
    // The page is switched before the fill because fillTree stops early unless the list is in
    // front. In hide mode the stored state is brought back; otherwise setDocument takes the
    // folding from the rows still in the tree.
    viewStack->setCurrentIndex(0);
    listViewButton->setChecked(true);
    if (hideUnused)
        fillTree(m_page, true);
    else
        setDocument(m_page, true);
    JXConfig::instance().markPanelViewMode = 1;
}

void GroupMarkPage::iconNoTextView()
{
    DataFormat::data_event2("NavigationBar", "Mark", "Icon Tile View", 0);
    if (!viewStack)
        return;
    // fillGalleries returns at once while the list is in front, so the switch has to come first.
    viewStack->setCurrentIndex(1);
    tileViewButton->setChecked(true);
    fillGalleries();
    JXConfig::instance().markPanelViewMode = 0;
}

// Estimates both gallery heights from the number of marks, without asking the galleries. It skips
// the same unused marks as fillGalleries, so the two must be kept in step.
void GroupMarkPage::countGalleries(JXDocument* doc, double w, int* h1, int* h2) const
{
    const double s = UnitUtil::dpiScale96();
    // At scale 1 a width of 226 gives 9 icon columns and 3 text columns. The lower limit of 1
    // avoids a division by zero below on very narrow panels.
    const int iconColumns = qMax(1, int(w / int(24 * s)));
    const int textColumns = qMax(1, int(w / int(72 * s)));
    int iconGroups = 0, textGroups = 0, iconRows = 0, textRows = 0;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    sheet.order();
    for (JXMarkGroup* group : sheet.docMarkGroupSheet(doc)) {
        int shown = 0;
        bool emptyPicture = false;
        for (JXMarkData* mark : group->marks()) {
            if (hideUnused && mark->shapeCount() <= 0)
                continue;
            ++shown;
            if (mark->pixmap().isNull())
                emptyPicture = true;
        }
        if (shown == 0)
            continue;
        if (group->isTextGroup()) {
            ++textGroups;
            textRows += (shown + textColumns - 1) / textColumns;
        } else {
            if (!(group->m_isDocument && emptyPicture))
                ++iconGroups;
            // Division rounded up: 10 marks in 9 columns give (10 + 8) / 9 = 2 rows, the second
            // with a single icon.
            iconRows += (shown + iconColumns - 1) / iconColumns;
        }
    }
    *h1 = qRound(1.5 * iconGroups) + int(22 * s) * iconGroups + iconRows * int(24 * s);
    *h2 = qRound(3.5 * textGroups) + int(20 * s) * textGroups + textRows * int(24 * s);
}

// A width above 0, as fitGalleries passes, fixes the full size. With 0, as from fillGalleries, the
// height alone is fixed and the layout chooses the width. m_h1 and m_h2 keep the estimates from
// before they are raised to the content height.
void GroupMarkPage::applyGalleryHeights(int h1, int h2, int width, int measureWidth)
{
    const double s = UnitUtil::dpiScale96();
    m_h1 = h1;
    m_h2 = h2;
    // never cut off what the gallery lays out (its captions may be taller)
    h1 = qMax(h1, m_iconGallery->contentHeight(measureWidth));
    h2 = qMax(h2, m_textGallery->contentHeight(measureWidth));
    if (width > 0) {
        m_iconGallery->setFixedSize(width, h1);
        m_textGallery->setFixedSize(width, h2);
    } else {
        m_iconGallery->setBaseSize(int(224 * s), h1);
        m_iconGallery->setFixedHeight(h1);
        m_textGallery->setBaseSize(int(224 * s), h2);
        m_textGallery->setFixedHeight(h2);
    }
    // The holder has to be as tall as both galleries together, because it is what the scroll area
    // moves.
    galleryHolder->setFixedSize(viewStack->width(), h1 + h2);
}

// Empties both galleries and fills them again, text groups into one and the other groups into the
// other. It does nothing in list view, and it ends by fitting the heights to the new content.
void GroupMarkPage::fillGalleries()
{
    JXDocument* doc = pageDocument();
    if (!markTree || !m_page || !doc || !appFrame || isListView() || !m_iconGallery || !m_textGallery)
        return;
    iconGalleryGroup->clear();
    textGalleryGroup->clear();
    const double s = UnitUtil::dpiScale96();
    const QFont font = JXVersion::menuFont();
    const QFontMetrics metrics(font);
    double w = width() - int(18 * s);
    // A page that is still very narrow, for instance before its first layout, says nothing useful
    // about the final width, so the frame's side panel width is used. At scale 1 a page 168 wide
    // gives 150 and is used; 167 gives 149 and is not.
    if (w < 150 * s)
        w = (appFrame->sidePanelBaseWidth() - 63.5) * s;
    m_galleryWidth = w;
    const double ratio = UnitUtil::s_pixelRatio > 1 ? UnitUtil::s_pixelRatio : 1.0;
    iconGalleryGroup->setSize(QSize(int(24 * s), int(24 * s)));
    textGalleryGroup->setSize(QSize(int(72 * s), int(24 * s)));
    const QSize iconSize(int(int(20 * s) * ratio), int(int(20 * s) * ratio));
    // Chips are drawn in device pixels: at scale 1 and ratio 2 a chip is 132 x 36 pixels and is
    // shown as 66 x 18.
    const QSize chipSize(int(int(66 * s) * ratio), int(int(18 * s) * ratio));

    JXView* view = activeView();
    // An id of 0 stands for no selection and turns off the grey highlight of marks already on the
    // selected topic.
    const uint currentId = view && view->m_selection ? view->m_selection->id() : 0;
    const bool dark = isDark();

    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    sheet.order();
    for (JXMarkGroup* group : sheet.docMarkGroupSheet(doc)) {
        QList<JXMarkData*> shown;
        for (JXMarkData* mark : group->marks())
            if (!hideUnused || mark->shapeCount() > 0)
                shown << mark;
        // A group with nothing to show gets no caption either. clickedGroup relies on this when it
        // counts captions.
        if (shown.isEmpty())
            continue;
        if (group->isTextGroup()) {
            textGalleryGroup->addSeparator(groupCaption(group));
            for (JXMarkData* mark : qAsConst(shown)) {
                QPixmap chip(chipSize);
                chip.fill(dark ? QColor("#1f1f21") : QColor("#ffffff"));
                QPainter p(&chip);
                p.setRenderHint(QPainter::Antialiasing);
                p.setFont(font);
                p.setPen(dark ? QColor("#e4e4e4") : QColor("#3c3c3c"));
                const int px = int(ratio * s);
                if (currentId && mark->topicIds().contains(currentId)) {
                    const QRect r(0, 0, chip.width() - px, chip.height() - px);
                    p.fillRect(r, QColor("#d2d2d2"));
                    p.drawRect(r);
                }
                QFont f = font;
                // The painter works on raw pixels here, since the pixmap gets its ratio after the
                // drawing is finished. The font is enlarged by hand, or the text would come out
                // too small.
                if (ratio > 1)
                    f.setPointSizeF(f.pointSizeF() * ratio);
                p.setFont(f);
                const QString text = QFontMetrics(f).elidedText(mark->displayName, Qt::ElideRight,
                                                                chip.width() - 2 * px);
                p.drawText(QRect(3 * px, 0, chip.width() - px, chip.height() - px),
                           Qt::AlignLeft | Qt::AlignVCenter, text);
                p.end();
                if (ratio > 1)
                    chip.setDevicePixelRatio(ratio);
                RibbonGalleryItem* item = textGalleryGroup->addItem(QString(), chip, QColor(), 1, 0, QString());
                // The mark's key travels with the item; the click handlers read it back to find
                // the mark in its group.
                item->setBindName(mark->name);
            }
        } else {
            iconGalleryGroup->addSeparator(groupCaption(group));
            for (int i = 0; i < shown.size(); ++i) {
                JXMarkData* mark = shown[i];
                QPixmap picture = mark->pixmap();
                // From scale 1.16 on, the picture is made 40 x 40 whatever iconSize is. Below that
                // it gets iconSize, which is 20 x 20 at scale 1 and ratio 1. A null picture is
                // passed on unscaled.
                if (!picture.isNull())
                    picture = s >= 1.16 ? picture.scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        : picture.scaled(iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                RibbonGalleryItem* item =
                    iconGalleryGroup->addItemFromMap(QString(), i, picture, iconSize, QColor(), 1, 0, QString());
                item->setBindName(mark->name);
                item->setToolTip(mark->displayName);
            }
        }
    }
    Q_UNUSED(metrics)
    int h1 = 0, h2 = 0;
    countGalleries(doc, w, &h1, &h2);
    // Until it has been laid out the gallery has no usable width, so the computed one serves for
    // measuring.
    applyGalleryHeights(h1, h2, 0, m_iconGallery->width() > int(50 * s) ? m_iconGallery->width() : int(w));
}

// Adjusts the size of the galleries without refilling them, which keeps resizing cheap. Widths
// below 150 scaled pixels are ignored, so a panel being squeezed keeps its last size.
void GroupMarkPage::fitGalleries(int width)
{
    const double s = UnitUtil::dpiScale96();
    JXView* view = activeView();
    if (width < 150 * s || !m_iconGallery || isListView() || !view || !view->document())
        return;
    const int w = width + int(4 * s);
    int h1 = 0, h2 = 0;
    countGalleries(view->document(), w, &h1, &h2);
    applyGalleryHeights(h1, h2, w, w);
}

void GroupMarkPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitGalleries(width() - int(21 * UnitUtil::dpiScale96()));
}

void GroupMarkPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Style changes that do not switch between dark and light stop here, so the tree style and the
    // tiles are not rebuilt for nothing.
    if (event->type() != QEvent::StyleChange || !markTree || m_darkApplied == isDark())
        return;
    const bool dark = isDark();
    m_darkApplied = dark;
    updateTreeStyle(commonItemViewStyleSheet(QStringLiteral("QTreeWidget"), !dark, QStringLiteral("0"),
                                             dark ? QStringLiteral("#1f1f21") : QStringLiteral("#ffffff")));
    if (isVisible())
        fillGalleries();
}

void GroupMarkPage::mouseReleaseEvent(QMouseEvent* event)
{
    emit markWidgetClicked();
    finishRename();
    QWidget::mouseReleaseEvent(event);
}

// A plain click in the tree makes the row of the last menu meaningless, so it is dropped before
// listeners are told.
void GroupMarkPage::setViewFocus()
{
    menuItem = nullptr;
    emit markWidgetClicked();
}

void GroupMarkPage::finishRename()
{
    if (markTree)
        markTree->finishRename();
}

// Puts an undo step for the view's page on the document's stack. The click handlers call it before
// they change anything, and it does nothing if view, document, action manager or page is missing.
void GroupMarkPage::pushTaskStep(JXView* view)
{
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc || !doc->actionManager())
        return;
    JXPage* page = view->page();
    if (!page)
        return;
    doc->actionManager()->addUndoAction(new TaskAction(page, JXTool::s_localString.value(17)), true);
}

void GroupMarkPage::toggleMark(JXMarkGroup* group, JXMarkData* mark, bool taskByName)
{
    JXView* view = activeView();
    if (!view || !group || !mark)
        return;
    // The Gantt chart is refreshed once below, not at each step of the change.
    TaskPanelForMarks* gantt = appFrame ? appFrame->get<TaskPanelForMarks>() : nullptr;
    // Must be paired with the call that turns refreshing on again; an early return placed between
    // the two would leave the chart frozen.
    if (gantt)
        gantt->setGanttRefreshEnabled(false);
    // removeSameMark doubles as the test: if it reports that nothing was removed, the mark was not
    // there and is inserted.
    if (!view->removeSameMark(group->name, mark->name))
        view->insertMark(group->name, mark->name, true);
    if (gantt)
        gantt->setGanttRefreshEnabled(true);
    // Icon gallery and tree decide by the group's key, the text gallery by isFixGroup. The Gantt
    // columns are updated just when such a group changed, something is selected and the chart is
    // shown.
    const bool task = taskByName ? isTaskGroupName(group->name) : group->isFixGroup();
    TaskPanelForMarks* tasks = task && view->m_selection && appFrame ? appFrame->get<TaskPanelForMarks>() : nullptr;
    if (tasks && tasks->isGanttShown())
        tasks->updateGanttMarkColumns(view->allMMShapesActive(), group->name);
}

// The group of a clicked gallery item: by the item's mark when unused marks
// are hidden, else by its place in the gallery (a caption row per group).
JXMarkGroup* GroupMarkPage::clickedGroup(JXView* view, const QString& bound, int index, bool textOnly) const
{
    int sum = 0;
    for (JXMarkGroup* group : JXMarkSheet::getInstance().docMarkGroupSheet(view->document())) {
        if (textOnly && !group->isTextGroup())
            continue;
        if (hideUnused) {
            if (group->markByName(bound))
                return group;
            continue;
        }
        // Counts a caption plus the marks for each group that has marks. With groups of 3 and 2
        // marks the sums are 4 and 7: index 3 is the last mark of the first group, and index 5 the
        // first mark of the second.
        sum += group->count() + (group->count() > 0 ? 1 : 0);
        if (sum > index)
            return group;
    }
    return nullptr;
}

void GroupMarkPage::itemClickedMark(RibbonGalleryItem* item)
{
    JXView* view = activeView();
    if (!item || !view || !view->m_selection)
        return;
    const QSignalBlocker blocker(m_iconGallery);
    pushTaskStep(view);
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    sheet.order();
    const QString bound = item->bindName();
    // the item's place in the gallery, captions counted (the index it was
    // given is its place inside its own group only)
    const int index = item->group() ? item->group()->indexOf(item) : item->getIndex();
    JXMarkGroup* found = clickedGroup(view, bound, index, false);
    if (!found || QString(found->name).isEmpty())
        return;
    // The group was found by place or by mark, the mark is now taken by its key; if the group does
    // not hold that key, nothing is toggled.
    if (JXMarkData* mark = found->markByName(bound))
        toggleMark(found, mark, true);
}

void GroupMarkPage::itemClickedTextMark(RibbonGalleryItem* item)
{
    JXView* view = activeView();
    if (!item || !view)
        return;
    pushTaskStep(view);
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    sheet.order();
    const QString bound = item->bindName();
    const int index = item->getIndex();
    JXMarkGroup* found = clickedGroup(view, bound, index, true);
    if (!found || QString(found->name).isEmpty())
        return;
    JXMarkData* mark = sheet.markByName(found->name, bound);
    if (!mark)
        mark = found->markByName(bound);
    if (mark)
        toggleMark(found, mark, false);
}

// Topic rows select their topic, mark rows toggle the mark. While a rename is open the click does
// no more than end it, and clicks on the count in column 1 are ignored.
void GroupMarkPage::markItemClicked(QTreeWidgetItem* item, int column)
{
    if (markTree && markTree->renameItem) {
        finishRename();
        return;
    }
    JXView* view = activeView();
    if (!item || !m_page || !appFrame || !view || column == 1)
        return;
    pushTaskStep(view);
    auto* row = asMarkItem(item);
    if (row->shapeId != 0) {
        if (JXMMShape* topic = m_page->getMMShapeByID(row->shapeId)) {
            view->selectObject(topic, true);
            view->repaintView();
        }
    } else if (row->isMark) {
        toggleTreeMark(item);
    }
}

// Rows hold names and no pointers to sheet data, so group and mark are looked up again here. The
// parent row supplies the group, as a mark name alone could belong to several groups.
void GroupMarkPage::toggleTreeMark(QTreeWidgetItem* item)
{
    JXView* view = activeView();
    if (!m_page || !view || !view->m_selection || !item || !item->parent())
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    const QString groupName = asMarkItem(item->parent())->name;
    JXMarkGroup* group = sheet.groupByName(groupName);
    JXMarkData* mark = sheet.markByName(groupName, asMarkItem(item)->name);
    if (group && mark)
        toggleMark(group, mark, true);
}

// Returns 1 for a group row, 2 for a mark row and 0 for a row without a menu. Topic rows have no
// name and so give 0. *name is written just when the result is not 0.
int GroupMarkPage::menuKindFor(QTreeWidgetItem* item, QString* name) const
{
    if (!item)
        return 0;
    const QString rowName = asMarkItem(item)->name;
    if (rowName.isEmpty())
        return 0;
    const JXMarkSheet& sheet = JXMarkSheet::getInstance();
    for (int i = 0; i < sheet.count(); ++i) {
        JXMarkGroup* group = sheet.groupAt(i);
        if (!item->parent() && rowName == QString(group->name)) {
            if (name)
                *name = rowName;
            return 1;
        }
        if (asMarkItem(item)->isMark && item->parent() && asMarkItem(item->parent())->name == QString(group->name)
            && group->markByName(rowName)) {
            if (name)
                *name = rowName;
            return 2;
        }
    }
    return 0;
}

void GroupMarkPage::setMenuRow(QTreeWidgetItem* item, const QString& name)
{
    menuItem = item;
    // The name outlives menuItem: rightMenu clears the row once the menu closes, but
    // itemDataChanged still compares with this name when the edit of a group ends later.
    menuTargetName = name;
    if (markTree)
        markTree->renameRestoreText = name;
}

void GroupMarkPage::rightMenu(const QPoint& pos)
{
    // An open edit is ended first, while menuTargetName still belongs to the row being renamed.
    finishRename();
    QTreeWidgetItem* item = markTree ? markTree->itemAt(pos) : nullptr;
    QString name;
    const int kind = menuKindFor(item, &name);
    if (kind == 0)
        return;
    setMenuRow(item, name);
    (kind == 1 ? groupMenu : markMenu)->exec(QCursor::pos());
    // exec returns after the chosen action has run, so the handlers still see the row. It is
    // dropped now because a later rebuild deletes the rows.
    menuItem = nullptr;
}

void GroupMarkPage::showGroupMenu()
{
    const QList<QAction*> entries = groupMenu->actions();
    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(menuTargetName);
    if (entries.size() <= 2 || menuTargetName.isEmpty() || !group)
        return;
    // Fixed groups cannot be renamed or deleted, and they take new marks just if they are text
    // groups or "resource". For a document group the three entries are all off.
    if (group->isFixGroup() || group->m_isDocument) {
        entries[0]->setEnabled(!group->m_isDocument
                               && (group->isTextGroup() || QString(group->name) == QLatin1String("resource")));
        entries[1]->setEnabled(false);
        entries[2]->setEnabled(false);
    } else {
        for (int i = 0; i < 3; ++i)
            entries[i]->setEnabled(true);
    }
    entries[0]->setText(group->isTextGroup() ? tr("Add Text Mark") : tr("Add Icon Mark"));
}

void GroupMarkPage::showMarkMenu()
{
    const QList<QAction*> e = markMenu->actions();
    JXView* view = activeView();
    if (!menuItem || !m_page || !view || e.size() <= 3 || !menuItem->parent())
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    const QString groupName = asMarkItem(menuItem->parent())->name;
    JXMarkGroup* group = sheet.groupByName(groupName);
    if (!group || !sheet.markByName(groupName, menuTargetName))
        return;
    // Add and delete start disabled and stay so when nothing suitable is selected.
    e[0]->setEnabled(false);
    e[1]->setEnabled(false);
    e[6]->setEnabled(true);
    e[7]->setEnabled(true);

    // The row's children are the carriers on this page, so comparing ids with them tells whether a
    // selected topic already has the mark.
    QSet<uint> rowTopics;
    for (int i = 0; i < menuItem->childCount(); ++i)
        rowTopics.insert(asMarkItem(menuItem->child(i))->shapeId);
    if (JXOpeObject* current = view->m_selection) {
        JXObject* obj = current;
        if (current->isGrouped())
            if (JXItem* item = current->objToItem())
                if (JXItem* parent = item->itemParent())
                    obj = parent;
        if (JXMultiSel* multi = current->objToMultiSel()) {
            // With several topics selected, delete is offered when each of them carries the mark,
            // otherwise add. If 2 of 3 carry it, add is enabled and delete is not.
            bool all = true;
            for (JXMMShape* topic : multi->allMMShapes())
                all = all && rowTopics.contains(topic->id());
            e[1]->setEnabled(all);
            e[0]->setEnabled(!all);
        } else if (JXMMShape* topic = obj->objToMMShape()) {
            const bool has = rowTopics.contains(topic->id());
            e[1]->setEnabled(has);
            e[0]->setEnabled(!has);
        }
    }

    QTreeWidgetItem* parent = menuItem->parent();
    int markRows = 0;
    for (int i = 0; i < parent->childCount(); ++i)
        if (asMarkItem(parent->child(i))->isMark)
            ++markRows;
    if (markRows > 1) {
        const int index = parent->indexOfChild(menuItem);
        if (group->isFixGroup()) {
            e[3]->setEnabled(false);
            e[4]->setEnabled(false);
        } else {
            // The first row cannot go up and the last cannot go down; markMoveUp and markMoveDown
            // test the same limits again.
            e[3]->setEnabled(index > 0);
            e[4]->setEnabled(index < parent->childCount() - 1);
        }
        if (group->isFixGroup() && !group->isTextGroup() && QString(group->name) != QLatin1String("resource")) {
            for (int i : {3, 4, 6, 7})
                e[i]->setEnabled(false);
        }
    } else {
        e[3]->setEnabled(false);
        e[4]->setEnabled(false);
    }
}

void GroupMarkPage::addToTopic()
{
    if (menuItem)
        toggleTreeMark(menuItem);
}

void GroupMarkPage::delFromTopic()
{
    // Both entries run the same toggle. showMarkMenu decides which of them can be chosen, so the
    // toggle goes the way the entry says.
    addToTopic();
}

void GroupMarkPage::markMoveUp()
{
    if (!menuItem || !menuItem->parent())
        return;
    QTreeWidgetItem* parent = menuItem->parent();
    const int index = parent->indexOfChild(menuItem);
    if (index <= 0)
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    JXMarkGroup* group = sheet.groupByName(asMarkItem(parent)->name);
    if (!group)
        return;
    // Taking the row out and making it current again would otherwise send tree signals.
    // groupChanged below still goes out, because the page's own signals are not blocked.
    const QSignalBlocker blocker(markTree);
    // takeChild hands the row to the caller, and insertChild gives it back to the tree. A return
    // between the two would lose the row.
    QTreeWidgetItem* row = parent->takeChild(index);
    parent->insertChild(index - 1, row);
    markTree->setCurrentItem(row);
    sheet.markMoveUp(group->name, menuTargetName);
    emit groupChanged(group->isTextGroup());
}

void GroupMarkPage::markMoveDown()
{
    if (!menuItem || !menuItem->parent())
        return;
    QTreeWidgetItem* parent = menuItem->parent();
    const int index = parent->indexOfChild(menuItem);
    if (index < 0 || index >= parent->childCount() - 1)
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    JXMarkGroup* group = sheet.groupByName(asMarkItem(parent)->name);
    if (!group)
        return;
    const QSignalBlocker blocker(markTree);
    QTreeWidgetItem* row = parent->takeChild(index);
    parent->insertChild(index + 1, row);
    markTree->setCurrentItem(row);
    sheet.markMoveDown(group->name, menuTargetName);
    emit groupChanged(group->isTextGroup());
}

// Opens the editor for group and mark rows alike. Setting renameItem is what puts the page in
// rename mode: markItemClicked, the focus handler and itemDataChanged all look at it.
void GroupMarkPage::renameGroup()
{
    if (!menuItem || !markTree)
        return;
    markTree->openPersistentEditor(menuItem, 0);
    markTree->editItem(menuItem, 0);
    markTree->renameItem = menuItem;
    // an edit that ends empty gets the shown caption back
    const JXMarkSheet& sheet = JXMarkSheet::getInstance();
    if (!menuItem->parent()) {
        if (JXMarkGroup* g = sheet.groupByName(menuTargetName))
            markTree->renameRestoreText = g->displayName;
    } else if (JXMarkData* m = sheet.markByName(asMarkItem(menuItem->parent())->name, menuTargetName)) {
        markTree->renameRestoreText = m->displayName;
    }
}

void GroupMarkPage::renameMark()
{
    renameGroup();
}

// The layout moves topics, so the page is extended after it and the view is repainted last. Both
// pointers must be valid; callers test them.
void GroupMarkPage::refreshPage(JXPage* page, JXView* view)
{
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    view->updateFloatingsAsNeed();
    view->repaintView();
}

// Takes over a finished edit. With a rename open, a row with a parent is a mark and its new name
// is saved at once; a top level row is a group, matched through menuTargetName. The display name
// changes but the key does not, so topics and rows that refer to the key stay linked.
void GroupMarkPage::itemDataChanged(QTreeWidgetItem* item, int column)
{
    if (!item || !markTree)
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    if (markTree->renameItem && item->parent()) {
        const QString groupName = asMarkItem(item->parent())->name;
        if (JXMarkGroup* group = sheet.groupByName(groupName)) {
            if (JXMarkData* mark = group->markByName(asMarkItem(markTree->renameItem)->name)) {
                // Other child rows can change while a rename is open; the text is taken from the
                // edited row alone.
                if (item == markTree->renameItem) {
                    mark->displayName = item->text(0);
                    sheet.save(QStringLiteral("marksheet.xml"));
                    emit groupChanged(group->isTextGroup());
                }
            }
        }
        return;
    }
    if (item->parent() || menuTargetName.isEmpty())
        return;
    JXMarkGroup* group = sheet.groupByName(menuTargetName);
    if (!group || asMarkItem(item)->name != menuTargetName)
        return;
    const QString text = item->text(column).trimmed();
    // Blank or unchanged text leaves the group alone, so a cancelled edit does not run into the
    // message about an existing name.
    if (text.isEmpty() || text == QString(group->displayName))
        return;
    if (!sheet.isExistGroupDisplyName(text)) {
        group->displayName = text;
        emit groupChanged(group->isTextGroup());
        JXView* view = activeView();
        if (group->isTextGroup() && m_page && view) {
            // Children of a group row are marks and their children are topics. The topics carrying
            // these text marks get new outlines before the page is laid out again.
            for (int i = 0; i < item->childCount(); ++i)
                for (int j = 0; j < item->child(i)->childCount(); ++j)
                    if (JXMMShape* topic = m_page->getMMShapeByID(asMarkItem(item->child(i)->child(j))->shapeId))
                        topic->updateOutline(false);
            refreshPage(m_page, view);
        }
    } else {
        CustomMsgBox::showInformation(this, tr("Rename Group"), tr("The name already exists."), QMessageBox::Ok);
        {
            // Putting the caption back would otherwise send itemChanged and enter this method
            // again.
            const QSignalBlocker blocker(markTree);
            item->setText(0, groupCaption(group));
        }
        finishRename();
    }
}

// Takes the named marks of one group off the topics, matching by group key and mark key. The sheet
// is left alone: callers remove the data afterwards, when no topic shows it any more.
void GroupMarkPage::stripMarks(const QString& groupName, const QList<QPair<uint, QString>>& topics)
{
    JXView* view = activeView();
    JXDocument* doc = pageDocument();
    if (!view || !doc)
        return;
    QSet<QString> markNames;
    for (const auto& t : topics)
        markNames.insert(t.second);
    // Every page of the document: topics elsewhere would keep a mark whose
    // data is gone. One undo step per page.
    for (JXPage* page : doc->pages()) {
        // Carriers are collected first, so a page without any gets no empty undo step.
        QVector<JXMMShape*> carriers;
        page->forEachTopic([&](JXMMShape* topic) {
            for (JXMark* mark : topic->marks())
                if (mark->groupName() == groupName && markNames.contains(mark->markName())) {
                    carriers << topic;
                    break;
                }
        });
        if (carriers.isEmpty())
            continue;
        ActionManager::preUndoAction(page, kDeleteMarkUndo);
        for (JXMMShape* topic : qAsConst(carriers)) {
            // The topic is reported before its marks go, between preUndoAction and addUndoAction,
            // so that the step covers the change.
            ActionManager::addChangedItem(topic, JXUndoMask::Marks | JXUndoMask::Geometry);
            for (JXMark* mark : topic->marks()) {
                if (mark->groupName() != groupName || !markNames.contains(mark->markName()))
                    continue;
                // The view must not keep a pointer to a mark that is being taken off its topic.
                if (view->m_markUnderMouse == mark)
                    view->m_markUnderMouse = nullptr;
                topic->removeMark(mark, false, false, false);
            }
            topic->calcLayout();
        }
        ActionManager::addUndoAction();
        JXLayoutMindmap::reLayoutMindMap(page);
        page->extendPage();
    }
    view->updateFloatingsAsNeed();
    view->repaintView();
}

// The order matters: the mark names are gathered, the topics stripped, and the group cleared and
// removed last. Fixed groups are refused, and an answer other than 1 changes nothing.
void GroupMarkPage::deleteGroup()
{
    if (!menuItem || !m_page || !appFrame)
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    JXMarkGroup* group = sheet.groupByName(menuTargetName);
    if (!group || group->isFixGroup())
        return;
    if (CustomMsgBox::showQuestion(this, tr("Delete Group"),
                                   tr("This operation cannot be undone, are you sure to delete the group?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    QList<QPair<uint, QString>> topics;
    for (const JXMarkData* mark : group->marks())
        topics << qMakePair(0u, QString(mark->name));
    // The row under edit can be the one deleted next, or one below it, so the pointer is dropped
    // first.
    if (markTree->renameItem)
        markTree->renameItem = nullptr;
    delete menuItem;
    menuItem = nullptr;
    const QString groupName = group->name;
    stripMarks(groupName, topics);
    // Read while the group still exists, because the signal is sent after it has left the sheet.
    const bool text = group->isTextGroup();
    group->clear();
    sheet.removeMarkGroup(group);
    markTree->setCurrentItem(nullptr);
    emit groupChanged(text);
}

void GroupMarkPage::deleteMark()
{
    if (CustomMsgBox::showQuestion(this, tr("Delete Mark"),
                                   tr("This operation cannot be undone, are you sure to delete the mark?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    if (markTree)
        markTree->renameItem = nullptr;
    if (!menuItem || !menuItem->parent() || !m_page)
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    const QString groupName = asMarkItem(menuItem->parent())->name;
    JXMarkGroup* group = sheet.groupByName(groupName);
    if (!group || group->isFixGroup())
        return;
    JXMarkData* mark = sheet.markByName(groupName, menuTargetName);
    if (!mark)
        return;
    // Topics lose the mark before removeMarkData takes its data out of the group, so none of them
    // refers to missing data in between.
    stripMarks(groupName, {qMakePair(0u, QString(mark->name))});
    delete menuItem;
    menuItem = nullptr;
    markTree->setCurrentItem(nullptr);
    markTree->viewport()->update();
    group->removeMarkData(mark);
    emit groupChanged(group->isTextGroup());
}

// Also serves as a plain refresh: with empty lists no undo step is made, but layout, event and
// signal still follow. The result is false just when there is no active page, and true does not
// mean that a mark was removed.
bool GroupMarkPage::removeDeletedMarks(const QVector<JXMMShape*>& topics, const QVector<JXMark*>& marks,
                                       bool isTextGroup)
{
    JXView* view = activeView();
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return false;
    // Topics of the page only, and marks still on them (one undo step).
    QVector<JXMMShape*> carriers;
    for (JXMMShape* topic : topics) {
        // The id has to lead back to the very same object, which rules out topics of other pages
        // that happen to have the same id.
        if (!page->getMMShapeByID(topic->id()) || page->getMMShapeByID(topic->id()) != topic)
            continue;
        for (JXMark* mark : marks)
            if (topic->indexOfChild(mark) >= 0 && !carriers.contains(topic))
                carriers << topic;
    }
    if (!carriers.isEmpty()) {
        ActionManager::preUndoAction(page, kDeleteMarkUndo);
        for (JXMMShape* topic : qAsConst(carriers)) {
            ActionManager::addChangedItem(topic, JXUndoMask::Marks | JXUndoMask::Geometry);
            for (JXMark* mark : marks) {
                if (topic->indexOfChild(mark) < 0)
                    continue;
                mark->addOpeFlag(256, false);
                if (view->m_markUnderMouse == mark)
                    view->m_markUnderMouse = nullptr;
                topic->removeChild(mark, true);
            }
            topic->calcLayout();
        }
        ActionManager::addUndoAction();
    }
    refreshPage(page, view);
    view->raiseEvent(JXViewEvent::MarkGroupsChanged, kNoPos, kNoPos);
    // Moves the tree to its end. The managers put the old scroll position back only after a false
    // result, while addMark does so in any case.
    if (markTree)
        markTree->scrollToBottom();
    emit groupChanged(isTextGroup);
    return true;
}

// Takes over an accepted manager: the collected marks leave the page's
// topics in one undo step first, then the sheet takes the working copy
// (which also clears deleted marks from every other page and document).
static bool applyManager(GroupMarkPage* panel, GroupMarkDialog& dialog)
{
    const bool moved = panel->removeDeletedMarks(dialog.removedMarkTopics, dialog.removedMarks, false);
    JXMarkSheet::getInstance().modifyGroup(*dialog.workingSheet, dialog.groupNamesAtStart);
    return moved;
}

void GroupMarkPage::iconGroupManager(const QString& groupName)
{
    DataFormat::data_event2("NavigationBar", "Mark", "Mark Manager", 0);
    JXView* view = activeView();
    if (!view || !view->page())
        return;
    m_page = view->page();
    const int scroll = markTree ? markTree->verticalScrollBar()->value() : 0;
    // The dialog owns the results that applyManager reads, so they must be taken over before this
    // variable goes out of scope.
    GroupMarkDialog dialog(groupName, appFrame, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool moved = applyManager(this, dialog);
    if (dialog.changed)
        JXMarkSheet::getInstance().save(QStringLiteral("marksheet.xml"));
    if (!moved && markTree)
        markTree->verticalScrollBar()->setValue(scroll);
}

void GroupMarkPage::tagGroupManager(const QString& groupName)
{
    DataFormat::data_event2("NavigationBar", "Mark", "Tag Manager", 0);
    JXView* view = activeView();
    // A page already remembered is kept; the active view's page is used just when there is none.
    if (!m_page && view)
        m_page = view->page();
    if (!m_page || !appFrame)
        return;
    const int scroll = markTree ? markTree->verticalScrollBar()->value() : 0;
    TagDialog dialog(groupName, appFrame, this, m_page);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.applyResult();
    // The lists are empty because applyResult has already run; the call is made for the refresh
    // and the signal.
    if (!removeDeletedMarks({}, {}, true) && markTree)
        markTree->verticalScrollBar()->setValue(scroll);
}

// Opens the manager that fits the clicked group, the tag dialog for text groups and the mark
// dialog for others. It works from the stored name, so it does not need the row itself. An
// accepted dialog is saved without looking at its changed flag.
void GroupMarkPage::addMark()
{
    if (menuTargetName.isEmpty())
        return;
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    JXMarkGroup* group = sheet.groupByName(menuTargetName);
    if (!group || !appFrame)
        return;
    const int scroll = markTree ? markTree->verticalScrollBar()->value() : 0;
    if (group->isTextGroup()) {
        TagDialog dialog(menuTargetName, appFrame, this, m_page);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.applyResult();
            removeDeletedMarks({}, {}, true);
            sheet.save(QStringLiteral("marksheet.xml"));
        }
    } else {
        GroupMarkDialog dialog(menuTargetName, appFrame, this);
        if (dialog.exec() == QDialog::Accepted) {
            applyManager(this, dialog);
            sheet.save(QStringLiteral("marksheet.xml"));
        }
    }
    // The refresh may have moved the tree to its end, so the old position is set again. QScrollBar
    // limits the value to its range if the tree has become shorter.
    if (markTree)
        markTree->verticalScrollBar()->setValue(scroll);
}
