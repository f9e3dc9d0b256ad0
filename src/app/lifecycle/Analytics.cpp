/*
 * Works out the identity that goes with the usage events and keeps it in one State guarded by a
 * mutex. initAnalytics gathers product number, time zone, versions and language into a BaseInfo;
 * buildState joins that with the user id and the stored random id and lists the super-properties.
 * The finished State is then copied into place under the lock. Readers get a copy of their own,
 * and shutdown merely clears the started flag. The helpers for market, time zone text, kernel
 * version and bits work on their arguments alone.
 */
#include "Analytics.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <QLocale>
#include <QMutex>
#include <QSysInfo>
#include <QTimeZone>
#include <QUuid>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "SecretStore.h"

namespace Analytics {

namespace {

QMutex g_mutex;
// Read and written only with g_mutex held.
State g_state;

// Finds the product number of a market; channel 0 takes the first number of the row and other
// channels the second. Index 3 gives 5393 for channel 0 and 5678 for channel 4. An index without a
// row, such as 9, falls back to 5370 or 5667.
int byMarket(int index, int channel)
{
    struct Row { int index, plain, channelled; };
    static const Row rows[] = {{1, 5389, 5677}, {2, 5391, 5672}, {3, 5393, 5678}, {4, 5375, 5587},
                               {5, 8624, 8624}, {6, 5395, 5395}, {7, 7155, 7155}, {8, 7156, 7156},
                               {10, 8984, 8984}};
    for (const Row& r : rows)
        if (r.index == index)
            return channel == 0 ? r.plain : r.channelled;
    return channel == 0 ? 5370 : 5667;
}

int byChannel(int channel, int current)
{
    static const int table[] = {7150, 7152, 7349, 8031, 8637, 8995, 8998, 9039, 8992, 9239,
                                10851, 10821, 10953, 13168, 14363, 14388, 14394, 14397, 14398};
    // Even channels from 2 to 38 map to the 19 entries: 2 gives entry 0 and 38 gives entry 18.
    // Others keep the number they came with. The upper limit and the table's length must change
    // together.
    if (channel >= 2 && channel <= 38 && channel % 2 == 0)
        return table[channel / 2 - 1];
    return current;
}

QString firstIpv4()
{
    // fromName blocks until the lookup is finished, which is why initAnalytics lets its caller
    // leave this out. A failed lookup has no addresses and ends in an empty string.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QString();
}

// A random id per installation, kept private to the user.
QString clientSignature()
{
    const QString key = QStringLiteral("analytics/distinct_id");
    QString id = SecretStore::read(key);
    // An empty read counts as a first run: a new id is made and written back, so later starts find
    // the same one.
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        SecretStore::write(key, id);
    }
    return id;
}

} // namespace

int marketIndex(int marketCode, int langPackingId)
{
    // Integer division drops the rest: 400 gives 3 and 250 gives 1, while 99 and below use the
    // language pack id.
    return marketCode > 99 ? marketCode / 100 - 1 : langPackingId;
}

int productNumber(int marketCode, int channel, int langPackingId, bool partnerEdition)
{
    // Later steps override earlier ones. Market code 400 with channel 4 first gives 5678, then the
    // channel table turns it into 7152, and a partner edition ends at 10953 whatever came before.
    int pid = byMarket(marketIndex(marketCode, langPackingId), channel);
    pid = byChannel(channel, pid);
    if (partnerEdition)
        pid = 10953;
    return pid;
}

int timeZoneOffset(const QString& comment)
{
    // A comment without "UTC" reads from index 2 (-1 + 3), as the original did.
    const int at = comment.indexOf(QLatin1String("UTC"));
    bool ok = false;
    // Three characters hold the sign and the hours: "(UTC+08:00)" yields "+08" and so 8, and
    // "(UTC+05:30)" yields 5, without the minutes. For a plain "(UTC)" the text is no number and
    // the result is 0.
    const int value = comment.mid(at + 3, 3).toInt(&ok, 10);
    return ok ? value : 0;
}

QString systemTimeZoneComment()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The offset is taken for the present moment, so it includes daylight saving time when that is
    // in force.
    const int secs = zone.offsetFromUtc(QDateTime::currentDateTime());
    QString utc = QStringLiteral("(UTC)");
    if (secs != 0) {
        // The sign is split off before dividing so that hours and minutes stay positive: -12600
        // seconds become 210 minutes and print as "(UTC-03:30)".
        const int m = qAbs(secs) / 60;
        utc = QStringLiteral("(UTC%1%2:%3)")
                  .arg(secs < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                  .arg(m / 60, 2, 10, QLatin1Char('0'))
                  .arg(m % 60, 2, 10, QLatin1Char('0'));
    }
    return utc + QLatin1Char(' ') + QString::fromUtf8(zone.id());
}

QString systemVersion(const QString& kernelVersion)
{
    if (kernelVersion.isEmpty())
        return QString();
    const QStringList parts = kernelVersion.split(QLatin1Char('.'));
    QString v = parts.first();
    if (parts.size() >= 2)
        v += QLatin1Char('.') + parts.at(1);
    return v;
}

int systemBits(const QString& cpuArchitecture)
{
    return cpuArchitecture.contains(QLatin1String("64")) ? 64 : 32;
}

QString propertyId()
{
    return QStringLiteral("RF-DESKTOP-LINUX");
}

State buildState(const BaseInfo& base, const QString& userId, const QString& distinctId)
{
    State s;
    s.started = true;
    s.base = base;
    s.distinctId = distinctId;
    s.dataFolder = JXFilePathManager::configDir(QStringLiteral("DataSdk"));
    s.stagingFolder = JXFilePathManager::configDir(QStringLiteral("ShenCe"));
    // No analytics host is configured: events stay in the local queue.
    s.serverUrl.clear();
    // Pairs in an array keep the order of registration, whereas a QJsonObject would sort them by
    // key.
    auto add = [&s](const char* key, const QJsonValue& value) {
        s.superProperties.append(QJsonArray{QString::fromLatin1(key), value});
    };
    add("tid", base.propertyId);
    add("pid", base.pid);
    add("uid", userId);
    add("pver", base.version);
    add("oszone", base.timeZone);
    add("pbrand", JXVersion::productName());
    add("plang", base.language);
    add("ip", base.ip);
    add("osbit", 32);
    add("os_version", base.systemVersion);
    add("ostype", base.systemType);
    add("oslang", base.language);
    add("lib_version", 0.9);
    add("app_name", JXVersion::productName());
    add("plateform", QStringLiteral("Windows"));
    return s;
}

void initAnalytics(bool lookUpAddress)
{
    // The configuration attached to the documents comes first; the shared instance serves when
    // none is set.
    JXConfig& config = JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
    BaseInfo b;
    b.propertyId = propertyId();
    b.timeZone = timeZoneOffset(systemTimeZoneComment());
    b.pid = productNumber(config.marketCode, config.channel, JXVersion::s_langPackingID, JXVersion::isKQTM());
    JXVersion::s_pid = b.pid;
    if (lookUpAddress)
        b.ip = firstIpv4();
    b.version = JXVersion::versionText();
    b.language = JXVersion::langBrev();
    b.systemType = QSysInfo::productType();
    b.systemVersion = systemVersion(QSysInfo::kernelVersion());
    b.systemBits = systemBits(QSysInfo::currentCpuArchitecture());
    b.localeName = QLocale().name();
    b.time = QDateTime::currentSecsSinceEpoch();
    qWarning("kernelVersion: %s %s %s %d", qPrintable(b.systemType), qPrintable(b.language),
             qPrintable(b.systemVersion), b.systemBits);
    // The State is completed before the lock is taken, so readers never wait for the id store or
    // the host lookup.
    State s = buildState(b, config.rememberedUserId, clientSignature());
    QMutexLocker lock(&g_mutex);
    g_state = s;
}

State state()
{
    QMutexLocker lock(&g_mutex);
    return g_state;
}

void shutdown()
{
    QMutexLocker lock(&g_mutex);
    // Only the flag changes; the ids and properties can still be read afterwards.
    g_state.started = false;
}

} // namespace Analytics
