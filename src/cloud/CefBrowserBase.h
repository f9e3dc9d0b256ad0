#pragma once
// The widget that hosts one embedded browser. The browser is made the first
// time the widget is shown, with the widget's page address; its client
// (CefViewHandler) is wired to the concrete view by view type. The web engine
// itself is in the web view plugin, loaded when the first browser is made.
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>

class CefBridge;
class CefViewHandler;
class QLabel;
class QPageLayout;
class WebPageView;
class WebViewFactory;

class CefBrowserBase : public QWidget
{
    Q_OBJECT
public:
    // viewType 1-18; placement: the main window (the user record is read
    // through it) or the dialog that holds the view.
    CefBrowserBase(QWidget* parent, QWidget* placement, int viewType, const QString& address);
    ~CefBrowserBase() override;

    int viewType() const { return m_type; }
    QWidget* placement() const { return m_placement; }
    // The page address; after the browser is made it carries the theme parameter.
    QString address() const { return m_address; }
    QPoint parentPosition() const { return m_parentPos; }
    QSize parentSize() const { return m_parentSize; }
    CefViewHandler* client() const { return m_client; }
    // Null until the browser is made, or when the web engine cannot start.
    WebPageView* webView() const { return m_view; }
    QUrl currentUrl() const;
    bool isBridgeExposed() const;

    void loadUrl(const QString& address);
    // Runs the script in the page's main frame; nothing before the browser exists.
    void runJavaScript(const QString& script);
    void runJavaScript(const QString& script, const std::function<void(const QVariant&)>& result);
    // The page printed by the engine to a PDF file (the page's print style
    // sheet on pages of the layout); done gets its bytes, empty without a
    // browser or when printing failed.
    void printToPdf(const QPageLayout& layout, const std::function<void(const QByteArray&)>& done);
    // Page zoom, at most 4 (at least 0.25, the engine's limit).
    void setZoomFactor(double factor);
    double zoomFactor() const;
    // The browser library's zoom level of a factor: ln f / ln 1.2.
    static double zoomLevel(double factor);
    bool hasBrowserHost() const { return m_view != nullptr; }
    // The keyboard focus to the page itself (the view when it has no page).
    void focusBrowser();
    bool hasMainFrame() const { return m_view != nullptr; }
    // The page shown for a failed load (never bound to the bridge).
    void showErrorPage(const QString& html);
    // The next finished download comes from the view's own export command.
    void expectExportDownload() { m_exportDownload = true; }
    bool takeExportDownload();

    // The address with the skin's theme parameter appended once.
    static QString withThemeParameter(const QString& address, bool dark);

    // Whether a page at url may use the bridge in this view: the program's
    // own page folders for its local tool pages, the service hosts of the
    // endpoint table otherwise.
    virtual bool isBridgeOrigin(const QUrl& url) const;
    static bool isLocalToolType(int viewType);
    static QStringList localPageFolders();
    static bool isLocalPage(const QUrl& url);
    // An https address (or http on this computer) of an endpoint-table host or
    // one of its subdomains.
    static QStringList allowedHosts();
    static bool isAllowedUrl(const QUrl& url);
    static bool isAllowedAddress(const QString& address);
    // Whether the view's user data may carry the access token.
    static bool sendsToken(int viewType);

    // A page's bridge call; dropped unless the page is a bridge origin of
    // this view and the view type takes the message.
    void receiveMessage(const QString& name, const QStringList& args);
    // The render side's "Web_file_layout" text (the last pushed or stored).
    QString layoutText() const { return m_layoutText; }
    void setLayoutText(const QString& text) { m_layoutText = text; }

    // Asks the page to close; the view forgets its browser when it has.
    void closeBrowser(bool force);

    // The plugin's file and the folders searched for it: beside the program,
    // the installed library folder and, for programs of the build tree, the
    // build folder.
    static QString pluginFileName();
    static QStringList pluginFolders();
    // Loads the plugin on first call; null (and the reason in errorText) when
    // it is missing or broken.
    static WebViewFactory* factory(QString* errorText = nullptr);
    // Why the web engine may not start for this user: it ends the whole
    // process when run as root with its sandbox on. Empty when it may start.
    static QString sandboxRefusal(unsigned int effectiveUser, const QByteArray& sandboxDisabled,
                                  const QByteArray& engineFlags);
    // The same for this process's user and environment.
    static QString sandboxRefusal();
    // Starts loading the web engine's libraries beside the GUI thread, for a
    // user's command that is about to show a web view (nothing when the engine
    // may not start).
    static void loadEngineAhead();
    // The engine's flags: those of the environment and the program's own.
    static QByteArray engineFlags(const QByteArray& environment);
    // The heap settings (GLIBC_TUNABLES) the engine's helper processes start
    // with: those of the environment, and large blocks given back to the
    // system when freed unless the environment sets that itself.
    static QByteArray helperTunables(const QByteArray& environment);
    // Loads the web engine's libraries off the GUI thread once; done runs on
    // the GUI thread when they are in.
    static void preloadEngine(const std::function<void()>& done);
    // Whether that load is still going on.
    static bool engineLoading();

public slots:
    void home();
    void goBack();
    void goForward();
    void refresh();
    void refresh(bool isLogin);
    void reloadIgnoreCookie();

protected:
    // Whether a navigation may go on; by default web pages and the program's
    // own local pages.
    virtual bool acceptsNavigation(const QUrl& url, bool mainFrame) const;
    // Whether the page stays loaded while the view is hidden (frozen, it uses
    // no processor); false lets it go until the view is shown again.
    virtual bool keepsHiddenPage() const { return true; }
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

signals:
    // The browser was made (it is made after the view is first shown).
    void browserReady();

private:
    void createBrowser();
    // startApart: a first start of the engine returns to the event loop
    // before the view is made.
    void attachEngine(bool startApart = false);
    QString pageScriptFor(const QUrl& url) const;
    void browserGone();

    QPoint m_parentPos;
    QSize m_parentSize;
    QString m_address;
    int m_type = 0;
    QPointer<QWidget> m_placement;
    CefViewHandler* m_client = nullptr;
    WebPageView* m_view = nullptr;
    CefBridge* m_bridge = nullptr;
    QLabel* m_missing = nullptr;
    QString m_refusal;
    QString m_layoutText;
    bool m_exportDownload = false;

    friend class CefGeneralView;
};
