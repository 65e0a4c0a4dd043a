#pragma once

#include "platform/json.h"
#include "solo/screen/three_position_controllers.h"
#include "training/event_type.h"
#include "training/session_enums.h"
#include "training/session_timing_preset.h"

#include <chrono>
#include <memory>
#include <optional>

namespace tarvex::solo
{

struct HomeScreenState;
class HomeScreenController;
class SoloFinalsController;
class SoloModeHooks;
class SoloRifle3PController;
class SoloRifle3PFinalsController;

// The engines the solo screen holds for the finals modes and the three-positions sessions: made by
// the mode hooks at start-up, saved beside the session and released at disposal.
class SoloModeControllers
{
public:
    SoloModeControllers(HomeScreenState& state, const training::SessionTimingPreset& preset);
    ~SoloModeControllers();

    SoloFinalsController* finals() const { return m_finals.get(); }
    SoloRifle3PController* rifle3P() const { return m_threePositions.rifle3P.get(); }
    SoloRifle3PFinalsController* rifle3PFinals() const { return m_threePositions.finals3P.get(); }

    // The finals controller of a finals mode; raises what the hook raises.
    void createFinals(SoloModeHooks& hooks, HomeScreenController& screen);
    // The three-positions match or final controller, by the player's event; sets isRifle3PMatch.
    // Logs what the hook raises.
    void createThreePositions(SoloModeHooks& hooks, HomeScreenController& screen, std::optional<training::EventType> playerEvent);
    // Shots per position of a three-positions match.
    int shotsPerPosition() const;
    // In the finals modes the time of the controller's current phase; none outside them.
    std::optional<std::chrono::seconds> finalsPhaseTime() const;
    // The time of a phase when it begins: the finals controller's, else the preset's.
    std::chrono::seconds matchTimeFor(training::MatchPhase phase) const;
    std::optional<Json> finalsStateForSave() const;
    std::optional<Json> threePositionStateForSave() const;

    // Detaches and disposes the finals controllers (a three-positions final through release);
    // logs what they raise.
    void disposeFinals();
    // The last step of disposal: both three-positions references end empty. Raises what a
    // controller's dispose raises.
    void release();

private:
    HomeScreenState& m_state;
    const training::SessionTimingPreset& m_preset;
    std::unique_ptr<SoloFinalsController> m_finals;
    ThreePositionControllers<SoloRifle3PController, SoloRifle3PFinalsController> m_threePositions;
};

} // namespace tarvex::solo
