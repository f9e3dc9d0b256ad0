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
#include "CommandEntries.h"
#include "CustomRClickMenu.h"
#include "HomeIcons.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"

#include <QAction>
#include <QToolButton>

using namespace Qtitan;

namespace {

QString proIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/pro/image32/pro/") : QStringLiteral(":/pro/image/pro/")) + file;
}

} // namespace

// Creates the two password actions and the menu of "Change Password". Both start disabled and
// nothing here enables them. Only "Encrypt File " is added to the group, and only if bind()
// accepts it. The frame must already hold its CommandEntries when this runs.
void TopicCommands::fillEncryptEntries(RibbonGroup* group)
{
    CommandEntries* entries = frame().get<CommandEntries>();
    QWidget* window = this->window();
    // The trailing blank is the label's own.
    m_encryptAction = new QAction(QIcon(proIcon(QStringLiteral("5_encrypt.png"))), tr("Encrypt File "), window);
    // The object name is neither translated nor given the label's blank, so a lookup by name works
    // in any language.
    m_encryptAction->setObjectName(QStringLiteral("Encrypt File"));
    m_encryptAction->setToolTip(tr("Set your file password"));
    m_encryptAction->setEnabled(false);
    m_encryptAction->setWhatsThis(QStringLiteral("pageEncrypt"));
    if (entries->bind(m_encryptAction, QStringLiteral("pageEncrypt")))
        group->addAction(m_encryptAction, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::MenuButtonPopup,
                         QStringLiteral(":/pro/image32/pro/5_encrypt.png"));

    // Shown in place of "Encrypt File " while the document has a password.
    m_changePasswordAction = new QAction(QIcon(proIcon(QStringLiteral("5_decrypt.png"))), tr("Change Password"), window);
    m_changePasswordAction->setObjectName(QStringLiteral("Change Password"));
    m_changePasswordAction->setToolTip(tr("Change your file password or remove encryption."));
    m_changePasswordAction->setEnabled(false);
    m_changePasswordAction->setWhatsThis(QStringLiteral("pageEncrypt"));
    // The button itself is bound to the same command as "Encrypt File "; the entries of its menu
    // have commands of their own.
    entries->bind(m_changePasswordAction, QStringLiteral("pageEncrypt"));
    auto* passwordMenu = new CustomRClickMenu(window);
    passwordMenu->setObjectName(QStringLiteral("passwordMenu"));
    passwordMenu->setDataAsShortcut(true);
    QAction* change = passwordMenu->addAction(tr("Change Password"));
    change->setObjectName(QStringLiteral("Change Password Item"));
    entries->bind(change, QStringLiteral("alterPassword"));
    QAction* remove = passwordMenu->addAction(tr("Remove Encryption"));
    remove->setObjectName(QStringLiteral("Remove Encryption"));
    entries->bind(remove, QStringLiteral("deletePassword"));
    m_changePasswordAction->setMenu(passwordMenu);
}

// Runs the password dialog and refreshes the encrypt actions if it is accepted. The event is sent
// before the document check, so it goes out without an open document as well.
void TopicCommands::pageEncrypt()
{
    DataFormat::data_event2("Advanced", "Encryption");
    MdiView* view = frame().mdiView();
    if (!view || !view->document())
        return;
    // The wait cursor covers only the building of the dialog and is taken back before exec()
    // blocks.
    window()->setCursor(Qt::WaitCursor);
    PageEncryptDialog dialog(window(), false);
    window()->setCursor(Qt::ArrowCursor);
    if (dialog.exec() == QDialog::Accepted)
        if (EncryptActionsForCanvas* encrypt = frame().get<EncryptActionsForCanvas>())
            encrypt->updateEncryptAction();
}

// Changing a password takes the same path as setting one, refresh included.
void TopicCommands::alterPassword()
{
    pageEncrypt();
}

// Drops the document's password after a question and marks the document as modified. The method
// saves nothing itself.
void TopicCommands::deletePassword()
{
    MdiView* view = frame().mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc)
        return;
    const int answer = CustomMsgBox::showQuestionButtons(
        window(), tr("Remove Encryption"), tr("Are you sure you want to remove the encryption of this file?"), tr("Yes"),
        tr("No"), QString(), 1);
    // Only the answer 1 goes on; any other result leaves the document as it was.
    if (answer != 1)
        return;
    // The characters are overwritten before the buffer is let go; clear() alone would leave them
    // in the released memory.
    doc->password.fill(QChar(0));
    doc->password.clear();
    doc->setModified(true, false);
    doc->passwordChanged = true;
    // Writing the password field sends no signal, so the actions and the tab are updated by hand.
    // The current tab is taken to be the one of this document.
    if (EncryptActionsForCanvas* encrypt = frame().get<EncryptActionsForCanvas>())
        encrypt->updateEncryptAction();
    if (MdiTitle* tabs = frame().tabStrip())
        tabs->setTabEncrypted(tabs->currentIndex(), false);
}
