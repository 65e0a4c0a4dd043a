/*
 * Walks the byte stream by collecting a header in m_head, then counting down its payload without
 * storing it. A frame cut off between two calls resumes from m_headBytes and m_payloadLeft.
 */
#include "range/display_link/client_frame_check.h"

#include <algorithm>

namespace tarvex::range
{

namespace
{

// The bytes of a frame header once its first two are known: length field and masking key included.
int frameHeaderSize(const unsigned char* head)
{
    const int length = head[1] & 0x7f;
    const int extended = length == 126 ? 2 : length == 127 ? 8 : 0;
    return 2 + extended + ((head[1] & 0x80) != 0 ? 4 : 0);
}

// Needs the full header. Longer lengths are big-endian: 126 followed by 0x01 0x00 gives 256.
quint64 framePayloadSize(const unsigned char* head)
{
    const int length = head[1] & 0x7f;
    if (length < 126) {
        return quint64(length);
    }
    const int bytes = length == 126 ? 2 : 8;
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | head[2 + i];
    }
    return value;
}

} // namespace

bool ClientFrameCheck::feed(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (!m_unmasked && at < bytes.size()) {
        if (m_payloadLeft > 0) {
            const quint64 skip = std::min<quint64>(m_payloadLeft, quint64(bytes.size() - at));
            m_payloadLeft -= skip;
            at += qsizetype(skip);
            continue;
        }
        m_head[m_headBytes++] = static_cast<unsigned char>(bytes[at++]);
        if (m_headBytes == 2 && (m_head[1] & 0x80) == 0) {
            m_unmasked = true;
            break;
        }
        // A masked frame of 5 bytes has a header of 2 + 4 = 6. The largest is 2 + 8 + 4 = 14,
        // exactly what m_head holds.
        if (m_headBytes >= 2 && m_headBytes == frameHeaderSize(m_head)) {
            m_payloadLeft = framePayloadSize(m_head);
            m_headBytes = 0;
        }
    }
    return !m_unmasked;
}

} // namespace tarvex::range
