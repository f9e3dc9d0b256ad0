/*
 * Lets the user edit the attachments of one topic in a modal dialog. loadAttachments comes first:
 * it notes the topic by page and id and fills m_sheet, the dialog's own sheet, from the topic's.
 * Table row i stands for entry i of m_sheet, so adding, deleting and moving have to change both.
 * Typing in the two fields changes the entry first and then its row, while values set by code go
 * in with signals blocked so that they are not taken for typing. OK runs accepted, which hands the
 * sheet back to the topic through applyToTopic.
 */
#include "AttachmentPage.h"
#include "ListButtons.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ActionManager.h"
#include "AttachmentAction.h"
#include "CustomMsgBox.h"
#include "DialogButtonBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "TopicFileChooser.h"
#include "UnitUtil.h"
#include "JXViewEvent.h"
#include "OwningTopic.h"
#include "TopicScale.h"
#include "TopicText.h"

namespace {

// The tool tip repeats the text because the columns can cut off a long path and the table does not
// scroll sideways.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(text);
    return item;
}

// Files that run code when handed to the desktop.
bool isLaunchable(const QFileInfo& info)
{
    // Suffixes are listed in lower case without the dot, so "Setup.EXE" is found as "exe". Only
    // the part after the last dot counts: "notes.txt.sh" gives "sh".
    static const QStringList kinds{QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"),
                                   QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("appimage"),
                                   QStringLiteral("exe"), QStringLiteral("msi"), QStringLiteral("bat"),
                                   QStringLiteral("cmd"), QStringLiteral("com"), QStringLiteral("jar"),
                                   QStringLiteral("js"), QStringLiteral("py"), QStringLiteral("pl"),
                                   QStringLiteral("vbs"), QStringLiteral("ps1"), QStringLiteral("lnk")};
    // The permission test also catches programs that have no suffix or one not listed.
    return kinds.contains(info.suffix().toLower()) || info.isExecutable();
}

} // namespace

AttachmentPage::AttachmentPage(QWidget* parent) : CustomDialog(parent)
{
    setModal(true);
    setWindowTitle(tr("Attachment"));
    setObjectName(QStringLiteral("AttachmentPage"));
    setFont(JXVersion::menuFont());

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(3);
    m_nameLabel = new QLabel(tr("Name:"), this);
    m_nameLabel->setMinimumWidth(px(32));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->setFixedHeight(px(25));
    m_open = new QPushButton(tr("Open file"), this);
    m_open->setMinimumWidth(px(100));
    m_open->setFixedHeight(px(25));
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_nameEdit, 1);
    nameRow->addWidget(m_open);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(3);
    m_pathLabel = new QLabel(tr("Path:"), this);
    m_pathLabel->setMinimumWidth(px(38));
    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("pathEdit"));
    m_pathEdit->setFixedHeight(px(25));
    // Keeps the typed text clear of the browse button, which lies inside the field at its right
    // end.
    m_pathEdit->setTextMargins(0, 0, px(21), 0);
    m_browse = new QToolButton(m_pathEdit);
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_browse->setMaximumSize(px(21), px(21));
    m_browse->setAutoRaise(true);
    m_browse->setCursor(Qt::ArrowCursor);
    m_browse->setToolTip(tr("Select the file path"));
    m_browse->setText(QStringLiteral("\u2026"));
    auto* inner = new QHBoxLayout(m_pathEdit);
    inner->setContentsMargins(1, 0, 1, 0);
    inner->addStretch();
    inner->addWidget(m_browse);
    m_copy = new QPushButton(tr("Copy file to"), this);
    m_copy->setMinimumWidth(px(100));
    m_copy->setFixedHeight(px(25));
    pathRow->addWidget(m_pathLabel);
    pathRow->addWidget(m_pathEdit, 1);
    pathRow->addWidget(m_copy);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("attachmentTable"));
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("Name"), tr("Path")});
    m_table->setColumnWidth(0, px(110));
    m_table->setMinimumWidth(px(294));
    m_table->setFixedHeight(px(171));
    m_table->verticalHeader()->setDefaultSectionSize(px(24));
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->verticalHeader()->hide();
    // Clicking a row leaves the keyboard focus where it was, for instance in the name field.
    m_table->setFocusPolicy(Qt::NoFocus);
    // Cells are changed only by code, through the fields and setRow; editing them in place would
    // bypass m_sheet.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const ListButtons row = makeListButtons(this);
    QHBoxLayout* buttons = row.row;
    m_new = row.add;
    m_delete = row.remove;
    m_up = row.up;
    m_down = row.down;
    for (QPushButton* b : {m_new, m_delete})
        b->setMaximumHeight(px(23));

    auto* box = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout;
    layout->setSpacing(6);
    layout->addLayout(nameRow);
    layout->addSpacing(5);
    layout->addLayout(pathRow);
    layout->addSpacing(5);
    layout->addWidget(m_table);
    layout->addSpacing(5);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(box);
    setContentLayout(layout);
    setDialogSize(px(460), px(426));

    // Nothing is selected yet, so these stay off until showAttachmentFields finds a current row.
    for (QWidget* w : {static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_nameEdit),
                       static_cast<QWidget*>(m_open), static_cast<QWidget*>(m_pathEdit),
                       static_cast<QWidget*>(m_browse), static_cast<QWidget*>(m_copy)})
        w->setEnabled(false);

    connect(m_nameEdit, &QLineEdit::textChanged, this, &AttachmentPage::fileNameChanged);
    connect(m_pathEdit, &QLineEdit::textChanged, this, &AttachmentPage::filePathChanged);
    connect(m_browse, &QToolButton::clicked, this, &AttachmentPage::browseFilePath);
    connect(m_open, &QPushButton::clicked, this, &AttachmentPage::openSelFile);
    connect(m_copy, &QPushButton::clicked, this, &AttachmentPage::copySelFile);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &AttachmentPage::tableItemClicked);
    connect(m_up, &QPushButton::clicked, this, &AttachmentPage::moveUpAttachment);
    connect(m_down, &QPushButton::clicked, this, &AttachmentPage::moveDownAttachment);
    connect(m_new, &QPushButton::clicked, this, &AttachmentPage::newAttachment);
    connect(m_delete, &QPushButton::clicked, this, &AttachmentPage::delAttachment);
    // OK goes to accepted, not straight to accept, so that an empty path can keep the dialog open.
    connect(box, &QDialogButtonBox::accepted, this, &AttachmentPage::accepted);
    connect(box, &QDialogButtonBox::rejected, this, &AttachmentPage::reject);
}

void AttachmentPage::setTableStyleSheet(const QString& sheet)
{
    m_table->setStyleSheet(sheet);
}

// Null when there is no frame or no open view; callers have to cope with that.
JXDocument* AttachmentPage::document() const
{
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    return view ? view->document() : nullptr;
}

// Looks the topic up by id on each call instead of keeping a pointer to the shape. The result is
// null after a load that found no topic.
JXMMShape* AttachmentPage::target() const
{
    return m_targetPage ? m_targetPage->getMMShapeByID(m_targetId) : nullptr;
}

// Uses the table's current row as index into m_sheet, which holds only while both have the same
// order.
JXAttachment* AttachmentPage::currentAttachment() const
{
    return m_sheet.getAt(m_table->currentRow());
}

// Replaces both cells with new items, which the table then owns. A null attachment gives blank
// cells.
void AttachmentPage::setRow(int row, const JXAttachment* attachment)
{
    m_table->setItem(row, 0, cell(attachment ? attachment->name : QString()));
    m_table->setItem(row, 1, cell(attachment ? attachment->path : QString()));
}

// Starts a new editing session on the topic that owns object. Without such a topic the whole
// dialog is disabled, the noted target is cleared and the result is false.
bool AttachmentPage::loadAttachments(JXOpeObject* object)
{
    // The next applyToTopic records an undo step again.
    m_undoRecorded = false;
    m_sheet.clear();
    // While this is set, applyToTopic does nothing, so a half-filled table cannot reach the topic.
    m_rebuilding = true;
    m_table->setRowCount(0);
    JXMMShape* topic = owningTopic(object);
    if (!topic) {
        setEnabled(false);
        m_targetPage = nullptr;
        m_targetId = 0;
        m_rebuilding = false;
        return false;
    }
    setEnabled(true);
    m_targetPage = topic->page();
    m_targetId = topic->id();
    m_sheet.assign(*topic->attachmentSheet(), false);
    refillTable();
    m_rebuilding = false;
    updateArrows();
    // A topic without attachments starts with one blank entry, so the fields can be used at once.
    if (m_sheet.count() == 0)
        newAttachment();
    // refillTable chose the current row with signals blocked, so the fields have to be loaded by
    // hand.
    showAttachmentFields();
    return true;
}

// Rebuilds the rows from m_sheet and makes the first one current if none was. Signals are blocked,
// so the caller refreshes the fields and arrows itself where they are affected.
void AttachmentPage::refillTable()
{
    const QSignalBlocker block(m_table);
    m_table->setRowCount(m_sheet.count());
    for (int i = 0; i < m_sheet.count(); ++i)
        setRow(i, m_sheet.getAt(i));
    if (m_sheet.count() > 0 && m_table->currentRow() < 0)
        m_table->setCurrentCell(0, 0);
}

void AttachmentPage::updateArrows()
{
    const int rows = m_table->rowCount();
    const int row = m_table->currentRow();
    // With three rows, row 0 allows only down, row 1 both and row 2 only up. With no current row
    // (-1) both are off.
    m_up->setEnabled(rows > 1 && row > 0);
    m_down->setEnabled(rows > 1 && row >= 0 && row < rows - 1);
}

// Loads the current entry into the fields and sets which controls can be used. Without a current
// row the fields are emptied and the table is disabled as well.
void AttachmentPage::showAttachmentFields()
{
    m_rebuilding = true;
    const bool hasRow = m_table->currentRow() >= 0;
    const QList<QWidget*> controls{m_delete, m_nameEdit, m_pathEdit, m_browse, m_copy, m_open,
                                   m_nameLabel, m_pathLabel, m_table};
    for (QWidget* w : controls)
        w->setEnabled(hasRow);
    // Unblocked, setText would run fileNameChanged, which takes the entry out of m_namedByPath, so
    // its name would stop following the path merely because its row was selected.
    const QSignalBlocker blockName(m_nameEdit);
    const QSignalBlocker blockPath(m_pathEdit);
    if (hasRow) {
        if (JXAttachment* a = currentAttachment()) {
            m_nameEdit->setText(a->name);
            m_pathEdit->setText(a->path);
            // Only an empty path turns these off here; a file that has gone missing is reported
            // when the user tries to open or copy it.
            if (a->path.isEmpty()) {
                m_copy->setEnabled(false);
                m_open->setEnabled(false);
            }
        }
    } else {
        m_nameEdit->clear();
        m_pathEdit->clear();
    }
    m_rebuilding = false;
}

// Runs on any change of the selection, by mouse or by code, unless the table's signals are
// blocked.
void AttachmentPage::tableItemClicked()
{
    showAttachmentFields();
    updateArrows();
}

void AttachmentPage::fileNameChanged(const QString& text)
{
    const int row = m_table->currentRow();
    JXAttachment* a = m_sheet.getAt(row);
    if (row < 0 || !a)
        return;
    a->name = cleanText(text);
    // A name typed by the user no longer follows the path. Typing the default name again lets it
    // follow once more, since filePathChanged tests for that name too.
    m_namedByPath.remove(a);
    if (QTableWidgetItem* item = m_table->item(row, 0)) {
        item->setText(a->name);
        item->setToolTip(a->name);
    }
}

// Chooses the path to store for a picked file. With working folder "/tmp/w" and topic id 12 the
// folder offered is "/tmp/w/attachments/12"; without a document it is empty. If the call returns
// nothing or the word "exists", the original path is kept.
QString AttachmentPage::resolvedPath(const QString& origin, const QString& name) const
{
    JXDocument* doc = document();
    const QString work = doc ? doc->workingFolder() : QString();
    const QString folder = work.isEmpty() ? QString()
                                          : work + QStringLiteral("/attachments/") + QString::number(m_targetId);
    const QString kept = JXAttachment::newTempPathFromOrigin(origin, name, folder);
    return kept.isEmpty() || kept == QLatin1String("exists") ? origin : kept;
}

void AttachmentPage::filePathChanged(const QString& text)
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    if (JXAttachment* a = m_sheet.getAt(row)) {
        const QString path = cleanText(text);
        // The name follows the typed path, keystroke by keystroke, until the
        // user names the attachment; a path without file name keeps the default.
        if (a->name == tr("New Attachment") || m_namedByPath.contains(a)) {
            // For "/home/a/plan.pdf" the name goes back to the default at "/home/a/", then becomes
            // "p", "pl" and so on up to "plan.pdf".
            const QString fileName = QFileInfo(path).fileName();
            a->name = fileName.isEmpty() ? tr("New Attachment") : fileName;
            // After the first keystroke the name is no longer the default, so the set has to
            // remember that it came from the path.
            m_namedByPath.insert(a);
        }
        // A path still being typed usually names no file and is stored as it stands; only an
        // existing file goes through resolvedPath.
        a->path = QFileInfo(path).isFile() ? resolvedPath(path, a->name) : path;
        {
            // Without the block fileNameChanged would treat this as the user's own name and end
            // the following.
            const QSignalBlocker block(m_nameEdit);
            m_nameEdit->setText(a->name);
        }
        setRow(row, a);
    }
    const bool exists = QFileInfo(text).isFile();
    m_copy->setEnabled(exists);
    m_open->setEnabled(exists);
}

// Asks for a file until the user cancels or picks one that is allowed, then fills in name and path
// together. The name is replaced even if the user had typed one.
void AttachmentPage::browseFilePath()
{
    const int row = m_table->currentRow();
    JXAttachment* a = m_sheet.getAt(row);
    if (!a)
        return;
    JXConfig* config = JXDocument::s_config;
    QString start = config ? config->recentFileFolder() : QString();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    JXDocument* doc = document();
    // The size limit holds for a document with a remote path, and also when there is no document
    // to ask.
    const bool limited = !doc || !doc->remotePath.isEmpty();
    QString file;
    for (;;) {
        file = topicfiles::openFile(this, tr("Select the file path"), start, tr("All Files") + QStringLiteral("(*.*)"));
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return;
        if (limited && QFileInfo(file).size() > kCloudLimit) {
            CustomMsgBox::showInformation(this, tr("Ramiflow"), tr("Files must be less than 50.00 MB."));
            continue;
        }
        break;
    }
    if (config)
        config->recentFileManager().setRecentFileFolder(file);
    // Both the picked file and the path finally stored are noted, so openSelFile does not ask
    // about a file the user has just chosen.
    m_pickedFiles.insert(QFileInfo(file).absoluteFilePath());
    a->name = QFileInfo(file).fileName();
    a->path = resolvedPath(file, a->name);
    m_pickedFiles.insert(QFileInfo(a->path).absoluteFilePath());
    const bool exists = QFileInfo(file).isFile();
    m_copy->setEnabled(exists);
    m_open->setEnabled(exists);
    // The entry is already complete; unblocked, the path field would send the stored path through
    // resolvedPath a second time.
    const QSignalBlocker blockName(m_nameEdit);
    const QSignalBlocker blockPath(m_pathEdit);
    m_nameEdit->setText(a->name);
    m_pathEdit->setText(a->path);
    setRow(row, a);
}

// Opens the current file with the desktop's program. Launchable files are refused in every case;
// other files open at once if they are known, and after a question if not.
void AttachmentPage::openSelFile()
{
    JXAttachment* a = currentAttachment();
    if (!a)
        return;
    const QFileInfo info(a->path);
    JXDocument* doc = document();
    // Canonical paths have links and ".." resolved, so the comparison below sees where the file
    // really lies. They are empty for something that does not exist.
    const QString work = doc ? QFileInfo(doc->workingFolder()).canonicalFilePath() : QString();
    const QString file = info.canonicalFilePath();
    // The added slash keeps "/tmp/w2/a.pdf" from passing as a file inside "/tmp/w".
    const bool known = !file.isEmpty()
        && ((!work.isEmpty() && file.startsWith(work + QLatin1Char('/'))) || m_pickedFiles.contains(info.absoluteFilePath()));
    bool opened = false;
    if (info.isFile()) {
        bool allowed = true;
        if (isLaunchable(info)) {
            CustomMsgBox::showInformation(this, tr("Open Attachment"),
                                          tr("This file can run programs and is not opened from a map.") + QLatin1Char('\n')
                                              + CustomMsgBox::escaped(info.fileName()));
            return;
        }
        if (!known)
            allowed = CustomMsgBox::showQuestion(this, tr("Open Attachment"),
                                                 tr("Do you want to open this item?") + QLatin1Char('\n')
                                                     + CustomMsgBox::escaped(QDir::toNativeSeparators(a->path)),
                                                 QMessageBox::Yes, QMessageBox::No)
                == 1;   // the box answers with the button's position
        if (!allowed)
            return;
        opened = QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    if (opened) {
        if (doc)
            doc->setModified(true, false);
        return;
    }
    // Reached both when the file is missing and when the desktop could not open it.
    CustomMsgBox::showInformation(this, tr("Open Attachment"),
                                  tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
}

void AttachmentPage::copySelFile()
{
    JXAttachment* a = currentAttachment();
    if (!a)
        return;
    // The file is checked at copy time, for this attachment only.
    if (!QFileInfo(a->path).isFile()) {
        CustomMsgBox::showInformation(this, tr("Open Attachment"),
                                      tr("Open failed, the linked file are moved or deleted") + QLatin1Char('.'));
        return;
    }
    JXConfig* config = JXDocument::s_config;
    QString folder = config ? config->recentFileFolder() : QString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The dialog proposes the attachment's file name in the most recent folder, or in the
    // documents folder if none is known.
    const QString proposed = folder + QLatin1Char('/') + QFileInfo(a->path).fileName();
    QString target = topicfiles::saveFile(this, tr("Copy file to"), proposed, tr("All Files") + QStringLiteral("(*.*)"));
    if (target.isEmpty())
        return;
    if (config)
        config->recentFileManager().setRecentFileFolder(target);
    const QString suffix = QFileInfo(a->path).suffix();
    // A name typed without suffix takes that of the source: "report" for "plan.pdf" becomes
    // "report.pdf". A suffix the user typed is left alone.
    if (QFileInfo(target).suffix().isEmpty() && !suffix.isEmpty())
        target += QLatin1Char('.') + suffix;
    // Copying a file onto itself has to stop here, because the removal below would delete the
    // source.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(a->path).absoluteFilePath())
        return;
    // The file dialog asked about replacing: the old file goes first.
    if (QFileInfo::exists(target))
        QFile::remove(target);
    if (!QFile::copy(a->path, target))
        CustomMsgBox::showInformation(this, tr("Copy file to"), tr("The file could not be copied."));
}

// Appends an entry with the default name and an empty path to the sheet and the table, and makes
// its row current.
void AttachmentPage::newAttachment()
{
    auto* a = new JXAttachment;
    a->name = tr("New Attachment");
    m_sheet.appendAttachment(a);
    // The old row count is the index of the new entry, as long as sheet and table were in step
    // before.
    const int row = m_table->rowCount();
    {
        // Selecting the row would otherwise call tableItemClicked; the refresh is done once below
        // instead.
        const QSignalBlocker block(m_table);
        m_table->insertRow(row);
        setRow(row, a);
        m_table->item(row, 1)->setText(QString());
        m_table->setCurrentCell(row, 0);
    }
    showAttachmentFields();
    updateArrows();
}

void AttachmentPage::delAttachment()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    {
        // Until the entry leaves m_sheet too, rows and entries do not match, so no slot may run in
        // between.
        const QSignalBlocker block(m_table);
        m_table->removeRow(row);
        // The row that moves up becomes current, or the new last one: deleting row 2 of three
        // gives min(2, 1) = 1, deleting row 0 stays at 0.
        if (m_table->rowCount() > 0)
            m_table->setCurrentCell(qMin(row, m_table->rowCount() - 1), 0);
        else
            m_table->setCurrentCell(-1, -1);
    }
    // Has to come before the deletion; afterwards the same index would stand for the next entry.
    m_namedByPath.remove(m_sheet.getAt(row));
    m_sheet.deleteAttachment(row);
    showAttachmentFields();
    updateArrows();
}

// Swaps the entry with the one above, redraws the rows and lets the selection follow the moved
// entry. The fields still show that entry, so only the arrows need refreshing.
void AttachmentPage::moveUpAttachment()
{
    const int row = m_table->currentRow();
    if (row <= 0 || row >= m_sheet.count())
        return;
    m_sheet.exchange(row, row - 1);
    m_rebuilding = true;
    {
        const QSignalBlocker block(m_table);
        refillTable();
        m_table->setCurrentCell(row - 1, 0);
    }
    m_rebuilding = false;
    updateArrows();
}

void AttachmentPage::moveDownAttachment()
{
    const int row = m_table->currentRow();
    // The last row has nothing below it: with three entries, row 2 stops here and row 1 goes on.
    if (row < 0 || row >= m_sheet.count() - 1)
        return;
    m_sheet.exchange(row, row + 1);
    m_rebuilding = true;
    {
        const QSignalBlocker block(m_table);
        refillTable();
        m_table->setCurrentCell(row + 1, 0);
    }
    m_rebuilding = false;
    updateArrows();
}

// Stops at the first entry without a path, tells the user and selects its row. Only emptiness is
// tested; a path to a missing file passes.
bool AttachmentPage::findEmptyPath()
{
    for (int i = 0; i < m_sheet.count(); ++i) {
        const JXAttachment* a = m_sheet.getAt(i);
        if (a->path.isEmpty()) {
            CustomMsgBox::showInformationButtons(this, tr("Attachment"), tr("The %1 path is empty").arg(a->name), tr("OK"));
            // Signals are left on here, so a change of row also loads the fields of the entry to
            // be completed.
            m_table->setCurrentCell(i, 0);
            return true;
        }
    }
    return false;
}

void AttachmentPage::accepted()
{
    if (findEmptyPath())
        return;
    applyToTopic();
    accept();
}

// Puts the edited sheet on the topic, then renews layout and view. If topic, view or document is
// gone it returns without a change, and accepted still closes the dialog.
void AttachmentPage::applyToTopic()
{
    JXMMShape* topic = target();
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    JXDocument* doc = document();
    if (!topic || m_rebuilding || !view || !doc || !doc->page())
        return;
    bool pushed = false;
    // One undo step covers a whole session; further calls before the next loadAttachments change
    // the topic without adding another.
    if (!m_undoRecorded) {
        const int oldCount = topic->attachmentSheet()->count();
        const int newCount = m_sheet.count();
        auto* action = new AttachmentAction(topic, tr("Edit Attachment"));
        // True only when the topic gains its first attachments or loses its last ones: 0 to 2 or 2
        // to 0, but not 2 to 3.
        if ((oldCount == 0) != (newCount == 0)) {
            action->backupRelayoutData(0);
            if (topic->layoutCode() != 30 && topic->layoutCode() != 32)
                action->addChangedItem(topic, 8192);
        }
        // The action manager receives the action; where the topic has no document to supply one,
        // the action is deleted here.
        if (JXDocument* owner = topic->page() ? topic->page()->document() : nullptr)
            owner->actionManager()->addUndoAction(action, true);
        else
            delete action;
        m_undoRecorded = true;
        pushed = true;
    }
    // Comes after the action is created and registered, which therefore happens while the topic
    // still has its old sheet.
    topic->attachmentSheet()->assign(m_sheet, true);
    view->endEditing();
    // The order goes from small to large: the topic's own layout, then the map around it, then the
    // page that has to hold the map.
    topic->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(topic->page());
    topic->page()->extendPage();
    view->updateFloatings();
    view->repaintChanged();
    if (pushed)
        view->onViewEvent(JXViewEvent::FormatChanged, 2100000000, 2100000000);
}
