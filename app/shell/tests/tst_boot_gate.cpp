/*
 * Runs the boot gate, evaluateBoot(), against files in a test home and checks what it leaves on
 * disk, in the preferences and on the migration screen. init() builds the home and calls
 * freshStart(), which stands for a process start; deps() then ties the helper, the preferences, a
 * fixed clock and the controller into what a gate run consumes. Runs that need no decision go
 * through runGate(), which waits for their end. Runs that stop at a screen begin with startGate(),
 * followed by waitForStage() and resolveAction(), because the gate ends only after the decision.
 * The home outlives freshStart(), so a test can restart midway and see whether work is resumed or
 * repeated.
 */
#include "app/storage/tests/task_runner.h"
#include "app/storage/tests/training_file_fixture.h"
#include "platform/preference_store.h"
#include "recording_system_actions.h"
#include "shell/boot_gate.h"
#include "shell/migration_diagnostics_share.h"
#include "shell/migration_ui_controller.h"
#include "storage/database_helper.h"
#include "storage/training_db_migrator.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

using tarvex::Json;
using tarvex::shell::BootDependencies;
using tarvex::shell::MigrationBootResult;
using tarvex::shell::MigrationBootStatus;
using tarvex::shell::MigrationUiController;
using tarvex::shell::MigrationUiStage;
using tarvex::shell::MigrationUserAction;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;

namespace
{

// Its reveal can be made to fail, as a share sheet can.
class GateSystemActions : public tarvex::shell::test::RecordingSystemActions
{
public:
    // The share callback in deps() overwrites this from m_revealWorks at each share, so tests
    // change that member and not this one.
    bool revealAnswer = true;
    // The base still handles the call, but its own result is dropped in favour of revealAnswer.
    bool revealFile(const QString& path) override
    {
        RecordingSystemActions::revealFile(path);
        return revealAnswer;
    }
};

// A file that cannot be opened gives an empty array, which no 32-byte digest equals, so a missing
// sidecar fails the comparison with the hash of a source that was read.
QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The query must yield an integer as its value. The 64-bit result is narrowed to int because
// QCOMPARE wants the same type on both sides, as with the literal 100 below.
int countRows(Database& db, const QString& sql)
{
    return static_cast<int>(db.queryValue(sql).get<qint64>());
}

// The counts of every table a migration fills, to compare two databases.
QMap<QString, int> tableCounts(Database& db)
{
    QMap<QString, int> counts;
    // A table name cannot be bound as an SQL parameter, so it is joined into the text; the names
    // are fixed literals. Equal maps mean equal numbers of rows per table and say nothing of what
    // the rows hold.
    for (const char* table : { "players", "sessions", "series", "shots", "player_events", "catch_me_progress", "zero_review_log" }) {
        counts.insert(QLatin1String(table), countRows(db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)));
    }
    return counts;
}

} // namespace

class tst_BootGate : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last, since the helper and the preference store work on
    // files below it.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<DatabaseHelper> m_helper;
    std::shared_ptr<tarvex::PreferenceStore> m_prefs;
    // Null until the gate first asks for a controller through deps(), which is why waitForStage()
    // tests the pointer before the stage.
    std::unique_ptr<MigrationUiController> m_controller;
    GateSystemActions m_actions;
    // Read when a share happens, not when deps() is built, so a test can change it while the gate
    // waits at a screen.
    bool m_revealWorks = true;
    // Counts requests, including those answered with the existing controller. Zero therefore
    // proves that the gate never asked for a screen.
    int m_controllerRequests = 0;

    // Both the database the gate opens and the place where placeTrainingFile() writes: the old
    // file occupies the name the new database needs, so it has to move to the sidecar name.
    QString dbPath() const { return m_home->filePath(QStringLiteral("support/tarvex.db")); }
    QString sidecarPath() const { return m_home->filePath(QStringLiteral("support/tarvex_training_v49.db")); }
    // The fixture does not create this folder, so a test can put a plain file at the path to make
    // the backup fail.
    QString backupFolder() const { return m_home->filePath(QStringLiteral("Downloads/Tarvex/migration_backup")); }

    // A new process: its own helper, preference store and screens.
    void freshStart()
    {
        // The fixture lets go of the old objects before it builds their successors, so it does not
        // hold two helpers or two stores on the same files. The controller stays null, which keeps
        // waitForStage() from matching a screen of the earlier start.
        m_helper.reset();
        m_controller.reset();
        m_prefs.reset();
        m_helper = std::make_unique<DatabaseHelper>(StorageSettings { dbPath() });
        m_helper->useStandardUpgradeChain();
        m_prefs = std::make_shared<tarvex::PreferenceStore>(m_home->filePath(QStringLiteral("prefs.ini")));
        m_controllerRequests = 0;
    }

    // The optional stopAt is called with the name of each durable point the gate reaches. A throw
    // from it ends the run there; left empty, it changes nothing.
    BootDependencies deps(std::function<void(const QString&)> stopAt = {})
    {
        BootDependencies d;
        const QString path = dbPath();
        // A coroutine lambda reads its captures from the closure object, so the closure in d must
        // live until the task has read path.
        d.databasePath = [path]() -> QCoro::Task<QString> { co_return path; };
        // A raw pointer goes into the opener: dependencies built before freshStart() must not be
        // used after it, as their helper is gone by then.
        DatabaseHelper* helper = m_helper.get();
        d.opener = [helper](QString vacated) { return tarvex::storage::TrainingDbMigrator::openMigrationTarget(*helper, vacated); };
        d.preferences = m_prefs;
        const QString folder = backupFolder();
        // A fixed time makes the stamped file names predictable: 5 March 2024, 14:15:02 becomes
        // 20240305_141502. It also makes two files set aside in one test compete for the same
        // name.
        d.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2)); };
        d.backupService = [folder, clock = d.clock] { return std::make_unique<tarvex::storage::MigrationBackupService>(folder, clock); };
        // Ownership stays with the fixture and the gate gets a raw pointer. Repeated requests
        // return the same controller, so a test can go on using m_controller across a retry.
        d.controller = [this]() {
            ++m_controllerRequests;
            if (!m_controller) {
                m_controller = std::make_unique<MigrationUiController>([this](const QString& report) {
                    // Emptied before each share, so one clipboard entry afterwards must come from
                    // this share and first() is its report.
                    m_actions.clipboard.clear();
                    m_actions.revealAnswer = m_revealWorks;
                    return tarvex::shell::shareMigrationDiagnostics(report, m_actions);
                });
            }
            return m_controller.get();
        };
        d.durablePoint = std::move(stopAt);
        return d;
    }

    // Returns while the gate may still be waiting for a decision. The caller must settle that
    // decision and wait for done before it reads value.
    std::shared_ptr<tarvex::storage::test::Started<MigrationBootResult>> startGate(const BootDependencies& d)
    {
        return tarvex::storage::test::start(tarvex::shell::evaluateBoot(d));
    }

    // For runs that reach no screen: nobody would answer a decision here, and the wait would run
    // to its 30000 limit. A timeout, an error or a missing value gives a warning and a default
    // result, since QVERIFY cannot be used in a function that returns a value.
    MigrationBootResult runGate(const BootDependencies& d)
    {
        auto run = tarvex::storage::test::run(tarvex::shell::evaluateBoot(d), 30000);
        if (!run->done || run->error || !run->value) {
            qWarning("the boot gate did not finish");
            return {};
        }
        return *run->value;
    }

    // The stage alone is not enough. After a retry it could still read failure from the attempt
    // before, so an open, unresolved decision is required as well; resolveAction() may be called
    // once this returns true.
    bool waitForStage(MigrationUiStage stage)
    {
        return tarvex::test::waitUntil([&] { return m_controller && m_controller->stage() == stage && m_controller->hasPendingDecision() && !m_controller->resolved(); }, 10000);
    }

    // The folder is made first because the home may not have it yet. Three players with two
    // sessions each give the "3 players, 6 sessions" that the summary text must show.
    tarvex::storage::test::TrainingFileCounts placeTrainingFile()
    {
        QDir().mkpath(QFileInfo(dbPath()).absolutePath());
        return tarvex::storage::test::makeTrainingFile(dbPath(), 3, 2, 5);
    }

private Q_SLOTS:
    // Qt Test runs the slots on one object, so whatever a test changed, such as m_revealWorks, has
    // to be set back here.
    void init()
    {
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_revealWorks = true;
        freshStart();
    }

    // The users of the files go first and the home last.
    void cleanup()
    {
        m_helper.reset();
        m_controller.reset();
        m_prefs.reset();
        m_home.reset();
    }

    // No file has been placed, so the gate must end without asking for a controller and without
    // writing a report.
    void nothingToMigrateShowsNoScreen()
    {
        const MigrationBootResult result = runGate(deps());
        QCOMPARE(result.status, MigrationBootStatus::notNeeded);
        QCOMPARE(m_controllerRequests, 0);
        QVERIFY(result.diagnosticsReport.isEmpty());
    }

    // The first half compares the new database with the counts of the source. The second half
    // restarts and shows that another run changes neither the tables nor the backup folder nor the
    // sidecar.
    void aTrainingFileIsCarriedOverOnce()
    {
        const auto source = placeTrainingFile();
        // Taken before the gate runs, because the file leaves this path. The sidecar must later
        // give the same hash, which shows that the training file was kept byte for byte.
        const QByteArray sourceHash = sha256Of(dbPath());
        const MigrationBootResult result = runGate(deps());
        QCOMPARE(result.status, MigrationBootStatus::migrated);
        QCOMPARE(result.playersMigrated, source.players);
        QCOMPARE(result.sessionsMigrated, source.sessions);
        QCOMPARE(tarvex::shell::migrationSummaryText(result).value_or(QString()),
            QStringLiteral("Training data migrated — 3 players, 6 sessions"));

        Database* db = *tarvex::storage::test::run(m_helper->database())->value;
        QCOMPARE(countRows(*db, QStringLiteral("SELECT COUNT(*) FROM players")), source.players);
        QCOMPARE(countRows(*db, QStringLiteral("SELECT COUNT(*) FROM sessions")), source.sessions);
        QCOMPARE(countRows(*db, QStringLiteral("SELECT COUNT(*) FROM shots")), source.shots);
        // The filter makes this check the mode and lane given to the carried zero shots as well as
        // their number.
        QCOMPARE(countRows(*db, QStringLiteral("SELECT COUNT(*) FROM zero_review_log WHERE mode = 'solo' AND lane = 0")), source.zeroShots);
        QCOMPARE(countRows(*db, QStringLiteral("SELECT COUNT(*) FROM catch_me_progress")), 1);
        // Two sessions of 3000 s: 100 minutes.
        QCOMPARE(countRows(*db, QStringLiteral("SELECT totalTrainingTime FROM players WHERE id = 'tp-1'")), 100);
        const QString prefs = db->queryValue(QStringLiteral("SELECT trainingPreferences FROM players WHERE id = 'tp-1'")).get<QString>();
        QVERIFY2(prefs.startsWith(QLatin1String("{\"v\":")), qPrintable(prefs));
        // SQLite lists attached databases here too, so a single row means the training file is no
        // longer attached to this connection.
        QVERIFY(db->rawQuery(QStringLiteral("PRAGMA database_list")).size() == 1);

        const QStringList backups = QDir(backupFolder()).entryList({ QStringLiteral("*.db") }, QDir::Files);
        // The sidecar's base name followed by the time of the fixed clock. Comparing the whole
        // list also shows that there is just one backup.
        QCOMPARE(backups, QStringList { QStringLiteral("tarvex_training_v49_20240305_141502.db") });
        QCOMPARE(sha256Of(sidecarPath()), sourceHash);
        QCOMPARE(m_prefs->getString(QStringLiteral("tx_one_migration_v1")), QStringLiteral("done"));
        QVERIFY(result.diagnosticsReport.contains(QLatin1String("\"report\": \"tarvex_migration_v1\"")));
        // Pins old_notes as the first entry of the list. The line break and the four spaces belong
        // to the match, so a change to the report's indentation fails here too.
        QVERIFY(result.diagnosticsReport.contains(QLatin1String("\"unplannedSourceTables\": [\n    \"old_notes\"")));

        // Read before freshStart(), which destroys the helper that db came from.
        const QMap<QString, int> after = tableCounts(*db);
        freshStart();
        // Set up before the second run so that it sees that run's log. The status alone could not
        // tell the fast path from a full look at the files.
        tarvex::test::LogCapture capture;
        const MigrationBootResult again = runGate(deps());
        QCOMPARE(again.status, MigrationBootStatus::notNeeded);
        QVERIFY(capture.contains(QStringLiteral("[boot] no migration work (fastPath=true)")));
        Database* reopened = *tarvex::storage::test::run(m_helper->database())->value;
        QCOMPARE(tableCounts(*reopened), after);
        QCOMPARE(QDir(backupFolder()).entryList({ QStringLiteral("*.db") }, QDir::Files).size(), 1);
        QCOMPARE(sha256Of(sidecarPath()), sourceHash);
    }

    void anInterruptionAtEveryDurablePointEndsLikeAnUninterruptedRun_data()
    {
        QTest::addColumn<QString>("point");
        // The names must be those the gate passes to durablePoint. A name it never passes would
        // let the run finish, and the check for an error in the test would fail.
        for (const char* point : { "beforeBackup", "afterMoveAside", "afterCopyCommit", "afterCopied", "afterDone" }) {
            QTest::newRow(point) << QString::fromLatin1(point);
        }
    }

    // An uninterrupted run on files of its own gives the reference counts. A second run is stopped
    // at the point, restarted and compared with them, so the expected result is not written out by
    // hand.
    void anInterruptionAtEveryDurablePointEndsLikeAnUninterruptedRun()
    {
        QFETCH(QString, point);
        placeTrainingFile();
        const QString referencePath = m_home->filePath(QStringLiteral("reference/tarvex.db"));
        QMap<QString, int> reference;
        {
            QDir().mkpath(QFileInfo(referencePath).absolutePath());
            // The same arguments as in placeTrainingFile(), without which the two sets of counts
            // could not be compared.
            tarvex::storage::test::makeTrainingFile(referencePath, 3, 2, 5);
            DatabaseHelper helper(StorageSettings { referencePath });
            helper.useStandardUpgradeChain();
            // Starts from the usual dependencies and replaces those that lead to the main run's
            // files: path, opener, preferences and backup folder. With m_prefs left in, the
            // reference run would leave its mark in the preferences of the run under test.
            BootDependencies d = deps();
            d.databasePath = [referencePath]() -> QCoro::Task<QString> { co_return referencePath; };
            d.opener = [&helper](QString vacated) { return tarvex::storage::TrainingDbMigrator::openMigrationTarget(helper, vacated); };
            d.preferences = std::make_shared<tarvex::PreferenceStore>(m_home->filePath(QStringLiteral("reference.ini")));
            const QString folder = m_home->filePath(QStringLiteral("reference-backups"));
            d.backupService = [folder] { return std::make_unique<tarvex::storage::MigrationBackupService>(folder); };
            QCOMPARE(runGate(d).status, MigrationBootStatus::migrated);
            // Copied out while the local helper is alive; the block then ends and takes the helper
            // with it.
            reference = tableCounts(**tarvex::storage::test::run(helper.database())->value);
        }

        // The throw stands for a process that dies at this point: it leaves evaluateBoot() through
        // the task's error, with the disk as it was at that moment.
        auto stopped = tarvex::storage::test::run(tarvex::shell::evaluateBoot(deps([point](const QString& at) {
            if (at == point) {
                throw tarvex::storage::InjectedMigrationStop(at);
            }
        })));
        QVERIFY(stopped->done);
        QVERIFY(stopped->error);

        // Drops what was held in memory, so the resumed run has only the files and the stored
        // preferences to go by.
        freshStart();
        const MigrationBootResult resumed = runGate(deps());
        // Also expected for afterDone, where the stop comes at the end of the work: the next start
        // still reports the migration, and only the start after that reports notNeeded.
        QCOMPARE(resumed.status, MigrationBootStatus::migrated);
        Database* db = *tarvex::storage::test::run(m_helper->database())->value;
        QCOMPARE(tableCounts(*db), reference);
        // For the points after the backup this shows that resuming does not add a second one.
        QCOMPARE(QDir(backupFolder()).entryList({ QStringLiteral("*.db") }, QDir::Files).size(), 1);
        QCOMPARE(tarvex::storage::MigrationStateStore::forDatabase(dbPath()).readMarker(), tarvex::storage::TrainingMigrationState::done);
        QCOMPARE(m_prefs->getString(QStringLiteral("tx_one_migration_v1")), QStringLiteral("done"));

        freshStart();
        QCOMPARE(runGate(deps()).status, MigrationBootStatus::notNeeded);
    }

    // The clock stands still, so both rounds want the same name. The first gets it, and the second
    // must take "(1)" before the extension and leave the first file alone.
    void anUnreadableFileIsSetAside()
    {
        QDir().mkpath(QFileInfo(dbPath()).absolutePath());
        for (int round = 0; round < 2; ++round) {
            QFile garbage(dbPath());
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            // An SQLite file begins with the text "SQLite format 3", which a run of x cannot
            // match.
            garbage.write(QByteArray(4096, 'x'));
            garbage.close();
            freshStart();
            auto gate = startGate(deps());
            QVERIFY(waitForStage(MigrationUiStage::quarantine));
            const QString expected = m_home->filePath(round == 0 ? QStringLiteral("support/tarvex_unrecognized_20240305_141502.db")
                                                                 : QStringLiteral("support/tarvex_unrecognized_20240305_141502 (1).db"));
            QCOMPARE(m_controller->preservedPath().value_or(QString()), expected);
            // The gate waits at this screen until it is acknowledged, so gate->done can only be
            // awaited after this call.
            m_controller->resolveAction(MigrationUserAction::acknowledge);
            QVERIFY(tarvex::test::waitUntil([&] { return gate->done; }));
            QCOMPARE(gate->value->status, MigrationBootStatus::quarantined);
            QVERIFY(QFile::exists(expected));
            QVERIFY(!QFile::exists(dbPath()));
        }
    }

    void anUnreadableFileLeavesWithItsCompanion_data()
    {
        QTest::addColumn<QString>("staleName");
        // In this row and the next the .db name itself is free and only a companion name is taken.
        // The file must still go on to "(1)", or the stale companion would sit beside it as if it
        // were its own.
        QTest::newRow("the name's -wal is left from before")
            << QStringLiteral("tarvex_unrecognized_20240305_141502.db-wal");
        QTest::newRow("the name's -shm is left from before")
            << QStringLiteral("tarvex_unrecognized_20240305_141502.db-shm");
        QTest::newRow("the name itself is taken") << QStringLiteral("tarvex_unrecognized_20240305_141502.db");
    }

    // SQLite finds a log by the database's name plus "-wal", so the unreadable file and its log
    // have to move under one new base name. Whichever of the three names is taken, the pair is
    // expected at "(1)" and the earlier file keeps its bytes.
    void anUnreadableFileLeavesWithItsCompanion()
    {
        QFETCH(QString, staleName);
        QDir().mkpath(QFileInfo(dbPath()).absolutePath());
        // A failed QVERIFY returns from the lambda alone, though the test is still marked as
        // failed. The QFile closes at the end of the call, so the bytes are written out before the
        // gate looks.
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(dbPath(), QByteArray(4096, 'x'));
        write(dbPath() + QStringLiteral("-wal"), QByteArray("the unreadable file's log"));
        const QString stale = m_home->filePath(QStringLiteral("support/") + staleName);
        write(stale, QByteArray("an earlier file"));

        auto gate = startGate(deps());
        QVERIFY(waitForStage(MigrationUiStage::quarantine));
        const QString expected
            = m_home->filePath(QStringLiteral("support/tarvex_unrecognized_20240305_141502 (1).db"));
        QCOMPARE(m_controller->preservedPath().value_or(QString()), expected);
        m_controller->resolveAction(MigrationUserAction::acknowledge);
        QVERIFY(tarvex::test::waitUntil([&] { return gate->done; }));
        QCOMPARE(gate->value->status, MigrationBootStatus::quarantined);

        // Nothing stays behind for the fresh database to take as its own log.
        QVERIFY(!QFile::exists(dbPath()));
        QVERIFY(!QFile::exists(dbPath() + QStringLiteral("-wal")));
        QFile companion(expected + QStringLiteral("-wal"));
        QVERIFY(companion.open(QIODevice::ReadOnly));
        QCOMPARE(companion.readAll(), QByteArray("the unreadable file's log"));
        QFile earlier(stale);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier file"));
    }

    // One gate run stays pending through the whole test: it fails, is retried, has its report
    // shared and ends only when the user continues without migrating.
    void aFailedBackupOffersRetryAndContinue()
    {
        placeTrainingFile();
        // A file where the backup folder should be: nothing can be copied there.
        QDir().mkpath(QFileInfo(backupFolder()).absolutePath());
        QFile blocker(backupFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        tarvex::test::LogCapture capture;
        auto gate = startGate(deps());
        QVERIFY(waitForStage(MigrationUiStage::failure));
        QVERIFY(m_controller->canRetry());
        QVERIFY(m_controller->canContinue());
        QVERIFY(m_controller->errorMessage()->startsWith(QLatin1String("Your training data could NOT be backed up")));
        // The gate logs this once per attempt, so the count is the number of attempts: 1 now, 2
        // after the double press. A second press carried over to the next screen would make it 3.
        const QString refusal = QStringLiteral("REFUSING to migrate — the mandatory raw backup failed");
        QCOMPARE(capture.count(refusal), 1);

        // Two quick presses: one decision, one more attempt.
        m_controller->resolveAction(MigrationUserAction::retry);
        m_controller->resolveAction(MigrationUserAction::retry);
        QVERIFY(waitForStage(MigrationUiStage::failure));
        QCOMPARE(capture.count(refusal), 2);
        // A failed backup must leave the training file in place; it moves only once the user
        // chooses to continue.
        QVERIFY(QFile::exists(dbPath()));

        // A failing share puts the report on the clipboard.
        m_revealWorks = false;
        m_controller->shareDiagnostics();
        QCOMPARE(m_controller->shareFeedback().value_or(QString()), QStringLiteral("Diagnostics copied to clipboard."));
        QCOMPARE(m_actions.clipboard.size(), 1);
        QVERIFY(m_actions.clipboard.first().contains(QLatin1String("\"report\": \"tarvex_migration_v1\"")));

        m_controller->resolveAction(MigrationUserAction::continueWithoutMigrating);
        QVERIFY(tarvex::test::waitUntil([&] { return gate->done; }));
        QCOMPARE(gate->value->status, MigrationBootStatus::deferred);
        // Has to come before the m_helper->database() call below, which opens a fresh database at
        // this path.
        QVERIFY(!QFile::exists(dbPath()));
        QVERIFY(QFile::exists(sidecarPath()));
        QCOMPARE(m_prefs->getString(QStringLiteral("tx_one_migration_v1")), QStringLiteral("failed"));
        QVERIFY(m_prefs->getString(QStringLiteral("tx_one_migration_v1_error"))
                    .endsWith(QStringLiteral("Your training data is preserved at:\n") + sidecarPath()));
        // The start goes on with a fresh database.
        Database* db = *tarvex::storage::test::run(m_helper->database())->value;
        QCOMPARE(countRows(*db, QStringLiteral("SELECT COUNT(*) FROM sessions")), 0);
        // The one player belongs to the fresh database itself; a carry-over would have given 3
        // players and 6 sessions.
        QCOMPARE(countRows(*db, QStringLiteral("SELECT COUNT(*) FROM players")), 1);
    }

    // The training file and its log move together or not at all. Here the log's sidecar name is
    // taken, so the gate must refuse to continue, leave both where they are and still accept a
    // retry.
    void continuingKeepsTheTrainingFileWithItsCompanion()
    {
        const auto source = placeTrainingFile();
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // Shorter than a log header: SQLite reads it as an empty log.
        write(dbPath() + QStringLiteral("-wal"), QByteArray("a log of the training file"));
        // Left from an earlier attempt: the companion cannot take its sidecar name.
        write(sidecarPath() + QStringLiteral("-wal"), QByteArray("an earlier log"));
        QDir().mkpath(QFileInfo(backupFolder()).absolutePath());
        QFile blocker(backupFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        auto gate = startGate(deps());
        QVERIFY(waitForStage(MigrationUiStage::failure));
        QVERIFY(m_controller->canContinue());
        m_controller->resolveAction(MigrationUserAction::continueWithoutMigrating);
        // The refusal shows the failure stage again, so the wait is for its message first; the
        // stage alone could be that of the failed backup.
        QVERIFY(tarvex::test::waitUntil([&] {
            return m_controller->errorMessage().value_or(QString()).contains(QLatin1String(
                "Continuing is not safe: your training database could not be moved out of the way"));
        }));
        QVERIFY(waitForStage(MigrationUiStage::failure));
        // The training file still holds the database's path, so continuing is no longer offered
        // and the way on is a retry.
        QVERIFY(!m_controller->canContinue());
        // The refusal is true: the file is where it was, with its own log beside it.
        QVERIFY(QFile::exists(dbPath()));
        QVERIFY(!QFile::exists(sidecarPath()));
        QFile companion(dbPath() + QStringLiteral("-wal"));
        QVERIFY(companion.open(QIODevice::ReadOnly));
        QCOMPARE(companion.readAll(), QByteArray("a log of the training file"));
        // On Windows an open handle can block a rename or a removal, and the retry below works on
        // these files.
        companion.close();

        // With the way clear, the next attempt carries everything over.
        QVERIFY(QFile::remove(sidecarPath() + QStringLiteral("-wal")));
        // Both obstacles have to go: this one stopped the backup, the one before it stopped the
        // move to the sidecar name.
        QVERIFY(QFile::remove(backupFolder()));
        m_controller->resolveAction(MigrationUserAction::retry);
        QVERIFY(tarvex::test::waitUntil([&] { return gate->done; }, 30000));
        QCOMPARE(gate->value->status, MigrationBootStatus::migrated);
        QCOMPARE(gate->value->playersMigrated, source.players);
    }

    // With no decision open nothing could ever end the wait, so awaitAction() must fail with an
    // error that names the mistake.
    void awaitingWithoutADecisionScreenIsAFault()
    {
        MigrationUiController controller;
        auto waited = tarvex::storage::test::run(controller.awaitAction());
        QVERIFY(waited->error);
        // Rethrowing is the way to reach the message. The check above must come first, as
        // rethrowing a null exception_ptr is undefined; an exception of another type would leave
        // the slot uncaught.
        try {
            std::rethrow_exception(waited->error);
        } catch (const std::logic_error& e) {
            QVERIFY(QString::fromUtf8(e.what()).startsWith(QLatin1String("MigrationUiController.awaitAction() was called")));
        }
        QCOMPARE(tarvex::storage::MigrationProgress {}.toString(), QStringLiteral("MigrationProgress(Preparing…, 0/0)"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_BootGate)
#include "tst_boot_gate.moc"
