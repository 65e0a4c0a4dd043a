// The competition file of a 2,000-shooter competition with 120,000 shots: the export (reads, JSON,
// gzip, write) and the import (gunzip, checks, one transaction of inserts), beside two bare
// references in the same run: a raw SQLite read of the same rows with a zlib compress of the same
// JSON text, and a gunzip and parse of the same file with raw inserts of the same rows.
#include "bench/bare_connection.h"
#include "bench/finish_now.h"
#include "bench/silent_bench_main.h"
#include "competition/competition_repository.h"
#include "competition/exchange/competition_file.h"
#include "competition/exchange/competition_file_service.h"
#include "platform/gzip.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using tarvex::bench::BareConnection;
using tarvex::bench::finishNow;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
namespace comp = tarvex::competition;

namespace
{

// The sizes fix the rest: 2,000 shooters over 40 lanes make 50 relays, and 60 shots each make the
// 120,000 items every benchmark here reports per iteration.
constexpr int kShooters = 2000;
constexpr int kLanes = 40;
constexpr int kShotsEach = 60;

// One competition: 2 events, 2,000 players and registrations, 50 relays of 40 lanes, 60 shots a lane.
struct FileDesk {
    FileDesk()
        : helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper)
    {
        // Qt takes its temporary path from TMPDIR on Unix, so temporary files made from here on
        // land inside the desk's directory and go with it. The folder is made first, because
        // setting the variable creates nothing.
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", dir.filePath(QStringLiteral("tmp")).toUtf8());
        db = finishNow(helper.database());
        competition
            = comp::newCompetition(QStringLiteral("Bench Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        // One transaction around all 126,053 inserts; outside it SQLite would commit each row on
        // its own, and building the desk would take far longer.
        Database::Transaction tx(*db);
        db->insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
        comp::CompEvent event = comp::newCompEvent(competition.id, tarvex::training::EventType::airRifle10m,
            tarvex::training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        db->insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
        comp::RelayGroup group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        db->insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
        comp::Relay relay;
        for (int i = 0; i < kShooters; ++i) {
            comp::CompPlayer player
                = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(i));
            // The index keeps the ids distinct even if two players made in quick succession were
            // given the same one. It is added before the player is stored, as the registration and
            // the assignment below refer to the id.
            player.id += QStringLiteral("_%1").arg(i);
            player.bibNumber = i + 1;
            player.club = QStringLiteral("Club %1").arg(i % 40);
            db->insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
            db->insert(QStringLiteral("comp_registrations"),
                comp::registrationToMap(
                    { std::nullopt, competition.id, event.id, player.id, QDateTime::currentDateTime() }));
            // A relay is opened at every 40th shooter and kept in the outer variable for the 39
            // that follow: shooter 0 opens relay 1, shooter 40 opens relay 2, and shooter 1999
            // takes lane 40 of relay 50.
            if (i % kLanes == 0) {
                relay = comp::newRelay(group.id, i / kLanes + 1);
                relay.status = comp::RelayStatus::completed;
                db->insert(QStringLiteral("relays"), comp::relayToMap(relay));
            }
            comp::Assignment assignment;
            assignment.relayId = relay.id;
            assignment.playerId = player.id;
            assignment.laneNumber = i % kLanes + 1;
            assignment.status = comp::AssignmentStatus::completed;
            assignment.totalScore = 600;
            assignment.totalDecimalScore = 624.5;
            // The row id the database gives the assignment is what ties the shots below to it.
            const qint64 assignmentId
                = db->insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));
            for (int n = 1; n <= kShotsEach; ++n) {
                comp::CompShot shot;
                shot.assignmentId = assignmentId;
                shot.shotNumber = n;
                // Integer division groups the shots by ten: shots 1 to 10 are series 1, shot 11
                // starts series 2 and shot 60 ends series 6.
                shot.seriesNumber = (n - 1) / 10 + 1;
                // Positions and scores depend on the shot number alone, so every shooter has the
                // same 60 shots; x runs from 0 to 2.22, y from 0 to -1.64 and the decimal score
                // from 10.0 to 10.8.
                shot.x = (n % 7) * 0.37;
                shot.y = (n % 5) * -0.41;
                shot.score = 10;
                shot.decimalScore = 10.0 + (n % 9) * 0.1;
                shot.isInnerTen = n % 3 == 0;
                db->insert(QStringLiteral("comp_shots"), comp::compShotToMap(shot));
            }
        }
        tx.commit();
    }

    // Takes away every competition but the first.
    void dropImports()
    {
        // Only the competitions table is named here; rows that belong to a competition leave with
        // it as far as the schema's own rules say so.
        db->execute(QStringLiteral("DELETE FROM competitions WHERE id != ?"), { competition.id });
    }

    // The order of these members matters: the helper is built from the directory's path and the
    // repository from the helper, and on destruction the helper goes before the directory is
    // deleted.
    QTemporaryDir dir;
    DatabaseHelper helper;
    comp::CompetitionRepository repo;
    Database* db = nullptr;
    comp::Competition competition;
};

FileDesk& desk()
{
    // Built on the first call and shared by all the benchmarks. Each one calls it before its
    // timing loop, so filling the database is never timed, and each must leave the tables as it
    // found them.
    static FileDesk one;
    return one;
}

QByteArray fileBytes()
{
    // Exported once and kept, so the benchmarks that start from the file all work on the same
    // bytes; the returned QByteArray shares its data, so a call copies no file content.
    static const QByteArray bytes = [] {
        comp::CompetitionFileService service(desk().repo);
        QFile file(finishNow(service.exportCompetitionFile(desk().competition, true)));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return bytes;
}

void BM_ExportCompetitionFile(benchmark::State& state)
{
    comp::CompetitionFileService service(desk().repo);
    qint64 size = 0;
    for (auto _ : state) {
        const QString path = finishNow(service.exportCompetitionFile(desk().competition, true));
        size = QFileInfo(path).size();
    }
    state.counters["file_bytes"] = double(size);
    // Items are shots, not rows or files: 3 iterations report 360,000, and the items per second of
    // all four benchmarks can be compared directly.
    state.SetItemsProcessed(state.iterations() * kShooters * kShotsEach);
}
BENCHMARK(BM_ExportCompetitionFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows read raw, and the file's own JSON text deflated the same way.
void BM_BareReadAndCompress(benchmark::State& state)
{
    // Unpacking the exported file gives the exact text the export had compressed; it is done
    // before the loop, so only the compression is timed.
    const QByteArray text = tarvex::gunzip(fileBytes());
    BareConnection bare(desk().db->path());
    // No query filters by competition, so they match the export only while the desk's competition
    // is the sole one stored; the import benchmark deletes what it adds and the bare insert rolls
    // back for that reason.
    const char* const queries[] = { "SELECT * FROM comp_events", "SELECT * FROM comp_players ORDER BY name",
        "SELECT * FROM comp_registrations", "SELECT * FROM relay_groups",
        "SELECT * FROM relays ORDER BY relayNumber",
        "SELECT * FROM player_assignments ORDER BY relayId, laneNumber",
        "SELECT * FROM comp_shots ORDER BY assignmentId, shotNumber" };
    // Compiled once and run again in every iteration, so the cost of preparing the SQL stays out
    // of the figure.
    std::vector<sqlite3_stmt*> statements;
    for (const char* sql : queries) {
        statements.push_back(bare.prepare(sql));
    }
    for (auto _ : state) {
        std::int64_t checksum = 0;
        int rows = 0;
        for (sqlite3_stmt* statement : statements) {
            rows += BareConnection::drain(statement, &checksum);
        }
        // The sum, the row count and the compressed size are used for nothing else; handing them
        // to the library stops the compiler from dropping the work behind them.
        benchmark::DoNotOptimize(checksum);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(tarvex::gzipCompress(text).size());
    }
    state.SetItemsProcessed(state.iterations() * kShooters * kShotsEach);
}
BENCHMARK(BM_BareReadAndCompress)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportCompetitionFile(benchmark::State& state)
{
    const QByteArray bytes = fileBytes();
    comp::CompetitionFileService service(desk().repo);
    bool imported = true;
    for (auto _ : state) {
        // Once an import fails, the short circuit skips the remaining ones, so their iterations
        // time next to nothing; the error set after the loop keeps such a run from passing as a
        // result.
        imported = imported && finishNow(service.importCompetitionBytes(bytes)).has_value();
        // The deletion is left out of the timing, and doing it each time lets every import start
        // with the same single competition stored.
        state.PauseTiming();
        desk().dropImports();
        state.ResumeTiming();
    }
    if (!imported) {
        state.SkipWithError("the import failed");
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.SetItemsProcessed(state.iterations() * kShooters * kShotsEach);
}
BENCHMARK(BM_ImportCompetitionFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same file inflated and parsed, and its shots and assignments stored with raw inserts in one
// transaction.
void BM_BareParseAndInsert(benchmark::State& state)
{
    const QByteArray bytes = fileBytes();
    BareConnection bare(desk().db->path());
    sqlite3_stmt* assignment = bare.prepare("INSERT INTO player_assignments (relayId, playerId, laneNumber, "
                                            "status, totalScore, totalDecimalScore) "
                                            "VALUES (?, ?, ?, 'completed', 600, 624.5)");
    // The score and the flags are literals in the statement, so the sixth bound parameter is
    // decimalScore, not score.
    sqlite3_stmt* shot
        = bare.prepare("INSERT INTO comp_shots (assignmentId, shotNumber, seriesNumber, x, y, "
                       "score, decimalScore, isInnerTen, isSighter, isVoided, timestamp) VALUES "
                       "(?, ?, ?, ?, ?, 10, ?, 0, 0, 0, '2026-03-01T09:00:00.000')");
    // Real player ids are read before the loop, so the inserted assignments point at stored
    // players and the lookup is not timed.
    const QList<comp::CompPlayer> players = finishNow(desk().repo.getCompPlayers(desk().competition.id));
    for (auto _ : state) {
        const QByteArray text = tarvex::gunzip(bytes);
        // The parsed document is only measured; the values inserted below come from the same
        // formulas that filled the desk.
        const tarvex::Json document = tarvex::Json::parse(text.constBegin(), text.constEnd());
        benchmark::DoNotOptimize(document.size());
        bare.exec("BEGIN");
        // A relay of its own, so the lanes are free.
        bare.exec("INSERT INTO relays (id, relayGroupId, relayNumber) SELECT 'bench', relayGroupId, 999 FROM "
                  "relays "
                  "LIMIT 1");
        for (int i = 0; i < kShooters; ++i) {
            BareConnection::bindText(assignment, 1, "bench");
            BareConnection::bindText(assignment, 2, players.at(i).id.toStdString());
            // All 2,000 shooters go into the one relay, so the lane number runs from 1 to 2000
            // instead of starting again after 40.
            sqlite3_bind_int(assignment, 3, i + 1);
            BareConnection::run(assignment);
            // Read before the shots go in, because every insert on this connection moves the last
            // row id.
            const std::int64_t id = sqlite3_last_insert_rowid(bare.handle());
            for (int n = 1; n <= kShotsEach; ++n) {
                sqlite3_bind_int64(shot, 1, id);
                sqlite3_bind_int(shot, 2, n);
                sqlite3_bind_int(shot, 3, (n - 1) / 10 + 1);
                sqlite3_bind_double(shot, 4, (n % 7) * 0.37);
                sqlite3_bind_double(shot, 5, (n % 5) * -0.41);
                sqlite3_bind_double(shot, 6, 10.0 + (n % 9) * 0.1);
                BareConnection::run(shot);
            }
        }
        // Takes the 'bench' relay and all its rows away again, so the next iteration can insert
        // the same id and the desk is left unchanged.
        bare.exec("ROLLBACK");
    }
    state.SetItemsProcessed(state.iterations() * kShooters * kShotsEach);
}
BENCHMARK(BM_BareParseAndInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Nothing here shows a widget, so the core application object is enough.
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
