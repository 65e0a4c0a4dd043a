/*
 * These tests pin the text and colours that the section functions produce, feeding hand-filled
 * states and summaries in and reading the resulting tiles back by label or by position. No
 * recording, reader or database is involved, so the inputs are exactly the fields each test sets
 * and everything else stays at its default. Several inputs sit on or just beside a threshold or a
 * rounding half, where a change of comparison or rounding would first show. Changing a label, a
 * tile position or a placeholder text in the section code means changing the expectations here
 * too.
 */
#include "biometrics/data/velorin_section_values.h"
#include "tests/support/test_runner.h"

#include <QTest>

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

// Returns the value of the first tile with this label. A missing or renamed tile yields a marker
// text that differs from the " - " placeholder, so a comparison fails instead of passing as an
// empty value.
QString tileValue(const QList<StatTileValue>& tiles, const QString& label)
{
    for (const StatTileValue& tile : tiles) {
        if (tile.label == label) {
            return tile.value;
        }
    }
    return QStringLiteral("<none>");
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its table through the _data
// suffix, so both names have to change together. Q_OBJECT inside a source file also needs the
// generated moc file included at the end.
class TestVelorinSectionValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSummaryShowsItsDefaultsBeforeAnyFocus()
    {
        const QList<StatTileValue> tiles = sessionSummaryTiles(VelorinAnalysisState {});
        // Nine tiles means the tenth, for unreadable signal, is absent, because default coverage
        // reports no unreadable time.
        QCOMPARE(tiles.size(), 9);
        QCOMPARE(tileValue(tiles, QStringLiteral("Session Focus")), QStringLiteral("0.0%"));
        QCOMPARE(tileValue(tiles, QStringLiteral("Focus at Shot")), QStringLiteral("0.0%"));
        QCOMPARE(tileValue(tiles, QStringLiteral("Focus Stability")), QStringLiteral("0%"));
        // Position 2 is Focus Stability. Its default of 0 lies below 50 and therefore takes the
        // red band.
        QCOMPARE(tiles.at(2).colour, QColor(0xF4, 0x43, 0x36));
        QCOMPARE(tileValue(tiles, QStringLiteral("Best Focus Shot")), QStringLiteral(" - "));
        QCOMPARE(tileValue(tiles, QStringLiteral("Low Focus Avg")), QStringLiteral(" - "));
    }

    void blinksCountedFromFlagsAreApproximate_data()
    {
        QTest::addColumn<bool>("fromLog");
        QTest::addColumn<QString>("text");
        QTest::newRow("10 Hz flags") << false << QStringLiteral("~37");
        QTest::newRow("blink log") << true << QStringLiteral("37");
    }

    void blinksCountedFromFlagsAreApproximate()
    {
        QFETCH(bool, fromLog);
        QFETCH(QString, text);
        VelorinAnalysisState state;
        state.blinkCount = 37;
        state.hasBlinkEvents = fromLog;
        QCOMPARE(tileValue(sessionSummaryTiles(state), QStringLiteral("Total Blinks")), text);
        // The formatter is also called directly, so the tile and any other user of it are held to
        // the same text.
        QCOMPARE(formatBlinkCount(37, fromLog), text);
    }

    void theFocusBandComparesTheUnroundedValue_data()
    {
        QTest::addColumn<double>("focus");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("70.0 green") << 70.0 << QColor(0x4C, 0xAF, 0x50);
        // 69.96 prints as 70.0% with one decimal and still has to be amber, which proves that the
        // band is chosen before rounding.
        QTest::newRow("69.96 amber") << 69.96 << QColor(0xFF, 0xC1, 0x07);
        QTest::newRow("50 amber") << 50.0 << QColor(0xFF, 0xC1, 0x07);
        QTest::newRow("49.9 red") << 49.9 << QColor(0xF4, 0x43, 0x36);
    }

    void theFocusBandComparesTheUnroundedValue()
    {
        QFETCH(double, focus);
        QFETCH(QColor, colour);
        VelorinAnalysisState state;
        SessionFocusSummary summary;
        summary.sessionFocus = focus;
        state.sessionFocus = summary;
        const QList<StatTileValue> tiles = sessionSummaryTiles(state);
        QCOMPARE(tiles.first().colour, colour);
        QCOMPARE(tiles.first().value, QStringLiteral("%1%").arg(focus, 0, 'f', 1));
    }

    void heartVariabilityWaitsForEnoughIntervals_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("rmssd");
        QTest::newRow("80 intervals") << false << QStringLiteral("collecting");
        QTest::newRow("120 intervals") << true << QStringLiteral("42 ms");
    }

    void heartVariabilityWaitsForEnoughIntervals()
    {
        QFETCH(bool, ready);
        QFETCH(QString, rmssd);
        HeartRateSummary summary;
        // The beat count does not decide readiness in the tiles; the hrvReady flag set below does.
        // The Beats, average and range tiles are expected to show figures in both rows.
        summary.beatCount = ready ? 121 : 80;
        summary.meanBpm = 71.5;
        summary.minBpm = 58.4;
        summary.maxBpm = 96.6;
        // 41.5 must become 42, while 50.2 becomes 50. The other figures round the same way: 71.5
        // to 72, 58.4 to 58 and 96.6 to 97.
        summary.rmssdMs = 41.5;
        summary.sdnnMs = 50.2;
        summary.hrvReady = ready;
        const QList<StatTileValue> tiles = heartRateTiles(summary);
        QCOMPARE(tileValue(tiles, QStringLiteral("HRV (RMSSD)")), rmssd);
        QCOMPARE(tileValue(tiles, QStringLiteral("HRV (SDNN)")), ready ? QStringLiteral("50 ms") : QStringLiteral("collecting"));
        QCOMPARE(tileValue(tiles, QStringLiteral("Beats")), QString::number(summary.beatCount));
        QCOMPARE(tileValue(tiles, QStringLiteral("Avg Heart Rate")), QStringLiteral("72 bpm"));
        QCOMPARE(tileValue(tiles, QStringLiteral("HR Range")), QStringLiteral("58–97"));
    }

    void triggerTilesRoundHalvesAway()
    {
        TriggerSummary summary;
        summary.count = 1;
        // 0.625 times 100 is exactly 62.5 in binary, so the expected 63% tells rounding away from
        // zero apart from rounding to even, which would give 62%. The 212.5 ms below does the same
        // with 213.
        summary.consistency = 0.625;
        summary.meanSmoothness = 0.5;
        QList<StatTileValue> tiles = triggerTiles(summary);
        // The consistency figure is already set here, but consistencyKnown is still false, so the
        // tile has to withhold it.
        QCOMPARE(tileValue(tiles, QStringLiteral("Consistency")), QStringLiteral("collecting"));
        QCOMPARE(tileValue(tiles, QStringLiteral("Avg Time-to-Peak")), QStringLiteral(" - "));
        summary.consistencyKnown = true;
        summary.meanTimeToPeakMs = 212.5;
        tiles = triggerTiles(summary);
        QCOMPARE(tileValue(tiles, QStringLiteral("Consistency")), QStringLiteral("63%"));
        QCOMPARE(tileValue(tiles, QStringLiteral("Avg Smoothness")), QStringLiteral("50%"));
        QCOMPARE(tileValue(tiles, QStringLiteral("Avg Time-to-Peak")), QStringLiteral("213 ms"));
    }

    void theCorrelationSentenceNeedsFifteenPoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("r");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("14 points") << 14 << 0.8 << QString();
        QTest::newRow("15 points") << 15 << 0.8 << QStringLiteral("Higher focus correlates with better scores (r = 0.80)");
        // 0.399 is under the 0.4 limit although it prints as 0.40, so the wording must follow the
        // raw coefficient.
        QTest::newRow("0.399 moderate") << 20 << 0.399 << QStringLiteral("Moderate link between focus and scores (r = 0.40)");
        QTest::newRow("weak") << 20 << 0.1 << QStringLiteral("Focus and scores show little correlation (r = 0.10)");
        QTest::newRow("clear negative") << 20 << -0.6
                                        << QStringLiteral("Focus and scores show a moderate negative correlation (r = -0.60)");
    }

    void theCorrelationSentenceNeedsFifteenPoints()
    {
        QFETCH(int, points);
        QFETCH(double, r);
        QFETCH(QString, sentence);
        // A missing sentence is turned into an empty string here, which is what the 14 points row
        // expects.
        QCOMPARE(correlationSentence(points, r).value_or(QString()), sentence);
    }
};

TARVEX_TEST_MAIN(TestVelorinSectionValues)
#include "tst_velorin_section_values.moc"
