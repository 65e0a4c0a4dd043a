// The lane display's direct link: shot reports and relay lines of one lane, cut into socket reads
// of 1 to 256 bytes, through the line splitter, the brace scanner, the dispatch and into the
// display state; beside the bare reference of the same reads cut at line feeds and parsed with
// nlohmann::json. A second pair times one shot report on a lane that already holds 9 and 999.

#include "bench/silent_bench_main.h"
#include "lane_display/display_state_service.h"

#include "bench/random_reads.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <random>

using tarvex::lane_display::DisplayStateService;

namespace
{

// Serves both as the base of the shot timestamps and as the fixed time that the service's clock
// returns in matchTablet.
constexpr qint64 kBenchStartMs = 1765000000000;

// Coordinates depend on i alone and stay between -5.0 and 4.9. For i = 3, x is 11 / 10 - 5 = -3.9,
// y is 59 / 10 - 5 = 0.9 and ts is the base plus 750. The line feed ends the message, so it must
// stay.
QByteArray shotReport(int i)
{
    return QStringLiteral("{\"x\":%1,\"y\":%2,\"ts\":%3}\n")
        .arg(((i * 37) % 100) / 10.0 - 5.0)
        .arg(((i * 53) % 100) / 10.0 - 5.0)
        .arg(kBenchStartMs + qint64(i) * 250)
        .toUtf8();
}

// The leading '>' sets a relay line apart from a plain shot report. Only the SHOT case becomes a
// match shot, so a change to this cycle also changes the count expected in
// BM_DirectLinkIntoDisplayState.
QByteArray relayLine(int i)
{
    switch (i % 3) {
    case 0:
        // One arg() call fills both %1 places, so the inner and outer timestamps are equal.
        return QStringLiteral(
            ">{\"type\":\"SHOT\",\"lane\":3,\"data\":{\"x\":1.5,\"y\":-2,\"score\":9,"
            "\"decimalScore\":9.7,\"timestamp\":%1,\"isSighting\":false},\"timestamp\":%1}\n")
            .arg(kBenchStartMs + qint64(i) * 250 + 1)
            .toUtf8();
    case 1:
        return QByteArrayLiteral(
            ">{\"type\":\"STATE_RESPONSE\",\"lane\":3,\"data\":{\"isSessionActive\":true,"
            "\"phase\":\"MATCH\",\"isPaused\":false,\"elapsed\":30},\"timestamp\":1}\n");
    default:
        return QByteArrayLiteral(">{\"type\":\"SHOT_REJECTED\",\"lane\":3,\"data\":{\"reason\":\"Sensor\"},"
                                 "\"timestamp\":1}\n");
    }
}

// Half shot reports, half relay lines, in turn.
QByteArray laneStream(int messages)
{
    QByteArray stream;
    for (int i = 0; i < messages; ++i) {
        // relayLine sees odd numbers only: 1, 3 and 5 select cases 1, 0 and 2, and the pattern
        // then repeats. All three kinds therefore occur equally often, to within one line.
        stream += i % 2 == 0 ? shotReport(i) : relayLine(i);
    }
    return stream;
}

QList<QByteArray> randomChunks(const QByteArray& stream)
{
    return tarvex::bench::randomReads(stream, 11);
}

// A tablet on lane 3 in the match phase of a running session.
std::unique_ptr<DisplayStateService> matchTablet()
{
    // The clock always returns the same instant, so elapsed time in the service does not depend on
    // how fast the benchmark runs.
    auto service = std::make_unique<DisplayStateService>(
        nullptr, nullptr, tarvex::lane_display::DisplayServiceTiming {}, [] { return kBenchStartMs; });
    // The device names itself first; LANE03 agrees with the "lane":3 of all relay lines.
    // Configuration and start follow, so the match phase is set before the first shot arrives.
    service->connection().receiveChunk("{\"NAME\":\"LANE03\",\"VERSION\":\"2.5.1\"}\n");
    service->connection().receiveChunk(
        ">{\"type\":\"SESSION_CONFIG\",\"lane\":3,\"data\":{},\"timestamp\":1}\n"
        ">{\"type\":\"SESSION_START\",\"lane\":3,\"data\":{\"phase\":\"MATCH\"},"
        "\"timestamp\":1}\n");
    return service;
}

void BM_DirectLinkIntoDisplayState(benchmark::State& state)
{
    const int messages = static_cast<int>(state.range(0));
    const QByteArray stream = laneStream(messages);
    // Cut once, before the loop, so every pass gets identical reads and the cutting is not timed.
    const QList<QByteArray> chunks = randomChunks(stream);
    for (auto _ : state) {
        state.PauseTiming();
        // Shots accumulate in the service, so each pass needs a new one for the exact count below
        // to hold.
        auto service = matchTablet();
        state.ResumeTiming();
        for (const QByteArray& chunk : chunks) {
            service->connection().receiveChunk(chunk);
        }
        state.PauseTiming();
        // Read before the service is destroyed. With 10,000 messages there are 5,000 shot reports
        // and 5,000 relay lines, of which (5000 + 2) / 3 = 1667 are SHOT, so 6667 is expected.
        const qsizetype shots = service->state().matchShots.size();
        service.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // Every shot report and every relayed SHOT is a match shot.
        if (shots != messages / 2 + (messages / 2 + 2) / 3) {
            state.SkipWithError("a message was not applied");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * messages);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

void BM_BareJsonOfTheSameReads(benchmark::State& state)
{
    const int messages = static_cast<int>(state.range(0));
    const QByteArray stream = laneStream(messages);
    const QList<QByteArray> chunks = randomChunks(stream);
    // Holds the unfinished line between reads. The stream ends with a line feed, so this is empty
    // again when a pass ends and can live outside the loop.
    std::string pending;
    for (auto _ : state) {
        qint64 objects = 0;
        for (const QByteArray& chunk : chunks) {
            pending.append(chunk.constData(), std::size_t(chunk.size()));
            std::size_t from = 0;
            for (std::size_t end = pending.find('\n'); end != std::string::npos;
                 end = pending.find('\n', from)) {
                const std::size_t start = pending[from] == '>' ? from + 1 : from;
                // With exceptions off, a bad line yields a discarded value instead of a throw. It
                // is not an object, so the total falls short and the check after the loop reports
                // it.
                const nlohmann::json value
                    = nlohmann::json::parse(pending.data() + start, pending.data() + end, nullptr, false);
                objects += value.is_object() ? 1 : 0;
                from = end + 1;
            }
            // Removes all finished lines of this read in one go. If no line feed was found, from
            // is still 0 and nothing is erased.
            pending.erase(0, from);
        }
        if (objects != messages) {
            state.SkipWithError("not every line parsed");
            break;
        }
        benchmark::DoNotOptimize(objects);
    }
    state.SetItemsProcessed(state.iterations() * messages);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

// One shot report on a lane that already holds range(0) - 1 match shots.
void BM_OneShotAtDepth(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    QByteArray held;
    // At depth 10 this makes shots 0 to 8. The timed one is number 10, so its timestamp is later
    // than all those held.
    for (int i = 0; i < depth - 1; ++i) {
        held += shotReport(i);
    }
    const QByteArray next = shotReport(depth);
    for (auto _ : state) {
        state.PauseTiming();
        auto service = matchTablet();
        // The whole history goes in as a single read while the timer is stopped; only the one
        // report after it is measured.
        service->connection().receiveChunk(held);
        state.ResumeTiming();
        service->connection().receiveChunk(next);
        state.PauseTiming();
        const bool taken = service->state().matchShots.size() == depth;
        service.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!taken) {
            state.SkipWithError("the shot was not applied");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_DirectLinkIntoDisplayState)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareJsonOfTheSameReads)->Arg(10000)->Unit(benchmark::kMillisecond);
// The count is fixed because the untimed setup far outweighs the timed step. Left to itself, the
// library would raise the iterations until enough timed work had built up, repeating that setup
// each time.
BENCHMARK(BM_OneShotAtDepth)->Arg(10)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
