#include "tests/support/paint_watch.h"
#include "tests/support/simulation_process_road.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using tarvex::Json;
using namespace tarvex::test;

namespace
{

const QString kRowStatuses
    = QStringLiteral("SELECT group_concat(DISTINCT status) FROM sessions WHERE isSimulation = 1");

} // namespace

class tst_RangeSimulationKillRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The range controller killed in the middle of a championship simulation leaves its rows, their
    // shots and a running snapshot, comes back as it always does, and lists the run for resume; the
    // resumed run goes on in the same rows.
    void aRunKilledAfterASnapshotKeepsItsRowsAndTheNextStartIsNormal()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes;
        fakes.save(home.path());

        {
            AppProcess app(home.path(), killDriver(), freeDisplayPort());
            QVERIFY(app.connectDriver());
            QVERIFY2(app.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(app)));
            QVERIFY2(openWomenRifleLineup(app), qPrintable(logTail(app)));
            QVERIFY2(app.waitShown(
                         QStringLiteral("lineupTargetChip_127.0.0.4:%1").arg(fakes.lane(3).port()), 30000),
                qPrintable(logTail(app)));
            QVERIFY(app.click(QStringLiteral("lineupAddAll")));
            QVERIFY(app.waitShown(QStringLiteral("lineupPlayer_3")));
            for (int lane = 1; lane <= 3; ++lane) {
                QVERIFY2(seat(app, lane, QStringLiteral("shooter-%1").arg(lane)), qPrintable(logTail(app)));
            }
            QVERIFY(app.click(QStringLiteral("lineupStartMatch")));
            QVERIFY2(app.waitShown(QStringLiteral("simStartSighters")), qPrintable(logTail(app)));
            QVERIFY(app.waitLogged(QStringLiteral("→ lane 2")));
            QVERIFY(app.click(QStringLiteral("simStartSighters")));
            QVERIFY(app.waitShown(QStringLiteral("simSkipToMatch"))
                && app.click(QStringLiteral("simSkipToMatch")));
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return readValue(home.path(),
                               QStringLiteral("SELECT COUNT(*) FROM sessions WHERE isSimulation = 1"))
                        == QStringLiteral("3");
                },
                15000));
            const QString firstSnapshot = readValue(home.path(),
                QStringLiteral(
                    "SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"));
            fakes.lane(1).sendShot(0.0, 0.0);
            fakes.lane(1).sendShot(2.0, 1.0);
            fakes.lane(2).sendShot(1.0, 0.0);
            const QString storedShots
                = QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id JOIN "
                                 "sessions ON series.sessionId "
                                 "= sessions.id WHERE sessions.isSimulation = 1");
            QVERIFY2(tarvex::test::waitUntil(
                         [&] { return readValue(home.path(), storedShots) == QStringLiteral("3"); }, 15000),
                qPrintable(logTail(app)));
            // The 30 s snapshot of the running match, then the kill.
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return readValue(home.path(),
                               QStringLiteral(
                                   "SELECT MIN(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM "
                                   "sessions"))
                        > firstSnapshot;
                },
                60000));
            app.killHard();
            QVERIFY(!app.isRunning());
        }

        QCOMPARE(
            readValue(home.path(),
                QStringLiteral("SELECT COUNT(*) FROM sessions WHERE id LIKE 'sim_%' AND isSimulation = 1")),
            QStringLiteral("3"));
        QCOMPARE(readValue(home.path(),
                     QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions")),
            QStringLiteral("1"));
        QCOMPARE(
            readValue(home.path(),
                QStringLiteral(
                    "SELECT group_concat(DISTINCT json_extract(academy_state_json, '$.operator_status')) "
                    "FROM sessions")),
            QStringLiteral("running"));
        // Stored as every session still going is: one status word across the file.
        QCOMPARE(readValue(home.path(), kRowStatuses), QStringLiteral("in_progress"));
        QCOMPARE(
            readValue(home.path(),
                QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id WHERE "
                               "series.sessionId = (SELECT id FROM sessions WHERE playerId = 'shooter-1')")),
            QStringLiteral("2"));
        QCOMPARE(
            readValue(home.path(),
                QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id WHERE "
                               "series.sessionId = (SELECT id FROM sessions WHERE playerId = 'shooter-2')")),
            QStringLiteral("1"));

        AppProcess again(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(again)));
        QVERIFY(!again.shown(QStringLiteral("controllerPinSetupDialog")));
        QVERIFY(again.click(QStringLiteral("rangeUseCard2")));
        QVERIFY(again.waitShown(QStringLiteral("simCardChampionship")));

        // The killed run is listed for resume at the time of its last snapshot and opens from there.
        const QString group
            = readValue(home.path(), QStringLiteral("SELECT academy_session_group_id FROM sessions LIMIT 1"));
        QVERIFY2(resumeFromLoadScreen(again, group,
                     QStringLiteral("3 players • ") + minSecOf(savedElapsedMs(home.path()))
                         + QStringLiteral(" elapsed • ")),
            qPrintable(logTail(again)));
        QVERIFY(!again.shown(QStringLiteral("simStartSighters")));
        QVERIFY(again.closeAndWait());
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("3"));
        // The start-up closes of the lanes a run left open took none of the run's rows: they are still
        // in progress with their shots, for the run that went on in them.
        QCOMPARE(readValue(home.path(), kRowStatuses), QStringLiteral("in_progress"));
        QCOMPARE(readValue(home.path(),
                     QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id")),
            QStringLiteral("3"));
    }

    // A championship simulation of two shooters, a lane tablet on lane 1 and a TV watching, killed after its
    // first 30 s snapshot: the next process lists it for resume at the saved time, gives both lanes their
    // shots back, shows them to the tablet and the TV that came back before the resume and to those that join
    // after it, and writes its snapshots on in the same two rows.
    void aKilledRunResumesInItsOwnRows()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(2);
        fakes.save(home.path());
        QString firstSnapshot;
        {
            AppProcess app(home.path(), killDriver(), freeDisplayPort());
            QVERIFY(app.connectDriver());
            RunWatchers watchers;
            QVERIFY2(startTwoShooterMatch(app, fakes, home.path(), watchers), qPrintable(logTail(app)));
            firstSnapshot = readValue(home.path(),
                QStringLiteral(
                    "SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"));
            fakes.lane(1).sendShot(0.0, 0.0);
            fakes.lane(1).sendShot(2.0, 1.0);
            fakes.lane(2).sendShot(1.0, 0.0);
            QVERIFY2(tarvex::test::waitUntil(
                         [&] {
                             return shotsOf(home.path(), "shooter-1") == "2"
                                 && shotsOf(home.path(), "shooter-2") == "1";
                         },
                         15000),
                qPrintable(logTail(app)));
            QVERIFY(
                tarvex::test::waitUntil([&] { return watchers.tablet.acceptedShots().size() >= 2; }, 15000));
            QVERIFY(tarvex::test::waitUntil(
                [&] { return leaderboardShots(watchers.tv.frames(), 1) == 2; }, 15000));
            // The 30 s snapshot of the running match, then the kill.
            QVERIFY(tarvex::test::waitUntil(
                [&] {
                    return readValue(home.path(),
                               QStringLiteral("SELECT MIN(json_extract(academy_state_json, "
                                              "'$.snapshot_taken_at')) FROM sessions"))
                        > firstSnapshot;
                },
                60000));
            app.killHard();
            QVERIFY(!app.isRunning());
        }
        const QString group
            = readValue(home.path(), QStringLiteral("SELECT academy_session_group_id FROM sessions LIMIT 1"));
        const QString killedSnapshot = readValue(home.path(),
            QStringLiteral(
                "SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"));
        const QString savedTime = minSecOf(savedElapsedMs(home.path()));
        QCOMPARE(readValue(home.path(), kRowStatuses), QStringLiteral("in_progress"));

        AppProcess again(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(again)));
        QVERIFY(again.click(QStringLiteral("rangeUseCard2")));
        QVERIFY(again.waitShown(QStringLiteral("simCardChampionship")));
        // A tablet and a TV that came back by themselves before the run is resumed: they hold the empty
        // lanes of a controller that has not resumed yet.
        RunWatchers early;
        QVERIFY2(early.open(again), qPrintable(logTail(again)));
        QVERIFY(
            tarvex::test::waitUntil([&] { return laneSnapshotShots(early.tablet.frames(), 1) == 0; }, 15000));
        // The resume's notice stays for a few seconds: it is caught as it is painted, not looked for later.
        PaintWatch snack(again, QStringLiteral("snackBarText"), QStringLiteral("text"));
        QVERIFY(snack.open());
        QVERIFY2(resumeFromLoadScreen(again, group, QStringLiteral("2 players • ") + savedTime),
            qPrintable(logTail(again)));
        QVERIFY2(snack.waitPainted(QStringLiteral("Resumed from saved match — 2 lanes restored.")),
            qPrintable(snack.values().join(QStringLiteral(" | ")) + QLatin1Char('\n') + logTail(again)));
        // Within 2 s of the resume they show what the database holds.
        QVERIFY2(tarvex::test::waitUntil(
                     [&] {
                         return laneSnapshotShots(early.tablet.frames(), 1) == 2
                             && leaderboardShots(early.tv.frames(), 1) == 2
                             && leaderboardShots(early.tv.frames(), 2) == 1;
                     },
                     2000),
            qPrintable(QStringLiteral("tablet %1, TV %2/%3")
                           .arg(laneSnapshotShots(early.tablet.frames(), 1))
                           .arg(leaderboardShots(early.tv.frames(), 1))
                           .arg(leaderboardShots(early.tv.frames(), 2))));
        // No target is linked on this start: the lanes dial the targets their lineup was on, never a
        // placeholder.
        QVERIFY2(again.waitLogged(QStringLiteral("[AcademyLaneBridge] Connected 127.0.0.2 → lane 1"))
                && again.waitLogged(QStringLiteral("[AcademyLaneBridge] Connected 127.0.0.3 → lane 2")),
            qPrintable(logTail(again)));
        QCOMPARE(again.logCount(QStringLiteral("No target linked on lane")), 0);

        // The lane tablet and the TV come back to the resumed run and are shown the earlier shots.
        RunWatchers watchers;
        QVERIFY2(watchers.open(again), qPrintable(logTail(again)));
        QVERIFY2(tarvex::test::waitUntil(
                     [&] { return laneSnapshotShots(watchers.tablet.frames(), 1) == 2; }, 15000),
            qPrintable(logTail(again)));
        QVERIFY2(tarvex::test::waitUntil(
                     [&] {
                         return leaderboardShots(watchers.tv.frames(), 1) == 2
                             && leaderboardShots(watchers.tv.frames(), 2) == 1;
                     },
                     15000),
            qPrintable(logTail(again)));

        // Its snapshots go on in the same two rows and no row is added.
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("2"));
        QCOMPARE(readValue(home.path(),
                     QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions")),
            QStringLiteral("1"));
        QCOMPARE(shotsOf(home.path(), "shooter-1"), QStringLiteral("2"));
        QCOMPARE(shotsOf(home.path(), "shooter-2"), QStringLiteral("1"));
        QCOMPARE(readValue(home.path(), kRowStatuses), QStringLiteral("in_progress"));
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return readValue(home.path(),
                           QStringLiteral("SELECT MAX(json_extract(academy_state_json, "
                                          "'$.snapshot_taken_at')) FROM sessions"))
                    > killedSnapshot;
            },
            60000));
        QVERIFY(again.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_RangeSimulationKillRoad)
#include "tst_range_simulation_kill_road.moc"
