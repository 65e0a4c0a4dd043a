/*
 * Runs the app once as a TV and shows two boards on it, the Top 8 and then the lane grid, fed by a
 * controller living in the test process. Both boards go through the same order: open the card, see
 * the empty state, wait until the controller knows the TV's role, route one score update, then
 * check the screen. The updates are handed straight to the controller's session object, so no
 * shooting lanes are needed.
 */
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "tests/e2e/tv_road_rig.h"
#include "tests/support/app_process.h"
#include "tests/support/discovery_responder.h"
#include "tests/support/event_loop.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::openTvSetup;
using tarvex::test::TvRoadController;
using tarvex::test::tvRoadTail;
using tarvex::test::waitUntil;

namespace
{

// The hall's controller on a loopback address of its own, so the TV's fixed port 11090 meets no
// other test's server.
const QString kBoardsRoadHost = QStringLiteral("127.0.0.61");

// The score follows from the lane number, so lane 3 gets 103.0 and no two lanes share a score.
Json boardsRoadLane(int lane)
{
    return Json { { "lane", lane }, { "shooter", "Shooter" }, { "eventType", "airRifle10m" }, { "status", "shooting" },
        { "score", 100.0 + lane }, { "shotCount", 2 },
        { "shots", Json::array({ Json { { "x", 0.5 }, { "y", 0.2 }, { "score", 10 }, { "decimalScore", 10.4 } } }) } };
}

// Unlike a lane, an entry carries its shooter under "name" and has no status; the caller chooses
// the score.
Json boardsRoadEntry(int lane, const char* name, double score)
{
    return Json { { "lane", lane }, { "name", name }, { "score", score }, { "eventType", "airRifle10m" },
        { "shotCount", 1 }, { "shots", Json::array({ Json { { "x", 0.1 }, { "y", 0.3 }, { "score", 10 }, { "decimalScore", 10.2 } } }) } };
}

} // namespace

class tst_TvLaneBoardsRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // From the start screen a TV picks the Top 8 board, then the grid of all lanes, each filled by the
    // controller's next score update.
    void aTvShowsTheTop8BoardAndTheLaneGridFromTheStartScreen()
    {
        // Declared before the app, so the controller and the home directory outlive it even when a
        // check fails and returns early.
        TvRoadController controller(kBoardsRoadHost, 12, "boards-road");
        QVERIFY(controller.listening);
        QTemporaryDir home;
        AppProcess app(home.path(), QStringLiteral("tarvex-tv-boards-") + QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(app.connectDriver());
        QVERIFY2(openTvSetup(app), qPrintable(tvRoadTail(app)));
        QVERIFY(app.click(QStringLiteral("tv_number_4")));
        QVERIFY(app.click(QStringLiteral("controllerManualToggle")));
        QVERIFY(app.waitShown(QStringLiteral("controllerManualField")));
        QVERIFY(app.type(QStringLiteral("controllerManualField"), kBoardsRoadHost));
        QVERIFY(app.click(QStringLiteral("controllerManualConnect")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_card_top8")), qPrintable(tvRoadTail(app)));

        QVERIFY(app.click(QStringLiteral("tv_card_top8")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_top8_board")), qPrintable(tvRoadTail(app)));
        QCOMPARE(app.text(QStringLiteral("tv_title")), QStringLiteral("TOP 8 — LIVE"));
        // Before any update even the first place is empty.
        QVERIFY(app.shown(QStringLiteral("empty_0")));
        // The screen can change before the controller has heard of the new role, so the update is
        // held back until it has.
        QVERIFY(waitUntil([&] { return controller.tvHasRole(tarvex::display_protocol::TvRole::top8); }));
        // The first array holds the lanes and the second the Top 8 entries, so only the second is
        // filled here. The entries come in falling score order, which differs from lane order:
        // lanes 3, 1, 2.
        controller.server->tvSessions().routeScoreUpdate(Json::array(),
            Json::array({ boardsRoadEntry(3, "Ada", 104.2), boardsRoadEntry(1, "Bea", 103.9),
                boardsRoadEntry(2, "Cleo", 101.0) }),
            QStringLiteral("10m Air Rifle Men"), false, 1, std::nullopt);
        // The title changes from the default to the event name once the update is in, so the
        // checks after it need no wait of their own.
        QVERIFY(waitUntil([&] { return app.text(QStringLiteral("tv_title")) == QLatin1String("10m Air Rifle Men"); }));
        // Three entries fill places 0 to 2, which makes place 3 the first one still empty.
        QVERIFY(!app.shown(QStringLiteral("empty_2")));
        QVERIFY(app.shown(QStringLiteral("empty_3")));

        // Going back leads to the cards again, so the second board is opened without connecting
        // anew.
        QVERIFY(app.click(QStringLiteral("tv_back")));
        QVERIFY(app.waitShown(QStringLiteral("tv_card_multiLane")));
        QVERIFY(app.click(QStringLiteral("tv_card_multiLane")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_grid_waiting")), qPrintable(tvRoadTail(app)));
        QVERIFY(waitUntil([&] { return controller.tvHasRole(tarvex::display_protocol::TvRole::multiLane); }));
        Json lanes = Json::array();
        // Leaves out lanes 5 and 8, so 10 of the 12 are sent. The chip must then read "Lanes 1–12
        // · 10", which a plain count up to the highest lane would get wrong.
        for (int lane = 1; lane <= 12; ++lane) {
            if (lane != 5 && lane != 8) {
                lanes.push_back(boardsRoadLane(lane));
            }
        }
        // The arrays swap roles here: the lanes are filled and the Top 8 entries stay empty.
        controller.server->tvSessions().routeScoreUpdate(
            lanes, Json::array(), QStringLiteral("10m Air Rifle Men"), false, 1, std::nullopt);
        QVERIFY(waitUntil([&] { return app.text(QStringLiteral("tv_lanes_chip")) == QStringLiteral("Lanes 1–12 · 10"); }));
        QVERIFY(app.shown(QStringLiteral("tv_lane_grid")));
        QVERIFY(!app.shown(QStringLiteral("tv_grid_waiting")));
        QVERIFY(app.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_TvLaneBoardsRoad)
#include "tst_tv_lane_boards_road.moc"
