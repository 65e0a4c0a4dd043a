/*
 * Checks the contents of the shadow match document, along with two layout rules it shares with the
 * shadow finals document: the grey of the result box and the place of the footer. matchResult
 * supplies a pistol or rifle match with or without shots, and the builders turn a result into PDF
 * bytes. The tests parse those bytes with PdfProbe for text positions, or store them through
 * written for helpers that need a path. The box test does both: the probe says where to look, and
 * the drawn page gives the colour.
 */
#include "modes/records/documents/shadow_finals_pdf.h"
#include "modes/records/documents/shadow_match_pdf.h"
#include "modes/records/documents/tests/shadow_result_fixture.h"

#include "tests/support/pdf_contrast.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::mode_records;

// Lets the enum be a column type in a test table. The macro specialises a Qt template, so it has
// to stand outside the namespaces and ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(tarvex::mode_records::ShadowPdfFlow)

namespace
{

// Builds the match in one of two scorings. The totals carry the margins the tests expect: 583 -
// 580 = 3 for pistol and 624.3 - 621.9 = 2.4 for rifle. Without shots the two shot lists keep
// their default, which leads to the one-page document.
mode_records::ShadowMatchResult matchResult(bool integer, bool withShots)
{
    mode_records::ShadowMatchResult result;
    result.isIntegerScoring = integer;
    result.userTotal = integer ? 583 : 624.3;
    result.opponentTotal = integer ? 580 : 621.9;
    result.userWon = true;
    result.userInnerTens = integer ? 12 : 41;
    result.userName = QStringLiteral("Ines Kovac");
    result.userNation = QStringLiteral("CRO");
    result.opponent.name = QStringLiteral("Ann Lee");
    result.opponent.nation = QStringLiteral("USA");
    result.opponent.rank = 12;
    result.opponent.total = integer ? QStringLiteral("580-15x") : QStringLiteral("621.9-38x");
    result.opponentSeries = { 98, 97, 96, 97, 96, 96 };
    // The six rifle series add up to 624.3. The pistol list holds five values, so the sixth series
    // has shots but no value of its own.
    result.userSeries = integer ? QList<double> { 99, 98, 97, 96, 97 } : QList<double> { 104.1, 104.0, 103.9, 104.2, 104.3, 103.8 };
    result.eventName = integer ? QStringLiteral("10m Air Pistol") : QStringLiteral("10m Air Rifle");
    result.eventType = integer ? training::EventType::airPistol10m : training::EventType::airRifle10m;
    if (withShots) {
        // Sized up front, because the loop appends straight to user[i / 10], with indexes 0 to 5.
        mode_records::SeriesShots user(6);
        mode_records::SeriesShots opponent(6);
        for (int i = 0; i < 60; ++i) {
            training::Shot shot;
            shot.x = (i % 7) - 3;
            shot.y = (i % 5) - 2;
            shot.score = 10;
            shot.decimalScore = 10.2;
            // Marks 20 of the 60 shots. The first ten hold four of them (0, 3, 6, 9) and the last
            // ten hold three (51, 54, 57), and the expected texts "104.1-4x" and "0-3x" rest on
            // these counts.
            shot.isInnerTen = i % 3 == 0;
            user[i / 10].append(shot);
            opponent[i / 10].append(shot);
        }
        result.userShotsBySeries = user;
        result.opponentShotsBySeries = opponent;
    }
    return result;
}

// The file is closed, and so flushed, when it goes out of scope on return. The path is good while
// the caller's dir lives, as QTemporaryDir deletes its folder on destruction. A second call with
// the same dir overwrites doc.pdf.
QString written(const QByteArray& bytes, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

class tst_ShadowMatchPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsTheHeadToHead_data()
    {
        QTest::addColumn<ShadowPdfFlow>("flow");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("withShots");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("texts");
        // "0-3x" is the user's sixth series: 0 for the value missing from the list, and three
        // inner tens counted from its shots.
        QTest::newRow("desktop pistol") << ShadowPdfFlow::desktop << true << true << 4
                                        << QStringList { "583-12x", "Margin: 3 pts", "Rank #12", "0-3x", "WIN" };
        QTest::newRow("lane rifle") << ShadowPdfFlow::lane << false << true << 4
                                    << QStringList { "624.3-41x", "Margin: 2.4 pts", "104.1-4x" };
        // Without shots the three pages after the summary fall away.
        QTest::newRow("no shot lists") << ShadowPdfFlow::desktop << false << false << 1
                                       << QStringList { "624.3-41x", "Series Comparison" };
    }
    void buildsTheHeadToHead()
    {
        QFETCH(ShadowPdfFlow, flow);
        QFETCH(bool, integer);
        QFETCH(bool, withShots);
        QFETCH(int, pages);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        const QString path = written(buildShadowMatchPdf(matchResult(integer, withShots), flow), dir);
        QCOMPARE(tarvex::test::pdfPageCountOf(path), pages);
        // Takes the text of the first page alone, so the expected strings have to stand on the
        // summary.
        const QString text = tarvex::test::pdfToText(path, false, 1, 1);
        for (const QString& expected : texts) {
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        }
    }

    void theHeadToHeadBoxIsRuledInLightGrey_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::newRow("Vidovu Rizod")
            << buildShadowMatchPdf(matchResult(true, false), ShadowPdfFlow::desktop);
        QTest::newRow("Rizuro Vorize") << buildShadowFinalsPdf(
            fixtures::sampleShadowResult(1.4, QStringLiteral("Ann Lee")), ShadowPdfFlow::desktop);
    }
    void theHeadToHeadBoxIsRuledInLightGrey()
    {
        // Both race documents draw one result box: its 0.5 pt rule in the light grey #BDBDBD, where
        // one of them drew it in a darker mid grey.
        QFETCH(QByteArray, pdf);
        QTemporaryDir dir;
        const QString path = written(pdf, dir);
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(pdf);
        const tarvex::test::PdfTextRun* vs = probe.find(0, QStringLiteral("VS"));
        QVERIFY(vs != nullptr);
        // 288 dpi at 72 points to the inch makes 4 pixels a point, so the 0.5 pt rule is 2 pixels
        // wide. This scale and the resolution passed below have to change together.
        constexpr double kScale = 4.0;
        const QImage page = tarvex::test::drawnPdfPage(path, 0, 288);
        QVERIFY(!page.isNull());
        // The box's left side stands on the 40 pt margin, beside the "VS" line.
        const int y = qRound((vs->y - 3.0) * kScale);
        // Starts at white, so a missing rule fails the check. The scan reaches 6 pt to both sides
        // of the margin, from pixel 136 to 184.
        int darkest = 255;
        for (int x = qRound(34 * kScale); x <= qRound(46 * kScale); ++x) {
            darkest = std::min(darkest, qGray(page.pixel(x, y)));
        }
        // 0xBD is 189, so grey values from 173 to 205 pass, which leaves room for the smoothing of
        // the drawn edge.
        QVERIFY2(std::abs(darkest - 0xBD) <= 16, qPrintable(QString::number(darkest)));
    }

    void everyPageHasItsFooterAtTheFoot_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<int>("pages");
        QTest::newRow("Vidovu Rizod")
            << buildShadowMatchPdf(matchResult(true, true), ShadowPdfFlow::desktop) << 4;
        QTest::newRow("Rizuro Vorize, desktop") << buildShadowFinalsPdf(
            fixtures::sampleShadowResult(1.4, QStringLiteral("Ann Lee")), ShadowPdfFlow::desktop)
                                                << 5;
        QTest::newRow("Rizuro Vorize, lane") << buildShadowFinalsPdf(
            fixtures::sampleShadowResult(1.4, QStringLiteral("Ann Lee")), ShadowPdfFlow::lane)
                                             << 5;
    }
    void everyPageHasItsFooterAtTheFoot()
    {
        // The target pages ended their footer where their pictures did, a good way up the page; the
        // summary page already pushed it down to the bottom margin.
        QFETCH(QByteArray, pdf);
        QFETCH(int, pages);
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(pdf);
        // Ends the test on a wrong count, before the loop uses the expected number to index the
        // probe's pages.
        QCOMPARE(probe.pageCount(), pages);
        // Positions grow down the page: at a height of 595.28 pt the baseline has to lie beyond
        // 543.28.
        for (int page = 0; page < pages; ++page) {
            const tarvex::test::PdfTextRun* foot = nullptr;
            for (const tarvex::test::PdfTextRun& run : probe.pages[page]) {
                if (run.text.startsWith(QStringLiteral("Generated by Tarvex  "))) {
                    foot = &run;
                }
            }
            QVERIFY2(foot != nullptr, qPrintable(QString::number(page + 1)));
            // Its baseline within a line of the 40 pt bottom margin.
            QVERIFY2(foot->y > probe.pageSizes[page].height() - 40.0 - 12.0,
                qPrintable(QStringLiteral("page %1 at %2").arg(page + 1).arg(foot->y)));
        }
    }

    void namesTheFileAfterTheAthlete()
    {
        // The blank in the opponent's name becomes an underscore; the match needs no shots for
        // this.
        QCOMPARE(shadowMatchPdfFileName(matchResult(true, false)), QStringLiteral("ShadowMatch_vs_Ann_Lee.pdf"));
    }
};

TARVEX_TEST_MAIN(tst_ShadowMatchPdf)
#include "tst_shadow_match_pdf.moc"
