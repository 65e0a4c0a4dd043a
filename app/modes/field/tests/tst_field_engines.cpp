/*
 * Qt Test cases that check how a shooter is ranked against stored athletes in RankMe,
 * ChampionshipSim and TXFinals, and how the results are turned into table rows and texts. The
 * engine tests follow one path: build a synthetic field, construct an engine with a log sink,
 * start it, feed it a total, then compare the result and the exact log wording. A refused start
 * must leave the engine inactive, and that is checked too. Slots ending in _data fill the table
 * that the slot of the same name reads row by row with QFETCH. Tests share no engine state, so the
 * helpers at the top are all they have in common.
 */
#include "modes/field/champ_sim_rows.h"
#include "modes/field/championship_sim.h"
#include "modes/field/field_result_texts.h"
#include "modes/field/rank_me.h"
#include "modes/field/tx_finals.h"
#include "modes/field/tx_finals_results.h"
#include "modes/historical/chooser_loads.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <iterator>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::field;

// Lets the enum be stored in a QVariant, which is how QTest keeps the RankMeAccent column used
// near the end. The macro has to stand at global scope, hence the fully qualified name.
Q_DECLARE_METATYPE(tarvex::field::RankMeAccent)

namespace
{

// Collects engine messages so a test can compare them in order. The sink holds a pointer to this
// object, so it must outlive the engine and stay at the same address; the tests therefore declare
// it before the engine, which makes it the later of the two to be destroyed.
struct LogLines {
    QStringList lines;
    FieldEngineLog sink()
    {
        // The level is dropped, so a test can check the wording and number of messages but not
        // their severity.
        return [this](const QString& text, LogLevel) { lines << text; };
    }
};

// The total is given both as text with one decimal and as a number, so the two agree. The six
// series are fixed and add up to 590 whatever total is passed, so no expectation should tie them
// to the total.
historical::TierAthlete tierAthlete(const QString& name, double total, int innerTens)
{
    return historical::TierAthlete { name, QStringLiteral("NOR"), QString::number(total, 'f', 1), total,
        innerTens, { 98, 99, 97, 99, 98, 99 } };
}

// Sets just the name, nation and total. Inner tens keep their default, so a test that depends on
// them has to set them afterwards, as champSimTableGivesOneAnswer does.
historical::HistoricalAthleteEntry fieldEntry(const QString& name, double total)
{
    historical::HistoricalAthleteEntry entry;
    entry.name = name;
    entry.nation = QStringLiteral("GER");
    entry.total = QString::number(total, 'f', 1);
    entry.totalNumeric = total;
    return entry;
}

// A finalist placed rank in the real final, firing the same score with each of its 24 shots.
historical::HistoricalFinalist finalist(int rank, double perShot, const QString& name = {})
{
    historical::HistoricalFinalist f;
    // Without a name the finalist is called after the rank, for example "Finalist 7". Later tests
    // look standings rows up by that text.
    f.name = name.isEmpty() ? QStringLiteral("Finalist %1").arg(rank) : name;
    f.nation = QStringLiteral("ITA");
    f.rank = rank;
    f.numShots = 24;
    f.competition = QStringLiteral("World Cup");
    f.city = QStringLiteral("Lima");
    for (int i = 0; i < 24; ++i) {
        // Shots are numbered from 1. The same value in every shot makes a total simply the shot
        // count times perShot, which keeps expected totals easy to work out.
        f.shots.append(historical::HistoricalShot { i + 1, perShot, 0.0, 0.0, std::nullopt, std::nullopt });
    }
    return f;
}

// Seven finalists in seating order 1..7; the better placed fire the higher scores, so the historical
// order holds on the totals too: rank 7 fires 9.9, rank 1 fires 10.5.
QList<historical::HistoricalFinalist> seatedField()
{
    QList<historical::HistoricalFinalist> field;
    for (int rank = 1; rank <= 7; ++rank) {
        // Rank 3 fires 10.3 and rank 6 fires 10.0, for example. Neighbouring ranks differ by a
        // tenth per shot, so after the same number of shots no two finalists are level.
        field.append(finalist(rank, 10.6 - rank / 10.0));
    }
    return field;
}

// Shots fired in each step of a final. The first two steps have no elimination, and each of the
// six steps of two shots is followed by one. They sum to 22, leaving the last 2 of a finalist's 24
// shots for completeFullCompetition.
constexpr int kStepShots[] = { 5, 5, 2, 2, 2, 2, 2, 2 };

} // namespace

class tst_FieldEngines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ranking goes by total first and inner tens second, and a tie shares a rank while the next
    // one skips ahead. The ranks column lists the whole leaderboard from the top, shooter
    // included, so it has five values for a tier of four.
    void rankMeRanksTheShooterIntoTheTier_data()
    {
        QTest::addColumn<double>("userTotal");
        QTest::addColumn<int>("userInnerTens");
        QTest::addColumn<int>("userRank");
        QTest::addColumn<QList<int>>("ranks");

        // Tier: 590-20x, 585-15x, 585-15x, 580-10x.
        QTest::newRow("level with two tied at 2: the next is 5")
            << 585.0 << 15 << 2 << QList<int> { 1, 2, 2, 2, 5 };
        // One more inner ten than the two at 585.0 puts the shooter alone at 2. The tied pair
        // moves to 3 and 3, and the last athlete stays at 5.
        QTest::newRow("equal total, more inner tens: a rank of its own")
            << 585.0 << 16 << 2 << QList<int> { 1, 2, 3, 3, 5 };
        QTest::newRow("a tenth higher: separate ranks") << 580.1 << 10 << 4 << QList<int> { 1, 2, 2, 4, 5 };
        // No inner tens at all, yet first: they count only between equal totals.
        QTest::newRow("above everybody") << 600.0 << 0 << 1 << QList<int> { 1, 2, 3, 3, 5 };
        QTest::newRow("level with the last") << 580.0 << 10 << 4 << QList<int> { 1, 2, 2, 4, 4 };
        // Sixty shots summing to 585.0 less a double's last bits are still level with the stored 585.0.
        QTest::newRow("summed total in whole tenths") << [] {
            double sum = 0.0;
            for (int i = 0; i < 60; ++i) {
                // Fifty shots of 9.9 make 495.0 and ten of 9.0 make 90.0, together 585.0. Adding
                // them one at a time builds up the rounding error this row is about.
                sum += i < 50 ? 9.9 : 9.0;
            }
            return sum;
        }() << 15 << 2 << QList<int> { 1, 2, 2, 2, 5 };
    }

    void rankMeRanksTheShooterIntoTheTier()
    {
        QFETCH(double, userTotal);
        QFETCH(int, userInnerTens);
        QFETCH(int, userRank);
        QFETCH(QList<int>, ranks);

        LogLines log;
        RankMe engine(log.sink());
        QVERIFY(engine.startRankMe(
            { tierAthlete(QStringLiteral("A"), 590.0, 20), tierAthlete(QStringLiteral("B"), 585.0, 15),
                tierAthlete(QStringLiteral("C"), 585.0, 15), tierAthlete(QStringLiteral("D"), 580.0, 10) },
            QStringLiteral("Pro"), QStringLiteral("ARM"), QStringLiteral("10m Air Rifle")));
        const RankMeResult result = engine.computeRankMeResult(training::EventType::airRifle10m,
            userInnerTens, QStringLiteral("Ines"), QStringLiteral("NOR"), {}, userTotal);

        QCOMPARE(result.userRank, userRank);
        // The four athletes of the tier plus the shooter.
        QCOMPARE(result.fieldSize, 5);
        QList<int> shown;
        // The ranks are gathered in leaderboard order and compared as a list, so a wrong order
        // fails as well as a wrong rank.
        for (const RankMeEntry& entry : result.leaderboard) {
            shown << entry.displayRank;
        }
        QCOMPARE(shown, ranks);
        // Computing a result does not end the run, so a further result can be asked for without
        // starting again, as the next test does.
        QVERIFY(engine.isRankMeActive());
    }

    void rankMeFieldIsTheTierAndTheShooter()
    {
        QList<historical::TierAthlete> tier;
        for (int i = 0; i < 40; ++i) {
            // Totals rise from 560.0 to 579.5 in half points, so the tier is handed over worst
            // first and the ranks cannot lean on the input order. Inner tens are 10 throughout.
            tier << tierAthlete(QStringLiteral("Athlete %1").arg(i), 560.0 + i / 2.0, 10);
        }
        LogLines log;
        RankMe engine(log.sink());
        QVERIFY(engine.startRankMe(
            tier, QStringLiteral("Pro"), QStringLiteral("ARM"), QStringLiteral("10m Air Rifle")));
        QCOMPARE(log.lines.last(), QStringLiteral("Zive Da started: Pro tier, ARM (40 athletes)"));
        // Passes the same 10 inner tens as the athletes have, so an equal total is a full tie and
        // only the total moves the rank.
        const auto rankOf = [&engine](double total) {
            return engine.computeRankMeResult(
                training::EventType::airRifle10m, 10, QStringLiteral("Ines"), {}, {}, total);
        };
        QCOMPARE(rankOf(600.0).userRank, 1);
        QCOMPARE(rankOf(600.0).fieldSize, 41);
        QCOMPARE(rankOf(500.0).userRank, 41);
        // Level with the lowest athlete: 39 athletes are above, so both share rank 40 of 41. A
        // total of 500.0 falls below that athlete and takes 41.
        QCOMPARE(rankOf(560.0).userRank, 40);
        // The newest line belongs to the call just made with 560.0, so this check must stay
        // directly after it.
        QCOMPARE(log.lines.last(), QStringLiteral("Zive Da result: Rank 40/41 in Pro, Score 560.0"));
    }

    void rankMeShooterLineShowsTotalAndWholeSeries_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("innerTens");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("integerScoring");

        QTest::newRow("air pistol") << training::EventType::airPistol10m << 572.0 << 14
                                    << QStringLiteral("572-14x") << true;
        QTest::newRow("air rifle") << training::EventType::airRifle10m << 598.3 << 21
                                   << QStringLiteral("598.3-21x") << false;
    }

    void rankMeShooterLineShowsTotalAndWholeSeries()
    {
        QFETCH(training::EventType, event);
        QFETCH(double, total);
        QFETCH(int, innerTens);
        QFETCH(QString, display);
        QFETCH(bool, integerScoring);

        LogLines log;
        RankMe engine(log.sink());
        // The run is started as air pistol for both data rows. The event type passed to
        // computeRankMeResult decides how the total is shown and scored, while the event name in
        // the result comes from this call, so the air rifle row still expects "10m Air Pistol".
        QVERIFY(engine.startRankMe({ tierAthlete(QStringLiteral("A"), 590.0, 20) }, QStringLiteral("Pro"),
            QStringLiteral("APM"), QStringLiteral("10m Air Pistol")));
        const RankMeResult result = engine.computeRankMeResult(
            event, innerTens, QStringLiteral("Ines"), QStringLiteral("NOR"), { 104.5, 99.4, -0.5 }, total);
        const auto user = std::find_if(result.leaderboard.begin(), result.leaderboard.end(),
            [](const RankMeEntry& entry) { return entry.isUser; });
        // Checked before the iterator is used; a failing QVERIFY returns from the test, so the end
        // iterator is never dereferenced.
        QVERIFY(user != result.leaderboard.end());
        QCOMPARE(user->totalDisplay, display);
        // The shooter's own series as shot, in tenths: they add up to the total beside them.
        QCOMPARE(user->series, (QList<double> { 104.5, 99.4, -0.5 }));
        QCOMPARE(result.isIntegerScoring, integerScoring);
        QCOMPARE(result.difficultyLevel, QStringLiteral("Pro"));
        QCOMPARE(result.eventName, QStringLiteral("10m Air Pistol"));
    }

    // An empty tier is refused without side effects: a single log line, no activeChanged signal
    // and no tier kept.
    void rankMeEmptyTierCannotStart()
    {
        LogLines log;
        RankMe engine(log.sink());
        // The spy is attached before the attempt so that a signal sent during it would be counted.
        QSignalSpy active(&engine, &RankMe::activeChanged);
        QVERIFY(!engine.startRankMe(
            {}, QStringLiteral("Pro"), QStringLiteral("ARM"), QStringLiteral("10m Air Rifle")));
        QCOMPARE(log.lines, QStringList { QStringLiteral("Cannot start Zive Da: no athletes in tier") });
        QVERIFY(!engine.isRankMeActive());
        QCOMPARE(active.count(), 0);
        QVERIFY(engine.tier().isEmpty());
    }

    // The rank is one more than the number of totals strictly above the shooter, and the beaten
    // share counts totals strictly below, out of the field without the shooter. Level totals count
    // for neither. The gap is measured to the 8th total and is 0.0 when the field has fewer than
    // eight.
    void champSimPlacesTheShooterInTheField_data()
    {
        QTest::addColumn<QList<double>>("field");
        QTest::addColumn<double>("userTotal");
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("competitors");
        QTest::addColumn<double>("beaten");
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("cut");

        // One total is above 588.0 and one of four is below, giving rank 2 and 25 percent. The two
        // others at 588.0 are left out of both counts.
        QTest::newRow("equal totals neither above nor beaten")
            << QList<double> { 585.0, 588.0, 590.0, 588.0 } << 588.0 << 2 << 5 << 25.0 << 0.0 << true;
        QList<double> thirty;
        for (int i = 0; i < 30; ++i) {
            // The first seven run from 590.0 down to 587.0, the 8th is 584.6, and the rest run
            // from 582.2 down to 580.1. A shooter at 582.1 has nine above and twenty below, so
            // takes rank 10 with a gap of 582.1 - 584.6 = -2.5.
            thirty << (i < 7 ? 590.0 - i / 2.0 : i == 7 ? 584.6 : 583.0 - i / 10.0);
        }
        QTest::newRow("below the cut")
            << thirty << 582.1 << 10 << 31 << (20.0 / 30.0 * 100.0) << -2.5 << false;
        QTest::newRow("level with the 8th")
            << thirty << 584.6 << 8 << 31 << (22.0 / 30.0 * 100.0) << 0.0 << true;
        // Even a total far below the others makes the cut, because seven competitors and the
        // shooter just fill eight places.
        QTest::newRow("a field of 7 always makes the cut")
            << QList<double> { 600, 599, 598, 597, 596, 595, 594 } << 500.0 << 8 << 8 << 0.0 << 0.0 << true;
    }

    void champSimPlacesTheShooterInTheField()
    {
        QFETCH(QList<double>, field);
        QFETCH(double, userTotal);
        QFETCH(int, rank);
        QFETCH(int, competitors);
        QFETCH(double, beaten);
        QFETCH(double, gap);
        QFETCH(bool, cut);

        QList<historical::HistoricalAthleteEntry> entries;
        for (double total : field) {
            entries << fieldEntry(QStringLiteral("A%1").arg(entries.size()), total);
        }
        LogLines log;
        ChampionshipSim engine(log.sink());
        // Attached before startChampSim, because the single marker change expected below happens
        // during that call.
        QSignalSpy marker(&engine, &ChampionshipSim::runMarkerChanged);
        QVERIFY(engine.startChampSim(
            QStringLiteral("World Cup"), QStringLiteral("Lima"), QStringLiteral("ARM"), entries));
        QCOMPARE(marker.count(), 1);
        QVERIFY(engine.runMarker().has_value());
        const ChampSimResult result = engine.computeChampSimResult(
            12, false, QStringLiteral("Ines"), QStringLiteral("NOR"), { 97.5, 98.0 }, userTotal);
        QCOMPARE(result.rank, rank);
        QCOMPARE(result.totalCompetitors, competitors);
        QCOMPARE(result.percentileBeaten, beaten);
        // QCOMPARE compares doubles relative to their size, which is no use where 0.0 is expected,
        // and a difference of two totals may miss by a last bit. A fixed tolerance handles both.
        QVERIFY2(qAbs(result.gapToFinals - gap) < 1e-9, qPrintable(QString::number(result.gapToFinals)));
        QCOMPARE(result.madeFinalsCut, cut);
        // The result's field holds the competitors alone, without the shooter, and is sorted from
        // highest to lowest whatever order it was given in; the first data row is passed unsorted.
        QCOMPARE(result.field.size(), field.size());
        for (qsizetype i = 1; i < result.field.size(); ++i) {
            QVERIFY(result.field.at(i - 1).totalNumeric >= result.field.at(i).totalNumeric);
        }
        QCOMPARE(result.userSeries, (QList<double> { 97.5, 98.0 }));
        QCOMPARE(result.eventName, QStringLiteral("ARM"));
        // Only the beginning is compared, so this test does not depend on how the score is
        // formatted.
        QVERIFY(log.lines.last().startsWith(
            QStringLiteral("Championship Sim result: Rank %1/%2, Score ").arg(rank).arg(competitors)));
    }

    // A projection scales the running total to sixty shots and ranks it against the field. Before
    // a start there is nothing to rank against, and the answer is 0.
    void champSimProjectsTheLiveRank()
    {
        LogLines log;
        ChampionshipSim engine(log.sink());
        QCOMPARE(engine.projectedChampSimRank(30, 310.2), 0);
        QVERIFY(engine.startChampSim(QStringLiteral("World Cup"), QString(), QStringLiteral("ARM"),
            { fieldEntry(QStringLiteral("A"), 621.0), fieldEntry(QStringLiteral("B"), 620.4),
                fieldEntry(QStringLiteral("C"), 620.3) }));
        // With an empty city the message goes straight from the competition to the event.
        QCOMPARE(
            log.lines.last(), QStringLiteral("Championship Sim started: World Cup  -  ARM (3 competitors)"));
        // With no shots fired there is no average to scale, and the projection is 3, the size of
        // the field without the shooter.
        QCOMPARE(engine.projectedChampSimRank(0, 0.0), 3);
        // 310.2 / 30 * 60 is 620.4 up to a double's last bit: level with B, so B does not count.
        QCOMPARE(engine.projectedChampSimRank(30, 310.2), 2);
        // A reset must drop the active flag, the run marker and the field together, so nothing of
        // the old run can be ranked against.
        engine.resetChampSim();
        QVERIFY(!engine.isChampSimActive());
        QVERIFY(!engine.runMarker().has_value());
        QVERIFY(engine.field().isEmpty());
    }

    void champSimEmptyFieldCannotStart()
    {
        LogLines log;
        ChampionshipSim engine(log.sink());
        QVERIFY(!engine.startChampSim(QStringLiteral("World Cup"), QString(), QStringLiteral("ARM"), {}));
        QCOMPARE(log.lines, QStringList { QStringLiteral("No competitors in field for ARM") });
        // A result can still be computed after the refused start: the shooter is first of one,
        // beats 100 percent and makes the cut. No result line is logged, which the count of 1
        // below confirms.
        const ChampSimResult result
            = engine.computeChampSimResult(0, false, QStringLiteral("Ines"), {}, {}, 550.0);
        QCOMPARE(result.rank, 1);
        QCOMPARE(result.totalCompetitors, 1);
        QCOMPARE(result.percentileBeaten, 100.0);
        QVERIFY(result.madeFinalsCut);
        QCOMPARE(log.lines.size(), 1);
    }

    // The engine's rank and the table's rank may differ: the engine compares totals alone, while
    // the table breaks equal totals by inner tens. Qualification, the cut and the gap text go by
    // the table.
    void champSimTableGivesOneAnswer_data()
    {
        QTest::addColumn<QList<int>>("eighthInnerTens");
        QTest::addColumn<double>("userTotal");
        QTest::addColumn<int>("userInnerTens");
        QTest::addColumn<int>("engineRank");
        QTest::addColumn<int>("tableRank");
        QTest::addColumn<bool>("qualified");
        QTest::addColumn<qsizetype>("cut");
        QTest::addColumn<QString>("gap");

        // Seven clear finalists, then the 590s given, then 589.
        QTest::newRow("two tied for 8th are both in") << QList<int> { 10, 10 } << 585.0 << 5 << 11 << 11
                                                      << false << qsizetype(9) << QStringLiteral("-5.0");
        // The engine sees seven higher totals and answers 8, but one inner ten fewer makes it 9 in
        // the table. The gap has no plus sign here, though it is zero, because the shooter did not
        // qualify.
        QTest::newRow("level on total, fewer inner tens: 9th")
            << QList<int> { 10 } << 590.0 << 9 << 8 << 9 << false << qsizetype(8) << QStringLiteral("0.0");
        QTest::newRow("level on total, more inner tens: 8th")
            << QList<int> { 10 } << 590.0 << 11 << 8 << 8 << true << qsizetype(8) << QStringLiteral("+0.0");
        // Equal in total and inner tens, the two share rank 8 and both go through, so the cut
        // moves down to nine rows.
        QTest::newRow("level in both: shares 8th")
            << QList<int> { 10 } << 590.0 << 10 << 8 << 8 << true << qsizetype(9) << QStringLiteral("+0.0");
    }

    void champSimTableGivesOneAnswer()
    {
        QFETCH(QList<int>, eighthInnerTens);
        QFETCH(double, userTotal);
        QFETCH(int, userInnerTens);
        QFETCH(int, engineRank);
        QFETCH(int, tableRank);
        QFETCH(bool, qualified);
        QFETCH(qsizetype, cut);
        QFETCH(QString, gap);

        QList<historical::HistoricalAthleteEntry> field;
        for (int i = 0; i < 7; ++i) {
            field << fieldEntry(QStringLiteral("F%1").arg(i), 600.0 - i);
        }
        for (int innerTens : eighthInnerTens) {
            field << fieldEntry(QStringLiteral("E%1").arg(field.size()), 590.0);
            // Set on the entry just appended, since fieldEntry takes no inner tens. These values
            // decide who holds 8th.
            field.last().innerTens = innerTens;
        }
        // Gives the table a row that is below the cut in all the cases, so the cut never coincides
        // with the end of the table.
        field << fieldEntry(QStringLiteral("Last"), 589.0);
        LogLines log;
        ChampionshipSim engine(log.sink());
        QVERIFY(engine.startChampSim(
            QStringLiteral("World Cup"), QStringLiteral("Lima"), QStringLiteral("ARM"), field));
        const ChampSimResult result = engine.computeChampSimResult(
            userInnerTens, false, QStringLiteral("Ines"), QStringLiteral("NOR"), { 98.2 }, userTotal);
        QCOMPARE(result.rank, engineRank);

        const ChampSimTable table = champSimTable(result);
        QCOMPARE(table.rows.size(), field.size() + 1);
        QCOMPARE(table.userRank, tableRank);
        QCOMPARE(table.qualified, qualified);
        QCOMPARE(table.cutPosition, std::optional<qsizetype>(cut));
        QCOMPARE(champSimGapText(result, table), gap);
        // The cut is the number of rows above the line: rows before it rank 8 or better and rows
        // from it on do not. The line therefore never splits athletes sharing a rank.
        for (qsizetype i = 0; i < table.rows.size(); ++i) {
            QCOMPARE(table.rows.at(i).rank <= kChampSimFinalsSize, i < cut);
        }
        const auto user = std::find_if(
            table.rows.begin(), table.rows.end(), [](const ChampSimRow& row) { return row.isUser; });
        QCOMPARE(user->totalText,
            QStringLiteral("%1-%2x").arg(QString::number(userTotal, 'f', 1)).arg(userInnerTens));
        QCOMPARE(user->series, (QList<double> { 98.2 }));
    }

    void txFinalsSeatsTheFirstSevenAndSchedulesByRank()
    {
        QList<historical::HistoricalFinalist> opponents = seatedField();
        // The eighth entry fires the highest scores of all and is still left out, which shows that
        // seats go by position in the list and not by strength.
        opponents << finalist(8, 10.9, QStringLiteral("Eighth"));
        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(opponents, QStringLiteral("Ines"), QStringLiteral("NOR")));
        QCOMPARE(engine.finalists(), opponents.mid(0, 7));
        // Indexes into the finalists, worst historical rank first. The last entry, rank 1, is
        // never taken by a round: rounds run from 1 to 6, so one finalist is left at the end.
        QCOMPARE(engine.eliminationSchedule(), (QList<int> { 6, 5, 4, 3, 2, 1, 0 }));
        // Seven finalists and the shooter.
        QCOMPARE(engine.buildStandings().size(), 8);
        QVERIFY(engine.isActive());
        QVERIFY(log.lines.last().startsWith(
            QStringLiteral("TX Finals started with 7 opponents. Elimination schedule: Finalist 7 (rank 7) → "
                           "Finalist 6 (rank 6)")));

        LogLines refusedLog;
        TXFinals refused(refusedLog.sink());
        // Six opponents are one too few, so the start is refused with a log line and the engine
        // stays inactive.
        QVERIFY(!refused.startTxFinal(opponents.mid(0, 6), QStringLiteral("Ines"), {}));
        QCOMPARE(
            refusedLog.lines, QStringList { QStringLiteral("TX Finals needs at least 7 opponents, got 6") });
        QVERIFY(!refused.isActive());
    }

    // In each round the scheduled finalist goes out unless the shooter's total is strictly the
    // lowest, in which case the shooter goes instead. Whoever leaves first is 8th of eight, so the
    // place is the same in all rows.
    void txFinalsOverrideSparesTheUserOnATie_data()
    {
        QTest::addColumn<double>("userTotal");
        QTest::addColumn<bool>("userOut");
        QTest::addColumn<QString>("eliminated");
        QTest::addColumn<int>("place");

        // After 12 shots the lowest finalist (rank 7) holds twelve 9.9s, 118.8 up to a double's last bit.
        QTest::newRow("level with the lowest: spared") << 118.8 << false << QStringLiteral("Finalist 7") << 8;
        QTest::newRow("strictly lowest: eliminated") << 118.7 << true << QStringLiteral("Ines") << 8;
        QTest::newRow("above the lowest") << 125.0 << false << QStringLiteral("Finalist 7") << 8;
    }

    void txFinalsOverrideSparesTheUserOnATie()
    {
        QFETCH(double, userTotal);
        QFETCH(bool, userOut);
        QFETCH(QString, eliminated);
        QFETCH(int, place);

        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(seatedField(), QStringLiteral("Ines"), QStringLiteral("NOR")));
        // 5 + 5 + 2 shots bring the finalists to the 12 shots after which the first elimination is
        // held. The shooter's total is set separately and must be in place before the round is
        // resolved.
        engine.advanceFinalists(5);
        engine.advanceFinalists(5);
        engine.advanceFinalists(2);
        engine.setUserTotal(userTotal);
        const std::optional<TXFinalsEliminationRound> round = engine.resolveEliminationRound(1);
        QVERIFY(round.has_value());
        QCOMPARE(round->isUser, userOut);
        QCOMPARE(round->name, eliminated);
        QCOMPARE(round->place, place);
        QCOMPARE(engine.isUserEliminated(), userOut);
        // The message gives the total of whoever left: the shooter's own, or the 118.8 of Finalist
        // 7.
        QCOMPARE(log.lines.last(),
            QStringLiteral("Elimination round 1 (Timeline Override): %1 eliminated (%2 pts, 8th place). %3")
                .arg(eliminated, QString::number(userOut ? userTotal : 118.8, 'f', 1),
                    userOut ? QStringLiteral("User eliminated!")
                            : QStringLiteral("Historical timeline preserved.")));
    }

    // When the shooter takes the place of the scheduled finalist, the later rounds keep to their
    // own candidates. Two finalists are therefore never eliminated, Finalist 7 and Finalist 1.
    void txFinalsUserOutInRoundOnePlacesEighth()
    {
        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(seatedField(), QStringLiteral("Ines"), {}));
        engine.advanceFinalists(5);
        engine.advanceFinalists(5);
        engine.advanceFinalists(2);
        engine.setUserTotal(100.0);
        QVERIFY(engine.resolveEliminationRound(1)->isUser);
        // Still seven, because the count covers finalists only and it was the shooter who left.
        QCOMPARE(engine.activeFinalistCount(), 7);
        // Plays the shots and rounds that remain, here rounds 2 to 6, without needing them to be
        // stepped through one by one.
        engine.completeFullCompetition();
        QCOMPARE(engine.computeUserPlacement(), 8);
        QVERIFY(!engine.computeUserWon());
        const QList<TXFinalsStandingRow> standings = engine.buildStandings();
        // Returns a copy of the row with that name and does not check that one was found, so it
        // may only be asked for names known to be in the standings.
        const auto rowOf = [&standings](const QString& name) {
            return *std::find_if(standings.begin(), standings.end(),
                [&name](const TXFinalsStandingRow& row) { return row.name == name; });
        };
        // The finalist the user displaced stays in to the end; rounds 2 to 6 took the others in order.
        QVERIFY(!rowOf(QStringLiteral("Finalist 7")).isEliminated);
        QCOMPARE(rowOf(QStringLiteral("Ines")).eliminatedInRound, std::optional<int>(1));
        QCOMPARE(rowOf(QStringLiteral("Finalist 6")).eliminatedInRound, std::optional<int>(2));
        QCOMPARE(rowOf(QStringLiteral("Finalist 2")).eliminatedInRound, std::optional<int>(6));
        QVERIFY(!rowOf(QStringLiteral("Finalist 1")).isEliminated);
        QCOMPARE(rowOf(QStringLiteral("Finalist 1")).shots.size(), 24);
        QCOMPARE(rowOf(QStringLiteral("Ines")).total, 100.0);
        QCOMPARE(standings.last().name, QStringLiteral("Ines"));
        // Six are out: the shooter and Finalists 6 to 2. Finalist 1 has fired all 24 shots, 24 *
        // 10.5 = 252.0.
        QVERIFY(log.lines.last().startsWith(
            QStringLiteral("Full competition completed: 6 eliminated, standings: Finalist 1: 252.0")));
    }

    // The shooter ends on 252.0 plus finalExtra, against 252.0 for Finalist 1. Being level counts
    // as winning; a tenth less means second place.
    void txFinalsLevelWithTheLastFinalistWins_data()
    {
        QTest::addColumn<double>("finalExtra");
        QTest::addColumn<int>("placement");
        QTest::addColumn<bool>("won");

        QTest::newRow("level at the end") << 0.0 << 1 << true;
        QTest::newRow("a tenth behind") << -0.1 << 2 << false;
        QTest::newRow("ahead") << 0.5 << 1 << true;
    }

    void txFinalsLevelWithTheLastFinalistWins()
    {
        QFETCH(double, finalExtra);
        QFETCH(int, placement);
        QFETCH(bool, won);

        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(seatedField(), QStringLiteral("Ines"), {}));
        double userTotal = 0.0;
        for (int step = 0; step < 8; ++step) {
            for (int i = 0; i < kStepShots[step]; ++i) {
                // The same score per shot as Finalist 1 and more than any other finalist, so the
                // shooter is never the strictly lowest and comes through all six rounds.
                engine.addUserShot(10.5);
                userTotal += 10.5;
            }
            engine.setUserTotal(userTotal);
            engine.advanceFinalists(kStepShots[step]);
            // Step 2 leads to round 1 and step 7 to round 6. The totals of both sides must be
            // brought up to date before the round, as above, because it compares them as they
            // stand.
            if (step >= 2) {
                QVERIFY(!engine.resolveEliminationRound(step - 1)->isUser);
            }
        }
        QCOMPARE(engine.activeFinalistCount(), 1);
        // Adds the last two shots to the total only. The total is whatever setUserTotal was given
        // and is not derived from the recorded shots, so userShots still has 22 entries after the
        // final is completed.
        engine.setUserTotal(userTotal + 2 * 10.5 + finalExtra);
        engine.completeFullCompetition();
        QCOMPARE(engine.computeUserPlacement(), placement);
        QCOMPARE(engine.computeUserWon(), won);
        QCOMPARE(engine.buildStandings().first().isUser, placement == 1);
        QCOMPARE(engine.userShots().size(), 22);
    }

    // Finalists must be tracked by seat and not by name. If the name were the key, the two called
    // Lee would share shots or be eliminated together.
    void txFinalsKeepsTwoFinalistsOfOneNameApart()
    {
        QList<historical::HistoricalFinalist> opponents = seatedField();
        opponents[2].name = QStringLiteral("Lee");
        opponents[5].name = QStringLiteral("Lee");
        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(opponents, QStringLiteral("Ines"), {}));
        // Above anything a finalist can reach, 252.0 at most, so the shooter never replaces a
        // scheduled finalist and the rounds follow the historical order.
        engine.setUserTotal(300.0);
        engine.completeFullCompetition();
        const QList<TXFinalsStandingRow> standings = engine.buildStandings();
        QCOMPARE(standings.size(), 8);
        QList<TXFinalsStandingRow> lees;
        std::copy_if(standings.begin(), standings.end(), std::back_inserter(lees),
            [](const TXFinalsStandingRow& row) { return row.name == QStringLiteral("Lee"); });
        QCOMPARE(lees.size(), 2);
        // The one placed 3rd goes in round 5, the one placed 6th in round 2; each keeps its own shots.
        QCOMPARE(lees.at(0).eliminatedInRound, std::optional<int>(5));
        QCOMPARE(lees.at(1).eliminatedInRound, std::optional<int>(2));
        QCOMPARE(lees.at(0).shots.first(), 10.3);
        QCOMPARE(lees.at(1).shots.first(), 10.0);
        QCOMPARE(engine.computeUserPlacement(), 1);
    }

    // Rounds 0 and 7 lie just outside the valid 1 to 6. The value 1 does not stand for round 1:
    // the test turns it into a second attempt at round 2.
    void txFinalsRoundOutsideTheScheduleDoesNothing_data()
    {
        QTest::addColumn<int>("round");
        QTest::newRow("round 0") << 0;
        QTest::newRow("round 7") << 7;
        QTest::newRow("round already held") << 1;
    }

    void txFinalsRoundOutsideTheScheduleDoesNothing()
    {
        QFETCH(int, round);
        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(seatedField(), QStringLiteral("Ines"), {}));
        engine.setUserTotal(50.0);
        // Round 2 can be held although round 1 was not. No shots have been advanced, so the
        // shooter's 50.0 is above the finalists' 0.0 and the scheduled finalist goes out.
        QVERIFY(engine.resolveEliminationRound(2).has_value());
        const QList<TXFinalsStandingRow> before = engine.buildStandings();
        const qsizetype lines = log.lines.size();
        // Round 2's candidate is out already, so holding round 2 again finds none.
        QVERIFY(!engine.resolveEliminationRound(round == 1 ? 2 : round).has_value());
        // A round that finds no candidate must change neither the standings nor the log.
        QCOMPARE(engine.buildStandings(), before);
        QCOMPARE(log.lines.size(), lines);
    }

    // Shots consumed count the advance of the final, not the shots on record. With three shots
    // stored, an advance of five leaves the total at 3 * 10.5 = 31.5 while the count moves on to
    // 5, so this finalist stays in step with the others.
    void txFinalsRecordRunningOutStopsTheTotal()
    {
        QList<historical::HistoricalFinalist> opponents = seatedField();
        opponents[0].shots = opponents[0].shots.mid(0, 3);
        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(opponents, QStringLiteral("Ines"), {}));
        engine.advanceFinalists(5);
        QCOMPARE(engine.shotsConsumed().first(), 5);
        const QList<TXFinalsStandingRow> standings = engine.buildStandings();
        const auto first = std::find_if(standings.begin(), standings.end(),
            [](const TXFinalsStandingRow& row) { return row.name == QStringLiteral("Finalist 1"); });
        QCOMPARE(first->total, 10.5 * 3);
        QCOMPARE(first->shots.size(), 3);
        engine.advanceFinalists(5);
        QCOMPARE(engine.shotsConsumed().first(), 10);
        engine.resetTxFinals();
        QVERIFY(!engine.isActive());
        QVERIFY(!engine.stateMarker().has_value());
        QCOMPARE(engine.currentUserTotal(), 0.0);
    }

    void txFinalsResultsTakeTheirFallbacks()
    {
        const QList<historical::HistoricalFinalist> opponents = seatedField();
        LogLines log;
        TXFinals engine(log.sink());
        QVERIFY(engine.startTxFinal(opponents, QStringLiteral("Athlete"), {}));
        engine.setUserTotal(300.0);
        engine.completeFullCompetition();

        // An empty name comes out as the one the final was started with, and a missing event type
        // as air pistol. Competition and city are taken from the opponents passed in.
        const TXFinalsResult desktop = buildTxFinalsResult(engine, 300.0, {}, {}, std::nullopt, opponents);
        QCOMPARE(desktop.userName, QStringLiteral("Athlete"));
        QCOMPARE(desktop.eventType, training::EventType::airPistol10m);
        QCOMPARE(desktop.competitionName, QStringLiteral("World Cup"));
        QCOMPARE(desktop.competitionCity, QStringLiteral("Lima"));
        QCOMPARE(desktop.userPlacement, 1);
        QVERIFY(desktop.userWon);
        QCOMPARE(desktop.standings.size(), 8);
        // With no opponents to read from, the competition becomes "TX Finals" and the city stays
        // empty, while the name passed in is used as given.
        const TXFinalsResult none = buildTxFinalsResult(engine, 300.0, QStringLiteral("Ines"),
            QStringLiteral("NOR"), training::EventType::airRifle10m, {});
        QCOMPARE(none.competitionName, QStringLiteral("TX Finals"));
        QVERIFY(none.competitionCity.isEmpty());
        QCOMPARE(none.userName, QStringLiteral("Ines"));

        // The lane's result names a final stored in Japanese by its English title.
        QList<historical::HistoricalFinalist> japanese = opponents;
        for (historical::HistoricalFinalist& finalist : japanese) {
            finalist.competition = QStringLiteral("全日本ライフル射撃選手権大会");
        }
        const SoloTxFinalsResult lane
            = buildSoloTxFinalsResult(engine, 300.0, QString(), training::EventType::airRifle10m, japanese);
        QCOMPARE(lane.competitionName, QStringLiteral("All Japan Rifle Shooting Championships"));
        QCOMPARE(
            buildSoloTxFinalsResult(engine, 300.0, QString(), training::EventType::airRifle10m, opponents)
                .competitionName,
            QStringLiteral("World Cup"));
        QCOMPARE(lane.userName, QStringLiteral("Athlete"));
        // Both builders read the standings from the same engine, so the two results must agree row
        // for row.
        QCOMPARE(lane.standings, desktop.standings);
        QCOMPARE(
            buildSoloTxFinalsResult(engine, 0.0, {}, training::EventType::airRifle10m, {}).competitionName,
            QStringLiteral("TX Finals"));
    }

    void txFinalsTextsFollowPlaceAndRow()
    {
        QCOMPARE(txFinalsMedalText(1), QStringLiteral("GOLD"));
        QCOMPARE(txFinalsMedalText(3), QStringLiteral("BRONZE"));
        // From 4th place on the medal text turns into the ordinal; the placement label adds the
        // word "Place" to it.
        QCOMPARE(txFinalsMedalText(4), QStringLiteral("4th"));
        QCOMPARE(txFinalsPlacementLabel(2), QStringLiteral("SILVER"));
        QCOMPARE(txFinalsPlacementLabel(8), QStringLiteral("8th Place"));
        QCOMPARE(txFinalsStatusText(TXFinalsStandingRow { {}, {}, 0.0, 1, false, false, std::nullopt, {} }),
            QStringLiteral("GOLD"));
        // An eliminated row ranked 2nd by its frozen total shows its round, not a medal.
        QCOMPARE(txFinalsStatusText(TXFinalsStandingRow { {}, {}, 0.0, 2, true, true, 3, {} }),
            QStringLiteral("Elim Rd3"));
        // Eliminated but with no round recorded: the text stays empty and does not fall back to
        // the medal its rank would suggest.
        QCOMPARE(txFinalsStatusText(TXFinalsStandingRow { {}, {}, 0.0, 2, false, true, std::nullopt, {} }),
            QString());
        // Still in the final but outside the first three, so there is nothing to show.
        QCOMPARE(txFinalsStatusText(TXFinalsStandingRow { {}, {}, 0.0, 5, false, false, std::nullopt, {} }),
            QString());
    }

    // The rows sit on the edges of rank divided by field size: 1/10 is still amber, 1/9 is green,
    // 5/10 is still green and 6/10 is blue. A shooter alone is first but also 1/1 of the field,
    // and gets blue.
    void rankMeAccentAndBeatenFollowTheField_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("fieldSize");
        QTest::addColumn<RankMeAccent>("accent");

        QTest::newRow("1 of 10") << 1 << 10 << RankMeAccent::amber;
        QTest::newRow("1 of 9") << 1 << 9 << RankMeAccent::green;
        QTest::newRow("5 of 10") << 5 << 10 << RankMeAccent::green;
        QTest::newRow("6 of 10") << 6 << 10 << RankMeAccent::blue;
        QTest::newRow("alone") << 1 << 1 << RankMeAccent::blue;
    }

    void rankMeAccentAndBeatenFollowTheField()
    {
        QFETCH(int, rank);
        QFETCH(int, fieldSize);
        QFETCH(RankMeAccent, accent);
        // Only the rank and the field size are set, and they are enough to pick the accent.
        RankMeResult result;
        result.userRank = rank;
        result.fieldSize = fieldSize;
        QCOMPARE(rankMeAccent(result), accent);
    }

    void rankMeBeatenCountsStrictlyLowerTotals()
    {
        LogLines log;
        RankMe engine(log.sink());
        // B has more inner tens than the shooter's 12 and would rank above on the leaderboard. The
        // beaten share looks at totals alone: C and D are lower, two of four, hence 50 percent.
        QVERIFY(engine.startRankMe(
            { tierAthlete(QStringLiteral("A"), 590.0, 20), tierAthlete(QStringLiteral("B"), 585.0, 30),
                tierAthlete(QStringLiteral("C"), 580.0, 10), tierAthlete(QStringLiteral("D"), 570.0, 10) },
            QStringLiteral("Pro"), QStringLiteral("APM"), QStringLiteral("10m Air Pistol")));
        const RankMeResult result = engine.computeRankMeResult(
            training::EventType::airPistol10m, 12, QStringLiteral("Ines"), {}, {}, 585.0);
        // B is level on total: inner tens play no part, so it is not beaten.
        QCOMPARE(rankMeBeatenPercent(result), 50.0);
        QCOMPARE(rankMeTotalText(result), QStringLiteral("585-12x"));
        // A field of one has nobody to compare with, and the share is 100 percent, the same answer
        // ChampionshipSim gives for an empty field.
        RankMeResult alone;
        alone.fieldSize = 1;
        QCOMPARE(rankMeBeatenPercent(alone), 100.0);
    }

    void placeOrdinalsCarryTheirSuffix()
    {
        QCOMPARE(placeOrdinal(1), QStringLiteral("1st"));
        QCOMPARE(placeOrdinal(2), QStringLiteral("2nd"));
        QCOMPARE(placeOrdinal(3), QStringLiteral("3rd"));
        QCOMPARE(placeOrdinal(8), QStringLiteral("8th"));
        // The last digit alone would give "11st", so 11 covers the exception for the teens, and 22
        // shows that the ordinary suffix returns after them.
        QCOMPARE(placeOrdinal(11), QStringLiteral("11th"));
        QCOMPARE(placeOrdinal(22), QStringLiteral("22nd"));
    }
};

// Supplies the main function that runs the test class. The .moc include after it is needed because
// a class with Q_OBJECT is defined in a .cpp file, so its generated code has to be compiled in
// here, where the class is visible.
TARVEX_TEST_GUILESS_MAIN(tst_FieldEngines)
#include "tst_field_engines.moc"
