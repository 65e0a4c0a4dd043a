/*
 * Pins the JSON of the lane finals messages and what the lane is handed for each. The first table
 * runs each writer, compares its bytes with the expected wire text, then parses that text and
 * passes it through the payload function its type selects. The second starts from hand-written
 * messages and shows that values pass through unconverted, with null or an empty list standing in
 * for certain missing keys. In both, the payload no longer has the type and lane of the message.
 */
#include "display_protocol/lane_finals_messages.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

QByteArray finalsBytes(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

// What the tablet's lane is handed for a message of this type.
Json payloadOf(const QString& type, const Json& message)
{
    if (type == QLatin1String("lane_position")) {
        return lanePositionPayload(message);
    }
    if (type == QLatin1String("lane_finals_timer")) {
        return laneFinalsTimerPayload(message);
    }
    if (type == QLatin1String("lane_finals_standings")) {
        return laneFinalsStandingsPayload(message);
    }
    if (type == QLatin1String("lane_shot_rejected")) {
        return laneShotRejectedPayload(message);
    }
    if (type == QLatin1String("lane_review_hold")) {
        return laneReviewHoldPayload(message);
    }
    // Reached by lane_review_resolved and by any type not tested above, so a new message needs its
    // own branch before this line.
    return laneReviewResolvedPayload(message);
}

QString typeOf(const QByteArray& wire)
{
    // at() throws when there is no type, so each row has to carry one even when its other fields
    // are left out.
    return QString::fromStdString(Json::parse(wire.toStdString()).at("type").get<std::string>());
}

} // namespace

class tst_LaneFinalsMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachMessageReachesTheLaneAsWritten_data()
    {
        QTest::addColumn<Json>("written");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("payload");

        // The two gaps are optional, and one without a value leaves its key out of the bytes
        // instead of writing null.
        QTest::newRow("lane_position")
            << lanePositionToJson({ 3, 2, 8, std::nullopt, std::nullopt })
            << QByteArray(R"({"type":"lane_position","lane":3,"rank":2,"totalShooters":8})")
            << QByteArray(R"({"rank":2,"totalShooters":8})");
        QTest::newRow("lane_position with its gaps")
            << lanePositionToJson({ 3, 2, 8, 0.5, 1.5 })
            << QByteArray(
                   R"({"type":"lane_position","lane":3,"rank":2,"totalShooters":8,"gapNext":0.5,"gapLeader":1.5})")
            << QByteArray(R"({"rank":2,"totalShooters":8,"gapNext":0.5,"gapLeader":1.5})");
        QTest::newRow("lane_finals_timer")
            << laneFinalsTimerToJson({ 4, 75, QStringLiteral("Series 1") })
            << QByteArray(R"({"type":"lane_finals_timer","lane":4,"remaining":75,"label":"Series 1"})")
            << QByteArray(R"({"remaining":75,"label":"Series 1"})");
        // The table has no lane at its top; the writer puts type and lane in front of its keys.
        // The lane inside an entry belongs to the standings and must survive into the payload,
        // where the outer one is dropped.
        const Json table { { "betweenSeries", true },
            { "entries", Json::array({ Json { { "lane", 4 }, { "rank", 1 } } }) } };
        QTest::newRow("lane_finals_standings")
            << laneFinalsStandingsToJson(4, table)
            << QByteArray(R"({"type":"lane_finals_standings","lane":4,"betweenSeries":true,)"
                          R"("entries":[{"lane":4,"rank":1}]})")
            << QByteArray(R"({"betweenSeries":true,"entries":[{"lane":4,"rank":1}]})");
        // The dash is not ASCII. dump() writes it as UTF-8 bytes without escaping it, so the
        // expected literal has to be compiled as UTF-8 too.
        QTest::newRow("lane_shot_rejected")
            << laneShotRejectedToJson({ 5, QStringLiteral("AFTER STOP — not scored") })
            << QByteArray(R"({"type":"lane_shot_rejected","lane":5,"reason":"AFTER STOP — not scored"})")
            << QByteArray(R"({"reason":"AFTER STOP — not scored"})");
        QTest::newRow("lane_review_hold")
            << laneReviewHoldToJson({ 6, 12, true })
            << QByteArray(R"({"type":"lane_review_hold","lane":6,"shotNum":12,"isSighting":true})")
            << QByteArray(R"({"shotNum":12,"isSighting":true})");
        QTest::newRow("lane_review_resolved")
            << laneReviewResolvedToJson({ 6, 12, QStringLiteral("keep") })
            << QByteArray(R"({"type":"lane_review_resolved","lane":6,"shotNum":12,"decision":"keep"})")
            << QByteArray(R"({"shotNum":12,"decision":"keep"})");
    }

    // The bytes are those the tablets and the fakes already speak; the lane is handed every field the
    // message carries for it.
    void eachMessageReachesTheLaneAsWritten()
    {
        QFETCH(Json, written);
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, payload);

        QCOMPARE(finalsBytes(written), wire);
        // The payload function is chosen from the type in the wire text, and the payload is made
        // from that parsed text, not from the Json the writer built.
        QCOMPARE(finalsBytes(payloadOf(typeOf(wire), Json::parse(wire.toStdString()))), payload);
    }

    void theLaneTakesTheValuesAsTheyCame_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("payload");

        // Both keys are still there, with null as their value, so a missing field does not shorten
        // this payload.
        QTest::newRow("a timer without its fields") << QByteArray(R"({"type":"lane_finals_timer","lane":4})")
                                                    << QByteArray(R"({"remaining":null,"label":null})");
        // 75.9 is not cut to 75. The message names no lane and is still read, since the payload
        // does not need one.
        QTest::newRow("a timer's fraction kept")
            << QByteArray(R"({"type":"lane_finals_timer","remaining":75.9,"label":"Break"})")
            << QByteArray(R"({"remaining":75.9,"label":"Break"})");
        // A missing list becomes [], while a missing betweenSeries becomes null.
        QTest::newRow("standings without entries")
            << QByteArray(R"({"type":"lane_finals_standings","lane":4})")
            << QByteArray(R"({"betweenSeries":null,"entries":[]})");
        // The empty list stands in only for a missing key. An explicit null stays null, so whoever
        // takes the payload can meet either.
        QTest::newRow("standings with null entries")
            << QByteArray(R"({"type":"lane_finals_standings","entries":null})")
            << QByteArray(R"({"betweenSeries":null,"entries":null})");
        // The text "2" is not turned into a number, and the missing totalShooters becomes null. A
        // gap has a key only if the message had it: gapNext stays as null and gapLeader is absent.
        QTest::newRow("a position's null gap kept")
            << QByteArray(R"({"type":"lane_position","rank":"2","gapNext":null})")
            << QByteArray(R"({"rank":"2","totalShooters":null,"gapNext":null})");
        QTest::newRow("a hold without its shot") << QByteArray(R"({"type":"lane_review_hold"})")
                                                 << QByteArray(R"({"shotNum":null,"isSighting":null})");
    }

    void theLaneTakesTheValuesAsTheyCame()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, payload);

        QCOMPARE(finalsBytes(payloadOf(typeOf(message), Json::parse(message.toStdString()))), payload);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_LaneFinalsMessages)
#include "tst_lane_finals_messages.moc"
