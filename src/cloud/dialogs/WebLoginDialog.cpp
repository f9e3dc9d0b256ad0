/*
 * Ties the sign-in page's view to the dialog around it: Home and Refresh go to the view, and the
 * view's signals close the dialog, recolour the strip at the left or start Google sign-in. The
 * Google path opens the system browser, takes the answer through a loopback listener, passes the
 * code to the page by script and then gives the exchanged reply to the view. The strip's look is
 * kept both here and as a panel of the shadow frame, so a state change has to update the two
 * together. Without a main window no view is made, and the methods that use the view check for
 * that.
 */
#include "WebLoginDialog.h"
#include "WindowForward.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QSysInfo>

#include "CefGeneralView.h"
#include "CustomDialog.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "LoopbackSignIn.h"
#include "AppFrame.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "UnitUtil.h"

namespace {

QString jsString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}
// The height of the title strip that WebFloatDialog paints (unscaled pixels).
constexpr int kTitleStripHeight = 30;
} // namespace

WebLoginDialog::WebLoginDialog(QWidget* parent) : WebFloatDialog(parent, true)
{
    if (AppFrame::ofWindow(parent))
        m_mainWindow = parent;
    // A parent outside an AppFrame leaves m_view null and the dialog without size, title or
    // layout.
    if (!m_mainWindow)
        return;
    if (hidesHomeFor(QSysInfo::prettyProductName()))
        setHomeShown(false);
    const double d = UnitUtil::dpiScale();
    setFixedSize(int(640 * d), int(502 * d));
    setTitle(tr("Account Login"));
    // The URL is passed fully encoded because the system name in its query can hold spaces.
    m_view = new CefGeneralView(this, m_mainWindow, 1, signInUrl().toString(QUrl::FullyEncoded));
    connect(this, &WebFloatDialog::homeClick, m_view, &CefBrowserBase::home);
    // refresh has overloads; the empty qOverload picks the one without arguments, which matches
    // the signal.
    connect(this, &WebFloatDialog::refreshClick, m_view, qOverload<>(&CefBrowserBase::refresh));
    connect(m_view, &CefGeneralView::qqLoginClick, this, &WebLoginDialog::qqLogin);
    connect(m_view, &CefGeneralView::closeSignInDialog, this, &WebLoginDialog::accept);
    connect(m_view, &CefGeneralView::cefGoogleLogin, this, &WebLoginDialog::hideTopButton);
    connect(m_view, &CefGeneralView::viewFinished, this, &WebLoginDialog::setViewWidth);
    auto* layout = new QHBoxLayout(this);
    // The top margin keeps the view off the title strip and uses the same 30 as kTitleStripHeight,
    // so the two must change together.
    layout->setContentsMargins(0, int(30 * d), 0, 0);
    layout->addWidget(m_view);
}

WebLoginDialog::~WebLoginDialog() = default;

bool WebLoginDialog::hidesHomeFor(const QString& prettyName)
{
    const QStringList parts = prettyName.split(QLatin1Char(' '));
    if (parts.size() < 2 || !parts.contains(QStringLiteral("Ubuntu"), Qt::CaseInsensitive))
        return false;
    bool ok = false;
    // "Ubuntu 20.04" parses to the same double as the literal and passes, while "Ubuntu 18.04"
    // does not. The second test catches the number as a later word, as in "Ubuntu Linux 20.04",
    // where the word at index 1 is not a number.
    const double version = parts.at(1).toDouble(&ok);
    return (ok && version >= 20.04) || parts.contains(QStringLiteral("20.04"));
}

void WebLoginDialog::showHomePage()
{
    if (m_view)
        m_view->home();
}

QUrl WebLoginDialog::signInUrl()
{
    const QString base = SensitiveData::join(JXVersion::s_accountURL, QStringLiteral("rflogin.html"));
    // Only the base address is logged, before the query is added.
    RuningLog::log(QStringLiteral("---------------- url ") + base);
    const QString platform = UnitUtil::isMac() ? QStringLiteral("mac")
                             : UnitUtil::isLinux() ? QStringLiteral("linux")
                                                   : QStringLiteral("win");
    QString text = base + QStringLiteral("?platform=") + platform + QStringLiteral("&pid=")
                   + QString::number(JXVersion::s_pid) + QStringLiteral("&lang=") + JXVersion::langBrev()
                   + QStringLiteral("&product=ramif-pc");
    const QString channel = JXVersion::ADChannel(config().adChannel);
    if (!channel.isEmpty())
        text += QStringLiteral("&channel=") + channel;
    text += QStringLiteral("&system=") + QSysInfo::prettyProductName();
    text += QStringLiteral("&version=%1").arg(QStringLiteral("10.0.2"));
    // The query was joined as plain text, so tolerant parsing is needed to accept characters such
    // as the spaces of the system name.
    return QUrl(text, QUrl::TolerantMode);
}

QColor WebLoginDialog::stripColor() const
{
    // Green needs both a shown page and no light strip; before the page has finished loading the
    // strip is white like the rest of the light dialog.
    return m_pageShown && !m_lightStrip ? QColor(20, 175, 120) : QColor(Qt::white);
}

int WebLoginDialog::stripWidthUnits() const
{
    // With the 275 that setViewWidth stores, a shown page gives 280. Before that the initial 280
    // is used as it is for cn, ch and ko, and the other languages get 275.
    if (m_pageShown)
        return m_stripWidth + 5;
    const QString lang = JXVersion::langBrev();
    const bool wide = lang == QLatin1String("cn") || lang == QLatin1String("ch") || lang == QLatin1String("ko");
    return wide ? m_stripWidth : m_stripWidth - 5;
}

// Runs when the view has finished and puts the strip back to green, also after qqLogin has made it
// white. The frame's panel gets 281 units, one more than the 280 that stripWidthUnits then
// returns.
void WebLoginDialog::setViewWidth()
{
    DataFormat::data_eventShence("S_Open_Signin_Success");
    m_stripWidth = 275;
    m_pageShown = true;
    m_lightStrip = false;
    update();
    if (WebShadowFrame* frame = shadowFrame()) {
        frame->setLeftPanel(true, m_stripWidth + 6, kTitleStripHeight);
        frame->setPanelColor(QColor(20, 175, 120));
        frame->setPanelLight(false);
    }
}

void WebLoginDialog::qqLogin()
{
    m_lightStrip = true;
    // The shadow frame may be null, so the dialog's own state is set outside this block.
    if (WebShadowFrame* frame = shadowFrame()) {
        frame->setPanelColor(QColor(255, 255, 255));
        frame->setPanelLight(true);
    }
    update();
}

void WebLoginDialog::paintEvent(QPaintEvent* event)
{
    // The base class paints first because the strip is drawn over its background.
    WebFloatDialog::paintEvent(event);
    QPainter painter(this);
    // Below the title strip, which spans the whole dialog.
    const double s = UnitUtil::dpiScale96();
    const int top = int(kTitleStripHeight * s);
    painter.fillRect(QRect(0, top, int(stripWidthUnits() * s), height() + 1 - top), stripColor());
}

void WebLoginDialog::showEvent(QShowEvent* event)
{
    // Set before the base class handles the event, so that code run from there already finds the
    // flag on.
    CefGeneralView::s_signInDialogShown = true;
    WebFloatDialog::showEvent(event);
}

// ---- Google sign-in

bool WebLoginDialog::listenForGoogle()
{
    if (LoopbackSignIn::googleClientId().isEmpty())
        return false;
    // The listener is made on the first attempt and reused. Connecting it only here keeps a second
    // attempt from delivering each answer twice.
    if (!m_loopback) {
        m_loopback = new LoopbackSignIn(this);
        connect(m_loopback, &LoopbackSignIn::exchanged, this, &WebLoginDialog::exchangeFinished);
        connect(m_loopback, &LoopbackSignIn::exchangeFailed, this, &WebLoginDialog::exchangeFailed);
    }
    return m_loopback->listen();
}

void WebLoginDialog::hideTopButton(bool inBrowser)
{
    Q_UNUSED(inBrowser)
    if (!m_view)
        return;
    // Checked before the disconnects below, so a missing client id leaves Home and Refresh
    // working.
    if (LoopbackSignIn::googleClientId().isEmpty()) {
        CustomMsgBox::showInformation(this, tr("Account Login"),
                                      tr("Google sign-in is not available in this build."));
        return;
    }
    // From here on the two buttons no longer reach the view, so they cannot reload the page that
    // is to receive the code.
    disconnect(this, &WebFloatDialog::homeClick, m_view, &CefBrowserBase::home);
    disconnect(this, &WebFloatDialog::refreshClick, m_view, qOverload<>(&CefBrowserBase::refresh));
    if (!listenForGoogle()) {
        CustomMsgBox::showInformation(this, tr("Login In"), tr("Login failed, please login again."));
        return;
    }
    // The browser is opened only once the listener is bound, since the sign-in redirects back to
    // it.
    QDesktopServices::openUrl(m_loopback->googleAuthUrl());
}

void WebLoginDialog::exchangeFinished(const QByteArray& body)
{
    // The script goes first: applying the reply can close the dialog, and the page has to get its
    // code before that.
    dispatchAccessToken();
    googleLoginSuccess(QVariant(body));
}

void WebLoginDialog::exchangeFailed()
{
    CustomMsgBox::showInformation(this, tr("Login In"), tr("Login failed, please login again."));
}

QString WebLoginDialog::accessTokenScript(const QString& code, const QString& redirectUri)
{
    // Both values go through jsString, so a quote in a code stays inside its literal: the code a"b
    // gives {code:"a\"b",redirect_uri:"..."}.
    return QStringLiteral("app.$store.dispatch(") + jsString(QStringLiteral("getAccessToken"))
           + QStringLiteral(",{code:") + jsString(code) + QStringLiteral(",redirect_uri:") + jsString(redirectUri)
           + QStringLiteral("})");
}

void WebLoginDialog::dispatchAccessToken()
{
    if (!m_loopback)
        return;
    const QString script = accessTokenScript(m_loopback->authCode(), m_loopback->redirectUri());
    if (m_view)
        m_view->runJavaScript(script);
    // Emitted even without a view, so listeners get the script whether or not a page ran it.
    emit accessTokenDispatched(script);
}

void WebLoginDialog::googleLoginSuccess(const QVariant& reply)
{
    // The main window comes forward only if the view accepted the reply. The window is held by a
    // QPointer because it may be destroyed while the user is in the browser.
    if (m_view && m_view->applySignInReply(reply))
        if (AppFrame* frame = AppFrame::ofWindow(m_mainWindow.data()))
            bringWindowForward(frame->frameWindow());
}
