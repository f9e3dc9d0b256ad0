#pragma once
// What the documents and drops ask of the help: the beginner guide of a
// first map and its first-use form.
class HelpForCanvas
{
public:
    virtual ~HelpForCanvas() = default;
    virtual void showGuideWidget() = 0;
    virtual void showFirstUseGuide() = 0;
};
