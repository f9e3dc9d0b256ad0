#pragma once
// The signed-in user's record as the cloud manager holds it; SignInRecord is
// its saved form.
#include <QDate>
#include <QString>

struct UserInfo
{
    static int today() { return int(QDate(1970, 1, 1).daysTo(QDate::currentDate())); }

    QString accountName;
    QString nickName;
    QString userName;       // login name: e-mail, phone or a provider-prefixed name
    QString userId;         // decimal digits
    QString savedText;
    QString token;          // session token of the services
    double maxStorage = 20.0; // MB
    double usedStorage = 0;   // MB
    qint64 mobile = 0;
    int dayNumber1 = today();
    int dayNumber2 = today();
    int lastUpdateCheckDay = today();
    QString savedText2;
    QString avatar;
    QString avatarUrl;
    QString lastLoginType;
    bool checked = true;    // remembered: pages see e-mail and phone while signed out
    QString email;
    QString vtId;
    QString accessToken;    // token of the parent company's account service
    QString refreshToken;
    int expiresIn = 0;      // seconds
};
