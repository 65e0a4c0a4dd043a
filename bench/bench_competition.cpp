// The competition repository on the range road and on the result screens, each beside the same
// work done with bare SQLite on a second connection to the same file.
//
// Shot intake: every shot of an 80-lane relay, lane by lane, as the controller stores it (the shot
// saved in its own short immediate transaction, then the assignment's running totals). The argument
// is the shots per lane, so the time per shot shows whether the work grows with the shots stored.
// Reads: the scoreboard of one 80-lane relay, the match results and the roster of an event of N
// entrants over 25 relays, 60 shots each; the argument is N, so the time per entrant shows whether a
// read grows with the square of the entrants.
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "competition/competition_repository.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using tarvex::Json;
using tarvex::bench::BareConnection;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
namespace comp = tarvex::competition;

namespace
{

constexpr int kRelays = 25;
constexpr int kIntakeLanes = 80;

template <typename T> QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>& out)
{
    out = co_await std::move(task);
}

// The helper is open before the first call and the repository never suspends after it, so the
// task has finished when this returns.
template <typename T> T now(QCoro::Task<T>&& task)
{
    std::optional<T> out;
    into(std::move(task), out);
    return std::move(*out);
}

QCoro::Task<> finished(QCoro::Task<> task, bool& done)
{
    co_await std::move(task);
    done = true;
}

void now(QCoro::Task<>&& task)
{
    bool done = false;
    finished(std::move(task), done);
}

// One competition with an open ISSF 10 m air rifle event, its entrants spread over the relays of one
// group, lane by lane, and their shots.
struct Range {
    explicit Range(int entrants, int relays, int shotsEach)
        : helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper)
    {
        db = now(helper.database());
        comp::Competition competition
            = comp::newCompetition(QStringLiteral("Bench Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        event = comp::newCompEvent(competition.id, tarvex::training::EventType::airRifle10m,
            tarvex::training::MatchMode::match60, comp::Gender::men, comp::ParticipantCategory::open,
            comp::RuleSet::issf);
        const comp::RelayGroup group = comp::newRelayGroup(competition.id, QStringLiteral("airRifle10m"));
        db->transaction([&](Database& tx) {
            tx.insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
            tx.insert(QStringLiteral("comp_events"), comp::compEventToMap(event));
            tx.insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
            const int lanes = (entrants + relays - 1) / relays;
            for (int r = 0; r < relays; ++r) {
                comp::Relay relay = comp::newRelay(group.id, r + 1);
                relay.targetCount = lanes;
                tx.insert(QStringLiteral("relays"), comp::relayToMap(relay));
                relayIds.append(relay.id);
            }
            for (int n = 0; n < entrants; ++n) {
                comp::CompPlayer player
                    = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(n));
                player.bibNumber = n + 1;
                tx.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
                tx.insert(QStringLiteral("comp_registrations"),
                    comp::registrationToMap(comp::CompRegistration {
                        std::nullopt, competition.id, event.id, player.id, QDateTime::currentDateTime() }));
                comp::Assignment assignment;
                assignment.relayId = relayIds[n / lanes];
                assignment.playerId = player.id;
                assignment.laneNumber = n % lanes + 1;
                assignment.status = comp::AssignmentStatus::completed;
                const qint64 id
                    = tx.insert(QStringLiteral("player_assignments"), comp::assignmentToMap(assignment));
                assignments.append(id);
                for (int s = 1; s <= shotsEach; ++s) {
                    repo.saveCompShot(tx, shot(id, s));
                }
            }
        });
    }

    static comp::CompShot shot(qint64 assignmentId, int number)
    {
        comp::CompShot s;
        s.assignmentId = assignmentId;
        s.shotNumber = number;
        s.seriesNumber = (number - 1) / 10 + 1;
        s.decimalScore = 9.5 + (number % 8) * 0.15;
        s.score = static_cast<int>(s.decimalScore);
        s.x = 0.25 * (number % 7);
        s.y = -0.25 * (number % 5);
        s.isInnerTen = s.decimalScore >= 10.2;
        return s;
    }

    QTemporaryDir dir;
    DatabaseHelper helper;
    comp::CompetitionRepository repo;
    Database* db = nullptr;
    comp::CompEvent event;
    QList<QString> relayIds;
    QList<qint64> assignments;
};

void BM_CompShotIntake(benchmark::State& state)
{
    const int shotsEach = static_cast<int>(state.range(0));
    Range range(kIntakeLanes, 1, 0);
    for (auto _ : state) {
        state.PauseTiming();
        range.db->execute(QStringLiteral("DELETE FROM comp_shots"));
        state.ResumeTiming();
        for (int s = 1; s <= shotsEach; ++s) {
            for (int lane = 0; lane < kIntakeLanes; ++lane) {
                const qint64 id = range.assignments[lane];
                {
                    Database::Transaction tx(*range.db, tarvex::storage::TransactionBehavior::Immediate);
                    range.repo.saveCompShot(*range.db, Range::shot(id, s));
                    tx.commit();
                }
                now(range.repo.updateAssignmentScores(id, 10.0 * s, 10.1 * s, s / 3, s));
                // The controller's loop turns between two shots, and the application's connection
                // copies its log back on that turn: without it no checkpoint ran inside the timing,
                // where the reference's connection copies at the same frames inside its commits.
                QCoreApplication::processEvents();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * shotsEach * kIntakeLanes);
}
BENCHMARK(BM_CompShotIntake)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_BareCompShotIntake(benchmark::State& state)
{
    const int shotsEach = static_cast<int>(state.range(0));
    Range range(kIntakeLanes, 1, 0);
    BareConnection bare(range.db->path());
    sqlite3_stmt* insert = bare.prepare("INSERT INTO comp_shots (assignmentId, shotNumber, seriesNumber, x, "
                                        "y, score, decimalScore, isInnerTen, "
                                        "isSighter, isVoided, timestamp) SELECT ?, ?, ?, ?, ?, ?, ?, ?, 0, "
                                        "0, ? WHERE NOT EXISTS (SELECT 1 FROM "
                                        "comp_shots WHERE assignmentId = ? AND shotNumber = ?)");
    sqlite3_stmt* totals = bare.prepare("UPDATE player_assignments SET totalScore = ?, totalDecimalScore = "
                                        "?, innerTens = ?, shotsFired = ? WHERE id = ?");
    const std::string time = "2026-03-01T09:30:00.000";
    for (auto _ : state) {
        state.PauseTiming();
        bare.exec("DELETE FROM comp_shots");
        state.ResumeTiming();
        for (int s = 1; s <= shotsEach; ++s) {
            for (int lane = 0; lane < kIntakeLanes; ++lane) {
                const qint64 id = range.assignments[lane];
                const comp::CompShot shot = Range::shot(id, s);
                bare.exec("BEGIN IMMEDIATE");
                sqlite3_bind_int64(insert, 1, id);
                sqlite3_bind_int64(insert, 2, s);
                sqlite3_bind_int64(insert, 3, shot.seriesNumber);
                sqlite3_bind_double(insert, 4, shot.x);
                sqlite3_bind_double(insert, 5, shot.y);
                sqlite3_bind_double(insert, 6, shot.score);
                sqlite3_bind_double(insert, 7, shot.decimalScore);
                sqlite3_bind_int64(insert, 8, shot.isInnerTen ? 1 : 0);
                BareConnection::bindText(insert, 9, time);
                sqlite3_bind_int64(insert, 10, id);
                sqlite3_bind_int64(insert, 11, s);
                BareConnection::run(insert);
                bare.exec("COMMIT");
                sqlite3_bind_double(totals, 1, 10.0 * s);
                sqlite3_bind_double(totals, 2, 10.1 * s);
                sqlite3_bind_int64(totals, 3, s / 3);
                sqlite3_bind_int64(totals, 4, s);
                sqlite3_bind_int64(totals, 5, id);
                BareConnection::run(totals);
                QCoreApplication::processEvents();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * shotsEach * kIntakeLanes);
    state.SetLabel(
        "the intake's statements and commits, its log copied back at the same frames (the application "
        "on its loop's turn after each shot, as the controller's loop turns, the reference inside the "
        "commit): the commits are nearly all of both times, so a ratio a few % either side of 1 is the "
        "run's noise");
}
BENCHMARK(BM_BareCompShotIntake)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

std::unique_ptr<Range>& sharedRange(int entrants)
{
    // Built once per size: the reads do not change it.
    static std::map<int, std::unique_ptr<Range>> ranges;
    std::unique_ptr<Range>& range = ranges[entrants];
    if (!range) {
        range = std::make_unique<Range>(entrants, kRelays, 60);
    }
    return range;
}

void BM_Scoreboard(benchmark::State& state)
{
    Range& range = *sharedRange(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(now(range.repo.getScoreboard(range.relayIds.first())).size());
    }
}
BENCHMARK(BM_Scoreboard)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_MatchResults(benchmark::State& state)
{
    Range& range = *sharedRange(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(now(range.repo.getMatchResults(range.event.id)).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MatchResults)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_EventRoster(benchmark::State& state)
{
    Range& range = *sharedRange(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(now(range.repo.getEventRoster(range.event.id)).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRoster)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The results query as a hand-written program would run it: the same joins and fresh inner tens.
void BM_BareMatchResults(benchmark::State& state)
{
    Range& range = *sharedRange(static_cast<int>(state.range(0)));
    BareConnection bare(range.db->path());
    sqlite3_stmt* query = bare.prepare(
        "SELECT pa.id, pa.playerId, pa.totalScore, pa.totalDecimalScore, (SELECT COUNT(*) FROM comp_shots cs "
        "WHERE "
        "cs.assignmentId = pa.id AND cs.isSighter = 0 AND (cs.isVoided IS NULL OR cs.isVoided = 0) AND "
        "cs.decimalScore >= 10.2) AS innerTens, pa.shotsFired, pa.status, pa.bibNumber, cp.name, cp.club, "
        "cp.district, cp.state, cp.dob, cp.bibNumber, r.relayNumber FROM player_assignments pa JOIN relays r "
        "ON r.id "
        "= pa.relayId JOIN relay_groups rg ON rg.id = r.relayGroupId JOIN comp_players cp ON cp.id = "
        "pa.playerId "
        "JOIN comp_registrations cr ON cr.playerId = pa.playerId WHERE rg.competitionId = ? AND "
        "cr.compEventId = ? "
        "AND COALESCE(pa.eventType, rg.eventType) = ? AND pa.status != 'dns' ORDER BY pa.totalDecimalScore "
        "DESC, "
        "innerTens DESC");
    const std::string competitionId = range.event.competitionId.toStdString();
    const std::string eventId = range.event.id.toStdString();
    std::int64_t checksum = 0;
    for (auto _ : state) {
        BareConnection::bindText(query, 1, competitionId);
        BareConnection::bindText(query, 2, eventId);
        BareConnection::bindText(query, 3, "airRifle10m");
        benchmark::DoNotOptimize(BareConnection::drain(query, &checksum));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareMatchResults)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
