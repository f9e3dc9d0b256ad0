#pragma once
// The note editor's formula button: the formula editor shown empty for it.
class QWidget;

class FormulaForNotes
{
public:
    virtual ~FormulaForNotes() = default;
    virtual void showNoteFormulaEditor(QWidget* note, int fontSize) = 0;
};
