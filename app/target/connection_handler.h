#pragma once

#include "platform/json.h"
#include "target/device_info.h"
#include "target/link_socket.h"
#include "target/link_status.h"
#include "target/receive_framing.h"
#include "target/shot_delivery.h"
#include "target/shot_report_parser.h"
#include "target/target_log_line.h"
#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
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
#include <vector>

class QTcpSocket;

namespace tarvex::target
{

class DeviceDetection;
class FirmwareUpdateGate;
class ScanAddressRegistry;

constexpr quint16 kDefaultTargetPort = 10901;

// The link's waits, in milliseconds. Tests shorten them; the order of what
// happens stays the same.
struct ConnectionTiming {
    int connectTimeoutMs = 5000;
    int keepAliveMs = 120000;
    int statusDelayMs = 300;
    int echoFollowUpMs = 5000;
    int nameFallbackMs = 10000;
    int reconnectWaitMs = 2000;
    // The shortest time between the starts of two automatic attempts at one address. A target
    // that accepts each connection and closes it at once (busy, rebooting) would otherwise be
    // dialled again as fast as it closes; the solo recovery retries at the same pace.
    int attemptSpacingMs = 5000;

    // The keep-alive line, which names its own period in milliseconds.
    QString keepAliveCommand() const;
};

// What the owner is told. Every callback may be left empty.
struct ConnectionCallbacks {
    // One line for the target message log; it is written out only when read
    // (a sink that takes a QString reads every line).
    std::function<void(const TargetLogLine&)> onMessage;
    // A scored shot and, for the current reply form, the reply it came from.
    std::function<void(const training::Shot&, const std::optional<Json>&)> onShot;
    // The link was lost or the user disconnected.
    std::function<void()> onDisconnected;
    // The target's model cannot score the event; the link is already down.
    std::function<void(const DeviceInfo&, training::EventType)> onIncompatible;
};

// The services the link works with; null ones are skipped.
struct ConnectionServices {
    // Null: the process-wide holder.
    DeviceDetection* detection = nullptr;
    ScanAddressRegistry* scan = nullptr;
    FirmwareUpdateGate* firmwareUpdate = nullptr;
    // The factory-reset password setting; it is only ever shown masked.
    std::function<QString()> factoryResetPassword;
};

enum class ConnectOutcome { connected, failed, alreadyConnecting };

struct ConnectResult {
    ConnectOutcome outcome = ConnectOutcome::failed;
    QString error;

    bool isConnected() const { return outcome == ConnectOutcome::connected; }
};

// The link between the solo screen and one target: one TCP socket, one command
// per line out, tolerant framing of the replies in, keep-alive, and automatic
// reconnection after the target closes the link. Everything runs on the UI
// thread; connect and reconnect are coroutines that check the handler still
// lives after every wait.
class ConnectionHandler : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionHandler(ConnectionCallbacks callbacks, ConnectionServices services = {},
        ConnectionTiming timing = {}, QObject* parent = nullptr);
    ~ConnectionHandler() override;

    // Completes once the link is up and the opening commands are sent, or with
    // the error. A call while another connect runs returns at once with
    // alreadyConnecting and changes nothing. Connecting while connected first
    // runs the whole user disconnect.
    QCoro::Task<ConnectResult> connect(QString host, quint16 port, training::TargetType targetType,
        std::optional<training::EventType> eventType);
    // Ends the link at the user's request; no automatic reconnection follows.
    QCoro::Task<> disconnect();
    // Up to three attempts with the last connect's parameters; true when the
    // link is up again.
    QCoro::Task<bool> reconnect();
    // Waits until an automatic attempt at host:port keeps the spacing from the last attempt
    // there; false when the handler went meanwhile. A connect asked for by the user is not held.
    QCoro::Task<bool> waitForAttemptSlot(QString host, quint16 port);

    // One line plus a line feed; without a link only a message-log line.
    void sendCommand(const QString& text);
    // The compact JSON of the map plus a line feed.
    void sendSettings(const Json& settings);
    void startKeepAlive();

    // The receive path: one socket read as bytes (strict UTF-8), or as text.
    void handleReceivedBytes(const QByteArray& bytes);
    void handleData(const QString& chunk);
    void processShot(const Json& reply);
    void processLegacyShot(const Json& reply);

    void logTraffic(const QString& label, const QString& payload);
    void markConnectedAt();
    // Keeps the network scan off addresses this link holds.
    void lockHandshakeIps(const QStringList& addresses);

    void set25mMessageHandler(std::function<void(const QString&)> handler);
    void setTrainingEventHandler(std::function<void(const Json&)> handler);
    void setRelayMessageHandler(std::function<void(const Json&)> handler);
    // Shots go to the sink before the owner while the context lives.
    void setCalibrationSink(QObject* context, std::function<void(const training::Shot&)> sink);
    // A calibration wizard listens: the shots now fired are its own.
    bool hasCalibrationSink() const { return m_delivery.hasCalibrationSink(); }

    bool isConnected() const { return m_isConnected; }
    bool isConnecting() const { return m_isConnecting; }
    bool isReconnecting() const { return m_isReconnecting; }
    bool userDisconnected() const { return m_userDisconnected; }
    bool incompatible() const { return m_incompatible; }
    DeviceDetection* detection() const { return m_detection; }
    bool versionKnown() const { return m_versionKnown; }
    std::optional<QString> targetName() const { return m_targetName; }
    // Kept after a teardown, unlike targetName.
    std::optional<QString> notifiedTargetName() const { return m_notifiedTargetName; }
    DeviceInfoPtr deviceInfo() const { return m_deviceInfo; }
    LinkStatus linkStatus() const { return m_linkStatus; }
    std::optional<QString> statusText() const { return m_statusText; }
    std::optional<QString> lastHost() const { return m_lastHost; }
    std::optional<quint16> lastPort() const { return m_lastPort; }
    std::optional<training::TargetType> lastTargetType() const { return m_lastTargetType; }
    std::optional<training::EventType> lastEventType() const { return m_lastEventType; }
    QString receiveBuffer() const { return QString::fromUtf8(m_framing.buffer()); }
    QSet<QString> lockedIps() const { return m_lockedIps; }
    int corruptionCount() const { return m_shotParser.corruptionCount(); }
    const ConnectionTiming& timing() const { return m_timing; }

    static constexpr int kReceiveBufferLimit = ReceiveFraming::kBufferLimit;
    static constexpr int kReconnectAttempts = 3;

Q_SIGNALS:
    void linkStatusChanged(tarvex::target::LinkStatus status);
    void deviceInfoChanged(tarvex::target::DeviceInfoPtr info);
    // Only when the name differs from the last one told.
    void targetNameChanged(const QString& name);
    // The link is up again through the handler's own reconnection, which the
    // onDisconnected callback gave no word of.
    void reconnected();

private:
    // The follow-ups of one connection; a later connection has its own.
    QCoro::Task<> sendFollowUps(quint64 connection);
    // True after the time; false when the handler went meanwhile.
    QCoro::Task<bool> pause(int ms);

    ConnectResult failConnect(const QString& host, quint16 port, const QString& error);
    bool isAllowedHost(const QString& host) const;

    void closeSocketSilently();
    void teardown(const QString& status);
    void disconnectNow();
    void onSocketReadable();
    void onSocketError();
    void onSocketDone();
    void endWithProcessingError(const QString& error);
    void durationLine(const QString& reason);

    void handleChunk(const QByteArray& chunk);
    void runFullChain(Json& reply, const QByteArray& repaired);
    void runBufferChain(Json& reply, QByteArrayView objectText);
    // Hands a 25 m course report to the course while one runs; false when it is not one.
    bool takeCourseMessage(unsigned keys, QByteArrayView text, const char* logLine);
    // A shot report that is JSON but for a bare NaN or Infinity goes to the shot check,
    // which reports it as corrupted; false for anything else.
    bool takeNonFiniteReport(QByteArrayView objectText);
    void takeShot(Json&& reply);
    void takeTargetName(const Json& reply, const char* debugPrefix);
    void handleEchoResponse(const Json& reply);
    void checkCompatibility(const DeviceInfoPtr& info, training::EventType event);
    void handleVersionReply(const Json& reply);
    void handleStatusReply(const Json& reply);
    void handleOtaReply(const Json& reply);
    void deliverShot(const training::Shot& shot, std::optional<Json> reply);
    ShotContext shotContext() const;

    void setTargetName(const std::optional<QString>& name);
    void setDeviceInfo(DeviceInfoPtr info);
    void setStatus(const QString& text);
    void publishLinkStatus();
    void onKeepAliveTick();
    void message(const TargetLogLine& line) const;

    ConnectionCallbacks m_callbacks;
    ConnectionServices m_services;
    ConnectionTiming m_timing;
    // The link's own holder when it was handed none.
    std::unique_ptr<DeviceDetection> m_ownDetection;
    DeviceDetection* m_detection;
    ShotReportParser m_shotParser;

    std::function<void(const QString&)> m_on25mMessage;
    std::function<void(const Json&)> m_onTrainingEvent;
    std::function<void(const Json&)> m_onRelayMessage;

    bool m_isConnected = false;
    bool m_isConnecting = false;
    bool m_isReconnecting = false;
    bool m_userDisconnected = false;
    bool m_incompatible = false;
    bool m_linkUp = false;
    bool m_versionKnown = false;
    // The handshake's own asks are over without an answer (the target was silent): the next
    // thing it sends starts a new handshake, so the link shows the target again.
    bool m_handshakeUnanswered = false;
    bool m_destroying = false;
    std::optional<QString> m_lastHost;
    std::optional<quint16> m_lastPort;
    std::optional<training::TargetType> m_lastTargetType;
    std::optional<training::EventType> m_lastEventType;
    std::optional<QString> m_targetName;
    std::optional<QString> m_notifiedTargetName;
    DeviceInfoPtr m_deviceInfo;
    std::optional<QString> m_statusText;
    LinkStatus m_linkStatus;
    std::optional<QDateTime> m_connectedAt;
    QSet<QString> m_lockedIps;
    QString m_lastConnectError;
    int m_reconnectAttempts = 0;
    // Counts the link's connections: each one is ended by a teardown.
    quint64 m_connectionSerial = 0;
    // Where and when the last attempt started, for the spacing of automatic attempts.
    QString m_lastAttemptAt;
    QElapsedTimer m_lastAttemptClock;
    QTimer m_keepAliveTimer;
    QTimer m_statusTimer;

    // The framing of the reads, the handover of their shots, and the socket they come from.
    ReceiveFraming m_framing;
    ShotDelivery m_delivery;
    LinkSocket m_link;
};

} // namespace tarvex::target
