#pragma once

#include "lane_display/controller_registry.h"
#include "lane_display/ld_discovery.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex
{
class PreferenceStore;
} // namespace tarvex

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::lane_display
{

class DisplayStateService;
class LaneDisplayCache;
class LaneDisplayWS;
class SyncIndicatorModel;
enum class LaneDisplayConnState;

// What the controller-and-lane dialog is opened with, and its three actions.
struct ConnectionSettingsRequest {
    QList<LdDiscoveredController> controllers;
    // The saved controller's address without "ws://" and port.
    QString savedHost;
    std::optional<int> lane;
    QPointer<LaneDisplayWS> client;
    std::function<void()> leaveNetworkedMode;
    std::function<QCoro::Task<>()> scanAgain;
    std::function<QCoro::Task<>(QString, std::optional<int>)> apply;
};

// The screen side of the networked setup.
class NetworkedSetupView
{
public:
    virtual ~NetworkedSetupView() = default;
    virtual bool isOpen() const = 0;
    virtual void refresh() = 0;
    // After a controller was chosen: the lane is asked for next.
    virtual void askForLane() = 0;
    virtual void showTestShot(double score, int ttlMs, int lane) = 0;
    // Completes when the dialog closes.
    virtual QCoro::Task<> showConnectionSettingsDialog(ConnectionSettingsRequest request) = 0;
};

// The status panel's content for a client's state.
struct ControllerStatus {
    QString line;
    // "red", "amber", "green", "cyan" or "dimWhite".
    QString dot;
    QString controllerLine;
    QString laneLine;
};
ControllerStatus controllerStatusOf(
    LaneDisplayConnState state, const std::optional<QString>& address, std::optional<int> lane);

// The state behind the lane display's networked setup screen: which controller
// and lane to follow, discovery while none is chosen, and the chain of state
// service, link and sync indicator, made anew for every start of the link and
// torn down before the next.
class NetworkedSetup : public QObject
{
    Q_OBJECT

public:
    using ServiceFactory = std::function<std::unique_ptr<DisplayStateService>()>;

    NetworkedSetup(storage::DatabaseHelper& database, PreferenceStore& preferences, NetworkedSetupView& view,
        ServiceFactory makeService = {}, LdDiscoverySettings discovery = {}, int listRefreshMs = 3000,
        QObject* parent = nullptr);
    ~NetworkedSetup() override;

    QCoro::Task<> initNetworkedSetup();
    QCoro::Task<> startLdDiscovery();
    void stopLdDiscovery();
    QCoro::Task<> startNetworkedLink();
    QCoro::Task<> chooseController(QString address);
    QCoro::Task<> applyControllerChoice(QString address, std::optional<int> lane);
    QCoro::Task<> openControllerSettings();
    // The dialog's "scan again": the list starts empty.
    QCoro::Task<> scanAgain();
    // Forgets the controller, lane and mode (the screens then leave the networked setup).
    void leaveNetworkedMode();
    void disposeNetworkedSetup();
    // Disconnects the link, waits for it, and drops the service.
    QCoro::Task<> releaseLink();
    // The lane is asked for again; the controller stays.
    void forgetLane();
    // Back to finding a controller: the stored one is forgotten and discovery starts. The lane
    // stays; clearError also drops the last connection error.
    QCoro::Task<> findControllerAgain(bool clearError);
    // The controllers heard are kept this long after their last reply, by this clock.
    void setControllerClock(std::function<qint64()> nowMs, qint64 staleMs = 8000);

    bool ready() const { return m_ready; }

    const std::optional<QString>& controllerAddress() const { return m_address; }
    const std::optional<int>& lane() const { return m_lane; }
    const QString& tabletId() const { return m_tabletId; }
    const QString& errorText() const { return m_error; }
    const QList<LdDiscoveredController>& discoveredControllers() const { return m_controllers; }
    DisplayStateService* service() const { return m_service.get(); }
    SyncIndicatorModel* syncIndicator() const { return m_sync.get(); }
    LdDiscovery* discovery() const { return m_discovery.get(); }
    LaneDisplayCache* cache() const { return m_cache.get(); }
    ControllerStatus controllerStatus() const;

Q_SIGNALS:
    // The current service is about to go: whatever shows it must go first.
    void serviceLeaving();

private:
    bool viewOpen() const;
    void refreshView();
    void dropSyncIndicator();
    void dropService();
    void addController(const LdDiscoveredController& controller);
    void pruneControllers();
    void clearControllers();
    qint64 now() const;

    storage::DatabaseHelper& m_database;
    PreferenceStore& m_preferences;
    NetworkedSetupView& m_view;
    ServiceFactory m_makeService;
    LdDiscoverySettings m_discoverySettings;
    std::optional<QString> m_address;
    std::optional<int> m_lane;
    QString m_tabletId;
    std::unique_ptr<LaneDisplayCache> m_cache;
    std::unique_ptr<DisplayStateService> m_service;
    std::unique_ptr<SyncIndicatorModel> m_sync;
    std::unique_ptr<LdDiscovery> m_discovery;
    QTimer m_listRefresh;
    QList<LdDiscoveredController> m_controllers;
    ControllerRegistry m_registry;
    std::function<qint64()> m_now;
    QString m_error;
    bool m_ready = false;
    bool m_disposed = false;
};

} // namespace tarvex::lane_display
