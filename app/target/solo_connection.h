#pragma once

#include "platform/link_defaults.h"
#include "target/discovered_device.h"
#include "target/network_mode.h"
#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/stored_names.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::target
{

class ConnectionHandler;
class NetworkScan;
class SavedDeviceRepo;

enum class RecoveryStep { idle, accessPoint, activeTarget, savedDefaults, networkScan };

// The waits of the solo screen's connection flow, in milliseconds. Tests
// shorten them; the order of what happens stays the same.
struct SoloConnectionTiming {
    int recoveryRetryMs = 5000;
    int recoveryCheckMs = 5000;
    int connectByModeRetryMs = 10000;
    int backgroundScanMs = 5000;
    int discoveryWaitMs = 9000;
    int discoverySettleMs = 1500;
    int nameFallbackMs = 15000;
    int connectionIssueMs = 40000;
    int clockTickMs = 1000;
};

// What the connection flow needs of the solo screen. Empty ones are skipped;
// an empty isShown counts as shown.
struct SoloConnectionHooks {
    std::function<bool()> isShown;
    // One line for the target message log.
    std::function<void(const QString&)> log;
    std::function<training::TargetType()> targetType;
    // The session player's event; none without a player.
    std::function<std::optional<training::EventType>()> eventType;
    // The Select Target dialog; none when it was closed without a choice.
    std::function<QCoro::Task<std::optional<DiscoveredDevice>>(QList<DiscoveredDevice>)> chooseTarget;
    // The network scan dialog in its recovery form, with its notice.
    std::function<QCoro::Task<std::optional<DiscoveredDevice>>(QString notice)> openScanDialog;
    // The connection-issue dialog: the target has not named itself.
    std::function<void()> showConnectionIssue;
    // The screen's one-second tick.
    std::function<void()> clockTick;
    // The screen's own steps after a connection: the hardware settings push
    // and the 25 m event command.
    std::function<void()> afterConnected;
    // The state changed; the screen redraws.
    std::function<void()> changed;
};

// The solo screen's side of its target link: which address it connects to in
// each network mode, the search for a target when it has none, the steps
// after a connection, the recovery ladder after a failed connect or a lost
// link, the recovery's scan dialog and the background scan. Every line it
// writes for the user goes through the log hook. The screen owns it and keeps
// it as long as itself; its timers stop with it.
class SoloConnection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dialRefusal READ dialRefusal NOTIFY dialRefusalChanged)

public:
    static constexpr const char* kAccessPoint = kTargetAccessPointAddress;
    static constexpr quint16 kAccessPointPort = 10901;

    // Without saved devices no defaults are read.
    SoloConnection(ConnectionHandler& handler, NetworkScan& scan, SavedDeviceRepo* savedDevices,
        SoloConnectionHooks hooks, SoloConnectionTiming timing = {}, QObject* parent = nullptr);
    ~SoloConnection() override;

    // Address, port and mode from the preferences; also the LED brightness.
    void loadConnectionSettings(const PreferenceStore& store);
    // Where mode changes are saved; none keeps them in memory only.
    void setPreferenceStore(PreferenceStore* store) { m_preferences = store; }

    QCoro::Task<> connectByMode();
    // Connects to targetHost:targetPort, or disconnects when connected.
    QCoro::Task<> connectToTarget();
    QCoro::Task<std::optional<DiscoveredDevice>> chooseTarget(QList<DiscoveredDevice> devices);
    void onTargetConnected();

    // The screen's reaction to the link's onDisconnected: not connected, and
    // unless recovery is suppressed a recovery check a moment later.
    void onLinkLost();
    // The link's message path: a line naming the target counts as its answer.
    void noteTargetMessage(const QString& text);

    void startRecovery();
    QCoro::Task<> recoverConnection();
    void onRecoverySucceeded();
    void cancelRecoveryTimers();
    QCoro::Task<> openRecoveryScanDialog();

    void startBackgroundScan();
    void stopBackgroundScan();
    QCoro::Task<> backgroundScanTick();
    void startClockTicker();

    // The connection screen's actions: a mode switch, and an address chosen there.
    QCoro::Task<> switchMode(NetworkMode mode);
    QCoro::Task<> connectToAddress(QString host, quint16 port);
    // A challenge replaces the screen: set before its disconnect.
    void setRecoverySuppressed(bool suppressed) { m_recoverySuppressed = suppressed; }
    // The target now linked cannot score the session's event: the recovery stops as after a user
    // disconnect, and no automatic dial (recovery, background scan, connect by mode) reaches it again
    // until the user chooses it.
    void refuseCurrentTarget();
    // The user chose this target: it may be dialled again.
    void acceptChosenTarget(const QString& host, quint16 port)
    {
        if (isRefused(host, port)) {
            m_refusedTarget.reset();
        }
    }
    bool isRefused(const QString& host, quint16 port) const
    {
        return m_refusedTarget && m_refusedTarget->first == host && m_refusedTarget->second == port;
    }

    // Off loopback every address may be dialled; confined to loopback
    // (TARVEX_NETWORK=loopback) only 127.0.0.0/8 and localhost may.
    static bool mayDial(const QString& host);
    // What the screen says about an address that may not be dialled.
    static QString refusalText(const QString& host);
    // The refusal of the last address the flow would have dialled, empty once
    // a connect is under way or made; dialRefusalChanged tells each change.
    QString dialRefusal() const { return m_dialRefusal; }

    QString targetHost() const { return m_targetHost; }
    quint16 targetPort() const { return m_targetPort; }
    void setTarget(const QString& host, quint16 port);
    NetworkMode selectedMode() const { return m_selectedMode; }
    void setSelectedMode(NetworkMode mode) { m_selectedMode = mode; }
    bool targetConnected() const { return m_targetConnected; }
    bool targetConnecting() const { return m_targetConnecting; }
    bool targetAnswered() const { return m_targetAnswered; }
    std::optional<QString> activeTargetHost() const { return m_activeTargetHost; }
    std::optional<quint16> activeTargetPort() const { return m_activeTargetPort; }
    void setActiveTarget(const std::optional<QString>& host, std::optional<quint16> port);
    bool recoverySuppressed() const { return m_recoverySuppressed; }
    RecoveryStep recoveryStep() const { return m_recoveryStep; }
    int recoveryAttempt() const { return m_recoveryAttempt; }
    bool backgroundScanRunning() const { return m_backgroundScanTimer.isActive(); }
    bool clockTickerRunning() const { return m_clockTicker.isActive(); }
    bool chooserOpen() const { return m_chooserOpen; }
    bool scanDialogOpen() const { return m_scanDialogOpen; }
    int ledBrightness() const { return m_ledBrightness; }
    const SoloConnectionTiming& timing() const { return m_timing; }

Q_SIGNALS:
    void dialRefusalChanged(const QString& refusal);

private:
    QCoro::Task<bool> connectAt(QString host, quint16 port);
    void refuseDial(const QString& host);
    void setDialRefusal(const QString& refusal);
    // The handler is up by itself (its own reconnection): the screen counts it connected.
    void takeLiveLink();
    QCoro::Task<> connectByModeSteps();
    void retryRecoveryLater();
    void nextRecoveryStep();
    void changeMode(NetworkMode mode);
    bool shown() const;
    bool goneOrConnected() const;
    void log(const QString& text) const;
    void changed() const;

    ConnectionHandler& m_handler;
    QPointer<NetworkScan> m_scan;
    QPointer<SavedDeviceRepo> m_savedDevices;
    SoloConnectionHooks m_hooks;
    SoloConnectionTiming m_timing;
    PreferenceStore* m_preferences = nullptr;

    QString m_targetHost = QString::fromLatin1(kAccessPoint);
    quint16 m_targetPort = kAccessPointPort;
    NetworkMode m_selectedMode = NetworkMode::direct;
    bool m_targetConnected = false;
    bool m_targetConnecting = false;
    bool m_targetAnswered = false;
    std::optional<QString> m_activeTargetHost;
    std::optional<quint16> m_activeTargetPort;
    bool m_recoverySuppressed = false;
    RecoveryStep m_recoveryStep = RecoveryStep::idle;
    int m_recoveryAttempt = 0;
    bool m_backgroundScanBusy = false;
    bool m_connectByModeBusy = false;
    bool m_chooserOpen = false;
    bool m_scanDialogOpen = false;
    int m_ledBrightness = 75;
    QString m_dialRefusal;
    std::optional<std::pair<QString, quint16>> m_refusedTarget;

    QTimer m_recoveryTimer;
    QTimer m_retryTimer;
    QTimer m_backgroundScanTimer;
    QTimer m_connectionIssueTimer;
    QTimer m_nameFallbackTimer;
    QTimer m_recoveryCheckTimer;
    QTimer m_clockTicker;
};

} // namespace tarvex::target

template <> struct tarvex::training::StoredNames<tarvex::target::RecoveryStep> {
    static constexpr std::string_view prefix { "RecoveryStep" };
    static constexpr std::array<std::string_view, 5> names { "idle", "accessPoint", "activeTarget",
        "savedDefaults", "networkScan" };
    static constexpr tarvex::target::RecoveryStep fallback = tarvex::target::RecoveryStep::idle;
};
