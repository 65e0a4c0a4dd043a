/*
 * Converts whole buffers to and from gzip with zlib, input and output both held in memory. The two
 * directions share one pattern: point the z_stream at the next piece of input and at the free end
 * of the output, call zlib, advance the counts by what it used, and double the output when it is
 * full. Failures that zlib reports leave as GzipError, and a local guard ends the zlib state on
 * each way out.
 */
#include "platform/gzip.h"

#include <algorithm>
#include <string>

#include <zlib.h>

namespace tarvex
{

namespace
{

// zlib's window bits for a gzip stream only (no zlib or raw deflate).
constexpr int kGzipWindow = 16 + MAX_WBITS;
constexpr int kGzipLevel = 6;
constexpr int kGzipMemLevel = 8;
// zlib counts in uInt: feed and take at most this much per call.
constexpr qsizetype kChunk = qsizetype(1) << 30;

} // namespace

QByteArray gzipCompress(QByteArrayView data)
{
    z_stream stream {};
    if (deflateInit2(&stream, kGzipLevel, Z_DEFLATED, kGzipWindow, kGzipMemLevel, Z_DEFAULT_STRATEGY)
        != Z_OK) {
        throw GzipError("Cannot start the gzip encoder");
    }
    // Declared only after the init succeeded, so a failed init is not ended, while a throw further
    // down still frees the encoder's state.
    struct End {
        z_stream* stream;
        ~End() { deflateEnd(stream); }
    } end { &stream };

    // deflateBound is the worst case for the first piece, so input of up to 1 GiB normally needs
    // no growth; longer input relies on the doubling below.
    QByteArray out(
        qsizetype(deflateBound(&stream, uLong(std::min(data.size(), kChunk)))) + 64, Qt::Uninitialized);
    qsizetype consumed = 0;
    qsizetype written = 0;
    while (true) {
        const qsizetype feed = std::min(kChunk, data.size() - consumed);
        // zlib declares next_in without const but only reads through it.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
        stream.avail_in = uInt(feed);
        // Only the last piece is sent with Z_FINISH: 2.5 GiB goes as 1, 1 and 0.5 GiB. Empty input
        // is its own last piece, so it still yields a complete member with header and trailer.
        const bool last = consumed + feed == data.size();
        int status = Z_OK;
        do {
            if (written == out.size()) {
                out.resize(out.size() * 2);
            }
            // Set anew each round because the resize may have moved the buffer; next_in stays, as
            // deflate advances it itself.
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
            const uInt room = uInt(std::min(kChunk, out.size() - written));
            stream.avail_out = room;
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            // Z_BUF_ERROR is no failure here: it comes when the call before filled its room
            // exactly and nothing was left to do.
            if (status == Z_STREAM_ERROR) {
                throw GzipError("The gzip encoder failed");
            }
            written += qsizetype(room - stream.avail_out);
        } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
        // deflate leaves output room only once it has taken its whole input, so the full piece
        // counts as consumed.
        consumed += feed;
        if (last) {
            break;
        }
    }
    out.truncate(written);
    return out;
}

QByteArray gunzip(QByteArrayView compressed, qsizetype maxSize)
{
    z_stream stream {};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK) {
        throw GzipError("Cannot start the gzip decoder");
    }
    struct End {
        z_stream* stream;
        ~End() { inflateEnd(stream); }
    } end { &stream };

    // One byte past the bound: reaching it proves the stream inflates beyond.
    const qsizetype cap = maxSize == std::numeric_limits<qsizetype>::max() ? maxSize : maxSize + 1;
    qsizetype consumed = 0;
    qsizetype written = 0;
    QByteArray out(
        std::clamp<qsizetype>(compressed.size() * 4, 4096, std::max<qsizetype>(cap, 1)), Qt::Uninitialized);
    bool finished = false;
    while (true) {
        // Stands before the growth: once written reaches the cap this throws, so the resize below
        // always gains room. With maxSize 10000 a buffer of 4096 grows to 8192, then 10001, and
        // the 10001st byte raises the error.
        if (written > maxSize) {
            throw GzipError("The gzip data inflates beyond " + std::to_string(maxSize) + " bytes");
        }
        if (written == out.size()) {
            out.resize(std::min(out.size() * 2, cap));
        }
        const qsizetype feed = std::min(kChunk, compressed.size() - consumed);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + consumed));
        stream.avail_in = uInt(feed);
        const uInt room = uInt(std::min(kChunk, out.size() - written));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
        stream.avail_out = room;
        const int status = inflate(&stream, Z_NO_FLUSH);
        // inflate may stop mid-piece, when the output is full or a member ends; what it left is
        // offered again next round.
        consumed += feed - qsizetype(stream.avail_in);
        written += qsizetype(room - stream.avail_out);
        if (status == Z_STREAM_END) {
            finished = true;
            if (consumed == compressed.size()) {
                break;
            }
            // Further gzip members follow: a gzip file may be several in a row.
            if (inflateReset(&stream) != Z_OK) {
                throw GzipError("Cannot restart the gzip decoder");
            }
            // The next member must end properly too, so a cut-off second member or trailing bytes
            // that are not gzip fail the whole call.
            finished = false;
            continue;
        }
        if (status == Z_OK) {
            continue;
        }
        if (status == Z_BUF_ERROR && stream.avail_out != 0) {
            // No progress although there is output room: the input ran out mid-stream.
            break;
        }
        if (status == Z_BUF_ERROR) {
            continue;
        }
        throw GzipError(
            std::string("Invalid gzip data: ") + (stream.msg != nullptr ? stream.msg : "damaged stream"));
    }
    // Empty input also ends here, since no member was ever completed.
    if (!finished) {
        throw GzipError("Invalid gzip data: the stream ends early");
    }
    // The break at the end of the last member skips the check at the top of the loop, so the final
    // bytes are checked here.
    if (written > maxSize) {
        throw GzipError("The gzip data inflates beyond " + std::to_string(maxSize) + " bytes");
    }
    out.truncate(written);
    return out;
}

} // namespace tarvex
