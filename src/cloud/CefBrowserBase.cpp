/*
 * Hosts one web page in a widget and decides which pages may load in it and which may call the
 * program. The first show makes the client, the engine's libraries are mapped on a worker thread
 * shared by the whole process, and only then does attachEngine build the view and load the stored
 * address. The view reports back through hooks that lead to the client or to the URL checks here.
 * Those checks compare real paths with the program's page folders, or hosts with the endpoint
 * table, and they gate navigation, the injected page script and incoming bridge calls alike. Until
 * a view exists, and again after it has closed, the methods that drive the page do nothing or give
 * a neutral result.
 */
#include "CefBrowserBase.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QPluginLoader>
#include <QVBoxLayout>

#include <cmath>
#include <unistd.h>

#include "CefBridge.h"
#include "CefViewHandler.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "WebViewPlugin.h"

namespace {

// Strict parsing gives a malformed address an empty host instead of a repaired one; allowedHosts()
// then leaves that entry out.
QString hostOf(const QString& address)
{
    return QUrl(address, QUrl::StrictMode).host().toLower();
}

// The page's origin as its own script sees it (location.origin).
QString originOf(const QUrl& url)
{
    // A file URL has no host or port to build from, so this fixed text stands for every local
    // page.
    if (url.isLocalFile())
        return QStringLiteral("file://");
    QString origin = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
    // port() is -1 when the URL names none. An https URL with port 443 gives no suffix, since a
    // browser's origin leaves out the default port, while port 8443 gives ":8443". The text has to
    // match the page's own origin exactly, or the bridge globals do not appear.
    const int port = url.port();
    const bool defaultPort = (port == 80 && url.scheme() == QLatin1String("http"))
                             || (port == 443 && url.scheme() == QLatin1String("https"));
    if (port >= 0 && !defaultPort)
        origin += QLatin1Char(':') + QString::number(port);
    return origin;
}

// The engine's profile: cookies, storage and cache below the configuration
// folder, readable by the user only.
WebEngineSettings engineSettings()
{
    WebEngineSettings s;
    s.storagePath = JXFilePathManager::configPath(QStringLiteral("CefCache"));
    s.cachePath = s.storagePath + QStringLiteral("/cache");
    s.engineFlags = CefBrowserBase::engineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    // Read by the helper processes the engine starts from here on.
    qputenv("GLIBC_TUNABLES", CefBrowserBase::helperTunables(qgetenv("GLIBC_TUNABLES")));
    for (const QString& folder : {s.storagePath, s.cachePath}) {
        QDir().mkpath(folder);
        // Set on every engine start and not only at creation, so a folder that already existed
        // with wider rights is narrowed to its owner too.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return s;
}

} // namespace

// Only records where the parent stood and prepares an empty layout; no client or view is made yet.
// The layout later takes either the page's widget or the label that explains why there is none.
// The bridge object exists from here on because attachEngine hands it to the view.
CefBrowserBase::CefBrowserBase(QWidget* parent, QWidget* placement, int viewType, const QString& address)
    : QWidget(parent), m_address(address), m_type(viewType), m_placement(placement)
{
    if (parent) {
        m_parentPos = parent->pos();
        m_parentSize = parent->size();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bridge = new CefBridge(this);
}

CefBrowserBase::~CefBrowserBase()
{
    // A view that closed by itself went through browserGone(), which reported the closing and
    // cleared m_view, so one browser is not reported closed twice.
    if (m_view)
        CefViewHandler::browserClosed(this);
}

QUrl CefBrowserBase::currentUrl() const
{
    return m_view ? m_view->url() : QUrl();
}

bool CefBrowserBase::isBridgeExposed() const
{
    return m_view && m_view->isBridgeExposed();
}

QString CefBrowserBase::withThemeParameter(const QString& address, bool dark)
{
    // The parameter has to go before the fragment, which is no part of the query. For
    // "page?a=1#top" and a dark skin, hash is 8, the head "page?a=1" gets "&theme=dark" because it
    // already has a query, and the result is "page?a=1&theme=dark#top". Plain "page" would get
    // "?theme=dark".
    const int hash = address.indexOf(QLatin1Char('#'));
    QString head = hash < 0 ? address : address.left(hash);
    const QString tail = hash < 0 ? QString() : address.mid(hash);
    // An address that names its theme already keeps it.
    const int query = head.indexOf(QLatin1Char('?'));
    if (query >= 0 && QUrlQuery(head.mid(query + 1)).hasQueryItem(QStringLiteral("theme")))
        return address;
    head += (query >= 0 ? QLatin1Char('&') : QLatin1Char('?'));
    head += dark ? QStringLiteral("theme=dark") : QStringLiteral("theme=default");
    return head + tail;
}

void CefBrowserBase::createBrowser()
{
    // The client marks that creation has begun, so this runs once per widget. Without a placement
    // or an address no client is made, and the next show tries again.
    if (m_client || !m_placement || m_address.isEmpty())
        return;
    m_client = new CefViewHandler(m_type, m_placement, this);
    // Done before any load, so the first page already gets the skin. From here on loadUrl() adds
    // the parameter itself, because m_client is set.
    m_address = withThemeParameter(m_address, Qtitan::OfficeStyle::s_isOffice2013Dark);
    m_layoutText = CefViewHandler::layoutText();
    m_refusal = sandboxRefusal();
    // The local tool pages' dialogs wait for their browser as soon as they show.
    if (!m_refusal.isEmpty() || isLocalToolType(m_type)) {
        // Runs inside the show event without waiting for the loader. A refusal also ends here, as
        // attachEngine then puts up the label without touching the plugin.
        attachEngine();
        return;
    }
    // The window shows at once; the engine's libraries load beside it and the
    // browser is made once they are in and the window has been drawn.
    QPointer<CefBrowserBase> self(this);
    // The callback may run much later, or at once if the libraries are already in. The widget can
    // be destroyed in between, hence the guarded pointer, which is checked again after the extra
    // turn of the event loop.
    preloadEngine([self] {
        if (self)
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->attachEngine(true);
            });
    });
}

namespace {
// Shared by all views of the process and used without a lock: the worker thread touches none of
// them, and the finished handler runs on the application object's thread. Callers must therefore
// be on the GUI thread as well.
bool engineLoaded = false;
QThread* engineLoader = nullptr;
QList<std::function<void()>> engineWaiting;

// The process may not exit while the loader maps libraries: their start-up
// code and the exit's own clean-up would run side by side.
void waitForEngineLoader()
{
    if (engineLoader)
        engineLoader->wait();
}
}

bool CefBrowserBase::engineLoading()
{
    // The pointer alone is not enough: it stays set after the thread has ended until the queued
    // finished handler clears it.
    return engineLoader && !engineLoader->isFinished();
}

void CefBrowserBase::preloadEngine(const std::function<void()>& done)
{
    // Once loading is over, done runs before this function returns. Callers must cope with both an
    // immediate and a late call.
    if (engineLoaded) {
        done();
        return;
    }
    // Queued before the check for a running loader, so requests made during the load share the one
    // thread and are called in the order they came.
    engineWaiting.append(done);
    if (engineLoader)
        return;
    QString path;
    for (const QString& folder : pluginFolders())
        if (QFileInfo::exists(folder + QLatin1Char('/') + pluginFileName())) {
            path = folder + QLatin1Char('/') + pluginFileName();
            break;
        }
    // Mapping the engine's libraries is most of its first start; it needs no GUI thread.
    engineLoader = QThread::create([path] {
        // With no plugin file the thread just ends and the waiting calls still run. The load's
        // result is not looked at here either; factory() finds out and words the reason.
        if (path.isEmpty())
            return;
        QLibrary library(path);
        // Keeps the libraries mapped after the local QLibrary object is gone, so the later load by
        // factory() finds them already in memory.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        library.load();
    });
    qAddPostRoutine(waitForEngineLoader);
    // The application object as context brings the handler to the GUI thread, where the waiting
    // calls may create widgets.
    QObject::connect(engineLoader, &QThread::finished, qApp, [] {
        engineLoaded = true;
        engineLoader->deleteLater();
        engineLoader = nullptr;
        // The list is copied and emptied before anything is called, so a call that comes back into
        // preloadEngine cannot disturb the loop. engineLoaded is already true then, and such a
        // nested request runs directly.
        const QList<std::function<void()>> calls = engineWaiting;
        engineWaiting.clear();
        for (const auto& call : calls)
            call();
    }, Qt::QueuedConnection);
    engineLoader->start();
}

QString CefBrowserBase::sandboxRefusal()
{
    return sandboxRefusal(geteuid(), qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

void CefBrowserBase::loadEngineAhead()
{
    // Passes an empty callback: the gain is only that a view made later finds the libraries loaded
    // or on their way.
    if (sandboxRefusal().isEmpty())
        preloadEngine([] {});
}

void CefBrowserBase::attachEngine(bool startApart)
{
    // Makes repeated calls harmless: a view or a failure label, once there, is final for this call
    // path. A browser that closed leaves m_view null, so only an explicit new call could attach
    // another.
    if (m_view || m_missing || !m_client)
        return;
    QString error;
    // A refusal skips factory() altogether, so the plugin is not even loaded when the engine must
    // not start.
    WebViewFactory* engine = m_refusal.isEmpty() ? factory(&error) : nullptr;
    static bool engineStarted = false;
    if (engine && !engineStarted) {
        // Starting the engine holds the window longest; the first view and
        // its page are made in a turn of the event loop of their own.
        engineStarted = true;
        engine->configure(engineSettings());
        if (startApart) {
            QPointer<CefBrowserBase> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->attachEngine(false);
            });
            return;
        }
    }
    if (engine) {
        // The engine may call a hook after this widget is gone. Each hook that needs the widget or
        // its client tests the guarded pointer first and otherwise gives a refusing or empty
        // answer; the plain client pointer is used only after that test.
        QPointer<CefBrowserBase> self(this);
        CefViewHandler* client = m_client;
        WebPageHooks hooks;
        // Goes through the virtual acceptsNavigation(), so a subclass can change the rule. A
        // refusal logs the host only, not the whole address, whose query could hold user data.
        hooks.allowNavigation = [self](const QUrl& url, bool mainFrame) {
            if (self && self->acceptsNavigation(url, mainFrame))
                return true;
            RuningLog::errorLog(QStringLiteral("web page: address refused (host %1)").arg(url.host()));
            return false;
        };
        hooks.pageScript = [self](const QUrl& url) { return self ? self->pageScriptFor(url) : QString(); };
        hooks.loadStarted = [self, client] {
            if (self)
                client->onLoadStarted();
        };
        hooks.loadFinished = [self, client](bool ok, const QString& errorName) {
            if (self)
                client->onLoadFinished(ok, errorName);
        };
        hooks.popup = [self, client](int type) { return self ? client->onPopup(type) : WebPopupDecision(); };
        // Only web addresses are handed to the desktop; any other scheme a page asks for is
        // dropped, so a page cannot start other programs through their URL schemes.
        hooks.openExternally = [](const QUrl& url) {
            const QString scheme = url.scheme().toLower();
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                QDesktopServices::openUrl(url);
        };
        hooks.contextMenu = [self, client](const QPoint& pos) {
            if (self)
                client->onContextMenu(pos);
        };
        hooks.dragEnter = [self, client](const QMimeData* data) { return self && client->onDragEnter(data); };
        hooks.keyPressed = [self, client](int key) {
            if (self)
                client->onKeyPressed(key);
        };
        hooks.downloadPath = [self, client](const QString& name) {
            return self ? client->onDownloadRequested(name) : QString();
        };
        hooks.downloadFinished = [self, client](const QString& path, bool ok) {
            if (self)
                client->onDownloadFinished(path, ok);
        };
        hooks.closed = [self] {
            if (self)
                self->browserGone();
        };
        hooks.bridge = m_bridge;
        hooks.bridgeName = CefBridge::channelName();
        hooks.releaseHidden = !keepsHiddenPage();
        m_view = engine->createView(this, hooks);
    }
    if (m_view) {
        layout()->addWidget(m_view->widget());
        // The show event that led here passed before there was a view, so event() could not move
        // the focus then and it is done now.
        if (isVisible())
            m_view->widget()->setFocus();
        CefViewHandler::browserCreated(this);
        // Reads m_address only now, so an address given to loadUrl() while the engine was still
        // loading is the one that opens.
        m_view->load(QUrl(m_address));
        emit browserReady();
        return;
    }
    RuningLog::errorLog(QStringLiteral("web page: no web view (%1)").arg(m_refusal.isEmpty() ? error : m_refusal));
    // A set m_missing also stops later attachEngine calls, so this widget keeps the message and
    // does not try again.
    m_missing = new QLabel(m_refusal.isEmpty()
                               ? tr("Web pages cannot be shown: the web view component (%1) is missing or damaged.")
                                     .arg(pluginFileName())
                               : m_refusal,
                           this);
    m_missing->setObjectName(QStringLiteral("webViewMissing"));
    m_missing->setAlignment(Qt::AlignCenter);
    m_missing->setWordWrap(true);
    layout()->addWidget(m_missing);
    m_missing->show();
}

QByteArray CefBrowserBase::engineFlags(const QByteArray& environment)
{
    // Splitting an empty text still yields one empty entry, which is removed next. An environment
    // of "--disable-gpu  --lang=de" ends as "--disable-gpu --lang=de --disable-gpu-compositing":
    // own flags are added only where missing, and the user's stay in front.
    QList<QByteArray> flags = environment.simplified().split(' ');
    flags.removeAll(QByteArray());
    // The views need no GL: without the GPU the engine starts no GPU thread
    // and makes no GL context, and draws its pages in software.
    for (const QByteArray& flag : {QByteArrayLiteral("--disable-gpu"), QByteArrayLiteral("--disable-gpu-compositing")})
        if (!flags.contains(flag))
            flags.append(flag);
    return flags.join(' ');
}

QByteArray CefBrowserBase::helperTunables(const QByteArray& environment)
{
    // A renderer frees a large page's script and its parsed copies once it
    // has run them; above the threshold they are mapped on their own and go
    // back at once instead of staying in the heap.
    if (environment.contains("glibc.malloc.mmap_threshold="))
        return environment;
    // The threshold is in bytes, 1 MiB. Tunables are separated by colons, so an environment of
    // "a=1" becomes "a=1:glibc.malloc.mmap_threshold=1048576". Running the result through again
    // changes nothing, as the check above then finds the setting.
    const QByteArray own = QByteArrayLiteral("glibc.malloc.mmap_threshold=1048576");
    return environment.isEmpty() ? own : environment + ':' + own;
}

void CefBrowserBase::browserGone()
{
    // Reached through the view's closed hook. m_view is cleared first, so whatever the following
    // calls trigger already sees a widget without a browser. The page widget is deleted later
    // because its own code may still be on the call stack.
    if (!m_view)
        return;
    QWidget* widget = m_view->widget();
    m_view = nullptr;
    widget->hide();
    widget->deleteLater();
    CefViewHandler::browserClosed(this);
}

void CefBrowserBase::closeBrowser(bool force)
{
    // Only a request: m_view stays valid until the closed hook arrives and browserGone() clears
    // it.
    if (m_view)
        m_view->requestClose(force);
}

QString CefBrowserBase::pageScriptFor(const QUrl& url) const
{
    // Asked per document address, so a page that is no bridge origin gets an empty script and with
    // it neither the globals nor the user data. The access token is put in only for the view types
    // listed in sendsToken().
    if (!isBridgeOrigin(url))
        return {};
    const QString user = m_client ? m_client->userInfoJson(sendsToken(m_type)) : QString();
    return CefBridge::pageScript(originOf(url), user, CefBridge::formulaToEdit(), m_layoutText);
}

void CefBrowserBase::receiveMessage(const QString& name, const QStringList& args)
{
    if (!m_view || !m_client)
        return;
    // The origin is checked again at each call, against the page shown now: the view may have
    // moved to another address since the script was given out.
    if (!isBridgeOrigin(m_view->url())) {
        RuningLog::errorLog(QStringLiteral("web page: bridge call from host %1 refused").arg(m_view->url().host()));
        return;
    }
    if (!CefViewHandler::acceptsMessage(m_type, name))
        return;
    // Stored before the dispatch, so a document created from now on gets the new layout text
    // through pageScriptFor(), even if the handler itself loads a page.
    if (name == QLatin1String("jsCallUpdateLayout") && !args.isEmpty())
        m_layoutText = args.at(0);
    m_client->dispatch(name, args);
}

bool CefBrowserBase::sendsToken(int viewType)
{
    // The pages that call the service's own interface with the user's token.
    switch (viewType) {
    // A type that is not listed gets user data without the token, so a new view type stays without
    // it until it is added here.
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

bool CefBrowserBase::isLocalToolType(int viewType)
{
    return viewType == 5 || viewType == 13 || viewType == 17;
}

QStringList CefBrowserBase::localPageFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    QStringList folders{here + QStringLiteral("/Config"), here + QStringLiteral("/outline"),
                        here + QStringLiteral("/latexsdk"), QDir::cleanPath(here + QStringLiteral("/../share/ramiflow/web"))};
    // The pages of the program's data folder (as its other data is found).
    folders << QDir::cleanPath(JXFilePathManager::dataFolder(QStringLiteral("web")));
    // The note export page of the older note export.
    folders << JXFilePathManager::appConfigDir() + QStringLiteral("ExpMediate");
    // Tests and benchmarks of the build tree use the pages built beside the program.
    const QString build = QDir::cleanPath(QString::fromUtf8(RF_WEBVIEW_BUILD_DIR));
    // Applies only when the program itself runs from below the build folder; an installed program
    // does not accept pages from there.
    if (here.startsWith(build + QLatin1Char('/')))
        folders << build + QStringLiteral("/Config") << build + QStringLiteral("/latexsdk");
    return folders;
}

bool CefBrowserBase::isLocalPage(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    // The canonical path resolves links and ".." parts, so a link inside an accepted folder that
    // points elsewhere does not pass. It is empty for a file that does not exist, which is
    // refused.
    const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (path.isEmpty())
        return false;
    for (const QString& folder : localPageFolders()) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps a sibling out: with the root "/app/Config", "/app/Config/a.html"
        // passes and "/app/Config2/a.html" does not.
        if (!root.isEmpty() && path.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool CefBrowserBase::isBridgeOrigin(const QUrl& url) const
{
    // The older note export (12) takes calls only from its local export page.
    if (isLocalToolType(m_type) || m_type == 12)
        return isLocalPage(url);
    // Types 11 and 16 and numbers outside 1 to 18 get no bridge whatever their address. Local tool
    // pages and type 12 were settled above and do not reach the host check.
    if (m_type == 11 || m_type == 16 || m_type < 1 || m_type > 18)
        return false;
    return isAllowedUrl(url);
}

bool CefBrowserBase::acceptsNavigation(const QUrl& url, bool mainFrame) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("about"))
        return true;
    if (scheme == QLatin1String("file"))
        return isLocalPage(url);
    // Embedded data and blob content may fill a subframe but not replace the main page. Any scheme
    // not named here is refused. Passing this test does not grant the bridge, which
    // isBridgeOrigin() decides separately.
    return !mainFrame && (scheme == QLatin1String("data") || scheme == QLatin1String("blob"));
}

QStringList CefBrowserBase::allowedHosts()
{
    QStringList hosts;
    // Pointers are listed so that the current texts are read at every call; an endpoint changed at
    // run time counts at the next check. Empty or unaccepted entries are skipped and each host is
    // listed once.
    for (const QString* s : {&SensitiveData::s_cn_open, &SensitiveData::s_com_open, &SensitiveData::s_cn_community,
                             &SensitiveData::s_com_community, &SensitiveData::s_cn_openOnly,
                             &SensitiveData::s_com_openOnly, &SensitiveData::s_cn_saveOnly,
                             &SensitiveData::s_com_saveOnly, &SensitiveData::s_cn_userapi,
                             &SensitiveData::s_com_userapi, &JXVersion::s_accountURL,
                             &SensitiveData::s_photoPageUrl,
                             // the satisfaction survey's page
                             &SensitiveData::s_surveyUrl,
                             // the drive pages
                             &SensitiveData::s_drivePageUrl,
                             // the customer-service chat page
                             &SensitiveData::s_customerServicePage}) {
        if (s->isEmpty() || !SensitiveData::isAcceptedUrl(*s))
            continue;
        const QString host = hostOf(*s);
        if (!host.isEmpty() && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

bool CefBrowserBase::isAllowedUrl(const QUrl& url)
{
    // The address must pass the general URL test first; a matching host alone is not enough.
    if (!url.isValid() || !SensitiveData::isAcceptedUrl(url.toString(QUrl::FullyEncoded)))
        return false;
    const QString host = url.host().toLower();
    for (const QString& allowed : allowedHosts())
        if (host == allowed || host.endsWith(QLatin1Char('.') + allowed))
            return true;
    return false;
}

bool CefBrowserBase::isAllowedAddress(const QString& address)
{
    // Strict parsing turns a malformed address into an invalid URL, which isAllowedUrl() refuses,
    // rather than checking a repaired form of it.
    return !address.isEmpty() && isAllowedUrl(QUrl(address, QUrl::StrictMode));
}

// Works at any stage. Before the client exists the address is stored bare and createBrowser adds
// the theme; while the engine loads it is only stored, and attachEngine opens it. It also becomes
// the target of home().
void CefBrowserBase::loadUrl(const QString& address)
{
    // every page loaded later takes the skin too, not only the first one
    m_address = m_client ? withThemeParameter(address, Qtitan::OfficeStyle::s_isOffice2013Dark) : address;
    if (m_view)
        m_view->load(QUrl(m_address));
}

void CefBrowserBase::home()
{
    // Returns to the address last given by the program; pages reached by links do not change it.
    if (m_view && !m_address.isEmpty())
        m_view->load(QUrl(m_address));
}

void CefBrowserBase::goBack()
{
    if (m_view)
        m_view->back();
}

void CefBrowserBase::goForward()
{
    if (m_view)
        m_view->forward();
}

void CefBrowserBase::refresh()
{
    if (m_view)
        m_view->reload(false);
}

void CefBrowserBase::refresh(bool isLogin)
{
    Q_UNUSED(isLogin)
    refresh();
}

void CefBrowserBase::reloadIgnoreCookie()
{
    if (m_view)
        m_view->reload(true);
}

void CefBrowserBase::runJavaScript(const QString& script)
{
    if (m_view)
        m_view->runJavaScript(script);
}

void CefBrowserBase::runJavaScript(const QString& script, const std::function<void(const QVariant&)>& result)
{
    // Without a browser the result callback is not called at all, so a caller must not wait for
    // it. printToPdf() differs: it then answers with empty bytes.
    if (m_view)
        m_view->runJavaScript(script, result);
}

void CefBrowserBase::printToPdf(const QPageLayout& layout, const std::function<void(const QByteArray&)>& done)
{
    if (m_view)
        m_view->printToPdf(layout, done);
    else if (done)
        done(QByteArray());
}

void CefBrowserBase::setZoomFactor(double factor)
{
    if (m_view)
        m_view->setZoomFactor(qBound(0.25, factor, 4.0));
}

double CefBrowserBase::zoomFactor() const
{
    return m_view ? m_view->zoomFactor() : 1.0;
}

double CefBrowserBase::zoomLevel(double factor)
{
    // Factor 1 gives 0, 1.2 gives 1 and 1.44 gives 2. Factors above 4 count as 4, about 7.6,
    // matching the upper bound of setZoomFactor(). The factor must be above zero for the
    // logarithm.
    return std::log(qMin(factor, 4.0)) / std::log(1.2);
}

void CefBrowserBase::showErrorPage(const QString& html)
{
    if (m_view)
        m_view->setHtml(html);
}

bool CefBrowserBase::takeExportDownload()
{
    // Reading clears the mark, so one expected export covers a single download and the next is
    // treated as an ordinary one.
    const bool was = m_exportDownload;
    m_exportDownload = false;
    return was;
}

void CefBrowserBase::focusBrowser()
{
    if (m_view)
        m_view->widget()->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool CefBrowserBase::event(QEvent* e)
{
    // Hands the keyboard focus from this outer widget to the page when it is shown again or
    // scrolled over. The event itself still takes its normal way below.
    if ((e->type() == QEvent::Show || e->type() == QEvent::Wheel) && m_view)
        m_view->widget()->setFocus();
    return QWidget::event(e);
}

void CefBrowserBase::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows find the client and keep the existing browser and its page.
    if (!m_client)
        createBrowser();
}

QString CefBrowserBase::pluginFileName()
{
    return QStringLiteral("libramiflow_webview.so");
}

QStringList CefBrowserBase::pluginFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    QStringList folders{here, QDir::cleanPath(here + QStringLiteral("/../") + QString::fromUtf8(RF_WEBVIEW_INSTALL_SUBDIR))};
    // Programs of the build tree (tests, benchmarks) find it in the build folder.
    const QString build = QDir::cleanPath(QString::fromUtf8(RF_WEBVIEW_BUILD_DIR));
    // The slash after the build path avoids matching a folder whose name merely starts the same.
    // The program may sit in the build folder itself, so the list can hold it twice until the
    // duplicates are removed.
    if (here == build || here.startsWith(build + QLatin1Char('/')))
        folders.append(build);
    folders.removeDuplicates();
    return folders;
}

WebViewFactory* CefBrowserBase::factory(QString* errorText)
{
    static QPointer<QObject> instance;
    static QString failure;
    static bool tried = false;
    // The search runs once per process and its outcome is kept, failure included: a plugin file
    // put in place later is noticed only after a restart, and later callers get the same reason
    // text.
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
            // A file that loads but does not offer the factory interface is noted as an error and
            // the next folder is tried, so one bad copy does not hide a good one further on.
            if (object && qobject_cast<WebViewFactory*>(object)) {
                instance = object;
                RuningLog::log(QStringLiteral("web view: %1 loaded").arg(path));
                break;
            }
            errors.append(object ? QStringLiteral("%1: not a web view plugin").arg(path) : loader.errorString());
        }
        // Tells two cases apart: no file in any folder names the folders searched, while files
        // that were found but failed give their collected errors.
        if (!instance)
            failure = errors.isEmpty() ? QStringLiteral("%1 not found in %2")
                                             .arg(pluginFileName(), pluginFolders().join(QStringLiteral(", ")))
                                       : errors.join(QStringLiteral("; "));
    }
    if (!instance && errorText)
        *errorText = failure;
    return instance ? qobject_cast<WebViewFactory*>(instance.data()) : nullptr;
}

QString CefBrowserBase::sandboxRefusal(unsigned int effectiveUser, const QByteArray& sandboxDisabled,
                                       const QByteArray& engineFlags)
{
    if (effectiveUser != 0)
        return {};
    const QByteArray disabled = sandboxDisabled.trimmed();
    // Root may start the engine only when its sandbox is already off: a variable of "1" gives an
    // empty result, while "0", blank or unset gives the refusal unless "--no-sandbox" stands as a
    // separate word among the flags.
    if ((!disabled.isEmpty() && disabled != "0") || engineFlags.split(' ').contains("--no-sandbox"))
        return {};
    return tr("Web pages cannot be shown while Ramiflow runs as the root user: start it as an ordinary user.");
}
