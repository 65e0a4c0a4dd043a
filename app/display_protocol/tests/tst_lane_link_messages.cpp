/*
 * Checks the messages of the link between a lane's tablet and the controller, as written and as
 * read by the receiving end. In the first table a writer's bytes must equal the expected wire
 * text, and reading that text and writing it again must give the same bytes. In the second, each
 * row reads a hand-written message and expects either the rewritten JSON or the text of the
 * exception thrown. Readers are tested through their writers, so what they made of a message is
 * judged by the JSON that comes back out.
 */
#include "display_protocol/lane_link_messages.h"

#include <QTest>

#include <functional>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

// Reads a message as its receiving end does and writes what it read back out.
using Reread = std::function<Json(const Json&)>;
// Lets the function type travel in a QVariant, which addColumn and QFETCH rely on. The macro has
// to stand at global scope, before the type is first used as a column.
Q_DECLARE_METATYPE(Reread)

namespace
{

QByteArray bytesOf(const Json& message)
{
    return QByteArray::fromStdString(message.dump());
}

// What a reader made of a message, or the refusal it threw.
QByteArray outcome(const std::function<Json()>& read)
{
    // A refusal becomes text, so one QByteArray column can expect either JSON or an exception.
    // what() is compared in full, so rewording an exception breaks the rows that expect it.
    try {
        return bytesOf(read());
    } catch (const std::exception& e) {
        return QByteArrayLiteral("threw: ") + e.what();
    }
}

// Called inside a row's lambda, so a text that does not parse is caught by outcome and fails its
// own row, not the building of the table.
Json parsed(const char* text)
{
    return Json::parse(text);
}

} // namespace

class tst_LaneLinkMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // reread is the reader followed by the writer. A field the reader loses changes the bytes, so
    // the structs need no comparison of their own.
    void eachMessageReadsBackAsWritten_data()
    {
        QTest::addColumn<Json>("written");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<Reread>("reread");

        // The struct holds lane, tablet id, client version and the seq to resume from; the role is
        // added by the writer.
        QTest::newRow("hello") << laneHelloToJson(
            { 3, QStringLiteral("tab-1"), QStringLiteral("1.0.1+3"), 17 })
                               << QByteArray(
                                      R"({"type":"hello","role":"laneDisplay","lane":3,"tablet_id":"tab-1",)"
                                      R"("client_version":"1.0.1+3","resume_from_seq":17})")
                               << Reread([](const Json& m) { return laneHelloToJson(laneHelloFromJson(m)); });
        QTest::newRow("role_assigned")
            << laneRoleAssignedToJson({ 3, QStringLiteral("s-9"), 42 })
            << QByteArray(R"({"type":"role_assigned","lane":3,"session_id":"s-9","current_seq":42})")
            << Reread([](const Json& m) { return laneRoleAssignedToJson(laneRoleAssignedFromJson(m)); });
        QTest::newRow("sync_check") << laneSyncCheckToJson({ 3, 42 })
                                    << QByteArray(R"({"type":"sync_check","lane":3,"current_seq":42})")
                                    << Reread([](const Json& m) {
                                           return laneSyncCheckToJson(laneSyncCheckFromJson(m));
                                       });
        QTest::newRow("sync_ack") << laneSyncAckToJson({ 3, 41 })
                                  << QByteArray(R"({"type":"sync_ack","lane":3,"seq":41})")
                                  << Reread([](const Json& m) {
                                         return laneSyncAckToJson(laneSyncAckFromJson(m));
                                     });
        QTest::newRow("resume_request")
            << laneResumeRequestToJson({ 40 }) << QByteArray(R"({"type":"resume_request","from_seq":40})")
            << Reread([](const Json& m) { return laneResumeRequestToJson(laneResumeRequestFromJson(m)); });
        QTest::newRow("sync_request_self")
            << laneSyncRequestSelfToJson({ 3 }) << QByteArray(R"({"type":"sync_request_self","lane":3})")
            << Reread(
                   [](const Json& m) { return laneSyncRequestSelfToJson(laneSyncRequestSelfFromJson(m)); });
        // isTestShot is not among the values given; the writer adds it. The reader gets 7 as the
        // tablet's own lane, and since 3 must come back, the lane in the message wins over it.
        QTest::newRow("test_shot") << laneTestShotToJson({ 3, 0.0, 0.0, 10, 10.9, 5000 })
                                   << QByteArray(R"({"type":"test_shot","lane":3,"x":0.0,"y":0.0,"score":10,)"
                                                 R"("decimalScore":10.9,"isTestShot":true,"ttl_ms":5000})")
                                   << Reread([](const Json& m) {
                                          return laneTestShotToJson(laneTestShotFromJson(m, 7));
                                      });
        // A time of 0 is a real value and must come back as 0, since a missing time reads as -1.
        QTest::newRow("test_ack") << laneTestAckToJson({ 3, 0 })
                                  << QByteArray(R"({"type":"test_ack","lane":3,"rendered_at_ms":0})")
                                  << Reread([](const Json& m) {
                                         return laneTestAckToJson(laneTestAckFromJson(m));
                                     });
        // The 3 handed to the reader is the tablet's present lane, used only when the message
        // names none; here 5 must come back.
        QTest::newRow("reassign_lane")
            << laneReassignToJson({ 5 }) << QByteArray(R"({"type":"reassign_lane","new_lane":5})")
            << Reread([](const Json& m) { return laneReassignToJson(laneReassignFromJson(m, 3)); });
        QTest::newRow("kick") << laneKickToJson({ QStringLiteral("kicked by admin") })
                              << QByteArray(R"({"type":"kick","reason":"kicked by admin"})")
                              << Reread([](const Json& m) { return laneKickToJson(laneKickFromJson(m)); });
        QTest::newRow("error naming its lane")
            << linkRefusalToJson({ QStringLiteral("unknown_lane"), 300 })
            << QByteArray(R"({"type":"error","code":"unknown_lane","lane":300})")
            << Reread([](const Json& m) { return linkRefusalToJson(linkRefusalFromJson(m)); });
        // Without a lane the key is left out, not written as null, and reading has to keep it
        // absent.
        QTest::newRow("error alone") << linkRefusalToJson({ QStringLiteral("capacity_full"), std::nullopt })
                                     << QByteArray(R"({"type":"error","code":"capacity_full"})")
                                     << Reread([](const Json& m) {
                                            return linkRefusalToJson(linkRefusalFromJson(m));
                                        });
        // A ping carries nothing but its type, so there is nothing to read and the lambda ignores
        // its argument; pong is the same.
        QTest::newRow("ping") << linkPingToJson() << QByteArray(R"({"type":"ping"})")
                              << Reread([](const Json&) { return linkPingToJson(); });
        QTest::newRow("pong") << linkPongToJson() << QByteArray(R"({"type":"pong"})")
                              << Reread([](const Json&) { return linkPongToJson(); });
    }

    // The bytes are those the peers and the fakes already speak; what the other end reads of them is
    // all that was written.
    void eachMessageReadsBackAsWritten()
    {
        QFETCH(Json, written);
        QFETCH(QByteArray, wire);
        QFETCH(Reread, reread);

        QCOMPARE(bytesOf(written), wire);
        // The reader gets the expected text parsed anew, not the Json the writer built, so the
        // values have passed through text as they do on the link.
        QCOMPARE(bytesOf(reread(Json::parse(wire.toStdString()))), wire);
    }

    // Each lambda holds its own message and ignores its argument. expected is the message as
    // written back after reading, so defaults the reader filled in appear there as if they had
    // been sent.
    void eachEndReadsByItsOwnRules_data()
    {
        QTest::addColumn<Reread>("read");
        QTest::addColumn<QByteArray>("expected");

        // The tablet takes a whole number written with a fraction of zero, and a null as no value.
        QTest::newRow("role_assigned, seq as 42.0") << Reread([](const Json&) {
            return laneRoleAssignedToJson(laneRoleAssignedFromJson(
                parsed(R"({"type":"role_assigned","lane":2,"session_id":null,"current_seq":42.0})")));
        }) << QByteArray(R"({"type":"role_assigned","lane":2,"session_id":"","current_seq":42})");
        QTest::newRow("sync_check, seq with a fraction") << Reread([](const Json&) {
            // A fraction other than zero is refused, not cut: 4.5 does not become 4.
            return laneSyncCheckToJson(
                laneSyncCheckFromJson(parsed(R"({"type":"sync_check","current_seq":4.5})")));
        }) << QByteArray("threw: current_seq is not a whole number");
        // The 7 is the tablet's own lane, so a reassignment that names no lane leaves the tablet
        // where it is.
        QTest::newRow("reassign without a lane keeps the tablet's") << Reread([](const Json&) {
            return laneReassignToJson(laneReassignFromJson(parsed(R"({"type":"reassign_lane"})"), 7));
        }) << QByteArray(R"({"type":"reassign_lane","new_lane":7})");
        // The fallback covers only a missing lane. A lane of -1 is there but below the range, so
        // it throws and 7 is not used.
        QTest::newRow("reassign to a negative lane") << Reread([](const Json&) {
            return laneReassignToJson(
                laneReassignFromJson(parsed(R"({"type":"reassign_lane","new_lane":-1})"), 7));
        }) << QByteArray("threw: new_lane is out of range");
        // A missing reason reads as "kicked", so the reason is not empty here.
        QTest::newRow("kick without a reason") << Reread([](const Json&) {
            return laneKickToJson(laneKickFromJson(parsed(R"({"type":"kick"})")));
        }) << QByteArray(R"({"type":"kick","reason":"kicked"})");
        // Unlike the kick's missing reason, a code of the wrong type gets no default: the number 7
        // is neither accepted nor turned into "7".
        QTest::newRow("error with a code that is not text") << Reread([](const Json&) {
            return linkRefusalToJson(linkRefusalFromJson(parsed(R"({"type":"error","code":7})")));
        }) << QByteArray("threw: code is not text");

        QTest::newRow("test_shot without its fields, on the tablet's own lane")
            << Reread([](const Json&) {
                   // This reader is lenient: nothing throws, and the text "x" in decimalScore
                   // counts as no value and gives 10.0. The lane comes from the 7 passed in, and
                   // the other fields get the defaults seen in the expected text.
                   return laneTestShotToJson(
                       laneTestShotFromJson(parsed(R"({"type":"test_shot","decimalScore":"x"})"), 7));
               })
            << QByteArray(R"({"type":"test_shot","lane":7,"x":0.0,"y":0.0,"score":10,"decimalScore":10.0,)"
                          R"("isTestShot":true,"ttl_ms":5000})");

        // The controller takes only integers from a tablet.
        QTest::newRow("hello without a lane")
            << Reread([](const Json&) {
                   // A missing lane does not throw but reads as -1, so the caller has to turn that
                   // value away itself. The missing tablet id leaves no key when written back,
                   // while the missing version comes back as an empty text.
                   return laneHelloToJson(
                       laneHelloFromJson(parsed(R"({"type":"hello","role":"laneDisplay"})")));
               })
            << QByteArray(
                   R"({"type":"hello","role":"laneDisplay","lane":-1,"client_version":"","resume_from_seq":0})");
        // A wrong type is treated more strictly than a missing field: the text "3" throws, where
        // no lane at all reads as -1.
        QTest::newRow("hello with the lane as text") << Reread([](const Json&) {
            return laneHelloToJson(laneHelloFromJson(parsed(R"({"type":"hello","lane":"3"})")));
        }) << QByteArray("threw: lane is not an integer");
        // A null id is refused although a missing one is accepted, as the first hello row shows.
        QTest::newRow("hello with a null id") << Reread([](const Json&) {
            return laneHelloToJson(
                laneHelloFromJson(parsed(R"({"type":"hello","lane":3,"tablet_id":null})")));
        }) << QByteArray("threw: tablet_id is not text");
        // 4.0 is refused although it is whole, while the tablet's reader above takes 42.0 as 42.
        QTest::newRow("resume_request from 4.0") << Reread([](const Json&) {
            return laneResumeRequestToJson(
                laneResumeRequestFromJson(parsed(R"({"type":"resume_request","from_seq":4.0})")));
        }) << QByteArray("threw: from_seq is not an integer");
        // 18446744073709551615 is the largest unsigned 64-bit number. The reader holds it to the
        // largest signed one, 9223372036854775807, where a plain cast would turn it into -1.
        QTest::newRow("resume_request past the signed range") << Reread([](const Json&) {
            return laneResumeRequestToJson(laneResumeRequestFromJson(
                parsed(R"({"type":"resume_request","from_seq":18446744073709551615})")));
        }) << QByteArray(R"({"type":"resume_request","from_seq":9223372036854775807})");
        // An unreadable seq does not throw. The ack is still read with its lane, and the seq comes
        // back as null, so the caller can tell it from a seq of 0.
        QTest::newRow("sync_ack with the seq as text") << Reread([](const Json&) {
            return laneSyncAckToJson(
                laneSyncAckFromJson(parsed(R"({"type":"sync_ack","lane":3,"seq":"41"})")));
        }) << QByteArray(R"({"type":"sync_ack","lane":3,"seq":null})");
        QTest::newRow("test_ack without its time") << Reread([](const Json&) {
            return laneTestAckToJson(laneTestAckFromJson(parsed(R"({"type":"test_ack","lane":3})")));
        }) << QByteArray(R"({"type":"test_ack","lane":3,"rendered_at_ms":-1})");
    }

    void eachEndReadsByItsOwnRules()
    {
        QFETCH(Reread, read);
        QFETCH(QByteArray, expected);

        // The lambda passed to outcome makes the call, so an exception from the reader is thrown
        // inside its try block. The empty Json only fills the parameter that these rows ignore.
        QCOMPARE(outcome([&read] { return read(Json()); }), expected);
    }
};

// The moc output is included after the class because the Q_OBJECT class exists only in this .cpp.
TARVEX_TEST_GUILESS_MAIN(tst_LaneLinkMessages)
#include "tst_lane_link_messages.moc"
