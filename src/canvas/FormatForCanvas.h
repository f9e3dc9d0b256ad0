#pragma once
// What the canvas asks of the format commands: the mini toolbar beside the
// selection, and the topic text width dialog.
class QWidget;

class FormatForCanvas
{
public:
    virtual ~FormatForCanvas() = default;
    // The mini toolbar (null while it is off) and its place next to the selection.
    virtual QWidget* miniToolbarWidget() const = 0;
    virtual void updateMiniToolbar() = 0;
    virtual void setTopicTextWidth() = 0;
};
