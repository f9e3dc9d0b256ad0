#pragma once
// What the canvas and its commands ask of outline mode: it follows the
// canvas's pages and document tabs, and a new outline document turns to it.
class OutlineForCanvas
{
public:
    virtual ~OutlineForCanvas() = default;
    virtual void refreshOutlinePage(bool showOutline) = 0;
    virtual void refreshOutlineDocumentTab() = 0;
    virtual void turnToOutline() = 0;
};
