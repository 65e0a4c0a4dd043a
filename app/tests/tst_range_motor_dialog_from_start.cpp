/*
 * Opens the motor dialog from the dashboard twice and compares three views of what it does: the
 * lines the fake targets receive, the settings the controller stores and the message shown to the
 * officer. The first pass applies the defaults to lanes 2, 5 and 8 after lane 8's link has been
 * removed. The second pass sends the paper test to all lanes with that link still missing, so its
 * count of 7 rests on the first pass.
 */
#include "practice_range_dashboard.h"

#include "range/controller/target_links.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/setup/ui/motor_dialog.h"
#include "range/setup/ui/range_led_dialog.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/log_capture.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include "tests/support/test_runner.h"

namespace tst_range_motor_dialog_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

using test::button;
using test::laneTarget;

class TstRangeMotorDialogFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::PracticeRangeRun::end(); }

    void theMotorDialogSendsToTheSelectedLanesAndReportsTheOneThatFailed()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        test::AppWindow& app = run.app;
        std::unique_ptr<test::PracticeRangeTargets>& fakes = run.fakes;
        // Held so the test can read the stored lane settings and remove a link without going
        // through the dialog.
        std::shared_ptr<range::ControllerService> controller = range::runningControllerService();
        QTest::mouseClick(
            dashboard->targetControlsBar()->findChild<QPushButton*>(QStringLiteral("motorSettingsButton")),
            Qt::LeftButton);
        auto* dialog = static_cast<range::MotorDialog*>(
            test::shownOverlayContent(app.window, QStringLiteral("motorDialog")));
        QVERIFY(dialog != nullptr);
        // The fake targets report no motor values: the dialog's defaults.
        QCOMPARE(dialog->paperTime(), 200);
        // These defaults come back below: 200, 3 and ramp on are the values expected in the sent
        // commands and in the stored settings.
        QCOMPARE(dialog->motorPwm(), 3);
        QVERIFY(dialog->motorRamp());
        QCOMPARE(dialog->paperEco(), 0);
        QCOMPARE(dialog->preset(), range::MotorPreset::custom);

        QTest::mouseClick(button(dialog, "motorScopeSelected"), Qt::LeftButton);
        QTest::mouseClick(button(dialog, "laneSelectNone"), Qt::LeftButton);
        // Starting from an empty selection makes the three chips clicked next the whole selection,
        // whatever the dialog had selected when it opened.
        QVERIFY(test::waitUntil([&] { return dialog->selection().isEmpty(); }));
        QVERIFY(!button(dialog, "motorApply")->isEnabled());
        for (const char* chip : { "laneChip5", "laneChip2", "laneChip8" }) {
            QAbstractButton* lane = nullptr;
            // The assignment inside the condition keeps the chip that was found, so the click
            // below uses the pointer from the last try.
            QVERIFY(test::waitUntil([&] { return (lane = button(dialog, chip)) != nullptr; }));
            // Each click must add exactly one lane before the next is made: 0 to 1, 2 and then 3.
            // A chip that was already on would drop out instead and fail here.
            const qsizetype before = dialog->selection().size();
            lane->click();
            QVERIFY(test::waitUntil([&] { return dialog->selection().size() == before + 1; }));
        }
        // Lane 8's target goes away after it was chosen.
        const range::TargetMotorSettings laneEightBefore = controller->lanes().getLane(8)->motorSettings;
        // The lane stays selected in the dialog while its socket is no longer registered. That
        // makes it the one failure among three lanes, reported as 2/3 with L8.
        controller->links().unregisterLaneSocket(
            controller->lanes().getLane(8)->targetIp.value_or(QString()));
        for (test::FakeTarget& target : fakes->targets) {
            target.clearReceived();
        }
        // Capture has to begin before the click on Apply, or the summary line could be logged
        // unseen.
        test::LogCapture log;
        QPointer<range::MotorDialog> closing(dialog);
        QTest::mouseClick(button(dialog, "motorApply"), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] {
            return shell::SnackBarMessenger::of(dashboard)->currentText()
                == QStringLiteral("Motor settings sent to 2/3 lanes \u00B7 Failed: L8");
        }));
        QCOMPARE(shell::SnackBarMessenger::of(dashboard)->durationMs(), 3000);
        QVERIFY(log.contains(QStringLiteral("[MotorDialog] Selected apply: success=2, failed=1 (8)")));
        const QStringList commands { "{\"PAPER_TIME\":200}", "{\"MOTOR_PWM\":3}", "{\"MOTOR_RAMP\":1}" };
        for (int lane : { 2, 5 }) {
            // Comparing the whole list checks order and number as well as content: paper time,
            // then PWM, then ramp, with true sent as 1. The eco value has no line of its own here.
            QVERIFY(test::waitUntil([&] { return laneTarget(*fakes, lane).receivedLines() == commands; }));
            // The stored settings must match what was sent: PWM 3, ramp on, paper time 200, eco 0.
            QCOMPARE(controller->lanes().getLane(lane)->motorSettings,
                (range::TargetMotorSettings { 3, true, 200, 0 }));
        }
        // A lane that could not be reached keeps its old settings, so the controller does not
        // claim values the target never got.
        QCOMPARE(controller->lanes().getLane(8)->motorSettings, laneEightBefore);
        QVERIFY(test::waitUntil([&] { return !closing || !closing->isVisible(); }));

        // TEST to every target socket; the dialog stays.
        QTest::mouseClick(
            dashboard->targetControlsBar()->findChild<QPushButton*>(QStringLiteral("motorSettingsButton")),
            Qt::LeftButton);
        // Looked up anew, since the first dialog has closed and its old pointer may no longer be
        // valid.
        dialog = static_cast<range::MotorDialog*>(
            test::shownOverlayContent(app.window, QStringLiteral("motorDialog")));
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(button(dialog, "motorScopeAll"), Qt::LeftButton);
        QTest::mouseClick(button(dialog, "motorTest"), Qt::LeftButton);
        // Lane 8 is left out because its link is still gone: 8 lanes less 1 gives the 7 targets
        // named in the message. Counting one line, not comparing the list, allows for the motor
        // commands lanes 2 and 5 already hold.
        for (int lane = 1; lane <= 7; ++lane) {
            QVERIFY(test::waitUntil(
                [&] { return laneTarget(*fakes, lane).countReceived(QStringLiteral("{\"TEST\":6}")) == 1; }));
        }
        QCOMPARE(shell::SnackBarMessenger::of(dashboard)->currentText(),
            QStringLiteral("Paper test sent to 7 targets"));
        QVERIFY(dialog->isVisible());
    }
};

TARVEX_TEST_MAIN(TstRangeMotorDialogFromStart)
} // namespace tst_range_motor_dialog_from_start
#include "tst_range_motor_dialog_from_start.moc"
