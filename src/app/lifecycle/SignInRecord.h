#pragma once
// The saved sign-in: non-secret fields in configPath("userinfo.dat")
// (private to the user), the access token in the SecretStore.
#include <QString>

struct SignInRecord
{
    QString userId;
    QString userName;
    QString email;
    QString token;   // never written to the file
    QString objectRoot;   // key prefix of the user's cloud objects (from the account reply)

    bool isValid() const { return !userId.isEmpty() && !token.isEmpty() && token != QLatin1String("0"); }

    // The sign-in the program holds (the account code fills it).
    static SignInRecord& current();
    static QString filePath();
    // Writes the record; without a valid sign-in the token is dropped.
    bool save(const QString& path = QString()) const;
    // Reads the record; a missing or damaged file gives an empty record.
    static SignInRecord load(const QString& path = QString());
};
