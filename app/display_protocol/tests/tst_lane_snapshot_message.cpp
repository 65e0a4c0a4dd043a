/*
 * Pins the exact text of the lane snapshot message and how the tablet takes it apart. A filled and
 * a nearly empty snapshot are written and compared with literal wire texts, which are then read
 * back; a second table feeds in hand-written snapshots with missing or odd parts. Reading runs in
 * two steps, the stamp (seq and session_id) and then the parts, and one helper joins them into a
 * single JSON text, or the text of the exception. The stamp is strict and throws on a wrong type,
 * whereas most parts of a wrong form simply read as absent.
 */
#include "display_protocol/lane_snapshot_message.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

QByteArray snapshotBytes(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

// An absent part and a part holding null both print as null, so the tables cannot tell them apart.
Json snapshotPart(const std::optional<Json>& value)
{
    return value ? *value : Json(nullptr);
}

// What the tablet reads of a snapshot, every part of it (its link's stamp, then what its lane is rebuilt
// from), or the refusal it throws.
QByteArray snapshotReadOf(const QByteArray& wire)
{
    try {
        const Json message = Json::parse(wire.toStdString());
        // The stamp is read first, so a bad seq or session_id throws before any part is looked at.
        const LaneSnapshotStamp stamp = laneSnapshotStampFromJson(message);
        const LaneSnapshotParts parts = laneSnapshotPartsFromJson(message);
        Json rows = Json::array();
        // The shoot-offs need a second reader that turns the raw list into rows. With no list the
        // array stays empty, so a snapshot without the key and one with an empty list both print
        // [].
        if (parts.finalsShootoffs) {
            for (const Json& row : laneSnapshotShootOffRows(*parts.finalsShootoffs)) {
                rows.push_back(row);
            }
        }
        // The key order here is the helper's own and differs from the wire's: phase comes before
        // shots here and after sighting_shots there. A new part must be added both here and in the
        // expected texts.
        return snapshotBytes(Json { { "seq", stamp.seq },
            { "session_id", stamp.sessionId ? Json(*stamp.sessionId) : Json(nullptr) },
            { "session_config", snapshotPart(parts.sessionConfig) },
            { "phase", parts.phase ? Json(*parts.phase) : Json(nullptr) },
            { "shots", snapshotPart(parts.shots) }, { "sighting_shots", snapshotPart(parts.sightingShots) },
            { "timer_state", snapshotPart(parts.timerState) },
            { "review_hold", snapshotPart(parts.reviewHold) },
            { "finals_standings", snapshotPart(parts.finalsStandings) }, { "finals_shootoffs", rows } });
    } catch (const std::exception& e) {
        return QByteArrayLiteral("threw: ") + e.what();
    }
}

} // namespace

class tst_LaneSnapshotMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSnapshotReadsBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("read");

        LaneSnapshot full;
        full.lane = 4;
        full.seq = 41;
        full.sessionId = QStringLiteral("ctl-1");
        full.sessionConfig = Json { { "shooter", Json { { "id", "p1" }, { "name", "Ada" } } } };
        full.shots = Json::array({ Json { { "x", 1.5 }, { "score", 10.4 } } });
        full.sightingShots = Json::array({ Json { { "score", 9.1 } } });
        full.phase = "MATCH";
        full.timerState = Json { { "isPaused", false }, { "elapsed", 95 }, { "phase", "MATCH" } };
        // The review is given without type or lane. The reader adds both, taking lane 4 from the
        // snapshot, and so makes it a lane_review_hold message in its own right. The standings
        // below are completed in the same way.
        full.activeReview = Json { { "shotNum", 3 }, { "isSighting", false } };
        full.finalsStandings = Json { { "betweenSeries", true }, { "entries", Json::array() } };
        // Biometrics already carry their own type and lane and are written as they stand. They
        // appear in the wire text but not in the expected reading.
        full.biometrics = Json { { "type", "lane_biometrics" }, { "lane", 4 }, { "focus", 70.0 } };
        full.finalsShootoffs
            = Json::array({ Json { { "afterShot", 10 }, { "round", 1 }, { "score", 10.2 } } });
        // Adjacent raw literals are joined into one text, so a comma between keys must sit inside
        // one of the pieces.
        QTest::newRow("a lane with every part")
            << snapshotBytes(laneSnapshotToJson(full))
            << QByteArray(
                   R"({"type":"lane_snapshot","lane":4,"seq":41,"session_id":"ctl-1",)"
                   R"("session_config":{"shooter":{"id":"p1","name":"Ada"}},)"
                   R"("shots":[{"x":1.5,"score":10.4}],"sighting_shots":[{"score":9.1}],"phase":"MATCH",)"
                   R"("timer_state":{"isPaused":false,"elapsed":95,"phase":"MATCH"},)"
                   R"("active_review":{"shotNum":3,"isSighting":false},)"
                   R"("finals_standings":{"betweenSeries":true,"entries":[]},)"
                   R"("biometrics":{"type":"lane_biometrics","lane":4,"focus":70.0},)"
                   R"("finals_shootoffs":[{"afterShot":10,"round":1,"score":10.2}]})")
            << QByteArray(
                   R"({"seq":41,"session_id":"ctl-1","session_config":{"shooter":{"id":"p1","name":"Ada"}},)"
                   R"("phase":"MATCH","shots":[{"x":1.5,"score":10.4}],"sighting_shots":[{"score":9.1}],)"
                   R"("timer_state":{"isPaused":false,"elapsed":95,"phase":"MATCH"},)"
                   R"("review_hold":{"type":"lane_review_hold","lane":4,"shotNum":3,"isSighting":false},)"
                   R"("finals_standings":{"type":"lane_finals_standings","lane":4,"betweenSeries":true,"entries":[]},)"
                   R"("finals_shootoffs":[{"afterShot":10,"round":1,"score":10.2}]})");
        // A lane the table does not hold: nulls and empty lists, and no shoot-off key at all.
        LaneSnapshot empty;
        // Only the lane, seq and session are set; the rest shows what a default LaneSnapshot
        // writes. The unset shot lists go out as [] and not null, and the tablet reads them as
        // empty lists, unlike missing ones, which read as null.
        empty.lane = 9;
        empty.seq = 0;
        empty.sessionId = QStringLiteral("ctl-1");
        QTest::newRow("a lane with nothing on it")
            << snapshotBytes(laneSnapshotToJson(empty))
            << QByteArray(
                   R"({"type":"lane_snapshot","lane":9,"seq":0,"session_id":"ctl-1","session_config":null,)"
                   R"("shots":[],"sighting_shots":[],"phase":null,"timer_state":null,"active_review":null,)"
                   R"("finals_standings":null,"biometrics":null})")
            << QByteArray(
                   R"({"seq":0,"session_id":"ctl-1","session_config":null,"phase":null,"shots":[],)"
                   R"("sighting_shots":[],"timer_state":null,"review_hold":null,"finals_standings":null,)"
                   R"("finals_shootoffs":[]})");
    }

    // The bytes are those the controller always sent and the tablets keep in their cache; the tablet
    // reads every part that was written (the headband's values are not its lane's).
    void theSnapshotReadsBackAsWritten()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, read);

        // The reader is given the literal, not the writer's output, so each side is held to the
        // fixed bytes on its own.
        QCOMPARE(written, wire);
        QCOMPARE(snapshotReadOf(wire), read);
    }

    // These messages are not made by the writer, so they can leave out parts or give them a form
    // that it would not produce in the table above.
    void theTabletReadsByItsOwnRules_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("read");

        // A missing seq reads as 0, while missing shot lists read as null, which keeps "not sent"
        // apart from "sent empty".
        QTest::newRow("nothing but its type")
            << QByteArray(R"({"type":"lane_snapshot"})")
            << QByteArray(
                   R"({"seq":0,"session_id":null,"session_config":null,"phase":null,"shots":null,)"
                   R"("sighting_shots":null,"timer_state":null,"review_hold":null,"finals_standings":null,)"
                   R"("finals_shootoffs":[]})");
        // None of these wrong forms throws: a list for the configuration, a number for the phase
        // and an object for the shots each read as null. The seq of 2.0 is accepted, since it is
        // whole, and comes out as 2.
        QTest::newRow("parts of another form are passed over")
            << QByteArray(
                   R"({"type":"lane_snapshot","seq":2.0,"session_config":[1],"phase":5,"shots":{},)"
                   R"("timer_state":"x","active_review":3,"finals_standings":[],"finals_shootoffs":{}})")
            << QByteArray(
                   R"({"seq":2,"session_id":null,"session_config":null,"phase":null,"shots":null,)"
                   R"("sighting_shots":null,"timer_state":null,"review_hold":null,"finals_standings":null,)"
                   R"("finals_shootoffs":[]})");
        // An empty object is enough to count as a review, so the hold is built with null values.
        // Its lane is null too, because the snapshot names none. In the row above, a review of 3
        // is no object and gives no hold.
        QTest::newRow("a review without its values, on no lane")
            << QByteArray(R"({"type":"lane_snapshot","active_review":{}})")
            << QByteArray(
                   R"({"seq":0,"session_id":null,"session_config":null,"phase":null,"shots":null,)"
                   R"("sighting_shots":null,"timer_state":null,)"
                   R"("review_hold":{"type":"lane_review_hold","lane":null,"shotNum":null,"isSighting":null},)"
                   R"("finals_standings":null,"finals_shootoffs":[]})");
        // Each row is brought to fixed number types: afterShot 10.0 becomes 10 and score 10
        // becomes 10.0. The bare 3 is no row and is dropped without an error.
        QTest::newRow("shoot-off rows made whole, the others passed over")
            << QByteArray(
                   R"({"type":"lane_snapshot","finals_shootoffs":[{"afterShot":10.0,"round":1,"score":10},3]})")
            << QByteArray(
                   R"({"seq":0,"session_id":null,"session_config":null,"phase":null,"shots":null,)"
                   R"("sighting_shots":null,"timer_state":null,"review_hold":null,"finals_standings":null,)"
                   R"("finals_shootoffs":[{"afterShot":10,"round":1,"score":10.0}]})");
        // A row that is an object but holds a bad score is not dropped: it makes the whole reading
        // throw.
        QTest::newRow("a shoot-off score as text")
            << QByteArray(R"({"type":"lane_snapshot","finals_shootoffs":[{"score":"10"}]})")
            << QByteArray("threw: score is not a number");
        // Compare seq 2.0 above, which passes: the fraction is refused, not the decimal form.
        QTest::newRow("a journal number with a fraction") << QByteArray(
            R"({"type":"lane_snapshot","seq":2.5})") << QByteArray("threw: seq is not a whole number");
        // A phase of the wrong type is passed over, but a session_id of the wrong type throws.
        QTest::newRow("a session that is not text")
            << QByteArray(R"({"type":"lane_snapshot","session_id":7})")
            << QByteArray("threw: session_id is not text");
    }

    void theTabletReadsByItsOwnRules()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, read);

        QCOMPARE(snapshotReadOf(message), read);
    }
};

// The moc output included below must follow the class, since Q_OBJECT is used in a .cpp.
TARVEX_TEST_GUILESS_MAIN(tst_LaneSnapshotMessage)
#include "tst_lane_snapshot_message.moc"
