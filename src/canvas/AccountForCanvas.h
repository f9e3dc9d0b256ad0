#pragma once
// What the canvas, the File menu and the cloud saves ask of the account: a
// sign-in, and the cloud save pages show an upload's result.
class JXDocument;

class AccountForCanvas
{
public:
    virtual ~AccountForCanvas() = default;
    virtual void showUploadResult(bool ok, JXDocument* doc, bool isNumLimit) = 0;
    // The account's sign-in dialog.
    virtual void startSignIn() = 0;
};
