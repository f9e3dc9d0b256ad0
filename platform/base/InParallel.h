#pragma once
// Runs f(0) to f(count - 1) on several threads when there are many; each
// call must touch no widget and no shared state without its own guard.
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <thread>
#include <vector>

template <typename F>
void inParallel(int count, F f)
{
    constexpr int kPerThread = 256;
    const int threads = qBound(1, count / kPerThread, qMax(1, QThread::idealThreadCount()));
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int k = next++; k < count; k = next++)
            f(k);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
}
