/*
 * Checks which heart rate and focus cards are built from a session, in which order, and with what
 * text, confidence and icon. Builders shape curves and series whose trend, spread or deviation is
 * known in advance, and the tests compare the resulting card titles with the expected list. An
 * exact list also proves that no other card slipped in. everyCard gathers cards from many sessions
 * so that the icon test can look each one up by title.
 */
#include "biometrics/analysis/biometric_insights.h"

#include <QTest>

#include <algorithm>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::biometrics;

namespace
{

// n points, the first third at `from`, the last third at `to`, the rest between.
QList<HeartRatePoint> climb(int n, double from, double to)
{
    QList<HeartRatePoint> points;
    for (int i = 0; i < n; ++i) {
        // Integer division sets the thirds: 12 points give 4, 4 and 4, while 11 give 3, 5 and 3.
        // The middle part sits halfway, so climb(12, 70, 83) runs 70, 76.5, 83.
        const double bpm = i < n / 3 ? from : (i >= n - n / 3 ? to : (from + to) / 2.0);
        points.append({ 1000 + i * 1000, bpm });
    }
    return points;
}

QStringList titles(const QList<BiometricInsight>& cards)
{
    QStringList list;
    for (const BiometricInsight& card : cards) {
        list << card.title;
    }
    return list;
}

// Series with the given sample means (a negative mean: no samples).
QList<training::Series> seriesWithMeans(const QList<double>& means, SamplesBySeries& samples)
{
    // The samples are added to the caller's map under the ids s0, s1 and so on, the same ids the
    // returned series carry. That shared id is how the builder can match the two.
    QList<training::Series> series;
    for (qsizetype i = 0; i < means.size(); ++i) {
        training::Series one;
        one.id = QStringLiteral("s%1").arg(i);
        if (means[i] >= 0.0) {
            // Two samples one point either side average to exactly the mean asked for.
            samples.insert(one.id, { FocusSample { 1, means[i] - 1.0 }, FocusSample { 2, means[i] + 1.0 } });
        }
        series.append(one);
    }
    return series;
}

// Five shots whose focus alternates between low and high.
QList<BiometricInsight> shotCards(double low, double high)
{
    training::Series series;
    // Indexes 0, 2 and 4 get the low focus and 1 and 3 the high one. The population deviation is
    // therefore about 0.49 times the gap: 60 and 80 give 9.8.
    for (int i = 0; i < 5; ++i) {
        training::Shot shot;
        shot.index = i;
        series.shots.append(shot);
    }
    // The return type is spelled out because the conditional alone would make the lambda return a
    // plain double.
    const FocusAtShot focus = [low, high](const training::Shot& shot) -> std::optional<double> {
        return shot.index % 2 == 0 ? low : high;
    };
    // The empty sample map leaves the per-shot focus as the only input to judge.
    return buildFocusInsights({ series }, focus, {});
}

// Every card the builders can make, from sessions that make each of them.
QList<BiometricInsight> everyCard()
{
    QList<BiometricInsight> cards = buildHeartRateInsights(climb(12, 70.0, 83.0), HeartRateSummary { 100 });
    // A rise of 1 bpm brings the steady and calm cards, as the steady row of heartTrend expects.
    cards << buildHeartRateInsights(climb(12, 70.0, 71.0), HeartRateSummary { 100 });
    QList<HeartRatePoint> swinging;
    for (int i = 0; i < 12; ++i) {
        // Swings of 11 around 80 leave the average of every third at 80 but the deviation at 11,
        // which brings the variable card beside the steady one.
        swinging.append({ i, 80.0 + (i % 2 == 0 ? 11.0 : -11.0) });
    }
    cards << buildHeartRateInsights(swinging, HeartRateSummary { 50 });
    // The first list falls from 80 to 55 over six series, bringing variation and fatigue. The
    // second keeps a spread of 7, from 60 to 67, over five series.
    for (const QList<double>& means :
        { QList<double> { 80, 80, 80, 80, 55, 55 }, QList<double> { 60, 67, 64, 66, 65 } }) {
        // A fresh map for each list, because the ids restart at s0 and the sixth entry of the
        // first list would otherwise linger beside the five of the second.
        SamplesBySeries samples;
        const QList<training::Series> series = seriesWithMeans(means, samples);
        cards << buildFocusInsights(series, {}, samples);
    }
    // The deviations are about 29.4, 14.7 and 9.8, three levels of shot-to-shot consistency.
    cards << shotCards(20.0, 80.0) << shotCards(50.0, 80.0) << shotCards(60.0, 80.0);
    return cards;
}

} // namespace

class tst_BiometricInsights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heartTrend_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("to");
        QTest::addColumn<QStringList>("cards");
        // Eleven points are too few for any card even with a clear climb; the twelfth makes the
        // difference in the rows below.
        QTest::newRow("11 points") << 11 << 83.0 << QStringList {};
        // A rise of 8, about 11 %, is too small to be called a climb yet too large to be called
        // steady, so only the calm card remains. The fall of 5 further down ends the same way.
        QTest::newRow("climb of 8 is filtered") << 12 << 78.0 << QStringList { QStringLiteral("Calm & Controlled") };
        QTest::newRow("climb to 83") << 12 << 83.0 << QStringList { QStringLiteral("Heart Rate Climbed") };
        QTest::newRow("fall of 5") << 12 << 65.0 << QStringList { QStringLiteral("Calm & Controlled") };
        QTest::newRow("steady") << 12 << 71.0 << QStringList { QStringLiteral("Steady Heart Rate"), QStringLiteral("Calm & Controlled") };
    }
    void heartTrend()
    {
        QFETCH(int, points);
        QFETCH(double, to);
        QFETCH(QStringList, cards);
        const HeartRateSummary summary { 100 };
        const QList<BiometricInsight> insights = buildHeartRateInsights(climb(points, 70.0, to), summary);
        QCOMPARE(titles(insights), cards);
        // Only the climb card quotes figures: 13 / 70 = 18.6 %, shown as +19%. Taking the first
        // card is fine here, since a failed title comparison has already left the test.
        if (cards.contains(QStringLiteral("Heart Rate Climbed"))) {
            QVERIFY2(insights.first().text.contains(QStringLiteral("from ~70 to ~83 bpm across the match (+19%)")),
                qPrintable(insights.first().text));
            QCOMPARE(insights.first().kind, BiometricInsightKind::suggestion);
        }
    }

    void heartVariabilityBoundaries_data()
    {
        QTest::addColumn<double>("swing");
        QTest::addColumn<QStringList>("cards");
        // Alternating ±swing around 80: the population deviation is the swing itself.
        QTest::newRow("exactly 10") << 10.0 << QStringList { QStringLiteral("Steady Heart Rate") };
        // Deviations of exactly 4 and exactly 10 both fall between the two variability cards:
        // neither calm nor variable is given. At 11 the variable card appears.
        QTest::newRow("exactly 4") << 4.0 << QStringList { QStringLiteral("Steady Heart Rate") };
        QTest::newRow("11") << 11.0 << QStringList { QStringLiteral("Steady Heart Rate"), QStringLiteral("Variable Heart Rate") };
    }
    void heartVariabilityBoundaries()
    {
        QFETCH(double, swing);
        QFETCH(QStringList, cards);
        QList<HeartRatePoint> points;
        for (int i = 0; i < 12; ++i) {
            // With 12 points, each third holds two highs and two lows and averages 80, so the
            // steady card appears in every row whatever the swing.
            points.append({ i, 80.0 + (i % 2 == 0 ? swing : -swing) });
        }
        QCOMPARE(titles(buildHeartRateInsights(points, HeartRateSummary { 50 })), cards);
        // Without beats no variability card.
        QCOMPARE(titles(buildHeartRateInsights(points, HeartRateSummary {})), QStringList { QStringLiteral("Steady Heart Rate") });
    }

    void focusSeries_data()
    {
        QTest::addColumn<QList<double>>("means");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<double>("confidence");
        QTest::newRow("fatigue of 25") << QList<double> { 80, 80, 80, 80, 55, 55 }
                                       << QStringList { QStringLiteral("Series Focus Variation"), QStringLiteral("Fatigue Detected") } << 0.65;
        // The last series drops by 25 here too, but three series are not enough for the fatigue
        // card. The variation card's confidence is the spread over 30, here 25 / 30.
        QTest::newRow("three series only") << QList<double> { 80, 80, 55 } << QStringList { QStringLiteral("Series Focus Variation") }
                                           << 25.0 / 30.0;
        QTest::newRow("spread of 16, two series") << QList<double> { 60, 76 }
                                                  << QStringList { QStringLiteral("Series Focus Variation") } << 16.0 / 30.0;
        // No card is expected, so the 0.0 is only a filler that the test does not compare. One
        // more series makes the same spread of 7 enough for the consistency card.
        QTest::newRow("spread of 7, two series") << QList<double> { 60, 67 } << QStringList {} << 0.0;
        QTest::newRow("spread of 7, three series") << QList<double> { 60, 67, 64 }
                                                   << QStringList { QStringLiteral("Consistent Across Series") } << 0.7;
    }
    void focusSeries()
    {
        QFETCH(QList<double>, means);
        QFETCH(QStringList, cards);
        QFETCH(double, confidence);
        SamplesBySeries samples;
        const QList<training::Series> series = seriesWithMeans(means, samples);
        const QList<BiometricInsight> insights = buildFocusInsights(series, {}, samples);
        QCOMPARE(titles(insights), cards);
        // The suggestion comes before the warning; the last card carries the confidence checked.
        if (!insights.isEmpty()) {
            // The table holds the confidence of the last card only; in the fatigue row 0.65
            // belongs to the warning, not to the variation card before it.
            QVERIFY(qFuzzyCompare(insights.last().confidence, confidence));
        }
        // The size check singles out the means 60 and 76, since the row with three series has the
        // same title. Series are numbered from 1 in the text although their ids start at s0.
        if (cards == QStringList { QStringLiteral("Series Focus Variation") } && means.size() == 2) {
            QVERIFY2(insights.first().text.startsWith(QStringLiteral("Series 2 was your highest-focus series and Series 1 your lowest, a 16-point")),
                qPrintable(insights.first().text));
        }
    }

    void shotConsistency()
    {
        training::Series series;
        for (int i = 0; i < 5; ++i) {
            training::Shot shot;
            shot.index = i;
            series.shots.append(shot);
        }
        // Focus 60 and 80 alternating: deviation 9.8 over five shots.
        const FocusAtShot focus = [](const training::Shot& shot) -> std::optional<double> {
            // The fifth shot has no focus, which leaves four readings. That is too few, so no card
            // is given although their deviation is only 10.
            return shot.index == 4 ? std::optional<double>() : std::optional<double>(shot.index % 2 == 0 ? 60.0 : 80.0);
        };
        QCOMPARE(titles(buildFocusInsights({ series }, focus, {})), QStringList {});
        const FocusAtShot all = [](const training::Shot& shot) -> std::optional<double> { return shot.index % 2 == 0 ? 60.0 : 80.0; };
        const QList<BiometricInsight> cards = buildFocusInsights({ series }, all, {});
        QCOMPARE(titles(cards), QStringList { QStringLiteral("Excellent Consistency") });
        // The deviation of 9.8 is rounded to a whole number in the text.
        QVERIFY2(cards.first().text.contains(QStringLiteral("(±10 points)")), qPrintable(cards.first().text));
    }

    // Each card names its icon by one emoji, the key a screen draws the card's painted sign by.
    void everyCardCarriesItsIcon_data()
    {
        // The title is the key for finding the card, so a renamed card fails here as not found
        // rather than as a wrong icon.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("climbed") << QStringLiteral("Heart Rate Climbed") << QStringLiteral("📈");
        QTest::newRow("steady") << QStringLiteral("Steady Heart Rate") << QStringLiteral("❤️");
        QTest::newRow("variable") << QStringLiteral("Variable Heart Rate") << QStringLiteral("💡");
        QTest::newRow("calm") << QStringLiteral("Calm & Controlled") << QStringLiteral("✅");
        QTest::newRow("fatigue") << QStringLiteral("Fatigue Detected") << QStringLiteral("😴");
        QTest::newRow("endurance") << QStringLiteral("Strong Endurance") << QStringLiteral("💪");
        QTest::newRow("variation") << QStringLiteral("Series Focus Variation") << QStringLiteral("📊");
        QTest::newRow("consistent") << QStringLiteral("Consistent Across Series") << QStringLiteral("✅");
        QTest::newRow("inconsistent") << QStringLiteral("Inconsistent Focus") << QStringLiteral("💡");
        QTest::newRow("moderate") << QStringLiteral("Moderate Focus Variance") << QStringLiteral("ℹ️");
        QTest::newRow("excellent") << QStringLiteral("Excellent Consistency") << QStringLiteral("✅");
    }
    void everyCardCarriesItsIcon()
    {
        QFETCH(QString, title);
        QFETCH(QString, icon);
        // The list holds some titles more than once, such as the steady card; the search takes the
        // first.
        const QList<BiometricInsight> cards = everyCard();
        const auto card = std::find_if(
            cards.cbegin(), cards.cend(), [&](const BiometricInsight& one) { return one.title == title; });
        // Must come before the dereference below: it stops the test when no card matches and
        // prints the titles that were built.
        QVERIFY2(card != cards.cend(), qPrintable(titles(cards).join(u',')));
        // The strings are compared exactly, so an emoji typed without its variation selector fails
        // even if it looks the same.
        QCOMPARE(card->icon, icon);
    }
};

TARVEX_TEST_MAIN(tst_BiometricInsights)
#include "tst_biometric_insights.moc"
