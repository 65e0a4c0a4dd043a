#pragma once

#include "range/controller/lane_state.h"
#include "range/controller/lane_sync_result.h"
#include "target/discovered_device.h"
#include "target/network_scan.h"
#include "target/target_black_box.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tarvex::target
{
class ManualEntryPassword;
} // namespace tarvex::target

namespace tarvex::range
{

class ControllerService;

// Every wait of the target actions, in milliseconds; the defaults are the protocol's.
struct TargetActionsTiming {
    int clearGapMs = 100;
    int clearAckTimeoutMs = 5000;
};

// The colour a notice is drawn in: green, orange, red, or the plain one.
enum class NoticeTone { plain, success, partial, failure };

// What the dashboard shows for the actions. Every step after a wait asks
// isShown first; an empty part shows nothing.
struct TargetActionsView {
    std::function<bool()> isShown;
    std::function<void(const QString& text, NoticeTone tone, int durationMs)> notice;
    std::function<void(const QString& text)> showConnectionFailure;
    // The clear confirmation; only an explicit true clears.
    std::function<QCoro::Task<bool>()> confirmClear;
    // The dashboard's selections: lane numbers, and addresses among the available targets.
    std::function<QSet<int>()> selectedLanes;
    std::function<QSet<QString>()> selectedTargetIps;
    std::function<void()> clearSelectedTargetIps;
};

// The Black Box sessions on the lane targets as the actions use them; empty
// until the controller provides them (a lane without one is left alone).
struct BlackBoxAccess {
    // The lane's Black Box session; none when the lane has none.
    std::function<target::TargetBlackBox*(int lane)> blackBoxForLane;
    // Lane to shots recovered and the lanes whose check failed; empty in practice mode.
    std::function<QCoro::Task<LaneSyncResult>()> manualSyncAllLanes;
    // The connected lanes' sync with their firmware: lane to shots recovered, -1 for a failed lane.
    std::function<QCoro::Task<QMap<int, int>>()> manualSyncLanes;
};

// "Black Box: ..." for one lane's count check.
QString blackBoxNotice(int lane, const target::ReconcileResult& result, int appMatch, int appSighting);
// "Cleared 3 targets — all shot data wiped" or "Cleared 2, failed 1 target".
QString clearSummary(int cleared, int failed);
// "Recovered 3 shots: 3 on Lane 2, 1 lane(s) failed" or "All lanes synced — no missing shots".
QString firmwareSyncSummary(const QMap<int, int>& recovered);

// The dashboard's actions on the lane targets themselves: connecting found
// targets (one, the listed ones, and every 10 s the lanes that should be
// connected), reconnecting a lane by the automatic reconnect's road, wiping
// the targets' saved shots, the Black Box checks and the manual entry gate.
// It owns the connect flag; the selections are the dashboard's.
class TargetActions : public QObject
{
    Q_OBJECT

public:
    enum class ManualEntryOutcome { accepted, incorrect, refused };
    struct ManualEntryAnswer {
        ManualEntryOutcome outcome = ManualEntryOutcome::incorrect;
        // The refusal's text while further tries are refused.
        QString refusal;
    };

    TargetActions(ControllerService& controller, target::NetworkScan* scan,
        target::ManualEntryPassword& manualEntry, TargetActionsTiming timing = {}, QObject* parent = nullptr);
    ~TargetActions() override;

    void setView(TargetActionsView view) { m_view = std::move(view); }
    void setBlackBoxAccess(BlackBoxAccess access) { m_blackBox = std::move(access); }

    ControllerService& controller() const { return m_controller; }
    target::NetworkScan* scan() const { return m_scan; }

    bool isPracticeMode() const;
    bool connectInProgress() const { return m_connectInProgress; }
    QSet<QString> selectedTargetIps() const;

    // Found devices that no lane uses, in the scan's order.
    QList<target::DiscoveredDevice> availableTargets() const;
    bool anyConnected() const;
    // Connected lanes with a target address, limited to the selected lanes when there are any.
    QList<LaneState> targetLanes() const;
    // The same lanes without copies; the records are valid only during the call.
    void forEachTargetLane(const std::function<void(const LaneState&)>& visit) const;

    QCoro::Task<> connectTarget(target::DiscoveredDevice device);
    QCoro::Task<> connectTargets(QList<target::DiscoveredDevice> devices);

    // The dashboard's 10 s reconnect step: false when no lane that should be
    // connected is missing (the timer stops); otherwise it starts a scan and the
    // registrations of the found targets of those lanes, and says true.
    bool autoConnectStep();
    QCoro::Task<> autoConnectTick();

    // ECHO, the controller lock and the clock sync on a new link; true when the lane is back.
    QCoro::Task<bool> reconnectLane(int lane);
    QCoro::Task<> clearSavedShots();
    // The lane's target keeps its own record of the lane's shots.
    bool isBlackBoxArmed(int lane) const;
    QCoro::Task<> blackBoxSyncLane(int lane);
    QCoro::Task<> syncAllLanes();
    // Tools' "Sync Shots": every connected lane against its target's own record.
    QCoro::Task<> syncShotsWithFirmware();

    // The manual entry gate: the typed text against the stored password, under the attempt limit.
    QCoro::Task<ManualEntryAnswer> checkManualEntryPassword(QString typed);
    // False until an operator has set the manual entry password (in the controller settings).
    QCoro::Task<bool> manualEntryPasswordIsSet();
    // A device the scan did not find; an address the scan already lists changes nothing.
    void addManualTarget(const QString& address, const QString& name);

Q_SIGNALS:
    // The connect flag changed, or a flow emptied the target selection.
    void changed();
    // A target answered a command that an action waits for.
    void ackArrived();

private:
    bool shown() const;
    void notify(const QString& text, NoticeTone tone, int durationMs) const;
    void setConnectInProgress(bool busy);
    QList<int> missingLanes() const;
    // True when the lane's target answered the command with "OK" true in time.
    QCoro::Task<bool> sendAndAwaitAck(int lane, Json command, QString ackName);

    ControllerService& m_controller;
    QPointer<target::NetworkScan> m_scan;
    target::ManualEntryPassword& m_manualEntry;
    TargetActionsTiming m_timing;
    TargetActionsView m_view;
    BlackBoxAccess m_blackBox;
    bool m_connectInProgress = false;
};

} // namespace tarvex::range
