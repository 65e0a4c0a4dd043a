#include "range/setup/ui/motor_dialog.h"

#include "range/controller/tests/controller_fixture.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"

#include "tests/support/test_runner.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QSlider>
#include <QTest>

using namespace tarvex;
using tarvex::range::ApplyScope;
using tarvex::range::LaneChanges;
using tarvex::range::LaneManager;
using tarvex::range::LaneState;
using tarvex::range::MotorDialog;
using tarvex::range::MotorPreset;
using tarvex::range::TargetMotorSettings;

namespace
{

void storeMotorSettings(LaneManager& lanes, int lane, TargetMotorSettings settings)
{
    lanes.updateLane(lane, [settings](const LaneState& state) {
        LaneChanges changes;
        changes.motorSettings = settings;
        return state.with(changes);
    });
}

} // namespace

class tst_MotorDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedValuesOpenClampedAndThePresetsSetTimeAndPower()
    {
        tarvex::range::test::ControllerFixture fixture;
        fixture.lanes.addOrUpdateLane(4);
        storeMotorSettings(fixture.lanes, 4, { 120, false, 40, 5 });
        MotorDialog dialog(*fixture.controller, fixture.lanes, 4);
        QCOMPARE(dialog.paperTime(), 50);
        QCOMPARE(dialog.motorPwm(), 100);
        QVERIFY(!dialog.motorRamp());
        QCOMPARE(dialog.paperEco(), 10);
        QCOMPARE(dialog.preset(), MotorPreset::custom);
        dialog.findChild<QSlider*>(QStringLiteral("motorPower"))->setValue(40);
        dialog.choosePreset(MotorPreset::airPistol);
        QCOMPARE(dialog.paperTime(), 300);
        QCOMPARE(dialog.motorPwm(), 3);
        dialog.findChild<QSlider*>(QStringLiteral("motorPaperTime"))->setValue(21);
        QCOMPARE(dialog.paperTime(), 210);
        QCOMPARE(dialog.preset(), MotorPreset::custom);

        storeMotorSettings(fixture.lanes, 4, { 3, true, 150, 0 });
        MotorDialog rifle(*fixture.controller, fixture.lanes, 4);
        QCOMPARE(rifle.preset(), MotorPreset::airRifle);
        QCOMPARE(rifle.paperEco(), 0);
    }

    void ecoOnSendsFourCommandsEcoLastAndAFailedLaneIsReported()
    {
        tarvex::range::test::ControllerFixture fixture;
        tarvex::test::FakeTarget& target = fixture.addTarget(2, 52);
        QVERIFY(fixture.registerTarget(target, QStringLiteral("Lane 02"), 2));
        fixture.lanes.addOrUpdateLane(6);
        QWidget host;
        auto* dialog = new MotorDialog(*fixture.controller, fixture.lanes, 2, &host);
        host.show();
        dialog->findChild<QCheckBox*>(QStringLiteral("motorEco"))->click();
        QCOMPARE(dialog->paperEco(), 50);
        target.clearReceived();
        dialog->apply();
        const auto motorLines = [&target] {
            QStringList lines;
            for (const QString& line : target.receivedLines()) {
                if (line.startsWith(QLatin1String("{\"PAPER_"))
                    || line.startsWith(QLatin1String("{\"MOTOR_"))) {
                    lines << line;
                }
            }
            return lines;
        };
        QVERIFY(tarvex::test::waitUntil([&] { return motorLines().size() == 4; }));
        QCOMPARE(motorLines(),
            QStringList(
                { "{\"PAPER_TIME\":200}", "{\"MOTOR_PWM\":3}", "{\"MOTOR_RAMP\":1}", "{\"PAPER_ECO\":50}" }));
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Motor settings sent to Lane 2"));
        QCOMPARE(fixture.lanes.getLane(2)->motorSettings, (TargetMotorSettings { 3, true, 200, 50 }));

        // Lane 6 has no target: nothing is written and its settings stay.
        auto* lonely = new MotorDialog(*fixture.controller, fixture.lanes, 6, &host);
        const TargetMotorSettings before = fixture.lanes.getLane(6)->motorSettings;
        lonely->apply();
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Motor settings FAILED for Lane 6"));
        QCOMPARE(fixture.lanes.getLane(6)->motorSettings, before);
        lonely->sendPaperTest();
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Paper test FAILED for Lane 6"));
    }

    void allLanesWithoutASocketReportsNoneAndTheTestCountsTargets()
    {
        tarvex::range::test::ControllerFixture fixture;
        fixture.lanes.addOrUpdateLane(1);
        QWidget host;
        auto* dialog = new MotorDialog(*fixture.controller, fixture.lanes, 1, &host);
        host.show();
        dialog->findChild<QAbstractButton*>(QStringLiteral("motorScopeAll"))->click();
        QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("motorApply"))->text(),
            QStringLiteral("\u2713 APPLY TO ALL"));
        dialog->sendPaperTest();
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Paper test sent to 0 targets"));
        bool closed = false;
        connect(dialog, &MotorDialog::closeRequested, this, [&closed] { closed = true; });
        dialog->apply();
        QVERIFY(closed);
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Motor settings sent to 0 lanes"));
    }
};

TARVEX_TEST_MAIN(tst_MotorDialog)
#include "tst_motor_dialog.moc"
