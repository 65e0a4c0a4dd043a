/*
 * Checks the PDF toolkit and the report blocks built on it by their results: tests build elements,
 * save a document and read the bytes back through PdfProbe, or call a helper and compare what it
 * returns. Stored pictures and clipping are checked on a PDF written to a temporary folder, by
 * listing its images or drawing its page. Tests that write downloads or a club's logo create a
 * TestHome first, so that their files land in it. Positions are in points and are mostly scaled by
 * 10 or 100 and rounded before comparing, which absorbs small differences in the written numbers.
 */
#include "reports/pdf_competition_blocks.h"
#include "pdf/pdf_files.h"
#include "pdf/pdf_pages.h"
#include "pdf/pdf_table.h"

#include "platform/paths.h"

#include <QBuffer>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "tests/support/log_capture.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex::reports;
using namespace tarvex::pdf;
using tarvex::competition::Competition;
using tarvex::competition::CompetitionLevel;
using tarvex::test::PdfProbe;

namespace
{

// End date, venue, organiser, officers and logo are left unset; each test fills in the ones it is
// about.
Competition springOpen()
{
    Competition c;
    c.id = QStringLiteral("c1");
    c.name = QStringLiteral("Spring Open");
    c.startDate = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
    c.level = CompetitionLevel::state;
    return c;
}

// The page takes the margins of its format, which is why tests built on this expect A4 text to
// start 56.69 points from the left.
QByteArray onePage(const PdfElementPtr& element, const PdfPageFormat& format = PdfPageFormat::a4())
{
    PdfDocument document;
    addPdfPage(document, format, format.margins, element);
    return document.save();
}

QByteArray picturePng(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open before the image is saved through it into bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the format by name, so the same pixels can be handed over as PNG or as JPEG, which the
// document is expected to store differently.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture with detail in every row, so that a picture stored whole would be large.
QImage gradient(QSize size, bool transparentCorner)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The clear part is a quarter of the width by a quarter of the height: 50 by 25 pixels
            // of a 200 by 100 picture. All other pixels are opaque.
            const bool clear = transparentCorner && x < size.width() / 4 && y < size.height() / 4;
            image.setPixel(x, y, qRgba(x % 256, y % 256, (x + y) % 256, clear ? 0 : 255));
        }
    }
    return image;
}

// The image lines of pdfimages -list: type, width, height, colour, encoding and the stored share of
// the raw pixels in per cent.
QList<QStringList> imageRows(const QByteArray& pdf, QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("pictures.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    QList<QStringList> rows;
    const QStringList lines = tarvex::test::pdfImagesList(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column titles and the rule below them.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The fields are picked by position up to the sixteenth, so a shorter line is passed over,
        // not read out of range.
        if (f.size() >= 16) {
            rows.append({ f[2], f[3], f[4], f[5], f[8], f[15] });
        }
    }
    return rows;
}

// The /Filter of every image object in the file, in the order written.
QStringList imageFilters(const QByteArray& pdf)
{
    QStringList filters;
    // Matches a dictionary that is followed by the word stream and holds /Subtype /Image. The
    // lookahead before each character keeps a match from running past the end of one stream's
    // dictionary into the next one. The dot has to match line ends too, since a dictionary may be
    // spread over several lines.
    static const QRegularExpression image(
        QStringLiteral(R"(<<((?:(?!>>\s*stream).)*/Subtype\s*/Image(?:(?!>>\s*stream).)*)>>\s*stream)"),
        QRegularExpression::DotMatchesEverythingOption);
    // The filter may be a single name or an array; of an array the first name is taken.
    static const QRegularExpression filter(QStringLiteral(R"(/Filter\s*\[?\s*/(\w+))"));
    // Latin-1 turns each byte into exactly one character, so the binary data between the
    // dictionaries does not upset the search.
    for (auto it = image.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch found = filter.match(it.next().captured(1));
        // An image without a filter still gets an entry, so it shows up as a mismatch and does not
        // just shorten the list.
        filters.append(found.hasMatch() ? found.captured(1) : QStringLiteral("none"));
    }
    return filters;
}

const PdfTextStyle kBody { PdfFont::helvetica, 9.0, Qt::black };
// White, for titles on the dark header backgrounds of the table tests.
const PdfTextStyle kBold { PdfFont::helveticaBold, 9.0, Qt::white };

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the test of the same name, which then runs once per row. Because the class has Q_OBJECT and sits
// in a .cpp file, its moc output is included at the end.
class tst_PdfKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesA4PagesInTheStandardFontsUnembedded()
    {
        PdfDocument document;
        const PdfPageFormat portrait = PdfPageFormat::a4();
        addPdfPage(document, portrait, portrait.margins,
            pdfColumn({ pdfText(QStringLiteral("Body"), { PdfFont::helvetica, 10.0 }),
                pdfText(QStringLiteral("Bold"), { PdfFont::helveticaBold, 10.0 }),
                pdfText(QStringLiteral("Italic"), { PdfFont::helveticaOblique, 10.0 }) }));
        addPdfPage(document, portrait.landscape(), portrait.margins, pdfText(QStringLiteral("Wide"), kBody));
        const PdfProbe probe = PdfProbe::read(document.save());
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 2);
        // A4 is 595.28 by 841.89 points; scaled by 100 and rounded, sizes are compared to a
        // hundredth of a point.
        QCOMPARE(qRound(probe.pageSizes[0].width() * 100), 59528);
        QCOMPARE(qRound(probe.pageSizes[0].height() * 100), 84189);
        QCOMPARE(qRound(probe.pageSizes[1].width() * 100), 84189);
        // Helvetica is used on both pages and still expected only once.
        QCOMPARE(probe.baseFonts,
            QStringList({ QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold"),
                QStringLiteral("Helvetica-Oblique") }));
        QVERIFY(!probe.embedsFonts);
        // The format's 2 cm margins place the first line.
        const auto* body = probe.find(0, QStringLiteral("Body"));
        QVERIFY(body);
        // 2 cm are 2 / 2.54 * 72 = 56.69 points.
        QCOMPARE(qRound(body->x * 100), 5669);
        QCOMPARE(probe.find(0, QStringLiteral("Bold"))->font, QStringLiteral("Helvetica-Bold"));
        QCOMPARE(probe.find(0, QStringLiteral("Italic"))->font, QStringLiteral("Helvetica-Oblique"));
    }

    void themeKeepsTheOrientationAndNarrowsTheMargins()
    {
        const PdfPageTheme theme = pdfPageTheme(PdfPageFormat::a4().landscape());
        // The width is the long side of A4, so the theme must not turn the page back to portrait.
        QCOMPARE(theme.format.width, 841.89);
        QCOMPARE(theme.margins.left, 24.0);
        QCOMPARE(theme.margins.right, 24.0);
        QCOMPARE(theme.margins.top, 20.0);
        QCOMPARE(theme.margins.bottom, 20.0);
        QCOMPARE(theme.bold, PdfFont::helveticaBold);
        QCOMPARE(theme.italic, PdfFont::helveticaOblique);
    }

    void setsTextOfOtherScriptsInTheirEncodingOrAsQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("western") << QStringLiteral("Zoë – 10.4 · “Ünal” …")
                                 << QStringLiteral("Zoë – 10.4 · “Ünal” …");
        QTest::newRow("greek sum") << QStringLiteral("Σ") << QStringLiteral("Σ");
        QTest::newRow("no single-byte encoding") << QStringLiteral("射击 A") << QStringLiteral("?? A");
    }
    void setsTextOfOtherScriptsInTheirEncodingOrAsQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const PdfProbe probe = PdfProbe::read(onePage(pdfText(text, kBody)));
        QCOMPARE(probe.texts(0), QStringList { shown });
    }

    void wrapsLongTextAndKeepsToItsLineLimit()
    {
        const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa");
        PdfDocument document;
        const QStringList lines = wrapPdfText(document, words, kBody, 60.0);
        // Makes sure that 60 points really force breaks, as the checks below would otherwise prove
        // little.
        QVERIFY(lines.size() > 2);
        // A break drops just the one blank it falls on, so joining the lines with blanks gives the
        // text back.
        QCOMPARE(lines.join(QLatin1Char(' ')), words);
        for (const QString& line : lines) {
            QVERIFY(document.textWidth(line, kBody) <= 60.0);
        }
        // The box is as wide as the wrapping above. With a limit of one line the page must show
        // the first wrapped line and nothing else, not even a mark where the text was cut.
        PdfBoxStyle narrow;
        narrow.width = 60.0;
        const PdfProbe probe
            = PdfProbe::read(onePage(pdfBox(pdfText(words, kBody, PdfTextAlign::left, 1), narrow)));
        QCOMPARE(probe.texts(0), QStringList { lines.first() });
    }

    void clipsToARoundedFrame()
    {
        // A black picture clipped to a frame with round corners: the corner itself stays paper.
        PdfDocument document;
        PdfCanvas page = document.addPage(QSizeF(200, 200));
        page.clipTo(QRectF(50, 50, 100, 100), 20.0);
        QVERIFY(page.drawImage(picturePng(Qt::black, QSize(100, 100)), QRectF(50, 50, 100, 100)));
        page.restore();
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("clip.pdf")));
        const QByteArray bytes = document.save();
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        // At 72 dots per inch a pixel is one point, so the pixels below can be read as places on
        // the page.
        const QImage drawn = tarvex::test::drawnPdfPage(file.fileName(), 0, 72);
        QVERIFY(!drawn.isNull());
        // The arc of this corner has its centre at (70, 70) and a radius of 20. The middle of the
        // pixel, (52.5, 52.5), is about 24.7 away from it and so lies outside the frame. The
        // opposite corner mirrors this.
        QVERIFY(qGray(drawn.pixel(52, 52)) > 200);
        QVERIFY(qGray(drawn.pixel(147, 147)) > 200);
        QVERIFY(qGray(drawn.pixel(100, 100)) < 60);
        // Just inside the left edge at half height, where the frame is straight: only the corners
        // may be cut away.
        QVERIFY(qGray(drawn.pixel(52, 100)) < 60);
    }

    void keepsTheBlanksThatOpenAParagraph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("gap after the text beside it") << QStringLiteral("  3x") << QStringList { "  3x" };
        QTest::newRow("inner gap") << QStringLiteral("a  b") << QStringList { "a  b" };
        QTest::newRow("each paragraph") << QStringLiteral("  one\n  two") << QStringList { "  one", "  two" };
        // Where a line breaks, the one blank it breaks at goes.
        QTest::newRow("wrapped line")
            << QStringLiteral("  alpha beta gamma delta") << QStringList { "  alpha beta", "gamma delta" };
    }
    void keepsTheBlanksThatOpenAParagraph()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        PdfDocument document;
        // The wider of the two expected lines, with one point of slack against rounding.
        const double width = std::max(document.textWidth(QStringLiteral("  alpha beta"), kBody),
                                 document.textWidth(QStringLiteral("gamma delta"), kBody))
            + 1.0;
        // If the third word still fitted on the first line, the row that is meant to wrap would
        // not break where it expects.
        QVERIFY(document.textWidth(QStringLiteral("  alpha beta gamma"), kBody) > width);
        QCOMPARE(wrapPdfText(document, text, kBody, width), lines);
        // Drawn, the first line keeps its opening blanks.
        const PdfProbe probe = PdfProbe::read(onePage(pdfText(text, kBody)));
        QCOMPARE(probe.texts(0).first(), text.split(QLatin1Char('\n')).first());
    }

    void headerBlockShowsTheLinesThatApply_data()
    {
        // The values of a row must have exactly the column's type, so the rows spell out the
        // optional and do not pass a bare date or std::nullopt.
        QTest::addColumn<std::optional<QDateTime>>("end");
        QTest::addColumn<QString>("venue");
        QTest::addColumn<QString>("organiser");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("lines");
        const QDateTime start(QDate(2026, 3, 5), QTime(9, 0));
        QTest::newRow("one day, nothing else")
            << std::optional<QDateTime>() << QString() << QString() << QString()
            << QStringList { "Spring Open", "05 Mar 2026  ·  Level: State" };
        // An end date is shown as soon as there is one, even if it is the day of the start;
        // without one a single date appears.
        QTest::newRow("end equals start")
            << std::optional<QDateTime>(start) << QStringLiteral("City Range") << QString() << QString()
            << QStringList { "Spring Open", "City Range", "05 Mar 2026 – 05 Mar 2026  ·  Level: State" };
        QTest::newRow("organiser without phone")
            << std::optional<QDateTime>(start.addDays(2)) << QString() << QStringLiteral("Rifle Club")
            << QString()
            << QStringList { "Spring Open", "05 Mar 2026 – 07 Mar 2026  ·  Level: State",
                   "Organized by Rifle Club" };
        QTest::newRow("organiser and phone") << std::optional<QDateTime>() << QString()
                                             << QStringLiteral("Rifle Club") << QStringLiteral("+1 555 0100")
                                             << QStringList { "Spring Open", "05 Mar 2026  ·  Level: State",
                                                    "Organized by Rifle Club  ·  +1 555 0100" };
        // The phone number is part of the organiser's line and is left out with it.
        QTest::newRow("phone without organiser")
            << std::optional<QDateTime>() << QString() << QString() << QStringLiteral("+1 555 0100")
            << QStringList { "Spring Open", "05 Mar 2026  ·  Level: State" };
    }
    void headerBlockShowsTheLinesThatApply()
    {
        QFETCH(std::optional<QDateTime>, end);
        QFETCH(QString, venue);
        QFETCH(QString, organiser);
        QFETCH(QString, phone);
        QFETCH(QStringList, lines);
        Competition c = springOpen();
        c.endDate = end;
        c.venue = venue;
        c.organizerName = organiser;
        c.organizerPhone = phone;
        const PdfProbe probe = PdfProbe::read(onePage(competitionPdfHeaderBlock(c, std::nullopt)));
        QCOMPARE(probe.texts(0), lines);
        QCOMPARE(probe.find(0, QStringLiteral("Spring Open"))->font, QStringLiteral("Helvetica-Bold"));
        QCOMPARE(probe.find(0, QStringLiteral("Spring Open"))->size, 14.0);
        // Whichever line comes last in this row, it is set smaller than the name.
        QCOMPARE(probe.find(0, lines.last())->size, 9.0);
        // No logo was passed, so the block must not bring in a picture of its own.
        QCOMPARE(probe.imageCount, 0);
    }

    void headerBlockPlacesTheLogoBeforeTheText()
    {
        // The logo is twice as wide as it is high, yet the name is expected after the full width
        // of its box: 56.69 + 56 + 12 = 124.69 points.
        const PdfProbe probe = PdfProbe::read(
            onePage(competitionPdfHeaderBlock(springOpen(), picturePng(Qt::red, { 40, 20 }))));
        QVERIFY(probe.imageCount >= 1);
        // 56 point logo box and 12 point gap after the 2 cm margin.
        QCOMPARE(qRound(probe.find(0, QStringLiteral("Spring Open"))->x * 100), 5669 + 5600 + 1200);
    }

    void headerLogoFallsBackToTheProductLogo()
    {
        tarvex::test::TestHome home;
        // Without a logo path the competition gets the product's logo, kept here to compare the
        // fallbacks below with.
        const QByteArray product = *buildPdfHeader(springOpen());
        QVERIFY(product.startsWith("\x89PNG"));

        Competition own = springOpen();
        own.logoPath = home.filePath(QStringLiteral("club.png"));
        const QByteArray clubLogo = picturePng(Qt::blue, { 8, 8 });
        QFile file(*own.logoPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(clubLogo);
        file.close();
        // Compared byte for byte: the club's file has to come back as it was stored, not encoded
        // again.
        QCOMPARE(*buildPdfHeader(own), clubLogo);

        // Created after the successful lookups, so that it covers just the two that fall back.
        tarvex::test::LogCapture log;
        QVERIFY(QFile::remove(*own.logoPath));
        QCOMPARE(*buildPdfHeader(own), product);
        // A missing file falls back without a message; a path that exists but cannot be read is to
        // be logged.
        QVERIFY(!log.contains(QStringLiteral("[PdfHeaderBuilder]")));

        // A folder exists but cannot be read as a file.
        own.logoPath = home.path();
        QCOMPARE(*buildPdfHeader(own), product);
        QVERIFY(log.contains(
            QStringLiteral("[PdfHeaderBuilder] Could not load competition logo at ") + home.path()));
    }

    void loadsTheProductLogos()
    {
        // The transparent logo is bundled; the framed one is optional and its absence is no error.
        pdfLogoAsset();
        QVERIFY(pdfLogoPicture().has_value());
        QVERIFY(!pdfLogoPicture()->isNull());
        const std::optional<QImage> framed = loadLogoAsset();
        QVERIFY(!framed || framed->width() == 512);
    }

    void footerCutsLongNameLists_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("shown");
        // "Name00, Name01, ..." is 8 characters per name after the first one's 6.
        const auto names = [](int count, int extra) {
            QStringList list;
            for (int i = 0; i < count; ++i) {
                list.append(QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0')));
            }
            list.last() += QString(extra, QLatin1Char('x'));
            return list;
        };
        const QStringList ninety = names(11, 4);
        const QStringList ninetyOne = names(11, 5);
        // Guards the arithmetic, as both rows below depend on this list being exactly 90
        // characters long.
        QCOMPARE(ninety.join(QStringLiteral(", ")).size(), 90);
        QTest::newRow("90 whole") << ninety << ninety.join(QStringLiteral(", "));
        // 91 characters are cut to the first 89 plus an ellipsis, which makes 90 again.
        QTest::newRow("91 cut") << ninetyOne << ninetyOne.join(QStringLiteral(", ")).left(89) + QChar(0x2026);
        QTest::newRow("none") << QStringList {} << QStringLiteral("—");
    }
    void footerCutsLongNameLists()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, shown);
        QCOMPARE(pdfFooterNames(names), shown);
    }

    void footerNumbersEveryPage()
    {
        Competition c = springOpen();
        c.rangeOfficers = QStringList { QStringLiteral("Ann"), QStringLiteral("Bo") };
        PdfDocument document;
        PdfMultiPage run;
        run.format = PdfPageFormat::a4();
        run.margins = pdfPageTheme(run.format).margins;
        // The clock is passed in as a function, so the footer shows a fixed 14:07 and not the
        // moment the test runs.
        run.footer = pdfPageFooter(c, [] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7)); });
        for (int i = 0; i < 120; ++i) {
            run.body.append(pdfText(QStringLiteral("Line %1").arg(i), kBody));
        }
        QCOMPARE(addPdfMultiPage(document, run), 2);
        const PdfProbe probe = PdfProbe::read(document.save());
        QCOMPARE(probe.pageCount(), 2);
        for (int page = 0; page < 2; ++page) {
            // The first page already names the total of 2, so a footer can only be completed once
            // the whole run has been laid out.
            const QString generated
                = QStringLiteral("Generated 05 Mar 2026, 14:07   ·   Page %1 of 2").arg(page + 1);
            const auto* line = probe.find(page, generated);
            QVERIFY2(line, qPrintable(probe.texts(page).join(QLatin1Char('|'))));
            QCOMPARE(line->font, QStringLiteral("Helvetica-Oblique"));
            QCOMPARE(line->size, 7.0);
            // No jury is set, which shows as a dash, while the officers are joined with commas.
            QVERIFY(probe.find(page, QStringLiteral("ROs: Ann, Bo   ·   Jury: —")));
            QVERIFY(!probe.containing(QStringLiteral("Generated by Tarvex Pro")).isEmpty());
            // Nothing of the body runs into the footer.
            for (const auto& text : probe.pages[page]) {
                if (text.text.startsWith(QStringLiteral("Line"))) {
                    // y grows towards the foot of the page, so a body line has to lie more than 20
                    // points above this footer line.
                    QVERIFY(text.y < line->y - 20);
                }
            }
        }
        // No line is lost or set twice at the page break.
        QCOMPARE(probe.containing(QStringLiteral("Line ")).size(), 120);
    }

    // Filler lines fill the page to `free` lines from its foot; then the kept elements (one line
    // each), and a column of `follower` lines they are kept with.
    void keptElementsStartThePageOfWhatFollowsThem_data()
    {
        // The kept elements stay on page 0 when kept plus the smaller of following and follower is
        // at most free; pages are counted from 0. Two kept elements and two following lines need 4
        // lines: with 3 free they all move to page 1, with 4 they stay.
        QTest::addColumn<int>("free");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("following");
        QTest::addColumn<int>("follower");
        QTest::addColumn<int>("keptPage");
        QTest::newRow("the heading and two lines fit") << 3 << 1 << 2 << 10 << 0;
        QTest::newRow("only one line would follow") << 2 << 1 << 2 << 10 << 1;
        QTest::newRow("two kept in a row go together") << 3 << 2 << 2 << 10 << 1;
        QTest::newRow("two kept and two lines fit") << 4 << 2 << 2 << 10 << 0;
        // Five lines are asked for but the follower has only one, so 1 + 1 = 2 free lines are
        // enough.
        QTest::newRow("a short follower is wanted whole") << 2 << 1 << 5 << 1 << 0;
        QTest::newRow("a short follower that does not fit") << 1 << 1 << 5 << 1 << 1;
        // The filler takes the whole page, so the heading opens page 1 and must not be pushed on
        // once more.
        QTest::newRow("at the top of a page it stays") << 0 << 1 << 2 << 10 << 1;
    }

    void keptElementsStartThePageOfWhatFollowsThem()
    {
        QFETCH(int, free);
        QFETCH(int, kept);
        QFETCH(int, following);
        QFETCH(int, follower);
        QFETCH(int, keptPage);
        const double line = PdfDocument::lineHeight(kBody);
        PdfMultiPage run;
        run.margins = PdfEdgeInsets::all(28.0);
        // Has to come to the number of lines the page run itself fits, because the filler is
        // counted from it. The 1e-9 keeps a quotient that should be whole, but came out a hair
        // below, from losing a line.
        const int perPage = int(std::floor((run.format.height - run.margins.vertical()) / line + 1e-9));
        for (int i = 0; i < perPage - free; ++i) {
            run.body.append(pdfText(QStringLiteral("Filler %1").arg(i), kBody));
        }
        for (int i = 0; i < kept; ++i) {
            // The lines wanted after the element are passed as a height, hence the factor.
            run.body.append(pdfKeepWithNext(pdfText(QStringLiteral("Heading %1").arg(i), kBody), following * line));
        }
        QList<PdfElementPtr> lines;
        for (int i = 0; i < follower; ++i) {
            lines.append(pdfText(QStringLiteral("Follow %1").arg(i), kBody));
        }
        run.body.append(pdfColumn(lines));
        PdfDocument document;
        addPdfMultiPage(document, run);
        const PdfProbe probe = PdfProbe::read(document.save());
        // Gives the first page that shows the text, or -1 if none does, which equals no expected
        // page.
        const auto pageOf = [&probe](const QString& text) {
            for (int page = 0; page < probe.pageCount(); ++page) {
                if (probe.find(page, text) != nullptr) {
                    return page;
                }
            }
            return -1;
        };
        // Confirms that the run starts on page 0, so the page numbers below mean what the rows
        // say.
        QCOMPARE(pageOf(QStringLiteral("Filler 0")), 0);
        for (int i = 0; i < kept; ++i) {
            QCOMPARE(pageOf(QStringLiteral("Heading %1").arg(i)), keptPage);
        }
        QCOMPARE(pageOf(QStringLiteral("Follow 0")), keptPage);
        // The follower may run on to the next page, but each of its lines has to appear once.
        QCOMPARE(probe.containing(QStringLiteral("Follow ")).size(), follower);
        QCOMPARE(probe.containing(QStringLiteral("Filler ")).size(), perPage - free);
    }

    void tableRepeatsItsHeaderOnEveryPage()
    {
        std::vector<std::vector<PdfCell>> rows;
        // The rows carry 10 points of padding each, 800 points in all before any text is counted,
        // so the table is expected to need a second page.
        for (int i = 1; i <= 80; ++i) {
            rows.push_back({ QString::number(i), QStringLiteral("Shooter %1").arg(i) });
        }
        QList<int> decoratedRows;
        PdfTableOptions options;
        // Called for each cell painted; noting column 0 alone leaves one entry per row. The list
        // is captured by reference, which holds because the table is painted within this function.
        // An empty answer leaves the cell undecorated.
        options.cellDecoration
            = [&decoratedRows](int column, const PdfCell&, int row) -> std::optional<PdfCellDecoration> {
            if (column == 0) {
                decoratedRows.append(row);
            }
            return std::nullopt;
        };
        PdfDocument document;
        PdfMultiPage run;
        run.margins = PdfEdgeInsets::all(28.0);
        run.body = { buildPdfTable(
            { QStringLiteral("No"), QStringLiteral("Name") }, rows, kBody, kBold, Qt::darkGray, options) };
        const int pages = addPdfMultiPage(document, run);
        QVERIFY(pages >= 2);
        const PdfProbe probe = PdfProbe::read(document.save());
        int total = 0;
        for (int page = 0; page < pages; ++page) {
            // The header is painted before the rows, so its titles are the first texts on each
            // page. value() gives an empty text where a page has too few, so the comparison fails
            // in the normal way.
            QCOMPARE(probe.texts(page).value(0), QStringLiteral("No"));
            QCOMPARE(probe.texts(page).value(1), QStringLiteral("Name"));
            total += static_cast<int>(probe.containing(QStringLiteral("Shooter ")).size() > 0);
        }
        QCOMPARE(probe.containing(QStringLiteral("Shooter ")).size(), 80);
        // Row numbers run on across pages and are asked once per row drawn.
        QCOMPARE(decoratedRows.last(), 80);
        QVERIFY(decoratedRows.contains(1));
        QVERIFY(total >= 2);
    }

    // Pictures are stored compressed (a JPEG as it is), with a soft mask only where some pixel is not
    // opaque, and with no more than three pixels to the point of the place they are shown in; the
    // page's text stays where a reader finds it.
    void storesPicturesCompressedAtTheSizeShown_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("filters");
        const QStringList flate { QStringLiteral("FlateDecode") };
        // Three pixels to the point allow 300 by 225 in a place of 100 by 75 points, so the 1200
        // by 900 pixels are reduced.
        QTest::newRow("opaque, painted larger than shown")
            << encoded(gradient({ 1200, 900 }, false), "PNG") << QSizeF(100, 75)
            << QStringList { QStringLiteral("image 300x225 rgb image") } << flate;
        // 600 by 300 pixels would be allowed here, so the picture keeps its size. The mask is an
        // image object of its own, hence two listed images and two filters.
        QTest::newRow("transparent corner, shown at its size")
            << encoded(gradient({ 200, 100 }, true), "PNG") << QSizeF(200, 100)
            << QStringList { QStringLiteral("image 200x100 rgb image"),
                   QStringLiteral("smask 200x100 gray image") }
            << flate + flate;
        // A picture below the limit is not enlarged: 40 by 20 pixels stay, though 1200 by 600
        // would be allowed.
        QTest::newRow("small, shown larger")
            << encoded(gradient({ 40, 20 }, false), "PNG") << QSizeF(400, 200)
            << QStringList { QStringLiteral("image 40x20 rgb image") } << flate;
        // DCTDecode is the PDF filter for JPEG data, so the picture must not have been unpacked
        // and stored another way.
        QTest::newRow("photo as JPEG") << encoded(gradient({ 400, 300 }, false), "JPEG") << QSizeF(400, 300)
                                       << QStringList { QStringLiteral("image 400x300 rgb jpeg") }
                                       << QStringList { QStringLiteral("DCTDecode") };
    }

    void storesPicturesCompressedAtTheSizeShown()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QSizeF, shown);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, filters);
        PdfDocument document;
        PdfCanvas canvas = document.addPage({ 595.28, 841.89 });
        QVERIFY(canvas.drawImage(picture, QRectF(QPointF(40, 40), shown)));
        // The same picture again at the same size is stored once.
        QVERIFY(canvas.drawImage(picture, QRectF(QPointF(40, 400), shown)));
        canvas.drawText(QStringLiteral("Caption"), kBody, { 40, 20 });
        const QByteArray pdf = document.save();

        QTemporaryDir dir;
        QStringList described;
        for (const QStringList& row : imageRows(pdf, dir)) {
            // Stored compressed: a share of the raw pixels.
            QVERIFY2(row[5].endsWith(QLatin1Char('%')) && row[5].chopped(1).toDouble() < 100.0,
                qPrintable(row.join(QLatin1Char(' '))));
            described.append(QStringLiteral("%1 %2x%3 %4 %5").arg(row[0], row[1], row[2], row[3], row[4]));
        }
        // Both draws show the one stored picture (pdfimages lists it, and its mask, at each draw).
        QCOMPARE(described, expected + expected);
        // Counts the image objects in the file itself, where a picture drawn twice has to appear
        // once, unlike in the listing.
        QCOMPARE(imageFilters(pdf), filters);
        QVERIFY(PdfProbe::read(pdf).find(0, QStringLiteral("Caption")));
        QVERIFY(tarvex::test::pdfToText(dir.filePath(QStringLiteral("pictures.pdf")))
                    .contains(QStringLiteral("Caption")));
    }

    void tableSharesWidthAndAlignsCells()
    {
        PdfTableOptions options;
        options.columnWidths = { { 0, PdfColumnWidth::fixed(100.0) }, { 1, PdfColumnWidth::flex(3.0) },
            { 2, PdfColumnWidth::flex(1.0) } };
        options.columnAlignments = { { 1, PdfAlignment::center() }, { 2, PdfAlignment::centerRight() } };
        options.cellTextStyle = [](int column, const PdfCell& cell, int row) -> std::optional<PdfTextStyle> {
            // The row number counts data rows from 1, so 2 is the second row and the header is not
            // counted. std::get would throw for a cell that holds an element; all cells here are
            // texts.
            if (column == 0 && row == 2 && std::get<QString>(cell) == QLatin1String("b")) {
                return PdfTextStyle { PdfFont::helveticaBold, 9.0, Qt::red };
            }
            return std::nullopt;
        };
        const auto table = buildPdfTable({ QStringLiteral("H0"), QStringLiteral("H1"), QStringLiteral("H2") },
            { { QStringLiteral("a"), QStringLiteral("mid"), QStringLiteral("r") },
                { QStringLiteral("b"), QStringLiteral("mid"), QStringLiteral("r") } },
            kBody, kBold, Qt::black, options);
        // 400 points of table: 100 fixed, then 225 and 75.
        PdfBoxStyle frame;
        frame.width = 400.0;
        const PdfProbe probe = PdfProbe::read(onePage(pdfBox(table, frame)));
        PdfDocument measure;
        const double left = 56.69;
        const auto* a = probe.find(0, QStringLiteral("a"));
        // Column 0 has no alignment entry, so its text starts at the left edge of the cell plus
        // the padding of 5: 56.69 + 5 = 61.69.
        QCOMPARE(qRound(a->x * 10), qRound((left + 5.0) * 10));
        const auto* mid = probe.find(0, QStringLiteral("mid"));
        const double midWidth = measure.textWidth(QStringLiteral("mid"), kBody);
        // Column 1 begins after the 100 fixed points and is 225 wide. The padding is equal on both
        // sides, so it drops out of the centring.
        QCOMPARE(qRound(mid->x * 10), qRound((left + 100.0 + (225.0 - midWidth) / 2.0) * 10));
        const auto* r = probe.find(0, QStringLiteral("r"));
        const double rWidth = measure.textWidth(QStringLiteral("r"), kBody);
        // The text has to end 5 points short of the table's right edge, which lies 400 points from
        // its left one.
        QCOMPARE(qRound(r->x * 10), qRound((left + 400.0 - 5.0 - rWidth) * 10));
        // The header cell of the right-aligned column follows the column; others are centred.
        const auto* h0 = probe.find(0, QStringLiteral("H0"));
        // Centred in its 100 points, the short title starts far beyond the left + 5 that
        // flush-left text would have.
        QVERIFY(h0->x > left + 30.0);
        QCOMPARE(probe.find(0, QStringLiteral("H0"))->font, QStringLiteral("Helvetica-Bold"));
        const auto* b = probe.find(0, QStringLiteral("b"));
        QCOMPARE(b->font, QStringLiteral("Helvetica-Bold"));
        QCOMPARE(b->colour, QColor(Qt::red));
        // The callback gave no answer for the first row, so it keeps the table's own cell style.
        QCOMPARE(a->font, QStringLiteral("Helvetica"));
    }

    void theHeaderRowTakesItsOwnInnerMargin()
    {
        // Four points more above and below the titles than the cells' five: the titles move four
        // points down, the rows eight, and the rows keep their own spacing.
        const auto place = [](std::optional<PdfEdgeInsets> header) {
            PdfTableOptions options;
            options.headerPadding = header;
            const auto table = buildPdfTable({ QStringLiteral("H0") },
                { { QStringLiteral("a") }, { QStringLiteral("b") } }, kBody, kBold, Qt::black, options);
            PdfBoxStyle frame;
            frame.width = 200.0;
            return PdfProbe::read(onePage(pdfBox(table, frame)));
        };
        const PdfProbe plain = place(std::nullopt);
        // 9 points above and below, but the usual 5 at the sides, so positions should change only
        // in height.
        const PdfProbe deeper = place(PdfEdgeInsets::symmetric(5.0, 9.0));
        const auto y = [](const PdfProbe& probe, const char* text) {
            return probe.find(0, QString::fromLatin1(text))->y;
        };
        // In tenths of a point: a title moves by the extra margin above it, 9 - 5 = 4 points,
        // while the rows below also get the extra margin under the titles, 8 points in all.
        QCOMPARE(qRound(std::abs(y(deeper, "H0") - y(plain, "H0")) * 10), 40);
        QCOMPARE(qRound(std::abs(y(deeper, "a") - y(plain, "a")) * 10), 80);
        QCOMPARE(qRound(std::abs(y(deeper, "b") - y(deeper, "a")) * 10),
            qRound(std::abs(y(plain, "b") - y(plain, "a")) * 10));
        QCOMPARE(qRound(deeper.find(0, QStringLiteral("a"))->x * 10), qRound(plain.find(0, QStringLiteral("a"))->x * 10));
    }

    void savesIntoDownloadsUnderAFreeName_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("free") << QStringList {} << "Report.pdf"
                              << "Report.pdf";
        // The first numbered name is taken as well, so the count goes on to 2.
        QTest::newRow("two taken") << QStringList { "Report.pdf", "Report (1).pdf" } << "Report.pdf"
                                   << "Report (2).pdf";
        // Without an ending the number goes after the whole name.
        QTest::newRow("no dot") << QStringList { "Report" } << "Report"
                                << "Report (1)";
        // A dot in first place does not count as the start of an ending, so the number is not put
        // in front of it.
        QTest::newRow("leading dot only") << QStringList { ".pdf" } << ".pdf"
                                          << ".pdf (1)";
    }
    void savesIntoDownloadsUnderAFreeName()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, written);
        // Has to come before the downloads folder is looked up, as that must resolve to a place
        // inside the test home.
        tarvex::test::TestHome home;
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Stops the test before it can write into a real downloads folder.
        QVERIFY(downloads.startsWith(home.path()));
        QVERIFY(QDir().mkpath(downloads));
        for (const QString& file : existing) {
            QFile old(downloads + QLatin1Char('/') + file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        tarvex::test::LogCapture log;
        const SavedFile saved = savePdfToDownloads("%PDF-1.3 new", name);
        QCOMPARE(saved.path, downloads + QLatin1Char('/') + written);
        // fileName stays the name that was asked for, even where path ends in a numbered one.
        QCOMPARE(saved.fileName, name);
        QVERIFY(log.contains(QStringLiteral("PDF saved to: ") + saved.path));
        QFile file(saved.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-1.3 new"));
        // The files that held the taken names must keep their old content.
        for (const QString& old : existing) {
            QFile kept(downloads + QLatin1Char('/') + old);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("old"));
        }
    }

    void reportsAFailedSave()
    {
        tarvex::test::TestHome home;
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QVERIFY(QDir().mkpath(downloads + QStringLiteral("/Report.pdf")));
        // The free name is a folder's name plus " (1)"; make that a folder too, so the write fails.
        QVERIFY(QDir().mkpath(downloads + QStringLiteral("/sub")));
        // sub is created above but sub/none is not, so the target's folder is missing. The caller
        // has to learn this from an exception, not from a returned SavedFile.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, savePdfToDownloads("x", QStringLiteral("sub/none/Report.pdf")));
    }
};

TARVEX_TEST_MAIN(tst_PdfKit)
#include "tst_pdf_kit.moc"
