/*
 * Checks the entry list import from single cells up to whole files. The lower tests call the
 * header, date, event type and CSV parsers directly; the others build an EntryImportFixture, run
 * an EntryListImporter on parsed rows or on a file, and compare the outcome's counts and messages
 * with rows read by SQL. The fixture starts with one stored player and two events, so BIB clashes
 * and match lookups have something to meet. Two round trips at the end write a file with the
 * export code and import it again.
 */
#include "competition/exchange/entry_list_import.h"
#include "competition/exchange/player_list_files.h"
#include "competition/exchange/tests/exchange_test_support.h"
#include "competition/tests/competition_fixture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvex::competition;
using namespace tarvex::competition::test;
using tarvex::storage::test::run;

namespace
{

using HeaderPairs = QList<std::pair<QString, int>>;

// A competition with a stored BIB 100 and the matches 101 (air rifle) and 102 (air pistol).
struct EntryImportFixture : CompetitionFixture {
    // Members are initialised in the order they are declared. The competition has to come first
    // because the events and the stored player take its id, and building them already writes to
    // the database of the base fixture.
    Competition c = competition();
    CompEvent rifle = numbered(tarvex::training::EventType::airRifle10m, QStringLiteral("101"));
    CompEvent pistol = numbered(tarvex::training::EventType::airPistol10m, QStringLiteral("102"));
    CompPlayer stored = player(c.id, QStringLiteral("Stored Shooter"), 100);
    EntryListImporter importer { *repo, *helper };

    // Sets the match number before the row is written, because the insert stores the map made from
    // the event at that moment.
    CompEvent numbered(tarvex::training::EventType type, const QString& number)
    {
        CompEvent e = newCompEvent(c.id, type, tarvex::training::MatchMode::match60, Gender::men,
            ParticipantCategory::open, RuleSet::issf);
        e.matchNumber = number;
        db->insert(QStringLiteral("comp_events"), compEventToMap(e));
        return e;
    }

    QString sql(const QString& query)
    {
        return tarvex::test::sqliteRead(home->filePath(QStringLiteral("tarvex.db")), query);
    }

    // The id c1 is written into the query, so this works only while the fixture's competition has
    // that id. The date is cut to its day, and a missing one prints as nothing after the last bar.
    QString playersDump()
    {
        return sql(QStringLiteral("SELECT bibNumber, name, substr(dob,1,10) FROM comp_players WHERE "
                                  "competitionId='c1' ORDER BY bibNumber"));
    }

    // Has no competition filter, so a registration made in the wrong competition would show up
    // too.
    QString registrationsDump()
    {
        return sql(QStringLiteral(
            "SELECT cp.bibNumber, ce.matchNumber FROM comp_registrations cr JOIN comp_players cp "
            "ON cp.id = cr.playerId JOIN comp_events ce ON ce.id = cr.compEventId ORDER BY 1, 2"));
    }

    // Runs the whole path a user's file takes, reading included. If the run ends without a value,
    // the caller gets a default-built outcome.
    EntryFileOutcome importFile(const QString& path)
    {
        auto done = run(importEntryFile(importer, c, path));
        return done->value.value_or(EntryFileOutcome {});
    }
};

// The expected dumps contain the player stored beforehand, BIB 100, so five imported players make
// six rows. The CSV and workbook versions differ in the quoted nickname of 102 and the birth date
// of 103.
const QString kFivePlayersCsv = QStringLiteral("100|Stored Shooter|\n101|Arin Solvek|1998-05-15\n"
                                               "102|Brisa \"Bee\" Kelmont|1999-02-28\n103|Corin Dastra|\n"
                                               "104|Dela Morwick|\n105|Elan Fotheby|2001-07-04");
const QString kFivePlayersXlsx = QStringLiteral("100|Stored Shooter|\n101|Arin Solvek|1998-05-15\n"
                                                "102|Brisa Kelmont|1999-02-28\n103|Corin Dastra|2000-04-30\n"
                                                "104|Dela Morwick|\n105|Elan Fotheby|2001-07-04");
// BIB 104 has no line because that player gets no registration. Two entries fall to the air rifle
// match 101 and two to the air pistol match 102, which the import test checks again as counts.
const QString kFourRegistrations = QStringLiteral("101|101\n102|102\n103|101\n105|102");

} // namespace

class tst_EntryListImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The extension chooses the reader, so the size limit is tried for both kinds of file.
    void refusesAFileLargerThanAnyEntryList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << QStringLiteral("huge.csv");
        QTest::newRow("xlsx") << QStringLiteral("huge.xlsx");
    }
    void refusesAFileLargerThanAnyEntryList()
    {
        QFETCH(QString, name);
        EntryImportFixture f;
        const QString before = f.playersDump();
        const QString path = f.home->filePath(name);
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. Resizing gives the
        // file its length without writing 16 MB of content from the test.
        QVERIFY(huge.resize(kEntryFileMaxBytes + 1));
        huge.close();
        const EntryFileOutcome outcome = f.importFile(path);
        QVERIFY(outcome.failed);
        QVERIFY2(outcome.message.value_or(QString()).contains(QStringLiteral("larger than 16 MB")),
            qPrintable(outcome.message.value_or(QString())));
        QCOMPARE(f.playersDump(), before);
    }

    void mapsHeaders_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<HeaderPairs>("map");
        QTest::newRow("plain titles")
            << QStringList { "BIB", "Name", "DOB", "Gender", "Club" }
            << HeaderPairs { { "bib", 0 }, { "name", 1 }, { "dob", 2 }, { "gender", 3 }, { "club", 4 } };
        // A field belongs to one column, and the left one wins: "Club Name" contains a name, takes
        // that field, and the real "Name" column stays unmapped. In the next case "Name" comes
        // first, so "Club Name" is free to become the club.
        QTest::newRow("club name left of name takes the name")
            << QStringList { "Club Name", "Name" } << HeaderPairs { { "name", 0 } };
        QTest::newRow("club name right of name is the club")
            << QStringList { "Name", "Club Name" } << HeaderPairs { { "name", 0 }, { "club", 1 } };
        // Columns 3 and 5, "Age" and "Age Category", are absent from the expected map: they are
        // recognised as titles of no field. The key of a match column carries its column index,
        // here match_9, which allows several match columns in one file.
        QTest::newRow("players file titles")
            << QStringList { "Comp. No.", "Shooter Name", "Date of Birth", "Age", "Gender", "Age Category",
                   "District", "Club", "State", "Match Numbers", "No. of Events", "NRAI ID", "Phone", "Email",
                   "Para", "Deaf" }
            << HeaderPairs { { "competitorNo", 0 }, { "name", 1 }, { "dob", 2 }, { "gender", 4 },
                   { "district", 6 }, { "club", 7 }, { "state", 8 }, { "match_9", 9 }, { "weapons", 10 },
                   { "nraiId", 11 }, { "mobile", 12 }, { "email", 13 }, { "para", 14 }, { "deaf", 15 } };
        // "Match Type" does not become a match column although it begins like one. "MSRA No" takes
        // stateId, so the later "State ID" is left out, and the father's name must not be mistaken
        // for the shooter's.
        QTest::newRow("match type tries the later rules only, two match columns")
            << QStringList { "Match Type", "Match 1", "Match 2", "Father Name", "DOB (dd/mm/yyyy)", "MSRA No",
                   "State ID", "Event Type" }
            << HeaderPairs { { "match_1", 1 }, { "match_2", 2 }, { "stateId", 5 }, { "weapons", 7 } };
    }

    void mapsHeaders()
    {
        QFETCH(QStringList, header);
        QFETCH(HeaderPairs, map);
        // The pairs are compared as a list, so their order counts along with their content.
        QCOMPARE(buildHeaderMap(header), map);
    }

    void readsDateCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QDate>("date");
        QTest::newRow("day first") << "15/05/1998" << QDate(1998, 5, 15);
        QTest::newRow("year first") << "1998/05/15" << QDate(1998, 5, 15);
        QTest::newRow("dots") << "15.05.1998" << QDate(1998, 5, 15);
        QTest::newRow("ISO with time") << "1998-05-15T00:00:00" << QDate(1998, 5, 15);
        // Day and month are not swapped to rescue a date: 05/15/1998 read day first has month 15
        // and is refused.
        QTest::newRow("month out of range") << "05/15/1998" << QDate();
        QTest::newRow("day out of range") << "31/04/2000" << QDate();
        QTest::newRow("two-digit year") << "15-05-98" << QDate();
        // Short or tiny years are refused rather than completed, because guessing a century could
        // put a shooter into the wrong age category.
        QTest::newRow("year below 100 in three digits") << "099-01-02" << QDate();
        QTest::newRow("year below 100 in ISO form") << "0099-01-02" << QDate();
        QTest::newRow("words") << "May 1998" << QDate();
        QTest::newRow("ISO day") << "1998-05-15" << QDate(1998, 5, 15);
        QTest::newRow("ISO day, spaces round it") << "  1998-05-15 " << QDate(1998, 5, 15);
        QTest::newRow("ISO day without dashes") << "19980515" << QDate(1998, 5, 15);
        QTest::newRow("ISO day out of range") << "1998-02-30" << QDate();
        QTest::newRow("ISO day with a letter") << "1998-05-1x" << QDate();
        QTest::newRow("ISO day, one dash") << "1998-0515" << QDate(1998, 5, 15);
        // Eight digits are read year first, as in 19980515. Here that gives year 1505 and month
        // 19, so the cell is refused and not turned round.
        QTest::newRow("eight digits day first") << "15051998" << QDate();
        // The digits spell 1998-05-15 in another script. They are refused, so only the digits 0 to
        // 9 count.
        QTest::newRow("Arabic-Indic digits")
            << QString::fromUtf8("\u0661\u0669\u0669\u0668-\u0660\u0665-\u0661\u0665") << QDate();
    }

    void readsDateCells()
    {
        QFETCH(QString, cell);
        QFETCH(QDate, date);
        // A refused cell gives no value, which is turned into the null QDate that the data rows
        // use for "no date".
        QCOMPARE(parseDateCell(cell).value_or(QDate()), date);
    }

    void readsEventTypes()
    {
        // Semicolon and slash both separate entries, the words of a name may stand in either
        // order, and the result keeps the order of the cell. The unknown "darts" is dropped here;
        // unknownEventTypes is the function that returns it.
        QCOMPARE(parseEventTypes(QStringLiteral("AP 10m; 10m air rifle / darts")),
            (QStringList { "airPistol10m", "airRifle10m" }));
        QCOMPARE(parseEventTypes(QString()), QStringList());
    }

    void importsFilesOfOtherPrograms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("players");
        QTest::addColumn<QString>("registrations");
        QTest::addColumn<int>("imported");
        QTest::addColumn<QStringList>("unmatched");
        QTest::newRow("csv module, CRLF and quoting")
            << "entries_crlf.csv" << kFivePlayersCsv << kFourRegistrations << 5 << QStringList { "999" };
        QTest::newRow("byte-order mark")
            << "entries_bom.csv" << kFivePlayersCsv << kFourRegistrations << 5 << QStringList { "999" };
        // The expected match list is empty for this file: the rows give players but no
        // registrations and no unmatched numbers.
        QTest::newRow("positional")
            << "entries_positional.csv"
            << QStringLiteral(
                   "7|Gale Orwin|1990-01-02\n9|Ira Quell|\n100|Stored Shooter|\n101|Hale Brunt|1985-03-02")
            << QString() << 3 << QStringList();
        QTest::newRow("openpyxl with a cover sheet")
            << "entries_cover.xlsx" << kFivePlayersXlsx << kFourRegistrations << 5 << QStringList { "999" };
        // Expects the same dates as the other workbook. A workbook on the 1904 date system counts
        // its days from a start 1,462 days later, so reading it with the usual start would shift
        // the birth dates by about four years.
        QTest::newRow("xlsxwriter, 1904 dates")
            << "entries_writer.xlsx" << kFivePlayersXlsx << kFourRegistrations << 5 << QStringList { "999" };
    }

    void importsFilesOfOtherPrograms()
    {
        QFETCH(QString, file);
        QFETCH(QString, players);
        QFETCH(QString, registrations);
        QFETCH(int, imported);
        QFETCH(QStringList, unmatched);
        EntryImportFixture f;
        const EntryFileOutcome outcome = f.importFile(exchangeDataFile(file));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message.value_or(QString())));
        QCOMPARE(f.playersDump(), players);
        QCOMPARE(f.registrationsDump(), registrations);
        QCOMPARE(outcome.result.imported, imported);
        QCOMPARE(outcome.result.skipped, 0);
        // An empty expected dump stands for a file without match entries, so the three counts are
        // 0; otherwise they are 4 in total, 2 for each weapon.
        QCOMPARE(outcome.result.totalRegistrations(), registrations.isEmpty() ? 0 : 4);
        QCOMPARE(outcome.result.airRifle, registrations.isEmpty() ? 0 : 2);
        QCOMPARE(outcome.result.airPistol, registrations.isEmpty() ? 0 : 2);
        // Match number 999 belongs to no event. It is reported here, yet the row that names it
        // still counts as imported, since skipped is 0.
        QCOMPARE(outcome.result.unmatched, unmatched);
    }

    void keepsTheQuotedCellsOfACsv()
    {
        EntryImportFixture f;
        f.importFile(exchangeDataFile(QStringLiteral("entries_crlf.csv")));
        // Two rows print as three lines because one of the club cells contains a line break. The
        // comma in "Northgate, East Rifle Club" shows that a quoted separator does not split the
        // cell.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT club FROM comp_players WHERE bibNumber IN (101, 103) ORDER BY bibNumber")),
            QStringLiteral("Northgate, East Rifle Club\nHarbour\nTarget Club"));
        QCOMPARE(
            f.sql(QStringLiteral("SELECT gender FROM comp_players WHERE bibNumber > 100 ORDER BY bibNumber")),
            QStringLiteral("male\nfemale\nmale\nfemale\nmale"));
    }

    void readsCellsTrimmedAndUnguarded_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("spaces") << QByteArray(" Anna , 7 \n") << QStringList { "Anna", "7" };
        // An apostrophe in front of a character that could start a formula is a guard added on
        // export, and reading takes it off again.
        QTest::newRow("a guarded formula")
            << QByteArray("'=Dela,'+Club\n") << QStringList { "=Dela", "+Club" };
        // The guard is removed before the blanks are trimmed away: '\tAnna loses the apostrophe,
        // and the tab that is now in front goes as well.
        QTest::newRow("a guard before a tab") << QByteArray("'\tAnna,7\n") << QStringList { "Anna", "7" };
        QTest::newRow("a guard before a quoted line break")
            << QByteArray("\"'\r\nAnna\",7\n") << QStringList { "Anna", "7" };
        // Before an ordinary letter the apostrophe is part of the text and has to stay.
        QTest::newRow("a plain apostrophe") << QByteArray("'Anna,7\n") << QStringList { "'Anna", "7" };
    }

    void readsCellsTrimmedAndUnguarded()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, cells);
        // The file name decides how the bytes are read, so no file is needed on disk.
        const EntryRows rows = readEntryFileBytes(QStringLiteral("entries.csv"), csv);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().cells, cells);
    }

    void refusesBadFilesWithoutAChange_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("Latin-1") << "bad_latin1.csv"
                                 << "Import failed: line 2, column 4: the file is not UTF-8 text";
        QTest::newRow("unterminated quote")
            << "bad_unterminated.csv"
            << "Import failed: line 3, column 11: a quoted field is not closed before the end of the file";
        QTest::newRow("truncated workbook") << "bad_truncated.xlsx"
                                            << "Import failed: Corrupted Excel file.";
        QTest::newRow("broken sheet XML")
            << "bad_sheet_xml.xlsx"
            << "Import failed: Corrupted Excel file. xl/worksheets/sheet1.xml line 2";
        QTest::newRow("legacy binary workbook") << "bad_legacy.xls"
                                                << "Import failed: the file is a legacy binary";
        QTest::newRow("empty") << "bad_empty.csv"
                               << "File is empty or has no data rows";
        // Differs from the empty file: the header is read, but no player follows, so the message
        // comes from the import step with its count of skipped rows.
        QTest::newRow("header only") << "bad_header_only.csv"
                                     << "No valid players found. Skipped: 0";
    }

    void refusesBadFilesWithoutAChange()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        EntryImportFixture f;
        const QString before = f.sql(QStringLiteral(".dump"));
        // Guards the comparison at the end. If the dump tool returned nothing, two empty texts
        // would be equal and the test would pass without proving anything.
        QVERIFY(before.contains(QStringLiteral("Stored Shooter")));
        const EntryFileOutcome outcome = f.importFile(exchangeDataFile(file));
        QVERIFY(outcome.failed);
        // Compares the beginning of the message only, so the text after it, such as a parser's own
        // detail, may vary.
        QVERIFY2(outcome.message.value_or(QString()).startsWith(message),
            qPrintable(outcome.message.value_or(QString())));
        // The dump covers the whole database, so a leftover row in any table would be noticed, not
        // just a new player.
        QCOMPARE(f.sql(QStringLiteral(".dump")), before);
    }

    void aFormulaWithoutItsValueSkipsOnlyItsRow()
    {
        EntryImportFixture f;
        const EntryFileOutcome outcome
            = f.importFile(exchangeDataFile(QStringLiteral("entries_formula.xlsx")));
        QVERIFY2(!outcome.failed, qPrintable(outcome.message.value_or(QString())));
        // The formula that kept its value gives BIB 103; the two without one are named, not guessed.
        QCOMPARE(f.playersDump(), QStringLiteral("100|Stored Shooter|\n101|Arin Solvek|\n103|Corin Dastra|"));
        QCOMPARE(outcome.result.imported, 2);
        QCOMPARE(outcome.result.skipped, 2);
        // A skipped cell is named by sheet and address, so the user can find it in the workbook.
        QCOMPARE(outcome.result.skippedRows,
            (QStringList { QStringLiteral("Entries!C3: formula without a saved value"),
                QStringLiteral("Entries!C5: formula without a saved value") }));
    }

    void everySkippedRowIsListedWithItsReason()
    {
        EntryImportFixture f;
        const EntryRows rows = parseCsvRows(QStringLiteral(
            "BIB,Name,NRAI ID\n100,Taken Bib,\n104,,\n101,A One,X1\n102,A Again,X1\n103,B Two,\n"));
        auto done = run(f.importer.importEntryList(f.c, rows));
        QVERIFY(done->value);
        QCOMPARE(done->value->skippedRows,
            (QStringList { QStringLiteral("line 3: no name"),
                QStringLiteral("line 5: the same athlete as line 4 (its match numbers and events are kept)"),
                QStringLiteral("line 2: BIB 100 is already taken in this competition") }));
        QCOMPARE(f.playersDump(), QStringLiteral("100|Stored Shooter|\n101|A One|\n103|B Two|"));
    }

    // "Air Rifle" is no event's name: the organiser is told which row and what the file may say.
    void eventTypesThatNameNoEventAreListedByRow()
    {
        EntryImportFixture f;
        const EntryRows rows
            = parseCsvRows(QStringLiteral("BIB,Name,Event Type\n201,A One,Air Rifle\n"
                                          "202,B Two,10m Air Rifle\n203,C Three,AR 10m; Darts\n"));
        auto done = run(f.importer.importEntryList(f.c, rows));
        QVERIFY(done->value);
        const QString expected = expectedEventTypesText();
        QVERIFY(expected.contains(QStringLiteral("10m Air Rifle")));
        QVERIFY(expected.contains(QStringLiteral("10m Air Pistol")));
        QCOMPARE(done->value->unknownEvents,
            (QStringList {
                QStringLiteral("line 2: \"Air Rifle\" names no event; expected one of: ") + expected,
                QStringLiteral("line 4: \"Darts\" names no event; expected one of: ") + expected }));
        QCOMPARE(done->value->imported, 3);
        QCOMPARE(done->value->lateRegistrations, 2);
        QCOMPARE(unknownEventTypes(QStringLiteral("AP 10m; 10m air rifle / darts")), QStringList { "darts" });
    }

    void numbersRowsAroundTheFilesBibs()
    {
        EntryImportFixture f;
        // Rows without a BIB get numbers around those in the database and anywhere in the file.
        // 100 is stored, and 101 and 103 are given, so B Two gets 102, even though 103 stands
        // further down, and D Four ends up with 105.
        const EntryRows rows
            = parseCsvRows(QStringLiteral("BIB,Name,NRAI ID,Match\n101,A One,,101\n,B Two,X9,102\n"
                                          "103,C Three,,\n,B Twin,X9,101\n,D Four,,\n"));
        auto done = run(f.importer.importEntryList(f.c, rows));
        QVERIFY(done->value);
        // The duplicate of X9 uses up 104 and registers its match for the first X9 row's player.
        QCOMPARE(done->value->skipped, 1);
        QCOMPARE(f.playersDump(),
            QStringLiteral("100|Stored Shooter|\n101|A One|\n102|B Two|\n103|C Three|\n105|D Four|"));
        QCOMPARE(f.registrationsDump(), QStringLiteral("101|101\n102|101\n102|102"));
    }

    void readsThePlayersFileBack()
    {
        EntryImportFixture f;
        // The name holds a leading equals sign, a comma and quotes at once, so the formula guard
        // and the CSV quoting have to work together.
        CompPlayer guarded = f.player(f.c.id, QStringLiteral("=Dela, \"D\" Morwick"), 7);
        guarded.dob = QDateTime(QDate(2008, 3, 5), QTime(0, 0));
        guarded.isMale = false;
        guarded.club = QStringLiteral("+Club");
        // The player was stored by the fixture before these fields were changed, so the row has to
        // be updated or the export would not see them.
        f.db->update(QStringLiteral("comp_players"), compPlayerToMap(guarded), QStringLiteral("id = ?"),
            { guarded.id });
        f.registration(f.rifle, guarded);
        f.registration(f.pistol, guarded);
        f.registration(f.rifle, f.stored);
        auto players = run(f.repo->getCompPlayers(f.c.id));
        auto text = run(buildPlayersCsv(*f.repo, f.c, *players->value));
        QVERIFY(text->value);
        // The guard goes inside the quotes and inner quotes are doubled. The date is written day
        // first; 05-03-2008 must come back as 5 March, not 3 May.
        QVERIFY(text->value->contains(
            QStringLiteral("7,\"'=Dela, \"\"D\"\" Morwick\",05-03-2008,18,Female,Youth,")));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("players.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text->value->toUtf8());
        file.close();
        QString failure;
        // Python's csv module is an independent reader: it undoes the quoting but knows nothing of
        // the guard, so the apostrophe is still there in its cell. Both match numbers share the
        // one cell at index 9.
        const QList<QStringList> python = readWithPythonCsv(path, &failure);
        QVERIFY2(!python.isEmpty(), qPrintable(failure));
        QCOMPARE(python.at(1).at(1), QStringLiteral("'=Dela, \"D\" Morwick"));
        QCOMPARE(python.at(1).at(9), QStringLiteral("101, 102"));

        // Into an empty competition: the same players and match registrations.
        EntryImportFixture g;
        // Removes the stored player, so that a "Stored Shooter" found afterwards can only have
        // come from the file.
        g.db->execute(QStringLiteral("DELETE FROM comp_players"));
        const EntryFileOutcome outcome = g.importFile(path);
        QVERIFY2(!outcome.failed, qPrintable(outcome.message.value_or(QString())));
        QCOMPARE(g.sql(QStringLiteral(
                     "SELECT name, substr(dob,1,10), gender, club FROM comp_players ORDER BY name")),
            QStringLiteral("=Dela, \"D\" Morwick|2008-03-05|female|+Club\nStored Shooter||male|"));
        QCOMPARE(g.sql(QStringLiteral(
                     "SELECT cp.name, ce.matchNumber FROM comp_registrations cr JOIN comp_players cp ON "
                     "cp.id = cr.playerId JOIN comp_events ce ON ce.id = cr.compEventId ORDER BY 1, 2")),
            QStringLiteral("=Dela, \"D\" Morwick|101\n=Dela, \"D\" Morwick|102\nStored Shooter|101"));
    }

    void readsTheSampleFileBack()
    {
        EntryImportFixture f;
        // Blanks become underscores, and the dots and slashes of "../x/y" do not survive, so a
        // competition name cannot lead the file into another folder.
        QCOMPARE(sampleEntryFileName(QStringLiteral("District Open 2025")),
            QStringLiteral("sample_import_District_Open_2025.csv"));
        QCOMPARE(sampleEntryFileName(QStringLiteral("../x/y")), QStringLiteral("sample_import_x_y.csv"));
        auto path = run(saveSampleCsv(*f.repo, f.c));
        QVERIFY(path->value);
        QFile file(*path->value);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The header ends with one column for each match number of this competition, here 101 and
        // 102.
        QVERIFY(text.startsWith(
            QStringLiteral("BIB,Name,DOB,Gender,Club,District,State,NRAI ID,Mobile,101,102\n")));
        f.db->execute(QStringLiteral("DELETE FROM comp_players"));
        const EntryFileOutcome outcome = f.importFile(*path->value);
        QCOMPARE(outcome.result.imported, 20);
        // Twenty players with lowest BIB 1 and highest 20 leave no gap if the BIBs differ. The
        // stored BIB 100 was deleted above, as it would change both the highest value and the
        // count.
        QCOMPARE(f.sql(QStringLiteral("SELECT MIN(bibNumber), MAX(bibNumber), COUNT(*) FROM comp_players")),
            QStringLiteral("1|20|20"));
    }
};

// The .moc include has to come after the class, because the generated code needs its full
// definition.
TARVEX_TEST_GUILESS_MAIN(tst_EntryListImport)
#include "tst_entry_list_import.moc"
