#include "target/receive_framing.h"

#include "platform/app_logger.h"
#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"
#include "platform/error_text.h"
#include "target/message_framing.h"
#include "target/reply_parser.h"

#include <QStringDecoder>

#include <exception>
#include <utility>

namespace tarvex::target
{

namespace
{

bool isAsciiRead(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

ReceiveFraming::ReceiveFraming(ReceiveFramingSinks sinks)
    : m_sinks(std::move(sinks))
{
}

std::optional<QByteArray> ReceiveFraming::strictUtf8(const QByteArray& bytes)
{
    // Nearly every read is ASCII, which is UTF-8 as it stands; any other goes through the
    // strict decoder (which also drops a byte order mark at the start, as before).
    if (isAsciiRead(bytes)) {
        return bytes;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text.toUtf8();
}

void ReceiveFraming::clear()
{
    m_buffer.clear();
    ++m_generation;
}

void ReceiveFraming::take(const QByteArray& chunk)
{
    const QByteArray repaired = repairDoubledCommas(chunk);
    if (takeWholeObject(repaired)) {
        return;
    }
    // Targets send one object a line, and a busy link delivers several lines in one read. The
    // buffer's cutting cannot nest, so a relayed lane message (it has an inner object) that shared
    // its read with another line was lost; each whole line is taken as a read of its own instead.
    if (m_buffer.isEmpty() && takeWholeLines(repaired)) {
        return;
    }
    processBuffer(repaired);
}

bool ReceiveFraming::takeWholeObject(const QByteArray& repaired)
{
    // A piece of a message cannot parse whole; most reads of a busy link are pieces.
    Json reply
        = mayBeWholeObject(repaired) ? parseReply(QByteArrayView(repaired)) : Json(Json::value_t::discarded);
    if (!reply.is_object()) {
        // A whole report with a bare NaN or Infinity is reported here; only so does the
        // older form (an object inside) reach the check at all.
        return reply.is_discarded() && mayBeWholeObject(repaired) && m_sinks.nonFiniteReport(repaired);
    }
    runWholeReply(reply, repaired);
    return true;
}

void ReceiveFraming::runWholeReply(Json& reply, const QByteArray& text)
{
    m_sinks.message(TargetLogLine::receivedJson(text));
    try {
        m_sinks.wholeReply(reply, text);
    } catch (...) {
        processBuffer(text);
    }
}

bool ReceiveFraming::takeWholeLines(const QByteArray& repaired)
{
    // Each line is parsed once, here; the full chain takes the parsed reply.
    WholeLines whole = wholeLines(repaired);
    if (whole.end == 0) {
        return false;
    }
    const qsizetype prefix = whole.end;
    const quint64 generation = m_generation;
    for (WholeLine& line : whole.lines) {
        runWholeReply(line.reply, line.text.toByteArray());
        if (generation != m_generation) {
            // A teardown under this read: what is left of it belongs to no link.
            return true;
        }
    }
    if (prefix < repaired.size()) {
        processBuffer(repaired.mid(prefix));
    }
    return true;
}

void ReceiveFraming::processBuffer(const QByteArray& text)
{
    m_buffer.append(text);
    // Taken out while it is cut, so that the object views stay valid even when a callback
    // tears the link down (which empties the buffer); put back, less what was cut, after.
    QByteArray cutting = repairDoubledCommas(std::exchange(m_buffer, QByteArray()));
    const quint64 generation = m_generation;
    qsizetype consumed = 0;
    while (true) {
        const auto span = findNextObject(cutting, consumed);
        if (!span) {
            break;
        }
        const QByteArrayView objectText
            = QByteArrayView(cutting).sliced(span->start, span->end - span->start);
        consumed = span->end;
        try {
            // Why an object does not parse is only told on the debug output.
            QString error;
            Json reply = parseReply(objectText, debugLogEnabled() ? &error : nullptr);
            if (!reply.is_discarded()) {
                m_sinks.bufferedReply(reply, objectText);
            } else if (!m_sinks.nonFiniteReport(objectText)) {
                debugPrint(QStringLiteral("Error processing JSON message: ") + error);
            }
        } catch (...) {
            debugPrint(QStringLiteral("Error processing JSON message: ")
                + errorText(std::current_exception()));
        }
        if (generation != m_generation) {
            // A teardown emptied the buffer under this pass; nothing of it is left to cut.
            return;
        }
    }
    cutting.remove(0, consumed);
    m_buffer = std::move(cutting);
    // The limit counts characters; a buffer of no more bytes than that is within it.
    if (m_buffer.size() > kBufferLimit && utf16Length(m_buffer) > kBufferLimit) {
        const QString overflow = QStringLiteral("Buffer overflow detected, clearing buffer");
        m_sinks.message(overflow);
        AppLogger::log(overflow, QStringLiteral("TARGET"), LogLevel::warning);
        m_buffer.clear();
    }
}

} // namespace tarvex::target
