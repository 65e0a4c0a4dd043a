/*
 * Checks how a text line turns into a relay message, how a message is written back as a map or a
 * line, and how a session configuration travels inside one. The two parsing tests are table
 * driven: a slot ending in _data fills rows, and Qt runs the slot of the same name once per row.
 * The other tests build messages in memory and compare key order, wire names and the defaults that
 * come out when a message carries no data.
 */
#include "target/relay_message.h"
#include "target/session_config_message.h"
#include "tests/support/log_capture.h"

#include <QDateTime>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;

namespace
{

// Keys come in the object's own iteration order, so a comparison with a fixed list also pins the
// order in which fields are written.
QStringList relayKeys(const Json& object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    return keys;
}

} // namespace

class tst_RelayMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesLinesWithAndWithoutTheMark_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lane");
        QTest::newRow("marked") << R"(>{"type":"DISPLAY_PING","lane":3})" << int(RelayMessageType::displayPing) << 3;
        // Without the leading > and with blanks on both sides, the line must still give the same
        // type and lane as the row above.
        QTest::newRow("unmarked") << R"(  {"type":"DISPLAY_PING","lane":3}  )" << int(RelayMessageType::displayPing) << 3;
        QTest::newRow("lower case") << R"({"type":"phase_change"})" << int(RelayMessageType::phaseChange) << 0;
        // A name that isn't known still gives a message, and its lane survives; a missing lane, as
        // in the row above, reads as 0.
        QTest::newRow("unknown name") << R"({"type":"WHATEVER","lane":2})" << int(RelayMessageType::unknown) << 2;
        QTest::newRow("no type") << R"({"lane":1})" << int(RelayMessageType::unknown) << 1;
    }
    void parsesLinesWithAndWithoutTheMark()
    {
        QFETCH(QString, line);
        QFETCH(int, type);
        QFETCH(int, lane);
        // The lines carry no timestamp, so the parser has to supply one. Reading the clock first
        // gives a lower bound that holds even within the same millisecond.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const auto message = parseRelayMessage(line);
        QVERIFY(message);
        QCOMPARE(int(message->type), type);
        QCOMPARE(message->lane, lane);
        QVERIFY(message->data.is_object() && message->data.empty());
        QVERIFY(message->timestamp >= before);
        QVERIFY(!message->msgId);
    }

    void brokenLinesGiveNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("logged");
        // Text that isn't an object is dropped silently, while a broken object or a field of the
        // wrong type also leaves a parse error in the log.
        QTest::newRow("not an object") << "ECHO" << false;
        QTest::newRow("truncated") << R"({"type":"SHOT")" << true;
        QTest::newRow("lane as text") << R"({"type":"SHOT","lane":"3"})" << true;
        QTest::newRow("data as list") << R"({"type":"SHOT","data":[1]})" << true;
    }
    void brokenLinesGiveNothing()
    {
        QFETCH(QString, line);
        QFETCH(bool, logged);
        // The capture has to exist before the parse, or the error logged during it would be
        // missed.
        tarvex::test::LogCapture log;
        QVERIFY(!parseRelayMessage(line));
        QCOMPARE(log.contains(QStringLiteral("[RelayMessage] Parse error: ")), logged);
    }

    void mapFormKeysAndTimestamps()
    {
        RelayMessage message;
        message.type = RelayMessageType::sessionStart;
        message.lane = 4;
        message.data = Json { { "phase", "MATCH" } };
        const Json map = message.toMap();
        // The msgId key is absent until an id is set; once set, it comes last.
        QCOMPARE(relayKeys(map), QStringList({ "type", "lane", "data", "timestamp" }));
        QCOMPARE(map["type"].get<std::string>(), std::string("SESSION_START"));
        QVERIFY(map["timestamp"].get<qint64>() > 0);
        const Json withId = message.withMsgId(QStringLiteral("msg_1_1")).toMap();
        QCOMPARE(relayKeys(withId).last(), QStringLiteral("msgId"));
        // A written line is the > mark, the JSON object and one newline.
        QVERIFY(message.toLine().startsWith(">{\"type\":\"SESSION_START\""));
        QVERIFY(message.toLine().endsWith("}\n"));
        RelayMessage unknown;
        QCOMPARE(unknown.toMap()["type"].get<std::string>(), std::string("UNKNOWN"));
    }

    void onlyTheSixCommandsAskForAnAck()
    {
        int acked = 0;
        // The loop relies on unknown being the last enumerator and on the values running from 0
        // without gaps. A type added after unknown would not be counted.
        for (int i = 0; i <= int(RelayMessageType::unknown); ++i) {
            acked += relayTypeNeedsAck(static_cast<RelayMessageType>(i)) ? 1 : 0;
        }
        QCOMPARE(acked, 6);
        QVERIFY(!relayTypeNeedsAck(RelayMessageType::sessionConfig));
        QVERIFY(relayTypeNeedsAck(RelayMessageType::zeroReviewResolved));
        QCOMPARE(relayWireName(RelayMessageType::shotOverride), QStringLiteral("SHOT_OVERRIDE"));
        RelayMessageIds ids;
        // Only the suffix is compared: a new RelayMessageIds starts at 1 and counts up per call.
        QVERIFY(ids.nextMessageId().endsWith(QStringLiteral("_1")));
        QVERIFY(ids.nextMessageId().endsWith(QStringLiteral("_2")));
    }

    void sessionConfigWritesOnlyWhatTheShooterHas()
    {
        SessionConfigMessage config;
        config.shooter.id = QStringLiteral("p1");
        config.shooter.name = QStringLiteral("Anna");
        config.relayNumber = 2;
        const Json data = config.toData();
        QCOMPARE(relayKeys(data), QStringList({ "shooter", "event", "session", "isCompetition", "relayNumber",
                                      "isNationalRules", "useDecimalScoringForAR" }));
        // The club was not set, so its key is left out rather than written empty.
        QVERIFY(!data["shooter"].contains("club"));
        const auto read = parseSessionConfig(config.toRelayMessage(3));
        QVERIFY(read);
        QCOMPARE(read->shooter.name, QStringLiteral("Anna"));
        // With the type set but no data, parsing still succeeds and fills in match60, 60 shots and
        // the name Unknown. Changing just the type makes the same message give nothing.
        RelayMessage bare;
        bare.type = RelayMessageType::sessionConfig;
        const auto defaults = parseSessionConfig(bare);
        QVERIFY(defaults);
        QCOMPARE(defaults->session.type, QStringLiteral("match60"));
        QCOMPARE(defaults->session.totalShots, 60);
        QCOMPARE(defaults->shooter.name, QStringLiteral("Unknown"));
        bare.type = RelayMessageType::sessionStart;
        QVERIFY(!parseSessionConfig(bare));
    }
};

TARVEX_TEST_MAIN(tst_RelayMessage)
#include "tst_relay_message.moc"
