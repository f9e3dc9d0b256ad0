/*
 * Edits groups of tags in a sheet owned by the dialog and passes the result to the program's sheet
 * after OK. openManager() runs the dialog and then applyResult(), which also saves the file if
 * something changed. List items carry the internal name as data, through which the slots find
 * their group. Choosing a group refills the tag list, whose rows must stay in step with the
 * group's marks. Deleting does not wait for OK where topics are concerned: the tags leave the
 * page's topics at once, as undo steps.
 */
#include "TagDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "CustomMsgBox.h"
#include "DialogButtonBox.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXPageState.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "NoFocusDelegate.h"
#include "OfficeStyle.h"
#include "RuningLog.h"
#include "style/SkinStyleSheets.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "GalleriesForMarks.h"

namespace {

// Holds the internal name. The visible text can be edited or carry a suffix, so it cannot serve as
// the key.
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kUndoDeleteMark = 27;

QString itemName(const QListWidgetItem* item)
{
    return item ? item->data(kNameRole).toString() : QString();
}

int sv(double v)
{
    return int(v * UnitUtil::dpiScale96());
}

QString groupCaption(const JXMarkGroup* g)
{
    return g->displayName + (g->m_isDocument ? TagDialog::tr(" (Document)") : QString());
}

} // namespace

TagDialog::TagDialog(const QString& groupName, AppFrame* frame, QWidget* parent, JXPage* page)
    : CustomDialog(parent), m_frame(frame), m_page(page)
{
    m_markSheet = new JXMarkSheet;
    m_groupName = groupName;
    JXMarkSheet& program = JXMarkSheet::getInstance();
    // The single-group form is used only if the name belongs to a tag group the program knows.
    // Otherwise the name just preselects a row, or the first one if the list does not have it.
    if (!groupName.isEmpty())
        if (JXMarkGroup* g = program.groupByName(groupName); g && g->m_isText)
            m_singleGroup = true;

    JXView* view = GalleriesForMarks::viewOf(frame);
    JXDocument* doc = view ? view->document() : nullptr;
    m_markSheet->assignCustomGroup(program, doc, true);
    // Read before the first edit, so applyResult() can give modifyGroup() the names the sheet
    // started with along with the edited groups.
    m_groupNames = m_markSheet->groupNames();

    const QFont font = JXVersion::menuFont();
    setFont(font);
    setModal(true);
    connect(this, &CustomDialog::closeClicked, this, &TagDialog::reject);
    if (m_singleGroup) {
        setWindowTitle(tr("Tag Group Modify"));
        resizeDialog(sv(415), sv(396));
    } else {
        setWindowTitle(tr("Tag Manager"));
        resizeDialog(sv(632), sv(420));
    }

    auto setupList = [&](QListWidget* list) {
        list->setFont(font);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        list->setItemDelegate(new NoFocusDelegate(list));
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::DoubleClicked);
    };
    m_groupList = new QListWidget(this);
    m_groupList->setObjectName(QStringLiteral("tagGroupList"));
    setupList(m_groupList);
    m_groupList->setMinimumSize(sv(210), sv(281));
    m_groupList->setMaximumWidth(sv(210));
    connect(m_groupList, &QListWidget::currentItemChanged, this, &TagDialog::currentTagGroupChanged);
    connect(m_groupList, &QListWidget::itemChanged, this, &TagDialog::itemTagGroupChanged);

    auto makeButton = [&](const QString& text, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->setFont(font);
        b->setMinimumSize(sv(w), sv(h));
        b->setMaximumHeight(sv(h));
        return b;
    };
    m_addGroupBtn = makeButton(tr("Add group"), 90, 25);
    m_delGroupBtn = makeButton(tr("Delete group"), 90, 25);
    m_delGroupBtn->setEnabled(false);
    connect(m_addGroupBtn, &QPushButton::clicked, this, &TagDialog::addGroupBtnClick);
    connect(m_delGroupBtn, &QPushButton::clicked, this, &TagDialog::delGroupBtnClick);

    m_tagList = new QListWidget(this);
    m_tagList->setObjectName(QStringLiteral("tagList"));
    setupList(m_tagList);
    m_tagList->setMinimumWidth(sv(180));
    m_tagList->setMaximumWidth(sv(180));
    m_tagList->setMinimumHeight(sv(281));
    connect(m_tagList, &QListWidget::currentItemChanged, this, &TagDialog::currentTagChanged);
    connect(m_tagList, &QListWidget::itemChanged, this, &TagDialog::itemTagChanged);

    m_hint = new QLabel(tr("Type tag text, then press enter for each new tag:"), this);
    m_hint->setFont(font);
    m_hint->setWordWrap(true);
    m_hint->setMaximumWidth(sv(180));
    m_tagEdit = new QPlainTextEdit(this);
    m_tagEdit->setObjectName(QStringLiteral("tagEdit"));
    m_tagEdit->setFont(font);
    m_tagEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_tagEdit->setMinimumSize(sv(150), sv(160));
    m_tagEdit->setMaximumWidth(sv(180));
    connect(m_tagEdit, &QPlainTextEdit::textChanged, this, &TagDialog::tagEditChanged);

    m_addBtn = makeButton(tr("Add"), 60, 23);
    m_addBtn->setEnabled(false);
    m_delBtn = makeButton(tr("Delete"), 60, 23);
    connect(m_addBtn, &QPushButton::clicked, this, &TagDialog::addTextBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TagDialog::delTextBtnClick);

    m_buttonBox = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (m_buttonBox->layout())
        m_buttonBox->layout()->setSpacing(6);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &TagDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &TagDialog::reject);
    m_mergeBtn = makeButton(tr("Add to Ramiflow"), 80, 23);
    m_mergeBtn->hide();
    connect(m_mergeBtn, &QPushButton::clicked, this, &TagDialog::mergeGroupBtnClick);

    auto* editColumn = new QVBoxLayout;
    editColumn->setSpacing(6);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->addWidget(m_hint);
    editColumn->addWidget(m_tagEdit);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(m_addBtn);
    editButtons->addWidget(m_delBtn);
    editColumn->addLayout(editButtons);
    editColumn->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_groupList);
    top->addWidget(m_tagList);
    top->addLayout(editColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_addGroupBtn);
    bottom->addWidget(m_delGroupBtn);
    bottom->addWidget(m_mergeBtn);
    bottom->addStretch();
    bottom->addWidget(m_buttonBox);
    auto* body = new QVBoxLayout;
    body->setSpacing(sv(20));
    body->addLayout(top);
    body->addLayout(bottom);
    setContentLayout(body, QMargins(sv(20), sv(45), sv(20), sv(20)));

    // Comes after the widgets and connections exist: choosing a row runs currentTagGroupChanged(),
    // which uses the tag list, the editor and the buttons. In single-group mode the group list is
    // hidden afterwards but still holds the current item that currentGroup() reads.
    fillGroupList(m_groupName);
    applySkin();
    if (m_singleGroup) {
        m_groupList->hide();
        m_addGroupBtn->hide();
        m_mergeBtn->hide();
        m_delGroupBtn->hide();
    }
}

TagDialog::~TagDialog()
{
    if (m_markSheet) {
        m_markSheet->clear(true);
        delete m_markSheet;
    }
}

// The dialog lives on this stack frame, so its result has to be applied before the return. The
// value returned is the dialog's own result and does not tell whether saving worked.
int TagDialog::openManager(const QString& groupName, AppFrame* frame)
{
    JXView* view = GalleriesForMarks::viewOf(frame);
    TagDialog dialog(groupName, frame, frame ? frame->frameWindow() : nullptr, view ? view->page() : nullptr);
    const int result = dialog.exec();
    if (result == QDialog::Accepted)
        dialog.applyResult();
    return result;
}

// Hands over the groups even without m_changed, but writes the file only with it. A failed write
// is logged, shown and returned as false, while the program's sheet keeps the groups it was given.
bool TagDialog::applyResult()
{
    JXMarkSheet& program = JXMarkSheet::getInstance();
    program.modifyGroup(*m_markSheet, m_groupNames);
    JXView* view = GalleriesForMarks::viewOf(m_frame);
    if (view && view->page())
        view->repaintView();
    if (!m_changed)
        return true;
    if (program.save(QStringLiteral("marksheet.xml")))
        return true;
    RuningLog::errorLog(QStringLiteral("tags: marksheet.xml could not be written"));
    CustomMsgBox::showWarning(m_frame ? m_frame->frameWindow() : nullptr, tr("Ramiflow"), tr("The tag groups could not be saved."),
                              QMessageBox::Ok);
    return false;
}

JXMarkGroup* TagDialog::currentGroup() const
{
    return m_markSheet->groupByName(itemName(m_groupList->currentItem()));
}

// The item is filled before it joins a list, so its text and data raise no itemChanged signal and
// the rename slots stay quiet. The editable flag is needed both for a double click and for
// editItem().
QListWidgetItem* TagDialog::makeItem(const QString& text, const QString& name, int height, bool list)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kNameRole, name);
    item->setFont(JXVersion::menuFont());
    item->setSizeHint(QSize(0, UnitUtil::dpiValue(height)));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    (list ? m_groupList : m_tagList)->addItem(item);
    return item;
}

void TagDialog::fillGroupList(const QString& select)
{
    int row = 0;
    {
        // The blocker ends before setCurrentRow(), so clearing and filling are silent while the
        // final choice raises currentItemChanged and loads that group's tags. A name that matches
        // no group leaves row at 0.
        const QSignalBlocker block(m_groupList);
        m_groupList->clear();
        for (JXMarkGroup* g : m_markSheet->markGroups()) {
            if (!g->m_isText)
                continue;
            if (g->name == select)
                row = m_groupList->count();
            makeItem(groupCaption(g), g->name, 30, true);
        }
    }
    if (m_groupList->count() == 0)
        m_tagList->clear();
    m_groupList->setCurrentRow(row);
    updateButtons();
}

// Switches Add off but never on, so callers that want it on set it from the typed text after this
// call. The group named resource cannot be deleted, and a document group turns off all three
// buttons.
void TagDialog::updateButtons()
{
    QListWidgetItem* group = m_groupList->currentItem();
    m_delGroupBtn->setEnabled(m_groupList->count() > 0 && group && itemName(group) != QLatin1String("resource"));
    const bool tag = m_tagList->currentItem() != nullptr;
    m_delBtn->setEnabled(tag);
    if (!tag)
        m_addBtn->setEnabled(false);
    if (JXMarkGroup* g = currentGroup(); g && g->m_isDocument) {
        m_delGroupBtn->setEnabled(false);
        m_delBtn->setEnabled(false);
        m_addBtn->setEnabled(false);
    }
}

// A document group is shown but not edited here; the merge button takes the place of editing. For
// other groups Add follows the typed text and Delete the current tag.
void TagDialog::showGroupState(JXMarkGroup* group)
{
    updateButtons();
    const bool document = group->m_isDocument;
    m_tagList->setEnabled(!document);
    m_tagEdit->setEnabled(!document);
    if (document) {
        m_addBtn->setEnabled(false);
        m_delBtn->setEnabled(false);
        m_delGroupBtn->setEnabled(false);
        m_mergeBtn->setText(group->m_isResource ? tr("Merge to Ramiflow") : tr("Add to Ramiflow"));
        m_mergeBtn->setVisible(!m_singleGroup);
    } else {
        m_addBtn->setEnabled(!m_tagEdit->toPlainText().trimmed().isEmpty());
        m_delBtn->setEnabled(m_tagList->currentItem() != nullptr);
        m_mergeBtn->hide();
    }
}

void TagDialog::currentTagGroupChanged(QListWidgetItem* current, QListWidgetItem*)
{
    JXMarkGroup* group = m_markSheet->groupByName(itemName(current));
    if (!group)
        return;
    showGroupState(group);
    {
        const QSignalBlocker block(m_tagList);
        m_tagList->clear();
        for (JXMarkData* tag : group->marks())
            makeItem(tag->displayName, tag->name, 24, false);
    }
    // No tag is current after the refill, so updateButtons() turns Delete and Add off. Add is then
    // set again from the typed text, because adding needs no chosen tag.
    m_tagList->setCurrentItem(nullptr);
    updateButtons();
    if (!group->m_isDocument)
        m_addBtn->setEnabled(!m_tagEdit->toPlainText().trimmed().isEmpty());
}

void TagDialog::currentTagChanged(QListWidgetItem*, QListWidgetItem*)
{
    updateButtons();
    JXMarkGroup* group = currentGroup();
    if (group && !group->m_isDocument)
        m_addBtn->setEnabled(!m_tagEdit->toPlainText().trimmed().isEmpty());
}

// Blank text changes neither the button nor m_tagTextPending, which is why accept() tests the
// editor's text as well as the flag.
void TagDialog::tagEditChanged()
{
    if (!m_tagEdit->toPlainText().trimmed().isEmpty()) {
        JXMarkGroup* group = currentGroup();
        m_addBtn->setEnabled(!group || !group->m_isDocument);
        m_tagTextPending = true;
    }
}

// Lines are trimmed, blank ones dropped and repeats merged; then tags the list already shows are
// left out. The lines a, a, an empty one and b give a and b, and with b in the list only a is
// created. If nothing new remains, the editor is emptied and m_changed stays as it was.
void TagDialog::addTextBtnClick()
{
    QStringList tags;
    for (const QString& line : m_tagEdit->toPlainText().split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !tags.contains(text))
            tags << text;
    }
    JXMarkGroup* group = currentGroup();
    if (tags.isEmpty() || !m_frame || !group || group->m_isDocument)
        return;
    QSet<QString> existing;
    for (int i = 0; i < m_tagList->count(); ++i)
        existing.insert(m_tagList->item(i)->text().trimmed());
    QStringList fresh;
    for (const QString& t : qAsConst(tags))
        if (!existing.contains(t))
            fresh << t;
    if (fresh.isEmpty()) {
        m_tagEdit->clear();
        return;
    }
    for (const QString& t : qAsConst(fresh)) {
        // A text can be free in the list while a mark of the group still has it as its name.
        // getValidName() then supplies the key, and the display name stays as typed.
        const QString name = group->markByName(t) ? group->getValidName(t) : t;
        // The row is added only if the mark was created, which keeps rows and marks in step for
        // itemTagChanged().
        if (JXMarkData* mark = group->createMarkData(name)) {
            mark->displayName = t;
            makeItem(t, name, 24, false);
        }
    }
    m_tagEdit->clear();
    m_changed = true;
    m_addBtn->setEnabled(!m_tagEdit->toPlainText().trimmed().isEmpty());
    m_tagEdit->setFocus();
    m_tagList->setCurrentRow(0);
}

// Takes over an edited tag text. The row number doubles as the index into the group's marks, so
// both must keep the same order. A text that another row already has is refused: the old name
// comes back and the editor reopens.
void TagDialog::itemTagChanged(QListWidgetItem* item)
{
    m_tagList->closePersistentEditor(item);
    JXMarkGroup* group = currentGroup();
    JXMarkData* mark = group ? group->markAt(m_tagList->row(item)) : nullptr;
    if (!mark)
        return;
    const QString text = item->text().trimmed();
    for (int i = 0; i < m_tagList->count(); ++i) {
        QListWidgetItem* other = m_tagList->item(i);
        if (other != item && other->text().trimmed() == text) {
            CustomMsgBox::showInformation(this, tr("Ramiflow"), tr("Tag name already exists, please rename!"),
                                          QMessageBox::Ok);
            {
                // Without the blocker setText() would raise itemChanged and enter this slot again.
                const QSignalBlocker block(m_tagList);
                item->setText(mark->displayName);
            }
            m_tagList->editItem(item);
            return;
        }
    }
    // A tag's key changes together with its shown name, unlike a group's. The item's data has to
    // follow, or later lookups by name would miss the mark.
    mark->name = text;
    mark->displayName = text;
    {
        const QSignalBlocker block(m_tagList);
        item->setData(kNameRole, text);
    }
    m_changed = true;
}

// A blank name, or one equal to another row's text, is refused: the caption is put back and the
// editor reopens. The comparison is case-sensitive and uses the whole text of the other row, so
// Work does not clash with a row reading Work (Document).
void TagDialog::itemTagGroupChanged(QListWidgetItem* item)
{
    m_groupList->closePersistentEditor(item);
    JXMarkGroup* group = m_markSheet->groupByName(itemName(item));
    if (!group)
        return;
    const QString text = item->text().trimmed();
    auto restore = [&] {
        const QSignalBlocker block(m_groupList);
        item->setText(groupCaption(group));
    };
    if (text.isEmpty()) {
        CustomMsgBox::showInformation(this, tr("Ramiflow"), tr("Tag group name cannot be empty."), QMessageBox::Ok);
        restore();
        m_groupList->editItem(item);
        return;
    }
    for (int i = 0; i < m_groupList->count(); ++i) {
        QListWidgetItem* other = m_groupList->item(i);
        if (other != item && other->text() == text) {
            CustomMsgBox::showInformation(this, tr("Ramiflow"), tr("Tag group name already exists, please rename."),
                                          QMessageBox::Ok);
            restore();
            m_groupList->editItem(item);
            m_groupList->setFocus();
            return;
        }
    }
    // The shown name changes; the key stays, so topics keep their tags.
    group->displayName = text;
    m_changed = true;
}

void TagDialog::addGroupBtnClick()
{
    m_tagTextPending = false;
    auto* group = new JXMarkGroup(true);
    group->displayName = m_markSheet->validGroupDisplayName();
    group->name = m_markSheet->validGroupName(group->displayName);
    m_markSheet->addMarkGroup(group);
    fillGroupList(group->name);
    if (QListWidgetItem* item = m_groupList->currentItem())
        m_groupList->editItem(item);
    m_changed = true;
}

void TagDialog::delGroupBtnClick()
{
    JXMarkGroup* group = currentGroup();
    if (!group || group->name == QLatin1String("resource") || group->m_isDocument)
        return;
    if (CustomMsgBox::showQuestion(this, tr("Delete Group"),
                                   tr("This operation cannot be undone, are you sure to delete the group?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    const int row = m_groupList->currentRow();
    for (JXMarkData* tag : group->marks())
        removeTagFromTopics(group, tag);
    m_markSheet->removeMarkGroup(group);
    delete m_groupList->takeItem(row);
    // The row above is chosen next: deleting row 3 selects row 2, and deleting row 0 selects the
    // new row 0. The loop counts text groups only, since other groups have no row in the list.
    const int select = qMax(0, row - 1);
    QString name;
    int shown = 0;
    for (JXMarkGroup* g : m_markSheet->markGroups())
        if (g->m_isText && shown++ == select)
            name = g->name;
    fillGroupList(name);
    m_changed = true;
}

void TagDialog::delTextBtnClick()
{
    JXMarkGroup* group = currentGroup();
    QListWidgetItem* item = m_tagList->currentItem();
    if (!group || !item || group->m_isDocument)
        return;
    if (CustomMsgBox::showQuestion(this, tr("Delete Tag"),
                                   tr("This operation cannot be undone, are you sure to delete the tag?"),
                                   QMessageBox::Yes, QMessageBox::No)
        != 1)
        return;
    {
        // takeItem() would otherwise change the current tag and call the slots halfway through;
        // the buttons are refreshed by hand below instead.
        const QSignalBlocker block(m_tagList);
        if (JXMarkData* tag = group->markByName(itemName(item)))
            removeTagFromTopics(group, tag);
        // Comes after removeTagFromTopics(), which still needs the tag. Mark and row go together,
        // so the remaining row numbers still match the marks.
        group->deleteDatabyDisName(item->text().trimmed());
        delete m_tagList->takeItem(m_tagList->row(item));
    }
    m_changed = true;
    m_addBtn->setEnabled(!m_tagEdit->toPlainText().trimmed().isEmpty());
    updateButtons();
}

// Takes one tag off the page's topics that carry it, as a single undo step. It must run while
// group and tag still exist, because their originName() identifies the marks. If no topic carries
// the tag, it returns before an undo step is opened.
void TagDialog::removeTagFromTopics(JXMarkGroup* group, JXMarkData* tag)
{
    JXView* view = GalleriesForMarks::viewOf(m_frame);
    JXDocument* doc = view ? view->document() : nullptr;
    // If the view has no document or shows another one, the page is dropped for the rest of the
    // dialog, and later deletions change the sheet alone.
    if (!m_page || !doc || m_page->document() != doc) {
        m_page = nullptr;
        return;
    }
    const QString groupName = group->originName();
    QVector<JXMMShape*> carriers;
    for (JXMMShape* topic : m_page->getMMShapeAll(false))
        if (topic->findMark(groupName, tag->originName()))
            carriers << topic;
    if (carriers.isEmpty())
        return;
    // One undo step per deleted tag, so the topics can get it back.
    ActionManager::preUndoAction(m_page, kUndoDeleteMark);
    for (JXMMShape* topic : qAsConst(carriers)) {
        // Registered before the mark goes, so that the step can hold the topic's earlier state;
        // addUndoAction() follows once the new layout is done.
        ActionManager::addChangedItem(topic, JXUndoMask::Marks | JXUndoMask::Geometry);
        // The view may point to a mark of this topic, so the pointer is cleared before
        // removeMark() can leave it stale.
        if (JXMark* under = view->m_markUnderMouse; under && topic->indexOfChild(under) >= 0)
            view->m_markUnderMouse = nullptr;
        topic->removeMark(groupName, tag->originName(), false, false);
        if (!m_changedShapes.contains(topic))
            m_changedShapes << topic;
        const QPair<QString, QString> key(groupName, tag->originName());
        if (!m_removedMarks.contains(key))
            m_removedMarks << key;
    }
    JXLayoutMindmap::reLayoutMindMap(m_page);
    ActionManager::addUndoAction();
    view->raiseEvent(JXViewEvent::MarksChanged);
    view->repaintView();
}

// A resource group is merged and another document group copied; the list is then rebuilt from the
// sheet with the resulting group selected.
void TagDialog::mergeGroupBtnClick()
{
    JXMarkGroup* group = currentGroup();
    if (!group || !group->m_isDocument)
        return;
    JXMarkGroup* result = group->m_isResource ? m_markSheet->mergeResource(group) : m_markSheet->copyDocumentGroup(group);
    fillGroupList(result ? QString(result->name) : QString());
    m_changed = true;
}

// Asks before closing if typed tags were not added; an answer other than 1 keeps the dialog open.
// Text typed before a group was added does not count until it is edited again, as
// addGroupBtnClick() resets the flag.
void TagDialog::accept()
{
    if (!m_tagEdit->toPlainText().trimmed().isEmpty() && m_tagTextPending) {
        const QString text = tr("You may have some tag not joined in the group.") + QLatin1Char('\n')
                             + tr("Are you sure you want to quit?");
        if (CustomMsgBox::showQuestion(this, tr("Ramiflow"), text, QMessageBox::Yes, QMessageBox::No) != 1)
            return;
    }
    CustomDialog::accept();
}

// Uses the lists, the editor and the buttons without testing them, so the constructor calls it
// only after creating them. The scroll bars get a sheet of their own besides that of their list.
void TagDialog::applySkin()
{
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const QString list = QStringLiteral("QListWidget { background: %1; border: 1px solid %2; }"
                                        "QListWidget::item:selected { background: %3; color: %4; }")
                             .arg(dark ? "#363636" : "#f1f1f1", dark ? "#434343" : "#dedede",
                                  dark ? "#4c4c4c" : "#d1d1d1", dark ? "#e4e4e4" : "#3c3c3c");
    for (QListWidget* w : {m_groupList, m_tagList}) {
        w->setStyleSheet(list);
        w->verticalScrollBar()->setStyleSheet(verticalScrollBarSheet(dark));
    }
    m_hint->setStyleSheet(skinLabelStyleSheet(dark));
    m_tagEdit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; }"
                                            "QPlainTextEdit:focus { border: 1px solid %3; }")
                                 .arg(dark ? "#363637" : "#fcfcfc", dark ? "#434343" : "#dedede",
                                      dark ? "#4c4c4c" : "#d1d1d1"));
    for (QPushButton* b : {m_addGroupBtn, m_delGroupBtn, m_addBtn, m_delBtn, m_mergeBtn})
        b->setStyleSheet(pushButtonStyleSheet(0));
}
