/*
 * Pins the exact wording and the decisions of the relay run's text functions, so a changed
 * character in a label fails here. The functions keep no state, which lets each test build its
 * small records inline and run in any order. The two sentence builders with several variants are
 * driven by data tables; the others compare single calls.
 */
#include "range/relay_run/relay_run_texts.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;

namespace
{

// The name doubles as the id, so names in one list should differ. A null bib makes a player
// without a number.
CompPlayer lanePlayer(const QString& name, std::optional<int> bib)
{
    CompPlayer player;
    player.id = name;
    player.name = name;
    player.bibNumber = bib;
    return player;
}

} // namespace

class TstRelayRunWording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with mismatchTexts by the _data suffix and runs that test once per
    // row. The column names and types must match its QFETCH lines.
    void mismatchTexts_data()
    {
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The relay counts in these rows follow from 20 players, rounded up: 25 / 6 = 4 here, then
        // 26 / 7 = 3 and 28 / 9 = 3. The rows with a difference of one also check the singular
        // "target".
        QTest::newRow("two missing") << 8 << 6 << "Expected 8 targets but found 6.\n2 targets missing."
                                     << "Continuing will create 4 relays with 6 targets each (20 players).";
        QTest::newRow("one missing") << 8 << 7 << "Expected 8 targets but found 7.\n1 target missing."
                                     << "Continuing will create 3 relays with 7 targets each (20 players).";
        QTest::newRow("one extra") << 8 << 9 << "Expected 8 targets but found 9.\n1 extra target available."
                                   << "Continuing will create 3 relays with 9 targets each (20 players).";
    }
    void mismatchTexts()
    {
        QFETCH(int, expected);
        QFETCH(int, found);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The 20 is fixed here and not a column, so every row's second text has to be written for
        // 20 players.
        const MismatchTexts texts = targetMismatchTexts(expected, found, 20);
        QCOMPARE(texts.first, first);
        QCOMPARE(texts.second, second);
        QCOMPARE(texts.missing, found < expected);
    }

    void noRelaysOffersTheRoundedUpCount()
    {
        // 15 players on 6 targets need a third, half-filled relay; no players need none.
        QCOMPARE(relaysNeeded(15, 6), 3);
        QCOMPARE(relaysNeeded(0, 6), 0);
        // Checks only the middle paragraph with its blank lines, so the sentences around it can
        // change without failing this test. It also shows the argument order: players, relays,
        // targets.
        QVERIFY(noRelaysText(15, 3, 6).contains(
            QStringLiteral("\n\nAuto-create 3 relays for 15 players across 6 connected targets?\n\n")));
    }

    void playersFillLanesByBibThenName()
    {
        // The input is out of order on purpose. Cal has the lowest bib, Amy and Bea share bib 7
        // and fall back to their names, and Abe and Zed have no bib, so they come last, again by
        // name.
        const QList<CompPlayer> sorted
            = sortPlayersForLanes({ lanePlayer(QStringLiteral("Zed"), std::nullopt),
                lanePlayer(QStringLiteral("Bea"), 7), lanePlayer(QStringLiteral("Amy"), 7),
                lanePlayer(QStringLiteral("Cal"), 2), lanePlayer(QStringLiteral("Abe"), std::nullopt) });
        QStringList names;
        for (const CompPlayer& player : sorted) {
            names.append(player.name);
        }
        QCOMPARE(names, (QStringList { "Cal", "Amy", "Bea", "Abe", "Zed" }));
    }

    void connectSummaries_data()
    {
        QTest::addColumn<int>("succeeded");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("text");
        QTest::newRow("two and a failure") << 2 << 1 << "Connected 2 targets, 1 failed";
        // With no failures the second half of the sentence must vanish, and a single target takes
        // the singular.
        QTest::newRow("one") << 1 << 0 << "Connected 1 target";
    }
    void connectSummaries()
    {
        QFETCH(int, succeeded);
        QFETCH(int, failed);
        QFETCH(QString, text);
        QCOMPARE(connectSummary(succeeded, failed), text);
    }

    void stepTitlesAndStartLabels()
    {
        QCOMPARE(compSetupStepTitle(1, true), QStringLiteral("Select Relay"));
        QCOMPARE(compSetupStepTitle(1, false), QStringLiteral("Select Relay Group"));
        // A step outside 0 to 3 gets the general title.
        QCOMPARE(compSetupStepTitle(7, false), QStringLiteral("Competition Setup"));
        QCOMPARE(compSetupStepLabel(3), QStringLiteral("Step 4 of 4"));
        Relay three;
        three.relayNumber = 3;
        // A selected relay is named by its own number, whatever the size of the list.
        QCOMPARE(startButtonLabel(three, { three }), QStringLiteral("START RELAY 3"));
        QCOMPARE(startButtonLabel(std::nullopt, { three }), QStringLiteral("START COMPETITION"));
        // Only the length of the list matters when nothing is selected, so the same relay can
        // stand in three times.
        QCOMPARE(
            startButtonLabel(std::nullopt, { three, three, three }), QStringLiteral("START RELAY 1 OF 3"));
        // The status is set only now because the button labels above do not depend on it. An
        // active relay is worded as "Shooting", not "active".
        three.status = RelayStatus::active;
        QCOMPARE(relayAlreadyRunningText(three), QStringLiteral("Relay 3 is already Shooting"));
        QCOMPARE(relayListHeadline(12, 2), QStringLiteral("12 relays across 2 days · tap to start"));
        QCOMPARE(relayListHeadline(4, 1), QStringLiteral("4 relays across 1 day · tap to start"));
    }

    void weaponLabelsAndRanges()
    {
        // The match is case-sensitive, so the small r of "rifleProne50m" leaves it without a
        // label.
        QCOMPARE(groupWeaponLabel(QStringLiteral("rifleProne50m")), std::nullopt);
        QCOMPARE(
            groupWeaponLabel(QStringLiteral("airPistol10m")), std::optional(QStringLiteral("Air Pistol")));
        // Contains "Pistol" without the air prefix, so it takes the general label.
        QCOMPARE(
            groupWeaponLabel(QStringLiteral("sportsPistol25m")), std::optional(QStringLiteral("Pistol")));
        QVERIFY(!groupFitsRange(training::EventType::airRifle10m, shell::RangeType::range25m));
        QVERIFY(groupFitsRange(training::EventType::freePistol50m, shell::RangeType::range50m));
        RelayGroup unknown;
        // A name that is no event type, to reach the fallback to 10 m air rifle.
        unknown.eventType = QStringLiteral("somethingElse");
        QCOMPARE(groupEventType(unknown), training::EventType::airRifle10m);
    }

    void relayLoadsAreClassified()
    {
        // The four cases cover each combination of live lanes and failures being empty or not.
        range::RelayLoadResult none;
        QCOMPARE(classifyRelayLoad(none), RelayLoadOutcome::blockedNothingStarted);
        range::RelayLoadResult failed;
        failed.failures.insert(2, QStringLiteral("Not connected"));
        QCOMPARE(classifyRelayLoad(failed), RelayLoadOutcome::blockedAllFailed);
        // Copies the failed result and adds a live lane, so the lane alone moves the outcome from
        // blocked to partial.
        range::RelayLoadResult partial = failed;
        partial.liveLanes.append(1);
        QCOMPARE(classifyRelayLoad(partial), RelayLoadOutcome::confirmPartial);
        range::RelayLoadResult live;
        live.liveLanes.append(1);
        QCOMPARE(classifyRelayLoad(live), RelayLoadOutcome::goLive);
    }

    void scoresShowDecimalsOnlyForIssfAirRifle()
    {
        Competition decimals;
        decimals.useDecimalScoringForAR = true;
        CompEvent rifle;
        rifle.eventType = training::EventType::airRifle10m;
        // Relies on a new CompEvent not having the rule set nr by default.
        QVERIFY(useDecimalDisplay(decimals, rifle));
        // A copy that differs only in its rule set, so the false result can come from nothing
        // else.
        CompEvent national = rifle;
        national.ruleSet = RuleSet::nr;
        QVERIFY(!useDecimalDisplay(decimals, national));
        QCOMPARE(formatResultScore(567.0, 589.3, true), QStringLiteral("589.3"));
        // The same scores as above: without decimal display the whole total leads and the decimal
        // score follows in brackets.
        QCOMPARE(formatResultScore(567.0, 589.3, false), QStringLiteral("567 (589.3)"));
        QCOMPARE(paddedBib(7), QStringLiteral("007"));
        QCOMPARE(paddedBib(std::nullopt), QString());
    }
};

// The generated moc source is included after this line because the Q_OBJECT class is defined in
// this source file and not in a header.
TARVEX_TEST_MAIN(TstRelayRunWording)
#include "tst_relay_run_wording.moc"
