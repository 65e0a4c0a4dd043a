/*
 * Drives the three-positions match and the three-positions final through their courses without a
 * window. The match tests call the controller directly and check its state, its signals, and the
 * map it saves and restores through a real session store. The final tests use a clock that moves
 * when the test advances it, so the order of advancing time and reporting shots decides which
 * phase the final is in. Zeros given for missing shots are only announced by a signal; the test
 * must report them back as shots before the final counts them.
 */
#include "modes/finals_3p_controller.h"
#include "modes/rifle_3p_controller.h"
#include "modes/tests/manual_mode_timers.h"
#include "storage/tests/fixture_rows.h"
#include "training/session_metadata_store.h"
#include "training/tests/session_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::modes::Finals3PController;
using tarvex::modes::Rifle3PController;
using tarvex::modes::test::ManualModeTimers;
using tarvex::training::Finals3PPhase;
using tarvex::training::KPBlockPosition;
using tarvex::training::Position3PPhase;
using tarvex::training::RiflePosition;

namespace
{

// A three-positions final on a hand-driven clock, with what it said and the zeros it gave.
struct Final3PRun {
    // The final is started here, after the signal is connected, so a test begins with a running
    // sighting clock and no zero can be missed.
    Final3PRun()
        : final3P([this](const QString& text) { spoken.append(text); }, timers)
    {
        QObject::connect(&final3P, &Finals3PController::zeroShot, &final3P,
            [this](const Json& map) { zeroSeries.append(map["seriesIndex"].get<int>()); });
        final3P.start();
    }
    // Reports shots to the final without moving the clock; zeros that the final has announced are
    // handed back the same way.
    void shots(int count)
    {
        for (int i = 0; i < count; ++i) {
            final3P.onFinals3PShot();
        }
    }
    // The final is built with these timers and a callback that writes to the list below, so it
    // must stay the last member: members are built in this order and destroyed in reverse.
    ManualModeTimers timers;
    QStringList spoken;
    QList<int> zeroSeries;
    Finals3PController final3P;
};

} // namespace

class tst_Rifle3P : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two states at the same point of the course are one state, whatever the positions scored.
    void stateEqualityLeavesOutThePositionTotals_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("equal");
        const char* names[] = { "position", "phase", "shots in position", "sighting shots in position",
            "total match shots", "changeover", "initial sighting", "target per position", "position scores",
            "position sighting counts" };
        // The index ties each name to its case in the switch of the test. Only the last two
        // fields, 8 and 9, are left out of equality.
        for (int field = 0; field < 10; ++field) {
            QTest::newRow(names[field]) << field << (field >= 8);
        }
    }

    void stateEqualityLeavesOutThePositionTotals()
    {
        QFETCH(int, field);
        QFETCH(bool, equal);
        using tarvex::modes::Rifle3PState;
        const Rifle3PState base;
        // One field is changed per row, to a value that differs from its default; otherwise the
        // row could not show whether equality looks at that field.
        Rifle3PState changed = base;
        switch (field) {
        case 0:
            changed.position = RiflePosition::prone;
            break;
        case 1:
            changed.phase = Position3PPhase::match;
            break;
        case 2:
            changed.shotsInPosition = 3;
            break;
        case 3:
            changed.sightingShotsInPosition = 2;
            break;
        case 4:
            changed.totalMatchShots = 7;
            break;
        case 5:
            changed.inChangeover = true;
            break;
        case 6:
            changed.isInitialSighting = false;
            break;
        case 7:
            changed.targetShotsPerPosition = 10;
            break;
        case 8:
            changed.positionScores[RiflePosition::kneeling] = 98.4;
            break;
        default:
            changed.positionSightingCounts[RiflePosition::standing] = 4;
            break;
        }
        QCOMPARE(changed == base, equal);
        // Equal states must hash alike, or a hashed container could hold the same state twice.
        if (equal) {
            QCOMPARE(qHash(changed), qHash(base));
        }
    }

    void aMatchCountsEveryShotOfItsPositions_data()
    {
        QTest::addColumn<int>("matchShots");
        QTest::addColumn<int>("perPosition");
        QTest::addColumn<QList<int>>("targets");
        QTest::newRow("60 shots") << 60 << 20 << QList<int> { 20, 20, 20 };
        // Standing takes what the first two leave: all 40 count.
        QTest::newRow("40 shots") << 40 << 13 << QList<int> { 13, 13, 14 };
        // The course stops at 60 shots, so a size of 90 still gives 20 per position and completes
        // on shot 60.
        QTest::newRow("90 shots") << 90 << 20 << QList<int> { 20, 20, 20 };
        QTest::newRow("30 shots") << 30 << 10 << QList<int> { 10, 10, 10 };
    }
    void aMatchCountsEveryShotOfItsPositions()
    {
        QFETCH(int, matchShots);
        QFETCH(int, perPosition);
        QFETCH(QList<int>, targets);
        Rifle3PController rifle(matchShots);
        rifle.startNewMatch(perPosition);
        // The spies are attached after the match has started, so they count just what the shots
        // below cause.
        QSignalSpy notices(&rifle, &Rifle3PController::positionChanged);
        QSignalSpy complete(&rifle, &Rifle3PController::matchComplete);

        // A sighting shot returns false and raises the sighting count of its position, not the
        // match total.
        QVERIFY(!rifle.recordRifle3PShot(9.0));
        QVERIFY(!rifle.recordRifle3PShot(9.0));
        QCOMPARE(rifle.current().positionSightingCounts.at(RiflePosition::kneeling), 2);
        rifle.endInitialSighting();
        int fired = 0;
        for (const RiflePosition position :
            { RiflePosition::kneeling, RiflePosition::prone, RiflePosition::standing }) {
            QCOMPARE(rifle.current().position, position);
            // Filling a position leaves the next one in sighting with its change pending. Kneeling
            // is skipped here because its sighting was the initial one, ended above.
            if (position != RiflePosition::kneeling) {
                QVERIFY(rifle.isSightingPhase());
                QVERIFY(rifle.state().positionChangePending);
                // A sighting of its own, counted for that position only.
                QVERIFY(!rifle.recordRifle3PShot(8.0));
                rifle.startPositionMatch();
                QVERIFY(!rifle.state().positionChangePending);
            }
            // The enum value is the index into the list, so the targets must be given in the order
            // kneeling, prone, standing.
            const int target = targets.at(static_cast<int>(position));
            for (int shot = 1; shot <= target; ++shot) {
                ++fired;
                const bool changed = rifle.recordRifle3PShot(10.0);
                // True is returned just for the shot that fills kneeling or prone. With 13, 13 and
                // 14 those are shots 13 and 26; shot 40 ends the match and returns false.
                QCOMPARE(changed, shot == target && position != RiflePosition::standing);
                // Completion must be signalled once, on the last shot: the 40th of 40, or the 60th
                // of 90.
                QCOMPARE(complete.size(), fired == matchShots || (matchShots > 60 && fired == 60) ? 1 : 0);
            }
            // The sighting shots of 9.0 and 8.0 must not leak into the score: 14 standing shots
            // give exactly 140.
            QCOMPARE(rifle.current().positionScores.at(position), 10.0 * target);
        }
        QCOMPARE(rifle.current().totalMatchShots, std::min(matchShots, 60));
        QCOMPARE(rifle.current().positionSightingCounts.at(RiflePosition::prone), 1);
        QCOMPARE(rifle.current().positionSightingCounts.at(RiflePosition::standing), 1);
        // Two notices, for entering prone and standing; neither the start in kneeling nor the end
        // of the match sends one.
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.at(0).at(0).value<RiflePosition>(), RiflePosition::prone);
        QCOMPARE(notices.at(1).at(0).value<RiflePosition>(), RiflePosition::standing);
    }

    void theInitialSightingEndsOnce()
    {
        Rifle3PController rifle;
        rifle.startNewMatch(20);
        rifle.endInitialSighting();
        rifle.recordRifle3PShot(10.0);
        // Capturing starts after the first, valid call, so the message can come only from the
        // second one.
        tarvex::test::LogCapture capture;
        rifle.endInitialSighting();
        QVERIFY(
            capture.contains(QStringLiteral("Not in initial sighting phase, ignoring endInitialSighting")));
        // The ignored call must not restart the position: the shot already recorded still counts.
        QCOMPARE(rifle.current().shotsInPosition, 1);
    }

    void reconcilesFromTheShotsFired_data()
    {
        QTest::addColumn<int>("fired");
        QTest::addColumn<RiflePosition>("position");
        QTest::addColumn<int>("inPosition");
        // 45 less 20 kneeling and 20 prone leaves 5 standing.
        QTest::newRow("45") << 45 << RiflePosition::standing << 5;
        // Standing is the last position, so it keeps the surplus: 70 - 40 = 30, beyond its target
        // of 20.
        QTest::newRow("70 stops at standing") << 70 << RiflePosition::standing << 30;
        QTest::newRow("19") << 19 << RiflePosition::kneeling << 19;
        // A full position hands over at once, so 20 shots mean prone with none fired, not kneeling
        // with 20.
        QTest::newRow("20") << 20 << RiflePosition::prone << 0;
    }
    void reconcilesFromTheShotsFired()
    {
        QFETCH(int, fired);
        QFETCH(RiflePosition, position);
        QFETCH(int, inPosition);
        Rifle3PController rifle;
        // The size is passed in, so no match has to be started first.
        rifle.reconcileRifle3PCounts(fired, 20);
        QCOMPARE(rifle.current().position, position);
        QCOMPARE(rifle.current().shotsInPosition, inPosition);
        QCOMPARE(rifle.current().totalMatchShots, fired);
        // Reconciling puts the position in its match phase, even at 20 shots, where live shooting
        // would wait in the prone sighting.
        QCOMPARE(rifle.current().phase, Position3PPhase::match);
        QVERIFY(!rifle.isInitialSighting());
    }

    void theSavedStateGetsItsColumnAndRestoresTheMatch()
    {
        Rifle3PController rifle;
        rifle.startNewMatch(20);
        rifle.recordRifle3PShot(9.0);
        rifle.endInitialSighting();
        for (int i = 0; i < 20; ++i) {
            rifle.recordRifle3PShot(10.5);
        }
        // Shot 20 moved the match to the prone sighting, so this 9.5 is a sighting shot and the
        // 10.1 below is the first prone match shot.
        rifle.recordRifle3PShot(9.5);
        rifle.startMatchPhase();
        rifle.recordRifle3PShot(10.1);
        const Json saved = rifle.rifle3PStateToMap();
        QStringList keys;
        for (const auto& [key, value] : saved.items()) {
            keys << QString::fromStdString(key);
        }
        // The comparison includes the order of the keys. The changeover flag has no key, so a
        // restored state cannot bring it back.
        QCOMPARE(keys,
            QStringList({ "currentPosition", "currentPhase", "shotsInPosition", "sightingShotsInPosition",
                "totalMatchShots", "isInitialSighting", "targetShotsPerPosition", "positionScores",
                "positionSightingCounts" }));

        tarvex::training::test::SessionFixture f;
        tarvex::training::SessionMetadataStore meta(*f.store);
        tarvex::storage::test::insertPlayer(*f.db, QStringLiteral("p-3p"));
        tarvex::storage::test::insertSession(
            *f.db, QStringLiteral("s-3p"), QStringLiteral("p-3p"), "MatchMode.match60");
        // Counts the columns of that name: 1 before and after saving shows that the save neither
        // loses nor adds one.
        const QString column = QStringLiteral(
            "SELECT COUNT(*) FROM pragma_table_info('session_metadata') WHERE name = 'rifle_3p_state';");
        // A new database has the column from the start.
        QCOMPARE(tarvex::test::sqliteRead(f.path(), column), QStringLiteral("1"));
        QVERIFY(
            !tarvex::storage::test::run(meta.saveThreePositionState(QStringLiteral("s-3p"), saved))->error);
        QCOMPARE(tarvex::test::sqliteRead(f.path(), column), QStringLiteral("1"));
        const auto loaded = tarvex::storage::test::run(meta.loadThreePositionState(QStringLiteral("s-3p")));
        // The loaded value is wrapped twice; both layers must hold something before the double
        // dereference below.
        QVERIFY(loaded->value && *loaded->value);

        Rifle3PController again;
        again.restoreRifle3PState(**loaded->value);
        tarvex::modes::Rifle3PState expected = rifle.current();
        // The flag is not saved, so the restored state has it off whatever the running match had.
        // Equality also passes over scores and sighting counts, so this compares the point in the
        // course.
        expected.inChangeover = false;
        QCOMPARE(again.current(), expected);
        QCOMPARE(again.describeState(), QStringLiteral("Prone - Match 1/20"));
    }

    void aSavedStateWithoutItsSizeOrWithAStrangeKey_data()
    {
        QTest::addColumn<Json>("saved");
        QTest::addColumn<bool>("readable");
        QTest::newRow("no size") << Json { { "currentPosition", "prone" }, { "currentPhase", "match" } }
                                 << true;
        // One unknown position name spoils the whole map: the prone position beside it must not be
        // taken over either.
        QTest::newRow("a key that names no position")
            << Json { { "currentPosition", "prone" }, { "positionScores", { { "sitting", 3.0 } } } } << false;
    }
    void aSavedStateWithoutItsSizeOrWithAStrangeKey()
    {
        QFETCH(Json, saved);
        QFETCH(bool, readable);
        Rifle3PController rifle;
        // Starting with 13 shows that the 20 expected below is set by the restore and not left
        // over from an earlier match.
        rifle.startNewMatch(13);
        tarvex::test::LogCapture capture;
        rifle.restoreRifle3PState(saved);
        QCOMPARE(rifle.current().targetShotsPerPosition, 20);
        QCOMPARE(rifle.current().position, readable ? RiflePosition::prone : RiflePosition::kneeling);
        QCOMPARE(capture.contains(QStringLiteral("Error restoring Rifle3PController state: ")), !readable);
    }

    void theBlockRunningOutRecordsTheMissingKneelingAndProneShots()
    {
        Final3PRun run;
        // The sighting runs for 300 seconds and ends on STOP; the match begins 5 seconds later.
        run.timers.advanceSeconds(300);
        QCOMPARE(run.spoken.last(), QStringLiteral("STOP"));
        QVERIFY(run.final3P.stopped());
        run.timers.advanceSeconds(5);
        QCOMPARE(run.final3P.phase(), Finals3PPhase::kneelingProneMatch);
        QVERIFY(!run.final3P.stopped());
        // With 7 kneeling shots fired, the block ends short by 3 kneeling and 10 prone shots, so
        // the zeros carry index 0 three times and then index 1 ten times.
        run.shots(7);
        run.timers.advanceSeconds(1320);
        QList<int> expected;
        for (int i = 0; i < 3; ++i) {
            expected << 0;
        }
        for (int i = 0; i < 10; ++i) {
            expected << 1;
        }
        QCOMPARE(run.zeroSeries, expected);
        QVERIFY(run.spoken.contains(QStringLiteral("Five minutes")));
        QVERIFY(run.spoken.contains(QStringLiteral("Thirty seconds")));
        // Its own zeros pass the break on their way in and are not counted again.
        QVERIFY(!run.final3P.isBreak());
        // The 13 zeros come back as reported shots and complete the block, which opens the break.
        // Kneeling stays at 10, since 7 + 3 fill it and the rest belong to prone.
        run.shots(13);
        QVERIFY(run.final3P.isBreak());
        QCOMPARE(run.final3P.kneelingShots(), 10);
        run.timers.advanceSeconds(120);
        QCOMPARE(run.final3P.phase(), Finals3PPhase::standingSeries);
        QCOMPARE(run.spoken.mid(run.spoken.size() - 2),
            QStringList({ "Standing position. Series 1.", "Series 1, LOAD" }));
    }

    void aFinalRunsItsWholeCourse()
    {
        Final3PRun run;
        run.final3P.skipKpSighting();
        QCOMPARE(run.final3P.phase(), Finals3PPhase::kneelingProneMatch);
        run.shots(10);
        QCOMPARE(run.final3P.step(), KPBlockPosition::proneSighting);
        QCOMPARE(run.final3P.seriesIndex(), 1);
        QVERIFY(run.final3P.inSightingStage());
        // The prone sighting does not end by itself after kneeling; without this call the next ten
        // shots would not be prone match shots.
        run.final3P.startProneMatch();
        run.shots(10);
        QCOMPARE(run.final3P.step(), KPBlockPosition::standingSighting);
        // Both positions are full, so the block's time runs out without a zero.
        run.timers.advanceSeconds(1320);
        QVERIFY(run.zeroSeries.isEmpty());
        // The break of 120 seconds is followed by 10 seconds of loading; the shots of the series
        // come after both.
        run.timers.advanceSeconds(120 + 10);
        run.shots(5);
        QCOMPARE(run.spoken.last(), QStringLiteral("End of Series 1"));
        // No shot is fired in these 320 seconds, so the second standing series runs out and five
        // zeros are announced. Its index is 3: kneeling is 0, prone 1 and the first standing
        // series 2.
        run.timers.advanceSeconds(60 + 10 + 250);
        QCOMPARE(run.zeroSeries, QList<int>({ 3, 3, 3, 3, 3 }));
        // The series is not closed by announcing its zeros, but by reporting them as shots.
        QVERIFY(!run.spoken.contains(QStringLiteral("End of Series 2. Standing series completed.")));
        run.shots(5);
        run.timers.advanceSeconds(120);
        QCOMPARE(run.final3P.phase(), Finals3PPhase::standingElimination);
        // Four of the five elimination shots are fired here, one after each 10-second wait. For
        // the fifth, the clock alone runs on until the final completes.
        for (int i = 0; i < 4; ++i) {
            run.timers.advanceSeconds(10);
            run.shots(1);
            QVERIFY(!run.final3P.stopped());
            run.timers.advanceSeconds(30);
        }
        run.timers.advanceSeconds(10 + 50);
        QCOMPARE(run.final3P.phase(), Finals3PPhase::completed);
        QCOMPARE(run.spoken.last(), QStringLiteral("Finals completed!"));
    }

    void aRestoredFinalGoesOnFromItsRecordedShots_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<Finals3PPhase>("phase");
        QTest::addColumn<KPBlockPosition>("block");
        QTest::addColumn<int>("series");
        QTest::newRow("none") << 0 << Finals3PPhase::kneelingSighting << KPBlockPosition::kneelingMatch << 0;
        QTest::newRow("7 kneeling") << 7 << Finals3PPhase::kneelingProneMatch
                                    << KPBlockPosition::kneelingMatch << 0;
        QTest::newRow("kneeling done")
            << 10 << Finals3PPhase::kneelingProneMatch << KPBlockPosition::proneSighting << 1;
        QTest::newRow("3 prone") << 13 << Finals3PPhase::kneelingProneMatch << KPBlockPosition::proneMatch
                                 << 1;
        // 27 shots are 20 from kneeling and prone, 5 from the first standing series and 2 from the
        // second. Outside the kneeling and prone block the step reads kneelingMatch.
        QTest::newRow("standing series 2")
            << 27 << Finals3PPhase::standingSeries << KPBlockPosition::kneelingMatch << 3;
        // 32 shots leave 2 for the elimination, after 20 in the block and 10 in the standing
        // series.
        QTest::newRow("elimination") << 32 << Finals3PPhase::standingElimination
                                     << KPBlockPosition::kneelingMatch << 4;
        // 20 + 10 + 5 = 35 shots make a whole final; the series index is back at 0.
        QTest::newRow("all fired") << 35 << Finals3PPhase::completed << KPBlockPosition::kneelingMatch << 0;
    }
    void aRestoredFinalGoesOnFromItsRecordedShots()
    {
        QFETCH(int, shots);
        QFETCH(Finals3PPhase, phase);
        QFETCH(KPBlockPosition, block);
        QFETCH(int, series);
        Final3PRun run;
        // The final has already been started by the fixture, so resuming must replace its opening
        // sighting with the phase that fits the count.
        run.final3P.resumeFromShots(shots);
        QCOMPARE(run.final3P.phase(), phase);
        QCOMPARE(run.final3P.step(), block);
        QCOMPARE(run.final3P.seriesIndex(), series);
        if (phase == Finals3PPhase::standingSeries) {
            QCOMPARE(run.final3P.standingShots(), 2);
            QVERIFY(run.final3P.loadShown());
            run.shots(0);
            // A resumed series loads again, so 10 seconds must pass before its remaining 3 shots
            // join the 2 recorded and close it at 5.
            run.timers.advanceSeconds(10);
            run.shots(3);
            QCOMPARE(run.spoken.last(), QStringLiteral("End of Series 2. Standing series completed."));
        }
        if (phase == Finals3PPhase::standingElimination) {
            QCOMPARE(run.final3P.eliminationShots(), 2);
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Rifle3P)
#include "tst_rifle_3p.moc"
