#pragma once
// The web engine behind the web views, built as a plugin of its own so that
// the program starts without it: the plugin is loaded when the first web view
// is shown. It knows nothing of the program; what it may load, what it tells
// back and what it asks go through WebPageHooks.
#include <QByteArray>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>

class QMimeData;
class QObject;
class QPoint;
class QWidget;

// Where the engine keeps its cookies, storage and cache (one profile for all views).
struct WebEngineSettings
{
    QString storagePath;
    QString cachePath;
    // The engine's command-line flags (QTWEBENGINE_CHROMIUM_FLAGS) in force
    // from its start on.
    QByteArray engineFlags;
};

// What a page asked for when it opened a new window.
struct WebPopupDecision
{
    enum Kind { Cancel, Window, External };
    Kind kind = Cancel;
    QRect geometry; // Window: the new top-level window's place
};

struct WebPageHooks
{
    // Whether a navigation may go on (main frame or a sub-frame).
    std::function<bool(const QUrl& url, bool mainFrame)> allowNavigation;
    // The script every main-frame document of this address gets at its
    // creation, before the page's own scripts; empty: none.
    std::function<QString(const QUrl& url)> pageScript;
    std::function<void(const QUrl& url)> urlChanged;
    std::function<void()> loadStarted;
    // ok false: errorName is the engine's error name ("ERR_CONNECTION_REFUSED"),
    // empty when the load was only cancelled.
    std::function<void(bool ok, const QString& errorName)> loadFinished;
    // The page asked to open a window (0 window, 1 tab, 2 popup, 3 background tab).
    std::function<WebPopupDecision(int windowType)> popup;
    // External: the address the page wanted in its new window.
    std::function<void(const QUrl& url)> openExternally;
    std::function<void(const QPoint& globalPos)> contextMenu;
    // Something dragged in from outside enters the page; false refuses it
    // (the page never sees it).
    std::function<bool(const QMimeData* data)> dragEnter;
    // A key pressed in the page; it reaches the page as well.
    std::function<void(int key)> keyPressed;
    // A download starts: the full path to save to, empty to cancel.
    std::function<QString(const QString& suggestedName)> downloadPath;
    std::function<void(const QString& path, bool ok)> downloadFinished;
    // The page ended its life (it closed itself or was asked to).
    std::function<void()> closed;
    // Object the page may reach through the web channel under bridgeName,
    // while exposeBridge(true) is in force.
    QObject* bridge = nullptr;
    QString bridgeName;
    // While hidden and idle the page is frozen; with releaseHidden it goes
    // (its renderer ends) and loads its address again when the view wakes.
    bool releaseHidden = false;
};

class WebPageView
{
public:
    virtual ~WebPageView() = default;
    // The view's widget; it owns this object and dies with its parent.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // Shows the text as a page of its own (no address of a site, no bridge).
    virtual void setHtml(const QString& html) = 0;
    virtual QUrl url() const = 0;
    virtual void exposeBridge(bool expose) = 0;
    virtual bool isBridgeExposed() const = 0;
    virtual void runJavaScript(const QString& script,
                               const std::function<void(const QVariant&)>& result = nullptr) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void reload(bool ignoreCache) = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual double zoomFactor() const = 0;
    // The page printed by the engine (with its print style sheet) on pages of
    // the layout; done gets the PDF file's bytes, empty when it failed.
    virtual void printToPdf(const QPageLayout& layout, const std::function<void(const QByteArray&)>& done) = 0;
    // Asks the page to close (its unload handlers run); closed() follows.
    // force: close at once.
    virtual void requestClose(bool force) = 0;
};

class WebViewFactory
{
public:
    virtual ~WebViewFactory() = default;
    // Called before the first view.
    virtual void configure(const WebEngineSettings& settings) = 0;
    virtual WebPageView* createView(QWidget* parent, const WebPageHooks& hooks) = 0;
};

#define RamiflowWebViewFactory_iid "io.github.ramiflow.WebViewFactory/4"
Q_DECLARE_INTERFACE(WebViewFactory, RamiflowWebViewFactory_iid)
