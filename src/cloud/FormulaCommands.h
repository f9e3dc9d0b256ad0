#pragma once
// The formula editor's commands: a new formula, or the selected formula picture's.
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "FormulaForNotes.h"
#include "PictureEditorsForCanvas.h"

class CefFormulaDialog;

class FormulaCommands : public FrameCommands, public FormulaForNotes, public FormulaForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<FormulaForNotes, FormulaForCanvas>;
    // Adds its commands to the window's command table.
    explicit FormulaCommands(AppFrame& frame);
    // The canvas's key for a new formula.

    // The formula editor, made on first call; owner: the note editor it serves, if any.
    CefFormulaDialog* formulaDialog(QWidget* owner, const QString& formula);
    // The editor shown empty for the note editor, at the note's formula font size.
    void showNoteFormulaEditor(QWidget* note, int fontSize) override;

public slots:
    void addFormula();
    void addFormula2();
    void showFormulaEditor(QString formula, QString suffix) override;

private:
    QPointer<CefFormulaDialog> m_formulaDialog;
};
