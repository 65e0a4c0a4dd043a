#pragma once

#include "platform/json.h"
#include "range/controller/competition_context.h"
#include "range/controller/controller_enums.h"
#include "range/controller/controller_seams.h"
#include "range/controller/controller_shot_intake.h"
#include "range/controller/target_links.h"
#include "range/controller/target_message_router.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::shell
{
class AppSettingsRepository;
} // namespace tarvex::shell

namespace tarvex::range
{

class LaneManager;
class OpsLog;

// What the dashboard and discovery answers show of this controller.
struct ControllerStatus {
    QString controllerName;
    QString hostName;
    QString activity;
    int laneCount = 0;
};

struct ControllerTiming {
    TargetLinkTiming links;
    ShotIntakeTiming intake;
    int reconcileDelayMs = 200;
};

// Everything the controller is built from; the registry fills it, tests hand in their own.
struct ControllerParts {
    LaneManager* lanes = nullptr;
    OpsLog* opsLog = nullptr;
    training::SessionRepository* sessions = nullptr;
    storage::DatabaseHelper* database = nullptr;
    shell::AppSettingsRepository* settings = nullptr;
    target::ConnectionHealth* health = nullptr;
    target::NetworkScan* scan = nullptr;
    competition::CompetitionRepository* competition = nullptr;
    UsbBackupService* usbBackup = nullptr;
    LivePublishing* livePublishing = nullptr;
    StressTestService* stressTest = nullptr;
    OtaService* ota = nullptr;
    DisplayFanOut* displays = nullptr;
};

// The hub of the range controller: identity and status, the links to every
// lane target (liveness every 120 s, reconnection every 2 s), the router of
// their messages, the shot road into the lanes and the database, and the
// release of every target when the application ends. The display link (its
// server, the lane journal and the tablets' and TVs' sessions) is wired to it
// from outside, through its parts' display fan-out.
class ControllerService : public QObject
{
    Q_OBJECT

public:
    explicit ControllerService(
        ControllerParts parts, ControllerTiming timing = {}, QObject* parent = nullptr);
    ~ControllerService() override;

    const QString& controllerId() const { return m_controllerId; }
    QString hostName() const { return m_hostName; }
    std::optional<QString> controllerName() const { return m_controllerName; }
    ControllerStatus status() const;

    TargetLinks& links() { return *m_links; }
    ControllerShotIntake& shotIntake() { return *m_intake; }
    TargetMessageRouter& router() { return m_router; }
    LaneManager& lanes() { return m_lanes; }
    OpsLog& opsLog() { return m_opsLog; }

    // The range type chosen for this controller session; the model check uses it.
    void selectRange(std::optional<shell::RangeType> range);
    std::optional<shell::RangeType> selectedRange() const { return m_links->selectedRange(); }
    ControllerWorkflowState workflowState() const { return m_workflowState; }

    // The loaded relay (the competition run sets it); an inactive context leaves competition mode.
    void setCompetitionContext(CompetitionContext context);
    const CompetitionContext& competitionContext() const { return m_competition; }
    QSet<int> pendingReconcileLanes() const { return m_pendingReconcileLanes; }
    QSet<int> takePendingReconcileLanes();

    // The relay clock's side of the sighting-exit watcher; empty until the relay clock exists.
    void setRelayClockHooks(std::function<bool()> relayInSighting, std::function<void()> switchToMatch);

    // Display messages relayed by a target ("type" objects and ">" lines); until the relay exists they are
    // logged.
    void setDisplayRelayHandler(
        std::function<void(const QString& targetKey, int lane, const Json& object)> handler);

    // Settings read at start-up (zero-score review switch, controller name); completes when applied.
    QCoro::Task<> loadSettings();

    void dispose();
    // CTRL_UNLOCK to every target with a flush of at most 400 ms, then every socket closed.
    // Runs once; a second call returns at once.
    QCoro::Task<> shutdownForExit();
    bool isExiting() const { return m_exiting; }

Q_SIGNALS:
    void changed();

private:
    void wireRouter();
    void onRssi(int lane, int dbm);
    void onLanesChanged();
    void afterReconnect(int lane);

    // Stand-ins for the seams the parts leave empty; declared first, so they outlive their users.
    InactiveUsbBackup m_noUsbBackup;
    DisabledLivePublishing m_noLivePublishing;
    IdleStressTest m_noStressTest;
    IdleOta m_noOta;
    NoDisplays m_noDisplays;

    LaneManager& m_lanes;
    OpsLog& m_opsLog;
    QPointer<shell::AppSettingsRepository> m_settings;
    QPointer<target::ConnectionHealth> m_health;
    QPointer<target::NetworkScan> m_scan;
    StressTestService& m_stressTest;
    OtaService& m_ota;
    ControllerTiming m_timing;

    QString m_controllerId;
    QString m_hostName;
    std::optional<QString> m_controllerName;
    ControllerWorkflowState m_workflowState = ControllerWorkflowState::rangeSelection;
    CompetitionContext m_competition;
    QSet<int> m_pendingReconcileLanes;
    bool m_exiting = false;
    bool m_disposed = false;
    bool m_inChunk = false;

    std::unique_ptr<TargetLinks> m_links;
    std::unique_ptr<ControllerShotIntake> m_intake;
    TargetMessageRouter m_router;
    std::function<bool()> m_relayInSighting;
    std::function<void()> m_switchToMatch;
    std::function<void(const QString&, int, const Json&)> m_displayRelay;
    QMetaObject::Connection m_watcher;
};

} // namespace tarvex::range
