// The web view plugin: WebPageView on Qt WebEngine and QWebChannel. Only this
// library links the web engine; the program loads it on first use.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadItem>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <memory>

#include "WebViewPlugin.h"

namespace {

const char kBridgeScript[] = "ramiflowBridge";

QString channelScript()
{
    static QString text;
    if (text.isEmpty()) {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
    }
    return text;
}

class EngineView;
QHash<QWebEnginePage*, QPointer<EngineView>>& pageOwners();

// The web channel's publisher checks for property updates on a 50 ms timer
// that runs for as long as the page's side is idle, which is most of its life.
// Each of its ticks is handed on as the check it stands for, and the timer is
// stopped: the next change of a property starts it again.
class ChannelTimerStop : public QObject
{
public:
    explicit ChannelTimerStop(QWebChannel* channel) : QObject(channel), m_channel(channel)
    {
        for (QObject* child : channel->children())
            if (child != this)
                child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        // Blocking stops the timer; unblocking sends what is pending, as the tick would.
        m_channel->setBlockUpdates(true);
        m_channel->setBlockUpdates(false);
        return true;
    }

private:
    QWebChannel* m_channel;
};

// One profile for every view: cookies, storage and cache where the program says.
QWebEngineProfile* profile(const WebEngineSettings* settings = nullptr)
{
    static QPointer<QWebEngineProfile> instance;
    if (!instance) {
        if (!settings || settings->storagePath.isEmpty()) {
            instance = new QWebEngineProfile(qApp); // off the record
        } else {
            instance = new QWebEngineProfile(QStringLiteral("Ramiflow"), qApp);
            instance->setPersistentStoragePath(settings->storagePath);
            instance->setCachePath(settings->cachePath);
        }
    }
    return instance;
}

// The address a page wanted for a window it opened; handed on, never loaded.
class CatchPage : public QWebEnginePage
{
public:
    CatchPage(QWebEngineProfile* p, std::function<void(const QUrl&)> found)
        : QWebEnginePage(p, nullptr), m_found(std::move(found))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (m_found && !url.isEmpty())
            m_found(url);
        m_found = nullptr;
        deleteLater();
        return false;
    }

private:
    std::function<void(const QUrl&)> m_found;
};

// A window a page opened where the program allows it: web pages only, no bridge.
class PopupPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("about")
               || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(QWebEngineProfile* p, QObject* parent, EngineView* owner) : QWebEnginePage(p, parent), m_owner(owner) {}
    // setHtml of the program itself passes without asking.
    bool ownHtml = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    EngineView* m_owner;
};

class EngineView : public QWidget, public WebPageView
{
public:
    EngineView(QWidget* parent, const WebPageHooks& hooks) : QWidget(parent), m_hooks(hooks)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_channel = new QWebChannel(this);
        new ChannelTimerStop(m_channel);
        if (hooks.bridge)
            m_channel->registerObject(hooks.bridgeName, hooks.bridge);
        makePage();
    }
    ~EngineView() override
    {
        // The page answers the scripts still waiting as it goes: they must
        // find the view gone, not half destroyed.
        *m_alive = false;
        if (m_view) {
            m_page->disconnect(this);
            m_view->disconnect(this);
            delete m_view;
        }
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override
    {
        wake(false);
        m_view->load(url);
    }
    void setHtml(const QString& html) override
    {
        wake(false);
        setPageScript(QString());
        exposeBridge(false);
        m_page->ownHtml = true;
        m_page->setHtml(html, QUrl());
    }
    QUrl url() const override { return m_page ? m_page->url() : m_releasedUrl; }

    void exposeBridge(bool expose) override
    {
        QWebChannel* wanted = expose ? m_channel : nullptr;
        if (m_page && m_page->webChannel() != wanted)
            m_page->setWebChannel(wanted);
    }
    bool isBridgeExposed() const override { return m_page && m_page->webChannel() == m_channel; }

    void runJavaScript(const QString& script, const std::function<void(const QVariant&)>& result) override
    {
        wake();
        ++m_scripts;
        m_page->runJavaScript(script, [self = this, alive = m_alive, result](const QVariant& v) {
            if (!*alive)
                return;
            if (result)
                result(v);
            if (*alive) {
                --self->m_scripts;
                self->restLater();
            }
        });
    }
    void back() override
    {
        if (m_view)
            m_view->back();
    }
    void forward() override
    {
        if (m_view)
            m_view->forward();
    }
    bool canGoBack() const override { return m_page && m_page->history()->canGoBack(); }
    bool canGoForward() const override { return m_page && m_page->history()->canGoForward(); }
    void reload(bool ignoreCache) override
    {
        // A page let go loads afresh as it wakes.
        if (!m_page) {
            wake();
            return;
        }
        wake();
        m_page->triggerAction(ignoreCache ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
    }
    void setZoomFactor(double factor) override
    {
        m_zoom = factor;
        if (m_view)
            m_view->setZoomFactor(factor);
    }
    double zoomFactor() const override { return m_view ? m_view->zoomFactor() : m_zoom; }
    void printToPdf(const QPageLayout& layout, const std::function<void(const QByteArray&)>& done) override
    {
        wake();
        // Counted as a script: the page does not rest while it prints.
        ++m_scripts;
        m_page->printToPdf(
            [self = this, alive = m_alive, done](const QByteArray& pdf) {
                if (!*alive)
                    return;
                if (done)
                    done(pdf);
                if (*alive) {
                    --self->m_scripts;
                    self->restLater();
                }
            },
            layout);
    }
    void requestClose(bool force) override
    {
        m_closing = true;
        if (force || !m_page) {
            closed();
        } else {
            // A frozen page runs no unload handler.
            wake();
            m_page->triggerAction(QWebEnginePage::RequestClose);
        }
    }

    // The bridge script for the document about to load at url: present only
    // when the program gives one for that address.
    void prepareDocument(const QUrl& url)
    {
        const QString script = m_hooks.pageScript ? m_hooks.pageScript(url) : QString();
        setPageScript(script);
        exposeBridge(!script.isEmpty());
    }
    const WebPageHooks& hooks() const { return m_hooks; }

    void downloadRequested(QWebEngineDownloadItem* item)
    {
        const QString path = m_hooks.downloadPath ? m_hooks.downloadPath(item->downloadFileName()) : QString();
        if (path.isEmpty()) {
            item->cancel();
            return;
        }
        const QFileInfo target(path);
        item->setDownloadDirectory(target.absolutePath());
        item->setDownloadFileName(target.fileName());
        QPointer<EngineView> self(this);
        QObject::connect(item, &QWebEngineDownloadItem::finished, this, [self, item] {
            if (self && self->m_hooks.downloadFinished)
                self->m_hooks.downloadFinished(QDir(item->downloadDirectory()).filePath(item->downloadFileName()),
                                               item->state() == QWebEngineDownloadItem::DownloadCompleted);
        });
        item->accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!m_page)
            wake();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Keys reach the page's own widget, made by the engine inside the view.
        if (event->type() == QEvent::ChildAdded && watched == m_view) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                child->installEventFilter(this);
        } else if (event->type() == QEvent::KeyPress && m_hooks.keyPressed) {
            m_hooks.keyPressed(static_cast<QKeyEvent*>(event)->key());
        } else if (event->type() == QEvent::DragEnter && m_hooks.dragEnter) {
            m_dragRefused = !m_hooks.dragEnter(static_cast<QDragEnterEvent*>(event)->mimeData());
            if (m_dragRefused) {
                event->ignore();
                return true;
            }
        } else if ((event->type() == QEvent::DragMove || event->type() == QEvent::Drop) && m_dragRefused) {
            event->ignore();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The engine's view and its page; made again after the page was let go.
    void makePage()
    {
        m_view = new QWebEngineView(this);
        m_view->installEventFilter(this);
        m_page = new GuardedPage(profile(), m_view, this);
        m_view->setPage(m_page);
        // Local pages reach no other file and no site of their own accord.
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        m_view->setContextMenuPolicy(Qt::CustomContextMenu);
        if (m_zoom != 1.0)
            m_view->setZoomFactor(m_zoom);
        setFocusProxy(m_view);
        layout()->addWidget(m_view);
        if (isVisible())
            m_view->show();
        QWebEnginePage* page = m_page;
        pageOwners().insert(page, this);
        QObject::connect(page, &QObject::destroyed, [page] { pageOwners().remove(page); });
        QObject::connect(m_view, &QWebEngineView::customContextMenuRequested, this, [this](const QPoint& pos) {
            if (m_hooks.contextMenu)
                m_hooks.contextMenu(m_view->mapToGlobal(pos));
        });
        QObject::connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
            if (m_hooks.urlChanged)
                m_hooks.urlChanged(url);
        });
        QObject::connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
            m_loading = true;
            wake();
            if (m_hooks.loadStarted)
                m_hooks.loadStarted();
        });
        QObject::connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            m_loading = false;
            finished(ok);
            restLater();
        });
        QObject::connect(m_page, &QWebEnginePage::visibleChanged, this, [this](bool visible) {
            if (visible)
                wake();
            else
                restLater();
        });
        QObject::connect(m_page, &QWebEnginePage::windowCloseRequested, this, [this] { closed(); });
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                         [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
                             if (m_closing)
                                 closed();
                         });
    }
    // The page and its view go; the address stays for the next wake.
    void release()
    {
        m_releasedUrl = m_page->url();
        m_zoom = m_view->zoomFactor();
        QWebEngineView* view = m_view;
        m_page->disconnect(this);
        view->disconnect(this);
        m_view = nullptr;
        m_page = nullptr;
        setFocusProxy(nullptr);
        delete view;
    }

    // A hidden page rests when it has nothing to do: frozen, its scripts and
    // timers stop and its renderer idles; let go (releaseHidden), the page
    // and its renderer end. It wakes to be shown, to load or to run a script.
    // The rest comes once the call that hid the page has returned: a page's
    // call may wait in an event loop of its own (a question to the user).
    void restLater()
    {
        if (m_restPosted)
            return;
        m_restPosted = true;
        const int level = QThread::currentThread()->loopLevel();
        QMetaObject::invokeMethod(
            this, [this, level] { restAt(level); }, Qt::QueuedConnection);
    }
    void restAt(int level)
    {
        if (QThread::currentThread()->loopLevel() > level) {
            QTimer::singleShot(250, this, [this, level] { restAt(level); });
            return;
        }
        m_restPosted = false;
        if (!m_page || m_page->isVisible() || m_loading || m_scripts || m_closing)
            return;
        if (m_hooks.releaseHidden)
            release();
        else if (m_page->lifecycleState() == QWebEnginePage::LifecycleState::Active)
            m_page->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    }
    // restore: a page that was let go loads its address again.
    void wake(bool restore = true)
    {
        if (!m_page) {
            makePage();
            if (restore && m_releasedUrl.isValid())
                m_view->load(m_releasedUrl);
            return;
        }
        if (m_page->lifecycleState() != QWebEnginePage::LifecycleState::Active)
            m_page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    }

    void setPageScript(const QString& source)
    {
        QWebEngineScriptCollection& scripts = m_page->scripts();
        const QString name = QString::fromLatin1(kBridgeScript);
        for (const QWebEngineScript& s : scripts.findScripts(name))
            scripts.remove(s);
        if (source.isEmpty())
            return;
        QWebEngineScript script;
        script.setName(name);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(channelScript() + QLatin1Char('\n') + source);
        scripts.insert(script);
    }

    void finished(bool ok)
    {
        if (m_page->ownHtml) {
            m_page->ownHtml = false;
            ok = true;
        }
        if (ok || !m_hooks.loadFinished) {
            if (m_hooks.loadFinished)
                m_hooks.loadFinished(true, QString());
            return;
        }
        // The engine's own error page names the error; a load that was only
        // replaced by another one has none.
        m_page->toPlainText([self = this, alive = m_alive](const QString& text) {
            if (!*alive || !self->m_hooks.loadFinished)
                return;
            static const QRegularExpression name(QStringLiteral("\\b(ERR_[A-Z_]+)\\b"));
            QString found;
            auto it = name.globalMatch(text);
            while (it.hasNext())
                found = it.next().captured(1);
            self->m_hooks.loadFinished(false, found);
        });
    }

    void closed()
    {
        if (m_closed)
            return;
        m_closed = true;
        if (m_hooks.closed)
            m_hooks.closed();
    }

    WebPageHooks m_hooks;
    QWebEngineView* m_view = nullptr;
    GuardedPage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    bool m_closing = false;
    bool m_closed = false;
    bool m_loading = false;
    bool m_restPosted = false;
    int m_scripts = 0;
    double m_zoom = 1.0;
    QUrl m_releasedUrl;
    bool m_dragRefused = false;
    // False once the view's destructor has begun; the page's call-backs hold it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (ownHtml && isMainFrame && url.scheme() == QLatin1String("data"))
        return true;
    const WebPageHooks& hooks = m_owner->hooks();
    const bool allowed = hooks.allowNavigation && hooks.allowNavigation(url, isMainFrame);
    if (allowed && isMainFrame)
        m_owner->prepareDocument(url);
    return allowed;
}

QWebEnginePage* GuardedPage::createWindow(WebWindowType type)
{
    const WebPageHooks& hooks = m_owner->hooks();
    const WebPopupDecision decision = hooks.popup ? hooks.popup(int(type)) : WebPopupDecision();
    if (decision.kind == WebPopupDecision::External) {
        return new CatchPage(profile(), [open = hooks.openExternally](const QUrl& url) {
            if (open)
                open(url);
        });
    }
    if (decision.kind != WebPopupDecision::Window)
        return nullptr;
    auto* window = new QWebEngineView;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new PopupPage(profile(), window);
    window->setPage(page);
    QObject::connect(page, &QWebEnginePage::windowCloseRequested, window, &QWidget::close);
    if (decision.geometry.isValid())
        window->setGeometry(decision.geometry);
    window->show();
    return page;
}

QHash<QWebEnginePage*, QPointer<EngineView>>& pageOwners()
{
    static QHash<QWebEnginePage*, QPointer<EngineView>> owners;
    return owners;
}

} // namespace

class WebEngineViewPlugin : public QObject, public WebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RamiflowWebViewFactory_iid)
    Q_INTERFACES(WebViewFactory)
public:
    void configure(const WebEngineSettings& settings) override
    {
        if (m_configured)
            return;
        m_configured = true;
        // The views draw in software: no GL context, no GPU thread, and the
        // program's windows keep their raster surfaces.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", settings.engineFlags);
        QWebEngineProfile* p = profile(&settings);
        QObject::connect(p, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadItem* item) {
            const QPointer<EngineView> owner = pageOwners().value(item->page());
            if (owner)
                owner->downloadRequested(item);
            else
                item->cancel();
        });
    }

    WebPageView* createView(QWidget* parent, const WebPageHooks& hooks) override
    {
        if (!m_configured)
            configure(WebEngineSettings());
        return new EngineView(parent, hooks);
    }

private:
    bool m_configured = false;
};

#include "WebEngineViewPlugin.moc"
