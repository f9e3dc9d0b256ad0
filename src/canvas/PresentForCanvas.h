#pragma once
// What the canvas and its commands ask of the presentation: the full-screen
// canvas goes back into the window.
class PresentForCanvas
{
public:
    virtual ~PresentForCanvas() = default;
    // Leaves full-screen or brainstorming mode and shows the canvas as a normal child.
    virtual void showNormalView() = 0;
    // The full-screen canvas back in its slot of the view area.
    virtual void redockCanvasView() = 0;
};
