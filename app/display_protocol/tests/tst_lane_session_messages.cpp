/*
 * Pins the exact JSON text of the lane session messages and what the tablet's readers make of it.
 * In the first table a writer's output is compared with a literal wire text, and that literal, not
 * the output, is then read back. The second table starts from hand-written messages and covers
 * missing, null, renamed and mistyped fields. Both go through one helper that parses the text,
 * picks a reader by its type and turns the result, an absent value or an exception into bytes.
 * Since bytes are compared, key order and number form count as much as values.
 */
#include "display_protocol/lane_session_messages.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

// dump() without an indent gives one line with no spaces, so the expected literals must be written
// just as tightly.
QByteArray sessionBytes(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

// An empty optional becomes JSON null, so a reader that finds nothing to use shows as "null",
// apart from one that throws.
Json orNull(const std::optional<Json>& value)
{
    return value ? *value : Json(nullptr);
}

// What the tablet reads of a message of this type, every field of it, or the refusal it throws.
QByteArray readOf(const QByteArray& wire)
{
    // The parse is inside the try as well, so malformed text would also come back as a "threw: "
    // result.
    try {
        const Json message = Json::parse(wire.toStdString());
        // A missing type gives an empty string, which matches no branch and ends at the stop
        // reader.
        const std::string type = message.value("type", "");
        if (type == "lane_config") {
            return sessionBytes(orNull(laneConfigFromJson(message)));
        }
        // Both types share one reader, which gets the whole message and so can still see from its
        // type that a shot is a sighter.
        if (type == "lane_shot" || type == "lane_sighting_shot") {
            return sessionBytes(orNull(laneShotFromJson(message)));
        }
        // This reader returns a plain struct, so it can refuse only by throwing. The fields are
        // copied by hand: one added to LanePhase is not compared until it is added here, and the
        // same holds for the timer below.
        if (type == "lane_phase") {
            const LanePhase phase = lanePhaseFromJson(message);
            return sessionBytes(Json { { "lane", phase.lane }, { "phase", phase.phase } });
        }
        if (type == "lane_timer") {
            const LaneTimer timer = laneTimerFromJson(message);
            return sessionBytes(Json { { "lane", timer.lane }, { "isPaused", timer.isPaused },
                { "elapsed", timer.elapsed }, { "phase", timer.phase } });
        }
        if (type == "lane_shot_void") {
            return sessionBytes(orNull(laneShotVoidPayload(message)));
        }
        if (type == "lane_shot_override") {
            return sessionBytes(orNull(laneShotOverridePayload(message)));
        }
        // No test of the type guards this reader: a row with a misspelt type would land here and
        // read as a stop.
        return sessionBytes(laneSessionStopPayload(message));
    } catch (const std::exception& e) {
        // The exception's own text is part of the result, so rewording a reader's error breaks the
        // rows that expect it.
        return QByteArrayLiteral("threw: ") + e.what();
    }
}

} // namespace

class tst_LaneSessionMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The writers run while this table is built, before any row is compared.
    void eachMessageReadsBackAsWritten_data()
    {
        // Each row must stream its values in this order and as QByteArray. A bare string literal
        // would be stored as a QString and not match the column, which is why the literals are
        // wrapped.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("read");

        // The configuration travels under "data" and is read back without its wrapper, so the lane
        // number is not in the result.
        const Json config { { "shooter", Json { { "name", "Ada" } } }, { "event", "AR10" } };
        QTest::newRow("lane_config")
            << sessionBytes(laneConfigToJson(2, config))
            << QByteArray(
                   R"({"type":"lane_config","lane":2,"data":{"shooter":{"name":"Ada"},"event":"AR10"}})")
            << QByteArray(R"({"shooter":{"name":"Ada"},"event":"AR10"})");
        // The journal closes a shot's text with its sequence number.
        QTest::newRow("lane_shot")
            << QByteArray::fromStdString(
                   laneShotOpening(3, R"({"x":1.5,"y":-2.0,"score":10.4})", false) + R"(,"seq":7})")
            << QByteArray(
                   R"({"type":"lane_shot","lane":3,"shot":{"x":1.5,"y":-2.0,"score":10.4},"isSighting":false,"seq":7})")
            << QByteArray(R"({"x":1.5,"y":-2.0,"score":10.4,"isSighting":false})");
        // laneShotOpening leaves the object open after isSighting, so the sequence number and the
        // closing brace must be added before the text can be parsed. On reading, isSighting moves
        // into the shot, while lane and seq are dropped.
        QTest::newRow("lane_shot, a sighter")
            << QByteArray::fromStdString(laneShotOpening(3, R"({"score":9.1})", true) + R"(,"seq":8})")
            << QByteArray(R"({"type":"lane_shot","lane":3,"shot":{"score":9.1},"isSighting":true,"seq":8})")
            << QByteArray(R"({"score":9.1,"isSighting":true})");
        QTest::newRow("lane_phase") << sessionBytes(lanePhaseToJson({ 2, QStringLiteral("SIGHTING") }))
                                    << QByteArray(R"({"type":"lane_phase","lane":2,"phase":"SIGHTING"})")
                                    << QByteArray(R"({"lane":2,"phase":"SIGHTING"})");
        QTest::newRow("lane_timer")
            << sessionBytes(laneTimerToJson({ 2, true, 95, QStringLiteral("MATCH") }))
            << QByteArray(R"({"type":"lane_timer","lane":2,"isPaused":true,"elapsed":95,"phase":"MATCH"})")
            << QByteArray(R"({"lane":2,"isPaused":true,"elapsed":95,"phase":"MATCH"})");
        // The index is written as shot_index but read as shotIndex. No after-shot is written, and
        // the reader still reports it, as null.
        QTest::newRow("lane_shot_void")
            << sessionBytes(laneShotVoidToJson({ 2, 4, true, QStringLiteral("violation") }))
            << QByteArray(
                   R"({"type":"lane_shot_void","lane":2,"shot_index":4,"sighting":true,"kind":"violation"})")
            << QByteArray(R"({"shotIndex":4,"sighting":true,"kind":"violation","afterShot":null})");
        // Unlike the void, the override keeps the name shot_index when it is read.
        QTest::newRow("lane_shot_override")
            << sessionBytes(laneShotOverrideToJson(2, 4, Json { { "score", 9.8 } }))
            << QByteArray(R"({"type":"lane_shot_override","lane":2,"shot_index":4,"new_shot":{"score":9.8}})")
            << QByteArray(R"({"shot_index":4,"new_shot":{"score":9.8}})");
        // The figures are spread beside type and lane instead of being nested as the configuration
        // is, and the reader gathers them up again.
        const Json figures { { "reason", "COMPLETE" }, { "totalScore", 104.5 }, { "totalShots", 10 } };
        QTest::newRow("lane_session_stop")
            << sessionBytes(laneSessionStopToJson(2, figures))
            << QByteArray(
                   R"({"type":"lane_session_stop","lane":2,"reason":"COMPLETE","totalScore":104.5,"totalShots":10})")
            << QByteArray(R"({"reason":"COMPLETE","totalScore":104.5,"totalShots":10})");
    }

    // The bytes are those the tablets replay from their cache and the fakes already speak; the tablet
    // reads every field that was written.
    void eachMessageReadsBackAsWritten()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, read);

        // A failed QCOMPARE leaves the function, so the reader is tried only once the written
        // bytes match. It gets the literal, so a writer and a reader that drift together are still
        // caught.
        QCOMPARE(written, wire);
        QCOMPARE(readOf(wire), read);
    }

    // The rows settle, field by field, whether odd input takes a default, reads as null or throws.
    void theTabletReadsByItsOwnRules_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("read");

        // The phase is put in upper case, and a missing lane reads as 0.
        QTest::newRow("a phase in lower case") << QByteArray(R"({"type":"lane_phase","phase":"sighting"})")
                                               << QByteArray(R"({"lane":0,"phase":"SIGHTING"})");
        QTest::newRow("a null phase is the match")
            << QByteArray(R"({"type":"lane_phase","lane":4,"phase":null})")
            << QByteArray(R"({"lane":4,"phase":"MATCH"})");
        // Null falls back to MATCH in the row above, but a value of the wrong type throws.
        QTest::newRow("a phase that is not text")
            << QByteArray(R"({"type":"lane_phase","phase":5})") << QByteArray("threw: phase is not text");
        // "paused" stands in when isPaused is missing. The clock is cut, not rounded: 95.7 gives
        // 95, where rounding would give 96.
        QTest::newRow("a timer's older paused flag")
            << QByteArray(R"({"type":"lane_timer","paused":true,"elapsed":95.7})")
            << QByteArray(R"({"lane":0,"isPaused":true,"elapsed":95,"phase":"MATCH"})");
        // Null counts as missing here: the flag becomes false and the clock 0.
        QTest::newRow("a timer with a null clock")
            << QByteArray(R"({"type":"lane_timer","isPaused":null,"elapsed":null})")
            << QByteArray(R"({"lane":0,"isPaused":false,"elapsed":0,"phase":"MATCH"})");
        QTest::newRow("a timer's clock as text") << QByteArray(R"({"type":"lane_timer","elapsed":"95"})")
                                                 << QByteArray("threw: elapsed is not a number");
        QTest::newRow("a timer's flag as text") << QByteArray(R"({"type":"lane_timer","isPaused":"yes"})")
                                                << QByteArray("threw: a flag is not true or false");
        // The index is cut too, 4.9 to 4. A missing sighting reads as false and a missing kind as
        // "violation". Round and score appear in the result because this message has them; the
        // next row, without them, shows neither key.
        QTest::newRow("a void by its other names")
            << QByteArray(
                   R"({"type":"lane_shot_void","shotIndex":4.9,"afterShot":12,"round":2,"score":10.1})")
            << QByteArray(
                   R"({"shotIndex":4,"sighting":false,"kind":"violation","afterShot":12,"round":2,"score":10.1})");
        QTest::newRow("a void's after_shot")
            << QByteArray(R"({"type":"lane_shot_void","shot_index":1,"after_shot":3})")
            << QByteArray(R"({"shotIndex":1,"sighting":false,"kind":"violation","afterShot":3})");
        QTest::newRow("a void naming no shot")
            << QByteArray(R"({"type":"lane_shot_void","shot_index":null})") << QByteArray("null");
        QTest::newRow("a void's index as text") << QByteArray(R"({"type":"lane_shot_void","shot_index":"4"})")
                                                << QByteArray("threw: shot_index is not a number");
        // The same text index that makes a void throw makes an override read as null.
        QTest::newRow("an override's index as text")
            << QByteArray(R"({"type":"lane_shot_override","shot_index":"4","new_shot":{}})")
            << QByteArray("null");
        // Without "data" the whole message is taken as the configuration, its type included.
        QTest::newRow("a configuration given flat")
            << QByteArray(R"({"type":"lane_config","shooter":"Ada"})")
            << QByteArray(R"({"type":"lane_config","shooter":"Ada"})");
        // "data" is present but is no object, so the reader gives null and does not fall back to
        // the flat form.
        QTest::newRow("a configuration with nothing in it")
            << QByteArray(R"({"type":"lane_config","data":[1]})") << QByteArray("null");
        QTest::newRow("a sighting shot by its type")
            << QByteArray(R"({"type":"lane_sighting_shot","shot":{"score":9.1}})")
            << QByteArray(R"({"score":9.1,"isSighting":true})");
        // A flat shot comes back untouched, with no isSighting added, while one under "shot" gets
        // the flag.
        QTest::newRow("a shot given flat") << QByteArray(R"({"type":"lane_shot","x":1,"y":2})")
                                           << QByteArray(R"({"type":"lane_shot","x":1,"y":2})");
        QTest::newRow("a shot message without a shot")
            << QByteArray(R"({"type":"lane_shot","shot":5})") << QByteArray("null");
        // The defaults keep their number types: the score is 0.0 and the count 0, which differ as
        // bytes.
        QTest::newRow("a stop without its figures")
            << QByteArray(R"({"type":"lane_session_stop"})")
            << QByteArray(R"({"reason":"STOPPED","totalScore":0.0,"totalShots":0})");
    }

    void theTabletReadsByItsOwnRules()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, read);

        QCOMPARE(readOf(message), read);
    }
};

// The class is declared in a .cpp, so the moc output has to be included after it or the code
// behind Q_OBJECT would not be linked.
TARVEX_TEST_GUILESS_MAIN(tst_LaneSessionMessages)
#include "tst_lane_session_messages.moc"
