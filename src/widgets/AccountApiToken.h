#pragma once
// The client access token of the parent company's account API, asked for
// without a signed-in user (push client, issue report): the request and the
// reading of its reply. Each caller keeps its own token; nothing is stored.
#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

class QNetworkReply;

namespace AccountApiToken {

// The account API base, application key and secret of the endpoint table;
// empty members leave the request out.
struct Settings
{
    QString base;
    QString appKey;
    QString appSecret;
    bool isComplete() const { return !base.isEmpty() && !appKey.isEmpty() && !appSecret.isEmpty(); }
};
Settings settings();

// POST <base>v3/user/client/token with its six headers, in order.
QNetworkRequest request(const Settings& s);
// {"grant_type": "client_credentials", "refresh_token": "...", "app_secret": "..."};
// refresh_token only when one is held. Values are JSON-escaped.
QByteArray body(const QString& refreshToken, const QString& appSecret);
// A JSON string literal of text, quotes included.
QByteArray jsonString(const QString& text);

struct Answer
{
    bool parsed = false;   // status 200, no network error, JSON body
    QString accessToken;   // empty counts as failure
    int expiresIn = 0;     // seconds, 0 when missing
    bool ok() const { return parsed && !accessToken.isEmpty(); }
};
// Reads a finished reply (it is not deleted here).
Answer read(QNetworkReply* reply);
// Reads a body with its status and network error.
Answer read(int status, bool networkError, const QByteArray& body);

} // namespace AccountApiToken
