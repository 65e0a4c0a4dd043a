/*
 * Tests the store of tablet players against real SQLite files in a temporary home that is new for
 * each test. Results are checked from both sides: what the store returns, and what a separate
 * reader finds in the file. Where ids or order depend on time, the test hands the store a clock
 * that it moves itself.
 */
#include "players/tablet_player_store.h"
#include "storage/database.h"
#include "storage/tests/task_runner.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QDir>
#include <QTest>

#include "tests/support/test_runner.h"
#include <memory>

using namespace tarvex::players;
using tarvex::training::EventType;

namespace
{

// A clock the test moves by hand.
struct StoreClock {
    // A fixed start, so that the ids built from it can be written out in full in the checks.
    qint64 nowMs = 1'740'000'000'000;
    // The returned function reads nowMs through this object at each call, so later changes are
    // seen. The object must outlive the store, which is why tests declare it first.
    TabletPlayerStore::Clock clock()
    {
        return [this] { return nowMs; };
    }
};

} // namespace

class tst_TabletPlayerStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void createsItsOwnFileWithTheExactTable()
    {
        TabletPlayerStore store;
        // Listing comes first because the checks below need the file and its table to be there; a
        // new store has no players.
        QVERIFY(QCoro::waitFor(store.listTabletPlayers()).isEmpty());
        QCOMPARE(QFileInfo(store.path()).fileName(), QStringLiteral("tablet_players.db"));
        QVERIFY(store.path().startsWith(m_home->path()));
        QVERIFY(!store.path().endsWith(QStringLiteral("/tarvex.db")));
        QCOMPARE(tarvex::test::sqliteRead(store.path(), QStringLiteral("PRAGMA user_version;")),
            QStringLiteral("1"));
        // SQLite keeps the wording of the CREATE statement, so even a change of column order or
        // spacing fails here.
        QCOMPARE(tarvex::test::sqliteRead(store.path(),
                     QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'tablet_players';")),
            QStringLiteral(
                "CREATE TABLE tablet_players (id TEXT PRIMARY KEY, name TEXT NOT NULL, gender TEXT, "
                "eventType TEXT, createdAt TEXT NOT NULL)"));
    }

    void storesTrimmedProfilesNewestFirst()
    {
        StoreClock time;
        const QString path = m_home->filePath(QStringLiteral("profiles.db"));
        {
            // The inner scope destroys this store before the file is read, so the later checks
            // cannot be answered from its memory.
            TabletPlayerStore store(path, time.clock());
            const TabletPlayer first = QCoro::waitFor(
                store.createTabletPlayer(QStringLiteral("  Asha Rao "), false, EventType::airPistol10m));
            QCOMPARE(first.id, QStringLiteral("tablet-1740000000000"));
            QCOMPARE(first.name, QStringLiteral("Asha Rao"));
            // One minute later, the second player gets a later creation time and the id
            // tablet-1740000060000. Both ids have the same length, so sorting them as text below
            // gives the order of creation.
            time.nowMs += 60'000;
            QCoro::waitFor(store.createTabletPlayer(QStringLiteral("Ben"), true, EventType::airRifle10m));
        }
        QCOMPARE(tarvex::test::sqliteRead(path,
                     QStringLiteral("SELECT name, gender, eventType FROM tablet_players "
                                    "ORDER BY id;")),
            QStringLiteral("Asha Rao|female|airPistol10m\nBen|male|airRifle10m"));
        // Read back from the file by a new store.
        TabletPlayerStore reopened(path);
        const QList<TabletPlayer> listed = QCoro::waitFor(reopened.listTabletPlayers());
        // The list runs the other way from the query above: Ben was made last and comes first.
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].name, QStringLiteral("Ben"));
        QCOMPARE(listed[1].name, QStringLiteral("Asha Rao"));
        QVERIFY(!listed[1].isMale);
        QCOMPARE(listed[1].eventType, EventType::airPistol10m);
    }

    void refusesANameOfSpaces()
    {
        const QString path = m_home->filePath(QStringLiteral("profiles.db"));
        TabletPlayerStore store(path);
        // Runs the task and keeps its exception instead of letting it escape, so the test can look
        // at it.
        auto refused = tarvex::storage::test::run(
            store.createTabletPlayer(QStringLiteral("   "), true, EventType::airRifle10m));
        QVERIFY(refused->done);
        QVERIFY(refused->error);
        // The macro needs an expression that throws, so the kept exception is thrown again to
        // check its type.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, std::rethrow_exception(refused->error));
        QVERIFY(QCoro::waitFor(store.listTabletPlayers()).isEmpty());
    }

    void profilesMadeInOneMillisecondKeepTheirOwnIds()
    {
        StoreClock time;
        TabletPlayerStore store(m_home->filePath(QStringLiteral("profiles.db")), time.clock());
        // The clock stands still between the two calls. An id made from the time alone would be
        // the same twice and clash with the primary key.
        const TabletPlayer a
            = QCoro::waitFor(store.createTabletPlayer(QStringLiteral("A"), true, EventType::airRifle10m));
        const TabletPlayer b
            = QCoro::waitFor(store.createTabletPlayer(QStringLiteral("B"), true, EventType::airRifle10m));
        QVERIFY(a.id != b.id);
        QCOMPARE(QCoro::waitFor(store.listTabletPlayers()).size(), 2);
    }

    void readsRowsItDidNotWrite()
    {
        const QString path = m_home->filePath(QStringLiteral("profiles.db"));
        TabletPlayerStore store(path);
        // Makes the store set up its table, which the plain insert below needs.
        QCoro::waitFor(store.listTabletPlayers());
        {
            // A second connection plays the part of another writer; the scope closes it before the
            // store reads again.
            tarvex::storage::Database raw(path);
            raw.execute(
                QStringLiteral("INSERT INTO tablet_players (id, name, gender, eventType, createdAt) VALUES "
                               "('tablet-1', 'Old', NULL, 'skeet', '2025-03-01T09:30:00.000')"));
        }
        const QList<TabletPlayer> listed = QCoro::waitFor(store.listTabletPlayers());
        QCOMPARE(listed.size(), 1);
        // A NULL gender reads as male and an unknown event as air rifle, so one odd row does not
        // spoil the list.
        QVERIFY(listed[0].isMale);
        QCOMPARE(listed[0].eventType, EventType::airRifle10m);
    }

    void deleteAnswersWhetherARowWent()
    {
        TabletPlayerStore store(m_home->filePath(QStringLiteral("profiles.db")));
        const TabletPlayer made
            = QCoro::waitFor(store.createTabletPlayer(QStringLiteral("C"), true, EventType::airRifle10m));
        // The first delete removes the row and answers true. The second finds nothing and answers
        // false without failing.
        QVERIFY(QCoro::waitFor(store.deleteTabletPlayer(made.id)));
        QVERIFY(!QCoro::waitFor(store.deleteTabletPlayer(made.id)));
        QVERIFY(QCoro::waitFor(store.listTabletPlayers()).isEmpty());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TabletPlayerStore)
#include "tst_tablet_player_store.moc"
