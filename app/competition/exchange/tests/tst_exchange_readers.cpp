/*
 * Checks how the exchange readers turn CSV bytes and XLSX workbooks into rows of text cells, and
 * how they refuse input that is damaged or too large. CSV input passes through decodeCsvBytes and
 * then readCsvRecords, while a workbook goes to readXlsxWorkbook in one call. Refusals are
 * expected as ExchangeFileError, and the tests compare its text as well as its type. Inputs come
 * from data files, from literals, or are built in memory. The tests share no state, so their order
 * does not matter.
 */
#include "competition/exchange/csv_reader.h"
#include "competition/exchange/entry_list_import.h"
#include "competition/exchange/tests/exchange_test_support.h"
#include "competition/exchange/xlsx_reader.h"
#include "tests/support/test_runner.h"

#include <QTest>

#include <QBuffer>
#include <QElapsedTimer>
#include <QtEndian>

#include <quazip.h>
#include <quazipfile.h>

using namespace tarvex::competition;
using namespace tarvex::competition::test;

namespace
{

// A real workbook whose second sheet is replaced by a valid one padded to the given size, and, when
// asked, with its entry headers claiming another size. (The zip reader stops at the claimed size, so a
// claim below the truth gives a damaged part; a claim within the bounds needs the bounds on what is read.)
QByteArray paddedWorkbook(qsizetype sheetBytes, bool claimSmall, quint32 claimedBytes = 30u << 20)
{
    // The buffers work directly on these arrays, so source and out have to be declared before them
    // and outlive the zip objects.
    QByteArray source = exchangeDataBytes(QStringLiteral("entries_cover.xlsx"));
    QBuffer in(&source);
    QuaZip from(&in);
    from.open(QuaZip::mdUnzip);
    QByteArray out;
    QBuffer outBuffer(&out);
    QuaZip to(&outBuffer);
    to.open(QuaZip::mdCreate);
    const QString padded = QStringLiteral("xl/worksheets/sheet2.xml");
    for (bool more = from.goToFirstFile(); more; more = from.goToNextFile()) {
        const QString name = from.getCurrentFileName();
        QuaZipFile part(&from);
        part.open(QIODevice::ReadOnly);
        QByteArray bytes = part.readAll();
        part.close();
        if (name == padded) {
            // sizeof counts the terminating zero, so the offset past the tag is 12 - 1 = 11. White
            // space between the tag and the first row keeps the XML well formed and adds no cells.
            const qsizetype at = bytes.indexOf("<sheetData>") + qsizetype(sizeof "<sheetData>") - 1;
            // The bytes already there are subtracted, so the part comes out at exactly sheetBytes,
            // provided that is not below its own size. A long run of equal spaces deflates to very
            // little, which gives a small file with a huge part.
            bytes.insert(at, QByteArray(sheetBytes - bytes.size(), ' '));
        }
        QuaZipFile written(&to);
        written.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        written.write(bytes);
        written.close();
    }
    // Closing writes the central directory, so the patching below has to come after it.
    to.close();
    if (claimSmall) {
        const QByteArray name = padded.toLatin1();
        // Finds headers by their signature and overwrites the size only where the stored name is
        // that of the padded sheet. The name check also passes over signature bytes that turn up
        // inside compressed data.
        const auto claim = [&](const char* signature, int sizeAt, int nameLengthAt, int nameAt) {
            for (qsizetype at = out.indexOf(signature); at >= 0; at = out.indexOf(signature, at + 4)) {
                // Zip fields are little-endian whatever the host's byte order.
                const quint16 length = qFromLittleEndian<quint16>(out.constData() + at + nameLengthAt);
                if (out.mid(at + nameAt, length) == name) {
                    qToLittleEndian<quint32>(claimedBytes, out.data() + at + sizeAt);
                }
            }
        };
        // A zip states the inflated size twice, in the local header before the data and in the
        // central directory at the end, at different offsets. Both are changed, so a reader gets
        // the same claim from either. The compressed size stays true.
        claim("PK\x03\x04", 22, 26, 30);
        claim("PK\x01\x02", 24, 28, 46);
    }
    return out;
}

} // namespace

// QtTest runs the private slots and, where a slot has a twin ending in _data, repeats it for each
// row of that table. The twins are matched by name, so they have to be renamed together.
class tst_ExchangeReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsRfc4180Records_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        // Of the three quotes at the end, the first two give one quote character and the third
        // closes the cell.
        QTest::newRow("doubled quote and comma")
            << QStringLiteral("a,\"b, \"\"c\"\"\"\n") << QList<QStringList> { { "a", "b, \"c\"" } };
        // The CR LF after z ends one record, not two, and q is a record although no line end
        // follows it.
        QTest::newRow("line break inside quotes")
            << QStringLiteral("\"x\ny\",z\r\nq") << QList<QStringList> { { "x\ny", "z" }, { "q" } };
        // The last CR closes the record of b and opens no third one.
        QTest::newRow("CR line ends") << QStringLiteral("a\rb\r") << QList<QStringList> { { "a" }, { "b" } };
        QTest::newRow("trailing comma gives an empty cell")
            << QStringLiteral("a,b,\n") << QList<QStringList> { { "a", "b", "" } };
        // A record without cells is not the same as one with a single empty cell, and the
        // comparison tells them apart.
        QTest::newRow("empty line is a record without cells")
            << QStringLiteral("a\n\nb") << QList<QStringList> { { "a" }, {}, { "b" } };
    }

    void readsRfc4180Records()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, rows);
        QList<QStringList> read;
        for (const CsvRecord& record : readCsvRecords(text)) {
            read << record.cells;
        }
        QCOMPARE(read, rows);
    }

    void refusesFilesWithTheirPlace_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Columns count from 1: J, o and s fill 1 to 3, so the bad byte stands at 4.
        QTest::newRow("Latin-1 byte") << QByteArray("Name\nJos\xE9,1\n")
                                      << QStringLiteral("line 2, column 4: the file is not UTF-8 text");
        // 0xC3 opens a two-byte sequence. The place is that of this lead byte, not of the end
        // behind it.
        QTest::newRow("truncated sequence at the end")
            << QByteArray("ab\xC3") << QStringLiteral("line 1, column 3: the file is not UTF-8 text");
        QTest::newRow("unterminated quote")
            << QByteArray("a,b\nc,\"open\nmore")
            << QStringLiteral("line 2, column 3: a quoted field is not closed before the end of the file");
    }

    void refusesFilesWithTheirPlace()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            readCsvRecords(decodeCsvBytes(bytes));
            // Reached when neither step throws. An exception of another type is not caught below,
            // so it cannot pass for the expected refusal.
            QFAIL("the file was read");
        } catch (const ExchangeFileError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    void dropsOneByteOrderMark()
    {
        QCOMPARE(decodeCsvBytes(QByteArray("\xEF\xBB\xBFName")), QStringLiteral("Name"));
        // A second mark is content and stays in the text. The N after the escape is not a hex
        // digit and so ends it; a letter from A to F there would be read as part of the escape.
        QCOMPARE(decodeCsvBytes(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFName")), QStringLiteral("\uFEFFName"));
    }

    void readsWorkbooksOfOtherPrograms()
    {
        const QList<XlsxSheet> cover
            = readXlsxWorkbook(exchangeDataBytes(QStringLiteral("entries_cover.xlsx")));
        QCOMPARE(cover.size(), 2);
        QCOMPARE(cover.at(0).name, QStringLiteral("Cover"));
        QCOMPARE(cover.at(0).rows.size(), 3);
        // The blank row is kept as an empty list, so index 1 is still the sheet's second row.
        QVERIFY(cover.at(0).rows.at(1).isEmpty());
        const XlsxSheet& entries = cover.at(1);
        QCOMPARE(entries.name, QStringLiteral("Entries"));
        // The date arrives as year-month-day text. The outer parentheses keep the commas of the
        // braced list within one macro argument.
        QCOMPARE(entries.rows.at(1),
            (QStringList { "Arin Solvek", "1998-05-15", "Northgate Rifle Club", "101", "101", "M" }));
        // A blank row stays in place; a sparse cell keeps its column.
        QVERIFY(entries.rows.at(3).isEmpty());
        QCOMPARE(entries.rows.at(5), (QStringList { "Dela Morwick", "", "Old Mill", "", "", "F" }));
        QCOMPARE(entries.rows.at(6).at(4), QStringLiteral("102"));

        // 1904 dates, shared strings with rich-text runs, numbers without ".0".
        const QList<XlsxSheet> writer
            = readXlsxWorkbook(exchangeDataBytes(QStringLiteral("entries_writer.xlsx")));
        QCOMPARE(writer.size(), 1);
        QCOMPARE(writer.at(0).rows.at(1).mid(0, 3), (QStringList { "101", "Arin Solvek", "1998-05-15" }));
        QCOMPARE(writer.at(0).rows.at(2).at(1), QStringLiteral("Brisa Kelmont"));
        // Compared after parseDateCell, so this fixes the date the cell stands for and not its
        // spelling.
        QCOMPARE(parseDateCell(writer.at(0).rows.at(3).at(2)), std::optional<QDate>(QDate(2000, 4, 30)));
    }

    // Table for refusesDamagedWorkbooks, which stands at the end of the class.
    void refusesDamagedWorkbooks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("truncated") << QStringLiteral("bad_truncated.xlsx")
                                   << QStringLiteral("Corrupted Excel file.");
        // The fragment stops before the line number, so the exact line of the XML error is left
        // open.
        QTest::newRow("broken sheet XML")
            << QStringLiteral("bad_sheet_xml.xlsx") << QStringLiteral("xl/worksheets/sheet1.xml line ");
        // readXlsxWorkbook gets bytes and no file name, so this row and the next have to be told
        // apart by content.
        QTest::newRow("legacy binary") << QStringLiteral("bad_legacy.xls") << QStringLiteral("(.xls)");
        QTest::newRow("text file") << QStringLiteral("entries_crlf.csv")
                                   << QStringLiteral("not an XLSX workbook");
    }

    // A workbook whose sheet inflates far beyond any entry list is refused by its part's size, also when
    // the zip entry claims less.
    void refusesWorkbooksThatInflateBeyondTheBound_data()
    {
        QTest::addColumn<qsizetype>("sheetBytes");
        QTest::addColumn<bool>("claimSmall");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("honest entry")
            << (qsizetype(48) << 20) << false << QStringLiteral("too large to import");
        // Under the part's bound as the entry tells it, but not as it inflates.
        QTest::newRow("entry claiming 30 MiB")
            << (qsizetype(48) << 20) << true << QStringLiteral("expands more than 200 times");
    }
    void refusesWorkbooksThatInflateBeyondTheBound()
    {
        QFETCH(qsizetype, sheetBytes);
        QFETCH(bool, claimSmall);
        QFETCH(QString, fragment);
        const QByteArray workbook = paddedWorkbook(sheetBytes, claimSmall);
        // The shift binds tighter than the comparison, so the limit is 1 MiB. It shows that the
        // refusal below comes from the inflated size and not from the size of the file.
        QVERIFY(workbook.size() < 1 << 20);
        try {
            readXlsxWorkbook(workbook);
            QFAIL("the workbook was read");
        } catch (const ExchangeFileError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(fragment), e.what());
            QVERIFY2(
                QString::fromUtf8(e.what()).contains(QLatin1String("xl/worksheets/sheet2.xml")), e.what());
        }
        // The same workbook at a real size still reads.
        const QList<XlsxSheet> small = readXlsxWorkbook(paddedWorkbook(qsizetype(2) << 20, false));
        // Guards against bounds so tight that they would refuse padding as such.
        QCOMPARE(small.at(1).name, QStringLiteral("Entries"));
    }

    // Files small on disk that would become far more cells than any entry list: refused, saying why,
    // before the rows are built.
    void refusesCraftedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fragment");
        // XFD is 24 * 676 + 6 * 26 + 4 = 16384.
        QTest::newRow("one cell far right in each row")
            << QStringLiteral("crafted_far_right_cells.xlsx")
            << QStringLiteral(
                   "Entries!XFD1: a value in column 16384, past the 256 columns an entry list can have");
        QTest::newRow("a million cells side by side") << QStringLiteral(
            "crafted_many_cells.xlsx") << QStringLiteral("more than the 1000000 an entry list can need");
        // IW is 9 * 26 + 23 = 257, the first column past the limit.
        QTest::newRow("a thousand columns of shared strings")
            << QStringLiteral("crafted_wide_shared_strings.xlsx")
            << QStringLiteral(
                   "Entries!IW1: a value in column 257, past the 256 columns an entry list can have");
        // The exact count depends on how much memory the reader charges for a string, so a change
        // to that estimate changes this text.
        QTest::newRow("half a million shared strings")
            << QStringLiteral("crafted_many_shared_strings.xlsx")
            << QStringLiteral(
                   "xl/sharedStrings.xml: the shared strings come to more than 16 MB in memory after "
                   "419431 of them, more than an entry list can need");
        QTest::newRow("a line of commas")
            << QStringLiteral("crafted_commas.csv")
            << QStringLiteral(
                   "line 2: a record of more than 256 cells, more than the columns an entry list can have");
        // The empty name makes the test build its own input. Empty lines give records without
        // cells, yet they count towards the limit on cells.
        QTest::newRow("a million empty lines") << QString() << QStringLiteral("more than 1000000 cells");
        QTest::newRow("short cells up to the bytes")
            << QStringLiteral("short cells")
            << QStringLiteral(
                   ": the cells come to more than 64 MB in memory, more than an entry list can need");
    }
    void refusesCraftedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, fragment);
        QByteArray bytes;
        if (file.isEmpty()) {
            bytes = QByteArray("Name,Lane\n") + QByteArray(1100000, '\n');
        } else if (file == QLatin1String("short cells")) {
            // Written here: within the file's 16 MB, rows of 100 cells of eight letters (a fixture of it
            // would be megabytes).
            QByteArray row;
            // A row is 100 * 8 digits, 99 commas and a line feed, 900 bytes. Repeated 9500 times
            // it gives 8550000 bytes and 950000 cells, which stays below the million cells, so the
            // limit on memory is the one that is met.
            for (int c = 0; c < 100; ++c) {
                row += (c == 0 ? "" : ",") + QByteArray::number(10000000 + c);
            }
            row += '\n';
            bytes = QByteArray("Name,Lane\n") + row.repeated(9500);
            QVERIFY(bytes.size() < kEntryFileMaxBytes);
        } else {
            bytes = exchangeDataBytes(file);
        }
        QElapsedTimer clock;
        clock.start();
        try {
            // The two inputs built above have no such ending and go to the CSV reader.
            if (file.endsWith(QLatin1String(".xlsx"))) {
                readXlsxWorkbook(bytes);
            } else {
                readCsvRecords(decodeCsvBytes(bytes));
            }
            QFAIL("the file was read");
        } catch (const ExchangeFileError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(fragment), e.what());
        }
        // The time is logged for the reader of the test output; no limit is checked.
        qInfo("refused in %lld ms", static_cast<long long>(clock.elapsed()));
    }

    void refusesDamagedWorkbooks()
    {
        QFETCH(QString, file);
        QFETCH(QString, fragment);
        try {
            readXlsxWorkbook(exchangeDataBytes(file));
            QFAIL("the workbook was read");
        } catch (const ExchangeFileError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(fragment), e.what());
        }
    }
};

// The class is declared in a source file, so its moc code has to be included after it.
TARVEX_TEST_GUILESS_MAIN(tst_ExchangeReaders)
#include "tst_exchange_readers.moc"
