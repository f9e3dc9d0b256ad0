// The main window's custom theme commands: the editor on the document's
// theme and the theme list.
#include "MainWindow.h"

#include "CustomThemeDialog.h"
#include "ManageThemesDialog.h"
#include "MdiView.h"


using namespace Qtitan;

void MainWindow::extractDocumentTheme()
{
    CustomThemeDialog editor(this, false, nullptr);
    if (editor.loadFailed())
        return;
    editor.setSaveDisabled(false);
    editor.setUploadAfterSave(true);
    editor.exec();
}

void MainWindow::manageCustomThemes()
{
    ManageThemesDialog list(this);
    if (list.exec() == QDialog::Accepted && m_mdiView)
        m_mdiView->viewport()->update();
}
