#pragma once
// The message centre command: one message dialog at a time, run modally, and
// the corner entry's icon back at rest once the messages were seen.
#include <QPointer>

#include "AppFrame.h"

class CefMessagePushDlg;
class QAction;

class MessageCentreCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit MessageCentreCommands(AppFrame& frame) : FrameCommands(frame) {}

    // The entry that opens the centre; its icon is reset when messages were seen.
    void setMessageAction(QAction* action) { m_action = action; }
    QAction* messageAction() const { return m_action; }
    void resetMessageIcon();
    // The open message dialog, else null.
    CefMessagePushDlg* dialog() const;
    // False while a message dialog is shown.
    static bool isPushDialogFree() { return s_pushDialogFree; }

public slots:
    void showVuRedeMsg();
    // The push client's news of a message: an open centre lists again.
    void pushMessageArrived(QString message);

private:
    QPointer<QAction> m_action;
    QPointer<CefMessagePushDlg> m_dialog;
    static bool s_pushDialogFree;
};
