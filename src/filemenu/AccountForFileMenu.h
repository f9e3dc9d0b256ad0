#pragma once
// What the File menu's pages and commands ask of the account: who is signed
// in (the author of an HTML export, the cloud entries) and the account centre.
#include <QString>

class AccountForFileMenu
{
public:
    virtual ~AccountForFileMenu() = default;
    virtual bool userSignedIn() const = 0;
    virtual QString userNickName() const = 0;
    // True when the user is signed in to the cloud; userName the account's.
    virtual bool cloudUser(QString* userName) const = 0;
    // The account centre when signed in, else the sign-in.
    virtual void openUserCenter() = 0;
};
