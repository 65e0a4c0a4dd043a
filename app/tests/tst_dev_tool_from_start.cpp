/*
 * Drives a connected practice and checks the password-protected sheet that fires simulated shots
 * into it. A long press on the LED control asks for the password, the sheet checks its entries,
 * and the run then feeds the practice screen's shot intake. The tests read the effects from the
 * captured log, the controller state, the database file and the lines the test target received.
 * Both put a shortened pace into the shared registry before the practice starts. One test lets a
 * run play to its end, the other stops it halfway.
 */
#include "shell/service_locator.h"
#include "target_maintenance_app.h"

#include "shell/advanced_features_service.h"
#include "solo/screen/shot_intake.h"
#include "target/console/shot_simulator.h"
#include "target/console/ui/virtual_shot_injector.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"

#include <QCoroTimer>

#include <random>

namespace tst_dev_tool_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;
using target::console::VirtualShotInjector;

class TstDevToolFromStart : public QObject
{
    Q_OBJECT

    // A seeded draw and a short real pause, so that a run of sixty shots ends within a second or two
    // and a target shot can still arrive in the middle of it.
    static void installPace(std::chrono::milliseconds pause)
    {
        // The fixed seed gives the same sequence of draws on each run. The lambda below holds the
        // engine through the shared pointer, so the engine lives as long as the pace does and
        // keeps its state from one draw to the next.
        auto engine = std::make_shared<std::mt19937>(20261219);
        auto pace = std::make_shared<target::console::SimulatorPace>();
        pace->random = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
        // The delay asked for is ignored, as its parameter has no name, and each wait lasts for
        // the given pause instead. With 15 ms, sixty waits take about 0.9 s, although the log
        // still names a delay of 1000 ms.
        pace->wait = [pause](std::chrono::milliseconds) -> QCoro::Task<> {
            QTimer timer;
            timer.setSingleShot(true);
            // The timer has to be running before the co_await, because QCoro does not suspend on
            // an inactive timer and the pause would vanish.
            timer.start(pause);
            co_await timer;
        };
        tarvex::test::registry().registerInstance<target::console::SimulatorPace>(pace);
    }

    static QPushButton* ledControl(SoloTrainerApp& app)
    {
        return app.shown().findChild<QPushButton*>(QStringLiteral("ledButton"));
    }

    // Holds the button down for 700 ms while events keep being handled, so that the app can notice
    // the hold before the release. The control must not be null. A plain mouseClick on the same
    // button counts as a tap instead, which is how the second test stops its run.
    static void longPress(QPushButton* control)
    {
        QTest::mousePress(control, Qt::LeftButton);
        test::spinFor(700);
        QTest::mouseRelease(control, Qt::LeftButton);
    }

    // Goes the whole way from the LED control to the open sheet. The result is null when the
    // password step fails or when the overlay shown is not the injector, so callers check it
    // before use.
    static VirtualShotInjector* openInjector(SoloTrainerApp& app)
    {
        longPress(ledControl(app));
        if (!enterPassword(app.shown(), maintenancePasswords().value(QStringLiteral("dev_tool_password")))) {
            return nullptr;
        }
        return qobject_cast<VirtualShotInjector*>(
            test::shownOverlayContent(app.shown(), QStringLiteral("virtualShotInjector")));
    }

private Q_SLOTS:
    // The guard is one object shared by the whole process. A fresh one for each test keeps the
    // wrong password entered in one from affecting the password step of the other.
    void init() { shell::attemptGuard() = shell::AttemptGuard(); }
    // Qt Test runs this after a failed check as well, so a test that stops early does not leave
    // its sessions or its app to the next one.
    void cleanup()
    {
        forgetStoredSessions();
        test::endSoloTrainerApp();
    }

    void aTargetScoreRunPlaysTheSessionWithoutTheTarget()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        installPace(std::chrono::milliseconds(15));
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        // longPress uses the control without a check of its own, so a missing button has to fail
        // here.
        QVERIFY(ledControl(app) != nullptr);
        QVERIFY(QCoro::waitFor(tarvex::test::registry()
                                   .lookup<tarvex::shell::AdvancedFeaturesService>()
                                   ->unlockAdvancedFeatures()));

        // A wrong password comes first. The prompt must stay open, say so and accept another try.
        longPress(ledControl(app));
        QVERIFY(enterPassword(app.shown(), QStringLiteral("d3v~tool")));
        QLineEdit* field = nullptr;
        // The field is looked up anew at each poll. Enabled and empty together mean that the wrong
        // entry has been dealt with; text set before that could be cleared again.
        QVERIFY(waitUntil([&] {
            field = shownPasswordField(app.shown());
            return field != nullptr && field->isEnabled() && field->text().isEmpty();
        }));
        QVERIFY(waitUntil([&] {
            for (QLabel* label : app.shown().findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == QStringLiteral("Wrong password")) {
                    return true;
                }
            }
            return false;
        }));
        field->setText(maintenancePasswords().value(QStringLiteral("dev_tool_password")));
        // The button is searched for under the field's own parent, so it is the one that belongs
        // to the prompt just filled in.
        QTest::mouseClick(
            field->parentWidget()->findChild<QPushButton*>(QStringLiteral("adminPasswordConfirm")),
            Qt::LeftButton);
        VirtualShotInjector* sheet = nullptr;
        // The assignment inside the condition keeps the sheet that ended the wait for the checks
        // that follow.
        QVERIFY(waitUntil([&] {
            return (sheet = qobject_cast<VirtualShotInjector*>(
                        test::shownOverlayContent(app.shown(), QStringLiteral("virtualShotInjector"))))
                != nullptr;
        }));
        QCOMPARE(sheet->targetShotCount(), 60);
        // Fire is red and its words read on it.
        auto* fire = sheet->findChild<QPushButton*>(QStringLiteral("injectorFire"));
        const QImage fireFace = fire->grab().toImage();
        QCOMPARE(test::faceOf(test::pictureColoursWithin(fireFace, fireFace.rect())).name(),
            QStringLiteral("#d32f2f"));
        QVERIFY2(test::drawnContrast(*fire) >= 4.5, qPrintable(QString::number(test::drawnContrast(*fire))));

        QVERIFY(pressShown(app.shown(), QStringLiteral("injectorTargetScore")));
        sheet->findChild<QLineEdit*>(QStringLiteral("injectorTargetField"))->setText(QStringLiteral("587"));
        // Emptied just before the run, so that the lines checked at the end are only those
        // received from here on.
        app.target.clearReceived();
        // The capture has to exist before Fire is pressed, or the starting line could be missed.
        LogCapture log;
        QVERIFY(pressShown(app.shown(), QStringLiteral("injectorFire")));
        QVERIFY(waitUntil([&] { return screen->controller().shotIntake().devToolFiring(); }));
        // The log names the event by its stored name; a match without an event is expected to be
        // logged as airPistol10m.
        const QString event = training::toStoredName(
            screen->controller().match().event().value_or(training::EventType::airPistol10m));
        QVERIFY2(log.contains(
                     QStringLiteral(
                         "[DevTool] Starting Target Score: 60 shots, planned total=587, delay 1000ms, event=")
                     + event),
            qPrintable(log.lines().filter(QStringLiteral("[DevTool]")).join(QLatin1Char('\n'))));
        // A shot from the target in the middle of the run must be turned away. The count of
        // exactly 60 stored shots further down would show 61 if it had been kept.
        app.target.sendShot(3.0, 3.0);
        QVERIFY(waitUntil([&] {
            return log.contains(
                QStringLiteral("[_handleShot] BLOCKED: hardware shot during dev tool firing"));
        }));
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("[DevTool] Firing complete")); }, 20000));
        QVERIFY(!screen->controller().shotIntake().devToolFiring());

        const QString database = databaseFile();
        // Waits for the count, since the last rows may reach the file after the log reports the
        // end of the run.
        QVERIFY(waitUntil([&] {
            return sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM shots")) == QStringLiteral("60");
        }));
        // With only nines and tens, the total fixes the mix: sixty tens make 600, 587 is 13 less,
        // and each nine costs one point. That leaves 13 nines and 47 tens, or 117 + 470 = 587.
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT SUM(score) FROM shots")), QStringLiteral("587"));
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM shots WHERE score = 10")),
            QStringLiteral("47"));
        QCOMPARE(sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM shots WHERE score = 9")),
            QStringLiteral("13"));
        // The order is random: the first shots are not all tens.
        QVERIFY(
            sqliteRead(database,
                QStringLiteral(
                    "SELECT COUNT(*) FROM (SELECT score FROM shots ORDER BY id LIMIT 20) WHERE score = 9"))
            != QStringLiteral("0"));
        // Nothing went to the target for the simulated shots.
        for (const QString& line : app.target.receivedLines()) {
            QVERIFY2(!line.contains(QStringLiteral("\"x\"")), qPrintable(line));
        }
        // The password was typed into the app, but its text must not turn up in a file under the
        // test's home.
        QVERIFY(
            fileHolding(app.home.path(), maintenancePasswords().value(QStringLiteral("dev_tool_password")))
                .isEmpty());
    }

    void aTapOnTheLedControlStopsTheRunAndTheSheetRefusesBadEntries()
    {
        SoloTrainerApp app;
        installSecretStore(true);
        // The longer pause leaves 400 ms after the first shot in which the tap can land before the
        // second one.
        installPace(std::chrono::milliseconds(400));
        solo::HomeScreen* screen = app.startConnectedPractice();
        QVERIFY(screen != nullptr);
        // Either answer will do: the call unlocks the features now, or it returns false and the
        // service already reports them unlocked.
        QVERIFY(QCoro::waitFor(tarvex::test::registry()
                                   .lookup<tarvex::shell::AdvancedFeaturesService>()
                                   ->unlockAdvancedFeatures())
            || tarvex::test::registry().lookup<tarvex::shell::AdvancedFeaturesService>()->isUnlocked());
        VirtualShotInjector* sheet = openInjector(app);
        QVERIFY(sheet != nullptr);

        const auto fireWith = [&](const QString& shots, const QString& min, const QString& max) {
            sheet->findChild<QLineEdit*>(QStringLiteral("injectorShots"))->setText(shots);
            sheet->findChild<QLineEdit*>(QStringLiteral("injectorMin"))->setText(min);
            sheet->findChild<QLineEdit*>(QStringLiteral("injectorMax"))->setText(max);
            QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("injectorFire")), Qt::LeftButton);
        };
        fireWith(QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("10"));
        QCOMPARE(sheet->errorText(), QStringLiteral("Shot count must be \u2265 1"));
        fireWith(QStringLiteral("5"), QStringLiteral("9.8"), QStringLiteral("9.1"));
        QCOMPARE(sheet->errorText(), QStringLiteral("Min score must be \u2264 Max score"));
        // Changing to the target score entry must clear the error left by the manual one. Fire is
        // then pressed with no target entered.
        QTest::mouseClick(
            sheet->findChild<QPushButton*>(QStringLiteral("injectorTargetScore")), Qt::LeftButton);
        QVERIFY(sheet->errorText().isEmpty());
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("injectorFire")), Qt::LeftButton);
        QCOMPARE(sheet->errorText(), QStringLiteral("Enter a valid target score"));
        // Without the nine only the ten stays enabled, so sixty shots can make 600 and nothing
        // else, and 599 is refused. Taking away the ten as well leaves no score to draw from,
        // which has an error of its own.
        sheet->findChild<QLineEdit*>(QStringLiteral("injectorTargetField"))->setText(QStringLiteral("599"));
        sheet->findChild<QPushButton*>(QStringLiteral("injectorChip9"))->setChecked(false);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("injectorFire")), Qt::LeftButton);
        QCOMPARE(sheet->errorText(), QStringLiteral("Impossible! Range: 600-600 with selected scores"));
        sheet->findChild<QPushButton*>(QStringLiteral("injectorChip10"))->setChecked(false);
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("injectorFire")), Qt::LeftButton);
        QCOMPARE(sheet->errorText(), QStringLiteral("Enable at least one score"));

        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("injectorManual")), Qt::LeftButton);
        LogCapture log;
        // An equal minimum and maximum pass the check and leave 9.5 as the only possible score,
        // which makes the last shot predictable.
        fireWith(QStringLiteral("10"), QStringLiteral("9.5"), QStringLiteral("9.5"));
        // Waiting for a first shot makes sure that the tap interrupts a run already under way.
        QVERIFY(waitUntil([&] { return screen->controller().state.lastShot.has_value(); }));
        QVERIFY(screen->controller().shotIntake().devToolFiring());
        QTest::mouseClick(ledControl(app), Qt::LeftButton);
        QVERIFY(log.contains(QStringLiteral("[DevTool] Firing aborted by LED tap")));
        QVERIFY(waitUntil([&] { return log.contains(QStringLiteral("[DevTool] Firing complete")); }));
        // One shot has landed and the run was on its way to the second, hence 2/10. A tap that
        // came later than the first pause would log a higher number.
        QVERIFY(log.contains(QStringLiteral("[DevTool] Stopped at shot 2/10 (mounted=true, firing=false")));
        QCOMPARE(screen->controller().state.lastShot->decimalScore, 9.5);
        // The LED sheet did not open for the tap that stopped the run.
        QVERIFY(test::shownOverlayContent(app.shown(), QStringLiteral("soloLedSheet")) == nullptr);
    }
};

TARVEX_TEST_MAIN(TstDevToolFromStart)
} // namespace tst_dev_tool_from_start
#include "tst_dev_tool_from_start.moc"
