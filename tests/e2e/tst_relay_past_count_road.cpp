/*
 * Runs one relay scenario against a controller in its own process, while the fake targets, the
 * fake realtime database and the tablet and TV clients live in the test process. Because of that
 * split, killing the controller leaves the targets and their Black Box counts intact. The three
 * data rows differ only in when lane 3 passes its count; from there they share one chain of
 * checks. The sum of the counted shots, read once from the database, is the reference the later
 * outputs are compared with. Most checks poll with a time limit.
 */
#include "range/display_link/tests/relay_range.h"
#include "tests/support/controller_host_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/tv_test_client.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <memory>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::range::test::kRelayLanes;
using tarvex::range::test::RelayRange;
using tarvex::test::ControllerHostProcess;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;

namespace
{

constexpr int kSighters = 2;
constexpr int kMatchShots = 40;
constexpr int kLane = 3;

// The lane's target fires match shots until its Black Box holds this many, each at a place of its own.
void fireTo(RelayRange& range, int lane, int count)
{
    // Lanes count from 1, the targets list from 0. The count is a total, not an addition: after
    // fireTo(40), fireTo(42) sends two shots. The loop has no time limit and ends only because
    // each shot raises the Black Box count.
    tarvex::test::FakeTarget& target = *range.targets[lane - 1];
    while (target.blackBoxMatchCount() < count) {
        const int n = target.blackBoxMatchCount();
        // The remainders repeat together only after 13 * 11 = 143 shots, so places within one
        // match differ. Lane 3 with n = 0 gives x = 3 * 0.31 - 1.9 = -0.97 and y = -1.4 + 0.03 =
        // -1.37; the lane term keeps equal shot numbers apart between lanes.
        target.sendShot(((n * 7 + lane) % 13) * 0.31 - 1.9, ((n * 5) % 11) * 0.27 - 1.4 + lane * 0.01);
    }
}

int keysOf(const Json& node)
{
    // A missing or non-object node counts as 0, so a poll made before anything is published keeps
    // waiting.
    return node.is_object() ? static_cast<int>(node.size()) : 0;
}

} // namespace

// A 40-shot relay where lane 3's target fires on to 42 match shots, the way a range sees it: live while
// the relay runs, while the controller is down after its 40th, or after the relay has ended. The two
// shots past the count are stored once, marked with their reason, and the database, the drive, the
// published results, the lane's tablets and the TV read 40 shots and the totals of the first 40, also
// after the range officer's Black Box sync.
class tst_RelayPastCountRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shotsPastTheMatchCountAreKeptAside_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("live, the relay running") << QStringLiteral("live");
        QTest::newRow("fired while the controller is down after the 40th") << QStringLiteral("down");
        QTest::newRow("fired after the relay ended") << QStringLiteral("ended");
    }

    void shotsPastTheMatchCountAreKeptAside()
    {
        QFETCH(QString, road);
        RelayRange range(kMatchShots, tarvex::training::MatchMode::match40);
        tarvex::test::FakeRealtimeDatabase rtdb;
        QVERIFY(rtdb.listen());
        const QString volumes = range.home.volumesPath();
        QVERIFY(QDir().mkpath(volumes + QStringLiteral("/PEN/Tarvex")));
        // Kept apart from the load arguments because the restarted controller of the "down" road
        // needs the same drive folder and database address.
        const QStringList services { QStringLiteral("--usb-volumes"), volumes, QStringLiteral("--rtdb"),
            rtdb.baseUrl() };
        QStringList loadArgs = range.targetArgs;
        loadArgs << QStringLiteral("--relay") << range.relayId << QStringLiteral("--echo-window-ms")
                 << QStringLiteral("50") << services;
        auto host = std::make_unique<ControllerHostProcess>();
        QVERIFY2(host->start(range.db, loadArgs, "live "), host->output().constData());
        QVERIFY(host->waitForLine("live ").has_value());
        QVERIFY(host->command("start"));
        QVERIFY(range.fireSighters(kSighters));
        QVERIFY(host->command("match"));

        const qint64 id = range.assignmentIds[kLane - 1];
        const QString ofLane = QStringLiteral("assignmentId = %1").arg(id);
        // A relay completes only in the "ended" road, so there the other lanes shoot all 40. In
        // the other two they stop at 20, which keeps the relay active for the status check below.
        const int others = road == QStringLiteral("ended") ? kMatchShots : 20;
        for (int lane = 1; lane <= kRelayLanes; ++lane) {
            if (lane != kLane) {
                fireTo(range, lane, others);
            }
        }
        if (road == QStringLiteral("down")) {
            fireTo(range, kLane, kMatchShots - 1);
            // The 39 match shots and 2 sighters must be stored before the kill. The targets then
            // fire numbers 40, 41 and 42 with no controller running, so the resume has to bring in
            // the last counting shot together with the two past the count.
            QVERIFY(waitUntil([&] { return range.rowCount(ofLane) == kSighters + kMatchShots - 1; }, 20000));
            host->killHard();
            fireTo(range, kLane, kMatchShots + 2);
            host = std::make_unique<ControllerHostProcess>();
            QVERIFY2(
                host->start(range.db, range.resumeArgs() + services, "resumed "), host->output().constData());
            QCOMPARE(host->waitForLine("resumed ").value_or(QByteArray()), QByteArray::number(kRelayLanes));
        } else if (road == QStringLiteral("ended")) {
            fireTo(range, kLane, kMatchShots);
            // The two extra shots may only be fired once the relay is stored as completed, or this
            // road would be the same as the live one. On a timeout the message lists each lane
            // with its shotsFired.
            QVERIFY2(
                waitUntil(
                    [&] { return range.sql(QStringLiteral("SELECT status FROM relays")) == "completed"; },
                    30000),
                qPrintable(
                    range.sql(QStringLiteral("SELECT group_concat(laneNumber || ':' || shotsFired, ' ') "
                                             "FROM player_assignments"))));
            fireTo(range, kLane, kMatchShots + 2);
        } else {
            fireTo(range, kLane, kMatchShots + 2);
        }
        // All stored rows of the lane, voided ones included: 2 + 40 + 2 = 44.
        QVERIFY2(waitUntil([&] { return range.rowCount(ofLane) == kSighters + kMatchShots + 2; }, 30000),
            qPrintable(QString::number(range.rowCount(ofLane))));
        // The range officer's sync with the Black Boxes brings nothing back a second time.
        QVERIFY(host->command("sync", 30000));
        // The count is already right at this point, so polling would return at once; the pause
        // gives a duplicate time to appear.
        QTest::qWait(300);
        QCOMPARE(range.rowCount(ofLane), kSighters + kMatchShots + 2);
        if (road != QStringLiteral("ended")) {
            QCOMPARE(range.sql(QStringLiteral("SELECT status FROM relays")), QStringLiteral("active"));
        }

        // The database: the match's 40 count, the two past it are aside under their own numbers.
        const QString counted = ofLane + QStringLiteral(" AND isSighter = 0 AND isVoided = 0");
        QCOMPARE(range.rowCount(counted), kMatchShots);
        // The inner query sorts the rows so that they are joined in the order 41, 42.
        QCOMPARE(range.sql(QStringLiteral(
                     "SELECT group_concat(shotNumber || ':' || voidReason) FROM (SELECT * FROM "
                     "comp_shots WHERE %1 AND isVoided = 1 ORDER BY shotNumber)")
                               .arg(ofLane)),
            QStringLiteral("41:beyond the match's shots,42:beyond the match's shots"));
        const double total
            = range.sql(QStringLiteral("SELECT SUM(decimalScore) FROM comp_shots WHERE %1").arg(counted))
                  .toDouble();
        // Keeps the comparisons below from passing with zero on both sides.
        QVERIFY(total > 0.0);
        QVERIFY(waitUntil([&] {
            return range
                       .sql(QStringLiteral("SELECT shotsFired FROM player_assignments WHERE id = %1").arg(id))
                       .toInt()
                == kMatchShots
                && std::abs(range
                                .sql(QStringLiteral(
                                    "SELECT totalDecimalScore FROM player_assignments WHERE id = %1")
                                         .arg(id))
                                .toDouble()
                       - total)
                < 0.001;
        }));
        // The drive holds what counts.
        const QString drive = volumes + QStringLiteral("/PEN/Tarvex/") + range.competitionId
            + QStringLiteral("/live_shots.db");
        QVERIFY(waitUntil(
            [&] {
                // Sighters are on the drive as well, so 2 + 40 = 42 rows are expected; the voided
                // shots are not among them.
                return tarvex::test::sqliteRead(drive,
                           QStringLiteral("SELECT COUNT(*) FROM usb_shots WHERE assignmentId = '%1'").arg(id))
                           .toInt()
                    == kSighters + kMatchShots;
            },
            10000));
        // The published results.
        const QString published = QStringLiteral("/competitions/") + range.competitionId;
        const QString player = QStringLiteral("crash-%1").arg(kLane);
        QVERIFY(waitUntil(
            [&] {
                const Json board = rtdb.valueAt(published + "/leaderboard");
                // An empty board has no first entry to read, so it counts as not yet published.
                if (!board.is_object() || board.empty()) {
                    return false;
                }
                const Json entry = board.begin().value().value(player.toStdString(), Json());
                return entry.value("shotsFired", 0) == kMatchShots
                    && std::abs(entry.value("totalScore", 0.0) - total) < 0.001;
            },
            20000));
        // The player's own list holds the 40 match shots alone, while the lane's list below also
        // includes the 2 sighters.
        QVERIFY(waitUntil(
            [&] { return keysOf(rtdb.valueAt(published + "/shots/" + player + "/r1")) == kMatchShots; },
            20000));
        QVERIFY(waitUntil(
            [&] {
                return keysOf(rtdb.valueAt(published + QStringLiteral("/lanes/%1/shots").arg(kLane)))
                    == kSighters + kMatchShots;
            },
            20000));
        QCOMPARE(QString::fromStdString(
                     rtdb.valueAt(published + QStringLiteral("/lanes/%1/shooterName").arg(kLane))
                         .get<std::string>()),
            QStringLiteral("Shooter %1").arg(kLane));
        // A tablet joining now and the TV's board.
        LaneTabletClient tablet(kLane, QStringLiteral("past-count"));
        QVERIFY(tablet.open(host->wsPort()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json snapshot = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
        QCOMPARE(static_cast<int>(snapshot["shots"].size()), kMatchShots);
        TvTestClient tv(QStringLiteral("past-count-tv"));
        QVERIFY(tv.open(host->wsPort()));
        tv.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(waitUntil([&] {
            // Only the latest board counts, since earlier frames may hold older scores.
            const QList<Json> boards = tv.framesOfType(QStringLiteral("leaderboard_data"));
            if (boards.isEmpty()) {
                return false;
            }
            for (const Json& row : boards.last()["rankings"]) {
                if (row.value("lane", 0) == kLane) {
                    return std::abs(row.value("score", 0.0) - total) < 0.001;
                }
            }
            return false;
        }));
        // One more past the count after all that: kept aside too, nothing of it shown anywhere.
        const qint64 seq = snapshot.value("seq", qint64(0));
        tablet.setLastSeq(seq);
        fireTo(range, kLane, kMatchShots + 3);
        // Waiting for the third voided row proves the controller has handled shot 43; only then
        // does an empty list on the tablet mean anything. The short pause after it leaves time for
        // a late frame.
        QVERIFY(waitUntil(
            [&] { return range.rowCount(ofLane + QStringLiteral(" AND isVoided = 1")) == 3; }, 10000));
        QTest::qWait(200);
        QVERIFY(tablet.acceptedShots().isEmpty());
        QCOMPARE(range.rowCount(counted), kMatchShots);
        host->killHard();
    }
};

TARVEX_TEST_MAIN(tst_RelayPastCountRoad)
#include "tst_relay_past_count_road.moc"
