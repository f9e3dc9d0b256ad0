#pragma once
// What the documents and the tab strip ask of the File menu.
class FileMenuForCanvas
{
public:
    virtual ~FileMenuForCanvas() = default;
    // The File menu's entries refreshed; its active page shown.
    virtual void refreshFileMenu() = 0;
    virtual void activateFileMenuPage() = 0;
    // A new document: the New page forgets the template it was about to open.
    virtual void clearPendingTemplate() = 0;
    // The File menu opened on its Save As or Open page at that row of places, or on its New page.
    virtual void showFileMenuSaveAs(int row) = 0;
    virtual void showFileMenuOpen(int row) = 0;
    virtual void showFileMenuNew() = 0;
};
