// Tables in topics: the insert-table command and the table editor runs.
#include "TableCommands.h"

#include <QVBoxLayout>

#include "CustomBtn.h"
#include "DataFormat.h"
#include "GalleryItemTable.h"
#include "GalleryItemTableLabel.h"
#include "GalleryMenu.h"
#include "JXImage.h"
#include "JXOpeObject.h"
#include "JXTable.h"
#include "JXView.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "TableDialog.h"
#include "TableEdit.h"
#include "TableForm.h"
#include "TableSettingDialog.h"
#include "ThemeStyle.h"
#include "JXMMShape.h"
#include "CustomSpinBox.h"
#include "UnitUtil.h"
#include "ContentIcons.h"
#include "SkinIcon.h"

using Qtitan::OfficeStyle;
using Qtitan::RibbonGallery;
using Qtitan::RibbonGalleryGroup;

void TableCommands::setTable()
{
    TableSettingDialog dialog(window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString rows = dialog.rowsBox()->text();
    const QString columns = dialog.columnsBox()->text();
    // An emptied box ends the command here: toInt() on empty text gives 0, and the editor would
    // open on a table without cells.
    if (rows.isEmpty() || columns.isEmpty())
        return;
    addTable(rows.toInt(), columns.toInt());
}

void TableCommands::itemClickedForTable(Qtitan::RibbonGalleryItem* item)
{
    if (!item)
        return;
    const int i = item->getIndex();
    if (i < 1)
        return;
    // Rows are i / 10 rounded up, columns the remainder, with a remainder of 0 meaning the tenth
    // column. Cell 23 gives 2 + 1 = 3 rows and 3 columns; cell 20 gives 2 rows and 10 columns.
    addTable(i / 10 + (i % 10 != 0 ? 1 : 0), i % 10 == 0 ? 10 : i % 10);
}

// Fills the table inside the dialog's own grid and then runs the common editor with a null table,
// which keeps this content and marks the run as an insertion.
void TableCommands::addTable(int row, int column)
{
    DataFormat::data_event2("Table", "SL125_Edit_Table", "Insert_Table");
    TableDialog dialog(window());
    JXTable* t = dialog.grid()->table;
    // The clamp to 0 comes before the cast to size_t, where -1 would become a huge count. The
    // loops below need none, as they do not run for a negative size.
    t->rowHeights.assign(size_t(qMax(0, row)), 30.0);
    t->columnWidths.assign(size_t(qMax(0, column)), 100.0);
    t->rows.clear();
    for (int r = 0; r < row; ++r) {
        JXTableRow tableRow;
        for (int c = 0; c < column; ++c)
            tableRow.cells.append(JXTableCell());
        t->rows.append(tableRow);
    }
    t->noFill = true;
    if (OfficeStyle::s_isOffice2013Dark) {
        const QColor text(QStringLiteral("#e4e4e4"));
        for (JXTableRow& r : t->rows)
            for (JXTableCell& c : r.cells)
                c.textColor = text;
        t->commonTextColor = text;
        t->lineColor = QColor(QStringLiteral("#696a6b"));
    } else {
        t->lineColor = QColor(QStringLiteral("#868686"));
    }
    reEditTable(nullptr, &dialog);
}

// Gives an invalid colour without a view or page. A topic's fill counts only when it is solid and
// its first colour fully opaque; a gradient, or an alpha of 254, falls through to the page
// background.
QColor TableCommands::tableGround() const
{
    MdiView* view = frame().mdiView();
    if (!view || !view->page())
        return QColor();
    // the topic that holds (or gets) the table: its solid fill, else the page
    JXOpeObject* sel = view->selection();
    JXMMShape* topic = view->activeMMShape();
    if (!topic && sel && sel->objToImage())
        if (JXObject* holder = sel->objToImage()->parentObj())
            topic = holder->objToMMShape();
    if (topic) {
        const TopicStyle style = ThemeStyle::topicStyle(topic);
        if (style.fill.type() == JXPaint::Solid && style.fill.stopCount() > 0) {
            const QColor c = style.fill.getColorAt(0).qColor();
            if (c.alpha() == 255)
                return c;
        }
    }
    return ThemeStyle::pageBackground(view->page());
}

// Runs on the grid's own table, so Cancel returns before the map is touched. A non-null table is
// assigned into it first; with null the content the caller prepared stays.
int TableCommands::reEditTable(JXTable* table, TableDialog* dialog)
{
    if (!dialog)
        return 0;
    const bool isNew = !table;
    TableForm* grid = dialog->grid();
    JXTable* working = grid->table;
    if (table)
        working->assign(table);
    grid->ground = tableGround();
    grid->relayout();
    dialog->updateButton();
    dialog->alignmentChanged(Qt::Alignment(working->alignment));
    grid->setFocus(Qt::OtherFocusReason);
    if (!working->rows.isEmpty() && !working->rows[0].cells.isEmpty()) {
        const JXTableCell& first = working->rows[0].cells[0];
        if (StyleButton* fill = dialog->cellColorButton())
            fill->setColor(QBrush(first.fillColor),
                           working->defaultColor && first.fillColor.name() == QLatin1String("#f1f1f1"));
        if (StyleButton* text = dialog->textColorButton())
            text->setColor(QBrush(first.textColor), false);
        if (grid->mode != TableForm::Editing) {
            // the first cell waits in pre-edit, so the user can type at once
            grid->anchorCell = {0, 0};
            grid->updateCurrentCellRect();
            grid->enterInPreEdit();
            // The anchor was needed only to start pre-edit in row 0, column 0; it and its
            // rectangle are dropped again so that no cell stays current.
            grid->anchorCell.clear();
            grid->currentCellRect.clear();
        }
    }
    const int result = dialog->exec();
    if (result != QDialog::Accepted)
        return result;
    DataFormat::data_event2("Table", "SL125_Edit_Table_Success",
                            isNew ? "Insert_Table_Success" : "Edit_Table_Success");
    // An edited table accepted without changes leaves the map as it is. A new table goes on even
    // when unchanged, because it still has to be inserted.
    if (!dialog->isChanged() && !isNew)
        return result;
    MdiView* view = frame().mdiView();
    if (!view)
        return result;
    grid->relayout();
    if (working->rows.isEmpty() || working->columnCount == 0) {
        // every row or column deleted: a new table is not inserted, an edited one is removed
        if (!isNew && view->selection() && view->selection()->objToImage())
            view->deleteShape();
        return result;
    }
    const QPixmap picture = grid->tablePicture();
    // working is the grid's table and the dialog is a local object of the callers, so picture and
    // table are handed over before returning.
    view->insertTablePicture(picture, QStringLiteral("PNG"), working, isNew, true);
    return result;
}

// The selection is set before the editor runs because tableGround() and the removal of an emptied
// table go by the view's selection, not by image.
void TableCommands::reEditTable(JXImage* image)
{
    MdiView* view = frame().mdiView();
    if (!view || !image || !image->isTable())
        return;
    DataFormat::data_event2("Table", "SL125_Edit_Table", "Edit_Table");
    // the edit replaces the selected table picture
    view->selectObject(image, true);
    TableDialog dialog(window());
    reEditTable(image->getTable(), &dialog);
}

void TableCommands::reEditTable()
{
    MdiView* view = frame().mdiView();
    JXOpeObject* sel = view ? view->selection() : nullptr;
    if (JXImage* image = sel ? sel->objToImage() : nullptr)
        reEditTable(image);
}

GalleryMenu* TableCommands::createTableGallery()
{
    const double s = UnitUtil::dpiScale96();
    auto* menu = new GalleryMenu(window(), 0);
    menu->setObjectName(QStringLiteral("tableGalleryMenu"));
    auto* group = RibbonGalleryGroup::createGalleryGroup(window());
    group->setClipItems(false);
    // At a scale of 1, ten 19 pixel cells take 190 of the gallery's 191 pixels and an eleventh
    // would need 209, which gives the ten columns that itemClickedForTable() counts on.
    group->setSize(QSize(int(19 * s), int(19 * s)));
    // The label goes in first and takes index 0; the 80 cells after it get 1 to 80.
    group->appendItem(new GalleryItemTableLabel);
    for (int i = 0; i < 80; ++i)
        group->appendItem(new GalleryItemTable);

    auto* gallery = new RibbonGallery;
    gallery->setObjectName(QStringLiteral("tableGallery"));
    gallery->setBaseSize(int(191 * s), int(181 * s));
    gallery->setMaximumSize(int(191 * s), int(181 * s));
    gallery->setMinimumSize(int(191 * s), int(181 * s));
    gallery->setLabelsVisible(true);
    gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gallery->setGalleryGroup(group);
    connect(gallery, &RibbonGallery::itemGalleryClick, menu, &GalleryMenu::galleryClick);
    connect(gallery, &RibbonGallery::itemClicked, this, &TableCommands::itemClickedForTable);

    auto* insertTable = new CustomBtn(QIcon(contentDockIcon(QStringLiteral("7_form.png"))), tr("Insert Table"), menu);
    SkinIcon::set(insertTable, QStringLiteral(":/dock/image32/dock/7_form.png"));
    connect(insertTable, &QAbstractButton::clicked, this, &TableCommands::setTable);
    // A button emits released before clicked, so galleryClick() runs before setTable() opens its
    // modal dialog.
    connect(insertTable, &QAbstractButton::released, menu, &GalleryMenu::galleryClick);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(gallery);
    layout->addWidget(insertTable);
    menu->setMenuLayout(layout, QSize(191, 181), 1);
    menu->setGallery(gallery);
    return menu;
}
