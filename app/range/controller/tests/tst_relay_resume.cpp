/*
 * Drives the restart path of a competition relay through a real database and, where a target
 * matters, a fake one. Each test builds its own ResumeFixture, writes relay, assignment and shot
 * rows, then runs the resume and compares lane state, rows and commands sent. Tests of stored
 * state rebuild the competition context first and restore lane shots on top of it. Tests with a
 * running target load the relay, clear the context to stand in for a restart, and then resume the
 * whole relay. The last two tests move a lane's stored shots onto a new target and cover the ways
 * that can fail.
 */
#include "comp_session_fixture.h"
#include "range/controller/relay_resume.h"
#include "storage/database.h"
#include "tests/support/log_capture.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::training::MatchPhase;

namespace
{

// A fixed base in milliseconds since the epoch, so expected timestamps can be written as exact
// offsets and never depend on when the test runs.
constexpr qint64 kFirstShotMs = 1766000000000;

// A competition session fixture whose relay is the database's active one, with a resume over it.
struct ResumeFixture {
    // The relay is made active both in the fixture's own copy and in its row. The row is what
    // counts for a resume, which starts from the database; a test that wants no active relay
    // changes the row again afterwards.
    explicit ResumeFixture(RelayResumeTiming timing = {})
        : resume(f.controller(), *f.session, f.base.competitionRepo.get(), timing)
    {
        f.relay.status = comp::RelayStatus::active;
        f.relay.startedAt = QDateTime::currentDateTime();
        f.db().update(QStringLiteral("relays"), comp::relayToMap(f.relay), QStringLiteral("id = ?"),
            { Json(f.relay.id) });
    }

    // Writes only the database row and leaves the passed assignment as it was, so it has to be
    // called before the context is restored for the restore to see the new status.
    void setStatus(const Assignment& assignment, comp::AssignmentStatus status)
    {
        f.db().update(QStringLiteral("player_assignments"),
            Json { { "status", tarvex::training::valueName(status) } }, QStringLiteral("id = ?"),
            { Json(*assignment.id) });
    }

    // Stored as the shot road stores them: y upwards, the target's own time.
    void storeShot(const Assignment& assignment, int number, bool sighter, bool voided = false,
        std::optional<int> targetN = std::nullopt)
    {
        // Sighters carry negative numbers and series 0; match shots count from 1 in series of ten,
        // so shot 10 is in series 1 and shot 11 in series 2. Position follows from the number:
        // match shot 4 lies at x 2.0, y -1.0, and sighter -1 at x -0.5, y 0.25. A test can
        // therefore recognise a shot by its x alone.
        comp::CompShot shot;
        shot.targetN = targetN;
        shot.assignmentId = *assignment.id;
        shot.shotNumber = number;
        shot.seriesNumber = sighter ? 0 : (number - 1) / 10 + 1;
        shot.x = number * 0.5;
        shot.y = -number * 0.25;
        shot.score = 10;
        shot.decimalScore = 10.3;
        shot.isSighter = sighter;
        shot.isVoided = voided;
        // Keeps times in firing order: sighter -3 is 3 seconds after the base and match shot 1 is
        // 101 seconds after it. More than 100 sighters would run into the match's times.
        shot.timestamp
            = QDateTime::fromMSecsSinceEpoch(kFirstShotMs + (sighter ? -number : 100 + number) * 1000);
        f.db().insert(QStringLiteral("comp_shots"), comp::compShotToMap(shot));
    }

    // The voided list holds match shot numbers, not target numbers. The target's count runs on
    // from the sighters into the match: with 2 sighters and 5 match shots the sighters get 1 and
    // 2, and the match shots 3 to 7. Without target numbers the column stays unset.
    void storeShots(const Assignment& assignment, int sighters, int match, QList<int> voided = {},
        bool withTargetNumbers = false)
    {
        for (int n = 1; n <= sighters; ++n) {
            storeShot(assignment, -n, true, false, withTargetNumbers ? std::optional<int>(n) : std::nullopt);
        }
        for (int n = 1; n <= match; ++n) {
            storeShot(assignment, n, false, voided.contains(n),
                withTargetNumbers ? std::optional<int>(sighters + n) : std::nullopt);
        }
    }

    // A missing result counts as a failed restore, so callers only need to check for true.
    bool restoreContext() { return run(resume.restoreCompetitionFromDb())->value.value_or(false); }

    // Must stay declared before the resume, which is constructed from this fixture's controller,
    // session and repository. Members are built in declaration order and destroyed in reverse, so
    // the resume also goes first.
    CompSessionFixture f;
    RelayResume resume;
};

// Reduces shots to their indexes, so that one comparison checks order, count and gaps together.
QList<int> resumeIndexesOf(const ShotList& shots)
{
    QList<int> out;
    for (const tarvex::training::Shot& shot : shots) {
        out.append(shot.index);
    }
    return out;
}

} // namespace

// Qt Test calls each private slot as a test, except those ending in _data, which fill the table
// for the slot of the same name. The column names there must match the QFETCH names exactly, or
// the test aborts when it runs.
class tst_RelayResume : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rebuildsTheActiveRelayWithoutItsEndedLanes()
    {
        ResumeFixture r;
        r.f.entrant(1);
        r.setStatus(r.f.entrant(2), comp::AssignmentStatus::dnf);
        // A completed assignment stays in the restored context, while dnf and dns are left out.
        // That is why lanes 1 and 3 are expected below and the log line counts 2.
        r.setStatus(r.f.entrant(3), comp::AssignmentStatus::completed);
        r.setStatus(r.f.entrant(4), comp::AssignmentStatus::dns);
        // The capture has to exist before the restore runs, since the line checked below is
        // written during it.
        tarvex::test::LogCapture log;
        QVERIFY(r.restoreContext());
        const CompetitionContext& context = r.f.controller().competitionContext();
        QVERIFY(context.active);
        QCOMPARE(context.relay->id, r.f.relay.id);
        QCOMPARE(context.event->id, r.f.event.id);
        QCOMPARE(context.relayCount, 1);
        QList<int> lanes;
        for (const Assignment& assignment : context.assignments) {
            lanes.append(assignment.laneNumber);
        }
        QCOMPARE(lanes, (QList<int> { 1, 3 }));
        QVERIFY(log.contains(QStringLiteral(
            "[ControllerService] Competition restored from DB: Autumn Cup, Relay 1, 2 active assignments")));
    }

    void findsNothingWithoutAnActiveRelay()
    {
        ResumeFixture r;
        r.f.entrant(1);
        // Undoes in the database what the fixture's constructor did there; the fixture's own relay
        // copy still says active, which shows that the restore goes by the row.
        r.f.db().update(QStringLiteral("relays"), Json { { "status", "completed" } },
            QStringLiteral("id = ?"), { Json(r.f.relay.id) });
        QVERIFY(!r.restoreContext());
        QVERIFY(!r.f.controller().competitionContext().active);
    }

    void takesTheEventOfTheGroupsFilters_data()
    {
        QTest::addColumn<QString>("genderFilter");
        QTest::addColumn<bool>("women");
        QTest::newRow("women's group takes the women's event") << "women" << true;
        QTest::newRow("a group that filters nothing takes the first") << QString() << false;
        QTest::newRow("both filters nothing") << "both" << false;
    }

    void takesTheEventOfTheGroupsFilters()
    {
        QFETCH(QString, genderFilter);
        QFETCH(bool, women);
        ResumeFixture r;
        // This event joins the fixture's own in the same competition, so the restore has two to
        // choose from. Only the group's gender filter differs between the data rows.
        comp::CompEvent womens = comp::newCompEvent(r.f.competition.id,
            tarvex::training::EventType::airRifle10m, tarvex::training::MatchMode::match60,
            comp::Gender::women, comp::ParticipantCategory::open, comp::RuleSet::issf);
        r.f.db().insert(QStringLiteral("comp_events"), comp::compEventToMap(womens));
        // An empty table entry is stored as a JSON null rather than as empty text, so that row
        // tests a group with no filter set.
        r.f.db().update(QStringLiteral("relay_groups"),
            Json { { "filterGender", genderFilter.isEmpty() ? Json() : Json(genderFilter) } },
            QStringLiteral("id = ?"), { Json(r.f.group.id) });
        r.f.entrant(1);
        QVERIFY(r.restoreContext());
        QCOMPARE(r.f.controller().competitionContext().event->id, women ? womens.id : r.f.event.id);
    }

    void restoresEveryLanesStandingShotsInFiringOrder()
    {
        ResumeFixture r;
        const Assignment shooting = r.f.entrant(2);
        // Match shot 4 is voided. The lane should hold shots 1, 2, 3 and 5, whose indexes are 0,
        // 1, 2 and 4: an index is the shot number less one, and a voided shot leaves a gap instead
        // of moving later shots down.
        r.storeShots(shooting, 3, 5, { 4 });
        const Assignment done = r.f.entrant(3);
        r.setStatus(done, comp::AssignmentStatus::completed);
        r.storeShots(done, 0, 2);
        const Assignment fresh = r.f.entrant(5);
        QVERIFY(r.restoreContext());
        // Shots are restored into lanes of the context, so the context has to be rebuilt first.
        QVERIFY(run(r.resume.restoreLaneShots())->done);

        const LaneState lane2 = *r.f.lanes().getLane(2);
        QCOMPARE(lane2.shooter->name, QStringLiteral("Shooter 2"));
        QCOMPARE(lane2.eventType, tarvex::training::EventType::airRifle10m);
        QCOMPARE(lane2.sessionType, SessionType::match60);
        QVERIFY(lane2.isSessionActive);
        QCOMPARE(lane2.phase, MatchPhase::match);
        QCOMPARE(resumeIndexesOf(lane2.sightingShots), (QList<int> { 0, 1, 2 }));
        // Sighters -1 and -3 lie at x -0.5 and -1.5. Checking the first and last shows that the
        // negative numbers come back in firing order, not in ascending numeric order.
        QCOMPARE(lane2.sightingShots.at(0).x, 0.5 * -1);
        QCOMPARE(lane2.sightingShots.at(2).x, 0.5 * -3);
        QCOMPARE(resumeIndexesOf(lane2.matchShots), (QList<int> { 0, 1, 2, 4 }));
        // Position 3 in the list is match shot 5, because shot 4 is voided; its stored time is 100
        // + 5 seconds after the base.
        QCOMPARE(lane2.matchShots.at(3).timestamp.toMSecsSinceEpoch(), kFirstShotMs + 105 * 1000);

        // Two shots are far short of a 60 shot match, so the complete phase here comes from the
        // assignment's completed status and not from the shot count.
        const LaneState lane3 = *r.f.lanes().getLane(3);
        QCOMPARE(lane3.matchShots.size(), std::size_t(2));
        QCOMPARE(lane3.phase, MatchPhase::complete);
        QVERIFY(!lane3.isSessionActive);

        // With no stored shots the lane gets a running session in the sighting phase, whereas lane
        // 2 above went to the match phase because it holds match shots.
        const LaneState lane5 = *r.f.lanes().getLane(5);
        QVERIFY(lane5.isSessionActive);
        QCOMPARE(lane5.phase, MatchPhase::sighting);
        Q_UNUSED(fresh);
    }

    // Counted rows past the match's 60 (brought back from a drive, or stored by an older version) are
    // kept aside on the resume: the lane takes its 60, completes, and shows the 2 it did not count.
    void rowsPastTheMatchCountAreKeptAsideOnTheResume()
    {
        ResumeFixture r;
        const Assignment past = r.f.entrant(2);
        r.storeShots(past, 2, 62);
        QVERIFY(r.restoreContext());
        QVERIFY(run(r.resume.restoreLaneShots())->done);

        const LaneState lane = *r.f.lanes().getLane(2);
        QCOMPARE(lane.matchShots.size(), std::size_t(60));
        QCOMPARE(lane.uncountedShots, qint64(2));
        QCOMPARE(lane.phase, MatchPhase::complete);
        // The surplus rows stay in the table, marked voided with a reason. None was voided when
        // stored, so this query returns just the ones the resume set aside.
        const QList<Json> aside = r.f.db().rawQuery(
            QStringLiteral(
                "SELECT shotNumber, voidReason FROM comp_shots WHERE assignmentId = ? AND isVoided = 1 "
                "ORDER BY shotNumber"),
            { Json(*past.id) });
        QCOMPARE(aside.size(), 2);
        QCOMPARE(aside.at(0).value("shotNumber", 0), 61);
        QCOMPARE(aside.at(1).value("shotNumber", 0), 62);
        QCOMPARE(QString::fromStdString(aside.at(0).value("voidReason", std::string())),
            QStringLiteral("beyond the match's shots"));
        const QList<Json> totals = r.f.db().rawQuery(
            QStringLiteral(
                "SELECT shotsFired, totalDecimalScore, status FROM player_assignments WHERE id = ?"),
            { Json(*past.id) });
        // The assignment's totals cover the counted shots only: 60 shots at 10.3 make 618. The
        // comparison allows a small tolerance because summing decimal scores in floating point
        // need not give that exactly.
        QCOMPARE(totals.first().value("shotsFired", 0), 60);
        QVERIFY(std::abs(totals.first().value("totalDecimalScore", 0.0) - 60 * 10.3) < 0.001);
        QCOMPARE(QString::fromStdString(totals.first().value("status", std::string())),
            QStringLiteral("completed"));
    }

    // The lanes are restored before their targets are heard (a drive's resume connects them only
    // after): a lane short of its shots keeps the relay open, however its target is; one whose every
    // lane finished before the stop completes.
    void aRestoreCompletesOnlyARelayWhoseLanesAllFinished_data()
    {
        QTest::addColumn<int>("shortLaneShots");
        QTest::addColumn<bool>("completes");
        QTest::newRow("lane 2 at 30 of 60") << 30 << false;
        QTest::newRow("both at 60") << 60 << true;
    }
    void aRestoreCompletesOnlyARelayWhoseLanesAllFinished()
    {
        QFETCH(int, shortLaneShots);
        QFETCH(bool, completes);
        ResumeFixture r;
        r.storeShots(r.f.entrant(2), 0, shortLaneShots);
        r.storeShots(r.f.entrant(3), 0, 60);
        QVERIFY(r.restoreContext());
        QVERIFY(run(r.resume.restoreLaneShots())->done);
        // Confirms that no target is connected, so the outcome rests on the stored shots alone.
        QVERIFY(!r.f.lanes().getLane(2)->connected);
        QCOMPARE(r.f.controller().relayCompleted().value(), completes);
        QCOMPARE(
            r.f.controller().competitionContext().relay->status == comp::RelayStatus::completed, completes);
    }

    void restoresTheSavedTimersAfterTheShots()
    {
        ResumeFixture r;
        const Assignment shooting = r.f.entrant(1);
        r.storeShots(shooting, 0, 3);
        // The timer is saved as paused, which makes the elapsed time exact: 600000 ms has to come
        // back as 600 seconds in microseconds, however long the restore takes. A running timer
        // would have moved on by the time of the check.
        r.f.db().insert(QStringLiteral("relay_timer_state"),
            Json { { "laneNumber", 1 }, { "relayId", r.f.relay.id }, { "phase", "match" },
                { "phaseElapsedMs", 600000 }, { "isPaused", 1 },
                { "savedAt", QDateTime::currentMSecsSinceEpoch() } });
        QVERIFY(r.restoreContext());
        QVERIFY(run(r.resume.restoreLaneShots())->done);
        const LaneState lane = *r.f.lanes().getLane(1);
        QVERIFY(lane.isPaused);
        QCOMPARE(lane.elapsedTime(nowMicros()), qint64(600) * 1000000);
    }

    void resumedTargetSendsWhatTheControllerMissed()
    {
        ResumeFixture r;
        const Assignment assignment = r.f.entrant(1);
        FakeTarget& target = r.f.blackBoxTarget(1, 2);
        const RelayLoadResult loaded = r.f.load({ assignment });
        QCOMPARE(loaded.liveLanes, QList<int> { 1 });
        r.f.lanes().startLaneSession(1, MatchPhase::match);
        QVERIFY(run(r.f.session->setTargetPhase(QStringLiteral("MATCH")))->done);
        for (int i = 0; i < 3; ++i) {
            target.sendShot(0.1 * i, 0.2, Json { { "ts", kFirstShotMs + i } });
        }
        // Live shots reach the database asynchronously. Waiting for all three rows makes sure they
        // are stored before the restart below, so that only shots 4 to 7 are left to fetch.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return r.f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == "3"; }, 3000));
        // Fired while the controller is down: only the target holds them.
        for (int i = 3; i < 7; ++i) {
            target.recordBlackBoxShot(0.1 * i, 0.2, kFirstShotMs + i);
        }
        // The restart: no context, and the lane's session starts again from the stored shots.
        r.f.controller().setCompetitionContext({});
        QVERIFY(run(r.resume.resumeRelay())->value.value_or(false));
        // One SET_COMP came from the first load and the second from the resume, so the target was
        // registered again exactly once.
        QCOMPARE(target.receivedCommands(QStringLiteral("SET_COMP")).size(), 2);
        // The inner query sorts the rows before they are joined. The text shows a missing,
        // repeated or extra number, which a plain count could hide.
        QCOMPARE(r.f.sql(QStringLiteral("SELECT group_concat(shotNumber) FROM (SELECT shotNumber FROM "
                                        "comp_shots ORDER BY shotNumber)")),
            QStringLiteral("1,2,3,4,5,6,7"));
        QCOMPARE(r.f.lanes().getLane(1)->matchShots.size(), std::size_t(7));
    }

    // Shot 4 was fired while the controller was down; shot 5 during its re-registration, live and
    // into the Black Box. Each is stored once, under the target's number and with the target's time.
    // A report with keys the wire does not name (a number of its own, a time) changes nothing.
    void aShotFiredDuringTheResumeIsStoredOnce_data()
    {
        QTest::addColumn<bool>("reportHasExtras");
        QTest::newRow("live report as the wire has it") << false;
        QTest::newRow("live report with extra keys") << true;
    }

    void aShotFiredDuringTheResumeIsStoredOnce()
    {
        QFETCH(bool, reportHasExtras);
        ResumeFixture r;
        const Assignment assignment = r.f.entrant(1);
        FakeTarget& target = r.f.blackBoxTarget(1, 2);
        QCOMPARE(r.f.load({ assignment }).liveLanes, QList<int> { 1 });
        r.f.lanes().startLaneSession(1, MatchPhase::match);
        QVERIFY(run(r.f.session->setTargetPhase(QStringLiteral("MATCH")))->done);
        for (int i = 0; i < 3; ++i) {
            target.sendShot(0.1 * i, 0.2, Json { { "ts", kFirstShotMs + i } });
        }
        QVERIFY(tarvex::test::waitUntil(
            [&] { return r.f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == "3"; }, 3000));
        target.recordBlackBoxShot(0.3, 0.2, kFirstShotMs + 3);
        r.f.controller().setCompetitionContext({});
        // A slow answer keeps the lane in its re-registration while the shot comes in.
        target.setCommandDelay(QStringLiteral("SET_COMP"), 300);
        // Started without waiting for its end, unlike the other resumes here, because the test has
        // to act while the resume is still under way.
        const auto resumed = tarvex::storage::test::start(r.resume.resumeRelay());
        // Waits for the moment when lane 1 holds back live shots. A report sent earlier would not
        // fall inside the re-registration and would test a different path.
        QVERIFY(tarvex::test::waitUntil([&] { return r.f.controller().shotIntake().holdsLiveShots(1); }));
        // The same shot goes out twice: into the target's own record with its time, and as a live
        // report that carries no time of its own unless extras are added.
        target.recordBlackBoxShot(-0.4, 0.2, kFirstShotMs + 4);
        Json report { { "x", -0.4 }, { "y", 0.2 } };
        if (reportHasExtras) {
            // Both values differ from the real ones, number 5 and 4 ms after the base, so if
            // either were used it would show in the numbers or the timestamp checked below.
            report["shot"] = 99;
            report["ts"] = kFirstShotMs + 40;
        }
        target.sendJson(report);

        QVERIFY(tarvex::test::waitUntil([&] { return resumed->done; }, 10000));
        QVERIFY(resumed->value.value_or(false));
        // The count sent is what was stored before the restart, three match shots, so the fourth
        // and fifth are still to come from the target.
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_CHECK")).last().value("MATCH", -1), 3);
        const auto numbers = [&] {
            return r.f.sql(QStringLiteral("SELECT group_concat(shotNumber) FROM (SELECT shotNumber FROM "
                                          "comp_shots ORDER BY shotNumber)"));
        };
        QVERIFY(tarvex::test::waitUntil([&] { return numbers() == QStringLiteral("1,2,3,4,5"); }, 3000));
        // Leaves time for a late second copy of shot 5 to be stored; without the pause the check
        // above could pass just before a duplicate arrives.
        QTest::qWait(100);
        QCOMPARE(numbers(), QStringLiteral("1,2,3,4,5"));
        const LaneState lane = *r.f.lanes().getLane(1);
        QCOMPARE(lane.matchShots.size(), std::size_t(5));
        // An offset of 4 ms shows that the time comes from the target's record, not from the
        // report's extra key or the moment of arrival.
        QCOMPARE(lane.matchShots.back().timestamp.toMSecsSinceEpoch(), kFirstShotMs + 4);
    }

    // The first count after a resume is what the lane holds: its distinct match shots, voided ones
    // included, and its sighters; with the target's numbers unbroken nothing is fetched.
    void theCheckAfterAResumeSendsTheHeldCounts()
    {
        ResumeFixture r;
        const Assignment assignment = r.f.entrant(1);
        FakeTarget& target = r.f.blackBoxTarget(1, 2);
        QCOMPARE(r.f.load({ assignment }).liveLanes, QList<int> { 1 });
        // The target's two sighters and five match shots, where the stored ones hit.
        for (int n = 1; n <= 2; ++n) {
            // The target's y has the opposite sign to the stored one: sighter 1 is recorded here
            // at -0.25 and stored at 0.25. The sighters must be recorded before the phase changes
            // to match.
            target.recordBlackBoxShot(-n * 0.5, -n * 0.25, kFirstShotMs + n);
        }
        QVERIFY(run(r.f.session->setTargetPhase(QStringLiteral("MATCH")))->done);
        for (int n = 1; n <= 5; ++n) {
            target.recordBlackBoxShot(n * 0.5, n * 0.25, kFirstShotMs + 100 + n);
        }
        // Stores the same seven shots with target numbers 1 to 7 and match shot 3 voided. The
        // check must still report 5 match shots, while the lane shows 4.
        r.storeShots(assignment, 2, 5, { 3 }, true);
        r.f.controller().setCompetitionContext({});

        QVERIFY(run(r.resume.resumeRelay())->value.value_or(false));

        QCOMPARE(QString::fromStdString(target.receivedCommands(QStringLiteral("COMP_CHECK")).last().dump()),
            QStringLiteral("{\"COMP_CHECK\":1,\"MATCH\":5,\"SIGHT\":2}"));
        QVERIFY(target.receivedCommands(QStringLiteral("COMP_SHOTS")).isEmpty());
        QCOMPARE(r.f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")), QStringLiteral("7"));
        QCOMPARE(r.f.lanes().getLane(1)->matchShots.size(), std::size_t(4));
        // A shot after the count follows the target's numbering: its eighth, the sixth of the match.
        target.sendShot(3.0, 1.0);
        QVERIFY(tarvex::test::waitUntil([&] {
            return r.f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == QStringLiteral("8");
        }));
        QCOMPARE(r.f.sql(QStringLiteral("SELECT targetN || ':' || shotNumber FROM comp_shots WHERE x = 3.0")),
            QStringLiteral("8:6"));
    }

    // The stored rows hold a stray record without the target's number (from an older run), so the
    // held counts equal the target's: its 8th shot, fired while the controller was down, is fetched
    // all the same, found from the numbers held.
    void aShotFiredWhileDownIsFetchedEvenWhenTheCountsMatch()
    {
        ResumeFixture r;
        const Assignment assignment = r.f.entrant(1);
        FakeTarget& target = r.f.blackBoxTarget(1, 2);
        QCOMPARE(r.f.load({ assignment }).liveLanes, QList<int> { 1 });
        for (int n = 1; n <= 2; ++n) {
            target.recordBlackBoxShot(-n * 0.5, -n * 0.25, kFirstShotMs + n);
        }
        QVERIFY(run(r.f.session->setTargetPhase(QStringLiteral("MATCH")))->done);
        for (int n = 1; n <= 5; ++n) {
            target.recordBlackBoxShot(n * 0.5, n * 0.25, kFirstShotMs + 100 + n);
        }
        target.recordBlackBoxShot(3.3, 1.7, kFirstShotMs + 106);
        r.storeShots(assignment, 2, 5, {}, true);
        // This stray lies at x 3.0 and has no target number. It lifts the held match count to 6,
        // the same as the target's, so comparing counts alone would find nothing missing.
        r.storeShot(assignment, 6, false);
        r.f.controller().setCompetitionContext({});

        QVERIFY(run(r.resume.resumeRelay())->value.value_or(false));

        QCOMPARE(QString::fromStdString(target.receivedCommands(QStringLiteral("COMP_CHECK")).first().dump()),
            QStringLiteral("{\"COMP_CHECK\":1,\"MATCH\":6,\"SIGHT\":2}"));
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_SHOTS")).size(), 1);
        // Numbers 1 to 7 are held, 2 sighters and 5 match shots, so fetching starts at 8.
        QCOMPARE(target.receivedCommands(QStringLiteral("COMP_SHOTS")).first().value("FROM", -1), 8);
        QVERIFY(tarvex::test::waitUntil([&] {
            return r.f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")) == QStringLiteral("9");
        }));
        // The fetched shot becomes match shot 6 although the stray already has that number, so the
        // two rows share a shot number and only the target number tells them apart. The lane then
        // holds 5 + 1 + 1 = 7 match shots.
        QCOMPARE(r.f.sql(QStringLiteral("SELECT shotNumber || ':' || x FROM comp_shots WHERE targetN = 8")),
            QStringLiteral("6:3.3"));
        QCOMPARE(r.f.lanes().getLane(1)->matchShots.size(), std::size_t(7));
    }

    void swapRestoresTheStandingShotsOntoTheNewTarget()
    {
        RelayResumeTiming timing;
        timing.restoreEndTimeoutMs = 500;
        ResumeFixture r(timing);
        const Assignment assignment = r.f.entrant(1);
        // Of 60 match shots two are voided, leaving 58; with the 3 sighters that makes the 61
        // records announced in the start command.
        r.storeShots(assignment, 3, 60, { 7, 31 });
        FakeTarget& target = r.f.blackBoxTarget(1, 3);
        QVERIFY(r.restoreContext());
        tarvex::test::LogCapture log;
        QVERIFY(run(r.resume.restoreShotsToNewTarget(1), 10000)->value.value_or(false));
        const QList<Json> start = target.receivedCommands(QStringLiteral("COMP_RESTORE_START"));
        QCOMPARE(start.size(), 1);
        QCOMPARE(start[0].dump(),
            (Json { { "COMP_RESTORE_START", 1 }, { "MATCH", 58 }, { "SIGHT", 3 }, { "TOTAL", 61 } }).dump());
        const QList<FakeTarget::RestoredShot> restored = target.restoredShots();
        QCOMPARE(restored.size(), 61);
        // 60 pauses of 10 ms between the records (a busy loop may read two in one go).
        QVERIFY(restored.last().receivedMs - restored.first().receivedMs >= 600);
        // The first sighter, stored at y 0.25, goes out as -0.25, back in the target's direction.
        // The decimal score and the original time go with it.
        QCOMPARE(restored[0].record.dump(),
            (Json { { "N", -1 }, { "X", -0.5 }, { "Y", -0.25 }, { "S", 10.3 }, { "TS", kFirstShotMs + 1000 },
                 { "SI", 1 } })
                .dump());
        // After three sighters the match begins at position 3. The last record still carries
        // number 60 although only 58 match shots are sent, so the numbers of voided shots are
        // skipped and not reused.
        QCOMPARE(restored[3].record["N"].get<int>(), 1);
        QCOMPARE(restored[60].record["N"].get<int>(), 60);
        QVERIFY(log.contains(QStringLiteral("[CompSession] Restored 61 shots to new target on lane 1")));
    }

    void swapFailsWithoutTheNewTargetsConsent_data()
    {
        QTest::addColumn<QString>("silentCommand");
        QTest::addColumn<bool>("refuseSetComp");
        QTest::addColumn<QString>("logLine");
        // The rows follow the order of the exchange: registration, start, end. One sighter and
        // four match shots give the 5 expected at the end.
        QTest::newRow("SET_COMP refused")
            << QString() << true << "[CompSession] SET_COMP failed on new target";
        QTest::newRow("no READY") << "COMP_RESTORE_START" << false
                                  << "[CompSession] COMP_RESTORE_START failed";
        QTest::newRow("no end acknowledgement")
            << "COMP_RESTORE_END" << false
            << "[CompSession] COMP_RESTORE_END issue: received=unknown, expected=5";
    }

    void swapFailsWithoutTheNewTargetsConsent()
    {
        QFETCH(QString, silentCommand);
        QFETCH(bool, refuseSetComp);
        QFETCH(QString, logLine);
        RelayResumeTiming timing;
        // Short pauses and a short wait for the end acknowledgement keep the failing cases quick.
        timing.restoreRecordGapMs = 1;
        timing.restoreEndTimeoutMs = 300;
        ResumeFixture r(timing);
        const Assignment assignment = r.f.entrant(1);
        r.storeShots(assignment, 1, 4);
        FakeTarget& target = r.f.blackBoxTarget(1, 4);
        if (refuseSetComp) {
            target.setSetCompAnswer(FakeTarget::SetCompAnswer::refuse);
        }
        if (!silentCommand.isEmpty()) {
            // A delay of -1 makes the fake target leave this command unanswered, so the swap has
            // to give up by itself.
            target.setCommandDelay(silentCommand, -1);
        }
        QVERIFY(r.restoreContext());
        tarvex::test::LogCapture log;
        const auto done = run(r.resume.restoreShotsToNewTarget(1), 10000);
        QVERIFY(done->done);
        // Falling back to true means that a missing result fails the check too; the swap must
        // report false explicitly.
        QVERIFY(!done->value.value_or(true));
        QVERIFY2(log.contains(logLine), qPrintable(log.lines().join(QLatin1Char('\n'))));
        // In the first two cases the swap stops before any record is sent. With only the end
        // acknowledgement missing, the records have already reached the target, so a failed swap
        // can leave shots on it.
        QCOMPARE(target.restoredShots().isEmpty(),
            refuseSetComp || silentCommand == QLatin1String("COMP_RESTORE_START"));
    }
};

// The test class is declared in this source file, so the generated moc code has to be included
// after it; without that include the Q_OBJECT class would not link.
TARVEX_TEST_MAIN(tst_RelayResume)
#include "tst_relay_resume.moc"
