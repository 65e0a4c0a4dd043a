#pragma once

#include "lane_display/display_frame_scanner.h"
#include "lane_display/display_state.h"
#include "lane_display/lane_biometric_uplink.h"
#include "lane_display/lane_display_ws.h"
#include "platform/json.h"
#include "target/relay_message.h"
#include "training/stored_names.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace tarvex::target
{
class NetworkScan;
class DeviceDetection;
} // namespace tarvex::target

namespace tarvex::lane_display
{

class SoloReconnect;

// The number after "LANE" (case-sensitive) in a target's name; 0 without one.
int laneFromTargetName(const QString& name);

enum class DisplayConnectionState { disconnected, connecting, connected, verifying, verified, error };
enum class ConnectionMode { direct, networked };

// The waits of the direct link, in milliseconds, and its input bound. Tests shorten them.
struct DisplayLinkTiming {
    int connectTimeoutMs = 10000;
    int echoIntervalMs = 30000;
    int silenceCheckMs = 15000;
    int silenceLimitMs = 75000;
    int pongTimeoutMs = 5000;
    // The reconnect delay doubles from the first to the last.
    int reconnectFirstMs = 2000;
    int reconnectLastMs = 16000;
    qsizetype maxPendingBytes = DisplayFrameScanner::kDefaultMaxPendingBytes;
    // The networked link's client and biometrics sends.
    LaneDisplayWsTiming networked;
    LaneBiometricsTiming biometrics;
};

// What the link hands on; an empty hook is skipped.
struct DisplayConnectionHooks {
    std::function<void(DisplayConnectionState)> onState;
    std::function<void(const target::RelayMessage&)> onRelay;
    std::function<void(const Json&)> onEcho;
    std::function<void(const Json&)> onTargetShot;
    std::function<void(const QString&)> onError;
    // True when the object was taken (the target's Black Box link).
    std::function<bool(const Json&)> jsonInterceptor;
    // The networked side's hand-offs to the state service.
    std::function<void()> onResetForSnapshot;
    std::function<void(int)> onLaneAssigned;
    std::function<void(QList<Json>)> onShootOffs;
};

// The lane display's direct TCP link to its lane's target: the ECHO
// handshake, liveness, redialling, the framing of the target's stream, the
// relay lines of the range controller inside it and the proof that a
// controller is behind the target. Peers outside what NetworkEnvironment
// allows are refused before anything is sent.
class DisplayConnection : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    DisplayConnection(target::NetworkScan* scan, target::DeviceDetection* detection,
        DisplayLinkTiming timing = {}, Clock nowMs = {}, QObject* parent = nullptr);
    ~DisplayConnection() override;

    void setHooks(DisplayConnectionHooks hooks) { m_hooks = std::move(hooks); }
    // A test shot the controller sends while the networked setup shows the lane.
    void setTestShotHook(std::function<void(const Json&)> hook) { m_testShotHook = std::move(hook); }
    // The headband whose readings go to the controller; none keeps one that never connects.
    void setHeadband(VelorinBandService* band) { m_band = band; }

    QCoro::Task<bool> connect(QString host, int port);
    QCoro::Task<> disconnect();
    void dispose();

    // ---- networked (the range controller's WebSocket server) ----
    // Replays the cache before the client exists, then connects it. A failing replay throws.
    QCoro::Task<> connectNetworked(LaneDisplayCache& cache, QString url, int lane, QString tabletId);
    void handleMode2Message(const Json& message);
    // Every cached message of the lane's newest session through the Mode 2 handler; throws
    // when the cache cannot be read.
    void hydrateFromCache(int lane, LaneDisplayCache& cache);
    void hydrateFromSnapshot(const Json& snapshot);
    LaneDisplayWS* client() const { return m_client.get(); }
    LaneBiometricUplink* biometricUplink() const { return m_publisher.get(); }

    void sendCommand(const Json& command);
    // True when the link took the line.
    bool sendRelay(const target::RelayMessage& message);
    bool sendJson(const Json& object);
    void verifyController();
    // Stops a scheduled redial and starts its delays again from the first.
    void resetReconnect();
    // Hands every redial over to the recovery; it hears of each connect and of a user's disconnect.
    void setRecovery(SoloReconnect* recovery);
    SoloReconnect* recovery() const;

    // The receive path of one chunk as it came off the socket (also for replays).
    void receiveChunk(QByteArrayView chunk);

    DisplayConnectionState state() const { return m_state; }
    bool isUp() const;
    const std::optional<DisplayConnectionInfo>& target() const { return m_target; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    ConnectionMode mode() const { return m_mode; }
    bool disposed() const { return m_disposed; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    // The delay of the reconnect now scheduled, or none.
    std::optional<int> scheduledReconnectMs() const;
    const DisplayLinkTiming& timing() const { return m_timing; }
    // A JSON object is being collected across lines.
    bool collectingObject() const { return m_scanner.inObject(); }

    static QByteArray echoRequest();

Q_SIGNALS:
    // A reconnect was scheduled after this many milliseconds.
    void reconnectScheduled(int delayMs);

private:
    QCoro::Task<QString> openSocket(QTcpSocket* socket, QString host, int port);
    void setState(DisplayConnectionState state);
    void startLinkTimers();
    void stopLinkTimers();
    void checkSilence();
    void onEndOfStream();
    void scheduleReconnect();
    void releaseSocket();
    void releaseHandshakeLock();
    void onSocketError();
    void processMessage(const QString& text);
    void routeJson(const Json& map);
    void handleRelay(const target::RelayMessage& message);
    void processEchoReply(const Json& reply);
    void onPong();
    bool writeLine(const QByteArray& line);
    qint64 now() const;
    void relayMode2(const target::RelayMessage& message);
    int mode2Lane(const Json& message) const;
    void applyMode2Config(const Json& message);
    void applyMode2Shot(const Json& message);
    void applyMode2Phase(const Json& message);
    void applyMode2Timer(const Json& message);
    void applyMode2ReviewHold(const Json& message);
    void applyMode2Standings(const Json& message);
    void onClientChanged();
    void onKicked(const QString& reason);
    void onLaneReassigned(int lane);
    QCoro::Task<> disconnectNetworked();
    void releaseClient();

    QPointer<target::NetworkScan> m_scan;
    QPointer<target::DeviceDetection> m_detection;
    QPointer<QObject> m_recovery;
    DisplayLinkTiming m_timing;
    Clock m_now;
    DisplayConnectionHooks m_hooks;
    DisplayFrameScanner m_scanner;

    ConnectionMode m_mode = ConnectionMode::direct;
    DisplayConnectionState m_state = DisplayConnectionState::disconnected;
    QTcpSocket* m_socket = nullptr;
    std::optional<DisplayConnectionInfo> m_target;
    std::optional<QString> m_lastError;
    bool m_disposed = false;
    bool m_handshakeLocked = false;
    qint64 m_lastDataAt = 0;
    int m_reconnectAttempts = 0;
    int m_reconnectDelayMs = 0;

    QTimer m_echoTimer;
    QTimer m_silenceTimer;
    QTimer m_reconnectTimer;
    QTimer m_pongTimer;

    std::function<void(const Json&)> m_testShotHook;
    std::unique_ptr<LaneDisplayWS> m_client;
    std::unique_ptr<LaneBiometricUplink> m_publisher;
    QPointer<VelorinBandService> m_band;
    int m_networkLane = 0;
};

} // namespace tarvex::lane_display

template <> struct tarvex::training::StoredNames<tarvex::lane_display::DisplayConnectionState> {
    static constexpr std::string_view prefix { "DisplayConnectionState" };
    static constexpr std::array<std::string_view, 6> names { "disconnected", "connecting", "connected",
        "verifying", "verified", "error" };
    static constexpr tarvex::lane_display::DisplayConnectionState fallback
        = tarvex::lane_display::DisplayConnectionState::disconnected;
};

template <> struct tarvex::training::StoredNames<tarvex::lane_display::ConnectionMode> {
    static constexpr std::string_view prefix { "ConnectionMode" };
    static constexpr std::array<std::string_view, 2> names { "direct", "networked" };
    static constexpr tarvex::lane_display::ConnectionMode fallback
        = tarvex::lane_display::ConnectionMode::direct;
};
