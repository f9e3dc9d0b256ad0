#pragma once
#include <QColor>
#include <QList>
#include <QPair>
#include <QVector>
#include <QWidget>

#include <set>
#include <utility>
#include <vector>

class JXTable;
class JXTableCell;
class QScrollArea;
class TableDialog;
class TableEdit;

// Editable picture of a topic table: draws it at screen scale, keeps a
// current cell and a rectangular selection, resizes columns by their right
// border and hosts the in-cell editor. paintTable also renders the table
// picture a topic shows.
class TableForm : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Idle = 0, CellPressed = 1, RangeDragging = 2, Resizing = 3, Editing = 4, RangeSelected = 5,
                CellSelected = 6 };
    using Cell = std::pair<int, int>;

    explicit TableForm(QWidget* parent = nullptr);
    ~TableForm() override;

    TableDialog* dialog = nullptr;
    QScrollArea* scrollArea = nullptr;
    TableEdit* editor = nullptr;
    bool mouseDown = false;
    int mode = Idle;
    int hoverRow = -1;
    int hoverColumn = -1;
    int editRow = 0;
    int editColumn = 0;
    Cell dragCell{-1, -1};
    JXTable* table = nullptr;
    // What the map shows under the table's cells without a fill (the topic's
    // fill or the page); the editor paints it under them too. Invalid: none.
    QColor ground;
    JXTable* backupTable = nullptr;
    QColor previewFillColor;
    QColor previewTextColor;
    QColor previewLineColor;
    QList<JXTableCell*> selectedCells;
    QVector<double> currentCellRect;
    std::set<std::vector<double>> selectionRects;
    QVector<int> anchorCell;           // empty or (row, column)
    std::set<Cell> selection;          // ordered by row, then column
    Cell firstVisibleCell{-1, -1};
    Cell lastVisibleCell{-1, -1};
    QVector<double> pressPoint;        // empty or (x, y) in grid pixels

    // "#000000" with alpha 222: no preview.
    static QColor noPreviewColor();
    static bool isPreview(const QColor& c) { return c != noPreviewColor(); }
    // Cell text as HTML: markup characters escaped, spaces kept, "\n" as line breaks.
    static QString escapeCellText(const QString& text);

    bool isValidCell(int row, int column) const;
    bool hasCurrentCell() const;
    Cell currentCell() const;   // (-1, -1) without one
    JXTableCell* cell(int row, int column) const;
    void clearCurrentAndSelection();

    void relayout();
    void layoutCells();
    void fitRowHeightsToText();
    void fitToViewport();
    void updateCurrentCellRect();
    void updateSelectionRects();
    void updateSelectedCells();
    void paintTable(QPaintDevice* device, bool scaleToPixelRatio);
    // Transparent picture of the whole table at screen scale and pixel ratio.
    QPixmap tablePicture();

    bool rowHasMergedCell(int row) const;
    bool columnHasMergedCell(int column) const;
    bool rowHasCoveredCell(int row) const;
    bool columnHasCoveredCell(int column) const;
    int cellMergeState(int row, int column) const;
    bool isBorderInsideMerge(int r1, int c1, int r2, int c2) const;
    Cell cellAt(double x, double y) const;

    // backupTable := copy of table.
    void takeSnapshot();
    // Space, F2, double click: edit the current cell in place.
    void startEditing();
    // Shows fill and text colour of a cell on the dialog's swatches.
    void syncSwatches(int row, int column);
    void selectToCell(Cell target);
    void selectRange(Cell a, Cell b);

signals:
    void endDelete();
    void adjustButtonEnable();

public slots:
    void enterInPreEdit();
    void receveSignalToHeight();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double columnSpanWidth(int start, int n) const;
    double rowSpanHeight(int start, int n) const;
    void updateBorderHover(double x, double y);
    void updateVisibleRange();
    Cell cellAtForRange(double x, double y, bool forLast) const;
    void selectFromOutside(QMouseEvent* event);
    void autoScroll();
    void applyEditorLook(const JXTableCell& c);
    void placeEditorOverCell();
    void setDialogChanged();
    QRect cellRectPixels(const JXTableCell& c) const;
};
