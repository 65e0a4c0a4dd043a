/*
 * Feeds raw byte chunks to a ConnectionHandler that has no socket and checks what comes out: the
 * message lines, the dispatched names, echoes and shots, and what stays in the receive buffer. A
 * text takes one of two routes, parsed whole when it is one object, otherwise cut out of the
 * buffer, and the two routes word their lines and sort some replies differently. Receiver ties the
 * handler to a LinkRecorder and collects the dispatches, and most tests build one, call feed once
 * and compare. The remaining tests call the helpers directly: comma repair, reply parsing, number
 * text and the check for a possible whole object.
 */
#include "link_recorder.h"

#include "platform/app_logger.h"
#include "target/connection_handler.h"
#include "target/device_detection.h"
#include "target/message_framing.h"
#include "target/reply_parser.h"
#include "target/reply_text.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_home.h"

#include <QTest>

#include <limits>

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <random>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::Json;
using tarvex::target::test::fastTiming;
using tarvex::target::test::LinkRecorder;

namespace
{

using Chunks = QList<QByteArray>;

// Builds the pair of raw lines expected ahead of a chunk's other lines. The second has [T] where
// the real line has a clock time, which is the form the tests get from the recorder's timeless().
QStringList received(const QByteArray& chunk)
{
    const QString text = QString::fromUtf8(chunk);
    return { QStringLiteral(">> RECEIVED: ") + text, QStringLiteral("<< RECEIVED [T]: ") + text };
}

// A handler that is not connected: the receive path runs the same without a socket.
struct Receiver {
    // The order of these members matters. The constructor passes the recorder's callbacks and a
    // pointer to detection into handler, so both must exist before it, and since members are
    // destroyed in reverse, both also outlive it.
    tarvex::test::TestHome home;
    DeviceDetection detection;
    LinkRecorder recorder;
    ConnectionHandler handler;
    QStringList dispatches;

    // The connections capture this, so a Receiver has to stay where it was built. Names and echoes
    // are appended as their signals fire, while shots come through the recorder and are added in
    // feed.
    Receiver()
        : handler(recorder.callbacks(), services(), fastTiming())
    {
        QObject::connect(&handler, &ConnectionHandler::targetNameChanged, &handler,
            [this](const QString& name) { dispatches.append(QStringLiteral("name ") + name); });
        QObject::connect(
            &handler, &ConnectionHandler::deviceInfoChanged, &handler, [this](DeviceInfoPtr info) {
                // A null info is not an echo, so it leaves no entry in dispatches.
                if (info) {
                    dispatches.append(QStringLiteral("echo"));
                }
            });
    }

    // Runs inside the constructor's initializer list, before handler exists, so it may touch only
    // members declared ahead of handler. The shot delivery test calls it again for a second
    // handler, which then shares this detection.
    ConnectionServices services()
    {
        ConnectionServices services;
        services.detection = &detection;
        return services;
    }

    // Call it once per Receiver. The loop at the end walks all recorded shots, so a second call
    // would list the shots of the first one again.
    void feed(const Chunks& chunks)
    {
        for (const QByteArray& chunk : chunks) {
            handler.handleReceivedBytes(chunk);
        }
        // Shots are handed over after the chunk, on the event loop.
        tarvex::test::spinFor(20);
        // Shots are added after the names and echoes of all chunks, so dispatches does not show
        // how shots and names were interleaved; the message lines do.
        for (const auto& shot : std::as_const(recorder.shots)) {
            dispatches.append(QStringLiteral("shot ") + QString::number(shot.decimalScore, 'f', 1));
        }
    }
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// QFETCH reads that row's columns by name and type.
class tst_MessageFraming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The repair joins two commas, with or without a blank between them, in a single pass. In
    // 1,,,2 the first two become one and the third is not looked at again together with it, so
    // 1,,2 is left.
    void repairsDoubledCommas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("repaired");
        QTest::newRow("comma blank comma")
            << QStringLiteral(R"({"a":1, ,"b":2})") << QStringLiteral(R"({"a":1,"b":2})");
        QTest::newRow("two commas") << QStringLiteral(R"({"a":1,,"b":2})")
                                    << QStringLiteral(R"({"a":1,"b":2})");
        QTest::newRow("three commas keep one doubled") << QStringLiteral("1,,,2") << QStringLiteral("1,,2");
        QTest::newRow("single comma untouched") << QStringLiteral("1, 2") << QStringLiteral("1, 2");
    }

    void repairsDoubledCommas()
    {
        QFETCH(QString, text);
        QFETCH(QString, repaired);
        QCOMPARE(repairDoubledCommas(text.toUtf8()), repaired.toUtf8());
    }

    // The largest double is about 1.8e308, so 1e999, -2e400 and 5e310 do not fit and become
    // infinities with their sign kept, inside an array too. The quoted 1e999 must stay text, and
    // 1e-999 is too small for a double and becomes 0.
    void keepsOverflowingNumbersAsInfinities()
    {
        const Json parsed
            = parseReply(QStringLiteral(R"({"x":1e999,"y":-2e400,"t":"1e999","z":1e-999,"n":[5e310]})"));
        QVERIFY(parsed.is_object());
        QVERIFY(std::isinf(parsed["x"].get<double>()) && parsed["x"].get<double>() > 0);
        QVERIFY(std::isinf(parsed["y"].get<double>()) && parsed["y"].get<double>() < 0);
        QCOMPARE(parsed["t"].get<std::string>(), std::string("1e999"));
        QCOMPARE(parsed["z"].get<double>(), 0.0);
        QVERIFY(std::isinf(parsed["n"][0].get<double>()));

        QString error;
        // Accepting numbers that are too large must not make the parser lenient about structure:
        // an object cut off after a comma is still discarded with an error text, and so are two
        // objects in a row.
        QVERIFY(parseReply(QStringLiteral(R"({"x":1e999,)"), &error).is_discarded());
        QVERIFY(!error.isEmpty());
        QVERIFY(parseReply(QStringLiteral(R"({"a":1}{"b":2})")).is_discarded());
    }

    // The columns are the chunks to feed, the exact message lines in order, the dispatches as feed
    // collects them, and the buffer's content after the last chunk.
    void dispatchesChunksAsTheyArrive_data()
    {
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("dispatches");
        QTest::addColumn<QString>("bufferAfter");

        {
            // The report's y is negated for the shot, so 2.0 becomes -2.0, and the distance is
            // sqrt(1 + 4) = 2.236, shown as 2.24. The score is the decimalScore that was sent, not
            // one worked out from the distance.
            const QByteArray chunk
                = "{\"NAME\":\"T1\"}\n{\"x\":1.0,\"y\":2.0,\"score\":9,\"decimalScore\":9.5}\n";
            // Each whole line of a read is taken as a read of its own.
            QTest::newRow("two lines in one chunk")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"NAME\": \"T1\"\n}"),
                           QStringLiteral(">> TARGET NAME: T1"), QStringLiteral(R"(>> PARSED: {"NAME":"T1"})"),
                           QStringLiteral(">> RECEIVED JSON: {\n  \"x\": 1.0,\n  \"y\": 2.0,\n  \"score\": 9,\n"
                                          "  \"decimalScore\": 9.5\n}"),
                           QStringLiteral(">> PROCESSING SHOT: x=1.0, y=2.0"),
                           QStringLiteral(">> SHOT DETECTED: Score=9.5 | x=1.0, y=-2.0 | distance=2.24") })
                << QStringList { QStringLiteral("name T1"), QStringLiteral("shot 9.5") } << QString();
        }
        {
            // Neither half is an object, so the joined text is cut from the buffer, a route that
            // writes no RECEIVED JSON line. The cut ends at the closing brace, which leaves the
            // newline in the buffer. The distance is sqrt(1.44 + 0.64) = 1.44.
            const QByteArray first = "{\"x\":1.2,\"y\":-0.8,\"sc";
            const QByteArray second = "ore\":10,\"decimalScore\":10.4,\"isInnerTen\":false}\n";
            QTest::newRow("one object split over two reads")
                << Chunks { first, second }
                << (received(first) + received(second)
                       + QStringList { QStringLiteral(">> PROCESSING SHOT: x=1.2, y=-0.8"),
                           QStringLiteral(">> SHOT DETECTED: Score=10.4 | x=1.2, y=0.8 | distance=1.44") })
                << QStringList { QStringLiteral("shot 10.4") } << QStringLiteral("\n");
        }
        {
            // The whole chunk in the middle is handled without passing through the buffer. Were it
            // appended there, it would stand between the two pieces and they could not join to
            // {"x":1.0,"y":2.0}. With no score in the report, 10.1 is worked out from the
            // position.
            const QByteArray first = "{\"x\":1.0,";
            const QByteArray whole = "{\"NAME\":\"W\"}";
            const QByteArray last = "\"y\":2.0}";
            QTest::newRow("a partial object waits while whole chunks pass")
                << Chunks { first, whole, last }
                << (received(first) + received(whole)
                       + QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"NAME\": \"W\"\n}"),
                           QStringLiteral(">> TARGET NAME: W"), QStringLiteral(R"(>> PARSED: {"NAME":"W"})") }
                       + received(last)
                       + QStringList { QStringLiteral(">> PROCESSING SHOT: x=1.0, y=2.0"),
                           QStringLiteral(">> SHOT DETECTED: Score=10.1 | x=1.0, y=-2.0 | distance=2.24") })
                << QStringList { QStringLiteral("name W"), QStringLiteral("shot 10.1") } << QString();
        }
        {
            // Coordinates under a shot key are reported as a legacy shot, with the inner object
            // printed on one line. The distance is sqrt(9 + 16) = 5.00, and the score is again
            // worked out: 9.0 here against 10.1 at distance 2.24.
            const QByteArray chunk = "{\"shot\":{\"x\":3.0,\"y\":4.0,\"type\":\"sighter\"}}\n";
            QTest::newRow("nested object whole")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"shot\": {\n    \"x\": 3.0,\n "
                                                      "   \"y\": 4.0,\n"
                                                      "    \"type\": \"sighter\"\n  }\n}"),
                           QStringLiteral(R"(>> PROCESSING LEGACY SHOT: {"x":3.0,"y":4.0,"type":"sighter"})"),
                           QStringLiteral(">> SHOT DETECTED: Score=9.0 | x=3.0, y=-4.0 | distance=5.00") })
                << QStringList { QStringLiteral("shot 9.0") } << QString();
        }
        {
            // The message lines show the shot before the name, in the order of the two lines, yet
            // dispatches has the name first because feed adds shots last.
            const QByteArray chunk = "{\"shot\":{\"x\":3.0,\"y\":4.0}}\n{\"NAME\":\"T2\"}\n";
            // The buffer's cutting cannot nest: on a line of its own the nested object is taken whole.
            QTest::newRow("a nested object on a line of its own beside another")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"shot\": {\n    \"x\": 3.0,\n"
                                                      "    \"y\": 4.0\n  }\n}"),
                           QStringLiteral(R"(>> PROCESSING LEGACY SHOT: {"x":3.0,"y":4.0})"),
                           QStringLiteral(">> SHOT DETECTED: Score=9.0 | x=3.0, y=-4.0 | distance=5.00"),
                           QStringLiteral(">> RECEIVED JSON: {\n  \"NAME\": \"T2\"\n}"),
                           QStringLiteral(">> TARGET NAME: T2"), QStringLiteral(R"(>> PARSED: {"NAME":"T2"})") })
                << QStringList { QStringLiteral("name T2"), QStringLiteral("shot 9.0") } << QString();
        }
        {
            // The same two objects without a newline between them are not one JSON value, so they
            // go through the buffer. The nested one yields neither a shot nor a message line, the
            // name after it is still read, and no stray brace stays behind.
            const QByteArray chunk = "{\"shot\":{\"x\":3.0,\"y\":4.0}}{\"NAME\":\"T2\"}";
            QTest::newRow("a nested object sharing a line is cut and dropped")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(">> TARGET NAME: T2"),
                           QStringLiteral(R"(Received: {"NAME":"T2"})") })
                << QStringList { QStringLiteral("name T2") } << QString();
        }
        {
            // The raw lines still show the chunk as it came, with both doubled commas; the repair
            // shows only in the RECEIVED JSON line.
            const QByteArray chunk = "{\"x\":1.0, ,\"y\":2.0,,\"score\":9,\"decimalScore\":9.5}";
            QTest::newRow("doubled commas parse whole")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"x\": 1.0,\n  \"y\": 2.0,\n  "
                                                      "\"score\": 9,\n"
                                                      "  \"decimalScore\": 9.5\n}"),
                           QStringLiteral(">> PROCESSING SHOT: x=1.0, y=2.0"),
                           QStringLiteral(">> SHOT DETECTED: Score=9.5 | x=1.0, y=-2.0 | distance=2.24") })
                << QStringList { QStringLiteral("shot 9.5") } << QString();
        }
        {
            // The brace plus kReceiveBufferLimit letters is one character over the limit, and the
            // whole buffer is emptied, not trimmed. The open brace is never closed, so there is no
            // object to take out first.
            const QByteArray chunk = "{" + QByteArray(ConnectionHandler::kReceiveBufferLimit, 'a');
            QTest::newRow("buffer bound exceeded by one character")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral("Buffer overflow detected, clearing buffer") })
                << QStringList {} << QString();
        }
        {
            // One letter fewer makes the length exactly kReceiveBufferLimit, which is still
            // allowed. Together with the row before, this pins the comparison as "greater than".
            const QByteArray chunk = "{" + QByteArray(ConnectionHandler::kReceiveBufferLimit - 1, 'a');
            QTest::newRow("buffer at its bound stays")
                << Chunks { chunk } << received(chunk) << QStringList {} << QString::fromUtf8(chunk);
        }
        // The byte 0xff cannot occur in UTF-8. The chunk is dropped before the raw lines are
        // written, so there is no message at all and the valid object behind the bad byte is lost
        // with it.
        QTest::newRow("invalid UTF-8 chunk is dropped")
            << Chunks { QByteArray("\xff{\"NAME\":\"X\"}") } << QStringList {} << QStringList {} << QString();
        // The bytes c3 b6 form one character, but each read is decoded by itself. Either half is
        // invalid alone, so both reads are dropped and nothing of the name reaches the buffer.
        QTest::newRow("a character split between reads loses both")
            << Chunks { QByteArray("{\"NAME\":\"Z\xc3"), QByteArray("\xb6\"}") } << QStringList {}
            << QStringList {} << QString();
        // The expected list does not start with received(), since this echo leaves out the two raw
        // lines, but the JSON and PARSED lines are still written.
        QTest::newRow("keep-alive echo skips only the raw lines")
            << Chunks { QByteArray("{\"KEEP_ALIVE\":120000}") }
            << QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"KEEP_ALIVE\": 120000\n}"),
                   QStringLiteral(R"(>> PARSED: {"KEEP_ALIVE":120000})") }
            << QStringList {} << QString();
        {
            // On the whole route x and y are looked at before ECHO, so this is a shot. The next
            // row sends the same object with another behind it, which forces the buffer route, and
            // there ECHO wins and no shot results.
            const QByteArray chunk = "{\"x\":0.5,\"y\":0.5,\"ECHO\":1}";
            QTest::newRow("x, y and ECHO whole is a shot")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"x\": 0.5,\n  \"y\": 0.5,\n  "
                                                      "\"ECHO\": 1\n}"),
                           QStringLiteral(">> PROCESSING SHOT: x=0.5, y=0.5"),
                           QStringLiteral(">> SHOT DETECTED: Score=10.7* | x=0.5, y=-0.5 | distance=0.71") })
                << QStringList { QStringLiteral("shot 10.7") } << QString();
        }
        {
            const QByteArray chunk = "{\"x\":0.5,\"y\":0.5,\"ECHO\":1}{\"A\":1}";
            QTest::newRow("x, y and ECHO buffered is an ECHO reply")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral("Echo response received: 1"),
                           QStringLiteral(R"(Received: {"A":1})") })
                << QStringList { QStringLiteral("echo") } << QString();
        }
        {
            // This and the next row pin another difference between the routes: a lone VERSION is
            // named as the target's version when parsed whole, but gets only the general Received
            // line when it comes from the buffer.
            const QByteArray chunk = "{\"VERSION\":\"1.2.3\"}";
            QTest::newRow("version alone whole is a version reply")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(">> RECEIVED JSON: {\n  \"VERSION\": \"1.2.3\"\n}"),
                           QStringLiteral("Target version: 1.2.3") })
                << QStringList {} << QString();
        }
        {
            // The second object has a NAME beside its VERSION, so it counts twice, as a name and
            // as an ECHO reply. It has no ECHO key, hence the null in the line.
            const QByteArray chunk = "{\"VERSION\":\"1.2.3\"}{\"NAME\":\"N\",\"VERSION\":\"1.2.3\"}";
            QTest::newRow("buffered version alone is received, with a name it is ECHO")
                << Chunks { chunk }
                << (received(chunk)
                       + QStringList { QStringLiteral(R"(Received: {"VERSION":"1.2.3"})"),
                           QStringLiteral(">> TARGET NAME: N"),
                           QStringLiteral("Echo response received: null") })
                << QStringList { QStringLiteral("name N"), QStringLiteral("echo") } << QString();
        }
    }

    // A new Receiver for each row keeps buffer content and names from leaking into the next. The
    // lists are compared whole, so an extra line or a changed order fails as well as a missing
    // line.
    void dispatchesChunksAsTheyArrive()
    {
        QFETCH(Chunks, chunks);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, dispatches);
        QFETCH(QString, bufferAfter);
        Receiver receiver;

        receiver.feed(chunks);

        QCOMPARE(receiver.recorder.timeless(), messages);
        QCOMPARE(receiver.dispatches, dispatches);
        QCOMPARE(receiver.handler.receiveBuffer(), bufferAfter);
    }

    // The drop described by the nested rows above leaves no message line, so the capture has to be
    // in place before feeding to see the log line. The name K shows that the object behind the bad
    // one is still handled.
    void anUnparsableBufferedObjectIsDroppedWithADebugLine()
    {
        Receiver receiver;
        tarvex::test::LogCapture log;

        receiver.feed({ QByteArray("{\"shot\":{\"x\":1}} {\"NAME\":\"K\"}") });

        QVERIFY(log.contains(QStringLiteral("Error processing JSON message: ")));
        QCOMPARE(receiver.handler.targetName(), QStringLiteral("K"));
    }

    // Calls logTraffic directly, which must write exactly one line. The clock is read before and
    // after the call, so the time in the line can be checked without knowing it beforehand.
    void trafficLinesCarryTheLocalTime()
    {
        Receiver receiver;
        const QTime before = QTime::currentTime();
        receiver.handler.logTraffic(QStringLiteral("RECEIVED"), QStringLiteral("payload"));
        const QTime after = QTime::currentTime();

        const QStringList lines = receiver.recorder.messages;
        QCOMPARE(lines.size(), 1);
        static const QRegularExpression form(QStringLiteral(R"(^<< RECEIVED \[(\d\d:\d\d:\d\d\.\d\d\d)\]: payload$)"));
        const QRegularExpressionMatch match = form.match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        const QTime shown = QTime::fromString(match.captured(1), QStringLiteral("HH:mm:ss.zzz"));
        QVERIFY(shown.isValid());
        // Across midnight the clock wraps; otherwise the line's time lies between the two readings.
        if (before <= after) {
            QVERIFY2(before <= shown && shown <= after, qPrintable(match.captured(1)));
        }
    }

    // Compares realText and fixedText with QString::number on edge cases and on many generated
    // values, since the expected message lines depend on the exact text of each number.
    void numbersShowTheirShortestForm()
    {
        // The formatter's own shortest form, which the log lines have always shown.
        const auto reference = [](double value) {
            // The shortest form is the fewest digits that read back as the same double. It drops
            // the point from whole numbers, so 1.0 gives "1" and the suffix turns it into "1.0".
            QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
            if (!text.contains(QLatin1Char('.'))) {
                text += QStringLiteral(".0");
            }
            return text;
        };
        // The fixed seed gives the same values on every run with the same standard library, so a
        // failure can be repeated.
        std::mt19937_64 random(5);
        // The exponents span the range in which realText is compared below, from 1e-6 up to 1e21.
        std::uniform_real_distribution<double> exponent(-6.0, 21.0);
        std::uniform_int_distribution<int> digits(0, 17);
        QList<double> values { 0.0, -0.0, 1.0, -2.5, 0.1, 1.2, -0.8, 10.9, 1e-6, 999999999999999.9, 1e15, 123456.000001 };
        for (int i = 0; i < 20000; ++i) {
            const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1 : -1);
            values.append(value);
            // Round numbers like those a target sends: few digits after the point.
            const double scale = std::pow(10.0, digits(random) % 4);
            // The scale is 1, 10, 100 or 1000, as digits is taken modulo 4. With 100, 1234.5678
            // becomes 123457 / 100 = 1234.57. Small values can round to 0 or -0.
            values.append(std::round(value * scale) / scale);
        }
        for (const double value : std::as_const(values)) {
            // From 1e21 on realText uses an exponent, which the reference never does, so values
            // outside the range are skipped. Zero is below 1e-6 too but has to be compared, hence
            // the separate test for it.
            if (std::fabs(value) != 0.0 && (std::fabs(value) >= 1e21 || std::fabs(value) < 1e-6)) {
                continue;
            }
            QCOMPARE(realText(value), reference(value));
        }
        // Values such as 0.125 and 2.5 are exact in binary and lie halfway between two results at
        // two or zero decimals, while 99.995 and 0.005 only look halfway. 3e300 has far more
        // digits than a 64-bit integer can hold.
        QList<double> fixed { 0.0, -0.0, 0.125, 0.375, 2.5, 9.5, 9.75, 10.25, 99.995, 0.05, 0.005, 1.44, 10.9,
            0.95, 9.95, 99.5, 999.875, -0.125, -2.5, 1e15, 3e300 };
        for (int i = 0; i < 20000; ++i) {
            // Steps of one eighth are exact doubles, from 0 to 2499.875, and supply many true
            // halves: 0.5 at zero decimals, 0.125 and 0.375 at two.
            fixed.append(std::ldexp(double(i), -3));
            fixed.append(values.at(i % values.size()));
        }
        for (const double value : std::as_const(fixed)) {
            for (const int decimals : { 0, 1, 2 }) {
                QCOMPARE(fixedText(value, decimals), QString::number(value, 'f', decimals));
            }
        }
        // Values without a plain decimal form. The same words appear in the message about invalid
        // coordinates, and 1e21 is the first power of ten written with an exponent.
        QCOMPARE(realText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
        QCOMPARE(realText(-INFINITY), QStringLiteral("-Infinity"));
        QCOMPARE(realText(1e21), QStringLiteral("1e+21"));
    }

    // The answer is only "possible": two objects pass because the text starts with { and ends with
    // }, though it does not parse as one. A lone brace cannot be both ends. The no-break space
    // U+00A0 is not JSON white space, unlike the blank, tab, carriage return and newline.
    void onlyAPossibleWholeObjectIsParsedWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("possible");
        QTest::newRow("object") << QStringLiteral(R"({"x":1})") << true;
        QTest::newRow("white space around") << QStringLiteral(" \t\r\n{}\n ") << true;
        QTest::newRow("byte order mark first") << QStringLiteral("\uFEFF{}") << true;
        QTest::newRow("two objects") << QStringLiteral("{}\n{}") << true;
        QTest::newRow("piece") << QStringLiteral(R"({"x":1,"y")") << false;
        QTest::newRow("end of one") << QStringLiteral(R"(:2})") << false;
        QTest::newRow("array") << QStringLiteral("[{}]") << false;
        QTest::newRow("lone brace") << QStringLiteral("{") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("other white space") << QStringLiteral("\u00A0{}") << false;
    }

    // The second check goes one way only. A wrong yes is still caught by the parser, while a wrong
    // no would keep a real object from being read whole.
    void onlyAPossibleWholeObjectIsParsedWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, possible);
        QCOMPARE(mayBeWholeObject(text.toUtf8()), possible);
        // Never says no to a text the reader would take as one object.
        if (parseReply(text).is_object()) {
            QVERIFY(possible);
        }
    }

    // Here the text has no brace at all, so the limit holds for any buffered text and not just for
    // an unfinished object.
    void aBufferOverflowIsAlsoWrittenToTheApplicationLog()
    {
        tarvex::AppLogger::resetForTests();
        Receiver receiver;

        receiver.feed({ QByteArray(ConnectionHandler::kReceiveBufferLimit + 1, 'z') });

        const QString appLog = tarvex::AppLogger::readAppLog();
        QVERIFY2(appLog.contains(QStringLiteral("[TARGET] [WARNING] Buffer overflow detected, clearing buffer")),
            qPrintable(appLog));
        QVERIFY(receiver.handler.receiveBuffer().isEmpty());
    }

    // The object parses, so its JSON line is written, but the number 5 is not taken as a name: no
    // TARGET NAME or PARSED line follows and the name stays unset. mid(2) skips the two raw lines.
    void aTargetNameOfTheWrongKindSendsTheChunkToTheBuffer()
    {
        Receiver receiver;

        receiver.feed({ QByteArray("{\"NAME\":5}") });

        QCOMPARE(receiver.recorder.timeless().mid(2),
            QStringList({ QStringLiteral(">> RECEIVED JSON: {\n  \"NAME\": 5\n}") }));
        QVERIFY(!receiver.handler.targetName());
    }

    // The critical column is the end of the expected line, with coordinates as realText writes
    // them, so a 2 that was sent shows as 2.0. The rows cover both axes, both signs, blanks around
    // the word, a second line in the chunk and the nested form.
    void aBareNonFiniteCoordinateIsACorruptedReport_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QString>("critical");
        QTest::newRow("NaN x, whole") << QByteArray("{\"x\":NaN,\"y\":1.5}\n")
                                     << QStringLiteral("(x=NaN, y=1.5)");
        QTest::newRow("Infinity y, with scores") << QByteArray("{\"x\":2,\"y\":Infinity,\"score\":9}")
                                                << QStringLiteral("(x=2.0, y=Infinity)");
        QTest::newRow("-Infinity, behind another report")
            << QByteArray("{\"ECHO\":1}\n{\"x\": -Infinity ,\"y\":0}\n") << QStringLiteral("(x=-Infinity, y=0.0)");
        QTest::newRow("older form") << QByteArray("{\"shot\":{\"x\":NaN,\"y\":1}}")
                                    << QStringLiteral("(x=NaN, y=1.0)");
    }

    // NaN and Infinity are not valid JSON, yet in a shot report they must be recognised and
    // counted once as corruption instead of vanishing as unreadable text. The critical line goes
    // to both the recorder and the application log.
    void aBareNonFiniteCoordinateIsACorruptedReport()
    {
        QFETCH(QByteArray, chunk);
        QFETCH(QString, critical);
        tarvex::AppLogger::resetForTests();
        Receiver receiver;

        receiver.feed({ chunk });

        QVERIFY(receiver.recorder.shots.isEmpty());
        const QString line = QStringLiteral(">> CRITICAL: Invalid coordinate values detected ") + critical;
        QVERIFY2(receiver.recorder.has(line), qPrintable(receiver.recorder.messages.join(QLatin1Char('\n'))));
        QVERIFY(receiver.recorder.hasPrefix(QStringLiteral(">> FILTERED: Invalid ")));
        const QString appLog = tarvex::AppLogger::readAppLog();
        QVERIFY2(appLog.contains(QStringLiteral("[TARGET] [WARNING] ") + line), qPrintable(appLog));
        QCOMPARE(receiver.handler.corruptionCount(), 1);
    }

    // The exception for bare words is narrow. An ECHO key takes an object out of it even with x
    // and y present, although finite x and y beside ECHO make a shot when parsed whole. A word
    // used as a key, or one that only begins with NaN, is not accepted either.
    void aBareNonFiniteWordOutsideAShotReportIsStillNotJson_data()
    {
        QTest::addColumn<QByteArray>("chunk");
        QTest::newRow("in a name reply") << QByteArray("{\"NAME\":NaN}");
        QTest::newRow("in an ECHO reply") << QByteArray("{\"ECHO\":1,\"x\":NaN,\"y\":1}");
        QTest::newRow("where a key stands") << QByteArray("{NaN:1,\"x\":1,\"y\":2}");
        QTest::newRow("part of a longer word") << QByteArray("{\"x\":NaNa,\"y\":2}");
    }

    // The counterpart of the test before: the text ends as a processing error in the log, with no
    // critical line and the corruption count still 0.
    void aBareNonFiniteWordOutsideAShotReportIsStillNotJson()
    {
        QFETCH(QByteArray, chunk);
        Receiver receiver;
        tarvex::test::LogCapture log;

        receiver.feed({ chunk });

        QVERIFY(receiver.recorder.shots.isEmpty());
        QVERIFY(!receiver.recorder.hasPrefix(QStringLiteral(">> CRITICAL")));
        QVERIFY(!receiver.handler.targetName());
        QCOMPARE(receiver.handler.corruptionCount(), 0);
        QVERIFY(log.contains(QStringLiteral("Error processing JSON message: ")));
    }

    // Uses its own handler with a wrapped onShot that notes how many message lines exist at each
    // delivery. It does not go through feed, because spinning the event loop there would hide a
    // late delivery.
    void shotsAreHandedOverWhenTheirChunkIsDoneWithoutATimerTurn()
    {
        Receiver receiver;
        QList<qsizetype> linesAtDelivery;
        ConnectionCallbacks callbacks = receiver.recorder.callbacks();
        // The original callback is copied before onShot is replaced; calling callbacks.onShot from
        // inside the wrapper would call the wrapper itself. The wrapper refers to these locals, so
        // the handler is declared after them and destroyed first.
        const auto record = callbacks.onShot;
        callbacks.onShot = [&](const tarvex::training::Shot& shot, const std::optional<Json>& reply) {
            linesAtDelivery.append(receiver.recorder.messages.size());
            record(shot, reply);
        };
        ConnectionHandler handler(callbacks, receiver.services(), fastTiming());

        handler.handleReceivedBytes(QByteArray("{\"x\":1.0,\"y\":2.0}\n{\"x\":3.0,\"y\":4.0}\n"));

        // Both shots are out before the call returns, in order, each after the whole chunk's lines.
        QCOMPARE(receiver.recorder.shots.size(), 2);
        QCOMPARE(receiver.recorder.shots[0].x, 1.0);
        QCOMPARE(receiver.recorder.shots[1].x, 3.0);
        // The reply handed over with a shot keeps the values as sent, so its y is 4.0 and not
        // negated.
        QVERIFY(receiver.recorder.shotReplies[1].has_value());
        QCOMPARE((*receiver.recorder.shotReplies[1])["y"].get<double>(), 4.0);
        const qsizetype all = receiver.recorder.messages.size();
        // Had the first shot been delivered as soon as its line was handled, its count would be
        // smaller than the final one. Both being equal to the total shows that the second report's
        // lines were already written.
        QCOMPARE(linesAtDelivery, QList<qsizetype>({ all, all }));
        const QStringList shotLines
            = receiver.recorder.messages.filter(QRegularExpression(QStringLiteral("^>> SHOT DETECTED: ")));
        QCOMPARE(shotLines.size(), 2);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output is included at the end,
// where the class is already complete.
TARVEX_TEST_GUILESS_MAIN(tst_MessageFraming)
#include "tst_message_framing.moc"
