/*
 * Drives the motor dialog through its real widgets, found by object name, against a fixture with a
 * controller, a lane manager and fake targets. The tests check three results: the commands a
 * target receives, the settings left in the lane manager, and the text on the host's snack bar.
 * Dialogs that report a result are children of a host widget, where the messenger is looked up
 * afterwards. Object names, captions and command order are therefore part of what these tests hold
 * fixed.
 */
#include "range/setup/ui/motor_dialog.h"

#include "range/controller/tests/controller_fixture.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"

#include "tests/support/test_runner.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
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

// Puts settings straight into a lane's state, the way apply() records them, so a dialog can open
// on values that no target has sent.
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
    // Covers the way from stored settings to fields, and how presets and sliders then override one
    // another.
    void storedValuesOpenClampedAndThePresetsSetTimeAndPower()
    {
        tarvex::range::test::ControllerFixture fixture;
        fixture.lanes.addOrUpdateLane(4);
        // The fields run power, ramp, paper time, eco. Power 120 lies above its range, paper time
        // 40 and eco 5 below theirs, so the dialog must open at 100, 50 and 10.
        storeMotorSettings(fixture.lanes, 4, { 120, false, 40, 5 });
        MotorDialog dialog(*fixture.controller, fixture.lanes, 4);
        QCOMPARE(dialog.paperTime(), 50);
        QCOMPARE(dialog.motorPwm(), 100);
        QVERIFY(!dialog.motorRamp());
        QCOMPARE(dialog.paperEco(), 10);
        QCOMPARE(dialog.preset(), MotorPreset::custom);
        // Moves the power away from 3 first, so the check after the preset proves that the preset
        // sets it. Calling setValue() on the slider emits valueChanged and runs the dialog's own
        // handler.
        dialog.findChild<QSlider*>(QStringLiteral("motorPower"))->setValue(40);
        dialog.choosePreset(MotorPreset::airPistol);
        QCOMPARE(dialog.paperTime(), 300);
        QCOMPARE(dialog.motorPwm(), 3);
        // The slider counts steps of 10 ms, so notch 21 is 210 ms. Moving it must also drop the
        // Air Pistol preset.
        dialog.findChild<QSlider*>(QStringLiteral("motorPaperTime"))->setValue(21);
        QCOMPARE(dialog.paperTime(), 210);
        QCOMPARE(dialog.preset(), MotorPreset::custom);

        storeMotorSettings(fixture.lanes, 4, { 3, true, 150, 0 });
        // A second dialog is needed because settings are read only in the constructor. Here 150 ms
        // must be recognised as Air Rifle, and an eco of 0 must stay off instead of being raised
        // to 10.
        MotorDialog rifle(*fixture.controller, fixture.lanes, 4);
        QCOMPARE(rifle.preset(), MotorPreset::airRifle);
        QCOMPARE(rifle.paperEco(), 0);
    }

    // Checks a full single-lane apply on a registered target, then the same on a lane that has
    // none.
    void ecoOnSendsFourCommandsEcoLastAndAFailedLaneIsReported()
    {
        tarvex::range::test::ControllerFixture fixture;
        tarvex::test::FakeTarget& target = fixture.addTarget(2, 52);
        QVERIFY(fixture.registerTarget(target, QStringLiteral("Lane 02"), 2));
        fixture.lanes.addOrUpdateLane(6);
        QWidget host;
        auto* dialog = new MotorDialog(*fixture.controller, fixture.lanes, 2, &host);
        host.show();
        // A real click is needed: the dialog listens to clicked, which setChecked() would not
        // emit.
        dialog->findChild<QCheckBox*>(QStringLiteral("motorEco"))->click();
        QCOMPARE(dialog->paperEco(), 50);
        // Drops whatever the target received earlier, so that only lines sent from here on are
        // counted.
        target.clearReceived();
        dialog->apply();
        // Keeps only the lines that start with a paper or motor key, so other traffic to the
        // target cannot upset the count or the order.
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
        // The target receives the lines while the event loop runs, so the test waits for the
        // fourth one before comparing.
        QVERIFY(tarvex::test::waitUntil([&] { return motorLines().size() == 4; }));
        // Paper time, power and ramp are the values the dialog opened with; only eco was changed,
        // and it must come last.
        QCOMPARE(motorLines(),
            QStringList(
                { "{\"PAPER_TIME\":200}", "{\"MOTOR_PWM\":3}", "{\"MOTOR_RAMP\":1}", "{\"PAPER_ECO\":50}" }));
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Motor settings sent to Lane 2"));
        // The lane manager must hold the same values that went out, with eco at 50.
        QCOMPARE(fixture.lanes.getLane(2)->motorSettings, (TargetMotorSettings { 3, true, 200, 50 }));

        // Lane 6 has no target: nothing is written and its settings stay.
        auto* lonely = new MotorDialog(*fixture.controller, fixture.lanes, 6, &host);
        // Taken before apply(), so the later comparison shows that a failed send leaves the lane's
        // record alone.
        const TargetMotorSettings before = fixture.lanes.getLane(6)->motorSettings;
        lonely->apply();
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Motor settings FAILED for Lane 6"));
        QCOMPARE(fixture.lanes.getLane(6)->motorSettings, before);
        lonely->sendPaperTest();
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Paper test FAILED for Lane 6"));
    }

    // Qt Test calls this before the test of the same name and runs that test once per row. An
    // empty scopeButton leaves the dialog in its opening scope, this lane alone.
    void theTitleAndTheApplyButtonDrawTheKitsSigns_data()
    {
        QTest::addColumn<QString>("scopeButton");
        QTest::addColumn<QString>("caption");
        QTest::newRow("single") << QString() << QStringLiteral("APPLY");
        QTest::newRow("selected") << QStringLiteral("motorScopeSelected")
                                  << QStringLiteral("APPLY TO SELECTED");
        QTest::newRow("all") << QStringLiteral("motorScopeAll") << QStringLiteral("APPLY TO ALL");
    }

    // Compares the drawn icons pixel by pixel with ones freshly drawn from the kit, in the
    // button's open and closed states, for each of the three scopes.
    void theTitleAndTheApplyButtonDrawTheKitsSigns()
    {
        QFETCH(QString, scopeButton);
        QFETCH(QString, caption);
        tarvex::range::test::ControllerFixture fixture;
        tarvex::test::FakeTarget& target = fixture.addTarget(2, 52);
        // The target has to be registered: the hourglass part below relies on a lane update, which
        // the single and selected scopes make only after a successful send.
        QVERIFY(fixture.registerTarget(target, QStringLiteral("Lane 02"), 2));
        QWidget host;
        auto* dialog = new MotorDialog(*fixture.controller, fixture.lanes, 2, &host);
        host.show();
        // Brings both sides to one pixel format, so that images with the same look are not told
        // apart by how they are stored.
        const auto image
            = [](const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); };
        const auto kit = [&image](shell::KitIcon sign, const QColor& ink, int side) {
            return image(shell::kitIcon(sign, ink, side).pixmap(side, side));
        };
        auto* gear = dialog->findChild<QLabel*>(QStringLiteral("motorDialogSign"));
        QVERIFY(gear != nullptr && gear->isVisible());
        QCOMPARE(image(gear->pixmap()), kit(shell::KitIcon::gear, shell::palette::text, 20));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("motorDialogTitle"))
                    ->text()
                    .startsWith(QStringLiteral("Motor Settings \u2014 ")));
        if (!scopeButton.isEmpty()) {
            dialog->findChild<QAbstractButton*>(scopeButton)->click();
        }
        auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("motorApply"));
        QCOMPARE(apply->text(), caption);
        QCOMPARE(apply->property("sign").toInt(), int(shell::KitIcon::check));
        QCOMPARE(image(apply->icon().pixmap(QSize(18, 18))),
            kit(shell::KitIcon::check, shell::readableTextOn(shell::palette::primary), 18));
        QVERIFY2(tarvex::test::shownPictureCharacters(*dialog).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));

        // TEST beside it leads with the kit's play sign in the same ink.
        auto* test = dialog->findChild<QPushButton*>(QStringLiteral("motorTest"));
        QCOMPARE(test->text(), QStringLiteral("TEST"));
        QCOMPARE(test->property("sign").toInt(), int(shell::KitIcon::play));
        QCOMPARE(image(test->icon().pixmap(QSize(18, 18))),
            kit(shell::KitIcon::play, shell::readableTextOn(shell::palette::primary), 18));
        // While the settings go out the closed button shows the kit's hourglass alone, in the
        // disabled grey.
        bool seen = false;
        // The lane manager reports a change while apply() is still storing settings, which is the
        // one moment the hourglass can be observed. Later changes are skipped, as the button may
        // have been opened again by then.
        connect(&fixture.lanes, &LaneManager::changed, this, [&] {
            if (seen) {
                return;
            }
            seen = true;
            QVERIFY(!apply->isEnabled());
            QVERIFY(apply->text().isEmpty());
            QCOMPARE(apply->property("sign").toInt(), int(shell::KitIcon::hourglass));
            // Asks for the Disabled pixmap explicitly, because that is the one a closed button
            // shows.
            QCOMPARE(image(apply->icon().pixmap(QSize(18, 18), QIcon::Disabled)),
                kit(shell::KitIcon::hourglass, shell::disabledTextOn(shell::palette::border), 18));
        });
        dialog->apply();
        // Guards against a hollow pass: if no change had been reported during apply(), none of the
        // checks in the slot would have run.
        QVERIFY(seen);
    }

    // The lane exists but has no target, so a send to all reaches nobody. That counts as a result
    // of 0 and not as an error.
    void allLanesWithoutASocketReportsNoneAndTheTestCountsTargets()
    {
        tarvex::range::test::ControllerFixture fixture;
        fixture.lanes.addOrUpdateLane(1);
        QWidget host;
        auto* dialog = new MotorDialog(*fixture.controller, fixture.lanes, 1, &host);
        host.show();
        dialog->findChild<QAbstractButton*>(QStringLiteral("motorScopeAll"))->click();
        QCOMPARE(dialog->findChild<QAbstractButton*>(QStringLiteral("motorApply"))->text(),
            QStringLiteral("APPLY TO ALL"));
        dialog->sendPaperTest();
        // Zero takes the plural; only a count of exactly 1 drops the "s".
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Paper test sent to 0 targets"));
        bool closed = false;
        connect(dialog, &MotorDialog::closeRequested, this, [&closed] { closed = true; });
        dialog->apply();
        // The dialog asks to be closed even when no target was reached, and the message still
        // appears on the host.
        QVERIFY(closed);
        QCOMPARE(shell::SnackBarMessenger::of(&host)->currentText(),
            QStringLiteral("Motor settings sent to 0 lanes"));
    }
};

TARVEX_TEST_MAIN(tst_MotorDialog)
#include "tst_motor_dialog.moc"
