/*
 * Runs the two TX challenge modes against a fake lane target and a SQLite database, and checks how
 * a run ends: stopped, out of time, failed on a shot, not recorded, or played by a guest. TxLane
 * wires the pieces together. A shot goes from the target through the display service into
 * matchShots, the mode adapter stores its run and ladder rows, and the result appears in the
 * adapter's outcome notifier. Time checks fire only when a test advances the manual timers,
 * whereas shots and database work need the event loop, hence the polling between steps. SQL
 * triggers make chosen writes fail.
 */
#include "lane_display/lane_solo_session.h"
#include "lane_display/tests/display_link_fixture.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/tests/manual_mode_timers.h"
#include "platform/preference_store.h"
#include "storage/database.h"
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
using tarvex::modes::SoloTxSpread;
using tarvex::modes::SoloTxSpreadOutcome;
using tarvex::modes::SoloTxSpreadOutcomeKind;
using tarvex::modes::SoloTxTrainer;
using tarvex::modes::SoloTxTrainerOutcome;
using tarvex::modes::SoloTxTrainerOutcomeKind;
using tarvex::modes::test::ManualModeTimers;
using tarvex::test::LogCapture;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;

namespace
{

const QByteArray kTxLaneEcho = "{\"NAME\":\"LANE07\",\"VERSION\":\"2.5.1\",\"MAC\":\"aa:bb:cc:00:00:7a\"}\n";

// A stand-alone lane on a fake target with a player's history; the run's clock in the test's hand.
struct TxLane {
    TxLane()
        : preferences(home.filePath(QStringLiteral("prefs.ini")))
        , repository(*sessions.store, sessions.players)
        , recorder(repository)
        , lane(kTxLaneEcho, StandaloneLink::timing())
    {
        // The target, preferences, recorder and player row are all in place before a test can call
        // start().
        lane.link.target.setBlackBoxMode();
        service().setPreferences(&preferences);
        service().setRecorder(&recorder);
        tarvex::storage::test::insertPlayer(*sessions.db, QStringLiteral("p1"));
    }
    // Runs before the members are destroyed, so the service is disposed while the recorder, timers
    // and preferences it uses still exist.
    ~TxLane() { service().dispose(); }
    DisplayStateService& service() { return *lane.link.service; }
    const DisplayState& state() { return service().state(); }
    tarvex::lane_display::LaneModeAdapter* adapter() { return service().modeAdapter(); }

    // Begins a run through the service. The spread flag picks the mode, the metadata key and the
    // adapter together, and these three have to agree. Passing std::nullopt as the player makes it
    // a guest run.
    void start(bool spread, std::optional<QString> playerId = QStringLiteral("p1"))
    {
        SoloSessionStart start;
        start.event = EventType::airPistol10m;
        // Without sighting the run opens in the match, so the first shot already lands in
        // matchShots.
        start.withSighting = false;
        start.mode = spread ? MatchMode::txSpread : MatchMode::txAcademy;
        start.shooterId = QStringLiteral("s-7");
        start.shooterName = QStringLiteral("Ira");
        start.playerId = std::move(playerId);
        if (spread) {
            start.metadata = Json { { "txSpreadStage", "beginner" } };
            start.adapter = std::make_unique<SoloTxSpread>(*sessions.helper, timers);
        } else {
            start.metadata = Json { { "txTrainerStage", "beginner" } };
            start.adapter = std::make_unique<SoloTxTrainer>(*sessions.helper, timers);
        }
        startSoloSession(service(), std::move(start));
    }
    // True once the running adapter reports itself ready, whichever of the two it is; false with
    // no adapter. Tests with a player poll this after start() before they fire, since readiness
    // can come later.
    bool tracked()
    {
        if (auto* run = dynamic_cast<SoloTxSpread*>(adapter())) {
            return run->ready();
        }
        auto* run = dynamic_cast<SoloTxTrainer*>(adapter());
        return run != nullptr && run->tracked();
    }
    // Call only while one of the two adapters is running: the second cast is dereferenced
    // directly.
    tarvex::lane_display::ModeResultNotifier& outcome()
    {
        if (auto* run = dynamic_cast<SoloTxSpread*>(adapter())) {
            return run->outcome();
        }
        return dynamic_cast<SoloTxTrainer*>(adapter())->outcome();
    }
    // Tight shots near the centre, all of them GREEN at beginner and inside every group threshold.
    bool fire(int shots, double x = 0.4)
    {
        // Sends the shots one by one and waits for each to arrive, giving up at the first that
        // does not.
        for (int i = 0; i < shots; ++i) {
            // Taken before sending, so only a new shot can satisfy the wait.
            const qsizetype before = state().matchShots.size();
            ++m_fired;
            // The counter runs on across calls, so two shots in a row never have the same x. With
            // the default x, shot 1 goes to 0.5, shot 6 to 1.0, shot 7 back to 0.4.
            lane.link.target.sendShot(x + 0.1 * (m_fired % 7), -0.2);
            if (!waitUntil([&] { return state().matchShots.size() > before; }, 2000)) {
                return false;
            }
        }
        return true;
    }
    // Reads by file path rather than through the open database object; columns come back joined
    // with '|', as in "4|1|0".
    QString sql(const QString& query) const { return tarvex::test::sqliteRead(sessions.path(), query); }
    void execute(const QString& statement) { sessions.db->execute(statement); }

    // The declaration order below matters. Members are built from top to bottom: preferences need
    // the directory, the repository needs the sessions, the recorder needs the repository. They
    // are destroyed in reverse, so the lane goes before the timers and recorder that its service
    // and adapter use.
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

class tst_SoloTxChallengesLane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever stops the lane's mode, the adapter's one-second time check stops with it: no check
    // and no failure on time afterwards, and a second stop is harmless.
    void stoppingTheModeCancelsTheTimeCheck_data()
    {
        QTest::addColumn<bool>("spread");
        QTest::addColumn<int>("reason");
        // Two modes times five stop reasons give ten rows. The reason travels as an int and is
        // cast back in the test.
        for (const bool spread : { true, false }) {
            for (const SoloModeStopReason reason :
                { SoloModeStopReason::stopped, SoloModeStopReason::replaced, SoloModeStopReason::takeover,
                    SoloModeStopReason::reset, SoloModeStopReason::disposed }) {
                QTest::addRow("%s %s", spread ? "DI Vedevu" : "VE Divodavodo",
                    qPrintable(tarvex::training::toStoredName(reason)))
                    << spread << static_cast<int>(reason);
            }
        }
    }
    void stoppingTheModeCancelsTheTimeCheck()
    {
        QFETCH(bool, spread);
        QFETCH(int, reason);
        TxLane h;
        std::unique_ptr<tarvex::lane_display::LaneModeAdapter> adapter;
        if (spread) {
            adapter = std::make_unique<SoloTxSpread>(*h.sessions.helper, h.timers);
        } else {
            adapter = std::make_unique<SoloTxTrainer>(*h.sessions.helper, h.timers);
        }
        // The adapter is started directly here, without the lane's service, so the stop under test
        // is the only one it gets.
        SoloModeStartContext context;
        context.event = EventType::airPistol10m;
        context.mode = spread ? MatchMode::txSpread : MatchMode::txAcademy;
        context.playerId = QStringLiteral("p1");
        context.metadata = Json { { spread ? "txSpreadStage" : "txTrainerStage", "beginner" } };
        adapter->start(context);
        // The time check is scheduled within start() itself; nothing is awaited first. This also
        // proves that the zero after stop() means something was cancelled.
        QCOMPARE(h.timers.pending(), 1);
        adapter->stop(static_cast<SoloModeStopReason>(reason));
        QCOMPARE(h.timers.pending(), 0);
        adapter->stop(static_cast<SoloModeStopReason>(reason));
        QCOMPARE(h.timers.pending(), 0);
        LogCapture log;
        // Moves the clock by 10800 seconds, then lets queued work run, so that a check still alive
        // has its chance to log or publish.
        h.timers.advanceSeconds(3 * 3600);
        tarvex::test::spinFor(20);
        QVERIFY(!log.contains(QStringLiteral("AUTO-FAIL")));
        for (ModeResultNotifier* notifier : adapter->resultNotifiers()) {
            QVERIFY(!notifier->value());
        }
        adapter->dispose();
    }

    // The clock runs out at 41 of 60: one loss on the ladder, one time-expired outcome, the run row
    // left unfinished, later checks publish nothing more. VE Divodavodo retries a refused loss write
    // on the next check and publishes nothing until it is written.
    void timeRunningOutEndsTheRunOnceAsALoss_data()
    {
        QTest::addColumn<bool>("spread");
        QTest::addColumn<bool>("refuseFirstWrite");
        QTest::newRow("DI Vedevu") << true << false;
        QTest::newRow("VE Divodavodo") << false << false;
        QTest::newRow("VE Divodavodo after a refused write") << false << true;
    }
    void timeRunningOutEndsTheRunOnceAsALoss()
    {
        QFETCH(bool, spread);
        QFETCH(bool, refuseFirstWrite);
        TxLane f;
        QVERIFY(f.lane.connected);
        f.start(spread);
        QVERIFY(waitUntil([&] { return f.tracked(); }, 5000));
        const QString progress
            = spread ? QStringLiteral("tx_spread_progress") : QStringLiteral("tx_trainer_progress");
        const QString runs
            = spread ? QStringLiteral("tx_spread_sessions") : QStringLiteral("tx_trainer_sessions");
        // Read before the loss so the final comparison can show that losing on time leaves
        // lastPlayed as it was.
        const QString playedBefore = f.sql(QStringLiteral("SELECT lastPlayed FROM %1").arg(progress));
        QVERIFY(f.fire(41));
        // Run rows are written after the shots arrive. Waiting for 41 here keeps late shot writes
        // from mixing with the loss that follows.
        QVERIFY(waitUntil(
            [&] { return f.sql(QStringLiteral("SELECT totalShots FROM %1").arg(runs)) == "41"; }, 5000));
        int published = 0;
        // Counts only notifications that carry a value.
        f.outcome().listen([&] { published += f.outcome().value() ? 1 : 0; });
        LogCapture log;
        if (refuseFirstWrite) {
            // Refuses updates to the ladder table alone. It is created after the 41 shots are
            // stored, so the loss is the write that meets it.
            f.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tx_trainer_progress BEGIN "
                                     "SELECT RAISE(ABORT, 'disk refused'); END"));
        }
        // Puts the service's clock at the end of the phase. The adapter acts on it at its next
        // one-second check, which the following line triggers.
        f.service().setElapsed(f.state().phaseDuration, false);
        f.timers.advanceSeconds(1);
        if (refuseFirstWrite) {
            QVERIFY(waitUntil(
                [&] { return log.contains(QStringLiteral("[SoloTxTrainer] queued work failed: ")); }, 5000));
            // Leaves time for an outcome to slip out before checking that none did.
            tarvex::test::spinFor(50);
            QCOMPARE(published, 0);
            f.execute(QStringLiteral("DROP TRIGGER refuse"));
            // With the trigger gone, the next check tries the loss again and this time can store
            // it.
            f.timers.advanceSeconds(1);
        }
        QVERIFY(waitUntil([&] { return published > 0; }, 5000));
        const QString tag = spread ? QStringLiteral("[SoloTxSpread]") : QStringLiteral("[SoloTxTrainer]");
        QVERIFY(log.contains(tag + QStringLiteral(" AUTO-FAIL: timer expired — 41/60 shots fired")));
        if (spread) {
            const SoloTxSpreadOutcome outcome = SoloTxSpreadOutcome::fromJson(*f.outcome().value());
            QCOMPARE(outcome.kind, SoloTxSpreadOutcomeKind::timerExpired);
            QCOMPARE(outcome.shotsFired, 41);
            QCOMPARE(outcome.totalShots, std::optional<int>(60));
            QCOMPARE(outcome.threshold, 60.0);
        } else {
            const SoloTxTrainerOutcome outcome = SoloTxTrainerOutcome::fromJson(*f.outcome().value());
            QCOMPARE(outcome.kind, SoloTxTrainerOutcomeKind::timerExpired);
            QCOMPARE(outcome.shotsFired, 41);
            QCOMPARE(outcome.shotLimit, 60);
        }
        // Streak 0, one loss, one session, and the old lastPlayed. Nothing is polled here, so the
        // ladder must already be written when the outcome is published.
        QCOMPARE(f.sql(QStringLiteral("SELECT currentStreak, totalLosses, totalSessions, lastPlayed FROM %1")
                           .arg(progress)),
            QStringLiteral("0|1|1|") + playedBefore);
        // SQLite allows plain columns beside count(*); with a count of 1 they come from the only
        // row.
        QCOMPARE(f.sql(QStringLiteral("SELECT count(*), isSuccess, totalShots FROM %1").arg(runs)),
            QStringLiteral("1|0|41"));
        f.timers.advanceSeconds(5);
        tarvex::test::spinFor(50);
        QCOMPARE(published, 1);
    }

    // A run that cannot be written ends at once as not recorded, never as a result of the shooting.
    void aShotTheServiceCouldNotProcessEndsTheRunAsNotRecorded_data()
    {
        QTest::addColumn<bool>("spread");
        QTest::newRow("DI Vedevu") << true;
        QTest::newRow("VE Divodavodo") << false;
    }
    void aShotTheServiceCouldNotProcessEndsTheRunAsNotRecorded()
    {
        QFETCH(bool, spread);
        TxLane f;
        QVERIFY(f.lane.connected);
        f.start(spread);
        QVERIFY(waitUntil([&] { return f.tracked(); }, 5000));
        QVERIFY(f.fire(3));
        const QString runs
            = spread ? QStringLiteral("tx_spread_sessions") : QStringLiteral("tx_trainer_sessions");
        // The third shot must be stored before the trigger exists, or its own write would be
        // refused and the row would stop short of 3.
        QVERIFY(waitUntil(
            [&] { return f.sql(QStringLiteral("SELECT totalShots FROM %1").arg(runs)) == "3"; }, 5000));
        f.execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'disk refused'); END")
                      .arg(runs));
        // The shot still reaches matchShots, so fire() succeeds; it is the adapter's update of the
        // run row that fails.
        QVERIFY(f.fire(1));
        QVERIFY(waitUntil([&] { return f.outcome().value().has_value(); }, 5000));
        const Json published = *f.outcome().value();
        QCOMPARE(published["kind"].get<QString>(), QStringLiteral("notRecorded"));
        // The refused update leaves the row as the third shot left it.
        QCOMPARE(
            f.sql(QStringLiteral("SELECT totalShots, isSuccess FROM %1").arg(runs)), QStringLiteral("3|0"));
        // The match itself is ended too, not just the adapter's run.
        QCOMPARE(f.state().phase, tarvex::training::MatchPhase::complete);
    }

    // Sixty GREEN shots whose ladder save does not read back: not recorded, the ladder unchanged.
    void aWinWhoseSaveDoesNotReadBackIsNotRecorded()
    {
        TxLane f;
        QVERIFY(f.lane.connected);
        f.start(false);
        QVERIFY(waitUntil([&] { return f.tracked(); }, 5000));
        // Lets the ladder update succeed but changes the streak to 99 within the same statement,
        // so the value read back differs from the one saved. The inner update does not fire the
        // trigger again, because SQLite keeps recursive triggers off by default.
        f.execute(QStringLiteral("CREATE TRIGGER bend AFTER UPDATE ON tx_trainer_progress BEGIN "
                                 "UPDATE tx_trainer_progress SET currentStreak = 99 WHERE id = NEW.id; END"));
        LogCapture log;
        QVERIFY(f.fire(60));
        QVERIFY(waitUntil([&] { return f.outcome().value().has_value(); }, 10000));
        const SoloTxTrainerOutcome outcome = SoloTxTrainerOutcome::fromJson(*f.outcome().value());
        QCOMPARE(outcome.kind, SoloTxTrainerOutcomeKind::notRecorded);
        QVERIFY(outcome.progress);
        // The outcome carries the ladder as it stood before the run, with no session added.
        QCOMPARE(outcome.progress->totalSessions, 0);
        QVERIFY(log.contains(QStringLiteral("DB verification failed: streak: saved=99")));
    }

    // The first RED shot publishes one shotFailed outcome with the failed score and the minimum.
    void theFirstRedShotEndsTheRun()
    {
        TxLane f;
        QVERIFY(f.lane.connected);
        f.start(false);
        QVERIFY(waitUntil([&] { return f.tracked(); }, 5000));
        QVERIFY(f.fire(4));
        int published = 0;
        f.outcome().listen([&] { published += f.outcome().value() ? 1 : 0; });
        // The fifth shot goes to x = 60.0 + 0.1 * 5 = 60.5, far enough out to score below the
        // minimum of 7.0.
        QVERIFY(f.fire(1, 60.0));
        QVERIFY(waitUntil([&] { return published > 0; }, 5000));
        const SoloTxTrainerOutcome outcome = SoloTxTrainerOutcome::fromJson(*f.outcome().value());
        QCOMPARE(outcome.kind, SoloTxTrainerOutcomeKind::shotFailed);
        // Four GREEN shots plus the RED one: the failing shot counts in the total, and the run row
        // splits them as 4 and 1.
        QCOMPARE(outcome.totalShots, std::optional<int>(5));
        QCOMPARE(outcome.threshold, std::optional<double>(7.0));
        QVERIFY(outcome.score && *outcome.score < 7.0);
        QCOMPARE(
            f.sql(QStringLiteral("SELECT successfulShots, failedShots, isSuccess FROM tx_trainer_sessions")),
            QStringLiteral("4|1|0"));
        QCOMPARE(f.sql(QStringLiteral("SELECT totalLosses, currentStreak FROM tx_trainer_progress")),
            QStringLiteral("1|0"));
        // Gives a second outcome time to appear before the count is checked again.
        tarvex::test::spinFor(50);
        QCOMPARE(published, 1);
    }

    // A guest has no player id, so there is no ladder to move and no run to store. The shots used
    // are as wide as the one that ends a player's run, yet no outcome may follow.
    void aGuestRunWritesNothingAndPublishesNothing_data()
    {
        QTest::addColumn<bool>("spread");
        QTest::newRow("DI Vedevu") << true;
        QTest::newRow("VE Divodavodo") << false;
    }
    void aGuestRunWritesNothingAndPublishesNothing()
    {
        QFETCH(bool, spread);
        TxLane f;
        QVERIFY(f.lane.connected);
        // An explicit std::nullopt is needed, as leaving the argument out would play as p1. There
        // is no wait for tracked() in this test.
        f.start(spread, std::nullopt);
        QVERIFY(f.fire(10, 60.0));
        f.timers.advanceSeconds(2);
        tarvex::test::spinFor(50);
        QVERIFY(!f.outcome().value());
        // Adds three row counts into one number, so a row in any of these tables makes it differ
        // from 0.
        QCOMPARE(
            f.sql(QStringLiteral("SELECT (SELECT count(*) FROM tx_spread_sessions) + (SELECT count(*) FROM "
                                 "tx_trainer_sessions) + (SELECT count(*) FROM tx_trainer_progress)")),
            QStringLiteral("0"));
    }
};

// As the class sits in a .cpp file, the .moc include after this line supplies its meta-object,
// through which QTest finds the slots and their _data partners.
TARVEX_TEST_MAIN(tst_SoloTxChallengesLane)
#include "tst_solo_tx_challenges_lane.moc"
