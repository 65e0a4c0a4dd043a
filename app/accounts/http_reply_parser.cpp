/*
 * Turns the raw bytes of a reply into a status and a body by moving through stages. New bytes join
 * a pending buffer, and steps run until one lacks input or the parse ends. The head decides which
 * body stage follows, and a stage removes what it has used from the front of the buffer. Body
 * bytes enter through one function that checks the limit before appending. The owner has to report
 * the end of the connection after the last bytes, because that is what completes a body without an
 * announced length.
 */
#include "accounts/http_reply_parser.h"

#include "platform/http_header_field.h"

#include <QList>

#include <algorithm>

namespace tarvex::accounts
{

HttpReplyParser::HttpReplyParser(qint64 limit, bool headOnly)
    : m_limit(limit)
    , m_headOnly(headOnly)
{
}

void HttpReplyParser::feed(const QByteArray& bytes)
{
    m_pending.append(bytes);
    // One call can pass through several stages, since a step returns true whenever another may
    // follow; a small reply fed whole is finished here.
    while (!finished() && step()) { }
}

void HttpReplyParser::closed()
{
    // A close completes just this stage. A sized body still owing bytes, or a chunked one before
    // the blank line after its trailer, counts as cut short.
    if (m_stage == Stage::untilClose) {
        m_stage = Stage::done;
    } else if (!finished()) {
        fail(QStringLiteral("connection closed before the reply ended"));
    }
}

void HttpReplyParser::fail(const QString& why)
{
    m_stage = Stage::failed;
    m_failure = why;
    // Both buffers go, so a failed reply offers no partial body.
    m_pending.clear();
    m_body.clear();
}

void HttpReplyParser::failTooLarge()
{
    m_tooLarge = true;
    fail(QStringLiteral("reply larger than %1 MiB").arg(m_limit / (1024 * 1024)));
}

// Takes up to `count` pending bytes (all when negative) into the body; false when past the limit.
bool HttpReplyParser::takeBody(qint64 count)
{
    const qint64 take = count < 0 ? m_pending.size() : std::min<qint64>(count, m_pending.size());
    // Checked before appending: a body of exactly the limit passes, one byte more fails.
    if (m_body.size() + take > m_limit) {
        failTooLarge();
        return false;
    }
    m_body.append(m_pending.constData(), take);
    m_pending.remove(0, take);
    if (m_remaining > 0) {
        m_remaining -= take;
    }
    return true;
}

// One line ending in CR LF off the front, without it; none while it has not all come.
std::optional<QByteArray> HttpReplyParser::takeLine(qsizetype longest)
{
    const qsizetype end = m_pending.indexOf("\r\n");
    // Judged on the line alone, so bytes that come cut read as the same bytes whole.
    if (end > longest || (end < 0 && m_pending.size() > longest + 1)) {
        fail(QStringLiteral("reply is not HTTP"));
        return std::nullopt;
    }
    if (end < 0) {
        return std::nullopt;
    }
    QByteArray line = m_pending.left(end);
    m_pending.remove(0, end + 2);
    return line;
}

// False when it needs more bytes.
bool HttpReplyParser::step()
{
    switch (m_stage) {
    case Stage::head:
        return readHead();
    case Stage::sized:
        // Without this wait, taking zero bytes would still return true and the loop in feed would
        // never end.
        if (m_pending.isEmpty()) {
            return false;
        }
        if (takeBody(m_remaining) && m_remaining == 0) {
            m_stage = Stage::done;
        }
        return true;
    case Stage::untilClose:
        if (m_pending.isEmpty()) {
            return false;
        }
        takeBody(-1);
        return true;
    case Stage::chunkSize: {
        const std::optional<QByteArray> line = takeLine(1024);
        if (!line) {
            return false;
        }
        bool ok = false;
        // The size is hexadecimal and anything after a semicolon is dropped, so "3;x=1" gives 3.
        // An empty line fails the conversion.
        const qint64 size = line->split(';').value(0).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            fail(QStringLiteral("reply is not HTTP"));
        } else if (size == 0) {
            m_stage = Stage::trailer;
        } else if (m_body.size() + size > m_limit) {
            // The announced size is enough to refuse a chunk, before any of its data is taken.
            failTooLarge();
        } else {
            m_remaining = size;
            m_stage = Stage::chunkData;
        }
        return true;
    }
    case Stage::chunkData:
        if (m_pending.isEmpty()) {
            return false;
        }
        if (takeBody(m_remaining) && m_remaining == 0) {
            m_stage = Stage::chunkEnd;
        }
        return true;
    case Stage::chunkEnd: {
        const std::optional<QByteArray> line = takeLine(2);
        if (!line) {
            return false;
        }
        // The line break after a chunk's data must follow at once; other bytes mean the announced
        // size was wrong.
        if (!line->isEmpty()) {
            fail(QStringLiteral("reply is not HTTP"));
        } else {
            m_stage = Stage::chunkSize;
        }
        return true;
    }
    case Stage::trailer: {
        const std::optional<QByteArray> line = takeLine(kMaxHeadBytes);
        if (!line) {
            return false;
        }
        if (line->isEmpty()) {
            m_stage = Stage::done;
        }
        return true;
    }
    case Stage::done:
    case Stage::failed:
        return false;
    }
    return false;
}

bool HttpReplyParser::readHead()
{
    const qsizetype end = m_pending.indexOf("\r\n\r\n");
    if (end > kMaxHeadBytes || (end < 0 && m_pending.size() > kMaxHeadBytes + 3)) {
        fail(QStringLiteral("reply headers too large"));
        return true;
    }
    if (end < 0) {
        return false;
    }
    const QList<QByteArray> lines = m_pending.left(end).split('\n');
    m_pending.remove(0, end + 4);
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    bool ok = false;
    const int status = statusLine.value(1).toInt(&ok);
    // Missing parts read as empty, so a status line without a code fails here too.
    if (!statusLine.value(0).startsWith("HTTP/1.") || !ok || status < 100 || status > 599) {
        fail(QStringLiteral("reply is not HTTP"));
        return true;
    }
    if (status < 200) {
        // An interim answer (100 Continue and the like): the real one follows.
        return true;
    }
    m_status = status;
    QByteArray transferEncoding;
    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<HttpHeaderField> field = httpHeaderField(lines[i]);
        if (!field) {
            continue;
        }
        const QByteArray& name = field->name;
        const QByteArray& value = field->value;
        if (name == "transfer-encoding") {
            transferEncoding = value.toLower();
        } else if (name == "content-length") {
            bool valid = false;
            const qint64 parsed = value.toLongLong(&valid);
            // A repeated equal length is accepted; two different ones leave the body's end
            // undecided.
            if (!valid || parsed < 0 || (length && *length != parsed)) {
                fail(QStringLiteral("reply is not HTTP"));
                return true;
            }
            length = parsed;
        }
    }
    // Such answers have no body even when their head announces one, so this test comes before the
    // lengths.
    if (m_headOnly || status == 204 || status == 304) {
        m_stage = Stage::done;
    } else if (transferEncoding.contains("chunked")) {
        m_stage = Stage::chunkSize;
    } else if (length) {
        if (*length > m_limit) {
            failTooLarge();
        } else if (*length == 0) {
            // The sized stage would wait for a byte that never comes.
            m_stage = Stage::done;
        } else {
            m_remaining = *length;
            m_stage = Stage::sized;
        }
    } else {
        m_stage = Stage::untilClose;
    }
    return true;
}

} // namespace tarvex::accounts
