/*
 * Paints the focus sparkline and the bio curve into small black pictures and reads pixels back to
 * check colour, clamping and the dashed marker. The repaint tests draw nothing: they ask a new
 * painter whether it differs from an old one.
 */
#include "target/ui/bio_curve_painters.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;

namespace
{

QImage curvePicture(const std::function<void(QPainter&, QSizeF)>& paint)
{
    // One pixel larger than the 100 by 100 area painted, so a line along the bottom edge at y =
    // 100 still has a row to land on.
    QImage image(101, 101, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paint(painter, QSizeF(100, 100));
    painter.end();
    return image;
}

// Whether anything was drawn on the row around y.
bool inkOnRow(const QImage& image, int x, int y)
{
    // Looks one row either way because a line on a pixel boundary can ink either neighbour; the
    // clamp keeps the lookup inside rows 0 to 100.
    for (int dy = -1; dy <= 1; ++dy) {
        if (qGray(image.pixel(x, std::clamp(y + dy, 0, 100))) > 20) {
            return true;
        }
    }
    return false;
}

} // namespace

class tst_BioCurvePainters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sparklineIsCyanAtEightTenths()
    {
        // A flat line at 49.5 (row 50 fully inked) across a black box: cyan #18FFFF at opacity 0.8 over black.
        const QImage picture
            = curvePicture([](QPainter& p, QSizeF s) { target::FocusSparklinePainter({ 49.5, 49.5, 49.5 }).paint(p, s); });
        // The value 49.5 lies at y = 100 - 49.5 = 50.5, the middle of row 50. Taking the greenest
        // pixel of the rows around it avoids the fainter edge rows.
        QColor brightest(Qt::black);
        for (int y = 45; y <= 55; ++y) {
            const QColor c = picture.pixelColor(50, y);
            if (c.green() > brightest.green()) {
                brightest = c;
            }
        }
        // Opacity 0.8 over black turns 255 into 204 for green and blue, and the red 0x18 (24) into
        // about 19.
        QVERIFY2(qAbs(brightest.green() - 204) <= 6 && qAbs(brightest.blue() - 204) <= 6, qPrintable(brightest.name()));
        QVERIFY2(qAbs(brightest.red() - 0x18 * 204 / 255) <= 6, qPrintable(brightest.name()));
    }

    void sparklineRedrawsOnLengthOrLastValue_data()
    {
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        QTest::addColumn<bool>("redraw");
        QTest::newRow("grew") << QList<double> { 1, 2 } << QList<double> { 1, 2, 3 } << true;
        QTest::newRow("both empty") << QList<double> {} << QList<double> {} << false;
        QTest::newRow("last changed") << QList<double> { 1, 2 } << QList<double> { 1, 5 } << true;
        // Only the length and the last value count, so replacing 1 by 9 at the front asks for no
        // redraw.
        QTest::newRow("only an earlier value changed")
            << QList<double> { 1, 2 } << QList<double> { 9, 2 } << false;
    }
    void sparklineRedrawsOnLengthOrLastValue()
    {
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        QFETCH(bool, redraw);
        QCOMPARE(target::FocusSparklinePainter(after).shouldRepaint(target::FocusSparklinePainter(before)), redraw);
    }

    void curveRedrawsUnlessAllIsTheSame()
    {
        const target::BioCurvePainter base({ 10, 20 }, Qt::cyan, 100, 50);
        QVERIFY(!target::BioCurvePainter({ 10, 20 }, Qt::cyan, 100, 50).shouldRepaint(base));
        QVERIFY(target::BioCurvePainter({ 10, 21 }, Qt::cyan, 100, 50).shouldRepaint(base));
        QVERIFY(target::BioCurvePainter({ 10, 20 }, Qt::red, 100, 50).shouldRepaint(base));
        // Leaving out the marker level is a difference too, even with equal values, colour and
        // maximum.
        QVERIFY(target::BioCurvePainter({ 10, 20 }, Qt::cyan, 100).shouldRepaint(base));
    }

    void valuesAreClampedAndPlacedOnTheScale()
    {
        // 150 clamps to the top edge, -20 to the bottom one.
        const QImage picture = curvePicture([](QPainter& p, QSizeF size) {
            target::FocusSparklinePainter({ 150, 150, -20 }).paint(p, size);
        });
        // The points sit at x = 0, 50 and 100. The line runs along the top until x = 50, then
        // falls to the bottom corner, reaching about y = 98 at x = 99, which the one-row tolerance
        // covers.
        QVERIFY(inkOnRow(picture, 25, 0));
        QVERIFY(inkOnRow(picture, 99, 99));
        QVERIFY(!inkOnRow(picture, 25, 50));
        const QImage single
            = curvePicture([](QPainter& p, QSizeF size) { target::FocusSparklinePainter({ 50 }).paint(p, size); });
        // A single value makes no line, so nothing is drawn.
        QVERIFY(!inkOnRow(single, 50, 50));
    }

    void theMarkerIsADashedLevelLine()
    {
        const QImage picture = curvePicture([](QPainter& p, QSizeF size) {
            target::BioCurvePainter({ 100, 100 }, Qt::cyan, 100, 30).paint(p, size);
        });
        int inked = 0;
        // Level 30 of 100 lies on row 70. The curve itself, at 100, stays on the top row and adds
        // nothing to this count, which should come to about 57.
        for (int x = 0; x < 100; ++x) {
            inked += qGray(picture.pixel(x, 70)) > 20 ? 1 : 0;
        }
        // Dashes of 4 and gaps of 3: about four sevenths of the width.
        QVERIFY2(inked > 45 && inked < 70, qPrintable(QString::number(inked)));
        QVERIFY(inkOnRow(picture, 50, 0));
    }
};

TARVEX_TEST_MAIN(tst_BioCurvePainters)
#include "tst_bio_curve_painters.moc"
