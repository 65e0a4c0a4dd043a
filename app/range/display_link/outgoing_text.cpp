/*
 * Keeps a text message as UTF-8 bytes and wraps them in WebSocket frames on demand. Copies share
 * one Data, so frames made for one holder are found by the next that asks for the same size.
 * frames() cuts the payload into pieces, each headed by appendFrameHeader, and stores the result
 * in that shared Data.
 */
#include "range/display_link/outgoing_text.h"

#include <QtEndian>

#include <algorithm>

namespace tarvex::range
{

namespace
{

// RFC 6455 5.2: FIN and opcode, then the payload length in 7 bits, or 126 and 16 bits, or 127 and 64
// bits, big-endian; a server's frames carry no mask.
void appendFrameHeader(QByteArray& out, bool first, bool last, quint64 length)
{
    constexpr unsigned char kText = 0x1;
    constexpr unsigned char kContinuation = 0x0;
    // A message in one frame starts with 0x81; one in three frames starts them with 0x01, 0x00 and
    // 0x80.
    out.append(static_cast<char>((last ? 0x80 : 0x00) | (first ? kText : kContinuation)));
    if (length <= 125) {
        out.append(static_cast<char>(length));
    } else if (length <= 0xFFFF) {
        // A length of 300 is written as 126, 0x01, 0x2C.
        out.append(static_cast<char>(126));
        const quint16 big = qToBigEndian(static_cast<quint16>(length));
        out.append(reinterpret_cast<const char*>(&big), sizeof big);
    } else {
        out.append(static_cast<char>(127));
        const quint64 big = qToBigEndian(length);
        out.append(reinterpret_cast<const char*>(&big), sizeof big);
    }
}

const QByteArray& emptyBytes()
{
    static const QByteArray empty;
    return empty;
}

} // namespace

OutgoingText::OutgoingText(const QString& text)
    : OutgoingText(fromUtf8(text.toUtf8()))
{
}

OutgoingText OutgoingText::fromUtf8(QByteArray utf8)
{
    OutgoingText made;
    auto data = std::make_shared<Data>();
    data->utf8 = std::move(utf8);
    made.m_data = std::move(data);
    return made;
}

const QByteArray& OutgoingText::utf8() const
{
    return m_data ? m_data->utf8 : emptyBytes();
}

QString OutgoingText::toString() const
{
    return QString::fromUtf8(utf8());
}

const QByteArray& OutgoingText::frames(quint64 frameSize) const
{
    // A null message gives no bytes at all, while an empty text still gives the frame 0x81 0x00.
    if (!m_data) {
        return emptyBytes();
    }
    // Zero would divide by zero in the count below.
    frameSize = std::max<quint64>(frameSize, 1);
    if (m_data->frameSize == frameSize && !m_data->frames.isEmpty()) {
        return m_data->frames;
    }
    const QByteArray& payload = m_data->utf8;
    const quint64 size = static_cast<quint64>(payload.size());
    // An empty message is still one frame.
    const quint64 count = std::max<quint64>(1, (size + frameSize - 1) / frameSize);
    QByteArray out;
    // Ten bytes is the longest header: opcode, length marker and 64-bit length.
    out.reserve(static_cast<qsizetype>(size + count * 10));
    quint64 at = 0;
    for (quint64 i = 0; i < count; ++i) {
        // Ten bytes at a frame size of 4 go out as 4, 4 and 2.
        const quint64 length = std::min(frameSize, size - at);
        appendFrameHeader(out, i == 0, i + 1 == count, length);
        out.append(payload.constData() + at, static_cast<qsizetype>(length));
        at += length;
    }
    m_data->frames = std::move(out);
    m_data->frameSize = frameSize;
    return m_data->frames;
}

bool operator==(const OutgoingText& a, const OutgoingText& b)
{
    if (a.m_data == b.m_data) {
        return true;
    }
    // A null message equals an empty one, since utf8() is empty for both.
    return a.utf8() == b.utf8();
}

} // namespace tarvex::range
