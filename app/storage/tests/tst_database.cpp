/*
 * Runs a SQLite wrapper and its write-ahead log checkpoints against a real database file, and
 * compares what comes back with fixed expectations. Qt Test calls init before and cleanup after
 * each test function and data row, so tests share no rows and can run in any order. Most tests go
 * through db(), while some open a second connection to the same file to see its state from outside
 * or to get in the way. The checkpoint tests attach a WalCheckpoints to the open connection and
 * steer it by two means: how many commits they make, and whether they let the event loop turn.
 */
#include "storage/database.h"
#include "storage/wal_checkpoints.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QFileInfo>

#include <algorithm>
#include <QTest>
#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::storage::ConflictAction;
using tarvex::storage::Database;
using tarvex::storage::WalCheckpoints;

// Lets the enum travel through Qt's meta-type system, which addColumn and QFETCH use to store and
// fetch a value of a data row.
Q_DECLARE_METATYPE(ConflictAction)

class tst_Database : public QObject
{
    Q_OBJECT

private:
    // Declared before m_db so that it is destroyed after it: the database file lies under this
    // home, and the connection must close first.
    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<Database> m_db;

    // Valid only between init and cleanup, since the pointer is null outside them.
    Database& db() { return *m_db; }

    // One commit of a few pages, as a read round of a range writes them.
    void commitRow(int i)
    {
        // The hex text of 1500 random bytes is 3000 characters, so a 4096-byte page holds only one
        // such row and every commit has at least one new page to log. The number i makes the key,
        // so p0, p1 and so on, and a test must not pass the same i twice.
        db().execute(QStringLiteral("INSERT INTO parent (id, name, n) VALUES ('p' || ?, hex(randomblob(1500)), ?)"),
            { i, i });
    }

private Q_SLOTS:
    void init()
    {
        // The home comes first because the database path is built from it.
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_db = std::make_unique<Database>(m_home->filePath(QStringLiteral("t.db")));
        db().execute(
            QStringLiteral("CREATE TABLE parent (id TEXT PRIMARY KEY, name TEXT NOT NULL, n INTEGER)"));
        // The cascade matters to later tests: deleting a parent also deletes its children, which
        // shows whether a write replaced the parent row or updated it in place.
        db().execute(
            QStringLiteral("CREATE TABLE child (id INTEGER PRIMARY KEY AUTOINCREMENT, parentId TEXT NOT "
                           "NULL, FOREIGN KEY (parentId) REFERENCES parent(id) ON DELETE CASCADE)"));
    }

    void cleanup()
    {
        // Closes the connection before the home that holds its file goes away.
        m_db.reset();
        m_home.reset();
    }

    void appliesConnectionSettings()
    {
        QCOMPARE(db().queryValue(QStringLiteral("PRAGMA foreign_keys")).get<int>(), 1);
        QCOMPARE(db().queryValue(QStringLiteral("PRAGMA journal_mode")).get<std::string>(), "wal");
        QCOMPARE(db().queryValue(QStringLiteral("PRAGMA busy_timeout")).get<int>(), Database::kBusyTimeoutMs);
        // SQLite reports the level as a number, and 1 is NORMAL.
        QCOMPARE(db().queryValue(QStringLiteral("PRAGMA synchronous")).get<int>(), 1);
        // A negative cache_size counts KiB and a positive one counts pages, hence the minus sign.
        QCOMPARE(db().queryValue(QStringLiteral("PRAGMA cache_size")).get<int>(), -Database::kPageCacheKib);
        QCOMPARE(db().queryValue(QStringLiteral("PRAGMA mmap_size")).get<qint64>(), Database::kMappedBytes);

        // With false as second argument the connection opens with foreign keys off, and they stay
        // off until enableForeignKeys is called. The setting belongs to a connection, not to the
        // file, so db() keeps its own.
        Database schemaWork(m_home->filePath(QStringLiteral("t.db")), false);
        QCOMPARE(schemaWork.queryValue(QStringLiteral("PRAGMA foreign_keys")).get<int>(), 0);
        schemaWork.enableForeignKeys();
        QCOMPARE(schemaWork.queryValue(QStringLiteral("PRAGMA foreign_keys")).get<int>(), 1);
    }

    // A range commits a few pages at a time, hundreds of times a second: the checkpoint that keeps
    // the log short must come often, so each is small (the log restarts once it has run).
    void theLogIsCheckpointedWhileItIsStillShort()
    {
        const QString wal = m_home->filePath(QStringLiteral("t.db-wal"));
        // Each row fills a page of its own, so without a checkpoint 400 commits would log more
        // than 400 frames, well past the limit of 150 tested below.
        for (int i = 0; i < 400; ++i) {
            db().execute(QStringLiteral("INSERT INTO parent (id, name, n) VALUES ('p' || ?, hex(randomblob(1500)), ?)"),
                { i, i });
        }
        QCOMPARE(db().queryValue(QStringLiteral("SELECT count(*) FROM parent")).get<int>(), 400);
        // A frame in the log is one page of 4096 bytes after a header of 24, so 150 frames come to
        // 618,000 bytes. SQLite by default reuses a restarted log without shortening the file, so
        // its size shows the longest the log has been.
        const qint64 frame = 4096 + 24;
        QVERIFY2(QFileInfo(wal).size() < 150 * frame, qPrintable(QString::number(QFileInfo(wal).size())));
    }

    // Deferred to the loop, the checkpoint leaves the commits alone: the log grows past the size at
    // which a commit would copy it, and the loop's next turn copies it all, after which the log
    // starts again from its beginning.
    void aDeferredCheckpointWaitsForTheLoopsNextTurn()
    {
        WalCheckpoints checkpoints(db().handle().getHandle());
        // From here until waitUntil the test never returns to the event loop, so a deferred
        // checkpoint has no chance to run between the commits.
        checkpoints.deferToLoop();
        int i = 0;
        while (checkpoints.uncopiedFrames() < WalCheckpoints::kInlineFrames) {
            commitRow(i++);
            // Ends the test if commits keep copying the log themselves. The count would then drop
            // each time and might never reach kInlineFrames, leaving the loop endless.
            QVERIFY(i < WalCheckpoints::kBoundFrames);
        }
        // One commit beyond the threshold: had it copied the log, the count would have fallen
        // instead of passing kInlineFrames.
        commitRow(i++);
        QVERIFY(checkpoints.uncopiedFrames() > WalCheckpoints::kInlineFrames);

        QVERIFY(tarvex::test::waitUntil([&] { return checkpoints.uncopiedFrames() == 0; }));
        // With nothing left to copy, no checkpoint is due and the call returns false.
        QVERIFY(!checkpoints.runIfDue());
        commitRow(i++);
        // The count covers only the new commit's few pages, because a fully copied log is written
        // again from its start. Had it gone on from the old end, the count would be above
        // kInlineFrames.
        QVERIFY2(checkpoints.uncopiedFrames() < 20, qPrintable(QString::number(checkpoints.uncopiedFrames())));
        // Every commitRow call took i++, so i is now the number of rows inserted.
        QCOMPARE(db().queryValue(QStringLiteral("SELECT count(*) FROM parent")).get<int>(), i);

        // Another reader of the file sees every row.
        SQLite::Database reader(m_home->filePath(QStringLiteral("t.db")).toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(reader.execAndGet("SELECT count(*) FROM parent").getInt(), i);
    }

    // Inside a transaction the checkpoint does not run; the transaction's commit makes it due again.
    void aDeferredCheckpointWaitsForAnOpenTransaction()
    {
        WalCheckpoints checkpoints(db().handle().getHandle());
        checkpoints.deferToLoop();
        int i = 0;
        while (checkpoints.uncopiedFrames() < WalCheckpoints::kInlineFrames) {
            commitRow(i++);
        }
        {
            Database::Transaction transaction(db());
            commitRow(i++);
            // The log is already long enough to be copied, so only the open transaction can make
            // this return false.
            QVERIFY(!checkpoints.runIfDue());
            // The refused run copied nothing: the frames of the earlier commits are still counted.
            QVERIFY(checkpoints.uncopiedFrames() >= WalCheckpoints::kInlineFrames);
            transaction.commit();
        }
        QVERIFY(tarvex::test::waitUntil([&] { return checkpoints.uncopiedFrames() == 0; }));
    }

    // A log whose loop never turns still has a bounded size: the commit that takes it to its bound
    // copies it.
    void aLogTheLoopNeverCheckpointsStopsAtItsBound()
    {
        WalCheckpoints checkpoints(db().handle().getHandle());
        checkpoints.deferToLoop();
        // The count drops whenever the log is copied, so the peak has to be kept after each
        // commit; the final value alone would say little.
        int most = 0;
        // Half as many commits again as the bound has frames. Each logs at least one frame, so the
        // bound is sure to be reached: a bound of 1000, for instance, would give 1500 commits.
        for (int i = 0; i < 3 * WalCheckpoints::kBoundFrames / 2; ++i) {
            commitRow(i);
            most = std::max(most, checkpoints.uncopiedFrames());
        }
        // The lower limit shows that commits really left the log alone past the inline size;
        // without it, a log copied at every commit would pass too.
        QVERIFY2(most >= WalCheckpoints::kInlineFrames, qPrintable(QString::number(most)));
        // The commit that reaches the bound copies the log before it returns, so a count read
        // after a commit stays below the bound.
        QVERIFY2(most < WalCheckpoints::kBoundFrames, qPrintable(QString::number(most)));
        const qint64 frame = 4096 + 24;
        const qint64 wal = QFileInfo(m_home->filePath(QStringLiteral("t.db-wal"))).size();
        // The 50 extra frames leave room for the pages of the commit that crosses the bound, which
        // are in the file before the copy starts.
        QVERIFY2(wal < (WalCheckpoints::kBoundFrames + 50) * frame, qPrintable(QString::number(wal)));
    }

    // A log that grows slowly does not wait for its size: the loop copies it soon after its first
    // uncopied commit, so what a power cut can take back stays short.
    void aSlowLogIsCopiedSoonAfterItsFirstCommit()
    {
        WalCheckpoints checkpoints(db().handle().getHandle());
        checkpoints.deferToLoop();
        commitRow(0);
        commitRow(1);
        QVERIFY(checkpoints.uncopiedFrames() > 0);
        // Makes sure that size is not what triggers the copy awaited next: two commits are far too
        // few, so it must come from elapsed time.
        QVERIFY(checkpoints.uncopiedFrames() < WalCheckpoints::kInlineFrames);
        QVERIFY(tarvex::test::waitUntil([&] { return checkpoints.uncopiedFrames() == 0; }, 5 * WalCheckpoints::kDeferredMs));
    }

    // Gone, it leaves the connection to SQLite's own checkpoints at the settings' size.
    void aConnectionLeftBehindIsCheckpointedByItsCommits()
    {
        {
            WalCheckpoints checkpoints(db().handle().getHandle());
            checkpoints.deferToLoop();
        }
        // Runs the other test's body as a helper. It inserts p0 to p399 and expects exactly 400
        // rows, so the table must still be empty here.
        theLogIsCheckpointedWhileItIsStillShort();
    }

    void roundTripsJsonValues()
    {
        db().execute(
            QStringLiteral("CREATE TABLE v (i INTEGER, r REAL, s TEXT, b BLOB, n TEXT, f INTEGER, j TEXT)"));
        Json row = Json::object();
        // 2 to the power 40 does not fit in 32 bits, so a value narrowed on its way in or out
        // would not compare equal.
        row["i"] = std::int64_t(1) << 40;
        row["r"] = 10.9;
        row["s"] = QStringLiteral("it's \"quoted\"; DROP TABLE v; --");
        // The leading zero byte shows that the blob's length is kept: read as a terminated string
        // it would come back empty.
        row["b"] = Json::binary({ 0x00, 0xff, 0x10 });
        row["n"] = nullptr;
        row["f"] = true;
        row["j"] = Json { { "a", 1 }, { "b", Json::array({ 1, 2 }) } };
        db().insert(QStringLiteral("v"), row);

        const QList<Json> rows = db().query(QStringLiteral("v"));
        QCOMPARE(rows.size(), 1);
        const Json& back = rows.first();
        QCOMPARE(back["i"].get<std::int64_t>(), std::int64_t(1) << 40);
        QCOMPARE(back["r"].get<double>(), 10.9);
        QCOMPARE(back["s"].get<QString>(), row["s"].get<QString>());
        QVERIFY(back["b"].is_binary());
        QCOMPARE(back["b"].get_binary(), row["b"].get_binary());
        QVERIFY(back["n"].is_null());
        // SQLite has no boolean type, so true is stored and returned as the integer 1.
        QCOMPARE(back["f"].get<int>(), 1);
        // A nested object is stored as compact JSON text and comes back as that string, not as an
        // object.
        QCOMPARE(back["j"].get<std::string>(), R"({"a":1,"b":[1,2]})");
        // Columns come back in table order.
        QStringList keys;
        for (const auto& [key, value] : back.items()) {
            keys.append(QString::fromStdString(key));
        }
        // This order is not alphabetical, so a container that sorts its keys would fail here.
        QCOMPARE(keys, QStringList({ "i", "r", "s", "b", "n", "f", "j" }));
    }

    void namesAreQuotedNotRun()
    {
        Json row = Json::object();
        row["id"] = "p1";
        // The key holds a double quote, which would end an identifier that was merely wrapped in
        // quotes and let the rest run as SQL. Properly escaped, the whole key is one column name
        // that parent does not have, so the insert throws and the table stays.
        row["name\") VALUES ('x'); DROP TABLE parent; --"] = "evil";
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db().insert(QStringLiteral("parent"), row));
        QVERIFY(db().tableExists(QStringLiteral("parent")));
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db().query(QStringLiteral("parent; DROP TABLE parent")));
        QVERIFY(db().tableExists(QStringLiteral("parent")));
    }

    void insertConflictActions_data()
    {
        QTest::addColumn<ConflictAction>("action");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("returnsZero");
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("abort") << ConflictAction::Abort << true << false << "first";
        QTest::newRow("ignore") << ConflictAction::Ignore << false << true << "first";
        QTest::newRow("replace") << ConflictAction::Replace << false << false << "second";
    }

    void insertConflictActions()
    {
        QFETCH(ConflictAction, action);
        QFETCH(bool, throws);
        QFETCH(bool, returnsZero);
        QFETCH(QString, nameAfter);

        // The return value is above zero when a row was inserted, which sets it apart from the
        // zero of an ignored insert.
        QVERIFY(db().insert(QStringLiteral("parent"), Json { { "id", "p1" }, { "name", "first" } }) > 0);
        const Json second { { "id", "p1" }, { "name", "second" } };
        if (throws) {
            QVERIFY_THROWS_EXCEPTION(
                SQLite::Exception, db().insert(QStringLiteral("parent"), second, action));
        } else {
            // Ignore leaves the first row and returns 0; Replace stores the second and returns
            // something else. Both leave one row in the table.
            QCOMPARE(db().insert(QStringLiteral("parent"), second, action) == 0, returnsZero);
        }
        const QList<Json> rows = db().query(QStringLiteral("parent"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()["name"].get<QString>(), nameAfter);
    }

    void upsertKeepsDependentRows()
    {
        db().insert(QStringLiteral("parent"), Json { { "id", "p1" }, { "name", "first" }, { "n", 1 } });
        db().insert(QStringLiteral("child"), Json { { "parentId", "p1" } });

        // The row for p1 exists, so this updates it in place. Column n is not given and keeps its
        // 1, and the child survives because the parent is never deleted.
        db().upsert(QStringLiteral("parent"), Json { { "id", "p1" }, { "name", "second" } },
            { QStringLiteral("id") });
        db().upsert(
            QStringLiteral("parent"), Json { { "id", "p2" }, { "name", "new" } }, { QStringLiteral("id") });

        const QList<Json> rows = db().query(QStringLiteral("parent"), {}, {}, QStringLiteral("id"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["name"].get<QString>(), QStringLiteral("second"));
        QCOMPARE(rows[0]["n"].get<int>(), 1);
        QCOMPARE(db().query(QStringLiteral("child")).size(), 1);

        // A replacing insert deletes the old row first, and the cascade takes the child with it.
        db().insert(
            QStringLiteral("parent"), Json { { "id", "p1" }, { "name", "third" } }, ConflictAction::Replace);
        QCOMPARE(db().query(QStringLiteral("child")).size(), 0);
    }

    void queriesWithBoundArguments()
    {
        for (int i = 0; i < 5; ++i) {
            db().insert(QStringLiteral("parent"),
                Json { { "id", QStringLiteral("p%1").arg(i) }, { "name", "x" }, { "n", i } });
        }
        // Rows p1 to p4 match n >= 1. Sorted by n downwards and cut to two, they leave p4 and p3,
        // and the last argument limits the columns to id.
        const QList<Json> rows = db().query(QStringLiteral("parent"), QStringLiteral("n >= ? AND name = ?"),
            { 1, "x" }, QStringLiteral("n DESC"), 2, { QStringLiteral("id") });
        QCOMPARE(rows.size(), 2);
        QCOMPARE(tarvex::jsonText(rows[0]), QStringLiteral(R"({"id":"p4"})"));
        QCOMPARE(tarvex::jsonText(rows[1]), QStringLiteral(R"({"id":"p3"})"));
        // n < 2 matches p0 and p1. The result is the number of changed rows, and the remove that
        // follows finds the same two by their new name, leaving three of five.
        QCOMPARE(
            db().update(QStringLiteral("parent"), Json { { "name", "y" } }, QStringLiteral("n < ?"), { 2 }),
            2);
        QCOMPARE(db().remove(QStringLiteral("parent"), QStringLiteral("name = ?"), { "y" }), 2);
        QCOMPARE(db().queryValue(QStringLiteral("SELECT COUNT(*) FROM parent")).get<int>(), 3);
        // A query that finds no row gives a null value and does not throw.
        QVERIFY(db().queryValue(QStringLiteral("SELECT id FROM parent WHERE n = ?"), { 99 }).is_null());
        QCOMPARE(db().columnNames(QStringLiteral("parent")), QStringList({ "id", "name", "n" }));
        QVERIFY(db().columnNames(QStringLiteral("missing")).isEmpty());
    }

    // A row keeps its columns in the statement's order, and of two columns with one name the later
    // value, in the place of the first.
    void rowsKeepColumnOrderAndTheLastOfARepeatedName_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("row");
        QTest::newRow("distinct") << QStringLiteral("SELECT 3 AS c, 'b' AS b, 1.5 AS a, NULL AS d")
                                  << QStringLiteral(R"({"c":3,"b":"b","a":1.5,"d":null})");
        QTest::newRow("repeated") << QStringLiteral("SELECT 1 AS a, 2 AS b, 3 AS a")
                                  << QStringLiteral(R"({"a":3,"b":2})");
    }

    void rowsKeepColumnOrderAndTheLastOfARepeatedName()
    {
        QFETCH(QString, sql);
        QFETCH(QString, row);
        // Running the same text twice shows that the second result is built like the first, with
        // nothing carried over.
        for (int run = 0; run < 2; ++run) {
            const QList<Json> rows = db().rawQuery(sql);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(tarvex::jsonText(rows[0]), row);
            // None of the values contains a colon, so the colons in the expected text count its
            // keys: 4 in the first case and 2 in the second. A repeated name stored twice would
            // make the size 3.
            QCOMPARE(rows[0].size(), row.count(QLatin1Char(':')));
        }
    }

    void transactionsRollBackUnlessCommitted()
    {
        {
            // Leaving the scope without commit makes the destructor roll back, so the row is gone.
            Database::Transaction tx(db());
            db().insert(QStringLiteral("parent"), Json { { "id", "dropped" }, { "name", "x" } });
        }
        {
            Database::Transaction tx(db());
            db().insert(QStringLiteral("parent"), Json { { "id", "kept" }, { "name", "x" } });
            tx.commit();
        }
        // An exception thrown by the work rolls the transaction back and still reaches the caller
        // with its type.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, db().transaction([](Database& d) {
            d.insert(QStringLiteral("parent"), Json { { "id", "failed" }, { "name", "x" } });
            throw std::runtime_error("work failed");
        }));
        // When the work returns normally the transaction is committed, and its result is passed
        // through.
        const int answer = db().transaction([](Database& d) {
            d.insert(QStringLiteral("parent"), Json { { "id", "returned" }, { "name", "x" } });
            return 42;
        });
        QCOMPARE(answer, 42);

        const QList<Json> rows = db().query(QStringLiteral("parent"), {}, {}, QStringLiteral("id"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["id"].get<QString>(), QStringLiteral("kept"));
        QCOMPARE(rows[1]["id"].get<QString>(), QStringLiteral("returned"));
    }

    void refusedBeginAndCommitLeaveTheNextTransactionsWorking()
    {
        // A key checked only at the commit: the commit is refused and the transaction stays open.
        db().execute(QStringLiteral("CREATE TABLE late (id INTEGER PRIMARY KEY, parentId TEXT REFERENCES "
                                    "parent(id) DEFERRABLE INITIALLY DEFERRED)"));
        // The second round shows that the first left nothing open: its begin would fail if the
        // refused transaction were still there.
        for (int round = 0; round < 2; ++round) {
            Database::Transaction tx(db(), tarvex::storage::TransactionBehavior::Immediate);
            db().insert(QStringLiteral("late"), Json { { "parentId", "nobody" } });
            QVERIFY_THROWS_EXCEPTION(SQLite::Exception, tx.commit());
            // The transaction must still count as active after the refusal, so that the destructor
            // rolls it back; the empty table below confirms this.
            QVERIFY(tx.isActive());
        }
        QCOMPARE(db().query(QStringLiteral("late")).size(), 0);
        // A second connection holding the write lock: an immediate begin is refused as busy.
        {
            SQLite::Database other(m_home->filePath(QStringLiteral("t.db")).toStdString(), SQLite::OPEN_READWRITE);
            other.exec("PRAGMA busy_timeout = 0");
            other.exec("BEGIN IMMEDIATE");
            db().queryValue(QStringLiteral("PRAGMA busy_timeout = 0"));
            try {
                Database::Transaction refused(db(), tarvex::storage::TransactionBehavior::Immediate);
                QFAIL("an immediate begin beside another writer was not refused");
            } catch (const SQLite::Exception& e) {
                QCOMPARE(e.getErrorCode(), SQLITE_BUSY);
            }
            other.exec("ROLLBACK");
        }
        // Two transactions in a row show that both begin and commit work again after the refusals.
        // The late rows now pass the check at commit because their parents exist.
        for (const QString& id : { QStringLiteral("after-1"), QStringLiteral("after-2") }) {
            Database::Transaction tx(db(), tarvex::storage::TransactionBehavior::Immediate);
            db().insert(QStringLiteral("parent"), Json { { "id", id }, { "name", "x" } });
            db().insert(QStringLiteral("late"), Json { { "parentId", id } });
            tx.commit();
        }
        QCOMPARE(db().query(QStringLiteral("late")).size(), 2);
    }

    void innerTransactionIsSavepoint()
    {
        Database::Transaction outer(db());
        db().insert(QStringLiteral("parent"), Json { { "id", "outer" }, { "name", "x" } });
        {
            // A transaction begun inside another undoes only its own work: the outer row stays
            // when this one is dropped.
            Database::Transaction inner(db());
            db().insert(QStringLiteral("parent"), Json { { "id", "inner-dropped" }, { "name", "x" } });
        }
        {
            Database::Transaction inner(db());
            db().insert(QStringLiteral("parent"), Json { { "id", "inner-kept" }, { "name", "x" } });
            inner.commit();
        }
        QCOMPARE(db().query(QStringLiteral("parent")).size(), 2);
        // The inner commit only handed its row to the outer transaction, so rolling that back
        // takes both remaining rows.
        outer.rollback();
        QCOMPARE(db().query(QStringLiteral("parent")).size(), 0);
    }

    void repeatedStatementsAreCompiledOnce()
    {
        db().insert(QStringLiteral("parent"), Json { { "id", "a" }, { "name", "x" } });
        // Taken after the first insert, so that statement is already counted and the inserts in
        // the loop should reuse it.
        const auto before = db().statementsPrepared();
        for (int i = 0; i < 20; ++i) {
            db().insert(QStringLiteral("parent"), Json { { "id", QString::number(i) }, { "name", "x" } });
            QCOMPARE(db().query(QStringLiteral("parent"), QStringLiteral("id = ?"), { QString::number(i) })
                         .size(),
                1);
        }
        // The one new statement is the query. The ids are bound as values, so the SQL text stays
        // the same over all 20 rounds.
        QCOMPARE(db().statementsPrepared() - before, 1u);
        // Bindings do not leak from one run into the next.
        QCOMPARE(db().queryValue(QStringLiteral("SELECT COUNT(*) FROM parent WHERE n IS NULL")).get<int>(), 21);
    }

    // A cached statement read after the table changed sees the table as it is now, whichever
    // connection changed it.
    void cachedStatementFollowsSchemaChange_data()
    {
        QTest::addColumn<bool>("otherConnection");
        QTest::newRow("this connection") << false;
        QTest::newRow("another connection") << true;
    }
    void cachedStatementFollowsSchemaChange()
    {
        QFETCH(bool, otherConnection);
        db().insert(QStringLiteral("parent"), Json { { "id", "a" }, { "name", "x" } });
        // Runs the query once before the change, so that the same text is already known to the
        // connection when it runs again below.
        QCOMPARE(db().query(QStringLiteral("parent")).first().size(), 3u);

        const QString alter = QStringLiteral("ALTER TABLE parent ADD COLUMN added TEXT DEFAULT 'new'");
        if (otherConnection) {
            Database other(m_home->filePath(QStringLiteral("t.db")));
            other.execute(alter);
        } else {
            db().execute(alter);
        }
        const QList<Json> rows = db().query(QStringLiteral("parent"));
        QCOMPARE(rows.size(), 1);
        // The column count has to be read anew after the change; a count remembered from the first
        // run would still be 3 and lose the added column.
        QCOMPARE(rows.first().size(), 4u);
        QCOMPARE(rows.first()["added"].get<std::string>(), "new");

        // The name stays the same while the columns differ, so a description kept from the old
        // child table would not know the column other.
        db().execute(QStringLiteral("DROP TABLE child"));
        db().execute(QStringLiteral("CREATE TABLE child (id INTEGER PRIMARY KEY, other TEXT)"));
        db().insert(QStringLiteral("child"), Json { { "other", "o" } });
        QCOMPARE(db().query(QStringLiteral("child")).first()["other"].get<std::string>(), "o");
    }

    void statementsBeyondTheCacheStillRun()
    {
        // Each number gives a different SQL text, ten more than the cache has room for.
        for (int i = 0; i < static_cast<int>(Database::kStatementCacheSize) + 10; ++i) {
            QCOMPARE(db().queryValue(QStringLiteral("SELECT %1").arg(i)).get<int>(), i);
        }
        // Returns to the first text after all the others, so it must work whether or not its
        // statement was kept.
        QCOMPARE(db().queryValue(QStringLiteral("SELECT 0")).get<int>(), 0);
    }

    void sameTextCanRunNested()
    {
        db().insert(QStringLiteral("parent"), Json { { "id", "a" }, { "name", "x" } });
        db().insert(QStringLiteral("parent"), Json { { "id", "b" }, { "name", "y" } });
        Database::Statement outer = db().prepare(std::string_view("SELECT id FROM parent ORDER BY id"));
        QStringList seen;
        while (outer.step()) {
            // The text is in use by outer at this point, so inner needs a compiled statement of
            // its own. Sharing one would move outer's position, and the loop would not see a and b
            // in turn.
            Database::Statement inner = db().prepare(std::string_view("SELECT id FROM parent ORDER BY id"));
            QVERIFY(inner.step());
            // The inner statement always stands on its first row, a, while outer goes from a to b,
            // which gives aa and ba. It is released with a row still unread, and the next round
            // must start from the top again.
            seen.append(outer.columnText(0) + inner.columnText(0));
        }
        QCOMPARE(seen, QStringList({ QStringLiteral("aa"), QStringLiteral("ba") }));
    }

    void everyChangedRowIsCounted()
    {
        db().insert(QStringLiteral("parent"), Json { { "id", "a" }, { "name", "x" } });
        db().insert(QStringLiteral("child"), Json { { "parentId", "a" } });
        db().insert(QStringLiteral("child"), Json { { "parentId", "a" } });
        // The counter adds up inserts and deletes and never goes down: 2 inserts here, 2 cascaded
        // deletes make 4, then 2 more inserts and 2 deletes make 8. The parent table gets one
        // insert and one delete.
        QCOMPARE(db().rowChanges("child"), 2u);
        // Through the cascade, and a delete of the whole table, which SQLite could otherwise truncate.
        db().remove(QStringLiteral("parent"), QStringLiteral("id = ?"), { QStringLiteral("a") });
        QCOMPARE(db().rowChanges("child"), 4u);
        // Allows the next rows, whose parents b and c do not exist.
        db().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db().insert(QStringLiteral("child"), Json { { "parentId", "b" } });
        db().insert(QStringLiteral("child"), Json { { "parentId", "c" } });
        db().execute(QStringLiteral("DELETE FROM child"));
        QCOMPARE(db().query(QStringLiteral("child")).size(), 0);
        QCOMPARE(db().rowChanges("child"), 8u);
        QCOMPARE(db().rowChanges("parent"), 2u);
    }

    void errorsKeepSqliteMessages()
    {
        db().insert(QStringLiteral("parent"), Json { { "id", "a" }, { "name", "x" } });
        // The second attempt repeats the same statement after a failure, which must neither block
        // it nor change its message.
        for (int i = 0; i < 2; ++i) {
            try {
                db().insert(QStringLiteral("parent"), Json { { "id", "a" }, { "name", "x" } });
                QFAIL("duplicate key accepted");
            } catch (const SQLite::Exception& e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("UNIQUE constraint failed: parent.id"));
            }
        }
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db().execute(QStringLiteral("SELECT * FROM parent")));
        // Querying a table that does not exist throws, whereas columnNames returns an empty list
        // for one.
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db().query(QStringLiteral("missing")));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below it.
TARVEX_TEST_GUILESS_MAIN(tst_Database)
#include "tst_database.moc"
