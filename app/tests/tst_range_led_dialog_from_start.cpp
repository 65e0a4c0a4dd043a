/*
 * Opens the range dashboard, clicks its brightness button and follows the LED dialog's level
 * buttons through to the lines the fake targets receive. The first half sends one level with every
 * lane in scope. The second half empties the selection and checks that a level click then sends
 * nothing and that a readable hint says why. The halves share one dialog and one set of received
 * lines, so their order counts.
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
#include "tests/support/drawn_contrast.h"
#include "tests/support/log_capture.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/test_home.h"

#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include "tests/support/test_runner.h"

namespace tst_range_led_dialog_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

using test::button;
using test::laneTarget;

class TstRangeLedDialogFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the test function, also when a failed check returned from it early.
    // The function's local run is already destroyed by then.
    void cleanup() { test::PracticeRangeRun::end(); }

    void theBrightnessDialogSendsOneLevelToEveryLaneOrNoneWithoutASelection()
    {
        test::PracticeRangeRun run;
        range::RangeDashboardScreen* dashboard = run.openDashboard();
        QVERIFY(dashboard != nullptr);
        test::AppWindow& app = run.app;
        std::unique_ptr<test::PracticeRangeTargets>& fakes = run.fakes;
        // Drops whatever the targets received while the dashboard opened, so the counts below
        // cover only what the dialog sends.
        for (test::FakeTarget& target : fakes->targets) {
            target.clearReceived();
        }
        QTest::mouseClick(
            dashboard->targetControlsBar()->findChild<QPushButton*>(QStringLiteral("brightnessButton")),
            Qt::LeftButton);
        // The cast is unchecked: the overlay's object name alone vouches for the type. A null
        // result stays null and is caught by the check below.
        auto* dialog = static_cast<range::RangeLedDialog*>(
            test::shownOverlayContent(app.window, QStringLiteral("rangeLedDialog")));
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->scope(), range::ApplyScope::all);
        QVERIFY(static_cast<QRadioButton*>(button(dialog, "ledScopeAll"))->isChecked());
        // Large bold figures for the level and a title over the body text, as the solo sheet has.
        test::spinFor(100);
        // QFontInfo gives the font really used, in pixels, where QFont would give only the one
        // asked for. With body text at 14 px the figures must reach at least 28 px.
        const QFontInfo body(dialog->findChild<QLabel*>(QStringLiteral("ledSelectHint"))->font());
        const QFontInfo figures(dialog->findChild<QLabel*>(QStringLiteral("ledLevelFigures"))->font());
        QVERIFY2(figures.bold() && figures.pixelSize() >= 2 * body.pixelSize(),
            qPrintable(QStringLiteral("%1 px over %2 px").arg(figures.pixelSize()).arg(body.pixelSize())));
        const QFontInfo title(dialog->findChild<QLabel*>(QStringLiteral("rangeLedTitle"))->font());
        QVERIFY2(title.bold() && title.pixelSize() > body.pixelSize(),
            qPrintable(QStringLiteral("%1 px over %2 px").arg(title.pixelSize()).arg(body.pixelSize())));
        QTest::mouseClick(button(dialog, "ledLevelHigh"), Qt::LeftButton);
        // Each lane is waited for on its own, and the count must be exactly 1: a lane that already
        // got the level twice fails as surely as one that got nothing.
        for (int lane = 1; lane <= 8; ++lane) {
            QVERIFY(test::waitUntil([&] {
                return laneTarget(*fakes, lane).countReceived(QStringLiteral("{\"LED_BRIGHT\":75}")) == 1;
            }));
        }

        // Selected with nothing chosen: nothing goes out, and the dialog says why.
        QTest::mouseClick(button(dialog, "ledScopeSelected"), Qt::LeftButton);
        QTest::mouseClick(button(dialog, "laneSelectNone"), Qt::LeftButton);
        QLabel* hint = dialog->findChild<QLabel*>(QStringLiteral("ledSelectHint"));
        QVERIFY(test::waitUntil([&] { return hint->isVisible(); }));
        QCOMPARE(hint->text(), QStringLiteral("Select at least one lane"));
        // In red that reads on the dialog's light face.
        test::spinFor(50);
        // The hint's place is turned into dialog coordinates because the picture is grabbed from
        // the whole dialog.
        const QRect hintArea(hint->mapTo(dialog, QPoint(0, 0)), hint->size());
        const double hintRatio = test::pictureContrastWithin(dialog->grab().toImage(), hintArea);
        QVERIFY2(hintRatio >= 4.5, qPrintable(QString::number(hintRatio)));
        QTest::mouseClick(button(dialog, "ledLevelOff"), Qt::LeftButton);
        // That nothing arrives can't be waited for as a condition, so a fixed spin gives a wrongly
        // sent line time to reach the targets before they are counted.
        test::spinFor(100);
        for (test::FakeTarget& target : fakes->targets) {
            QCOMPARE(target.countReceived(QStringLiteral("{\"LED_BRIGHT\":0}")), 0);
        }
        // The pointer turns null if closing deletes the dialog, so the wait accepts a hidden
        // dialog as well as a deleted one without touching freed memory.
        QPointer<range::RangeLedDialog> shown(dialog);
        QTest::mouseClick(button(dialog, "ledDialogDone"), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return !shown || !shown->isVisible(); }));
    }
};

TARVEX_TEST_MAIN(TstRangeLedDialogFromStart)
} // namespace tst_range_led_dialog_from_start
#include "tst_range_led_dialog_from_start.moc"
