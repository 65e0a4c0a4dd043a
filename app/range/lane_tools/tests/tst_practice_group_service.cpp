/*
 * Exercises the squad service against a real SQLite file: creating, renaming, listing and deleting
 * squads and replacing their members. Each test gets its own home directory, database and service
 * from init(), with four players already stored for memberships to refer to. Results are read back
 * through the service and often also with sqliteRead on the file itself, which shows what was
 * really stored. Service calls are tasks, so run() completes each one before the next begins.
 */
#include "range/lane_tools/practice_group_service.h"

#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"

#include <QTest>

#include <memory>

#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using range::PracticeGroupService;
using range::Squad;
using storage::test::run;

class tst_PracticeGroupService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        m_helper = std::make_unique<storage::DatabaseHelper>(storage::StorageSettings { dbPath() });
        m_db = *run(m_helper->database())->value;
        // Squad members are stored as player ids, so the players exist before a test adds any of
        // them to a squad.
        for (const char* id : { "p1", "p2", "p3", "p4" }) {
            m_db->insert(QStringLiteral("players"),
                Json { { "id", id }, { "name", id }, { "createdAt", "2026-01-01T00:00:00" },
                    { "updatedAt", "2026-01-01T00:00:00" }, { "pin", "0000" } });
        }
        m_service = std::make_unique<PracticeGroupService>(*m_helper);
    }
    void cleanup()
    {
        // Torn down in reverse of init(): the service uses the helper, and the helper has its file
        // in the home directory. m_db points into the helper's database and is not valid again
        // until the next init().
        m_service.reset();
        m_helper.reset();
        m_home.reset();
    }

    void membersKeepTheOrderTheyWereStoredIn_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("expected");
        // The picker's answer after unticking p1 and ticking it again.
        QTest::newRow("re-ticked member moves to the end") << QStringList { "p1", "p2",
            "p3" } << QStringList { "p2", "p3", "p1" } << QStringList { "p2", "p3", "p1" };
        QTest::newRow("unchanged save rewrites the same order")
            << QStringList { "p3", "p1" } << QStringList { "p3", "p1" } << QStringList { "p3", "p1" };
        // The second p4 is dropped and the first keeps its place, so p4, p2, p4, p1 is stored as
        // p4, p2, p1.
        QTest::newRow("a repeated id stays at its first place")
            << QStringList { "p1" } << QStringList { "p4", "p2", "p4", "p1" }
            << QStringList { "p4", "p2", "p1" };
        QTest::newRow("empty selection removes every member")
            << QStringList { "p1", "p2" } << QStringList {} << QStringList {};
    }
    void membersKeepTheOrderTheyWereStoredIn()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, expected);
        const qint64 id = *run(m_service->createGroup(QStringLiteral("Tuesday 6PM")))->value;
        run(m_service->setMembers(id, first));
        // The second call replaces the first list instead of adding to it; its order alone decides
        // the result.
        run(m_service->setMembers(id, second));
        QCOMPARE(*run(m_service->getMemberIds(id))->value, expected);
        // The row order itself, as another reader of the file sees it.
        const QString rows = test::sqliteRead(dbPath(),
            QStringLiteral("SELECT playerId FROM practice_group_member WHERE groupId = %1 ORDER BY rowid")
                .arg(id));
        QCOMPARE(rows, expected.join(QLatin1Char('\n')));
    }

    void deletingASquadRemovesItsMembersButNotThePlayers()
    {
        test::LogCapture log;
        const qint64 kept = *run(m_service->createGroup(QStringLiteral("Kept")))->value;
        const qint64 gone = *run(m_service->createGroup(QStringLiteral("Gone")))->value;
        run(m_service->setMembers(kept, { "p1" }));
        // Player p1 is in both squads, so the deletion has to go by squad. Going by player would
        // also empty the kept one.
        run(m_service->setMembers(gone, { "p1", "p2" }));
        const QString players = test::sqliteRead(dbPath(), QStringLiteral("SELECT COUNT(*) FROM players"));
        QCOMPARE(*run(m_service->deleteGroup(gone))->value, 1);
        // Deleting the same squad again affects no row and returns 0. It also logs nothing, which
        // is why the log count below is 1.
        QCOMPARE(*run(m_service->deleteGroup(gone))->value, 0);
        QCOMPARE(
            test::sqliteRead(dbPath(),
                QStringLiteral("SELECT COUNT(*) FROM practice_group_member WHERE groupId = %1").arg(gone)),
            QStringLiteral("0"));
        QCOMPARE(test::sqliteRead(dbPath(), QStringLiteral("SELECT COUNT(*) FROM players")), players);
        QCOMPARE(*run(m_service->getMemberIds(kept))->value, QStringList { "p1" });
        QVERIFY(log.contains(QStringLiteral("[PracticeGroup] Deleted group #%1").arg(gone)));
        QCOMPARE(log.count(QStringLiteral("[PracticeGroup] Deleted group")), 1);
        QVERIFY(log.contains(QStringLiteral("[PracticeGroup] Created group #%1 \"Kept\"").arg(kept)));
    }

    void deletingAPlayerRemovesThemFromEverySquad()
    {
        const qint64 id = *run(m_service->createGroup(QStringLiteral("A")))->value;
        run(m_service->setMembers(id, { "p1", "p2", "p3" }));
        // The player is removed directly in the database, not through the squad service, and the
        // membership still has to disappear. The others keep their order.
        m_db->remove(QStringLiteral("players"), QStringLiteral("id = ?"), { Json("p2") });
        QCOMPARE(*run(m_service->getMemberIds(id))->value, (QStringList { "p1", "p3" }));
    }

    void listsByNameWithoutRegardToCaseAndAtMostTwoHundred()
    {
        // The name alpha appears twice because squads may share a name. A plain byte order would
        // put Bravo and Charlie ahead of both.
        for (const char* name : { "Bravo", "alpha", "Charlie", "alpha" }) {
            run(m_service->createGroup(QString::fromLatin1(name)));
        }
        QList<Squad> squads = *run(m_service->listGroups())->value;
        QStringList names;
        for (const Squad& squad : squads) {
            names.append(squad.name);
        }
        QCOMPARE(names, (QStringList { "alpha", "alpha", "Bravo", "Charlie" }));
        for (int i = 0; i < 200; ++i) {
            // Padding to three digits makes text order equal number order; without it Z10 would
            // sort before Z2.
            run(m_service->createGroup(QStringLiteral("Z%1").arg(i, 3, 10, QLatin1Char('0'))));
        }
        squads = *run(m_service->listGroups())->value;
        QCOMPARE(squads.size(), 200);
        // The four earlier squads come first, leaving 196 places for Z000 to Z195. Only the list
        // is cut off; the table still holds all 204.
        QCOMPARE(squads.last().name, QStringLiteral("Z195"));
        QCOMPARE(test::sqliteRead(dbPath(), QStringLiteral("SELECT COUNT(*) FROM practice_group")),
            QStringLiteral("204"));
    }

    void renameChangesOnlyThatSquad()
    {
        const qint64 a = *run(m_service->createGroup(QStringLiteral("A")))->value;
        const qint64 b = *run(m_service->createGroup(QStringLiteral("B")))->value;
        run(m_service->renameGroup(a, QStringLiteral("Evening")));
        const QList<Squad> squads = *run(m_service->listGroups())->value;
        // The renamed squad keeps its id and moves behind B, since the list is sorted by the new
        // name.
        QCOMPARE(squads,
            (QList<Squad> { Squad { b, QStringLiteral("B") }, Squad { a, QStringLiteral("Evening") } }));
    }

private:
    QString dbPath() const { return m_home->filePath(QStringLiteral("tarvex.db")); }

    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<storage::DatabaseHelper> m_helper;
    storage::Database* m_db = nullptr;
    std::unique_ptr<PracticeGroupService> m_service;
};

TARVEX_TEST_MAIN(tst_PracticeGroupService)
#include "tst_practice_group_service.moc"
