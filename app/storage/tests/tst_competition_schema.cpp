/*
 * Runs the competition schema in an in-memory SQLite database and checks what it creates and how
 * it behaves. init() builds a new schema for each test and each data row, so no row sees what
 * another one wrote. The data-driven tests load kFixture, run one statement and read the outcome
 * back through a single query. Statement tags, indexes, defaults, cascades, refusals and the
 * account link stamp are covered this way.
 */
#include "storage/competition_schema.h"

#include "tests/support/test_home.h"

#include <QDateTime>
#include <QTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <set>
#include <utility>
#include "tests/support/test_runner.h"

using tarvex::storage::competitionSchemaStatements;
using tarvex::storage::markAccountLinkSynced;

namespace
{

// The two parents that live with the training tables; only their keys matter here.
const char* const kTrainingParents = R"(
CREATE TABLE players (id TEXT PRIMARY KEY);
CREATE TABLE sessions (id TEXT PRIMARY KEY);
)";

// One of everything: a competition with an athlete shooting on lane 1 of relay r1, a final, range
// rows and club rows.
const char* const kFixture = R"(
INSERT INTO players (id) VALUES ('pl1');
INSERT INTO sessions (id) VALUES ('se1');
INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) VALUES ('c1', 'Open', '2025-05-01', 'now', 'now');
INSERT INTO comp_events (id, competitionId, eventType, matchType, createdAt) VALUES ('e1', 'c1', 'airPistol10m', 'qual', 'now');
INSERT INTO comp_players (id, competitionId, name, bibNumber, createdAt) VALUES ('p1', 'c1', 'Ana', 7, 'now');
INSERT INTO comp_registrations (competitionId, compEventId, playerId, registeredAt) VALUES ('c1', 'e1', 'p1', 'now');
INSERT INTO relay_groups (id, competitionId, eventType) VALUES ('g1', 'c1', 'airPistol10m');
INSERT INTO relays (id, relayGroupId, relayNumber) VALUES ('r1', 'g1', 1);
INSERT INTO player_assignments (id, relayId, playerId, laneNumber) VALUES (1, 'r1', 'p1', 1);
INSERT INTO comp_shots (assignmentId, shotNumber, seriesNumber, x, y, score, timestamp) VALUES (1, 1, 1, 0.5, -0.5, 10, 'now');
INSERT INTO shooter_movements (competitionId, bibNumber, action, performedAt) VALUES ('c1', 7, 'move', 'now');
INSERT INTO relay_timer_state (laneNumber, relayId, phase, savedAt) VALUES (1, 'r1', 'match', 1000);
INSERT INTO connection_events (laneNumber, eventType, timestamp, competitionId, relayId) VALUES (1, 'disconnect', 1000, 'c1', 'r1');
INSERT INTO zero_review_log (mode, lane, shotNumber, heldTs, competitionId) VALUES ('lane', 1, 3, 1000, 1);
INSERT INTO lane_journal (session_id, lane, seq, msg_type, payload, created_at_ms) VALUES ('s', 1, 1, 'shot', '{}', 1000);
INSERT INTO lane_display_cache (session_id, lane, seq, msg_type, payload, received_at_ms) VALUES ('s', 1, 1, 'shot', '{}', 1000);
INSERT INTO finals (id, competitionId, weapon) VALUES ('f1', 'c1', 'airRifle10m');
INSERT INTO finals_entries (id, finalsId, name) VALUES ('fe1', 'f1', 'Ana');
INSERT INTO finals_shots (finalsId, entryId, shotNo, stage, decimalScore, firedAt) VALUES ('f1', 'fe1', 1, 'first', 10.4, 1000);
INSERT INTO practice_template (id, name, configJson, createdAt) VALUES (1, 'Quick', '{}', 'now');
INSERT INTO practice_session_group (name, startTime, templateId, createdAt) VALUES ('Squad A', 'now', 1, 'now');
INSERT INTO practice_group (id, name, createdAt) VALUES (1, 'Juniors', 'now');
INSERT INTO practice_group_member (groupId, playerId) VALUES (1, 'pl1');
INSERT INTO coach_notes (sessionId, note, createdAt) VALUES ('se1', 'breathe', 'now');
INSERT INTO clubs (id, ownerUid, name, createdAt) VALUES ('cl1', 'u1', 'Club', 'now');
INSERT INTO club_memberships (id, clubId, profileId, roles, status, createdAt) VALUES ('m1', 'cl1', 'pl1', 'athlete', 'active', 'now');
INSERT INTO club_invites (id, clubId, token, roles, status, createdAt) VALUES ('i1', 'cl1', 't', 'athlete', 'pending', 'now');
INSERT INTO join_requests (id, clubId, profileId, requestedRoles, status, createdAt) VALUES ('j1', 'cl1', 'pl1', 'athlete', 'pending', 'now');
INSERT INTO profile_claims (id, profileId, clubId, token, createdAt) VALUES ('pc1', 'pl1', 'cl1', 't', 'now');
INSERT INTO club_audit_log (id, clubId, actorUid, action, createdAt) VALUES ('a1', 'cl1', 'u1', 'addCoach', 'now');
)";

// Belongs to assignment 1 and its shot 1, so kFixture has to be loaded first. Its presence keeps
// the assignment from being deleted.
const char* const kCorrection = "INSERT INTO shot_corrections (assignmentId, shotNumber, correctionType, "
                                "reason, authorizedBy, timestamp) "
                                "VALUES (1, 1, 'void', 'double feed', 'RO', 'now')";
// Also hangs on assignment 1. It leaves out `sighterTimeGrantedMs`, which lets the "lane transfer"
// row of defaultsFillIn use it to read that column's default.
const char* const kTransfer = "INSERT INTO lane_transfers (assignmentId, fromLane, toLane, "
                              "shotsFiredAtTransfer, scoreAtTransfer, reason, "
                              "timestamp) VALUES (1, 1, 2, 4, 39.5, 'target fault', 'now')";

// Gives the first column of the first row, which may also be a sum of several counts. A query
// without rows gives -1, so it cannot pass for a count of zero; wrong SQL throws.
int count(SQLite::Database& db, const QString& sql)
{
    SQLite::Statement q(db, sql.toStdString());
    return q.executeStep() ? q.getColumn(0).getInt() : -1;
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, but calls the `_data` functions
// outside that pair. `m_db` is therefore null in them, and they may only describe rows.
class tst_CompetitionSchema : public QObject
{
    Q_OBJECT

private:
    // Declared before `m_db` so that the database is also destroyed first when the object goes
    // away without cleanup().
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<SQLite::Database> m_db;

    // Creation runs with foreign keys off and every open turns them on afterwards.
    void createSchema(SQLite::Database& db)
    {
        // The schema's foreign keys name `players` and `sessions` but its statements do not create
        // them. Without these parents, SQLite would reject writes to the child tables once the
        // keys are enforced.
        db.exec(kTrainingParents);
        for (const auto& statement : competitionSchemaStatements())
            db.exec(statement.sql.toStdString());
        // The setting belongs to the connection and has no effect inside a transaction, so it runs
        // on its own here. The cascades and foreign key refusals in constraints() depend on it.
        db.exec("PRAGMA foreign_keys = ON");
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        // A ":memory:" database belongs to its one connection and is gone when that closes, so
        // nothing has to be deleted between tests.
        m_db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        createSchema(*m_db);
    }

    void cleanup()
    {
        // Closes the connection before the test home is taken down, the reverse of the order in
        // init().
        m_db.reset();
        m_home.reset();
    }

    void createsTablesInOrder()
    {
        // The order is not strictly parent first: comp_registrations and player_assignments come
        // before comp_players, to which both refer. That works because SQLite looks for the parent
        // table when rows are written, not when the child is created. A new table has to be
        // entered here at its exact position.
        const QStringList expected = {
            "competitions",
            "comp_events",
            "comp_registrations",
            "relay_groups",
            "relays",
            "player_assignments",
            "comp_shots",
            "relay_timer_state",
            "shot_corrections",
            "lane_transfers",
            "connection_events",
            "shooter_movements",
            "comp_players",
            "practice_template",
            "practice_session_group",
            "coach_notes",
            "practice_group",
            "practice_group_member",
            "lane_journal",
            "lane_display_cache",
            "zero_review_log",
            "finals",
            "finals_entries",
            "finals_shots",
            "account_player_link",
            "clubs",
            "club_memberships",
            "share_grants",
            "coach_links",
            "club_invites",
            "join_requests",
            "profile_claims",
            "coach_session_notes",
            "club_audit_log",
            "club_profile_deletions",
            "sync_consents",
        };
        QStringList tagged;
        for (const auto& statement : competitionSchemaStatements()) {
            // Neighbouring statements with the same tag count as one entry, so a table and its
            // indexes give one name. A tag that comes back after another table fails: finals,
            // finals_entries, finals would stop at the third.
            if (tagged.isEmpty() || tagged.last() != statement.table) {
                QVERIFY2(!tagged.contains(statement.table), qPrintable(statement.table));
                tagged << statement.table;
            }
        }
        QCOMPARE(tagged, expected);

        // Tags are only labels, so the database itself is asked whether each table exists.
        for (const QString& table : expected) {
            const QString sql = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'";
            QCOMPARE(count(*m_db, sql.arg(table)), 1);
        }
    }

    void indexesBelongToTheirTables()
    {
        // Every statement's tag names the table the statement creates or indexes.
        std::set<std::pair<QString, QString>> created;
        // Leaves out the indexes SQLite makes by itself for PRIMARY KEY and UNIQUE; their names
        // begin with sqlite_autoindex.
        SQLite::Statement q(*m_db,
            "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
            "AND name NOT LIKE 'sqlite_autoindex%'");
        while (q.executeStep())
            created.emplace(QString::fromStdString(q.getColumn(0).getString()),
                QString::fromStdString(q.getColumn(1).getString()));

        // Pairs of index and owning table. Both sides are sets, so order is irrelevant, but a
        // missing index, an extra one or one on another table fails. Names can mislead:
        // idx_coach_notes_athlete lies on coach_session_notes, not on coach_notes.
        const std::set<std::pair<QString, QString>> expected = {
            { "idx_comp_shots_assignment", "comp_shots" },
            { "idx_connection_events_lane", "connection_events" },
            { "idx_connection_events_time", "connection_events" },
            { "idx_shooter_movements_comp", "shooter_movements" },
            { "idx_comp_players_comp", "comp_players" },
            { "idx_practice_session_group_starttime", "practice_session_group" },
            { "idx_coach_notes_session", "coach_notes" },
            { "idx_zero_review_comp", "zero_review_log" },
            { "idx_finals_entries_final", "finals_entries" },
            { "idx_finals_shots_final", "finals_shots" },
            { "idx_club_memberships_profile", "club_memberships" },
            { "idx_share_grants_profile", "share_grants" },
            { "idx_club_invites_token", "club_invites" },
            { "idx_club_invites_club", "club_invites" },
            { "idx_join_requests_club", "join_requests" },
            { "idx_profile_claims_token", "profile_claims" },
            { "idx_profile_claims_club", "profile_claims" },
            { "idx_coach_notes_athlete", "coach_session_notes" },
            { "idx_club_audit_club", "club_audit_log" },
        };
        QCOMPARE(created, expected);

        for (const auto& statement : competitionSchemaStatements()) {
            if (!statement.sql.startsWith("CREATE INDEX"))
                continue;
            // Counting from 0, field 5 is the name in "CREATE INDEX IF NOT EXISTS
            // idx_finals_shots_final ON ...". This needs IF NOT EXISTS and single spaces in the
            // statement; otherwise another word is picked and the lookup fails.
            const QString name = statement.sql.section(' ', 5, 5);
            // `created` holds what SQLite recorded, so a statement tagged with a table other than
            // the one it indexes is found here.
            QVERIFY2(created.count({ name, statement.table }) == 1, qPrintable(name));
        }
    }

    // init() has already created everything, so this is the second run. A statement without IF NOT
    // EXISTS would throw "already exists" out of the loop.
    void runsAgainOnAnExistingSchema()
    {
        for (const auto& statement : competitionSchemaStatements())
            m_db->exec(statement.sql.toStdString());
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'competitions'"), 1);
    }

    // Each row inserts only what it must and then joins the omitted columns into one text. In SQL,
    // `||` with a null gives null, so one missing default spoils the whole text; where null is the
    // expected default, IFNULL turns it into "none". New rows use 9 in their keys to stay clear of
    // kFixture.
    void defaultsFillIn_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("expected");

        const QString competition = "INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) "
                                    "VALUES ('c9', 'x', 'd', 'n', 'n')";
        // Reads as "created", "club", 0, 0, "[]" and "[]": the two lists start as empty JSON
        // arrays, not as null.
        QTest::newRow("competition") << competition
                                     << "SELECT status || level || useDecimalScoringForAR || useIssf40Shot "
                                        "|| rangeOfficers || juryMembers "
                                        "FROM competitions WHERE id = 'c9'"
                                     << "createdclub00[][]";
        // The parts are "men", "open", "issf", 0 and "pending". The default rule set matters again
        // in constraints(), where an event differing only in it is accepted.
        QTest::newRow("event")
            << "INSERT INTO comp_events (id, competitionId, eventType, matchType, createdAt) "
               "VALUES ('e9', 'c1', 'airRifle10m', 'qual', 'n')"
            << "SELECT gender || participantCategory || ruleSet || finalsEnabled || status FROM comp_events "
               "WHERE id = 'e9'"
            << "menopenissf0pending";
        QTest::newRow("athlete") << "INSERT INTO comp_players (id, competitionId, name, createdAt) "
                                    "VALUES ('p9', 'c1', 'x', 'n')"
                                 << "SELECT gender || isPara || isDeaf || IFNULL(bibNumber, 'none') "
                                    "FROM comp_players WHERE id = 'p9'"
                                 << "male00none";
        QTest::newRow("relay group")
            << "INSERT INTO relay_groups (id, competitionId, eventType) "
               "VALUES ('g9', 'c1', 'airRifle10m')"
            << "SELECT filterIncludePara || filterIncludeDeaf || sortOrder || isCombined "
               "FROM relay_groups WHERE id = 'g9'"
            << "0000";
        QTest::newRow("relay") << "INSERT INTO relays (id, relayGroupId, relayNumber) VALUES ('r9', 'g1', 2)"
                               << "SELECT status || targetCount || isLocked FROM relays WHERE id = 'r9'"
                               << "pending00";
        // The text also shows the column types: the two REAL totals print as "0.0", the INTEGER
        // counters `innerTens` and `shotsFired` as the closing "00".
        QTest::newRow("assignment")
            << "INSERT INTO player_assignments (id, relayId, playerId, laneNumber) VALUES (9, 'r1', 'p1', 9)"
            << "SELECT status || ' ' || totalScore || ' ' || totalDecimalScore || ' ' || innerTens || "
               "shotsFired "
               "FROM player_assignments WHERE id = 9"
            << "assigned 0.0 0.0 00";
        QTest::newRow("competition shot")
            << "INSERT INTO comp_shots (id, assignmentId, shotNumber, seriesNumber, x, y, score, timestamp) "
               "VALUES (9, 1, 2, 1, 0, 0, 9, 'n')"
            << "SELECT decimalScore || ' ' || isInnerTen || isSighter || isVoided FROM comp_shots WHERE id = "
               "9"
            << "0.0 000";
        // kFixture holds no transfer, so the query needs no WHERE. The default of 300000 ms is
        // five minutes.
        QTest::newRow("lane transfer") << kTransfer << "SELECT sighterTimeGrantedMs FROM lane_transfers"
                                       << "300000";
        // Uses lane 9 because kFixture already has the row for lane 1, and a lane can have only
        // one.
        QTest::newRow("timer state") << "INSERT INTO relay_timer_state (laneNumber, relayId, phase, savedAt) "
                                        "VALUES (9, 'r1', 'prep', 1)"
                                     << "SELECT phaseElapsedMs || isPaused FROM relay_timer_state "
                                        "WHERE laneNumber = 9"
                                     << "00";
        QTest::newRow("display cache")
            << "INSERT INTO lane_display_cache (lane, seq, msg_type, payload, received_at_ms) "
               "VALUES (9, 1, 'shot', '{}', 1)"
            << "SELECT '[' || session_id || ']' FROM lane_display_cache WHERE lane = 9"
            << "[]";
        QTest::newRow("zero review") << "INSERT INTO zero_review_log (id, mode, lane, shotNumber, heldTs) "
                                        "VALUES (9, 'solo', 0, 1, 1)"
                                     << "SELECT isSighting || decision FROM zero_review_log WHERE id = 9"
                                     << "0PENDING";
        QTest::newRow("final")
            << "INSERT INTO finals (id, competitionId, weapon) VALUES ('f9', 'c1', 'airPistol10m')"
            << "SELECT mode || announcementStyle || status || isLocked FROM finals "
               "WHERE id = 'f9'"
            << "roAssistbothsetup0";
        // `qualScore` prints as 0.0, then comes the source, then `startRank` and `lane` as "00",
        // then "active". A finalist thus starts on lane 0 until one is set.
        QTest::newRow("finalist")
            << "INSERT INTO finals_entries (id, finalsId, name) VALUES ('fe9', 'f1', 'x')"
            << "SELECT qualScore || qualSource || startRank || lane || liveStatus "
               "FROM finals_entries WHERE id = 'fe9'"
            << "0.0issfElectronic00active";
        QTest::newRow("finals shot")
            << "INSERT INTO finals_shots (id, finalsId, entryId, shotNo, stage, decimalScore, firedAt) "
               "VALUES (9, 'f1', 'fe1', 0, 'shootOff', 10.1, 1)"
            << "SELECT isShootOff || flagged || IFNULL(afterShot, 'none') FROM finals_shots WHERE id = 9"
            << "00none";
        // No profile 'a' or 'b' exists, yet the insert works with foreign keys on, so these two
        // columns are not tied to a parent row.
        QTest::newRow("coach link")
            << "INSERT INTO coach_links (id, coachProfileId, athleteProfileId, createdAt) "
               "VALUES ('l9', 'a', 'b', 'n')"
            << "SELECT assignedByClub FROM coach_links WHERE id = 'l9'"
            << "0";
    }
    void defaultsFillIn()
    {
        QFETCH(QString, insert);
        QFETCH(QString, select);
        QFETCH(QString, expected);
        // Has to come first, since many of the inserts name its rows as parents, such as 'c1',
        // 'g1', 'r1' or 'f1', and would be refused without them.
        m_db->exec(kFixture);
        m_db->exec(insert.toStdString());
        SQLite::Statement q(*m_db, select.toStdString());
        QVERIFY(q.executeStep());
        QCOMPARE(QString::fromStdString(q.getColumn(0).getString()), expected);
    }

    // `setup` runs after kFixture, `action` is the statement under test, and `check` must give
    // `expected` whether the action went through or not. For a refused action the check shows that
    // the rows are as they were.
    void constraints_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("expected");

        // Adds up the seven tables that hang below a competition. kFixture puts one row in each,
        // so the sum is 7 before a delete and 0 after a full cascade.
        const QString competitionChildren
            = "SELECT (SELECT COUNT(*) FROM comp_events) + (SELECT COUNT(*) FROM comp_players)"
              " + (SELECT COUNT(*) FROM comp_registrations) + (SELECT COUNT(*) FROM relay_groups)"
              " + (SELECT COUNT(*) FROM relays) + (SELECT COUNT(*) FROM player_assignments)"
              " + (SELECT COUNT(*) FROM comp_shots)";
        const QString deleteCompetition = "DELETE FROM competitions WHERE id = 'c1'";

        // The delete has to reach down several levels, from the competition over relay group,
        // relay and assignment to the shot.
        QTest::newRow("competition delete cascades")
            << QStringList() << deleteCompetition << true << competitionChildren << 0;
        // One row in each of seven tables survives, hence 7. These rows outlive their competition,
        // so code that reads them must cope with an id that leads nowhere.
        QTest::newRow("competition delete keeps range and finals rows")
            << QStringList() << deleteCompetition << true
            << "SELECT (SELECT COUNT(*) FROM finals) + (SELECT COUNT(*) FROM shooter_movements)"
               " + (SELECT COUNT(*) FROM relay_timer_state) + (SELECT COUNT(*) FROM connection_events)"
               " + (SELECT COUNT(*) FROM zero_review_log) + (SELECT COUNT(*) FROM lane_journal)"
               " + (SELECT COUNT(*) FROM lane_display_cache)"
            << 7;
        QTest::newRow("correction blocks assignment delete")
            << QStringList { kCorrection } << "DELETE FROM player_assignments WHERE id = 1" << false
            << "SELECT COUNT(*) FROM player_assignments" << 1;
        // The relay itself has no transfer; the refusal comes from the assignment that the cascade
        // would remove. SQLite then undoes the whole statement, so the shot is still there.
        QTest::newRow("transfer blocks relay cascade")
            << QStringList { kTransfer } << "DELETE FROM relays WHERE id = 'r1'" << false
            << "SELECT COUNT(*) FROM comp_shots" << 1;
        // The same holds from the top: one correction keeps the entire competition, and all 7
        // child rows remain.
        QTest::newRow("correction blocks competition cascade")
            << QStringList { kCorrection } << deleteCompetition << false << competitionChildren << 7;
        // Inserts both audit rows and deletes them again, which is the order needed before such a
        // competition can be removed.
        QTest::newRow("delete goes through once audit rows are gone") << QStringList {
            kCorrection, kTransfer, "DELETE FROM shot_corrections", "DELETE FROM lane_transfers"
        } << deleteCompetition << true << competitionChildren << 0;
        // SQLite treats nulls as distinct in a unique key, so several athletes may lack a bib. The
        // count is 2 because the fixture's own athlete has bib 7.
        QTest::newRow("athletes without bib coexist")
            << QStringList()
            << "INSERT INTO comp_players (id, competitionId, name, createdAt) VALUES ('p2', 'c1', 'B', 'n'), "
               "('p3', 'c1', 'C', 'n')"
            << true << "SELECT COUNT(*) FROM comp_players WHERE bibNumber IS NULL" << 2;
        QTest::newRow("duplicate bib refused") << QStringList()
                                               << "INSERT INTO comp_players (id, competitionId, name, "
                                                  "bibNumber, createdAt) VALUES ('p2', 'c1', 'B', 7, 'n')"
                                               << false << "SELECT COUNT(*) FROM comp_players" << 1;
        // The bib is unique together with the competition, not by itself. The second competition
        // is made in `setup`, otherwise the foreign key would refuse the athlete first.
        QTest::newRow("same bib in another competition")
            << QStringList { "INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) "
                             "VALUES ('c2', 'x', 'd', 'n', 'n')" }
            << "INSERT INTO comp_players (id, competitionId, name, bibNumber, createdAt) VALUES ('p2', 'c2', "
               "'B', 7, 'n')"
            << true << "SELECT COUNT(*) FROM comp_players WHERE bibNumber = 7" << 2;
        QTest::newRow("athlete of unknown competition refused")
            << QStringList()
            << "INSERT INTO comp_players (id, competitionId, name, createdAt) VALUES ('p2', 'nope', 'B', 'n')"
            << false << "SELECT COUNT(*) FROM comp_players" << 1;
        // Refused although `matchType` differs, so that column does not make an event distinct.
        QTest::newRow("duplicate event refused")
            << QStringList()
            << "INSERT INTO comp_events (id, competitionId, eventType, matchType, createdAt) "
               "VALUES ('e2', 'c1', 'airPistol10m', 'other', 'n')"
            << false << "SELECT COUNT(*) FROM comp_events" << 1;
        // Same event type as 'e1', but rule set "nr" instead of the default "issf", and that is
        // enough to make it a separate event.
        QTest::newRow("event differing in rule set")
            << QStringList()
            << "INSERT INTO comp_events (id, competitionId, eventType, matchType, ruleSet, createdAt) "
               "VALUES ('e2', 'c1', 'airPistol10m', 'qual', 'nr', 'n')"
            << true << "SELECT COUNT(*) FROM comp_events" << 2;
        QTest::newRow("duplicate registration refused")
            << QStringList()
            << "INSERT INTO comp_registrations (competitionId, compEventId, playerId, registeredAt) "
               "VALUES ('c1', 'e1', 'p1', 'n')"
            << false << "SELECT COUNT(*) FROM comp_registrations" << 1;
        // 'pl1' exists in `players` but not in `comp_players`; a registration accepts only
        // athletes entered for competitions.
        QTest::newRow("registration of a training player refused")
            << QStringList()
            << "INSERT INTO comp_registrations (competitionId, compEventId, playerId, registeredAt) "
               "VALUES ('c1', 'e1', 'pl1', 'n')"
            << false << "SELECT COUNT(*) FROM comp_registrations" << 1;
        QTest::newRow("relay number may repeat")
            << QStringList() << "INSERT INTO relays (id, relayGroupId, relayNumber) VALUES ('r2', 'g1', 1)"
            << true << "SELECT COUNT(*) FROM relays WHERE relayNumber = 1" << 2;
        // Athlete 'p2' is created first and the assignment gets no id, so the only thing left to
        // clash is lane 1 of relay 'r1'.
        QTest::newRow("second shooter on a lane refused")
            << QStringList { "INSERT INTO comp_players (id, competitionId, name, createdAt) VALUES ('p2', "
                             "'c1', 'B', 'n')" }
            << "INSERT INTO player_assignments (relayId, playerId, laneNumber) VALUES ('r1', 'p2', 1)"
            << false << "SELECT COUNT(*) FROM player_assignments" << 1;
        QTest::newRow("athlete delete removes assignment and registration")
            << QStringList() << "DELETE FROM comp_players WHERE id = 'p1'" << true
            << "SELECT (SELECT COUNT(*) FROM player_assignments) + (SELECT COUNT(*) FROM comp_registrations)"
               " + (SELECT COUNT(*) FROM comp_shots)"
            << 0;
        // The group session stays and only loses its link: `templateId` becomes null, so readers
        // have to expect that.
        QTest::newRow("template delete clears group sessions")
            << QStringList() << "DELETE FROM practice_template" << true
            << "SELECT COUNT(*) FROM practice_session_group WHERE templateId IS NULL" << 1;
        QTest::newRow("session delete removes coach notes")
            << QStringList() << "DELETE FROM sessions" << true << "SELECT COUNT(*) FROM coach_notes" << 0;
        QTest::newRow("player delete removes squad membership")
            << QStringList() << "DELETE FROM players" << true << "SELECT COUNT(*) FROM practice_group_member"
            << 0;
        QTest::newRow("squad delete removes membership")
            << QStringList() << "DELETE FROM practice_group" << true
            << "SELECT COUNT(*) FROM practice_group_member" << 0;
        QTest::newRow("duplicate squad member refused")
            << QStringList() << "INSERT INTO practice_group_member (groupId, playerId) VALUES (1, 'pl1')"
            << false << "SELECT COUNT(*) FROM practice_group_member" << 1;
        QTest::newRow("final delete removes entries and shots")
            << QStringList() << "DELETE FROM finals" << true
            << "SELECT (SELECT COUNT(*) FROM finals_entries) + (SELECT COUNT(*) FROM finals_shots)" << 0;
        // Multiplying by 10 packs two counts into one number: 10 means one final and no shots. A
        // leftover shot would give 11, a final lost along with its entries 0.
        QTest::newRow("finalist delete removes own shots")
            << QStringList() << "DELETE FROM finals_entries" << true
            << "SELECT (SELECT COUNT(*) FROM finals) * 10 + (SELECT COUNT(*) FROM finals_shots)" << 10;
        // The new row has another type and time, yet session, lane and sequence number alone
        // decide. The next row changes just the lane and is accepted.
        QTest::newRow("journal sequence unique per session and lane")
            << QStringList()
            << "INSERT INTO lane_journal (session_id, lane, seq, msg_type, payload, created_at_ms) "
               "VALUES ('s', 1, 1, 'x', '{}', 2)"
            << false << "SELECT COUNT(*) FROM lane_journal" << 1;
        QTest::newRow("journal sequence on another lane")
            << QStringList()
            << "INSERT INTO lane_journal (session_id, lane, seq, msg_type, payload, created_at_ms) "
               "VALUES ('s', 2, 1, 'x', '{}', 2)"
            << true << "SELECT COUNT(*) FROM lane_journal" << 2;
        QTest::newRow("cache sequence unique per session and lane")
            << QStringList()
            << "INSERT INTO lane_display_cache (session_id, lane, seq, msg_type, payload, received_at_ms) "
               "VALUES ('s', 1, 1, 'x', '{}', 2)"
            << false << "SELECT COUNT(*) FROM lane_display_cache" << 1;
        QTest::newRow("one timer row per lane") << QStringList()
                                                << "INSERT INTO relay_timer_state (laneNumber, relayId, "
                                                   "phase, savedAt) VALUES (1, 'r2', 'prep', 2)"
                                                << false << "SELECT COUNT(*) FROM relay_timer_state" << 1;
        // One row in each of five tables remains, hence 5. Deleting a club neither removes its
        // rows nor is stopped by them, so whoever deletes one has to deal with them separately.
        QTest::newRow("club delete leaves club rows")
            << QStringList() << "DELETE FROM clubs" << true
            << "SELECT (SELECT COUNT(*) FROM club_memberships) + (SELECT COUNT(*) FROM club_invites)"
               " + (SELECT COUNT(*) FROM join_requests) + (SELECT COUNT(*) FROM profile_claims)"
               " + (SELECT COUNT(*) FROM club_audit_log)"
            << 5;
        // The column has no default and must not be null, so leaving it out is an error and not an
        // empty token.
        QTest::newRow("invite needs a token") << QStringList()
                                              << "INSERT INTO club_invites (id, clubId, roles, status, "
                                                 "createdAt) VALUES ('i2', 'cl1', 'a', 'p', 'n')"
                                              << false << "SELECT COUNT(*) FROM club_invites" << 1;
    }
    void constraints()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, action);
        QFETCH(bool, succeeds);
        QFETCH(QString, check);
        QFETCH(int, expected);

        m_db->exec(kFixture);
        // Runs outside the try block, so a broken setup ends the test with an exception and is not
        // taken for the refusal under test.
        for (const QString& sql : setup)
            m_db->exec(sql.toStdString());

        bool ran = true;
        // Any SQLite::Exception counts as a refusal, whatever its cause. An action expected to
        // fail therefore has to be valid SQL, with just one constraint in its way.
        try {
            m_db->exec(action.toStdString());
        } catch (const SQLite::Exception&) {
            ran = false;
        }
        QCOMPARE(ran, succeeds);
        // Checked after refused actions too, since a failed statement must leave no partial change
        // behind.
        QCOMPARE(count(*m_db, check), expected);
    }

    // `stamped` lists the uids whose row must receive a time; each row not listed has to keep its
    // starting value.
    void marksAccountLinkSynced_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("stamped");

        QTest::newRow("linked uid") << "u1" << QStringList { "u1" };
        QTest::newRow("unknown uid") << "u9" << QStringList();
        // Pasted into the SQL text, this uid would turn the condition into one that fits all rows.
        // Treated as a value it matches no uid, so nothing is stamped.
        QTest::newRow("quote in uid stays a value") << "x' OR '1'='1" << QStringList();
    }
    void marksAccountLinkSynced()
    {
        QFETCH(QString, uid);
        QFETCH(QStringList, stamped);

        // The two start values differ, null and 5, so a change to either row shows. kFixture is
        // not loaded and the players named here do not exist, which the table accepts.
        m_db->exec("INSERT INTO account_player_link (uid, player_id, last_synced_at) VALUES "
                   "('u1', 'pl1', NULL), ('u2', 'pl2', 5)");
        // Taking the time on both sides of the call gives the range the stamp must lie in, in
        // milliseconds, without replacing the clock.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        markAccountLinkSynced(*m_db, uid);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        SQLite::Statement q(*m_db, "SELECT uid, last_synced_at FROM account_player_link ORDER BY uid");
        while (q.executeStep()) {
            const QString rowUid = QString::fromStdString(q.getColumn(0).getString());
            // With "u1" the first row falls in the range and the second stays 5; with the other
            // uids the first row stays null as well.
            if (stamped.contains(rowUid)) {
                const qint64 at = q.getColumn(1).getInt64();
                QVERIFY(at >= before && at <= after);
            } else if (rowUid == "u1") {
                QVERIFY(q.getColumn(1).isNull());
            } else {
                QCOMPARE(q.getColumn(1).getInt64(), 5);
            }
        }
    }

    void markAccountLinkSyncedPassesErrorsOn()
    {
        // An empty database without the schema, so the link table is missing and the update has to
        // fail. The exception must reach the caller and not be swallowed.
        SQLite::Database bare(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, markAccountLinkSynced(bare, "u1"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_CompetitionSchema)
#include "tst_competition_schema.moc"
