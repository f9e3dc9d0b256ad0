/*
 * Judges a proxy by one GET request: the reply is awaited in a nested event loop that ends when
 * the reply finishes or the timer fires, and its status is then weighed.
 */
#include "ProxyCheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "CloudRequest.h"
#include "JXVersion.h"

namespace ProxyCheck {

QUrl homePage()
{
    return QUrl(JXVersion::s_homePage);
}

bool reaches(const QNetworkProxy& proxy, const QUrl& url, int timeoutMs)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    QNetworkAccessManager manager;
    manager.setProxy(proxy);
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form);
    // A redirect answer already proves the connection, so it is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A reply that has already finished would leave the loop waiting for the timer.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    bool ok = false;
    if (reply->isFinished()) {
        const QNetworkReply::NetworkError error = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool proxyError = error >= QNetworkReply::ProxyConnectionRefusedError
                                && error <= QNetworkReply::UnknownProxyError;
        const int code = status.isValid() ? status.toInt() : 0;
        // Other statuses count as reached, 404 included; 407, 502 and 504 may come from the proxy
        // itself.
        ok = !proxyError && code > 0 && code != 407 && code != 502 && code != 504;
    } else {
        reply->abort();
    }
    return ok;
}

} // namespace ProxyCheck
