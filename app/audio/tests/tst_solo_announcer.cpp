/*
 * Drives a SoloAnnouncer over a TtsGateway whose factory builds a RecordingSpeechEngine, so the
 * tests can read back what was spoken, set or stopped. Apart from the welcome text table and the
 * lone gateway test, the tests build their announcer through makeAnnouncer, which waits for
 * initialisation. They then run coroutine calls to their end with runTask and move speech forward
 * by hand with finishSpeaking or failSpeaking on the engine. The engine is reached through a raw
 * pointer that the factory leaves in the fixture.
 */
#include "audio/solo_announcer.h"
#include "audio/spoken_text.h"
#include "recording_speech_engine.h"
#include "run_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace std::chrono_literals;
using tarvex::Json;
using tarvex::audio::SoloAnnouncer;
using tarvex::audio::TtsGateway;
using tarvex::audio::TtsState;
using tarvex::audio::test::RecordingSpeechEngine;
using tarvex::audio::test::runTask;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::Shot;
using tarvex::training::TargetType;

namespace
{

// The offset x = 0, y = -2 reads as 12 o'clock, so a score of 9.1 gives the line "9.1 at 12
// o'clock"; negative y therefore points up.
Shot announcedShotAt(double score)
{
    Shot shot;
    shot.decimalScore = score;
    shot.x = 0.0;
    shot.y = -2.0;
    return shot;
}

} // namespace

class tst_SoloAnnouncer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Borrowed from the gateway, which owns the engine. It is set when the factory runs and must
    // not be used once the announcer is gone.
    RecordingSpeechEngine* m_engine = nullptr;
    int m_enginesMade = 0;
    std::unique_ptr<SoloAnnouncer> m_announcer;

    // The gateway may call the factory after this function has returned, so setUp is captured by
    // value. It runs after the default voice is in place and can therefore replace the voice list
    // as well as make calls fail.
    std::unique_ptr<TtsGateway> gateway(std::function<void(RecordingSpeechEngine&)> setUp = {})
    {
        return std::make_unique<TtsGateway>([this, setUp] {
            auto engine = std::make_unique<RecordingSpeechEngine>();
            engine->voiceList = Json::array({ { { "name", "Rishi" }, { "locale", "en-IN" } } });
            if (setUp) {
                setUp(*engine);
            }
            // The address is noted before ownership leaves with the return; the object itself
            // stays where it is when the pointer is moved.
            m_engine = engine.get();
            ++m_enginesMade;
            return engine;
        });
    }

    // Initialisation is waited for here, so tests start from an announcer that has already sent
    // its setup calls to the engine and m_engine is set.
    void makeAnnouncer(std::function<void(RecordingSpeechEngine&)> setUp = {})
    {
        m_announcer = std::make_unique<SoloAnnouncer>(gateway(std::move(setUp)));
        QVERIFY(waitUntil([this] { return m_announcer->initialised(); }));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, which is why the engine count
    // starts from zero every time.
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_enginesMade = 0;
    }

    // The announcer goes first, while the test home it ran in still exists; the borrowed engine
    // pointer is cleared once its owner has been destroyed.
    void cleanup()
    {
        m_announcer.reset();
        m_engine = nullptr;
        m_home.reset();
    }

    // The gateway catches each refused call and logs it, so the announcer sees no exception and
    // still becomes ready. A failed voices call arrives as no value and ends in the "No voices
    // available" line, while lastError stays empty.
    void refusingEngineStillEndsInitialised()
    {
        LogCapture log;
        makeAnnouncer([](RecordingSpeechEngine& engine) {
            engine.failing = { "setLanguage", "setPitch", "setSpeechRate", "setVolume", "voices" };
        });
        QVERIFY(m_announcer->ready());
        QVERIFY(log.contains("[SoloAnnouncer] setLanguage failed: setLanguage refused"));
        QVERIFY(log.contains("[SoloAnnouncer] getVoices failed: voices refused"));
        QVERIFY(log.contains("[SoloAnnouncer] ❌ No voices available for selection"));
        QVERIFY(m_announcer->lastError().isEmpty());
    }

    // The engine throws, the gateway logs that and returns an empty optional, and the announcer
    // writes the missing result as "null". The announce task still completes.
    void failedSpeakReadsAsNull()
    {
        LogCapture log;
        makeAnnouncer([](RecordingSpeechEngine& engine) { engine.failing = { "speak" }; });
        QVERIFY(runTask(m_announcer->announce(QStringLiteral("Stop"))));
        QVERIFY(log.contains("[SoloAnnouncer] speak failed: speak refused"));
        QVERIFY(log.contains("[SoloAnnouncer] Speech failed with result: null"));
    }

    // The welcome is left unfinished, so both shots wait in the queue. The immediate line stops
    // the engine and is spoken at once, yet must drop neither the queued shots nor the pending
    // good luck line.
    void immediateLineKeepsTheQueueAndGoodLuck()
    {
        makeAnnouncer();
        QVERIFY(runTask(
            m_announcer->announceMatchWelcome(75min, "Match 60", "Shooter", std::nullopt, 15min, 60)));
        m_announcer->announceShot(announcedShotAt(9.1), TargetType::airRifle);
        m_announcer->announceShot(announcedShotAt(9.2), TargetType::airRifle);
        QVERIFY(runTask(m_announcer->announce(QStringLiteral("Five minutes remaining"))));
        QVERIFY(m_engine->calls.contains(QStringLiteral("stop")));
        QCOMPARE(m_announcer->queuedLines(), QStringList({ "9.1 at 12 o'clock", "9.2 at 12 o'clock" }));
        QVERIFY(m_announcer->goodLuckPending());
        m_engine->finishSpeaking();
        // The welcome is the first spoken line and the five minute warning the second, so the
        // third is the first queued shot. One more finish brings 9.2 as the fourth, and good luck
        // follows only after the queue has drained.
        QVERIFY(waitUntil([this] { return m_engine->spoken.size() == 3; }));
        QCOMPARE(m_engine->spoken.last(), QStringLiteral("9.1 at 12 o'clock"));
        m_engine->finishSpeaking();
        QVERIFY(waitUntil([this] { return m_engine->spoken.size() == 4; }));
        m_engine->finishSpeaking();
        QVERIFY(waitUntil(
            [this] { return m_engine->spoken.last() == QLatin1String(tarvex::audio::goodLuckText); }, 5000));
    }

    void welcomeText_data()
    {
        // A row gives -1 for a stage that is left out, since the table holds plain integers rather
        // than optionals.
        QTest::addColumn<int>("preparationMinutes");
        QTest::addColumn<int>("sightingMinutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("both")
            << 15 << 15
            << "Welcome Shooter to Match 60 match. You have 15 minutes preparation time, followed by "
               "15 minutes sighting time, then 1 hour and 15 minutes to complete 60 shots.";
        QTest::newRow("preparation only") << 15 << -1
                                          << "Welcome Shooter to Match 60 match. You have 15 minutes "
                                             "preparation time, then 1 hour and 15 minutes "
                                             "to complete 60 shots.";
        QTest::newRow("sighting only")
            << -1 << 15
            << "Welcome Shooter to Match 60 match. You have 15 minutes sighting time, then 1 "
               "hour and 15 minutes to complete 60 shots.";
        // With no earlier stage the word "then" disappears as well, and the 75 minutes still read
        // as 1 hour and 15 minutes.
        QTest::newRow("neither")
            << -1 << -1
            << "Welcome Shooter to Match 60 match. You have 1 hour and 15 minutes to complete 60 shots.";
    }

    void welcomeText()
    {
        QFETCH(int, preparationMinutes);
        QFETCH(int, sightingMinutes);
        QFETCH(QString, text);
        const auto minutes = [](int value) -> std::optional<std::chrono::milliseconds> {
            if (value < 0) {
                return std::nullopt;
            }
            return std::chrono::minutes(value);
        };
        QCOMPARE(tarvex::audio::matchWelcomeText(
                     75min, "Match 60", "Shooter", minutes(preparationMinutes), minutes(sightingMinutes), 60),
            text);
    }

    // Whether good luck is spoken depends on the enabled flag when the line comes due, not when it
    // was scheduled. Disabling leaves it pending until then, and it is dropped unspoken; switching
    // off and on again before that moment does not lose it.
    void goodLuckOnlyWhenEnabledAtTheTime()
    {
        makeAnnouncer();
        QVERIFY(runTask(
            m_announcer->announceMatchWelcome(75min, "Match 60", "Shooter", std::nullopt, 15min, 60)));
        m_engine->finishSpeaking();
        m_announcer->setEnabled(false);
        QVERIFY(m_announcer->goodLuckPending());
        QVERIFY(waitUntil([this] { return !m_announcer->goodLuckPending(); }, 5000));
        QVERIFY(!m_engine->spoken.contains(QLatin1String(tarvex::audio::goodLuckText)));

        m_announcer->setEnabled(true);
        QVERIFY(runTask(
            m_announcer->announceMatchWelcome(75min, "Match 60", "Shooter", std::nullopt, 15min, 60)));
        m_engine->finishSpeaking();
        m_announcer->setEnabled(false);
        m_announcer->setEnabled(true);
        QVERIFY(waitUntil(
            [this] { return m_engine->spoken.contains(QLatin1String(tarvex::audio::goodLuckText)); }));
    }

    // Unlike an immediate line, stopAll discards the queued shot and the pending good luck line
    // too.
    void stopAllEmptiesEverything()
    {
        makeAnnouncer();
        QVERIFY(runTask(
            m_announcer->announceMatchWelcome(75min, "Match 60", "Shooter", std::nullopt, 15min, 60)));
        m_announcer->announceShot(announcedShotAt(9.1), TargetType::airRifle);
        QVERIFY(runTask(m_announcer->stopAll()));
        QVERIFY(m_announcer->queuedLines().isEmpty());
        QVERIFY(!m_announcer->goodLuckPending());
        QCOMPARE(m_announcer->state(), TtsState::stopped);
    }

    // The engine reports a failure after dispose, while the announcer object still exists. The
    // late callback must change neither lastError nor emit its signal, and dispose must also have
    // ended the good luck wait and the queue timer.
    void disposalSilencesTheObservables()
    {
        makeAnnouncer();
        QSignalSpy errors(m_announcer.get(), &SoloAnnouncer::lastErrorChanged);
        QVERIFY(runTask(
            m_announcer->announceMatchWelcome(75min, "Match 60", "Shooter", std::nullopt, 15min, 60)));
        m_announcer->dispose();
        m_engine->failSpeaking(QStringLiteral("device gone"));
        QVERIFY(m_announcer->lastError().isEmpty());
        QCOMPARE(errors.count(), 0);
        QVERIFY(!m_announcer->goodLuckPending());
        QVERIFY(!m_announcer->queueTimerActive());
    }

    // Stopping a gateway that has not spoken must not create an engine just to silence it. The
    // count stays 0 after stop and becomes 1 with setPitch, the first call that needs one.
    void gatewayStopMakesNoEngine()
    {
        TtsGateway lone([this] {
            ++m_enginesMade;
            return std::make_unique<RecordingSpeechEngine>();
        });
        QVERIFY(runTask(lone.stop()));
        QCOMPARE(m_enginesMade, 0);
        QVERIFY(!lone.hasEngine());
        QVERIFY(runTask(lone.setPitch(1.0)));
        QCOMPARE(m_enginesMade, 1);
    }

    void appliesPreferencesWithoutClockPosition()
    {
        LogCapture log;
        makeAnnouncer([](RecordingSpeechEngine& engine) {
            engine.voiceList = Json::array({ { { "name", "Kate" }, { "locale", "en-GB" } } });
        });
        tarvex::shell::TrainingAppAnnouncementPreferences prefs;
        prefs.isEnabled = true;
        prefs.announceScores = false;
        prefs.announceStages = false;
        prefs.volume = 0.3;
        prefs.rate = 0.7;
        prefs.voicePreferences = { "female", "uk" };
        QVERIFY(runTask(m_announcer->applyPreferences(prefs)));
        QVERIFY(!m_announcer->announceScores());
        QVERIFY(!m_announcer->announceStages());
        QCOMPARE(m_engine->volume, 0.3);
        QCOMPARE(m_engine->rate, 0.7);
        // Comparing the dumped text also fixes the key order: name comes before locale, as
        // inserted, although locale sorts first alphabetically.
        QCOMPARE(m_engine->chosenVoice->dump(), std::string(R"({"name":"Kate","locale":"en-GB"})"));
        QVERIFY(log.contains("[SoloAnnouncer] 🎙️ Applying voice preferences: UK Female"));
        QVERIFY(log.contains("[SoloAnnouncer] Announcement preferences applied successfully"));
    }

    // The call still completes normally, and the count of 1 makes sure that the skip is logged
    // once rather than once per stage.
    void welcomeSkippedWhileDisabled()
    {
        LogCapture log;
        makeAnnouncer();
        m_announcer->setEnabled(false);
        QVERIFY(runTask(m_announcer->announceMatchWelcome(75min, "Match 60", "Shooter", 15min, 15min, 60)));
        QVERIFY(log.contains("[SoloAnnouncer] 🔇 announceMatchWelcome: skipped (announcements disabled)"));
        QCOMPARE(log.count("announceMatchWelcome: skipped"), 1);
        QVERIFY(m_engine->spoken.isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SoloAnnouncer)
#include "tst_solo_announcer.moc"
