#pragma once
// What the documents' Open, Save and Save As ask of the File menu's Open and
// Save As pages: the location the user picked there (row 0 the computer,
// 1 the personal cloud, 2 and on the drives), the personal cloud row with its
// tip, and the recent folders after a save. While nothing provides it the
// commands go straight to the file dialogs.
class FilePlacesForCanvas
{
public:
    virtual ~FilePlacesForCanvas() = default;
    virtual int openLocationRow() const = 0;
    virtual int saveAsLocationRow() const = 0;
    virtual void selectSaveAsLocation(int row) = 0;
    virtual void showCloudSaveTip() = 0;
    virtual void refreshRecentFolders() = 0;
};
