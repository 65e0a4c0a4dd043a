#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace tarvex::range
{

// Follows the frames a WebSocket client sends, as bytes arrive in any pieces, and notices the first
// frame whose header lacks the mask bit: RFC 6455 (section 5.1) has the server close the connection
// then, and the WebSocket library accepts such frames.
class ClientFrameCheck
{
public:
    // Takes the next bytes of the stream after the opening handshake; false from the first unmasked
    // frame on.
    bool feed(QByteArrayView bytes);
    bool sawUnmaskedFrame() const { return m_unmasked; }

private:
    unsigned char m_head[14] = {};
    int m_headBytes = 0;
    quint64 m_payloadLeft = 0;
    bool m_unmasked = false;
};

} // namespace tarvex::range
