#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"
#include "range/controller/crash_recovery.h"
#include "target/discovered_device.h"

#include <QHash>
#include <QList>
#include <QMap>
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
}

namespace tarvex::target
{
class NetworkScan;
} // namespace tarvex::target

namespace tarvex::range
{
class CompSession;
class ControllerService;
class LaneDisplayRegistry;
class RelayResume;
} // namespace tarvex::range

namespace tarvex::competition
{
class CompetitionRepository;
} // namespace tarvex::competition

namespace tarvex::range::contest
{

class RelayStartSequence;

// What the wizard opens with; all optional.
struct CompSetupInputs {
    std::optional<competition::Competition> competition;
    std::optional<competition::RelayGroup> relayGroup;
    std::optional<competition::Relay> relay;
};

// The wizard's state record.
struct CompSetupState {
    int currentStep = 0;
    QList<competition::Competition> competitions;
    QList<competition::RelayGroup> relayGroups;
    QList<competition::CompPlayer> groupPlayers;
    QList<competition::Relay> relays;
    QHash<QString, QList<competition::Assignment>> assignmentsByRelay;
    QHash<QString, competition::CompPlayer> playersById;
    QList<std::pair<competition::RelayGroup, competition::Relay>> relayChoices;
    QSet<QString> expandedRelayIds;
    QHash<QString, QList<competition::Assignment>> previewAssignments;
    QHash<QString, competition::CompPlayer> competitionPlayers;
    QHash<QString, QList<competition::CompEvent>> playerEvents;
    std::optional<competition::Competition> selectedCompetition;
    std::optional<competition::RelayGroup> selectedGroup;
    std::optional<competition::Relay> selectedRelay;
    std::optional<competition::CompEvent> selectedEvent;
    QSet<QString> selectedTargetIps;
    QMap<QString, target::DiscoveredDevice> connectedTargets;
    bool isConnecting = false;
    bool isResumeMode = false;
    bool isRecovering = false;
    int expectedTargetCount = 0;
    int reconnectedTargetCount = 0;
    bool usbBackupActive = false;
    std::optional<competition::Assignment> swapSource;
    bool isLoading = true;
};

enum class SetupMessageKind { success, warning, error };

// What the wizard asks of its screen: the dialogs, the screens it opens and the messages.
struct CompSetupPrompts {
    std::function<QCoro::Task<bool>(Json activeRelay)> askResume;
    std::function<QCoro::Task<bool>(QStringList lines)> confirmMissingLaneDisplays;
    // "create", "manual", "cancel" or none.
    std::function<QCoro::Task<std::optional<QString>>(int players, int relays, int targets)> noRelays;
    // "continue", "scan", "cancel" or none.
    std::function<QCoro::Task<std::optional<QString>>(int expected, int found, int players)> targetMismatch;
    std::function<QCoro::Task<>()> openRelaySetup;
    // True when the lanes were saved.
    std::function<QCoro::Task<bool>(competition::Relay relay, QList<int> lanes)> openLaneAssignment;
    std::function<void(const QString& text, SetupMessageKind kind, int durationMs)> message;
    // Awaited by START before the dashboard: the drive backup offer.
    std::function<QCoro::Task<>()> usbPreStart;
    std::function<void()> openDashboard;
    std::function<void()> close;
};

// The services the wizard works with; the competition session and the lane displays are looked up
// when START runs.
struct CompSetupServices {
    std::shared_ptr<competition::CompetitionRepository> repository;
    std::shared_ptr<range::ControllerService> controller;
    QPointer<target::NetworkScan> scanner;
    std::function<range::CompSession*()> session;
    std::function<range::RelayResume*()> resume;
    std::function<range::LaneDisplayRegistry*()> laneDisplays;
    std::function<qint64()> laneDisplayClockMs;
    range::CrashRecoveryTiming recoveryTiming;
    // The controller's name on the identity chip; none shows the chip without it.
    std::shared_ptr<shell::AppSettingsRepository> settings;
};

// The relay run wizard: one relay of a competition taken onto the range in four steps (competition,
// relay, targets, review), START, and the resume of a relay that was interrupted. The screen draws
// the state and forwards the operator's actions here.
class CompSetupFlow : public QObject
{
    Q_OBJECT

public:
    CompSetupFlow(CompSetupServices services, CompSetupPrompts prompts, QObject* parent = nullptr);
    ~CompSetupFlow() override;

    const CompSetupState& state() const { return m_state; }
    const CompSetupServices& services() const { return m_services; }
    QString title() const;
    QString stepLabel() const;
    // The relay START loads: the selected one, else the first of the list.
    std::optional<competition::Relay> focusRelay() const;
    range::CrashRecovery* recovery() const { return m_recovery.get(); }

    QCoro::Task<> open(CompSetupInputs inputs);
    QCoro::Task<> loadCompetitions();
    QCoro::Task<> chooseCompetition(competition::Competition competition);
    QCoro::Task<> loadRelayGroups();
    QCoro::Task<> openPreselected(competition::Competition competition, competition::RelayGroup group, competition::Relay relay);
    // A whole group (no relay) or one relay of it.
    QCoro::Task<> chooseRelay(competition::RelayGroup group, std::optional<competition::Relay> relay);
    QCoro::Task<> toggleRelayDetails(competition::Relay relay);
    QCoro::Task<QString> relayGroupSummary(competition::RelayGroup group);
    QCoro::Task<QHash<QString, int>> loadRelayLaneCounts();
    // False when the step refused to go back (resume at steps 3 and 4).
    bool back();
    bool canPop() const;

    // Step 3.
    QList<target::DiscoveredDevice> devices() const;
    void startScan();
    void toggleTargetSelection(const target::DiscoveredDevice& device);
    void selectAllTargets();
    void deselectAllTargets();
    int useCurrentCount() const;
    int useCurrentConnections();
    QCoro::Task<> connectOneTarget(target::DiscoveredDevice device);
    QCoro::Task<> connectSelectedTargets();
    QCoro::Task<> continueWithTargets();

    // Step 4.
    QCoro::Task<> openLaneAssignment(competition::Relay relay);
    QCoro::Task<> markAssignmentDns(competition::Assignment assignment);
    void pickSwapSource(competition::Assignment assignment);
    QCoro::Task<> tapRosterRow(competition::Assignment assignment);
    QCoro::Task<> start();
    bool isStarting() const { return m_starting; }

    // Resume.
    QCoro::Task<> startFresh(Json activeRelay);
    QCoro::Task<> resumeAndReconnect();

    // The screen went away: nothing is shown or navigated from here on.
    void screenClosed();

Q_SIGNALS:
    void changed();

private:
    void update() { Q_EMIT changed(); }
    void message(const QString& text, SetupMessageKind kind, int durationMs = 4000);
    QCoro::Task<> loadGroupPlayers();
    // The group (and relay) chosen, its event and players loaded, step 3; false when the screen went.
    QCoro::Task<bool> enterTargetStep(competition::RelayGroup group, std::optional<competition::Relay> relay);
    QCoro::Task<> loadAssignments();
    QCoro::Task<> distributePlayersToLanes();
    QCoro::Task<> reloadAssignments();
    int relayCountFor(const competition::Relay& relay) const;

    CompSetupServices m_services;
    CompSetupPrompts m_prompts;
    CompSetupState m_state;
    std::unique_ptr<range::CrashRecovery> m_recovery;
    std::unique_ptr<RelayStartSequence> m_startSequence;
    bool m_closed = false;
    bool m_starting = false;
    int m_groupRelayCount = 0;
};

} // namespace tarvex::range::contest
