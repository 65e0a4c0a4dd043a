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

template <typename T> std::shared_ptr<T> unowned(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

int completedTrainingSessions(range::test::ControllerFixture& fixture)
{
    auto count = fixture.session.db->prepare(
        std::string_view("SELECT COUNT(*) FROM sessions WHERE status = 'complete'"));
    return count.step() ? static_cast<int>(count.columnInt64(0)) : -1;
}

} // namespace

class tst_DashboardPracticeRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eightTargetsFromScanToStoredSessions()
    {
        LoopbackScan scanHome;
        for (int lane = 1; lane <= 8; ++lane) {
            FakeTarget& target = scanHome.addTarget(QStringLiteral("127.0.0.%1").arg(lane + 1),
                QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')));
            target.setLockMode(FakeTarget::LockMode::grant);
        }
        target::NetworkScan& scan = scanHome.make();
        ControllerTiming timing = range::test::fastControllerTiming();
        timing.relay.retryMs = 50;
        timing.relay.awaitLimitMs = 150;
        range::test::ControllerFixture fixture(timing, &scan);
        players::PlayerRepository players(*fixture.session.helper);
        players::Player anna;
        anna.name = QStringLiteral("Anna");
        anna.pin = QStringLiteral("4821");
        QVERIFY(QCoro::waitFor(players.createPlayer(anna)).has_value());

        DashboardServices services;
        services.controller = unowned(fixture.controller.get());
        services.lanes = unowned(&fixture.lanes);
        services.scan = unowned(&scan);
        services.sessions = unowned(fixture.repository.get());
        services.health = unowned(&fixture.health);
        RangeDashboardScreen::Options options;
        options.players = unowned(&players);
        shell::Navigator navigator;
        navigator.resize(1280, 800);
        navigator.show();
        auto* screen = new RangeDashboardScreen(services, options);
        navigator.push(screen);

        // The dashboard scans at once and lists the eight targets.
        TargetControlsBar* bar = screen->targetControlsBar();
        QVERIFY(bar != nullptr);
        QVERIFY(waitUntil([&] { return bar->targetCards().size() == 8; }, 10000));
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return screen->laneGrid()->lanes().size() == 8; }, 15000));
        QVERIFY(waitUntil([&] { return fixture.lanes.getConnectedLanes().size() == 8; }, 15000));

        // Quick Start All: one player, AR 10m and 60 shots on every lane, started in sighting.
        QTest::mouseClick(
            bar->findChild<QPushButton*>(QStringLiteral("quickStartAllButton")), Qt::LeftButton);
        QuickStartAllDialog* dialog = nullptr;
        QVERIFY(waitUntil([&] {
            dialog = navigator.findChild<QuickStartAllDialog*>();
            return dialog && !dialog->players().isEmpty();
        }));
        dialog->selectPlayer(0);
        dialog->selectEvent(training::EventType::airRifle10m);
        dialog->selectSessionType(SessionType::match60);
        dialog->start();
        QVERIFY(waitUntil([&] { return fixture.lanes.getActiveLanes().size() == 8; }, 10000));
        for (const LaneState& lane : fixture.lanes.allLanes()) {
            QCOMPARE(lane.phase, training::MatchPhase::sighting);
            QVERIFY(fixture.repository->hasActiveSession(static_cast<int>(lane.lane)));
        }

        // Each target's shot appears on its own card.
        for (FakeTarget& target : scanHome.targets) {
            target.sendShot(0.5, -0.5);
        }
        QVERIFY(waitUntil([&] {
            for (int lane = 1; lane <= 8; ++lane) {
                if (screen->laneGrid()->card(lane)->progressText() != QStringLiteral("1 shots")) {
                    return false;
                }
            }
            return true;
        }));

        // Stop All: every target gets its stop and every lane's training record is completed.
        for (FakeTarget& target : scanHome.targets) {
            target.clearReceived();
        }
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("stopAllButton")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return completedTrainingSessions(fixture) == 8; }, 10000));
        for (FakeTarget& target : scanHome.targets) {
            QVERIFY(target.countReceived(QStringLiteral("{\"STOP\":1}")) >= 1);
        }
        QVERIFY(fixture.lanes.getActiveLanes().isEmpty());
    }

    void stopAllEndsThePracticeWithItsDocumentsAndSummary()
    {
        LoopbackScan scanHome;
        for (int lane = 1; lane <= 2; ++lane) {
            FakeTarget& target = scanHome.addTarget(QStringLiteral("127.0.0.%1").arg(lane + 1),
                QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')));
            target.setLockMode(FakeTarget::LockMode::grant);
        }
        target::NetworkScan& scan = scanHome.make();
        ControllerTiming timing = range::test::fastControllerTiming();
        timing.relay.retryMs = 50;
        timing.relay.awaitLimitMs = 150;
        range::test::ControllerFixture fixture(timing, &scan);
        players::PlayerRepository players(*fixture.session.helper);
        players::Player anna;
        anna.name = QStringLiteral("Anna");
        anna.pin = QStringLiteral("4821");
        QVERIFY(QCoro::waitFor(players.createPlayer(anna)).has_value());
        PracticeProgressService progress(*fixture.session.helper);
        auto actions = std::make_shared<shell::test::RecordingSystemActions>();

        DashboardServices services;
        services.controller = unowned(fixture.controller.get());
        services.lanes = unowned(&fixture.lanes);
        services.scan = unowned(&scan);
        services.sessions = unowned(fixture.repository.get());
        services.health = unowned(&fixture.health);
        services.practiceProgress = unowned(&progress);
        RangeDashboardScreen::Options options;
        options.players = unowned(&players);
        options.actions = actions;
        shell::Navigator navigator;
        navigator.resize(1280, 800);
        navigator.show();
        auto* screen = new RangeDashboardScreen(services, options);
        navigator.push(screen);

        TargetControlsBar* bar = screen->targetControlsBar();
        QVERIFY(waitUntil([&] { return bar->targetCards().size() == 2; }, 10000));
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("connectAllButton")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return fixture.lanes.getConnectedLanes().size() == 2; }, 15000));
        QTest::mouseClick(
            bar->findChild<QPushButton*>(QStringLiteral("quickStartAllButton")), Qt::LeftButton);
        QuickStartAllDialog* dialog = nullptr;
        QVERIFY(waitUntil([&] {
            dialog = navigator.findChild<QuickStartAllDialog*>();
            return dialog && !dialog->players().isEmpty();
        }));
        dialog->selectPlayer(0);
        dialog->selectEvent(training::EventType::airRifle10m);
        dialog->selectSessionType(SessionType::unlimited);
        dialog->start();
        QVERIFY(waitUntil([&] { return fixture.lanes.getActiveLanes().size() == 2; }, 10000));
        for (FakeTarget& target : scanHome.targets) {
            target.sendShot(0.5, -0.5);
        }
        QVERIFY(waitUntil([&] {
            const QList<LaneState> lanes = fixture.lanes.getActiveLanes();
            return std::all_of(lanes.begin(), lanes.end(),
                [](const LaneState& lane) { return lane.matchShots.size() == 1; });
        }));

        // Stop All: the Session Complete dialog with both lanes and their first results as records.
        QTest::mouseClick(bar->findChild<QPushButton*>(QStringLiteral("stopAllButton")), Qt::LeftButton);
        PostSessionPdfDialog* complete = nullptr;
        QVERIFY(waitUntil(
            [&] { return (complete = navigator.findChild<PostSessionPdfDialog*>()) != nullptr; }, 10000));
        QCOMPARE(complete->findChild<QLabel*>(QStringLiteral("shooterCount"))->text(),
            QStringLiteral("2 shooters"));
        const QList<QLabel*> records = complete->findChildren<QLabel*>(QStringLiteral("newRecordScore"));
        QCOMPARE(records.size(), 2);
        QVERIFY(records[0]->text().endsWith(QStringLiteral("  (debut)")));

        // Both documents are shared, then the results screen comes up over the dashboard.
        complete->findChild<QPushButton*>(QStringLiteral("generateBothOption"))->click();
        QVERIFY(waitUntil(
            [&] { return qobject_cast<SessionSummaryScreen*>(navigator.top()) != nullptr; }, 10000));
        QCOMPARE(actions->shared.size(), 2);
        QVERIFY(QFileInfo(actions->shared[0]).fileName().endsWith(QStringLiteral("_Scoresheets.pdf")));
        QVERIFY(QFileInfo(actions->shared[1]).fileName().endsWith(QStringLiteral("_SquadLeaderboard.pdf")));
        QCOMPARE(navigator.top()->findChildren<QWidget*>(QStringLiteral("resultCard")).size(), 2);
    }
};

TARVEX_TEST_MAIN(tst_DashboardPracticeRange)
#include "tst_dashboard_practice_range.moc"
