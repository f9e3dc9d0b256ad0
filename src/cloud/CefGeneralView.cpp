#include "CefGeneralView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPluginLoader>

#include <unistd.h>
#include <QVBoxLayout>

#include "MainWindow.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "WebViewPlugin.h"

namespace {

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
    m_bridge = new WebBridge(this);
    QString error;
    const QString refusal = sandboxRefusal(geteuid(), qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                                           qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (WebViewFactory* engine = refusal.isEmpty() ? factory(&error) : nullptr) {
        WebPageHooks hooks;
        hooks.allowNavigation = [](const QUrl& url, bool mainFrame) {
            if (isAllowedUrl(url) || (!mainFrame && url.scheme() == QLatin1String("data")))
                return true;
            RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)").arg(url.host()));
            return false;
        };
        QPointer<CefGeneralView> self(this);
        hooks.urlChanged = [self](const QUrl& url) {
            if (self)
                self->updateChannel(url);
        };
        hooks.bridge = m_bridge;
        hooks.bridgeName = QStringLiteral("ramiflow");
        if (m_owner)
            m_owner->allowGlChildren();
        else
            QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
        m_view = engine->createView(this, hooks);
    }
    if (m_view) {
        layout->addWidget(m_view->widget());
    } else {
        RuningLog::errorLog(QStringLiteral("web page: no web view (%1)").arg(refusal.isEmpty() ? error : refusal));
        m_missing = new QLabel(refusal.isEmpty()
                                   ? tr("Web pages cannot be shown: the web view component (%1) is missing or damaged.")
                                         .arg(pluginFileName())
                                   : refusal,
                               this);
        m_missing->setObjectName(QStringLiteral("webViewMissing"));
        m_missing->setAlignment(Qt::AlignCenter);
        m_missing->setWordWrap(true);
        layout->addWidget(m_missing);
    }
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

QString CefGeneralView::pluginFileName()
{
    return QStringLiteral("libramiflow_webview.so");
}

QStringList CefGeneralView::pluginFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    QStringList folders{here, QDir::cleanPath(here + QStringLiteral("/../") + QString::fromUtf8(RF_WEBVIEW_INSTALL_SUBDIR))};
    // Programs of the build tree (tests, benchmarks) find it in the build folder.
    const QString build = QDir::cleanPath(QString::fromUtf8(RF_WEBVIEW_BUILD_DIR));
    if (here == build || here.startsWith(build + QLatin1Char('/')))
        folders.append(build);
    folders.removeDuplicates();
    return folders;
}

WebViewFactory* CefGeneralView::factory(QString* errorText)
{
    static QPointer<QObject> instance;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QStringList errors;
        for (const QString& folder : pluginFolders()) {
            const QString path = folder + QLatin1Char('/') + pluginFileName();
            if (!QFileInfo::exists(path))
                continue;
            // Kept loaded for the rest of the run: its views may live until the end.
            QPluginLoader loader(path);
            loader.setLoadHints(QLibrary::PreventUnloadHint);
            QObject* object = loader.instance();
            if (object && qobject_cast<WebViewFactory*>(object)) {
                instance = object;
                RuningLog::log(QStringLiteral("web view: %1 loaded").arg(path));
                break;
            }
            errors.append(object ? QStringLiteral("%1: not a web view plugin").arg(path) : loader.errorString());
        }
        if (!instance)
            failure = errors.isEmpty() ? QStringLiteral("%1 not found in %2")
                                             .arg(pluginFileName(), pluginFolders().join(QStringLiteral(", ")))
                                       : errors.join(QStringLiteral("; "));
    }
    if (!instance && errorText)
        *errorText = failure;
    return instance ? qobject_cast<WebViewFactory*>(instance.data()) : nullptr;
}

QString CefGeneralView::sandboxRefusal(unsigned int effectiveUser, const QByteArray& sandboxDisabled,
                                      const QByteArray& engineFlags)
{
    if (effectiveUser != 0)
        return {};
    const QByteArray disabled = sandboxDisabled.trimmed();
    if ((!disabled.isEmpty() && disabled != "0") || engineFlags.split(' ').contains("--no-sandbox"))
        return {};
    return tr("Web pages cannot be shown while Ramiflow runs as the root user: start it as an ordinary user.");
}

void CefGeneralView::loadUrl(const QString& address)
{
    if (!isAllowedAddress(address)) {
        RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)").arg(hostOf(address)));
        return;
    }
    m_address = address;
    if (m_view)
        m_view->load(QUrl(address));
}

QUrl CefGeneralView::currentUrl() const
{
    return m_view ? m_view->url() : QUrl();
}

bool CefGeneralView::isBridgeExposed() const
{
    return m_view && m_view->isBridgeExposed();
}

void CefGeneralView::updateChannel(const QUrl& url)
{
    // The bridge is there only for pages of the allowed hosts.
    if (m_view)
        m_view->exposeBridge(isAllowedUrl(url));
}

void CefGeneralView::refresh(bool signedIn)
{
    Q_UNUSED(signedIn)
    if (!m_address.isEmpty() && m_view)
        m_view->load(QUrl(m_address));
}

void CefGeneralView::sendFileNameToPage(const QString& fileName)
{
    m_bridge->setFileName(fileName);
}

void CefGeneralView::runJavaScript(const QString& script)
{
    if (m_view && isAllowedUrl(m_view->url()))
        m_view->runJavaScript(script);
}
