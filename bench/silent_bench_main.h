#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace tarvex::bench
{

// The tagged and debug lines of the code under test would otherwise be timed too.
inline void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

// Runs the registered benchmarks with every Qt message dropped, inside the
// application class they need.
template <typename Application> int runSilentBenchmarks(int argc, char** argv)
{
    Application app(argc, argv);
    qInstallMessageHandler(dropMessage);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

} // namespace tarvex::bench
