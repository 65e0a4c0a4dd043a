/*
 * Checks the opponent's shot marks by drawing them over a real target face and comparing with the
 * same face left bare. The pixels that changed give a mark's centre and width, which are held
 * against the face's own shot mark and against targetCanvasScale. That way the marks and the face
 * are tied to one geometry without the test reading either painter's insides. Reference pictures,
 * an empty list and the repaint answers cover the rest.
 */
#include "biometrics/painters/opponent_shot_marks_painter.h"

#include "biometrics/painters/tests/painter_test_support.h"
#include "target/ui/faces/face_geometry.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/faces/target_painter.h"

#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::training::EventType;
using tarvex::training::Shot;

namespace
{

constexpr int kMarksSide = 400;

// The score is the same for each shot, as the tests vary only the place.
Shot opponentShot(double x, double y)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = 9;
    return shot;
}

// The face of the event, with its own shots, and optionally the opponent's marks over it.
QImage facePicture(EventType event, const QList<Shot>& own, const std::optional<OpponentShotMarksPainter>& marks = {})
{
    QImage image(kMarksSide, kMarksSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The face is painted first and the marks over it, both at the same size, so a pixel of one
    // picture can be compared with the same pixel of another.
    tarvex::target::buildTargetPainter(event, own, 1.0)->paint(p, QSizeF(kMarksSide, kMarksSide));
    if (marks) {
        marks->paint(p, QSizeF(kMarksSide, kMarksSide));
    }
    p.end();
    return image;
}

// Centre of the pixels that differ between the two pictures.
QPointF centreOfChange(const QImage& a, const QImage& b)
{
    double sx = 0;
    double sy = 0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    // The added 0.5 turns a mean pixel index into a place in the picture: pixel 200 alone covers
    // 200 to 201, so its centre is 200.5. Equal pictures give (-1, -1), which lies outside the
    // image.
    return n > 0 ? QPointF(sx / n + 0.5, sy / n + 0.5) : QPointF(-1, -1);
}

// How wide the change is along one row.
int widthOfChange(const QImage& a, const QImage& b, int row, int from, int to)
{
    int first = -1;
    int last = -1;
    for (int x = from; x < to; ++x) {
        if (a.pixel(x, row) != b.pixel(x, row)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // Counts from the first to the last changed pixel, both included, so an unchanged gap inside a
    // mark does not make it narrower. Changes at 97 and 107 give 11; no change gives 0.
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

class tst_OpponentShotMarksPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(tarvex::biometrics::test::useBundledFont()); }

    void canvasScaleFollowsTheEvent_data();
    void canvasScaleFollowsTheEvent();
    void marksLandOnTheFacesOwnShotMark_data();
    void marksLandOnTheFacesOwnShotMark();
    void matchesReferencePictures();
    void onlyTheLastTwoAreDrawnTheNewestSwelling();
    void noShotsDrawNothing();
    void repaintTest_data();
    void repaintTest();
};

void tst_OpponentShotMarksPainter::canvasScaleFollowsTheEvent_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<double>("scale");
    // 400 / 96 * 2 is about 8.33 pixels a unit for the air rifle; the two other events come to 400
    // / 204 * 1.25, about 2.45.
    QTest::newRow("air rifle") << EventType::airRifle10m << 400 / (80 * 1.2) * 2;
    QTest::newRow("air pistol") << EventType::airPistol10m << 400 / (170 * 1.2) * 1.25;
    QTest::newRow("50 m prone") << EventType::rifleProne50m << 400 / (170 * 1.2) * 1.25;
}

void tst_OpponentShotMarksPainter::canvasScaleFollowsTheEvent()
{
    QFETCH(EventType, event);
    QFETCH(double, scale);
    // The canvas is deliberately not square: the centre follows both sides, while the expected
    // scale is built on the 400 and not on the height of 300.
    const tarvex::target::TargetCanvasScale geometry = tarvex::target::targetCanvasScale(event, QSizeF(400, 300));
    QCOMPARE(geometry.centre, QPointF(200, 150));
    QVERIFY(std::abs(geometry.scale - scale) < 1e-9);
}

void tst_OpponentShotMarksPainter::marksLandOnTheFacesOwnShotMark_data()
{
    QTest::addColumn<EventType>("event");
    QTest::addColumn<QPointF>("shotMm");
    QTest::newRow("air rifle") << EventType::airRifle10m << QPointF(8, -5);
    QTest::newRow("air pistol") << EventType::airPistol10m << QPointF(-30, 22);
}

void tst_OpponentShotMarksPainter::marksLandOnTheFacesOwnShotMark()
{
    QFETCH(EventType, event);
    QFETCH(QPointF, shotMm);
    const Shot shot = opponentShot(shotMm.x(), shotMm.y());
    const QImage bare = facePicture(event, {});
    // Comparing centres of change leaves the two kinds of mark free to differ in colour and size;
    // only their places have to agree, to within one pixel.
    const QPointF ownMark = centreOfChange(facePicture(event, { shot }), bare);
    const QPointF opponent
        = centreOfChange(facePicture(event, {}, OpponentShotMarksPainter(event, { shot }, 0.0)), bare);
    QVERIFY2(QLineF(ownMark, opponent).length() < 1.0,
        qPrintable(QStringLiteral("face %1,%2 marks %3,%4")
                .arg(ownMark.x())
                .arg(ownMark.y())
                .arg(opponent.x())
                .arg(opponent.y())));
}

void tst_OpponentShotMarksPainter::matchesReferencePictures()
{
    const QImage one = facePicture(
        EventType::airRifle10m, {}, OpponentShotMarksPainter(EventType::airRifle10m, { opponentShot(6, -4) }, 0.5));
    QString mismatch
        = tarvex::test::referencePictureMismatch(one, tarvex::test::testDataPath(QStringLiteral("opponent_one.png")));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QList<Shot> seven;
    for (int i = 0; i < 5; ++i) {
        // Five shots in a line at x -10, -6, -2, 2 and 6. The two appended after them lie far out
        // on either side, so the last two can be told from the rest.
        seven.append(opponentShot(-10 + 4 * i, 10));
    }
    seven.append(opponentShot(-40, 0));
    seven.append(opponentShot(40, 0));
    const QImage many = facePicture(
        EventType::airPistol10m, {}, OpponentShotMarksPainter(EventType::airPistol10m, seven, 1.0));
    mismatch = tarvex::test::referencePictureMismatch(
        many, tarvex::test::testDataPath(QStringLiteral("opponent_seven.png")));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_OpponentShotMarksPainter::onlyTheLastTwoAreDrawnTheNewestSwelling()
{
    QList<Shot> seven;
    for (int i = 0; i < 5; ++i) {
        seven.append(opponentShot(-10 + 4 * i, 10));
    }
    seven.append(opponentShot(-40, 0));
    seven.append(opponentShot(40, 0));
    const EventType event = EventType::airPistol10m;
    const QImage bare = facePicture(event, {});
    const QImage marked = facePicture(event, {}, OpponentShotMarksPainter(event, seven, 1.0));
    const double k = tarvex::target::targetCanvasScale(event, QSizeF(kMarksSide, kMarksSide)).scale;
    const int row = kMarksSide / 2;
    // Shots 1 to 5 leave the face untouched.
    const QPoint third(int(kMarksSide / 2 + (-2) * k), int(kMarksSide / 2 + 10 * k));
    QCOMPARE(marked.pixel(third), bare.pixel(third));
    // Both drawn marks lie on the middle row, at about x 102 and 298, so halving the row measures
    // each alone. The five earlier shots are about 24 pixels off this row and would not disturb
    // the widths.
    const int older = widthOfChange(marked, bare, row, 0, kMarksSide / 2);
    const int newest = widthOfChange(marked, bare, row, kMarksSide / 2, kMarksSide);
    // A radius of 2.25 units makes the older mark 4.5 * 2.45, about 11 pixels wide; 2 pixels are
    // allowed for smoothed edges.
    QVERIFY2(std::abs(older - 2 * 2.25 * k) <= 2, qPrintable(QString::number(older)));
    // At pulse 1.0 the newest mark is 1.15 times as wide. Beside an older mark of 11 pixels, 12 or
    // 13 pass, while 11 or 14 do not.
    QVERIFY2(std::abs(double(newest) / older - 1.15) < 0.06, qPrintable(QStringLiteral("%1 / %2").arg(newest).arg(older)));
}

void tst_OpponentShotMarksPainter::noShotsDrawNothing()
{
    const QImage bare = facePicture(EventType::airRifle10m, {});
    QCOMPARE(facePicture(EventType::airRifle10m, {}, OpponentShotMarksPainter(EventType::airRifle10m, {}, 1.0)), bare);
}

void tst_OpponentShotMarksPainter::repaintTest_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("repaint");
    QTest::newRow("same list, same pulse") << 0 << false;
    QTest::newRow("pulse") << 1 << true;
    QTest::newRow("event") << 2 << true;
    // The two lists hold equal values, yet a repaint is expected: comparing the shots one by one
    // by value would fail this row.
    QTest::newRow("other list of the same length") << 3 << true;
    QTest::newRow("longer list") << 4 << true;
}

void tst_OpponentShotMarksPainter::repaintTest()
{
    QFETCH(int, change);
    QFETCH(bool, repaint);
    const QList<Shot> shots { opponentShot(1, 1), opponentShot(2, 2) };
    const OpponentShotMarksPainter before(EventType::airRifle10m, shots, 0.5);
    const QList<Shot> longer = shots + QList<Shot> { opponentShot(3, 3) };
    // Built apart from shots, so it has data of its own. Passing shots to both painters instead
    // lets them share one list, as QList copies do.
    const QList<Shot> copy { opponentShot(1, 1), opponentShot(2, 2) };
    // Each change value alters a single argument, so a missing comparison shows in the row that
    // bears its name; 0 falls through to the last line, which repeats the base.
    const OpponentShotMarksPainter after = change == 1 ? OpponentShotMarksPainter(EventType::airRifle10m, shots, 0.6)
        : change == 2 ? OpponentShotMarksPainter(EventType::airPistol10m, shots, 0.5)
        : change == 3 ? OpponentShotMarksPainter(EventType::airRifle10m, copy, 0.5)
        : change == 4 ? OpponentShotMarksPainter(EventType::airRifle10m, longer, 0.5)
                      : OpponentShotMarksPainter(EventType::airRifle10m, shots, 0.5);
    QCOMPARE(after.shouldRepaint(before), repaint);
}

TARVEX_TEST_MAIN(tst_OpponentShotMarksPainter)

#include "tst_opponent_shot_marks_painter.moc"
