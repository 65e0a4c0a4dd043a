#include "range/display_link/tests/relay_range.h"
#include "tests/support/controller_host_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_realtime_database.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/soak_settings.h"
#include "tests/support/tv_test_client.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <cstdio>
#include <memory>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::range::test::kRelayLanes;
using tarvex::range::test::RelayRange;
using tarvex::test::ControllerHostProcess;
using tarvex::test::LaneTabletClient;
using tarvex::test::TvTestClient;
using tarvex::test::soakSay;
using tarvex::test::soakSetting;
using tarvex::test::waitUntil;

namespace
{

constexpr int kSighters = 2;

double sumOf(const RelayRange& range, qint64 assignmentId)
{
    return range
        .sql(QStringLiteral("SELECT COALESCE(SUM(decimalScore), 0) FROM comp_shots WHERE assignmentId = %1 "
                            "AND isSighter = 0")
                 .arg(assignmentId))
        .toDouble();
}

int keysOf(const Json& node)
{
    return node.is_object() ? static_cast<int>(node.size()) : 0;
}

} // namespace

// Eight lanes of a competition relay with the drive backup and live publishing on. The controller is
// killed at seeded random moments while the targets fire on (their Black Boxes keep what it misses)
// and resumed each time; at the end every record of the relay holds every shot once.
class tst_RelayKillSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRecordAgreesShotForShotAfterTheKills()
    {
        const auto seed = static_cast<quint32>(
            soakSetting("TARVEX_SOAK_SEED", QDateTime::currentMSecsSinceEpoch() & 0x7fffffff));
        const int kills = static_cast<int>(soakSetting("TARVEX_SOAK_KILLS", 5));
        const int matchShots = static_cast<int>(soakSetting("TARVEX_SOAK_SHOTS", 60));
        soakSay(QStringLiteral("soak seed %1, %2 kills, %3 match shots a lane")
                    .arg(seed)
                    .arg(kills)
                    .arg(matchShots));
        QRandomGenerator random(seed);

        RelayRange range(matchShots);
        // Slow enough that every kill falls inside the stream.
        range.streamMs = static_cast<int>(soakSetting("TARVEX_SOAK_STREAM_MS", 400));
        tarvex::test::FakeRealtimeDatabase rtdb;
        QVERIFY(rtdb.listen());
        const QString volumes = range.home.volumesPath();
        QVERIFY(QDir().mkpath(volumes + QStringLiteral("/PEN/Tarvex")));
        const QStringList services { QStringLiteral("--usb-volumes"), volumes, QStringLiteral("--rtdb"),
            rtdb.baseUrl() };

        QStringList loadArgs = range.targetArgs;
        loadArgs << QStringLiteral("--relay") << range.relayId << QStringLiteral("--echo-window-ms")
                 << QStringLiteral("50") << services;
        auto host = std::make_unique<ControllerHostProcess>();
        QVERIFY2(host->start(range.db, loadArgs, "live "), host->output().constData());
        QCOMPARE(host->waitForLine("live ").value_or(QByteArray()).split(',').size(), kRelayLanes);
        QVERIFY(host->command("start"));
        QVERIFY(range.fireSighters(kSighters));
        QVERIFY(host->command("match"));

        range.startMatchStream();
        for (int kill = 1; kill <= kills; ++kill) {
            QTest::qWait(random.bounded(300, 1200));
            QVERIFY2(range.stream.isActive(), "the stream ended before the kills");
            host->killHard();
            soakSay(QStringLiteral("kill %1 at %2 stored shots")
                        .arg(kill)
                        .arg(range.rowCount(QStringLiteral("1"))));
            // Down for a while; the targets fire on.
            QTest::qWait(random.bounded(200, 800));
            host = std::make_unique<ControllerHostProcess>();
            QVERIFY2(
                host->start(range.db, range.resumeArgs() + services, "resumed "), host->output().constData());
            QCOMPARE(host->waitForLine("resumed ").value_or(QByteArray()), QByteArray::number(kRelayLanes));
        }

        // A tablet and a TV that join the resumed range and stay to the end.
        LaneTabletClient tablet(3, QStringLiteral("soak-tablet"));
        QVERIFY(tablet.open(host->wsPort()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        TvTestClient tv(QStringLiteral("soak-tv"));
        QVERIFY(tv.open(host->wsPort()));
        tv.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);

        QVERIFY(waitUntil([&] { return !range.stream.isActive(); }, 60000));
        const auto laneCounts = [&] {
            QStringList counts;
            for (int lane = 1; lane <= kRelayLanes; ++lane) {
                counts << QStringLiteral("%1:%2/%3")
                              .arg(lane)
                              .arg(range.rowCount(
                                  QStringLiteral("assignmentId = %1").arg(range.assignmentIds[lane - 1])))
                              .arg(range.targets[lane - 1]->blackBoxShots().size());
            }
            const QString numbers
                = range.sql(QStringLiteral("SELECT group_concat(shotNumber) FROM (SELECT shotNumber "
                                           "FROM comp_shots WHERE assignmentId = %1 ORDER BY shotNumber)")
                                .arg(range.assignmentIds[0]));
            QStringList fired;
            for (const auto& shot : range.targets[0]->blackBoxShots()) {
                fired << QString::number(shot.number);
            }
            return counts.join(QLatin1Char(' ')) + QStringLiteral(" | lane 1 stored ") + numbers
                + QStringLiteral(" | fired ") + fired.join(QLatin1Char(','));
        };
        QVERIFY2(waitUntil([&] { return range.everyLaneHoldsWhatItsTargetSent(); }, 45000),
            qPrintable(laneCounts()));
        QVERIFY(waitUntil(
            [&] { return range.sql(QStringLiteral("SELECT status FROM relays")) == "completed"; }, 15000));

        const QString folder = volumes + QStringLiteral("/PEN/Tarvex/") + range.competitionId;
        const QString drive = folder + QStringLiteral("/live_shots.db");
        const QString published = QStringLiteral("/competitions/") + range.competitionId;
        const auto driveCount = [&](qint64 id) {
            return tarvex::test::sqliteRead(drive,
                QStringLiteral(
                    "SELECT COUNT(DISTINCT shotNumber || '/' || isSighter) || '/' || COUNT(*) FROM "
                    "usb_shots WHERE assignmentId = '%1'")
                    .arg(id));
        };
        for (int lane = 1; lane <= kRelayLanes; ++lane) {
            const qint64 id = range.assignmentIds[lane - 1];
            const QString player = QStringLiteral("crash-%1").arg(lane);
            const int blackBox = static_cast<int>(range.targets[lane - 1]->blackBoxShots().size());
            const int stored = range.rowCount(QStringLiteral("assignmentId = %1").arg(id));
            const int storedMatch
                = range.rowCount(QStringLiteral("assignmentId = %1 AND isSighter = 0").arg(id));
            QCOMPARE(blackBox, kSighters + matchShots);
            QCOMPARE(stored, blackBox);
            QCOMPARE(range.rowCount(QStringLiteral("assignmentId = %1 AND shotNumber BETWEEN %2 AND %3")
                                        .arg(id)
                                        .arg(-kSighters)
                                        .arg(matchShots)),
                stored);
            QVERIFY(waitUntil([&] { return driveCount(id) == QStringLiteral("%1/%1").arg(stored); }, 10000));
            QVERIFY(waitUntil(
                [&] { return keysOf(rtdb.valueAt(published + "/shots/" + player + "/r1")) == storedMatch; },
                20000));
            QVERIFY(waitUntil(
                [&] {
                    return keysOf(rtdb.valueAt(published + QStringLiteral("/lanes/%1/shots").arg(lane)))
                        == stored;
                },
                20000));
            const Json board = rtdb.valueAt(published + "/leaderboard");
            QVERIFY(board.is_object() && board.size() == 1);
            const Json entry = board.begin().value().value(player.toStdString(), Json());
            QCOMPARE(entry.value("shotsFired", 0), storedMatch);
            QVERIFY(std::abs(entry.value("totalScore", 0.0) - sumOf(range, id)) < 0.001);
            soakSay(
                QStringLiteral("lane %1: black box %2, database %3, drive %4, published %5 match + %6 lane")
                    .arg(lane)
                    .arg(blackBox)
                    .arg(stored)
                    .arg(driveCount(id).section(QLatin1Char('/'), 1))
                    .arg(keysOf(rtdb.valueAt(published + "/shots/" + player + "/r1")))
                    .arg(keysOf(rtdb.valueAt(published + QStringLiteral("/lanes/%1/shots").arg(lane)))));
        }

        // The tablet: its snapshot and the shots after it; the TV: its last board.
        const Json snapshot = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
        int tabletShots = static_cast<int>(snapshot["shots"].size());
        double tabletTotal = 0.0;
        for (const Json& shot : snapshot["shots"]) {
            tabletTotal += shot.value("decimalScore", 0.0);
        }
        for (const Json& frame : tablet.acceptedShots()) {
            if (!frame.value("isSighting", false)) {
                ++tabletShots;
                tabletTotal += frame["shot"].value("decimalScore", 0.0);
            }
        }
        QCOMPARE(tabletShots, matchShots);
        QVERIFY2(std::abs(tabletTotal - sumOf(range, range.assignmentIds[2])) < 0.001,
            qPrintable(QString::number(tabletTotal)));
        QVERIFY(waitUntil([&] {
            const QList<Json> boards = tv.framesOfType(QStringLiteral("leaderboard_data"));
            if (boards.isEmpty() || boards.last()["rankings"].size() != kRelayLanes) {
                return false;
            }
            for (const Json& row : boards.last()["rankings"]) {
                if (std::abs(
                        row.value("score", 0.0) - sumOf(range, range.assignmentIds[row.value("lane", 1) - 1]))
                    > 0.001) {
                    return false;
                }
            }
            return true;
        }));
        // The drive ends with the relay's end.
        QVERIFY(waitUntil(
            [&] {
                return tarvex::test::sqliteRead(drive, QStringLiteral("SELECT COUNT(*) FROM usb_shots"))
                           .toInt()
                    == range.rowCount(QStringLiteral("1"));
            },
            10000));
        soakSay(QStringLiteral("totals: black box %1, database %2, drive %3")
                    .arg(kRelayLanes * (kSighters + matchShots))
                    .arg(range.rowCount(QStringLiteral("1")))
                    .arg(tarvex::test::sqliteRead(drive, QStringLiteral("SELECT COUNT(*) FROM usb_shots"))));
        host->killHard();
    }
};

TARVEX_TEST_MAIN(tst_RelayKillSoak)
#include "tst_relay_kill_soak.moc"
