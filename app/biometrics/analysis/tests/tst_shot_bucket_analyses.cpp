/*
 * Checks the analyses that sort shots into bins by blink gap, beat timing, heart rate elevation,
 * rest length and focus deviation, together with the statistics behind them. Helpers produce
 * regular focus rows and beats at chosen distances from a shot, so each table row can sit right on
 * a limit or just past it. Results are read in two forms, as bin counts and as values keyed by
 * shot number, and buildShotMeasureTable then joins the analyses into one row per shot. Shots that
 * cannot be measured are expected in a bin of their own.
 */
#include "biometrics/analysis/shot_bucket_analyses.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

constexpr qint64 kShot = 1'000'000;

AnalysisShot shotAt(int number, qint64 timeMs, double score = 10.0)
{
    // The score pair holds the whole score, cut down and not rounded, followed by the decimal one:
    // 9.7 gives 9 and 9.7.
    return { number, timeMs, score, { std::floor(score), score } };
}

// Focus rows every 100 ms over [from, to], with the given focus and alpha.
QList<Json> focusRows(qint64 from, qint64 to, double focus = 60.0, double alpha = 0.5)
{
    QList<Json> rows;
    for (qint64 t = from; t <= to; t += 100) {
        rows.append(Json { { "timestamp", t }, { "focus", focus }, { "alpha", alpha } });
    }
    return rows;
}

// Places the latest beat lastGap before the shot and the others one interval further back each, so
// the rows run from newest to oldest.
QList<Json> beatsBefore(qint64 shot, int count, qint64 lastGap, double rr = 800.0)
{
    QList<Json> rows;
    for (int i = 0; i < count; ++i) {
        rows.append(Json { { "timestamp", shot - lastGap - i * static_cast<qint64>(rr) }, { "rr_ms", rr } });
    }
    return rows;
}

int bucketCount(const QList<MeasureBucket>& buckets, const QString& label)
{
    for (const MeasureBucket& bucket : buckets) {
        if (bucket.label == label) {
            return bucket.shotCount;
        }
    }
    // An unknown label gives -1, so a misspelt one cannot pass for a bin with no shots.
    return -1;
}

} // namespace

class tst_ShotBucketAnalyses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blinkBins_data()
    {
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<qint64>("rowsEnd");
        QTest::addColumn<QString>("label");
        // A blink at the very moment of the break counts as a gap of 0 and lands in the first bin.
        QTest::newRow("blink at the break") << qint64(0) << kShot << QStringLiteral("< 0.5 s");
        // The lower limit belongs to the bin: exactly 500 ms is no longer below 0.5 s.
        QTest::newRow("500 ms") << qint64(500) << kShot << QStringLiteral("0.5 - 1 s");
        // The blink itself is only 500 ms old, but the focus rows end more than a second before
        // the shot, so the gap is not used.
        QTest::newRow("rows stop 1001 ms early") << qint64(500) << kShot - 1001 << QStringLiteral("No blink recorded");
        QTest::newRow("12 s") << qint64(12000) << kShot << QStringLiteral("10 s +");
    }
    void blinkBins()
    {
        QFETCH(qint64, gap);
        QFETCH(qint64, rowsEnd);
        QFETCH(QString, label);
        const BlinkTimingAnalysis analysis
            = analyseBlinkTiming({ kShot - gap }, true, focusRows(kShot - 20000, rowsEnd), { shotAt(1, kShot) });
        // All bins are present even when empty, including the one for shots without a blink.
        QCOMPARE(analysis.buckets.size(), 9);
        QCOMPARE(bucketCount(analysis.buckets, label), 1);
        QCOMPARE(analysis.analysedCount, label == QLatin1String("No blink recorded") ? 0 : 1);
    }

    void blinkLowShots()
    {
        // Four shots 30 s apart, each 700 ms after a blink; the lower quartile of 9, 10, 10, 10 is 9.75.
        QList<AnalysisShot> shots;
        QList<qint64> blinks;
        QList<Json> rows;
        for (int i = 0; i < 4; ++i) {
            // Each shot brings 20 s of rows, so a spacing of 30 s keeps the blocks apart.
            const qint64 t = kShot + i * 30000;
            shots.append(shotAt(i + 1, t, i == 2 ? 9.0 : 10.0));
            blinks.append(t - 700);
            rows.append(focusRows(t - 20000, t));
        }
        const BlinkTimingAnalysis analysis = analyseBlinkTiming(blinks, false, rows, shots);
        QCOMPARE(analysis.lowQuartileScore, std::optional<double>(9.75));
        // A gap of 700 ms belongs to the second bin, 0.5 to 1 s.
        const MeasureBucket& bin = analysis.buckets[1];
        QCOMPARE(bin.shotCount, 4);
        QVERIFY(bin.fewShots);
        // Shot 3 scored 9, which is below 9.75, while the 10s are above it. The ordinary shot list
        // stays empty because blink bins name just their low shots.
        QCOMPARE(bin.lowShots.size(), 1);
        QCOMPARE(bin.lowShots.first().shotNumber, 3);
        QVERIFY(bin.shotNumbers.isEmpty());
        QCOMPARE(analysis.gapByShot.value(2), 700.0);
    }

    void heartbeatTiming_data()
    {
        QTest::addColumn<qint64>("since");
        QTest::addColumn<double>("rr");
        QTest::addColumn<int>("during");
        QTest::addColumn<int>("between");
        // A beat less than 300 ms old counts as during the beat; from 300 ms up to and including
        // 2000 ms the shot lies between beats, and after that it is unclassified.
        QTest::newRow("299 ms") << qint64(299) << 800.0 << 1 << 0;
        QTest::newRow("300 ms") << qint64(300) << 800.0 << 0 << 1;
        QTest::newRow("2000 ms") << qint64(2000) << 800.0 << 0 << 1;
        QTest::newRow("2001 ms") << qint64(2001) << 800.0 << 0 << 0;
        // With the time since the beat held at 500 ms, the interval decides: 2000 is accepted,
        // while 2000.1 and 299.9 leave the shot unclassified.
        QTest::newRow("rr 2000") << qint64(500) << 2000.0 << 0 << 1;
        QTest::newRow("rr 2000.1") << qint64(500) << 2000.1 << 0 << 0;
        QTest::newRow("rr 299.9") << qint64(500) << 299.9 << 0 << 0;
    }
    void heartbeatTiming()
    {
        QFETCH(qint64, since);
        QFETCH(double, rr);
        QFETCH(int, during);
        QFETCH(int, between);
        const HeartbeatTimingAnalysis analysis
            = analyseHeartbeatTiming({ Json { { "timestamp", kShot - since }, { "rr_ms", rr } } }, { shotAt(1, kShot) });
        QCOMPARE(analysis.duringBeatShots.size(), during);
        QCOMPARE(analysis.betweenBeatsShots.size(), between);
        QCOMPARE(analysis.unclassifiedShots.size(), 1 - during - between);
        // A time since the last beat is stored just for shots that could be classified.
        QCOMPARE(analysis.msSinceBeatByShot.contains(1), during + between == 1);
    }

    void heartElevation_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("analysed");
        QTest::newRow("five beats") << 5 << 1;
        QTest::newRow("four beats") << 4 << 0;
    }
    void heartElevation()
    {
        QFETCH(int, beats);
        QFETCH(int, analysed);
        // Beats 800 ms apart give 60000 / 800 = 75 bpm. Five of them are enough for a rate, four
        // are not.
        const HeartElevationAnalysis analysis = analyseHeartElevation(beatsBefore(kShot, beats, 100), { shotAt(1, kShot) });
        QCOMPARE(analysis.analysedCount, analysed);
        QCOMPARE(analysis.buckets.size(), 7);
        if (analysed == 1) {
            // One shot is its own baseline.
            QCOMPARE(analysis.baselineBpm, std::optional<double>(75.0));
            QCOMPARE(analysis.elevationByShot.value(1), 0.0);
            QCOMPARE(bucketCount(analysis.buckets, QStringLiteral("< 3 bpm")), 1);
        } else {
            QCOMPARE(analysis.baselineBpm, std::optional<double> {});
            QCOMPARE(bucketCount(analysis.buckets, QStringLiteral("No ECG data")), 1);
        }
    }

    void recovery_data()
    {
        QTest::addColumn<qint64>("restMs");
        QTest::addColumn<int>("analysed");
        QTest::addColumn<int>("breaks");
        // Both limits are inclusive. A rest that is too short is neither analysed nor counted,
        // whereas one over 300 s is counted as a skipped break.
        QTest::newRow("4.0 s") << qint64(4000) << 1 << 0;
        QTest::newRow("3.99 s") << qint64(3990) << 0 << 0;
        QTest::newRow("300 s") << qint64(300000) << 1 << 0;
        QTest::newRow("300.001 s") << qint64(300001) << 0 << 1;
    }
    void recovery()
    {
        QFETCH(qint64, restMs);
        QFETCH(int, analysed);
        QFETCH(int, breaks);
        // The shots are passed in reverse, so the analysis has to order them before it measures
        // the rest between them.
        const RecoveryAnalysis analysis = analyseRecovery(
            focusRows(kShot, kShot + restMs, 60.0, 0.4), { shotAt(2, kShot + restMs), shotAt(1, kShot) });
        QCOMPARE(analysis.analysedCount, analysed);
        QCOMPARE(analysis.breaksSkipped, breaks);
        if (analysed == 1) {
            // A rest is stored under the shot it follows, so the last shot has no entry.
            QCOMPARE(analysis.restSecondsByShot.value(1), restMs / 1000.0);
            // The average of many values of 0.4 can differ in the last bits, so an exact
            // comparison would be too strict.
            QVERIFY(qFuzzyCompare(analysis.restAlphaByShot.value(1), 0.4));
            QVERIFY(!analysis.restSecondsByShot.contains(2));
        }
    }

    void recoveryNeedsTwentyRows()
    {
        // Both ends are included, so 0 to 1800 ms in steps of 100 gives 19 rows. The rest lasts 5
        // s, within the accepted range, so its length is not what rules it out.
        QList<Json> rows = focusRows(kShot, kShot + 1800);
        QCOMPARE(rows.size(), 19);
        QCOMPARE(analyseRecovery(rows, { shotAt(1, kShot), shotAt(2, kShot + 5000) }).analysedCount, 0);
    }

    void focusDeviationTexts()
    {
        // Focus 60.3 and 59.7 around the median 60: the table reads "+0" and "-0".
        QList<Json> rows = focusRows(kShot - 2000, kShot, 59.7);
        rows.append(focusRows(kShot + 58000, kShot + 60000, 60.3));
        rows.append(focusRows(kShot + 118000, kShot + 120000, 60.0));
        // The fourth shot comes 80 s after the last focus row. It takes no part in the median and
        // ends up in the bin without data.
        const QList<AnalysisShot> shots { shotAt(1, kShot), shotAt(2, kShot + 60000), shotAt(3, kShot + 120000),
            shotAt(4, kShot + 200000) };
        const FocusDeviationAnalysis focus = analyseFocusDeviation(rows, shots);
        QCOMPARE(focus.medianFocus, std::optional<double>(60.0));
        QCOMPARE(focus.analysedCount, 3);
        QCOMPARE(bucketCount(focus.buckets, QStringLiteral("< 1")), 3);
        QCOMPARE(bucketCount(focus.buckets, QStringLiteral("No focus data")), 1);
        QList<NumberedScores> numbered;
        for (const AnalysisShot& shot : shots) {
            numbered.append({ shot.shotNumber, shot.scores });
        }
        // The analyses passed as empty braces did not run, which the table must keep apart from
        // one that ran but could not read a shot.
        const ShotMeasureTable table = buildShotMeasureTable({}, {}, focus, {}, {}, numbered);
        // The sign comes from the unrounded deviation of -0.3, so it survives rounding to 0; an
        // exact zero takes the plus.
        QCOMPARE(table[0].focusDeviation.text, QStringLiteral("-0"));
        QCOMPARE(table[1].focusDeviation.text, QStringLiteral("+0"));
        QCOMPARE(table[2].focusDeviation.text, QStringLiteral("+0"));
        QCOMPARE(table[3].focusDeviation.state, MeasureCell::State::unreadable);
        QCOMPARE(table[3].focusDeviation.text, QStringLiteral("n/a"));
        QCOMPARE(table[0].blink.state, MeasureCell::State::notRun);
    }

    void noFocusAtAll()
    {
        // Nine rows are too few for a focus value, so neither shot has one and there is no median.
        // Shot 2 comes first in time and in the list, yet the bin must name the shots by number.
        const FocusDeviationAnalysis focus = analyseFocusDeviation(focusRows(kShot - 800, kShot), { shotAt(2, kShot), shotAt(1, kShot + 1) });
        QCOMPARE(focus.medianFocus, std::optional<double> {});
        QCOMPARE(focus.buckets.size(), 9);
        QCOMPARE(focus.buckets.last().shotNumbers, QList<int>({ 1, 2 }));
        // Two shots would normally be few, but the bin without data does not carry the flag or any
        // scores.
        QVERIFY(!focus.buckets.last().fewShots);
        QVERIFY(focus.buckets.last().shotScores.isEmpty());
    }

    void fewShotsBoundary()
    {
        QList<AnalysisShot> shots;
        QList<Json> rows;
        for (int i = 0; i < 5; ++i) {
            shots.append(shotAt(i + 1, kShot + i * 10000));
            // Each shot gets the same five beats at 75 bpm, so every elevation is 0 and all shots
            // share the first bin.
            rows.append(beatsBefore(kShot + i * 10000, 5, 100));
        }
        QVERIFY(!analyseHeartElevation(rows, shots).buckets.first().fewShots);
        // Going from five shots to four sets the flag, and an empty bin clears it again.
        shots.removeLast();
        QVERIFY(analyseHeartElevation(rows, shots).buckets.first().fewShots);
        QVERIFY(!analyseHeartElevation(rows, {}).buckets.first().fewShots);
    }

    void quantiles()
    {
        QCOMPARE(lowerQuartile({ 7.0 }), 7.0);
        // Sorted, the position is 0.25 × 3 = 0.75, so the result lies three quarters of the way
        // from 1 to 2. The input need not be sorted.
        QCOMPARE(lowerQuartile({ 4.0, 1.0, 3.0, 2.0 }), 1.75);
        // Position 0.1 × 1 lies a tenth of the way from 10 to 20.
        QCOMPARE(tenthPercentile({ 10.0, 20.0 }), 11.0);
        QCOMPARE(medianOf({ 3.0, 1.0, 2.0 }), 2.0);
        // An even count averages the two middle values, 2 and 3, unlike the upper median used for
        // the heart rate.
        QCOMPARE(medianOf({ 4.0, 1.0, 3.0, 2.0 }), 2.5);
    }

    void scoringKind_data()
    {
        QTest::addColumn<std::optional<training::EventType>>("event");
        QTest::addColumn<std::optional<training::MatchMode>>("mode");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("pistol");
        using training::EventType;
        using training::MatchMode;
        // For pistol the mode decides: the match uses whole scores and the final decimals. A
        // missing mode is treated like the match.
        QTest::newRow("air pistol match") << std::optional(EventType::airPistol10m) << std::optional(MatchMode::match60) << false << true;
        QTest::newRow("air pistol final") << std::optional(EventType::airPistol10m) << std::optional(MatchMode::finals) << true << true;
        QTest::newRow("rapid fire, no mode") << std::optional(EventType::rapidFire25m) << std::optional<MatchMode> {} << false << true;
        QTest::newRow("air rifle") << std::optional(EventType::airRifle10m) << std::optional(MatchMode::match60) << true << false;
        // Without an event the result equals that of the rifle: decimal scoring and no pistol
        // display.
        QTest::newRow("no event") << std::optional<EventType> {} << std::optional<MatchMode> {} << true << false;
    }
    void scoringKind()
    {
        QFETCH(std::optional<training::EventType>, event);
        QFETCH(std::optional<training::MatchMode>, mode);
        QFETCH(bool, decimal);
        QFETCH(bool, pistol);
        QCOMPARE(scoringKindFor(event, mode), (ScoringKind { decimal, pistol }));
    }
};

TARVEX_TEST_MAIN(tst_ShotBucketAnalyses)
#include "tst_shot_bucket_analyses.moc"
