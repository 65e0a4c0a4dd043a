/*
 * Drives the announcement service against a recording engine that notes its calls and spoken lines
 * and ends or fails speech only when a test says so. Shots go through a queue: a line is spoken at
 * once when the service is idle and waits while another is being spoken. Direct announcements skip
 * that queue and, when speech is running, cut it off and clear what waits. The tests steer this
 * with finishSpeaking() and failSpeaking(), then spin the event loop, because the next queued line
 * and the delayed good luck line come from later events. Each test calls makeService() itself, so
 * that it can change the engine before initialisation.
 */
#include "audio/announcement_service.h"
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
using tarvex::audio::AnnouncementService;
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

// The whole score is cut, not rounded: 9.96 gives score 9 and decimalScore 9.96. The spoken text
// follows the decimal one. Positive x is right of the centre and positive y is below it.
Shot shotAt(double score, double x, double y)
{
    Shot shot;
    shot.decimalScore = score;
    shot.score = static_cast<int>(score);
    shot.x = x;
    shot.y = y;
    return shot;
}

} // namespace

class tst_AnnouncementService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Borrowed from m_service, which owns the engine; valid from makeService() until the service
    // is reset.
    RecordingSpeechEngine* m_engine = nullptr;
    std::unique_ptr<AnnouncementService> m_service;

    // Builds the service and waits until it is initialised or has an error, so a test with a
    // failing engine goes on without running into the timeout. A failed QVERIFY here leaves only
    // this helper, not the test that called it.
    void makeService(std::function<void(RecordingSpeechEngine&)> setUp = {})
    {
        auto engine = std::make_unique<RecordingSpeechEngine>();
        engine->voiceList = Json::array({ { { "name", "Rishi" }, { "locale", "en-IN" } } });
        if (setUp) {
            // Runs after the default voice list is set, so it can replace the list, and before the
            // move, so its changes are there for initialisation.
            setUp(*engine);
        }
        m_engine = engine.get();
        m_service = std::make_unique<AnnouncementService>(std::move(engine));
        QVERIFY(waitUntil([this] { return m_service->initialised() || !m_service->lastError().isEmpty(); }));
    }

    // Puts the engine into speaking state with one immediate line.
    void startSpeaking()
    {
        QVERIFY(runTask(m_service->announce(QStringLiteral("Sighting time begins now."))));
        // The engine stays in this state until a test finishes or fails the speech, so shots
        // announced after this call are queued.
        QCOMPARE(m_service->state(), TtsState::playing);
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }

    void cleanup()
    {
        m_service.reset();
        m_engine = nullptr;
        m_home.reset();
    }

    void initialisesTheEngineThenTheDefaultVoice()
    {
        QSignalSpy readySpy(nullptr, &AnnouncementService::readyChanged);
        makeService();
        QVERIFY(m_service->ready());
        // The order matters: language, pitch, rate and volume are set before the voices are read
        // and one is chosen. Only the first six calls are compared.
        QCOMPARE(m_engine->calls.mid(0, 6),
            QStringList({ "setLanguage en-US", "setPitch 1", "setSpeechRate 0.5", "setVolume 1", "voices",
                R"(setVoice {"name":"Rishi","locale":"en-IN"})" }));
        QCOMPARE(m_engine->handlerSets, 1);
    }

    void failedInitialisationRefusesAnnouncements()
    {
        LogCapture log;
        // setVolume is one of the initialisation calls, so refusing it stops the service from
        // becoming ready.
        makeService([](RecordingSpeechEngine& engine) { engine.failing = { "setVolume" }; });
        QVERIFY(!m_service->initialised());
        QVERIFY(!m_service->ready());
        QCOMPARE(m_service->lastError(), QStringLiteral("setVolume refused"));
        QVERIFY(log.contains("TTS Initialization Error: setVolume refused"));

        QVERIFY(runTask(m_service->announce(QStringLiteral("Stop"))));
        m_service->announceShot(shotAt(9.5, 1, 1), TargetType::airPistol);
        // One line from announce() and one from announceShot(): both paths refuse by logging, and
        // the coroutine still runs to its end.
        QCOMPARE(log.count("TTS not enabled or initialized"), 2);
        QVERIFY(m_engine->spoken.isEmpty());
    }

    // The queue holds ten lines and drops the oldest when full. Scores run from 9.0 to 10.0 in
    // steps of 0.1, so the eleventh shot pushes out 9.0 and leaves 9.1 in front.
    void elevenQuickShotsKeepTheTenNewest()
    {
        makeService();
        // Something has to be speaking already, or the first shot would be spoken at once and only
        // ten would reach the queue.
        startSpeaking();
        for (int i = 0; i < 11; ++i) {
            m_service->announceShot(shotAt(9.0 + i * 0.1, 4.0, 0.0), TargetType::airRifle);
        }
        const QStringList queue = m_service->queuedLines();
        QCOMPARE(queue.size(), 10);
        QCOMPARE(queue.first(), QStringLiteral("9.1 at 3 o'clock"));
        QCOMPARE(queue.last(), QStringLiteral("10.0 at 3 o'clock"));
        QVERIFY(!queue.contains(QStringLiteral("9.0 at 3 o'clock")));
    }

    void shotText_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero is a miss") << 0.0 << 3.0 << 3.0 << "Miss";
        QTest::newRow("below zero is a miss") << -1.0 << 0.0 << 0.0 << "Miss";
        // One decimal is spoken, so 9.96 becomes 10.0. A negative y lies above the centre, which
        // gives 12 o'clock.
        QTest::newRow("rounded up, straight above") << 9.96 << 0.0 << -4.0 << "10.0 at 12 o'clock";
        QTest::newRow("right of the centre") << 10.4 << 2.0 << 0.0 << "10.4 at 3 o'clock";
        QTest::newRow("below the centre") << 8.7 << 0.0 << 6.0 << "8.7 at 6 o'clock";
        // Clockwise from twelve this shot lies at 225 degrees; at 30 degrees an hour that is 7.5,
        // which is spoken as 8.
        QTest::newRow("lower left") << 7.2 << -5.0 << 5.0 << "7.2 at 8 o'clock";
        // A shot in the exact centre has no direction; it gets the same 3 o'clock as one straight
        // to the right.
        QTest::newRow("centre shot") << 10.9 << 0.0 << 0.0 << "10.9 at 3 o'clock";
    }

    void shotText()
    {
        QFETCH(double, score);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, text);
        makeService();
        m_service->announceShot(shotAt(score, x, y), TargetType::airPistol);
        // value(0) yields an empty string when nothing was spoken, so the comparison fails with a
        // message where an index would be out of range.
        QCOMPARE(m_engine->spoken.value(0), text);
    }

    // Shots and stage lines have separate switches. First the shot switches are off and only the
    // stage line is heard, then the stage switch is off and only the shot is.
    void shotsSilentWithoutScoresWhileStagesSpeak()
    {
        makeService();
        m_service->setAnnounceScores(false);
        m_service->setAnnounceClockPosition(false);
        m_service->announceShot(shotAt(9.0, 1, 1), TargetType::airPistol);
        QVERIFY(runTask(m_service->speakIfEnabled(QStringLiteral("Preparation time begins now."))));
        QCOMPARE(m_engine->spoken, QStringList { "Preparation time begins now." });

        m_service->setAnnounceScores(true);
        // Ends the stage line, so the shot below is spoken at once and can be checked without
        // waiting.
        m_engine->finishSpeaking();
        m_service->setAnnounceStages(false);
        QVERIFY(runTask(m_service->speakIfEnabled(QStringLiteral("Sighting"))));
        m_service->announceShot(shotAt(9.0, 0, -1), TargetType::airPistol);
        QCOMPARE(m_engine->spoken.last(), QStringLiteral("9.0 at 12 o'clock"));
        QVERIFY(!m_engine->spoken.contains(QStringLiteral("Sighting")));
    }

    void queueSpeaksTheNextLineAfterCompletion()
    {
        makeService();
        m_service->announceShot(shotAt(9.1, 1, 0), TargetType::airPistol);
        m_service->announceShot(shotAt(9.2, 1, 0), TargetType::airPistol);
        QCOMPARE(m_engine->spoken, QStringList { "9.1 at 3 o'clock" });
        m_engine->finishSpeaking();
        // The service is stopped between two lines: completion does not speak the next one
        // directly, it follows from a later event, hence the wait below.
        QCOMPARE(m_service->state(), TtsState::stopped);
        QVERIFY(waitUntil([this] { return m_engine->spoken.size() == 2; }));
        QCOMPARE(m_engine->spoken.last(), QStringLiteral("9.2 at 3 o'clock"));
    }

    // With result 0 the engine refuses each line, so no completion will arrive to move the queue
    // on. Both lines are tried although finishSpeaking() is never called.
    void refusedSpeechIsLoggedAndTheQueueGoesOn()
    {
        LogCapture log;
        makeService([](RecordingSpeechEngine& engine) { engine.speakResult = 0; });
        m_service->announceShot(shotAt(9.1, 1, 0), TargetType::airPistol);
        m_service->announceShot(shotAt(9.2, 1, 0), TargetType::airPistol);
        QCOMPARE(log.count("Speech failed with result: 0"), 2);
        QCOMPARE(m_engine->spoken.size(), 2);
    }

    void watchdogTakesTheNextLineAfterAnError()
    {
        makeService();
        m_service->announceShot(shotAt(9.1, 1, 0), TargetType::airPistol);
        m_service->announceShot(shotAt(9.2, 1, 0), TargetType::airPistol);
        m_engine->failSpeaking(QStringLiteral("synthesis failed"));
        // The error itself does not start the next line; it has to come within the three seconds
        // allowed below.
        QCOMPARE(m_engine->spoken.size(), 1);
        QVERIFY(waitUntil([this] { return m_engine->spoken.size() == 2; }, 3000));
        QCOMPARE(m_engine->spoken.last(), QStringLiteral("9.2 at 3 o'clock"));
    }

    // The welcome is still being spoken, so both shots wait and the good luck line is pending. The
    // direct announcement stops the engine, clears the queue and cancels the pending line.
    void immediateAnnouncementCutsSpeechAndDropsTheQueue()
    {
        makeService();
        QVERIFY(runTask(m_service->announceMatchWelcome(75min, "Match 60", "Shooter", 15min, 60)));
        m_service->announceShot(shotAt(9.1, 1, 0), TargetType::airPistol);
        m_service->announceShot(shotAt(9.2, 1, 0), TargetType::airPistol);
        QCOMPARE(m_service->queuedLines().size(), 2);
        QVERIFY(m_service->goodLuckPending());

        QVERIFY(runTask(m_service->announce(QStringLiteral("Stop"))));
        QVERIFY(m_engine->calls.contains(QStringLiteral("stop")));
        QVERIFY(m_service->queuedLines().isEmpty());
        QVERIFY(!m_service->goodLuckPending());
        QCOMPARE(m_engine->spoken.last(), QStringLiteral("Stop"));
        m_engine->finishSpeaking();
        // Leaves time for a queued line to come through after the completion; Stop must remain the
        // last one spoken.
        spinFor(1200);
        QCOMPARE(m_engine->spoken.last(), QStringLiteral("Stop"));
    }

    // The counterpart of the test above: in the gap after a completion the service is stopped, so
    // there is no speech to cut. The announcement is spoken without a stop call and both waiting
    // shots stay queued.
    void immediateAnnouncementWhileIdleLeavesTheQueue()
    {
        makeService();
        startSpeaking();
        m_service->announceShot(shotAt(9.1, 1, 0), TargetType::airPistol);
        m_service->announceShot(shotAt(9.2, 1, 0), TargetType::airPistol);
        m_engine->finishSpeaking();
        QCOMPARE(m_service->state(), TtsState::stopped);
        QVERIFY(runTask(m_service->announce(QStringLiteral("Five minutes remaining"))));
        QVERIFY(!m_engine->calls.contains(QStringLiteral("stop")));
        QCOMPARE(m_service->queuedLines().size(), 2);
    }

    void welcomeText_data()
    {
        QTest::addColumn<int>("sightingSeconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("sixty shots")
            << 900
            << "Welcome Shooter to Match 60 match. You have 15 minutes sighting time, then 1 "
               "hour and 15 minutes to complete 60 shots.";
        // Sighting time is spoken in whole minutes, so 30 seconds becomes 0 minutes, but the
        // sentence about it stays.
        QTest::newRow("half a minute") << 30
                                       << "Welcome Shooter to Match 60 match. You have 0 minutes sighting "
                                          "time, then 1 hour and 15 minutes "
                                          "to complete 60 shots.";
        // A negative number makes welcomeText() pass an empty optional.
        QTest::newRow("no sighting time")
            << -1
            << "Welcome Shooter to Match 60 match. You have 1 hour and 15 minutes to complete 60 shots.";
        // Here the optional does hold a value, zero, and the sentence is left out just as if there
        // were none.
        QTest::newRow("under a second")
            << 0 << "Welcome Shooter to Match 60 match. You have 1 hour and 15 minutes to complete 60 shots.";
    }

    void welcomeText()
    {
        QFETCH(int, sightingSeconds);
        QFETCH(QString, text);
        makeService();
        std::optional<std::chrono::milliseconds> sighting;
        if (sightingSeconds >= 0) {
            sighting = std::chrono::seconds(sightingSeconds);
        }
        QVERIFY(runTask(m_service->announceMatchWelcome(75min, "Match 60", "Shooter", sighting, 60)));
        QCOMPARE(m_engine->spoken, QStringList { text });
    }

    // The second welcome comes while the good luck line of the first is still pending and has to
    // replace it. Three lines are expected in all: two welcomes and one good luck.
    void twoWelcomesGiveOneGoodLuckLine()
    {
        makeService();
        QVERIFY(runTask(m_service->announceMatchWelcome(75min, "Match 60", "Shooter", 15min, 60)));
        spinFor(1000);
        QVERIFY(runTask(m_service->announceMatchWelcome(75min, "Match 60", "Shooter", 15min, 60)));
        m_engine->finishSpeaking();
        QVERIFY(waitUntil(
            [this] { return m_engine->spoken.contains(QLatin1String(tarvex::audio::goodLuckText)); }));
        m_engine->finishSpeaking();
        // Long enough for a leftover timer from the first welcome to show itself as a second good
        // luck line.
        spinFor(3500);
        QCOMPARE(m_engine->spoken.count(QLatin1String(tarvex::audio::goodLuckText)), 1);
        QCOMPARE(m_engine->spoken.size(), 3);
    }

    void goodLuckWaitsForTheWelcomeToEnd()
    {
        makeService();
        QVERIFY(runTask(m_service->announceMatchWelcome(50min, "Finals", "Asha", 5min, 10)));
        // The delay runs out while the welcome is still being spoken, so the line moves to the
        // queue instead of cutting in; it is heard after finishSpeaking().
        QVERIFY(waitUntil([this] { return !m_service->goodLuckPending(); }, 5000));
        QCOMPARE(m_service->queuedLines(), QStringList { tarvex::audio::goodLuckText });
        m_engine->finishSpeaking();
        QVERIFY(waitUntil([this] { return m_engine->spoken.size() == 2; }));
    }

    void welcomeSkippedWhileDisabled()
    {
        LogCapture log;
        makeService();
        m_service->setEnabled(false);
        QVERIFY(runTask(m_service->announceMatchWelcome(75min, "Match 60", "Shooter", 15min, 60)));
        QVERIFY(log.contains("🔇 announceMatchWelcome: skipped (announcements disabled)"));
        QVERIFY(m_engine->spoken.isEmpty());
        QVERIFY(!m_service->goodLuckPending());
    }

    // Switching off clears the queue at once, while the engine's stop call arrives through the
    // event loop and has to be waited for. The single spoken line is the one from startSpeaking().
    void switchingOffEmptiesTheQueueAndOnDoesNotRespeak()
    {
        makeService();
        startSpeaking();
        m_service->announceShot(shotAt(9.1, 1, 0), TargetType::airPistol);
        m_service->setEnabled(false);
        QVERIFY(m_service->queuedLines().isEmpty());
        QVERIFY(waitUntil([this] { return m_engine->calls.contains(QStringLiteral("stop")); }));
        m_service->setEnabled(true);
        spinFor(1200);
        QCOMPARE(m_engine->spoken.size(), 1);
    }

    void engineErrorIsKeptInLastError()
    {
        LogCapture log;
        makeService();
        // Created after makeService(), so changes during initialisation are not counted.
        QSignalSpy errors(m_service.get(), &AnnouncementService::lastErrorChanged);
        startSpeaking();
        m_engine->failSpeaking(QStringLiteral("audio device lost"));
        QCOMPARE(m_service->state(), TtsState::stopped);
        QCOMPARE(m_service->lastError(), QStringLiteral("audio device lost"));
        QCOMPARE(errors.count(), 1);
        QVERIFY(log.contains("TTS Error: audio device lost"));
    }

    void appliesStoredPreferences()
    {
        LogCapture log;
        makeService([](RecordingSpeechEngine& engine) {
            // Both voices are en-GB, so the accent alone cannot decide; the gender has to pick
            // Kate.
            engine.voiceList = Json::array({ { { "name", "Daniel" }, { "locale", "en-GB" } },
                { { "name", "Kate" }, { "locale", "en-GB" } } });
        });
        tarvex::shell::TrainingAppAnnouncementPreferences prefs;
        prefs.announceScores = false;
        prefs.announceClockPosition = false;
        prefs.volume = 0.4;
        prefs.rate = 0.8;
        prefs.voicePreferences = { QStringLiteral("female"), QStringLiteral("uk") };
        QVERIFY(runTask(m_service->applyPreferences(prefs)));
        QVERIFY(log.contains("Applying announcement preferences: Stages (UK Female)"));
        QVERIFY(log.contains("Announcement preferences applied successfully"));
        QCOMPARE(m_engine->volume, 0.4);
        QCOMPARE(m_engine->rate, 0.8);
        QCOMPARE(m_engine->chosenVoice->dump(), std::string(R"({"name":"Kate","locale":"en-GB"})"));
        // Taking a snapshot has to give back the applied preferences, including the fields left at
        // their defaults above.
        QCOMPARE(m_service->preferencesSnapshot(), prefs);
    }

    void failedRateIsLoggedAndKept()
    {
        LogCapture log;
        makeService();
        // Set only now, because setSpeechRate is also called during initialisation and would make
        // that fail.
        m_engine->failing = { "setSpeechRate" };
        QVERIFY(runTask(m_service->setRate(0.9)));
        // The service keeps the requested rate even though the engine refused it; the failure
        // shows only in the log and in lastError().
        QCOMPARE(m_service->rate(), 0.9);
        QVERIFY(log.contains("Error setting rate: setSpeechRate refused"));
        QCOMPARE(m_service->lastError(), QStringLiteral("setSpeechRate refused"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AnnouncementService)
#include "tst_announcement_service.moc"
