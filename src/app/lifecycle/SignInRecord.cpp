/*
 * Keeps the sign-in across starts, split between a small versioned binary file and the secret
 * store. save writes the file first and touches the token only once the file is committed; load
 * reads them in the same order. objectRoot is not saved, so a loaded record has it empty.
 */
#include "SignInRecord.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include "JXFilePathManager.h"
#include "SecretStore.h"

namespace {
const quint32 Magic = 0x52464955; // "RFIU"
const quint32 FormatVersion = 1;
const char* const TokenKey = "account/token";
}

SignInRecord& SignInRecord::current()
{
    static SignInRecord record;
    return record;
}

QString SignInRecord::filePath()
{
    return JXFilePathManager::configPath(QStringLiteral("userinfo.dat"));
}

bool SignInRecord::save(const QString& p) const
{
    const QString path = p.isEmpty() ? filePath() : p;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDataStream out(&file);
    // Must equal the version set in load, or the strings may be read differently.
    out.setVersion(QDataStream::Qt_5_15);
    const bool valid = isValid();
    out << Magic << FormatVersion << userId << userName << email << (valid ? QStringLiteral("1") : QStringLiteral("0"));
    if (!file.commit())
        return false;
    if (valid)
        SecretStore::write(QString::fromLatin1(TokenKey), token);
    else
        SecretStore::remove(QString::fromLatin1(TokenKey));
    return true;
}

SignInRecord SignInRecord::load(const QString& p)
{
    SignInRecord r;
    QFile file(p.isEmpty() ? filePath() : p);
    if (!file.open(QIODevice::ReadOnly))
        return r;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0, version = 0;
    QString hasToken;
    in >> magic >> version;
    // Checked before the strings are read, so a foreign file or another format yields an empty
    // record.
    if (magic != Magic || version != FormatVersion)
        return r;
    in >> r.userId >> r.userName >> r.email >> hasToken;
    // Returns a fresh record because r may already hold some fields of a truncated file.
    if (in.status() != QDataStream::Ok)
        return SignInRecord();
    if (hasToken == QLatin1String("1"))
        r.token = SecretStore::read(QString::fromLatin1(TokenKey));
    return r;
}
