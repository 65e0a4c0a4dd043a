/*
 * Runs practice matches against a fake target and checks how the controller keeps the target's
 * Black Box in step with the lane. A start opens a session and sends SET_COMP and COMP_PHASE, a
 * lost link leads to COMP_CHECK and, if counts differ, COMP_SHOTS, and a stop or a full match
 * closes the session with COMP_END. How that close went is stored in the preferences under the
 * target's key and decides whether the next start sends COMP_CLEAR. Commands reach the target
 * asynchronously, so the tests wait for a received line or a signal before they compare.
 */
#include "controller_fixture.h"
#include "range/controller/lane_commands.h"
#include "target/target_black_box.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;

namespace
{

// The limits are short so that unanswered commands run out quickly, yet in proportion: the relay
// wait spans three retry intervals (120 against 40 ms), and shot records get twice the time of a
// plain reply (300 against 150 ms).
ControllerTiming practiceTiming()
{
    ControllerTiming timing = fastControllerTiming();
    timing.relay.retryMs = 40;
    timing.relay.awaitLimitMs = 120;
    timing.blackBox.replyMs = 150;
    timing.blackBox.shotsReplyMs = 300;
    return timing;
}

// A target that keeps a Black Box of a practice match; COMP_END is answered only when asked to.
void answerPractice(FakeTarget& target, bool endAnswered)
{
    target.setReply(QStringLiteral("SET_COMP"), Json { { "ACK", "SET_COMP" }, { "OK", true } });
    target.setReply(QStringLiteral("COMP_PHASE"), Json { { "ACK", "COMP_PHASE" } });
    // SYNCED true says that the counts agree, so no COMP_SHOTS request follows. Tests that want a
    // recovery replace this reply.
    target.setReply(QStringLiteral("COMP_CHECK"), Json { { "ACK", "COMP_CHECK" }, { "SYNCED", true } });
    target.setReply(QStringLiteral("COMP_CLEAR"), Json { { "ACK", "COMP_CLEAR" }, { "OK", true } });
    // An empty optional stands for silence: the target gets the command but sends nothing back,
    // and the controller has to wait until its limit runs out. The explicit std::optional gives
    // both branches of the conditional a common type.
    target.setReply(QStringLiteral("COMP_END"),
        endAnswered ? std::optional<Json>(Json { { "ACK", "COMP_END" }, { "OK", true } }) : std::nullopt);
}

// Finds commands by the presence of a key, in the order the target received them. Parsing runs
// without exceptions, so a line that is not JSON becomes a discarded value and fails the
// is_object() test instead of ending the run.
QList<Json> commandsWith(const FakeTarget& target, const char* key)
{
    QList<Json> out;
    for (const QString& line : target.receivedLines()) {
        const Json command = Json::parse(line.toStdString(), nullptr, false);
        if (command.is_object() && command.contains(key)) {
            out.append(command);
        }
    }
    return out;
}

// Reports only that the start ran to its end. Whether a lane display acknowledged it is held in
// the result's value, which is not looked at here.
bool startLane(ControllerFixture& f, int lane, MatchPhase phase = MatchPhase::sighting)
{
    return run(f.controller->laneCommands().startLaneWithAck(lane, phase))->done;
}

// Closing the Black Box goes on after this returns, so a test that needs the outcome also waits
// for practiceEnded.
bool stopLane(ControllerFixture& f, int lane)
{
    return run(f.controller->laneCommands().stopLaneWithAck(lane))->done;
}

// Lane 3's practice match under way on target: registered, started, its phase told to the target.
bool startPracticeMatch(ControllerFixture& f, FakeTarget& target)
{
    // The order matters: the lane needs its target before it is configured, and the replies must
    // be in place before the start, which makes the controller send the practice commands at once.
    if (!f.registerTarget(target, QStringLiteral("Lane 03"))) {
        return false;
    }
    answerPractice(target, true);
    f.lanes.configureLane(3, laneShooter(3), EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
    // The start can finish before the target has read what was sent with it. Waiting for
    // COMP_PHASE means callers can read the opening commands straight away.
    return startLane(f, 3)
        && tarvex::test::waitUntil([&] { return !commandsWith(target, "COMP_PHASE").isEmpty(); });
}

} // namespace

class tst_PracticeBlackBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPracticeMatchKeepsItsBlackBoxOnTheTarget()
    {
        ControllerFixture f(practiceTiming());
        FakeTarget& target = f.addTarget(3, 43);
        QVERIFY(startPracticeMatch(f, target));

        // The session is looked up by lane number, but its label is the target's MAC address, the
        // same value from which the preference key is made in theLastCloseDecidesTheNextWipe.
        tarvex::target::TargetBlackBoxLink* session = f.controller->practiceBlackBoxes().session(3);
        QVERIFY(session != nullptr);
        QCOMPARE(session->blackBox().name(), QStringLiteral("PracBlackBox L3"));
        QVERIFY(session->armed());
        QCOMPARE(session->label(), laneMacFor(3));
        // value(0) gives a null Json when nothing was received, instead of reading past the end of
        // the list.
        const Json setComp = commandsWith(target, "SET_COMP").value(0);
        QCOMPARE(
            QString::fromStdString(setComp["COMP_NAME"].get<std::string>()), QStringLiteral("60 Shot Match"));
        QCOMPARE(QString::fromStdString(setComp["LEVEL"].get<std::string>()), QStringLiteral("PRACTICE"));
        QCOMPARE(QString::fromStdString(setComp["NAME"].get<std::string>()), QStringLiteral("Shooter 3"));
        // Only the prefix with the lane number is checked, because the rest of the id is not known
        // to the test.
        QVERIFY(QString::fromStdString(setComp["COMP_ID"].get<std::string>())
                    .startsWith(QStringLiteral("prac-3-")));
        // Practice has no relay, and the field carries the lane number instead: 3 for lane 3.
        QCOMPARE(setComp["RELAY"].get<int>(), 3);
        QCOMPARE(QString::fromStdString(
                     commandsWith(target, "COMP_PHASE").value(0)["COMP_PHASE"].get<std::string>()),
            QStringLiteral("SIGHTER"));

        // A shot the target re-sends from its Black Box lands on the lane as any other.
        target.sendJson(Json { { "CS",
            Json {
                { "N", 1 }, { "X", 1.25 }, { "Y", -0.5 }, { "SI", 1 }, { "TS", qint64(1765000000000) } } } });
        // SI 1 marks the shot as a sighter, so it has to be counted in sightingShots and not among
        // the match shots.
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(3)->sightingShots.size() == 1; }));

        // Skipping the sighters: no display answers, the lane goes to match and so does its target.
        tarvex::test::LogCapture log;
        // done and value are separate: the call completes, but its value is false because nobody
        // acknowledged it. value_or(true) makes a missing value fail the check as well.
        const auto skipped = run(f.controller->skipSightingOnLane(3));
        QVERIFY(skipped->done);
        QVERIFY(!skipped->value.value_or(true));
        QCOMPARE(f.lanes.getLane(3)->phase, MatchPhase::match);
        QVERIFY(
            log.contains(QStringLiteral("[ControllerService] No ACK from lane 3, changing phase anyway")));
        QVERIFY(
            log.contains(QStringLiteral("[ControllerService] Skipped sighting for lane 3 (ACKed: false)")));
        // The target now holds two phase commands, SIGHTER from the start and MATCH from the skip,
        // so the new one is at index 1.
        QVERIFY(tarvex::test::waitUntil([&] { return commandsWith(target, "COMP_PHASE").size() == 2; }));
        QCOMPARE(QString::fromStdString(
                     commandsWith(target, "COMP_PHASE").value(1)["COMP_PHASE"].get<std::string>()),
            QStringLiteral("MATCH"));
    }

    void onlyFortyAndSixtyShotPracticeGetsOne_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("competition");
        QTest::addColumn<bool>("opened");
        // The session type travels as an int through the test table and is cast back when the lane
        // is configured. The 60 shot practice case is not repeated here, as the test above already
        // opens a session for it.
        QTest::newRow("match40") << int(SessionType::match40) << false << true;
        QTest::newRow("unlimited") << int(SessionType::unlimited) << false << false;
        QTest::newRow("finals") << int(SessionType::finals) << false << false;
        // The type alone does not decide: match60 opens a session in practice but none while a
        // competition context is loaded.
        QTest::newRow("match60 in a competition") << int(SessionType::match60) << true << false;
    }
    void onlyFortyAndSixtyShotPracticeGetsOne()
    {
        QFETCH(int, type);
        QFETCH(bool, competition);
        QFETCH(bool, opened);
        ControllerFixture f(practiceTiming());
        FakeTarget& target = f.addTarget(2, 42);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 02")));
        answerPractice(target, true);
        if (competition) {
            // The context must be loaded before the lane starts, since the start is where the
            // session is opened or left out.
            f.controller->setCompetitionContext(competitionRelayOn({ 2 }));
        }
        f.lanes.configureLane(
            2, laneShooter(2), EventType::airPistol10m, static_cast<SessionType>(type), RuleSet::issf, true);
        QVERIFY(startLane(f, 2));
        QCOMPARE(f.controller->practiceBlackBoxes().hasSession(2), opened);
        // The start is answered at once; the target reads what came with it a moment later.
        if (opened) {
            QVERIFY(tarvex::test::waitUntil([&] { return !commandsWith(target, "SET_COMP").isEmpty(); }));
        } else {
            // Absence can only be shown by giving a command time to arrive. Checking at once would
            // pass even if SET_COMP were still on its way.
            tarvex::test::spinFor(100);
            QVERIFY(commandsWith(target, "SET_COMP").isEmpty());
        }
    }

    // Whether the target's last practice match ended clean decides whether the next one wipes it.
    void theLastCloseDecidesTheNextWipe_data()
    {
        QTest::addColumn<bool>("endAnswered");
        QTest::newRow("COMP_END acknowledged") << true;
        QTest::newRow("COMP_END unanswered") << false;
    }
    void theLastCloseDecidesTheNextWipe()
    {
        QFETCH(bool, endAnswered);
        ControllerFixture f(practiceTiming());
        FakeTarget& target = f.addTarget(1, 41);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 01")));
        answerPractice(target, endAnswered);
        f.lanes.configureLane(
            1, laneShooter(1), EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        // The spy is created before the match starts so that no close can be missed. It is kept
        // for both matches, which is why the second wait asks for 2 signals.
        QSignalSpy ended(&f.controller->practiceBlackBoxes(), &PracticeBlackBoxes::practiceEnded);
        // The key is made from the target's MAC address, not the lane number, so the stored result
        // belongs to the target.
        const QString key = tarvex::target::TargetBlackBoxLink::preferenceKey(laneMacFor(1));

        QVERIFY(startLane(f, 1));
        QVERIFY(tarvex::test::waitUntil([&] { return !commandsWith(target, "COMP_PHASE").isEmpty(); }));
        QVERIFY2(commandsWith(target, "COMP_CLEAR").isEmpty(), "the first practice match ever wipes nothing");
        QVERIFY(stopLane(f, 1));
        // The session is gone from the lane as soon as the stop returns, while the exchange with
        // the target may still be running. The signal marks its end.
        QVERIFY(!f.controller->practiceBlackBoxes().hasSession(1));
        QVERIFY(tarvex::test::waitForSignals(ended, 1, 3000));
        // The second argument of the signal tells whether the close was clean, which here depends
        // only on COMP_END being answered.
        QCOMPARE(ended.first().at(1).toBool(), endAnswered);
        QVERIFY(f.preferences.contains(key));
        // The default is the opposite of the expected value, so a missing entry cannot pass as a
        // correct one.
        QCOMPARE(f.preferences.getBool(key, !endAnswered), endAnswered);
        QCOMPARE(commandsWith(target, "COMP_CHECK").size(), 1);

        // Lines of the first match are dropped. Otherwise the wait for COMP_PHASE below would be
        // met by the old command, and the COMP_CLEAR count would cover both matches.
        target.clearReceived();
        // The second match gets its COMP_END answered in both rows, so any difference comes from
        // how the first one closed.
        answerPractice(target, true);
        QVERIFY(startLane(f, 1));
        QVERIFY(tarvex::test::waitUntil([&] { return !commandsWith(target, "COMP_PHASE").isEmpty(); }));
        // After a clean close the next start wipes the target once. After an unclean one it sends
        // no COMP_CLEAR, so the shots still held there are kept.
        QCOMPARE(commandsWith(target, "COMP_CLEAR").size(), endAnswered ? 1 : 0);
        QVERIFY(stopLane(f, 1));
        QVERIFY(tarvex::test::waitForSignals(ended, 2, 3000));
        // A clean end after an unclean one does not make the target clean again.
        QCOMPARE(f.preferences.getBool(key, true), endAnswered);
    }

    // A practice lane whose target dropped and came back has the target's count checked against the
    // lane's shots; what the target sends back is logged as a Black Box sync, nothing when the
    // counts agree.
    void aReconnectedTargetIsCheckedAgainstItsBlackBox_data()
    {
        QTest::addColumn<bool>("synced");
        QTest::addColumn<int>("recovered");
        QTest::newRow("counts agree") << true << 0;
        QTest::newRow("two sighters held on the target") << false << 2;
    }
    void aReconnectedTargetIsCheckedAgainstItsBlackBox()
    {
        QFETCH(bool, synced);
        QFETCH(int, recovered);
        ControllerTiming timing = practiceTiming();
        // The 2 s tick, scaled down.
        timing.links.autoReconnectIntervalMs = 150;
        ControllerFixture f(timing);
        FakeTarget& target = f.addTarget(3, 43);
        QVERIFY(startPracticeMatch(f, target));
        // Earlier checks are counted first, because the reconnect is recognised by one more
        // COMP_CHECK than before.
        const qsizetype checksBefore = commandsWith(target, "COMP_CHECK").size();
        // While the link is down the target keeps counting the shots it cannot deliver.
        if (!synced) {
            // The lane holds no shots, while the target now reports 0 match shots and 2 sighters.
            // That difference is what makes the controller ask for the records.
            target.setReply(QStringLiteral("COMP_CHECK"),
                Json { { "ACK", "COMP_CHECK" }, { "SYNCED", false }, { "ESP_MATCH", 0 },
                    { "ESP_SIGHT", recovered } });
            target.setReply(
                QStringLiteral("COMP_SHOTS"), Json { { "ACK", "COMP_SHOTS" }, { "SENT", recovered } });
        }

        tarvex::test::LogCapture log;
        target.closeClient();
        // The drop has to be seen before waiting for the return. Otherwise the second wait could
        // pass on the old connection that has not been noticed as closed.
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes.getLane(3)->connected; }));
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(3)->connected; }, 5000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return commandsWith(target, "COMP_CHECK").size() > checksBefore; }, 5000));
        const Json check = commandsWith(target, "COMP_CHECK").last();
        // COMP_CHECK carries the lane's own counts. Nothing was fired in this test, so both are 0
        // in either row.
        QCOMPARE(check["MATCH"].get<int>(), 0);
        QCOMPARE(check["SIGHT"].get<int>(), 0);
        // Collects the sync events afresh on each call, so it can be used both while waiting and
        // for the final checks.
        const auto syncEvents = [&f] {
            QList<OpsEvent> found;
            for (const OpsEvent& event : f.opsLog.allOpsEvents()) {
                if (event.type == OpsEventType::shotSynced) {
                    found.append(event);
                }
            }
            return found;
        };
        if (recovered == 0) {
            // 400 ms is longer than either Black Box reply limit (150 and 300 ms), which leaves
            // time for an unwanted request or sync event to show up.
            tarvex::test::spinFor(400);
            QVERIFY(syncEvents().isEmpty());
            QCOMPARE(commandsWith(target, "COMP_SHOTS").size(), 0);
            QCOMPARE(f.opsLog.logFigures().shotsRecovered, 0);
            return;
        }
        QVERIFY(tarvex::test::waitUntil([&] { return !syncEvents().isEmpty(); }, 5000));
        // Both recovered shots are reported in a single event. The count in its message and the
        // log figures must agree on 2.
        QCOMPARE(syncEvents().size(), 1);
        QCOMPARE(syncEvents().first().message, QStringLiteral("BlackBox sync: 2 shots recovered"));
        QCOMPARE(syncEvents().first().lane, std::optional<int>(3));
        QCOMPARE(f.opsLog.logFigures().shotsRecovered, recovered);
        QVERIFY(log.contains(QStringLiteral("[ControllerService] Black Box recovered 2 shots on lane 3")));
        QCOMPARE(commandsWith(target, "COMP_SHOTS").size(), 1);
    }

    // A practice lane whose target came back holds every shot the target fired exactly once, in firing
    // order, sighters and match shots each in their place: those fired while the link was down, those
    // that arrive live while the target is being admitted or while its records are asked for, and
    // those of a link that drops again while the records come.
    void aReconnectedLaneHoldsEveryShotOnceInFiringOrder_data()
    {
        QTest::addColumn<QString>("live");
        QTest::newRow("only shots fired while down") << QString();
        QTest::newRow("live shots while the target is admitted") << QStringLiteral("ECHO");
        QTest::newRow("live shots while the records are asked for") << QStringLiteral("COMP_SHOTS");
        QTest::newRow("the link drops while the records come") << QStringLiteral("drop");
    }
    void aReconnectedLaneHoldsEveryShotOnceInFiringOrder()
    {
        QFETCH(QString, live);
        ControllerTiming timing = practiceTiming();
        timing.links.autoReconnectIntervalMs = 150;
        // Longer limits than in the other tests, because here the records really arrive one after
        // another, in one row with a gap between them, and must not be cut off by a timeout.
        timing.blackBox.replyMs = 1000;
        timing.blackBox.shotsReplyMs = 3000;
        ControllerFixture f(timing);
        FakeTarget& target = f.addTarget(3, 43);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 03")));
        // In this mode the fake target keeps its own record of the shots and its phase, in place
        // of the fixed replies of answerPractice. That record is what the lane is compared with at
        // the end.
        target.setBlackBoxMode();
        f.lanes.configureLane(
            3, laneShooter(3), EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        QVERIFY(startLane(f, 3));
        QVERIFY(tarvex::test::waitUntil([&] {
            return target.compPhase() == QStringLiteral("SIGHTER")
                && !commandsWith(target, "COMP_PHASE").isEmpty();
        }));
        // Each shot gets its own x, growing by 0.01 (1.01, 1.02 and so on). A list of x values
        // therefore shows a missing shot, a double one and a wrong order alike.
        double next = 1.0;
        const auto fire = [&](int count) {
            for (int i = 0; i < count; ++i) {
                next += 0.01;
                target.sendShot(next, 0.5);
            }
        };
        const auto laneHolds = [&](qsizetype sighters, qsizetype match) {
            const LaneState* lane = f.lanes.lanePointer(3);
            return lane->sightingShots.size() == sighters && lane->matchShots.size() == match;
        };
        fire(2);
        // Each group must have landed before the phase changes or the link is cut, so it is known
        // which shots the lane held beforehand.
        QVERIFY(tarvex::test::waitUntil([&] { return laneHolds(2, 0); }));
        QVERIFY(run(f.controller->skipSightingOnLane(3))->done);
        QVERIFY(tarvex::test::waitUntil([&] { return target.compPhase() == QStringLiteral("MATCH"); }));
        fire(2);
        QVERIFY(tarvex::test::waitUntil([&] { return laneHolds(2, 2); }));

        // New connections are refused before the link is closed. With a reconnect interval of 150
        // ms the controller could otherwise be back before the four shots are fired.
        target.refuseConnections(true);
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes.getLane(3)->connected; }));
        // These four match shots exist only in the target's record, as there is no link to carry
        // them.
        fire(4);
        // Counts the COMP_SHOTS requests. The drop row uses it to tell the first recovery from the
        // one after the second drop.
        int asked = 0;
        if (live == QStringLiteral("drop")) {
            target.setRecordGapMs(40);
        }
        // The handler is connected while connections are still refused, so it sees the very first
        // line of the new connection.
        connect(&target, &FakeTarget::lineReceived, &target, [&](const QString& line) {
            const Json command = Json::parse(line.toStdString(), nullptr, false);
            if (!command.is_object()) {
                return;
            }
            // The admission after the drop brings a live shot too.
            if (command.contains("ECHO")
                && (live == QStringLiteral("ECHO") || (live == QStringLiteral("drop") && asked == 1))) {
                // In the ECHO row live shots come with every admission. In the drop row they come
                // only once the first request was made, that is, on the admission after the second
                // cut.
                fire(2);
            }
            // In the COMP_SHOTS row the two new shots are fired when the request arrives, so they
            // can reach the lane live and also be part of the record. They must still be held
            // once.
            if (command.contains("COMP_SHOTS")) {
                ++asked;
                if (live == QStringLiteral("COMP_SHOTS")) {
                    fire(2);
                }
                // Only the first request is cut. With 40 ms between records, a cut after 60 ms
                // comes before all four missing shots can be through, and the next request is left
                // to finish.
                if (live == QStringLiteral("drop") && asked == 1) {
                    // Cut after the first records.
                    QTimer::singleShot(60, &target, [&] { target.closeClient(); });
                }
            }
        });
        target.refuseConnections(false);

        const auto firedOfKind = [&](bool sighters) {
            QList<double> xs;
            for (const FakeTarget::BlackBoxShot& shot : target.blackBoxShots()) {
                if (shot.sighter == sighters) {
                    xs.append(shot.x);
                }
            }
            return xs;
        };
        // The lane is fetched again on each call, so the list reflects its shots at that moment.
        const auto laneXs = [&](bool sighters) {
            const LaneState* lane = f.lanes.lanePointer(3);
            QList<double> xs;
            for (const tarvex::training::Shot& shot : sighters ? lane->sightingShots : lane->matchShots) {
                xs.append(shot.x);
            }
            return xs;
        };
        // Being connected is not enough, as the lane may show that before its records were asked
        // for. Waiting for a request makes sure the recovery has begun.
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes.getLane(3)->connected && asked >= 1; }, 5000));
        QVERIFY(tarvex::test::waitUntil(
            [&] {
                // The comparison is "at least", not "equal", so surplus shots also end the wait
                // and are then reported by the exact comparison below instead of as a timeout.
                return laneXs(false).size() >= firedOfKind(false).size() && f.lanes.getLane(3)->connected;
            },
            8000));
        // Time for a second copy of any shot to land.
        tarvex::test::spinFor(400);
        // The lists are compared whole, so number, order and kind must all match. A recovered
        // match shot filed as a sighter would fail both lines.
        QCOMPARE(laneXs(true), firedOfKind(true));
        QCOMPARE(laneXs(false), firedOfKind(false));
        QCOMPARE(firedOfKind(true).size(), 2);
        // Two match shots before the drop and four during it make 6. The rows with live shots add
        // more, hence a lower bound.
        QVERIFY(firedOfKind(false).size() >= 6);
    }

    void theShotLimitClosesTheSession()
    {
        ControllerFixture f(practiceTiming());
        FakeTarget& target = f.addTarget(4, 44);
        QVERIFY(f.registerTarget(target, QStringLiteral("Lane 04")));
        answerPractice(target, true);
        f.lanes.configureLane(
            4, laneShooter(4), EventType::airRifle10m, SessionType::match40, RuleSet::issf, true);
        // A training session for 40 shots is opened besides the lane's own configuration. The lane
        // starts directly in the match phase, so every shot sent counts towards the limit.
        f.openTrainingSession(4, EventType::airRifle10m, tarvex::training::MatchMode::match40);
        QVERIFY(startLane(f, 4, MatchPhase::match));
        QVERIFY(tarvex::test::waitUntil([&] { return !commandsWith(target, "COMP_PHASE").isEmpty(); }));
        QSignalSpy ended(&f.controller->practiceBlackBoxes(), &PracticeBlackBoxes::practiceEnded);
        QByteArray bytes;
        for (int i = 0; i < 40; ++i) {
            // Each shot is one JSON line ending in a newline. Positions repeat after 35 shots, so
            // shot 35 lies where shot 0 did, and only the time, 1 ms later for each shot, sets
            // them apart.
            bytes += QByteArray::fromStdString(Json {
                         { "x", (i % 7) * 0.4 }, { "y", (i % 5) * 0.3 }, { "ts", qint64(1765000000000) + i } }
                                                   .dump())
                + '\n';
        }
        // All 40 lines are handed over in one piece, so the receiver has to split them by itself
        // and still count each one.
        target.sendRaw(bytes);
        // Nobody stops the lane here: the 40th match shot has to end the session and close the
        // Black Box on its own.
        QVERIFY(tarvex::test::waitForSignals(ended, 1, 5000));
        QVERIFY(!f.controller->practiceBlackBoxes().hasSession(4));
        const Json check = commandsWith(target, "COMP_CHECK").value(0);
        // The check sent at the close must already include the last shot, 40 and not 39.
        QCOMPARE(check["MATCH"].get<int>(), 40);
        QCOMPARE(check["SIGHT"].get<int>(), 0);
        QCOMPARE(commandsWith(target, "COMP_END").size(), 1);
        // SESSION_STOP COMPLETED went to the lane display through the target.
        const QList<Json> stops = relayLinesOf(target, QStringLiteral("SESSION_STOP"));
        QVERIFY(!stops.isEmpty());
        QCOMPARE(QString::fromStdString(stops.first()["data"]["reason"].get<std::string>()),
            QStringLiteral("COMPLETED"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PracticeBlackBox)
#include "tst_practice_black_box.moc"
