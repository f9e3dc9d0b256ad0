#pragma once
// Helpers the topic tests share.
#include <QJsonObject>

#include "DataFormat.h"

// How often a usage event with that category and event was recorded in this run, any label.
inline int eventCount(const QString& category, const QString& event)
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("c")).toString() == category && e.value(QStringLiteral("e")).toString() == event)
            ++n;
    return n;
}

// The same with that label.
inline int eventCount(const QString& category, const QString& event, const QString& label)
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("c")).toString() == category && e.value(QStringLiteral("e")).toString() == event
            && e.value(QStringLiteral("l")).toString() == label)
            ++n;
    return n;
}
