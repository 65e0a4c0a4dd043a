/*
 * Checks the finals race engine, its reveal clock and the reading of an opponent from a lobby
 * option, without a lane or a real clock. Engine tests feed user shots and opponent reveals by
 * hand in a chosen order, then compare totals, stages and log lines. The clock test drives the
 * same engine through manual timers, so each reveal falls at an exact millisecond.
 */
#include "modes/shadow/shadow_finals.h"
#include "modes/shadow/shadow_finals_options.h"
#include "modes/shadow/shadow_reveal_clock.h"
#include "modes/shadow/tests/medalist_fixture.h"
#include "modes/tests/manual_mode_timers.h"
#include "modes/ui/historical/lobbies/opponent_lobby_inputs.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shadow;

namespace
{

// Keeps the engine's log so tests can check its messages. lines is declared before engine because
// the callback writes to it: it is built first and destroyed last.
struct LoggedEngine {
    QStringList lines;
    ShadowFinals engine { [this](const QString& text, LogLevel) { lines << text; } };

    bool start(int shots = 24)
    {
        return engine.start(QStringLiteral("10m Air Rifle Finals"), training::EventType::airRifle10m,
            athleteEntryOfFinalist(fixtures::goldFinalist(shots)), QStringLiteral("international"),
            QStringLiteral("Ines"), QString());
    }
};

training::Shot userShot(double score)
{
    training::Shot shot;
    shot.decimalScore = score;
    // The whole-ring score is cut, not rounded: 10.9 gives 10.
    shot.score = static_cast<int>(score);
    return shot;
}

} // namespace

// Qt Test runs each function that has a _data partner once per row of that partner's table.
class tst_ShadowFinals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stages 0 and 1 hold five shots each, and from shot 11 on each stage holds two. Shot 24 is
    // thus the second of stage 2 + (24 - 11) / 2 = 8. Numbers outside 1 to 24 give stage -1 and
    // position 0.
    void sortsShotsIntoStages_data()
    {
        QTest::addColumn<int>("shot");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("position");
        QTest::newRow("5") << 5 << 0 << 5;
        QTest::newRow("6") << 6 << 1 << 1;
        QTest::newRow("10") << 10 << 1 << 5;
        QTest::newRow("11") << 11 << 2 << 1;
        QTest::newRow("12") << 12 << 2 << 2;
        QTest::newRow("13") << 13 << 3 << 1;
        QTest::newRow("24") << 24 << 8 << 2;
        QTest::newRow("0") << 0 << -1 << 0;
        QTest::newRow("25") << 25 << -1 << 0;
    }
    void sortsShotsIntoStages()
    {
        QFETCH(int, shot);
        QFETCH(int, stage);
        QFETCH(int, position);
        QCOMPARE(mode_records::stageIndexOfShot(shot), stage);
        QCOMPARE(mode_records::shotInStage(shot), position);
    }

    // One shot too few and one too many, since the engine wants exactly 24.
    void refusesAMedalistWithoutTwentyFourShots_data()
    {
        QTest::addColumn<int>("shots");
        QTest::newRow("23") << 23;
        QTest::newRow("25") << 25;
    }
    // A refused start must also leave the engine inactive, so that a following user shot yields no
    // outcome.
    void refusesAMedalistWithoutTwentyFourShots()
    {
        QFETCH(int, shots);
        LoggedEngine h;
        QVERIFY(!h.start(shots));
        QCOMPARE(h.lines.last(),
            QStringLiteral("Cannot start Rizuro Vorize: opponent has %1 shots, expected 24").arg(shots));
        QVERIFY(!h.engine.isActive());
        QVERIFY(!h.engine.processUserShot(userShot(10.0)));
    }

    // Rows sit on both sides of the limit: a margin of 0.049 is still a tie, while 0.05 itself
    // already decides the race.
    void decidesTiesWithinFiveHundredths_data()
    {
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("+0.04") << 0.04 << "TIE";
        QTest::newRow("-0.049") << -0.049 << "TIE";
        QTest::newRow("+0.05") << 0.05 << "WIN";
        QTest::newRow("-0.05") << -0.05 << "LOSS";
    }
    void decidesTiesWithinFiveHundredths()
    {
        QFETCH(double, margin);
        QFETCH(QString, outcome);
        LoggedEngine h;
        QVERIFY(h.start());
        if (margin > 0) {
            // Against no revealed shot the margin is the user's score itself.
            h.engine.processUserShot(userShot(margin));
        } else {
            // The medalist's first shot is 10.01.
            h.engine.revealNextOpponentShot();
            // A negative margin needs an opponent score to fall short of: for -0.049 the user
            // shoots 9.961 against 10.01.
            h.engine.processUserShot(userShot(10.01 + margin));
        }
        const auto result = h.engine.computeResult();
        QVERIFY(result);
        QCOMPARE(result->outcomeWord(), outcome);
        QVERIFY(!(result->isWin && result->isTied));
    }

    // The first shot comes before any reveal, so its gap is the full 10.4. Each later shot follows
    // one reveal, which leaves 23 medalist shots showing after the user's 24.
    void countsTheRaceAndIgnoresAFurtherShot()
    {
        LoggedEngine h;
        QVERIFY(h.start());
        const auto first = h.engine.processUserShot(userShot(10.4));
        QVERIFY(first);
        QCOMPARE(first->opponentScore, 0.0);
        QCOMPARE(first->gap, 10.4);
        for (int n = 2; n <= 24; ++n) {
            h.engine.revealNextOpponentShot();
            h.engine.processUserShot(userShot(10.0));
        }
        // A 25th shot yields no outcome and must change neither the count nor the total.
        QVERIFY(!h.engine.processUserShot(userShot(10.9)));
        QCOMPARE(h.lines.last(), QStringLiteral("processUserShot: exceeded 24 shots, ignoring extra shot"));
        QCOMPARE(h.engine.userShotCount(), 24);
        // Compared loosely because 24 added doubles need not give exactly 240.4.
        QVERIFY(qFuzzyCompare(h.engine.userTotal(), 10.4 + 23 * 10.0));
        const auto result = h.engine.computeResult();
        QCOMPARE(result->stageResults.size(), 9);
        QCOMPARE(result->stageResults[8].shotCount, 2);
        // Stage 8: user shots 23, 24 against the medalist's 23 only (24 unrevealed).
        QVERIFY(qFuzzyCompare(result->stageResults[8].opponentScore, 10.23));
        QVERIFY(h.lines.last().startsWith(QStringLiteral("Rizuro Vorize complete: User 240.4 vs Ana Berg ")));
    }

    // Metres become millimetres and the y axis is flipped, so 0.003 and 0.004 turn into 3 and -4.
    // The radius is the distance from the centre, sqrt(9 + 16) = 5.
    void convertsRecordedShotsToTargetMillimetres()
    {
        historical::HistoricalShot recorded;
        recorded.x = 0.003;
        recorded.y = 0.004;
        recorded.score = 10.7;
        const training::Shot shot = ShadowFinals::historicalShotToShot(recorded, 6);
        QCOMPARE(shot.x, 3.0);
        QCOMPARE(shot.y, -4.0);
        QCOMPARE(shot.radius, 5.0);
        QCOMPARE(shot.score, 10);
        QCOMPARE(shot.decimalScore, 10.7);
        QCOMPARE(shot.index, 6);
        QVERIFY(!shot.isInnerTen);
    }

    // Restarting in mid-race must clear shots, reveals, the closest margin and the stage lists, or
    // the old race would leak into the new result.
    void aSecondStartLeavesNoTrace()
    {
        LoggedEngine h;
        QVERIFY(h.start());
        h.engine.processUserShot(userShot(9.0));
        h.engine.revealNextOpponentShot();
        QVERIFY(h.start());
        QCOMPARE(h.engine.userShotCount(), 0);
        QCOMPARE(h.engine.opponentShotsRevealed(), 0);
        const auto result = h.engine.computeResult();
        QCOMPARE(result->closestMargin, 0.0);
        QCOMPARE(result->closestMarginShot, 0);
        QVERIFY(result->userStageShots[0].isEmpty());
    }

    // The medalist's shots n come one second after the user's shots 1-4 and 6-9, and at each
    // rising LOAD; a second user shot within the second replaces the pending reveal.
    void revealsOnTheTimerAndTheLoad()
    {
        // Time moves only when the test advances it.
        modes::test::ManualModeTimers timers;
        LoggedEngine h;
        QVERIFY(h.start());
        ShadowRevealClock clock(timers, [&] { h.engine.revealNextOpponentShot(); });
        // Dereferencing the outcome requires the engine to have accepted the shot.
        auto shoot = [&] { clock.afterShot(*h.engine.processUserShot(userShot(10.0))); };
        modes::SoloFinalsState state;
        state.phase = modes::SoloFinalsPhase::firstStage;
        for (int n = 1; n <= 4; ++n) {
            shoot();
            // Stopping at 999 ms and then adding one pins the delay to exactly a second.
            timers.advance(std::chrono::milliseconds(999));
            QCOMPARE(h.engine.opponentShotsRevealed(), n - 1);
            timers.advance(std::chrono::milliseconds(1));
            QCOMPARE(h.engine.opponentShotsRevealed(), n);
        }
        // The fifth shot closes the first stage, so no timer is armed: five seconds pass without a
        // reveal, and the next one waits for LOAD.
        shoot();
        timers.advanceSeconds(5);
        QCOMPARE(h.engine.opponentShotsRevealed(), 4);
        state.loadShown = true;
        clock.onFinalsState(state);
        QCOMPARE(h.engine.opponentShotsRevealed(), 5);
        // Still open: no second reveal; closed then open again: one more.
        clock.onFinalsState(state);
        QCOMPARE(h.engine.opponentShotsRevealed(), 5);
        state.loadShown = false;
        clock.onFinalsState(state);
        // Shots 6 and 7 come 500 ms apart. The second replaces the first one's pending reveal, so
        // the count rises from 5 to 6, not 7.
        shoot();
        timers.advance(std::chrono::milliseconds(500));
        shoot();
        timers.advanceSeconds(3);
        QCOMPARE(h.engine.opponentShotsRevealed(), 6);
        // A LOAD in the sighting reveals nothing.
        state.phase = modes::SoloFinalsPhase::sighting;
        // The flag does rise here from closed to open, so only the sighting phase holds the reveal
        // back.
        state.loadShown = true;
        clock.onFinalsState(state);
        QCOMPARE(h.engine.opponentShotsRevealed(), 6);
    }

    // Sends a finalist through the lobby's map form and back, and expects name, shots and date to
    // survive. A bare string, or a map whose name is a number, must give no opponent.
    void readsTheLobbysOpponentOption()
    {
        const historical::HistoricalFinalist finalist = fixtures::goldFinalist();
        const auto entry = shadowFinalsOpponentFromOption(
            historical::lobbyOptionMap(historical::historicalFinalistToMap(finalist)));
        QVERIFY(entry);
        QCOMPARE(entry->name, finalist.name);
        QCOMPARE(entry->shots, finalist.shots);
        QCOMPARE(entry->date, finalist.date);
        QVERIFY(!shadowFinalsOpponentFromOption(QVariant(QStringLiteral("Ana"))));
        QVERIFY(!shadowFinalsOpponentFromOption(QVariantMap { { QStringLiteral("name"), 3 } }));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_ShadowFinals)
#include "tst_shadow_finals.moc"
