#include "CefGeneralView.h"

#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "MainWindow.h"
#include "RuningLog.h"
#include "SensitiveData.h"

namespace {

// Navigation stays on the allowed hosts; anything else is refused.
class GuardedPage : public QWebEnginePage
{
public:
    explicit GuardedPage(QObject* parent) : QWebEnginePage(parent) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (CefGeneralView::isAllowedUrl(url) || (!isMainFrame && url.scheme() == QLatin1String("data")))
            return true;
        RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)").arg(url.host()));
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

QString hostOf(const QString& address)
{
    return QUrl(address, QUrl::StrictMode).host().toLower();
}

} // namespace

WebBridge::WebBridge(CefGeneralView* view) : QObject(view), m_view(view) {}

void WebBridge::setFileName(const QString& name)
{
    m_fileName = name;
    emit fileNameChanged(name);
}

int WebBridge::viewType() const
{
    return m_view ? m_view->viewType() : 0;
}

CefGeneralView::CefGeneralView(QWidget* parent, MainWindow* owner, int type, const QString& address)
    : QWidget(parent), m_owner(owner), m_type(type)
{
    setObjectName(QStringLiteral("cefGeneralView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setPage(new GuardedPage(m_view));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view);
    m_bridge = new WebBridge(this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("ramiflow"), m_bridge);
    connect(m_view, &QWebEngineView::urlChanged, this, &CefGeneralView::updateChannel);
    loadUrl(address);
}

CefGeneralView::~CefGeneralView() = default;

QStringList CefGeneralView::allowedHosts()
{
    QStringList hosts;
    for (const QString* s : {&SensitiveData::s_cn_open, &SensitiveData::s_com_open, &SensitiveData::s_cn_community,
                             &SensitiveData::s_com_community, &SensitiveData::s_cn_openOnly,
                             &SensitiveData::s_com_openOnly, &SensitiveData::s_cn_saveOnly,
                             &SensitiveData::s_com_saveOnly, &SensitiveData::s_cn_userapi,
                             &SensitiveData::s_com_userapi}) {
        if (s->isEmpty() || !SensitiveData::isAcceptedUrl(*s))
            continue;
        const QString host = hostOf(*s);
        if (!host.isEmpty() && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

bool CefGeneralView::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || !SensitiveData::isAcceptedUrl(url.toString()))
        return false;
    const QString host = url.host().toLower();
    for (const QString& allowed : allowedHosts())
        if (host == allowed || host.endsWith(QLatin1Char('.') + allowed))
            return true;
    return false;
}

bool CefGeneralView::isAllowedAddress(const QString& address)
{
    return !address.isEmpty() && isAllowedUrl(QUrl(address, QUrl::StrictMode));
}

void CefGeneralView::loadUrl(const QString& address)
{
    if (!isAllowedAddress(address)) {
        RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)").arg(hostOf(address)));
        return;
    }
    m_address = address;
    m_view->load(QUrl(address));
}

void CefGeneralView::updateChannel(const QUrl& url)
{
    // The bridge is there only for pages of the allowed hosts.
    QWebEnginePage* page = m_view->page();
    if (isAllowedUrl(url)) {
        if (page->webChannel() != m_channel)
            page->setWebChannel(m_channel);
    } else if (page->webChannel()) {
        page->setWebChannel(nullptr);
    }
}

void CefGeneralView::refresh(bool signedIn)
{
    Q_UNUSED(signedIn)
    if (!m_address.isEmpty())
        m_view->load(QUrl(m_address));
}

void CefGeneralView::sendFileNameToPage(const QString& fileName)
{
    m_bridge->setFileName(fileName);
}

void CefGeneralView::runJavaScript(const QString& script)
{
    if (isAllowedUrl(m_view->url()))
        m_view->page()->runJavaScript(script);
}
