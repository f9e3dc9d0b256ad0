#pragma once
// Identity of this installation for the usage events. The events stay in
// the local queue of DataFormat; nothing here talks to a server.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace Analytics {

// Product number from the configuration's market code and channel.
int productNumber(int marketCode, int channel, int langPackingId, bool partnerEdition);
// Market index: marketCode / 100 - 1 when the code is over 99, else the language pack.
int marketIndex(int marketCode, int langPackingId);
// Whole hours after "UTC" in a time-zone comment such as "(UTC+08:00) Beijing".
int timeZoneOffset(const QString& comment);
// Time-zone comment of the system zone in the "(UTC+hh:mm) Name" form.
QString systemTimeZoneComment();
// First two dot-separated parts of a kernel version ("6.1.0-13" -> "6.1").
QString systemVersion(const QString& kernelVersion);
// 64 when the architecture name contains "64", else 32.
int systemBits(const QString& cpuArchitecture);

struct BaseInfo
{
    QString propertyId;
    int pid = 0;
    QString version;
    int timeZone = 0;
    QString ip;
    QString language;
    QString systemType;
    QString systemVersion;
    int systemBits = 32;
    QString localeName;
    qint64 time = 0;
};

// Data client and analytics client as set up by initAnalytics.
struct State
{
    bool started = false;
    QString dataFolder;
    QString stagingFolder;
    QString serverUrl;
    QString distinctId;
    BaseInfo base;
    // Super-properties in registration order: [key, value] pairs.
    QJsonArray superProperties;
};

// Sets JXVersion::s_pid and the state below. lookUpAddress false skips the
// host-name lookup (the address stays empty).
void initAnalytics(bool lookUpAddress = true);
// Builds the state for given inputs (initAnalytics uses the live system values).
State buildState(const BaseInfo& base, const QString& userId, const QString& distinctId);
State state();
// Flush/shutdown of the client at close; events are already on disk.
void shutdown();

// The web-analytics property identifier of the product.
QString propertyId();

} // namespace Analytics
