#pragma once
// What the canvas asks of the topic links: their search pop-up goes away
// when the canvas is clicked, shows another page or deletes linked topics.
class LinkSearchForCanvas
{
public:
    virtual ~LinkSearchForCanvas() = default;
    // Hides the search pop-up when it is up; nothing when it was never made.
    virtual void hideSearchPopup() = 0;
};
