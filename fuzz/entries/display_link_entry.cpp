/*
 * Feeds one input to the display link's parsers and server and checks what they promise.
 * displayLink takes the first byte modulo 4 as the mode: 0 checks request heads and client frames
 * without a server, 1 sends discovery datagrams, and 2 and 3 route frames into a server with a
 * journal and a registry attached. In modes 2 and 3 the arbitrary frames go first and a known good
 * message follows, which must still take effect. Server, journal and registry are built anew for
 * each input, so no state carries over between runs.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "range/display_link/client_frame_check.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_display_sessions.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/request_head.h"
#include "range/display_link/ws_server.h"

#include <QHostAddress>
#include <QList>

namespace tarvex::fuzz
{

namespace
{

constexpr qsizetype kDisplayLinkHeadLimit = 512;

// Cuts at each separator and keeps empty pieces, so the bytes a, 0xFF, 0xFF, b give "a", "" and
// "b", and an input without a separator gives one piece.
QList<QByteArray> displayLinkPieces(QByteArrayView bytes)
{
    return QByteArray(bytes.data(), bytes.size()).split(kPieceSeparator);
}

void checkRequestHead(QByteArrayView head)
{
    const range::RequestHeadKind kind = range::classifyRequestHead(head, kDisplayLinkHeadLimit);
    const bool hasEnd
        = head.indexOf(QByteArrayView("\r\n\r\n")) >= 0 || head.indexOf(QByteArrayView("\n\n")) >= 0;
    // Waiting for more is right only while neither form of blank line has come and the size is at
    // most 512; at 513 bytes without a blank line the answer must be another kind.
    promise(kind != range::RequestHeadKind::incomplete || (!hasEnd && head.size() <= kDisplayLinkHeadLimit),
        "a complete head within the limit was left waiting");
    promise(kind != range::RequestHeadKind::webSocketUpgrade || head.startsWith("GET "),
        "an upgrade that is not a GET");
    // The same bytes with more after the head classify the same once complete.
    if (kind == range::RequestHeadKind::httpRequest || kind == range::RequestHeadKind::webSocketUpgrade) {
        // The longer copy may pass the limit although the head did not: a 500-byte head becomes
        // 519 bytes and must keep its kind.
        QByteArray longer(head.data(), head.size());
        longer += "trailing body bytes";
        promise(range::classifyRequestHead(longer, kDisplayLinkHeadLimit) == kind,
            "a body changed the head's kind");
    }
}

// The bytes after a handshake as client frames: the verdict does not depend on how they arrive.
void checkClientFrames(QByteArrayView bytes)
{
    range::ClientFrameCheck whole;
    whole.feed(bytes);
    range::ClientFrameCheck pieces;
    for (const QByteArray& piece : displayLinkPieces(bytes)) {
        pieces.feed(piece);
    }
    // The pieces lack the separator bytes, so their verdict can only be compared with the same
    // bytes joined again, not with that of the whole input, which is fed just to see that it is
    // survived.
    QByteArray joined;
    for (const QByteArray& piece : displayLinkPieces(bytes)) {
        joined += piece;
    }
    range::ClientFrameCheck rejoined;
    rejoined.feed(joined);
    promise(pieces.sawUnmaskedFrame() == rejoined.sawUnmaskedFrame(), "the pieces changed the verdict");
    range::ClientFrameCheck bytewise;
    for (const char byte : joined) {
        bytewise.feed(QByteArrayView(&byte, 1));
    }
    promise(
        bytewise.sawUnmaskedFrame() == rejoined.sawUnmaskedFrame(), "one byte at a time changed the verdict");
}

} // namespace

void displayLink(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    const int mode = static_cast<unsigned char>(input[0]) % 4;
    const QByteArrayView rest = input.sliced(1);
    if (mode == 0) {
        checkRequestHead(rest);
        checkClientFrames(rest);
        return;
    }
    range::WsServer server;
    if (mode == 1) {
        for (const QByteArray& datagram : displayLinkPieces(rest)) {
            server.answerDiscovery(datagram, QHostAddress(QHostAddress::LocalHost), 9);
        }
        return;
    }
    range::LaneJournal journal(nullptr, QStringLiteral("ctrl_fuzz"));
    range::LaneDisplayRegistry registry;
    server.attachLaneDisplayServices(&journal, &registry, QStringLiteral("ctrl_fuzz"));
    Json shot { { "type", "lane_shot" }, { "lane", 4 } };
    // The journal holds a shot for lane 4 before any frame arrives; the tablet's hello and the
    // sync_ack below name the same lane.
    journal.appendJournal(4, shot);
    journal.release(4, 1);
    if (mode == 2) {
        // TV and pending-socket messages.
        for (const QByteArray& frame : displayLinkPieces(rest)) {
            server.route(nullptr, QString::fromUtf8(frame));
        }
        // The arbitrary frames may themselves have brought in a lane socket on the same null
        // socket, so the TV hello is expected to register only when none is counted.
        if (server.laneSocketCount() == 0) {
            server.route(nullptr, QStringLiteral(R"({"type":"hello","tvId":"fuzz-tv","name":"Fuzz"})"));
            promise(server.tvById(QStringLiteral("fuzz-tv")) != nullptr,
                "a valid TV hello after bad frames was lost");
        }
        return;
    }
    // A registered tablet's frames.
    server.route(
        nullptr, QStringLiteral(R"({"type":"hello","role":"laneDisplay","lane":4,"tablet_id":"fz"})"));
    const range::LaneDisplayClientPtr client = registry.find(QStringLiteral("fz"));
    promise(client != nullptr, "the tablet's hello did not register it");
    for (const QByteArray& frame : displayLinkPieces(rest)) {
        server.route(nullptr, QString::fromUtf8(frame));
    }
    // The frames may have removed or replaced the tablet under this id, so the acknowledgement is
    // checked only while the registry still gives the client found at the start.
    if (registry.find(QStringLiteral("fz")) == client) {
        server.route(nullptr, QStringLiteral(R"({"type":"sync_ack","lane":4,"seq":77})"));
        promise(client->lastAckedSeq == 77, "a valid sync_ack after bad frames was lost");
    }
}

} // namespace tarvex::fuzz
