/*
 * Connects a practice to a target whose model does not fit the guest's event, checks the dialog
 * that says so, then links the same screen to a second fake target that fits and checks that its
 * shot is counted. The first target's echo reply is set before the practice starts, so the first
 * answer already carries the unsuitable model. The controller and its connection outlive the
 * disconnection and are used again for the second target.
 */
#include "solo_trainer_app.h"

#include "tests/support/test_runner.h"

namespace tst_solo_target_model_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

class TstSoloTargetModelFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void aTargetOfTheWrongModelIsNamedAndACompatibleOneCountsEveryShot()
    {
        SoloTrainerApp trainer;
        // A 25 m/50 m target for the guest's first event, 10 m air pistol.
        trainer.target.setEchoReply(Json { { "ECHO", 1 }, { "NAME", "LD-25" }, { "MODEL", 2 } });
        MatchSelectorScreen* home = trainer.openSoloHome();
        QVERIFY(home != nullptr);
        QVERIFY(trainer.chooseInModeDialog(*home, MatchMode::practice, QStringLiteral("matchModeDialogStart")));
        solo::HomeScreen* solo = trainer.soloScreen();
        QVERIFY(solo != nullptr);

        QWidget* dialog = nullptr;
        // The dialog exists only after the target has answered, so it is looked up again on each
        // pass, and it must be visible as well as present.
        QVERIFY(test::waitUntil([&] {
            dialog = trainer.shown().findChild<QWidget*>(QStringLiteral("incompatibleTargetDialog"));
            return dialog != nullptr && dialog->isVisible();
        }, 10000));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("incompatibleMessage"))->text(),
            QStringLiteral("This Linden Dual (25m+50m) target does not support 10m Air Pistol. Please select a "
                           "compatible event or connect to a different target."));
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("incompatibleUseSuggested"))->text(),
            QStringLiteral("Use 25m Sports Pistol"));
        QVERIFY(trainer.clickWhenShown(QStringLiteral("incompatibleDisconnect")));
        // The overlay has to be gone before the second link is opened, or the rest would run
        // behind the old dialog.
        QVERIFY(test::waitUntil([&] { return test::openOverlay(trainer.shown()) == nullptr; }));

        // The same screen, now on a 10 m target.
        test::FakeTarget tenMetre;
        // Port 0 lets the system pick a free port. The second loopback address gives this target a
        // host of its own, so it is not taken for the first one.
        QVERIFY(tenMetre.listen(0, QStringLiteral("127.0.0.2")));
        solo::HomeScreenController& controller = solo->controller();
        target::ConnectionHandler* link = controller.connection();
        QVERIFY(link != nullptr);
        // The event is the same 10 m air pistol the first target was refused for, so only the
        // target has changed. waitFor() runs the event loop until the connection attempt has its
        // result.
        QVERIFY(QCoro::waitFor(link->connect(tenMetre.host(), tenMetre.port(), training::TargetType::airPistol,
                                   training::EventType::airPistol10m))
                    .isConnected());
        QVERIFY(test::waitUntil([&] { return !link->incompatible(); }));
        // The 0.5 is chosen for the label: it shows whole numbers, and x=1 means that the half is
        // rounded up and not cut off to 0.
        tenMetre.sendShot(0.5, 2.0, Json { { "score", 10 }, { "decimalScore", 10.4 } });
        QVERIFY(test::waitUntil([&] { return trainer.labelText(QStringLiteral("shotInfoPosition")) == QStringLiteral("x=1, y=2"); }));
    }
};

TARVEX_TEST_MAIN(TstSoloTargetModelFromStart)
} // namespace tst_solo_target_model_from_start
#include "tst_solo_target_model_from_start.moc"
