/*
 * Runs the automatic player backup against a temporary home that has its own database, preferences
 * file and photo of the time. Before a test slot, init builds the home, then the preferences, then
 * the backup made from both, and cleanup takes them down in the opposite order. The tests set the
 * clock by changing m_now and start a run through run() or through the background transition. They
 * judge the outcome by the file on disk, the stored timestamp and the captured log.
 */
#include "platform/app_logger.h"
#include "platform/preference_store.h"
#include "players/player_auto_backup.h"
#include "players/player_file_names.h"
#include "players/player_file_service.h"
#include "players/player_repository.h"
#include "players/tests/players_test_home.h"
#include "players/tests/task_finish.h"
#include "shell/service_locator.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"
#include "training/session_store.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::Json;
using tarvex::players::test::finished;
using tarvex::players::test::PlayersTestHome;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;

namespace
{

// One minute in milliseconds, the unit m_now counts in: ten of these move the clock by 600000.
constexpr qint64 kBackupMinute = 60000;

} // namespace

class tst_PlayerAutoBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlayersTestHome> m_h;
    std::unique_ptr<tarvex::PreferenceStore> m_preferences;
    std::unique_ptr<PlayerAutoBackup> m_backup;
    // The backup reads this through the lambda given in init, so a test moves time by adding to it
    // and never waits. init does not set it back, but the preferences file is new for each test
    // and holds no timestamp from an earlier one.
    qint64 m_now = 1700000000000;

    // Only computes the path and creates nothing, which lets the background test check that the
    // folder does not exist yet.
    QString folder() const { return m_h->home.filePath(QStringLiteral("Documents/Tarvex/auto_backups")); }
    Player addPlayer(const QString& id, const QString& name)
    {
        Player player { .id = id, .name = name, .pin = QStringLiteral("1234") };
        // QVERIFY contains a plain return, which does not compile in a function returning a
        // Player, hence the lambda. A failure leaves only the lambda, and the read below still
        // runs.
        [&] { QVERIFY(finished(m_h->players->createPlayer(player))); }();
        return *finished(m_h->players->getPlayerById(id));
    }
    void addSession(const QString& id, const QString& playerId, const QString& start)
    {
        // Writes the row straight into the table instead of going through the session store, so
        // start may be text that is no time at all.
        m_h->db->insert(QStringLiteral("sessions"),
            Json { { "id", id }, { "playerId", playerId }, { "matchType", "MatchMode.match60" },
                { "status", "complete" }, { "totalScore", 500 }, { "totalDecimalScore", 520.5 },
                { "startTime", start }, { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", start },
                { "createdAt", start }, { "updatedAt", start } });
    }
    // True means the run was not turned away, not that a file was written: a run whose folder
    // cannot be created also gives true.
    bool run(const QList<Player>& players) { return finished(m_backup->autoBackupPlayers(players)); }

private Q_SLOTS:
    void init()
    {
        m_h = std::make_unique<PlayersTestHome>();
        m_preferences
            = std::make_unique<tarvex::PreferenceStore>(m_h->home.filePath(QStringLiteral("prefs.ini")));
        m_backup = std::make_unique<PlayerAutoBackup>(*m_h->files, *m_preferences, [this] { return m_now; });
        QVERIFY(m_h->db);
    }
    void cleanup()
    {
        // The backup was built from the home's file service and the preferences, so it goes before
        // them.
        m_backup.reset();
        m_preferences.reset();
        m_h.reset();
    }

    void atMostOneRunEveryThirtyMinutes()
    {
        tarvex::test::LogCapture log;
        const QList<Player> players { addPlayer(QStringLiteral("p1"), QStringLiteral("Demo-Player X.")) };
        QVERIFY(run(players));
        const QString file = QDir(folder()).filePath(QStringLiteral("Demo_Player X__p1.txplayer"));
        QVERIFY(QFile::exists(file));
        QCOMPARE(m_preferences->getInt64(QStringLiteral("auto_backup_last_timestamp")), m_now);
        // With the file gone, its presence later proves that a new run wrote it.
        QFile::remove(file);
        m_now += 10 * kBackupMinute;
        QVERIFY(!run(players));
        QVERIFY(!QFile::exists(file));
        // This is 41 minutes after the first run and 31 after the refused one, past the limit
        // counted from either.
        m_now += 31 * kBackupMinute;
        QVERIFY(run(players));
        QVERIFY(QFile::exists(file));
        QCOMPARE(log.count(QStringLiteral("Auto-backup completed for 1 player(s)")), 2);
        QVERIFY(!run({}));
    }

    void noFolderMovesNoClock()
    {
        tarvex::test::LogCapture log;
        const QList<Player> players { addPlayer(QStringLiteral("p2"), QStringLiteral("Blocked")) };
        // The parent folder must exist, or the blocking file itself could not be opened.
        QDir().mkpath(m_h->home.filePath(QStringLiteral("Documents")));
        // A file where the Tarvex folder should be: the folder cannot be created.
        QFile blocker(m_h->home.filePath(QStringLiteral("Documents/Tarvex")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(run(players));
        // A run that found no folder must not count as a backup, so no timestamp may appear.
        QVERIFY(!m_preferences->contains(QStringLiteral("auto_backup_last_timestamp")));
        QVERIFY(log.contains(QStringLiteral("Failed to resolve backup directory: ")));
        QVERIFY(!log.contains(QStringLiteral("Auto-backup completed")));
    }

    void damagedSessionIsLeftOutAndAFailedReadKeepsTheOldFile()
    {
        const Player player = addPlayer(QStringLiteral("p3"), QStringLiteral("Keeper"));
        addSession(QStringLiteral("good-1"), QStringLiteral("p3"), QStringLiteral("2024-01-01T10:00:00"));
        addSession(QStringLiteral("good-2"), QStringLiteral("p3"), QStringLiteral("2024-01-02T10:00:00"));
        addSession(QStringLiteral("bad-1"), QStringLiteral("p3"), QStringLiteral("not a time"));
        QVERIFY(run({ player }));
        const QString file = QDir(folder()).filePath(backupFileName(player));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const Json document = tarvex::parseJson(written.readAll());
        written.close();
        QCOMPARE(document["sessions"].size(), std::size_t(2));

        // The session read fails as a whole: the earlier good backup stays.
        m_h->db->execute(QStringLiteral("ALTER TABLE sessions RENAME TO sessions_away"));
        // Forty minutes on, the interval cannot be what keeps the file unchanged; only the failed
        // read can.
        m_now += 40 * kBackupMinute;
        QVERIFY(run({ player }));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // A failed read taken for an empty list would have replaced the file with one of 0
        // sessions.
        QCOMPARE(tarvex::parseJson(written.readAll())["sessions"].size(), std::size_t(2));
        m_h->db->execute(QStringLiteral("ALTER TABLE sessions_away RENAME TO sessions"));
    }

    void backgroundTransitionRunsTheRegisteredBackup()
    {
        addPlayer(QStringLiteral("p4"), QStringLiteral("Background"));
        auto& locator = tarvex::test::registry();
        // Without a registered backup the transition does nothing.
        startAutoBackup(m_h->players.get(), registeredAutoBackup(locator));
        // There is no result to wait for when nothing should happen, so the event loop gets 50 ms
        // in which stray work would show itself.
        tarvex::test::spinFor(50);
        QVERIFY(!QDir(folder()).exists());

        // m_backup stays the owner. The empty deleter keeps the registry's shared pointer from
        // deleting the object a second time.
        locator.registerInstance<PlayerAutoBackup>(
            std::shared_ptr<PlayerAutoBackup>(m_backup.get(), [](PlayerAutoBackup*) {}));
        startAutoBackup(m_h->players.get(), registeredAutoBackup(locator));
        const QString file = QDir(folder()).filePath(QStringLiteral("Background_p4.txplayer"));
        QVERIFY(tarvex::test::waitUntil([&file] { return QFile::exists(file); }));
        // The registry must let go before cleanup destroys the backup, or it would keep a dangling
        // pointer.
        locator.unregister<PlayerAutoBackup>();
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PlayerAutoBackup)
#include "tst_player_auto_backup.moc"
