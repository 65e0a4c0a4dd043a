/*
 * Starts a controller host as a child process over a database, kills it hard while simulated
 * targets are shooting, and checks that a new process on the same database ends up with each
 * lane's full shot list. RelayRange owns the database, the targets and the shot stream, so these
 * outlive any one host, while the test steers a host through printed lines and commands. Recovery
 * is checked in layers: the database rows first, then a tablet's snapshot and resume, then the TV
 * leaderboard. The order matters, because the later checks build on the shot counts and sequence
 * numbers that the earlier ones established.
 */
#include "range/display_link/tests/relay_range.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/controller_host_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/tv_test_client.h"

#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::ControllerHostProcess;
using tarvex::test::FakeTarget;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;
namespace comp = tarvex::competition;

namespace
{

// Both counts are per lane: a complete lane holds 2 + 40 = 42 stored shots.
constexpr int kSighters = 2;
constexpr int kMatchShots = 40;
using tarvex::range::test::kRelayLanes;
using tarvex::range::test::RelayRange;

// Keeps the order of the shots. A shot without an index gives -1 instead of being skipped, so it
// shows up as a mismatch in the comparison.
QList<int> indexesOf(const Json& shots)
{
    QList<int> out;
    for (const Json& shot : shots) {
        out.append(shot.value("index", -1));
    }
    return out;
}

} // namespace

class tst_RelayHostCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The flag decides whether a second host is started and killed too, before the one whose
    // results are checked.
    void everyTargetShotIsBackAfterAKillNine_data()
    {
        QTest::addColumn<bool>("killDuringRecovery");
        QTest::newRow("killed during the shot stream") << false;
        QTest::newRow("killed again during the recovered stream") << true;
    }

    void everyTargetShotIsBackAfterAKillNine()
    {
        QFETCH(bool, killDuringRecovery);
        RelayRange range;
        // The first host is told which relay to load. The hosts after the kill are started with
        // resumeArgs() instead.
        QStringList loadArgs = range.targetArgs;
        loadArgs << QStringLiteral("--relay") << range.relayId << QStringLiteral("--echo-window-ms")
                 << QStringLiteral("50");
        auto host = std::make_unique<ControllerHostProcess>();
        QVERIFY2(host->start(range.db, loadArgs, "live "), host->output().constData());
        QStringList live
            = QString::fromUtf8(host->waitForLine("live ").value_or(QByteArray())).split(QLatin1Char(','));
        // The lanes may be reported in any order. Sorting them as text is enough for the single
        // digits 1 to 8; a lane 10 would sort before 2.
        live.sort();
        QCOMPARE(live.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8"));
        QCOMPARE(range.sql(QStringLiteral("SELECT status FROM relays")), QStringLiteral("active"));
        std::vector<std::unique_ptr<LaneTabletClient>> tablets;
        for (int lane = 1; lane <= kRelayLanes; ++lane) {
            auto tablet = std::make_unique<LaneTabletClient>(lane, QStringLiteral("relay-%1").arg(lane));
            QVERIFY(tablet->open(host->wsPort()));
            tablet->hello(0);
            QVERIFY(tablet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
            tablets.push_back(std::move(tablet));
        }
        // The sighters have to be fired before the match command, since the expected rows count
        // two sighters and forty match shots separately.
        QVERIFY(host->command("start"));
        QVERIFY(range.fireSighters(kSighters));
        QVERIFY(host->command("match"));
        for (const auto& target : range.targets) {
            QCOMPARE(target->compPhase(), QStringLiteral("MATCH"));
        }

        // Killed in the middle of the stream; the targets shoot on while it is down.
        range.startMatchStream();
        // Waiting until the last target has 20 of its 40 match shots puts the kill inside the
        // stream.
        QVERIFY(
            waitUntil([&] { return range.targets.back()->blackBoxMatchCount() >= kMatchShots / 2; }, 10000));
        host->killHard();
        // Counted after the kill, when the dead host can add no more rows. With eight lanes a
        // complete relay has 8 * 42 = 336 rows, and fewer prove that something is left to recover.
        const int committed = range.rowCount(QStringLiteral("1"));
        QVERIFY(committed < kRelayLanes * (kSighters + kMatchShots));
        // The stream ends while no host is running, so its last shots exist only at the targets.
        QVERIFY(waitUntil([&] { return !range.stream.isActive(); }, 10000));

        if (killDuringRecovery) {
            // The gap stretches the recovery out, so that the second kill can land before it is
            // complete.
            for (const auto& target : range.targets) {
                target->setRecordGapMs(15);
            }
            auto recovering = std::make_unique<ControllerHostProcess>();
            QVERIFY2(recovering->start(range.db, range.resumeArgs(), "ws-port "),
                recovering->output().constData());
            // Ten rows more than the first host left show that the recovery is already storing
            // shots.
            QVERIFY(waitUntil([&] { return range.rowCount(QStringLiteral("1")) >= committed + 10; }, 20000));
            recovering->killHard();
            // If the lanes were already complete here, the second kill would interrupt nothing and
            // this row would prove no more than the first.
            QVERIFY(!range.everyLaneHoldsWhatItsTargetSent());
            for (const auto& target : range.targets) {
                target->setRecordGapMs(0);
            }
        }

        auto resumed = std::make_unique<ControllerHostProcess>();
        QVERIFY2(resumed->start(range.db, range.resumeArgs(), "resumed "), resumed->output().constData());
        QCOMPARE(resumed->waitForLine("resumed ").value_or(QByteArray()), QByteArray("8"));
        QVERIFY(waitUntil([&] { return range.everyLaneHoldsWhatItsTargetSent(); }, 20000));

        // Sighters are stored under negative numbers, so in ascending order a lane reads -2, -1,
        // 1, 2 and so on up to 40, with no 0. Comparing the whole list catches a lost shot as well
        // as one stored twice.
        QStringList expected;
        for (int n = kSighters; n >= 1; --n) {
            expected << QString::number(-n);
        }
        for (int n = 1; n <= kMatchShots; ++n) {
            expected << QString::number(n);
        }
        for (int lane = 1; lane <= kRelayLanes; ++lane) {
            // Lanes count from 1 and the list from 0.
            const qint64 id = range.assignmentIds[lane - 1];
            QCOMPARE(range.sql(QStringLiteral(
                         "SELECT group_concat(shotNumber) FROM (SELECT shotNumber FROM comp_shots "
                         "WHERE assignmentId = %1 ORDER BY shotNumber)")
                                   .arg(id)),
                expected.join(QLatin1Char(',')));
        }
        // The restored lanes as a tablet sees them.
        LaneTabletClient tablet(3, QStringLiteral("after-crash"));
        QVERIFY(tablet.open(resumed->wsPort()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json snapshot = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
        // Sighters and match shots are indexed separately, each from 0.
        QCOMPARE(indexesOf(snapshot["sighting_shots"]), (QList<int> { 0, 1 }));
        QCOMPARE(static_cast<int>(snapshot["shots"].size()), kMatchShots);
        // The journal goes on from the stored shots: the snapshot names them, and the next shot follows it.
        const qint64 seq = snapshot.value("seq", qint64(0));
        // The 42 stored shots set the lower bound; the number itself may be higher.
        QVERIFY(seq >= kSighters + kMatchShots);
        TvTestClient tv(QStringLiteral("tv-after-crash"));
        QVERIFY(tv.open(resumed->wsPort()));
        tv.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);
        tablet.setLastSeq(seq);
        // Index 2 is the target of lane 3, the lane this tablet shows.
        range.targets[2]->sendShot(0.25, 0.25, Json { { "ts", qint64(1766000000000) + 3999999 } });
        QVERIFY(waitUntil([&] { return !tablet.acceptedShots().isEmpty(); }));
        const Json next = tablet.acceptedShots().last();
        QVERIFY(next.value("seq", qint64(0)) > seq);
        // The forty stored match shots hold the indexes 0 to 39, so the next one is 40.
        QCOMPARE(next["shot"].value("index", -1), kMatchShots);
        // The default is true, so a frame without the field fails too.
        QCOMPARE(next.value("isSighting", true), false);
        // A tablet that resumes by sequence gets nothing twice and nothing less.
        LaneTabletClient again(3, QStringLiteral("again"));
        QVERIFY(again.open(resumed->wsPort()));
        again.setLastSeq(seq);
        again.hello(seq);
        QVERIFY(waitUntil([&] { return !again.acceptedShots().isEmpty(); }));
        QCOMPARE(again.acceptedShots().size(), 1);
        QCOMPARE(again.acceptedShots().first()["shot"].value("index", -1), kMatchShots);
        // Checked after the shot has arrived, so a snapshot sent ahead of it would have been
        // counted.
        QCOMPARE(again.countOfType(QStringLiteral("lane_snapshot")), 0);
        // The TV's board holds the database's totals.
        QVERIFY(waitUntil([&] {
            const QList<Json> boards = tv.framesOfType(QStringLiteral("leaderboard_data"));
            if (boards.isEmpty()) {
                return false;
            }
            for (const Json& row : boards.last()["rankings"]) {
                const qint64 id = range.assignmentIds[row.value("lane", 0) - 1];
                const double stored
                    = range
                          .sql(QStringLiteral("SELECT SUM(decimalScore) FROM comp_shots WHERE "
                                              "assignmentId = %1 AND isSighter = 0")
                                   .arg(id))
                          .toDouble();
                // The totals are sums of decimals added up in two places, so they are compared
                // with a small tolerance instead of exactly.
                if (std::abs(row.value("score", 0.0) - stored) > 0.001) {
                    return false;
                }
            }
            // The loop accepts an empty or short board, so the number of rows is checked as well.
            return boards.last()["rankings"].size() == kRelayLanes;
        }));
    }
};

TARVEX_TEST_MAIN(tst_RelayHostCrash)
#include "tst_relay_host_crash.moc"
