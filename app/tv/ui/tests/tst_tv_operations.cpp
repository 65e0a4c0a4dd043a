/*
 * Takes a real TV main screen to the operations monitor, pushes dashboards to it from a real
 * server on loopback, and checks the texts, colours and marks it shows. OperationsTv holds both
 * ends: open() walks through the setup screen and the view chooser, and push() sends one update
 * and returns when the view shows exactly that. open() has to succeed before push(), view() or
 * monitor() are used. The later tests break the link, change the role or rotate the views, and
 * check when the old dashboard stays and when the monitor waits for a new one.
 */
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_main.h"
#include "tv/ui/tv_operations_monitor.h"
#include "tv/ui/tv_operations_view.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_view_chooser.h"

#include "range/display_link/tv_client.h"
#include "range/display_link/ws_server.h"
#include "range/ops/ops_log.h"
#include "shell/ui/readable_text.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"
#include "tests/support/window_contrast.h"
#include "tv/ui/tv_ui_kit.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::test::waitUntil;

namespace
{

// Status colours as the monitor paints them: green for a complete device row.
const QColor kOpsGreen(0x3F, 0xB9, 0x50);
// For a device row with something missing, and for warnings in the event log.
const QColor kOpsAmber(0xD2, 0x99, 0x22);
// The quiet grey, lifted to read on the cards.
const QColor kOpsGrey = tarvex::shell::readableInkOn(QColor(0x6E, 0x76, 0x81), tv_colours::surface);
// Critical entries, in the alerts and in the event log alike.
const QColor kOpsRed(0xF8, 0x51, 0x49);
// Warnings in the alerts card; the same severity in the event log is amber, so the two must not be
// merged.
const QColor kOpsOrange(0xFF, 0x98, 0x00);

// Port 0 takes any free port. A test that restarts the server passes the earlier port instead, so
// that the TV's retries reach the new one.
tarvex::range::WsServerSettings opsLoopbackServer(quint16 port = 0)
{
    tarvex::range::WsServerSettings settings;
    settings.bindAddress = QHostAddress::LocalHost;
    settings.port = port;
    settings.discoveryPort = 0;
    return settings;
}

// The real display link server on loopback and a TV, in a window of its own, that a user has
// taken through the setup screen and the view chooser to the operations monitor.
struct OperationsTv {
    explicit OperationsTv(quint16 port = 0)
        : server(std::make_unique<tarvex::range::WsServer>(opsLoopbackServer(port)))
    {
        server->startWsServer();
        TvMainSettings settings;
        // Read after the start, when the port picked by the system is known.
        settings.controllerPort = server->port();
        settings.link.pingIntervalMs = 200;
        settings.link.watchdogIntervalMs = 100;
        // Retries start at 40 ms and are capped at 200 ms, so a restarted server is found quickly.
        settings.link.reconnectBaseMs = 40;
        settings.link.reconnectCapMs = 200;
        settings.handshakeRoundMs = 10;
        // One second of the TV lasts 40 ms; playlist steps are measured in these.
        settings.secondMs = 40;
        settings.fullScreen = false;
        // Inside the test home, so each test starts with no stored number or role and the user's
        // own settings stay untouched.
        settings.preferencesPath = home.filePath(QStringLiteral("tv.ini"));
        window.resize(1280, 800);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        main = new TvMain(settings, &window);
        column->addWidget(main);
        window.show();
    }
    ~OperationsTv()
    {
        // Null when a test has dropped the server and ended before making a new one.
        if (server) {
            server->stopWsServer();
        }
    }

    // Gives false at the first step that does not come about, so the test can stop with a single
    // QVERIFY instead of running on into a null screen.
    bool open()
    {
        if (!waitUntil([&] { return main->setupScreen() != nullptr && !main->setupScreen()->loading(); })) {
            return false;
        }
        main->setupScreen()->selectNumber(4);
        main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        if (!waitUntil([&] { return main->state() == TvState::rolePicker; })) {
            return false;
        }
        return choose();
    }
    // Also used alone, to enter the monitor again from a chooser that is already open.
    bool choose()
    {
        main->viewChooser()->activate(TvDisplayRole::operations);
        return waitUntil([&] {
            // The order matters: the view is tested for null before it is asked anything, and the
            // client count before first() is taken from the list. The server must know the role
            // too, so that a push can follow straight away.
            return main->state() == TvState::display && view() != nullptr && view()->isVisible()
                && server->tvClientCount() == 1 && server->tvClients().first()->role == TvRole::operations;
        });
    }
    // One push of the controller, and the TV showing it.
    bool push(const Json& payload)
    {
        // The server sends the payload with a type added, so {"summary": ...} is expected back as
        // {"type": "ops_update", "summary": ...}.
        Json expected { { "type", "ops_update" } };
        for (auto it = payload.begin(); it != payload.end(); ++it) {
            expected[it.key()] = it.value();
        }
        server->broadcastOpsUpdate(payload);
        // Compares the whole update, so a second push equal to the one on show would count as
        // arrived at once. The tests therefore change something between pushes, such as 12 targets
        // and then 11.
        return waitUntil([&] { return view()->shownUpdate() == expected && !view()->waitingShown(); });
    }
    TvOperationsView* view() const { return main->operationsView(); }
    // Goes through the view, so it may be called only after open() has returned true.
    TvOperationsMonitor* monitor() const { return view()->monitor(); }

    tarvex::test::TestHome home;
    // Declared before the window and so destroyed after it: the TV is gone before the server
    // object is. It is a pointer so that a test can drop the link by resetting it.
    std::unique_ptr<tarvex::range::WsServer> server;
    QWidget window;
    TvMain* main = nullptr;
};

// The four counters have different values, 2, 17, 1 and 5, so two that were swapped on the
// dashboard would be noticed. The TV row is 0 of 0 on purpose, as a device kind that is not
// configured.
Json opsSummaryOf(int targets, int targetTotal)
{
    return Json { { "esp32Connected", targets }, { "esp32Total", targetTotal }, { "displayConnected", 3 },
        { "displayTotal", 4 }, { "tvConnected", 0 }, { "tvTotal", 0 }, { "activeLanes", 12 },
        { "totalShots", 480 }, { "disconnections", 2 }, { "shotsRecovered", 17 }, { "ackFailures", 1 },
        { "sensorRejections", 5 } };
}

// Built from local time, because the log shows local time: 14:03:09 comes back as 14:03:09
// whatever the time zone of the machine.
qint64 opsLocalMs(int h, int m, int s)
{
    return QDateTime(QDate(2026, 5, 3), QTime(h, m, s)).toMSecsSinceEpoch();
}

} // namespace

class tst_TvOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theMonitorWaitsForThePushThenShowsIt()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        QVERIFY(tv.view()->waitingShown());
        QCOMPARE(tv.view()->waitingText(), QStringLiteral("Waiting for operations data..."));
        QCOMPARE(tv.view()->titleText(), QStringLiteral("OPERATIONS MONITOR"));
        QCOMPARE(tv.view()->badge()->word(), QStringLiteral("LIVE"));
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(12, 12) }, { "alerts", Json::array() },
            { "recentEvents", Json::array() }, { "recurringIssues", Json::array() } }));
        // In the order disconnections, shots recovered, failed acknowledgements and sensor
        // rejections.
        QCOMPARE(tv.monitor()->counterValues(), (QStringList { "2", "17", "1", "5" }));
        const auto rows = tv.monitor()->deviceRows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).label, QStringLiteral("Tarvex Pro Targets"));
        QCOMPARE(rows.at(1).label, QStringLiteral("Lane Displays"));
        QCOMPARE(rows.at(1).count, QStringLiteral("3/4"));
        QCOMPARE(rows.at(2).label, QStringLiteral("TV Displays"));
        QCOMPARE(rows.at(2).count, QStringLiteral("0/0"));
    }

    // Every text of the monitor, its quiet grey titles, names and "No events yet" too, reads at
    // 4.5 : 1 on its cards at both desktop sizes, and the waiting line on the TV's face.
    void theMonitorsTextsReadOnItsCards()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        // Measured before any push, while the waiting line is still up.
        const QStringList waiting = tarvex::test::lowContrastTextsAtDesktopSizes(tv.window);
        QVERIFY2(waiting.isEmpty(), qPrintable(waiting.join(QLatin1Char('\n'))));
        // An empty summary is enough to bring up the dashboard, and with no events sent it also
        // shows the line for an empty log.
        QVERIFY(tv.push(Json { { "summary", Json::object() } }));
        const QStringList shown = tarvex::test::lowContrastTextsAtDesktopSizes(tv.window);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
    }

    // QTest calls this first and then runs the test of the same name once for each row.
    void aDeviceRowTakesTheColourOfItsCount_data()
    {
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("all there") << 12 << 12 << "12/12" << kOpsGreen << true;
        QTest::newRow("one missing") << 11 << 12 << "11/12" << kOpsAmber << false;
        // Equal counts alone do not earn green: 0 of 0 means nothing is set up, so it is grey and
        // without a tick.
        QTest::newRow("none configured") << 0 << 0 << "0/0" << kOpsGrey << false;
        // 0 of 12 is amber like 11 of 12; the monitor has no separate colour for a total loss.
        QTest::newRow("none there") << 0 << 12 << "0/12" << kOpsAmber << false;
    }
    void aDeviceRowTakesTheColourOfItsCount()
    {
        QFETCH(int, connected);
        QFETCH(int, total);
        OperationsTv tv;
        QVERIFY(tv.open());
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(connected, total) } }));
        const TvOperationsMonitor::DeviceRowShown targets = tv.monitor()->deviceRows().first();
        // QTEST compares with the column of that name in the current row.
        QTEST(targets.count, "count");
        QTEST(targets.colour, "colour");
        QFETCH(bool, ticked);
        QCOMPARE(targets.mark, ticked ? TvOpsGlyph::tickedCircle : TvOpsGlyph::warning);
    }

    void eightAlertsShowTheirCountAndTheFirstFive()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        Json alerts = Json::array();
        // Three ways of giving the lane: a number, none at all, and a string. The number and the
        // string are both shown with an L in front, and without a lane the message stands alone.
        alerts.push_back(Json { { "lane", 3 }, { "severity", "critical" }, { "message", "Target lost" } });
        alerts.push_back(Json { { "severity", "warning" }, { "message", "Weak signal" } });
        alerts.push_back(Json { { "lane", "12" }, { "severity", "warning" }, { "message", "ACK failed" } });
        // Lanes 4 to 8 bring the total to eight. The title counts them all, while the lines stop
        // at "Alert 5".
        for (int i = 4; i <= 8; ++i) {
            alerts.push_back(Json {
                { "lane", i }, { "severity", "warning" }, { "message", "Alert " + std::to_string(i) } });
        }
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(1, 1) }, { "alerts", alerts } }));
        QCOMPARE(tv.monitor()->alertsTitle(), QStringLiteral("ALERTS (8)"));
        QCOMPARE(tv.monitor()->alertLines(),
            (QStringList {
                "L3  Target lost", "Weak signal", "L12  ACK failed", "L4  Alert 4", "L5  Alert 5" }));
        QCOMPARE(tv.monitor()->alertColours(),
            (QList<QColor> { kOpsRed, kOpsOrange, kOpsOrange, kOpsOrange, kOpsOrange }));

        // The next push without alerts hides the card.
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(1, 1) }, { "alerts", Json::array() } }));
        QCOMPARE(tv.monitor()->alertsTitle(), QString());
        QVERIFY(tv.monitor()->alertLines().isEmpty());
    }

    void theEventLogShowsLocalTimesAndSeverityColours()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        // Each entry lacks a little more: the first is complete but for its device, the second has
        // a null lane, the third no severity, the last neither time nor message. All four must
        // still get a row.
        const Json events = Json::array({
            Json { { "ts", opsLocalMs(14, 3, 9) }, { "type", "espDisconnected" }, { "severity", "critical" },
                { "lane", 7 }, { "deviceId", nullptr }, { "message", "Target disconnected" } },
            Json { { "ts", opsLocalMs(9, 0, 0) }, { "severity", "warning" }, { "lane", nullptr },
                { "message", "Weak signal" } },
            Json { { "ts", opsLocalMs(23, 59, 59) }, { "message", "Relay 1 completed" } },
            Json { { "severity", "info" }, { "lane", 2 } },
        });
        QVERIFY(tv.push(Json { { "recentEvents", events } }));
        QCOMPARE(tv.monitor()->eventLogTitle(), QStringLiteral("EVENT LOG (4)"));
        QVERIFY(!tv.monitor()->noEventsShown());
        const auto rows = tv.monitor()->eventRows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).time, QStringLiteral("14:03:09"));
        QCOMPARE(rows.at(0).lane, QStringLiteral("L7"));
        QCOMPARE(rows.at(0).message, QStringLiteral("Target disconnected"));
        QCOMPARE(rows.at(0).colour, kOpsRed);
        QCOMPARE(rows.at(1).time, QStringLiteral("09:00:00"));
        QCOMPARE(rows.at(1).lane, QString());
        QCOMPARE(rows.at(1).colour, kOpsAmber);
        QCOMPARE(rows.at(2).time, QStringLiteral("23:59:59"));
        // An entry without a severity is drawn in the quiet grey.
        QCOMPARE(rows.at(2).colour, kOpsGrey);
        // A missing time counts as 0. What that moment reads as depends on the local time zone, so
        // the expected text is computed and not written out.
        QCOMPARE(rows.at(3).time, tvOpsTimeText(0));
        QCOMPARE(rows.at(3).lane, QStringLiteral("L2"));
        QCOMPARE(rows.at(3).message, QString());
    }

    // What the controller is not expected to send still shows the dashboard, with zeros.
    void sparseOrMistypedObjectsShowZeros_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("only the type") << "{}";
        QTest::newRow("wrong kinds") << R"({"summary": [1, 2], "alerts": "none", "recentEvents": {"ts": 1}})";
        // Right keys with wrong contents: the string "12" and the value true are not taken as
        // numbers, and list entries that are not objects are left out.
        QTest::newRow("wrong values") << R"({"summary": {"esp32Connected": "12", "esp32Total": true},
            "alerts": [7, null], "recentEvents": ["x"]})";
    }
    void sparseOrMistypedObjectsShowZeros()
    {
        QFETCH(QString, payload);
        OperationsTv tv;
        QVERIFY(tv.open());
        // push() still checks that the frame arrived as sent; the zeros come from how the monitor
        // reads it.
        QVERIFY(tv.push(Json::parse(payload.toStdString())));
        for (const auto& row : tv.monitor()->deviceRows()) {
            QCOMPARE(row.count, QStringLiteral("0/0"));
            QCOMPARE(row.colour, kOpsGrey);
            QCOMPARE(row.mark, TvOpsGlyph::warning);
        }
        QCOMPARE(tv.monitor()->counterValues(), (QStringList { "0", "0", "0", "0" }));
        QCOMPARE(tv.monitor()->alertsTitle(), QString());
        // The title counts usable entries, so the "x" in the last row's list does not make it 1.
        QCOMPARE(tv.monitor()->eventLogTitle(), QStringLiteral("EVENT LOG (0)"));
        QVERIFY(tv.monitor()->noEventsShown());
    }

    void theControllersOwnLogReachesTheTv()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        tarvex::range::OpsLog log(nullptr);
        // This event is the critical one. It also raises the disconnection counter to 1, and its
        // -81 turns up in the text of the alert.
        log.logTargetDisconnected(5, QStringLiteral("127.0.0.25:10901"), -81);
        // Adds 3 to the recovered shots, the second counter checked below.
        log.logBlackBoxSync(5, 3);
        // The 11 is the number of targets connected, so their row reads 11/12, while the lane
        // displays are complete and turn green.
        log.setLiveCounts(12, 11, 12, 12, 1, 1, 12, 300);
        QVERIFY(tv.push(log.buildOpsUpdate()));
        QCOMPARE(tv.monitor()->deviceRows().at(0).count, QStringLiteral("11/12"));
        QCOMPARE(tv.monitor()->deviceRows().at(1).colour, kOpsGreen);
        QCOMPARE(tv.monitor()->eventLogTitle(), QStringLiteral("EVENT LOG (2)"));
        const auto rows = tv.monitor()->eventRows();
        // Newest first.
        QCOMPARE(rows.at(1).lane, QStringLiteral("L5"));
        // The log keeps its events oldest first and the TV shows them the other way round, so the
        // log's first event is the TV's second row.
        QCOMPARE(rows.at(1).message, log.allOpsEvents().first().message);
        QCOMPARE(rows.at(0).message, log.allOpsEvents().last().message);
        QCOMPARE(tv.monitor()->counterValues(), (QStringList { "1", "3", "0", "0" }));
        // Only the critical event is an alert.
        QCOMPARE(tv.monitor()->alertsTitle(), QStringLiteral("ALERTS (1)"));
        QCOMPARE(tv.monitor()->alertLines(), QStringList { "L5  Target disconnected (RSSI: -81 dBm)" });
        QCOMPARE(tv.monitor()->alertColours(), QList<QColor> { kOpsRed });
    }

    void aLinkDropCoversTheDashboardWithoutAWayToTheMainMenu()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(12, 12) } }));
        // Has to be read before the reset; the new server must listen on the port the TV keeps
        // trying.
        const quint16 port = tv.server->port();
        tv.server.reset();
        QVERIFY(waitUntil([&] { return tv.view()->overlay()->showing(); }));
        // The leaderboard and the finals board offer this button during a drop; the monitor keeps
        // it hidden.
        QVERIFY(tv.view()->overlay()->mainMenuButton()->isHidden());
        QCOMPARE(tv.view()->badge()->word(), QStringLiteral("OFFLINE"));
        // The last dashboard stays underneath.
        QVERIFY(!tv.view()->waitingShown());
        QCOMPARE(tv.monitor()->deviceRows().first().count, QStringLiteral("12/12"));

        tv.server = std::make_unique<tarvex::range::WsServer>(opsLoopbackServer(port));
        tv.server->startWsServer();
        // Reconnecting is up to the TV's own retries, hence the long limit; the overlay goes in a
        // further step and is waited for separately.
        QVERIFY(waitUntil([&] { return tv.main->link()->connected(); }, 8000));
        QVERIFY(waitUntil([&] { return !tv.view()->overlay()->showing(); }));
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(11, 12) } }));
        QCOMPARE(tv.monitor()->deviceRows().first().count, QStringLiteral("11/12"));
    }

    void aRotationStepShowsTheMonitor()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(12, 12) } }));
        // The first step is over after 40 ms. The second has 60 x 40 = 2400 ms, long enough to
        // check it and push to it before the rotation comes round.
        const Json steps = Json::array({ Json { { "view", "leaderboard" }, { "durationSeconds", 1 } },
            Json { { "view", "operations" }, { "durationSeconds", 60 } } });
        // The playlist goes straight to each client's socket, as a frame written out by hand.
        for (const tarvex::range::TvClientPtr& client : tv.server->tvClients()) {
            tv.server->sendJson(client->socket,
                Json { { "type", "push_playlist" },
                    { "playlist", Json { { "name", "Hall" }, { "steps", steps } } } });
        }
        QVERIFY(waitUntil([&] { return tv.main->rotation().has_value(); }));
        QVERIFY(waitUntil([&] { return tv.main->rotationIndex() == 1; }));
        QCOMPARE(tv.main->shownRole(), std::optional<TvDisplayRole>(TvDisplayRole::operations));
        QVERIFY(tv.view()->isVisible());
        // The step is a fresh look at the monitor: it waits for the next push.
        QVERIFY(tv.view()->waitingShown());
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(11, 12) } }));
        QCOMPARE(tv.monitor()->deviceRows().first().count, QStringLiteral("11/12"));
    }

    void anotherRoleAndBackWaitsForTheNextPush()
    {
        OperationsTv tv;
        QVERIFY(tv.open());
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(12, 12) } }));
        // Leaves the display but not the controller, so choose() can go on without the setup
        // screen.
        tv.main->backToRoleChooser();
        QVERIFY(waitUntil([&] { return tv.main->state() == TvState::rolePicker; }));
        QVERIFY(tv.choose());
        QVERIFY(tv.view()->waitingShown());
        // The old update is dropped, not just covered, so figures from the earlier visit cannot be
        // taken for current ones.
        QVERIFY(!tv.view()->shownUpdate());
        QVERIFY(tv.push(Json { { "summary", opsSummaryOf(11, 12) } }));
        QCOMPARE(tv.monitor()->deviceRows().first().count, QStringLiteral("11/12"));
    }
};

// As the test class is defined in this source file, its generated code is included below it.
TARVEX_TEST_MAIN(tst_TvOperations)
#include "tst_tv_operations.moc"
