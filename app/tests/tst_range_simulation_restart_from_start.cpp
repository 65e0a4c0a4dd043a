#include "modes/historical/historical_competitor_source.h"
#include "modes/range_simulation/academy_catalog_reader.h"
#include "tests/support/paint_watch.h"
#include "tests/support/simulation_process_road.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

namespace tst_range_simulation_restart_from_start
{

using tarvex::Json;
using namespace tarvex::test;

namespace
{

// The ghost shots of "arw_yog_q" due by a replayed time, from the same built-in field the run replays.
qint64 ghostShotsDueBy(qint64 elapsedMs)
{
    tarvex::simulation::AcademyCatalogReader catalog;
    const std::optional<tarvex::simulation::AcademyCatalogEvent> event
        = catalog.findCatalogEvent(QStringLiteral("arw_yog_q"));
    if (!event) {
        return -1;
    }
    tarvex::historical::HistoricalCompetitorSource source;
    qint64 due = 0;
    for (const tarvex::simulation::HistoricalCompetitor& competitor : source.competitorsFor(*event)) {
        due += std::count_if(competitor.shots.begin(), competitor.shots.end(),
            [&](const tarvex::simulation::CompetitorShot& shot) { return shot.t <= elapsedMs; });
    }
    return due;
}

// The match shots of every lane from the first ghost lane on, in the latest leaderboard a TV received.
qint64 ghostLeaderboardShots(const QList<Json>& frames, int firstGhostLane)
{
    qint64 shots = -1;
    for (const Json& frame : frames) {
        if (frame.value("type", std::string()) != "leaderboard_data" || !frame.contains("rankings")
            || !frame["rankings"].is_array()) {
            continue;
        }
        shots = 0;
        for (const Json& row : frame["rankings"]) {
            if (row.is_object() && row.value("lane", 0) >= firstGhostLane) {
                shots += row.value("shotCount", qint64(0));
            }
        }
    }
    return shots;
}

bool matchPhaseSent(const FakeTarget& target)
{
    const QStringList lines = target.receivedLines();
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.contains(QLatin1String("PHASE_CHANGE")) && line.contains(QLatin1String("match"));
    });
}

qint64 secondsOf(const QString& minSec)
{
    const QStringList parts = minSec.split(QLatin1Char(':'));
    return parts.size() == 2 ? parts[0].toLongLong() * 60 + parts[1].toLongLong() : -1;
}

QString latestSnapshot(const QString& home)
{
    return readValue(home,
        QStringLiteral("SELECT MAX(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"));
}

// Both rows refreshed after the given snapshot time.
bool bothRowsSnapshottedAfter(const QString& home, const QString& snapshot)
{
    return readValue(home,
               QStringLiteral(
                   "SELECT MIN(json_extract(academy_state_json, '$.snapshot_taken_at')) FROM sessions"))
        > snapshot;
}


// A two-shooter run of "arw_yog_q" on a set-up controller home, twenty times faster so that ghosts are
// due well before its snapshot, killed once the field has shot and both targets' shots are snapshotted.
void killMidQualification(const QString& homePath, KillTargets& fakes)
{
    fakes.save(homePath);
    QProcessEnvironment fast = freeDisplayPort();
    fast.insert(QStringLiteral("TARVEX_SIM_SPEED"), QStringLiteral("20"));
    AppProcess app(homePath, killDriver(), fast);
    QVERIFY(app.connectDriver());
    RunWatchers watchers;
    QVERIFY2(startTwoShooterMatch(app, fakes, homePath, watchers), qPrintable(logTail(app)));
    // Into the match until the field has shot, then both targets fire.
    QVERIFY(waitUntil(
        [&] {
            return ghostShotsDueBy(readValue(homePath,
                       QStringLiteral("SELECT MAX(json_extract(academy_state_json, "
                                      "'$.elapsed_ms')) FROM sessions"))
                                       .toLongLong())
                >= 3;
        },
        90000));
    fakes.lane(1).sendShot(0.0, 0.0);
    fakes.lane(1).sendShot(2.0, 1.0);
    fakes.lane(2).sendShot(1.0, 0.0);
    QVERIFY2(waitUntil(
                 [&] {
                     return shotsOf(homePath, "shooter-1") == "2"
                         && shotsOf(homePath, "shooter-2") == "1";
                 },
                 15000),
        qPrintable(logTail(app)));
    const QString afterShots = latestSnapshot(homePath);
    QVERIFY(waitUntil([&] { return bothRowsSnapshottedAfter(homePath, afterShots); }, 60000));
    app.killHard();
    QVERIFY(!app.isRunning());
}

} // namespace

class TstRangeSimulationRestartFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A championship simulation killed after a 30 s snapshot is taken up by a new process on the same
    // home: the targets linked again on the dashboard stay linked on the way back to the range-use
    // choice, the resumed run stands at its saved time with its ghosts and both lanes' shots, the
    // resumed lanes sit on those targets, and their new shots go on in the same two rows.
    void aKilledRunGoesOnOnTheTargetsLinkedAgain()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(2);
        killMidQualification(home.path(), fakes);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString group
            = readValue(home.path(), QStringLiteral("SELECT academy_session_group_id FROM sessions LIMIT 1"));
        const QString killedSnapshot = latestSnapshot(home.path());
        const qint64 savedMs = savedElapsedMs(home.path());
        const qint64 savedSeconds = savedMs / 1000;
        const qint64 ghostsDue = ghostShotsDueBy(savedMs);
        QVERIFY2(ghostsDue >= 3, qPrintable(QString::number(ghostsDue)));

        // A new process on the same home, at its own pace: the targets linked again on the dashboard.
        AppProcess again(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(again)));
        QVERIFY(again.click(QStringLiteral("rangeUseCard0")));
        QVERIFY2(again.waitShown(QStringLiteral("connectAllButton")), qPrintable(logTail(again)));
        QVERIFY2(waitUntil(
                     [&] {
                         again.click(QStringLiteral("connectAllButton"));
                         return again.waitLogged(QStringLiteral("(127.0.0.2) as Lane 1"), 1, 2000)
                             && again.waitLogged(QStringLiteral("(127.0.0.3) as Lane 2"), 1, 2000);
                     },
                     60000),
            qPrintable(logTail(again)));

        // Settings → Switch Mode leads back to the range-use choice and leaves the session as it is.
        // A wide window shows Settings on the bar; a narrower one keeps it in the bar's menu.
        if (again.shown(QStringLiteral("settingsButton"))) {
            QVERIFY(again.click(QStringLiteral("settingsButton")));
        } else {
            QCOMPARE(
                again.call({ QStringLiteral("trigger"), QStringLiteral("settings") }), QStringLiteral("ok"));
        }
        QVERIFY2(again.waitShown(QStringLiteral("switchModeRow")), qPrintable(logTail(again)));
        QVERIFY(again.click(QStringLiteral("switchModeRow")));
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(again)));
        QCOMPARE(again.logCount(QStringLiteral("=== RESET FOR NEW SESSION ===")), 0);

        QVERIFY(again.click(QStringLiteral("rangeUseCard2")));
        QVERIFY(again.waitShown(QStringLiteral("simCardChampionship")));
        fakes.lane(1).clearReceived();
        fakes.lane(2).clearReceived();
        // The resume's notice stays for a few seconds: it is caught as it is painted, not looked for later.
        PaintWatch snack(again, QStringLiteral("snackBarText"), QStringLiteral("text"));
        QVERIFY(snack.open());
        QVERIFY2(resumeFromLoadScreen(again, group,
                     QStringLiteral("2 players • ") + minSecOf(savedMs) + QStringLiteral(" elapsed • ")),
            qPrintable(logTail(again)));
        QVERIFY(!again.shown(QStringLiteral("simStartSighters")));
        const qint64 clockSeconds = secondsOf(again.text(QStringLiteral("simLiveClock")));
        QVERIFY2(clockSeconds >= savedSeconds && clockSeconds <= savedSeconds + 60,
            qPrintable(QString::number(clockSeconds)));
        QVERIFY2(snack.waitPainted(QStringLiteral("Resumed from saved match — 2 lanes restored.")),
            qPrintable(snack.values().join(QStringLiteral(" | ")) + QLatin1Char('\n') + logTail(again)));
        // The resumed lanes sit on the targets linked under their numbers, never on a placeholder.
        QVERIFY2(again.waitLogged(QStringLiteral("[AcademyLaneBridge] Connected 127.0.0.2 → lane 1"))
                && again.waitLogged(QStringLiteral("[AcademyLaneBridge] Connected 127.0.0.3 → lane 2")),
            qPrintable(logTail(again)));
        QCOMPARE(again.logCount(QStringLiteral("connect failed for 0.0.0.0")), 0);
        // Their targets are told the match is on.
        for (int lane = 1; lane <= 2; ++lane) {
            QVERIFY2(waitUntil([&] { return matchPhaseSent(fakes.lane(lane)); }, 15000),
                qPrintable(logTail(again)));
        }

        // The lane tablet and the TV see the earlier shots, and the field as it stood at the saved time.
        RunWatchers watchers;
        QVERIFY2(watchers.open(again), qPrintable(logTail(again)));
        QVERIFY2(waitUntil([&] { return laneSnapshotShots(watchers.tablet.frames(), 1) == 2; }, 15000),
            qPrintable(logTail(again)));
        QVERIFY2(waitUntil(
                     [&] {
                         return leaderboardShots(watchers.tv.frames(), 1) == 2
                             && leaderboardShots(watchers.tv.frames(), 2) == 1;
                     },
                     15000),
            qPrintable(logTail(again)));
        const qint64 ghostsShown = ghostLeaderboardShots(watchers.tv.frames(), 3);
        QVERIFY2(ghostsShown >= ghostsDue && ghostsShown <= ghostShotsDueBy(savedMs + 60000),
            qPrintable(QStringLiteral("%1 shown, %2 due").arg(ghostsShown).arg(ghostsDue)));

        // New shots of the targets linked again land in the same two rows.
        fakes.lane(1).sendShot(-1.0, 0.5);
        fakes.lane(2).sendShot(0.5, -1.0);
        QVERIFY2(waitUntil(
                     [&] {
                         return shotsOf(home.path(), "shooter-1") == "3"
                             && shotsOf(home.path(), "shooter-2") == "2";
                     },
                     15000),
            qPrintable(logTail(again)));
        QVERIFY2(waitUntil([&] { return leaderboardShots(watchers.tv.frames(), 1) == 3; }, 15000),
            qPrintable(logTail(again)));
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("2"));
        QCOMPARE(readValue(home.path(),
                     QStringLiteral("SELECT COUNT(*) FROM sessions WHERE academy_session_group_id = '%1'")
                         .arg(group)),
            QStringLiteral("2"));
        QVERIFY(waitUntil([&] { return bothRowsSnapshottedAfter(home.path(), killedSnapshot); }, 60000));
        QVERIFY(again.closeAndWait());
        QCOMPARE(
            readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("2"));
    }

    // The same run killed mid-qualification and resumed by the new process straight from the load
    // screen, with no target linked on the dashboard first: the resumed lanes dial the lineup's own
    // targets again, the real shooters shoot on into their rows, each shot stored once, and End Match
    // closes the run.
    void aKilledRunResumedAtOnceLinksTheLineupsTargetsAgain()
    {
        QTemporaryDir home;
        QVERIFY(setUpControllerHome(home.path()));
        KillTargets fakes(2);
        killMidQualification(home.path(), fakes);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QString group
            = readValue(home.path(), QStringLiteral("SELECT academy_session_group_id FROM sessions LIMIT 1"));
        const qint64 savedMs = savedElapsedMs(home.path());

        AppProcess again(home.path(), killDriver(), freeDisplayPort());
        QVERIFY(again.connectDriver());
        QVERIFY2(again.waitShown(QStringLiteral("rangeUseChooser")), qPrintable(logTail(again)));
        QVERIFY(again.click(QStringLiteral("rangeUseCard2")));
        QVERIFY(again.waitShown(QStringLiteral("simCardChampionship")));
        QVERIFY2(resumeFromLoadScreen(again, group,
                     QStringLiteral("2 players • ") + minSecOf(savedMs) + QStringLiteral(" elapsed • ")),
            qPrintable(logTail(again)));
        QVERIFY2(again.waitLogged(QStringLiteral("[AcademyLaneBridge] Connected 127.0.0.2 → lane 1"))
                && again.waitLogged(QStringLiteral("[AcademyLaneBridge] Connected 127.0.0.3 → lane 2")),
            qPrintable(logTail(again)));
        QCOMPARE(again.logCount(QStringLiteral("No target linked on lane")), 0);
        for (int lane = 1; lane <= 2; ++lane) {
            QVERIFY2(waitUntil([&] { return matchPhaseSent(fakes.lane(lane)); }, 15000),
                qPrintable(logTail(again)));
        }

        // Three more shots on lane 1 and two on lane 2, each in its row once.
        fakes.lane(1).sendShot(-1.0, 0.5);
        fakes.lane(1).sendShot(0.5, 0.5);
        fakes.lane(1).sendShot(-0.5, -0.5);
        fakes.lane(2).sendShot(0.5, -1.0);
        fakes.lane(2).sendShot(1.5, -1.0);
        QVERIFY2(waitUntil(
                     [&] {
                         return shotsOf(home.path(), "shooter-1") == "5"
                             && shotsOf(home.path(), "shooter-2") == "3";
                     },
                     15000),
            qPrintable(logTail(again)));
        spinFor(500);
        QCOMPARE(shotsOf(home.path(), "shooter-1"), QStringLiteral("5"));
        QCOMPARE(shotsOf(home.path(), "shooter-2"), QStringLiteral("3"));
        QCOMPARE(readValue(home.path(), QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("2"));

        // The run goes to its end on the operator's word, in the same two rows.
        QVERIFY2(again.click(QStringLiteral("simEndMatch")) && again.waitShown(QStringLiteral("simEndMatchDialog_EndMatch"))
                && again.click(QStringLiteral("simEndMatchDialog_EndMatch")),
            qPrintable(logTail(again)));
        QVERIFY2(waitUntil(
                     [&] {
                         return readValue(home.path(),
                                    QStringLiteral("SELECT COUNT(*) FROM sessions WHERE json_extract(academy_state_json, "
                                                   "'$.match_ended') = 1 AND academy_session_group_id = '%1'")
                                        .arg(group))
                             == QStringLiteral("2");
                     },
                     15000),
            qPrintable(logTail(again)));
        QCOMPARE(shotsOf(home.path(), "shooter-1"), QStringLiteral("5"));
        QVERIFY(again.closeAndWait());
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationRestartFromStart)
} // namespace tst_range_simulation_restart_from_start
#include "tst_range_simulation_restart_from_start.moc"
