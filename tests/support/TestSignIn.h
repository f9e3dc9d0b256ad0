#pragma once
// Signing a test user in through the cloud manager's own sign-in.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "JXCloudManager.h"
#include "UserInfo.h"

// A token whose payload carries "exp" = now + secondsAhead (now: the current time when -1).
inline QString testJwt(qint64 secondsAhead, qint64 now = -1, const QByteArray& head = "eyJhbGciOiJIUzI1NiJ9")
{
    if (now < 0)
        now = QDateTime::currentSecsSinceEpoch();
    const QByteArray payload = "{\"sub\":\"42\",\"exp\":" + QByteArray::number(now + secondsAhead) + "}";
    return QString::fromLatin1(head + '.'
                               + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                               + ".c2ln");
}

inline UserInfo testUser(const QString& userId, const QString& token, const QString& userName = QString())
{
    UserInfo u;
    u.userId = userId;
    u.token = token;
    u.userName = userName;
    return u;
}

// Signs the user in on the manager (the program's live one when null).
inline void signInForTest(const UserInfo& user, JXCloudManager* cloud = nullptr)
{
    if (!cloud)
        cloud = JXCloudManager::live();
    if (cloud)
        cloud->signIn(user);
}

// Signs the user out on the manager (the program's live one when null).
inline void signOutForTest(JXCloudManager* cloud = nullptr)
{
    if (!cloud)
        cloud = JXCloudManager::live();
    if (cloud && cloud->isLogin())
        cloud->signOut();
}
