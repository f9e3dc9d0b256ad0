// The web view plugin: WebPageView on Qt WebEngine and QWebChannel. Only this
// library links the web engine; the program loads it on first use.
#include <QCoreApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include "WebViewPlugin.h"

// Qt's own set-up of the context the web engine shares (exported by Qt GUI).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine draws through a context shared with the program's windows;
// loaded as a plugin, it finds none unless one is made before its first view.
void shareGlContext()
{
    static bool done = false;
    if (done || QOpenGLContext::globalShareContext())
        return;
    done = true;
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Every navigation asks the program first; pages never open windows.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(QObject* parent, std::function<bool(const QUrl&, bool)> allow)
        : QWebEnginePage(parent), m_allow(std::move(allow))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return m_allow && m_allow(url, isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    std::function<bool(const QUrl&, bool)> m_allow;
};

class EngineView : public QWidget, public WebPageView
{
public:
    EngineView(QWidget* parent, const WebPageHooks& hooks) : QWidget(parent), m_hooks(hooks)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QWebEngineView(this);
        m_view->setPage(new GuardedPage(m_view, hooks.allowNavigation));
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        layout->addWidget(m_view);
        m_channel = new QWebChannel(this);
        if (hooks.bridge)
            m_channel->registerObject(hooks.bridgeName, hooks.bridge);
        QObject::connect(m_view, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
            if (m_hooks.urlChanged)
                m_hooks.urlChanged(url);
        });
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { m_view->load(url); }
    QUrl url() const override { return m_view->url(); }

    void exposeBridge(bool expose) override
    {
        QWebEnginePage* page = m_view->page();
        QWebChannel* wanted = expose ? m_channel : nullptr;
        if (page->webChannel() != wanted)
            page->setWebChannel(wanted);
    }
    bool isBridgeExposed() const override { return m_view->page()->webChannel() == m_channel; }

    void runJavaScript(const QString& script) override { m_view->page()->runJavaScript(script); }

private:
    WebPageHooks m_hooks;
    QWebEngineView* m_view = nullptr;
    QWebChannel* m_channel = nullptr;
};

} // namespace

class WebEngineViewPlugin : public QObject, public WebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RamiflowWebViewFactory_iid)
    Q_INTERFACES(WebViewFactory)
public:
    WebPageView* createView(QWidget* parent, const WebPageHooks& hooks) override
    {
        shareGlContext();
        return new EngineView(parent, hooks);
    }
};

#include "WebEngineViewPlugin.moc"
