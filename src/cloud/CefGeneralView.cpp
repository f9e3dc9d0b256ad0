#include "CefGeneralView.h"

#include "CefBridge.h"
#include "JXConfig.h"
#include "MainWindow.h"
#include "RuningLog.h"
#include "WebViewPlugin.h"

CefGeneralView::CefGeneralView(QWidget* parent, MainWindow* owner, int type, const QString& address)
    : CefBrowserBase(parent, owner, type, QString()), m_owner(owner)
{
    setObjectName(QStringLiteral("cefGeneralView"));
    loadUrl(address);
}

CefGeneralView::~CefGeneralView() = default;

bool CefGeneralView::acceptsNavigation(const QUrl& url, bool mainFrame) const
{
    return isAllowedUrl(url) || (!mainFrame && url.scheme() == QLatin1String("data"));
}

void CefGeneralView::loadUrl(const QString& address)
{
    if (!isAllowedAddress(address)) {
        RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)")
                                .arg(QUrl(address, QUrl::StrictMode).host()));
        return;
    }
    CefBrowserBase::loadUrl(address);
}

void CefGeneralView::sendFileNameToPage(const QString& fileName)
{
    bridge()->setFileName(fileName);
}

void CefGeneralView::runJavaScript(const QString& script)
{
    if (webView() && isAllowedUrl(webView()->url()))
        CefBrowserBase::runJavaScript(script);
}

void CefGeneralView::refresh(bool signedIn)
{
    Q_UNUSED(signedIn)
    home();
}

void CefGeneralView::updateLayout(const QString& layout)
{
    const QStringList parts = layout.split(QLatin1Char('@'));
    if (parts.size() == 3)
        config().webLayoutTexts = parts;
}

void CefGeneralView::viewLoadFinish()
{
    emit viewFinished();
}

void CefGeneralView::cefViewLoadErro()
{
    emit isLoadViewErro();
}
