#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "tests/support/app_process.h"
#include "tests/support/discovery_responder.h"
#include "tests/support/event_loop.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::waitUntil;

namespace
{

// The hall's controller on a loopback address of its own, so the TV's fixed port 11090 meets no
// other test's server.
const QString kBoardsRoadHost = QStringLiteral("127.0.0.61");

QString boardsRoadTail(AppProcess& app)
{
    const QStringList lines = app.logLines();
    QStringList tail;
    for (const QString& line : lines.mid(std::max<qsizetype>(0, lines.size() - 10))) {
        tail.append(line.left(140));
    }
    return tail.join(QLatin1Char('\n'));
}

struct BoardsRoadController {
    BoardsRoadController()
    {
        tarvex::range::WsServerSettings settings;
        settings.bindAddress = QHostAddress(kBoardsRoadHost);
        settings.port = 11090;
        settings.discoveryPort = 0;
        server = std::make_unique<tarvex::range::WsServer>(settings);
        server->startWsServer();
        responder.setReply(QByteArray::fromStdString(Json { { "TX_TV_WELCOME", true },
            { "controllerName", "Hall Controller" }, { "hostName", "hall" }, { "activity", "Idle" },
            { "laneCount", 12 }, { "wsPort", 11090 }, { "ip", kBoardsRoadHost.toStdString() },
            { "sessionId", "boards-road" } }.dump()));
        listening = server->port() == 11090 && responder.listen(11091, kBoardsRoadHost);
    }

    bool tvHasRole(tarvex::tv::TvRole role) const
    {
        const auto tvs = server->tvClients();
        return tvs.size() == 1 && tvs.first()->role == role;
    }

    std::unique_ptr<tarvex::range::WsServer> server;
    tarvex::test::DiscoveryResponder responder;
    bool listening = false;
};

Json boardsRoadLane(int lane)
{
    return Json { { "lane", lane }, { "shooter", "Shooter" }, { "eventType", "airRifle10m" }, { "status", "shooting" },
        { "score", 100.0 + lane }, { "shotCount", 2 },
        { "shots", Json::array({ Json { { "x", 0.5 }, { "y", 0.2 }, { "score", 10 }, { "decimalScore", 10.4 } } }) } };
}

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
        BoardsRoadController controller;
        QVERIFY(controller.listening);
        QTemporaryDir home;
        AppProcess app(home.path(), QStringLiteral("tarvex-tv-boards-") + QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(app.connectDriver());
        QVERIFY(app.waitShown(QStringLiteral("doorChooserDoor1")));
        QVERIFY(app.click(QStringLiteral("doorChooserDoor1")));
        QVERIFY(app.waitShown(QStringLiteral("roleCard2")));
        QVERIFY(app.click(QStringLiteral("roleCard2")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_setup_title")), qPrintable(boardsRoadTail(app)));
        QVERIFY(app.click(QStringLiteral("tv_number_4")));
        QVERIFY(app.click(QStringLiteral("controllerManualToggle")));
        QVERIFY(app.waitShown(QStringLiteral("controllerManualField")));
        QVERIFY(app.type(QStringLiteral("controllerManualField"), kBoardsRoadHost));
        QVERIFY(app.click(QStringLiteral("controllerManualConnect")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_card_top8")), qPrintable(boardsRoadTail(app)));

        QVERIFY(app.click(QStringLiteral("tv_card_top8")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_top8_board")), qPrintable(boardsRoadTail(app)));
        QCOMPARE(app.text(QStringLiteral("tv_title")), QStringLiteral("TOP 8 — LIVE"));
        QVERIFY(app.shown(QStringLiteral("empty_0")));
        QVERIFY(waitUntil([&] { return controller.tvHasRole(tarvex::tv::TvRole::top8); }));
        controller.server->tvSessions().routeScoreUpdate(Json::array(),
            Json::array({ boardsRoadEntry(3, "Ada", 104.2), boardsRoadEntry(1, "Bea", 103.9),
                boardsRoadEntry(2, "Cleo", 101.0) }),
            QStringLiteral("10m Air Rifle Men"), false, 1, std::nullopt);
        QVERIFY(waitUntil([&] { return app.text(QStringLiteral("tv_title")) == QLatin1String("10m Air Rifle Men"); }));
        QVERIFY(!app.shown(QStringLiteral("empty_2")));
        QVERIFY(app.shown(QStringLiteral("empty_3")));

        QVERIFY(app.click(QStringLiteral("tv_back")));
        QVERIFY(app.waitShown(QStringLiteral("tv_card_multiLane")));
        QVERIFY(app.click(QStringLiteral("tv_card_multiLane")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_grid_waiting")), qPrintable(boardsRoadTail(app)));
        QVERIFY(waitUntil([&] { return controller.tvHasRole(tarvex::tv::TvRole::multiLane); }));
        Json lanes = Json::array();
        for (int lane = 1; lane <= 12; ++lane) {
            if (lane != 5 && lane != 8) {
                lanes.push_back(boardsRoadLane(lane));
            }
        }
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
