#pragma once
// Waits in a running event loop, woken by every event, where QTest::qWaitFor
// sleeps 10 ms between its turns: a web page's load and each script call are
// many hops through this thread's event loop, and every sleep holds one back.
#include <QEventLoop>
#include <QTimer>

template <typename Predicate>
bool waitInLoop(Predicate done, int timeoutMs = 5000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}
