#pragma once
// What the canvas asks of the updates: the user's check (a waiting notice,
// then the prompt).
class UpdateForCanvas
{
public:
    virtual ~UpdateForCanvas() = default;
    virtual void checkForUpdate() = 0;
};
