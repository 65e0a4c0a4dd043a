/*
 * Tests the favourite-opponent store and the observable set built over it, against a real SQLite
 * file in a temporary home. Each test builds its own FavoritesHome, drives the coroutine calls to
 * completion with QCoro::waitFor, then reads the table back through a separate SQLite reader, so
 * the checks do not rely on the store's own queries. A favourite is scoped by player, event group
 * and level, and the tests cover that scoping, duplicate adds, failing writes and a set destroyed
 * during a write.
 */
#include "modes/historical/favorite_opponent_set.h"
#include "modes/historical/historical_records.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::historical;

namespace
{

// Members initialise in declaration order and each one uses the one before: the path needs the
// home, the helper needs the path, and the store needs the helper. Reordering them would read an
// unconstructed member. Destruction runs backwards, so the store goes before its helper.
struct FavoritesHome {
    tarvex::test::TestHome home;
    QString file = home.filePath(QStringLiteral("tarvex.db"));
    storage::DatabaseHelper helper { storage::StorageSettings { file } };
    FavoriteOpponentStore store { helper };

    // The condition is spliced into the SQL as it stands, and the default of 1 matches every row.
    // Sorting by id gives insertion order, which the multi-row comparison relies on. Columns come
    // back joined by a bar and rows by a newline.
    QString rows(const QString& where = QStringLiteral("1"))
    {
        return tarvex::test::sqliteRead(file,
            QStringLiteral(
                "SELECT player_id, opponent_name, event_type, difficulty_level FROM favorite_opponents "
                "WHERE ")
                + where + QStringLiteral(" ORDER BY id"));
    }

    // Call this only after the store has created its table, because SQLite refuses a trigger on a
    // missing one.
    void failWrites()
    {
        storage::Database* db = QCoro::waitFor(helper.database());
        db->execute(QStringLiteral("CREATE TRIGGER no_favourites BEFORE INSERT ON favorite_opponents "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        // This trigger fires once per row about to be deleted, so a delete that matches nothing
        // would still succeed. A test of a failing removal must therefore name a stored opponent.
        db->execute(QStringLiteral("CREATE TRIGGER keep_favourites BEFORE DELETE ON favorite_opponents "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
};

const QString kFavPlayer = QStringLiteral("p1");
const QString kFavGroup = QStringLiteral("APM");

} // namespace

class tst_FavoriteOpponents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addingTwiceKeepsOneRowWithItsFirstTime()
    {
        FavoritesHome h;
        QCoro::waitFor(
            h.store.addFavoriteOpponent(kFavPlayer, QStringLiteral("Ana"), kFavGroup, QStringLiteral("Pro")));
        const QString first
            = tarvex::test::sqliteRead(h.file, QStringLiteral("SELECT added_at FROM favorite_opponents"));
        QVERIFY2(QDateTime::fromString(first, Qt::ISODateWithMs).isValid(), qPrintable(first));
        // The stored time is ISO text with a T separator and no UTC suffix.
        QVERIFY(first.contains(QLatin1Char('T')));
        QVERIFY(!first.endsWith(QLatin1Char('Z')));
        // The time has millisecond precision, so without a pause a rewritten added_at could equal
        // the first one and go unnoticed.
        QTest::qWait(5);
        QCoro::waitFor(
            h.store.addFavoriteOpponent(kFavPlayer, QStringLiteral("Ana"), kFavGroup, QStringLiteral("Pro")));
        // One string checks both facts: a second row would change the leading 1, and an
        // overwritten time would change the rest.
        QCOMPARE(tarvex::test::sqliteRead(
                     h.file, QStringLiteral("SELECT count(*) || ' ' || added_at FROM favorite_opponents")),
            QStringLiteral("1 ") + first);
    }

    void scopesAreSeparate()
    {
        FavoritesHome h;
        // A finals tier is stored in the level column under its own key, so it is a scope like
        // Beginner or Pro.
        const QString gold = shadowFinalsKey(FinalsCompetitionTier::international);
        QCoro::waitFor(h.store.addFavoriteOpponent(
            kFavPlayer, QStringLiteral("Ana"), kFavGroup, QStringLiteral("Beginner")));
        QCoro::waitFor(
            h.store.addFavoriteOpponent(kFavPlayer, QStringLiteral("Ana"), kFavGroup, QStringLiteral("Pro")));
        QCoro::waitFor(
            h.store.addFavoriteOpponent(kFavPlayer, QStringLiteral("Ana"), QStringLiteral("APW"), gold));
        QCoro::waitFor(h.store.addFavoriteOpponent(
            QStringLiteral("p2"), QStringLiteral("Bo"), kFavGroup, QStringLiteral("Pro")));
        QCOMPARE(QCoro::waitFor(h.store.getFavoriteOpponents(kFavPlayer, kFavGroup, QStringLiteral("Pro"))),
            QList<QString> { QStringLiteral("Ana") });
        // Same player and group but another tier key: Ana, starred under international, must not
        // show up here.
        QVERIFY(QCoro::waitFor(h.store.getFavoriteOpponents(kFavPlayer, QStringLiteral("APW"),
                                   shadowFinalsKey(FinalsCompetitionTier::regional)))
                    .isEmpty());
        QVERIFY(QCoro::waitFor(h.store.getFavoriteOpponents(kFavPlayer, kFavGroup, gold)).isEmpty());
        QCOMPARE(QCoro::waitFor(h.store.getFavoriteOpponents(kFavPlayer, QStringLiteral("APW"), gold)),
            QList<QString> { QStringLiteral("Ana") });

        // Unstarring under Pro leaves Beginner; removing what is not there changes nothing.
        QCoro::waitFor(h.store.removeFavoriteOpponent(
            kFavPlayer, QStringLiteral("Ana"), kFavGroup, QStringLiteral("Pro")));
        QCoro::waitFor(h.store.removeFavoriteOpponent(
            kFavPlayer, QStringLiteral("Zed"), kFavGroup, QStringLiteral("Pro")));
        QCOMPARE(h.rows(),
            QStringLiteral("p1|Ana|APM|Beginner\np1|Ana|APW|shadow_finals:international\np2|Bo|APM|Pro"));
    }

    void theTableHasItsConstraintAndIndex()
    {
        FavoritesHome h;
        // The names are not needed. The call makes the store open its database before the schema
        // is read from the file.
        QCoro::waitFor(h.store.getFavoriteOpponents(kFavPlayer, kFavGroup, QStringLiteral("Pro")));
        const QString schema = tarvex::test::sqliteRead(h.file, QStringLiteral(".schema favorite_opponents"));
        // The match is on literal text, so a change of spacing or column order in the table
        // definition fails here too.
        QVERIFY2(schema.contains(
                     QStringLiteral("UNIQUE (player_id, opponent_name, event_type, difficulty_level)")),
            qPrintable(schema));
        QVERIFY(
            schema.contains(QStringLiteral("CREATE INDEX idx_fav_opp_player ON favorite_opponents(player_id, "
                                           "event_type, difficulty_level)")));
    }

    void theSetChangesOnlyAfterTheWrite()
    {
        FavoritesHome h;
        FavoriteOpponentSet set(h.store, FavoriteScope { kFavPlayer, kFavGroup, QStringLiteral("Pro") });
        QVERIFY(QCoro::waitFor(set.load()));
        // The spy is attached after load(), so a signal sent while loading is not counted.
        QSignalSpy changed(&set, &FavoriteOpponentSet::changed);
        QVERIFY(QCoro::waitFor(set.toggleFavoriteOpponent(QStringLiteral("Ana"), true)));
        QVERIFY(set.contains(QStringLiteral("Ana")));
        QCOMPARE(h.rows(), QStringLiteral("p1|Ana|APM|Pro"));
        QCOMPARE(changed.size(), 1);

        // Another level reads its own set.
        QVERIFY(
            QCoro::waitFor(set.setScope(FavoriteScope { kFavPlayer, kFavGroup, QStringLiteral("Elite") })));
        QVERIFY(set.names().isEmpty());
        QVERIFY(QCoro::waitFor(set.setScope(FavoriteScope { kFavPlayer, kFavGroup, QStringLiteral("Pro") })));
        QCOMPARE(set.names(), QSet<QString> { QStringLiteral("Ana") });

        // A failing write leaves the set and the table as they were.
        h.failWrites();
        // Restarts the count, so the zero below covers just the two failing toggles.
        changed.clear();
        // Adding Bo meets the insert trigger and removing Ana meets the delete trigger. Both
        // report false instead of throwing.
        QVERIFY(!QCoro::waitFor(set.toggleFavoriteOpponent(QStringLiteral("Bo"), true)));
        QVERIFY(!QCoro::waitFor(set.toggleFavoriteOpponent(QStringLiteral("Ana"), false)));
        QCOMPARE(set.names(), QSet<QString> { QStringLiteral("Ana") });
        QCOMPARE(changed.size(), 0);
        QCOMPARE(h.rows(), QStringLiteral("p1|Ana|APM|Pro"));
    }

    void aWriteFinishingAfterTheSetIsGoneIsStillStored()
    {
        FavoritesHome h;
        auto set = std::make_unique<FavoriteOpponentSet>(
            h.store, FavoriteScope { kFavPlayer, kFavGroup, QStringLiteral("Pro") });
        // The task is held without being awaited, so the set can be destroyed before its result is
        // collected. The store and helper belong to h and outlive both.
        auto toggle = set->toggleFavoriteOpponent(QStringLiteral("Ana"), true);
        set.reset();
        // The result must still arrive as true, so the write may not depend on the set being
        // alive.
        QVERIFY(QCoro::waitFor(toggle));
        QCOMPARE(h.rows(), QStringLiteral("p1|Ana|APM|Pro"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FavoriteOpponents)
#include "tst_favorite_opponents.moc"
