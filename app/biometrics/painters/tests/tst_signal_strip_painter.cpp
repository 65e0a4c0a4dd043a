/*
 * Checks the strip painter in two ways: the text it sums its points up to, and the pixels it
 * leaves on an image. The summary cases are table driven: Qt Test runs summary once per row of
 * summary_data, each time with a fresh painter over the span 1000 to 3000. The drawing test
 * renders to a 400 by 64 image and looks for the strip colour inside and outside the places where
 * beats belong.
 */
#include "biometrics/painters/signal_strip_painter.h"

#include "biometrics/painters/tests/painter_test_support.h"

#include <QImage>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::biometrics::test::anyPixelNear;
using tarvex::biometrics::test::renderPainter;

namespace
{

// Given to the painter and searched for in the pixels, so both sides of the check change together.
const QColor kStripRed(0xE5, 0x73, 0x73);

} // namespace

class TestSignalStripPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summary_data()
    {
        QTest::addColumn<QList<TimeValue>>("points");
        QTest::addColumn<QString>("rightText");
        QTest::addColumn<bool>("tickMode");
        QTest::addColumn<QString>("summary");
        const QList<TimeValue> line { { 1000, 12.4 }, { 1500, 3.25 }, { 2000, 7.0 }, { 5000, 99.0 } };
        // 99.0 at 5000 lies past the span end, so the range comes from 3.25, shown as 3.3, and
        // 12.4, shown as 12.
        QTest::newRow("line range") << line << QString() << false << QStringLiteral("3.3–12");
        QTest::newRow("line with text") << line << QStringLiteral("avg 70 bpm") << false << QStringLiteral("3.3–12 avg 70 bpm");
        QTest::newRow("ticks show the text") << line << QStringLiteral("avg 70 bpm") << true << QStringLiteral("avg 70 bpm");
        // The point outside the span does not count.
        QTest::newRow("one point in span") << QList<TimeValue> { { 1000, 5 }, { 4000, 6 } } << QString() << false
                                           << QStringLiteral("no data");
        QTest::newRow("both ends inclusive") << QList<TimeValue> { { 1000, 5 }, { 3000, 6 } } << QString() << false
                                             << QStringLiteral("5–6");
    }

    void summary()
    {
        QFETCH(QList<TimeValue>, points);
        QFETCH(QString, rightText);
        QFETCH(bool, tickMode);
        QFETCH(QString, summary);
        const SignalStripPainter strip(QStringLiteral("HEART"), kStripRed, points, 1000, 3000, 10, rightText, {}, tickMode);
        QCOMPARE(strip.summaryText(), summary);
    }

    void ticksAndLinesLandInTheSpan()
    {
        QVERIFY(tarvex::biometrics::test::useBundledFont());
        // 400 wide: the span 0..10 s runs from x 40 to x 385; a beat at 5 s is at x 212.5.
        const SignalStripPainter ticks(
            QStringLiteral("HEART"), kStripRed, { { 5000, 800 }, { 9000, 800 } }, 0, 10000, 10, {}, {}, true);
        // x follows from 40 + 5000 / 10000 * 345 = 212.5, inside the searched columns 211 to 213.
        // The second beat lands at 350.5, so columns 100 to 159 must stay free of red.
        const QImage picture = renderPainter(ticks, QSize(400, 64));
        QVERIFY(anyPixelNear(picture, QRect(211, 40, 3, 20), kStripRed));
        QVERIFY(!anyPixelNear(picture, QRect(100, 40, 60, 20), kStripRed));
        // An empty span paints nothing at all.
        const SignalStripPainter empty(QStringLiteral("HEART"), kStripRed, { { 5000, 800 } }, 10000, 10000, 10, {}, {}, true);
        const QImage blank = renderPainter(empty, QSize(400, 64));
        QVERIFY(!anyPixelNear(blank, blank.rect(), kStripRed, 40));
        QVERIFY(!anyPixelNear(blank, blank.rect(), Qt::white, 60));
    }
};

TARVEX_TEST_MAIN(TestSignalStripPainter)
#include "tst_signal_strip_painter.moc"
