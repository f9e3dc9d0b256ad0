#include "CloudFailure.h"

#include <QNetworkReply>

CloudFailure CloudFailure::of(const QNetworkReply* reply)
{
    if (!reply)
        return CloudFailure(Kind::Other);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    if (status > 0 && (status < 200 || status >= 300))
        return CloudFailure(Kind::Status, status,
                            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    switch (error) {
    case QNetworkReply::NoError:
        return CloudFailure(status > 0 ? Kind::None : Kind::Other);
    // A transfer time-out and the end of a wait both abort the reply.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return CloudFailure(Kind::TimedOut);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
        return CloudFailure(Kind::NoConnection, 0, reply->errorString());
    default:
        return CloudFailure(Kind::Other, 0, reply->errorString());
    }
}

QString CloudFailure::describe(const QString& service) const
{
    switch (m_kind) {
    case Kind::None:
        return QString();
    case Kind::Status:
        return m_detail.isEmpty() ? tr("The %1 answered with HTTP status %2.").arg(service).arg(m_status)
                                  : tr("The %1 answered with HTTP status %2 (%3).").arg(service).arg(m_status).arg(m_detail);
    case Kind::TimedOut:
        return tr("The %1 did not answer in time.").arg(service);
    case Kind::NoConnection:
        return tr("There is no connection to the %1 (%2).").arg(service, m_detail);
    case Kind::Unreadable:
        return tr("The answer of the %1 could not be read.").arg(service);
    case Kind::Cancelled:
        return tr("The transfer was cancelled.");
    case Kind::Other:
        break;
    }
    return m_detail.isEmpty() ? tr("The %1 did not answer.").arg(service)
                              : tr("The request to the %1 failed (%2).").arg(service, m_detail);
}
