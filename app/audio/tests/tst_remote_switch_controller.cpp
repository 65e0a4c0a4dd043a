/*
 * Tests the hands-free start of record shots: a remote's key press or a spoken phrase arms the
 * switch, and a countdown, a second press or fireRemoteSwitch then starts the match. The
 * controller sees the screen only through callbacks, which here read and write the test's own
 * fields, so a test changes the situation by setting a field. Speech comes from a recording
 * recogniser that the tests make talk, fail or fall silent. Countdown and listening checks run on
 * real timers, so the waits are real time.
 */
#include "audio/remote_switch_controller.h"
#include "platform/preference_store.h"
#include "recording_speech_recognizer.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include "tests/support/test_runner.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

using tarvex::PreferenceStore;
using tarvex::audio::RemoteSwitchController;
using tarvex::audio::RemoteSwitchScreen;
using tarvex::audio::test::RecordingSpeechRecognizer;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

QKeyEvent press(int key, bool repeat = false)
{
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
}

} // namespace

class tst_RemoteSwitchController : public QObject
{
    Q_OBJECT

private:
    // The controller is built on the store and the recogniser, so cleanup takes these four down in
    // the opposite order.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<PreferenceStore> m_store;
    std::unique_ptr<RecordingSpeechRecognizer> m_recogniser;
    std::unique_ptr<RemoteSwitchController> m_controller;
    // Read by the screen callbacks at the moment of each call, so a change takes effect on a
    // controller that already exists.
    bool m_shown = true;
    bool m_sighting = true;
    int m_shots = 0;
    int m_matchStarts = 0;
    QStringList m_spoken;
    QStringList m_log;
    // The countdown values seen at each rebuild while the switch was armed.
    QList<int> m_countdowns;

    void makeController()
    {
        RemoteSwitchScreen screen;
        screen.isShown = [this] { return m_shown; };
        screen.isSightingPeriod = [this] { return m_sighting; };
        screen.shotCount = [this] { return m_shots; };
        // Starting the match also ends the sighting period, so the controller finds the match
        // running from then on.
        screen.startMatch = [this] {
            ++m_matchStarts;
            m_sighting = false;
        };
        screen.speak = [this](const QString& text) { m_spoken.append(text); };
        screen.appendTargetLog = [this](const QString& line) { m_log.append(line); };
        screen.rebuild = [this] {
            // The pointer is still empty while the first controller is being built. Rebuilds after
            // disarming are left out, so the list ends with the last value shown.
            if (m_controller && m_controller->remoteArmed()) {
                m_countdowns.append(m_controller->remoteCountdown());
            }
        };
        // When a test calls this again, the new controller is built before the assignment destroys
        // the old one.
        m_controller = std::make_unique<RemoteSwitchController>(screen, *m_store, *m_recogniser);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_store = std::make_unique<PreferenceStore>(m_home->filePath("prefs.ini"));
        m_recogniser = std::make_unique<RecordingSpeechRecognizer>();
        m_shown = true;
        m_sighting = true;
        m_shots = 0;
        m_matchStarts = 0;
        m_spoken.clear();
        m_log.clear();
        m_countdowns.clear();
        makeController();
    }

    void cleanup()
    {
        m_controller.reset();
        m_recogniser.reset();
        m_store.reset();
        m_home.reset();
    }

    // The last column is both the expected return value and whether the switch ends up armed, as
    // one accepted press arms it.
    void remoteKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("remote");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << true;
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter) << false << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << false << true;
        QTest::newRow("Arrow Up") << int(Qt::Key_Up) << false << true;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << true;
        QTest::newRow("Volume Up") << int(Qt::Key_VolumeUp) << false << true;
        QTest::newRow("Play/Pause") << int(Qt::Key_MediaTogglePlayPause) << false << true;
        QTest::newRow("Select") << int(Qt::Key_Select) << false << true;
        // If repeats counted, holding the key down would arm the switch and then start the match.
        QTest::newRow("repeat of Enter") << int(Qt::Key_Return) << true << false;
        QTest::newRow("letter A") << int(Qt::Key_A) << false << false;
        QTest::newRow("Arrow Left") << int(Qt::Key_Left) << false << false;
    }

    void remoteKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, repeat);
        QFETCH(bool, remote);
        const QKeyEvent event = press(key, repeat);
        QCOMPARE(m_controller->onRemoteKey(event), remote);
        QCOMPARE(m_controller->remoteArmed(), remote);
        // The key-up of the same key is no second press.
        const QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QVERIFY(!m_controller->onRemoteKey(release));
    }

    void enterTwiceStartsTheMatchAtOnce()
    {
        QVERIFY(m_controller->onRemoteKey(press(Qt::Key_Return)));
        QVERIFY(m_controller->remoteArmed());
        // The count stands at 5 as soon as the switch is armed, before any tick.
        QCOMPARE(m_controller->remoteCountdown(), 5);
        QCOMPARE(m_controller->bannerText(), QStringLiteral("RECORD SHOTS IN 5"));
        QCOMPARE(m_spoken, QStringList { "Record shots in 5 seconds. Fire a sighting shot to cancel." });
        QCOMPARE(m_log, QStringList { "Remote switch armed - record shots in 5 seconds" });
        QVERIFY(m_controller->remoteTimerActive());

        // A second press while armed does not wait for the countdown: it starts the match inside
        // the call and stops the timer.
        QVERIFY(m_controller->onRemoteKey(press(Qt::Key_Return)));
        QCOMPARE(m_matchStarts, 1);
        QVERIFY(!m_controller->remoteArmed());
        QVERIFY(!m_controller->remoteTimerActive());
    }

    void keyPressesThroughTheWindowArmOnce()
    {
        QWindow window;
        // Here the keys arrive through the event filter. If one press were counted twice, the
        // first would already start the match, hence the check for 0 starts in between.
        window.installEventFilter(m_controller.get());
        QTest::keyPress(&window, Qt::Key_Space);
        QVERIFY(m_controller->remoteArmed());
        QCOMPARE(m_matchStarts, 0);
        QTest::keyPress(&window, Qt::Key_Space);
        QCOMPARE(m_matchStarts, 1);
    }

    void keyDuringTheMatchIsLeftAlone()
    {
        m_sighting = false;
        // A false return leaves the key to whatever else handles it.
        QVERIFY(!m_controller->onRemoteKey(press(Qt::Key_Return)));
        QVERIFY(!m_controller->remoteArmed());
        QVERIFY(m_spoken.isEmpty());
    }

    void countDownStartsTheMatchOnTheFifthTick()
    {
        m_controller->armRemoteSwitch();
        QVERIFY(waitUntil([this] { return m_matchStarts == 1; }, 8000));
        // Arming gives the 5 and four ticks give 4 to 1. The fifth starts the match, and no 0 is
        // recorded.
        QCOMPARE(m_countdowns, QList<int>({ 5, 4, 3, 2, 1 }));
        QVERIFY(!m_controller->remoteArmed());
        QVERIFY(!m_controller->remoteTimerActive());
    }

    void sightingShotCancelsTheCountDown()
    {
        // Arming remembers the number of shots so far, so the four already fired do not cancel;
        // the rise to 5 does.
        m_shots = 4;
        m_controller->armRemoteSwitch();
        QCOMPARE(m_controller->remoteShotCount(), 4);
        spinFor(1500);
        m_shots = 5;
        // 1.5 s have gone and at most 3 s are added, which is less than the 5 s countdown, so the
        // switch cannot have disarmed by running out.
        QVERIFY(waitUntil([this] { return !m_controller->remoteArmed(); }, 3000));
        QCOMPARE(m_spoken.last(), QStringLiteral("Cancelled. Sighting continues."));
        QCOMPARE(m_log.last(), QStringLiteral("Remote switch cancelled by sighting shot"));
        QCOMPARE(m_matchStarts, 0);
        QVERIFY(!m_controller->remoteTimerActive());
    }

    void armingNeedsTheScreenAndSighting()
    {
        // One condition fails at a time, so each is shown to prevent arming by itself.
        m_shown = false;
        m_controller->armRemoteSwitch();
        QVERIFY(!m_controller->remoteArmed());
        m_shown = true;
        m_sighting = false;
        m_controller->armRemoteSwitch();
        QVERIFY(!m_controller->remoteArmed());
    }

    void preferenceStartsOffAndIsRemembered()
    {
        m_controller->loadVoiceSwitch();
        QVERIFY(!m_controller->voiceSwitchEnabled());
        QVERIFY(!m_controller->voiceSwitch());
        QCOMPARE(m_controller->voiceSwitchMenuLabel(), QStringLiteral("Voice switch OFF"));

        m_controller->toggleVoiceSwitch();
        QVERIFY(m_controller->voiceSwitch());
        QCOMPARE(
            m_log.last(), QStringLiteral("Voice switch ON - say \"go for record\" to start record shots"));
        QVERIFY(m_store->getBool("training_voice_switch_enabled"));

        // A second controller on the same store stands for the next visit to the screen; only the
        // stored preference carries over.
        makeController();
        m_controller->loadVoiceSwitch();
        QVERIFY(m_controller->voiceSwitchEnabled());
        QVERIFY(m_controller->voiceSwitch());
        QCOMPARE(m_controller->voiceSwitchMenuLabel(), QStringLiteral("Voice switch ON"));

        m_controller->toggleVoiceSwitch();
        QVERIFY(!m_controller->voiceSwitch());
        QCOMPARE(m_log.last(), QStringLiteral("Voice switch OFF"));
        QVERIFY(!m_recogniser->listening);
    }

    void phraseArmsTheSwitch_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("arms");
        // The phrase may stand among other words and in any case, but its words must follow each
        // other: an "a" in between is enough to miss it.
        QTest::newRow("among other words") << "let's go for record now" << true;
        QTest::newRow("upper case") << "Go For Record" << true;
        QTest::newRow("go for a record") << "go for a record" << false;
        QTest::newRow("nothing") << "" << false;
    }

    void phraseArmsTheSwitch()
    {
        QFETCH(QString, words);
        QFETCH(bool, arms);
        m_controller->toggleVoiceSwitch();
        // Listening begins within the toggle itself when sighting is on, so no wait is needed.
        QVERIFY(m_recogniser->listening);
        QCOMPARE(m_recogniser->lastOptions.pauseFor, std::chrono::milliseconds(10000));
        QCOMPARE(m_recogniser->lastOptions.listenFor, std::chrono::milliseconds(30000));
        QVERIFY(m_recogniser->lastOptions.partialResults);
        m_recogniser->say(words);
        QCOMPARE(m_controller->remoteArmed(), arms);
    }

    void phraseInPartialAndFinalResultsArmsOnce()
    {
        m_controller->toggleVoiceSwitch();
        // The first partial result is too short, the second arms, and the final one repeats the
        // phrase. Taken as a second request, that repeat could start the match as a second key
        // press does.
        m_recogniser->sayPartly(QStringLiteral("go for"));
        m_recogniser->sayPartly(QStringLiteral("go for record"));
        m_recogniser->say(QStringLiteral("go for record"));
        QVERIFY(m_controller->remoteArmed());
        QCOMPARE(m_matchStarts, 0);
        QCOMPARE(m_spoken.size(), 1);
    }

    void listensOnlyWhileSightingAndNotArmed()
    {
        m_sighting = false;
        m_controller->toggleVoiceSwitch();
        // Outside the sighting period, switching on does not even initialise the recogniser.
        QCOMPARE(m_recogniser->initialiseCalls, 0);
        QVERIFY(!m_recogniser->listening);
        m_sighting = true;
        // Nothing is called after the field changes, so the controller has to notice the sighting
        // period by itself.
        QVERIFY(waitUntil([this] { return m_recogniser->listening; }, 3000));
        m_recogniser->say(QStringLiteral("go for record"));
        QVERIFY(m_controller->remoteArmed());
        QVERIFY(waitUntil([this] { return !m_recogniser->listening; }, 3000));
        // This starts the match, which clears m_sighting, so the recogniser must stay silent
        // through the wait that follows.
        m_controller->fireRemoteSwitch();
        QCOMPARE(m_matchStarts, 1);
        spinFor(2500);
        QVERIFY(!m_recogniser->listening);
        QCOMPARE(m_recogniser->initialiseCalls, 1);
    }

    void listeningResumesAfterThePeriodEnds()
    {
        m_controller->toggleVoiceSwitch();
        QVERIFY(m_recogniser->listening);
        // The recogniser stops by itself, as at the end of a listening period; the second listen
        // call is the controller's own.
        m_recogniser->endListening();
        QVERIFY(waitUntil([this] { return m_recogniser->listening; }, 3000));
        QCOMPARE(m_recogniser->listenCalls, 2);
    }

    void unavailableRecognitionGivesUpButKeysWork()
    {
        m_recogniser->available = false;
        m_controller->toggleVoiceSwitch();
        // The switch gives up and goes back to off; the keys still work.
        QVERIFY(waitUntil([this] { return !m_controller->voiceSwitchEnabled(); }));
        QVERIFY(!m_controller->voiceSwitch());
        // Long enough for another attempt to show; the count of one initialise call proves that
        // there was none.
        spinFor(2500);
        QCOMPARE(m_recogniser->initialiseCalls, 1);
        QCOMPARE(m_recogniser->listenCalls, 0);
        QVERIFY(m_controller->onRemoteKey(press(Qt::Key_PageUp)));
        QVERIFY(m_controller->remoteArmed());
    }

    void failedListenIsRetried()
    {
        // Unlike missing recognition, a failed listen leaves the switch on, and the next attempt
        // succeeds once the flag is cleared.
        m_recogniser->failListen = true;
        m_controller->toggleVoiceSwitch();
        QCOMPARE(m_recogniser->listenCalls, 1);
        m_recogniser->failListen = false;
        QVERIFY(waitUntil([this] { return m_recogniser->listening; }, 3000));
    }

    void disposalStopsEverything()
    {
        // Both ways in are active here, so dispose has a countdown and the voice switch to end.
        m_controller->toggleVoiceSwitch();
        m_controller->armRemoteSwitch();
        m_controller->dispose();
        QVERIFY(!m_controller->remoteTimerActive());
        QVERIFY(!m_controller->voiceSwitch());
        QVERIFY(!m_recogniser->listening);
        spinFor(1500);
        QCOMPARE(m_matchStarts, 0);
    }
};

// Needs the variant with a GUI application because one test creates a QWindow.
TARVEX_TEST_MAIN(tst_RemoteSwitchController)
#include "tst_remote_switch_controller.moc"
