#include "range_simulation_app.h"

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_range_simulation_exits_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

class TstRangeSimulationExitsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    void leavingSavesOrDiscardsAndANaturalEndCompletes()
    {
        using namespace tarvex::shell;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        const std::shared_ptr<simulation::ManualSimTickSource>& ticks = run.ticks;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Dee Holt" });
        auto* lineup = openWomenRifleLineup(app, nav, QStringLiteral("arw_yog_q"));
        QVERIFY(lineup != nullptr);
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupAddManual")));
        QVERIFY(test::waitUntil([&] { return !lineup->players().isEmpty(); }));
        QVERIFY(seatPlayer(app, lineup, 1, ids[0]));
        const QString database = tarvex::test::registry().lookup<storage::DatabaseHelper>()->databasePath();
        range::LaneManager& laneManager = range::runningControllerService()->lanes();

        // Back during sighters offers only Cancel and Discard, and discarding leaves no row and no lane.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        auto* live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QCOMPARE(text(live, QStringLiteral("simExitDialogTitle")), QStringLiteral("Exit sighters?"));
        QVERIFY(pushButton(live, QStringLiteral("simExitDialog_Saveasincomplete")) == nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simExitDialog_Discardrun")));
        QVERIFY(test::waitUntil([&] { return nav->top() == lineup; }));
        QCOMPARE(test::sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions")), QStringLiteral("0"));
        QCOMPARE(laneManager.laneCount(), 0);

        // Save as incomplete: every row paused, the screen closed, the lanes gone.
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(test::waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("running"); }));
        ticks->advance(120000);
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QCOMPARE(text(live, QStringLiteral("simExitDialogTitle")), QStringLiteral("Exit live match?"));
        QCOMPARE(text(live, QStringLiteral("simExitDialogText")),
            QStringLiteral("Match in progress (02:00 elapsed). Save your spot so you can resume later, or discard everything."));
        QVERIFY(clickWhenShown(live, QStringLiteral("simExitDialog_Saveasincomplete")));
        QVERIFY(test::waitUntil([&] { return nav->top() == lineup; }));
        QVERIFY(test::waitUntil([&] { return rowsWithStatus(database) == QStringLiteral("paused"); }));
        QCOMPARE(laneManager.laneCount(), 0);

        // A natural end: every ghost fired or the time is up; the snapshot says "completed".
        QVERIFY(clickWhenShown(lineup, QStringLiteral("lineupStartMatch")));
        live = qobject_cast<simulation::ChampionshipSimLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(test::waitUntil([&] {
            return test::sqliteRead(database, QStringLiteral("SELECT COUNT(DISTINCT academy_session_group_id) FROM sessions"))
                == QStringLiteral("2");
        }));
        ticks->advance(simulation::SimulationClock::limitMsFor(live->bridge().lineup().event) + 2000);
        QVERIFY(live->clock().matchEnded());
        QVERIFY(live->clock().reachedNaturalEnd());
        const QString group = live->persistence()->groupId();
        QVERIFY(test::waitUntil([&]() -> bool {
            return test::sqliteRead(database, QStringLiteral("SELECT group_concat(DISTINCT json_extract(academy_state_json, "
                                                             "'$.operator_status')) FROM sessions WHERE "
                                                             "academy_session_group_id = '%1'")
                                                  .arg(group))
                == QStringLiteral("completed");
        }));
        // The documents are offered first; put off, the run stays frozen.
        QWidget* offer = nullptr;
        QVERIFY(test::waitUntil([&] {
            return (offer = test::shownOverlayContent(app.window, QStringLiteral("simMatchCompleteDialog"))) != nullptr;
        }));
        QCOMPARE(text(offer, QStringLiteral("simMatchCompleteTitle")), QStringLiteral("Match Complete"));
        QVERIFY(clickWhenShown(offer, QStringLiteral("simMatchLater")));
        QVERIFY(test::waitUntil([&] {
            return SnackBarMessenger::of(live) != nullptr
                && SnackBarMessenger::of(live)->currentText()
                == QStringLiteral("Match frozen. Export later from Past Matches → Review.");
        }));
        QCOMPARE(SnackBarMessenger::of(live)->durationMs(), 4000);
        QVERIFY(clickWhenShown(live, QStringLiteral("simLiveBack")));
        QVERIFY(test::waitUntil([&] { return nav->top() == lineup; }));
    }
};

TARVEX_TEST_MAIN(TstRangeSimulationExitsFromStart)
} // namespace tst_range_simulation_exits_from_start
#include "tst_range_simulation_exits_from_start.moc"
