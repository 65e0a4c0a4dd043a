/*
 * Drives the lane display's practice and stand-alone controls against fake links and checks the
 * resulting state, the stored session and the spoken lines. A practice begins with
 * startPracticeFor on the service of a DisplayLink; for a stored player the service passes the
 * session on to a recorder, and the rows are then read back from the database file, while a guest
 * leaves no row. The stand-alone tests go through startSoloSession on a StandaloneLink and move
 * the session on with skip, pause, resume, stop and reset. State changes are checked right after
 * the call, whereas recording and speech finish later and are polled with waitUntil.
 */
#include "audio/solo_announcer.h"
#include "lane_display/lane_practice.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/tests/display_link_fixture.h"
#include "platform/preference_store.h"
#include "recording_speech_engine.h"
#include "storage/tests/fixture_rows.h"
#include "tests/support/log_capture.h"
#include "training/session_repository.h"
#include "training/solo_session_recorder.h"
#include "training/tests/session_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::Json;
using tarvex::audio::SoloAnnouncer;
using tarvex::audio::TtsGateway;
using tarvex::audio::test::RecordingSpeechEngine;
using tarvex::test::LogCapture;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

// A tablet that records its players' sessions in a fresh database.
struct PracticeTablet {
    // The player row goes in before the recorder is attached, so a practice for "p1" finds its
    // player stored. A guest practice runs with the same recorder in place, which is what makes
    // its empty sessions table meaningful.
    PracticeTablet()
        : repository(*f.store, f.players)
        , recorder(repository)
    {
        tarvex::storage::test::insertPlayer(*f.db, QStringLiteral("p1"));
        link.service->setRecorder(&recorder);
    }

    // Opens its own read-only connection to the file, so it counts what has been committed and not
    // what the fixture's connection may still hold in a transaction.
    qint64 sqliteCount(const char* sql) const
    {
        SQLite::Database db(f.path().toStdString(), SQLite::OPEN_READONLY);
        return db.execAndGet(sql).getInt64();
    }

    // The declaration order matters: the repository is built from f and the recorder from the
    // repository. The link comes last and is therefore destroyed first, while the recorder its
    // service was given still exists.
    tarvex::training::test::SessionFixture f;
    tarvex::training::SessionRepository repository;
    tarvex::training::SoloSessionRecorder recorder;
    DisplayLink link;
};

// The line is closed with a newline, like the echo lines the target sends. The timestamp is the
// same for every shot, so shots from this helper differ in their coordinates alone.
QByteArray practiceShotLine(double x, double y)
{
    return "{\"x\":" + QByteArray::number(x) + ",\"y\":" + QByteArray::number(y) + ",\"ts\":1765000000001}\n";
}

} // namespace

// Qt Test runs the private slots in order; a slot with a _data twin runs once for each row of that
// table.
class tst_LanePractice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void guestPracticeIsAnUnrecordedMatch()
    {
        PracticeTablet t;
        startPracticeFor(*t.link.service, GuestShooter {});
        const DisplayState& state = t.link.state();
        QVERIFY(t.link.service->localPracticeRunning());
        QCOMPARE(state.shooter->id, QStringLiteral("builtin-guest"));
        QCOMPARE(state.shooter->name, QStringLiteral("Guest"));
        QCOMPARE(state.shooter->category, std::optional<QString>(QStringLiteral("M")));
        QCOMPARE(state.event->type, QStringLiteral("airRifle10m"));
        QCOMPARE(state.event->targetType, QStringLiteral("airRifle"));
        QCOMPARE(state.session->type, QStringLiteral("match60"));
        QCOMPARE(state.session->name, QStringLiteral("Practice"));
        QCOMPARE(state.session->totalShots, 60);
        QCOMPARE(state.session->matchDuration, 4500);
        QCOMPARE(state.phase, MatchPhase::match);
        // The 75 minutes count down.
        t.link.clockMs += 60 * 1000;
        // 75 minutes are 4500 s; with the test clock moved on by 60 s, 4440 s remain, compared in
        // milliseconds.
        QCOMPARE(state.displayRemaining(t.link.clockMs), qint64(4440) * 1000);
        // A recording starts with a delay, so the event loop runs for a moment first; checked at
        // once, the two lines below would pass even if a session were on its way.
        spinFor(50);
        QVERIFY(!t.recorder.isActive());
        QCOMPARE(t.sqliteCount("SELECT COUNT(*) FROM sessions"), 0);
    }

    void storedPlayersPracticeEndsAsACompleteSession()
    {
        PracticeTablet t;
        QVERIFY(t.link.connect());
        tarvex::players::Player player;
        player.id = QStringLiteral("p1");
        player.name = QStringLiteral("Mira");
        player.isMale = false;
        // The event type decides the event shown and isMale the category: false gives "F", while
        // the guest above gets "M".
        player.eventType = EventType::airPistol10m;
        startPracticeFor(*t.link.service, player);
        const DisplayState& state = t.link.state();
        // Unlike the guest's 60-shot match, this is an open-ended practice: 999 shots and a phase
        // of 86400 s, a full day.
        QCOMPARE(state.session->type, QStringLiteral("practice"));
        QCOMPARE(state.session->totalShots, 999);
        QCOMPARE(state.phaseDuration, qint64(86400) * 1000);
        QCOMPARE(state.shooter->category, std::optional<QString>(QStringLiteral("F")));
        QCOMPARE(state.event->name, QStringLiteral("10m Air Pistol"));
        // The recording opens after startPracticeFor has returned. The shots wait for it, and its
        // id is taken now because the recorder lets go of the recording once the session is
        // closed.
        QVERIFY(waitUntil([&] { return t.recorder.recording().has_value(); }, 2000));
        const QString sessionId = t.recorder.recording()->sessionId;

        t.link.send({ practiceShotLine(1, 1), practiceShotLine(2, -1), practiceShotLine(-3, 0) });
        QCOMPARE(state.matchShots.size(), 3);
        stopPractice(*t.link.service);
        QVERIFY(!t.link.service->localPracticeRunning());
        QCOMPARE(t.link.state().mode, DisplayMode::waiting);
        // The display is back to waiting at once, but the row turns complete later, so the
        // database is polled.
        QVERIFY(waitUntil(
            [&] {
                return t.f.db->queryValue(
                           QStringLiteral("SELECT status FROM sessions WHERE id = ?"), { sessionId })
                    == Json("complete");
            },
            2000));
        SQLite::Database db(t.f.path().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement row(db, "SELECT status, playerId, matchType FROM sessions WHERE id = ?");
        row.bind(1, sessionId.toStdString());
        QVERIFY(row.executeStep());
        QCOMPARE(QString::fromStdString(row.getColumn(0).getString()), QStringLiteral("complete"));
        QCOMPARE(QString::fromStdString(row.getColumn(1).getString()), QStringLiteral("p1"));
        // A shot row points to its series and the series to the session, so the three shots can be
        // counted for this session through the join.
        SQLite::Statement shots(db,
            "SELECT COUNT(*) FROM shots JOIN series ON shots.seriesId = series.id WHERE series.sessionId = "
            "?");
        shots.bind(1, sessionId.toStdString());
        QVERIFY(shots.executeStep());
        QCOMPARE(shots.getColumn(0).getInt(), 3);
    }

    void controllerSessionStartEndsAGuestPractice()
    {
        PracticeTablet t;
        QVERIFY(t.link.connect());
        t.link.send({ kEchoLane3 });
        int snapshots = 0;
        // Set before the practice starts and read after it has ended, so the 1 below stands for
        // the whole life of the practice.
        t.link.service->practiceSnapshotHook = [&snapshots] { ++snapshots; };
        startPracticeFor(*t.link.service, GuestShooter {});
        // Created after the start, so that the captured lines belong to the arrival of
        // SESSION_START.
        LogCapture log;
        t.link.send({ relayLine("SESSION_START", 3, "{\"phase\":\"SIGHTING\"}") });
        QVERIFY(log.contains(QStringLiteral(
            "SESSION_START while a local practice was running — ending it (recording: false)")));
        QCOMPARE(snapshots, 1);
        QVERIFY(!t.link.service->localPracticeRunning());
        // The lane has gone straight into the controller's session, in the phase the message
        // named, without stopping at waiting.
        QCOMPARE(t.link.state().mode, DisplayMode::sighting);
        QCOMPARE(t.link.state().phase, MatchPhase::sighting);
    }

    void skipsOnePhaseAtATime_data()
    {
        QTest::addColumn<int>("sighting");
        QTest::addColumn<MatchPhase>("after");
        QTest::addColumn<int>("spokenLines");
        // Preparation complete: two lines; match start: two more.
        QTest::newRow("preparation to sighting") << 900 << MatchPhase::sighting << 2;
        QTest::newRow("preparation straight to match") << 0 << MatchPhase::match << 4;
    }
    void skipsOnePhaseAtATime()
    {
        QFETCH(int, sighting);
        QFETCH(MatchPhase, after);
        QFETCH(int, spokenLines);
        StandaloneLink s;
        QVERIFY(s.connected);
        // Filled in by the factory below, which hands the engine itself over to the gateway, so
        // this pointer is for looking only. It stays null until the factory has run, and it is
        // declared before the announcer because the lambda holds a reference to it.
        RecordingSpeechEngine* engine = nullptr;
        SoloAnnouncer announcer(std::make_unique<TtsGateway>([&engine] {
            auto made = std::make_unique<RecordingSpeechEngine>();
            engine = made.get();
            return made;
        }));
        QVERIFY(waitUntil([&] { return announcer.initialised(); }, 2000));
        DisplayStateService& service = *s.link.service;
        SoloSessionStart start;
        start.mode = MatchMode::match60;
        start.withSighting = true;
        start.sightingSeconds = sighting;
        start.preparationSeconds = 30;
        start.shooterName = QStringLiteral("Ada");
        startSoloSession(service, std::move(start));
        QCOMPARE(service.state().phase, MatchPhase::preparation);
        // Only the phase lines are counted.
        service.setAnnouncer(&announcer);
        // The options are replaced as a whole, so a copy is changed to keep the other settings.
        DisplayOptions options = service.state().options;
        options.voiceOn = true;
        service.setOptions(options);

        skipPhase(service);
        QCOMPARE(service.state().phase, after);
        // Each poll ends the line being spoken so that the next one can follow; without that the
        // count could stall at the first line.
        QVERIFY(waitUntil(
            [&] {
                if (engine != nullptr) {
                    engine->finishSpeaking();
                }
                return engine != nullptr && engine->spoken.size() >= spokenLines;
            },
            2000));
        // The wait above stops at "at least" the expected number. This pause gives a surplus line
        // time to appear before the exact comparison.
        spinFor(50);
        QCOMPARE(engine->spoken.size(), spokenLines);
        if (after == MatchPhase::match) {
            // In the match a skip does nothing.
            skipPhase(service);
            QCOMPARE(service.state().phase, MatchPhase::match);
        }
        // The announcer is declared after the link and destroyed before it, so the service is
        // disposed while the pointer it was given still holds.
        service.dispose();
    }

    void stopAndResetEndTheStandaloneSession()
    {
        StandaloneLink s;
        QVERIFY(s.connected);
        DisplayStateService& service = *s.link.service;
        SoloSessionStart start;
        start.mode = MatchMode::match40;
        start.shooterName = QStringLiteral("Ada");
        startSoloSession(service, std::move(start));
        pauseStandalone(service);
        QCOMPARE(service.state().mode, DisplayMode::paused);
        resumeStandalone(service);
        QCOMPARE(service.state().mode, DisplayMode::match);

        // Stopping keeps the session so that its results can be shown; it takes the reset to drop
        // it and return to waiting.
        stopStandaloneSession(service);
        QCOMPARE(service.state().mode, DisplayMode::results);
        QCOMPARE(service.state().endStage, EndStage::frozenLive);
        QVERIFY(service.state().session);
        resetStandaloneSession(service);
        QCOMPARE(service.state().mode, DisplayMode::waiting);
        QVERIFY(!service.state().session);

        // Outside stand-alone mode the controls are not there.
        DisplayLink controlled;
        // The running practice gives the stop something it could end; the mode staying at match
        // shows that the call was ignored.
        startPracticeFor(*controlled.service, GuestShooter {});
        stopStandaloneSession(*controlled.service);
        QCOMPARE(controlled.state().mode, DisplayMode::match);
        service.dispose();
    }

    // The zoom is held between 0.5 and 3.0: 5.0 becomes 3.0, 0.2 becomes 0.5, and 1.75 passes
    // through.
    void viewControls_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("zoom");
        QTest::newRow("above the range") << 5.0 << 3.0;
        QTest::newRow("below the range") << 0.2 << 0.5;
        QTest::newRow("inside") << 1.75 << 1.75;
    }
    void viewControls()
    {
        QFETCH(double, asked);
        QFETCH(double, zoom);
        DisplayLink link;
        QVERIFY(link.state().options.autoZoom);
        // Choosing a zoom by hand also switches the automatic zoom off, even when the value had to
        // be limited; the toggle brings it back.
        setLaneDisplayZoom(*link.service, asked);
        QCOMPARE(link.state().options.zoom, zoom);
        QVERIFY(!link.state().options.autoZoom);
        toggleAutoZoom(*link.service);
        QVERIFY(link.state().options.autoZoom);
        // Compared with the value before the toggle, so the test doesn't depend on the default
        // voice setting.
        const bool voice = link.state().options.voiceOn;
        toggleVoice(*link.service);
        QCOMPARE(link.state().options.voiceOn, !voice);
    }

    void savesTheLane()
    {
        // Declared before the preferences, so the directory outlives the store that keeps its file
        // there.
        QTemporaryDir home;
        tarvex::PreferenceStore preferences(home.filePath(QStringLiteral("prefs.ini")));
        saveDisplayLane(preferences, 7);
        QCOMPARE(preferences.getString(QStringLiteral("lane_display.lane")), QStringLiteral("7"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LanePractice)
#include "tst_lane_practice.moc"
