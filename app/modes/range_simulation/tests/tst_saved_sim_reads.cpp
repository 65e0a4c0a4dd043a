/*
 * Checks what is read out of saved simulation rows for three uses: cleaning up old pauses, listing
 * past matches and reviewing a finished run. The inputs are JSON rows and structs built in memory,
 * so no database is opened. A row may carry a snapshot as JSON text; where it is missing or
 * unreadable, each reader has its own fallback, and much of the file pins those down. Cleanup ages
 * are measured against a fixed time handed in by the test.
 */
#include "modes/range_simulation/saved_sim_cleanup.h"
#include "modes/range_simulation/saved_sim_past_matches.h"
#include "modes/range_simulation/simulation_review_load.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

// A fixed UTC moment, so the ages do not depend on when or in which time zone the tests run.
const QDateTime kNow = QDateTime(QDate(2025, 3, 7), QTime(12, 0, 0), Qt::UTC);

// The age is given in seconds before kNow; without one, updatedAt stays unset, as for a row whose
// time is unknown.
CleanupEntry entryOf(const QString& group, const QString& source, const QString& status, std::optional<qint64> secondsAgo)
{
    CleanupEntry entry;
    entry.groupId = group;
    entry.sourceRef = source;
    entry.status = status;
    if (secondsAgo) {
        entry.updatedAt = kNow.addSecs(-*secondsAgo);
    }
    return entry;
}

// Without a record the row knows its shooter only by id, and later steps have to manage without a
// name.
SavedMatchPlayerRow rowOf(const QString& playerId, bool withRecord)
{
    SavedMatchPlayerRow row;
    row.sessionId = QStringLiteral("s_") + playerId;
    row.playerId = playerId;
    if (withRecord) {
        players::Player player;
        player.id = playerId;
        player.name = QStringLiteral("Name of ") + playerId;
        row.player = player;
    }
    return row;
}

} // namespace

class TstSavedSimReads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The limit is inclusive: 299 seconds are too few and 300 are enough. An entry with no known
    // time can be deleted at once.
    void deletableAfterFiveWholeMinutes_data()
    {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("2 minutes") << 120 << false;
        QTest::newRow("4:59") << 299 << false;
        QTest::newRow("5:00") << 300 << true;
        QTest::newRow("unknown") << -1 << true;
    }

    void deletableAfterFiveWholeMinutes()
    {
        QFETCH(int, secondsAgo);
        QFETCH(bool, deletable);
        // The column is a plain int, so -1 is used for "no time" and becomes nullopt here.
        const CleanupEntry entry = entryOf(QStringLiteral("g"), QStringLiteral("e"), QStringLiteral("paused"),
            secondsAgo < 0 ? std::nullopt : std::optional<qint64>(secondsAgo));
        QCOMPARE(entry.deletable(kNow), deletable);
    }

    // Only an older saved pause of an event saved again later is superseded, and only one old enough
    // is picked.
    void supersessionPerEvent()
    {
        // For e1 the latest pause is 120 seconds old, which supersedes those of 200 and 600
        // seconds. The completed run and the entry without a time are left alone, and e2 has no
        // later save.
        QList<CleanupEntry> entries {
            entryOf(QStringLiteral("new"), QStringLiteral("e1"), QStringLiteral("paused"), 120),
            entryOf(QStringLiteral("old"), QStringLiteral("e1"), QStringLiteral("paused"), 600),
            entryOf(QStringLiteral("older"), QStringLiteral("e1"), QStringLiteral("paused"), 200),
            entryOf(QStringLiteral("done"), QStringLiteral("e1"), QStringLiteral("completed"), 900),
            entryOf(QStringLiteral("alone"), QStringLiteral("e2"), QStringLiteral("paused"), 900),
            entryOf(QStringLiteral("timeless"), QStringLiteral("e1"), QStringLiteral("paused"), std::nullopt),
        };
        // Marks the entries in place, so it has to run before the selection below, which works on
        // the marked list.
        markSupersededEntries(entries);
        QStringList superseded;
        for (const CleanupEntry& entry : entries) {
            if (entry.superseded) {
                superseded.append(entry.groupId);
            }
        }
        QCOMPARE(superseded, (QStringList { "old", "older" }));
        // The entry called older was saved 200 seconds ago, short of the 300 needed, so it is
        // superseded but not picked. Being old enough is not sufficient either: done and alone are
        // 900 seconds old and stay out.
        QCOMPARE(orphanSelection(entries, kNow), QSet<QString> { QStringLiteral("old") });
    }

    void readsACleanupRow()
    {
        Json row = Json::object();
        row["group_id"] = "g1";
        row["simSourceRef"] = "arw_yog_q";
        row["updatedAt"] = "2025-03-07T09:05:00.000Z";
        row["playerCount"] = 2;
        // The status is in capitals to show that it is read in lower case. The session ids are the
        // values of the map; its keys are player ids.
        row["state_json"] = R"({"operator_status":"PAUSED","real_player_session_ids":{"p1":"s1","p2":"s2"}})";
        const CleanupEntry entry = readCleanupEntry(row);
        QCOMPARE(entry.status, QStringLiteral("paused"));
        QCOMPARE(entry.sessionIds, (QStringList { "s1", "s2" }));
        QVERIFY(entry.updatedAt.has_value());
        row["state_json"] = "{not json";
        // With an unreadable snapshot the cleanup takes the run to be running, whereas the
        // past-match list shows a dash for the same text.
        QCOMPARE(readCleanupEntry(row).status, QStringLiteral("running"));
    }

    // Each count picks its own singular or plural, and 0 takes the plural. The part in brackets
    // appears only when a row has failed.
    void outcomeMessages_data()
    {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << 1 << 0 << "Deleted 1 match";
        QTest::newRow("two, one failed") << 2 << 1 << "Deleted 2 matches  (1 session row failed)";
        QTest::newRow("failures") << 0 << 3 << "Deleted 0 matches  (3 session rows failed)";
    }

    void outcomeMessages()
    {
        QFETCH(int, deleted);
        QFETCH(int, failed);
        QFETCH(QString, message);
        QCOMPARE((CleanupOutcome { deleted, failed }.message()), message);
    }

    // Without a usable snapshot the event id falls back to the row's simSourceRef, and the status
    // to a dash.
    void readsAPastMatch_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("eventId");
        QTest::addColumn<QString>("status");
        QTest::newRow("snapshot") << R"({"event_id":"arw_yog_q","operator_status":"Completed"})" << "arw_yog_q" << "completed";
        QTest::newRow("no snapshot") << "" << "src_ref" << "—";
        QTest::newRow("unreadable") << "{not json" << "src_ref" << "—";
    }

    void readsAPastMatch()
    {
        QFETCH(QString, state);
        QFETCH(QString, eventId);
        QFETCH(QString, status);
        Json row = Json::object();
        row["group_id"] = "g1";
        row["simSourceRef"] = "src_ref";
        row["playerCount"] = 2;
        row["updatedAt"] = "2025-03-07T09:05:00";
        row["state_json"] = state.toStdString();
        const PastMatchEntry entry = readPastMatchEntry(row);
        QCOMPARE(entry.eventId, eventId);
        QCOMPARE(entry.status, status);
        // The time is shown to the minute, so the seconds are dropped. It is stored without a
        // zone, so the hour shown is the stored one.
        QCOMPARE(entry.detailLine(), QStringLiteral("2 real players  •  2025-03-07 09:05"));
    }

    // The documents' lanes: the snapshot's, with a stand-in for an id without a row, a lane key that
    // is no number skipped; without lanes in the snapshot the rows with a player on 1, 2, ...
    void theReviewedLineup()
    {
        SimulationReview review;
        // p1 has a row and a player record, p3 a row without a record. The id ghostless used in
        // the snapshot has no row at all.
        review.rows = { rowOf(QStringLiteral("p1"), true), rowOf(QStringLiteral("p3"), false) };
        review.state = parseJson(QStringLiteral(R"({"real_player_lane_assignments":{"4":"p1","2":"ghostless","x":"p1"}})"));
        AcademyCatalogEvent event;
        event.id = QStringLiteral("arw_yog_q");
        const SimulationLineup lineup = reviewLineupFor(review, event, {}, QStringLiteral("0000"));
        // Of the three keys x is dropped, and the other two are put in order by lane number: 2
        // with ghostless, then 4 with p1.
        QCOMPARE(lineup.lanes.size(), 2);
        QCOMPARE(lineup.lanes[0].lane, 2);
        QCOMPARE(lineup.lanes[0].target.name, QStringLiteral("Review lane 2"));
        QCOMPARE(lineup.lanes[0].target.ip, QStringLiteral("0.0.0.0"));
        // The id serves as the name of a shooter who has no row, and the last argument of
        // reviewLineupFor turns up as that shooter's pin.
        QCOMPARE(lineup.lanes[0].player->name, QStringLiteral("ghostless"));
        QCOMPARE(lineup.lanes[0].player->age, 0);
        QVERIFY(lineup.lanes[0].player->isAirPistol && lineup.lanes[0].player->isMale);
        QCOMPARE(lineup.lanes[0].player->pin, QStringLiteral("0000"));
        QCOMPARE(lineup.lanes[1].lane, 4);
        QCOMPARE(lineup.lanes[1].player->name, QStringLiteral("Name of p1"));

        review.state = Json::object();
        const SimulationLineup byRows = reviewLineupFor(review, event, {}, QString());
        // With no lanes in the snapshot, p1 is put on lane 1; p3 has no player record and gets no
        // lane.
        QCOMPARE(byRows.lanes.size(), 1);
        QCOMPARE(byRows.lanes[0].lane, 1);
        QCOMPARE(byRows.lanes[0].player->id, QStringLiteral("p1"));
    }

    void reviewScoresFollowTheEventsScoring_data()
    {
        QTest::addColumn<double>("totalScore");
        QTest::addColumn<double>("decimalTotalScore");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("shown");
        // 0: the catalogue no longer holds the event; 1: an integer event; 2: a decimal event.
        QTest::newRow("integer event") << 200.0 << 210.4 << 1 << QStringLiteral("200");
        QTest::newRow("integer event, no decimals stored") << 200.0 << 0.0 << 1 << QStringLiteral("200");
        QTest::newRow("decimal event") << 600.0 << 624.7 << 2 << QStringLiteral("624.7");
        // With no decimal total stored the whole-ring total is used, but still written with one
        // decimal because the event is a decimal one.
        QTest::newRow("decimal event, only whole rings stored") << 600.0 << 0.0 << 2 << QStringLiteral("600.0");
        // When the event is unknown the row decides for itself: it has a decimal total, so 210.4
        // is shown and not 200.
        QTest::newRow("event unknown") << 200.0 << 210.4 << 0 << QStringLiteral("210.4");
    }

    // A saved run's rows read by the session columns and shown in the replayed event's own scoring.
    void reviewScoresFollowTheEventsScoring()
    {
        QFETCH(double, totalScore);
        QFETCH(double, decimalTotalScore);
        QFETCH(int, event);
        QFETCH(QString, shown);
        const SavedMatchPlayerRow row = savedMatchPlayerRow(
            Json { { "id", "s1" }, { "playerId", "p1" }, { "totalScore", totalScore },
                { "decimalTotalScore", decimalTotalScore } },
            {});
        // nullopt stands for a scoring that is not known, which is different from false, the
        // integer event.
        const std::optional<bool> decimal = event == 0 ? std::nullopt : std::optional<bool>(event == 2);
        QCOMPARE(reviewScoreText(row, decimal), shown);
    }

    void reviewTexts()
    {
        SavedMatchPlayerRow row = rowOf(QStringLiteral("p9"), false);
        row.score = 583.6;
        // The integer text is rounded, not cut: 583.6 gives 584.
        QCOMPARE(reviewScoreText(row), QStringLiteral("584"));
        row.isDecimal = true;
        QCOMPARE(reviewScoreText(row), QStringLiteral("583.6"));
        // The row has no player record, so its player id is shown in place of a name.
        QCOMPARE(reviewRowName(row), QStringLiteral("p9"));
        QVERIFY(!reviewRecordingWindow(row));
        row.startTime = QStringLiteral("2025-03-07T09:00:00.000Z");
        const std::optional<ReviewRecordingWindow> window = reviewRecordingWindow(row);
        QVERIFY(window);
        // Only a start time is set, and the window then spans two hours, 7200000 ms. Without a
        // start time there is no window, as checked above.
        QCOMPARE(window->endMs - window->startMs, qint64(2 * 3600 * 1000));
        SimulationReview empty;
        // A review with no rows and no state still answers, with a dash and 0, so it can be shown
        // without a check beforehand.
        QCOMPARE(empty.stateText("operator_status"), QStringLiteral("—"));
        QCOMPARE(empty.elapsedMs(), qint64(0));
        // Minutes run on past 60 instead of turning into hours: 4503 seconds are 75 minutes and 3
        // seconds. Both parts are padded to two digits.
        QCOMPARE(formatMinSec(4503000), QStringLiteral("75:03"));
        QCOMPARE(formatMinSec(59000), QStringLiteral("00:59"));
    }
};

TARVEX_TEST_MAIN(TstSavedSimReads)
#include "tst_saved_sim_reads.moc"
