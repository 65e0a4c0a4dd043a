#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "target/target_message_log.h"

#include "bench/random_reads.h"
#include "bench/silent_bench_main.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

using tarvex::target::ConnectionCallbacks;
using tarvex::target::ConnectionHandler;
using tarvex::target::ConnectionServices;
using tarvex::target::DeviceDetection;

namespace
{

// A stream of shot reports as a target sends them, one per line: scored and
// unscored reports, misses and centre shots mixed.
QByteArray shotStream(int shots)
{
    std::mt19937 random(20260301);
    std::uniform_real_distribution<double> position(-40.0, 40.0);
    QByteArray stream;
    stream.reserve(shots * 64);
    for (int i = 0; i < shots; ++i) {
        const double x = std::round(position(random) * 100.0) / 100.0;
        const double y = std::round(position(random) * 100.0) / 100.0;
        switch (i % 4) {
        case 0:
            stream += QStringLiteral(
                "{\"x\":%1,\"y\":%2,\"score\":9,\"decimalScore\":9.4,\"isInnerTen\":false}\n")
                          .arg(x)
                          .arg(y)
                          .toUtf8();
            break;
        case 1:
            stream += QStringLiteral("{\"x\":%1,\"y\":%2}\n").arg(x).arg(y).toUtf8();
            break;
        case 2:
            stream += QStringLiteral("{\"x\":%1,\"y\":%2,\"miss\":1}\n").arg(x).arg(y).toUtf8();
            break;
        default:
            stream += "{\"x\":0,\"y\":0}\n";
            break;
        }
    }
    return stream;
}

QList<QByteArray> randomChunks(const QByteArray& stream)
{
    return tarvex::bench::randomReads(stream, 7);
}

// Debug output as the logging rules set it: off (the second argument 0), or
// on with every line built and handed to a handler that drops it.
void setDebugOutput(bool on)
{
    QLoggingCategory::setFilterRules(on ? QStringLiteral("*.debug=true") : QStringLiteral("*.debug=false"));
}

// The third argument: 0 keeps every line on the target message log, which
// writes a line out only when it is read; 1 writes every line out as text at
// once, as a sink that takes text does.
void BM_FramingAndShotParsing(benchmark::State& state)
{
    const int shots = static_cast<int>(state.range(0));
    setDebugOutput(state.range(1) != 0);
    const bool linesAsText = state.range(2) != 0;
    const QByteArray stream = shotStream(shots);
    const QList<QByteArray> chunks = randomChunks(stream);
    DeviceDetection detection;
    qint64 delivered = 0;
    qint64 lines = 0;
    tarvex::target::TargetMessageLog messageLog;
    ConnectionCallbacks callbacks;
    if (linesAsText) {
        callbacks.onMessage = [&lines](const QString& text) { lines += text.size(); };
    } else {
        callbacks.onMessage
            = [&messageLog](const tarvex::target::TargetLogLine& line) { messageLog.append(line); };
    }
    callbacks.onShot
        = [&delivered](const tarvex::training::Shot&, const std::optional<tarvex::Json>&) { ++delivered; };
    ConnectionServices services;
    services.detection = &detection;
    ConnectionHandler handler(callbacks, services);

    for (auto _ : state) {
        delivered = 0;
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            handler.handleReceivedBytes(chunks[i]);
            if ((i & 63) == 63) {
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
        if (delivered != shots) {
            state.SkipWithError("not every shot was delivered");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * shots);
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.SetComplexityN(shots);
    state.counters["chunks"] = static_cast<double>(chunks.size());
    if (!linesAsText && messageLog.lines().size() != messageLog.size()) {
        state.SkipWithError("a message-log line did not read");
    }
    benchmark::DoNotOptimize(lines);
}

// The bare reference: the same reads, joined and cut at line feeds, each line
// given to nlohmann::json::parse and nothing else done.
void BM_BareJsonParse(benchmark::State& state)
{
    const int shots = static_cast<int>(state.range(0));
    const QByteArray stream = shotStream(shots);
    const QList<QByteArray> chunks = randomChunks(stream);
    std::string pending;
    for (auto _ : state) {
        qint64 objects = 0;
        for (const QByteArray& chunk : chunks) {
            pending.append(chunk.constData(), std::size_t(chunk.size()));
            std::size_t from = 0;
            for (std::size_t end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n', from)) {
                const nlohmann::json value
                    = nlohmann::json::parse(pending.data() + from, pending.data() + end, nullptr, false);
                objects += value.is_object() ? 1 : 0;
                from = end + 1;
            }
            pending.erase(0, from);
        }
        if (objects != shots) {
            state.SkipWithError("not every line parsed");
            break;
        }
        benchmark::DoNotOptimize(objects);
    }
    state.SetItemsProcessed(state.iterations() * shots);
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.SetComplexityN(shots);
}

} // namespace

BENCHMARK(BM_FramingAndShotParsing)
    ->Args({ 1000, 0, 0 })
    ->Args({ 10000, 0, 0 })
    ->Args({ 100000, 0, 0 })
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FramingAndShotParsing)
    ->Args({ 10000, 0, 1 })
    ->Args({ 10000, 1, 0 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJsonParse)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    tarvex::bench::startAsTheHost();
    // With debug output on, every chunk and shot writes debug lines; the benchmark measures the work, not the
    // terminal.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
