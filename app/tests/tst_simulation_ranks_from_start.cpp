/*
 * Checks that a TV connected to the range receives a leaderboard ordered by whole-ring totals
 * during a pistol simulation. The test walks through the setup to an integer-scored event,
 * connects a test TV client before the match starts, fires one real shot and waits for a board
 * containing that shot and the full field. It then walks the rows in pairs, comparing both the
 * integer and the decimal totals that each row carries.
 */
#include "range_simulation_app.h"

#include "tests/support/tv_test_client.h"

#include "tests/support/test_runner.h"

namespace tst_simulation_ranks_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// The rankings of the latest leaderboard a TV received; empty before one.
Json latestRankings(const QList<Json>& frames)
{
    // Starts as an empty array, so callers can loop over it and take its size before any board has
    // come. Later frames overwrite earlier ones, and a frame of another type or without a rankings
    // array leaves the last good board in place.
    Json rankings = Json::array();
    for (const Json& frame : frames) {
        if (frame.value("type", std::string()) == "leaderboard_data" && frame.contains("rankings")
            && frame["rankings"].is_array()) {
            rankings = frame["rankings"];
        }
    }
    return rankings;
}

} // namespace

class TstSimulationRanksFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Called by Qt Test after the test function, also when a failed check has made it return
    // early.
    void cleanup()
    {
        SimulationRun::end();
    }

    // A pistol qualification scores whole rings: the range's TVs rank its field by the integer
    // total, as the run's own standings do, although each lane also carries its decimal total.
    void theTvsRankAnIntegerEventByItsIntegerTotals()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes;
        const QStringList ids = makePlayers({ "Kim Lowe" });
        QVERIFY(openSimulationChooser(app, nav));
        QVERIFY(clickWhenShown(nav->top(), QStringLiteral("simCardChampionship")));
        QWidget* setup = nav->top();
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Women")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("simChoice_Pistol")));
        QVERIFY(clickWhenShown(setup, QStringLiteral("simCompetitionRow_apw_yog_q")));
        auto* lineup = qobject_cast<simulation::ChampionshipSimLineupScreen*>(nav->top());
        QVERIFY(lineup != nullptr);
        auto* live = startRunOnLineupWithShooterOnLane1(app, nav, lineup, ids[0]);
        QVERIFY(live != nullptr);
        // The premise of the whole test: on an event scored in decimals, the integer order would
        // not be the one to expect.
        QVERIFY(!live->bridge().lineup().event.decimalScoring);

        range::ControllerDisplayLink* link = range::runningDisplayLink();
        QVERIFY(link != nullptr);
        // Port 0 means the server is not listening yet, so the client has to wait for a real port
        // as well as for the wiring.
        QVERIFY(waitUntil([&] { return link->isWired() && link->server().port() != 0; }));
        TvTestClient tv(QStringLiteral("tv-ranks"), QStringLiteral("Hall"));
        QVERIFY(tv.open(link->server().port()));
        tv.hello(1, QStringLiteral("leaderboard"));
        QVERIFY(clickWhenShown(live, QStringLiteral("simStartSighters")));
        QVERIFY(clickWhenShown(live, QStringLiteral("simSkipToMatch")));
        QVERIFY(waitUntil([&] { return live->persistence()->registeredLanes() == QList<int> { 1 }; }));
        // Half an hour, 1,800,000 ms, passes in the run before the real lane fires its first match
        // shot.
        run.ticks->advance(30 * 60 * 1000);
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        fakes.lane(1).sendShot(0.0, 0.0);
        QVERIFY(waitUntil([&] { return lanes.getLane(1)->matchShotCount == 1; }, 15000));
        const int ghosts = static_cast<int>(live->bridge().ghostLanes().size());
        // The board that follows the real shot, with the whole field on it.
        QVERIFY(waitUntil([&] {
            // A board sent before the shot, or one still lacking some of the field, gives false
            // and the wait goes on. With 40 ghosts, for instance, the board must have 41 rows, one
            // of them lane 1 with a shot count of 1.
            const Json rankings = latestRankings(tv.frames());
            for (const Json& row : rankings) {
                if (row.value("lane", 0) == 1 && row.value("shotCount", qint64(0)) == 1) {
                    return static_cast<int>(rankings.size()) == ghosts + 1;
                }
            }
            return false;
        }, 15000));
        const Json rankings = latestRankings(tv.frames());
        bool decimalOrderDiffers = false;
        for (std::size_t i = 0; i < rankings.size(); ++i) {
            // Ranks run 1, 2, 3 without gaps or repeats, so rows with equal totals still get
            // different ranks.
            QCOMPARE(rankings[i].value("rank", 0), static_cast<int>(i) + 1);
            // The fallback is true, so a row that lacks the key fails instead of passing by
            // default.
            QCOMPARE(rankings[i].value("useDecimal", true), false);
            if (i == 0) {
                continue;
            }
            const qint64 above = rankings[i - 1].value("scoreInt", qint64(0));
            const qint64 below = rankings[i].value("scoreInt", qint64(0));
            // Equal totals are allowed; a lower row may tie with the one above but not beat it.
            QVERIFY2(above >= below,
                qPrintable(QStringLiteral("rank %1 has %2, rank %3 has %4").arg(i).arg(above).arg(i + 1).arg(below)));
            // Set once any neighbours run the other way in decimals. A row with 95 and 97.2 above
            // one with 94 and 98.0 sets it, since 97.2 is below 98.0; a tie on the integer with
            // the higher decimal underneath does so too.
            decimalOrderDiffers = decimalOrderDiffers
                || rankings[i - 1].value("score", 0.0) < rankings[i].value("score", 0.0);
        }
        // The field has neighbours whose decimal totals run the other way: the order shown is the
        // integer one, not the decimal one.
        QVERIFY(decimalOrderDiffers);
    }
};

TARVEX_TEST_MAIN(TstSimulationRanksFromStart)
} // namespace tst_simulation_ranks_from_start
#include "tst_simulation_ranks_from_start.moc"
