/*
 * Checks how a hit's distance from the centre becomes a score on the different targets.
 * `targetGeometryFor` picks the geometry for an event, which gives the untruncated decimal for a
 * distance, and `scorePosition` turns x and y into the final decimal, whole score and inner-ten
 * flag. The distance rows therefore expect values such as 1.28125, while the position rows expect
 * the same hit cut to 1.2.
 */
#include "tests/support/test_home.h"
#include "training/decimal_score.h"
#include "training/linear_geometry.h"
#include "training/ring_band_geometry.h"
#include "training/target_geometry.h"

#include <QTest>

#include <cmath>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::training;

class tst_TargetGeometry : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row too, so every row gets a new TestHome.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    // Distances are radii, while a D in a row name is the diameter: D 300 is the distance 150.
    // Rows sit on or just past a border, where a changed comparison shows first.
    void scoresDistances_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("expected");

        // The slope of the other air pistol rows would give 11.0 at the centre, so this row pins
        // the cap at 10.9.
        QTest::newRow("air pistol centre capped") << EventType::airPistol10m << 0.0 << 10.9;
        QTest::newRow("air pistol exact ten") << EventType::airPistol10m << 8.0 << 10.0;
        // One ring is 8.0 wide here: 10 - (77.75 - 8) / 8 = 1.28125. The limit itself still
        // scores, and 77.76 drops straight to 0.
        QTest::newRow("air pistol at the limit") << EventType::airPistol10m << 77.75 << 1.28125;
        QTest::newRow("air pistol beyond the limit") << EventType::airPistol10m << 77.76 << 0.0;
        // Air rifle loses one point per 2.5: 10 - (0.5 - 2.5) / 2.5 = 10.8, and at 22.75 the
        // result is 10 - 8.1 = 1.9.
        QTest::newRow("air rifle near centre") << EventType::airRifle10m << 0.5 << 10.8;
        QTest::newRow("air rifle exact ten") << EventType::airRifle10m << 2.5 << 10.0;
        QTest::newRow("air rifle at the limit") << EventType::airRifle10m << 22.75 << 1.9;
        QTest::newRow("air rifle beyond the limit") << EventType::airRifle10m << 23.0 << 0.0;
        QTest::newRow("50 m prone at the limit") << EventType::rifleProne50m << 80.0 << 1.0;
        QTest::newRow("50 m 3P beyond the limit") << EventType::rifle3P50m << 80.01 << 0.0;
        QTest::newRow("precision outer edge") << EventType::standardPistol25m << 250.0 << 1.0;
        QTest::newRow("precision beyond the edge") << EventType::sportsPistol25m << 250.5 << 0.0;
        // Precision bands are 25 wide, and a hit on the border gets the higher value: 11 - 225 /
        // 25 = 2.0.
        QTest::newRow("precision on a band border") << EventType::centreFire25m << 225.0 << 2.0;
        QTest::newRow("precision D 300") << EventType::freePistol50m << 150.0 << 5.0;
        QTest::newRow("precision D 275") << EventType::freePistol50m << 137.5 << 5.5;
        // Inside the ten the decimal climbs faster than in the outer bands, whose slope would give
        // only 10.45 at 13.75.
        QTest::newRow("precision D 27.5") << EventType::standardPistol25m << 13.75 << 10.9;
        QTest::newRow("precision inner area") << EventType::standardPistol25m << 10.0 << 10.9;
        QTest::newRow("rapid fire outer edge") << EventType::rapidFire25m << 250.0 << 5.0;
        // Rapid fire bands are 40 wide and start at 5.0 on the outer edge, so 40 further in is 6.0
        // and 50.0 reaches 10.0.
        QTest::newRow("rapid fire D 420") << EventType::rapidFire25m << 210.0 << 6.0;
        QTest::newRow("rapid fire D 100") << EventType::rapidFire25m << 50.0 << 10.0;
        QTest::newRow("rapid fire D 60") << EventType::rapidFire25m << 30.0 << 10.8;
        QTest::newRow("rapid fire beyond the edge") << EventType::rapidFire25m << 250.01 << 0.0;
    }
    void scoresDistances()
    {
        QFETCH(EventType, event);
        QFETCH(double, distance);
        QFETCH(double, expected);
        const auto geometry = targetGeometryFor(event);
        // A fixed tolerance also works where the expected value is 0, and a NaN result fails
        // because its comparison is false.
        QVERIFY(std::abs(geometry->decimalScoreAt(distance) - expected) < 1e-9);
    }

    // The outer radii match the last scoring distances above, so both tables have to change
    // together.
    void picksGeometryAndRadii_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<double>("outer");
        QTest::addColumn<double>("innerTen");
        QTest::newRow("air pistol") << EventType::airPistol10m << 77.75 << 4.75;
        QTest::newRow("air rifle") << EventType::airRifle10m << 22.75 << 2.0;
        QTest::newRow("rapid fire") << EventType::rapidFire25m << 250.0 << 25.0;
        QTest::newRow("precision") << EventType::freePistol50m << 250.0 << 12.5;
        QTest::newRow("50 m rifle") << EventType::rifle3P50m << 80.0 << 5.3;
    }
    void picksGeometryAndRadii()
    {
        QFETCH(EventType, event);
        QFETCH(double, outer);
        QFETCH(double, innerTen);
        const auto geometry = targetGeometryFor(event);
        QCOMPARE(geometry->outerRadius(), outer);
        QCOMPARE(geometry->innerTenRadius(), innerTen);
    }

    // NaN has to come out as NaN. A cap written as std::min(10.9, value) would return 10.9 for it,
    // because comparisons with NaN are false, and a bad position would count as a perfect shot.
    void notANumberNeverScoresAsTen()
    {
        QVERIFY(std::isnan(AirPistolGeometry().decimalScoreAt(std::nan(""))));
        QVERIFY(std::isnan(PrecisionGeometry().decimalScoreAt(std::nan(""))));
        QVERIFY(std::isnan(RapidFireGeometry().decimalScoreAt(std::nan(""))));
    }

    void scoresPositionsWithTruncation_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("innerTen");
        // The distance is the root of 18² + 24², which is 30. That is outside the inner-ten radius
        // of 25, so a 10.8 here is no inner ten.
        QTest::newRow("rapid fire D 60") << EventType::rapidFire25m << 18.0 << 24.0 << 10.8 << 10 << false;
        QTest::newRow("air pistol limit truncated")
            << EventType::airPistol10m << 77.75 << 0.0 << 1.2 << 1 << false;
        QTest::newRow("air pistol centre") << EventType::airPistol10m << 0.0 << 0.0 << 10.9 << 10 << true;
        // The edge belongs to the inner ten, and the negative y shows that only the distance
        // counts. The raw value 10.40625 is cut to 10.4.
        QTest::newRow("air pistol inner-ten edge")
            << EventType::airPistol10m << 0.0 << -4.75 << 10.4 << 10 << true;
        QTest::newRow("air rifle limit") << EventType::airRifle10m << 0.0 << 22.75 << 1.9 << 1 << false;
        // The raw value is 10 - 0.125 / 2.5 = 9.95. Rounding would lift it to 10.0 and a whole
        // score of 10; cutting keeps 9.9 and 9.
        QTest::newRow("air rifle 9.95 cut to 9.9")
            << EventType::airRifle10m << 2.625 << 0.0 << 9.9 << 9 << false;
        QTest::newRow("precision band border")
            << EventType::standardPistol25m << 135.0 << 180.0 << 2.0 << 2 << false;
        // Each coordinate alone is within the radius of 80, but the distance is about 84.9, so the
        // hit scores 0.
        QTest::newRow("outside") << EventType::rifleProne50m << 60.0 << 60.0 << 0.0 << 0 << false;
    }
    void scoresPositionsWithTruncation()
    {
        QFETCH(EventType, event);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, decimal);
        QFETCH(int, score);
        QFETCH(bool, innerTen);
        const PositionScore result = scorePosition(*targetGeometryFor(event), x, y);
        QCOMPARE(result.decimalScore, decimal);
        QCOMPARE(result.score, score);
        QCOMPARE(result.isInnerTen, innerTen);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TargetGeometry)
#include "tst_target_geometry.moc"
