#pragma once
// The ribbon's "Encrypt File" and "Change Password" entries follow the active
// document's password.
class EncryptActionsForCanvas
{
public:
    virtual ~EncryptActionsForCanvas() = default;
    virtual void updateEncryptAction() = 0;
};
