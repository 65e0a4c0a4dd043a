/*
 * Checks that a score is cut to one decimal and that the whole-ring score follows from the cut
 * value. Each table row gives the raw score and both expected results; NaN has a test of its own.
 */
#include "tests/support/test_home.h"
#include "training/decimal_score.h"

#include <QTest>

#include <cmath>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::training;

class tst_DecimalScore : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void truncatesToOneDecimal_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<int>("whole");
        QTest::newRow("already one decimal") << 10.3 << 10.3 << 10;
        // This lies about 1e-15 below 10.3 and must still read as 10.3. The row at 10.299999999
        // lies 1e-9 below and must read as 10.2, so the tolerance has to fall between the two.
        QTest::newRow("arithmetic noise below a tenth") << 10.299999999999999 << 10.3 << 10;
        QTest::newRow("computed 10.3") << (11.0 - 5.6) + 4.9 << 10.3 << 10;
        QTest::newRow("really below a tenth") << 10.299999999 << 10.2 << 10;
        QTest::newRow("half a tenth is cut, not rounded") << 9.95 << 9.9 << 9;
        QTest::newRow("just below ten") << 9.99 << 9.9 << 9;
        QTest::newRow("ten") << 10.0 << 10.0 << 10;
        QTest::newRow("cap") << 10.9 << 10.9 << 10;
        QTest::newRow("long fraction") << 1.28125 << 1.2 << 1;
        QTest::newRow("below one tenth") << 0.05 << 0.0 << 0;
        QTest::newRow("nothing") << 0.0 << 0.0 << 0;
    }
    void truncatesToOneDecimal()
    {
        QFETCH(double, score);
        QFETCH(double, decimal);
        QFETCH(int, whole);
        const double truncated = truncateDecimalScore(score);
        // QCOMPARE allows doubles a small relative error, but a row expecting 0.0 needs exactly
        // zero.
        QCOMPARE(truncated, decimal);
        QCOMPARE(integerScoreOf(truncated), whole);
    }

    void passesNotANumberThrough() { QVERIFY(std::isnan(truncateDecimalScore(std::nan("")))); }
};

TARVEX_TEST_GUILESS_MAIN(tst_DecimalScore)
#include "tst_decimal_score.moc"
