/*
 * Checks the axis helpers by value and the charts by painting them and reading pixels back. A
 * pixel test fills a QImage, paints the chart inside an inner block so that the painter ends
 * there, and then samples positions worked out from the plot margins or from ChartFrame. Those
 * positions and colours are written out again here, so a change to a chart's margins, padding or
 * colours has to be followed in the expected values. The label test collects the painted texts
 * instead, and the image test decodes PNG data.
 */
#include "analysis/chart_axis.h"
#include "analysis/chart_images.h"
#include "analysis/clock_position_chart.h"
#include "analysis/interval_score_scatter.h"
#include "analysis/ring_distribution_chart.h"
#include "analysis/score_timeline_chart.h"
#include "analysis/series_position_chart.h"
#include "analysis/shot_interval_chart.h"
#include "analysis/trend_line_chart.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>
#include <limits>

#include "tests/support/painted_texts.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;

namespace
{

// Takes the values through padding, ticks and text in one go. For 12 to 15 with p = 0.15 the range
// is 11.55 to 15.45, and the ticks inside it read 12, 13, 14, 15.
QStringList tickLabelsOf(const QList<double>& values, double p, bool floorAtZero)
{
    const ValueRange range = paddedRange(values, p, floorAtZero);
    QStringList labels;
    for (double tick : axisTicks(range.lower, range.upper)) {
        labels << tickLabel(tick);
    }
    return labels;
}

SessionAnalysis competition(double meanRadius, int day)
{
    SessionAnalysis analysis;
    analysis.status = AnalysisSessionStatus::completed;
    analysis.meanRadius = meanRadius;
    analysis.startTime = QDateTime(QDate(2026, 3, day), QTime(10, 0));
    return analysis;
}

} // namespace

class tst_AnalysisCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scatterTicksItsIntervalsInSeconds()
    {
        // Intervals 10 s and 20 s padded by a tenth of their spread: 9 to 21 s on a step of 2.
        const IntervalScoreScatter scatter({ { 10, 590 }, { 20, 585 } }, 10);
        QCOMPARE(scatter.xTicks(), (QList<double> { 10, 12, 14, 16, 18, 20 }));
        QImage image(300, 200, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so without this fill the transparency checks
        // would read leftovers.
        image.fill(Qt::transparent);
        {
            // The block ends this painter before the second one opens on the same image; a paint
            // device takes one active painter at a time.
            QPainter painter(&image);
            IntervalScoreScatter({}, 10).paint(painter, QSizeF(300, 200));
            // Too small a box for a plot draws nothing either.
            scatter.paint(painter, QSizeF(50, 30));
        }
        // The middle of the 50 by 30 box, checked by itself because the grid below steps by 7 and
        // passes it by.
        QCOMPARE(image.pixel(25, 15), QColor(Qt::transparent).rgba());
        for (int y = 0; y < 200; y += 7) {
            for (int x = 0; x < 300; x += 7) {
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
            }
        }
        // A dot of #374151 sits at the first point: x = 40 + (10 - 9) / 12 * plot width.
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            scatter.paint(painter, QSizeF(300, 200));
        }
        // Margins of 40 left, 16 right, 16 top and 24 bottom leave a plot of 244 by 160. The
        // scores are padded to 584.5 and 590.5, six points apart, so the point (10, 590) lands at
        // x = int(60.33) = 60 and y = int(176 - 146.67) = 29.
        const QColor dot = image.pixelColor(int(40 + 244.0 / 12), int(176 - (590 - 584.5) / 6.0 * 160));
        QCOMPARE(dot.rgb(), QColor(0x37, 0x41, 0x51).rgb());
    }

    void ticksFollowTheNiceStep()
    {
        QCOMPARE(tickLabelsOf({ 12.0, 15.0, 13.5 }, 0.15, true),
            QStringList({ QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15") }));
        // Equal values have no spread, so a padding that is only a share of it would be zero. The
        // ticks still reach one below and one above the value.
        QCOMPARE(tickLabelsOf({ 95.0, 95.0 }, 0.10, false),
            QStringList({ QStringLiteral("94"), QStringLiteral("94.5"), QStringLiteral("95"), QStringLiteral("95.5"),
                QStringLiteral("96") }));
        // The spread of 3.0 times 0.15 adds 0.45 at both ends. The lower end stays at 11.55
        // although floorAtZero is true, so the flag does not pull the axis down to zero.
        const ValueRange range = paddedRange({ 12.0, 15.0, 13.5 }, 0.15, true);
        QVERIFY(qFuzzyCompare(range.lower, 11.55));
        QVERIFY(qFuzzyCompare(range.upper, 15.45));
    }

    void niceStepAndLabels_data()
    {
        // Steps are 1, 2, 5 or 10 times a power of ten, chosen by the leading part of the value.
        // For 0.78 that part is 7.8, above the switch between 7 and 7.1, which gives 10 * 0.1 = 1;
        // for 0.25 it is 2.5, which gives 2 * 0.1 = 0.2. Zero has no power of ten and gets a fixed
        // 1.
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("1.5") << 1.5 << 1.0;
        QTest::newRow("3") << 3.0 << 2.0;
        QTest::newRow("7") << 7.0 << 5.0;
        QTest::newRow("7.1") << 7.1 << 10.0;
        QTest::newRow("0.78") << 0.78 << 1.0;
        QTest::newRow("0.25") << 0.25 << 0.2;
    }

    void niceStepAndLabels()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        // The comparison is relative, which absorbs rounding in the scaled step but does not work
        // against 0, so each row needs a non-zero step.
        QVERIFY(qFuzzyCompare(niceStep(value), step));
    }

    void tickLabelFormat()
    {
        QCOMPARE(tickLabel(12.0), QStringLiteral("12"));
        QCOMPARE(tickLabel(94.5), QStringLiteral("94.5"));
        QCOMPARE(tickLabel(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
        QVERIFY(tickLabel(1e21).contains(QLatin1Char('e')));
        QCOMPARE(tickLabel(-3.0), QStringLiteral("-3"));
    }

    void labelThinningKeepsTheLast()
    {
        // Twenty labels keep each fourth index, and 19 is added although it follows 16 by only
        // three.
        QCOMPARE(thinnedLabelIndices(20, 300), QList<int>({ 0, 4, 8, 12, 16, 19 }));
        QCOMPARE(thinnedLabelIndices(5, 1000), QList<int>({ 0, 1, 2, 3, 4 }));
        // A single label is first and last at once and must not be listed twice.
        QCOMPARE(thinnedLabelIndices(1, 300), QList<int> { 0 });
        QCOMPARE(thinnedLabelIndices(9, 100), QList<int>({ 0, 5, 8 }));
    }

    void emptyChartsDrawNothing()
    {
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            TrendLineChart({}, {}, 10).paint(painter, QSizeF(300, 200));
            // The margins of 40 and 16 use up the whole width of 56, so two valid points are left
            // without a plot.
            TrendLineChart({ 1.0, 2.0 }, { QStringLiteral("a"), QStringLiteral("b") }, 10).paint(painter, QSizeF(56, 200));
            // The map holds a count of 4, but the total passed beside it is 0, and the total
            // decides.
            ClockPositionChart({ { 3, 4 } }, 0, 10).paint(painter, QSizeF(300, 200));
        }
        QImage blank(300, 200, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        QCOMPARE(image, blank);
    }

    void trendChartPutsItsPointsOnTheFrame()
    {
        QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            TrendLineChart({ 12.0, 15.0, 13.5 }, { QStringLiteral("Mar 1"), QStringLiteral("Mar 2"), QStringLiteral("Mar 3") }, 10)
                .paint(painter, QSizeF(800, 300));
        }
        // The first value sits at the left edge of the plot, the second at the middle.
        const ChartFrame frame(QSizeF(800, 300));
        // Has to repeat the chart's own padding, 0.15 with the zero floor; another share would
        // move the expected pixels off the line.
        const ValueRange range = paddedRange({ 12.0, 15.0, 13.5 }, 0.15, true);
        const QPoint first(40, qRound(frame.yOf(12.0, range.lower, range.upper)));
        const QPoint second(qRound(frame.xOfPoint(1, 3)), qRound(frame.yOf(15.0, range.lower, range.upper)));
        QCOMPARE(image.pixelColor(first), QColor(0x46, 0x82, 0xB4));
        QCOMPARE(image.pixelColor(second), QColor(0x46, 0x82, 0xB4));
    }

    // Every label the charts paint (ticks, axis titles, bar values, dates) reads on the white page
    // they are drawn on.
    void everyChartLabelReads_data()
    {
        QTest::addColumn<QString>("chart");
        // Each name picks a branch in the test. The last branch takes whatever no earlier one
        // matches, so a new chart needs its own branch as well as a name here.
        for (const char* chart :
            { "scatter", "trend", "timeline", "rings", "series", "intervals", "clock" }) {
            QTest::newRow(chart) << QString::fromLatin1(chart);
        }
    }
    void everyChartLabelReads()
    {
        QFETCH(QString, chart);
        const QStringList dates { QStringLiteral("Mar 1"), QStringLiteral("Mar 2"), QStringLiteral("Mar 3") };
        std::function<void(QPainter&)> draw;
        // Has to equal the size the chosen lambda passes to paint, so a branch with another size
        // changes both.
        QSize size(400, 220);
        if (chart == QLatin1String("scatter")) {
            draw = [](QPainter& p) {
                IntervalScoreScatter({ { 10, 590 }, { 20, 585 }, { 14, 588 } }, 10)
                    .paint(p, QSizeF(400, 220));
            };
        } else if (chart == QLatin1String("trend")) {
            size = QSize(800, 300);
            draw = [dates](QPainter& p) {
                TrendLineChart({ 12.0, 15.0, 13.5 }, dates, 10).paint(p, QSizeF(800, 300));
            };
        } else if (chart == QLatin1String("timeline")) {
            draw = [dates](QPainter& p) {
                ScoreTimelineChart(
                    { 95.0, 97.0, 93.0 }, dates, { true, false, true }, std::nullopt, std::nullopt, 10)
                    .paint(p, QSizeF(400, 220));
            };
        } else if (chart == QLatin1String("rings")) {
            draw = [](QPainter& p) {
                RingDistributionChart({ { 10, 12 }, { 9, 6 }, { 8, 2 } }, 0, 60, 10)
                    .paint(p, QSizeF(400, 220));
            };
        } else if (chart == QLatin1String("series")) {
            size = QSize(416, 220);
            draw = [](QPainter& p) {
                SeriesPositionChart(
                    { { 1, 98.1 }, { 2, 99.4 }, { 3, 99.9 }, { 4, 97.2 }, { 5, 96.5 }, { 6, 98.8 } }, 3, 5,
                    10)
                    .paint(p, QSizeF(416, 220));
            };
        } else if (chart == QLatin1String("clock")) {
            size = QSize(300, 300);
            draw = [](QPainter& p) {
                ClockPositionChart({ { 12, 4 }, { 3, 2 }, { 6, 1 }, { 9, 3 } }, 10, 10)
                    .paint(p, QSizeF(300, 300));
            };
        } else {
            size = QSize(216, 240);
            draw = [](QPainter& p) {
                ShotIntervalChart(
                    { 3.0, 4.5 }, { 4.0, 2.0 }, { QStringLiteral("Mar 1"), QStringLiteral("Mar 2") }, 10)
                    .paint(p, QSizeF(216, 240));
            };
        }
        const auto [picture, texts] = tarvex::test::paintedTextsOf(draw, size, Qt::white);
        // Without any text the list of faults would be empty too, and the row would pass with no
        // label checked.
        QVERIFY(!texts.isEmpty());
        const QStringList faults = tarvex::test::unreadableTexts(picture, texts, QPoint(), chart);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void movingAverageKeepsTheFirstPoints()
    {
        // Fewer values than the window give no average at all, not a shortened one.
        QVERIFY(!movingAverage({ 1.0, 2.0 }, 3));
        // The first two points lack a full window and keep their own values, 3 and 6. After that
        // the mean covers a point and the two before it: (3 + 6 + 9) / 3 = 6, then (6 + 9 + 12) /
        // 3 = 9.
        QCOMPARE(*movingAverage({ 3.0, 6.0, 9.0, 12.0 }, 3), QList<double>({ 3.0, 6.0, 6.0, 9.0 }));
        QVERIFY(!movingAverage({ 1.0, 2.0, 3.0, 4.0 }, 5));
    }

    void timelineJoinsOnlyCompletedNeighbours()
    {
        QImage image(400, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            ScoreTimelineChart({ 95.0, 95.0, 95.0 }, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
                { true, false, true }, std::nullopt, std::nullopt, 10)
                .paint(painter, QSizeF(400, 220));
        }
        const ChartFrame frame(QSizeF(400, 220));
        // Three equal scores of 95 give an axis from 94 to 96, so dots and any joining line would
        // share one row halfway up.
        const double y = frame.yOf(95.0, 94.0, 96.0);
        // Between the dots no line is drawn; the completed dots are filled, the unfinished one hollow.
        // (Only the faint grid line of the tick at 95 runs there.)
        QVERIFY(image.pixelColor(qRound((frame.xOfPoint(0, 3) + frame.xOfPoint(1, 3)) / 2), qRound(y)).lightness() > 230);
        QCOMPARE(image.pixelColor(qRound(frame.xOfPoint(0, 3)), qRound(y)), QColor(0x37, 0x41, 0x51));
        QVERIFY(image.pixelColor(qRound(frame.xOfPoint(1, 3)), qRound(y)).lightness() > 230);
    }

    void ringBarsScaleToTheLargestCount()
    {
        QImage image(400, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            RingDistributionChart({ { 10, 12 }, { 9, 6 }, { 8, 0 } }, 0, 60, 10).paint(painter, QSizeF(400, 220));
        }
        // Eleven rows of 20 pixels fill the height, so the first three are sampled at y = 10, 30
        // and 50.
        const double row = 220.0 / 11;
        // The ten's bar reaches the full bar width (400 − 110 from x = 30); the nine's half of it.
        QCOMPARE(image.pixelColor(300, qRound(row / 2)), QColor(0xFF, 0xD7, 0x00));
        // Six of twelve gives 145 pixels, so this bar ends at x = 175: 150 lies inside it and 250
        // beyond.
        QCOMPARE(image.pixelColor(150, qRound(row * 1.5)), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(image.pixelColor(250, qRound(row * 1.5)), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100, qRound(row * 2.5)), QColor(Qt::white));
    }

    void seriesBarsMarkBestAndWorst()
    {
        QImage image(416, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QMap<int, double> averages { { 0, 95 }, { 1, 96 }, { 2, 94 }, { 3, 98 }, { 4, 95 }, { 5, 92 } };
        {
            QPainter painter(&image);
            SeriesPositionChart(averages, 3, 5, 10).paint(painter, QSizeF(416, 220));
        }
        const double slot = 360.0 / 6;
        // Three pixels above the bottom of the plot, low enough to cross even the shortest bar,
        // the one for 92.
        const int y = 220 - 24 - 3;
        // With slots of 60 pixels the middle of bar 3 is 40 + 180 + 30 = 250; bars 5 and 0 are at
        // 370 and 70.
        const auto barMiddle = [slot](int j) { return qRound(40 + j * slot + 0.5 * slot); };
        QCOMPARE(image.pixelColor(barMiddle(3), y), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(image.pixelColor(barMiddle(5), y), QColor(0xF4, 0x43, 0x36));
        QCOMPARE(image.pixelColor(barMiddle(0), y), QColor(0x6B, 0x72, 0x80));
    }

    void intervalErrorBarStopsAtZero()
    {
        QImage image(216, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // A mean of 3.0 and a deviation of 4.0 would span -1.0 to 7.0, so the lower end has to
            // be cut at zero.
            ShotIntervalChart({ 3.0 }, { 4.0 }, { QStringLiteral("Mar 1") }, 10).paint(painter, QSizeF(216, 240));
        }
        // top = 1.15 × 7: the upper cap sits at 7.0, and nothing of the bar reaches below the plot.
        const ChartFrame frame(QSizeF(216, 240));
        const double top = 1.15 * 7.0;
        const int capY = qRound(frame.yOf(7.0, 0.0, top));
        // The bar's middle is x = 40 + 80 = 120; the extra 24 pixels leave the vertical line and
        // sample the right arm of the cap at 144.
        const int capX = qRound(40 + 0.5 * 160 + 0.15 * 160);
        QVERIFY(image.pixelColor(capX, capY).red() < 160);
        QVERIFY(image.pixelColor(capX, qRound(frame.plotBottom) + 2).lightness() > 200);
    }

    void pdfImagesDecodeAtTheirSizes()
    {
        ClockDistribution clock;
        for (int hour = 1; hour <= 12; ++hour) {
            // Eleven hours with 8 and one with 12 add up to the total of 100 set below.
            clock.counts.insert(hour, hour == 3 ? 12 : 8);
        }
        clock.total = 100;
        const std::optional<QByteArray> clockPng = clockChartImage(clock);
        QVERIFY(clockPng);
        QCOMPARE(QImage::fromData(*clockPng, "PNG").size(), QSize(400, 400));
        clock.total = 0;
        // The counts are still filled in here; a total of 0 is enough to give no image.
        QVERIFY(!clockChartImage(clock));

        SessionAnalysis practice = competition(9.0, 4);
        practice.status = AnalysisSessionStatus::practice;
        // The practice session does not count, which leaves a single point and so no trend. A
        // second competition makes the image possible.
        QVERIFY(!groupSizeTrendImage({ competition(5.0, 1), practice }));
        const std::optional<QByteArray> trendPng = groupSizeTrendImage({ competition(5.0, 1), practice, competition(4.0, 2) });
        QVERIFY(trendPng);
        QCOMPARE(QImage::fromData(*trendPng, "PNG").size(), QSize(800, 300));
    }
};

// Q_OBJECT sits in a .cpp file, so the moc output has to be included here, after the class it
// describes.
TARVEX_TEST_MAIN(tst_AnalysisCharts)
#include "tst_analysis_charts.moc"
