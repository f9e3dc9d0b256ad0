#pragma once
// What went wrong with a reply of a cloud service, said in words a user can
// act on: the HTTP status, a time-out, no connection, or an unreadable answer.
// The reading itself is CloudRequest's (transferFailureOf), shared by every caller.
#include <QCoreApplication>
#include <QString>

class QNetworkReply;
namespace CloudRequest {
struct Verdict;
}

class CloudFailure
{
    Q_DECLARE_TR_FUNCTIONS(CloudFailure)
public:
    enum class Kind { None, Status, TimedOut, NoConnection, Unreadable, TooLarge, Refused, Cancelled, Other };

    CloudFailure() = default;
    explicit CloudFailure(Kind kind, int status = 0, const QString& detail = QString())
        : m_kind(kind), m_status(status), m_detail(detail)
    {
    }

    // The failure of a finished reply; None for a 2xx answer without a network error.
    static CloudFailure of(const QNetworkReply* reply);
    // The failure of a reply judged with its JSON envelope (an answer that is
    // not JSON, or does not say "success", fails too).
    static CloudFailure of(const CloudRequest::Verdict& verdict);
    static CloudFailure unreadable() { return CloudFailure(Kind::Unreadable); }
    static CloudFailure timedOut() { return CloudFailure(Kind::TimedOut); }
    static CloudFailure cancelled() { return CloudFailure(Kind::Cancelled); }

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    bool failed() const { return m_kind != Kind::None; }
    // The service refused the request itself (HTTP 4xx): asking again with new
    // credentials may help; a time-out, a lost connection or a 5xx will not.
    bool refused() const { return m_kind == Kind::Status && m_status >= 400 && m_status < 500; }
    // One sentence naming what failed, for the named service ("the storage service").
    QString describe(const QString& service) const;

private:
    Kind m_kind = Kind::None;
    int m_status = 0;
    QString m_detail;
};
