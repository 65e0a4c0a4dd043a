// The club admin screen's load of a club with 300 members (half of them with a consent row),
// 1,000 audit entries and 50 recycle-bin rows: the club, its members, the device's players, the
// consents, the pending doors, the bin and the newest 200 audit entries. Beside it the bare
// reference: the same rows read with plain SQLite statements, every column stepped through.
#include "accounts/clubs/club_admin_data.h"
#include "accounts/clubs/club_repository.h"
#include "accounts/clubs/club_roster_service.h"
#include "accounts/clubs/club_service.h"
#include "bench/silent_bench_main.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <memory>

using namespace tarvex;
using namespace tarvex::clubs;

namespace
{

// The load is checked against this number plus one, because the club's owner is a member too.
constexpr int kMembers = 300;
// More than the 200 entries a load returns, so the newest ones have to be picked out of a larger
// log.
constexpr int kAuditEntries = 1000;
// Must not exceed kMembers, since the bin rows are written in the loop that creates the members.
constexpr int kBinRows = 50;

// The services are built on the repositories and those on the helper, so the declaration order is
// also the order of construction and must be kept.
struct BenchAdminHome {
    test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    players::PlayerRepository players { helper };
    ClubRepository repository { helper };
    ClubService clubs { repository, players };
    // The callback the roster asks for does nothing here; co_return makes the lambda a coroutine
    // that finishes at once.
    ClubRosterService roster { repository, [](QString) -> QCoro::Task<> { co_return; } };
    QString clubId;
    // Turns true at the very end of the constructor, so a home that was filled halfway is never
    // measured.
    bool ready = false;

    BenchAdminHome()
    {
        const Club club = QCoro::waitFor(clubs.createClub(QStringLiteral("Bench Club"), {}, QStringLiteral("uid")));
        clubId = club.id;
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < kMembers; ++i) {
            players::Player player;
            // The number is padded to three digits, so member 7 is named "Athlete 007".
            player.name = QStringLiteral("Athlete %1").arg(i, 3, 10, QLatin1Char('0'));
            player.pin = QStringLiteral("1234");
            const auto created = QCoro::waitFor(players.createPlayer(player));
            if (!created) {
                return;
            }
            QCoro::waitFor(roster.addAthleteMembership(clubId, created->id));
            // Even indexes from 0 to 298 get a consent, which makes 150 rows.
            if (i % 2 == 0) {
                QCoro::waitFor(repository.giveSyncConsent(SyncConsent { created->id, std::nullopt, std::nullopt, start }));
            }
            if (i < kBinRows) {
                QCoro::waitFor(repository.insertProfileDeletion(created->id, clubId, start, start.addYears(5)));
            }
        }
        for (int i = 0; i < kAuditEntries; ++i) {
            ClubAuditEntry entry;
            entry.id = QStringLiteral("audit-%1").arg(i);
            entry.clubId = clubId;
            entry.actorUid = QStringLiteral("uid");
            entry.action = QStringLiteral("addPlayer");
            // Entries lie one second apart, so sorting by createdAt has a single answer: the
            // newest 200 are audit-800 to audit-999.
            entry.createdAt = start.addSecs(i);
            QCoro::waitFor(repository.insertClubAudit(entry));
        }
        ready = true;
    }
};

BenchAdminHome& benchHome()
{
    // Built on the first call and then shared, so the costly filling happens once and both
    // benchmarks read the same rows. They fetch it before their loops, which keeps the filling out
    // of the timing.
    static BenchAdminHome home;
    return home;
}

void BM_AdminScreenLoadOf300Members(benchmark::State& state)
{
    BenchAdminHome& home = benchHome();
    if (!home.ready) {
        state.SkipWithError("no club");
        return;
    }
    for (auto _ : state) {
        const ClubAdminData data
            = QCoro::waitFor(loadClubAdminData(home.repository, home.roster, home.players, false));
        // The owner's membership comes with the club.
        if (data.members.size() != kMembers + 1 || data.auditEntries.size() != 200 || data.deletions.size() != kBinRows) {
            state.SkipWithError("wrong rows");
            return;
        }
    }
}

// Every column of every row of the statement, as the record mapping would touch it.
int stepAll(sqlite3* db, const QByteArray& sql, const QByteArray& clubId)
{
    // Returns the number of rows, or -1 when the SQL does not compile. An empty table gives 0,
    // which the caller does not treat as a failure.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        return -1;
    }
    // The statements on clubs and players have no placeholder, so the club id is bound just where
    // one exists.
    if (sqlite3_bind_parameter_count(statement) > 0) {
        sqlite3_bind_text(statement, 1, clubId.constData(), -1, SQLITE_TRANSIENT);
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // Asking for text makes SQLite convert numbers as well, and DoNotOptimize keeps the
            // otherwise unused read.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        }
        ++rows;
    }
    // An unfinalized statement would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(statement);
    return rows;
}

void BM_BareReadOfTheSameRows(benchmark::State& state)
{
    BenchAdminHome& home = benchHome();
    sqlite3* db = nullptr;
    // The file is opened only when the home is ready, because the test stops at the first
    // condition that holds.
    if (!home.ready || sqlite3_open(home.file.toUtf8().constData(), &db) != SQLITE_OK) {
        state.SkipWithError("no database");
        return;
    }
    // The settings are applied once, ahead of the loop, so their cost is not part of the figure.
    tarvex::storage::Database::applyConnectionSettings(db, true);
    const QByteArray club = home.clubId.toUtf8();
    // The statements are compiled anew on each pass through stepAll, so the reference includes the
    // cost of preparing them.
    const QList<QByteArray> statements {
        "SELECT * FROM clubs ORDER BY createdAt ASC",
        "SELECT * FROM club_memberships WHERE clubId = ? AND status = 'active'",
        "SELECT * FROM players",
        "SELECT * FROM sync_consents WHERE profileId IN (SELECT profileId FROM club_memberships WHERE clubId = ? "
        "AND status = 'active')",
        "SELECT * FROM join_requests WHERE clubId = ? AND status = 'pending'",
        "SELECT * FROM club_invites WHERE clubId = ? AND status = 'pending'",
        "SELECT * FROM profile_claims WHERE clubId = ? AND claimedByUid IS NULL",
        "SELECT * FROM club_profile_deletions WHERE clubId = ? ORDER BY deletedAt DESC",
        "SELECT * FROM club_audit_log WHERE clubId = ? ORDER BY createdAt DESC LIMIT 200",
    };
    for (auto _ : state) {
        for (const QByteArray& sql : statements) {
            if (stepAll(db, sql, club) < 0) {
                state.SkipWithError("bare read failed");
                // The early return would skip the close after the loop, so the connection is
                // closed here too.
                sqlite3_close(db);
                return;
            }
        }
    }
    sqlite3_close(db);
}

} // namespace

// Both benchmarks run 20 times over the shared home, so their averages rest on the same number of
// loads.
BENCHMARK(BM_AdminScreenLoadOf300Members)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareReadOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    return tarvex::bench::runSilentBenchmarks<QCoreApplication>(argc, argv);
}
