#include "SecretStore.h"

#include "JXFilePathManager.h"

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QSaveFile>

namespace {
QMutex g_secretMutex;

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
        if (eq <= 0)
            continue;
        map.insert(QString::fromUtf8(line.left(eq)), line.mid(eq + 1).trimmed());
    }
    return map;
}

bool writeAll(const QString& path, const QMap<QString, QByteArray>& map)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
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
} // namespace

QString SecretStore::filePath() { return JXFilePathManager::configPath(QStringLiteral("secrets")); }

QString SecretStore::read(const QString& key)
{
    QMutexLocker lock(&g_secretMutex);
    const QMap<QString, QByteArray> map = readAll(filePath());
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return QString();
    return QString::fromUtf8(QByteArray::fromBase64(it.value()));
}

bool SecretStore::write(const QString& key, const QString& value)
{
    if (!validKey(key))
        return false;
    QMutexLocker lock(&g_secretMutex);
    QMap<QString, QByteArray> map = readAll(filePath());
    map.insert(key, value.toUtf8().toBase64());
    return writeAll(filePath(), map);
}

bool SecretStore::remove(const QString& key)
{
    QMutexLocker lock(&g_secretMutex);
    QMap<QString, QByteArray> map = readAll(filePath());
    if (!map.remove(key))
        return true;
    return writeAll(filePath(), map);
}
