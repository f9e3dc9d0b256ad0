#pragma once
// What the services ask of the window's File menu: its docks and canvas back
// once it has closed.
class BackstageForServices
{
public:
    virtual ~BackstageForServices() = default;
    virtual void hideBackstage() = 0;
};
