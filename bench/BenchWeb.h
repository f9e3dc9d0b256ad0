// Helpers of the web view benchmarks: waiting on the window's own event loop
// and the memory of the program with its web engine helper processes.
#pragma once

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QList>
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
    // done() may be asked only every so often: its last answer is the result.
    bool reached = false;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            reached = true;
            loop.quit();
        }
    });
    check.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return reached || done();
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

// The parent of a process (0 when it is gone).
inline qint64 parentPid(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// The processes below this one (the engine's zygotes, renderers and utility
// processes), this one included, by pid.
inline QList<qint64> processTree()
{
    QHash<qint64, qint64> parent;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number)
            if (const qint64 p = parentPid(pid))
                parent.insert(pid, p);
    }
    const qint64 self = getpid();
    QList<qint64> tree;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        qint64 p = it.key();
        for (int depth = 0; p > 1 && p != self && depth < 16; ++depth)
            p = parent.value(p);
        if (p == self)
            tree.append(it.key());
    }
    return tree;
}

// This process and every process below it, proportional memory or another
// figure of rollupKiB.
inline qint64 memoryTreeKiB(const QByteArray& field = "Pss")
{
    qint64 total = 0;
    for (qint64 pid : processTree())
        total += rollupKiB(pid, field);
    return total;
}

// The same sum by kind of process: "program" for this one, else the engine's
// --type= ("renderer", "zygote", "utility", ...).
inline QHash<QByteArray, qint64> memoryByKindKiB(const QByteArray& field = "Pss")
{
    const qint64 self = getpid();
    auto typeOf = [self](qint64 pid) -> QByteArray {
        if (pid == self)
            return "program";
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly))
            for (const QByteArray& arg : cmdline.readAll().split('\0'))
                if (arg.startsWith("--type="))
                    return arg.mid(7);
        return "helper";
    };
    QHash<QByteArray, qint64> kinds;
    for (qint64 pid : processTree()) {
        QByteArray kind = typeOf(pid);
        // A zygote's children are renderers forked from it with its command line.
        if (kind == "zygote" && typeOf(parentPid(pid)) == "zygote")
            kind = "renderer";
        kinds[kind] += rollupKiB(pid, field);
    }
    return kinds;
}
