#pragma once
// What the export commands ask of the cloud share: a share of the active map.
class ShareForFileMenu
{
public:
    virtual ~ShareForFileMenu() = default;
    virtual void userShareDocument() = 0;
};
