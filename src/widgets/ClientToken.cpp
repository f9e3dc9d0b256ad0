/*
 * Prepares a client-credentials token exchange and reads its answer, but sends nothing itself. The
 * caller posts the result of body with the result of request, then passes the finished reply to
 * read.
 */
#include "ClientToken.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>

#include "CloudRequest.h"
#include "JXConnector.h"
#include "JXVersion.h"
#include "SensitiveData.h"

QNetworkRequest ClientToken::request(const QString& base)
{
    if (base.isEmpty() || SensitiveData::s_reportAppKey.isEmpty())
        return QNetworkRequest();
    // The path is appended as it is, so base has to end with a slash.
    QNetworkRequest r(QUrl(base + QStringLiteral("v3/user/client/token")));
    r.setRawHeader("Content-Type", "application/json");
    r.setRawHeader("X-App-Key", SensitiveData::s_reportAppKey.toLatin1());
    r.setRawHeader("X-Client-Type", "1");
    r.setRawHeader("X-Client-Sn", JXConnector::connectPort().toUtf8());
    r.setRawHeader("X-Prod-Id", QByteArray::number(JXVersion::s_pid));
    r.setRawHeader("X-Prod-Ver", CloudRequest::kVersion);
    return r;
}

QString ClientToken::jsonString(const QString& text)
{
    // QJsonDocument writes arrays and objects, not a lone string, so the text is wrapped in an
    // array and the two brackets are cut off again.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QByteArray ClientToken::body(const QString& refreshToken, const QString& appSecret)
{
    // Put together by hand because QJsonObject sorts its keys and would place app_secret first.
    QString text = QStringLiteral("{\"grant_type\": \"client_credentials\", ");
    if (!refreshToken.isEmpty())
        text += QStringLiteral("\"refresh_token\": ") + jsonString(refreshToken) + QStringLiteral(", ");
    text += QStringLiteral("\"app_secret\": ") + jsonString(appSecret) + QLatin1Char('}');
    return text.toUtf8();
}

ClientToken::Reply ClientToken::read(QNetworkReply* reply)
{
    Reply r;
    if (!reply || reply->error() != QNetworkReply::NoError
        || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return r;
    // Says only that an object was read. Without a data member the token stays empty and expiresIn
    // 0, so the token needs its own check.
    r.parsed = true;
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    r.accessToken = data.value(QStringLiteral("access_token")).toString();
    // Read as a double, the way Qt holds JSON numbers; a missing value or a string gives 0.
    r.expiresIn = qint64(data.value(QStringLiteral("expires_in")).toDouble());
    return r;
}
