/*
 * Paints charts from fixed data and compares them with stored reference pictures, then checks that
 * the texts in them can be read on the panel colour. Small builder functions make the data and
 * wrap different painter types into one common chart type, so a single data-driven test can handle
 * them all. The remaining tests need no reference picture: they check the limits of the heart rate
 * scale by number, and that a trend without a time span leaves the image untouched.
 */
#include "biometrics/painters/focus_history_painter.h"
#include "biometrics/painters/focus_score_chart_painter.h"
#include "biometrics/painters/heart_rate_trend_painter.h"
#include "biometrics/painters/focus_timeline_painter.h"
#include "biometrics/painters/window_ghosts_painter.h"

#include "biometrics/analysis/focus_score_correlation.h"
#include "biometrics/painters/tests/painter_test_support.h"

#include "tests/support/painted_texts.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::renderPainter;

namespace
{

// A chart as drawn: its painter and its size.
struct Chart {
    // Hides the painter's type, so that charts of unrelated painter classes fit into one table.
    std::function<void(QPainter&, QSizeF)> paint;
    QSize size;
};

// The painter is moved into the closure, so the chart owns it and can be painted repeatedly after
// the builder has returned. The closure is not mutable, so the painter's paint() has to be const.
template <typename Painter> Chart chartOf(Painter painter, QSize size)
{
    return { [painter = std::move(painter)](QPainter& p, QSizeF area) { painter.paint(p, area); }, size };
}

// Twenty shots all scoring 10.4: the score axis keeps its two ticks 10.0 and 10.5 and its title inside.
Chart correlationAllTenFour()
{
    QList<FocusScorePoint> points;
    for (int i = 0; i < 20; ++i) {
        // Focus runs from 45 to 92.5 while the score stays put, so only the focus axis has a
        // spread. The flag is set on every fourth point, beginning with the first.
        points.append({ 45.0 + 2.5 * i, 10.4, i % 4 == 0 });
    }
    return chartOf(FocusScoreChartPainter(points, correlateFocusWithScore(points), 10), QSize(360, 220));
}

// A minute of low focus peaking at 23 %: a zoomed scale of 0 % to 30 % without the reference lines above it,
// the alpha share on its own 0-40 scale, the shots' labels with one decimal and the blinks as dots.
Chart timelinePeakTwentyThree()
{
    QList<FocusSample> points;
    for (int i = 0; i <= 60; ++i) {
        // The squared sine starts and ends at 8 and peaks at 8 + 15 = 23 in the middle, at i = 30.
        // The cosine runs the other way, from 30 at both ends down to 6 in the middle.
        points.append({ qint64(i) * 1000, 8.0 + 15.0 * std::pow(std::sin(i / 60.0 * 3.14159265358979), 2), false,
            18.0 + 12.0 * std::cos(i / 60.0 * 2 * 3.14159265358979) });
    }
    const QList<ShotTick> shots { { 15000, 10, true }, { 35000, 9, false }, { 52000, 8, false } };
    const QList<qint64> blinks { 12000, 30500, 49000 };
    return chartOf(FocusTimelinePainter(points, shots, blinks, 0, 60000, 15.0, 10), QSize(455, 245));
}

// Nine sessions a week apart with scores: every other date labelled, the gold ring on the best, the
// moving average from the sixth, the score overlay and the highlighted fourth session.
Chart historyNineSessions()
{
    const QList<double> focus { 55, 62, 58, 71, 66, 74, 69, 77, 72 };
    QList<FocusHistoryPoint> points;
    for (int i = 0; i < focus.size(); ++i) {
        // The second value climbs from 560 to 584 in steps of 3. The best focus, 77, belongs to
        // the eighth session, so the ring and the highlighted "rec_3" fall on different points.
        points.append({ QStringLiteral("rec_%1").arg(i), QDateTime(QDate(2026, 3, 2).addDays(7 * i), QTime(10, 0)),
            focus[i], 560.0 + 3 * i });
    }
    return chartOf(
        FocusHistoryPainter(points, FocusSummary { FocusTrendKind::improving, QStringLiteral("Improving") },
            true, QStringLiteral("rec_3"), 10),
        QSize(480, 260));
}

// Heart rate between 62 and 75 bpm over four minutes with three shots: labels 54, 69 and 83.
Chart heartTrendSixtyTwoToSeventyFive()
{
    QList<HeartRatePoint> points;
    for (int i = 0; i <= 48; ++i) {
        points.append({ qint64(i) * 5000, 62.0 + 13.0 * (0.5 + 0.5 * std::sin(i / 5.0)) });
    }
    // The sampled sine comes close to its extremes but does not hit them, so two points are set to
    // exactly 75 and 62. The labels named above depend on these limits.
    points[7].bpm = 75.0;
    points[24].bpm = 62.0;
    return chartOf(HeartRateTrendPainter(points, { 40000, 120000, 200000 }, 10), QSize(360, 200));
}

// Three windows of one value each: the shared range is flat, so every curve runs along the bottom.
Chart ghostsAllEqual()
{
    const QList<double> flat(60, 42.0);
    return chartOf(WindowGhostsPainter({ flat, flat }, flat, 40, QColor(0xFF, 0xB3, 0x00)), QSize(240, 120));
}

} // namespace

// The pictures depend on how text is drawn, so the font is set once before the first test. If that
// fails, Qt Test runs none of the test functions.
class TestChartPainterPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(tarvex::biometrics::test::useBundledFont()); }

    void chartsMatchTheirReferences_data()
    {
        // A row carries only the file name, which is also the key for the builder in the test
        // below. A new chart needs an entry in both places.
        QTest::addColumn<QString>("reference");
        QTest::newRow("correlation, every score 10.4") << QStringLiteral("chart_correlation_all_10_4.png");
        QTest::newRow("timeline, peak focus 23 %") << QStringLiteral("chart_timeline_peak_23.png");
        QTest::newRow("focus history, nine sessions") << QStringLiteral("chart_history_nine.png");
        QTest::newRow("heart trend, 62 to 75 bpm") << QStringLiteral("chart_heart_trend_62_75.png");
        QTest::newRow("ghosts, all values equal") << QStringLiteral("chart_ghosts_flat.png");
    }

    void chartsMatchTheirReferences()
    {
        QFETCH(QString, reference);
        // The table holds function pointers, so only the chart of the current row is built.
        const QHash<QString, Chart (*)()> pictures {
            { QStringLiteral("chart_correlation_all_10_4.png"), &correlationAllTenFour },
            { QStringLiteral("chart_timeline_peak_23.png"), &timelinePeakTwentyThree },
            { QStringLiteral("chart_history_nine.png"), &historyNineSessions },
            { QStringLiteral("chart_heart_trend_62_75.png"), &heartTrendSixtyTwoToSeventyFive },
            { QStringLiteral("chart_ghosts_flat.png"), &ghostsAllEqual },
        };
        // value() returns a null pointer for an unknown key, and calling it would crash. QVERIFY
        // leaves the test first.
        QVERIFY(pictures.contains(reference));
        const Chart chart = pictures.value(reference)();
        QImage picture(chart.size, QImage::Format_ARGB32);
        picture.fill(tarvex::biometrics::test::kPanelBackground);
        {
            // The inner scope ends the painter before the picture is read for the comparison.
            QPainter p(&picture);
            chart.paint(p, QSizeF(chart.size));
        }
        const QString mismatch
            = tarvex::test::referencePictureMismatch(picture, tarvex::test::testDataPath(reference));
        // An empty string means the pictures match; otherwise the text becomes the failure
        // message.
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Every label the chart paints (axes, ticks, titles, shot labels) reads on the panel.
        const auto [drawn, texts]
            = tarvex::test::paintedTextsOf([&chart](QPainter& p) { chart.paint(p, QSizeF(chart.size)); },
                chart.size, tarvex::biometrics::test::kPanelBackground);
        const QStringList faults = tarvex::test::unreadableTexts(drawn, texts, QPoint(), reference);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void heartRateScaleKeepsItsMarginsInsideTheRange_data()
    {
        // The first row expects 8 bpm beyond both extremes: 62 - 8 = 54 and 75 + 8 = 83. In the
        // others the limits 30 and 240 cut in, and the scale stays at least 10 high: 20 to 25
        // would give 12 to 33 but becomes 30 to 40, and 239 to 240 is widened downwards to 230.
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("62 to 75") << 62.0 << 75.0 << 54.0 << 83.0;
        QTest::newRow("20 to 25: floor and least height") << 20.0 << 25.0 << 30.0 << 40.0;
        QTest::newRow("up to 250: ceiling") << 70.0 << 250.0 << 62.0 << 240.0;
        QTest::newRow("every rate near the top") << 239.0 << 240.0 << 230.0 << 240.0;
    }
    void heartRateScaleKeepsItsMarginsInsideTheRange()
    {
        QFETCH(double, lowest);
        QFETCH(double, highest);
        QFETCH(double, low);
        QFETCH(double, high);
        // The middle point lies between the other two, so the extremes of the row alone decide the
        // scale.
        const RateScale scale = HeartRateTrendPainter::rateScale(
            { { 0, lowest }, { 1000, (lowest + highest) / 2 }, { 2000, highest } });
        QCOMPARE(scale.low, low);
        QCOMPARE(scale.high, high);
    }

    // Two points at the same time are as spanless as a single one, though there are enough of them
    // for a line.
    void heartRateTrendWithoutASpanDrawsNothing_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::newRow("one point") << QList<qint64> { 1000 };
        QTest::newRow("all at one time") << QList<qint64> { 1000, 1000 };
    }
    void heartRateTrendWithoutASpanDrawsNothing()
    {
        QFETCH(QList<qint64>, times);
        QList<HeartRatePoint> points;
        for (qint64 time : times) {
            // The rates differ, 70 and then 80, so in the two-point row only the time span is
            // zero.
            points.append({ time, 70.0 + points.size() * 10 });
        }
        QImage blank(QSize(360, 200), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        // The copy shares its pixels until the painter opens it for writing, so the blank image
        // stays as the unpainted reference.
        QImage drawn = blank;
        QPainter painter(&drawn);
        // The shot has the same time as the points, so a marker drawn for it would fail the
        // comparison too.
        HeartRateTrendPainter(points, { 1000 }, 10).paint(painter, QSizeF(360, 200));
        painter.end();
        QCOMPARE(drawn, blank);
    }
};

TARVEX_TEST_MAIN(TestChartPainterPictures)
#include "tst_chart_painter_pictures.moc"
