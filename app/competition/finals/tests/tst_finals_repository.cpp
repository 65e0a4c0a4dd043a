/*
 * Runs the finals repository against real SQLite files and checks both what it returns and what
 * ends up in the tables. Most tests let the fixture create the final f1 with some finalists, call
 * the repository through await, and then read back through the repository or directly from the
 * file. Reading the file directly shows leftovers of a refused or failed write that the
 * repository's own getters might hide. The cases cover the lock against deletion, writes that
 * succeed or fail as a whole, shot order, snapshots and the upgrade of an older file.
 */
#include "competition/finals/finals_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QFile>
#include <QTest>

#include "finals_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using tarvex::Json;
using tarvex::finals::test::FinalsFixture;
using tarvex::test::LogCapture;
using tarvex::test::sqliteRead;

namespace
{

// Row counts of the three tables for one final: "finals|entries|shots".
QString finalsCounts(const QString& dbFile, const QString& finalId)
{
    // The single arg call fills all three %1 markers. Each count is a subquery of its own, so a
    // final that is gone gives "0|0|0" and not an empty result.
    return sqliteRead(dbFile,
        QStringLiteral("SELECT (SELECT count(*) FROM finals WHERE id='%1') || '|' || "
                       "(SELECT count(*) FROM finals_entries WHERE finalsId='%1') || '|' || "
                       "(SELECT count(*) FROM finals_shots WHERE finalsId='%1')")
            .arg(finalId));
}

} // namespace

class tst_FinalsRepository : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FinalsFixture> m_fx;

private Q_SLOTS:
    // Qt Test calls init before each test function and before each data row, so each run starts on
    // a new fixture and can use the id f1 again.
    void init() { m_fx = std::make_unique<FinalsFixture>(); }
    void cleanup() { m_fx.reset(); }

    // Upgrades a version 55 file through the standard chain and checks that a final completed
    // before the upgrade ends up locked, and that the lock then blocks its deletion.
    void completedFinalOfAnOldFileOpensLocked()
    {
        // This test works in its own home with its own database file, so the fixture made by init
        // is released first.
        m_fx.reset();
        tarvex::test::TestHome home;
        const QString path = home.filePath(QStringLiteral("tarvex.db"));
        QVERIFY(QFile::copy(
            tarvex::test::sourcePath(QStringLiteral("app/storage/tests/data/upgrade/v55.db")), path));
        // A copied file takes over the permissions of its source. From a read-only source the
        // inserts below could not write to it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        {
            // The copy also holds a complete final with a finalist and a shot, saved unlocked.
            tarvex::storage::Database old(path);
            // Makes sure that the rows go in at the old version, before any later upgrade step has
            // run.
            QCOMPARE(old.userVersion(), 55);
            // The statement names isLocked, so the column already exists in this file. The upgrade
            // therefore has to lock completed finals even when it has no column to add.
            old.execute(QStringLiteral("INSERT INTO finals (id, competitionId, weapon, status, isLocked) "
                                       "VALUES ('f-done', 'c-spring', 'airRifle10m', 'complete', 0)"));
            old.execute(QStringLiteral("INSERT INTO finals_entries (id, finalsId, name, startRank, lane) "
                                       "VALUES ('e-done', 'f-done', 'Winner', 1, 4)"));
            old.execute(
                QStringLiteral("INSERT INTO finals_shots (finalsId, entryId, shotNo, stage, decimalScore, "
                               "firedAt) VALUES ('f-done', 'e-done', 1, 'series1', 10.5, 1000)"));
        }
        // The capture must exist before the database is opened, because the upgrade messages are
        // logged during opening.
        LogCapture capture;
        tarvex::storage::DatabaseHelper helper(tarvex::storage::StorageSettings { path });
        // The upgrade steps are registered before the first use of the database; opened without
        // them, the file would not get to version 80.
        helper.useStandardUpgradeChain();
        FinalsRepository repo(helper);
        // This run hands back an object with done, error and value, so a failure is inspected
        // there. The fixture's await, used in the other tests, throws instead.
        auto opened = tarvex::storage::test::run(helper.database());
        QVERIFY(opened->done && !opened->error);
        QCOMPARE((*opened->value)->userVersion(), 80);
        QVERIFY(capture.contains(QStringLiteral("✅ v58 finals_shots.afterShot + soRound ensured")));
        QVERIFY(capture.contains(QStringLiteral("✅ v59 finals.isLocked ensured (completed finals locked)")));

        auto final = tarvex::storage::test::run(repo.getFinal(QStringLiteral("f-done")));
        QVERIFY(final->value && final->value->has_value());
        QVERIFY((*final->value)->isLocked);
        auto shots = tarvex::storage::test::run(repo.getFinalsShots(QStringLiteral("f-done")));
        QCOMPARE(shots->value->size(), 1);
        // The shot was saved without this value, and the upgrade leaves it empty and does not make
        // one up.
        QVERIFY(!shots->value->first().afterShot);
        auto refused = tarvex::storage::test::run(repo.deleteFinal(QStringLiteral("f-done")));
        QVERIFY(refused->error);
    }

    // The refusal must come before anything is removed: the counts stay at one final, two entries
    // and one shot. After unlocking, a single delete takes the entries and shots along.
    void lockedFinalIsNotDeleted()
    {
        m_fx->final(FinalsStatus::running, 2);
        QCOMPARE(m_fx->await(m_fx->repo->appendFinalsShot(
                     m_fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e1"), 10.1, 100))),
            qint64(1));
        m_fx->await(m_fx->repo->setFinalLocked(QStringLiteral("f1"), true));
        // A plain try block is used so that the id and the message of the exception can be
        // checked. Any other exception type is not caught here and fails the test.
        try {
            m_fx->await(m_fx->repo->deleteFinal(QStringLiteral("f1")));
            QFAIL("a locked final was deleted");
        } catch (const FinalLockedException& e) {
            QCOMPARE(e.finalId(), QStringLiteral("f1"));
            QCOMPARE(
                e.message(), QStringLiteral("This final is locked. Unlock it before deleting (id: f1)."));
        }
        QCOMPARE(finalsCounts(m_fx->dbPath(), QStringLiteral("f1")), QStringLiteral("1|2|1"));

        m_fx->await(m_fx->repo->setFinalLocked(QStringLiteral("f1"), false));
        m_fx->await(m_fx->repo->deleteFinal(QStringLiteral("f1")));
        QCOMPARE(finalsCounts(m_fx->dbPath(), QStringLiteral("f1")), QStringLiteral("0|0|0"));
        // A final that is not there deletes nothing and does not fail.
        m_fx->await(m_fx->repo->deleteFinal(QStringLiteral("nope")));
    }

    // Completing a final sets the lock, and another status leaves it as it was. A final locked by
    // hand therefore stays locked when its status becomes running.
    void statusUpdateLocksOnlyOnCompletion_data()
    {
        QTest::addColumn<FinalsStatus>("status");
        QTest::addColumn<bool>("lockedBefore");
        QTest::addColumn<bool>("lockedAfter");
        QTest::newRow("complete locks") << FinalsStatus::complete << false << true;
        QTest::newRow("running keeps unlocked") << FinalsStatus::running << false << false;
        QTest::newRow("running keeps locked") << FinalsStatus::running << true << true;
    }

    void statusUpdateLocksOnlyOnCompletion()
    {
        QFETCH(FinalsStatus, status);
        QFETCH(bool, lockedBefore);
        QFETCH(bool, lockedAfter);
        m_fx->final(FinalsStatus::setup, 1);
        m_fx->await(m_fx->repo->setFinalLocked(QStringLiteral("f1"), lockedBefore));
        const QDateTime started = QDateTime::fromMSecsSinceEpoch(1767261600123);
        m_fx->await(m_fx->repo->updateFinalStatus(QStringLiteral("f1"), status, started));
        const std::optional<Final> final = m_fx->await(m_fx->repo->getFinal(QStringLiteral("f1")));
        QVERIFY(final);
        QCOMPARE(final->status, status);
        QCOMPARE(final->isLocked, lockedAfter);
        QCOMPARE(final->startedAt->toMSecsSinceEpoch(), 1767261600123);
        // Even the row that completes the final has no completion time, because the call passes
        // just a start time and the repository does not fill in the other one.
        QVERIFY(!final->completedAt);
    }

    // The check goes by the status stored in the database. The record passed in claims to be in
    // setup, yet the replacement is refused because the stored final is running.
    void replaceIsRefusedOnceTheFinalStarted()
    {
        m_fx->final(FinalsStatus::running, 2);
        m_fx->await(
            m_fx->repo->appendFinalsShot(m_fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e1"), 9.9, 5)));
        Final changed = *m_fx->await(m_fx->repo->getFinal(QStringLiteral("f1")));
        changed.weapon = QStringLiteral("airPistol10m");
        changed.status = FinalsStatus::setup;
        // The dump holds the whole database as text, so a partial write to any table would show
        // up, not just one to the final.
        const QString before = sqliteRead(m_fx->dbPath(), QStringLiteral(".dump"));
        QVERIFY_THROWS_EXCEPTION(
            FinalNotInSetupException, m_fx->await(m_fx->repo->replaceFinalWithEntries(changed, {}, {})));
        QCOMPARE(sqliteRead(m_fx->dbPath(), QStringLiteral(".dump")), before);
    }

    void replaceInSetupSwapsTheFinalists()
    {
        // The player added further down carries the competition id c1, so that competition has to
        // be in the database first.
        m_fx->db->execute(
            QStringLiteral("INSERT INTO competitions (id, name, startDate, createdAt, updatedAt) "
                           "VALUES ('c1', 'Open', '2026-03-01', '2026-01-01', '2026-01-01')"));
        const Final final = m_fx->final(FinalsStatus::setup, 3);
        m_fx->await(m_fx->repo->appendFinalsShot(m_fx->shot(final.id, QStringLiteral("f1-e2"), 9.9, 5)));
        QList<FinalsEntry> entries = m_fx->await(m_fx->repo->getFinalsEntries(final.id));
        // e2 comes back under its id, e3 goes, a new finalist comes in.
        entries.removeLast();
        FinalsEntry added = newFinalsEntry(final.id, QStringLiteral("Paper Entry"), QualSource::nrPaper);
        added.startRank = 3;
        added.lane = 7;
        // The entry refers to a player that does not exist yet; the player row is handed over in
        // the same call.
        added.playerId = QStringLiteral("p-new");
        entries.append(added);
        Final renamed = final;
        renamed.weapon = QStringLiteral("airPistol10m");
        const Json player { { "id", "p-new" }, { "competitionId", "c1" }, { "name", "Paper Entry" },
            { "createdAt", "2026-01-01T00:00:00.000" } };
        m_fx->await(m_fx->repo->replaceFinalWithEntries(renamed, entries, { player }));

        const QList<FinalsEntry> back = m_fx->await(m_fx->repo->getFinalsEntries(final.id));
        // The lists are compared in order and field by field, so the two kept finalists must come
        // back unchanged and the new one must come last.
        QCOMPARE(back, entries);
        QCOMPARE(m_fx->await(m_fx->repo->getFinal(final.id))->weapon, QStringLiteral("airPistol10m"));
        // The cascade took the shot of the finalist that came back.
        QCOMPARE(finalsCounts(m_fx->dbPath(), final.id), QStringLiteral("1|3|0"));
        QCOMPARE(sqliteRead(m_fx->dbPath(), QStringLiteral("SELECT name FROM comp_players WHERE id='p-new'")),
            QStringLiteral("Paper Entry"));
    }

    // The second entry shares its id with the first, so the failure comes in the middle of the
    // save. Counts of 0|0|0 show that neither the final nor the first entry stayed behind.
    void newFinalIsSavedWholeOrNotAtAll()
    {
        Final final = newFinal(QStringLiteral("c1"), QStringLiteral("airRifle10m"));
        FinalsEntry first = newFinalsEntry(final.id, QStringLiteral("One"), QualSource::issfElectronic);
        FinalsEntry twin = first;
        twin.name = QStringLiteral("Two");
        QVERIFY_THROWS_EXCEPTION(
            std::exception, m_fx->await(m_fx->repo->saveNewFinalWithEntries(final, { first, twin }, {})));
        QCOMPARE(finalsCounts(m_fx->dbPath(), final.id), QStringLiteral("0|0|0"));

        // With its own id the second entry no longer clashes, and the same final can be stored
        // under its unchanged id.
        twin.id = QStringLiteral("e-two");
        m_fx->await(m_fx->repo->createFinalWithEntries(final, { first, twin }, {}));
        QCOMPARE(finalsCounts(m_fx->dbPath(), final.id), QStringLiteral("1|2|0"));
        QCOMPARE(*m_fx->await(m_fx->repo->getFinal(final.id)), final);
    }

    // Shots are read by firing time and, within one millisecond, by id. The ids 1 to 5 have the
    // times 2000, 1000, 1000, 3000 and 3100, so they are read as 2, 3, 1, 4, 5.
    void shotsKeepTheirOrderAndKinds()
    {
        m_fx->final(FinalsStatus::running, 2);
        FinalsShot late = m_fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e1"), 10.0, 2000);
        FinalsShot sameMsA = m_fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e2"), 9.0, 1000);
        FinalsShot sameMsB = m_fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e1"), 8.0, 1000);
        FinalsShot shootOff = m_fx->shot(QStringLiteral("f1"), QStringLiteral("f1-e2"), 10.2, 3000);
        // A shoot-off shot has the number 0, which keeps it apart from the numbered shots of the
        // final. afterShot and soRound say where it belongs.
        shootOff.shotNo = 0;
        shootOff.stage = storedName(FinalsStage::shootOff);
        shootOff.isShootOff = true;
        shootOff.afterShot = 22;
        shootOff.soRound = 1;
        FinalsShot flaggedShootOff = shootOff;
        flaggedShootOff.flagged = true;
        flaggedShootOff.firedAt = 3100;
        QList<qint64> ids;
        for (const FinalsShot& shot : { late, sameMsA, sameMsB, shootOff, flaggedShootOff }) {
            ids.append(m_fx->await(m_fx->repo->appendFinalsShot(shot)));
        }
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(ids, (QList<qint64> { 1, 2, 3, 4, 5 }));

        const QList<FinalsShot> all = m_fx->await(m_fx->repo->getFinalsShots(QStringLiteral("f1")));
        QList<double> scores;
        for (const FinalsShot& shot : all) {
            scores.append(shot.decimalScore);
        }
        QCOMPARE(scores, (QList<double> { 9.0, 8.0, 10.0, 10.2, 10.2 }));
        QCOMPARE(all.at(0).id, std::optional<qint64>(2));

        const QList<FinalsShot> shootOffs = m_fx->await(m_fx->repo->getShootOffShots(QStringLiteral("f1")));
        QCOMPARE(shootOffs.size(), 2);
        // Appending does not change the record held here, so the id given by the database is set
        // by hand before the comparison.
        shootOff.id = 4;
        QCOMPARE(shootOffs.first(), shootOff);
        // Flagged shoot-off shots are returned as well; a caller that wants valid shots has to
        // filter them itself.
        QVERIFY(shootOffs.last().flagged);
    }

    // A failed append does not throw. It logs the error and returns -1, so a caller notices the
    // lost shot just by checking the id.
    void shotOfAnUnknownFinalIsNotStored()
    {
        LogCapture capture;
        const qint64 id = m_fx->await(m_fx->repo->appendFinalsShot(
            m_fx->shot(QStringLiteral("ghost"), QStringLiteral("nobody"), 9.5, 1)));
        QCOMPARE(id, qint64(-1));
        QVERIFY(capture.contains(QStringLiteral("[FinalsRepo] Error appending shot: ")));
    }

    // One bad row empties the whole list, although the entry f1-e1 is still readable. An empty
    // list can thus mean an error, and the log then names the key that failed.
    void malformedRowsReadAsEmpty()
    {
        m_fx->final(FinalsStatus::setup, 2);
        // SQLite's flexible column types let a text be stored where a number is expected, which is
        // how such a row can exist at all.
        m_fx->db->execute(QStringLiteral("UPDATE finals_entries SET startRank = 'first' WHERE id = 'f1-e2'"));
        LogCapture capture;
        QVERIFY(m_fx->await(m_fx->repo->getFinalsEntries(QStringLiteral("f1"))).isEmpty());
        QVERIFY(
            capture.contains(QStringLiteral("[FinalsRepo] Error getting entries for final f1: startRank")));
    }

    void entryResultAndWinnerAreWritten()
    {
        m_fx->final(FinalsStatus::running, 2);
        // Recording a result also sets the entry to eliminated, even with rank 1, and leaves the
        // other finalist alone.
        m_fx->await(m_fx->repo->markEntryResult(QStringLiteral("f1-e1"), 1, 250.4));
        m_fx->await(m_fx->repo->setWinner(QStringLiteral("f1"), 1, QStringLiteral("Finalist 1")));
        const QList<FinalsEntry> entries = m_fx->await(m_fx->repo->getFinalsEntries(QStringLiteral("f1")));
        QCOMPARE(entries.first().liveStatus, LiveStatus::eliminated);
        QCOMPARE(entries.first().finalRank, std::optional<int>(1));
        QCOMPARE(entries.first().finalTotal, std::optional<double>(250.4));
        QCOMPARE(entries.last().liveStatus, LiveStatus::active);
        const Final final = *m_fx->await(m_fx->repo->getFinal(QStringLiteral("f1")));
        QCOMPARE(final.winnerLane, std::optional<int>(1));
        QCOMPARE(final.winnerName, std::optional<QString>(QStringLiteral("Finalist 1")));

        FinalsEntry moved = entries.last();
        moved.lane = 9;
        m_fx->await(m_fx->repo->updateFinalsEntry(moved));
        m_fx->await(m_fx->repo->updateAnnouncementStyle(QStringLiteral("f1"), AnnouncementStyle::tonesText));
        m_fx->await(m_fx->repo->updateFinalsMode(QStringLiteral("f1"), FinalsMode::fullAuto));
        QCOMPARE(m_fx->await(m_fx->repo->getFinalsEntries(QStringLiteral("f1"))).last().lane, 9);
        const Final changed = *m_fx->await(m_fx->repo->getFinal(QStringLiteral("f1")));
        QCOMPARE(changed.announcementStyle, AnnouncementStyle::tonesText);
        QCOMPARE(changed.mode, FinalsMode::fullAuto);
    }

    // A final without a snapshot and an unknown final both give an empty optional, so this call
    // cannot tell a caller whether the final exists.
    void snapshotIsSavedLoadedAndCleared()
    {
        m_fx->final(FinalsStatus::running, 1);
        QVERIFY(!m_fx->await(m_fx->repo->loadSnapshot(QStringLiteral("f1"))));
        QVERIFY(!m_fx->await(m_fx->repo->loadSnapshot(QStringLiteral("unknown"))));
        const QString text = QStringLiteral(R"({"engine":{"stage":"series1"},"countdownRemaining":37})");
        m_fx->await(m_fx->repo->saveSnapshot(QStringLiteral("f1"), text));
        QCOMPARE(m_fx->await(m_fx->repo->loadSnapshot(QStringLiteral("f1"))), std::optional<QString>(text));
        m_fx->await(m_fx->repo->clearSnapshot(QStringLiteral("f1")));
        QVERIFY(!m_fx->await(m_fx->repo->loadSnapshot(QStringLiteral("f1"))));
        // Clearing stores NULL and not an empty text. The query needs no condition because the
        // fixture holds one final.
        QCOMPARE(sqliteRead(m_fx->dbPath(), QStringLiteral("SELECT snapshot IS NULL FROM finals")),
            QStringLiteral("1"));
    }

    // An object with an engine key gives back the value of that key as text. Other JSON comes back
    // as it was written, with its spaces. The inner keys keep their stored order: stage stays
    // ahead of shotNumber.
    void engineStateTextUnwrapsTheSessionForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("engine");
        QTest::newRow("session") << R"({"engine":{"stage":"series2","shotNumber":7},"pendingConfirm":true})"
                                 << R"({"stage":"series2","shotNumber":7})";
        QTest::newRow("bare state kept as written") << R"({ "stage": "setup" })"
                                                    << R"({ "stage": "setup" })";
        QTest::newRow("array") << "[1,2]"
                               << "[1,2]";
    }

    void engineStateTextUnwrapsTheSessionForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, engine);
        QCOMPARE(engineStateText(stored), engine);
    }

    // Text that is not JSON, or JSON that is cut short, throws and is not passed through like the
    // bare forms above.
    void engineStateTextFailsOnText()
    {
        QVERIFY_THROWS_EXCEPTION(std::exception, engineStateText(QStringLiteral("stage=series1")));
        QVERIFY_THROWS_EXCEPTION(std::exception, engineStateText(QStringLiteral(R"({"engine":)")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsRepository)
#include "tst_finals_repository.moc"
