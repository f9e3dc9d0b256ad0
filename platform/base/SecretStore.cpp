/*
 * Reads, writes and removes secrets through one of two backends, chosen at the first call that
 * needs it and kept in globals under g_secretMutex. With the keyring in use, read first settles an
 * entry found in the file, and write and remove drop the file entry once the keyring has accepted
 * the change. A keyring call that returns Failed switches the backend to the file for later calls
 * too. On that path keyringOnly decides between the in-memory session map and the base64 file.
 * Public methods that touch this state take the mutex; the helpers expect it to be held.
 */
#include "SecretStore.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QSaveFile>

namespace {
// Not recursive, so code that holds it calls currentBackend(), never backend(), which would lock
// again and hang.
QMutex g_secretMutex;
bool g_chosen = false;
SecretStore::Backend g_backend = SecretStore::Backend::File;
SecretStore::Keyring* g_keyring = nullptr;
// Keyring-only secrets while no keyring answers, by keyringKey: kept for the run, never written.
QMap<QString, QString> g_session;
bool g_sessionLogged = false;
// Paths already swept, so that a different path gets its own sweep.
QSet<QString> g_swept;

constexpr int ProbeTimeoutMs = 500;

// A key with '=' or a line break could not be read back from its line: "a=b" would return as key
// "a".
bool validKey(const QString& key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n'))
        && !key.contains(QLatin1Char('\r'));
}

QMap<QString, QByteArray> readAll(const QString& path)
{
    QMap<QString, QByteArray> map;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return map;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int eq = line.indexOf('=');
        // The first '=' ends the key, so base64 padding stays in the value: "pw=Zm8=" gives "pw"
        // and "Zm8=". Blank lines and lines without a key are skipped.
        if (eq <= 0)
            continue;
        map.insert(QString::fromUtf8(line.left(eq)), line.mid(eq + 1).trimmed());
    }
    return map;
}

bool writeAll(const QString& path, const QMap<QString, QByteArray>& map)
{
    // QSaveFile writes a temporary file and replaces the old one at commit, so a failed write
    // leaves the earlier secrets in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Narrowed before the first secret is written; the call after commit does the same for the
    // final file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        file.write(it.key().toUtf8());
        file.write("=");
        file.write(it.value());
        file.write("\n");
    }
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// Drops a key from the file; no write when it is not there.
bool dropFromFile(const QString& key)
{
    QMap<QString, QByteArray> map = readAll(SecretStore::filePath());
    if (!map.remove(key))
        return true;
    return writeAll(SecretStore::filePath(), map);
}

SecretStore::Keyring& keyring()
{
    return g_keyring ? *g_keyring : *desktopKeyring();
}

// Callers hold g_secretMutex.
SecretStore::Backend currentBackend()
{
    if (!g_chosen) {
        // The probe is passed as a function, so a forced setting does not wait for the bus.
        // Otherwise the first caller waits for the probe, given 500 ms, with the mutex held.
        g_backend = SecretStore::choose(qEnvironmentVariable("RAMIFLOW_SECRETS"),
                                        [] { return SecretStore::serviceAnswers(ProbeTimeoutMs); });
        g_chosen = true;
        RuningLog::log(g_backend == SecretStore::Backend::Keyring
                           ? QStringLiteral("secrets: desktop keyring")
                           : QStringLiteral("secrets: private file"));
    }
    return g_backend;
}

void fallBackToFile(const char* what)
{
    RuningLog::errorLog(QStringLiteral("secrets: keyring %1 failed, using the private file")
                            .arg(QLatin1String(what)));
    // g_chosen stays true, so the keyring is not tried again until resetBackend() or setBackend().
    g_backend = SecretStore::Backend::File;
}

// Tokens and keys an older version left in the file are taken into the run's memory
// and dropped from it, all at once: none stays beside another secret. Once per file.
void sweepFile()
{
    const QString path = SecretStore::filePath();
    if (g_swept.contains(path))
        return;
    g_swept.insert(path);
    QMap<QString, QByteArray> map = readAll(path);
    bool changed = false;
    for (auto it = map.begin(); it != map.end();) {
        if (!SecretStore::keyringOnly(it.key())) {
            ++it;
            continue;
        }
        const QString value = QString::fromUtf8(QByteArray::fromBase64(it.value()));
        const QString scoped = SecretStore::keyringKey(it.key());
        // An empty value is a removal mark and is dropped without entering the session. A value
        // already in the session wins over the file's.
        if (!value.isEmpty() && !g_session.contains(scoped))
            g_session.insert(scoped, value);
        it = map.erase(it);
        changed = true;
    }
    if (changed && !writeAll(path, map))
        RuningLog::errorLog(QStringLiteral("secrets: tokens left in the private file could not be removed"));
}

// Tokens and keys never go to the file; an older version's entry is taken once.
QString sessionRead(const QString& key)
{
    sweepFile();
    const auto it = g_session.constFind(SecretStore::keyringKey(key));
    if (it != g_session.constEnd())
        return it.value();
    // The sweep runs once per path, so an entry that appears in the file later is picked up here.
    const QMap<QString, QByteArray> map = readAll(SecretStore::filePath());
    const auto inFile = map.constFind(key);
    if (inFile == map.constEnd())
        return QString();
    const QString value = QString::fromUtf8(QByteArray::fromBase64(inFile.value()));
    if (!value.isEmpty())
        g_session.insert(SecretStore::keyringKey(key), value);
    dropFromFile(key);
    return value;
}

bool sessionWrite(const QString& key, const QString& value)
{
    sweepFile();
    if (!g_sessionLogged) {
        g_sessionLogged = true;
        RuningLog::log(QStringLiteral("secrets: no keyring, tokens are kept until the program closes"));
    }
    g_session.insert(SecretStore::keyringKey(key), value);
    return dropFromFile(key);
}

bool sessionRemove(const QString& key)
{
    sweepFile();
    g_session.remove(SecretStore::keyringKey(key));
    return dropFromFile(key);
}

QString fileRead(const QString& key)
{
    const QMap<QString, QByteArray> map = readAll(SecretStore::filePath());
    return QString::fromUtf8(QByteArray::fromBase64(map.value(key)));
}

bool fileWrite(const QString& key, const QString& value)
{
    QMap<QString, QByteArray> map = readAll(SecretStore::filePath());
    // Base64 has no line breaks, so a value of several lines still fits on one.
    map.insert(key, value.toUtf8().toBase64());
    return writeAll(SecretStore::filePath(), map);
}

// Leaves an empty entry so that a keyring used later forgets the key as well.
bool fileRemove(const QString& key)
{
    QMap<QString, QByteArray> map = readAll(SecretStore::filePath());
    const auto it = map.constFind(key);
    if (it != map.constEnd() && it.value().isEmpty())
        return true;
    map.insert(key, QByteArray());
    return writeAll(SecretStore::filePath(), map);
}
} // namespace

QString SecretStore::filePath() { return JXFilePathManager::configPath(QStringLiteral("secrets")); }

// The path is made absolute and cleaned, so "/tmp/a" and "/tmp/a/" share one scope: key "pw"
// becomes "/tmp/a:pw" for both.
QString SecretStore::keyringKey(const QString& key)
{
    const QString folder = qEnvironmentVariable("RAMIFLOW_CONFIG_DIR");
    if (folder.isEmpty())
        return key;
    return QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char(':') + key;
}

// The prefix is case-sensitive, the suffix is not: "mailToken" matches, "Account/id" does not.
bool SecretStore::keyringOnly(const QString& key)
{
    return key.startsWith(QLatin1String("account/")) || key.endsWith(QLatin1String("token"), Qt::CaseInsensitive);
}

bool SecretStore::remembersKeyringOnly()
{
    QMutexLocker lock(&g_secretMutex);
    return currentBackend() == Backend::Keyring;
}

void SecretStore::forgetSession()
{
    QMutexLocker lock(&g_secretMutex);
    g_session.clear();
    // Without this the next session call would not sweep the file again.
    g_swept.clear();
}

SecretStore::Backend SecretStore::choose(const QString& setting, const std::function<bool()>& serviceAnswers)
{
    const QString s = setting.trimmed().toLower();
    if (s == QLatin1String("file"))
        return Backend::File;
    if (s == QLatin1String("keyring"))
        return Backend::Keyring;
    return serviceAnswers() ? Backend::Keyring : Backend::File;
}

bool SecretStore::serviceAnswers(int timeoutMs) { return desktopSecretServiceAnswers(timeoutMs); }

SecretStore::Backend SecretStore::backend()
{
    QMutexLocker lock(&g_secretMutex);
    return currentBackend();
}

void SecretStore::setBackend(Backend backend)
{
    QMutexLocker lock(&g_secretMutex);
    g_backend = backend;
    g_chosen = true;
}

void SecretStore::resetBackend()
{
    QMutexLocker lock(&g_secretMutex);
    g_chosen = false;
}

void SecretStore::setKeyring(Keyring* keyring)
{
    QMutexLocker lock(&g_secretMutex);
    g_keyring = keyring;
}

QString SecretStore::read(const QString& key)
{
    QMutexLocker lock(&g_secretMutex);
    if (currentBackend() == Backend::Keyring) {
        // The file is checked before the keyring because an entry there has not been carried over
        // yet; the keyring may still hold an older value or one that was removed.
        const QMap<QString, QByteArray> map = readAll(filePath());
        const auto inFile = map.constFind(key);
        if (inFile != map.constEnd()) {
            // Left in the file: a removal or a value to move into the keyring.
            const QString value = QString::fromUtf8(QByteArray::fromBase64(inFile.value()));
            const Keyring::Result r = value.isEmpty() ? keyring().remove(keyringKey(key))
                                                      : keyring().write(keyringKey(key), value);
            // A removal is done even when the keyring never had the key. On Denied the entry stays
            // in the file and the next read tries again.
            if (r == Keyring::Ok || (value.isEmpty() && r == Keyring::NotFound))
                dropFromFile(key);
            else if (r == Keyring::Failed)
                fallBackToFile("write");
            return value;
        }
        QString value;
        switch (keyring().read(keyringKey(key), &value)) {
        case Keyring::Ok: return value;
        case Keyring::NotFound:
        case Keyring::Denied: return QString();
        case Keyring::Failed: fallBackToFile("read"); break;
        }
    }
    if (keyringOnly(key))
        return sessionRead(key);
    return fileRead(key);
}

bool SecretStore::write(const QString& key, const QString& value)
{
    if (!validKey(key))
        return false;
    QMutexLocker lock(&g_secretMutex);
    if (currentBackend() == Backend::Keyring) {
        switch (keyring().write(keyringKey(key), value)) {
        // A file entry left behind would be moved over the new value by the next read.
        case Keyring::Ok:
        case Keyring::NotFound: return dropFromFile(key);
        // A refusal does not switch the backend or store the value elsewhere; the caller sees
        // false.
        case Keyring::Denied: return false;
        case Keyring::Failed: fallBackToFile("write"); break;
        }
    }
    if (keyringOnly(key))
        return sessionWrite(key, value);
    return fileWrite(key, value);
}

bool SecretStore::remove(const QString& key)
{
    if (!validKey(key))
        return false;
    QMutexLocker lock(&g_secretMutex);
    if (currentBackend() == Backend::Keyring) {
        switch (keyring().remove(keyringKey(key))) {
        // A key the keyring does not have counts as removed. The file entry goes too, or the next
        // read would bring the secret back.
        case Keyring::Ok:
        case Keyring::NotFound: return dropFromFile(key);
        case Keyring::Denied: return false;
        case Keyring::Failed: fallBackToFile("remove"); break;
        }
    }
    if (keyringOnly(key))
        return sessionRemove(key);
    return fileRemove(key);
}
