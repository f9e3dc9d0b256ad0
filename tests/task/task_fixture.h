#pragma once
// Helpers the task tests share.
#include <QDateTime>

// Seconds since the epoch of that day at that hour, local time.
inline uint at(const QDate& d, int h = 0)
{
    return uint(QDateTime(d, QTime(h, 0)).toSecsSinceEpoch());
}
