/*
 * Checks the scoresheet and standings PDFs of a simulated 10m final, from single rules such as
 * slot kinds, labels, medal colours and file names up to finished pages. The helpers build an
 * event, seats and shots with predictable numbers; the table-driven tests hand these to
 * AcademyFinalsPdfService and compare its answers with values worked out by hand. Page tests read
 * the PDF bytes back through PdfProbe, or question a file on disk with the pdf helpers. Tests that
 * let the service write a document create a TestHome before calling it. The class has no data
 * members, so the tests share no state and can run in any order.
 */
#include "modes/range_simulation/documents/academy_finals_pdf_service.h"

#include "platform/paths.h"
#include "shell/readable_ink.h"
#include "tests/support/log_capture.h"
#include "tests/support/pdf_contrast.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include "tests/support/test_runner.h"

using namespace tarvex;
using simulation::AcademyFinalsPdfService;
using simulation::SeatKind;
using simulation::TxFinalsSeat;
using simulation::TxFinalsShotRowKind;
using simulation::TxFinalsStanding;

namespace
{

// n shots whose decimals are 10.1, 10.2, ... so a slot shows which shot it holds.
QList<training::Shot> numberedShots(int n)
{
    QList<training::Shot> shots;
    for (int i = 0; i < n; ++i) {
        training::Shot shot;
        // The decimals repeat after nine shots: i = 0 gives 10.1, i = 8 gives 10.9 and i = 9 is
        // back at 10.1. The x below keeps growing by 0.25, so shots 1 and 10 still differ, at 0
        // and 2.25.
        shot.decimalScore = 10.0 + 0.1 * ((i % 9) + 1);
        shot.score = 10;
        shot.x = 0.25 * i;
        shot.y = -0.5;
        shots.append(shot);
    }
    return shots;
}

// Adds the decimals of the first count shots, or of as many as exist when the list is shorter.
// Callers can therefore pass the number of shots due without checking how many were fired; an
// empty list gives 0.0.
double sumOf(const QList<training::Shot>& shots, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count && i < shots.size(); ++i) {
        sum += shots[i].decimalScore;
    }
    return sum;
}

// The id holds a space, a slash and a hyphen on purpose for the file name tests, which expect an
// underscore in place of each. Those tests and the title checks spell these values out, so a
// change here has to be carried into their expected strings.
simulation::AcademyCatalogEvent finalEvent(const QString& code = QStringLiteral("AP60"))
{
    simulation::AcademyCatalogEvent event;
    event.id = QStringLiteral("wc 2024/ap-m");
    event.competitionName = QStringLiteral("World Cup");
    event.eventName = QStringLiteral("10m Air Pistol Men");
    event.subEventName = QStringLiteral("Final");
    event.city = QStringLiteral("Cairo");
    event.country = QStringLiteral("EGY");
    event.date = QStringLiteral("2024-02-20");
    event.eventCode = code;
    event.isFinal = true;
    return event;
}

// The nation is optional because its absence shows on the page: the scoresheet line reads "IND  ·
// Lane 3" with one and "Lane 3" without. The start rank is 8 for every seat built here, so it
// can't tell two seats apart.
TxFinalsSeat seatOf(int lane, SeatKind kind, const QString& name, const QString& nation = {})
{
    return TxFinalsSeat { .lane = lane, .kind = kind, .name = name, .nation = nation, .startRank = 8 };
}

// Eight seats: real lanes 3 and 4, ghosts on 5 to 10; placed from the given rank down to 8 in
// lane order from the end, the rest still in.
QList<TxFinalsStanding> standingsOf(bool complete)
{
    QList<TxFinalsStanding> standings;
    for (int lane = 3; lane <= 10; ++lane) {
        const SeatKind kind = lane <= 4 ? SeatKind::real : SeatKind::ghost;
        const QString name = lane <= 4 ? QStringLiteral("Real %1").arg(lane) : QStringLiteral("Ghost %1").arg(lane);
        // Totals fall as lanes rise, so lane 3 has 247.0 and rank 1 while lane 10 has 240.0 and
        // rank 8. The list is thus in rank order already, which standingsDocument() relies on when
        // it looks for the names.
        TxFinalsStanding standing { .seat = seatOf(lane, kind, name, lane <= 4 ? QString() : QStringLiteral("NOR")),
            .total = 250.0 - lane,
            .rank = lane - 2 };
        // In a finished final the final rank equals the live rank, and places 3 to 8 count as
        // eliminated while the top two do not. Otherwise finalRank stays unset for all eight
        // seats.
        if (complete) {
            standing.finalRank = lane - 2;
            standing.eliminated = lane - 2 > 2;
        }
        standings.append(standing);
    }
    return standings;
}

// Counts runs that match the text as a whole. That matters for "-": the hyphen in "11-12" or in a
// title is part of a longer run and isn't counted, so the result is the number of cells holding
// just a dash.
int runsEqualTo(const test::PdfProbe& probe, int page, const QString& text)
{
    int count = 0;
    for (const QString& run : probe.texts(page)) {
        count += run == text ? 1 : 0;
    }
    return count;
}

} // namespace

class TstAcademyFinalsPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slotsFollowTheFinalPlace_data()
    {
        // The three counts of a row add up to 24. Places 8 up to 3 are due 12, 14, 16, 18, 20 and
        // 22 shots, and the top two are due 24. So 5th with 16 shots has 16 fired, 18 - 16 = 2 not
        // fired and 24 - 18 = 6 beyond.
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("fired");
        QTest::addColumn<int>("dnf");
        QTest::addColumn<int>("beyond");
        QTest::newRow("8th with 12 shots") << 8 << 12 << 12 << 0 << 12;
        QTest::newRow("gold with 22 shots") << 1 << 22 << 22 << 2 << 0;
        QTest::newRow("silver with 24") << 2 << 24 << 24 << 0 << 0;
        QTest::newRow("bronze with none") << 3 << 0 << 0 << 22 << 2;
        QTest::newRow("4th with 20") << 4 << 20 << 20 << 0 << 4;
        QTest::newRow("5th with 16 of 18") << 5 << 16 << 16 << 2 << 6;
        QTest::newRow("6th with 16") << 6 << 16 << 16 << 0 << 8;
        QTest::newRow("7th with 14") << 7 << 14 << 14 << 0 << 10;
        // More shots than due are cut off, not added as rows: of 26 given, the first 24 fill the
        // slots.
        QTest::newRow("gold with 26 keeps 24") << 1 << 26 << 24 << 0 << 0;
        // A place outside 1 to 8 falls back to the full 24, so 10 shots leave 14 slots not fired
        // and none beyond.
        QTest::newRow("place 0 is due 24") << 0 << 10 << 10 << 14 << 0;
        QTest::newRow("place 9 is due 24") << 9 << 24 << 24 << 0 << 0;
    }

    // Runs shotsDueFor() and finalsShotSlots() together, as the place matters to the slots only
    // through the number of shots due. The row count has to be 24 whatever was fired, since the
    // loop takes its length from the result and a short list would otherwise go unnoticed.
    void slotsFollowTheFinalPlace()
    {
        QFETCH(int, place);
        QFETCH(int, shots);
        QFETCH(int, fired);
        QFETCH(int, dnf);
        QFETCH(int, beyond);
        const QList<training::Shot> given = numberedShots(shots);
        const QList<simulation::TxFinalsShotRow> rows
            = AcademyFinalsPdfService::finalsShotSlots(AcademyFinalsPdfService::shotsDueFor(place), given);
        QCOMPARE(rows.size(), 24);
        for (int i = 0; i < rows.size(); ++i) {
            const simulation::TxFinalsShotRow& row = rows[i];
            QCOMPARE(row.shotNo, i + 1);
            // Fired first, then not fired, then beyond: the kind follows the shot number alone.
            const TxFinalsShotRowKind expected = i < fired ? TxFinalsShotRowKind::fired
                : i < fired + dnf                          ? TxFinalsShotRowKind::dnf
                                                           : TxFinalsShotRowKind::beyond;
            QCOMPARE(row.kind, expected);
            QCOMPARE(row.shot.has_value(), expected == TxFinalsShotRowKind::fired);
            // Reading given[i] is in range here because a filled slot has been checked to be a
            // fired one, and the fired column is never larger than the shots column.
            if (row.shot) {
                QCOMPARE(*row.shot, given[i]);
            }
        }
        // Checks the data row itself: with a sum other than 24, the expected kinds above would not
        // describe a whole sheet.
        QCOMPARE(fired + dnf + beyond, 24);
    }

    // The first ten shots form two series of five, S1 and S2; from shot 11 on the label names a
    // pair that starts at an odd number. The rows sit on both sides of the borders: 5 is still S1,
    // 6 is S2, 10 is still S2 and 11 opens 11-12.
    void chunkLabels_data()
    {
        QTest::addColumn<int>("shot");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << "S1";
        QTest::newRow("5") << 5 << "S1";
        QTest::newRow("6") << 6 << "S2";
        QTest::newRow("10") << 10 << "S2";
        QTest::newRow("11") << 11 << "11-12";
        QTest::newRow("12") << 12 << "11-12";
        QTest::newRow("13") << 13 << "13-14";
        QTest::newRow("20") << 20 << "19-20";
        QTest::newRow("23") << 23 << "23-24";
        QTest::newRow("24") << 24 << "23-24";
    }

    void chunkLabels()
    {
        QFETCH(int, shot);
        QFETCH(QString, label);
        QCOMPARE(AcademyFinalsPdfService::chunkLabel(shot), label);
    }

    // The first three places have a word and colours of their own, and the others share one grey
    // fill and one dark badge. 11, 22 and 23 are there for their endings: 11 takes "th" although
    // it ends in 1, while 22 and 23 take "nd" and "rd".
    void medalColours_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("badge");
        QTest::newRow("gold") << 1 << "GOLD" << QColor(0xFF, 0xF8, 0xE1) << QColor(0xFB, 0xC0, 0x2D);
        QTest::newRow("silver") << 2 << "SILVER" << QColor(0xF5, 0xF5, 0xF5) << QColor(0xBD, 0xBD, 0xBD);
        QTest::newRow("bronze") << 3 << "BRONZE" << QColor(0xFF, 0xF3, 0xE0) << QColor(0xFF, 0x8F, 0x00);
        QTest::newRow("4th") << 4 << "4th" << QColor(0xF5, 0xF5, 0xF5) << QColor(0x37, 0x41, 0x51);
        QTest::newRow("11th") << 11 << "11th" << QColor(0xF5, 0xF5, 0xF5) << QColor(0x37, 0x41, 0x51);
        QTest::newRow("22nd") << 22 << "22nd" << QColor(0xF5, 0xF5, 0xF5) << QColor(0x37, 0x41, 0x51);
        QTest::newRow("23rd") << 23 << "23rd" << QColor(0xF5, 0xF5, 0xF5) << QColor(0x37, 0x41, 0x51);
        QTest::newRow("none") << -1 << "-" << QColor(0xF5, 0xF5, 0xF5) << QColor(0x37, 0x41, 0x51);
    }

    void medalColours()
    {
        QFETCH(int, place);
        QFETCH(QString, label);
        QFETCH(QColor, fill);
        QFETCH(QColor, badge);
        // The place column is a plain int, so -1 stands for a seat without a place and becomes an
        // empty optional here. The expected label for it is a dash.
        const auto style = AcademyFinalsPdfService::medalColors(place < 0 ? std::nullopt : std::optional<int>(place));
        QCOMPARE(style.label, label);
        QCOMPARE(style.fill, fill);
        QCOMPARE(style.badge, badge);
    }

    // Case doesn't matter and the digits don't either, as "ap40" is a pistol event like "AP60".
    // Anything that isn't recognised as pistol is treated as rifle, which "XP" and an empty code
    // show.
    void eventKinds_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("pistol");
        QTest::newRow("AP60") << "AP60" << true;
        QTest::newRow("lower ap") << "ap40" << true;
        QTest::newRow("AR60") << "AR60" << false;
        QTest::newRow("other") << "XP" << false;
        QTest::newRow("empty") << "" << false;
    }

    void eventKinds()
    {
        QFETCH(QString, code);
        QFETCH(bool, pistol);
        QCOMPARE(AcademyFinalsPdfService::finalsEventKind(finalEvent(code)),
            pistol ? training::EventType::airPistol10m : training::EventType::airRifle10m);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::newRow("standings") << "standings" << "txfinals_wc_2024_ap_m_standings_202503070905.pdf";
        // The tag comes from scoresheetTag(), so this row covers the tag and the cleaning of the
        // name together. Replaced characters are not merged: in "Zoë van" the ë and the space
        // after it each become an underscore, giving "Zo__van".
        QTest::newRow("scoresheet")
            << AcademyFinalsPdfService::scoresheetTag(seatOf(3, SeatKind::real, QStringLiteral("Zoë van Dyk")))
            << "txfinals_wc_2024_ap_m_scoresheet_3_Zo__van_Dyk_202503070905.pdf";
    }

    // The stamp runs from year to minute, so the 41 seconds leave no trace in 202503070905. Two
    // documents with the same event and tag made within one minute therefore get the same name
    // from this function.
    void fileNames()
    {
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QCOMPARE(AcademyFinalsPdfService::fileNameFor(
                     finalEvent().id, tag, QDateTime(QDate(2025, 3, 7), QTime(9, 5, 41))),
            name);
    }

    // The refusal is a std::invalid_argument whose text names both the field and the reason. Any
    // other exception type would leave the test unhandled and fail it.
    void aGhostGetsNoScoresheet()
    {
        test::TestHome home;
        try {
            AcademyFinalsPdfService().generateAcademyFinalsScoresheet(
                finalEvent(), 4, seatOf(5, SeatKind::ghost, QStringLiteral("Ghost 5")), numberedShots(20));
            QFAIL("a ghost seat was given a scoresheet");
        } catch (const std::invalid_argument& error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.contains(QStringLiteral("seat.kind")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("scoresheet is for real shooters only (ghosts get no scoresheet)")),
                qPrintable(text));
        }
        // The seat has to be refused before anything is written, so not even the folder may exist
        // afterwards.
        QVERIFY(!QDir(Paths::documents() + QStringLiteral("/Tarvex Academy")).exists());
    }

    // Slots as the rows show them: due but not fired in red, beyond the elimination in grey dashes,
    // the pairs' boxes only where a slot was due.
    void scoresheetRows_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("shots");
        QTest::addColumn<int>("dnfCells");
        QTest::addColumn<int>("dashCells");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("absentBoxes");
        // A slot beyond the elimination shows four dashes, and a slot due but not fired shows one
        // "DNF 0.0" and two dashes. 8th place is due 12 shots and fired 12, which leaves 12 slots
        // beyond and 48 dashes.
        QTest::newRow("8th with 12") << 8 << 12 << 0 << 12 * 4 << QStringList { "S1", "S2", "11-12" }
                                     << QStringList { "13-14", "23-24" };
        // The 23-24 box is expected although neither shot was fired, because gold is due 24. The
        // bronze row below, due 22, must not have that box: its 22 unfired slots give 44 dashes
        // and its two slots beyond give 8.
        QTest::newRow("gold with 22") << 1 << 22 << 2 << 2 * 2 << QStringList { "S1", "21-22", "23-24" } << QStringList {};
        QTest::newRow("bronze with none") << 3 << 0 << 22 << 22 * 2 + 2 * 4 << QStringList { "S1", "21-22" }
                                          << QStringList { "23-24" };
    }

    void scoresheetRows()
    {
        QFETCH(int, place);
        QFETCH(int, shots);
        QFETCH(int, dnfCells);
        QFETCH(int, dashCells);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, absentBoxes);
        const QList<training::Shot> given = numberedShots(shots);
        const test::PdfProbe probe = test::PdfProbe::read(AcademyFinalsPdfService().buildAcademyFinalsScoresheet(
            finalEvent(), place, seatOf(3, SeatKind::real, QStringLiteral("Ann Lee"), QStringLiteral("IND")), given));
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 1);
        QVERIFY(probe.pageSizes[0].width() < probe.pageSizes[0].height());
        QVERIFY(!probe.embedsFonts);
        QCOMPARE(runsEqualTo(probe, 0, QStringLiteral("DNF 0.0")), dnfCells);
        QCOMPARE(runsEqualTo(probe, 0, QStringLiteral("-")), dashCells);
        // Slot numbers run to 24 for every place, also on rows past the elimination where the
        // other cells hold dashes.
        for (int n = 1; n <= 24; ++n) {
            QVERIFY2(probe.find(0, QString::number(n)) != nullptr, qPrintable(QString::number(n)));
        }
        for (const QString& box : boxes) {
            QVERIFY2(probe.find(0, box) != nullptr, qPrintable(box));
        }
        for (const QString& box : absentBoxes) {
            QVERIFY2(probe.find(0, box) == nullptr, qPrintable(box));
        }
        const QString place0 = AcademyFinalsPdfService::medalColors(place).label;
        QVERIFY(probe.find(0, place0) != nullptr);
        QVERIFY(probe.find(0, QStringLiteral("Place ") + simulation::ordinalSuffix(place)) != nullptr);
        // Only shots that were due count towards the total. For 8th with 12 shots it is 94.5 for
        // the first nine plus 10.1, 10.2 and 10.3, so 125.1; for bronze with none it is "0.0".
        const QString total = QString::number(sumOf(given, AcademyFinalsPdfService::shotsDueFor(place)), 'f', 1);
        const QList<test::PdfTextRun> totals = probe.containing(total);
        // The size is compared as well, since the same digits could turn up in a smaller cell of
        // the table. Just the large 18 point figure is the sheet's total.
        QVERIFY2(std::any_of(totals.begin(), totals.end(),
                     [&](const test::PdfTextRun& run) { return run.text == total && run.size == 18.0; }),
            qPrintable(total));
        QVERIFY(probe.find(0, QStringLiteral("IND  ·  Lane 3")) != nullptr);
        QVERIFY(probe.find(0, QStringLiteral("PER-SHOOTER SCORESHEET")) != nullptr);
        QVERIFY(probe.find(0, QStringLiteral("SIMULATION - FINAL - WORLD CUP")) != nullptr);
        QVERIFY(probe.find(0, QStringLiteral("10m Air Pistol Men - Final - Cairo, EGY - 2024-02-20")) != nullptr);
        // The caption counts the shots handed in, not the slots on the sheet. The two differ as
        // soon as more shots are given than are due; the next test has 26 plotted on a sheet of 24
        // slots.
        QVERIFY(probe.find(0, QStringLiteral("%1 shots plotted").arg(shots)) != nullptr);
        QVERIFY(probe.imageCount > 0);
    }

    // Goes through the written file instead of the bytes in memory, so it also covers the folder,
    // the file name and the document properties. Gold with 26 shots fills all 24 slots, hence no
    // "DNF 0.0" in the text.
    void theScoresheetFileCarriesTheTargetImage()
    {
        test::TestHome home;
        const QList<training::Shot> given = numberedShots(26);
        const QString path = AcademyFinalsPdfService().generateAcademyFinalsScoresheet(
            finalEvent(), 1, seatOf(4, SeatKind::real, QStringLiteral("Bo Holm")), given);
        QCOMPARE(QFileInfo(path).absolutePath(), Paths::documents() + QStringLiteral("/Tarvex Academy"));
        // The stamp comes from the clock at the time of the call, so the pattern fixes just its
        // length of 12 digits.
        QVERIFY(QRegularExpression(QStringLiteral("^txfinals_wc_2024_ap_m_scoresheet_4_Bo_Holm_\\d{12}\\.pdf$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
        const QString info = test::pdfInfo(path);
        QVERIFY2(info.contains(QStringLiteral("SIMULATION - FINAL - World Cup - Bo Holm")), qPrintable(info));
        QVERIFY2(QRegularExpression(QStringLiteral("Author:\\s+Tarvex Pro")).match(info).hasMatch(), qPrintable(info));
        const QString images = test::pdfImagesList(path);
        // Looks for a line of the image list that belongs to page 1, has the type image and
        // measures 190 by 190. The leading line break keeps the match at the start of a line.
        QVERIFY2(QRegularExpression(QStringLiteral("\\n\\s+1\\s+\\d+\\s+image\\s+190\\s+190\\s")).match(images).hasMatch(),
            qPrintable(images));
        const QString words = test::pdfToText(path);
        QVERIFY(words.contains(QStringLiteral("26 shots plotted")));
        QVERIFY(!words.contains(QStringLiteral("DNF 0.0")));
        // Starts as true so that the check below passes only if the helper has set it to false.
        bool embedded = true;
        QCOMPARE(test::pdfFontNames(path, &embedded).size(), 2);
        QVERIFY(!embedded);
    }

    // The painter is passed to the constructor, so a function that returns no image stands in for
    // a failed rendering. The failure must not stop the document: the sheet is still valid, with
    // two words of placeholder text where the target would be and a line in the log.
    void aFailedPaintingLeavesThePlaceholder()
    {
        test::LogCapture log;
        const AcademyFinalsPdfService service(
            [](const QList<training::Shot>&, training::EventType, double) { return std::optional<QByteArray> {}; });
        const test::PdfProbe probe = test::PdfProbe::read(service.buildAcademyFinalsScoresheet(
            finalEvent(), 2, seatOf(3, SeatKind::real, QStringLiteral("Ann Lee")), numberedShots(24)));
        QVERIFY(probe.valid);
        QCOMPARE(probe.imageCount, 0);
        QVERIFY(probe.find(0, QStringLiteral("Target diagram")) != nullptr);
        QVERIFY(probe.find(0, QStringLiteral("unavailable")) != nullptr);
        QVERIFY(probe.find(0, QStringLiteral("Lane 3")) != nullptr);
        QVERIFY(log.contains(QStringLiteral("[AcademyFinalsPdfService] target render failed: ")));
    }

    void standingsDocument_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("dashMedals");
        QTest::addColumn<QString>("elimination");
        // With no seat placed, each of the eight rows has a dash for its medal and no elimination
        // line is drawn. Once all are placed the dashes are gone, and the line runs from 8th, the
        // first one out, to gold.
        QTest::newRow("before any place") << false << 8 << QString();
        QTest::newRow("complete") << true << 0
                                  << "Elimination order (last out first): 8th - Ghost 10  ->  7th - Ghost 9  ->  6th - "
                                     "Ghost 8  ->  5th - Ghost 7  ->  4th - Ghost 6  ->  BRONZE - Ghost 5  ->  SILVER - "
                                     "Real 4  ->  GOLD - Real 3";
    }

    void standingsDocument()
    {
        QFETCH(bool, complete);
        QFETCH(int, dashMedals);
        QFETCH(QString, elimination);
        test::TestHome home;
        const QString path = AcademyFinalsPdfService().generateAcademyFinalsStandings(
            finalEvent(), AcademyFinalsPdfService::inFinalOrder(standingsOf(complete)));
        QVERIFY(QRegularExpression(QStringLiteral("^txfinals_wc_2024_ap_m_standings_\\d{12}\\.pdf$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const test::PdfProbe probe = test::PdfProbe::read(file.readAll());
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 1);
        QVERIFY(probe.pageSizes[0].width() > probe.pageSizes[0].height());
        QVERIFY(!probe.embedsFonts);
        // Two real and six ghost seats make two YOU, two REAL and six GHOST marks. As the counts
        // are exact, a mark repeated elsewhere on the page as a run of its own would fail here.
        QCOMPARE(runsEqualTo(probe, 0, QStringLiteral("-")), dashMedals);
        QCOMPARE(runsEqualTo(probe, 0, QStringLiteral("YOU")), 2);
        QCOMPARE(runsEqualTo(probe, 0, QStringLiteral("REAL")), 2);
        QCOMPARE(runsEqualTo(probe, 0, QStringLiteral("GHOST")), 6);
        QVERIFY(probe.find(0, QStringLiteral("FINAL STANDINGS")) != nullptr);
        QVERIFY(!probe.containing(QStringLiteral("Page 1/1")).isEmpty());
        const QList<test::PdfTextRun> lines = probe.containing(QStringLiteral("Elimination order"));
        if (elimination.isEmpty()) {
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines[0].text, elimination);
            QCOMPARE(lines[0].font, QStringLiteral("Helvetica-Oblique"));
            const test::PdfTextRun* gold = probe.find(0, QStringLiteral("GOLD"));
            QVERIFY(gold != nullptr);
            // The gold's hue, dark enough to read on the gold row's pale fill.
            QVERIFY(gold->colour.red() > gold->colour.blue());
            QVERIFY(tarvex::shell::contrastRatio(gold->colour, QColor(0xFF, 0xF8, 0xE1)) >= 4.5);
        }
        // Places count the rows from 1 in the order given; totals with one decimal.
        const QString words = test::pdfToText(path);
        qsizetype at = 0;
        for (const TxFinalsStanding& standing : standingsOf(complete)) {
            // Each search starts at the previous name, so the names have to appear one after
            // another in the text. A missing name gives -1, which is never greater than at and
            // fails as well.
            const qsizetype next = words.indexOf(standing.seat.name, at);
            QVERIFY2(next > at, qPrintable(standing.seat.name + QStringLiteral(" in order in ") + words));
            at = next;
        }
        QVERIFY(words.contains(QStringLiteral("247.0")));
        const QString info = test::pdfInfo(path);
        // The line break in the pattern pins the end of the title: the standings stop at the
        // competition, whereas a scoresheet adds the shooter's name.
        QVERIFY2(QRegularExpression(QStringLiteral("Title:\\s+SIMULATION - FINAL - World Cup\\n")).match(info).hasMatch(),
            qPrintable(info));
    }

    // Gold with 22 shots brings in two slots not fired, and bronze and 5th bring in slots beyond
    // the elimination, two and six of them.
    void everyTextReadsOnWhatIsBehindIt_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("shots");
        // Place 0: the standings of a finished final, every medal and kind on its row.
        QTest::newRow("gold, two not fired") << 1 << 22;
        QTest::newRow("silver") << 2 << 24;
        QTest::newRow("bronze") << 3 << 22;
        QTest::newRow("5th") << 5 << 18;
        QTest::newRow("standings") << 0 << 0;
    }

    void everyTextReadsOnWhatIsBehindIt()
    {
        // The medal badges, the medal and kind words of the standings and a slot not fired are drawn
        // in their colours on coloured faces: white on gold read at 1.7 : 1, gold on its pale row
        // 1.6 : 1, the orange title 2.8 : 1. Slots the seat was never due to fire are greyed out on
        // purpose and left out.
        QFETCH(int, place);
        QFETCH(int, shots);
        test::TestHome home;
        const QByteArray pdf = place == 0
            ? AcademyFinalsPdfService().buildAcademyFinalsStandings(
                finalEvent(), AcademyFinalsPdfService::inFinalOrder(standingsOf(true)))
            : AcademyFinalsPdfService().buildAcademyFinalsScoresheet(finalEvent(), place,
                seatOf(3, SeatKind::real, QStringLiteral("Ann Lee"), QStringLiteral("IND")),
                numberedShots(shots));
        const QString path = home.filePath(QStringLiteral("finals.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        // The helper opens the file by its path, so the data has to be flushed and closed first.
        file.close();
        QStringList faults = test::lowContrastPdfTexts(path, 4.5, true);
        // For 5th place, due 18, this drops the faults for the numbers 19 to 24. The closing quote
        // in the pattern makes the number match as a whole, and other faint text in those rows is
        // still reported. For the standings the loop doesn't run.
        for (int n = AcademyFinalsPdfService::shotsDueFor(place) + 1; place > 0 && n <= 24; ++n) {
            faults.removeIf([n](const QString& fault) {
                return fault.startsWith(QStringLiteral("page 1 \"%1\" ").arg(n));
            });
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Lane 3 leads on live rank but is placed 8th, and lane 4 is placed 7th. Sorting by live rank
    // alone would put lane 3 first; the expected order starts with the placed seats by final rank,
    // 4 then 3, and goes on with the unplaced ones by live rank, lanes 5 to 10.
    void finalOrderPutsPlacedSeatsFirst()
    {
        QList<TxFinalsStanding> standings = standingsOf(false);
        standings[0].finalRank = 8;
        standings[1].rank = 7;
        standings[1].finalRank = 7;
        QList<int> lanes;
        for (const TxFinalsStanding& standing : AcademyFinalsPdfService::inFinalOrder(standings)) {
            lanes.append(standing.seat.lane);
        }
        QCOMPARE(lanes, QList<int>({ 4, 3, 5, 6, 7, 8, 9, 10 }));
    }
};

// Q_OBJECT is used inside a source file here, so the .moc include has to stay, and has to come
// after the class.
TARVEX_TEST_MAIN(TstAcademyFinalsPdf)
#include "tst_academy_finals_pdf.moc"
