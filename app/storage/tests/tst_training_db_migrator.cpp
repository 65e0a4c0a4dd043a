/*
 * Builds older training files, runs the migrator on them and checks the result object, the stored
 * marker, the sidecar and the rows in the new database. The tests share one path: a fixture file
 * is written at dbPath(), migrate() wires up the migrator and waits for it, and the helper it
 * created is then used to query the outcome. The source file must be closed before migrate() runs,
 * because the older file ends up under the sidecar name while a new database takes its place.
 */
#include "app/storage/tests/task_runner.h"
#include "app/storage/tests/training_file_fixture.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/migration_backup_service.h"
#include "storage/migration_state_store.h"
#include "storage/training_db_locator.h"
#include "storage/training_db_migrator.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::MigrationBackupService;
using tarvex::storage::MigrationStateStore;
using tarvex::storage::StorageSettings;
using tarvex::storage::TrainingDbLocator;
using tarvex::storage::TrainingDbMigrator;
using tarvex::storage::TrainingDbMigratorSetup;
using tarvex::storage::TrainingMigrationOutcome;
using tarvex::storage::TrainingMigrationResult;
using tarvex::storage::TrainingMigrationState;

// The data table stores these enums in its cells, and QTest handles cells through the metatype
// system.
Q_DECLARE_METATYPE(TrainingMigrationOutcome)
Q_DECLARE_METATYPE(TrainingMigrationState)

// The carry-over run on its own against older training files of several shapes: what it copies,
// what it reports, and what it leaves behind when it refuses.
class tst_TrainingDbMigrator : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Kept as a member so that the database opened during the migration can still be queried after
    // migrate() has returned.
    std::unique_ptr<DatabaseHelper> m_helper;

    QString dbPath() const { return m_home->filePath(QStringLiteral("support/tarvex.db")); }
    // The sidecar lies in the same folder as the database; the tests expect the older file here
    // after a run, whether it succeeded or failed.
    QString sidecarPath() const { return m_home->filePath(QStringLiteral("support/tarvex_training_v49.db")); }

    // Runs one migration to its end and returns its result. If the task does not finish, reports
    // an error or yields no value, it warns and returns a default-constructed result, leaving the
    // caller's own comparisons to judge it.
    TrainingMigrationResult migrate()
    {
        m_helper = std::make_unique<DatabaseHelper>(StorageSettings { dbPath() });
        m_helper->useStandardUpgradeChain();
        // The setup holds only a pointer to this local object, so it has to outlive the run;
        // waiting for the task inside this method ensures that.
        MigrationBackupService backup(m_home->filePath(QStringLiteral("Downloads/Tarvex/migration_backup")));
        TrainingDbMigratorSetup setup;
        setup.backup = &backup;
        // The opener captures the raw pointer while m_helper keeps ownership, so m_helper must not
        // be replaced while the migrator is working.
        DatabaseHelper* helper = m_helper.get();
        setup.opener
            = [helper](QString vacated) { return TrainingDbMigrator::openMigrationTarget(*helper, vacated); };
        setup.fingerprint = [](const QString& path) { return TrainingDbLocator::fingerprint(path); };
        TrainingDbMigrator migrator(dbPath(), std::move(setup));
        auto run = tarvex::storage::test::run(migrator.runMigration(dbPath()), 30000);
        if (!run->done || run->error || !run->value) {
            qWarning("the migration did not finish");
            return {};
        }
        return *run->value;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        // Neither SQLite nor QFile::copy creates missing folders, so the support folder has to be
        // there before a test puts a database in it.
        QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    }

    void cleanup()
    {
        // The helper works on a database inside the temporary home, so it is released before the
        // home is.
        m_helper.reset();
        m_home.reset();
    }

    void aSourceShapeEndsAsThePlanSays_data()
    {
        // The change statements reshape the fixture file before the run. An empty error means that
        // no migration error is expected, and an empty check skips the query on the new database.
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<TrainingMigrationOutcome>("outcome");
        QTest::addColumn<TrainingMigrationState>("marker");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");

        QTest::newRow("as written") << QStringList {} << TrainingMigrationOutcome::migrated
                                    << TrainingMigrationState::done << QString()
                                    << QStringLiteral("SELECT name FROM players WHERE id = 'tp-1'")
                                    << QStringLiteral("Shooter 1");
        // The expected marker stays at started rather than done, so a refused run remains
        // recognisable from the stored state.
        QTest::newRow("no players table")
            << QStringList { QStringLiteral("DROP TABLE player_events"),
                   QStringLiteral("DROP TABLE players") }
            << TrainingMigrationOutcome::failed << TrainingMigrationState::started
            << QStringLiteral("has no `players` table") << QString() << QString();
        // SQLite compares column names without regard to case, so PlayerId in the source must
        // still fill playerId in the target. A case-sensitive match would treat it as a column to
        // drop and lose the value.
        QTest::newRow("a column spelt in other letters")
            << QStringList { QStringLiteral(
                   "ALTER TABLE catch_me_progress RENAME COLUMN playerId TO PlayerId") }
            << TrainingMigrationOutcome::migrated << TrainingMigrationState::done << QString()
            << QStringLiteral("SELECT playerId FROM catch_me_progress WHERE id = 'cm-1'")
            << QString::fromLatin1(tarvex::storage::kGuestPlayerId);
        // The source players table holds one row but shares no column with the target, so nothing
        // can be copied from it. The run must fail, and the zero count shows that sessions were
        // not left behind without their players.
        QTest::newRow("players present but none copied")
            << QStringList { QStringLiteral("ALTER TABLE players RENAME TO players_old"),
                   QStringLiteral("CREATE TABLE players (nothingInCommon TEXT)"),
                   QStringLiteral("INSERT INTO players VALUES ('x')") }
            << TrainingMigrationOutcome::failed << TrainingMigrationState::started
            << QStringLiteral("none were copied") << QStringLiteral("SELECT COUNT(*) FROM sessions")
            << QStringLiteral("0");
    }

    void aSourceShapeEndsAsThePlanSays()
    {
        QFETCH(QStringList, change);
        QFETCH(TrainingMigrationOutcome, outcome);
        QFETCH(TrainingMigrationState, marker);
        QFETCH(QString, error);
        QFETCH(QString, check);
        QFETCH(QString, expected);

        tarvex::storage::test::makeTrainingFile(dbPath(), 3, 2, 5);
        {
            // The inner scope closes this connection before the migration starts to work on the
            // same file.
            Database source(dbPath(), false);
            // With foreign keys enforced, SQLite deletes a table's rows implicitly before dropping
            // it, which can fail on rows that refer to them. Switching enforcement off lets the
            // change statements remove or replace players freely.
            source.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
            for (const QString& sql : change) {
                source.execute(sql);
            }
        }

        const TrainingMigrationResult result = migrate();
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(MigrationStateStore::forDatabase(dbPath()).readMarker(), marker);
        // The older file is never given up, whatever the run ended with.
        QVERIFY(QFileInfo::exists(sidecarPath()));
        if (error.isEmpty()) {
            QVERIFY2(!result.migrationError, qPrintable(result.migrationError.value_or(QString())));
        } else {
            // Only a fragment of the message is matched, and the full text is printed on failure.
            // A missing error becomes an empty string, which cannot contain the fragment, so it
            // fails too.
            QVERIFY2(result.migrationError.value_or(QString()).contains(error),
                qPrintable(result.migrationError.value_or(QString())));
        }
        if (!check.isEmpty()) {
            Database* db = *tarvex::storage::test::run(m_helper->database())->value;
            const tarvex::Json value = db->queryValue(check);
            // The check queries return either text or an integer; both are turned into text so
            // that one expected column serves them, as with a count of 0 compared to "0".
            const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                   : QString::number(value.get<qint64>());
            QCOMPARE(text, expected);
        }
    }

    void theTrainingFilesNewestWritesComeAlongPastAStaleCompanion()
    {
        // A training file whose newest player lives only in its log, as the older edition left it
        // when it was closed without a checkpoint.
        const QString staging = m_home->filePath(QStringLiteral("staging/tarvex.db"));
        QDir().mkpath(QFileInfo(staging).absolutePath());
        tarvex::storage::test::makeTrainingFile(staging, 2, 1, 3);
        {
            Database source(staging, false);
            // Turns off automatic checkpoints, so the insert below stays in the -wal file instead
            // of being moved into the main database file.
            source.rawQuery(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
            source.execute(QStringLiteral(
                "INSERT INTO players (id, name, age, createdAt, updatedAt, pin, eventType) VALUES "
                "('tp-log', 'Newest Shooter', 30, '2024-03-06T09:00:00.000', "
                "'2024-03-06T09:00:00.000', '1234', 'airRifle10m')"));
            // Both files are copied while the source connection is still open. Closing the last
            // connection normally checkpoints the log and removes it, and the copy would then no
            // longer have a player that lives only in the log.
            QVERIFY(QFile::copy(staging, dbPath()));
            QVERIFY(QFile::copy(staging + QStringLiteral("-wal"), dbPath() + QStringLiteral("-wal")));
        }
        // Left by something earlier under the sidecar's log name, with no sidecar beside it.
        {
            // SQLite finds a log by its file name, so this leftover would be paired with the older
            // file once that file takes the sidecar name. The real log must win that name without
            // the leftover being destroyed.
            QFile stale(sidecarPath() + QStringLiteral("-wal"));
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write(QByteArray(64, 's'));
        }

        const TrainingMigrationResult result = migrate();
        QCOMPARE(result.outcome, TrainingMigrationOutcome::migrated);
        // Two players come from the fixture and one from the log; a count of 2 would mean that the
        // log was not carried along.
        QCOMPARE(result.rowCounts.value(QStringLiteral("players")), 3);
        Database* db = *tarvex::storage::test::run(m_helper->database())->value;
        QCOMPARE(
            db->queryValue(QStringLiteral("SELECT name FROM players WHERE id = 'tp-log'")).get<QString>(),
            QStringLiteral("Newest Shooter"));
        // The stranger is kept, under a name of its own.
        QFile kept(sidecarPath() + QStringLiteral("-wal.orphan-1"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(64, 's'));
    }

    void theReportNamesWhatWasLeftBehind()
    {
        tarvex::storage::test::makeTrainingFile(dbPath(), 2, 1, 3);
        const TrainingMigrationResult result = migrate();
        QCOMPARE(result.outcome, TrainingMigrationOutcome::migrated);
        // A table the plan does not know is named; SQLite's own bookkeeping never is.
        QCOMPARE(result.unplannedSourceTables, QStringList { QStringLiteral("old_notes") });
        // Dropped columns are reported under their table, and losing one does not cost the row:
        // legacyNote is left behind, yet both players are counted below.
        QCOMPARE(result.droppedColumns.value(QStringLiteral("players")),
            QStringList { QStringLiteral("legacyNote") });
        QCOMPARE(result.droppedColumns.value(QStringLiteral("zero_shot_log")),
            QStringList { QStringLiteral("oldFlag") });
        QCOMPARE(result.rowCounts.value(QStringLiteral("players")), 2);
        QCOMPARE(result.rowCounts.value(QStringLiteral("zero_review_log")), 2);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TrainingDbMigrator)
#include "tst_training_db_migrator.moc"
