#include "range_simulation_app.h"

#include "modes/range_simulation/academy_sim_state.h"

#include "tests/support/test_runner.h"

using namespace tarvex;

class TstRangeSimulationResumeFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::SimulationRun::end(); }

    // A run saved as incomplete opens again at its replayed time, as the saved simulations open it:
    // straight into the match, the real lane given back its stored shots, the same row going on.
    void aSavedRunResumesAtItsTimeWithItsStoredShots()
    {
        using namespace tarvex::test;
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Gil Ross" });
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        QVERIFY(waitUntil([&] { return lineup->targets().size() == 3; }, 15000));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddAll")));
        QVERIFY(waitUntil([&] { return !lineup->players().isEmpty(); }));
        QVERIFY(seatPlayer(app, lineup, 1, ids[0]));
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->targetIp.has_value(); }, 15000));
        const QString database
            = shell::ServiceLocator::instance().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        fakes.lane(1).sendShot(0.0, 0.0);
        fakes.lane(1).sendShot(1.5, 0.5);
        const QString storedShots = QStringLiteral("SELECT COUNT(*) FROM shots");
        QVERIFY(waitUntil([&] { return sqliteRead(database, storedShots) == QStringLiteral("2"); }));
        run.ticks->advance(600000);
        const simulation::SimulationLineup saved = live->bridge().lineup();
        const int firstGhost = live->bridge().ghostLanes().first();
        const qint64 ghostShotsAtSave = lanes.getLane(firstGhost)->matchShotCount;
        QVERIFY(ghostShotsAtSave > 0);
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simExitDialog_Saveasincomplete")));
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));
        QVERIFY(waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("paused"); }));

        // What the saved simulations read from the row.
        const Json state = simulation::readSimStateJson(
            sqliteRead(database, QStringLiteral("SELECT academy_state_json FROM sessions")));
        simulation::SimResumeContext resume;
        resume.groupId = QString::fromStdString(state.value("group_id", std::string()));
        resume.playerSessions = simulation::simStatePairs(state, "real_player_session_ids");
        const qint64 elapsed = state.value("elapsed_ms", qint64(0));
        QCOMPARE(elapsed, qint64(600000));
        {
            LogCapture log;
            nav->push(new simulation::ChampionshipSimLiveScreen(saved, resume, nullptr, elapsed));
            live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
            QVERIFY(live != nullptr);
            QVERIFY(waitUntil([&] {
                return shell::SnackBarMessenger::of(live) != nullptr
                    && shell::SnackBarMessenger::of(live)->currentText()
                    == QStringLiteral("Resumed from saved match — 1 lane restored.");
            }));
            QVERIFY(log.contains(QStringLiteral("[AcademyResumeLoader] Hydrated 1/1 lanes")));
        }
        QCOMPARE(live->clock().phase(), simulation::AcademyPhase::match);
        QCOMPARE(live->clock().elapsedMs(), qint64(600000));
        QVERIFY(!pushButton(live, QStringLiteral("simStartSighters"))->isVisible());
        QCOMPARE(text(live, QStringLiteral("simStatusBar")), QStringLiteral("Live"));
        QCOMPARE(lanes.getLane(1)->matchShotCount, qint64(2));
        QCOMPARE(lanes.getLane(firstGhost)->matchShotCount, ghostShotsAtSave);
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        QCOMPARE(live->persistence()->groupId(), resume.groupId);

        // The same row goes on: a new shot lands in it and the next snapshot says running.
        fakes.lane(1).sendShot(-1.0, 0.5);
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->matchShotCount == 3; }));
        QVERIFY(waitUntil([&] { return sqliteRead(database, storedShots) == QStringLiteral("3"); }));
        run.ticks->advance(30000);
        QVERIFY(waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("running"); }));
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("1"));
        // The replayed time goes on from the saved one (the snapshot may land a replay tick early).
        const qint64 snapshotElapsed = sqliteRead(
            database, QStringLiteral("SELECT json_extract(academy_state_json, '$.elapsed_ms') FROM sessions"))
                                           .toLongLong();
        QVERIFY2(snapshotElapsed > 620000 && snapshotElapsed <= 630000,
            qPrintable(QString::number(snapshotElapsed)));
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simExitDialog_Discardrun")));
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));
        QVERIFY(waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("abandoned"); }));
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationResumeFromStart)
#include "tst_range_simulation_resume_from_start.moc"
