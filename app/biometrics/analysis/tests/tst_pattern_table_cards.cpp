/*
 * Checks the text, rows, greying and notes of the cards built from finished analyses. The helpers
 * fill the analysis structures by hand, so no sensor rows are involved and each count or mean can
 * be set on its own. Builders take an analysis and a scoring kind and return an optional card; the
 * tests cover both the cards that appear and inputs that must give none. Expected strings are
 * compared whole, so a change in wording, spacing or rounding fails here.
 */
#include "biometrics/analysis/pattern_table_cards.h"
#include "tests/support/test_runner.h"

#include <QTest>

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

// The first flag stands for decimal scoring and the second for pistol, so the two constants are
// opposites in both.
const ScoringKind kRifle { true, false };
const ScoringKind kPistol { false, true };

// Fills a bin whose shots are numbered from 1 and all carry the same score pair, whatever mean is
// passed. An empty bin keeps its means unset, and the few-shots flag is set for 1 to 4 shots, so
// zero shots do not count as few.
MeasureBucket bucket(const QString& label, int shots, double mean = 9.0)
{
    MeasureBucket b;
    b.label = label;
    b.shotCount = shots;
    if (shots > 0) {
        b.meanScore = mean;
        b.meanDecimalScore = mean + 0.5;
    }
    for (int i = 0; i < shots; ++i) {
        b.shotNumbers.append(i + 1);
        b.shotScores.append({ 9.0, 9.6 });
    }
    b.fewShots = shots >= 1 && shots <= 4;
    return b;
}

// Numbers the shots in one run across the three groups: between beats first, then during a beat,
// then unclassified. With 2, 2 and 1 the groups hold shots 1-2, 3-4 and 5. Expected notes rely on
// this numbering.
HeartbeatTimingAnalysis heartbeat(int between, int during, int unclassified)
{
    HeartbeatTimingAnalysis analysis;
    int number = 1;
    for (int i = 0; i < between; ++i, ++number) {
        analysis.betweenBeatsShots.append(number);
        analysis.scoresBetween.append({ 10.0, 10.3 });
    }
    for (int i = 0; i < during; ++i, ++number) {
        analysis.duringBeatShots.append(number);
        analysis.scoresDuring.append({ 9.0, 9.4 });
    }
    for (int i = 0; i < unclassified; ++i, ++number) {
        analysis.unclassifiedShots.append(number);
    }
    // The counter already points at the next free number, so the total is one less.
    analysis.shotCount = number - 1;
    // A group without shots gets no mean, which is what makes its average show as a dash.
    if (between > 0) {
        analysis.meanScoreBetween = 10.3;
        analysis.meanDecimalBetween = 10.3;
    }
    if (during > 0) {
        analysis.meanScoreDuring = 9.4;
        analysis.meanDecimalDuring = 9.4;
    }
    return analysis;
}

} // namespace

class TestPatternTableCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shotEntriesAndAveragesFollowTheScoreDisplay_data()
    {
        QTest::addColumn<bool>("pistol");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("header");
        // The pistol display puts the whole score first with the decimal in brackets and shows
        // both averages. The rifle display swaps the entry and shows a single average.
        QTest::newRow("pistol match") << true << QStringLiteral("7 9.0 (9.6)") << QStringLiteral("9.3 / 9.8")
                                      << QStringLiteral("Avg (int / dec)");
        QTest::newRow("rifle") << false << QStringLiteral("7 9.6 (9.0)") << QStringLiteral("9.3") << QStringLiteral("Avg");
    }

    void shotEntriesAndAveragesFollowTheScoreDisplay()
    {
        QFETCH(bool, pistol);
        QFETCH(QString, entry);
        QFETCH(QString, average);
        QFETCH(QString, header);
        const ScoringKind display = pistol ? kPistol : kRifle;
        QCOMPARE(formatShotEntry(display, 7, { 9.0, 9.6 }), entry);
        // 9.25 and 9.75 are exact in binary, so the expected 9.3 and 9.8 pin halves to being
        // rounded up.
        QCOMPARE(formatAverage(display, 9.25, 9.75), average);
        // A missing first average gives the dash even though the second one is present.
        QCOMPARE(formatAverage(display, std::nullopt, 9.0), QStringLiteral("—"));
        QCOMPARE(averageHeaderFor(display), header);
        // The expected second entry reuses the first with its leading digit replaced, which works
        // because shot number 7 is a single character.
        QCOMPARE(formatShotEntries(display, { 7, 8 }, { { 9.0, 9.6 }, { 9.0, 9.6 } }), entry + QStringLiteral("   ·   8")
            + entry.mid(1));
    }

    void binsOfOneToFourShotsAreGreyedWithTheirNote()
    {
        FocusDeviationAnalysis analysis;
        analysis.medianFocus = 71.6;
        analysis.shotCount = 12;
        analysis.analysedCount = 9;
        // The bins add up to the counts above: 5 + 0 + 4 shots analysed and 3 without focus data
        // make 12.
        analysis.buckets = { bucket(QStringLiteral("< 1"), 5), bucket(QStringLiteral("1 - 2"), 0), bucket(QStringLiteral("2 - 3"), 4),
            bucket(QStringLiteral("No focus data"), 3) };
        const std::optional<PatternTableCard> card = buildFocusConsistencyCard(analysis, kRifle);
        QVERIFY(card);
        QCOMPARE(card->description, QStringLiteral("Session median focus: 72%. 9 of 12 shots analysed."));
        // The empty bin is left out, so the row after the first is the one with 4 shots, and that
        // row is greyed.
        QCOMPARE(card->rows.size(), 3);
        QCOMPARE(card->rows[0].greyed, false);
        QCOMPARE(card->rows[1].label, QStringLiteral("2 - 3"));
        QCOMPARE(card->rows[1].greyed, true);
        QCOMPARE(card->notes, QStringList { QStringLiteral("Greyed rows come from fewer than 5 shots — too few to read a pattern into.") });
        // Without a single analysed shot there is no card, just as when the analysis did not run.
        analysis.analysedCount = 0;
        QVERIFY(!buildFocusConsistencyCard(analysis, kRifle));
        QVERIFY(!buildFocusConsistencyCard(std::nullopt, kRifle));
    }

    void blinkBinsListOnlyTheLowShots()
    {
        BlinkTimingAnalysis analysis;
        analysis.shotCount = 14;
        analysis.analysedCount = 12;
        analysis.lowQuartileScore = 9.25;
        MeasureBucket above = bucket(QStringLiteral("2 - 3 s"), 12);
        // The shot lists are emptied and no low shots are added, so the row has nothing to list
        // although 12 shots fell in the bin.
        above.shotNumbers.clear();
        above.shotScores.clear();
        // Built without the helper so that the few-shots flag stays unset: two shots without a
        // blink must not grey the row.
        MeasureBucket none;
        none.label = QStringLiteral("No blink recorded");
        none.shotCount = 2;
        analysis.buckets = { above, none };
        const PatternTableCard card = *buildBlinkTimingCard(analysis, kRifle);
        QCOMPARE(card.description, QStringLiteral("Time from your last blink to the shot breaking. 12 of 14 shots analysed. "
                                                  "Listed shots are your lowest 25% this session (at or below 9.3)."));
        QCOMPARE(card.rows[0].shotsText, QString());
        QCOMPARE(card.rows[1].averageText, QStringLiteral("—"));
        QCOMPARE(card.rows[1].greyed, false);
        // The note about approximate intervals appears without the test asking for it, so it
        // follows from the default state of the analysis.
        QCOMPARE(card.notes, QStringList { QStringLiteral(
            "This session predates the blink event log, so intervals come from the 10 Hz flag and are approximate.") });
    }

    void releaseRowsAndTheirNote_data()
    {
        QTest::addColumn<int>("between");
        QTest::addColumn<int>("during");
        QTest::addColumn<int>("unclassified");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("note");
        // An empty group still gets its row but no note, and a group of 12 is not listed either.
        QTest::newRow("none between") << 0 << 12 << 0 << QStringList { QStringLiteral("Between beats"), QStringLiteral("During beat") }
                                      << QString();
        // With equal groups the note lists the shots during a beat, numbered 3 and 4 because shots
        // 1 and 2 were given to the other group.
        QTest::newRow("equal groups name during") << 2 << 2 << 1
                                                  << QStringList { QStringLiteral("Between beats"), QStringLiteral("During beat"),
                                                         QStringLiteral("No ECG data") }
                                                  << QStringLiteral("During beat (2): 3 9.4 (9.0), 4 9.4 (9.0)");
        QTest::newRow("fewer between") << 1 << 6 << 0 << QStringList { QStringLiteral("Between beats"), QStringLiteral("During beat") }
                                       << QStringLiteral("Between beats (1): 1 10.3 (10.0)");
    }

    void releaseRowsAndTheirNote()
    {
        QFETCH(int, between);
        QFETCH(int, during);
        QFETCH(int, unclassified);
        QFETCH(QStringList, labels);
        QFETCH(QString, note);
        const PatternTableCard card = *buildReleaseVsHeartbeatCard(heartbeat(between, during, unclassified), kRifle);
        QStringList shown;
        for (const PatternTableRow& row : card.rows) {
            shown << row.label;
            // On this card shot lists appear in the note and not in the rows.
            QVERIFY(row.shotsText.isEmpty());
        }
        QCOMPARE(shown, labels);
        // The same 1 to 4 rule applies here, so a group of zero is not greyed.
        QCOMPARE(card.rows[0].greyed, between >= 1 && between <= 4);
        QCOMPARE(card.rows[0].averageText, between == 0 ? QStringLiteral("—") : QStringLiteral("10.3"));
        QCOMPARE(card.notes, note.isEmpty() ? QStringList() : QStringList { note });
        if (unclassified > 0) {
            QVERIFY(card.rows.last().greyed);
        }
        // Unclassified shots alone are not enough for a card.
        QVERIFY(!buildReleaseVsHeartbeatCard(heartbeat(0, 0, 3), kRifle));
    }

    void everyShotRowsShowOnlyTheMeasuresThatRan()
    {
        ShotMeasureRow row;
        row.shotNumber = 1;
        row.scores = { 10.0, 10.1 };
        // The heart rate cell is left at its default, so its column must stay hidden. Unreadable
        // cells belong to a measure that ran and found nothing for this shot, so their columns
        // remain visible.
        row.blink = { MeasureCell::State::text, QStringLiteral("1.2") };
        row.rest = { MeasureCell::State::unreadable, QStringLiteral("n/a") };
        row.restAlpha = { MeasureCell::State::unreadable, QStringLiteral("n/a") };
        row.focusDeviation = { MeasureCell::State::text, QStringLiteral("+0") };
        QCOMPARE(visibleMeasureColumns({ row }), QList<int>({ 1, 2, 3, 4 }));
        // Column 5 is the one missing from the list above.
        QCOMPARE(measureColumnHeader(5), QStringLiteral("HR (+bpm)"));
        // Only the leading shot number goes, not the same characters inside the score.
        QCOMPARE(everyShotScoreText(kRifle, row), QStringLiteral("10.1 (10.0)"));
        QCOMPARE(everyShotScoreText(kPistol, row), QStringLiteral("10.0 (10.1)"));
    }
};

TARVEX_TEST_MAIN(TestPatternTableCards)
#include "tst_pattern_table_cards.moc"
