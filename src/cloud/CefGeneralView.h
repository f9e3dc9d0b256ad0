#pragma once
// A web page of the service (cloud documents, gallery, cloud open and save
// pages, sign-in, account centre). Only addresses of the endpoint table's
// hosts load, and only those pages see the program's web bridge.
#include <QByteArray>
#include <QPointer>
#include <QString>

#include "CefBrowserBase.h"

class MainWindow;

class CefGeneralView : public CefBrowserBase
{
    Q_OBJECT
public:
    // type: 1 sign-in, 2 cloud documents / cloud save, 3 gallery, 4 cloud open, 9 account centre.
    CefGeneralView(QWidget* parent, MainWindow* owner, int type, const QString& address);
    ~CefGeneralView() override;

    // Hands the document's save name to the page (cloud save page).
    void sendFileNameToPage(const QString& fileName);
    // Runs the script only while the page is one of the service's.
    void runJavaScript(const QString& script);

    // Refuses addresses outside the endpoint table's hosts.
    void loadUrl(const QString& address);

signals:
    void viewFinished();
    void isLoadViewErro();

public slots:
    // Loads the page's own address again after a sign-in or sign-out.
    void refresh(bool signedIn);
    // Stores the page's three layout values ("a@b@c").
    void updateLayout(const QString& layout);
    void viewLoadFinish();
    void cefViewLoadErro();

protected:
    bool acceptsNavigation(const QUrl& url, bool mainFrame) const override;

private:
    QPointer<MainWindow> m_owner;
    CefBridge* bridge() const { return m_bridge; }
};
