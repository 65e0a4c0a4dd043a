/*
 * Checks how the competition session compares its shot counts with a Black Box target's and
 * fetches what it lacks. The fixtures load a relay and shoot over the live link; tests then add
 * shots the lane did not hear, drop the link, repeat a record, hold a zero or end the relay, and
 * look at the commands sent, the rows stored and the lane. Two numberings meet here: targetN runs
 * on through sighters and match shots, while shotNumber counts match shots from 1, so after 3
 * sighters target shot 14 is match shot 11. Work finishes in the event loop, hence the waits
 * before comparisons.
 */
#include "range/controller/tests/comp_session_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

#include <QtTest>

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;

namespace
{

// A relay of one lane on a Black Box target, with 3 sighters and 10 match shots on the live road.
struct LiveLane {
    LiveLane()
        : target(f.blackBoxTarget(1, 2))
        , assignment(f.entrant(1))
    {
        // The outcome is kept for the test to verify, because a QVERIFY in here would return from
        // the constructor and let the test run on. Shooting starts only once the load has put lane
        // 1 live.
        loaded = f.load({ assignment }).liveLanes == QList<int> { 1 } && f.shootLive(target, 1, 3, 10);
    }

    // Counts sighters too, so the fixture starts at 3 + 10 = 13 rows. The expression is pasted
    // into the SELECT as it stands, which lets tests ask for aggregates and filters.
    QString rows(const QString& what = QStringLiteral("COUNT(*)"))
    {
        return f.sql(QStringLiteral("SELECT %1 FROM comp_shots WHERE assignmentId = %2")
                         .arg(what)
                         .arg(*assignment.id));
    }

    // Must stay the first member: target and assignment are initialised from it, and members are
    // built in the order of declaration.
    CompSessionFixture f;
    FakeTarget& target;
    Assignment assignment;
    bool loaded = false;
};

using LaneCounts = QMap<int, int>;

// Lanes 1 and 2 on Black Box targets, each with 2 sighters and 4 match shots on the live road; the
// listed lanes' targets then hold extra shots the controller never heard, and the silent ones answer
// nothing more.
struct TwoLanes {
    TwoLanes(const LaneCounts& missed, const QList<int>& silent)
        : one(f.blackBoxTarget(1, 2))
        , two(f.blackBoxTarget(2, 3))
    {
        // Both lanes are loaded and shot on before anything is taken away. The extra shots then
        // follow the live ones in the target's record, and the silence comes last, as a silent
        // target could not take part in the load.
        loaded = f.load({ f.entrant(1), f.entrant(2) }).liveLanes.size() == 2 && f.shootLive(one, 1, 2, 4)
            && f.shootLive(two, 2, 2, 4);
        for (auto it = missed.cbegin(); it != missed.cend(); ++it) {
            for (int i = 0; i < it.value(); ++i) {
                target(it.key()).recordBlackBoxShot(1.0 + i, 2.0);
            }
        }
        for (int lane : silent) {
            target(lane).goSilent();
        }
    }

    // Lane 1 gives the first target and every other number the second, so callers must stay with 1
    // and 2.
    FakeTarget& target(int lane) { return lane == 1 ? one : two; }

    CompSessionFixture f;
    FakeTarget& one;
    FakeTarget& two;
    bool loaded = false;
};

} // namespace

// Qt Test runs a slot once for each row of the function with the same name and "_data". The tests
// build their own fixture inside the slot, so no shots or rows carry over from one row to the
// next.
class tst_BlackBoxReconcile : public QObject
{
    Q_OBJECT

private slots:
    void requestsTheMissingShotsFromTheTarget_data()
    {
        QTest::addColumn<Json>("check");
        QTest::addColumn<int>("from");
        // The lane holds 10 match shots and 3 sighters in each row. Here the target names what is
        // missing, and its first number, 11, goes into FROM as it is.
        QTest::newRow("missing listed") << Json { { "ACK", "COMP_CHECK" }, { "SYNCED", false },
            { "ESP_MATCH", 12 }, { "ESP_SIGHT", 3 }, { "MISSING", Json::array({ 11, 12 }) } }
                                        << 11;
        // Without a list the start is worked out from the counts: 10 match shots and 3 sighters
        // are held, so the first unknown target number is 14.
        QTest::newRow("missing not listed")
            << Json { { "ACK", "COMP_CHECK" }, { "SYNCED", false }, { "ESP_MATCH", 12 }, { "ESP_SIGHT", 3 } }
            << 14;
        // The target has 8 match shots against the lane's 10, so there is nothing to fetch. A from
        // of 0 stands for no request at all.
        QTest::newRow("target holds fewer")
            << Json { { "ACK", "COMP_CHECK" }, { "SYNCED", false }, { "ESP_MATCH", 8 }, { "ESP_SIGHT", 3 } }
            << 0;
        QTest::newRow("in sync") << Json { { "ACK", "COMP_CHECK" }, { "SYNCED", true } } << 0;
    }

    void requestsTheMissingShotsFromTheTarget()
    {
        QFETCH(Json, check);
        QFETCH(int, from);
        LiveLane live;
        QVERIFY(live.loaded);
        // Scripted after the load and the live shots, so the prepared answer meets just the check
        // under test.
        live.target.setReply(QStringLiteral("COMP_CHECK"), check);

        run(live.f.session->reconcileLane(1));

        const QList<Json> checks = live.target.receivedCommands(QStringLiteral("COMP_CHECK"));
        // The list goes back to the target's creation, so a size of 1 also shows that the load and
        // the live shots sent no COMP_CHECK.
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks[0], (Json { { "COMP_CHECK", 1 }, { "MATCH", 10 }, { "SIGHT", 3 } }));
        const QList<Json> shots = live.target.receivedCommands(QStringLiteral("COMP_SHOTS"));
        QCOMPARE(shots.size(), from > 0 ? 1 : 0);
        if (from > 0) {
            QCOMPARE(shots[0], (Json { { "COMP_SHOTS", 1 }, { "FROM", from }, { "SIGHT", -1 } }));
        }
    }

    void recoveredShotsLandOnceAcrossPasses()
    {
        LiveLane live;
        QVERIFY(live.loaded);
        // Fired while the controller did not hear them.
        live.target.recordBlackBoxShot(1.0, 2.0);
        // These go into the target's record without being sent, so the count check is the one way
        // for the lane to learn of them.
        live.target.recordBlackBoxShot(-1.0, 0.5);
        tarvex::test::LogCapture log;

        QCOMPARE(run(live.f.session->reconcileLane(1))->value, std::optional<int>(2));

        QCOMPARE(live.f.lanes().getLane(1)->matchShots.size(), std::size_t(12));
        QCOMPARE(live.rows(), QStringLiteral("15"));
        QCOMPARE(live.rows(QStringLiteral("COUNT(DISTINCT shotNumber)")), QStringLiteral("15"));
        // From -3 to 12 there are sixteen integers for fifteen rows, so one number in the range is
        // unused; together with the distinct count this shows that no number was given twice.
        QCOMPARE(live.rows(QStringLiteral("MIN(shotNumber) || '..' || MAX(shotNumber)")),
            QStringLiteral("-3..12"));
        // The pairs are match shots and sighters: the lane held 10/3 before the fetch and the
        // target reported 12/3, which makes the 2 recovered.
        QVERIFY(log.contains(
            QStringLiteral("[CompSession] Reconciled lane 1: app=10/3, fw=12/3, missing=[] — recovered 2")));
        QCOMPARE(live.f.base.opsLog.allOpsEvents().last().message,
            QStringLiteral("BlackBox sync: 2 shots recovered"));

        // The second pass finds nothing, and neither the periodic tick nor the controller's sweep
        // adds a row. Recovery must be repeatable, since these passes meet the same shots again
        // and again.
        QCOMPARE(run(live.f.session->reconcileLane(1))->value, std::optional<int>(0));
        run(live.f.session->periodicReconcileTick());
        live.f.controller().syncTick();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("[Sync] All lanes in sync")); }));
        QCOMPARE(live.rows(), QStringLiteral("15"));
        QCOMPARE(live.f.lanes().getLane(1)->matchShots.size(), std::size_t(12));
    }

    // The controller's sweep and the periodic sync both run every 30 s and may fire in the same moment:
    // each lane's target still gets one COMP_CHECK for that sync.
    void bothSyncTimersCheckEachLaneOnce()
    {
        CompSessionFixture f;
        FakeTarget& one = f.blackBoxTarget(1, 2);
        FakeTarget& two = f.blackBoxTarget(2, 3);
        const Assignment first = f.entrant(1);
        const Assignment second = f.entrant(2);
        QCOMPARE(f.load({ first, second }).liveLanes.size(), 2);
        QVERIFY(f.shootLive(one, 1, 3, 10));
        QVERIFY(f.shootLive(two, 2, 3, 10));
        // Lets commands still under way from the load arrive before the starting counts are taken.
        QTest::qWait(100);
        const QString check = QStringLiteral("COMP_CHECK");
        // The slow answers keep the first pass's checks open while the second pass starts; with
        // instant answers the two might not overlap.
        one.setCommandDelay(check, 40);
        two.setCommandDelay(check, 40);
        const qsizetype oneBefore = one.receivedCommands(check).size();
        const qsizetype twoBefore = two.receivedCommands(check).size();
        tarvex::test::LogCapture log;

        f.session->periodicReconcileTick();
        f.controller().syncTick();
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("[Sync] All lanes in sync")); }));
        // The log line tells of the controller's side, so the arrival of a check at both targets
        // is waited for separately.
        QVERIFY(tarvex::test::waitUntil([&] {
            return one.receivedCommands(check).size() > oneBefore
                && two.receivedCommands(check).size() > twoBefore;
        }));
        // A surplus check would come a little later. Comparing at once could see 1 merely because
        // the second had not arrived yet, so the test waits well past the 40 ms answers.
        QTest::qWait(300);
        QCOMPARE(one.receivedCommands(check).size() - oneBefore, qsizetype(1));
        QCOMPARE(two.receivedCommands(check).size() - twoBefore, qsizetype(1));
        // The officer's own sync is never left out.
        QCOMPARE(run(f.session->manualSyncLanes())->value.value_or(QMap<int, int>()).size(), 2);
        // One check from the timers' shared sync and one from the manual sync make 2.
        QCOMPARE(one.receivedCommands(check).size() - oneBefore, qsizetype(2));
    }

    // The target's shot 14 never reached the lane: the count check finds it, it is fetched by its own
    // number and stored as the 11th of the match, and the next live shot follows the target's count.
    void aShotTheLaneDidNotHearIsFetchedByItsNumber()
    {
        LiveLane live;
        QVERIFY(live.loaded);
        live.target.recordBlackBoxShot(1.0, 2.0);

        QCOMPARE(run(live.f.session->reconcileLane(1))->value, std::optional<int>(1));

        QCOMPARE(live.target.receivedCommands(QStringLiteral("COMP_CHECK")).last(),
            (Json { { "COMP_CHECK", 1 }, { "MATCH", 10 }, { "SIGHT", 3 } }));
        // 3 sighters and 10 match shots are held, so the lost shot is the target's number 14.
        QCOMPARE(live.target.receivedCommands(QStringLiteral("COMP_SHOTS")).last().value("FROM", -1), 14);
        // Sent after the recovery, so the target numbers it 15 and the lane has to place it behind
        // the fetched one.
        live.target.sendShot(-1.0, 0.5);
        QVERIFY(tarvex::test::waitUntil([&] { return live.rows() == QStringLiteral("15"); }));
        QCOMPARE(live.rows(QStringLiteral("COUNT(DISTINCT shotNumber) || '/' || COUNT(DISTINCT targetN)")),
            QStringLiteral("15/15"));
        // With 3 sighters in front, target shot 14 is match shot 11 and 15 is match shot 12. The
        // filter leaves out the 13 shots that came live at the start.
        QCOMPARE(live.rows(QStringLiteral("group_concat(targetN || ':' || shotNumber, ',') FILTER (WHERE "
                                          "targetN > 13)")),
            QStringLiteral("14:11,15:12"));
        QCOMPARE(live.f.lanes().getLane(1)->matchShots.size(), std::size_t(12));
        QCOMPARE(run(live.f.session->reconcileLane(1))->value, std::optional<int>(0));
        QCOMPARE(live.target.receivedCommands(QStringLiteral("COMP_CHECK")).last().value("MATCH", -1), 12);
        // The list covers the whole test: the second pass reported 12 match shots, agreed with the
        // target and fetched nothing more.
        QCOMPARE(live.target.receivedCommands(QStringLiteral("COMP_SHOTS")).size(), 1);
    }

    // Dropped and registered again while firing: the shot fired while the link was down and the shot
    // that came live before the target was counted are each stored once, under the target's numbers.
    void aLiveShotDuringReRegistrationAndItsRecordAreStoredOnce()
    {
        ControllerTiming timing = fastControllerTiming();
        // The fixture's usual interval is an hour; at 100 ms the lane comes back without the
        // test's help.
        timing.links.autoReconnectIntervalMs = 100;
        CompSessionFixture f(fastCompTiming(), timing);
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        QVERIFY(f.shootLive(target, 1, 2, 3));
        // The count is answered late: the live shot right after the new link comes before it.
        target.setCommandDelay(QStringLiteral("COMP_CHECK"), 150);
        // New connections are refused before the client is closed, or the lane could be back
        // before the next shot is fired.
        target.refuseConnections();
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes().getLane(1)->connected; }));
        // Two sighters and three match shots came before, so this is target shot 6 and exists in
        // the target's record alone until the lane is back.
        target.sendShot(2.0, 2.0);
        target.refuseConnections(false);
        QVERIFY(tarvex::test::waitUntil([&] { return f.lanes().getLane(1)->connected; }, 5000));
        // Target shot 7 goes over the new link while the delayed count is still open, so it can
        // reach the lane both live and from the record.
        target.sendShot(-2.0, 1.5);
        const auto rows = [&](const QString& what) {
            return f.sql(QStringLiteral("SELECT %1 FROM comp_shots WHERE assignmentId = %2")
                             .arg(what)
                             .arg(*assignment.id));
        };
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rows(QStringLiteral("COUNT(*)")) == QStringLiteral("7"); }, 5000));
        target.sendShot(0.7, 0.7);
        QVERIFY(
            tarvex::test::waitUntil([&] { return rows(QStringLiteral("COUNT(*)")) == QStringLiteral("8"); }));
        // Twice the delay of the count answer, which gives a late duplicate time to show up as a
        // ninth row.
        tarvex::test::spinFor(300);

        QCOMPARE(rows(QStringLiteral("COUNT(*)")), QStringLiteral("8"));
        // Each item is target number, match number and x. The shot fired while the link was down
        // is 4th of the match although it was stored after a reconnect, so the order follows the
        // target and not the arrival.
        QCOMPARE(rows(QStringLiteral("group_concat(targetN || ':' || shotNumber || ':' || x, ',') FILTER "
                                     "(WHERE targetN > 5)")),
            QStringLiteral("6:4:2.0,7:5:-2.0,8:6:0.7"));
        QCOMPARE(f.lanes().getLane(1)->matchShots.size(), std::size_t(6));
        // The check carries what the lane held when the link came back, 3 match shots and 2
        // sighters; the live shot that overtook the answer is not in it.
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_CHECK")).last(),
            (Json { { "COMP_CHECK", 1 }, { "MATCH", 3 }, { "SIGHT", 2 } }));
    }

    // A lane whose link drops and comes back again and again while its target fires on: a shot while
    // it is down and one inside each re-registration (its count answered late). Every shot once.
    void aLaneDroppedAgainAndAgainWhileFiringHoldsEveryShotOnce_data()
    {
        QTest::addColumn<int>("drops");
        QTest::addColumn<int>("checkDelayMs");
        QTest::newRow("once, count answered late") << 1 << 150;
        QTest::newRow("three times, count answered late") << 3 << 150;
        QTest::newRow("three times, count answered at once") << 3 << 0;
    }

    void aLaneDroppedAgainAndAgainWhileFiringHoldsEveryShotOnce()
    {
        QFETCH(int, drops);
        QFETCH(int, checkDelayMs);
        ControllerTiming timing = fastControllerTiming();
        timing.links.autoReconnectIntervalMs = 100;
        CompSessionFixture f(fastCompTiming(), timing);
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        QVERIFY(f.shootLive(target, 1, 2, 3));
        target.setCommandDelay(QStringLiteral("COMP_CHECK"), checkDelayMs);
        const auto rows = [&](const QString& what) {
            return f.sql(QStringLiteral("SELECT %1 FROM comp_shots WHERE assignmentId = %2")
                             .arg(what)
                             .arg(*assignment.id));
        };
        // Counts the shots fired so far, starting with the 2 sighters and 3 match shots sent live.
        int fired = 5;
        for (int drop = 1; drop <= drops; ++drop) {
            target.refuseConnections();
            target.closeClient();
            QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes().getLane(1)->connected; }));
            // The positions change with the drop, 2.0 and -2.0 in the first and 4.0 and -4.0 in
            // the third, so shots of different rounds cannot pass for one another.
            target.sendShot(1.0 + drop, 0.5);
            target.refuseConnections(false);
            QVERIFY(tarvex::test::waitUntil([&] { return f.lanes().getLane(1)->connected; }, 5000));
            target.sendShot(-1.0 - drop, 0.25);
            fired += 2;
            // Both shots of a round must be stored before the next drop begins; the message says
            // in which round a shot was lost.
            QVERIFY2(tarvex::test::waitUntil(
                         [&] { return rows(QStringLiteral("COUNT(*)")).toInt() == fired; }, 5000),
                qPrintable(QStringLiteral("drop %1: %2 of %3 stored")
                               .arg(drop)
                               .arg(rows(QStringLiteral("COUNT(*)")))
                               .arg(fired)));
        }
        target.sendShot(0.7, 0.7);
        ++fired;
        QVERIFY(tarvex::test::waitUntil([&] { return rows(QStringLiteral("COUNT(*)")).toInt() == fired; }));
        tarvex::test::spinFor(300);

        // Each of the target's numbers once, every match shot in its own place, as on the lane.
        QCOMPARE(rows(QStringLiteral("COUNT(*)")).toInt(), fired);
        QCOMPARE(static_cast<int>(target.blackBoxShots().size()), fired);
        // With three drops 5 + 3 * 2 + 1 = 12 shots are fired and the text is "12:1:12". A
        // distinct count equal to the highest number, starting at 1, leaves no room for a gap or a
        // repeat.
        QCOMPARE(
            rows(QStringLiteral("COUNT(DISTINCT targetN) || ':' || MIN(targetN) || ':' || MAX(targetN)")),
            QStringLiteral("%1:1:%1").arg(fired));
        // The 2 sighters are taken off, which leaves 10 match shots after three drops and 6 after
        // one.
        const int match = fired - 2;
        QCOMPARE(
            f.sql(QStringLiteral("SELECT COUNT(DISTINCT shotNumber) || ':' || MIN(shotNumber) || ':' || "
                                 "MAX(shotNumber) FROM comp_shots WHERE assignmentId = %1 AND isSighter = 0")
                      .arg(*assignment.id)),
            QStringLiteral("%1:1:%1").arg(match));
        QCOMPARE(f.lanes().getLane(1)->matchShots.size(), std::size_t(match));
    }

    // A record of a number the lane holds: the same shot again is nothing, another score is kept
    // beside the first and put before the range officer.
    void aSecondRecordOfAShotNumber_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("flagged");
        // Written as the product that shootLive computes for its fifth match shot, so the two
        // doubles are equal to the last bit.
        QTest::newRow("same shot") << 0.2 * 4 << 13 << false;
        QTest::newRow("another position") << 9.0 << 14 << true;
    }

    void aSecondRecordOfAShotNumber()
    {
        QFETCH(double, x);
        QFETCH(int, rows);
        QFETCH(bool, flagged);
        LiveLane live;
        QVERIFY(live.loaded);
        // Taken as a starting value, since the load and the live shots may have logged critical
        // events of their own.
        const int criticalBefore = live.f.base.opsLog.criticalCount();
        // The target's shot 8 (the 5th of the match) once more from the Black Box, stamped with another
        // time; "same shot" is where the live one hit.
        const Json record { { "N", 8 }, { "X", x }, { "Y", -0.5 }, { "SI", 0 },
            { "TS", qint64(1600000000000) } };

        // The record is handed over twice. The second delivery must change nothing in either case:
        // the conflicting record gives 14 rows and not 15, and one critical event.
        live.f.session->handleCompShot(ControllerFixture::keyOf(live.target), record);
        live.f.session->handleCompShot(ControllerFixture::keyOf(live.target), record);

        // For the same shot the row count is right from the start and proves nothing by itself, so
        // the test also waits until no commit is pending.
        QVERIFY(tarvex::test::waitUntil([&] {
            return live.rows() == QString::number(rows)
                && live.f.base.controller->shotIntake().pendingCommits() == 0;
        }));
        QTest::qWait(50);
        QCOMPARE(live.rows(), QString::number(rows));
        QCOMPARE(live.rows(QStringLiteral("COUNT(*) FILTER (WHERE shotNumber = 5)")),
            QString::number(flagged ? 2 : 1));
        // A conflicting record is held on the lane as well, which makes 11 entries for 10 shots
        // fired.
        QCOMPARE(live.f.lanes().getLane(1)->matchShots.size(), std::size_t(flagged ? 11 : 10));
        QCOMPARE(live.f.base.opsLog.criticalCount() - criticalBefore, flagged ? 1 : 0);
        if (flagged) {
            const tarvex::range::OpsEvent event = live.f.base.opsLog.allOpsEvents().last();
            QCOMPARE(event.lane, std::optional<int>(1));
            QVERIFY2(event.message.startsWith(QStringLiteral("Shot #5 has two records")),
                qPrintable(event.message));
        }
    }

    // Sixty match shots complete the lane when they are its target's sixty, not a doubled record.
    void aDoubledRecordNeverCompletesTheLane()
    {
        LiveLane live;
        QVERIFY(live.loaded);
        // Runs from 10 to 58, which is 49 shots. With the 10 already there the match stands at 59,
        // and with the sighters at 62 rows.
        for (int i = 10; i < 59; ++i) {
            live.target.sendShot(0.1 * (i % 7), -0.5, Json { { "ts", qint64(1700000100000) + i } });
        }
        QVERIFY(tarvex::test::waitUntil([&] { return live.rows() == QStringLiteral("62"); }));
        const auto assignmentStatus = [&] {
            return live.f.sql(QStringLiteral("SELECT status FROM player_assignments WHERE id = %1")
                                  .arg(*live.assignment.id));
        };
        // Number 59 is match shot 56, which hit at x = 0.6, y = -0.5. The other position makes
        // this a second record of that shot and not a new one.
        live.f.session->handleCompShot(ControllerFixture::keyOf(live.target),
            Json { { "N", 59 }, { "X", 9.0 }, { "Y", 0.5 }, { "SI", 0 }, { "TS", qint64(1600000000000) } });
        QVERIFY(tarvex::test::waitUntil([&] { return live.rows() == QStringLiteral("63"); }));
        // Time for a wrong completion to come through. The lane now holds 60 entries, but they
        // cover just 59 of the target's match shots, so it has to stay active.
        QTest::qWait(100);
        QCOMPARE(live.f.lanes().getLane(1)->matchShots.size(), std::size_t(60));
        QVERIFY(live.f.lanes().getLane(1)->isSessionActive);
        QVERIFY(assignmentStatus() != QStringLiteral("completed"));

        // The real sixtieth match shot, which completes the assignment. The highest shotNumber is
        // then 60, although the lane had 60 entries before it.
        live.target.sendShot(0.3, -0.5, Json { { "ts", qint64(1700000200000) } });
        QVERIFY(tarvex::test::waitUntil([&] { return assignmentStatus() == QStringLiteral("completed"); }));
        QVERIFY(!live.f.lanes().getLane(1)->isSessionActive);
        QCOMPARE(live.rows(QStringLiteral("MAX(shotNumber)")), QStringLiteral("60"));
    }

    void aHeldZeroIsKnownToTheSweepAndWaitsForItsDecision_data()
    {
        QTest::addColumn<Json>("check");
        // A null check leaves the fake target to answer from its own record.
        QTest::newRow("the target counts for itself") << Json();
        QTest::newRow("the target sends its archive again from the held shot")
            << Json { { "ACK", "COMP_CHECK" }, { "SYNCED", false }, { "ESP_MATCH", 12 }, { "ESP_SIGHT", 3 },
                   { "MISSING", Json::array({ 11 }) } };
    }
    void aHeldZeroIsKnownToTheSweepAndWaitsForItsDecision()
    {
        QFETCH(Json, check);
        LiveLane live;
        QVERIFY(live.loaded);
        ZeroReviewQueue& review = live.f.controller().zeroReview();
        // Match shot 11 scores 0.0 and is held; shot 12 queues behind it.
        live.target.sendShot(80.0, 80.0, Json { { "ts", live.f.nextTs++ } });
        // The hold must be in place before the next shot is sent, or that shot would not queue
        // behind it.
        QVERIFY(tarvex::test::waitUntil([&] { return review.hasHold(1); }));
        live.target.sendShot(0.1, 0.1, Json { { "ts", live.f.nextTs++ } });
        QVERIFY(tarvex::test::waitUntil([&] { return review.queuedCount(1) == 1; }));
        if (!check.is_null()) {
            live.target.setReply(QStringLiteral("COMP_CHECK"), check);
        }
        tarvex::test::LogCapture log;

        live.f.controller().syncTick();
        // Either line marks the end of a sweep. The test accepts both and lets the comparisons
        // below decide whether something was added.
        QVERIFY(tarvex::test::waitUntil([&] {
            return log.contains(QStringLiteral("[Sync] All lanes in sync"))
                || log.contains(QStringLiteral("[Sync] Total recovered"));
        }));
        tarvex::test::spinFor(100);
        // Three sighters and ten match shots: a held or queued shot is neither stored nor on the
        // lane before the decision.
        QCOMPARE(live.rows(), QStringLiteral("13"));
        QCOMPARE(live.f.lanes().getLane(1)->matchShots.size(), std::size_t(10));
        QVERIFY(review.hasHold(1));
        QCOMPARE(review.queuedCount(1), 1);
        // The check counts 10 shots on the lane, the held one and the queued one. With a 10 here
        // the sweep would ask for shots that the controller already has.
        QCOMPARE(live.target.receivedCommands(QStringLiteral("COMP_CHECK")).last(),
            (Json { { "COMP_CHECK", 1 }, { "MATCH", 12 }, { "SIGHT", 3 } }));
        // The review names the shot by its own number.
        QCOMPARE(live.f.controller().activeReview(1)["shotNum"].get<int>(), 11);

        // The decision puts both on the lane, under their own numbers, once.
        live.f.controller().resolveZeroReview(1, tarvex::training::ZeroReviewAction::acceptZero);
        QVERIFY(tarvex::test::waitUntil([&] { return live.rows() == QStringLiteral("15"); }));
        QCOMPARE(live.f.lanes().getLane(1)->matchShots.size(), std::size_t(12));
        // The inner query sorts first, because group_concat on its own promises no order.
        QCOMPARE(
            live.f.sql(QStringLiteral("SELECT group_concat(shotNumber, ',') FROM (SELECT shotNumber FROM "
                                      "comp_shots WHERE assignmentId = %1 AND shotNumber > 10 ORDER BY "
                                      "shotNumber)")
                           .arg(*live.assignment.id)),
            QStringLiteral("11,12"));
        // SQLite gives 1 for a true comparison, so this confirms that the accepted shot was stored
        // with a score of zero.
        QCOMPARE(
            live.f.sql(QStringLiteral("SELECT decimalScore = 0 FROM comp_shots WHERE assignmentId = %1 AND "
                                      "shotNumber = 11")
                           .arg(*live.assignment.id)),
            QStringLiteral("1"));
    }

    void sweepReportsWhatItRecovered()
    {
        LiveLane live;
        QVERIFY(live.loaded);
        live.target.recordBlackBoxShot(1.0, 2.0);
        tarvex::test::LogCapture log;

        live.f.controller().syncTick();

        // The total is written after the lanes are done, so once it is there the line for lane 1
        // can be checked without another wait.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return log.contains(QStringLiteral("[Sync] Total recovered: 1 shots")); }));
        QVERIFY(log.contains(QStringLiteral("[Sync] Recovered 1 shots on lane 1")));
        QCOMPARE(live.rows(), QStringLiteral("14"));
    }

    // The officer's sync of every lane and the controller's sweep both say which lanes' targets did not
    // answer the count check; neither calls the range in sync then.
    void syncOfAllLanesNamesTheLanesThatDidNotAnswer_data()
    {
        // missed maps a lane to its extra shots and silent lists the targets that stop answering;
        // the other columns are the expected outcome.
        QTest::addColumn<LaneCounts>("missed");
        QTest::addColumn<QList<int>>("silent");
        QTest::addColumn<QList<int>>("failed");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("sweepLine");
        QTest::newRow("all in sync") << LaneCounts() << QList<int>() << QList<int>() << "All lanes in sync"
                                     << "[Sync] All lanes in sync";
        QTest::newRow("some recovered")
            << LaneCounts { { 2, 2 } } << QList<int>() << QList<int>() << "Recovered 2 shots"
            << "[Sync] Total recovered: 2 shots";
        QTest::newRow("one lane failing")
            << LaneCounts() << QList<int> { 2 } << QList<int> { 2 } << "Lane 2: sync failed"
            << "[Sync] Lane 2: sync failed";
        // The summary gives both the recovery and the failure, while the sweep line waited for
        // here is the one that names the failing lane.
        QTest::newRow("recovered and one failing")
            << LaneCounts { { 1, 1 } } << QList<int> { 2 } << QList<int> { 2 }
            << "Recovered 1 shots — Lane 2: sync failed"
            << "[Sync] Lane 2: sync failed";
        QTest::newRow("all failing") << LaneCounts() << QList<int> { 1, 2 } << QList<int> { 1, 2 }
                                     << "Lanes 1, 2: sync failed"
                                     << "[Sync] Lanes 1, 2: sync failed";
    }

    void syncOfAllLanesNamesTheLanesThatDidNotAnswer()
    {
        // The alias keeps the comma of QMap<int, int> out of the macro, which would read it as one
        // more argument.
        QFETCH(LaneCounts, missed);
        QFETCH(QList<int>, silent);
        QFETCH(QList<int>, failed);
        QFETCH(QString, summary);
        TwoLanes lanes(missed, silent);
        QVERIFY(lanes.loaded);

        // The long limit leaves room for a silent lane's check to run into its own timeout first.
        const auto done = run(lanes.f.session->manualSyncAllLanes(), 10000);
        QVERIFY(done->done);
        const LaneSyncResult result = done->value.value_or(LaneSyncResult());
        // Lanes without recovered shots do not appear in the map, so it can be compared with
        // missed directly; two lanes in sync give an empty one.
        QCOMPARE(result.recovered, missed);
        QCOMPARE(result.failedLanes, failed);
        // The fixture has two lanes, so two failures mean that no lane answered.
        QCOMPARE(result.allFailed(), failed.size() == 2);
        QCOMPARE(result.inSync(), failed.isEmpty() && missed.isEmpty());
        QCOMPARE(result.summaryText(), summary);
    }

    // Shares the rows above and reads sweepLine in place of the failed and summary columns.
    void sweepLogsTheLanesThatDidNotAnswer_data() { syncOfAllLanesNamesTheLanesThatDidNotAnswer_data(); }

    void sweepLogsTheLanesThatDidNotAnswer()
    {
        QFETCH(LaneCounts, missed);
        QFETCH(QList<int>, silent);
        QFETCH(QString, sweepLine);
        TwoLanes lanes(missed, silent);
        QVERIFY(lanes.loaded);
        tarvex::test::LogCapture log;

        lanes.f.controller().syncTick();

        // On a timeout the captured log is printed, which shows what the sweep wrote instead.
        QVERIFY2(tarvex::test::waitUntil([&] { return log.contains(sweepLine); }, 10000),
            qPrintable(log.lines().join(QLatin1Char('\n'))));
        // Leaves time for a false "in sync" line to follow the expected one before its absence is
        // checked.
        tarvex::test::spinFor(50);
        QCOMPARE(
            log.contains(QStringLiteral("[Sync] All lanes in sync")), silent.isEmpty() && missed.isEmpty());
    }

    void reconnectedLaneGetsTheShotsFiredWhileItWasDown()
    {
        ControllerTiming timing = fastControllerTiming();
        timing.links.autoReconnectIntervalMs = 100;
        CompSessionFixture f(fastCompTiming(), timing);
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        QVERIFY(f.shootLive(target, 1, 1, 3));
        tarvex::test::LogCapture log;

        // The target stays unreachable until the shot is fired: a reconnect inside that window would
        // carry the shot live and leave nothing for the reconciliation to recover.
        target.refuseConnections();
        target.closeClient();
        QVERIFY(tarvex::test::waitUntil([&] { return !f.lanes().getLane(1)->connected; }));
        target.sendShot(2.0, 2.0);
        target.refuseConnections(false);

        QVERIFY(tarvex::test::waitUntil(
            [&] {
                return log.contains(
                    QStringLiteral("[CompSession] Reconnect reconciliation: recovered 1 shots for lane 1"));
            },
            5000));
        // Three match shots came live and one was recovered; the sighter makes the fifth row
        // below.
        QCOMPARE(f.lanes().getLane(1)->matchShots.size(), std::size_t(4));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE assignmentId = %1")
                           .arg(*assignment.id)),
            QStringLiteral("5"));
        const QList<tarvex::target::ConnectionEvent> events = f.base.health.events();
        // last() needs a list with at least one entry, so an empty one must end the test here.
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().eventType, tarvex::target::ConnectionEventType::reconnected);
        QCOMPARE(events.last().shotsRecovered, std::optional<int>(1));
    }

    void voidedShotsCountDuringTheRelayButNotAtItsEnd()
    {
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        QVERIFY(f.shootLive(target, 1, 0, 8));
        // Written straight into the table and not put on the lane, which holds 8 shots. The 10 in
        // the next check therefore has to come from the stored rows, 8 counted and 2 voided.
        for (int number : { 9, 10 }) {
            comp::CompShot voided;
            voided.assignmentId = *assignment.id;
            voided.shotNumber = number;
            voided.seriesNumber = 1;
            voided.isVoided = true;
            f.db().insert(QStringLiteral("comp_shots"), comp::compShotToMap(voided));
        }

        run(f.session->reconcileLane(1));
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_CHECK")).last().value("MATCH", -1), 10);

        run(f.session->runFinalReconciliation(QString(), {}));
        // The final pass leaves the voided rows out and sends 8, the number of shots the target
        // really fired.
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_CHECK")).last().value("MATCH", -1), 8);
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_END")).size(), 1);
        QVERIFY(target.archived());
        QCOMPARE(f.sql(QStringLiteral("SELECT status FROM relays WHERE id = '%1'").arg(f.relay.id)),
            QStringLiteral("completed"));
        QCOMPARE(
            f.sql(QStringLiteral("SELECT status FROM player_assignments WHERE id = %1").arg(*assignment.id)),
            QStringLiteral("completed"));
        // The end of the relay also stops the periodic sync and clears the lane phases, so no
        // later tick works on a finished relay.
        QVERIFY(!f.session->isPeriodicSyncRunning());
        QVERIFY(f.session->lanePhases().isEmpty());
    }

    void relayEndStoresEachLanesStatus_data()
    {
        // stored is the assignment's status and end reason joined by a bar. The rows show that
        // withdrawn and medical both become dnf, that the text itself serves as the reason when
        // none is given, and that an unknown text ends as completed with its reason dropped.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("stored");
        QTest::newRow("completed") << "completed"
                                   << ""
                                   << "completed|";
        QTest::newRow("withdrawn without reason") << "withdrawn"
                                                  << ""
                                                  << "dnf|withdrawn";
        QTest::newRow("medical with reason") << "medical"
                                             << "cramp"
                                             << "dnf|cramp";
        QTest::newRow("dns") << "dns"
                             << ""
                             << "dns|dns";
        QTest::newRow("unknown text") << "odd"
                                      << "x"
                                      << "completed|";
    }

    void relayEndStoresEachLanesStatus()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QFETCH(QString, stored);
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        QHash<int, QString> reasons;
        // An empty reason is left out of the map, so the session meets a lane with no entry and
        // not one with an empty text.
        if (!reason.isEmpty()) {
            reasons.insert(1, reason);
        }

        run(f.session->applyRelayEndStatuses({ { 1, text } }, reasons, QStringLiteral("Normal Completion")));

        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT status || '|' || COALESCE(endReason, '') FROM player_assignments WHERE id = %1")
                           .arg(*assignment.id)),
            stored);
        // The relay is completed whatever happened to its lane, and "Normal Completion" is not
        // kept as an end reason: the part after the bar stays empty.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT status || '|' || COALESCE(endReason, '') FROM relays WHERE id = '%1'")
                           .arg(f.relay.id)),
            QStringLiteral("completed|"));
        // Lanes that ended dns or dnf are not closed on their targets.
        const bool closed = !stored.startsWith(QStringLiteral("dn"));
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_END")).size(), closed ? 1 : 0);
    }

    void unacknowledgedEndIsNotCountedAsArchived()
    {
        CompSessionFixture f;
        FakeTarget& target = f.blackBoxTarget(1, 2);
        const Assignment assignment = f.entrant(1);
        QCOMPARE(f.load({ assignment }).liveLanes, QList<int> { 1 });
        // The -1 keeps the target from acknowledging COMP_END, so the session has to give up
        // waiting for it.
        target.setCommandDelay(QStringLiteral("COMP_END"), -1);
        tarvex::test::LogCapture log;

        run(f.session->runFinalReconciliation(QStringLiteral("Range emergency"), {}));

        QVERIFY(
            log.contains(QStringLiteral("[CompSession] Lane 1 COMP_END not acknowledged — not archived")));
        QVERIFY(!log.contains(QStringLiteral("[CompSession] Lane 1 archived")));
        // The relay is still completed and keeps its reason; a target that does not confirm its
        // archive must not hold up the end. A NULL endReason would make the whole joined text NULL
        // and fail the comparison.
        QCOMPARE(f.sql(QStringLiteral("SELECT status || '|' || endReason FROM relays WHERE id = '%1'")
                           .arg(f.relay.id)),
            QStringLiteral("completed|Range emergency"));
    }
};

// The test class is declared in a .cpp file, so its generated moc code has to be included after
// it, as done below.
TARVEX_TEST_GUILESS_MAIN(tst_BlackBoxReconcile)
#include "tst_black_box_reconcile.moc"
