/*
 * Checks the championship, TX finals and Zive Da documents by producing real PDFs and reading them
 * back. Three helpers build the records; a test changes one where needed, exports it or builds its
 * bytes, then looks at the file name, the extracted text or the position of single text runs.
 * Tests that write files hold a TestHome until they end, while those that read the bytes through
 * PdfProbe need none. The expected strings are worked out from the helpers' numbers, so changing a
 * helper means changing the tests that use it.
 */
#include "modes/records/documents/field_result_pdfs.h"

#include "pdf/pdf_document.h"
#include "platform/paths.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <limits>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::mode_records;

namespace
{

// Ten rows whose totals fall by one point a rank: row 8 is 630 - 8 = 622.0 with 40 - 8 = 32 inner
// tens. Row 9 carries rank 8 to give a shared place. The series are the same in each row and do
// not add up to the total, so the total must be printed as given. userRank picks the row, from 1
// to 10, that becomes the user's.
mode_records::ChampSimPdfRecord champSimRecord(const QString& city, int userRank)
{
    mode_records::ChampSimPdfRecord record { QStringLiteral("World Cup"), city, QStringLiteral("ARW"), false,
        {} };
    for (int i = 1; i <= 10; ++i) {
        const bool user = i == userRank;
        record.rows.append({ user ? QStringLiteral("Tom Quill") : QStringLiteral("Athlete %1").arg(i),
            user ? QStringLiteral("NOR") : QStringLiteral("GER"),
            QStringLiteral("%1-%2x").arg(QString::number(630.0 - i, 'f', 1)).arg(40 - i),
            { 104.3, 104.0, 105.1, 104.9 }, i == 9 ? 8 : i, user });
    }
    return record;
}

// The first five shots, 10.1 to 10.5, add up to 51.5; five more tens give 101.5, and all 24 give
// 241.5. The standings are deliberately out of rank order, so a test can see them sorted.
mode_records::TxFinalsPdfRecord txFinalsRecord()
{
    mode_records::TxFinalsPdfRecord record { training::EventType::airRifle10m,
        QStringLiteral("Olympic Games"), QStringLiteral("Paris"), {} };
    QList<double> full;
    for (int i = 0; i < 5; ++i) {
        full.append(10.1 + 0.1 * i);
    }
    for (int i = 5; i < 24; ++i) {
        full.append(10.0);
    }
    // Twelve of these shots add up to 121.5, one less than the stated 122.5, so the text 122.5 can
    // only be the total and not a running total.
    record.standings.append(
        { QStringLiteral("Out Early"), QStringLiteral("ITA"), 122.5, 8, false, true, full.mid(0, 12) });
    record.standings.append(
        { QStringLiteral("Tom Quill"), QStringLiteral("NOR"), 241.5, 1, true, false, full });
    record.standings.append(
        { QStringLiteral("Second"), QStringLiteral("CHN"), 240.0, 2, false, false, full });
    return record;
}

// Two athletes share rank 2. The user has a series of 0 in the middle, and the other has only two
// series, so both a zero and a short list get printed. The last field set to true goes with
// whole-number series.
mode_records::RankMePdfRecord rankMeRecord()
{
    mode_records::RankMePdfRecord record { QStringLiteral("World Class"), QStringLiteral("10m Air Pistol"), 2,
        3, {}, true };
    record.leaderboard.append({ 1, QStringLiteral("Best One"), QStringLiteral("KOR"),
        { 97, 98, 99, 96, 97, 98 }, QStringLiteral("585-22x"), false });
    record.leaderboard.append({ 2, QStringLiteral("Tom Quill"), QStringLiteral("NOR"),
        { 95, 96, 97, 0, 96, 97 }, QStringLiteral("481-12x"), true });
    record.leaderboard.append({ 2, QStringLiteral("Equal Two"), QStringLiteral("USA"), { 95, 96 },
        QStringLiteral("481-12x"), false });
    return record;
}

// Returns the first line that contains the part, with runs of blanks reduced to one, so a table
// row can be compared as a single string. A short part may hit the wrong row: "Athlete 1" also
// matches "Athlete 10". No match gives an empty string, which makes the comparison fail.
QString lineHolding(const QString& text, const QString& part)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.contains(part)) {
            return line.simplified();
        }
    }
    return {};
}

} // namespace

class tst_FieldResultPdfs : public QObject
{
    Q_OBJECT

private slots:
    // kind is matched by the switch in the test: 0 championship, 1 TX finals, and 2 falls to the
    // default branch.
    void savesEachDocumentTwiceInsideDownloads_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The slash must become an underscore, or the city would split the name into a folder and
        // a file. The blank inside the city stays.
        QTest::newRow("championship, city with a slash and a blank")
            << 0 << "Championship_Rio_de Janeiro_ARW.pdf"
            << "Championship_Rio_de Janeiro_ARW (1).pdf";
        QTest::newRow("tx finals") << 1 << "TXFinals_10m_Air_Rifle.pdf"
                                   << "TXFinals_10m_Air_Rifle (1).pdf";
        QTest::newRow("zive da") << 2 << "RankMe_World_Class_10m_Air_Pistol.pdf"
                                 << "RankMe_World_Class_10m_Air_Pistol (1).pdf";
    }
    void savesEachDocumentTwiceInsideDownloads()
    {
        QFETCH(int, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        test::TestHome home;
        const auto save = [kind] {
            switch (kind) {
            case 0:
                return exportChampSimPdf(champSimRecord(QStringLiteral("Rio/de Janeiro"), 3));
            case 1:
                return exportTxFinalsPdf(txFinalsRecord());
            default:
                return exportRankMePdf(rankMeRecord());
            }
        };
        const pdf::SavedFile one = save();
        // The same document saved again in the same home must not replace the first; it gets "
        // (1)" before the extension.
        const pdf::SavedFile two = save();
        // canonicalPath is empty for a folder that does not exist, so it is read after the saves.
        // It also resolves links, which makes the folder comparison below independent of how the
        // path was spelled.
        const QString downloads = QDir(Paths::downloads()).canonicalPath();
        QCOMPARE(QFileInfo(one.path).fileName(), first);
        QCOMPARE(QFileInfo(two.path).fileName(), second);
        QCOMPARE(QFileInfo(one.path).canonicalPath(), downloads);
        QCOMPARE(QFileInfo(two.path).canonicalPath(), downloads);
        // A4 landscape in points.
        QVERIFY(test::pdfInfo(one.path).contains(QStringLiteral("841.89 x 595.28")));
        // Starts as true so that the check fails if pdfFontNames does not set it. The documents
        // rely on the standard Helvetica fonts, which a PDF may name without embedding.
        bool embedded = true;
        test::pdfFontNames(one.path, &embedded);
        QVERIFY(!embedded);
    }

    void championshipListMarksTheTableRanks()
    {
        test::TestHome home;
        // Rank 10 puts the user outside the final, next to the shared 8th place.
        const pdf::SavedFile saved = exportChampSimPdf(champSimRecord(QStringLiteral("Baku"), 10));
        const QString text = test::pdfToText(saved.path);
        for (const QString& part :
            { QStringLiteral("World Cup"), QStringLiteral("Baku"), QStringLiteral("ARW"),
                QStringLiteral("Qualification"), QStringLiteral("Results"), QStringLiteral("Remarks"),
                QStringLiteral("Page 1 of 1"), QStringLiteral("Generated by Tarvex") }) {
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in ") + text));
        }
        // Rows 8 and 9 share 8th and both go to the final; the shooter in 10th does not.
        QCOMPARE(lineHolding(text, QStringLiteral("Athlete 8")),
            QStringLiteral("8 Athlete 8 GER 104.3 104.0 105.1 104.9 622.0-32x Q"));
        QCOMPARE(lineHolding(text, QStringLiteral("Athlete 9")),
            QStringLiteral("8 Athlete 9 GER 104.3 104.0 105.1 104.9 621.0-31x Q"));
        // The comparison covers the whole line, so a trailing Q would make it fail.
        QCOMPARE(lineHolding(text, QStringLiteral("Tom Quill")),
            QStringLiteral("10 Tom Quill NOR 104.3 104.0 105.1 104.9 620.0-30x"));
    }

    void championshipIntegerSeriesHaveNoDecimals()
    {
        test::TestHome home;
        mode_records::ChampSimPdfRecord record = champSimRecord(QStringLiteral("Lima"), 1);
        record.isIntegerScoring = true;
        // Only the first row is changed. It is the user's, as the record was made with rank 1, and
        // it keeps its place in the final, hence the Q at the end.
        record.rows[0].series = { 97, 98 };
        record.rows[0].totalText = QStringLiteral("195-4x");
        const QString text = test::pdfToText(exportChampSimPdf(record).path);
        QCOMPARE(
            lineHolding(text, QStringLiteral("Tom Quill")), QStringLiteral("1 Tom Quill NOR 97 98 195-4x Q"));
    }

    void longFieldContinuesOnMorePages()
    {
        test::TestHome home;
        mode_records::ChampSimPdfRecord record = champSimRecord(QStringLiteral("Cairo"), 1);
        // Adds 110 rows to the ten from the helper. Their series lists are empty, which the table
        // has to accept.
        for (int i = 11; i <= 120; ++i) {
            record.rows.append({ QStringLiteral("Athlete %1").arg(i), QStringLiteral("FRA"),
                QStringLiteral("500.0-1x"), {}, i, false });
        }
        const pdf::SavedFile saved = exportChampSimPdf(record);
        const int pages = test::pdfPageCountOf(saved.path);
        QVERIFY(pages > 1);
        // Reads the last page alone, as both page arguments are the same.
        const QString last = test::pdfToText(saved.path, true, pages, pages);
        // A single arg() fills both %1 markers, so the last page must say, for example, "Page 3 of
        // 3". The competition name is repeated there, but the column headings are not.
        QVERIFY(last.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        QVERIFY(last.contains(QStringLiteral("World Cup")));
        QVERIFY(!last.contains(QStringLiteral("Remarks")));
    }

    void finalPrintsRunningTotalsAndMedals()
    {
        test::TestHome home;
        const pdf::SavedFile saved = exportTxFinalsPdf(txFinalsRecord());
        QCOMPARE(test::pdfPageCountOf(saved.path), 1);
        const QString text = test::pdfToText(saved.path, false);
        for (const QString& part : { QStringLiteral("Olympic Games  -  Paris"),
                 QStringLiteral("10m Air Rifle"), QStringLiteral("Final"), QStringLiteral("Stage 1"),
                 QStringLiteral("Elimination"), QStringLiteral("51.5"), QStringLiteral("101.5"),
                 QStringLiteral("241.5"), QStringLiteral("Gold"), QStringLiteral("Silver"),
                 QStringLiteral("ISSF Finals Format"), QStringLiteral("Tom Quill") }) {
            // Both sides are simplified because the heading has double blanks around its dash and
            // the extracted text may break or space words differently.
            QVERIFY2(text.simplified().contains(part.simplified()),
                qPrintable(part + QStringLiteral(" missing in ") + text));
        }
        const QString layout = test::pdfToText(saved.path);
        // Sorted by rank: the shooter's row first, the early out last.
        QVERIFY(layout.indexOf(QStringLiteral("Tom Quill")) < layout.indexOf(QStringLiteral("Out Early")));
        // The ranks in the record are 1, 2 and 8, so there is no third place to receive a medal.
        QVERIFY(!text.contains(QStringLiteral("Bronze")));
    }

    // column counts from 0 in the table of 14 columns. bold has to match the font the cell is
    // drawn in, since the expected start of centred and right-aligned text depends on its width.
    void finalRowsAlignAsTheirColumnsSay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("side");
        // -1 at the cell's left, 0 in its middle, 1 at its right.
        QTest::newRow("the shooter's name at the left") << "Tom Quill" << true << 1 << -1;
        QTest::newRow("another name at the left") << "Out Early" << false << 1 << -1;
        QTest::newRow("the nation in the middle") << "CHN" << false << 2 << 0;
        QTest::newRow("a total at the right") << "122.5" << true << 12 << 1;
        QTest::newRow("a medal at the left") << "Silver" << false << 13 << -1;
    }

    void finalRowsAlignAsTheirColumnsSay()
    {
        // Every cell stood in the middle of its column, the names, totals and remarks as well.
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(int, column);
        QFETCH(int, side);
        const test::PdfProbe probe
            = test::PdfProbe::read(buildTxFinalsPdf(txFinalsRecord(), FieldPdfFlow::desktop));
        QVERIFY(probe.valid);
        const test::PdfTextRun* run = probe.find(0, text);
        QVERIFY(run != nullptr);
        // The nominal widths widened in one proportion over the 24 pt margins.
        const QList<double> nominal { 22, 110, 30, 42, 42, 42, 42, 42, 42, 42, 42, 42, 40, 55 };
        // The nominal widths add up to 635. On a page 841.89 wide, 793.89 remain between the
        // margins, so the scale is about 1.25: the total column, number 12, starts near 24 + 540 *
        // 1.25 = 699 and is about 50 wide.
        double sum = 0.0;
        for (double w : nominal) {
            sum += w;
        }
        const double scale = (probe.pageSizes[0].width() - 48.0) / sum;
        double left = 24.0;
        for (int c = 0; c < column; ++c) {
            left += nominal[c] * scale;
        }
        const double width = nominal[column] * scale;
        // No page is added to this document; it only supplies the font metrics.
        const pdf::PdfDocument measure;
        const double textWidth = measure.textWidth(text,
            pdf::PdfTextStyle {
                .font = bold ? pdf::PdfFont::helveticaBold : pdf::PdfFont::helvetica, .size = 7 });
        // Cells have 2 pt of padding at the left and right. Centred text needs no padding in the
        // sum because it is equal on both sides.
        const double expected = side < 0 ? left + 2.0
            : side > 0                   ? left + width - 2.0 - textWidth
                                         : left + (width - textWidth) / 2;
        // A tolerance of 1.5 pt allows for rounding but still tells the alignments apart: a
        // centred name in its cell of about 137 pt would start tens of points further right.
        QVERIFY2(std::abs(run->x - expected) < 1.5,
            qPrintable(QStringLiteral("%1 at %2, not %3").arg(text).arg(run->x).arg(expected)));
    }

    void aValueThatIsNoNumberPrintsAsNaN()
    {
        // A finalist whose total and one shot are not numbers: the cells say so in the document's
        // words, "NaN", where the number formatter wrote "nan".
        mode_records::TxFinalsPdfRecord record = txFinalsRecord();
        // Index 2 is "Second" in the order of the record, not of the printed table, which is
        // sorted by rank.
        record.standings[2].total = std::numeric_limits<double>::quiet_NaN();
        // NaN spreads through each sum it enters. In the first shot it reaches all nine running
        // totals, which with the shot and the total makes 11 cells.
        record.standings[2].shots[0] = std::numeric_limits<double>::quiet_NaN();
        const test::PdfProbe probe = test::PdfProbe::read(buildTxFinalsPdf(record, FieldPdfFlow::desktop));
        QVERIFY(probe.valid);
        // The total, the shot and the running totals after it.
        QCOMPARE(probe.containing(QStringLiteral("NaN")).size(), 2 + 9);
        QVERIFY(probe.containing(QStringLiteral("nan")).isEmpty());
    }

    // An event scored in tenths: each series in tenths, adding up to the total beside them.
    void ziveDaListWritesTenthsForADecimalEvent()
    {
        test::TestHome home;
        // The last field is false here, against true in rankMeRecord, and the series then print in
        // tenths. Six times 105.5 is 633.0, the stated total.
        mode_records::RankMePdfRecord record { QStringLiteral("Pro"), QStringLiteral("10m Air Rifle"), 1, 1,
            {}, false };
        record.leaderboard.append({ 1, QStringLiteral("Tom Quill"), QStringLiteral("NOR"),
            { 105.5, 105.5, 105.5, 105.5, 105.5, 105.5 }, QStringLiteral("633.0-40x"), true });
        const QString text = test::pdfToText(exportRankMePdf(record).path);
        QCOMPARE(lineHolding(text, QStringLiteral("Tom Quill")),
            QStringLiteral("1 Tom Quill NOR 105.5 105.5 105.5 105.5 105.5 105.5 633.0-40x"));
    }

    void ziveDaListShowsRankAndSharedPlaces()
    {
        test::TestHome home;
        const QString text = test::pdfToText(exportRankMePdf(rankMeRecord()).path);
        for (const QString& part :
            { QStringLiteral("Zive Da - World Class Tier"), QStringLiteral("Rank #2 of 3"),
                QStringLiteral("Qualification Results"), QStringLiteral("10m Air Pistol") }) {
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in ") + text));
        }
        // A series of 0 is printed as 0 and not skipped, or the later series would move one column
        // to the left.
        QCOMPARE(lineHolding(text, QStringLiteral("Tom Quill")),
            QStringLiteral("2 Tom Quill NOR 95 96 97 0 96 97 481-12x"));
        // Equal totals share rank 2, and the missing four series leave no text between 96 and the
        // total.
        QCOMPARE(
            lineHolding(text, QStringLiteral("Equal Two")), QStringLiteral("2 Equal Two USA 95 96 481-12x"));
    }

    void laneFlowFoldsTexts()
    {
        test::TestHome home;
        mode_records::ChampSimPdfRecord record = champSimRecord(QStringLiteral("Baku"), 2);
        // The long dash is not ASCII; the lane flow has to turn it into a plain hyphen.
        record.competitionName = QStringLiteral("World Cup — Final");
        const QString path = home.filePath(QStringLiteral("lane.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(buildChampSimPdf(record, FieldPdfFlow::lane));
        // Closing flushes the bytes, which must be on disk before pdfToText opens the file by its
        // path.
        file.close();
        QVERIFY(test::pdfToText(path).contains(QStringLiteral("World Cup - Final")));
    }
};

// The test class is declared in this source file, so the moc output has to be included here for
// its Q_OBJECT code to be compiled.
TARVEX_TEST_MAIN(tst_FieldResultPdfs)
#include "tst_field_result_pdfs.moc"
