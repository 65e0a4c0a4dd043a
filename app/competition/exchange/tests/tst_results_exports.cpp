/*
 * Checks the CSV exports from two sides. The text builders are handed JSON rows and their output
 * is compared as text, while the exports that save a file run against a seeded database and a
 * fixture home folder. Most of those files are then read back through Python's csv module, so
 * quoting is judged by an independent parser. ExportFixture holds the seeded competition; its fill
 * step has to run before an export that needs shooters.
 */
#include "competition/competition_labels.h"
#include "competition/exchange/results_exports.h"
#include "competition/exchange/tests/exchange_test_support.h"
#include "competition/tests/competition_fixture.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QTest>

using namespace tarvex::competition;
using namespace tarvex::competition::test;
using tarvex::storage::test::run;

namespace
{

// The club holds a comma, so a row built here exercises quoting. The assignment id is the key that
// ties the row to its entry in the series map.
tarvex::Json resultRow(const char* name, const char* status, double total, double decimal, qint64 assignment)
{
    return tarvex::Json { { "name", name }, { "club", "Northgate, East" }, { "state", "Valdera" },
        { "dob", "2007-05-01" }, { "relayNumber", 2 }, { "shotsFired", 60 }, { "totalScore", total },
        { "totalDecimalScore", decimal }, { "innerTens", 12 }, { "status", status },
        { "assignmentId", assignment } };
}

tarvex::Json seriesOf(double integer, double decimal)
{
    return tarvex::Json { { "seriesIntegerScore", integer }, { "seriesDecimalScore", decimal } };
}

// An ISSF air rifle match with decimal scoring: three shooters on relay 1, one of them DNF.
struct ExportFixture : CompetitionFixture {
    // Members are initialised in declaration order, and each one needs the ids of those above it:
    // event and group take c.id, the relay takes the group.
    Competition c = decimalCompetition();
    CompEvent rifle = event(c.id, tarvex::training::EventType::airRifle10m);
    RelayGroup g = group(c.id);
    Relay r = relay(g, 1, RelayStatus::completed);

    // Runs as the initialiser of c, before rifle, g and r exist, so it may use only what the base
    // fixture set up, such as db.
    Competition decimalCompetition()
    {
        Competition made
            = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        made.id = QStringLiteral("c1");
        // This flag is why the saved sheets below show 601.3 for a shooter whose integer total is
        // 590.
        made.useDecimalScoringForAR = true;
        db->insert(QStringLiteral("competitions"), competitionToMap(made));
        return made;
    }

    // Stores a player with registration, lane assignment and two shots. Each shot carries half the
    // decimal total and the second is moved to series 2, so 600.5 is expected to come out as S1
    // 300.25 and S2 300.25.
    void shooter(
        const QString& name, int bib, AssignmentStatus status, double total, double decimal, int lane)
    {
        const CompPlayer p = player(c.id, name, bib);
        registration(rifle, p);
        const qint64 id = assignment(r, p, lane, status, total, decimal);
        CompShot first = shot(id, 1, decimal / 2);
        CompShot second = shot(id, 2, decimal / 2);
        second.seriesNumber = 2;
        db->insert(QStringLiteral("comp_shots"), compShotToMap(first));
        db->insert(QStringLiteral("comp_shots"), compShotToMap(second));
    }

    // The lower completed score is added before the higher one, with the DNF between them, so
    // insertion order cannot pass for ranking. The name starting with "=" checks that a cell which
    // looks like a formula gets a leading apostrophe.
    void fill()
    {
        shooter(QStringLiteral("Arin Solvek"), 11, AssignmentStatus::completed, 580, 600.5, 1);
        shooter(QStringLiteral("=Brisa"), 12, AssignmentStatus::dnf, 300, 310.2, 2);
        shooter(QStringLiteral("Corin Dastra"), 13, AssignmentStatus::completed, 590, 601.3, 3);
    }

    // Logs the reader's message when no rows come back, because the empty list alone does not tell
    // why.
    QList<QStringList> python(const QString& path)
    {
        QString failure;
        const QList<QStringList> rows = readWithPythonCsv(path, &failure);
        if (rows.isEmpty()) {
            qWarning() << failure;
        }
        return rows;
    }
};

// Collects one column from row `from` downwards. A row too short for the index gives an empty
// string instead of an out-of-range access.
QStringList column(const QList<QStringList>& rows, int from, int index)
{
    QStringList cells;
    for (int i = from; i < rows.size(); ++i) {
        cells << rows.at(i).value(index);
    }
    return cells;
}

} // namespace

class tst_ResultsExports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Arin has two series and Corin one, so the sheet gets two series groups and Corin's S2 cells
    // stay empty. Corin is third in the list but ranked 2, since the DNS row before him takes no
    // rank number. The status "dnf2" is not treated as DNF.
    void writesTheCompetitionResultsSheet_data()
    {
        QTest::addColumn<bool>("decimalOnly");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("integer and decimal")
            << false
            << "Rank,Name,Club,State,Category,Relay,Shots Fired,Score,Score Decimal,S1,S1 Decimal,S2,S2 "
               "Decimal,Inner Tens,Status"
            << "1,\"Arin \"\"A\"\" Solvek\",\"Northgate, "
               "East\",Valdera,Youth,2,60,580,600.50,290,295.20,290,305.30,12,completed"
            << "2,Corin,\"Northgate, East\",Valdera,Youth,2,60,104,104.70,104,104.70,,,12,dnf2";
        // With decimals only, the headings lose their Decimal twins and the plain Score and S1
        // columns carry the decimal values.
        QTest::newRow("decimal only")
            << true << "Rank,Name,Club,State,Category,Relay,Shots Fired,Score,S1,S2,Inner Tens,Status"
            << "1,\"Arin \"\"A\"\" Solvek\",\"Northgate, "
               "East\",Valdera,Youth,2,60,600.50,295.20,305.30,12,completed"
            << "2,Corin,\"Northgate, East\",Valdera,Youth,2,60,104.70,104.70,,12,dnf2";
    }

    void writesTheCompetitionResultsSheet()
    {
        QFETCH(bool, decimalOnly);
        QFETCH(QString, header);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // The total 580.9 is expected as 580 in the integer column, so the score is cut and not
        // rounded.
        const QList<tarvex::Json> rows { resultRow("Arin \"A\" Solvek", "completed", 580.9, 600.5, 1),
            resultRow("Dns Shooter", "dns", 0, 0, 2), resultRow("Corin", "dnf2", 104, 104.7, 3) };
        // Keys are assignment ids as text. There is none for "2", so the DNS shooter is a row
        // without series.
        const SeriesMap series { { "1", { seriesOf(290, 295.2), seriesOf(290, 305.3) } },
            { "3", { seriesOf(104, 104.7) } } };
        const QString sheet = buildCompetitionResultsCsv(QDateTime(QDate(2025, 3, 4), QTime(9, 0)),
            QStringLiteral("Open, Spring"), QStringLiteral("=1 - AR"), QStringLiteral("60 Shots"), rows,
            series, decimalOnly, QStringLiteral(""));
        const QStringList lines = sheet.split(QLatin1Char('\n'));
        // Six lines of details, a blank line and the headings take indexes 0 to 7, which puts the
        // first result at index 8.
        QCOMPARE(lines.mid(0, 8),
            (QStringList { "Competition Results", "Competition,\"Open, Spring\"", "Event,'=1 - AR",
                "Match Type,60 Shots", "Date,2025-03-04", "Total Entries,3", "", header }));
        QCOMPARE(lines.at(8), first);
        // Only the start of the DNS row is fixed; what its score cells hold is left open here.
        QVERIFY(lines.at(9).startsWith(QStringLiteral("DNS,Dns Shooter,")));
        QCOMPARE(lines.at(10), last);
        // An empty last piece after the split means the sheet ends with a line break.
        QCOMPARE(lines.last(), QString());
    }

    // Without series data no S columns appear. The row has no lane key, which shows as lane 0, and
    // its upper-case "DNS" status does not stop it from getting rank 1.
    void writesTheRelaySheetWithoutSeries()
    {
        const QString sheet = buildRelayResultsCsv(QStringLiteral("Spring Open"), QStringLiteral("AR"),
            QStringLiteral("60 Shots"), 2, { resultRow("Arin", "DNS", 580, 600.5, 1) }, {}, 5, false,
            QStringLiteral("Hall 1"));
        QCOMPARE(sheet,
            QStringLiteral(
                "Relay Results\nCompetition,Spring Open\nVenue,Hall 1\nEvent,AR\nMatch Type,60 Shots\n"
                "Relay,2 of 5\nEntries,1\n\nRank,Name,Club,Lane,Shots Fired,Score,Score Decimal,Inner Tens,"
                "Status\n1,Arin,\"Northgate, East\",0,60,580,600.50,12,DNS\n"));
    }

    // The two label functions draw their bands differently, so each age lists both answers: 45 is
    // Masters on the sheet but Senior in the filter. Age -1, a birth year after the competition
    // year, gives Sub Youth on one side and no label on the other.
    void labelsAgeCategories_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("filter");
        QTest::newRow("70") << 70 << "Super Masters"
                            << "Super Masters";
        QTest::newRow("45") << 45 << "Masters"
                            << "Senior";
        QTest::newRow("50") << 50 << "Masters"
                            << "Masters";
        QTest::newRow("21") << 21 << "Junior"
                            << "Senior";
        QTest::newRow("18") << 18 << "Youth"
                            << "Junior";
        QTest::newRow("16") << 16 << "Sub Youth"
                            << "Youth";
        QTest::newRow("below 0") << -1 << "Sub Youth"
                                 << "";
    }

    void labelsAgeCategories()
    {
        QFETCH(int, age);
        QFETCH(QString, sheet);
        QFETCH(QString, filter);
        // A birthday on 31 December shows that age is the difference of the years: born 1975-12-31
        // counts as 50 throughout 2025.
        const QString dob = QDate(2025 - age, 12, 31).toString(Qt::ISODate);
        QCOMPARE(ageCategoryLabel(dob, 2025), sheet);
        QCOMPARE(resultsAgeCategory(dob, 2025), filter);
        // A date not in ISO form and a missing date both give an empty label.
        QCOMPARE(ageCategoryLabel(QStringLiteral("31/12/2000"), 2025), QString());
        QCOMPARE(resultsAgeCategory(std::nullopt, 2025), QString());
    }

    void savesMatchResultsIntoDownloads()
    {
        ExportFixture f;
        f.fill();
        // The folder must exist before the export, since its presence decides where the file goes;
        // the next test covers the other branch.
        QVERIFY(QDir().mkpath(f.home->filePath(QStringLiteral("Downloads"))));
        auto done = run(exportMatchResultsCsv(*f.repo, f.c, f.rifle));
        QVERIFY(done->value);
        const QDate today = QDate::currentDate();
        QCOMPARE(*done->value,
            f.home->filePath(QStringLiteral("Downloads/Tarvex/Spring_Open_AR_10m_results_%1.csv")
                                 .arg(today.toString(QStringLiteral("yyyyMMdd")))));
        QFile file(*done->value);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The literal is split after \xBF because a hex escape takes as many hex digits as follow,
        // and the C of Competition is one.
        QVERIFY(file.readAll().startsWith("\xEF\xBB\xBF"
                                          "Competition Results\n"));
        const QList<QStringList> rows = f.python(*done->value);
        QCOMPARE(rows.at(7),
            (QStringList { "Rank", "Name", "Club", "State", "Category", "Relay", "Shots Fired", "Score", "S1",
                "S2", "Inner Tens", "Status" }));
        // Completed shooters come first by falling score, and the DNF follows with its status in
        // place of a rank.
        QCOMPARE(column(rows, 8, 0), (QStringList { "1", "2", "DNF" }));
        QCOMPARE(column(rows, 8, 1), (QStringList { "Corin Dastra", "Arin Solvek", "'=Brisa" }));
        QCOMPARE(column(rows, 8, 7), (QStringList { "601.30", "600.50", "310.20" }));
        QCOMPARE(column(rows, 8, 8), (QStringList { "300.65", "300.25", "155.10" }));
    }

    void savesIntoTheDocumentsWithoutDownloads()
    {
        ExportFixture f;
        QDir(f.home->filePath(QStringLiteral("Downloads"))).removeRecursively();
        // Space and é each become an underscore, hence the double one in "Caf__Open".
        const QString path = saveCsvExport(QStringLiteral("x\n"), QStringLiteral("Café Open"),
            QStringLiteral("AR 10m"), QStringLiteral("Relay3"), QDate(2025, 3, 14));
        QCOMPARE(path,
            f.home->filePath(
                QStringLiteral("Documents/Tarvex_Exports/Caf__Open_AR_10m_Relay3_20250314.csv")));
        QVERIFY(QFile::exists(path));
    }

    void writesTheRegistrationList()
    {
        ExportFixture f;
        CompEvent junior = f.event(
            f.c.id, tarvex::training::EventType::airRifle10m, RuleSet::issf, ParticipantCategory::junior);
        junior.matchNumber = QStringLiteral("101");
        // The match number was changed on the local copy only, so it is written back for code that
        // reads the table.
        f.db->update(
            QStringLiteral("comp_events"), compEventToMap(junior), QStringLiteral("id = ?"), { junior.id });
        CompPlayer para = f.player(f.c.id, QStringLiteral("Zed, Para"), 21);
        para.isPara = true;
        para.isDeaf = true;
        para.mobile = QStringLiteral("+4412");
        f.db->update(
            QStringLiteral("comp_players"), compPlayerToMap(para), QStringLiteral("id = ?"), { para.id });
        const CompPlayer seated = f.player(f.c.id, QStringLiteral("Able"), 22);
        f.registration(junior, para);
        f.registration(junior, seated);
        // Only Able gets a place on the relay, which fills the relay and lane cells with 1 and 4.
        // Able is listed first although Zed was registered first.
        f.assignment(f.r, seated, 4);
        auto done = run(buildRegistrationCsv(*f.repo, f.c, junior));
        QVERIFY(done->value);
        QCOMPARE(*done->value,
            f.home->filePath(QStringLiteral(
                "Documents/Tarvex Results/Spring_Open/101_101_AR_10m_60_M_Jr_ISSF_Registration.csv")));
        const QList<QStringList> rows = f.python(*done->value);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).size(), 19);
        // The event is for juniors, yet this row says Senior and the next says Para, so the
        // category column follows the shooter.
        QCOMPARE(rows.at(1),
            (QStringList { "101", "10m Air Rifle", "Men", "Senior", "ISSF", "1", "4", "22", "Able", "", "",
                "", "", "", "", "", "", "", "" }));
        QCOMPARE(rows.at(2).mid(3, 1), QStringList { "Para" });
        QCOMPARE(rows.at(2).mid(8, 1), QStringList { "Zed, Para" });
        // A leading plus sign gets the same apostrophe as "=", so the phone number stays text in a
        // spreadsheet.
        QCOMPARE(rows.at(2).mid(15), (QStringList { "'+4412", "", "Y", "Y" }));
    }

    void writesTheAllResultsList()
    {
        ExportFixture f;
        f.fill();
        CompEvent pistol = f.event(f.c.id, tarvex::training::EventType::airPistol10m, RuleSet::nr);
        pistol.matchNumber = QStringLiteral("7");
        f.db->update(
            QStringLiteral("comp_events"), compEventToMap(pistol), QStringLiteral("id = ?"), { pistol.id });
        // The pistol event is passed first but has no entries, so it adds no line: four rows are
        // the headings and three rifle shooters.
        auto done = run(buildResultsCsv(*f.repo, f.c, { pistol, f.rifle }));
        QVERIFY(done->value);
        QCOMPARE(*done->value, f.home->filePath(QStringLiteral("Documents/Spring Open_All_Results.csv")));
        const QList<QStringList> rows = f.python(*done->value);
        QCOMPARE(rows.at(0).join(QLatin1Char(',')),
            QStringLiteral(
                "Match Number,Event,Rule Set,Gender,Category,Rank,BIB,Name,Club,District,State,Score,"
                "Decimal Score,Inner Tens,Shots,Relay,Status"));
        QCOMPARE(rows.size(), 4);
        // Under decimal scoring both score columns hold 601.3, here with one decimal place where
        // the match sheet writes 601.30.
        QCOMPARE(rows.at(1).mid(0, 13),
            (QStringList { "", "AR 10m", "ISSF", "Men", "Senior", "1", "13", "Corin Dastra", "", "", "",
                "601.3", "601.3" }));
        QCOMPARE(rows.at(1).mid(15), (QStringList { "1", "completed" }));
        QCOMPARE(column(rows, 1, 5), (QStringList { "1", "2", "DNF" }));
        // This name builder drops é, colon and slash outright and keeps the space, unlike the
        // underscores used for the other exports.
        QCOMPARE(allResultsFileName(QStringLiteral("Café: Open/2025")),
            QStringLiteral("Caf Open2025_All_Results.csv"));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its .moc has to be included after it for the test
// slots to be found.
TARVEX_TEST_GUILESS_MAIN(tst_ResultsExports)
#include "tst_results_exports.moc"
