/*
 * Tests PlayerRepository against a real database file: storing players with their events, the
 * lists it offers, the statistics of event rows, account links and the count of finished sessions.
 * Repository calls are asynchronous tasks, which run() drives to their end and whose value or
 * error the tests then read. Where a state cannot be reached through the repository, rows are
 * written directly through the database pointer. Each test gets its own home directory, helper and
 * repository, so nothing carries over.
 */
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/placeholder_shot.h"
#include "storage/tests/task_runner.h"
#include "tests/support/test_home.h"
#include "training/record_values.h"
#include "training/session_repository.h"
#include "training/session_store.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::Json;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::test::run;
using tarvex::training::EventType;

namespace
{

// PIN 1234 satisfies the four-digit rule. The primary event goes into eventType and the others
// into additionalEventTypes, and each of them becomes a player_events row when the player is
// created.
Player playerNamed(const QString& id, const QString& name, EventType primary, QList<EventType> further = {})
{
    return Player { .id = id,
        .name = name,
        .pin = QStringLiteral("1234"),
        .eventType = primary,
        .additionalEventTypes = std::move(further) };
}

void insertSession(Database& db, const QString& id, const QString& playerId, const QString& status,
    double decimal, const QString& start, const QString& event = QStringLiteral("airPistol10m"))
{
    db.insert(QStringLiteral("sessions"),
        Json { { "id", id }, { "playerId", playerId }, { "matchType", "MatchMode.match60" },
            { "eventType", event }, { "status", status }, { "totalScore", static_cast<int>(decimal) },
            { "totalDecimalScore", decimal }, { "startTime", start },
            { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", start }, { "createdAt", start },
            { "updatedAt", start } });
}

} // namespace

class tst_PlayerRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;
    // Declared after the home and before the repository, so that automatic destruction also runs
    // backwards: repository, helper, home.
    std::unique_ptr<DatabaseHelper> m_helper;
    std::unique_ptr<PlayerRepository> m_repo;
    // Not owned; it comes from m_helper and must not be used after the helper is gone.
    Database* m_db = nullptr;

    // The task's value is an optional around an optional: the outer one is empty if the task gave
    // no value, the inner one if there is no such player. value_or folds both into one empty
    // result, so a failure looks like a missing player here.
    std::optional<Player> byId(const QString& id)
    {
        return run(m_repo->getPlayerWithEvents(id))->value.value_or(std::nullopt);
    }
    // An empty list can likewise mean a failed task.
    QList<PlayerEvent> eventsOf(const QString& id)
    {
        return run(m_repo->getPlayerEvents(id))->value.value_or(QList<PlayerEvent> {});
    }
    qint64 value(const QString& sql) { return m_db->queryValue(sql).get<qint64>(); }

private Q_SLOTS:
    void init()
    {
        // The order is fixed: the home gives the path for the database file, the helper opens it,
        // and the repository works through the helper.
        m_home = std::make_unique<tarvex::test::TestHome>();
        m_helper = std::make_unique<DatabaseHelper>(
            tarvex::storage::StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
        m_repo = std::make_unique<PlayerRepository>(*m_helper);
        // A failed opening becomes a null pointer, and the check below then ends the test before
        // anything uses it.
        m_db = run(m_helper->database())->value.value_or(nullptr);
        QVERIFY(m_db);
    }
    void cleanup()
    {
        // Reverse order of init(): the repository refers to the helper, m_db points at its
        // database, and the file lies in the home directory, which goes last.
        m_repo.reset();
        m_db = nullptr;
        m_helper.reset();
        m_home.reset();
    }

    void createsReadsUpdatesAndDeletes()
    {
        // Counts the change signals: one for the creation, a second for the update.
        QSignalSpy changes(m_repo.get(), &PlayerRepository::changed);
        const Player made = playerNamed(QStringLiteral("p1"), QStringLiteral("Ada"), EventType::airPistol10m,
            { EventType::rapidFire25m });
        QVERIFY(run(m_repo->createPlayer(made))->value.value_or(std::nullopt));
        QCOMPARE(changes.size(), 1);
        // The repository's own list of players must already hold the new one, without a separate
        // reload by the test.
        QVERIFY(std::any_of(m_repo->players().cbegin(), m_repo->players().cend(),
            [](const Player& p) { return p.id == QStringLiteral("p1"); }));

        std::optional<Player> read = byId(QStringLiteral("p1"));
        QVERIFY(read);
        QCOMPARE(read->name, QStringLiteral("Ada"));
        QCOMPARE(read->additionalEventTypes, QList<EventType> { EventType::rapidFire25m });
        // Two rows, one for the primary event and one for the additional event.
        QCOMPARE(read->events.size(), 2);
        // The star in front reads the bool inside the task's value; without it the check would
        // merely say that the task gave a value.
        QVERIFY(*run(m_repo->playerExists(QStringLiteral("p1")))->value);

        read->name = QStringLiteral("Ada L.");
        QVERIFY(*run(m_repo->updatePlayer(*read))->value);
        QCOMPARE(run(m_repo->getPlayerById(QStringLiteral("p1")))->value.value_or(std::nullopt)->name,
            QStringLiteral("Ada L."));
        QCOMPARE(changes.size(), 2);

        // Deleting takes the event rows along. A second deletion is no error but returns false, as
        // there is nothing left to delete.
        QVERIFY(*run(m_repo->deletePlayer(QStringLiteral("p1")))->value);
        QVERIFY(!byId(QStringLiteral("p1")));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'p1'")), 0);
        QVERIFY(!*run(m_repo->deletePlayer(QStringLiteral("p1")))->value);
        QVERIFY(!*run(m_repo->playerExists(QStringLiteral("p1")))->value);
    }

    // Creating a player under an id that exists updates the row in place. Deleting and reinserting
    // it would lose columns that the insert does not list, and could take dependent rows with it.
    void recreatingAPlayerKeepsWhatRefersToIt()
    {
        const Player made = playerNamed(QStringLiteral("p1"), QStringLiteral("Ada"), EventType::airPistol10m);
        QVERIFY(run(m_repo->createPlayer(made))->value.value_or(std::nullopt));
        insertSession(*m_db, QStringLiteral("s1"), QStringLiteral("p1"), QStringLiteral("complete"), 550.0,
            QStringLiteral("2025-01-01T10:00:00"));
        // Sets one column that createPlayer writes and one that it does not, to tell the two apart
        // after the second call.
        m_db->execute(
            QStringLiteral("UPDATE players SET totalSessions = 5, profileVersion = 2 WHERE id = 'p1'"));

        QVERIFY(run(m_repo->createPlayer(made))->value.value_or(std::nullopt));
        // Back to 0, the value in the passed Player, although a session exists: creation does not
        // count sessions for the player's total.
        QCOMPARE(value(QStringLiteral("SELECT totalSessions FROM players WHERE id = 'p1'")), 0);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = 'p1'")), 1);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'p1'")), 1);
        // Columns the insert does not list keep what they held.
        QCOMPARE(value(QStringLiteral("SELECT profileVersion FROM players WHERE id = 'p1'")), 2);
    }

    void updatingAVanishedPlayerChangesNothing()
    {
        const Player ghost
            = playerNamed(QStringLiteral("gone"), QStringLiteral("Gone"), EventType::airRifle10m);
        // The update reports false and must also stop before it writes event rows, which would
        // otherwise belong to no player.
        QVERIFY(!*run(m_repo->updatePlayer(ghost))->value);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'gone'")), 0);
    }

    void findsPlayersByDistanceAndActivity()
    {
        // A player whose primary event is shot at 10 m but who has a further one at 25 m.
        QVERIFY(run(m_repo->createPlayer(playerNamed(QStringLiteral("rf"), QStringLiteral("Rifle and rapid"),
                        EventType::airRifle10m, { EventType::rapidFire25m })))
                    ->value.value_or(std::nullopt));
        QVERIFY(run(m_repo->createPlayer(
                        playerNamed(QStringLiteral("ap"), QStringLiteral("Pistol"), EventType::airPistol10m)))
                    ->value.value_or(std::nullopt));
        QList<QString> at25;
        // rf is found through its additional event, so the search looks beyond the primary one; ap
        // has nothing at 25 m.
        const QList<Player> ranged = *run(m_repo->getPlayersForRange(25))->value;
        for (const Player& player : ranged) {
            at25.append(player.id);
        }
        QCOMPARE(at25, QList<QString> { QStringLiteral("rf") });

        // With rf and ap this makes eight players, more than the list of recent ones returns.
        for (int i = 0; i < 6; ++i) {
            QVERIFY(run(m_repo->createPlayer(playerNamed(
                            QStringLiteral("x%1").arg(i), QStringLiteral("X"), EventType::airPistol10m)))
                        ->value.value_or(std::nullopt));
        }
        // Moves x5 eight days into the past, counted from the real clock because the repository's
        // list is relative to now.
        m_db->execute(QStringLiteral("UPDATE players SET lastActive = ? WHERE id = 'x5'"),
            { tarvex::training::isoText(QDateTime::currentDateTime().addDays(-8)) });
        const QList<Player> recent = *run(m_repo->getRecentlyActivePlayers())->value;
        // Seven created players are still recent, yet the list stops at five.
        QCOMPARE(recent.size(), 5);
        for (const Player& player : recent) {
            QVERIFY(player.id != QStringLiteral("x5"));
        }
    }

    void unreadableRowEmptiesTheMainListOnly()
    {
        QVERIFY(run(m_repo->createPlayer(
                        playerNamed(QStringLiteral("ok"), QStringLiteral("Ok"), EventType::airRifle10m)))
                    ->value.value_or(std::nullopt));
        // An empty text in the pin column makes the row unreadable for the repository. It is
        // written directly, since updatePlayerPin with an empty PIN leaves a player that can still
        // be read.
        m_db->execute(QStringLiteral("UPDATE players SET pin = '' WHERE id = 'ok'"));
        QVERIFY(run(m_repo->getRecentPlayers())->value->isEmpty());
        // The guest stays readable in the full listing.
        const QList<Player> all = *run(m_repo->getAllPlayers())->value;
        // The listing leaves out the unreadable row and keeps the built-in guest, which no test
        // creates.
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].id, QStringLiteral("builtin-guest"));
    }

    void newEventRowsStartWithTheirSessionStatistics_data()
    {
        // status|decimal total|start day|placeholder shots
        QTest::addColumn<QStringList>("sessions");
        // The remaining columns are the expected statistics of the new event row.
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("best");
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("lastUsed");
        // The average is rounded to one decimal place: (560.3 + 571.25) / 2 = 565.775 becomes
        // 565.8. The best score keeps its 571.25, and the last use is the later start.
        QTest::newRow("two completed") << QStringList { "complete|560.3|10|0", "complete|571.25|12|0" } << 2
                                       << 571.25 << 565.8 << "2025-01-12T10:00:00";
        // The status must be exactly "complete". The other two sessions are higher and later, so
        // counting either would change the best score, the average and the last use.
        QTest::newRow("only exactly complete counts")
            << QStringList { "complete|560.3|10|0", "in_progress|599|13|0", "completed|598|14|0" } << 1
            << 560.3 << 560.3 << "2025-01-10T10:00:00";
        // The second session stores a total of 600.0 but has a placeholder shot, so its real shots
        // count instead: 10.1 + 9.9 = 20.0. The average is (560.0 + 20.0) / 2 = 290.0, and the
        // best stays 560.0.
        QTest::newRow("placeholders never count")
            << QStringList { "complete|560.0|10|0", "complete|600.0|11|1" } << 2 << 560.0 << 290.0
            << "2025-01-11T10:00:00";
        // Without sessions the numbers are zero and there is no last use, which the test shows as
        // an empty string.
        QTest::newRow("none") << QStringList {} << 0 << 0.0 << 0.0 << QString();
    }
    void newEventRowsStartWithTheirSessionStatistics()
    {
        QFETCH(QStringList, sessions);
        QFETCH(int, count);
        QFETCH(double, best);
        QFETCH(double, average);
        QFETCH(QString, lastUsed);

        // The player starts without airPistol10m, so no row for that event exists while the
        // sessions are inserted.
        Player player = playerNamed(QStringLiteral("p1"), QStringLiteral("Ada"), EventType::airRifle10m);
        QVERIFY(run(m_repo->createPlayer(player))->value.value_or(std::nullopt));
        for (qsizetype i = 0; i < sessions.size(); ++i) {
            // The parts are status, decimal total, day of January 2025 and the placeholder flag.
            const QStringList f = sessions[i].split(QLatin1Char('|'));
            const QString id = QStringLiteral("s%1").arg(i);
            insertSession(*m_db, id, QStringLiteral("p1"), f[0], f[1].toDouble(),
                QStringLiteral("2025-01-%1T10:00:00").arg(f[2]));
            if (f[3] == QLatin1String("1")) {
                // Recovered: two real shots (20.0 in all) and a placeholder for the lost ones.
                m_db->insert(QStringLiteral("series"),
                    Json { { "id", id + "-a" }, { "sessionId", id }, { "seriesIndex", 0 } });
                // The sum of these shots differs widely from the stored total, so the result tells
                // which of the two was used.
                for (double score : { 10.1, 9.9 }) {
                    m_db->insert(QStringLiteral("shots"),
                        Json { { "seriesId", id + "-a" }, { "x", 0.0 }, { "y", 0.0 }, { "score", 10 },
                            { "decimalScore", score }, { "isInnerTen", 0 }, { "timestamp", 0 },
                            { "shotIndex", 0 } });
                }
                // The row comes from the storage code itself, so the test follows its notion of a
                // placeholder.
                m_db->insert(QStringLiteral("shots"), tarvex::storage::placeholderShotRow(id + "-a", 0));
            }
        }
        // A session of another event does not count.
        insertSession(*m_db, QStringLiteral("other"), QStringLiteral("p1"), QStringLiteral("complete"), 630.0,
            QStringLiteral("2025-02-01T10:00:00"), QStringLiteral("airRifle10m"));

        // Adding the event creates its row, and that is the moment when the statistics are worked
        // out from the sessions already there.
        player.additionalEventTypes = { EventType::airPistol10m };
        QVERIFY(*run(m_repo->updatePlayer(player))->value);
        const QList<PlayerEvent> events = eventsOf(QStringLiteral("p1"));
        // The rows come in order of use, so the event is searched for and not taken by position.
        const auto pistol = std::find_if(events.cbegin(), events.cend(),
            [](const PlayerEvent& e) { return e.eventType == EventType::airPistol10m; });
        QVERIFY(pistol != events.cend());
        QCOMPARE(pistol->totalSessions, count);
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the last
        // binary places does no harm.
        QCOMPARE(pistol->bestScore, best);
        QCOMPARE(pistol->avgScore, average);
        // The first 19 characters are the date and time down to the second, as in
        // 2025-01-12T10:00:00; a fraction or zone behind them is ignored.
        QCOMPARE(pistol->lastUsedAt ? tarvex::training::isoText(*pistol->lastUsedAt).left(19) : QString(),
            lastUsed);
        QVERIFY(!pistol->isPrimary);
    }

    // An update adds rows for new events and removes those no longer listed, but leaves rows that
    // stay untouched, including their primary mark and statistics.
    void keepsExistingEventRowsAsTheyAre()
    {
        Player player = playerNamed(QStringLiteral("p1"), QStringLiteral("Ada"), EventType::airRifle10m,
            { EventType::airPistol10m, EventType::rifleProne50m });
        QVERIFY(run(m_repo->createPlayer(player))->value.value_or(std::nullopt));
        // No session backs 99.5, so the value would vanish if the update recomputed this row.
        m_db->execute(
            QStringLiteral("UPDATE player_events SET bestScore = 99.5 WHERE eventType = 'airPistol10m'"));

        // The primary moves to an event that has a row: the mark stays where it was.
        player.eventType = EventType::airPistol10m;
        // rifleProne50m is now missing from the list, which is why two of the three rows remain.
        player.additionalEventTypes = { EventType::airRifle10m };
        QVERIFY(*run(m_repo->updatePlayer(player))->value);

        const QList<PlayerEvent> events = eventsOf(QStringLiteral("p1"));
        QCOMPARE(events.size(), 2);
        for (const PlayerEvent& event : events) {
            // The mark is still on airRifle10m, the primary event at creation, although the player
            // now names airPistol10m.
            QCOMPARE(event.isPrimary, event.eventType == EventType::airRifle10m);
            if (event.eventType == EventType::airPistol10m) {
                QCOMPARE(event.bestScore, 99.5);
            }
        }
    }

    void usedEventsComeFirst()
    {
        QVERIFY(run(m_repo->createPlayer(playerNamed(QStringLiteral("p1"), QStringLiteral("Ada"),
                        EventType::airRifle10m, { EventType::airPistol10m, EventType::rifleProne50m })))
                    ->value.value_or(std::nullopt));
        // Gives each row its own date from its id: row 3 gets 2025-01-03T00:00:00. This works
        // while the ids have one digit, and it replaces creation times that might be equal.
        m_db->execute(QStringLiteral("UPDATE player_events SET addedAt = '2025-01-0' || id || 'T00:00:00'"));
        // No event has been used yet, so the one added last leads: rifleProne50m, with the highest
        // id.
        QCOMPARE(eventsOf(QStringLiteral("p1")).value(0).eventType, EventType::rifleProne50m);
        // A single used event moves to the front, whenever it was added; the unused ones follow,
        // newest first.
        m_db->execute(QStringLiteral(
            "UPDATE player_events SET lastUsedAt = '2025-02-01T00:00:00' WHERE eventType = 'airPistol10m'"));
        const QList<PlayerEvent> events = eventsOf(QStringLiteral("p1"));
        QCOMPARE(events.value(0).eventType, EventType::airPistol10m);
        QCOMPARE(events.value(1).eventType, EventType::rifleProne50m);
        // primaryEventType follows that order: the used airPistol10m wins over airRifle10m, with
        // which the player was created as primary.
        QCOMPARE(primaryEventType(*byId(QStringLiteral("p1"))), EventType::airPistol10m);
    }

    void linksAnAccountToOnePlayer()
    {
        QVERIFY(
            !run(m_repo->linkAccountPlayer(QStringLiteral("uid-1"), QStringLiteral("builtin-guest")))->error);
        // Plants a sync time that belongs to the first link, to see whether it survives the
        // second.
        m_db->execute(QStringLiteral("UPDATE account_player_link SET last_synced_at = 5"));
        // The same account is linked again, to another player. No player p9 is created here, so
        // linking does not require one.
        QVERIFY(!run(m_repo->linkAccountPlayer(QStringLiteral("uid-1"), QStringLiteral("p9")))->error);
        const QList<Json> rows = m_db->query(QStringLiteral("account_player_link"));
        // The second link replaces the first, and its sync time is empty again, since the value 5
        // was about the other player.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(tarvex::jsonString(rows[0], "player_id"), QStringLiteral("p9"));
        QVERIFY(rows[0]["last_synced_at"].is_null());
    }

    // Goes through the real path of a session, from start over a saved shot to its end, and checks
    // what reaches the player.
    void countsACompletedLaneSessionForThePlayer()
    {
        QVERIFY(run(m_repo->createPlayer(
                        playerNamed(QStringLiteral("p1"), QStringLiteral("Ada"), EventType::airPistol10m)))
                    ->value.value_or(std::nullopt));
        // For an unknown player the result is false, not an error.
        QVERIFY(!*run(m_repo->addCompletedSession(QStringLiteral("nobody")))->value);

        tarvex::training::SessionStore store(*m_helper);
        // The session repository holds on to the player repository, through which a finished
        // session is counted. It is declared after the store that it uses, so it is destroyed
        // first.
        tarvex::training::SessionRepository sessions(store, *m_repo);
        const auto id = *run(sessions.startLaneSession(EventType::airPistol10m, 1,
                                 tarvex::training::MatchMode::match60, QStringLiteral("p1")))
                             ->value;
        QVERIFY(id);
        QVERIFY(*run(sessions.saveLaneShot(false, 1,
                         tarvex::training::Shot { .x = 1, .y = 1, .score = 10, .decimalScore = 10.3 }, 0))
                     ->value);
        // Created after the start and the shot, so the spy sees just what finishing the session
        // sends.
        QSignalSpy changes(m_repo.get(), &PlayerRepository::changed);
        // The arguments are the lane, the whole total and the decimal total.
        QVERIFY(run(sessions.finishLaneSession(1, 10, 10.3))->done);
        QCOMPARE(changes.size(), 1);
        const std::optional<Player> player = byId(QStringLiteral("p1"));
        QCOMPARE(player->totalSessions, 1);
        // The player's best score takes the whole total, 10, and not the decimal 10.3 for this air
        // pistol session.
        QCOMPARE(player->bestScore, 10.0);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PlayerRepository)
#include "tst_player_repository.moc"
