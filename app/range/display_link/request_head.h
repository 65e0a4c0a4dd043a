#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tarvex::range
{

// What the first bytes of a connection on the display link port say.
enum class RequestHeadKind {
    incomplete, // no blank line yet, still within the limit
    tooLarge, // no blank line within the limit
    webSocketUpgrade, // an RFC 6455 opening handshake
    httpRequest, // anything else: the operations page
};

// Reads the head only (up to the first blank line); nothing is consumed.
// The handshake rule: method GET, a Connection header holding the token
// "upgrade", Upgrade "websocket" (any case), Sec-WebSocket-Version exactly 13
// and a Sec-WebSocket-Key.
RequestHeadKind classifyRequestHead(QByteArrayView bytes, qsizetype limit);

} // namespace tarvex::range
