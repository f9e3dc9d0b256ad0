#pragma once
// What the canvas asks of the editors of its formula and table pictures,
// which live above it: a double click on such a picture edits it again.
class QString;
class JXImage;

class FormulaForCanvas
{
public:
    virtual ~FormulaForCanvas() = default;
    // The formula editor opened on that formula (its source and its kind).
    virtual void showFormulaEditor(QString formula, QString suffix) = 0;
};

class TableForCanvas
{
public:
    virtual ~TableForCanvas() = default;
    // The table editor opened on that table picture.
    virtual void reEditTable(JXImage* image) = 0;
};
