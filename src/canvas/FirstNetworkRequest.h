#pragma once
// The start-up usage report, sent from the cloud manager's worker thread
// through a network manager of its own.
#include <QObject>
#include <QUrl>

class FirstNetworkRequest : public QObject
{
    Q_OBJECT
public:
    FirstNetworkRequest(const QUrl& url, bool signedIn, int firstUseDay)
        : m_url(url), m_signedIn(signedIn), m_firstUseDay(firstUseDay)
    {
    }
    // The longest wait for the report's reply.
    static int s_timeoutMs;

public slots:
    void startSendInfoRequest();

signals:
    // The reply's HTTP status (0 when none came).
    void replyFinished(int status);

private:
    QUrl m_url;
    bool m_signedIn = false;
    int m_firstUseDay = 0;
};
