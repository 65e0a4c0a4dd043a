/*
 * Runs onSessionCompletedRag against a database of its own for each test and reads the stored
 * performance records back. Without a record for the event, the hook rebuilds everything from the
 * stored sessions; with one, it adds just the new session. Tests put rows straight into the tables
 * through addSession, call the hook with parts(), and then look at the record of one mode or at
 * COMMON. The log is checked too, as it shows which of the two ways was taken.
 */
#include "analysis/records/rag_migration.h"
#include "analysis/records/rag_repository.h"
#include "analysis/records/rag_service.h"
#include "records_home.h"
#include "analysis/records/rag_session_hook.h"
#include "analysis/records/rag_session_source.h"
#include "players/player_repository.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/placeholder_shot.h"
#include "storage/tests/task_runner.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::analysis;
using storage::test::run;

class tst_RagMigration : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<records_test::RecordsHome> m_records;
    // The helper and the database pointer below belong to m_records and are valid only as long as
    // it lives.
    storage::DatabaseHelper* m_helper = nullptr;
    std::shared_ptr<players::PlayerRepository> m_players;
    std::shared_ptr<RagRepository> m_repository;
    std::shared_ptr<RagSessionSource> m_sessions;
    std::shared_ptr<RagService> m_service;
    storage::Database* m_db = nullptr;
    QString m_player;
    int m_sessionCount = 0;

    // A completed session of one series: three real shots (one an inner ten, one undone) and a
    // recovery placeholder, which never counts.
    QString addSession(const QString& matchType, double total, const QString& event = QStringLiteral("airPistol10m"),
        const QString& status = QStringLiteral("complete"))
    {
        // The counter is padded to three digits, so the ids run s001, s002 and so on and sort in
        // the order of creation.
        const QString id = QStringLiteral("s%1").arg(++m_sessionCount, 3, 10, QLatin1Char('0'));
        // Each session starts one day after the one before, the first on 2 January, so the order
        // of creation is also the order in time.
        const QString start = QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addDays(m_sessionCount).toString(Qt::ISODate);
        // The total is stored as given and has no link to the shots below, so a test can choose
        // any score.
        Json row { { "id", id }, { "playerId", m_player }, { "matchType", matchType }, { "status", status },
            { "totalScore", total }, { "decimalTotalScore", total + 30.5 }, { "startTime", start },
            { "duration", 3600 }, { "currentPhase", "MatchPhase.complete" }, { "lastUpdated", start },
            { "createdAt", start }, { "updatedAt", start } };
        // An empty event leaves out both the event and the target, so the row says nothing about
        // what was shot.
        if (!event.isEmpty()) {
            row["eventType"] = event;
            row["targetType"] = event == QLatin1String("airRifle10m") ? "TargetType.airRifle" : "TargetType.airPistol";
        }
        m_db->insert(QStringLiteral("sessions"), row);
        const QString series = id + QStringLiteral("-1");
        m_db->insert(QStringLiteral("series"),
            Json { { "id", series }, { "sessionId", id }, { "seriesIndex", 0 }, { "decimalTotalScore", total / 6 } });
        // The first shot is the inner ten and the third is undone, so two shots and one inner ten
        // are left to count.
        for (int k = 0; k < 3; ++k) {
            m_db->insert(QStringLiteral("shots"),
                Json { { "seriesId", series }, { "x", k }, { "y", 0.5 }, { "score", 10 }, { "decimalScore", 10.3 },
                    { "isInnerTen", k == 0 ? 1 : 0 }, { "timestamp", 1000 * k }, { "shotIndex", k },
                    { "was_undone", k == 2 ? 1 : 0 } });
        }
        m_db->insert(QStringLiteral("shots"), storage::placeholderShotRow(series, 5000));
        return id;
    }

    RagHookParts parts() { return { m_players, m_repository, m_sessions, m_service }; }
    PlayerPerformanceRag storedRecord(const QString& mode, const QString& event = QStringLiteral("airPistol10m"))
    {
        const QList<Json> rows = m_db->query(QStringLiteral("player_performance_rag"),
            QStringLiteral("player_id = ? AND event_type = ? AND match_mode = ?"), { Json(m_player), Json(event), Json(mode) });
        // No row gives an empty record, so a test can read zero sessions without first asking
        // whether the row exists.
        return rows.isEmpty() ? PlayerPerformanceRag {} : ragFromMap(rows.first());
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each test function and each data row, so no test sees the
        // records of another.
        m_records = std::make_unique<records_test::RecordsHome>();
        m_helper = m_records->helper.get();
        m_db = m_records->db;
        QVERIFY(m_db);
        m_players = std::make_shared<players::PlayerRepository>(*m_helper);
        m_repository = std::make_shared<RagRepository>(*m_helper);
        m_sessions = std::make_shared<RagSessionSource>(*m_helper);
        m_service = std::make_shared<RagService>(*m_repository);
        players::Player player;
        player.name = QStringLiteral("Mira Testa");
        player.pin = QStringLiteral("2468");
        player.eventType = training::EventType::airPistol10m;
        // The stored id is needed by the sessions added later; a failed insert gives an empty
        // string and stops the test on the next line.
        m_player = run(m_players->insertPlayerRow(player))->value.value_or(QString());
        QVERIFY(!m_player.isEmpty());
        m_sessionCount = 0;
    }
    void cleanup()
    {
        // Taken down in the reverse order of init: the service works on the repository, and the
        // repositories and the session source on the helper that m_records owns, so m_records goes
        // last.
        m_service.reset();
        m_sessions.reset();
        m_repository.reset();
        m_players.reset();
        m_records.reset();
    }

    void firstCompletedSessionRebuildsFromStoredSessions()
    {
        // Gives 35 match sessions, 18 with the bare name and 17 with the prefixed one, and 3
        // practice sessions in between. Both spellings must end up in one mode.
        for (int i = 0; i < 35; ++i) {
            // The older edition stored the prefixed name, the newer one the bare name.
            addSession(i % 2 ? QStringLiteral("MatchMode.match60") : QStringLiteral("match60"), 540 + i);
            if (i == 4 || i == 12 || i == 30) {
                addSession(QStringLiteral("practice"), 500 + i);
            }
        }
        // This mode name is not recognised, so the session gets no record of its own but still
        // counts among the completed ones and in COMMON. The unfinished session after it counts
        // nowhere.
        addSession(QStringLiteral("Legacy.mode"), 400);
        addSession(QStringLiteral("match40"), 300, {}, QStringLiteral("in_progress"));
        const QString last = addSession(QStringLiteral("MatchMode.match60"), 599);

        // The capture starts after the sessions are stored, so it holds just what the hook logs.
        test::LogCapture log;
        QVERIFY(!run(onSessionCompletedRag(parts(), m_player, last))->error);

        QStringList lines;
        for (const QString& line : log.lines()) {
            // The lines for single sessions are indented by three spaces after the tag. They are
            // left out here and counted separately below.
            if (line.startsWith(QLatin1String("[RagMigration]")) && !line.startsWith(QLatin1String("[RagMigration]   session="))) {
                lines.append(line);
            }
        }
        // 35 + 3 + 1 + 1 = 40 completed sessions are found. Of the 36 in match60 only the last 20
        // are used, as in COMMON, while practice has just 3.
        QCOMPARE(lines,
            QStringList({ QStringLiteral("[RagMigration] Starting migration for player=%1 event=airPistol10m").arg(m_player),
                QStringLiteral("[RagMigration] Found 40 completed session(s)"),
                QStringLiteral("[RagMigration] Modes found: match60, practice"),
                QStringLiteral("[RagMigration] Mode=match60: processing 20 session(s)"),
                QStringLiteral("[RagMigration] Computed RAG mode=match60 sessions=20"),
                QStringLiteral("[RagMigration] Mode=practice: processing 3 session(s)"),
                QStringLiteral("[RagMigration] Computed RAG mode=practice sessions=3"),
                QStringLiteral("[RagMigration] Computed COMMON RAG sessions=20"),
                QStringLiteral("[RagMigration] Persisted 3 RAG row(s) for player=%1").arg(m_player),
                QStringLiteral("[RagMigration] Migration complete for player=%1").arg(m_player) }));
        // 20 for match60 and 3 for practice; the COMMON pass logs no lines for single sessions.
        QCOMPARE(log.count(QStringLiteral("[RagMigration]   session=")), 23);

        const PlayerPerformanceRag match60 = storedRecord(QStringLiteral("match60"));
        QCOMPARE(match60.lifetimeStats.totalSessions, 20);
        // The recent sessions run from the oldest to the newest, so the session just completed
        // stands last.
        QCOMPARE(match60.recentSessions.last().sessionId, last);
        QCOMPARE(match60.recentSessions.last().totalScore, 599.0);
        // Two real shots not undone, one of them an inner ten; the placeholder never counts.
        QCOMPARE(match60.recentSessions.last().totalShots, 2);
        QCOMPARE(match60.recentSessions.last().innerTens, 1);
        QCOMPARE(match60.recentSessions.last().durationMin, 60.0);
        // It is the 41st session stored, counting the unfinished one, and 41 days after 1 January
        // is 11 February.
        QCOMPARE(match60.recentSessions.last().date, QStringLiteral("2026-02-11"));
        QVERIFY(!match60.recentSessions.last().groupSizeMm);
        QCOMPARE(storedRecord(QStringLiteral("practice")).lifetimeStats.totalSessions, 3);
        const PlayerPerformanceRag common = storedRecord(QStringLiteral("COMMON"));
        QCOMPARE(common.universalStats.sessionCount, 20);
        // A rebuild leaves the mode statistics of COMMON empty; the update at the end of this test
        // fills them.
        QCOMPARE(common.modeStats.dump(), std::string("{}"));
        // The dotted one stands among the last 20 of all.
        QVERIFY(std::any_of(common.recentSessions.begin(), common.recentSessions.end(),
            [](const RagSessionSummary& s) { return s.totalScore == 400.0; }));
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_performance_rag")).get<int>(), 3);
        // The rebuild must not leave a current player set in the service.
        QVERIFY(!m_service->currentPlayerId());

        // The next completed session is an update, not another rebuild.
        const QString next = addSession(QStringLiteral("match60"), 580);
        // Without this, the lines of the first run would still be counted.
        log.clear();
        QVERIFY(!run(onSessionCompletedRag(parts(), m_player, next))->error);
        QCOMPARE(log.count(QStringLiteral("[RagMigration] Starting migration")), 0);
        // 20 + 1: the update adds to the stored count. A second rebuild would have stopped at 20
        // again, so the number itself shows which way was taken.
        QCOMPARE(storedRecord(QStringLiteral("match60")).lifetimeStats.totalSessions, 21);
        QVERIFY(storedRecord(QStringLiteral("COMMON")).modeStats.contains("trainingBalance"));
    }

    void theSessionsOwnEventWins()
    {
        // The player is registered for air pistol, so a rifle record can only come from the event
        // stored with the session.
        const QString rifle = addSession(QStringLiteral("match60"), 590, QStringLiteral("airRifle10m"));
        run(onSessionCompletedRag(parts(), m_player, rifle));
        QCOMPARE(storedRecord(QStringLiteral("match60"), QStringLiteral("airRifle10m")).lifetimeStats.totalSessions, 1);
        QCOMPARE(storedRecord(QStringLiteral("match60")).lifetimeStats.totalSessions, 0);
        // Without a stored event the player's own event takes it.
        const QString plain = addSession(QStringLiteral("match60"), 570, {});
        run(onSessionCompletedRag(parts(), m_player, plain));
        // One and not two: the rifle session with the same mode name stays out of the pistol
        // record.
        QCOMPARE(storedRecord(QStringLiteral("match60")).lifetimeStats.totalSessions, 1);
    }

    // The save writes the player's event into the row; a rifle target tells the truth.
    void aRifleTargetOutweighsThePlayersEventInTheRow()
    {
        const QString id = addSession(QStringLiteral("match60"), 590);
        // Only the target is changed. The event in the row still says air pistol, so the two now
        // contradict each other.
        m_db->execute(QStringLiteral("UPDATE sessions SET targetType = 'TargetType.airRifle' WHERE id = ?"), { Json(id) });
        run(onSessionCompletedRag(parts(), m_player, id));
        QCOMPARE(storedRecord(QStringLiteral("match60"), QStringLiteral("airRifle10m")).lifetimeStats.totalSessions, 1);
        QCOMPARE(storedRecord(QStringLiteral("match60")).lifetimeStats.totalSessions, 0);
        // Loading the sessions follows the same rule as the hook, so this one is not listed under
        // air pistol either.
        QCOMPARE(run(m_sessions->loadCompletedSessions(m_player, QStringLiteral("airPistol10m")))->value->size(), 0);
    }

    void noSessionOrPlayerEndsQuietly()
    {
        test::LogCapture log;
        // An unknown session, with a known or an unknown player, is no error for the hook, and it
        // writes no record.
        QVERIFY(!run(onSessionCompletedRag(parts(), m_player, QStringLiteral("missing")))->error);
        QVERIFY(!run(onSessionCompletedRag(parts(), QStringLiteral("nobody"), QStringLiteral("missing")))->error);
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT COUNT(*) FROM player_performance_rag")).get<int>(), 0);
    }

    void storedMatchTypeGroups_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("mode");
        QTest::newRow("prefixed") << "MatchMode.match60"
                                  << "match60";
        QTest::newRow("bare") << "match60"
                              << "match60";
        // Only the MatchMode prefix is removed. Any other name with a dot gives no mode, even when
        // the part after the dot is a known one.
        QTest::newRow("other dotted") << "Legacy.match60" << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void storedMatchTypeGroups()
    {
        QFETCH(QString, stored);
        QFETCH(QString, mode);
        // No mode is turned into an empty string, so that the rows without one can be compared in
        // the same way as the others.
        QCOMPARE(RagMigration::modeOfStoredMatchType(stored).value_or(QString()), mode);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_RagMigration)
#include "tst_rag_migration.moc"
