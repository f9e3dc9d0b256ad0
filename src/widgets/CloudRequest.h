#pragma once
// How requests to the product's web services are built and how their replies
// are judged, in one place. Values are always percent-encoded and the token
// travels only in the Authorization header, never in an address.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

class QHttpMultiPart;
class QNetworkRequest;

namespace CloudRequest {

// The product version that requests report ("&ver=", "version").
inline constexpr const char* kVersion = "10.0.2";

using Pairs = QList<QPair<QString, QString>>;

enum class Content { Form, Json, Octet, Multipart };

// "api/oss/" in a home-market build, else "api/aws/".
QString storageSegment();
// base + path, then the pairs as the query; keys and values percent-encoded.
// Empty when the base is empty.
QUrl address(const QString& base, const QString& path, const Pairs& query = {});
// The pairs as an "application/x-www-form-urlencoded" body.
QByteArray formBody(const Pairs& pairs);
// A request to the product's services: the content type, "X-Requested-With"
// and, when token is not null, "Authorization: Bearer <token>" (an empty
// token still sends the header).
QNetworkRequest build(const QUrl& url, Content content, const QString& token = QString());
// A request to other services (object storage, drives): the content type only.
QNetworkRequest buildForeign(const QUrl& url, Content content);
QByteArray contentType(Content content);

// The reply read once: status code (0 without an HTTP reply), network error,
// body, and the envelope {"status", "data", "msg"} when the body is JSON.
struct Verdict
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
    QJsonDocument json;
    bool parsed = false;
    bool success = false; // "status" is exactly "success"
    bool tooLarge = false; // cut off at its cap (see ReplyCap); errorText says so
    QJsonValue data;
    QString msg;
    // No network error and a JSON envelope that says "success".
    bool ok() const { return error == QNetworkReply::NoError && parsed && success; }
};
// Why a request failed, as one number for the callers' signals: an HTTP
// status, or one of these (outside the HTTP range).
enum Failure : int {
    FailNoConnection = 0,  // no HTTP answer
    FailNoReply = 20000,   // the request ended without any reply
    FailUnreadable = 20001, // an answer that is not the service's JSON
    FailRefused = 20002,   // a readable answer that does not say "success"
    FailTimedOut = 20003,  // no answer in time
    FailTooLarge = 20004,  // an answer cut off at its size cap
};
// The one reading of how a reply's transfer ended, before its body is looked
// at: an HTTP status outside 2xx, FailTooLarge, FailTimedOut (a transfer
// time-out, or the abort at the end of waitFor), FailNoConnection (no HTTP
// answer); the status (2xx) when the transfer went well.
int transferFailureOf(int status, QNetworkReply::NetworkError error, bool tooLarge);
int transferFailureOf(const QNetworkReply* reply);
// The failure of a reply with the JSON envelope: transferFailureOf, then
// FailUnreadable or FailRefused; the status (2xx) when the verdict is ok().
int failureOf(const Verdict& verdict);
// What the user is told of a failure (a Failure or an HTTP status); empty for
// a success status. A refused answer's own message (msg) is added.
QString failureText(int failure, const QString& msg = QString());

// Reads the whole reply (nothing of one cut off at its cap) and hands it to deleteLater.
Verdict judge(QNetworkReply* reply);
// Judges the envelope of a body alone.
void parseEnvelope(Verdict& verdict);

// Waits in a local event loop until the reply finishes; a reply still running
// after limitMs is aborted (so the wait always ends). False when it was aborted.
bool waitFor(QNetworkReply* reply, int limitMs = 60000);

// The envelope's "data" of a parsed reply.
QJsonValue dataOf(const QJsonDocument& reply);

// The one multipart form of the object-storage uploads (boundary JXATA170414):
// the fields in the caller's order, then the file part. The file name loses
// quotes and line breaks.
QHttpMultiPart* multipartForm(const Pairs& fields, const QString& fileName, const QString& mime,
                              const QByteArray& bytes);

} // namespace CloudRequest

// The MIME type of an upload part by the file suffix (any case); "text/html"
// for anything unknown.
QString mimeTypeForSuffix(const QString& suffix);

// The information box of a failed request, with no parent and one OK button.
// No firewall rules are set up on this system, so the caller's text is shown.
void showNetworkError(const QString& title, const QString& text);
