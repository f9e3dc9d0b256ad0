#pragma once
// The canvas opens the table editor on a table picture it was asked to edit.
class JXImage;

class TableForCanvas
{
public:
    virtual ~TableForCanvas() = default;
    virtual void reEditTable(JXImage* image) = 0;
};
