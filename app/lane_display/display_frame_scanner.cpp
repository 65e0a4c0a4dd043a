/*
 * Cuts a byte stream into messages and hands each to the sink. Bytes collect in a line buffer
 * until a newline, since a chunk may end anywhere; a finished line is decoded, trimmed and scanned
 * for braces. An object may run over several lines, so its text and brace depth outlive the line,
 * while text starting at '>' outside an object is taken within its line. The pending limit bounds
 * both buffers, and reset() must come before a new stream.
 */
#include "lane_display/display_frame_scanner.h"

#include "platform/debug_log.h"

#include <QStringDecoder>

namespace tarvex::lane_display
{

namespace
{
constexpr const char* kFrameScannerTag = "DisplayConnection";
} // namespace

DisplayFrameScanner::DisplayFrameScanner(Sink sink, qsizetype maxPendingBytes)
    : m_sink(std::move(sink))
    , m_maxPendingBytes(maxPendingBytes)
{
}

void DisplayFrameScanner::reset()
{
    m_lineBuffer.clear();
    m_skippingLine = false;
    m_jsonBuffer.clear();
    m_braceDepth = 0;
    m_inObject = false;
}

void DisplayFrameScanner::feed(QByteArrayView chunk)
{
    qsizetype start = 0;
    while (start < chunk.size()) {
        const qsizetype newline = chunk.indexOf('\n', start);
        if (newline < 0) {
            if (m_skippingLine) {
                return;
            }
            m_lineBuffer.append(chunk.sliced(start));
            if (m_lineBuffer.size() > m_maxPendingBytes) {
                debugLog(kFrameScannerTag,
                    QStringLiteral("Dropped a line longer than %1 bytes").arg(m_maxPendingBytes));
                m_lineBuffer.clear();
                // The rest of this line is still to come, so input is thrown away up to the next
                // newline, even over several chunks.
                m_skippingLine = true;
                dropObject();
            }
            return;
        }
        const QByteArrayView piece = chunk.sliced(start, newline - start);
        start = newline + 1;
        if (m_skippingLine) {
            m_skippingLine = false;
            continue;
        }
        // A line that lies whole in the chunk is scanned without copying it into the buffer.
        if (m_lineBuffer.isEmpty()) {
            takeLine(piece);
        } else {
            m_lineBuffer.append(piece);
            const QByteArray line = std::exchange(m_lineBuffer, QByteArray());
            takeLine(line);
        }
    }
}

void DisplayFrameScanner::takeLine(QByteArrayView bytes)
{
    // Catches long lines that arrived with their newline and so never met the check in feed.
    if (bytes.size() > m_maxPendingBytes) {
        debugLog(
            kFrameScannerTag, QStringLiteral("Dropped a line longer than %1 bytes").arg(m_maxPendingBytes));
        dropObject();
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        debugLog(kFrameScannerTag, QStringLiteral("Dropped a line that is not valid UTF-8"));
        return;
    }
    const QString line = text.trimmed();
    if (!line.isEmpty()) {
        scanLine(line);
    }
}

void DisplayFrameScanner::dropObject()
{
    m_jsonBuffer.clear();
    m_braceDepth = 0;
    m_inObject = false;
}

void DisplayFrameScanner::scanLine(const QString& line)
{
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('{')) {
            if (!m_inObject) {
                m_inObject = true;
                m_jsonBuffer.clear();
            }
            // For {"a":{"b":1}} the depth runs 1, 2, 1, 0, and only the 0 hands the object on.
            ++m_braceDepth;
            m_jsonBuffer.append(c);
        } else if (c == QLatin1Char('}')) {
            if (!m_inObject) {
                continue;
            }
            --m_braceDepth;
            m_jsonBuffer.append(c);
            if (m_braceDepth == 0) {
                m_inObject = false;
                // The state is already back to idle when the sink runs, so it may call reset().
                const QString message = std::exchange(m_jsonBuffer, QString());
                m_sink(message);
            }
        } else if (m_inObject) {
            m_jsonBuffer.append(c);
        } else if (c == QLatin1Char('>')) {
            const QString rest = line.mid(i);
            // Without both braces the text is dropped; either way the rest of the line is used up.
            if (rest.contains(QLatin1Char('{')) && rest.contains(QLatin1Char('}'))) {
                m_sink(rest);
            }
            return;
        }
        // Bounds an object that grows over many short lines and never closes.
        if (m_inObject && m_jsonBuffer.size() > m_maxPendingBytes) {
            dropObject();
            debugLog(kFrameScannerTag,
                QStringLiteral("Dropped a JSON object longer than %1 characters").arg(m_maxPendingBytes));
            return;
        }
    }
}

} // namespace tarvex::lane_display
