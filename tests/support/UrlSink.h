#pragma once
#include <QList>
#include <QObject>
#include <QUrl>

// Receives what the program opens in the desktop's browser, once set as the
// scheme's handler: QDesktopServices::setUrlHandler(scheme, &sink, "open").
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
