/*
 * Checks that fixedDecimalText rounds halves away from zero by the decimal digits of the number,
 * pads to the asked number of places, and gives a plain zero for values that are not finite.
 */
#include "platform/decimal_text.h"

#include <QTest>

#include <limits>

#include "tests/support/test_runner.h"

class tst_DecimalText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundsHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.05 to one") << 0.05 << 1 << "0.1";
        // The nearest double to 2.675 lies slightly below it, so rounding the stored binary value
        // would give 2.67. The same holds for 1.005 and 0.15.
        QTest::newRow("2.675 to two") << 2.675 << 2 << "2.68";
        QTest::newRow("35.5 to none") << 35.5 << 0 << "36";
        QTest::newRow("-35.5 to none") << -35.5 << 0 << "-36";
        QTest::newRow("1.005 to two") << 1.005 << 2 << "1.01";
        QTest::newRow("0.15 to one") << 0.15 << 1 << "0.2";
        // 0.25 is exact in binary, a true tie; rounding half to even would give 0.2.
        QTest::newRow("0.25 to one") << 0.25 << 1 << "0.3";
        QTest::newRow("below half") << 0.049 << 1 << "0.0";
        QTest::newRow("carry through nines") << 9.96 << 1 << "10.0";
        QTest::newRow("carry to a new digit") << 99.5 << 0 << "100";
        QTest::newRow("padded") << 7.0 << 2 << "7.00";
        QTest::newRow("whole") << 583.2 << 1 << "583.2";
        // A result that rounds to zero loses its minus sign.
        QTest::newRow("negative to zero") << -0.04 << 1 << "0.0";
        QTest::newRow("negative") << -2.675 << 2 << "-2.68";
        QTest::newRow("large") << 123456789.125 << 2 << "123456789.13";
        QTest::newRow("tiny") << 1e-12 << 3 << "0.000";
        // Zero here still follows the number of decimals: "0.0" for one, "0" for none.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1 << "0.0";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0 << "0";
    }
    void roundsHalfAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(tarvex::fixedDecimalText(value, decimals), expected);
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_DecimalText)
#include "tst_decimal_text.moc"
