/*
 * Runs the dashboard over a loaded relay and follows three ways out of it: preparing the next
 * relay, letting a shooter join late, and correcting or transferring from the lane panel. Each
 * test builds a RunningDashboard, which seeds the database, registers the pages and pushes the
 * screen, then presses real buttons and looks up the opened overlay by its object name. Overlays
 * and models settle through the event loop, so the tests wait for a state before they read it. The
 * service registry is shared between tests and is reset when the RunningDashboard goes.
 */
#include "range/scheduling/ui/dashboard_relay_pages.h"
#include "range/scheduling/ui/next_relay_sheet.h"
#include "range/controller/comp_session.h"
#include "range/controller/tests/comp_session_fixture.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/dashboard/ui/lane_action_flows.h"
#include "range/dashboard/ui/lane_card.h"
#include "range/dashboard/ui/lane_grid.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/relay_control_bar.h"
#include "range/lane_tools/ui/lane_detail_panel.h"
#include "shell/service_locator.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::waitUntil;

namespace
{

// Wraps an object the fixture owns in a shared_ptr that never deletes it. The fixture therefore
// has to outlive each service handed out this way.
template <typename T> std::shared_ptr<T> lentToDashboard(T* object)
{
    return std::shared_ptr<T>(object, [](T*) {});
}

// A relay of lanes 1 and 2 loaded through the controller onto Black Box targets, the next relay
// of its group pending with a shooter on lane 5, and the dashboard over it.
struct RunningDashboard {
    // The pages the scheduling registration fills and the dashboard opens.
    range::CompetitionDashboardPages pages;

    // The order matters: the relay is loaded and the next one stored first, then the repository
    // and the pages are registered, and only then is the screen built over them.
    RunningDashboard()
    {
        f = std::make_unique<range::test::CompSessionFixture>();
        QList<Assignment> assignments;
        for (int lane = 1; lane <= 2; ++lane) {
            f->blackBoxTarget(lane, lane + 1);
            assignments.append(f->entrant(lane, 100 + lane));
        }
        // Kept for the tests to check, because a QVERIFY in here would leave just the constructor
        // and let the test run on.
        loaded = f->load(assignments).liveLanes.size() == 2;
        // The second relay goes straight into the database, past the controller, so it stays
        // pending while the first one runs. The entrant on lane 5 is then moved over to it by the
        // UPDATE.
        next = competition::newRelay(f->group.id, 2);
        f->db().insert(QStringLiteral("relays"), competition::relayToMap(next));
        Assignment waiting = f->entrant(5, 105);
        f->db().execute(QStringLiteral("UPDATE player_assignments SET relayId = ? WHERE id = ?"),
            { Json(next.id), Json(*waiting.id) });
        tarvex::test::registry().registerInstance<competition::CompetitionRepository>(
            lentToDashboard(f->base.competitionRepo.get()));
        range::contest::registerDashboardRelayPages(tarvex::test::registry(), pages);
        navigator.resize(QSize(1280, 800));
        navigator.show();
        DashboardServices services;
        services.controller = lentToDashboard(f->base.controller.get());
        services.lanes = lentToDashboard(&f->base.lanes);
        services.sessions = lentToDashboard(f->base.repository.get());
        services.health = lentToDashboard(&f->base.health);
        services.compSession = lentToDashboard(f->session.get());
        services.competition = lentToDashboard(f->base.competitionRepo.get());
        RangeDashboardScreen::Options options;
        // The screen gets a pointer, not a copy, so pages has to stay in place as long as the
        // screen does.
        options.pages = &pages;
        screen = new RangeDashboardScreen(services, options);
        navigator.push(screen);
    }

    // Runs before the members are destroyed, so the registry lets go of the repository while the
    // fixture still owns it.
    ~RunningDashboard()
    {
        tarvex::test::registry().reset();
    }

    QWidget* shownContent(const QString& name) { return tarvex::test::shownOverlayContent(navigator, name); }

    // Hidden labels count too, so a caller may have to wait until replaced ones are gone.
    QStringList labels(QWidget* parent, const QString& name)
    {
        QStringList texts;
        for (QLabel* label : parent->findChildren<QLabel*>(name)) {
            texts.append(label->text());
        }
        return texts;
    }

    // Declared ahead of navigator, and so destroyed after it: the window goes while the lent
    // services still exist.
    std::unique_ptr<range::test::CompSessionFixture> f;
    competition::Relay next;
    shell::Navigator navigator;
    RangeDashboardScreen* screen = nullptr;
    bool loaded = false;
};

} // namespace

class tst_DashboardRelayPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The running relay uses lanes 1 and 2 and the waiting shooter has lane 5. The sheet's model
    // keeps the running lanes, while its badges show the union: 1, 2 and 5.
    void prepRelayOpensTheNextRelayOfTheRunningGroup()
    {
        RunningDashboard d;
        QVERIFY(d.loaded);
        d.f->lanes().startLaneSession(1, training::MatchPhase::sighting);
        d.f->lanes().startLaneSession(2, training::MatchPhase::sighting);
        QPushButton* prep = d.screen->relayControlBar()->button(QStringLiteral("relayBarPrep"));
        QVERIFY(waitUntil([&] { return prep->isVisible(); }));
        QCOMPARE(prep->text(), QStringLiteral("Prep Relay 2"));
        QTest::mouseClick(prep, Qt::LeftButton);
        auto* sheet
            = qobject_cast<range::contest::NextRelaySheet*>(d.shownContent(QStringLiteral("nextRelaySheet")));
        QVERIFY(sheet);
        QVERIFY(waitUntil([&] { return !sheet->model().isLoading(); }));
        QCOMPARE(sheet->model().groupId(), d.f->group.id);
        QCOMPARE(sheet->model().laneNumbers(), (QList<int> { 1, 2 }));
        // Waiting for exactly one title makes sure that the comparison below reads a settled
        // sheet.
        QVERIFY(waitUntil([&] { return d.labels(sheet, QStringLiteral("nextRelayTitle")).size() == 1; }));
        QCOMPARE(d.labels(sheet, QStringLiteral("nextRelayTitle")), QStringList { "Next Relay 2" });
        QCOMPARE(d.labels(sheet, QStringLiteral("laneBadge")), (QStringList { "1", "2", "5" }));
        // Closing may delete the overlay, so the wait accepts either a cleared pointer or a
        // finished overlay.
        QPointer<shell::ModalOverlay> holder(tarvex::test::overlayHolding(sheet));
        QVERIFY(holder);
        sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
        QVERIFY(waitUntil([&] { return !holder || holder->isFinished(); }));
    }

    void lateJoinPicksThroughThePickerAndAsksInTheMatch()
    {
        RunningDashboard d;
        QVERIFY(d.loaded);
        // An entrant of the competition placed on no lane.
        d.f->entrant(7, 107);
        // Dropping the assignment but not the entry leaves Shooter 7 in the competition without a
        // lane, which is what a late joiner looks like.
        d.f->db().execute(QStringLiteral("DELETE FROM player_assignments WHERE laneNumber = 7"));
        // The clock has to be in the match before the join starts, since the question expected at
        // the end is about sighting being over.
        d.f->controller().relayClock().switchRelayClockToMatch();
        d.screen->laneActionFlows()->lateJoin(4);
        QWidget* picker = d.shownContent(QStringLiteral("shooterPicker"));
        QVERIFY(picker);
        QList<QPushButton*> rows;
        // The list may be rebuilt between tries, so the rows are gathered afresh each time and no
        // pointer from an earlier try is kept.
        QVERIFY(waitUntil([&] {
            rows.clear();
            for (QPushButton* row : picker->findChildren<QPushButton*>(QStringLiteral("shooterRow"))) {
                if (row->findChild<QLabel*>(QStringLiteral("shooterName"))->text()
                    == QStringLiteral("Shooter 7")) {
                    rows.append(row);
                }
            }
            return rows.size() == 1;
        }));
        rows.first()->click();
        QWidget* question = d.shownContent(QStringLiteral("confirmDialog"));
        QVERIFY(question);
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(),
            QStringLiteral("Sighting has closed"));
    }

    // One panel serves both halves: the correction picker is opened and dismissed, then a transfer
    // is tried that has nowhere to go.
    void theLanePanelCorrectsAndTransfersTheRunningRelay()
    {
        RunningDashboard d;
        QVERIFY(d.loaded);
        d.f->lanes().startLaneSession(1, training::MatchPhase::match);
        // Five shots scoring 9.0 to 9.4, so the first entry of the correction picker reading "5"
        // shows that the latest shot comes first.
        for (int i = 0; i < 5; ++i) {
            training::Shot shot;
            shot.x = i;
            shot.score = 9;
            shot.decimalScore = 9.0 + i / 10.0;
            d.f->lanes().addShot(1, shot, false);
        }
        LaneCard* card = d.screen->laneGrid()->card(1);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 2));
        LaneDetailPanel* panel = nullptr;
        // The panel is fetched again on each try, as it may not exist until the click on the card
        // has been handled.
        QVERIFY(waitUntil(
            [&] { return (panel = d.screen->laneDetailPanel()) != nullptr && panel->isVisible(); }));
        QPushButton* correct = panel->button(QStringLiteral("laneShotCorrect"));
        QVERIFY(waitUntil([&] { return correct->isVisible(); }));
        correct->click();
        QWidget* picker = d.shownContent(QStringLiteral("correctionPicker"));
        QVERIFY(picker);
        QCOMPARE(picker->findChildren<QLabel*>(QStringLiteral("correctionNumber")).first()->text(),
            QStringLiteral("5"));
        QPointer<shell::ModalOverlay> closing(tarvex::test::overlayHolding(picker));
        QVERIFY(closing);
        // Dismissed without a choice, so no shot is changed, and waited for so that the overlay is
        // out of the way before the transfer.
        closing->dismiss();
        QVERIFY(waitUntil([&] { return !closing || closing->isFinished(); }));

        // Lane 2's target is the only other one and its lane runs: no lane to move to.
        d.f->lanes().startLaneSession(2, training::MatchPhase::sighting);
        QPushButton* transfer = nullptr;
        QVERIFY(waitUntil([&] {
            return (transfer = panel->findChild<QPushButton*>(QStringLiteral("transferLane"))) != nullptr
                && transfer->isVisible();
        }));
        transfer->click();
        auto* messenger = shell::SnackBarMessenger::of(panel);
        QVERIFY(waitUntil([&] { return messenger->isShowing(); }));
        QCOMPARE(messenger->currentText(), QStringLiteral("No empty connected lanes available for transfer"));
    }
};

TARVEX_TEST_MAIN(tst_DashboardRelayPages)
#include "tst_dashboard_relay_pages.moc"
