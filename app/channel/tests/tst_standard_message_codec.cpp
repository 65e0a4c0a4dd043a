/*
 * Checks StandardMessageCodec in both directions, and its refusal of bytes that no value encodes
 * to. Encoding is held to one exact form: a type byte, a size where one is needed, and zero
 * padding counted from the start of the buffer. decode demands that one value uses up the whole
 * message, while readValue and takeValue start at a position, move it on and leave what follows.
 * takeValue may also hand the buffer's own memory to a byte list at the end, so the tests give it
 * a buffer built by deep copy.
 */
#include "channel/standard_message_codec.h"

#include <QTest>
#include <cmath>
#include <limits>
#include "tests/support/hex_bytes.h"
#include "tests/support/test_runner.h"

using tarvex::channel::StandardMessageCodec;
using tarvex::channel::Value;

namespace
{

// Entries keep the order given here, and a key may be any Value, not just text. Tests below depend
// on that order, for instance to place a byte list last.
Value mapOf(std::initializer_list<std::pair<Value, Value>> entries)
{
    return Value(Value::Map(entries));
}

// A value that touches every type and every alignment rule at odd offsets.
Value sampleValue()
{
    // The list's type and count take offsets 0 and 1, and "a" takes 2 to 4. The float64's type
    // byte is then at 5, and two padding bytes bring its payload to 8. The byte array gives its
    // length explicitly, since its first byte is zero and would otherwise end it.
    return Value(Value::List {
        Value("a"),
        Value(1.5),
        Value(Value::Int32List { 1, -2, 3 }),
        Value(true),
        Value(Value::Float64List { 0.25, -8.0 }),
        Value(QByteArray("\x00\x01\xff", 3)),
        mapOf({ { Value("k"), Value(qint64(1) << 40) }, { Value(qint32(7)), Value() } }),
        Value(Value::Int64List { std::numeric_limits<qint64>::min() }),
        Value(Value::Float32List { 1.5f }),
        Value(false),
    });
}

} // namespace

class tst_StandardMessageCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsEveryType_data()
    {
        QTest::addColumn<Value>("value");
        QTest::newRow("null") << Value();
        QTest::newRow("true") << Value(true);
        QTest::newRow("false") << Value(false);
        QTest::newRow("int32 zero") << Value(qint32(0));
        QTest::newRow("int32 min") << Value(std::numeric_limits<qint32>::min());
        QTest::newRow("int32 max") << Value(std::numeric_limits<qint32>::max());
        QTest::newRow("int64") << Value(qint64(-1234567890123456789LL));
        QTest::newRow("float64") << Value(3.141592653589793);
        QTest::newRow("float64 negative infinity") << Value(-std::numeric_limits<double>::infinity());
        QTest::newRow("empty string") << Value(QString(""));
        QTest::newRow("unicode string") << Value(QStringLiteral("Zürich \u00e9 \U0001F3AF"));
        QTest::newRow("empty bytes") << Value(QByteArray());
        QTest::newRow("bytes") << Value(QByteArray("\x00\x7f\x80\xff", 4));
        QTest::newRow("int32 list") << Value(Value::Int32List { 0, -1, std::numeric_limits<qint32>::max() });
        QTest::newRow("int64 list") << Value(Value::Int64List { 1, std::numeric_limits<qint64>::max() });
        QTest::newRow("float32 list") << Value(Value::Float32List { 0.5f, -2.25f });
        QTest::newRow("float64 list") << Value(Value::Float64List { 1e300, -0.125 });
        QTest::newRow("empty typed list") << Value(Value::Float64List {});
        QTest::newRow("empty list") << Value(Value::List {});
        QTest::newRow("empty map") << Value(Value::Map {});
        QTest::newRow("nested") << sampleValue();
        QTest::newRow("list in map in list")
            << Value(Value::List { mapOf({ { Value("rows"), Value(Value::List { Value(1.0), Value("x") }) },
                   { Value(Value::List { Value(qint32(1)) }), mapOf({ { Value(), Value(2.0) } }) } }) });
    }

    void roundTripsEveryType()
    {
        QFETCH(Value, value);
        QString error;
        const auto decoded = StandardMessageCodec::decode(StandardMessageCodec::encode(value), &error);
        QVERIFY2(decoded.has_value(), qPrintable(error));
        QCOMPARE(decoded->type(), value.type());
        QVERIFY(*decoded == value);

        // Read from a buffer nothing else shares, the value that may take it reads the same.
        const QByteArray encoded = StandardMessageCodec::encode(value);
        // Pointer and size make a deep copy. Assigning encoded would merely share its memory, and
        // takeValue would then have to copy.
        QByteArray owned(encoded.constData(), encoded.size());
        qsizetype position = 0;
        const auto taken = StandardMessageCodec::takeValue(owned, position, &error);
        QVERIFY2(taken.has_value(), qPrintable(error));
        // Compared with encoded's size, because owned may have been emptied by giving its memory
        // away.
        QCOMPARE(position, encoded.size());
        QCOMPARE(taken->type(), value.type());
        QVERIFY(*taken == value);
    }

    // The memory can change hands when nothing else shares the buffer and the byte list reaches
    // its end. The last two rows each break one of these conditions.
    void takesTheBufferForAByteListAtItsEnd_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("taken");
        const QByteArray frame(70000, '\x5a');
        QTest::newRow("bytes alone") << Value(frame) << false << true << true;
        QTest::newRow("bytes last in a map")
            << mapOf({ { Value("width"), Value(qint32(2)) }, { Value("bytes"), Value(frame) } }) << false << true
            << true;
        QTest::newRow("bytes before another entry")
            << mapOf({ { Value("bytes"), Value(frame) }, { Value("width"), Value(qint32(2)) } }) << false << false
            << false;
        QTest::newRow("buffer shared with another byte array")
            << mapOf({ { Value("bytes"), Value(frame) } }) << true << true << false;
    }

    // Taken: the bytes are where they were in the buffer, not a copy. A byte list at the end leaves the
    // buffer empty either way; whatever shares the buffer stays as it was.
    void takesTheBufferForAByteListAtItsEnd()
    {
        QFETCH(Value, value);
        QFETCH(bool, shared);
        QFETCH(bool, atEnd);
        QFETCH(bool, taken);
        const QByteArray encoded = StandardMessageCodec::encode(value);
        QByteArray buffer(encoded.constData(), encoded.size());
        const QByteArray other = shared ? buffer : QByteArray();
        // constData leaves a shared buffer as it is; data() would detach it and quietly undo the
        // setup.
        const char* const start = buffer.constData();
        qsizetype position = 0;
        QString error;
        const auto decoded = StandardMessageCodec::takeValue(buffer, position, &error);
        QVERIFY2(decoded.has_value(), qPrintable(error));
        QVERIFY(*decoded == value);
        QCOMPARE(position, encoded.size());
        const QByteArray bytes = decoded->isByteArray() ? decoded->toByteArray() : (*decoded)["bytes"].toByteArray();
        QCOMPARE(bytes.size(), 70000);
        // An address inside the old range means no copy. Where a copy is expected, buffer or other
        // still holds the old memory, so the allocator cannot have put the copy in that range.
        const bool inPlace = bytes.constData() >= start && bytes.constData() < start + encoded.size();
        QCOMPARE(inPlace, taken);
        QCOMPARE(buffer.isEmpty(), atEnd);
        if (!atEnd) {
            QCOMPARE(buffer, encoded);
        }
        if (shared) {
            QCOMPARE(other, encoded);
        }
    }

    // Numbers are little-endian: int32 -2 is 03 followed by feffffff. Sizes count bytes for text
    // and byte arrays, but elements or entries for lists and maps.
    void writesExactBytes_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("null") << Value() << tarvex::test::hexBytes("00");
        QTest::newRow("true") << Value(true) << tarvex::test::hexBytes("01");
        QTest::newRow("false") << Value(false) << tarvex::test::hexBytes("02");
        QTest::newRow("int32 1") << Value(qint32(1)) << tarvex::test::hexBytes("03 01000000");
        QTest::newRow("int32 -2") << Value(qint32(-2)) << tarvex::test::hexBytes("03 feffffff");
        QTest::newRow("int64 1") << Value(qint64(1)) << tarvex::test::hexBytes("04 0100000000000000");
        QTest::newRow("hello") << Value("hello") << tarvex::test::hexBytes("07 05 68656c6c6f");
        // The float64 payload starts at offset 8: seven padding bytes after the type byte.
        QTest::newRow("float64 1.0") << Value(1.0) << tarvex::test::hexBytes("06 00000000000000 000000000000f03f");
        QTest::newRow("bytes") << Value(QByteArray("\x01\x02", 2)) << tarvex::test::hexBytes("08 02 0102");
        QTest::newRow("int32 list") << Value(Value::Int32List { 1 }) << tarvex::test::hexBytes("09 01 0000 01000000");
        // Type and count take two bytes, so six zero bytes bring the first element to offset 8.
        // Lists of four-byte elements need two, to reach offset 4. A lone int64 gets no padding at
        // all.
        QTest::newRow("int64 list") << Value(Value::Int64List { 1 })
                                    << tarvex::test::hexBytes("0a 01 000000000000 0100000000000000");
        QTest::newRow("float64 list")
            << Value(Value::Float64List { 1.0 }) << tarvex::test::hexBytes("0b 01 000000000000 000000000000f03f");
        QTest::newRow("float32 list") << Value(Value::Float32List { 1.0f }) << tarvex::test::hexBytes("0e 01 0000 0000803f");
        // Inside a list, padding still counts from the start of the message: 0c, 01 and 06 take
        // three bytes, so five follow instead of seven.
        QTest::newRow("list with float64")
            << Value(Value::List { Value(1.0) }) << tarvex::test::hexBytes("0c 01 06 0000000000 000000000000f03f");
        QTest::newRow("map") << mapOf({ { Value("a"), Value() } }) << tarvex::test::hexBytes("0d 01 07 01 61 00");
    }

    void writesExactBytes()
    {
        QFETCH(Value, value);
        QFETCH(QByteArray, bytes);
        QCOMPARE(StandardMessageCodec::encode(value).toHex(' '), bytes.toHex(' '));
        const auto decoded = StandardMessageCodec::decode(bytes);
        QVERIFY(decoded.has_value());
        QVERIFY(*decoded == value);
    }

    void alignsFromBufferStart()
    {
        QByteArray buffer;
        StandardMessageCodec::writeValue(buffer, Value("a"));
        // The text takes three bytes, so the float64's type byte is at offset 3 and four padding
        // bytes bring the payload to 8. Written alone it would have seven, so an encoded value
        // cannot simply be moved to another offset.
        StandardMessageCodec::writeValue(buffer, Value(2.0));
        QCOMPARE(buffer.toHex(' '), tarvex::test::hexBytes("07 01 61 06 00000000 0000000000000040").toHex(' '));

        qsizetype position = 0;
        QCOMPARE(StandardMessageCodec::readValue(buffer, position)->toString(), QStringLiteral("a"));
        QCOMPARE(StandardMessageCodec::readValue(buffer, position)->toDouble(), 2.0);
        QCOMPARE(position, buffer.size());
    }

    // Sizes up to 253 are a single byte. The values fe and ff in that place announce a longer
    // form: 254 becomes fe then fe00, and 65536 becomes ff then 00000100, both little-endian.
    void encodesSizesAtBoundaries_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("sizeBytes");
        QTest::newRow("253") << 253 << tarvex::test::hexBytes("fd");
        QTest::newRow("254") << 254 << tarvex::test::hexBytes("fe fe00");
        QTest::newRow("65535") << 65535 << tarvex::test::hexBytes("fe ffff");
        QTest::newRow("65536") << 65536 << tarvex::test::hexBytes("ff 00000100");
    }

    void encodesSizesAtBoundaries()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, sizeBytes);

        const QByteArray bytes(size, 'x');
        for (const Value& value : { Value(QString::fromLatin1(bytes)), Value(bytes) }) {
            const QByteArray encoded = StandardMessageCodec::encode(value);
            // Type byte, size field, payload: 254 gives 1 + 3 + 254 = 258 bytes. Text fits the
            // same sum because each ASCII character is one byte in UTF-8.
            QCOMPARE(encoded.size(), 1 + sizeBytes.size() + size);
            QCOMPARE(encoded.mid(1, sizeBytes.size()).toHex(' '), sizeBytes.toHex(' '));
            const auto decoded = StandardMessageCodec::decode(encoded);
            QVERIFY(decoded.has_value());
            QVERIFY(*decoded == value);
        }
    }

    void rejectsEveryTruncation()
    {
        const QByteArray encoded = StandardMessageCodec::encode(sampleValue());
        // Cuts run from the empty message to one byte short. The outer list states ten elements
        // and the last is a single byte, so every one of these prefixes lacks something.
        for (qsizetype cut = 0; cut < encoded.size(); ++cut) {
            QString error;
            const auto decoded = StandardMessageCodec::decode(encoded.left(cut), &error);
            QVERIFY2(!decoded.has_value(), qPrintable(QStringLiteral("cut at %1").arg(cut)));
            QVERIFY(!error.isEmpty());
        }
    }

    void rejectsMalformedInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("type 5") << tarvex::test::hexBytes("05");
        QTest::newRow("type 15") << tarvex::test::hexBytes("0f");
        QTest::newRow("type 255") << tarvex::test::hexBytes("ff");
        QTest::newRow("unknown type inside list") << tarvex::test::hexBytes("0c 02 00 05");
        QTest::newRow("unknown type as map key") << tarvex::test::hexBytes("0d 01 10 00");
        QTest::newRow("string longer than message") << tarvex::test::hexBytes("07 0a 616263");
        // ffffffff claims more than four billion bytes with one behind it. A size has to be
        // checked against what is left before it is relied on.
        QTest::newRow("bytes with uint32 size past end") << tarvex::test::hexBytes("08 ff ffffffff 00");
        QTest::newRow("list count past end") << tarvex::test::hexBytes("0c ff ffffffff 00");
        QTest::newRow("map count past end") << tarvex::test::hexBytes("0d 05 00 00");
        QTest::newRow("int64 list past end") << tarvex::test::hexBytes("0a ff ffffffff 0000 0000000000000000");
        QTest::newRow("float64 padding past end") << tarvex::test::hexBytes("06 0000");
        QTest::newRow("truncated size") << tarvex::test::hexBytes("07 fe 01");
        // A whole int32 followed by a spare byte. decode refuses it, but readValue stops after the
        // fifth byte and succeeds, which is why the test below compares the verdicts of readValue
        // and takeValue instead of expecting failure.
        QTest::newRow("trailing byte") << tarvex::test::hexBytes("03 01000000 00");
        QTest::newRow("two values") << tarvex::test::hexBytes("00 00");
        // Each of these would decode to a value that encodes to other bytes.
        QTest::newRow("size 3 in the two-byte form") << tarvex::test::hexBytes("07 fe 0300 616263");
        // 300 fits the two-byte form, fe 2c01, and the encoder would write that; accepting the
        // longer one would give two spellings of one value.
        QTest::newRow("size 300 in the four-byte form") << (tarvex::test::hexBytes("08 ff 2c010000") + QByteArray(300, 'a'));
        QTest::newRow("float64 padding not zero") << tarvex::test::hexBytes("06 00000000000001 000000000000f03f");
        QTest::newRow("int32 list padding not zero") << tarvex::test::hexBytes("09 01 00ff 01000000");
        // c3 opens a two-byte sequence, but 28 is not a continuation byte. In the next row the
        // bytes spell the surrogate d800, which UTF-8 does not allow.
        QTest::newRow("text that is not UTF-8") << tarvex::test::hexBytes("07 02 c328");
        QTest::newRow("text with a lone surrogate") << tarvex::test::hexBytes("07 03 eda080");
        // The first entry's byte list ends exactly where the message does, so a reader that took
        // the buffer there would look for the second entry in an emptied one. The error must be
        // the one readValue gives.
        QTest::newRow("map entry missing after bytes reaching the end") << tarvex::test::hexBytes("0d 02 07 01 62 08 02 6161");
    }

    void rejectsMalformedInput()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!StandardMessageCodec::decode(bytes, &error).has_value());
        QVERIFY(!error.isEmpty());

        // Taking the buffer changes nothing of what is read: the same verdict, error and end.
        qsizetype readEnd = 0;
        QString readError;
        const auto read = StandardMessageCodec::readValue(bytes, readEnd, &readError);
        QByteArray owned(bytes.constData(), bytes.size());
        qsizetype takenEnd = 0;
        QString takeError;
        const auto taken = StandardMessageCodec::takeValue(owned, takenEnd, &takeError);
        QCOMPARE(taken.has_value(), read.has_value());
        QCOMPARE(takeError, readError);
        if (read) {
            QCOMPARE(takenEnd, readEnd);
            QVERIFY(*taken == *read);
        }
    }

    void refusesDeepNesting()
    {
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i) {
            bytes.append("\x0c\x01", 2);
        }
        // A null inside the innermost list makes the bytes well formed, so depth is the sole
        // ground for refusal. Without a limit, a reader that recurses per level could run out of
        // stack on 100000 lists.
        bytes.append('\0');
        QVERIFY(!StandardMessageCodec::decode(bytes).has_value());
    }

    void accessorsReadMapsAndNumbers()
    {
        Value map;
        map.insert(Value("width"), Value(qint32(640)));
        map.insert(Value("height"), Value(qint64(480)));
        // A key already present has its value replaced and keeps its place: the size stays 2 and
        // width stays first.
        map.insert(Value("width"), Value(qint32(1280)));

        QCOMPARE(map.size(), 2);
        QCOMPARE(map["width"].toInt64(), 1280);
        QCOMPARE(map["height"].toInt64(), 480);
        QCOMPARE(map["height"].toDouble(), 480.0);
        QVERIFY(map["missing"].isNull());
        QVERIFY(!map.contains(Value("missing")));
        // A type that does not fit gives a default: an empty string here, and the caller's
        // fallback of -1 for text read as a number below.
        QCOMPARE(map["width"].toString(), QString());
        QCOMPARE(Value("text").toInt64(-1), -1);
        QCOMPARE(map.toMap().first().first.toString(), QStringLiteral("width"));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_StandardMessageCodec)
#include "tst_standard_message_codec.moc"
