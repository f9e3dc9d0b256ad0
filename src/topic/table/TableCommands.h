#pragma once
// Tables in topics: the insert-table commands and the table editor runs.
#include "AppFrame.h"
#include "TableForCanvas.h"

class JXImage;
class JXTable;
class GalleryMenu;
class TableDialog;
namespace Qtitan {
class RibbonGalleryItem;
}

class TableCommands : public FrameCommands, public TableForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<TableForCanvas>;
    explicit TableCommands(AppFrame& frame) : FrameCommands(frame) {}
    // The Table entry's drop-down: a 10 x 8 size grid and Insert Table.
    GalleryMenu* createTableGallery();

public slots:
    // Asks the size of a new table, then runs addTable.
    void setTable();
    // Opens the table editor on a new table of row x column cells.
    void addTable(int row, int column);
    // Table gallery: cell i (1-80) of the 10-column grid gives its rows and columns.
    void itemClickedForTable(Qtitan::RibbonGalleryItem* item);
    // Runs the table editor (table null: a new one); after OK the topic gets the
    // table picture. Returns the dialog's result.
    int reEditTable(JXTable* table, TableDialog* dialog);
    // What the map shows under the table of the selection (or the new one).
    QColor tableGround() const;
    // Edits the table of a table picture.
    void reEditTable(JXImage* image) override;
    // Edits the selected table picture.
    void reEditTable();
};
