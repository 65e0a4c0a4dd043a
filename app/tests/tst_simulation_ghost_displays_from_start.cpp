/*
 * Runs a simulation with one player on lane 1 who never fires, and compares the ghosts' match
 * shots as three sides see them: the controller's lanes, a TV client and a tablet client on the
 * first ghost lane. Both clients connect before the match starts, so no shot can precede them. The
 * count on the lanes, read after the last clock step, is the figure that both displays have to
 * reach.
 */
#include "range_simulation_app.h"

#include "range/display_link/lane_display_registry.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/tv_test_client.h"

#include "tests/support/test_runner.h"

namespace tst_simulation_ghost_displays_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// The match shots of the ghost lanes on the latest leaderboard a TV received; -1 before one.
qint64 ghostShotsOnBoard(const QList<Json>& frames, int firstGhostLane)
{
    // Boards carry totals, so each one restarts the sum and the last one wins: ghosts at 3 and 2,
    // then at 4 and 3, give 7 and not 12. Other messages leave the last total standing.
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

// Each message is one shot, so here the count runs over all frames. A frame without a lane reads
// as lane 0 and isn't counted.
int shotMessagesFrom(const QList<Json>& frames, int firstGhostLane)
{
    int count = 0;
    for (const Json& frame : frames) {
        if (frame.value("type", std::string()) == "shot" && frame.value("lane", 0) >= firstGhostLane) {
            ++count;
        }
    }
    return count;
}

} // namespace

class TstSimulationGhostDisplaysFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        SimulationRun::end();
    }

    // While no real shooter fires, the ghosts' shots still reach the range's TV (as shots and on
    // a board that moves with them) and a ghost lane's display (as that lane's shots, in order).
    void theGhostsShotsReachTheTvsAndTheGhostLanesDisplays()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Lia Wren" });
        auto* live = startRunWithShooterOnLane1(app, nav, ids[0]);
        QVERIFY(live != nullptr);
        // Both counting helpers take every lane from this number up as a ghost, which relies on
        // the ghosts being numbered after the real lanes.
        const int firstGhost = live->bridge().ghostLanes().first();
        range::LaneManager& lanes = range::runningControllerService()->lanes();

        range::ControllerDisplayLink* link = range::runningDisplayLink();
        QVERIFY(link != nullptr);
        // The clients need a real port to open, and 0 means there is none yet.
        QVERIFY(waitUntil([&] { return link->isWired() && link->server().port() != 0; }));
        TvTestClient tv(QStringLiteral("tv-ghosts"), QStringLiteral("Hall"));
        QVERIFY(tv.open(link->server().port()));
        tv.hello(1, QStringLiteral("leaderboard"));
        LaneTabletClient tablet(firstGhost, QStringLiteral("tablet-ghost"));
        QVERIFY(tablet.open(link->server().port()));
        tablet.hello();
        // The tablet has to be known on its lane before any shot is fired, as its count must match
        // exactly at the end.
        QVERIFY(waitUntil([&] { return link->registry()->hasClientsOnLane(firstGhost); }));

        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        // Ten steps of 60000 rather than one of 600000, with the waiting events handled after
        // each.
        for (int minute = 1; minute <= 10; ++minute) {
            run.ticks->advance(60000);
            QCoreApplication::processEvents();
        }
        const auto ghostShots = [&] {
            qint64 shots = 0;
            for (int lane : live->bridge().ghostLanes()) {
                shots += lanes.getLane(lane)->matchShotCount;
            }
            return shots;
        };
        const qint64 fired = ghostShots();
        // Without this, a run in which no ghost fired could pass the comparisons below with zeros.
        QVERIFY(fired > 0);
        QCOMPARE(lanes.getLane(1)->matchShotCount, qint64(0));
        // The board may trail the lanes, so it is polled until its total catches up; on a timeout
        // the message shows both figures.
        QVERIFY2(waitUntil([&] { return ghostShotsOnBoard(tv.frames(), firstGhost) == fired; }, 10000),
            qPrintable(QStringLiteral("%1 of %2").arg(ghostShotsOnBoard(tv.frames(), firstGhost)).arg(fired)));
        // An exact match, so a shot sent twice fails just as a lost one does.
        QCOMPARE(shotMessagesFrom(tv.frames(), firstGhost), static_cast<int>(fired));
        // The tablet stands for a single lane, so it is measured against that lane's count and not
        // the sum of all ghosts.
        const int onLane = static_cast<int>(lanes.getLane(firstGhost)->matchShotCount);
        QVERIFY(onLane > 0);
        QVERIFY2(waitUntil([&] { return tablet.acceptedShots().size() == onLane; }),
            qPrintable(QStringLiteral("%1 of %2").arg(tablet.acceptedShots().size()).arg(onLane)));
    }
};

TARVEX_TEST_MAIN(TstSimulationGhostDisplaysFromStart)
} // namespace tst_simulation_ghost_displays_from_start
#include "tst_simulation_ghost_displays_from_start.moc"
