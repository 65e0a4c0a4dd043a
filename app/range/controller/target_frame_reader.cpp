/*
 * Cuts JSON objects out of text that arrives in arbitrary chunks, by two different rules. The
 * target reader appends each chunk, scans on from where it stopped, enforces the buffer limit and
 * then drops the consumed front; its positions are indexes into one buffer and have to move
 * together. The flat collector keeps only its leftover text, searches it afresh on each call and
 * parses what it cuts.
 */
#include "range/controller/target_frame_reader.h"

#include "platform/debug_log.h"

#include <algorithm>

namespace tarvex::range
{

qsizetype findJsonObjectEnd(const QString& text, qsizetype start)
{
    if (start < 0 || start >= text.size() || text.at(start) != QLatin1Char('{')) {
        return -1;
    }
    int depth = 0;
    bool inString = false;
    bool escape = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (escape) {
            escape = false;
            continue;
        }
        if (c == QLatin1Char('\\') && inString) {
            escape = true;
        } else if (c == QLatin1Char('"')) {
            inString = !inString;
        } else if (!inString && c == QLatin1Char('{')) {
            ++depth;
        } else if (!inString && c == QLatin1Char('}')) {
            // The opening brace at start has already raised depth to 1, so a "}" met at depth 1
            // closes that object. In {"a":"}"} the brace at index 6 is inside a string and the
            // result is 8.
            if (depth == 1) {
                return i;
            }
            --depth;
        }
    }
    return -1;
}

TargetFrameReader::Result TargetFrameReader::appendBytes(const QByteArray& bytes)
{
    const QString decoded = m_decoder.decode(bytes);
    return appendText(decoded);
}

TargetFrameReader::Result TargetFrameReader::appendText(const QString& text)
{
    Result result;
    m_buffer.append(text);
    scan(result);
    // Each retry gives up one open object; a bounded number keeps a chunk of braces cheap.
    for (int retry = 0; retry < kOverflowRescans && pendingSize() > kBufferLimit && m_objectStart >= 0;
         ++retry) {
        const qsizetype next = m_buffer.indexOf(QLatin1Char('{'), m_objectStart + 1);
        if (next < 0) {
            break;
        }
        // Keep a relay mark that stands right before the next object.
        const qsizetype keepFrom
            = next > m_consumed && m_buffer.at(next - 1) == QLatin1Char('>') ? next - 1 : next;
        // Only the text before keepFrom counts as dropped. Keeping the ">" unconsumed lets scan
        // still set relayMark on the next object.
        result.dropped += keepFrom - m_consumed;
        m_consumed = keepFrom;
        resetScanAt(m_consumed);
        scan(result);
    }
    // Still over the limit here means either text with no open object or one that stayed too long
    // after the retries.
    if (pendingSize() > kBufferLimit) {
        result.dropped += pendingSize();
        m_consumed = m_buffer.size();
        resetScanAt(m_consumed);
    }
    compact();
    return result;
}

void TargetFrameReader::clear()
{
    // Without this, half of a multi-byte character from the old stream would join the first bytes
    // of the new one.
    m_decoder.resetState();
    m_buffer.clear();
    m_consumed = 0;
    resetScanAt(0);
}

void TargetFrameReader::resetScanAt(qsizetype from)
{
    m_objectStart = -1;
    m_scanPos = from;
    m_depth = 0;
    m_inString = false;
    m_escape = false;
}

void TargetFrameReader::scan(Result& result)
{
    const qsizetype size = m_buffer.size();
    const QChar* data = m_buffer.constData();
    while (m_scanPos < size) {
        if (m_objectStart < 0) {
            const qsizetype open = m_buffer.indexOf(QLatin1Char('{'), m_scanPos);
            if (open < 0) {
                // The text is passed over but not consumed, so a ">" ending this chunk still marks
                // a "{" that opens the next. It counts towards the limit until then.
                m_scanPos = size;
                return;
            }
            m_objectStart = open;
            m_scanPos = open;
            m_depth = 0;
            m_inString = false;
            m_escape = false;
        }
        for (; m_scanPos < size; ++m_scanPos) {
            const char16_t c = data[m_scanPos].unicode();
            if (m_escape) {
                m_escape = false;
                continue;
            }
            // Tested before the string state, so a line end also closes an object whose quote was
            // never closed.
            if (c == u'\n') {
                break;
            }
            if (c == u'\\' && m_inString) {
                m_escape = true;
            } else if (c == u'"') {
                m_inString = !m_inString;
            } else if (!m_inString && c == u'{') {
                ++m_depth;
            } else if (!m_inString && c == u'}') {
                if (m_depth == 1) {
                    break;
                }
                --m_depth;
            }
        }
        if (m_scanPos >= size) {
            // The chunk ended inside an object. Position, depth and string flags stay in the
            // members, and the next call goes on from there.
            return;
        }
        if (data[m_scanPos] == u'\n') {
            // A target writes one object a line: a line end closes whatever came before it, and an
            // object still open there never ends. An object begun after it on the same line is cut
            // out all the same.
            const qsizetype lineEnd = m_scanPos;
            const qsizetype next = m_buffer.indexOf(QLatin1Char('{'), m_objectStart + 1);
            // For {"a":1{"b":2} and a line end, next is 6, so the scan restarts there and cuts out
            // {"b":2}. With no further "{" before the line end, it restarts after the line.
            const qsizetype resume = next >= 0 && next < lineEnd ? next : lineEnd + 1;
            const QString fragment
                = m_buffer.mid(m_objectStart, std::min(resume, lineEnd) - m_objectStart).trimmed();
            debugLog("ControllerService",
                QStringLiteral("Dropped an unfinished object at a line end: ") + fragment.left(120));
            ++result.unfinished;
            m_consumed = resume < lineEnd && resume > m_consumed && data[resume - 1] == u'>' ? resume - 1 : resume;
            resetScanAt(resume);
            continue;
        }
        const qsizetype end = m_scanPos;
        FramedObject object;
        // The m_consumed bound keeps the look back from reading a character that belongs to text
        // already handed out or discarded.
        object.relayMark = m_objectStart > m_consumed && data[m_objectStart - 1] == u'>';
        object.text = m_buffer.mid(m_objectStart, end - m_objectStart + 1);
        result.objects.push_back(std::move(object));
        m_consumed = end + 1;
        resetScanAt(m_consumed);
    }
}

// Shifts the positions by the length removed: consumed 10, object start 12 and scan position 14
// become 0, 2 and 4. Depth and string flags do not depend on position and stay.
void TargetFrameReader::compact()
{
    if (m_consumed == 0) {
        return;
    }
    m_buffer.remove(0, m_consumed);
    m_scanPos -= m_consumed;
    if (m_objectStart >= 0) {
        m_objectStart -= m_consumed;
    }
    m_consumed = 0;
}

std::vector<Json> FlatObjectCollector::append(const QByteArray& bytes, QString* error)
{
    std::vector<Json> objects;
    const QString decoded = m_decoder.decode(bytes);
    m_buffer.append(decoded);
    while (true) {
        const qsizetype open = m_buffer.indexOf(QLatin1Char('{'));
        if (open < 0) {
            break;
        }
        const qsizetype close = m_buffer.indexOf(QLatin1Char('}'), open);
        // Quotes and nesting are ignored, so {"a":{"b":1}} is cut after its first "}" and fails to
        // parse. Objects cut earlier in the same call are still returned.
        if (close < 0) {
            break;
        }
        const QString text = m_buffer.mid(open, close - open + 1);
        const Json value = parseJson(text);
        if (value.is_discarded() || !value.is_object()) {
            if (error != nullptr) {
                *error = QStringLiteral("not a JSON object: ") + text;
            }
            // The cut waits for the next chunk, as the exchange's reader does.
            m_buffer.remove(0, close + 1);
            break;
        }
        // Also discards whatever stood before the "{".
        m_buffer.remove(0, close + 1);
        objects.push_back(value);
    }
    return objects;
}

QString FlatObjectCollector::takePending()
{
    QString pending = m_buffer;
    m_buffer.clear();
    return pending;
}

} // namespace tarvex::range
