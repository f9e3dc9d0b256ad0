#pragma once
// What the File menu's pages ask of the web views: a view of a service page.
#include <QString>

class QWidget;

class WebViewsForFileMenu
{
public:
    virtual ~WebViewsForFileMenu() = default;
    // A web view of the service page at address (a child of the window that
    // follows the sign-in); null when the address is not a trusted one.
    virtual QWidget* makeWebView(int type, const QString& address) = 0;
};
