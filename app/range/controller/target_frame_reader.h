#pragma once

#include "platform/json.h"
#include "target/message_framing.h"

#include <QString>
#include <QStringDecoder>

#include <vector>

namespace tarvex::range
{

// Index of the "}" that closes the "{" at start (braces counted outside JSON
// strings, a backslash escaping the next character inside them), or -1.
qsizetype findJsonObjectEnd(const QString& text, qsizetype start);

// One complete JSON object cut from a target's stream.
struct FramedObject {
    QString text;
    // The character just before its "{" was ">": a lane tablet's message relayed by the target.
    bool relayMark = false;
};

// The line reader of one registered target: cuts complete JSON objects out of
// the stream. The scan keeps its place across chunks, so a chunk costs in
// proportion to its own length. Text before an object's "{" is discarded with
// it. A target writes one object a line: an object still open at a line end is
// dropped (with a log line) and the scan goes on after it. When more than kBufferLimit characters wait without closing, the open
// object is given up only up to the next "{" after it (a stray "{" must not
// swallow the valid objects behind it) and the rest is scanned again, for a
// few open objects in turn; when that does not bring the buffer within the
// limit, it is emptied.
class TargetFrameReader
{
public:
    static constexpr qsizetype kBufferLimit = target::kUnendedTextLimit;
    static constexpr int kOverflowRescans = 32;

    struct Result {
        std::vector<FramedObject> objects;
        // Characters discarded by the limit.
        qsizetype dropped = 0;
        // Objects a line end left unfinished, dropped.
        int unfinished = 0;
    };

    // Bytes as they came off the socket: decoded as UTF-8 across chunk
    // boundaries, an invalid sequence read as U+FFFD.
    Result appendBytes(const QByteArray& bytes);
    Result appendText(const QString& text);

    // The text not yet framed.
    QString pending() const { return m_buffer.mid(m_consumed); }
    qsizetype pendingSize() const { return m_buffer.size() - m_consumed; }
    // True while a "{" waits for its closing brace.
    bool insideObject() const { return m_objectStart >= 0; }
    void clear();

private:
    void scan(Result& result);
    void resetScanAt(qsizetype from);
    void compact();

    QStringDecoder m_decoder { QStringDecoder::Utf8 };
    QString m_buffer;
    // Characters of m_buffer already handed out or discarded.
    qsizetype m_consumed = 0;
    // Position of the open object's "{", -1 when none.
    qsizetype m_objectStart = -1;
    qsizetype m_scanPos = 0;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escape = false;
};

// The first-closing-brace rule of the ECHO and ACK exchanges: flat objects,
// each cut from its "{" to the first "}" after it.
class FlatObjectCollector
{
public:
    // Each decoded map of the chunk, in order; a chunk that does not decode
    // stops the cut and waits for the next chunk (error set).
    std::vector<Json> append(const QByteArray& bytes, QString* error = nullptr);
    // The text not yet cut, handed over whole (the collector is empty after).
    QString takePending();

private:
    QStringDecoder m_decoder { QStringDecoder::Utf8 };
    QString m_buffer;
};

} // namespace tarvex::range
