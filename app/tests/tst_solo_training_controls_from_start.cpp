/*
 * Runs a pyramid stamina drill from the training panel of a connected practice, checking the
 * commands the target receives and the training preferences stored for the guest. The drill
 * advances on the target's reports: each hold after the first is sent when a cycle is reported as
 * ended. The guest is first given values the panel does not edit, and the same values are looked
 * for after the save, as the stored column holds all training preferences together.
 */
#include "solo_target_setup_app.h"

#include "players/player_preference_lookups.h"
#include "target/setup/ui/training_controls_screen.h"
#include "target/training_event_handler.h"

#include <QLineEdit>

namespace tst_solo_training_controls_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// The guest's training preferences as the database holds them.
shell::TrainingAppTrainingPreferences storedTraining()
{
    // A fresh player that carries only the stored column is enough, since the application's own
    // parser then reads it. The column is read anew on each call, so the function can be polled.
    players::Player reader;
    reader.trainingPreferences = storedGuest(QStringLiteral("trainingPreferences"));
    return players::playerTrainingPreferences(reader);
}

} // namespace

class TstSoloTrainingControlsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    void aPyramidRunsOnTheTargetsCyclesAndTheSaveKeepsThePlayersOtherValues()
    {
        SoloTrainerApp app;
        solo::HomeScreen* screen = startSyncedPractice(app, [](players::Player& guest) {
            // The preferences are read, changed in a few places and written back, so everything
            // not named here keeps its value. These are the markers checked after the save.
            shell::TrainingAppTrainingPreferences preferences = players::playerTrainingPreferences(guest);
            preferences.savedPresets = QStringList { QStringLiteral("Morning hold") };
            preferences.academyTour.tourDismissed = true;
            preferences.academyTour.modeDetailsSeen.insert(QStringLiteral("rankMe"), true);
            preferences.focusAlertEnabled = true;
            guest = players::withTrainingPreferences(guest, preferences);
        });
        QVERIFY(screen != nullptr);
        QVERIFY(app.clickWhenShown(QStringLiteral("trainingButton")));
        auto* panel = static_cast<target::TrainingControlsScreen*>(
            shownOverlayContent(app.shown(), QStringLiteral("trainingControlsScreen")));
        QVERIFY(panel != nullptr);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("trainingStatus"))->text(),
            QStringLiteral("Using Modal Defaults"));
        // click() acts on the button itself, so it works even when the button is scrolled out of
        // view, where a simulated mouse click could miss.
        panel->findChild<QAbstractButton*>(QStringLiteral("sectionStamina"))->click();
        panel->findChild<QPushButton*>(QStringLiteral("staminaModePyramid"))->click();
        panel->field(target::TrainingControlsScreen::Field::step)->setText(QStringLiteral("10"));
        // Cleared just before the start, so that the count below covers this drill alone.
        app.target.clearReceived();
        panel->findChild<QPushButton*>(QStringLiteral("startStamina"))->click();
        // The first hold equals the minimum of 10, and TABATA_REST carries the 15 of the stamina
        // settings. The line is written out whole, so the order of the keys counts too.
        const QString first
            = QStringLiteral("{\"STAMINA_HOLD_TIME\":10,\"TABATA_WARN_ON\":1,\"TABATA_WARN_OFF\":0,"
                             "\"TABATA_ON\":5,\"TABATA_REST\":15,\"STAMINA_ENABLE\":1}");
        QVERIFY(waitUntil([&] { return app.target.countReceived(first) == 1; }));

        // The target reports the end of a cycle: the next hold goes out.
        app.target.sendJson(Json { { "TABATA_OFF", 1 } });
        // The next hold is the last one plus the typed step: 10 + 10 = 20, still under the maximum
        // of 30.
        QVERIFY(waitUntil([&] {
            return app.target.countReceived(
                       QStringLiteral("{\"STAMINA_HOLD_TIME\":20,\"TABATA_WARN_ON\":1,"
                                      "\"TABATA_WARN_OFF\":0,\"TABATA_ON\":5,\"TABATA_REST\":15,"
                                      "\"STAMINA_ENABLE\":1}"))
                == 1;
        }));

        // The save holds the typed values and keeps what the panel does not touch.
        QVERIFY(waitUntil([] { return storedTraining().staminaSettings.stepIncrement == 10; }));
        // One snapshot is taken after the awaited step value has landed, so all the checks below
        // look at the same save.
        const shell::TrainingAppTrainingPreferences stored = storedTraining();
        QCOMPARE(stored.savedPresets, QStringList { QStringLiteral("Morning hold") });
        QVERIFY(stored.academyTour.tourDismissed);
        QCOMPARE(stored.academyTour.modeDetailsSeen.value(QStringLiteral("rankMe")), true);
        QVERIFY(stored.focusAlertEnabled);
        QCOMPARE(stored.staminaSettings.minHoldTime, 10);
        QCOMPARE(stored.staminaSettings.maxHoldTime, 30);
        QCOMPARE(stored.staminaSettings.restTime, 15);
        // Rhythm has a rest time of its own. It stays at 25 although the stamina rest is 15, so
        // the save did not spill over into the neighbouring settings.
        QCOMPARE(stored.rhythmSettings.restTime, 25);

        // Stop: six one-key objects, and the screen drops the drill.
        app.target.clearReceived();
        panel->findChild<QPushButton*>(QStringLiteral("stopStamina"))->click();
        // Once this line is in, the log is not empty and first() can be used. It shows that the
        // drill is switched off before its times are set to zero.
        QVERIFY(
            waitUntil([&] { return app.target.countReceived(QStringLiteral("{\"TABATA_REST\":0}")) == 1; }));
        QCOMPARE(app.target.receivedLines().first(), QStringLiteral("{\"STAMINA_ENABLE\":0}"));
        QVERIFY(!screen->controller().trainingEvents()->progression().has_value());
    }
};

TARVEX_TEST_MAIN(TstSoloTrainingControlsFromStart)
} // namespace tst_solo_training_controls_from_start
#include "tst_solo_training_controls_from_start.moc"
