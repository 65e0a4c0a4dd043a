// The relay scoresheets of one relay (two fixed A4 pages per lane, 60 match shots each) beside a
// bare libharu document of the same page count and the same number of text runs, each run set at
// its place with the standard Helvetica font. The argument is the number of lanes: the time per
// assignment (the items counter) at 8 and at 80 lanes shows whether the work grows with the relay.
//
// Measured on the unoptimised test build (-O0), shared machine: 8 lanes 228 ms (27 ms an
// assignment), 80 lanes 2249 ms for 160 pages and 48 960 text runs (28 ms an assignment: flat);
// the bare libharu document 3.1 ms and 58.5 ms, so the sheets cost 73 and 38 times the bare
// writer. The difference is the layout: each page's tables are measured for the bottom-pinned
// signature block and again when painted, and every cell is a boxed, wrapped text element.
#include "bench/silent_bench_main.h"
#include "competition/competition_repository.h"
#include "reports/competition/relay_score_sheet.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <memory>

#include "tests/support/pdf_probe.h"

using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
namespace comp = tarvex::competition;

namespace
{

template <typename T> QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>& out)
{
    out = co_await std::move(task);
}

// Every read of the repository finishes at once over an open helper, so the task is done on return.
template <typename T> T now(QCoro::Task<T>&& task)
{
    std::optional<T> out;
    into(std::move(task), out);
    return std::move(*out);
}

// One relay of `lanes` shooters, 60 match shots and 2 sighters each, in an ISSF 10 m air rifle group.
struct SheetRange {
    explicit SheetRange(int lanes)
        : helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper)
    {
        Database* db = now(helper.database());
        competition
            = comp::newCompetition(QStringLiteral("Bench Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        competition.useDecimalScoringForAR = true;
        group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        relay = comp::newRelay(group.id, 1);
        relay.status = comp::RelayStatus::completed;
        relay.targetCount = lanes;
        db->transaction([&](Database& tx) {
            tx.insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
            tx.insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
            tx.insert(QStringLiteral("relays"), comp::relayToMap(relay));
            for (int n = 0; n < lanes; ++n) {
                comp::CompPlayer player
                    = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(n));
                player.bibNumber = n + 1;
                player.club = QStringLiteral("Club %1").arg(n % 9);
                tx.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
                comp::Assignment assignment;
                assignment.relayId = relay.id;
                assignment.playerId = player.id;
                assignment.laneNumber = n + 1;
                assignment.status = comp::AssignmentStatus::completed;
                const qint64 id
                    = tx.insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));
                for (int s = 1; s <= 62; ++s) {
                    comp::CompShot shot;
                    shot.assignmentId = id;
                    shot.shotNumber = s;
                    shot.isSighter = s <= 2;
                    shot.seriesNumber = shot.isSighter ? 0 : (s - 3) / 10 + 1;
                    shot.decimalScore = 9.5 + (s % 8) * 0.15;
                    shot.score = static_cast<int>(shot.decimalScore);
                    shot.x = 0.25 * (s % 7);
                    shot.y = -0.25 * (s % 5);
                    repo.saveCompShot(tx, shot);
                }
            }
        });
    }

    QTemporaryDir dir;
    DatabaseHelper helper;
    comp::CompetitionRepository repo;
    comp::Competition competition;
    comp::RelayGroup group;
    comp::Relay relay;
};

void BM_RelayScoresheets(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    SheetRange range(lanes);
    tarvex::competition_reports::RelayScoreSheet sheet(range.repo);
    QString path;
    for (auto _ : state) {
        path = now(sheet.generateRelayScoresheets(range.competition, range.relay, range.group));
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(file.readAll());
    int runs = 0;
    for (const auto& page : probe.pages) {
        runs += static_cast<int>(page.size());
    }
    state.counters["pages"] = probe.pageCount();
    state.counters["runs"] = runs;
    state.SetItemsProcessed(state.iterations() * lanes);
}

void recordError(HPDF_STATUS, HPDF_STATUS, void*) { }

// The bare reference: the same pages and text runs, each run set with one font change and one
// TextOut, and the bytes taken into memory as the real document does.
void BM_BareLibharu(benchmark::State& state)
{
    const int lanes = static_cast<int>(state.range(0));
    const int pages = 2 * lanes;
    // Text runs per page of the real sheets: 306 on average at 60 match shots and 2 sighters (the
    // runs counter of BM_RelayScoresheets).
    const int runsPerPage = static_cast<int>(state.range(1));
    for (auto _ : state) {
        HPDF_Doc doc = HPDF_New(recordError, nullptr);
        HPDF_SetCompressionMode(doc, HPDF_COMP_NONE);
        HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
        for (int p = 0; p < pages; ++p) {
            HPDF_Page page = HPDF_AddPage(doc);
            HPDF_Page_SetWidth(page, 595.28f);
            HPDF_Page_SetHeight(page, 841.89f);
            for (int r = 0; r < runsPerPage; ++r) {
                HPDF_Page_BeginText(page);
                HPDF_Page_SetFontAndSize(page, font, 7.0f);
                HPDF_Page_TextOut(page, 24.0f + static_cast<float>((r % 8) * 60),
                    800.0f - static_cast<float>(r / 8) * 12.0f, "10.4");
                HPDF_Page_EndText(page);
            }
        }
        HPDF_SaveToStream(doc);
        std::string bytes(HPDF_GetStreamSize(doc), '\0');
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
        HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
        benchmark::DoNotOptimize(bytes);
        HPDF_Free(doc);
    }
    state.SetItemsProcessed(state.iterations() * lanes);
}

} // namespace

BENCHMARK(BM_RelayScoresheets)->Arg(8)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibharu)->Args({ 8, 306 })->Args({ 80, 306 })->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The documents go into the documents folder of a home that is thrown away.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
