#pragma once
// A download that grows past its limit is aborted; the reply then says so.
#include <QNetworkReply>
#include <QPointer>

inline void limitReplySize(QNetworkReply* reply, qint64 maxBytes)
{
    QPointer<QNetworkReply> guarded(reply);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [guarded, maxBytes](qint64 received, qint64) {
        if (received > maxBytes && guarded) {
            guarded->setProperty("rfTooLarge", true);
            guarded->abort();
        }
    });
}

inline bool replyWasTooLarge(const QNetworkReply* reply)
{
    return reply && reply->property("rfTooLarge").toBool();
}
