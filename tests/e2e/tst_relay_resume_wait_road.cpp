#include "range/display_link/tests/relay_range.h"
#include "tests/support/controller_host_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/sqlite_tool.h"

#include <QDir>
#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::range::test::kRelayLanes;
using tarvex::range::test::RelayRange;
using tarvex::test::ControllerHostProcess;
using tarvex::test::LaneTabletClient;
using tarvex::test::waitUntil;

namespace wait_road
{

constexpr int kSighters = 2;
constexpr int kBeforeKill = 6;
constexpr int kWhileDown = 2;
constexpr int kLane = 3;

// Every lane's target fires match shots until its Black Box holds this many, each at a place of its own.
void fireTo(RelayRange& range, int count)
{
    for (int lane = 1; lane <= kRelayLanes; ++lane) {
        tarvex::test::FakeTarget& target = *range.targets[lane - 1];
        while (target.blackBoxMatchCount() < count) {
            const int n = target.blackBoxMatchCount();
            target.sendShot(((n * 7 + lane) % 13) * 0.31 - 1.9, ((n * 5) % 11) * 0.27 - 1.4 + lane * 0.01);
        }
    }
}

} // namespace wait_road

using namespace wait_road;

// A relay whose controller was killed and started again, as the range sees it before the range officer
// presses RESUME & RECONNECT: a lane's tablet that joins is shown the lane as it was stored (its shooter,
// its sighters and match shots, its clock paused), not an empty lane; after the resume it shows the lane
// with the shots fired while the controller was down, each once.
class tst_RelayResumeWaitRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aTabletShowsItsStoredLaneUntilTheResume_data()
    {
        QTest::addColumn<bool>("drive");
        QTest::newRow("resumed from the database") << false;
        QTest::newRow("with the drive backup") << true;
    }

    void aTabletShowsItsStoredLaneUntilTheResume()
    {
        QFETCH(bool, drive);
        RelayRange range(40, tarvex::training::MatchMode::match40);
        const QString volumes = range.home.volumesPath();
        QStringList services;
        if (drive) {
            QVERIFY(QDir().mkpath(volumes + QStringLiteral("/PEN/Tarvex")));
            services << QStringLiteral("--usb-volumes") << volumes;
        }
        QStringList loadArgs = range.targetArgs;
        loadArgs << QStringLiteral("--relay") << range.relayId << QStringLiteral("--echo-window-ms")
                 << QStringLiteral("50") << services;
        auto host = std::make_unique<ControllerHostProcess>();
        QVERIFY2(host->start(range.db, loadArgs, "live "), host->output().constData());
        QVERIFY(host->waitForLine("live ").has_value());
        QVERIFY(host->command("start"));
        QVERIFY(range.fireSighters(kSighters));
        QVERIFY(host->command("match"));
        fireTo(range, kBeforeKill);
        const QString ofLane = QStringLiteral("assignmentId = %1").arg(range.assignmentIds[kLane - 1]);
        QVERIFY(waitUntil(
            [&] { return range.rowCount(QStringLiteral("isSighter = 0")) == kRelayLanes * kBeforeKill; },
            20000));
        // The relay's clocks are saved every 30 s; the lanes shoot on.
        host->killHard();
        fireTo(range, kBeforeKill + kWhileDown);

        QStringList waitArgs = range.resumeArgs();
        waitArgs.replaceInStrings(QStringLiteral("--resume"), QStringLiteral("--wait-resume"));
        host = std::make_unique<ControllerHostProcess>();
        QVERIFY2(host->start(range.db, waitArgs + services, "waiting "), host->output().constData());
        QCOMPARE(host->waitForLine("waiting ").value_or(QByteArray()), QByteArray("1,2,3,4,5,6,7,8"));

        LaneTabletClient tablet(kLane, QStringLiteral("waiting-tablet"));
        QVERIFY(tablet.open(host->wsPort()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json first = tablet.framesOfType(QStringLiteral("lane_snapshot")).first();
        QVERIFY2(first["session_config"].is_object(), first.dump().c_str());
        QCOMPARE(QString::fromStdString(first["session_config"]["shooter"].value("name", std::string())),
            QStringLiteral("Shooter %1").arg(kLane));
        QCOMPARE(first["session_config"].value("isCompetition", false), true);
        QCOMPARE(first["session_config"].value("relayNumber", 0), 1);
        QCOMPARE(static_cast<int>(first["shots"].size()), kBeforeKill);
        QCOMPARE(static_cast<int>(first["sighting_shots"].size()), kSighters);
        QVERIFY2(first.value("phase", Json()) == "MATCH", first.value("phase", Json()).dump().c_str());
        QVERIFY2(first["timer_state"].is_object() && first["timer_state"].value("isPaused", false),
            first["timer_state"].dump().c_str());
        // Stored as fired: the database's shots of the lane.
        const double stored = range
                                  .sql(QStringLiteral("SELECT SUM(decimalScore) FROM comp_shots WHERE %1 AND "
                                                      "isSighter = 0")
                                           .arg(ofLane))
                                  .toDouble();
        double shown = 0.0;
        for (const Json& shot : first["shots"]) {
            shown += shot.value("decimalScore", 0.0);
        }
        QCOMPARE(qRound(shown * 10), qRound(stored * 10));
        // Waiting stays waiting: a second tablet, and the first one asking again, get the same lane.
        QTest::qWait(300);
        tablet.resume(first.value("seq", qint64(0)));
        QTest::qWait(300);
        QCOMPARE(static_cast<int>(tablet.shownShots().size()), kBeforeKill);

        // The range officer resumes: the lane's shots fired while the controller was down come in, once.
        const int snapshotsBefore
            = static_cast<int>(tablet.framesOfType(QStringLiteral("lane_snapshot")).size());
        QVERIFY(host->command("resume"));
        QCOMPARE(
            host->waitForLine("resumed ", 30000).value_or(QByteArray()), QByteArray::number(kRelayLanes));
        QVERIFY(waitUntil(
            [&] {
                return range.rowCount(ofLane + QStringLiteral(" AND isSighter = 0"))
                    == kBeforeKill + kWhileDown;
            },
            20000));
        QVERIFY(waitUntil(
            [&] { return static_cast<int>(tablet.shownShots().size()) == kBeforeKill + kWhileDown; }, 20000));
        QVERIFY(
            static_cast<int>(tablet.framesOfType(QStringLiteral("lane_snapshot")).size()) > snapshotsBefore);
        QTest::qWait(500);
        const QList<Json> after = tablet.shownShots();
        QCOMPARE(static_cast<int>(after.size()), kBeforeKill + kWhileDown);
        // No shot twice, at any moment of the wait and the resume.
        QVERIFY(!tablet.everShowedAShotTwice());
        QCOMPARE(static_cast<int>(tablet.shownShots(true).size()), kSighters);
        const Json last = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
        // The lane's set-up as the resumed controller sends it is the one the tablet was shown.
        QVERIFY2(last["session_config"] == first["session_config"], last["session_config"].dump().c_str());
        QCOMPARE(last["timer_state"].value("isPaused", true), false);
        // A tablet joining now sees the same lane.
        LaneTabletClient joining(kLane, QStringLiteral("joining-tablet"));
        QVERIFY(joining.open(host->wsPort()));
        joining.hello(0);
        QVERIFY(joining.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        QCOMPARE(
            static_cast<int>(joining.framesOfType(QStringLiteral("lane_snapshot")).last()["shots"].size()),
            kBeforeKill + kWhileDown);
        QCOMPARE(range.rowCount(ofLane), kSighters + kBeforeKill + kWhileDown);
        host->killHard();
    }
};

TARVEX_TEST_MAIN(tst_RelayResumeWaitRoad)
#include "tst_relay_resume_wait_road.moc"
