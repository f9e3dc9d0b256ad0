#pragma once
// The formula editor's commands: a new formula, or the selected formula picture's.
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "CanvasCommand.h"
#include "FormulaForNotes.h"
#include "PictureEditorsForCanvas.h"

class CefFormulaDialog;
class CustomRClickMenu;
namespace Qtitan {
class RibbonGroup;
}

class FormulaCommands : public FrameCommands, public FormulaKeysForCanvas, public FormulaForNotes, public FormulaForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<FormulaKeysForCanvas, FormulaForNotes, FormulaForCanvas>;
    // Adds its commands to the window's command table and its Formula button
    // to the Home page's Insert group.
    explicit FormulaCommands(AppFrame& frame);
    // The Formula button's menu.
    CustomRClickMenu* formulaMenu() const { return m_formulaMenu; }
    // The canvas's key for a new formula.
    bool runCanvasCommand(CanvasCommand command) override;

    // The formula editor, made on first call; owner: the note editor it serves, if any.
    CefFormulaDialog* formulaDialog(QWidget* owner, const QString& formula);
    // The editor shown empty for the note editor, at the note's formula font size.
    void showNoteFormulaEditor(QWidget* note, int fontSize) override;

public slots:
    void addFormula();
    void addFormula2();
    void showFormulaEditor(QString formula, QString suffix) override;

private:
    void fillInsertFormula(Qtitan::RibbonGroup* insert);

    QPointer<CefFormulaDialog> m_formulaDialog;
    CustomRClickMenu* m_formulaMenu = nullptr;
};
