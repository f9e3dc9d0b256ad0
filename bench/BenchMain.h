// main() of the benchmarks that need a QApplication: offscreen unless
// QT_QPA_PLATFORM says otherwise (xcb under Xvfb), and a configuration folder
// of their own. `teardown` runs after the benchmarks, before the application ends.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <functional>

inline int runQtBenchmarks(int& argc, char** argv, const std::function<void()>& teardown = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("RAMIFLOW_CONFIG_DIR", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (teardown)
        teardown();
    return 0;
}
