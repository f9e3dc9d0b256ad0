#pragma once
#include "CustomDialog.h"

#include <vector>

class JXTable;
class JXTableCell;
class AppFrame;
class QAction;
class QActionGroup;
class QToolButton;
class ScrollArea;
class StyleButton;
class CustomBtn;
class GalleryMenu;
class CustomRClickMenu;
class TableForm;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryItem;
}

// One undo step of the table editor: a full copy of the table.
class TableChangeAction
{
public:
    explicit TableChangeAction(const JXTable* source);
    ~TableChangeAction();
    TableChangeAction(const TableChangeAction&) = delete;
    TableChangeAction& operator=(const TableChangeAction&) = delete;
    JXTable* table;
};

// The modal "Table" editor: a toolbar over the grid; every change is applied
// to the grid's table at once, after a snapshot for up to 60 undo steps.
class TableDialog : public CustomDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxUndoSteps = 60;
    static constexpr int kMaxRowsOrColumns = 30;

    explicit TableDialog(QWidget* parent = nullptr);
    ~TableDialog() override;

    TableForm* grid() const { return m_grid; }
    StyleButton* cellColorButton() const { return m_cellColorButton; }
    StyleButton* lineColorButton() const { return m_lineColorButton; }
    StyleButton* textColorButton() const { return m_textColorButton; }
    StyleButton* alignmentButton() const { return m_alignButton; }
    QToolButton* button(const QString& tooltip) const;
    QToolButton* okButton() const { return m_okButton; }
    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }
    const std::vector<TableChangeAction*>& undoStack() const { return m_undoStack; }
    QAction* alignAction(int alignment) const;

public slots:
    void accept() override;
    void endEdit();
    void addUndoAction(TableChangeAction* undoAction, bool isClearRedo = true);
    void addRedoAction(TableChangeAction* redoAction);
    void undoExecute();
    void redoExecute();
    void clearUndoStack();
    void clearRedoStack();
    void updateButton(bool isSpecialForColorAndBold = false);
    void alignmentChanged(Qt::Alignment align);
    void textHorizontalAlign(QAction* align);
    void showAlignMenu();

    // commands (public so the program and tests can drive them like the toolbar)
    void addUp();
    void addDown();
    void deleteRow();
    void addLeft();
    void addRight();
    void deleteColumn();
    void mergeCell();
    void splitCell();
    void boldText();
    void insertInitialRow();
    void insertInitialColumn();
    void optiSaveBold();
    void optiSaveCellColor();
    void optiSaveTextColor();
    void cellColorClicked(Qtitan::RibbonGalleryItem* item);
    void cellColorHover(Qtitan::RibbonGalleryItem* item);
    void cellColorLeave();
    void cellNoFill();
    void cellColorMore();
    void showCellColorMenu();
    void lineColorClicked(Qtitan::RibbonGalleryItem* item);
    void lineColorHover(Qtitan::RibbonGalleryItem* item);
    void lineColorLeave();
    void lineColorMore();
    void textColorClicked(Qtitan::RibbonGalleryItem* item);
    void textColorHover(Qtitan::RibbonGalleryItem* item);
    void textColorLeave();
    void textColorMore();
    void showTextColorMenu() {}
    // The colour commands by colour (the gallery slots and More Colors... end here).
    void applyCellColor(const QColor& color, int galleryIndex = -1);
    void applyLineColor(const QColor& color, int galleryIndex = -1);
    void applyTextColor(const QColor& color, int galleryIndex = -1);

private slots:
    void setColorAndBoldEnable();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    GalleryMenu* buildColorMenu(StyleButton* button, bool withNoFill, Qtitan::RibbonGallery** galleryOut);
    void takeStep();
    // relayout, toolbar, changed; keeps a pending in-cell snapshot current
    void finishCommand(bool relayoutGrid = true);
    void refreshPendingSnapshot();
    // selection, else current cell; whole-table rule when asked; false when a target lies outside
    bool targets(bool wholeTableRule, std::vector<std::pair<int, int>>* out, bool* appliedWholeTable = nullptr);
    bool hasRowsAndColumns() const;
    void rememberRecentColor(const QColor& color, int galleryIndex);
    static bool itemColor(Qtitan::RibbonGalleryItem* item, QColor* color);
    QColor pickColor(const QColor& start);
    // The field of the target cells takes the colour; true when the whole-table rule applied.
    bool setCellsColor(QColor JXTableCell::*field, const QColor& color);
    // The colour dialog's choice for the field of the target cells (invalid when cancelled).
    QColor pickCellsColor(QColor JXTableCell::*field);
    // After a gallery colour: the recent colours, the grid, the changed mark and the button.
    void colorApplied(StyleButton* button, const QColor& color, int galleryIndex);
    // A gallery item's colour through apply, or previewed in the grid.
    void clickColor(void (TableDialog::*apply)(const QColor&, int), Qtitan::RibbonGalleryItem* item);
    void hoverColor(QColor TableForm::*preview, Qtitan::RibbonGalleryItem* item);
    void leaveColor(QColor TableForm::*preview);
    void commitEditorText();

    TableForm* m_grid = nullptr;
    AppFrame* m_frame = nullptr;
    ScrollArea* m_scrollArea = nullptr;
    QToolButton* m_addUp = nullptr;
    QToolButton* m_addDown = nullptr;
    QToolButton* m_deleteRow = nullptr;
    QToolButton* m_addLeft = nullptr;
    QToolButton* m_addRight = nullptr;
    QToolButton* m_deleteColumn = nullptr;
    QToolButton* m_merge = nullptr;
    QToolButton* m_split = nullptr;
    StyleButton* m_cellColorButton = nullptr;
    StyleButton* m_lineColorButton = nullptr;
    StyleButton* m_textColorButton = nullptr;
    CustomBtn* m_noFillButton = nullptr;
    StyleButton* m_alignButton = nullptr;
    CustomRClickMenu* m_alignMenu = nullptr;
    QActionGroup* m_alignGroup = nullptr;
    QAction* m_leftAction = nullptr;
    QAction* m_centerAction = nullptr;
    QAction* m_rightAction = nullptr;
    QToolButton* m_boldButton = nullptr;
    QToolButton* m_okButton = nullptr;
    std::vector<TableChangeAction*> m_undoStack;
    std::vector<TableChangeAction*> m_redoStack;
};
