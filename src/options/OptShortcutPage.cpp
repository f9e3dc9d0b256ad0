/*
 * Shows the shortcuts as a read-only table inside a scroll area and opens the editor for them.
 * createContent builds the empty table once; updateShortcutTable fills it from GCustomShortcut and
 * must run again whenever the shortcuts or the skin change, since row colors are set on the items.
 * The table is made as tall as its rows, so the scroll area around it does the scrolling. After an
 * accepted edit the table is rebuilt first and the shortcuts are then saved.
 */
#include "OptShortcutPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "CustomToolBtn.h"
#include "GCustomShortcut.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "ScrollArea.h"
#include "ShortcutsDialog.h"
#include "TableSCWidget.h"
#include "UnitUtil.h"

using namespace Qtitan;

namespace {

// Gives back a copy of the widget's palette whose window color is fully transparent. With
// autoFillBackground on, the fill then lets the page behind show through.
QPalette clearPalette(const QWidget* w)
{
    QPalette p = w->palette();
    QColor clear(Qt::white);
    clear.setAlpha(0);
    p.setColor(QPalette::Window, clear);
    return p;
}

} // namespace

OptShortcutPage::OptShortcutPage(AppFrame* frame, QWidget* parent) : OptionWgt(frame, parent) {}

void OptShortcutPage::createContent()
{
    // The table doubles as the mark that the page is built, so a second call does nothing.
    if (m_table)
        return;
    setFont(menuFont(10, 50));
    auto* title = new QLabel(tr("Shortcuts"), this);
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setFont(menuFont(13.5, 75));

    auto* button = new CustomToolBtn(false, tr("Custom shortcuts"), this);
    button->setObjectName(QStringLiteral("customShortcutsButton"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(px(140), px(23));
    button->setMaximumHeight(px(23));
    connect(button, &QAbstractButton::clicked, this, &OptShortcutPage::customShortcutsDialog);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(title);
    header->addSpacing(px(JXVersion::s_langPackingID == 4 ? 417 : 392));
    header->addWidget(button, 0, Qt::AlignRight);
    header->addStretch();
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(6);
    headerRow->addLayout(header);
    headerRow->addStretch();

    auto* label = new QLabel(tr("Software shortcuts:"), this);
    label->setMinimumWidth(px(170));
    label->setFixedHeight(px(23));

    m_table = new TableSCWidget(this);
    m_table->setObjectName(QStringLiteral("shortcutTable"));
    m_table->setMaximumWidth(px(640));
    m_table->setColumnCount(2);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    // The last column takes what the first one, 300 wide, leaves of the table's width.
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, px(300));
    m_table->setShowGrid(false);
    // No bar is needed here, as updateShortcutTable makes the table high enough for its rows and
    // the outer scroll area moves it as a whole.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Can style the table only from here on, because it returns early while m_table is null.
    updateSkin();

    // The label and the table move together into one holder, since a scroll area takes a single
    // widget.
    m_holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(6);
    label->setParent(m_holder);
    m_table->setParent(m_holder);
    holderLayout->addWidget(label);
    holderLayout->addWidget(m_table);
    holderLayout->addStretch();
    m_holder->setFixedWidth(px(640));
    m_holder->setAutoFillBackground(true);
    m_holder->setPalette(clearPalette(m_holder));

    auto* scroll = new ScrollArea(this);
    scroll->setFixedWidth(px(650));
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setWidget(m_holder);
    scroll->horizontalScrollBar()->setValue(0);
    scroll->horizontalScrollBar()->setSingleStep(20);
    scroll->setAutoFillBackground(true);
    scroll->setPalette(clearPalette(scroll));
    scroll->setFrameShape(QFrame::NoFrame);
    auto* scrollRow = new QVBoxLayout;
    scrollRow->setContentsMargins(0, 0, 0, 0);
    scrollRow->addWidget(scroll);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(15, 15, 15, 15);
    v->setSpacing(10);
    v->addLayout(headerRow);
    v->addSpacing(10);
    v->addLayout(scrollRow);
}

void OptShortcutPage::updateShortcutTable()
{
    GCustomShortcut* shortcuts = GCustomShortcut::instance();
    if (!m_table || !shortcuts)
        return;
    if (!shortcuts->currentTable().isEmpty())
        shortcuts->initDefaults(false);
    // Comes before the rows are built, because the loop reads the conflict marks of the entries.
    shortcuts->refreshConflicts();

    // Starts from no rows, so that rowCount below gives the place of each new row.
    m_table->setRowCount(0);
    m_table->clear();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const QColor nameColor(dark ? "#d2d2d2" : "#6d6d6d");
    const QColor conflictColor("#ff3200");
    const QColor disabledColor(dark ? "#7b7b7b" : "#aeaeae");
    const double s = UnitUtil::dpiScale();
    const ShortcutTable& table = shortcuts->currentTable();
    int rows = 0, groups = 0;
    // The display table gives the order and the shown names, the shortcut table the keys and
    // states. A name without an entry is left out, and gets no row and no part in the height.
    for (const GCustomShortcut::DisplayRow& pair : shortcuts->displayTable()) {
        const auto it = table.constFind(pair.first);
        if (it == table.constEnd())
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        ++rows;
        // A heading also needs an entry called Separator in the shortcut table, because the lookup
        // above comes first and would skip it otherwise.
        if (pair.first == QLatin1String("Separator")) {
            ++groups;
            auto* item = new QTableWidgetItem(QStringLiteral("  ") + pair.second);
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            item->setFont(menuFont(10, 50));
            item->setBackground(QColor(dark ? "#404243" : "#e3e5e8"));
            item->setForeground(QColor(dark ? "#f4f4f4" : "#282828"));
            m_table->setItem(row, 0, item);
            m_table->setSpan(row, 0, 1, 3);
            m_table->setRowHeight(row, 32);
            continue;
        }
        const ShortcutEntry& entry = it.value();
        auto* name = new QTableWidgetItem(QStringLiteral("  ") + pair.second);
        name->setFlags(name->flags() & ~Qt::ItemIsSelectable);
        name->setForeground(nameColor);
        m_table->setItem(row, 0, name);

        // Two keys, Ctrl+A and Ctrl+B, with a conflict read "Ctrl+A ;  Ctrl+B (Conflict)" after
        // the two leading spaces.
        QString keys = QStringLiteral("  ") + entry.keys.join(QStringLiteral(" ;  "));
        QColor color = nameColor;
        // A plain conflict wins over a hotkey conflict, so at most one note is added.
        if (entry.conflict) {
            keys += QLatin1Char(' ') + tr("(Conflict)");
            color = conflictColor;
        } else if (entry.hotConflict) {
            keys += QLatin1Char(' ') + tr("(Hotkey conflict)");
            color = conflictColor;
        }
        // Comes last so that a disabled shortcut is grey even with a conflict; the note in its
        // text remains.
        if (!entry.enabled)
            color = disabledColor;
        auto* keyItem = new QTableWidgetItem(keys);
        keyItem->setFlags(keyItem->flags() & ~Qt::ItemIsSelectable);
        keyItem->setForeground(color);
        keyItem->setToolTip(shortcuts->conflictReason(pair.first, table));
        m_table->setItem(row, 1, keyItem);
    }
    // For 20 rows with 2 headings at scale 1 this is 28 * 18 + 20 / 3 + 33 * 2 = 504 + 6 + 66 =
    // 576. The division is a whole-number one, so 20 / 3 counts as 6. No rows give a height of 0.
    const int height = int(28 * (rows - groups) * s + (rows / 3) * s + 33 * groups * s);
    m_table->setFixedHeight(height);
    // The extra 40 leave room for the label above the table: 576 becomes 616 at scale 1.
    if (m_holder)
        m_holder->setMinimumHeight(int(40 * s + height));
}

// Closing the editor without accepting neither rebuilds the table nor writes the file.
void OptShortcutPage::customShortcutsDialog()
{
    ShortcutsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    updateShortcutTable();
    if (GCustomShortcut* shortcuts = GCustomShortcut::instance())
        shortcuts->saveToFile();
}

// Changes the style sheet alone. The colors of existing rows stay until updateShortcutTable runs,
// which OptionPage does each time the section is selected from its list.
void OptShortcutPage::updateSkin()
{
    if (!m_table)
        return;
    m_table->setStyleSheet(
        OfficeStyle::s_isOffice2013Dark
            ? QStringLiteral("QTableWidget{background-color: #1f1f21; border-width: 1px; border-style: solid; "
                             "border-color: #222222; selection-background-color:#252728; selection-color:rgb(230, "
                             "230, 230);}")
            : QStringLiteral("QTableWidget{background-color: #fcfcfd; border-width: 0px; border-style: solid; "
                             "border-color: rgb(238, 238, 238); selection-background-color:#c5c7d1; "
                             "selection-color:rgb(59, 59, 59);}"));
}
