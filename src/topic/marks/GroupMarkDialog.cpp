/*
 * Shows a dialog for editing groups of picture marks: add, rename, delete and merge groups, and
 * add, replace, rename and delete their marks. It runs either as a manager with a group list or,
 * when opened on one custom group, with the group controls hidden. Edits go to the groups in
 * workingSheet, and changed records that something was edited. Choosing a group refills the mark
 * table and imagePaths, which must stay parallel: entry i is the picture path of row i. Rows find
 * their group by its name, as the display name is what users edit. Code that fills widgets blocks
 * their signals, or the slots for user edits would run on half-built data.
 */
#include "GroupMarkDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomMsgBox.h"
#include "DialogButtonBox.h"
#include "GroupMarkPage.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "FileNameFilter.h"
#include "AppFrame.h"
#include "NoFocusDelegate.h"
#include "OfficeStyle.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "GalleriesForMarks.h"

namespace {

// In a Qt filter string, ";;" separates the entries and the patterns in parentheses do the
// matching. The first entry is the one a file dialog starts with, so it lists the extensions of
// all the entries after it.
const char* const kImageFilter =
    "All supported image formats(*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.pbm;*.ppm;*.pgm;*.tif;*.tiff);;"
    "JPEG File Interchange Format(*.jpg;*.jpeg);;Portable Network Graphics(*.png)                            ;;"
    "Windows Bitmap(*.bmp);;Icons(*.ico);;Protable Bitmaps(*.pbm;*.ppm;*.pgm);;"
    "Tagged Image File Format(*.tif;*.tiff)";

QString imageFilter()
{
    return FileNameFilter::forDialog(QString::fromLatin1(kImageFilter));
}

bool dark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

// Characters an XML file cannot hold are dropped from typed names.
QString cleanName(const QString& text)
{
    // Each UTF-16 unit is tested on its own: tab, line feed, carriage return and everything from
    // 0x20 up pass, except 0xFFFE and 0xFFFF. Trimming comes last, so a control character followed
    // by " Flag " gives "Flag". The result can be empty, which both group rename slots check for.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF))
            out += c;
    }
    return out.trimmed();
}

} // namespace

GroupMarkDialog::GroupMarkDialog(const QString& groupName, AppFrame* appFrame, QWidget* parent)
    : CustomDialog(parent)
    , appFrame(appFrame)
{
    // Created before the parent check below, because the destructor uses workingSheet without a
    // null test, even when the constructor returns early and no widgets exist.
    workingSheet = new JXMarkSheet;
    panel = qobject_cast<GroupMarkPage*>(parent);
    if (!panel)
        return;
    const double s = UnitUtil::dpiScale96();
    const QFont font = JXVersion::menuFont();
    setFont(font);

    // One-group mode needs a non-empty name that matches a group which is neither a fix nor a text
    // group. With any other name modifyOneGroup is not set here, and the dialog opens as the
    // manager with the full list.
    for (JXMarkGroup* g : JXMarkSheet::getInstance().markGroups()) {
        if (QString(g->name) == groupName && !groupName.isEmpty() && !g->isFixGroup() && !g->isTextGroup()) {
            setWindowTitle(tr("Icon Group Modify"));
            modifyOneGroup = true;
            selectedGroupName = groupName;
        }
    }
    JXView* view = GalleriesForMarks::viewOf(appFrame);
    // The sheet is filled before the names are recorded and before any edit, so groupNamesAtStart
    // holds the state the dialog opened with. Without a gallery canvas the document passed is
    // null.
    workingSheet->assignCustomGroup(JXMarkSheet::getInstance(), view ? view->document() : nullptr, false);
    groupNamesAtStart = workingSheet->groupNames();
    if (!modifyOneGroup)
        setWindowTitle(tr("Icon Group Manager"));

    groupList = new QListWidget;
    groupList->setObjectName(QStringLiteral("groupList"));
    groupList->setMinimumSize(int(210 * s), int(281 * s));
    groupList->setMaximumWidth(int(210 * s));
    groupList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    groupList->setMovement(QListView::Static);
    groupList->setResizeMode(QListView::Adjust);
    groupList->setItemDelegate(new NoFocusDelegate(groupList));
    groupList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    groupList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groupList->setEditTriggers(QAbstractItemView::DoubleClicked);
    // Both slots are connected before fillGroupList runs at the end of the constructor, so the
    // first selection made there already fills the mark table through currentIconGroupChanged.
    connect(groupList, &QListWidget::currentItemChanged, this, &GroupMarkDialog::currentIconGroupChanged);
    connect(groupList, &QListWidget::itemChanged, this, &GroupMarkDialog::itemGroupChanged);

    auto makeButton = [&](const QString& text) {
        auto* b = new QPushButton(text);
        b->setFont(font);
        b->setMinimumSize(int(80 * s), int(23 * s));
        b->setMaximumHeight(int(23 * s));
        return b;
    };
    addGroupButton = makeButton(tr("Add group"));
    deleteGroupButton = makeButton(tr("Delete group"));
    deleteGroupButton->setEnabled(false);
    connect(addGroupButton, &QPushButton::clicked, this, &GroupMarkDialog::addGroupBtnClick);
    connect(deleteGroupButton, &QPushButton::clicked, this, &GroupMarkDialog::delGroupBtnClick);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(int(6 * s));
    nameLabel = new QLabel(tr("Group name:"));
    nameLabel->setMinimumWidth(int(80 * s));
    groupNameEdit = new QLineEdit;
    groupNameEdit->setObjectName(QStringLiteral("groupNameEdit"));
    groupNameEdit->setFixedHeight(int(23 * s));
    groupNameEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(groupNameEdit, &QLineEdit::editingFinished, this, &GroupMarkDialog::groupNameEditFinished);
    mutexBox = new CustomCheckBox(tr("Mutex"));
    mutexBox->setMinimumWidth(int(50 * s));
    mutexBox->setChecked(true);
    connect(mutexBox, &QAbstractButton::clicked, this, &GroupMarkDialog::groupMutexBoxClicked);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(groupNameEdit);
    nameRow->addWidget(mutexBox);

    markTable = new QTableWidget(0, 2);
    markTable->setObjectName(QStringLiteral("markTable"));
    markTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    markTable->setHorizontalHeaderLabels({tr("Mark"), tr("Name")});
    markTable->setMinimumSize(int(320 * s), int(250 * s));
    markTable->setColumnWidth(0, int(48 * s));
    markTable->verticalHeader()->setDefaultSectionSize(int(24 * s));
    markTable->horizontalHeader()->setStretchLastSection(true);
    markTable->horizontalHeader()->setSectionsClickable(false);
    markTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    markTable->setSelectionMode(QAbstractItemView::SingleSelection);
    markTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    markTable->setItemDelegate(new NoFocusDelegate(markTable));
    markTable->verticalHeader()->hide();
    markTable->setIconSize(QSize(int(20 * s), int(20 * s)));
    // A click reaches modifyIcon for both columns, and the slot sorts out which one it was. The
    // rename slot listens to the model, so code that fills the table has to block the model's
    // signals as well as those of the table.
    connect(markTable, &QTableWidget::clicked, this, &GroupMarkDialog::modifyIcon);
    connect(markTable->model(), &QAbstractItemModel::dataChanged, this, &GroupMarkDialog::itemDataChanged);
    connect(markTable, &QTableWidget::doubleClicked, this, &GroupMarkDialog::doubleClicked);

    addMarksButton = makeButton(tr("Add marks"));
    deleteMarkButton = makeButton(tr("Delete mark"));
    mergeButton = makeButton(tr("Add to Ramiflow"));
    mergeButton->hide();
    addMarksButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    deleteMarkButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(addMarksButton, &QPushButton::clicked, this, &GroupMarkDialog::addMarks);
    connect(deleteMarkButton, &QPushButton::clicked, this, &GroupMarkDialog::deletMark);
    connect(mergeButton, &QPushButton::clicked, this, &GroupMarkDialog::mergeGroupBtnClick);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(int(6 * s));
    buttonRow->addWidget(addGroupButton);
    buttonRow->addWidget(deleteGroupButton);
    buttonRow->addWidget(mergeButton);
    buttonRow->addStretch();
    buttonRow->addWidget(addMarksButton);
    buttonRow->addWidget(deleteMarkButton);

    buttonBox = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (auto* inner = qobject_cast<QHBoxLayout*>(buttonBox->layout()))
        inner->setSpacing(qRound(6 * s));
    auto* okRow = new QHBoxLayout;
    okRow->setContentsMargins(0, 0, 0, 0);
    okRow->setSpacing(int(6 * s));
    okRow->addStretch();
    okRow->addWidget(buttonBox);

    rightPane = new QWidget;
    rightPane->setObjectName(QStringLiteral("rightPane"));
    auto* right = new QVBoxLayout(rightPane);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(int(6 * s));
    right->addLayout(nameRow);
    right->addWidget(markTable, 1);

    auto* top = new QHBoxLayout;
    top->setSpacing(int(6 * s));
    auto* left = new QVBoxLayout;
    left->setSpacing(int(6 * s));
    left->addWidget(groupList);
    top->addLayout(left);
    top->addWidget(rightPane);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(int(20 * s), int(45 * s), int(20 * s), int(20 * s));
    content->setSpacing(int(10 * s));
    content->addLayout(top);
    content->addLayout(buttonRow);
    content->addSpacing(int(8 * s));
    content->addLayout(okRow);
    setContentLayout(content, QMargins(0, 0, 0, 0));

    imagePaths.clear();
    // Must come after all widgets are built: filling the list selects a row, and that updates the
    // table, name field, mutex box and buttons in turn. applyStyle also uses these widgets without
    // null checks.
    fillGroupList(selectedGroupName);
    applyStyle();

    // What is left is the mark table with its two buttons and OK and Cancel. The hidden list still
    // holds its rows, but currentGroup goes by selectedGroupName in this mode, and
    // updateGroupState does not show the merge button again.
    if (modifyOneGroup) {
        for (QWidget* w : std::initializer_list<QWidget*>{groupList, nameLabel, groupNameEdit, mutexBox,
                                                          addGroupButton, mergeButton, deleteGroupButton})
            w->hide();
    }
}

GroupMarkDialog::~GroupMarkDialog()
{
    workingSheet->clear(true);
    delete workingSheet;
}

void GroupMarkDialog::applyStyle()
{
    // The dark flag is read once per call and the colours are written into the style sheets as
    // text, so a later theme change shows only if this runs again.
    const bool d = dark();
    StyleSheetParams list(11);
    list.fontSize = 12;
    list.borderWidth = 1;
    list.borderRadius = 4;
    list.borderColor = d ? QStringLiteral("#363636") : QStringLiteral("#f1f1f1");
    groupList->setStyleSheet(themeStyleSheet(list));
    const QString bar = scrollBarStyleSheet(ScrollBarStyleParams(18));
    groupList->verticalScrollBar()->setStyleSheet(bar);
    StyleSheetParams table(14);
    table.borderWidth = 1;
    markTable->setStyleSheet(themeStyleSheet(table));
    markTable->verticalScrollBar()->setStyleSheet(bar);
    markTable->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {color:%1;}").arg(d ? QStringLiteral("#ffffff") : QStringLiteral("#222222")));
    for (QPushButton* b : {addGroupButton, deleteGroupButton, addMarksButton, deleteMarkButton, mergeButton})
        b->setStyleSheet(pushButtonStyleSheet(0));
    StyleSheetParams pane(0);
    pane.backgroundColor = d ? QStringLiteral("#303030") : QStringLiteral("#ffffff");
    rightPane->setStyleSheet(themeStyleSheet(pane));
    groupNameEdit->setStyleSheet(lineEditStyleSheet(0));
}

JXMarkGroup* GroupMarkDialog::currentGroup() const
{
    // One-group mode does not depend on the hidden list's current row. Otherwise the row's stored
    // name is looked up, never its text, which may be renamed or carry the " (Document)" suffix.
    // The result is null when no row is current, so callers must test it.
    if (modifyOneGroup)
        return workingSheet->groupByName(selectedGroupName);
    auto* row = groupList ? static_cast<ListItem*>(groupList->currentItem()) : nullptr;
    return row ? workingSheet->groupByName(row->name()) : nullptr;
}

void GroupMarkDialog::fillGroupList(const QString& select)
{
    const double s = UnitUtil::dpiScale96();
    // Holds for the whole function, so the table sends no signals of its own while the list, and
    // through it the table, is refilled.
    const QSignalBlocker tableBlock(markTable);
    QListWidgetItem* chosen = nullptr;
    QString chosenText;
    QString firstText;
    {
        // Blocked only while the rows are rebuilt, so clearing and adding rows does not start
        // currentIconGroupChanged. The blocker ends before the selection below, because that
        // signal is what loads the chosen group's marks.
        const QSignalBlocker listBlock(groupList);
        groupList->clear();
        for (JXMarkGroup* g : workingSheet->markGroups()) {
            if (g->isFixGroup() || g->isTextGroup())
                continue;
            QString text = g->displayName;
            if (g->m_isDocument)
                text += tr(" (Document)");
            auto* row = new ListItem(text, groupList);
            row->setSizeHint(QSize(0, int(30 * s)));
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            // The row keeps the group's name as its key and shows the display name only as text.
            // Renaming changes the text, and later lookups with groupByName still find the group.
            row->setName(g->name);
            if (firstText.isNull())
                firstText = g->displayName;
            if (!select.isEmpty() && QString(g->name) == select) {
                chosen = row;
                chosenText = g->displayName;
            }
        }
    }
    // The requested group wins, else the first row is taken. With no rows left nothing would
    // refill the table, so the marks and paths of the previous group are cleared by hand.
    if (chosen)
        groupList->setCurrentItem(chosen);
    else if (groupList->count() > 0)
        groupList->setCurrentRow(0);
    else {
        markTable->setRowCount(0);
        markTable->clear();
        imagePaths.clear();
    }
    // with the list hidden the single group fills the table directly
    if (modifyOneGroup)
        currentIconGroupChanged(chosen, nullptr);
    {
        const QSignalBlocker editBlock(groupNameEdit);
        // Takes the plain display name rather than the row text, so a document group appears here
        // without its suffix. With no match it shows the first listed group, the same one
        // setCurrentRow(0) selected.
        groupNameEdit->setText(chosen ? chosenText : firstText);
    }
    updateGroupState(currentGroup());
}

void GroupMarkDialog::updateButtons()
{
    deleteGroupButton->setEnabled(groupList->count() > 0);
    addMarksButton->setEnabled(groupList->count() > 0);
    deleteMarkButton->setEnabled(markTable->currentItem() != nullptr);
}

void GroupMarkDialog::updateGroupState(JXMarkGroup* group)
{
    // Runs before the document test below, which then switches the mark buttons off for a document
    // group whatever updateButtons decided from the list and table.
    updateButtons();
    if (!group)
        return;
    // A group that belongs to the document is read-only here: its name, mutex box and marks are
    // disabled, and the merge button is offered instead. m_isMerge picks the label by the same
    // test with which mergeGroupBtnClick picks the action, so the two must change together.
    const bool doc = group->m_isDocument;
    for (QWidget* w : std::initializer_list<QWidget*>{rightPane, markTable, addMarksButton, deleteMarkButton})
        w->setEnabled(!doc);
    if (doc) {
        mergeButton->setText(group->m_isMerge ? tr("Merge to Ramiflow") : tr("Add to Ramiflow"));
        if (!modifyOneGroup)
            mergeButton->show();
    } else {
        mergeButton->hide();
    }
}

void GroupMarkDialog::addMarkRow(int row, JXMarkData* mark, const QPixmap& picture, int tipNumber)
{
    // The row must already exist in the table. The picture cell is made non-editable so that a
    // double click opens an editor only in the name column. Without a mark the name cell starts
    // empty, and addMarks then fills it in itself.
    auto* icon = new QTableWidgetItem(QIcon(picture), QStringLiteral("..."));
    icon->setToolTip(tr("Modify icon %1").arg(tipNumber));
    icon->setFlags(icon->flags() & ~Qt::ItemIsEditable);
    markTable->setItem(row, 0, icon);
    auto* name = new QTableWidgetItem(mark ? QString(mark->displayName) : QString());
    name->setFont(JXVersion::menuFont());
    name->setTextAlignment(Qt::AlignCenter);
    markTable->setItem(row, 1, name);
}

void GroupMarkDialog::currentIconGroupChanged(QListWidgetItem* curItem, QListWidgetItem*)
{
    // A null item comes from clearing the selection or from fillGroupList in one-group mode, where
    // selectedGroupName stands in for the row. In the manager a null item leaves the table as it
    // is.
    JXMarkGroup* group = nullptr;
    if (curItem)
        group = workingSheet->groupByName(static_cast<ListItem*>(curItem)->name());
    else if (modifyOneGroup)
        group = workingSheet->groupByName(selectedGroupName);
    if (!group)
        return;
    updateGroupState(group);
    {
        // Loading a group is not a user edit, so the field and the box are set silently.
        const QSignalBlocker a(groupNameEdit);
        const QSignalBlocker b(mutexBox);
        groupNameEdit->setText(group->displayName);
        mutexBox->setChecked(group->m_isMutex);
    }
    // Setting the name cells would otherwise reach itemDataChanged, which would compare names
    // against a half-filled table and could mark the dialog as changed without any user edit.
    const QSignalBlocker tableBlock(markTable);
    const QSignalBlocker modelBlock(markTable->model());
    imagePaths.clear();
    // Going through zero rows drops the old cells first. Going straight from 5 rows to 3 would
    // keep the cells of the first three until each was replaced.
    markTable->setRowCount(0);
    markTable->setRowCount(group->count());
    for (int i = 0; i < group->count(); ++i) {
        JXMarkData* mark = group->markAt(i);
        imagePaths << QString(mark->path);
        addMarkRow(i, mark, mark->pixmap(), i + 1);
    }
    // No mark is current after a group is loaded. As the model's signals are blocked, the view is
    // not told of the new cells, so the repaint is asked for directly.
    markTable->setCurrentCell(-1, -1);
    markTable->viewport()->update();
}

void GroupMarkDialog::itemGroupChanged(QListWidgetItem* curItem)
{
    auto* row = static_cast<ListItem*>(curItem);
    JXMarkGroup* group = row ? workingSheet->groupByName(row->name()) : nullptr;
    if (!group)
        return;
    // The editor is closed first, since a refused name reopens it below with editItem after the
    // old text is back.
    groupList->closePersistentEditor(curItem);
    const QString text = cleanName(curItem->text());
    // Puts back the stored name, with the suffix for a document group. The list is blocked because
    // setText would otherwise emit itemChanged and enter this slot again.
    auto restore = [&] {
        const QSignalBlocker block(groupList);
        QString shown = group->displayName;
        if (group->m_isDocument)
            shown += tr(" (Document)");
        curItem->setText(shown);
    };
    // The test is on the cleaned text, so a name made only of spaces is refused like an empty one.
    // The old name returns and the editor opens again for another try.
    if (text.isEmpty()) {
        CustomMsgBox::showInformationButtons(this, tr("Ramiflow"), tr("Icon group name cannot be empty!"), tr("OK"));
        restore();
        groupList->editItem(curItem);
        return;
    }
    // Compares with the other rows' shown text, case included, and skips the edited row, which
    // would always match itself.
    for (int i = 0; i < groupList->count(); ++i) {
        QListWidgetItem* other = groupList->item(i);
        if (other != curItem && other->text() == text) {
            CustomMsgBox::showInformationButtons(this, tr("Ramiflow"),
                                                 tr("Icon group name already exists, please rename!"), tr("OK"));
            restore();
            groupList->editItem(curItem);
            groupList->setFocus();
            return;
        }
    }
    // Only the display name changes; the group's name stays, so the row still finds its group. The
    // cleaned form is stored and, if it differs, written back to the row: " Flags " becomes
    // "Flags" in both places.
    group->displayName = text;
    if (text != curItem->text()) {
        const QSignalBlocker block(groupList);
        curItem->setText(text);
    }
    const QSignalBlocker block(groupNameEdit);
    groupNameEdit->setText(text);
    changed = true;
}

void GroupMarkDialog::groupNameEditFinished()
{
    {
        // QLineEdit also emits editingFinished when it loses focus, so clearing the focus
        // unblocked would run this slot a second time.
        const QSignalBlocker block(groupNameEdit);
        groupNameEdit->clearFocus();
    }
    JXMarkGroup* group = currentGroup();
    if (!group)
        return;
    const QString text = cleanName(groupNameEdit->text());
    // Leaving the field without a real change ends here, so changed is not set by merely passing
    // through it. Added spaces at the ends do not count, as the text is cleaned first.
    if (text == QString(group->displayName))
        return;
    if (text.isEmpty()) {
        CustomMsgBox::showInformationButtons(this, tr("Ramiflow"), tr("Icon group name cannot be empty!"), tr("OK"));
        const QSignalBlocker block(groupNameEdit);
        groupNameEdit->setText(group->displayName);
        return;
    }
    // Goes through the sheet's groups rather than the list rows, so document groups are compared
    // without their suffix and groups left out of the list count too. A refused name is replaced
    // by the stored one.
    for (JXMarkGroup* other : workingSheet->markGroups()) {
        if (other != group && QString(other->displayName) == text) {
            CustomMsgBox::showInformation(this, tr("Ramiflow"), tr("Icon group name already exists, please rename!"),
                                          QMessageBox::Ok);
            const QSignalBlocker block(groupNameEdit);
            groupNameEdit->setText(group->displayName);
            return;
        }
    }
    group->displayName = text;
    // Blocked so that this update of the row does not come back through itemGroupChanged as if it
    // had been typed in the list.
    if (QListWidgetItem* row = groupList->currentItem()) {
        const QSignalBlocker block(groupList);
        row->setText(text);
    }
    changed = true;
}

void GroupMarkDialog::groupMutexBoxClicked()
{
    if (JXMarkGroup* group = currentGroup()) {
        group->m_isMutex = mutexBox->isChecked();
        changed = true;
    }
}

void GroupMarkDialog::addGroupBtnClick()
{
    // The display name is made first because the internal name is derived from it. Both are
    // requested before the group joins the sheet, so the new group cannot take part in its own
    // name check.
    const QString display = workingSheet->validGroupDisplayName();
    auto* group = new JXMarkGroup(false);
    // A new group starts with the mutex state the box shows at this moment, which is that of the
    // group selected before.
    group->m_isMutex = mutexBox->isChecked();
    group->displayName = display;
    group->name = workingSheet->validGroupName(display);
    workingSheet->addMarkGroup(group);
    // Rebuilding the list with the new name selects its row, so the current item below is the new
    // group and its editor opens at once.
    fillGroupList(group->name);
    if (QListWidgetItem* row = groupList->currentItem())
        groupList->editItem(row);
    changed = true;
}

void GroupMarkDialog::delGroupBtnClick()
{
    // The answer counts as Yes only when it is 1; with any other result nothing is touched.
    if (CustomMsgBox::showQuestion(this, tr("Delete Group"),
                                   tr("This operation cannot be undone, are you sure to delete the group?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    JXMarkGroup* group = currentGroup();
    if (!group)
        return;
    // Done before the group is removed, while its marks and their names can still be read to find
    // the topics using them.
    for (JXMarkData* mark : group->marks())
        collectMarkTopics(mark);
    const int row = groupList->currentRow();
    workingSheet->removeMarkGroup(group);
    QString select;
    {
        // takeItem hands the row over to the caller, who deletes it, and it also moves the current
        // row. The blocker keeps that move from loading another group in the middle of the
        // removal.
        const QSignalBlocker block(groupList);
        delete groupList->takeItem(row);
        // Picks the neighbour above, or the new first row if the top one went: deleting row 3
        // selects row 2, deleting row 0 selects row 0 again. The name is kept rather than the
        // item, because fillGroupList rebuilds all rows. With no rows left it stays empty.
        if (groupList->count() > 0)
            select = static_cast<ListItem*>(groupList->item(qMax(0, row - 1)))->name();
    }
    fillGroupList(select);
    changed = true;
}

void GroupMarkDialog::collectMarkTopics(JXMarkData* mark)
{
    // Searches only the page of the side panel. Without a page there are no topics to collect, and
    // the deletion itself goes on.
    JXPage* page = panel ? panel->page() : nullptr;
    if (!page || !mark)
        return;
    // Only collected: the panel takes the marks off after OK, inside one undo step.
    const QString group = mark->group() ? mark->group()->originName() : mark->groupName();
    // Matching uses origin names, not the display names that this dialog edits, and both group and
    // mark must agree, as two groups may hold marks with equal names.
    const QString name = mark->originName();
    page->forEachTopic([&](JXMMShape* topic) {
        for (JXMark* m : topic->marks()) {
            if (m->groupName() != group || m->markName() != name)
                continue;
            // Topics and marks are checked for repeats separately: a topic carrying two deleted
            // marks is listed once, while both of its marks are listed.
            if (!removedMarkTopics.contains(topic))
                removedMarkTopics << topic;
            if (!removedMarks.contains(m))
                removedMarks << m;
        }
    });
}

void GroupMarkDialog::deletMark()
{
    if (CustomMsgBox::showQuestion(this, tr("Delete Mark"),
                                   tr("This operation cannot be undone, are you sure to delete the mark?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    // Set up after the question is answered, and kept to the end so that removing the row does not
    // start the slots for user edits.
    const QSignalBlocker block(markTable);
    const QSignalBlocker modelBlock(markTable->model());
    JXMarkGroup* group = currentGroup();
    const int row = markTable->currentRow();
    JXMarkData* mark = group ? group->markAt(row) : nullptr;
    if (mark) {
        collectMarkTopics(mark);
        // by the mark itself: display names may be empty or repeat
        group->removeMarkData(mark);
        markTable->removeRow(row);
        // Keeps the paths in step with the rows: when row 1 of three is deleted, the path of the
        // old row 2 moves to index 1, as its row does.
        if (row < imagePaths.size())
            imagePaths.removeAt(row);
        changed = true;
    }
    updateButtons();
}

void GroupMarkDialog::doubleClicked(const QModelIndex& index)
{
    // Remembers the name as it was before editing, so that itemDataChanged can put it back if the
    // new one is already taken.
    if (index.isValid() && index.column() == 1)
        if (QTableWidgetItem* item = markTable->item(index.row(), 1))
            oldMarkName = item->text().trimmed();
}

void GroupMarkDialog::itemDataChanged(const QModelIndex& topLeft, const QModelIndex&, const QVector<int>&)
{
    // Changes in the picture column, such as the icon set by modifyIcon, end here; only names are
    // handled.
    if (!topLeft.isValid() || topLeft.column() != 1)
        return;
    JXMarkGroup* group = currentGroup();
    JXMarkData* mark = group ? group->markAt(topLeft.row()) : nullptr;
    QTableWidgetItem* cell = markTable->item(topLeft.row(), 1);
    if (!mark || !cell)
        return;
    const QString text = cleanName(cell->text());
    // An empty name is compared like any other text, so one mark may have an empty name but a
    // second is refused.
    for (int r = 0; r < markTable->rowCount(); ++r) {
        QTableWidgetItem* other = markTable->item(r, 1);
        if (r != topLeft.row() && other && other->text().trimmed() == text) {
            {
                // Blocked so that putting the old name back does not enter this slot again. With
                // marks "Red" and "Blue", renaming "Blue" to "Red" shows "Blue" again and leaves
                // the mark's display name alone.
                const QSignalBlocker block(markTable->model());
                cell->setText(oldMarkName);
            }
            CustomMsgBox::showInformationButtons(this, tr("Ramiflow"), tr("The name already exists."), tr("OK"));
            return;
        }
    }
    if (text != oldMarkName || text != QString(mark->displayName)) {
        mark->displayName = text;
        changed = true;
    }
}

QString GroupMarkDialog::chooseStartFolder() const
{
    QString folder = JXConfig::instance().recentFileFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QPixmap GroupMarkDialog::fitPicture(const QPixmap& picture, bool* resized)
{
    *resized = false;
    // Pictures that fit into 64 by 64 are never enlarged. A null picture has size zero and also
    // returns here with resized false.
    if (picture.width() <= 64 && picture.height() <= 64)
        return picture;
    *resized = true;
    // The smaller ratio decides, so both sides fit: 200 by 100 gives min(0.64, 0.32) = 0.32 and
    // thus 64 by 32, and 40 by 128 gives 0.5 and thus 20 by 64.
    const double factor = qMin(64.0 / picture.height(), 64.0 / picture.width());
    if (factor >= 0.99)
        return picture;
    return picture.scaled(qRound(factor * picture.width()), qRound(factor * picture.height()), Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}

QString GroupMarkDialog::uniqueTemplatePath(const QString& base, const QString& ext)
{
    // The stamp counts whole seconds, so pictures with the same base name added within one second
    // would collide; the loop then tries _1, _2 and so on until no such file exists. Nothing is
    // created here, so the caller has to save before it asks for another path.
    const QString stamp = QString::number(QDateTime::currentSecsSinceEpoch());
    QString path = JXFilePathManager::templatePath(base + stamp + QLatin1Char('.') + ext);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = JXFilePathManager::templatePath(base + stamp + QLatin1Char('_') + QString::number(n) + QLatin1Char('.')
                                               + ext);
    return path;
}

QPixmap GroupMarkDialog::loadPicture(const QString& file, const QString& base, bool stamp, QString* path)
{
    Q_UNUSED(stamp)
    bool resized = false;
    const QPixmap picture = fitPicture(JXImage::loadPixmapFromFile(file, 4096, 1.0), &resized);
    *path = file;
    // path names the user's own file unless a reduced copy was really written. If saving fails,
    // the mark keeps the original file while the returned picture is still the reduced one.
    if (resized && !picture.isNull()) {
        // never overwrite a picture another mark may use
        const QString target = uniqueTemplatePath(base, QFileInfo(file).suffix());
        if (picture.save(target, QFileInfo(file).suffix().toLatin1().constData())) {
            *path = target;
            JXDocument::addTemplateFileName(target);
        }
    }
    return picture;
}

void GroupMarkDialog::addMarks()
{
    chosenFiles.clear();
    chosenFiles = QFileDialog::getOpenFileNames(this, tr("Open File"), chooseStartFolder(), imageFilter());
    if (chosenFiles.isEmpty())
        return;
    JXConfig::instance().recentFileManager().setRecentFileFolder(QFileInfo(chosenFiles.first()).absolutePath());
    JXMarkGroup* group = currentGroup();
    if (!group)
        return;
    QStringList repeats;
    {
        const QSignalBlocker block(markTable);
        const QSignalBlocker modelBlock(markTable->model());
        // The loop runs over this copy because repeats are removed from chosenFiles on the way,
        // which would shift the indexes.
        const QStringList files = chosenFiles;
        // Runs from the last file to the first while rows are added at the end, so choosing a, b,
        // c appends c, b, a.
        for (int i = files.size() - 1; i >= 0; --i) {
            const QString file = files[i];
            // A path already recorded is skipped and reported once the loop is done, so a repeat
            // does not stop the other files from being added.
            if (imagePaths.contains(file)) {
                repeats << file;
                chosenFiles.removeAll(file);
                continue;
            }
            const QString name = group->getValidName(QFileInfo(file).completeBaseName());
            JXMarkData* mark = group->createMarkData(name);
            QString path = file;
            const QPixmap picture = mark ? loadPicture(file, name, true, &path)
                                         : JXImage::loadPixmapFromFile(file, 4096, 1.0);
            if (mark) {
                mark->displayName = name;
                mark->path = path;
            }
            // Path and row are appended together, which keeps imagePaths and the table parallel.
            // This happens even when no mark was created: the row then shows the picture and the
            // name but has no mark data behind it.
            imagePaths << path;
            const int row = markTable->rowCount();
            markTable->insertRow(row);
            addMarkRow(row, mark, picture, i + 1);
            if (!mark)
                markTable->item(row, 1)->setText(name);
        }
    }
    changed = true;
    updateButtons();
    if (!repeats.isEmpty())
        CustomMsgBox::showInformationButtons(this, tr("Repeat Name"),
                                             tr("These pictures already exist.") + QLatin1Char('\n')
                                                 + repeats.join(QLatin1Char('\n')),
                                             tr("OK"));
}

void GroupMarkDialog::modifyIcon(const QModelIndex& index)
{
    JXMarkGroup* group = currentGroup();
    if (!index.isValid() || !group)
        return;
    // A click on the name column only makes a mark current, so the delete button is brought up to
    // date and no file dialog opens.
    if (index.column() != 0) {
        updateButtons();
        return;
    }
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Open File"), chooseStartFolder(), imageFilter());
    if (file.isEmpty()) {
        updateButtons();
        return;
    }
    JXConfig::instance().recentFileManager().setRecentFileFolder(file);
    if (imagePaths.contains(file)) {
        CustomMsgBox::showInformationButtons(this, tr("Ramiflow"), tr("The icon already exists!"), tr("OK"));
        return;
    }
    const int row = index.row();
    const QString name = group->getValidName(QFileInfo(file).completeBaseName());
    JXMarkData* mark = group->markAt(row);
    QString path = file;
    QPixmap picture;
    if (mark) {
        picture = loadPicture(file, name, false, &path);
        mark->path = path;
    } else {
        picture = JXImage::loadPixmapFromFile(file, 4096, 1.0);
    }
    // Stores the path the mark now uses, which may be the reduced copy, in place of the old one,
    // so later repeat checks see the new picture.
    if (row < imagePaths.size())
        imagePaths[row] = path;
    if (QTableWidgetItem* icon = markTable->item(row, 0))
        icon->setIcon(QIcon(picture));
    if (QTableWidgetItem* cell = markTable->item(row, 1)) {
        // Must be set before setText. The model's signals are not blocked here, so the new text
        // runs through itemDataChanged, which stores it as the mark's display name or, if another
        // row has it, puts oldMarkName back.
        oldMarkName = cell->text().trimmed();
        cell->setText(name);
    }
    changed = true;
}

void GroupMarkDialog::mergeGroupBtnClick()
{
    JXMarkGroup* group = currentGroup();
    if (!group || !group->m_isDocument)
        return;
    // A group flagged m_isMerge goes to mergeResource, any other is copied with copyDocumentGroup.
    // A null result leaves the list and changed as they were; otherwise the list is rebuilt with
    // the resulting group selected.
    JXMarkGroup* result = group->m_isMerge ? workingSheet->mergeResource(group) : workingSheet->copyDocumentGroup(group);
    if (!result)
        return;
    fillGroupList(result->name);
    updateGroupState(result);
    changed = true;
}
