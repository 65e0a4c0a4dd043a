// The command console's intake of a long, chatty link: each line appended to the console's model,
// filtered by its proxy (Shots Only on) and parsed once for a shot card, beside a bare loop that
// only appends the same lines to a list. Measured 2026-12-19 (Release, clang): intake 413 ms,
// bare append 1.6 ms for 100,000 lines, a ratio of about 256 (4.1 us a line).
#include "target/console/console_lines.h"
#include "target/console/ui/console_line_filter.h"
#include "target/console/ui/console_line_model.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

using namespace tarvex::target::console;

namespace
{

constexpr int kLines = 100'000;

// The mix the link writes for a session: shot reports as received JSON with their score lines,
// sent commands, raw traffic and echo replies.
const QStringList& trafficLines()
{
    static const QStringList lines = [] {
        std::mt19937 random(20261219);
        std::uniform_real_distribution<double> position(-40.0, 40.0);
        QStringList built;
        built.reserve(kLines);
        for (int i = 0; built.size() < kLines; ++i) {
            const QString at = QStringLiteral("12:%1:%2: ").arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
            switch (i % 5) {
            case 0:
                built << at + QStringLiteral(">> RECEIVED JSON: {\n  \"x\": %1,\n  \"y\": %2,\n  \"shot\": %3\n}")
                                  .arg(position(random), 0, 'f', 2)
                                  .arg(position(random), 0, 'f', 2)
                                  .arg(i);
                break;
            case 1:
                built << at + QStringLiteral(">> SHOT DETECTED: Score=10.4 | x=1.5, y=2.0 | distance=2.50");
                break;
            case 2:
                built << at + QStringLiteral(">> SENT: {\"LED_BRIGHT\":75}");
                break;
            case 3:
                built << at + QStringLiteral(">> RECEIVED: {\"ECHO\":1,\"NAME\":\"TX-01\",\"TOTAL_SHOTS\":%1}").arg(i);
                break;
            default:
                built << at + QStringLiteral("Echo response received: 1");
                break;
            }
        }
        return built;
    }();
    return lines;
}

void BM_ConsoleIntake(benchmark::State& state)
{
    const QStringList& lines = trafficLines();
    for (auto _ : state) {
        ConsoleLineModel model;
        ConsoleLineFilter filter;
        filter.setSourceModel(&model);
        QList<ConsoleShotCard> cards;
        for (const QString& line : lines) {
            model.append(line);
            if (isShotDetectedLine(line)) {
                if (!cards.isEmpty()) {
                    applyShotDetected(line, cards.last());
                }
            } else if (std::optional<ConsoleShotCard> card = parseShotCard(line)) {
                cards.append(std::move(*card));
            }
        }
        benchmark::DoNotOptimize(filter.rowCount());
        benchmark::DoNotOptimize(cards.size());
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_ConsoleIntake)->Unit(benchmark::kMillisecond);

void BM_BareAppend(benchmark::State& state)
{
    const QStringList& lines = trafficLines();
    for (auto _ : state) {
        QStringList copy;
        for (const QString& line : lines) {
            copy.append(line);
        }
        benchmark::DoNotOptimize(copy.size());
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_BareAppend)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
