#pragma once
// A random text for one sign-in attempt (state, PKCE verifier): base64url
// of `bytes` random bytes from the system's source.
#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

inline QString randomUrlToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
