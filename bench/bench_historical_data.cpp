// The historical data over the shipped packs: loadCompetitionData (decode, parse, read every row
// into records, log) beside a bare decodeDataPack plus Json::parse of the same seven packs; and
// one opponent-browser keystroke over 1,000 opponents beside a bare substring filter of the same
// list.

#include "bench/silent_bench_main.h"
#include "modes/historical/competition_data.h"
#include "modes/historical/opponent_browser_list.h"
#include "platform/app_logger.h"
#include "shell/data_pack_reader.h"

#include <QCoreApplication>
#include <QFile>

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace tarvex;
using namespace tarvex::historical;

namespace
{

// Paths relative to the Qt resource root; resourceBytes puts the ":/" in front.
const char* const kLoadedPacks[]
    = { "assets/competitions/10m_championship_sim.txc", "assets/competitions/10m_finals_APM.txc",
          "assets/competitions/10m_finals_APW.txc", "assets/competitions/10m_finals_ARM.txc",
          "assets/competitions/10m_finals_ARW.txc", "assets/competitions/difficulty_levels.txc" };

// Both callers run CompetitionData::registerResources() first. A pack that cannot be opened
// throws, so the reference never times a shorter list of packs.
QByteArray resourceBytes(const QString& name)
{
    QFile file(QStringLiteral(":/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing " + name.toStdString());
    }
    return file.readAll();
}

void BM_LoadCompetitionData(benchmark::State& state)
{
    CompetitionData::registerResources();
    for (auto _ : state) {
        // A new object for each pass, so that no pass starts from data an earlier one loaded.
        CompetitionData data(CompetitionDataRole::laneDisplay);
        // waitFor blocks here, running an event loop until the coroutine has finished, so
        // isLoaded() below sees the final result.
        QCoro::waitFor(data.loadCompetitionData());
        if (!data.isLoaded()) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError("the shipped data did not load");
            break;
        }
        benchmark::DoNotOptimize(data.finalists().size());
        // Flushed inside the timed loop, so the cost of writing the log counts towards the load.
        AppLogger::flush();
    }
}
BENCHMARK(BM_LoadCompetitionData)->Unit(benchmark::kMillisecond);

void BM_BareDecodeAndParse(benchmark::State& state)
{
    CompetitionData::registerResources();
    for (auto _ : state) {
        std::size_t members = 0;
        for (const char* pack : kLoadedPacks) {
            const QString text = shell::decodeDataPack(resourceBytes(QString::fromLatin1(pack)));
            // size() counts top-level elements only. The sum exists to give DoNotOptimize a value
            // that depends on every parse.
            members += Json::parse(text.toStdString()).size();
        }
        benchmark::DoNotOptimize(members);
    }
}
BENCHMARK(BM_BareDecodeAndParse)->Unit(benchmark::kMillisecond);

QList<HistoricalAthleteEntry> thousandOpponents()
{
    QList<HistoricalAthleteEntry> list;
    const char* nations[] = { "GER", "IND", "USA", "KEN", "AUS", "XKX" };
    for (int i = 0; i < 1000; ++i) {
        HistoricalAthleteEntry entry;
        entry.name = QStringLiteral("Athlete %1 Surname%2").arg(i).arg(i % 37);
        entry.nation = QString::fromLatin1(nations[i % 6]);
        // The product is taken before the remainder. For i = 7, 55433 % 400 = 233, which gives
        // 583.3; totals run from 560.0 to 599.9 in steps of 0.1.
        entry.totalNumeric = 560.0 + (i * 7919 % 400) / 10.0;
        list.append(entry);
    }
    return list;
}

void BM_OpponentKeystroke(benchmark::State& state)
{
    OpponentBrowserList list(thousandOpponents());
    // The name built for i = 7, so the favourite is an opponent in the list.
    const QSet<QString> favorites { QStringLiteral("Athlete 7 Surname7") };
    bool flip = false;
    for (auto _ : state) {
        // Alternating the two texts means that no pass repeats the search before it.
        list.setSearchText(flip ? QStringLiteral("ger") : QStringLiteral("surname1"));
        flip = !flip;
        benchmark::DoNotOptimize(
            list.topRows(favorites).size() + list.favoriteRows(favorites).size() + list.remaining(favorites));
    }
}
BENCHMARK(BM_OpponentKeystroke)->Unit(benchmark::kMicrosecond);

void BM_BareSubstringFilter(benchmark::State& state)
{
    const QList<HistoricalAthleteEntry> list = thousandOpponents();
    bool flip = false;
    for (auto _ : state) {
        const QString query = flip ? QStringLiteral("ger") : QStringLiteral("surname1");
        flip = !flip;
        int shown = 0;
        for (const HistoricalAthleteEntry& entry : list) {
            // The || binds tighter than ?:, so an entry matching in both fields still adds 1. The
            // queries are already lower case. "surname1" also matches Surname10 to Surname19 and
            // shows 297 entries; "ger" shows the 167 with nation GER.
            shown += entry.name.toLower().contains(query) || entry.nation.toLower().contains(query) ? 1 : 0;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_BareSubstringFilter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
