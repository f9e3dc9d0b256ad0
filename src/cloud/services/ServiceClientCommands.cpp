/*
 * Starts two background services of a window, push messages and a survey, each from a timer and
 * only with the user's consent. startPushClient arms one timer that builds the client and one that
 * looks for an unread pop-up message; from then on arriving messages go through
 * pushMessageArrived, which changes the icon, passes them on and may open the message centre. The
 * survey timer leads through surveyFacts to newCheckForNps, which asks NpsDialog whether the
 * dialog is due.
 */
#include "ServiceClientCommands.h"
#include "AccountCommands.h"

#include "CoopRequestManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "MessageCentreCommands.h"
#include "PushLibrary.h"
#include "RibbonButton.h"
#include "SensitiveData.h"
#include "UsageIdentityForServices.h"
#include "style/ThemeStyle.h"
#include "style/ThemeStyle.h"
#include "style/ThemeStyle.h"
#include "VtMsgPush.h"
#include "SkinIcon.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QTimer>

namespace {
JXConfig& clientConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }
constexpr int kMessageIconArea = 4; // the skin icons of the corner buttons

// A running interface other than loopback with an address is enough; it does not prove that the
// internet can be reached.
bool anyNetworkUp()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            return true;
    }
    return false;
}
} // namespace

ServiceClientCommands::ServiceClientCommands(AppFrame& frame) : FrameCommands(frame)
{
    // A sign-out drops the collaboration client with its token.
    frame.commands<AccountCommands>()->onUserLogin(this, [](bool signedIn) {
        if (!signedIn)
            CoopRequestManager::reset();
    });
}

QString ServiceClientCommands::usageDistinctId() const
{
    const UsageIdentityForServices* usage = frame().get<UsageIdentityForServices>();
    return usage ? usage->usageDistinctId() : QString();
}

bool ServiceClientCommands::consentGiven()
{
    const JXConfig& c = clientConfig();
    // This edition takes consent as given once the terms are no longer pending; the others need
    // the explicit setting.
    if (JXVersion::isKQTM())
        return !c.termsConsentPending;
    return c.backgroundServicesConsent;
}

// Call it before the push timer fires: createPushClient gives up without an action, and
// m_pushStarted then blocks another start. The button may be null.
void ServiceClientCommands::setMessageCenter(QAction* action, Qtitan::RibbonButton* button)
{
    m_messageAction = action;
    m_messageButton = button;
}

void ServiceClientCommands::startPushClient()
{
    if (m_pushStarted || !PushLibrary::instance() || !consentGiven())
        return; // no library or no leave: no client and no timer
    // Set only after the checks, so a call refused for lack of consent can be repeated later.
    m_pushStarted = true;
    QTimer::singleShot(PushDelayMs, this, &ServiceClientCommands::createPushClient);
    QTimer::singleShot(UnreadCheckMs, this, &ServiceClientCommands::checkUnreadPopup);
}

void ServiceClientCommands::createPushClient()
{
    // Checked again because consent can change during the delay. m_creatingPush covers the time in
    // which m_push is still null but the constructor already runs the event loop.
    if (m_push || m_creatingPush || !m_messageAction || !PushLibrary::instance() || !consentGiven())
        return;
    // The client's first token wait runs the event loop.
    m_creatingPush = true;
    const QPointer<ServiceClientCommands> alive(this);
    auto* push = new VtMsgPush(window(), usageDistinctId());
    if (!alive)
        return; // the window closed while the client waited for its token
    m_creatingPush = false;
    m_push = push;
    connect(m_push, &VtMsgPush::vuRedeMsg, this, &ServiceClientCommands::pushMessageArrived);
    // An open message centre lists the new message.
    if (MessageCentreCommands* centre = frame().commands<MessageCentreCommands>())
        connect(m_push, &VtMsgPush::vuRedeMsg, centre, &MessageCentreCommands::pushMessageArrived);
    frame().commands<AccountCommands>()->onUserLogin(m_push, [push = m_push](bool signedIn) {
        if (push)
            push->refreshToken(signedIn);
    });
    if (PushLibrary::instance()->queryNotificationUnreadCount() == 0)
        setMessageIcon(false);
}

void ServiceClientCommands::checkUnreadPopup()
{
    // Does nothing if no client exists by the time this timer fires.
    if (m_push && m_push->hasUnreadPopup()) {
        emit messageCentreRequested();
        frame().commands<MessageCentreCommands>()->showVuRedeMsg();
    }
}

void ServiceClientCommands::setMessageIcon(bool unread)
{
    const QString name = unread ? QStringLiteral("pushMsg.png") : QStringLiteral("pushWMsg.png");
    if (m_messageAction) {
        m_messageAction->setIcon(themeIcon(kMessageIconArea, name));
        SkinIcon::set(m_messageAction, QStringLiteral(":/skin/image32/") + name);
    }
    if (m_messageButton)
        m_messageButton->setIconPath(QStringLiteral(":/skin/image32/") + name);
}

void ServiceClientCommands::pushMessageArrived(const QString& json)
{
    setMessageIcon(true);
    emit vuRedeMsg(json);
    // onPushMessage stores the pop type just before it emits, so the value belongs to this
    // message. Type 2 opens the centre at once; type 3 counts in the timed check for unread ones.
    if (m_push && m_push->lastPopType() == 2) {
        emit messageCentreRequested();
        frame().commands<MessageCentreCommands>()->showVuRedeMsg();
    }
}

void ServiceClientCommands::startSurveyTimer()
{
    if (m_surveyTimerStarted)
        return;
    // Set before the checks, unlike m_pushStarted: a call without consent or address uses up the
    // only attempt of this object.
    m_surveyTimerStarted = true;
    if (!consentGiven() || SensitiveData::s_surveyUrl.isEmpty())
        return;
    m_surveyTimer = new QTimer(this);
    m_surveyTimer->setSingleShot(true);
    m_surveyTimer->setInterval(SurveyDelayMs);
    connect(m_surveyTimer, &QTimer::timeout, this, [this] { newCheckForNps(); });
    m_surveyTimer->start();
}

NpsFacts ServiceClientCommands::surveyFacts() const
{
    const JXConfig& c = clientConfig();
    NpsFacts f;
    f.partnerEdition = JXVersion::isKQTM();
    const QFileInfo folder(JXFilePathManager::configPath());
    QDateTime made = folder.birthTime();
    // Some file systems keep no creation time. Without either time the age is 0; a folder made two
    // days ago gives 172800.
    if (!made.isValid())
        made = folder.metadataChangeTime();
    f.folderAgeSeconds = made.isValid() ? made.secsTo(QDateTime::currentDateTime()) : 0;
    f.startCount = c.startCount;
    f.online = anyNetworkUp();
    f.consent = consentGiven();
    f.haveAddress = !SensitiveData::s_surveyUrl.isEmpty();
    f.runningVersion = JXVersion::versionText();
    f.surveyVersion = c.surveyVersion;
    f.surveyDate = c.surveyDate;
    f.today = QDate::currentDate();
    return f;
}

void ServiceClientCommands::newCheckForNps() { newCheckForNps(surveyFacts()); }

void ServiceClientCommands::newCheckForNps(const NpsFacts& facts)
{
    if (m_survey || !NpsDialog::surveyDue(facts))
        return;
    // Stored when the dialog is shown, not when it is answered, so closing it unanswered leaves
    // the version recorded too.
    clientConfig().surveyVersion = JXVersion::versionText();
    const UsageIdentityForServices* usage = frame().get<UsageIdentityForServices>();
    const NpsIdentity identity{usageDistinctId(), usage ? usage->usagePropertyId() : QString()};
    m_survey = new NpsDialog(window(), window(), identity);
    m_survey->setModal(false);
    m_survey->show();
}
