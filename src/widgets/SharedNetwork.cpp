/*
 * Hands out one shared network manager and caps how much a reply may bring. createRequest attaches
 * the cap to each new reply, and signal handlers then abort the reply once its announced or
 * received size is too large. The cap and the cut-off mark travel as dynamic properties on the
 * reply, where capOf and exceeded read them.
 */
#include "SharedNetwork.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkReply>
#include <QPointer>

QNetworkAccessManager* sharedNetworkAccessManager()
{
    // The manager is a child of qApp and dies with it; the QPointer then turns null, so a later
    // call creates a new one instead of returning a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new CappedNetworkAccessManager(qApp);
    return manager;
}

namespace ReplyCap {

namespace {
const char* const CapProperty = "rfReplyCap";
const char* const ExceededProperty = "rfReplyTooLarge";

void cut(QNetworkReply* reply)
{
    if (reply->property(ExceededProperty).toBool())
        return;
    // Marked before abort(), which emits finished() at once: handlers of that signal already see
    // exceeded() as true.
    reply->setProperty(ExceededProperty, true);
    reply->abort();
}
} // namespace

void limit(QNetworkReply* reply, qint64 maxBytes)
{
    if (!reply || maxBytes <= 0)
        return;
    reply->setProperty(CapProperty, maxBytes);
    // Nothing is buffered past the cap: the reply is cut as it grows.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        bool ok = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && announced > maxBytes)
            cut(reply);
    });
    // What waits unread is checked as it arrives (progress signals come at most a few
    // times a second); the total also counts what a streaming reader took.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            cut(reply);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64) {
        if (received > maxBytes)
            cut(reply);
    });
}

bool exceeded(const QNetworkReply* reply)
{
    return reply && reply->property(ExceededProperty).toBool();
}

qint64 capOf(const QNetworkReply* reply)
{
    return reply ? reply->property(CapProperty).toLongLong() : 0;
}

QString message(qint64 maxBytes)
{
    return QCoreApplication::translate("ReplyCap",
                                       "The service's answer was larger than the %1 such an answer may be, "
                                       "so it was not read.")
        .arg(QLocale().formattedDataSize(maxBytes, 0));
}

} // namespace ReplyCap

QNetworkReply* CappedNetworkAccessManager::createRequest(Operation op, const QNetworkRequest& request,
                                                         QIODevice* outgoing)
{
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, outgoing);
    const QVariant asked = request.attribute(ReplyCap::Attribute);
    // An attribute of 0 is valid and reaches limit(), which then sets no cap; only a missing
    // attribute takes the default.
    ReplyCap::limit(reply, asked.isValid() ? asked.toLongLong() : m_defaultCap);
    return reply;
}
