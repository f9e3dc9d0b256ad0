#pragma once
// The formula editor's commands: a new formula, or the selected formula picture's.
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "FormulaForNotes.h"
#include "PictureEditorsForCanvas.h"

class CefFormulaDialog;
class CustomRClickMenu;
namespace Qtitan {
class RibbonGroup;
}

class FormulaCommands : public FrameCommands, public FormulaForNotes, public FormulaForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<FormulaForNotes, FormulaForCanvas>;
    // Adds its commands to the window's command table and its Formula button
    // to the Home page's Insert group.
    explicit FormulaCommands(AppFrame& frame);
    // The Formula button, its menu and the menu's entries (LaTeX only in the home edition).
    CustomRClickMenu* formulaMenu() const { return m_formulaMenu; }
    QAction* formulaAction() const { return m_formulaAction; }
    QAction* formulaItemAction() const { return m_formulaItemAction; }
    QAction* latexAction() const { return m_latexAction; }
    // The formula entries follow the selection: none for a relationship,
    // and Formula none for a boundary or summary either.
    void updateActionStates(const ActionStateChange& change) override;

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
    QAction* m_formulaAction = nullptr;
    QAction* m_formulaItemAction = nullptr;
    QAction* m_latexAction = nullptr;
};
