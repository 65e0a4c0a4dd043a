/*
 * Runs a whole practice on the dashboard against fake targets, from the first scan to the
 * completed sessions, the shared documents and the results screen. PracticeRange builds the
 * controller, repositories and a recorder for shared files; open() must come first, then
 * connectAndStart(), after which the tests send shots through the targets and press Stop All.
 * Outcomes are read from the lane registry, the database, the messages the targets received and
 * the recorder, mostly by polling because the work is asynchronous.
 */
#include "players/player_repository.h"
#include "range/controller/tests/controller_fixture.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lane_tools/practice_progress_service.h"
#include "range/lane_tools/ui/post_session_pdf_dialog.h"
#include "range/lane_tools/ui/session_summary_screen.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "shell/tests/recording_system_actions.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/tests/loopback_scan.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::target::test::LoopbackScan;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;

namespace
{

// A shared_ptr that never deletes its object. The range keeps ownership, so what is passed in must
// outlive the screen that receives the pointer.
template <typename T> std::shared_ptr<T> unowned(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// COUNT(*) yields a row even for an empty table, so no completed session gives 0, and -1 stands
// for a query that returned no row. That value can never match an expected count.
int completedTrainingSessions(range::test::ControllerFixture& fixture)
{
    auto count = fixture.session.db->prepare(
        std::string_view("SELECT COUNT(*) FROM sessions WHERE status = 'complete'"));
    return count.step() ? static_cast<int>(count.columnInt64(0)) : -1;
}

// The dashboard over a controller that finds the given number of fake targets on loopback, one
// player in the database, and the documents shared into a recorder.
struct PracticeRange {
    LoopbackScan scanHome;
    target::NetworkScan* scan = nullptr;
    std::unique_ptr<range::test::ControllerFixture> fixture;
    // Declared after the fixture, whose database helper they use, and before the navigator, so
    // they are destroyed after its widgets and before the database.
    std::unique_ptr<players::PlayerRepository> repository;
    std::unique_ptr<PracticeProgressService> progress;
    // Shared with the screen through its options, so a test can read afterwards which files were
    // handed over and in what order.
    std::shared_ptr<shell::test::RecordingSystemActions> actions
        = std::make_shared<shell::test::RecordingSystemActions>();
    shell::Navigator navigator;
    // This pointer and the bar stay null until open() has run, so click() and connectAndStart()
    // depend on it.
    RangeDashboardScreen* screen = nullptr;
    TargetControlsBar* bar = nullptr;

    explicit PracticeRange(int targets)
    {
        for (int lane = 1; lane <= targets; ++lane) {
            FakeTarget& target = scanHome.addTarget(QStringLiteral("127.0.0.%1").arg(lane + 1),
                QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')));
            target.setLockMode(FakeTarget::LockMode::grant);
        }
        scan = &scanHome.make();
        ControllerTiming timing = range::test::fastControllerTiming();
        // The relay times are changed on the local copy before the fixture is built, because the
        // fixture takes its timing in the constructor.
        timing.relay.retryMs = 50;
        timing.relay.awaitLimitMs = 150;
        fixture = std::make_unique<range::test::ControllerFixture>(timing, scanHome);
        repository = std::make_unique<players::PlayerRepository>(*fixture->session.helper);
        progress = std::make_unique<PracticeProgressService>(*fixture->session.helper);
    }

    // False when the player could not be stored.
    bool open()
    {
        players::Player anna;
        anna.name = QStringLiteral("Anna");
        anna.pin = QStringLiteral("4821");
        if (!QCoro::waitFor(repository->createPlayer(anna)).has_value()) {
            return false;
        }
        DashboardServices services;
        services.controller = unowned(fixture->controller.get());
        services.lanes = unowned(&fixture->lanes);
        services.scan = unowned(scan);
        services.sessions = unowned(fixture->repository.get());
        services.health = unowned(&fixture->health);
        services.practiceProgress = unowned(progress.get());
        RangeDashboardScreen::Options options;
        options.players = unowned(repository.get());
        options.actions = actions;
        navigator.resize(1280, 800);
        navigator.show();
        screen = new RangeDashboardScreen(services, options);
        navigator.push(screen);
        bar = screen->targetControlsBar();
        return bar != nullptr;
    }

    void click(const char* button)
    {
        QTest::mouseClick(bar->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    // Connect All, then Quick Start All with the player, AR 10m and the session type on every lane.
    bool connectAndStart(int lanes, SessionType type)
    {
        // Any step that does not finish in time returns false, so the caller's QVERIFY stops the
        // test there. Waiting for the cards first makes sure Connect All sees all the targets.
        if (!waitUntil([&] { return bar->targetCards().size() == lanes; }, 10000)) {
            return false;
        }
        click("connectAllButton");
        // The grid and the registry are awaited separately, each for up to 15 s: the first shows
        // the lanes on screen, the second that they count as connected.
        if (!waitUntil([&] { return screen->laneGrid()->lanes().size() == lanes; }, 15000)
            || !waitUntil([&] { return fixture->lanes.getConnectedLanes().size() == lanes; }, 15000)) {
            return false;
        }
        click("quickStartAllButton");
        QuickStartAllDialog* dialog = nullptr;
        if (!waitUntil([&] {
                dialog = navigator.findChild<QuickStartAllDialog*>();
                // The dialog can be present before its players have loaded, and selectPlayer(0)
                // below needs at least one entry.
                return dialog && !dialog->players().isEmpty();
            })) {
            return false;
        }
        dialog->selectPlayer(0);
        dialog->selectEvent(training::EventType::airRifle10m);
        dialog->selectSessionType(type);
        // Called on the dialog directly instead of through its button, once player, event and
        // session type are chosen.
        dialog->start();
        return waitUntil([&] { return fixture->lanes.getActiveLanes().size() == lanes; }, 10000);
    }
};

} // namespace

class tst_DashboardPracticeRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eightTargetsFromScanToStoredSessions()
    {
        PracticeRange range(8);
        QVERIFY(range.open());
        range::test::ControllerFixture& fixture = *range.fixture;
        RangeDashboardScreen* screen = range.screen;

        // The dashboard scans at once and lists the eight targets; Quick Start All: one player,
        // AR 10m and 60 shots on every lane, started in sighting.
        QVERIFY(range.connectAndStart(8, SessionType::match60));
        // Although a 60-shot match was chosen, the lanes must begin in sighting, and a stored
        // session has to be open for each of them from the start.
        for (const LaneState& lane : fixture.lanes.allLanes()) {
            QCOMPARE(lane.phase, training::MatchPhase::sighting);
            QVERIFY(fixture.repository->hasActiveSession(static_cast<int>(lane.lane)));
        }

        // Each target's shot appears on its own card.
        for (FakeTarget& target : range.scanHome.targets) {
            target.sendShot(0.5, -0.5);
        }
        QVERIFY(waitUntil([&] {
            for (int lane = 1; lane <= 8; ++lane) {
                // The exact text is compared, so a card without its shot or with two fails. One
                // lagging card returns false and the whole set is looked at again on the next
                // poll.
                if (screen->laneGrid()->card(lane)->progressText() != QStringLiteral("1 shots")) {
                    return false;
                }
            }
            return true;
        }));

        // Stop All: every target gets its stop and every lane's training record is completed.
        for (FakeTarget& target : range.scanHome.targets) {
            // Clears what came in while connecting and starting, so that a stop counted below can
            // only have arrived after this point.
            target.clearReceived();
        }
        range.click("stopAllButton");
        // The eight completed records are awaited first; the received messages and the active
        // lanes are then read once, without further waiting.
        QVERIFY(waitUntil([&] { return completedTrainingSessions(fixture) == 8; }, 10000));
        for (FakeTarget& target : range.scanHome.targets) {
            // One stop is enough and repeats are accepted, so a message sent more than once does
            // not fail the test.
            QVERIFY(target.countReceived(QStringLiteral("{\"STOP\":1}")) >= 1);
        }
        QVERIFY(fixture.lanes.getActiveLanes().isEmpty());
    }

    void stopAllEndsThePracticeWithItsDocumentsAndSummary()
    {
        PracticeRange range(2);
        QVERIFY(range.open());
        // With the unlimited type the shots are expected among the match shots, not as sighters,
        // which the wait below relies on.
        QVERIFY(range.connectAndStart(2, SessionType::unlimited));
        for (FakeTarget& target : range.scanHome.targets) {
            target.sendShot(0.5, -0.5);
        }
        QVERIFY(waitUntil([&] {
            // The list is copied so that begin and end belong to the same snapshot. all_of is true
            // for an empty list, so the check leans on connectAndStart() having seen two active
            // lanes.
            const QList<LaneState> lanes = range.fixture->lanes.getActiveLanes();
            return std::all_of(lanes.begin(), lanes.end(),
                [](const LaneState& lane) { return lane.matchShots.size() == 1; });
        }));

        // Stop All: the Session Complete dialog with both lanes and their first results as records.
        range.click("stopAllButton");
        PostSessionPdfDialog* complete = nullptr;
        QVERIFY(waitUntil(
            [&] { return (complete = range.navigator.findChild<PostSessionPdfDialog*>()) != nullptr; },
            10000));
        // Anna is the only stored player and shoots on both lanes, so two shooters means the label
        // counts lanes and not different people.
        QCOMPARE(complete->findChild<QLabel*>(QStringLiteral("shooterCount"))->text(),
            QStringLiteral("2 shooters"));
        const QList<QLabel*> records = complete->findChildren<QLabel*>(QStringLiteral("newRecordScore"));
        QCOMPARE(records.size(), 2);
        // The database holds no earlier results, which makes a first score a debut.
        QVERIFY(records[0]->text().endsWith(QStringLiteral("  (debut)")));

        // Both documents are shared, then the results screen comes up over the dashboard.
        complete->findChild<QPushButton*>(QStringLiteral("generateBothOption"))->click();
        QVERIFY(waitUntil(
            [&] { return qobject_cast<SessionSummaryScreen*>(range.navigator.top()) != nullptr; }, 10000));
        // Read after the results screen is on top, by which time both files must have been shared.
        // The order counts too: scoresheets first, leaderboard second, with only the ends of the
        // names compared.
        QCOMPARE(range.actions->shared.size(), 2);
        QVERIFY(QFileInfo(range.actions->shared[0]).fileName().endsWith(QStringLiteral("_Scoresheets.pdf")));
        QVERIFY(
            QFileInfo(range.actions->shared[1]).fileName().endsWith(QStringLiteral("_SquadLeaderboard.pdf")));
        // One result card per lane, again two for the same player.
        QCOMPARE(range.navigator.top()->findChildren<QWidget*>(QStringLiteral("resultCard")).size(), 2);
    }
};

TARVEX_TEST_MAIN(tst_DashboardPracticeRange)
#include "tst_dashboard_practice_range.moc"
