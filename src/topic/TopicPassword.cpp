// Document password commands: set or change ("Encrypt File ", "Change
// Password") and remove ("Remove Encryption").
#include "TopicCommands.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXDocument.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "PageEncryptDialog.h"
#include "EncryptActionsForCanvas.h"

void TopicCommands::pageEncrypt()
{
    DataFormat::data_event2("Advanced", "Encryption");
    MdiView* view = frame().mdiView();
    if (!view || !view->document())
        return;
    window()->setCursor(Qt::WaitCursor);
    PageEncryptDialog dialog(window(), false);
    window()->setCursor(Qt::ArrowCursor);
    if (dialog.exec() == QDialog::Accepted)
        if (EncryptActionsForCanvas* encrypt = frame().get<EncryptActionsForCanvas>())
            encrypt->updateEncryptAction();
}

void TopicCommands::alterPassword()
{
    pageEncrypt();
}

void TopicCommands::deletePassword()
{
    MdiView* view = frame().mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc)
        return;
    const int answer = CustomMsgBox::showQuestionButtons(
        window(), tr("Remove Encryption"), tr("Are you sure you want to remove the encryption of this file?"), tr("Yes"),
        tr("No"), QString(), 1);
    if (answer != 1)
        return;
    doc->password.fill(QChar(0));
    doc->password.clear();
    doc->setModified(true, false);
    doc->passwordChanged = true;
    if (EncryptActionsForCanvas* encrypt = frame().get<EncryptActionsForCanvas>())
        encrypt->updateEncryptAction();
    if (MdiTitle* tabs = frame().tabStrip())
        tabs->setTabEncrypted(tabs->currentIndex(), false);
}
