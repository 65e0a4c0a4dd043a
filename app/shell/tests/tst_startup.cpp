/*
 * Exercises the steps of application startup: the migration summary, starting the cloud backend
 * from an options file, the order of the boot hooks, and the repair of an interrupted session in a
 * real database file. The cloud tests share static CloudBackend state, which cleanup() resets
 * after each test. Coroutines are driven through runTask(), which blocks until they finish, so the
 * test methods stay ordinary functions.
 */
#include "platform/startup_log.h"
#include "shell/cloud_backend.h"
#include "shell/migration_boot_result.h"
#include "shell/startup.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/placeholder_shot.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTest>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

// Runs an event loop until the task is done and hands back its result. Taking an rvalue makes
// callers pass a temporary or give the task up with std::move. For Task<void> the return of a void
// expression is valid, so one template serves both cases.
template <typename T> T runTask(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

// Creates the missing parent folders first, because QFile::open() does not. A failing QVERIFY
// leaves this helper and not the calling test, though the failure is still recorded.
void writeOptions(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The destructor closes the file on return, so the content is written out before the caller
    // starts the backend.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An app started by one row would still exist in the next, where a row that expects no app
    // would then fail.
    void cleanup() { CloudBackend::resetForTests(); }

    void summaryText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<QString>("expected");
        const int migrated = int(MigrationBootStatus::migrated);
        QTest::newRow("plural") << migrated << 3 << 12 << "Training data migrated — 3 players, 12 sessions";
        QTest::newRow("singular") << migrated << 1 << 1 << "Training data migrated — 1 player, 1 session";
        // A single zero count still gives a text, with the plural form for 0. Only when both
        // counts are zero, as in the next row, is there nothing to report.
        QTest::newRow("zero players")
            << migrated << 0 << 3 << "Training data migrated — 0 players, 3 sessions";
        QTest::newRow("nothing copied") << migrated << 0 << 0 << QString();
        // The counts are not zero here, which shows that the status alone is enough to suppress
        // the text.
        QTest::newRow("deferred") << int(MigrationBootStatus::deferred) << 3 << 3 << QString();
        QTest::newRow("not needed") << int(MigrationBootStatus::notNeeded) << 0 << 0 << QString();
    }
    void summaryText()
    {
        QFETCH(int, status);
        QFETCH(int, players);
        QFETCH(int, sessions);
        QFETCH(QString, expected);
        MigrationBootResult r;
        r.status = MigrationBootStatus(status);
        r.playersMigrated = players;
        r.sessionsMigrated = sessions;
        // An absent summary is turned into an empty string, which is how the rows write "no text".
        QCOMPARE(migrationSummaryText(r).value_or(QString()), expected);
    }

    void cloudStartWithoutOptionsLogsBothLinesAndStaysOffline()
    {
        // No options file is written under this home, so the start has to fail and the application
        // must carry on without an app.
        tarvex::test::TestHome home;
        tarvex::test::LogCapture capture;
        startCloudBackend();
        QVERIFY(!CloudBackend::anyAppExists());
        QVERIFY(capture.contains(QStringLiteral("[main] Firebase init failed (continuing offline-only): ")));
        const QStringList trace = tarvex::startupTrace();
        // last() needs a list that is not empty, so this check comes first. Looking at just the
        // last entry keeps the test independent of entries added earlier in the same process.
        QVERIFY(!trace.isEmpty());
        QVERIFY(trace.last().contains(QStringLiteral("[FirebaseConfigGuard] Firebase init failed: ")));
    }

    void cloudOptions_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("starts");
        // These four options are enough to start an app. The next row leaves out projectId and
        // must not start one.
        QTest::newRow("complete") << QByteArray(
            R"({"apiKey":"k","appId":"1:2:ios:3","messagingSenderId":"2","projectId":"p"})")
                                  << true;
        QTest::newRow("missing project")
            << QByteArray(R"({"apiKey":"k","appId":"a","messagingSenderId":"2"})") << false;
        QTest::newRow("not json") << QByteArray("apiKey=k") << false;
        // This is valid JSON but not an object, and it must be refused like text that does not
        // parse.
        QTest::newRow("array") << QByteArray("[]") << false;
    }
    void cloudOptions()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, starts);
        tarvex::test::TestHome home;
        // The options are read during startCloudBackend(), so the file has to be in place before
        // that call.
        writeOptions(CloudBackend::optionsFilePath(), content);
        startCloudBackend();
        QCOMPARE(CloudBackend::anyAppExists(), starts);
        // Only a row that started an app has options to look at, so the pointer is not touched in
        // the others.
        if (starts) {
            QCOMPARE(CloudBackend::apps(), QStringList { QStringLiteral("[DEFAULT]") });
            QCOMPARE(CloudBackend::options()->projectId, QStringLiteral("p"));
        }
    }

    // The example in the repository names every option the application reads, and the README
    // names every one of them and which are required.
    void exampleOptionsFileAndReadmeCoverEveryOption()
    {
        const QString examplePath
            = tarvex::test::sourcePath(QStringLiteral("docs/cloud-options.example.json"));
        const CloudOptions example = CloudBackend::loadOptions(examplePath);
        // This list ties each JSON key to the field that holds its value. A new option needs an
        // entry here, a key in the example and a row in the README, or one of the checks below
        // fails.
        const QList<std::pair<const char*, QString>> read { { "apiKey", example.apiKey },
            { "appId", example.appId }, { "messagingSenderId", example.messagingSenderId },
            { "projectId", example.projectId }, { "databaseUrl", example.databaseUrl },
            { "storageBucket", example.storageBucket }, { "androidClientId", example.androidClientId },
            { "iosClientId", example.iosClientId }, { "iosBundleId", example.iosBundleId },
            { "liveSiteHost", example.liveSiteHost }, { "authUrl", example.authUrl },
            { "secureTokenUrl", example.secureTokenUrl }, { "firestoreUrl", example.firestoreUrl },
            { "authDomain", example.authDomain }, { "oauthAuthorizeUrl", example.oauthAuthorizeUrl },
            { "oauthTokenUrl", example.oauthTokenUrl }, { "oauthClientId", example.oauthClientId } };
        QFile exampleFile(examplePath);
        QVERIFY(exampleFile.open(QIODevice::ReadOnly));
        const tarvex::Json exampleJson = tarvex::parseJson(exampleFile.readAll());
        // The list has 17 entries, so the example must have exactly 17 keys. A key in the example
        // that has no entry above is caught here.
        QCOMPARE(exampleJson.size(), std::size_t(read.size()));
        QFile readmeFile(tarvex::test::sourcePath(QStringLiteral("README.md")));
        QVERIFY(readmeFile.open(QIODevice::ReadOnly));
        const QString readme = QString::fromUtf8(readmeFile.readAll());
        QVERIFY(readme.contains(QStringLiteral("docs/cloud-options.example.json")));
        for (const auto& [key, value] : read) {
            QVERIFY2(!value.isEmpty(), key);
            // Starting again from the full example in each round leaves exactly one key out at a
            // time, so whatever is reported missing is due to that key.
            tarvex::Json trimmed = exampleJson;
            trimmed.erase(key);
            // Whether an option is required is worked out from missingOption() and not listed
            // here. The README must agree, with yes or no in the second column of that option's
            // table row.
            const bool required = !CloudOptions::fromJson(trimmed).missingOption().isEmpty();
            const QString row
                = QStringLiteral("| `%1` | %2 |")
                      .arg(QLatin1String(key), required ? QStringLiteral("yes") : QStringLiteral("no"));
            QVERIFY2(readme.contains(row), qPrintable(row));
        }
    }

    void bootRunsRegistryBeforeTheRootAndSchedulesNothingWithoutMigration()
    {
        // The hooks append their names as they run, so the list records the order of the calls.
        QStringList order;
        StartupHooks hooks;
        // A coroutine lambda reaches its captures through the closure object, which must therefore
        // outlive the running task. Here hooks stays in scope while runTask() blocks.
        hooks.runRegistry = [&order]() -> QCoro::Task<void> {
            order << QStringLiteral("registry");
            co_return;
        };
        hooks.showRoot = [&order](const BootHandoff& handoff) {
            order << QStringLiteral("root");
            // A failure here returns from the lambda only, so the boot goes on and the checks
            // after it still run.
            QVERIFY(!handoff.afterFirstFrame);
        };
        // The safety net is supplied on purpose: even so, afterFirstFrame must stay empty when no
        // migration took place.
        hooks.postMigrationSafetyNet = []() -> QCoro::Task<void> { co_return; };
        const BootHandoff handoff = runTask(runBootAndRegistry(hooks, BootDependencies {}));
        QCOMPARE(order, (QStringList { QStringLiteral("registry"), QStringLiteral("root") }));
        QCOMPARE(handoff.result.status, MigrationBootStatus::notNeeded);
        QVERIFY(!handoff.afterFirstFrame);
    }

    void bootRecoversSessionsAfterTheRegistryAndBeforeTheRoot()
    {
        QStringList order;
        StartupHooks hooks;
        hooks.runRegistry = [&order]() -> QCoro::Task<void> {
            order << QStringLiteral("registry");
            co_return;
        };
        // The test above leaves this hook unset, so the boot has to work both with and without it.
        hooks.recoverSessions = [&order]() -> QCoro::Task<void> {
            order << QStringLiteral("recovery");
            co_return;
        };
        hooks.showRoot = [&order](const BootHandoff&) { order << QStringLiteral("root"); };
        runTask(runBootAndRegistry(hooks, BootDependencies {}));
        QCOMPARE(order,
            (QStringList { QStringLiteral("registry"), QStringLiteral("recovery"), QStringLiteral("root") }));
    }

    // A 60-shot match whose series were lost after 7 shots comes back with its six series, the
    // first holding 7 stand-ins; a second start finds nothing to repair.
    void startupRecoveryRepairsALostMatch()
    {
        // Declared before the helper, so it is destroyed after it and the folder outlasts the
        // helper that uses the database file.
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper(
            tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) });
        tarvex::storage::Database* db = runTask(helper.database());
        QVERIFY(db);
        // Rows go in from parent to child: the session refers to player p, and the metadata refers
        // to session s1.
        db->insert(QStringLiteral("players"),
            tarvex::Json { { "id", "p" }, { "name", "p" }, { "createdAt", "t" }, { "updatedAt", "t" },
                { "pin", "1" } });
        // The session is still in progress in its match phase, but no series or shots are stored
        // for it. That is the state recovery has to recognise.
        db->insert(QStringLiteral("sessions"),
            tarvex::Json { { "id", "s1" }, { "playerId", "p" }, { "matchType", "MatchMode.match60" },
                { "targetType", "TargetType.airPistol" }, { "status", "in_progress" }, { "totalScore", 0 },
                { "totalDecimalScore", 0.0 }, { "startTime", "t" }, { "currentPhase", "MatchPhase.match" },
                { "lastUpdated", "t" }, { "createdAt", "t" }, { "updatedAt", "t" } });
        db->insert(QStringLiteral("session_metadata"),
            tarvex::Json { { "id", "s1_meta" }, { "sessionId", "s1" }, { "seriesCompleted", 0 },
                { "shotsFired", 7 }, { "timeElapsed", 120 }, { "timeRemaining", 3000 } });

        // The result is the number of sessions repaired.
        QCOMPARE(runTask(recoverSessionsAtStartup(helper)), 1);
        // All six series of the 60-shot match must exist, ten shots to a series, although 7 shots
        // reach no further than the first.
        QCOMPARE(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM series WHERE sessionId = 's1'")).get<int>(), 6);
        QCOMPARE(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM shots WHERE undo_reason = ?"),
                       { QString::fromLatin1(tarvex::storage::kPlaceholderShotReason) })
                     .get<int>(),
            7);
        // Running again on the same database must change nothing, so the first repair has to leave
        // the session in a state that no longer qualifies.
        QCOMPARE(runTask(recoverSessionsAtStartup(helper)), 0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
