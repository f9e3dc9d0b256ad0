#pragma once
// What the cloud saves ask of the account: the cloud save pages show an upload's result.
class JXDocument;

class AccountForCanvas
{
public:
    virtual ~AccountForCanvas() = default;
    virtual void showUploadResult(bool ok, JXDocument* doc, bool isNumLimit) = 0;
};
