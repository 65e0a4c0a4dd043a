/*
 * Follows an outcome from a run's notifier through ModeResultWatchers and the presenter installed
 * in the views to a dialog on the lane screen, and back when that dialog closes. PresentationLane
 * holds the whole chain, and the tests drive it by setting JSON on a run's outcome(). The watchers
 * learn which run is active from refresh(), so it has to be called once at the start and again
 * after active changes. Dialogs appear from the event loop and not inside the call, so the tests
 * wait for what should come and spin a while before claiming that nothing did.
 */
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/mode_result_watchers.h"
#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/ui/catch_me_lane_outcome_dialog.h"
#include "shell/service_locator.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QPushButton>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using tarvex::lane_display::LaneModeAdapter;
using tarvex::lane_display::ModeResultWatchers;
using tarvex::modes::CatchMeLaneOutcomeDialog;
using tarvex::modes::SoloCatchMe;
using tarvex::modes::SoloCatchMeOutcome;
using tarvex::modes::SoloCatchMeOutcomeKind;

namespace
{

// The kind alone tells one outcome from another here; the figures stay the same. No progress is
// set, and the tests below use it only for the kinds that are not a win.
Json laneOutcome(SoloCatchMeOutcomeKind kind)
{
    SoloCatchMeOutcome outcome;
    outcome.kind = kind;
    outcome.target = 471;
    outcome.total = 430;
    outcome.totalShots = 60;
    outcome.virtualShotCount = 9;
    return outcome.toJson();
}

// A lane screen's result watch with the application's Zirav Ov presenter, over two runs that
// never start: only their published outcomes matter here.
struct PresentationLane {
    PresentationLane()
        : database(storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) })
        , first(database)
        , second(database)
        , watchers(
              &screen, [this] { return active; },
              [this](QWidget* shown, LaneModeAdapter* adapter, int notifier, Json result) {
                  // The lambda reads views and active when it is called, not when it is made. That
                  // is why the presenter can be installed later, in the constructor's body, and
                  // why a test can switch runs by changing the pointer.
                  return lane_display::presentModeResultByKind(
                      &views, shown, adapter, notifier, std::move(result));
              })
    {
        modes::installCatchMeLaneOutcomePresenter(tarvex::test::registry(), views);
        screen.resize(800, 600);
        screen.show();
    }
    ~PresentationLane()
    {
        // Stops the watch while the screen, the runs and the database still exist, before any
        // member is destroyed.
        watchers.stop();
    }
    // Counts visible dialogs only, so one that is closed but not yet deleted no longer counts as
    // shown.
    QList<CatchMeLaneOutcomeDialog*> dialogs() const
    {
        QList<CatchMeLaneOutcomeDialog*> shown;
        for (CatchMeLaneOutcomeDialog* dialog : screen.findChildren<CatchMeLaneOutcomeDialog*>()) {
            if (dialog->isVisible()) {
                shown.append(dialog);
            }
        }
        return shown;
    }
    // Presses the dialog's own button and waits until no dialog is visible. It returns false if
    // the button is missing or a dialog is still up when the wait gives up. The pointer should not
    // be used afterwards, as the dialog may be gone.
    bool close(CatchMeLaneOutcomeDialog* dialog)
    {
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("solo_catch_me_dialog_close"));
        if (button == nullptr) {
            return false;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return tarvex::test::waitUntil([&] { return dialogs().isEmpty(); });
    }

    // The order of the members matters: home gives database its path, the runs need database, and
    // watchers takes the screen's address. Destruction runs the other way, so watchers goes first
    // and home last.
    lane_display::LaneModeViews views;
    tarvex::test::TestHome home;
    storage::DatabaseHelper database;
    SoloCatchMe first;
    SoloCatchMe second;
    LaneModeAdapter* active = &first;
    QWidget screen;
    ModeResultWatchers watchers;
};

} // namespace

class tst_CatchMeLanePresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An outcome already published when the screen starts is shown once, after the start-up step,
    // and closing it clears it.
    void anOutcomePresentAtTheStartIsShownOnce()
    {
        PresentationLane lane;
        lane.first.outcome().set(laneOutcome(SoloCatchMeOutcomeKind::notCaught));
        lane.watchers.refresh();
        // refresh() has found the outcome but must not open the dialog within the call; it comes
        // in a later step of the event loop.
        QVERIFY(lane.dialogs().isEmpty());
        QVERIFY(tarvex::test::waitUntil([&] { return lane.dialogs().size() == 1; }));
        QCOMPARE(lane.dialogs().first()->objectName(), QStringLiteral("solo_catch_me_fail_dialog"));
        // A second refresh over the same, still open outcome must not bring a second dialog.
        lane.watchers.refresh();
        tarvex::test::spinFor(30);
        QCOMPARE(lane.dialogs().size(), 1);
        QVERIFY(lane.close(lane.dialogs().first()));
        // The outcome is cleared some time after the dialog is hidden, so this waits for it
        // instead of checking at once.
        QVERIFY(tarvex::test::waitUntil([&] { return !lane.first.outcome().value().has_value(); }));
        tarvex::test::spinFor(30);
        QVERIFY(lane.dialogs().isEmpty());
    }

    void twoChangesInOneStepGiveOneDialog()
    {
        PresentationLane lane;
        lane.watchers.refresh();
        lane.first.outcome().set(laneOutcome(SoloCatchMeOutcomeKind::timerExpired));
        lane.first.outcome().set(laneOutcome(SoloCatchMeOutcomeKind::notRecorded));
        QVERIFY(tarvex::test::waitUntil([&] { return !lane.dialogs().isEmpty(); }));
        tarvex::test::spinFor(30);
        // Counts hidden dialogs too, unlike dialogs(), so one built for the first value and then
        // hidden would fail the test.
        QCOMPARE(lane.screen.findChildren<CatchMeLaneOutcomeDialog*>().size(), 1);
    }

    // A second run on the lane takes the watch: the first one's outcome no longer shows.
    void aSecondRunMovesTheWatch()
    {
        PresentationLane lane;
        lane.watchers.refresh();
        QCOMPARE(lane.first.outcome().listenerCount(), 1);
        lane.active = &lane.second;
        lane.watchers.refresh();
        QCOMPARE(lane.watchers.attached(QStringLiteral("catchMe")), &lane.second);
        // The old run must lose its listener when the new one gains it; otherwise the outcome set
        // next on the first run would still open a dialog.
        QCOMPARE(lane.first.outcome().listenerCount(), 0);
        lane.first.outcome().set(laneOutcome(SoloCatchMeOutcomeKind::notCaught));
        tarvex::test::spinFor(30);
        QVERIFY(lane.dialogs().isEmpty());
        lane.second.outcome().set(laneOutcome(SoloCatchMeOutcomeKind::timerExpired));
        QVERIFY(tarvex::test::waitUntil([&] { return lane.dialogs().size() == 1; }));
        QCOMPARE(lane.dialogs().first()->objectName(), QStringLiteral("solo_catch_me_timer_expired_dialog"));
    }

    // A run disposed while its dialog is open keeps its outcome when the dialog closes.
    void closingAfterDisposalLeavesTheOutcome()
    {
        PresentationLane lane;
        lane.watchers.refresh();
        lane.first.outcome().set(laneOutcome(SoloCatchMeOutcomeKind::notCaught));
        QVERIFY(tarvex::test::waitUntil([&] { return lane.dialogs().size() == 1; }));
        lane.first.dispose();
        QVERIFY(lane.close(lane.dialogs().first()));
        // The closing is handled after the dialog is hidden. Only once the watch is no longer
        // busy, and a little later still, does an outcome that is present prove that it was left
        // alone.
        QVERIFY(tarvex::test::waitUntil([&] { return !lane.watchers.busy(QStringLiteral("catchMe")); }));
        tarvex::test::spinFor(50);
        QVERIFY(lane.first.outcome().value().has_value());
    }
};

TARVEX_TEST_MAIN(tst_CatchMeLanePresentation)
#include "tst_catch_me_lane_presentation.moc"
