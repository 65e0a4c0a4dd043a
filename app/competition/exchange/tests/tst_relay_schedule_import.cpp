/*
 * Runs the relay schedule importer against a real SQLite database and checks what it reports and
 * what it stores. A fixture sets up one competition with three numbered matches; a test then
 * imports a file or bytes and reads the tables back with plain SQL. Problems with the text come
 * back as errors in the result, while a locked relay comes back as an exception. For refused
 * imports the whole database is dumped before and after and has to be identical. The last tests
 * call the parsing of relay types, times and days directly, without a database.
 */
#include "competition/exchange/relay_schedule_import.h"
#include "competition/exchange/tests/exchange_test_support.h"
#include "competition/tests/competition_fixture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

#include <QTest>

using namespace tarvex::competition;
using namespace tarvex::competition::test;
using tarvex::storage::test::run;

namespace
{

// Two days from 13 March, with the matches 101 and 102 (air pistol) and 103 (air rifle).
struct ScheduleFixture : CompetitionFixture {
    // Members are initialised in the order they are declared, after the base. So twoDays can use
    // the base's database, and c.id is set by the time the constructor body adds the matches, but
    // twoDays itself must not touch c or importer.
    Competition c = twoDays();
    ScheduleFixture()
    {
        numbered(tarvex::training::EventType::airPistol10m, Gender::men, QStringLiteral("101"));
        numbered(tarvex::training::EventType::airPistol10m, Gender::women, QStringLiteral("102"));
        numbered(tarvex::training::EventType::airRifle10m, Gender::men, QStringLiteral("103"));
    }
    RelayScheduleImporter importer { *repo, *helper };

    // Returns the same object that it stored, so c.id matches the row in the table. The id has to
    // be set before the row is made from it.
    Competition twoDays()
    {
        Competition made
            = newCompetition(QStringLiteral("Spring Open"), QDateTime(QDate(2026, 3, 13), QTime(9, 0)));
        made.id = QStringLiteral("c1");
        // The end date makes 14 March the second day, which the day numbers expected below rest
        // on.
        made.endDate = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
        db->insert(QStringLiteral("competitions"), competitionToMap(made));
        return made;
    }

    // Stores a match under the number that the schedule's event codes refer to. A code without
    // such a match, like M9 in the fixture file, leads to a warning.
    void numbered(tarvex::training::EventType type, Gender gender, const QString& number)
    {
        CompEvent e = newCompEvent(c.id, type, tarvex::training::MatchMode::match60, gender,
            ParticipantCategory::open, RuleSet::issf);
        e.matchNumber = number;
        db->insert(QStringLiteral("comp_events"), compEventToMap(e));
    }

    // Reads the database file itself rather than going through the importer's objects, so the
    // tests see what was really written. Columns come back joined by a bar and rows by a line
    // feed; shell commands such as .dump work too.
    QString sql(const QString& query)
    {
        return tarvex::test::sqliteRead(home->filePath(QStringLiteral("tarvex.db")), query);
    }

    // What the schedule is, without the generated keys.
    QString scheduleDump()
    {
        // Rows are joined through relay numbers, group names and bib numbers, because the keys of
        // rebuilt groups and relays may differ between imports. Each query is ordered, so equal
        // content gives equal text. The last one takes whole player rows, ids included, so players
        // have to be kept and not created anew.
        return sql(QStringLiteral(
            "SELECT name, eventType, filterRuleSet, filterWeapon, filterGender, filterIncludePara, "
            "isCombined FROM "
            "relay_groups ORDER BY name; "
            "SELECT r.relayNumber, rg.name, r.targetCount, r.scheduledDay, r.scheduledTime, r.dayLabel, "
            "r.status, "
            "r.isLocked FROM relays r JOIN relay_groups rg ON rg.id = r.relayGroupId ORDER BY r.relayNumber; "
            "SELECT r.relayNumber, pa.laneNumber, pa.bibNumber, cp.bibNumber, pa.status, pa.eventType FROM "
            "player_assignments pa JOIN relays r ON r.id = pa.relayId JOIN comp_players cp ON cp.id = "
            "pa.playerId "
            "ORDER BY 1, 2; "
            "SELECT cp.bibNumber, ce.matchNumber FROM comp_registrations cr JOIN comp_players cp ON cp.id = "
            "cr.playerId JOIN comp_events ce ON ce.id = cr.compEventId ORDER BY 1, 2; "
            "SELECT * FROM comp_players ORDER BY bibNumber;"));
    }

    ScheduleImportResult importFixture(const QString& name)
    {
        auto done = run(importer.importRelayScheduleFile(c.id, exchangeDataFile(name)));
        // Rethrown so that an unexpected failure ends the test instead of looking like an empty
        // result. Tests that expect an exception call run themselves.
        if (done->error) {
            std::rethrow_exception(done->error);
        }
        return done->value.value_or(ScheduleImportResult {});
    }
};

} // namespace

class tst_RelayScheduleImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsTheScheduleOfAFile()
    {
        ScheduleFixture f;
        const ScheduleImportResult result = f.importFixture(QStringLiteral("schedule.csv"));
        QCOMPARE(result.errors, QStringList());
        // The counts agree with the rows read below: bibs 201 to 205, six registrations, and three
        // plus two lanes in the two relays.
        QCOMPARE(scheduleImportSummary(result),
            QStringLiteral("5 players · 6 regs · 2 groups · 2 relays · 5 assignments"));
        QCOMPARE(result.warnings,
            (QStringList {
                QStringLiteral(
                    "Line 8: parse error — Invalid numeric: Relay=\"4\" Lane=\"5\" CompNumber=\"12a\""),
                QStringLiteral("Line 4: unknown event code \"M9\" for BIB 203 — no CompEvent exists, "
                               "skipping registration"),
                QStringLiteral("Line 7: unknown relay type \"Air Shotgun\" — skipping row") }));
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT name, eventType, filterRuleSet, filterWeapon, filterGender FROM relay_groups "
                     "ORDER BY name")),
            QStringLiteral("ISSF Pistol|airPistol10m|issf|Pistol|both\nnr rifle|airRifle10m|nr|Rifle|both"));
        // The label 14 is read as a day of the month and gives day 2, as the competition starts on
        // the 13th. The label itself is stored as written.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT r.relayNumber, rg.name, r.targetCount, r.scheduledDay, r.scheduledTime, "
                     "r.dayLabel FROM relays r JOIN relay_groups rg ON rg.id = r.relayGroupId ORDER BY 1")),
            QStringLiteral("1|ISSF Pistol|3|1|08:30|Day 1\n2|nr rifle|2|2|13:05|14"));
        QCOMPARE(
            f.sql(QStringLiteral(
                "SELECT r.relayNumber, pa.laneNumber, cp.bibNumber FROM player_assignments pa JOIN "
                "relays r ON r.id = pa.relayId JOIN comp_players cp ON cp.id = pa.playerId ORDER BY 1, 2")),
            QStringLiteral("1|1|201\n1|2|202\n1|3|203\n2|1|201\n2|2|204"));
        // Bib 203 keeps its registration for 102 and its lane; the unknown code M9 costs it
        // nothing else. Bib 205 has no registration.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT cp.bibNumber, ce.matchNumber FROM comp_registrations cr JOIN comp_players cp "
                     "ON cp.id = cr.playerId JOIN comp_events ce ON ce.id = cr.compEventId ORDER BY 1, 2")),
            QStringLiteral("201|101\n201|103\n202|101\n202|102\n203|102\n204|103"));
        // Quoted line breaks stay in the cells; "male" is male.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT bibNumber, name, gender, district, country FROM comp_players ORDER BY 1")),
            QStringLiteral("201|Arin Solvek|male|Eastmoor|India\n202|Brisa\nKelmont|female|West\nfold|India\n"
                           "203|Corin Dastra|male|Eastmoor|India\n204|Dela, Morwick|female|Southreach|India\n"
                           "205|Elan Fotheby|male||India"));
    }

    // A second import has to replace the schedule, not add to it. Its player count is 0 because
    // the five players are already there, whereas groups and assignments are counted again.
    void importsTheSameFileTwiceToTheSameState()
    {
        ScheduleFixture f;
        f.importFixture(QStringLiteral("schedule.csv"));
        const QString first = f.scheduleDump();
        const ScheduleImportResult again = f.importFixture(QStringLiteral("schedule.csv"));
        QCOMPARE(again.players, 0);
        QCOMPARE(again.groups, 2);
        QCOMPARE(again.assignments, 5);
        QCOMPARE(f.scheduleDump(), first);
    }

    void refusesAFileWithoutAColumn()
    {
        ScheduleFixture f;
        // A good schedule is stored first, so that the refused file would have something to
        // destroy.
        f.importFixture(QStringLiteral("schedule.csv"));
        const QString before = f.sql(QStringLiteral(".dump"));
        const ScheduleImportResult result = f.importFixture(QStringLiteral("schedule_no_matchend.csv"));
        QCOMPARE(result.errors, QStringList { QStringLiteral("Missing required column: MatchEnd") });
        QCOMPARE(scheduleImportSummary(result),
            QStringLiteral("0 players · 0 regs · 0 groups · 0 relays · 0 assignments"));
        // The full dump also covers keys and tables that scheduleDump leaves out.
        QCOMPARE(f.sql(QStringLiteral(".dump")), before);
    }

    // The first two rows carry the CSV reader's own message, place included, behind a common
    // prefix. In both, the 1 and the comma fill columns 1 and 2, so the fault stands at column 3.
    void refusesUnreadableTextWithItsPlace_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("not UTF-8") << QByteArray("Relay,Type\n1,\xE9")
                                   << "Failed to parse CSV: line 2, column 3: the file is not UTF-8 text";
        QTest::newRow("truncated quote")
            << QByteArray("Relay,Type\n1,\"ISSF")
            << "Failed to parse CSV: line 2, column 3: a quoted field is not closed "
               "before the end of the file";
        QTest::newRow("empty") << QByteArray() << "CSV is empty";
        // The header is complete, so the import gets past the check for missing columns and fails
        // for want of rows.
        QTest::newRow("header only") << scheduleHeader() << "CSV contained no data rows";
    }

    void refusesUnreadableTextWithItsPlace()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        ScheduleFixture f;
        const QString before = f.sql(QStringLiteral(".dump"));
        auto done = run(f.importer.importRelayScheduleBytes(f.c.id, bytes));
        // Checked before the value is used: unreadable text has to give a result with errors, not
        // an exception.
        QVERIFY(done->value);
        QCOMPARE(done->value->errors, QStringList { error });
        QCOMPARE(f.sql(QStringLiteral(".dump")), before);
    }

    // An import replaces the groups as a whole or not at all. The group without a lock comes
    // first, so an import that removed groups one by one would lose it before meeting the locked
    // relay, and the dumps would differ.
    void keepsEveryGroupWhenOneHoldsALockedRelay()
    {
        ScheduleFixture f;
        const RelayGroup open = f.group(f.c.id, QStringLiteral("airPistol10m"));
        f.relay(open, 1);
        const RelayGroup second = f.group(f.c.id, QStringLiteral("airRifle10m"));
        // The relay is still pending, so it is the lock and not its status that stops the import.
        f.relay(second, 2, RelayStatus::pending, true);
        const QString before = f.sql(QStringLiteral(".dump"));
        auto done = run(
            f.importer.importRelayScheduleFile(f.c.id, exchangeDataFile(QStringLiteral("schedule.csv"))));
        QVERIFY(done->error);
        try {
            // An exception of another type is not caught here and ends the test.
            std::rethrow_exception(done->error);
        } catch (const RelaysLockedException& e) {
            QCOMPARE(e.relayNumbers(), QList<int> { 2 });
        }
        QCOMPARE(f.sql(QStringLiteral(".dump")), before);
        QCOMPARE(f.count(QStringLiteral("relay_groups")), 2);
    }

    // The expected text is event type, rule set and weapon joined by bars. Case and outer spaces
    // do not matter, and naming both rule sets gives "both".
    void readsRelayTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::newRow("ISSF pistol") << " issf pistol "
                                     << "airPistol10m|issf|Pistol";
        QTest::newRow("NR pistol") << "NR PISTOL"
                                   << "airPistol10m|nr|Pistol";
        QTest::newRow("ISSF rifle") << "ISSF Rifle"
                                    << "airRifle10m|issf|Rifle";
        QTest::newRow("NR rifle") << "nr rifle"
                                  << "airRifle10m|nr|Rifle";
        QTest::newRow("both rifle") << "NR+ISSF Rifle"
                                    << "airRifle10m|both|Rifle";
        QTest::newRow("unknown") << "ISSF Shotgun"
                                 << "";
    }

    void readsRelayTypes()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        const std::optional<RelayType> read = relayTypeFor(text);
        // An empty text can stand for no type, since a type that was read gives at least the two
        // bars.
        const QString joined = read
            ? (QStringList { read->eventType, read->ruleSet, read->weapon }).join(QLatin1Char('|'))
            : QString();
        QCOMPARE(joined, type);
    }

    // An empty time or a day number of 0 stands for no value. The competition runs on 13 and 14
    // March: "Day 1" is its first day, 14 lies past its two days and is taken as a date, 14 - 13 +
    // 1 = 2, and 20 fits neither reading.
    void readsTimesAndDays_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("dayNumber");
        QTest::newRow("morning, day of the competition") << "8:30 AM"
                                                         << "08:30"
                                                         << "Day 1" << 1;
        QTest::newRow("afternoon, day of the month") << "1:05 pm"
                                                     << "13:05"
                                                     << "14 March" << 2;
        // In the 12-hour clock 12 AM is hour 0, so 12:15 AM becomes 00:15.
        QTest::newRow("midnight hour, start day of the month") << "12:15 AM"
                                                               << "00:15"
                                                               << "13" << 1;
        QTest::newRow("24-hour clock, day outside") << "17:00"
                                                    << "17:00"
                                                    << "Day 20" << 0;
        QTest::newRow("no time, no digits") << "soon"
                                            << ""
                                            << "Final day" << 0;
    }

    void readsTimesAndDays()
    {
        QFETCH(QString, time);
        QFETCH(QString, normal);
        QFETCH(QString, day);
        QFETCH(int, dayNumber);
        // Built without the fixture, as these functions need the dates but no database.
        Competition c = newCompetition(QStringLiteral("x"), QDateTime(QDate(2026, 3, 13), QTime(9, 0)));
        c.endDate = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
        QCOMPARE(normalizeScheduleTime(time).value_or(QString()), normal);
        QCOMPARE(scheduleDayNumber(day, c).value_or(0), dayNumber);
    }

private:
    // Private but not a slot, so QtTest does not run it as a test.
    static QByteArray scheduleHeader()
    {
        return "Relay,Type,Day,ReportingTime,MatchStart,MatchEnd,Lane,CompNumber,Name,Gender,District,"
               "Events\n";
    }
};

// As Q_OBJECT is used in a source file, the moc include below is needed to link.
TARVEX_TEST_GUILESS_MAIN(tst_RelayScheduleImport)
#include "tst_relay_schedule_import.moc"
