/*
 * Runs DatabaseHelper against real SQLite files in a fresh temporary home and checks what an open
 * leaves behind: schema, guest player, version number, foreign keys and log lines. Opens are
 * coroutines, so a test either runs one to its end with run(), or starts it with start() and then
 * turns the event loop until it is done. GatedHelper holds an open in progress for the tests about
 * concurrent callers and failures. Log text is part of what is checked, so a LogCapture has to
 * exist before the open whose lines it should see.
 */
#include "platform/paths.h"
#include "platform/startup_log.h"
#include "storage/built_in_players.h"
#include "storage/database_exception.h"
#include "storage/database_helper.h"
#include "storage/schema.h"
#include "storage/wal_checkpoints.h"
#include "task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QCoroTimer>

#include <QFile>
#include <QTest>

#include <chrono>
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseException;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::PreferenceDefaults;
using tarvex::storage::StorageSettings;
using tarvex::storage::WalCheckpoints;
using tarvex::storage::test::run;
using tarvex::storage::test::start;
using tarvex::test::LogCapture;

// Lets a std::optional<QString> travel through a QVariant, which is how Qt Test stores table
// columns. The exceptionText test has a column of this type.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace
{

// Holds every open at a gate until the test releases it, so that an open can be caught in progress.
class GatedHelper : public DatabaseHelper
{
public:
    using DatabaseHelper::DatabaseHelper;

    // Read again on every poll, so a test can set it at any time after starting its callers.
    bool released = false;
    // Works once: the open that fails clears it, and the next open goes through to the real one.
    bool failNextOpen = false;
    // Counts attempts, not successes. It goes up before the gate, so an open that is still waiting
    // or later fails is included.
    int opens = 0;

protected:
    QCoro::Task<std::unique_ptr<Database>> openAppDatabase() override
    {
        ++opens;
        // Sleeping on a timer suspends the coroutine instead of blocking the thread. The event
        // loop keeps turning, so other callers can start and queue up while this open is held.
        while (!released) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        }
        // Checked after the gate, so callers that arrive during the wait are already queued when
        // the failure happens.
        if (failNextOpen) {
            failNextOpen = false;
            throw DatabaseException(QStringLiteral("open refused"));
        }
        co_return co_await DatabaseHelper::openAppDatabase();
    }
};

// Joins the stored CREATE statements into one text that can be compared with a golden file.
// Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY have a NULL sql and are left out.
// Ordering by rowid keeps the result stable, so the order of the statements is compared as well as
// their wording.
QString schemaDump(Database& db)
{
    QString dump;
    for (const Json& row :
        db.rawQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"))) {
        dump += row["sql"].get<QString>() + QStringLiteral(";\n");
    }
    return dump;
}

// Runs an open to its end and turns every kind of failure (not finished, threw, no value) into
// nullptr. The error itself is dropped, so tests that need it call run() directly. The pointer
// refers to the helper's own connection and must not be used after the helper is gone.
Database* openedDatabase(DatabaseHelper& helper)
{
    auto opened = run(helper.database());
    if (!opened->done || opened->error || !opened->value) {
        return nullptr;
    }
    return *opened->value;
}

// The first callback supplies the training preferences and the second the announcement
// preferences. The "slot" value differs between them, so a swap of the two would show up in the
// guest row.
PreferenceDefaults fixedDefaults()
{
    return { [] { return QStringLiteral(R"({"v":1,"slot":"training"})"); },
        [] { return QStringLiteral(R"({"v":1,"slot":"announcement"})"); } };
}

} // namespace

class tst_DatabaseHelper : public QObject
{
    Q_OBJECT

private:
    // Replaced before every test function and every data row, so no database file is carried from
    // one to the next.
    std::unique_ptr<tarvex::test::TestHome> m_home;

    QString dbPath() const { return m_home->filePath(QStringLiteral("data/tarvex.db")); }

    // A file made by this edition, then marked as written at another version.
    void makeFileAtVersion(int version)
    {
        {
            // The inner scope ends the helper before the file is opened again, so the version is
            // written through a plain Database with none of the helper's start-up work around it.
            DatabaseHelper helper(StorageSettings { dbPath() });
            QVERIFY(openedDatabase(helper));
        }
        Database db(dbPath());
        db.setUserVersion(version);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row. The start-up trace
    // is process-wide state, so it is reset here; otherwise lines from an earlier test could
    // satisfy a check in a later one.
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        tarvex::resetStartupTraceForTests();
    }

    void cleanup()
    {
        m_home.reset();
    }

    void firstStartCreatesSchemaAndGuest()
    {
        LogCapture capture;
        // Built without settings, unlike most helpers here, so that the default location under the
        // application support folder is tested too.
        DatabaseHelper helper;
        helper.setPreferenceDefaults(fixedDefaults());
        Database* db = openedDatabase(helper);
        QVERIFY(db);

        const QString expectedPath = tarvex::Paths::applicationSupport() + QStringLiteral("/tarvex.db");
        QCOMPARE(db->path(), expectedPath);
        QVERIFY(QFile::exists(expectedPath));
        QVERIFY(capture.contains(QStringLiteral("[DATABASE] No DB file found – will create new one")));
        QVERIFY(capture.contains(QStringLiteral("Creating new database v80")));
        // The path is looked for in the start-up trace, which is kept apart from the lines that
        // LogCapture collects.
        QVERIFY(tarvex::startupLogLines().filter(QStringLiteral("DB path = ") + expectedPath).size() >= 1);
        QCOMPARE(db->userVersion(), 80);
        QCOMPARE(db->queryValue(QStringLiteral("PRAGMA foreign_keys")).get<int>(), 1);

        // The golden file must match the dump character for character, including the ";\n" after
        // each statement. A change to the schema's wording, spacing or statement order therefore
        // needs a matching change in schema_v80.sql.
        const QString golden = tarvex::test::testDataPath(QStringLiteral("schema_v80.sql"));
        QVERIFY(!golden.isEmpty());
        QFile file(golden);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(schemaDump(*db), QString::fromUtf8(file.readAll()));

        const QList<Json> players = db->query(QStringLiteral("players"));
        QCOMPARE(players.size(), 1);
        const Json& guest = players.first();
        QCOMPARE(guest["id"].get<QString>(), QLatin1String(tarvex::storage::kGuestPlayerId));
        QCOMPARE(guest["name"].get<QString>(), QStringLiteral("Guest"));
        QCOMPARE(guest["age"].get<int>(), 25);
        QCOMPARE(guest["isAirPistol"].get<int>(), 0);
        QCOMPARE(guest["eventType"].get<QString>(), QStringLiteral("airRifle10m"));
        QCOMPARE(guest["additionalEventTypes"].get<QString>(), QStringLiteral("airPistol10m"));
        QCOMPARE(guest["gender"].get<QString>(), QStringLiteral("male"));
        QCOMPARE(guest["pin"].get<QString>(), tarvex::storage::defaultGuestPin());
        QCOMPARE(guest["isBuiltIn"].get<int>(), 1);
        QCOMPARE(guest["profileVersion"].get<int>(), 1);
        QCOMPARE(guest["trainingPreferences"].get<QString>(), QStringLiteral(R"({"v":1,"slot":"training"})"));
        QCOMPARE(guest["announcementPreferences"].get<QString>(),
            QStringLiteral(R"({"v":1,"slot":"announcement"})"));
        QVERIFY(!guest["createdAt"].get<QString>().isEmpty());
        // The guest's lastActive and createdAt must hold the same text, so seeding has to use one
        // timestamp for both. The check on addedAt further down extends this to the event rows.
        QCOMPARE(guest["lastActive"].get<QString>(), guest["createdAt"].get<QString>());

        // isPrimary is 1 or 0, so descending order puts the primary event first and makes the
        // indexes below predictable.
        const QList<Json> events
            = db->query(QStringLiteral("player_events"), {}, {}, QStringLiteral("isPrimary DESC"));
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0]["eventType"].get<QString>(), QStringLiteral("airRifle10m"));
        QCOMPARE(events[0]["isPrimary"].get<int>(), 1);
        QCOMPARE(events[1]["eventType"].get<QString>(), QStringLiteral("airPistol10m"));
        QCOMPARE(events[1]["isPrimary"].get<int>(), 0);
        QCOMPARE(events[0]["addedAt"].get<QString>(), guest["createdAt"].get<QString>());
    }

    void guestPinIsASetting()
    {
        StorageSettings settings { dbPath() };
        settings.guestPin = QStringLiteral("4821");
        DatabaseHelper helper(settings);
        Database* db = openedDatabase(helper);
        QVERIFY(db);
        QCOMPARE(db->queryValue(QStringLiteral("SELECT pin FROM players WHERE id = ?"),
                       { tarvex::storage::kGuestPlayerId })
                     .get<QString>(),
            QStringLiteral("4821"));
    }

    // Seeds a second time over a guest whose PIN was changed to 9999, offering 1111. The PIN stays
    // 9999 and the counts stay at one player and two events, so seeding neither overwrites nor
    // duplicates rows.
    void seedingKeepsAnExistingGuest()
    {
        DatabaseHelper helper(StorageSettings { dbPath() });
        Database* db = openedDatabase(helper);
        QVERIFY(db);
        db->update(QStringLiteral("players"), Json { { "pin", "9999" } }, QStringLiteral("id = ?"),
            { tarvex::storage::kGuestPlayerId });
        tarvex::storage::seedBuiltInPlayers(*db, QStringLiteral("1111"), {});
        QCOMPARE(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM players")).get<int>(), 1);
        QCOMPARE(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_events")).get<int>(), 2);
        QCOMPARE(
            db->queryValue(QStringLiteral("SELECT pin FROM players")).get<QString>(), QStringLiteral("9999"));
    }

    void secondStartOnlyOpens()
    {
        // The first helper stays open while the second opens the same file, so two connections are
        // live at once.
        DatabaseHelper first(StorageSettings { dbPath() });
        Database* firstDb = openedDatabase(first);
        QVERIFY(firstDb);

        LogCapture capture;
        DatabaseHelper second(StorageSettings { dbPath() });
        Database* secondDb = openedDatabase(second);
        QVERIFY(secondDb);
        QVERIFY(capture.contains(QStringLiteral("[DATABASE] Existing DB file size: ")));
        QVERIFY(!capture.contains(QStringLiteral("Creating new database")));
        QVERIFY(!capture.contains(QStringLiteral("Upgrading database")));
        // The capture began after the first open, so the single line counted here belongs to the
        // second helper.
        QCOMPARE(capture.count(QStringLiteral("Database opened successfully (foreign_keys=ON)")), 1);
        QCOMPARE(secondDb->userVersion(), 80);
        // SQLite keeps foreign_keys per connection and does not store it in the file. Each
        // connection has to switch it on for itself, which is why both are asked.
        QCOMPARE(firstDb->queryValue(QStringLiteral("PRAGMA foreign_keys")).get<int>(), 1);
        QCOMPARE(secondDb->queryValue(QStringLiteral("PRAGMA foreign_keys")).get<int>(), 1);
        QCOMPARE(secondDb->queryValue(QStringLiteral("SELECT COUNT(*) FROM players")).get<int>(), 1);
    }

    // The application's connection copies its log back on the loop's turn after the commit that made
    // the copy due, not inside that commit: the writer goes on first, and nothing it wrote is lost.
    void theLogIsCheckpointedOnTheLoopsNextTurn()
    {
        DatabaseHelper helper(StorageSettings { dbPath() });
        Database* db = openedDatabase(helper);
        QVERIFY(db);
        db->execute(QStringLiteral("CREATE TABLE filler (id INTEGER PRIMARY KEY, data TEXT NOT NULL)"));
        const auto* checkpoints = helper.findChild<WalCheckpoints*>();
        // The rest of the test only means something if checkpoints are deferred to the event loop,
        // so this is confirmed first.
        QVERIFY(checkpoints && checkpoints->isDeferred());
        int rows = 0;
        // The inserts are plain calls with no turn of the event loop between them, so a deferred
        // checkpoint gets no chance to run and the count can climb to kInlineFrames.
        // hex(randomblob(1500)) gives 3000 characters per row, which fills the log in fewer
        // inserts.
        while (checkpoints->uncopiedFrames() < WalCheckpoints::kInlineFrames) {
            db->execute(QStringLiteral("INSERT INTO filler (data) VALUES (hex(randomblob(1500)))"));
            ++rows;
        }
        // Waiting turns the event loop, and that is what lets the pending copy run and bring the
        // count down to zero.
        QVERIFY(tarvex::test::waitUntil([&] { return checkpoints->uncopiedFrames() == 0; }));

        // A second connection counts the rows, so the result doesn't rest on what the writing
        // connection sees.
        Database reader(dbPath());
        QCOMPARE(reader.queryValue(QStringLiteral("SELECT count(*) FROM filler")).get<int>(), rows);
    }

    // Each row names one deletion and what must follow from it. extraRows are added after the
    // common fixture, refused says whether a foreign key must block the deletion, and the two
    // lists name tables that must end up empty or still hold rows.
    void cascades_data()
    {
        QTest::addColumn<QStringList>("extraRows");
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("emptyTables");
        QTest::addColumn<QStringList>("keptTables");

        QTest::newRow("session takes series, shots and metadata")
            << QStringList() << "DELETE FROM sessions WHERE id = 's'" << false
            << QStringList { "sessions", "series", "shots", "session_metadata" } << QStringList { "players" };
        QTest::newRow("player takes sessions and events")
            << QStringList() << "DELETE FROM players WHERE id = 'p'" << false
            << QStringList { "sessions", "series", "shots", "player_events" }
            << QStringList { "competitions" };
        // The finals row points at the competition too, yet it and its entries must outlive it.
        // Finals are therefore not part of the tree that a competition takes along.
        QTest::newRow("competition takes its whole tree")
            << QStringList() << "DELETE FROM competitions WHERE id = 'c'" << false
            << QStringList { "comp_events", "comp_players", "relay_groups", "relays", "player_assignments",
                   "comp_shots" }
            << QStringList { "finals", "finals_entries" };
        // The correction blocks the deletion of its assignment. comp_shots is listed as kept
        // because a refused statement must undo its cascades as well, leaving the shots in place.
        QTest::newRow("assignment with a correction is refused")
            << QStringList { "INSERT INTO shot_corrections (assignmentId, shotNumber, correctionType, "
                             "reason, "
                             "authorizedBy, timestamp) VALUES (1, 1, 'void', 'r', 'ro', 't')" }
            << "DELETE FROM player_assignments WHERE id = 1" << true << QStringList()
            << QStringList { "player_assignments", "comp_shots", "shot_corrections" };
        // The block sits several levels down: competition, relay group, relay, assignment, lane
        // transfer. One transfer at the bottom must stop the deletion at the top and leave the
        // levels between untouched.
        QTest::newRow("competition reaching a lane transfer is refused")
            << QStringList { "INSERT INTO lane_transfers (assignmentId, fromLane, toLane, "
                             "shotsFiredAtTransfer, "
                             "scoreAtTransfer, reason, timestamp) VALUES (1, 1, 2, 0, 0, 'r', 't')" }
            << "DELETE FROM competitions WHERE id = 'c'" << true << QStringList()
            << QStringList { "competitions", "relays", "player_assignments", "lane_transfers" };
        QTest::newRow("final takes entries and shots")
            << QStringList() << "DELETE FROM finals WHERE id = 'f'" << false
            << QStringList { "finals", "finals_entries", "finals_shots" } << QStringList { "competitions" };
        QTest::newRow("finalist takes its shots")
            << QStringList() << "DELETE FROM finals_entries WHERE id = 'fe'" << false
            << QStringList { "finals_entries", "finals_shots" } << QStringList { "finals" };
        QTest::newRow("template leaves its group sessions")
            << QStringList() << "DELETE FROM practice_template WHERE id = 1" << false
            << QStringList { "practice_template" } << QStringList { "practice_session_group" };
    }

    // Loads one linked set of rows, runs the deletion and compares the tables with the lists. The
    // fixture puts a single row in each table, so an empty table means that exactly that row went.
    void cascades()
    {
        QFETCH(QStringList, extraRows);
        QFETCH(QString, deletion);
        QFETCH(bool, refused);
        QFETCH(QStringList, emptyTables);
        QFETCH(QStringList, keptTables);

        DatabaseHelper helper(StorageSettings { dbPath() });
        Database* db = openedDatabase(helper);
        QVERIFY(db);
        // Parents come before children, since foreign keys are already enforced while the rows go
        // in. The first statement removes the seeded guest, and its events go by cascade;
        // otherwise player_events could not be empty after 'p' is deleted.
        const QStringList fixture {
            "DELETE FROM players",
            "INSERT INTO players (id, name, createdAt, updatedAt, pin) VALUES ('p', 'P', 't', 't', '1')",
            "INSERT INTO player_events (playerId, eventType, addedAt) VALUES ('p', 'airRifle10m', 't')",
            "INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
            "createdAt, "
            "updatedAt) VALUES ('s', 'p', 'MatchMode.match60', 'in_progress', 't', 'MatchPhase.match', 't', "
            "'t', 't')",
            "INSERT INTO series (id, sessionId, seriesIndex) VALUES ('se', 's', 0)",
            "INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
            "VALUES ('se', "
            "0, 0, 10, 10.5, 1, 0, 0)",
            "INSERT INTO session_metadata (id, sessionId) VALUES ('s_meta', 's')",
            "INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) VALUES ('c', 'C', 'd', "
            "'t', 't')",
            "INSERT INTO comp_events (id, competitionId, eventType, matchType, createdAt) VALUES ('e', 'c', "
            "'airRifle10m', 'qualification', 't')",
            "INSERT INTO comp_players (id, competitionId, name, createdAt) VALUES ('cp', 'c', 'A', 't')",
            "INSERT INTO relay_groups (id, competitionId, eventType) VALUES ('rg', 'c', 'airRifle10m')",
            "INSERT INTO relays (id, relayGroupId, relayNumber) VALUES ('r', 'rg', 1)",
            "INSERT INTO player_assignments (id, relayId, playerId, laneNumber) VALUES (1, 'r', 'cp', 1)",
            "INSERT INTO comp_shots (assignmentId, shotNumber, seriesNumber, x, y, score, timestamp) VALUES "
            "(1, 1, 1, "
            "0, 0, 10, 't')",
            "INSERT INTO finals (id, competitionId, weapon) VALUES ('f', 'c', 'airRifle')",
            "INSERT INTO finals_entries (id, finalsId, name) VALUES ('fe', 'f', 'A')",
            "INSERT INTO finals_shots (finalsId, entryId, shotNo, stage, decimalScore, firedAt) VALUES ('f', "
            "'fe', 1, "
            "'s', 10.5, 0)",
            "INSERT INTO practice_template (id, name, configJson, createdAt) VALUES (1, 'T', '{}', 't')",
            "INSERT INTO practice_session_group (id, startTime, templateId, createdAt) VALUES (1, 't', 1, "
            "'t')",
        };
        for (const QString& sql : fixture + extraRows) {
            db->execute(sql);
        }

        bool failed = false;
        try {
            db->execute(deletion);
        } catch (const std::exception& e) {
            failed = true;
            // Only a foreign key error counts as a refusal. A mistyped table name or a locked file
            // would also throw, and must not pass for one.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("FOREIGN KEY")), e.what());
        }
        QCOMPARE(failed, refused);
        for (const QString& table : emptyTables) {
            QVERIFY2(db->query(table).isEmpty(), qPrintable(table));
        }
        for (const QString& table : keptTables) {
            QVERIFY2(!db->query(table).isEmpty(), qPrintable(table));
        }
        // The group session must survive with its link cleared. The table check above shows that
        // the row is still there, but not that templateId became NULL.
        if (QTest::currentDataTag() == QLatin1String("template leaves its group sessions")) {
            QVERIFY(
                db->queryValue(QStringLiteral("SELECT templateId FROM practice_session_group")).is_null());
        }
    }

    void olderFileKeepsItsVersionUnlessTheChainSucceeds_data()
    {
        QTest::addColumn<int>("chain"); // 0 none, 1 fails, 2 throws, 3 succeeds
        QTest::addColumn<int>("versionAfter");
        QTest::addColumn<QString>("errorLine");
        QTest::newRow("no chain") << 0 << 76
                                  << "❌ Database upgrade error: no upgrade steps are installed for v76";
        QTest::newRow("step fails") << 1 << 76 << "❌ Database upgrade error: an upgrade step failed";
        QTest::newRow("step throws") << 2 << 76 << "❌ Database upgrade error: disk on fire";
        QTest::newRow("chain succeeds") << 3 << 80 << QString();
    }

    void olderFileKeepsItsVersionUnlessTheChainSucceeds()
    {
        QFETCH(int, chain);
        QFETCH(int, versionAfter);
        QFETCH(QString, errorLine);
        // The file has the full current schema and only its version number says 76. That is enough
        // to make the helper choose the upgrade path.
        makeFileAtVersion(76);

        DatabaseHelper helper(StorageSettings { dbPath() });
        // Stays at -1 if the chain is never called, which the later comparison with 76 would
        // reveal.
        int ranFrom = -1;
        if (chain > 0) {
            helper.setUpgradeChain([chain, &ranFrom](Database& db, int oldVersion, int newVersion) {
                ranFrom = oldVersion;
                Q_ASSERT(newVersion == 80);
                // Created before the outcome is decided, so the probe table shows whether the work
                // of a failed chain is rolled back. For chain values 1 and 2 it must be gone
                // afterwards; for 3 it must remain.
                db.execute(QStringLiteral("CREATE TABLE upgrade_probe (id INTEGER)"));
                if (chain == 2) {
                    throw std::runtime_error("disk on fire");
                }
                return chain == 3;
            });
        }
        LogCapture capture;
        Database* db = openedDatabase(helper);
        QVERIFY(db);
        QVERIFY(capture.contains(QStringLiteral("🚀 Upgrading database v76 -> v80 with data protection")));
        QCOMPARE(db->userVersion(), versionAfter);
        // Foreign keys must be on again after the upgrade, whichever way it ended.
        QCOMPARE(db->queryValue(QStringLiteral("PRAGMA foreign_keys")).get<int>(), 1);
        if (chain > 0) {
            QCOMPARE(ranFrom, 76);
        }
        // An empty errorLine in the table stands for success, so no separate column is needed.
        const bool succeeded = errorLine.isEmpty();
        QCOMPARE(db->tableExists(QStringLiteral("upgrade_probe")), succeeded);
        QCOMPARE(capture.contains(QStringLiteral("✅ Database upgrade completed successfully")), succeeded);
        if (!succeeded) {
            QVERIFY(capture.contains(errorLine));
        }
        // Whatever the upgrade did, the application goes on with the file.
        QCOMPARE(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM players")).get<int>(), 1);
    }

    void newerFileOpensUnchanged()
    {
        makeFileAtVersion(80);
        DatabaseHelper helper(StorageSettings { dbPath() });
        helper.setUpgradeChain(
            [](Database&, int, int) -> bool { qFatal("the chain must not run for a newer file"); });
        LogCapture capture;
        Database* db = openedDatabase(helper);
        QVERIFY(db);
        QVERIFY(!capture.contains(QStringLiteral("Upgrading database")));
        QVERIFY(!capture.contains(QStringLiteral("Creating new database")));
        QCOMPARE(db->userVersion(), 80);
    }

    void concurrentCallersShareOneOpen()
    {
        GatedHelper helper(StorageSettings { dbPath() });
        QList<std::shared_ptr<tarvex::storage::test::Started<Database*>>> callers;
        // All ten callers start while the gate is closed, so they meet the same open in progress.
        for (int i = 0; i < 10; ++i) {
            callers.append(start(helper.database()));
        }
        QVERIFY(helper.isInitializing());
        helper.released = true;
        QVERIFY(tarvex::test::waitUntil([&] {
            return std::all_of(callers.cbegin(), callers.cend(), [](const auto& c) { return c->done; });
        }));
        // Ten requests must lead to one attempt, and every caller must receive the same Database
        // pointer.
        QCOMPARE(helper.opens, 1);
        for (const auto& caller : callers) {
            QVERIFY(!caller->error);
            QCOMPARE(*caller->value, *callers.first()->value);
        }
        QVERIFY(!helper.isInitializing());
    }

    void ensureDatabaseReadyWaitsForTheOpen()
    {
        GatedHelper helper(StorageSettings { dbPath() });
        auto opener = start(helper.database());
        auto ready = start(helper.ensureDatabaseReady());
        // Turns the loop for 300 ms, which covers many of the gate's 10 ms polls. If
        // ensureDatabaseReady returned without waiting, it would be done by the end of this.
        tarvex::test::spinFor(300);
        QVERIFY(helper.isInitializing());
        QVERIFY(!opener->done);
        QVERIFY(!ready->done);

        helper.released = true;
        QVERIFY(tarvex::test::waitUntil([&] { return ready->done; }));
        // Checked without turning the loop again: once the waiting call has finished, the caller
        // that started the open must have its result too.
        QVERIFY(opener->done);
        QVERIFY(!ready->error);
        QVERIFY(helper.isOpen());
        QCOMPARE(helper.opens, 1);
    }

    // The caller that began the failed open gets the error. The two waiting behind it don't
    // inherit it but try again, and they share that second attempt, so opens ends at 2 and not at
    // 3.
    void waitersRetryAfterAFailedOpen()
    {
        GatedHelper helper(StorageSettings { dbPath() });
        helper.failNextOpen = true;
        auto first = start(helper.database());
        auto second = start(helper.database());
        auto third = start(helper.database());
        helper.released = true;
        QVERIFY(tarvex::test::waitUntil([&] { return first->done && second->done && third->done; }));

        QVERIFY(first->error);
        QVERIFY(!second->error);
        QVERIFY(!third->error);
        QCOMPARE(*second->value, *third->value);
        QCOMPARE(helper.opens, 2);
        QVERIFY(helper.isOpen());
    }

    void failedOpenReachesTheCallerAndIsRetried()
    {
        // A regular file stands where the database path needs a folder, so the directories below
        // it cannot be created and the open is bound to fail.
        QFile blocker(m_home->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DatabaseHelper helper(StorageSettings { blocker.fileName() + QStringLiteral("/sub/tarvex.db") });

        LogCapture capture;
        auto opened = run(helper.database());
        QVERIFY(opened->done);
        QVERIFY(opened->error);
        QVERIFY(capture.contains(QStringLiteral("❌ Critical error during database initialization: ")));
        QVERIFY(!helper.isOpen());
        // A failure must also clear the in-progress state, or later callers would wait for an open
        // that has already ended.
        QVERIFY(!helper.isInitializing());

        // The same failure is handled differently here: ensureDatabaseReady logs the error and
        // finishes without passing it on. It does make a fresh attempt, which is why the
        // initializing line is counted twice.
        auto ready = run(helper.ensureDatabaseReady());
        QVERIFY(ready->done);
        QVERIFY(!ready->error);
        QVERIFY(capture.contains(QStringLiteral("Error ensuring database is ready: ")));
        QCOMPARE(capture.count(QStringLiteral("[DATABASE] Initializing database")), 2);
    }

    void repairsMissingAnnouncementPreferences_data()
    {
        QTest::addColumn<bool>("withProvider");
        QTest::newRow("with defaults") << true;
        QTest::newRow("without defaults") << false;
    }

    void repairsMissingAnnouncementPreferences()
    {
        QFETCH(bool, withProvider);
        {
            DatabaseHelper helper(StorageSettings { dbPath() });
            helper.setPreferenceDefaults(fixedDefaults());
            Database* db = openedDatabase(helper);
            QVERIFY(db);
            // Three forms of missing preferences (SQL NULL, empty text and the text "null") and
            // one real value that must be left alone. The guest got its preferences from the
            // defaults set on this first helper, so it adds nothing to the expected count of 3.
            const QList<std::pair<const char*, Json>> rows { { "null-value", nullptr }, { "empty", "" },
                { "null-text", "null" }, { "kept", R"({"mine":true})" } };
            for (const auto& [id, prefs] : rows) {
                db->insert(QStringLiteral("players"),
                    Json { { "id", id }, { "name", id }, { "createdAt", "t" }, { "updatedAt", "t" },
                        { "pin", "1" }, { "announcementPreferences", prefs } });
            }
        }

        DatabaseHelper helper(StorageSettings { dbPath() });
        if (withProvider) {
            helper.setPreferenceDefaults(fixedDefaults());
        }
        LogCapture capture;
        Database* db = openedDatabase(helper);
        QVERIFY(db);
        const QString repaired
            = withProvider ? QStringLiteral(R"({"v":1,"slot":"announcement"})") : QString();
        // Returns a marker for SQL NULL, so that it can be told apart from a column holding the
        // four letters "null".
        const auto prefsOf = [db](const char* id) {
            const Json value = db->queryValue(
                QStringLiteral("SELECT announcementPreferences FROM players WHERE id = ?"), { id });
            return value.is_string() ? value.get<QString>() : QStringLiteral("<NULL>");
        };
        if (withProvider) {
            QVERIFY(capture.contains(QStringLiteral("[DB] Fixed announcement preferences for 3 players")));
            QCOMPARE(prefsOf("null-value"), repaired);
            QCOMPARE(prefsOf("empty"), repaired);
            QCOMPARE(prefsOf("null-text"), repaired);
        } else {
            QVERIFY(
                capture.contains(QStringLiteral("[DB] Announcement preferences fix skipped for 3 players")));
            // Without defaults there is nothing to write, so the rows must keep the exact values
            // they had.
            QCOMPARE(prefsOf("null-value"), QStringLiteral("<NULL>"));
            QCOMPARE(prefsOf("null-text"), QStringLiteral("null"));
        }
        QCOMPARE(prefsOf("kept"), QStringLiteral(R"({"mine":true})"));

        // With nothing left to do it says nothing.
        capture.clear();
        // Only the repaired file has nothing left to do. Without defaults the three rows are still
        // unrepaired, so silence could not be expected there.
        if (withProvider) {
            auto again = run(helper.repairAnnouncementPreferences());
            QVERIFY(again->value.value_or(false));
            QVERIFY(capture.lines().isEmpty());
        }
    }

    void logsStatisticsLine()
    {
        DatabaseHelper helper(StorageSettings { dbPath() });
        QVERIFY(openedDatabase(helper));
        LogCapture capture;
        QVERIFY(run(helper.logDatabaseStats())->done);
        // Must round in the same way as the logged figure, to the nearest whole KB with halves
        // going up. For example, 4608 bytes is 4.5 KB and gives 5. The one player in the expected
        // line is the seeded guest.
        const qint64 kilobytes = std::llround(static_cast<double>(helper.databaseFileSize()) / 1024.0);
        QVERIFY2(capture.contains(
                     QStringLiteral("[DB] v80 | %1 KB | 1 players, 0 sessions, 0 shots").arg(kilobytes)),
            qPrintable(capture.lines().join('\n')));
    }

    void exceptionText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<QString>>("details");
        QTest::addColumn<QString>("text");
        QTest::newRow("message only")
            << "CRITICAL: Failed to save session after 3 attempts" << std::optional<QString>()
            << "DatabaseException: CRITICAL: Failed to save session after 3 attempts";
        QTest::newRow("with details") << "Save failed" << std::optional<QString>("database is locked")
                                      << "DatabaseException: Save failed\nDetails: database is locked";
    }

    // The text is the type name and the message, with a second line for details only when there
    // are some. toString() and what() must agree, so code that catches a plain std::exception logs
    // the same words.
    void exceptionText()
    {
        QFETCH(QString, message);
        QFETCH(std::optional<QString>, details);
        QFETCH(QString, text);
        const DatabaseException error(message, details);
        QCOMPARE(error.toString(), text);
        QCOMPARE(QString::fromUtf8(error.what()), text);
        QCOMPARE(error.details(), details);
    }
};

// The test class is declared in this source file with Q_OBJECT, so the code that moc generates for
// it has to be included here, below the complete class.
TARVEX_TEST_GUILESS_MAIN(tst_DatabaseHelper)
#include "tst_database_helper.moc"
