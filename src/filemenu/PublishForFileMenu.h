#pragma once
// What the export commands ask of the gallery publish: a publish of the active map.
class PublishForFileMenu
{
public:
    virtual ~PublishForFileMenu() = default;
    virtual void userPublishDocument() = 0;
};
