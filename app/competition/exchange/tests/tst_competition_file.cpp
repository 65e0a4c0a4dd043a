/*
 * Takes competition files through a full round trip: a seeded competition is exported, decoded or
 * damaged, imported again, and the result compared with literal text read back from SQLite. Tests
 * that touch the store build their own FileFixture, which brings the home folder, database and
 * repository, so one test's rows never reach another's. Exports and imports go through
 * CompetitionFileService as coroutines that run() drives to their end. Plain imports report a
 * refusal through the log and id-keeping imports through an error text, so the two groups of tests
 * look for the reason in different places. Refusal tests also compare a dump of the whole database
 * before and after.
 */
#include "competition/exchange/competition_file.h"
#include "competition/exchange/competition_file_service.h"
#include "competition/exchange/tests/exchange_test_support.h"
#include "competition/finals/finals_records.h"
#include "competition/tests/competition_fixture.h"
#include "platform/gzip.h"
#include "platform/paths.h"
#include "tests/support/json_keys.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace tarvex::competition;
using namespace tarvex::competition::test;
using tarvex::Json;
using tarvex::storage::test::run;

namespace
{

// A competition with a finished and a pending relay, scores and shots, in a home whose temporary
// folder is its own.
struct FileFixture : CompetitionFixture {
    // Seeds pairs of records whose states differ: a completed relay and a pending one, a scored
    // assignment and an untouched one, a counting shot and a sighter, a complete final and a
    // running one. The tests compare counts, names and scores literally, so a change to any value
    // here has to be carried into the expected strings below.
    FileFixture()
    {
        // Has to be set before the first export, because the temporary folder is looked up from
        // the environment on Unix. The variable belongs to the whole process, so each new fixture
        // points it at its own home again.
        qputenv("TMPDIR", home->filePath(QStringLiteral("tmp")).toUtf8());
        c = competition(QStringLiteral("c1"));
        c.name = QStringLiteral("Spring Open 2025!");
        c.useDecimalScoringForAR = true;
        c.rangeOfficers = QStringList { QStringLiteral("R. Officer") };
        // The update matches on the id, so the row has to be stored already. Changing c alone
        // would leave the database, which the SQL checks read, with the old name and settings.
        db->update(QStringLiteral("competitions"), competitionToMap(c), QStringLiteral("id = ?"), { c.id });
        rifle = event(c.id, tarvex::training::EventType::airRifle10m);
        pistol = event(c.id, tarvex::training::EventType::airPistol10m);
        anna = player(c.id, QStringLiteral("Anna"), 1);
        bert = player(c.id, QStringLiteral("Bert"), 2);
        registration(rifle, anna);
        registration(pistol, bert);
        g = group(c.id);
        done = relay(g, 1, RelayStatus::completed, true);
        // Start and end times are written straight into the row so that the export has something
        // to carry. A plain import drops both and sets the relay back to pending, while the import
        // that keeps ids restores them.
        db->update(QStringLiteral("relays"),
            Json { { "startedAt", "2026-03-01T09:00:00.000" }, { "completedAt", "2026-03-01T10:15:00.000" } },
            QStringLiteral("id = ?"), { done.id });
        // This relay is neither started nor locked. After a plain import both relays are pending,
        // and only the lock still tells them apart.
        later = relay(g, 2);
        // The decimal total of 10.9 is that of shot 1 alone. Shot 2, worth 9.4, is a sighter and
        // does not count towards it.
        finished = assignment(done, anna, 1, AssignmentStatus::completed, 10.0, 10.9);
        // Unlike the times of a relay, this one survives a full import, since it belongs to the
        // result. A template import clears it together with the scores.
        db->update(QStringLiteral("player_assignments"),
            Json { { "completedAt", "2026-03-01T10:15:00.000" } }, QStringLiteral("id = ?"), { finished });
        assignment(later, bert, 3, AssignmentStatus::assigned);
        // The coordinates 0.5 and -0.25 have exact binary forms, so they come back from the round
        // trip as the same short text that the SQL check expects.
        CompShot one = shot(finished, 1, 10.9);
        one.isInnerTen = true;
        one.x = 0.5;
        one.y = -0.25;
        db->insert(QStringLiteral("comp_shots"), compShotToMap(one));
        db->insert(QStringLiteral("comp_shots"), compShotToMap(shot(finished, 2, 9.4, true)));

        using namespace tarvex::finals;
        // A complete final goes through a full import with its lock, snapshot, times and winner.
        // It is the counterpart of the running one below, which does not.
        Final complete = newFinal(c.id, QStringLiteral("airRifle10m"));
        complete.status = FinalsStatus::complete;
        complete.isLocked = true;
        // Finals keep their times as whole milliseconds since the epoch, whereas relays keep ISO
        // text. The two values lie 1,800,000 ms apart, which is thirty minutes, and the export
        // must show the start as this very number.
        complete.startedAt = QDateTime::fromMSecsSinceEpoch(1772355600000);
        complete.completedAt = QDateTime::fromMSecsSinceEpoch(1772357400000);
        complete.winnerLane = 1;
        complete.winnerName = QStringLiteral("Anna");
        complete.snapshot = QStringLiteral("{\"engine\":{}}");
        db->insert(QStringLiteral("finals"), finalToMap(complete));
        // A final caught in mid-run cannot be carried on from a file: the import stores it as
        // "setup" with an empty snapshot. The stage in this snapshot is there so that its loss can
        // be seen.
        Final running = newFinal(c.id, QStringLiteral("airPistol10m"));
        running.status = FinalsStatus::running;
        running.snapshot = QStringLiteral("{\"engine\":{\"stage\":1}}");
        db->insert(QStringLiteral("finals"), finalToMap(running));
        // The entry needs the id of the final, and the finals shots need the id of the entry, so
        // the three kinds are built in this order.
        FinalsEntry winner = newFinalsEntry(complete.id, QStringLiteral("Anna"), QualSource::issfElectronic);
        winner.playerId = anna.id;
        winner.startRank = 1;
        winner.lane = 1;
        winner.finalRank = 1;
        winner.finalTotal = 250.1;
        db->insert(QStringLiteral("finals_entries"), finalsEntryToMap(winner));
        // This finalist has no playerId, so the import has no player to map and must leave the
        // column null instead of refusing the entry. That is why the later check uses a LEFT JOIN.
        FinalsEntry guest = newFinalsEntry(complete.id, QStringLiteral("Guest"), QualSource::nrPaper);
        guest.startRank = 2;
        guest.lane = 2;
        db->insert(QStringLiteral("finals_entries"), finalsEntryToMap(guest));
        FinalsShot first;
        first.finalsId = complete.id;
        first.entryId = winner.id;
        first.shotNo = 1;
        first.stage = QStringLiteral("series1");
        first.decimalScore = 10.4;
        first.firedAt = 1772355700000;
        db->insert(QStringLiteral("finals_shots"), finalsShotToMap(first));
        // The copy keeps the final, shot number, stage and firing time of the first shot. Only the
        // entry, score, x and flag differ, so both finalists have a shot 1 in the same series.
        FinalsShot second = first;
        second.entryId = guest.id;
        second.decimalScore = 9.8;
        second.x = 1.5;
        second.flagged = true;
        db->insert(QStringLiteral("finals_shots"), finalsShotToMap(second));
    }

    // Exports c as it stands in the fixture and gives the path of the file. An exception from the
    // coroutine is thrown again here, so a failed export stops the test with its real reason and
    // not later on an empty path.
    QString exportFile(bool full)
    {
        CompetitionFileService service(*repo);
        auto written = run(service.exportCompetitionFile(c, full));
        if (written->error) {
            std::rethrow_exception(written->error);
        }
        return written->value.value_or(QString());
    }

    // The result is an optional within an optional: the outer one is empty when the coroutine gave
    // no value, the inner one when the import was refused. Both collapse to an empty result here,
    // so a test that wants the reason has to capture the log.
    std::optional<Competition> importFile(const QString& path)
    {
        CompetitionFileService service(*repo);
        auto imported = run(service.importCompetitionFile(path));
        return imported->value.value_or(std::nullopt);
    }

    // Stores the bytes under one fixed name and imports that file. A second call in the same
    // fixture replaces the first file. The file is closed before the import so that the buffered
    // bytes are on disk when the service reads them.
    std::optional<Competition> importBytes(const QByteArray& bytes)
    {
        const QString path = home->filePath(QStringLiteral("picked.txc"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        return importFile(path);
    }

    // Exports anew on each call and returns the decoded tree. Tests change one value in it and
    // send it back through packed() and importBytes().
    Json document(bool full) { return decodeCompetitionFile(readAll(exportFile(full))); }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Every row of every table, so that "nothing written" can be compared.
    QString dump()
    {
        // Table names are sorted and rows follow their rowid, so two dumps of the same content are
        // equal as text. The ordering needs tables that have a rowid. A temporary trigger does not
        // show up, since only the main schema's tables are listed.
        QStringList out;
        for (const Json& table : db->rawQuery(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
            const QString name = table.at("name").get<QString>();
            // A table name cannot be bound as a parameter, so it goes into the statement as a
            // quoted identifier.
            for (const Json& row : db->rawQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                                    .arg(tarvex::storage::Database::quoteIdentifier(name)))) {
                out << name + QLatin1Char(' ') + QString::fromStdString(row.dump());
            }
        }
        return out.join(QLatin1Char('\n'));
    }

    // Reads the database file by its path and not through db. Columns come back joined by "|" and
    // rows by a line feed, with null as empty text: Bert's row ends in "0.0|" because he has no
    // completion time.
    QString sql(const QString& query)
    {
        return tarvex::test::sqliteRead(home->filePath(QStringLiteral("tarvex.db")), query);
    }

    // The seeded records are kept so that tests can compare their ids with the ones an import
    // hands out.
    Competition c;
    CompEvent rifle;
    CompEvent pistol;
    CompPlayer anna;
    CompPlayer bert;
    RelayGroup g;
    Relay done;
    Relay later;
    // The database id of Anna's completed assignment, a number where the other records have text
    // ids. Both seeded shots point to it.
    qint64 finished = 0;
};

QByteArray packed(const Json& document)
{
    return encodeCompetitionFile(document);
}

} // namespace

// Qt Test calls each private slot as a test, and runs it once per row when a slot of the same name
// ending in _data exists. Each row thus enters the test body afresh and gets its own fixture
// there.
class tst_CompetitionFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the naming rule: a run of white space becomes one underscore, letters, digits,
    // dashes and underscores stay, and the rest is dropped. "A  b/c" gives "A_bc", two blanks
    // making one underscore and the slash vanishing. An underscore already there is not merged
    // with the new one, so "Club-Cup_", a tab and "7" give "Club-Cup__7".
    void namesTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("expected");
        QTest::newRow("punctuation") << "Spring Open 2025!" << true << "Spring_Open_2025_full.txc";
        QTest::newRow("double blank and slash") << "A  b/c" << true << "A_bc_full.txc";
        // With nothing left of the name, the file name is just the suffix with its leading
        // underscore, which is still a usable name.
        QTest::newRow("nothing allowed") << "!!/??" << false << "_template.txc";
        QTest::newRow("dash and underscore") << "Club-Cup_\t7" << false << "Club-Cup__7_template.txc";
        // Dots and slashes are dropped, so a competition's name cannot move the file to another
        // folder.
        QTest::newRow("path parts") << "../../etc" << true << "etc_full.txc";
    }
    void namesTheFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, full);
        QFETCH(QString, expected);
        QCOMPARE(competitionFileName(name, full), expected);
    }

    // Checks the written form in layers: file name and folder, gzip container, bare text, then the
    // decoded tree. The capture must exist before the export, or the summary line would already
    // have gone by.
    void writesTheFileForm()
    {
        FileFixture f;
        tarvex::test::LogCapture log;
        const QString path = f.exportFile(true);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Spring_Open_2025_full.txc"));
        QVERIFY(path.startsWith(f.home->filePath(QStringLiteral("tmp"))));
        QVERIFY(
            log.contains(QStringLiteral("[Export] Exported Spring Open 2025!: 2 events, 2 players, 2 relays, "
                                        "2 assignments, 2 shots, 2 finals, 2 entries, 2 finals shots")));
        const QByteArray bytes = FileFixture::readAll(path);
        // The fourth byte of a gzip header holds the flags. Zero means that no optional field,
        // such as an original file name or a comment, follows the fixed header.
        QCOMPARE(quint8(bytes.at(3)), quint8(0));
        const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
        // The command-line check of the container runs only where a gzip program is found. The
        // other checks do not depend on it.
        if (!gzip.isEmpty()) {
            QProcess test;
            test.start(gzip, { QStringLiteral("-t"), path });
            QVERIFY(test.waitForFinished(10000));
            QCOMPARE(test.exitCode(), 0);
        }
        // The inflated text carries no byte-order mark and no line feed, so the JSON is written
        // compactly on a single line.
        const QByteArray text = tarvex::gunzip(bytes);
        QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!text.contains('\n'));
        const Json d = decodeCompetitionFile(bytes);
        // The keys are compared as an ordered list, so this pins their order in the file as well
        // as their presence. A new section has to be entered here at its place.
        QCOMPARE(tarvex::test::jsonKeys(d),
            QStringList({ "version", "exportType", "exportedAt", "competition", "events", "players",
                "registrations", "relayGroups", "relays", "assignments", "shots", "finals", "finalsEntries",
                "finalsShots" }));
        QVERIFY(d.at("version") == Json(1));
        QVERIFY(d.at("exportType") == Json("full"));
        QVERIFY(QDateTime::fromString(d.at("exportedAt").get<QString>(), Qt::ISODateWithMs).isValid());
        const Json& header = d.at("competition");
        // Flags are written as 0 and 1 and not as JSON booleans, and lists of names as JSON text
        // inside a string. This is the shape the reader expects too: a flag written as true would
        // be read as off.
        QVERIFY(header.at("useDecimalScoringForAR") == Json(1));
        QVERIFY(header.at("useIssf40Shot") == Json(0));
        QVERIFY(header.at("rangeOfficers") == Json("[\"R. Officer\"]"));
        QVERIFY(header.at("juryMembers") == Json("[]"));
        // Relays of the group by number, assignments of each relay by lane, shots by number.
        QCOMPARE(d.at("relays").size(), std::size_t(2));
        QVERIFY(d.at("relays")[0].at("relayNumber") == Json(1));
        QVERIFY(d.at("relays")[0].at("isLocked") == Json(1));
        QVERIFY(d.at("shots")[0].at("isInnerTen") == Json(1));
        QVERIFY(d.at("shots")[1].at("isSighter") == Json(1));
        QCOMPARE(tarvex::test::jsonKeys(d.at("shots")[0]).first(), QStringLiteral("id"));
        QVERIFY(d.at("players")[0].at("name") == Json("Anna"));
        QVERIFY(d.at("finals")[0].at("startedAt") == Json(1772355600000));
        QVERIFY(d.at("finals")[0].at("isLocked") == Json(1));
        // In a finals shot the id comes last, while a competition shot begins with it. The order
        // is part of what is compared.
        QCOMPARE(tarvex::test::jsonKeys(d.at("finalsShots")[0]),
            QStringList({ "finalsId", "entryId", "shotNo", "stage", "decimalScore", "x", "y", "isShootOff",
                "flagged", "firedAt", "afterShot", "soRound", "id" }));
        QVERIFY(d.at("finalsShots")[1].at("flagged") == Json(1));
    }

    // A template leaves the "shots" key out altogether instead of writing an empty list, so the
    // reader has to cope with a missing section.
    void templateHoldsNoShots()
    {
        FileFixture f;
        const Json d = f.document(false);
        QVERIFY(d.at("exportType") == Json("template"));
        QVERIFY(!d.contains("shots"));
        // The scores are still in the file; the reader drops them.
        QVERIFY(d.at("assignments")[0].at("status") == Json("completed"));
    }

    // A plain import makes a separate competition: new ids throughout, relays ready to be shot
    // again, results kept. The SQL checks filter by the new id, because the source stays in the
    // same database.
    void importsAFullBackupAsANewCompetition()
    {
        FileFixture f;
        const QString path = f.exportFile(true);
        tarvex::test::LogCapture log;
        const std::optional<Competition> made = f.importFile(path);
        QVERIFY(made);
        QVERIFY(made->id != f.c.id);
        QVERIFY(
            log.contains(QStringLiteral("[Import] Imported Spring Open 2025!: 2 events, 2 players, 2 relays, "
                                        "2 assignments, 2 shots, 2 finals, 2 entries, 2 finals shots")));
        const QString id = made->id;
        // The copy starts as "created" whatever state the source was in, while its scoring option
        // and officers are taken over.
        QCOMPARE(
            f.sql(QStringLiteral("SELECT status, useDecimalScoringForAR, rangeOfficers FROM competitions "
                                 "WHERE id = '%1'")
                      .arg(id)),
            QStringLiteral("created|1|[\"R. Officer\"]"));
        // New ids of the "<ms>_<counter>" form, every one different from the old.
        const QString ids
            = f.sql(QStringLiteral("SELECT id FROM comp_events WHERE competitionId = '%1' UNION ALL "
                                   "SELECT id FROM comp_players WHERE competitionId = '%1' UNION ALL "
                                   "SELECT id FROM relay_groups WHERE competitionId = '%1'")
                        .arg(id));
        const QStringList minted = ids.split(QLatin1Char('\n'));
        // Two events, two players and one relay group make five ids.
        QCOMPARE(minted.size(), 5);
        for (const QString& one : minted) {
            QVERIFY2(
                QRegularExpression(QStringLiteral("^\\d{13}_\\d+$")).match(one).hasMatch(), qPrintable(one));
            QVERIFY(one != f.rifle.id && one != f.anna.id && one != f.g.id);
        }
        // The three tables draw on one counter, so the five ids end in 0 to 4 with no gap and no
        // repeat. The endings are sorted as text, which matches number order only while they have
        // a single digit; "10" would come before "2".
        const QStringList counters = [&] {
            QStringList out;
            for (const QString& one : minted) {
                out << one.section(QLatin1Char('_'), 1);
            }
            out.sort();
            return out;
        }();
        QCOMPARE(counters, QStringList({ "0", "1", "2", "3", "4" }));
        // Relay 1 was completed and timed in the source but arrives pending with both times null.
        // Its lock is the one part of its state that is kept.
        QCOMPARE(
            f.sql(QStringLiteral(
                "SELECT r.relayNumber, r.status, r.startedAt IS NULL, r.completedAt IS NULL, r.isLocked "
                "FROM relays r JOIN relay_groups g ON g.id = r.relayGroupId WHERE g.competitionId = '%1' "
                "ORDER BY 1")
                      .arg(id)),
            QStringLiteral("1|pending|1|1|1\n2|pending|1|1|0"));
        // A full import keeps status, scores and completion time, even though the relay around the
        // assignment went back to pending.
        QCOMPARE(
            f.sql(QStringLiteral(
                "SELECT p.name, a.laneNumber, a.status, a.totalScore, a.totalDecimalScore, a.completedAt "
                "FROM player_assignments a JOIN comp_players p ON p.id = a.playerId "
                "WHERE p.competitionId = '%1' ORDER BY 2")
                      .arg(id)),
            QStringLiteral("Anna|1|completed|10.0|10.9|2026-03-01T10:15:00.000\nBert|3|assigned|0.0|0.0|"));
        QCOMPARE(
            f.sql(QStringLiteral("SELECT s.shotNumber, s.decimalScore, s.x, s.y, s.isInnerTen, s.isSighter "
                                 "FROM comp_shots s JOIN player_assignments a ON a.id = s.assignmentId "
                                 "JOIN comp_players p ON p.id = a.playerId WHERE p.competitionId = '%1' "
                                 "ORDER BY 1")
                      .arg(id)),
            QStringLiteral("1|10.9|0.5|-0.25|1|0\n2|9.4|0.0|0.0|0|1"));
        QCOMPARE(
            f.sql(
                QStringLiteral("SELECT COUNT(*) FROM comp_registrations WHERE competitionId = '%1'").arg(id)),
            QStringLiteral("2"));
        // The complete final keeps its content. The running one comes in as "setup" with neither
        // lock nor snapshot, start time nor winner.
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT weapon, status, isLocked, snapshot, startedAt, winnerName FROM finals "
                     "WHERE competitionId = '%1' ORDER BY weapon")
                           .arg(id)),
            QStringLiteral(
                "airPistol10m|setup|0|||\nairRifle10m|complete|1|{\"engine\":{}}|1772355600000|Anna"));
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT e.name, e.playerId IS NULL, p.name, e.finalRank FROM finals_entries e "
                     "JOIN finals fi ON fi.id = e.finalsId LEFT JOIN comp_players p ON "
                     "p.id = e.playerId WHERE fi.competitionId = '%1' ORDER BY e.startRank")
                           .arg(id)),
            QStringLiteral("Anna|0|Anna|1\nGuest|1||"));
        QCOMPARE(
            f.sql(QStringLiteral("SELECT e.name, s.decimalScore, s.flagged FROM finals_shots s JOIN "
                                 "finals_entries e ON e.id = s.entryId JOIN finals fi ON fi.id = s.finalsId "
                                 "WHERE fi.competitionId = '%1' ORDER BY s.id")
                      .arg(id)),
            QStringLiteral("Anna|10.4|0\nGuest|9.8|1"));
        // The source is untouched; importing again gives a third competition.
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM comp_shots")), QStringLiteral("4"));
        // Ids begin with the current millisecond and the endings can repeat from one import to the
        // next, so the wait moves the second import into a later millisecond.
        QTest::qWait(2);
        const std::optional<Competition> again = f.importFile(path);
        QVERIFY(again && again->id != id);
        QCOMPARE(f.count(QStringLiteral("competitions")), 3);
    }

    // Covers restoring a competition under its own ids: delete it, bring it back from the file,
    // then import the same file over the stored rows. Unlike a plain import, states and times must
    // return unchanged.
    void importKeepingIdsBringsTheCompetitionBackAsItWas()
    {
        FileFixture f;
        const QString path = f.exportFile(true);
        // Folds four tables into one line of text, so a single comparison covers ids, links and
        // relay states. The ifnull is needed because joining text with null gives null, and
        // group_concat leaves nulls out: the relay that never started would vanish from the line.
        const QString rows = QStringLiteral(
            "SELECT (SELECT group_concat(id || ':' || status || ':' || ifnull(startedAt, '-'), ',') FROM "
            "relays) "
            "|| ' ' || (SELECT group_concat(id || ':' || relayId || ':' || laneNumber, ',') FROM "
            "player_assignments) "
            "|| ' ' || (SELECT group_concat(assignmentId || ':' || shotNumber, ',') FROM comp_shots) "
            "|| ' ' || (SELECT group_concat(id, ',') FROM comp_players)");
        const QString before = f.sql(rows);
        // The machine it came from is gone: here it never was (its finished relay is locked against
        // deletion).
        f.db->execute(QStringLiteral("UPDATE relays SET isLocked = 0"));
        QVERIFY(run(f.repo->deleteCompetition(f.c.id))->value.value_or(false));
        QCOMPARE(f.sql(QStringLiteral("SELECT COUNT(*) FROM player_assignments")), QStringLiteral("0"));

        CompetitionFileService service(*f.repo);
        const auto kept = run(service.importCompetitionKeepingIds(path));
        // The outcome carries the competition, the counts of what was stored and an error text, so
        // a failure can be shown without capturing the log.
        const KeptCompetitionImport outcome = kept->value.value_or(KeptCompetitionImport {});
        QVERIFY2(outcome.competition.has_value(), qPrintable(outcome.error));
        QCOMPARE(outcome.competition->id, f.c.id);
        QCOMPARE(outcome.assignments, qsizetype(2));
        QCOMPARE(outcome.shots, qsizetype(2));
        // The status returns as "active", where a plain import would have set "created".
        QCOMPARE(f.sql(QStringLiteral("SELECT id || ':' || status FROM competitions")), f.c.id + ":active");
        // Relays keep their state, assignments and shots their ids.
        QCOMPARE(f.sql(rows), before);

        // Taken again over what is stored: nothing twice, nothing lost.
        const auto again = run(service.importCompetitionKeepingIds(path));
        QVERIFY(again->value.value_or(KeptCompetitionImport {}).competition.has_value());
        QCOMPARE(f.sql(rows), before);
        // Finals are not a drive's to restore.
        const CompetitionImportPlan plan = planCompetitionImportKeepingIds(f.document(true), QString());
        QVERIFY(plan.finals.isEmpty() && plan.finalsEntries.isEmpty() && plan.finalsShots.isEmpty());
    }

    // The documents are raw JSON, so each can lack exactly the part its row is about. A missing id
    // is reported as a field of "competition[0]", as if the header were the first row of a list,
    // while an empty id has a message of its own.
    void importKeepingIdsRefusesAFileWithoutItsIds_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("error");
        QTest::newRow("no competition id") << QByteArray(R"({"version":1,"competition":{"name":"X"}})")
                                           << "competition[0] id is missing or not text";
        QTest::newRow("an empty competition id")
            << QByteArray(R"({"version":1,"competition":{"id":"","name":"X"}})") << "competition id is empty";
        QTest::newRow("a newer version")
            << QByteArray(R"({"version":2,"competition":{"id":"c9","name":"X"}})")
            << "File version 2 is newer than supported 1";
    }

    // The error must match in full, not just contain the expected words, and the dump must be the
    // same as before the attempt.
    void importKeepingIdsRefusesAFileWithoutItsIds()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, error);
        FileFixture f;
        const QString path = f.home->filePath(QStringLiteral("drive.txc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tarvex::gzipCompress(document));
        file.close();
        const QString before = f.dump();
        CompetitionFileService service(*f.repo);
        const KeptCompetitionImport outcome
            = run(service.importCompetitionKeepingIds(path))->value.value_or(KeptCompetitionImport {});
        QVERIFY(!outcome.competition);
        QCOMPARE(outcome.error, error);
        QCOMPARE(f.dump(), before);
    }

    // Anna's completed assignment is in the template with its scores, so it is the reader that has
    // to reset it to "assigned" with zeros and no completion time. The shot count stays at the
    // source's two.
    void templateImportZeroesEveryAssignment()
    {
        FileFixture f;
        const std::optional<Competition> made = f.importFile(f.exportFile(false));
        QVERIFY(made);
        QCOMPARE(f.sql(QStringLiteral("SELECT a.status, a.totalScore, a.totalDecimalScore, a.innerTens, "
                                      "a.shotsFired, a.completedAt IS NULL FROM player_assignments a "
                                      "JOIN comp_players p ON p.id = a.playerId WHERE p.competitionId = '%1' "
                                      "ORDER BY a.laneNumber")
                           .arg(made->id)),
            QStringLiteral("assigned|0.0|0.0|0|0|1\nassigned|0.0|0.0|0|0|1"));
        QCOMPARE(f.count(QStringLiteral("comp_shots")), 2);
    }

    // Uses a file from an independent writer, with no relay, shot or finals sections at all.
    // Python's json escapes non-ASCII letters by default, so the accent in the name also tests the
    // reading of escapes. "Male" must be stored in lower case, and the bib number 7.9 must be cut
    // to 7, not rounded to 8.
    void importsAFileWrittenByPython()
    {
        FileFixture f;
        const QString path = f.home->filePath(QStringLiteral("python.txc"));
        QProcess python;
        python.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral(
                    "import gzip,json,sys\n"
                    "d={'version':1,'exportType':'full','exportedAt':'2026-01-01T00:00:00.000',"
                    "'competition':{'id':'x','name':'Py Cup \u00e9','startDate':'2026-05-01T09:00:00Z',"
                    "'createdAt':'2026-01-01T00:00:00','updatedAt':'2026-01-01T00:00:00',"
                    "'useIssf40Shot':1,'level':'state'},"
                    "'events':[{'id':'e','competitionId':'x','eventType':'airRifle10m','gender':'women',"
                    "'createdAt':'2026-01-01T00:00:00'}],"
                    "'players':[{'id':'p','competitionId':'x','name':'Cara','gender':'Male','bibNumber':7.9}]"
                    ","
                    "'registrations':[{'id':3,'competitionId':'x','compEventId':'e','playerId':'p',"
                    "'registeredAt':'2026-01-01T00:00:00'}]}\n"
                    "open(sys.argv[1],'wb').write(gzip.compress(json.dumps(d).encode()))"),
                path });
        // Only a missing interpreter skips the test. Once Python has started, a timeout or a
        // non-zero exit is a failure.
        if (!python.waitForStarted(5000)) {
            QSKIP("python3 is not available");
        }
        QVERIFY(python.waitForFinished(10000));
        QCOMPARE(python.exitCode(), 0);
        const std::optional<Competition> made = f.importFile(path);
        QVERIFY(made);
        QCOMPARE(made->name, QStringLiteral("Py Cup \u00e9"));
        QCOMPARE(f.sql(QStringLiteral("SELECT level, useIssf40Shot FROM competitions WHERE id = '%1'")
                           .arg(made->id)),
            QStringLiteral("state|1"));
        QCOMPARE(f.sql(QStringLiteral(
                     "SELECT name, gender, bibNumber FROM comp_players WHERE competitionId = '%1'")
                           .arg(made->id)),
            QStringLiteral("Cara|male|7"));
        QCOMPARE(f.sql(QStringLiteral("SELECT e.gender FROM comp_registrations r JOIN comp_events e ON "
                                      "e.id = r.compEventId WHERE r.competitionId = '%1'")
                           .arg(made->id)),
            QStringLiteral("women"));
    }

    // Each row pairs the bytes of a file with words its refusal must log. The rows go from
    // container to content: gzip, text encoding, JSON, size limits, version, fields, links between
    // records, and refusals by the store.
    void refusesDamagedFilesWritingNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("logged");
        // This fixture serves only to produce one good file and its decoded tree. The bytes are
        // copied into the table, so it may end with this function, and the test body imports into
        // a different database.
        FileFixture source;
        const QByteArray good = FileFixture::readAll(source.exportFile(true));
        Json document = decodeCompetitionFile(good);

        QTest::newRow("truncated gzip") << good.left(good.size() / 2) << "ends early";
        QTest::newRow("not gzip") << QByteArray("{\"version\":1}") << "Invalid gzip data";
        QByteArray latin = tarvex::gunzip(good);
        // The byte 0xE9 opens a three-byte sequence in UTF-8, but a closing quote follows it, so
        // the text is invalid. The replacement is as long as "Anna", which leaves the rest of the
        // JSON as it was.
        latin.replace("Anna", "Ann\xE9");
        QTest::newRow("invalid UTF-8") << tarvex::gzipCompress(latin) << "not valid UTF-8";
        QTest::newRow("not JSON") << tarvex::gzipCompress("{\"version\":1,") << "not valid JSON";
        QTest::newRow("array") << tarvex::gzipCompress("[1]") << "does not hold a JSON object";
        QTest::newRow("bomb") << exchangeDataBytes(QStringLiteral("bomb_257mib.txc")) << "inflates beyond";
        // Within the inflate bound, but millions of values of a few bytes each.
        QTest::newRow("many tiny values")
            << exchangeDataBytes(QStringLiteral("crafted_many_values.txc"))
            << QStringLiteral("The file holds more than %1 values, more than any competition has")
                   .arg(kCompetitionFileMaxValues);
        // Within the count: two million texts of a letter or two, a tree of hundreds of MB.
        QTest::newRow("many short texts")
            << exchangeDataBytes(QStringLiteral("crafted_short_texts.txc"))
            << QStringLiteral(
                   "The file holds values that would take more than %1 MB of memory, more than any "
                   "competition has")
                   .arg(kCompetitionFileMaxTreeBytes >> 20);
        QTest::newRow("nested deep") << exchangeDataBytes(QStringLiteral("crafted_deep.txc"))
                                     << "The file nests deeper than 64 levels";
        QTest::newRow("one text longer than any")
            << exchangeDataBytes(QStringLiteral("crafted_long_text.txc"))
            << "The file holds a text longer than 4 MB, longer than any of a competition";
        // 539 KB of sound JSON whose tree took five seconds to build: one object of 50,000 members.
        QTest::newRow("one object of many members")
            << exchangeDataBytes(QStringLiteral("crafted_many_keys.txc"))
            << QStringLiteral(
                   "The file holds an object of more than %1 members, more than any of a competition file")
                   .arg(kCompetitionFileMaxMembers);
        // Valid JSON of 96 MiB from about 100 KB: within what a bound of hundreds of MB would inflate.
        const QByteArray padded = QByteArray("{\"version\":1,\"pad\":\"")
            + QByteArray(qsizetype(96) << 20, ' ') + QByteArray("\"}");
        const QByteArray smallBomb = tarvex::gzipCompress(padded);
        // The permitted size depends on the compressed length, so the number in the message is
        // worked out from these very bytes and not written out here.
        QTest::newRow("bomb of valid JSON")
            << smallBomb
            << QStringLiteral("inflates beyond %1 bytes").arg(competitionFileInflateBound(smallBomb.size()));

        // From here on, each row damages one value in a copy of the good tree, so that the refusal
        // can only come from that value. Messages name the section, the index counted from zero
        // and the field: "players[1] name" is the second player.
        Json newer = document;
        newer["version"] = 2;
        QTest::newRow("version 2") << packed(newer) << "[Import] File version 2 is newer than supported 1";
        Json textVersion = document;
        textVersion["version"] = "1";
        QTest::newRow("version as text") << packed(textVersion) << "version is not an integer";
        Json noHeader = document;
        noHeader.erase("competition");
        QTest::newRow("no competition") << packed(noHeader) << "competition is missing";
        Json noName = document;
        noName["players"][1].erase("name");
        QTest::newRow("player without name") << packed(noName) << "players[1] name is missing";
        Json lateShot = document;
        lateShot["shots"][1]["score"] = "9";
        QTest::newRow("shot score as text") << packed(lateShot) << "shots[1] score is not a number";
        Json stranger = document;
        // The altered id is still text, so it passes the type check and fails only when the
        // registration is matched to the file's players.
        stranger["registrations"][1]["playerId"] = source.anna.id + QStringLiteral("x");
        QTest::newRow("registration of a stranger")
            << packed(stranger) << "registrations[1] playerId names no record";
        Json oldRelay = document;
        oldRelay["assignments"][1]["relayId"] = "elsewhere";
        QTest::newRow("assignment of an unknown relay")
            << packed(oldRelay) << "assignments[1] relayId names no record";
        Json orphanShot = document;
        // The number has the right type but belongs to no assignment in the file. A shot must find
        // its assignment among the records imported with it.
        orphanShot["shots"][0]["assignmentId"] = 999999;
        QTest::newRow("shot of an unknown assignment")
            << packed(orphanShot) << "shots[0] assignmentId names no record";
        Json notObject = document;
        notObject["events"][0] = 5;
        QTest::newRow("event not an object") << packed(notObject) << "events[0] is not an object";
        Json lockText = document;
        lockText["relays"][0]["isLocked"] = "1";
        Json shootOff = document;
        // A JSON true is refused in a finals shot, where flags must be integers. The competition
        // header is more lenient: there a true is accepted and read as off.
        shootOff["finalsShots"][0]["isShootOff"] = true;
        QTest::newRow("shoot-off flag as true")
            << packed(shootOff) << "finalsShots[0] isShootOff is not an integer";
        Json finalLock = document;
        finalLock["finals"][1]["isLocked"] = "1";
        QTest::newRow("final lock as text") << packed(finalLock) << "finals[1] isLocked is not an integer";
        Json strangerShot = document;
        strangerShot["finalsShots"][1]["entryId"] = "someone";
        QTest::newRow("finals shot of an unknown finalist")
            << packed(strangerShot) << "finalsShots[1] entryId names no record";
        // The bytes are the good file itself. The refusal comes from a trigger that the test body
        // sets up when the row's name contains "finals shot", so renaming the row would turn it
        // into a successful import.
        QTest::newRow("store refuses a finals shot") << good << "Could not store finals shot";
        QTest::newRow("relay lock as text") << packed(lockText) << "relays[0] isLocked is not a number";
        // The second event repeats the first's kind: the store refuses it after the first was written.
        Json twice = document;
        twice["events"][1]["eventType"] = twice["events"][0]["eventType"];
        QTest::newRow("store refuses a record") << packed(twice) << "Could not store event";
    }
    // Three things must hold for each row: no competition is returned, the reason is in the log,
    // and the database is the same to the last row. On a wrong reason the captured log is printed.
    void refusesDamagedFilesWritingNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, logged);
        FileFixture f;
        // The row's name is the switch. The row for an unknown finalist contains the same words
        // and gets the trigger too, but its file is turned down over the entryId.
        if (QString::fromLatin1(QTest::currentDataTag()).contains(QLatin1String("finals shot"))) {
            // The last write of the import fails, after everything else is in.
            f.db->execute(
                QStringLiteral("CREATE TEMP TRIGGER refuse_finals_shot BEFORE INSERT ON finals_shots "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        // The snapshot is taken just before the import, so the seeded rows are part of both dumps
        // and only what the import did can make them differ.
        const QString before = f.dump();
        tarvex::test::LogCapture log;
        QVERIFY(!f.importBytes(bytes));
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(f.dump(), before);
        // The list the repository last loaded shows no rolled-back competition.
        QVERIFY(f.repo->competitions().size() <= 1);
    }

    // The path "competition_logos/../elsewhere" begins with the right folder but leads out of it,
    // so a comparison of the leading text would not be enough. The file notes.png has the right
    // place and ending but no picture inside, so its content matters as well.
    void keepsALogoOnlyFromTheLogoFolder_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("kept");
        QTest::newRow("inside") << "competition_logos/logo_1.png" << true;
        QTest::newRow("outside") << "elsewhere/logo_1.png" << false;
        QTest::newRow("climbing out") << "competition_logos/../elsewhere/logo_1.png" << false;
        QTest::newRow("missing") << "competition_logos/gone.png" << false;
        QTest::newRow("not an image") << "competition_logos/notes.png" << false;
        QTest::newRow("relative") << "relative" << false;
    }
    void keepsALogoOnlyFromTheLogoFolder()
    {
        QFETCH(QString, where);
        QFETCH(bool, kept);
        FileFixture f;
        const QString documents = tarvex::Paths::documents();
        // The folders are made first because saving an image does not create missing ones.
        QDir().mkpath(documents + QStringLiteral("/competition_logos"));
        QDir().mkpath(documents + QStringLiteral("/elsewhere"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(documents + QStringLiteral("/competition_logos/logo_1.png")));
        QVERIFY(picture.save(documents + QStringLiteral("/elsewhere/logo_1.png")));
        QFile notes(documents + QStringLiteral("/competition_logos/notes.png"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        Json d = f.document(false);
        // The value "relative" goes in as it is, to stand for a path without a root. The other
        // rows are joined to the documents folder of this fixture.
        const QString path
            = where == QLatin1String("relative") ? where : documents + QLatin1Char('/') + where;
        d["competition"]["logoPath"] = path;
        const std::optional<Competition> made = f.importBytes(packed(d));
        // A logo that is turned down does not stop the import: the competition is still made, just
        // without a logo.
        QVERIFY(made);
        QCOMPARE(made->logoPath.has_value(), kept);
        QCOMPARE(
            f.sql(QStringLiteral("SELECT logoPath IS NULL FROM competitions WHERE id = '%1'").arg(made->id)),
            kept ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // A true is read as off, while 1.0 counts as the number one and switches the option on. Text
    // that is not a JSON list gives an empty list of officers, and a file without a version is
    // accepted.
    void readsFlagsOnlyAsTheNumberOne()
    {
        FileFixture f;
        Json d = f.document(true);
        d["competition"]["useDecimalScoringForAR"] = true;
        d["competition"]["useIssf40Shot"] = 1.0;
        d["competition"]["rangeOfficers"] = "not json";
        d.erase("version");
        const std::optional<Competition> made = f.importBytes(packed(d));
        QVERIFY(made);
        QVERIFY(!made->useDecimalScoringForAR);
        QVERIFY(made->useIssf40Shot);
        QVERIFY(made->rangeOfficers.isEmpty());
    }

    // A relay may name its group under "compEventId" instead of "relayGroupId". The value is still
    // the group's id, not that of an event. The first relay uses that key and the second the usual
    // one, so a count of 2 shows that both found the new group.
    void attachesARelayByItsEventKey()
    {
        FileFixture f;
        Json d = f.document(false);
        d["relays"][0].erase("relayGroupId");
        d["relays"][0]["compEventId"] = f.g.id.toStdString();
        const std::optional<Competition> made = f.importBytes(packed(d));
        QVERIFY(made);
        QCOMPARE(
            f.sql(QStringLiteral("SELECT COUNT(*) FROM relays r JOIN relay_groups g ON g.id = r.relayGroupId "
                                 "WHERE g.competitionId = '%1'")
                      .arg(made->id)),
            QStringLiteral("2"));
    }
};

// The test class is declared in this .cpp and uses Q_OBJECT, so the moc file has to be included
// after it for the program to link.
TARVEX_TEST_GUILESS_MAIN(tst_CompetitionFile)
#include "tst_competition_file.moc"
