#pragma once
// "Choose a Clipart": a modal chooser over a clip-art library page of its
// own. OK inserts the current item of the open library into the selected
// topic; a double-click inserts it and closes the chooser.
#include "CustomDialog.h"

class LibrariesPage;
class AppFrame;

class FacadeClipartDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit FacadeClipartDialog(AppFrame* frame);
    // Run before each showing: the gallery, the libraries of the current
    // document and the chooser's insert mode.
    void prepare();
    LibrariesPage* page() const { return m_page; }

public slots:
    void accept() override;
    void reject() override;
    void libDoubleClickedFinished();

private:
    AppFrame* m_frame = nullptr;
    LibrariesPage* m_page = nullptr;
};
