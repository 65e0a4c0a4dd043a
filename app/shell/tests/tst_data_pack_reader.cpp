/*
 * Tests decoding of a data pack: an eight-byte header, then a scrambled gzip stream holding UTF-8
 * JSON. One test decodes a stored fixture; the others build their input in memory, running text
 * through gzip() and then pack(), so each can spoil a single layer. The layer decides the expected
 * exception: a wrong header or malformed UTF-8 gives DataPackFormatError, a payload that can't be
 * inflated gives DataPackDecompressionError.
 */
#include "shell/data_pack_reader.h"
#include "tests/support/test_home.h"

#include <QFile>
#include <QTest>

#include <zlib.h>
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

// The key the fixture pack was made with: the build's default.
const QByteArray kDefaultKey
    = QByteArray::fromHex("b7e3f6088b17d084177cc99c653729f265d1f3ea50b205ae71777ffd0e204167");

QByteArray readFixture(const char* name)
{
    QFile file(tarvex::test::testDataPath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        // A fixture that can't be opened reads as empty, so callers must check for that before
        // they compare contents.
        return {};
    }
    return file.readAll();
}

QByteArray gzip(const QByteArray& data)
{
    z_stream stream {};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The buffer covers the worst case, so a single deflate call with Z_FINISH can complete the
    // stream; the unused tail is cut off afterwards.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Scrambles with the unscramble function, which works because applying it twice with one key
// restores the input.
QByteArray pack(const QByteArray& gzipped, const QByteArray& key)
{
    // The explicit length keeps the three zero bytes, which would otherwise end the string after
    // its first byte.
    return QByteArrayLiteral("TXC1") + QByteArray("\x01\x00\x00\x00", 4)
        + unscramblePackPayload(gzipped, key);
}

} // namespace

class tst_DataPackReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsPackMadeByTheTool();
    void rejectsWrongHeader_data();
    void rejectsWrongHeader();
    void rejectsBadPayload_data();
    void rejectsBadPayload();
    void rejectsMalformedUtf8_data();
    void rejectsMalformedUtf8();
    void scramblingIsItsOwnInverse();

private:
    tarvex::test::TestHome m_home;
};

void tst_DataPackReader::readsPackMadeByTheTool()
{
    // The fixture can only be unscrambled with the key it was made with, so a build with another
    // key skips the test.
    if (dataPackKey() != kDefaultKey) {
        QSKIP("built with another pack key; the fixture uses the default one");
    }
    const QByteArray packBytes = readFixture("sample_pack.txc");
    const QByteArray json = readFixture("sample_pack.json");
    QVERIFY(!packBytes.isEmpty());
    QVERIFY(!json.isEmpty());
    QCOMPARE(decodeDataPack(packBytes), QString::fromUtf8(json));
}

void tst_DataPackReader::rejectsWrongHeader_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("3 bytes") << QByteArray("TXC");
    QTest::newRow("TXC2") << (QByteArray("TXC2\x01\x00\x00\x00", 8) + gzip("{}"));
    QTest::newRow("7 bytes") << QByteArray("TXC1\x01\x00\x00", 7);
}

void tst_DataPackReader::rejectsWrongHeader()
{
    QFETCH(QByteArray, input);
    try {
        decodeDataPack(input);
        QFAIL("no error raised");
    } catch (const DataPackFormatError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Not a TXC1 asset"));
    }
}

void tst_DataPackReader::rejectsBadPayload_data()
{
    QTest::addColumn<QByteArray>("input");
    const QByteArray good = gzip(R"({"events": {}})");
    // The header is complete here, so the error has to come from the empty payload.
    QTest::newRow("header only") << QByteArray("TXC1\x01\x00\x00\x00", 8);
    QTest::newRow("scrambled with another key") << pack(good, QByteArray(32, '\x5A'));
    QTest::newRow("not gzip") << pack(R"({"events": {}})", dataPackKey());
    // A gzip trailer is eight bytes, so dropping six leaves the compressed data whole but the
    // checksum and length incomplete.
    QTest::newRow("cut short") << pack(good.left(good.size() - 6), dataPackKey());
    QByteArray damaged = good;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x40);
    QTest::newRow("damaged") << pack(damaged, dataPackKey());
    QTest::newRow("trailing garbage") << pack(good + "junk", dataPackKey());
}

void tst_DataPackReader::rejectsBadPayload()
{
    QFETCH(QByteArray, input);
    QVERIFY_THROWS_EXCEPTION(DataPackDecompressionError, decodeDataPack(input));
}

void tst_DataPackReader::rejectsMalformedUtf8_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("stray continuation byte") << QByteArray("{\"a\": \"\x80\"}");
    // C0 AF is a two-byte spelling of 2F, the slash, which UTF-8 allows only in its one-byte form.
    QTest::newRow("overlong slash") << QByteArray("{\"a\": \"\xC0\xAF\"}");
    // ED A0 80 works out to D800, a surrogate, which UTF-8 may not encode.
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\": \"\xED\xA0\x80\"}");
    // E2 announces three bytes but two are present, after JSON that is already complete, so the
    // check must reach the last byte.
    QTest::newRow("cut sequence at the end") << QByteArray("{\"a\": 1}\xE2\x82");
}

void tst_DataPackReader::rejectsMalformedUtf8()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(DataPackFormatError, decodeDataPack(pack(gzip(text), dataPackKey())));
}

void tst_DataPackReader::scramblingIsItsOwnInverse()
{
    // Longer than one keystream block and not a multiple of it.
    QByteArray payload;
    for (int i = 0; i < 100; ++i) {
        // Values wrap at 256, so i = 37 gives 259, stored as 3.
        payload.append(char(i * 7));
    }
    const QByteArray scrambled = unscramblePackPayload(payload);
    QCOMPARE(scrambled.size(), payload.size());
    QVERIFY(scrambled != payload);
    QCOMPARE(unscramblePackPayload(scrambled), payload);
    QVERIFY(unscramblePackPayload(payload, QByteArray(32, '\x01')) != scrambled);
    QCOMPARE(unscramblePackPayload(QByteArray()), QByteArray());
}

TARVEX_TEST_GUILESS_MAIN(tst_DataPackReader)
#include "tst_data_pack_reader.moc"
