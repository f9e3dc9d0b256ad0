#pragma once
// Usage-event lookups, the open documents, the recent files and a fresh
// configuration for the File menu tests.
#include <QJsonObject>
#include <QSignalSpy>
#include <QVariantMap>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "JXView.h"
#include "TestConfigDir.h"

inline int documentCount()
{
    return JXView::s_documents.size();
}

inline JXRecentFileManager& recent()
{
    return JXConfig::instance().recentFileManager();
}

// Events recorded since the mark was taken.
class EventLog
{
public:
    EventLog() : m_start(DataFormat::recentEvents().size()) {}
    QVector<QJsonObject> events() const { return DataFormat::recentEvents().mid(m_start); }
    // data_event2 (category, event, label).
    int count2(const QString& category, const QString& event, const QString& label = QString()) const
    {
        int n = 0;
        for (const QJsonObject& e : events())
            if (e.value(QStringLiteral("k")).toString() == QLatin1String("e2")
                && e.value(QStringLiteral("c")).toString() == category
                && e.value(QStringLiteral("e")).toString() == event && e.value(QStringLiteral("l")).toString() == label)
                ++n;
        return n;
    }
    // data_eventShence with exactly these properties.
    int countSh(const QString& event, const QVariantMap& props) const
    {
        int n = 0;
        for (const QJsonObject& e : events())
            if (e.value(QStringLiteral("k")).toString() == QLatin1String("sh")
                && e.value(QStringLiteral("e")).toString() == event
                && e.value(QStringLiteral("p")).toObject().toVariantMap() == props)
                ++n;
        return n;
    }
    int countAny(const QString& event) const
    {
        int n = 0;
        for (const QJsonObject& e : events())
            if (e.value(QStringLiteral("e")).toString() == event)
                ++n;
        return n;
    }

private:
    int m_start;
};

// A configuration folder and a configuration object of the test's own.
struct FreshConfig
{
    TestConfigDir dir;
    FreshConfig()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }
    ~FreshConfig() { JXView::s_documents.clear(); }
};
