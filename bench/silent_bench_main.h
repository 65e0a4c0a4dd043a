#pragma once

#include "host/allocator_tuning.h"
#include "host/time_zone_once.h"
#include "platform/descriptor_limit.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

namespace tarvex::bench
{

// The tagged and debug lines of the code under test would otherwise be timed too.
inline void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

// What the host sets first thing in its main, before the application's library runs, so that the code
// measured here runs in the process the user has: a local date and time read without a stat() of
// /etc/localtime each time, the film's large buffers kept in the heap.
inline void startAsTheHost()
{
    host::keepLargeBuffersInHeap();
    host::readSystemTimeZoneOnce();
}

// Runs the registered benchmarks with every Qt message dropped, inside the
// application class they need.
template <typename Application> int runSilentBenchmarks(int argc, char** argv)
{
    startAsTheHost();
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

// Benchmarks over many loopback sockets: the open-file limit raised to the hard one, the
// network kept on loopback, Qt's messages dropped. afterRun runs while the application
// object still exists, so sockets and timers can go first.
template <typename Application>
int runSocketBenchmarks(int argc, char** argv, const std::function<void()>& afterRun)
{
    startAsTheHost();
    qputenv("TARVEX_NETWORK", "loopback");
    raiseDescriptorLimit();
    Application app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    qInstallMessageHandler(dropMessage);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::benchmark::RunSpecifiedBenchmarks();
    afterRun();
    ::benchmark::Shutdown();
    return 0;
}

} // namespace tarvex::bench
