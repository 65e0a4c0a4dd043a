#include "competition/finals/finals_session_service.h"
#include "range/display_link/controller_display_link.h"

#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/tv_test_client.h"
#include "tests/support/test_runner.h"

#include "finals_range_rig.h"

using namespace tarvex;
using namespace tarvex::range;
using namespace tarvex::range::finals_test;

namespace
{

constexpr int kWatchedLane = 3;

// The last frame of a type that satisfies the check, waited for.
bool lastFrameHolds(const test::TvTestClient& tv, const QString& type, const std::function<bool(const Json&)>& check)
{
    return test::waitUntil([&] {
        const QList<Json> frames = tv.framesOfType(type);
        return !frames.isEmpty() && check(frames.last());
    });
}

const Json* gridRowOf(const Json& grid, int lane)
{
    for (const Json& row : grid["lanes"]) {
        if (row.value("lane", 0) == lane) {
            return &row;
        }
    }
    return nullptr;
}

const Json* rankingOf(const Json& board, int lane)
{
    for (const Json& row : board["rankings"]) {
        if (row.value("lane", 0) == lane) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// The TV lane views during a final: between the windows the targets go back to sighter firing, but the
// finalists are in the match, so the views count and name their match shots.
class tst_FinalsTvLaneViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laneViewsFollowTheFinalsStageBetweenWindows()
    {
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        const quint16 port = rig.link->server().port();
        test::TvTestClient single(QStringLiteral("tv-single"));
        test::TvTestClient grid(QStringLiteral("tv-grid"));
        test::TvTestClient board(QStringLiteral("tv-board"));
        QVERIFY(single.open(port) && grid.open(port) && board.open(port));
        single.hello(0, QStringLiteral("singleLane"), Json { { "lane", kWatchedLane } });
        grid.hello(0, QStringLiteral("multiLane"));
        board.hello(0, QStringLiteral("leaderboard"));
        for (test::TvTestClient* tv : { &single, &grid, &board }) {
            QVERIFY(tv->waitForType(QStringLiteral("role_assigned")) >= 0);
        }

        // The sighting stage reads as sighting.
        QVERIFY(intoSeriesOne(rig));
        QVERIFY(rig.fireArmed());
        // Series 1 shot out: the window closed and the targets are back to sighter firing.
        for (int i = 1; i < 5; ++i) {
            QVERIFY(rig.fireArmed());
        }
        QVERIFY(rig.state().armedLanes.isEmpty());
        QVERIFY(rig.lanesIn({ kWatchedLane }, training::MatchPhase::sighting));
        // Whatever refreshes the boards next (another lane, a TV joining) shows the lanes as they are now.
        rig.link->scoreboard()->refreshScoreboard();
        const double total = 5 * laneScore(kWatchedLane);

        QVERIFY2(lastFrameHolds(single, QStringLiteral("lane_focus_data"),
                     [](const Json& focus) {
                         return focus.value("phase", std::string()) == "MATCH"
                             && focus["matchShots"].size() == 5;
                     }),
            single.framesOfType(QStringLiteral("lane_focus_data")).isEmpty()
                ? "no lane_focus_data"
                : single.framesOfType(QStringLiteral("lane_focus_data")).last().dump().c_str());
        const Json focus = single.framesOfType(QStringLiteral("lane_focus_data")).last();
        QVERIFY(std::abs(focus.value("score", 0.0) - total) < 0.001);

        QVERIFY(lastFrameHolds(grid, QStringLiteral("grid_data"), [](const Json& frame) {
            const Json* row = gridRowOf(frame, kWatchedLane);
            return row != nullptr && !row->value("isSighting", true) && (*row)["shots"].size() == 5;
        }));
        const Json lastGrid = grid.framesOfType(QStringLiteral("grid_data")).last();
        const Json* row = gridRowOf(lastGrid, kWatchedLane);
        QVERIFY(std::abs(row->value("lastShot", 0.0) - laneScore(kWatchedLane)) < 0.001);

        QVERIFY(lastFrameHolds(board, QStringLiteral("leaderboard_data"), [](const Json& frame) {
            const Json* ranking = rankingOf(frame, kWatchedLane);
            return ranking != nullptr && ranking->value("shotCount", 0) == 5;
        }));

        // The next window and the one after it go on counting the match.
        rig.session->confirmWindow();
        rig.session->sendFinalsCommand(finals::FinalsCommand::nextStage);
        QVERIFY(rig.fireArmed());
        QVERIFY(lastFrameHolds(single, QStringLiteral("lane_focus_data"), [](const Json& frame) {
            return frame.value("phase", std::string()) == "MATCH" && frame["matchShots"].size() == 6;
        }));
    }
};

TARVEX_TEST_MAIN(tst_FinalsTvLaneViews)
#include "tst_finals_tv_lane_views.moc"
