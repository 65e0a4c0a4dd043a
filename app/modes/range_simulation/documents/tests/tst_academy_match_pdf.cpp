/*
 * Checks the PDF of a simulated qualification match, which can hold a leaderboard, a scoresheet
 * per shooter or both. Most tests start from the same small match: lineupOf() sets up three ghosts
 * and two real shooters, and playersOf() gives the first shooter 23 shots and the second none.
 * From there they go through AcademyMatchPdfService's leaderboard rows, file names, page contents
 * and written file. lineupOf() has to come first, as playersOf() takes the shooters out of its
 * lanes.
 */
#include "modes/range_simulation/documents/academy_match_pdf_service.h"

#include "platform/paths.h"
#include "tests/support/pdf_contrast.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using simulation::AcademyLeaderboardRow;
using simulation::AcademyMatchPdfPlayer;
using simulation::AcademyMatchPdfScope;
using simulation::AcademyMatchPdfService;

namespace
{

// Whole and decimal scores are set separately and not checked against each other, so callers have
// to pass a matching pair such as 10 and 10.4. Position and time are the same for every shot.
training::Shot shotOf(int score, double decimal, bool innerTen = false)
{
    training::Shot shot;
    shot.score = score;
    shot.decimalScore = decimal;
    shot.isInnerTen = innerTen;
    shot.x = 1.25;
    shot.y = -0.5;
    shot.timestamp = QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3));
    return shot;
}

// The sex matters to the leaderboard: a man is listed under IND-M and a woman under IND-W.
players::Player playerOf(const QString& id, const QString& name, bool male)
{
    players::Player player;
    player.id = id;
    player.name = name;
    player.isMale = male;
    return player;
}

// The flag switches the event between whole and decimal scoring and leaves the rest alone, so the
// same match can be checked both ways. The ghosts' totals are 630, 628 and 626 in either case.
simulation::SimulationLineup lineupOf(bool decimal)
{
    simulation::SimulationLineup lineup;
    lineup.event.id = QStringLiteral("wch 2023/ar-w");
    lineup.event.competitionName = QStringLiteral("World Championship");
    lineup.event.eventName = QStringLiteral("10m Air Rifle Women");
    lineup.event.subEventName = QStringLiteral("Qualification");
    lineup.event.city = QStringLiteral("Baku");
    lineup.event.decimalScoring = decimal;
    for (int i = 0; i < 3; ++i) {
        simulation::HistoricalCompetitor ghost;
        ghost.name = QStringLiteral("Ghost %1").arg(i + 1);
        ghost.nation = QStringLiteral("NOR");
        ghost.total = 630.0 - i * 2;
        // Sixty default shots are enough, since the leaderboard test reads just their number. The
        // ghost's total is set directly and is not the sum of these shots.
        ghost.shots.resize(60);
        lineup.field.append(ghost);
    }
    simulation::RealLaneAssignment first;
    first.lane = 1;
    first.player = playerOf(QStringLiteral("p1"), QStringLiteral("Ada Lind"), false);
    simulation::RealLaneAssignment second;
    second.lane = 2;
    second.player = playerOf(QStringLiteral("p2"), QStringLiteral("Bo Holm"), true);
    lineup.lanes = { first, second };
    return lineup;
}

// Ada fires 23 shots of 10 (10.4, two of them inner tens); Bo fires none.
QList<AcademyMatchPdfPlayer> playersOf(const simulation::SimulationLineup& lineup)
{
    // The lane's player is dereferenced without a check, so this needs a lineup whose first two
    // lanes are filled.
    AcademyMatchPdfPlayer ada { .player = *lineup.lanes[0].player, .lane = 1 };
    for (int i = 0; i < 23; ++i) {
        // Indexes 3 and 7 are shots 4 and 8, which puts both inner tens in the first series of
        // ten. The totals are 23 x 10 = 230 in whole points and 23 x 10.4 = 239.2 in decimals.
        ada.matchShots.append(shotOf(10, 10.4, i == 3 || i == 7));
    }
    ada.sightingShots = { shotOf(9, 9.5) };
    AcademyMatchPdfPlayer bo { .player = *lineup.lanes[1].player, .lane = 2 };
    return { ada, bo };
}

} // namespace

class TstAcademyMatchPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Bo, who has not fired, heads the list while the match runs and drops out once it is over, so
    // the list shrinks from five rows to four. Ada is last both times.
    void leaderboardOrder_data()
    {
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("nations");
        QTest::newRow("in progress: the shooter without a shot leads")
            << true << QStringList { "Bo Holm", "Ghost 1", "Ghost 2", "Ghost 3", "Ada Lind" }
            << QStringList { "IND-M", "NOR", "NOR", "NOR", "IND-W" };
        QTest::newRow("finished: the shooter without a shot is left out")
            << false << QStringList { "Ghost 1", "Ghost 2", "Ghost 3", "Ada Lind" }
            << QStringList { "NOR", "NOR", "NOR", "IND-W" };
    }

    void leaderboardOrder()
    {
        QFETCH(bool, inProgress);
        QFETCH(QStringList, names);
        QFETCH(QStringList, nations);
        const simulation::SimulationLineup lineup = lineupOf(false);
        const QList<AcademyLeaderboardRow> rows
            = AcademyMatchPdfService::leaderboardRows(inProgress, lineup, playersOf(lineup));
        QStringList gotNames;
        QStringList gotNations;
        for (const AcademyLeaderboardRow& row : rows) {
            gotNames.append(row.name);
            gotNations.append(row.nation);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotNations, nations);
        // Scoring is by whole points here, so Ada's total is 230.0 and not 239.2. The first row is
        // Bo with 0 shots during the match and Ghost 1 with 60 after it.
        QCOMPARE(rows.last().total, 230.0);
        QCOMPARE(rows.last().shots, 23);
        QCOMPARE(rows.first().shots, inProgress ? 0 : 60);
    }

    // The state and the scope both go into the name, so a leaderboard made during the match and
    // the final document don't collide. The scope is kept as an int in the table and cast back to
    // the enum in the test.
    void fileNames_data()
    {
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("name");
        QTest::newRow("final both") << false << int(AcademyMatchPdfScope::both)
                                    << "academy_wch_2023_ar_w_FINAL_both_202503070905.pdf";
        QTest::newRow("in progress leaderboard") << true << int(AcademyMatchPdfScope::leaderboardOnly)
                                                 << "academy_wch_2023_ar_w_INPROGRESS_leaderboard_202503070905.pdf";
        QTest::newRow("players") << false << int(AcademyMatchPdfScope::perPlayerOnly)
                                 << "academy_wch_2023_ar_w_FINAL_players_202503070905.pdf";
    }

    void fileNames()
    {
        QFETCH(bool, inProgress);
        QFETCH(int, scope);
        QFETCH(QString, name);
        // The time is 9:05:59 and the stamp still ends in 0905: seconds are cut off, not rounded
        // up to the next minute.
        QCOMPARE(AcademyMatchPdfService::fileNameFor(QStringLiteral("wch 2023/ar-w"), inProgress,
                     static_cast<AcademyMatchPdfScope>(scope), QDateTime(QDate(2025, 3, 7), QTime(9, 5, 59))),
            name);
    }

    // Leaderboard in landscape first, then a portrait scoresheet per shooter, standard fonts only.
    void theWholeDocumentHoldsBothSections()
    {
        // The elapsed time is in milliseconds: 4503000 is 4503 seconds, or 75 minutes and 3
        // seconds. It is shown as 75:03, so minutes run on past 60 without an hour part. Three
        // pages are one leaderboard and one sheet for each of the two shooters.
        const simulation::SimulationLineup lineup = lineupOf(false);
        const QByteArray pdf = AcademyMatchPdfService().buildAcademyMatchPdf(
            4503000, true, lineup, playersOf(lineup), AcademyMatchPdfScope::both);
        const test::PdfProbe probe = test::PdfProbe::read(pdf);
        QVERIFY(probe.valid);
        QCOMPARE(probe.pageCount(), 3);
        QVERIFY(probe.pageSizes[0].width() > probe.pageSizes[0].height());
        QVERIFY(probe.pageSizes[1].width() < probe.pageSizes[1].height());
        QVERIFY(!probe.embedsFonts);
        QVERIFY(probe.find(0, QStringLiteral("YOU")) != nullptr);
        QVERIFY(probe.find(0, QStringLiteral("MATCH IN PROGRESS - 75:03 elapsed")) != nullptr);
        QVERIFY(probe.find(1, QStringLiteral("MATCH IN PROGRESS - 75:03 elapsed")) != nullptr);
        QVERIFY(!probe.containing(QStringLiteral("Page 1/3")).isEmpty());
        QVERIFY(probe.find(1, QStringLiteral("MATCH SHOTS")) != nullptr);
        QVERIFY(probe.find(1, QStringLiteral("SIGHTING SHOTS")) != nullptr);
        // 23 shots are three series, the last short, two inner tens in the first.
        QVERIFY(probe.find(1, QStringLiteral("S3")) != nullptr);
        // Series have ten shots, so 23 shots leave three for S3: 30 points, or 31.2 in decimals.
        // With whole scoring the decimal sum follows in brackets, and there is no separate
        // "Integer" entry.
        QVERIFY(probe.find(1, QStringLiteral("30 (31.2)")) != nullptr);
        QVERIFY(probe.find(1, QStringLiteral("2x")) != nullptr);
        QVERIFY(probe.find(1, QStringLiteral("230 (239.2)")) != nullptr);
        QVERIFY(probe.find(1, QStringLiteral("Integer")) == nullptr);
        // The third page is Bo's. A shooter without shots still gets a sheet, with a note in place
        // of the series.
        QVERIFY(probe.find(2, QStringLiteral("No shots recorded")) != nullptr);
        QVERIFY(probe.find(2, QStringLiteral("Series:")) == nullptr);
    }

    void everyTextReadsOnWhatIsBehindIt_data()
    {
        QTest::addColumn<bool>("inProgress");
        QTest::newRow("in progress") << true;
        QTest::newRow("final") << false;
    }

    void everyTextReadsOnWhatIsBehindIt()
    {
        // The orange title read at 2.8 : 1 on the white page and a series' inner-ten count at
        // 2.7 : 1 on the series band.
        QFETCH(bool, inProgress);
        test::TestHome home;
        const simulation::SimulationLineup lineup = lineupOf(false);
        const QString path = home.filePath(QStringLiteral("match.pdf"));
        // The contrast helper takes a path, so the document is built in memory, written by the
        // test itself and closed before the check. A final document has no elapsed time to show,
        // which is why both states are tried.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AcademyMatchPdfService().buildAcademyMatchPdf(
            4503000, inProgress, lineup, playersOf(lineup), AcademyMatchPdfScope::both));
        file.close();
        const QStringList faults = test::lowContrastPdfTexts(path, 4.5, true);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // With decimal scoring the leaderboard shows 239.2, and the scoresheet adds an "Integer" entry
    // with the whole points, 230. Bo's missing shots keep him off the finished leaderboard but not
    // out of the per-player part, which has two pages.
    void decimalTotalsAndScopes()
    {
        const simulation::SimulationLineup lineup = lineupOf(true);
        const QList<AcademyMatchPdfPlayer> players = playersOf(lineup);
        const test::PdfProbe board = test::PdfProbe::read(AcademyMatchPdfService().buildAcademyMatchPdf(
            0, false, lineup, players, AcademyMatchPdfScope::leaderboardOnly));
        QCOMPARE(board.pageCount(), 1);
        QVERIFY(board.find(0, QStringLiteral("FINAL - 2 real players vs 3 ghosts")) != nullptr);
        QVERIFY(board.find(0, QStringLiteral("239.2")) != nullptr);
        const test::PdfProbe sheets = test::PdfProbe::read(AcademyMatchPdfService().buildAcademyMatchPdf(
            0, false, lineup, players, AcademyMatchPdfScope::perPlayerOnly));
        QCOMPARE(sheets.pageCount(), 2);
        // Each sheet is about one shooter, so its heading says "1 real player" where the
        // leaderboard of the same match says 2.
        QVERIFY(sheets.find(0, QStringLiteral("FINAL - 1 real player vs 3 ghosts")) != nullptr);
        QVERIFY(sheets.find(0, QStringLiteral("Integer")) != nullptr);
        QVERIFY(sheets.find(0, QStringLiteral("230")) != nullptr);
        // Without players the per-player part adds nothing, not even a blank page.
        QCOMPARE(test::PdfProbe::read(AcademyMatchPdfService().buildAcademyMatchPdf(
                                           0, false, lineup, {}, AcademyMatchPdfScope::perPlayerOnly))
                     .pageCount(),
            0);
    }

    // A full match does not fit one page: the scoresheet goes on onto a second one.
    void aFullMatchContinuesOntoASecondPage()
    {
        simulation::SimulationLineup lineup = lineupOf(true);
        QList<AcademyMatchPdfPlayer> players = playersOf(lineup);
        // The 23 shots from playersOf() have to go first, or the sheet would hold 83 instead of
        // the 60 of a full match.
        players[0].matchShots.clear();
        for (int i = 0; i < 60; ++i) {
            players[0].matchShots.append(shotOf(10, 10.1));
        }
        players[0].sightingShots = QList<training::Shot>(15, shotOf(9, 9.9));
        // Just Ada is passed in, although the lineup has two lanes. With Bo as well, two pages
        // would prove nothing, since he takes a page of his own; here both belong to one
        // scoresheet, and "Shots Fired" has moved to the second.
        const test::PdfProbe probe = test::PdfProbe::read(AcademyMatchPdfService().buildAcademyMatchPdf(
            0, false, lineup, { players[0] }, AcademyMatchPdfScope::perPlayerOnly));
        QCOMPARE(probe.pageCount(), 2);
        QVERIFY(probe.find(1, QStringLiteral("Shots Fired")) != nullptr);
    }

    // The name is compared up to the stamp, which depends on the clock. The document properties
    // keep the competition and event names as they were given, unlike the cleaned-up id in the
    // file name.
    void theFileGoesUnderTheAcademyFolder()
    {
        test::TestHome home;
        const simulation::SimulationLineup lineup = lineupOf(false);
        const QString path = AcademyMatchPdfService().generateAcademyMatchPdf(
            0, false, lineup, playersOf(lineup), AcademyMatchPdfScope::both);
        QCOMPARE(QFileInfo(path).absolutePath(), Paths::documents() + QStringLiteral("/Tarvex Academy"));
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("academy_wch_2023_ar_w_FINAL_both_")));
        const QString info = test::pdfInfo(path);
        QVERIFY2(info.contains(QStringLiteral("SIMULATION - World Championship - 10m Air Rifle Women")), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("Tarvex Pro")));
    }

    // A folder that cannot be made fails the call and leaves no document behind.
    void aFailedWriteLeavesNoFile()
    {
        test::TestHome home;
        // QFile doesn't create missing folders, so the documents folder has to exist before the
        // blocking file can be placed in it.
        QVERIFY(QDir().mkpath(Paths::documents()));
        // A plain file takes the name the service needs for its folder, so the folder can't be
        // created.
        QFile blocker(Paths::documents() + QStringLiteral("/Tarvex Academy"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const simulation::SimulationLineup lineup = lineupOf(false);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
            AcademyMatchPdfService().generateAcademyMatchPdf(
                0, false, lineup, playersOf(lineup), AcademyMatchPdfScope::both));
        // The blocking file must be the one file left, so a partly written document next to it
        // would show up here.
        QCOMPARE(QDir(Paths::documents()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList { "Tarvex Academy" });
    }
};

TARVEX_TEST_MAIN(TstAcademyMatchPdf)
#include "tst_academy_match_pdf.moc"
