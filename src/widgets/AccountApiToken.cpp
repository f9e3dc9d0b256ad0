/*
 * Prepares the token request of the account API and reads its reply, without sending anything
 * itself. settings() supplies the values, request() the address and headers, and body() the JSON
 * to post. Both read() overloads report failure through an Answer whose ok() is false.
 */
#include "AccountApiToken.h"

#include "CloudRequest.h"
#include "JXConnector.h"
#include "JXVersion.h"
#include "SensitiveData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>

namespace AccountApiToken {

Settings settings()
{
    Settings s;
    s.base = SensitiveData::s_accountApiUrl;
    s.appKey = SensitiveData::s_accountAppKey;
    s.appSecret = SensitiveData::secret(SensitiveData::AccountAppSecret);
    return s;
}

QNetworkRequest request(const Settings& s)
{
    QNetworkRequest r(QUrl(SensitiveData::join(s.base, QStringLiteral("v3/user/client/token"))));
    r.setRawHeader("Content-Type", "application/json");
    r.setRawHeader("X-App-Key", s.appKey.toLatin1());
    r.setRawHeader("X-Client-Type", "1");
    r.setRawHeader("X-Client-Sn", JXConnector::connectPort().toUtf8());
    r.setRawHeader("X-Prod-Id", QByteArray::number(JXVersion::s_pid));
    r.setRawHeader("X-Prod-Ver", CloudRequest::kVersion);
    r.setTransferTimeout(30000);
    return r;
}

QByteArray jsonString(const QString& text)
{
    // A one-element array's compact form holds the escaped literal.
    const QByteArray a = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts off the two brackets: ["a"] has 5 bytes, and the 3 from index 1 are "a" with its
    // quotes.
    return a.mid(1, a.size() - 2);
}

QByteArray body(const QString& refreshToken, const QString& appSecret)
{
    // Joining text keeps the members in this order; a QJsonObject would sort them by key.
    QByteArray b = "{\"grant_type\": \"client_credentials\", ";
    if (!refreshToken.isEmpty())
        b += "\"refresh_token\": " + jsonString(refreshToken) + ", ";
    b += "\"app_secret\": " + jsonString(appSecret) + "}";
    return b;
}

Answer read(int status, bool networkError, const QByteArray& body)
{
    Answer a;
    if (networkError || status != 200)
        return a;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return a;
    // Set for any valid JSON, even without "data"; the token is then empty and ok() stays false.
    a.parsed = true;
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    a.accessToken = data.value(QStringLiteral("access_token")).toString();
    // A number sent as a string also gives 0.
    a.expiresIn = data.value(QStringLiteral("expires_in")).toInt();
    return a;
}

Answer read(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // readAll() consumes the body, so a second call on the same reply finds nothing to parse.
    return read(status, reply->error() != QNetworkReply::NoError, reply->readAll());
}

} // namespace AccountApiToken
