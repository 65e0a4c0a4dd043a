/*
 * Creates competitions from the built-in templates and checks what ends up in the database. A test
 * builds a TemplateFixture, calls create, which drives a CompetitionTemplateBuilder to its end,
 * and then compares SQL text read from the database file with literal rows. Log lines are the
 * second witness: LogCapture has to exist before create runs, or the summary line would be missed.
 * TemplateAssets replaces a built-in pack or logo, which is how the merge and failure cases get
 * their input.
 */
#include "competition/exchange/competition_templates.h"
#include "competition/tests/competition_fixture.h"
#include "platform/gzip.h"
#include "platform/paths.h"
#include "shell/data_pack_reader.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

#include <QFile>
#include <QImage>
#include <QTest>

using namespace tarvex::competition;
using namespace tarvex::competition::test;
using tarvex::Json;
using tarvex::storage::test::run;

namespace
{

// Adds template creation, raw SQL and pack writing to the shared competition fixture. The files
// and the database lie under the same home, so a test that needs a clean start makes a new
// fixture.
struct TemplateFixture : CompetitionFixture {
    // Waits for the builder with a limit of 30000, then rethrows a stored error so that the test
    // stops at its cause. Otherwise it flattens the two optional layers: no value at all and a
    // value holding no competition both come back as nullopt, which the tests catch with
    // QVERIFY(made).
    std::optional<Competition> create(CompetitionTemplate value, TemplateAssets assets = {})
    {
        CompetitionTemplateBuilder builder(*repo, {}, assets);
        auto made = run(builder.createFromTemplate(value), 30000);
        if (made->error) {
            std::rethrow_exception(made->error);
        }
        return made->value.value_or(std::nullopt);
    }

    // Reads the database file itself rather than the repository's objects, so an expectation holds
    // only for what was really stored. The result is plain text with | between columns and a line
    // break between rows.
    QString sql(const QString& query)
    {
        return tarvex::test::sqliteRead(home->filePath(QStringLiteral("tarvex.db")), query);
    }

    // A pack of the build's format holding the document, written into the home.
    QString pack(const QString& name, const Json& document)
    {
        const std::string text = document.dump();
        // The explicit length 8 keeps the three zero bytes of the header; without it the text
        // would end after \x01. The payload is compressed first and scrambled second, the reverse
        // of reading. Using the unscramble function to scramble relies on its being its own
        // inverse.
        const QByteArray packed = QByteArray("TXC1\x01\x00\x00\x00", 8)
            + tarvex::shell::unscramblePackPayload(tarvex::gzipCompress(QByteArray::fromStdString(text)));
        const QString path = home->filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(packed);
        return path;
    }
};

// Leaves out the ids, which differ between two competitions, so that the dumps of two runs can be
// compared directly. Sorting by BIB makes the row order fixed.
QString playersDump(TemplateFixture& f, const QString& competitionId)
{
    return f.sql(
        QStringLiteral("SELECT name, dob, gender, club, district, state, bibNumber FROM comp_players "
                       "WHERE competitionId = '%1' ORDER BY bibNumber")
            .arg(competitionId));
}

// Names a registration by BIB and match number instead of by its row ids, for the same reason: the
// text is equal for two competitions with equal entries.
QString registrationsDump(TemplateFixture& f, const QString& competitionId)
{
    return f.sql(
        QStringLiteral("SELECT p.bibNumber, e.matchNumber FROM comp_registrations r JOIN comp_players p "
                       "ON p.id = r.playerId JOIN comp_events e ON e.id = r.compEventId WHERE "
                       "r.competitionId = '%1' ORDER BY 1, 2")
            .arg(competitionId));
}

} // namespace

class tst_CompetitionTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesTheTemplates()
    {
        QStringList texts;
        for (const CompetitionTemplate value : competitionTemplates()) {
            texts << templateText(value);
            QVERIFY(!templateRow(value).title.isEmpty());
        }
        // The list comparison fixes the order of competitionTemplates() as well as the spelling of
        // the texts, so a new template has to be added here in its place.
        QCOMPARE(texts,
            QStringList({ "CompetitionTemplate.statePreChampionship2026", "CompetitionTemplate.demo45",
                "CompetitionTemplate.open200", "CompetitionTemplate.openRealEntries" }));
        QVERIFY(templateRow(CompetitionTemplate::statePreChampionship2026)
                    .title.endsWith(QStringLiteral("(Air Weapons)")));
        QVERIFY(templateRow(CompetitionTemplate::demo45).title.endsWith(QStringLiteral("(45 Shooters)")));
    }

    void normalisesEntrantNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "Asha Rao"
                               << "asha rao";
        QTest::newRow("capitals") << "ASHA RAO"
                                  << "asha rao";
        QTest::newRow("doubled blanks") << "  Asha   Rao "
                                        << "asha rao";
        QTest::newRow("punctuation") << "Asha-Rao."
                                     << "asha rao";
        QTest::newRow("initials") << "K.P. Singh"
                                  << "k p singh";
        QTest::newRow("digits kept") << "Team 2"
                                     << "team 2";
        // A letter outside a to z counts as a separator like punctuation does, and separators at
        // the end are dropped: "Zoë" gives "zo", not "zoe". In "K.P. Singh" the full stop and the
        // blank after it shrink to one blank.
        QTest::newRow("letters beyond a to z") << "Zoë"
                                               << "zo";
    }
    void normalisesEntrantNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(normaliseEntrantName(name), key);
    }

    void demoHasOneRelayWithLaneEqualToBib()
    {
        TemplateFixture f;
        tarvex::test::LogCapture log;
        const std::optional<Competition> made = f.create(CompetitionTemplate::demo45);
        QVERIFY(made);
        QVERIFY(log.contains(
            QStringLiteral("[Template demo45] Created: 45 players, 2 events, 1 relay, 45 assignments")));
        const QString id = made->id;
        QCOMPARE(
            f.sql(QStringLiteral("SELECT matchNumber, eventType, ruleSet, matchType FROM comp_events WHERE "
                                 "competitionId = '%1' ORDER BY matchNumber")
                      .arg(id)),
            QStringLiteral("S-19|airRifle10m|nr|match40\nS-51|airPistol10m|nr|match40"));
        // A comparison in SQLite yields 1 or 0, so SUM counts the rows where it holds. 45|45|45|1
        // therefore means 45 assignments, with lane equal to BIB in 45 of them, the copied BIB
        // equal in 45, and a single relay.
        QCOMPARE(
            f.sql(QStringLiteral("SELECT COUNT(*), SUM(a.laneNumber = p.bibNumber), SUM(a.bibNumber = "
                                 "p.bibNumber), COUNT(DISTINCT a.relayId) FROM player_assignments a JOIN "
                                 "comp_players p ON p.id = a.playerId WHERE p.competitionId = '%1'")
                      .arg(id)),
            QStringLiteral("45|45|45|1"));
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT r.relayNumber, r.targetCount, r.status, g.name, g.filterRuleSet FROM "
                     "relays r JOIN relay_groups g ON g.id = r.relayGroupId WHERE "
                     "g.competitionId = '%1'")
                           .arg(id)),
            QStringLiteral("1|45|pending|Demo Mixed NR (2 AR + 43 AP)|nr"));
        // The BIBs are split in one cut: 1 and 2 go to S-19, 3 to 45 to S-51. The count 43 equals
        // 45 - 3 + 1, so with distinct BIBs the second block has no gap.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT e.matchNumber, COUNT(*), MIN(p.bibNumber), MAX(p.bibNumber) FROM "
                     "comp_registrations r JOIN comp_events e ON e.id = r.compEventId JOIN "
                     "comp_players p ON p.id = r.playerId WHERE r.competitionId = '%1' GROUP BY 1 "
                     "ORDER BY 1")
                           .arg(id)),
            QStringLiteral("S-19|2|1|2\nS-51|43|3|45"));
    }

    // The generated players and entries must not depend on the clock or on chance, so two
    // creations in one database have to give equal dumps under different ids.
    void openChampionshipIsTheSameEveryTime()
    {
        TemplateFixture f;
        const std::optional<Competition> first = f.create(CompetitionTemplate::open200);
        // Lets the clock move on by at least two milliseconds, so that a value taken from a
        // millisecond clock would differ between the two creations.
        QTest::qWait(2);
        const std::optional<Competition> second = f.create(CompetitionTemplate::open200);
        QVERIFY(first && second && first->id != second->id);
        QCOMPARE(playersDump(f, second->id), playersDump(f, first->id));
        QCOMPARE(registrationsDump(f, second->id), registrationsDump(f, first->id));
        const QString id = first->id;
        QCOMPARE(
            f.sql(QStringLiteral("SELECT COUNT(*), SUM(gender = 'male'), MIN(bibNumber), MAX(bibNumber) FROM "
                                 "comp_players WHERE competitionId = '%1'")
                      .arg(id)),
            QStringLiteral("200|125|1|200"));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_events WHERE competitionId = '%1'").arg(id)),
            QStringLiteral("16"));
        QCOMPARE(
            f.sql(
                QStringLiteral("SELECT COUNT(*) FROM comp_registrations WHERE competitionId = '%1'").arg(id)),
            QStringLiteral("296"));
        // The first shooter: an air pistol youth, entered up to open; the third for youth only.
        const QString first3
            = f.sql(QStringLiteral("SELECT p.bibNumber, substr(p.dob, 1, 4), group_concat("
                                   "e.matchNumber) FROM comp_players p JOIN comp_registrations r "
                                   "ON r.playerId = p.id JOIN comp_events e ON e.id = "
                                   "r.compEventId WHERE p.competitionId = '%1' AND p.bibNumber "
                                   "IN (1, 3) GROUP BY 1 ORDER BY 1")
                        .arg(id));
        const QStringList lines = first3.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        // Two birth years are accepted for BIB 1, so the check pins the age group but not the
        // exact year.
        QVERIFY(lines.at(0).startsWith(QStringLiteral("1|2008|"))
            || lines.at(0).startsWith(QStringLiteral("1|2009|")));
        // Takes everything from the third column on. group_concat promises no order here, so the
        // codes are sorted before they are compared; BIB 3 has a single code and needs no sort.
        QStringList codes = lines.at(0).section(QLatin1Char('|'), 2).split(QLatin1Char(','));
        codes.sort();
        QCOMPARE(codes, QStringList({ "AP-JM", "AP-SM", "AP-YM" }));
        QCOMPARE(lines.at(1).section(QLatin1Char('|'), 2), QStringLiteral("AP-YM"));
        // Shows just the entries in the shooter's second weapon. The CASE names the main weapon,
        // AR for BIB 185 and AP for 30 and 45, and the filter removes its codes, so one code per
        // shooter remains.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT p.bibNumber, group_concat(e.matchNumber) FROM comp_players p JOIN "
                     "comp_registrations r ON r.playerId = p.id JOIN comp_events e ON e.id = "
                     "r.compEventId WHERE p.competitionId = '%1' AND p.bibNumber IN (30, 45, 185) "
                     "AND substr(e.matchNumber, 1, 2) != CASE WHEN p.bibNumber = 185 THEN 'AR' "
                     "ELSE 'AP' END GROUP BY 1 ORDER BY 1")
                           .arg(id)),
            QStringLiteral("30|AR-SM\n45|AR-SM\n185|AP-SW"));
    }

    void entryRowsMergeTheSamePerson()
    {
        TemplateFixture f;
        // The first two rows agree in age, club and gender, and their names both normalise to
        // "asha rao", so they are one person. The third has the same name but another age, club
        // and gender and stays separate. IS-99 fits no event of the template.
        const Json rows = Json { { "entries",
            Json::array({ Json { { "name", "Asha Rao" }, { "age", 17 }, { "club", "A" }, { "male", false },
                              { "matches", Json::array({ "IS-10", "IS-12" }) } },
                Json { { "name", "ASHA  RAO." }, { "age", 17 }, { "club", "A" }, { "male", false },
                    { "matches", Json::array({ "IS-04", "IS-99" }) } },
                Json { { "name", "Asha Rao" }, { "age", 40 }, { "club", "B" }, { "male", true },
                    { "matches", Json::array({ "IS-07" }) } } }) } };
        TemplateAssets assets;
        assets.entriesPack = f.pack(QStringLiteral("entries.txc"), rows);
        tarvex::test::LogCapture log;
        const std::optional<Competition> made = f.create(CompetitionTemplate::openRealEntries, assets);
        QVERIFY(made);
        QVERIFY(log.contains(
            QStringLiteral("[Template openRealEntries] Created: 2 players (1 cross-weapon merges), 18 "
                           "events, 4 registrations, 0 relays (manual assignment)")));
        // The merged player holds the union of both rows' matches, IS-04, IS-10 and IS-12, while
        // IS-99 leaves no registration. With IS-07 for the other player that makes the 4
        // registrations of the log line.
        QCOMPARE(registrationsDump(f, made->id), QStringLiteral("1|IS-04\n1|IS-10\n1|IS-12\n2|IS-07"));
        // The first row's spelling of the name is kept. An age becomes 1 January of a year counted
        // from 2026: 17 gives 2009 and 40 gives 1986.
        QCOMPARE(playersDump(f, made->id),
            QStringLiteral("Asha Rao|2009-01-01T00:00:00.000|female|A|||1\nAsha "
                           "Rao|1986-01-01T00:00:00.000|male|B|||2"));
    }

    void builtInEntryRowsGiveTheirPlayers()
    {
        TemplateFixture f;
        tarvex::test::LogCapture log;
        const std::optional<Competition> made = f.create(CompetitionTemplate::openRealEntries);
        QVERIFY(made);
        // Matches the middle of the summary line, so the number of registrations is left open
        // here.
        QVERIFY(log.contains(QStringLiteral("95 players (4 cross-weapon merges), 18 events")));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*), SUM(matchType = 'match40') FROM comp_events WHERE "
                                      "competitionId = '%1'")
                           .arg(made->id)),
            QStringLiteral("18|18"));
    }

    void stateChampionshipImportsItsSchedule()
    {
        TemplateFixture f;
        tarvex::test::LogCapture log;
        const std::optional<Competition> made = f.create(CompetitionTemplate::statePreChampionship2026);
        QVERIFY(made);
        const QString id = made->id;
        QCOMPARE(
            f.sql(QStringLiteral("SELECT COUNT(*), SUM(ruleSet = 'issf'), SUM(matchType = 'match60'), "
                                 "COUNT(DISTINCT matchNumber) FROM comp_events WHERE competitionId = '%1'")
                      .arg(id)),
            QStringLiteral("56|28|28|56"));
        // The builder counts relays and assigned players in the database after the import and logs
        // them beside the expected numbers. On failure the whole captured log is printed, since
        // the cause is likely to stand in an earlier line.
        QVERIFY2(
            log.contains(QStringLiteral("DB self-check: relays=24 assignedPlayers=943 (expected relays=24 "
                                        "assignedPlayers=943)")),
            qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!log.contains(QStringLiteral("Import warnings")));
        QVERIFY(made->logoPath);
        QVERIFY(made->logoPath->startsWith(
            tarvex::Paths::documents() + QStringLiteral("/competition_logos/logo_")));
        // A QImage that cannot be loaded has width 0, so this proves that the logo was written and
        // can be decoded, not merely that a path was stored.
        QVERIFY(QImage(*made->logoPath).width() > 0);
        // Sorts by the number behind the underscore in the event id. The cast matters: as text, 10
        // would come before 9.
        QCOMPARE(
            f.sql(QStringLiteral("SELECT matchNumber FROM comp_events WHERE competitionId = '%1' ORDER BY "
                                 "CAST(substr(id, instr(id, '_') + 1) AS INTEGER) LIMIT 3")
                      .arg(id)),
            QStringLiteral("OC116\nOC117\nOC118"));
    }

    // A logo that cannot be read costs the competition its logo and nothing else: the stored path
    // is NULL and the 24 relays are still imported.
    void stateChampionshipWithoutItsLogoIsStillCreated()
    {
        TemplateFixture f;
        TemplateAssets assets;
        assets.logo = f.home->filePath(QStringLiteral("missing.png"));
        const std::optional<Competition> made
            = f.create(CompetitionTemplate::statePreChampionship2026, assets);
        QVERIFY(made);
        QVERIFY(!made->logoPath);
        QCOMPARE(
            f.sql(QStringLiteral("SELECT logoPath IS NULL FROM competitions WHERE id = '%1'").arg(made->id)),
            QStringLiteral("1"));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM relays")), QStringLiteral("24"));
    }

    // A failed schedule import is logged and not raised as an error, since create would rethrow
    // it. The 56 events made from the template stay, and the failed health check holds back the
    // first sync.
    void brokenSchedulePackKeepsTheEventsAndPublishesNothing()
    {
        TemplateFixture f;
        TemplateAssets assets;
        assets.schedulePack = f.home->filePath(QStringLiteral("missing.txc"));
        tarvex::test::LogCapture log;
        const std::optional<Competition> made
            = f.create(CompetitionTemplate::statePreChampionship2026, assets);
        QVERIFY(made);
        QVERIFY(log.contains(QStringLiteral("Relay schedule import failed: ")));
        QVERIFY(log.contains(QStringLiteral("Skipping initial Firebase sync — import health check failed.")));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_events")), QStringLiteral("56"));
    }
};

// QImage works without a GUI application, so the GUI-less main is enough. The .moc include is
// needed because the Q_OBJECT class is defined in a .cpp file.
TARVEX_TEST_GUILESS_MAIN(tst_CompetitionTemplates)
#include "tst_competition_templates.moc"
