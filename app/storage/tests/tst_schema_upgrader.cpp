/*
 * Opens database files of older schema versions through DatabaseHelper and checks what the upgrade
 * to version 80 leaves in them. Most tests follow one path: put a fixture in the test's home, add
 * rows over a short-lived connection, open the file with the standard upgrade chain, then query
 * the result. The log lines of the steps are captured where their order or counts matter. Two
 * tests build a current file instead and set its version number back, so that just the last steps
 * run on rows made for them. Opening is what triggers the upgrade, so rows and log capture have to
 * be in place before that call.
 */
#include "fixture_rows.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/placeholder_shot.h"
#include "storage/schema_upgrader.h"
#include "storage/session_recovery.h"
#include "task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::test::LogCapture;

namespace
{

// Tables with their column names, and the named indexes, of one database.
struct SchemaShape {
    // Holds names only. A column whose type, default or constraint differs from the reference is
    // not noticed by a comparison of two shapes.
    QMap<QString, QSet<QString>> columns;
    QSet<QString> indexes;
};

// Leaves out SQLite's own objects, whose names start with "sqlite_". That also drops the automatic
// indexes behind PRIMARY KEY and UNIQUE rules, so a uniqueness rule shows up in the shape only
// when it is a named index.
SchemaShape shapeOf(Database& db)
{
    SchemaShape shape;
    for (const Json& row : db.rawQuery(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
        const QString table = row["name"].get<QString>();
        const QStringList names = db.columnNames(table);
        shape.columns.insert(table, QSet<QString>(names.cbegin(), names.cend()));
    }
    for (const Json& row : db.rawQuery(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'"))) {
        shape.indexes.insert(row["name"].get<QString>());
    }
    return shape;
}

// Builds a second database from the reference schema script and takes its shape. It uses its own
// file name, so it does not collide with the file under test. An unreadable script gives an empty
// shape, which the caller has to check for.
SchemaShape goldenShape(const QString& folder)
{
    QFile file(tarvex::test::testDataPath(QStringLiteral("schema_v80.sql")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    Database golden(folder + QStringLiteral("/golden.db"));
    // The script is cut at each semicolon followed by a line break, so a statement in it must not
    // contain that pair inside its own body.
    for (const QString& statement :
        QString::fromUtf8(file.readAll()).split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        // SQLite creates sqlite_sequence itself for AUTOINCREMENT tables and refuses a CREATE
        // TABLE with that reserved name, so the statement is left out.
        if (!statement.contains(QLatin1String("sqlite_sequence"))) {
            golden.execute(statement);
        }
    }
    return shapeOf(golden);
}

// Runs the helper's open task, and with it the upgrade, and gives null when the task did not
// finish, reported an error or has no value. A failed upgrade step need not show up here: the file
// may still open at its old version, so callers that care also check userVersion(). The helper
// must stay in scope while the pointer is used.
Database* opened(DatabaseHelper& helper)
{
    auto result = tarvex::storage::test::run(helper.database());
    if (!result->done || result->error || !result->value) {
        return nullptr;
    }
    return *result->value;
}

// Reads the first value of the result as an integer. Besides COUNT(*) it is also used for plain
// integer columns such as relayNumber or isLocked, where the number is the stored value and not a
// number of rows.
int count(Database& db, const QString& sql, const QList<Json>& args = {})
{
    return static_cast<int>(db.queryValue(sql, args).get<qint64>());
}

} // namespace

class tst_SchemaUpgrader : public QObject
{
    Q_OBJECT

private:
    // Made new for each test and each data row, since QtTest calls init() and cleanup() around
    // every one of them. dbPath() reads it, so that path can be asked for only between the two.
    std::unique_ptr<tarvex::test::TestHome> m_home;

    QString dbPath() const { return m_home->filePath(QStringLiteral("tarvex.db")); }

    // Puts a copy of the stored fixture where the helper will open it, so the original is not
    // altered. It gives false as soon as the copy or the permission change fails.
    bool placeFixture(int version)
    {
        const QString source = tarvex::test::testDataPath(QStringLiteral("upgrade/v%1.db").arg(version));
        // QFile::copy does not overwrite an existing file, so a leftover has to go first. When
        // there is none, the failed removal does no harm and its result is ignored.
        QFile::remove(dbPath());
        // A copy takes over the permissions of its source. If the test data is read-only, the
        // upgrade could not write to the copy without this change.
        return QFile::copy(source, dbPath())
            && QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The chain is set here, before any caller asks for the database. The upgrade runs during that
    // first open, so setting it later would be too late for the file.
    std::unique_ptr<DatabaseHelper> standardHelper()
    {
        auto helper = std::make_unique<DatabaseHelper>(StorageSettings { dbPath() });
        helper->useStandardUpgradeChain();
        return helper;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void fixtureReachesTheCurrentSchema_data()
    {
        QTest::addColumn<int>("version");
        // Starting points spread over the chain: the file at 1 has nearly the whole chain before
        // it, the one at 76 just the steps above 76. A new fixture needs its file in the test data
        // under the same number.
        for (int version : { 1, 16, 27, 30, 33, 41, 55, 69, 73, 76 }) {
            QTest::addRow("v%d", version) << version;
        }
    }

    void fixtureReachesTheCurrentSchema()
    {
        QFETCH(int, version);
        const SchemaShape golden = goldenShape(m_home->filePath(QString()));
        // Tells a script that could not be read apart from a real schema difference, which would
        // otherwise be reported as a long list of extra tables.
        QVERIFY(!golden.columns.isEmpty());
        QVERIFY(placeFixture(version));
        {
            // The inner scope closes this connection before the helper opens the same file. The
            // check guards against a fixture saved under the wrong number.
            Database before(dbPath());
            QCOMPARE(before.userVersion(), version);
        }

        auto helper = standardHelper();
        Database* db = opened(*helper);
        QVERIFY(db);
        QCOMPARE(db->userVersion(), 80);

        SchemaShape shape = shapeOf(*db);
        // The differences an upgraded file keeps: the undo table of step 16, the filter index of
        // step 36, the partial bib index in place of a table rule, and what a new file has from the
        // start but the session code adds to an old one on first use (the sighting shots table and
        // two session_metadata columns).
        // Every fixture passed step 16, 34 and 36 at some time, its own or the upgrade's.
        QVERIFY(shape.columns.remove(QStringLiteral("undo_records")));
        for (const char* index : { "idx_undo_records_series", "idx_undo_records_session",
                 "idx_undo_records_timestamp", "idx_comp_events_filter", "idx_comp_players_bib" }) {
            QVERIFY2(shape.indexes.remove(QLatin1String(index)), index);
        }
        SchemaShape expected = golden;
        // Taken out of both shapes, so it does not matter which side has them. If a file lacked
        // session_metadata, operator[] would add an empty entry for it; the column comparison
        // below would then still fail, listing the columns as missing.
        for (SchemaShape* each : { &shape, &expected }) {
            each->columns[QStringLiteral("session_metadata")].remove(QStringLiteral("finals_state"));
            each->columns[QStringLiteral("session_metadata")].remove(QStringLiteral("rifle_3p_state"));
            each->columns.remove(QStringLiteral("sighting_shots"));
            each->indexes.remove(QStringLiteral("idx_sighting_shots_series"));
        }

        const QStringList goldenTables = expected.columns.keys();
        // QMap returns its keys sorted, so equal sets of tables give equal lists. With this
        // settled, the loop over the reference tables covers all tables of the upgraded file too.
        QCOMPARE(shape.columns.keys(), goldenTables);
        for (const QString& table : goldenTables) {
            // The two differences are taken separately so that a failure names the table and tells
            // a column the upgrade forgot from one it should not have left.
            const QSet<QString> missing = expected.columns.value(table) - shape.columns.value(table);
            const QSet<QString> extra = shape.columns.value(table) - expected.columns.value(table);
            QVERIFY2(missing.isEmpty(),
                qPrintable(table + QStringLiteral(" lacks ")
                    + QStringList(missing.cbegin(), missing.cend()).join(QLatin1Char(','))));
            QVERIFY2(extra.isEmpty(),
                qPrintable(table + QStringLiteral(" has extra ")
                    + QStringList(extra.cbegin(), extra.cend()).join(QLatin1Char(','))));
        }
        const QSet<QString> missingIndexes = expected.indexes - shape.indexes;
        const QSet<QString> extraIndexes = shape.indexes - expected.indexes;
        QVERIFY2(missingIndexes.isEmpty(),
            qPrintable(QStringList(missingIndexes.cbegin(), missingIndexes.cend()).join(QLatin1Char(','))));
        QVERIFY2(extraIndexes.isEmpty(),
            qPrintable(QStringList(extraIndexes.cbegin(), extraIndexes.cend()).join(QLatin1Char(','))));
        QVERIFY(db->rawQuery(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());

        // The retired built-ins are gone with everything of theirs; the guest is there.
        QCOMPARE(
            count(*db,
                QStringLiteral(
                    "SELECT COUNT(*) FROM players WHERE id LIKE 'builtin-m-%' OR id LIKE 'builtin-w-%'")),
            0);
        QCOMPARE(
            count(*db, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = 'builtin-m-aldo'")), 0);
        QCOMPARE(count(*db,
                     QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'builtin-m-aldo'")),
            0);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM players WHERE id = ?"),
                     { QString::fromLatin1(tarvex::storage::kGuestPlayerId) }),
            1);
        // The athletes' own records survive.
        QCOMPARE(
            count(*db, QStringLiteral("SELECT COUNT(*) FROM players WHERE id IN ('p-ada', 'p-ben')")), 2);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM shots")), 4);

        // Saved with zero totals: the match shots give them, the sighting shot does not count.
        const Json session
            = db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { QStringLiteral("s-ada-1") })
                  .value(0);
        QCOMPARE(session["totalScore"].get<int>(), 19);
        QCOMPARE(session["totalDecimalScore"].get<double>(), 19.8);
    }

    // Follows single values through the chain from version 1, where the columns read here have to
    // be filled by the upgrade or carried along by it. The schema comparison above would not
    // notice a column that exists but holds the wrong content.
    void oldFileGetsPlaceholderPinsAndFilledColumns()
    {
        QVERIFY(placeFixture(1));
        auto helper = standardHelper();
        Database* db = opened(*helper);
        QVERIFY(db);
        const Json ada
            = db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { QStringLiteral("p-ada") })
                  .value(0);
        QCOMPARE(ada["pin"].get<QString>(), tarvex::storage::defaultPinPrefix() + QStringLiteral("p-ada"));
        QVERIFY(tarvex::storage::isPlaceholderPin(ada["pin"].get<QString>()));
        QVERIFY(!tarvex::storage::isPlaceholderPin(QStringLiteral("4711")));
        QCOMPARE(tarvex::storage::defaultPinPrefix().size(), 12);
        QCOMPARE(ada["eventType"].get<QString>(), QStringLiteral("airPistol10m"));
        QVERIFY(
            ada["trainingPreferences"].get<QString>().startsWith(QLatin1String("{\"enableTimer\":true,")));
        const Json ben
            = db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { QStringLiteral("p-ben") })
                  .value(0);
        // Ada's row above must give the air pistol event and Ben's the air rifle one, so a step
        // that wrote one fixed default to all players would fail here.
        QCOMPARE(ben["eventType"].get<QString>(), QStringLiteral("airRifle10m"));
        // Step 6 reads the match type; step 8 follows the target.
        const Json session
            = db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { QStringLiteral("s-ben-1") })
                  .value(0);
        QCOMPARE(session["targetType"].get<QString>(), QStringLiteral("TargetType.airRifle"));
        QCOMPARE(session["eventType"].get<QString>(), QStringLiteral("airRifle10m"));
        // Step 69 gives every player a primary event row.
        QCOMPARE(count(*db,
                     QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'p-ada' AND "
                                    "isPrimary = 1 AND eventType = 'airPistol10m'")),
            1);
    }

    void competitionDataIsCarriedThroughTheRebuilds_data()
    {
        QTest::addColumn<int>("version");
        for (int version : { 27, 30, 33 }) {
            QTest::addRow("v%d", version) << version;
        }
    }

    // Uses the fixtures that hold competition rows and checks that rebuilding their tables keeps
    // the valid rows, drops the dangling ones and moves the event data to the new places.
    void competitionDataIsCarriedThroughTheRebuilds()
    {
        QFETCH(int, version);
        QVERIFY(placeFixture(version));
        auto helper = standardHelper();
        Database* db = opened(*helper);
        QVERIFY(db);
        // The relay whose event is gone is dropped with its assignment and that assignment's shots.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM relays")), 1);
        // The count alone would also be 1 if the wrong relay had been dropped, so the survivor is
        // checked by its id.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM relays WHERE id = 'r-1'")), 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM player_assignments")), 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM comp_shots")), 1);
        const Json relay = db->query(QStringLiteral("relays")).value(0);
        // A relay reaches its competition and event type through its group after the upgrade.
        // Following relayGroupId from the relay row checks the link and the group's content in one
        // go.
        const Json group
            = db->query(QStringLiteral("relay_groups"), QStringLiteral("id = ?"), { relay["relayGroupId"] })
                  .value(0);
        QCOMPARE(group["competitionId"].get<QString>(), QStringLiteral("c-spring"));
        QCOMPARE(group["eventType"].get<QString>(), QStringLiteral("airPistol10m"));
        const Json event = db->query(QStringLiteral("comp_events")).value(0);
        QCOMPARE(event["gender"].get<QString>(), QStringLiteral("men"));
        QCOMPARE(event["participantCategory"].get<QString>(), QStringLiteral("open"));
        QCOMPARE(event["ruleSet"].get<QString>(), QStringLiteral("issf"));
        // Step 53 takes the event of the athlete's one registration.
        QCOMPARE(db->query(QStringLiteral("player_assignments")).value(0)["eventType"].get<QString>(),
            QStringLiteral("airPistol10m"));
        // The bib rows are checked for the fixtures at 30 and 33 only. There, cp-first and
        // cp-second share bib 7; afterwards one row holds 7, the other holds NULL, and all three
        // athletes are still present.
        if (version >= 30) {
            // Of two athletes with one bib the first entered keeps it; the other stays, without a bib.
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM comp_players WHERE bibNumber = 7")), 1);
            QCOMPARE(count(*db,
                         QStringLiteral(
                             "SELECT COUNT(*) FROM comp_players WHERE id = 'cp-first' AND bibNumber = 7")),
                1);
            QCOMPARE(
                count(*db,
                    QStringLiteral(
                        "SELECT COUNT(*) FROM comp_players WHERE id = 'cp-second' AND bibNumber IS NULL")),
                1);
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM comp_players")), 3);
        }
    }

    // The men's and the women's event of one type each numbered their relays from 1; in the one relay
    // group they share, a number held twice goes to the next free one and no relay is lost.
    void relaysOfEventsSharingAGroupKeepTheirLanes_data()
    {
        QTest::addColumn<QList<int>>("womensRelays");
        QTest::addColumn<QList<int>>("numbersAfter");
        // A men's relay 2 entered after the women's relays keeps its number.
        QTest::addColumn<bool>("laterMensRelay");
        // The men's relay r-1 already holds 1, so the women's 1 moves to the next free number, 2.
        QTest::addRow("relay 1 twice") << QList<int> { 1 } << QList<int> { 2 } << false;
        // The women's relays are placed in order: the first finds 1 taken and gets 2, then the
        // second finds its own 2 taken by the first and gets 3.
        QTest::addRow("relays 1 and 2 beside 1") << QList<int> { 1, 2 } << QList<int> { 2, 3 } << false;
        QTest::addRow("a number not yet held") << QList<int> { 4 } << QList<int> { 4 } << false;
        // The men's relays hold 1 and 2 even though r-m2 was inserted last, so the women's 1 goes
        // to 3. Handling relays purely in order of insertion would give the women's relay 2 and
        // push r-m2 aside.
        QTest::addRow("men's relays 1 and 2 first") << QList<int> { 1 } << QList<int> { 3 } << true;
    }

    void relaysOfEventsSharingAGroupKeepTheirLanes()
    {
        QFETCH(QList<int>, womensRelays);
        QFETCH(QList<int>, numbersAfter);
        QFETCH(bool, laterMensRelay);
        QVERIFY(placeFixture(30));
        {
            Database before(dbPath());
            // Lets the test insert rows without each reference being checked. The setting belongs
            // to this connection and is not stored in the file, so the helper's own connection is
            // not affected.
            before.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
            // Same competition and same event type as the men's event e-ap, with only the gender
            // different. That is what puts the relays of both events into one group.
            before.execute(QStringLiteral(
                "INSERT INTO comp_events (id, competitionId, eventType, matchType, gender, "
                "participantCategory, createdAt) VALUES ('e-ap-w', 'c-spring', 'airPistol10m', 'match60', "
                "'women', 'open', 't')"));
            // Each women's relay i gets the id r-w<i>, one assignment with the id 100 + i and one
            // shot. The checks after the upgrade find the rows again by the same index, so both
            // loops must use the same scheme.
            for (qsizetype i = 0; i < womensRelays.size(); ++i) {
                const QString relay = QStringLiteral("r-w%1").arg(i);
                before.execute(QStringLiteral("INSERT INTO relays (id, compEventId, relayNumber) VALUES (?, "
                                              "'e-ap-w', ?)"),
                    { relay, womensRelays[i] });
                before.execute(QStringLiteral("INSERT INTO player_assignments (id, relayId, playerId, "
                                              "laneNumber) VALUES (?, ?, 'p-ben', 3)"),
                    { 100 + i, relay });
                before.execute(
                    QStringLiteral("INSERT INTO comp_shots (assignmentId, shotNumber, seriesNumber, "
                                   "x, y, score, decimalScore, timestamp) VALUES (?, 1, 1, 0, 0, 9, "
                                   "9.4, 't')"),
                    { 100 + i });
            }
            if (laterMensRelay) {
                before.execute(QStringLiteral(
                    "INSERT INTO relays (id, compEventId, relayNumber) VALUES ('r-m2', 'e-ap', 2)"));
            }
        }
        auto helper = standardHelper();
        Database* db = opened(*helper);
        QVERIFY(db);
        // Confirms the premise of the test: with a group for each event, the numbers would not
        // clash and the checks below would prove nothing.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(DISTINCT relayGroupId) FROM relays")), 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT relayNumber FROM relays WHERE id = 'r-1'")), 1);
        if (laterMensRelay) {
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM relays WHERE id = 'r-m2'")), 1);
            QCOMPARE(count(*db, QStringLiteral("SELECT relayNumber FROM relays WHERE id = 'r-m2'")), 2);
        }
        for (qsizetype i = 0; i < womensRelays.size(); ++i) {
            const QString relay = QStringLiteral("r-w%1").arg(i);
            // The existence of the relay is checked before its number, so a lost relay is reported
            // as lost and not as a failed read of its number.
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM relays WHERE id = ?"), { relay }), 1);
            QCOMPARE(count(*db, QStringLiteral("SELECT relayNumber FROM relays WHERE id = ?"), { relay }),
                numbersAfter[i]);
            // A relay that got a new number must still carry its assignment, and the assignment
            // its shot. Had the clash been solved by dropping and inserting rows, a cascade could
            // have taken them away.
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM player_assignments WHERE relayId = ?"),
                         { relay }),
                1);
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE assignmentId = ?"),
                         { 100 + i }),
                1);
        }
        QVERIFY(db->rawQuery(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
    }

    void aVersion73FileRunsTheLastStepsNewestFirst()
    {
        QVERIFY(placeFixture(73));
        auto helper = standardHelper();
        // Created before the file is opened, because the upgrade writes its lines during that
        // open.
        LogCapture capture;
        QVERIFY(opened(*helper));
        const QStringList lines = capture.lines();
        // Gives the index of the first captured line with this start, or -1 when there is none.
        // Only the start is compared, so text after it may vary.
        const auto at = [&lines](const QString& start) {
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].startsWith(start)) {
                    return i;
                }
            }
            return qsizetype(-1);
        };
        const qsizetype v77 = at(QStringLiteral("✅ v77 removed 1 retired built-in players; Guest ensured"));
        const qsizetype v76 = at(QStringLiteral("✅ v76 academy_mode_sessions ensured"));
        const qsizetype v75
            = at(QStringLiteral("✅ v75 backfilled 1 session totals + recomputed stats for 3 players"));
        const qsizetype v74 = at(QStringLiteral("✅ v74 coach_links.assignedByClub added"));
        // Log lines must appear in the order 77, 76, 75, 74. The chain of comparisons also covers
        // missing lines: v77 has to be at least 0 and each later index larger than the one before,
        // so a -1 fails at once.
        QVERIFY2(v77 >= 0 && v76 > v77 && v75 > v76 && v74 > v75, qPrintable(lines.join(QLatin1Char('\n'))));
        // The file is already at 73, so that step must not run again.
        QVERIFY(at(QStringLiteral("✅ v73")) < 0);
        QVERIFY(at(QStringLiteral("Database upgrade successful")) > v74);
    }

    void aFixtureAtSeventySixRemovesTheRetiredBuiltIns()
    {
        QVERIFY(placeFixture(76));
        {
            Database before(dbPath());
            // Shows that the built-in player and a shot of his are in the fixture. Without this,
            // the zero counts after the upgrade could come from a fixture that never held them.
            QCOMPARE(
                count(before, QStringLiteral("SELECT COUNT(*) FROM players WHERE id = 'builtin-m-aldo'")), 1);
            QCOMPARE(
                count(before,
                    QStringLiteral("SELECT COUNT(*) FROM shots sh JOIN series se ON sh.seriesId = se.id JOIN "
                                   "sessions s ON se.sessionId = s.id WHERE s.playerId = 'builtin-m-aldo'")),
                1);
        }
        auto helper = standardHelper();
        LogCapture capture;
        Database* db = opened(*helper);
        QVERIFY(db);
        QVERIFY(capture.contains(QStringLiteral("✅ v77 removed 1 retired built-in players; Guest ensured")));
        QVERIFY(!capture.contains(QStringLiteral("✅ v76")));
        // Asks for the series by its own id. A join through the deleted session would return
        // nothing even if the series had been left behind.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM series WHERE id = 'se-aldo-match'")), 0);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM shots")), 4);
    }

    // A competition's stored shots get their target's numbers where the rows allow it: each sighter
    // and match shot held once (sighters fired first); a number held twice or a gap leaves them open.
    void theTargetsNumbersAreFilledWhereTheRowsAllowIt()
    {
        QVERIFY(placeFixture(76));
        {
            Database before(dbPath());
            // The shots below use assignments 901 to 903, for which this test adds no rows, so
            // enforcement has to be off for the inserts.
            before.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
            // Pairs of assignment and shot number, where a sighter is stored with a negative
            // number. Assignment 901 is complete, 902 holds shot 1 twice and 903 lacks shot 2.
            const QList<std::pair<int, int>> rows { { 901, -1 }, { 901, -2 }, { 901, 1 }, { 901, 2 },
                { 901, 3 }, { 902, -1 }, { 902, 1 }, { 902, 1 }, { 903, 1 }, { 903, 3 } };
            for (const auto& [assignment, number] : rows) {
                before.execute(
                    QStringLiteral("INSERT INTO comp_shots (assignmentId, shotNumber, seriesNumber, x, y, "
                                   "score, timestamp) VALUES (?, ?, 0, 0, 0, 0, 't')"),
                    { assignment, number });
            }
        }
        auto helper = standardHelper();
        LogCapture capture;
        Database* db = opened(*helper);
        QVERIFY(db);
        QVERIFY(
            capture.contains(QStringLiteral("✅ v78 comp_shots.targetN and finals_shots.targetN ensured")));
        // Writes the shots of one assignment as "shotNumber:targetN" in the order of insertion,
        // with "-" for a NULL, so one string comparison covers values, order and number of rows.
        const auto numbers = [&](int assignment) {
            QStringList out;
            for (const Json& row :
                db->rawQuery(QStringLiteral("SELECT shotNumber, targetN FROM comp_shots WHERE "
                                            "assignmentId = ? ORDER BY id"),
                    { assignment })) {
                out << QStringLiteral("%1:%2")
                           .arg(row["shotNumber"].get<int>())
                           .arg(row["targetN"].is_null() ? QStringLiteral("-")
                                                         : QString::number(row["targetN"].get<int>()));
            }
            return out.join(QLatin1Char(' '));
        };
        // Two sighters come first and take 1 and 2, so match shot n gets 2 + n: shot 1 becomes 3
        // and shot 3 becomes 5.
        QCOMPARE(numbers(901), QStringLiteral("-1:1 -2:2 1:3 2:4 3:5"));
        // One doubtful number leaves the whole assignment open, including the sighter whose own
        // number is not in doubt.
        QCOMPARE(numbers(902), QStringLiteral("-1:- 1:- 1:-"));
        QCOMPARE(numbers(903), QStringLiteral("1:- 3:-"));
        QCOMPARE(count(*db,
                     QStringLiteral(
                         "SELECT COUNT(*) FROM pragma_table_info('finals_shots') WHERE name = 'targetN'")),
            1);
    }

    // Makes one step throw in the middle of the chain, then opens the same file again without the
    // fault. The first open must leave the file as it was, and the second must be able to run the
    // chain from the start.
    void aStoppingStepKeepsTheOldVersionUntilTheNextStart()
    {
        QVERIFY(placeFixture(41));
        {
            // Lives in its own scope so that its connection is gone before the second helper opens
            // the file.
            DatabaseHelper helper(StorageSettings { dbPath() });
            helper.setUpgradeChain([](Database& db, int oldVersion, int newVersion) {
                tarvex::storage::UpgradeOptions options;
                // Called ahead of a step with its number. Throwing at 55 lies well inside the
                // chain from 41, so there is earlier work to roll back and later work that must
                // not start.
                options.beforeStep = [](int step) {
                    if (step == 55) {
                        throw std::runtime_error("disk full");
                    }
                };
                return tarvex::storage::runSchemaUpgrade(db, oldVersion, newVersion, options);
            });
            LogCapture capture;
            Database* db = opened(helper);
            QVERIFY(db);
            // The failure is logged twice, once by the step with its number and once for the
            // upgrade as a whole, both with the text of the exception.
            QVERIFY(capture.contains(QStringLiteral("❌ Error in v55 upgrade (finals): disk full")));
            QVERIFY(capture.contains(QStringLiteral("Error during database upgrade: disk full")));
            QVERIFY(!capture.contains(QStringLiteral("✅ v56")));
            // The file still opens, but at the old version. That number is what makes the next
            // start run the upgrade again, so it must not move before all steps are done.
            QCOMPARE(db->userVersion(), 41);
            // Everything the chain did before the failing step is rolled back with it.
            QVERIFY(!db->tableExists(QStringLiteral("zero_review_log")));
            QVERIFY(!db->tableExists(QStringLiteral("finals")));
        }
        auto helper = standardHelper();
        Database* db = opened(*helper);
        QVERIFY(db);
        QCOMPARE(db->userVersion(), 80);
        QVERIFY(db->tableExists(QStringLiteral("finals")));
        QVERIFY(db->tableExists(QStringLiteral("academy_mode_sessions")));
    }

    // A file whose imported sessions an earlier start "recovered" with stand-in shots, as that start
    // left it: the upgrade gives those sessions back their stored form, keeps the stand-ins of a
    // session that really lost its shots, and puts noisy decimal totals in tenths.
    void aFileTheOldStartRepairedGetsItsImportedSessionsBack()
    {
        using namespace tarvex::storage::test;
        {
            // No fixture is placed, so this open creates a file with the current schema. The rows
            // of the earlier state are then written with the store's own recovery functions, and
            // the version is set back last.
            auto helper = standardHelper();
            Database* db = opened(*helper);
            QVERIFY(db);
            insertPlayer(*db, QStringLiteral("p"));
            // Reads the session back as stored, because the recovery functions take the session's
            // row as an argument along with its id.
            const auto row = [&](const QString& id) {
                return db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { id }).value(0);
            };
            // Pulled from the cloud: totals and one empty series; the old start added a stand-in.
            insertSession(*db, QStringLiteral("cloud-s01"), QStringLiteral("p"),
                QStringLiteral("MatchMode.match60"), QStringLiteral("complete"),
                QStringLiteral("TargetType.airRifle"), 507, 527.5);
            insertSeries(*db, QStringLiteral("cloud-s01-0"), QStringLiteral("cloud-s01"), 0);
            tarvex::storage::addPlaceholderShot(*db, QStringLiteral("cloud-s01-0"));
            // From a player file without series: the old start built six with a stand-in and metadata.
            insertSession(*db, QStringLiteral("file-s02"), QStringLiteral("p"),
                QStringLiteral("MatchMode.match60"), QStringLiteral("complete"),
                QStringLiteral("TargetType.airPistol"), 540, 555.5);
            tarvex::storage::createRecoverySeries(
                *db, QStringLiteral("file-s02"), row(QStringLiteral("file-s02")));
            // A match that lost its shots after 7: its stand-ins stay.
            insertSession(
                *db, QStringLiteral("lost"), QStringLiteral("p"), QStringLiteral("MatchMode.match60"));
            const Json meta { { "id", "lost_meta" }, { "sessionId", "lost" }, { "seriesCompleted", 0 },
                { "shotsFired", 7 } };
            db->insert(QStringLiteral("session_metadata"), meta);
            tarvex::storage::recoverSeriesFromMetadata(
                *db, QStringLiteral("lost"), row(QStringLiteral("lost")), meta);
            // Resumed after a repair and finished with a real shot: kept as it is.
            insertSession(*db, QStringLiteral("resumed"), QStringLiteral("p"),
                QStringLiteral("MatchMode.match60"), QStringLiteral("complete"),
                QStringLiteral("TargetType.airPistol"), 10, 10.4);
            insertSeries(*db, QStringLiteral("resumed-0"), QStringLiteral("resumed"), 0);
            tarvex::storage::addPlaceholderShot(*db, QStringLiteral("resumed-0"));
            insertShot(*db, QStringLiteral("shots"), QStringLiteral("resumed-0"), 10, 10.4, 1);
            // Decimal totals summed in binary, and one that is not a sum of tenths.
            insertSession(*db, QStringLiteral("noisy"), QStringLiteral("p"),
                QStringLiteral("MatchMode.match40"), QStringLiteral("complete"),
                QStringLiteral("TargetType.airRifle"), 380, 391.99999999999994);
            insertSeries(*db, QStringLiteral("noisy-0"), QStringLiteral("noisy"), 0);
            // The series total is set by a direct update with a rounding error in its last digits,
            // the kind that adding tenths as binary fractions leaves behind.
            db->execute(QStringLiteral(
                "UPDATE series SET decimalTotalScore = 101.30000000000001 WHERE id = 'noisy-0'"));
            insertShot(*db, QStringLiteral("shots"), QStringLiteral("noisy-0"), 10, 10.2, 0);
            // 9.25 lies 0.05 from the nearest tenth, far more than a rounding error, so it has to
            // be kept exactly as stored.
            insertSession(*db, QStringLiteral("quarter"), QStringLiteral("p"),
                QStringLiteral("MatchMode.practice"), QStringLiteral("complete"),
                QStringLiteral("TargetType.airRifle"), 9, 9.25);
            insertSeries(*db, QStringLiteral("quarter-0"), QStringLiteral("quarter"), 0);
            insertShot(*db, QStringLiteral("shots"), QStringLiteral("quarter-0"), 9, 9.2, 0);
            // Makes the next open treat the file as one from version 78, so that steps 79 and 80
            // run on it. It has to come after the rows are written.
            db->setUserVersion(78);
        }
        auto helper = standardHelper();
        LogCapture capture;
        Database* db = opened(*helper);
        QVERIFY(db);
        QCOMPARE(db->userVersion(), 80);
        // The two sessions are cloud-s01 and file-s02. The two decimal totals are the session
        // total of "noisy" and the total of its series; "quarter" is not counted.
        QVERIFY2(capture.contains(QStringLiteral("✅ v79 stand-in shots removed from 2 sessions stored with "
                                                 "totals only, 2 decimal totals put in tenths")),
            qPrintable(capture.lines().join(QLatin1Char('\n'))));
        const QString placeholder = QString::fromLatin1(tarvex::storage::kPlaceholderShotReason);
        const auto standIns = [&](const QString& session) {
            return count(*db,
                QStringLiteral("SELECT COUNT(*) FROM shots sh JOIN series se ON sh.seriesId = se.id WHERE "
                               "se.sessionId = ? AND sh.undo_reason = ?"),
                { session, placeholder });
        };
        QCOMPARE(standIns(QStringLiteral("cloud-s01")), 0);
        QCOMPARE(standIns(QStringLiteral("file-s02")), 0);
        QCOMPARE(standIns(QStringLiteral("lost")), 7);
        QCOMPARE(standIns(QStringLiteral("resumed")), 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'cloud-s01'")), 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'file-s02'")), 0);
        QCOMPARE(
            count(*db, QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE sessionId = 'file-s02'")),
            0);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'lost'")), 6);
        // Prints the stored number with 17 significant digits, enough to tell any two doubles
        // apart. QCOMPARE on doubles allows a small relative difference and would accept
        // 391.99999999999994 as 392, hiding the very error this test is about.
        const auto stored
            = [&](const QString& sql) { return QString::number(db->queryValue(sql).get<double>(), 'g', 17); };
        QCOMPARE(stored(QStringLiteral("SELECT totalDecimalScore FROM sessions WHERE id = 'noisy'")),
            QStringLiteral("392"));
        QCOMPARE(stored(QStringLiteral("SELECT decimalTotalScore FROM series WHERE id = 'noisy-0'")),
            QStringLiteral("101.3"));
        QCOMPARE(stored(QStringLiteral("SELECT totalDecimalScore FROM sessions WHERE id = 'quarter'")),
            QStringLiteral("9.25"));
        QCOMPARE(stored(QStringLiteral("SELECT totalDecimalScore FROM sessions WHERE id = 'cloud-s01'")),
            QStringLiteral("527.5"));
        // The player's figures are counted again from the sessions' own totals.
        QCOMPARE(
            stored(QStringLiteral("SELECT bestScore FROM players WHERE id = 'p'")), QStringLiteral("540"));
        // The next start leaves the sessions as they are.
        QVERIFY(tarvex::storage::recoverOrphanSessions(*db).isEmpty());
        QCOMPARE(standIns(QStringLiteral("cloud-s01")), 0);
    }

    // A file from before the range simulation wrote the store's word for a session in progress: its
    // rows written as "inProgress" read "in_progress" after the upgrade, like every other session
    // still going; no other status changes.
    void aFileWithTheSimulationsOwnStatusWordGetsTheOneWord()
    {
        using namespace tarvex::storage::test;
        {
            // As in the test before, the file is created with the current schema and dressed up as
            // an older one. Here the version is set back to 79, so step 80 is the one left to run.
            auto helper = standardHelper();
            Database* db = opened(*helper);
            QVERIFY(db);
            insertPlayer(*db, QStringLiteral("p"));
            // A championship run killed mid-match and a range final, as the old edition wrote them.
            insertSession(*db, QStringLiteral("sim_run"), QStringLiteral("p"), "MatchType.match",
                QStringLiteral("inProgress"));
            insertSession(*db, QStringLiteral("sim_final"), QStringLiteral("p"), "MatchType.match",
                QStringLiteral("inProgress"));
            // Marks both rows as simulation runs, each being its own group. At this point they are
            // the only sessions in the file, so the pattern cannot catch another one.
            db->execute(QStringLiteral("UPDATE sessions SET isSimulation = 1, academy_session_group_id = id "
                                       "WHERE id LIKE 'sim_%'"));
            db->execute(QStringLiteral("UPDATE sessions SET academy_state_json = "
                                       "'{\"operator_status\":\"running\"}' WHERE id = 'sim_run'"));
            insertSeries(*db, QStringLiteral("sim_run-0"), QStringLiteral("sim_run"), 0);
            insertShot(*db, QStringLiteral("shots"), QStringLiteral("sim_run-0"), 10, 10.4, 0);
            // The old start gave the final's shooter, who had not fired yet, a series with a stand-in
            // shot, and the run's fired shooter one more beside the real shot.
            tarvex::storage::createRecoverySeries(*db, QStringLiteral("sim_final"),
                db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { QStringLiteral("sim_final") })
                    .value(0));
            tarvex::storage::addPlaceholderShot(*db, QStringLiteral("sim_run-0"));
            // The solo trainer's match in progress, a finished one, and a final's run left abandoned.
            insertSession(*db, QStringLiteral("solo"), QStringLiteral("p"), "MatchMode.match60",
                QStringLiteral("in_progress"));
            insertSession(*db, QStringLiteral("done"), QStringLiteral("p"), "MatchMode.match60",
                QStringLiteral("complete"), QStringLiteral("TargetType.airPistol"), 95, 99.1);
            insertSession(*db, QStringLiteral("left"), QStringLiteral("p"), "MatchType.match",
                QStringLiteral("abandoned"));
            db->setUserVersion(79);
        }
        auto helper = standardHelper();
        LogCapture capture;
        Database* db = opened(*helper);
        QVERIFY(db);
        QCOMPARE(db->userVersion(), 80);
        QVERIFY2(capture.contains(QStringLiteral("✅ v80 2 sessions in progress given the one status word, stand-in "
                                                 "shots removed from 2 range simulation rows")),
            qPrintable(capture.lines().join(QLatin1Char('\n'))));
        QStringList statuses;
        // Id and status are joined into one string and sorted by id, so one comparison covers all
        // five sessions and also fails if one was lost or added.
        for (const Json& row :
            db->rawQuery(QStringLiteral("SELECT id || ':' || status AS s FROM sessions ORDER BY id"))) {
            statuses << row["s"].get<QString>();
        }
        QCOMPARE(statuses,
            QStringList({ QStringLiteral("done:complete"), QStringLiteral("left:abandoned"),
                QStringLiteral("sim_final:in_progress"), QStringLiteral("sim_run:in_progress"),
                QStringLiteral("solo:in_progress") }));
        // The run's real shot and snapshot are kept for its resume; the final's shooter has nothing
        // stored, as before the old start.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM shots")), 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId = 'sim_run-0'")), 1);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 'sim_final'")), 0);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM session_metadata WHERE sessionId = 'sim_final'")), 0);
        // Reads the value inside the stored snapshot, so it fails if the row was kept but its JSON
        // was emptied or replaced.
        QCOMPARE(count(*db,
                     QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id = 'sim_run' AND "
                                    "json_extract(academy_state_json, '$.operator_status') = 'running'")),
            1);
    }

    // A session saved with zero totals gets them from the shots that count: a sighter, a shot taken
    // back (or kept aside as not counted) and a recovery's stand-in for a lost shot add nothing.
    void zeroTotalsAreFilledFromTheCountedShotsOnly_data()
    {
        QTest::addColumn<QStringList>(
            "shots"); // score:decimal:kind, kind m(atch) s(ighter) u(ndone) p(laceholder)
        QTest::addColumn<int>("total");
        QTest::addColumn<double>("decimalTotal");
        // 10 + 9 = 19 and 10.5 + 9.3 = 19.8. With the sighter the totals would be 27 and 28.0.
        QTest::addRow("match shots, a sighter")
            << QStringList { "10:10.5:m", "9:9.3:m", "8:8.2:s" } << 19 << 19.8;
        QTest::addRow("one shot taken back") << QStringList { "10:10.5:m", "9:9.3:u" } << 10 << 10.5;
        // With nothing left to count the totals must stay at zero, and still be numbers: the check
        // reads them as int and double.
        QTest::addRow("every shot taken back") << QStringList { "9:9.3:u", "8:8.4:u" } << 0 << 0.0;
        QTest::addRow("stand-ins for lost shots") << QStringList { "10:10.9:p", "10:10.9:p" } << 0 << 0.0;
        QTest::addRow("a stand-in beside a real shot") << QStringList { "9:9.1:m", "10:10.9:p" } << 9 << 9.1;
    }

    void zeroTotalsAreFilledFromTheCountedShotsOnly()
    {
        QFETCH(QStringList, shots);
        QFETCH(int, total);
        QFETCH(double, decimalTotal);
        // Version 73 lies before step 75, which fills totals from shots, so that step still has to
        // run on the session added here.
        QVERIFY(placeFixture(73));
        {
            Database before(dbPath());
            before.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
            before.execute(QStringLiteral(
                "INSERT INTO sessions (id, playerId, matchType, status, totalScore, totalDecimalScore, "
                "startTime, currentPhase, lastUpdated, createdAt, updatedAt) VALUES ('s-zero', 'p-ben', "
                "'MatchMode.match60', 'in_progress', 0, 0, 't', 'MatchPhase.match', 't', 't', 't')"));
            // The session gets one sighting and one match series. A shot is a sighter by the
            // series it lies in; the shot row itself carries no such mark.
            before.execute(
                QStringLiteral("INSERT INTO series (id, sessionId, seriesIndex, isSighting) VALUES "
                               "('se-zero-s', 's-zero', 0, 1), ('se-zero-m', 's-zero', 1, 0)"));
            for (const QString& shot : shots) {
                const QStringList part = shot.split(QLatin1Char(':'));
                const QString kind = part[2];
                before.execute(
                    QStringLiteral("INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, "
                                   "timestamp, shotIndex, was_undone, undo_reason) VALUES (?, 0, 0, ?, ?, 0, "
                                   "1700000000000, 0, ?, ?)"),
                    { kind == QLatin1String("s") ? QStringLiteral("se-zero-s") : QStringLiteral("se-zero-m"),
                        part[0].toInt(), part[1].toDouble(), kind == QLatin1String("u") ? 1 : 0,
                        kind == QLatin1String("p")
                            ? Json(QString::fromLatin1(tarvex::storage::kPlaceholderShotReason))
                            : kind == QLatin1String("u") ? Json(QStringLiteral("not counted"))
                                                         : Json() });
            }
        }
        auto helper = standardHelper();
        Database* db = opened(*helper);
        QVERIFY(db);
        const Json session
            = db->query(QStringLiteral("sessions"), QStringLiteral("id = ?"), { QStringLiteral("s-zero") })
                  .value(0);
        QCOMPARE(session["totalScore"].get<int>(), total);
        QCOMPARE(session["totalDecimalScore"].get<double>(), decimalTotal);
        // The other zero-total session of the file is still filled from its match shots.
        QCOMPARE(count(*db, QStringLiteral("SELECT totalScore FROM sessions WHERE id = 's-ada-1'")), 19);
    }

    void completedFinalsAreLocked()
    {
        QVERIFY(placeFixture(55));
        auto helper = standardHelper();
        Database* db = opened(*helper);
        QVERIFY(db);
        // The value read here is the flag itself, so 1 means that the final is locked.
        QCOMPARE(count(*db, QStringLiteral("SELECT isLocked FROM finals WHERE id = 'f-1'")), 1);
    }

    // Builds a small set of tables with each kind of reference to a deleted row and removes parent
    // "a". The rows belonging to "b" form a second, equal tree that must come through untouched.
    void deleteWithDependentsFollowsEveryRule()
    {
        Database db(dbPath(), false);
        db.execute(QStringLiteral("CREATE TABLE parent (id TEXT PRIMARY KEY)"));
        db.execute(QStringLiteral("CREATE TABLE child (id INTEGER PRIMARY KEY, parentId TEXT REFERENCES "
                                  "parent(id) ON DELETE CASCADE)"));
        db.execute(QStringLiteral("CREATE TABLE grandchild (id INTEGER PRIMARY KEY, childId INTEGER "
                                  "REFERENCES child(id) ON DELETE CASCADE)"));
        db.execute(QStringLiteral("CREATE TABLE note (id INTEGER PRIMARY KEY, parentId TEXT REFERENCES "
                                  "parent(id) ON DELETE SET NULL)"));
        // This reference has no ON DELETE clause, so under enforcement SQLite would refuse to
        // delete a child that an audit row still points to. The function is expected to remove the
        // audit row as well.
        db.execute(QStringLiteral(
            "CREATE TABLE audit (id INTEGER PRIMARY KEY, childId INTEGER REFERENCES child(id))"));
        db.execute(QStringLiteral("INSERT INTO parent VALUES ('a'), ('b')"));
        db.execute(QStringLiteral("INSERT INTO child VALUES (1, 'a'), (2, 'b')"));
        db.execute(QStringLiteral("INSERT INTO grandchild VALUES (10, 1), (20, 2)"));
        db.execute(QStringLiteral("INSERT INTO note VALUES (100, 'a'), (200, 'b')"));
        db.execute(QStringLiteral("INSERT INTO audit VALUES (1000, 1), (2000, 2)"));

        // The result counts the deleted rows of the named table only: 1 for parent "a", although
        // child 1, grandchild 10 and audit row 1000 go with it.
        QCOMPARE(tarvex::storage::deleteWithDependents(
                     db, QStringLiteral("parent"), QStringLiteral("id = ?"), { QStringLiteral("a") }),
            1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM child")), 1);
        // Grandchild 20 hangs on child 2 and so on "b". Checking its id along with the total shows
        // that the right one of the two was removed.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM grandchild WHERE id = 20")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM grandchild")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM audit")), 1);
        // With SET NULL the note itself stays and just loses its link, while note 200 keeps
        // pointing to "b".
        QVERIFY(db.queryValue(QStringLiteral("SELECT parentId FROM note WHERE id = 100")).is_null());
        QCOMPARE(db.queryValue(QStringLiteral("SELECT parentId FROM note WHERE id = 200")).get<QString>(),
            QStringLiteral("b"));
        QVERIFY(db.rawQuery(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SchemaUpgrader)
#include "tst_schema_upgrader.moc"
