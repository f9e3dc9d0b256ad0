#pragma once
// The outline view follows the model notices the canvas and the mark
// commands pass on ("undoSlot", "itemClickedMark" ...).
class QString;

class OutlineNoticesForCanvas
{
public:
    virtual ~OutlineNoticesForCanvas() = default;
    virtual void updateOutlineView(const QString& notice) = 0;
};
