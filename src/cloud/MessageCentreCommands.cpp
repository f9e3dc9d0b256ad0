/*
 * Opens the message dialog and passes news on to it while it is open. exec() runs its own event
 * loop, so both slots can be called again before showVuRedeMsg returns; the static flag, shared by
 * all instances, turns a second opening away.
 */
#include "MessageCentreCommands.h"

#include <QAction>

#include "CefMessagePushDlg.h"
#include "CustomMsgBox.h"
#include "style/ThemeStyle.h"

bool MessageCentreCommands::s_pushDialogFree = true;

CefMessagePushDlg* MessageCentreCommands::dialog() const
{
    return m_dialog;
}

void MessageCentreCommands::resetMessageIcon()
{
    if (m_action)
        m_action->setIcon(themeIcon(4, QStringLiteral("pushWMsg.png")));
}

void MessageCentreCommands::showVuRedeMsg()
{
    if (!s_pushDialogFree)
        return;
    if (CefMessagePushDlg::pageAddress().isEmpty()) {
        CustomMsgBox::showInformation(window(), tr("Message Center"),
                                      tr("No message centre address is configured."));
        return;
    }
    s_pushDialogFree = false;
    auto* dialog = new CefMessagePushDlg(window());
    m_dialog = dialog;
    dialog->raise();
    dialog->exec();
    s_pushDialogFree = true;
    dialog->deleteLater();
}

void MessageCentreCommands::pushMessageArrived(QString message)
{
    // After exec() the dialog is hidden but lives on until its deferred deletion, so the pointer
    // alone does not tell that it is open.
    if (m_dialog && m_dialog->isVisible())
        m_dialog->pushMsgGet(message);
}
