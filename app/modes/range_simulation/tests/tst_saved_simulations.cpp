/*
 * Checks how a saved simulation group becomes a card on the load screen and a lineup that can be
 * resumed. A hand-built row goes through hasResumableSnapshot and readSavedSimulationEntry, and
 * the same snapshot is written to a temporary database and read back with loadSavedSimulations, so
 * the two routes have to agree. The later tests hand the entry to resumeLineupFor and
 * resumeContextFor. Nothing is shared between tests; each builds its own rows.
 */
#include "modes/range_simulation/saved_simulation_entry.h"
#include "storage/built_in_players.h"
#include "storage/database.h"
#include "storage/database_helper.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// A null startedAt becomes a JSON null, not an empty string. The state is stored as given: the
// tests pass the snapshot as JSON text inside a string value, or as null when there is none, and
// not as a parsed object.
Json savedRow(const char* startedAt, int players, const Json& state)
{
    Json row = Json::object();
    row["group_id"] = "run_1";
    row["simSourceRef"] = "arw_test_q";
    row["playerCount"] = players;
    row["startedAt"] = startedAt != nullptr ? Json(startedAt) : Json();
    row["state_json"] = state;
    return row;
}

// The saved list as the load screen reads it from a database whose run "run_1" has two rows started at
// 09:05:03.250 and 09:06:00, each with the snapshot given (NULL when absent).
QList<SavedSimulationEntry> loadedFromDatabase(const QString& state, bool absent)
{
    // Declared before the helper and so destroyed after it: the directory is deleted only once the
    // helper that uses the file inside is gone.
    QTemporaryDir dir;
    storage::DatabaseHelper helper(storage::StorageSettings { dir.filePath(QStringLiteral("t.db")) });
    helper.useStandardUpgradeChain();
    storage::Database* db = QCoro::waitFor(helper.database());
    // Both rows belong to one group and to the same guest player, so the "2 players" expected
    // later counts rows and not distinct players, and the expected 09:05 is the earlier of the two
    // starts.
    for (const char* started : { "2025-03-07T09:05:03.250", "2025-03-07T09:06:00.000" }) {
        Json values = Json::object();
        values["id"] = std::string("sim_") + started;
        values["playerId"] = storage::kGuestPlayerId;
        values["matchType"] = "MatchType.match";
        values["status"] = "in_progress";
        values["currentPhase"] = "match";
        values["startTime"] = started;
        values["createdAt"] = started;
        values["lastUpdated"] = started;
        values["updatedAt"] = started;
        values["isSimulation"] = 1;
        values["simSourceRef"] = "arw_test_q";
        // The table keeps the group and the snapshot as academy_session_group_id and
        // academy_state_json, while the row imitated by savedRow carries them as group_id and
        // state_json.
        values["academy_session_group_id"] = "run_1";
        values["academy_state_json"] = absent ? Json() : Json(state.toStdString());
        db->insert(QStringLiteral("sessions"), values);
    }
    return QCoro::waitFor(loadSavedSimulations(helper));
}

} // namespace

class TstSavedSimulations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsASavedGroup_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<bool>("resumable");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("detail");

        // 4503000 ms is 4503 s, or 75 minutes and 3 seconds. The minutes do not roll over into
        // hours, and the card drops the seconds of the start time.
        QTest::newRow("paused snapshot")
            << QStringLiteral(R"({"elapsed_ms":4503000,"operator_status":"paused"})") << false << true
            << QStringLiteral("paused") << QStringLiteral("2 players • 75:03 elapsed • 2025-03-07 09:05");
        // A completed run is still expected to be resumable: the decision rests on the snapshot
        // and not on the status in it.
        QTest::newRow("under a minute")
            << QStringLiteral(R"({"elapsed_ms":59000,"operator_status":"completed"})") << false << true
            << QStringLiteral("completed") << QStringLiteral("2 players • 00:59 elapsed • 2025-03-07 09:05");
        // The two raw strings join into one JSON text. This row fills the lane and session maps,
        // which gives the comparison of the two routes at the end of the test something to
        // compare.
        QTest::newRow("lanes and rows") << QStringLiteral(
            R"({"elapsed_ms":1000,"operator_status":"running","real_player_lane_assignments":{"1":"p1","2":"p2"},)"
            R"("real_player_session_ids":{"p1":"sim_1","p2":"sim_2"}})")
                                        << false << true << QStringLiteral("running")
                                        << QStringLiteral("2 players • 00:01 elapsed • 2025-03-07 09:05");
        // Text that cannot be parsed still counts as resumable. Status and elapsed time fall back
        // to running and zero, while player count and start come from the row itself.
        QTest::newRow("unreadable text")
            << QStringLiteral("{not json") << false << true << QStringLiteral("running")
            << QStringLiteral("2 players • 00:00 elapsed • 2025-03-07 09:05");
        QTest::newRow("no snapshot") << QString() << true << false << QStringLiteral("running")
                                     << QStringLiteral("2 players • 00:00 elapsed • 2025-03-07 09:05");
        // Here absent is false, so the snapshot is an empty string and not a null. Both are left
        // out of the list.
        QTest::newRow("empty text") << QString() << false << false << QStringLiteral("running")
                                    << QStringLiteral("2 players • 00:00 elapsed • 2025-03-07 09:05");
        // Valid JSON that is an array is not resumable, unlike the broken text above.
        QTest::newRow("not an object")
            << QStringLiteral("[1,2]") << false << false << QStringLiteral("running")
            << QStringLiteral("2 players • 00:00 elapsed • 2025-03-07 09:05");
    }

    // What the load screen's card says, and which groups it leaves out because nothing can be rebuilt.
    void readsASavedGroup()
    {
        QFETCH(QString, state);
        QFETCH(bool, absent);
        QFETCH(bool, resumable);
        QFETCH(QString, status);
        QFETCH(QString, detail);
        // The player count of 2 and the start match what loadedFromDatabase inserts, so one
        // expected detail text serves both routes.
        const Json row = savedRow("2025-03-07T09:05:03.250", 2, absent ? Json() : Json(state.toStdString()));
        QCOMPARE(hasResumableSnapshot(row), resumable);
        const SavedSimulationEntry entry = readSavedSimulationEntry(row);
        QCOMPARE(entry.groupId, QStringLiteral("run_1"));
        QCOMPARE(entry.sourceRef, QStringLiteral("arw_test_q"));
        QCOMPARE(entry.status, status);
        QCOMPARE(entry.detailLine(), detail);

        // The list load reads the same from the database's own statement.
        const QList<SavedSimulationEntry> loaded = loadedFromDatabase(state, absent);
        // A group without a resumable snapshot is dropped from the list, so the guard below also
        // keeps loaded[0] from being read on an empty list.
        QCOMPARE(loaded.size(), resumable ? 1 : 0);
        if (resumable) {
            QCOMPARE(loaded[0].groupId, QStringLiteral("run_1"));
            QCOMPARE(loaded[0].sourceRef, QStringLiteral("arw_test_q"));
            QCOMPARE(loaded[0].status, status);
            QCOMPARE(loaded[0].detailLine(), detail);
            QCOMPARE(loaded[0].laneAssignments, entry.laneAssignments);
            QCOMPARE(loaded[0].playerSessions, entry.playerSessions);
        }
    }

    void aCardWithoutStartOrSecondPlayerSaysSo()
    {
        const SavedSimulationEntry entry = readSavedSimulationEntry(savedRow(nullptr, 1, Json("{}")));
        QVERIFY(!entry.startedAt);
        QCOMPARE(entry.detailLine(), QStringLiteral("1 player • 00:00 elapsed • —"));
    }

    // The resumed lanes sit on placeholder targets, by lane number, and skip a key that is no number.
    void aResumeRebuildsTheLanesByNumber()
    {
        // As text "10" would sort before "2", so the order 2, 10 expected below proves a numeric
        // sort. The key "x" is dropped with its player, and "gone" has a lane but no known player.
        const Json row = savedRow("2025-03-07T09:05:03.250", 3,
            Json(R"({"real_player_lane_assignments":{"10":"p1","2":"gone","x":"p3"},)"
                 R"("real_player_session_ids":{"p1":"sim_1","gone":"sim_2"}})"));
        const SavedSimulationEntry entry = readSavedSimulationEntry(row);
        players::Player player;
        player.id = QStringLiteral("p1");
        player.name = QStringLiteral("Ada Park");
        const SimulationLineup lineup
            = resumeLineupFor(entry, AcademyCatalogEvent {}, {}, { { player.id, player } });
        // Lane 2 is kept although its player is unknown; it merely has no player set.
        QCOMPARE(lineup.lanes.size(), 2);
        QCOMPARE(lineup.lanes[0].lane, 2);
        QVERIFY(!lineup.lanes[0].player);
        QCOMPARE(lineup.lanes[1].lane, 10);
        QVERIFY(lineup.lanes[1].player);
        QCOMPARE(lineup.lanes[1].player->name, QStringLiteral("Ada Park"));
        for (const RealLaneAssignment& lane : lineup.lanes) {
            QVERIFY(lane.isManual());
            QCOMPARE(lane.target.port, 10901);
            QCOMPARE(lane.target.name, QStringLiteral("Resumed lane %1").arg(lane.lane));
            QVERIFY(lane.target.lastSeen.isValid());
        }
        const std::optional<SimResumeContext> resume = resumeContextFor(entry);
        QVERIFY(resume);
        QCOMPARE(resume->groupId, QStringLiteral("run_1"));
        // The session of "gone" is carried too: the context takes the sessions from the snapshot,
        // whether or not the player was found.
        QCOMPARE(resume->playerSessions.size(), 2);
    }

    // A lane the controller has a target linked on takes that target; the others stay on placeholders.
    void aResumedLaneSitsOnItsLinkedTarget()
    {
        const SavedSimulationEntry entry = readSavedSimulationEntry(
            savedRow(nullptr, 2, Json(R"({"real_player_lane_assignments":{"1":"p1","2":"p2"}})")));
        target::DiscoveredDevice linked;
        linked.ip = QStringLiteral("127.0.0.2");
        linked.port = 5000;
        linked.name = QStringLiteral("LANE 1");
        // The last argument maps lane numbers to linked targets. Lane 2 has no entry there and
        // stays manual.
        const SimulationLineup lineup
            = resumeLineupFor(entry, AcademyCatalogEvent {}, {}, {}, { { 1, linked } });
        QCOMPARE(lineup.lanes.size(), 2);
        QVERIFY(!lineup.lanes[0].isManual());
        QCOMPARE(lineup.lanes[0].target.key(), QStringLiteral("127.0.0.2:5000"));
        QCOMPARE(lineup.lanes[0].target.displayName(), QStringLiteral("LANE 1"));
        QVERIFY(lineup.lanes[1].isManual());
        QCOMPARE(lineup.lanes[1].target.name, QStringLiteral("Resumed lane 2"));
    }

    void aSnapshotWithoutSessionsResumesWithoutContext()
    {
        const SavedSimulationEntry entry = readSavedSimulationEntry(
            savedRow(nullptr, 1, Json(R"({"real_player_lane_assignments":{"1":"p1"}})")));
        // Created before the call, so that the message logged during it is captured.
        test::LogCapture log;
        QVERIFY(!resumeContextFor(entry));
        QVERIFY(
            log.contains(QStringLiteral("[ChampionshipSimLoadScreen] resume: snapshot for group run_1 has no "
                                        "real_player_session_ids — falling back to legacy (no continuity)")));
    }
};

TARVEX_TEST_MAIN(TstSavedSimulations)
#include "tst_saved_simulations.moc"
