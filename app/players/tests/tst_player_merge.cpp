/*
 * Runs the merge of one player profile into another against a real database and reads the tables
 * afterwards. Before each test init() builds the same two players: K, who is kept, and M, who is
 * merged into K and then gone. Their events, sessions, progress rows and contact data overlap in
 * part, so that each merge rule has a row to act on. The tests call mergeProfiles directly, make
 * it fail midway, or go through ProfileMergeFlow, which asks for M's PIN before it merges.
 */
#include "players/player_merge.h"
#include "players/player_repository.h"
#include "players/tests/json_compare.h"
#include "players/tests/players_test_home.h"
#include "players/tests/task_finish.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "tests/support/test_runner.h"

using namespace tarvex::players;
using tarvex::Json;
using tarvex::players::test::finished;
using tarvex::players::test::PlayersTestHome;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::training::EventType;

class tst_PlayerMerge : public QObject
{
    Q_OBJECT

    std::unique_ptr<PlayersTestHome> m_h;

    // The id doubles as the name, and every player gets PIN 1234, which the merge flow test later
    // types for M. A failed QVERIFY leaves just this helper, but still marks the running test as
    // failed.
    void addPlayer(const QString& id, EventType primary, QList<EventType> more)
    {
        Player player { .id = id, .name = id, .pin = QStringLiteral("1234") };
        player.eventType = primary;
        player.additionalEventTypes = std::move(more);
        QVERIFY(finished(m_h->players->createPlayer(player)));
    }
    // Writes the row straight into the table, past any repository code, so a player's stored
    // statistics do not change here. The whole score is the decimal one cut off: 610.2 is stored
    // as 610.
    void addSession(const QString& id, const QString& playerId, double decimal, const QString& event)
    {
        m_h->db->insert(QStringLiteral("sessions"),
            Json { { "id", id }, { "playerId", playerId }, { "matchType", "MatchMode.match60" },
                { "eventType", event }, { "targetType", "TargetType.airRifle" }, { "status", "complete" },
                { "totalScore", static_cast<int>(decimal) }, { "totalDecimalScore", decimal },
                { "startTime", "2024-03-01T10:00:00" }, { "currentPhase", "MatchPhase.complete" },
                { "lastUpdated", "2024-03-01T10:30:00" }, { "createdAt", "2024-03-01T10:00:00" },
                { "updatedAt", "2024-03-01T10:30:00" } });
    }
    // The rows differ in id, player, event and wins; the wins tell later whose row survived.
    void addProgress(const QString& id, const QString& playerId, const QString& event, int wins)
    {
        m_h->db->insert(QStringLiteral("tx_trainer_progress"),
            Json { { "id", id }, { "playerId", playerId }, { "eventType", event },
                { "currentStage", "bronze" }, { "totalWins", wins }, { "lastPlayed", "2024-03-01" },
                { "createdAt", "2024-03-01" }, { "updatedAt", "2024-03-01" } });
    }
    // Takes a snapshot of the database as one line of text per row, the table name followed by the
    // row as JSON. Two equal snapshots mean that no row of these tables was added, removed or
    // changed.
    QStringList dumpAll()
    {
        QStringList lines;
        for (const Json& table :
            m_h->db->rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                             "NOT LIKE 'sqlite_%' ORDER BY name"))) {
            const QString name = QString::fromStdString(table["name"].get<std::string>());
            // A table name cannot be bound as an SQL parameter, so it is quoted and joined into
            // the statement.
            for (const Json& row :
                m_h->db->rawQuery(QStringLiteral("SELECT * FROM ") + Database::quoteIdentifier(name))) {
                lines.append(name + QLatin1Char(' ') + QString::fromStdString(row.dump()));
            }
        }
        // SELECT without ORDER BY promises no row order; sorting keeps a mere change of order from
        // looking like a change of data.
        lines.sort();
        return lines;
    }
    Json playerRow(const QString& id) { return m_h->playerRow(id); }
    int count(const QString& sql) { return m_h->count(sql); }

private Q_SLOTS:
    // Runs before each test, so every test starts from this same data and may destroy it.
    void init()
    {
        m_h = std::make_unique<PlayersTestHome>();
        QVERIFY(m_h->db);
        addPlayer(QStringLiteral("K"), EventType::airRifle10m, {});
        // M shares airRifle10m with K and alone has rifle3P50m, as primary. The merge thus meets
        // one event that K already has and one that it lacks.
        addPlayer(QStringLiteral("M"), EventType::rifle3P50m, { EventType::airRifle10m });
        // K has an email but no mobile or birth date from this setup, while M gets all three. This
        // separates filling a gap from overwriting a value.
        m_h->db->execute(QStringLiteral("UPDATE players SET email = 'k@club.org' WHERE id = 'K'"));
        m_h->db->execute(QStringLiteral("UPDATE players SET mobile = '5550100', email = 'm@club.org', dob = "
                                        "'1990-04-04T00:00:00.000', club = '' WHERE id = 'M'"));
        // These numbers match no session on purpose of the check below: M has one session per
        // event, not 7, so a copied value that was not recomputed shows up.
        m_h->db->execute(QStringLiteral(
            "UPDATE player_events SET bestScore = 600.5, totalSessions = 7 WHERE playerId = 'M'"));
        addSession(QStringLiteral("k-1"), QStringLiteral("K"), 610.2, QStringLiteral("airRifle10m"));
        addSession(QStringLiteral("m-1"), QStringLiteral("M"), 620.4, QStringLiteral("airRifle10m"));
        addSession(QStringLiteral("m-2"), QStringLiteral("M"), 580.0, QStringLiteral("rifle3P50m"));
        addProgress(QStringLiteral("prog-m"), QStringLiteral("M"), QStringLiteral("airRifle10m"), 4);
        // For rifle3P50m both players have a progress row, with 1 win for K and 9 for M; for
        // airRifle10m only M has one.
        addProgress(QStringLiteral("prog-k3"), QStringLiteral("K"), QStringLiteral("rifle3P50m"), 1);
        addProgress(QStringLiteral("prog-m3"), QStringLiteral("M"), QStringLiteral("rifle3P50m"), 9);
    }
    void cleanup() { m_h.reset(); }

    void mergeMovesEverythingOfTheMergedPlayer()
    {
        finished(mergeProfiles(*m_h->helper, QStringLiteral("K"), QStringLiteral("M")));
        QVERIFY(playerRow(QStringLiteral("M")).is_null());
        // K's own k-1 plus m-1 and m-2, which change owner.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = 'K'")), 3);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'M'")), 0);
        // Only the missing event was copied, with its statistics, then recomputed from the sessions.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM player_events WHERE playerId = 'K'")), 2);
        // The copied row arrived with 7 sessions; 1 is the count of m-2 alone, which proves the
        // recount.
        QCOMPARE(
            count(QStringLiteral(
                "SELECT totalSessions FROM player_events WHERE playerId = 'K' AND eventType = 'rifle3P50m'")),
            1);
        // rifle3P50m was M's primary event, but the mark is not carried over.
        QCOMPARE(
            count(QStringLiteral(
                "SELECT isPrimary FROM player_events WHERE playerId = 'K' AND eventType = 'rifle3P50m'")),
            0);
        // K's existing row is recomputed too: k-1 and the moved m-1 make 2.
        QCOMPARE(count(QStringLiteral("SELECT totalSessions FROM player_events WHERE playerId = 'K' AND "
                                      "eventType = 'airRifle10m'")),
            2);
        const Json kept = playerRow(QStringLiteral("K"));
        // Mobile and birth date come from M, since K had none; the email stays K's although M had
        // another.
        QCOMPARE(kept["mobile"], Json("5550100"));
        QCOMPARE(kept["email"], Json("k@club.org"));
        QCOMPARE(kept["dob"], Json("1990-04-04T00:00:00.000"));
        QCOMPARE(kept["club"], Json(""));
        // The merged player's progress row is the kept player's now; where K had one, K's stays.
        QCOMPARE(
            QString::fromStdString(m_h->db
                                       ->queryValue(QStringLiteral(
                                           "SELECT playerId FROM tx_trainer_progress WHERE id = 'prog-m'"))
                                       .get<std::string>()),
            QStringLiteral("K"));
        // K's 1 win stands: the two rows are neither added up nor replaced by M's higher 9. M's
        // row for that event is deleted, as the next check shows.
        QCOMPARE(count(QStringLiteral("SELECT totalWins FROM tx_trainer_progress WHERE playerId = 'K' AND "
                                      "eventType = 'rifle3P50m'")),
            1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_progress WHERE id = 'prog-m3'")), 0);
        // K's totals count the sessions it holds now.
        QCOMPARE(kept["totalSessions"].get<int>(), 3);
        // The best score now comes from m-1, a session that K took over: 620.4 against its own
        // 610.2.
        QCOMPARE(kept["bestScore"].get<double>(), 620.4);
    }

    // The callback passed to mergeProfiles throws, and the error must reach the caller while the
    // database returns to its former state. The snapshot is taken first and covers the tables as a
    // whole, so a half-finished move in any of them is noticed.
    void failureInsideTheTransactionChangesNothing()
    {
        const QStringList before = dumpAll();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
            finished(mergeProfiles(*m_h->helper, QStringLiteral("K"), QStringLiteral("M"),
                [](Database&) { throw std::runtime_error("forced"); })));
        QCOMPARE(dumpAll(), before);
    }

    // Walks the flow through its steps, verifyPin, preview and done, and tries to get past the PIN
    // on the way.
    void mergeFlowNeedsTheMergedPlayersPin()
    {
        ProfileMergeFlow flow(*m_h->helper, *m_h->players, QStringLiteral("K"), QStringLiteral("M"));
        flow.start();
        finished(flow.verifyMergePin(QString()));
        QCOMPARE(flow.pinError(), QStringLiteral("Please enter the PIN"));
        // Confirming before the PIN was accepted does nothing; M must still exist.
        finished(flow.confirmProfileMerge());
        QVERIFY(!playerRow(QStringLiteral("M")).is_null());
        // A wrong PIN sets the error and leaves the flow at verifyPin, so another try is possible.
        finished(flow.verifyMergePin(QStringLiteral("4321")));
        QCOMPARE(flow.pinError(), QStringLiteral("Incorrect PIN"));
        QCOMPARE(flow.step(), MergeStep::verifyPin);
        // The right PIN leads to the preview; the merge itself waits for confirmProfileMerge.
        finished(flow.verifyMergePin(QStringLiteral("1234")));
        QCOMPARE(flow.step(), MergeStep::preview);
        finished(flow.confirmProfileMerge());
        QCOMPARE(flow.step(), MergeStep::done);
        // The result is the kept player, not the merged one.
        QCOMPARE(flow.result()->id, QStringLiteral("K"));
        QVERIFY(playerRow(QStringLiteral("M")).is_null());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_PlayerMerge)
#include "tst_player_merge.moc"
