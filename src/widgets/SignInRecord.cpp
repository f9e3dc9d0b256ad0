/*
 * Saves the signed-in account to a file and reads it back. Each field is encrypted by itself with
 * AES-256-GCM and written as one string at a fixed position, while the tokens and the encryption
 * key go to SecretStore. load passes an existing file to restore, which accepts the present
 * layout, the first format and files with plain tokens; the last are saved again at once in the
 * present layout. Positions in save and the case numbers in restore must stay in step.
 */
#include "SignInRecord.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "JXFilePathManager.h"
#include "SecretStore.h"
#include "SensitiveData.h"

namespace {

const quint32 OldMagic = 0x52464955; // "RFIU", the first format (fields, then a token flag)
const char* const TokenKey = "account/token";
const char* const RefreshTokenKey = "account/refreshToken";
const char* const SignInTokenKey = "account/signInToken";
const char* const RecordKeyKey = "account/recordKey";
const QByteArray CipherTag("rf1:");
// Equals the number of strings save() writes, reserved places included.
constexpr int RecordCount = 21;

// The key of the configuration folder in use; asked of the keyring once per folder.
// Without a keyring it lasts for the run, like the tokens: never beside the record.
QByteArray recordKey(bool create)
{
    static QHash<QString, QByteArray> known;
    const QString folder = JXFilePathManager::configPath();
    const bool remembered = SecretStore::remembersKeyringOnly();
    QByteArray key = remembered ? known.value(folder) : QByteArray();
    // A missing or damaged entry does not decode to 32 bytes, the key length AES-256 needs, and
    // counts as no key.
    if (key.size() != 32)
        key = QByteArray::fromBase64(SecretStore::read(QString::fromLatin1(RecordKeyKey)).toLatin1());
    // Without create a missing key is reported as empty: a newly made key could not decrypt
    // existing records anyway.
    if (key.size() == 32 || !create) {
        if (key.size() != 32)
            return QByteArray();
        if (remembered)
            known.insert(folder, key);
        return key;
    }
    key.resize(32);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), key.size()) != 1)
        return QByteArray();
    // The key must be stored before it is used; text encrypted under a key that was not kept could
    // not be read again.
    if (!SecretStore::write(QString::fromLatin1(RecordKeyKey), QString::fromLatin1(key.toBase64())))
        return QByteArray();
    if (remembered)
        known.insert(folder, key);
    return key;
}

// AES-256-GCM: 12-byte nonce, cipher text, 16-byte tag.
bool gcm(bool encrypt, const QByteArray& key, const QByteArray& nonce, const QByteArray& in, QByteArray& out,
         QByteArray& tag)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // The steps are ordered: the cipher is chosen first, then the nonce length, and only then are
    // key and nonce passed, because the nonce is read at the length set before.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, nonce.size(), nullptr) != 1
        || EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                             reinterpret_cast<const unsigned char*>(nonce.constData()), encrypt ? 1 : 0) != 1)
        return false;
    out.resize(in.size() + 16);
    int len = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                         reinterpret_cast<const unsigned char*>(in.constData()), in.size()) != 1)
        return false;
    // For decryption the expected tag has to be in place before the final call, which checks it. A
    // wrong key or altered data fails there, with out already filled, so callers must discard out
    // on false.
    if (!encrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, tag.data()) != 1)
        return false;
    int fin = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &fin) != 1)
        return false;
    out.resize(len + fin);
    if (encrypt) {
        // When encrypting, the tag exists only after the final call.
        tag.resize(16);
        if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, tag.data()) != 1)
            return false;
    }
    return true;
}

QString profileBase()
{
    const QString bucket = SensitiveData::s_ossBucketUrl;
    if (bucket.isEmpty())
        return QStringLiteral("profile/");
    return bucket + (bucket.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral("profile/");
}

QString number(double value)
{
    // Seventeen significant digits are enough for a double to read back as the same value.
    return QString::number(value, 'g', 17);
}

SignInRecord loadOld(QDataStream& in)
{
    SignInRecord r;
    quint32 version = 0;
    QString hasToken;
    in >> version;
    // The caller has already consumed the magic number. An unknown version gives an empty record,
    // and so does a stream that ends early, rather than a half-filled one.
    if (version != 1)
        return r;
    in >> r.userId >> r.userName >> r.email >> hasToken;
    if (in.status() != QDataStream::Ok)
        return SignInRecord();
    // The first format stores only a flag; the token itself is in SecretStore.
    if (hasToken == QLatin1String("1"))
        r.token = SecretStore::read(QString::fromLatin1(TokenKey));
    return r;
}

} // namespace

QString SignInRecord::filePath()
{
    return JXFilePathManager::configPath(QStringLiteral("userinfo.dat"));
}

QString SignInRecord::encryptSavedString(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QByteArray key = recordKey(true);
    if (key.isEmpty())
        return QString();
    // A fresh random nonce for each string, since GCM must not use one twice under the same key.
    // Equal texts therefore encrypt differently.
    QByteArray nonce(12, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), nonce.size()) != 1)
        return QString();
    QByteArray out, tag;
    if (!gcm(true, key, nonce, text.toUtf8(), out, tag))
        return QString();
    // Five bytes of text give 12 + 5 + 16 = 33 bytes, or 44 base64 characters after the four of
    // the tag.
    return QString::fromLatin1(CipherTag + (nonce + out + tag).toBase64());
}

QString SignInRecord::decryptSavedString(const QByteArray& bytes)
{
    if (!bytes.startsWith(CipherTag))
        return QString();
    const QByteArray raw = QByteArray::fromBase64(bytes.mid(CipherTag.size()));
    // Shorter data cannot hold both the nonce and the GCM tag, and would make the length below
    // negative.
    if (raw.size() < 12 + 16)
        return QString();
    const QByteArray key = recordKey(false);
    if (key.isEmpty())
        return QString();
    QByteArray tag = raw.right(16);
    QByteArray out;
    if (!gcm(false, key, raw.left(12), raw.mid(12, raw.size() - 28), out, tag))
        return QString();
    return QString::fromUtf8(out);
}

QString SignInRecord::avatarAddress(const QString& base, const QString& userId, const QString& file)
{
    // Each part must remain a single path segment: separators and dot names are refused, and the
    // rest is percent-encoded, so "a b.png" becomes "a%20b.png".
    auto segment = [](const QString& s) {
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..") || s.contains(QLatin1Char('/'))
            || s.contains(QLatin1Char('\\')))
            return QString();
        return QString::fromLatin1(QUrl::toPercentEncoding(s));
    };
    const QString id = segment(userId);
    const QString name = segment(file);
    if (id.isEmpty() || name.isEmpty())
        return QString();
    return SensitiveData::join(base, id + QLatin1Char('/') + name);
}

bool SignInRecord::save(const QString& p) const
{
    const QString path = p.isEmpty() ? filePath() : p;
    const bool valid = isValid();
    // QSaveFile writes to a temporary file and replaces the real one in commit(), so a return
    // before that keeps the previous record.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QDataStream out(&file);
    // Fixed to the same version as in restore(), so that the string encoding does not depend on
    // the Qt in use.
    out.setVersion(QDataStream::Qt_5_15);
    auto enc = [](const QString& s) { return SignInRecord::encryptSavedString(s); };
    const QString none;
    // The record layout; tokens (7-9) and reserved records stay empty.
    out << enc(userId) << enc(nickName) << enc(userName) << enc(email) << enc(vtId) << none
        << none << none << none << none << none << none
        << enc(number(maxStorage)) << enc(number(usedStorage)) << none << none << none
        << enc(QString::number(mobile)) << enc(avatar) << enc(avatarFile) << enc(lastLoginType);
    if (!file.commit())
        return false;
    // Reached only after a successful commit. An invalid record removes all three stored tokens,
    // and a valid one removes those that are empty.
    const QList<QPair<const char*, QString>> tokens = {
        {TokenKey, token}, {RefreshTokenKey, refreshToken}, {SignInTokenKey, signInToken}};
    for (const auto& t : tokens) {
        if (valid && !t.second.isEmpty())
            SecretStore::write(QString::fromLatin1(t.first), t.second);
        else
            SecretStore::remove(QString::fromLatin1(t.first));
    }
    return true;
}

SignInRecord SignInRecord::load(const QString& p)
{
    SignInRecord r;
    QFile file(p.isEmpty() ? filePath() : p);
    if (!file.open(QIODevice::ReadOnly))
        return r;
    file.close();
    // The name passed on is never empty, which keeps restore() from falling back to the other
    // folder.
    restore(r, file.fileName());
    return r;
}

bool SignInRecord::restore(SignInRecord& into, const QString& p)
{
    QFile file(p.isEmpty() ? filePath() : p);
    // The fallback to the application's configuration folder applies only when no path was given.
    if (!file.open(QIODevice::ReadOnly) && p.isEmpty()) {
        file.setFileName(JXFilePathManager::appConfigDir() + QStringLiteral("userinfo.dat"));
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            file.setFileName(QString());
    }
    bool read = false;
    bool plainTokens = false;
    if (file.isOpen()) {
        read = true;
        QDataStream in(&file);
        in.setVersion(QDataStream::Qt_5_15);
        quint32 magic = 0;
        in >> magic;
        if (magic == OldMagic) {
            const SignInRecord old = loadOld(in);
            // Only non-empty fields are taken over, so values already in the target survive gaps
            // in the old file.
            for (auto f : {&SignInRecord::userId, &SignInRecord::userName, &SignInRecord::email,
                           &SignInRecord::token})
                if (!(old.*f).isEmpty())
                    into.*f = old.*f;
        } else {
            // The present layout has no magic number: the four bytes just read are the length of
            // the first string, so reading starts over.
            in.device()->seek(0);
            bool storedTokens = true;
            for (int n = 1; n <= RecordCount && !in.atEnd(); ++n) {
                QString record;
                in >> record;
                if (in.status() != QDataStream::Ok)
                    break;
                // An empty record keeps its number but leaves the target's field as it was.
                if (record.isEmpty())
                    continue;
                const QString text = decryptSavedString(record.toUtf8());
                switch (n) {
                case 1: into.userId = text; break;
                case 2: into.nickName = text; break;
                case 3: into.userName = text; break;
                case 4: into.email = text; break;
                case 5: into.vtId = text; break;
                case 7:
                case 8:
                case 9: {
                    // Older files hold the tokens in plain: taken once, then kept safe.
                    const QString value = text.isEmpty() ? record : text;
                    plainTokens = plainTokens || text.isEmpty();
                    // One token found in the file turns off the SecretStore lookup for all three;
                    // the save at the end moves them there.
                    storedTokens = false;
                    (n == 7 ? into.token : n == 8 ? into.refreshToken : into.signInToken) = value;
                    break;
                }
                case 13: into.maxStorage = text.toDouble(); break;
                case 14: into.usedStorage = text.toDouble(); break;
                // A double holds whole numbers exactly up to 2^53, so an 11-digit number passes
                // through unchanged.
                case 18: into.mobile = qint64(text.toDouble()); break;
                case 19: into.avatar = text; break;
                case 20: into.avatarFile = text; break;
                case 21: into.lastLoginType = text; break;
                default: break;   // reserved
                }
            }
            if (storedTokens) {
                const QString access = SecretStore::read(QString::fromLatin1(TokenKey));
                // The three tokens are taken as a set; without an access token the target keeps
                // the ones it had.
                if (!access.isEmpty()) {
                    into.token = access;
                    into.refreshToken = SecretStore::read(QString::fromLatin1(RefreshTokenKey));
                    into.signInToken = SecretStore::read(QString::fromLatin1(SignInTokenKey));
                }
            }
        }
        file.close();
    }
    // Not stored in the file but rebuilt from the user id and file name, even when no file was
    // read.
    into.avatarUrl = avatarAddress(profileBase(), into.userId, into.avatarFile);
    // Writing the record again leaves the token places empty, which takes the plain tokens out of
    // the file.
    if (plainTokens)
        into.save(p.isEmpty() ? filePath() : p);
    // True means a file was opened, not that its fields could be decrypted.
    return read;
}
