#pragma once
// A web page of the File menu (cloud documents, gallery, cloud open and save
// pages). Only addresses of the endpoint table's hosts load, and only those
// pages see the program's web bridge. The web engine itself is in the web view
// plugin, loaded when the first page is made.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class MainWindow;
class QLabel;
class WebBridge;
class WebPageView;
class WebViewFactory;

class CefGeneralView : public QWidget
{
    Q_OBJECT
public:
    // type: 2 cloud documents / cloud save, 3 gallery, 4 cloud open.
    CefGeneralView(QWidget* parent, MainWindow* owner, int type, const QString& address);
    ~CefGeneralView() override;

    int viewType() const { return m_type; }
    QString address() const { return m_address; }
    // Null when the web view plugin could not be loaded; the view then says so.
    WebPageView* webView() const { return m_view; }
    QUrl currentUrl() const;
    bool isBridgeExposed() const;

    // Hosts of the service addresses in the endpoint table.
    static QStringList allowedHosts();
    // An https address (or http on this computer) whose host is an allowed
    // host or one of its subdomains.
    static bool isAllowedAddress(const QString& address);
    static bool isAllowedUrl(const QUrl& url);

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

    // Hands the document's save name to the page (cloud save page).
    void sendFileNameToPage(const QString& fileName);
    void runJavaScript(const QString& script);

public slots:
    // Loads the page again after a sign-in or sign-out.
    void refresh(bool signedIn);
    void loadUrl(const QString& address);

private:
    void updateChannel(const QUrl& url);

    QPointer<MainWindow> m_owner;
    int m_type = 0;
    QString m_address;
    WebPageView* m_view = nullptr;
    QLabel* m_missing = nullptr;
    WebBridge* m_bridge = nullptr;
};

// What a page of an allowed origin may ask of the program.
class WebBridge : public QObject
{
    Q_OBJECT
public:
    explicit WebBridge(CefGeneralView* view);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name);
public slots:
    QString currentFileName() const { return m_fileName; }
    int viewType() const;
signals:
    void fileNameChanged(const QString& name);
private:
    CefGeneralView* m_view;
    QString m_fileName;
};
