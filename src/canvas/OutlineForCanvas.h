#pragma once
// What the canvas and its commands ask of outline mode: it follows the
// canvas's pages and document tabs and the model notices the canvas and the
// mark commands pass on, takes the zoom keys, and a new outline document
// turns to it.
class QString;

class OutlineForCanvas
{
public:
    virtual ~OutlineForCanvas() = default;
    virtual void refreshOutlinePage(bool showOutline) = 0;
    virtual void refreshOutlineDocumentTab() = 0;
    virtual void turnToOutline() = 0;
    // A zoom key ("+", "-", "0"): true when the outline took it.
    virtual bool zoomOutline(const QString& step) = 0;
    // A model notice ("undoSlot", "itemClickedMark" ...).
    virtual void updateOutlineView(const QString& notice) = 0;
};
