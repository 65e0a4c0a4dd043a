/*
 * Exercises the training controls screen through its fields and buttons and checks what the owner
 * receives: settings as JSON text, log lines, timer and progression states, and saved preferences.
 * Panel hosts a screen over recording callbacks, with or without a player and a link. Saving is a
 * coroutine, so tests that expect a save wait for it in the event loop before they look at it.
 * Several cases compare what is sent with what is saved, because the two can differ for the same
 * input.
 */
#include "target/setup/ui/training_controls_screen.h"

#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/event_loop.h"

#include "tests/support/test_runner.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace tarvex;
using namespace tarvex::target;
using Field = TrainingControlsScreen::Field;

namespace
{

// The panel over recording callbacks.
struct Panel {
    // The callbacks write into these lists through a pointer to the Panel. They are declared
    // before the host, so they outlive it and the screen when the Panel is destroyed.
    QStringList sent;
    QStringList lines;
    QList<RhythmTimerState> timers;
    QList<StaminaProgressionConfig> progressions;
    QList<shell::TrainingAppTrainingPreferences> saves;
    QList<players::Player> updated;
    // Read at the moment of each save, so a test can switch it on after the screen has been built.
    bool failSave = false;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    // Owned by the host as its parent; this pointer must not be deleted separately.
    TrainingControlsScreen* screen = nullptr;

    // By default the panel has a link and default-constructed preferences; an empty player stands
    // for nobody being selected.
    explicit Panel(std::optional<players::Player> player, bool connected = true,
        shell::TrainingAppTrainingPreferences stored = {})
    {
        host->resize(800, 900);
        TrainingControlsScreen::Inputs inputs;
        inputs.connected = connected;
        inputs.player = std::move(player);
        inputs.onSendSettings
            = [this](const Json& settings) { sent << QString::fromStdString(settings.dump()); };
        inputs.onLog = [this](const QString& line) { lines << line; };
        inputs.onRhythmTimer = [this](const RhythmTimerState& state) { timers << state; };
        inputs.onStaminaProgression
            = [this](const StaminaProgressionConfig& config) { progressions << config; };
        inputs.onPlayerUpdated = [this](const players::Player& player) { updated << player; };
        // Returns the same captured copy for whichever player is asked about; a later save does
        // not change it.
        inputs.preferencesOf = [stored](const players::Player&) { return stored; };
        inputs.savePreferences
            = [this](players::Player player,
                  shell::TrainingAppTrainingPreferences preferences) -> QCoro::Task<players::Player> {
            // The co_return below makes this lambda a coroutine, so the exception is kept in the
            // task and reaches the screen when it awaits the result, not at the call itself.
            if (failSave) {
                throw std::runtime_error("disk full");
            }
            saves << preferences;
            co_return player;
        };
        screen = new TrainingControlsScreen(std::move(inputs), host.get());
        host->show();
    }

    // setText raises textChanged but not textEdited, so this stands for typing just as far as the
    // screen reads the field's text.
    void type(Field which, const QString& text) { screen->field(which)->setText(text); }
    // An empty string means no message was shown, which the accepted rhythm rows rely on.
    QString snack() const { return shell::SnackBarMessenger::of(screen)->currentText(); }
};

// Just an id and a name are set; the name is what the log lines quote in "Saved to Anna's
// profile".
players::Player anna()
{
    players::Player player;
    player.id = QStringLiteral("p-anna");
    player.name = QStringLiteral("Anna");
    return player;
}

} // namespace

class tst_TrainingControlsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rhythmStartsWithFallbacksAndRefusesAlertNotBelowRest_data()
    {
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("snack");
        // A savedRest of -1 marks a row that must be refused, where no saved value exists to
        // compare.
        QTest::addColumn<int>("savedRest");
        // An empty rest has two fallbacks: the target and the timer get 20, the saved preferences
        // get 25.
        QTest::newRow("empty rest starts with 20, saved as 25")
            << "1"
            << ""
            << "{\"TABATA_WARN_ON\":1,\"TABATA_WARN_OFF\":1,\"TABATA_ON\":12,\"TABATA_REST\":20,\"TABATA_"
               "ENABLE\":1}"
            << "" << 25;
        // Equal times are refused as well: the rest has to be strictly greater than the alert.
        QTest::newRow("alert 1 rest 1 refused") << "1"
                                                << "1"
                                                << ""
                                                << "Rest time must be greater than alert time" << -1;
        // Text that is no number behaves like an empty field: alert becomes 1, and rest becomes 20
        // when sent and 25 when saved.
        QTest::newRow("letters take the fallback") << "x"
                                                   << "abc"
                                                   << "{\"TABATA_WARN_ON\":1,\"TABATA_WARN_OFF\":1,\"TABATA_"
                                                      "ON\":12,\"TABATA_REST\":20,\"TABATA_ENABLE\":1}"
                                                   << "" << 25;
    }

    void rhythmStartsWithFallbacksAndRefusesAlertNotBelowRest()
    {
        QFETCH(QString, alert);
        QFETCH(QString, rest);
        QFETCH(QString, sent);
        QFETCH(QString, snack);
        QFETCH(int, savedRest);
        Panel panel(anna());
        panel.type(Field::rhythmAlert, alert);
        panel.type(Field::rhythmRest, rest);
        panel.screen->findChild<QPushButton*>(QStringLiteral("startRhythm"))->click();
        QCOMPARE(panel.sent.join(QLatin1Char('|')), sent);
        QCOMPARE(panel.snack(), snack);
        // A refused start must leave no trace: no timer handed over and no preferences saved. The
        // checks below apply to accepted starts, so the row ends here.
        if (savedRest < 0) {
            QVERIFY(panel.timers.isEmpty());
            QVERIFY(panel.saves.isEmpty());
            return;
        }
        QCOMPARE(panel.timers.size(), 1);
        QVERIFY(panel.timers.first().running);
        // The timer runs on the rest that was sent, 20, and not on the 25 that is saved.
        QCOMPARE(panel.timers.first().rest, 20);
        // The save may finish after the click returns, so the first saved entry must not be read
        // before this wait succeeds.
        QVERIFY(tarvex::test::waitUntil([&] { return panel.saves.size() == 1; }));
        QCOMPARE(panel.saves.first().rhythmSettings.restTime, savedRest);
        QCOMPARE(panel.lines.last(),
            QStringLiteral(">> RHYTHM STARTED: A:1 R:20 F:12 \u2022 Saved to Anna's profile \u2713"));
        // The owner gets the player back once, after the save has succeeded.
        QCOMPARE(panel.updated.size(), 1);
    }

    void progressionRefusalsSendNothingButSaveTheTypedValues_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("snack");
        // The range is max minus min, 30 - 10 = 20, and a step of 25 does not fit into it.
        QTest::newRow("step over range") << "staminaModeProgressive" << QStringList { "10", "30", "25" }
                                         << "Step (25) must be <= range (20)";
        // Min and max are also equal here, yet the message is about zero: that check has to come
        // before the comparison of the two.
        QTest::newRow("zeros") << "staminaModePyramid" << QStringList { "0", "0", "1" }
                               << "Min hold must be greater than 0";
        // With equal holds the range is 0 and a step of 1 exceeds it too, so this row also fixes
        // that min against max is reported ahead of the step.
        QTest::newRow("equal") << "staminaModeProgressive" << QStringList { "30", "30", "1" }
                               << "Min hold (30) must be less than Max hold (30)";
    }

    void progressionRefusalsSendNothingButSaveTheTypedValues()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, typed);
        QFETCH(QString, snack);
        Panel panel(anna());
        // The mode is chosen before the fields are filled, so the typed numbers are the last thing
        // set before the start.
        panel.screen->findChild<QPushButton*>(mode)->click();
        panel.type(Field::minHold, typed[0]);
        panel.type(Field::maxHold, typed[1]);
        panel.type(Field::step, typed[2]);
        panel.screen->findChild<QPushButton*>(QStringLiteral("startStamina"))->click();
        QCOMPARE(panel.snack(), snack);
        QVERIFY(panel.sent.isEmpty());
        QVERIFY(panel.progressions.isEmpty());
        // Unlike a refused rhythm, a refused progression still saves. The values are compared
        // exactly as typed, including the zeros, so no fallback replaces them.
        QVERIFY(tarvex::test::waitUntil([&] { return panel.saves.size() == 1; }));
        QCOMPARE(panel.saves.first().staminaSettings.minHoldTime, typed[0].toInt());
        QCOMPARE(panel.saves.first().staminaSettings.maxHoldTime, typed[1].toInt());
        QCOMPARE(panel.saves.first().staminaSettings.stepIncrement, typed[2].toInt());
    }

    void progressionStartsAtMinAndHandsTheDrillOver()
    {
        Panel panel(anna());
        panel.screen->findChild<QPushButton*>(QStringLiteral("staminaModePyramid"))->click();
        // Min and max keep their opening values 10 and 30, so a step of 20 equals the range. That
        // is the largest step allowed and must start.
        panel.type(Field::step, QStringLiteral("20"));
        panel.screen->findChild<QPushButton*>(QStringLiteral("startStamina"))->click();
        // The first hold sent is the minimum, 10.
        QCOMPARE(panel.sent,
            QStringList({ "{\"STAMINA_HOLD_TIME\":10,\"TABATA_WARN_ON\":1,\"TABATA_WARN_OFF\":0,"
                          "\"TABATA_ON\":5,\"TABATA_REST\":15,\"STAMINA_ENABLE\":1}" }));
        // The target gets the opening hold, while the owner receives the whole progression with
        // its shape and step to carry the drill on.
        QCOMPARE(panel.progressions.size(), 1);
        QVERIFY(panel.progressions.first().pyramid);
        QCOMPARE(panel.progressions.first().holdStep, 20);
        QCOMPARE(panel.lines.last(),
            QStringLiteral(
                ">> Pyramid STAMINA started - Min:10 Max:30 Step:20 \u2022 Saved to Anna's profile"));
    }

    void stopStaminaHandsOverSixObjectsAndKeepsTheMode()
    {
        Panel panel(anna());
        panel.screen->findChild<QPushButton*>(QStringLiteral("staminaModeFocused"))->click();
        panel.screen->findChild<QPushButton*>(QStringLiteral("stopStamina"))->click();
        // The list is compared in order: the drill is switched off first, then each parameter is
        // cleared in an object of its own.
        QCOMPARE(panel.sent,
            QStringList({ "{\"STAMINA_ENABLE\":0}", "{\"STAMINA_HOLD_TIME\":0}", "{\"TABATA_WARN_ON\":0}",
                "{\"TABATA_WARN_OFF\":0}", "{\"TABATA_ON\":0}", "{\"TABATA_REST\":0}" }));
        // Stopping clears the target's parameters but not the chosen mode, and it is this
        // remaining mode that blocks the rhythm below.
        QCOMPARE(panel.screen->staminaMode(), StaminaMode::focused);
        QCOMPARE(panel.lines.last(), QStringLiteral(">> STAMINA STOPPED - All training parameters cleared"));
        // A mode was chosen: the rhythm is refused until the panel opens again.
        panel.sent.clear();
        panel.screen->findChild<QPushButton*>(QStringLiteral("startRhythm"))->click();
        QVERIFY(panel.sent.isEmpty());
        QCOMPARE(panel.snack(),
            QStringLiteral("Cannot start Rhythm - Stamina training is active. Disable Stamina first."));
        QCOMPARE(panel.lines.last(), QStringLiteral(">> CONFLICT: Cannot enable Rhythm - Stamina is active"));
    }

    void withoutAPlayerNothingIsSavedAndLinesEndBeforeTheBullet()
    {
        Panel panel(std::nullopt);
        // The first line is written while the screen opens, before any button is used.
        QCOMPARE(
            panel.lines.first(), QStringLiteral(">> No player selected - using training modal defaults"));
        // The off button sends 0 and also writes 0 into the field, so the field agrees with the
        // target.
        panel.screen->findChild<QPushButton*>(QStringLiteral("followThroughOff"))->click();
        QCOMPARE(panel.sent, QStringList({ "{\"FOLLOW_THROUGH\":0}" }));
        QCOMPARE(panel.screen->field(Field::followThrough)->text(), QStringLiteral("0"));
        // An empty field is not the same as off: apply falls back to 1 here, not to the 0 sent
        // just before.
        panel.type(Field::followThrough, QString());
        panel.screen->findChild<QPushButton*>(QStringLiteral("followThroughApply"))->click();
        QCOMPARE(panel.sent.last(), QStringLiteral("{\"FOLLOW_THROUGH\":1}"));
        QCOMPARE(panel.lines.last(), QStringLiteral(">> FOLLOW_THROUGH:1"));
        // Without a player the status element is not hidden but absent, so code that looks it up
        // has to expect null.
        QVERIFY(panel.screen->findChild<QObject*>(QStringLiteral("trainingStatus")) == nullptr);
        // A save that should not happen can't be waited for, so the event loop runs for a moment
        // to give a pending one the chance to show up.
        tarvex::test::spinFor(20);
        QVERIFY(panel.saves.isEmpty());
    }

    void openingShowsTheStatusAndFillsCustomisedFields()
    {
        Panel plain(anna());
        QCOMPARE(plain.screen->trainingStatusText(), QStringLiteral("Using Modal Defaults"));
        QCOMPARE(plain.lines.first(),
            QStringLiteral(">> Using training modal defaults for Anna (no custom training configured)"));
        // With default preferences the field shows the screen's own default of 15; the customised
        // panel below shows a different number in the same field.
        QCOMPARE(plain.screen->field(Field::staminaRest)->text(), QStringLiteral("15"));

        shell::TrainingAppTrainingPreferences custom;
        // Just two values are changed from the defaults, which is enough for the screen to treat
        // the whole configuration as custom.
        custom.followThroughDuration = 7;
        custom.staminaSettings.maxHoldTime = 44;
        Panel loaded(anna(), true, custom);
        QCOMPARE(loaded.screen->trainingStatusText(), QStringLiteral("Custom Training Configuration"));
        QCOMPARE(loaded.screen->field(Field::followThrough)->text(), QStringLiteral("7"));
        QCOMPARE(loaded.screen->field(Field::maxHold)->text(), QStringLiteral("44"));
        // The rest was not set above, yet it reads 25 instead of 15: with a custom configuration
        // even an untouched field stops showing the screen's own default.
        QCOMPARE(loaded.screen->field(Field::staminaRest)->text(), QStringLiteral("25"));
        QCOMPARE(loaded.lines.first(), QStringLiteral(">> Loaded custom training preferences for Anna"));
    }

    void aFailedSaveLogsAndHandsNothingBack()
    {
        Panel panel(anna());
        panel.failSave = true;
        panel.screen->findChild<QPushButton*>(QStringLiteral("followThrough5"))->click();
        // The text of the thrown exception has to arrive in the log, which shows that the screen
        // catches a failed save.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return panel.lines.contains(QStringLiteral(">> Error saving preferences: disk full")); }));
        // The owner must not be handed a player whose preferences were not stored.
        QVERIFY(panel.updated.isEmpty());
        // The button asked for 5 seconds, but the loaded preferences stay at 3 because the save
        // failed.
        QCOMPARE(panel.screen->loadedPreferences().followThroughDuration, 3);
    }

    void withoutALinkOnlyTheFieldsAndTheWiredSwitchStayUsable()
    {
        Panel panel(anna(), false);
        for (const char* name : { "followThroughOff", "followThroughApply", "startRhythm", "stopRhythm",
                 "staminaModeFocused", "startStamina", "stopStamina" }) {
            // The name is passed as the failure message, as the line number alone would not tell
            // which button of the loop was still enabled.
            QVERIFY2(!panel.screen->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(), name);
        }
        // Closing the panel and editing its fields need no target, so both must keep working
        // without a link.
        QVERIFY(panel.screen->findChild<QPushButton*>(QStringLiteral("trainingControlsClose"))->isEnabled());
        QVERIFY(panel.screen->field(Field::rhythmRest)->isEnabled());
    }
};

TARVEX_TEST_MAIN(tst_TrainingControlsScreen)
#include "tst_training_controls_screen.moc"
