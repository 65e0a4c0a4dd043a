/*
 * Drives the practice dashboard through its real widgets, from finding fake targets on loopback to
 * starting, publishing and stopping a practice group. LaneToolsRange builds the database,
 * controller and publishing services in its constructor; open() then stores two players and shows
 * the screen, connectAll() waits for the scan and connects, and startFromMatrix() starts the
 * lanes, so a test calls them in that order. Results are read from outside the screen: group rows
 * from the database file, writes from the fake HTTP server, and the captured log. Work finishes
 * asynchronously, so most steps poll with waitUntil instead of checking once.
 */
#include "competition/publishing/firebase_push_service.h"
#include "players/player_repository.h"
#include "range/controller/tests/controller_fixture.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lane_tools/practice_firebase_sync_service.h"
#include "range/lane_tools/practice_group_service.h"
#include "range/lane_tools/practice_live_sync.h"
#include "range/lane_tools/practice_session_group.h"
#include "range/lane_tools/practice_template_service.h"
#include "range/lane_tools/ui/lane_detail_panel.h"
#include "range/lane_tools/ui/quick_start_matrix.h"
#include "range/lane_tools/ui/replace_machine_dialog.h"
#include "range/lane_tools/ui/squads_screen.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "shell/app_settings_repository.h"
#include "shell/ui/navigator.h"
#include "target/connection/tests/loopback_scan.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::target::test::LoopbackScan;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;

namespace
{

// Wraps an object owned elsewhere in a shared_ptr whose deleter does nothing. The services struct
// wants shared pointers while the fixture keeps ownership, so the object has to outlive every copy
// of the returned pointer.
template <typename T> std::shared_ptr<T> sharedView(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// The practice dashboard over a controller that finds fake targets on loopback, with the squads,
// templates and live publishing services over the same database.
struct LaneToolsRange {
    // Members are destroyed in reverse order of declaration. The scan home and the fixture come
    // first because the services below refer to them, and the navigator comes after the services
    // so that its widgets are gone before the objects they point at.
    LoopbackScan scanHome;
    target::NetworkScan* scan = nullptr;
    std::unique_ptr<range::test::ControllerFixture> fixture;
    std::shared_ptr<players::PlayerRepository> players;
    std::shared_ptr<shell::AppSettingsRepository> settings;
    // The publisher receives the address of this member, which is why it is declared ahead of the
    // publisher and held by value for the whole life of the range.
    competition::FirebasePushService push;
    tarvex::test::FakeHttpServer server;
    std::shared_ptr<PracticeSessionGroupService> groups;
    std::shared_ptr<PracticeFirebaseSyncService> publisher;
    std::shared_ptr<PracticeLiveSync> liveSync;
    // The publisher's clock stands still: every write made while the live sync keeps its group
    // carries whileLive, every write made after it let the group go carries afterStop, so a final
    // state can be told from a tick that was still on the wire when the group ended.
    const QDateTime whileLive = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1767139200000));
    // Initialised from whileLive, so it has to stay declared below it. The gap is 1000 ms, which
    // keeps the two stamps distinct in the millisecond values that are compared.
    const QDateTime afterStop = whileLive.addSecs(1);
    shell::Navigator navigator;
    // A QPointer, because one test deletes the screen itself and then needs to see the pointer
    // turn null.
    QPointer<RangeDashboardScreen> screen;

    // Builds the services without any window. With targets = 0 the loop is skipped and the scan
    // has nothing to list, which suits tests that need no lanes.
    explicit LaneToolsRange(int targets, PracticeLiveSyncTiming timing = { 100 })
    {
        for (int lane = 1; lane <= targets; ++lane) {
            FakeTarget& target = scanHome.addTarget(QStringLiteral("127.0.0.%1").arg(lane + 10),
                QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')));
            target.setLockMode(FakeTarget::LockMode::grant);
        }
        scan = &scanHome.make();
        fixture = std::make_unique<range::test::ControllerFixture>(range::test::fastControllerTiming(), scanHome);
        storage::DatabaseHelper& helper = *fixture->session.helper;
        players = std::make_shared<players::PlayerRepository>(helper);
        settings = std::make_shared<shell::AppSettingsRepository>(helper);
        groups = std::make_shared<PracticeSessionGroupService>(helper);
        // The clock looks at liveSync at the moment of each call, not at capture. The null test
        // covers the time before the next statement has created it. A missing group id gives
        // afterStop even before the first group starts, so the two stamps tell live from final
        // only once a group has been started.
        publisher = std::make_shared<PracticeFirebaseSyncService>(settings, &push, PracticeSyncTiming {},
            [this] { return liveSync && !liveSync->groupId() ? afterStop : whileLive; });
        liveSync = std::make_shared<PracticeLiveSync>(*groups, *publisher, fixture->lanes, timing);
    }

    QString dbPath() const { return fixture->session.path(); }

    // Returns false when a player cannot be stored or the screen has no controls bar. The size is
    // a parameter because the kind of Quick Start view depends on it.
    bool open(QSize size = QSize(1280, 800))
    {
        // Two players are needed: startFromMatrix() picks entry 0 or 1 of the matrix's list by
        // lane number. They are stored before the screen is created, with waitFor blocking until
        // each write has finished.
        for (const char* name : { "Anna", "Ben" }) {
            players::Player player;
            player.name = QString::fromLatin1(name);
            player.pin = QStringLiteral("4821");
            if (!QCoro::waitFor(players->createPlayer(player)).has_value()) {
                return false;
            }
        }
        DashboardServices services;
        services.controller = sharedView(fixture->controller.get());
        services.lanes = sharedView(&fixture->lanes);
        services.scan = sharedView(scan);
        services.sessions = sharedView(fixture->repository.get());
        services.health = sharedView(&fixture->health);
        RangeDashboardScreen::Options options;
        options.players = players;
        options.squads = std::make_shared<PracticeGroupService>(*fixture->session.helper);
        options.templates = std::make_shared<PracticeTemplateService>(*fixture->session.helper);
        options.liveSync = liveSync;
        navigator.resize(size);
        navigator.show();
        screen = new RangeDashboardScreen(services, options);
        navigator.push(screen);
        return screen->targetControlsBar() != nullptr;
    }

    // Finds the button by its object name at each click, so open() must have succeeded first.
    void click(const char* button)
    {
        QTest::mouseClick(screen->targetControlsBar()->findChild<QPushButton*>(QString::fromLatin1(button)),
            Qt::LeftButton);
    }

    // Waits up to 10 s for one card per target before clicking, because Connect All pressed
    // earlier could miss targets the scan has not listed yet. The lanes then get 15 s to connect.
    // Both waits compare for equality, so an extra lane fails as well.
    bool connectAll(int lanes)
    {
        if (!waitUntil([&] { return screen->targetControlsBar()->targetCards().size() == lanes; }, 10000)) {
            return false;
        }
        click("connectAllButton");
        return waitUntil([&] { return fixture->lanes.getConnectedLanes().size() == lanes; }, 15000);
    }

    // Quick Start opens the matrix; every lane gets a player and the first event.
    bool startFromMatrix(int lanes)
    {
        click("quickStartAllButton");
        QuickStartMatrix* matrix = nullptr;
        // The matrix can exist before its data has arrived. Waiting for isLoading() to turn false
        // matters because players().at() below needs a filled list.
        if (!waitUntil([&] {
                matrix = navigator.findChild<QuickStartMatrix*>();
                return matrix && !matrix->isLoading();
            })) {
            return false;
        }
        for (int lane : matrix->model().laneNumbers()) {
            // Lane 1 takes entry 1 and lane 2 takes entry 0, so two neighbouring lanes have
            // different players.
            matrix->choosePlayer(lane, matrix->players().at(lane % 2));
            matrix->chooseEvent(lane, training::EventType::airRifle10m);
        }
        QTest::mouseClick(matrix->findChild<QPushButton*>(QStringLiteral("matrixStart")), Qt::LeftButton);
        return waitUntil([&] { return fixture->lanes.getActiveLanes().size() == lanes; }, 10000);
    }

    // Gives id:ended for the stored groups, read from the database file: "1:0" is group 1 still
    // open, "1:1" the same group with its end time set.
    QString groupRows() const
    {
        return tarvex::test::sqliteRead(dbPath(),
            QStringLiteral(
                "SELECT id || ':' || (endTime IS NOT NULL) FROM practice_session_group ORDER BY id"));
    }
};

// The final false turns parse exceptions off, so a malformed body comes back as a discarded value
// instead of throwing from the parse.
Json bodyOfRequest(const tarvex::test::FakeHttpRequest& request)
{
    return Json::parse(request.body.toStdString(), nullptr, false);
}

// The lane numbers of the state writes stamped at the instant, in the order they arrived.
QList<int> laneWritesAt(const QList<tarvex::test::FakeHttpRequest>& requests, const QDateTime& instant)
{
    // The path is tied to group 1, the id the first group gets in a fresh database. The anchors
    // keep meta writes and longer paths out, and the capture yields the lane:
    // "/practice/1/lanes/2/state.json" gives 2.
    static const QRegularExpression statePath(QStringLiteral("^/practice/1/lanes/(\\d+)/state\\.json$"));
    QList<int> lanes;
    for (const tarvex::test::FakeHttpRequest& request : requests) {
        const QRegularExpressionMatch match = statePath.match(request.path);
        if (match.hasMatch() && bodyOfRequest(request)["lastUpdated"] == Json(instant.toMSecsSinceEpoch())) {
            lanes.append(match.captured(1).toInt());
        }
    }
    return lanes;
}

// Identical shots with only the two scores set; the callers care about how many there are.
QList<training::Shot> laneToolShots(int count)
{
    QList<training::Shot> shots;
    for (int i = 0; i < count; ++i) {
        training::Shot shot;
        shot.score = 10;
        shot.decimalScore = 10.2;
        shots.append(shot);
    }
    return shots;
}

} // namespace

class tst_DashboardLaneTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matrixStartPublishesAGroupThatStopAllEnds_data()
    {
        QTest::addColumn<bool>("withDatabase");
        // Lanes join the registry in the order their targets answer, which need not be their
        // numbers' order; the final states follow the registry.
        QTest::addColumn<QList<int>>("registered");
        QTest::newRow("live database") << true << QList<int> {};
        // Lane 2 is registered ahead of lane 1, so the final states must arrive as 2, 1. Writing
        // them in numeric order would fail this row, while the rows with an empty list accept
        // whichever order the lanes connected in.
        QTest::newRow("live database, lane 2 registered first") << true << QList<int> { 2, 1 };
        QTest::newRow("no base address") << false << QList<int> {};
    }
    void matrixStartPublishesAGroupThatStopAllEnds()
    {
        QFETCH(bool, withDatabase);
        QFETCH(QList<int>, registered);
        LaneToolsRange range(2);
        // Has to happen before the dashboard opens and connects. The later comparison with the
        // registry shows that connecting keeps these positions.
        for (int lane : registered) {
            QVERIFY(range.fixture->lanes.addOrUpdateLane(lane));
        }
        QVERIFY(range.server.listen());
        if (withDatabase) {
            range.push.configure(range.server.baseUrl());
        }
        QVERIFY(range.open());
        QVERIFY(range.connectAll(2));
        // Capture begins before the start and lasts through the stop, so the absence of publisher
        // messages in the last row covers the whole life of the group.
        tarvex::test::LogCapture log;
        QVERIFY(range.startFromMatrix(2));
        QVERIFY(waitUntil([&] { return range.liveSync->isTicking(); }));
        // The group is recorded in the local database in every row of the data, with or without a
        // base address.
        QCOMPARE(range.groupRows(), QStringLiteral("1:0"));
        QVERIFY(log.contains(QStringLiteral("[Dashboard] Practice live sync started for group #1")));
        if (withDatabase) {
            // The group's meta has to reach the server ahead of any lane state.
            QCOMPARE(range.server.requests().first().path, QStringLiteral("/practice/1/meta.json"));
            QVERIFY(bodyOfRequest(range.server.requests().first())["laneCount"] == Json(2));
            // Each lane again and again, one tick after the other.
            QVERIFY(waitUntil([&] {
                return range.server.requestsTo(QStringLiteral("/practice/1/lanes/1/state.json")).size() >= 2
                    && range.server.requestsTo(QStringLiteral("/practice/1/lanes/2/state.json")).size() >= 2;
            }));
        }
        range.click("stopAllButton");
        QVERIFY(waitUntil([&] { return range.groupRows() == QStringLiteral("1:1"); }, 10000));
        QVERIFY(!range.liveSync->groupId());
        QVERIFY(log.contains(QStringLiteral("[Dashboard] Practice live sync stopped for group #1")));
        if (withDatabase) {
            const QList<tarvex::test::FakeHttpRequest> all = range.server.requests();
            // The end mark closes the sequence, after the final lane states. Its afterStop value
            // shows that the clock was read once the group id had been dropped.
            QCOMPARE(all.last().path, QStringLiteral("/practice/1/meta/endedAt.json"));
            QVERIFY(bodyOfRequest(all.last()) == Json(range.afterStop.toMSecsSinceEpoch()));
            // One final state per lane, in the registry's order, each written once the one before
            // it was answered. The ticks of every lane go out at once over several connections, so
            // a tick still on the wire when the group ended may arrive among the final states; it
            // never comes after its own lane's final state, which waits for it.
            const QList<int> order = range.fixture->lanes.laneNumbers();
            if (!registered.isEmpty()) {
                QCOMPARE(order, registered);
            }
            // Comparing whole lists checks count and order together: a second final state for a
            // lane would make the list longer, and a skipped lane would make it shorter.
            QCOMPARE(laneWritesAt(all, range.afterStop), order);
            for (int lane : order) {
                const QList<tarvex::test::FakeHttpRequest> writes
                    = range.server.requestsTo(QStringLiteral("/practice/1/lanes/%1/state.json").arg(lane));
                QVERIFY(bodyOfRequest(writes.last())["lastUpdated"] == Json(range.afterStop.toMSecsSinceEpoch()));
            }
            // A tick that outlived the group would add a request during this pause and change the
            // count.
            QTest::qWait(300);
            QCOMPARE(range.server.requests().size(), all.size());
        } else {
            // The server is listening here too, so a count of zero means nothing was sent to it,
            // not that it could not be reached.
            QCOMPARE(range.server.requestCount(), 0);
            QVERIFY(!log.contains(QStringLiteral("[PracticeFB]")));
        }
    }

    void closingTheDashboardWhilePublishingEndsTheGroup()
    {
        LaneToolsRange range(1);
        QVERIFY(range.server.listen());
        range.push.configure(range.server.baseUrl());
        QVERIFY(range.open());
        QVERIFY(range.connectAll(1));
        QVERIFY(range.startFromMatrix(1));
        QVERIFY(waitUntil([&] { return range.liveSync->isTicking(); }));
        // Deletes the screen while ticks are running, without pressing Stop All. The services
        // belong to the range and live on, so the group can still be ended in the database and on
        // the server after the screen is gone.
        delete range.screen.data();
        QVERIFY(waitUntil([&] { return !range.screen; }));
        QVERIFY(waitUntil([&] { return range.groupRows() == QStringLiteral("1:1"); }, 10000));
        QVERIFY(!range.liveSync->isTicking());
        QCOMPARE(range.server.requests().last().path, QStringLiteral("/practice/1/meta/endedAt.json"));
    }

    void quickStartBelowSixHundredOpensTheCompactDialog()
    {
        LaneToolsRange range(1);
        // A height of 599 gets the dialog, while the 800 used by open() by default gets the
        // matrix.
        QVERIFY(range.open(QSize(900, 599)));
        QVERIFY(range.connectAll(1));
        range.click("quickStartAllButton");
        QVERIFY(waitUntil([&] { return range.navigator.findChild<QuickStartAllDialog*>() != nullptr; }));
        // Checked after the dialog has appeared, when the choice between the two views has been
        // made.
        QVERIFY(!range.navigator.findChild<QuickStartMatrix*>());
    }

    void replaceMachineOpensFromTheLanePanel()
    {
        LaneToolsRange range(2);
        QVERIFY(range.open());
        QVERIFY(range.connectAll(2));
        // The lane is configured and given its shots directly in the registry, so the test has a
        // known state without going through Quick Start.
        range.fixture->lanes.configureLane(1, range::test::laneShooter(1), training::EventType::airRifle10m,
            SessionType::match60, RuleSet::issf, false);
        range.fixture->lanes.restoreLaneState(1, laneToolShots(3), {});
        range.screen->presenter().selectLane(1);
        QVERIFY(waitUntil([&] { return range.screen->laneDetailPanel() != nullptr; }));
        QPushButton* replace = range.screen->laneDetailPanel()->button(QStringLiteral("laneReplaceMachine"));
        // The button may exist before the panel is on screen, so the click waits until it is
        // visible.
        QVERIFY(waitUntil([&] { return replace->isVisible(); }));
        QTest::mouseClick(replace, Qt::LeftButton);
        ReplaceMachineDialog* dialog = nullptr;
        // The assignment inside the condition keeps the pointer found by the successful poll for
        // the checks below.
        QVERIFY(waitUntil(
            [&] { return (dialog = range.navigator.findChild<ReplaceMachineDialog*>()) != nullptr; }));
        // The three restored shots must reach the dialog's swap data, as a practice lane and not a
        // competition one.
        QCOMPARE(dialog->swap().shotCount(), 3);
        QVERIFY(!dialog->swap().competitionMode());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("replaceCancel")), Qt::LeftButton);
    }

    void squadsOpenFromTheAppBar()
    {
        // No targets are needed, since the squads screen is reached from the app bar without any
        // connected lane.
        LaneToolsRange range(0);
        QVERIFY(range.open(QSize(1600, 900)));
        QWidget* squads = range.screen->appBar()->control(AppBarControl::squads);
        QVERIFY(squads);
        QTest::mouseClick(squads, Qt::LeftButton);
        QVERIFY(waitUntil(
            [&] { return qobject_cast<SquadsScreen*>(range.navigator.currentWidget()) != nullptr; }));
    }
};

TARVEX_TEST_MAIN(tst_DashboardLaneTools)
#include "tst_dashboard_lane_tools.moc"
