/*
 * Edits one table in a grid widget, with a toolbar whose buttons follow the selection, the merged
 * cells and the grid's mode. Undo works on whole copies of the table: takeStep() stores the state
 * before a command changes it and finishCommand() follows the change, while text typed into a cell
 * is found by endEdit(), which compares the table with the grid's backup copy. Undo and redo swap
 * a stored copy with the grid's table and move it to the other stack. The grid's mode and backup
 * copy are shared state, and hiding the cell editor leads to endEdit(), which resets both.
 */
#include "TableDialog.h"
#include "TableEdit.h"
#include "TableForm.h"

#include "CustomBtn.h"
#include "CustomRClickMenu.h"
#include "GalleryMenu.h"
#include "JXTable.h"
#include "JXText.h"
#include "JXVersion.h"
#include "Line.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "ScrollArea.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "ColorsForTopic.h"
#include "SkinIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using Qtitan::OfficeStyle;
using Qtitan::RibbonGallery;
using Qtitan::RibbonGalleryItem;

// A step owns a full copy of the table, so later edits in the grid do not reach it; the stacks
// delete it when they drop it.
TableChangeAction::TableChangeAction(const JXTable* source) : table(new JXTable)
{
    table->assign(source);
}

TableChangeAction::~TableChangeAction() { delete table; }

namespace {
// Builds the path from area, folder and file: "dock" and "7_bold.png" give
// :/dock/image/dock/7_bold.png, with image32 as the folder when isSmallImgReal() is true and a
// leading w, as in wimage, for the dark pictures.
QString picturePath(const QString& area, const QString& file, bool dark = false)
{
    const bool big = UnitUtil::isSmallImgReal();
    const QString folder = QString(dark ? "wimage" : "image") + (big ? "32" : "");
    return QStringLiteral(":/%1/%2/%1/%3").arg(area, folder, file);
}

QString objectPath(const QString& area, const QString& file)
{
    return QStringLiteral(":/%1/image32/%1/%2").arg(area, file);
}
} // namespace

TableDialog::TableDialog(QWidget* parent) : CustomDialog(parent), m_grid(new TableForm)
{
    m_frame = AppFrame::ofWindow(parent);
    // Without a program window no toolbar or scroll area is made. updateButton() then returns at
    // once, and the destructor deletes the grid itself because no scroll area has taken it over.
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale();
    const double s96 = UnitUtil::dpiScale96();
    setFont(JXVersion::menuFont());
    setWindowTitle(tr("Table"));
    setResizable(true);
    resizeDialog(int(650 * s96), int(400 * s96));
    buildToolbar();

    auto* body = new QVBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(int(3 * s));
    bar->setContentsMargins(0, 0, 0, 0);
    auto separator = [this, s](int height) {
        auto* line = new Line(this);
        line->setFixedSize(qMax(1, int(s)), int(height * s));
        return line;
    };
    bar->addWidget(m_addUp);
    bar->addWidget(m_addDown);
    bar->addWidget(m_deleteRow);
    bar->addWidget(separator(22));
    bar->addWidget(m_addLeft);
    bar->addWidget(m_addRight);
    bar->addWidget(m_deleteColumn);
    bar->addWidget(separator(20));
    bar->addWidget(m_merge);
    bar->addWidget(m_split);
    bar->addWidget(separator(20));
    bar->addWidget(m_cellColorButton);
    bar->addWidget(m_lineColorButton);
    bar->addWidget(m_textColorButton);
    bar->addWidget(m_alignButton);
    bar->addWidget(separator(20));
    bar->addWidget(m_boldButton);
    bar->addStretch();
    bar->addWidget(m_okButton);
    body->addLayout(bar);
    body->addSpacing(int(5 * s));

    m_scrollArea = new ScrollArea(this);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidget(m_grid);
    if (!OfficeStyle::s_isOffice2013Dark)
        m_scrollArea->setStyleSheet(QStringLiteral("background-color: %1").arg(QStringLiteral("#f1f1f1")));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_scrollArea);
    body->addLayout(row);
    m_grid->scrollArea = m_scrollArea;
    m_grid->dialog = this;
    setContentLayout(body);

    connect(m_grid->editor, &TableEdit::hideEdit, this, &TableDialog::endEdit);
    connect(m_grid, &TableForm::endDelete, this, &TableDialog::endEdit);
    connect(m_grid, &TableForm::adjustButtonEnable, this, [this] { updateButton(); });
    connect(m_grid->editor, &TableEdit::setColorAndBoldEnableSignal, this, &TableDialog::setColorAndBoldEnable);
    connect(m_grid->editor, &TableEdit::setColorAndBoldDisableSignal, this, [this] { updateButton(); });
    auto* undo = new QShortcut(QKeySequence::Undo, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, &TableDialog::undoExecute);
    connect(m_grid->editor, &TableEdit::tableUndo, this, &TableDialog::undoExecute);
    auto* redo = new QShortcut(QKeySequence::Redo, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(redo, &QShortcut::activated, this, &TableDialog::redoExecute);
    connect(m_grid->editor, &TableEdit::tableRedo, this, &TableDialog::redoExecute);

    m_deleteRow->setEnabled(false);
    m_deleteColumn->setEnabled(false);
    m_merge->setEnabled(false);
    m_split->setEnabled(false);
    setDialogMinimumSize(int(560 * s), int(240 * s));
}

TableDialog::~TableDialog()
{
    // The grid and its editor go after this destructor (hiding the editor
    // signals the end of an edit): nothing of theirs reaches the dialog now.
    disconnect(m_grid->editor, nullptr, this, nullptr);
    disconnect(m_grid, nullptr, this, nullptr);
    clearUndoStack();
    clearRedoStack();
    m_grid->clearCurrentAndSelection();
    if (!m_scrollArea)
        delete m_grid;   // otherwise the scroll area owns it
}

void TableDialog::buildToolbar()
{
    const double s = UnitUtil::dpiScale();
    // The tooltip goes through QObject::tr(), so its translation is looked up in the QObject
    // context; button() later finds a tool by that translated text.
    auto tool = [this, s](const char* tooltip, const QString& file, void (TableDialog::*slot)()) {
        auto* b = new QToolButton(this);
        b->setToolTip(QObject::tr(tooltip));
        b->setIcon(QIcon(picturePath(QStringLiteral("dock"), file)));
        SkinIcon::set(b, objectPath(QStringLiteral("dock"), file));
        b->setIconSize(QSize(int(24 * s), int(24 * s)));
        b->setFixedSize(int(34 * s), int(28 * s));
        b->setAutoRaise(true);
        // A button that took the focus would pull it from the cell editor, and Bold has to work
        // while text is being typed.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    m_addUp = tool("Insert Above", QStringLiteral("7_addup.png"), &TableDialog::addUp);
    m_addDown = tool("Insert Below", QStringLiteral("7_adddown.png"), &TableDialog::addDown);
    m_deleteRow = tool("Delete row", QStringLiteral("7_deleterow.png"), &TableDialog::deleteRow);
    m_addLeft = tool("Insert Left", QStringLiteral("7_addleft.png"), &TableDialog::addLeft);
    m_addRight = tool("Insert Right", QStringLiteral("7_addright.png"), &TableDialog::addRight);
    m_deleteColumn = tool("Delete column", QStringLiteral("7_deletecolumn.png"), &TableDialog::deleteColumn);
    m_merge = tool("Merge Cells", QStringLiteral("7_merge.png"), &TableDialog::mergeCell);
    m_split = tool("Split Cells", QStringLiteral("7_split.png"), &TableDialog::splitCell);
    m_boldButton = tool("Bold", QStringLiteral("7_bold.png"), &TableDialog::boldText);

    auto colorButton = [this, s](const char* tooltip, const QString& file) {
        auto* b = new StyleButton(this);
        b->setToolTip(QObject::tr(tooltip));
        SkinIcon::set(b, objectPath(QStringLiteral("dock"), file));
        b->setFixedSize(int(44 * s), int(28 * s));
        b->setButtonType(10);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setPixmap(QPixmap(picturePath(QStringLiteral("dock"), file)), true);
        return b;
    };
    m_cellColorButton = colorButton("Cell Color", QStringLiteral("7_cellcolor.png"));
    m_lineColorButton = colorButton("Line Color", QStringLiteral("7_lineStyle.png"));
    m_textColorButton = colorButton("Text Color", QStringLiteral("7_textcolor.png"));

    RibbonGallery* cellGallery = nullptr;
    RibbonGallery* lineGallery = nullptr;
    RibbonGallery* textGallery = nullptr;
    GalleryMenu* cellMenu = buildColorMenu(m_cellColorButton, true, &cellGallery);
    buildColorMenu(m_lineColorButton, false, &lineGallery);
    GalleryMenu* textMenu = buildColorMenu(m_textColorButton, false, &textGallery);
    connect(cellGallery, &RibbonGallery::itemClicked, this, &TableDialog::cellColorClicked);
    connect(cellGallery, &RibbonGallery::itemMoveHover, this, &TableDialog::cellColorHover);
    connect(cellGallery, &RibbonGallery::leaveGallery, this, &TableDialog::cellColorLeave);
    connect(lineGallery, &RibbonGallery::itemClicked, this, &TableDialog::lineColorClicked);
    connect(lineGallery, &RibbonGallery::itemMoveHover, this, &TableDialog::lineColorHover);
    connect(lineGallery, &RibbonGallery::leaveGallery, this, &TableDialog::lineColorLeave);
    connect(textGallery, &RibbonGallery::itemClicked, this, &TableDialog::textColorClicked);
    connect(textGallery, &RibbonGallery::itemMoveHover, this, &TableDialog::textColorHover);
    connect(textGallery, &RibbonGallery::leaveGallery, this, &TableDialog::textColorLeave);
    connect(cellMenu, &QMenu::aboutToShow, this, &TableDialog::showCellColorMenu);
    connect(textMenu, &QMenu::aboutToShow, this, &TableDialog::showTextColorMenu);

    // alignment
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    // The group is exclusive, Qt's default, so one alignment at most is checked. An action created
    // with the group as its parent joins it by itself.
    m_alignGroup = new QActionGroup(this);
    auto alignAction = [this, dark](const QString& text, const char* theme, const QString& file) {
        QPixmap pix(picturePath(QStringLiteral("note"), file, dark));
        pix.setDevicePixelRatio(UnitUtil::s_pixelRatio);
        auto* a = new QAction(QIcon::fromTheme(QLatin1String(theme), QIcon(pix)), text, m_alignGroup);
        a->setCheckable(true);
        return a;
    };
    // The menu lists the actions in the order they were created, so a right-to-left layout gets
    // Right at the top by creating it first.
    if (QApplication::layoutDirection() == Qt::RightToLeft) {
        m_rightAction = alignAction(tr("&Right"), "format-justify-right", QStringLiteral("2_right.png"));
        m_centerAction = alignAction(tr("&Center"), "format-justify-center", QStringLiteral("2_center.png"));
        m_leftAction = alignAction(tr("&Left"), "format-justify-left", QStringLiteral("2_left.png"));
    } else {
        m_leftAction = alignAction(tr("&Left"), "format-justify-left", QStringLiteral("2_left.png"));
        m_centerAction = alignAction(tr("&Center"), "format-justify-center", QStringLiteral("2_center.png"));
        m_rightAction = alignAction(tr("&Right"), "format-justify-right", QStringLiteral("2_right.png"));
    }
    m_alignMenu = new CustomRClickMenu(this, 0, 0);
    m_alignMenu->setIconColumn(true);
    m_alignMenu->addActions(m_alignGroup->actions());
    m_alignButton = new StyleButton(this);
    m_alignButton->setToolTip(tr("Alignment"));
    SkinIcon::set(m_alignButton, objectPath(QStringLiteral("note"), QStringLiteral("2_center.png")));
    m_alignButton->setFixedSize(int(34 * s), int(28 * s));
    m_alignButton->setButtonType(2);
    m_alignButton->setAutoRaise(true);
    m_alignButton->setPopupMode(QToolButton::InstantPopup);
    m_alignButton->setFocusPolicy(Qt::NoFocus);
    m_alignButton->setMenu(m_alignMenu);
    m_alignButton->setPixmap(QPixmap(picturePath(QStringLiteral("note"), QStringLiteral("2_center.png"), dark)), true);
    connect(m_alignGroup, &QActionGroup::triggered, this, &TableDialog::textHorizontalAlign);
    connect(m_alignMenu, &QMenu::aboutToShow, this, &TableDialog::showAlignMenu);

    m_okButton = new QToolButton(this);
    m_okButton->setText(tr("OK"));
    m_okButton->setFocusPolicy(Qt::NoFocus);
    m_okButton->setAutoRaise(true);
    m_okButton->setMinimumWidth(int(50 * s));
    m_okButton->setFixedHeight(int(28 * s));
    m_okButton->setFont(JXVersion::menuFont());
    const QString family = JXVersion::menuFont().family();
    m_okButton->setStyleSheet(
        dark ? QStringLiteral("QToolButton{font-family: ") + family
                + QStringLiteral(";background-color: #3f4142; color: #ffffff; border: 1px solid #656768; "
                                 "border-radius: 3px;}QToolButton:hover{background-color: #2b2d2e;}")
             : QStringLiteral("QToolButton{font-family: ") + family
                + QStringLiteral(";background-color: #ffffff; color: #222222; border: 1px solid #cdcdcd; "
                                 "border-radius: 3px;}QToolButton:hover{background-color: #ecedee;}"));
    connect(m_okButton, &QToolButton::clicked, this, &TableDialog::accept);
}

// Returns the menu and passes the gallery back through galleryOut, since the caller connects
// signals of both. galleryOut must not be null: it is written without a check.
GalleryMenu* TableDialog::buildColorMenu(StyleButton* button, bool withNoFill, RibbonGallery** galleryOut)
{
    const double s = UnitUtil::dpiScale();
    auto* menu = new GalleryMenu(this, 0);
    auto* gallery = new RibbonGallery;
    gallery->setBaseSize(QSize(int(266 * s), int(200 * s)));
    gallery->setMaximumSize(QSize(int(266 * s), int(200 * s)));
    gallery->setMinimumSize(QSize(int(266 * s), int(200 * s)));
    gallery->setLabelsVisible(true);
    gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (ColorsForTopic* colors = m_frame->get<ColorsForTopic>())
        gallery->setGalleryGroup(colors->shapeColorGroup());
    connect(gallery, &RibbonGallery::itemGalleryClick, menu, &GalleryMenu::galleryClick);
    menu->addSeparator();
    auto* layout = new QVBoxLayout;
    layout->setSpacing(int(6 * s));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gallery);
    // setMenuLayout() gets the number of buttons under the gallery: 1 for More Colors, 2 when No
    // Fill is added.
    int buttons = 1;
    if (withNoFill) {
        m_noFillButton = new CustomBtn(QIcon(QStringLiteral(":/home/image/home/5_noFill.png")), tr("No Fill"), menu,
                                       false, true);
        m_noFillButton->setCheckable(true);
        layout->addWidget(m_noFillButton);
        connect(m_noFillButton, &QPushButton::clicked, this, &TableDialog::cellNoFill);
        connect(m_noFillButton, &QPushButton::released, menu, &GalleryMenu::galleryClick);
        buttons = 2;
    }
    auto* more = new CustomBtn(QIcon(QStringLiteral(":/home/image/home/5_moreColor.png")), tr("More Colors..."), menu,
                               false, false);
    layout->addWidget(more);
    // The target is chosen by comparing with the members, so m_cellColorButton and
    // m_lineColorButton must be set before this method runs; a button matching neither is treated
    // as the text colour button.
    if (button == m_cellColorButton)
        connect(more, &QPushButton::clicked, this, &TableDialog::cellColorMore);
    else if (button == m_lineColorButton)
        connect(more, &QPushButton::clicked, this, &TableDialog::lineColorMore);
    else
        connect(more, &QPushButton::clicked, this, &TableDialog::textColorMore);
    connect(more, &QPushButton::released, menu, &GalleryMenu::galleryClick);
    menu->setMenuLayout(layout, QSize(266, 200), buttons);
    menu->setGallery(gallery);
    button->setMenu(menu);
    *galleryOut = gallery;
    return menu;
}

// Compares with the tooltip as shown, so the caller has to pass the translated text. The first
// match wins, and null means there is no such tool button.
QToolButton* TableDialog::button(const QString& tooltip) const
{
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->toolTip() == tooltip)
            return b;
    return nullptr;
}

// Tests single bits, so vertical flags do no harm: AlignLeft with AlignVCenter is 0x01 | 0x80 =
// 0x81 and gives Left. A value without one of the three horizontal flags, such as 0x80 alone,
// gives null.
QAction* TableDialog::alignAction(int alignment) const
{
    if (alignment & Qt::AlignLeft)
        return m_leftAction;
    if (alignment & Qt::AlignHCenter)
        return m_centerAction;
    if (alignment & Qt::AlignRight)
        return m_rightAction;
    return nullptr;
}

// ---- undo ------------------------------------------------------------------------------------

void TableDialog::addUndoAction(TableChangeAction* undoAction, bool isClearRedo)
{
    if (!undoAction)
        return;
    // A new change makes the undone steps obsolete, so they are deleted. redoExecute() passes
    // false, because clearing here would destroy the steps still waiting to be redone.
    if (isClearRedo)
        clearRedoStack();
    // Makes room before the push, so the stack never holds more than kMaxUndoSteps; the oldest
    // step, at the front, goes first.
    while (int(m_undoStack.size()) >= kMaxUndoSteps) {
        delete m_undoStack.front();
        m_undoStack.erase(m_undoStack.begin());
    }
    m_undoStack.push_back(undoAction);
}

void TableDialog::addRedoAction(TableChangeAction* redoAction)
{
    if (redoAction)
        m_redoStack.push_back(redoAction);
}

void TableDialog::clearUndoStack()
{
    for (TableChangeAction* a : m_undoStack)
        delete a;
    m_undoStack.clear();
}

void TableDialog::clearRedoStack()
{
    for (TableChangeAction* a : m_redoStack)
        delete a;
    m_redoStack.clear();
}

void TableDialog::undoExecute()
{
    if (m_undoStack.empty())
        return;
    TableChangeAction* step = m_undoStack.back();
    m_undoStack.pop_back();
    // Swapping contents keeps the grid's table pointer valid and turns the same step into its own
    // opposite. If a command changed A to B, the step holds A; after undo the grid shows A and the
    // step holds B, ready for redo.
    std::swap(*step->table, *m_grid->table);
    addRedoAction(step);
    // The restored table can have fewer rows or columns, so the selection and the current cell are
    // dropped before the layout.
    m_grid->clearCurrentAndSelection();
    m_grid->relayout();
    refreshPendingSnapshot();
}

void TableDialog::redoExecute()
{
    if (m_redoStack.empty())
        return;
    TableChangeAction* step = m_redoStack.back();
    m_redoStack.pop_back();
    std::swap(*step->table, *m_grid->table);
    addUndoAction(step, false);
    m_grid->clearCurrentAndSelection();
    m_grid->relayout();
    refreshPendingSnapshot();
}

// Must run before the table is changed, because it stores the table as it is now. It also drops
// the redo steps.
void TableDialog::takeStep()
{
    addUndoAction(new TableChangeAction(m_grid->table), true);
}

// Say pre-edit starts with 2 rows and a command makes them 3. With the old copy, endEdit() would
// see a difference and record a second step for the same change. In Editing mode the copy is left
// alone, since it is what the typed text is measured against.
void TableDialog::refreshPendingSnapshot()
{
    // a pre-edit snapshot taken before this change would turn into a stale step
    if (m_grid->backupTable && m_grid->mode != TableForm::Editing)
        m_grid->backupTable->assign(m_grid->table);
}

// To be called after a command has changed the table. The changed flag matters to reEditTable(),
// which leaves the map as it was when an existing table is accepted and isChanged() is false.
void TableDialog::finishCommand(bool relayoutGrid)
{
    if (relayoutGrid)
        m_grid->relayout();
    updateButton(false);
    setChanged(true);
    refreshPendingSnapshot();
}

// Ends typing and pre-edit alike. The mode is reset before updateButton(), which would otherwise
// keep the toolbar disabled as in Editing mode.
void TableDialog::endEdit()
{
    m_grid->mode = TableForm::Idle;
    m_grid->setFocus(Qt::OtherFocusReason);
    updateButton(false);
    if (m_grid->backupTable) {
        // navigation through pre-edit changes nothing and records nothing
        if (!(*m_grid->backupTable == *m_grid->table))
            addUndoAction(new TableChangeAction(m_grid->backupTable), true);
        // The step made its own copy, so the backup can go. The null pointer lets a second
        // endEdit() for the same edit record nothing.
        delete m_grid->backupTable;
        m_grid->backupTable = nullptr;
    }
}

// ---- toolbar states --------------------------------------------------------------------------

void TableDialog::setColorAndBoldEnable() { updateButton(true); }

// Outside Editing mode the listed buttons are first all turned on, and the later tests only switch
// them off, apart from Merge and Split, which get their state outright. A new rule therefore has
// to come after the loop that enables them.
void TableDialog::updateButton(bool isSpecialForColorAndBold)
{
    if (!m_frame)
        return;
    QWidget* all[] = {m_addUp, m_addDown, m_deleteRow, m_addLeft, m_addRight, m_deleteColumn, m_merge, m_split,
                      m_cellColorButton, m_lineColorButton, m_boldButton, m_textColorButton, m_alignButton};
    TableForm* g = m_grid;
    const JXTable* t = g->table;
    if (g->mode == TableForm::Editing) {
        for (QWidget* w : all)
            w->setEnabled(false);
        // While a cell is being typed into, changes to the table's structure are blocked; Text
        // Color and Bold come back only when the editor asks through setColorAndBoldEnable().
        if (isSpecialForColorAndBold) {
            m_textColorButton->setEnabled(true);
            m_boldButton->setEnabled(true);
        }
        return;
    }
    for (QWidget* w : all)
        w->setEnabled(true);
    QWidget* insertDelete[] = {m_addUp, m_addDown, m_deleteRow, m_addLeft, m_addRight, m_deleteColumn};
    auto spanned = [g](int r, int c) {
        const JXTableCell* cl = g->cell(r, c);
        return cl && (cl->rowSpan != 1 || cl->columnSpan != 1);
    };
    bool touchesMerge = false;
    if (!g->selection.empty()) {
        for (const auto& p : g->selection)
            touchesMerge = touchesMerge || spanned(p.first, p.second);
    } else if (g->hasCurrentCell()) {
        touchesMerge = spanned(g->anchorCell[0], g->anchorCell[1]);
    }
    if (touchesMerge)
        for (QWidget* w : insertDelete)
            w->setEnabled(false);

    // merge: more than one plain cell, more than one not covered
    int plain = 0;
    bool anySpan = false;
    for (const auto& p : g->selection) {
        const JXTableCell* cl = g->cell(p.first, p.second);
        if (!cl)
            continue;
        anySpan = anySpan || cl->rowSpan != 1 || cl->columnSpan != 1;
        if (!cl->covered)
            ++plain;
    }
    // Four plain cells in a 2 x 2 block give size 4 and plain 4, so Merge is on. With one cell of
    // a selected pair covered, plain is 1 and it is off.
    m_merge->setEnabled(g->selection.size() > 1 && !anySpan && plain > 1);

    // a current cell outside the table (rows or columns deleted before it) counts as none
    if (!g->hasCurrentCell()) {
        m_split->setEnabled(false);
    } else {
        const int r = g->anchorCell[0], c = g->anchorCell[1];
        const JXTableCell* cl = g->cell(r, c);
        const bool isHead = cl->rowSpan >= 1 && cl->columnSpan >= 1 && (cl->rowSpan > 1 || cl->columnSpan > 1);
        // Split needs the head cell of a merged block, with nothing selected or a selection as
        // large as the block: a head of 2 rows and 3 columns needs exactly 6 selected cells.
        m_split->setEnabled(isHead
                            && (g->selection.empty()
                                || int(g->selection.size()) == cl->rowSpan * cl->columnSpan));
        if (g->rowHasCoveredCell(r))
            m_addUp->setEnabled(false);
        // A row inserted below r lands in front of r + 1, so that row is the one tested, while
        // Insert Above tests r itself. The last row has nothing below it to test; columns follow
        // the same rule.
        if (r + 1 != t->rowCount && g->rowHasCoveredCell(r + 1))
            m_addDown->setEnabled(false);
        if (g->columnHasCoveredCell(c))
            m_addLeft->setEnabled(false);
        if (c + 1 != t->columnCount && g->columnHasCoveredCell(c + 1))
            m_addRight->setEnabled(false);
        if (g->rowHasMergedCell(r))
            m_deleteRow->setEnabled(false);
        if (g->columnHasMergedCell(c))
            m_deleteColumn->setEnabled(false);
    }
    // The tests above cover only the current cell's row and column. A selection can span more, so
    // each selected cell is tested too, unless both delete buttons are already off.
    if (!g->selection.empty() && (m_deleteRow->isEnabled() || m_deleteColumn->isEnabled())) {
        for (const auto& p : g->selection) {
            if (g->rowHasMergedCell(p.first))
                m_deleteRow->setEnabled(false);
            if (g->columnHasMergedCell(p.second))
                m_deleteColumn->setEnabled(false);
        }
    }
    if (t->rowCount >= kMaxRowsOrColumns) {
        m_addUp->setEnabled(false);
        m_addDown->setEnabled(false);
    }
    if (t->columnCount >= kMaxRowsOrColumns) {
        m_addLeft->setEnabled(false);
        m_addRight->setEnabled(false);
    }
    g->updateSelectedCells();
}

// ---- dialog ---------------------------------------------------------------------------------

void TableDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape leaves without commitEditorText(), so text still in the editor is dropped, and
        // reEditTable() returns before changing the map.
        reject();
        return;
    }
    CustomDialog::keyPressEvent(event);
}

void TableDialog::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // reEditTable() starts pre-edit before exec(), so the editor can be open before the dialog is
    // visible; it gets the focus now.
    if (m_grid->editor && !m_grid->editor->isHidden())
        m_grid->editor->setFocus(Qt::OtherFocusReason);
}

void TableDialog::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    if (m_grid)
        m_grid->fitToViewport();   // the grid follows the room the dialog gives
}

void TableDialog::commitEditorText()
{
    if (m_grid->mode != TableForm::Editing)
        return;
    // The text has to be in the table before the editor is hidden: hiding leads to endEdit(),
    // which compares table and backup and would otherwise record no undo step for it. A null cell
    // skips the text, but the editor is still closed.
    if (JXTableCell* c = m_grid->cell(m_grid->editRow, m_grid->editColumn))
        c->text = JXText::calcLegalXmlChar(m_grid->editor->toPlainText()).text();
    m_grid->editor->hide();
}

void TableDialog::accept()
{
    // Text still in the editor goes into the table first, so that the layout, and the picture
    // reEditTable() takes afterwards, include it.
    commitEditorText();
    m_grid->mode = TableForm::Idle;
    m_grid->relayout();
    QDialog::accept();
}
