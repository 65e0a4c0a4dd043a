/*
 * Exercises a live competition session end to end against fake targets, from loading a relay
 * through phases, shots, late entries and finals to teardown. A test builds its own fixture,
 * attaches fake targets to lanes and sets how they answer before it calls the session, because the
 * load talks to them straight away. Results are then read from several sides: the commands a
 * target received, the lane state, the controller's context and relay clock, and the database
 * rows. The session works asynchronously, so a test waits for a condition before it reads state
 * that arrives later. Waits for acknowledgements are kept per target and command, and several
 * tests below rest on that.
 */
#include "range/controller/tests/comp_session_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

#include <QtTest>

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

// How a fake target reacts to SET_COMP. The three failing kinds are kept apart because the session
// reports them differently: busy carries an error text of its own, refuse carries none, and silent
// sends nothing, so the session has to time out.
enum class Answer { accept, busy, refuse, silent };

// Has to run before the relay is loaded, since it only changes how the target treats a later
// SET_COMP. Accept changes nothing because it is what the fake target does by default.
void answerWith(FakeTarget& target, Answer answer)
{
    switch (answer) {
    case Answer::accept:
        break;
    case Answer::busy:
        target.setSetCompAnswer(FakeTarget::SetCompAnswer::refuseWithError, QStringLiteral("busy"));
        break;
    case Answer::refuse:
        target.setSetCompAnswer(FakeTarget::SetCompAnswer::refuse);
        break;
    case Answer::silent:
        // A delay of -1 means that the answer never comes, so a wait for it ends only by timeout,
        // eviction or teardown of the session.
        target.setCommandDelay(QStringLiteral("SET_COMP"), -1);
        break;
    }
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row with a new fixture, so nothing carries over between
// rows.
class tst_CompSession : public QObject
{
    Q_OBJECT

private slots:
    // One lane accepts, one reports busy and one stays silent. A partial success still makes the
    // relay active: the accepting lane goes live, and the other two are listed as failures with
    // their reasons.
    void loadsRelayLiveOnlyWhereTheTargetAccepted()
    {
        CompSessionFixture f;
        f.competition.name = QStringLiteral("National Air Weapons Championships 2026!");
        // Guards the test's own data. The name must be longer than 32 characters, or the check of
        // the shortened COMP_NAME below would also pass with no shortening at all.
        QCOMPARE(f.competition.name.size(), 40);
        // The relay shoots 40 shots; one lane's own event 60: the clock is armed for 60.
        f.event.matchType = MatchMode::match40;
        FakeTarget& ok = f.blackBoxTarget(1, 2);
        FakeTarget& busy = f.blackBoxTarget(2, 3);
        FakeTarget& silent = f.blackBoxTarget(3, 4);
        answerWith(busy, Answer::busy);
        answerWith(silent, Answer::silent);
        // The second argument is the bib number, which must come back as BIB 41 in lane 1's
        // SET_COMP.
        const QList<Assignment> relay { f.entrant(1, 41), f.entrant(2), f.entrant(3) };
        comp::CompEvent sixty = f.event;
        sixty.id = QStringLiteral("sixty");
        sixty.matchType = MatchMode::match60;

        // The map gives single players an event that replaces the relay's, keyed by player id; p2
        // is the entrant on lane 2.
        const RelayLoadResult result = f.load(relay, { { QStringLiteral("p2"), sixty } });

        QCOMPARE(result.liveLanes, QList<int> { 1 });
        QCOMPARE(result.failures.size(), 2);
        // A target's own error text is passed on unchanged, while a target that says nothing gets
        // the session's fixed text.
        QCOMPARE(result.failures.value(2), QStringLiteral("busy"));
        QCOMPARE(result.failures.value(3), QStringLiteral("No ACK from target"));
        // The longest event in the relay decides, even though the lane that brought it refused its
        // configuration. Lane 1 shoots 40 shots and still runs under a clock armed for 60.
        QCOMPARE(f.controller().relayClock().sessionType(), std::optional<SessionType>(SessionType::match60));
        QVERIFY(f.controller().relayClock().isArmed());
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM relays WHERE id = '%1'").arg(f.relay.id)),
            QStringLiteral("active"));
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM player_assignments WHERE laneNumber = 1")),
            QStringLiteral("shooting"));
        QVERIFY(f.controller().competitionContext().active);
        QVERIFY(f.session->isPeriodicSyncRunning());

        const QList<Json> setComp = ok.receivedCommands(QStringLiteral("SET_COMP"));
        QCOMPARE(setComp.size(), 1);
        // The first 32 of the 40 characters are sent, so the target gets "National Air Weapons
        // Championshi".
        QCOMPARE(setComp[0]["COMP_NAME"].get<std::string>(), f.competition.name.left(32).toStdString());
        QCOMPARE(setComp[0]["BIB"].get<int>(), 41);
        QCOMPARE(setComp[0]["LEVEL"].get<std::string>(), std::string("NATIONAL"));
        // Lane 1 is configured from the relay's own event, so neither the 60-shot clock nor lane
        // 2's event changes what its target is told.
        QCOMPARE(setComp[0]["EVENT"].get<std::string>(), std::string("AR40"));
        QCOMPARE(ok.receivedCommands(QStringLiteral("PAPER_TIME")).value(0).value("PAPER_TIME", 0), 150);
        QCOMPARE(ok.compPhase(), QStringLiteral("SIGHTER"));
        QCOMPARE(f.session->lanePhases().value(1), QStringLiteral("SIGHTER"));
        const std::optional<LaneState> lane1 = f.lanes().getLane(1);
        QVERIFY(lane1 && lane1->isConfigured());
        // The lane keeps its own session type, match40, beside the relay clock's match60.
        QCOMPARE(lane1->sessionType, std::optional<SessionType>(SessionType::match40));
        // A refusing lane is not configured and not sent its phase.
        QVERIFY(!f.lanes().getLane(2)->isConfigured());
        QVERIFY(busy.receivedCommands(QStringLiteral("COMP_PHASE")).isEmpty());
    }

    // Five lanes fail for five different reasons. With nothing live, the load must undo all it had
    // set up, or the range would show a running relay that no one is shooting.
    void rollsBackWhenNoLaneWentLive()
    {
        CompSessionFixture f;
        answerWith(f.blackBoxTarget(1, 2), Answer::busy);
        answerWith(f.blackBoxTarget(2, 3), Answer::refuse);
        answerWith(f.blackBoxTarget(3, 4), Answer::silent);
        // Keeps the lane but points at a player id that is not in the database, so the lookup
        // fails for this lane.
        Assignment unknown = f.entrant(5);
        unknown.playerId = QStringLiteral("nobody");
        // Lane 5 is known to the lane manager but has no fake target here. The reason expected for
        // it is still the missing player.
        f.lanes().addOrUpdateLane(5, QStringLiteral("127.0.0.9:10901"));
        const QList<Assignment> relay { f.entrant(1), f.entrant(2), f.entrant(3), f.entrant(4), unknown };
        tarvex::test::LogCapture log;

        const RelayLoadResult result = f.load(relay);

        QVERIFY(result.liveLanes.isEmpty());
        // Lane 4 was given an entrant but no target, hence "Not connected". A refusal without a
        // text falls back to "SET_COMP rejected".
        const QMap<int, QString> expected { { 1, QStringLiteral("busy") },
            { 2, QStringLiteral("SET_COMP rejected") }, { 3, QStringLiteral("No ACK from target") },
            { 4, QStringLiteral("Not connected") }, { 5, QStringLiteral("Player not found") } };
        // Comparing the whole map also catches a lane reported twice over under another number or
        // left out, which checks of single entries would miss.
        QCOMPARE(result.failures, expected);
        QVERIFY(log.contains(QStringLiteral("[CompSession] No lane went live — rolling back relay load")));
        QVERIFY(!f.controller().competitionContext().active);
        QVERIFY(!f.controller().competitionContext().relay);
        QVERIFY(!f.controller().isSyncTimerRunning());
        QVERIFY(!f.session->isPeriodicSyncRunning());
        QVERIFY(!f.controller().relayClock().isArmed());
        // These three lanes have targets and got as far as SET_COMP. Their shooters must be gone
        // again, so that the next load finds the lanes free.
        for (int lane : { 1, 2, 3 }) {
            QVERIFY(!f.lanes().getLane(lane)->shooter);
        }
        // Back at pending, the relay can be loaded again.
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM relays WHERE id = '%1'").arg(f.relay.id)),
            QStringLiteral("pending"));
    }

    // An answer completes a wait when it comes from the same target and either names the awaited
    // command or carries a name that was never sent. A name that belongs to some other command is
    // taken as a late answer to that one and leaves the wait alone.
    void acknowledgementCompletesOnlyItsOwnWait_data()
    {
        QTest::addColumn<QString>("waiting");
        QTest::addColumn<QString>("ack");
        QTest::addColumn<bool>("fromOtherTarget");
        QTest::addColumn<bool>("completes");
        QTest::newRow("own command") << "COMP_END"
                                     << "COMP_END" << false << true;
        QTest::newRow("late paper time") << "COMP_END"
                                         << "PAPER_TIME" << false << false;
        QTest::newRow("late check") << "COMP_SHOTS"
                                    << "COMP_CHECK" << false << false;
        // COMP_COUNT is no command the session has sent, so it cannot be a late answer to
        // something else and is credited to the command that is waiting.
        QTest::newRow("name never sent") << "COMP_END"
                                         << "COMP_COUNT" << false << true;
        QTest::newRow("other target") << "COMP_END"
                                      << "COMP_END" << true << false;
    }

    // The target is silenced for the awaited command, so the only answer is the one the test hands
    // to handleTargetAck. That lets each row choose the name and the sender freely.
    void acknowledgementCompletesOnlyItsOwnWait()
    {
        QFETCH(QString, waiting);
        QFETCH(QString, ack);
        QFETCH(bool, fromOtherTarget);
        QFETCH(bool, completes);
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        FakeTarget& other = f.blackBoxTarget(2, 3);
        target.setCommandDelay(waiting, -1);
        const QString key = ControllerFixture::keyOf(target);
        const Json command { { waiting.toStdString(), 1 } };
        auto wait = start(f.session->waitForTargetAck(key, command, waiting));
        // The command must have reached the target first. Then the wait is surely registered, and
        // the reply below meets it rather than arriving too early.
        QVERIFY(tarvex::test::waitUntil([&] { return target.receivedCommands(waiting).size() == 1; }));

        const Json reply { { "ACK", ack.toStdString() }, { "OK", true } };
        f.session->handleTargetAck(fromOtherTarget ? ControllerFixture::keyOf(other) : key, reply);
        QCoreApplication::processEvents();

        // A pending wait is filed under the target key, a slash and the command name, so two
        // commands to one target can wait side by side.
        QCOMPARE(f.session->hasPendingWait(key + QLatin1Char('/') + waiting), !completes);
        if (completes) {
            QVERIFY(tarvex::test::waitUntil([&] { return wait->done; }));
            // Two optionals are nested here: the outer one is empty until the task has a result,
            // the inner one is empty when no answer came. Both are unwrapped with defaults, so a
            // missing answer shows up as an empty ACK name and fails the comparison.
            QCOMPARE(wait->value.value_or(std::nullopt).value_or(Json()).value("ACK", std::string()),
                ack.toStdString());
        } else {
            // The wrong answer was ignored, so the wait has to run into its own timeout, for which
            // two seconds leave ample room.
            QVERIFY(tarvex::test::waitUntil([&] { return wait->done; }, 2000));
            // The default is a filled value on purpose. Had the task ended without a result,
            // has_value() would be true and the check would fail, so it passes only for a real "no
            // answer".
            QVERIFY(!wait->value.value_or(Json()).has_value());
        }
    }

    // Commands answered one after the other (a Black Box sweep, a relay's start) get each answer as it
    // comes: a read round's spacing, which lets a busy range's shots share a commit, is not waited out
    // for each one. The round here waits a minute and the ACK wait half of it, so an answer left for
    // the round would be read only at the ACK wait's end.
    void awaitedAcksAreReadAsTheyCome()
    {
        ControllerTiming controllerTiming = fastControllerTiming();
        controllerTiming.links.readRoundMs = 60000;
        CompSessionTiming timing = fastCompTiming();
        // The test depends on the order of three times: 20 s for the guard, 30 s for the ACK wait,
        // 60 s for the read round. An answer held back for either of the longer two comes after
        // the guard has failed the test.
        timing.ackTimeoutMs = 30000;
        CompSessionFixture f(timing, controllerTiming);
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const QString key = ControllerFixture::keyOf(target);
        const QString name = QStringLiteral("COMP_CHECK");
        // Three in a row, since a single answer might be read promptly just because the link was
        // idle beforehand.
        for (int i = 0; i < 3; ++i) {
            const Json check { { "COMP_CHECK", 1 }, { "MATCH", 0 }, { "SIGHT", 0 } };
            auto wait = start(f.session->waitForTargetAck(key, check, name));
            // A guard: well inside the ACK wait, past anything a busy machine adds.
            QVERIFY2(tarvex::test::waitUntil([&] { return wait->done; }, 20000), qPrintable(QString::number(i)));
            QVERIFY(wait->value.value_or(std::nullopt).has_value());
        }
        // One command per wait shows that nothing was sent again, and no wait may be left behind
        // after its answer.
        QCOMPARE(target.receivedCommands(name).size(), 3);
        QCOMPARE(f.session->pendingWaitCount(), 0);
    }

    // Both waits share the key for this target and SET_COMP, and one key holds one waiter. The
    // newer wait takes the place, and the older one is completed at once so that its caller is not
    // left hanging.
    void secondWaitForTheSameCommandEvictsTheFirst()
    {
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        target.setCommandDelay(QStringLiteral("SET_COMP"), -1);
        const QString key = ControllerFixture::keyOf(target);
        const QString name = QStringLiteral("SET_COMP");
        const Json command { { "SET_COMP", 1 } };
        tarvex::test::LogCapture log;
        auto first = start(f.session->waitForTargetAck(key, command, name));
        auto second = start(f.session->waitForTargetAck(key, command, name));

        QVERIFY(tarvex::test::waitUntil([&] { return first->done; }, 200));
        // An evicted wait returns an empty JSON object, while a timeout returns no value. A caller
        // can therefore tell "replaced by a newer command" from "the target did not answer".
        QCOMPARE(first->value.value_or(std::nullopt), std::optional<Json>(Json::object()));
        // With the second wait still open, the first cannot have ended through the silence of the
        // target; it was the eviction.
        QVERIFY(!second->done);
        QVERIFY(log.contains(QStringLiteral("[CompSession] Evicted stale ACK waiter for ") + key
            + QStringLiteral("/SET_COMP")));
        // The target never answers, so the remaining wait times out in the normal way and clears
        // its entry.
        QVERIFY(tarvex::test::waitUntil([&] { return second->done; }));
        QVERIFY(!second->value.value_or(Json()).has_value());
        QVERIFY(log.contains(QStringLiteral("[CompSession] ACK timeout for SET_COMP from ") + key));
        QCOMPARE(f.session->pendingWaitCount(), 0);
    }

    // The target counts sighters and match shots in one sequence, whereas the database counts them
    // apart. N 13 is therefore stored as -3 when it is the third sighter and as 11 when it is the
    // eleventh match shot. Sighters take negative numbers and series 0; match shot 11 is the first
    // after a full series of ten, so it belongs to series 2.
    void blackBoxRecordIsNumberedFromTheLanesCountsAfterTheAdd_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<int>("shotNumber");
        QTest::addColumn<int>("series");
        QTest::addColumn<bool>("sighter");
        // The target numbers its two sighters 1 and 2 and its ten match shots 3 to 12.
        QTest::newRow("sighter after two")
            << Json { { "N", 13 }, { "X", 1.5 }, { "Y", 2.0 }, { "SI", 1 }, { "TS", 1700000000500 } } << -3
            << 0 << true;
        QTest::newRow("match shot eleven")
            << Json { { "N", 13 }, { "X", 0.5 }, { "Y", -1.0 }, { "SI", 0 }, { "TS", 1700000000600 } } << 11
            << 2 << false;
        // Without SI the record counts as a match shot, and without N its number still comes from
        // the lane's count.
        QTest::newRow("without number or time") << Json { { "X", 3.0 }, { "Y", 4.0 } } << 11 << 2 << false;
    }

    // Brings the lane to two sighters and ten match shots through the normal shot path, then feeds
    // one more shot as a stored record. The new number must follow from the lane's counts once the
    // shot has been added, not from N.
    void blackBoxRecordIsNumberedFromTheLanesCountsAfterTheAdd()
    {
        QFETCH(Json, record);
        QFETCH(int, shotNumber);
        QFETCH(int, series);
        QFETCH(bool, sighter);
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        f.lanes().startLaneSession(1, MatchPhase::sighting);
        target.sendShot(0.1, 0.2, Json { { "ts", 1700000000001 } });
        target.sendShot(0.3, 0.4, Json { { "ts", 1700000000002 } });
        // Both sighters have to be in before the phase changes, or a late one could be counted as
        // a match shot and shift all the expected numbers.
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes().getLane(1)->sightingShots.size() == 2; }));
        f.lanes().changeLanePhase(1, MatchPhase::match);
        for (int i = 0; i < 10; ++i) {
            target.sendShot(i * 0.1, 1.0, Json { { "ts", 1700000000100 + i } });
        }
        // The second argument selects sighters (true) or match shots (false). The test waits for
        // commits because the record is numbered after the ten shots before it.
        QVERIFY(tarvex::test::waitUntil([&] { return f.session->committedShotCount(1, false) == 10; }));
        const QString key = ControllerFixture::keyOf(target);

        f.session->handleCompShot(key, record);
        // Waiting for the count alone is not enough: the lane and the database are both read next,
        // so no commit may still be under way.
        QVERIFY(tarvex::test::waitUntil([&] {
            return f.session->committedShotCount(1, sighter) == (sighter ? 3 : 11)
                && f.base.controller->shotIntake().pendingCommits() == 0;
        }));

        const LaneState lane = *f.lanes().getLane(1);
        QCOMPARE(
            static_cast<int>(sighter ? lane.sightingShots.size() : lane.matchShots.size()), sighter ? 3 : 11);
        // Finds the row by the expected number and reads series and sighter flag as one string:
        // "0,1" for the sighter, "2,0" for either match shot.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT seriesNumber || ',' || isSighter FROM comp_shots WHERE assignmentId = %1 "
                     "AND shotNumber = %2")
                           .arg(*assignment.id)
                           .arg(shotNumber)),
            QStringLiteral("%1,%2").arg(series).arg(sighter ? 1 : 0));
        // A second copy of the record is the duplicate it is: by its number, or without one by where it hit.
        f.session->handleCompShot(key, record);
        // Two sighters, ten match shots and the one record make 13 rows, and the repeated record
        // must not add a fourteenth.
        const QString expected = QStringLiteral("13");
        QVERIFY(tarvex::test::waitUntil([&] {
            return f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE assignmentId = %1")
                             .arg(*assignment.id))
                == expected;
        }));
        // The count is 13 before the copy is dealt with, so the wait above can end at once. The
        // pause gives a wrongly accepted copy time to reach the database before the final count.
        QTest::qWait(50);
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE assignmentId = %1")
                           .arg(*assignment.id)),
            expected);
    }

    // An empty second column means that nothing may be sent. Lower case is accepted and sent in
    // capitals; a name that is no known phase is dropped.
    void phaseGoesToEveryShootingLane_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("sent");
        QTest::newRow("lower case") << "match"
                                    << "MATCH";
        QTest::newRow("sighter") << "SIGHTER"
                                 << "SIGHTER";
        QTest::newRow("invalid") << "final"
                                 << "";
    }

    // A phase set on the session goes to the targets and into the lane state alike, so the two
    // cannot drift apart.
    void phaseGoesToEveryShootingLane()
    {
        QFETCH(QString, phase);
        QFETCH(QString, sent);
        CompSessionFixture f;
        FakeTarget& one = f.blackBoxTarget(1, 2);
        FakeTarget& two = f.blackBoxTarget(2, 3);
        QCOMPARE(f.load({ f.entrant(1), f.entrant(2) }).liveLanes.size(), 2);
        // The load already sent each target a COMP_PHASE for sighting. Without clearing, the
        // counts below would include it.
        one.clearReceived();
        two.clearReceived();
        tarvex::test::LogCapture log;

        run(f.session->setTargetPhase(phase));

        for (FakeTarget* target : { &one, &two }) {
            const QList<Json> phases = target->receivedCommands(QStringLiteral("COMP_PHASE"));
            QCOMPARE(phases.size(), sent.isEmpty() ? 0 : 1);
            if (!sent.isEmpty()) {
                QCOMPARE(phases[0]["COMP_PHASE"].get<std::string>(), sent.toStdString());
            }
        }
        if (sent.isEmpty()) {
            // An unknown phase is logged and sent to no target.
            QVERIFY(log.contains(QStringLiteral("[CompSession] Invalid phase: final")));
        } else {
            QCOMPARE(f.session->lanePhases().value(2), sent);
            QCOMPARE(f.lanes().getLane(2)->phase,
                sent == QStringLiteral("MATCH") ? MatchPhase::match : MatchPhase::sighting);
        }
    }

    // A shooter who joins ten minutes into the match must not get ten extra minutes. The lane is
    // started as if it had begun with the relay clock, in the clock's phase.
    void lateShooterStartsBackDatedToTheRelayClock()
    {
        // The clock lambda holds this variable by reference. It is declared before the fixture so
        // that it outlives the controller that reads it.
        qint64 clockMs = 1700000000000;
        ControllerTiming timing = fastControllerTiming();
        timing.clockMs = [&clockMs] { return clockMs; };
        CompSessionFixture f(fastCompTiming(), timing);
        f.blackBoxTarget(1, 2);
        FakeTarget& late = f.blackBoxTarget(2, 3);
        QCOMPARE(f.load({ f.entrant(1) }).liveLanes, QList<int> { 1 });
        f.controller().relayClock().startRelayClock(SessionType::match60, MatchPhase::match);
        clockMs += 10 * 60 * 1000;
        const Assignment joining = f.entrant(2);
        // The entrant's assignment row is taken away again and only the player id is used, so the
        // row found at the end can only come from the late entry itself.
        f.db().remove(QStringLiteral("player_assignments"), QStringLiteral("id = ?"), { *joining.id });

        const auto added = run(f.session->addShooterToLiveRelay(EventType::airRifle10m, 2, joining.playerId));

        // The outer optional says that the task finished, the inner true that the shooter was
        // added.
        QCOMPARE(added->value, std::optional<bool>(true));
        const LaneState lane = *f.lanes().getLane(2);
        QVERIFY(lane.isSessionActive);
        QCOMPARE(lane.phase, MatchPhase::match);
        // The elapsed time is in microseconds. Ten minutes are 600 s, and the window from 599 to
        // 602 allows for rounding and for the time the test itself takes.
        const qint64 elapsedSeconds = lane.elapsedTime(nowMicros()) / 1000000;
        QVERIFY2(elapsedSeconds >= 599 && elapsedSeconds <= 602, qPrintable(QString::number(elapsedSeconds)));
        QCOMPARE(late.compPhase(), QStringLiteral("MATCH"));
        QVERIFY(f.controller().assignmentForLane(2).has_value());
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM player_assignments WHERE laneNumber = 2")),
            QStringLiteral("shooting"));
    }

    // The late entry fails at the target's refusal. No assignment may remain, since it would show
    // a shooter on a lane whose target was never configured.
    void lateShooterRefusedByTheTargetLeavesNoAssignment()
    {
        CompSessionFixture f;
        f.blackBoxTarget(1, 2);
        FakeTarget& late = f.blackBoxTarget(2, 3);
        QCOMPARE(f.load({ f.entrant(1) }).liveLanes, QList<int> { 1 });
        const Assignment joining = f.entrant(2);
        // Removed so that the count of zero at the end speaks for the failed call alone.
        f.db().remove(QStringLiteral("player_assignments"), QStringLiteral("id = ?"), { *joining.id });
        late.setSetCompAnswer(FakeTarget::SetCompAnswer::refuse);
        tarvex::test::LogCapture log;

        const auto added = run(f.session->addShooterToLiveRelay(EventType::airRifle10m, 2, joining.playerId));

        QCOMPARE(added->value, std::optional<bool>(false));
        QVERIFY(log.contains(QStringLiteral("[CompSession] addShooter: SET_COMP rejected on lane 2")));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM player_assignments WHERE laneNumber = 2")),
            QStringLiteral("0"));
        QVERIFY(!f.lanes().getLane(2)->isSessionActive);
    }

    // Only the player the relay assigned to the lane has an event in the competition to switch to;
    // someone else on the lane leaves the target's configuration as it is.
    void reassigningTheRelayShooterReconfiguresTheTarget_data()
    {
        QTest::addColumn<bool>("relayShooter");
        QTest::newRow("relay shooter") << true;
        QTest::newRow("another shooter") << false;
    }

    void reassigningTheRelayShooterReconfiguresTheTarget()
    {
        QFETCH(bool, relayShooter);
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        // Registers the same player for air pistol too. The session needs this event to build the
        // new SET_COMP.
        f.otherEvent(assignment.playerId, EventType::airPistol10m);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        tarvex::players::Player shooter;
        shooter.id = relayShooter ? assignment.playerId : QStringLiteral("walk-in");
        shooter.name = QStringLiteral("Shooter 1");

        // The change goes in through the controller, as an ordinary assignment. The session has to
        // notice it and reconfigure the target without being called directly.
        f.controller().assignShooterToLane(1, shooter, EventType::airPistol10m);

        // The load itself sent one SET_COMP, so a reconfigured target has seen two and an
        // untouched one still one.
        const int expectedSetComps = relayShooter ? 2 : 1;
        QVERIFY(tarvex::test::waitUntil(
            [&] { return target.receivedCommands(QStringLiteral("SET_COMP")).size() == expectedSetComps; },
            2000));
        // The lane takes the new event type in both cases; only what is sent to the target depends
        // on who the shooter is.
        QCOMPARE(f.lanes().getLane(1)->eventType, std::optional<EventType>(EventType::airPistol10m));
        if (relayShooter) {
            QCOMPARE(target.receivedCommands(QStringLiteral("SET_COMP")).last()["EVENT"].get<std::string>(),
                std::string("AP60"));
            // The lane's context changes only after an exchange with the target, so it is waited
            // for. The assignment row must then agree, or a later load would bring back air rifle.
            QVERIFY(tarvex::test::waitUntil([&] {
                return f.controller().getLaneContext(1).value_or(comp::CompEvent()).eventType
                    == EventType::airPistol10m;
            }));
            QCOMPARE(f.sql(QStringLiteral("SELECT eventType FROM player_assignments WHERE id = %1")
                               .arg(*assignment.id)),
                QStringLiteral("airPistol10m"));
        }
    }

    // In a relay grouped as air rifle, each shooter gets the event they are registered for, keyed
    // by player id. The rifle shooter gets the relay's event and the pistol shooter gets the
    // pistol event.
    void mixedWeaponShootersGetTheirRegisteredEvent()
    {
        CompSessionFixture f;
        const Assignment rifle = f.entrant(1);
        Assignment pistol = f.entrant(2);
        const comp::CompEvent ap = f.otherEvent(pistol.playerId, EventType::airPistol10m);
        pistol.eventType = EventType::airPistol10m;
        Assignment unregistered = f.entrant(3);
        // The player and the assignment stay; only the registration goes. Such a shooter is left
        // out of the result, which is why two events are expected for three assignments.
        f.db().remove(
            QStringLiteral("comp_registrations"), QStringLiteral("playerId = ?"), { unregistered.playerId });
        tarvex::test::LogCapture log;

        const auto resolved = run(f.session->resolveMixedWeapon(
            { rifle, pistol, unregistered }, f.competition.id, EventType::airRifle10m));

        const QHash<QString, comp::CompEvent> events
            = resolved->value.value_or(QHash<QString, comp::CompEvent>());
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.value(rifle.playerId).id, f.event.id);
        QCOMPARE(events.value(pistol.playerId).id, ap.id);
        QVERIFY(log.contains(QStringLiteral(
            "[CompSession] Lane 2: mixed-weapon shooter resolved to AP 10m (relay group is AR 10m)")));
    }

    // A final runs through the same load as a relay, as relay 1 of 1, with the finals session type
    // and the final's event code.
    void finalIsLoadedAsARelayOfItsFinalists()
    {
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        // Lane 2 has a working target, so only the missing entry can keep it from going live.
        f.blackBoxTarget(2, 3);
        const Assignment finalist = f.entrant(1);
        // Each finalist is a player id with a lane. The variable may be called final because C++
        // reserves that word only in certain declarations.
        FinalLoad final { f.competition.id, EventType::airRifle10m,
            { { finalist.playerId, 1 }, { QStringLiteral("not-entered"), 2 } } };

        const auto loaded = run(f.session->loadFinalIntoLanes(final));

        QCOMPARE(loaded->value.value_or(RelayLoadResult()).liveLanes, QList<int> { 1 });
        QCOMPARE(target.receivedCommands(QStringLiteral("SET_COMP")).value(0).value("EVENT", std::string()),
            std::string("AR24"));
        QCOMPARE(f.lanes().getLane(1)->sessionType, std::optional<SessionType>(SessionType::finals));
        QCOMPARE(f.controller().relayClock().sessionType(), std::optional<SessionType>(SessionType::finals));
        QCOMPARE(f.controller().competitionContext().relayCount, 1);
        QCOMPARE(f.controller().competitionContext().assignments.size(), 1);
        // With no entered finalist left, the load returns a result without live lanes.
        FinalLoad nobody { f.competition.id, EventType::airRifle10m,
            { { QStringLiteral("not-entered"), 2 } } };
        QVERIFY(run(f.session->loadFinalIntoLanes(nobody))
                    ->value.value_or(RelayLoadResult())
                    .liveLanes.isEmpty());
    }

    // The session puts a hook into the controller to receive acknowledgements. It must take the
    // hook out when it is destroyed, or the controller would call into an object that no longer
    // exists.
    void hookLivesAsLongAsTheSession()
    {
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        QVERIFY(f.controller().hasCompetitionAckHook());
        target.setCommandDelay(QStringLiteral("COMP_END"), -1);
        const Json end { { "COMP_END", 1 } };
        auto wait = start(
            f.session->waitForTargetAck(ControllerFixture::keyOf(target), end, QStringLiteral("COMP_END")));

        // Destroys the session while a wait is open. The wait has to end promptly and without a
        // value, so that its caller neither hangs nor mistakes the teardown for an answer.
        f.session.reset();

        QVERIFY(!f.controller().hasCompetitionAckHook());
        QVERIFY(tarvex::test::waitUntil([&] { return wait->done; }, 200));
        QVERIFY(!wait->value.value_or(Json()).has_value());
    }

    void recordFromAnUnknownTargetIsSkipped()
    {
        CompSessionFixture f;
        tarvex::test::LogCapture log;
        // Stored shot records (CS) arrive by the same entry point as acknowledgements. A key that
        // matches no lane gives no shooter to credit, so the record is logged and dropped.
        f.session->handleTargetAck(QStringLiteral("127.0.0.77:1"), Json { { "CS", Json { { "N", 1 } } } });
        QVERIFY(log.contains(QStringLiteral("[CompSession] CS from unknown IP 127.0.0.77:1 — skipping")));
    }
};

// Q_OBJECT sits in a class defined in this source file, so the moc output has to be included after
// the class.
TARVEX_TEST_GUILESS_MAIN(tst_CompSession)
#include "tst_comp_session.moc"
