/*
 * Runs the real program as a TV and checks what its operations monitor draws. The test holds a
 * display link server in its own process, starts the program as a child, and clicks through setup
 * until the TV dials that server by a typed address. Data then flows one way: the server
 * broadcasts JSON, and the test reads the resulting widget texts back over the program's driver
 * socket. The setup steps depend on each other's screens, so their order is fixed, and both pushes
 * wait until the server itself sees the TV in its role.
 */
#include "range/display_link/ws_server.h"
#include "tests/e2e/tv_road_rig.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::openTvSetup;
using tarvex::test::tvRoadTail;
using tarvex::test::waitUntil;

namespace
{

// A loopback address of its own, so the TV's fixed port 11090 meets no other test's server.
const QString kOpsRoadHost = QStringLiteral("127.0.0.103");

} // namespace

class tst_TvOperationsRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewTvShowsTheOperationsMonitorOfItsController()
    {
        tarvex::test::LogCapture log;
        tarvex::range::WsServer server(tarvex::test::tvRoadServerSettings(kOpsRoadHost));
        server.startWsServer();
        // The TV dials a fixed port, so the steps below make sense only if the server reports
        // exactly that one.
        QCOMPARE(server.port(), quint16(11090));
        QTemporaryDir home;
        // The fresh id keeps two runs from sharing a driver socket. Being declared after home and
        // server, app is destroyed first, so a failed check that returns early still ends the
        // program before its home folder goes.
        AppProcess app(home.path(),
            QStringLiteral("tarvex-tv-operations-") + QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(app.connectDriver());
        QVERIFY2(openTvSetup(app), qPrintable(tvRoadTail(app)));
        QVERIFY(app.click(QStringLiteral("tv_number_6")));
        QVERIFY(app.click(QStringLiteral("controllerManualToggle")));
        QVERIFY(app.waitShown(QStringLiteral("controllerManualField")));
        QVERIFY(app.type(QStringLiteral("controllerManualField"), kOpsRoadHost));
        QVERIFY(app.click(QStringLiteral("controllerManualConnect")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_card_operations")), qPrintable(tvRoadTail(app)));
        QVERIFY(app.click(QStringLiteral("tv_card_operations")));
        QVERIFY2(app.waitShown(QStringLiteral("tv_ops_waiting")), qPrintable(tvRoadTail(app)));
        QCOMPARE(
            app.text(QStringLiteral("tv_ops_waiting")), QStringLiteral("Waiting for operations data..."));
        // The waiting text comes from the program alone, so the server's view is checked too. The
        // count is tested before first(), which needs a non-empty list.
        QVERIFY(waitUntil([&] {
            return server.tvClientCount() == 1
                && server.tvClients().first()->role == tarvex::display_protocol::TvRole::operations;
        }));

        // This push has no recentEvents, so the monitor must leave its waiting state on a summary
        // alone and title the log with 0.
        server.broadcastOpsUpdate(Json { { "summary",
            Json { { "esp32Connected", 11 }, { "esp32Total", 12 }, { "displayConnected", 12 },
                { "displayTotal", 12 } } } });
        QVERIFY2(app.waitShown(QStringLiteral("tv_ops_count_targets")), qPrintable(tvRoadTail(app)));
        QCOMPARE(app.text(QStringLiteral("tv_ops_count_targets")), QStringLiteral("11/12"));
        QCOMPARE(app.text(QStringLiteral("tv_ops_count_displays")), QStringLiteral("12/12"));
        QCOMPARE(app.text(QStringLiteral("tv_ops_events_title")), QStringLiteral("EVENT LOG (0)"));
        QVERIFY(!app.shown(QStringLiteral("tv_ops_waiting")));

        // The next push carries the controller's event log: every row's time, lane and message are
        // whole at either window size (the program's layout watch judges the drawn rows).
        server.broadcastOpsUpdate(
            Json { { "summary", Json { { "esp32Connected", 12 }, { "esp32Total", 12 } } },
                { "recentEvents",
                    Json::array({ Json { { "ts", 1767448989000LL }, { "severity", "critical" }, { "lane", 3 },
                                      { "message", "Target disconnected" } },
                        Json { { "ts", 1767448990000LL }, { "lane", 112 }, { "message", "Shot recovered" } },
                        Json { { "ts", 1767448991000LL }, { "severity", "warning" },
                            { "message", "ACK missing" } } }) } });
        // The title going from 0 to 3 marks the second push as drawn, so the target count below
        // can be read without a wait of its own. Rows lacking a severity or a lane still count.
        QVERIFY2(waitUntil([&] {
            return app.text(QStringLiteral("tv_ops_events_title")) == QLatin1String("EVENT LOG (3)");
        }),
            qPrintable(tvRoadTail(app)));
        QCOMPARE(app.text(QStringLiteral("tv_ops_count_targets")), QStringLiteral("12/12"));
        QTest::qWait(300);
        QVERIFY(app.closeAndWait());
    }
};

TARVEX_TEST_MAIN(tst_TvOperationsRoad)
#include "tst_tv_operations_road.moc"
