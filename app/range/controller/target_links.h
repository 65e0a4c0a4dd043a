#pragma once

#include "platform/json.h"
#include "range/controller/target_frame_reader.h"
#include "range/controller/target_model_fit.h"
#include "range/controller/target_motor_settings.h"
#include "range/controller/target_read_round.h"
#include "range/controller/target_socket.h"
#include "shell/range_type.h"
#include "target/discovered_device.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::target
{
class ConnectionHealth;
struct DeviceInfo;
class NetworkScan;
} // namespace tarvex::target

namespace tarvex::range
{

class LaneManager;
class OpsLog;
class StressTestService;

// Every wait and interval of the target links, in milliseconds; the defaults
// are the protocol's.
struct TargetLinkTiming {
    int connectTimeoutMs = 5000;
    int echoWindowMs = 500;
    int ackTimeoutMs = 800;
    int reconnectConnectTimeoutMs = 3000;
    int reconnectDecisionMs = 1000;
    int releaseWaitMs = 100;
    int autoReconnectIntervalMs = 2000;
    int livenessIntervalMs = 120000;
    int exitFlushMs = 400;
    int displayHeartbeatLimitMs = 60000;
    // How long the targets' data waits to be read together: every target heard from in one pass
    // of the loop (or within this wait) is read in one round, and its shots share one commit. A
    // round follows the last by at least this wait, so a full range at four shots a second per lane
    // commits a few shots at a time; a shot after a quiet spell is read in the pass that heard it.
    int readRoundMs = 4;
};

// The controller's link to every lane target: one socket per target key
// (hostPortLabel of address and port), registration with ECHO, model check,
// controller lock and clock sync, the line reader that frames the stream and
// hands each object on, the sends, release, liveness probes and automatic
// reconnection (following a target that moved by its MAC). Only peers that
// NetworkEnvironment allows are dialled. Log lines carry the controller's tag.
class TargetLinks : public QObject
{
    Q_OBJECT

public:
    using ObjectHandler
        = std::function<void(const QString& targetKey, int lane, const Json& object, bool relayMark)>;
    using UserMessage = std::function<void(const QString& text)>;
    using CompetitionIds = std::function<std::pair<std::optional<QString>, std::optional<QString>>()>;

    TargetLinks(LaneManager& lanes, OpsLog& opsLog, target::ConnectionHealth* health,
        target::NetworkScan* scan, StressTestService& stressTest, TargetLinkTiming timing = {},
        QObject* parent = nullptr);
    ~TargetLinks() override;

    // Every decoded object of a registered target, in arrival order.
    void setObjectHandler(ObjectHandler handler) { m_objectHandler = std::move(handler); }
    // Runs once after every read round (the chunks of every target that had data, read together),
    // or after a chunk handed on outside a round, when its objects have been handed on.
    void setAfterChunk(std::function<void()> afterChunk) { m_afterChunk = std::move(afterChunk); }
    void setAfterReconnect(std::function<void(int lane)> afterReconnect)
    {
        m_afterReconnect = std::move(afterReconnect);
    }
    void setCompetitionIds(CompetitionIds ids) { m_competitionIds = std::move(ids); }
    void setSelectedRange(std::optional<shell::RangeType> range) { m_selectedRange = range; }
    std::optional<shell::RangeType> selectedRange() const { return m_selectedRange; }

    QCoro::Task<bool> registerTargetSocket(target::DiscoveredDevice device,
        std::optional<int> laneOverride = std::nullopt, UserMessage onUserMessage = {});
    void registerLaneSocket(const QString& targetKey, TargetSocket* socket, int lane);
    void unregisterLaneSocket(const QString& targetKey);
    void onTargetData(const QString& targetKey, const QByteArray& bytes);

    bool sendToLane(int lane, const Json& command);
    bool sendToIp(const QString& targetKey, const Json& command);
    // What the machine has received from the target, read now and handed on (a read, no wait): a
    // reply's wait that ends on a held-up loop, before the socket's read notice, takes a reply that
    // came in time.
    void readArrivedNow(const QString& targetKey);
    void readArrivedFromLane(int lane);
    // A reply is awaited from the target (each call ended by one endAwaitedReply): its bytes are read
    // as they come instead of in the next read round, so commands answered one after the other (a
    // Black Box sweep, a relay's start) do not wait out a round's spacing for each answer.
    void beginAwaitedReply(const QString& targetKey);
    void endAwaitedReply(const QString& targetKey);
    int sendToLanes(const Json& command);
    enum class LineWrite { noConnection, written, failed };
    // A ready line (a relay line: ">" + JSON + newline) on the lane's registered target socket.
    LineWrite writeLineToLane(int lane, const QByteArray& line, QString* error = nullptr);
    QCoro::Task<> releaseTarget(QString targetKey);
    void closeAllTargetSockets();
    // CTRL_UNLOCK to every target, then waits for the writes at most exitFlushMs.
    QCoro::Task<> unlockAllForExit();

    void livenessTick();
    // The ops log's device, lane and shot counts from the lanes as they are now.
    void countLiveFigures();
    QCoro::Task<> autoReconnectTick();
    // requiredMac: the target must answer ECHO with this MAC (MAC-follow). streamError: told the
    // error of the target's reply stream when it failed during the ECHO window.
    QCoro::Task<bool> reconnectTarget(QString targetKey, int lane,
        std::optional<QString> requiredMac = std::nullopt,
        std::function<void(const QString&)> streamError = {});

    // Whether the target that answered on key, by the links its ECHO names, is connected or being
    // admitted through another of its links.
    bool heldOnItsOtherLink(const target::DeviceInfo& info, const QString& key) const;

    void startTimers();
    void stopTimers();

    static int parseLaneNumber(const target::DiscoveredDevice& device);
    QString targetIdForLane(int lane) const;
    std::optional<int> laneForIp(const QString& targetKey) const;
    QStringList targetKeys() const { return m_links.keys(); }
    bool hasSocket(const QString& targetKey) const { return m_links.contains(targetKey); }
    int reconnectAttempts(const QString& targetKey) const { return m_reconnectAttempts.value(targetKey, 0); }
    // Hosts of the registered targets, of those being admitted and of lost lanes' targets (the
    // reconnect tick dials those), and the other link addresses of connected lanes' targets: the
    // scan must not probe them.
    QSet<QString> protectedHosts() const;
    const TargetLinkTiming& timing() const { return m_timing; }
    // The open socket of a key (tests simulate a broken link through it).
    TargetSocket* socketFor(const QString& targetKey) const;

Q_SIGNALS:
    void changed();
    // A liveness pass has refreshed the operations counters.
    void livenessChecked();

private:
    struct Link {
        QPointer<TargetSocket> socket;
        QList<QMetaObject::Connection> connections;
        TargetFrameReader reader;
        qint64 lastSeenMs = 0;
    };

    // What a target sends while it is being admitted (ECHO window and lock
    // exchange) goes through one reader, so an object cut by a phase's end is
    // whole in the next. A shot fired meanwhile is kept, not merged into a
    // reply, and reaches the line reader once the target is registered.
    struct Handshake {
        FlatObjectCollector collector;
        std::vector<Json> shots;
        // The last lock reply that came while another was awaited: a grant later than its window
        // can still arrive during the status's, and is the only late reply the handshake reads.
        std::optional<Json> lateLock;
    };
    enum class LockOutcome { granted, refused, unanswered };

    QCoro::Task<std::optional<Json>> sendAndAwaitAck(
        QPointer<TargetSocket> socket, Json command, QString ackName, std::shared_ptr<Handshake> handshake);
    QCoro::Task<LockOutcome> acquireCtrlLock(
        QPointer<TargetSocket> socket, std::shared_ptr<Handshake> handshake);
    QCoro::Task<Json> echoWindow(
        QPointer<TargetSocket> socket, QString parseErrorPrefix, std::shared_ptr<Handshake> handshake);
    // The shots and the unfinished text of the admission, in arrival order, ahead of what follows.
    void deliverHandshake(const QString& targetKey, Handshake& handshake);
    void handFramed(const QString& targetKey, int lane, TargetFrameReader::Result framed);
    // One target's data that waited for the read round.
    void readPending(const QString& targetKey);
    void sendSyncTime(TargetSocket* socket, const QString& label);
    void destroySocket(TargetSocket* socket);
    void onSocketLost(const QString& targetKey);
    void cancelSubscription(Link& link);
    std::optional<QString> findMovedTarget(int lane, const QString& key) const;
    std::optional<QString> laneMac(int lane) const;

    LaneManager& m_lanes;
    OpsLog& m_opsLog;
    QPointer<target::ConnectionHealth> m_health;
    QPointer<target::NetworkScan> m_scan;
    StressTestService& m_stressTest;
    TargetLinkTiming m_timing;
    std::optional<shell::RangeType> m_selectedRange;
    ObjectHandler m_objectHandler;
    std::function<void()> m_afterChunk;
    std::function<void(int)> m_afterReconnect;
    CompetitionIds m_competitionIds;

    QHash<QString, std::shared_ptr<Link>> m_links;
    // Targets being dialled and admitted, each with the number of admissions under way.
    QHash<QString, int> m_admitting;
    // Targets being admitted whose ECHO has been heard: the first of a target's two links to be heard
    // holds the target, and the other link's admission stops there.
    QSet<QString> m_heardAdmissions;
    QHash<QString, int> m_laneByTarget;
    QHash<QString, int> m_reconnectAttempts;
    // Targets with replies awaited, each with the number of waits.
    QHash<QString, int> m_awaitedReplies;
    // Every target socket is watched through this one set; see TargetSocket.
    std::shared_ptr<ReadinessSet> m_readiness;
    QTimer m_autoReconnectTimer;
    QTimer m_livenessTimer;
    TargetReadRound m_readRound;
};

} // namespace tarvex::range
