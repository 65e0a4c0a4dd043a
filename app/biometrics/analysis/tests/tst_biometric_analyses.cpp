/*
 * Checks the heart, blink, focus, shot release and correlation analyses, mostly at the exact
 * values where a result flips. Small builders make the input rows and shots, and table-driven
 * tests pair a value just inside a limit with one just outside it. Together the cases pin which
 * limits are inclusive, how ties fall and what empty or unusable input gives.
 */
#include "biometrics/analysis/focus_score_correlation.h"
#include "biometrics/analysis/heart_series.h"
#include "biometrics/analysis/shot_release_insights.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

QList<Json> rrRows(const QList<double>& values)
{
    QList<Json> rows;
    qint64 time = 1000;
    for (double value : values) {
        rows.append(Json { { "timestamp", time }, { "rr_ms", value } });
        // Each beat is stamped one interval after the one before, cut to whole milliseconds, so
        // the times agree with the intervals they carry.
        time += static_cast<qint64>(value);
    }
    return rows;
}

QList<ShotReleaseSample> phaseShots(int count, double betweenScore, double onBeatScore)
{
    QList<ShotReleaseSample> shots;
    for (int i = 0; i < count; ++i) {
        ShotReleaseSample shot;
        // Even indexes are between beats and odd ones on the beat, so an odd count gives the first
        // group one more: 9 shots make 5 and 4.
        const bool between = i % 2 == 0;
        shot.cardiacPhase = between ? 0.5 : 0.05;
        shot.score = between ? betweenScore : onBeatScore;
        shots.append(shot);
    }
    return shots;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class tst_BiometricAnalyses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both ends of 250 to 2000 ms count as beats; one millisecond beyond either end does not.
    void heartSummaryRange_data()
    {
        QTest::addColumn<QList<double>>("rr");
        QTest::addColumn<int>("beats");
        QTest::newRow("lowest kept") << QList<double> { 250.0 } << 1;
        QTest::newRow("highest kept") << QList<double> { 2000.0 } << 1;
        QTest::newRow("below") << QList<double> { 249.0 } << 0;
        QTest::newRow("above") << QList<double> { 2001.0 } << 0;
    }
    void heartSummaryRange()
    {
        QFETCH(QList<double>, rr);
        QFETCH(int, beats);
        const HeartRateSummary summary = summarizeHeartRate(rrRows(rr));
        QCOMPARE(summary.beatCount, beats);
        if (beats == 0) {
            // A rejected interval must leave the whole summary at its defaults, not just the
            // count.
            QCOMPARE(summary, HeartRateSummary {});
        } else {
            // One beat has no neighbour and no spread, so both variability figures stay 0 instead
            // of becoming a division by zero.
            QCOMPARE(summary.rmssdMs, 0.0);
            QCOMPARE(summary.sdnnMs, 0.0);
        }
    }

    void heartSummaryFigures()
    {
        // 800 ms is 75 bpm; 600 and 1000 ms give the spread.
        const HeartRateSummary one = summarizeHeartRate(rrRows({ 800.0 }));
        QCOMPARE(one.meanBpm, 75.0);
        const HeartRateSummary three = summarizeHeartRate(rrRows({ 600.0, 1000.0, 800.0 }));
        QCOMPARE(three.minBpm, 60.0);
        QCOMPARE(three.maxBpm, 100.0);
        // The mean is 800, so the deviations are -200, 200 and 0, divided by all three beats:
        // about 163.3 ms. The next figure uses the two successive differences, 400 and -200,
        // divided by two: about 316.2 ms.
        QVERIFY(qFuzzyCompare(three.sdnnMs, std::sqrt((200.0 * 200.0 * 2) / 3.0)));
        QVERIFY(qFuzzyCompare(three.rmssdMs, std::sqrt((400.0 * 400.0 + 200.0 * 200.0) / 2.0)));
        // A row without an interval is read as 0 and left out.
        QCOMPARE(summarizeHeartRate({ Json { { "timestamp", 5 } } }).beatCount, 0);
    }

    void hrvReadyFrom120_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ready");
        QTest::newRow("119") << 119 << false;
        QTest::newRow("120") << 120 << true;
    }
    void hrvReadyFrom120()
    {
        QFETCH(int, count);
        QFETCH(bool, ready);
        // The parentheses matter: they make a list of count copies of 900, while braces would make
        // a list of two numbers.
        QCOMPARE(summarizeHeartRate(rrRows(QList<double>(count, 900.0))).hrvReady, ready);
    }

    // Cleaning keeps 300 to 1500 ms inclusive, a narrower range than the 250 to 2000 ms the
    // summary accepts, so a beat can be counted there and still be dropped here.
    void cleaningRange_data()
    {
        QTest::addColumn<double>("rr");
        QTest::addColumn<bool>("kept");
        QTest::newRow("300") << 300.0 << true;
        QTest::newRow("1500") << 1500.0 << true;
        QTest::newRow("299") << 299.0 << false;
        QTest::newRow("1501") << 1501.0 << false;
    }
    void cleaningRange()
    {
        QFETCH(double, rr);
        QFETCH(bool, kept);
        QCOMPARE(cleanRrIntervals(rrRows({ rr })).size(), kept ? 1 : 0);
    }

    void cleaningAgainstTheLocalMedian()
    {
        // 1000 is exactly 25 % above the median 800 and stays; 1001 does not.
        QCOMPARE(cleanRrIntervals(rrRows({ 800.0, 800.0, 1000.0, 800.0, 800.0 })).size(), 5);
        // Only the outlier goes. The four intervals of 800 ms left give 60000 / 800 = 75 bpm, and
        // an empty list gives no rate rather than 0.
        const QList<RrInterval> cleaned = cleanRrIntervals(rrRows({ 800.0, 800.0, 1001.0, 800.0, 800.0 }));
        QCOMPARE(cleaned.size(), 4);
        QCOMPARE(meanHeartRate(cleaned), std::optional<double>(75.0));
        QCOMPARE(meanHeartRate({}), std::optional<double> {});
    }

    // Flags less than 300 ms apart are one blink; at exactly 300 ms they are two.
    void blinkFlags_data()
    {
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<int>("blinks");
        QTest::newRow("299 ms apart") << qint64(299) << 1;
        QTest::newRow("300 ms apart") << qint64(300) << 2;
    }
    void blinkFlags()
    {
        QFETCH(qint64, gap);
        QFETCH(int, blinks);
        // The later blink is listed first, so the result must come out in time order. The row
        // flagged 0 and the row without a timestamp must add nothing, or the counts of 1 and 2
        // would be off.
        const QList<Json> rows { Json { { "timestamp", 5000 + gap }, { "blink_detected", 1 } },
            Json { { "timestamp", 4000 }, { "blink_detected", 0 } }, Json { { "timestamp", 5000 }, { "blink_detected", 1 } },
            Json { { "blink_detected", 1 } } };
        QCOMPARE(blinkTimesFromFlags(rows).size(), blinks);
        // When two flags merge, the earlier time is the one kept.
        QCOMPARE(blinkTimesFromFlags(rows).first(), qint64(5000));
    }

    void focusNearest_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<std::optional<double>>("focus");
        QTest::newRow("1500 ms away") << qint64(8500) << std::optional<double>(60.0);
        QTest::newRow("1501 ms away") << qint64(8499) << std::optional<double> {};
        QTest::newRow("the nearer one") << qint64(12000) << std::optional<double>(80.0);
        QTest::newRow("a tie goes to the first") << qint64(11500) << std::optional<double>(60.0);
    }
    void focusNearest()
    {
        QFETCH(qint64, at);
        QFETCH(std::optional<double>, focus);
        // At 12000 the distances are 2000 and 1000, so 80 wins. At 11500 both are 1500, still
        // within reach, and the earlier entry wins.
        const QMap<qint64, double> byTime { { 10000, 60.0 }, { 13000, 80.0 } };
        QCOMPARE(focusNearestTo(byTime, at), focus);
    }

    void releaseSignificance_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<double>("between");
        QTest::addColumn<double>("onBeat");
        QTest::addColumn<bool>("significant");
        QTest::addColumn<QString>("text");
        // 10.25 also pins the rounding of the text, which shows 10.3. The other two rows fail on
        // one condition each: nine shots despite a lead of 1.9, and a lead of 0.14 despite ten
        // shots.
        QTest::newRow("ten shots, 0.15 apart") << 10 << 10.25 << 10.1 << true
                                               << QStringLiteral("Shots released between heartbeats scored higher (10.3 vs 10.1 over 10 shots).");
        QTest::newRow("nine shots") << 9 << 10.9 << 9.0 << false << QStringLiteral("Need more shots to analyse");
        QTest::newRow("ten shots, 0.14 apart") << 10 << 10.24 << 10.1 << false << QStringLiteral("Need more shots to analyse");
    }
    void releaseSignificance()
    {
        QFETCH(int, shots);
        QFETCH(double, between);
        QFETCH(double, onBeat);
        QFETCH(bool, significant);
        QFETCH(QString, text);
        const QList<ShotReleaseInsight> insights = buildShotReleaseInsights(phaseShots(shots, between, onBeat), true, false);
        // These shots carry only a cardiac phase, so the smoothness and blink factors yield no
        // entry even though blink timing is enabled.
        QCOMPARE(insights.size(), 1);
        QCOMPARE(insights.first().factor, BiometricMetric::cardiacPhase);
        QCOMPARE(insights.first().significant, significant);
        QCOMPARE(insights.first().text, text);
        // The contrast is filled in whether or not the result is significant.
        QCOMPARE(insights.first().contrast, QStringLiteral("fired on the heartbeat"));
    }

    void releaseGroups()
    {
        // All between beats: no comparison group.
        QList<ShotReleaseSample> between = phaseShots(10, 10.0, 10.0);
        // 0.85 is the upper end of the range between beats and still belongs to it, so the on-beat
        // group stays empty and ten shots are not enough by themselves.
        for (ShotReleaseSample& shot : between) {
            shot.cardiacPhase = 0.85;
        }
        QCOMPARE(buildShotReleaseInsights(between, true, true).first().text, QStringLiteral("Need more shots to analyse"));
        // Blink timing with two shots forms only the middle group; the factor stays off when not enabled.
        QList<ShotReleaseSample> blinks(2);
        blinks[0].msSinceBlink = 100.0;
        blinks[1].msSinceBlink = 900.0;
        blinks[0].triggerSmoothness = 0.2;
        blinks[1].triggerSmoothness = 0.9;
        blinks[1].score = 10.0;
        QList<ShotReleaseInsight> insights = buildShotReleaseInsights(blinks, true, false);
        QCOMPARE(insights.size(), 2);
        QCOMPARE(insights[0].factor, BiometricMetric::emgSmoothness);
        // Two shots split one and one: the smoother, at 0.9, scored 10 and the other kept the
        // default 0.
        QCOMPARE(insights[0].betterMean, 10.0);
        QCOMPARE(insights[0].otherMean, 0.0);
        QCOMPARE(insights[1].factor, BiometricMetric::blinkTiming);
        // With two shots no third can be cut off at either end, so both land in the middle group:
        // (10 + 0) / 2 = 5.
        QCOMPARE(insights[1].betterMean, 5.0);
        QCOMPARE(buildShotReleaseInsights(blinks, false, false).size(), 1);
    }

    void lastBlinkAndTriggerWindow()
    {
        // For a shot at 1100 the blink at 1200 is too late and the text timestamp is skipped,
        // which leaves 1000 as the latest, 100 ms before. At 800 no blink has happened yet, so
        // there is no value.
        const QList<Json> blinks { Json { { "timestamp", 900 } }, Json { { "timestamp", 1000 } },
            Json { { "timestamp", 1200 } }, Json { { "timestamp", "x" } } };
        QCOMPARE(msSinceLastBlink(1100, blinks), std::optional<double>(100.0));
        QCOMPARE(msSinceLastBlink(800, blinks), std::optional<double> {});
        EmgShotWindow far;
        // One millisecond past the 1500 ms reach, so the window is turned down by distance before
        // its envelope is analysed.
        far.shotTs = 10000 + 1501;
        far.envelope = QList<double>(100, 5.0);
        far.breakIndex = 50;
        QCOMPARE(triggerSmoothnessAtShot({ far }, 10000), std::optional<double> {});
    }

    // The limits 0.2, 0.4 and 0.7 belong to the stronger label, and the sign picks the direction.
    // NaN must fall through to no correlation, since it compares false with every limit.
    void correlationLabels_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<QString>("label");
        QTest::newRow("0.7") << 0.7 << QStringLiteral("Strong positive");
        QTest::newRow("0.4") << 0.4 << QStringLiteral("Moderate positive");
        QTest::newRow("0.3999") << 0.3999 << QStringLiteral("Weak positive");
        QTest::newRow("0.2") << 0.2 << QStringLiteral("Weak positive");
        QTest::newRow("-0.2") << -0.2 << QStringLiteral("Weak negative");
        QTest::newRow("-0.1999") << -0.1999 << QStringLiteral("No correlation");
        QTest::newRow("-0.7") << -0.7 << QStringLiteral("Strong negative");
        QTest::newRow("not a number") << std::nan("") << QStringLiteral("No correlation");
    }
    void correlationLabels()
    {
        QFETCH(double, r);
        QFETCH(QString, label);
        QCOMPARE(correlationLabel(r), label);
    }

    void correlation()
    {
        QCOMPARE(correlateFocusWithScore({ { 50.0, 10.0 } }).label, QStringLiteral("Insufficient data"));
        // Pairs are focus first, then score. The score rises 1 over 20 points of focus, so the
        // slope is 0.05 and the intercept is 9 - 50 × 0.05 = 6.5.
        const CorrelationResult two = correlateFocusWithScore({ { 50.0, 9.0 }, { 70.0, 10.0 } });
        QVERIFY(qFuzzyCompare(two.r, 1.0));
        QCOMPARE(two.label, QStringLiteral("Strong positive"));
        QVERIFY(qFuzzyCompare(two.slope, 0.05));
        QVERIFY(qFuzzyCompare(two.intercept, 6.5));
        // With equal focus values there is no spread to divide by, so r and the slope are 0 and
        // the line lies flat at the mean score, 9.5.
        const CorrelationResult flat = correlateFocusWithScore({ { 60.0, 9.0 }, { 60.0, 10.0 } });
        QCOMPARE(flat.r, 0.0);
        QCOMPARE(flat.slope, 0.0);
        QCOMPARE(flat.intercept, 9.5);
        QCOMPARE(flat.label, QStringLiteral("No correlation"));
    }
};

TARVEX_TEST_MAIN(tst_BiometricAnalyses)
#include "tst_biometric_analyses.moc"
