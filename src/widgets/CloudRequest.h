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
