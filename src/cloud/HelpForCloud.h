#pragma once
// What the cloud pages ask of the help: the beginner guide of a first map.
class HelpForCloud
{
public:
    virtual ~HelpForCloud() = default;
    virtual void showFirstUseGuide() = 0;
};
