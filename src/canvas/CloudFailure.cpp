/*
 * Turns the outcome of a network transfer into one failure kind with a status and a detail, and
 * that into a sentence for the user. Both forms of of() get a transfer code from CloudRequest and
 * pass it to ofTransfer, so a raw reply and a judged one are classified alike. The verdict form
 * then also checks the JSON envelope. describe() works from the stored values alone and needs no
 * reply any more.
 */
#include "CloudFailure.h"

#include "CloudRequest.h"
#include "SharedNetwork.h"

#include <QNetworkReply>

namespace {
// Errors outside this list, such as a failed TLS handshake, are reported as Other with their error
// text.
bool lostConnection(QNetworkReply::NetworkError error)
{
    switch (error) {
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
        return true;
    default:
        return false;
    }
}

CloudFailure ofTransfer(int failure, int status, QNetworkReply::NetworkError error, const QString& reason,
                        const QString& errorText, const QString& tooLargeText)
{
    using Kind = CloudFailure::Kind;
    // The four named codes are handled first; whatever remains is taken as an HTTP status.
    switch (failure) {
    case CloudRequest::FailTooLarge:
        return CloudFailure(Kind::TooLarge, status, tooLargeText);
    case CloudRequest::FailTimedOut:
        return CloudFailure(Kind::TimedOut);
    case CloudRequest::FailNoConnection:
        // Without a network error the detail stays empty, so describe() falls back to saying that
        // the service did not answer.
        return CloudFailure(lostConnection(error) ? Kind::NoConnection : Kind::Other, 0,
                            error == QNetworkReply::NoError ? QString() : errorText);
    case CloudRequest::FailNoReply:
        return CloudFailure(Kind::Other);
    default:
        break;
    }
    // Only 2xx passes: 404 becomes a Status failure with its reason phrase, and so does a redirect
    // such as 302.
    if (failure < 200 || failure > 299)
        return CloudFailure(Kind::Status, failure, reason);
    if (error == QNetworkReply::NoError)
        return CloudFailure();
    // A 2xx status can still come with a network error, for example when the connection closes in
    // mid-body, and that counts as a failure.
    return CloudFailure(lostConnection(error) ? Kind::NoConnection : Kind::Other, 0, errorText);
}
} // namespace

CloudFailure CloudFailure::of(const QNetworkReply* reply)
{
    if (!reply)
        return CloudFailure(Kind::Other);
    return ofTransfer(CloudRequest::transferFailureOf(reply),
                      reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(),
                      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), reply->errorString(),
                      ReplyCap::message(ReplyCap::capOf(reply)));
}

CloudFailure CloudFailure::of(const CloudRequest::Verdict& verdict)
{
    // A verdict has no reason phrase, so its Status sentence shows the number alone. Its errorText
    // serves both as the network text and as the too-large text.
    const CloudFailure transfer =
        ofTransfer(CloudRequest::transferFailureOf(verdict.status, verdict.error, verdict.tooLarge), verdict.status,
                   verdict.error, QString(), verdict.errorText, verdict.errorText);
    // The transfer is judged before the envelope, so an HTTP 500 with an HTML body is reported as
    // status 500 and not as unreadable.
    if (transfer.failed())
        return transfer;
    if (!verdict.parsed)
        return unreadable();
    // The service's own message is cut to 300 characters. This kind is not what refused() tests,
    // which looks for a Status of 4xx.
    if (!verdict.success)
        return CloudFailure(Kind::Refused, verdict.status, verdict.msg.trimmed().left(300));
    return CloudFailure();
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
        // One arg call fills both places, so a "%2" inside the service name is not taken for a
        // placeholder.
        return tr("There is no connection to the %1 (%2).").arg(service, m_detail);
    case Kind::Unreadable:
        return tr("The answer of the %1 could not be read.").arg(service);
    case Kind::TooLarge:
        return m_detail.isEmpty() ? tr("The answer of the %1 was too large to be read.").arg(service) : m_detail;
    case Kind::Refused:
        return m_detail.isEmpty() ? tr("The %1 refused the request.").arg(service)
                                  : tr("The %1 refused the request: %2").arg(service, m_detail);
    case Kind::Cancelled:
        return tr("The transfer was cancelled.");
    case Kind::Other:
        break;
    }
    return m_detail.isEmpty() ? tr("The %1 did not answer.").arg(service)
                              : tr("The request to the %1 failed (%2).").arg(service, m_detail);
}
