// Document password commands: set or change ("Encrypt File ", "Change
// Password") and remove ("Remove Encryption").
#include "MainWindow.h"

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXDocument.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "PageEncryptDialog.h"

// Sets, changes or removes the password of the current document. Setting and changing share one
// dialog, while removal asks first and then wipes the password, marks the document modified and
// updates the action and the tab. Without a view or a document nothing happens beyond the usage
// event.
void MainWindow::pageEncrypt()
{
    DataFormat::data_event2("Advanced", "Encryption");
    if (!m_mdiView || !m_mdiView->document())
        return;
    setCursor(Qt::WaitCursor);
    PageEncryptDialog dialog(this, false);
    setCursor(Qt::ArrowCursor);
    if (dialog.exec() == QDialog::Accepted)
        updateEncryptAction();
}

void MainWindow::alterPassword()
{
    pageEncrypt();
}

void MainWindow::deletePassword()
{
    JXDocument* doc = m_mdiView ? m_mdiView->document() : nullptr;
    if (!doc)
        return;
    const int answer = CustomMsgBox::showQuestionButtons(
        this, tr("Remove Encryption"), tr("Are you sure you want to remove the encryption of this file?"), tr("Yes"),
        tr("No"), QString(), 1);
    if (answer != 1)
        return;
    // clear() alone would let go of the buffer with its characters still in it, so this string's
    // characters are overwritten first; other copies of the password are not reached.
    doc->password.fill(QChar(0));
    doc->password.clear();
    doc->setModified(true, false);
    doc->passwordChanged = true;
    updateEncryptAction();
    if (m_tabStrip)
        m_tabStrip->setTabEncrypted(m_tabStrip->currentIndex(), false);
}
