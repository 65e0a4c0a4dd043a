/*
 * Plays a two-lane final against fake targets, ends it early, then reads the exported PDFs back as
 * text to check them against the engine's own state. Simulated seconds drive the clock, and after
 * each one the two lanes fire what the open window still expects until lane 4 is ranked. The
 * failed export has to come first, while no PDF exists under the documents folder. The standings
 * and the two scoresheets follow, with each saved path taken from the snack message. Places and
 * shot counts come from the finished engine, so the final must be complete before a document is
 * compared.
 */
#include "saved_simulations_app.h"
#include "tx_finals_app.h"

#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/finals_window_shots.h"

#include <QDirIterator>

#include "tests/support/test_runner.h"

namespace tst_tx_finals_pdf_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace
{

// Searches subfolders too and returns full paths under the given folder; a folder that does not
// exist gives an empty list.
QStringList pdfFilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    return files;
}

// Turns each run of spaces and line breaks into one space, so a sentence the PDF wraps over two
// lines still equals the one-line text built here.
QString squeezed(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

// Counts matches of the pattern, with ^ and $ holding at each line of the text rather than just at
// its two ends. The row patterns below end in $, so a table row counts once.
int lineCount(const QString& text, const QString& pattern)
{
    const QRegularExpression line(pattern, QRegularExpression::MultilineOption);
    int count = 0;
    // The loop header's next() steps past the match that the body has just counted.
    for (auto it = line.globalMatch(text); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

} // namespace

// Q_OBJECT sits in a .cpp file here, so the moc output is included at the end of the source;
// without it the class has no meta-object code to link.
class TstTxFinalsPdfFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after the test function even when a check has failed and returned early,
    // so the run is ended either way.
    void cleanup() { SimulationRun::end(); }

    // A final ended early: the standings and a real seat's scoresheet leave as PDFs from the summary;
    // a folder that cannot take them is told and nothing is written.
    void theFinishedFinalExportsItsDocuments()
    {
        SimulationRun run;
        shell::Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        AppWindow& app = run.app;
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        simulation::TxFinalsLineupScreen* lineup = readyTwoLaneLineup(app, nav, ids);
        QVERIFY(lineup != nullptr);
        QVERIFY(clickWhenShown(lineup, QStringLiteral("txFinalsStartFinal")));
        auto* live = qobject_cast<simulation::TxFinalsLiveScreen*>(nav->top());
        QVERIFY(live != nullptr);
        QVERIFY(waitUntil([&] { return live->isStarted(); }, 15000));
        simulation::AcademyFinalsSessionService& engine = live->engine();
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        // Shots are sent to the fake target, so the lane must have its target's address before the
        // firing starts.
        QVERIFY(waitUntil([&] { return lanes.getLane(3)->targetIp.has_value(); }, 15000));

        // Through shot 12: lane 3 fires tens, lane 4 wide shots until it alone is last and goes out 8th.
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsSkipSighting")));
        FakeTarget& lane3 = fakes.lane(1);
        FakeTarget& lane4 = fakes.lane(2);
        QVERIFY(waitUntil([&] { return lanes.getLane(4)->targetIp.has_value(); }, 15000));
        // Sends one lane the shots its open window still lacks and waits until they are recorded.
        // With 5 expected and 2 recorded it sends 3, at y 0, 0.5 and 1.0. It returns a bool
        // because QVERIFY leaves by a plain return, which a lambda with a result cannot use.
        const auto fireOwed = [&](int lane, FakeTarget& target, double x) {
            const simulation::AcademyFinalsClockState& state = engine.clock().state();
            // A closed window or a lane that is already ranked owes nothing, and that counts as
            // success for the loop below.
            if (!state.windowOpen || engine.rules().finalRankOf(lane)) {
                return true;
            }
            const qsizetype before = qsizetype(lanes.getLane(lane)->matchShots.size());
            const qsizetype owed = simulation::expectedShotsOf(state.window)
                - simulation::shotsOfWindow(state.window, state.shotNumber, lanes.getLane(lane)->matchShots).size();
            for (qsizetype i = 0; i < owed; ++i) {
                target.sendShot(x, 0.5 * static_cast<double>(i));
            }
            return waitUntil([&] { return qsizetype(lanes.getLane(lane)->matchShots.size()) == before + owed; }, 15000);
        };
        // The 3000 simulated seconds are an upper limit, so a final that never ranks lane 4 ends
        // in a failed check instead of an endless loop. Both lanes' shots are in before the next
        // second is advanced.
        for (int second = 0; second < 3000 && !engine.rules().finalRankOf(4); ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
            QVERIFY(fireOwed(3, lane3, 0.2));
            QVERIFY(fireOwed(4, lane4, 24.0));
        }
        QCOMPARE(engine.rules().finalRankOf(4), std::optional<int>(8));
        QCOMPARE(lanes.getLane(4)->matchShots.size(), 12);
        const int firedByLane3 = static_cast<int>(lanes.getLane(3)->matchShots.size());
        // Fewer than 24 shots leaves lane 3 with a part-filled scoresheet, which the row counts
        // further down rely on.
        QVERIFY(firedByLane3 >= 12 && firedByLane3 < 24);
        QVERIFY(answerEndNow(run.app, live, QStringLiteral("txFinalsEndConfirm")));
        QVERIFY(engine.isComplete());
        QCOMPARE(text(live, QStringLiteral("txFinalsCompleteSummary")), QStringLiteral("FINAL COMPLETE"));
        // Lane 4 is a real seat and has its scoresheet button; no such button exists for number 5.
        QVERIFY(live->findChild<QPushButton*>(QStringLiteral("txFinalsScoresheet_4")) != nullptr);
        QVERIFY(live->findChild<QPushButton*>(QStringLiteral("txFinalsScoresheet_5")) == nullptr);

        // A file where the folder should be: the export fails on the screen and writes nothing.
        const QString documents = Paths::documents();
        QVERIFY(QDir().mkpath(documents));
        const QString folder = documents + QStringLiteral("/Tarvex Academy");
        {
            // Opening for writing creates an empty file under the folder's name, and the end of
            // the block closes it but leaves it on disk. The open fails if the folder already
            // exists.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsExportPdf")));
        QVERIFY(waitUntil([&] { return snackText(live).startsWith(QStringLiteral("PDF generation failed: ")); }));
        QVERIFY2(snackText(live).contains(QStringLiteral("Tarvex Academy")), qPrintable(snackText(live)));
        QCOMPARE(pdfFilesUnder(documents), QStringList());
        // The name has to be free again before the next export can make its folder there.
        QVERIFY(QFile::remove(folder));

        // Export PDF: the standings of the eight seats under the documents' academy folder.
        const simulation::AcademyCatalogEvent event = engine.lineup().event;
        QString safeId = event.id;
        // Anything but ASCII letters, digits and underscores becomes an underscore, so "a-b.c"
        // turns into "a_b_c". The result can then stand in the file name pattern below without
        // escaping.
        safeId.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsExportPdf")));
        QVERIFY(waitUntil([&] { return snackText(live).startsWith(QStringLiteral("PDF saved: ")); }));
        // "PDF saved: " is 11 characters long; the rest of the message is the path.
        const QString standingsPath = snackText(live).mid(11);
        QCOMPARE(QFileInfo(standingsPath).absolutePath(), folder);
        QVERIFY2(QRegularExpression(QStringLiteral("^txfinals_") + safeId + QStringLiteral("_standings_\\d{12}\\.pdf$"))
                     .match(QFileInfo(standingsPath).fileName())
                     .hasMatch(),
            qPrintable(standingsPath));
        const QString info = pdfInfo(standingsPath);
        // The competition name may hold brackets or dots, so the title is escaped before it
        // becomes part of a pattern.
        QVERIFY2(QRegularExpression(QStringLiteral("Title:\\s+")
                     + QRegularExpression::escape(QStringLiteral("SIMULATION - FINAL - ") + event.competitionName)
                     + QStringLiteral("\\n"))
                     .match(info)
                     .hasMatch(),
            qPrintable(info));
        QVERIFY2(QRegularExpression(QStringLiteral("Author:\\s+Tarvex Pro\\n")).match(info).hasMatch(), qPrintable(info));
        const QString words = pdfToText(standingsPath);
        QList<simulation::TxFinalsStanding> placed = engine.standings();
        QCOMPARE(placed.size(), 8);
        // The comparison relies on each seat having a final rank, so the sort has to follow the
        // end of the final.
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return *a.finalRank < *b.finalRank; });
        qsizetype at = 0;
        for (const simulation::TxFinalsStanding& standing : placed) {
            // Each search starts after the previous name, so a name printed too early is not
            // found. indexOf then gives -1, which is below at and fails the check just as a
            // missing name does.
            const qsizetype next = words.indexOf(standing.seat.name, at);
            QVERIFY2(next >= at, qPrintable(standing.seat.name + QStringLiteral(" not in place order:\n") + words));
            at = next + 1;
        }
        // Six simulated seats and two real ones make up the eight.
        QCOMPARE(words.count(QStringLiteral("GHOST")), 6);
        QCOMPARE(words.count(QStringLiteral("YOU")), 2);
        QStringList order;
        for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
            const int rank = *it->finalRank;
            const QString label = rank == 1 ? QStringLiteral("GOLD")
                : rank == 2                 ? QStringLiteral("SILVER")
                : rank == 3                 ? QStringLiteral("BRONZE")
                                            : simulation::ordinalSuffix(rank);
            order.append(label + QStringLiteral(" - ") + it->seat.name);
        }
        // Both sides are squeezed, since the expected text has double spaces round its arrows and
        // the PDF may break the line anywhere.
        QVERIFY2(squeezed(words).contains(
                     squeezed(QStringLiteral("Elimination order (last out first): ") + order.join(QStringLiteral("  ->  ")))),
            qPrintable(words));

        // Each real seat's scoresheet: its 24 slots by its place, and the 190 x 190 target image.
        struct SheetCase {
            int lane;
            QString fileName;
            int fired;
        };
        for (const SheetCase& sheetCase : { SheetCase { 3, QStringLiteral("Ada_Quill"), firedByLane3 },
                 SheetCase { 4, QStringLiteral("Bea_Marsh"), 12 } }) {
            const int place = engine.rules().finalRankOf(sheetCase.lane).value_or(0);
            // The first two places shoot all 24, and each place below them shoots two fewer: 3rd
            // gives 22, 7th gives 14 and 8th gives 24 - 2 * 6 = 12.
            const int due = place <= 2 ? 24 : 24 - 2 * (place - 2);
            QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsScoresheet_%1").arg(sheetCase.lane)));
            // The lane number is part of the condition because the message for lane 3 may still be
            // showing when lane 4's sheet is asked for.
            QVERIFY(waitUntil([&] {
                return snackText(live).startsWith(QStringLiteral("Scoresheet saved: "))
                    && snackText(live).contains(QStringLiteral("_scoresheet_%1_").arg(sheetCase.lane));
            }));
            // "Scoresheet saved: " is 18 characters long.
            const QString sheetPath = snackText(live).mid(18);
            QVERIFY2(QRegularExpression(QStringLiteral("^txfinals_") + safeId
                         + QStringLiteral("_scoresheet_%1_").arg(sheetCase.lane) + sheetCase.fileName
                         + QStringLiteral("_\\d{12}\\.pdf$"))
                         .match(QFileInfo(sheetPath).fileName())
                         .hasMatch(),
                qPrintable(sheetPath));
            const QString sheet = pdfToText(sheetPath);
            const auto rows = [&](const QString& pattern) { return lineCount(sheet, pattern); };
            // A fired slot shows its number, its series (S1, S2 or a range such as 11-12), a score
            // with one decimal and two signed values with two decimals. The three row counts
            // always add up to 24: fired, missed and not due.
            QCOMPARE(rows(QStringLiteral(
                         "(?:^|[ \\t])\\d+[ \\t]+(S1|S2|\\d+-\\d+)[ \\t]+\\d+\\.\\d[ \\t]+-?\\d+\\.\\d\\d[ \\t]+-?\\d+\\.\\d\\d[ \\t]*$")),
                std::min(sheetCase.fired, due));
            // Slots that were due but not fired. A lane placed 1st or 2nd with 14 shots has 24 -
            // 14 = 10 of them; lane 4, with 12 due and 12 fired, has none.
            QCOMPARE(rows(QStringLiteral("(?:^|[ \\t])\\d+[ \\t]+(S1|S2|\\d+-\\d+)[ \\t]+DNF 0\\.0[ \\t]+-[ \\t]+-[ \\t]*$")),
                std::max(0, due - sheetCase.fired));
            // Slots after the shooter's elimination hold dashes alone; 8th place leaves 24 - 12 =
            // 12 of them.
            QCOMPARE(rows(QStringLiteral("(?:^|[ \\t])\\d+[ \\t]+-[ \\t]+-[ \\t]+-[ \\t]+-[ \\t]*$")), 24 - due);
            QVERIFY(sheet.contains(QStringLiteral("%1 shots plotted").arg(sheetCase.fired)));
            QVERIFY(sheet.contains(QStringLiteral("Place ") + simulation::ordinalSuffix(place)));
            const QString images = pdfImagesList(sheetPath);
            QVERIFY2(QRegularExpression(QStringLiteral("\\n\\s+1\\s+\\d+\\s+image\\s+190\\s+190\\s")).match(images).hasMatch(),
                qPrintable(images));
        }

        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsLiveBack")));
        // Compares with the pointer kept from the start, so Back must return to the same lineup
        // screen and not to a new one.
        QVERIFY(waitUntil([&] { return nav->top() == lineup; }));
    }
};

TARVEX_TEST_MAIN(TstTxFinalsPdfFromStart)
} // namespace tst_tx_finals_pdf_from_start
#include "tst_tx_finals_pdf_from_start.moc"
