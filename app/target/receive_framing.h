#pragma once

#include "platform/json.h"
#include "target/target_log_line.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

namespace tarvex::target
{

// Where the framing hands what it cut out of the reads. Every sink must be set.
struct ReceiveFramingSinks {
    // A whole reply (a read, or one whole line of it), parsed. A sink that throws hands its text
    // to the buffer instead.
    std::function<void(Json& reply, const QByteArray& text)> wholeReply;
    // An object cut out of the buffer, parsed.
    std::function<void(Json& reply, QByteArrayView objectText)> bufferedReply;
    // Text that did not parse: true when it was taken as a report with a bare NaN or Infinity.
    std::function<bool(QByteArrayView objectText)> nonFiniteReport;
    std::function<void(const TargetLogLine&)> message;
};

// The tolerant framing of a target's replies: a read that is one whole object, reads of whole
// lines, and the receive buffer that collects the pieces of a busy link until an object is whole.
class ReceiveFraming
{
public:
    explicit ReceiveFraming(ReceiveFramingSinks sinks);

    // The bytes as strict UTF-8 (a byte order mark at the start dropped); nullopt when they are not.
    static std::optional<QByteArray> strictUtf8(const QByteArray& bytes);

    // One read, already UTF-8.
    void take(const QByteArray& chunk);
    // The link ended: what is buffered belongs to no link, and a pass under way stops.
    void clear();
    const QByteArray& buffer() const { return m_buffer; }

    static constexpr int kBufferLimit = 8192;

private:
    // True when the repaired text was one whole object and went through the full chain.
    bool takeWholeObject(const QByteArray& repaired);
    // True when the text held whole lines that were taken one by one; the rest went to the buffer.
    bool takeWholeLines(const QByteArray& repaired);
    // Logs a whole reply and hands it on; a sink that fails hands the text to the buffer.
    void runWholeReply(Json& reply, const QByteArray& text);
    void processBuffer(const QByteArray& text);

    ReceiveFramingSinks m_sinks;
    // UTF-8: every chunk is checked whole before it is added.
    QByteArray m_buffer;
    // Counts the clears, so a buffer pass notices its buffer was emptied under it.
    quint64 m_generation = 0;
};

} // namespace tarvex::target
