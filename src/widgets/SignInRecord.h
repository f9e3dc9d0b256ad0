#pragma once
// The saved sign-in (the live record is the cloud manager's UserInfo): the user record's fields in configPath("userinfo.dat")
// (mode 0600, each field AES-256-GCM enciphered under a key kept in the
// SecretStore), the three tokens in the SecretStore only. The key and the tokens are
// keyring-only secrets: without a keyring they last for the run.
#include <QByteArray>
#include <QString>

struct SignInRecord
{
    QString userId;
    QString nickName;
    QString userName;
    QString email;         // the further text field of the account reply
    QString vtId;          // account id of the parent company's account service
    QString token;         // access token; never written to the file
    QString refreshToken;  // never written to the file
    QString signInToken;   // never written to the file
    double maxStorage = 0; // megabytes
    double usedStorage = 0;
    qint64 mobile = 0;
    QString avatar;
    QString avatarFile;    // file name of the avatar picture
    QString avatarUrl;
    QString lastLoginType;

    bool isValid() const { return !userId.isEmpty() && !token.isEmpty() && token != QLatin1String("0"); }

    static QString filePath();
    // Writes the record; without a valid sign-in the tokens are dropped.
    bool save(const QString& path = QString()) const;
    // Reads the record; a missing or damaged file gives an empty record.
    static SignInRecord load(const QString& path = QString());

    // Copies the saved records into `into` (an empty or missing record leaves its
    // field as it was), then rebuilds the avatar address. Looks in configPath,
    // then in appConfigDir. Tokens written in plain by an older file are taken
    // once and the file is rewritten protected. True when a file was read.
    static bool restore(SignInRecord& into, const QString& path = QString());
    // The profile picture address: base + user id + "/" + picture file, each
    // segment percent-encoded; empty when a segment is empty, "." or "..".
    static QString avatarAddress(const QString& base, const QString& userId, const QString& file);

    // The record cipher (AES-256-GCM, key in the SecretStore); decrypt gives
    // an empty text for anything it did not produce.
    static QString encryptSavedString(const QString& text);
    static QString decryptSavedString(const QByteArray& bytes);
};
