/*
 * Checks the figures behind a report's statistics: the page count, the shot counts by score and
 * clock hour, and the trend points taken from a stored session or from a list of analyses. The
 * helpers at the top build shots and analyses as offsets from one fixed start time, so gaps and
 * order depend on the arguments and not on the clock. Table-driven tests come in pairs: Qt Test
 * runs the slot ending in _data first, then its partner once per row.
 */
#include "analysis/report_statistics.h"

#include <QTest>

#include <cmath>
#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using training::MatchMode;
using training::Series;
using training::Shot;

namespace
{

const QDateTime kStatsStart(QDate(2026, 3, 2), QTime(10, 0));

// The integer score also fills decimalScore, so a score of 0 is a miss in both fields. Shots built
// without msAfterStart share one timestamp; a test about intervals has to pass it.
Shot statsShotAt(double x, double y, int score, qint64 msAfterStart = 0, bool innerTen = false)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = score;
    shot.isInnerTen = innerTen;
    shot.timestamp = kStatsStart.addMSecs(msAfterStart);
    return shot;
}

// The decimal total is taken as given and not summed from the shots, so a test sets it by hand
// when it matters.
Series statsSeriesOf(QList<Shot> shots, double decimalTotal = 0.0)
{
    Series series;
    series.shots = std::move(shots);
    series.decimalTotalScore = decimalTotal;
    return series;
}

// The total carries the day (day 4 gives 504.0), so a point's score tells which analysis it came
// from.
SessionAnalysis statsAnalysisWith(int shots, int day)
{
    SessionAnalysis analysis;
    analysis.shotCount = shots;
    analysis.startTime = kStatsStart.addDays(day);
    analysis.totalDecimalScore = 500.0 + day;
    return analysis;
}

} // namespace

class tst_ReportStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageCountFollowsTheModesCap_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<int>("series");
        QTest::addColumn<int>("pages");
        // The rows fit three fixed pages plus one page per two series, rounded up, until the
        // mode's cap. Three finals series need 2 series pages, 3 + 2 = 5; six match40 series would
        // need 3 but are held to 2, so also 5.
        QTest::newRow("finals, 3 series: two series pages below the cap") << MatchMode::finals << 3 << 5;
        QTest::newRow("match40, 6 series: the cap of 2") << MatchMode::match40 << 6 << 5;
        QTest::newRow("practice without series") << MatchMode::practice << 0 << 3;
        // Nine series fill five pages, 3 + 5 = 8, with no cap applied.
        QTest::newRow("practice, 9 series: as many as it takes") << MatchMode::practice << 9 << 8;
        QTest::newRow("match60, one series") << MatchMode::match60 << 1 << 4;
        QTest::newRow("match60, 12 series: the cap of 3") << MatchMode::match60 << 12 << 6;
        QTest::newRow("shadow finals, 20 series: the cap of 5") << MatchMode::shadowFinals << 20 << 8;
    }
    void pageCountFollowsTheModesCap()
    {
        QFETCH(MatchMode, mode);
        QFETCH(int, series);
        QTEST(reportPageCount(mode, series), "pages");
    }

    void countsTakeEveryMatchShotAndNoSightingShot()
    {
        // Positive y points down, so y = -5 lies at 12 o'clock and y = 40 at 6. The shot scored 0
        // still counts in its clock hour.
        Series first = statsSeriesOf(
            { statsShotAt(0.0, -5.0, 10, 0, true), statsShotAt(5.0, 0.0, 9), statsShotAt(0.0, 40.0, 0) });
        // An inner ten on purpose: if it were counted, both the tens and innerTens would be 2
        // instead of 1.
        first.sightingShots = { statsShotAt(1.0, 1.0, 10, 0, true) };
        Series second = statsSeriesOf({ statsShotAt(-5.0, 0.0, 9),
            statsShotAt(
                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 8) });
        const ReportShotCounts counts = countReportShots({ first, second });
        QCOMPARE(counts.scoreCounts, (QMap<int, int> { { 0, 1 }, { 8, 1 }, { 9, 2 }, { 10, 1 } }));
        QCOMPARE(counts.innerTens, 1);
        // A shot whose position is not a number is counted by score but has no clock hour.
        QCOMPARE(counts.clockCounts, (QMap<int, int> { { 12, 1 }, { 3, 1 }, { 6, 1 }, { 9, 1 } }));
    }

    void intervalsOutsideThreeToOneHundredTwentySecondsAreDropped_data()
    {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<bool>("kept");
        // The casts are needed: Qt Test checks each value against its column's type, and a plain
        // 2500 is an int, not a qint64.
        QTest::newRow("2.5 s") << qint64(2500) << false;
        QTest::newRow("3 s") << qint64(3000) << true;
        QTest::newRow("120 s") << qint64(120000) << true;
        QTest::newRow("121 s") << qint64(121000) << false;
    }
    void intervalsOutsideThreeToOneHundredTwentySecondsAreDropped()
    {
        QFETCH(qint64, gapMs);
        QFETCH(bool, kept);
        training::Session session;
        // The later shot stands first in the list, so the expected positive gap must not depend on
        // the stored order.
        session.series
            = { statsSeriesOf({ statsShotAt(1.0, 0.0, 10, gapMs), statsShotAt(-1.0, 0.0, 10, 0) }, 20.4) };
        const TrendPoint point = trendPointFromSession(session);
        QCOMPARE(point.meanIntervalSec.has_value(), kept);
        // Dereferencing an empty optional is undefined, so the value is read just for the rows
        // that keep one.
        if (kept) {
            QCOMPARE(*point.meanIntervalSec, gapMs / 1000.0);
        }
    }

    // The mean point, the mean radius and the group are the hits' alone, as every screen and
    // document gives them: the miss far out to the right moves none of them.
    void aStoredSessionsPointTakesItsGroupFiguresFromTheHits()
    {
        training::Session session;
        session.totalDecimalScore = 30.1;
        // With the miss included, the mean x would be 10 and the group 32 wide, not 0 and 4. The
        // last series has no shots and must leave no entry in seriesScores.
        session.series
            = { statsSeriesOf({ statsShotAt(-2.0, 0.0, 10, 0), statsShotAt(2.0, 0.0, 10, 10000) }, 20.1),
                  statsSeriesOf({ statsShotAt(30.0, 0.0, 0, 20000) }, 10.0), statsSeriesOf({}, 0.0) };
        const TrendPoint point = trendPointFromSession(session);
        QCOMPARE(point.score, 30.1);
        QCOMPARE(point.mpiX, 0.0);
        QCOMPARE(point.mpiY, 0.0);
        QCOMPARE(point.groupSizeMm, 4.0);
        QCOMPARE(point.meanRadiusMm, 2.0);
        QCOMPARE(point.seriesScores, (QList<double> { 20.1, 10.0 }));
        QCOMPARE(point.meanIntervalSec, std::optional<double>(10.0));
    }

    void analysesOfFortyShotsOrMoreAreUsed_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("points");
        QTest::newRow("40 shots") << 40 << 1;
        QTest::newRow("39 shots") << 39 << 0;
    }
    void analysesOfFortyShotsOrMoreAreUsed()
    {
        QFETCH(int, shots);
        QTEST(static_cast<int>(trendPointsFromAnalyses({ statsAnalysisWith(shots, 1) }).size()), "points");
    }

    void theLastTenAnalysesGiveTheirPointsOldestFirst()
    {
        QList<SessionAnalysis> analyses;
        // Appended newest first, so the function has to order by start time rather than trust the
        // list.
        for (int day = 12; day >= 1; --day) {
            analyses.append(statsAnalysisWith(60, day));
        }
        SessionAnalysis sighting = statsAnalysisWith(60, 13);
        sighting.meanRadius = 3.0;
        sighting.groupSize = 7.5;
        // An average interval of zero stands for no interval and must become an empty optional,
        // not 0 seconds.
        sighting.avgInterval = 0.0;
        // The entry whose last flag is true is left out of the point's seriesScores.
        sighting.series
            = { SeriesAnalysis { 0, 98.5, 98, 10, false }, SeriesAnalysis { 1, 30.0, 30, 3, true } };
        analyses.append(sighting);
        const QList<TrendPoint> points = trendPointsFromAnalyses(analyses);
        QCOMPARE(points.size(), 10);
        // Of days 1 to 13 the ten latest are 4 to 13, hence 504 first and 513 last.
        QCOMPARE(points.first().score, 504.0);
        QCOMPARE(points.last().score, 513.0);
        // The analysis' own group size, not twice its mean radius: two measures, two figures.
        QCOMPARE(points.last().groupSizeMm, 7.5);
        QCOMPARE(points.last().meanRadiusMm, 3.0);
        QVERIFY(!points.last().meanIntervalSec);
        QCOMPARE(points.last().seriesScores, QList<double> { 98.5 });
    }
};

TARVEX_TEST_MAIN(tst_ReportStatistics)
#include "tst_report_statistics.moc"
