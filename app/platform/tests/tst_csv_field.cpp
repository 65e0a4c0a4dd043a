/*
 * Checks the steps that turn text into a CSV field: the apostrophe guard against formula starts,
 * the quoting, and csvTextField, whose results show both together. The first table covers the
 * guard and its predicate alone; the second gives each field once as quoted only and once as a
 * text cell, so a change in one step shows up apart from the other.
 */
#include "platform/csv_field.h"

#include <QTest>

#include "tests/support/test_runner.h"

class tst_CsvField : public QObject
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
        // A minus is guarded even when the cell is an ordinary reading such as this one; the text
        // after it is not looked at.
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
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leading blank") << " =1"
                                       << " =1";
    }
    void guardsFormulaStarts()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(tarvex::guardCsvCell(field), expected);
        // The expected answer is derived from the table: a row whose text changes needs the guard,
        // a row that stays the same does not.
        QCOMPARE(tarvex::csvCellNeedsGuard(field), expected != field);
    }

    void quotesOnlyFieldsThatNeedIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("textCell");
        QTest::newRow("plain") << "Asha"
                               << "Asha"
                               << "Asha";
        QTest::newRow("comma") << "Rao, Asha"
                               << "\"Rao, Asha\""
                               << "\"Rao, Asha\"";
        // Each inner quote is written twice and the whole gets a pair around it, so the two quotes
        // of this field become six.
        QTest::newRow("quote doubled") << "The \"Ace\""
                                       << "\"The \"\"Ace\"\"\""
                                       << "\"The \"\"Ace\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\""
                                   << "\"a\nb\"";
        // Of the two line-end characters only the line feed calls for quotes.
        QTest::newRow("carriage return alone is not quoted") << "a\rb"
                                                             << "a\rb"
                                                             << "a\rb";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        // quoteCsvField leaves a formula start alone; only csvTextField adds the apostrophe.
        QTest::newRow("formula") << "=HYPERLINK(1)"
                                 << "=HYPERLINK(1)"
                                 << "'=HYPERLINK(1)";
        // The apostrophe goes inside the quotes.
        QTest::newRow("formula with comma") << "=A1,B1"
                                            << "\"=A1,B1\""
                                            << "\"'=A1,B1\"";
        // The guard and the quotes follow different rules: a leading carriage return gets the
        // apostrophe but no quotes.
        QTest::newRow("leading carriage return") << "\rx"
                                                 << "\rx"
                                                 << "'\rx";
    }
    void quotesOnlyFieldsThatNeedIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, quoted);
        QFETCH(QString, textCell);
        QCOMPARE(tarvex::quoteCsvField(field), quoted);
        QCOMPARE(tarvex::csvTextField(field), textCell);
    }
};

TARVEX_TEST_APPLESS_MAIN(tst_CsvField)
#include "tst_csv_field.moc"
