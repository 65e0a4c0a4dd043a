/*
 * Checks the caption that finalsCommandLine derives from an engine state. The states are built by
 * hand, not reached by running an engine, so a test can combine a stage, shot counts and armed
 * lanes freely. A table covers the plain stages, and shoot-off and pause have tests of their own.
 */
#include "competition/finals/finals_command_line.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::finals;

namespace
{

// Finalists on lanes 1.. holding the given shot counts.
FinalsEngineState captionState(FinalsStage stage, const QList<int>& shotCounts, const QList<int>& armed)
{
    FinalsEngineState state;
    state.stage = stage;
    int lane = 0;
    for (int count : shotCounts) {
        FinalsLaneState entry;
        // The lane is raised first and then reused as the start rank: counts { 10, 4 } give lane 1
        // ten shots and lane 2 four.
        entry.lane = ++lane;
        entry.startRank = lane;
        entry.shots = QList<FinalsLaneShot>(count, FinalsLaneShot { 10.0, 0, 0, false });
        state.entries.append(entry);
    }
    state.armedLanes = armed;
    return state;
}

} // namespace

class tst_FinalsCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionFollowsTheState_data()
    {
        // The stage travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("stage");
        QTest::addColumn<QList<int>>("shots");
        QTest::addColumn<QList<int>>("armed");
        QTest::addColumn<int>("shotNumber");
        QTest::addColumn<bool>("sightingClosed");
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* name, FinalsStage stage, QList<int> shots, QList<int> armed,
                             int shotNumber, bool closed, const char* caption) {
            QTest::newRow(name) << static_cast<int>(stage) << shots << armed << shotNumber << closed
                                << QString::fromUtf8(caption);
        };
        row("setup", FinalsStage::setup, {}, {}, 0, false, "Finalists to the line.");
        row("sighting", FinalsStage::presentation, {}, {}, 0, false,
            "Introducing the FINALISTS. Familiarisation and sighting in progress.");
        // Same stage and empty lanes as the row above; the closed flag alone changes the caption.
        row("sighting closed", FinalsStage::presentation, {}, {}, 0, true,
            "For the first competition series — LOAD. 3… 2… 1… START.");
        // With no lane armed the caption looks ahead to the next series instead of counting shots.
        row("series 1 idle", FinalsStage::series1, { 5 }, {}, 5, false,
            "For the NEXT competition series — LOAD. 3… 2… 1… START.");
        // Three lanes with 5 shots and three with 2 make 21; six armed lanes at 5 shots each make
        // 30.
        row("series 1 six lanes", FinalsStage::series1, { 5, 5, 5, 2, 2, 2 }, { 1, 2, 3, 4, 5, 6 }, 2, false,
            "Series 1 — shooting · 21 of 30 shots fired");
        // Lane 7 is armed without an entry: it still adds 5 to the expected total, 2 x 5 = 10, but
        // nothing to the shots fired.
        row("series 1 lane without finalist", FinalsStage::series1, { 3 }, { 1, 7 }, 3, false,
            "Series 1 — shooting · 3 of 10 shots fired");
        // Shots of series 1 are left out: lane 1 has 10 - 5 = 5, and lane 2 with only 4 shots
        // counts as 0, not as -1.
        row("series 2 counts shots 6 to 10", FinalsStage::series2, { 10, 4 }, { 1, 2 }, 4, false,
            "Series 2 — shooting · 5 of 10 shots fired");
        // After series 2 the single shots follow, so the caption speaks of a shot and matches the
        // idle singles row.
        row("series 2 idle", FinalsStage::series2, { 10 }, {}, 10, false,
            "For the next competition shot — LOAD. 3… 2… 1… START.");
        row("singles idle", FinalsStage::singles, { 12 }, {}, 12, false,
            "For the next competition shot — LOAD. 3… 2… 1… START.");
        // The shot being fired is shotNumber + 1 = 13, and four of the six armed lanes already
        // hold 13 shots.
        row("shot 13", FinalsStage::singles, { 13, 13, 13, 13, 12, 12 }, { 1, 2, 3, 4, 5, 6 }, 12, false,
            "Shot 13 — shooting · 4 of 6 fired");
        row("medal idle", FinalsStage::medalMatch, { 22, 22 }, {}, 22, false,
            "For the GOLD medal — LOAD. 3… 2… 1… START.");
        // Lane 1 has its 23rd shot and lane 2 does not, which gives 1 of 2.
        row("medal shot", FinalsStage::medalMatch, { 23, 22 }, { 1, 2 }, 22, false,
            "Shot 23 — shooting · 1 of 2 fired");
        // A lane is still armed here and in the next row, to show that an ended final never gets a
        // shooting caption.
        row("complete", FinalsStage::complete, { 24, 24 }, { 1 }, 24, true, "RESULTS. Thank you, finalists.");
        row("aborted", FinalsStage::aborted, { 3 }, { 1 }, 3, true,
            "The final has been stopped by the Jury.");
    }

    void captionFollowsTheState()
    {
        QFETCH(int, stage);
        QFETCH(QList<int>, shots);
        QFETCH(QList<int>, armed);
        QFETCH(int, shotNumber);
        QFETCH(bool, sightingClosed);
        QFETCH(QString, caption);
        FinalsEngineState state = captionState(static_cast<FinalsStage>(stage), shots, armed);
        state.shotNumber = shotNumber;
        state.sightingClosed = sightingClosed;
        QCOMPARE(finalsCommandLine(state), caption);
    }

    // The same tie is captioned twice: with nothing armed it asks for LOAD, and once lanes 3 and 7
    // are armed it counts the shots of the shoot-off, not the twelve each finalist already has.
    void shootOffNamesItsLanes()
    {
        FinalsEngineState state = captionState(FinalsStage::shootOff, { 12, 12, 12, 12, 12, 12, 12 }, {});
        ShootOffState shootOff;
        shootOff.tiedLanes = { 3, 7 };
        state.shootOff = shootOff;
        QCOMPARE(finalsCommandLine(state),
            QStringLiteral("SHOOT-OFF on lanes 3 and 7 — one shot. LOAD. 3… 2… 1… START."));
        state.armedLanes = { 3, 7 };
        state.shootOff->shots.append({ 7, ShootOffShot { 10.1, 0.0, 0.0 } });
        QCOMPARE(
            finalsCommandLine(state), QStringLiteral("SHOOT-OFF on lanes 3 and 7 — one shot. 1 of 2 fired."));
    }

    void pauseWinsInEveryRunningStage_data()
    {
        QTest::addColumn<int>("stage");
        for (FinalsStage stage : { FinalsStage::setup, FinalsStage::presentation, FinalsStage::series1,
                 FinalsStage::singles, FinalsStage::shootOff, FinalsStage::medalMatch }) {
            QTest::newRow(qPrintable(storedName(stage))) << static_cast<int>(stage);
        }
    }

    void pauseWinsInEveryRunningStage()
    {
        QFETCH(int, stage);
        // Armed lanes with shots would normally give a count, in series 1 "6 of 10 shots fired",
        // so the pause text has to win over it.
        FinalsEngineState state = captionState(static_cast<FinalsStage>(stage), { 3, 3 }, { 1, 2 });
        state.isPaused = true;
        QCOMPARE(
            finalsCommandLine(state), QStringLiteral("PAUSE — STOP. Do not fire. Await the Range Officer."));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsCommandLine)
#include "tst_finals_command_line.moc"
