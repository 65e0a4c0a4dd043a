/*
 * Plays a catch-me session through the display service on a fake target and checks what it leaves
 * in the lane's state, the log and the database. The CatchMeLane fixture wires preferences,
 * recorder and player row together. A test calls start(), then playGhosts() if the player is
 * tracked, then fire(). Ghost shots and fired shots land in the same matchShots list, so its size
 * covers both. The run's time moves by hand through timers, while waitUntil spends real time on
 * the link and on queued work.
 */
#include "lane_display/lane_solo_session.h"
#include "lane_display/tests/display_link_fixture.h"
#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/tests/manual_mode_timers.h"
#include "platform/preference_store.h"
#include "storage/tests/fixture_rows.h"
#include "training/session_repository.h"
#include "training/solo_session_recorder.h"
#include "training/tests/session_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

using namespace tarvex::lane_display;
using namespace tarvex::lane_display::test;
using tarvex::Json;
using tarvex::modes::SoloCatchMe;
using tarvex::modes::SoloCatchMeOutcome;
using tarvex::modes::SoloCatchMeOutcomeKind;
using tarvex::modes::SoloCatchMePlaybackState;
using tarvex::modes::test::ManualModeTimers;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

const QByteArray kCatchMeLaneEcho = "{\"NAME\":\"LANE06\",\"VERSION\":\"2.5.1\",\"MAC\":\"aa:bb:cc:00:00:6a\"}\n";

// A stand-alone lane on a fake target with a player's history; the run's clock in the test's hand.
struct CatchMeLane {
    CatchMeLane()
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
        , repository(*sessions.store, sessions.players)
        , recorder(repository)
        , lane(kCatchMeLaneEcho, StandaloneLink::timing())
    {
        lane.link.target.setBlackBoxMode();
        service().setPreferences(&preferences);
        service().setRecorder(&recorder);
        tarvex::storage::test::insertPlayer(*sessions.db, QStringLiteral("p1"));
    }
    // The body runs before any member is destroyed, so the service is disposed while the
    // preferences, recorder and timers it was given still exist.
    ~CatchMeLane() { service().dispose(); }
    DisplayStateService& service() { return *lane.link.service; }
    const DisplayState& state() { return service().state(); }
    // Null when the lane has no mode or a different one, which is why the tests verify it before
    // the first use.
    SoloCatchMe* run() { return dynamic_cast<SoloCatchMe*>(service().modeAdapter()); }

    void start(std::optional<QString> playerId)
    {
        SoloSessionStart start;
        start.event = EventType::airPistol10m;
        start.withSighting = false;
        start.mode = MatchMode::catchMe;
        start.shooterId = QStringLiteral("s-6");
        start.shooterName = QStringLiteral("Ira");
        start.playerId = std::move(playerId);
        start.metadata = Json { { "catchMeStage", "beginner" } };
        // Each call returns a generator with the same seed, so whatever the run draws from it is
        // the same in every test run.
        start.adapter = std::make_unique<SoloCatchMe>(*sessions.helper, timers,
            [] { return std::mt19937_64(73); }, [] { return 0; });
        startSoloSession(service(), std::move(start));
    }
    bool fire(int shots)
    {
        for (int i = 0; i < shots; ++i) {
            const qsizetype before = state().matchShots.size();
            ++m_fired;
            // The offset cycles through seven values from 0.4 to 1.0, so neighbouring shots
            // differ; the first shot goes to 0.5.
            lane.link.target.sendShot(0.4 + 0.1 * (m_fired % 7), -0.2);
            if (!waitUntil([&] { return state().matchShots.size() > before; }, 2000)) {
                return false;
            }
        }
        return true;
    }
    // Plays every ghost shot and hands the lane to the shooter.
    bool playGhosts()
    {
        timers.advanceSeconds(1);
        if (!waitUntil([&] { return run()->playback().state != SoloCatchMePlaybackState::waiting; }, 5000)) {
            return false;
        }
        const int ghosts = static_cast<int>(run()->ghostShots().size());
        for (int i = 1; i <= ghosts; ++i) {
            // One step of the clock must bring exactly one ghost. The list has to hold i shots,
            // not at least i, so no shot may be fired before this method, and two ghosts in one
            // step would fail the wait.
            timers.advanceSeconds(5);
            if (!waitUntil([&] { return state().matchShots.size() == i; }, 2000)) {
                return false;
            }
        }
        if (!waitUntil([&] { return run()->playback().state == SoloCatchMePlaybackState::challengeSet; }, 2000)) {
            return false;
        }
        run()->beginShooting();
        return true;
    }
    QString sql(const QString& query) const { return tarvex::test::sqliteRead(sessions.path(), query); }

    // Declaration order matters: home must exist before the preferences path is taken from it,
    // sessions before repository, and repository before recorder. The lane comes after them, so it
    // is destroyed while they are still alive.
    QTemporaryDir home;
    tarvex::PreferenceStore preferences;
    tarvex::training::test::SessionFixture sessions;
    tarvex::training::SessionRepository repository;
    tarvex::training::SoloSessionRecorder recorder;
    ManualModeTimers timers;
    StandaloneLink lane;

private:
    int m_fired = 0;
};

} // namespace

class tst_SoloCatchMeLane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The clock runs out at 41 of 60: one loss on the ladder, one time-expired outcome, the run row
    // left unfinished, and later checks publish nothing more.
    void timeRunningOutEndsTheRunOnceAsALoss()
    {
        CatchMeLane f;
        QVERIFY(f.lane.connected);
        f.start(QStringLiteral("p1"));
        QVERIFY(f.run());
        QVERIFY(waitUntil([&] { return f.run()->ready(); }, 5000));
        // Read once the run is ready and before a shot falls, so the comparison at the end shows
        // that a loss on time leaves lastPlayed as it was.
        const QString playedBefore
            = f.sql(QStringLiteral("SELECT lastPlayed FROM catch_me_progress WHERE playerId = 'p1'"));
        QVERIFY(f.playGhosts());
        const int ghosts = static_cast<int>(f.run()->ghostShots().size());
        // The ghosts already sit in matchShots, so only the rest is fired: with 10 ghosts, 31
        // shots would bring the list to 41.
        QVERIFY(f.fire(41 - ghosts));
        int published = 0;
        f.run()->outcome().listen([&] { published += f.run()->outcome().value() ? 1 : 0; });
        LogCapture log;
        // Puts the phase clock at its full length without playing the match out; the one-second
        // step after it lets the run notice.
        f.service().setElapsed(f.state().phaseDuration, false);
        f.timers.advanceSeconds(1);
        QVERIFY(waitUntil([&] { return published > 0; }, 5000));
        QVERIFY(log.contains(QStringLiteral("[SoloCatchMe] AUTO-FAIL: timer expired — 41/60 shots fired")));
        const SoloCatchMeOutcome outcome = SoloCatchMeOutcome::fromJson(*f.run()->outcome().value());
        QCOMPARE(outcome.kind, SoloCatchMeOutcomeKind::timerExpired);
        QCOMPARE(outcome.shotsFired, 41);
        QCOMPARE(outcome.shotLimit, 60);
        QCOMPARE(outcome.virtualShotCount, ghosts);
        QCOMPARE(f.sql(QStringLiteral("SELECT currentStreak, totalLosses, totalSessions, lastPlayed FROM "
                                      "catch_me_progress WHERE playerId = 'p1'")),
            QStringLiteral("0|1|1|") + playedBefore);
        QCOMPARE(f.sql(QStringLiteral("SELECT count(*), endTime IS NULL FROM catch_me_sessions")), QStringLiteral("1|1"));
        // Something that must not happen cannot be waited for, so the clock moves on and queued
        // work gets 50 ms to show a second outcome.
        f.timers.advanceSeconds(5);
        tarvex::test::spinFor(50);
        QCOMPARE(published, 1);
        QCOMPARE(log.count(QStringLiteral("AUTO-FAIL")), 1);
    }

    // A guest plays a plain match: no ghost playback, no rows, no outcome.
    void aGuestRunWritesNothingAndPublishesNothing()
    {
        CatchMeLane f;
        QVERIFY(f.lane.connected);
        LogCapture log;
        f.start(std::nullopt);
        QVERIFY(f.run());
        f.timers.advanceSeconds(1);
        // A guest's playback goes to shooting by itself, so neither playGhosts() nor
        // beginShooting() is called here.
        QVERIFY(waitUntil([&] { return f.run()->playback().state == SoloCatchMePlaybackState::shooting; }, 5000));
        QVERIFY(log.contains(QStringLiteral("[SoloCatchMe] guest session — progression is not tracked")));
        QVERIFY(f.fire(60));
        f.timers.advanceSeconds(2);
        tarvex::test::spinFor(50);
        QVERIFY(!f.run()->outcome().value());
        // Counts cannot be negative, so a sum of 0 proves both tables empty in one query.
        QCOMPARE(f.sql(QStringLiteral("SELECT (SELECT count(*) FROM catch_me_sessions) + (SELECT count(*) FROM "
                                      "catch_me_progress)")),
            QStringLiteral("0"));
    }
};

TARVEX_TEST_MAIN(tst_SoloCatchMeLane)
#include "tst_solo_catch_me_lane.moc"
