#pragma once

#include "range/controller/target_socket.h"
#include "target/relay_message.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tarvex::range
{

class LaneManager;
class OpsLog;

// The one-shot answer an awaited send waits on.
class RelayAckCompletion : public QObject
{
    Q_OBJECT

public:
    bool isComplete() const { return m_complete; }
    bool value() const { return m_value; }
    void complete(bool value)
    {
        if (m_complete) {
            return;
        }
        m_complete = true;
        m_value = value;
        Q_EMIT completed();
    }

Q_SIGNALS:
    void completed();

private:
    bool m_complete = false;
    bool m_value = false;
};

// The waits of the relay; the defaults are the protocol's.
struct ReliableRelayTiming {
    int retryMs = 800;
    int awaitLimitMs = 3000;
};

// Relay lines to the lane display behind a lane's target: messages that must
// arrive carry a msgId and are written again every retry interval until
// DISPLAY_ACK names them; after the third tick they are reported failed. One
// counter hands out the ids for the life of the controller.
class ReliableRelay : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxAttempts = 3;

    // The open socket of a target key, or null.
    using SocketLookup = std::function<TargetSocket*(const QString& targetKey)>;

    ReliableRelay(LaneManager& lanes, OpsLog& opsLog, SocketLookup sockets, ReliableRelayTiming timing = {},
        QObject* parent = nullptr);
    ~ReliableRelay() override;

    // Acknowledged types get a msgId and retries; true when the first write went out.
    bool reliableSend(int lane, const target::RelayMessage& message);
    // Every type gets a msgId; true only when the display acknowledged it.
    QCoro::Task<bool> reliableSendAwaitAck(int lane, target::RelayMessage message);
    // One write, no msgId, no retry.
    bool reliableSendState(int lane, const target::RelayMessage& message);
    void onRelayAck(const QString& msgId, const QString& ackedType, int lane);

    int pendingCount() const { return static_cast<int>(m_pending.size()); }
    bool isPending(const QString& msgId) const { return m_pending.contains(msgId); }
    const ReliableRelayTiming& timing() const { return m_timing; }

private:
    struct PendingAck {
        target::RelayMessage message;
        int lane = 0;
        int attempts = 0;
        QPointer<TargetSocket> socket;
        std::shared_ptr<RelayAckCompletion> completion;
    };

    TargetSocket* resolveSocket(int lane, bool forState) const;
    bool writeRelayLine(TargetSocket* socket, const target::RelayMessage& message, int lane);
    void keepPending(const QString& msgId, PendingAck pending);
    void armRetry(const QString& msgId);
    void retryPendingAck(const QString& msgId);

    LaneManager& m_lanes;
    OpsLog& m_opsLog;
    SocketLookup m_sockets;
    ReliableRelayTiming m_timing;
    target::RelayMessageIds m_ids;
    QHash<QString, std::shared_ptr<PendingAck>> m_pending;
};

} // namespace tarvex::range
