#pragma once
// The web view behind CefGeneralView, built as a plugin of its own so that the
// program starts without the web engine: the plugin is loaded when the first
// web page is shown. It knows nothing of the program; what it may load and
// what it tells back go through WebPageHooks.
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>

class QObject;
class QWidget;

struct WebPageHooks
{
    // Whether a navigation may go on (main frame or a sub-frame).
    std::function<bool(const QUrl& url, bool mainFrame)> allowNavigation;
    // The page's address changed.
    std::function<void(const QUrl& url)> urlChanged;
    // Object the page may reach through the web channel under bridgeName,
    // while exposeBridge(true) is in force.
    QObject* bridge = nullptr;
    QString bridgeName;
};

class WebPageView
{
public:
    virtual ~WebPageView() = default;
    // The view's widget; it owns this object and dies with its parent.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    virtual void exposeBridge(bool expose) = 0;
    virtual bool isBridgeExposed() const = 0;
    virtual void runJavaScript(const QString& script) = 0;
};

class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;
    virtual WebPageView* createView(QWidget* parent, const WebPageHooks& hooks) = 0;
};

#define RamiflowWebViewFactory_iid "io.github.ramiflow.WebViewFactory/1"
Q_DECLARE_INTERFACE(WebViewFactory, RamiflowWebViewFactory_iid)
