/*
 * Checks how the read methods of SessionReader turn stored rows back into sessions, above all rows
 * that are damaged, out of order or read in different time zones. A test builds a Session in
 * memory, saves it through the fixture's store, may then alter the tables with plain SQL, and
 * compares what the readers return or log. The lax tables have to be put in before the save, since
 * the swap drops what is stored. Fixture and reader are rebuilt around each test, which therefore
 * saves its own data first.
 */
#include "session_fixture.h"
#include "storage/placeholder_shot.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session_reader.h"
#include "training/shot_row_decoders.h"

#include "training/record_values.h"

#include "tests/support/test_runner.h"
#include <QTest>

#include <ctime>

using namespace tarvex::training;
using namespace tarvex::training::test;
using tarvex::Json;

namespace
{

// Milliseconds since the epoch. The helper below gives shot i this value plus i, so the shot with
// index 1, the one the damage tests alter, was stored with 1'700'000'000'001.
constexpr qint64 kFirstShotMs = 1'700'000'000'000;

// Gives a finished match60 session of player p1 with one series, whose id is the session id plus
// "-ser"; SQL and comparisons in the tests rely on that name. With shots at 0 the series is still
// there, empty, for a test to fill.
Session sessionWithShots(const QString& id, int shots, int sightings = 0)
{
    // The totals are constants and do not follow the shots argument: 27 and 28.5 fit three shots
    // (3 × 9 and 3 × 9.5). A test with another count must not expect them to agree with its shots.
    Series series {
        .id = id + QStringLiteral("-ser"), .index = 0, .totalScore = 27, .decimalTotalScore = 28.5
    };
    for (int i = 0; i < shots; ++i) {
        series.shots.append(Shot { .x = 1.0,
            .y = 2.0,
            .score = 9,
            .decimalScore = 9.5,
            .timestamp = QDateTime::fromMSecsSinceEpoch(kFirstShotMs + i),
            .index = i });
    }
    for (int i = 0; i < sightings; ++i) {
        series.sightingShots.append(Shot { .x = 1.0,
            .y = 2.0,
            .score = 8,
            .decimalScore = 8.1,
            .timestamp = QDateTime::fromMSecsSinceEpoch(kFirstShotMs + i),
            .type = ShotType::sighting,
            .index = i });
    }
    return Session { .id = id,
        .playerId = QStringLiteral("p1"),
        .matchType = MatchMode::match60,
        .status = QString(kSessionComplete),
        .startTime = QDateTime(QDate(2025, 3, 1), QTime(10, 0)),
        .series = { series } };
}

// The shot and series tables of an old or damaged file, which hold what the current ones refuse.
void useLaxTables(tarvex::storage::Database& db)
{
    // Shots go before the series they point to, so that no row is left with a broken foreign key
    // between the two drops. The rows of both tables are lost, which is why the tests call this
    // ahead of their first save.
    db.execute(QStringLiteral("DROP TABLE shots"));
    db.execute(QStringLiteral("DROP TABLE series"));
    db.execute(
        QStringLiteral("CREATE TABLE series (id TEXT PRIMARY KEY, sessionId TEXT, seriesIndex INTEGER, "
                       "totalScore INTEGER DEFAULT 0, decimalTotalScore REAL DEFAULT 0.0, isComplete INTEGER "
                       "DEFAULT 0, startTime TEXT, endTime TEXT, isSighting INTEGER DEFAULT 0, undo_count "
                       "INTEGER DEFAULT 0, last_undo_time INTEGER, stage_type TEXT, series_within_stage "
                       "INTEGER, position TEXT)"));
    // SQLite's column types are affinities, not checks. An INTEGER column keeps 'abc' as text and
    // 1700000000000.5 as a real, because neither converts to an integer without loss; that is how
    // the tests get values of the wrong type into score and timestamp.
    db.execute(
        QStringLiteral("CREATE TABLE shots (id INTEGER PRIMARY KEY AUTOINCREMENT, seriesId TEXT, x REAL, "
                       "y REAL, score INTEGER, decimalScore REAL, isInnerTen INTEGER, timestamp INTEGER, "
                       "shotIndex INTEGER, focus_level REAL, eye_blink_detected INTEGER, was_undone INTEGER "
                       "DEFAULT 0, undo_timestamp INTEGER, undo_reason TEXT, original_score REAL)"));
}

// Sets the process's time zone while it lives; the one before comes back after.
class ZoneOverride
{
public:
    // The old value is read in the initialisers, before the body overwrites TZ. m_had is needed
    // beside it because qgetenv gives an empty array both for an unset variable and for one set to
    // nothing.
    explicit ZoneOverride(const QByteArray& zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the variable alone is not sure to change the
        // local time in force.
        tzset();
    }
    ~ZoneOverride()
    {
        if (m_had) {
            qputenv("TZ", m_before);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    ZoneOverride(const ZoneOverride&) = delete;
    ZoneOverride& operator=(const ZoneOverride&) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

} // namespace

class tst_SessionReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;
    std::unique_ptr<SessionReader> reader;

    // A failed QVERIFY returns from this helper and not from its caller: the test is marked as
    // failed but still goes on to its reads.
    void save(const Session& session) { QVERIFY(!run(f->store->saveSessionCritical(session))->error); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->db);
        reader = std::make_unique<SessionReader>(*f->store);
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p1"));
    }
    void cleanup()
    {
        // The reader was built on the fixture's store, so it has to go first.
        reader.reset();
        f.reset();
    }

    // Each reader of a damaged row does what its callers rely on: the tolerant one skips the shot
    // (or the series' shots), getSessionsByMatchType drops the session, the strict one the series.
    void damagedRowsSpreadAsEachReaderSays_data()
    {
        // Tolerant stands for recoverSession, lenient for getSessionsByMatchType and strict for
        // getSessionStrict. A row gives the SQL that does the damage and then what survives it:
        // the shots left and the time of the second one, whether the session is kept and with
        // which time, and the number of series left.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("tolerantShots");
        QTest::addColumn<QDateTime>("tolerantTime");
        QTest::addColumn<bool>("lenientKeeps");
        QTest::addColumn<QDateTime>("lenientTime");
        QTest::addColumn<int>("strictSeries");

        const QDateTime stored = QDateTime::fromMSecsSinceEpoch(kFirstShotMs + 1);
        const QDateTime iso(QDate(2025, 3, 1), QTime(10, 15, 30));
        const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);
        const QDateTime now; // invalid: "about now"

        QTest::newRow("intact") << QString() << 3 << stored << true << stored << 1;
        // A date text where milliseconds belong divides the readers three ways: the tolerant one
        // parses it as 10:15:30 local time, the lenient one keeps the shot but gives it the epoch,
        // and the strict one drops the whole series.
        QTest::newRow("ISO text timestamp")
            << "UPDATE shots SET timestamp = '2025-03-01T10:15:30.000' WHERE shotIndex = 1" << 3 << iso
            << true << epoch << 0;
        // The half millisecond keeps SQLite from turning the value into an integer. The tolerant
        // reader keeps all three shots and gives this one the current time, while the lenient
        // reader drops the session.
        QTest::newRow("real timestamp") << "UPDATE shots SET timestamp = 1700000000000.5 WHERE shotIndex = 1"
                                        << 3 << now << false << QDateTime() << 0;
        QTest::newRow("NULL x") << "UPDATE shots SET x = NULL WHERE shotIndex = 1" << 2 << QDateTime()
                                << false << QDateTime() << 0;
        // Here the damage is in the series row and the shot rows are whole. The tolerant reader
        // still returns the series under its id, but with no shots in it.
        QTest::newRow("NULL series decimal total")
            << "UPDATE series SET decimalTotalScore = NULL" << 0 << QDateTime() << false << QDateTime() << 0;
    }
    void damagedRowsSpreadAsEachReaderSays()
    {
        QFETCH(QString, damage);
        QFETCH(int, tolerantShots);
        QFETCH(QDateTime, tolerantTime);
        QFETCH(bool, lenientKeeps);
        QFETCH(QDateTime, lenientTime);
        QFETCH(int, strictSeries);

        useLaxTables(*f->db);
        save(sessionWithShots(QStringLiteral("s1"), 3));
        if (!damage.isEmpty()) {
            // The count of changed rows must be one. A statement that matched nothing would leave
            // the session intact, and the checks below would then say nothing about damage.
            QCOMPARE(f->db->execute(damage), 1);
        }
        // Taken before the read, as a lower bound for the current time that the tolerant reader
        // may put in.
        const QDateTime before = QDateTime::currentDateTime();

        // The result is an optional within an optional; value_or folds a failed read and an absent
        // session into the same nullopt.
        const auto tolerant = run(reader->recoverSession(QStringLiteral("s1")))->value.value_or(std::nullopt);
        QVERIFY(tolerant);
        QCOMPARE(tolerant->series.size(), 1);
        QCOMPARE(tolerant->series[0].id, QStringLiteral("s1-ser"));
        QCOMPARE(tolerant->series[0].shots.size(), tolerantShots);
        // With all three shots present, place 1 holds the damaged shot. Once that shot has been
        // skipped, another one stands there and its time would prove nothing.
        if (tolerantShots == 3) {
            const QDateTime time = tolerant->series[0].shots[1].timestamp;
            if (tolerantTime.isValid()) {
                QCOMPARE(time, tolerantTime);
            } else {
                QVERIFY(time >= before);
            }
        }

        const QList<Session> lenient
            = run(reader->getSessionsByMatchType(QStringLiteral("p1"), MatchMode::match60))
                  ->value.value_or(QList<Session> {});
        QCOMPARE(lenient.size(), lenientKeeps ? 1 : 0);
        if (lenientKeeps) {
            QCOMPARE(lenient[0].series[0].shots[1].timestamp, lenientTime);
        }

        // The strict reader returns the session even when its series is damaged; the loss shows in
        // the number of series, which is 0 for the four damaged rows.
        const auto strict = run(reader->getSessionStrict(QStringLiteral("s1")))->value.value_or(std::nullopt);
        QVERIFY(strict);
        QCOMPARE(strict->series.size(), strictSeries);
    }

    void shotTimesReadAsTheyWereStoredAcrossZoneChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        // Berlin and New York change on different dates, Lord Howe moves by 30 minutes where the
        // others move by an hour, and UTC has no change at all.
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Lord Howe, half-hour shift") << QByteArray("Australia/Lord_Howe");
        QTest::newRow("UTC") << QByteArray("UTC");
    }
    // Every reader gives each shot the instant it was stored with, and every form made from it (row,
    // transfer map, local text) is the one the stored milliseconds give in local time: around the
    // spring and autumn changes, in the repeated hour, and before 1970.
    void shotTimesReadAsTheyWereStoredAcrossZoneChanges()
    {
        QFETCH(QByteArray, zone);
        // Set before the first QDateTime is made, so that saving and reading both happen in this
        // zone. The old zone comes back even when a check leaves the test early.
        const ZoneOverride local(zone);
        // In Berlin the first two values are the last millisecond before the spring change and the
        // change itself: 01:59:59.999, then 03:00. 1'761'438'600'000 and 1'761'442'200'000 are an
        // hour apart, yet both read 02:30 on the clock, first in summer and then in winter time.
        // The negative value carries a fraction of a second before 1970, where rounding towards
        // zero and rounding down differ.
        const QList<qint64> times { 1'743'296'399'999, 1'743'296'400'000, 1'743'298'200'000,
            1'761'438'600'000, 1'761'442'200'000, 1'761'443'999'999, 1'759'536'000'000, 1'775'350'800'000,
            -86'400'123, 0, 946'684'799'999 };
        Session session = sessionWithShots(QStringLiteral("s1"), 0);
        for (int i = 0; i < times.size(); ++i) {
            session.series[0].shots.append(Shot { .x = 1.0,
                .y = 2.0,
                .score = 9,
                .decimalScore = 9.5,
                .timestamp = QDateTime::fromMSecsSinceEpoch(times[i]),
                .index = i });
        }
        save(session);

        const auto check = [&times](const QList<Shot>& shots) {
            QCOMPARE(shots.size(), times.size());
            for (int i = 0; i < times.size(); ++i) {
                const Shot& shot = shots[i];
                const QDateTime expected = QDateTime::fromMSecsSinceEpoch(times[i]);
                QCOMPARE(shot.timestamp.toMSecsSinceEpoch(), times[i]);
                // Two QDateTimes are equal when they name the same instant, whatever zone they are
                // held in. The text comparisons that follow are what would catch a wrong offset.
                QCOMPARE(shot.timestamp, expected);
                QCOMPARE(isoText(shot.timestamp), isoText(expected));
                // The t in the format prints the zone's abbreviation, which tells the two passes
                // through a repeated hour apart.
                QCOMPARE(shot.timestamp.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz t")),
                    expected.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz t")));
                // The copy differs from the shot in its timestamp alone, built afresh from the
                // milliseconds, so a difference in the transfer map or the row can come from
                // nothing else.
                Shot asStored = shot;
                asStored.timestamp = expected;
                QCOMPARE(tarvex::jsonText(shot.toTransferMap()), tarvex::jsonText(asStored.toTransferMap()));
                QCOMPARE(tarvex::jsonText(shot.toRow(QStringLiteral("s1-ser"))),
                    tarvex::jsonText(asStored.toRow(QStringLiteral("s1-ser"))));
                QCOMPARE(shot, asStored);
            }
        };
        const QList<Session> all = *run(reader->getSessionsForPlayer(QStringLiteral("p1")))->value;
        QCOMPARE(all.size(), 1);
        check(all[0].series[0].shots);
        const QList<Session> byMode
            = *run(reader->getSessionsByMatchType(QStringLiteral("p1"), MatchMode::match60))->value;
        QCOMPARE(byMode.size(), 1);
        check(byMode[0].series[0].shots);
        const auto strict = run(reader->getSessionStrict(QStringLiteral("s1")))->value.value_or(std::nullopt);
        QVERIFY(strict);
        check(strict->series[0].shots);

        // Saved again as read, the rows stay the same.
        const QList<Json> before = f->db->rawQuery(QStringLiteral("SELECT * FROM shots ORDER BY shotIndex"));
        f->store->setWritesOnlyChanges(false);
        save(all[0]);
        QList<Json> after = f->db->rawQuery(QStringLiteral("SELECT * FROM shots ORDER BY shotIndex"));
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            // The id is taken out of the comparison, since a row written again may get a new one.
            // The other columns must match as JSON text.
            after[i]["id"] = before[i]["id"];
            QCOMPARE(tarvex::jsonText(after[i]), tarvex::jsonText(before[i]));
        }
    }

    void seriesWithoutIndexGivesDefaultSeries()
    {
        useLaxTables(*f->db);
        Session session = sessionWithShots(QStringLiteral("s1"), 2);
        // Two stored series are needed to see that the default ones match them in number and not
        // just that one is made.
        session.series.append(Series { .id = QStringLiteral("second"), .index = 1 });
        save(session);
        f->db->execute(QStringLiteral("UPDATE series SET seriesIndex = NULL"));

        tarvex::test::LogCapture log;
        const QList<Series> series
            = run(reader->getSeriesForSession(QStringLiteral("s1")))->value.value_or(QList<Series> {});
        QVERIFY(log.contains(
            QStringLiteral("WARNING: No valid series were processed. Creating default series.")));
        QCOMPARE(series.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(series[i].index, i);
            QVERIFY(series[i].shots.isEmpty());
            QVERIFY(series[i].id != QStringLiteral("s1-ser") && series[i].id != QStringLiteral("second"));
        }
        // Those series live only in the answer.
        QCOMPARE(f->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM series")).get<qint64>(), 2);
    }

    void firstReadCreatesTheSightingTable()
    {
        // A file made before the table came with the schema.
        f->db->execute(QStringLiteral("DROP TABLE sighting_shots"));
        QVERIFY(!f->db->tableExists(QStringLiteral("sighting_shots")));
        // The rows go straight into the tables, so no save stands between the drop and the read,
        // and the table's return is the work of the read.
        tarvex::storage::test::insertSession(
            *f->db, QStringLiteral("s1"), QStringLiteral("p1"), QStringLiteral("MatchMode.match60"));
        f->db->execute(QStringLiteral(
            "UPDATE sessions SET startTime = '2025-03-01T10:00:00', lastUpdated = '2025-03-01T10:30:00'"));
        tarvex::storage::test::insertSeries(*f->db, QStringLiteral("ser"), QStringLiteral("s1"), 0);
        tarvex::storage::test::insertShot(
            *f->db, QStringLiteral("shots"), QStringLiteral("ser"), 10, 10.4, 0);

        const auto session = run(reader->getSessionById(QStringLiteral("s1")))->value.value_or(std::nullopt);
        QVERIFY(session);
        QCOMPARE(session->series.value(0).shots.size(), 1);
        QVERIFY(f->db->tableExists(QStringLiteral("sighting_shots")));
    }

    void placeholdersKeepTheirMarkThroughReadAndResave()
    {
        save(sessionWithShots(QStringLiteral("s1"), 2, 1));
        f->db->insert(QStringLiteral("shots"),
            tarvex::storage::placeholderShotRow(QStringLiteral("s1-ser"), kFirstShotMs));

        auto session = run(reader->recoverSession(QStringLiteral("s1")))->value.value_or(std::nullopt);
        QVERIFY(session);
        const QList<Shot> shots = session->series[0].shots;
        // Two real shots and the placeholder make three. The sighting shot is not among them,
        // because it comes back in a list of its own.
        QCOMPARE(shots.size(), 3);
        QCOMPARE(realShots(shots).size(), 2);
        QCOMPARE(std::count_if(shots.cbegin(), shots.cend(), isPlaceholderShot), 1);

        save(*session);
        // If the save lost the mark, three rows would meet the condition here. The total of three
        // checked next shows that the placeholder was neither dropped nor stored twice.
        QCOMPARE(f->db
                     ->queryValue(QStringLiteral("SELECT COUNT(*) FROM shots WHERE ")
                         + tarvex::storage::realShotCondition())
                     .get<qint64>(),
            2);
        QCOMPARE(f->db->queryValue(QStringLiteral("SELECT COUNT(*) FROM shots")).get<qint64>(), 3);
    }

    void oneUnreadableSessionHidesAllOfThePlayers()
    {
        save(sessionWithShots(QStringLiteral("s1"), 1));
        Session other = sessionWithShots(QStringLiteral("s2"), 1);
        save(other);
        QCOMPARE(run(reader->getSessionsForPlayer(QStringLiteral("p1")))->value->size(), 2);
        QVERIFY(run(reader->getSessionsForPlayer(QStringLiteral("nobody")))->value->isEmpty());

        f->db->execute(QStringLiteral("UPDATE sessions SET startTime = 'yesterday' WHERE id = 's2'"));
        QVERIFY(run(reader->getSessionsForPlayer(QStringLiteral("p1")))->value->isEmpty());
        // Read by its own id, s1 still comes back and s2 alone gives nothing: the damage spreads
        // in the list reader, not in the stored data.
        QVERIFY(run(reader->recoverSession(QStringLiteral("s1")))->value.value_or(std::nullopt));
        QVERIFY(!run(reader->recoverSession(QStringLiteral("s2")))->value.value_or(std::nullopt));
    }

    // The bulk reader gives each series its shots by shotIndex, then in the order they were stored,
    // whichever order the rows have in the table; with a damaged row among them (read the careful
    // way) the order is the same. Rows stored in shot order, as the store writes them, are taken as
    // they come, the two series' rows interleaved and one shotIndex given twice.
    void bulkReadsKeepEachSeriesInShotOrder_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QStringList>("series");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QList<double>>("s1");
        QTest::addColumn<QList<double>>("s2");
        // x records the order of insertion.
        const QStringList mixed { "s2-ser", "s1-ser", "s2-ser", "s1-ser", "s1-ser", "s2-ser" };
        // The s1 rows have x 1, 3 and 4 with indexes 1, 1 and 0, which gives 4, 1, 3: index 0
        // first, then the two equal ones as stored. The s2 rows have x 0, 2 and 5 with indexes 2,
        // 0 and 1, which gives 2, 5, 0.
        const QList<int> outOfOrder { 2, 1, 0, 1, 0, 1 };
        QTest::newRow("well formed") << false << mixed << outOfOrder << QList<double> { 4.0, 1.0, 3.0 }
                                     << QList<double> { 2.0, 5.0, 0.0 };
        // The expected lists are those of the row above. The damaged shot has x 9.0, found in
        // neither, so it must be skipped without moving its neighbours.
        QTest::newRow("one damaged row") << true << mixed << outOfOrder << QList<double> { 4.0, 1.0, 3.0 }
                                         << QList<double> { 2.0, 5.0, 0.0 };
        QTest::newRow("stored in shot order")
            << false << mixed << QList<int> { 0, 0, 1, 1, 1, 2 } << QList<double> { 1.0, 3.0, 4.0 }
            << QList<double> { 0.0, 2.0, 5.0 };
    }

    void bulkReadsKeepEachSeriesInShotOrder()
    {
        QFETCH(bool, damaged);
        QFETCH(QStringList, series);
        QFETCH(QList<int>, indexes);
        QFETCH(QList<double>, s1);
        QFETCH(QList<double>, s2);
        save(sessionWithShots(QStringLiteral("s1"), 0));
        save(sessionWithShots(QStringLiteral("s2"), 0));
        for (int i = 0; i < series.size(); ++i) {
            f->db->insert(QStringLiteral("shots"),
                Json { { "seriesId", series[i] }, { "x", double(i) }, { "y", 0.0 }, { "score", 9 },
                    { "decimalScore", 9.5 }, { "isInnerTen", 0 }, { "timestamp", kFirstShotMs + i },
                    { "shotIndex", indexes[i] } });
        }
        if (damaged) {
            f->db->insert(QStringLiteral("shots"),
                Json { { "seriesId", "s2-ser" }, { "x", 9.0 }, { "y", 0.0 }, { "score", "abc" },
                    { "decimalScore", 9.5 }, { "isInnerTen", 0 }, { "timestamp", kFirstShotMs },
                    { "shotIndex", 1 } });
        }
        const QList<Session> sessions = *run(reader->getSessionsForPlayer(QStringLiteral("p1")))->value;
        QCOMPARE(sessions.size(), 2);
        // Keyed by session id, because both sessions start at the same time and the test does not
        // rely on which is listed first.
        QHash<QString, QList<double>> order;
        for (const Session& session : sessions) {
            QCOMPARE(session.series.size(), 1);
            for (const Shot& shot : session.series.first().shots) {
                order[session.id].append(shot.x);
            }
        }
        QCOMPARE(order.value(QStringLiteral("s1")), s1);
        QCOMPARE(order.value(QStringLiteral("s2")), s2);
    }

    // However many sessions a player has, the bulk readers run the same statements.
    void playerReadsRunAFixedNumberOfStatements()
    {
        tarvex::storage::test::insertPlayer(*f->db, QStringLiteral("p2"));
        const auto sessionsOf = [this](const QString& player, int count) {
            for (int n = 0; n < count; ++n) {
                // The ids are the player followed by n, so p10 to p14 and p20 to p249. The start
                // moves on by a minute with n, which makes the session with the highest n the
                // newest.
                Session session = sessionWithShots(player + QString::number(n), 3, 2);
                session.playerId = player;
                session.startTime = session.startTime.addSecs(60 * n);
                Series second { .id = session.id + QStringLiteral("-ser2"), .index = 1 };
                second.shots = session.series[0].shots;
                session.series.append(second);
                save(session);
            }
        };
        sessionsOf(QStringLiteral("p1"), 5);
        sessionsOf(QStringLiteral("p2"), 50);

        struct Counts {
            std::uint64_t prepared;
            std::uint64_t run;
        };
        const auto measure = [this](const QString& player, int expected, bool byMatchType) {
            // Statements still cached from an earlier measurement would not be prepared again, and
            // the two counts could not be compared.
            f->db->clearStatementCache();
            const auto prepared = f->db->statementsPrepared();
            const auto runs = f->db->statementsRun();
            const QList<Session> sessions = byMatchType
                ? *run(reader->getSessionsByMatchType(player, MatchMode::match60))->value
                : *run(reader->getSessionsForPlayer(player))->value;
            // QCOMPARE returns without a value, which a lambda that returns Counts cannot do. The
            // checks therefore sit in a void lambda that is called on the spot.
            [&] {
                QCOMPARE(sessions.size(), expected);
                for (const Session& session : sessions) {
                    QCOMPARE(session.series.size(), 2);
                    QCOMPARE(session.series[0].shots.size(), 3);
                    QCOMPARE(session.series[0].sightingShots.size(), 2);
                    QCOMPARE(session.series[1].shots.size(), 3);
                }
                // Newest first, as before.
                QCOMPARE(sessions.first().id, player + QString::number(expected - 1));
            }();
            return Counts { f->db->statementsPrepared() - prepared, f->db->statementsRun() - runs };
        };
        for (const bool byMatchType : { false, true }) {
            const Counts few = measure(QStringLiteral("p1"), 5, byMatchType);
            // Fifty sessions against five: one extra statement per session would make this count
            // at least 45 higher.
            const Counts many = measure(QStringLiteral("p2"), 50, byMatchType);
            QCOMPARE(many.prepared, few.prepared);
            QCOMPARE(many.run, few.run);
            // Equal counts could both be large, so the number itself has a ceiling too.
            QVERIFY(few.prepared <= 8);
        }
    }

    // Damage in one stored session of several: the same lines and results as one read per session.
    void damagedSessionAmongManyIsTreatedAlone()
    {
        useLaxTables(*f->db);
        for (const char* id : { "a", "b", "c" }) {
            Session session = sessionWithShots(QLatin1String(id), 3);
            // Shifts the start by 0, 1 and 2 seconds, so that newest first means c, b, a.
            session.startTime = session.startTime.addSecs(id[0] - 'a');
            save(session);
        }
        // The session b gets a text score in its middle shot, and c loses its series row below
        // while a stays whole. The shots of c remain without a series, which the lax tables allow.
        f->db->execute(
            QStringLiteral("UPDATE shots SET score = 'abc' WHERE seriesId = 'b-ser' AND shotIndex = 1"));
        f->db->execute(QStringLiteral("DELETE FROM series WHERE id = 'c-ser'"));

        tarvex::test::LogCapture log;
        const QList<Session> all = *run(reader->getSessionsForPlayer(QStringLiteral("p1")))->value;
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].id, QStringLiteral("c"));
        // The session c comes back with no series at all. Default series are made where series
        // rows exist but have no index, as an earlier test shows, and not here.
        QCOMPARE(all[0].series.size(), 0);
        QCOMPARE(all[1].series[0].shots.size(), 2);
        QCOMPARE(all[2].series[0].shots.size(), 3);
        QCOMPARE(
            log.count(QStringLiteral("Error processing match shot: score is not a stored integer: abc")), 1);
        QCOMPARE(log.count(QStringLiteral("Problematic shot data: {\"id\":")), 1);
        QCOMPARE(log.count(QStringLiteral("=== Retrieving series for session: ")), 3);
        QCOMPARE(log.count(QStringLiteral("Returning 0 series for session c with shot counts:")), 1);

        log.clear();
        const QList<Session> lenient
            = *run(reader->getSessionsByMatchType(QStringLiteral("p1"), MatchMode::match60))->value;
        // The same damaged shot now costs the whole of b, but not its neighbours. A session
        // without series is no error to this reader either, so c is kept.
        QCOMPARE(lenient.size(), 2);
        QCOMPARE(lenient[0].id, QStringLiteral("c"));
        QCOMPARE(lenient[1].id, QStringLiteral("a"));
        QCOMPARE(log.count(QStringLiteral("Error loading session: score is not a stored integer: abc")), 1);
    }

    void readsSeriesTimesAndFlagsStrictly()
    {
        // The helper sets neither isComplete nor sessionId, so the values checked below come about
        // in the save or the read, here with ten shots in the series.
        save(sessionWithShots(QStringLiteral("s1"), 10));
        // The text 'later' is no date, and yet the strict reader keeps the series and leaves
        // endTime empty. A date text in a shot's timestamp, by contrast, costs it the series.
        f->db->execute(
            QStringLiteral("UPDATE series SET startTime = '2025-03-01T10:01:00', endTime = 'later'"));
        const QList<Series> series
            = run(reader->getSeriesForSessionStrict(QStringLiteral("s1")))->value.value_or(QList<Series> {});
        QCOMPARE(series.size(), 1);
        QCOMPARE(series[0].sessionId, QStringLiteral("s1"));
        QVERIFY(series[0].isComplete);
        QCOMPARE(series[0].startTime, std::optional(QDateTime(QDate(2025, 3, 1), QTime(10, 1))));
        QVERIFY(!series[0].endTime);
        QCOMPARE(series[0].shots.size(), 10);
        QCOMPARE(series[0].shots[9].type, ShotType::match);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionReader)
#include "tst_session_reader.moc"
