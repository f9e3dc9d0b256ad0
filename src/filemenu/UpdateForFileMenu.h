#pragma once
// What the Account page asks of the updates: the user's check (a waiting
// notice, then the prompt).
class UpdateForFileMenu
{
public:
    virtual ~UpdateForFileMenu() = default;
    virtual void checkForUpdate() = 0;
};
