/*
 * Edits a private copy of the shortcut table and writes it back only on OK. fillTable draws the
 * copy as headings and command rows, and key presses and the row menu's actions all lead to
 * shortcutKeyChanged, which updates the copy and notes the command's id. Restoring the defaults
 * refills the copy and raises a process-wide flag. On OK, applyEdits compares the noted commands
 * with the live table, hands over the whole copy and re-registers the hot key where needed; on
 * Cancel the copy is simply dropped. Column 0 holds the command's id in its whatsThis text, column
 * 1 the keys and column 2 the menu cue.
 */
#include "ShortcutsDialog.h"

#include "CustomMsgBox.h"
#include "CustomPushButton.h"
#include "CustomRClickMenu.h"
#include "DialogButtonBox.h"
#include "GlobalShortcut.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "ScrollArea.h"
#include "TableSCWidget.h"
#include "UnitUtil.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// Kept outside the dialog so that the static resetPending() can answer without an instance; the
// constructor and done() both clear it.
bool g_resetPending = false;

const QString kActivation = QStringLiteral("ActivationWindow");
const QString kSeparator = QStringLiteral("Separator");
const QColor kConflictColor(QStringLiteral("#ff3200"));

bool dark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

QString keysCellText(const QStringList& keys)
{
    // Two keys such as Ctrl+B and Ctrl+Shift+B give "  Ctrl+B ;  Ctrl+Shift+B"; the leading blanks
    // serve as the cell's indent.
    return QStringLiteral("  ") + keys.join(QStringLiteral(" ;  "));
}

// The hot key does what the outline switch keys do, so sharing their key is no collision.
bool hotKeyInUse(const QString& key, ShortcutTable table)
{
    // The table came by value, so removing entries here leaves the caller's edits untouched.
    table.remove(QStringLiteral("OutlineSwitch"));
    table.remove(QStringLiteral("ShowOutlinePanel"));
    return GCustomShortcut::keyInUse(kActivation, key, table);
}

} // namespace

ShortcutsDialog::ShortcutsDialog(QWidget* parent)
    : CustomDialog(parent)
{
    g_resetPending = false;
    GCustomShortcut* owner = GCustomShortcut::instance();
    // A copy: nothing done in the dialog reaches the live table before applyEdits.
    m_editTable = owner->currentTable();

    const double d = UnitUtil::dpiScale();
    setFont(JXVersion::menuFont());
    setWindowTitle(tr("Custom Shortcuts"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const bool home = GCustomShortcut::isHomeMarket();
    const bool italian = JXVersion::langBrev() == QLatin1String("it");
    // The home market is tested first, so its width of 700 wins even in Italian. At a scale of
    // 1.25 the usual 760 by 780 becomes 950 by 975. The table's minimum width below follows the
    // same three cases.
    setDialogSize(int((home ? 700 : italian ? 800 : 760) * d), int(780 * d));

    QFont labelFont = JXVersion::menuFont();
    labelFont.setPointSize(10);
    auto* assignLabel = new QLabel(tr("Select an item and press a desired letter to assign a shortcut key."), this);
    auto* removeLabel = new QLabel(tr("Select a shortcut key and press Backspace to remove it."), this);
    for (QLabel* l : {assignLabel, removeLabel}) {
        l->setFont(labelFont);
        l->setMinimumWidth(int(170 * d));
    }
    auto* labels = new QVBoxLayout;
    labels->setSpacing(int(6 * d));
    labels->setContentsMargins(0, 0, 0, 0);
    labels->addWidget(assignLabel);
    labels->addWidget(removeLabel);

    auto* restore = new CustomPushButton(true, this);
    restore->setObjectName(QStringLiteral("restoreDefault"));
    restore->setText(tr("Restore default"));
    // Without a focus policy a click on this button does not take the keyboard focus from the
    // table, which has to receive the key presses.
    restore->setFocusPolicy(Qt::NoFocus);
    restore->setMinimumSize(int(100 * d), int(25 * d));
    restore->setMaximumHeight(int(25 * d));
    connect(restore, &QPushButton::clicked, this, &ShortcutsDialog::resetCustomShortcuts);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(labels);
    top->addStretch();
    top->addWidget(restore);

    m_table = new TableSCWidget(this);
    m_table->setMinimumWidth(int((home ? 640 : italian ? 725 : 685) * d));
    m_table->setMaximumWidth(QWIDGETSIZE_MAX);
    connect(m_table, &TableSCWidget::keyPress, this, [this](const QString& key, bool enable) {
        shortcutKeyChanged(key, enable);
    });
    connect(m_table, &QTableWidget::currentItemChanged, this, &ShortcutsDialog::currentItemChanged);
    connect(m_table, &QTableWidget::itemClicked, this, &ShortcutsDialog::itemClicked);
    if (dark())
        m_table->setStyleSheet(QStringLiteral(
            "QTableWidget{background:#1f1f21;border:0px;selection-background-color:#252728;"
            "selection-color:rgb(230,230,230);}"
            "QTableWidget::item:selected:active{background:#252728;color:#e4e4e4;}"));
    else
        m_table->setStyleSheet(QStringLiteral(
            "QTableWidget{background:#fcfcfd;border:0px;selection-background-color:#c5c7d1;"
            "selection-color:rgb(59,59,59);}"));

    auto* scroll = new ScrollArea(this);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setMinimumSize(int(634 * d), int(625 * d));
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_table);
    scroll->horizontalScrollBar()->setSingleStep(int(20 * d));

    auto* buttons = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ShortcutsDialog::accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &ShortcutsDialog::rejected);
    // The cast gives null when the button box is not laid out by a box layout; its spacing is then
    // left alone.
    if (auto* row = qobject_cast<QBoxLayout*>(buttons->layout()))
        row->setSpacing(int(6 * d));

    auto* body = new QVBoxLayout;
    body->setSpacing(int(12 * d));
    body->addLayout(top);
    body->addWidget(scroll);
    body->addWidget(buttons);
    body->addSpacing(int(3 * d));
    setContentLayout(body);
    // Runs last because it needs both m_table and the copied m_editTable.
    fillTable();
}

ShortcutsDialog::~ShortcutsDialog() = default;

bool ShortcutsDialog::resetPending()
{
    return g_resetPending;
}

QColor ShortcutsDialog::normalColor() const
{
    return QColor(dark() ? QStringLiteral("#eaeaea") : QStringLiteral("#3b3b3b"));
}

QColor ShortcutsDialog::greyColor() const
{
    return QColor(dark() ? QStringLiteral("#878889") : QStringLiteral("#a6a6a6"));
}

const ShortcutTable& ShortcutsDialog::defaults() const
{
    // The owner's own default table takes precedence; the built-in one stands in while that is
    // empty.
    const ShortcutTable& own = GCustomShortcut::instance()->defaultTable();
    return own.isEmpty() ? GCustomShortcut::builtInDefaults() : own;
}

void ShortcutsDialog::fillTable()
{
    GCustomShortcut* owner = GCustomShortcut::existing();
    if (!m_table || !owner)
        return;
    // Conflict flags are brought up to date before the rows are drawn, since the text and colour
    // of column 1 depend on them.
    owner->refreshConflicts(m_editTable);
    const double d = UnitUtil::dpiScale();
    // Spans belong to row positions, not to items, so old heading spans are cleared before the
    // rows are rebuilt. clear() then drops items and header texts but keeps the column count.
    m_table->clearSpans();
    m_table->setRowCount(0);
    m_table->clear();
    QFont headerFont = JXVersion::menuFont();
    headerFont.setPointSize(10);

    const auto& display = owner->displayTable();
    int commandRows = 0;
    int headerRows = 0;
    // Entries without a settable command and headings of empty groups are skipped, so a table row
    // is not an index into the display table. Code that needs the command of a row reads the id
    // from column 0.
    for (int i = 0; i < display.size(); ++i) {
        const QString& id = display.at(i).first;
        if (id == kSeparator) {
            // A title only for a group with something to key.
            bool listed = false;
            // Looks ahead to the next separator and stops at the first command that can be set.
            for (int j = i + 1; j < display.size() && display.at(j).first != kSeparator && !listed; ++j)
                listed = m_editTable.value(display.at(j).first).canSet;
            if (!listed)
                continue;
            const int row = m_table->rowCount();
            m_table->insertRow(row);
            auto* item = new QTableWidgetItem(QStringLiteral("  ") + display.at(i).second);
            // Headings get no whatsThis text, so currentId() is empty on them and the editing
            // slots change nothing there.
            item->setFlags(Qt::ItemIsEnabled);
            item->setFont(headerFont);
            item->setBackground(QColor(dark() ? QStringLiteral("#404243") : QStringLiteral("#e3e5e8")));
            item->setForeground(QColor(dark() ? QStringLiteral("#f4f4f4") : QStringLiteral("#282828")));
            m_table->setItem(row, 0, item);
            m_table->setSpan(row, 0, 1, 3);
            m_table->setRowHeight(row, int(32 * d));
            ++headerRows;
            continue;
        }
        auto it = m_editTable.constFind(id);
        if (it == m_editTable.constEnd() || !it->canSet)
            continue;
        const ShortcutEntry& e = it.value();
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* name = new QTableWidgetItem(QStringLiteral("  ") + display.at(i).second);
        name->setFlags(Qt::ItemIsEnabled);
        // Ties the row to its command; rowOf, currentId and updateContextMenu all depend on it.
        name->setWhatsThis(id);
        name->setForeground(normalColor());
        m_table->setItem(row, 0, name);
        QString text = keysCellText(e.keys);
        QColor color = normalColor();
        if (e.conflict) {
            text += QLatin1Char(' ') + tr("(Conflict)");
            color = kConflictColor;
        } else if (e.hotConflict) {
            text += QLatin1Char(' ') + tr("(Hotkey conflict)");
            color = kConflictColor;
        }
        // Grey is applied last and wins over the conflict colour, while the conflict text stays in
        // the cell.
        if (!e.enabled)
            color = greyColor();
        auto* keys = new QTableWidgetItem(text);
        keys->setForeground(color);
        keys->setToolTip(GCustomShortcut::instance()->conflictReason(id, m_editTable));
        m_table->setItem(row, 1, keys);
        m_table->setItem(row, 2, new QTableWidgetItem);
        ++commandRows;
    }
    // The table is made as tall as its rows so that the surrounding scroll area does the
    // scrolling. Ten commands under two headings at scale 1 give 28 * 10 + 33 * 2 = 346 pixels.
    m_table->setFixedHeight(int((28 * commandRows + 33 * headerRows) * d));
}

int ShortcutsDialog::rowOf(const QString& id) const
{
    // Expects a non-empty id: headings carry an empty one and would match it.
    for (int r = 0; m_table && r < m_table->rowCount(); ++r)
        if (QTableWidgetItem* item = m_table->item(r, 0))
            if (item->whatsThis() == id)
                return r;
    return -1;
}

QString ShortcutsDialog::currentId() const
{
    // Empty when there is no table, no current row or no item, and also on a heading; callers
    // treat all of these as nothing selected.
    const int row = m_table ? m_table->currentRow() : -1;
    QTableWidgetItem* item = row >= 0 ? m_table->item(row, 0) : nullptr;
    return item ? item->whatsThis() : QString();
}

void ShortcutsDialog::currentItemChanged(QTableWidgetItem* current, QTableWidgetItem* previous)
{
    // The old cue is cleared before the new one is set. When the current cell moves within one
    // row, both are the same item, and this order leaves the dots visible.
    if (previous)
        if (QTableWidgetItem* cue = m_table->item(previous->row(), 2))
            cue->setText(QString());
    if (current)
        if (QTableWidgetItem* cue = m_table->item(current->row(), 2)) {
            QFont f = JXVersion::menuFont();
            f.setPointSize(16);
            cue->setFont(f);
            cue->setText(QStringLiteral(" ..."));
        }
}

void ShortcutsDialog::createContextMenu()
{
    // Built once, on first use, and owned by the dialog through its parent; later calls keep the
    // same actions, whose state updateContextMenu sets.
    if (m_contextMenu)
        return;
    m_contextMenu = new CustomRClickMenu(this);
    m_resetAction = m_contextMenu->addAction(tr("Reset"), this, &ShortcutsDialog::resetShortcut);
    m_disableAction = m_contextMenu->addAction(tr("Disable"), this, &ShortcutsDialog::disableShortcut);
    m_removeAction = m_contextMenu->addAction(tr("Remove"), this, &ShortcutsDialog::removeShortcut);
}

void ShortcutsDialog::updateContextMenu(int row)
{
    createContextMenu();
    // The actions are reused from row to row, so what an earlier row switched off is switched on
    // again first.
    for (QAction* a : {m_resetAction, m_disableAction, m_removeAction})
        a->setEnabled(true);
    QTableWidgetItem* item = row >= 0 ? m_table->item(row, 0) : nullptr;
    const QString id = item ? item->whatsThis() : QString();
    if (id.isEmpty())
        return;
    // Only the key lists are compared here, not whether the command is enabled.
    if (defaults().contains(id) && defaults().value(id).keys == m_editTable.value(id).keys)
        m_resetAction->setEnabled(false);
    auto it = m_editTable.constFind(id);
    if (it != m_editTable.constEnd()) {
        // "No key" is one empty text.
        const bool noKeys = it->keys.isEmpty() || it->keys.join(QString()).isEmpty();
        m_disableAction->setEnabled(!noKeys);
        m_removeAction->setEnabled(!noKeys);
        // One action serves both directions: its text shows what a click will do, and
        // disableShortcut flips the flag.
        m_disableAction->setText(it->enabled ? tr("Disable") : tr("Enable"));
    }
}

void ShortcutsDialog::itemClicked(QTableWidgetItem* item)
{
    // Only the cue column opens the menu. The actions later work on the current row rather than on
    // the clicked item, which are the same after a normal click.
    if (!item || item->column() != 2)
        return;
    updateContextMenu(item->row());
    m_contextMenu->exec(QCursor::pos());
}

void ShortcutsDialog::setKeyCell(int row, const QString& text, const QColor& color)
{
    // Rows without a key item, such as headings, are passed over.
    if (QTableWidgetItem* cell = m_table->item(row, 1)) {
        cell->setText(text);
        cell->setForeground(color);
    }
}

// Every edit of a single command comes through here, from the keyboard and from the row menu. Esc
// closes the dialog and Backspace clears the command; other texts become its first key when enable
// is true, while false only switches the command off and keeps its keys. The hot key has its own
// branch because it holds one key and is checked against a reduced table.
void ShortcutsDialog::shortcutKeyChanged(const QString& keyText, bool enable)
{
    GCustomShortcut* owner = GCustomShortcut::existing();
    if (!m_table || !owner)
        return;
    m_savedRow = m_table->currentRow();
    if (keyText == QLatin1String("Esc")) {
        reject();
        return;
    }
    const int row = m_savedRow;
    // Refilling replaces all items and loses the current cell, so the cell is set again from the
    // saved row number.
    auto rebuild = [this] {
        fillTable();
        m_table->setCurrentCell(m_savedRow, 1);
    };
    // Each display entry yields at most one row, so a valid row lies below this bound; the usual
    // case caught here is a row of -1, with nothing selected.
    if (row < 0 || row >= owner->displayTable().size()) {
        rebuild();
        return;
    }
    const QString id = currentId();
    if (keyText == QLatin1String("Backspace")) {
        if (id.isEmpty())
            return;
        // Replaces the whole entry, so alternative keys go too. The Remove action differs: it
        // passes an empty key to the general branch below, which blanks the first key and keeps
        // the alternatives.
        m_editTable[id] = ShortcutEntry(QString(), true, false);
        m_changedCommands << id;
        setKeyCell(row, QString(), normalColor());
        return;
    }
    if (id == kActivation) {
        if (!m_table->item(row, 1))
            return;
        if (enable) {
            // The clash is worked out before the new entry is stored, so the table still holds the
            // previous hot key at this point.
            const bool clash = hotKeyInUse(keyText, m_editTable);
            QString text = QStringLiteral("  ") + keyText;
            if (clash)
                text += QLatin1Char(' ') + tr("(Conflict)");
            setKeyCell(row, text, clash ? QColor(QStringLiteral("#ff3300")) : normalColor());
            ShortcutEntry e(keyText, true, false);
            e.conflict = clash;
            m_editTable[id] = e;
        } else {
            if (QTableWidgetItem* cell = m_table->item(row, 1))
                cell->setForeground(greyColor());
            // Only the flag changes; the key stays, so the menu's Enable can pass it back in.
            m_editTable[id].enabled = false;
        }
        m_changedCommands << id;
        return;
    }
    auto it = m_editTable.find(id);
    if (it != m_editTable.end() && m_table->item(row, 1)) {
        if (enable) {
            // The new key takes the first place and the alternatives keep theirs: Ctrl+K typed on
            // Ctrl+B, Ctrl+Shift+B gives Ctrl+K, Ctrl+Shift+B. Empty alternatives stay in the list
            // but are left out of the cell text.
            QStringList keys{keyText};
            QString suffix;
            for (int i = 1; i < it->keys.size(); ++i) {
                keys << it->keys.at(i);
                if (!it->keys.at(i).isEmpty())
                    suffix += QStringLiteral(" ;  ") + it->keys.at(i);
            }
            const bool clash = GCustomShortcut::keyInUse(id, keyText, m_editTable);
            // Set whether or not a restore came before; resetCustomShortcuts clears it, so at OK
            // it tells whether a key was given after the last restore.
            m_keyedAfterReset = true;
            QString text = QStringLiteral("  ") + keyText;
            if (clash)
                text += QLatin1Char(' ') + tr("(Conflict)");
            setKeyCell(row, text + suffix, clash ? kConflictColor : normalColor());
            ShortcutEntry e(keys, true);
            e.conflict = clash;
            it.value() = e;
        } else {
            if (QTableWidgetItem* cell = m_table->item(row, 1))
                cell->setForeground(greyColor());
            it->enabled = false;
        }
        m_changedCommands << id;
    }
    // Other rows may have gained or lost a conflict through this edit, so the whole table is drawn
    // again from m_editTable.
    rebuild();
}

void ShortcutsDialog::resetShortcut()
{
    const QString id = currentId();
    if (id.isEmpty() || !defaults().contains(id))
        return;
    // Only the first default key is put back, by the same path as a typed key; the command is
    // enabled with it, and its present alternatives stay.
    const QStringList keys = defaults().value(id).keys;
    if (!keys.isEmpty())
        shortcutKeyChanged(keys.first(), true);
}

void ShortcutsDialog::disableShortcut()
{
    const QString id = currentId();
    auto it = m_editTable.constFind(id);
    if (id.isEmpty() || it == m_editTable.constEnd())
        return;
    // Passes the present first key with the flag reversed. Enabling therefore goes through the
    // normal key path and checks for a clash again.
    shortcutKeyChanged(it->keys.value(0), !it->enabled);
}

void ShortcutsDialog::removeShortcut()
{
    if (!currentId().isEmpty())
        shortcutKeyChanged(QString(), true);
}

void ShortcutsDialog::resetCustomShortcuts()
{
    const int answer = CustomMsgBox::showQuestion(this, tr("Reset Custom Shortcut"),
                                                  tr("Are you sure you want to restore the default settings?"),
                                                  QMessageBox::Yes, QMessageBox::No);
    if (answer != 1) // the first button, Yes
        return;
    // The hot key and the restore marker change only when the dialog ends with OK.
    GCustomShortcut::instance()->initDefaults(m_editTable, true, false);
    // The ids already in m_changedCommands are kept; applyEdits reads their final entries from the
    // refilled table.
    fillTable();
    g_resetPending = true;
    m_keyedAfterReset = false;
}

// Compares keys and the enabled flag only; conflict marks are derived and do not count as a
// change.
bool ShortcutsDialog::differsFromLive() const
{
    const ShortcutTable& live = GCustomShortcut::instance()->currentTable();
    auto differs = [](const ShortcutEntry& a, const ShortcutEntry& b) {
        return a.keys != b.keys || a.enabled != b.enabled;
    };
    // A command missing from the edited table is compared as a default-constructed entry.
    for (auto it = live.cbegin(); it != live.cend(); ++it)
        if (differs(it.value(), m_editTable.value(it.key())))
            return true;
    // The second pass covers commands found only in the edited table, which the first cannot see;
    // they count only if they differ from a default-constructed entry.
    for (auto it = m_editTable.cbegin(); it != m_editTable.cend(); ++it)
        if (!live.contains(it.key()) && differs(it.value(), ShortcutEntry()))
            return true;
    return false;
}

void ShortcutsDialog::applyEdits()
{
    GCustomShortcut* owner = GCustomShortcut::instance();
    // A copy, so the comparison below keeps the old state while setCommandKey changes things in
    // the owner.
    const ShortcutTable before = owner->currentTable();
    bool hotKeyChanged = false;
    // An id may be listed several times, but its final entry is always read from m_editTable. A
    // key changed and then changed back equals the old entry and is skipped.
    for (const QString& id : qAsConst(m_changedCommands)) {
        auto it = m_editTable.constFind(id);
        if (it == m_editTable.constEnd())
            continue;
        const ShortcutEntry old = before.value(id);
        if (old.keys == it->keys && old.enabled == it->enabled)
            continue;
        if (id == kActivation)
            hotKeyChanged = true;
        else
            owner->setCommandKey(id, it->keys.value(0), it->enabled);
    }
    // The edited table is taken as a whole, whatever its size.
    owner->setCurrentTable(m_editTable);
    // A restore may have changed the hot key without listing it in m_changedCommands, so it is
    // registered anew in that case too.
    if (g_resetPending)
        hotKeyChanged = true;
    if (hotKeyChanged) {
        if (GlobalShortcut* hotKey = owner->hotKey()) {
            // The old registration is released first; a disabled or empty hot key then simply
            // stays unregistered.
            hotKey->unsetShortcut();
            const ShortcutEntry e = m_editTable.value(kActivation);
            if (e.enabled && !e.keys.value(0).isEmpty())
                hotKey->setShortcut(e.keys.first());
        }
    }
    // A restore with no key given afterwards sets the marker; a key given afterwards clears it.
    // With neither a restore nor a new key the stored marker is left as it is.
    if (g_resetPending)
        owner->setResetMarker(m_keyedAfterReset ? QString() : QStringLiteral("resetCustomShort"));
    else if (m_keyedAfterReset)
        owner->setResetMarker(QString());
    // Every shortcut takes the key of its place (alternatives included).
    owner->reapplyAll();
}

void ShortcutsDialog::accepted()
{
    // Must run before the dialog is closed: applyEdits reads g_resetPending, and QDialog::accept()
    // ends in done(), which clears it.
    applyEdits();
    g_resetPending = false;
    QDialog::accept();
}

void ShortcutsDialog::accept()
{
    // Sends the inherited accept() through the same path as the OK button, so the edits are
    // applied either way.
    accepted();
}

void ShortcutsDialog::rejected()
{
    reject();
}

void ShortcutsDialog::reject()
{
    // Tells the base class whether edits would be lost before its own reject() runs.
    setChanged(differsFromLive());
    CustomDialog::reject();
}

void ShortcutsDialog::done(int result)
{
    // Clears the flag for accepted and rejected results alike, so it does not outlive the dialog.
    g_resetPending = false;
    CustomDialog::done(result);
}
