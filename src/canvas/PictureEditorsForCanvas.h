#pragma once
// What the canvas asks of the editor of its formula pictures, which lives
// above it: a double click on such a picture edits it again (the table
// editor's part is TableForCanvas).
class QString;

class FormulaForCanvas
{
public:
    virtual ~FormulaForCanvas() = default;
    // The formula editor opened on that formula (its source and its kind).
    virtual void showFormulaEditor(QString formula, QString suffix) = 0;
};
