/*
 * Plays a final on a simulated range up to a chosen moment, drops the finals session and lets a
 * new one resume the same final from the database, then compares session, lanes, targets, tablets
 * and TVs with the shots fired before. The rig owns the parts that outlive a restart, while the
 * session is reached through the rig again after it. The order is settle, restart, check that the
 * rig is ready, then resume. The clock is moved by hand, so countdown values are exact. Scores are
 * compared as whole tenths to keep floating point noise out.
 */
#include "competition/finals/finals_session_service.h"
#include "range/controller/comp_session.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/scoreboard.h"
#include "range/display_link/ws_server.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/test_registry.h"
#include "tests/support/tv_test_client.h"

#include <QCoroTask>
#include <QTest>

#include "finals_range_rig.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using namespace tarvex::range::finals_test;
using finals::FinalsCommand;
using finals::FinalsStage;

// The session goes, as in a crash, and a new one takes the final up again from the database on the
// same range.
class tst_FinalsRestartOnRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // What the lane's display was last told its phase is, by the frames in order.
    static QString shownPhase(const test::LaneTabletClient& tablet)
    {
        // The last frame that names a phase wins: a snapshot with SIGHTING followed by a
        // lane_phase with MATCH gives MATCH. A snapshot without a phase string leaves the earlier
        // answer alone. The result is empty when no frame has named a phase, which is what lets a
        // caller clear the frames and then wait for news. Qt Test does not run this slot as a
        // test, because it takes a parameter and returns a value.
        QString phase;
        for (const Json& frame : tablet.frames()) {
            const std::string type = frame.value("type", std::string());
            if (type == "lane_phase") {
                phase = QString::fromStdString(frame.value("phase", std::string()));
            } else if (type == "lane_snapshot" && frame.value("phase", Json()).is_string()) {
                phase = QString::fromStdString(frame["phase"].get<std::string>());
            }
        }
        return phase;
    }

    void theLaneDisplaysShowTheMatchThroughSeriesOne_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("window closed") << QStringLiteral("closed");
        QTest::newRow("resumed in the window") << QStringLiteral("resumed open");
        QTest::newRow("resumed awaiting confirmation") << QStringLiteral("resumed confirm");
        QTest::newRow("resumed paused") << QStringLiteral("resumed paused");
        QTest::newRow("restarted controller awaiting confirmation") << QStringLiteral("restarted confirm");
    }

    // Series 1 is the match whether or not its window is open: the finalists' targets go back to
    // sighters between windows, but the lane displays keep showing the final's stage.
    void theLaneDisplaysShowTheMatchThroughSeriesOne()
    {
        QFETCH(QString, moment);
        RangeRig rig;
        // QVERIFY only returns from the function it stands in, so the rig cannot end the test from
        // its own setup. It reports through ready and failure instead, and both have to be read
        // again after restartSession.
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        test::LaneTabletClient& lane3 = *rig.tablets.at(3);
        // startFinal and resumeFinal answer with an error text, so an empty string means success.
        QCOMPARE(QCoro::waitFor(rig.session->startFinal(rig.final.id)), QString());
        rig.session->sendFinalsCommand(FinalsCommand::start);
        // Waiting for SIGHTING first makes the later MATCH a real change on the display and not a
        // phase it had from the start.
        QVERIFY(test::waitUntil([&lane3] { return shownPhase(lane3) == QLatin1String("SIGHTING"); }));
        rig.clock->advance(300);
        rig.session->sendFinalsCommand(FinalsCommand::beginShooting);
        QCOMPARE(rig.state().stage, FinalsStage::series1);
        QVERIFY(test::waitUntil([&lane3] { return shownPhase(lane3) == QLatin1String("MATCH"); }));
        // One round of shots from the armed lanes. On its own it leaves the five-shot window open,
        // which is the state the "resumed open" and "resumed paused" rows need.
        QVERIFY(rig.fireArmed());
        if (moment != QLatin1String("resumed open") && moment != QLatin1String("resumed paused")) {
            // Starts at 1 because one round is already fired: 1 + 4 = 5 shots close the window,
            // and the session then waits for the confirmation.
            for (int i = 1; i < 5; ++i) {
                QVERIFY(rig.fireArmed());
            }
            QVERIFY(rig.session->awaitingConfirm());
        } else if (moment == QLatin1String("resumed paused")) {
            // A pause in the middle of the window also sends the targets back to sighters, so the
            // stage and the firing mode differ here with only one shot fired.
            rig.session->sendFinalsCommand(FinalsCommand::pause);
            QVERIFY(rig.lanesIn({ 3 }, training::MatchPhase::sighting));
        }
        // The prefix "res" covers both the "resumed" and the "restarted" rows. Only "closed" skips
        // this block and checks the running session.
        if (moment.startsWith(QLatin1String("res"))) {
            rig.settle();
            rig.restartSession();
            QVERIFY2(rig.ready, qPrintable(rig.failure));
            // The link object stays the same across restartSession, so what it was told about the
            // final would survive. It is reset by hand to stand for a controller that starts from
            // nothing.
            if (moment.startsWith(QLatin1String("restarted"))) {
                // A restarted controller's link has seen no final yet.
                rig.link->setFinalsShooting(false);
            }
            // Without this the MATCH frame from before the restart would satisfy the wait below,
            // even if the resume told the display nothing.
            lane3.clearFrames();
            QCOMPARE(QCoro::waitFor(rig.session->resumeFinal(rig.final.id)), QString());
            QCOMPARE(rig.state().stage, FinalsStage::series1);
        }
        // The tablet on the lane all along, and one that joins now.
        QVERIFY(test::waitUntil([&lane3] { return shownPhase(lane3) == QLatin1String("MATCH"); }));
        // The wait above ends at the first MATCH. Settling and reading again catches a later frame
        // that would put the display back to sighters.
        rig.settle();
        QCOMPARE(shownPhase(lane3), QStringLiteral("MATCH"));
        test::LaneTabletClient joining(3, QStringLiteral("joining"));
        QVERIFY(joining.open(rig.link->server().port()));
        joining.hello(0);
        QVERIFY(joining.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json snapshot = joining.framesOfType(QStringLiteral("lane_snapshot")).last();
        QVERIFY2(snapshot.value("phase", Json()) == "MATCH", snapshot.value("phase", Json()).dump().c_str());
        // The snapshot carries the phase twice, at the top and inside its timer state, and the two
        // have to agree.
        QVERIFY(snapshot["timer_state"].value("phase", Json()) == "MATCH");
        // The target's firing mode is untouched: its shots between windows are still not match shots.
        if (moment != QLatin1String("resumed open")) {
            // Left out for "resumed open", where the window is still running and the lane is not
            // expected to be on sighters.
            QVERIFY(rig.lanesIn({ 3 }, training::MatchPhase::sighting));
        }
    }
    void restartInSeriesTwoResumesOnTheTargets_data()
    {
        QTest::addColumn<QString>("pending");
        QTest::newRow("window running") << QString();
        QTest::newRow("confirmation") << QStringLiteral("confirm");
        QTest::newRow("expiry decision") << QStringLiteral("expiry");
    }

    void restartInSeriesTwoResumesOnTheTargets()
    {
        QFETCH(QString, pending);
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        // Leaves each finalist with six shots: the five of series 1 and the first of series 2.
        QVERIFY(intoSeriesTwo(rig));
        rig.clock->advance(40);
        if (pending == QLatin1String("confirm")) {
            // Four more rounds take the finalists from 6 to 10 shots, which completes series 2 and
            // leaves its window to be confirmed.
            for (int i = 0; i < 4; ++i) {
                QVERIFY(rig.fireArmed());
            }
            QVERIFY(rig.session->awaitingConfirm());
        } else if (pending == QLatin1String("expiry")) {
            // 40 s have gone already, so 210 more use up the 250 s of the window. The finalists
            // still have only six shots, so the session asks for a decision instead of a
            // confirmation.
            rig.clock->advance(210);
            QVERIFY(rig.session->awaitingExpiryDecision());
        } else {
            // Saved with this shot: 210 s left.
            rig.fire(1, 10.0);
            // Only lane 1 fires here and goes from 6 to 7. Waiting for the count makes sure the
            // session has taken the shot before it is dropped.
            QVERIFY(test::waitUntil([&rig] { return rig.shotsOf(1) == 7; }));
        }
        // Settle first, then clear, then restart. A message of the old session that arrived after
        // the clearing would pass for one sent by the resumed session.
        rig.settle();
        for (auto& [lane, target] : rig.targets) {
            target->clearReceived();
        }

        rig.restartSession();
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QCOMPARE(QCoro::waitFor(rig.session->resumeFinal(rig.final.id)), QString());
        QCOMPARE(rig.state().stage, FinalsStage::series2);
        // The two questions exclude each other: a completed window brings back its review, an
        // expired one its notice, and a running window neither. Comparing both in each row also
        // shows that the resume does not raise the wrong one.
        QCOMPARE(rig.session->awaitingConfirm(), pending == QLatin1String("confirm"));
        QCOMPARE(rig.session->pendingReview().has_value(), pending == QLatin1String("confirm"));
        QCOMPARE(rig.session->awaitingExpiryDecision(), pending == QLatin1String("expiry"));
        QCOMPARE(rig.session->expiryNotice().has_value(), pending == QLatin1String("expiry"));
        // The lanes start again; the armed ones go back to match firing on their targets.
        for (int lane = 1; lane <= kFinalists; ++lane) {
            const test::FakeTarget& target = *rig.targets.at(lane);
            // Read since the restart; a start to a lane with no display behind it carries no id.
            QVERIFY(test::waitUntil([&target] { return !relayMessages(target, "SESSION_START").isEmpty(); }));
            // An expired window still has its lanes armed until the decision, so it is treated
            // like a running one and the last phase sent must be MATCH. A window awaiting
            // confirmation is closed, so MATCH must not appear at all, not even briefly.
            if (pending != QLatin1String("confirm")) {
                QVERIFY(test::waitUntil(
                    [&target] { return compPhases(target).endsWith(QStringLiteral("MATCH")); }));
            } else {
                QVERIFY(!compPhases(target).contains(QStringLiteral("MATCH")));
            }
        }
        // The lanes, their tablets and the TVs start from the shots fired before the restart.
        for (int lane = 1; lane <= kFinalists; ++lane) {
            const finals::FinalsLaneState* entry = rig.state().entryOnLane(lane);
            QVERIFY(entry != nullptr);
            const std::optional<LaneState> onLane = rig.controller->lanes().getLane(lane);
            QVERIFY(onLane.has_value());
            // The lane keeps its own count and total beside the session's list of shots, so both
            // are compared with that list.
            QCOMPARE(static_cast<int>(onLane->matchShotCount), static_cast<int>(entry->shots.size()));
            QCOMPARE(qRound(onLane->totalScore * 10), qRound(finals::cumulativeOf(entry->shots) * 10));
        }
        test::LaneTabletClient tablet(3, QStringLiteral("after-restart"));
        QVERIFY(tablet.open(rig.link->server().port()));
        tablet.hello(0);
        QVERIFY(tablet.waitForType(QStringLiteral("lane_snapshot")) >= 0);
        const Json snapshot = tablet.framesOfType(QStringLiteral("lane_snapshot")).last();
        QCOMPARE(static_cast<int>(snapshot["shots"].size()), rig.shotsOf(3));
        // The sequence number must have reached at least the number of shots restored. A missing
        // number reads as 0 and fails, since the lane has six or more shots.
        QVERIFY(snapshot.value("seq", qint64(0)) >= rig.shotsOf(3));
        test::TvTestClient tv(QStringLiteral("tv-after-restart"));
        QVERIFY(tv.open(rig.link->server().port()));
        tv.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);
        rig.link->scoreboard()->refreshScoreboard();
        QVERIFY(tv.waitForType(QStringLiteral("leaderboard_data")) >= 0);
        const Json board = tv.framesOfType(QStringLiteral("leaderboard_data")).last();
        // Rows without a finalist are skipped, so an empty board would pass the loop unchecked.
        // The count makes sure that each finalist was compared.
        int boardLanes = 0;
        for (const Json& row : board["rankings"]) {
            const finals::FinalsLaneState* entry = rig.state().entryOnLane(row.value("lane", 0));
            if (entry != nullptr) {
                ++boardLanes;
                QCOMPARE(
                    qRound(row.value("score", 0.0) * 10), qRound(finals::cumulativeOf(entry->shots) * 10));
            }
        }
        QCOMPARE(boardLanes, kFinalists);
        if (pending.isEmpty()) {
            // 250 s less the 40 s played is 210. The time spent on the restart costs nothing, and
            // the step to 209 shows that the countdown really runs again and is not just
            // displayed.
            QCOMPARE(rig.session->countdownRemaining(), 210);
            QVERIFY(rig.session->isCountdownRunning());
            rig.clock->advance(1);
            QCOMPARE(rig.session->countdownRemaining(), 209);
            // The finalists fire on after the restart.
            QVERIFY(rig.fireArmed());
            // Lane 2 is read because it did not fire the extra shot: 6 + 1 = 7, while lane 1
            // already had 7 before this round.
            QCOMPARE(rig.shotsOf(2), 7);
        } else {
            QVERIFY(!rig.session->isCountdownRunning());
        }
    }

    // The lowest finalist goes out after shot 12; after the restart its lane still shows its total.
    void restartAfterAnEliminationKeepsTheTotalOfTheFinalistOut()
    {
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QVERIFY(intoSeriesTwo(rig));
        // From 6 to 10 shots, the end of series 2.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(rig.fireArmed());
        }
        rig.session->confirmWindow();
        // This command leaves series 2. The loop then sends one more before each single shot, so
        // two commands lie between shots 10 and 11 but only one between 11 and 12.
        rig.session->sendFinalsCommand(FinalsCommand::nextStage);
        for (int shot = 11; shot <= 12; ++shot) {
            rig.session->sendFinalsCommand(FinalsCommand::nextStage);
            QVERIFY(rig.fireArmed());
            rig.session->confirmWindow();
        }
        rig.session->sendFinalsCommand(FinalsCommand::eliminate);
        QVERIFY(rig.state().entryOnLane(1)->eliminated);
        // Taken as a plain number now, because the session state it comes from is replaced by the
        // restart.
        const double outTotal = finals::cumulativeOf(rig.state().entryOnLane(1)->shots);
        rig.settle();
        // A restart of the whole controller: the lanes come back empty.
        for (int lane = 1; lane <= kFinalists; ++lane) {
            rig.controller->lanes().startLaneSession(lane, training::MatchPhase::sighting);
        }
        rig.restartSession();
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QCOMPARE(QCoro::waitFor(rig.session->resumeFinal(rig.final.id)), QString());
        const std::optional<LaneState> out = rig.controller->lanes().getLane(1);
        QVERIFY(out.has_value());
        // 10 shots from the two series and 2 single ones. The lane was emptied above, so the
        // number can only come from the resume, which has to restore the eliminated lane as well
        // as those still shooting.
        QCOMPARE(static_cast<int>(out->matchShotCount), 12);
        QCOMPARE(qRound(out->totalScore * 10), qRound(outTotal * 10));
        test::TvTestClient tv(QStringLiteral("tv-after-elimination"));
        QVERIFY(tv.open(rig.link->server().port()));
        tv.hello(0, QStringLiteral("leaderboard"));
        QVERIFY(tv.waitForType(QStringLiteral("role_assigned")) >= 0);
        rig.link->scoreboard()->refreshScoreboard();
        QString rankings;
        QVERIFY2(test::waitUntil([&] {
            const QList<Json> boards = tv.framesOfType(QStringLiteral("leaderboard_data"));
            rankings = boards.isEmpty() ? QString() : QString::fromStdString(boards.last()["rankings"].dump());
            return !boards.isEmpty() && std::any_of(boards.last()["rankings"].begin(), boards.last()["rankings"].end(), [&](const Json& row) {
                return row.value("lane", 0) == 1 && qRound(row.value("score", 0.0) * 10) == qRound(outTotal * 10);
            });
        }),
            qPrintable(rankings.left(600)));
    }

    // A finalist fires while the controller is down: the resumed final counts the shot its target kept,
    // and the sighters of the sighting stage the target also kept do not come back as late shots.
    void aShotFiredWhileTheControllerWasDownCountsAfterTheResume()
    {
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QCOMPARE(QCoro::waitFor(rig.session->startFinal(rig.final.id)), QString());
        rig.session->sendFinalsCommand(FinalsCommand::start);
        QVERIFY(rig.lanesIn({ 4 }, training::MatchPhase::sighting));
        rig.fire(4, 9.5);
        // The sighter has to be on the lane before the match begins, or the target would hold
        // nothing that could wrongly come back later.
        QVERIFY(test::waitUntil([&rig] { return rig.controller->lanes().getLane(4)->sightingShots.size() == 1; }));
        rig.clock->advance(300);
        rig.session->sendFinalsCommand(FinalsCommand::beginShooting);
        // The target keeps its shots as match shots once it fires in the match.
        QVERIFY(test::waitUntil([&rig] {
            // The lane manager and the competition session each hold a phase for the lane, and
            // both must say match before the next shots are fired.
            return rig.controller->lanes().getLane(4)->phase == training::MatchPhase::match
                && tarvex::test::registry().lookup<CompSession>()->lanePhases().value(4) == QLatin1String("MATCH");
        }));
        QVERIFY(rig.fireArmed());
        QVERIFY(rig.fireArmed());
        rig.settle();
        // Down: the target keeps the shot it fires in the open window.
        const double r = radiusFor(10.9);
        // The shot goes only into the target's own record. Its 10.9 differs from the 9.5 sighter,
        // so the score tells which of the two was counted.
        rig.targets.at(4)->recordBlackBoxShot(r, 0.0);
        for (int lane = 1; lane <= kFinalists; ++lane) {
            rig.controller->lanes().startLaneSession(lane, training::MatchPhase::sighting);
        }
        rig.restartSession();
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QCOMPARE(QCoro::waitFor(rig.session->resumeFinal(rig.final.id)), QString());
        // Two shots before the restart and one recovered make 3. The lane would show 4 if the
        // sighter had been counted too.
        QVERIFY(test::waitUntil([&rig] { return rig.shotsOf(4) == 3; }));
        QCOMPARE(qRound(rig.state().entryOnLane(4)->shots.last().s * 10), 109);
        // Lane 3 recorded nothing while the controller was down, so its count must stay at 2.
        QCOMPARE(rig.shotsOf(3), 2);
        rig.settle();
        // A sighter taken for a late shot would show here as a flagged row or below as a notice,
        // even though the lane's count looked right.
        QCOMPARE(rig.db(QStringLiteral("SELECT COUNT(*) FROM finals_shots WHERE flagged = 1")), QStringLiteral("0"));
        QVERIFY(!rig.session->lateShotNotice().has_value());
        // The lane goes on with its next live shot.
        QVERIFY(rig.lanesIn({ 4 }, training::MatchPhase::match));
        // While the intake holds back live shots for the lane, a new one would not take the normal
        // path. Waiting for the release makes the fourth shot an ordinary live shot.
        QVERIFY(test::waitUntil([&rig] { return !rig.controller->shotIntake().holdsLiveShots(4); }));
        rig.fire(4, 10.0);
        QVERIFY(test::waitUntil([&rig] { return rig.shotsOf(4) == 4; }));
    }

    void endingsAreWrittenOnTheRange_data()
    {
        // The expected text is built from status, lock and missing snapshot. A final that was
        // ended is locked and an aborted one is not, but both must have lost the snapshot.
        QTest::addColumn<FinalsCommand>("command");
        QTest::addColumn<QString>("status");
        QTest::newRow("end final") << FinalsCommand::stop << "complete|1|1";
        QTest::newRow("abort") << FinalsCommand::abort << "aborted|0|1";
    }

    // An ended final can be neither resumed nor left running with nothing to resume.
    void endingsAreWrittenOnTheRange()
    {
        QFETCH(FinalsCommand, command);
        QFETCH(QString, status);
        RangeRig rig;
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        QVERIFY(intoSeriesOne(rig));
        QVERIFY(rig.fireArmed());
        rig.session->sendFinalsCommand(command);
        // Either ending must also take the targets out of match firing, although the window was
        // open after a single shot.
        QVERIFY(rig.lanesIn(activeLanes(rig.state()), training::MatchPhase::sighting));
        rig.settle();
        QCOMPARE(rig.db(QStringLiteral(
                     "SELECT status || '|' || isLocked || '|' || (snapshot IS NULL) FROM finals")),
            status);
        rig.restartSession();
        QVERIFY2(rig.ready, qPrintable(rig.failure));
        // The aborted final gets the same refusal as the completed one, though it is not locked.
        QCOMPARE(
            QCoro::waitFor(rig.session->resumeFinal(rig.final.id)), QStringLiteral("The final is finished."));
        // A refused resume must not leave the final half loaded in the new session.
        QVERIFY(!rig.session->isLoaded());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsRestartOnRange)
#include "tst_finals_restart_on_range.moc"
