/*
 * Runs the session schema repair against small SQLite files and checks the columns it leaves, the
 * defaults new rows receive and the lines it logs. Two of the tests build a Database directly and
 * call the free function; the third goes through DatabaseHelper, so it covers the repair of a file
 * the helper opened itself. Log capture begins only after the database has been prepared, so the
 * log assertions see the repair's own output and not the setup's.
 */
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/session_schema_repair.h"
#include "task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::test::LogCapture;

class tst_SessionSchemaRepair : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init and cleanup around each data row, so a row that creates damaged.db never
    // meets the tables left by the row before it.
    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void addsMissingColumns_data()
    {
        QTest::addColumn<QString>("sessionsTable");
        QTest::addColumn<QString>("seriesTable");
        QTest::addColumn<QStringList>("added");

        // The order matters: SQLite appends an added column at the end of the table, and the test
        // compares the sessions columns as an ordered list. Only isSighting belongs to series; the
        // other nine are expected in sessions.
        const QStringList all { "targetType", "startTime", "totalDecimalScore", "duration", "remainingTime",
            "shotsRemaining", "currentPhase", "isPaused", "lastUpdated", "isSighting" };
        QTest::newRow("oldest layout")
            << "CREATE TABLE sessions (id TEXT PRIMARY KEY, playerId TEXT, matchType TEXT, status TEXT)"
            << "CREATE TABLE series (id TEXT PRIMARY KEY, sessionId TEXT, seriesIndex INTEGER)" << all;
        // Here sessions already has its first five repairable columns and series has isSighting,
        // so just four additions are expected and series must keep its size.
        QTest::newRow("only the resume columns missing")
            << "CREATE TABLE sessions (id TEXT PRIMARY KEY, targetType TEXT, startTime TEXT, "
               "totalDecimalScore REAL, "
               "duration INTEGER, remainingTime INTEGER)"
            << "CREATE TABLE series (id TEXT PRIMARY KEY, isSighting INTEGER DEFAULT 0)"
            << QStringList { "shotsRemaining", "currentPhase", "isPaused", "lastUpdated" };
    }

    void addsMissingColumns()
    {
        QFETCH(QString, sessionsTable);
        QFETCH(QString, seriesTable);
        QFETCH(QStringList, added);

        Database db(m_home->filePath(QStringLiteral("damaged.db")));
        db.execute(sessionsTable);
        db.execute(seriesTable);
        // Taken before the repair because the log line is expected to quote the columns as they
        // were found, and because the later checks compare against them.
        const QStringList sessionsBefore = db.columnNames(QStringLiteral("sessions"));
        const QStringList seriesBefore = db.columnNames(QStringLiteral("series"));

        LogCapture capture;
        tarvex::storage::repairSessionSchema(db);
        QVERIFY(
            capture.contains(QStringLiteral("Current sessions table columns: ") + sessionsBefore.join(", ")));
        QVERIFY(capture.contains(QStringLiteral("Database schema check complete")));

        QStringList addedToSessions = added;
        addedToSessions.removeAll(QStringLiteral("isSighting"));
        // For the oldest layout this is 4 old columns followed by 9 new ones, 13 in all; for the
        // second row it is 6 followed by 4. A changed order fails as surely as a missing name.
        QCOMPARE(db.columnNames(QStringLiteral("sessions")), sessionsBefore + addedToSessions);
        QCOMPARE(db.columnNames(QStringLiteral("series")).contains(QStringLiteral("isSighting")), true);
        QCOMPARE(db.columnNames(QStringLiteral("series")).size(),
            seriesBefore.size() + (added.contains(QStringLiteral("isSighting")) ? 1 : 0));
        // One log line per added column across both tables: 10 for the oldest layout, 4 for the
        // other.
        QCOMPARE(capture.count(QStringLiteral("Adding missing column")), added.size());

        // Inserting only an id leaves the column's default to supply the value. The check is
        // limited to rows where the repair added the column, since the handmade table declares
        // targetType without a default.
        if (added.contains(QStringLiteral("targetType"))) {
            db.execute(QStringLiteral("INSERT INTO sessions (id) VALUES ('s')"));
            QCOMPARE(db.queryValue(QStringLiteral("SELECT targetType FROM sessions")).get<QString>(),
                QStringLiteral("TargetType.airPistol"));
        }
        if (added.contains(QStringLiteral("isSighting"))) {
            db.execute(QStringLiteral("INSERT INTO series (id, sessionId) VALUES ('se', 's')"));
            QCOMPARE(db.queryValue(QStringLiteral("SELECT isSighting FROM series")).get<int>(), 0);
        }
    }

    void soundFileIsUnchanged()
    {
        DatabaseHelper helper(StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
        Database* db = tarvex::storage::test::run(helper.database())->value.value_or(nullptr);
        QVERIFY(db);
        // Joins the stored CREATE text of the whole schema in rowid order, so even a reworded or
        // recreated table would change the result.
        const auto dump = [db] {
            QString text;
            for (const Json& row :
                db->rawQuery(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY rowid"))) {
                text += tarvex::jsonText(row);
            }
            return text;
        };
        const QString before = dump();

        LogCapture capture;
        QVERIFY(tarvex::storage::test::run(helper.repairSessionSchema())->done);
        QCOMPARE(dump(), before);
        QVERIFY(!capture.contains(QStringLiteral("Adding missing column")));
        QVERIFY(!capture.contains(QStringLiteral("Error checking/fixing database schema")));
        QVERIFY(capture.contains(QStringLiteral("Database schema check complete")));
    }

    // A new database has no sessions table, so the repair cannot do its work. It must still return
    // normally: an escaping exception would fail the test, and the completion line must be absent
    // so that the log does not report success.
    void errorIsLoggedNotThrown()
    {
        Database db(m_home->filePath(QStringLiteral("empty.db")));
        LogCapture capture;
        tarvex::storage::repairSessionSchema(db);
        QVERIFY(capture.contains(QStringLiteral("Error checking/fixing database schema: ")));
        QVERIFY(!capture.contains(QStringLiteral("Database schema check complete")));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_SessionSchemaRepair)
#include "tst_session_schema_repair.moc"
