/*
 * Checks the figures drawn from a group of shots: the smallest enclosing circle, group size, mean
 * point of impact and mean radius. The circle is tested on hand-worked cases, against a
 * brute-force search over random sets, on points whose processing order matters, and at ten
 * thousand points. The group figures are then checked on small tables where a score of 0 marks a
 * miss. Last, placeholder shots are mixed in and must leave every figure as it was.
 */
#include "training/enclosing_circle.h"
#include "training/shot_group_stats.h"

#include "storage/placeholder_shot.h"
#include "tests/support/test_home.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include "tests/support/test_runner.h"

using tarvex::training::EnclosingCircle;
using tarvex::training::ShotGroupStats;
using tarvex::training::Shot;

namespace
{

// The default score makes a hit. Passing 0 makes a miss, which counts only where onlyHits is
// false.
Shot groupShotAt(double x, double y, int score = 9)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    return shot;
}

// Every circle on two points or through three, the smallest holding all:
// slow but obviously right.
training::EnclosingCircle bruteForceCircle(const QList<QPointF>& points)
{
    if (points.isEmpty()) {
        return {};
    }
    // One point forms no pair, so the search below would end with best still empty.
    if (points.size() == 1) {
        return { points[0].x(), points[0].y(), 0.0 };
    }
    // The points that define a circle lie on its rim, where rounding can put them a hair outside.
    // Without the 1e-9 of slack the right circle could be turned down by its own points.
    const auto holdsAll = [&points](const training::EnclosingCircle& c) {
        for (const QPointF& p : points) {
            const double dx = p.x() - c.centreX;
            const double dy = p.y() - c.centreY;
            if (std::sqrt(dx * dx + dy * dy) > c.radius + 1e-9) {
                return false;
            }
        }
        return true;
    };
    std::optional<training::EnclosingCircle> best;
    // The radius is compared first because it is cheap, and only a smaller circle is worth a pass
    // over all points. Of equally small circles the first one found stays.
    const auto consider = [&](const training::EnclosingCircle& c) {
        if ((!best || c.radius < best->radius) && holdsAll(c)) {
            best = c;
        }
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        for (qsizetype j = i + 1; j < points.size(); ++j) {
            consider(tarvex::training::circleOnDiameter(points[i], points[j]));
            // Pairs alone would miss groups held by three points, such as an acute triangle. The
            // cost grows with the cube of the count, which is bearable here: the largest random
            // set has 48 points, giving 1128 pairs and 17 296 triples.
            for (qsizetype k = j + 1; k < points.size(); ++k) {
                consider(tarvex::training::circleThrough(points[i], points[j], points[k]));
            }
        }
    }
    // The smallest circle round two or more points is always fixed by two or three of them, so one
    // candidate has held them all and best is set.
    return *best;
}

// The set index picks the shape in turn, so 1000 sets give 250 of each. The generator is shared
// and moves on with every draw, so adding or removing a draw changes all the sets after it.
QList<QPointF> randomPointSet(QRandomGenerator& random, int setIndex)
{
    // bounded leaves out its upper limit, so the count runs from 1 to 24 and a set is never empty.
    const int count = 1 + static_cast<int>(random.bounded(24));
    QList<QPointF> points;
    switch (setIndex % 4) {
    case 0: // scattered
        for (int i = 0; i < count; ++i) {
            points.append({ random.bounded(200.0) - 100.0, random.bounded(200.0) - 100.0 });
        }
        break;
    case 1: { // collinear, along a random direction
        const double angle = random.bounded(2.0 * M_PI);
        const QPointF origin { random.bounded(20.0) - 10.0, random.bounded(20.0) - 10.0 };
        for (int i = 0; i < count; ++i) {
            // t lies between -50 and 50, so the points fall on both sides of the origin and in no
            // order along the line.
            const double t = random.bounded(100.0) - 50.0;
            points.append(origin + QPointF(std::cos(angle) * t, std::sin(angle) * t));
        }
        break;
    }
    case 2: // a small integer grid: duplicates, ties, collinear triples
        for (int i = 0; i < count; ++i) {
            // There are only 25 places on this grid, so larger sets are bound to crowd and often
            // repeat a point.
            points.append({ static_cast<double>(random.bounded(5)), static_cast<double>(random.bounded(5)) });
        }
        break;
    default: // a few points, each repeated
        for (int i = 0; i < count; ++i) {
            // Drawn once and added twice, which gives pairs at distance zero and up to 48 points
            // in the set.
            const QPointF p { random.bounded(30.0), random.bounded(30.0) };
            points.append(p);
            points.append(p);
        }
        break;
    }
    return points;
}

} // namespace

class tst_ShotGroupStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void enclosingCircleOfShots_data();
    void enclosingCircleOfShots();
    void matchesBruteForceOnRandomSets();
    void boundaryTripleNeedNotSpanTheCircle();
    void handlesTenThousandPoints();
    void leavesCallerOrderAlone();
    void groupSize_data();
    void groupSize();
    void statsOfGroup_data();
    void statsOfGroup();
    void placeholdersLeaveTheFiguresAlone_data();
    void placeholdersLeaveTheFiguresAlone();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_ShotGroupStats::enclosingCircleOfShots_data()
{
    QTest::addColumn<QList<Shot>>("shots");
    QTest::addColumn<bool>("onlyHits");
    QTest::addColumn<double>("centreX");
    QTest::addColumn<double>("centreY");
    QTest::addColumn<double>("radius");

    QTest::newRow("empty") << QList<Shot> {} << true << 0.0 << 0.0 << 0.0;
    QTest::newRow("one hit") << QList<Shot> { groupShotAt(3, -4) } << true << 3.0 << -4.0 << 0.0;
    // With the only shot left out, the result is the same zero circle as for no shots, not one at
    // the miss. The next row counts the same shot and gets its position.
    QTest::newRow("one miss, hits only") << QList<Shot> { groupShotAt(3, -4, 0) } << true << 0.0 << 0.0 << 0.0;
    QTest::newRow("one miss, all shots") << QList<Shot> { groupShotAt(3, -4, 0) } << false << 3.0 << -4.0 << 0.0;
    QTest::newRow("two hits 10 apart")
        << QList<Shot> { groupShotAt(0, 0), groupShotAt(10, 0) } << true << 5.0 << 0.0 << 5.0;
    // This row and the next hold the same three points in different order. The outer two, 0 and
    // 12, fix the centre at 6 and the radius at 6, wherever the inner point stands in the list.
    QTest::newRow("collinear, outer points last")
        << QList<Shot> { groupShotAt(5, 0), groupShotAt(0, 0), groupShotAt(12, 0) } << true << 6.0 << 0.0 << 6.0;
    QTest::newRow("collinear, outer points first")
        << QList<Shot> { groupShotAt(0, 0), groupShotAt(12, 0), groupShotAt(5, 0) } << true << 6.0 << 0.0 << 6.0;
    // Equilateral: the circumcircle, centre at the centroid.
    QTest::newRow("acute triangle") << QList<Shot> { groupShotAt(-1, 0), groupShotAt(1, 0), groupShotAt(0, std::sqrt(3.0)) }
                                    << true << 0.0 << 1.0 / std::sqrt(3.0) << 2.0 / std::sqrt(3.0);
    // The angle at (0, 1) is obtuse, so the long side is the diameter and the radius is 4. The
    // circle through all three points would have its centre at (0, -7.5) and a radius of 8.5.
    QTest::newRow("obtuse triangle") << QList<Shot> { groupShotAt(-4, 0), groupShotAt(4, 0), groupShotAt(0, 1) } << true
                                     << 0.0 << 0.0 << 4.0;
    // The same shots give two answers: without the miss at 40 the circle spans 0 to 2, with it 0
    // to 40.
    QTest::newRow("miss left out") << QList<Shot> { groupShotAt(0, 0), groupShotAt(2, 0), groupShotAt(40, 0, 0) } << true
                                   << 1.0 << 0.0 << 1.0;
    QTest::newRow("miss counted") << QList<Shot> { groupShotAt(0, 0), groupShotAt(2, 0), groupShotAt(40, 0, 0) } << false
                                  << 20.0 << 0.0 << 20.0;
}

void tst_ShotGroupStats::enclosingCircleOfShots()
{
    QFETCH(QList<Shot>, shots);
    QFETCH(bool, onlyHits);
    QFETCH(double, centreX);
    QFETCH(double, centreY);
    QFETCH(double, radius);

    // The shuffle differs from run to run; the answer must not.
    for (int run = 0; run < 20; ++run) {
        const training::EnclosingCircle circle = tarvex::training::minEnclosingCircle(shots, onlyHits);
        QVERIFY(std::abs(circle.centreX - centreX) < 1e-9);
        QVERIFY(std::abs(circle.centreY - centreY) < 1e-9);
        QVERIFY(std::abs(circle.radius - radius) < 1e-9);
    }
}

void tst_ShotGroupStats::matchesBruteForceOnRandomSets()
{
    // The fixed seed makes the same 1000 sets on every run, so a set number in a failure message
    // can be found again. That number modulo 4 also tells the shape.
    QRandomGenerator random(20261216);
    for (int set = 0; set < 1000; ++set) {
        const QList<QPointF> points = randomPointSet(random, set);
        const training::EnclosingCircle expected = bruteForceCircle(points);
        const training::EnclosingCircle actual = tarvex::training::smallestEnclosingCircle(points);
        const QString where = QStringLiteral("set %1 of %2 points").arg(set).arg(points.size());
        QVERIFY2(std::abs(actual.radius - expected.radius) < 1e-9, qPrintable(where));
        // The smallest enclosing circle is unique, so the centres must agree as well as the radii.
        QVERIFY2(std::hypot(actual.centreX - expected.centreX, actual.centreY - expected.centreY) < 1e-9,
            qPrintable(where));
    }
}

void tst_ShotGroupStats::boundaryTripleNeedNotSpanTheCircle()
{
    // In two of the 120 orders of these points the last three boundary points
    // found have an obtuse angle: the circle on two of them holds the third
    // but leaves out an earlier point. Enough runs to meet those orders.
    const QList<QPointF> points { { -8.792219877767739, -3.708493553789819 },
        { -6.351636018142576, 2.938329557205039 }, { 4.223795006847231, -1.29443259580228 },
        { -8.830776799943674, 0.5764484655726001 }, { -2.7621738236891353, -8.847813678676436 } };
    const training::EnclosingCircle expected = bruteForceCircle(points);
    // Two orders in 120 are one in 60. If all orders are equally likely, 500 runs miss both only
    // about once in 4000 times; far fewer runs would let the case slip by often.
    for (int run = 0; run < 500; ++run) {
        const training::EnclosingCircle circle = tarvex::training::smallestEnclosingCircle(points);
        QVERIFY2(
            std::abs(circle.radius - expected.radius) < 1e-9, qPrintable(QString::number(circle.radius)));
    }
}

void tst_ShotGroupStats::handlesTenThousandPoints()
{
    // Three boundary points of an acute triangle on the circle of radius 50
    // about (7, -3) fix the answer; the rest lie strictly inside it.
    QRandomGenerator random(42);
    QList<QPointF> points;
    for (int i = 0; i < 9997; ++i) {
        // The square root spreads the points evenly over the disc, where a plain uniform radius
        // would crowd them at the centre. The factor 49 keeps each of them at least 1 inside the
        // rim.
        const double r = std::sqrt(random.bounded(1.0)) * 49.0;
        const double a = random.bounded(2.0 * M_PI);
        points.append({ 7.0 + r * std::cos(a), -3.0 + r * std::sin(a) });
    }
    // The angles are 120 degrees apart, so the triangle is equilateral and no smaller circle can
    // hold its corners.
    for (const double degrees : { 90.0, 210.0, 330.0 }) {
        const double a = qDegreesToRadians(degrees);
        // The three deciding points go in at random places, so the answer does not depend on their
        // standing first or last. The index is always below the current size and thus valid.
        points.insert(random.bounded(static_cast<int>(points.size())),
            QPointF(7.0 + 50.0 * std::cos(a), -3.0 + 50.0 * std::sin(a)));
    }
    QCOMPARE(points.size(), 10000);

    const training::EnclosingCircle circle = tarvex::training::smallestEnclosingCircle(points);
    QVERIFY(std::abs(circle.radius - 50.0) < 1e-9);
    QVERIFY(std::abs(circle.centreX - 7.0) < 1e-9);
    QVERIFY(std::abs(circle.centreY + 3.0) < 1e-9);

    // Many points on one line: the deepest case for a recursive construction.
    QList<QPointF> line;
    for (int i = 0; i < 10000; ++i) {
        line.append({ i * 0.01, i * 0.02 });
    }
    const training::EnclosingCircle lineCircle = tarvex::training::smallestEnclosingCircle(line);
    // The ends are (0, 0) and (9999 * 0.01, 9999 * 0.02) = (99.99, 199.98), and half the distance
    // between them is the radius, about 111.8.
    QVERIFY(std::abs(lineCircle.radius - std::hypot(99.99, 199.98) / 2.0) < 1e-9);
}

void tst_ShotGroupStats::leavesCallerOrderAlone()
{
    const QList<Shot> shots { groupShotAt(1, 1), groupShotAt(5, 2), groupShotAt(-3, 4), groupShotAt(0, -6) };
    const QList<Shot> before = shots;
    // The result is dropped on purpose: what matters is that the shuffling done for the circle
    // does not reach the caller's list. The stats object must keep its shots in the given order as
    // well.
    tarvex::training::minEnclosingCircle(shots, false);
    const training::ShotGroupStats stats(shots);
    QCOMPARE(shots, before);
    QCOMPARE(stats.shots, before);
}

void tst_ShotGroupStats::groupSize_data()
{
    QTest::addColumn<QList<Shot>>("shots");
    QTest::addColumn<bool>("onlyHits");
    QTest::addColumn<double>("size");

    QTest::newRow("empty") << QList<Shot> {} << true << 0.0;
    QTest::newRow("one shot") << QList<Shot> { groupShotAt(4, 4) } << false << 0.0;
    QTest::newRow("two hits 10 apart") << QList<Shot> { groupShotAt(0, 0), groupShotAt(0, 10) } << true << 10.0;
    // A single hit remains, and one shot has no spread, so the size is 0. The next row counts the
    // miss too and gets the 6-8-10 triangle's long side.
    QTest::newRow("one of two a miss") << QList<Shot> { groupShotAt(0, 0), groupShotAt(6, 8, 0) } << true << 0.0;
    QTest::newRow("one of two a miss, all shots")
        << QList<Shot> { groupShotAt(0, 0), groupShotAt(6, 8, 0) } << false << 10.0;
    QTest::newRow("all zeros") << QList<Shot> { groupShotAt(0, 0, 0), groupShotAt(6, 8, 0) } << true << 0.0;
}

void tst_ShotGroupStats::groupSize()
{
    QFETCH(QList<Shot>, shots);
    QFETCH(bool, onlyHits);
    QFETCH(double, size);
    QVERIFY(std::abs(tarvex::training::groupSizeMm(shots, onlyHits) - size) < 1e-9);
}

void tst_ShotGroupStats::statsOfGroup_data()
{
    QTest::addColumn<QList<Shot>>("shots");
    QTest::addColumn<QPointF>("mpi");
    QTest::addColumn<double>("meanRadius");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("groupSize");

    QTest::newRow("empty") << QList<Shot> {} << QPointF() << 0.0 << QPointF() << 0.0;
    QTest::newRow("all zeros") << QList<Shot> { groupShotAt(3, 3, 0), groupShotAt(-3, 5, 0) } << QPointF() << 0.0
                               << QPointF() << 0.0;
    // The mean has to be the one hit itself, with no spread around it, however far off the misses
    // lie.
    QTest::newRow("one hit among misses")
        << QList<Shot> { groupShotAt(30, 3, 0), groupShotAt(2, -1), groupShotAt(-30, 5, 0) } << QPointF(2, -1) << 0.0
        << QPointF(2, -1) << 0.0;
    // Each hit lies sqrt(2) from the centre, and the diagonal 2 * sqrt(2), about 2.83, is the
    // group size. Were the miss at 90 counted, it would pull the mean x from 0 to 90 / 5 = 18.
    QTest::newRow("square of four hits and a miss")
        << QList<Shot> { groupShotAt(1, 1), groupShotAt(-1, 1), groupShotAt(-1, -1), groupShotAt(1, -1), groupShotAt(90, 0, 0) }
        << QPointF(0, 0) << std::sqrt(2.0) << QPointF(0, 0) << 2.0 * std::sqrt(2.0);
}

void tst_ShotGroupStats::statsOfGroup()
{
    QFETCH(QList<Shot>, shots);
    QFETCH(QPointF, mpi);
    QFETCH(double, meanRadius);
    QFETCH(QPointF, centre);
    QFETCH(double, groupSize);

    const training::ShotGroupStats stats(shots);
    QVERIFY(std::abs(stats.mpiX - mpi.x()) < 1e-9);
    QVERIFY(std::abs(stats.mpiY - mpi.y()) < 1e-9);
    // The free function has to agree with the figures held by the stats object, for empty and
    // all-miss groups too, where both give the origin.
    QCOMPARE(tarvex::training::meanPointOfImpact(shots), mpi);
    QVERIFY(std::abs(stats.meanRadiusMm - meanRadius) < 1e-9);
    QVERIFY(std::abs(stats.centreX - centre.x()) < 1e-9);
    QVERIFY(std::abs(stats.centreY - centre.y()) < 1e-9);
    QVERIFY(std::abs(stats.groupSizeMm - groupSize) < 1e-9);
    // Group size is the diameter of the enclosing circle, so the two fields must stay in step: in
    // the square, a radius of sqrt(2) doubles to 2 * sqrt(2).
    QVERIFY(std::abs(stats.radiusMm * 2.0 - stats.groupSizeMm) < 1e-12);
}

// Recovery's stand-ins: centre shots scoring 10, marked by their undo reason.
Shot placeholderShot()
{
    // By position and score this could be a genuine centre ten. The undo reason is what marks it,
    // so leaving shots out by place or score would lose real ones.
    Shot shot = groupShotAt(0, 0, 10);
    shot.decimalScore = 10.9;
    shot.undoReason = QString::fromLatin1(tarvex::storage::kPlaceholderShotReason);
    return shot;
}

void tst_ShotGroupStats::placeholdersLeaveTheFiguresAlone_data()
{
    QTest::addColumn<QList<Shot>>("real");
    QTest::addColumn<int>("placeholders");

    // Seven placeholders on their own must give the same figures as an empty group.
    QTest::newRow("no real shot") << QList<Shot> {} << 7;
    // If the placeholders counted, the mean would move from (12, -4) to (12 / 8, -4 / 8) = (1.5,
    // -0.5), and a single shot would seem to have a spread.
    QTest::newRow("one real shot off centre") << QList<Shot> { groupShotAt(12, -4) } << 7;
    QTest::newRow("two real shots") << QList<Shot> { groupShotAt(5, 5), groupShotAt(-3, 9) } << 1;
    // Brings a real miss and placeholders together, so leaving out the one must not disturb the
    // handling of the other.
    QTest::newRow("a group and a miss")
        << QList<Shot> { groupShotAt(30, 30), groupShotAt(34, 28), groupShotAt(31, 35), groupShotAt(90, 0, 0) } << 7;
}

void tst_ShotGroupStats::placeholdersLeaveTheFiguresAlone()
{
    QFETCH(QList<Shot>, real);
    QFETCH(int, placeholders);
    QList<Shot> mixed;
    for (int i = 0; i < placeholders; ++i) {
        mixed.append(placeholderShot());
    }
    // The placeholders come first, so code that takes its starting point from the first shot in
    // the list would be caught.
    mixed.append(real);

    const training::ShotGroupStats without(real);
    const training::ShotGroupStats with(mixed);
    QCOMPARE(with.mpiX, without.mpiX);
    QCOMPARE(with.mpiY, without.mpiY);
    QCOMPARE(with.meanRadiusMm, without.meanRadiusMm);
    QCOMPARE(with.centreX, without.centreX);
    QCOMPARE(with.centreY, without.centreY);
    QCOMPARE(with.groupSizeMm, without.groupSizeMm);
    QCOMPARE(tarvex::training::meanPointOfImpact(mixed), tarvex::training::meanPointOfImpact(real));
    // The flag governs misses only: with onlyHits false the real miss at (90, 0) counts, but the
    // placeholders must still be left out.
    for (const bool onlyHits : { true, false }) {
        QCOMPARE(tarvex::training::groupSizeMm(mixed, onlyHits), tarvex::training::groupSizeMm(real, onlyHits));
        QCOMPARE(tarvex::training::minEnclosingCircle(mixed, onlyHits).radius,
            tarvex::training::minEnclosingCircle(real, onlyHits).radius);
    }
}

TARVEX_TEST_GUILESS_MAIN(tst_ShotGroupStats)
#include "tst_shot_group_stats.moc"
