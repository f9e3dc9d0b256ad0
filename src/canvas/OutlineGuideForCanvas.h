#pragma once
// What the canvas asks of the outline-mode guide when the window is
// activated: a guide at its first step comes back to the front.
class OutlineGuideForCanvas
{
public:
    virtual ~OutlineGuideForCanvas() = default;
    // The guide's current step (1 while the first step shows).
    virtual int guideState() const = 0;
    // Raised and shown again.
    virtual void bringToFront() = 0;
};
