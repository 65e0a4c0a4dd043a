// The day planner's whole road for a competition of N entrants over an 80-lane range: the plan from
// the player counts, the plan stored as relays, and every entrant dealt onto a lane (plan, apply and
// auto-fill on a real database), beside the same work done with bare SQLite on a second connection
// to the same file (the entrants of each group read once, the relays and lanes inserted in one
// transaction). The argument is N; the fitted complexity shows whether the work grows linearly.
#include "bench/bare_connection.h"
#include "bench/silent_bench_main.h"
#include "competition/competition_repository.h"
#include "range/scheduling/day_planner.h"
#include "storage/database_helper.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
namespace comp = tarvex::competition;

namespace
{

// Both sides read this one number: the planner's settings and quick-schedule options, and the bare
// loop's relay size. Changing it here keeps their relays equally large.
constexpr int kLanes = 80;

// The task is taken by value so that it lives in this coroutine's frame across suspensions. The
// result goes out by reference, so the caller's optional must outlive the coroutine; run() sees to
// that by not returning until it is filled.
template <typename T> QCoro::Task<> into(QCoro::Task<T> task, std::optional<T>& out)
{
    out = co_await std::move(task);
}

// Runs the task on the event loop to its end.
template <typename T> T run(QCoro::Task<T>&& task)
{
    std::optional<T> out;
    into(std::move(task), out);
    // QCoro starts a coroutine at once, so a task that never suspends has already filled the
    // optional and the loop is skipped. Otherwise the event loop is turned here until the resumed
    // coroutine sets it.
    while (!out) {
        QCoreApplication::processEvents();
    }
    return std::move(*out);
}

// A task without a result has nothing to put in an optional, so its end is signalled by a flag,
// set only after the await is over.
QCoro::Task<> finished(QCoro::Task<> task, bool& done)
{
    co_await std::move(task);
    done = true;
}

// The template above would also match Task<> with T = void, but overload resolution prefers this
// plain function, so no optional of void is ever formed.
void run(QCoro::Task<>&& task)
{
    bool done = false;
    finished(std::move(task), done);
    while (!done) {
        QCoreApplication::processEvents();
    }
}

// A competition over ten days with half its entrants in air rifle and half in air pistol, and a
// relay group for each weapon.
struct Entrants {
    explicit Entrants(int count)
        : helper(StorageSettings { dir.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper)
    {
        db = run(helper.database());
        competition
            = comp::newCompetition(QStringLiteral("Bench Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        competition.endDate = competition.startDate.addDays(9);
        // The setup rows go in as one transaction, so thousands of inserts share a single commit.
        db->transaction([&](Database& tx) {
            tx.insert(QStringLiteral("competitions"), comp::competitionToMap(competition));
            QList<comp::CompEvent> events;
            for (const auto type :
                { tarvex::training::EventType::airRifle10m, tarvex::training::EventType::airPistol10m }) {
                // Order matters: the air rifle event lands at index 0 and the air pistol event at
                // 1, and the registrations below pick by that index.
                events.append(comp::newCompEvent(competition.id, type, tarvex::training::MatchMode::match60,
                    comp::Gender::men, comp::ParticipantCategory::open, comp::RuleSet::issf));
                tx.insert(QStringLiteral("comp_events"), comp::compEventToMap(events.last()));
            }
            for (const char* weapon : { "Rifle", "Pistol" }) {
                // The event type text kept in the group is what the bare query later binds against
                // comp_events.eventType to find the group's entrants.
                comp::RelayGroup group = comp::newRelayGroup(competition.id,
                    QString::fromLatin1(weapon) == QStringLiteral("Rifle") ? QStringLiteral("airRifle10m")
                                                                           : QStringLiteral("airPistol10m"));
                group.filterWeapon = QString::fromLatin1(weapon);
                tx.insert(QStringLiteral("relay_groups"), comp::relayGroupToMap(group));
                groups.append(group);
            }
            for (int n = 0; n < count; ++n) {
                comp::CompPlayer player
                    = comp::newCompPlayer(competition.id, QStringLiteral("Shooter %1").arg(n));
                player.bibNumber = n + 1;
                player.district = QStringLiteral("District %1").arg(n % 12);
                tx.insert(QStringLiteral("comp_players"), comp::compPlayerToMap(player));
                // Even n registers for rifle and odd n for pistol, one event each, so 500 entrants
                // give 250 per weapon.
                tx.insert(QStringLiteral("comp_registrations"),
                    comp::registrationToMap(comp::CompRegistration { std::nullopt, competition.id,
                        events[n % 2].id, player.id, QDateTime::currentDateTime() }));
            }
        });
    }

    // Takes an iteration's result away while leaving the entrants, registrations and relay groups
    // in place, so each pass starts from the same input. Assignments go before the relays they
    // name by relayId.
    void clear()
    {
        db->execute(QStringLiteral("DELETE FROM player_assignments"));
        db->execute(QStringLiteral("DELETE FROM relays"));
    }

    // Declared before the helper because the database path is built from it. Members are destroyed
    // in reverse order, so the repository and helper are gone before the directory is removed.
    QTemporaryDir dir;
    DatabaseHelper helper;
    comp::CompetitionRepository repo;
    Database* db = nullptr;
    comp::Competition competition;
    QList<comp::RelayGroup> groups;
};

void BM_PlanApplyAndFill(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Entrants entrants(count);
    for (auto _ : state) {
        state.PauseTiming();
        entrants.clear();
        state.ResumeTiming();
        // A new planner for each iteration, so nothing it loaded or planned in the previous pass
        // carries over.
        tarvex::range::contest::DayPlanner planner(entrants.repo, entrants.competition);
        tarvex::range::contest::DayPlanner::Settings settings;
        settings.lanesPerRelay = kLanes;
        planner.setSettings(settings);
        // Must finish before the days, player counts and relay groups are read from the planner
        // below.
        run(planner.reloadDayPlanner());
        tarvex::range::contest::QuickScheduleOptions options;
        options.lanesPerRelay = kLanes;
        // The bare side has the same 12 written into its day formula; change the two together.
        options.relaysPerDay = 12;
        options.dayCount = static_cast<int>(planner.days().size());
        const tarvex::range::contest::SchedulePlan plan = tarvex::range::contest::SchedulePlanner().planQuickSchedule(
            options, planner.playerCounts(), planner.relayGroups());
        // The relays have to be stored before the auto-fill, which deals entrants onto them.
        run(planner.applySchedulePlan(plan));
        run(planner.autoFillRelays());
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlanApplyAndFill)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_BarePlanApplyAndFill(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Entrants entrants(count);
    tarvex::bench::BareConnection bare(entrants.db->path());
    // DISTINCT yields a player once even with several matching registrations, and the bib order
    // decides the seating. The statements are prepared before the loop, so compiling them is not
    // timed.
    sqlite3_stmt* players = bare.prepare("SELECT DISTINCT cp.id, cp.bibNumber FROM comp_players cp JOIN "
                                         "comp_registrations cr ON cr.playerId = "
                                         "cp.id JOIN comp_events ce ON ce.id = cr.compEventId WHERE "
                                         "ce.competitionId = ? AND ce.eventType IN (?) "
                                         "ORDER BY cp.bibNumber");
    sqlite3_stmt* relay
        = bare.prepare("INSERT INTO relays (id, relayGroupId, relayNumber, status, targetCount, "
                       "scheduledDay, scheduledTime) VALUES (?, ?, ?, 'pending', ?, ?, ?)");
    sqlite3_stmt* lane
        = bare.prepare("INSERT INTO player_assignments (relayId, playerId, laneNumber, status, "
                       "bibNumber, eventType) VALUES (?, ?, ?, 'assigned', ?, ?)");
    const std::string competitionId = entrants.competition.id.toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        entrants.clear();
        state.ResumeTiming();
        // Restarts for each iteration but runs on across the groups: with 500 entrants rifle gets
        // relays 1 to 4 and pistol 5 to 8. The same ids therefore come back every pass, which is
        // why the old rows are cleared first.
        int number = 0;
        // IMMEDIATE takes the write lock at the start instead of upgrading from a read lock at the
        // first insert.
        bare.exec("BEGIN IMMEDIATE");
        for (const comp::RelayGroup& group : entrants.groups) {
            const std::string type = group.eventType.toStdString();
            tarvex::bench::BareConnection::bindText(players, 1, competitionId);
            tarvex::bench::BareConnection::bindText(players, 2, type);
            std::vector<std::pair<std::string, int>> seated;
            while (sqlite3_step(players) == SQLITE_ROW) {
                // SQLite's text pointer is valid only until the next step or reset, so the id is
                // copied into a string.
                seated.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(players, 0)),
                    sqlite3_column_int(players, 1));
            }
            // A statement must be reset before it can be bound again, here for the next group.
            sqlite3_reset(players);
            const std::string groupId = group.id.toStdString();
            // One relay per slice of 80: 250 entrants start slices at 0, 80, 160 and 240, the last
            // seating 10. A group without entrants gets no relay.
            for (size_t at = 0; at < seated.size(); at += kLanes) {
                ++number;
                const std::string relayId = groupId + "_R" + std::to_string(number);
                tarvex::bench::BareConnection::bindText(relay, 1, relayId);
                tarvex::bench::BareConnection::bindText(relay, 2, groupId);
                sqlite3_bind_int(relay, 3, number);
                sqlite3_bind_int(relay, 4, kLanes);
                // Twelve relays to a day, counted from 1: relay 12 falls on day 1 and relay 13 on
                // day 2. At 4000 entrants there are 50 relays, the last on day 5.
                sqlite3_bind_int(relay, 5, (number - 1) / 12 + 1);
                tarvex::bench::BareConnection::bindText(relay, 6, "08:30");
                tarvex::bench::BareConnection::run(relay);
                for (size_t i = at; i < std::min(seated.size(), at + kLanes); ++i) {
                    tarvex::bench::BareConnection::bindText(lane, 1, relayId);
                    tarvex::bench::BareConnection::bindText(lane, 2, seated[i].first);
                    // Lanes count from 1 within each relay: entrant 85 in the slice starting at 80
                    // gets lane 6.
                    sqlite3_bind_int(lane, 3, static_cast<int>(i - at) + 1);
                    sqlite3_bind_int(lane, 4, seated[i].second);
                    tarvex::bench::BareConnection::bindText(lane, 5, type);
                    tarvex::bench::BareConnection::run(lane);
                }
            }
        }
        bare.exec("COMMIT");
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BarePlanApplyAndFill)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    // Nothing here draws, so the core application is enough; the run helpers above need its event
    // processing.
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
