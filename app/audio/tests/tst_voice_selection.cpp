/*
 * Checks how voices are classified by accent and gender, grouped, and picked for a preference,
 * then runs the same path through AnnouncementService. Table tests feed the free functions
 * directly, with selectVoice taking the output of groupVoices. The service tests hand over a
 * RecordingSpeechEngine and keep a raw pointer to it, to see which voice was set and to change its
 * replies between calls. Log lines are compared as well, because they tell which fallback was
 * taken.
 */
#include "audio/announcement_service.h"
#include "audio/voice_selection.h"
#include "recording_speech_engine.h"
#include "run_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::audio::NamedLogger;
using tarvex::shell::VoicePreferences;
using tarvex::test::LogCapture;

namespace
{

// Name is inserted before locale, and the tests that compare dumped text rely on that order.
Json voice(const char* name, const char* locale)
{
    return { { "name", name }, { "locale", locale } };
}

} // namespace

class tst_VoiceSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Accent depends on locale and name together, gender on the name alone. A telling name wins
    // over the locale: Veena with en-US counts as indian. Names that give no hint, such as "Voice
    // 1", come out male.
    void classifiesVoices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("gender");
        // Australian voices belong to the uk group, as do the Irish and New Zealand ones below.
        // Locales are accepted with an underscore or a hyphen.
        QTest::newRow("Karen en_AU") << "Karen"
                                     << "en_AU"
                                     << "uk"
                                     << "female";
        QTest::newRow("Daniel en-GB") << "Daniel"
                                      << "en-GB"
                                      << "uk"
                                      << "male";
        QTest::newRow("Veena en-US") << "Veena"
                                     << "en-US"
                                     << "indian"
                                     << "female";
        QTest::newRow("Rishi en-IN") << "Rishi"
                                     << "en-IN"
                                     << "indian"
                                     << "male";
        QTest::newRow("Lekha en-US") << "Lekha"
                                     << "en-US"
                                     << "indian"
                                     << "female";
        // Some locales are descriptive text rather than a code, so the country has to be
        // recognised inside a longer string.
        QTest::newRow("India in the locale") << "Voice 1"
                                             << "English (India)"
                                             << "indian"
                                             << "male";
        QTest::newRow("Arjun by name") << "Arjun"
                                       << "en-US"
                                       << "indian"
                                       << "male";
        QTest::newRow("Moira en-IE") << "Moira"
                                     << "en-IE"
                                     << "uk"
                                     << "female";
        QTest::newRow("New Zealand") << "Oliver"
                                     << "en_NZ"
                                     << "uk"
                                     << "male";
        QTest::newRow("Britain in the locale") << "Voice 2"
                                               << "English (Great Britain)"
                                               << "uk"
                                               << "male";
        QTest::newRow("Serena by name") << "Serena"
                                        << "en-US"
                                        << "uk"
                                        << "female";
        QTest::newRow("Samantha en-US") << "Samantha"
                                        << "en-US"
                                        << "us"
                                        << "female";
        QTest::newRow("Alex en-US") << "Alex"
                                    << "en-US"
                                    << "us"
                                    << "male";
        QTest::newRow("flite kal") << "kal16"
                                   << "en_US"
                                   << "us"
                                   << "male";
        // "Female" contains "male", so the female test has to win; otherwise every voice labelled
        // female would be read as male.
        QTest::newRow("female beats male") << "English Female Male"
                                           << "en-US"
                                           << "us"
                                           << "female";
        // Both name and locale must match regardless of case.
        QTest::newRow("upper-case name") << "ZIRA"
                                         << "EN_US"
                                         << "us"
                                         << "female";
    }

    void classifiesVoices()
    {
        QFETCH(QString, name);
        QFETCH(QString, locale);
        QFETCH(QString, accent);
        QFETCH(QString, gender);
        // The two functions differ in their inputs: accentOfVoice takes the locale first and the
        // name second. Both are strings, so swapping them would still compile.
        QCOMPARE(tarvex::audio::accentOfVoice(locale, name), accent);
        QCOMPARE(tarvex::audio::genderOfVoice(name), gender);
    }

    // Thomas is dropped for its French locale rather than put in "other", and the number 42 and
    // the empty object are skipped without an error. The remaining voices keep the engine's order
    // inside their group, which matters because the selection tests expect the first entry of a
    // group.
    void groupsOnlyEnglishVoicesInEngineOrder()
    {
        const Json voices = Json::array({ voice("Karen", "en_AU"), voice("Thomas", "fr-FR"),
            voice("Alex", "en-US"), voice("Fred", "en-US"), 42, voice("Daniel", "en-GB"), Json::object() });
        const Json groups = tarvex::audio::groupVoices(voices);
        QStringList keys;
        for (auto it = groups.begin(); it != groups.end(); ++it) {
            keys.append(QString::fromStdString(it.key()));
        }
        // All seven groups are present even when empty, in this order. The lookups below depend on
        // the keys existing.
        QCOMPARE(keys,
            QStringList(
                { "indian_male", "indian_female", "us_male", "us_female", "uk_male", "uk_female", "other" }));
        QCOMPARE(
            groups["us_male"].dump(), Json::array({ voice("Alex", "en-US"), voice("Fred", "en-US") }).dump());
        QCOMPARE(groups["uk_female"].dump(), Json::array({ voice("Karen", "en_AU") }).dump());
        QCOMPARE(groups["uk_male"].size(), std::size_t(1));
        QVERIFY(groups["other"].empty());
        QVERIFY(groups["indian_male"].empty());
    }

    void selectsWithFallbacks_data()
    {
        QTest::addColumn<Json>("voices");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("logLine");
        // One voice each for us_male, indian_male, uk_male and uk_female. The female groups for us
        // and indian are empty, which is what sends the next two requests to the other gender of
        // the same accent.
        const Json mixed = Json::array({ voice("Alex", "en-US"), voice("Rishi", "en-IN"),
            voice("Daniel", "en-GB"), voice("Kate", "en-GB") });
        QTest::newRow("exact") << mixed << "female"
                               << "uk"
                               << "Kate"
                               << "[Test] INFO: Found exact match: Kate";
        QTest::newRow("same accent") << mixed << "female"
                                     << "indian"
                                     << "Rishi"
                                     << "[Test] INFO: Found same accent fallback: Rishi";
        QTest::newRow("us female falls to us male") << mixed << "female"
                                                    << "us"
                                                    << "Alex"
                                                    << "[Test] INFO: Found same accent fallback: Alex";
        // No US voice of either gender exists here, so a request for a US male skips the
        // same-accent step and lands on the Indian male group, giving Rishi.
        const Json noUs = Json::array({ voice("Rishi", "en-IN"), voice("Kate", "en-GB") });
        QTest::newRow("indian male") << noUs << "male"
                                     << "us"
                                     << "Rishi"
                                     << "[Test] INFO: Using Indian male fallback: Rishi";
        // Neither the wanted accent nor the Indian male fallback has a voice. The last resort then
        // yields Alex although Samantha comes first in the engine's list, in keeping with us_male
        // standing before us_female among the groups.
        const Json usOnly = Json::array({ voice("Samantha", "en-US"), voice("Alex", "en-US") });
        QTest::newRow("only US voices") << usOnly << "male"
                                        << "indian"
                                        << "Alex"
                                        << "[Test] WARNING: Using ultimate fallback: Alex";
    }

    void selectsWithFallbacks()
    {
        QFETCH(Json, voices);
        QFETCH(QString, gender);
        QFETCH(QString, accent);
        QFETCH(QString, chosen);
        QFETCH(QString, logLine);
        // The capture must exist before selectVoice runs, or the line naming the chosen fallback
        // would be missed.
        LogCapture log;
        const std::optional<Json> picked = tarvex::audio::selectVoice(
            tarvex::audio::groupVoices(voices), VoicePreferences { gender, accent }, NamedLogger("Test"));
        // The optional is checked first because the following lines dereference it.
        QVERIFY(picked);
        QCOMPARE(tarvex::jsonString(*picked, "name"), chosen);
        QCOMPARE(picked->size(), std::size_t(2));
        // On failure the message prints the captured log, which shows the fallback that was taken
        // instead.
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
    }

    // A list with only a French voice leaves every group empty, so even the last fallback finds
    // nothing. The result is an empty optional with a SEVERE line, not an exception.
    void noVoicesIsSevere()
    {
        LogCapture log;
        const auto picked = tarvex::audio::selectVoice(
            tarvex::audio::groupVoices(Json::array({ voice("Thomas", "fr-FR") })), {}, NamedLogger("Test"));
        QVERIFY(!picked);
        QVERIFY(log.contains("[Test] SEVERE: No voices available!"));
    }

    // Additional fields reported by an engine, here "quality", are left out of the result, so that
    // setVoice receives just the two identifying keys.
    void handsBackOnlyNameAndLocale()
    {
        Json rich = voice("Kate", "en-GB");
        rich["quality"] = "enhanced";
        const auto picked = tarvex::audio::selectVoice(
            tarvex::audio::groupVoices(Json::array({ rich })), { "female", "uk" }, NamedLogger("Test"));
        QCOMPARE(picked->dump(), std::string(R"({"name":"Kate","locale":"en-GB"})"));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("label");
        QTest::newRow("default") << "male"
                                 << "indian"
                                 << "Indian Male";
        QTest::newRow("uk female") << "female"
                                   << "uk"
                                   << "UK Female";
        QTest::newRow("us male") << "male"
                                 << "us"
                                 << "US Male";
        // An accent without a label of its own is shown in upper case, so "au" becomes "AU".
        QTest::newRow("unknown accent") << "female"
                                        << "au"
                                        << "AU Female";
        // Only the exact lower-case "male" reads as Male; any other spelling, even "Male", gives
        // Female.
        QTest::newRow("other gender reads female") << "Male"
                                                   << "us"
                                                   << "US Female";
    }

    void labels()
    {
        QFETCH(QString, gender);
        QFETCH(QString, accent);
        QFETCH(QString, label);
        QCOMPARE(tarvex::audio::voicePreferenceLabel({ gender, accent }), label);
    }

    // The gate looks for a number followed by a full stop and needs at least 13. "Version 14.2
    // (Build 23C64)" yields 14 and passes, "12.6.1" yields 12 and does not. Text without such a
    // number counts as supported, which is why a bare "12" passes.
    void macOsVersionGate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("supported");
        QTest::newRow("12") << "12.6.1" << false;
        QTest::newRow("13") << "13.0" << true;
        QTest::newRow("14") << "Version 14.2 (Build 23C64)" << true;
        QTest::newRow("no number with a full stop") << "Sonoma" << true;
        QTest::newRow("bare number") << "12" << true;
        // This number exceeds even a 64-bit integer; it must read as unsupported rather than throw
        // or wrap round to some accepted value.
        QTest::newRow("huge number") << "99999999999999999999.1" << false;
    }

    void macOsVersionGate()
    {
        QFETCH(QString, version);
        QFETCH(bool, supported);
        QCOMPARE(tarvex::audio::supportsVoiceSelectionFor(version), supported);
    }

    void selectionRunsOnThisSystem()
    {
        // A kernel version such as "6.1.0" must not read as macOS 6.
        QVERIFY(tarvex::audio::supportsVoiceSelection());
    }

    // No preference is applied here, so the service picks a voice by itself during construction,
    // and no event loop wait is needed before checking it.
    void serviceFallsBackWithOnlyUsVoices()
    {
        tarvex::test::TestHome home;
        LogCapture log;
        auto engine = std::make_unique<tarvex::audio::test::RecordingSpeechEngine>();
        engine->voiceList = Json::array({ voice("Samantha", "en-US"), voice("Alex", "en-US") });
        // Taken before the move, since the unique_ptr is empty afterwards. The service owns the
        // engine, so this pointer is good only while the service lives.
        auto* recording = engine.get();
        tarvex::audio::AnnouncementService service(std::move(engine));
        QVERIFY(service.initialised());
        QCOMPARE(recording->chosenVoice->dump(), std::string(R"({"name":"Alex","locale":"en-US"})"));
        QVERIFY(log.contains("WARNING: Using ultimate fallback: Alex"));
        QVERIFY(log.contains("Voice successfully set to: Alex (en-US)"));
        QVERIFY(service.lastError().isEmpty());
    }

    // Walks through three different failures on one service: voices that do not fit, an empty list
    // and a refused voices call. In each case the task completes, and only the refusal is checked
    // to end up in lastError.
    void serviceKeepsTheWishWhenNoVoiceFits()
    {
        tarvex::test::TestHome home;
        LogCapture log;
        auto engine = std::make_unique<tarvex::audio::test::RecordingSpeechEngine>();
        engine->voiceList = Json::array({ voice("Thomas", "fr-FR") });
        auto* recording = engine.get();
        tarvex::audio::AnnouncementService service(std::move(engine));
        QVERIFY(tarvex::audio::test::runTask(service.applyVoicePreferences({ "female", "uk" })));
        // The wish is stored although no voice matched it. The extra parentheses keep the comma
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(service.voicePreferences(), (VoicePreferences { "female", "uk" }));
        QVERIFY(log.contains("Could not find suitable voice for preferences"));
        QVERIFY(!recording->chosenVoice);

        recording->voiceList = Json::array();
        QVERIFY(tarvex::audio::test::runTask(service.applyVoicePreferences({ "male", "us" })));
        QVERIFY(log.contains("❌ No voices available"));

        recording->failing = { "voices" };
        QVERIFY(tarvex::audio::test::runTask(service.applyVoicePreferences({ "male", "us" })));
        QVERIFY(log.contains("❌ Voice application error: voices refused"));
        QCOMPARE(service.lastError(), QStringLiteral("voices refused"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_VoiceSelection)
#include "tst_voice_selection.moc"
