#pragma once
// The File menu's pages and their state.
#include "AppFrame.h"

class AccountPage;
class ImportPage;
class NewPage;

class FileMenuCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit FileMenuCommands(AppFrame& frame) : FrameCommands(frame) {}

    NewPage* newPage() const { return m_newPage; }
    ImportPage* importPage() const { return m_importPage; }
    AccountPage* accountPage() const { return m_accountPage; }
    // Builds each page into the File menu (entries New, Import, Account) once;
    // the page made, or null when there is no File menu or it was made before.
    NewPage* createNewPage();
    ImportPage* createImportPage();
    AccountPage* createAccountPage();

private:
    // The page goes with the window.
    void keepUntilWindowGoes(QObject* page);

    NewPage* m_newPage = nullptr;
    ImportPage* m_importPage = nullptr;
    AccountPage* m_accountPage = nullptr;
};
