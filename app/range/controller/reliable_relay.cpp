/*
 * Sends relay lines to a lane's target and tracks those that a display has to acknowledge. A
 * tracked message sits in the pending table under its msgId, and a chain of single-shot timers
 * writes it again until an acknowledgement, a failed write, the last tick or the awaiting sender's
 * time limit removes it. Whoever removes an entry ends its timer chain, because a tick that finds
 * no entry stops. An awaited send shares a completion object with its entry, which carries the
 * result back to the waiting coroutine.
 */
#include "range/controller/reliable_relay.h"

#include "platform/debug_log.h"
#include "platform/signal_wait.h"
#include "range/controller/lane_manager.h"
#include "range/ops/ops_log.h"


namespace tarvex::range
{

namespace
{

void relayLog(const QString& text)
{
    debugLog("ReliableRelay", text);
}

// A target with no display behind it passes a line on to nobody who could acknowledge it. A display
// makes itself known with DISPLAY_PING or a heartbeat; one that fell quiet for a while still answers
// when it speaks again, so once heard a lane keeps expecting answers.
bool hasDisplayBehind(const LaneManager& lanes, int lane)
{
    const LaneState* state = lanes.lanePointer(lane);
    return state != nullptr && (state->displayConnected || state->lastDisplayContact.has_value());
}

} // namespace

ReliableRelay::ReliableRelay(
    LaneManager& lanes, OpsLog& opsLog, SocketLookup sockets, ReliableRelayTiming timing, QObject* parent)
    : QObject(parent)
    , m_lanes(lanes)
    , m_opsLog(opsLog)
    , m_sockets(std::move(sockets))
    , m_timing(timing)
{
}

ReliableRelay::~ReliableRelay()
{
    // The table is emptied first because completing an entry emits a signal that can resume its
    // waiting coroutine at once. That coroutine then sees a completed false and returns without
    // touching the relay that is being destroyed.
    const auto pending = std::move(m_pending);
    for (const std::shared_ptr<PendingAck>& entry : pending) {
        if (entry->completion) {
            entry->completion->complete(false);
        }
    }
}

// Gives null for an unknown lane, a lane without a target address, an empty lookup function or a
// target with no socket. forState changes only the log text.
TargetSocket* ReliableRelay::resolveSocket(int lane, bool forState) const
{
    const QString what = forState ? QStringLiteral("Cannot send state - ") : QStringLiteral("Cannot send - ");
    const LaneState* state = m_lanes.lanePointer(lane);
    if (state == nullptr || !state->targetIp) {
        relayLog(what + QStringLiteral("lane %1 not found").arg(lane));
        return nullptr;
    }
    TargetSocket* socket = m_sockets ? m_sockets(*state->targetIp) : nullptr;
    if (socket == nullptr) {
        relayLog(what + QStringLiteral("no socket for lane %1").arg(lane));
    }
    return socket;
}

bool ReliableRelay::writeRelayLine(TargetSocket* socket, const target::RelayMessage& message, int lane)
{
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState) {
        relayLog(QStringLiteral("Write error for lane %1: the link is closed").arg(lane));
        return false;
    }
    const QByteArray line = message.toLine();
    // Success means that the socket took the whole line for sending, not that the target received
    // it; a partial write counts as failure.
    if (socket->write(line) != line.size()) {
        relayLog(QStringLiteral("Write error for lane %1: ").arg(lane) + socket->errorString());
        return false;
    }
    return true;
}

void ReliableRelay::keepPending(const QString& msgId, PendingAck pending)
{
    m_pending.insert(msgId, std::make_shared<PendingAck>(std::move(pending)));
}

void ReliableRelay::armRetry(const QString& msgId)
{
    // A tick for an entry that has gone meanwhile does nothing.
    QTimer::singleShot(m_timing.retryMs, this, [this, msgId] { retryPendingAck(msgId); });
}

bool ReliableRelay::reliableSend(int lane, const target::RelayMessage& message)
{
    TargetSocket* socket = resolveSocket(lane, false);
    if (socket == nullptr) {
        return false;
    }
    const bool ackType = target::relayTypeNeedsAck(message.type);
    const bool needsAck = ackType && hasDisplayBehind(m_lanes, lane);
    // The id is stored inside the message, so every retry carries the same one and an
    // acknowledgement of any copy settles the entry.
    const target::RelayMessage sent = needsAck ? message.withMsgId(m_ids.nextMessageId()) : message;
    if (!writeRelayLine(socket, sent, lane)) {
        return false;
    }
    const QString wire = target::relayWireName(sent.type);
    if (!needsAck) {
        relayLog(ackType
                ? QStringLiteral("Sent %1 to lane %2 (no display, no ACK expected)").arg(wire).arg(lane)
                : QStringLiteral("Sent %1 to lane %2 (no ACK required)").arg(wire).arg(lane));
        return true;
    }
    const QString msgId = *sent.msgId;
    keepPending(msgId, PendingAck { sent, lane, 0, socket, nullptr });
    armRetry(msgId);
    relayLog(QStringLiteral("Sent %1 to lane %2 (msgId: %3, awaiting ACK)").arg(wire).arg(lane).arg(msgId));
    return true;
}

QCoro::Task<bool> ReliableRelay::reliableSendAwaitAck(int lane, target::RelayMessage message)
{
    TargetSocket* socket = resolveSocket(lane, false);
    if (socket == nullptr) {
        co_return false;
    }
    // Without a display the line is still written, but the result is false because nobody can
    // confirm it.
    if (!hasDisplayBehind(m_lanes, lane)) {
        if (writeRelayLine(socket, message, lane)) {
            relayLog(QStringLiteral("Sent %1 to lane %2 (no display, no ACK expected)")
                         .arg(target::relayWireName(message.type))
                         .arg(lane));
        }
        co_return false;
    }
    const target::RelayMessage sent = message.withMsgId(m_ids.nextMessageId());
    const QString msgId = *sent.msgId;
    const QString wire = target::relayWireName(sent.type);
    auto completion = std::make_shared<RelayAckCompletion>();
    keepPending(msgId, PendingAck { sent, lane, 0, socket, completion });
    if (!writeRelayLine(socket, sent, lane)) {
        m_pending.remove(msgId);
        co_return false;
    }
    relayLog(
        QStringLiteral("Sent %1 to lane %2 (msgId: %3, WAITING for ACK...)").arg(wire).arg(lane).arg(msgId));
    armRetry(msgId);
    QPointer<ReliableRelay> self(this);
    co_await SignalWait(m_timing.awaitLimitMs).on(completion.get(), &RelayAckCompletion::completed);
    // The completion is checked before the relay because the coroutine's own shared pointer keeps
    // it alive even if the relay is gone. With the default timing the ticks fall at about 800,
    // 1600 and 2400 ms, so running out of retries normally answers before the 3000 ms limit; the
    // limit matters when a failed rewrite has dropped the entry without completing it.
    if (completion->isComplete()) {
        co_return completion->value();
    }
    if (!self) {
        co_return false;
    }
    relayLog(QStringLiteral("TIMEOUT waiting for ACK: %1 to lane %2").arg(wire).arg(lane));
    m_pending.remove(msgId);
    co_return false;
}

bool ReliableRelay::reliableSendState(int lane, const target::RelayMessage& message)
{
    TargetSocket* socket = resolveSocket(lane, true);
    return socket != nullptr && writeRelayLine(socket, message, lane);
}

void ReliableRelay::retryPendingAck(const QString& msgId)
{
    const auto it = m_pending.constFind(msgId);
    if (it == m_pending.constEnd()) {
        return;
    }
    // This copy keeps the entry alive after its removal from the table. Attempts count ticks, not
    // writes: with a maximum of 3, ticks one and two write again and tick three gives up, so the
    // line goes out three times at most.
    const std::shared_ptr<PendingAck> pending = *it;
    ++pending->attempts;
    const QString wire = target::relayWireName(pending->message.type);
    if (pending->attempts < kMaxAttempts) {
        relayLog(QStringLiteral("Retry %1/%2: %3 to lane %4")
                     .arg(pending->attempts)
                     .arg(kMaxAttempts)
                     .arg(wire)
                     .arg(pending->lane));
        // Retries stay on the socket of the first write; once that is destroyed the pointer is
        // null and the write fails, even if the lane has a new connection.
        if (writeRelayLine(pending->socket.data(), pending->message, pending->lane)) {
            armRetry(msgId);
        } else {
            // An awaited send ends by its time limit.
            m_pending.remove(msgId);
        }
        return;
    }
    relayLog(QStringLiteral("FAILED: %1 to lane %2 after %3 retries")
                 .arg(wire)
                 .arg(pending->lane)
                 .arg(kMaxAttempts));
    // Removal comes before completion, since the resumed sender may send again and change the
    // table.
    m_pending.remove(msgId);
    m_opsLog.logAckFailed(pending->lane, wire);
    if (pending->completion) {
        pending->completion->complete(false);
    }
}

void ReliableRelay::onRelayAck(const QString& msgId, const QString& ackedType, int lane)
{
    // Only the msgId decides the match; type and lane serve the log. A second acknowledgement,
    // such as one for a retried copy, finds no entry and is just logged.
    const auto it = m_pending.find(msgId);
    if (it == m_pending.end()) {
        relayLog(QStringLiteral("ACK for unknown msgId: ") + msgId);
        return;
    }
    const std::shared_ptr<PendingAck> pending = *it;
    m_pending.erase(it);
    relayLog(
        QStringLiteral("ACK received for %1 from lane %2 (msgId: %3)").arg(ackedType).arg(lane).arg(msgId));
    if (pending->completion) {
        pending->completion->complete(true);
    }
}

} // namespace tarvex::range

#include "moc_reliable_relay.cpp"
