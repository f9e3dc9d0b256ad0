#pragma once
// What the canvas asks of the mark galleries before it pops up a mark's group.
#include <QString>

class MarkPopupForCanvas
{
public:
    virtual ~MarkPopupForCanvas() = default;
    // The mark pop-up filled with a mark group's marks; their count.
    virtual int fillMarkGroupPopup(const QString& group) = 0;
};
