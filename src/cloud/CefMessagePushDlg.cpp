/*
 * Builds the dialog around a CefMesPushView and decides when the page gets the notification list:
 * after a finished load and on a new push message. The view reports its load through
 * cefLoadFinished, which ends in pageLoaded. The main window is kept to reach the message icon,
 * which is reset on a new message and when the dialog is hidden.
 */
#include "CefMessagePushDlg.h"

#include <QHBoxLayout>

#include "AppFrame.h"
#include "CefMesPushView.h"
#include "JXVersion.h"
#include "MessageCentreCommands.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

CefMessagePushDlg::CefMessagePushDlg(QWidget* parent) : WebFloatDialog(parent, false)
{
    // Leaving here keeps m_pushView null, which is why pageLoaded and pushMsgGet test it.
    if (!AppFrame::ofWindow(parent))
        return;
    m_mainWindow = parent;
    const double d = UnitUtil::dpiScale();
    resize(int(968 * d), int(642 * d));
    setTitle(tr("Message Center"));
    setResizable(true);
    m_pushView = new CefMesPushView(this, parent, pageAddress());
    m_pushView->setDialog(this);
    connect(this, &WebFloatDialog::refreshClick, m_pushView, qOverload<>(&CefBrowserBase::refresh));
    connect(this, &WebFloatDialog::homeClick, m_pushView, &CefBrowserBase::home);
    connect(m_pushView, &CefMesPushView::cefLoadFinished, this, &CefMessagePushDlg::pageLoaded);
    auto* layout = new QHBoxLayout(this);
    // The top margin grows with the scale and is cut to whole pixels: 29 at 1.0, 43 at 1.5.
    layout->setContentsMargins(1, int(29 * d), 1, 1);
    layout->addWidget(m_pushView);
    setCursor(Qt::ArrowCursor);
}

QString CefMessagePushDlg::pageAddress()
{
    return SensitiveData::join(JXVersion::s_accountURL, QStringLiteral("ramif-caddy.html"));
}

void CefMessagePushDlg::pageLoaded()
{
    if (!m_pushView)
        return;
    m_pushView->sendNotificationList(512);
    m_pushView->runJavaScript(QStringLiteral("app.$store.dispatch(\"setCount\")"));
}

void CefMessagePushDlg::pushMsgGet(QString message)
{
    Q_UNUSED(message)
    resetMessageIcon();
    if (m_pushView)
        m_pushView->sendNotificationList(256);
}

void CefMessagePushDlg::resetMessageIcon()
{
    if (AppFrame* frame = AppFrame::ofWindow(m_mainWindow.data()))
        if (auto* commands = frame->commands<MessageCentreCommands>())
            commands->resetMessageIcon();
}

void CefMessagePushDlg::showEvent(QShowEvent* event)
{
    WebFloatDialog::showEvent(event);
}

void CefMessagePushDlg::hideEvent(QHideEvent* event)
{
    // Closing the dialog hides it, so this covers both ways of leaving it.
    resetMessageIcon();
    WebFloatDialog::hideEvent(event);
}
