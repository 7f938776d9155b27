#pragma once

// What the benchmark programs do around their benchmarks.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QtGlobal>

// Keeps the settings, stores and locks the measured code touches out of the
// user's folders for the life of the program.
class BenchmarkHome {
public:
    BenchmarkHome() { qputenv("ZELMOR_HOME", m_dir.path().toUtf8()); }

private:
    QTemporaryDir m_dir;
};

// Widgets draw offscreen unless the caller chose a platform.
inline void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line selects, reporting to `reporter` when
// given (the console otherwise); `afterRun` runs before the library shuts down.
template <typename AfterRun = void (*)()>
int runBenchmarks(
    int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr, AfterRun afterRun = [] {})
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    afterRun();
    benchmark::Shutdown();
    return 0;
}
