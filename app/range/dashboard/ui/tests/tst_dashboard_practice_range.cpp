#include "players/player_repository.h"
#include "range/controller/tests/controller_fixture.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/target_controls_bar.h"
#include "range/lanes/ui/quick_start_all_dialog.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/tests/loopback_scan.h"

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
};

TARVEX_TEST_MAIN(tst_DashboardPracticeRange)
#include "tst_dashboard_practice_range.moc"
