/*
 * Checks StandardMethodCodec on both halves of a call: the message, which is a name and its
 * arguments as two values in a row, and the reply envelope, which is empty for not implemented or
 * starts with 00 for success and 01 for an error. Each half is round-tripped, compared with exact
 * bytes and fed malformed input. Further tests follow memory: a message moved into
 * decodeMethodCall gives its buffer to the decoded byte list, and encodeMethodCallWithRoom
 * reserves an aligned tail that the caller fills after encoding.
 */
#include "channel/standard_method_codec.h"

#include <QTest>
#include "tests/support/hex_bytes.h"
#include "tests/support/test_runner.h"

using tarvex::channel::MethodCall;
using tarvex::channel::MethodResult;
using tarvex::channel::StandardMethodCodec;
using tarvex::channel::Value;

namespace
{

Value startArguments()
{
    // The first insert turns the null Value into a map; later ones append, so the entries are
    // encoded in the order written here.
    Value args;
    args.insert(Value("outputPath"), Value("/tmp/film.mp4"));
    args.insert(Value("width"), Value(qint32(1280)));
    args.insert(Value("height"), Value(qint32(720)));
    args.insert(Value("fps"), Value(qint32(30)));
    return args;
}

} // namespace

class tst_StandardMethodCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsMethodCalls_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<Value>("arguments");
        QTest::newRow("no arguments") << QStringLiteral("appWillTerminate") << Value();
        QTest::newRow("map") << QStringLiteral("start") << startArguments();
        QTest::newRow("bytes") << QStringLiteral("addFrame")
                               << Value(Value::Map { { Value("bytes"), Value(QByteArray(4096, '\x7f')) } });
        // Type, length and three letters take offsets 0 to 4, and the float64's type byte is at 5,
        // so its payload at 8 needs two padding bytes. The arguments are thus aligned from the
        // start of the message, not from their own.
        QTest::newRow("float64 after odd name") << QStringLiteral("abc") << Value(0.5);
    }

    void roundTripsMethodCalls()
    {
        QFETCH(QString, method);
        QFETCH(Value, arguments);
        QString error;
        const auto call = StandardMethodCodec::decodeMethodCall(
            StandardMethodCodec::encodeMethodCall({ method, arguments }), &error);
        QVERIFY2(call.has_value(), qPrintable(error));
        QCOMPARE(call->method, method);
        QVERIFY(call->arguments == arguments);
    }

    void decodesAFrameWithoutCopyingAMessageItOwns_data()
    {
        QTest::addColumn<bool>("movedIn");
        QTest::newRow("moved in") << true;
        QTest::newRow("kept by the caller") << false;
    }

    // A moved-in message gives its memory to the frame; a message the caller keeps is left whole.
    void decodesAFrameWithoutCopyingAMessageItOwns()
    {
        QFETCH(bool, movedIn);
        const QByteArray frame(70000, '\x33');
        const MethodCall sent { QStringLiteral("addFrame"), Value(Value::Map { { Value("bytes"), Value(frame) } }) };
        QByteArray message = StandardMethodCodec::encodeMethodCall(sent);
        // A deep copy, since message is not to be read after being moved away, while its size is
        // still needed.
        const QByteArray expected(message.constData(), message.size());
        const char* const start = message.constData();
        QString error;
        // Moving leaves no other holder of the memory, so the decoder may give it to the frame. In
        // the other branch message still holds it, and the frame has to be copied.
        const auto call = movedIn ? StandardMethodCodec::decodeMethodCall(std::move(message), &error)
                                  : StandardMethodCodec::decodeMethodCall(message, &error);
        QVERIFY2(call.has_value(), qPrintable(error));
        QVERIFY(*call == sent);
        const QByteArray bytes = call->arguments["bytes"].toByteArray();
        // start was noted before the move, which hands the memory over without relocating it. When
        // the caller keeps message, that still occupies this range, so a copy cannot land there by
        // chance.
        const bool inPlace = bytes.constData() >= start && bytes.constData() < start + expected.size();
        QCOMPARE(inPlace, movedIn);
        if (!movedIn) {
            QCOMPARE(message, expected);
        }
    }

    void leavesAlignedRoomForTheLastBytes_data()
    {
        QTest::addColumn<Value>("arguments");
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qsizetype>("alignment");
        // Sizes at each change of the size's own encoding, and a share frame's.
        QTest::newRow("none, empty") << Value() << qsizetype(0) << qsizetype(1);
        QTest::newRow("none, 1 byte") << Value() << qsizetype(1) << qsizetype(4);
        // The size field takes one byte up to 253, three from 254 and five from 65536, so the room
        // starts at a different offset on either side of each change.
        QTest::newRow("none, 253 bytes") << Value() << qsizetype(253) << qsizetype(16);
        QTest::newRow("none, 254 bytes") << Value() << qsizetype(254) << qsizetype(16);
        QTest::newRow("none, 65535 bytes") << Value() << qsizetype(65535) << qsizetype(8);
        QTest::newRow("map, 65536 bytes") << startArguments() << qsizetype(65536) << qsizetype(64);
        QTest::newRow("none, a 1280x720 frame") << Value() << qsizetype(1280 * 720 * 4) << qsizetype(64);
    }

    // Filled in, the room gives the very message of the call with those bytes, and it decodes to it.
    void leavesAlignedRoomForTheLastBytes()
    {
        QFETCH(Value, arguments);
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, alignment);
        QByteArray bytes(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i) {
            // Seven is odd, so the pattern runs through all 256 byte values before repeating, and
            // a shift by fewer than 256 places shows. The loop writes every byte, which the
            // uninitialised memory needs.
            bytes[i] = char(i * 7 + 1);
        }
        qsizetype roomAt = -1;
        QByteArray message = StandardMethodCodec::encodeMethodCallWithRoom(
            { QStringLiteral("addFrame"), arguments }, QStringLiteral("bytes"), count, alignment, &roomAt);
        QCOMPARE(message.size(), roomAt + count);
        // The address in memory has to be a multiple of the alignment, not the offset in the
        // message. Extra padding inside the message cannot achieve that, as its bytes must equal
        // the ordinary encoding below.
        QCOMPARE(reinterpret_cast<quintptr>(message.constData() + roomAt) % quintptr(alignment), quintptr(0));
        std::copy(bytes.cbegin(), bytes.cend(), message.data() + roomAt);

        // Null arguments become a map holding bytes alone; an existing map keeps its entries and
        // gets bytes last, where the room is.
        Value withBytes = arguments.isNull() ? Value(Value::Map {}) : arguments;
        withBytes.insert(Value("bytes"), Value(bytes));
        const MethodCall expected { QStringLiteral("addFrame"), withBytes };
        QCOMPARE(message, StandardMethodCodec::encodeMethodCall(expected));
        QString error;
        const auto call = StandardMethodCodec::decodeMethodCall(message, &error);
        QVERIFY2(call.has_value(), qPrintable(error));
        QVERIFY(*call == expected);
    }

    void writesMethodCallBytes()
    {
        // 07 02 676f is the name as text and 00 the null arguments. A call has no leading envelope
        // byte, unlike a reply.
        QCOMPARE(StandardMethodCodec::encodeMethodCall({ QStringLiteral("go"), Value() }).toHex(' '),
            tarvex::test::hexBytes("07 02 676f 00").toHex(' '));
    }

    void rejectsMalformedCalls_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("name is not text") << tarvex::test::hexBytes("03 01000000 00");
        // The name is complete, but arguments are required even when null: they take a 00 byte, as
        // the next row shows before its spare one.
        QTest::newRow("no arguments") << tarvex::test::hexBytes("07 01 61");
        QTest::newRow("trailing bytes") << tarvex::test::hexBytes("07 01 61 00 00");
        QTest::newRow("unknown type") << tarvex::test::hexBytes("07 01 61 11");
        QTest::newRow("name past end") << tarvex::test::hexBytes("07 09 61");
    }

    void rejectsMalformedCalls()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!StandardMethodCodec::decodeMethodCall(bytes, &error).has_value());
        QVERIFY(!error.isEmpty());
    }

    void roundTripsEnvelopes_data()
    {
        QTest::addColumn<MethodResult>("result");
        QTest::newRow("success null") << MethodResult::success();
        QTest::newRow("success text") << MethodResult::success(Value("/tmp/film.mp4"));
        QTest::newRow("success nested") << MethodResult::success(startArguments());
        QTest::newRow("error with message") << MethodResult::error(
            QStringLiteral("bad_args"), QStringLiteral("start needs outputPath/width/height/fps"));
        QTest::newRow("error without message") << MethodResult::error(QStringLiteral("frame_failed"));
        QTest::newRow("error with details") << MethodResult::error(
            QStringLiteral("c"), QStringLiteral("m"), Value(Value::List { Value(1.5) }));
        QTest::newRow("not implemented") << MethodResult::notImplemented();
    }

    void roundTripsEnvelopes()
    {
        QFETCH(MethodResult, result);
        QString error;
        const auto decoded
            = StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeResult(result), &error);
        QVERIFY2(decoded.has_value(), qPrintable(error));
        QVERIFY(*decoded == result);
    }

    void writesEnvelopeBytes_data()
    {
        QTest::addColumn<MethodResult>("result");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("success null") << MethodResult::success() << tarvex::test::hexBytes("00 00");
        // The envelope byte counts for alignment: six padding bytes before the float64.
        QTest::newRow("success 1.0") << MethodResult::success(Value(1.0))
                                     << tarvex::test::hexBytes("00 06 000000000000 000000000000f03f");
        // After the envelope byte 01 come three values in a row: code 07 01 63, message 07 01 6d,
        // and 00 for null details.
        QTest::newRow("error") << MethodResult::error(QStringLiteral("c"), QStringLiteral("m"))
                               << tarvex::test::hexBytes("01 07 01 63 07 01 6d 00");
        // An error without a message writes null in its place, so the details stay the third
        // value.
        QTest::newRow("error null message")
            << MethodResult::error(QStringLiteral("c")) << tarvex::test::hexBytes("01 07 01 63 00 00");
        // No bytes at all, so a null success has to write its two bytes to be told apart.
        QTest::newRow("not implemented") << MethodResult::notImplemented() << QByteArray();
    }

    void writesEnvelopeBytes()
    {
        QFETCH(MethodResult, result);
        QFETCH(QByteArray, bytes);
        QCOMPARE(StandardMethodCodec::encodeResult(result).toHex(' '), bytes.toHex(' '));
    }

    void rejectsMalformedEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown envelope") << tarvex::test::hexBytes("02 00");
        // The envelope byte alone says success but carries no value; even null has to be written
        // out.
        QTest::newRow("success without value") << tarvex::test::hexBytes("00");
        QTest::newRow("success trailing") << tarvex::test::hexBytes("00 00 00");
        QTest::newRow("error code not text") << tarvex::test::hexBytes("01 03 01000000 00 00");
        QTest::newRow("error message not text") << tarvex::test::hexBytes("01 07 01 63 03 01000000 00");
        // After the code, the one 00 is taken as the message, which leaves nothing for the
        // details.
        QTest::newRow("error without details") << tarvex::test::hexBytes("01 07 01 63 00");
        QTest::newRow("error trailing") << tarvex::test::hexBytes("01 07 01 63 00 00 00");
        QTest::newRow("truncated value") << tarvex::test::hexBytes("00 07 05 6865");
    }

    void rejectsMalformedEnvelopes()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!StandardMethodCodec::decodeEnvelope(bytes, &error).has_value());
        QVERIFY(!error.isEmpty());
    }

    void emptyReplyIsNotImplemented()
    {
        // An empty reply is a valid answer, whereas an empty call message is refused. It is the
        // same form that encodeResult writes for not implemented.
        const auto decoded = StandardMethodCodec::decodeEnvelope(QByteArray());
        QVERIFY(decoded.has_value());
        QVERIFY(decoded->isNotImplemented());
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_StandardMethodCodec)
#include "tst_standard_method_codec.moc"
