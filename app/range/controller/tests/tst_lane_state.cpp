/*
 * Checks LaneState and its helpers on their own, without a manager: session rules, copying with
 * changes, the lists shared between versions, the clock, series arithmetic, labels and status.
 * States are mostly built by laneWithShots() and then altered field by field. Changes made through
 * with() yield a new state and leave the old one alone, which is why the lists must let old and
 * new versions share storage without disturbing each other. Clock methods take the current time as
 * an argument, so no test has to wait.
 */
#include "range/controller/lane_labels.h"
#include "range/controller/lane_state.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using tarvex::training::EventType;
using tarvex::training::MatchPhase;
using tarvex::training::Shot;

namespace
{

// Lane times are counted in microseconds.
constexpr qint64 kSecond = 1000000;

// The shot list and matchShotCount are separate fields that do not follow each other, so both are
// filled here. No session is active and no series exist. All shots are alike, so a test that cares
// which one it gets must alter one.
LaneState laneWithShots(SessionType type, int shots)
{
    LaneState lane = LaneState::forLane(4);
    lane.sessionType = type;
    lane.eventType = EventType::airRifle10m;
    std::vector<Shot> list;
    for (int i = 0; i < shots; ++i) {
        Shot shot;
        shot.decimalScore = 10.0;
        shot.score = 10;
        list.push_back(shot);
    }
    lane.matchShots = ShotList(list);
    lane.matchShotCount = shots;
    return lane;
}

} // namespace

class tst_LaneState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Times are in seconds, and a limit of -1 stands for none. Finals therefore have a match time
    // but no shot limit, while unlimited has a match time of a whole day.
    void sessionTypeTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("limit");
        QTest::addColumn<qint64>("sighting");
        QTest::addColumn<qint64>("match");
        QTest::addColumn<int>("series");
        QTest::newRow("unlimited") << 0 << "Unlimited" << -1 << qint64(0) << qint64(86400) << 6;
        QTest::newRow("match40") << 1 << "40-Shot" << 40 << qint64(900) << qint64(3000) << 4;
        QTest::newRow("match60") << 2 << "60-Shot" << 60 << qint64(900) << qint64(4500) << 6;
        QTest::newRow("finals") << 3 << "Finals" << -1 << qint64(300) << qint64(2700) << 9;
    }
    void sessionTypeTable()
    {
        QFETCH(int, type);
        const SessionTypeRules& rules = sessionTypeRules(static_cast<SessionType>(type));
        QTEST(rules.label, "label");
        QTEST(rules.shotLimit.value_or(-1), "limit");
        QTEST(static_cast<qint64>(rules.sightingTime.count() / kSecond), "sighting");
        QTEST(static_cast<qint64>(rules.matchTime.count() / kSecond), "match");
        QTEST(rules.seriesAtStart, "series");
        // The stored form is the type name, a dot and the value name, such as SessionType.match60.
        // Renaming a value would change what is written and looked up.
        QCOMPARE(tarvex::training::toStoredName(static_cast<SessionType>(type)),
            QStringLiteral("SessionType.") + tarvex::training::valueName(static_cast<SessionType>(type)));
    }

    // An unset field in LaneChanges means "keep", so there is no way to say "clear" through it:
    // the status message survives the change to connected. To empty a field, it must be reset on
    // the state directly.
    void copyWithKeepsWhatIsNotGivenAndCannotClear()
    {
        LaneState lane = LaneState::forLane(7);
        lane.targetIp = QStringLiteral("127.0.0.7");
        lane.statusMessage = QStringLiteral("Disconnected - reconnecting...");
        LaneChanges changes;
        changes.connected = true;
        const LaneState next = lane.with(changes);
        QCOMPARE(next.lane, qint64(7));
        QCOMPARE(next.targetPort, qint64(10901));
        QVERIFY(next.connected);
        QCOMPARE(next.targetIp, lane.targetIp);
        QCOMPARE(next.statusMessage, lane.statusMessage);
        // The state that with() was called on stays as it was.
        QVERIFY(!lane.connected);
        QCOMPARE(lane.toString(), QStringLiteral("LaneState(lane: 7, connected: false, shooter: null)"));
    }

    // Appending to the newest version adds to the storage it already has, and each version
    // remembers its own length. That saves copying the whole list for each shot, while older
    // versions keep showing what they held.
    void shotListsAreSharedBetweenVersions()
    {
        LaneState first = LaneState::forLane(1);
        Shot shot;
        LaneChanges add;
        add.matchShots = first.matchShots.appended(shot);
        const LaneState second = first.with(add);
        LaneChanges again;
        again.matchShots = second.matchShots.appended(shot);
        const LaneState third = second.with(again);
        // Both versions use the same storage, yet their sizes below are 1 and 2.
        QVERIFY(third.matchShots.sharesBackingWith(second.matchShots));
        QCOMPARE(second.matchShots.size(), std::size_t(1));
        QCOMPARE(third.matchShots.size(), std::size_t(2));
        // Appending to an older version copies, leaving the newer one as it was.
        const ShotList branch = second.matchShots.appended(shot);
        QVERIFY(!branch.sharesBackingWith(third.matchShots));
        QCOMPARE(third.matchShots.size(), std::size_t(2));
        QCOMPARE(branch.size(), std::size_t(2));
    }

    // A list longer than a chunk: every version sees its own elements in order (by index and by
    // iterator), an element past the first chunk stays where it is while the list grows, and a
    // version made whole from a vector, or branched from an older one, holds the same.
    void longShotListsKeepEveryElementInPlace_data()
    {
        // Covers a list that just fills the first chunk, one that needs a second chunk for a
        // single element, and one spread over more. In the second row the branch also starts right
        // at the border between chunks.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("branchAt");
        QTest::newRow("one chunk") << int(SharedList<int>::kChunk) << 100;
        QTest::newRow("one past a chunk") << int(SharedList<int>::kChunk) + 1 << int(SharedList<int>::kChunk);
        QTest::newRow("a session's worth") << 1300 << 700;
    }
    void longShotListsKeepEveryElementInPlace()
    {
        QFETCH(int, count);
        QFETCH(int, branchAt);
        // Starts with the empty list, so that versions[n] holds exactly n elements, the numbers 0
        // to n - 1.
        std::vector<SharedList<int>> versions { SharedList<int>() };
        const int* pastFirstChunk = nullptr;
        for (int i = 0; i < count; ++i) {
            versions.push_back(versions.back().appended(i));
            if (i == int(SharedList<int>::kChunk)) {
                // Points into the shared storage, not into the version object. The vector may move
                // its list objects as it grows, but the element itself must stay where it is.
                pastFirstChunk = &versions.back().back();
            }
        }
        // A reference into the vector, so no further version may be pushed from here on.
        const SharedList<int>& last = versions.back();
        QCOMPARE(last.size(), std::size_t(count));
        QVERIFY(last.sharesBackingWith(versions[1]));
        // Stays null in the row with exactly one chunk, whose highest index is kChunk - 1.
        if (pastFirstChunk != nullptr) {
            QCOMPARE(pastFirstChunk, &last[SharedList<int>::kChunk]);
        }
        for (int n : { 1, branchAt, count }) {
            const SharedList<int>& version = versions[std::size_t(n)];
            QCOMPARE(version.size(), std::size_t(n));
            QCOMPARE(int(version.end() - version.begin()), n);
            // Compares an older version with the front part of the newest one, so later appends
            // must not have changed it.
            QCOMPARE(version.toVector(), std::vector<int>(last.begin(), last.begin() + n));
            QCOMPARE(version.back(), n - 1);
        }
        std::vector<int> whole(last.begin(), last.end());
        for (int i = 0; i < count; ++i) {
            QCOMPARE(whole[std::size_t(i)], i);
        }
        const SharedList<int> made(whole);
        // The list made from a vector has storage of its own, so this must compare elements, not
        // identity.
        QVERIFY(made.sameElements(last));
        QCOMPARE(made.appended(count).back(), count);
        // Appending to an older version copies; the newest keeps its elements.
        const SharedList<int> branch = versions[std::size_t(branchAt)].appended(-1);
        QVERIFY(!branch.sharesBackingWith(last));
        QCOMPARE(branch.size(), std::size_t(branchAt + 1));
        QCOMPARE(branch.back(), -1);
        // With a branch at 700, index 699 still holds 699 and the new -1 sits at 700, where the
        // newest list must go on holding 700. Writing into the shared storage would have
        // overwritten it.
        QCOMPARE(branch[std::size_t(branchAt - 1)], branchAt - 1);
        QCOMPARE(last[std::size_t(branchAt)], branchAt);
        QCOMPARE(last.size(), std::size_t(count));
    }

    // Every version keeps the elements it had, whatever is appended to or replaced in later ones
    // (or in a branch from an earlier one): ops are "aN" (append N), "rI:N" (replace index I by N),
    // "bK" (go on from version K) and "m" (the same elements made as a new list from a vector).
    void seriesVersionsKeepTheirElements_data()
    {
        // Versions are numbered from 0, the empty list, and "b" adds none. In the branch row, a1
        // a2 r1:3 make {1}, {1,2} and {1,3}; b1 goes back to {1}, from which a4 and r1:5 make
        // {1,4} and {1,5}; b2 goes back to {1,2}, giving {1,6} and then {1,6,7}.
        QTest::addColumn<QString>("ops");
        QTest::newRow("appends") << "a1 a2 a3 a4";
        QTest::newRow("the open series changes with each shot") << "a1 r0:2 r0:3 a4 r1:5 r1:6 a7 r2:8";
        QTest::newRow("a closed series replaced") << "a1 a2 a3 r0:9 a4 r1:8";
        QTest::newRow("a branch from an older version") << "a1 a2 r1:3 b1 a4 r1:5 b2 r1:6 a7";
        QTest::newRow("from a list made whole") << "a1 a2 a3 m r2:9 a4 b3 a5";
    }
    void seriesVersionsKeepTheirElements()
    {
        QFETCH(QString, ops);
        // The two vectors run in step: expected[v] is a plain copy of what versions[v] must
        // contain. Whatever adds to one has to add to the other.
        std::vector<OpenTailList<int>> versions { OpenTailList<int>() };
        std::vector<std::vector<int>> expected { {} };
        std::size_t current = 0;
        for (const QString& op : ops.split(QLatin1Char(' '))) {
            if (op.startsWith(QLatin1Char('b'))) {
                // Moves just the starting point; the next operation then works on an older
                // version.
                current = op.mid(1).toUInt();
                continue;
            }
            if (op == QLatin1String("m")) {
                versions.push_back(OpenTailList<int>(expected[current]));
                expected.push_back(expected[current]);
                current = versions.size() - 1;
                continue;
            }
            std::vector<int> model = expected[current];
            OpenTailList<int> next;
            if (op.startsWith(QLatin1Char('a'))) {
                model.push_back(op.mid(1).toInt());
                next = versions[current].appended(model.back());
            } else {
                const QStringList parts = op.mid(1).split(QLatin1Char(':'));
                model[parts[0].toUInt()] = parts[1].toInt();
                next = versions[current].replaced(parts[0].toUInt(), parts[1].toInt());
                // A replacement leaves the size unchanged, so the backing id is what shows that
                // the list is no longer the same.
                QVERIFY(next.backingId() != versions[current].backingId());
            }
            versions.push_back(next);
            expected.push_back(model);
            current = versions.size() - 1;
        }
        // Checked after all operations have run, so that damage done to an early version by a
        // later step shows up.
        for (std::size_t v = 0; v < versions.size(); ++v) {
            const OpenTailList<int>& list = versions[v];
            QCOMPARE(list.toVector(), expected[v]);
            QCOMPARE(list.size(), expected[v].size());
            QCOMPARE(list.empty(), expected[v].empty());
            QCOMPARE(std::vector<int>(list.begin(), list.end()), expected[v]);
            for (std::size_t i = 0; i < list.size(); ++i) {
                QCOMPARE(list[i], expected[v][i]);
            }
            if (!list.empty()) {
                QCOMPARE(list.back(), expected[v].back());
                QCOMPARE(*std::prev(list.end()), expected[v].back());
            }
            QVERIFY(list.sameElements(OpenTailList<int>(expected[v])));
            // versions[0] is empty, so a list equals it exactly when it is empty too.
            QCOMPARE(list.sameElements(versions[0]), expected[v].empty());
        }
    }

    // Elapsed time is the accumulated part plus the stretch since the timer started: 2 s + (105 -
    // 100) s = 7 s, leaving 3 of 10.
    void clockValues()
    {
        LaneState lane = laneWithShots(SessionType::match60, 0);
        lane.isSessionActive = true;
        lane.phaseDuration = 10 * kSecond;
        lane.timerStartedAt = 100 * kSecond;
        lane.accumulatedElapsed = 2 * kSecond;
        QCOMPARE(lane.elapsedTime(105 * kSecond), 7 * kSecond);
        QCOMPARE(lane.remainingTime(105 * kSecond), 3 * kSecond);
        QVERIFY(!lane.isTimeUp(105 * kSecond));
        // By now 102 s have passed, but the remaining time stops at zero instead of going
        // negative.
        QCOMPARE(lane.remainingTime(200 * kSecond), qint64(0));
        QVERIFY(lane.isTimeUp(200 * kSecond));
        lane.isPaused = true;
        // While paused just the accumulated 2 s count, however late it is.
        QCOMPARE(lane.elapsedTime(500 * kSecond), 2 * kSecond);
        LaneState untimed = laneWithShots(SessionType::unlimited, 0);
        untimed.isSessionActive = true;
        untimed.phaseDuration = kSecond;
        untimed.timerStartedAt = 0;
        // The phase time of 1 s is long over, yet an unlimited session does not run out.
        QVERIFY(!untimed.isTimeUp(100 * kSecond));
    }

    void shotLimitReachedOnlyForCountedSessions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("reached");
        QTest::newRow("40-shot at 39") << 1 << 39 << false;
        QTest::newRow("40-shot at 40") << 1 << 40 << true;
        QTest::newRow("60-shot at 40") << 2 << 40 << false;
        // The limit is reached at or above the number, so a lane that already went past it still
        // reports it.
        QTest::newRow("60-shot at 61") << 2 << 61 << true;
        QTest::newRow("finals at 200") << 3 << 200 << false;
        QTest::newRow("unlimited at 500") << 0 << 500 << false;
        QTest::newRow("no session type at 100") << -1 << 100 << false;
    }
    void shotLimitReachedOnlyForCountedSessions()
    {
        QFETCH(int, type);
        QFETCH(int, shots);
        LaneState lane = laneWithShots(SessionType::unlimited, 0);
        lane.sessionType = type < 0 ? std::nullopt : std::optional(static_cast<SessionType>(type));
        // The shot list stays empty here: the check goes by the counter alone.
        lane.matchShotCount = shots;
        QTEST(lane.shotLimitReached(), "reached");
    }

    // An unlimited lane in sighting runs without a phase time: nothing remains and time is never up.
    void untimedSightingIsNeverTimeUp()
    {
        LaneState lane = laneWithShots(SessionType::unlimited, 0);
        lane.isSessionActive = true;
        lane.phase = MatchPhase::sighting;
        lane.phaseDuration = 0;
        lane.timerStartedAt = 0;
        // No time remaining does not mean that time is up. Code that ends a phase has to ask
        // isTimeUp(), as remainingTime() is zero here from the start.
        QVERIFY(!lane.isTimedSession());
        QCOMPARE(lane.remainingTime(100 * kSecond), qint64(0));
        QVERIFY(!lane.isTimeUp(100 * kSecond));
        lane.sessionType.reset();
        QVERIFY(!lane.isTimedSession());
    }

    // Pausing holds the clock; resuming (accumulated time kept, new stretch) continues from there.
    void pausedClockHoldsAndResumeContinues()
    {
        LaneState lane = laneWithShots(SessionType::match60, 0);
        lane.isSessionActive = true;
        lane.phaseDuration = 60 * kSecond;
        lane.timerStartedAt = 0;
        const qint64 atPause = lane.elapsedTime(20 * kSecond);
        // The time run so far must be stored together with the pause flag, as a paused clock shows
        // nothing but the accumulated time. Setting the flag alone would make it drop back to
        // zero.
        lane = lane.with({ .isPaused = true, .accumulatedElapsed = atPause });
        QCOMPARE(lane.elapsedTime(25 * kSecond), 20 * kSecond);
        QCOMPARE(lane.elapsedTime(90 * kSecond), 20 * kSecond);
        // The start has to move to the moment of resuming. With the old start of 0 the clock would
        // show 20 + 95 = 115 s at 95 s instead of 20 + 5 = 25 s, counting the first stretch twice
        // and the pause as well.
        lane = lane.with({ .isPaused = false, .timerStartedAt = 90 * kSecond });
        QCOMPARE(lane.elapsedTime(95 * kSecond), 25 * kSecond);
        QCOMPARE(lane.remainingTime(95 * kSecond), 35 * kSecond);
        QCOMPARE(lane.remainingTime(500 * kSecond), qint64(0));
    }

    // A full series stays the current one until the next shot: 10 shots are still series 1, and
    // the eleventh opens series 2. This differs from currentSeriesIndex as kept by the manager,
    // which moves on as soon as a series is full.
    void currentSeriesAtTheBoundary_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("inSeries");
        QTest::newRow("no shots") << 0 << true << 1 << 0;
        QTest::newRow("10 shots") << 10 << true << 1 << 10;
        QTest::newRow("11 shots") << 11 << true << 2 << 1;
        QTest::newRow("no event, 11 shots") << 11 << false << 2 << 1;
    }
    void currentSeriesAtTheBoundary()
    {
        QFETCH(int, shots);
        QFETCH(bool, withEvent);
        LaneState lane = laneWithShots(SessionType::match60, shots);
        if (!withEvent) {
            // Without an event the size falls back to 10, so the result is the same as for air
            // rifle.
            lane.eventType.reset();
        }
        QCOMPARE(lane.seriesSize(), 10);
        QTEST(lane.currentSeriesNumber(), "number");
        QTEST(static_cast<int>(lane.currentSeriesShots().size()), "inSeries");
        if (shots == 11) {
            std::vector<Shot> list = lane.matchShots.toVector();
            // Marks the eleventh shot, since all shots are alike otherwise. Finding it at the
            // front shows that the current series starts at index 10.
            list.back().decimalScore = 7.5;
            lane.matchShots = ShotList(list);
            QCOMPARE(lane.currentSeriesShots().front().decimalScore, 7.5);
        }
    }

    // The size here follows from the event alone. An air rifle final gives 10, although the
    // manager fills the series of a final with fives and then twos, so this value must not be used
    // to split up a final.
    void seriesSizeIgnoresFinals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("size");
        QTest::newRow("finals air rifle") << 3 << int(EventType::airRifle10m) << 10;
        QTest::newRow("match60 sport pistol") << 2 << int(EventType::sportsPistol25m) << 5;
        QTest::newRow("finals rapid fire") << 3 << int(EventType::rapidFire25m) << 5;
    }
    void seriesSizeIgnoresFinals()
    {
        QFETCH(int, type);
        QFETCH(int, event);
        LaneState lane = laneWithShots(static_cast<SessionType>(type), 23);
        lane.eventType = static_cast<EventType>(event);
        QTEST(lane.seriesSize(), "size");
        const int size = lane.seriesSize();
        // Subtracting one shot first keeps a full series from counting as the next one. For 23
        // shots and size 10, 22 / 10 + 1 = 3 with 3 shots in it; for size 5, 22 / 5 + 1 = 5, again
        // with 3.
        QCOMPARE(lane.currentSeriesNumber(), 22 / size + 1);
        QCOMPARE(static_cast<int>(lane.currentSeriesShots().size()), 23 - (22 / size) * size);
    }

    // The part after the slash is the shot limit, so types without one, finals included, show a
    // plain count.
    void shotCountLabels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("label");
        QTest::newRow("match60") << 2 << "12/60";
        QTest::newRow("unlimited") << 0 << "12 shots";
        QTest::newRow("finals") << 3 << "12 shots";
    }
    void shotCountLabels()
    {
        QFETCH(int, type);
        QTEST(shotCountLabel(laneWithShots(static_cast<SessionType>(type), 12)), "label");
    }

    // Hours appear once there is one: 3599 s read 59:59, while 3605 s read 01:00:05.
    void clockLabels_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("59:59") << qint64(59 * 60 + 59) << "59:59";
        QTest::newRow("1 h 5 s") << qint64(3605) << "01:00:05";
        QTest::newRow("zero") << qint64(0) << "00:00";
    }
    void clockLabels()
    {
        QFETCH(qint64, seconds);
        QTEST(clockLabel(seconds * kSecond), "label");
    }

    void shotAndTotalLabels()
    {
        LaneState lane = laneWithShots(SessionType::match60, 0);
        // A lane without shots gets a dash, as there is no last shot to read.
        QCOMPARE(lastShotLabel(lane), QStringLiteral("-"));
        Shot inner;
        inner.score = 10;
        inner.decimalScore = 10.4;
        inner.isInnerTen = true;
        lane.matchShots = ShotList({ inner });
        // The star marks an inner ten. With integer scoring the decimal value follows in brackets;
        // with decimal scoring it stands alone.
        QCOMPARE(lastShotLabel(lane), QStringLiteral("10* (10.4)"));
        Shot nine;
        nine.score = 9;
        nine.decimalScore = 9.6;
        lane.matchShots = ShotList({ inner, nine });
        QCOMPARE(lastShotLabel(lane), QStringLiteral("9 (9.6)"));
        lane.useDecimal = true;
        QCOMPARE(lastShotLabel(lane), QStringLiteral("9.6"));
        // The totals are set by hand and do not match the two shots above: totalLabel() reads the
        // stored totals and does not add up the list.
        lane.totalScore = 20.0;
        lane.totalScoreInt = 19;
        QCOMPARE(totalLabel(lane), QStringLiteral("20.0"));
        lane.useDecimal = false;
        QCOMPARE(totalLabel(lane), QStringLiteral("19 (20.0)"));
    }

    // The order of the checks matters, as several conditions can hold at once. A missing link
    // outweighs all else, even a paused session, and a pause outweighs a running session.
    void laneStatuses()
    {
        LaneState lane = laneWithShots(SessionType::match60, 0);
        lane.shooter = std::make_shared<const tarvex::players::Player>();
        QCOMPARE(laneStatus(lane), LaneStatus::empty);
        lane.connected = true;
        QCOMPARE(laneStatus(lane), LaneStatus::ready);
        lane.isSessionActive = true;
        QCOMPARE(laneStatus(lane), LaneStatus::live);
        lane.isPaused = true;
        QCOMPARE(laneStatus(lane), LaneStatus::paused);
        lane.connected = false;
        QCOMPARE(laneStatus(lane), LaneStatus::empty);
        lane.connected = true;
        // The pause flag is still set here, so it counts just while a session is active; otherwise
        // the lane would not come out as completed.
        lane.isSessionActive = false;
        lane.phase = MatchPhase::complete;
        QCOMPARE(laneStatus(lane), LaneStatus::completed);
    }

    // The first number is how many lanes started, the second how many failed. With none started,
    // the failures decide between the two blocked results.
    void relayLoadActions()
    {
        QCOMPARE(relayLoadActionFor(3, 0), RelayLoadAction::goLive);
        QCOMPARE(relayLoadActionFor(3, 1), RelayLoadAction::confirmPartial);
        QCOMPARE(relayLoadActionFor(0, 2), RelayLoadAction::blockedAllFailed);
        QCOMPARE(relayLoadActionFor(0, 0), RelayLoadAction::blockedNothingStarted);
        QCOMPARE(tarvex::training::toStoredName(RelayLoadAction::goLive),
            QStringLiteral("RelayLoadAction.goLive"));
    }

    // Missing keys get the defaults 3, false, 200 and 0. The ramp is on for the value 1 alone, so
    // 2 counts as off, and a fractional motor value is cut, not rounded: 45.7 becomes 45.
    void motorSettingsFromEcho_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("pwm");
        QTest::addColumn<bool>("ramp");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("eco");
        QTest::newRow("no keys") << "{}" << 3 << false << 200 << 0;
        QTest::newRow("ramp 0") << "{\"MOTOR_RAMP\":0}" << 3 << false << 200 << 0;
        QTest::newRow("ramp 2") << "{\"MOTOR_RAMP\":2}" << 3 << false << 200 << 0;
        QTest::newRow("all") << "{\"MOTOR_PWM\":45.7,\"MOTOR_RAMP\":1,\"PAPER_TIME\":350,\"PAPER_ECO\":2}"
                             << 45 << true << 350 << 2;
    }
    void motorSettingsFromEcho()
    {
        QFETCH(QString, reply);
        const TargetMotorSettings settings = readMotorSettings(tarvex::parseJson(reply));
        QTEST(settings.motorPwm, "pwm");
        QTEST(settings.motorRamp, "ramp");
        QTEST(settings.paperTime, "paper");
        QTEST(settings.paperEco, "eco");
    }
    // A key that is present with text instead of a number must throw. Falling back to the default,
    // as for a missing key, would hide a bad reply.
    void motorSettingOfTheWrongTypeFails()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
            readMotorSettings(tarvex::parseJson(QStringLiteral("{\"MOTOR_PWM\":\"fast\"}"))));
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_LaneState)
#include "tst_lane_state.moc"
