#pragma once
// Brainstorming's idea panel, shown by the canvas and built by the brainstorming folder.
class IdeaPanel;
class MdiView;

class IdeaPanelForCanvas
{
public:
    virtual ~IdeaPanelForCanvas() = default;
    virtual IdeaPanel* makeIdeaPanel(MdiView* view) = 0;
};
