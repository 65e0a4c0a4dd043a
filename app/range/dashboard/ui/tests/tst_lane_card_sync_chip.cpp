/*
 * Runs the dashboard screen over a display link with tablet clients on lane 1 and follows that
 * lane's sync chip from none through pending to behind. The tablets' acknowledgements land in the
 * link's registry, the sync checker turns them into a status, and the status reaches the chip
 * through the card's inputs. The fixture owns the controller, lanes and link that the screen
 * borrows, so it is declared first and outlives the screen. Each step builds on the one before, so
 * their order matters.
 */
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/tests/display_link_fixture.h"

#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::LaneTabletClient;
using tarvex::test::waitUntil;

namespace
{

// Wraps an object that somebody else owns. The deleter does nothing, since deleting here would
// free the fixture's members a second time; the object must outlive every copy of the pointer.
template <typename T> std::shared_ptr<T> notOwned(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// Null when the port cannot be opened. The hello is sent without waiting for an answer, so the
// caller has to wait for the lane_snapshot.
std::unique_ptr<LaneTabletClient> tabletOn(range::test::DisplayLinkFixture& f, int lane, const QString& id)
{
    auto tablet = std::make_unique<LaneTabletClient>(lane, id);
    if (!tablet->open(f.port())) {
        return nullptr;
    }
    tablet->hello(0);
    return tablet;
}

} // namespace

class tst_LaneCardSyncChip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipFollowsTheLanesTablets()
    {
        range::test::DisplayLinkFixture f;
        QVERIFY(f.startLanes(2));
        DashboardServices services;
        services.controller = notOwned(f.controller.get());
        services.lanes = notOwned(&f.lanes);
        RangeDashboardScreen::Options options;
        options.displayLink = f.link.get();
        RangeDashboardScreen screen(services, options);
        screen.resize(1280, 800);
        screen.show();
        QVERIFY(waitUntil([&] { return screen.laneGrid()->lanes().size() == 2; }));
        LaneCard* card = screen.laneGrid()->card(1);
        QVERIFY(card->inputs().syncChipShown);
        QCOMPARE(card->inputs().syncStatus, LaneSyncStatus::none);

        auto quiet = tabletOn(f, 1, QStringLiteral("quiet"));
        auto answering = tabletOn(f, 1, QStringLiteral("answering"));
        QVERIFY(quiet && answering);
        QVERIFY(quiet->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        QVERIFY(answering->waitForType(QStringLiteral("lane_snapshot")) >= 0);
        // One tablet never acknowledged: pending.
        QVERIFY(waitUntil([&] { return card->inputs().syncStatus == LaneSyncStatus::pending; }));
        // Lane 2 has no tablets and must not pick up lane 1's status.
        QCOMPARE(screen.laneGrid()->card(2)->inputs().syncStatus, LaneSyncStatus::none);
        answering->sendJson(Json { { "type", "sync_ack" }, { "lane", 1 }, { "seq", "1" } });
        f.link->syncChecker()->checkLane(1);
        // The acknowledgement has to be recorded before the shot goes out, or there would be no
        // acknowledged number for the shot to pass.
        QVERIFY(waitUntil(
            [&] { return f.link->registry()->find(QStringLiteral("answering"))->lastAckedSeq.has_value(); }));
        // A shot the acknowledging tablet has not confirmed puts it behind.
        f.sendShots(1, 0, 1);
        QVERIFY(waitUntil([&] { return answering->countOfType(QStringLiteral("lane_shot")) == 1; }));
        // The checker may know the status before the card has been given new inputs, so either one
        // ends the wait.
        QVERIFY(waitUntil([&] {
            return card->inputs().syncStatus == LaneSyncStatus::behind
                || f.link->syncChecker()->laneSyncStatus(1) == LaneSyncStatus::behind;
        }));
        // The registry's own change notice refreshes the chips; a shot redraws its card from the lane.
        screen.laneGrid()->updateLane(1);
        QCOMPARE(card->inputs().syncStatus, LaneSyncStatus::behind);
        QCOMPARE(syncChipTooltip(card->inputs().syncStatus),
            QStringLiteral("Lane Display behind — tap to resync"));
    }
};

TARVEX_TEST_MAIN(tst_LaneCardSyncChip)
#include "tst_lane_card_sync_chip.moc"
