#pragma once
// A fresh configuration folder and configuration object for each test function.
#include <QJsonObject>

#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXView.h"
#include "TestConfigDir.h"

inline TestConfigDir* openFreshConfig()
{
    auto* dir = new TestConfigDir;
    JXConfig::instance().reset();
    JXDocument::s_config = &JXConfig::instance();
    return dir;
}

// Forgets the open documents and removes the folder.
inline void closeFreshConfig(TestConfigDir*& dir)
{
    JXView::s_documents.clear();
    delete dir;
    dir = nullptr;
}

// How often a usage event with that category, event and label was recorded in this run.
inline int eventCount(const QString& category, const QString& event, const QString& label = QString())
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("c")).toString() == category && e.value(QStringLiteral("e")).toString() == event
            && e.value(QStringLiteral("l")).toString() == label)
            ++n;
    return n;
}

// How often the usage event with that identifier was recorded in this run.
inline int usageEventCount(const QString& id)
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("e")).toString() == id)
            ++n;
    return n;
}
