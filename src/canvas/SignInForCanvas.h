#pragma once
// What the canvas and the File menu ask of the account: a sign-in.
class SignInForCanvas
{
public:
    virtual ~SignInForCanvas() = default;
    // The account's sign-in dialog.
    virtual void startSignIn() = 0;
};
