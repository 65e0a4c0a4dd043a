/*
 * Renders the competition's PDF documents from a small stored relay and reads them back, checking
 * page counts, extracted text, fonts, contrast and single text runs. RelayRig fills the database,
 * a test changes rows by SQL or the competition in memory, and finish runs the document's
 * coroutine to its end. The expected texts follow from the shots RelayRig stores, so a change to
 * its scores moves the figures in many tests. Some tests compare database dumps to show that
 * printing leaves the stored rows alone.
 */
#include "competition/competition_labels.h"
#include "competition/tests/competition_fixture.h"
#include "platform/paths.h"
#include "reports/competition/competition_results_pdf.h"
#include "reports/competition/relay_results_pdf.h"
#include "reports/competition/report_competition_documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/pdf_contrast.h"
#include "tests/support/pdf_probe.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::competition::test;
using tarvex::competition_reports::ReportCompetitionDocuments;
namespace RelayResultsPdf = tarvex::competition_reports::RelayResultsPdf;

namespace
{

// Runs a coroutine to its end for a test that is itself plain code. An exception kept by the run
// is thrown again here, so a failed document fails the calling test; without an error the value is
// taken to be present and is moved out.
template <typename T> T finish(QCoro::Task<T>&& task)
{
    const auto done = storage::test::run(std::move(task));
    if (done->error) {
        std::rethrow_exception(done->error);
    }
    return std::move(*done->value);
}

// The counterpart of finish for tasks that must fail: it returns the exception's message. A task
// that succeeds gives a marker text instead, so a check on the start of the message fails rather
// than passing by accident.
QString failureOf(QCoro::Task<QString>&& task)
{
    const auto done = storage::test::run(std::move(task));
    if (!done->error) {
        return QStringLiteral("<no failure>");
    }
    try {
        std::rethrow_exception(done->error);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

// White space runs fold to one blank, so texts laid out in columns compare as words.
QString words(const QString& text)
{
    // The pattern matches line breaks too, so an expected phrase is found even where the page
    // wraps it. It is static to be compiled once.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" "));
}

// A relay of four shooters on one 10 m air rifle match: two sighters and ten match shots a lane,
// equal totals on lanes 1 and 4 split by inner tens, an override on lane 2, a transfer of lane 3.
struct RelayRig : CompetitionFixture {
    // Stores the competition, its match, the group and a completed relay, then four lanes with
    // their shots, and last the correction and the transfer, which need the assignment ids made on
    // the way.
    RelayRig(const QString& name = QStringLiteral("St. Mary's Cup / 2026"))
    {
        comp = newCompetition(name, QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        comp.id = QStringLiteral("c1");
        // This flag is set before the row is stored. Tests that change it later do so in memory
        // only, which works because the documents are given the competition as an argument.
        comp.useDecimalScoringForAR = true;
        db->insert(QStringLiteral("competitions"), competitionToMap(comp));
        match = event(comp.id, training::EventType::airRifle10m);
        grp = group(comp.id);
        first = relay(grp, 1, RelayStatus::completed);
        // Lane 1 and lane 4 both reach 102.0; lane 1 with ten inner tens ranks before lane 4 with seven.
        const QList<QList<double>> lanes { { 10.2, 10.2, 10.2, 10.2, 10.2, 10.2, 10.2, 10.2, 10.2, 10.2 },
            { 9.5, 9.8, 10.0, 10.1, 9.9, 10.0, 10.0, 10.0, 9.7, 10.0 },
            { 9.0, 9.1, 9.2, 9.3, 9.4, 9.5, 9.6, 9.7, 9.8, 9.9 },
            { 10.5, 10.5, 10.5, 10.5, 10.5, 9.5, 9.5, 9.5, 10.5, 10.5 } };
        for (int lane = 1; lane <= 4; ++lane) {
            CompPlayer p = player(comp.id, QStringLiteral("Shooter %1").arg(lane), lane);
            p.club = QStringLiteral("Club %1").arg(lane);
            // The club is set after the player was made, so the row is written again to bring it
            // into the table.
            db->update(
                QStringLiteral("comp_players"), compPlayerToMap(p), QStringLiteral("id = ?"), { p.id });
            registration(match, p);
            double total = 0.0;
            double decimal = 0.0;
            for (double score : lanes.at(lane - 1)) {
                // The integer total cuts each shot to its whole number before adding. Lane 1 has
                // ten shots of 10.2 and gets 100 and 102.0; lane 4 gets 97 and 102.0, so the two
                // tie in decimal mode only.
                total += static_cast<int>(score);
                decimal += score;
            }
            const qint64 id = assignment(first, p, lane, AssignmentStatus::completed, total, decimal);
            // Bib and shot count are set by SQL after the assignment is made. The count covers the
            // ten match shots and leaves the sighters out.
            db->execute(
                QStringLiteral("UPDATE player_assignments SET bibNumber = ?, shotsFired = 10 WHERE id = ?"),
                { lane, id });
            // Ids are collected in lane order, so ids.at(n - 1) is the assignment of lane n; the
            // tests rely on that.
            ids.append(id);
            // Numbering runs through sighters and match shots: the sighters are 1 and 2, the match
            // shots 3 to 12. The number also serves as the seconds of the time stamp, which keeps
            // the shots in time order and below 60.
            int number = 0;
            for (int s = 0; s < 2; ++s) {
                CompShot sighter = shot(id, ++number, 9.0 + s, true);
                db->insert(QStringLiteral("comp_shots"), compShotToMap(sighter));
            }
            for (double score : lanes.at(lane - 1)) {
                CompShot match = shot(id, ++number, score);
                match.timestamp = QDateTime(QDate(2026, 3, 5), QTime(9, 30, number));
                db->insert(QStringLiteral("comp_shots"), compShotToMap(match));
            }
        }
        // Shot 3 is the first match shot of lane 2, hence the original score of 9.5. The
        // correction is a row of its own: the stored totals of the lane stay at 96 and 99.0.
        db->insert(QStringLiteral("shot_corrections"),
            Json { { "assignmentId", ids.at(1) }, { "shotNumber", 3 }, { "correctionType", "override" },
                { "originalDecimalScore", 9.5 }, { "newDecimalScore", 10.4 }, { "newScore", 10 },
                { "reason", "Scorer misread" }, { "authorizedBy", "Chief RO" }, { "authorizedRole", "RO" },
                { "timestamp", "2026-03-05T09:40:00.000" } });
        // The transfer is recorded beside the assignment, whose lane number remains 3. Tests can
        // therefore still select this shooter by lane 3.
        db->insert(QStringLiteral("lane_transfers"),
            Json { { "assignmentId", ids.at(2) }, { "fromLane", 3 }, { "toLane", 5 },
                { "shotsFiredAtTransfer", 6 }, { "scoreAtTransfer", 56.5 }, { "reason", "Target fault" },
                { "timestamp", "2026-03-05T09:35:00.000" } });
        // The fixture owns the repository, so this shared pointer gets a deleter that does
        // nothing; the default one would delete it a second time. These members are destroyed
        // before the base class, so the repository outlives both the pointer and the documents.
        repository = std::shared_ptr<CompetitionRepository>(repo.get(), [](CompetitionRepository*) {});
        documents = std::make_unique<ReportCompetitionDocuments>(repository);
    }

    // The whole database as text. Equal dumps before and after a call show that no row was added,
    // changed or removed.
    QString dump()
    {
        return tarvex::test::sqliteRead(home->filePath(QStringLiteral("tarvex.db")), QStringLiteral(".dump"));
    }

    Competition comp;
    CompEvent match;
    RelayGroup grp;
    Relay first;
    QList<qint64> ids;
    std::shared_ptr<CompetitionRepository> repository;
    std::unique_ptr<ReportCompetitionDocuments> documents;
};

} // namespace

// Tests that need stored data build a RelayRig of their own, so changes made by one do not reach
// the next. A slot ending in _data supplies the rows with which the slot of the same name is run.
class tst_CompetitionPdfs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scoresheetsHoldTwoPagesPerShooter()
    {
        RelayRig rig;
        const QString before = rig.dump();
        const QString path = finish(rig.documents->relayScoresheets(rig.comp, rig.first, rig.grp));
        // A relay's own documents go to the folder named with the plain characters of the name only.
        QCOMPARE(path,
            Paths::documents() + QStringLiteral("/Tarvex Results/St_Marys_Cup_2026/Relay_1_Scoresheets.pdf"));
        // Four shooters with two pages each. Lane n has its summary on page 2n - 1 and its shots
        // on page 2n, which is why lane 2 is read from page 3 and lane 3 from page 5.
        QCOMPARE(tarvex::test::pdfPageCountOf(path), 8);
        QVERIFY(tarvex::test::pdfInfo(path).contains(QStringLiteral("595.28 x 841.89 pts (A4)")));
        const QString lane2 = words(tarvex::test::pdfToText(path, true, 3, 3));
        QVERIFY2(lane2.contains(QStringLiteral(
                     "Shot #3: 9.5 \u2192 10.4 (Scorer misread) - Authorized by: Chief RO (RO)")),
            qPrintable(lane2));
        const QString lane3 = words(tarvex::test::pdfToText(path, true, 5, 5));
        QVERIFY2(
            lane3.contains(QStringLiteral("TRANSFERRED: Lane 3 \u2192 Lane 5 at shot #6 (Target fault)")),
            qPrintable(lane3));
        // Decimal mode: the series in tenths, the integer total beside it.
        QVERIFY(lane3.contains(QStringLiteral("Integer")));
        QVERIFY(words(tarvex::test::pdfToText(path, true, 1, 1)).contains(QStringLiteral("102.0")));
        for (int page = 2; page <= 8; page += 2) {
            const QString detail = tarvex::test::pdfToText(path, true, page, page);
            // One shot row: its numbers, a score with one decimal, two signed values with two
            // decimals, an optional star and a time. Headings and totals do not have this shape,
            // so the matches count the shots.
            static const QRegularExpression shotRow(QStringLiteral(
                R"((^|\s)\d+\s+(\d+\s+)?\d+\s+\d+\.\d\s+-?\d+\.\d\d\s+-?\d+\.\d\d\s+\*?\s*\d\d:\d\d:\d\d)"));
            int rows = 0;
            auto it = shotRow.globalMatch(detail);
            while (it.hasNext()) {
                it.next();
                ++rows;
            }
            // Two sighters and ten match shots make 12 rows on each detail page. A row lost at a
            // page break or broken over two lines would change the count.
            QVERIFY2(rows == 12,
                qPrintable(QStringLiteral("page %1: %2 rows\n%3").arg(page).arg(rows).arg(detail)));
        }
        // Starts as true so that the check below passes only if the helper really reports fonts
        // that are not embedded. The allowed names are standard PDF fonts, which a viewer supplies
        // itself.
        bool embedded = true;
        const QStringList fonts = tarvex::test::pdfFontNames(path, &embedded);
        QVERIFY(!embedded);
        for (const QString& font : fonts) {
            QVERIFY2(QStringList({ QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold"),
                                     QStringLiteral("Helvetica-Oblique"), QStringLiteral("Symbol") })
                         .contains(font),
                qPrintable(font));
        }
        QVERIFY(fonts.contains(QStringLiteral("Symbol")));
        // Building a document changes no stored row.
        QCOMPARE(rig.dump(), before);
    }

    // Makes no check on the content; it leaves copies of the documents in a fixed folder to be
    // opened by eye. A document that fails to build still fails the test, because finish throws.
    void zzDumpForLooking()
    {
        RelayRig rig;
        const auto keep = [](const QString& path, const QString& name) {
            // QFile::copy does not overwrite, so the copy of an earlier run is removed first;
            // otherwise the old file would stay.
            QFile::remove(QStringLiteral("/tmp/h162d-pdf/") + name);
            QDir().mkpath(QStringLiteral("/tmp/h162d-pdf"));
            QFile::copy(path, QStringLiteral("/tmp/h162d-pdf/") + name);
        };
        keep(finish(rig.documents->relayScoresheets(rig.comp, rig.first, rig.grp)),
            QStringLiteral("scoresheets.pdf"));
        keep(finish(rig.documents->matchResults(rig.comp, rig.match)), QStringLiteral("match.pdf"));
        keep(finish(rig.documents->startList(rig.comp, rig.match)), QStringLiteral("start.pdf"));
        keep(finish(rig.documents->registrationList(rig.comp, rig.match, true)),
            QStringLiteral("reg_internal.pdf"));
        keep(finish(rig.documents->registrationList(rig.comp, rig.match, false)),
            QStringLiteral("reg_public.pdf"));
        keep(finish(rig.documents->assignedPlayers(rig.comp, rig.first, rig.grp)),
            QStringLiteral("assigned.pdf"));
    }
    void aBrokenRecordCostsOnlyItsOwnLine()
    {
        RelayRig rig;
        // A correction without its scores, and an assignment whose player row is gone.
        rig.db->insert(QStringLiteral("shot_corrections"),
            Json { { "assignmentId", rig.ids.at(0) }, { "shotNumber", 4 }, { "correctionType", "void" },
                { "reason", "Double" }, { "authorizedBy", "Jury" },
                { "timestamp", "2026-03-05T09:41:00.000" } });
        // Only the player goes; the assignment of lane 4 stays and points to nobody. The three
        // remaining shooters give 3 * 2 = 6 pages.
        rig.db->execute(QStringLiteral("DELETE FROM comp_players WHERE name = 'Shooter 4'"));
        const QString path = finish(rig.documents->relayScoresheets(rig.comp, rig.first, rig.grp));
        QCOMPARE(tarvex::test::pdfPageCountOf(path), 6);
        const QString lane1 = words(tarvex::test::pdfToText(path, true, 1, 1));
        // The correction has neither an old nor a new score and names no role, so the line shows a
        // dash for the old score and no brackets after the name. The other lines of the sheet must
        // still be printed.
        QVERIFY2(
            lane1.contains(QStringLiteral("Shot #4: \u2014 \u2192 VOIDED (Double) - Authorized by: Jury")),
            qPrintable(lane1));
    }

    // A 200-character name wraps inside its own place; the group and relay labels stay whole.
    void aVeryLongNameLeavesTheRelayLabelsWhole()
    {
        RelayRig rig;
        QString name;
        // The piece is 9 characters long, so 23 of them reach 207 and the cut at 200 leaves 22
        // whole words and the first two letters of another.
        while (name.size() < 200) {
            name += QStringLiteral("Longname ");
        }
        name = name.left(200).trimmed();
        rig.db->execute(
            QStringLiteral("UPDATE comp_players SET name = ? WHERE name = 'Shooter 1'"), { name });
        const QString path = finish(rig.documents->relayScoresheets(rig.comp, rig.first, rig.grp));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(file.readAll());
        QVERIFY(probe.valid);
        const QString group = relayGroupDisplayName(rig.grp);
        const QString summary = group + QStringLiteral(" - Relay 1");
        const QString detail = group + QStringLiteral(" - Relay 1 \u00B7 Lane 1");
        // The probe counts pages from 0: page 0 is the summary of lane 1 and page 1 its shots.
        // Both labels are looked for as given here, with the long name on the same page.
        QVERIFY2(probe.find(0, summary) != nullptr, qPrintable(probe.texts(0).join(QLatin1Char('|'))));
        QVERIFY2(probe.find(1, detail) != nullptr, qPrintable(probe.texts(1).join(QLatin1Char('|'))));
        // Every word of the name is printed on both pages.
        for (int page : { 0, 1 }) {
            int words = 0;
            for (const QString& text : probe.texts(page)) {
                // The name is spread over several texts by wrapping, so the words are counted
                // across all of them. A word split in its middle would be missing from the count.
                words += static_cast<int>(text.count(QStringLiteral("Longname")));
            }
            QVERIFY2(words >= name.count(QStringLiteral("Longname")),
                qPrintable(probe.texts(page).join(QLatin1Char('|'))));
        }
    }

    // The End Relay dialog stores its choice's value; the sheet names it as the dialog did.
    void endReasonsReadInTheDialogsWords_data()
    {
        // The status decides the first half of the notice and the reason the second. Known stored
        // values are turned into their labels, while a reason in free words is printed as it was
        // stored.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("notice");
        QTest::newRow("dnf") << "dnf"
                             << "dnf"
                             << "DID NOT FINISH - DNF";
        QTest::newRow("medical") << "dnf"
                                 << "medical"
                                 << "DID NOT FINISH - Medical";
        QTest::newRow("disqualified") << "dnf"
                                      << "disqualified"
                                      << "DID NOT FINISH - Disqualified";
        QTest::newRow("dns") << "dns"
                             << "dns"
                             << "DID NOT START - DNS";
        QTest::newRow("own words") << "dnf"
                                   << "Target fault"
                                   << "DID NOT FINISH - Target fault";
    }
    void endReasonsReadInTheDialogsWords()
    {
        QFETCH(QString, status);
        QFETCH(QString, reason);
        QFETCH(QString, notice);
        RelayRig rig;
        // Only lane 1 is changed, so the notice is looked for on the first page, the summary of
        // that lane.
        rig.db->execute(
            QStringLiteral("UPDATE player_assignments SET status = ?, endReason = ? WHERE id = ?"),
            { status, reason, rig.ids.at(0) });
        const QString path = finish(rig.documents->relayScoresheets(rig.comp, rig.first, rig.grp));
        const QString lane1 = words(tarvex::test::pdfToText(path, true, 1, 1));
        QVERIFY2(lane1.contains(notice), qPrintable(lane1));
    }

    void emptyRelayHasItsOnePage()
    {
        RelayRig rig;
        // A second relay in the same group without any assignment. It still gives a document of
        // one page, whose message names the relay's number, rather than an empty file or an error.
        const Relay empty = rig.relay(rig.grp, 2);
        const QString path = finish(rig.documents->relayScoresheets(rig.comp, empty, rig.grp));
        QCOMPARE(tarvex::test::pdfPageCountOf(path), 1);
        QVERIFY(words(tarvex::test::pdfToText(path))
                    .contains(QStringLiteral("No shooters or shot data to render for Relay 2.")));
    }

    void aFolderThatCannotBeMadeFailsTheDocument()
    {
        RelayRig rig;
        QVERIFY(QDir().mkpath(Paths::documents()));
        // A plain file takes the name of the results folder, so the folder cannot be created. The
        // parent folder is made first, or the blocking file itself could not be written. Both a
        // relay document and a match document must report the failure.
        QFile blocker(Paths::documents() + QStringLiteral("/Tarvex Results"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(failureOf(rig.documents->relayScoresheets(rig.comp, rig.first, rig.grp))
                    .startsWith(QStringLiteral("cannot create")));
        QVERIFY(failureOf(rig.documents->matchResults(rig.comp, rig.match))
                    .startsWith(QStringLiteral("cannot create")));
    }

    void relayResultsRankByInnerTensOnEqualTotals()
    {
        RelayRig rig;
        const QList<Json> rows = finish(rig.repository->getScoreboard(rig.first.id));
        const QString folder = resultsFolder(rig.comp.name);
        // The 1 before the folder is the number of relays, printed as "Relay 1 of 1".
        const QString path
            = finish(rig.documents->relayResults(rig.match, rig.comp, rig.first, rows, 1, folder));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Relay_1_Results.pdf"));
        const QString text = words(tarvex::test::pdfToText(path, false));
        // In lane order, with the ranks of the score order.
        QVERIFY2(text.contains(QStringLiteral("1 #1 001 Shooter 1")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("4 #2 004 Shooter 4")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Relay 1 Results")));
        QVERIFY(text.contains(QStringLiteral("Relay 1 of 1")));
        QVERIFY(!text.contains(QStringLiteral("INTERMEDIATE")));
        QVERIFY(text.contains(QStringLiteral("Range Officer")));
    }

    // The whole-number form of a total ("339 (357.7)") stays on one line of its Total cell.
    void totalsFitTheirColumn_data()
    {
        QTest::addColumn<bool>("decimalMode");
        QTest::addColumn<QString>("total");
        QTest::newRow("whole number with decimal") << false << QStringLiteral("339 (357.7)");
        QTest::newRow("six hundred and more") << false << QStringLiteral("1012 (1043.9)");
        QTest::newRow("decimal mode") << true << QStringLiteral("357.7");
    }
    void totalsFitTheirColumn()
    {
        QFETCH(bool, decimalMode);
        QFETCH(QString, total);
        RelayRig rig(QStringLiteral("Spring Open"));
        rig.comp.useDecimalScoringForAR = decimalMode;
        // The expected text also supplies the input: "339 (357.7)" splits at the blank into 339
        // and "(357.7)", and dropping the first and last character of the second part leaves
        // 357.7. In decimal mode the text has no blank, so both numbers are given directly.
        const QStringList parts = total.split(QLatin1Char(' '));
        const double whole = decimalMode ? 339.0 : parts.first().toDouble();
        const double decimal = decimalMode ? 357.7 : parts.last().mid(1, parts.last().size() - 2).toDouble();
        // The row is written by hand instead of read from the scoreboard, which allows totals that
        // ten shots could not reach.
        const QList<Json> rows { Json { { "laneNumber", 1 }, { "totalScore", whole },
            { "totalDecimalScore", decimal }, { "innerTens", 12 }, { "status", "completed" },
            { "bibNumber", 7 }, { "name", "Ana" } } };
        const QByteArray bytes = finish(RelayResultsPdf::buildRelayResultsPdfBytes(
            *rig.repository, rig.match, rig.comp, rig.first, rows, 1));
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(bytes);
        QVERIFY(probe.valid);
        // The total is looked for as one text of the first page. A total wrapped at its blank
        // would be two texts and would not be found.
        QVERIFY2(probe.find(0, total) != nullptr, qPrintable(probe.texts(0).join(QLatin1Char('|'))));
    }

    // Every figure of the relay's documents stands whole on one line of its cell: a series of ten
    // inner tens in whole numbers ("100 (102.0)"), a greyed total of a shooter who did not finish
    // and a three-position total of the match results, none cut at its blank or inside a number.
    void figuresStandWholeInTheirCells_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("figure");
        // How often the figure stands on the first page: in the relay results as the one series and
        // as the total, on the scoresheet in the series table and in the total box.
        QTest::addColumn<int>("times");
        QTest::newRow("relay results series") << "relay" << QStringLiteral("100 (102.0)") << 2;
        QTest::newRow("relay results not finished") << "relay" << QStringLiteral("90 (94.5)") << 2;
        QTest::newRow("scoresheet series") << "scoresheets" << QStringLiteral("100 (102.0)") << 2;
        QTest::newRow("match results three positions") << "match" << QStringLiteral("1012 (1043.9)") << 1;
    }
    void figuresStandWholeInTheirCells()
    {
        QFETCH(QString, document);
        QFETCH(QString, figure);
        QFETCH(int, times);
        RelayRig rig(QStringLiteral("Spring Open"));
        rig.comp.useDecimalScoringForAR = false;
        // Makes lane 3 the shooter who did not finish. The score of 90 (94.5) is left in place, so
        // the greyed figure can be looked for.
        rig.db->execute(QStringLiteral("UPDATE player_assignments SET status = 'dnf' WHERE laneNumber = 3"));
        // Overwrites the totals of lane 4 with figures as wide as those of a three-position match;
        // the shots stay as they are. The match results print the stored total, so it shows up
        // there.
        rig.db->execute(QStringLiteral("UPDATE player_assignments SET totalScore = 1012, totalDecimalScore = "
                                       "1043.9 WHERE laneNumber = 4"));
        QString path;
        if (document == QStringLiteral("relay")) {
            const QList<Json> rows = finish(rig.repository->getScoreboard(rig.first.id));
            path = finish(rig.documents->relayResults(
                rig.match, rig.comp, rig.first, rows, 1, resultsFolder(rig.comp.name)));
        } else if (document == QStringLiteral("scoresheets")) {
            path = finish(rig.documents->relayScoresheets(rig.comp, rig.first, rig.grp));
        } else {
            path = finish(rig.documents->matchResults(rig.comp, rig.match));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const tarvex::test::PdfProbe probe = tarvex::test::PdfProbe::read(file.readAll());
        QVERIFY(probe.valid);
        // Counts the texts that equal the figure exactly. A figure cut in two is not counted, and
        // one that appears too often fails as well.
        QVERIFY2(probe.texts(0).count(figure) == times, qPrintable(probe.texts(0).join(QLatin1Char('|'))));
    }

    // A shooter who stopped short keeps the shots fired: both results documents show the status
    // where the rank would be and the score of those shots, and a shooter who never started a dash.
    void aShortLaneKeepsItsShotsInTheResults_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("missing");
        // The relay sheet read in drawing order: the name cells first, then the series, total and X
        // columns row by row (the shooter who never started has dashes only).
        QTest::newRow("relay results") << "relay"
                                       << QStringList { "2 DNS 002 Shooter 2", "3 DNF 003 Shooter 3",
                                              "10x - - - 90 (94.5) 90 (94.5) 0x" }
                                       << QString();
        // A shooter who never started is not listed in the match results.
        QTest::newRow("match results")
            << "match" << QStringList { "DNF 003 Shooter 3 Club 3 90 (94.5) 0x 1" } << "Shooter 2";
    }
    void aShortLaneKeepsItsShotsInTheResults()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, shown);
        QFETCH(QString, missing);
        RelayRig rig(QStringLiteral("Spring Open"));
        rig.comp.useDecimalScoringForAR = false;
        rig.db->execute(QStringLiteral("UPDATE player_assignments SET status = 'dnf' WHERE laneNumber = 3"));
        // A shooter who never started has neither a score nor shots, so the totals, the shot count
        // and the shot rows of lane 2 are all cleared. Lane 3 only changes its status and keeps 90
        // (94.5).
        rig.db->execute(QStringLiteral("UPDATE player_assignments SET status = 'dns', totalScore = 0, "
                                       "totalDecimalScore = 0, shotsFired = 0 WHERE laneNumber = 2"));
        rig.db->execute(QStringLiteral("DELETE FROM comp_shots WHERE assignmentId = ?"), { rig.ids.at(1) });
        QString path;
        if (document == QStringLiteral("relay")) {
            const QList<Json> rows = finish(rig.repository->getScoreboard(rig.first.id));
            path = finish(rig.documents->relayResults(
                rig.match, rig.comp, rig.first, rows, 1, resultsFolder(rig.comp.name)));
        } else {
            path = finish(rig.documents->matchResults(rig.comp, rig.match));
        }
        // The match results are read by page layout and the relay sheet in drawing order, so the
        // expected rows of the two documents are written differently.
        const QString text = words(tarvex::test::pdfToText(path, document == QStringLiteral("match")));
        for (const QString& part : shown) {
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" | ") + text));
        }
        QVERIFY2(missing.isEmpty() || !text.contains(missing), qPrintable(text));
        // The rows of those who did not finish or start are greyed, and still read on their stripe.
        const QStringList unreadable = tarvex::test::lowContrastPdfTexts(path);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    void theListsReadOnThePaperFullOrEmpty_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("shown");
        QTest::newRow("internal registration") << "internal" << false << "Shooter 1";
        QTest::newRow("internal registration, nobody")
            << "internal" << true << "No shooters registered for this match.";
        QTest::newRow("public registration") << "public" << false << "Shooter 1";
        QTest::newRow("public registration, nobody")
            << "public" << true << "No shooters registered for this match.";
        QTest::newRow("assigned players") << "assigned" << false << "Shooter 1";
        QTest::newRow("assigned players, nobody")
            << "assigned" << true << "No players assigned to this relay.";
    }
    // The line that says a list is empty was a light grey (2.7 : 1 on the paper): every text of the
    // registration lists and the assigned-players sheet reads at 4.5 : 1, full or empty.
    void theListsReadOnThePaperFullOrEmpty()
    {
        QFETCH(QString, document);
        QFETCH(bool, empty);
        QFETCH(QString, shown);
        RelayRig rig(QStringLiteral("Spring Open"));
        QString path;
        if (document == QStringLiteral("assigned")) {
            // The empty case is a new relay without assignments; the relay of the rig always has
            // its four shooters.
            const Relay relay = empty ? rig.relay(rig.grp, 2) : rig.first;
            path = finish(rig.documents->assignedPlayers(rig.comp, relay, rig.grp));
        } else {
            // For the registration lists the empty case is a second match that nobody registered
            // for. The shooters of the rig are registered for the air rifle match alone.
            const CompEvent match
                = empty ? rig.event(rig.comp.id, training::EventType::airPistol10m) : rig.match;
            path = finish(
                rig.documents->registrationList(rig.comp, match, document == QStringLiteral("internal")));
        }
        const QString text = words(tarvex::test::pdfToText(path));
        QVERIFY2(text.contains(shown), qPrintable(text));
        const QStringList unreadable = tarvex::test::lowContrastPdfTexts(path);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
    }

    void rankingSkipsOutRowsAndSharesNoRank()
    {
        // The rows carry a status and no score, and the last one not even that. Input order is
        // kept: dnf and dns get 0, which means no rank, and the next row goes on counting without
        // a gap. A row without a status is ranked like a finished one.
        const QList<Json> rows { Json { { "status", "completed" } }, Json { { "status", "dnf" } },
            Json { { "status", "completed" } }, Json { { "status", "dns" } }, Json {} };
        QList<int> ranks;
        for (const auto& [rank, row] : RelayResultsPdf::rankResults(rows)) {
            ranks.append(rank);
        }
        QCOMPARE(ranks, (QList<int> { 1, 0, 2, 0, 3 }));
        // With series of ten, match60 gives 6 and match40 gives 4. Finals and practice do not
        // follow that division and are checked by their own values.
        QCOMPARE(RelayResultsPdf::plannedSeriesCount(
                     training::EventType::airRifle10m, training::MatchMode::match60),
            6);
        QCOMPARE(RelayResultsPdf::plannedSeriesCount(
                     training::EventType::airRifle10m, training::MatchMode::finals),
            3);
        QCOMPARE(RelayResultsPdf::plannedSeriesCount(
                     training::EventType::airRifle10m, training::MatchMode::practice),
            99);
        QCOMPARE(RelayResultsPdf::plannedSeriesCount(
                     training::EventType::standardPistol25m, training::MatchMode::match40),
            4);
    }

    void matchResultsAreFinalOnlyWhenEveryRelayIsDone_data()
    {
        QTest::addColumn<bool>("secondRelay");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("winnerLine");
        // A final list writes the place as "1st" and an intermediate one as "1". Decimal mode
        // shows 102.0, and whole-number mode shows 100 (102.0).
        QTest::newRow("final, decimal") << false << true << "FINAL RESULTS"
                                        << "1st 001 Shooter 1 Club 1 102.0 10x 1";
        QTest::newRow("intermediate, integer") << true << false << "INTERMEDIATE RESULTS (1 of 2 relays)"
                                               << "1 001 Shooter 1 Club 1 100 (102.0) 10x 1";
    }
    void matchResultsAreFinalOnlyWhenEveryRelayIsDone()
    {
        QFETCH(bool, secondRelay);
        QFETCH(bool, decimal);
        QFETCH(QString, band);
        QFETCH(QString, winnerLine);
        RelayRig rig;
        rig.comp.useDecimalScoringForAR = decimal;
        if (secondRelay) {
            // The new relay is not completed, which alone turns the results into intermediate
            // ones, with one of two relays done.
            rig.relay(rig.grp, 2);
        }
        const QString before = rig.dump();
        const QString path = finish(rig.documents->matchResults(rig.comp, rig.match));
        // The match results use another folder name than the relay scoresheets: here the dot and
        // the apostrophe of the name are kept, there they are dropped.
        QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("St._Mary's_Cup_2026"));
        // Width and height are those of A4 turned to landscape, whereas the scoresheets are
        // upright.
        QVERIFY(tarvex::test::pdfInfo(path).contains(QStringLiteral("841.89 x 595.28 pts")));
        const QString text = words(tarvex::test::pdfToText(path));
        QVERIFY2(text.contains(band), qPrintable(text));
        QVERIFY2(text.contains(winnerLine), qPrintable(text));
        QCOMPARE(rig.dump(), before);
    }

    void aGroupWithoutRelaysIsNotFinal()
    {
        RelayRig rig;
        // Shots, corrections and transfers refer to an assignment by id, so they are deleted
        // before the assignments, and the relays go last.
        for (const char* table :
            { "comp_shots", "shot_corrections", "lane_transfers", "player_assignments" }) {
            rig.db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
        rig.db->execute(QStringLiteral("DELETE FROM relays"));
        const QString text
            = words(tarvex::test::pdfToText(finish(rig.documents->matchResults(rig.comp, rig.match))));
        // With no relay at all, "every relay is done" would hold trivially. The heading must still
        // not call the results final.
        QVERIFY2(text.contains(QStringLiteral("RESULTS")) && !text.contains(QStringLiteral("FINAL")),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("No results available.")));
    }

    void startListCategoriesFollowTheCompetitionsYear_data()
    {
        QTest::addColumn<QString>("dob");
        QTest::addColumn<QString>("category");
        // Only the year of birth counts against the competition's year, 2025 here. Born on the
        // last day of 2003 gives 2025 - 2003 = 22, and one day later, in 2004, gives 21. In the
        // same way 1955 gives 70 and 1956 gives 69.
        QTest::newRow("22 at the year's end") << "2003-12-31"
                                              << "Senior";
        QTest::newRow("21") << "2004-01-01"
                            << "Junior";
        QTest::newRow("70") << "1955-06-01"
                            << "Super Masters";
        QTest::newRow("69") << "1956-06-01"
                            << "Senior Masters";
        // A date that is not written year first is not guessed at; it gives the same dash as a
        // missing one.
        QTest::newRow("unreadable") << "31/12/2003"
                                    << "\u2014";
        QTest::newRow("none") << ""
                              << "\u2014";
    }
    void startListCategoriesFollowTheCompetitionsYear()
    {
        QFETCH(QString, dob);
        QFETCH(QString, category);
        // Without a date the row has no dob key at all, which tests the missing field rather than
        // an empty text.
        const Json row = dob.isEmpty() ? Json::object() : Json { { "dob", dob.toStdString() } };
        QCOMPARE(competition_reports::startListCategory(row, 2025), category);
    }

    void startListOrdersAssignedByRelayAndLane()
    {
        RelayRig rig;
        rig.comp.useDecimalScoringForAR = false;
        const Relay second = rig.relay(rig.grp, 2);
        // The name would come first by alphabet, but the lane is in relay 2, so the shooter must
        // be listed after all of relay 1.
        const CompPlayer early = rig.player(rig.comp.id, QStringLiteral("Aaron Late"), 7);
        rig.registration(rig.match, early);
        rig.assignment(second, early, 1, AssignmentStatus::dns);
        // Registered but without a lane, so the entry belongs at the end of the list.
        const CompPlayer waiting = rig.player(rig.comp.id, QStringLiteral("Zed Waiting"), 8);
        rig.registration(rig.match, waiting);
        const QString path = finish(rig.documents->startList(rig.comp, rig.match));
        QVERIFY(path.endsWith(QStringLiteral("_StartList.pdf")));
        const QString text = words(tarvex::test::pdfToText(path));
        // Six registered are the four of the rig and the two added here. Five have a lane, and
        // four have fired, because the shooter of relay 2 did not start.
        QVERIFY2(
            text.contains(QStringLiteral("6 registered \u00B7 5 assigned \u00B7 4 fired")), qPrintable(text));
        const qsizetype lane4 = text.indexOf(QStringLiteral("Shooter 4"));
        const qsizetype dns = text.indexOf(QStringLiteral("7 Aaron Late \u2014 DNS \u2014"));
        const qsizetype unassigned = text.indexOf(QStringLiteral("8 Zed Waiting \u2014 Unassigned \u2014"));
        // indexOf gives -1 for a text that is not found. The first position is tested against 0
        // and the others must each be larger, so a missing text cannot pass.
        QVERIFY2(lane4 >= 0 && dns > lane4 && unassigned > dns, qPrintable(text));
        // Whole-number mode prints 96, the stored total of lane 2; the override of shot 3 does not
        // enter it.
        QVERIFY(text.contains(QStringLiteral("2 Shooter 2 Club 2 \u2014 Relay 1 \u00B7 Lane 2 96")));
    }

    void combinedResultsRankAllRelays()
    {
        RelayRig rig;
        QList<Json> rows = finish(rig.repository->getScoreboard(rig.first.id));
        for (Json& row : rows) {
            // The combined sheet shows the relay of each row, printed as "R1", so the number is
            // added to every row of the scoreboard.
            row["relayNumber"] = 1;
        }
        // The relay count is passed separately and printed as given: the header says 3 relays
        // although all four rows come from one.
        const QByteArray bytes = finish(rig.documents->combinedResultsBytes(rig.match, rig.comp, rows, 3));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("combined.pdf")));
        // This document comes back as bytes, while the text reader wants a path. The file is
        // closed before reading so that everything is written out, and the temporary folder must
        // live until the text has been read.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QString text = words(tarvex::test::pdfToText(file.fileName(), false));
        QVERIFY2(text.contains(QStringLiteral("3 relays \u2022 4 shooters")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("#1 001 Shooter 1")));
        QVERIFY(text.contains(QStringLiteral("R1")));
    }
};

// The test class is declared in a source file, so its generated moc code has to be included after
// it; without that include the class would not link.
TARVEX_TEST_MAIN(tst_CompetitionPdfs)
#include "tst_competition_pdfs.moc"
