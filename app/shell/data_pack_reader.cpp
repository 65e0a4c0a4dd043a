/*
 * Decodes built-in data packs into JSON text. An asset name is mapped to its pack name, the bytes
 * come from the given loader or the application's resources, and decodeDataPack then checks the
 * header, undoes the keystream, unpacks the gzip and decodes the UTF-8. Each stage throws on bad
 * input, so a caller gets the whole text or an exception.
 */
#include "shell/data_pack_reader.h"

#include "platform/gzip.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

#ifndef TARVEX_DATA_PACK_KEY
#error "TARVEX_DATA_PACK_KEY must be set by the build"
#endif

namespace tarvex::shell
{

namespace
{

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kBlockSize = 32;
QByteArray scramble(QByteArrayView payload, const QByteArray& key)
{
    QByteArray out(payload.size(), Qt::Uninitialized);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char counter[8];
    // The block number is hashed after the key to give 32 stream bytes per block. A payload of 70
    // bytes uses blocks 0, 1 and 2, the last for only 6 bytes.
    for (qsizetype offset = 0, block = 0; offset < payload.size(); offset += kBlockSize, ++block) {
        hash.reset();
        hash.addData(key);
        // A fixed byte order keeps the stream the same on every machine.
        qToLittleEndian<quint64>(quint64(block), counter);
        hash.addData(QByteArrayView(counter, sizeof counter));
        const QByteArrayView stream = hash.resultView();
        const qsizetype length = std::min(kBlockSize, payload.size() - offset);
        for (qsizetype i = 0; i < length; ++i) {
            out[offset + i] = char(payload[offset + i] ^ stream[i]);
        }
    }
    return out;
}

} // namespace

QByteArray dataPackKey()
{
    static const QByteArray key = QByteArray::fromHex(QByteArrayLiteral(TARVEX_DATA_PACK_KEY));
    return key;
}

QByteArray unscramblePackPayload(const QByteArray& payload)
{
    return unscramblePackPayload(payload, dataPackKey());
}

QByteArray unscramblePackPayload(const QByteArray& payload, const QByteArray& key)
{
    return scramble(payload, key);
}

QString decodeDataPack(const QByteArray& pack)
{
    if (pack.size() < kHeaderSize || !pack.startsWith("TXC1")) {
        throw DataPackFormatError("Not a TXC1 asset");
    }
    QByteArray text;
    try {
        text = gunzip(scramble(QByteArrayView(pack).sliced(kHeaderSize), dataPackKey()));
    } catch (const GzipError& e) {
        throw DataPackDecompressionError(e.what());
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The conversion happens while the QString is built, so hasError tells something only after
    // this line.
    QString json = decoder.decode(text);
    if (decoder.hasError()) {
        throw DataPackFormatError("Invalid UTF-8 in the data pack");
    }
    return json;
}

// Only the ending changes: "a/x.json.gz" gives "a/x.txc", and a name with none of these endings is
// returned as it is.
QString dataPackNameFor(const QString& assetName)
{
    static const QRegularExpression ending(QStringLiteral("\\.(json\\.gz|json|csv)$"));
    QString name = assetName;
    return name.replace(ending, QStringLiteral(".txc"));
}

QString loadScrambledDataPack(const QString& assetName, const PackBytesLoader& loader)
{
    const QString packName = dataPackNameFor(assetName);
    if (loader) {
        return decodeDataPack(loader(packName));
    }
    QFile file(QStringLiteral(":/") + packName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(("Missing data pack " + packName).toStdString());
    }
    return decodeDataPack(file.readAll());
}

} // namespace tarvex::shell
