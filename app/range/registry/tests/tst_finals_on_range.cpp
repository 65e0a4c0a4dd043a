/*
 * Plays finals inside the test process on a rig of fake targets and lane tablets with a clock that
 * is moved by hand. The tests give the range officer's commands to the finals session, let the
 * targets fire, and follow each effect to where it ends: the engine's state, the messages on
 * tablets and targets, the operations log and the database rows. Commands and clock change the
 * session at once, while shots and messages travel over connections, so those are waited for
 * before they are compared. Each test builds a rig of its own and must find it ready before using
 * it.
 */
#include "competition/finals/announcer.h"
#include "competition/finals/finals_session_service.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/finals_ui/finals_live_control_screen.h"
#include "shell/application_services.h"
#include "shell/service_locator.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QCoroTask>
#include <QTest>

#include "finals_range_rig.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using namespace tarvex::range::finals_test;
using finals::FinalsCommand;
using finals::FinalsStage;

// The four tests cover a full final, shots outside a window, a lane transfer and the shot sync of
// the live control. The last two run once for each row of their data function.
class tst_FinalsOnRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finalRunsOnTheTargetsToTheMedals()
    {
        // Outlives the rig, whose announcer reports to it.
        QList<finals::FinalsTone> tones;
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        test::LogCapture log;
        auto announcer = tarvex::test::registry().lookup<finals::Announcer>();
        QObject::connect(announcer.get(), &finals::Announcer::tonePlayed, this,
            [&tones](finals::FinalsTone tone) { tones.append(tone); });
        // startFinal answers with the reason for a refusal, so an empty text means the final is
        // loaded.
        QCOMPARE(QCoro::waitFor(rig.session->startFinal(rig.final.id)), QString());
        for (int lane = 1; lane <= kFinalists; ++lane) {
            QCOMPARE(rig.targets.at(lane)->receivedCommands(QStringLiteral("SET_COMP")).size(), 1);
        }
        rig.session->sendFinalsCommand(FinalsCommand::start);
        // Lets the sighting time run out; the clock counts in seconds and moves only when a test
        // advances it.
        rig.clock->advance(300);
        QVERIFY(rig.state().sightingClosed);
        test::LaneTabletClient& lane3 = *rig.tablets.at(3);
        // The earlier countdown has ended on the tablet and on the target, whose link writes on
        // its own schedule.
        QVERIFY(test::waitUntil([&lane3] { return timerValues(lane3).endsWith(-1); }));
        QVERIFY(test::waitUntil([&rig] { return relayTimerValues(*rig.targets.at(3)).endsWith(-1); }));
        // The tablet's frames are dropped, but the target's record is kept and marked with a start
        // index instead: the phase check further down needs the target's messages from the
        // beginning of the final.
        lane3.clearFrames();
        const qsizetype relayFrom = relayTimerValues(*rig.targets.at(3)).size();
        rig.session->sendFinalsCommand(FinalsCommand::beginShooting);
        QCOMPARE(rig.state().stage, FinalsStage::series1);

        // Series 1: lane 5 stops at four shots and the window runs out.
        QVERIFY(rig.lanesIn(rig.state().armedLanes, training::MatchPhase::match));
        for (int i = 0; i < 5; ++i) {
            for (int lane = 1; lane <= kFinalists; ++lane) {
                if (lane != 5 || i < 4) {
                    rig.fire(lane, laneScore(lane));
                }
            }
            // Waiting for the first and the last lane keeps the rounds apart, so a finalist's next
            // shot is not sent while this round is still arriving. Lane 5 is not part of the
            // condition, as it has no fifth shot, and gets a wait of its own after the loop.
            QVERIFY(
                test::waitUntil([&rig, i] { return rig.shotsOf(8) == i + 1 && rig.shotsOf(1) == i + 1; }));
        }
        QVERIFY(test::waitUntil([&rig] { return rig.shotsOf(5) == 4; }));
        QCOMPARE(rig.session->engine()->lanesMissingShots(), QList<int> { 5 });
        tones.clear();
        // The full 250 seconds of the window. Lane 5 still owes a shot, so the session does not
        // close the window by itself but holds it for the officer's decision and names the lane
        // and the series.
        rig.clock->advance(250);
        QVERIFY(rig.session->awaitingExpiryDecision());
        QCOMPARE(tones, QList<finals::FinalsTone> { finals::FinalsTone::stop });
        QCOMPARE(rig.session->expiryNotice()->lanes, QList<int> { 5 });
        QCOMPARE(rig.session->expiryNotice()->label, QStringLiteral("Series 1"));

        // One display message a second; the expiry that follows 0 stops the countdown at 0 once more.
        QList<int> perSecond = countingDown(250, 0) << 0;
        QVERIFY(
            test::waitUntil([&lane3, &perSecond] { return timerValues(lane3).size() >= perSecond.size(); }));
        QCOMPARE(timerValues(lane3), perSecond);
        QVERIFY(lane3.framesOfType(QStringLiteral("lane_finals_timer")).first()
            == (Json { { "type", "lane_finals_timer" }, { "lane", 3 }, { "remaining", 250 },
                { "label", "Series 1" } }));
        // The target link only every 5 s, then each of the last 10.
        QList<int> relayed;
        // Stops at 15 because 10 already belongs to the final ten seconds. That makes 48 values in
        // steps of five, 11 from 10 to 0 and the closing 0: 60 messages where the tablet gets 252.
        for (int v = 250; v >= 15; v -= 5) {
            relayed.append(v);
        }
        relayed << countingDown(10, 0) << 0;
        // The wait asks for enough values and the comparison for exactly these, so a message too
        // many fails as surely as one missing.
        QVERIFY(test::waitUntil([&rig, &relayed, relayFrom] {
            return relayTimerValues(*rig.targets.at(3)).size() >= relayFrom + relayed.size();
        }));
        QCOMPARE(relayTimerValues(*rig.targets.at(3)).mid(relayFrom), relayed);

        // EXTEND 30: the tone, the log line; lane 5's last shot closes the window and the gate holds.
        rig.session->extendWindow(30);
        QCOMPARE(tones.last(), finals::FinalsTone::start);
        QVERIFY(opsEventSays(*rig.controller,
            QStringLiteral("Window EXTENDED +30s after time expired (technical) — Series 1")));
        // Three seconds of the extension pass before the last shot, which is why the tablet's
        // countdown ends at 27.
        rig.clock->advance(3);
        rig.fire(5, laneScore(5));
        QVERIFY(test::waitUntil([&rig] { return rig.shotsOf(5) == 5; }));
        QVERIFY(rig.state().armedLanes.isEmpty());
        QVERIFY(rig.session->awaitingConfirm());
        QVERIFY(test::waitUntil([&lane3] { return timerValues(lane3).last() == -1; }));
        // -1 takes the countdown off the display: the window was closed by a shot and not by the
        // clock, so it never reaches 0.
        QCOMPARE(timerValues(lane3).mid(perSecond.size()), (QList<int> { 30, 29, 28, 27, -1 }));
        QVERIFY(test::waitUntil([&rig] { return relayTimerValues(*rig.targets.at(3)).last() == -1; }));
        // The target gets 30 and then the end: 29, 28 and 27 are neither multiples of five nor
        // among the last ten seconds.
        QCOMPARE(
            relayTimerValues(*rig.targets.at(3)).mid(relayFrom + relayed.size()), (QList<int> { 30, -1 }));

        // Sighting, Series 1 on the targets in that order: match firing at the start of the window, back
        // to sighters when it closed.
        for (int lane = 1; lane <= kFinalists; ++lane) {
            const test::FakeTarget& target = *rig.targets.at(lane);
            QVERIFY(test::waitUntil(
                [&target] { return compPhases(target).endsWith(QStringLiteral("SIGHTER")); }));
            QCOMPARE(compPhases(target),
                (QStringList {
                    QStringLiteral("SIGHTER"), QStringLiteral("MATCH"), QStringLiteral("SIGHTER") }));
            // One line each: nothing behind the target acknowledges, so nothing is written again.
            QCOMPARE(relayMessages(target, "SESSION_START").size(), 1);
            QCOMPARE(relayMessages(target, "PHASE_CHANGE").size(), 1);
        }

        QVERIFY(rig.lanesIn(activeLanes(rig.state()), training::MatchPhase::sighting));
        // The gate is tried on purpose. The command must leave the stage at series 1 and write its
        // reason to the log; the same command goes through once the window is confirmed.
        rig.session->sendFinalsCommand(FinalsCommand::nextStage);
        QVERIFY(log.contains(
            QStringLiteral("[FinalsSession] FinalsCommand.nextStage blocked — confirm the window first")));
        QCOMPARE(rig.state().stage, FinalsStage::series1);
        rig.session->confirmWindow();
        rig.session->sendFinalsCommand(FinalsCommand::nextStage);
        QCOMPARE(rig.state().stage, FinalsStage::series2);
        QVERIFY(test::waitUntil(
            [&rig] { return compPhases(*rig.targets.at(1)).endsWith(QStringLiteral("MATCH")); }));
        for (int i = 0; i < 5; ++i) {
            QVERIFY(rig.fireArmed());
        }
        rig.session->confirmWindow();
        rig.session->sendFinalsCommand(FinalsCommand::nextStage);
        int rounds = 0;
        // Each turn moves the final on, fires if that armed any lane, confirms, and eliminates
        // when one is due. The count stops a final that never completes after 39 turns, and the
        // stage check below then fails.
        while (rig.state().stage != FinalsStage::complete && ++rounds < 40) {
            rig.session->sendFinalsCommand(FinalsCommand::nextStage);
            if (!rig.state().armedLanes.isEmpty()) {
                QVERIFY(rig.fireArmed());
            }
            rig.session->confirmWindow();
            if (rig.state().pendingEliminationAfter) {
                rig.session->sendFinalsCommand(FinalsCommand::eliminate);
                // Paused, the lane of a finalist who is out is not free for a transfer.
                if (rig.state().entryOnLane(1)->eliminated && rig.state().shotNumber == 12) {
                    rig.session->sendFinalsCommand(FinalsCommand::pause);
                    QVERIFY(!QCoro::waitFor(rig.session->transferLane(2, 1)).moved);
                    QCOMPARE(rig.state().entryOnLane(2)->shots.size(), 12);
                    rig.session->sendFinalsCommand(FinalsCommand::resume);
                }
            }
        }
        QCOMPARE(rig.state().stage, FinalsStage::complete);
        rig.settle();
        // A finished final is locked, names lane 8 as the winner and no longer has a snapshot, the
        // saved state that a resume would read.
        QCOMPARE(
            rig.db(QStringLiteral("SELECT status || '|' || isLocked || '|' || (snapshot IS NULL) || '|' || "
                                  "winnerLane FROM finals")),
            QStringLiteral("complete|1|1|8"));
        // The scores rise with the lane number, so the finalists go out in lane order and lane N
        // ends on rank 9 - N.
        QCOMPARE(rig.db(QStringLiteral("SELECT group_concat(lane || ':' || finalRank, ' ') FROM "
                                       "(SELECT lane, finalRank FROM finals_entries ORDER BY lane)")),
            QStringLiteral("1:8 2:7 3:6 4:5 5:4 6:3 7:2 8:1"));
        // Third place goes out after shot 22 and the last two shoot through to 24. The condition
        // on shotNo leaves out rows with number 0, which is what a shot that does not count is
        // stored under.
        QCOMPARE(rig.db(QStringLiteral("SELECT group_concat(e.lane || ':' || n, ' ') FROM (SELECT entryId, "
                                       "count(*) AS n FROM finals_shots WHERE flagged = 0 AND shotNo > 0 "
                                       "GROUP BY entryId) c JOIN finals_entries e ON e.id = c.entryId "
                                       "WHERE e.finalRank <= 3 ORDER BY e.lane")),
            QStringLiteral("6:22 7:24 8:24"));
        // The medallists' shots are 1 to 24, each once.
        QCOMPARE(
            rig.db(QStringLiteral("SELECT count(DISTINCT shotNo) || ' ' || min(shotNo) || ' ' || max(shotNo) "
                                  "FROM finals_shots WHERE entryId = 'entry-8' AND flagged = 0")),
            QStringLiteral("24 1 24"));
    }

    void violationsReachTheLaneAndTheJury()
    {
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        // A second start while a final is loaded is refused.
        QVERIFY(intoSeriesOne(rig));
        QCOMPARE(QCoro::waitFor(rig.session->startFinal(rig.final.id)),
            QStringLiteral("Another final is loaded. Close it first."));
        // Five rounds complete the series for all eight lanes and close the window, so whatever is
        // fired next comes after STOP.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(rig.fireArmed());
        }
        // Kept to show that a late shot changes nothing in the engine, neither a score nor the
        // stage nor the armed lanes.
        const finals::FinalsEngineState before = rig.state();
        test::LaneTabletClient& lane5 = *rig.tablets.at(5);
        test::FakeTarget& target5 = *rig.targets.at(5);

        // After STOP: not scored, the lane loses the shot, the jury gets it.
        QVERIFY(rig.lanesIn({ 3, 5 }, training::MatchPhase::sighting));
        const std::size_t sighters = rig.controller->lanes().getLane(5)->sightingShots.size();
        rig.fire(5, 9.8);
        QVERIFY(lane5.waitForType(QStringLiteral("lane_shot_rejected")) >= 0);
        QVERIFY(lane5.framesOfType(QStringLiteral("lane_shot_rejected")).last()
            == (Json {
                { "type", "lane_shot_rejected" }, { "lane", 5 }, { "reason", "AFTER STOP — not scored" } }));
        QVERIFY(lane5.waitForType(QStringLiteral("lane_shot_void")) >= 0);
        QVERIFY(test::waitUntil([&target5] { return !relayData(target5, "SHOT_VOID").isEmpty(); }));
        QVERIFY(relayData(target5, "SHOT_VOID").last().value("kind", std::string()) == "violation");
        QVERIFY(test::waitUntil([&target5] { return !relayData(target5, "SHOT_REJECTED").isEmpty(); }));
        QVERIFY(
            relayData(target5, "SHOT_REJECTED").last() == (Json { { "reason", "AFTER STOP — not scored" } }));
        QVERIFY(opsEventSays(*rig.controller,
            QStringLiteral(
                "FINALS VIOLATION — lane 5 fired after STOP (9.8). Not scored; flagged for jury.")));
        QCOMPARE(rig.state(), before);
        QCOMPARE(rig.controller->lanes().getLane(5)->matchShots.size(), std::size_t(5));
        QCOMPARE(rig.controller->lanes().getLane(5)->sightingShots.size(), sighters);

        // Paused, a sighter is a violation too; a shot on a lane no finalist holds writes no row.
        rig.session->sendFinalsCommand(FinalsCommand::pause);
        rig.fire(3, 8.8);
        // Waits for the lane and not merely for a notice, as the one for lane 5 may still be
        // standing.
        QVERIFY(test::waitUntil([&rig] { return rig.session->lateShotNotice()->lane == 3; }));
        // A practice lane of the range beside the final, in match firing.
        players::Player practice;
        practice.name = QStringLiteral("Practice");
        rig.controller->lanes().configureLane(kSpareLane, practice, training::EventType::airRifle10m,
            SessionType::unlimited, RuleSet::issf, true);
        rig.controller->lanes().startLaneSession(kSpareLane, training::MatchPhase::match);
        // The jury is told about this shot as well, but a stored shot belongs to an entry of the
        // final, and lane 9 has none.
        rig.fire(kSpareLane, 10.0);
        QVERIFY(test::waitUntil([&rig] {
            return opsEventSays(*rig.controller,
                QStringLiteral(
                    "FINALS VIOLATION — lane 9 fired after STOP (10.0). Not scored; flagged for jury."));
        }));
        rig.settle();
        // Late shots are stored under number 0 with the stage they fell in and their score, so the
        // jury can find them while no real shot number is used up.
        QCOMPARE(
            rig.db(QStringLiteral("SELECT group_concat(e.lane || ':' || s.shotNo || ':' || s.stage || ':' || "
                                  "s.decimalScore, ' ') FROM finals_shots s JOIN finals_entries e "
                                  "ON e.id = s.entryId WHERE s.flagged = 1")),
            QStringLiteral("5:0:series1:9.8 3:0:series1:8.8"));
        // Five shots for each of the eight finalists and the two flagged ones make 42.
        QCOMPARE(rig.db(QStringLiteral("SELECT count(*) FROM finals_shots")), QStringLiteral("42"));
        // The Black Box still holds the late shots: syncing with it again and again brings neither
        // back, and neither is announced again.
        int notices = 0;
        // Counts changes of the notice during the syncs. A late shot taken from the Black Box as
        // new would raise it, even if it were then stored over the old row.
        const QMetaObject::Connection counting = connect(rig.session.get(),
            &finals::FinalsSessionService::lateShotNoticeChanged, this, [&notices] { ++notices; });
        const std::shared_ptr<CompSession> comp = tarvex::test::registry().lookup<CompSession>();
        for (int pass = 0; pass < 2; ++pass) {
            QCoro::waitFor(comp->manualSyncAllLanes());
            rig.settle();
        }
        // The counter is a local that goes out of scope before the rig does, so it must not stay
        // connected to the rig's session.
        disconnect(counting);
        QCOMPARE(notices, 0);
        QCOMPARE(rig.db(QStringLiteral("SELECT count(*) FROM finals_shots WHERE flagged = 1")),
            QStringLiteral("2"));
        QCOMPARE(rig.db(QStringLiteral("SELECT count(*) FROM finals_shots")), QStringLiteral("42"));

        // An unreadable state after a restart arms nothing.
        storage::Database& db = *QCoro::waitFor(
            tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())->database());
        // The new session holds nothing in memory and has to read the final from the database. The
        // snapshot is overwritten after the restart, when the session that kept it is gone; the
        // text is valid JSON, so the refusal comes from its content.
        rig.restartSession();
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        db.execute(QStringLiteral("UPDATE finals SET snapshot = '{\"stage\":\"medal\"}'"));
        for (auto& [lane, target] : rig.targets) {
            // Emptied so that whatever is found on a target afterwards can only come from the
            // refused resume.
            target->clearReceived();
        }
        QCOMPARE(QCoro::waitFor(rig.session->resumeFinal(rig.final.id)),
            QStringLiteral("The saved state of the final cannot be read."));
        QVERIFY(!rig.session->isLoaded());
        // Nothing is expected here, so there is no condition to wait for; the pause gives a wrong
        // command the time to arrive.
        QTest::qWait(50);
        for (auto& [lane, target] : rig.targets) {
            QVERIFY(compPhases(*target).isEmpty());
            QVERIFY(target->receivedCommands(QStringLiteral("SET_COMP")).isEmpty());
            QVERIFY(relayMessages(*target, "SESSION_START").isEmpty());
        }
    }

    void transferWhilePausedMovesTheFinalist_data()
    {
        // Both rows must end with the finalist on the new lane. A spare target that does not
        // answer costs the restored shots on that target, not the transfer.
        QTest::addColumn<bool>("silent");
        QTest::newRow("spare answers") << false;
        QTest::newRow("spare silent") << true;
    }

    void transferWhilePausedMovesTheFinalist()
    {
        QFETCH(bool, silent);
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        test::LogCapture log;
        QVERIFY(intoSeriesTwo(rig));
        // Leaves 230 of the 250 seconds, the value the countdown must still have after the
        // transfer.
        rig.clock->advance(20);

        // Refused while running, onto the same lane, or onto a lane a finalist holds.
        QVERIFY(!QCoro::waitFor(rig.session->transferLane(4, kSpareLane)).moved);
        rig.session->sendFinalsCommand(FinalsCommand::pause);
        QVERIFY(!QCoro::waitFor(rig.session->transferLane(4, 4)).moved);
        QVERIFY(!QCoro::waitFor(rig.session->transferLane(4, 2)).moved);
        // Lane 12 has no finalist who could be moved.
        QVERIFY(!QCoro::waitFor(rig.session->transferLane(12, kSpareLane)).moved);
        // Five shots from series 1 and one from series 2, untouched by the refusals.
        QCOMPARE(rig.state().entryOnLane(4)->shots.size(), 6);

        // Lane 4 shoots under national rules of its own: the spare lane takes them over.
        std::optional<competition::CompEvent> ownEvent = rig.controller->getLaneContext(4);
        QVERIFY(ownEvent);
        // Changed on lane 4 alone, so that finding the same rule set on lane 9 later proves it was
        // carried over and not just the default of the final.
        ownEvent->ruleSet = competition::RuleSet::nr;
        rig.controller->setLaneContext(4, *ownEvent);
        test::FakeTarget& old = *rig.targets.at(4);
        test::FakeTarget& spare = *rig.targets.at(kSpareLane);
        // Both records start empty, so the commands read below belong to the transfer and not to
        // the start of the final.
        old.clearReceived();
        spare.clearReceived();
        spare.goSilent(silent);
        const finals::FinalsSessionService::Transfer transfer
            = QCoro::waitFor(rig.session->transferLane(4, kSpareLane));
        QCOMPARE(transfer.refusal, QString());
        QVERIFY(transfer.moved);
        QCOMPARE(transfer.restoreFailed, silent);
        QCOMPARE(log.contains(QStringLiteral("[FinalsTransfer] restoreToNewTarget(9) failed")), silent);

        QVERIFY(
            old.receivedCommands(QStringLiteral("COMP_END")) == (QList<Json> { Json { { "COMP_END", 1 } } }));
        QCOMPARE(spare.receivedCommands(QStringLiteral("SET_COMP")).size(), 1);
        // A spare that does not answer is still sent the final once, but the restore is not begun.
        QCOMPARE(spare.receivedCommands(QStringLiteral("COMP_RESTORE_START")).size(), silent ? 0 : 1);
        QCOMPARE(spare.restoredShots().size(), silent ? 0 : 6);
        QVERIFY(test::waitUntil([&spare] { return compPhases(spare).endsWith(QStringLiteral("SIGHTER")); }));
        // The new target takes the final, then the shots, then waits in sighters.
        QStringList steps;
        // Picks the commands of interest out of everything the target received, in the order of
        // arrival; lines that are not JSON objects and other commands are passed over.
        for (const QString& line : spare.receivedLines()) {
            const Json command = Json::parse(line.toStdString(), nullptr, false);
            for (const char* key :
                { "SET_COMP", "COMP_RESTORE_START", "CR", "COMP_RESTORE_END", "COMP_PHASE" }) {
                if (command.is_object() && command.contains(key)) {
                    steps.append(QString::fromLatin1(key));
                }
            }
        }
        // The conditional binds more loosely than the plus signs, so the whole sum belongs to the
        // answering target: a start, six CR for six shots, and an end. For a silent one the list
        // stays empty and SET_COMP is followed directly by COMP_PHASE.
        const QStringList restoring = silent ? QStringList()
                                             : QStringList { QStringLiteral("COMP_RESTORE_START") }
                + QStringList(6, QStringLiteral("CR")) + QStringList { QStringLiteral("COMP_RESTORE_END") };
        QCOMPARE(steps,
            QStringList { QStringLiteral("SET_COMP") } + restoring
                + QStringList { QStringLiteral("COMP_PHASE") });
        QCOMPARE(rig.state().entryOnLane(kSpareLane)->shots.size(), 6);
        QVERIFY(rig.state().entryOnLane(4) == nullptr);
        QCOMPARE(rig.controller->getLaneContext(kSpareLane)->ruleSet, competition::RuleSet::nr);
        // The controller's own copy of the lane has the six shots even when the target could not
        // be given them.
        QCOMPARE(rig.controller->lanes().getLane(kSpareLane)->matchShots.size(), std::size_t(6));
        QVERIFY(!rig.controller->lanes().getLane(4)->shooter);
        QVERIFY(opsEventSays(*rig.controller,
            QStringLiteral("FINALS LANE TRANSFER — Finalist 4 moved L4 → L9 (paused final). Resume re-arms "
                           "the new lane.")));
        rig.settle();
        // The entry keeps its id and changes its lane. Its shots are stored by entry, so they
        // follow without being rewritten.
        QCOMPARE(rig.db(QStringLiteral("SELECT lane FROM finals_entries WHERE id = 'entry-4'")),
            QStringLiteral("9"));
        QCOMPARE(rig.db(QStringLiteral("SELECT count(*) FROM finals_shots WHERE entryId = 'entry-4'")),
            QStringLiteral("6"));

        // RESUME arms the new lane where the old one was and the countdown goes on.
        spare.goSilent(false);
        spare.clearReceived();
        old.clearReceived();
        rig.session->sendFinalsCommand(FinalsCommand::resume);
        // Lane 9 stands in the place of lane 4 and is not sorted to the end.
        QCOMPARE(rig.state().armedLanes, (QList<int> { 1, 2, 3, 9, 5, 6, 7, 8 }));
        QCOMPARE(rig.session->countdownRemaining(), 230);
        QVERIFY(rig.session->isCountdownRunning());
        QVERIFY(test::waitUntil([&spare] { return compPhases(spare).endsWith(QStringLiteral("MATCH")); }));
        QVERIFY(compPhases(old).isEmpty());
        // The finalist fires on from the new target.
        rig.fire(kSpareLane, 10.9, &spare);
        QVERIFY(test::waitUntil([&rig] { return rig.shotsOf(kSpareLane) == 7; }));
        QCOMPARE(rig.state().entryOnLane(kSpareLane)->shots.last().s, 10.9);
    }

    // The live control's "Sync shots with targets" during a final, through the range's own
    // competition session to the finalists' targets: a target that does not answer the count check
    // is named, never reported in sync.
    void liveControlSyncNamesTheTargetsThatDidNotAnswer_data()
    {
        QTest::addColumn<QList<int>>("silent");
        QTest::addColumn<int>("missedOnLaneTwo");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("all in sync") << QList<int>() << 0 << "All lanes in sync" << QColor(0x3F, 0xB9, 0x50);
        QTest::newRow("some recovered")
            << QList<int>() << 1 << "Recovered 1 shots" << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("one lane failing")
            << QList<int> { 4 } << 0 << "Lane 4: sync failed" << QColor(0xFF, 0x98, 0x00);
        // The colour follows from how far the sync got: green when nothing was missing, orange
        // when shots were recovered or some lanes failed, red when no lane answered.
        QTest::newRow("all failing") << QList<int> { 1, 2, 3, 4, 5, 6, 7, 8 } << 0
                                     << "Lanes 1, 2, 3, 4, 5, 6, 7, 8: sync failed"
                                     << QColor(0xF8, 0x51, 0x49);
    }

    void liveControlSyncNamesTheTargetsThatDidNotAnswer()
    {
        QFETCH(QList<int>, silent);
        QFETCH(int, missedOnLaneTwo);
        QFETCH(QString, snack);
        QFETCH(QColor, colour);
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QCOMPARE(QCoro::waitFor(rig.session->startFinal(rig.final.id)), QString());
        // The exchange with the targets that the start sets off should be over before some of them
        // fall silent; the test is about the sync and not about a failed start.
        rig.settle();
        for (int i = 0; i < missedOnLaneTwo; ++i) {
            // Puts a shot into the target's memory without sending it, so the controller is one
            // short and the sync has something to recover.
            rig.targets.at(2)->recordBlackBoxShot(1.0, 2.0);
        }
        for (int lane : silent) {
            rig.targets.at(lane)->goSilent();
        }
        // Declared after the rig and so destroyed before it: the screen is gone before the session
        // and controller it works with.
        QWidget window;
        window.resize(1600, 900);
        auto* nav = new shell::Navigator(&window);
        nav->resize(window.size());
        window.show();
        nav->push(new QWidget);
        auto* screen = new finals_ui::FinalsLiveControlScreen(
            finals_ui::FinalsLiveControlServices::registered(tarvex::test::registry()),
            QStringLiteral("Final"));
        nav->push(screen);

        QCoro::waitFor(screen->manualSync());

        auto* messenger = shell::SnackBarMessenger::of(&window);
        QVERIFY(messenger != nullptr);
        // Waits for the text and not just for a message, because the sync may show another one
        // first.
        QVERIFY(test::waitUntil([&] { return messenger->isShowing() && messenger->currentText() == snack; }));
        QCOMPARE(messenger->background(), colour);
    }
};

// The class is declared in a .cpp file, so its generated meta-object code has to be included at
// the end of this same file.
TARVEX_TEST_MAIN(tst_FinalsOnRange)
#include "tst_finals_on_range.moc"
