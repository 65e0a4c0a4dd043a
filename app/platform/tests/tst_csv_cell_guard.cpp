/*
 * Checks that a cell starting with =, +, -, @, a tab or a carriage return gets an apostrophe in
 * front and that other text comes back unchanged.
 */
#include "platform/csv_cell_guard.h"

#include <QTest>

#include "tests/support/test_runner.h"

class tst_CsvCellGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void guardsFormulaStarts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("equals") << "=SUM(A1)"
                                << "'=SUM(A1)";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("minus") << "-80 dBm"
                               << "'-80 dBm";
        QTest::newRow("at") << "@cmd"
                            << "'@cmd";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("carriage return") << "\rx"
                                         << "'\rx";
        QTest::newRow("plain") << "Lane 01"
                               << "Lane 01";
        QTest::newRow("inner equals") << "a=b"
                                      << "a=b";
        // With no first character to look at, an empty cell stays empty.
        QTest::newRow("empty") << ""
                               << "";
        // Only the very first character counts: the blank before the equals sign leaves this cell
        // as it is.
        QTest::newRow("leading blank") << " =1"
                                       << " =1";
    }
    void guardsFormulaStarts()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(tarvex::guardCsvCell(field), expected);
        // The predicate has to agree with the guard in each row: "+1" becomes "'+1", so it must
        // say true, while "a=b" stays the same and must give false.
        QCOMPARE(tarvex::csvCellNeedsGuard(field), expected != field);
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_CsvCellGuard)
#include "tst_csv_cell_guard.moc"
