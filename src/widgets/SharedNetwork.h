#pragma once
// The process-wide network access manager every request goes through, and the
// reply cap that every manager of the web services applies.
#include <QNetworkAccessManager>
#include <QNetworkRequest>

class QNetworkReply;

QNetworkAccessManager* sharedNetworkAccessManager();

namespace ReplyCap {
// The request attribute that names the most bytes its reply may bring (a
// qint64; 0 for no cap, for replies streamed to disk).
constexpr QNetworkRequest::Attribute Attribute = QNetworkRequest::Attribute(QNetworkRequest::User + 71);
// What an answer of a web service (JSON, a small form) may bring by default.
constexpr qint64 AnswerBytes = 1 << 20;
// A reply growing past maxBytes (or announcing more) is aborted and marked.
void limit(QNetworkReply* reply, qint64 maxBytes);
bool exceeded(const QNetworkReply* reply);
// The cap the reply was given; 0 without one.
qint64 capOf(const QNetworkReply* reply);
// The user's message for a reply that was cut off.
QString message(qint64 maxBytes);
} // namespace ReplyCap

// A manager that caps each reply: at the request's ReplyCap::Attribute, else
// at the manager's default.
class CappedNetworkAccessManager : public QNetworkAccessManager
{
public:
    explicit CappedNetworkAccessManager(QObject* parent = nullptr, qint64 defaultCap = ReplyCap::AnswerBytes)
        : QNetworkAccessManager(parent), m_defaultCap(defaultCap)
    {
    }
    qint64 defaultCap() const { return m_defaultCap; }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoing) override;

private:
    qint64 m_defaultCap;
};
