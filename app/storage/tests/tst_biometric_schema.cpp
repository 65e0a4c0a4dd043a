/*
 * Checks that a new database and one upgraded from an old fixture end up with the same headband
 * tables. Both files go through DatabaseHelper with the standard upgrade chain, and their stored
 * DDL is then read back with the sqlite tool and compared as text. The counts guard against two
 * equally empty results passing as equal.
 */
#include "storage/database.h"
#include "storage/database_helper.h"
#include "task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace tarvex::storage;
using tarvex::storage::test::run;

namespace
{

// The DDL of the ten headband tables and their indexes, as sqlite3 prints it.
QString biometricDdl(const QString& path)
{
    // `tbl_name` holds the owning table for indexes too, so one list selects both kinds. Indexes
    // SQLite makes itself for keys have no SQL and are left out; the fixed sort order makes two
    // outputs comparable.
    return tarvex::test::sqliteRead(path,
        QStringLiteral("SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE tbl_name IN "
                       "('biometric_samples','biometric_shot_windows','biometric_pairings','focus_samples','blink_events',"
                       "'rpeaks','ecg_samples','emg_samples','shot_ecg_window','shot_emg_window') AND sql IS NOT NULL "
                       "ORDER BY type, name"));
}

} // namespace

class TestBiometricSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aNewAndAnUpgradedDatabaseHoldTheSameHeadbandTables()
    {
        tarvex::test::TestHome home;
        const QString fresh = home.filePath(QStringLiteral("fresh.db"));
        const QString upgraded = home.filePath(QStringLiteral("upgraded.db"));
        {
            // run() stores an exception instead of throwing it, so an empty `value` is how a
            // failed or unfinished open shows. The block ends the helper's life before the file is
            // read from outside.
            DatabaseHelper helper(StorageSettings { fresh });
            helper.useStandardUpgradeChain();
            QVERIFY(run(helper.database())->value);
        }
        // The newest kept fixture from before both headband steps (65 and 68).
        QVERIFY(QFile::copy(tarvex::test::testDataPath(QStringLiteral("upgrade/v55.db")), upgraded));
        // QFile::copy carries the permissions over, so a read-only fixture would give a copy that
        // the upgrade could not write.
        QFile::setPermissions(upgraded, QFile::ReadOwner | QFile::WriteOwner);
        {
            tarvex::test::LogCapture log;
            DatabaseHelper helper(StorageSettings { upgraded });
            helper.useStandardUpgradeChain();
            QVERIFY(run(helper.database())->value);
            // The two log lines show that the upgrade steps really ran on this file, so the
            // comparison below is about their work.
            QVERIFY(log.contains(QStringLiteral("✅ v65 biometric tables ensured")));
            QVERIFY(log.contains(QStringLiteral("✅ v68 training biometrics tables ensured")));
        }
        const QString ddl = biometricDdl(fresh);
        int tables = 0;
        int indexes = 0;
        for (const QString& line : ddl.split(QLatin1Char('\n'))) {
            // Each record begins with its type, so the further lines of a multi-line statement are
            // not counted.
            tables += line.startsWith(QLatin1String("table ")) ? 1 : 0;
            indexes += line.startsWith(QLatin1String("index ")) ? 1 : 0;
        }
        QCOMPARE(tables, 10);
        QCOMPARE(indexes, 20);
        // SQLite keeps the text of a CREATE statement, so even another column order or spacing
        // between the two paths fails here.
        QCOMPARE(biometricDdl(upgraded), ddl);
    }
};

TARVEX_TEST_GUILESS_MAIN(TestBiometricSchema)
#include "tst_biometric_schema.moc"
