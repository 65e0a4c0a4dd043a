/*
 * Plays whole finals through the session service without waiting for real time or using real
 * targets. Each test builds a SessionRig from the database fixture, a clock moved by hand and a
 * record of the calls made to the range. It then sends commands, fires shots and advances the
 * clock, and checks the engine state, the range calls and the rows in the database. A restart is
 * played by dropping one rig and building another on the same fixture, clock and range record.
 */
#include "audio/finals_voice_backend.h"
#include "competition/finals/announcer.h"
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_session_service.h"
#include "competition/finals/finals_snapshot.h"
#include "training/shot.h"

#include <QSignalSpy>
#include <QTest>

#include "finals_fixture.h"
#include "finals_session_rig.h"
#include "manual_finals_clock.h"
#include "recording_sound_player.h"
#include "recording_speech_engine.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using tarvex::Json;
using tarvex::finals::test::FinalsFixture;
using tarvex::finals::test::ManualFinalsClock;
using tarvex::finals::test::RangeRecord;
using tarvex::finals::test::SessionRig;
using tarvex::finals::test::sessionScore;
using tarvex::test::LogCapture;
using tarvex::test::sqliteRead;

class tst_FinalsSessionService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FinalsFixture> m_fx;
    // Time passes for the session just when a test calls advance, so 250 seconds take no waiting
    // and the countdown values are exact.
    std::shared_ptr<ManualFinalsClock> m_clock;
    // The record outlives a single rig, so a test that builds a second one clears the calls first
    // to see those of the resumed session alone.
    RangeRecord m_range;

    // Reads the database file directly. Commands give no result to wait for, so tests call
    // rig.settle() before checking what a command has written.
    QString db(const QString& query) { return sqliteRead(m_fx->dbPath(), query); }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<FinalsFixture>();
        // Gives the final f1 with eight finalists on lanes 1 to 8 in setup; the expected lane
        // lists and entry ids below depend on this.
        m_fx->final(FinalsStatus::setup, 8);
        m_clock = std::make_shared<ManualFinalsClock>();
        m_range = RangeRecord();
    }
    void cleanup() { m_fx.reset(); }

    // Takes one final from sighting through both series and the single shots to the medals. On the
    // way, one window expires with a shot missing, is extended and then confirmed.
    void wholeFinalRunsToTheMedals()
    {
        SessionRig rig(*m_fx, m_clock, m_range);
        // An empty string means that the start worked; otherwise the text is the reason for the
        // refusal.
        QCOMPARE(rig.start(), QString());
        QCOMPARE(rig.start(), QStringLiteral("Another final is loaded. Close it first."));
        QCOMPARE(db(QStringLiteral("SELECT status FROM finals")), QStringLiteral("running"));
        FinalsSessionService& s = *rig.service;
        s.sendFinalsCommand(FinalsCommand::start);
        QVERIFY(m_range.calls.contains(QStringLiteral("start 1,2,3,4,5,6,7,8")));
        QCOMPARE(s.countdownRemaining(), 300);
        m_clock->advance(300);
        QVERIFY(s.engine()->state().sightingClosed);

        // Drops the timer messages of the sighting period, so that the lists below begin with the
        // 250 seconds of the series.
        m_range.laneTimers.clear();
        m_range.relayTimers.clear();
        s.sendFinalsCommand(FinalsCommand::beginShooting);
        QVERIFY(m_range.calls.contains(QStringLiteral("arm 1,2,3,4,5,6,7,8")));
        // Lane 5 stops at four shots; the window runs out.
        for (int i = 0; i < 5; ++i) {
            for (int lane = 1; lane <= 8; ++lane) {
                // Lane 5 skips the fifth round. With all shots in, the window would close at once
                // and the expiry could not be reached.
                if (lane != 5 || i < 4) {
                    rig.shot(lane, sessionScore(lane));
                }
            }
        }
        LogCapture capture;
        m_clock->advance(250);
        // One lane message a second; the expiry that follows 0 repeats 0 once.
        QList<int> perSecond;
        // Drops a value that equals the one before it, so the repeated 0 counts once. The values
        // 250 down to 0 make 251 entries.
        for (const Json& message : m_range.laneTimers) {
            const int value = message.at("remaining").get<int>();
            if (perSecond.isEmpty() || perSecond.last() != value) {
                perSecond.append(value);
            }
        }
        QCOMPARE(perSecond.size(), 251);
        QCOMPARE(perSecond.first(), 250);
        QCOMPARE(perSecond.last(), 0);
        QVERIFY(m_range.laneTimers.first()
            == (Json { { "type", "lane_finals_timer" }, { "lane", 3 }, { "remaining", 250 },
                { "label", "Series 1" } }));
        // The relay gets fewer messages than the lanes: every fifth second from 250 to 15, which
        // is 48 values, then each second from 10 to 0, which is 11. The expiry adds one more 0,
        // making 60.
        QList<int> expected;
        for (int v = 250; v >= 15; v -= 5) {
            expected.append(v);
        }
        for (int v = 10; v >= 0; --v) {
            expected.append(v);
        }
        expected.append(0);
        QCOMPARE(m_range.relayTimers, expected);
        // A window that expires with shots missing is not closed. The session waits for a
        // decision, and the notice names the lanes that are short, here lane 5 with four of five
        // shots.
        QVERIFY(s.awaitingExpiryDecision());
        QCOMPARE(s.expiryNotice()->lanes, QList<int> { 5 });
        QCOMPARE(s.expiryNotice()->label, QStringLiteral("Series 1"));
        QCOMPARE(rig.tones.last(), QStringLiteral("stop"));

        // The extension opens a new countdown of 30 seconds and sounds the start tone again.
        s.extendWindow(30);
        QCOMPARE(m_range.logLines.last(),
            QStringLiteral("Window EXTENDED +30s after time expired (technical) — Series 1"));
        QCOMPARE(rig.tones.last(), QStringLiteral("start"));
        QCOMPARE(s.countdownRemaining(), 30);
        m_clock->advance(3);
        rig.shot(5, sessionScore(5));
        // The last shot closed the window: the gate holds the final.
        QVERIFY(s.awaitingConfirm());
        QCOMPARE(s.pendingReview()->rows.size(), 8);
        // A window that closes before its time has run out sends -1 as the last relay value, where
        // an expired one ended on 0.
        QCOMPARE(m_range.relayTimers.last(), -1);
        // While a window waits for confirmation, the command to move on is logged and dropped, so
        // the stage must not change.
        s.sendFinalsCommand(FinalsCommand::nextStage);
        QVERIFY(capture.contains(
            QStringLiteral("[FinalsSession] FinalsCommand.nextStage blocked — confirm the window first")));
        QCOMPARE(s.engine()->state().stage, FinalsStage::series1);
        s.confirmWindow();
        QCOMPARE(m_range.logLines.last(), QStringLiteral("Window CONFIRMED — Series 1"));

        s.sendFinalsCommand(FinalsCommand::nextStage);
        for (int i = 0; i < 5; ++i) {
            rig.fireAll();
        }
        s.confirmWindow();
        s.sendFinalsCommand(FinalsCommand::nextStage);
        // From here each pass fires one shot per finalist. The two series gave 10 shots and 14
        // single shots follow, up to shot 24.
        while (s.engine()->state().stage != FinalsStage::complete) {
            s.sendFinalsCommand(FinalsCommand::nextStage);
            rig.fireAll();
            s.confirmWindow();
            // An elimination is due after certain shots only, and in this mode it needs a command
            // of its own before the final goes on.
            if (s.engine()->state().pendingEliminationAfter) {
                s.sendFinalsCommand(FinalsCommand::eliminate);
            }
            // Ends the loop with a failure if the final should run past its last shot, where it
            // might otherwise go on forever.
            QVERIFY(s.engine()->state().shotNumber <= 24);
        }
        rig.settle();
        // The parts are the status, the lock, whether the snapshot is gone, and the winner's lane.
        // Completion locks the final and removes its saved state.
        QCOMPARE(db(QStringLiteral(
                     "SELECT status || '|' || isLocked || '|' || (snapshot IS NULL) || '|' || winnerLane "
                     "FROM finals")),
            QStringLiteral("complete|1|1|8"));
        QCOMPARE(db(QStringLiteral("SELECT group_concat(lane || ':' || finalRank, ' ') FROM "
                                   "(SELECT lane, finalRank FROM finals_entries ORDER BY lane)")),
            QStringLiteral("1:8 2:7 3:6 4:5 5:4 6:3 7:2 8:1"));
        // Leaves out flagged shots and those numbered 0, so just the regular shots count. The two
        // medal finalists must have all 24.
        QCOMPARE(db(QStringLiteral(
                     "SELECT group_concat(n, ',') FROM (SELECT count(*) AS n FROM finals_shots s JOIN "
                     "finals_entries e ON e.id = s.entryId WHERE e.lane IN (7, 8) AND s.flagged = 0 "
                     "AND s.shotNo > 0 GROUP BY e.lane)")),
            QStringLiteral("24,24"));
        QCOMPARE(db(QStringLiteral(
                     "SELECT max(shotNo) || ' ' || stage FROM finals_shots WHERE shotNo = 24 LIMIT 1")),
            QStringLiteral("24 medalMatch"));
        // The filter must leave exactly one text, so the results may not be announced twice.
        QCOMPARE(rig.spoken.filter(QStringLiteral("Results.")),
            QStringList { QStringLiteral(
                "Results. The champion of Spring Open — Finalist 8. Silver medal — Finalist 7.") });
        // A finished final stays loaded until it is closed. After that the refusal comes from the
        // stored status, which gives a different message.
        QCOMPARE(rig.start(), QStringLiteral("Another final is loaded. Close it first."));
        s.closeFinal();
        QCOMPARE(rig.start(), QStringLiteral("The final is finished."));
    }

    // After 113 of 250 seconds 137 are left. The pause saves that number, the 20 seconds that pass
    // meanwhile do not count, and resuming goes on from 137 with the same label.
    void pauseKeepsTheRemainingTime()
    {
        SessionRig rig(*m_fx, m_clock, m_range);
        QCOMPARE(rig.start(), QString());
        FinalsSessionService& s = *rig.service;
        s.sendFinalsCommand(FinalsCommand::beginShooting);
        m_clock->advance(113);
        QCOMPARE(s.countdownRemaining(), 137);
        s.sendFinalsCommand(FinalsCommand::pause);
        rig.settle();
        const QString saved = *m_fx->await(m_fx->repo->loadSnapshot(QStringLiteral("f1")));
        QCOMPARE(readSessionSnapshot(saved).countdownRemaining, std::optional<int>(137));
        m_clock->advance(20);
        m_range.calls.clear();
        s.sendFinalsCommand(FinalsCommand::resume);
        // Resuming arms the lanes again and makes no other range call; the list was cleared just
        // before so that this can be checked exactly.
        QCOMPARE(m_range.calls, QStringList { QStringLiteral("arm 1,2,3,4,5,6,7,8") });
        QCOMPARE(s.countdownRemaining(), 137);
        QCOMPARE(s.countdownLabel(), QStringLiteral("Series 1"));
    }

    // The first rig goes out of scope, and the second has just the database to restore from. It
    // must come back in Series 2 with the shots, the armed lanes and the remaining time.
    void resumeAfterARestartPicksUpWhereItWas()
    {
        {
            SessionRig rig(*m_fx, m_clock, m_range);
            QCOMPARE(rig.start(), QString());
            FinalsSessionService& s = *rig.service;
            s.sendFinalsCommand(FinalsCommand::beginShooting);
            for (int i = 0; i < 5; ++i) {
                rig.fireAll();
            }
            s.confirmWindow();
            s.sendFinalsCommand(FinalsCommand::nextStage);
            rig.fireAll();
            m_clock->advance(40);
            // Saved with the next shot: 210 s left in Series 2.
            rig.shot(1, 10.0);
            rig.settle();
        }
        m_range.calls.clear();
        SessionRig again(*m_fx, m_clock, m_range);
        QCOMPARE(again.resume(), QString());
        FinalsSessionService& s = *again.service;
        QCOMPARE(s.engine()->state().stage, FinalsStage::series2);
        // Five shots from Series 1, one from the full round in Series 2 and the extra one on lane
        // 1.
        QCOMPARE(s.engine()->state().entries.first().shots.size(), 7);
        QVERIFY(m_range.calls.contains(QStringLiteral("start 1,2,3,4,5,6,7,8")));
        QVERIFY(m_range.calls.contains(QStringLiteral("arm 1,2,3,4,5,6,7,8")));
        QCOMPARE(s.countdownRemaining(), 210);
        QVERIFY(s.isCountdownRunning());
        // Shows that the restored countdown is really ticking and not just displaying the saved
        // number.
        m_clock->advance(1);
        QCOMPARE(s.countdownRemaining(), 209);
    }

    void resumeShowsTheOpenDecisionsAgain_data()
    {
        QTest::addColumn<bool>("expiry");
        QTest::newRow("confirmation") << false;
        QTest::newRow("expiry decision") << true;
    }

    // A session saved while waiting for a decision must ask the same question after a restart, and
    // its countdown must stay stopped until it is answered.
    void resumeShowsTheOpenDecisionsAgain()
    {
        QFETCH(bool, expiry);
        {
            SessionRig rig(*m_fx, m_clock, m_range);
            QCOMPARE(rig.start(), QString());
            FinalsSessionService& s = *rig.service;
            s.sendFinalsCommand(FinalsCommand::beginShooting);
            // Five rounds complete the series and lead to the confirmation. With four rounds each
            // lane is one shot short, so the time has to run out and the notice lists all eight
            // lanes.
            for (int i = 0; i < (expiry ? 4 : 5); ++i) {
                rig.fireAll();
            }
            if (expiry) {
                m_clock->advance(250);
                QVERIFY(s.awaitingExpiryDecision());
            } else {
                QVERIFY(s.awaitingConfirm());
            }
            rig.settle();
        }
        SessionRig again(*m_fx, m_clock, m_range);
        QCOMPARE(again.resume(), QString());
        FinalsSessionService& s = *again.service;
        QCOMPARE(s.awaitingExpiryDecision(), expiry);
        QCOMPARE(s.expiryNotice().has_value(), expiry);
        QCOMPARE(s.awaitingConfirm(), !expiry);
        QCOMPARE(s.pendingReview().has_value(), !expiry);
        QVERIFY(!s.isCountdownRunning());
        if (expiry) {
            QCOMPARE(s.expiryNotice()->lanes.size(), 8);
        }
    }

    // The text holds the status, the lock and whether the snapshot is gone. Ending a final early
    // completes and locks it; aborting leaves it unlocked. Both remove the saved state.
    void endingsAreWrittenToTheStatus_data()
    {
        QTest::addColumn<FinalsCommand>("command");
        QTest::addColumn<QString>("status");
        QTest::newRow("end final") << FinalsCommand::stop << "complete|1|1";
        QTest::newRow("abort") << FinalsCommand::abort << "aborted|0|1";
    }

    void endingsAreWrittenToTheStatus()
    {
        QFETCH(FinalsCommand, command);
        QFETCH(QString, status);
        SessionRig rig(*m_fx, m_clock, m_range);
        QCOMPARE(rig.start(), QString());
        rig.service->sendFinalsCommand(FinalsCommand::beginShooting);
        rig.fireAll();
        rig.service->sendFinalsCommand(command);
        rig.settle();
        QCOMPARE(
            db(QStringLiteral("SELECT status || '|' || isLocked || '|' || (snapshot IS NULL) FROM finals")),
            status);
        // The final is closed first so that the refusal can come from the stored status. An
        // aborted final counts as finished too.
        rig.service->closeFinal();
        QCOMPARE(rig.resume(), QStringLiteral("The final is finished."));
    }

    // Shots outside an open window are flagged and do not count towards the result. The same
    // sighter that is fine during sighting becomes a violation once the window has closed.
    void lateAndStrayShotsAreViolations()
    {
        SessionRig rig(*m_fx, m_clock, m_range);
        QCOMPARE(rig.start(), QString());
        FinalsSessionService& s = *rig.service;
        s.sendFinalsCommand(FinalsCommand::start);
        // A sighter during the sighting period is just a sighter.
        rig.shot(2, 9.0, true);
        s.sendFinalsCommand(FinalsCommand::beginShooting);
        for (int i = 0; i < 5; ++i) {
            rig.fireAll();
        }
        // Kept to show that a violation leaves the engine state as it was, with scores and shot
        // numbers untouched.
        const FinalsEngineState before = s.engine()->state();
        m_range.calls.clear();
        // The spy is set up after the regular shots, so its count of one belongs to the late shot
        // alone.
        QSignalSpy late(&s, &FinalsSessionService::lateShotNoticeChanged);
        // After STOP the target is back in sighting: the shot arrives as a sighter.
        rig.shot(5, 9.8, true);
        QCOMPARE(m_range.calls,
            (QStringList {
                QStringLiteral("void 5 sighter violation -1"), QStringLiteral("violation 5 9.8") }));
        QCOMPARE(late.count(), 1);
        QCOMPARE(s.lateShotNotice()->lane, 5);
        QCOMPARE(s.engine()->state(), before);
        // A sixth match shot of the series, and a shot on a lane without a finalist.
        rig.shot(5, 10.0);
        // No finalist stands on lane 12, so this shot has no entry to belong to and is not stored,
        // not even as flagged.
        rig.shot(12, 10.0);
        s.sendFinalsCommand(FinalsCommand::pause);
        rig.shot(3, 8.8, true);
        rig.settle();
        // Violations are stored with the shot number 0, so they do not take the place of a regular
        // shot.
        QCOMPARE(db(QStringLiteral(
                     "SELECT group_concat(e.lane || ':' || s.shotNo || ':' || s.stage || ':' || "
                     "s.decimalScore, ' ') FROM finals_shots s JOIN finals_entries e ON e.id = s.entryId "
                     "WHERE s.flagged = 1")),
            QStringLiteral("5:0:series1:9.8 5:0:series1:10.0 3:0:series1:8.8"));
        // Five rounds of eight give 40 shots, and the three violations make 43. Neither the early
        // sighter nor the shot on lane 12 is among them.
        QCOMPARE(db(QStringLiteral("SELECT count(*) FROM finals_shots")), QStringLiteral("43"));
    }

    void correctionsAreCheckedAndLogged()
    {
        SessionRig rig(*m_fx, m_clock, m_range);
        QCOMPARE(rig.start(), QString());
        FinalsSessionService& s = *rig.service;
        s.sendFinalsCommand(FinalsCommand::beginShooting);
        for (int i = 0; i < 5; ++i) {
            rig.fireAll();
        }
        QVERIFY(s.awaitingConfirm());
        // A score outside the valid range is refused with false and leaves no line in the log, as
        // the check after the next call shows.
        QVERIFY(!s.correctLastShot(2, 55.0));
        QVERIFY(!s.correctLastShot(2, -3.0));
        QVERIFY(m_range.logLines.isEmpty());
        QVERIFY(s.correctLastShot(2, 10.5));
        QCOMPARE(m_range.logLines.last(), QStringLiteral("Score correction L2 → 10.5"));
        // The open review is updated with the corrected score, so the window is confirmed on
        // current numbers.
        QCOMPARE(s.pendingReview()->rows.at(1).shots.last(), (std::pair<bool, double>(false, 10.5)));
        m_range.calls.clear();
        // The stray on lane 4 is voided and lane 6 alone is armed to shoot again. That opens a
        // window with a full 250 seconds, so the pending confirmation and its review are
        // withdrawn.
        s.resolveCrossFire(4, 6);
        QCOMPARE(m_range.logLines.last(), QStringLiteral("Cross-fire: voided stray on L4, reshoot L6"));
        QVERIFY(!s.awaitingConfirm() && !s.pendingReview());
        QCOMPARE(m_range.calls,
            (QStringList { QStringLiteral("void 4 match violation -1"), QStringLiteral("arm 6") }));
        QCOMPARE(s.countdownLabel(), QStringLiteral("Re-fire"));
        QCOMPARE(s.countdownRemaining(), 250);
    }

    // The status is set to running so that the resume gets as far as the snapshot. That is valid
    // JSON, but its stage is not a known name, and the resume must be refused before any call
    // reaches the range.
    void unreadableSnapshotArmsNothing()
    {
        m_fx->db->execute(
            QStringLiteral("UPDATE finals SET status = 'running', snapshot = '{\"stage\":\"medal\"}'"));
        SessionRig rig(*m_fx, m_clock, m_range);
        QCOMPARE(rig.resume(), QStringLiteral("The saved state of the final cannot be read."));
        QVERIFY(m_range.calls.isEmpty());
        QVERIFY(!rig.service->isLoaded());
        QCOMPARE(rig.resume(QStringLiteral("missing")), QStringLiteral("The final was not found."));
        // With no lane live the start is refused as well. The failed resumes left nothing loaded,
        // so no closing is needed before this attempt.
        m_range.live.clear();
        QCOMPARE(rig.start(), QStringLiteral("No lane went live."));
    }

    void transferMovesAPausedFinalist()
    {
        SessionRig rig(*m_fx, m_clock, m_range);
        QCOMPARE(rig.start(), QString());
        FinalsSessionService& s = *rig.service;
        s.sendFinalsCommand(FinalsCommand::beginShooting);
        rig.fireAll();
        // While the window is open the move is refused with a reason. It takes a pause, and then
        // lane 3 is still refused because another finalist stands there.
        const FinalsSessionService::Transfer running = m_fx->await(s.transferLane(4, 9));
        QVERIFY(!running.moved && !running.refusal.isEmpty());
        s.sendFinalsCommand(FinalsCommand::pause);
        QVERIFY(!m_fx->await(s.transferLane(4, 3)).moved);
        // Makes the range fail to restore the new lane. The move itself still stands, and the
        // result reports the failure separately in restoreFailed.
        m_range.restoreWorks = false;
        const FinalsSessionService::Transfer moved = m_fx->await(s.transferLane(4, 9));
        QVERIFY(moved.moved);
        QVERIFY(moved.restoreFailed);
        rig.settle();
        QCOMPARE(s.engine()->state().entries.at(3).lane, 9);
        // The shot fired on lane 4 belongs to the finalist and moves along to lane 9.
        QCOMPARE(s.engine()->state().entries.at(3).shots.size(), 1);
        QCOMPARE(
            db(QStringLiteral("SELECT lane FROM finals_entries WHERE id = 'f1-e4'")), QStringLiteral("9"));
        QVERIFY(m_range.calls.contains(QStringLiteral("restore 4->9")));
        m_range.calls.clear();
        s.sendFinalsCommand(FinalsCommand::resume);
        // The lanes are listed in the order of the entries and not by number, so lane 9 appears
        // where lane 4 was.
        QCOMPARE(m_range.calls, QStringList { QStringLiteral("arm 1,2,3,9,5,6,7,8") });
        QVERIFY(s.isCountdownRunning());
    }

    void fullAutoPilotPacesTheFinal()
    {
        // The mode is changed in the database before the start, so the session finds it when it
        // loads the final.
        m_fx->db->execute(QStringLiteral("UPDATE finals SET mode = 'fullAuto'"));
        SessionRig rig(*m_fx, m_clock, m_range);
        QCOMPARE(rig.start(), QString());
        FinalsSessionService& s = *rig.service;
        s.sendFinalsCommand(FinalsCommand::start);
        m_clock->advance(300);
        // The presentation lasts 60 seconds in this mode: after 59 the stage is unchanged, and one
        // second later Series 1 begins without a command.
        m_clock->advance(59);
        QCOMPARE(s.engine()->state().stage, FinalsStage::presentation);
        m_clock->advance(1);
        QCOMPARE(s.engine()->state().stage, FinalsStage::series1);
        QCOMPARE(
            rig.spoken.last(), QStringLiteral("For the first competition series — LOAD. 3… 2… 1… START."));
        for (int i = 0; i < 5; ++i) {
            rig.fireAll();
        }
        // Full auto never holds for a confirmation.
        QVERIFY(!s.awaitingConfirm());
        s.sendFinalsCommand(FinalsCommand::pause);
        // These 30 seconds are longer than the 15 that are enough after resuming, so an unchanged
        // stage shows that the pause also holds the automatic pacing.
        m_clock->advance(30);
        QCOMPARE(s.engine()->state().stage, FinalsStage::series1);
        s.sendFinalsCommand(FinalsCommand::resume);
        m_clock->advance(15);
        QCOMPARE(s.engine()->state().stage, FinalsStage::series2);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsSessionService)
#include "tst_finals_session_service.moc"
