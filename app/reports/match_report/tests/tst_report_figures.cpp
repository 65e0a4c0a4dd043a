/*
 * Checks the report's figures and texts with small hand-built shots and series, and also the time
 * span that training::matchSpan computes from them. Shots are placed by their offset in seconds
 * from one fixed start, so the expected gaps and spans can be worked out by hand. Series used for
 * score texts carry totals but no shots. Several cases are table-driven: a function ending in
 * _data supplies the rows, and Qt Test runs the function of the same name once for each row.
 */
#include "reports/match_report/report_figures.h"

#include "tests/support/test_runner.h"
#include "training/match_span.h"

#include <QTest>

using namespace tarvex;
using namespace tarvex::match_report;
using training::EventType;
using training::MatchMode;

namespace
{

// Day, month, hour and minute are all single digits, so missing padding would show. The value is
// in local time, so the formatters' change to local time leaves it as it is in any time zone.
const QDateTime kStart(QDate(2025, 3, 5), QTime(9, 5, 0));

training::Shot shotAt(double seconds, int score = 10, double decimal = 10.0)
{
    training::Shot shot;
    // Offsets may have fractions or be negative; -10 gives a shot ten seconds before the start.
    shot.timestamp = kStart.addMSecs(static_cast<qint64>(seconds * 1000));
    shot.score = score;
    shot.decimalScore = decimal;
    return shot;
}

training::Series seriesOf(int total, double decimal)
{
    // Only the totals are filled in, which is enough for the best and lowest texts. Anything that
    // counts shots would find none here.
    training::Series series;
    series.totalScore = total;
    series.decimalTotalScore = decimal;
    return series;
}

} // namespace

class TstReportFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void durationsAreTruncatedAndPadded_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // The 5999 ms are 5 full seconds and a remainder of 999 ms that must be dropped; rounding
        // would give "7m 06s".
        QTest::newRow("minutes") << qint64(7 * 60000 + 5999) << QStringLiteral("7m 05s");
        QTest::newRow("below an hour") << qint64(59 * 60000 + 59000) << QStringLiteral("59m 59s");
        QTest::newRow("an hour") << qint64(60 * 60000 + 5000) << QStringLiteral("1h 00m 05s");
        QTest::newRow("before the start") << qint64(-4000) << QStringLiteral("0m 00s");
    }
    void durationsAreTruncatedAndPadded()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(formatReportDuration(std::chrono::milliseconds(ms)), text);
    }

    void datesOfBothGenerations()
    {
        QCOMPARE(formatReportDate(kStart), QStringLiteral("05/03/2025"));
        QCOMPARE(formatReportDate(kStart, false), QStringLiteral("5/3/2025"));
        QCOMPARE(formatReportTime(kStart), QStringLiteral("09:05"));
    }

    void averageIntervalTruncatesEachGap()
    {
        // The gaps are 10.9 s and 10.6 s. Each is cut to 10, and 20 / 2 gives 10.
        QCOMPARE(seriesAverageInterval({ shotAt(0), shotAt(10.9), shotAt(21.5) }), std::chrono::seconds(10));
        QCOMPARE(seriesAverageInterval({ shotAt(0) }), std::nullopt);
    }

    void rhythmComparesEachGapWithTheAverage()
    {
        // The gaps are 20, 5 and 35 seconds, 60 in all, so the average is 20 and the limits are 10
        // and 30. The second gap falls below the lower limit and the third lies above the upper
        // one.
        const QList<training::Shot> shots { shotAt(0), shotAt(20), shotAt(25), shotAt(60) };
        QCOMPARE(seriesAverageInterval(shots), std::chrono::seconds(20));
        QCOMPARE(shotRhythm(shots, 0), ShotRhythm::none);
        QCOMPARE(shotRhythm(shots, 1), ShotRhythm::even);
        QCOMPARE(shotRhythm(shots, 2), ShotRhythm::fast);
        QCOMPARE(shotRhythm(shots, 3), ShotRhythm::slow);
    }

    void targetSizesOfTheEvents_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<QString>("text");
        // The rows cover both forms of the text: diameters with a half millimetre keep their
        // decimal, whole ones are written without ".0".
        QTest::newRow("air pistol") << EventType::airPistol10m << QStringLiteral("155.5mm");
        QTest::newRow("air rifle") << EventType::airRifle10m << QStringLiteral("45.5mm");
        QTest::newRow("sports pistol") << EventType::sportsPistol25m << QStringLiteral("500mm");
        QTest::newRow("prone") << EventType::rifleProne50m << QStringLiteral("160mm");
    }
    void targetSizesOfTheEvents()
    {
        QFETCH(EventType, event);
        QFETCH(QString, text);
        QCOMPARE(targetSizeText(event), text);
    }

    void rowsPerSeriesFollowModeAndEvent()
    {
        QCOMPARE(expectedShotsInSeries(MatchMode::finals, EventType::airRifle10m, 1), 5);
        QCOMPARE(expectedShotsInSeries(MatchMode::finals, EventType::airRifle10m, 2), 5);
        // Without an event the finals mode alone decides, and from the third series on it gives 2
        // rows.
        QCOMPARE(expectedShotsInSeries(MatchMode::shadowFinals, std::nullopt, 3), 2);
        QCOMPARE(expectedShotsInSeries(MatchMode::match60, EventType::rapidFire25m, 1), 5);
        // The 50 m pistol shows that being a pistol event is not enough for 5 rows; the distance
        // of 25 m is what counts.
        QCOMPARE(expectedShotsInSeries(MatchMode::match60, EventType::freePistol50m, 1), 10);
        QCOMPARE(expectedShotsInSeries(MatchMode::match60, std::nullopt, 4), 10);
    }

    void pagesFollowTheWindow()
    {
        // Three series need 3 pages at one a page and 2 pages at two a page, plus the fixed three:
        // 6 and 5. The 700 by 900 window is upright and still gets two a page, as its shorter side
        // reaches 600. Without series only the fixed three remain.
        QCOMPARE(reportPageCountFor(3, QSize(400, 800)), 6);
        QCOMPARE(reportPageCountFor(3, QSize(1280, 800)), 5);
        QCOMPARE(reportPageCountFor(3, QSize(700, 900)), 5);
        QCOMPARE(reportPageCountFor(0, QSize(400, 800)), 3);
    }

    void scoreTextsOfBothGenerations()
    {
        training::Shot inner = shotAt(0, 10, 10.4);
        inner.isInnerTen = true;
        QCOMPARE(shotScoreText(inner, true), QStringLiteral("10.4*"));
        QCOMPARE(shotScoreText(shotAt(0, 9, 9.6), false), QStringLiteral("9 (9.6)"));
        // The same shot as in the first check, now in whole rings and with the first generation's
        // star before the bracket.
        QCOMPARE(shotScoreText(inner, false, true), QStringLiteral("10* (10.4)"));
    }

    void seriesTextsAndEmptySessions()
    {
        // The lowest decimal total, 96.25, is exact in binary and must round up to "96.3". The
        // whole and decimal totals differ in each series, so a text taken from the wrong one would
        // fail.
        const QList<training::Series> series { seriesOf(95, 99.5), seriesOf(91, 96.25), seriesOf(97, 101.0) };
        QCOMPARE(bestSeriesText(series, false), QStringLiteral("97"));
        QCOMPARE(lowestSeriesText(series, true), QStringLiteral("96.3"));
        QCOMPARE(lowestSeriesText(series, false, true), QStringLiteral("96.3"));
        // Decimal scoring does not change the empty text; only the third argument turns "0" into
        // "0.0".
        QCOMPARE(bestSeriesText({}, true), QStringLiteral("0"));
        QCOMPARE(bestSeriesText({}, false, true), QStringLiteral("0.0"));
        QCOMPARE(averageScoreText({}, true, 0, 0), QStringLiteral("0.0"));
        QCOMPARE(shareText(4, 40), QStringLiteral("10.0%"));
        QCOMPARE(shareText(0, 0), QStringLiteral("0.0%"));
    }

    void spanLeavesShotsWithoutATimeOut_data()
    {
        QTest::addColumn<QList<training::Shot>>("shots");
        QTest::addColumn<qint64>("span");
        training::Shot untimed;
        // The null time is set explicitly, so the rows do not depend on what a new shot holds by
        // default.
        untimed.timestamp = QDateTime();
        untimed.score = 9;
        // With no usable time the span falls back to the duration passed in, which the test sets
        // to 5 ms, a value that no row could reach from its shots.
        QTest::newRow("only untimed shots: the stored duration")
            << QList<training::Shot> { untimed, untimed } << qint64(5);
        QTest::newRow("an untimed shot among timed ones")
            << QList<training::Shot> { shotAt(20), untimed, shotAt(80) } << qint64(60000);
        // One timed shot is enough to leave the fallback: its span is 0, not the stored 5 ms.
        QTest::newRow("one timed shot") << QList<training::Shot> { untimed, shotAt(20) } << qint64(0);
    }

    void spanLeavesShotsWithoutATimeOut()
    {
        QFETCH(QList<training::Shot>, shots);
        QFETCH(qint64, span);
        training::Series series;
        series.shots = shots;
        QCOMPARE(training::matchSpan({ series }, std::chrono::milliseconds(5)).count(), span);
    }

    void spanRunsFromTheEarliestToTheLatestShot()
    {
        training::Series series;
        // The shots are deliberately out of order. From the earliest at -10 s to the latest at 100
        // s is 110 s, while first to last in the list would give 70 s.
        series.shots = { shotAt(30), shotAt(-10), shotAt(100) };
        QCOMPARE(
            training::matchSpan({ series }, std::chrono::milliseconds(5)), std::chrono::milliseconds(110000));
        QCOMPARE(training::matchSpan({}, std::chrono::milliseconds(5)), std::chrono::milliseconds(5));
    }

    void categoryCodeFallsBackToTheEventCode()
    {
        // With no player there is no label, so the event's short name without spaces is used.
        QCOMPARE(playerCategoryCode(std::nullopt, EventType::airPistol10m), QStringLiteral("AP10m"));
        QCOMPARE(effectiveEventType(std::nullopt, std::nullopt, training::TargetType::airPistol),
            EventType::airPistol10m);
        // Smallbore has no event of its own in this fallback and takes the air rifle's.
        QCOMPARE(effectiveEventType(std::nullopt, std::nullopt, training::TargetType::smallbore),
            EventType::airRifle10m);
    }

    void plainNumbersRoundTrip_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 10.0 << QStringLiteral("10.0");
        // 10.4 and 0.1 have no exact binary form; the shortest digits that read back to the same
        // value are expected, not a long tail of decimals.
        QTest::newRow("tenth") << 10.4 << QStringLiteral("10.4");
        QTest::newRow("small") << 0.1 << QStringLiteral("0.1");
        QTest::newRow("negative") << -3.25 << QStringLiteral("-3.25");
    }
    void plainNumbersRoundTrip()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(plainNumber(value), text);
    }
};

TARVEX_TEST_MAIN(TstReportFigures)
#include "tst_report_figures.moc"
