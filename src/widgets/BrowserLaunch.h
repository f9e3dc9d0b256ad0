#pragma once
// Opening a web page in the desktop's browser. When no browser can be started
// the user is told so and shown the address, with a button that copies it.
class QUrl;
class QWidget;

// True when the browser took the address.
bool openInBrowser(QWidget* parent, const QUrl& url);
