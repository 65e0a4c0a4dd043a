#include "biometrics/painters/focus_history_painter.h"
#include "biometrics/painters/focus_sample_chart_painter.h"

#include "biometrics/painters/tests/painter_test_support.h"

#include <QImage>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::anyPixelNear;
using tarvex::biometrics::test::renderPainter;

// The made-up curve of the headband promotion.
class TestFocusSampleChartPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theCurveDipsInTheMiddleAndNeverRepaints()
    {
        const QList<double> curve = FocusSampleChartPainter::sampleCurve();
        QCOMPARE(curve.size(), 101);
        QCOMPARE(curve.first(), 78.0);
        for (int j = 41; j <= 49; ++j) {
            QVERIFY2(curve[j] < 50, qPrintable(QString::number(j)));
        }
        QVERIFY(curve[50] > 75);
        QVERIFY(!FocusSampleChartPainter().shouldRepaint(FocusSampleChartPainter()));
    }

    void theZonesAreColouredWhereTheCurveRuns()
    {
        // 440 x 160: plot from 20 to 420 across and 20 to 140 down; j maps to x = 20 + 4j.
        const QImage picture = renderPainter(FocusSampleChartPainter(), QSize(440, 160));
        const auto yOf = [](double value) { return int(20 + (1 - value / 100) * 120); };
        const QList<double> curve = FocusSampleChartPainter::sampleCurve();
        const QColor green(0x4C, 0xAF, 0x50);
        const QColor red(0xF4, 0x43, 0x36);
        QVERIFY(anyPixelNear(picture, QRect(20, yOf(curve[0]) - 3, 4, 6), green, 70));
        QVERIFY(anyPixelNear(picture, QRect(20 + 4 * 45, yOf(curve[45]) - 3, 4, 6), red, 70));
        QVERIFY(!anyPixelNear(picture, QRect(20 + 4 * 45, 20, 4, yOf(60) - 20), red, 70));
    }

    void theHistoryThinsItsDatesAndAveragesFromTheSixth_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("labels");
        QTest::newRow("8 all") << 8 << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 };
        QTest::newRow("9 every other") << 9 << QList<int> { 0, 2, 4, 6, 8 };
    }

    void theHistoryThinsItsDatesAndAveragesFromTheSixth()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, labels);
        QCOMPARE(FocusHistoryPainter::dateLabelIndices(count), labels);
        QVERIFY(FocusHistoryPainter::movingAverages({ 50, 60, 70, 80, 90 }).size() == 1);
        QCOMPARE(FocusHistoryPainter::movingAverages({ 50, 60, 70, 80, 90, 100 }), QList<double>({ 70, 80 }));
    }

    void theHistoryRepaintsOnItsThreeInputsOnly()
    {
        const QList<FocusHistoryPoint> three { { QStringLiteral("a"), {}, 60, 0 }, { QStringLiteral("b"), {}, 70, 0 },
            { QStringLiteral("c"), {}, 80, 0 } };
        const FocusHistoryPainter base(three, {}, false, QStringLiteral("b"), 10);
        QVERIFY(!FocusHistoryPainter(three, {}, false, QStringLiteral("b"), 9).shouldRepaint(base));
        QVERIFY(FocusHistoryPainter(three, {}, true, QStringLiteral("b"), 10).shouldRepaint(base));
        QVERIFY(FocusHistoryPainter(three, {}, false, QStringLiteral("c"), 10).shouldRepaint(base));
        QVERIFY(FocusHistoryPainter(three.mid(1), {}, false, QStringLiteral("b"), 10).shouldRepaint(base));
    }
};

TARVEX_TEST_MAIN(TestFocusSampleChartPainter)
#include "tst_focus_sample_chart_painter.moc"
