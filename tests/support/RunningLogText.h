#pragma once
// What the program's running log holds so far.
#include <QByteArray>
#include <QFile>

#include "RuningLog.h"

inline QByteArray runningLogText()
{
    QFile f(RuningLog::logFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
