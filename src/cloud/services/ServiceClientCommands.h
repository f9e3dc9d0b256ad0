#pragma once
// The window's background service clients: the push client (made 2 s after
// the window, with a push library and the user's consent) with the message
// centre's icon, the satisfaction survey's check, and the collaboration
// client dropped at sign-out.
#include <QPointer>
#include <QString>

#include "AppFrame.h"
#include "NpsDialog.h"

class QAction;
class QTimer;
#include "VtMsgPush.h"
namespace Qtitan {
class RibbonButton;
}

class ServiceClientCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit ServiceClientCommands(AppFrame& frame);

    // The corner button of the message centre whose icon follows the messages.
    void setMessageCenter(QAction* action, Qtitan::RibbonButton* button);
    QAction* messageCenterAction() const { return m_messageAction; }
    // Called once the window is made: the push client follows after PushDelayMs,
    // the unread pop-up check after UnreadCheckMs.
    void startPushClient();
    static constexpr int PushDelayMs = 2000;
    static constexpr int UnreadCheckMs = 3000;
    // Makes the push client now (with a library, consent and the action).
    void createPushClient();
    VtMsgPush* pushClient() const { return m_push; }
    // The message centre opens when an unread pop-up message waits.
    void checkUnreadPopup();

    // The window's first show: the survey check follows after SurveyDelayMs.
    void startSurveyTimer();
    static constexpr int SurveyDelayMs = 601000;
    // Shows the survey when its rule says so; the facts are read from the
    // configuration and the system unless given.
    void newCheckForNps();
    void newCheckForNps(const NpsFacts& facts);
    NpsFacts surveyFacts() const;
    NpsDialog* surveyDialog() const { return m_survey; }
    // Running from the window's first show until the check (null without consent or address).
    QTimer* surveyTimer() const { return m_surveyTimer; }

    // The user's leave for background services: the partner edition's consent
    // dialog, elsewhere the configuration's own consent.
    static bool consentGiven();

signals:
    // A push message arrived (its raw JSON text), for the message centre.
    void vuRedeMsg(QString pushStr);
    // The message centre is asked to open (pop type 2, or an unread pop-up at start).
    void messageCentreRequested();

private:
    void pushMessageArrived(const QString& json);
    void setMessageIcon(bool unread);
    // The installation's id in the usage events; empty while nothing tells it.
    QString usageDistinctId() const;

    QPointer<QAction> m_messageAction;
    QPointer<Qtitan::RibbonButton> m_messageButton;
    QPointer<VtMsgPush> m_push;
    QPointer<NpsDialog> m_survey;
    QPointer<QTimer> m_surveyTimer;
    bool m_surveyTimerStarted = false;
    bool m_pushStarted = false;
    bool m_creatingPush = false;
};
