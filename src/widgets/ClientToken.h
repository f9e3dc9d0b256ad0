#pragma once
// The account API's client-credentials token: the request (headers in their
// order, the body's members in their order) and the reading of its reply.
// The caller decides when to ask, how long to wait and keeps the token.
#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

class QNetworkReply;

namespace ClientToken {

// The request to base + "v3/user/client/token"; an invalid address when the
// base, the application key or the secret is not configured.
QNetworkRequest request(const QString& base);
// {"grant_type": "client_credentials", ["refresh_token": "<t>", ]"app_secret": "<s>"}
QByteArray body(const QString& refreshToken, const QString& appSecret);
// A JSON string literal of text (quotes, backslashes, control characters escaped).
QString jsonString(const QString& text);

struct Reply
{
    bool parsed = false;   // status 200, no network error, a JSON object
    QString accessToken;   // data.access_token
    qint64 expiresIn = 0;  // data.expires_in
};
// Reads a finished reply (the caller deletes it).
Reply read(QNetworkReply* reply);

} // namespace ClientToken
