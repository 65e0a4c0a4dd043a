/*
 * Drives a LaneManager through its public calls and checks what comes out: the LaneState read back
 * by getLane(), journal entries, callbacks, signals and log lines. A lane has to be registered
 * before it can be configured, and a session started before it has series to fill, so most tests
 * go through configured() and then startLaneSession(). Shots enter by addShot(), which drops
 * repeats, adds to the totals and fills the series; voiding and restoring build the series anew.
 * Journals, spies and listeners are attached after the set-up, so that they record just the step
 * under test.
 */
#include "range/controller/lane_manager.h"
#include "range/controller/lane_series.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::Json;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;
using tarvex::training::Shot;

namespace
{

// Keeps journal entries in memory in the order they arrive, so that a test can count them and read
// their fields.
class RecordingJournal : public LaneJournalSink
{
public:
    qint64 appendJournal(Json entry) override
    {
        entries.push_back(std::move(entry));
        // The number returned is the count after the push, so the first entry gets 1 and numbers
        // rise without gaps.
        return static_cast<qint64>(entries.size());
    }
    qint64 appendJournalText(int, const char*, std::string open) override
    {
        // The text arrives as a JSON object without its closing brace. Adding the brace makes it
        // parseable, and both ways of journaling end up in the same vector. Text that already had
        // its brace would make the parse throw.
        return appendJournal(Json::parse(open + '}'));
    }
    std::vector<Json> entries;
};

// The time is given in microseconds but cut to whole milliseconds by integer division:
// 1700000000000400 and 1700000000000000 yield the same timestamp, 1700000000001200 the next one.
// Tests that want distinct shots must therefore step by at least 1000.
Shot shotAt(qint64 micros, double x, double y, int score = 10, double decimal = 10.3)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = decimal;
    // Qt keeps milliseconds; the lane compares at millisecond resolution.
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(micros / 1000);
    return shot;
}

tarvex::players::Player shooter(const QString& name)
{
    tarvex::players::Player player;
    player.name = name;
    return player;
}

// Leaves the lane connected and with a full configuration. The order matters: addOrUpdateLane()
// drops the session type, so calling it after configureLane() would undo part of the
// configuration. The address is what makes a newly added lane count as connected.
void configured(LaneManager& lanes, int lane, SessionType type, EventType event = EventType::airRifle10m)
{
    lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane));
    lanes.configureLane(lane, shooter(QStringLiteral("Anna")), event, type, RuleSet::issf, true);
}

// Counts the match shots per series; sighting shots sit in a separate list of the series and are
// left out. Series still waiting for shots show up as 0, so the result also tells how many series
// exist.
QList<int> seriesSizes(const LaneState& lane)
{
    QList<int> sizes;
    for (const SeriesPtr& series : lane.series) {
        sizes.append(static_cast<int>(series->shots.size()));
    }
    return sizes;
}

} // namespace

class tst_LaneManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both ends of the range are valid, so 0 and 500 are stored while their outer neighbours -1
    // and 501 are not.
    void laneNumbersOutsideTheRangeAreRefused_data()
    {
        QTest::addColumn<int>("lane");
        QTest::addColumn<bool>("stored");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("500") << 500 << true;
        QTest::newRow("501") << 501 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void laneNumbersOutsideTheRangeAreRefused()
    {
        QFETCH(int, lane);
        QFETCH(bool, stored);
        // The capture has to exist before the call whose warning it is to see.
        tarvex::test::LogCapture log;
        LaneManager lanes;
        QCOMPARE(lanes.addOrUpdateLane(lane), stored);
        QCOMPARE(lanes.hasLane(lane), stored);
        // The warning with the valid range is expected exactly when the lane is refused; an
        // accepted number must not log it.
        QCOMPARE(log.contains(QStringLiteral("(valid: 0-500)")), !stored);
    }

    void addOrUpdateDropsTheSessionTypeAndKeepsShooter()
    {
        LaneManager lanes;
        configured(lanes, 3, SessionType::match60);
        QCOMPARE(lanes.getConfiguredLanes().size(), 1);
        // Called again without an address, this keeps the shooter, the event and the connection of
        // the existing lane. Losing the session type alone is enough for the lane to stop counting
        // as configured.
        QVERIFY(lanes.addOrUpdateLane(3));
        const LaneState lane = *lanes.getLane(3);
        QCOMPARE(lane.shooter->name, QStringLiteral("Anna"));
        QCOMPARE(lane.eventType, std::optional(EventType::airRifle10m));
        QVERIFY(!lane.sessionType);
        QVERIFY(lane.connected);
        QCOMPARE(lanes.getConfiguredLanes().size(), 0);
        // A new lane added without an address starts out disconnected, in contrast to lane 3,
        // which got its address in configured().
        lanes.addOrUpdateLane(9);
        QVERIFY(!lanes.getLane(9)->connected);
    }

    // Asking for decimal scoring is not enough to get it. With type 2 (match60) the request holds
    // for air rifle under rule set 0 (issf), but is turned down for rule set 1 and for air pistol.
    // Type 3 (finals) goes the other way: decimals are stored although integers were asked for.
    void decimalRuleOfConfiguring_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ruleSet");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<bool>("stored");
        QTest::newRow("air rifle issf") << int(EventType::airRifle10m) << 2 << 0 << true << true;
        QTest::newRow("air rifle nr") << int(EventType::airRifle10m) << 2 << 1 << true << false;
        QTest::newRow("air pistol issf") << int(EventType::airPistol10m) << 2 << 0 << true << false;
        QTest::newRow("finals integers asked") << int(EventType::airPistol10m) << 3 << 1 << false << true;
    }
    void decimalRuleOfConfiguring()
    {
        QFETCH(int, event);
        QFETCH(int, type);
        QFETCH(int, ruleSet);
        QFETCH(bool, requested);
        LaneManager lanes;
        lanes.addOrUpdateLane(1);
        lanes.configureLane(1, shooter(QStringLiteral("Ben")), static_cast<EventType>(event),
            static_cast<SessionType>(type), static_cast<RuleSet>(ruleSet), requested);
        QTEST(lanes.getLane(1)->useDecimal, "stored");
    }

    // The age is worked out for the date passed in, not for today, which keeps the results stable.
    void shooterFromCompetitionPlayer()
    {
        CompPlayer noBirthday;
        noBirthday.id = QStringLiteral("c1");
        noBirthday.name = QStringLiteral("Chen");
        const auto first
            = LaneManager::shooterFromPlayer(noBirthday, QStringLiteral("4321"), QDate(2026, 6, 10));
        // Without a date of birth the age falls back to 25.
        QCOMPARE(first.age, 25);
        QCOMPARE(first.pin, QStringLiteral("4321"));
        QCOMPARE(first.id, QStringLiteral("c1"));
        CompPlayer born = noBirthday;
        // Born on 11 June 2000, the player is still 25 on 10 June 2026, one day before the
        // birthday. That equals the fallback value, so it takes the next case, where the birthday
        // itself gives 26, to show that the date of birth is used.
        born.dob = QDateTime(QDate(2000, 6, 11), QTime(0, 0));
        QCOMPARE(LaneManager::shooterFromPlayer(born, {}, QDate(2026, 6, 10)).age, 25);
        born.dob = QDateTime(QDate(2000, 6, 10), QTime(0, 0));
        QCOMPARE(LaneManager::shooterFromPlayer(born, {}, QDate(2026, 6, 10)).age, 26);
    }

    // Durations are in seconds. A session started in preparation gets the match time of 4500 s,
    // just as one started in match does; sighting has its own 900 s. Type -1 stands for a lane
    // that was never configured: it can still be started and gets six series, but no phase time.
    void startingASessionSetsSeriesAndPhaseTime_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("series");
        QTest::addColumn<qint64>("duration");
        QTest::newRow("match40 sighting") << 1 << int(MatchPhase::sighting) << 4 << qint64(900);
        QTest::newRow("match60 preparation") << 2 << int(MatchPhase::preparation) << 6 << qint64(4500);
        QTest::newRow("match60 match") << 2 << int(MatchPhase::match) << 6 << qint64(4500);
        QTest::newRow("no session type") << -1 << int(MatchPhase::sighting) << 6 << qint64(0);
    }
    void startingASessionSetsSeriesAndPhaseTime()
    {
        QFETCH(int, type);
        QFETCH(int, phase);
        LaneManager lanes;
        if (type >= 0) {
            configured(lanes, 2, static_cast<SessionType>(type));
        } else {
            lanes.addOrUpdateLane(2);
        }
        lanes.startLaneSession(2, static_cast<MatchPhase>(phase));
        const LaneState lane = *lanes.getLane(2);
        QTEST(static_cast<int>(lane.series.size()), "series");
        // The lane keeps its phase time in microseconds, hence the division before comparing with
        // the column of seconds.
        QTEST(lane.phaseDuration / 1000000, "duration");
        QVERIFY(lane.isSessionActive);
    }

    void phaseChangesToPreparationOrCompleteAreUntimed()
    {
        LaneManager lanes;
        configured(lanes, 2, SessionType::match60);
        lanes.startLaneSession(2, MatchPhase::sighting);
        lanes.changeLanePhase(2, MatchPhase::match);
        QCOMPARE(lanes.getLane(2)->phaseDuration, qint64(4500) * 1000000);
        // Moving a running session into preparation wipes the 4500 s it had for the match.
        // Starting a session directly in preparation behaves differently and does set a time.
        lanes.changeLanePhase(2, MatchPhase::preparation);
        QCOMPARE(lanes.getLane(2)->phaseDuration, qint64(0));
    }

    // A new session leaves the end time of the one before in place; only its own completion moves it.
    void aNewSessionKeepsTheEndOfTheLastOne()
    {
        LaneManager lanes;
        configured(lanes, 2, SessionType::match60);
        // The start is passed in rather than read from the clock, so the two sessions can be told
        // apart by their start values 1000 and 2000.
        lanes.startLaneSession(2, MatchPhase::sighting, qint64(1000));
        lanes.completeLaneSession(2);
        const std::optional<qint64> ended = lanes.getLane(2)->sessionEndedAt;
        QVERIFY(ended);
        lanes.startLaneSession(2, MatchPhase::sighting, qint64(2000));
        const LaneState lane = *lanes.getLane(2);
        // A set end time therefore does not mean that the lane is idle: here it stands next to
        // isSessionActive being true. Code that wants to know whether a session runs must look at
        // the flag.
        QCOMPARE(lane.sessionEndedAt, ended);
        QCOMPARE(lane.sessionStartedAt, std::optional<qint64>(2000));
        QCOMPARE(lane.timerStartedAt, std::optional<qint64>(2000));
        QVERIFY(lane.isSessionActive);
    }

    void restoringTheClock_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    // A restored clock is stored in one of two ways. A running lane gets a start time moved back
    // by the elapsed 125 s and nothing accumulated; a paused lane gets a start time of now and the
    // 125 s as accumulated time. Either way elapsedTime() must give the 125 s back, and filling in
    // both at once would count them twice.
    void restoringTheClock()
    {
        QFETCH(bool, paused);
        tarvex::test::LogCapture log;
        LaneManager lanes;
        configured(lanes, 3, SessionType::match60);
        lanes.startLaneSession(3, MatchPhase::sighting);
        // Taken while the lane is in sighting (900 s for match60), so that it differs from the
        // 4500 s a change into match would set.
        const qint64 duration = lanes.getLane(3)->phaseDuration;
        const qint64 elapsed = qint64(125) * 1000000;
        // The manager reads the clock itself while restoring. Reading it just before and just
        // after gives the limits between which its value must lie.
        const qint64 before = nowMicros();
        lanes.restoreLaneTimer(3, elapsed, MatchPhase::match, paused);
        const qint64 after = nowMicros();
        const LaneState lane = *lanes.getLane(3);
        QCOMPARE(lane.phase, MatchPhase::match);
        QCOMPARE(lane.isPaused, paused);
        // The phase time is the restored session's own: restoring does not re-time it.
        QCOMPARE(lane.phaseDuration, duration);
        QCOMPARE(lane.accumulatedElapsed, paused ? elapsed : qint64(0));
        const qint64 startedAt = *lane.timerStartedAt;
        // How far the stored start lies before the moment of restoring: 125 s for a running lane,
        // nothing for a paused one.
        const qint64 shift = paused ? 0 : elapsed;
        QVERIFY(startedAt >= before - shift && startedAt <= after - shift);
        QVERIFY(lane.elapsedTime(after) >= elapsed);
        // A running clock may have gained at most the time between the two readings; a paused one
        // must show exactly the elapsed time.
        QVERIFY(lane.elapsedTime(after) <= elapsed + (paused ? 0 : after - before));
        QVERIFY(log.contains(QStringLiteral("[LaneManager] Timer restored on lane 3: match, 125s, paused=%1")
                                 .arg(paused ? QStringLiteral("true") : QStringLiteral("false"))));
    }

    // Connecting keeps what the handshake proved; losing the link forgets it.
    void settingConnectedKeepsIdentificationOnlyWhileConnected()
    {
        LaneManager lanes;
        configured(lanes, 6, SessionType::match60);
        // updateLane() hands over the current state and stores the one returned. Fields that are
        // not set in LaneChanges keep their value, so nothing else of the lane changes here.
        lanes.updateLane(6, [](const LaneState& s) {
            LaneChanges c;
            c.targetIdentified = true;
            c.statusMessage = QStringLiteral("ok");
            return s.with(c);
        });
        // The lane was already connected, so this repeated report must not throw the
        // identification away.
        lanes.setLaneConnected(6, true);
        QVERIFY(lanes.getLane(6)->targetIdentified);
        lanes.setLaneConnected(6, false);
        QVERIFY(!lanes.getLane(6)->connected);
        QVERIFY(!lanes.getLane(6)->targetIdentified);
        // Losing the link resets the identification but leaves the last status message to be
        // shown.
        QCOMPARE(lanes.getLane(6)->statusMessage, std::optional<QString>(QStringLiteral("ok")));
        lanes.setLaneConnected(6, true);
        QVERIFY(lanes.getLane(6)->connected);
        // Reconnecting does not bring the identification back; it has to be set again.
        QVERIFY(!lanes.getLane(6)->targetIdentified);
    }

    // An unknown lane must not be created on the way, nor leave a trace in the journal that a
    // later replay would find. The one sign of the call is the log line.
    void missingLaneOperationsJournalAndCallBackNothing()
    {
        tarvex::test::LogCapture log;
        LaneManager lanes;
        RecordingJournal journal;
        lanes.setJournal(&journal);
        int phases = 0;
        lanes.setOnPhase([&phases](int, MatchPhase) { ++phases; });
        lanes.changeLanePhase(12, MatchPhase::match);
        lanes.startLaneSession(12);
        lanes.completeLaneSession(12);
        QVERIFY(journal.entries.empty());
        QCOMPARE(phases, 0);
        // One line for each of the three calls.
        QCOMPARE(log.count(QStringLiteral("[LaneManager] Lane 12 not found")), 3);
    }

    // Listeners may read the manager from inside their callback, so the order is part of the
    // contract. The new state is in place before anyone hears of it, and the phase callback comes
    // last, when the journal entry has already been written.
    void updatePathOrderSwapThenObservablesThenNotifyThenJournal()
    {
        LaneManager lanes;
        // Configured before the listeners are attached, so the order list starts with the session
        // start itself.
        configured(lanes, 5, SessionType::match60);
        RecordingJournal journal;
        lanes.setJournal(&journal);
        QStringList order;
        lanes.laneObservable(5)->addListener([&order](const LaneState& lane) {
            order.append(QStringLiteral("lane:") + QString::number(lane.isSessionActive));
        });
        lanes.activeLaneCount().addListener(
            [&order](int count) { order.append(QStringLiteral("active:%1").arg(count)); });
        connect(&lanes, &LaneManager::changed, this, [&order] { order.append(QStringLiteral("notify")); });
        lanes.setOnPhase([&order, &lanes, &journal](int lane, MatchPhase) {
            // Reads the lane back through the manager instead of relying on the arguments: this
            // shows that the stored state is the new one and how many journal entries exist at
            // that moment.
            order.append(QStringLiteral("callback:") + QString::number(lanes.getLane(lane)->isSessionActive)
                + QStringLiteral(":journal=") + QString::number(journal.entries.size()));
        });
        lanes.startLaneSession(5, MatchPhase::sighting);
        // Each 1 is a new value: the session flag is already true, one lane is active, and one
        // entry is in the journal when the callback runs.
        QCOMPARE(order, (QStringList { "lane:1", "active:1", "notify", "callback:1:journal=1" }));
        QCOMPARE(journal.entries.front()["type"].get<std::string>(), std::string("lane_phase"));
        QCOMPARE(journal.entries.front()["phase"].get<std::string>(), std::string("SIGHTING"));
    }

    void summaryCountsFollowTheLanes()
    {
        LaneManager lanes;
        // With no configured lane the answer is false, not true as for a plain "all of none".
        QVERIFY(!lanes.allConfiguredConnected().value());
        lanes.addOrUpdateLane(1, QStringLiteral("a"));
        QCOMPARE(lanes.connectedLaneCount().value(), 1);
        // Lane 1 is connected but not configured, so it raises the connected count and yet does
        // not make this true.
        QVERIFY(!lanes.allConfiguredConnected().value());
        configured(lanes, 2, SessionType::match60);
        QVERIFY(lanes.allConfiguredConnected().value());
        lanes.setLaneConnected(2, false);
        QVERIFY(!lanes.allConfiguredConnected().value());
        // The one still counted is lane 1; lane 2 has just lost its link.
        QCOMPARE(lanes.connectedLaneCount().value(), 1);
        // A lane without a link can still have an active session, and it is counted.
        lanes.startLaneSession(2);
        QCOMPARE(lanes.activeLaneCount().value(), 1);
        // Removing a lane in the middle of its session takes it out of the active count, and as
        // lane 1 was never configured, no configured lane is left.
        lanes.removeLane(2);
        QCOMPARE(lanes.activeLaneCount().value(), 0);
        QVERIFY(!lanes.allConfiguredConnected().value());
    }

    void rollbackOfMissingLanesNotifiesNobody()
    {
        LaneManager lanes;
        QSignalSpy changed(&lanes, &LaneManager::changed);
        lanes.rollbackShooterConfig({ 4, 5 });
        QCOMPARE(changed.count(), 0);
        configured(lanes, 4, SessionType::match60);
        configured(lanes, 5, SessionType::match60);
        // Configuring the two lanes has emitted signals of its own, which must not be counted
        // below.
        changed.clear();
        // One signal covers the whole batch instead of one per lane, and the unknown lane 6 is
        // passed over without stopping the rest.
        lanes.rollbackShooterConfig({ 4, 5, 6 });
        QCOMPARE(changed.count(), 1);
        QVERIFY(!lanes.getLane(4)->shooter);
        QVERIFY(lanes.getLane(4)->connected);
    }

    // Address and connection describe the link and survive; shooter, signal strength and
    // identification go. Identification is thus lost here although the link stays up.
    void clearKeepsOnlyTheLink()
    {
        LaneManager lanes;
        configured(lanes, 4, SessionType::match60);
        lanes.updateLane(4, [](const LaneState& s) {
            LaneChanges c;
            c.rssi = -60;
            c.targetIdentified = true;
            return s.with(c);
        });
        lanes.clearLaneConfig(4);
        const LaneState lane = *lanes.getLane(4);
        QVERIFY(!lane.shooter);
        QVERIFY(!lane.rssi);
        QVERIFY(!lane.targetIdentified);
        QVERIFY(lane.connected);
        QCOMPARE(lane.targetIp, std::optional<QString>(QStringLiteral("127.0.0.4")));
    }

    // Shot intake.

    void duplicatesAtMillisecondResolution_data()
    {
        QTest::addColumn<qint64>("secondMicros");
        QTest::addColumn<bool>("stored");
        QTest::newRow("0.4 ms later, same millisecond") << qint64(1700000000000400) << false;
        QTest::newRow("1.2 ms later") << qint64(1700000000001200) << true;
    }
    void duplicatesAtMillisecondResolution()
    {
        QFETCH(qint64, secondMicros);
        QFETCH(bool, stored);
        tarvex::test::LogCapture log;
        // The two shots share position and score and differ at most in their time, so the
        // timestamp alone decides whether the second counts as a repeat.
        LaneManager lanes;
        configured(lanes, 1, SessionType::match60);
        lanes.startLaneSession(1, MatchPhase::match);
        // Attached after the session start, so the entries counted are those of the shots.
        RecordingJournal journal;
        lanes.setJournal(&journal);
        int callbacks = 0;
        lanes.setOnShot([&callbacks](int, const Shot&, bool) { ++callbacks; });
        QVERIFY(lanes.addShot(1, shotAt(1700000000000000, 1.25, -0.5)));
        const LaneState before = *lanes.getLane(1);
        QCOMPARE(lanes.addShot(1, shotAt(secondMicros, 1.25, -0.5)), stored);
        const LaneState after = *lanes.getLane(1);
        // A repeat has to be dropped before any effect: no second callback, journal entry, count
        // or score. When it is kept, two shots of 10.3 make 20.6.
        QCOMPARE(callbacks, stored ? 2 : 1);
        QCOMPARE(static_cast<int>(journal.entries.size()), stored ? 2 : 1);
        QCOMPARE(after.matchShotCount, stored ? qint64(2) : qint64(1));
        QCOMPARE(after.totalScore, stored ? 20.6 : before.totalScore);
        QCOMPARE(
            log.contains(QStringLiteral("[LaneManager] Dedup: skipping duplicate shot on lane 1")), !stored);
    }

    // Shots that come out of time order (a target's late answer, a resumed lane) are still each
    // kept once, and so after an override gives the list a new version.
    void duplicatesOutOfTimeOrderAreSkipped_data()
    {
        // Whether a shot is new depends on everything held so far, not just on the latest one. In
        // "back and forth" 9, 3 and 6 are new, 3 is known, 1 is new, then 9, 6 and 1 are known and
        // 4 is new, which leaves five shots.
        QTest::addColumn<QList<qint64>>("millis");
        QTest::addColumn<QList<bool>>("stored");
        QTest::newRow("in order, then earlier ones again")
            << QList<qint64> { 5, 6, 7, 5, 7, 6 } << QList<bool> { true, true, true, false, false, false };
        QTest::newRow("back and forth")
            << QList<qint64> { 9, 3, 6, 3, 1, 9, 6, 1, 4 }
            << QList<bool> { true, true, true, false, true, false, false, false, true };
        QTest::newRow("the same millisecond again at once")
            << QList<qint64> { 2, 2, 1, 1, 3, 3 } << QList<bool> { true, false, true, false, true, false };
    }
    void duplicatesOutOfTimeOrderAreSkipped()
    {
        QFETCH(QList<qint64>, millis);
        QFETCH(QList<bool>, stored);
        LaneManager lanes;
        configured(lanes, 1, SessionType::unlimited);
        lanes.startLaneSession(1, MatchPhase::match);
        // Position and time both follow from ms, so the same number rebuilds an identical shot: 5
        // gives x = 1.25, and 6 gives 1.5.
        const auto shot = [](qint64 ms) { return shotAt((1700000000000 + ms) * 1000, 0.25 * double(ms), -0.5); };
        int kept = 0;
        for (qsizetype i = 0; i < millis.size(); ++i) {
            QCOMPARE(lanes.addShot(1, shot(millis[i])), stored[i]);
            kept += stored[i] ? 1 : 0;
        }
        QCOMPARE(lanes.getLane(1)->matchShotCount, qint64(kept));
        // An override makes a new version of the list; every shot it holds is still known.
        QVERIFY(lanes.overrideShot(1, 0, shot(millis[0])));
        for (const qint64 ms : millis) {
            QVERIFY(!lanes.addShot(1, shot(ms)));
        }
        // A new time must still be accepted after the override, so that refusing everything would
        // not pass.
        QVERIFY(lanes.addShot(1, shot(100)));
        QCOMPARE(lanes.getLane(1)->matchShotCount, qint64(kept + 1));
    }

    // Repeats are looked for within the sighting shots or within the match shots, not across them.
    // The last argument picks the list.
    void sameShotAsSightingAndMatchIsKeptInBoth()
    {
        LaneManager lanes;
        configured(lanes, 1, SessionType::match60);
        lanes.startLaneSession(1, MatchPhase::sighting);
        const Shot shot = shotAt(1700000000000000, 0.5, 0.5);
        QVERIFY(lanes.addShot(1, shot, true));
        QVERIFY(lanes.addShot(1, shot, false));
        const LaneState lane = *lanes.getLane(1);
        QCOMPARE(lane.sightingShots.size(), std::size_t(1));
        QCOMPARE(lane.matchShots.size(), std::size_t(1));
        // A sighting shot is held twice, in the lane's own list and in the current series, and the
        // two must agree.
        QCOMPARE(lane.series.at(0)->sightingShots.size(), 1);
    }

    // No session has been started, so there is no series to put the shot into. It is stored on the
    // lane all the same, and sighting shots leave total and count at zero.
    void sightingShotWithoutSeriesAndWithoutTotals()
    {
        LaneManager lanes;
        configured(lanes, 1, SessionType::match60);
        QVERIFY(lanes.addShot(1, shotAt(1700000000000000, 0.5, 0.5), true));
        const LaneState lane = *lanes.getLane(1);
        QCOMPARE(lane.sightingShots.size(), std::size_t(1));
        QVERIFY(lane.series.empty());
        QCOMPARE(lane.totalScore, 0.0);
        QCOMPARE(lane.matchShotCount, qint64(0));
        QVERIFY(!lanes.addShot(77, shotAt(1700000000000000, 0.5, 0.5)));
    }

    // A full series moves the current index on at once: after ten shots it is already 1, with
    // nothing in that series yet. After sixty all six starting series are full, so an empty
    // seventh is added and the index is 6. Finals take two series of five and then twos: 14 shots
    // make 5, 5, 2, 2. The 25 m event uses fives.
    void seriesFilling_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("shots");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("current");
        QTest::newRow("10 m, ten shots")
            << 2 << int(EventType::airRifle10m) << 10 << QList<int> { 10, 0, 0, 0, 0, 0 } << 1;
        QTest::newRow("10 m, eleven shots")
            << 2 << int(EventType::airRifle10m) << 11 << QList<int> { 10, 1, 0, 0, 0, 0 } << 1;
        QTest::newRow("10 m, sixty shots")
            << 2 << int(EventType::airRifle10m) << 60 << QList<int> { 10, 10, 10, 10, 10, 10, 0 } << 6;
        QTest::newRow("finals fives then twos")
            << 3 << int(EventType::airRifle10m) << 14 << QList<int> { 5, 5, 2, 2, 0, 0, 0, 0, 0 } << 4;
        QTest::newRow("25 m fives") << 0 << int(EventType::sportsPistol25m) << 12
                                    << QList<int> { 5, 5, 2, 0, 0, 0 } << 2;
    }
    void seriesFilling()
    {
        QFETCH(int, type);
        QFETCH(int, event);
        QFETCH(int, shots);
        LaneManager lanes;
        configured(lanes, 1, static_cast<SessionType>(type), static_cast<EventType>(event));
        lanes.startLaneSession(1, MatchPhase::match);
        double expected = 0.0;
        for (int i = 0; i < shots; ++i) {
            // Runs from 9.0 to 10.8 in tenths and then starts over, giving integer scores of 9 and
            // 10 from the truncation below.
            const double decimal = 9.0 + (i % 19) / 10.0;
            expected += decimal;
            // Shots are one second apart, so none is taken for a repeat.
            QVERIFY(lanes.addShot(
                1, shotAt(1700000000000000 + i * 1000000, i * 0.1, 0.2, int(decimal), decimal)));
        }
        const LaneState lane = *lanes.getLane(1);
        QTEST(seriesSizes(lane), "sizes");
        QTEST(static_cast<int>(lane.currentSeriesIndex), "current");
        // The running total equals a full re-sum in list order, to the last bit.
        QCOMPARE(lane.totalScore, expected);
        QCOMPARE(lane.matchShotCount, qint64(shots));
    }

    void emptySeriesAfterAFullLastOne()
    {
        LaneManager lanes;
        configured(lanes, 1, SessionType::match60);
        lanes.startLaneSession(1, MatchPhase::match);
        lanes.updateLane(1, [](const LaneState& s) {
            LaneChanges c;
            // Swaps the six starting series for a single one, so that ten shots are enough to fill
            // the last series there is.
            c.series = emptySeries(1);
            return s.with(c);
        });
        for (int i = 0; i < 10; ++i) {
            lanes.addShot(1, shotAt(1700000000000000 + i * 1000000, i * 0.1, 0.2));
        }
        QCOMPARE(seriesSizes(*lanes.getLane(1)), (QList<int> { 10, 0 }));
    }

    // Taking out a shot shifts all later ones forward, so the series are cut anew from the
    // remaining list: 11 shots make 10 and 1. The empty series prepared at the start are not put
    // back.
    void voidingAMatchShotRebuildsTheSeries()
    {
        LaneManager lanes;
        configured(lanes, 1, SessionType::match60);
        lanes.startLaneSession(1, MatchPhase::match);
        for (int i = 0; i < 12; ++i) {
            lanes.addShot(1, shotAt(1700000000000000 + i * 1000000, i * 0.1, 0.2, 10, 10.0 + i / 10.0));
        }
        RecordingJournal journal;
        lanes.setJournal(&journal);
        // Twelve shots have the indexes 0 to 11, so 12 is just past the end: nothing is removed
        // and nothing journaled.
        QCOMPARE(lanes.voidMatchShot(1, 12), std::nullopt);
        QVERIFY(journal.entries.empty());
        QCOMPARE(lanes.voidMatchShot(1, 3), std::optional(3));
        const LaneState lane = *lanes.getLane(1);
        QCOMPARE(seriesSizes(lane), (QList<int> { 10, 1 }));
        QCOMPARE(lane.currentSeriesIndex, qint64(1));
        QCOMPARE(lane.matchShotCount, qint64(11));
        QCOMPARE(journal.entries.front()["kind"].get<std::string>(), std::string("violation"));
        QCOMPARE(journal.entries.front()["shot_index"].get<int>(), 3);
        // The voided shot's key is gone: the same shot may come again.
        QVERIFY(lanes.addShot(1, shotAt(1700000000000000 + 3 * 1000000, 0.30000000000000004, 0.2)));
        // The shot held was stored with 10.4 while this copy carries the default 10.3, and it is
        // still a repeat: the decimal score plays no part in the comparison.
        QVERIFY(!lanes.addShot(1, shotAt(1700000000000000 + 4 * 1000000, 0.4, 0.2)));
    }

    void voidingTheLastSightingShot()
    {
        LaneManager lanes;
        configured(lanes, 1, SessionType::finals);
        lanes.startLaneSession(1, MatchPhase::sighting);
        // With no shot to take back the result is empty, not an index or an error.
        QCOMPARE(lanes.voidLastShot(1, true), std::nullopt);
        lanes.addShot(1, shotAt(1700000000000000, 0.1, 0.1), true);
        lanes.addShot(1, shotAt(1700000001000000, 0.2, 0.1), true);
        // Returns the index the removed shot had, here 1 for the second of two. The copy in the
        // series has to go with it, as checked below.
        QCOMPARE(lanes.voidLastShot(1, true), std::optional(1));
        const LaneState lane = *lanes.getLane(1);
        QCOMPARE(lane.sightingShots.size(), std::size_t(1));
        QCOMPARE(lane.series.at(0)->sightingShots.size(), 1);
    }

    // Series are built from the restored shots alone, without the six a fresh match60 session
    // starts with. Twenty shots fill two series and open an empty third; no shots still leave one
    // empty series, so that index 0 refers to something.
    void restoringRebuildsSeries_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("current");
        QTest::newRow("twenty") << 20 << QList<int> { 10, 10, 0 } << 2;
        QTest::newRow("none") << 0 << QList<int> { 0 } << 0;
    }
    void restoringRebuildsSeries()
    {
        QFETCH(int, shots);
        LaneManager lanes;
        configured(lanes, 1, SessionType::match60);
        QList<Shot> match;
        for (int i = 0; i < shots; ++i) {
            match.append(shotAt(1700000000000000 + i * 1000000, i * 0.1, 0.2));
        }
        lanes.restoreLaneState(1, match, {});
        const LaneState lane = *lanes.getLane(1);
        QTEST(seriesSizes(lane), "sizes");
        QTEST(static_cast<int>(lane.currentSeriesIndex), "current");
        QCOMPARE(lane.matchShotCount, qint64(shots));
        QCOMPARE(
            lane.totalScore, 10.3 * 0 + [&] {
                // Adds up in list order, as floating-point rounding depends on the order of the
                // additions.
                double t = 0.0;
                for (const Shot& s : match) {
                    t += s.decimalScore;
                }
                return t;
            }());
        // Restored shots count as held: a copy is a duplicate.
        if (shots > 0) {
            // An empty list has no front(), which is why the case without shots is left out.
            QVERIFY(!lanes.addShot(1, match.front()));
        }
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_LaneManager)
#include "tst_lane_manager.moc"
