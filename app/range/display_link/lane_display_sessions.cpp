/*
 * Carries a lane tablet's connection from its hello to its everyday messages. A hello passes a
 * chain of checks and is refused and closed at the first that fails; otherwise the client is
 * registered, told its role and brought up to date by a replay or a snapshot. Later texts are
 * parsed and dispatched by type to the biometric handlers, the resume logic, the sync checker or
 * the test handler. The journal, registry and checker are fetched from the server at each use and
 * may be null. Replays and snapshots stop at the journal's released seq, so entries still held
 * back do not reach a tablet early.
 */
#include "range/display_link/lane_display_sessions.h"

#include "display_protocol/lane_link_messages.h"
#include "display_protocol/lane_snapshot_message.h"
#include "display_protocol/message_types.h"
#include "platform/bool_text.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "range/display_link/inbound_message.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/lane_sync_checker.h"
#include "range/display_link/ws_server.h"

#include <QPointer>
#include <QWebSocket>

#include <stdexcept>

namespace tarvex::range
{

namespace
{

void laneDiag(const QString& text)
{
    debugPrint(QStringLiteral("[SYNC-DIAG] ") + text);
}

QString jsonTypeName(const Json& value)
{
    return QString::fromLatin1(value.type_name());
}

} // namespace

LaneDisplaySessions::LaneDisplaySessions(WsServer& server)
    : m_server(server)
{
}

// The order of the steps matters: the lane is checked before it is narrowed, the id's holder
// before anything is replaced, and the client is in both the registry and the server's table
// before its role is sent. The refusals made here forget the peer address and close the socket.
void LaneDisplaySessions::handleLaneDisplayHello(QWebSocket* socket, const Json& hello)
{
    qint64 lane = -1;
    std::optional<QString> tabletId;
    qint64 resumeFrom = 0;
    try {
        const display_protocol::LaneHello read = display_protocol::laneHelloFromJson(hello);
        lane = read.lane;
        resumeFrom = read.resumeFromSeq;
        tabletId = read.tabletId;
    } catch (const std::exception& e) {
        debugPrint(QStringLiteral("[WS Server] laneDisplay hello error: ") + errorText(e));
        // Left in no list it would stay open for ever: close it.
        m_server.forgetPeerAddress(socket);
        m_server.closeSocket(socket);
        return;
    }
    // Tested while still 64 bits wide. Narrowed to int first, 4294967297 would become lane 1 and
    // be accepted. Lanes 1 and 500 pass, 0 and 501 are refused.
    if (lane < kMinLane || lane > kMaxLane) {
        m_server.sendJson(
            socket, display_protocol::linkRefusalToJson({ QStringLiteral("unknown_lane"), lane }));
        m_server.forgetPeerAddress(socket);
        m_server.closeSocket(socket);
        return;
    }
    LaneJournal* journal = m_server.journal();
    LaneDisplayRegistry* registry = m_server.registry();
    if (journal == nullptr || registry == nullptr) {
        m_server.sendJson(socket,
            display_protocol::linkRefusalToJson({ QStringLiteral("lane_display_not_ready"), std::nullopt }));
        m_server.forgetPeerAddress(socket);
        m_server.closeSocket(socket);
        return;
    }
    auto client = std::make_shared<LaneDisplayClient>();
    client->tabletId = tabletId.value_or(QStringLiteral("unknown"));
    client->lane = static_cast<int>(lane);
    client->socket = socket;
    // The callbacks live in a shared client that can outlast both the server and the socket. A
    // QPointer turns null when its object is deleted, so a late send or close does nothing instead
    // of touching freed memory.
    QPointer<WsServer> server(&m_server);
    QPointer<QWebSocket> guarded(socket);
    client->send = [server, guarded](const Json& message) {
        if (server && guarded) {
            server->sendJson(guarded, message);
        }
    };
    client->sendText = [server, guarded](const QString& text) {
        if (server && guarded) {
            server->sendText(guarded, text);
        }
    };
    client->close = [guarded] {
        if (guarded) {
            guarded->close();
        }
    };
    client->connectedAtMs = m_server.nowMs();
    // Counts the connection as heard from at once. Left at 0, the silence test below would take a
    // tablet that has not sent anything yet for one long gone.
    client->lastSeenMs = client->connectedAtMs;
    // A tablet's id is only a name any device can say: heard from another address it does not end the
    // tablet holding it, until that one has gone silent for the sweep. Tablets without an id share
    // their one entry as before.
    if (tabletId) {
        const LaneDisplayClientPtr holder = registry->find(*tabletId);
        const QString address = m_server.peerAddressOf(socket);
        // The hello is refused only if all of this holds: the id is registered on another socket,
        // that socket has another address, and it was heard from within 90000 ms. A tablet
        // reconnecting from its own address takes its entry over at once; from another address it
        // is refused after 40 s of silence and accepted after 90001 ms.
        if (holder && holder->socket != nullptr && holder->socket != socket
            && m_server.peerAddressOf(holder->socket) != address
            && m_server.nowMs() - holder->lastSeenMs <= kLaneDisplaySilentMs) {
            // Logged before the address is forgotten, and the holder's entry is left untouched.
            debugPrint(QStringLiteral("[WS Server] Lane Display %1 refused: registered from %2, not %3")
                           .arg(*tabletId, m_server.peerAddressOf(holder->socket), address));
            m_server.forgetPeerAddress(socket);
            m_server.closeSocket(socket);
            return;
        }
    }
    // Comes before the registration because that is where the capacity is tested.
    m_server.makeRoomForLaneDisplay(client->tabletId, m_server.peerAddressOf(socket));
    if (!registry->registerLaneDisplay(client)) {
        // The refusal goes through the client's own send, which needs only the socket and the
        // server, not a place in the registry.
        client->send(display_protocol::linkRefusalToJson({ QStringLiteral("capacity_full"), std::nullopt }));
        m_server.forgetPeerAddress(socket);
        m_server.closeSocket(socket);
        return;
    }
    // In the server's table before the first send: a tablet that drops during a send is closed
    // inside it, and that close must find the socket to take it out of the table and the registry.
    if (!m_server.recordLaneSocket(socket, client)) {
        return;
    }
    const qint64 current = journal->releasedSeq(client->lane);
    client->send(display_protocol::laneRoleAssignedToJson({ lane, m_server.sessionId(), current }));
    // A replay works only from a point the ring still covers. needsSnapshot answers false for 0
    // and below, so those are tested here. A seq above the released one cannot come from the
    // present numbering, for instance after a journal reset. With seq 40 released and the ring
    // intact, resuming from 35 replays 36 to 40, from 40 sends nothing more, and from 41 gives a
    // snapshot.
    if (resumeFrom <= 0 || journal->needsSnapshot(client->lane, resumeFrom) || resumeFrom > current
        || m_server.isSnapshotOnly(client->lane)) {
        sendLaneSnapshot(client, client->lane);
    } else {
        replayTo(client, resumeFrom);
    }
}

// Sends the journalled texts as they are, with the seq already inside them, so nothing is encoded
// again.
void LaneDisplaySessions::replayTo(const LaneDisplayClientPtr& client, qint64 fromSeq)
{
    LaneJournal* journal = m_server.journal();
    if (journal == nullptr || !client->socket) {
        return;
    }
    const qint64 released = journal->releasedSeq(client->lane);
    for (const LaneJournalEntry& entry : journal->replayFrom(client->lane, fromSeq)) {
        // The ring also holds entries not yet released. Seqs rise through it, so the first one
        // above the mark ends the replay: from 10 with 12 released and 15 the newest, only 11 and
        // 12 are sent.
        if (entry.seq > released) {
            break;
        }
        if (client->sendText) {
            client->sendText(QString::fromStdString(entry.text));
        }
    }
}

// Builds the lane's full state, cuts its shot lists back to the released seq and sends both
// together. Without a builder, or when it throws, the snapshot still goes out with null values and
// empty lists, so the tablet gets an answer.
void LaneDisplaySessions::sendLaneSnapshot(const LaneDisplayClientPtr& client, int lane)
{
    LaneJournal* journal = m_server.journal();
    if (journal == nullptr) {
        return;
    }
    Json built = Json::object();
    try {
        if (m_server.snapshotBuilder()) {
            built = m_server.snapshotBuilder()(lane);
        }
    } catch (const std::exception& e) {
        laneDiag(QStringLiteral("!! snapshotBuilder THREW for lane=%1: %2").arg(lane).arg(errorText(e)));
        built = Json::object();
    }
    // A missing key reads as null, so a builder may leave out what the lane does not have.
    const auto value = [&built](const char* key) {
        const auto found = built.find(key);
        return found == built.end() ? Json(nullptr) : *found;
    };
    // Anything but an array becomes an empty one, so the shot lists handed to the journal are
    // arrays whatever the builder returned.
    const auto list = [&built](const char* key) {
        const auto found = built.find(key);
        return found == built.end() || !found->is_array() ? Json::array() : *found;
    };
    // The lane's state already holds the effect of entries held back behind a pending commit: shots,
    // and voids or overrides made meanwhile. Their frames follow above the snapshot's seq, and a tablet
    // applies a void by its index, so a snapshot showing them would have it show a shot twice, or
    // void a second shot.
    const LaneJournal::ShotLists asOfSeq
        = journal->releasedShotLists(lane, list("shots"), list("sighting_shots"));
    if (!asOfSeq.exact) {
        laneDiag(
            QStringLiteral("_sendLaneSnapshot lane=%1: the journal does not account for the live shot lists; "
                           "only the held-back shots are left out")
                .arg(lane));
    }
    const Json& shots = asOfSeq.shots;
    const Json& sighters = asOfSeq.sightingShots;
    const Json phase = value("phase");
    laneDiag(QStringLiteral(
        "_sendLaneSnapshot lane=%1 built.shots=%2 built.sighters=%3 built.phase=%4 built.hasConfig=%5")
                 .arg(lane)
                 .arg(shots.size())
                 .arg(sighters.size())
                 .arg(phase.is_string() ? QString::fromStdString(phase.get<std::string>())
                                        : QStringLiteral("null"))
                 .arg(boolText(value("session_config").is_object())));
    try {
        display_protocol::LaneSnapshot snapshot;
        snapshot.lane = lane;
        // Must be the same mark the shot lists were cut back to. The tablet goes on from this seq,
        // so a higher one would make it miss the held entries and a lower one would have it apply
        // some twice.
        snapshot.seq = journal->releasedSeq(lane);
        snapshot.sessionId = m_server.sessionId();
        snapshot.sessionConfig = value("session_config");
        snapshot.shots = shots;
        snapshot.sightingShots = sighters;
        snapshot.phase = phase;
        snapshot.timerState = value("timer_state");
        snapshot.activeReview = value("active_review");
        snapshot.finalsStandings = value("finals_standings");
        snapshot.biometrics = value("biometrics");
        snapshot.finalsShootoffs = list("finals_shootoffs");
        // Encoding and sending stay inside the try, so a failure is logged here and does not
        // unwind into the hello or the resume request that asked for the snapshot.
        client->send(display_protocol::laneSnapshotToJson(snapshot));
    } catch (const std::exception& e) {
        laneDiag(QStringLiteral("!! _sendLaneSnapshot.send THREW lane=%1: %2").arg(lane).arg(errorText(e)));
    }
}

void LaneDisplaySessions::handleLaneDisplayInbound(const LaneDisplayClientPtr& client, const QString& text)
{
    // Set before parsing, so even a text that cannot be read shows the tablet is alive and keeps
    // its id from being taken over from another address.
    client->lastSeenMs = m_server.nowMs();
    Json message;
    try {
        message = parseInboundMessage(text.toStdString());
    } catch (const std::exception&) {
        return;
    }
    // A type that is missing or not a string becomes an empty one, which matches no branch of
    // dispatch, so the message is ignored.
    const auto typeIt = message.find("type");
    const QString type = typeIt != message.end() && typeIt->is_string()
        ? QString::fromStdString(typeIt->get<std::string>())
        : QString();
    // The typed readers in dispatch may throw on a malformed message. Caught here, that costs only
    // the one message and the connection goes on.
    try {
        dispatch(client, type, message);
    } catch (const std::exception& e) {
        laneDiag(QStringLiteral("!! _handleLaneDisplayInbound THREW type=%1 tablet=%2 lane=%3: %4\n")
                     .arg(type, client->tabletId)
                     .arg(client->lane)
                     .arg(errorText(e)));
    }
}

void LaneDisplaySessions::dispatch(const LaneDisplayClientPtr& client, const QString& type, Json& message)
{
    const BiometricsHandlers& bio = m_server.biometricsHandlers();
    if (type.startsWith(QLatin1String("lane_biometric"))) {
        // The lane the tablet is registered on replaces whatever the message says, so a tablet's
        // readings are filed under its own lane even if it still names the one it was moved from.
        // It has to happen before the branches, because handlers and relay both use the changed
        // message.
        message["lane"] = client->lane;
    }
    if (type == QLatin1String(display_protocol::kLaneBiometrics)) {
        if (bio.sample) {
            bio.sample(message);
        }
        if (LaneDisplayRegistry* registry = m_server.registry()) {
            // Other tablets on the lane get the sample too, but not the one that sent it.
            // clientsForLane returns a copy, so a tablet that drops out during a send does not
            // upset the loop.
            for (const LaneDisplayClientPtr& other : registry->clientsForLane(client->lane)) {
                if (other != client && other->send) {
                    other->send(message);
                }
            }
        }
    } else if (type == QLatin1String(display_protocol::kLaneBiometricWindow)) {
        if (bio.window) {
            bio.window(message);
        }
    } else if (type == QLatin1String(display_protocol::kLaneBiometricPairing)) {
        if (bio.pairing) {
            bio.pairing(message);
        }
    } else if (type == QLatin1String(display_protocol::kLaneBiometricStream)) {
        if (bio.stream) {
            bio.stream(message);
        }
    } else if (type == QLatin1String(display_protocol::kResumeRequest)) {
        handleResumeRequest(client, message);
    } else if (type == QLatin1String(display_protocol::kSyncAck)) {
        const auto seq = message.find("seq");
        // The raw value and its type are logged before the typed read, so the log shows what came
        // even when that read throws. In that case lastAckedSeq keeps its old value and the
        // registry is not notified.
        const Json seqValue = seq == message.end() ? Json(nullptr) : *seq;
        laneDiag(QStringLiteral("sync_ack from tablet=%1 lane=%2 seq=%3 (%4)")
                     .arg(client->tabletId)
                     .arg(client->lane)
                     .arg(QString::fromStdString(seqValue.dump()), jsonTypeName(seqValue)));
        client->lastAckedSeq = display_protocol::laneSyncAckFromJson(message).seq;
        if (LaneDisplayRegistry* registry = m_server.registry()) {
            registry->noteAcknowledged();
        }
    } else if (type == QLatin1String(display_protocol::kSyncRequestSelf)) {
        laneDiag(QStringLiteral("sync_request_self from tablet=%1 lane=%2")
                     .arg(client->tabletId)
                     .arg(client->lane));
        if (LaneSyncChecker* checker = m_server.syncChecker()) {
            checker->checkSingle(client);
        }
    } else if (type == QLatin1String(display_protocol::kTestAck)) {
        if (m_server.testAckHandler()) {
            m_server.testAckHandler()(display_protocol::laneTestAckFromJson(message).renderedAtMs);
        }
    } else if (type == QLatin1String(display_protocol::kPing)) {
        // The pong is all that is left to do: the time of last contact was already set when the
        // text came in.
        client->send(display_protocol::linkPongToJson());
    }
}

// Answers with a replay where the ring allows it and with a snapshot otherwise. It also watches
// for a tablet that keeps asking from the same seq, which means the replays are not getting it any
// further.
void LaneDisplaySessions::handleResumeRequest(const LaneDisplayClientPtr& client, const Json& message)
{
    LaneJournal* journal = m_server.journal();
    if (journal == nullptr) {
        return;
    }
    const qint64 from = display_protocol::laneResumeRequestFromJson(message).fromSeq;
    const qint64 now = m_server.nowMs();
    // The 60 s run from the previous request, not from the first, so a slow loop is noticed as
    // long as its neighbours are close enough. Another seq or a longer pause starts again at 1.
    if (client->lastResumeSeq == from && client->lastResumeAtMs && now - *client->lastResumeAtMs < 60000) {
        ++client->resumeRepeat;
    } else {
        client->resumeRepeat = 1;
    }
    client->lastResumeSeq = from;
    client->lastResumeAtMs = now;
    // Three requests from seq 17 at 0, 5 and 10 s count 1, 2 and 3; the first two may be answered
    // by a replay and the third forces a snapshot.
    const bool forced = client->resumeRepeat > 2;
    laneDiag(QStringLiteral(
        "resume_request from tablet=%1 lane=%2 from_seq=%3 currentSeq=%4 repeat=%5 forceSnapshot=%6")
                 .arg(client->tabletId)
                 .arg(client->lane)
                 .arg(from)
                 .arg(journal->releasedSeq(client->lane))
                 .arg(client->resumeRepeat)
                 .arg(boolText(forced)));
    // A replay from 0 is complete only while the ring still holds seq 1.
    const std::vector<LaneJournalEntry> kept = journal->replayFrom(client->lane, 0);
    // needsSnapshot does not cover a request from 0, so it is checked here. If the oldest kept
    // entry is seq 201, a replay would silently skip 1 to 200. An empty ring has lost nothing by
    // this test.
    const bool lostFromStart = from == 0 && !kept.empty() && kept.front().seq > 1;
    if (!forced && !journal->needsSnapshot(client->lane, from) && !lostFromStart
        && !m_server.isSnapshotOnly(client->lane)) {
        // Read only for the log. The number includes entries not yet released, which replayTo
        // leaves out, so it can be higher than the number of frames sent.
        const std::vector<LaneJournalEntry> entries = journal->replayFrom(client->lane, from);
        laneDiag(QStringLiteral("replayFrom returned %1 entries").arg(entries.size()));
        replayTo(client, from);
        return;
    }
    if (forced) {
        laneDiag(QStringLiteral("resume-loop detected for tablet=%1 (from_seq=%2 x%3) — forcing snapshot")
                     .arg(client->tabletId)
                     .arg(from)
                     .arg(client->resumeRepeat));
    }
    sendLaneSnapshot(client, client->lane);
    // A snapshot starts the count afresh. Left above 2, it would force another snapshot for each
    // further request from the same seq within the minute.
    client->resumeRepeat = 0;
}

} // namespace tarvex::range
