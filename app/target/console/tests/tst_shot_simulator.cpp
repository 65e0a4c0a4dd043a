#include "target/console/shot_simulator.h"

#include "tests/support/test_runner.h"
#include <QTest>

#include <random>

using namespace tarvex;
using namespace tarvex::target::console;
using ScoreCounts = QMap<int, int>;

namespace
{

UniformSource seeded(unsigned seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

} // namespace

class tst_ShotSimulator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void planTargetScore_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<QList<int>>("allowed");
        QTest::addColumn<double>("target");
        QTest::addColumn<ScoreCounts>("counts"); // empty: refused

        QTest::newRow("587 from tens and nines") << 60 << QList<int> { 10, 9 } << 587.0 << ScoreCounts { { 10, 47 }, { 9, 13 } };
        QTest::newRow("587 from all four") << 60 << QList<int> { 10, 9, 8, 7 } << 587.0
                                           << ScoreCounts { { 10, 55 }, { 9, 1 }, { 7, 4 } };
        QTest::newRow("a half rounds away from zero") << 60 << QList<int> { 10, 9 } << 587.5
                                                      << ScoreCounts { { 10, 48 }, { 9, 12 } };
        QTest::newRow("greedy split misses 15 from 10 and 7") << 2 << QList<int> { 10, 7 } << 15.0 << ScoreCounts {};
        QTest::newRow("sixty tens") << 60 << QList<int> { 10 } << 600.0 << ScoreCounts { { 10, 60 } };
        QTest::newRow("599 from tens only") << 60 << QList<int> { 10 } << 599.0 << ScoreCounts {};
        QTest::newRow("above the range") << 10 << QList<int> { 10, 9 } << 101.0 << ScoreCounts {};
        QTest::newRow("no scores") << 10 << QList<int> {} << 95.0 << ScoreCounts {};
        QTest::newRow("no shots") << 0 << QList<int> { 10 } << 10.0 << ScoreCounts {};
    }

    void planTargetScore()
    {
        QFETCH(int, shots);
        QFETCH(QList<int>, allowed);
        QFETCH(double, target);
        QFETCH(ScoreCounts, counts);
        const std::optional<QList<double>> plan = target::console::planTargetScore(shots, allowed, target, seeded(7));
        QCOMPARE(plan.has_value(), !counts.isEmpty());
        if (!plan) {
            return;
        }
        QCOMPARE(plan->size(), shots);
        ScoreCounts found;
        for (double score : *plan) {
            ++found[static_cast<int>(score)];
        }
        QCOMPARE(found, counts);
    }

    void thePlanIsShuffled()
    {
        const auto plan = target::console::planTargetScore(60, { 10, 9 }, 587.0, seeded(3));
        QVERIFY(plan.has_value());
        // Sorted would put all tens first; a shuffle of 47 tens and 13 nines leaves a nine early.
        QVERIFY(plan->mid(0, 30).contains(9.0));
    }

    void drawnShotsLieInTheirRange_data()
    {
        QTest::addColumn<training::EventType>("event");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("air pistol 9.5 exactly") << training::EventType::airPistol10m << 9.5 << 9.5;
        QTest::newRow("air rifle planned nine") << training::EventType::airRifle10m << 9.0 << 9.9;
        QTest::newRow("air pistol low range") << training::EventType::airPistol10m << 7.0 << 10.9;
    }

    void drawnShotsLieInTheirRange()
    {
        QFETCH(training::EventType, event);
        QFETCH(double, lo);
        QFETCH(double, hi);
        const auto geometry = training::targetGeometryFor(event);
        const UniformSource random = seeded(11);
        int inRange = 0;
        for (int i = 0; i < 50; ++i) {
            const training::Shot shot = drawSimulatedShot(lo, hi, *geometry, simulatorRingWidth(event), i, random);
            QCOMPARE(shot.index, i);
            QCOMPARE(shot.type, training::ShotType::match);
            QCOMPARE(shot.score, static_cast<int>(std::floor(shot.decimalScore)));
            QVERIFY(std::abs(std::hypot(shot.x, shot.y) - shot.radius) < 1e-9);
            inRange += shot.decimalScore >= lo && shot.decimalScore <= hi ? 1 : 0;
        }
        QVERIFY2(inRange >= 45, qPrintable(QString::number(inRange)));
    }

    void airRiflePlacesATopTenNearTheCentre()
    {
        const auto geometry = training::targetGeometryFor(training::EventType::airRifle10m);
        const UniformSource random = seeded(5);
        for (int i = 0; i < 20; ++i) {
            const training::Shot shot = drawSimulatedShot(10.9, 10.9, *geometry, 2.5, i, random);
            QVERIFY2(shot.radius <= 0.25 + 0.125 + 1e-9, qPrintable(QString::number(shot.radius)));
        }
        QCOMPARE(simulatorRingWidth(training::EventType::airRifle10m), 2.5);
        QCOMPARE(simulatorRingWidth(training::EventType::rifleProne50m), 8.0);
    }
};

TARVEX_TEST_MAIN(tst_ShotSimulator)
#include "tst_shot_simulator.moc"
