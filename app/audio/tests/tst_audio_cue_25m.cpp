/*
 * Checks the spoken and sounded cues for 25 m matches. The spoken cues are static functions that
 * take the announcement service, so what is heard depends on its flags, and the tests compare the
 * lines that reached the recording engine. The beeps belong to an AudioCue25m object that gets its
 * players from a factory and emits cueGiven for each beep, whether or not the sound could be
 * played. Number wording is tested apart from the service, since spokenScore() only turns a total
 * into text.
 */
#include "audio/announcement_service.h"
#include "audio/audio_cue_25m.h"
#include "recording_sound_player.h"
#include "recording_speech_engine.h"
#include "run_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::audio::AnnouncementService;
using tarvex::audio::AudioCue25m;
using tarvex::audio::test::RecordingPlayerFactory;
using tarvex::audio::test::RecordingSpeechEngine;
using tarvex::audio::test::runTask;
using tarvex::test::LogCapture;

class tst_AudioCue25m : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Borrowed from m_service and valid only while that lives.
    RecordingSpeechEngine* m_engine = nullptr;
    std::unique_ptr<AnnouncementService> m_service;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        auto engine = std::make_unique<RecordingSpeechEngine>();
        // The tests send several cues in a row without a finishSpeaking() between them and expect
        // each line to be spoken, so the engine must not count as speaking after the first.
        engine->startOnSpeak = false;
        m_engine = engine.get();
        m_service = std::make_unique<AnnouncementService>(std::move(engine));
        // Checked without waiting on the event loop, so these tests rely on the recording engine
        // answering during construction.
        QVERIFY(m_service->initialised());
    }

    void cleanup()
    {
        m_service.reset();
        m_home.reset();
    }

    void spokenScore_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("spoken");
        // A total with no tenths is spoken as a whole number, without "point 0".
        QTest::newRow("48.0") << 48.0 << "48";
        QTest::newRow("48.7") << 48.7 << "48 point 7";
        // In binary floating point this sum is slightly below 20.3, so cutting off the digits
        // would give "20 point 2". The total has to be rounded to tenths first.
        QTest::newRow("sum of 10.1 and 10.2") << 10.1 + 10.2 << "20 point 3";
        QTest::newRow("just below 20.3") << 20.299999999 << "20 point 3";
        QTest::newRow("95.3") << 95.3 << "95 point 3";
        QTest::newRow("zero") << 0.0 << "0";
        // Rounding carries into the whole part: 49.96 becomes 50.0, and the zero tenth is then
        // left unspoken.
        QTest::newRow("rounds up to a whole") << 49.96 << "50";
    }

    void spokenScore()
    {
        QFETCH(double, total);
        QFETCH(QString, spoken);
        QCOMPARE(tarvex::audio::spokenScore(total), spoken);
    }

    // The names follow no single pattern: precision150s gives only a duration, while precision240s
    // gives a kind and a time in minutes. Each one checked here is therefore written out in full.
    void stageNames()
    {
        using tarvex::target::StageType25m;
        QCOMPARE(tarvex::audio::stageName25m(StageType25m::precision150s), QStringLiteral("150 Seconds"));
        QCOMPARE(
            tarvex::audio::stageName25m(StageType25m::precision240s), QStringLiteral("Precision (4 min)"));
        QCOMPARE(tarvex::audio::stageName25m(StageType25m::rapid3s), QStringLiteral("Rapid (3s)"));
        QCOMPARE(tarvex::audio::stageName25m(StageType25m::rapidFire4s), QStringLiteral("4 Seconds"));
    }

    // Both 48.0 and 48.7 go through the same cue to show the two forms of a total, and the stage
    // total uses the inexact sum 10.1 + 10.2.
    void speaksTheCues()
    {
        QVERIFY(runTask(AudioCue25m::announceAttention(*m_service)));
        QVERIFY(runTask(AudioCue25m::announceSeriesTotal(*m_service, 48.0)));
        QVERIFY(runTask(AudioCue25m::announceSeriesTotal(*m_service, 48.7)));
        QVERIFY(runTask(AudioCue25m::announceStop(*m_service)));
        QVERIFY(runTask(
            AudioCue25m::announceStageComplete(*m_service, QStringLiteral("150 Seconds"), 10.1 + 10.2)));
        QVERIFY(runTask(AudioCue25m::announceMatchComplete(*m_service, 571.4)));
        QCOMPARE(m_engine->spoken,
            QStringList({ "Attention", "Total 48", "Total 48 point 7", "Stop",
                "150 Seconds stage complete. Total 20 point 3", "Match complete. Final score 571 point 4" }));
    }

    void cuesFollowTheirFlags_data()
    {
        QTest::addColumn<bool>("scores");
        QTest::addColumn<bool>("stages");
        QTest::addColumn<QStringList>("spoken");
        // Only the series total depends on the scores flag. The stage and match lines follow the
        // stages flag and keep their totals even with scores off.
        QTest::newRow("scores off") << false << true
                                    << QStringList({ "Attention", "Stop", "Sighting stage complete. Total 45",
                                           "Match complete. Final score 540" });
        // The mirror case: of the five cues, the series total alone is left.
        QTest::newRow("stages off") << true << false << QStringList({ "Total 48" });
    }

    void cuesFollowTheirFlags()
    {
        QFETCH(bool, scores);
        QFETCH(bool, stages);
        QFETCH(QStringList, spoken);
        m_service->setAnnounceScores(scores);
        m_service->setAnnounceStages(stages);
        QVERIFY(runTask(AudioCue25m::announceAttention(*m_service)));
        QVERIFY(runTask(AudioCue25m::announceSeriesTotal(*m_service, 48.0)));
        QVERIFY(runTask(AudioCue25m::announceStop(*m_service)));
        QVERIFY(runTask(AudioCue25m::announceStageComplete(*m_service, QStringLiteral("Sighting"), 45.0)));
        QVERIFY(runTask(AudioCue25m::announceMatchComplete(*m_service, 540.0)));
        QCOMPARE(m_engine->spoken, spoken);
    }

    void silentWhileSpeechIsOff()
    {
        m_service->setEnabled(false);
        QVERIFY(runTask(AudioCue25m::announceAttention(*m_service)));
        QVERIFY(m_engine->spoken.isEmpty());
    }

    // Each kind of beep gets its own player on first use and keeps it: three beeps create two
    // players, and the second start beep plays on player 0 again.
    void beepsAreHeardAndSeen()
    {
        LogCapture log;
        RecordingPlayerFactory players;
        AudioCue25m cues(players.factory());
        QSignalSpy given(&cues, &AudioCue25m::cueGiven);
        QVERIFY(runTask(cues.playStartBeep()));
        QVERIFY(runTask(cues.playStopBeep()));
        QVERIFY(runTask(cues.playStartBeep()));
        QCOMPARE(players.created(), 2);
        QCOMPARE(players.player(0)->source, QUrl("qrc:/sounds/cues/start_beep.wav"));
        QCOMPARE(players.player(1)->source, QUrl("qrc:/sounds/cues/stop_beep.wav"));
        QCOMPARE(players.player(0)->calls.count("play"), 2);
        QCOMPARE(given.count(), 3);
        // Index 1 is the second signal, which came from the stop beep; its first argument is the
        // cue.
        QCOMPARE(given.at(1).at(0).value<AudioCue25m::Cue>(), AudioCue25m::Cue::stop);
        QCOMPARE(log.count("AudioCue25m: Start beep played"), 2);
        QVERIFY(log.contains("AudioCue25m: Stop beep played"));
    }

    void failingBeepIsPrintedAndStillFlashes()
    {
        LogCapture log;
        // A factory that yields no player stands for a device without sound. The beep has to end
        // as a logged error, not a crash, and cueGiven still has to reach the display.
        AudioCue25m cues([] { return std::unique_ptr<tarvex::audio::SoundPlayer>(); });
        QSignalSpy given(&cues, &AudioCue25m::cueGiven);
        QVERIFY(runTask(cues.playStartBeep()));
        QVERIFY(log.contains("AudioCue25m: Error playing start beep: no audio player"));
        QCOMPARE(given.count(), 1);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_AudioCue25m)
#include "tst_audio_cue_25m.moc"
