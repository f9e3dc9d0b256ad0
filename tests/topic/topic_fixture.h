#pragma once
// Helpers the topic tests share.
#include <QJsonObject>

#include "DataFormat.h"

// How often a usage event with that category and event was recorded in this run, whatever its label.
inline int eventCountAnyLabel(const QString& category, const QString& event)
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("c")).toString() == category && e.value(QStringLiteral("e")).toString() == event)
            ++n;
    return n;
}
