/*
 * Runs the host executable in a prepared home folder and judges it by two things: what its window
 * shows through the test driver, and what it leaves on disk. One test puts an older training
 * database where the application keeps its own, starts the host twice, and compares row counts and
 * file hashes after each exit. The other puts an oversized log in place and waits for it to be
 * moved aside. Files must be laid down before the host starts, because both tests exercise work
 * done at startup.
 */
#include "app/storage/tests/training_file_fixture.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using tarvex::test::waitUntil;

namespace
{

// The real executable in the given home, with the host's test driver.
using MigratingApp = tarvex::test::AppProcess;

// A file that cannot be opened gives an empty array, which never equals the 32-byte digest of a
// readable one.
QByteArray sha256Of(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Read-only opening throws on a missing file instead of creating an empty one, and the connection
// closes on return, so none is held when the host starts again.
int count(const QString& path, const char* sql)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet(sql).getInt();
}

} // namespace

class tst_MigrationRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewUserFindsTheirTrainingHistoryCarriedOver()
    {
        tarvex::test::TestHome home;
        const QString folder = home.filePath(QStringLiteral(".local/share/tarvex"));
        QVERIFY(QDir().mkpath(folder));
        const QString database = folder + QStringLiteral("/tarvex.db");
        const auto source = tarvex::storage::test::makeTrainingFile(database, 4, 25, 10);
        // Taken before the first start, because the migrated database later stands at this same
        // path.
        const QByteArray sourceHash = sha256Of(database);
        const QString driver = QStringLiteral("tarvex-migration-") + QUuid::createUuid().toString(QUuid::Id128);

        {
            MigratingApp app(home.path(), driver);
            // The carry-over of this file takes a fraction of a second; the working screen is caught
            // when the driver is up in time, and the summary after it in any case.
            bool sawWorking = false;
            // The flag latches: once the working screen is seen it stays true, though later polls
            // no longer find it. The summary alone ends the wait.
            QVERIFY(waitUntil([&] {
                sawWorking = sawWorking || app.shown(QStringLiteral("migration-working"));
                return app.shown(QStringLiteral("snackBarText"));
            }, 60000));
            if (!sawWorking) {
                qInfo("the migration finished before the driver could see its working screen");
            }
            QCOMPARE(app.text(QStringLiteral("snackBarText")),
                QStringLiteral("Training data migrated — %1 players, %2 sessions").arg(source.players).arg(source.sessions));
            QVERIFY(!app.shown(QStringLiteral("migration-working")));
            // The player-file safety net runs after the first frame.
            QVERIFY(waitUntil([&] {
                // One player file ends this wait; the full number is compared after the process
                // has exited.
                return !QDir(home.filePath(QStringLiteral("Downloads/Tarvex/migration_backup"))).entryList({ QStringLiteral("*.txplayer") }).isEmpty();
            }, 20000));
            QVERIFY(app.closeAndWait());
        }

        QCOMPARE(count(database, "SELECT COUNT(*) FROM players"), source.players);
        QCOMPARE(count(database, "SELECT COUNT(*) FROM sessions"), source.sessions);
        QCOMPARE(count(database, "SELECT COUNT(*) FROM shots"), source.shots);
        QCOMPARE(count(database, "SELECT COUNT(*) FROM zero_review_log WHERE mode = 'solo' AND lane = 0"), source.zeroShots);
        // Equal totals with and without the filter show that no row has another mode or lane.
        QCOMPARE(count(database, "SELECT COUNT(*) FROM zero_review_log"), source.zeroShots);
        // 25 sessions of 3000 s each: 1250 minutes.
        QCOMPARE(count(database, "SELECT totalTrainingTime FROM players WHERE id = 'tp-1'"), 1250);
        const QDir backups(home.filePath(QStringLiteral("Downloads/Tarvex/migration_backup")));
        QCOMPARE(backups.entryList({ QStringLiteral("tarvex_training_v49_*.db") }).size(), 1);
        QCOMPARE(backups.entryList({ QStringLiteral("*.txplayer") }).size(), source.players);
        const QString sidecar = folder + QStringLiteral("/tarvex_training_v49.db");
        QCOMPARE(sha256Of(sidecar), sourceHash);

        // A second start takes the fast path and changes nothing.
        {
            MigratingApp app(home.path(), driver + QStringLiteral("-2"));
            QVERIFY(waitUntil([&] { return app.shown(QStringLiteral("appRoot")); }, 30000));
            QVERIFY(!app.shown(QStringLiteral("migration-working")));
            QVERIFY(!app.shown(QStringLiteral("snackBarText")));
            QVERIFY(app.closeAndWait());
        }
        QCOMPARE(count(database, "SELECT COUNT(*) FROM sessions"), source.sessions);
        QCOMPARE(backups.entryList({ QStringLiteral("tarvex_training_v49_*.db") }).size(), 1);
        // A repeated migration that rewrote the kept source file would change this hash.
        QCOMPARE(sha256Of(sidecar), sourceHash);
    }

    void aStartThatLogsNothingStillRotatesTheLog()
    {
        tarvex::test::TestHome home;
        // Where the documents folder is for a fresh home; the logger keeps its files in Tarvex there.
        const QString logs = home.filePath(QStringLiteral("Documents/Tarvex"));
        QVERIFY(QDir().mkpath(logs));
        QFile big(logs + QStringLiteral("/app.log"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 5 × 1024 × 1024 is 5242880, so the file is one byte larger than 5 MiB.
        big.write(QByteArray(5242881, 'x'));
        // Closing flushes buffered bytes, so the host finds the full size at startup.
        big.close();
        const QString driver = QStringLiteral("tarvex-rotation-") + QUuid::createUuid().toString(QUuid::Id128);
        MigratingApp app(home.path(), driver);
        QVERIFY(waitUntil([&] { return app.shown(QStringLiteral("appRoot")); }, 30000));
        // QFileInfo caches what it reads, so each poll builds a new one; a missing file has size 0
        // and keeps the wait going.
        QVERIFY(waitUntil([&] { return QFileInfo(logs + QStringLiteral("/app.log.bak")).size() == 5242881; }, 10000));
        QVERIFY(QFileInfo(logs + QStringLiteral("/app.log")).size() < 5242881);
        QVERIFY(app.closeAndWait());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_MigrationRoad)
#include "tst_migration_road.moc"
