#include "range_simulation_app.h"

#include "modes/range_simulation/academy_sim_state.h"
#include "modes/range_simulation/ui/championship_sim_load_screen.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QProcess>

namespace tst_range_simulation_resume_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

class TstRangeSimulationResumeFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::SimulationRun::end(); }

    // A run saved as incomplete is listed among the saved simulations and opens again from there at
    // its replayed time: straight into the match, the real lane given back its stored shots, the
    // same row going on.
    void aSavedRunResumesAtItsTimeWithItsStoredShots()
    {
        using namespace tarvex::test;
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Gil Ross" });
        simulation::ChampionshipSimLineupScreen* lineup = nullptr;
        auto* live = startRunWithShooterOnLane1(app, nav, ids[0], &lineup);
        QVERIFY(live != nullptr);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        const QString database
            = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        fakes.lane(1).sendShot(0.0, 0.0);
        fakes.lane(1).sendShot(1.5, 0.5);
        const QString storedShots = QStringLiteral("SELECT COUNT(*) FROM shots");
        QVERIFY(waitUntil([&] { return sqliteRead(database, storedShots) == QStringLiteral("2"); }));
        run.ticks->advance(600000);
        // The resumed run seats only the lanes that had a shooter, so its ghosts may sit on other
        // numbers: the whole field's shots are what must match.
        const auto ghostShots = [&] {
            qint64 shots = 0;
            for (int lane : live->bridge().ghostLanes()) {
                shots += lanes.getLane(lane)->matchShotCount;
            }
            return shots;
        };
        const qint64 ghostShotsAtSave = ghostShots();
        QVERIFY(ghostShotsAtSave > 0);
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simExitDialog_Saveasincomplete")));
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));
        QVERIFY(waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("paused"); }));

        const Json state = simulation::readSimStateJson(
            sqliteRead(database, QStringLiteral("SELECT academy_state_json FROM sessions")));
        const QString groupId = QString::fromStdString(state.value("group_id", std::string()));
        QVERIFY(!groupId.isEmpty());

        // Back to the chooser and into the saved simulations, as the operator walks it.
        while (qobject_cast<simulation::RangeSimulationChooserScreen*>(nav->top()) == nullptr && nav->pop()) {
        }
        QVERIFY(qobject_cast<simulation::RangeSimulationChooserScreen*>(nav->top()) != nullptr);
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simLoadPast")));
        auto* load = qobject_cast<simulation::ChampionshipSimLoadScreen*>(nav->top());
        QVERIFY(load != nullptr);
        QVERIFY(waitUntil([&] { return !load->isLoading(); }));
        QCOMPARE(load->entries().size(), 1);
        const QString card = QStringLiteral("simLoadCard_") + groupId;
        QVERIFY(pushButton(load, card) != nullptr);
        QCOMPARE(text(pushButton(load, card), QStringLiteral("simLoadCardTitle")), QStringLiteral("arw_yog_q"));
        QCOMPARE(text(pushButton(load, card), QStringLiteral("simLoadCardChip")), QStringLiteral("RESUME"));
        const QString detail = text(pushButton(load, card), QStringLiteral("simLoadCardDetail"));
        QVERIFY2(detail.startsWith(QStringLiteral("1 player • 10:00 elapsed • 20")), qPrintable(detail));
        QVERIFY(clickWhenShown(load, card));
        QWidget* question = shownOverlayContent(app.window, QStringLiteral("simResumeDialog"));
        QVERIFY(question != nullptr);
        QCOMPARE(text(question, QStringLiteral("simResumeText")),
            QStringLiteral("Pick up where you left off at 10:00? The ghost field will fast-forward to that point "
                           "and continue firing from there."));
        {
            LogCapture log;
            QVERIFY(clickWhenShown(question, QStringLiteral("simResumeConfirm")));
            QVERIFY(waitUntil(
                [&] { return qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top()) != nullptr; }));
            live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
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
        QCOMPARE(ghostShots(), ghostShotsAtSave);
        // The resumed lane still names the target linked on it, so its commands reach that target.
        QVERIFY(waitUntil([&] {
            return lanes.getLane(1)->targetIp
                == target::hostPortLabel(QStringLiteral("127.0.0.2"), fakes.lane(1).port());
        }));
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        QCOMPARE(live->persistence()->groupId(), groupId);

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
        QVERIFY(clickWhenShown(&app.window, QStringLiteral("simExitDialog_Discardrun")));
        QVERIFY(waitUntil([&] { return nav->top() == load; }));
        QVERIFY(waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("abandoned"); }));

        // An abandoned run is still offered for resume, but not once its event has left the catalogue.
        QCOMPARE(QProcess::execute(QStringLiteral("sqlite3"),
                     { database, QStringLiteral("UPDATE sessions SET simSourceRef = 'gone_event'") }),
            0);
        QVERIFY(nav->pop());
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simLoadPast")));
        load = qobject_cast<simulation::ChampionshipSimLoadScreen*>(nav->top());
        QVERIFY(load != nullptr);
        QVERIFY(waitUntil([&] { return !load->isLoading(); }));
        QVERIFY(pushButton(load, card) != nullptr);
        QCOMPARE(text(pushButton(load, card), QStringLiteral("simLoadCardChip")), QStringLiteral("RESUME"));
        QVERIFY(clickWhenShown(load, card));
        question = shownOverlayContent(app.window, QStringLiteral("simResumeDialog"));
        QVERIFY(question != nullptr);
        QVERIFY(clickWhenShown(question, QStringLiteral("simResumeConfirm")));
        QVERIFY(waitUntil([&] {
            return shell::SnackBarMessenger::of(load)->currentText()
                == QStringLiteral("Event gone_event is no longer in the catalog.");
        }));
        QCOMPARE(nav->top(), load);
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationResumeFromStart)
} // namespace tst_range_simulation_resume_from_start
#include "tst_range_simulation_resume_from_start.moc"
