/*
 * Covers reading, writing, comparing and describing the training preferences.
 * TrainingAppTrainingPreferences forgives some odd values field by field, and otherwise gives up
 * the whole record for defaults with one log line. TrainingPreferences is stricter and throws
 * PrefFieldError on a wrong type. Equality and the "customised" check deliberately look at
 * different sets of fields, so the tests probe each one separately.
 */
#include "shell/pref_json_fields.h"
#include "shell/training_app_training_preferences.h"
#include "shell/training_preferences.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::Json;
using tarvex::test::LogCapture;

class tst_TrainingAppTrainingPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new home for each test and data row, so nothing stored by one can reach the next.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void staminaMinimumHoldFollowsStoredHold_data()
    {
        QTest::addColumn<QString>("stamina");
        QTest::addColumn<int>("hold");
        QTest::addColumn<int>("minHold");

        // With a hold of 8 and no minimum stored, the minimum becomes 8 instead of its usual 5.
        QTest::newRow("hold only") << QStringLiteral(R"({"holdTime": 8})") << 8 << 8;
        QTest::newRow("empty") << QStringLiteral("{}") << 12 << 5;
        // A stored minimum wins over the hold time.
        QTest::newRow("both") << QStringLiteral(R"({"holdTime": 8, "minHoldTime": 6})") << 8 << 6;
        // A null hold counts as absent: the hold is 12 by default and the minimum stays at 5. It
        // doesn't follow the default hold up to 12.
        QTest::newRow("null hold") << QStringLiteral(R"({"holdTime": null})") << 12 << 5;
    }

    void staminaMinimumHoldFollowsStoredHold()
    {
        QFETCH(QString, stamina);
        QFETCH(int, hold);
        QFETCH(int, minHold);
        Json json = Json::object();
        json["staminaSettings"] = Json::parse(stamina.toStdString());
        const auto prefs = TrainingAppTrainingPreferences::fromJson(json);
        QCOMPARE(prefs.staminaSettings.holdTime, hold);
        QCOMPARE(prefs.staminaSettings.minHoldTime, minHold);
        // The upper limit is not drawn along by the stored hold; it stays 20 in every row.
        QCOMPARE(prefs.staminaSettings.maxHoldTime, 20);
    }

    void readsLooseValues()
    {
        LogCapture capture;
        // Values that are off but still usable. A real number for a whole-number field is cut, so
        // 4.9 gives 4, and an unknown mode gives voice. A flag that isn't a JSON boolean reads as
        // false, and a tour that is a list gives an untouched tour state.
        const auto prefs = TrainingAppTrainingPreferences::fromJson(Json::parse(R"({
            "followThroughDuration": 4.9, "focusAlertMode": "whistle", "focusAlertThreshold": 55,
            "focusAlertEnabled": "yes", "focusAlertCooldownMs": 2500.0,
            "academyTour": ["precision"], "savedPresets": ["calm", "fast"]})"));
        QCOMPARE(prefs.followThroughDuration, 4);
        QCOMPARE(prefs.focusAlertMode, TrainingAppFocusAlertMode::voice);
        QCOMPARE(prefs.focusAlertThreshold, 55.0);
        QVERIFY(!prefs.focusAlertEnabled);
        QCOMPARE(prefs.focusAlertCooldownMs, 2500);
        QVERIFY(prefs.academyTour == AcademyTourState {});
        QCOMPARE(prefs.savedPresets, (QStringList { "calm", "fast" }));
        // None of these values may count as a parse error, since that would replace the whole
        // record with defaults.
        QVERIFY(!capture.contains(QStringLiteral("Error parsing")));
    }

    void unreadableRecordTakesDefaults_data()
    {
        QTest::addColumn<QString>("stored");

        // Each row also carries something readable or nearly so. A follow-through of 6 differs
        // from the default of 3, so a record left half read would not equal the defaults.
        QTest::newRow("preset that is a number")
            << QStringLiteral(R"({"followThroughDuration": 6, "savedPresets": ["a", 3]})");
        // Text is not converted, even when it spells a number.
        QTest::newRow("number field holding text") << QStringLiteral(R"({"followThroughDuration": "6"})");
        // A list is refused here, unlike in academyTour, where it quietly gives the default state.
        QTest::newRow("rhythm that is a list")
            << QStringLiteral(R"({"followThroughDuration": 6, "rhythmSettings": [25]})");
        // A bad value inside a nested object gives up the outer record as well, not just the
        // stamina settings.
        QTest::newRow("stamina value holding text")
            << QStringLiteral(R"({"followThroughDuration": 6, "staminaSettings": {"holdTime": "long"}})");
    }

    void unreadableRecordTakesDefaults()
    {
        QFETCH(QString, stored);
        LogCapture capture;
        const auto prefs = TrainingAppTrainingPreferences::fromJson(Json::parse(stored.toStdString()));
        QVERIFY(prefs == TrainingAppTrainingPreferences {});
        // Presets take no part in equality, so the comparison above would not notice any that were
        // left over.
        QVERIFY(prefs.savedPresets.isEmpty());
        QCOMPARE(capture.count(QStringLiteral("Error parsing TrainingAppTrainingPreferences: ")), 1);
    }

    void readsTheAcademyTour()
    {
        const auto prefs = TrainingAppTrainingPreferences::fromJson(Json::parse(R"({"academyTour":
            {"tourDismissed": true, "modeDetailsSeen": {"precision": true, "rhythm": "yes", "stamina": false}}})"));
        QVERIFY(prefs.academyTour.tourDismissed);
        // A mode whose value isn't a boolean keeps its key and reads as false; it isn't dropped
        // from the map.
        const QMap<QString, bool> seen { { "precision", true }, { "rhythm", false }, { "stamina", false } };
        QCOMPARE(prefs.academyTour.modeDetailsSeen, seen);

        // Wrong types inside the tour are tolerated too: the number 1 is not true, and a list of
        // modes gives an empty map.
        const auto notObject
            = AcademyTourState::fromJson(Json::parse(R"({"tourDismissed": 1, "modeDetailsSeen": [1]})"));
        QVERIFY(!notObject.tourDismissed);
        QVERIFY(notObject.modeDetailsSeen.isEmpty());
    }

    void roundTripsThroughJson()
    {
        TrainingAppTrainingPreferences prefs;
        prefs.followThroughDuration = 5;
        prefs.rhythmSettings.fireTime = 10;
        prefs.staminaSettings.stepIncrement = 2;
        prefs.savedPresets = { "calm" };
        prefs.focusAlertEnabled = true;
        prefs.focusAlertThreshold = 42.5;
        prefs.focusAlertMode = TrainingAppFocusAlertMode::vibrate;
        prefs.focusAlertCooldownMs = 3000;
        prefs.academyTour.modeDetailsSeen.insert(QStringLiteral("precision"), true);
        const Json json = prefs.toJson();
        // The mode is stored by name, so reordering the enum would not change the meaning of saved
        // records.
        QVERIFY(json["focusAlertMode"] == Json("vibrate"));
        const auto back = TrainingAppTrainingPreferences::fromJson(json);
        QVERIFY(back == prefs);
        // Compared separately because operator== skips the presets; a lost preset would pass the
        // check above.
        QCOMPARE(back.savedPresets, prefs.savedPresets);
        QCOMPARE(qHash(back), qHash(prefs));
    }

    void presetsTakeNoPartInEqualityOrCustomisation()
    {
        TrainingAppTrainingPreferences withPresets;
        withPresets.savedPresets = { "calm", "fast" };
        QVERIFY(withPresets == TrainingAppTrainingPreferences {});
        // The hash has to skip the presets as well, otherwise two equal records could hash
        // differently.
        QCOMPARE(qHash(withPresets), qHash(TrainingAppTrainingPreferences {}));
        QVERIFY(!trainingPreferencesCustomised(withPresets));

        TrainingAppTrainingPreferences otherThreshold;
        otherThreshold.focusAlertThreshold = 41.0;
        // The threshold does count, so equality covers the focus alert settings even though the
        // customised check ignores them.
        QVERIFY(!(otherThreshold == TrainingAppTrainingPreferences {}));
    }

    // Follow-through, rhythm and stamina make a record customised; the focus alert and the tour
    // don't.
    void customisedCountsTheDrillsOnly_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("customised");

        QTest::newRow("follow-through") << QStringLiteral("follow") << true;
        QTest::newRow("rhythm alert") << QStringLiteral("rhythm") << true;
        QTest::newRow("stamina step") << QStringLiteral("stamina") << true;
        QTest::newRow("focus alert") << QStringLiteral("focus") << false;
        QTest::newRow("academy tour") << QStringLiteral("tour") << false;
    }

    // Starts from defaults and changes one setting per row, so the result can be put down to that
    // setting alone.
    void customisedCountsTheDrillsOnly()
    {
        QFETCH(QString, field);
        QFETCH(bool, customised);
        TrainingAppTrainingPreferences prefs;
        if (field == QLatin1String("follow")) {
            prefs.followThroughDuration = 4;
        } else if (field == QLatin1String("rhythm")) {
            prefs.rhythmSettings.alertTime = 2;
        } else if (field == QLatin1String("stamina")) {
            prefs.staminaSettings.stepIncrement = 3;
        } else if (field == QLatin1String("focus")) {
            prefs.focusAlertEnabled = true;
        } else {
            // Reached by the "tour" row; a misspelt field name in the table would end up here as
            // well.
            prefs.academyTour.tourDismissed = true;
        }
        QCOMPARE(trainingPreferencesCustomised(prefs), customised);
    }

    void textForms()
    {
        TrainingAppTrainingPreferences prefs;
        // Set directly, not read from JSON, so the minimum hold doesn't follow: the text below
        // shows Hold 14s beside MinHold 5s. That rule belongs to fromJson.
        prefs.staminaSettings.holdTime = 14;
        QCOMPARE(prefs.toText(),
            QStringLiteral(
                "TrainingAppTrainingPreferences(Configured: Follow 3s, Rhythm 25s/12s, Stamina 14s)"));
        // The first "s" value of the short rhythm form above is the rest and the second is the
        // fire time; the alert appears only in this longer form.
        QCOMPARE(RhythmSettings {}.toText(), QStringLiteral("Rest: 25s, Alert: 1s, Fire: 12s"));
        QCOMPARE(prefs.staminaSettings.toText(),
            QStringLiteral("Hold: 14s, MinHold: 5s, Alert: 1s, Fire: 5s, Rest: 25s"));
        QCOMPARE(TrainingPreferences {}.toText(),
            QStringLiteral("TrainingPreferences(timer: true, sounds: true, decimal: true)"));
    }

    void proRecordRejectsWrongTypes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("rejected");

        // Null is treated as a missing value, not as a wrong type.
        QTest::newRow("nulls take defaults")
            << QStringLiteral(R"({"enableTimer": null, "shotsPerSeries": null})") << false;
        QTest::newRow("count as text") << QStringLiteral(R"({"shotsPerSeries": "10"})") << true;
        // 10.5 is refused here, whereas the other record would cut such a number to a whole one.
        QTest::newRow("count as real") << QStringLiteral(R"({"shotsPerSeries": 10.5})") << true;
        // Numbers don't stand in for flags: 1 is not taken as true.
        QTest::newRow("flag as number") << QStringLiteral(R"({"enableTimer": 1})") << true;
    }

    void proRecordRejectsWrongTypes()
    {
        QFETCH(QString, stored);
        QFETCH(bool, rejected);
        const Json json = Json::parse(stored.toStdString());
        if (rejected) {
            // Passes only if this exact exception type, or one derived from it, is thrown.
            QVERIFY_THROWS_EXCEPTION(PrefFieldError, TrainingPreferences::fromJson(json));
        } else {
            QVERIFY(TrainingPreferences::fromJson(json) == TrainingPreferences {});
        }
    }

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

TARVEX_TEST_GUILESS_MAIN(tst_TrainingAppTrainingPreferences)
#include "tst_training_app_training_preferences.moc"
