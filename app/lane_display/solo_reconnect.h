#pragma once

// <vector> first: moc cannot read <coroutine> as the first standard header.
#include <vector>

#include "target/connection/connection_labels.h"
#include "target/network_mode.h"
#include "target/saved_endpoint.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::target
{
class NetworkScan;
} // namespace tarvex::target

namespace tarvex::lane_display
{

// Milliseconds; tests shorten them.
struct SoloReconnectTiming {
    int waitMs = 5000;
    int pollMs = 5000;
    int tcpCheckMs = 2000;
};

// What the lane display lends its recovery, by role. Every role must be set.
struct SoloReconnectRoles {
    std::function<target::NetworkMode()> currentMode;
    std::function<QCoro::Task<bool>(target::SavedEndpoint)> dial;
    std::function<QCoro::Task<bool>(target::SavedEndpoint)> quickTcpCheck;
    std::function<QCoro::Task<bool>(QString)> isOnLocalSubnet;
    // The default saved device first, then the favourites, one per address.
    std::function<QCoro::Task<QList<target::SavedEndpoint>>()> loadSavedTargets;
    std::function<bool()> isConnected;
    std::function<bool()> isConnecting;
    std::function<std::optional<target::SavedEndpoint>()> currentTarget;
    // The process-wide auto-reconnect switch.
    std::function<bool()> isEnabled;
    std::function<QCoro::Task<>(int)> wait;
    // The target's own access-point address of the tablet's settings.
    QString accessPoint = QString::fromLatin1(target::kDirectApAddress);
};

// Finds the lane's direct target again after a failed connect or a lost link: in direct mode the
// access point over and over; otherwise the access point, the active target three times, the
// saved targets, then a poll of all of them every few seconds. A run stops as soon as it is stale
// (a newer start or a cancel, a connect, a user's disconnect, the switch off, another mode).
class SoloReconnect : public QObject
{
    Q_OBJECT

public:
    explicit SoloReconnect(
        SoloReconnectRoles roles, SoloReconnectTiming timing = {}, QObject* parent = nullptr);
    ~SoloReconnect() override;

    void startRecovery();
    void cancelRecovery();
    void startBackgroundScan();
    void stopBackgroundScan();
    void dispose();

    // A user's disconnect holds recovery back until the next connect attempt.
    void setSuppressed(bool suppressed) { m_suppressed = suppressed; }
    bool suppressed() const { return m_suppressed; }
    // The access point set on the connection screen: the next dial of the direct endpoint goes there.
    void setAccessPoint(QString address) { m_roles.accessPoint = std::move(address); }
    const QString& accessPoint() const { return m_roles.accessPoint; }
    bool running() const { return m_running; }
    bool polling() const { return m_polling; }
    bool backgroundScanActive() const { return m_pollTimer.isActive(); }
    int generation() const { return m_generation; }
    const SoloReconnectTiming& timing() const { return m_timing; }

    // The link's own hand-over points.
    void onConnectAttempt();
    void onConnected();
    void onUserDisconnect();

private:
    enum class Step { connected, failed, stale };

    bool isStale(int generation) const;
    QCoro::Task<Step> dialStep(int generation, target::SavedEndpoint endpoint);
    // False when the run went stale during the wait.
    QCoro::Task<bool> waitStep(int generation);
    QCoro::Task<> runRecovery(int generation);
    QCoro::Task<bool> climbLadder(int generation);
    QCoro::Task<> backgroundScanTick();
    void recovered();
    void log(const QString& text) const;

    SoloReconnectRoles m_roles;
    SoloReconnectTiming m_timing;
    bool m_suppressed = false;
    int m_generation = 0;
    bool m_running = false;
    std::optional<target::NetworkMode> m_modeAtStart;
    QTimer m_pollTimer;
    bool m_polling = false;
    bool m_disposed = false;
};

// A TCP connect with a time-out, closed at once. Never on an address the scan protects (the one a
// link is connecting to or holds), and never outside what the network allows.
QCoro::Task<bool> quickTcpCheck(target::NetworkScan* scan, QString host, int port, int timeoutMs = 2000);

} // namespace tarvex::lane_display
