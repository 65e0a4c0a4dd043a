#pragma once

#include "lane_display/display_state.h"
#include "lane_display/lane_mode_adapter.h"
#include "lane_display/zero_review_log_writer.h"
#include "platform/json.h"
#include "shell/hardware_preferences.h"
#include "shell/training_app_announcement_preferences.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::lane_display
{

class DisplayStateService;

// Where a session's shots come from when it replays another one.
struct SimulationIdentity {
    std::optional<QString> simSourceRef;
    bool isSimulation = false;

    bool operator==(const SimulationIdentity&) const = default;
};

// A non-empty "simSourceRef" always marks a simulation.
SimulationIdentity simulationIdentityOf(const Json& metadata);

std::optional<PaperSettingsSnapshot> paperSettingsOf(
    const std::optional<shell::HardwarePreferences>& hardware);

// The event record a lane configuration carries for the event.
EventConfig laneEventConfig(training::EventType event);

// A solo session the tablet starts on its own lane. Durations in whole seconds; none takes the
// mode's default.
struct SoloSessionStart {
    std::optional<shell::TrainingAppAnnouncementPreferences> announcementPreferences;
    training::EventType event = training::EventType::airRifle10m;
    std::optional<shell::HardwarePreferences> hardwarePreferences;
    bool withSighting = false;
    training::MatchMode mode = training::MatchMode::practice;
    // Recorded in this player's history when given.
    std::optional<QString> playerId;
    QString shooterId;
    QString shooterName;
    std::unique_ptr<LaneModeAdapter> adapter;
    Json metadata = Json::object();
    std::optional<int> preparationSeconds;
    std::optional<int> sightingSeconds;
    std::optional<int> matchSeconds;
};

// A lane's finals mode (the service's soloFinalsAdapterFactory). The modes module brings the
// application's through the lane's mode views; the lane display never links it.
using LaneModeFactory = std::function<std::unique_ptr<LaneModeAdapter>()>;

// Configures the lane as a received configuration would, starts the first phase, the recording,
// the target's journal, the welcome and the mode. Only in stand-alone mode.
void startSoloSession(DisplayStateService& service, SoloSessionStart start);

// Clears the spoken call-outs and queues the announcer's set-up and the match welcome.
void announceSoloWelcome(DisplayStateService& service, training::MatchMode mode, int matchSeconds,
    const QString& shooterName, const std::optional<shell::TrainingAppAnnouncementPreferences>& preferences,
    int totalShots, std::optional<int> sightingSeconds, std::optional<int> preparationSeconds);

// Puts the lane's target into competition mode for the session; the start runs in the background.
void armBlackBox(DisplayStateService& service, training::EventType event, training::MatchMode mode,
    const QString& shooterName, bool firstPhaseIsSighting);
// Ends the target's competition mode with the lane's counts; nothing without an open session.
void disarmBlackBox(DisplayStateService& service);
// With the counts of the session that used it, when the lane already holds another.
void disarmBlackBox(DisplayStateService& service, int matchShots, int sightingShots);

} // namespace tarvex::lane_display
