/*
 * Runs shot corrections and lane transfers against a live relay built from fake targets, then
 * checks each change from several sides: the lane's state in memory, the rows in the competition
 * tables, and the messages that reached a target or tablet. RunningRelay sets up the shared scene,
 * and the tests that use it check loaded first, because a constructor can't fail a test by itself.
 * Corrections and transfers are coroutine tasks, so run drives them to their end before results
 * are compared. Two tests need no relay and call static functions of ShotCorrections directly.
 */
#include "range/controller/relay_resume.h"
#include "range/controller/tests/comp_session_fixture.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "range/lane_tools/lane_transfer.h"
#include "range/lane_tools/shot_corrections.h"
#include "training/target_geometry.h"

#include <QTest>

#include <cmath>

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;
using tarvex::training::MatchPhase;

namespace
{

constexpr qint64 kMicros = 1000000;

// A running relay: lane 3 shot live on its target, an empty connected lane 7.
struct RunningRelay {
    // The two references are bound from f, which works because f is declared ahead of them and
    // members are initialised in declaration order. Moving f below source would call
    // blackBoxTarget on a fixture that isn't constructed yet.
    RunningRelay(int sighters, int match)
        : source(f.blackBoxTarget(3, 3))
        , spare(f.blackBoxTarget(7, 7))
    {
        assignment = f.entrant(3, 41);
        // The && stops before any shot is fired unless lane 3, and no other, came up live, so
        // loaded is true only when both the load and the shooting succeeded.
        loaded
            = f.load({ assignment }).liveLanes == QList<int> { 3 } && f.shootLive(source, 3, sighters, match);
    }

    comp::CompetitionRepository& repo() { return *f.base.competitionRepo; }
    std::optional<LaneState> lane(int n) { return f.lanes().getLane(n); }

    CompSessionFixture f;
    FakeTarget& source;
    FakeTarget& spare;
    Assignment assignment;
    bool loaded = false;
};

// If the task ends without a value, a default CorrectionResult is returned, so callers compare its
// fields without unpacking an optional first.
CorrectionResult corrected(QCoro::Task<CorrectionResult>&& task)
{
    const auto done = run(std::move(task), 10000);
    return done->value.value_or(CorrectionResult {});
}

} // namespace

class tst_LaneCompetitionTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // k counts from 1 over the match shots that aren't voided, while number is the stored shot
    // number. With 3 voided the counted shots are 1, 2, 4 and 5, so the third is number 4; with 1
    // and 2 voided the first is number 3.
    void addressesTheKthCountedCompetitionShot_data()
    {
        QTest::addColumn<QList<int>>("voided");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("number");
        QTest::newRow("nothing voided") << QList<int> {} << 3 << 3;
        QTest::newRow("after a void of 3") << QList<int> { 3 } << 3 << 4;
        QTest::newRow("two voids before") << QList<int> { 1, 2 } << 1 << 3;
        // Voiding 5 leaves four counted shots, so there is no fifth; -1 in the table stands for an
        // empty result.
        QTest::newRow("past the end") << QList<int> { 5 } << 5 << -1;
    }

    void addressesTheKthCountedCompetitionShot()
    {
        QFETCH(QList<int>, voided);
        QFETCH(int, k);
        QFETCH(int, number);
        QList<comp::CompShot> shots;
        // Stored out of order, with sighters first: the order comes from the shot numbers.
        for (int n : { -2, -1, 5, 1, 4, 2, 3 }) {
            comp::CompShot shot;
            shot.shotNumber = n;
            shot.isSighter = n < 0;
            shot.isVoided = voided.contains(n);
            shots.append(shot);
        }
        QCOMPARE(ShotCorrections::competitionShotNumber(shots, k).value_or(-1), number);
    }

    void innerTenIncludesItsRadius_data()
    {
        // The limit is read from the rifle geometry, so the rows stay exactly on the edge if that
        // measure changes.
        const double radius
            = tarvex::training::targetGeometryFor(tarvex::training::EventType::airRifle10m)->innerTenRadius();
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("innerTen");
        QTest::newRow("on the radius, x") << radius << 0.0 << true;
        // Distance from the centre decides, so this row moves the shot to the other axis and to
        // the negative side.
        QTest::newRow("on the radius, y") << 0.0 << -radius << true;
        QTest::newRow("a hundredth farther") << radius + 0.01 << 0.0 << false;
    }

    void innerTenIncludesItsRadius()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, innerTen);
        // Distinct old values show which fields survive: the timestamp is carried over, index 7
        // comes back as 0, and 9.4 gives way to 10.7, whose whole part 10 becomes the integer
        // score.
        tarvex::training::Shot current;
        current.decimalScore = 9.4;
        current.score = 9;
        current.timestamp = QDateTime::fromMSecsSinceEpoch(1766000000000);
        current.index = 7;
        const tarvex::training::Shot shot = ShotCorrections::replacementShot(
            current, OverrideValues { 10.7, x, y }, true, tarvex::training::EventType::airRifle10m);
        QCOMPARE(shot.isInnerTen, innerTen);
        QCOMPARE(shot.timestamp, current.timestamp);
        QCOMPARE(shot.index, 0);
        QCOMPARE(shot.decimalScore, 10.7);
        QCOMPARE(shot.score, 10);
    }

    // Shots are addressed by their position among the counted ones, so the same argument 3 hits
    // two different rows here: stored shot 3 first, then stored shot 4 once 3 is voided.
    void voidAndOverrideFollowTheCountedShots()
    {
        RunningRelay r(0, 10);
        QVERIFY(r.loaded);
        const std::unique_ptr<tarvex::test::RelayTabletClient> tablet = attachTablet(r.source, 3);
        QVERIFY(tablet);
        ShotCorrections corrections(r.f.controller(), r.repo());
        // Read before the void, to compare with the original values kept in the correction record.
        // The sql helper joins columns with a bar, which lets the authoriser be appended to this
        // text below.
        const QString third = r.f.sql(QStringLiteral(
            "SELECT score, decimalScore, x, y FROM comp_shots WHERE shotNumber = 3 AND isSighter = 0"));
        tarvex::test::LogCapture log;
        const CorrectionResult voided = corrected(
            corrections.voidShot(3, 3, QStringLiteral("Cross-fire"), QStringLiteral("  Jury A ")));
        QCOMPARE(int(voided.outcome), int(CorrectionResult::Outcome::corrected));
        QCOMPARE(voided.message, QStringLiteral("Shot #3 voided \u2014 shooter can re-fire"));
        // Ten shots were fired. The voided one leaves the lane's list but stays in comp_shots with
        // its mark and reason.
        QCOMPARE(r.lane(3)->matchShots.size(), std::size_t(9));
        // The log counts from 0, so shot 3 appears as index 2.
        QVERIFY(log.contains(QStringLiteral("Shot voided on lane 3 at index 2 (kind: violation)")));
        QCOMPARE(r.f.sql(QStringLiteral(
                     "SELECT shotNumber, isVoided, voidReason FROM comp_shots WHERE isVoided = 1")),
            QStringLiteral("3|1|Cross-fire"));
        // The authoriser was passed with blanks around the name and is stored trimmed.
        QCOMPARE(r.f.sql(QStringLiteral("SELECT originalScore, originalDecimalScore, originalX, originalY, "
                                        "authorizedBy FROM shot_corrections WHERE correctionType = 'void'")),
            third + QStringLiteral("|Jury A"));

        // This has to be read before the override, which replaces the score in that row.
        const QString fourthBefore
            = r.f.sql(QStringLiteral("SELECT decimalScore FROM comp_shots WHERE shotNumber = 4"));
        // A score is given without a new position. The 9.8 ends up as 9.0 in the message, the
        // table and the lane, so the fraction is dropped here, unlike in the replacementShot test,
        // where 10.7 is kept.
        const CorrectionResult overridden
            = corrected(corrections.overrideShot(3, 3, OverrideValues { 9.8, std::nullopt, std::nullopt },
                QStringLiteral("Jury decision"), QStringLiteral("B")));
        QCOMPARE(int(overridden.outcome), int(CorrectionResult::Outcome::corrected));
        QCOMPARE(overridden.message, QStringLiteral("Shot #3 corrected to 9.0"));
        QCOMPARE(r.f.sql(QStringLiteral("SELECT score, decimalScore FROM comp_shots WHERE shotNumber = 4")),
            QStringLiteral("9.0|9.0"));
        QCOMPARE(r.f.sql(QStringLiteral("SELECT shotNumber, originalDecimalScore FROM shot_corrections WHERE "
                                        "correctionType = 'override'")),
            QStringLiteral("4|") + fourthBefore);
        // Index 2 now holds stored shot 4, since shot 3 has left the list.
        QCOMPARE(r.lane(3)->matchShots.at(2).decimalScore, 9.0);
        QCOMPARE(r.lane(3)->matchShots.at(2).score, 9);
        // The message reaches the tablet some time after the task is done, so the test waits for
        // it instead of reading at once.
        QVERIFY(
            waitUntil([&] { return !tablet->receivedOfType(QStringLiteral("SHOT_OVERRIDE")).isEmpty(); }));
        const Json relayed = tablet->receivedOfType(QStringLiteral("SHOT_OVERRIDE")).first();
        QCOMPARE(relayed.dump().find("\"shot_index\":2") != std::string::npos, true);
    }

    void aBlankAuthoriserChangesNothing()
    {
        RunningRelay r(0, 4);
        QVERIFY(r.loaded);
        ShotCorrections corrections(r.f.controller(), r.repo());
        QVERIFY(!corrections.canCorrect(3, QStringLiteral("   ")));
        // Lane 5 takes no part in this relay, so a proper name isn't enough there.
        QVERIFY(!corrections.canCorrect(5, QStringLiteral("Jury")));
        QVERIFY(corrections.canCorrect(3, QStringLiteral("Jury")));
        // voidShot is called although canCorrect said no, to show that it refuses a blank name by
        // itself and writes no record.
        const CorrectionResult result
            = corrected(corrections.voidShot(3, 2, QStringLiteral("Other"), QStringLiteral("   ")));
        QCOMPARE(int(result.outcome), int(CorrectionResult::Outcome::refused));
        QCOMPARE(r.lane(3)->matchShots.size(), std::size_t(4));
        QCOMPARE(r.f.sql(QStringLiteral("SELECT COUNT(*) FROM shot_corrections")), QStringLiteral("0"));
    }

    void aRefusedRecordLeavesTheLaneAsItWas_data()
    {
        QTest::addColumn<bool>("isVoid");
        QTest::newRow("void") << true;
        QTest::newRow("override") << false;
    }

    void aRefusedRecordLeavesTheLaneAsItWas()
    {
        QFETCH(bool, isVoid);
        RunningRelay r(0, 4);
        QVERIFY(r.loaded);
        ShotCorrections corrections(r.f.controller(), r.repo());
        // The trigger makes the database reject the correction record itself. The change to the
        // shot must then fail with it: no void mark, altered score or shortened list may remain
        // without a record that explains it.
        r.f.db().execute(
            QStringLiteral("CREATE TRIGGER refuse_corrections BEFORE INSERT ON shot_corrections BEGIN "
                           "SELECT RAISE(ABORT, 'corrections refused'); END"));
        const double before = r.lane(3)->matchShots.at(1).decimalScore;
        // Taken as a baseline, so the later check is about messages added by the correction and
        // not about the total.
        const int overridesBefore = relayLinesOf(r.source, QStringLiteral("SHOT_OVERRIDE")).size();
        const CorrectionResult result = isVoid
            ? corrected(corrections.voidShot(3, 2, QStringLiteral("Other"), QStringLiteral("Jury")))
            : corrected(corrections.overrideShot(
                3, 2, OverrideValues { 5.5, 1.0, 1.0 }, QStringLiteral("Other"), QStringLiteral("Jury")));
        QCOMPARE(int(result.outcome), int(CorrectionResult::Outcome::notStored));
        QVERIFY2(
            result.message.startsWith(QStringLiteral("Correction not stored: ")), qPrintable(result.message));
        QCOMPARE(r.lane(3)->matchShots.size(), std::size_t(4));
        QCOMPARE(r.lane(3)->matchShots.at(1).decimalScore, before);
        // A message that shouldn't come can't be waited for by condition, so a stray one gets 50
        // ms to arrive before the count.
        QTest::qWait(50);
        QCOMPARE(relayLinesOf(r.source, QStringLiteral("SHOT_OVERRIDE")).size(), overridesBefore);
        QCOMPARE(r.f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots WHERE isVoided = 1")),
            QStringLiteral("0"));
    }

    void transferCarriesShotsPhaseAndTime_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }

    void transferCarriesShotsPhaseAndTime()
    {
        QFETCH(bool, paused);
        RunningRelay r(3, 12);
        QVERIFY(r.loaded);
        r.f.lanes().changeLanePhase(3, MatchPhase::match);
        // The 3300 seconds are time already used, not time left: the transfer below reports about
        // 1200 seconds remaining, and the two add up to a phase of 4500 seconds.
        r.f.lanes().restoreLaneTimer(3, 3300 * kMicros, MatchPhase::match, paused);
        RelayResumeTiming timing;
        timing.restoreRecordGapMs = 1;
        // Declared before the transfer that is given its address, so it is destroyed after it.
        RelayResume resume(r.f.controller(), *r.f.session, &r.repo(), timing);
        LaneTransfer transfer(r.f.controller(), r.repo(), &resume);
        QList<int> biometricsCleared;
        transfer.setClearLaneBiometrics([&biometricsCleared](int lane) { biometricsCleared.append(lane); });
        QCOMPARE(transferCandidateLanes(r.f.lanes(), 3), QList<int> { 7 });
        const auto done = run(
            transfer.executeLaneTransfer(std::nullopt, 3, QStringLiteral("Equipment Failure"), 7), 15000);
        QVERIFY(done->done);
        const LaneTransferResult result = done->value.value_or(LaneTransferResult {});
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.message, QStringLiteral("Transferred Shooter 3 from Lane 3 \u2192 Lane 7"));
        // The 12 counts match shots without the 3 sighters, the nullopt authoriser is stored as
        // NULL, and 300000 ms are five minutes.
        QCOMPARE(
            r.f.sql(QStringLiteral("SELECT fromLane, toLane, shotsFiredAtTransfer, sighterTimeGrantedMs, "
                                   "authorizedBy IS NULL, reason FROM lane_transfers")),
            QStringLiteral("3|7|12|300000|1|Equipment Failure"));
        const qint64 remainingMs
            = r.f.sql(QStringLiteral("SELECT matchTimeRemainingMs FROM lane_transfers")).toLongLong();
        // A running clock moves on while the transfer works, hence the margin of 3 seconds around
        // 1200000 ms.
        QVERIFY2(std::abs(remainingMs - 1200000) < 3000, qPrintable(QString::number(remainingMs)));
        // The query has no lane filter on purpose of the check: an assignment left behind on lane
        // 3 would add a second row and break the comparison.
        QCOMPARE(r.f.sql(QStringLiteral("SELECT laneNumber FROM player_assignments")), QStringLiteral("7"));
        QCOMPARE(r.f.controller().assignmentForLane(7)->id, r.assignment.id);
        QCOMPARE(r.source.receivedCommands(QStringLiteral("COMP_END")).size(), 1);
        QCOMPARE(r.spare.receivedCommands(QStringLiteral("SET_COMP")).size(), 1);
        // The new target gets the 3 sighters and the 12 match shots back.
        QCOMPARE(r.spare.restoredShots().size(), 15);
        QVERIFY(waitUntil([&] { return r.spare.compPhase() == QStringLiteral("MATCH"); }));

        const std::optional<LaneState> moved = r.lane(7);
        QVERIFY(moved && moved->isSessionActive);
        QCOMPARE(moved->shooter->name, QStringLiteral("Shooter 3"));
        QCOMPARE(moved->phase, MatchPhase::match);
        QCOMPARE(moved->isPaused, paused);
        QCOMPARE(moved->sightingShots.size(), std::size_t(3));
        QCOMPARE(moved->matchShots.size(), std::size_t(12));
        // Lane time is kept in microseconds, so it is divided down to whole seconds before the
        // comparison with 1200.
        const qint64 remaining = moved->remainingTime(nowMicros()) / kMicros;
        QVERIFY2(std::abs(remaining - 1200) <= 3, qPrintable(QString::number(remaining)));
        QVERIFY(!r.lane(3)->isConfigured());
        QVERIFY(r.lane(3)->matchShots.empty());
        // The callback must run once, for the lane that was left, and not for lane 7.
        QCOMPARE(biometricsCleared, QList<int> { 3 });
    }

    void transferNeedsAnEmptyLaneAndAnEvent()
    {
        RunningRelay r(0, 2);
        QVERIFY(r.loaded);
        LaneTransfer transfer(r.f.controller(), r.repo(), nullptr);
        // A session without a shooter or shots is already enough to rule lane 7 out as a
        // destination. It is stopped again below, so that the refusal further down comes from the
        // missing event.
        r.f.lanes().startLaneSession(7, MatchPhase::sighting);
        QVERIFY(transferCandidateLanes(r.f.lanes(), 3).isEmpty());
        r.f.lanes().stopLaneSession(7);

        // This is a copy, so the emptied fields take effect only through setCompetitionContext.
        // Both the shared event and the per-lane events are cleared, leaving lane 3 with neither.
        CompetitionContext context = r.f.controller().competitionContext();
        context.event.reset();
        context.laneCompEvents.clear();
        r.f.controller().setCompetitionContext(context);
        const auto done
            = run(transfer.executeLaneTransfer(QStringLiteral("RO"), 3, QStringLiteral("Other"), 7), 5000);
        // The fallback claims success, so a task that ends without a value fails the next check
        // instead of passing as a refusal.
        const LaneTransferResult result = done->value.value_or(LaneTransferResult { true, {} });
        QVERIFY(!result.ok);
        QCOMPARE(
            result.message, QStringLiteral("Lane 3 has no competition event \u2014 nothing was transferred"));
        // The refusal must come before the first side effect: no transfer row, no moved
        // assignment, no COMP_END to the old target, and both shots still on lane 3.
        QCOMPARE(r.f.sql(QStringLiteral("SELECT COUNT(*) FROM lane_transfers")), QStringLiteral("0"));
        QCOMPARE(r.f.sql(QStringLiteral("SELECT laneNumber FROM player_assignments")), QStringLiteral("3"));
        QVERIFY(r.source.receivedCommands(QStringLiteral("COMP_END")).isEmpty());
        QCOMPARE(r.lane(3)->matchShots.size(), std::size_t(2));
    }
};

TARVEX_TEST_MAIN(tst_LaneCompetitionTools)
#include "tst_lane_competition_tools.moc"
