/*
 * Measures the CPU cost of processing a simulated band recording against the cost of merely
 * decoding the same bytes. Both benchmarks fetch one shared recording before their timed loops, so
 * synthesis stays out of the figures. Each reports its time per second of signal, which makes the
 * two directly comparable.
 */
#include "biometrics/band/band_processing.h"
#include "biometrics/band/band_record.h"
#include "platform/ble/band_signal_synth.h"

#include "bench/silent_bench_main.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <benchmark/benchmark.h>

namespace
{

constexpr int kSeconds = 600;

// Ten minutes of the three channels as the band sends them: 70-byte notifications, 50 a second.
const QList<QByteArray>& recording()
{
    // Built once, on the first call, and then shared; the synthesizer carries its state from
    // record to record, so the order of the calls shapes the signal.
    static const QList<QByteArray> notifications = [] {
        tarvex::ble::BandSignalSynth synth;
        QList<QByteArray> out;
        out.reserve(kSeconds * 50);
        for (int n = 0; n < kSeconds * 50; ++n) {
            // 50 notifications a second times 20 s: a burst starts at n = 0, 1000, 2000 and so on,
            // the same indices at which BM_HeadbandChains opens its shot windows.
            if (n % (50 * 20) == 0) {
                synth.startEmgBurst();
            }
            QByteArray notification;
            notification.reserve(70);
            for (int r = 0; r < 10; ++r) {
                notification.append(synth.nextRecord());
            }
            out.append(notification);
        }
        return out;
    }();
    return notifications;
}

// Decoding and all three chains, with a shot every 20 s opening its windows.
void BM_HeadbandChains(benchmark::State& state)
{
    const QList<QByteArray>& notifications = recording();
    for (auto _ : state) {
        qint64 clock = 1766000000000;
        // A new instance for each iteration, so no chain state carries over. It reads the clock by
        // reference and sees every later step of it.
        tarvex::biometrics::BandProcessing processing([&clock] { return clock; });
        processing.setupBandProcessors();
        processing.resetEcgChain();
        processing.ecgEnabled = true;
        processing.resetEmgChain();
        processing.emgEnabled = true;
        for (qsizetype n = 0; n < notifications.size(); ++n) {
            if (n % (50 * 20) == 0) {
                processing.openShotWindows(clock);
            }
            processing.onBandPacket(notifications.at(n));
            // 20 ms per notification keeps the clock in step with 50 notifications a second.
            clock += 20;
            if (n % 100 == 0) {
                processing.drainLiveRows();
            }
        }
        benchmark::DoNotOptimize(processing.focus.value());
        benchmark::DoNotOptimize(processing.bpm.value());
    }
    state.counters["signal_s"] = kSeconds;
    // The inverted rate yields time / (iterations * 600e-6): an iteration of 0.06 s reads as 100
    // us per signal second.
    state.counters["us_per_signal_second"] = benchmark::Counter(
        static_cast<double>(kSeconds) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The bare reference: the same notifications decoded into integers and summed.
void BM_BareDecode(benchmark::State& state)
{
    const QList<QByteArray>& notifications = recording();
    for (auto _ : state) {
        // 900,000 values of 16 bits can sum to about 2.9e10, beyond 32 bits.
        long long sum = 0;
        for (const QByteArray& notification : notifications) {
            const int records = tarvex::biometrics::BandRecord::countIn(notification.size());
            for (int r = 0; r < records; ++r) {
                const int offset = r * tarvex::biometrics::BandRecord::kSize;
                sum += tarvex::biometrics::BandRecord::int16At(notification, offset + 1)
                    + tarvex::biometrics::BandRecord::int16At(notification, offset + 3)
                    + tarvex::biometrics::BandRecord::int16At(notification, offset + 5);
            }
        }
        // Keeps the compiler from dropping the decoding as unused work.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["signal_s"] = kSeconds;
    state.counters["us_per_signal_second"] = benchmark::Counter(
        static_cast<double>(kSeconds) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_HeadbandChains)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
