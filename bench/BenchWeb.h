// Helpers of the web view benchmarks: waiting on the window's own event loop
// and the memory of the program with its web engine helper processes.
#pragma once

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <functional>
#include <unistd.h>

// Runs the window's event loop until done() holds or timeoutMs pass. The
// engine's browser side runs on this loop: a wait that sleeps between rounds
// (QTest::qWaitFor) holds back every step of a page's load.
inline bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Resident memory in KiB of one process (0 when it is gone).
inline qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

inline qint64 residentKiB()
{
    return residentKiB(getpid());
}

// One figure in KiB of a process's memory summary: "Pss" (proportional: pages
// shared with others, such as the engine's library in each helper, count once
// in a sum) or "Anonymous" (memory no file backs).
inline qint64 rollupKiB(qint64 pid, const QByteArray& field = "Pss")
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// This process and every process below it (the engine's zygotes and
// renderers), proportional memory or another figure of rollupKiB.
inline qint64 memoryTreeKiB(const QByteArray& field = "Pss")
{
    QHash<qint64, qint64> parent;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const int close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1)
            parent.insert(pid, fields.at(1).toLongLong());
    }
    const qint64 self = getpid();
    qint64 total = 0;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        qint64 p = it.key();
        for (int depth = 0; p > 1 && p != self && depth < 16; ++depth)
            p = parent.value(p);
        if (p == self)
            total += rollupKiB(it.key(), field);
    }
    return total;
}
