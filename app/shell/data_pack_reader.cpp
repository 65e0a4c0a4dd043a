#include "shell/data_pack_reader.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

#include <zlib.h>

#ifndef TARVEX_DATA_PACK_KEY
#error "TARVEX_DATA_PACK_KEY must be set by the build"
#endif

namespace tarvex::shell
{

namespace
{

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kBlockSize = 32;
// zlib's window bits for a gzip stream only (no zlib or raw deflate).
constexpr int kGzipOnly = 16 + MAX_WBITS;

QByteArray gunzip(const QByteArray& compressed)
{
    z_stream stream {};
    if (inflateInit2(&stream, kGzipOnly) != Z_OK) {
        throw DataPackDecompressionError("Cannot start the gzip decoder");
    }
    struct End {
        z_stream* stream;
        ~End() { inflateEnd(stream); }
    } end { &stream };

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());

    QByteArray out(std::max<qsizetype>(4096, compressed.size() * 4), Qt::Uninitialized);
    bool finished = false;
    while (true) {
        if (qsizetype(stream.total_out) == out.size()) {
            out.resize(out.size() * 2);
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = uInt(out.size() - qsizetype(stream.total_out));
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            finished = true;
            if (stream.avail_in == 0) {
                break;
            }
            // Further gzip members follow: a gzip file may be several in a row.
            const uLong total = stream.total_out;
            if (inflateReset(&stream) != Z_OK) {
                throw DataPackDecompressionError("Cannot restart the gzip decoder");
            }
            stream.total_out = total;
            finished = false;
            continue;
        }
        if (status == Z_OK) {
            continue;
        }
        if (status == Z_BUF_ERROR) {
            // No progress although there is output room: the input ran out mid-stream.
            break;
        }
        throw DataPackDecompressionError(
            std::string("Invalid gzip data: ") + (stream.msg != nullptr ? stream.msg : "damaged stream"));
    }
    if (!finished) {
        throw DataPackDecompressionError("Invalid gzip data: the stream ends early");
    }
    out.truncate(qsizetype(stream.total_out));
    return out;
}

QByteArray scramble(QByteArrayView payload, const QByteArray& key)
{
    QByteArray out(payload.size(), Qt::Uninitialized);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char counter[8];
    for (qsizetype offset = 0, block = 0; offset < payload.size(); offset += kBlockSize, ++block) {
        hash.reset();
        hash.addData(key);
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
    const QByteArray text = gunzip(scramble(QByteArrayView(pack).sliced(kHeaderSize), dataPackKey()));
    QStringDecoder decoder(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString json = decoder.decode(text);
    if (decoder.hasError()) {
        throw DataPackFormatError("Invalid UTF-8 in the data pack");
    }
    return json;
}

} // namespace tarvex::shell
