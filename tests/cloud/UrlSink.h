#pragma once
// Receives the addresses the desktop would open (QDesktopServices::setUrlHandler).
#include <QList>
#include <QObject>
#include <QUrl>

class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};
