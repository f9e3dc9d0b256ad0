/*
 * Builds requests to the service and turns their replies into one verdict and one message for the
 * user. A caller makes the address, wraps it with build, sends it, may block in waitFor, and hands
 * the reply to judge, which reads the JSON envelope. failureOf reduces the verdict to one number,
 * a 2xx status or a failure, and failureText puts that into words. judge schedules the reply's
 * deletion, so the reply must not be kept for later use.
 */
#include "CloudRequest.h"

#include "SharedNetwork.h"

#include "CustomMsgBox.h"
#include "JXVersion.h"
#include "SensitiveData.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMessageBox>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace CloudRequest {

QString storageSegment()
{
    return JXVersion::s_langPackingID == 4 ? QStringLiteral("api/oss/") : QStringLiteral("api/aws/");
}

namespace {
QByteArray encodedPairs(const Pairs& pairs)
{
    QByteArray out;
    for (const auto& pair : pairs) {
        if (!out.isEmpty())
            out += '&';
        // Encoding both halves leaves & and = as separators only: the pair (a b, c&d) becomes
        // a%20b=c%26d.
        out += QUrl::toPercentEncoding(pair.first) + '=' + QUrl::toPercentEncoding(pair.second);
    }
    return out;
}
} // namespace

QUrl address(const QString& base, const QString& path, const Pairs& query)
{
    // Without a configured base the result is an empty, invalid address rather than a bare path.
    if (base.isEmpty())
        return QUrl();
    QUrl url(SensitiveData::join(base, path), QUrl::TolerantMode);
    // The pairs are already percent-encoded ASCII, so Latin-1 loses nothing and strict parsing has
    // nothing to repair.
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(encodedPairs(query)), QUrl::StrictMode);
    return url;
}

QByteArray formBody(const Pairs& pairs)
{
    return encodedPairs(pairs);
}

QByteArray contentType(Content content)
{
    switch (content) {
    case Content::Json: return QByteArrayLiteral("application/json");
    case Content::Octet: return QByteArrayLiteral("application/octet-stream");
    case Content::Multipart: return QByteArrayLiteral("multipart/form-data; boundary=JXATA170414");
    case Content::Form: break;
    }
    return QByteArrayLiteral("application/x-www-form-urlencoded");
}

// Carries neither the bearer token nor the X-Requested-With header; build adds those on top.
QNetworkRequest buildForeign(const QUrl& url, Content content)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType(content));
    return request;
}

QNetworkRequest build(const QUrl& url, Content content, const QString& token)
{
    QNetworkRequest request = buildForeign(url, content);
    request.setRawHeader("X-Requested-With", "XMLHttpRequest");
    // A null token means no header at all, while an empty one that is not null still sends the
    // header with nothing after Bearer.
    if (!token.isNull())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return request;
}

// Needs verdict.body to be filled. JSON that is not an object still counts as parsed, but its
// envelope is empty, so success is false and msg is empty.
void parseEnvelope(Verdict& verdict)
{
    QJsonParseError error{};
    verdict.json = QJsonDocument::fromJson(verdict.body, &error);
    verdict.parsed = error.error == QJsonParseError::NoError && !verdict.json.isNull();
    const QJsonObject envelope = verdict.json.object();
    verdict.success = envelope.value(QStringLiteral("status")).toString() == QLatin1String("success");
    verdict.data = envelope.value(QStringLiteral("data"));
    verdict.msg = envelope.value(QStringLiteral("msg")).toString();
}

Verdict judge(QNetworkReply* reply)
{
    Verdict verdict;
    if (!reply)
        return verdict;
    verdict.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    verdict.error = reply->error();
    verdict.errorText = reply->errorString();
    // Deletion waits for the event loop, so the reads below still work.
    reply->deleteLater();
    // An oversized reply returns before its body is read, leaving parsed and success at their
    // defaults.
    if (ReplyCap::exceeded(reply)) {
        verdict.tooLarge = true;
        verdict.errorText = ReplyCap::message(ReplyCap::capOf(reply));
        return verdict;
    }
    verdict.body = reply->readAll();
    parseEnvelope(verdict);
    return verdict;
}

int transferFailureOf(int status, QNetworkReply::NetworkError error, bool tooLarge)
{
    // The order decides which cause is named. Size comes first, so such a reply is not reported as
    // cancelled or by its status. An HTTP status such as 404 then wins over the network error Qt
    // sets with it. A reply that got status 200 but was aborted midway is still a timeout, and
    // status 0 is left to mean that no answer came.
    if (tooLarge)
        return FailTooLarge;
    if (status > 0 && (status < 200 || status > 299))
        return status;
    // Our own aborts (waitFor's limit) end a reply as cancelled.
    if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
        return FailTimedOut;
    if (status == 0)
        return FailNoConnection;
    return status;
}

int transferFailureOf(const QNetworkReply* reply)
{
    if (!reply)
        return FailNoReply;
    return transferFailureOf(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(),
                             ReplyCap::exceeded(reply));
}

int failureOf(const Verdict& verdict)
{
    const int transfer = transferFailureOf(verdict.status, verdict.error, verdict.tooLarge);
    // Passes transport failures on, which works only while the Fail codes lie outside 200 to 299.
    if (transfer < 200 || transfer > 299)
        return transfer;
    // A 2xx status is not enough: a 204 with an empty body ends here as unreadable, and a 200
    // whose envelope lacks the status success is refused below.
    if (!verdict.parsed)
        return FailUnreadable;
    if (!verdict.success)
        return FailRefused;
    return verdict.status;
}

QString failureText(int failure, const QString& msg)
{
    switch (failure) {
    case FailNoConnection:
    case FailNoReply:
        return QCoreApplication::translate(
            "CloudRequest", "Connection error.\n\nPlease check your network connection or firewall settings.");
    case FailUnreadable:
        return QCoreApplication::translate("CloudRequest",
                                           "The service's answer could not be read.\n\nPlease try again later.");
    // The only failure that uses msg; the service's own words are trimmed and cut to 300
    // characters to keep the message box small.
    case FailRefused:
        if (msg.trimmed().isEmpty())
            return QCoreApplication::translate("CloudRequest",
                                               "The service did not carry out the request.\n\nPlease try again later.");
        return QCoreApplication::translate("CloudRequest", "The service did not carry out the request:")
               + QLatin1Char(' ') + msg.trimmed().left(300);
    case FailTimedOut:
        return QCoreApplication::translate("CloudRequest", "The service did not answer in time.\n\nPlease check your "
                                                           "network connection and try again.");
    case FailTooLarge:
        return QCoreApplication::translate("CloudRequest", "The service's answer was larger than such an answer may "
                                                           "be, so it was not read.\n\nPlease try again later.");
    default:
        break;
    }
    // Success has no text, so an empty result means there is nothing to show.
    if (failure >= 200 && failure <= 299)
        return QString();
    return QCoreApplication::translate("CloudRequest", "The service answered with an error.") + QStringLiteral("\n\n")
           + QCoreApplication::translate("CloudRequest", "Status code %1").arg(failure);
}

// Blocks in a nested event loop until the reply finishes, is destroyed or the limit passes. Other
// events run meanwhile, so the caller's objects can change during the call. True does not promise
// that the reply still exists, since its destruction also ends the wait with true.
bool waitFor(QNetworkReply* reply, int limitMs)
{
    if (!reply)
        return false;
    QPointer<QNetworkReply> guard(reply);
    // A finished reply will not emit finished again, so without this test the loop would run to
    // the limit.
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs);
    loop.exec();
    // The guard turns null if the reply was deleted during the loop, so a dead reply is neither
    // asked nor aborted.
    if (guard && !guard->isFinished()) {
        guard->abort();
        return false;
    }
    return true;
}

QJsonValue dataOf(const QJsonDocument& reply)
{
    return reply.object().value(QStringLiteral("data"));
}

// Puts the plain fields first and the file last, under the name file. The form has no parent, so
// the caller owns it and must keep it until the upload is finished. Field names go into the header
// unescaped and must hold no quotes or line breaks.
QHttpMultiPart* multipartForm(const Pairs& fields, const QString& fileName, const QString& mime,
                              const QByteArray& bytes)
{
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Has to equal the boundary in contentType, which goes into the request header separately; if
    // they differ, the receiver cannot split the parts.
    form->setBoundary(QByteArrayLiteral("JXATA170414"));
    for (const auto& field : fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=\"" + field.first.toUtf8() + '"');
        part.setBody(field.second.toUtf8());
        form->append(part);
    }
    QByteArray safeName = fileName.toUtf8();
    // A quote or line break would end the header value early, so a"b.png is sent as a_b.png.
    safeName.replace('"', '_').replace('\r', '_').replace('\n', '_');
    QHttpPart file;
    file.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"" + safeName + '"');
    file.setRawHeader("Content-Type", mime.toUtf8());
    file.setBody(bytes);
    form->append(file);
    return form;
}

} // namespace CloudRequest

// Expects the suffix without its dot and ignores case: PNG gives image/png, while .png matches no
// row and falls through to text/html, as does an empty suffix.
QString mimeTypeForSuffix(const QString& suffix)
{
    static const struct
    {
        const char* suffix;
        const char* type;
    } table[] = {
        {"svg", "image/svg+xml"}, {"xml", "text/xml"},   {"png", "image/png"}, {"jpeg", "image/jpeg"},
        {"jpg", "image/jpg"},     {"tiff", "image/tiff"}, {"tif", "image/tif"}, {"gif", "image/gif"},
        {"bmp", "image/bmp"},     {"ppm", "image/ppm"},  {"pgm", "image/ppm"}, {"pbm", "image/ppm"},
        {"json", "application/json"},
    };
    const QString lower = suffix.toLower();
    for (const auto& row : table)
        if (lower == QLatin1String(row.suffix))
            return QString::fromLatin1(row.type);
    return QStringLiteral("text/html");
}

void showNetworkError(const QString& title, const QString& text)
{
    CustomMsgBox::showInformation(nullptr, title, text, QMessageBox::Ok);
}
